#pragma once
// The program's grid control: a table of rows and columns with fixed header
// rows at the top and fixed header columns at the left, cell texts, per-cell
// colours and data, row data, per-column formats and drop-down lists, button
// and check-box cells, merged header cells, cell editing with events that can
// cancel, selection modes, drawing control and sorting.
//
// Rows and columns are addressed by zero-based indexes that include the fixed
// ones. Sizes are in twips (1/1440 inch). Colours are 32-bit colour values
// (see SystemColors.h); colour 0 written to a cell gives it back the grid's
// own colour. Key codes are Windows virtual-key codes (Enter 13, Space 32,
// Left 37, Up 38, Right 39, Down 40, Delete 46, F2 113); character codes are
// ASCII, or negative for a double-byte (full-width) character as code page
// 932 holds it. Shift states: 1 Shift, 2 Ctrl, 4 Alt. Mouse buttons: 1 left,
// 2 right, 4 middle; mouse positions are in pixels of the grid.
//
// Events are signals; arguments passed by reference (a cancel flag, a key
// code) are read back when the signal returns, so handlers must be connected
// directly (the default within one thread). An Esc that no KeyDown handler
// takes and no open cell editor uses goes on to the window (a dialog
// cancels); every other key ends at the grid.
//
// BeforeEdit is also raised for the current cell whenever the cursor arrives
// at a cell, so that handlers can set ComboList: the grid then knows whether
// to show a drop-down or button in that cell.
//
// Drop-down lists (ColComboList, ComboList) use the form of ComboListSpec.h.
// In a column whose list has item data, the cell text is the item data as
// digits and the grid shows the entry's text. A cell's own list (ComboList)
// puts the chosen entry's text into the cell, item data or not. "..." makes
// a button cell: its text is not typed; starting an edit there raises
// CellButtonClick. "|..." is a text cell with a button. F4 and Alt+Down open
// a list cell's list, and press the button of a button cell (raise
// CellButtonClick).
//
// A check-box cell (ColDataType 11) holds "True" or "False" (also read: "-1"
// and any non-zero number as checked).
//
// Frozen columns (FrozenCols) are the first non-fixed columns: they stay at
// the left, beside the fixed columns, when the grid scrolls sideways, but
// are ordinary cells to select and edit. They are drawn in the area left of
// the scrolling cells, so their visualRect lies at negative x in viewport
// coordinates; indexAt answers for such points too.
//
// A cell picture (CellPicture) is drawn at the left of the cell, vertically
// centred, and the text moves right by its width. It belongs to the cell
// (it follows its row through inserts, removals and sorts) and is no part
// of the cell's text.

#include "platform/widgets/ComboListSpec.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QTableView>
#include <QVariant>

#include <vector>

class FlexGridModel;
class FlexGridHeader;
class FlexGridCorner;
class QLineEdit;
class QComboBox;

