// The systems page: window, life cycle, view state, Edit menu and pop-up
// menus. The tree's operations are in frm系統登録Tree.cpp, the list pane in
// frm系統登録List.cpp.
#include "pages/data/frm系統登録.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "calc/clsSeriesSets.h"
#include "data/GeneralDataItems.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsRegistry.h"
#include "model/clsRooms.h"
#include "pages/data/SeriesDragListView.h"
#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/SeriesTreeRules.h"
#include "pages/data/frm系統の選択.h"
#include "platform/ImageList.h"
#include "ui/EditCommandKey.h"
#include "ui/OwnerMenuKey.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modHelp.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityFormWidgets.h"
#include "ui/modUtilityOther.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QSvgRenderer>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int HelpContextPage = 64;
// Pixels; handed to the registry as the default for the stored tree width.
constexpr std::int32_t DefaultTreePaneWidth = 240;

// Renders one of the program's SVG pictures at a size, on a transparent ground.
QImage renderSvg(const QString& Resource, const QSize& Size)
{
    // A new QImage has undefined pixels, so it is filled before painting. If the resource can't be
    // read, the result is still a transparent image of the full size, not a null one, and callers
    // can cut it up as usual.
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(Resource);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return image;
}

// Counted up by each constructor and not counted down when a page goes, so a later page doesn't
// get the number of an earlier one.
int pageInstances = 0;

} // namespace

frm系統登録::frm系統登録(QWidget* parent)
    : DocumentPage(parent)
    , m_instance(++pageInstances)
{
    setObjectName(QStringLiteral("frm系統登録"));
    setWindowTitle(QStringLiteral("系統登録"));
    SetHelpContextID(HelpContextPage);
    // Only the widgets are made here. Menus, stored settings and the document's data wait for
    // Load.
    BuildControls();
}

frm系統登録::~frm系統登録()
{
    // Does nothing if Unload has already run or the page was never loaded.
    Unload();
}

