#pragma once
// Document page 6, "室登録": the editor of the document's rooms (clsRooms).
// Two views: the list view, one row per room in fgList (number, name, floor,
// dimensions, common template, the 53 condition items, zone data), and the
// page view, the room of the current list row in the names grid and, under a
// tab bar, its walls, its indoor conditions and its directional heat
// storage, with the list beside them showing number, name and floor.
//
// The list always ends with a blank row (while it has room for one): typing
// a name there makes a new room, numbered as typed or after the room above,
// which also gives it its floor and heights. Every accepted entry goes into
// the room at once (RoomDimensions for the header values, RoomConditionEntry
// for the condition items) and marks the document modified. Row commands
// of the list copy, paste, cut and delete rooms; the collection order
// follows the row order. The list holds at most 1,000 rows: a paste of rows
// that the list cannot take whole places what fits and says how many of
// how many rows were placed, one that finds no room says so (the grid's
// word with FullListReason). Text lines pasted onto the blank row make a
// room each, as far as the list has room; a line without a name makes
// none: the grid's word names the lines left out and why
// (PasteOntoNewRows), and a paste over several rows takes back a line that
// left the new row without a room.
//
// The view state (general items 701-704 and 707: view, list column group,
// room of the current row, Enter move of the list, selected tab) is read at
// load and written on DataUpdate, which does not mark the document modified.
//
// The tabs are a QTabBar over frames shown and hidden, so that the edit
// manager sees its controls in a stable order; the frames follow the
// current tab however it changes.
//
// The frame (tool bar, views, column groups, navigation, keys between the
// grids, view state, colours, pop-up menu) is ConditionPageFrame, shared
// with the common-conditions page.
//
// Source files: frm室登録.cpp the page's part of the frame (tabs, load,
// column groups, the blank row, keys, view state, legend); frm室登録Grids.cpp
// the grid set-up and display; frm室登録Entry.cpp the cell-change handling
// and the row commands; frm室登録Walls.cpp the
// walls and windows; frm室登録Reference.cpp the common-condition reference;
// frm室登録Zones.cpp the zones and perimeter rooms.
//
// No meta-object macro: moc cannot read the class's name; signals are
// connected to lambdas.

#include "pages/conditions/ConditionPageFrame.h"

#include <QMetaType>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QTabBar;
class clsRoom;
class clsRooms;

Q_DECLARE_METATYPE(std::shared_ptr<clsRoom>)

class frm室登録 : public ConditionPageFrame
{
public:
    // List columns.
    static constexpr int ColNumber = 1, ColName = 2, ColFloor = 3, ColSpaceExpression = 4, ColSpace = 5,
                         ColFloorHeight = 6, ColCeilingHeight = 7, ColVolume = 8, ColIdenticalRooms = 9,
                         ColConditionClass = 10, ColZone = 73, ColDepth = 74, ColAdvanceHour = 75,
                         ColPerimeterRoom = 76, ListCols = 77;
    // The list column of condition item 1-53.
    static int ItemColumn(std::int32_t Item) { return Item + 19; }

    explicit frm室登録(QWidget* parent = nullptr);
    ~frm室登録() override;

    void MasterDataChanged() override {}

    // --- Controls of the page view's tabs ---
    QTabBar* tabPageRoom = nullptr;
    std::array<QWidget*, 3> fraPageRoom{};
    FlexGrid* fgWallList = nullptr;
    QComboBox* cboRoomClass = nullptr;
    FlexGrid* fgRoomDirHeatStore = nullptr;

    // --- State ---
    const std::shared_ptr<clsRoom>& CurrentRoom() const { return m_current; }

    // --- Procedures ---
    std::shared_ptr<clsRoom> GetRowRoom(int Row) const;
    std::shared_ptr<clsRoom> GetNearestRoomAbove(int Row) const;
    void EnsureBlankRow();
    void LockRowItems(int Row);
    void ShowCurrentItem(int Row) override;
    void TabClick(int Tab);

    // Display.
    void ShowCurrentRoom();
    void ShowRoomRow(int Row, const std::shared_ptr<clsRoom>& Room);
    void ShowRoomVolume(FlexGrid* Grid, int Row, const clsRoom& Room);
    void ShowListRowCondition(int Row, const clsRoom& Room);

    // Rooms.
    std::shared_ptr<clsRoom> NewRoom(int Row, const QString& Number, const QString& Name);
    void InsertRoom(int Row, const std::shared_ptr<clsRoom>& Room);

    // The grid of an item in the page view.
    FlexGrid* PageGridOfItem(std::int32_t Item) const;

