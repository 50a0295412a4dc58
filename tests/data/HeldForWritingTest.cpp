// A data file that another program holds for writing while it is opened:
// the open waits for it once, within one budget in all (HeldFileWait),
// whichever of its steps meet the holder (the journal, the writer's lock,
// the engine's read, the copy), and then goes on read-only where the file
// can be read, or fails as in use. Another instance that holds the file as
// its writer is not waited for.

#include "DocumentTestSupport.h"
#include "app/TestMounts.h"
#include "platform/CommitInALoop.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"

#include "data/clsDataAccess.h"
#include "data/modDataAccess.h"
#include "platform/DaoWorkspace.h"
#include "platform/FileShareLock.h"
#include "platform/ScriptedMessageBox.h"

#include <QSet>

#include <sqlite3.h>

#include <utility>

namespace {

const QString kApp = QStringLiteral("Kel 4 Master File");
const QString kTable = QStringLiteral("T");
const QString kField = QStringLiteral("Name");

// "OpenInLogMode" <file> <table> <field> <how>: another program that
// switches the file to write-ahead-log mode and keeps it open in that mode:
// "open" as a database browser between two looks (it read the table once),
// "read" in a read of its own (a browser's read transaction), "write" in a
// write of its own (all rows of <table> rewritten, not committed). Tells
// "open" then and stays so until it is killed; 0 when it could not.
int childOpenInLogMode(const QStringList& Args)
{
    const auto [db, table, column] = openForChild(Args.value(0), Args.value(1), Args.value(2));
    const QString how = Args.value(3);
    QByteArray sql = "PRAGMA journal_mode=WAL; ";
    if (how == QLatin1String("read"))
        sql += "BEGIN; ";
    sql += "SELECT count(*) FROM " + table + "; ";
    if (how == QLatin1String("write"))
        sql += "BEGIN IMMEDIATE; UPDATE " + table + " SET " + column + " = 'w'";
    if (table.isEmpty() || sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0;
    TestChild::Tell("open");
    TestChild::Hear("never");
    return 1;
}
const bool childOpenInLogModeRegistered = TestChild::Register("OpenInLogMode", childOpenInLogMode);

class HeldForWritingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
        buildDatabase(file, dataFileSchema(kApp, QStringLiteral("データ"), kRowsTableSchema));
        // Enough rows that a write reaches the file before its commit.
        DaoDatabase db = DaoDatabase::Open(file, true, false);
        fillRows(db, kTable, kField, 1500);
        db.Close();
    }