// Creates the widgets first and connects the handlers last. The order matters: QTabBar makes the
// first added tab current and signals it, and an earlier connection would run tabList_Click before
// the page has loaded anything. The widgets belong to their Qt parents, so nothing is deleted by
// hand.
void frm系統登録::BuildControls()
{
    splPane = new QSplitter(Qt::Horizontal, this);
    splPane->setObjectName(QStringLiteral("splPane"));
    splPane->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splPane);

    // The tree pane: the tool bar above the tree, the move buttons beside it.
    fraPaneTree = new QWidget(splPane);
    fraPaneTree->setObjectName(QStringLiteral("fraPaneTree"));
    fraTreeTool = new QWidget(fraPaneTree);
    fraTreeTool->setObjectName(QStringLiteral("fraTreeTool"));
    fraTreeTool->setAutoFillBackground(true);
    fraTreeTool->setBackgroundRole(QPalette::Button);
    auto makeButton = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), fraTreeTool);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdTreeCreate = makeButton("cmdTreeCreate", "新規作成");
    cmdTreeName = makeButton("cmdTreeName", "名前の変更");
    cmdTreeDelete = makeButton("cmdTreeDelete", "削除...");
    cmdTreeMove = makeButton("cmdTreeMove", "階層移動...");
    auto* tools = new QHBoxLayout(fraTreeTool);
    tools->setContentsMargins(4, 4, 4, 4);
    tools->setSpacing(4);
    for (QPushButton* b : {cmdTreeCreate, cmdTreeName, cmdTreeDelete, cmdTreeMove})
        tools->addWidget(b);
    tools->addStretch(1);

    tvwTree = new SeriesDropTreeView(fraPaneTree);
    tvwTree->setObjectName(QStringLiteral("tvwTree"));
    tvwTree->setHeaderHidden(true);
    tvwTree->setColumnCount(1);
    tvwTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // No user action opens a label editor by itself; renaming has to be started from code. That
    // also leaves the double click free for the handler connected below.
    tvwTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwTree->setExpandsOnDoubleClick(false);
    tvwTree->setContextMenuPolicy(Qt::CustomContextMenu);
    tvwTree->setIconSize(QSize(16, 16));

    cmdMoveUp = new QToolButton(fraPaneTree);
    cmdMoveUp->setObjectName(QStringLiteral("cmdMoveUp"));
    cmdMoveUp->setToolTip(QStringLiteral("系統を上に移動"));
    cmdMoveDown = new QToolButton(fraPaneTree);
    cmdMoveDown->setObjectName(QStringLiteral("cmdMoveDown"));
    cmdMoveDown->setToolTip(QStringLiteral("系統を下に移動"));

    auto* moveButtons = new QVBoxLayout;
    moveButtons->setContentsMargins(0, 0, 0, 0);
    moveButtons->addWidget(cmdMoveUp);
    moveButtons->addWidget(cmdMoveDown);
    moveButtons->addStretch(1);
    auto* treeRow = new QHBoxLayout;
    treeRow->setContentsMargins(4, 0, 4, 4);
    treeRow->addWidget(tvwTree, 1);
    treeRow->addLayout(moveButtons);
    auto* treePane = new QVBoxLayout(fraPaneTree);
    treePane->setContentsMargins(0, 0, 0, 0);
    treePane->setSpacing(4);
    treePane->addWidget(fraTreeTool);
    treePane->addLayout(treeRow, 1);

    // The list pane: the tabs over the two lists and the panel, the
    // assignment button and the legend below.
    fraPaneList = new QWidget(splPane);
    fraPaneList->setObjectName(QStringLiteral("fraPaneList"));
    tabList = new QTabBar(fraPaneList);
    tabList->setObjectName(QStringLiteral("tabList"));
    tabList->addTab(QStringLiteral("室全体"));
    tabList->addTab(QStringLiteral("室内・外気"));
    tabList->addTab(QStringLiteral("内部・方位・外気"));
    tabList->setExpanding(false);
    tabList->setDrawBase(false);

    for (int i = 0; i < 2; ++i) {
        auto* list = new SeriesDragListView(fraPaneList);
        list->setObjectName(QStringLiteral("lvwList%1").arg(i));
        // List 0 shows the load zones, of which several can be assigned at once; list 1 shows
        // child systems and takes a single selection.
        list->setSelectionMode(i == 0 ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        list->setSortingEnabled(false);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->setAllColumnsShowFocus(true);
        list->setUniformRowHeights(true);
        list->header()->setSectionsClickable(true);
        list->header()->setSectionsMovable(true);
        list->header()->setStretchLastSection(true);
        lvwList[std::size_t(i)] = list;
    }
    lvwList[0]->setIconSize(QSize(20, 16));
    lvwList[0]->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("階"), QStringLiteral("室負荷ゾーン"),
                                 QStringLiteral("他系統担当の室負荷ゾーン")});
    lvwList[0]->setColumnWidth(0, 220);
    lvwList[0]->setColumnWidth(1, 50);
    lvwList[0]->setColumnWidth(2, 160);
    // The last column keeps the width of its title rather than the room
    // left beside the others, which may be too little for it.
    lvwList[0]->header()->setStretchLastSection(false);
    // At least 160, more if the title needs it: a hint of 190 gives 190, a hint of 120 gives 160.
    lvwList[0]->setColumnWidth(3, std::max(160, lvwList[0]->header()->sectionSizeHint(3)));
    lvwList[1]->setIconSize(QSize(16, 16));
    // Child systems carry no zones: only the zone list's rows are dragged.
    lvwList[1]->setDragEnabled(false);
    lvwList[1]->setHeaderLabels({QStringLiteral("名前")});
    lvwList[1]->hide();

    pnlListNothing = new QLabel(QStringLiteral("該当する室負荷ゾーンはありません。"), fraPaneList);
    pnlListNothing->setObjectName(QStringLiteral("pnlListNothing"));
    pnlListNothing->setAlignment(Qt::AlignCenter);
    pnlListNothing->setFrameShape(QFrame::StyledPanel);
    pnlListNothing->setAutoFillBackground(true);
    pnlListNothing->setMargin(12);
    pnlListNothing->installEventFilter(this);

    auto* lists = new QGridLayout;
    lists->setContentsMargins(0, 0, 0, 0);
    // Both lists and the panel share one grid cell, so switching between them moves nothing else.
    // The panel is centred at its own size over the list instead of filling the cell.
    lists->addWidget(lvwList[0], 0, 0);
    lists->addWidget(lvwList[1], 0, 0);
    lists->addWidget(pnlListNothing, 0, 0, Qt::AlignCenter);

    cmdListMove = new QPushButton(QStringLiteral("室負荷ゾーンの集計先設定..."), fraPaneList);
    cmdListMove->setObjectName(QStringLiteral("cmdListMove"));
    cmdListMove->setAutoDefault(false);
    auto* mark = new QLabel(QStringLiteral("※"), fraPaneList);
    mark->setAlignment(Qt::AlignTop);
    auto* legend = new QLabel(QStringLiteral("室全体 ＝ 室内負荷＋外気負荷\n室内 ＝ 内部負荷＋方位負荷"), fraPaneList);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(cmdListMove, 0, Qt::AlignTop);
    bottom->addSpacing(16);
    bottom->addWidget(mark);
    bottom->addWidget(legend);
    bottom->addStretch(1);

    auto* listPane = new QVBoxLayout(fraPaneList);
    listPane->setContentsMargins(4, 4, 4, 4);
    listPane->setSpacing(0);
    listPane->addWidget(tabList);
    listPane->addLayout(lists, 1);
    listPane->addSpacing(6);
    listPane->addLayout(bottom);

    splPane->addWidget(fraPaneTree);
    splPane->addWidget(fraPaneList);
    // Extra width goes to the list pane when the window grows; the tree pane keeps the width the
    // user gave it.
    splPane->setStretchFactor(0, 0);
    splPane->setStretchFactor(1, 1);
    // The splitter can't be dragged so far that the tool bar's buttons are cut off.
    fraPaneTree->setMinimumWidth(fraTreeTool->sizeHint().width());

    // Handlers.
    connect(cmdTreeCreate, &QPushButton::clicked, this, [this] { cmdTreeCreate_Click(); });
    connect(cmdTreeName, &QPushButton::clicked, this, [this] { cmdTreeName_Click(); });
    connect(cmdTreeDelete, &QPushButton::clicked, this, [this] { cmdTreeDelete_Click(); });
    connect(cmdTreeMove, &QPushButton::clicked, this, [this] { cmdTreeMove_Click(); });
    connect(cmdMoveUp, &QToolButton::clicked, this, [this] { cmdMoveUp_Click(); });
    connect(cmdMoveDown, &QToolButton::clicked, this, [this] { cmdMoveDown_Click(); });
    connect(cmdListMove, &QPushButton::clicked, this, [this] { cmdListMove_Click(); });
    // m_quietSelection is above zero while code rebuilds the tree or moves the selection itself.
    // The handler stays silent then, and that code calls NodeClick once when it is done.
    connect(tvwTree, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_quietSelection == 0)
            NodeClick();
    });
    connect(tvwTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { tvwTree_ItemChanged(item); });
    connect(tvwTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        // The root stays expanded.
        if (item == tvwTree->topLevelItem(0))
            item->setExpanded(true);
    });
    connect(tvwTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // Renames only the current node, and only while the button allows it, so the double click
        // follows the same rule as the button.
        if (item && item == tvwTree->currentItem() && cmdTreeName->isEnabled())
            cmdTreeName_Click();
    });
    connect(tvwTree, &QTreeWidget::customContextMenuRequested, this, [this] { ShowTreeMenu(); });
    // The view asks the page through these callbacks and passes its boolean answer on, which keeps
    // the drop handling with the page.
    tvwTree->DragOver = [this](const QMimeData* data, const QPoint& pos) { return tvwTree_OLEDragOver(data, pos); };
    tvwTree->Drop = [this](const QMimeData* data, const QPoint& pos) { return tvwTree_OLEDragDrop(data, pos); };
    connect(tabList, &QTabBar::currentChanged, this, [this] { tabList_Click(); });
    for (int i = 0; i < 2; ++i) {
        SeriesDragListView* list = lvwList[std::size_t(i)];
        // The list's index is captured by value, since the loop variable is gone when the click
        // comes.
        connect(list->header(), &QHeaderView::sectionClicked, this, [this, i](int column) { lvwList_ColumnClick(i, column); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, i] { lvwList_DblClick(i); });
        connect(list, &QTreeWidget::customContextMenuRequested, this, [this] { ShowListMenu(); });
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
            // The lists exist from the constructor on, the edit manager only from Load on.
            if (mclsEditManager)
                mclsEditManager->EditMenuRefresh();
        });
        list->StartDrag = [this] { return lvwList_OLEStartDrag(); };
        list->CompleteDrag = [this](Qt::DropAction action) { lvwList_OLECompleteDrag(action); };
    }
}

