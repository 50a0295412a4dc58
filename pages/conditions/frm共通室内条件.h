#pragma once
// Document page 5, "共通室内条件": the editor of the document's common
// indoor-condition templates (clsRoomCommons). Two views: the list view, one
// row per template in fgList (name and 52 items; item 20 belongs to rooms
// only), and the page view, the template of the current list row in the
// names grid and the seven condition grids stacked in a scrolling viewport,
// with the list beside them showing row numbers and names.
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
// Source files: frm共通室内条件.cpp the frame, load, views, navigation and
// view state; frm共通室内条件Grids.cpp the grid set-up and display;
// frm共通室内条件Entry.cpp the cell-change handling and the group displays;
// frm共通室内条件Rows.cpp the row commands.
//
// No meta-object macro: moc cannot read the class's name; signals are
// connected to lambdas.

#include "app/DocumentPage.h"

#include <QMetaType>

#include <array>
#include <cstdint>
#include <memory>

class FlexGrid;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolBar;
class QWidget;
class clsEditFlexGrid;
class clsEditManager;
class clsPopupMenu;
class clsRoomCommon;
class clsRoomCommons;

Q_DECLARE_METATYPE(std::shared_ptr<clsRoomCommon>)

class frm共通室内条件 : public DocumentPage
{
public:
    explicit frm共通室内条件(QWidget* parent = nullptr);
    ~frm共通室内条件() override;

    void Load() override;
    void Unload() override;
    void DataUpdate(bool& Cancel) override;
    void MasterDataChanged() override {}
    void EnvironmentColorChanged() override;

    // --- Controls ---
    QToolBar* tlbToolBar = nullptr;
    // Toolbar buttons 1, 2, 4, 5 (page view, list view, Enter right, Enter
    // down).
    QAction* tbPageView = nullptr;
    QAction* tbListView = nullptr;
    QAction* tbEnterRight = nullptr;
    QAction* tbEnterDown = nullptr;
    QWidget* fraDrawListTitles = nullptr;
    QComboBox* cboDrawListTitles = nullptr;
    QSplitter* splPane = nullptr;
    QWidget* fraPage = nullptr;
    std::array<QPushButton*, 2> cmdNavi{};
    QScrollArea* vptRoomCondition = nullptr;
    FlexGrid* fgRoomNames = nullptr;
    // The condition grids in Enter order (RoomConditionLayout::Group).
    std::array<FlexGrid*, 7> ConditionGrids{};
    FlexGrid* fgList = nullptr;

    // --- State ---
    // 1 page view, 2 list view; 0 until the load chose one.
    int ViewMode() const { return m_viewMode; }
    // The template shown in the page view; nullptr for a blank row.
    const std::shared_ptr<clsRoomCommon>& CurrentRoomCommon() const { return m_current; }
    clsEditManager* EditManager() const { return mclsEditManager; }
    clsEditFlexGrid* Wrapper(const FlexGrid* Grid) const;

    // --- Procedures ---
    std::int32_t GetRowID(int Row) const;
    void SetRowID(int Row, std::int32_t ID);
    void ShowCurrentItem(int Row);
    void ShowColumnGroup(int Group);
    void SetViewMode(int Mode);
    void UpdateNaviButtons();
    // The page-grid column of a list column (ViewKind 1) or the list column
    // itself (any other ViewKind).
    int ViewColumn(int ViewKind, int ListColumn) const;
    // Toolbar button click (1, 2, 4, 5).
    void ToolButtonClick(int Button);
    void NaviClick(int Index);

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

private:
    // Frame (frm共通室内条件.cpp).
    void BuildControls();
    void LoadPage();
    bool CommitActiveEdit();
    void SaveViewState();
    void SetColors();
    void LayoutPage();
    void ScrollGridIntoView(FlexGrid* Grid);
    void ScrollToCurrentCell(FlexGrid* Grid);
    void FlexGridAdvance(FlexGrid* fg, int KeyCode);
    void PopupMenuShow();
    void ConnectEvents();

    // Grids (frm共通室内条件Grids.cpp).
    void InitColumnMap();
    void InitListGrid();
    void InitPageGrids();
    void SetChoiceCell(FlexGrid* Grid, int Row, int Col, std::int32_t ID);

    // Entry (frm共通室内条件Entry.cpp).
    void ListCellChanged(int Row, int Col);
    void PageCellChanged(FlexGrid* Grid, int Row, int Col);
    void ApplyItem(FlexGrid* Grid, int Row, std::int32_t Item, clsRoomCommon& RoomCommon);
    void ChoiceEditChanged(FlexGrid* Grid);
    void LightFactorValidate(FlexGrid* Grid, int Row, int Col);
    void RefreshGroup(int Group, FlexGrid* Grid, int Row, const clsRoomCommon& RoomCommon);
    void ListKeyDown(int& KeyCode, int Shift);
    void ListBeforeMouseDown(bool& Cancel);
    void ListFocus(bool Got);
    void SetModified();
    std::int32_t ItemOfCell(const FlexGrid* Grid, int Col) const;
    int CellColumnOfItem(const FlexGrid* Grid, std::int32_t Item) const;

    // Rows (frm共通室内条件Rows.cpp).
    void ConnectRowEvents();
    void BeforeInsertRows(int Row1, int Row2, bool& Cancel);
    void AfterInsertRows(int Row1, int Row2);
    void QueryDeleteRows(int Row1, int Row2, bool& Cancel, bool IsCutMode);
    void BeforeDeleteRows(int Row1, int Row2);
    void AfterDeleteRows();
    void BeforeCopyRow(int Row, QVariant& RowData);
    void AfterPasteRows(int Row1, int Row2, const QList<QVariant>& RowDatas);

    clsRoomCommons* Commons() const;

    int m_viewMode = 0;
    std::shared_ptr<clsRoomCommon> m_current;
    clsEditManager* mclsEditManager = nullptr;
    clsPopupMenu* mPopupMenu = nullptr;
    // ViewKind 1 column of each list column 0-53.
    std::array<int, 54> m_columnMap{};
    bool m_loaded = false;
};
