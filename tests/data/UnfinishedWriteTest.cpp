// A write of another program that was killed before its commit leaves a
// data file half written with its rollback journal beside it: every way a
// data file is opened or copied reads it as it was before that write (the
// journal played back), never the half-done write; a save stores none of it.

#include "DocumentTestSupport.h"
#include "platform/HalfDoneWrite.h"

#include "data/clsDataAccess.h"
#include "data/modDataAccess.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoWorkspace.h"
#include "platform/ScriptedMessageBox.h"

#include <sys/stat.h>

namespace {

const QString kApp = QStringLiteral("Kel 4 Master File");
const QString kTable = QStringLiteral("T");
const QString kField = QStringLiteral("Name");
constexpr int kRows = 1500;

// Rows of T whose Name holds the half-done write's text, as the open
// database reads them.
int halfDoneRows(DaoDatabase db)
{
    int count = 0;
    DaoRecordset rs = db.OpenRecordset(kTable);
    for (; !rs.Eof(); rs.MoveNext())
        count += rs.Value(kField).ToText() == QLatin1String(kHalfDoneText);
    rs.Close();
    return count;
}

// <parent pid> <file> <temporary folder>: as a user who may read the file
// but write neither it nor its folder, so that the journal cannot be played
// back where it lies: the engine refuses to read the file as it stands
// (1), and the data file opens read-only from a copy that holds nothing of
// the write (2).
KEL_TEST_CHILD_ROUTINE(OpenHalfDoneFileAsReader)
{
    if (!becomeOtherUser(Args.value(0).toLongLong()))
        return -1;
    const QString file = Args.value(1);
    int result = 0;
    try {
        DaoDatabase::Open(file, false, true);
    } catch (const DaoError& e) {
        if (e.Number() == DaoErr::NotADatabase && e.Description().contains(DaoDatabase::JournalName(file)))
            result |= 1;
    }
    DaoWorkspace workspace;
    ScriptedMessageBox box;
    clsDataAccess h;
    h.InitClass(&workspace, Args.value(2), QStringLiteral("PrD"), QString(), kApp, true, QString());
    if (h.FileOpen(file, false, false) && h.ReadOnly() && halfDoneRows(h.Database()) == 0 && box.Messages().isEmpty())
        result |= 2;
    return result;
}

class UnfinishedWriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(tempFolder());
        ASSERT_NO_FATAL_FAILURE(makeHalfDone(file, kRows));
    }

    // A plain data file of Rows rows, with enough rows that the write
    // reaches the file itself before its commit, left half written.
    static void makeHalfDone(const QString& path, int rows)
    {
        QFile::remove(DaoDatabase::JournalName(path));
        buildDatabase(path, dataFileSchema(kApp, QStringLiteral("データ"), kRowsTableSchema));
        DaoDatabase db = DaoDatabase::Open(path, true, false);
        fillRows(db, kTable, kField, rows);
        db.Close();
        ASSERT_TRUE(leaveHalfDoneWrite(path, kTable, kField));
        // The state is the one that matters: the file's bytes hold the
        // half-done write, the journal beside them.
        ASSERT_GT(halfDoneRowsAsTheyStand(path, kTable, kField), 0);
        ASSERT_TRUE(QFileInfo::exists(DaoDatabase::JournalName(path)));
    }

    QString tempFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    QString journal() const { return DaoDatabase::JournalName(file); }
    std::unique_ptr<clsDataAccess> handle()
    {
        auto h = std::make_unique<clsDataAccess>();
        h->InitClass(&workspace, tempFolder(), QStringLiteral("PrD"), QString(), kApp, true, QString());
        return h;
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KelMaster.qvdat"));
    DaoWorkspace workspace;
    ScriptedMessageBox box;
};

// The engine's own opens, of every kind, play the journal back first.
TEST_F(UnfinishedWriteTest, EveryOpenOfTheEngineReadsTheFileAsBeforeTheWrite)
{
    const struct
    {
        bool exclusive;
        bool readOnly;
    } opens[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    bool first = true;
    for (const auto& open : opens) {
        SCOPED_TRACE(testing::Message() << "exclusive " << open.exclusive << " read-only " << open.readOnly);
        // Each case meets the write anew.
        if (!first) {
            ASSERT_NO_FATAL_FAILURE(makeHalfDone(file, kRows));
        }
        first = false;
        DaoDatabase db = DaoDatabase::Open(file, open.exclusive, open.readOnly);
        EXPECT_EQ(halfDoneRows(db), 0);
        EXPECT_EQ(db.OpenRecordset(kTable).RecordCount(), kRows);
        db.Close();
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(halfDoneRowsAsTheyStand(file, kTable, kField), 0);
    }
}

// The data file opened as the program opens it: the working copy holds
// nothing of the write, nor does the file after a save; the journal is gone.
TEST_F(UnfinishedWriteTest, AnOpenedDataFileAndItsSaveHoldNothingOfTheWrite)
{
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false)) << box.Messages().size();
    EXPECT_FALSE(h->ReadOnly());
    EXPECT_EQ(halfDoneRows(h->Database()), 0);
    EXPECT_FALSE(QFileInfo::exists(journal()));
    bool written = false;
    ASSERT_TRUE(h->FileSaveAs(file, written, false, false));
    EXPECT_EQ(halfDoneRowsAsTheyStand(file, kTable, kField), 0);
    EXPECT_TRUE(box.Messages().isEmpty());
}

