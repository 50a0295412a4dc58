// The page's answer to a changed cell: the item of the cell, its entry rule,
// the derived cells, the dependent locks, the redraw of the template's list
// row and the document's modified flag.
#include "pages/conditions/frm共通室内条件.h"

#include "calc/ProjectModel.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "pages/conditions/RoomConditionCells.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"

void frm共通室内条件::ConnectEntryEvents()
{
    connect(fgList, &FlexGrid::CellChanged, this, [this](int r, int c) { ListCellChanged(r, c); });
    connect(fgList, &FlexGrid::ChangeEdit, this, [this] { ChoiceEditChanged(fgList); });
    connect(fgRoomNames, &FlexGrid::CellChanged, this, [this](int r, int c) { PageCellChanged(fgRoomNames, r, c); });
    // A row of the list holds a template once its name made one: a line of
    // a paste over several rows that leaves its row without one is taken
    // back and named.
    Wrapper(fgList)->setPasteItemRule([this](int Row) { return GetRowID(Row) != 0; },
                                      QStringLiteral("共通室内条件名がないため"));
    for (FlexGrid* g : ConditionGrids) {
        // The conditions are disabled only while the list's current row
        // holds no template, one that its name has not made yet
        // (ShowPageItem): a paste onto them says so, as one onto that row's
        // locked cells does.
        if (clsEditFlexGrid* w = Wrapper(g))
            w->setDisabledPasteReason(QStringLiteral("共通室内条件名がないため"));
        connect(g, &FlexGrid::CellChanged, this, [this, g](int r, int c) { PageCellChanged(g, r, c); });
        connect(g, &FlexGrid::ChangeEdit, this, [this, g] { ChoiceEditChanged(g); });
    }
}

std::int32_t frm共通室内条件::ItemOfCell(const FlexGrid* Grid, int Col) const
{
    if (Grid == fgList)
        return RoomConditionLayout::CommonListItem(Col);
    for (int g = 0; g < RoomConditionLayout::GroupCount; ++g) {
        if (ConditionGrids[size_t(g)] != Grid)
            continue;
        const auto& group = RoomConditionLayout::GroupOf(g);
        for (std::int32_t item = group.FirstItem; item <= group.LastItem; ++item)
            if (item != 20 && RoomConditionLayout::Item(item).PageColumn == Col)
                return item;
    }
    return 0;
}

int frm共通室内条件::CellColumnOfItem(const FlexGrid* Grid, std::int32_t Item) const
{
    const int listColumn = RoomConditionLayout::CommonListColumn(Item);
    return ViewColumn(Grid == fgList ? 2 : 1, listColumn);
}

void frm共通室内条件::ListCellChanged(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgList);
    if (w == nullptr || !w->EventEnabled())
        return;
    clsRoomCommons* commons = Commons();
    if (commons == nullptr || Row < fgList->FixedRows())
        return;
    const std::int32_t id = GetRowID(Row);
    std::shared_ptr<clsRoomCommon> t = id != 0 ? commons->Item(id) : nullptr;
    const QString text = fgList->TextMatrix(Row, Col);
    if (Col == 1) {
        if (!t) {
            if (!text.trimmed().isEmpty()) {
                t = NewRoomCommon(Row, text);
                ShowRoomCommonRow(Row, t);
                ShowCurrentItem(fgList->Row());
            }
        } else if (text != t->Name()) {
            if (!text.trimmed().isEmpty()) {
                t->SetName(text);
                if (m_viewMode == 1 && t == m_current)
                    ShowPageItem();
            } else {
                fgList->setTextMatrix(Row, Col, t->Name());
            }
        }
    } else if (const std::int32_t item = ItemOfCell(fgList, Col); item != 0 && t) {
        ApplyItem(fgList, Row, item, *t);
    }
    SetModifiedByEntry();
}

