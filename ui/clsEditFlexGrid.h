#pragma once
// The editing wrapper around one grid of a window. It receives every event of
// its grid and gives all grids of the program one spreadsheet-like editing
// behaviour: copy, cut and paste of cells and of whole rows (whole rows keep
// the window's row data), row insert and delete within a data-row budget,
// Enter-key moves, per-cell attributes (locked, disabled, read-only, length,
// number format, own drop-down list, button cells), colours, row numbers and
// the sum of the selected numbers. It reports to the window through its
// events (signals; by-reference arguments are read back when the signal
// returns, so handlers must be connected directly).
//
// Cell ranges are given as Row1, Col1[, Row2, Col2]: -1 in a row (column)
// argument means all data rows (columns), a value below -1 (-2) the current
// row (column); an omitted Row2 or Col2 repeats Row1 or Col1.
//
// Message boxes go through MessageBoxService; the clipboard is the system
// clipboard's plain text.
//
// clsEditFlexGrid.cpp holds the grid: binding, keys, the editor, copy,
// delete, insert, attributes, colours and read-outs; clsEditFlexGridPaste.cpp
// holds the paste, the one rule every grid follows (Paste, PasteCells,
// PasteOntoNewRows, the reasons a value is left out and the word naming them).

#include "platform/widgets/ComboListSpec.h"
#include "ui/modTextEntry.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class FlexGrid;
class QWidget;

// The attribute record of one cell.
struct CellAttributes {
    bool Locked = false;
    bool Disabled = false;
    bool ReadOnly = false;
    qint32 MaxLength = 255;
    QString NumberFormat;
    QString ComboList;
    qint32 ItemData = 0;
    qint32 ListIndex = -1;
    bool Button = false;
    bool ButtonOnly = false;
};

class clsEditFlexGrid : public QObject
{
    Q_OBJECT

public:
    // Cell edit kinds (CellEditKind) and their bits.
    enum EditKind {
        EditKindText = 1,
        EditKindList = 2,
        EditKindEditableList = 3,
        EditKindButtonOnly = 4,
        EditKindTextButton = 5,
        EditKindCheckBox = 8,
    };
    static constexpr int EditKindTextBit = 1;
    static constexpr int EditKindListBit = 2;
    static constexpr int EditKindButtonBit = 4;

    explicit clsEditFlexGrid(QObject* parent = nullptr);
    ~clsEditFlexGrid() override;

    // --- Binding, state and selection ---
    void InitClass(::FlexGrid* Grid);
    void TermClass();
    // The bound grid control.
    ::FlexGrid* FlexGrid() const { return mfgSheet; }

    qint32 LockedCellBackColor() const { return m_lockedCellBackColor; }
    void setLockedCellBackColor(qint32 c) { m_lockedCellBackColor = c; }
    qint32 DisabledCellBackColor() const { return m_disabledCellBackColor; }
    void setDisabledCellBackColor(qint32 c) { m_disabledCellBackColor = c; }
    qint32 FixedBackColor() const { return m_fixedBackColor; }
    void setFixedBackColor(qint32 c) { m_fixedBackColor = c; }
    qint32 FixedForeColor() const { return m_fixedForeColor; }
    void setFixedForeColor(qint32 c) { m_fixedForeColor = c; }
    qint32 FixedGridLineColor() const { return m_fixedGridLineColor; }
    void setFixedGridLineColor(qint32 c) { m_fixedGridLineColor = c; }
    qint32 GridLineColor() const { return m_gridLineColor; }
    void setGridLineColor(qint32 c) { m_gridLineColor = c; }
    qint32 CursorHeaderColor() const { return m_cursorHeaderColor; }
    void setCursorHeaderColor(qint32 c) { m_cursorHeaderColor = c; }
    qint32 InactiveSelBackColor() const { return m_inactiveSelBackColor; }
    qint32 InactiveSelForeColor() const { return m_inactiveSelForeColor; }

    // Bit 1: a column-header click selects the column; bit 2: a row-header
    // click selects the row.
    int HeaderClickSelect() const { return m_headerClickSelect; }
    void setHeaderClickSelect(int mask);
    void GetSelectionRange(int& Row1, int& Col1, int& Row2, int& Col2) const;
    bool IsRowSelected(int Row) const;
    bool IsColSelected(int Col) const;

