// The grids of the common-conditions page: the column map, the set-up of the
// list and of the page grids, and the drawing of a template into a list row
// and into the page grids.
#include "pages/conditions/frm共通室内条件.h"

#include "calc/AutumnSwitch.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCondition.h"
#include "pages/conditions/ConditionGridStack.h"
#include "pages/conditions/GridHeaderFit.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modUtilityControl.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

} // namespace

void frm共通室内条件::InitColumnMap()
{
    // The index is a list column and the value is its page column. Clearing first leaves 0 for
    // list columns that no item claims; an item without a list column on this page is skipped
    // below.
    std::fill(m_columnMap.begin(), m_columnMap.end(), 0);
    for (const auto& itemDef : RoomConditionLayout::Items()) {
        const int col = RoomConditionLayout::CommonListColumn(itemDef.Item);
        if (col > 0)
            m_columnMap[size_t(col)] = itemDef.PageColumn;
    }
    // The name is not one of the layout's items, so it is mapped by hand: list column 1
    // corresponds to column 0 of the names grid.
    m_columnMap[1] = 0;
}

void frm共通室内条件::InitListGrid()
{
    mclsEditManager->FlexGridsEventLock();
    cboDrawListTitles->clear();
    const QStringList groups = RoomConditionLayout::ViewGroupTexts();
    // The entry's data is the group index, equal to its position in the box.
    for (int i = 0; i < groups.size(); ++i)
        cboDrawListTitles->addItem(groups.at(i), i);
    modUtilityControl::SetComboDropDownRows(cboDrawListTitles, 16);

    FlexGrid* g = fgList;
    // The name stays in view when the list scrolls sideways.
    SetUpListGrid(54, 1, 100);
    g->setColWidth(1, 3015);
    g->setColAlignment(1, FlexGrid::AlignLeft);
    // Merging works on equal neighbouring texts, so the same caption is written to all four header
    // rows and appears as one tall cell.
    g->setMergeCol(1, true);
    for (int r = 0; r < 4; ++r)
        g->setTextMatrix(r, 1, U("共通室内条件名"));
    Wrapper(g)->setColIsName(1, true);
    for (const auto& itemDef : RoomConditionLayout::Items()) {
        const int col = ViewColumn(2, RoomConditionLayout::CommonListColumn(itemDef.Item));
        // Columns 0 and 1 hold the row number and the name; an item that maps there has no list
        // column of its own and is left out.
        if (col > 1)
            SetUpItemColumn(col, itemDef.Item, RoomConditionLayout::ListText(itemDef.List));
    }
    // Fitted only now, once the name and item captions are in the header cells.
    FitListHeaders();
    mclsEditManager->FlexGridsEventUnlock();
}

void frm共通室内条件::InitPageGrids()
{
    mclsEditManager->FlexGridsEventLock();

    // The name grid.
    fgRoomNames->setCols(1);
    fgRoomNames->setFixedCols(0);
    // One header row and one data row, so the template's name is at row 1, column 0, where
    // ShowPageItem writes it.
    fgRoomNames->setRows(2);
    fgRoomNames->setFixedRows(1);
    fgRoomNames->setColWidth(0, 4020);
    fgRoomNames->setColAlignment(0, FlexGrid::AlignLeft);
    fgRoomNames->setTextMatrix(0, 0, U("共通室内条件名"));
    Wrapper(fgRoomNames)->setColIsName(0, true);
    Wrapper(fgRoomNames)->AutoFitSize(3);
    fgRoomNames->setScrollBars(0);
    // Freezes the size that AutoFitSize has just computed; the grid has no scroll bars to reach
    // anything beyond it.
    fgRoomNames->setFixedSize(fgRoomNames->size());

    // The common-conditions page has no column for item 20.
    ConditionGridStack::LayOut(ConditionGrids, *mclsEditManager, vptRoomCondition, false, RoomConditionLayout::ListText);
    mclsEditManager->FlexGridsEventUnlock();
}

// A choice cell holds the ID of its entry and shows the entry's text; an ID
// its list does not hold shows the ID itself, never the text the cell had
// before.
void frm共通室内条件::SetChoiceCell(FlexGrid* Grid, int Row, int Col, std::int32_t ID)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    // A column with a combo list of its own only stores the ID; the fallback to a number applies
    // to the other cells.
    if (!Grid->ColComboList(Col).isEmpty()) {
        w->setCellItemData(Row, Col, ID);
        return;
    }
    w->setCellItemData(Row, Col, ID);
    // A negative index means the ID is not in the cell's list. For example, ID 7 without an entry
    // is shown as "7".
    if (w->CellListIndex(Row, Col) < 0)
        Grid->setTextMatrix(Row, Col, QString::number(ID));
}

