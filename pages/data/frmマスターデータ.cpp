// The frame of the master-data dialog: controls, load and unload, first
// activation, close, tabs, menus, toolbar and pop-up menu.
#include "pages/data/frmマスターデータ.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "data/clsDataAccess.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "pages/data/MaterialPicturePicker.h"
#include "platform/ImageList.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/EditCommandKey.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/clsTabExtention.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityOther.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Accepts null, since ApplyEditMenu passes on whatever findChild returns for a toolbar button.
void setActionEnabled(QAction* a, bool enabled)
{
    if (a && a->isEnabled() != enabled)
        a->setEnabled(enabled);
}

void setActionText(QAction* a, const QString& text)
{
    if (a && a->text() != text)
        a->setText(text);
}

} // namespace

frmマスターデータ::frmマスターデータ(QWidget* Owner)
    : QDialog(Owner)
{
    setObjectName(QStringLiteral("frmマスターデータ"));
    setWindowTitle(Caption());
    setSizeGripEnabled(false);
    resize(1320, 680);
    // Builds the widgets only; the edit manager, the pop-up menu and the rows come with Load, so
    // mclsEditManager is null until then.
    BuildControls();
}

QString frmマスターデータ::Caption()
{
    return U("マスターデータ");
}

frmマスターデータ::~frmマスターデータ()
{
    // An opener that destroys the dialog without calling Unload still gets the window position
    // saved and the evaluator's variables given back.
    if (m_loaded)
        Unload();
}

clsEditFlexGrid* frmマスターデータ::Wrapper(const FlexGrid* Grid) const
{
    // Null before Load has created the edit manager.
    return mclsEditManager ? mclsEditManager->GetEditFlexGrid(Grid) : nullptr;
}

// ================================================================ controls

void frmマスターデータ::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mnuBar = new QMenuBar(this);
    mnuBar->setObjectName(QStringLiteral("mnuBar"));
    layout->setMenuBar(mnuBar);
    tlbToolBar = new QToolBar(this);
    tlbToolBar->setObjectName(QStringLiteral("tlbToolBar"));
    tlbToolBar->setIconSize(QSize(16, 16));
    layout->addWidget(tlbToolBar);
    // Needs both mnuBar and tlbToolBar, because it also adds the toolbar's buttons.
    BuildMenus();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 8);
    body->setSpacing(0);
    tabPage = new QTabBar(this);
    tabPage->setObjectName(QStringLiteral("tabPage"));
    tabPage->addTab(U("気象地区一覧"));
    tabPage->addTab(U("ガラス種別"));
    tabPage->addTab(U("壁体材料"));
    body->addWidget(tabPage);
    // A QTabBar has no pages of its own, so these frames stand in for them: tab n (counted from 1)
    // belongs to fraPage[n - 1], and SelectTab shows one at a time.
    for (int i = 0; i < 3; ++i) {
        auto* f = new QFrame(this);
        f->setObjectName(QStringLiteral("fraPage%1").arg(i));
        f->setFrameShape(QFrame::StyledPanel);
        fraPage[size_t(i)] = f;
        body->addWidget(f, 1);
    }
    layout->addLayout(body, 1);

    auto grid = [](QWidget* parent, const char* name) {
        auto* g = new FlexGrid(parent);
        g->setObjectName(QLatin1String(name));
        g->setEditable(2);
        g->setFont(QFont(U("ＭＳ Ｐゴシック")));
        return g;
    };
    auto* p0 = new QVBoxLayout(fraPage[0]);
    p0->setContentsMargins(4, 6, 4, 6);
    fgAreaPoint = grid(fraPage[0], "fgAreaPoint");
    p0->addWidget(fgAreaPoint);
    auto* p1 = new QVBoxLayout(fraPage[1]);
    p1->setContentsMargins(4, 6, 4, 6);
    p1->setSpacing(8);
    fgGlassClass = grid(fraPage[1], "fgGlassClass");
    p1->addWidget(fgGlassClass, 1);
    lblGlassClass = new QLabel(U("※遮へい係数 SC （基準値補正後） = 遮へい係数 SC （基準値補正前） × 遮へい係数 SC基準値"),
                               fraPage[1]);
    lblGlassClass->setObjectName(QStringLiteral("lblGlassClass"));
    p1->addWidget(lblGlassClass);
    auto* p2 = new QVBoxLayout(fraPage[2]);
    p2->setContentsMargins(4, 6, 4, 6);
    fgMaterial = grid(fraPage[2], "fgMaterial");
    p2->addWidget(fgMaterial);
    // Matches the tab bar, which starts on its first tab.
    fraPage[1]->hide();
    fraPage[2]->hide();

    stb = new QStatusBar(this);
    stb->setObjectName(QStringLiteral("stb"));
    stb->setSizeGripEnabled(true);
    layout->addWidget(stb);
}