    // --- Editing (the Modify command) ---
    void EditCell();

    // --- Clipboard, delete and insert ---
    bool Copy(bool IsCutMode);
    void Delete(bool IsCutMode);
    // A paste of text lines (not into the editor) writes each line into a
    // row and its values (split by tabs) into the cells from the selected
    // column on: from one selected cell down and right as far as the lines
    // and values go, into a selected range within it (repeated when the
    // range is larger). Every line or value of it that finds no cell is
    // named in one message with its reason (modTextEntry::
    // PasteLeftOutMessage): lines past the last row (or the data-row
    // budget: PasteRowsFullReason), beyond the selected range, onto rows
    // that hold no item afterwards (setPasteItemRule), values beyond the
    // last column or the range, onto a cell that takes no text (read-only,
    // chosen by its button, a picture's), onto a cell the row locks
    // (「幅はこの行では入力できないため」), onto a list that has no such
    // entry (「作業状態「歯科診療」は一覧にないため」), or refused by the
    // cell's own rule or the window's (not a number, too many digits, out of
    // range, empty where a value is needed: 「「abc」は数値ではないため」).
    // Each value goes the road a value typed there and committed goes: the
    // grid's checks, the window's cell change and the end of the entry
    // (the grid's AfterEdit) with their rules, which may refuse, bound or
    // take it changed; a value the window's rule wrote not as given is named
    // with what it became (「「150」は 100 にしました」).
    // The head counts what was written. What the grid shows
    // afterwards is what it wrote. Rows copied in the grid are inserted,
    // and those the budget has no room for are named the same way.
    bool Paste();
    // The window's test of whether Row holds its item (a list row its name
    // made an item), and why a pasted line that leaves its row without one
    // is left out (「室名がないため」). A paste over several rows puts such a
    // row back as it was and names its line; the lines pasted onto the new
    // row (PasteOntoNewRows) are judged by it too. A line whose name value
    // was left out for a reason of its own (beyond the range selected) is
    // named for that reason. A paste of one line onto one row is an entry
    // into it, as typed there, and is not judged.
    void setPasteItemRule(std::function<bool(int Row)> RowIsItem, const QString& NamelessReason);
    // The clause that names why lines pasted past the last row find none:
    // once the grid holds its MaxDataRows the window's reason set here
    // (「室の一覧には 1,000 室までしか入らないため」, the empty text gives
    // PasteBudgetReason's own), before that 「この表には 6 行しかないため」,
    // counting the rows shown.
    QString PasteRowsFullReason() const;
    // The clause that names the data-row budget itself: the window's
    // reason, or 「この表には 100 行までしか入らないため」.
    QString PasteBudgetReason() const;
    void setPasteRowsFullReason(const QString& Reason) { m_pasteRowsFullReason = Reason; }
    // What the user is told of a column that takes no pasted text, after
    // the clause that says so (「材料図は「...」ボタンで選びます」); the
    // empty text gives the grid's own for a button's column and none for
    // others.
    void setColPasteNote(int Col, const QString& Note);
    // Why the grid takes nothing while it is disabled, as a clause ending in
    // 「ため」 (「月別平年値は「無次元化日変動率で計算」のときに入力するため」);
    // the empty text gives 「この表は今は入力できないため」.
    void setDisabledPasteReason(const QString& Reason) { m_disabledPasteReason = Reason; }
    QString DisabledPasteReason() const;
    // Why a locked cell takes nothing when the window locks the cells for a
    // reason of its own (a computed table, a reference set not yet made
    // editable): the reason as a clause ending in 「ため」 and as one that
    // joins the next reason (「…入力できず」). An empty pair gives the
    // column's own word (「幅はこの行では入力できないため」).
    using LockedPasteReason = std::function<std::pair<QString, QString>(int Row, int Col)>;
    void setLockedPasteReason(LockedPasteReason Reason) { m_lockedPasteReason = std::move(Reason); }
    // The cells under the cursor take no text (read-only, a button's or a
    // picture's) though the grid is open: a paste of text there says so.
    bool PasteCellTakesNoText() const;
    // Why a paste of the clipboard's text onto the cell under the cursor is
    // not offered (the Edit menu greys it) though the grid is open and the
    // clipboard holds text: the cell is locked or computed. The word the
    // paste key shows there instead, naming the column and the reason
    // (「幅はこの行では入力できないため、貼り付けていません。」); empty
    // where a paste is offered or for another reason not.
    QString PasteRefusedNotice() const;
    // What the window's rule did with the value a paste is writing (its
    // cell change or the end of the entry put the value back, bounded it,
    // or took a formula it could not compute): true when a paste is writing
    // a cell, whose word then names the value with its line and place (the
    // first ruling said of the cell); false otherwise, when a typed entry's
    // word is the window's to say.
    bool TakePasteRuling(const EntryRuling& Ruling);
    // Why a key typed, or a composition begun, on the cell under the cursor
    // changes nothing, as the word that says so: the cell is locked or
    // computed (「熱抵抗Rはこの行では入力できないため、「4」は入れていません。」),
    // its row has no item yet, or it is chosen by its button alone or shows
    // a picture (「材料図名の列には文字が入らないため（…）、…」). Typed
    // is quoted (none: 「何も入れていません」). Empty where the key types or
    // chooses, or no cell is open to keys.
    QString TypedEntryRefusal(const QString& Typed) const;
    // The text a typed entry was committed with (before the cell formats
    // it: 「0.004」 where the cell shows 「0」), while the window's rules act
    // on its end, so that their word quotes what the user gave; false when
    // no typed entry is ending.
    bool EndingEntryText(QString* Given) const;
    // A refusal of the window's own of the value entered into Row, Col (a
    // material number no material has): the paste under way names it, else
    // EntryRefused says it.
    void RefuseEntry(int Row, int Col, const EntryRuling& Ruling);

