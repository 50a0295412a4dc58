// The frame of the rooms page: controls, load and unload, the two views, the
// tabs of the page view, the column groups of the list, navigation, view
// state, colours, the cell legend and the grid pop-up menu.
#include "pages/rooms/frm室登録.h"

#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/GeneralDataItems.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "pages/conditions/ConditionPageToolBar.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "platform/ImageList.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/OwnerMenuKey.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

} // namespace

frm室登録::frm室登録(QWidget* parent)
    : DocumentPage(parent)
{
    setObjectName(QStringLiteral("frm室登録"));
    setWindowTitle(U("室登録"));
    BuildControls();
}

frm室登録::~frm室登録()
{
    if (m_loaded)
        Unload();
}

clsRooms* frm室登録::Rooms() const
{
    return ProjectModel::Current().Rooms.get();
}

clsEditFlexGrid* frm室登録::Wrapper(const FlexGrid* Grid) const
{
    return mclsEditManager ? mclsEditManager->GetEditFlexGrid(Grid) : nullptr;
}

void frm室登録::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ConditionPageToolBar bar(this, 18);
    // The cell legend at the right end of the toolbar.
    bar.AddCellLegend();
    tlbToolBar = bar.ToolBar;
    tbPageView = bar.PageView;
    tbListView = bar.ListView;
    tbEnterRight = bar.EnterRight;
    tbEnterDown = bar.EnterDown;
    fraDrawListTitles = bar.TitlesFrame;
    cboDrawListTitles = bar.Titles;
    fraCellExp = bar.Legend;
    lblCellExpNormal = bar.LegendNormal;
    lblCellExpLock = bar.LegendLock;
    lblCellExpRefer = bar.LegendRefer;
    layout->addWidget(tlbToolBar);

    splPane = new QSplitter(Qt::Horizontal, this);
    splPane->setObjectName(QStringLiteral("splPane"));
    splPane->setChildrenCollapsible(false);
    layout->addWidget(splPane, 1);

    fraPage = new QWidget(splPane);
    fraPage->setObjectName(QStringLiteral("fraPage"));
    fraPage->setAutoFillBackground(true);
    auto* page = new QVBoxLayout(fraPage);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);
    fgRoomNames = new FlexGrid(fraPage);
    fgRoomNames->setObjectName(QStringLiteral("fgRoomNames"));
    page->addWidget(fgRoomNames, 0, Qt::AlignLeft);

    tabPageRoom = new QTabBar(fraPage);
    tabPageRoom->setObjectName(QStringLiteral("tabPageRoom"));
    tabPageRoom->addTab(U("窓ガラス・壁体"));
    tabPageRoom->addTab(U("室内条件"));
    tabPageRoom->addTab(U("方位蓄熱"));
    tabPageRoom->setExpanding(false);
    page->addWidget(tabPageRoom);

    for (int i = 0; i < 3; ++i) {
        fraPageRoom[size_t(i)] = new QWidget(fraPage);
        fraPageRoom[size_t(i)]->setObjectName(QStringLiteral("fraPageRoom%1").arg(i));
        page->addWidget(fraPageRoom[size_t(i)], 1);
    }
    // Tab 1: the walls.
    auto* walls = new QVBoxLayout(fraPageRoom[0]);
    walls->setContentsMargins(0, 0, 0, 0);
    fgWallList = new FlexGrid(fraPageRoom[0]);
    fgWallList->setObjectName(QStringLiteral("fgWallList"));
    walls->addWidget(fgWallList);
    // Tab 2: the template and the condition grids.
    auto* cond = new QVBoxLayout(fraPageRoom[1]);
    cond->setContentsMargins(0, 0, 0, 0);
    auto* classRow = new QHBoxLayout;
    auto* lblRoomClass = new QLabel(U("共通室内条件の参照:"), fraPageRoom[1]);
    lblRoomClass->setObjectName(QStringLiteral("lblRoomClass"));
    cboRoomClass = new QComboBox(fraPageRoom[1]);
    cboRoomClass->setObjectName(QStringLiteral("cboRoomClass"));
    cboRoomClass->setMinimumContentsLength(20);
    classRow->addWidget(lblRoomClass);
    classRow->addWidget(cboRoomClass);
    classRow->addStretch(1);
    cond->addLayout(classRow);
    vptRoomCondition = new QScrollArea(fraPageRoom[1]);
    vptRoomCondition->setObjectName(QStringLiteral("vptRoomCondition"));
    vptRoomCondition->setWidgetResizable(false);
    vptRoomCondition->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("vptRoomConditionContent"));
    for (int g = 0; g < RoomConditionLayout::GroupCount; ++g) {
        auto* grid = new FlexGrid(content);
        grid->setObjectName(QString::fromUtf8(RoomConditionLayout::GroupOf(g).GridName));
        ConditionGrids[size_t(g)] = grid;
    }
    vptRoomCondition->setWidget(content);
    cond->addWidget(vptRoomCondition, 1);
    // Tab 3: directional heat storage.
    auto* store = new QVBoxLayout(fraPageRoom[2]);
    store->setContentsMargins(0, 0, 0, 0);
    fgRoomDirHeatStore = new FlexGrid(fraPageRoom[2]);
    fgRoomDirHeatStore->setObjectName(QStringLiteral("fgRoomDirHeatStore"));
    store->addWidget(fgRoomDirHeatStore, 0, Qt::AlignLeft | Qt::AlignTop);
    store->addStretch(1);

    auto* navi = new QHBoxLayout;
    cmdNavi[0] = new QPushButton(U("< 前の室(&B)"), fraPage);
    cmdNavi[1] = new QPushButton(U("次の室(&N) >"), fraPage);
    cmdNavi[0]->setObjectName(QStringLiteral("cmdNavi0"));
    cmdNavi[1]->setObjectName(QStringLiteral("cmdNavi1"));
    navi->addWidget(cmdNavi[0]);
    navi->addWidget(cmdNavi[1]);
    navi->addStretch(1);
    page->addLayout(navi);

    fgList = new FlexGrid(splPane);
    fgList->setObjectName(QStringLiteral("fgList"));
    splPane->addWidget(fraPage);
    splPane->addWidget(fgList);
    splPane->setStretchFactor(0, 3);
    splPane->setStretchFactor(1, 1);

    for (FlexGrid* g : ConditionGrids)
        g->setEditable(2);
    for (FlexGrid* g : {fgRoomNames, fgWallList, fgRoomDirHeatStore, fgList})
        g->setEditable(2);
}