clsSeriesSets* frm系統登録::Sets() const
{
    // A borrowed pointer, fetched anew on each call instead of being kept, so that it follows the
    // current project. It can be null; LoadView tests for that.
    return ProjectModel::Current().SeriesSets.get();
}

clsRooms* frm系統登録::Rooms() const
{
    return ProjectModel::Current().Rooms.get();
}

void frm系統登録::MarkModified()
{
    if (clsDataDocument* document = clsDataDocument::Current())
        document->DataAccess().SetModified(true);
}

// ====================================================== life cycle

void frm系統登録::Load()
{
    // A second call does nothing, so the managers are not created twice and their signals not
    // connected twice.
    if (m_loaded)
        return;
    m_loaded = true;
    modUtilityForm::SetBusyPointer(true);

    mclsEditManager = std::make_unique<clsEditManager>();
    mclsEditManager->InitClass(this);
    // The page's own commands are registered before the main window gets the manager. Each key
    // here needs its branch in mclsEditManager_AfterOwnerMenuClick, or choosing it has no effect.
    for (const QString& key : {OwnerMenuKey::SeriesCreate, OwnerMenuKey::SeriesMove, OwnerMenuKey::LoadZoneMove,
                               OwnerMenuKey::AllSelect})
        mclsEditManager->OwnerMenuAdd(key);
    connect(mclsEditManager.get(), &clsEditManager::ChengeEditMenu, this, [this] { mclsEditManager_ChengeEditMenu(); });
    connect(mclsEditManager.get(), &clsEditManager::AfterOwnerMenuClick, this,
            [this](const QString& key) { mclsEditManager_AfterOwnerMenuClick(key); });
    connect(mclsEditManager.get(), &clsEditManager::AfterEditDeleteClick, this,
            [this] { mclsEditManager_AfterEditDeleteClick(); });
    connect(mclsEditManager.get(), &clsEditManager::AfterEditModifyClick, this,
            [this] { mclsEditManager_AfterEditModifyClick(); });
    // The main window gets a plain pointer while the page keeps ownership, so Unload has to take
    // it back before the manager is destroyed.
    if (IMainWindow* main = IMainWindow::Current())
        main->setEditManager(mclsEditManager.get());
    mPopupMenu = std::make_unique<clsPopupMenu>();
    mPopupMenu->InitClass();
    // A chosen item is passed to the main window as a command by its tag, instead of calling this
    // page's handler directly.
    connect(mPopupMenu.get(), &clsPopupMenu::Click, this, [](int, const QString& tag, int) {
        if (IMainWindow* main = IMainWindow::Current())
            main->CommandDo(tag);
    });

    clsRegistry& registry = clsRegistry::Program();
    const std::int32_t treeWidth = registry.GetFormSettingLong(this, QStringLiteral("SeriesListWidth"), DefaultTreePaneWidth);
    // QSplitter fits these sizes to the width it really has, so they need not add up. The floor of
    // 400 covers a page not yet laid out: at width 500 and tree width 240 the list asks for 400,
    // not 260.
    splPane->setSizes({std::max<int>(treeWidth, fraPaneTree->minimumWidth()), std::max(400, width() - treeWidth)});
    // Comes after BuildControls has set the built-in widths, so that stored ones replace them.
    registry.LoadColumnWidths(this, QStringLiteral("RoomListInfo"), lvwList[0]->header());
    registry.LoadColumnWidths(this, QStringLiteral("SeriesListInfo"), lvwList[1]->header());
    modHelp::SetHelpContext(this, HelpContextPage);

    // InitControls sets m_currentTab and creates the pictures, so both stand before LoadView
    // builds the tree and calls NodeClick and tabList_Click.
    InitControls();
    LoadView();
    modUtilityForm::SetBusyPointer(false);
}