    // How a window makes the lines pasted onto its new row (the blank last
    // row) rows of their own (PasteOntoNewRows); which rows hold an item is
    // the grid's item rule (setPasteItemRule).
    struct NewRowPaste {
        // One line onto the new row is an entry into it, as typed there (a
        // number waits for its name), not a row of its own.
        bool OneLineTyped = false;
        // Makes Row, just appended, a blank new row.
        std::function<void(int Row)> MakeRow;
        // Removes the item of Row, whose row goes for want of room.
        std::function<void(int Row)> DropItem;
        // Gives the grid its blank new row at the end again.
        std::function<void()> AddNewRow;
    };
    // Text lines pasted from one cell, or onto cells of the new row alone:
    // every line gets a blank new row, the grid's paste writes it under the
    // rules of a row typed there, and the lines whose rows hold no item
    // afterwards and those beyond the data-row budget are taken out again
    // and named with the paste's other lines left out. False when the paste
    // is none of these, or the grid has no item rule (the grid's paste then
    // writes as usual). Run from a BeforePasteText handler.
    bool PasteOntoNewRows(const NewRowPaste& How);
    bool InsertRows(int Count);
    // How many of Count blank rows an insert at Row1 places within the
    // data-row budget: those beyond it are left out, and none when the
    // rows the insert pushes off the end hold data.
    int RowsInsertable(int Row1, int Count) const;
    bool AppendRows(int Count);
    // Chooses the entry of the cell's list whose text is Text; false when
    // the list has none (the cell is left as it was).
    bool SetListCellByText(int Row, int Col, const QString& Text);

    // --- Data tests, clearing, sizing and row numbers ---
    bool RowHasData(int Row) const;
    bool ColHasData(int Col) const;
    void ClearData();
    void SetRowLines(int Row, int LineCount);
    void SetDataRowHeight(int Height);
    int ContentWidth();
    int ContentHeight();
    void AutoFitSize(int FitFlags);
    void AutoFitSizeLimit(int MaxWidth, int MaxHeight);
    void RowNumberRefresh(int Row, int Col);

