// The page's answer to a changed cell of the list, the names grid, the
// condition grids and the heat-storage grid; the template combo; new rooms
// from typed names; the row commands of the list (delete, cut, copy, paste);
// text lines pasted onto the list's new row.
#include "pages/rooms/frm室登録.h"

#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/rooms/RoomConditionReference.h"
#include "pages/rooms/RoomDimensions.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QComboBox>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

} // namespace

std::int32_t frm室登録::ItemOfCell(const FlexGrid* Grid, int Col) const
{
    if (Grid == fgList)
        return Col >= 20 && Col <= 72 ? Col - 19 : 0;
    for (int g = 0; g < RoomConditionLayout::GroupCount; ++g) {
        if (ConditionGrids[size_t(g)] != Grid)
            continue;
        const auto& group = RoomConditionLayout::GroupOf(g);
        for (std::int32_t item = group.FirstItem; item <= group.LastItem; ++item)
            if (RoomConditionLayout::Item(item).PageColumn == Col)
                return item;
    }
    return 0;
}

// The header values 3-9 of a room, shared by the list (list columns) and the
// names grid (its columns through the column map). False when the column is
// no header value.
bool frm室登録::ApplyHeaderColumn(FlexGrid* Grid, int Row, int ListColumn, clsRoom& Room)
{
    const int kind = Grid == fgList ? 2 : 1;
    const int col = ViewColumn(kind, ListColumn);
    const QString text = Grid->TextMatrix(Row, col);
    switch (ListColumn) {
    case ColFloor: Room.SetFloorName(text); return true;
    case ColSpaceExpression: {
        clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get();
        if (calc == nullptr)
            return true;
        const auto r = RoomDimensions::ApplySpaceExpression(Room, *calc, text);
        if (!r.Acceptable)
            StatusNotice(RoomDimensions::SpaceRefusal(r, text));
        clsEditFlexGrid* w = Wrapper(Grid);
        w->EventLock();
        ShowSpaceExpression(Grid, Row, col, Room.SpaceExpression(), !r.Acceptable);
        w->SetCellText(Row, ViewColumn(kind, ColSpace), Room.Space());
        w->EventUnlock();
        ShowRoomVolume(Grid, Row, Room);
        return true;
    }
    case ColFloorHeight: RoomDimensions::ApplyFloorHeight(Room, text); return true;
    case ColCeilingHeight:
        RoomDimensions::ApplyCeilingHeight(Room, text);
        ShowRoomVolume(Grid, Row, Room);
        return true;
    case ColVolume:
        RoomDimensions::ApplyVolume(Room, text);
        ShowRoomVolume(Grid, Row, Room);
        return true;
    case ColIdenticalRooms:
        if (const EntryRuling refusal = RoomDimensions::ApplyIdenticalRooms(Room, text); !refusal.IsNone()) {
            clsEditFlexGrid* w = Wrapper(Grid);
            w->EventLock();
            w->SetCellText(Row, col, Room.IdenticalRooms());
            w->EventUnlock();
            StatusNotice(refusal);
            m_entryKept = true;
        }
        return true;
    default: return false;
    }
}

void frm室登録::SpaceExpressionEditStarted(FlexGrid* Grid, int Row, int Col)
{
    if (Col == ViewColumn(Grid == fgList ? 2 : 1, ColSpaceExpression))
        m_spaceEditText = Grid->TextMatrix(Row, Col);
}

// A formula whose edit ends with the text it had raised no cell change: it is
// evaluated again all the same, so that its colour and the status message
// tell after every edit whether the floor area could be taken.
void frm室登録::SpaceExpressionEditEnded(FlexGrid* Grid, int Row, int Col)
{
    const int kind = Grid == fgList ? 2 : 1;
    clsEditFlexGrid* w = Wrapper(Grid);
    if (w == nullptr || !w->EventEnabled() || Col != ViewColumn(kind, ColSpaceExpression)
        || (Grid != fgList && Row != Grid->FixedRows()))
        return;
    const std::shared_ptr<clsRoom> room = Grid == fgList ? GetRowRoom(Row) : m_current;
    if (!room || Grid->TextMatrix(Row, Col) != m_spaceEditText)
        return;
    ApplyHeaderColumn(Grid, Row, ColSpaceExpression, *room);
    if (Grid != fgList)
        ShowRoomRow(fgList->Row(), room);
}

