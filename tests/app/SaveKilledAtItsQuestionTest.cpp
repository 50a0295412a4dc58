// A run killed while its save asks whether to write over another program's
// version (a power loss): the scratch file beside the document, which holds
// the edits packed whole, is offered at the next start as kept edits, or
// kept by the next save of the document when no record of it was written;
// never removed unoffered. While the run still waits, another instance's
// start leaves it alone. The same of the per-user master data and user
// data, whose scratch file holds the database whole: offered as that
// data's kept edits.
//
// The run is this test program started again in a role (the real main
// window on this test's folders); it tells the test when its question
// shows, and the test kills it there.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"
#include "MasterDataDialogEdit.h"
#include "MasterDataItem.h"

#include "app/modKeptEdits.h"
#include "app/modLeftOverScratch.h"
#include "app/modMasterDataDialog.h"
#include "support/TestChild.h"
#include <QApplication>

#include <QDir>
#include <QFile>
#include <QTimer>

#include <sqlite3.h>

namespace {

constexpr const char* kFolderEnv = "KEL_SAVE_QUESTION_FOLDER";
// The per-user data file whose save waits at its question.
constexpr const char* kDataFileEnv = "KEL_SAVE_QUESTION_DATA_FILE";
// The edit of the master data that the run makes after it took the kept
// edits.
const QString kRunEdit = QStringLiteral("88,82");

// Answers every message No, but waits at the question about another
// program's version, after telling the test ("asking"), until it is
// released or killed.
class WaitingAtTheQuestion final : public MessageBoxService
{
public:
    WaitingAtTheQuestion() : m_previous(&MessageBoxService::Current()) { MessageBoxService::SetCurrent(this); }
    ~WaitingAtTheQuestion() override { MessageBoxService::SetCurrent(m_previous); }
    Result Show(const QString& Prompt, int, const QString&) override
    {
        if (Prompt.contains(QStringLiteral("ほかのプログラムによって変更されています"))) {
            TestChild::Tell("asking");
            TestChild::Hear("never");
        }
        return No;
    }

private:
    MessageBoxService* m_previous;
};

// Answers every message Yes (the offers of kept edits among them), but
// waits at the question of the save of File (the document or a per-user
// file) whether to write over another version, after telling the test
// ("asking"), until it is killed.
class WaitingAtTheSavesQuestion final : public MessageBoxService
{
public:
    explicit WaitingAtTheSavesQuestion(const QString& File) : m_file(File), m_previous(&MessageBoxService::Current())
    {
        MessageBoxService::SetCurrent(this);
    }
    ~WaitingAtTheSavesQuestion() override { MessageBoxService::SetCurrent(m_previous); }
    Result Show(const QString& Prompt, int, const QString&) override
    {
        if (Prompt.startsWith(QLatin1Char('\'') + m_file + QStringLiteral("' は"))
            && Prompt.contains(QStringLiteral("上書き保存しますか"))) {
            TestChild::Tell("asking");
            TestChild::Hear("never");
        }
        return Yes;
    }

private:
    QString m_file;
    MessageBoxService* m_previous;
};

// Another program's commit into a data file (its own mark in the file's
// header).
void commitOfAnotherProgram(const QString& File)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(File).constData(), &db), SQLITE_OK);
    const int done = sqlite3_exec(db, "PRAGMA user_version = 4242", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(done, SQLITE_OK);
}

// The folder of a run: its home, temporary folder and settings are put in
// the test's folder FolderName.
QDir roleFolder(const QString& FolderName)
{
    const QDir folder(FolderName);
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, folder.filePath(QStringLiteral("registry.ini")));
    modMain::InitSettings();
    return folder;
}

// The real main window of a run, shown (Activate starts it).
std::unique_ptr<frmMain> roleWindow()
{
    auto window = std::make_unique<frmMain>(clsRegistry::Program());
    window->setLocaleCheck([] { return true; });
    window->show();
    return window;
}