void frm系統登録::Unload()
{
    // A page that was never loaded must not write its built-in widths over the stored ones, and
    // the destructor must not repeat an earlier Unload.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    clsRegistry& registry = clsRegistry::Program();
    const QList<int> sizes = splPane->sizes();
    if (!sizes.isEmpty())
        registry.SaveFormSettingDWord(this, QStringLiteral("SeriesListWidth"), sizes.front());
    registry.SaveColumnWidths(this, QStringLiteral("RoomListInfo"), lvwList[0]->header());
    registry.SaveColumnWidths(this, QStringLiteral("SeriesListInfo"), lvwList[1]->header());
    // Withdraws the manager only if it is still this page's. Another page may have set its own
    // meanwhile, and clearing that would leave it without an Edit menu.
    if (IMainWindow* main = IMainWindow::Current())
        if (main->EditManager() == mclsEditManager.get())
            main->setEditManager(nullptr);
    // The managers are ended but not freed here; they live as long as the page, so null tests
    // elsewhere still find them after Unload.
    if (mclsEditManager)
        mclsEditManager->TermClass();
    if (mPopupMenu)
        mPopupMenu->TermClass();
}

void frm系統登録::DataUpdate(bool& Cancel)
{
    Cancel = false;
    // An open or pending rename is settled first. If it is refused, the caller is told to stop and
    // the view state is not written.
    if (!CommitEdit()) {
        Cancel = true;
        return;
    }
    SaveView();
}

