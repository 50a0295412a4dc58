#pragma once
// The frame of the document pages that edit indoor conditions: the
// common-conditions page (frm共通室内条件) and the rooms page (frm室登録)
// derive from it, so that every behaviour they share is written once.
//
// The frame holds:
// - the tool bar (ConditionPageToolBar): the view buttons ページ表示 /
//   シート表示, the Enter-direction buttons of the list and "表示項目:" with
//   the column groups, whose tool-bar action is hidden in the page view;
// - the splitter with the page (the names grid, what the page puts into
//   PageBody, the previous / next buttons) and the list fgList;
// - the seven condition grids in their scrolling viewport, which the page
//   places into its body;
// - the two views and their switch, the column groups of the list, the
//   navigation, the view state kept in the document, the colours and the
//   grid pop-up menu;
// - the keys: Enter and the arrow keys move between the page grids in
//   page order (names, then the page's own grids, the condition grids);
//   Enter in a combo box moves the focus on like Tab;
// - the list's handlers: Down into the blank row, a click on a group
//   caption, the Enter-direction buttons that follow the list's focus in
//   the page view;
// - the condition grids' handlers: the current cell scrolled into view,
//   a click on a grid's caption (its fixed column) focusing the grid, the
//   factor of a chosen light-factor entry;
// - the status-bar message of an entry the editing framework refused.
//
// What a page adds it gives through the hooks below (its list, its column
// groups, its current item, its own grids and tabs). The row data of a
// list row is the ID of its item (template or room); a blank row has none.

#include "app/DocumentPage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class EntryRuling;
class FlexGrid;
class clsRoomCondition;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolBar;
class QVBoxLayout;
class QWidget;
class clsDocumentGeneral;
class clsEditFlexGrid;
class clsEditManager;
class clsPopupMenu;

class ConditionPageFrame : public DocumentPage
{
public:
    // What differs between the pages' frames.
    struct Settings {
        int TitlesLength = 14;    // minimum characters of the column-group combo
        bool CellLegend = false;  // the cell legend at the tool bar's end
        const char* PreviousText; // the navigation buttons
        const char* NextText;
        // General items of the view state: view, column group, ID of the
        // current row, Enter move of the list.
        std::int32_t ViewItem;
        std::int32_t ListItem;
        std::int32_t RowItem;
        std::int32_t EnterItem;
        // Help contexts at load, in the page view and in the list view.
        int LoadHelp;
        int PageViewHelp;
        int ListViewHelp;
        // The column group of the list beside the page.
        int PageViewGroup;
        // Columns of the list: all of them, and the data rows it may hold.
        int ListCols;
    };

    ConditionPageFrame(const Settings& PageSettings, QWidget* parent);
    ~ConditionPageFrame() override;

    void Load() override;
    void Unload() override;
    void DataUpdate(bool& Cancel) override;
    void EnvironmentColorChanged() override;

    // --- Controls ---
    QToolBar* tlbToolBar = nullptr;
    QAction* tbPageView = nullptr;
    QAction* tbListView = nullptr;
    QAction* tbEnterRight = nullptr;
    QAction* tbEnterDown = nullptr;
    QWidget* fraDrawListTitles = nullptr;
    QComboBox* cboDrawListTitles = nullptr;
    QWidget* fraCellExp = nullptr;
    QLabel* lblCellExpNormal = nullptr;
    QLabel* lblCellExpLock = nullptr;
    QLabel* lblCellExpRefer = nullptr;
    QSplitter* splPane = nullptr;
    QWidget* fraPage = nullptr;
    FlexGrid* fgRoomNames = nullptr;
    QScrollArea* vptRoomCondition = nullptr;
    // The condition grids in Enter order (RoomConditionLayout::Group).
    std::array<FlexGrid*, 7> ConditionGrids{};
    std::array<QPushButton*, 2> cmdNavi{};
    FlexGrid* fgList = nullptr;

    // --- State ---
    // 1 page view, 2 list view; 0 until the load chose one.
    int ViewMode() const { return m_viewMode; }
    clsEditManager* EditManager() const { return mclsEditManager; }
    clsEditFlexGrid* Wrapper(const FlexGrid* Grid) const;
    // The tool-bar action that carries "表示項目:".
    QAction* DrawListTitlesAction() const { return m_titlesAction; }

