// The constructions page: the edit manager's events. Copy, cut, paste,
// insert and delete of whole rows of the list keep the catalogue in step;
// the same events of the layer grid recompute the values and the section.
#include "pages/constructions/frm窓ガラス壁体.h"

#include "calc/ProjectModel.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "model/clsRoom.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modEditFlexGrid.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

// Handles the edit manager's events for the wall list and the layer grid. Copying a list row puts
// a clone of its wall in the row data, and pasting stores a fresh clone under a new identity; the
// metatype declared here lets a QVariant carry these shared pointers. Deleting first asks and
// refuses walls that rooms use, then removes the walls from the catalogue while the rows still
// hold their IDs, and finally refreshes the display. For the layer grid the handlers restore the
// cell locks, values and section drawing. ConnectEditManager makes all these connections.
Q_DECLARE_METATYPE(std::shared_ptr<clsWall>)

namespace {

// The wall type is part of the title, so rows copied from the type 4 list ("frm窓ガラス壁体,fgList,4")
// do not match the type 5 list.
QString listCopyTitle(std::int32_t WallTypeID)
{
    return QStringLiteral("frm窓ガラス壁体,fgList,%1").arg(WallTypeID);
}

} // namespace

// Looks only at the wall a room entry is made of. An eave referred to through GlassRoofID does not
// count as used; RemoveWall clears such references instead.
bool frm窓ガラス壁体::RoomsUseWall(std::int32_t ID) const
{
    clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!rooms)
        return false;
    for (const auto& room : rooms->ItemEnum()) {
        if (!room->RoomWalls())
            continue;
        for (const auto& entry : *room->RoomWalls())
            if (entry->WallID() == ID)
                return true;
    }
    return false;
}

// Removes a wall and, for type 1, the references other objects keep to its ID. The catalogue must
// exist, which the caller checks.
void frm窓ガラス壁体::RemoveWall(std::int32_t ID)
{
    clsWalls* walls = Walls();
    // The type has to be read before Remove, as the ID can no longer be looked up afterwards.
    const std::shared_ptr<clsWall> removed = walls->Item(ID);
    const bool eaves = removed && removed->WallTypeID() == 1;
    walls->Remove(ID);
    if (!eaves)
        return;
    // The references to a deleted eave go: the proposed eave of window glass
    // and the eave of room walls. The rooms whose walls lose it are flagged
    // (and so saved) with the systems, since their window loads change.
    for (const auto& wall : walls->ItemEnum())
        if (wall->DefaultGlassRoofID() == ID)
            wall->SetDefaultGlassRoofID(0);
    clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!rooms)
        return;
    bool any = false;
    for (const auto& room : rooms->ItemEnum()) {
        if (!room->RoomWalls())
            continue;
        bool changed = false;
        for (const auto& entry : *room->RoomWalls()) {
            if (entry->GlassRoofID() == ID) {
                entry->SetGlassRoofID(0);
                changed = true;
            }
        }
        if (changed) {
            room->SetChanged(true);
            room->SetLoadCalcNeedFlag(true);
            any = true;
        }
    }
    if (any)
        rooms->SetSeriesLoadCalcNeedFlag(true);
}