void frm室登録::ListCellChanged(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgList);
    if (w == nullptr || !w->EventEnabled() || Row < fgList->FixedRows())
        return;
    std::shared_ptr<clsRoom> room = GetRowRoom(Row);
    const QString text = fgList->TextMatrix(Row, Col);
    if (Col == ColNumber) {
        // A room's number is its key: an emptied cell (Delete) gets it back.
        if (room && text.trimmed().isEmpty()) {
            w->EventLock();
            fgList->setTextMatrix(Row, Col, room->Number());
            w->EventUnlock();
        } else if (room) {
            room->SetNumber(text);
        } else if (m_viewMode == 1 && Row == fgList->Row() && !m_current) {
            // The number waits in the new row for its name; the names grid
            // of that row shows it, as the room will hold it.
            clsEditFlexGrid* names = Wrapper(fgRoomNames);
            names->EventLock();
            fgRoomNames->setTextMatrix(fgRoomNames->FixedRows(), 0, text);
            names->EventUnlock();
        }
    } else if (Col == ColName) {
        if (room) {
            if (text != room->Name())
                room->SetName(text);
        } else if (!text.trimmed().isEmpty()) {
            room = NewRoom(Row, fgList->TextMatrix(Row, ColNumber), text);
            m_newRoomID = room->ID();
            ShowRoomRow(Row, room);
            EnsureBlankRow();
            ShowCurrentItem(fgList->Row());
        }
    } else if (room && ApplyHeaderColumn(fgList, Row, Col, *room)) {
    } else if (room && Col == ColConditionClass) {
        const std::int32_t id = w->CellItemData(Row, Col);
        if (id != room->ConditionClassID()) {
            room->SetConditionClassID(id);
            room->InvalidateCalcValues();
            ShowListRowCondition(Row, *room);
        }
    } else if (const std::int32_t item = ItemOfCell(fgList, Col); item != 0 && room) {
        ApplyItem(fgList, Row, item, *room);
    } else if (room && Col >= ColZone && Col <= ColAdvanceHour) {
        HeatStoreCellChanged(fgList, Row, Col, *room);
    }
    if (room && m_viewMode == 1 && Col <= ColFloor && room == m_current)
        ShowCurrentRoom();
    if (room && (Col == ColNumber || Col == ColName))
        RefreshPerimeterReferences(room->ID(), false);
    // A number waiting in the new row for its name is no room yet.
    if (room)
        SetModifiedByEntry();
    m_entryKept = false;
}

// In the page view the list beside the page shows only number, name and
// floor: once a room was made there, Enter goes on into the page's names
// grid of that room (its floor-area formula) instead of into the blank row
// below, so that what is typed next reaches the new room.
void frm室登録::ListEnterAction(int OldRow, int NewRow, bool& Cancel)
{
    if (m_viewMode != 1 || NewRow == OldRow || m_newRoomID == 0 || GetRowID(OldRow) != m_newRoomID || !m_current)
        return;
    Cancel = true;
    const int row = fgRoomNames->FixedRows();
    const int col = ViewColumn(1, ColSpaceExpression);
    fgRoomNames->Select(row, col);
    fgRoomNames->ShowCell(row, col);
    fgRoomNames->setFocus();
}

