#include "platform/DaoDatabaseFile.h"

#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/FileReadSeam.h"
#include "platform/FileShareLock.h"
#include "platform/FileVersion.h"
#include "platform/HeldFileWait.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite's locks on a database file (those of its Unix file layer): a read
// lock on the shared range is a reader's; a write lock on the reserved byte
// a writer's at work in its journal; write locks on the pending byte and
// the shared range the one that writes the file itself (and plays a
// journal back). The engine's own locks below are taken on these bytes, so
// that every SQLite opener, in this and other processes, meets them.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// Takes SQLite's shared lock (a reader's: nobody writes the file or plays
// its journal back meanwhile) or its exclusive lock (nobody else reads or
// writes it) on the open file, as open-file-description locks, trying again
// while another opener holds a lock in the way, within the open's one
// budget of waiting (HeldFileWait); the shared lock, a reader's, also waits
// out a commit once that budget is spent (HeldFileWait::ReaderRound). False
// when it could not be taken; nothing is then held. WriterMet, when given,
// is set when a try found another program writing the file (a write lock
// on its content: a writer at work in its transaction or at its commit).
bool takeEngineLock(int fd, bool exclusive, const QString& path, bool* writerMet = nullptr)
{
    qint64 readersWait = 0;
    for (;;) {
        bool taken;
        if (exclusive) {
            taken = FileShareLock::LockRange(fd, F_WRLCK, kPendingByte, 1)
                    && FileShareLock::LockRange(fd, F_WRLCK, kReservedByte, 1)
                    && FileShareLock::LockRange(fd, F_WRLCK, kSharedFirst, kSharedSize);
        } else {
            // The pending byte first, as SQLite's readers do, so that a
            // writer about to write the file is not met half way.
            taken = FileShareLock::LockRange(fd, F_RDLCK, kPendingByte, 1)
                    && FileShareLock::LockRange(fd, F_RDLCK, kSharedFirst, kSharedSize);
            FileShareLock::LockRange(fd, F_UNLCK, kPendingByte, 1);
        }
        if (taken)
            return true;
        FileShareLock::LockRange(fd, F_UNLCK, kPendingByte, kSharedSize + 2);
        if (writerMet && FileShareLock::IsHeldForWriting(path))
            *writerMet = true;
        if (!(exclusive ? HeldFileWait::Round(path) : HeldFileWait::ReaderRound(path, readersWait)))
            return false;
    }
}