void frm窓ガラス壁体::ConnectEditManager()
{
    clsEditManager* m = mclsEditManager;
    // The copy title follows the kind of list shown; the paste handlers compare CopiedDataTitle
    // with the same string.
    connect(m, &clsEditManager::ActiveControlChenged, this, [this](QWidget* Active, QString& Title) {
        if (Active == fgList)
            Title = listCopyTitle(CurrentWallTypeID);
    });
    connect(m, &clsEditManager::ChengeEditMenu, this, [this] {
        // Copied list rows of another kind are not offered as rows here.
        clsEditFlexGrid* w = mclsEditManager->ActiveEditFlexGrid();
        if (w && w->FlexGrid() == fgList && w->CopiedRowsOnClipboard()
            && modEditFlexGrid::CopiedDataTitle != listCopyTitle(CurrentWallTypeID)) {
            mclsEditManager->setPasteEnabled(false);
            mclsEditManager->setInsertPasteEnabled(false);
        }
    });
    connect(m, &clsEditManager::FlexGridPupupMenuShow, this, [this](FlexGrid*, int, int) { ShowPopupMenu(); });
    connect(m, &clsEditManager::FlexGridPupupButtonClick, this, [this](FlexGrid* fg, int Row, int Col) {
        if (fg != fgWallMaterials || !LayerGrid())
            return;
        clsEditFlexGrid* w = Wrapper(fgWallMaterials);
        if (Col == 2) {
            fgWallMaterials->ShowCell(Row, Col);
            // Selects number and name together while the picker is open. The Select after the
            // picker reduces this to a single cell again.
            fgWallMaterials->Select(Row, 1, Row, 2);
            if (ChooseLayerMaterial(Row, 2)) {
                // The grid's current row is used instead of Row, because continuous entry may have
                // moved further down.
                fgWallMaterials->Select(fgWallMaterials->Row(), 3);
                fgWallMaterials->ShowCell(fgWallMaterials->Row(), 3);
            }
            fgWallMaterials->Select(fgWallMaterials->Row(), fgWallMaterials->Col());
        } else if (Col == 6) {
            fgWallMaterials->ShowCell(Row, Col);
            fgWallMaterials->Select(Row, 6);
            if (w->RowHasData(Row))
                ChooseLayerPicture(Row, 6);
            fgWallMaterials->Select(fgWallMaterials->Row(), fgWallMaterials->Col());
        }
    });
    connect(m, &clsEditManager::FlexGridBeforeCopyRow, this,
            [this](FlexGrid* fg, int Row, bool&, QString&, QVariant& RowData) {
                if (fg != fgList)
                    return;
                // A row without a wall leaves the row data empty, and the paste then skips it. For
                // the others a clone is kept, so editing or cutting the original does not alter
                // what was copied.
                RowData = QVariant();
                const std::int32_t id = GetRowWallID(Row);
                if (id && Walls())
                    if (auto wall = Walls()->Item(id))
                        RowData = QVariant::fromValue(wall->Clone());
            });
    connect(m, &clsEditManager::FlexGridBeforePasteRows, this,
            [this](FlexGrid* fg, QList<QVariant>&, int, bool& CellChangedEnabled, bool& Cancel) {
                if (fg == fgList) {
                    // Rows copied from the list of another kind are not
                    // pasted as rows here.
                    if (modEditFlexGrid::CopiedDataTitle != listCopyTitle(CurrentWallTypeID))
                        Cancel = true;
                } else if (fg == LayerGrid()) {
                    // Pasted layer cells are to raise their change events, so that LayerCellEdited
                    // can complete the rows.
                    CellChangedEnabled = true;
                }
            });
    connect(m, &clsEditManager::FlexGridAfterPasteRows, this,
            [this](FlexGrid* fg, int Row1, int Row2, QList<QVariant>& RowDatas, int) {
                if (fg == LayerGrid()) {
                    // The locks follow from the pasted texts, so they are set again for the whole
                    // pasted range before the values and the section are renewed.
                    for (int r = Row1; r <= Row2; ++r)
                        RefreshLayerRowLocks(r);
                    CalcWallUValues();
                    DrawWallSection();
                    return;
                }
                if (fg != fgList)
                    return;
                for (int r = Row1; r <= Row2; ++r) {
                    // Row data counts from the first pasted row: with Row1 = 5, row 7 takes entry
                    // 2. Rows beyond the end of the data are left alone.
                    const int i = r - Row1;
                    if (i >= RowDatas.size())
                        break;
                    const auto source = RowDatas.at(i).value<std::shared_ptr<clsWall>>();
                    if (!source)
                        continue;
                    // Cloned once more because the same copied rows can be pasted repeatedly. ID 0
                    // keeps the copy from passing for the wall it came from.
                    std::shared_ptr<clsWall> copy = source->Clone();
                    copy->SetID(0);
                    StoreRowWall(r, copy);
                    SetListRow(r, copy.get());
                }
                ShowRowWall(fgList->Row());
                RefreshTabImage(CurrentWallTypeID);
            });
    // The list shows the wall of the row that is now current, while new layer rows get the locks
    // of a row without data.
    connect(m, &clsEditManager::FlexGridAfterInsertRows, this, [this](FlexGrid* fg, int Row1, int Row2) {
        if (fg == fgList)
            ShowRowWall(fgList->Row());
        else if (fg == LayerGrid())
            for (int r = Row1; r <= Row2; ++r)
                RefreshLayerRowLocks(r);
    });
    // Goes through the whole range before asking anything, so one wall in use stops the deletion
    // of all the selected rows. List rows without a wall need no confirmation: if the range has
    // only those, no question appears.
    connect(m, &clsEditManager::FlexGridQueryDeleteRows, this,
            [this](FlexGrid* fg, int Row1, int Row2, bool& Cancel, bool IsCutMode) {
                bool ask = false;
                if (fg == fgList) {
                    for (int r = Row1; r <= Row2; ++r) {
                        const std::int32_t id = GetRowWallID(r);
                        const auto wall = id && Walls() ? Walls()->Item(id) : nullptr;
                        if (!wall)
                            continue;
                        ask = true;
                        if (RoomsUseWall(id)) {
                            MsgBox(QStringLiteral("'") + wall->Name()
                                       + (IsCutMode ? QStringLiteral("' は室登録で使用されていますので、切り取りできません。")
                                                    : QStringLiteral("' は室登録で使用されていますので、削除できません。")),
                                   MessageBoxService::Exclamation);
                            fgList->setFocus();
                            Cancel = true;
                            return;
                        }
                    }
                } else if (fg == LayerGrid()) {
                    // Layers belong to the wall being edited and are not referred to by rooms, so
                    // a plain confirmation is enough.
                    ask = true;
                } else {
                    return;
                }
                if (ask) {
                    const auto answer = MsgBox(IsCutMode ? QStringLiteral("選択した行を切り取ります。")
                                                         : QStringLiteral("選択した行を削除します。"),
                                               MessageBoxService::YesNo | MessageBoxService::Exclamation);
                    if (answer != MessageBoxService::Yes)
                        Cancel = true;
                    // The focus goes back to the grid after the message box, whatever the answer.
                    fg->setFocus();
                }
            });
    // Must run before the rows go, since the wall IDs are read from them. Layer rows have no
    // catalogue entry, so only the list is handled.
    connect(m, &clsEditManager::FlexGridBeforeDeleteRows, this, [this](FlexGrid* fg, int Row1, int Row2) {
        if (fg != fgList || !Walls())
            return;
        for (int r = Row1; r <= Row2; ++r)
            if (const std::int32_t id = GetRowWallID(r))
                RemoveWall(id);
    });
    connect(m, &clsEditManager::FlexGridAfterDeleteRows, this, [this](FlexGrid* fg) {
        if (fg == fgList) {
            // Another row has become current after the deletion, so its wall is shown.
            ShowRowWall(fgList->Row());
            RefreshTabImage(CurrentWallTypeID);
            if (clsDataDocument* document = clsDataDocument::Current())
                document->DataAccess().SetModified(true);
        } else if (fg == LayerGrid()) {
            // The remaining layers give a new sum of R, and may switch K between calculated and
            // direct entry.
            CalcWallUValues();
            DrawWallSection();
        }
    });
}
