// The walls and windows of the shown room in the wall grid: rows shown with
// the picker's texts, the picker opened from the first four columns (single
// or "set and next"), typed dimensions and areas, the window areas of a
// direction subtracted from one outer wall, the perimeter mode of
// underground walls and slabs, the wall grid's row commands, and the
// storing of the room's walls.
//
// Every change of the grid rebuilds the room's walls at once (StoreRoomWalls);
// CommitRoomWalls stores the room when the page leaves it, and only when the
// wall grid changed since the room was shown, so that looking at rooms
// changes nothing. A room with more than 100 walls gets as many rows.
#include "pages/rooms/frm室登録.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "data/modProjectModule.h"
#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/frm窓ガラス壁体の選択.h"
#include "pages/rooms/RoomDimensions.h"
#include "pages/rooms/RoomWallAreas.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modProjectModuleWidgets.h"

#include <QMetaType>
#include <QTreeWidget>

#include <algorithm>
#include <exception>
#include <vector>

Q_DECLARE_METATYPE(std::shared_ptr<clsRoomWall>)

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

constexpr int kWallRows = 100;
constexpr int kKeyEnter = 13;

bool isOuterKind(std::int32_t Kind)
{
    return Kind == WallTypeOuterWall || Kind == WallTypeRoof || Kind == WallTypePilotiFloor;
}

// What the condition cell of an inner wall or a ceiling/floor shows when the
// wall names no unconditioned room that the calculation can use.
const char* const kNoNeighbour = "未設定";

// The unconditioned room an inner wall or a ceiling/floor is computed with,
// as the picker (loaded with the wall) names it: the temperature-difference
// entry, or for any other type the temperature entry, whose ID the wall
// holds. Empty when that ID is 0 or names no entry of the document: the
// calculation then takes no temperature difference for the wall. The
// picker's selection alone is no answer, since a wall without ID leaves
// the choice made before in place.
QString neighbourText(const clsRoomWall& Wall, const frm窓ガラス壁体の選択& Dialog)
{
    const bool temperature = Wall.UnAirConRoomTypeIndex() != 0;
    const std::int32_t id = Wall.UnAirConRoomID(temperature ? 1 : 0);
    const QTreeWidget* list = temperature ? Dialog.lvwUnAirConRoomTempList : Dialog.lvwUnAirConRoomTempGapList;
    if (id == 0 || list == nullptr
        || frm窓ガラス壁体の選択::SelectedKey(list) != modProjectModule::MakeKey(id, QStringLiteral("K")))
        return QString();
    return list->selectedItems().first()->text(0);
}

} // namespace

// ================================================================ life cycle