void frm室登録::NamesCellChanged(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgRoomNames);
    if (w == nullptr || !w->EventEnabled() || Row != fgRoomNames->FixedRows())
        return;
    const QString text = fgRoomNames->TextMatrix(Row, Col);
    // A new number or name of an existing room reaches the rooms that name
    // it as their perimeter room.
    bool renamed = (Col == 0 || Col == 1) && m_current;
    if (Col == 0) {
        if (m_current && text.trimmed().isEmpty()) {
            w->EventLock();
            fgRoomNames->setTextMatrix(Row, Col, m_current->Number());
            w->EventUnlock();
        } else if (m_current) {
            m_current->SetNumber(text);
        } else {
            // A number typed here for the new row waits for its name there
            // too: the list's row shows it.
            clsEditFlexGrid* list = Wrapper(fgList);
            list->EventLock();
            fgList->setTextMatrix(fgList->Row(), ColNumber, text);
            list->EventUnlock();
        }
    } else if (Col == 1) {
        if (!m_current) {
            m_current = NewRoom(fgList->Row(), fgRoomNames->TextMatrix(Row, 0), text);
            ShowCurrentRoom();
            ShowRoomRow(fgList->Row(), m_current);
            EnsureBlankRow();
            renamed = false;
        } else {
            m_current->SetName(text);
        }
    } else if (m_current) {
        ApplyHeaderColumn(fgRoomNames, Row, Col + 1, *m_current);
    }
    if (renamed)
        RefreshPerimeterReferences(m_current->ID(), false);
    if (m_current)
        ShowRoomRow(fgList->Row(), m_current);
    SetModifiedByEntry();
}

void frm室登録::ConditionCellChanged(FlexGrid* Grid, int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    if (w == nullptr || !w->EventEnabled() || Row != Grid->FixedRows() || !m_current)
        return;
    if (const std::int32_t item = ItemOfCell(Grid, Col); item != 0)
        ApplyItem(Grid, Row, item, *m_current);
    SetModifiedByEntry();
    ShowRoomRow(fgList->Row(), m_current);
}

void frm室登録::HeatStoreCellChanged(FlexGrid* Grid, int Row, int Col, clsRoom& Room)
{
    const int kind = Grid == fgList ? 2 : 1;
    const QString text = Grid->TextMatrix(Row, Col);
    if (Col == ViewColumn(kind, ColZone)) {
        const std::int32_t id = Wrapper(Grid)->CellItemData(Row, Col);
        if (id != Room.DirHeatStoreZoneID() && ConfirmZoneChange(Grid, Row, Room)) {
            Room.SetDirHeatStoreZoneID(id);
            ShowPerimeterRoom(Grid, Row, Room);
            SetZoneCellLocks(Grid, Row, Room);
        }
    } else if (Col == ViewColumn(kind, ColDepth)) {
        const QString plain = RoomDimensions::PlainNumber(text);
        if (plain != Room.DirHeatStoreDepth()) {
            Room.SetDirHeatStoreDepth(plain);
            PropagateDepth(Grid, Row, Room);
        }
    } else if (Col == ViewColumn(kind, ColAdvanceHour)) {
        Room.SetDirHeatStoreAdvanceHour(RoomDimensions::PlainNumber(text));
    }
}

void frm室登録::ApplyItem(FlexGrid* Grid, int Row, std::int32_t Item, clsRoom& Room)
{
    clsRoomCondition& c = *Room.RoomCondition();
    clsEditFlexGrid* w = Wrapper(Grid);
    const int col = ViewColumn(Grid == fgList ? 2 : 1, ItemColumn(Item));
    const QStringList stored = StoredItems(c);
    RoomConditionEntry::Result r;
    if (RoomConditionEntry::IsChoiceItem(Item))
        r = RoomConditionEntry::ApplyChoice(c, Item, w->CellItemData(Row, col));
    else
        r = RoomConditionReference::ApplyText(c, Item, Grid->TextMatrix(Row, col));
    if (!r.Ruling.IsNone())
        StatusNotice(r.Ruling);
    if (r.RefreshHuman)
        RefreshGroup(RoomConditionLayout::GroupHuman, Grid, Row, Room);
    w->EventLock();
    if (r.WriteBack) {
        w->SetCellText(Row, col, r.Text);
        // The cell shows a bound in its own format (「100.0」): the room
        // stores what the cell shows, whichever road the value came by.
        if (const QString shown = RoomConditionEntry::PlainNumberText(Grid->TextMatrix(Row, col));
            !r.Refused && shown != r.Text && RoomConditionEntry::Value(shown) == RoomConditionEntry::Value(r.Text))
            RoomConditionEntry::SetItemText(c, Item, shown);
    }
    if (r.DerivedItem != 0)
        w->SetCellText(Row, ViewColumn(Grid == fgList ? 2 : 1, ItemColumn(r.DerivedItem)), r.DerivedText);
    w->EventUnlock();
    for (const int group : r.GroupsAfterWrite())
        RefreshGroup(group, Grid, Row, Room);
    if (Grid == fgList)
        RefreshListRowReferenceColors(Row, Room);
    else
        RefreshPageReferenceColors(Room);
    m_entryKept = StoredItems(c) == stored;
}

