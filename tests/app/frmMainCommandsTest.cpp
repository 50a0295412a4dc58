// The main window's command routing: the Edit menu following the page's edit
// manager (the Clear / Delete table), CommandDo, page switches, the busy
// state of the runs, the recalculation and the frame's texts.

#include "MainWindowFixture.h"

#include "app/frmAbout.h"
#include "app/frmHelp.h"
#include "platform/ProgressBar.h"
#include "app/AppVersion.h"
#include "app/OutputProgressTexts.h"
#include "calc/clsRoomLoad.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "support/FixtureBuilding.h"
#include "output/modOutputServices.h"
#include "ui/clsEditManager.h"
#include "ui/modHelp.h"
#include "platform/FileShareLock.h"
#include "support/AppendOnlyFlag.h"
#include "support/TestChild.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <unistd.h>

namespace {

TEST_F(MainWindowTest, ClearOrDeleteFollowsTheEditManager)
{
    frmMain& w = start();
    clsEditManager manager;
    w.setEditManager(&manager);
    struct Case
    {
        bool clear, del;
        bool clearVisible, clearEnabled;
        bool cdEnabled;
        const char* cdCaption;
        bool delVisible, delEnabled;
        bool clearButton, deleteButton;
    };
    const Case cases[] = {
        {true, true, false, true, true, "クリア(&L)", true, true, true, true},
        {true, false, false, true, true, "クリア(&L)", true, false, true, false},
        {false, true, true, false, true, "削除(&D)", false, true, false, true},
        {false, false, false, false, false, "クリア(&L)", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("clear %1 delete %2").arg(c.clear).arg(c.del).toStdString());
        manager.setClearEnabled(c.clear);
        manager.setDeleteEnabled(c.del);
        w.mclsEditManager_ChengeEditMenu();
        EXPECT_EQ(action("mnuEditClear")->isVisible(), c.clearVisible);
        EXPECT_EQ(w.ItemEnabled(QStringLiteral("mnuEditClear")), c.clearEnabled);
        EXPECT_EQ(action("mnuEditClearOrDelete")->isEnabled(), c.cdEnabled);
        EXPECT_EQ(action("mnuEditClearOrDelete")->text(), QString::fromUtf8(c.cdCaption));
        EXPECT_EQ(action("mnuEditDelete")->isVisible(), c.delVisible);
        EXPECT_EQ(w.ItemEnabled(QStringLiteral("mnuEditDelete")), c.delEnabled);
        EXPECT_EQ(action("tlbToolBar/Clear")->isEnabled(), c.clearButton);
        EXPECT_EQ(action("tlbToolBar/Delete")->isEnabled(), c.deleteButton);
        EXPECT_EQ(action("mnuEditClearOrDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
    }
    // Insert-paste: its caption, enabled without a plain paste, and the
    // button's tool tip without the access key.
    manager.setPasteEnabled(false);
    manager.setInsertPasteEnabled(true);
    manager.setInsertPasteCaption(QStringLiteral("行挿入貼り付け(&R)"));
    manager.setModifyCaption(QString());
    w.mclsEditManager_ChengeEditMenu();
    EXPECT_EQ(action("mnuEditPaste")->text(), QStringLiteral("行挿入貼り付け(&R)"));
    EXPECT_TRUE(action("mnuEditPaste")->isEnabled());
    EXPECT_TRUE(action("tlbToolBar/Paste")->isEnabled());
    EXPECT_EQ(action("tlbToolBar/Paste")->toolTip(), QStringLiteral("行挿入貼り付け"));
    EXPECT_EQ(action("mnuEditModify")->text(), QStringLiteral("名前の変更(&M)"));
    w.setEditManager(nullptr);
}

TEST_F(MainWindowTest, CommandDoRouting)
{
    frmMain& w = start();
    clsEditManager manager;
    QStringList owner;
    QObject::connect(&manager, &clsEditManager::AfterOwnerMenuClick, &manager,
                     [&](const QString& key) { owner << key; }, Qt::DirectConnection);
    w.setEditManager(&manager);
    // Keys of the table run their item only when it is enabled; letter case
    // counts, so "save" is an owner command.
    w.CommandDo(QStringLiteral("AllSelect"));
    w.CommandDo(QStringLiteral("save"));
    w.CommandDo(QString::fromUtf8("共通室内条件の参照設定"));
    EXPECT_EQ(owner, (QStringList{QStringLiteral("AllSelect"), QStringLiteral("save"),
                                  QString::fromUtf8("共通室内条件の参照設定")}));
    // "New" runs File > New (the next generated name).
    w.CommandDo(QStringLiteral("New"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("物件2 - Kelvane"));
    // "Save" runs File > Save: a never-saved document asks for a name.
    files.Answer({QString()});
    w.CommandDo(QStringLiteral("Save"));
    EXPECT_EQ(files.Requests.size(), 1);
    // Disabled edit items do nothing.
    w.CommandDo(QStringLiteral("Cut"));
    w.CommandDo(QStringLiteral("Delete"));
    EXPECT_EQ(owner.size(), 3);
    // While busy no table key runs.
    w.SetBusy(true);
    w.CommandDo(QStringLiteral("New"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("物件2 - Kelvane"));
    w.SetBusy(false);
    w.setEditManager(nullptr);
}

TEST_F(MainWindowTest, PageSwitches)
{
    frmMain& w = start();
    useRecordingPages();
    QStringList& log = pageLog;
    bool& refuse = refusePage;
    w.ShowDocumentPage(2);
    log.clear();
    // The page shown: nothing happens.
    w.ShowDocumentPage(2);
    EXPECT_TRUE(log.isEmpty());
    // Clicking its pressed button leaves it pressed.
    action("tlbView/K2")->trigger();
    EXPECT_TRUE(action("tlbView/K2")->isChecked());
    EXPECT_TRUE(log.isEmpty());
    // A refused switch keeps the page and its check; the clicked button ends
    // released.
    refuse = true;
    action("tlbView/K5")->trigger();
    EXPECT_EQ(log, QStringList{QStringLiteral("DataUpdate 2")});
    EXPECT_EQ(w.DocumentPageType(), 2);
    EXPECT_FALSE(action("tlbView/K5")->isChecked());
    EXPECT_TRUE(action("tlbView/K2")->isChecked());
    EXPECT_TRUE(action("mnuViewDocumentPage(2)")->isChecked());
    // An accepted switch: store, unload, load a new instance.
    refuse = false;
    log.clear();
    action("mnuViewDocumentPage(1)")->trigger();
    EXPECT_EQ(log, (QStringList{QStringLiteral("DataUpdate 2"), QStringLiteral("Unload 2"), QStringLiteral("Load 1")}));
    EXPECT_TRUE(action("mnuViewDocumentPage(1)")->isChecked());
    EXPECT_FALSE(action("mnuViewDocumentPage(2)")->isChecked());
    EXPECT_TRUE(action("tlbView/K1")->isChecked());
    EXPECT_FALSE(action("tlbView/K2")->isChecked());
    // The broadcasts reach the page shown.
    log.clear();
    w.RaiseMasterDataChanged();
    w.RaiseEnvironmentColorChanged();
    EXPECT_EQ(log, (QStringList{QStringLiteral("MasterDataChanged 1"), QStringLiteral("EnvironmentColorChanged 1")}));
    // A number outside 1-8 leaves no page.
    w.ShowDocumentPage(9);
    EXPECT_EQ(w.DocumentPageType(), 0);
    EXPECT_FALSE(w.CurrentPage());
    // Saving stores the page number.
    w.ShowDocumentPage(7);
    const QString file = saveAs(QStringLiteral("p.qvkel"));
    w.mnuFileNew_Click();
    w.FileOperation()->Open(file);
    EXPECT_EQ(w.DocumentPageType(), 7);
}

TEST_F(MainWindowTest, APageThatFailsToStoreStaysShownAndTheErrorIsReported)
{
    frmMain& w = start();
    useRecordingPages();
    w.ShowDocumentPage(2);
    pageLog.clear();
    failPage = true;
    action("tlbView/K5")->trigger();
    EXPECT_EQ(pageLog, QStringList{QStringLiteral("DataUpdate 2")});
    EXPECT_EQ(w.DocumentPageType(), 2);
    EXPECT_FALSE(action("tlbView/K5")->isChecked());
    EXPECT_TRUE(action("tlbView/K2")->isChecked());
    EXPECT_TRUE(action("mnuViewDocumentPage(2)")->isChecked());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, DaoError::StandardDescription(DaoErr::NoCurrentRecord) + QStringLiteral(" (3021)"));
    EXPECT_EQ(messages.Messages()[0].style & 0x70, MessageBoxService::Critical);
    // Once the page stores again, the switch goes through.
    failPage = false;
    action("tlbView/K5")->trigger();
    EXPECT_EQ(w.DocumentPageType(), 5);
}

TEST_F(MainWindowTest, OutputRunsHoldTheWindowBusyAndReportFailures)
{
    frmMain& w = start();
    QStringList log;
    frmMain::Services services;
    bool writerResult = true;
    bool cancelInRun = false;
    bool throwInRun = false;
    services.FileOutput = [&](const QString& path, bool, const PrintItemEntries&, ProgressBar& bar,
                              const std::function<bool()>&) {
        log << QStringLiteral("write %1 busy=%2 menus=%3 bar=%4")
                   .arg(QFileInfo(path).fileName())
                   .arg(w.Busy())
                   .arg(action("mnuFile")->isEnabled())
                   .arg(w.StatusProgress()->isVisible());
        bar.SetMax(10);
        bar.SetValue(10);
        // No second run while one is going on.
        log << QStringLiteral("nested=%1").arg(w.RunFileOutput(path, false, {}, QStringLiteral("x")));
        if (cancelInRun)
            w.SetCancelOutput(true);
        if (throwInRun)
            throw std::runtime_error("writer failed");
        return writerResult;
    };
    w.setServices(services);

    EXPECT_TRUE(w.RunFileOutput(path(QStringLiteral("rooms.csv")), false, {}, QStringLiteral("ファイル出力中...")));
    EXPECT_EQ(log, (QStringList{QStringLiteral("write rooms.csv busy=1 menus=0 bar=1"), QStringLiteral("nested=0")}));
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(action("mnuFile")->isEnabled());
    EXPECT_FALSE(w.StatusProgress()->isVisible());
    EXPECT_TRUE(w.StatusMessageLabel()->text().isEmpty());

    // A writer that failed is not reported as done.
    writerResult = false;
    EXPECT_FALSE(w.RunFileOutput(path(QStringLiteral("rooms.csv")), false, {}, QString()));
    // A cancel during the run gives false.
    writerResult = true;
    cancelInRun = true;
    EXPECT_FALSE(w.RunFileOutput(path(QStringLiteral("rooms.csv")), false, {}, QString()));
    cancelInRun = false;
    // Whatever fails in between, the window is usable again.
    throwInRun = true;
    EXPECT_THROW(w.RunFileOutput(path(QStringLiteral("rooms.csv")), false, {}, QString()), std::runtime_error);
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(action("mnuFile")->isEnabled());
    EXPECT_TRUE(action("mnuEdit")->isEnabled());
    EXPECT_FALSE(w.StatusProgress()->isVisible());

    EXPECT_FALSE(w.Busy());
}

// The file-output run on the program's writer: キャンセル in the progress
// window, taken while the run lets messages through, ends it before the
// room list is written.
TEST_F(MainWindowTest, FileOutputStopsBetweenListsWhenCancelled)
{
    frmMain& w = start();
    frmMain::Services services;
    modOutputServices::AddFileOutput(services);
    bool clickCancel = true;
    services.OpenProgressWindow = [&](QWidget*, const QString&, const QString&) {
        if (clickCancel)
            QTimer::singleShot(0, &w, [&w] { w.SetCancelOutput(true); });
        return std::unique_ptr<frmMain::ProgressWindow>();
    };
    w.setServices(services);
    PrintItemEntries lists{};
    lists[0] = {1, 1};
    const QString file = path(QStringLiteral("rooms.csv"));
    EXPECT_FALSE(w.RunFileOutput(file, false, lists, QStringLiteral("ファイル出力中...")));
    EXPECT_FALSE(QFile::exists(file)) << "nothing written after the cancel";
    clickCancel = false;
    EXPECT_TRUE(w.RunFileOutput(file, false, lists, QStringLiteral("ファイル出力中...")));
    EXPECT_TRUE(QFile::exists(file));
}

// A progress window that records what the run shows in it.
class RecordingProgressWindow final : public frmMain::ProgressWindow
{
public:
    RecordingProgressWindow(QStringList& log) : m_log(log) {}
    ~RecordingProgressWindow() override { m_log << QStringLiteral("closed"); }
    void SetPrintTitle(const QString& Title) override { m_log << QStringLiteral("title ") + Title; }

private:
    QStringList& m_log;
};

TEST_F(MainWindowTest, WorkbookRunShowsItsProgressAndHonoursCancel)
{
    frmMain& w = start();
    QStringList log;
    bool cancelAfterFirstSheet = false;
    frmMain::Services services;
    services.OpenProgressWindow = [&](QWidget*, const QString& caption, const QString& message) {
        log << caption + QLatin1Char('|') + message;
        return std::make_unique<RecordingProgressWindow>(log);
    };
    services.PrintBook = [&](const QString&, bool, PrintRunMode mode, const PrintItemEntries&, const QString&,
                             const QString&, ProgressBar&, const std::function<bool()>& cancel,
                             const std::function<void(const QString&)>& title, const std::function<void()>& beforePreview) {
        for (const char* sheet : {"表紙", "室負荷計算書"}) {
            if (cancel())
                return false;
            title(QString::fromUtf8(sheet));
            if (cancelAfterFirstSheet)
                w.SetCancelOutput(true); // the Cancel button
        }
        if (mode == PrintRunMode::Preview) {
            beforePreview();
            log << QStringLiteral("preview bar=%1").arg(w.StatusProgress()->isVisible());
        }
        return true;
    };
    w.setServices(services);
    EXPECT_TRUE(w.RunPrintExcelBook(QString(), true, PrintRunMode::Preview, {}, QStringLiteral("印刷中..."), QString(), QString()));
    EXPECT_EQ(log, (QStringList{QStringLiteral("印刷プレビュー|Excelファイル作成中です。\r\nしばらくお待ちください! "),
                                QStringLiteral("title 表紙"), QStringLiteral("title 室負荷計算書"), QStringLiteral("closed"),
                                QStringLiteral("preview bar=0")}));
    log.clear();
    cancelAfterFirstSheet = true;
    EXPECT_FALSE(w.RunPrintExcelBook(QString(), true, PrintRunMode::Print, {}, QStringLiteral("印刷中..."), QString(), QString()));
    EXPECT_EQ(log, (QStringList{QStringLiteral("印刷|印刷中です。\r\nしばらくお待ちください! "), QStringLiteral("title 表紙"),
                                QStringLiteral("closed")}));
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(action("mnuFile")->isEnabled());
    // The file-output texts.
    EXPECT_EQ(OutputProgressTexts::ForFileOutput().Caption, QStringLiteral("出力中"));
    EXPECT_EQ(OutputProgressTexts::ForPrintRun(PrintRunMode::BookFilePrint).Caption, QStringLiteral("Excel出力＋印刷"));
}

// The load records of every slot of every room, all seasons and hours.
std::vector<RoomLoadRecord> slotRecords(const clsRooms& rooms)
{
    std::vector<RoomLoadRecord> records;
    for (const auto& room : rooms.ItemEnum()) {
        const clsRoomLoad& load = *room->RoomLoad();
        for (std::int32_t slot = 0; slot < load.SlotCount(); ++slot)
            for (std::int32_t season = 1; season <= 3; ++season)
                for (std::int32_t hour = 1; hour <= 24; ++hour)
                    records.push_back(load.Record(slot, season, hour));
    }
    return records;
}

TEST_F(MainWindowTest, OutputRunsAfterTheLoadCheckPageUseCurrentLoadsOfEverySlot)
{
    // The office's perimeter rooms split their load between two systems.
    const QString file = path(QStringLiteral("office.qvkel"));
    {
        FixtureBuilding made(QStringLiteral(KEL_PROGRAM_DIR));
        ASSERT_TRUE(made.Build() && made.Save(file)) << made.Error().toStdString();
    }
    DropOpenDataFiles();
    MessageBoxService::SetCurrent(&messages); // the building's own script is gone
    frmMain& w = start(file);
    ASSERT_TRUE(document());
    clsRooms& rooms = *ProjectModel::Current().Rooms;
    std::vector<RoomLoadRecord> printed;
    frmMain::Services services;
    services.PrintBook = [&](const QString&, bool, PrintRunMode, const PrintItemEntries&, const QString&,
                             const QString&, ProgressBar&,
                             const std::function<bool()>&, const std::function<void(const QString&)>&,
                             const std::function<void()>&) {
        printed = slotRecords(rooms);
        return true;
    };
    services.FileOutput = [&](const QString&, bool, const PrintItemEntries&, ProgressBar&,
                                const std::function<bool()>&) {
        printed = slotRecords(rooms);
        return true;
    };
    w.setServices(services);

    struct Case
    {
        const char* lighting;
        bool workbook;
    };
    for (const Case& c : {Case{"30", true}, Case{"45", false}}) {
        SCOPED_TRACE(c.workbook ? "workbook run" : "file output run");
        // The office template's lighting changed on the common conditions
        // page.
        w.ShowDocumentPage(5);
        auto office = ProjectModel::Current().RoomCommons->ItemByIndex(1);
        office->RoomCondition()->SetLightDensity(1, QString::fromUtf8(c.lighting));
        ProjectModel::Current().RoomCommons->Update(office);
        ASSERT_GT(rooms.LoadCalcNeedCount(), 0);
        // The load check page computes the flagged rooms as it opens; the
        // run starts from it.
        w.ShowDocumentPage(8);
        EXPECT_EQ(rooms.LoadCalcNeedCount(), 0);
        if (c.workbook)
            EXPECT_TRUE(w.RunPrintExcelBook(QString(), true, PrintRunMode::Print, {}, QString(), QString(), QString()));
        else
            EXPECT_TRUE(w.RunFileOutput(path(QStringLiteral("rooms.csv")), false, {}, QString()));
        // What the run saw equals a recalculation of everything.
        messages.Answer({MessageBoxService::Yes});
        w.mnuToolLoadCalc_Click();
        EXPECT_TRUE(printed == slotRecords(rooms));
    }
}

TEST_F(MainWindowTest, RecalculationAsksThenComputesEverything)
{
    frmMain& w = start();
    clsRooms& rooms = *ProjectModel::Current().Rooms;
    rooms.SetSeriesLoadCalcNeedFlag(false);
    messages.Answer({MessageBoxService::No});
    w.mnuToolLoadCalc_Click();
    EXPECT_FALSE(rooms.SeriesLoadCalcNeedFlag());
    EXPECT_EQ(prompts().last(),
              QStringLiteral("すべての室を計算します。\r\n\r\n※印刷・ファイル出力を実行する前に自動に計算しますので、"
                             "通常はこの処理を行う必要はありません。"));
    messages.Answer({MessageBoxService::Yes});
    w.mnuToolLoadCalc_Click();
    EXPECT_EQ(rooms.LoadCalcNeedCount(), 0);
    EXPECT_FALSE(rooms.SeriesLoadCalcNeedFlag());
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(action("mnuTool")->isEnabled());
}

TEST_F(MainWindowTest, StatusBarMessagesAndProgress)
{
    frmMain& w = start();
    w.resize(900, 600);
    w.SetStatusMessage(QStringLiteral("画面呼出中..."));
    EXPECT_EQ(w.StatusMessageLabel()->text(), QStringLiteral("画面呼出中..."));
    w.SetStatusMessage(QString());
    EXPECT_TRUE(w.StatusMessageLabel()->text().isEmpty());
    ProgressBar& bar = w.ShowProgressBar(QStringLiteral("office.qvkel"), QStringLiteral(" を開いています..."));
    EXPECT_EQ(w.StatusMessageLabel()->text(), QStringLiteral("office.qvkel を開いています..."));
    EXPECT_TRUE(w.StatusProgress()->isVisible());
    bar.SetMax(4);
    bar.SetValue(2);
    EXPECT_EQ(w.StatusProgress()->value(), 2);
    w.HideProgressBar();
    w.HideProgressBar();
    EXPECT_FALSE(w.StatusProgress()->isVisible());
    EXPECT_EQ(w.StatusProgress()->maximum(), 1);
    EXPECT_EQ(w.StatusProgress()->value(), 0);
    // A message longer than the status bar is shortened with "...".
    w.ShowProgressBar(QString(400, QChar(0x3042)));
    EXPECT_TRUE(w.StatusMessageLabel()->text().endsWith(QStringLiteral("...")));
    EXPECT_LT(w.StatusMessageLabel()->text().size(), 400);
    w.HideProgressBar();
}

TEST_F(MainWindowTest, FrameTexts)
{
    frmMain& w = start();
    // The visible File menu, from the top.
    QStringList visible;
    for (QAction* a : w.menuBar()->actions().first()->menu()->actions())
        if (a->isVisible())
            visible << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(visible, (QStringList{QStringLiteral("新規作成(&N)"), QStringLiteral("開く(&O)..."), QStringLiteral("-"),
                                    QStringLiteral("上書き保存(&S)"), QStringLiteral("名前を付けて保存(&A)..."),
                                    QStringLiteral("-"), QStringLiteral("印刷・Excelファイル出力(&P)..."),
                                    QStringLiteral("-"), QStringLiteral("Kelvane の終了(&X)")}));
    // The Edit menu shows two of Clear / ClearOrDelete / Delete.
    QStringList edit;
    for (const char* n : {"mnuEditClear", "mnuEditClearOrDelete", "mnuEditDelete"})
        if (action(n)->isVisible())
            edit << action(n)->text();
    EXPECT_EQ(edit, (QStringList{QStringLiteral("クリア(&L)"), QStringLiteral("削除(&D)")}));
    EXPECT_EQ(action("tlbView/K3")->text(), QStringLiteral(" 屋内データ"));
    EXPECT_EQ(action("tlbView/K8")->toolTip(), QStringLiteral("室の負荷計算値の確認"));
    // About box and version texts.
    EXPECT_EQ(frmAbout::AppNameText(QStringLiteral("Kelvane"), 4, 11, 5), QStringLiteral("Kelvane\nVersion 4.11.0005"));
    EXPECT_EQ(frmAbout::AppNameText(QStringLiteral("Kelvane"), 4, 5, 12), QStringLiteral("Kelvane\nVersion 4.05.0012"));
    EXPECT_EQ(AppVersion::VersionKeyText(4, 11), QStringLiteral("4.1"));
    EXPECT_EQ(AppVersion::VersionKeyText(4, 5), QStringLiteral("4.0"));
    EXPECT_EQ(AppVersion::VersionKeyText(4, 10), QStringLiteral("4.1"));
    frmAbout about(&w);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("バージョン情報"));
    // Help: each context used has its page; the contents page otherwise.
    for (int context : {3, 7, 18, 32, 38, 48, 51, 64, 68, 82, 83, 85, 87, 90})
        EXPECT_EQ(frmHelp::PageOf(context), QStringLiteral(":/help/%1.html").arg(context));
    EXPECT_EQ(frmHelp::PageOf(12345), QStringLiteral(":/help/3.html"));
    w.mnuHelpContents_Click();
    frmHelp* help = frmHelp::Show(&w, 7);
    EXPECT_TRUE(help->Browser()->toPlainText().contains(QStringLiteral("メイン画面")));
    help->hide();
}

TEST_F(MainWindowTest, EveryHelpContextTheWindowsSetHasItsOwnPage)
{
    frmMain& w = start();
    QSet<int> contexts{7};
    // Every page, and on it every tab of its tab bars.
    for (int type = 1; type <= 8; ++type) {
        w.ShowDocumentPage(type);
        ASSERT_EQ(w.DocumentPageType(), type);
        DocumentPage* page = w.CurrentPage();
        contexts << page->HelpContextID();
        for (QTabBar* bar : page->findChildren<QTabBar*>()) {
            for (int i = 0; i < bar->count(); ++i) {
                bar->setCurrentIndex(i);
                emit bar->tabBarClicked(i);
                contexts << page->HelpContextID();
            }
        }
    }
    // The pages before a tab is chosen, the views, dialogs and calculation
    // methods that set their own.
    for (int context : {3, 18, 21, 32, 34, 36, 38, 48, 51, 20, 23, 24, 25, 26, 40, 43, 44, 49, 50, 52, 54, 55, 57, 58, 59, 61, 62, 65, 66, 70, 73,
                        74, 75, 76, 78, 79, 80, 81, 82, 83, 85, 87, 90})
        contexts << context;
    for (int context : contexts)
        EXPECT_EQ(frmHelp::PageOf(context), QStringLiteral(":/help/%1.html").arg(context)) << context;
    // The tabs did reach the pages' own contexts.
    for (int context : {19, 27, 31, 33, 37, 41, 42, 53, 60})
        EXPECT_TRUE(contexts.contains(context)) << context;
}

TEST_F(MainWindowTest, F1ShowsTheHelpOfTheFocusedWindowModalDialogsToo)
{
    frmMain& w = start();
    // A tab of the design page: its own context.
    w.ShowDocumentPage(1);
    DocumentPage* page = w.CurrentPage();
    ASSERT_TRUE(page);
    QTabBar* tabs = page->findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    tabs->setCurrentIndex(1);
    QTest::keyClick(page, Qt::Key_F1);
    frmHelp* help = w.findChild<frmHelp*>();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->ShownContext(), 20);
    help->hide();

    // A modal dialog: the help of its context, owned by the dialog so that
    // it can be used while the dialog is up.
    QDialog dialog(&w);
    modHelp::SetHelpContext(&dialog, 26);
    auto* field = new QLineEdit(&dialog);
    frmHelp* shown = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        shown = dialog.findChild<frmHelp*>();
        if (shown) {
            EXPECT_TRUE(shown->isVisible());
        }
        dialog.reject();
    });
    dialog.exec();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ShownContext(), 26);
}

} // namespace