    // The texts of the field of the table in Db: one when its rows are of
    // one commit.
    static QSet<QString> textsOf(DaoDatabase Db)
    {
        QSet<QString> texts;
        DaoRecordset rs = Db.OpenRecordset(kTable);
        for (; !rs.Eof(); rs.MoveNext())
            texts << rs.Value(kField).ToText();
        rs.Close();
        return texts;
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KelMaster.qvdat"));
    DaoWorkspace workspace;
};

TEST_F(HeldForWritingTest, AnOpenWaitsOneBudgetInAllAndNeverForAnotherInstancesWriter)
{
    const struct
    {
        const char* holding;
        QStringList holder; // a child routine and its arguments
        bool opens;         // read-only; else it fails as in use
        bool waits;         // one budget (then a reader's wait for a commit, where it fails); else not at all
        HolderKind kind = HolderKind::Lock;
    } cases[] = {
        // Nobody can read the file: the writer's lock, the engine's read.
        {"BEGIN EXCLUSIVE", {QStringLiteral("BeginTransaction"), QStringLiteral("EXCLUSIVE"), file}, false, true},
        // A writer in its transaction lets readers in: the writer's lock.
        {"BEGIN IMMEDIATE", {QStringLiteral("BeginTransaction"), QStringLiteral("IMMEDIATE"), file}, true, true},
        {"another instance's writer", {QStringLiteral("HoldLock"), QStringLiteral("sole-writer"), file}, true, false},
        // A writer at its commit, its journal beside the file: the
        // journal's play-back, the writer's lock, the copy. (Last: the
        // writer's end leaves the file half written.)
        {"a write before its commit", {QStringLiteral("HalfDoneWrite"), file, kTable, kField}, false, true,
         HolderKind::HalfDoneWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holding);
        TestChild holder(c.holder.first(), c.holder.mid(1));
        ASSERT_TRUE(holdsTheFile(holder, c.kind));
        const CountedWaits waits;
        ScriptedMessageBox box;
        clsDataAccess h;
        h.InitClass(&workspace, dir.filePath(QStringLiteral("tmp")), QStringLiteral("PrD"), QString(), kApp, true,
                    QString());
        h.SetMessageEnabled(false);
        const bool opened = h.FileOpen(file, false, false);
        EXPECT_EQ(opened, c.opens);
        if (opened) {
            EXPECT_TRUE(h.ReadOnly());
        } else {
            EXPECT_EQ(h.LastFailure(), clsDataAccess::Failure::InUse);
        }
        const qint64 readersWait = c.opens ? 0 : HeldFileWait::CommitMilliseconds;
        EXPECT_EQ(waits.Waited(), c.waits ? HeldFileWait::BudgetMilliseconds + readersWait : 0);
        holder.kill();
        if (HasFailure())
            return;
    }
}

// A close request that ends the wait (HeldFileWait's WhileWaiting says so)
// ends the open, whichever step waited and whatever the holder lets it read:
// it fails as Ended, says nothing, and leaves nothing open (no working copy,
// no lock), at once or after some rounds, also where a file it can read would
// otherwise open read-only, and for a new file whose template is held.
TEST_F(HeldForWritingTest, AnOpenWhoseWaitACloseRequestEndsGivesUpAsEndedWithNoWordAndNothingOpen)
{
    const QString copyOfTemplate = dir.filePath(QStringLiteral("template.qvdat"));
    ASSERT_TRUE(QFile::copy(file, copyOfTemplate));
    const struct
    {
        const char* holding;
        QStringList holder;
        bool newFile; // from the held template
    } cases[] = {
        {"BEGIN EXCLUSIVE", {QStringLiteral("BeginTransaction"), QStringLiteral("EXCLUSIVE"), file}, false},
        {"BEGIN IMMEDIATE", {QStringLiteral("BeginTransaction"), QStringLiteral("IMMEDIATE"), file}, false},
        {"a write lock on the template", {QStringLiteral("HoldWriteLock"), copyOfTemplate}, true},
        {"BEGIN EXCLUSIVE on the template",
         {QStringLiteral("BeginTransaction"), QStringLiteral("EXCLUSIVE"), copyOfTemplate},
         true},
    };
    for (const auto& c : cases) {
        for (const int rounds : {1, 5}) {
            SCOPED_TRACE(std::string(c.holding) + ", ended after " + std::to_string(rounds) + " rounds");
            TestChild holder(c.holder.first(), c.holder.mid(1));
            ASSERT_TRUE(holdsTheFile(holder));
            const CountedWaits waits;
            int heard = 0;
            HeldFileWait::SetWhileWaiting([&] { return ++heard < rounds; });
            ScriptedMessageBox box;
            clsDataAccess h;
            h.InitClass(&workspace, dir.filePath(QStringLiteral("tmp")), QStringLiteral("PrD"), copyOfTemplate, kApp,
                        true, QString());
            EXPECT_FALSE(h.FileOpen(c.newFile ? QStringLiteral("新規") : file, c.newFile, false));
            HeldFileWait::SetWhileWaiting(nullptr);
            EXPECT_EQ(heard, rounds);
            EXPECT_EQ(h.LastFailure(), clsDataAccess::Failure::Ended);
            EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
            EXPECT_FALSE(h.Database().IsOpen());
            EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("tmp"))).isEmpty());
            holder.kill();
            // No lock of the open stays: another opener writes the file.
            FileShareLock other;
            EXPECT_TRUE(other.OpenSoleWriter(c.newFile ? copyOfTemplate : file));
            if (HasFailure())
                return;
        }
    }
}