QStringList frm系統登録::StoreAllItCan()
{
    QStringList refused;
    // Unlike DataUpdate this doesn't stop at a refusal: it notes the name as not stored and still
    // saves the view. CommitEdit stands on the left so that it is always run and
    // m_renameRefusalShown is read after it.
    if (!CommitEdit() || m_renameRefusalShown)
        refused << QStringLiteral("系統名");
    SaveView();
    return refused;
}

void frm系統登録::InitControls()
{
    // Measured again because the style or font at loading time can differ from those in the
    // constructor.
    fraPaneTree->setMinimumWidth(fraTreeTool->sizeHint().width());
    m_currentTab = 1;

    // The seven load-zone pictures, 20 x 16 each, from one strip.
    ilsLoadZone = std::make_unique<ImageList>();
    ilsLoadZone->setImageWidth(20);
    ilsLoadZone->setImageHeight(16);
    ilsLoadZone->setUseMaskColor(false);
    // The strip is drawn 140 wide, and 140 / 20 gives the seven pictures. One more picture would
    // need 20 more here.
    modUtilityOther::ImageListFromStrip(*ilsLoadZone, renderSvg(QStringLiteral(":/icons/loadzone-strip.svg"), QSize(140, 16)),
                                        QString(), 20, 16);
    m_dragCursor = QPixmap::fromImage(renderSvg(QStringLiteral(":/icons/loadzone-drag-cursor.svg"), QSize(32, 32)));
    for (SeriesDragListView* list : lvwList)
        list->DragCursor = m_dragCursor;

    // Remembers the caption BuildControls gave the fourth column, before LoadView can lead to any
    // change of it.
    m_fourthCaption = lvwList[0]->headerItem()->text(3);

    // The move buttons take the main window's pictures "Prev" and "Next".
    IMainWindow* main = IMainWindow::Current();
    // Each step passes a miss on: without a main window or list the images are null, and the
    // buttons fall back to the style's arrows.
    const ImageList* tools = main ? main->ImageListNamed(QStringLiteral("ilsToolButton")) : nullptr;
    const QImage prev = tools ? tools->MaskedPicture(QStringLiteral("Prev")) : QImage();
    const QImage next = tools ? tools->MaskedPicture(QStringLiteral("Next")) : QImage();
    cmdMoveUp->setIcon(prev.isNull() ? style()->standardIcon(QStyle::SP_ArrowUp) : QIcon(QPixmap::fromImage(prev)));
    cmdMoveDown->setIcon(next.isNull() ? style()->standardIcon(QStyle::SP_ArrowDown) : QIcon(QPixmap::fromImage(next)));
}

