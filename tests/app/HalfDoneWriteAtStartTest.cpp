// A half-done write of another program in the per-user master (its writer
// killed before the commit, the journal beside the file): the start reads
// the master as it was before that write, says nothing, and a save of the
// master data stores none of it. Another program that holds the master
// meanwhile (a reader in an SQLite shell, a backup tool) makes the start
// wait about a second, not the engine's busy waits, and the master opens
// read-only from a copy with the write undone; the session's end during
// that wait ends the program. A per-user master that a newer program's
// replaces is kept aside whole, with no journal.

#include "MainWindowFixture.h"
#include "WholeProgramRole.h"

#include "app/modUserDataFiles.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/HalfDoneWrite.h"
#include "platform/HeldForWriting.h"

#include <QElapsedTimer>

#include <csignal>
#include <functional>

namespace {

// A table large enough that the write reaches the file before its commit.
const QString kTable = QString::fromUtf8("ガラス窓標準日射熱取得");
const QString kField = QStringLiteral("Value5");
// A table added to a kept document, large enough as well.
const QString kFillerTable = QStringLiteral("Filler");

// Rows of the open master's table that hold the half-done write; -1
// without an open master.
int tornRowsOfOpenMaster()
{
    if (!clsDataMaster::Current())
        return -1;
    int halfDone = 0;
    int rows = 0;
    DaoRecordset rs = clsDataMaster::Current()->rsガラス窓標準日射熱取得.Clone();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++rows)
        halfDone += rs.Value(kField).ToText() == QLatin1String(kHalfDoneText);
    rs.Close();
    return rows > 0 ? halfDone : -1;
}

class HalfDoneWriteAtStartTest : public MainWindowTest
{
protected:
    // The per-user master after a first start (with a table of the user's
    // added when edited), left half written.
    QString halfDoneMaster(bool edited = false)
    {
        QElapsedTimer clock;
        clock.start();
        const QString master = start().UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
        firstStart = clock.elapsed();
        EXPECT_TRUE(window->close());
        window.reset();
        if (edited) {
            DaoDatabase db = DaoDatabase::Open(master, true, false);
            DaoTableDef def(QStringLiteral("UserTable"));
            def.CreateField(QStringLiteral("ID"), Dao::dbLong);
            db.AppendTableDef(def);
            db.Close();
        }
        EXPECT_TRUE(leaveHalfDoneWrite(master, kTable, kField));
        EXPECT_GT(halfDoneRowsAsTheyStand(master, kTable, kField), 0);
        return master;
    }

    // An edited document's kept file (see keepAnEditedDocument) with a table
    // of its own added and left half written; "" when that failed.
    QString halfDoneKeptDocument()
    {
        const QString kept = keepAnEditedDocument(QStringLiteral("office.qvkel"));
        if (kept.isEmpty())
            return QString();
        DaoDatabase db = DaoDatabase::Open(kept, true, false);
        DaoTableDef def(kFillerTable);
        def.CreateField(QStringLiteral("ID"), Dao::dbLong);
        def.CreateField(kField, Dao::dbText, 250);
        db.AppendTableDef(def);
        fillRows(db, kFillerTable, kField, 1500);
        db.Close();
        return leaveHalfDoneWrite(kept, kFillerTable, kField) ? kept : QString();
    }

    // After a start that made the per-user Master, closed: a kept copy of
    // its edits beside it with a write left half done, recorded as the
    // master's kept edits; "" when that failed.
    QString halfDoneKeptMaster(const QString& Master)
    {
        if (!window->close())
            return QString();
        window.reset();
        const QString kept =
            QFileInfo(Master).absolutePath() + QStringLiteral("/KelMaster.unsaved-20260101-000000.qvdat");
        if (!QFile::copy(Master, kept) || !leaveHalfDoneWrite(kept, kTable, kField))
            return QString();
        modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::Kind::MasterData, kept, Master));
        return kept;
    }

    qint64 firstStart = 0; // how long the first start took (it makes the per-user files)
};

