// The grids of the rooms page: the column map, the set-up of the list and of
// the page grids, and the drawing of a room into its list row and into the
// page grids.
#include "pages/rooms/frm室登録.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "data/modDataConstants.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "pages/conditions/ConditionGridStack.h"
#include "pages/conditions/GridHeaderFit.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/rooms/RoomDimensions.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Turns the UTF-8 bytes of a literal into a QString whatever the system's locale is, so the
// Japanese captions below read the same on every machine.
QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

// The caption a refused room number, name or floor is named by (list
// columns 1-3).
QString RoomNameCaption(int ListCol)
{
    // InitPageGrids passes its column plus one, because the names grid starts at column 0. Any
    // value other than 1 or 2 gives the floor's caption.
    return ListCol == 1 ? U("室番号") : ListCol == 2 ? U("室名") : U("階");
}

// One row of the tables below, which setColumn applies to a grid. The column index is that of the
// grid the table belongs to, so the same value has different numbers in the list and on the page:
// the floor height is column 6 in the list and 5 in the names grid.
struct HeaderColumn {
    int Col;
    const char* Group; // header row 0, or nullptr: Title in all rows
    const char* Title;
    // In units of which 15 make one pixel, as the pixel widths computed below are multiplied by
    // 15; 900 is thus 60 pixels.
    int Width;
    bool Left;
    // An empty text leaves the column without a number format. It must not be nullptr, because
    // setColumn reads its first character.
    const char* Format;
};

// The room columns of the list.
const HeaderColumn kRoomColumns[] = {
    {1, nullptr, "室番号", 900, false, ""},
    {2, nullptr, "室名", 2010, true, ""},
    {3, nullptr, "階", 600, false, ""},
    {4, "寸法", "床面積式\r\n[㎡]", 1500, false, ""},
    {5, "寸法", "床面積\r\n[㎡]", 900, false, "###,##0.0"},
    {6, "寸法", "階高\r\n[m]", 795, false, "#0.00"},
    {7, "寸法", "天井高\r\n[m]", 795, false, "#0.00"},
    {8, "寸法", "室容積\r\n[m3]", 900, false, "###,##0.0"},
    {9, nullptr, "同一\r\n室数", 705, false, "#0"},
    {10, nullptr, "室内条件タイプ", 1500, true, ""},
    {11, nullptr, "方位", 900, false, ""},
    {12, nullptr, "壁体", 1200, false, ""},
    {13, nullptr, "庇", 1200, false, ""},
    {14, nullptr, "計算条件", 2010, false, ""},
    {15, nullptr, "幅\r\n[m]", 900, false, ""},
    {16, nullptr, "高さ\r\n[m]", 900, false, ""},
    {17, nullptr, "面積[㎡]\r\n(周長[m])", 2010, false, ""},
    {18, nullptr, "同方位\r\nガラス面積[㎡]", 900, false, ""},
    {19, nullptr, "合計", 900, false, ""},
    {73, "方位蓄熱", "ゾーン区分", 1395, false, ""},
    {74, "方位蓄熱", "室奥行D\r\n[m]", 900, false, "##0.0"},
    {75, "方位蓄熱", "予熱時間\r\n[h]", 900, false, "0"},
    {76, "方位蓄熱", "ペリメータ室", 4080, true, ""},
};

// The names grid: list columns 1-9 in columns 0-8.
const HeaderColumn kNameColumns[] = {
    {0, nullptr, "室番号", 705, false, ""},
    {1, nullptr, "室名", 2040, true, ""},
    {2, nullptr, "階", 600, false, ""},
    {3, nullptr, "床面積式[㎡]", 1500, false, ""},
    {4, nullptr, "床面積[㎡]", 1020, false, "###,##0.0"},
    {5, nullptr, "階高[m]", 900, false, "#0.00"},
    {6, nullptr, "天井高[m]", 900, false, "#0.00"},
    {7, nullptr, "室容積[m3]", 1020, false, "###,##0.0"},
    {8, nullptr, "同一室数", 900, false, "#0"},
};