class SaveKilledAtItsQuestionTest : public MainWindowTest
{
protected:
    QString docPath() const { return path(QStringLiteral("office.qvkel")); }
    QStringList scratchFiles() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("~~~*")}, QDir::Files | QDir::Hidden);
    }
    // The run of Role waits at the question of its save (of DataFile, for
    // the per-user role).
    std::unique_ptr<TestChild> runToTheQuestion(const QString& Role, const QString& DataFile = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFolderEnv), dir.path());
        if (!DataFile.isEmpty())
            env.insert(QString::fromLatin1(kDataFileEnv), DataFile);
        auto run = TestChild::Role(QStringLiteral("SaveQuestionRole.DISABLED_") + Role, env);
        run->launch();
        EXPECT_TRUE(run->heard("asking")) << run->Output().toStdString();
        return run;
    }
};

// Killed at the question: the next start offers the edits as the
// document's, and the save after they are taken compares the file with the
// version the killed save asked about (another program's write is asked
// about, as it was then). A start while the run still waits offers nothing
// and leaves its scratch file and record alone. Without a record (the
// settings did not take it), the next save of the document keeps the edits
// before it would remove the scratch file, and the start after offers them.
TEST_F(SaveKilledAtItsQuestionTest, TheEditsOfASaveKilledAtItsQuestionAreOffered)
{
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "no record");
        QDir(home()).removeRecursively();
        QDir(tempFolder()).removeRecursively();
        QFile::remove(path(QStringLiteral("registry.ini")));
        QFile::remove(docPath());
        QDir().mkpath(home());
        QDir().mkpath(tempFolder());
        auto run = runToTheQuestion(QStringLiteral("Run"));
        ASSERT_EQ(scratchFiles().size(), 1);
        const QString scratch = path(scratchFiles().first());
        const QList<modDataAccess::WaitingScratch> waiting = modLeftOverScratch::WaitingScratches(clsRegistry::Program());
        ASSERT_EQ(waiting.size(), 1);
        EXPECT_EQ(waiting.first().Scratch, scratch);
        EXPECT_EQ(waiting.first().FileName, docPath());
        EXPECT_TRUE(waiting.first().Known);
        if (recorded) {
            // The run still waits: nothing of its save is touched.
            start();
            EXPECT_FALSE(prompts().join(QLatin1Char('|')).contains(QStringLiteral("office")))
                << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(keptDocuments().isEmpty());
            EXPECT_TRUE(QFileInfo::exists(scratch));
            EXPECT_EQ(modLeftOverScratch::WaitingScratches(clsRegistry::Program()).size(), 1);
            ASSERT_TRUE(window->close());
            window.reset();
        }
        run->kill();
        run.reset();
        const QByteArray theirs = [&] {
            QFile f(docPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        if (!recorded) {
            modKeptEdits::ChangeRecords(clsRegistry::Program(), [](QList<modKeptEdits::Record>& all) {
                all.removeIf([](const modKeptEdits::Record& r) { return r.state == modKeptEdits::State::Scratch; });
            });
            const qsizetype shown = prompts().size();
            start(docPath());
            EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
            TypeAzimuthCorrection(*window, QStringLiteral("3"));
            window->CommandDo(QStringLiteral("Save"));
            EXPECT_FALSE(document()->DataAccess().Modified());
            EXPECT_FALSE(QFileInfo::exists(scratch));
            const QList<modKeptEdits::Record> kept = keptDocuments();
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(kept.first().Source, docPath());
            EXPECT_FALSE(kept.first().Version);
            ASSERT_TRUE(window->close());
            window.reset();
        }
        const qsizetype before = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        const QList<modKeptEdits::Record> kept = keptDocuments();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + docPath() + QStringLiteral("' の変更 (")))
            << prompts().last().toStdString();
        EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + kept.first().File + QLatin1Char('\'')));
        EXPECT_EQ(QFileInfo(kept.first().File).absolutePath(), dir.path());
        EXPECT_FALSE(QFileInfo::exists(scratch));
        EXPECT_TRUE(modLeftOverScratch::WaitingScratches(clsRegistry::Program()).isEmpty());
        ASSERT_TRUE(document());
        EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("7.0"));
        EXPECT_TRUE(document()->DataAccess().Modified());
        if (recorded) {
            // The file holds another program's version, which the killed
            // save asked about: asked again (No keeps it).
            messages.Answer({MessageBoxService::No});
            window->CommandDo(QStringLiteral("Save"));
            ASSERT_EQ(prompts().size(), before + 2);
            EXPECT_EQ(prompts().last(), TakenDocumentOverAnotherVersionText(docPath()));
            QFile f(docPath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), theirs);
        }
        // The close's question whether to save: No (the kept file stays).
        messages.Answer({MessageBoxService::No});
        ASSERT_TRUE(window->close());
        window.reset();
    }
}

