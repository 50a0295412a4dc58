#pragma once
// The program's main window: the frame that holds the open project document.
//
// It carries the menu bar, the command toolbar, the page bar (the eight page
// buttons, docked left), the status bar with its message and a progress bar,
// and one document page at a time in its MDI area. It opens and closes the
// master and user data for the run, answers the events of the document file
// commands (clsFileOperation), builds the building model of every document
// it opens (calc/ProjectModel) and stores it back before a save, keeps the
// caption, the recent-file list and the enabled states of the document
// commands, routes the Edit menu to the edit manager of the page shown, and
// runs the recalculation and the output runs.
//
// Life cycle: the constructor is the window's load (frame, placement, file
// commands, recent files, options); Activate() is its first activation
// (StartUp: locale check, data files, command-line or new document, update
// check); a close request asks QueryUnload (refused while busy, the save
// question for a modified document) and then runs Unload once (data files
// saved and released, placement stored, leftover working copies deleted).
// The end of the session closes without a question (CloseUnattended).
// The per-user data files are written at each save of the user's edits of
// them (SaveDataFiles) and again at exit.
//
// Sources, by area:
//   frmMain.cpp          load, first activation, close and unload
//   frmMainFrame.cpp     menus, toolbars, status bar, resources
//   frmMainDataFiles.cpp per-user data files, working-copy records
//   frmMainDocument.cpp  document events, model build and store, new document
//   frmMainPages.cpp     document pages
//   frmMainEdit.cpp      Edit menu and CommandDo
//   frmMainFile.cpp      file, recent-file and help commands, file drop
//   frmMainStatus.cpp    status bar, progress bar, busy state, output runs
//   frmMainTools.cpp     recalculation, master data, options
//
// Obvious faults of the original design handled here: the window is enabled
// again on every path out of a run or check; a model that fails to build
// closes its document with a message; a store that fails aborts the save;
// a new document that fails half-way is discarded; a failed save of the
// data files at exit is offered again or its working copy stays listed.

#include "app/IMainWindow.h"
#include "app/IUpdateCheckHost.h"
#include "app/modKeptEdits.h"
#include "data/clsDataDocument.h"
#include "platform/ImageList.h"
#include "ui/clsEditManager.h"

#include <QDateTime>
#include <QMainWindow>
#include <QHash>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

class DocumentPage;
class HelpKeyFilter;
class QAction;
class QActionGroup;
class QTimer;
class MessageBoxService;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QUrl;
class QToolBar;
class StatusProgressBar;
class clsEditManager;
class clsFileOperation;
class SettingsLockPrompt;
class clsRegistry;
class clsUpdateCheckClient;

class frmMain final : public QMainWindow, public IMainWindow, public IUpdateCheckHost
{
public:
    // The least size of the window (pixels).
    static constexpr int MinimumWidth = 640;
    static constexpr int MinimumHeight = 480;

    explicit frmMain(clsRegistry& Registry, QWidget* parent = nullptr);
    ~frmMain() override;

    // The command line of the program (the arguments joined by blanks) and
    // the folder the program was started from, which a relative name on it
    // is taken from ("": the working folder).
    void setCommandLine(const QString& CommandLine, const QString& StartFolder = QString())
    {
        m_commandLine = CommandLine;
        m_startFolder = StartFolder;
    }
    // What the main window runs through others (IMainWindow::Services).
    void setServices(Services S);
    // Makes the page windows (DocumentPageFactory::Create unless replaced).
    using PageFactory = std::function<std::unique_ptr<DocumentPage>(int PageType)>;
    void setPageFactory(PageFactory Factory) { m_pageFactory = std::move(Factory); }
    // The regional check of the start-up (modUtilityOther::IsJapaneseLocale
    // unless replaced).
    void setLocaleCheck(std::function<bool()> Check) { m_localeCheck = std::move(Check); }
    // The update-check client (the start-up and Help-menu checks); none: no
    // check.
    void setUpdateCheckClient(std::unique_ptr<clsUpdateCheckClient> Client);

