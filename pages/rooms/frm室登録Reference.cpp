// The common-condition reference of the rooms page: the command
// "共通室内条件の参照設定" (Edit menu and grid pop-up menu), the clearing of
// list cells back to the template, the reference colour of the condition
// cells, and the infiltration settings dialog of the door-and-window cell.
#include "pages/rooms/frm室登録.h"

#include "app/IMainWindow.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/conditions/frmすきま風のその他設定.h"
#include "pages/rooms/RoomConditionReference.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/OwnerMenuKey.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modProjectModuleWidgets.h"

#include <algorithm>
#include <vector>

void frm室登録::ConnectReferenceEvents()
{
    connect(mclsEditManager, &clsEditManager::ChengeEditMenu, this, [this] { ReferenceEditMenu(); });
    connect(mclsEditManager, &clsEditManager::AfterOwnerMenuClick, this, [this](const QString& key) {
        if (key == OwnerMenuKey::CommonConditionReference)
            SetReference(qobject_cast<FlexGrid*>(mclsEditManager->ActiveControl()));
    });
    connect(Wrapper(fgList), &clsEditFlexGrid::AfterDeleteCells, this,
            [this](int r1, int c1, int r2, int c2) { AfterDeleteConditionCells(fgList, r1, c1, r2, c2); });
    for (FlexGrid* g : ConditionGrids)
        connect(Wrapper(g), &clsEditFlexGrid::AfterDeleteCells, this,
                [this, g](int r1, int c1, int r2, int c2) { AfterDeleteConditionCells(g, r1, c1, r2, c2); });
    FlexGrid* draft = ConditionGrids[RoomConditionLayout::GroupDraft];
    for (FlexGrid* g : {fgList, draft})
        connect(Wrapper(g), &clsEditFlexGrid::PupupButtonClick, this,
                [this, g](int row, int col) { DraftButtonClick(g, row, col); });
}

// The Edit-menu state of the command: the list offers it only in the list
// view; without a room nothing is offered.
void frm室登録::ReferenceEditMenu()
{
    auto* grid = qobject_cast<FlexGrid*>(mclsEditManager->ActiveControl());
    bool enabled = false;
    if (grid == fgList)
        enabled = m_viewMode == 2 && CanSetReference(grid);
    else if (grid != nullptr)
        enabled = CanSetReference(grid);
    mclsEditManager->setOwnerMenuEnabled(OwnerMenuKey::CommonConditionReference, enabled);
}

// The pop-up menu entry of the list and the condition grids.
void frm室登録::AddReferenceMenuEntry()
{
    auto* grid = qobject_cast<FlexGrid*>(mclsEditManager->ActiveControl());
    const bool offered =
        grid == fgList || std::find(ConditionGrids.begin(), ConditionGrids.end(), grid) != ConditionGrids.end();
    if (!offered)
        return;
    mPopupMenu->Add(0, QStringLiteral("-"));
    mPopupMenu->Add(0, OwnerMenuKey::CommonConditionReference, CanSetReference(grid), false, true,
                    OwnerMenuKey::CommonConditionReference);
}

bool frm室登録::CanSetReference(FlexGrid* Grid) const
{
    clsEditFlexGrid* w = Grid ? Wrapper(Grid) : nullptr;
    if (w == nullptr)
        return false;
    int r1, c1, r2, c2;
    w->GetSelectionRange(r1, c1, r2, c2);
    if (Grid == fgList) {
        std::vector<std::int32_t> items;
        for (int c = std::max(c1, ItemColumn(1)); c <= std::min(c2, ItemColumn(53)); ++c)
            items.push_back(c - ItemColumn(0));
        for (int r = r1; r <= r2; ++r)
            if (auto room = GetRowRoom(r))
                if (RoomConditionReference::CanSetReference(*room->RoomCondition(), items))
                    return true;
        return false;
    }
    if (!m_current || std::find(ConditionGrids.begin(), ConditionGrids.end(), Grid) == ConditionGrids.end())
        return false;
    std::vector<std::int32_t> items;
    for (int c = c1; c <= c2; ++c)
        if (const std::int32_t item = ItemOfCell(Grid, c); item != 0)
            items.push_back(item);
    return RoomConditionReference::CanSetReference(*m_current->RoomCondition(), items);
}

void frm室登録::SetReference(FlexGrid* Grid)
{
    clsEditFlexGrid* w = Grid ? Wrapper(Grid) : nullptr;
    if (w == nullptr)
        return;
    int r1, c1, r2, c2;
    w->GetSelectionRange(r1, c1, r2, c2);
    bool changed = false;
    if (Grid == fgList) {
        std::vector<std::int32_t> items;
        for (int c = std::max(c1, ItemColumn(1)); c <= std::min(c2, ItemColumn(53)); ++c)
            items.push_back(c - ItemColumn(0));
        if (items.empty())
            return;
        for (int r = r1; r <= r2; ++r)
            if (auto room = GetRowRoom(r)) {
                RoomConditionReference::SetReference(*room->RoomCondition(), items);
                ShowRoomRow(r, room);
                changed = true;
            }
    } else if (m_current && std::find(ConditionGrids.begin(), ConditionGrids.end(), Grid) != ConditionGrids.end()) {
        std::vector<std::int32_t> items;
        for (int c = c1; c <= c2; ++c)
            if (const std::int32_t item = ItemOfCell(Grid, c); item != 0)
                items.push_back(item);
        if (items.empty())
            return;
        RoomConditionReference::SetReference(*m_current->RoomCondition(), items);
        ShowCurrentRoom();
        ShowRoomRow(fgList->Row(), m_current);
        w->setDataChanged(true);
        changed = true;
    }
    // The reset items read the template from now on: a change of the
    // document like any other.
    if (changed)
        SetModified();
}