// The visible columns 1-9 of the wall grid, the counterparts of list columns 11-19. InitPageGrids
// adds hidden columns from 10 on, so a column added here has to move those as well.
const HeaderColumn kWallColumns[] = {
    {1, nullptr, "方位", 600, true, ""},
    {2, nullptr, "記号", 2700, true, ""},
    {3, nullptr, "庇", 1800, true, ""},
    {4, nullptr, "壁体計算条件", 2100, true, ""},
    {5, nullptr, "幅\r\n[m]", 765, false, "###0.00"},
    {6, nullptr, "高さ\r\n[m]", 585, false, "#0.00"},
    {7, nullptr, "面積[㎡]\r\n(周長[m])", 900, false, "###,##0.0"},
    {8, nullptr, "同方位\r\nガラス面積\r\n[㎡]", 960, false, "###,##0.0"},
    {9, nullptr, "合計", 1170, false, "###,##0.0"},
};

// List columns 73-76 as columns 1-4 of the page's heat-storage grid. InitColumnMap relies on this
// order, and the number formats agree with those of the list so that a value reads alike in both
// views.
const HeaderColumn kHeatStoreColumns[] = {
    {1, nullptr, "ゾーン区分", 1395, false, ""},
    {2, nullptr, "室奥行D\r\n[m]", 1020, false, "##0.0"},
    {3, nullptr, "予熱時間\r\n[h]", 1020, false, "0"},
    {4, nullptr, "ペリメータ室", 4080, true, ""},
};

// The infiltration methods of a room include the door-and-window method.
QString roomListText(RoomConditionLayout::ListKind List)
{
    // Both the list and the stacked page grids get their choices through this function, so the two
    // views offer the same methods for a room.
    if (List == RoomConditionLayout::ListKind::DraftType)
        return modDataConstants::ConstantComboList(1008);
    return RoomConditionLayout::ListText(List);
}

// Sets up one column from its table entry. With a group, header row 0 gets the group and the rows
// below it the title: list column 5 with four header rows shows 寸法 in row 0 and 床面積 in rows 1 to
// 3. The page tables have a single header row and therefore name no group, since the group would
// take the title's place.
void setColumn(FlexGrid* g, clsEditFlexGrid* w, const HeaderColumn& c, int HeaderRows)
{
    for (int r = 0; r < HeaderRows; ++r)
        g->setTextMatrix(r, c.Col, U(c.Group && r == 0 ? c.Group : c.Title));
    // Lets equal neighbouring texts of the column join, which is why a title is written into
    // several header rows.
    g->setMergeCol(c.Col, true);
    g->setColWidth(c.Col, c.Width);
    g->setColAlignment(c.Col, c.Left ? FlexGrid::AlignLeft : FlexGrid::AlignCenter);
    if (*c.Format)
        w->setColNumberFormat(c.Col, U(c.Format));
}

// The template list: the template with ID 1 first, then the others in
// collection order.
QString templateList()
{
    // Builds entries of the form "#ID;Name" joined by "|", for example "#1;A|#2;B". The ID travels
    // with the name because a room stores the template's ID, which ListCellChanged reads back as
    // the cell's item data. Without a template collection the result is empty.
    QStringList entries;
    if (clsRoomCommons* commons = ProjectModel::Current().RoomCommons.get())
        for (const auto& t : *commons)
            entries.append(QStringLiteral("#%1;%2").arg(t->ID()).arg(t->Name()));
    return entries.join(QLatin1Char('|'));
}

} // namespace

// Fills the map from list columns to columns of the page grids, which lets handlers such as
// ApplyHeaderColumn name a value by its list column in either view. The map tells only the column,
// not the grid; the caller has to know which grid it works on. The highest index written here is
// 76.
void frm室登録::InitColumnMap()
{
    // 0 stays for list columns without a cell in a page grid, such as the template column 10,
    // which the page shows as a combo. It is also the real page column of the room number, so 0
    // alone does not tell that a column is unmapped.
    std::fill(m_columnMap.begin(), m_columnMap.end(), 0);
    for (int c = 1; c <= 9; ++c)
        m_columnMap[size_t(c)] = c - 1;
    // The wall columns: 11 becomes 1 and 19 becomes 9, as column 0 of the wall grid holds the row
    // numbers.
    for (int c = 11; c <= 19; ++c)
        m_columnMap[size_t(c)] = c - 10;
    // Condition items take their page column from the layout. Columns repeat from one condition
    // grid to the next, so ItemOfCell needs the grid as well to find the way back.
    for (const auto& itemDef : RoomConditionLayout::Items())
        m_columnMap[size_t(ItemColumn(itemDef.Item))] = itemDef.PageColumn;
    for (int c = 73; c <= 76; ++c)
        m_columnMap[size_t(c)] = c - 72;
}