void frm室登録::RefreshGroup(int Group, FlexGrid* Grid, int Row, const clsRoom& Room)
{
    const clsRoomCondition& c = *Room.RoomCondition();
    FlexGrid* g = Grid == fgList ? fgList : ConditionGrids[size_t(Group)];
    const int row = Grid == fgList ? Row : g->FixedRows();
    const int kind = g == fgList ? 2 : 1;
    clsEditFlexGrid* w = Wrapper(g);
    auto apply = [&](const RoomConditionCells::States& states) {
        w->EventLock();
        for (const auto& s : states) {
            const int col = ViewColumn(kind, ItemColumn(s.Item));
            if (w->CellLocked(row, col) != s.Locked)
                w->setCellLocked(row, col, s.Locked);
            if (s.WriteText && s.Item == 20)
                g->setTextMatrix(row, col, s.Text);
            else if (s.WriteText)
                w->SetCellText(row, col, s.Text);
        }
        w->EventUnlock();
    };
    switch (Group) {
    case RoomConditionLayout::GroupDraft: {
        // The door-and-window cell changes only through its button.
        const int other = ViewColumn(kind, ItemColumn(20));
        w->setCellButton(row, other, true);
        w->setCellButtonOnly(row, other, true);
        w->setCellReadOnly(row, other, true);
        apply(RoomConditionReference::Draft(c));
        break;
    }
    case RoomConditionLayout::GroupLight: apply(RoomConditionReference::Light(c)); break;
    case RoomConditionLayout::GroupHuman: apply(RoomConditionReference::Human(c)); break;
    case RoomConditionLayout::GroupFreshAir:
        apply(RoomConditionReference::FreshAir(c));
        apply(RoomConditionReference::HeatExchange(c));
        break;
    default: break;
    }
}

// The template picked in the page view's combo.
void frm室登録::RoomClassChosen()
{
    if (!m_current || cboRoomClass->currentIndex() < 0)
        return;
    // The template the room has already changes nothing.
    if (!RoomConditionReference::ChooseTemplate(*m_current, modUtilityControl::GetItemData(cboRoomClass)))
        return;
    ShowCurrentRoom();
    ShowRoomRow(fgList->Row(), m_current);
    SetModified();
}

// ===================================================================== rooms

std::shared_ptr<clsRoom> frm室登録::NewRoom(int Row, const QString& Number, const QString& Name)
{
    clsRooms* rooms = Rooms();
    std::shared_ptr<clsRoom> room = rooms->NewItem();
    room->SetConditionClassID(1);
    room->SetIdenticalRooms(QStringLiteral("1"));
    room->SetDirHeatStoreAdvanceHour(QStringLiteral("2"));
    const std::shared_ptr<clsRoom> above = GetNearestRoomAbove(Row - 1);
    room->SetNumber(RoomDimensions::NewRoomNumber(*rooms, Number, above.get()));
    room->SetName(Name);
    if (above) {
        room->SetFloorName(above->FloorName());
        room->SetFloorHeight(above->FloorHeight());
        room->SetCeilingHeight(above->CeilingHeight());
    }
    if (clsSeriesSets* series = ProjectModel::Current().SeriesSets.get())
        if (auto leaf = series->FirstLeaf())
            room->SetSeriesID(0, leaf->ID());
    InsertRoom(Row, room);
    return room;
}

void frm室登録::InsertRoom(int Row, const std::shared_ptr<clsRoom>& Room)
{
    Rooms()->Update(Room, NextRowID(Row), -1);
    SetRowID(Row, Room->ID());
}

// ============================================================== row commands