// Cleared list cells of the identifier items go back to the template (the
// typed cells were emptied one by one before, as typed texts).
void frm室登録::AfterDeleteConditionCells(FlexGrid* Grid, int Row1, int Col1, int Row2, int Col2)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    const bool list = Grid == fgList;
    if (!list && (!m_current || Grid->FixedRows() < Row1 || Grid->FixedRows() > Row2))
        return;
    for (int r = list ? Row1 : Grid->FixedRows(); r <= (list ? Row2 : Grid->FixedRows()); ++r) {
        std::shared_ptr<clsRoom> room = list ? GetRowRoom(r) : m_current;
        if (!room)
            continue;
        bool reset = false;
        for (int c = Col1; c <= Col2; ++c) {
            const std::int32_t item = ItemOfCell(Grid, c);
            if (!RoomConditionEntry::IsChoiceItem(item) || w->CellLocked(r, c))
                continue;
            RoomConditionReference::ClearChoice(*room->RoomCondition(), item);
            w->EventLock();
            SetChoiceCell(Grid, r, c, RoomConditionEntry::ItemID(*room->RoomCondition(), item));
            w->EventUnlock();
            const int group = RoomConditionLayout::GroupOfItem(item);
            if (group != RoomConditionLayout::GroupAirConditioning)
                RefreshGroup(group, Grid, r, *room);
            reset = true;
        }
        if (!reset)
            continue;
        SetModified();
        if (list) {
            RefreshListRowReferenceColors(r, *room);
        } else {
            RefreshPageReferenceColors(*room);
            ShowRoomRow(fgList->Row(), room);
        }
    }
}

void frm室登録::RefreshListRowReferenceColors(int Row, const clsRoom& Room)
{
    clsEditFlexGrid* w = Wrapper(fgList);
    const clsRoomCondition& c = *Room.RoomCondition();
    const qint32 reference = modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignCommonCondition).Color;
    w->SetRedraw(false);
    for (int col = ItemColumn(1); col <= ItemColumn(53); ++col)
        if (!w->CellLocked(Row, col))
            fgList->setCell(FlexGrid::CellBackColor, Row, col, c.IsInherited(col - ItemColumn(0)) ? reference : 0);
    w->SetRedraw(true);
}

void frm室登録::RefreshPageReferenceColors(const clsRoom& Room)
{
    const clsRoomCondition& c = *Room.RoomCondition();
    const qint32 reference = modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignCommonCondition).Color;
    mclsEditManager->FlexGridsSetRedraw(false);
    for (const auto& itemDef : RoomConditionLayout::Items()) {
        FlexGrid* g = ConditionGrids[size_t(itemDef.GroupIndex)];
        const int row = g->FixedRows();
        if (!Wrapper(g)->CellLocked(row, itemDef.PageColumn))
            g->setCell(FlexGrid::CellBackColor, row, itemDef.PageColumn, c.IsInherited(itemDef.Item) ? reference : 0);
    }
    mclsEditManager->FlexGridsSetRedraw(true);
}

// The button of the door-and-window infiltration cell (the list's and the
// infiltration grid's).
void frm室登録::DraftButtonClick(FlexGrid* Grid, int Row, int Col)
{
    const int col = ViewColumn(Grid == fgList ? 2 : 1, ItemColumn(20));
    clsEditFlexGrid* w = Wrapper(Grid);
    if (Col != col || w->CellLocked(Row, Col))
        return;
    std::shared_ptr<clsRoom> room = Grid == fgList ? GetRowRoom(Row) : m_current;
    if (!room)
        return;
    const int highlight = Grid->HighLight();
    Grid->setHighLight(1);
    const bool ok = ShowDraftOtherDialog(Grid, Row, *room);
    Grid->setHighLight(highlight);
    if (ok) {
        // The new infiltration is a change of the grid and of the document.
        w->setDataChanged(true);
        SetModified();
        w->EnterAction(false);
    }
    if (Grid == fgList)
        RefreshListRowReferenceColors(Row, *room);
    else
        ShowRoomRow(fgList->Row(), room);
}

bool frm室登録::ShowDraftOtherDialog(FlexGrid* Grid, int Row, clsRoom& Room)
{
    IMainWindow* main = IMainWindow::Current();
    frmすきま風のその他設定 dialog(main ? main->Window() : window());
    dialog.SetRoomCondition(Room.RoomCondition());
    if (DraftOtherDialogShow)
        DraftOtherDialogShow(dialog);
    else
        dialog.exec();
    if (!dialog.OK())
        return false;
    RefreshGroup(RoomConditionLayout::GroupDraft, Grid, Row, Room);
    return true;
}