// <file>: holds the document as the one writer, as the Kel window that
// opened it first does, until released; says its process id.
KEL_TEST_CHILD_ROUTINE(HoldDocumentAsItsWriter)
{
    static FileShareLock lock;
    TestChild::Say(QString::number(::getpid()));
    return lock.OpenSoleWriter(Args.value(0)) ? 1 : 0;
}

namespace {

// A document that another Kel window holds, or that may not be written,
// opens read-only; Ctrl+S then says why (the other window by its process
// id, the file's permission, and once the other window has let it go, that
// it was in use when opened) and the way out, and writes nothing. Save As
// then writes a copy that is no longer read-only.
TEST_F(MainWindowTest, SavingADocumentOpenedReadOnlySaysWhyAndTheWayOut)
{
    frmMain& w = start();
    const QString held = saveAs(QStringLiteral("held.qvkel"));
    const QString locked = saveAs(QStringLiteral("locked.qvkel"));
    w.mnuFileNew_Click();
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TestChild other(QStringLiteral("HoldDocumentAsItsWriter"), {held});
    ASSERT_EQ(other.start(), 1);
    const QString pid = other.Text();
    const QString wayOut = QStringLiteral("、読み取り専用で開いています。上書き保存はできません。\n\n"
                                          "変更を残すには、[ファイル] メニューの [名前を付けて保存] で別の名前を付けて保存してください。");
    struct Case {
        QString file;
        QString why;
    };
    const Case cases[] = {
        {held, QStringLiteral("別の Kel のウィンドウ (プロセス ID ") + pid + QStringLiteral(") がこのファイルを開いているため")},
        {locked, QStringLiteral("このファイルへの書き込みが許可されていないため")},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        files.Answer({c.file});
        w.mnuFileOpen_Click();
        ASSERT_TRUE(document());
        ASSERT_EQ(document()->DataAccess().FileName(), c.file);
        ASSERT_TRUE(document()->DataAccess().ReadOnly());
        EXPECT_TRUE(w.windowTitle().contains(QStringLiteral(" [読み取り専用]")));
        document()->DataAccess().SetModified(true);
        const QByteArray before = fileBytes(c.file);
        qsizetype shown = messages.Messages().size();
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(messages.Messages().size(), shown + 1);
        EXPECT_EQ(messages.Messages().last().prompt, QLatin1Char('\'') + c.file + QStringLiteral("' は、") + c.why + wayOut);
        EXPECT_EQ(messages.Messages().last().style & 0xF0, int(MessageBoxService::Critical));
        EXPECT_EQ(fileBytes(c.file), before);
        EXPECT_TRUE(document()->DataAccess().Modified());
        if (c.file == held) {
            // The other window has gone: the document stays read-only here,
            // the reason is the one at the time it was opened, and the word
            // says that an open of it now writes it.
            other.release();
            shown = messages.Messages().size();
            QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
            ASSERT_EQ(messages.Messages().size(), shown + 1);
            EXPECT_EQ(messages.Messages().last().prompt,
                      QLatin1Char('\'') + c.file
                          + QStringLiteral("' は、開いたときにほかのプログラム (別の Kel など) がこのファイルを使用していたため"
                                           "、読み取り専用で開いています。上書き保存はできません。"
                                           "今はこのファイルを使用しているプログラムはありません。"
                                           "もう一度開くと、上書き保存できる状態で開きます。")
                          + wayOut.mid(wayOut.indexOf(QLatin1Char('\n'))));
            EXPECT_EQ(fileBytes(c.file), before);
        }
        // The way out: a copy under another name, written and writable.
        const QString copy = saveAs(QStringLiteral("copy%1.qvkel").arg(++copies));
        EXPECT_TRUE(QFileInfo::exists(copy));
        EXPECT_FALSE(document()->DataAccess().ReadOnly());
        EXPECT_FALSE(document()->DataAccess().Modified());
        EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("読み取り専用")));
    }
}

