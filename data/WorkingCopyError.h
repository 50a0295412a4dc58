#pragma once
// The error of a working copy that the temporary folder cannot take: the
// copy cannot be made there, written, or owned (WorkingCopyOwner). It says
// in words which folder, why (no space left, no permission to write, a file
// or folder of another user or a link in the way) and what the user can do;
// a working copy that exists and cannot take further writes (a save, an
// upgrade's copy) is said with the same cause and advice;
// the user's own file is not concerned, so it never counts as damaged. A
// DaoError of number -1 (the program's own), shown without its number.
// Trying again helps once the user made room or put the folder right.

#include "platform/DaoError.h"

class WorkingCopyError : public DaoError
{
public:
    enum class Cause {
        NoSpace,      // the disk of the folder is full (or a quota or size limit)
        NotWritable,  // no permission to write there, or a read-only file system
        InTheWay,     // something else (a file or folder of another user, a link) where a folder of this user belongs
        Other         // anything else; Reason says what
    };

    // What could not be done: make a working copy, or write into one that
    // is there.
    enum class Step { Make, Write };

    // Folder: the temporary folder. Reason: the system's or the engine's
    // words, or the place in the way, shown last ("" for none).
    WorkingCopyError(const QString& Folder, Cause Why, const QString& Reason = QString(), Step What = Step::Make);

    // The cause of a system error number (errno).
    static Cause CauseOf(int SystemError);

    const QString& Folder() const noexcept { return m_folder; }
    Cause Why() const noexcept { return m_why; }

private:
    QString m_folder;
    Cause m_why;
};