TEST_F(HalfDoneWriteAtStartTest, AHalfDoneWriteInThePerUserMasterIsUndoneAtTheStart)
{
    const QString master = halfDoneMaster();
    const qsizetype shown = prompts().size();
    start();
    EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tornRowsOfOpenMaster(), 0);
    EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(master)));

    bool written = false;
    ASSERT_TRUE(clsDataMaster::Current()->DataAccess().FileSaveAs(master, written, false, true));
    EXPECT_TRUE(written);
    EXPECT_EQ(halfDoneRowsAsTheyStand(master, kTable, kField), 0);
}

// Another program reads the half-written master (it holds SQLite's shared
// lock, so the journal cannot be played back in place): the start tries it
// once, briefly, and opens it read-only from a copy with the write undone,
// with no word; the master and its journal stay as they are. The next start
// after the reader has gone plays the journal back in place.
TEST_F(HalfDoneWriteAtStartTest, AMasterAnotherProgramHoldsOpensReadOnlyAtOnceWithNothingTorn)
{
    const QString master = halfDoneMaster();
    const QByteArray bytes = fileBytes(master);
    const QByteArray journalBytes = fileBytes(DaoDatabase::JournalName(master));

    TestChild reader(QStringLiteral("HoldReadLock"), {master});
    ASSERT_EQ(reader.start(), 1);
    QStringList waited;
    HeldFileWait::Waiting = [&](const QString& file) { waited << file; };
    const qsizetype shown = prompts().size();
    QElapsedTimer clock;
    clock.start();
    start();
    const qint64 startTime = clock.elapsed();
    HeldFileWait::Waiting = nullptr;
    EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(waited, QStringList{master});
    ASSERT_TRUE(clsDataMaster::Current());
    EXPECT_TRUE(clsDataMaster::Current()->DataAccess().ReadOnly());
    EXPECT_EQ(tornRowsOfOpenMaster(), 0);
    EXPECT_EQ(fileBytes(master), bytes);
    EXPECT_EQ(fileBytes(DaoDatabase::JournalName(master)), journalBytes);
    // A cap far above a start with one try of about a second; the engine's
    // busy waits (10 s each, several per file) pass it.
    EXPECT_LT(startTime, 5000 + 2 * firstStart) << "the start with the master held took " << startTime << " ms";
    ASSERT_TRUE(window->close());
    window.reset();

    reader.release();
    start();
    EXPECT_FALSE(clsDataMaster::Current()->DataAccess().ReadOnly());
    EXPECT_EQ(tornRowsOfOpenMaster(), 0);
    EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(master)));
    EXPECT_EQ(halfDoneRowsAsTheyStand(master, kTable, kField), 0);
}

// The session's end (SIGTERM) while the start waits on the master another
// program holds: the program ends by itself, with no word, well within the
// few seconds a session manager waits. The wait hears the request and the
// start ends there (exit code 1), the master left as it was.
TEST_F(HalfDoneWriteAtStartTest, TheSessionsEndWhileTheStartWaitsOnAHeldMasterEndsTheProgram)
{
    const QString master = halfDoneMaster();
    TestChild reader(QStringLiteral("HoldReadLock"), {master});
    ASSERT_EQ(reader.start(), 1);
    auto run = WholeProgramRole::Launch(QStringLiteral("HalfDoneWriteRole.DISABLED_Run"), QStringLiteral("held"),
                                        dir.path());
    ASSERT_TRUE(run->heard("waiting")) << WholeProgramRole::Said(*run);
    // A cap far above the second it waits (the engine's busy waits took
    // 27 s), should the run not end by itself where its watch cannot speak.
    run->setCap(8000);
    ::kill(pid_t(run->pid()), SIGTERM);
    EXPECT_TRUE(run->endsWith(1)) << WholeProgramRole::Said(*run);
    EXPECT_TRUE(run->Shown().isEmpty()) << run->Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(halfDoneRowsAsTheyStand(master, kTable, kField), 0); // still held: left as it was
}