    // --- Cell attributes ---
    bool CellLocked(int Row1, int Col1, int Row2 = -2, int Col2 = -2) const;
    void setCellLocked(int Row1, int Col1, bool Value) { setCellLocked(Row1, Col1, -2, -2, Value); }
    void setCellLocked(int Row1, int Col1, int Row2, int Col2, bool Value);
    bool CellDisabled(int Row1, int Col1, int Row2 = -2, int Col2 = -2) const;
    void setCellDisabled(int Row1, int Col1, bool Value) { setCellDisabled(Row1, Col1, -2, -2, Value); }
    void setCellDisabled(int Row1, int Col1, int Row2, int Col2, bool Value);
    bool CellReadOnly(int Row1, int Col1, int Row2 = -2, int Col2 = -2) const;
    void setCellReadOnly(int Row1, int Col1, bool Value) { setCellReadOnly(Row1, Col1, -2, -2, Value); }
    void setCellReadOnly(int Row1, int Col1, int Row2, int Col2, bool Value);
    qint32 CellMaxLength(int Row1, int Col1, int Row2 = -2, int Col2 = -2) const;
    void setCellMaxLength(int Row1, int Col1, qint32 Value) { setCellMaxLength(Row1, Col1, -2, -2, Value); }
    void setCellMaxLength(int Row1, int Col1, int Row2, int Col2, qint32 Value);
    QString CellNumberFormat(int Row1, int Col1, int Row2 = -2, int Col2 = -2) const;
    void setCellNumberFormat(int Row1, int Col1, const QString& Format)
    {
        setCellNumberFormat(Row1, Col1, -2, -2, Format);
    }
    void setCellNumberFormat(int Row1, int Col1, int Row2, int Col2, const QString& Format);
    QString ColNumberFormat(int Col) const;
    void setColNumberFormat(int Col, const QString& Format);
    // A column whose cells a value must stay in: typing, pasting or deleting
    // an empty text there is refused (EntryRefused) and the cell keeps its
    // text. Name says what the column holds, for the message; the empty
    // name makes the column clearable again.
    QString ColRequired(int Col) const { return m_requiredCols.value(Col); }
    void setColRequired(int Col, const QString& Name);
    // A number column whose cells must hold more than 0: typing or pasting a
    // 0, or a number the column's format rounds to 0, is refused
    // (EntryRefused) and the cell keeps its text; an empty text passes. Name
    // says what the column holds; the empty name lifts the rule.
    QString ColAboveZero(int Col) const { return m_aboveZeroCols.value(Col); }
    void setColAboveZero(int Col, const QString& Name);
    // A number column of whole numbers (a number a list is looked up by):
    // typing or pasting a number with a fraction ("1.6"), which the column's
    // format would round to another whole number, is refused (EntryRefused)
    // and the cell keeps its text. Name says what the column holds; the
    // empty name lifts the rule.
    QString ColWholeNumber(int Col) const { return m_wholeNumberCols.value(Col); }
    void setColWholeNumber(int Col, const QString& Name);
    // A column of names (a room's name or floor, a material's name): a
    // paste onto its cells or an edit in their editor never leaves a name
    // empty or blanks alone (modTextEntry::NameRefusal). Such a text (an
    // empty cell of a spreadsheet, a line break or a tab alone, blanks) is
    // refused for that cell (EntryRefused, with the word of a cell that
    // must hold a value) and the cell keeps its text; a paste's other cells
    // are written as usual; Delete (and Cut) leaves a selection's name
    // cells as they are with the same word and clears its other cells. Name
    // is the column's caption for the word; the empty one takes the
    // column's header.
    bool ColIsName(int Col) const { return m_nameCols.contains(Col); }
    void setColIsName(int Col, bool On, const QString& Name = QString());
    // Whether the text cells take only characters a document can hold
    // (modTextEntry): a typed, committed or pasted character with a twin
    // is entered as its twin (EntryNoted says so), an entry holding one
    // that has none is refused whole and the cell keeps its text
    // (EntryRefused says which). Number cells judge their text whole
    // instead. Off until set; the edit manager sets it for the grids of its
    // window. Every text cell, with it or without, takes no more than its
    // CellMaxLength bytes by any route: the rest of an entry is cut off and
    // EntryNoted says so.
    bool HeldTextOnly() const { return m_heldTextOnly; }
    void setHeldTextOnly(bool On) { m_heldTextOnly = On; }
    bool CellButton(int Row1, int Col1, int Row2 = -2, int Col2 = -2) const;
    void setCellButton(int Row1, int Col1, bool Value) { setCellButton(Row1, Col1, -2, -2, Value); }
    void setCellButton(int Row1, int Col1, int Row2, int Col2, bool Value);
    bool CellButtonOnly(int Row1, int Col1, int Row2 = -2, int Col2 = -2) const;
    void setCellButtonOnly(int Row1, int Col1, bool Value) { setCellButtonOnly(Row1, Col1, -2, -2, Value); }
    void setCellButtonOnly(int Row1, int Col1, int Row2, int Col2, bool Value);
    QString CellComboList(int Row, int Col) const;
    void setCellComboList(int Row, int Col, const QString& List);
    qint32 CellItemData(int Row, int Col) const;
    void setCellItemData(int Row, int Col, qint32 ID);
    qint32 CellListIndex(int Row, int Col) const;
    void setCellListIndex(int Row, int Col, qint32 Index);