// A document that may only be appended to (chattr +a) can be written over
// by no one, root included: it opens read-only with no word, Ctrl+S says
// that this is why, and Save As of another document onto it is refused as
// a read-only file; no word names another program that would use it.
TEST_F(MainWindowTest, ADocumentThatMayOnlyBeAppendedToIsReadOnlyForThatAlone)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("appended.qvkel"));
    const QByteArray before = fileBytes(file);
    const AppendOnlyFlag appendOnly(file);
    if (!appendOnly.Why().isEmpty())
        GTEST_SKIP() << appendOnly.Why().toStdString();
    const qsizetype first = messages.Messages().size();

    w.mnuFileNew_Click();
    saveAs(QStringLiteral("appended.qvkel"));
    ASSERT_EQ(messages.Messages().size(), first + 1);
    EXPECT_EQ(messages.Messages().last().prompt, QLatin1Char('\'') + file + QStringLiteral("' は読み取り専用です。保存できません。"));
    EXPECT_TRUE(document()->DataAccess().NewFile());

    files.Answer({file});
    w.mnuFileOpen_Click();
    ASSERT_TRUE(document());
    ASSERT_EQ(document()->DataAccess().FileName(), file);
    EXPECT_TRUE(document()->DataAccess().ReadOnly());
    EXPECT_EQ(messages.Messages().size(), first + 1);
    document()->DataAccess().SetModified(true);
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(messages.Messages().size(), first + 2);
    EXPECT_EQ(messages.Messages().last().prompt,
              QLatin1Char('\'') + file
                  + QStringLiteral("' は、このファイルには追記だけが許可されていて上書きできないため、"
                                   "読み取り専用で開いています。上書き保存はできません。\n\n"
                                   "変更を残すには、[ファイル] メニューの [名前を付けて保存] で別の名前を付けて保存してください。"));
    for (qsizetype i = first; i < messages.Messages().size(); ++i)
        for (const char* word : {"ほかのプログラム", "別のユーザー", "使用中"})
            EXPECT_FALSE(messages.Messages()[i].prompt.contains(QString::fromUtf8(word)))
                << messages.Messages()[i].prompt.toStdString();
    EXPECT_EQ(fileBytes(file), before);

    // The way out still works: a copy under another name.
    saveAs(QStringLiteral("appended copy.qvkel"));
    EXPECT_FALSE(document()->DataAccess().ReadOnly());
    EXPECT_FALSE(document()->DataAccess().Modified());
}

