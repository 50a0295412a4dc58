// A data file that another program holds for writing while it is opened:
// the open waits for it once, within one budget in all (HeldFileWait),
// whichever of its steps meet the holder (the journal, the writer's lock,
// the engine's read, the copy), and then goes on read-only where the file
// can be read, or fails as in use. Another instance that holds the file as
// its writer is not waited for.

#include "DocumentTestSupport.h"
#include "platform/CommitInALoop.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"

#include "data/clsDataAccess.h"
#include "data/modDataAccess.h"
#include "platform/DaoWorkspace.h"
#include "platform/FileShareLock.h"
#include "platform/ScriptedMessageBox.h"

#include <QSet>

namespace {

const QString kApp = QStringLiteral("Kel 4 Master File");
const QString kTable = QStringLiteral("T");
const QString kField = QStringLiteral("Name");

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

} // namespace
