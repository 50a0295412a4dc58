// A database file that another process holds while the engine reads it: an
// open's first read waits within the open's one budget (HeldFileWait), not
// the engine's own busy wait, so that a budget spent is spent; the reads of
// an open database wait for a holder that lets go within moments; and a
// copy of the file (a read-only open's working copy) is taken under a
// reader's lock, so that a commit of another process never tears it, and
// waits that commit out also once the open's budget is spent.

#include "app/TestMounts.h"
#include "platform/CommitInALoop.h"
#include "platform/DaoTestSupport.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"

#include "platform/FileReadSeam.h"
#include "platform/FileShareLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include <functional>
#include <thread>
#include <utility>

#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Dao;

namespace {

// Whether a look at a lock of a log index ("<file>-shm": F_OFD_GETLK) fails,
// as on a file system that cannot tell; and how many did.
bool s_lockLooksFail = false;
int s_lockLooksFailed = 0;

// Whether the open file Fd's name ends in "-shm".
bool isLogIndex(int Fd)
{
    char name[4096];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(Fd)).constData(), name, sizeof name);
    return n > 4 && QByteArray(name, n).endsWith("-shm");
}

// fcntl as the C library's, but for the failing looks above.
int lookingFcntl(const char* Name, int Fd, int Cmd, void* Arg)
{
    using Real = int (*)(int, int, ...);
    static Real fcntlOf = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fcntl"));
    static Real fcntl64Of = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fcntl64"));
    if (s_lockLooksFail && Cmd == F_OFD_GETLK && isLogIndex(Fd)) {
        ++s_lockLooksFailed;
        errno = EINVAL;
        return -1;
    }
    return (std::strcmp(Name, "fcntl64") == 0 ? fcntl64Of : fcntlOf)(Fd, Cmd, Arg);
}

} // namespace

