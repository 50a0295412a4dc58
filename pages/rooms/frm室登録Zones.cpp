// Zone, directional heat storage and perimeter rooms on the rooms page: the
// locks of the depth and perimeter-room cells by zone, the perimeter room
// shown with the depth an interior room takes from it, the questions before
// a zone change breaks links, the depth handed on to the interior rooms and
// the perimeter-room picker.
#include "pages/rooms/frm室登録.h"

#include "app/IMainWindow.h"
#include "data/modUtilityMath.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/rooms/frmペリメータ室の選択.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"

#include <stdexcept>
#include <vector>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

// The room a link names (clsRooms::PerimeterRoomID: as every stored number
// is read).
std::int32_t linkedID(const clsRoom& Room)
{
    return clsRooms::PerimeterRoomID(Room);
}

} // namespace

void frm室登録::ConnectZoneEvents()
{
    for (FlexGrid* g : {fgList, fgRoomDirHeatStore})
        connect(Wrapper(g), &clsEditFlexGrid::PupupButtonClick, this,
                [this, g](int row, int col) { HeatStoreButtonClick(g, row, col); });
    for (FlexGrid* g : {fgList, fgRoomDirHeatStore, ConditionGrids[RoomConditionLayout::GroupDraft],
                        ConditionGrids[RoomConditionLayout::GroupHuman], ConditionGrids[RoomConditionLayout::GroupFreshAir]})
        connect(g, &FlexGrid::ChangeEdit, this, [this, g] { ChoiceEditChanged(g); });
}

// An entry chosen in the open list of a zone cell, a template of the list,
// an infiltration method, a work state or a heat-exchanger use applies at
// once, as a change of the cell (the cell's item data reads the open list):
// a zone change asks its questions as soon as the zone is chosen.
void frm室登録::ChoiceEditChanged(FlexGrid* Grid)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    if (Grid->EditWindow() == nullptr || w == nullptr || !w->EventEnabled())
        return;
    const int row = Grid->EditRow(), col = Grid->EditCol();
    const std::int32_t item = ItemOfCell(Grid, col);
    const bool choice = item == 15 || item == 32 || item == 49;
    const bool roomChoice =
        col == ViewColumn(Grid == fgList ? 2 : 1, ColZone) || (Grid == fgList && col == ColConditionClass);
    if (choice || roomChoice)
        emit Grid->CellChanged(row, col);
}

std::vector<std::shared_ptr<clsRoom>> frm室登録::RoomsLinkedTo(std::int32_t RoomID) const
{
    std::vector<std::shared_ptr<clsRoom>> out;
    if (const clsRooms* rooms = Rooms(); rooms != nullptr && RoomID != 0)
        for (const auto& room : *rooms)
            if (linkedID(*room) == RoomID)
                out.push_back(room);
    return out;
}

int frm室登録::FindRoomRow(std::int32_t RoomID) const
{
    for (int r = fgList->FixedRows(); r < fgList->Rows(); ++r)
        if (GetRowID(r) == RoomID)
            return r;
    return -1;
}

// The button of the perimeter-room cell.
void frm室登録::HeatStoreButtonClick(FlexGrid* Grid, int Row, int Col)
{
    const bool list = Grid == fgList;
    clsEditFlexGrid* w = Wrapper(Grid);
    if (Col != ViewColumn(list ? 2 : 1, ColPerimeterRoom) || w->CellLocked(Row, Col))
        return;
    std::shared_ptr<clsRoom> room = list ? GetRowRoom(Row) : m_current;
    if (!room)
        return;
    const int highlight = Grid->HighLight();
    Grid->setHighLight(1);
    const bool changed = PickPerimeterRoom(Grid, Row, *room);
    Grid->setHighLight(highlight);
    if (changed) {
        w->setDataChanged(true);
        // A new link is a change of the document, in either view.
        SetModified();
        w->EnterAction(false);
    }
    ShowRoomRow(list ? Row : fgList->Row(), room);
}