TEST_F(MainWindowTest, TheImageListsHoldTheProgramsPicturesUnderTheirKeys)
{
    frmMain& w = start();
    // Every key in its order, at the list's size, with something drawn.
    auto drawn = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    struct List
    {
        const char* name;
        QStringList keys;
        QSize size;
    };
    const List lists[] = {
        {"ilsToolButton",
         QStringLiteral("New|Open|Save|Print|Prop|Cut|Copy|Paste|Clear|Delete|InsertRow|Prev|Next|Preview|List|Report|"
                        "設計条件|気象データ|人体発生熱|非空調室条件|窓ガラス壁体|共通室内条件|室|系統登録|負荷確認|"
                        "ページ表示|リスト表示|EnterRight|EnterDown")
             .split(u'|'),
         QSize(20, 20)},
        {"ilsBmpIcon16",
         QStringLiteral("ItemIcon|FolderClose|FolderOpen|ArrowLeft|ArrowRight|ArrowUp|ArrowDown|マスターデータ|日本地図|"
                        "設計地点データ|設計条件2|計算条件|その他の設計データ|室内発熱|SheetData|窓ガラス|庇|外壁|屋根|"
                        "ピロティ床|内壁|天井・床|地下壁|土間床|共通室内条件|室|系統|系統未設定|階|Prop|Reference|"
                        "Preview|Information|Exclamation|Critical|Printer|PrintPage|PrintPageNot|Ascending|"
                        "Descending|TriangleRight|TriangleLeft")
             .split(u'|'),
         QSize(16, 16)},
        {"ilsGlassRoofTypeIcons", QStringLiteral("K1|K2|K3|K4|K5|K6|K7").split(u'|'), QSize(80, 68)},
    };
    for (const List& l : lists) {
        const ImageList* list = w.ImageListNamed(QString::fromLatin1(l.name));
        ASSERT_TRUE(list) << l.name;
        ASSERT_EQ(list->Count(), l.keys.size()) << l.name;
        for (int i = 0; i < l.keys.size(); ++i) {
            EXPECT_EQ(list->Key(i + 1), l.keys[i]) << l.name;
            EXPECT_EQ(list->Picture(i + 1).size(), l.size) << l.name << " " << l.keys[i].toStdString();
            EXPECT_TRUE(drawn(list->Picture(i + 1))) << l.name << " " << l.keys[i].toStdString();
        }
    }
    // Distinct pictures, not one picture under many keys.
    const ImageList* icons = w.ImageListNamed(QStringLiteral("ilsBmpIcon16"));
    EXPECT_NE(icons->Picture(QStringLiteral("系統")), icons->Picture(QStringLiteral("系統未設定")));
    EXPECT_NE(icons->Picture(QStringLiteral("FolderClose")), icons->Picture(QStringLiteral("FolderOpen")));

    // Shown where they are asked for: the command and page buttons, and the
    // view buttons of the rooms page.
    EXPECT_FALSE(action("tlbToolBar/Cut")->icon().isNull());
    EXPECT_FALSE(action("tlbView/K6")->icon().isNull());
    w.ShowDocumentPage(6);
    QToolBar* pageTools = w.CurrentPage()->findChild<QToolBar*>(QStringLiteral("tlbToolBar"));
    ASSERT_TRUE(pageTools);
    for (QAction* a : pageTools->actions())
        if (a->isCheckable()) {
            EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        }
}

