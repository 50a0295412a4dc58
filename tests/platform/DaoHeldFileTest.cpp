// A database file that another process holds while the engine reads it: an
// open's first read waits within the open's one budget (HeldFileWait), not
// the engine's own busy wait, so that a budget spent is spent; the reads of
// an open database wait for a holder that lets go within moments; and a
// copy of the file (a read-only open's working copy) is taken under a
// reader's lock, so that a commit of another process never tears it.

#include "platform/DaoTestSupport.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

using namespace Dao;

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

// "CommitOver" <file>: another program that writes the table t of the
// database file over and over, each commit giving every row the same new
// text (so that a copy with rows of two commits is torn), with its journal
// on disk; tells "committing" after the first commit, and goes on until it
// is killed.
int childCommitOver(const QStringList& Args)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Args.value(0)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF", nullptr,
                        nullptr, nullptr)
               != SQLITE_OK)
        return 0;
    sqlite3_busy_timeout(db, 60000);
    for (int round = 1;; ++round) {
        const QByteArray update = "BEGIN; UPDATE t SET v = printf('%0500d', " + QByteArray::number(round) + "); COMMIT";
        if (sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return 0;
        if (round == 1)
            TestChild::Tell("committing");
    }
}
const bool childCommitOverRegistered = TestChild::Register("CommitOver", childCommitOver);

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
// refused as in use once that budget is spent, at once. The engine's own
// busy wait (two seconds of real time) would have outlasted the holder and
// opened the file.
TEST_F(DaoHeldFileTest, TheFirstReadOfAnOpenWaitsWithinTheOpensBudgetOnly)
{
    TestChild holder(QStringLiteral("HoldExclusiveFor"), {QStringLiteral("1500"), file});
    holder.launch();
    ASSERT_TRUE(holder.heard("held")) << holder.Why().toStdString();
    const CountedWaits waits;
    EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(file, false, true));
    EXPECT_EQ(waits.Waited(), HeldFileWait::BudgetMilliseconds);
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

// Another process commits over and over while the file is copied as a
// read-only open copies it (its journal settled before): every copy holds
// the rows of one commit, never pages of two.
TEST_F(DaoHeldFileTest, ACopyIsTakenUnderAReadersLockWhileAnotherProcessCommits)
{
    const QString plain = dir.path(QStringLiteral("plain.db"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(plain).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                               "INSERT INTO t SELECT i, printf('%0500d', 0) FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    TestChild writer(QStringLiteral("CommitOver"), {plain});
    writer.launch();
    ASSERT_TRUE(writer.heard("committing")) << writer.Why().toStdString();
    const QString copy = dir.path(QStringLiteral("copy.db"));
    int torn = 0;
    int copies = 0;
    QString first;
    // Copies for a few seconds (a torn copy, without the lock, comes within
    // the first hundred or so).
    QElapsedTimer copying;
    copying.start();
    for (; copies < 1000 && copying.elapsed() < 4000 && torn == 0; ++copies) {
        DaoDatabase::CopyWhole(plain, copy, DaoDatabase::JournalStep::Settled);
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        QString found;
        if (sqlite3_prepare_v2(db, "SELECT count(DISTINCT v), count(*) FROM t", -1, &st, nullptr) != SQLITE_OK
            || sqlite3_step(st) != SQLITE_ROW)
            found = QString::fromUtf8(sqlite3_errmsg(db));
        else if (sqlite3_column_int(st, 0) != 1 || sqlite3_column_int(st, 1) != 4000)
            found = QStringLiteral("%1 texts in %2 rows").arg(sqlite3_column_int(st, 0)).arg(sqlite3_column_int(st, 1));
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (!found.isEmpty()) {
            ++torn;
            first = found;
        }
    }
    EXPECT_EQ(torn, 0) << "copy " << copies << " of the file being committed is torn: " << first.toStdString();
    writer.kill();
}

} // namespace