void frmマスターデータ::BuildMenus()
{
    // Items start disabled, which also keeps their shortcuts from firing until ApplyEditMenu
    // enables them. The object name serves later as the key into m_itemEnabled.
    auto item = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& key = QKeySequence()) {
        QAction* a = menu->addAction(U(caption));
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setEnabled(false);
        return a;
    };
    QMenu* file = mnuBar->addMenu(U("ファイル(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuFileCancel = item(file, "mnuFileCancel", "内容を保存せずに閉じる(&U)");
    mnuFileClose = item(file, "mnuFileClose", "閉じる(&C)");
    // Its enabled state also decides whether the close box and Esc work, see closeEvent and
    // reject.
    mnuFileClose->setEnabled(true);
    connect(mnuFileClose, &QAction::triggered, this, [this] { CloseClick(); });

    QMenu* edit = mnuBar->addMenu(U("編集(&E)"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // The commands depend on the active control and its selection, so they are worked out anew
    // just before the menu is seen. The menu can be opened before Load, hence the test.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        if (mclsEditManager)
            RefreshEditMenu();
    });
    mnuEditCut = item(edit, "mnuEditCut", "切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = item(edit, "mnuEditCopy", "コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = item(edit, "mnuEditPaste", "貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    mnuEditInsertRow = item(edit, "mnuEditInsertRow", "行挿入(&I)", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    edit->addSeparator();
    mnuEditClear = item(edit, "mnuEditClear", "クリア(&L)");
    mnuEditClearOrDelete = item(edit, "mnuEditClearOrDelete", "クリア or 削除", QKeySequence(Qt::Key_Delete));
    mnuEditDelete = item(edit, "mnuEditDelete", "削除(&D)");
    edit->addSeparator();
    mnuEditModify = item(edit, "mnuEditModify", "名前の変更(&M)", QKeySequence(Qt::Key_F2));
    // mnuEditClearOrDelete is not in this table because it stands for no single command; it
    // chooses between two when triggered.
    const std::pair<QAction*, QString> keyed[] = {
        {mnuEditCut, EditCommandKey::Cut},     {mnuEditCopy, EditCommandKey::Copy},
        {mnuEditPaste, EditCommandKey::Paste}, {mnuEditInsertRow, EditCommandKey::InsertRow},
        {mnuEditClear, EditCommandKey::Clear}, {mnuEditDelete, EditCommandKey::Delete},
        {mnuEditModify, EditCommandKey::Modify},
    };
    // The init-capture makes a copy of the key: a structured binding cannot be captured by plain
    // name before C++20, and the table is gone when the slot runs.
    for (const auto& [action, key] : keyed)
        connect(action, &QAction::triggered, this, [this, key = key] { MenuItemClick(key); });
    // Clear goes before Delete, the same precedence ApplyEditMenu uses for the caption. The map is
    // asked instead of the items because one of the two is hidden whenever this item is enabled,
    // and a hidden action does not report itself as enabled.
    connect(mnuEditClearOrDelete, &QAction::triggered, this, [this] {
        if (m_itemEnabled.value(mnuEditClear->objectName()))
            MenuItemClick(EditCommandKey::Clear);
        else if (m_itemEnabled.value(mnuEditDelete->objectName()))
            MenuItemClick(EditCommandKey::Delete);
    });

    const std::pair<const char*, const char*> buttons[] = {
        {"Cut", "切り取り"}, {"Copy", "コピー"}, {"Paste", "貼り付け"},
        {"InsertRow", "行挿入"}, {"Clear", "クリア"}, {"Delete", "削除"},
    };
    // The key serves three purposes as the object name: ApplyEditMenu finds the button by it, Load
    // builds the icon's file name from it, and CommandDo takes it as the command.
    for (const auto& [key, tip] : buttons) {
        QAction* b = tlbToolBar->addAction(U(tip));
        b->setObjectName(QLatin1String(key));
        b->setToolTip(U(tip));
        b->setEnabled(false);
        const QString k = QLatin1String(key);
        connect(b, &QAction::triggered, this, [this, k] {
            // The button may still show an older state, so the commands are recomputed first and
            // CommandDo then tests the fresh one.
            RefreshEditMenu();
            CommandDo(k);
        });
    }
}

void frmマスターデータ::ConnectEvents()
{
    // The bar counts tabs from 0 and SelectTab from 1; an index of -1 means that no tab is
    // current.
    connect(tabPage, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0)
            SelectTab(i + 1);
    });
    for (FlexGrid* g : {fgAreaPoint, fgGlassClass, fgMaterial})
        connect(g, &FlexGrid::CellChanged, this, [this, g](int row, int col) { CellChanged(g, row, col); });
    // Calls ApplyEditMenu and not RefreshEditMenu, so the manager's state is taken over as it
    // stands without another StateRefresh.
    connect(mclsEditManager, &clsEditManager::ChengeEditMenu, this, [this] { ApplyEditMenu(); });
    // The word on an entry (a refusal, a bounded value) in the status bar,
    // cleared by the next accepted entry, as on the pages.
    connect(mclsEditManager, &clsEditManager::EntryNoticeChanged, this, [this](const QString& Message) {
        if (Message.isEmpty())
            stb->clearMessage();
        else
            stb->showMessage(Message);
    });
    connect(mPopupMenu, &clsPopupMenu::Click, this, [this](int, const QString& tag, int) { CommandDo(tag); });
    // (Text copied in another program while the dialog is active: the edit
    // manager follows the clipboard and raises ChengeEditMenu, so that
    // Paste and Ctrl+V follow it at once.)
    // Each grid's own wrapper: its row events reach the rules whether or not
    // the grid is the active control at the moment.
    using W = clsEditFlexGrid;
    for (FlexGrid* g : {fgAreaPoint, fgGlassClass, fgMaterial}) {
        // The wrappers come from the edit manager, so this method must run after Load has set it
        // up.
        W* w = Wrapper(g);
        connect(w, &W::PupupMenuShow, this, [this](int, int) { PopupMenuShow(); });
        connect(w, &W::QueryDeleteRows, this,
                [this, g](int r1, int r2, bool& cancel, bool cut) { QueryDeleteRows(g, r1, r2, cancel, cut); });
        connect(w, &W::BeforeInsertRows, this,
                [this, g](int r1, int r2, bool& cancel) { BeforeInsertRows(g, r1, r2, cancel); });
        connect(w, &W::AfterInsertRows, this, [this, g](int r1, int r2) { AfterInsertRows(g, r1, r2); });
        connect(w, &W::AfterDeleteRows, this, [this, g] { AfterDeleteRows(g); });
        connect(w, &W::AfterPasteRows, this,
                [this, g](int r1, int r2, QList<QVariant>&, int) { AfterPasteRows(g, r1, r2); });
        connect(w, &W::PupupButtonClick, this, [this, g](int row, int col) { PopupButtonClick(g, row, col); });
    }
}

// ===================================================================== load

void frmマスターデータ::Load()
{
    // A second load would copy the sample variables over the saved evaluator state and lose the
    // page's own.
    if (m_loaded)
        return;
    clsDataMaster* master = clsDataMaster::Current();
    if (master && master->DataAccess().ReadOnly())
        setWindowTitle(windowTitle() + U(" [読み取り専用]"));
    if (IMainWindow* main = IMainWindow::Current())
        if (const ImageList* images = main->ImageListNamed(QStringLiteral("ilsToolButton")))
            modUtilityOther::SetToolbarImages(tlbToolBar, *images);
    // Buttons without a picture in the list take the program's command icons.
    for (QAction* a : tlbToolBar->actions())
        if (a->icon().isNull())
            a->setIcon(QIcon(QStringLiteral(":/icons/cmd-") + a->objectName().toLower() + QStringLiteral(".svg")));
    for (QWidget* f : fraPage) {
        f->setBackgroundRole(QPalette::Button);
        f->setAutoFillBackground(true);
    }
    auto* tabs = new clsTabExtention(this);
    tabs->InitClass(this, tabPage);
    mclsEditManager = new clsEditManager(this);
    mclsEditManager->InitClass(this);
    mPopupMenu = new clsPopupMenu(this);
    mPopupMenu->InitClass();
    // The evaluator is shared with the indoor-data page: keep its state to
    // give it back at unload.
    if (clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get()) {
        // The copy has to be taken before ClearVariables, or Unload would give back an empty set.
        m_savedCalc = std::make_unique<clsExpressionCalc>(*calc);
        calc->ClearVariables();
        calc->setVariable(QStringLiteral("to"), QStringLiteral("32"));
        calc->setVariable(QStringLiteral("tr"), QStringLiteral("26"));
    }
    clsRegistry::Program().LoadWindowPosition(this, U("マスターデータ"));
    modHelp::SetHelpContext(this, 78);
    // Set before the rows are read, so that Unload still restores the evaluator if reading them
    // raises an error.
    m_loaded = true;
    InitGrids();
    // The events are connected before LoadData, so cell changes that the grids report while being
    // filled reach CellChanged as well.
    ConnectEvents();
    SetGridColors();
    LoadData();
    // The current tab does not change here, so currentChanged does not fire; the direct call sets
    // the visible frame and the help topic.
    SelectTab(tabPage->currentIndex() + 1);
    // Armed last, so an activation that arrives during the load shows no message yet.
    m_firstActivation = true;
}

void frmマスターデータ::Unload()
{
    if (!m_loaded)
        return;
    // Cleared first, so a further call, such as the destructor's after the opener's, returns at
    // once, and HasChanges answers false from here on.
    m_loaded = false;
    clsRegistry::Program().SaveWindowPosition(this, U("マスターデータ"));
    if (mclsEditManager)
        mclsEditManager->TermClass();
    if (mPopupMenu)
        mPopupMenu->TermClass();
    // The evaluator may no longer exist; the saved copy is then simply dropped.
    if (m_savedCalc) {
        if (clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get())
            *calc = *m_savedCalc;
        m_savedCalc.reset();
    }
    m_picker.reset();
}

void frmマスターデータ::SetGridColors()
{
    mclsEditManager->FlexGridsSetColors(
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color, -1,
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleBack).Color,
        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleText).Color, -1, -1, -1);
}

