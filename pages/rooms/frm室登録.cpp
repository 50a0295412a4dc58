// The rooms page's part of the shared frame: its settings, the tabs of the
// page view, the load of its grids and list, its column groups, the blank
// last row of the list, the keys between its own grids, its view state, the
// cell legend and the reference entry of the pop-up menu.
#include "pages/rooms/frm室登録.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/OwnerMenuKey.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modProjectModuleWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

ConditionPageFrame::Settings settings()
{
    ConditionPageFrame::Settings s;
    s.TitlesLength = 18;
    s.CellLegend = true;
    s.PreviousText = "< 前の室(&B)";
    s.NextText = "次の室(&N) >";
    s.ViewItem = gdiRoomPageView;
    s.ListItem = gdiRoomPageListID;
    s.RowItem = gdiRoomPageRowID;
    s.EnterItem = gdiRoomPageEnterMode;
    s.LoadHelp = 51;
    s.PageViewHelp = 52;
    s.ListViewHelp = 62;
    s.PageViewGroup = 11;
    s.ListCols = frm室登録::ListCols;
    return s;
}

} // namespace

frm室登録::frm室登録(QWidget* parent)
    : ConditionPageFrame(settings(), parent)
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

// The page body: the tab bar over its three frames (walls, conditions, heat
// storage).
void frm室登録::BuildControls()
{
    tabPageRoom = new QTabBar(fraPage);
    tabPageRoom->setObjectName(QStringLiteral("tabPageRoom"));
    tabPageRoom->addTab(U("窓ガラス・壁体"));
    tabPageRoom->addTab(U("室内条件"));
    tabPageRoom->addTab(U("方位蓄熱"));
    tabPageRoom->setExpanding(false);
    PageBody->addWidget(tabPageRoom);

    for (int i = 0; i < 3; ++i) {
        fraPageRoom[size_t(i)] = new QWidget(fraPage);
        fraPageRoom[size_t(i)]->setObjectName(QStringLiteral("fraPageRoom%1").arg(i));
        PageBody->addWidget(fraPageRoom[size_t(i)], 1);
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
    vptRoomCondition->setParent(fraPageRoom[1]);
    cond->addWidget(vptRoomCondition, 1);
    // Tab 3: directional heat storage.
    auto* store = new QVBoxLayout(fraPageRoom[2]);
    store->setContentsMargins(0, 0, 0, 0);
    fgRoomDirHeatStore = new FlexGrid(fraPageRoom[2]);
    fgRoomDirHeatStore->setObjectName(QStringLiteral("fgRoomDirHeatStore"));
    store->addWidget(fgRoomDirHeatStore, 0, Qt::AlignLeft | Qt::AlignTop);
    store->addStretch(1);

    for (FlexGrid* g : {fgWallList, fgRoomDirHeatStore})
        g->setEditable(2);
    // Up from the first row of the page's own grids goes back to the names.
    AddNamesFollower(fgWallList);
    AddNamesFollower(fgRoomDirHeatStore);
    AddEnterControl(cboRoomClass);
    // Tab (and Enter) from the template goes on through the condition grids
    // in their order.
    QWidget::setTabOrder(cboRoomClass, ConditionGrids[0]);
    for (size_t k = 1; k < ConditionGrids.size(); ++k)
        QWidget::setTabOrder(ConditionGrids[k - 1], ConditionGrids[k]);
}

// ======================================================================= load

void frm室登録::InitPage()
{
    m_current.reset();
    InitColumnMap();
    InitListGrid();
    InitPageGrids();
    ConnectEvents();
    InitWalls();
    ConnectReferenceEvents();
    ConnectZoneEvents();
}

void frm室登録::BeforeLoadPage(clsDocumentGeneral* General)
{
    if (General)
        AutumnSwitch = General->ValueBoolean(gdiAutumnCalc);
    Wrapper(fgList)->setCellLocked(fgList->FixedRows(), ColFloor, fgList->Rows() - 1, fgList->Cols() - 1, true);
}

void frm室登録::FillList()
{
    clsRooms* rooms = Rooms();
    const int count = rooms ? rooms->Count() : 0;
    if (fgList->Rows() - fgList->FixedRows() < count)
        fgList->setRows(fgList->FixedRows() + count);
    for (int n = 1; n <= count; ++n)
        ShowRoomRow(fgList->FixedRows() + n - 1, rooms->ItemByIndex(n));
    EnsureBlankRow();
}

void frm室登録::AfterLoadPage(clsDocumentGeneral* General)
{
    int tab = General ? General->ValueLong(gdiRoomPageTab) : 0;
    if (tab < 1 || tab > 3)
        tab = 1;
    tabPageRoom->setCurrentIndex(tab - 1);
    TabClick(tab);
}

void frm室登録::UnloadPage()
{
    TermWalls();
    m_current.reset();
}

// ==================================================================== events

void frm室登録::ConnectEvents()
{
    // The frames and help follow the current tab however it changes (click,
    // arrow keys, mouse wheel, code).
    connect(tabPageRoom, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            TabClick(index + 1);
    });
    connect(cboRoomClass, qOverload<int>(&QComboBox::activated), this, [this](int) { RoomClassChosen(); });

    connect(fgList, &FlexGrid::CellChanged, this, [this](int r, int c) { ListCellChanged(r, c); });
    // A room is typed in along its row: number, Tab, name, Tab, floor, the
    // cells the user sees one after the other, so that what is typed after
    // each Tab reaches the room of that row.
    Wrapper(fgList)->setTabWithinRow(true);
    connect(Wrapper(fgList), &clsEditFlexGrid::BeforeEnterAction, this,
            [this](int oldRow, int, int newRow, int, bool& cancel) { ListEnterAction(oldRow, newRow, cancel); });
    // A row paste that the list's budget cuts short names the rows left
    // out with the list's own reason, as does a text paste past its end.
    Wrapper(fgList)->setPasteRowsFullReason(FullListReason(Wrapper(fgList)->MaxDataRows()));
    // Text lines onto the list's new row: a room each, or named as left out.
    connect(Wrapper(fgList), &clsEditFlexGrid::BeforePasteText, this, [this](bool& Handled) {
        if (!Handled)
            Handled = PasteOntoNewRows();
    });
    // A row of the list holds a room once its name made one: a line of a
    // paste that leaves its row without one is taken back and named.
    Wrapper(fgList)->setPasteItemRule([this](int Row) { return GetRowID(Row) != 0; }, NamelessReason());
    // The room's tabs are disabled only while the list's current row holds
    // no room, one that its name has not made yet (ShowCurrentRoom): a paste
    // onto their grids says so, as one onto that row's locked cells does.
    for (QWidget* tab : fraPageRoom)
        for (FlexGrid* g : tab->findChildren<FlexGrid*>())
            if (clsEditFlexGrid* w = Wrapper(g))
                w->setDisabledPasteReason(NamelessReason());
    connect(fgRoomNames, &FlexGrid::CellChanged, this, [this](int r, int c) { NamesCellChanged(r, c); });
    for (FlexGrid* g : {fgList, fgRoomNames}) {
        connect(g, &FlexGrid::StartEdit, this, [this, g](int r, int c, bool&) { SpaceExpressionEditStarted(g, r, c); });
        connect(g, &FlexGrid::AfterEdit, this, [this, g](int r, int c) { SpaceExpressionEditEnded(g, r, c); });
    }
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
}

