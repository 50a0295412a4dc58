// A run killed while its save asks whether to write over another program's
// version (a power loss): the scratch file beside the document, which holds
// the edits packed whole, is offered at the next start as kept edits, or
// kept by the next save of the document when no record of it was written;
// never removed unoffered. While the run still waits, another instance's
// start leaves it alone.
//
// The run is this test program started again in a role (the real main
// window on this test's folders); it tells the test when its question
// shows, and the test kills it there.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "app/modLeftOverScratch.h"
#include "support/TestChild.h"
#include <QApplication>

#include <QDir>
#include <QFile>

namespace {

constexpr const char* kFolderEnv = "KEL_SAVE_QUESTION_FOLDER";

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

class SaveKilledAtItsQuestionTest : public MainWindowTest
{
protected:
    QString docPath() const { return path(QStringLiteral("office.qvkel")); }
    QStringList scratchFiles() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("~~~*")}, QDir::Files | QDir::Hidden);
    }
    std::unique_ptr<TestChild> runToTheQuestion()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFolderEnv), dir.path());
        auto run = TestChild::Role(QStringLiteral("SaveQuestionRole.DISABLED_Run"), env);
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
        auto run = runToTheQuestion();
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
            clsRegistry::Program().SaveFormSetting(nullptr, QString::fromLatin1(modLeftOverScratch::SaveScratchValueName),
                                                   QString(), true, clsRegistry::MainKeyName());
            const qsizetype shown = prompts().size();
            start(docPath());
            EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
            TypeAzimuthCorrection(*window, QStringLiteral("3"));
            window->CommandDo(QStringLiteral("Save"));
            EXPECT_FALSE(document()->DataAccess().Modified());
            EXPECT_FALSE(QFileInfo::exists(scratch));
            const QList<modKeptEdits::Entry> kept = keptDocuments();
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
        const QList<modKeptEdits::Entry> kept = keptDocuments();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + docPath() + QStringLiteral("' の変更 (")))
            << prompts().last().toStdString();
        EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + kept.first().Kept + QLatin1Char('\'')));
        EXPECT_EQ(QFileInfo(kept.first().Kept).absolutePath(), dir.path());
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
            EXPECT_EQ(prompts().last(), clsDataAccess::OverOtherVersionText(docPath()));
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

// The run killed (see above): the real main window on the test's folders;
// it saves the document twice, another program writes the first version
// back, and the save of the next edit waits at its question.
TEST(SaveQuestionRole, DISABLED_Run)
{
    const QString folderName = qEnvironmentVariable(kFolderEnv);
    if (folderName.isEmpty())
        GTEST_SKIP();
    const QDir folder(folderName);
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, folder.filePath(QStringLiteral("registry.ini")));
    modMain::InitSettings();
    ScriptedMessageBox messages;
    ScriptedFileDialog files;
    auto window = std::make_unique<frmMain>(clsRegistry::Program());
    window->setLocaleCheck([] { return true; });
    window->show();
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

} // namespace