void frm室登録::InitWalls()
{
    QWidget* owner = this;
    if (IMainWindow* main = IMainWindow::Current())
        if (main->Window())
            owner = main->Window();
    mfrm窓ガラス壁体の選択 = new frm窓ガラス壁体の選択(owner);
    m_wallTexts = new frm窓ガラス壁体の選択(owner);
    frm窓ガラス壁体の選択* dlg = mfrm窓ガラス壁体の選択;
    dlg->Regist = [this](bool& Cancel) { WallRegist(Cancel); };
    dlg->EnabledMoveNext = [](bool& Enabled) { Enabled = true; };
    dlg->MoveNext = [this] { WallMoveNext(); };
    dlg->SetOuterWallGlassCalcFlg = [this] { SetOuterWallGlassCalcFlg(); };
    dlg->OuterWallGlassCalcCheck = [this](bool& Result) { OuterWallGlassCalcCheck(Result); };

    clsEditFlexGrid* w = Wrapper(fgWallList);
    for (int c = WallColWidth; c <= WallColTotal; ++c)
        fgWallList->setColAlignment(c, FlexGrid::AlignRight);
    connect(fgWallList, &FlexGrid::CellChanged, this, [this](int r, int c) { WallCellChanged(r, c); });
    connect(fgWallList, &FlexGrid::KeyDown, this, [this](int& KeyCode, int Shift) { WallKeyDown(KeyCode, Shift); });
    connect(fgWallList, &FlexGrid::KeyDownEdit, this,
            [this](int, int, int& KeyCode, int Shift) { WallKeyDown(KeyCode, Shift); });
    connect(w, &clsEditFlexGrid::PupupButtonClick, this, [this](int r, int c) { WallButtonClick(r, c); });

    // Row commands.
    connect(w, &clsEditFlexGrid::QueryDeleteRows, this, [this](int r1, int r2, bool& cancel, bool cut) {
        bool any = false;
        for (int r = r1; r <= r2 && !any; ++r)
            any = GetRowWall(r) != nullptr;
        if (!any)
            return;
        const auto answer = MsgBox(cut ? U("選択した行を切り取ります。") : U("選択した行を削除します。"),
                                   MessageBoxService::YesNo | MessageBoxService::Exclamation |
                                       MessageBoxService::DefaultButton1);
        if (answer != MessageBoxService::Yes)
            cancel = true;
        fgWallList->setFocus();
    });
    connect(w, &clsEditFlexGrid::AfterDeleteRows, this, [this] {
        for (int r = fgWallList->FixedRows(); r < fgWallList->Rows(); ++r)
            if (!GetRowWall(r))
                SetWallRowEmpty(r);
        SetModified();
        StoreRoomWalls(0);
    });
    connect(w, &clsEditFlexGrid::AfterInsertRows, this, [this](int r1, int r2) {
        for (int r = r1; r <= r2; ++r)
            SetWallRowEmpty(r);
    });
    connect(w, &clsEditFlexGrid::BeforeCopyRow, this, [this](int row, bool&, QString&, QVariant& data) {
        data = QVariant();
        if (auto wall = GetRowWall(row))
            data = QVariant::fromValue(wall);
    });
    connect(w, &clsEditFlexGrid::AfterPasteRows, this, [this](int r1, int r2, QList<QVariant>& datas, int) {
        for (int r = r1; r <= r2; ++r) {
            const int i = r - r1;
            const QVariant data = i < datas.size() ? datas[i] : QVariant();
            if (data.canConvert<std::shared_ptr<clsRoomWall>>()) {
                if (auto wall = data.value<std::shared_ptr<clsRoomWall>>()) {
                    ShowWallRow(r, wall->Clone(), nullptr);
                    StoreRoomWalls(0);
                    continue;
                }
            }
            SetWallRowEmpty(r);
        }
        SetModified();
    });
}

void frm室登録::TermWalls()
{
    delete mfrm窓ガラス壁体の選択;
    mfrm窓ガラス壁体の選択 = nullptr;
    delete m_wallTexts;
    m_wallTexts = nullptr;
    m_wallRoom.reset();
    m_wallGridChanged = false;
}

// =================================================================== rows

std::int32_t frm室登録::WallKindOf(std::int32_t WallID) const
{
    const clsWalls* walls = ProjectModel::Current().Walls.get();
    const auto wall = walls && WallID != 0 ? walls->Item(WallID) : nullptr;
    return wall ? wall->WallTypeID() : WallTypeNone;
}

std::shared_ptr<clsRoomWall> frm室登録::GetRowWall(int Row) const
{
    if (Row < fgWallList->FixedRows() || Row >= fgWallList->Rows())
        return nullptr;
    auto whole = [&](int col) { return modUtilityMath::ValLongClamped(fgWallList->TextMatrix(Row, col)); };
    if (whole(WallColWallID) == 0)
        return nullptr;
    auto wall = std::make_shared<clsRoomWall>();
    wall->SetDirectionID(whole(WallColDirectionID));
    wall->SetWallID(whole(WallColWallID));
    wall->SetGlassRoofID(whole(12));
    wall->SetUnAirConRoomTypeIndex(whole(13));
    wall->SetUnAirConRoomID(0, whole(14));
    wall->SetUnAirConRoomID(1, whole(15));
    wall->SetGroundTempID(whole(WallColGroundTempID));
    wall->SetOuterWallGlassCalcID(whole(WallColGlassCalcID));
    // The cells show thousands separators: the entry keeps the whole number.
    auto number = [&](int col) { return RoomDimensions::PlainNumber(fgWallList->TextMatrix(Row, col)); };
    wall->SetWidth(number(WallColWidth));
    wall->SetHeight(number(WallColHeight));
    wall->SetSpaceSubTotal(number(WallColArea));
    wall->SetOuterWallGlassSpace(number(WallColGlassSpace));
    wall->SetSpace(number(WallColSpace));
    return wall;
}