// A journal that cannot be played back where it lies (another instance
// holds the file, so the engine cannot take the file's locks) goes with the
// copy and is played back there: the file opens read-only, as it stands
// nothing of the write is read, and the file and its journal stay as they
// are.
TEST_F(UnfinishedWriteTest, AFileHeldElsewhereIsReadFromACopyWithItsJournalPlayedBack)
{
    const QByteArray bytes = fileBytes(file);
    const QByteArray journalBytes = fileBytes(journal());
    TestChild holder(QStringLiteral("HoldLock"), {QStringLiteral("sole-writer"), file});
    ASSERT_EQ(holder.start(), 1);
    auto h = handle();
    ASSERT_TRUE(h->FileOpen(file, false, false));
    EXPECT_TRUE(h->ReadOnly());
    EXPECT_EQ(halfDoneRows(h->Database()), 0);
    EXPECT_EQ(h->Database().OpenRecordset(kTable).RecordCount(), kRows);
    EXPECT_EQ(fileBytes(file), bytes);
    EXPECT_EQ(fileBytes(journal()), journalBytes);
    EXPECT_TRUE(filesStartingWith(tempFolder(), QStringLiteral("PrD")).filter(QStringLiteral("journal")).isEmpty());
}

// The other routes a data file's content takes: kept edits opened in place
// of a file's content, and a copy put in place of another file.
TEST_F(UnfinishedWriteTest, KeptContentAndCopiesHoldNothingOfTheWrite)
{
    const QString other = dir.filePath(QStringLiteral("other.qvdat"));
    QFile::copy(file, other);
    // Opened as the content of another file (the edits a run kept).
    {
        auto h = handle();
        ASSERT_TRUE(h->FileOpen(other, false, false, file));
        EXPECT_EQ(halfDoneRows(h->Database()), 0);
        EXPECT_FALSE(QFileInfo::exists(journal()));
    }
    // Copied over another file that has a half-done write of its own: the
    // copy holds nothing of either, and the journal of the file replaced is
    // not played back into it.
    ASSERT_NO_FATAL_FAILURE(makeHalfDone(file, kRows));
    ASSERT_NO_FATAL_FAILURE(makeHalfDone(other, 300));
    modDataAccess::CopyFileReplacing(file, other);
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(other)));
    DaoDatabase copy = DaoDatabase::Open(other, true, true);
    EXPECT_EQ(copy.IntegrityFault(), QString());
    EXPECT_EQ(halfDoneRows(copy), 0);
    EXPECT_EQ(copy.OpenRecordset(kTable).RecordCount(), kRows);
}

// For a reader who may not write the file's folder the journal cannot be
// played back where it lies: the engine refuses to read the file as it
// stands, the data file opens read-only from a copy in which the journal was
// played back (also when the reader may write and lock the file itself: a
// save would leave the journal beside the file written), and the file and
// its journal stay as they are.
TEST_F(UnfinishedWriteTest, AJournalThatCannotBePlayedBackWhereItLiesIsPlayedBackInTheCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the reader who may not write the folder is another user, whom only root can become";
    const QByteArray bytes = fileBytes(file);
    const QByteArray journalBytes = fileBytes(journal());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    giveToOtherUser(tempFolder());
    for (const bool fileIsTheReaders : {false, true}) {
        SCOPED_TRACE(fileIsTheReaders ? "the reader may write the file" : "the reader may write neither");
        if (fileIsTheReaders) {
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kOtherUser, kOtherUser), 0);
        }
        TestChild reader(QStringLiteral("OpenHalfDoneFileAsReader"),
                         {QString::number(QCoreApplication::applicationPid()), file, tempFolder()});
        EXPECT_EQ(reader.start(), 3);
        EXPECT_EQ(fileBytes(file), bytes);
        EXPECT_EQ(fileBytes(journal()), journalBytes);
    }
}

// A copy of a file that another program holds (an instance that has it
// open, a reader in an SQLite shell), so that its journal cannot be played
// back in place: the journal is played back in a private copy, and the
// file written holds nothing of the write and has no journal beside it; the
// file held and its journal stay as they are.
TEST_F(UnfinishedWriteTest, ACopyOfAFileHeldElsewhereHoldsNothingOfTheWrite)
{
    const QByteArray bytes = fileBytes(file);
    const QByteArray journalBytes = fileBytes(journal());
    const QString other = dir.filePath(QStringLiteral("other.qvdat"));
    const QStringList holders[] = {{QStringLiteral("HoldLock"), QStringLiteral("sole-writer"), file},
                                   {QStringLiteral("HoldReadLock"), file}};
    for (const QStringList& holding : holders) {
        SCOPED_TRACE(holding.join(QLatin1Char(' ')).toStdString());
        QFile::remove(other);
        TestChild holder(holding.first(), holding.mid(1));
        ASSERT_EQ(holder.start(), 1);
        modDataAccess::CopyFileReplacing(file, other);
        EXPECT_EQ(fileBytes(file), bytes);
        EXPECT_EQ(fileBytes(journal()), journalBytes);
        EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(other)));
        DaoDatabase copy = DaoDatabase::Open(other, true, true);
        EXPECT_EQ(copy.IntegrityFault(), QString());
        EXPECT_EQ(halfDoneRows(copy), 0);
        EXPECT_EQ(copy.OpenRecordset(kTable).RecordCount(), kRows);
        copy.Close();
    }
}

} // namespace