    // --- Walls and windows (frm室登録Walls.cpp) ---
    // The wall grid's columns: the texts the picker gives (1-4), width,
    // height, area (or perimeter), the subtracted window area and the total
    // (5-9), and hidden the eight IDs of the entry (10-17) and its net area
    // (18).
    static constexpr int WallColDirection = 1, WallColWall = 2, WallColGlassRoof = 3, WallColSpecial = 4,
                         WallColWidth = 5, WallColHeight = 6, WallColArea = 7, WallColGlassSpace = 8,
                         WallColTotal = 9, WallColDirectionID = 10, WallColWallID = 11, WallColGroundTempID = 16,
                         WallColGlassCalcID = 17, WallColSpace = 18;
    // The picker shown from the wall grid, and the hidden one that gives the
    // grid's texts; both live while the page is loaded.
    class frm窓ガラス壁体の選択* WallDialog() const { return mfrm窓ガラス壁体の選択; }
    // Replaces the modal show of the picker (tests script the dialog
    // through it; the dialog is shown, then the script runs, then a dialog
    // still open is cancelled).
    std::function<void(class frm窓ガラス壁体の選択&)> WallDialogScript;
    // A copy of the entry a wall row holds, nullptr for an empty row.
    std::shared_ptr<class clsRoomWall> GetRowWall(int Row) const;
    // Shows an entry in a row with the texts of Dialog, or of the hidden
    // picker loaded with it when Dialog is nullptr.
    void ShowWallRow(int Row, const std::shared_ptr<class clsRoomWall>& Wall, class frm窓ガラス壁体の選択* Dialog);
    void SetWallRowEmpty(int Row);
    // Fills the wall grid from the shown room (as many rows as it has walls,
    // at least 100).
    void ShowRoomWalls();
    // The pop-up button of a wall cell: opens the picker on the row.
    void WallButtonClick(int Row, int Col);
    bool ShowWallSelectDialog(int Row, int Col);
    // Rebuilds the shown room's walls from the grid; Row is the row whose
    // dimensions changed, 0 after a change of whole rows.
    void StoreRoomWalls(int Row);
    // Stores the shown room when its wall grid changed since it was shown.
    void CommitRoomWalls();
    bool WallGridChanged() const { return m_wallGridChanged; }

    // --- Common-condition reference, zones and perimeter rooms
    // (frm室登録Reference.cpp, frm室登録Zones.cpp) ---
    // The reference command "共通室内条件の参照設定" on the selection of
    // Grid (the list or a condition grid; any other grid: false, nothing).
    bool CanSetReference(FlexGrid* Grid) const;
    void SetReference(FlexGrid* Grid);
    // The reference colour of the condition cells of a list row, of the
    // condition grids.
    void RefreshListRowReferenceColors(int Row, const clsRoom& Room);
    void RefreshPageReferenceColors(const clsRoom& Room);
    // The infiltration settings dialog for Room's condition, shown from Row
    // of Grid; true when it was confirmed.
    bool ShowDraftOtherDialog(FlexGrid* Grid, int Row, clsRoom& Room);
    // Zone, depth and perimeter-room cells of Row of Grid (the heat-storage
    // grid or the list) for Room.
    void ShowPerimeterRoom(FlexGrid* Grid, int Row, clsRoom& Room);
    void SetZoneCellLocks(FlexGrid* Grid, int Row, clsRoom& Room);
    // Shows again the perimeter-room cells of the rooms that name RoomID as
    // their perimeter room (its number or name changed); ClearReference
    // first drops those links (the room is gone).
    void RefreshPerimeterReferences(std::int32_t RoomID, bool ClearReference);
    bool ConfirmZoneChange(FlexGrid* Grid, int Row, clsRoom& Room);
    void PropagateDepth(FlexGrid* Grid, int Row, clsRoom& Room);
    bool PickPerimeterRoom(FlexGrid* Grid, int Row, clsRoom& Room);
    // How the infiltration settings dialog and the perimeter-room picker are
    // shown (default: exec); tests answer them here.
    std::function<void(QWidget& Dialog)> DraftOtherDialogShow;
    std::function<void(QWidget& Dialog)> PerimeterPickerShow;

protected:
    // ConditionPageFrame.
    void InitPage() override;
    void FillList() override;
    void ColumnGroupRange(int Group, int& First, int& Last) const override;
    bool ColumnHiddenInGroup(int Group, int Col) const override;
    bool HasCurrentItem() const override { return m_current != nullptr; }
    std::int32_t ItemOfCell(const FlexGrid* Grid, int Col) const override;
    void BeforeLoadPage(clsDocumentGeneral* General) override;
    void AfterLoadPage(clsDocumentGeneral* General) override;
    void CommitPageView() override;
    void SaveMoreViewState(clsDocumentGeneral& General) override;
    void ViewChanged() override;
    void ColorsChanged() override;
    void AddMenuEntries() override;
    bool MenuClick(const QString& Tag) override;
    void AdvanceFromNames(int KeyCode) override;
    void UnloadPage() override;
    void AfterInsertRows(int Row1, int Row2) override;
    void QueryDeleteRows(int Row1, int Row2, bool& Cancel, bool IsCutMode) override;
    void BeforeDeleteRows(int Row1, int Row2) override;
    void AfterDeleteRows() override;
    void BeforeCopyRow(int Row, QVariant& RowData) override;
    void AfterPasteRows(int Row1, int Row2, const QList<QVariant>& RowDatas) override;

private:
    // Frame (frm室登録.cpp).
    void BuildControls();
    void PlaceCellLegend();
    void ConnectEvents();

