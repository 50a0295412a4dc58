#pragma once
// The file of a database of the table engine, apart from what it holds:
// its rollback journal, its write-ahead log, the locks the engine takes on
// it as SQLite's openers do, and its copy. Inner workings of the engine,
// behind DaoDatabase (PlayBackJournal, HasLog, CopyWhole, Open), not meant
// for other code.

#include <QString>

class DaoDatabaseFile
{
public:
    // The one place of the engine's rollback journals (see DaoDatabase::
    // PlayBackJournal and CopyWhole): whether "<path>-journal" may hold a
    // half-done write (it is there and its header is not cleared); how a
    // file stands once its journal was dealt with in place.
    static bool HasJournal(const QString& path);
    enum class Journal
    {
        None,        // none stays beside the file (none was, or it was played back)
        Held,        // another opener held the file all through the wait
        NotWritable, // the file or its folder cannot be written, or there is no room for the copy
    };
    // Raises 3049 when the journal gives no sound database (file and
    // journal left as they are) or cannot be read. HeldForWriting, when
    // given, tells for Held whether a try of the wait found another program
    // writing the file (its journal then that of its write under way);
    // HeldOpen whether the file is in write-ahead-log mode and held by
    // another program that has it open but was not seen writing it.
    static Journal SettleJournal(const QString& path, bool* heldForWriting = nullptr, bool* heldOpen = nullptr);
    // Write-ahead-log mode (see DaoDatabase::HasLog): whether the file is in
    // it; whether another connection has it open in that mode (it holds
    // SQLite's locks of the log in "<path>-shm" for as long as it is open):
    // Writing when one holds the log's write lock (a transaction that
    // writes) or its checkpoint lock (the log played into the file) at one
    // of a few looks in a moment, else Open (it only reads, or is between
    // two of its writes). A lock that cannot be looked at is taken for held
    // (Open): the file is then read, never written.
    static bool HasLog(const QString& path);
    enum class LogHolder
    {
        None,
        Open,
        Writing,
    };
    static LogHolder LogHeldByAnother(const QString& path);
    // Without settleJournal the caller settled the journal for this very
    // open (DaoDatabase::JournalStep::Settled): it is not looked at.
    static void CopyWhole(const QString& source, const QString& target, bool settleJournal);
    // CopyWhole of the file open as fd (see DaoDatabase::CopyWholeOf).
    static void CopyWholeOf(int fd, const QString& source, const QString& target);
    // The text of a database file whose half-done write cannot be undone.
    static QString UnfinishedWriteText(const QString& path, const QString& cause);
};