// An open file descriptor, closed with the guard (its locks go with it).
struct Fd
{
    int fd = -1;
    explicit Fd(int value) : fd(value) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

int openRegular(const QString& path, int flags)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Copies the bytes of the open file from into to (from the start, to the
// file's end; at < 0 writes at to's position, else from that offset); 0 or
// the errno value of the failure.
int copyBytes(int from, int to, off_t at = -1)
{
    char buffer[1 << 16];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (!RegularFile::WriteAll(to, buffer, n, at < 0 ? -1 : at + offset))
            return errno;
        offset += n;
    }
}

// The text of a database file whose journal undoes its half-done write
// into no sound database.
QString damagedJournalText(const QString& path, const QString& fault)
{
    return QStringLiteral("データベース '%1' を開けません。書き込みが途中で終わったままで、その書き込みを取り消す '%2' "
                          "を反映した結果が正しいデータベースになりません (%3)。'%1' と '%2' はそのまま残しました。")
        .arg(path, DaoDatabase::JournalName(path), fault);
}

// Plays the journal "<copy>-journal" back into copy, a private file, and
// checks the result whole (the engine's integrity check). "" when it is a
// sound database with no journal left, else what is wrong. The journal
// beside copy is removed in any case.
QString playBackInCopy(const QString& copy)
{
    const QString journal = DaoDatabase::JournalName(copy);
    QString fault;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        fault = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN; SELECT count(*) FROM sqlite_master; COMMIT", nullptr,
                            nullptr, nullptr)
               != SQLITE_OK) {
        fault = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (DaoDatabaseFile::HasJournal(copy)) {
        fault = QStringLiteral("反映されませんでした");
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW) {
            const QString report = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            if (report != QLatin1String("ok"))
                fault = report.simplified().remove(QStringLiteral("*** in database main ***")).trimmed();
        } else {
            fault = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    QFile::remove(journal);
    return fault;
}

// Writes into target (created, or emptied when it exists, the owner's
// only) the bytes of the open file source. Raises like
// DaoError::RaiseWriteFailure.
void writeCopy(int source, const QString& target)
{
    Fd out(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.fd < 0)
        DaoError::RaiseWriteFailure(target, errno);
    if (const int error = copyBytes(source, out.fd); error != 0)
        DaoError::RaiseWriteFailure(target, error);
    const int rc = ::close(out.fd);
    out.fd = -1;
    if (rc != 0)
        DaoError::RaiseWriteFailure(target, errno);
}

// Writes into target (as writeCopy) the bytes of the open file source, the
// database file path, and into "<target>-journal" those of path's journal,
// and plays it back there. The caller holds a lock of path's that keeps
// others from writing it. Raises 3049 naming path when the journal cannot
// be read or its result fails the check, or like
// DaoError::RaiseWriteFailure.
// Read (when given) holds the journal's bytes, read already.
void playBackIntoCopy(int source, const QString& path, const QString& target, const QByteArray* read = nullptr)
{
    QByteArray journal;
    if (read) {
        journal = *read;
    } else {
        QFile journalFile;
        if (!RegularFile::OpenForRead(journalFile, DaoDatabase::JournalName(path)))
            throw DaoError(DaoErr::NotADatabase, DaoDatabaseFile::UnfinishedWriteText(path, journalFile.errorString()));
        journal = journalFile.readAll();
        if (journalFile.error() != QFileDevice::NoError)
            throw DaoError(DaoErr::NotADatabase, DaoDatabaseFile::UnfinishedWriteText(path, journalFile.errorString()));
    }
    writeCopy(source, target);
    const QString copyJournal = DaoDatabase::JournalName(target);
    {
        Fd out(::open(QFile::encodeName(copyJournal).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (out.fd < 0)
            DaoError::RaiseWriteFailure(copyJournal, errno);
        if (!RegularFile::WriteAll(out.fd, journal.constData(), journal.size())) {
            const int error = errno;
            QFile::remove(copyJournal);
            DaoError::RaiseWriteFailure(copyJournal, error);
        }
    }
    if (const QString fault = playBackInCopy(target); !fault.isEmpty())
        throw DaoError(DaoErr::NotADatabase, damagedJournalText(path, fault));
}

// SQLite's locks of a database in write-ahead-log mode lie in
// "<file>-shm" from byte 120: eight of the log (its writer, its
// checkpoint, its recovery, its readers), then the byte on which every
// connection that has the file open holds a read lock for as long as it
// is open.
constexpr off_t kLogLocksFirst = 120;
constexpr off_t kLogLocksSize = 9;
// The first two: the log's writer, its checkpoint (exclusive locks).
constexpr off_t kLogWriteLock = kLogLocksFirst;

QString logIndexName(const QString& path)
{
    return path + QStringLiteral("-shm");
}

// Plays the log of path, a database in write-ahead-log mode, into the file
// and returns the file to a rollback journal, which SQLite does only as the
// file's one connection; "<path>-wal" and "<path>-shm" go with it. Another
// connection that has the file open holds the log: it is that program's
// file being written (HeldForWriting), and its log stays. One that opens it
// meanwhile makes SQLite refuse (busy): tried again within the open's
// budget. Raises 3049 when SQLite finds the file no sound database.
DaoDatabaseFile::Journal settleLog(const QString& path, bool* heldForWriting, bool* heldOpen)
{
    using Journal = DaoDatabaseFile::Journal;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    for (;;) {
        if (const auto holder = DaoDatabaseFile::LogHeldByAnother(path); holder != DaoDatabaseFile::LogHolder::None) {
            bool* held = holder == DaoDatabaseFile::LogHolder::Writing ? heldForWriting : heldOpen;
            if (held)
                *held = true;
            return Journal::Held;
        }
        if (FileShareLock::IsReadOnlyFile(path) || ::access(folder.constData(), W_OK) != 0)
            return Journal::NotWritable;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK)
            return DaoDatabaseFile::HasLog(path) ? Journal::NotWritable : Journal::None;
        switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            DaoError::Raise(DaoErr::NotADatabase, path);
        default:
            return Journal::NotWritable;
        }
        // A program with its own copy of the log in memory (SQLite's
        // exclusive locking mode) writes the file as long as it has it open.
        if (heldForWriting && FileShareLock::IsHeldForWriting(path))
            *heldForWriting = true;
        if (!HeldFileWait::Round(path))
            return Journal::Held;
    }
}

// Whether a file or a link of that name is there.
bool isThere(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// How copySnapshot ended when it did not raise.
enum class Snapshot
{
    Copied,
    // The file's log index "<path>-shm" is missing and SQLite cannot make
    // it (the folder cannot be written): SQLite reads no file in that
    // mode there. Nothing was copied.
    NoLogIndex,
};

// Writes into target (created, or emptied when it exists, the owner's
// only) the database path in write-ahead-log mode as SQLite reads it in one
// read transaction (its backup): one commit, the log's included, whatever
// another program commits or plays into the file meanwhile. A read refused
// for a moment waits as a reader does (HeldFileWait::ReaderRound). The copy
// is in rollback-journal mode, with no log of its own. Raises 3045 when the
// file stays held, 3049 when SQLite finds it no sound database, 3051 when
// it cannot be opened, else like DaoError::RaiseWriteFailure for target.
Snapshot copySnapshot(const QString& path, const QString& target)
{
    {
        Fd out(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (out.fd < 0)
            DaoError::RaiseWriteFailure(target, errno);
    }
    for (const QString& beside : {DaoDatabase::JournalName(target), DaoDatabase::LogName(target), logIndexName(target)})
        QFile::remove(beside);
    struct Connections
    {
        sqlite3* from = nullptr;
        sqlite3* to = nullptr;
        ~Connections()
        {
            sqlite3_close_v2(to);
            sqlite3_close_v2(from);
        }
    } c;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &c.from, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK)
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    const auto raiseForTarget = [&](int rc) {
        int error = 0;
        if ((rc & 0xFF) == SQLITE_FULL)
            error = ENOSPC;
        else if (c.to && sqlite3_file_control(c.to, "main", SQLITE_FCNTL_LAST_ERRNO, &error) != SQLITE_OK)
            error = 0;
        DaoError::RaiseWriteFailure(target, error != 0 ? error : EIO);
    };
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &c.to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK)
        raiseForTarget(sqlite3_errcode(c.to));
    sqlite3_exec(c.to, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(c.to, "main", c.from, "main");
    if (!backup)
        raiseForTarget(sqlite3_errcode(c.to));
    qint64 readersWait = 0;
    int rc;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (!HeldFileWait::ReaderRound(path, readersWait))
            break;
    }
    sqlite3_backup_finish(backup);
    switch (rc & 0xFF) {
    case SQLITE_DONE:
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        DaoError::Raise(DaoErr::FileInUse, path);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        DaoError::Raise(DaoErr::NotADatabase, path);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
        // The source's log index could not be made (the target's folder is
        // the caller's, written above).
        if (!isThere(logIndexName(path)))
            return Snapshot::NoLogIndex;
        [[fallthrough]];
    default:
        raiseForTarget(rc);
    }
    // The file's header came with its pages: the copy is made a file of
    // a rollback journal again.
    if (sqlite3_exec(c.to, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseForTarget(sqlite3_errcode(c.to));
    return Snapshot::Copied;
}

// copySnapshot for a file in write-ahead-log mode without its log index in
// a folder that cannot take one (copySnapshot's NoLogIndex): the file, open
// as source under the caller's reader's lock, and its log are copied side
// by side into a folder of their own beside target, where SQLite reads them
// as one (making its index there). Every connection in that mode holds the
// index, and its writers write the log through it; a reader's lock on the
// file keeps out one that holds the log in memory instead (SQLite's
// exclusive locking mode): with no index, nobody writes the file or its
// log. One that comes meanwhile (it could make the index) shows by the
// index or by the log changed, once the copy is made: the copy is then
// made again, within the open's budget (3045 when it is spent). Raises as
// copySnapshot; failures of the folder beside target as writes of target.
void copySnapshotAside(int source, const QString& path, const QString& target, bool ownOnly = false)
{
    const QString log = DaoDatabase::LogName(path);
    for (;;) {
        // The log's stamp tells that it stayed as it was (none: missing).
        const std::optional<FileVersion> before = FileVersion::Of(log);
        QByteArray folder = QFile::encodeName(target + QStringLiteral(".log-XXXXXX"));
        if (!::mkdtemp(folder.data()))
            DaoError::RaiseWriteFailure(target, errno);
        const QString aside = QFile::decodeName(folder);
        struct RemoveFolder
        {
            const QString& folder;
            ~RemoveFolder() { QDir(folder).removeRecursively(); }
        } removeAside{aside};
        const QString copy = QDir(aside).filePath(QFileInfo(path).fileName());
        writeCopy(source, copy);
        if (before && ownOnly) {
            QFile own;
            QString why;
            if (RegularFile::OpenOwn(own, log, &why))
                writeCopy(own.handle(), DaoDatabase::LogName(copy));
            else if (isThere(log))
                throw DaoError(DaoErr::CannotOpenFile, why);
        } else if (before) {
            Fd logFd(openRegular(log, O_RDONLY));
            if (logFd.fd >= 0)
                writeCopy(logFd.fd, DaoDatabase::LogName(copy));
        }
        FileReadSeam::Reach(FileReadSeam::Moment::AfterBytes, path);
        if (!isThere(logIndexName(path)) && FileVersion::Of(log) == before) {
            if (copySnapshot(copy, target) != Snapshot::Copied)
                DaoError::Raise(DaoErr::CannotOpenFile, path);
            return;
        }
        if (!HeldFileWait::Round(path))
            DaoError::Raise(DaoErr::FileInUse, path);
    }
}

} // namespace

QString DaoDatabaseFile::UnfinishedWriteText(const QString& path, const QString& cause)
{
    return QStringLiteral("データベース '%1' を開けません。書き込みが途中で終わったままのため、このままでは読み込めません。"
                          "その書き込みを取り消す '%2' を反映できません (%3)。")
        .arg(path, DaoDatabase::JournalName(path), cause);
}
bool DaoDatabaseFile::HasJournal(const QString& path)
{
    // A journal whose header is cleared (or an empty one) holds nothing to
    // play back; one that cannot be read may.
    const QString journal = DaoDatabase::JournalName(path);
    const QFileInfo info(journal);
    if (!info.exists() && !info.isSymLink())
        return false;
    QFile file;
    if (!RegularFile::OpenForRead(file, journal))
        return true;
    char first = 0;
    return file.read(&first, 1) == 1 && first != 0;
}

bool DaoDatabaseFile::HasLog(const QString& path)
{
    QFile file;
    if (!RegularFile::OpenForRead(file, path))
        return false;
    const QByteArray head = file.read(20);
    if (!DaoDatabase::IsDatabaseImage(head))
        return false;
    // The versions of the file's format for writing and reading: 2 is the
    // log's. SQLite reads a file with a log beside it through the log,
    // whatever its header says.
    if (head.size() == 20 && (head[18] == 2 || head[19] == 2))
        return true;
    const QFileInfo log(DaoDatabase::LogName(path));
    return log.exists() || log.isSymLink();
}

DaoDatabaseFile::LogHolder DaoDatabaseFile::LogHeldByAnother(const QString& path)
{
    Fd index(openRegular(logIndexName(path), O_RDONLY));
    if (index.fd < 0)
        return LogHolder::None;
    // Whether another holds a lock on those of the log's locks that Type
    // meets; nullopt when it cannot be looked at.
    const auto held = [&](short type, off_t first, off_t size) -> std::optional<bool> {
        struct flock fl = {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = first;
        fl.l_len = size;
        if (::fcntl(index.fd, F_OFD_GETLK, &fl) != 0)
            return std::nullopt;
        return fl.l_type != F_UNLCK;
    };
    // Any lock at all: a connection has the file open.
    const std::optional<bool> open = held(F_WRLCK, kLogLocksFirst, kLogLocksSize);
    if (!open)
        return LogHolder::Open;
    if (!*open)
        return LogHolder::None;
    // A writer at work holds the write lock (or, playing its log into the
    // file, the checkpoint lock) for the length of its transaction; one
    // that commits over and over lets go between two for a moment only,
    // which a few looks apart do not all meet.
    constexpr int kLooks = 5;
    for (int look = 0; look < kLooks; ++look) {
        if (look > 0)
            ::usleep(2000);
        if (held(F_RDLCK, kLogWriteLock, 2).value_or(false))
            return LogHolder::Writing;
    }
    return LogHolder::Open;
}

namespace {

// The journal "<path>-journal" beside the database path, read whole when it
// is a regular file of this process's user (RegularFile::OpenOwn): empty
// when none is there. Raises 3051 naming it when something else is there,
// 3049 when it cannot be read.
QByteArray ownJournal(const QString& path)
{
    const QString name = DaoDatabase::JournalName(path);
    if (!isThere(name))
        return QByteArray();
    QFile journal;
    QString why;
    if (!RegularFile::OpenOwn(journal, name, &why)) {
        if (!isThere(name))
            return QByteArray();
        throw DaoError(DaoErr::CannotOpenFile, why);
    }
    const QByteArray bytes = journal.readAll();
    if (journal.error() != QFileDevice::NoError)
        throw DaoError(DaoErr::NotADatabase, DaoDatabaseFile::UnfinishedWriteText(path, journal.errorString()));
    return bytes;
}

// SettleJournal once it has the file open for writing as fd: the journal
// beside path is played back into fd in place, under SQLite's exclusive
// lock, which stays taken (it goes with fd). With ownOnly the journal is
// read and removed only as the user's own regular file (RegularFile).
DaoDatabaseFile::Journal settleOpen(int fd, const QString& path, bool* heldForWriting, bool ownOnly)
{
    using Journal = DaoDatabaseFile::Journal;
    if (!takeEngineLock(fd, true, path, heldForWriting))
        return Journal::Held;
    if (heldForWriting)
        *heldForWriting = false;
    // Another opener may have played it back meanwhile.
    const QByteArray journal = ownOnly ? ownJournal(path) : QByteArray();
    if (ownOnly ? journal.isEmpty() || journal.at(0) == 0 : !DaoDatabaseFile::HasJournal(path))
        return Journal::None;
    // Played back into a private copy first, which is checked before it
    // goes over the file: a journal that gives no sound database leaves the
    // file and the journal as they are.
    QByteArray scratch = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("kel-journal-XXXXXX")));
    const int scratchFd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (scratchFd < 0)
        return Journal::NotWritable; // no room to play it back: as if it could not be written
    ::close(scratchFd);
    const QString copy = QFile::decodeName(scratch);
    struct Remove
    {
        const QString& name;
        ~Remove() { QFile::remove(name); }
    } removeCopy{copy};
    try {
        playBackIntoCopy(fd, path, copy, ownOnly ? &journal : nullptr);
    } catch (const DaoError& e) {
        if (e.Number() == DaoErr::NotADatabase)
            throw;
        return Journal::NotWritable;
    }
    // The played-back pages go over the file's own, in place (as SQLite
    // puts them back): until the journal is removed, a failure here leaves
    // a file that the same journal puts right again.
    Fd whole(openRegular(copy, O_RDONLY));
    struct stat st;
    if (whole.fd < 0 || ::fstat(whole.fd, &st) != 0 || copyBytes(whole.fd, fd, 0) != 0
        || ::ftruncate(fd, st.st_size) != 0 || ::fdatasync(fd) != 0)
        return Journal::NotWritable;
    if (ownOnly ? RegularFile::RemoveOwn(DaoDatabase::JournalName(path)) != RegularFile::Removal::Removed
                : !QFile::remove(DaoDatabase::JournalName(path)))
        return Journal::NotWritable;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return Journal::None;
}

} // namespace

DaoDatabaseFile::Journal DaoDatabaseFile::SettleJournal(const QString& path, bool* heldForWriting, bool* heldOpen)
{
    if (heldForWriting)
        *heldForWriting = false;
    if (heldOpen)
        *heldOpen = false;
    const HeldFileWait budget;
    // A file in write-ahead-log mode has a log in place of a journal.
    if (HasLog(path))
        return settleLog(path, heldForWriting, heldOpen);
    // A file that is no database has no journal of the engine's, whatever
    // lies beside it.
    if (!HasJournal(path) || !DaoDatabase::BeginsAsDatabase(path))
        return Journal::None;
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // Put back in place means writing the file and removing the journal.
    if (FileShareLock::IsReadOnlyFile(path) || ::access(folder.constData(), W_OK) != 0)
        return Journal::NotWritable;
    Fd file(openRegular(path, O_RDWR));
    if (file.fd < 0)
        return Journal::NotWritable;
    return settleOpen(file.fd, path, heldForWriting, false);
}

namespace {

// CopyWhole of the file open as fd, which path names. With ownOnly the
// journal and the log beside path are read only as the user's own regular
// files, and the file itself only through fd (never by its name).
void copyWholeOf(int fd, const QString& source, const QString& target, bool settleJournal, bool ownOnly)
{
    char head[20] = {};
    const ssize_t headSize = ::pread(fd, head, sizeof head, 0);
    const bool database = headSize >= 16 && DaoDatabase::IsDatabaseImage(QByteArray(head, 16));
    const bool log = database
                     && (ownOnly ? (headSize == 20 && (head[18] == 2 || head[19] == 2))
                                       || isThere(DaoDatabase::LogName(source))
                                 : DaoDatabaseFile::HasLog(source));
    // The user's own file, open for writing, has a journal beside it put
    // back in place first, as PlayBackJournal does, but through fd: when
    // that cannot be (another opener holds the file, its folder cannot be
    // written), the journal is played back in the copy below.
    if (ownOnly && database && !log && settleJournal && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR
        && ::access(QFile::encodeName(QFileInfo(source).absolutePath()).constData(), W_OK) == 0) {
        if (const QByteArray journal = ownJournal(source); !journal.isEmpty() && journal.at(0) != 0) {
            settleOpen(fd, source, nullptr, true);
            FileShareLock::LockRange(fd, F_UNLCK, kPendingByte, kSharedSize + 2);
        }
    }
    // A database is held as a reader holds it while it is copied: nobody
    // writes the file (another program at its commit, even once the journal
    // was settled) or plays the journal back meanwhile. Other files are
    // copied as they stand. The lock goes with the copy (the caller's
    // descriptor may stay open).
    if (database && !takeEngineLock(fd, false, source))
        DaoError::Raise(DaoErr::FileInUse, source);
    struct Unlock
    {
        int fd;
        bool held;
        ~Unlock()
        {
            if (held)
                FileShareLock::LockRange(fd, F_UNLCK, kPendingByte, kSharedSize + 2);
        }
    } unlock{fd, database};
    // A file in write-ahead-log mode is read through SQLite, its log with
    // it: its bytes alone are the file without the log's commits, and the
    // log may be played into the file under way. Only through fd, the file
    // and its log are read side by side in a folder of their own.
    if (ownOnly && log) {
        copySnapshotAside(fd, source, target, true);
        return;
    }
    if (log) {
        if (copySnapshot(source, target) == Snapshot::NoLogIndex)
            copySnapshotAside(fd, source, target);
        return;
    }
    if (ownOnly && database && settleJournal) {
        // A journal whose header is cleared (or an empty one) holds
        // nothing to play back.
        if (const QByteArray journal = ownJournal(source); !journal.isEmpty() && journal.at(0) != 0) {
            playBackIntoCopy(fd, source, target, &journal);
            return;
        }
    } else if (database && settleJournal && DaoDatabaseFile::HasJournal(source)) {
        playBackIntoCopy(fd, source, target);
        return;
    }
    writeCopy(fd, target);
}

} // namespace

void DaoDatabaseFile::CopyWhole(const QString& source, const QString& target, bool settleJournal)
{
    const HeldFileWait budget;
    Fd file(openRegular(source, O_RDONLY));
    if (file.fd < 0)
        DaoError::Raise(DaoErr::FileNotFound, source);
    copyWholeOf(file.fd, source, target, settleJournal, false);
}

void DaoDatabaseFile::CopyWholeOf(int fd, const QString& source, const QString& target)
{
    const HeldFileWait budget;
    copyWholeOf(fd, source, target, true, true);
}