// Another program that holds the file open in write-ahead-log mode while
// it commits over and over: it writes the file, whose last commits are in
// its log. The open is read-only at once, for that program's write, its
// working copy one commit (the log's included); nothing is written over
// the file (the log would meet a file it does not belong to): its save is
// refused as read-only, another file copied over it as in use. Once that
// program is gone (killed, its log left beside the file), a file copied
// over it replaces the file and its log.
TEST_F(HeldForWritingTest, AFileAnotherProgramWritesInLogModeOpensReadOnlyAndIsNeverWrittenOver)
{
    const QString other = dir.filePath(QStringLiteral("other.qvdat"));
    ASSERT_TRUE(QFile::copy(file, other));
    CommitInALoopChild writer({file, kTable, kField, QStringLiteral("WAL")});
    writer.launch();
    ASSERT_TRUE(writer.heard("committing")) << writer.Why().toStdString();
    {
        const CountedWaits waits;
        ScriptedMessageBox box;
        clsDataAccess h;
        h.InitClass(&workspace, dir.filePath(QStringLiteral("tmp")), QStringLiteral("PrD"), QString(), kApp, true,
                    QString());
        h.SetMessageEnabled(false);
        ASSERT_TRUE(h.FileOpen(file, false, false));
        EXPECT_TRUE(h.ReadOnly());
        EXPECT_TRUE(h.HeldForWriting());
        // No wait for a program that has the file open for good.
        EXPECT_LT(waits.Waited(), HeldFileWait::BudgetMilliseconds);
        const QSet<QString> texts = textsOf(h.Database());
        EXPECT_EQ(texts.size(), 1) << "the copy is torn: rows of " << texts.size() << " texts";
        bool written = true;
        EXPECT_FALSE(h.FileSaveAs(file, written, false, false));
        EXPECT_FALSE(written);
    }
    EXPECT_DAO_ERROR(DaoErr::FileInUse, modDataAccess::CopyFileReplacing(other, file));
    EXPECT_FALSE(writer.ended()) << writer.Why().toStdString();
    writer.kill();
    ASSERT_TRUE(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
    modDataAccess::CopyFileReplacing(other, file);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    DaoDatabase db = DaoDatabase::Open(file, true, true);
    EXPECT_EQ(db.IntegrityFault(), QString());
    EXPECT_EQ(textsOf(db), textsOf(DaoDatabase::Open(other, false, true)));
    db.Close();
}

// A file left in write-ahead-log mode (by a program that ended) in a
// folder the user cannot write, with no log index ("-shm") beside it:
// SQLite cannot make one there, so it reads no such file in place. The open
// goes on read-only and says nothing (nobody holds the file: no word of
// another program, nor of the temporary folder), its working copy holding
// the file's last commit, the log's included; the file and its log stay as
// they were. So it does for a file whose log went with its last connection
// (its header alone says the mode). The folder is read-only by a bind mount
// of the test's own (root writes past every folder's mode; a user who is
// not root runs the test in a user namespace that permits the mount).
TEST_F(HeldForWritingTest, AFileInLogModeWithoutItsIndexInAFolderThatCannotBeWrittenOpensReadOnlyAsItStands)
{
    const QString kept = dir.filePath(QStringLiteral("kept"));
    const QString view = dir.filePath(QStringLiteral("view"));
    const QString logged = QString::fromUtf8("ログ");
    for (const bool withLog : {true, false}) {
        SCOPED_TRACE(withLog ? "its last commit in its log" : "no log left, its header in that mode");
        QDir(kept).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(kept));
        const QString keptFile = QDir(kept).filePath(QStringLiteral("KelMaster.qvdat"));
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            const auto [table, column] = engineNames(db, kTable, kField);
            const QByteArray update = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE " + table + " SET "
                                      + column + " = '" + logged.toUtf8() + "'";
            ASSERT_EQ(sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            // Copied while the connection holds its last commit in its log
            // (as a program killed then leaves them), or after it ended.
            if (withLog) {
                ASSERT_TRUE(QFile::copy(file, keptFile));
                ASSERT_TRUE(QFile::copy(file + QStringLiteral("-wal"), keptFile + QStringLiteral("-wal")));
            }
            sqlite3_close(db);
            if (!withLog) {
                ASSERT_TRUE(QFile::copy(file, keptFile));
            }
        }
        ASSERT_EQ(QFileInfo::exists(keptFile + QStringLiteral("-wal")), withLog);
        TestMounts::Mount readOnly = TestMounts::Mount::Bind(kept, view, true);
        KEL_TEST_MOUNT_UP(readOnly.up());
        const QString viewed = QDir(view).filePath(QStringLiteral("KelMaster.qvdat"));
        const auto bytes = [](const QString& Path) {
            QFile f(Path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray fileBefore = bytes(keptFile);
        const QByteArray logBefore = bytes(keptFile + QStringLiteral("-wal"));
        {
            ScriptedMessageBox box;
            clsDataAccess h;
            h.InitClass(&workspace, dir.filePath(QStringLiteral("tmp")), QStringLiteral("PrD"), QString(), kApp, true,
                        QString());
            const bool opened = h.FileOpen(viewed, false, false);
            EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
            ASSERT_TRUE(opened) << int(h.LastFailure());
            EXPECT_TRUE(h.ReadOnly());
            EXPECT_FALSE(h.HeldForWriting());
            const QSet<QString> texts = textsOf(h.Database());
            EXPECT_TRUE(texts == QSet<QString>{logged}) << "rows of " << texts.size() << " texts, "
                                                        << texts.values().value(0).toStdString();
        }
        readOnly.drop();
        EXPECT_TRUE(bytes(keptFile) == fileBefore);
        EXPECT_TRUE(bytes(keptFile + QStringLiteral("-wal")) == logBefore);
        EXPECT_FALSE(QFileInfo::exists(keptFile + QStringLiteral("-shm")));
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("tmp"))).isEmpty());
        if (HasFailure())
            return;
    }
}