// ============================================== activation and closing

bool frmマスターデータ::event(QEvent* Event)
{
    // The flag is tested here as well as in FirstActivate, since a window is activated many times
    // but the messages belong to the first time.
    if (Event->type() == QEvent::WindowActivate && m_firstActivation)
        FirstActivate();
    return QDialog::event(Event);
}

void frmマスターデータ::FirstActivate()
{
    if (!m_firstActivation)
        return;
    // Cleared before any message box opens: closing the box activates the dialog again, which
    // would otherwise bring up the message a second time.
    m_firstActivation = false;
    m_dataChanged = false;
    clsDataMaster* master = clsDataMaster::Current();
    // The cause follows when another program was writing the file at the
    // start.
    const auto withCause = [](QString text, const clsDataAccess* access) {
        // A null access or an empty cause leaves the text as it is.
        if (const QString cause = access ? access->HeldForWritingCause() : QString(); !cause.isEmpty())
            text += QStringLiteral("\r\n\r\n") + cause;
        return text;
    };
    clsDataUser* user = clsDataUser::Current();
    // At most one message appears. A read-only master file comes first because it locks the three
    // grids, which covers what the user-data message would say.
    if (master && master->DataAccess().ReadOnly())
        MsgBox(withCause(U("マスターデータは読み取り専用になっています。\r\n内容は変更できません。"), &master->DataAccess()),
               MessageBoxService::OKOnly | MessageBoxService::Exclamation);
    else if (!UserDataWritable())
        MsgBox(withCause(U("ユーザーデータは読み取り専用になっています。\r\nガラス種別と壁体材料は変更できません。"),
                         user ? &user->DataAccess() : nullptr),
               MessageBoxService::OKOnly | MessageBoxService::Exclamation);
}