void frm室登録::AfterInsertRows(int Row1, int Row2)
{
    for (int r = Row1; r <= Row2; ++r)
        LockRowItems(r);
    ShowCurrentItem(fgList->Row());
}

void frm室登録::QueryDeleteRows(int Row1, int Row2, bool& Cancel, bool IsCutMode)
{
    bool any = false;
    for (int r = Row1; r <= Row2 && !any; ++r)
        any = GetRowRoom(r) != nullptr;
    if (!any)
        return;
    const auto answer = MsgBox(IsCutMode ? U("選択した行を切り取ります。") : U("選択した行を削除します。"),
                               MessageBoxService::YesNo | MessageBoxService::Exclamation |
                                   MessageBoxService::DefaultButton1);
    if (answer != MessageBoxService::Yes)
        Cancel = true;
    fgList->setFocus();
}

void frm室登録::BeforeDeleteRows(int Row1, int Row2)
{
    clsRooms* rooms = Rooms();
    for (int r = Row1; r <= Row2; ++r) {
        const std::int32_t id = GetRowID(r);
        if (id == 0)
            continue;
        // Rooms naming this one as their perimeter room lose the link and
        // their depth.
        for (const auto& other : RoomsLinkedTo(id)) {
            other->SetDirHeatStorePerimeterRoomIDs(QString());
            other->SetDirHeatStoreDepth(QString());
        }
        if (rooms->Item(id))
            rooms->Remove(id);
    }
}

void frm室登録::AfterDeleteRows()
{
    SetModified();
    EnsureBlankRow();
    // The perimeter-room cells of the remaining rooms follow the removal.
    clsEditFlexGrid* w = Wrapper(fgList);
    w->EventLock();
    for (int r = fgList->FixedRows(); r < fgList->Rows(); ++r)
        if (auto room = GetRowRoom(r))
            ShowHeatStoreCells(fgList, r, *room);
    w->EventUnlock();
    ShowCurrentItem(fgList->Row());
}

void frm室登録::BeforeCopyRow(int Row, QVariant& RowData)
{
    RowData = QVariant();
    if (auto room = GetRowRoom(Row))
        RowData = QVariant::fromValue(room->Clone());
}

void frm室登録::AfterPasteRows(int Row1, int Row2, const QList<QVariant>& RowDatas)
{
    for (int r = Row1; r <= Row2; ++r) {
        const int i = r - Row1;
        if (i >= RowDatas.size() || !RowDatas.at(i).canConvert<std::shared_ptr<clsRoom>>())
            continue;
        const auto copied = RowDatas.at(i).value<std::shared_ptr<clsRoom>>();
        if (!copied)
            continue;
        auto clone = copied->Clone();
        clone->SetID(0);
        InsertRoom(r, clone);
        ShowRoomRow(r, clone);
    }
    SetModified();
    EnsureBlankRow();
    ShowCurrentItem(fgList->Row());
}

QString frm室登録::FullListReason(int MaxRows)
{
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    return U("室の一覧には ") + numbers.toString(MaxRows) + U(" 室までしか入らないため");
}

QString frm室登録::NamelessReason()
{
    return U("室名がないため");
}

bool frm室登録::PasteOntoNewRows()
{
    clsEditFlexGrid* w = Wrapper(fgList);
    if (!w)
        return false;
    clsRooms* rooms = Rooms();
    const int before = rooms ? rooms->Count() : 0;
    clsEditFlexGrid::NewRowPaste how;
    // One line onto the new row is an entry into it, as typed there: a
    // number waits for its name.
    how.OneLineTyped = true;
    how.MakeRow = [this](int Row) { LockRowItems(Row); };
    how.DropItem = [this](int Row) {
        if (clsRooms* all = Rooms(); all && all->Item(GetRowID(Row)))
            all->Remove(GetRowID(Row));
    };
    how.AddNewRow = [this] { EnsureBlankRow(); };
    if (!w->PasteOntoNewRows(how))
        return false;
    ShowCurrentItem(fgList->Row());
    // A paste that added no room changed nothing.
    if (rooms && rooms->Count() != before)
        SetModified();
    return true;
}