// ======================================================================= load

void frm室登録::Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConditionPageToolBar::SetIcons(tbPageView, tbListView, tbEnterRight, tbEnterDown);
    mclsEditManager = new clsEditManager(this);
    mPopupMenu = new clsPopupMenu(this);
    mPopupMenu->InitClass();
    m_current.reset();
    fraPage->setBackgroundRole(QPalette::Button);
    SetHelpContextID(51);

    mclsEditManager->InitClass(this);
    InitColumnMap();
    InitListGrid();
    InitPageGrids();
    ConnectEvents();
    ConnectRowEvents();
    InitWalls();
    ConnectReferenceEvents();
    ConnectZoneEvents();
    if (IMainWindow* main = IMainWindow::Current())
        main->setEditManager(mclsEditManager);
    SetColors();
    LoadPage();
    m_loaded = true;
    QApplication::restoreOverrideCursor();
}

void frm室登録::LoadPage()
{
    clsEditFlexGrid* list = Wrapper(fgList);
    std::unique_ptr<clsDocumentGeneral> general;
    if (clsDataDocument::Current() != nullptr)
        general = std::make_unique<clsDocumentGeneral>();
    auto item = [&](qint32 id) { return general ? general->ValueLong(id) : 0; };
    if (general)
        AutumnSwitch = general->ValueBoolean(gdiAutumnCalc);

    list->SetRedraw(false);
    list->EventLock();
    list->setCellLocked(fgList->FixedRows(), ColFloor, fgList->Rows() - 1, fgList->Cols() - 1, true);
    int stored = modUtilityControl::FindItemData(cboDrawListTitles, item(gdiRoomPageListID));
    cboDrawListTitles->setCurrentIndex(stored);
    ShowColumnGroup(stored >= 0 ? modUtilityControl::GetItemData(cboDrawListTitles) : 0);

    clsRooms* rooms = Rooms();
    const int count = rooms ? rooms->Count() : 0;
    if (fgList->Rows() - fgList->FixedRows() < count)
        fgList->setRows(fgList->FixedRows() + count);
    for (int n = 1; n <= count; ++n)
        ShowRoomRow(fgList->FixedRows() + n - 1, rooms->ItemByIndex(n));
    EnsureBlankRow();
    list->SetDataRowHeight(315);
    list->RowNumberRefresh(-1, 0);

    int row = fgList->FixedRows();
    const std::int32_t rowID = item(gdiRoomPageRowID);
    if (rowID > 0)
        for (int r = fgList->FixedRows(); r < fgList->Rows(); ++r)
            if (GetRowID(r) == rowID) {
                row = r;
                break;
            }
    fgList->Select(row, fgList->FixedCols());
    fgList->ShowCell(row, fgList->FixedCols());

    int view = item(gdiRoomPageView);
    if (view < 1)
        view = 1;
    if (view <= 2) {
        (view == 1 ? tbPageView : tbListView)->setChecked(true);
        ToolButtonClick(view);
    }
    int enter = item(gdiRoomPageEnterMode);
    if (enter == 0)
        enter = 1;
    list->setEnterActionMode(enter);
    (enter == 1 ? tbEnterRight : tbEnterDown)->setChecked(true);

    list->EventUnlock();
    list->SetRedraw(true);

    int tab = item(gdiRoomPageTab);
    if (tab < 1 || tab > 3)
        tab = 1;
    tabPageRoom->setCurrentIndex(tab - 1);
    TabClick(tab);
}