void frm系統登録::LoadView()
{
    if (!Sets() || !clsDataDocument::Current())
        return;
    clsDocumentGeneral general;
    // The stored sort states come first, so that the first fill of the list
    // is already in the order they name.
    if (!general.ValueText(gdiSeriesPageSortColumn1).isEmpty()) {
        // An empty first column item counts as nothing stored, and all tabs then start at 0.
        // Otherwise the items of neighbouring tabs lie two apart: t = 0, 1, 2 reads offsets 0, 2
        // and 4, for the column and the order alike. SaveView relies on the same spacing.
        for (std::size_t t = 0; t < 3; ++t) {
            // A negative stored column becomes 0, and below any order other than 0 counts as 1.
            m_sortColumn[t] = std::max(0, general.ValueLong(gdiSeriesPageSortColumn1 + qint32(2 * t)));
            m_sortOrder[t] = general.ValueLong(gdiSeriesPageSortOrder1 + qint32(2 * t)) == 0 ? 0 : 1;
        }
    } else {
        m_sortColumn.fill(0);
        m_sortOrder.fill(0);
    }

    // Clearing, building and selecting each change the current item. Without the counter NodeClick
    // would run on a half-built tree. Nothing may return between here and the decrement, or the
    // page would stay deaf to selections.
    ++m_quietSelection;
    tvwTree->clear();
    BuildTree(0, nullptr);
    // Tries the stored system, then the root, then simply the first top-level node, so a tree with
    // nodes ends up with a current one even if the stored system has been deleted.
    const bool selected = SelectNode(general.ValueLong(gdiSeriesPageSeriesID));
    if (!selected && tvwTree->topLevelItemCount() > 0)
        SelectNode(SeriesTreeRules::RootID);
    if (!tvwTree->currentItem() && tvwTree->topLevelItemCount() > 0)
        tvwTree->setCurrentItem(tvwTree->topLevelItem(0));
    --m_quietSelection;
    // The one call that stands in for the signals held back above.
    if (tvwTree->currentItem())
        NodeClick();

    // A stored tab above 3 shows the last tab.
    const std::int32_t tab = std::clamp<std::int32_t>(general.ValueLong(gdiSeriesPageTab), 1, 3);
    tabList->setCurrentIndex(tab - 1);
    // currentChanged comes only when the index really changes, so the call is made by hand for the
    // case that the stored tab is already current. When it does change, the handler runs twice.
    tabList_Click();
}

void frm系統登録::SaveView()
{
    if (!clsDataDocument::Current())
        return;
    clsDocumentGeneral general;
    const std::int32_t selected = SelectedSeriesSetID();
    // With no system selected 2 is stored, not 0. LoadView turns to the root if it can't select
    // that ID.
    general.SetValueLong(gdiSeriesPageSeriesID, selected != 0 ? selected : 2);
    general.SetValueLong(gdiSeriesPageTab, m_currentTab);
    for (std::size_t t = 0; t < 3; ++t) {
        general.SetValueLong(gdiSeriesPageSortColumn1 + qint32(2 * t), m_sortColumn[t]);
        general.SetValueLong(gdiSeriesPageSortOrder1 + qint32(2 * t), m_sortOrder[t]);
    }
}