// The document's edits kept at a session's end, another program writes the
// document, and a run takes the kept edits (はい), makes one more, and its
// save is killed at its question: its scratch file holds them all, and once
// the next start keeps it the kept file the run took goes. The edits are
// offered once.
TEST_F(SaveKilledAtItsQuestionTest, ASaveOfTakenKeptEditsKilledAtItsQuestionLeavesThemOfferedOnce)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("office.qvkel"));
    const QByteArray theirs = fileBytes(file);
    TypeAzimuthCorrection(w, QStringLiteral("3"));
    w.CommandDo(QStringLiteral("Save"));
    TypeAzimuthCorrection(w, QStringLiteral("5"));
    endTheSession();
    ASSERT_EQ(keptDocuments().size(), 1);
    const QString taken = keptDocuments().first().File;
    // Another program writes the document.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(theirs);
    }
    auto run = runToTheQuestion(QStringLiteral("RunTakingKeptDocument"));
    ASSERT_EQ(scratchFiles().size(), 1);
    run->kill();
    run.reset();
    const qsizetype before = prompts().size();
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    const QList<modKeptEdits::Record> kept = keptDocuments();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_NE(kept.first().File, taken);
    EXPECT_FALSE(QFileInfo::exists(taken)) << taken.toStdString();
    EXPECT_TRUE(scratchFiles().isEmpty()) << scratchFiles().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(document());
    EXPECT_EQ(DocumentAzimuthCorrection(), QStringLiteral("9.0"));
    // The close's question whether to save: No.
    messages.Answer({MessageBoxService::No});
    ASSERT_TRUE(window->close());
    window.reset();
}