class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    // CellAlignment: an Alignment for the one cell (0: the column's).
    // CellBorderBottom: the colour of a one-pixel line along the cell's
    // bottom edge, drawn over the grid line (0: none); it marks the end of
    // a block of rows.
    enum CellSetting {
        CellText = 0,
        CellAlignment = 2,
        CellBackColor = 6,
        CellForeColor = 7,
        CellTextDisplay = 19,
        CellData = 20,
        CellBorderBottom = 100,
    };
    enum DataType { DataTypeBoolean = 11 };
    enum EditMessage { EditCopyMessage, EditCutMessage, EditPasteMessage, EditDeleteMessage };
    enum Alignment { AlignLeft = 1, AlignCenter = 4, AlignRight = 7, AlignGeneral = 9 };

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // --- Geometry ---
    int Rows() const { return int(m_rowsData.size()); }
    void setRows(int rows);
    int Cols() const { return int(m_colsData.size()); }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);
    // Non-fixed columns that stay in view when the grid scrolls sideways;
    // at most the non-fixed columns there are.
    int FrozenCols() const;
    void setFrozenCols(int cols);
    bool IsFrozenCol(int col) const { return col >= m_fixedCols && col < m_fixedCols + FrozenCols(); }

    // --- Cursor, selection, scrolling ---
    int Row() const { return m_row; }
    void setRow(int row);
    // Writing the column (also its own value) first ends a cell edit and
    // commits it.
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    // Row and Col become Row1, Col1; RowSel and ColSel become Row2, Col2
    // (omitted: Row1, Col1).
    void Select(int row1, int col1, int row2 = -1, int col2 = -1);
    // The selection ordered top-left to bottom-right.
    void GetSelection(int& row1, int& col1, int& row2, int& col2) const;
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    int BottomRow() const;
    int RightCol() const;
    void ShowCell(int row, int col);
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // --- Texts and cells ---
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }
    QString TextMatrix(int row, int col) const;
    // Raises CellChanged when the text changes.
    void setTextMatrix(int row, int col, const QString& text);
    // What the cell shows: the entry text of a list column, a number in the
    // column's format, else the text.
    QString DisplayText(int row, int col) const;
    QVariant Cell(CellSetting setting, int row, int col) const;
    void setCell(CellSetting setting, int row1, int col1, int row2, int col2, const QVariant& value);
    void setCell(CellSetting setting, int row, int col, const QVariant& value)
    {
        setCell(setting, row, col, row, col, value);
    }
    // Picture of a data cell; a null icon removes it. A picture made from a
    // pixmap is drawn at the pixmap's size, any other at 16 x 16 pixels, and
    // never taller than the cell.
    QIcon CellPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QIcon& picture);
    // Checked state of a check-box cell.
    bool CellChecked(int row, int col) const;
    // Inserts a row (at the end when index < 0) whose cells take the
    // tab-separated parts of text.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);

    // --- Rows and columns ---
    int RowHeight(int row) const;
    // row -1: every row.
    void setRowHeight(int row, int twips);
    int ColWidth(int col) const;
    // col -1: every column.
    void setColWidth(int col, int twips);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    // A column whose data cells show their picture alone: the text stays
    // the cell's data (read and written as any other) but is not drawn.
    bool ColPictureOnly(int col) const;
    void setColPictureOnly(int col, bool pictureOnly);
    QVariant RowData(int row) const;
    void setRowData(int row, const QVariant& data);
    QString ColComboList(int col) const;
    void setColComboList(int col, const QString& list);
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString& format);
    int ColDataType(int col) const;
    void setColDataType(int col, int type);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);
    int ColSort(int col) const;
    void setColSort(int col, int order);
    // Sorts the data rows (Row..RowSel when more than one row is selected)
    // by the columns Col..ColSel: 1 ascending, 2 descending (numbers as
    // numbers), 3 and 4 numeric, 5 and 6 text ignoring case, 7 and 8 text,
    // 10 each column by its ColSort. Rows keep their data, colours and sizes.
    void setSort(int order);
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool merge);

    // --- Editing ---
    // 0 none, 1 keyboard, 2 keyboard and mouse.
    int Editable() const { return m_editable; }
    void setEditable(int editable) { m_editable = editable; }
    // The drop-down list of the cell being edited (or about to be); empty:
    // the column's list applies.
    QString ComboList() const { return m_comboList; }
    void setComboList(const QString& list);
    int ComboIndex() const;
    void setComboIndex(int index);
    // Item data of the entry (the current one when index < 0), 0 without.
    qint32 ComboData(int index = -1) const;
    int ComboCount() const;
    QString ComboItem(int index) const;
    // The cell editor; nullptr when no cell is being edited.
    QWidget* EditWindow() const;
    int EditRow() const { return m_editRow; }
    int EditCol() const { return m_editCol; }
    QString EditText() const;
    void setEditText(const QString& text);
    int EditSelStart() const;
    void setEditSelStart(int pos);
    int EditSelLength() const;
    void setEditSelLength(int length);
    // Longest editor text in code page 932 bytes (0: no limit); the editor
    // refuses input beyond it but keeps a longer text it started with.
    int EditMaxLength() const { return m_editMaxLength; }
    void setEditMaxLength(int bytes) { m_editMaxLength = bytes; }
    // Starts editing the current cell (a button cell raises CellButtonClick).
    void EditCell();
    // Ends the edit and keeps the text; false when ValidateEdit cancelled.
    bool CommitEdit();
    // Ends the edit and drops the typed text.
    void CancelEdit();
    // Ends the edit of every grid within Parent: the typed text is kept,
    // or dropped where the grid's checks refuse it.
    static void FinishEdits(const QWidget* Parent);
    void ShowComboDropDown();
    bool ComboDroppedDown() const;
    void SendEditMessage(EditMessage message);
    // Delivers a key-down of the key to the grid after the current event.
    void PostKeyDown(int keyCode, int shift = 0);

    // --- Settings ---
    int SelectionMode() const { return m_selectionMode; }
    void setSelectionMode(int mode);
    bool AllowBigSelection() const { return m_allowBigSelection; }
    void setAllowBigSelection(bool allow) { m_allowBigSelection = allow; }
    int AllowUserResizing() const { return m_allowUserResizing; }
    void setAllowUserResizing(int mode);
    int HighLight() const { return m_highLight; }
    void setHighLight(int mode);
    int FocusRect() const { return m_focusRect; }
    void setFocusRect(int mode);
    bool ScrollTrack() const { return m_scrollTrack; }
    void setScrollTrack(bool track);
    int GridLines() const { return m_gridLines; }
    void setGridLines(int lines);
    int GridLinesFixed() const { return m_gridLinesFixed; }
    void setGridLinesFixed(int lines);
    int MergeCells() const { return m_mergeCells; }
    void setMergeCells(int mode);
    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int bars);
    bool ExtendLastCol() const { return m_extendLastCol; }
    void setExtendLastCol(bool extend);
    int ExplorerBar() const { return m_explorerBar; }
    void setExplorerBar(int mode) { m_explorerBar = mode; }
    // 0 drawing off, 1 on, 2 on (buffered).
    int Redraw() const { return m_redraw; }
    void setRedraw(int redraw);

    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 c);
    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 c);
    qint32 BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(qint32 c);
    qint32 ForeColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(qint32 c);
    qint32 BackColorSel() const { return m_backColorSel; }
    void setBackColorSel(qint32 c);
    qint32 ForeColorSel() const { return m_foreColorSel; }
    void setForeColorSel(qint32 c);
    qint32 BackColorBkg() const { return m_backColorBkg; }
    void setBackColorBkg(qint32 c);
    qint32 GridColor() const { return m_gridColor; }
    void setGridColor(qint32 c);
    qint32 GridColorFixed() const { return m_gridColorFixed; }
    void setGridColorFixed(qint32 c);
    qint32 SheetBorder() const { return m_sheetBorder; }
    void setSheetBorder(qint32 c);

    // --- Placement (twips) ---
    int ClientWidth() const;
    int ClientHeight() const;
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top, int width, int height);

    // Fixed sizes in pixels (the header areas).
    int FixedRowsHeightPx() const;
    int FixedColsWidthPx() const;
    int FrozenColsWidthPx() const;
    int RowHeightPx(int row) const;
    int ColWidthPx(int col) const;

    // Also for frozen cells (left of the viewport, at negative x).
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;

    // Painting of one cell (used by the grid's parts).
    void paintDataCell(QPainter* painter, const QRect& rect, int row, int col) const;
    // A merged title that reaches beyond inView (the part of the area in
    // view, when given) is centred in the part of it in view.
    void paintFixedArea(QPainter* painter, const QList<int>& rows, const QList<int>& cols,
                        const QList<QPair<int, int>>& rowSpans, const QList<QPair<int, int>>& colSpans,
                        const QRect& inView = QRect()) const;
    // Mouse presses in the header parts (row, col of the fixed cell).
    void fixedMousePress(QMouseEvent* event, int row, int col);
    void fixedMouseMove(QMouseEvent* event, int row, int col);
    void fixedMouseRelease(QMouseEvent* event);
    void fixedMouseDoubleClick(QMouseEvent* event, int row, int col);
    // A mouse event over a frozen cell, in the coordinates of the part that
    // received it: handled as a press, move, release or double click in the
    // cells.
    void frozenMouseEvent(QMouseEvent* event);
    bool canResizeColumns() const { return m_allowUserResizing == 1 || m_allowUserResizing == 3; }
    bool canResizeRows() const { return m_allowUserResizing == 2 || m_allowUserResizing == 3; }