// Sets up the list's columns in two passes: the room columns from the table above, then the
// condition items in the gap between columns 19 and 73 from the shared layout. The event lock
// spans the whole set-up and must be matched by the unlock at the end, since the cell handlers do
// nothing while events are off.
void frm室登録::InitListGrid()
{
    mclsEditManager->FlexGridsEventLock();
    cboDrawListTitles->clear();
    const char* groups[] = {"すべて表示", "寸法・共通室内条件の参照", "計算条件", "室内温湿度", "すきま風",
                            "照明", "在室者", "機器", "外気量・全熱交換器", "方位蓄熱"};
    // The item data is the position in the array, with 0 for showing everything. The loop bound
    // has to follow the number of texts.
    for (int i = 0; i < 10; ++i)
        cboDrawListTitles->addItem(U(groups[i]), i);
    modUtilityControl::SetComboDropDownRows(cboDrawListTitles, 16);

    FlexGrid* g = fgList;
    clsEditFlexGrid* w = Wrapper(g);
    // Room number, name and floor stay in view when the list scrolls sideways.
    SetUpListGrid(ListCols, ColFloor, 1000);
    for (const auto& c : kRoomColumns)
        setColumn(g, w, c, 4);
    // The row numbers show whole, up to the last room's "1000".
    g->setColWidth(0, std::max(g->ColWidth(0),
                               (QFontMetrics(g->font()).horizontalAdvance(QString::number(w->MaxDataRows())) + 8) * 15));
    // No paste or edit leaves a room's number, name or floor empty or
    // blanks alone.
    for (const int c : {ColNumber, ColName, ColFloor})
        w->setColIsName(c, true, RoomNameCaption(c));
    for (const auto& itemDef : RoomConditionLayout::Items())
        SetUpItemColumn(ItemColumn(itemDef.Item), itemDef.Item, roomListText(itemDef.List));
    // The choices are the templates as they stand at this call; the column does not follow later
    // changes of the collection by itself.
    g->setColComboList(ColConditionClass, templateList());
    // The page's heat-storage grid uses the same constant list, so a zone ID means the same choice
    // in both views.
    g->setColComboList(ColZone, modDataConstants::ConstantComboList(1011));
    FitListHeaders();
    mclsEditManager->FlexGridsEventUnlock();
}