    int CellEditKind(int Row, int Col) const;
    bool CellWritable(int Row, int Col) const;
    bool CellTypeable(int Row, int Col) const;
    void SetCellText(int Row, int Col, const QString& Text);
    static ComboListSpec ParseComboList(const QString& Text);
    static QString ComboListText(const ComboListSpec& List);
    static bool FindListItem(const QString& List, const QString& Text, qint32& ItemData, qint32& Index);
    void NormalizeRange(int& Row1, int& Col1, int& Row2, int& Col2) const;

    int CellAttributeIndex(int Row, int Col) const;
    void SetCellAttributeIndex(int Row, int Col, int Number);
    int NewCellAttribute(int Row, int Col);
    void ReleaseRowAttributes(int Row);
    void CellAttributesClear();
    bool ColAttributeExists(int Col) const;
    void NewColAttribute(int Col);
    void PopupButtonClick();

    // --- Enter moves, command flags, event lock, redraw, budget ---
    bool EnterAction(bool StayFirst);
    int EnterActionMode() const { return m_enterActionMode; }
    void setEnterActionMode(int mode) { m_enterActionMode = mode; }
    bool EnterActionSkipLocked() const { return m_enterActionSkipLocked; }
    void setEnterActionSkipLocked(bool skip) { m_enterActionSkipLocked = skip; }
    bool CopyEnabled() const;
    bool CutEnabled() const;
    bool PasteEnabled() const;
    bool InsertPasteEnabled() const;
    bool InsertRowEnabled() const;
    bool DeleteEnabled() const;
    bool ClearEnabled() const;
    bool ModifyEnabled() const;
    bool PasteCellWritable() const;
    bool CopiedRowsOnClipboard() const;
    static QString ClipboardText();
    bool EventEnabled() const { return m_eventLockCount < 1; }
    void EventLock() { ++m_eventLockCount; }
    void EventUnlock()
    {
        if (m_eventLockCount > 0)
            --m_eventLockCount;
    }
    void SetRedraw(bool Enabled);
    void WaitCursor(bool On);
    qint32 MinDataRows() const { return m_minDataRows; }
    void setMinDataRows(qint32 rows) { m_minDataRows = rows; }
    qint32 MaxDataRows() const { return m_maxDataRows; }
    void setMaxDataRows(qint32 rows);
    bool DataChanged() const { return m_dataChanged; }
    void setDataChanged(bool changed) { m_dataChanged = changed; }
    bool RowNumberVisible() const { return m_rowNumberVisible; }
    void setRowNumberVisible(bool visible);
    bool ImeOpen() const { return m_imeReopen; }
    void setImeOpen(bool open);
    void MoveCursor(int Row, int Col);
    int DataRowEnd() const;
    int DataColEnd() const;
    bool SelectColBeyondData(int Col);
    void SortByColumn(int Col, int Order);