void frm室登録::ShowPerimeterRoom(FlexGrid* Grid, int Row, clsRoom& Room)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    const int kind = Grid == fgList ? 2 : 1;
    const int perimeter = ViewColumn(kind, ColPerimeterRoom);
    const int depth = ViewColumn(kind, ColDepth);
    w->setCellButton(Row, perimeter, true);
    w->setCellButtonOnly(Row, perimeter, true);
    w->setCellReadOnly(Row, perimeter, true);
    w->EventLock();
    // A link to a room that no longer exists counts as no link.
    const std::int32_t id = linkedID(Room);
    clsRooms* rooms = Rooms();
    const std::shared_ptr<clsRoom> linked = id != 0 && rooms ? rooms->Item(id) : nullptr;
    if (linked) {
        Grid->setTextMatrix(Row, perimeter, QStringLiteral("[") + linked->Number() + QStringLiteral("] ") + linked->Name());
        w->SetCellText(Row, depth, linked->DirHeatStoreDepth());
        if (Room.DirHeatStoreDepth() != linked->DirHeatStoreDepth())
            Room.SetDirHeatStoreDepth(linked->DirHeatStoreDepth());
    } else {
        Grid->setTextMatrix(Row, perimeter, QString());
        if (RoomConditionEntry::Value(Room.DirHeatStoreDepth()) == 0)
            w->SetCellText(Row, depth, QString());
    }
    w->EventUnlock();
}

void frm室登録::SetZoneCellLocks(FlexGrid* Grid, int Row, clsRoom& Room)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    const int kind = Grid == fgList ? 2 : 1;
    const int perimeter = ViewColumn(kind, ColPerimeterRoom);
    const int depth = ViewColumn(kind, ColDepth);
    w->setCellButton(Row, perimeter, true);
    w->setCellButtonOnly(Row, perimeter, true);
    w->setCellReadOnly(Row, perimeter, true);
    w->EventLock();
    if (Room.DirHeatStoreZoneID() == 1) {
        w->setCellLocked(Row, depth, false);
        w->setCellLocked(Row, perimeter, true);
    } else {
        // An interior room's depth is its perimeter room's, empty without
        // one. Only a different depth is written: showing a room never
        // makes it out of date.
        w->setCellLocked(Row, depth, true);
        const std::int32_t id = linkedID(Room);
        clsRooms* rooms = Rooms();
        const std::shared_ptr<clsRoom> linked = id != 0 && rooms ? rooms->Item(id) : nullptr;
        const QString wanted = linked ? linked->DirHeatStoreDepth() : QString();
        if (Room.DirHeatStoreDepth() != wanted)
            Room.SetDirHeatStoreDepth(wanted);
        w->SetCellText(Row, depth, wanted);
        w->setCellLocked(Row, perimeter, false);
    }
    w->EventUnlock();
}