// Sets up the page's grids and the template combo without drawing a room; ShowCurrentRoom fills
// them later. The names and heat-storage grids have one header row and one data row, and the
// handlers accept a change only in the row after the header.
void frm室登録::InitPageGrids()
{
    mclsEditManager->FlexGridsEventLock();

    // The names grid.
    {
        FlexGrid* g = fgRoomNames;
        clsEditFlexGrid* w = Wrapper(g);
        g->setCols(9);
        // No fixed column: column 0 is the room number, an entry cell like the others.
        g->setFixedCols(0);
        g->setRows(2);
        g->setFixedRows(1);
        for (const auto& c : kNameColumns)
            setColumn(g, w, c, 1);
        for (const int c : {0, 1, 2})
            w->setColIsName(c, true, RoomNameCaption(c + 1));
        // The floor area comes from the formula beside it and is not typed. ShowCurrentRoom opens
        // the whole row and therefore has to set this lock again.
        w->setCellLocked(1, 4, true);
        // The grid is first fitted, then held at the size reached, so the order of these steps
        // matters.
        w->AutoFitSize(3);
        g->setScrollBars(0);
        g->setFixedSize(g->size());
    }
    // The wall grid: 100 rows, one per wall.
    {
        FlexGrid* g = fgWallList;
        clsEditFlexGrid* w = Wrapper(g);
        // One column of row numbers, nine visible ones and nine hidden ones, 0 to 18.
        g->setCols(19);
        g->setFixedCols(1);
        g->setRows(1 + 100);
        g->setFixedRows(1);
        // The row numbers show whole, up to "100".
        g->setColWidth(0, std::max(345, (QFontMetrics(g->font()).horizontalAdvance(QStringLiteral("100")) + 8) * 15));
        for (const auto& c : kWallColumns)
            setColumn(g, w, c, 1);
        const char* hidden[] = {"DirID", "WallID", "GlassRoofID", "UnAirConRoomTempGapID", "UnAirConRoomID0",
                                "UnAirConRoomID1", "GroundTempID", "OuterWallGlassCalcID", "Space"};
        // The hidden columns follow the visible ones: the first text goes to column 10, the last
        // to 18, the grid's last column.
        for (int i = 0; i < 9; ++i) {
            g->setTextMatrix(0, 10 + i, U(hidden[i]));
            g->setColHidden(10 + i, true);
        }
        // The outer walls' window-area rules stand whole beside the cell's
        // "..." button.
        {
            const QFontMetrics metrics(g->font());
            int widest = 0;
            for (const char* rule : {"窓ガラス面積を差引く", "窓ガラス面積を差引かない"})
                widest = std::max(widest, metrics.horizontalAdvance(U(rule)));
            // The button's room in pixels: the height of the first data row, at most 18, plus 2.
            // With a 20 pixel row that is 20; a widest rule of 120 pixels then needs 120 + 6 + 20
            // = 146 pixels, or 2190 width units. The column grows to that but keeps its own width
            // if that is larger.
            const int button = std::min(g->RowHeightPx(1), 18) + 2;
            g->setColWidth(WallColSpecial, std::max(g->ColWidth(WallColSpecial), (widest + 6 + button) * 15));
        }
        w->SetRowLines(0, 3);
        // Three header lines whole with the program's font ("[㎡]" last).
        const int lines = (QFontMetrics(g->font()).lineSpacing() * 3 + 6) * 15;
        g->setRowHeight(0, std::max(g->RowHeight(0), lines));
        w->setHeaderClickSelect(2);
        // Equal lower and upper limits hold the grid at the 100 data rows created above.
        w->setMinDataRows(100);
        w->setMaxDataRows(100);
        w->setRowNumberVisible(true);
        w->setDisabledLook(false);
    }
    // The template combo: template 1 first.
    cboRoomClass->clear();
    modUtilityControl::SetComboDropDownRows(cboRoomClass, 16);
    if (clsRoomCommons* commons = ProjectModel::Current().RoomCommons.get()) {
        // Template 1 is added by itself and skipped in the loop, so it leads the combo without
        // appearing twice. If it does not exist, the others are still listed. The item data is the
        // template's ID, by which ShowCurrentRoom finds the entry and RoomClassChosen reads the
        // choice.
        if (auto first = commons->Item(1))
            cboRoomClass->addItem(first->Name(), first->ID());
        for (const auto& t : *commons)
            if (t->ID() != 1)
                cboRoomClass->addItem(t->Name(), t->ID());
    }
    // The condition grids, stacked. The infiltration grid of a room also
    // shows its door-and-window infiltration (item 20), in a column of its
    // own at the end.
    ConditionGridStack::LayOut(ConditionGrids, *mclsEditManager, vptRoomCondition, true, roomListText);

    // The heat-storage grid.
    {
        FlexGrid* g = fgRoomDirHeatStore;
        clsEditFlexGrid* w = Wrapper(g);
        g->setCols(5);
        // Column 0 carries the grid's label, so entry cells start at column 1. ShowCurrentRoom
        // addresses the data cells directly as row 1, column 1 onwards.
        g->setFixedCols(1);
        g->setRows(2);
        g->setFixedRows(1);
        g->setMergeCells(2);
        g->setColWidth(0, 1305);
        g->setTextMatrix(0, 0, U("方位蓄熱"));
        for (const auto& c : kHeatStoreColumns)
            setColumn(g, w, c, 1);
        g->setColComboList(1, modDataConstants::ConstantComboList(1011));
        w->SetRowLines(0, 2);
        w->setDisabledLook(false);
        g->setScrollBars(0);
        w->AutoFitSize(3);
        g->setFixedSize(g->size());
    }
    mclsEditManager->FlexGridsEventUnlock();
}