TEST(HelpPages, EachPageIsAGuideOfItsWindowWithLinksThatResolve)
{
    const QDir pages(QStringLiteral(":/help"));
    const QStringList files = pages.entryList({QStringLiteral("*.html")});
    ASSERT_GE(files.size(), 55);
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString& name : files) {
        QFile file(pages.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        QTextDocument document;
        document.setHtml(html);
        const QString text = document.toPlainText();
        // A few paragraphs or a list of steps, not a single sentence.
        EXPECT_GE(text.size(), 200) << name.toStdString();
        EXPECT_GE(html.count(QStringLiteral("<p>")) + html.count(QStringLiteral("<li>")), 3) << name.toStdString();
        EXPECT_EQ(document.metaInformation(QTextDocument::DocumentTitle).isEmpty(), false) << name.toStdString();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(pages.filePath(target))) << name.toStdString() << " -> " << target.toStdString();
        }
    }
}

} // namespace

namespace {

// The Debian package that installed a file ("" when none is known).
QString packageOf(const QString& File)
{
    for (const QString& path : {File, QStringLiteral("/usr") + File}) {
        QProcess query;
        query.start(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), path});
        query.waitForFinished(-1);
        const QString answer = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
        if (query.exitCode() == 0 && answer.contains(QLatin1Char(':')))
            return answer.section(QLatin1Char(':'), 0, 0);
    }
    return QString();
}