    // --- Colours, selection display, read-outs, selection sum ---
    void SetColors(qint32 LockedCellBack, qint32 DisabledCellBack, qint32 FixedBack, qint32 FixedFore,
                   qint32 FixedGridLine, qint32 CursorHeader, qint32 GridLine);
    void RefreshColors();
    bool UseDesignColors() const { return m_useDesignColors; }
    void setUseDesignColors(bool use) { m_useDesignColors = use; }
    bool DisabledLook() const { return m_disabledLook; }
    void setDisabledLook(bool look);
    void ResetCellColors();
    bool RowHeaderSelectionPaint();
    void RowHeaderSelectionClear();
    int CursorHeaderHighlight() const { return m_cursorHeaderHighlight; }
    void setCursorHeaderHighlight(int mask) { m_cursorHeaderHighlight = mask; }
    void CursorHeaderPaint(int Row, int Col);
    void CursorHeaderClear();
    int RowHeaderLeftCol(int Row) const;
    int ColHeaderTopRow(int Col) const;
    bool KeepSelectionVisible() const { return m_keepSelectionVisible; }
    void setKeepSelectionVisible(bool keep);
    // Tab (Shift+Tab) moves to the next (previous) cell of the current row
    // that the user sees and can enter, ending an open edit first, as the
    // cells of a row are filled in one after the other; from the row's last
    // (first) such cell it leaves the grid, as it does in every grid
    // without it.
    void setTabWithinRow(bool On);
    bool ScrollBarVisible(int Bar) const;
    int HiddenColCount() const;
    QString ColWidthsText() const;
    void setColWidthsText(const QString& text);
    QString SelectionSum() const;

signals:
    void GotFocus();
    void LostFocus();
    void RowColChange();
    void Advance(int KeyCode);
    void PupupButtonClick(int Row, int Col);
    void PupupMenuShow(int Row, int Col);
    void ChangeEditEnabled();
    void EditMode(bool Mode, QWidget* EditWindow, QWidget* EditSubWindow);
    void BeforeEnterAction(int OldRow, int OldCol, int NewRow, int NewCol, bool& Cancel);
    void AfterEnterAction();
    void BeforeCopyRow(int Row, bool& RowCancel, QString& ClipboardRowText, QVariant& RowData);
    // A paste of text lines onto the cells (not in the editor, not of rows
    // copied in the program) is about to be written: a window that pastes
    // them itself (a list that makes a new row of each line pasted onto its
    // new row) does so and sets Handled, and the grid writes nothing. A
    // Paste run from the handler writes as usual.
    void BeforePasteText(bool& Handled);
    void BeforePasteRows(QList<QVariant>& RowDatas, int RowDataCount, bool& CellChangedEnabled, bool& Cancel);
    void AfterPasteRows(int Row1, int Row2, QList<QVariant>& RowDatas, int RowDataCount);
    void QueryDeleteRows(int Row1, int Row2, bool& Cancel, bool IsCutMode);
    void BeforeDeleteRows(int Row1, int Row2);
    void AfterDeleteRows();
    void BeforeDeleteCells(int Row1, int Col1, int Row2, int Col2, bool& Cancel);
    void AfterDeleteCells(int Row1, int Col1, int Row2, int Col2);
    void BeforeInsertRows(int Row1, int Row2, bool& Cancel);
    void AfterInsertRows(int Row1, int Row2);
    void CellSum(const QString& Value);
    // A text typed or pasted into a number cell that is no number (or a
    // negative number where the cell's format allows none), an empty text
    // for a cell of a required column, an empty or blank text for a name
    // cell (setColIsName), or an entry into a text cell holding
    // a character the document cannot hold (HeldTextOnly): the cell kept its
    // value; Message says why, quoting the text as typed or the characters.
    void EntryRefused(int Row, int Col, const QString& Message);
    // The user's edit, paste or deletion passed these checks and is about to
    // be written: raised before the cells change.
    void EntryAccepted();
    // A text cell took a typed, committed or pasted text changed by the
    // text rule (twins put in, cut at the cell's bytes); Message says how.
    void EntryNoted(int Row, int Col, const QString& Message);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The move of Tab within the row (setTabWithinRow): true when a cell
    // was made current.
    bool TabWithinRow(bool Back);
    bool m_tabWithinRow = false;
    // Handlers of the grid's events.
    void mfgSheet_GotFocus();
    void mfgSheet_LostFocus();
    void mfgSheet_BeforeMouseDown(int Button, int Shift, double X, double Y, bool& Cancel);
    void mfgSheet_MouseDown(int Button, int Shift, double X, double Y);
    void mfgSheet_KeyDown(int& KeyCode, int Shift);
    void mfgSheet_KeyPress(int& KeyAscii);
    void mfgSheet_RowColChange();
    void mfgSheet_BeforeRowColChange(int OldRow, int OldCol, int NewRow, int NewCol, bool& Cancel);
    void mfgSheet_AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
    void mfgSheet_AfterSelChange(int OldRowSel, int OldColSel, int NewRowSel, int NewColSel);
    void mfgSheet_BeforeSort(int Col, int& Order);
    void mfgSheet_AfterSort(int Col, int& Order);
    void mfgSheet_BeforeUserResize(int Row, int Col, bool& Cancel);
    void mfgSheet_BeforeEdit(int Row, int Col, bool& Cancel);
    void mfgSheet_StartEdit(int Row, int Col, bool& Cancel);
    void mfgSheet_SetupEditWindow(int Row, int Col, QWidget* EditWindow, bool IsCombo);
    void mfgSheet_KeyDownEdit(int Row, int Col, int& KeyCode, int Shift);
    void mfgSheet_KeyPressEdit(int Row, int Col, int& KeyAscii);
    void mfgSheet_ChangeEdit();
    void mfgSheet_ValidateEdit(int Row, int Col, bool& Cancel);
    void mfgSheet_AfterEdit(int Row, int Col);
    void mfgSheet_CellButtonClick(int Row, int Col);
    void mfgSheet_CellChanged(int Row, int Col);