bool frmマスターデータ::CloseClick()
{
    // SaveData can show a question or a message; a close requested while it is still running is
    // refused here and does not start a second save.
    if (m_closing)
        return false;
    m_closing = true;
    // False after Cancel, a faulty cell or a failed write; the dialog then stays open with its
    // edits and DataChanged is left as it was.
    const bool close = SaveData();
    m_closing = false;
    if (!close)
        return false;
    // An activation still queued must not clear the flag any more.
    m_firstActivation = false;
    m_dataChanged = true;
    accept();
    return true;
}

QStringList frmマスターデータ::GridTexts(const FlexGrid* Grid)
{
    // The leading row count makes the list 1 + Rows - FixedRows entries long, which
    // UserRowsChanged relies on: 12 rows with 2 fixed give 11 entries.
    QStringList texts{QString::number(Grid->Rows())};
    for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        // The row's ID goes in front of the cell texts, so replacing a row by another with the
        // same texts still counts as a change.
        QStringList row{Grid->RowData(r).toString()};
        for (int c = 0; c < Grid->Cols(); ++c)
            row << Grid->TextMatrix(r, c);
        texts << row.join(QLatin1Char('\t'));
    }
    return texts;
}

QStringList frmマスターデータ::GridTexts() const
{
    // The order of the grids is part of the format: DistrictsChanged reads the front of the stored
    // list and UserRowsChanged the rest.
    return GridTexts(fgAreaPoint) + GridTexts(fgGlassClass) + GridTexts(fgMaterial);
}

