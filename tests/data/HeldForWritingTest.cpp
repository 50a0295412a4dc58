// A data file that another program holds for writing while it is opened:
// the open waits for it once, within one budget in all (HeldFileWait),
// whichever of its steps meet the holder (the journal, the writer's lock,
// the engine's read, the copy), and then goes on read-only where the file
// can be read, or fails as in use. Another instance that holds the file as
// its writer is not waited for.

#include "DocumentTestSupport.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"

#include "data/clsDataAccess.h"
#include "platform/DaoWorkspace.h"
#include "platform/FileShareLock.h"
#include "platform/ScriptedMessageBox.h"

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

} // namespace
