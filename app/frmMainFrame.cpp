// frmMain: the frame (menus, command toolbar, page bar, status bar, MDI
// area) and the shared resources.

#include "app/AppVersion.h"
#include "app/HelpKeyFilter.h"
#include "app/StatusProgressBar.h"
#include "app/frmHelp.h"
#include "app/frmMain.h"
#include "app/modProgramImages.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "pages/constructions/modEavesShapePictures.h"
#include "data/clsRegistry.h"
#include "ui/EditCommandKey.h"
#include "ui/OwnerMenuKey.h"
#include "ui/VisibleFocusGuard.h"
#include "ui/modProjectModuleWidgets.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Builds the main window's frame and loads its shared pictures. BuildFrame fills the button
// images, creates the MDI area and the help filter, then builds menus, toolbars and status bar;
// InitResources comes after it, because the recent files go into the finished File menu. Command
// actions are entered in m_actions, menu items under their own names and buttons under the name of
// their bar, a slash and a key. Action finds them there for the other parts of frmMain, so these
// names tie the window together.
QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A picture of the program's own icon set (resources/icons), or none.
QIcon programIcon(const QString& name)
{
    // The resource is tested first because QIcon made from a missing path is not a null icon,
    // although it draws nothing.
    const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

// Row i - 1 describes page i for both the View menu and the page bar, so moving a row changes
// both. The image key may differ from the caption, as on page 3.
struct PageEntry
{
    const char* caption;
    const char* tooltip;
    const char* menu;
    const char* imageKey; // of ilsToolButton
};

// The page bar and the View menu, pages 1 to 8.
const PageEntry kPages[8] = {
    {" 設計条件 ", "気象地区や計算条件の設定", "設計条件(&1)", "設計条件"},
    {" 気象データ ", "気象データの設定", "気象データ(&2)", "気象データ"},
    {" 屋内データ", "屋内データの設定", "屋内データ(&3)", "非空調室条件"},
    {" 窓ガラス・壁体 ", "窓ガラス・壁体の構造体登録", "窓ガラス・壁体(&4)", "窓ガラス壁体"},
    {" 共通室内条件 ", "共通の室内条件を登録", "共通室内条件(&5)", "共通室内条件"},
    {" 室登録 ", "室寸法、室内発熱、壁体の入力", "室登録(&6)", "室"},
    {" 系統登録 ", "負荷集計する系統の登録", "系統登録(&7)", "系統登録"},
    {" 負荷確認 ", "室の負荷計算値の確認", "負荷確認(&8)", "負荷確認"},
};

} // namespace

// A missing list or an unknown key gives an empty icon, so the button is still made, just without
// a picture.
QIcon frmMain::toolButtonIcon(const QString& Key) const
{
    const ImageList* list = ImageListNamed(QStringLiteral("ilsToolButton"));
    return list && list->Exists(Key) ? QIcon(QPixmap::fromImage(list->Picture(Key))) : QIcon();
}

// Gives null for a name that was not registered. Names are case-sensitive, and those of buttons
// need their bar's prefix.
QAction* frmMain::Action(const QString& Name) const
{
    return m_actions.value(Name, nullptr);
}