bool frmマスターデータ::HasChanges() const
{
    return m_loaded && GridTexts() != m_storedTexts;
}

bool frmマスターデータ::DistrictsChanged() const
{
    // The districts' rows lead the stored texts.
    const QStringList districts = GridTexts(fgAreaPoint);
    // A district row added or removed alters the count in the first entry, so lists of different
    // length cannot compare as equal.
    return m_loaded && m_storedTexts.mid(0, districts.size()) != districts;
}

bool frmマスターデータ::UserRowsChanged() const
{
    // The stored count is used, not the grid's present one, so the cut falls at the first stored
    // glass entry whatever has happened to the district rows. A stored 12 with 2 fixed rows gives
    // 12 - 2 + 1 = 11 entries to skip.
    const qsizetype districts = m_storedTexts.value(0).toInt() - fgAreaPoint->FixedRows() + 1;
    return m_loaded && m_storedTexts.mid(districts) != GridTexts(fgGlassClass) + GridTexts(fgMaterial);
}

void frmマスターデータ::closeEvent(QCloseEvent* Event)
{
    // The close box runs Close, which hides the dialog itself.
    Event->ignore();
    if (mnuFileClose->isEnabled())
        CloseClick();
}

void frmマスターデータ::reject()
{
    // Esc arrives here. The base class's reject is not called, so Esc cannot get past the save
    // question.
    if (mnuFileClose->isEnabled())
        CloseClick();
}

// ===================================================================== tabs

void frmマスターデータ::SelectTab(int Index)
{
    // Also catches the 0 that Load would pass if the bar had no current tab.
    if (Index < 1 || Index > 3)
        return;
    // Setting the index raises currentChanged, which calls this method again; the indexes are
    // equal by then, so the nested call goes no deeper.
    if (tabPage->currentIndex() != Index - 1)
        tabPage->setCurrentIndex(Index - 1);
    for (int i = 0; i < 3; ++i)
        fraPage[size_t(i)]->setVisible(i == Index - 1);
    // The tabs' help topics follow the dialog's own 78: tab 1 has 79 and tab 3 has 81.
    modHelp::SetHelpContext(this, 78 + Index);
}

// ====================================================== menus and toolbar

void frmマスターデータ::RefreshEditMenu()
{
    if (!mclsEditManager)
        return;
    // StateRefresh has to come first, because ApplyEditMenu only copies what the manager holds.
    mclsEditManager->StateRefresh();
    ApplyEditMenu();
}