    // --- Procedures ---
    std::int32_t GetRowID(int Row) const;
    void SetRowID(int Row, std::int32_t ID);
    // The ID of the first row below Row that holds an item, -1 when none:
    // a new item is stored before that one, so that the collection keeps
    // the order of the rows.
    std::int32_t NextRowID(int Row) const;
    // In the page view, shows the item of a list row in the page grids.
    virtual void ShowCurrentItem(int Row) = 0;
    void ShowColumnGroup(int Group);
    // False when Mode was the view already.
    bool SetViewMode(int Mode);
    void UpdateNaviButtons();
    // The page-grid column of a list column (ViewKind 1) or the list column
    // itself (any other ViewKind).
    int ViewColumn(int ViewKind, int ListColumn) const;
    // Tool-bar button click (1, 2, 4, 5).
    void ToolButtonClick(int Button);
    void NaviClick(int Index);

protected:
    // --- Hooks of the page ---
    // Column map, list and page grids, the page's own handlers.
    virtual void InitPage() = 0;
    // Writes the items into the list's rows (drawing off, events locked).
    virtual void FillList() = 0;
    // The list columns of a column group; First > Last for none.
    virtual void ColumnGroupRange(int Group, int& First, int& Last) const = 0;
    // A column of the group's range that stays hidden all the same.
    virtual bool ColumnHiddenInGroup(int Group, int Col) const = 0;
    // Whether the page shows an item (false on a blank row).
    virtual bool HasCurrentItem() const = 0;
    // The condition item of a cell of the list or a condition grid; 0 for
    // none.
    virtual std::int32_t ItemOfCell(const FlexGrid* Grid, int Col) const = 0;
    // Before the view state is read (the document's general items, or
    // nullptr without a document) and after it was applied.
    virtual void BeforeLoadPage(clsDocumentGeneral* General) { (void)General; }
    virtual void AfterLoadPage(clsDocumentGeneral* General) { (void)General; }
    // Stores what the page view holds before the page view is left or the
    // view state is written.
    virtual void CommitPageView() {}
    virtual void SaveMoreViewState(clsDocumentGeneral& General) { (void)General; }
    // After a view switch and after the colours changed.
    virtual void ViewChanged() {}
    virtual void ColorsChanged() {}
    // Entries the page adds to the grids' pop-up menu, and its own tags.
    virtual void AddMenuEntries() {}
    virtual bool MenuClick(const QString& Tag) { (void)Tag; return false; }
    // The row commands of the list (the edit manager's events of fgList).
    virtual void BeforeInsertRows(int Row1, int Row2, bool& Cancel) { (void)Row1, (void)Row2, (void)Cancel; }
    virtual void AfterInsertRows(int Row1, int Row2) = 0;
    virtual void QueryDeleteRows(int Row1, int Row2, bool& Cancel, bool IsCutMode) = 0;
    virtual void BeforeDeleteRows(int Row1, int Row2) = 0;
    virtual void AfterDeleteRows() = 0;
    virtual void BeforeCopyRow(int Row, QVariant& RowData) = 0;
    virtual void AfterPasteRows(int Row1, int Row2, const QList<QVariant>& RowDatas) = 0;
    // Enter (13) or Down (40) leaving the names grid.
    virtual void AdvanceFromNames(int KeyCode);
    virtual void UnloadPage() {}

    // The list's frame: the fixed column of row numbers, FrozenCols columns
    // kept in view, four merged header rows, at most MaxRows data rows, the
    // row header's click selecting the row. Then the column of a condition
    // item (headers, width, alignment, number format, drop-down list), and
    // the headers and drop-down columns fitted once every column is set.
    void SetUpListGrid(int Cols, int FrozenCols, int MaxRows);
    void SetUpItemColumn(int Col, std::int32_t Item, const QString& ListText);
    void FitListHeaders();

    // Grids of the page between the names grid and the condition grids
    // whose Up on the first row goes back to the names grid.
    void AddNamesFollower(FlexGrid* Grid);
    // Combo boxes in which Enter moves on like Tab.
    void AddEnterControl(QWidget* Control);

    // Ends a pending edit of every grid of the page; false refuses.
    bool CommitActiveEdit();
    void SetModified();
    // The document changed by the entry the page has just answered, unless
    // the page's rule refused its value and stored nothing (m_entryKept,
    // cleared here): the document is changed exactly when a stored value
    // changed, pasted or typed.
    void SetModifiedByEntry();
    // What a condition stores of its items 1-53 (each item's value, or that
    // it is its template's; not the door and window rows' infiltration,
    // which they compute), to tell whether an entry changed any.
    static QStringList StoredItems(const clsRoomCondition& Condition);
    // A message in the main window's status bar: why an entry was refused
    // or bounded (a ruling on a value a paste writes goes to the paste's
    // word instead).
    void StatusNotice(const QString& Message);
    void StatusNotice(const EntryRuling& Ruling);
    void SetColors();
    void FlexGridAdvance(FlexGrid* fg, int KeyCode);
    // The first data cell of a grid selected and the focus given to it.
    static void FocusFirstCell(FlexGrid* Grid);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    // The body of the page between the names grid and the navigation.
    QVBoxLayout* PageBody = nullptr;
    // The page-grid column of each list column.
    std::vector<int> m_columnMap;
    bool m_loaded = false;
    // The page's rule refused the value of the entry being answered: the
    // value was put back and nothing stored (SetModifiedByEntry).
    bool m_entryKept = false;
    int m_viewMode = 0;
    clsEditManager* mclsEditManager = nullptr;
    clsPopupMenu* mPopupMenu = nullptr;

private:
    void BuildFrame();
    void LoadPage();
    void SaveViewState();
    void ConnectFrameEvents();
    void PopupMenuShow();
    void ListKeyDown(int& KeyCode);
    void ListBeforeMouseDown(bool& Cancel);
    void ListFocus(bool Got);
    void LightFactorValidate(FlexGrid* Grid, int Col);

    Settings m_settings;
    QAction* m_titlesAction = nullptr;
    // A key or the wheel on the closed column-group combo is being handled:
    // what it chooses is chosen in place.
    bool m_titlesChosenInPlace = false;
    std::vector<FlexGrid*> m_namesFollowers;
    std::vector<QWidget*> m_enterControls;
    // The lists of those that are combo boxes, with their combo.
    std::vector<std::pair<QWidget*, QComboBox*>> m_enterLists;
};
