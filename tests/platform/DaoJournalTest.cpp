// A rollback journal left by a writer killed before its commit is dealt
// with by the engine alone: played back into a copy and checked before it
// goes over the file; a file another program holds is tried briefly (one
// budget of waiting) and then left as it is, its content read from a copy
// with the journal played back there; a journal that gives no sound
// database leaves the file and the journal as they are, beside each other.

#include "platform/DaoTestSupport.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldFileWait.h"

#include <QElapsedTimer>
#include <QFileInfo>

using namespace Dao;

namespace {

const QString kTable = QStringLiteral("T");
const QString kField = QStringLiteral("Name");
constexpr int kRows = 1500;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows of T whose Name holds the half-done write's text, as the open
// database reads them.
int tornRows(DaoDatabase db)
{
    int count = 0;
    DaoRecordset rs = db.OpenRecordset(kTable);
    for (; !rs.Eof(); rs.MoveNext())
        count += rs.Value(kField).ToText() == QLatin1String(kHalfDoneText);
    rs.Close();
    return count;
}

class DaoJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DaoDatabase db = DaoDatabase::Create(file);
        DaoTableDef def(kTable);
        def.CreateField(QStringLiteral("ID"), dbLong);
        def.CreateField(kField, dbText, 250);
        DaoIndex main(QStringLiteral("Main"));
        main.AppendField(QStringLiteral("ID"));
        main.SetPrimary(true);
        def.AppendIndex(main);
        db.AppendTableDef(def);
        fillRows(db, kTable, kField, kRows);
        db.Close();
        ASSERT_TRUE(leaveHalfDoneWrite(file, kTable, kField));
        ASSERT_GT(halfDoneRowsAsTheyStand(file, kTable, kField), 0);
        ASSERT_TRUE(QFileInfo::exists(journal()));
    }
    void TearDown() override { HeldFileWait::Waiting = nullptr; }

    QString journal() const { return DaoDatabase::JournalName(file); }
    // The copy a reader works from: whole, with nothing of the write and
    // no journal of its own.
    void expectWholeCopy(const QString& copy)
    {
        EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(copy)));
        DaoDatabase db = DaoDatabase::Open(copy, true, true);
        EXPECT_EQ(db.IntegrityFault(), QString());
        EXPECT_EQ(tornRows(db), 0);
        EXPECT_EQ(db.OpenRecordset(kTable).RecordCount(), kRows);
        db.Close();
    }

    DaoTempDir dir;
    const QString file = dir.path(QStringLiteral("data.db"));
    const QString copy = dir.path(QStringLiteral("copy.db"));
};

// Another program reads the file (it holds SQLite's shared lock, so that
// the journal cannot be played back in place): the engine tries briefly
// (each call its own budget), says so once per try, and leaves the file
// and its journal as they are; the open is refused as in use, a copy holds
// the content as before the write. Once the reader is gone the journal goes
// back in place.
TEST_F(DaoJournalTest, AFileAnotherProgramReadsIsTriedBrieflyAndCopiedWithTheWriteUndone)
{
    const QByteArray bytes = bytesOf(file);
    const QByteArray journalBytes = bytesOf(journal());
    TestChild reader(QStringLiteral("HoldReadLock"), {file});
    ASSERT_EQ(reader.start(), 1);
    QStringList waited;
    HeldFileWait::Waiting = [&](const QString& path) { waited << path; };

    QElapsedTimer tries;
    tries.start();
    EXPECT_FALSE(DaoDatabase::PlayBackJournal(file));
    EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(file, false, true));
    const qint64 triedFor = tries.elapsed();
    DaoDatabase::CopyWhole(file, copy);
    EXPECT_EQ(waited, QStringList({file, file}));
    // A cap far above the two tries of a budget each; the busy wait
    // of the engine (10 s a try) would pass it.
    EXPECT_LT(triedFor, 8000) << "two tries of a held file took " << triedFor << " ms";
    EXPECT_EQ(bytesOf(file), bytes);
    EXPECT_EQ(bytesOf(journal()), journalBytes);
    expectWholeCopy(copy);

    reader.release();
    EXPECT_TRUE(DaoDatabase::PlayBackJournal(file));
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(halfDoneRowsAsTheyStand(file, kTable, kField), 0);
    expectWholeCopy(file);
}

// A journal whose pages are damaged (SQLite's checksum samples only some of
// their bytes, so it would write them into the file): played back into a
// copy first, the result fails its check, and the file and its journal
// stay as they were, beside each other, called damaged by every open and
// copy.
TEST_F(DaoJournalTest, AJournalThatGivesNoSoundDatabaseLeavesTheFileAndTheJournalAsTheyWere)
{
    ASSERT_TRUE(damageJournalPage(file));
    const QByteArray bytes = bytesOf(file);
    const QByteArray journalBytes = bytesOf(journal());
    EXPECT_DAO_ERROR(DaoErr::NotADatabase, DaoDatabase::PlayBackJournal(file));
    for (const bool readOnly : {false, true}) {
        try {
            DaoDatabase::Open(file, false, readOnly);
            ADD_FAILURE() << "opened, read-only " << readOnly;
        } catch (const DaoError& e) {
            EXPECT_EQ(e.Number(), DaoErr::NotADatabase);
            EXPECT_TRUE(e.Description().contains(journal())) << e.Description().toStdString();
        }
    }
    EXPECT_DAO_ERROR(DaoErr::NotADatabase, DaoDatabase::CopyWhole(file, copy));
    EXPECT_EQ(bytesOf(file), bytes);
    EXPECT_EQ(bytesOf(journal()), journalBytes);
}

} // namespace