// Another program that has the file open in write-ahead-log mode: the
// open is read-only, and its word names what that program does as the
// open sees it: a browser that only reads it (between two looks, or in a
// read of its own) has the file open; one in its write, or one that
// commits over and over, writes it.
TEST_F(HeldForWritingTest, AFileAnotherProgramHasOpenInLogModeIsSaidToBeOpenUnlessItIsSeenWriting)
{
    const QString open = QStringLiteral("起動時にほかのプログラムが '") + file
                         + QStringLiteral("' を開いていたためです。そのプログラムがファイルを閉じてから Kelvane "
                                          "を起動し直すと、書き込める状態で開きます。");
    const QString writing = QStringLiteral("起動時にほかのプログラムが '") + file
                            + QStringLiteral("' に書き込んでいたためです。そのプログラムが書き込みを終えてから "
                                             "Kelvane を起動し直すと、書き込める状態で開きます。");
    const struct
    {
        const char* program;
        QStringList child; // a child routine and its arguments
        const char* word;  // what the child tells once it has the file
        const QString& cause;
    } cases[] = {
        {"a browser between two looks", {QStringLiteral("OpenInLogMode"), file, kTable, kField, QStringLiteral("open")},
         "open", open},
        {"a browser in a read", {QStringLiteral("OpenInLogMode"), file, kTable, kField, QStringLiteral("read")}, "open",
         open},
        {"a program in its write", {QStringLiteral("OpenInLogMode"), file, kTable, kField, QStringLiteral("write")},
         "open", writing},
        {"a program that commits over and over",
         {QStringLiteral("CommitInALoop"), file, kTable, kField, QStringLiteral("WAL")}, "committing", writing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TestChild other(c.child.first(), c.child.mid(1));
        other.launch();
        ASSERT_TRUE(other.heard(c.word)) << other.Why().toStdString();
        {
            ScriptedMessageBox box;
            clsDataAccess h;
            h.InitClass(&workspace, dir.filePath(QStringLiteral("tmp")), QStringLiteral("PrD"), QString(), kApp, true,
                        QString());
            ASSERT_TRUE(h.FileOpen(file, false, false)) << box.Messages().value(0).prompt.toStdString();
            EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
            EXPECT_TRUE(h.ReadOnly());
            EXPECT_TRUE(h.HeldForWriting());
            EXPECT_EQ(h.HeldForWritingCause().toStdString(), c.cause.toStdString());
        }
        EXPECT_FALSE(other.ended()) << other.Why().toStdString();
        other.kill();
        if (HasFailure())
            return;
    }
}

// A program that switches the file to write-ahead-log mode and keeps it
// open between the open's look at the file's log (none then) and its
// taking of the writer's lock (which that program does not meet): the open
// looks at the log again once it holds the lock, and opens the file
// read-only, for that program's. (The test lets it come while the open
// waits for another program's write lock on the file, which then goes.)
TEST_F(HeldForWritingTest, AProgramThatSwitchesTheFileToLogModeBeforeTheLockIsTakenMakesTheOpenReadOnly)
{
    TestChild holder(QStringLiteral("HoldWriteLock"), {file});
    ASSERT_TRUE(holdsTheFile(holder));
    TestChild switcher(QStringLiteral("OpenInLogMode"), {file, kTable, kField, QStringLiteral("open")});
    bool switched = false;
    HeldFileWait::SetWhileWaiting([&] {
        if (!std::exchange(switched, true)) {
            holder.kill();
            switcher.launch();
            EXPECT_TRUE(switcher.heard("open")) << switcher.Why().toStdString();
        }
        return true;
    });
    ScriptedMessageBox box;
    clsDataAccess h;
    h.InitClass(&workspace, dir.filePath(QStringLiteral("tmp")), QStringLiteral("PrD"), QString(), kApp, true,
                QString());
    const bool opened = h.FileOpen(file, false, false);
    HeldFileWait::SetWhileWaiting(nullptr);
    ASSERT_TRUE(switched) << "the open did not wait for the write lock";
    ASSERT_TRUE(opened) << box.Messages().value(0).prompt.toStdString();
    EXPECT_TRUE(h.ReadOnly());
    EXPECT_TRUE(h.HeldForWriting());
    EXPECT_TRUE(h.HeldForWritingCause().contains(QStringLiteral("を開いていた"))) << h.HeldForWritingCause().toStdString();
    EXPECT_FALSE(switcher.ended()) << switcher.Why().toStdString();
}

} // namespace