    // The first activation: StartUp; false when the program must end (the
    // window has then been closed without any question).
    bool Activate();
    // True while start-up has not finished.
    bool Starting() const { return mStarting; }
    bool Busy() const { return mBusy; }

    // --- IMainWindow ---
    void setEditManager(clsEditManager* Manager) override;
    clsEditManager* EditManager() const override;
    void CommandDo(const QString& CommandKey) override;
    void mclsEditManager_ChengeEditMenu() override;
    void SetCancelOutput(bool Value) override { mCancelOutput = Value; }
    QWidget* Window() override { return this; }
    bool IsMinimized() const override { return isMinimized(); }
    void ShowDocumentPage(int PageType) override;
    void CloseDocumentPage() override;
    int DocumentPageType() const override { return mDocumentPageType; }
    clsFileOperation* FileOperation() override { return mclsFileOperation.get(); }
    void SetStatusMessage(const QString& Message) override;
    ProgressBar& ShowProgressBar(const QString& Message, const QString& Suffix = QString()) override;
    void HideProgressBar() override;
    void SetFormEnabled(bool Enabled) override;
    bool RunPrintExcelBook(const QString& BookFileName, bool PrintOut, PrintRunMode Mode,
                           const PrintItemEntries& Entries, const QString& ProgressText,
                           const QString& PrinterName, const QString& PdfFileName) override;
    bool RunFileOutput(const QString& FilePath, bool PrintFlag, const PrintItemEntries& Entries,
                       const QString& ProgressText) override;
    const ImageList* ImageListNamed(const QString& Name) const override;
    QIcon GetWallMaterialIcon(const QString& PictureFileTitle) const override;
    void TempFileInfoAdd(const QString& FileName) override;
    void TempFileInfoClear(const QString& FileName) override;
    void SaveDataFiles() override;

    // A request to end the program that no one is there to answer: the end
    // of the session (SIGTERM, SIGHUP, SIGINT, the session manager's Die). It is a state carried to its
    // end, whatever the program is doing when it comes: from that moment
    // every message gets the answer that lets its window close, unseen (a
    // dialog's question about its own unsaved edits is answered No: they
    // were never called saved); the open document's edits are kept first,
    // where the next start offers them, before any window closes (after a
    // run that is on has been cancelled and has returned), and so are the
    // master-data dialog's (KeepMasterDataDialogEdits); modal windows are
    // closed; and once every nested loop has returned, the window closes and
    // saves the data files as at every exit. During the start, the start
    // ends at its next step with no question: a request that has come is
    // heard before each word of the start, not only inside its waits. The
    // window's own close during the start (its close button, Alt+F4, also
    // while a word of the start blocks the window) is such a request too.
    void CloseUnattended();
    // The user chose to end the program from a message (Abort on the word
    // about another Kel holding the settings). During the start, the start
    // ends at its next step with no question; later, the window closes as by
    // File > Exit once the modal windows open now have returned.
    void EndRequested();
    // The session manager asks for the program's data before a logout that
    // may still be cancelled, or to save the session: the open document's
    // edits are kept where the next start offers them (replacing those this
    // run kept before), and so are those of the master-data dialog when it
    // is open (KeepMasterDataDialogEdits), and the program goes on, the
    // document still modified, the dialog open. A save or a release of the
    // document drops its kept file, the dialog's close (its edits saved or
    // given up) the dialog's. Whatever the program is doing: during the
    // start the user has made no edit yet (what is open modified is the
    // content of a kept file it took, which stays listed until saved); a
    // run (a calculation, an output) works on the document and its model,
    // so a modified document's edits cannot be stored then and the keep
    // fails; once an unattended close has kept the edits, its keep's
    // outcome answers. Empty when the edits are where the next start finds
    // them (or there are none); else the word that tells the user that they
    // are not, and why (SessionKeepFailedText).
    QString CommitSessionData();
    // The word of a commit request whose keep failed: the edits of Whose
    // (the document, "文書 'name' " or "新しい文書", or the master-data
    // dialog) are in no file the next start finds, for the reasons Why
    // (lines), the session manager was told so, and a logout under way
    // asked to be cancelled; Then says what to do before the next logout.
    static QString SessionKeepFailedText(const QString& Whose, const QString& Why, const QString& Then);
    // Whose of the document Source ("" for a new one) and Then for it.
    static QString DocumentWhose(const QString& Source);
    static QString DocumentThen();
    // The status bar's word when the user's close stopped because the open
    // page refused an entry (its own word says which).
    static QString CloseRefusedText();
    // The window has been unloaded (closed for good).
    bool Unloaded() const { return mUnloaded; }
    // The window's close is over: unloaded, and the saves of the per-user
    // data files at its end (whose question whether to write over another
    // version may wait) have returned. Until then a request to end the
    // program answers what they wait on, and the program ends by itself.
    bool CloseDone() const { return mUnloaded && !m_dataFilesClosing; }
    // A request to end the program (CloseUnattended, EndRequested) is under
    // way.
    bool CloseRequested() const { return closeRequested(); }
    // The object name of the timer that steps a close request on while
    // something it waits for is open (a test counts its rounds).
    static constexpr const char* CloseStepTimerName = "closeStep";