void frm室登録::Unload()
{
    if (!m_loaded)
        return;
    // A cell still in edit goes into the room now, while the page is whole;
    // one that its checks refuse is dropped.
    for (FlexGrid* grid : findChildren<FlexGrid*>()) {
        if (grid->EditWindow() && !grid->CommitEdit())
            grid->CancelEdit();
    }
    m_loaded = false;
    if (IMainWindow* main = IMainWindow::Current())
        if (main->EditManager() == mclsEditManager)
            main->setEditManager(nullptr);
    if (mclsEditManager)
        mclsEditManager->TermClass();
    if (mPopupMenu)
        mPopupMenu->TermClass();
    TermWalls();
    m_current.reset();
}

// ==================================================================== events

void frm室登録::ConnectEvents()
{
    connect(tbPageView, &QAction::triggered, this, [this] { ToolButtonClick(1); });
    connect(tbListView, &QAction::triggered, this, [this] { ToolButtonClick(2); });
    connect(tbEnterRight, &QAction::triggered, this, [this] { ToolButtonClick(4); });
    connect(tbEnterDown, &QAction::triggered, this, [this] { ToolButtonClick(5); });
    connect(cboDrawListTitles, qOverload<int>(&QComboBox::activated), this, [this](int) {
        ShowColumnGroup(modUtilityControl::GetItemData(cboDrawListTitles));
        fgList->setFocus();
    });
    connect(tabPageRoom, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) {
            tabPageRoom->setCurrentIndex(index);
            TabClick(index + 1);
        }
    });
    connect(cmdNavi[0], &QPushButton::clicked, this, [this] { NaviClick(0); });
    connect(cmdNavi[1], &QPushButton::clicked, this, [this] { NaviClick(1); });
    connect(cboRoomClass, qOverload<int>(&QComboBox::activated), this, [this](int) { RoomClassChosen(); });

    connect(fgList, &FlexGrid::CellChanged, this, [this](int r, int c) { ListCellChanged(r, c); });
    connect(fgList, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow != oldRow)
            ShowCurrentItem(newRow);
    });
    connect(fgRoomNames, &FlexGrid::CellChanged, this, [this](int r, int c) { NamesCellChanged(r, c); });
    for (FlexGrid* g : ConditionGrids)
        connect(g, &FlexGrid::CellChanged, this, [this, g](int r, int c) { ConditionCellChanged(g, r, c); });
    connect(fgRoomDirHeatStore, &FlexGrid::CellChanged, this, [this](int r, int c) {
        clsEditFlexGrid* w = Wrapper(fgRoomDirHeatStore);
        if (w && w->EventEnabled() && m_current) {
            HeatStoreCellChanged(fgRoomDirHeatStore, r, c, *m_current);
            SetModified();
            ShowRoomRow(fgList->Row(), m_current);
        }
    });
    for (FlexGrid* g : {fgList, fgRoomNames, fgWallList, fgRoomDirHeatStore})
        connect(Wrapper(g), &clsEditFlexGrid::PupupMenuShow, this, [this](int, int) { PopupMenuShow(); });
    for (FlexGrid* g : ConditionGrids)
        connect(Wrapper(g), &clsEditFlexGrid::PupupMenuShow, this, [this](int, int) { PopupMenuShow(); });
    connect(mPopupMenu, &clsPopupMenu::Click, this, [this](int, const QString& tag, int) {
        if (tag == OwnerMenuKey::CommonConditionReference)
            SetReference(qobject_cast<FlexGrid*>(mclsEditManager->ActiveControl()));
        else if (IMainWindow* main = IMainWindow::Current())
            main->CommandDo(tag);
    });
    connect(mclsEditManager, &clsEditManager::AfterEditPasteClick, this, [this](QWidget* ctrl) {
        if (ctrl == fgList && fgList->Col() <= ColFloor)
            ShowCurrentItem(fgList->Row());
    });
}