// Shows a choice by its ID, which is kept as the cell's item data. The bare number is written only
// when the column has no list of its own and the cell finds no entry for the ID. The method takes
// no event lock itself; the drawing methods call it under theirs, so that showing a value does not
// count as an entry.
void frm室登録::SetChoiceCell(FlexGrid* Grid, int Row, int Col, std::int32_t ID)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    w->setCellItemData(Row, Col, ID);
    if (Grid->ColComboList(Col).isEmpty() && w->CellListIndex(Row, Col) < 0)
        Grid->setTextMatrix(Row, Col, QString::number(ID));
}

// Writes the formula and its colour together. A refused formula stays readable in the error
// colour, and passing false puts the colour back to the grid's own, so a corrected formula loses
// its mark. The caller holds the event lock, as ApplyHeaderColumn does.
void frm室登録::ShowSpaceExpression(FlexGrid* Grid, int Row, int Col, const QString& Text, bool Error)
{
    Grid->setTextMatrix(Row, Col, Text);
    // Cell colours are colour values (red in the low byte; 0 the grid's own).
    const qint32 color = Error ? modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText).Color : 0;
    Grid->setCell(FlexGrid::CellForeColor, Row, Col, color);
}

// Shows the volume in blue while the room's edit flag for it is set and in the grid's own colour
// otherwise. ApplyHeaderColumn calls it after the floor area, the ceiling height or the volume
// itself was entered. Its lock lies inside that of ShowRoomRow, which goes on writing cells
// afterwards and relies on locks that nest.
void frm室登録::ShowRoomVolume(FlexGrid* Grid, int Row, const clsRoom& Room)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    const int col = ViewColumn(Grid == fgList ? 2 : 1, ColVolume);
    w->EventLock();
    w->SetCellText(Row, col, Room.Volume());
    Grid->setCell(FlexGrid::CellForeColor, Row, col, Room.VolumeEditFlag() ? SystemColors::Rgb(0, 0, 255) : 0);
    w->EventUnlock();
}

// Draws the heat-storage values into a list row or the page grid. The plain values come first,
// because the perimeter-room step at the end can replace the depth just written. A room must
// already be in the collection under its ID to get its locks and perimeter room; NewRoom and
// AfterPasteRows therefore insert it before it is drawn.
void frm室登録::ShowHeatStoreCells(FlexGrid* Grid, int Row, const clsRoom& Room)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    const int kind = Grid == fgList ? 2 : 1;
    SetChoiceCell(Grid, Row, ViewColumn(kind, ColZone), Room.DirHeatStoreZoneID());
    w->SetCellText(Row, ViewColumn(kind, ColDepth), Room.DirHeatStoreDepth());
    w->SetCellText(Row, ViewColumn(kind, ColAdvanceHour), Room.DirHeatStoreAdvanceHour());
    // The locks by zone and the perimeter room, on the collection's room:
    // an interior room takes its depth from its perimeter room here.
    clsRooms* rooms = Rooms();
    if (auto room = rooms ? rooms->Item(Room.ID()) : nullptr) {
        SetZoneCellLocks(Grid, Row, *room);
        ShowPerimeterRoom(Grid, Row, *room);
    }
}

// Redraws only the condition part of a list row, which is enough after a change of template. Raw
// item values are written first, then the groups whose cells depend on one another, and last the
// reference colours.
void frm室登録::ShowListRowCondition(int Row, const clsRoom& Room)
{
    clsEditFlexGrid* w = Wrapper(fgList);
    const clsRoomCondition& c = *Room.RoomCondition();
    w->EventLock();
    for (const auto& itemDef : RoomConditionLayout::Items()) {
        const int col = ItemColumn(itemDef.Item);
        if (RoomConditionEntry::IsChoiceItem(itemDef.Item))
            SetChoiceCell(fgList, Row, col, RoomConditionEntry::ItemID(c, itemDef.Item));
        else if (itemDef.Item != 20)
            w->SetCellText(Row, col, RoomConditionEntry::ItemText(c, itemDef.Item));
    }
    // These are the groups RefreshGroup has rules for. They must follow the loop above, since they
    // lock cells and may replace texts that it wrote.
    for (int group : {RoomConditionLayout::GroupDraft, RoomConditionLayout::GroupLight, RoomConditionLayout::GroupHuman,
                      RoomConditionLayout::GroupFreshAir})
        RefreshGroup(group, fgList, Row, Room);
    w->EventUnlock();
    RefreshListRowReferenceColors(Row, Room);
}