void frm室登録::ShowWallRow(int Row, const std::shared_ptr<clsRoomWall>& Wall, frm窓ガラス壁体の選択* Dialog)
{
    clsEditFlexGrid* w = Wrapper(fgWallList);
    w->EventLock();
    if (!Dialog) {
        m_wallTexts->LoadRoomWall(Wall.get());
        Dialog = m_wallTexts;
    }
    if (!Wall) {
        w->EventUnlock();
        return;
    }
    const clsRoomWall& wall = *Wall;
    const std::int32_t kind = WallKindOf(wall.WallID());
    const std::int32_t dir = wall.DirectionID();
    fgWallList->setTextMatrix(Row, WallColDirection, dir != 0 ? Dialog->DirText() : QString());
    fgWallList->setCellPicture(Row, WallColWall, modProjectModule::WallTypeIcon(kind));
    fgWallList->setTextMatrix(Row, WallColWall, Dialog->WallText());
    w->setCellLocked(Row, WallColWall, false);
    const bool eave = kind == WallTypeWindowGlass && wall.GlassRoofID() != 0;
    fgWallList->setCellPicture(Row, WallColGlassRoof, eave ? modProjectModule::WallTypeIcon(WallTypeEaves) : QIcon());
    if (kind == WallTypeWindowGlass) {
        fgWallList->setTextMatrix(Row, WallColGlassRoof, eave ? Dialog->GlassRoofText() : QString());
        if (wall.GlassRoofID() != 0 || (dir != 1 && dir != 2))
            w->setCellLocked(Row, WallColGlassRoof, false);
    } else {
        fgWallList->setTextMatrix(Row, WallColGlassRoof, QString());
    }
    // An inner wall or ceiling/floor shows the neighbour it is computed
    // with; one without is marked in the error colour, whether or not its
    // condition is shown.
    const bool neighbour = kind == WallTypeInnerWall || kind == WallTypeCeilingFloor;
    const QString neighbourName = neighbour ? neighbourText(wall, *Dialog) : QString();
    const bool noNeighbour = neighbour && neighbourName.isEmpty();
    if (dir == 0 || isOuterKind(kind) || noNeighbour) {
        const QString special = noNeighbour ? U(kNoNeighbour) : neighbour ? neighbourName : Dialog->SpecialText();
        fgWallList->setTextMatrix(Row, WallColSpecial, special);
        if (dir == 0 || isOuterKind(kind))
            w->setCellLocked(Row, WallColSpecial, false);
    } else {
        fgWallList->setTextMatrix(Row, WallColSpecial, QString());
    }
    fgWallList->setCell(FlexGrid::CellForeColor, Row, WallColSpecial,
                        noNeighbour ? modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText).Color
                                    : 0);
    const bool perimeter = RoomWallAreas::IsPerimeterMode(kind, wall.GroundTempID());
    w->SetCellText(Row, WallColWidth, wall.Width());
    w->SetCellText(Row, WallColHeight, wall.Height());
    w->setCellLocked(Row, WallColWidth, Row, WallColHeight, perimeter);
    w->SetCellText(Row, WallColArea, wall.SpaceSubTotal());
    w->setCellLocked(Row, WallColArea, false);
    w->SetCellText(Row, WallColGlassSpace, wall.OuterWallGlassSpace());
    w->setCellLocked(Row, WallColGlassSpace, true);
    fgWallList->setTextMatrix(Row, WallColTotal, RoomWallAreas::WallAreaText(kind, wall.GroundTempID(), wall.Space()));
    w->setCellLocked(Row, WallColTotal, true);
    const std::int32_t ids[] = {dir,
                                wall.WallID(),
                                wall.GlassRoofID(),
                                wall.UnAirConRoomTypeIndex(),
                                wall.UnAirConRoomID(0),
                                wall.UnAirConRoomID(1),
                                wall.GroundTempID(),
                                wall.OuterWallGlassCalcID()};
    for (int i = 0; i < 8; ++i)
        fgWallList->setTextMatrix(Row, WallColDirectionID + i, QString::number(ids[i]));
    fgWallList->setTextMatrix(Row, WallColSpace, wall.Space());
    w->setCellButton(Row, WallColDirection, Row, WallColSpecial, true);
    w->setCellButtonOnly(Row, WallColDirection, Row, WallColSpecial, true);
    w->setCellReadOnly(Row, WallColDirection, Row, WallColSpecial, true);
    w->EventUnlock();
}