QByteArray textOf(const QString& File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program folder carries the notices of what the program links and
// carries: the notice file of the source, every licence file it names, the
// licence texts as published, and, for every library of the program that
// this test program has loaded (the Qt modules, libxlsxwriter, qpdf,
// SQLite, libxcb), the copyright file of the Debian package it came from.
TEST(ThirdPartyNotices, TheProgramFolderCarriesTheNoticesOfWhatTheProgramLinks)
{
    const QDir program(QStringLiteral(KEL_PROGRAM_DIR));
    const QByteArray notice = textOf(program.filePath(QStringLiteral("THIRD-PARTY-NOTICES.txt")));
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_EQ(notice, textOf(QStringLiteral(KEL_SOURCE_DIR "/resources/notices/THIRD-PARTY-NOTICES.txt")));
    const QString text = QString::fromUtf8(notice);
    for (const char* named : {"Qt Charts", "qt6-svg", "qt6-base", "libxlsxwriter", "qpdf", "SQLite", "libxcb", "GSHHG",
                              "Lesser General Public License version 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(named))) << named;
    const QRegularExpression file(QStringLiteral("licenses/([A-Za-z0-9.+-]+[A-Za-z0-9])"));
    QSet<QString> files;
    for (auto it = file.globalMatch(text); it.hasNext();)
        files << it.next().captured(1);
    for (const QString& name : files)
        EXPECT_FALSE(textOf(program.filePath(QStringLiteral("licenses/") + name)).isEmpty()) << name.toStdString();
    const struct {
        const char* file;
        const char* opening;
    } licences[] = {{"LGPL-3", "GNU LESSER GENERAL PUBLIC LICENSE\n                       Version 3"},
                    {"GPL-3", "GNU GENERAL PUBLIC LICENSE\n                       Version 3"},
                    {"Apache-2.0", "Apache License\n                           Version 2.0"},
                    {"MPL-2.0", "Mozilla Public License Version 2.0"}};
    for (const auto& l : licences)
        EXPECT_TRUE(textOf(program.filePath(QStringLiteral("licenses/") + QLatin1String(l.file))).contains(l.opening))
            << l.file;

    // The copyright files shipped, against those of the packages of the
    // libraries loaded now.
    QSet<QByteArray> copyrights;
    for (const QString& name : QDir(program.filePath(QStringLiteral("licenses"))).entryList({QStringLiteral("*.copyright")}))
        copyrights << textOf(program.filePath(QStringLiteral("licenses/") + name));
    const QRegularExpression library(QStringLiteral("/lib(Qt6(?!Test)\\w+|xlsxwriter|qpdf|sqlite3|xcb)\\.so[.0-9]*$"));
    QSet<QString> loaded;
    for (const QByteArray& line : textOf(QStringLiteral("/proc/self/maps")).split('\n')) {
        const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
        if (line.contains('/') && library.match(path).hasMatch())
            loaded << path;
    }
    for (const char* must : {"Qt6Core", "Qt6Charts", "Qt6Svg", "xlsxwriter", "qpdf", "sqlite3", "xcb"})
        EXPECT_TRUE(std::any_of(loaded.cbegin(), loaded.cend(),
                                [&](const QString& p) { return p.contains(QLatin1String(must)); }))
            << must;
    for (const QString& path : loaded) {
        const QString package = packageOf(path);
        ASSERT_FALSE(package.isEmpty()) << path.toStdString();
        EXPECT_TRUE(copyrights.contains(textOf(QStringLiteral("/usr/share/doc/") + package + QStringLiteral("/copyright"))))
            << path.toStdString() << " of " << package.toStdString();
    }
}

} // namespace