    bool Editing() const;
    bool IsEditable() const;
    bool HasTextEditor() const;
    bool ClipboardHasText() const;
    QString CellFormat(int Row, int Col) const;
    // Why Text may not replace the text of the cell (number checks,
    // required columns, the name rule of name columns); empty when it may.
    EntryRuling EntryRefusal(int Row, int Col, const QString& Text) const;
    // An entry passed the grid's checks: EntryAccepted, and Given is the
    // ending entry's text (EndingEntryText).
    void AcceptEntry(const QString& Given);
    const CellAttributes* Record(int Row, int Col) const;
    CellAttributes* Record(int Row, int Col);
    void SetFlag(int Row1, int Col1, int Row2, int Col2, bool CellAttributes::*Field, bool Value);
    bool FlagOf(int Row1, int Col1, int Row2, int Col2, bool CellAttributes::*Field) const;
    void PaintBlock(int Row1, int Col1, int Row2, int Col2, qint32 Color);
    void EndEdit();
    bool InsertRowsAt(int Row1, int Count);
    bool GridHasFocus() const;
    bool m_textEditRequested = false;
    // The paste's body (Paste tells what it left out when it ends).
    bool PasteCells();
    // The header of column Col the user reads above its cells, on one line.
    QString ColCaption(int Col) const;
    // Why a value pasted onto Row, Col is not written there: a clause
    // ending in 「ため」 and its joining form (「…ず」), empty when the cell
    // takes it. A cell the row locks (locked or disabled) is named so only
    // when Locked is asked for (a paste onto such a cell alone is greyed).
    std::pair<QString, QString> PasteValueRefusal(int Row, int Col, bool Locked = false) const;
    // Why the line pasted into Row is left out for holding no item: a name
    // refused for a character the document cannot hold, or a name value left
    // out for a reason of its own, is named so; else the item rule's reason.
    QString PastedRowReason(int Row) const;
    // Lines (from 1) or values of them left out by the paste under way,
    // told when Paste ends.
    // Outcome: the values were written, but not as given (LeftOutLines);
    // Place: the place of the first value named (0: whole lines).
    void PasteLeftOutAdd(const QString& Reason, const QList<int>& Lines, const QString& Values = QString(),
                         const QString& Outcome = QString(), int Place = 0);
    int m_pasteWanted = 0;
    QList<modTextEntry::LeftOutLines> m_pasteLeftOut;
    // The rows of the paste under way and the name texts refused on them.
    QMap<int, QString> m_pasteNameRefused;
    QMap<int, int> m_pasteNameRefusedCol;
    // The rows of the paste under way whose name value was left out, and why.
    QMap<int, QString> m_pasteNameLeftOut;
    std::function<bool(int Row)> m_pasteRowIsItem;
    QString m_pasteNamelessReason;
    QString m_pasteRowsFullReason;
    QMap<int, QString> m_colPasteNotes;
    QString m_disabledPasteReason;
    LockedPasteReason m_lockedPasteReason;
    // The cell a paste is writing, while the window hears of it: what the
    // window's rule says then (TakePasteRuling) is kept here for the paste.
    bool m_pasteWriting = false;
    EntryRuling m_pasteWindowRuling;
    // The number Given, written into a number cell, as the cell now holds
    // it when that is Given rounded to the cell's decimal places; none for
    // a value held as given (or changed otherwise).
    EntryRuling RoundedByCell(int Row, int Col, const QString& Given) const;
    // BeforePasteText is being raised: a Paste from its handler writes.
    bool m_pasteTextOffered = false;
    // A refused edit: the cell's text when the edit started, put back after
    // the edit ends.
    bool m_restoreAfterEdit = false;
    QString m_editStartText;
    // The committed text of the typed entry ending (EndingEntryText), held
    // until the event loop next turns.
    bool m_entryEnding = false;
    QString m_entryGiven;
    // Required columns and what they hold (setColRequired).
    QMap<int, QString> m_requiredCols;
    // Columns that must hold more than 0 and what they hold (setColAboveZero).
    QMap<int, QString> m_aboveZeroCols;
    // Columns of whole numbers and what they hold (setColWholeNumber).
    QMap<int, QString> m_wholeNumberCols;
    // Columns of names and their captions (setColIsName).
    QMap<int, QString> m_nameCols;
    // The caption a refused name of column Col is named by.
    QString NameCaption(int Col) const;
    bool m_heldTextOnly = false;
    // The open text editor's limit in bytes (0: a number cell, none) and its
    // text after the last change, against which the next change is judged.
    qint32 m_editMaxBytes = 0;
    QString m_lastEditText;
    // The characters the open edit has entered as their twins so far.
    QList<char32_t> m_editTwins;
    // A text cell's entry under the text rule; Taken.Refused when refused.
    modTextEntry::Taken TakeCellText(int Row, int Col, const QString& Before, const QString& After,
                                     QList<char32_t>* TwinsSoFar = nullptr) const;