// Registers the item under Name and returns it, so the caller can hide it or make it checkable. An
// empty Shortcut leaves it without a key, and an empty Action leaves it without a handler. Using a
// Name twice makes the later item replace the earlier one in m_actions.
QAction* frmMain::addMenuItem(QMenu* Menu, const QString& Name, const QString& Caption, const QKeySequence& Shortcut,
                              bool Enabled, std::function<void()> Action)
{
    QAction* a = Menu->addAction(Caption);
    a->setObjectName(Name);
    if (!Shortcut.isEmpty()) {
        a->setShortcut(Shortcut);
        // The key works while this window is the active one, so a dialog in front does not set off
        // menu commands.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setEnabled(Enabled);
    // The emptiness test has to come before the move. The connection names this window as its
    // context and ends with it.
    if (Action)
        connect(a, &QAction::triggered, this, [Action = std::move(Action)] { Action(); });
    m_actions.insert(Name, a);
    return a;
}

void frmMain::BuildFrame()
{
    // The pictures must be in place before BuildToolbars runs, because toolButtonIcon copies them
    // into icons as the buttons are made; a later fill would not reach the buttons.
    modProgramImages::FillToolButtons(m_imageLists[QStringLiteral("ilsToolButton")]);
    modProgramImages::FillBmpIcon16(m_imageLists[QStringLiteral("ilsBmpIcon16")]);
    setWindowIcon(programIcon(QStringLiteral("kelvane")));
    // Small enough for a 800 x 600 screen, large enough for the page bar,
    // both tool bars and a readable part of a page.
    setMinimumSize(MinimumWidth, MinimumHeight);
    // Keys and pastes reach only controls the user can see: a page's hidden
    // half or tab never takes the focus, whatever road it takes there.
    VisibleFocusGuard::Install(this);
    mdiArea = new QMdiArea(this);
    mdiArea->setViewMode(QMdiArea::SubWindowView);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    // F1 in any window of the program, modal dialogs and message boxes too.
    m_helpKeys = new HelpKeyFilter(this, [](int Context, QWidget* Owner) { frmHelp::Show(Owner, Context); });
    // The filter sits on the application object, since one on this window would not see keys sent
    // to other windows.
    QCoreApplication::instance()->installEventFilter(m_helpKeys);
    BuildMenus();
    BuildToolbars();
    BuildStatusBar();
}

// The item names are the keys that CommandDo, ItemEnabled and the menu refresh look up, so
// renaming an item means changing them as well. The enabled flags given here are just the starting
// state; the edit items change with each refresh from the edit manager.
void frmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    const QKeySequence none;

    // File
    mnuFile = bar->addMenu(S("ファイル(&F)"));
    // A menu's own action is registered too, so the whole menu can be reached by name like an
    // item.
    mnuFile->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    m_actions.insert(QStringLiteral("mnuFile"), mnuFile->menuAction());
    addMenuItem(mnuFile, QStringLiteral("mnuFileNew"), S("新規作成(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N), true,
                [this] { mnuFileNew_Click(); });
    addMenuItem(mnuFile, QStringLiteral("mnuFileOpen"), S("開く(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O), true,
                [this] { mnuFileOpen_Click(); });
    mnuFile->addSeparator();
    addMenuItem(mnuFile, QStringLiteral("mnuFileSave"), S("上書き保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), false,
                [this] { mnuFileSave_Click(); });
    addMenuItem(mnuFile, QStringLiteral("mnuFileSaveAs"), S("名前を付けて保存(&A)..."), none, false,
                [this] { mnuFileSaveAs_Click(); });
    mnuFile->addSeparator();
    // The export submenu and the entries below it are hidden: no item, key
    // or button reaches them.
    QMenu* exportMenu = mnuFile->addMenu(S("エクスポート(&E)"));
    exportMenu->menuAction()->setObjectName(QStringLiteral("mnuFileExport"));
    exportMenu->menuAction()->setVisible(false);
    exportMenu->menuAction()->setEnabled(false);
    m_actions.insert(QStringLiteral("mnuFileExport"), exportMenu->menuAction());
    addMenuItem(exportMenu, QStringLiteral("mnuFileExportFileOutput"), S("ファイル出力(&F)..."), none, false,
                [this] { mnuFileExportFileOutput_Click(); });
    // The empty last argument connects no handler, and the returned action is hidden at once.
    addMenuItem(mnuFile, QStringLiteral("mnuFileExportPrintExcelBook"), S("印刷帳票Excelファイル出力(&E)..."), none,
                false, {})
        ->setVisible(false);
    mnuFile->addSeparator()->setVisible(false);
    addMenuItem(mnuFile, QStringLiteral("mnuFilePrintPreview"), S("印刷プレビュー(&V)..."), none, false, {})
        ->setVisible(false);
    addMenuItem(mnuFile, QStringLiteral("mnuFilePrint"), S("印刷・Excelファイル出力(&P)..."),
                QKeySequence(Qt::CTRL | Qt::Key_P), false, [this] { mnuFilePrint_Click(); });
    addMenuItem(mnuFile, QStringLiteral("mnuFileProperty"), S("プロパティ(&R)"), none, false, {})->setVisible(false);
    // This separator opens the block of recent files and stays hidden while there are none, so
    // that two lines do not meet. The next one closes the block and marks where
    // RefreshRecentFileMenu inserts.
    mnuFileHistrySep = mnuFile->addSeparator();
    mnuFileHistrySep->setObjectName(QStringLiteral("mnuFileHistrySep"));
    mnuFileHistrySep->setVisible(false);
    mnuFileExitSep = mnuFile->addSeparator();
    // Goes through close(), so leaving by the menu raises the same close event as the window's own
    // close button.
    addMenuItem(mnuFile, QStringLiteral("mnuFileExit"), AppVersion::Title() + QLatin1Char(' ') + S("の終了(&X)"), none,
                true, [this] { close(); });

    // Edit
    mnuEdit = bar->addMenu(S("編集(&E)"));
    mnuEdit->menuAction()->setObjectName(QStringLiteral("mnuEdit"));
    m_actions.insert(QStringLiteral("mnuEdit"), mnuEdit->menuAction());
    // The manager is looked up each time the menu opens, so this one connection serves whichever
    // manager is bound at that moment.
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] {
        if (mclsEditManager)
            mclsEditManager->EditMenuRefresh();
    });
    // While an edit item is disabled its shortcut is off as well, and the key press goes on to the
    // focused control.
    addMenuItem(mnuEdit, QStringLiteral("mnuEditCut"), S("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X), false,
                [this] { runEdit(EditCommandKey::Cut); });
    addMenuItem(mnuEdit, QStringLiteral("mnuEditCopy"), S("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), false,
                [this] { runEdit(EditCommandKey::Copy); });
    addMenuItem(mnuEdit, QStringLiteral("mnuEditPaste"), S("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V), false,
                [this] { runEdit(EditCommandKey::Paste); });
    mnuEdit->addSeparator();
    addMenuItem(mnuEdit, QStringLiteral("mnuEditInsertRow"), S("行挿入(&I)"), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
                false, [this] { runEdit(EditCommandKey::InsertRow); });
    mnuEdit->addSeparator();
    // Clear starts hidden and without a key, since the combined item below carries the Delete key.
    // This is the same arrangement that the refresh makes when neither clearing nor deleting is
    // possible.
    addMenuItem(mnuEdit, QStringLiteral("mnuEditClear"), S("クリア(&L)"), none, false,
                [this] { runEdit(EditCommandKey::Clear); })
        ->setVisible(false);
    addMenuItem(mnuEdit, QStringLiteral("mnuEditClearOrDelete"), S("クリア(&L)"), QKeySequence(Qt::Key_Delete), false,
                [this] { mnuEditClearOrDelete_Click(); });
    addMenuItem(mnuEdit, QStringLiteral("mnuEditDelete"), S("削除(&D)"), none, false,
                [this] { runEdit(EditCommandKey::Delete); });
    mnuEdit->addSeparator();
    addMenuItem(mnuEdit, QStringLiteral("mnuEditModify"), S("名前の変更(&M)"), QKeySequence(Qt::Key_F2), false,
                [this] { runEdit(EditCommandKey::Modify); });
    mnuEdit->addSeparator();
    addMenuItem(mnuEdit, QStringLiteral("mnuEditSetCommonValue"), S("共通室内条件の参照設定(&O)"), none, false,
                [this] {
                    // The manager is tested at the click, as none may be bound then.
                    if (mclsEditManager)
                        mclsEditManager->OwnerMenuClick(OwnerMenuKey::CommonConditionReference);
                });
    mnuEdit->addSeparator()->setVisible(false);
    addMenuItem(mnuEdit, QStringLiteral("mnuEditSelectAll"), S("すべて選択(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A),
                false, [this] {
                    if (mclsEditManager)
                        mclsEditManager->OwnerMenuClick(OwnerMenuKey::AllSelect);
                })
        ->setVisible(false);

    // View
    mnuView = bar->addMenu(S("表示(&V)"));
    mnuView->menuAction()->setObjectName(QStringLiteral("mnuView"));
    m_actions.insert(QStringLiteral("mnuView"), mnuView->menuAction());
    for (int i = 1; i <= 8; ++i) {
        // Pages count from 1 in the names and the handler but from 0 in kPages: i = 1 takes row 0
        // and becomes mnuViewDocumentPage(1). Each lambda captures its own copy of i.
        QAction* a = addMenuItem(mnuView, QStringLiteral("mnuViewDocumentPage(%1)").arg(i), S(kPages[i - 1].menu),
                                 none, false, [this, i] { mnuViewDocumentPage_Click(i); });
        // A click flips the mark by itself, and no action group makes the marks exclusive here, so
        // the code that shows a page has to set them.
        a->setCheckable(true);
    }

    // Tool
    mnuTool = bar->addMenu(S("ツール(&T)"));
    mnuTool->menuAction()->setObjectName(QStringLiteral("mnuTool"));
    m_actions.insert(QStringLiteral("mnuTool"), mnuTool->menuAction());
    addMenuItem(mnuTool, QStringLiteral("mnuToolLoadCalc"), S("計算実行(&C)..."), none, true,
                [this] { mnuToolLoadCalc_Click(); });
    mnuTool->addSeparator();
    addMenuItem(mnuTool, QStringLiteral("mnuToolMasterData"), S("マスターデータメンテナンス(&M)..."), none, false,
                [this] { mnuToolMasterData_Click(); });
    mnuTool->addSeparator();
    addMenuItem(mnuTool, QStringLiteral("mnuToolOption"), S("オプション(&O)..."), none, true,
                [this] { mnuToolOption_Click(); });

    // Help
    mnuHelp = bar->addMenu(S("ヘルプ(&H)"));
    mnuHelp->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    m_actions.insert(QStringLiteral("mnuHelp"), mnuHelp->menuAction());
    addMenuItem(mnuHelp, QStringLiteral("mnuHelpContents"), S("目次とキーワード(&C)..."), none, true,
                [this] { mnuHelpContents_Click(); });
    mnuHelp->addSeparator();
    addMenuItem(mnuHelp, QStringLiteral("mnuHelpHomopage"), S("Tavro Systems Planning のホームページ(&W)..."), none, true,
                [this] { mnuHelpHomopage_Click(); });
    mnuHelp->addSeparator();
    addMenuItem(mnuHelp, QStringLiteral("mnuHelpUpdateCheck"), S("最新版の更新情報(&U)..."), none, true,
                [this] { mnuHelpUpdateCheck_Click(); });
    mnuHelp->addSeparator();
    addMenuItem(mnuHelp, QStringLiteral("mnuHelpAbort"), S("バージョン情報(&A)..."), none, true,
                [this] { mnuHelpAbort_Click(); });
}

// Makes two bars that work differently: command buttons pass their key to CommandDo, which tests
// the matching menu item, while page buttons call tlbView_ButtonClick with the page number.
void frmMain::BuildToolbars()
{
    struct Button
    {
        // The key is also the button's object name and the command given to CommandDo, so it must
        // match the keys known there.
        const char* key; // also the image key of ilsToolButton
        const char* tip;
        bool enabled;
        bool visible;
        // Buttons of one group must stand next to each other in the table, as a separator is put
        // wherever the number changes.
        int group;
    };
    const Button buttons[] = {
        {"New", "新規作成", true, true, 1},
        {"Open", "開く", true, true, 1},
        {"Save", "上書き保存", false, true, 1},
        {"Print", "印刷・Excelファイル出力", true, true, 2},
        {"Preview", "印刷プレビュー", false, false, 2},
        {"Cut", "切り取り", false, true, 3},
        {"Copy", "コピー", false, true, 3},
        {"Paste", "貼り付け", false, true, 3},
        {"InsertRow", "行挿入", false, true, 4},
        {"Clear", "クリア", false, true, 4},
        {"Delete", "削除", false, true, 4},
    };
    tlbToolBar = addToolBar(S("コマンド"));
    tlbToolBar->setObjectName(QStringLiteral("tlbToolBar"));
    tlbToolBar->setMovable(false);
    tlbToolBar->setIconSize(QSize(20, 20));
    // Starting with the first row's group keeps a separator from leading the bar.
    int group = 1;
    for (const Button& b : buttons) {
        // The groups run 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, which puts separators before Print, Cut
        // and InsertRow.
        if (b.group != group) {
            tlbToolBar->addSeparator();
            group = b.group;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction* a = tlbToolBar->addAction(toolButtonIcon(key), S(b.tip));
        a->setObjectName(key);
        a->setToolTip(S(b.tip));
        a->setEnabled(b.enabled);
        a->setVisible(b.visible);
        // A command button never stays pressed: it only passes its key on.
        connect(a, &QAction::triggered, this, [this, key] { CommandDo(key); });
        // The prefix keeps the buttons apart from the menu items in the shared map. The menu
        // refresh finds this bar's buttons by the same prefix, for example as tlbToolBar/Cut.
        m_actions.insert(QStringLiteral("tlbToolBar/") + key, a);
    }

    tlbView = new QToolBar(S("ページ"), this);
    tlbView->setObjectName(QStringLiteral("tlbView"));
    tlbView->setMovable(false);
    tlbView->setIconSize(QSize(20, 20));
    tlbView->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::LeftToolBarArea, tlbView);
    for (int i = 1; i <= 8; ++i) {
        // Every page but 1 and 3 gets a separator before it, so pages 2 and 3 stand together as
        // one block.
        if (i == 2 || i == 4 || i == 5 || i == 6 || i == 7 || i == 8)
            tlbView->addSeparator();
        // The width loops below look the buttons up as tlbView/K1 to tlbView/K8, so the key must
        // have that form.
        const QString key = modProjectModule::MakeKey(i, QStringLiteral("K"));
        QAction* a = tlbView->addAction(toolButtonIcon(S(kPages[i - 1].imageKey)), S(kPages[i - 1].caption));
        a->setObjectName(key);
        a->setToolTip(S(kPages[i - 1].tooltip));
        a->setCheckable(true);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, i] { tlbView_ButtonClick(i); });
        m_actions.insert(QStringLiteral("tlbView/") + key, a);
    }
    // The page buttons share the width of the widest.
    int widest = 0;
    // This takes two passes, because the widest button is known only after all eight have been
    // measured. The second sets a minimum, not a fixed width, so a button can still grow.
    for (int i = 1; i <= 8; ++i)
        if (QWidget* b = tlbView->widgetForAction(Action(QStringLiteral("tlbView/K%1").arg(i))))
            widest = std::max(widest, b->sizeHint().width());
    for (int i = 1; i <= 8; ++i)
        if (QWidget* b = tlbView->widgetForAction(Action(QStringLiteral("tlbView/K%1").arg(i))))
            b->setMinimumWidth(widest);
}

void frmMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("staStatusBar"));
    bar->setSizeGripEnabled(true);
    lblMessage = new QLabel(bar);
    lblMessage->setObjectName(QStringLiteral("Message"));
    // Plain text shows a message as it is written; by default QLabel would take text that looks
    // like markup for rich text.
    lblMessage->setTextFormat(Qt::PlainText);
    bar->addWidget(lblMessage);
    // The word on an entry stays until the user moves on: the user's input
    // anywhere in the program is watched for it (eventFilter).
    QCoreApplication::instance()->installEventFilter(this);
    prgProgressBar = new QProgressBar(bar);
    prgProgressBar->setObjectName(QStringLiteral("prgProgressBar"));
    prgProgressBar->setTextVisible(false);
    prgProgressBar->setFixedWidth(200);
    prgProgressBar->setMaximumHeight(14);
    // A range of 0 to 0 would make Qt show a moving busy bar, while 0 to 1 at value 0 is an empty
    // one.
    prgProgressBar->setRange(0, 1);
    prgProgressBar->setValue(0);
    bar->addWidget(prgProgressBar);
    prgProgressBar->hide();
    // The wrapper works on a bar that has the status bar as its Qt parent and is deleted with it.
    m_progress = std::make_unique<StatusProgressBar>(prgProgressBar);
}

// Needs BuildMenus to have run, as the recent files are inserted into the File menu. The material
// pictures are loaded before the test for "K", because the folder may bring a generic icon of its
// own.
void frmMain::InitResources()
{
    RefreshRecentFileMenu(9);
    ImageList& pictures = m_imageLists[QStringLiteral("ilsWallMaterialPictures")];
    ImageList& icons = m_imageLists[QStringLiteral("ilsWallMaterialIcons")];
    // The folder is a machine-wide setting, and the program's own path is handed over as the
    // fallback.
    const QString folder = m_registry.RegGetString(HKEY_LOCAL_MACHINE, clsRegistry::SetupKeyName(),
                                                   QStringLiteral("MaterialPicturesFolder"), m_registry.AppPath());
    modProjectModule::LoadMaterialPictures(pictures, icons, folder);
    // The generic icon "K" of a picture without an image of its own, also
    // when the folder holds pictures.
    if (!icons.Exists(QStringLiteral("K"))) {
        // The built-in set goes into scratch lists, so that "K" alone is taken over and the other
        // built-in pictures do not mix with those of the folder.
        ImageList builtInPictures, builtInIcons;
        // The scratch list takes over the icon size first, so that "K" comes out as large as the
        // icons it joins.
        builtInIcons.setImageWidth(icons.ImageWidth());
        builtInIcons.setImageHeight(icons.ImageHeight());
        modProjectModule::LoadMaterialPictures(builtInPictures, builtInIcons, QString());
        // If the built-in set has no "K" either, the list stays without one, and
        // GetWallMaterialIcon returns an empty icon for a picture that has none.
        if (builtInIcons.Exists(QStringLiteral("K")))
            icons.Add(QStringLiteral("K"), builtInIcons.Picture(QStringLiteral("K")));
    }
    // The eave shapes at the sizes the constructions page and its picker
    // draw them.
    modEavesShapePictures::Fill(m_imageLists[QStringLiteral("ilsGlassRoofTypePics")],
                                QSize(modEavesShapePictures::PictureWidth, modEavesShapePictures::PictureHeight));
    modEavesShapePictures::Fill(m_imageLists[QStringLiteral("ilsGlassRoofTypeIcons")],
                                QSize(modEavesShapePictures::IconWidth, modEavesShapePictures::IconHeight));
    ProjectModel& model = ProjectModel::Current();
    // Created only when the model has none, so a calculator already in use is kept. The model owns
    // it.
    if (!model.ExpressionCalc)
        model.ExpressionCalc = std::make_unique<clsExpressionCalc>();
}

// Uses find, so that an unknown name gives null instead of adding an empty list. The list stays
// the property of this window, and callers may just read it.
const ImageList* frmMain::ImageListNamed(const QString& Name) const
{
    auto it = m_imageLists.find(Name);
    return it == m_imageLists.end() ? nullptr : &it->second;
}
