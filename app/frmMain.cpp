// frmMain: load, first activation, close request and unload.

#include "app/frmMain.h"

#include "app/DocumentPage.h"
#include "app/SettingsLockPrompt.h"
#include "app/StatusProgressBar.h"
#include "app/clsFileOperation.h"
#include "app/clsUpdateCheckClient.h"
#include "app/modCommandLine.h"
#include "app/modErrorText.h"
#include "app/modLeftOverScratch.h"
#include "calc/ProjectModel.h"
#include "data/TempFileRecords.h"
#include "data/clsDataDocument.h"
#include "data/clsRegistry.h"
#include "platform/MessageBoxService.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityFormWidgets.h"
#include "ui/modUtilityOther.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <QTimer>

frmMain::frmMain(clsRegistry& Registry, QWidget* parent) : QMainWindow(parent), m_registry(Registry)
{
    setObjectName(QStringLiteral("frmMain"));
    IMainWindow::SetCurrent(this);
    m_settingsLock = std::make_unique<SettingsLockPrompt>(this, [this] { RefreshRecentFileMenu(); });
    modUtilityForm::SetMousePointer(11);

    BuildFrame();
    modHelp::SetHelpContext(this, 7);
    RestorePlacement();
    // Stored shifted within the work area: another instance started now
    // opens beside this one instead of on top of it.
    m_registry.SaveWindowPosition(this, QString(), true);

    mclsFileOperation = std::make_unique<clsFileOperation>(this, m_registry);
    mclsFileOperation->InitClass();
    ConnectFileOperation();
    mclsEditManager = nullptr;

    mBusy = false;
    mFirstActivation = true;
    mStarting = true;
    InitResources();
    UpdateCaption();
    UpdateDocumentMenus();
    modProjectModule::LoadOptions();
    setAcceptDrops(false);
}

frmMain::~frmMain()
{
    if (!mUnloaded)
        Unload();
    if (IMainWindow::Current() == this)
        IMainWindow::SetCurrent(nullptr);
}

void frmMain::setUpdateCheckClient(std::unique_ptr<clsUpdateCheckClient> Client)
{
    m_updateCheck = std::move(Client);
}

void frmMain::RestorePlacement()
{
    const QString stored = m_registry.GetFormSetting(this, QStringLiteral("Window"), QString());
    if (stored.isEmpty()) {
        // First start: three quarters of the screen, at least 800 x 600,
        // centred and maximized.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const QRect full = screen ? screen->geometry() : available;
        const int w = std::max(800, full.width() * 3 / 4);
        const int h = std::max(600, full.height() * 3 / 4);
        m_registry.SaveFormSetting(
            this, QStringLiteral("Window"),
            clsRegistry::WindowValueText(QRect(available.center() - QPoint(w / 2, h / 2), QSize(w, h)), 2));
    }
    m_registry.LoadWindowPosition(this, QString(), nullptr, true);
}

bool frmMain::Activate()
{
    if (!mFirstActivation)
        return true;
    mFirstActivation = false;
    if (!StartUpReported()) {
        close();
        return false;
    }
    mStarting = false;
    setAcceptDrops(true);
    activateWindow();
    return true;
}

bool frmMain::StartUp()
{
    modLeftOverScratch::RemoveLeftOvers(m_registry, m_loadTime);
    modUtilityForm::SetMousePointer(0);
    SetStatusMessage(QString());
    if (!(m_localeCheck ? m_localeCheck() : modUtilityOther::IsJapaneseLocale())) {
        MsgBox(QStringLiteral("コントロールパネルの地域を「日本語」に設定してから再起動してください。"),
               MessageBoxService::Critical);
        return false;
    }
    if (!OpenDataFiles())
        return false;
    FirstDocumentStep([this] { OfferKeptDocuments(); });
    FirstDocumentStep([this] { OpenCommandLineFile(); });
    if (!clsDataDocument::Current())
        FirstDocumentStep([this] { mnuFileNew_Click(); });
    if (!clsDataDocument::Current())
        UpdateDocumentMenus();
    if (m_updateCheck)
        m_updateCheck->StartupUpdateCheck();
    return true;
}