    // Grids (frm室登録Grids.cpp).
    void InitColumnMap();
    void InitListGrid();
    void InitPageGrids();
    void SetChoiceCell(FlexGrid* Grid, int Row, int Col, std::int32_t ID);
    void ShowSpaceExpression(FlexGrid* Grid, int Row, int Col, const QString& Text, bool Error);
    void ShowHeatStoreCells(FlexGrid* Grid, int Row, const clsRoom& Room);

    // Entry (frm室登録Entry.cpp).
    void ListCellChanged(int Row, int Col);
    void NamesCellChanged(int Row, int Col);
    void ConditionCellChanged(FlexGrid* Grid, int Row, int Col);
    void HeatStoreCellChanged(FlexGrid* Grid, int Row, int Col, clsRoom& Room);
    void ApplyItem(FlexGrid* Grid, int Row, std::int32_t Item, clsRoom& Room);
    void RefreshGroup(int Group, FlexGrid* Grid, int Row, const clsRoom& Room);
    void RoomClassChosen();
    bool ApplyHeaderColumn(FlexGrid* Grid, int Row, int ListColumn, clsRoom& Room);
    // An edit of the floor-area formula (list or names grid) begins and
    // ends; one left as it was is checked again.
    void SpaceExpressionEditStarted(FlexGrid* Grid, int Row, int Col);
    void SpaceExpressionEditEnded(FlexGrid* Grid, int Row, int Col);
    // The Enter move of the list in the page view, after a room was made.
    void ListEnterAction(int OldRow, int NewRow, bool& Cancel);
    // "室の一覧には <MaxRows> 室までしか入らないため".
    static QString FullListReason(int MaxRows);
    // "室名がないため": why a pasted line makes no room.
    static QString NamelessReason();
    // Two or more text lines pasted onto the list's new row (from its one
    // cell or its cells alone, or from one cell above whose lines run onto
    // it): each line makes a room as a name typed there does; a line that
    // makes none (no name, or a name refused) and the lines beyond the
    // list's rooms are left out and named in the grid's word on the paste
    // (clsEditFlexGrid::PasteOntoNewRows), and no row is left showing them.
    // False, with nothing done, for another paste.
    bool PasteOntoNewRows();

    // Walls and windows (frm室登録Walls.cpp).
    void InitWalls();
    void TermWalls();
    void WallCellChanged(int Row, int Col);
    void WallKeyDown(int& KeyCode, int Shift);
    void WallRegist(bool& Cancel);
    void WallMoveNext();
    void SetOuterWallGlassCalcFlg();
    void OuterWallGlassCalcCheck(bool& Result);
    std::int32_t WallKindOf(std::int32_t WallID) const;
    class frm窓ガラス壁体の選択* mfrm窓ガラス壁体の選択 = nullptr;
    class frm窓ガラス壁体の選択* m_wallTexts = nullptr;
    std::array<bool, 10> m_outerWallGlassCalcFlags{};
    bool m_wallGridChanged = false;
    // The room whose walls the wall grid shows.
    std::shared_ptr<clsRoom> m_wallRoom;

    // Common-condition reference, zones and perimeter rooms
    // (frm室登録Reference.cpp, frm室登録Zones.cpp).
    void ConnectReferenceEvents();
    void ReferenceEditMenu();
    void AddReferenceMenuEntry();
    void AfterDeleteConditionCells(FlexGrid* Grid, int Row1, int Col1, int Row2, int Col2);
    void DraftButtonClick(FlexGrid* Grid, int Row, int Col);
    void ConnectZoneEvents();
    void HeatStoreButtonClick(FlexGrid* Grid, int Row, int Col);
    int FindRoomRow(std::int32_t RoomID) const;
    // The rooms, in collection order, whose perimeter-room link names the
    // room RoomID (none for 0).
    std::vector<std::shared_ptr<clsRoom>> RoomsLinkedTo(std::int32_t RoomID) const;
    void ChoiceEditChanged(FlexGrid* Grid);

    clsRooms* Rooms() const;

    std::shared_ptr<clsRoom> m_current;
    // The text of the floor-area formula cell when its edit began.
    QString m_spaceEditText;
    // The room just made from a name typed into the list, while its row
    // stays current (0 for none).
    std::int32_t m_newRoomID = 0;
};