    QPointer<::FlexGrid> mfgSheet;
    qint32 m_lockedCellBackColor = 0;
    qint32 m_disabledCellBackColor = 0;
    qint32 m_fixedBackColor = 0;
    qint32 m_fixedForeColor = 0;
    qint32 m_fixedGridLineColor = 0;
    qint32 m_gridLineColor = 0;
    qint32 m_cursorHeaderColor = 0;
    qint32 m_inactiveSelBackColor = 0;
    qint32 m_inactiveSelForeColor = 0;
    int m_mouseDownRow = 0, m_mouseDownCol = 0;
    int m_selHeaderRow1 = -1, m_selHeaderRow2 = -1;
    int m_cursorRowHeaderRow = -1, m_cursorRowHeaderCol = 0;
    int m_cursorColHeaderCol = -1, m_cursorColHeaderRow = 0;
    bool m_editClosing = false;
    bool m_formatOnChange = true;
    QWidget* m_editSubWindow = nullptr;
    QSet<int> m_buttonColumns;
    std::vector<CellAttributes> m_cellAttributes; // record n at index n - 1
    std::vector<int> m_freeAttributes;
    std::vector<CellAttributes> m_colAttributes;
    std::vector<bool> m_colAttributeFlags;
    std::vector<int> m_redrawStack;
    int m_eventLockCount = 0;
    std::vector<int> m_pointerStack;
    bool m_rowNumberVisible = false;
    int m_headerClickSelect = 0;
    int m_cursorHeaderHighlight = 0;
    int m_enterActionMode = 1;
    bool m_enterActionSkipLocked = true;
    bool m_disabledLook = true;
    bool m_imeReopen = false;
    bool m_imeOpenAtEdit = false;
    bool m_editKeyPressed = false;
    bool m_dataChanged = false;
    qint32 m_minDataRows = 0;
    qint32 m_maxDataRows = 32767;
    bool m_useDesignColors = true;
    bool m_keepSelectionVisible = false;
    bool m_lastWholeRowsSelected = false;
    QList<QMetaObject::Connection> m_connections;
};