// Draws a whole room into a list row and ties the row to the room's ID. A missing room or a row
// outside the data rows is ignored, so callers can pass the current row unchecked. Drawing stays
// under the event lock; otherwise ListCellChanged would take the cells as entries.
void frm室登録::ShowRoomRow(int Row, const std::shared_ptr<clsRoom>& Room)
{
    if (!Room || Row < fgList->FixedRows() || Row >= fgList->Rows())
        return;
    clsEditFlexGrid* w = Wrapper(fgList);
    w->EventLock();
    // Opens everything from the floor on, as a row that held no room may still be locked. The
    // narrower locks for floor area, wall columns, condition groups and zone come later and would
    // be lost if this ran after them.
    w->setCellLocked(Row, ColFloor, Row, fgList->Cols() - 1, false);
    SetRowID(Row, Room->ID());
    fgList->setTextMatrix(Row, ColNumber, Room->Number());
    fgList->setTextMatrix(Row, ColName, Room->Name());
    fgList->setTextMatrix(Row, ColFloor, Room->FloorName());
    // The formula shows in the error colour whenever it leaves the floor
    // area empty, a value out of range included, as after its entry.
    bool failed = false;
    // Only the formula's text is evaluated, so redrawing does not alter the room's floor area.
    // Without a calculator nothing can be judged and the formula keeps its normal colour.
    if (clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get())
        failed = !RoomDimensions::EvaluateSpace(*calc, Room->SpaceExpression()).Acceptable;
    ShowSpaceExpression(fgList, Row, ColSpaceExpression, Room->SpaceExpression(), failed);
    w->SetCellText(Row, ColSpace, Room->Space());
    w->SetCellText(Row, ColFloorHeight, Room->FloorHeight());
    w->SetCellText(Row, ColCeilingHeight, Room->CeilingHeight());
    ShowRoomVolume(fgList, Row, *Room);
    w->setCellLocked(Row, ColSpace, true);
    w->SetCellText(Row, ColIdenticalRooms, Room->IdenticalRooms());
    w->setCellItemData(Row, ColConditionClass, Room->ConditionClassID());
    // The wall columns take no entry in the list, so they are closed again after the row was
    // opened above.
    for (int c = 11; c <= 19; ++c)
        w->setCellLocked(Row, c, true);
    ShowListRowCondition(Row, *Room);
    ShowHeatStoreCells(fgList, Row, *Room);
    w->EventUnlock();
}