// ================================================================ row data

std::int32_t frm室登録::GetRowID(int Row) const
{
    if (Row < fgList->FixedRows() || Row >= fgList->Rows())
        return 0;
    const QVariant data = fgList->RowData(Row);
    return data.isValid() ? data.toInt() : 0;
}

void frm室登録::SetRowID(int Row, std::int32_t ID)
{
    if (Row >= 0)
        fgList->setRowData(Row, ID);
}

std::shared_ptr<clsRoom> frm室登録::GetRowRoom(int Row) const
{
    const std::int32_t id = GetRowID(Row);
    clsRooms* rooms = Rooms();
    return id != 0 && rooms ? rooms->Item(id) : nullptr;
}

std::shared_ptr<clsRoom> frm室登録::GetNearestRoomAbove(int Row) const
{
    for (int r = Row; r >= fgList->FixedRows(); --r)
        if (auto room = GetRowRoom(r))
            return room;
    return nullptr;
}

void frm室登録::EnsureBlankRow()
{
    clsEditFlexGrid* w = Wrapper(fgList);
    const int dataRows = fgList->Rows() - fgList->FixedRows();
    if (dataRows >= w->MaxDataRows())
        return;
    if (dataRows > 0 && GetRowID(fgList->Rows() - 1) == 0)
        return;
    w->EventLock();
    fgList->setRows(fgList->Rows() + 1);
    const int row = fgList->Rows() - 1;
    fgList->setRowData(row, QVariant());
    fgList->setRowHeight(row, 315);
    w->RowNumberRefresh(row, 0);
    LockRowItems(row);
    w->EventUnlock();
}