// Asked while Room still has its old zone. A refused change restores the
// zone cell and changes nothing: the links of a perimeter room's interior
// rooms are cleared only once every question was answered Yes.
bool frm室登録::ConfirmZoneChange(FlexGrid* Grid, int Row, clsRoom& Room)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    const int kind = Grid == fgList ? 2 : 1;
    const int perimeter = ViewColumn(kind, ColPerimeterRoom);
    w->setCellButton(Row, perimeter, true);
    w->setCellButtonOnly(Row, perimeter, true);
    w->setCellReadOnly(Row, perimeter, true);

    const int style = MessageBoxService::YesNo | MessageBoxService::Exclamation;
    const QString lineBreaks = QStringLiteral("\r\n\r\n");
    const int highlight = Grid->HighLight();
    auto ask = [&](const QString& Prompt) {
        Grid->setHighLight(1);
        const bool yes = MsgBox(Prompt, style) == MessageBoxService::Yes;
        Grid->setHighLight(highlight);
        Grid->setFocus();
        return yes;
    };
    auto refuse = [&] {
        const int zone = ViewColumn(kind, ColZone);
        w->EventLock();
        SetChoiceCell(Grid, Row, zone, Room.DirHeatStoreZoneID());
        // An open list shows the old zone again too, so that closing it
        // changes nothing.
        if (Grid->EditWindow() != nullptr && Grid->EditRow() == Row && Grid->EditCol() == zone)
            for (int i = 0; i < Grid->ComboCount(); ++i)
                if (Grid->ComboData(i) == Room.DirHeatStoreZoneID())
                    Grid->setComboIndex(i);
        w->EventUnlock();
        return false;
    };

    if (Room.DirHeatStoreZoneID() == 2 && !Room.DirHeatStorePerimeterRoomIDs().isEmpty()) {
        if (!ask(U("ゾーン区分をインテリアからペリメータに変更すると、ペリメータ室の設定が解除されます。") + lineBreaks +
                 U("変更しますか？")))
            return refuse();
        Room.SetDirHeatStorePerimeterRoomIDs(QString());
        SetModified();
        return true;
    }
    if (Room.DirHeatStoreZoneID() == 1) {
        const auto linked = RoomsLinkedTo(Room.ID());
        for (const auto& other : linked)
            if (!ask(U("この室は、") + QStringLiteral("[") + other->Number() + QStringLiteral("] ") + other->Name() +
                     U(" のペリメータ室に設定されています。") + lineBreaks +
                     U("ペリメータ室の設定を解除してインテリアに変更しますか？")))
                return refuse();
        for (const auto& other : linked) {
            other->SetDirHeatStorePerimeterRoomIDs(QString());
            other->SetDirHeatStoreDepth(QString());
            if (const int row = FindRoomRow(other->ID()); row >= 0)
                ShowPerimeterRoom(fgList, row, *other);
        }
        if (!linked.empty())
            SetModified();
    }
    return true;
}

void frm室登録::RefreshPerimeterReferences(std::int32_t RoomID, bool ClearReference)
{
    for (const auto& other : RoomsLinkedTo(RoomID)) {
        if (ClearReference)
            other->SetDirHeatStorePerimeterRoomIDs(QString());
        if (const int row = FindRoomRow(other->ID()); row >= 0)
            ShowPerimeterRoom(fgList, row, *other);
        // The page grid shows the link of the shown room.
        if (m_viewMode == 1 && other == m_current)
            ShowPerimeterRoom(fgRoomDirHeatStore, fgRoomDirHeatStore->FixedRows(), *other);
    }
}

void frm室登録::PropagateDepth(FlexGrid* Grid, int Row, clsRoom& Room)
{
    clsEditFlexGrid* w = Wrapper(Grid);
    const int perimeter = ViewColumn(Grid == fgList ? 2 : 1, ColPerimeterRoom);
    w->setCellButton(Row, perimeter, true);
    w->setCellButtonOnly(Row, perimeter, true);
    w->setCellReadOnly(Row, perimeter, true);
    clsEditFlexGrid* list = Wrapper(fgList);
    for (const auto& other : RoomsLinkedTo(Room.ID())) {
        other->SetDirHeatStoreDepth(Room.DirHeatStoreDepth());
        if (const int row = FindRoomRow(other->ID()); row >= 0) {
            list->EventLock();
            list->SetCellText(row, ColDepth, Room.DirHeatStoreDepth());
            list->EventUnlock();
        }
    }
}

bool frm室登録::PickPerimeterRoom(FlexGrid* Grid, int Row, clsRoom& Room)
{
    IMainWindow* main = IMainWindow::Current();
    frmペリメータ室の選択 picker(main ? main->Window() : window());
    picker.LoadRooms(Room.ID());
    picker.SetPerimeterRoomID(linkedID(Room));
    if (PerimeterPickerShow)
        PerimeterPickerShow(picker);
    else
        picker.exec();
    if (!picker.OK())
        return false;
    const QString link = QString::number(picker.PerimeterRoomID());
    if (link == Room.DirHeatStorePerimeterRoomIDs())
        return false;
    Room.SetDirHeatStorePerimeterRoomIDs(link);
    ShowPerimeterRoom(Grid, Row, Room);
    return true;
}