// Draws m_current into the page, or empties and closes the page when there is no room. The grids'
// events are locked together because the drawing touches several of them, and both branches end in
// the same unlock and button update.
void frm室登録::ShowCurrentRoom()
{
    mclsEditManager->FlexGridsEventLock();
    clsEditFlexGrid* names = Wrapper(fgRoomNames);
    const int nr = fgRoomNames->FixedRows();
    if (!m_current) {
        for (int c = 0; c < fgRoomNames->Cols(); ++c)
            fgRoomNames->setTextMatrix(nr, c, QString());
        // Number and name stay open without a room, because a name typed here makes
        // NamesCellChanged create one. The other cells have nothing to write to until then.
        names->setCellLocked(nr, 0, nr, 1, false);
        names->setCellLocked(nr, 2, nr, fgRoomNames->Cols() - 1, true);
        // A number typed into the list's new row waits there for its name. It is copied after the
        // row was blanked, so redrawing the page does not lose it from view.
        fgRoomNames->setTextMatrix(nr, 0, fgList->TextMatrix(fgList->Row(), ColNumber));
        for (QWidget* f : fraPageRoom)
            f->setEnabled(false);
        ShowRoomWalls();
        cboRoomClass->setEnabled(false);
        // No template is selected without a room; RoomClassChosen returns on a negative index.
        cboRoomClass->setCurrentIndex(-1);
        // Empties and closes a grid's data row but leaves its fixed columns, which hold the
        // labels.
        auto clear = [this](FlexGrid* g) {
            const int row = g->FixedRows();
            for (int c = g->FixedCols(); c < g->Cols(); ++c)
                g->setTextMatrix(row, c, QString());
            Wrapper(g)->setCellLocked(row, g->FixedCols(), row, g->Cols() - 1, true);
        };
        for (FlexGrid* g : ConditionGrids)
            clear(g);
        clear(fgRoomDirHeatStore);
    } else {
        const clsRoom& room = *m_current;
        for (QWidget* f : fraPageRoom)
            f->setEnabled(true);
        // A condition grid may still be locked from a blank row or the previous room. All cells
        // open here, and RefreshGroup then closes those that do not apply to this room.
        for (FlexGrid* g : ConditionGrids)
            Wrapper(g)->setCellLocked(g->FixedRows(), g->FixedCols(), g->FixedRows(), g->Cols() - 1, false);
        Wrapper(fgRoomDirHeatStore)->setCellLocked(1, 1, 1, fgRoomDirHeatStore->Cols() - 1, false);
        names->setCellLocked(nr, 0, nr, fgRoomNames->Cols() - 1, false);
        fgRoomNames->setTextMatrix(nr, 0, room.Number());
        fgRoomNames->setTextMatrix(nr, 1, room.Name());
        fgRoomNames->setTextMatrix(nr, 2, room.FloorName());
        bool failed = false;
        if (clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get())
            failed = !RoomDimensions::EvaluateSpace(*calc, room.SpaceExpression()).Acceptable;
        ShowSpaceExpression(fgRoomNames, nr, 3, room.SpaceExpression(), failed);
        names->SetCellText(nr, 4, room.Space());
        names->SetCellText(nr, 5, room.FloorHeight());
        names->SetCellText(nr, 6, room.CeilingHeight());
        ShowRoomVolume(fgRoomNames, nr, room);
        // Puts back the lock on the floor area after the whole row was opened above.
        names->setCellLocked(nr, 4, true);
        names->SetCellText(nr, 8, room.IdenticalRooms());

        ShowRoomWalls();
        cboRoomClass->setEnabled(true);
        cboRoomClass->setCurrentIndex(modUtilityControl::FindItemData(cboRoomClass, room.ConditionClassID()));

        const clsRoomCondition& c = *room.RoomCondition();
        // The layout gives both the grid and the column of an item, so this loop fills the
        // condition grids in one pass. Item 20 waits for RefreshGroup, as in the list.
        for (const auto& itemDef : RoomConditionLayout::Items()) {
            FlexGrid* g = ConditionGrids[size_t(itemDef.GroupIndex)];
            const int row = g->FixedRows();
            if (RoomConditionEntry::IsChoiceItem(itemDef.Item))
                SetChoiceCell(g, row, itemDef.PageColumn, RoomConditionEntry::ItemID(c, itemDef.Item));
            else if (itemDef.Item != 20)
                Wrapper(g)->SetCellText(row, itemDef.PageColumn, RoomConditionEntry::ItemText(c, itemDef.Item));
        }
        // Runs after the raw values are in place, because the groups' rules can overwrite texts as
        // well as lock cells.
        for (int group : {RoomConditionLayout::GroupDraft, RoomConditionLayout::GroupLight,
                          RoomConditionLayout::GroupHuman, RoomConditionLayout::GroupFreshAir}) {
            FlexGrid* g = ConditionGrids[size_t(group)];
            RefreshGroup(group, g, g->FixedRows(), room);
        }
        RefreshPageReferenceColors(room);
        ShowHeatStoreCells(fgRoomDirHeatStore, 1, room);
    }
    mclsEditManager->FlexGridsEventUnlock();
    UpdateNaviButtons();
    mclsEditManager->ChangeCheckReset();
}

// Finds the page grid of a condition item through its group, as ConditionGrids is indexed by
// group. The item must belong to a group, since the index is used unchecked.
FlexGrid* frm室登録::PageGridOfItem(std::int32_t Item) const
{
    return ConditionGrids[size_t(RoomConditionLayout::GroupOfItem(Item))];
}