signals:
    void GotFocus();
    void LostFocus();
    void BeforeMouseDown(int Button, int Shift, double X, double Y, bool& Cancel);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void RowColChange();
    void BeforeRowColChange(int OldRow, int OldCol, int NewRow, int NewCol, bool& Cancel);
    void AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
    void SelChange();
    void AfterSelChange(int OldRowSel, int OldColSel, int NewRowSel, int NewColSel);
    void BeforeSort(int Col, int& Order);
    void AfterSort(int Col, int& Order);
    void BeforeUserResize(int Row, int Col, bool& Cancel);
    void AfterUserResize(int Row, int Col);
    void BeforeEdit(int Row, int Col, bool& Cancel);
    void StartEdit(int Row, int Col, bool& Cancel);
    void SetupEditWindow(int Row, int Col, QWidget* EditWindow, bool IsCombo);
    void KeyDownEdit(int Row, int Col, int& KeyCode, int Shift);
    void KeyPressEdit(int Row, int Col, int& KeyAscii);
    void ChangeEdit();
    void ValidateEdit(int Row, int Col, bool& Cancel);
    void AfterEdit(int Row, int Col);
    void CellButtonClick(int Row, int Col);
    void CellChanged(int Row, int Col);
    // An input-method composition starts over the grid while no cell is
    // being edited; editing of the current cell starts right after.
    void ImeStartComposition();
    void AfterScroll();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    struct CellRec {
        QString text;
        qint32 back = 0;
        qint32 fore = 0;
        qint32 borderBottom = 0;
        int alignment = 0;
        QVariant data;
        QIcon picture;
    };
    struct RowRec {
        std::vector<CellRec> cells;
        QVariant data;
        int height = -1; // twips; -1 the grid's row height
        bool hidden = false;
        bool merge = false;
        bool pictureOnly = false;
    };
    struct ColRec {
        int width = -1; // twips; -1 the grid's column width
        bool hidden = false;
        QString comboList;
        ComboListSpec parsedList; // the list parsed once, for the shown texts
        bool listHasData = false;
        QString format;
        int dataType = 0;
        int alignment = AlignGeneral;
        int fixedAlignment = AlignCenter;
        int sort = 0;
        bool merge = false;
        bool pictureOnly = false;
    };

    friend class FlexGridModel;

    bool validCell(int row, int col) const
    {
        return row >= 0 && row < Rows() && col >= 0 && col < Cols();
    }
    QString effectiveList(int row, int col) const;
    bool hasDropButton(int row, int col) const;
    QRect buttonRect(const QRect& cellRect) const;
    void syncSections();
    QSize pictureSize(const QIcon& picture, int cellHeight) const;
    void syncRowSection(int row);
    void syncColSection(int col);
    void refreshHeaders();
    void clampCursor();
    void moveCursor(int row, int col, bool extend, bool byUser);
    void setSelectionEnd(int rowSel, int colSel);
    void probeCurrentCell();
    void startEdit(const QString* initialText);
    void closeEditor();
    QString editorValue() const;
    void updateEditorGeometry();
    void fitListToEntries(QComboBox* combo);
    void toggleCheck(int row, int col);
    void handleEditorKey(QKeyEvent* e, bool& handled);
    bool choiceListTakesNoKey(const QKeyEvent* e);
    void passKeyOnFromChoiceList(const QKeyEvent* e);
    void takeHighlightedChoice();
    void endEditAsEnter();
    // KeyPressEdit for each character of text, keeping what the handlers
    // leave. A commit's control characters (a line break, a tab) are text
    // for the editor, not keys: they raise nothing and stay.
    void emitKeyPressEdit(QString& text, bool Commit = false);
    void dataPress(QMouseEvent* e);
    void cellAt(const QPoint& viewportPos, int& row, int& col) const;
    void sortRows(int first, int last, const QList<QPair<int, int>>& keys);
    int nextVisibleRow(int row, int step) const;
    int nextVisibleCol(int col, int step) const;
    void notifyCellChanged(int row, int col);
    void onFocusChanged(QWidget* old, QWidget* now);
    void onEditorTextChanged();
    void updateAll();

    FlexGridModel* m_model = nullptr;
    FlexGridHeader* m_hHeader = nullptr;
    FlexGridHeader* m_vHeader = nullptr;
    FlexGridCorner* m_corner = nullptr;

    std::vector<RowRec> m_rowsData;
    std::vector<ColRec> m_colsData;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_frozenCols = 0; // as set; FrozenCols() keeps it within the columns
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_mouseRow = -1, m_mouseCol = -1;
    int m_defaultRowHeight = 0;  // twips
    int m_defaultColWidth = 960; // twips

    int m_editable = 0;
    int m_selectionMode = 0;
    bool m_allowBigSelection = true;
    int m_allowUserResizing = 0;
    int m_highLight = 1;
    int m_focusRect = 1;
    bool m_scrollTrack = false;
    int m_gridLines = 1;
    int m_gridLinesFixed = 2;
    int m_mergeCells = 0;
    int m_scrollBars = 3;
    bool m_extendLastCol = false;
    int m_explorerBar = 0;
    int m_redraw = 1;

    qint32 m_backColor;
    qint32 m_foreColor;
    qint32 m_backColorFixed;
    qint32 m_foreColorFixed;
    qint32 m_backColorSel;
    qint32 m_foreColorSel;
    qint32 m_backColorBkg;
    qint32 m_gridColor;
    qint32 m_gridColorFixed;
    qint32 m_sheetBorder;

    // Editing.
    QWidget* m_editor = nullptr;
    QLineEdit* m_editLine = nullptr;
    QComboBox* m_editCombo = nullptr;
    int m_editRow = -1, m_editCol = -1;
    QString m_comboList;
    QString m_editList;        // list of the open editor
    bool m_editOwnList = false; // m_editList is the cell's own list, not the column's
    QString m_currentCellList; // list of the current cell, as last probed
    int m_lastComboIndex = -1;
    qint32 m_lastComboData = 0;
    int m_editMaxLength = 0;
    QString m_lastEditText;
    bool m_inCommit = false;
    bool m_focusInside = false;
    // The keys typed into a choice-only list so far, searching its entries,
    // and when the last of them came.
    QString m_choiceSearch;
    QElapsedTimer m_choiceSearchTime;

    // Mouse.
    bool m_dragSelecting = false;
    int m_pressButton = 0;
};