// A per-user master with a half-done write that a newer program's master
// replaces, holding the user's saved edits: the copy kept aside is whole,
// as before the write, and no journal goes with it.
TEST_F(HalfDoneWriteAtStartTest, AMasterKeptAsideAtTheStartIsWholeAndCarriesNoJournal)
{
    const QString master = halfDoneMaster(true);
    const QString folder = QFileInfo(master).absolutePath();
    clsRegistry& registry = clsRegistry::Program();
    modUserDataFiles::RecordMasterEdited(registry);
    // The program's master counts as newer than the one last copied.
    registry.RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                          QString::fromLatin1(modUserDataFiles::MasterFileName), modUserDataFiles::ZeroTimeText());
    const modUserDataFiles::Outcome outcome =
        modUserDataFiles::PrepareUserDataFiles(QCoreApplication::applicationDirPath(), folder, registry);
    ASSERT_TRUE(outcome.MasterCopied) << outcome.MasterCopyError.toStdString();
    ASSERT_FALSE(outcome.MasterKept.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(outcome.MasterKept)));
    EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(master)));
    EXPECT_EQ(halfDoneRowsAsTheyStand(outcome.MasterKept, kTable, kField), 0);
    DaoDatabase kept = DaoDatabase::Open(outcome.MasterKept, true, true);
    EXPECT_EQ(kept.IntegrityFault(), QString());
    EXPECT_TRUE(kept.HasTable(QStringLiteral("UserTable")));
    kept.Close();
}

// Kept edits of the master with a half-done write, which another program
// reads while the start opens them (so their journal stays beside them):
// taken, they open with the write undone, and once they are saved the kept
// file goes, and its journal with it.
TEST_F(HalfDoneWriteAtStartTest, KeptEditsTakenAndSavedGoWithTheirJournal)
{
    const QString master = start().UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
    const QString kept = halfDoneKeptMaster(master);
    ASSERT_FALSE(kept.isEmpty());
    {
        TestChild reader(QStringLiteral("HoldReadLock"), {kept});
        ASSERT_EQ(reader.start(), 1);
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_TRUE(clsDataMaster::Current());
        EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
        EXPECT_EQ(tornRowsOfOpenMaster(), 0);
        ASSERT_TRUE(QFileInfo::exists(DaoDatabase::JournalName(kept)));
    }
    window->SaveDataFiles();
    EXPECT_FALSE(clsDataMaster::Current()->DataAccess().Modified());
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(kept)));
    EXPECT_EQ(halfDoneRowsAsTheyStand(master, kTable, kField), 0);
}