void frm室登録::SetWallRowEmpty(int Row)
{
    clsEditFlexGrid* w = Wrapper(fgWallList);
    w->EventLock();
    for (int c = WallColDirection; c < fgWallList->Cols(); ++c)
        fgWallList->setTextMatrix(Row, c, QString());
    fgWallList->setCellPicture(Row, WallColWall, QIcon());
    fgWallList->setCellPicture(Row, WallColGlassRoof, QIcon());
    fgWallList->setCell(FlexGrid::CellForeColor, Row, WallColSpecial, 0);
    w->setCellLocked(Row, WallColDirection, Row, WallColSpecial, !m_current);
    w->setCellLocked(Row, WallColWidth, Row, WallColTotal, true);
    w->setCellButton(Row, WallColDirection, Row, WallColSpecial, true);
    w->setCellButtonOnly(Row, WallColDirection, Row, WallColSpecial, true);
    w->setCellReadOnly(Row, WallColDirection, Row, WallColSpecial, true);
    w->EventUnlock();
}

void frm室登録::ShowRoomWalls()
{
    // Changes of the room shown so far are stored before the grid shows
    // another; shown again, the same room keeps its pending changes.
    if (m_wallRoom != m_current)
        CommitRoomWalls();
    const bool keepChanged = m_wallGridChanged && m_wallRoom && m_wallRoom == m_current;
    m_wallRoom = m_current;
    clsEditFlexGrid* w = Wrapper(fgWallList);
    w->EventLock();
    w->SetRedraw(false);
    w->ClearData();
    const clsRoomWalls* walls = m_current ? m_current->RoomWalls().get() : nullptr;
    const int count = walls ? walls->Count() : 0;
    // Every wall gets its row: a room with more walls than the grid's rows
    // widens the grid instead of losing the rest.
    const int rows = std::max(kWallRows, count);
    if (fgWallList->Rows() - fgWallList->FixedRows() != rows) {
        w->setMaxDataRows(rows);
        w->setMinDataRows(rows);
        fgWallList->setRows(fgWallList->FixedRows() + rows);
        w->RowNumberRefresh(-1, 0);
    }
    const int first = fgWallList->FixedRows();
    for (int n = 1; n <= count; ++n)
        ShowWallRow(first + n - 1, walls->Item(n), nullptr);
    for (int r = first + count; r < fgWallList->Rows(); ++r)
        SetWallRowEmpty(r);
    w->ResetCellColors();
    w->SetDataRowHeight(315);
    fgWallList->Select(first, WallColDirection);
    // Scrolled to the top (a hidden grid has no room to show a cell in).
    fgWallList->setTopRow(first);
    fgWallList->setLeftCol(fgWallList->FixedCols());
    w->SetRedraw(true);
    w->EventUnlock();
    m_wallGridChanged = keepChanged;
}

// ================================================================ entries

void frm室登録::WallCellChanged(int Row, int Col)
{
    clsEditFlexGrid* w = Wrapper(fgWallList);
    if (!w || !w->EventEnabled() || !m_wallRoom)
        return;
    if (Col == WallColWidth || Col == WallColHeight) {
        const QString width = RoomDimensions::PlainNumber(fgWallList->TextMatrix(Row, WallColWidth));
        const QString height = RoomDimensions::PlainNumber(fgWallList->TextMatrix(Row, WallColHeight));
        w->EventLock();
        w->SetCellText(Row, WallColArea, RoomWallAreas::AreaOf(width, height));
        w->EventUnlock();
        StoreRoomWalls(Row);
    } else if (Col == WallColArea) {
        w->EventLock();
        w->SetCellText(Row, WallColWidth, QString());
        w->SetCellText(Row, WallColHeight, QString());
        w->EventUnlock();
        StoreRoomWalls(Row);
    }
    m_wallGridChanged = true;
    SetModified();
}

void frm室登録::StoreRoomWalls(int Row)
{
    if (!m_wallRoom)
        return;
    clsEditFlexGrid* w = Wrapper(fgWallList);
    bool recompute = true;
    if (Row > 0) {
        const std::int32_t kind = WallKindOf(modUtilityMath::ValLongClamped(fgWallList->TextMatrix(Row, WallColWallID)));
        if (!isOuterKind(kind)) {
            const QString area = RoomDimensions::PlainNumber(fgWallList->TextMatrix(Row, WallColArea));
            w->EventLock();
            fgWallList->setTextMatrix(Row, WallColTotal,
                                      RoomWallAreas::WallAreaText(kind,
                                                                  modUtilityMath::ValLongClamped(fgWallList->TextMatrix(Row, WallColGroundTempID)),
                                                                  area));
            fgWallList->setTextMatrix(Row, WallColSpace, area);
            fgWallList->setTextMatrix(Row, WallColGlassSpace, QString());
            w->EventUnlock();
            recompute = kind == WallTypeWindowGlass;
        }
    }
    clsRoomWalls* walls = m_wallRoom->RoomWalls().get();
    walls->Clear();
    std::vector<int> rows;
    for (int r = fgWallList->FixedRows(); r < fgWallList->Rows(); ++r) {
        if (auto wall = GetRowWall(r)) {
            walls->AddNew()->CopyFrom(*wall);
            rows.push_back(r);
        }
    }
    m_wallGridChanged = true;
    if (!recompute)
        return;
    walls->CalcOuterWallGlassSpace();
    w->SetRedraw(false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto entry = walls->Item(std::int32_t(i + 1));
        if (entry && isOuterKind(WallKindOf(entry->WallID())))
            ShowWallRow(rows[i], entry, nullptr);
    }
    w->SetRedraw(true);
}

