// frmMain: load, first activation, close request and unload.

#include "app/frmMain.h"

#include "app/BlockedWindowClose.h"
#include "app/DocumentPage.h"
#include "app/SettingsLockPrompt.h"
#include "app/StatusProgressBar.h"
#include "app/UnseenMessages.h"
#include "app/clsFileOperation.h"
#include "app/clsUpdateCheckClient.h"
#include "app/modCommandLine.h"
#include "app/modErrorText.h"
#include "app/modLeftOverScratch.h"
#include "calc/ProjectModel.h"
#include "data/TempFileRecords.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "platform/HeldFileWait.h"
#include "platform/MessageBoxService.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityFormWidgets.h"
#include "ui/modUtilityOther.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QAbstractButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

frmMain::frmMain(clsRegistry& Registry, QWidget* parent) : QMainWindow(parent), m_registry(Registry)
{
    setObjectName(QStringLiteral("frmMain"));
    IMainWindow::SetCurrent(this);
    m_settingsLock =
        std::make_unique<SettingsLockPrompt>([this] { EndRequested(); }, [this] { RefreshRecentFileMenu(); });
    modUtilityForm::SetMousePointer(11);

    BuildFrame();
    modHelp::SetHelpContext(this, 7);
    RestorePlacement();
    // Stored shifted within the work area: another instance started now
    // opens beside this one instead of on top of it.
    m_registry.SaveWindowPosition(this, QString(), true);

    mclsFileOperation = std::make_unique<clsFileOperation>(this, m_registry);
    mclsFileOperation->InitClass();
    // A save's scratch file (the document's or a per-user file's) holds the
    // kept edits this run took of that file: the record says so, and once
    // it is kept they are not kept twice.
    modLeftOverScratch::SetTakenKept([self = QPointer<frmMain>(this)](const QString& Source) -> QString {
        if (!self)
            return {};
        const QString source = QFileInfo(Source).absoluteFilePath();
        const auto sameName = [&](const QString& Name) {
            return !Name.isEmpty() && QFileInfo(Name).absoluteFilePath() == source;
        };
        const auto same = [&](const clsDataAccess& Access) { return sameName(Access.FileName()); };
        // The document's own file, or the one its save writes it to (a
        // save under another name holds the taken edits as well).
        if (clsDataDocument* doc = clsDataDocument::Current();
            doc
            && ((!doc->DataAccess().NewFile() && same(doc->DataAccess()))
                || sameName(self->mclsFileOperation->SavingTo())))
            return self->m_documentKeptTaken;
        if (clsDataMaster* master = clsDataMaster::Current(); master && same(master->DataAccess()))
            return self->m_masterKeptTaken;
        if (clsDataUser* user = clsDataUser::Current(); user && same(user->DataAccess()))
            return self->m_userDataKeptTaken;
        return {};
    });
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
    // A close requested during the start (the session's end, the window's
    // close, Abort on a word) ends it here with no question.
    m_startRunning = true;
    const bool started = StartUpReported() && !closeRequested();
    m_startRunning = false;
    if (!started) {
        close();
        return false;
    }
    mStarting = false;
    setAcceptDrops(true);
    activateWindow();
    return true;
}

namespace {

// While it lives, the user's input to the program's windows (keys, clicks,
// the wheel, shortcuts, an input method's text) goes nowhere; everything
// else, a window's close among it, is delivered.
class InputHeldOff final : public QObject
{
public:
    InputHeldOff() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHeldOff() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave:
            return false; // the pointer passing over acts on nothing
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            return true;
        default:
            return Event->isInputEvent();
        }
    }
};

} // namespace