void frmマスターデータ::ApplyEditMenu()
{
    clsEditManager* m = mclsEditManager;
    if (!m)
        return;
    // One menu item serves both kinds of paste; inserting takes precedence and lends its caption,
    // and the item is enabled when either is possible.
    setActionText(mnuEditPaste, m->InsertPasteEnabled() ? m->InsertPasteCaption() : m->PasteCaption());
    setActionText(mnuEditModify, m->ModifyCaption().isEmpty() ? U("名前の変更(&M)") : m->ModifyCaption());
    setActionEnabled(mnuEditCut, m->CutEnabled());
    setActionEnabled(mnuEditCopy, m->CopyEnabled());
    setActionEnabled(mnuEditPaste, m->InsertPasteEnabled() || m->PasteEnabled());
    setActionEnabled(mnuEditInsertRow, m->InsertRowEnabled());
    // The Delete key runs Clear whenever clearing is possible, else Delete;
    // the menu shows that item with the key and the other action beside it.
    auto set = [this](QAction* a, bool visible, bool enabled) {
        // Qt keeps a hidden action disabled whatever setEnabled asks for, so the wanted state is
        // also recorded in m_itemEnabled for the places that need it.
        a->setVisible(visible);
        a->setEnabled(enabled);
        m_itemEnabled.insert(a->objectName(), enabled);
    };
    // With both commands possible, the combined item shows the caption of Clear with the Delete
    // key, Delete stands beside it, and the plain Clear item is hidden as a duplicate.
    if (m->ClearEnabled()) {
        set(mnuEditClear, false, true);
        set(mnuEditClearOrDelete, true, true);
        mnuEditClearOrDelete->setText(mnuEditClear->text());
        set(mnuEditDelete, true, m->DeleteEnabled());
    } else if (m->DeleteEnabled()) {
        set(mnuEditClear, true, false);
        set(mnuEditClearOrDelete, true, true);
        mnuEditClearOrDelete->setText(mnuEditDelete->text());
        set(mnuEditDelete, false, true);
    } else {
        set(mnuEditClear, false, false);
        set(mnuEditClearOrDelete, true, false);
        // With neither possible, the menu keeps the same two entries as in the first case, both
        // greyed.
        mnuEditClearOrDelete->setText(mnuEditClear->text());
        set(mnuEditDelete, true, false);
    }
    setActionEnabled(mnuEditModify, m->ModifyEnabled());

    const std::pair<const char*, QAction*> follow[] = {
        {"Cut", mnuEditCut},           {"Copy", mnuEditCopy},   {"Paste", mnuEditPaste},
        {"InsertRow", mnuEditInsertRow}, {"Clear", mnuEditClear}, {"Delete", mnuEditDelete},
    };
    for (const auto& [key, item] : follow) {
        QAction* b = tlbToolBar->findChild<QAction*>(QLatin1String(key));
        // The hidden item is the one whose command the combined item has taken over, so its button
        // must follow the map: when clearing is possible mnuEditClear is hidden, yet the Clear
        // button has to work.
        const bool enabled = item->isVisible() ? item->isEnabled() : m_itemEnabled.value(item->objectName());
        setActionEnabled(b, enabled);
        if (b && item == mnuEditPaste) {
            // The button's tip follows the menu's wording, which changes between the two kinds of
            // paste.
            const QString tip = clsEditManager::CaptionText(mnuEditPaste->text());
            if (b->toolTip() != tip)
                b->setToolTip(tip);
        }
    }
}

void frmマスターデータ::MenuItemClick(const QString& Key)
{
    if (!mclsEditManager)
        return;
    EditCommandKey::Run(*mclsEditManager, Key);
}

void frmマスターデータ::CommandDo(const QString& Key)
{
    const std::pair<QString, QAction*> items[] = {
        {EditCommandKey::Cut, mnuEditCut},     {EditCommandKey::Copy, mnuEditCopy},
        {EditCommandKey::Paste, mnuEditPaste}, {EditCommandKey::InsertRow, mnuEditInsertRow},
        {EditCommandKey::Clear, mnuEditClear}, {EditCommandKey::Delete, mnuEditDelete},
    };
    for (const auto& [key, item] : items) {
        // Modify is not in the table, so that key ends the loop without effect.
        if (key != Key)
            continue;
        // The same test as for the buttons. The pop-up menu's click comes here without a refresh
        // and relies on the state PopupMenuShow has just set.
        const bool enabled = item->isVisible() ? item->isEnabled() : m_itemEnabled.value(item->objectName());
        if (enabled)
            MenuItemClick(key);
        return;
    }
}

void frmマスターデータ::PopupMenuShow()
{
    // Brings the flags up to date before the menu opens, since CommandDo will test them when an
    // entry is chosen.
    RefreshEditMenu();
    // The one menu object is reused for each showing; without this the entries of earlier showings
    // would pile up.
    mPopupMenu->Clear();
    mclsEditManager->AddPopupMenuCommands(*mPopupMenu);
    mPopupMenu->Show(-1, -1);
}