    // --- IUpdateCheckHost ---
    QWidget* UpdateCheckOwner() override { return this; }
    void SetUpdateCheckWindowEnabled(bool Enabled) override { SetFormEnabled(Enabled); }

    // --- Commands (the menu items' actions; public for tests and tools) ---
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuFileExportFileOutput_Click();
    void mnuFileHistry_Click(int Index);
    void mnuToolLoadCalc_Click();
    void mnuToolMasterData_Click();
    void mnuToolOption_Click();
    void mnuHelpContents_Click();
    void mnuHelpUpdateCheck_Click();
    void mnuHelpHomopage_Click();
    // Opens an address in the desktop's browser (QDesktopServices unless
    // replaced).
    void setUrlOpener(std::function<bool(const QUrl&)> Opener) { m_urlOpener = std::move(Opener); }
    void mnuHelpAbort_Click();
    // The help context of the focused window, also of a modal dialog (F1).
    int ActiveHelpContext() const;
    // Opens the help window at a help context.
    void ShowHelp(int HelpContextID);
    // Files dropped on the window: the first local file is opened (after
    // the save question), the others are ignored.
    void HandleDropFiles(const QList<QUrl>& Urls);

    // The working-copy records of a list (value-name prefix).
    void TempFileInfoAdd(const QString& RegKeyName, const QString& RegValueName, const QString& TempFileName);
    void TempFileInfoClearList(const QString& RegKeyName, const QString& RegValueName);

    // Recent files.
    void AddRecentFile(const QString& Path, int Count = 9);
    void RefreshRecentFileMenu(int Count = 9);

    // Busy state of a run.
    void SetBusy(bool Busy) override;

    // The per-user data folder ("<generic data>/Pravik/Kel/<version>").
    QString UserDataFolder() const;

    // Named parts of the frame (menu items by their names "mnuFileSave",
    // toolbar buttons by "tlbToolBar/Save" and "tlbView/K1").
    QAction* Action(const QString& Name) const;
    // Whether a menu item is enabled, hidden or not (a hidden QAction reads
    // as disabled; the Edit menu keeps the state of its hidden items).
    bool ItemEnabled(const QString& Name) const;
    QLabel* StatusMessageLabel() const { return lblMessage; }
    QProgressBar* StatusProgress() const { return prgProgressBar; }
    DocumentPage* CurrentPage() const { return mfrmDocumentPage; }
    QMdiArea* MdiArea() const { return mdiArea; }

    // Events of the main window to the page shown.
    void RaiseMasterDataChanged();
    void RaiseEnvironmentColorChanged();