bool frmMain::StartUp()
{
    // The end was asked for while the window loaded.
    if (closeRequested())
        return false;
    // While an open of the start waits on a file that another program
    // holds (the per-user files, a kept document, the document named on
    // the command line, the template of a new document), the splash and
    // the window are painted and a close request is heard (the start runs
    // before the event loop): the session's end, or the window's close (its
    // close button, Alt+F4, the window manager's close), which a display
    // may deliver among the user's input. The user's keys and clicks meant
    // for the windows meanwhile go nowhere: nothing is ready for them. A
    // close request ends the wait at once, and the start then ends with no
    // word.
    HeldFileWait::SetWhileWaiting([this] {
        const InputHeldOff heldOff;
        QCoreApplication::processEvents();
        return !closeRequested();
    });
    // A close request is heard before every word and question of the
    // start too, not only inside its waits: one that has come but is not
    // delivered yet (the window manager's close in the display's queue, a
    // signal's note in its pipe) would else reach the window only once the
    // word waits on the user, and the window manager's close of a window
    // that a word blocks is dropped. Heard, it answers the word unseen
    // (CloseUnattended), and the start ends at its next step. A close of
    // the main window while a word shows ends the start as well.
    MessageBoxService::SetLookBeforeShow([this] {
        const InputHeldOff heldOff;
        QGuiApplication::sync();
    });
    const BlockedWindowClose blockedClose(this, [this] {
        if (m_startRunning)
            CloseUnattended();
    });
    struct EndWaitingHere
    {
        ~EndWaitingHere()
        {
            HeldFileWait::SetWhileWaiting(nullptr);
            MessageBoxService::SetLookBeforeShow(nullptr);
        }
    } endWaitingHere;
    modLeftOverScratch::RemoveLeftOvers(m_registry, m_loadTime);
    modUtilityForm::SetMousePointer(0);
    SetStatusMessage(QString());
    if (!(m_localeCheck ? m_localeCheck() : modUtilityOther::IsJapaneseLocale())) {
        MsgBox(QStringLiteral("コントロールパネルの地域を「日本語」に設定してから再起動してください。"),
               MessageBoxService::Critical);
        return false;
    }
    if (!OpenDataFiles() || closeRequested())
        return false;
    FirstDocumentStep([this] { OfferKeptDocuments(); });
    if (closeRequested())
        return false;
    FirstDocumentStep([this] { OpenCommandLineFile(); });
    if (closeRequested())
        return false;
    if (!clsDataDocument::Current())
        FirstDocumentStep([this] { mnuFileNew_Click(); });
    if (closeRequested())
        return false;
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

QString frmMain::CloseRefusedText()
{
    return QStringLiteral("入力された値を受け付けられないため、") + clsFileOperation::AppTitle()
           + QStringLiteral(" を終了しませんでした。値を直してから、もう一度終了してください。");
}

bool frmMain::QueryUnload()
{
    if (mStarting)
        return true;
    if (mBusy)
        return false;
    if (clsDataDocument* doc = clsDataDocument::Current()) {
        // Nobody answers the save question of an unattended close: the
        // edits are kept for the next start instead (once: the request kept
        // them when it came).
        bool released = true;
        if (m_closeRequest == CloseRequest::Unattended) {
            released = m_closeKeptFor != doc && KeepDocumentEdits();
        } else {
            bool refused = false;
            if (!mclsFileOperation->SaveCheck(&refused)) {
                // The page's word names the entry; pressed again, the close
                // brings the same word, so the window says why it stays.
                if (refused)
                    SetStatusMessage(CloseRefusedText());
                return false;
            }
        }
        if (released)
            DropKeptDocument();
        CloseDocumentPage();
        DropModel();
        // No place took a copy of the edits this close kept: the working
        // copy holds them, once nothing works on it any more.
        if (m_closeRequest == CloseRequest::Unattended && !m_documentNotKept.isEmpty())
            KeepWorkingCopyInstead();
        clsDataDocument::SetCurrent(nullptr);
    }
    return true;
}

namespace {

// The answer of a close that no one is there to see (its messages go to
// the log): the one that lets the window asking close, No to a question
// whether to save edits before closing, else the safe answer.
MessageBoxService::Result closingAnswer(int Style)
{
    return (Style & 7) == MessageBoxService::YesNoCancel ? MessageBoxService::No : MessageBoxService::SafeAnswer(Style);
}

} // namespace

// Ends a modal window that waits for the user: a message box shown before
// the close came gets the closing answer, clicked as the user would (the
// first of these it has, in the order closingAnswer picks them: No to the
// save question, else the safe answer), any other window is closed (its own
// questions are answered unseen).
void frmMain::closeModalWindow(QWidget* modal)
{
    // The code of a window that was under the box answered last still
    // returns from the box while the loop level has not dropped below the
    // box's: its own close (a reject that asked) goes on, and closing it
    // again from inside would ask once more. Once that code has returned, a
    // window that stayed is closed again; a window opened since is closed
    // at once.
    const int level = QThread::currentThread()->loopLevel();
    if (level >= m_answeredBox.Level && m_answeredBox.Under.contains(QPointer<QWidget>(modal)))
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        for (const QMessageBox::StandardButton answer :
             {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Abort, QMessageBox::Ok}) {
            if (QAbstractButton* button = box->button(answer)) {
                m_answeredBox = {{}, level};
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window != box && window->isVisible() && window->isModal())
                        m_answeredBox.Under << window;
                button->click();
                return;
            }
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

void frmMain::CloseUnattended()
{
    // Once the window is unloaded, only the saves of the per-user data files
    // at its end are left, and their question may wait: the request answers
    // it as it answers the document's.
    if (CloseDone() || m_closeRequest == CloseRequest::Unattended)
        return;
    m_closeRequest = CloseRequest::Unattended;
    // From now on no message waits for an answer.
    m_closeAnswers = std::make_unique<UnseenMessages>(UnseenMessages::Log::Yes, &closingAnswer);
    mCancelOutput = true;
    startCloseSteps();
    closeRequestStep();
}

void frmMain::EndRequested()
{
    if (mUnloaded || closeRequested())
        return;
    m_closeRequest = CloseRequest::User;
    mCancelOutput = true;
    if (mStarting)
        return; // the start ends at its next step
    startCloseSteps();
}

void frmMain::startCloseSteps()
{
    if (!m_closeStep) {
        m_closeStep = new QTimer(this);
        m_closeStep->setObjectName(QString::fromLatin1(CloseStepTimerName));
        m_closeStep->setInterval(20);
        connect(m_closeStep, &QTimer::timeout, this, [this] { closeRequestStep(); });
    }
    m_closeStep->start();
}

void frmMain::closeRequestStep()
{
    const bool unattended = m_closeRequest == CloseRequest::Unattended;
    if (mUnloaded) {
        // The saves of the per-user data files at the window's end may still
        // wait on their question: an unattended close answers it (the edits
        // are then kept for the next start), and steps on until they return.
        if (!m_dataFilesClosing || !unattended) {
            m_closeStep->stop();
            return;
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget())
            closeModalWindow(modal);
        return;
    }
    // The document's edits are kept before any window closes; a run that
    // is on is cancelled and has returned first, since it works on them.
    if (unattended && !mStarting && !mBusy) {
        if (clsDataDocument* doc = clsDataDocument::Current(); doc && m_closeKeptFor != doc) {
            // The file the document's edits were taken from goes once the
            // new one holds them all.
            if (KeepDocumentEdits())
                DropKeptDocument();
            m_closeKeptFor = doc;
        }
        // The master-data dialog's edits too, before its question about
        // them is answered No as it closes.
        if (!m_closeKeptDialog) {
            m_closeKeptDialog = true;
            KeepMasterDataDialogEdits(&m_closeDialogNotKept);
        }
    }
    // Inside the start, a run, a modal window or any other nested event
    // loop, closing would pull the data from under the code that waits: the
    // modal window is closed (an unattended close only: the user who chose
    // to end answers their own windows), and the close waits for the code
    // to return.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (unattended)
            closeModalWindow(modal);
        return;
    }
    if (mStarting || mBusy || QThread::currentThread()->loopLevel() > 1)
        return;
    if (close()) {
        m_closeStep->stop();
    } else if (!unattended) {
        // The user kept the window at the save question: the request ends.
        m_closeStep->stop();
        m_closeRequest = CloseRequest::None;
        mCancelOutput = false;
    }
}

QString frmMain::CommitSessionData()
{
    // Closed: the edits were saved, kept or given up at the close. During
    // the start the user has made no edit yet: what is open modified is a
    // kept file's content that the start took, which stays where it is and
    // listed until saved.
    if (mUnloaded || mStarting)
        return QString();
    QStringList words;
    clsDataDocument* doc = clsDataDocument::Current();
    const bool keptByTheClose = m_closeRequest == CloseRequest::Unattended && doc && m_closeKeptFor == doc;
    if (keptByTheClose) {
        // The close has kept them once: where its keep failed, the working
        // copy is kept at its end, which a kill before it loses.
        if (!m_documentNotKept.isEmpty())
            words << SessionKeepFailedText(DocumentWhose(m_documentNotKept.last().Source), m_documentNotKept.last().Why,
                                           DocumentThen());
    } else if (doc && mBusy) {
        // A run (a calculation, an output) works on the document and its
        // model: they cannot be stored into a file until it has returned.
        if (doc->DataAccess().Modified()) {
            const QString source = !doc->DataAccess().NewFile() ? doc->DataAccess().FileName() : m_documentKeptSource;
            words << SessionKeepFailedText(
                DocumentWhose(source),
                QStringLiteral("計算や出力の実行中は、文書の変更をファイルに残せません。"), DocumentThen());
        }
    } else if (doc) {
        QString kept;
        QStringList notStored;
        const bool keptAll = KeepDocumentEdits(&kept, &notStored);
        if (keptAll && !kept.isEmpty()) {
            // The new file holds all the edits the one taken before held.
            DropKeptDocument();
            m_documentKeptTaken = kept;
        }
        if (!keptAll || !notStored.isEmpty()) {
            // Some edits are in no file the next start finds: the word names
            // the document and why, as the log does.
            const QString source = !keptAll ? m_documentNotKept.last().Source
                                   : !doc->DataAccess().NewFile() ? doc->DataAccess().FileName()
                                                                  : m_documentKeptSource;
            QStringList why = keptAll ? notStored : notStored + m_documentNotKept.last().Why.split(QLatin1Char('\n'));
            if (keptAll)
                why << QStringLiteral("残したファイル '") + kept + QStringLiteral("' には、これらの変更は含まれていません。");
            words << SessionKeepFailedText(DocumentWhose(source), why.join(QLatin1Char('\n')), DocumentThen());
        }
    }
    // The master-data dialog's edits, kept by the close already or now.
    QStringList dialogWhy = m_closeDialogNotKept;
    if (!m_closeKeptDialog)
        KeepMasterDataDialogEdits(&dialogWhy);
    if (!dialogWhy.isEmpty())
        words << SessionKeepFailedText(QStringLiteral("マスターデータの設定"), dialogWhy.join(QLatin1Char('\n')),
                                       QStringLiteral("マスターデータの設定で変更を保存してから、もう一度ログアウトしてください。"));
    return words.join(QStringLiteral("\n\n"));
}

QString frmMain::DocumentWhose(const QString& Source)
{
    return Source.isEmpty() ? QStringLiteral("新しい文書") : QStringLiteral("文書 '") + Source + QStringLiteral("' ");
}

QString frmMain::DocumentThen()
{
    return QStringLiteral("文書を保存してから、もう一度ログアウトしてください。");
}

QString frmMain::SessionKeepFailedText(const QString& Whose, const QString& Why, const QString& Then)
{
    return QStringLiteral("ログアウトなどセッションの終了に備えて、") + Whose
           + QStringLiteral("の保存されていない変更を残そうとしましたが、残せませんでした。\n\n") + Why
           + QStringLiteral("\n\nセッションマネージャーには変更を残せなかったことを伝え、ログアウトの途中であれば取り消すよう求めました。")
           + Then;
}

void frmMain::closeEvent(QCloseEvent* Event)
{
    if (mUnloaded) {
        Event->accept();
        return;
    }
    // The window's close during the start (its close button, Alt+F4, the
    // window manager's close) is a request to end the program that no one
    // answers, as the session's end is: the start ends at its next step (a
    // wait on a held file at once) with no word, and Activate then closes
    // the window.
    if (m_startRunning) {
        CloseUnattended();
        Event->ignore();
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