// The per-user master data and user data: the master-data dialog's edits
// kept at a session's end, another program commits to the file, the next
// run takes the kept edits (はい), the master gets an edit of that run, and
// the file's save waits at its question whether to write over that
// program's version; killed there. The next start offers that data's
// edits, the kept ones and the run's, from the scratch file (renamed
// beside the file, nothing deleted), made on the version the killed save
// asked about: はい opens them, and the save asks again before it writes
// them over that program's version.
TEST_F(SaveKilledAtItsQuestionTest, AKilledPerUserSaveLeavesThatDatasEditsOffered)
{
    for (const bool master : {true, false}) {
        SCOPED_TRACE(master ? "the master data" : "the user data");
        const char* list = master ? modKeptEdits::MasterValueName : modKeptEdits::UserDataValueName;
        QDir(home()).removeRecursively();
        QDir(tempFolder()).removeRecursively();
        QFile::remove(path(QStringLiteral("registry.ini")));
        QDir().mkpath(home());
        QDir().mkpath(tempFolder());
        // The dialog's edits, kept at the session's end.
        frmMain& w = start();
        frmMain::Services services;
        services.MasterDataDialog = modMasterDataDialog::Run;
        w.setServices(services);
        const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
        const QString userFile = clsDataUser::Current()->DataAccess().FileName();
        const QString file = master ? masterFile : userFile;
        bool typed = false;
        QTimer::singleShot(0, [&] {
            frmマスターデータ* dialog = MasterDataDialogEdit::Shown();
            if (!dialog)
                return;
            MasterDataDialogEdit::Type(*dialog);
            typed = true;
            w.CloseUnattended();
        });
        w.mnuToolMasterData_Click();
        ASSERT_TRUE(typed) << "the dialog did not show";
        ASSERT_TRUE(withinCloseSteps([&] { return w.Unloaded(); }));
        window.reset();
        DropOpenDataFiles();
        ASSERT_EQ(modKeptEdits::List(clsRegistry::Program(), list).size(), 1);
        // The run below takes these edits: its save's scratch file holds them.
        const QString first = modKeptEdits::List(clsRegistry::Program(), list).first().File;
        commitOfAnotherProgram(file);
        const QByteArray theirs = fileBytes(file);

        auto run = runToTheQuestion(QStringLiteral("RunPerUser"), file);
        const QDir folder = QFileInfo(file).dir();
        const QStringList scratchFiles = folder.entryList({QStringLiteral("~~~*")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(scratchFiles.size(), 1);
        const QString scratch = folder.filePath(scratchFiles.first());
        const QList<modDataAccess::WaitingScratch> waiting = modLeftOverScratch::WaitingScratches(clsRegistry::Program());
        ASSERT_EQ(waiting.size(), 1);
        EXPECT_EQ(waiting.first().Scratch, scratch);
        EXPECT_EQ(waiting.first().FileName, file);
        const std::optional<FileVersion> asked = waiting.first().Known;
        EXPECT_TRUE(asked);
        run->kill();
        run.reset();
        ASSERT_TRUE(QFileInfo::exists(scratch));
        EXPECT_EQ(fileBytes(file), theirs);

        // Offered; the master's run left the user data's kept edits
        // offered too (キャンセル leaves them).
        const qsizetype before = prompts().size();
        if (master)
            messages.Answer({MessageBoxService::Yes, MessageBoxService::Cancel});
        else
            messages.Answer({MessageBoxService::Yes});
        frmMain& next = start();
        ASSERT_GE(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
        const QString offer = prompts()[before];
        EXPECT_TRUE(offer.contains(QStringLiteral("保存されていなかった '") + file + QStringLiteral("' の変更 (")))
            << offer.toStdString();
        EXPECT_TRUE(offer.contains(QStringLiteral("ほかのプログラムによって変更されているため"))) << offer.toStdString();
        EXPECT_FALSE(QFileInfo::exists(scratch));
        EXPECT_TRUE(modLeftOverScratch::WaitingScratches(clsRegistry::Program()).isEmpty());
        const QList<modKeptEdits::Record> kept = modKeptEdits::List(clsRegistry::Program(), list);
        ASSERT_FALSE(kept.isEmpty());
        const modKeptEdits::Record taken = kept.last();
        // The edits the killed run had taken are in its scratch file, now
        // kept: their earlier kept file goes, and they are offered once.
        EXPECT_EQ(kept.size(), 1);
        EXPECT_NE(taken.File, first);
        EXPECT_FALSE(QFileInfo::exists(first)) << first.toStdString();
        EXPECT_TRUE(offer.contains(QLatin1Char('\'') + taken.File + QLatin1Char('\''))) << offer.toStdString();
        EXPECT_EQ(QFileInfo(taken.File).absolutePath(), folder.path());
        EXPECT_TRUE(QFileInfo(taken.File).fileName().startsWith(QFileInfo(file).completeBaseName()
                                                                + QStringLiteral(".unsaved-")))
            << taken.File.toStdString();
        EXPECT_EQ(taken.Source, file);
        EXPECT_EQ(taken.Version, asked);
        if (master) {
            EXPECT_EQ(MasterDataDialogEdit::SiteIn(clsDataMaster::Current()->rs気象地区.Clone()), MasterDataDialogEdit::Site);
            EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()), kRunEdit);
            EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
        } else {
            EXPECT_EQ(MasterDataDialogEdit::LambdaIn(clsDataUser::Current()->rs壁体材料.Clone()),
                      MasterDataDialogEdit::Lambda);
            EXPECT_TRUE(clsDataUser::Current()->DataAccess().Modified());
        }
        // The file still holds that program's version: asked again (はい
        // writes them).
        const qsizetype shown = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        next.SaveDataFiles();
        ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().startsWith(QLatin1Char('\'') + file + QStringLiteral("' は")))
            << prompts().last().toStdString();
        EXPECT_FALSE(QFileInfo::exists(taken.File));
        ASSERT_TRUE(next.close());
        window.reset();
        DropOpenDataFiles();
        // Written: nothing of these edits is offered again.
        EXPECT_TRUE(modKeptEdits::List(clsRegistry::Program(), list).isEmpty());
        if (master) {
            EXPECT_EQ(MasterDataDialogEdit::SiteIn(file), MasterDataDialogEdit::Site);
            DaoDatabase db = DaoDatabase::Open(file, false, true);
            EXPECT_EQ(MasterItem(db.OpenRecordset(QString::fromUtf8("一般データ"))), kRunEdit);
            db.Close();
        } else {
            EXPECT_EQ(MasterDataDialogEdit::LambdaIn(file), MasterDataDialogEdit::Lambda);
        }
        if (HasFailure())
            return;
    }
}