// A kept document with a half-done write, which another program reads
// while the start opens it (so its journal stays beside it): taken, and
// then saved, given up at the save question or kept anew by the session's
// end, the kept file goes, and its journal with it.
TEST_F(HalfDoneWriteAtStartTest, AKeptDocumentTakenWhileHeldGoesWithItsJournal)
{
    const struct
    {
        const char* what;
        std::function<void(frmMain&)> end;
    } cases[] = {
        {"saved", [](frmMain& w) { w.mnuFileSave_Click(); }},
        {"given up at the save question",
         [this](frmMain& w) {
             messages.Answer({MessageBoxService::No});
             EXPECT_TRUE(w.close());
         }},
        {"kept anew by the session's end", [](frmMain& w) { w.CloseUnattended(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString kept = halfDoneKeptDocument();
        ASSERT_FALSE(kept.isEmpty());
        const QString journal = DaoDatabase::JournalName(kept);
        {
            TestChild reader(QStringLiteral("HoldReadLock"), {kept});
            ASSERT_EQ(reader.start(), 1);
            messages.Answer({MessageBoxService::Yes});
            start();
            ASSERT_TRUE(document()) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
            ASSERT_TRUE(QFileInfo::exists(journal));
        }
        c.end(*window);
        EXPECT_FALSE(QFileInfo::exists(kept));
        EXPECT_FALSE(QFileInfo::exists(journal));
        window.reset();
        for (const modKeptEdits::Record& e : keptDocuments()) {
            EXPECT_NE(e.File, kept);
            QFile::remove(e.File);
            modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, e.File);
        }
        if (HasFailure())
            return;
    }
}

// A kept document whose journal gives no sound file (pages of it damaged):
// はい does not open it, and says why; the file and its journal stay as
// they were, and the next start offers them again.
TEST_F(HalfDoneWriteAtStartTest, AKeptDocumentWhoseJournalFailsItsCheckStaysOffered)
{
    const QString kept = halfDoneKeptDocument();
    ASSERT_FALSE(kept.isEmpty());
    const QString journal = DaoDatabase::JournalName(kept);
    ASSERT_TRUE(damageJournalPage(kept));
    const QByteArray bytes = fileBytes(kept);
    const QByteArray journalBytes = fileBytes(journal);
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().last().startsWith(QLatin1Char('\'') + kept + QString::fromUtf8("' は、その内容か、そばにある '")
                                            + journal
                                            + QString::fromUtf8("' (書きかけの変更の記録) が壊れているため開けませんでした。")))
        << prompts().last().toStdString();
    EXPECT_TRUE(prompts().last().endsWith(
        QString::fromUtf8("いいえ: どちらもそのまま残り、次回の起動時にもう一度お尋ねします。)")))
        << prompts().last().toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    ASSERT_EQ(keptDocuments().size(), 1);
    EXPECT_EQ(keptDocuments().first().File, kept);
    EXPECT_EQ(fileBytes(kept), bytes);
    EXPECT_EQ(fileBytes(journal), journalBytes);

    const qsizetype before = prompts().size();
    start();
    ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + kept + QString::fromUtf8("' に残っています。")))
        << prompts().last().toStdString();
}

// Kept edits of the master whose journal gives no sound file: はい does not
// open them and says so; the file and its journal stay as they were and the
// next start offers them again, as a kept document's do.
TEST_F(HalfDoneWriteAtStartTest, KeptMasterEditsWhoseJournalFailsItsCheckStayOffered)
{
    const QString master = start().UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
    const QString kept = halfDoneKeptMaster(master);
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_TRUE(damageJournalPage(kept));
    const QString journal = DaoDatabase::JournalName(kept);
    const QByteArray bytes = fileBytes(kept);
    const QByteArray journalBytes = fileBytes(journal);
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + kept + QString::fromUtf8("' はそのまま残ります。")))
        << prompts().last().toStdString();
    EXPECT_TRUE(prompts().last().endsWith(
        QString::fromUtf8("いいえ: どちらもそのまま残り、次回の起動時にもう一度お尋ねします。)")))
        << prompts().last().toStdString();
    ASSERT_TRUE(window->close());
    window.reset();
    const auto entries = modKeptEdits::List(clsRegistry::Program(), "MasterUnsavedFileName");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().File, kept);
    EXPECT_EQ(fileBytes(kept), bytes);
    EXPECT_EQ(fileBytes(journal), journalBytes);

    const qsizetype before = prompts().size();
    start();
    ASSERT_GT(prompts().size(), before);
    EXPECT_TRUE(prompts().at(before).contains(QLatin1Char('\'') + kept + QString::fromUtf8("' に残っています。")))
        << prompts().at(before).toStdString();
}