void frm室登録::CommitRoomWalls()
{
    if (!m_wallRoom || !m_wallGridChanged || !CommitActiveEdit())
        return;
    const std::shared_ptr<clsRoom> room = m_wallRoom;
    clsRooms* rooms = Rooms();
    // A room deleted meanwhile is not stored again.
    if (!rooms || rooms->Item(room->ID()) != room) {
        m_wallGridChanged = false;
        return;
    }
    clsRoomWalls* walls = room->RoomWalls().get();
    walls->Clear();
    for (int r = fgWallList->FixedRows(); r < fgWallList->Rows(); ++r)
        if (auto wall = GetRowWall(r))
            walls->AddNew()->CopyFrom(*wall);
    room->AdjustDirectionSeriesIDs();
    // The room stays in place: before the room of the next list row below
    // its own row.
    int own = -1;
    for (int r = fgList->FixedRows(); r < fgList->Rows(); ++r)
        if (GetRowID(r) == room->ID()) {
            own = r;
            break;
        }
    std::int32_t before = 0;
    if (own >= 0)
        for (int r = own + 1; r < fgList->Rows() && before == 0; ++r)
            before = GetRowID(r);
    rooms->Update(room, before, -1);
    if (own >= 0)
        ShowRoomRow(own, room);
    m_wallGridChanged = false;
}

// ================================================================= picker

void frm室登録::WallButtonClick(int Row, int Col)
{
    fgWallList->setFocus();
    clsEditFlexGrid* w = Wrapper(fgWallList);
    if (w->CellLocked(Row, Col))
        return;
    fgWallList->ShowCell(Row, Col);
    fgWallList->Select(Row, WallColDirection, Row, WallColSpecial);
    w->setKeepSelectionVisible(true);
    if (ShowWallSelectDialog(Row, Col)) {
        fgWallList->Select(Row, WallColWidth);
        fgWallList->ShowCell(Row, WallColWidth);
    }
    w->setKeepSelectionVisible(false);
    fgWallList->Select(fgWallList->Row(), fgWallList->Col());
}

bool frm室登録::ShowWallSelectDialog(int Row, int Col)
{
    frm窓ガラス壁体の選択* dlg = mfrm窓ガラス壁体の選択;
    try {
        clsEditFlexGrid* w = Wrapper(fgWallList);
        if (auto wall = GetRowWall(Row)) {
            dlg->LoadRoomWall(wall.get());
            dlg->SetContinuousMode(false);
        } else {
            dlg->LoadRoomWall(nullptr);
            dlg->SetContinuousMode(Row - fgWallList->FixedRows() + 1 < w->MaxDataRows());
        }
        dlg->SetPageType(Col);
        if (WallDialogScript) {
            dlg->show();
            WallDialogScript(*dlg);
            if (dlg->isVisible())
                dlg->CancelClick();
        } else {
            dlg->exec();
        }
        return dlg->OK();
    } catch (const std::exception& e) {
        if (dlg->isVisible())
            dlg->CancelClick();
        MsgBox(U("窓ガラス・壁体の選択画面の表示時に以下のエラーが発生しました。\n\n\"") + QString::fromUtf8(e.what()) +
                   U(" Error(0)\"\n\nプログラムは引き続きご使用頂くことができ、作業途中のデータも失われていませんが、\n"
                     "作業中の物件データを保存してから、上記のエラーメッセージをサポート窓口までお知らせください。\n"
                     "ご不便をおかけして申し訳ありません。"),
               MessageBoxService::OKOnly | MessageBoxService::Critical);
        return false;
    }
}