    // The steps of the document events (frmMainDocument.cpp).
    void UpdateCaption();
    void UpdateDocumentMenus();

protected:
    void closeEvent(QCloseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // Watches the user's input for the status bar's word on an entry.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // frmMain.cpp
    bool StartUp();
    // StartUp; an error that leaves it is reported and ends the start
    // (false).
    bool StartUpReported();
    // One step of the start that opens the first document (the command
    // line's or a new one): an error in it is reported and the start goes
    // on without a document.
    void FirstDocumentStep(const std::function<void()>& Step);
    void OpenCommandLineFile();
    bool QueryUnload();
    void Unload();
    void RestorePlacement();

    // frmMainFrame.cpp
    void BuildFrame();
    void BuildMenus();
    void BuildToolbars();
    void BuildStatusBar();
    void InitResources();
    // The picture of a key of ilsToolButton as an icon (none without one).
    QIcon toolButtonIcon(const QString& Key) const;
    QAction* addMenuItem(QMenu* Menu, const QString& Name, const QString& Caption, const QKeySequence& Shortcut,
                         bool Enabled, std::function<void()> Action);

    // frmMainDataFiles.cpp
    bool OpenDataFiles();
    // The master-data dialog's edits not saved yet (the dialog that
    // modMasterDataDialog runs now; an editor open on a cell ends first):
    // each data file they concern is copied with them, written as the
    // dialog's save would write them, into a file of kept edits beside it
    // (or, when that folder cannot take it, in the temporary folder) and
    // listed as the kept edits of a failed save are, so that the next start
    // offers it; the open files and the dialog stay as they are. The file
    // this run kept before for the dialog of the same data file goes once
    // the new one holds its edits. A row the dialog's save would refuse
    // keeps its file's edits from being kept (its word says which). True
    // when every edit is in such a file (or there is none); else Why has
    // the lines that say which were not kept and why, and the log too (an
    // unattended close records them for the next start, as a document's).
    bool KeepMasterDataDialogEdits(QStringList* Why = nullptr);
    // The dialog has closed, its edits saved or given up: the files of them
    // this run kept go, with their entries.
    void DropMasterDataDialogKept();
    void CloseDataFiles();
    // Saves the master (Master) or the user data when modified; Closing at
    // exit.
    void SaveDataFile(bool Master, bool Closing);

    // frmMainDocument.cpp
    void ConnectFileOperation();
    void mclsFileOperation_FileLoad(const QString& FileName);
    void mclsFileOperation_FileOpenAfter(const QString& FileName);
    void mclsFileOperation_FileRefresh(bool& Cancel);
    void mclsFileOperation_FileSaveBefore(const QString& FileName, bool& Cancel);
    void mclsFileOperation_FileSaveAfter(const QString& FileName);
    void mclsFileOperation_DocumentRelease();
    void BuildModel();
    // Drops the open document's model (the page must be closed first).
    void DropModel();
    void StoreModel();
    // Builds the model again from the open document and shows the page that
    // was shown (after a save that changed texts the model holds).
    void ReloadModel();
    void ShowNoDocument();
    bool NewDocument();
    void NewDocumentLoad();
    // The unattended close's step for the open document: its page and model
    // are stored and, when it is modified, its content is kept in a file of
    // its own ("<name>.unsaved-<date>-<time>.qvdat", beside the document, or
    // in the per-user data folder for a new one, one whose file is not there
    // (its folder is never made again) or when its folder cannot take it;
    // when neither takes it, the home folder, then the temporary folder)
    // and listed for the next start, with a log line naming where. When no
    // place takes it, the log says so and why, and so does a record of the
    // settings (modKeptEdits::DocumentNotKeptValueName) that the next start
    // names. False when it could not be kept. Kept: the file made ("" when
    // nothing was modified or on failure).
    // NotStored: why edits of the page or the model could not go into the
    // working copy (empty when all did), so that a file kept holds all
    // but them.
    bool KeepDocumentEdits(QString* Kept = nullptr, QStringList* NotStored = nullptr);
    // The unattended close's release of a document whose edits no place
    // took a copy of (a full disk): the working copy, which holds them, is
    // given the kept files' name in its own folder (a rename needs no
    // room) instead of being deleted, and listed as KeepDocumentEdits lists
    // its files; the records that they were kept nowhere go. The kept file
    // carries the time of the run's first record of them, which every record
    // of them holds, so that a record the full disk kept from going is known
    // to be kept. One log message names the places that
    // refused, then where the edits went. The next start offers it also
    // when no list could be written (OfferKeptDocuments).
    void KeepWorkingCopyInstead();
    // At the start: offers the documents whose edits a run kept
    // (KeepDocumentEdits), the newest first, until one is taken: Yes opens
    // the document under its own name with the kept content, modified (a
    // new document, or one whose file is gone, opens as a new document);
    // No sets the kept file aside for good (modKeptEdits::SetDeclinedAside)
    // and drops its entry; Cancel (a box nobody sees too) leaves the kept
    // file and its entry for the next start. A kept file
    // whose content is damaged is said so and not offered again; one that
    // does not open for another cause (the temporary folder, another Kel, a
    // journal beside it that gives no sound file) keeps its entry and is
    // offered at the next start. Kept files that are not found are named in
    // one word with the choice to forget their entries (no file is deleted)
    // or to be asked again at the next start (one kept in the temporary
    // folder is said to be gone from it). Before the offers, the documents
    // whose edits a run could keep nowhere are named, with why. A kept file
    // of the temporary folder that no list names (the settings could not be
    // written when it was kept) is offered as well, as a new document.
    void OfferKeptDocuments();
    // The kept file whose edits the open document took: deleted with its
    // journal (one left when it was read while another program held it)
    // and its entry once the document is saved or released (its edits
    // saved, given up at the save question, or kept anew by an unattended
    // close). The records this run made of the document's edits kept
    // nowhere go too: they are no longer lost.
    void DropKeptDocument();

    // frmMainEdit.cpp
    void mnuEditClearOrDelete_Click();
    void runEdit(const QString& Key);

    // frmMainPages.cpp
    void tlbView_ButtonClick(int PageType);
    void mnuViewDocumentPage_Click(int Index);
    void SetViewButtons(int PageType);

    // frmMainStatus.cpp
    void UpdateLoads();
    // A message of a file step waits for its answer (Aside) or was answered:
    // the status bar's word of the step ("... を保存しています...") and its
    // progress bar are set aside meanwhile, since the step does nothing
    // while the user reads and answers, and come back after.
    void SetProgressAside(bool Aside);
    QString m_progressAsideText;
    bool m_progressAsideBar = false;
    // The page's word on an entry (a refusal, a bounded value), shown in
    // the status bar as new even when it is the word shown already (the
    // panel is emptied first), or its clearing (the empty text).
    void ShowEntryNotice(const QString& Message);
    // The user moved on (another cell or control chosen, an edit begun):
    // the word goes, unless it came with the input that made the move (an
    // edit ended by Enter or by a click elsewhere, whose refusal is
    // shown as the cursor moves on).
    void EntryMoveMade();
    // The word shown, and whether the user's input has gone on since it
    // came (a key, a click, an input method's entry outside a modal box).
    QString m_entryNotice;
    bool m_entryNoticeOld = false;
    // The focus is moving by a click, which comes in after the move; the
    // word came in that move, and the time of the click that brought it.
    bool m_clickFocusing = false;
    bool m_entryNoticeClick = false;
    quint64 m_entryNoticeClickTime = 0;

    clsRegistry& m_registry;
    Services m_services;
    std::function<bool()> m_localeCheck;
    PageFactory m_pageFactory;
    std::function<bool(const QUrl&)> m_urlOpener;
    QString m_commandLine;
    QString m_startFolder;
    // When the window was loaded: scratch written before it was left by
    // other runs (modLeftOverScratch).
    QDateTime m_loadTime = QDateTime::currentDateTime();
    // The files of data-file edits that this run goes on with: kept by an
    // earlier run and taken at the start, or kept by this run at a failed
    // save (frmMainDataFiles.cpp); "" for none.
    QString m_masterKeptTaken;
    QString m_userDataKeptTaken;
    // The kept file whose edits the open document holds ("" for none).
    QString m_documentKeptTaken;
    // The document whose kept edits the open document holds while it is
    // open as a new document because that file was not there (a share
    // away): a keep of it records this as the edits' document ("" for
    // none).
    QString m_documentKeptSource;
    // The version of that document the kept edits were made on (none when
    // not known), recorded again by a keep of them.
    std::optional<FileVersion> m_documentKeptVersion;
    // The records this run made of the open document's edits kept nowhere,
    // the newest last (none when a keep took them): all go once a keep takes
    // the edits, whatever their times, also one whose removal the settings
    // refused once.
    QList<modKeptEdits::Record> m_documentNotKept;
    // The files of the master-data dialog's edits this run kept (the list
    // of kept edits each is in, and the file).
    QList<std::pair<const char*, QString>> m_dialogKept;
    // An unattended close has kept the dialog's edits, and why those it
    // could not keep were not (empty when it kept them all).
    bool m_closeKeptDialog = false;
    QStringList m_closeDialogNotKept;
    // The close request under way (CloseUnattended, EndRequested), if any.
    enum class CloseRequest { None, Unattended, User };
    CloseRequest m_closeRequest = CloseRequest::None;
    // The document whose edits the unattended close has kept (nullptr: none
    // kept yet).
    const clsDataDocument* m_closeKeptFor = nullptr;
    // The answers of an unattended close (installed from its request on).
    std::unique_ptr<MessageBoxService> m_closeAnswers;
    // Steps the close request on while something it waits for is open.
    QTimer* m_closeStep = nullptr;
    // Starts stepping the close request on (closeRequestStep).
    void startCloseSteps();
    void closeRequestStep();
    // Ends a modal window that waits for the user (frmMain.cpp).
    void closeModalWindow(QWidget* modal);
    // The modal windows under the message box a close step answered last,
    // and the loop level the box ran at.
    struct AnsweredBox
    {
        QList<QPointer<QWidget>> Under;
        int Level = 0;
    };
    AnsweredBox m_answeredBox;
    bool closeRequested() const { return m_closeRequest != CloseRequest::None; }
    std::unique_ptr<clsFileOperation> mclsFileOperation;
    // The word while another Kel of the user holds the settings.
    std::unique_ptr<SettingsLockPrompt> m_settingsLock;
    std::unique_ptr<clsUpdateCheckClient> m_updateCheck;

    bool mFirstActivation = true;
    bool mStarting = true;
    // The start procedure runs (inside Activate).
    bool m_startRunning = false;
    bool mBusy = false;
    bool mCancelOutput = false;
    bool mUnloaded = false;
    // The per-user data files are being saved and closed at the window's
    // end (CloseDataFiles).
    bool m_dataFilesClosing = false;
    int mOptionSelectedTab = 0;

    int mDocumentPageType = 0;
    // The texts the save being made put into the form the file stores
    // (clsDataDocument::HoldTexts), told once the file is written.
    QList<clsDataDocument::HeldText> m_heldTextsAtSave;
    DocumentPage* mfrmDocumentPage = nullptr;
    QMdiSubWindow* m_pageWindow = nullptr;
    QPointer<clsEditManager> mclsEditManager;
    QMetaObject::Connection m_editConnection;

    QMdiArea* mdiArea = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuTool = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFileHistrySep = nullptr;
    QAction* mnuFileExitSep = nullptr;
    QList<QAction*> mnuFileHistry;
    QMap<QString, QAction*> m_actions;
    QHash<QString, bool> m_itemEnabled;
    QToolBar* tlbToolBar = nullptr;
    QToolBar* tlbView = nullptr;
    QLabel* lblMessage = nullptr;
    QProgressBar* prgProgressBar = nullptr;
    std::unique_ptr<StatusProgressBar> m_progress;

    std::map<QString, ImageList> m_imageLists;
    HelpKeyFilter* m_helpKeys = nullptr;
};