// Kept edits, of a document and of the master, damaged with a journal
// beside them (the journal's pages, or the file cut to a third): はい to
// every question ends the offer at that start: the file and its journal
// are set aside beside where they were, under .damaged- names, byte for
// byte, with a word that names them, and the next start offers nothing.
// Kept edits, of a document or of the master, damaged without a journal
// are set aside at once.
TEST_F(HalfDoneWriteAtStartTest, DamagedKeptEditsWithAJournalAreSetAsideWhenTheUserSaysSo)
{
    const struct
    {
        const char* what;
        bool master;
        bool cut;
        bool journal = true;
    } cases[] = {
        {"document, journal damaged", false, false},
        {"document, cut to a third", false, true},
        {"master, journal damaged", true, false},
        {"master, cut to a third", true, true},
        // Damaged for certain: set aside at once.
        {"document without a journal, cut to a third", false, true, false},
        {"master without a journal, cut to a third", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString kept;
        if (c.master)
            kept = halfDoneKeptMaster(start().UserDataFolder() + QStringLiteral("/KelMaster.qvdat"));
        else
            kept = halfDoneKeptDocument();
        ASSERT_FALSE(kept.isEmpty());
        const QString journal = DaoDatabase::JournalName(kept);
        if (!c.journal) {
            ASSERT_TRUE(QFile::remove(journal));
        }
        if (c.cut)
            ASSERT_TRUE(QFile::resize(kept, QFileInfo(kept).size() / 3));
        else
            ASSERT_TRUE(damageJournalPage(kept));
        const QByteArray bytes = fileBytes(kept);
        const QByteArray journalBytes = fileBytes(journal);
        ASSERT_EQ(journalBytes.isEmpty(), !c.journal);
        const QString offer = QLatin1Char('\'') + kept + QString::fromUtf8("' に残っています。");
        // The offer, the open's own word for a document, the question
        // (with a journal): はい ends the offer at this start.
        if (c.master && c.journal)
            messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes});
        else if (c.master)
            messages.Answer({MessageBoxService::Yes});
        else if (c.journal)
            messages.Answer({MessageBoxService::Yes, MessageBoxService::OK, MessageBoxService::Yes});
        else
            messages.Answer({MessageBoxService::Yes, MessageBoxService::OK});
        qsizetype before = prompts().size();
        start();
        EXPECT_FALSE(prompts().mid(before).filter(offer).isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        // The start after offers nothing.
        before = prompts().size();
        start();
        EXPECT_TRUE(prompts().mid(before).filter(offer).isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(window->close());
        window.reset();
        EXPECT_FALSE(QFileInfo::exists(kept));
        EXPECT_FALSE(QFileInfo::exists(journal));
        const QStringList aside = QFileInfo(kept).absoluteDir().entryList({QStringLiteral("*.damaged-*.qvdat")});
        ASSERT_EQ(aside.size(), 1) << aside.join(QLatin1Char('|')).toStdString();
        const QString asideFile = QFileInfo(kept).absoluteDir().filePath(aside.first());
        EXPECT_EQ(fileBytes(asideFile), bytes);
        EXPECT_EQ(fileBytes(DaoDatabase::JournalName(asideFile)), journalBytes);
        EXPECT_EQ(QFileInfo::exists(DaoDatabase::JournalName(asideFile)), c.journal);
        EXPECT_FALSE(prompts().filter(QLatin1Char('\'') + asideFile + QLatin1Char('\'')).isEmpty())
            << prompts().join(QLatin1Char('|')).toStdString();
        // The next case's files come fresh.
        QFile::remove(asideFile);
        QFile::remove(DaoDatabase::JournalName(asideFile));
        if (HasFailure())
            return;
    }
}

// The role (run only as such, see above): the whole program on the test's
// folders; it tells the test when it begins to wait on a held file, and its
// waits last five times as long as the program's, so that the session's end
// the test sends meets the start inside the wait.
TEST(HalfDoneWriteRole, DISABLED_Run)
{
    if (WholeProgramRole::Name().isEmpty())
        GTEST_SKIP();
    SlowHeldFileWaits(5);
    HeldFileWait::Waiting = [](const QString&) { TestChild::Tell("waiting"); };
    WholeProgramRole::Run({});
}

} // namespace