bool frmMain::StartUpReported()
{
    // Start-up runs before the event loop, where no event handler reports
    // an error: one that reaches here is said, and the program ends in
    // order.
    try {
        return StartUp();
    } catch (...) {
        const QString text = modErrorText::ErrorText(std::current_exception());
        modUtilityForm::SetMousePointer(0);
        SetStatusMessage(QString());
        MsgBox(QStringLiteral("起動できませんでした。\n\n") + text, MessageBoxService::Critical);
        return false;
    }
}

void frmMain::FirstDocumentStep(const std::function<void()>& Step)
{
    try {
        Step();
    } catch (...) {
        // The document that failed half-way (its page or model) does not
        // stay open as if it had loaded: the start goes on without it.
        const QString text = modErrorText::ErrorText(std::current_exception());
        try {
            CloseDocumentPage();
        } catch (...) {
        }
        DropModel();
        clsDataDocument::SetCurrent(nullptr);
        ShowNoDocument();
        modUtilityForm::SetMousePointer(0);
        SetStatusMessage(QString());
        MsgBox(QStringLiteral("文書を開けませんでした。\n\n") + text, MessageBoxService::Critical);
    }
}

void frmMain::OpenCommandLineFile()
{
    if (clsDataDocument::Current())
        return;
    const QString path = modCommandLine::DocumentPath(m_commandLine, m_startFolder);
    if (path.isEmpty())
        return;
    mclsFileOperation->FileOpen(path);
}

bool frmMain::QueryUnload()
{
    if (mStarting)
        return true;
    if (mBusy)
        return false;
    if (clsDataDocument::Current()) {
        // Nobody answers the save question of an unattended close: the
        // edits are kept for the next start instead.
        bool released = true;
        if (m_unattended)
            released = KeepDocumentEdits();
        else if (!mclsFileOperation->SaveCheck())
            return false;
        if (released)
            DropKeptDocument();
        CloseDocumentPage();
        DropModel();
        clsDataDocument::SetCurrent(nullptr);
    }
    return true;
}

void frmMain::CloseUnattended()
{
    if (mUnloaded || m_unattended)
        return;
    // Inside the start, a run, a modal window or any other nested event
    // loop, closing would pull the data from under the code that waits: a
    // modal window is closed, a run is cancelled, and the close is asked
    // again once they have returned.
    QWidget* modal = QApplication::activeModalWidget();
    if (mStarting || mBusy || modal || QThread::currentThread()->loopLevel() > 1) {
        if (m_unattendedPending)
            return;
        mCancelOutput = true;
        if (modal && !mStarting)
            modal->close();
        if (m_unattendedTries++ >= 600)
            return;
        m_unattendedPending = true;
        QTimer::singleShot(100, this, [this] {
            m_unattendedPending = false;
            CloseUnattended();
        });
        return;
    }
    m_unattended = true;
    // No message waits for an answer: each gets the answer of a message no
    // one sees (Cancel, No, OK) and goes to the log.
    class Unattended final : public MessageBoxService
    {
    public:
        Unattended() : m_previous(&MessageBoxService::Current()) { MessageBoxService::SetCurrent(this); }
        ~Unattended() override { MessageBoxService::SetCurrent(m_previous); }
        Result Show(const QString& prompt, int style, const QString&) override
        {
            qWarning().noquote() << prompt;
            return SafeAnswer(style);
        }

    private:
        MessageBoxService* m_previous;
    } unattended;
    close();
}

void frmMain::closeEvent(QCloseEvent* Event)
{
    if (mUnloaded) {
        Event->accept();
        return;
    }
    if (!QueryUnload()) {
        Event->ignore();
        return;
    }
    Unload();
    Event->accept();
}

void frmMain::Unload()
{
    if (mUnloaded)
        return;
    mUnloaded = true;
    setAcceptDrops(false);
    // Without a close request (the window destroyed directly) the document
    // still goes first, so that nothing outlives it.
    CloseDocumentPage();
    DropModel();
    clsDataDocument::SetCurrent(nullptr);
    CloseDataFiles();
    m_registry.SaveWindowPosition(this, QString(), false);
    const QString key = clsRegistry::MainKeyName();
    TempFileInfoClearList(key, QString::fromLatin1(TempFileRecords::DocumentValueName));
    TempFileInfoClearList(key, QString::fromLatin1(TempFileRecords::MasterValueName));
    TempFileInfoClearList(key, QString::fromLatin1(TempFileRecords::UserDataValueName));
    modLeftOverScratch::RemoveLeftOvers(m_registry, m_loadTime);
    m_settingsLock->Finish();
}
