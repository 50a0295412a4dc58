#pragma once
// The real main window under the offscreen platform, on a private home
// folder (per-user data, documents), a private registry file and a private
// temporary folder, with scripted message boxes and file dialogs. The data
// files of the build are put into the program folder of the test program.

#include "DocumentAzimuthEdit.h"
#include "MasterDataItem.h"
#include "support/ShownPrompts.h"
#include "support/TimerRounds.h"
#include "data/DataFilesTestSupport.h"
#include "support/ScriptedFileDialog.h"

#include "app/DocumentPage.h"
#include "app/clsFileOperation.h"
#include "app/frmMain.h"
#include "app/modKeptEdits.h"
#include "app/modMain.h"
#include "calc/ProjectModel.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "platform/DaoError.h"
#include "platform/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Drops the open document and the data files, as the end of a run does.
inline void DropOpenDataFiles()
{
    clsDataDocument::SetCurrent(nullptr);
    clsDataUser::SetCurrent(nullptr);
    clsDataMaster::SetCurrent(nullptr);
}

// The question of a save of a document's taken kept edits over a version
// another program wrote since the version they were made on.
inline QString TakenDocumentOverAnotherVersionText(const QString& File)
{
    return QLatin1Char('\'') + File
           + QString::fromUtf8("' は、この文書の変更 (前回の終了時に残っていたもの) のもとになった内容から、"
                               "ほかのプログラムによって変更されています。\n\n"
                               "上書き保存すると、ほかのプログラムが保存した内容は、この文書の内容で置き換えられます。"
                               "両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                               "別の名前を付けて保存してください。\n\n上書き保存しますか?");
}

// The prompts of the messages Messages showed, in order.
inline QStringList PromptsShown(const ScriptedMessageBox& Messages)
{
    QStringList shown;
    for (const auto& m : Messages.Messages())
        shown << m.prompt;
    return shown;
}

class MainWindowTest : public ::testing::Test
{
protected:
    // Handles events until Done holds; fails after Rounds rounds of the
    // close step's timer without (or 20 s, far above the longest wait of a
    // close, should that timer not run), saying which.
    template <class Pred>
    static ::testing::AssertionResult withinCloseSteps(Pred Done, int Rounds = 100)
    {
        TimerRounds rounds(QString::fromLatin1(frmMain::CloseStepTimerName), 20000);
        if (rounds.until(Done, Rounds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not done after " << rounds.Why().toStdString();
    }

    void SetUp() override
    {
        savedHome = qgetenv("HOME");
        savedTmp = qgetenv("TMPDIR");
        QDir().mkpath(home());
        QDir().mkpath(tempFolder());
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("TMPDIR", QFile::encodeName(tempFolder()));
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        modMain::InitSettings();
        provideProgramFile("KelMaster.qvdat");
        provideProgramFile("KelUserData.qvdat");
        provideProgramFile("KelDocument.qvdat");
    }
    void TearDown() override
    {
        window.reset();
        DropOpenDataFiles();
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
        qputenv("HOME", savedHome);
        qputenv("TMPDIR", savedTmp);
    }

    // A new main window (its load), not yet activated.
    frmMain& load(bool japanese = true)
    {
        window = std::make_unique<frmMain>(clsRegistry::Program());
        window->setLocaleCheck([japanese] { return japanese; });
        return *window;
    }
    // Master-data edits (Value into item Id) kept by a run whose exit could
    // not save them (the per-user folder away); Before runs on the open
    // window first. The master data's file.
    QString keepMasterEditsAtAnExitWithTheFolderAway(const QString& Value, int Id,
                                                     const std::function<void(frmMain&)>& Before = {})
    {
        frmMain& w = start();
        if (Before)
            Before(w);
        const QString folder = w.UserDataFolder();
        const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
        SetMasterItem(Value, Id);
        EXPECT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
        messages.Answer({MessageBoxService::Cancel});
        EXPECT_TRUE(w.close());
        window.reset();
        DropOpenDataFiles();
        EXPECT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
        EXPECT_EQ(modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName).size(), 1);
        return masterFile;
    }
    // The session ends (the window's unattended close, carried to its end)
    // and the window is gone: its edits are kept for the next start.
    void endTheSession()
    {
        frmMain& w = *window;
        w.CloseUnattended();
        ASSERT_TRUE(withinCloseSteps([&] { return w.Unloaded(); }));
        window.reset();
        DropOpenDataFiles();
    }
    // A loaded and activated main window (start-up done).
    frmMain& start(const QString& commandLine = QString())
    {
        load();
        window->setCommandLine(commandLine);
        window->show();
        EXPECT_TRUE(window->Activate());
        return *window;
    }
    // A started main window, restored and given Size (which the window
    // system may give a moment later).
    frmMain& startSized(QSize Size)
    {
        frmMain& w = start();
        w.showNormal();
        w.resize(Size);
        return w;
    }

    QString home() const { return dir.filePath(QStringLiteral("home")); }
    QString tempFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    QString path(const QString& name) const { return dir.filePath(name); }
    ShownPrompts prompts() const
    {
        ShownPrompts list;
        for (const auto& m : messages.Messages())
            list << m.prompt;
        return list;
    }
    QAction* action(const char* name) const { return window->Action(QString::fromUtf8(name)); }
    clsDataDocument* document() const { return clsDataDocument::Current(); }
    // Saves the open document under name (through the save dialog).
    QString saveAs(const QString& name)
    {
        const QString file = path(name);
        files.Answer({file});
        window->mnuFileSaveAs_Click();
        return file;
    }
    // The kept edits the next start offers.
    static QList<modKeptEdits::Record> keptDocuments()
    {
        return modKeptEdits::List(clsRegistry::Program(), modKeptEdits::DocumentValueName);
    }
    // A document with an edit the session's end has kept (new, or saved as
    // name); the window is gone. The kept file.
    QString keepAnEditedDocument(const QString& name = QString())
    {
        frmMain& w = start();
        if (!name.isEmpty())
            saveAs(name);
        TypeAzimuthCorrection(w, QStringLiteral("7"));
        w.CloseUnattended();
        EXPECT_FALSE(w.isVisible());
        window.reset();
        const QList<modKeptEdits::Record> kept = keptDocuments();
        EXPECT_EQ(kept.size(), 1);
        return kept.value(0).File;
    }

    // Pages that record the main window's calls into pageLog, refuse to
    // store while refusePage is set and fail to store (an error of the
    // table engine) while failPage is set.
    void useRecordingPages();

    QStringList pageLog;
    bool refusePage = false;
    bool failPage = false;
    QTemporaryDir dir;
    QByteArray savedHome;
    QByteArray savedTmp;
    ScriptedMessageBox messages;
    ScriptedFileDialog files;
    std::unique_ptr<frmMain> window;
};

// A page whose store can be refused or fail and that records the main
// window's calls.
class RecordingPage final : public DocumentPage
{
public:
    RecordingPage(int type, QStringList& log, bool& refuse, bool& fail)
        : m_type(type), m_log(log), m_refuse(refuse), m_fail(fail)
    {
        SetHelpContextID(100 + type);
    }
    void Load() override { m_log << QStringLiteral("Load %1").arg(m_type); }
    void Unload() override { m_log << QStringLiteral("Unload %1").arg(m_type); }
    void DataUpdate(bool& Cancel) override
    {
        m_log << QStringLiteral("DataUpdate %1").arg(m_type);
        if (m_fail)
            DaoError::Raise(DaoErr::NoCurrentRecord);
        Cancel = m_refuse;
    }
    void MasterDataChanged() override { m_log << QStringLiteral("MasterDataChanged %1").arg(m_type); }
    void EnvironmentColorChanged() override { m_log << QStringLiteral("EnvironmentColorChanged %1").arg(m_type); }

private:
    int m_type;
    QStringList& m_log;
    bool& m_refuse;
    bool& m_fail;
};

inline void MainWindowTest::useRecordingPages()
{
    window->setPageFactory(
        [this](int type) { return std::make_unique<RecordingPage>(type, pageLog, refusePage, failPage); });
}