// This program's fcntl (the C library's otherwise), so that the table
// engine's looks at the locks of a log index fail when a test says so.
extern "C" int fcntl(int Fd, int Cmd, ...)
{
    va_list args;
    va_start(args, Cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return lookingFcntl("fcntl", Fd, Cmd, arg);
}
extern "C" int fcntl64(int Fd, int Cmd, ...)
{
    va_list args;
    va_start(args, Cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return lookingFcntl("fcntl64", Fd, Cmd, arg);
}

namespace {

const QString kTable = QStringLiteral("T");
const QString kField = QStringLiteral("Name");
constexpr int kRows = 1500;

// "HoldExclusiveFor" <milliseconds> <file>: an SQLite shell's "BEGIN
// EXCLUSIVE" on the database file (nobody reads it meanwhile), told as
// "held", and its end (COMMIT) so many milliseconds later; 1 when both were
// made.
int childHoldExclusiveFor(const QStringList& Args)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Args.value(1)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0;
    TestChild::Tell("held");
    QThread::msleep(Args.value(0).toULong());
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 0;
}
const bool childHoldExclusiveForRegistered = TestChild::Register("HoldExclusiveFor", childHoldExclusiveFor);

// "CommitHalfway" <file> <next>: another program at its commit, held
// halfway for as long as the test chooses: it takes the locks of SQLite's
// writer at its commit on the database file (record locks of the process,
// as SQLite takes them), writes the first half of the bytes of the database
// file <next> over it (the file is torn until the commit ends) and tells
// "halfway"; once the test tells "commit", it writes the rest, lets go and
// tells "committed". 1 then; 0 when it could not take the file.
int childCommitHalfway(const QStringList& Args)
{
    QFile next(Args.value(1));
    if (!next.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = next.readAll();
    const int fd = ::open(QFile::encodeName(Args.value(0)).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // SQLite's pending byte, reserved byte and shared range, all written.
    constexpr off_t kLocks = 0x40000000;
    constexpr off_t kLocksSize = 512;
    const qsizetype half = bytes.size() / 2;
    if (!recordLock(fd, F_WRLCK, kLocks, kLocksSize) || ::pwrite(fd, bytes.constData(), size_t(half), 0) != half)
        return 0;
    TestChild::Tell("halfway");
    if (!TestChild::Hear("commit"))
        return 0;
    const qsizetype rest = bytes.size() - half;
    if (::pwrite(fd, bytes.constData() + half, size_t(rest), half) != rest || ::ftruncate(fd, bytes.size()) != 0)
        return 0;
    recordLock(fd, F_UNLCK, kLocks, kLocksSize);
    TestChild::Tell("committed");
    return 1;
}
const bool childCommitHalfwayRegistered = TestChild::Register("CommitHalfway", childCommitHalfway);

// A plain SQLite database of 4000 rows whose text v is Digit in all.
bool makeRows(const QString& File, int Digit)
{
    sqlite3* db = nullptr;
    const QByteArray sql = "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                           "INSERT INTO t SELECT i, printf('%0500d', "
                           + QByteArray::number(Digit) + ") FROM n";
    const bool made = sqlite3_open(QFile::encodeName(File).constData(), &db) == SQLITE_OK
                      && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

// How many texts the rows of such a database hold, for a failure's words.
QString textsOf(const QString& File)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(File).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString found;
    if (sqlite3_prepare_v2(db, "SELECT count(DISTINCT v), count(*) FROM t", -1, &st, nullptr) != SQLITE_OK
        || sqlite3_step(st) != SQLITE_ROW)
        found = QString::fromUtf8(sqlite3_errmsg(db));
    else
        found = QStringLiteral("%1 texts in %2 rows").arg(sqlite3_column_int(st, 0)).arg(sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return found;
}

QByteArray bytesOf(const QString& File)
{
    QFile file(File);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The table engine's files as SQLite's own files, but for their locks while
// the test holds them (Holding): a reader's lock is then refused as busy,
// as another program at its commit refuses it; and each read calls AtRead
// first when set. Made the default while it
// lives, so the engine's opens go through it.
class HeldReads
{
public:
    // Whether a reader's lock is refused now.
    static inline bool Holding = false;
    // Whether the next end of a read (the lock let go) finds the file held
    // again: another commit that begins right then.
    static inline bool HoldAtNextRelease = false;
    // Called with the file's name before each read of a file (a seam
    // between the pages of a read, where another program may commit).
    static inline std::function<void(const char* Name)> AtRead;

    HeldReads() : m_real(sqlite3_vfs_find(nullptr))
    {
        s_real = m_real;
        m_vfs = *m_real;
        m_vfs.zName = "kel-test-held-reads";
        m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
        m_vfs.xOpen = &HeldReads::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~HeldReads()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
        Holding = HoldAtNextRelease = false;
        AtRead = {};
    }
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file* real;
        const char* name;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
    {
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->name = name ? name : "";
        const int rc = s_real->xOpen(s_real, name, file->real, flags, outFlags);
        f->pMethods = rc == SQLITE_OK && file->real->pMethods ? &s_methods : nullptr;
        return rc;
    }
    static int lock(sqlite3_file* f, int level)
    {
        if (level == SQLITE_LOCK_SHARED && Holding)
            return SQLITE_BUSY;
        return real(f)->pMethods->xLock(real(f), level);
    }
    static int unlock(sqlite3_file* f, int level)
    {
        const int rc = real(f)->pMethods->xUnlock(real(f), level);
        if (level == SQLITE_LOCK_NONE && std::exchange(HoldAtNextRelease, false))
            Holding = true;
        return rc;
    }

    static inline sqlite3_vfs* s_real = nullptr;
    // Of the second version: a file in write-ahead-log mode has its log
    // index through them.
    static inline const sqlite3_io_methods s_methods = {
        2,
        [](sqlite3_file* f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
            if (AtRead)
                AtRead(reinterpret_cast<File*>(f)->name);
            return real(f)->pMethods->xRead(real(f), b, n, at);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xWrite(real(f), b, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
        &HeldReads::lock,
        &HeldReads::unlock,
        [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
        nullptr,
        nullptr,
    };

    sqlite3_vfs* m_real;
    sqlite3_vfs m_vfs;
};

// Whether File is in write-ahead-log mode: its header says so, or a log
// is beside it.
bool inLogMode(const QString& File)
{
    const QByteArray head = bytesOf(File).left(20);
    return (head.size() == 20 && (head[18] == 2 || head[19] == 2)) || QFileInfo::exists(File + QStringLiteral("-wal"));
}

class DaoHeldFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DaoDatabase db = DaoDatabase::Create(file);
        DaoTableDef def(kTable);
        def.CreateField(QStringLiteral("ID"), dbLong);
        def.CreateField(kField, dbText, 250);
        db.AppendTableDef(def);
        fillRows(db, kTable, kField, kRows);
        db.Close();
    }

    // The texts of the field of the table in File, read by SQLite alone
    // (the log included), read-only: one when its rows are of one commit.
    static QSet<QString> textsIn(const QString& File)
    {
        QSet<QString> texts;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(File).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const auto [table, column] = engineNames(db, kTable, kField);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT DISTINCT " + column + " FROM " + table;
        if (!table.isEmpty() && sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        } else {
            texts << QStringLiteral("(%1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        return texts;
    }

    // The one text of such rows, or how many there are, for a comparison
    // that names them.
    static std::string oneText(const QSet<QString>& Texts)
    {
        return (Texts.size() == 1 ? *Texts.begin() : QStringLiteral("(rows of %1 texts)").arg(Texts.size())).toStdString();
    }

    static int rowsOf(DaoDatabase& Db)
    {
        DaoRecordset rs = Db.OpenRecordset(kTable);
        int rows = 0;
        for (; !rs.Eof(); rs.MoveNext())
            ++rows;
        rs.Close();
        return rows;
    }

    DaoTempDir dir;
    const QString file = dir.path(QStringLiteral("data.db"));
};

// A holder that lets go 1.5 s after the open began, while the open's budget
// runs on a clock whose pauses do not sleep: the open's first read is
// refused as in use once that budget, and then the reader's wait for a
// commit, are spent, at once. The engine's own busy wait (two seconds of
// real time) would have outlasted the holder and opened the file.
TEST_F(DaoHeldFileTest, TheFirstReadOfAnOpenWaitsWithinTheOpensBudgetAndACommitsWaitOnly)
{
    TestChild holder(QStringLiteral("HoldExclusiveFor"), {QStringLiteral("1500"), file});
    holder.launch();
    ASSERT_TRUE(holder.heard("held")) << holder.Why().toStdString();
    const CountedWaits waits;
    EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(file, false, true));
    EXPECT_EQ(waits.Waited(), HeldFileWait::BudgetMilliseconds + HeldFileWait::CommitMilliseconds);
    holder.kill();
}

// An open database (the engine's reads take no lock between them), another
// process holding the file for 300 ms: a read meanwhile waits for it and
// reads the rows.
TEST_F(DaoHeldFileTest, AReadOfAnOpenDatabaseWaitsForAHolderThatLetsGo)
{
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        DaoDatabase db = DaoDatabase::Open(file, false, readOnly);
        TestChild holder(QStringLiteral("HoldExclusiveFor"), {QStringLiteral("300"), file});
        holder.launch();
        ASSERT_TRUE(holder.heard("held")) << holder.Why().toStdString();
        try {
            EXPECT_EQ(rowsOf(db), kRows);
        } catch (const DaoError& e) {
            ADD_FAILURE() << "the read failed: " << e.Description().toStdString();
        }
        EXPECT_EQ(holder.result(), 1) << holder.Why().toStdString();
        db.Close();
    }
}

// Another program at its commit, the file torn halfway, while the file is
// copied as a read-only open copies it (its journal settled before): the
// copy waits for the commit under its reader's lock, which the commit ends
// (the test lets it end at the copy's first round), and holds the file as
// the commit left it. So it does once the open's budget is spent too: a
// commit met then is waited out, not the end of the open.
TEST_F(DaoHeldFileTest, ACopyWaitsOutACommitUnderItsReadersLockAndIsWhole)
{
    const QString before = dir.path(QStringLiteral("before.db"));
    const QString after = dir.path(QStringLiteral("after.db"));
    ASSERT_TRUE(makeRows(before, 0) && makeRows(after, 1));
    const QByteArray committed = bytesOf(after);
    for (const bool budgetSpent : {false, true}) {
        SCOPED_TRACE(budgetSpent ? "the open's budget spent" : "within the open's budget");
        const QString plain = dir.path(QStringLiteral("plain.db"));
        const QString copy = dir.path(QStringLiteral("copy.db"));
        QFile::remove(plain);
        ASSERT_TRUE(QFile::copy(before, plain));
        TestChild committer(QStringLiteral("CommitHalfway"), {plain, after});
        committer.launch();
        ASSERT_TRUE(committer.heard("halfway")) << committer.Why().toStdString();
        const HeldFileWait open;
        if (budgetSpent) {
            const CountedWaits spend;
            while (HeldFileWait::Round(plain)) {
            }
        }
        bool waited = false;
        HeldFileWait::SetWhileWaiting([&] {
            if (!std::exchange(waited, true)) {
                committer.tell("commit");
                EXPECT_TRUE(committer.heard("committed")) << committer.Why().toStdString();
            }
            return true;
        });
        try {
            DaoDatabase::CopyWhole(plain, copy, DaoDatabase::JournalStep::Settled);
        } catch (const DaoError& e) {
            ADD_FAILURE() << "the copy failed: " << e.Description().toStdString();
        }
        HeldFileWait::SetWhileWaiting({});
        EXPECT_TRUE(waited) << "the copy did not wait for the commit";
        EXPECT_TRUE(bytesOf(copy) == committed) << "the copy is torn: " << textsOf(copy).toStdString();
        if (HasFailure())
            return;
    }
}

// A copy holds its reader's lock until its last byte. The copy is written
// into a pipe that the test reads; once its first bytes came, another
// opener tries to commit (the locks of SQLite's writer at its commit, then
// the other database's bytes over the file): it finds the file held, and
// the copy is the file as it was. (A copy whose lock went before its end
// lets the commit in, and the rest of the copy comes from the other file.)
TEST_F(DaoHeldFileTest, ACopyHoldsItsReadersLockUntilItsLastByte)
{
    const QString plain = dir.path(QStringLiteral("plain.db"));
    const QString after = dir.path(QStringLiteral("after.db"));
    ASSERT_TRUE(makeRows(plain, 0) && makeRows(after, 1));
    const QByteArray before = bytesOf(plain);
    const QByteArray committed = bytesOf(after);
    const QString pipe = dir.path(QStringLiteral("copy.pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Open before the copy opens its end, which then does not wait.
    const int in = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(in, 0);
    QByteArray copied;
    bool commitTried = false;
    bool commitIn = false;
    std::thread reader([&] {
        // Every wait bounded: a copy that never comes ends the read.
        const QDeadlineTimer cap(20000);
        char buffer[1 << 16];
        for (;;) {
            pollfd ready{in, POLLIN, 0};
            if (::poll(&ready, 1, 100) < 0 && errno != EINTR)
                break;
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n > 0)
                copied.append(buffer, n);
            else if ((n == 0 && !copied.isEmpty()) || (n < 0 && errno != EAGAIN && errno != EINTR) || cap.hasExpired())
                break;
            if (!copied.isEmpty() && !std::exchange(commitTried, true)) {
                const int fd = ::open(QFile::encodeName(plain).constData(), O_RDWR | O_CLOEXEC);
                commitIn = fd >= 0 && FileShareLock::LockRange(fd, F_WRLCK, 0x40000000, 512);
                if (commitIn)
                    commitIn = ::pwrite(fd, committed.constData(), size_t(committed.size()), 0) == committed.size();
                if (fd >= 0)
                    ::close(fd);
            }
        }
    });
    try {
        DaoDatabase::CopyWhole(plain, pipe, DaoDatabase::JournalStep::Settled);
    } catch (const DaoError& e) {
        ADD_FAILURE() << "the copy failed: " << e.Description().toStdString();
    }
    reader.join();
    ::close(in);
    EXPECT_TRUE(commitTried) << "nothing of the copy came";
    EXPECT_FALSE(commitIn) << "a commit came in while the copy was under way";
    EXPECT_TRUE(copied == before) << "the copy is not the file as it was: " << copied.size() << " of "
                                  << before.size() << " bytes";
}

// A read-only open once its budget is spent: every read of it that meets
// another program at its commit waits that commit out with a wait of its
// own. The first read meets a commit that lasts 600 ms of its wait, and
// the next one, the moment the first lets go, another as long: both are
// waited out and the file opens. (Two reads sharing one wait of a second
// would give up on the second commit.)
TEST_F(DaoHeldFileTest, EveryReadOfAReadOnlyOpenWaitsOutACommitOfItsOwn)
{
    const HeldReads reads;
    const CountedWaits waits;
    const HeldFileWait open;
    while (HeldFileWait::Round(file)) {
    }
    constexpr int kCommitRounds = 600 / HeldFileWait::CommitRoundMilliseconds;
    int rounds = 0;
    int commits = 0;
    HeldReads::Holding = true;
    HeldFileWait::SetWhileWaiting([&] {
        if (HeldReads::Holding && ++rounds == kCommitRounds) {
            ++commits;
            rounds = 0;
            HeldReads::Holding = false;
            HeldReads::HoldAtNextRelease = commits == 1;
        }
        return true;
    });
    try {
        DaoDatabase db = DaoDatabase::Open(file, false, true);
        EXPECT_EQ(rowsOf(db), kRows);
        db.Close();
    } catch (const DaoError& e) {
        ADD_FAILURE() << "the open failed: " << e.Description().toStdString();
    }
    HeldFileWait::SetWhileWaiting({});
    EXPECT_EQ(commits, 2);
}

// "CommitsWhenTold" <file> <table> <field>: another program that holds the
// file open in write-ahead-log mode (it switches the file to it first) and
// writes it only when the test tells it, each step told back: "commit"
// rewrites <field> of every row of <table> with the next number N (1, 2,
// ...) in one transaction and tells "committed<N>"; "begin" makes that
// rewrite without its commit (a small cache spills it into the log, where
// no reader takes it) and tells "written<N>", "end" commits it and tells
// "committed<N>". Tells "open" once in that mode; 0 when it could not write.
int childCommitsWhenTold(const QStringList& Args)
{
    const auto [db, table, column] = openForChild(Args.value(0), Args.value(1), Args.value(2));
    if (table.isEmpty()
        || sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; PRAGMA cache_size=2", nullptr, nullptr,
                        nullptr)
               != SQLITE_OK)
        return 0;
    TestChild::Tell("open");
    const QByteArray update = "UPDATE " + table + " SET " + column + " = ";
    const auto exec = [&](const QByteArray& Sql) { return sqlite3_exec(db, Sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK; };
    for (int number = 1;; ++number) {
        const QString order = TestChild::NextWord();
        if (order.isEmpty())
            return 1;
        const bool begin = order == QLatin1String("begin");
        if (!exec("BEGIN IMMEDIATE") || !exec(update + QByteArray::number(number)))
            return 0;
        if (begin) {
            TestChild::Tell(("written" + QByteArray::number(number)).constData());
            if (TestChild::NextWord() != QLatin1String("end"))
                return 0;
        }
        if (!exec("COMMIT"))
            return 0;
        TestChild::Tell(("committed" + QByteArray::number(number)).constData());
    }
}
const bool childCommitsWhenToldRegistered = TestChild::Register("CommitsWhenTold", childCommitsWhenTold);

// Another program that holds the file open in write-ahead-log mode and
// commits while it is copied (its last commits in its log): the file is
// that program's file being written. The log stays (it is not played in,
// nor the file opened), said to be held by a program that has it open, or
// writes it while it is in a write; a copy (a
// read-only open's working copy) is read through SQLite, a file of its own
// with no log, whole, and holds one commit: the last one before it, the
// log's included, not a write under way in the log, and not a commit made
// between two of the copy's reads (the test lets the other program commit
// at the copy's tenth read of the file or its log).
TEST_F(DaoHeldFileTest, AFileAnotherProgramWritesInLogModeIsCopiedAsOneCommit)
{
    TestChild writer(QStringLiteral("CommitsWhenTold"), {file, kTable, kField});
    writer.launch();
    ASSERT_TRUE(writer.heard("open")) << writer.Why().toStdString();
    int committed = 0;
    const auto commit = [&](const char* Order = "commit") {
        writer.tell(Order);
        ++committed;
        EXPECT_TRUE(writer.heard(("committed" + QByteArray::number(committed)).constData()))
            << writer.Why().toStdString();
    };
    commit();
    // Held as a file another program has open (it is between two writes),
    // or, in a write, as one it writes.
    const auto held = [&](bool Writing) {
        bool writing = !Writing;
        bool open = Writing;
        EXPECT_FALSE(DaoDatabase::PlayBackJournal(file, &writing, &open));
        EXPECT_EQ(writing, Writing);
        EXPECT_EQ(open, !Writing);
    };
    held(false);
    EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(file, true, false));
    const QString copy = dir.path(QStringLiteral("copy.db"));
    const HeldReads seam;
    const QByteArray source = QFileInfo(file).absoluteFilePath().toUtf8();
    for (const auto step : {DaoDatabase::JournalStep::Settle, DaoDatabase::JournalStep::Settled}) {
        SCOPED_TRACE(step == DaoDatabase::JournalStep::Settle ? "journal settled by the copy" : "journal settled before");
        const struct
        {
            const char* meanwhile;
            std::function<void()> before; // what the other program does before the copy
            bool commitsDuringTheCopy;
            int lastAfter; // the commits the file has once the copy is done, less those it had before
        } cases[] = {
            {"a commit before", [&] { commit(); }, false, 0},
            {"a write under way", [&] {
                 writer.tell("begin");
                 EXPECT_TRUE(writer.heard(("written" + QByteArray::number(committed + 1)).constData()))
                     << writer.Why().toStdString();
                 held(true);
             }, false, 0},
            {"the write under way committed", [&] { commit("end"); }, false, 0},
            {"a commit between two of the copy's reads", [] {}, true, 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.meanwhile);
            c.before();
            const int before = committed;
            int reads = 0;
            HeldReads::AtRead = [&](const char* Name) {
                if (c.commitsDuringTheCopy && QByteArray(Name).startsWith(source) && ++reads == 10)
                    commit();
            };
            try {
                DaoDatabase::CopyWhole(file, copy, step);
            } catch (const DaoError& e) {
                ADD_FAILURE() << "the copy failed: " << e.Description().toStdString();
            }
            HeldReads::AtRead = {};
            EXPECT_EQ(committed, before + c.lastAfter) << "the commit did not come during the copy";
            EXPECT_FALSE(inLogMode(copy));
            EXPECT_EQ(oneText(textsIn(copy)), QString::number(before).toStdString());
            DaoDatabase db = DaoDatabase::Open(copy, true, true);
            EXPECT_EQ(db.IntegrityFault(), QString());
            EXPECT_EQ(rowsOf(db), kRows);
            db.Close();
            if (HasFailure())
                return;
        }
    }
    EXPECT_TRUE(inLogMode(file));
    EXPECT_EQ(oneText(textsIn(file)), QString::number(committed).toStdString());
}

// A log that a program killed with the file open left beside it: nobody
// holds it, and it holds that program's last commits. Played back, or
// before an open reads the file, it goes into the file, which is then in
// rollback-journal mode with no log; a copy holds its commits and leaves
// the file and its log as they are.
TEST_F(DaoHeldFileTest, ALogNobodyHoldsIsPlayedInBeforeTheFileIsRead)
{
    const QString copy = dir.path(QStringLiteral("copy.db"));
    const struct
    {
        const char* reading;
        std::function<QString()> read; // the file's content as read
        bool mends;
    } cases[] = {
        {"played back", [&] { return DaoDatabase::PlayBackJournal(file) ? *textsIn(file).begin() : QString(); }, true},
        {"opened",
         [&] {
             DaoDatabase db = DaoDatabase::Open(file, true, false);
             DaoRecordset rs = db.OpenRecordset(kTable);
             const QString text = rs.Value(kField).ToText();
             rs.Close();
             db.Close();
             return text;
         },
         true},
        {"copied",
         [&] {
             DaoDatabase::CopyWhole(file, copy);
             EXPECT_FALSE(inLogMode(copy));
             const QSet<QString> texts = textsIn(copy);
             return texts.size() == 1 ? *texts.begin() : QString();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        {
            CommitInALoopChild writer({file, kTable, kField, QStringLiteral("WAL")});
            writer.launch();
            ASSERT_TRUE(writer.heard("committing")) << writer.Why().toStdString();
            QThread::msleep(100);
            writer.kill();
        }
        ASSERT_TRUE(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
        const QSet<QString> committed = textsIn(file);
        ASSERT_EQ(committed.size(), 1);
        try {
            EXPECT_EQ(c.read(), *committed.begin());
        } catch (const DaoError& e) {
            ADD_FAILURE() << "the read failed: " << e.Description().toStdString();
        }
        EXPECT_EQ(inLogMode(file), !c.mends);
        EXPECT_EQ(textsIn(file), committed);
        if (HasFailure())
            return;
    }
}

// A file in write-ahead-log mode is told by either sign: its header (a
// log that went with its last connection), or a log beside it (SQLite
// reads the file through it whatever the header says; here the header was
// put back to a rollback journal's). Either way its last commit is read
// through SQLite: a copy holds it in a file of its own with no log, and a
// play-back puts it into the file, which is then in rollback-journal mode
// with no log.
TEST_F(DaoHeldFileTest, AFileIsInLogModeByItsHeaderOrByALogBesideIt)
{
    const QString copy = dir.path(QStringLiteral("copy.db"));
    const QString logged = QStringLiteral("logged");
    for (const bool headerSays : {true, false}) {
        SCOPED_TRACE(headerSays ? "its header alone" : "a log beside it alone");
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-wal"));
        SetUp();
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            const auto [table, column] = engineNames(db, kTable, kField);
            const QByteArray sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE " + table + " SET "
                                   + column + " = '" + logged.toUtf8() + "'";
            ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            if (!headerSays) {
                // The file and its log as the connection holds them, the
                // header's two bytes of the mode those of a rollback journal.
                const QString kept = dir.path(QStringLiteral("kept.db"));
                QFile::remove(kept);
                QFile::remove(kept + QStringLiteral("-wal"));
                ASSERT_TRUE(QFile::copy(file, kept) && QFile::copy(file + QStringLiteral("-wal"), kept + QStringLiteral("-wal")));
                sqlite3_close(db);
                db = nullptr;
                QFile::remove(file);
                ASSERT_TRUE(QFile::rename(kept, file) && QFile::rename(kept + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x01\x01", 2) == 2);
            }
            sqlite3_close(db);
        }
        ASSERT_EQ(QFileInfo::exists(file + QStringLiteral("-wal")), !headerSays);
        ASSERT_EQ(bytesOf(file).mid(18, 2) == QByteArray("\x02\x02", 2), headerSays);
        try {
            DaoDatabase::CopyWhole(file, copy);
            EXPECT_FALSE(inLogMode(copy));
            EXPECT_EQ(oneText(textsIn(copy)), logged.toStdString());
            EXPECT_TRUE(DaoDatabase::PlayBackJournal(file));
        } catch (const DaoError& e) {
            ADD_FAILURE() << "the file was not read: " << e.Description().toStdString();
        }
        EXPECT_FALSE(inLogMode(file));
        EXPECT_EQ(oneText(textsIn(file)), logged.toStdString());
        if (HasFailure())
            return;
    }
}

// A file in write-ahead-log mode without its index ("-shm") in a folder
// that cannot be written (SQLite reads no such file in place) is copied
// with its log side by side. Another program that comes once both are
// read, unseen by the copy's lock and leaving no index (one on a machine
// whose locks this one does not see, its log's index in its memory:
// SQLite's exclusive locking mode), commits and ends, its log played into
// the file and removed: the log moved, and the copy is taken again, which
// holds that program's commit. The folder is read-only by a bind mount of
// the test's own; that program writes through the folder itself.
TEST_F(DaoHeldFileTest, AFileCopiedWithItsLogSideBySideIsCopiedAgainWhenTheLogMoved)
{
    const QString kept = dir.path(QStringLiteral("kept"));
    const QString view = dir.path(QStringLiteral("view"));
    ASSERT_TRUE(QDir().mkpath(kept));
    const QString keptFile = QDir(kept).filePath(QStringLiteral("data.db"));
    const auto update = [](const QString& File, const char* Vfs, const QByteArray& First, const QByteArray& Text) {
        sqlite3* db = nullptr;
        bool done = sqlite3_open_v2(QFile::encodeName(File).constData(), &db, SQLITE_OPEN_READWRITE, Vfs) == SQLITE_OK
                    && sqlite3_exec(db, First.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        const auto [table, column] = engineNames(db, kTable, kField);
        const QByteArray sql = "UPDATE " + table + " SET " + column + " = '" + Text + "'";
        done = done && !table.isEmpty() && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        return std::pair(db, done);
    };
    {
        // The file and its log as a program killed with its last commit in
        // its log leaves them.
        const auto [db, done] = update(file, nullptr, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", "logged");
        EXPECT_TRUE(done);
        EXPECT_TRUE(QFile::copy(file, keptFile) && QFile::copy(file + QStringLiteral("-wal"), keptFile + QStringLiteral("-wal")));
        sqlite3_close(db);
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(QFileInfo::exists(keptFile + QStringLiteral("-shm")));
    TestMounts::Mount readOnly = TestMounts::Mount::Bind(kept, view, true);
    KEL_TEST_MOUNT_UP(readOnly.up());
    const QString viewed = QDir(view).filePath(QStringLiteral("data.db"));
    int copies = 0;
    const FileReadSeam seam([&](FileReadSeam::Moment When, const QString& Path) {
        if (When != FileReadSeam::Moment::AfterBytes || Path != viewed || ++copies != 1)
            return;
        const auto [db, done] = update(keptFile, "unix-none", "PRAGMA locking_mode=EXCLUSIVE;", "theirs");
        EXPECT_TRUE(done) << sqlite3_errmsg(db);
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    });
    const CountedWaits waits;
    const QString copy = dir.path(QStringLiteral("copy.db"));
    try {
        DaoDatabase::CopyWhole(viewed, copy);
    } catch (const DaoError& e) {
        ADD_FAILURE() << "the copy failed: " << e.Description().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(keptFile + QStringLiteral("-wal"))) << "that program's log stayed";
    EXPECT_EQ(copies, 2) << "the copy was not taken again";
    EXPECT_FALSE(inLogMode(copy));
    EXPECT_EQ(oneText(textsIn(copy)), "theirs");
}

// A log nobody holds, left with its index ("-shm") by a program killed
// with the file open, whose index's locks cannot be looked at (a file
// system that cannot tell): it is taken for held by another program, as
// it may be, never for free. The log stays as it is, not played into the
// file, said to be held; a copy still reads the file with its log.
TEST_F(DaoHeldFileTest, ALogWhoseLocksCannotBeLookedAtIsTakenForHeld)
{
    {
        TestChild writer(QStringLiteral("CommitsWhenTold"), {file, kTable, kField});
        writer.launch();
        ASSERT_TRUE(writer.heard("open")) << writer.Why().toStdString();
        writer.tell("commit");
        ASSERT_TRUE(writer.heard("committed1")) << writer.Why().toStdString();
        writer.kill();
    }
    ASSERT_TRUE(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-shm")));
    const QByteArray log = bytesOf(file + QStringLiteral("-wal"));
    s_lockLooksFailed = 0;
    s_lockLooksFail = true;
    bool writing = true;
    bool open = false;
    const bool playedBack = DaoDatabase::PlayBackJournal(file, &writing, &open);
    s_lockLooksFail = false;
    EXPECT_GT(s_lockLooksFailed, 0) << "no look at the index's locks";
    EXPECT_FALSE(playedBack);
    EXPECT_FALSE(writing);
    EXPECT_TRUE(open);
    EXPECT_TRUE(inLogMode(file));
    EXPECT_TRUE(bytesOf(file + QStringLiteral("-wal")) == log);
    EXPECT_EQ(oneText(textsIn(file)), "1");
    // Once they can be looked at, the log is played in.
    EXPECT_TRUE(DaoDatabase::PlayBackJournal(file));
    EXPECT_FALSE(inLogMode(file));
}

} // namespace