void frm室登録::WallRegist(bool& Cancel)
{
    const int row = fgWallList->Row();
    const auto old = GetRowWall(row);
    auto entry = std::make_shared<clsRoomWall>();
    mfrm窓ガラス壁体の選択->StoreRoomWall(*entry);
    const bool changed = !old || RoomWallAreas::ChoiceDiffers(*old, *entry);
    const std::int32_t kind = WallKindOf(entry->WallID());
    Cancel = false;
    const bool ground = kind == WallTypeUndergroundWall || kind == WallTypeSlabOnGrade;
    if (ground && old && entry->GroundTempID() == 0 && old->GroundTempID() != 0) {
        const auto answer = MsgBox(U("(外気接周長計算) に変更します。\n\n"
                                     "変更すると入力済みの幅と高さがクリアされ、面積[㎡]は周長[ｍ]となります。"),
                                   MessageBoxService::OKCancel | MessageBoxService::Exclamation);
        if (answer != MessageBoxService::OK) {
            Cancel = true;
            return;
        }
    }
    if (!changed)
        return;
    if (ground && entry->GroundTempID() == 0) {
        entry->SetWidth(QString());
        entry->SetHeight(QString());
    } else if (old) {
        entry->SetWidth(old->Width());
        entry->SetHeight(old->Height());
    }
    if (old) {
        entry->SetSpaceSubTotal(old->SpaceSubTotal());
        entry->SetOuterWallGlassSpace(old->OuterWallGlassSpace());
        entry->SetSpace(old->Space());
    }
    ShowWallRow(row, entry, mfrm窓ガラス壁体の選択);
    Wrapper(fgWallList)->setDataChanged(true);
    StoreRoomWalls(0);
    SetModified();
}

void frm室登録::WallMoveNext()
{
    clsEditFlexGrid* w = Wrapper(fgWallList);
    int row = fgWallList->Row();
    if (row < fgWallList->Rows() - 1)
        ++row;
    fgWallList->Select(row, WallColDirection);
    if (auto wall = GetRowWall(row))
        mfrm窓ガラス壁体の選択->LoadRoomWall(wall.get());
    if (row - fgWallList->FixedRows() + 1 >= w->MaxDataRows())
        mfrm窓ガラス壁体の選択->SetContinuousMode(false);
    fgWallList->ShowCell(row, WallColDirection);
    fgWallList->Select(row, WallColDirection, row, WallColSpecial);
}

void frm室登録::SetOuterWallGlassCalcFlg()
{
    m_outerWallGlassCalcFlags.fill(false);
    const int editing = std::min(fgWallList->Row(), fgWallList->RowSel());
    for (int r = fgWallList->FixedRows(); r < fgWallList->Rows(); ++r) {
        if (r == editing)
            continue;
        const auto wall = GetRowWall(r);
        if (wall && isOuterKind(WallKindOf(wall->WallID())) && wall->OuterWallGlassCalcID() == 1 &&
            wall->DirectionID() >= 1 && wall->DirectionID() <= 10)
            m_outerWallGlassCalcFlags[size_t(wall->DirectionID() - 1)] = true;
    }
}

void frm室登録::OuterWallGlassCalcCheck(bool& Result)
{
    Result = true;
    QString prefix;
    const QString key = frm窓ガラス壁体の選択::SelectedKey(mfrm窓ガラス壁体の選択->lvwDirList);
    const std::int32_t dir = key.isEmpty() ? 0 : modProjectModule::ParseKey(key, prefix);
    if (dir >= 1 && dir <= 10)
        Result = m_outerWallGlassCalcFlags[size_t(dir - 1)];
}

// =================================================================== keys

void frm室登録::WallKeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode != kKeyEnter || fgWallList->Col() != WallColArea)
        return;
    clsEditFlexGrid* w = Wrapper(fgWallList);
    if (fgWallList->EditWindow() != nullptr)
        fgWallList->setCol(fgWallList->Col()); // finish the edit first
    int row = fgWallList->Row();
    if (row < fgWallList->Rows() - 1) {
        ++row;
        if (w->RowHasData(row)) {
            fgWallList->Select(row, WallColWidth);
            if (w->CellLocked(row, WallColWidth))
                w->EnterAction(true);
        } else {
            fgWallList->Select(row, WallColDirection);
        }
    }
    fgWallList->ShowCell(fgWallList->Row(), fgWallList->Col());
    KeyCode = 0;
}