void frm共通室内条件::PageCellChanged(FlexGrid* Grid, int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    if (w == nullptr || !w->EventEnabled())
        return;
    if (Row != Grid->FixedRows())
        return;
    const QString text = Grid->TextMatrix(Row, Col);
    if (Grid == fgRoomNames) {
        if (!m_current) {
            m_current = NewRoomCommon(fgList->Row(), text);
            ShowPageItem();
        } else {
            m_current->SetName(text);
        }
    } else if (const std::int32_t item = ItemOfCell(Grid, Col); item != 0 && m_current) {
        ApplyItem(Grid, Row, item, *m_current);
    }
    SetModifiedByEntry();
    if (m_current)
        ShowRoomCommonRow(fgList->Row(), m_current);
}

void frm共通室内条件::ApplyItem(FlexGrid* Grid, int Row, std::int32_t Item, clsRoomCommon& RoomCommon)
{
    clsRoomCondition& c = *RoomCommon.RoomCondition();
    clsEditFlexGrid* w = Wrapper(Grid);
    const int col = CellColumnOfItem(Grid, Item);
    const QStringList stored = StoredItems(c);
    RoomConditionEntry::Result r;
    if (RoomConditionEntry::IsChoiceItem(Item))
        r = RoomConditionEntry::ApplyChoice(c, Item, w->CellItemData(Row, col));
    else
        r = RoomConditionEntry::ApplyText(c, Item, Grid->TextMatrix(Row, col));
    if (r.RefreshHuman) {
        FlexGrid* g = Grid == fgList ? fgList : ConditionGrids[RoomConditionLayout::GroupHuman];
        RefreshGroup(RoomConditionLayout::GroupHuman, g, Grid == fgList ? Row : g->FixedRows(), RoomCommon);
    }
    if (!r.Ruling.IsNone())
        StatusNotice(r.Ruling);
    if (r.WriteBack)
        Grid->setTextMatrix(Row, col, r.Text);
    if (r.DerivedItem != 0) {
        const int xcol = CellColumnOfItem(Grid, r.DerivedItem);
        w->EventLock();
        w->SetCellText(Row, xcol, r.DerivedText);
        w->EventUnlock();
    }
    for (const int group : r.GroupsAfterWrite())
        RefreshGroup(group, Grid, Row, RoomCommon);
    // Judged last: the value written back raises the cell's change again.
    m_entryKept = StoredItems(c) == stored;
}

// A choice of the infiltration method, work state or heat exchanger takes
// effect as soon as an entry is chosen in the open list.
void frm共通室内条件::ChoiceEditChanged(FlexGrid* Grid)
{
    if (Grid->EditWindow() == nullptr)
        return;
    const std::int32_t item = ItemOfCell(Grid, Grid->EditCol());
    if (item != 15 && item != 32 && item != 49)
        return;
    if (Grid == fgList)
        ListCellChanged(Grid->EditRow(), Grid->EditCol());
    else
        PageCellChanged(Grid, Grid->EditRow(), Grid->EditCol());
}

void frm共通室内条件::RefreshGroup(int Group, FlexGrid* Grid, int Row, const clsRoomCommon& RoomCommon)
{
    const clsRoomCondition& c = *RoomCommon.RoomCondition();
    // The group's own page grid in the page view, the list otherwise.
    FlexGrid* g = Grid == fgList ? fgList : ConditionGrids[size_t(Group)];
    const int row = Grid == fgList ? Row : g->FixedRows();
    clsEditFlexGrid* w = Wrapper(g);
    auto apply = [&](const RoomConditionCells::States& states) {
        w->EventLock();
        for (const auto& s : states) {
            const int col = CellColumnOfItem(g, s.Item);
            if (w->CellLocked(row, col) != s.Locked)
                w->setCellLocked(row, col, s.Locked);
            if (s.WriteText)
                w->SetCellText(row, col, s.Text);
        }
        w->EventUnlock();
    };
    switch (Group) {
    case RoomConditionLayout::GroupDraft: apply(RoomConditionCells::Draft(c)); break;
    case RoomConditionLayout::GroupLight: apply(RoomConditionCells::Light(c)); break;
    case RoomConditionLayout::GroupHuman: apply(RoomConditionCells::Human(c)); break;
    case RoomConditionLayout::GroupFreshAir:
        apply(RoomConditionCells::FreshAir(c));
        apply(RoomConditionCells::HeatExchange(c));
        break;
    default: break;
    }
}