// Works in two steps: first it closes an open label editor, which delivers the typed text, then it
// applies the rename that is waiting. Answers true when there is nothing to settle, and false when
// tvwTree_AfterLabelEdit refuses the name.
bool frm系統登録::CommitEdit()
{
    if (tvwTree->IsEditing()) {
        // The open editor hands its text over (itemChanged) and closes.
        for (QLineEdit* editor : tvwTree->viewport()->findChildren<QLineEdit*>()) {
            // An editor that has been closed is hidden and deleted later, so it can still be among
            // the children; its text must not be committed again.
            if (editor->isHidden())
                continue;
            // Both slots are protected in QAbstractItemView, hence the call by name. The commit
            // has to precede the close or the text is lost, and the direct connection makes sure
            // itemChanged has been handled before m_renamePending is tested below.
            QMetaObject::invokeMethod(tvwTree, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
            QMetaObject::invokeMethod(tvwTree, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
            break;
        }
    }
    if (!m_renamePending)
        return true;
    // The rename is copied and its flag cleared before the call, so that a CommitEdit reached from
    // within it finds nothing pending and doesn't apply the same name twice.
    const std::int32_t id = m_pendingRenameID;
    const QString text = m_pendingRenameText;
    m_renamePending = false;
    return tvwTree_AfterLabelEdit(id, text);
}

void frm系統登録::RefreshButtons()
{
    QTreeWidgetItem* node = tvwTree->currentItem();
    if (!node) {
        for (QWidget* b : std::initializer_list<QWidget*>{cmdTreeCreate, cmdTreeName, cmdTreeDelete, cmdTreeMove,
                                                          cmdMoveUp, cmdMoveDown})
            b->setEnabled(false);
    } else {
        // The root may be renamed and given children, but neither moved nor deleted.
        const bool root = SelectedSeriesSetID() == SeriesTreeRules::RootID;
        cmdTreeCreate->setEnabled(true);
        cmdTreeName->setEnabled(true);
        cmdTreeMove->setEnabled(!root);
        cmdTreeDelete->setEnabled(!root);
        QTreeWidgetItem* parent = node->parent();
        // Position among the siblings, for which the tree itself stands in at the top level. Of
        // three siblings, index 0 can only go down and index 2 only up (2 < 2 fails); a single one
        // can do neither.
        const int index = parent ? parent->indexOfChild(node) : tvwTree->indexOfTopLevelItem(node);
        const int count = parent ? parent->childCount() : tvwTree->topLevelItemCount();
        cmdMoveUp->setEnabled(index > 0);
        cmdMoveDown->setEnabled(index < count - 1);
    }
    cmdListMove->setEnabled(m_visibleList == 0);
    // The Edit menu takes its states from these buttons only while the tree is the active control,
    // so it needs no refresh otherwise.
    if (mclsEditManager && TreeIsActive())
        mclsEditManager->EditMenuRefresh();
}

bool frm系統登録::TreeIsActive() const
{
    // Goes by the control the edit manager regards as active; false before Load, when there is no
    // manager.
    return mclsEditManager && mclsEditManager->ActiveControl() == tvwTree;
}

// ====================================================== Edit menu and pop-up menus

void frm系統登録::mclsEditManager_ChengeEditMenu()
{
    // Reached through the manager's own signal, so the manager exists. The states are copied from
    // the buttons, which keeps RefreshButtons the one place that decides what the tree allows.
    // With any other control active nothing is set here.
    clsEditManager& m = *mclsEditManager;
    QWidget* active = m.ActiveControl();
    if (active == tvwTree) {
        m.setOwnerMenuEnabled(OwnerMenuKey::SeriesCreate, cmdTreeCreate->isEnabled());
        m.setOwnerMenuEnabled(OwnerMenuKey::SeriesMove, cmdTreeMove->isEnabled());
        m.setDeleteEnabled(cmdTreeDelete->isEnabled());
        m.setModifyEnabled(cmdTreeName->isEnabled());
    } else if (active == lvwList[0] && m_visibleList == 0) {
        // Selecting all needs a row, moving zones needs a selected one.
        m.setOwnerMenuEnabled(OwnerMenuKey::AllSelect, lvwList[0]->topLevelItemCount() > 0);
        m.setOwnerMenuEnabled(OwnerMenuKey::LoadZoneMove, modUtilityControl::ListViewSelectedCount(lvwList[0]) > 0);
    }
}

void frm系統登録::mclsEditManager_AfterOwnerMenuClick(const QString& MenuKey)
{
    // Leads each menu key to the handler of the matching button, so menu and button do the same.
    // An unknown key is ignored.
    if (MenuKey == OwnerMenuKey::SeriesCreate)
        cmdTreeCreate_Click();
    else if (MenuKey == OwnerMenuKey::SeriesMove)
        cmdTreeMove_Click();
    else if (MenuKey == OwnerMenuKey::AllSelect)
        AllSelect();
    else if (MenuKey == OwnerMenuKey::LoadZoneMove)
        cmdListMove_Click();
}

void frm系統登録::mclsEditManager_AfterEditDeleteClick()
{
    // The command can arrive by another way than the button, so the button's state is asked again.
    if (!cmdTreeDelete->isEnabled())
        return;
    cmdTreeDelete_Click();
    // Runs whatever the handler decided, so the keyboard stays with the tree.
    tvwTree->setFocus();
}

void frm系統登録::mclsEditManager_AfterEditModifyClick()
{
    if (cmdTreeName->isEnabled())
        cmdTreeName_Click();
}

void frm系統登録::ShowTreeMenu()
{
    if (!tvwTree->currentItem() || !mPopupMenu)
        return;
    mPopupMenu->Clear();
    // The Edit menu is refreshed before the pop-up opens, because a chosen item is run as a main
    // window command.
    if (mclsEditManager)
        mclsEditManager->EditMenuRefresh();
    // The states of the items are the buttons' (which the Edit menu takes too).
    mPopupMenu->Add(0, QStringLiteral("新規作成(&N)"), cmdTreeCreate->isEnabled(), false, true, OwnerMenuKey::SeriesCreate);
    mPopupMenu->Add(0, QStringLiteral("階層移動(&O)..."), cmdTreeMove->isEnabled(), false, true, OwnerMenuKey::SeriesMove);
    mPopupMenu->Add(0, QStringLiteral("-"));
    mPopupMenu->Add(0, QStringLiteral("削除(&D)"), cmdTreeDelete->isEnabled(), false, true, EditCommandKey::Delete);
    mPopupMenu->Add(0, QStringLiteral("-"));
    mPopupMenu->Add(0, QStringLiteral("名前の変更(&M)"), cmdTreeName->isEnabled(), false, true, EditCommandKey::Modify);
    mPopupMenu->Show(-1, -1);
}

void frm系統登録::ShowListMenu()
{
    QTreeWidget* list = VisibleListView();
    // Without a current row there is nothing to act on, and no menu appears.
    if (!list->currentItem() || !mPopupMenu)
        return;
    mPopupMenu->Clear();
    if (mclsEditManager)
        mclsEditManager->EditMenuRefresh();
    // Over the child systems the item is still shown, but disabled, since only zones can be
    // assigned.
    const bool enabled = m_visibleList == 0 && modUtilityControl::ListViewSelectedCount(list) > 0;
    mPopupMenu->Add(0, QStringLiteral("室負荷ゾーンの集計先設定(&M)..."), enabled, false, true, OwnerMenuKey::LoadZoneMove);
    mPopupMenu->Show(-1, -1);
}

bool frm系統登録::eventFilter(QObject* Watched, QEvent* Event)
{
    // A click on the panel over an empty list goes to the list.
    if (Watched == pnlListNothing && Event->type() == QEvent::MouseButtonRelease) {
        QTreeWidget* list = VisibleListView();
        list->setFocus();
        // The label receives the click, so the list's own context menu signal doesn't come and the
        // menu is asked for here. The cast rests on the event type tested above.
        if (static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton)
            ShowListMenu();
        // The release ends here; all other events go on to the base class.
        return true;
    }
    return DocumentPage::eventFilter(Watched, Event);
}
