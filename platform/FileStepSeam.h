#pragma once
// The steps on the disk of a save of kept edits that the user took (the new
// file created, written and forced to the disk, renamed into place, a file
// removed, the settings written), at which the program can be made to end
// as a kill or a power cut would end it, so that a test (or anyone checking
// the program from outside) can end it at every step in turn and see what
// the next start makes of what it left.
//
// With the environment variable EnvName set to n (1, 2, ...), the n-th step
// reached while a Scope is open ends the process at once (_exit with
// EndedExitCode), before the step is made: nothing is flushed, no handler
// runs. Without it nothing happens at these steps.

#include <QList>
#include <QString>

class FileStepSeam
{
public:
    static constexpr const char* EnvName = "KEL_END_AT_FILE_STEP";
    static constexpr int EndedExitCode = 86;

    enum class Step { Create, Write, Sync, Rename, Remove, Settings };

    // The steps of a save of taken kept edits: counted from the first Scope
    // opened (scopes may nest) until the last one closes.
    class Scope
    {
    public:
        explicit Scope(bool Open = true);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool m_open;
    };

    // What the file layer calls before each step.
    static void Reach(Step What, const QString& Path);
    // The steps reached within scopes so far in this process, in order.
    static int Reached();
    static QList<Step> Trail();
};