void frm室登録::LockRowItems(int Row)
{
    Wrapper(fgList)->setCellLocked(Row, ColFloor, Row, fgList->Cols() - 1, true);
}

void frm室登録::ShowCurrentItem(int Row)
{
    if (m_viewMode != 1)
        return;
    CommitRoomWalls();
    m_current = GetRowRoom(Row);
    ShowCurrentRoom();
}

// ===================================================================== views

void frm室登録::ShowColumnGroup(int Group)
{
    int first = 1, last = 0;
    static const std::pair<int, int> ranges[] = {{4, 76}, {4, 10}, {20, 24}, {25, 33}, {34, 39},
                                                 {40, 47}, {48, 57}, {58, 65}, {66, 72}, {73, 76}, {11, 19}};
    if (Group >= 0 && Group <= 10) {
        first = ranges[Group].first;
        last = ranges[Group].second;
    }
    fgList->Select(fgList->Row(), fgList->Col());
    for (int c = ColFloor + 1; c < fgList->Cols(); ++c) {
        bool hidden = c < first || c > last;
        if (Group == 0 && c >= 11 && c <= 19)
            hidden = true;
        if (!AutumnSwitch && (c == 28 || c == 29 || c == 30 || c == 54 || c == 55))
            hidden = true;
        if (fgList->ColHidden(c) != hidden)
            fgList->setColHidden(c, hidden);
    }
    if (fgList->ColHidden(fgList->Col()) && first <= last) {
        int target = first;
        while (target <= last && fgList->ColHidden(target))
            ++target;
        if (target <= last)
            fgList->setCol(target);
    }
    fgList->setLeftCol(fgList->FixedCols());
    if (fgList->Row() >= fgList->FixedRows() && fgList->Col() >= fgList->FixedCols())
        fgList->ShowCell(fgList->Row(), fgList->Col());
}

bool frm室登録::SetViewMode(int Mode)
{
    if (Mode == m_viewMode)
        return false;
    m_viewMode = Mode;
    if (Mode == 1) {
        fgList->setRowSel(fgList->Row());
        ShowCurrentItem(fgList->Row());
        fraPage->setVisible(true);
        fraDrawListTitles->setVisible(false);
        ShowColumnGroup(11);
        // Beside the page the list shows number, name and floor whole.
        const int listWidth = fgList->FixedColsWidthPx() + fgList->FrozenColsWidthPx() + 2 * fgList->frameWidth()
                              + fgList->verticalScrollBar()->sizeHint().width();
        fgList->setMinimumWidth(listWidth);
        if (isVisible())
            fgList->setFocus();
    } else {
        CommitRoomWalls();
        fgList->setMinimumWidth(0);
        fraPage->setVisible(false);
        fraDrawListTitles->setVisible(true);
        ShowColumnGroup(modUtilityControl::GetItemData(cboDrawListTitles));
    }
    PlaceCellLegend();
    fgList->ShowCell(fgList->Row(), fgList->Col());
    return true;
}

void frm室登録::ToolButtonClick(int Button)
{
    switch (Button) {
    case 1:
    case 2:
        if ((Button == 1 ? tbPageView : tbListView)->isChecked())
            SetViewMode(Button);
        SetHelpContextID(m_viewMode == 1 ? 52 : m_viewMode == 2 ? 62 : 51);
        break;
    case 4:
        Wrapper(fgList)->setEnterActionMode(1);
        break;
    case 5:
        Wrapper(fgList)->setEnterActionMode(4);
        break;
    default: break;
    }
}

void frm室登録::TabClick(int Tab)
{
    for (int i = 0; i < 3; ++i)
        fraPageRoom[size_t(i)]->setVisible(i + 1 == Tab);
    SetHelpContextID(Tab == 1 ? 53 : Tab == 2 ? 56 : Tab == 3 ? 60 : 52);
}