// The run killed (see above): the real main window on the test's folders;
// it saves the document twice, another program writes the first version
// back, and the save of the next edit waits at its question.
TEST(SaveQuestionRole, DISABLED_Run)
{
    const QString folderName = qEnvironmentVariable(kFolderEnv);
    if (folderName.isEmpty())
        GTEST_SKIP();
    const QDir folder = roleFolder(folderName);
    ScriptedMessageBox messages;
    ScriptedFileDialog files;
    const std::unique_ptr<frmMain> window = roleWindow();
    ASSERT_TRUE(window->Activate());
    const QString file = folder.filePath(QStringLiteral("office.qvkel"));
    files.Answer({file});
    window->mnuFileSaveAs_Click();
    // The window the file dialog left takes the keys again.
    window->activateWindow();
    QApplication::processEvents();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    TypeAzimuthCorrection(*window, QStringLiteral("5"));
    window->CommandDo(QStringLiteral("Save"));
    // Another program writes the first version back in place.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(first);
    f.close();
    TypeAzimuthCorrection(*window, QStringLiteral("7"));
    const WaitingAtTheQuestion question;
    window->CommandDo(QStringLiteral("Save"));
    ADD_FAILURE() << "the save did not wait at its question: " << PromptsShown(messages).join(QLatin1Char('|')).toStdString();
}

// The run killed (see above) after it took the document's kept edits: the
// real main window on the test's folders takes them (はい), makes one more
// edit, and the save waits at its question.
TEST(SaveQuestionRole, DISABLED_RunTakingKeptDocument)
{
    const QString folderName = qEnvironmentVariable(kFolderEnv);
    if (folderName.isEmpty())
        GTEST_SKIP();
    const QDir folder = roleFolder(folderName);
    const WaitingAtTheSavesQuestion question(folder.filePath(QStringLiteral("office.qvkel")));
    ScriptedFileDialog files;
    const std::unique_ptr<frmMain> window = roleWindow();
    ASSERT_TRUE(window->Activate());
    ASSERT_TRUE(clsDataDocument::Current() && clsDataDocument::Current()->DataAccess().Modified());
    TypeAzimuthCorrection(*window, QStringLiteral("9"));
    window->CommandDo(QStringLiteral("Save"));
    ADD_FAILURE() << "the save did not wait at its question";
}

// The run killed at a per-user file's question (see above): the real main
// window on the test's folders; it takes every kept edit offered, the
// master gets an edit of this run, and the save of the data files waits at
// the question of the file named.
TEST(SaveQuestionRole, DISABLED_RunPerUser)
{
    const QString folderName = qEnvironmentVariable(kFolderEnv);
    const QString file = qEnvironmentVariable(kDataFileEnv);
    if (folderName.isEmpty() || file.isEmpty())
        GTEST_SKIP();
    const QDir folder = roleFolder(folderName);
    const WaitingAtTheSavesQuestion question(file);
    ScriptedFileDialog files;
    const std::unique_ptr<frmMain> window = roleWindow();
    ASSERT_TRUE(window->Activate());
    ASSERT_TRUE(clsDataMaster::Current() && clsDataMaster::Current()->DataAccess().Modified());
    SetMasterItem(kRunEdit);
    window->SaveDataFiles();
    ADD_FAILURE() << "the save did not wait at its question";
}

} // namespace