void frm共通室内条件::ShowListRowItems(int Row, const clsRoomCommon& RoomCommon)
{
    clsEditFlexGrid* w = Wrapper(fgList);
    const clsRoomCondition& c = *RoomCommon.RoomCondition();
    // Locks are nested here: ShowRoomCommonRow already holds one on the same grid and RefreshGroup
    // takes another, so each EventLock must keep its matching EventUnlock.
    w->EventLock();
    for (const auto& itemDef : RoomConditionLayout::Items()) {
        const int col = ViewColumn(2, RoomConditionLayout::CommonListColumn(itemDef.Item));
        if (col <= 1)
            continue;
        if (RoomConditionEntry::IsChoiceItem(itemDef.Item))
            SetChoiceCell(fgList, Row, col, RoomConditionEntry::ItemID(c, itemDef.Item));
        else
            w->SetCellText(Row, col, RoomConditionEntry::ItemText(c, itemDef.Item));
    }
    // The plain values come first and these four groups after them, because RefreshGroup sets cell
    // locks and may replace texts that depend on other items. RefreshGroup does nothing for the
    // remaining groups.
    RefreshGroup(RoomConditionLayout::GroupDraft, fgList, Row, RoomCommon);
    RefreshGroup(RoomConditionLayout::GroupLight, fgList, Row, RoomCommon);
    RefreshGroup(RoomConditionLayout::GroupHuman, fgList, Row, RoomCommon);
    RefreshGroup(RoomConditionLayout::GroupFreshAir, fgList, Row, RoomCommon);
    w->EventUnlock();
}

void frm共通室内条件::ShowPageItem()
{
    // Locks the events of the managed grids while they are filled; otherwise PageCellChanged would
    // take the drawing for entries and apply it to the template.
    mclsEditManager->FlexGridsEventLock();
    clsEditFlexGrid* names = Wrapper(fgRoomNames);
    // Without a template the name cell stays usable, since PageCellChanged creates one from a name
    // typed there. The condition cells are emptied, locked and disabled with their viewport.
    if (!m_current) {
        names->SetCellText(1, 0, QString());
        fgRoomNames->setTextMatrix(1, 0, QString());
        vptRoomCondition->setEnabled(false);
        for (FlexGrid* g : ConditionGrids) {
            clsEditFlexGrid* w = Wrapper(g);
            const int row = g->FixedRows();
            for (int c = g->FixedCols(); c < g->Cols(); ++c)
                g->setTextMatrix(row, c, QString());
            w->setCellLocked(row, g->FixedCols(), row, g->Cols() - 1, true);
        }
    } else {
        const clsRoomCommon& t = *m_current;
        const clsRoomCondition& c = *t.RoomCondition();
        vptRoomCondition->setEnabled(true);
        for (FlexGrid* g : ConditionGrids) {
            const int row = g->FixedRows();
            // Unlocks the whole data row, undoing the blank state and any locks left by the
            // previous template. RefreshGroup further down then locks the cells this template's
            // choices rule out, so the order matters.
            Wrapper(g)->setCellLocked(row, g->FixedCols(), row, g->Cols() - 1, false);
        }
        fgRoomNames->setTextMatrix(1, ViewColumn(1, 1), t.Name());
        for (const auto& itemDef : RoomConditionLayout::Items()) {
            // Item 20 belongs to rooms only and has no column in these grids.
            if (itemDef.Item == 20)
                continue;
            FlexGrid* g = ConditionGrids[size_t(itemDef.GroupIndex)];
            const int row = g->FixedRows();
            if (RoomConditionEntry::IsChoiceItem(itemDef.Item))
                SetChoiceCell(g, row, itemDef.PageColumn, RoomConditionEntry::ItemID(c, itemDef.Item));
            else
                Wrapper(g)->SetCellText(row, itemDef.PageColumn, RoomConditionEntry::ItemText(c, itemDef.Item));
        }
        for (int group : {RoomConditionLayout::GroupDraft, RoomConditionLayout::GroupLight,
                          RoomConditionLayout::GroupHuman, RoomConditionLayout::GroupFreshAir}) {
            // Each group is refreshed in its own grid; passing a grid other than fgList makes
            // RefreshGroup work on the page view.
            FlexGrid* g = ConditionGrids[size_t(group)];
            RefreshGroup(group, g, g->FixedRows(), t);
        }
    }
    mclsEditManager->FlexGridsEventUnlock();
    UpdateNaviButtons();
    // What was just drawn becomes the unchanged state, so showing another template does not count
    // as an edit.
    mclsEditManager->ChangeCheckReset();
}

void frm共通室内条件::ShowRoomCommonRow(int Row, const std::shared_ptr<clsRoomCommon>& RoomCommon)
{
    // A null template or a row outside the data area is ignored, which covers callers that pass
    // the list's current row unchecked.
    if (!RoomCommon || Row < fgList->FixedRows() || Row >= fgList->Rows())
        return;
    clsEditFlexGrid* w = Wrapper(fgList);
    w->EventLock();
    // Must precede ShowListRowItems: unlocking afterwards would also open the cells that
    // RefreshGroup had just locked.
    w->setCellLocked(Row, 2, Row, fgList->Cols() - 1, false);
    SetRowID(Row, RoomCommon->ID());
    fgList->setTextMatrix(Row, 1, RoomCommon->Name());
    ShowListRowItems(Row, *RoomCommon);
    w->EventUnlock();
}

void frm共通室内条件::LockRowItems(int Row)
{
    // Leaves column 1 open, so the blank row can still be named and thereby get its template.
    Wrapper(fgList)->setCellLocked(Row, 2, Row, fgList->Cols() - 1, true);
}

FlexGrid* frm共通室内条件::PageGridOfItem(std::int32_t Item) const
{
    return ConditionGrids[size_t(RoomConditionLayout::GroupOfItem(Item))];
}

int frm共通室内条件::PageDataRow(const FlexGrid* Grid) const
{
    // A condition grid has its data in the first row below the headers; PageCellChanged ignores
    // changes in other rows.
    return Grid->FixedRows();
}