void frm室登録::UpdateNaviButtons()
{
    const bool back = fgList->Row() > fgList->FixedRows();
    const bool next = fgList->Row() < fgList->Rows() - 1;
    if (cmdNavi[0]->isEnabled() != back)
        cmdNavi[0]->setEnabled(back);
    if (cmdNavi[1]->isEnabled() != next)
        cmdNavi[1]->setEnabled(next);
}

void frm室登録::NaviClick(int Index)
{
    int row = fgList->Row() + (Index == 1 ? 1 : -1);
    row = std::clamp(row, fgList->FixedRows(), fgList->Rows() - 1);
    fgList->setRow(row);
    fgList->ShowCell(row, fgList->Col());
    fgList->Select(row, fgList->FixedCols(), row, fgList->Cols() - 1);
    UpdateNaviButtons();
    if (!m_current)
        fgRoomNames->setFocus();
}

int frm室登録::ViewColumn(int ViewKind, int ListColumn) const
{
    if (ViewKind == 1 && ListColumn >= 0 && ListColumn < ListCols)
        return m_columnMap[size_t(ListColumn)];
    return ListColumn;
}

// ================================================================ DataUpdate

bool frm室登録::CommitActiveEdit()
{
    for (FlexGrid* g : {fgList, fgRoomNames, fgWallList, fgRoomDirHeatStore})
        if (g->EditWindow() != nullptr)
            g->setCol(g->Col());
    for (FlexGrid* g : ConditionGrids)
        if (g->EditWindow() != nullptr)
            g->setCol(g->Col());
    return true;
}

void frm室登録::DataUpdate(bool& Cancel)
{
    Cancel = false;
    if (!m_loaded)
        return;
    if (!CommitActiveEdit()) {
        Cancel = true;
        return;
    }
    if (m_viewMode == 1)
        CommitRoomWalls();
    SaveViewState();
}

void frm室登録::SaveViewState()
{
    if (clsDataDocument::Current() == nullptr)
        return;
    clsDocumentGeneral general;
    general.SetValueLong(gdiRoomPageView, tbPageView->isChecked() ? 1 : 2);
    general.SetValueLong(gdiRoomPageListID, std::max(0, modUtilityControl::GetItemData(cboDrawListTitles)));
    general.SetValueLong(gdiRoomPageRowID, GetRowID(fgList->Row()));
    general.SetValueLong(gdiRoomPageEnterMode, Wrapper(fgList)->EnterActionMode());
    general.SetValueLong(gdiRoomPageTab, tabPageRoom->currentIndex() + 1);
}

// ==================================================================== colours

void frm室登録::EnvironmentColorChanged()
{
    if (m_loaded)
        SetColors();
}

void frm室登録::PlaceCellLegend()
{
    // A style sheet: the tool bar's style does not fill a label's palette.
    auto paint = [](QLabel* l, const QColor& c) {
        l->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid black; }").arg(c.name()));
    };
    paint(lblCellExpNormal, palette().color(QPalette::Base));
    // Option colours are colour values (red in the low byte), not QRgb.
    paint(lblCellExpLock, SystemColors::ToQColor(
                              modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color));
    paint(lblCellExpRefer, SystemColors::ToQColor(
                               modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignCommonCondition).Color));
}

void frm室登録::SetColors()
{
    mclsEditManager->FlexGridsSetColors(modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignProtectedCell).Color, -1,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleBack).Color,
                                        modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignTitleText).Color, -1, -1, -1);
    PlaceCellLegend();
    if (m_viewMode != 0)
        ShowCurrentItem(fgList->Row());
}

// ============================================================= pop-up menu

void frm室登録::PopupMenuShow()
{
    clsEditManager* m = mclsEditManager;
    m->StateRefresh();
    mPopupMenu->Clear();
    m->AddPopupMenuCommands(*mPopupMenu);
    AddReferenceMenuEntry();
    mPopupMenu->Show(-1, -1);
}