bool frm室登録::MenuClick(const QString& Tag)
{
    if (Tag != OwnerMenuKey::CommonConditionReference)
        return false;
    SetReference(qobject_cast<FlexGrid*>(mclsEditManager->ActiveControl()));
    return true;
}

void frm室登録::AddMenuEntries()
{
    AddReferenceMenuEntry();
}

// ================================================================ row data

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
    if (GetRowID(Row) != m_newRoomID)
        m_newRoomID = 0;
    if (m_viewMode != 1)
        return;
    CommitRoomWalls();
    m_current = GetRowRoom(Row);
    ShowCurrentRoom();
}

// ===================================================================== views

void frm室登録::ColumnGroupRange(int Group, int& First, int& Last) const
{
    static const std::pair<int, int> ranges[] = {{4, 76},  {4, 10},  {20, 24}, {25, 33}, {34, 39}, {40, 47},
                                                 {48, 57}, {58, 65}, {66, 72}, {73, 76}, {11, 19}, {1, 3}};
    First = 1;
    Last = 0;
    if (Group >= 0 && Group <= 11) {
        First = ranges[Group].first;
        Last = ranges[Group].second;
    }
}

bool frm室登録::ColumnHiddenInGroup(int Group, int Col) const
{
    if (Group == 0 && Col >= 11 && Col <= 19)
        return true;
    return !AutumnSwitch && (Col == 28 || Col == 29 || Col == 30 || Col == 54 || Col == 55);
}

void frm室登録::CommitPageView()
{
    CommitRoomWalls();
}

void frm室登録::ViewChanged()
{
    PlaceCellLegend();
}

void frm室登録::TabClick(int Tab)
{
    for (int i = 0; i < 3; ++i)
        fraPageRoom[size_t(i)]->setVisible(i + 1 == Tab);
    SetHelpContextID(Tab == 1 ? 53 : Tab == 2 ? 56 : Tab == 3 ? 60 : 52);
}

// ====================================================== Enter and arrow keys

// Enter and Down leave the names grid for the grid of the selected tab.
void frm室登録::AdvanceFromNames(int KeyCode)
{
    const int tab = tabPageRoom->currentIndex() + 1;
    if (KeyCode == 40) {
        (tab == 1 ? fgWallList : tab == 2 ? ConditionGrids[0] : fgRoomDirHeatStore)->setFocus();
        return;
    }
    if (tab == 1)
        FocusFirstCell(fgWallList);
    else if (tab == 3)
        FocusFirstCell(fgRoomDirHeatStore);
    else if (cboRoomClass->isEnabled())
        cboRoomClass->setFocus();
    else
        FocusFirstCell(ConditionGrids[0]);
}

// ================================================================ view state

void frm室登録::SaveMoreViewState(clsDocumentGeneral& General)
{
    General.SetValueLong(gdiRoomPageTab, tabPageRoom->currentIndex() + 1);
}

// ==================================================================== colours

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

// New option colours: the legend and the reference colouring of every room
// row of the list.
void frm室登録::ColorsChanged()
{
    PlaceCellLegend();
    for (int r = fgList->FixedRows(); r < fgList->Rows(); ++r)
        if (auto room = GetRowRoom(r))
            RefreshListRowReferenceColors(r, *room);
}
