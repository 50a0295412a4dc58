#pragma once
// Document page 5, "共通室内条件": the editor of the document's common
// indoor-condition templates (clsRoomCommons). Two views: the list view, one
// row per template in fgList (name and 52 items; item 20 belongs to rooms
// only), and the page view, the template of the current list row in the
// names grid and the seven condition grids stacked in a scrolling viewport,
// with the list beside them showing row numbers and names. The frame (tool
// bar, views, column groups, navigation, keys, view state, colours, pop-up
// menu) is ConditionPageFrame, shared with the rooms page.
//
// Every accepted entry goes into the template at once through the entry
// rules of RoomConditionEntry (bounds, derived values), redraws the
// dependent cells (RoomConditionCells) and marks the document modified; a
// template's recalculation flag reaches every room linked to it. Row
// commands of the list add, insert, copy, paste, cut and delete templates;
// the first template (ID 1) and templates that rooms use cannot be removed.
//
// The view state (general items 601-604: view, list column group, template
// of the current row, Enter move of the list) is read at load and written on
// DataUpdate, which does not mark the document modified.
//
// Each condition grid carries its caption (計算条件, 室内温湿度, ...) in its
// fixed first column, over its header rows, so that the caption takes the
// table-title colours with the grid.
//
// Source files: frm共通室内条件.cpp the page's part of the frame (load,
// column groups, view state); frm共通室内条件Grids.cpp the grid set-up and
// display; frm共通室内条件Entry.cpp the cell-change handling and the group
// displays; frm共通室内条件Rows.cpp the row commands.
//
// No meta-object macro: moc cannot read the class's name; signals are
// connected to lambdas.

#include "pages/conditions/ConditionPageFrame.h"

#include <QMetaType>

#include <cstdint>
#include <memory>

class clsRoomCommon;
class clsRoomCommons;

Q_DECLARE_METATYPE(std::shared_ptr<clsRoomCommon>)

class frm共通室内条件 : public ConditionPageFrame
{
public:
    explicit frm共通室内条件(QWidget* parent = nullptr);
    ~frm共通室内条件() override;

    void MasterDataChanged() override {}

    // The template shown in the page view; nullptr for a blank row.
    const std::shared_ptr<clsRoomCommon>& CurrentRoomCommon() const { return m_current; }

    void ShowCurrentItem(int Row) override;

    // Grid set-up and display.
    void ShowListRowItems(int Row, const clsRoomCommon& RoomCommon);
    void ShowPageItem();
    void ShowRoomCommonRow(int Row, const std::shared_ptr<clsRoomCommon>& RoomCommon);
    void LockRowItems(int Row);

    // Row procedures.
    std::shared_ptr<clsRoomCommon> NewRoomCommon(int Row, const QString& Name);
    void InsertRoomCommon(int Row, const std::shared_ptr<clsRoomCommon>& RoomCommon);

    // The grid and cell of an item in the page view.
    FlexGrid* PageGridOfItem(std::int32_t Item) const;
    int PageDataRow(const FlexGrid* Grid) const;

protected:
    // ConditionPageFrame.
    void InitPage() override;
    void FillList() override;
    void ColumnGroupRange(int Group, int& First, int& Last) const override;
    bool ColumnHiddenInGroup(int Group, int Col) const override;
    bool HasCurrentItem() const override { return m_current != nullptr; }
    std::int32_t ItemOfCell(const FlexGrid* Grid, int Col) const override;
    void AfterLoadPage(clsDocumentGeneral* General) override;
    void SaveMoreViewState(clsDocumentGeneral& General) override;
    void UnloadPage() override;
    // Rows (frm共通室内条件Rows.cpp).
    void BeforeInsertRows(int Row1, int Row2, bool& Cancel) override;
    void AfterInsertRows(int Row1, int Row2) override;
    void QueryDeleteRows(int Row1, int Row2, bool& Cancel, bool IsCutMode) override;
    void BeforeDeleteRows(int Row1, int Row2) override;
    void AfterDeleteRows() override;
    void BeforeCopyRow(int Row, QVariant& RowData) override;
    void AfterPasteRows(int Row1, int Row2, const QList<QVariant>& RowDatas) override;

private:
    // Grids (frm共通室内条件Grids.cpp).
    void InitColumnMap();
    void InitListGrid();
    void InitPageGrids();
    void SetChoiceCell(FlexGrid* Grid, int Row, int Col, std::int32_t ID);

    // Entry (frm共通室内条件Entry.cpp).
    void ConnectEntryEvents();
    void ListCellChanged(int Row, int Col);
    void PageCellChanged(FlexGrid* Grid, int Row, int Col);
    void ApplyItem(FlexGrid* Grid, int Row, std::int32_t Item, clsRoomCommon& RoomCommon);
    void ChoiceEditChanged(FlexGrid* Grid);
    void RefreshGroup(int Group, FlexGrid* Grid, int Row, const clsRoomCommon& RoomCommon);
    int CellColumnOfItem(const FlexGrid* Grid, std::int32_t Item) const;


    clsRoomCommons* Commons() const;

    std::shared_ptr<clsRoomCommon> m_current;
};
