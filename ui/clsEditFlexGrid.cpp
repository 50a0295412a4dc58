/*
 * Makes a FlexGrid behave as an editing sheet: it listens to the grid's signals and decides what
 * may be typed, how entries are checked and formatted, where Enter and Tab go, and what copy,
 * delete and row insertion do. InitClass binds the grid and has to come before nearly every other
 * call. An edit runs from BeforeEdit through StartEdit, SetupEditWindow, ChangeEdit and
 * ValidateEdit to AfterEdit, which hand their state on in members. Per-cell rules live in records
 * whose number is stored in the cell itself, so rows may only go once their records are released.
 * Redraw and the wait pointer are switched through stacks, so nested calls must be paired.
 */
#include "ui/clsEditFlexGrid.h"
#include "ui/modTextEntry.h"

#include "data/Decimal.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/NumberFormat.h"
#include "platform/widgets/SystemColors.h"
#include "ui/modEditFlexGrid.h"
#include "ui/modNumberEntry.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityConvert.h"
#include "platform/modUtilityForm.h"
#include "ui/modUtilityOther.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QCursor>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace {

// Backspace, Tab, Enter and Space have the same number as a key code and as a character, so one
// set of constants serves both the KeyDown and the KeyPress handlers.
constexpr int KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeySpace = 32, KeyEnd = 35, KeyHome = 36, KeyLeft = 37, KeyUp = 38, KeyRight = 39,
              KeyDown = 40, KeyInsert = 45;
// The grid's shift states of a key.
constexpr int ShiftShift = 1, ShiftCtrl = 2;

// Removes each character of chars on its own, wherever it stands in text; chars is a set and not a
// piece of text to find. With ",-" the format "#,##0" becomes "###0".
QString withoutChars(QString text, const char* chars)
{
    for (const char* c = chars; *c; ++c)
        text.remove(QLatin1Char(*c));
    return text;
}

// The screen's mouse pointer as a pointer code (0 default, 11 hourglass).
int currentPointer()
{
    // Only an override cursor set for the whole application is seen; a cursor set on a single
    // widget is not, and then the code is 0.
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c)
        return 0;
    switch (c->shape()) {
    case Qt::ArrowCursor: return 1;
    case Qt::CrossCursor: return 2;
    case Qt::IBeamCursor: return 3;
    case Qt::SizeAllCursor: return 5;
    case Qt::SizeBDiagCursor: return 6;
    case Qt::SizeVerCursor: return 7;
    case Qt::SizeFDiagCursor: return 8;
    case Qt::SizeHorCursor: return 9;
    case Qt::UpArrowCursor: return 10;
    case Qt::WaitCursor: return 11;
    case Qt::ForbiddenCursor: return 12;
    case Qt::BusyCursor: return 13;
    case Qt::WhatsThisCursor: return 14;
    // A shape with no code of its own counts as the arrow, so WaitCursor puts an arrow back after
    // it.
    default: return 1;
    }
}

constexpr int HourglassPointer = 11;

} // namespace

// ====================================================== binding and state

clsEditFlexGrid::clsEditFlexGrid(QObject* parent) : QObject(parent)
{
    // These two colours are set once for the object's life. InitClass uses them for the selection
    // but does not set them again, unlike the other colours, which it resets at each binding.
    m_inactiveSelBackColor = modUtilityOther::ScaleColor(SystemColors::ButtonFace, 80, 80, 80);
    m_inactiveSelForeColor = SystemColors::WindowText;
    CellAttributesClear();
}

// Lets go of the grid, which may outlive this object and would otherwise keep it as an event
// filter.
clsEditFlexGrid::~clsEditFlexGrid()
{
    TermClass();
}

// Binds this object to Grid, dropping a grid bound before. The colours return to their defaults,
// so SetColors belongs after this call. So does setTabWithinRow, since the event filter it
// installs is taken off by TermClass and not put back here.
void clsEditFlexGrid::InitClass(::FlexGrid* Grid)
{
    m_lockedCellBackColor = SystemColors::Rgb(255, 255, 0);
    m_disabledCellBackColor = SystemColors::ButtonFace;
    m_fixedBackColor = SystemColors::ButtonFace;
    m_fixedForeColor = SystemColors::ButtonText;
    m_fixedGridLineColor = SystemColors::ButtonShadow;
    m_gridLineColor = SystemColors::ButtonFace;
    m_cursorHeaderColor = SystemColors::Rgb(255, 192, 111);

    // The old connections must go before the new ones are made; binding the same grid twice would
    // otherwise run each handler twice for one signal.
    TermClass();
    mfgSheet = Grid;
    using G = ::FlexGrid;
    using W = clsEditFlexGrid;
    m_connections = {
        connect(Grid, &G::GotFocus, this, &W::mfgSheet_GotFocus),
        connect(Grid, &G::LostFocus, this, &W::mfgSheet_LostFocus),
        connect(Grid, &G::BeforeMouseDown, this, &W::mfgSheet_BeforeMouseDown),
        connect(Grid, &G::MouseDown, this, &W::mfgSheet_MouseDown),
        connect(Grid, &G::KeyDown, this, &W::mfgSheet_KeyDown),
        connect(Grid, &G::KeyPress, this, &W::mfgSheet_KeyPress),
        connect(Grid, &G::RowColChange, this, &W::mfgSheet_RowColChange),
        connect(Grid, &G::BeforeRowColChange, this, &W::mfgSheet_BeforeRowColChange),
        connect(Grid, &G::AfterRowColChange, this, &W::mfgSheet_AfterRowColChange),
        connect(Grid, &G::AfterSelChange, this, &W::mfgSheet_AfterSelChange),
        connect(Grid, &G::BeforeSort, this, &W::mfgSheet_BeforeSort),
        connect(Grid, &G::AfterSort, this, &W::mfgSheet_AfterSort),
        connect(Grid, &G::BeforeUserResize, this, &W::mfgSheet_BeforeUserResize),
        connect(Grid, &G::BeforeEdit, this, &W::mfgSheet_BeforeEdit),
        connect(Grid, &G::StartEdit, this, &W::mfgSheet_StartEdit),
        connect(Grid, &G::SetupEditWindow, this, &W::mfgSheet_SetupEditWindow),
        connect(Grid, &G::KeyDownEdit, this, &W::mfgSheet_KeyDownEdit),
        connect(Grid, &G::KeyPressEdit, this, &W::mfgSheet_KeyPressEdit),
        connect(Grid, &G::ChangeEdit, this, &W::mfgSheet_ChangeEdit),
        connect(Grid, &G::ValidateEdit, this, &W::mfgSheet_ValidateEdit),
        connect(Grid, &G::AfterEdit, this, &W::mfgSheet_AfterEdit),
        connect(Grid, &G::CellButtonClick, this, &W::mfgSheet_CellButtonClick),
        connect(Grid, &G::CellChanged, this, &W::mfgSheet_CellChanged),
    };

    // A grid set up as not editable stays so; any other setting becomes mode 2.
    if (Grid->Editable() != 0)
        Grid->setEditable(2);
    // Big selections by the headers stay off until setHeaderClickSelect is given a mask other than
    // 0.
    Grid->setAllowBigSelection(false);
    Grid->setScrollTrack(true);
    // Row -1 stands for all rows, the fixed ones included. SetRowLines then sets the fixed rows
    // alone to one line, 285, so data rows end at 315 and header rows at 285.
    Grid->setRowHeight(-1, 315);
    SetRowLines(-1, 1);
    Grid->setGridLinesFixed(1);
    Grid->setFocusRect(2);
    Grid->setBackColorSel(m_inactiveSelBackColor);
    Grid->setForeColorSel(m_inactiveSelForeColor);
    Grid->setBackColorBkg(SystemColors::Window);
    Grid->setRedraw(1);
    Grid->setMergeCells(5);
    Grid->setMergeRow(-1, true);
    Grid->setMergeCol(-1, true);

    // The number of data rows at binding becomes the least the sheet keeps: Delete appends blank
    // rows rather than fall below it. The rows must therefore be set up before InitClass.
    m_minDataRows = Grid->Rows() - Grid->FixedRows();
    // Notes which columns carry a button, because typing into such a cell empties the column's
    // list for the time of the edit. mfgSheet_AfterRowColChange uses this set to put the button
    // back. A button column made after binding is not in it.
    m_buttonColumns.clear();
    for (int c = 0; c < Grid->Cols(); ++c)
        if (Grid->ColComboList(c) == ComboListButton())
            m_buttonColumns.insert(c);
    Grid->setHighLight(2);
    // A grid with headers only has no data cell to select or scroll to, so the cursor is left
    // alone then.
    if (Grid->FixedCols() < Grid->Cols() && Grid->FixedRows() < Grid->Rows()) {
        Grid->setTopRow(Grid->FixedRows());
        Grid->setLeftCol(Grid->FixedCols());
        Grid->Select(Grid->FixedRows(), Grid->FixedCols());
    }
    // Needs the redraw turned on above, as RefreshColors returns at once while redraw is off.
    RefreshColors();
    // Comes last so that nothing done during the set-up counts as a change of the user's data.
    m_dataChanged = false;
}

// May be called with no grid bound and more than once: the connection list is emptied after use
// and the grid is tested before it is touched. The cell records and flags of this object are kept.
void clsEditFlexGrid::TermClass()
{
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (mfgSheet)
        mfgSheet->removeEventFilter(this);
    mfgSheet = nullptr;
}

// The filter is taken off first, so one path serves both switching on and off. The flag is read by
// mfgSheet_KeyDownEdit as well, which ends an open edit on Tab and sends the key to the grid,
// where this filter picks it up.
void clsEditFlexGrid::setTabWithinRow(bool On)
{
    m_tabWithinRow = On;
    if (!mfgSheet)
        return;
    mfgSheet->removeEventFilter(this);
    if (On)
        mfgSheet->installEventFilter(this);
}

// Moves the cursor to the next cell of the same row that can be written, or the one before it with
// Back. True means the key is used up; false lets Tab leave the grid. With data columns 1 to 4,
// the cursor on 2 and 3 locked, Tab goes to 4, and from 4 it returns false.
bool clsEditFlexGrid::TabWithinRow(bool Back)
{
    ::FlexGrid* g = mfgSheet;
    if (!m_tabWithinRow || !g || !g->Editable() || g->EditWindow() != nullptr)
        return false;
    const int row = g->Row();
    if (row < g->FixedRows() || row >= g->Rows())
        return false;
    for (int c = g->Col() + (Back ? -1 : 1); c >= g->FixedCols() && c < g->Cols(); c += Back ? -1 : 1) {
        // Hidden columns, columns of no width and cells that are locked, disabled or read-only are
        // passed over, so Tab does not stop where nothing can be entered.
        if (g->ColHidden(c) || g->ColWidth(c) <= 0 || !CellWritable(row, c))
            continue;
        g->Select(row, c);
        g->ShowCell(row, c);
        return true;
    }
    return false;
}

bool clsEditFlexGrid::eventFilter(QObject* Watched, QEvent* Event)
{
    // Tab on the grid itself (no edit open): the next cell of the row, else
    // on to the next control.
    if (Watched == mfgSheet && Event->type() == QEvent::KeyPress) {
        // Qt reports Shift+Tab as Key_Backtab, while the key may also come as Tab with Shift held;
        // both count as going back. Tab with Ctrl, Alt or Meta is left to whoever else uses it.
        const auto* k = static_cast<QKeyEvent*>(Event);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return TabWithinRow(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
    }
    return QObject::eventFilter(Watched, Event);
}

// Bit 1 lets a click on a column header select the column, bit 2 a click on a row header select
// the row, and only both together (3) let the corner select the whole sheet. IsRowSelected and
// IsColSelected answer false while their bit is off, so row commands depend on it too.
void clsEditFlexGrid::setHeaderClickSelect(int mask)
{
    m_headerClickSelect = mask;
    mfgSheet->setAllowBigSelection(mask != 0);
}

// Gives the selection as data cells only. Selection modes 1 and 3 count as whole rows and mode 2
// as whole columns, whatever columns or rows the grid reports. Otherwise the fixed cells are cut
// off: with one fixed row and column, (0,0)-(3,2) becomes (1,1)-(3,2).
void clsEditFlexGrid::GetSelectionRange(int& Row1, int& Col1, int& Row2, int& Col2) const
{
    const ::FlexGrid* g = mfgSheet;
    g->GetSelection(Row1, Col1, Row2, Col2);
    switch (g->SelectionMode()) {
    case 1:
    case 3:
        Row1 = std::max(Row1, g->FixedRows());
        Row2 = std::max(Row2, g->FixedRows());
        Col1 = g->FixedCols();
        Col2 = g->Cols() - 1;
        break;
    case 2:
        Row1 = g->FixedRows();
        Row2 = g->Rows() - 1;
        break;
    default: break;
    }
    Row1 = std::max(Row1, g->FixedRows());
    Row2 = std::max(Row2, g->FixedRows());
    Col1 = std::max(Col1, g->FixedCols());
    Col2 = std::max(Col2, g->FixedCols());
}

// Whole rows are selected when no visible data column lies outside the selection; hidden columns
// at its sides do not count against it. A negative Row asks only whether whole rows are selected,
// any other Row also whether it is among them. In a grid with one visible data column, each
// selected cell counts as a whole row.
bool clsEditFlexGrid::IsRowSelected(int Row) const
{
    if (!(m_headerClickSelect & 2))
        return false;
    int r1, c1, r2, c2;
    GetSelectionRange(r1, c1, r2, c2);
    for (int c = mfgSheet->FixedCols(); c < c1; ++c)
        if (!mfgSheet->ColHidden(c))
            return false;
    for (int c = c2 + 1; c < mfgSheet->Cols(); ++c)
        if (!mfgSheet->ColHidden(c))
            return false;
    return Row < 0 || (Row >= r1 && Row <= r2);
}

// The same test as IsRowSelected, turned round: no visible data row may lie outside the selection,
// and a negative Col asks for any whole column.
bool clsEditFlexGrid::IsColSelected(int Col) const
{
    if (!(m_headerClickSelect & 1))
        return false;
    int r1, c1, r2, c2;
    GetSelectionRange(r1, c1, r2, c2);
    for (int r = mfgSheet->FixedRows(); r < r1; ++r)
        if (!mfgSheet->RowHidden(r))
            return false;
    for (int r = r2 + 1; r < mfgSheet->Rows(); ++r)
        if (!mfgSheet->RowHidden(r))
            return false;
    return Col < 0 || (Col >= c1 && Col <= c2);
}

// Walks up from the focus widget through its parents, so that the focus inside an open cell editor
// counts as the grid's own.
bool clsEditFlexGrid::GridHasFocus() const
{
    const QWidget* f = QApplication::focusWidget();
    for (; f; f = f->parentWidget())
        if (f == mfgSheet)
            return true;
    return false;
}

// Sets the cursor to the column it is already on. The class relies on the grid finishing an open
// edit when its cursor is set, so the entry goes through mfgSheet_ValidateEdit and
// mfgSheet_AfterEdit as with any other end.
void clsEditFlexGrid::EndEdit()
{
    mfgSheet->setCol(mfgSheet->Col());
}

// The editor can still exist while mfgSheet_AfterEdit tells the window to refresh its commands;
// m_editClosing makes the edit count as over by then, so the commands are judged for the grid and
// not for a closing editor.
bool clsEditFlexGrid::Editing() const
{
    return mfgSheet->EditWindow() != nullptr && !m_editClosing;
}

bool clsEditFlexGrid::IsEditable() const
{
    return mfgSheet->Editable() != 0;
}

bool clsEditFlexGrid::HasTextEditor() const
{
    // A row and column of -2 stand for the cell under the cursor, here and in the other calls on
    // cells below.
    return (CellEditKind(-2, -2) & EditKindTextBit) != 0;
}

// ====================================================== grid events

void clsEditFlexGrid::mfgSheet_GotFocus()
{
    emit GotFocus();
    // The selection colours have to be set before RowHeaderSelectionPaint runs, as it copies them
    // from the grid onto the row headers.
    mfgSheet->setHighLight(1);
    mfgSheet->setBackColorSel(SystemColors::Highlight);
    mfgSheet->setForeColorSel(SystemColors::HighlightText);
    CursorHeaderPaint(-1, -1);
    RowHeaderSelectionPaint();
    emit CellSum(SelectionSum());
}

// With m_keepSelectionVisible the selection stays in its inactive colours, and the row headers
// painted for it are recoloured to match; otherwise those headers are cleared. The empty CellSum
// takes the sum off the window's display.
void clsEditFlexGrid::mfgSheet_LostFocus()
{
    emit LostFocus();
    CursorHeaderClear();
    if (m_keepSelectionVisible) {
        mfgSheet->setBackColorSel(m_inactiveSelBackColor);
        mfgSheet->setForeColorSel(m_inactiveSelForeColor);
        if (m_selHeaderRow1 >= 0 && mfgSheet->FixedCols() > 0) {
            // Rows may have gone since the headers were painted, so the end is held to the last
            // row.
            const int r2 = std::min(m_selHeaderRow2, mfgSheet->Rows() - 1);
            mfgSheet->setCell(::FlexGrid::CellBackColor, m_selHeaderRow1, 0, r2, mfgSheet->FixedCols() - 1,
                              m_inactiveSelBackColor);
            mfgSheet->setCell(::FlexGrid::CellForeColor, m_selHeaderRow1, 0, r2, mfgSheet->FixedCols() - 1,
                              m_inactiveSelForeColor);
        }
    } else {
        mfgSheet->setHighLight(2);
        RowHeaderSelectionClear();
    }
    emit CellSum(QString());
}

void clsEditFlexGrid::mfgSheet_BeforeMouseDown(int Button, int, double, double, bool& Cancel)
{
    ::FlexGrid* g = mfgSheet;
    // The cell under the mouse is noted before anything below scrolls or moves the cursor;
    // mfgSheet_MouseDown hands these same values to the popup menu.
    m_mouseDownRow = g->MouseRow();
    m_mouseDownCol = g->MouseCol();
    // The right button takes the focus for the grid by hand, so that the menu's commands and the
    // header highlight work on the grid that was clicked.
    if (Button == 2 && !GridHasFocus())
        g->setFocus(Qt::MouseFocusReason);
    const int row = m_mouseDownRow, col = m_mouseDownCol;
    if (row < 0 || col < 0)
        return;
    const int fr = g->FixedRows(), fc = g->FixedCols();
    if (row < fr && col < fc) {
        // The corner is live only when rows and columns can both be selected. A right press
        // selects the sheet here, unless it is selected already; a left press is left to the grid.
        // In any other case the press is cancelled.
        if (m_headerClickSelect == 3 && g->AllowBigSelection()) {
            g->ShowCell(row, col);
            if (Button == 2 && !(IsRowSelected(-1) && IsColSelected(-1)))
                g->Select(fr, fc, g->Rows() - 1, g->Cols() - 1);
        } else {
            Cancel = true;
        }
    } else if (col < fc) {
        if ((m_headerClickSelect & 2) && g->AllowBigSelection()) {
            g->ShowCell(row, col);
            if (Button == 2 && !IsRowSelected(row))
                g->Select(row, fc, row, g->Cols() - 1);
        } else {
            // With row selection off, a press on a row header just brings the cursor to that row,
            // and the grid's own handling is stopped.
            g->setRow(row);
            Cancel = true;
        }
    } else if (row < fr) {
        if ((m_headerClickSelect & 1) && g->AllowBigSelection()) {
            g->ShowCell(row, col);
            if (Button == 2 && !IsColSelected(col))
                g->Select(fr, col, g->Rows() - 1, col);
        } else if (g->ExplorerBar() == 0) {
            g->setCol(col);
            Cancel = true;
        }
    } else if (Button == 2) {
        // A right press inside the selection keeps it, so the menu acts on all of it. A press
        // outside moves the cursor to the pressed cell first.
        int r1, c1, r2, c2;
        GetSelectionRange(r1, c1, r2, c2);
        if (row < r1 || row > r2 || col < c1 || col > c2) {
            g->setRow(row);
            g->setCol(col);
        }
    }
}

void clsEditFlexGrid::mfgSheet_MouseDown(int Button, int, double, double)
{
    if (Button == 2)
        emit PupupMenuShow(m_mouseDownRow, m_mouseDownCol);
}

void clsEditFlexGrid::mfgSheet_KeyDown(int& KeyCode, int Shift)
{
    ::FlexGrid* g = mfgSheet;
    switch (KeyCode) {
    case KeySpace:
        // Shift+Space widens the selection to whole rows, from the cursor's row to the selection's
        // other end. The code is set to 0 so that the grid does not act on the key as well.
        if (Shift == 1) {
            g->Select(g->Row(), g->FixedCols(), g->RowSel(), g->Cols() - 1);
            KeyCode = 0;
        }
        break;
    case KeyUp:
        // An arrow pressed at the sheet's edge emits Advance, which lets the window move on to
        // another control. The key code is left as it is. Arrows with Shift held do not advance,
        // since they stretch the selection.
        if (Shift == 0 && g->Row() == g->FixedRows())
            emit Advance(KeyUp);
        break;
    case KeyDown:
        if (Shift == 0 && g->Row() == g->Rows() - 1)
            emit Advance(KeyDown);
        break;
    case KeyLeft:
        if (Shift == 0 && g->Col() == g->FixedCols())
            emit Advance(KeyLeft);
        else if (Shift == 2)
            g->setLeftCol(g->FixedCols());
        break;
    case KeyHome: g->setLeftCol(g->FixedCols()); break;
    case KeyRight:
        if (Shift == 0 && g->Col() == g->Cols() - 1)
            emit Advance(KeyRight);
        break;
    default: break;
    }
}

void clsEditFlexGrid::mfgSheet_KeyPress(int& KeyAscii)
{
    ::FlexGrid* g = mfgSheet;
    // The keys below act on a single cell, so they are left to the grid in the selection modes
    // that take rows or columns.
    if (g->SelectionMode() != 0)
        return;
    // A character or Backspace on a cell that takes no typed text (one the
    // row locks or computes, one chosen by its button) says why nothing
    // changed.
    if (KeyAscii > KeySpace || KeyAscii < 0 || KeyAscii == KeyBackspace) {
        // Only a plain visible ASCII character is passed on as typed text. Backspace and every
        // other code go as empty text, which still lets the cell's own state refuse the key.
        const QString typed = KeyAscii > KeySpace && KeyAscii < 127 ? QString(QChar(KeyAscii)) : QString();
        if (const QString refusal = TypedEntryRefusal(typed); !refusal.isEmpty()) {
            KeyAscii = 0;
            emit EntryRefused(g->Row(), g->Col(), refusal);
            return;
        }
    }
    const int kind = CellEditKind(-2, -2);
    if (KeyAscii == KeyEnter) {
        if (kind & EditKindButtonBit) {
            // The grid takes a cell's button from its attribute only when
            // the cursor arrives at the cell or its edit starts; a cell made
            // a button cell while the cursor stood on it would take the
            // grid's own Enter as a plain cell does. Starting the edit here
            // opens the picker on the first Enter.
            g->EditCell();
            KeyAscii = 0;
            return;
        }
        // A choice-only list opens its editor with the list dropped down.
        // An editable list (a number may be typed there) is left as any
        // other cell: Enter moves on, and its list opens by its button,
        // Alt+Down or F4.
        if (g->EditWindow() == nullptr && kind == EditKindList) {
            // The start of the edit can be turned down, as for a locked cell (mfgSheet_StartEdit);
            // no editor is open then, and Enter moves on instead of being lost.
            g->EditCell();
            if (g->EditWindow() == nullptr)
                emit Advance(KeyEnter);
            else if (!g->ComboDroppedDown())
                g->ShowComboDropDown();
            KeyAscii = 0;
            return;
        }
        // EnterAction moves the cursor by the mode set for the grid. When it is off or has reached
        // the end of the sheet it returns false, and the window is asked to move on.
        if (!EnterAction(false))
            emit Advance(KeyEnter);
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == KeySpace) {
        if (kind & EditKindButtonBit) {
            g->EditCell();
            KeyAscii = 0;
        } else if (g->Editable() != 0 && g->ColComboList(g->Col()) == QStringLiteral("|...")) {
            // A text cell with a button: Space presses the button, as on
            // every other cell with one (its text is edited by typing, F2
            // or Modify).
            PopupButtonClick();
            KeyAscii = 0;
        } else if (kind != EditKindCheckBox) {
            // A blank does not start an edit: Space is dropped on every cell but a check box,
            // which gets the key from the grid.
            KeyAscii = 0;
        }
        return;
    }
    if (kind & EditKindButtonBit) {
        if (CellTypeable(-2, -2)) {
            // The key starts a plain text edit; the button comes back when
            // the cursor returns to the column.
            g->setColComboList(g->Col(), QString());
            g->setComboList(QString());
            // Emptying the lists above is not enough, as mfgSheet_BeforeEdit would set the button
            // again from the cell's record. This flag tells it to leave the button out for this
            // one edit.
            m_textEditRequested = true;
        } else {
            KeyAscii = 0;
        }
    }
}

void clsEditFlexGrid::mfgSheet_RowColChange()
{
    emit RowColChange();
}

// Runs while the grid's cursor is still on the old cell, so the new row and column are passed to
// CursorHeaderPaint; with -1 it would paint the headers of the cell being left.
void clsEditFlexGrid::mfgSheet_BeforeRowColChange(int, int, int NewRow, int NewCol, bool&)
{
    SetRedraw(false);
    RowHeaderSelectionClear();
    CursorHeaderClear();
    CursorHeaderPaint(NewRow, NewCol);
    SetRedraw(true);
}

// Puts back the button that typing or Modify took off the column. It acts when the cursor arrives
// in a column that InitClass noted as a button column and whose list is empty.
void clsEditFlexGrid::mfgSheet_AfterRowColChange(int, int, int, int NewCol)
{
    if (NewCol >= 0 && mfgSheet->ColComboList(NewCol).isEmpty() && m_buttonColumns.contains(NewCol))
        mfgSheet->setColComboList(NewCol, ComboListButton());
}

void clsEditFlexGrid::mfgSheet_AfterSelChange(int, int, int, int)
{
    SetRedraw(false);
    RowHeaderSelectionClear();
    const bool whole = RowHeaderSelectionPaint();
    // The window's commands depend on whether whole rows are selected, so it is told only when
    // that answer changes and not for each cell the selection grows by.
    if (whole != m_lastWholeRowsSelected)
        emit ChangeEditEnabled();
    // Whole rows have their headers in the selection colour already; the cursor's header colour
    // would paint over one of them.
    if (!whole)
        CursorHeaderPaint(-1, -1);
    m_lastWholeRowsSelected = whole;
    emit CellSum(SelectionSum());
    SetRedraw(true);
}

// The highlights are cell colours remembered by row number. They are taken off while those numbers
// still point at the painted cells, and mfgSheet_AfterSort paints them again once the rows are in
// their new order.
void clsEditFlexGrid::mfgSheet_BeforeSort(int, int&)
{
    SetRedraw(false);
    CursorHeaderClear();
    RowHeaderSelectionClear();
    SetRedraw(true);
}

void clsEditFlexGrid::mfgSheet_AfterSort(int, int&)
{
    // The row numbers are text in column 0 and have to count from 1 again after the rows have
    // changed places.
    RowNumberRefresh(-1, 0);
    CursorHeaderPaint(-1, -1);
    RowHeaderSelectionPaint();
}

// Dragging the width of a fixed column is refused; data columns and row heights can be changed.
void clsEditFlexGrid::mfgSheet_BeforeUserResize(int, int Col, bool& Cancel)
{
    if (Col < mfgSheet->FixedCols())
        Cancel = true;
}

void clsEditFlexGrid::mfgSheet_BeforeEdit(int Row, int Col, bool&)
{
    const CellAttributes* rec = Record(Row, Col);
    // The request for a text edit holds for one edit only, so it is read and cleared at once,
    // before any later edit could see it.
    const bool textInstead = m_textEditRequested;
    m_textEditRequested = false;
    // A number cell takes its text whole, however it is typed, committed or
    // pasted: the check when the edit ends counts the number's digits, so
    // its editor has no length limit (a limit of bytes would cut full-width
    // digits and group commas away before the check sees them).
    const bool number = !CellFormat(Row, Col).isEmpty();
    // A text cell's limit is kept here, not by the editor: what an entry
    // puts in beyond it is cut off with a word (mfgSheet_ChangeEdit).
    const qint32 limit = rec ? rec->MaxLength : 255;
    // In m_editMaxBytes, 0 means no limit, which is how mfgSheet_ChangeEdit tells a number cell.
    // For a text cell a limit of 0 or less counts as 255, the same as for a cell with no record.
    m_editMaxBytes = number ? 0 : (limit > 0 ? limit : 255);
    mfgSheet->setEditMaxLength(0);
    if (rec) {
        QString list = !rec->ComboList.isEmpty() ? rec->ComboList : (rec->Button ? ComboListButton() : QString());
        // The text of a button cell is edited when the edit was asked for as
        // text (Modify, or a typed key).
        if (textInstead && list == ComboListButton())
            list.clear();
        mfgSheet->setComboList(list);
    } else {
        // A cell with no record empties the grid's own list, which may still be that of the cell
        // edited before.
        if (!mfgSheet->ComboList().isEmpty())
            mfgSheet->setComboList(QString());
    }
}

// A locked or disabled cell does not open an editor, save a cell with a button: its edit may start
// so that the button can be reached, and PopupButtonClick then turns away a locked one.
void clsEditFlexGrid::mfgSheet_StartEdit(int Row, int Col, bool& Cancel)
{
    const bool allowed =
        (!CellLocked(Row, Col) && !CellDisabled(Row, Col)) || (CellEditKind(Row, Col) & EditKindButtonBit);
    if (!allowed) {
        Cancel = true;
        return;
    }
    m_editKeyPressed = false;
    // The input method's state cannot be read under Qt: it counts as off.
    m_imeReopen = false;
    m_imeOpenAtEdit = false;
    // Kept before the text is rewritten for editing, so that a refused entry can bring back the
    // cell exactly as it was shown.
    m_editStartText = mfgSheet->TextMatrix(Row, Col);
    m_editTwins.clear();
    m_restoreAfterEdit = false;
    const QString format = CellFormat(Row, Col);
    if (!format.isEmpty()) {
        // A number is edited without its group commas: "1,234" under "#,##0" is shown as "1234" in
        // the editor. The lock keeps this rewrite from counting as a change of the data. A text
        // that does not read as a number is left as it stands.
        EventLock();
        const QString text = mfgSheet->TextMatrix(Row, Col);
        double value = 0;
        if (NumberFormat::ParseDisplayNumber(text, &value))
            mfgSheet->setTextMatrix(Row, Col, NumberFormat::Apply(value, withoutChars(format, ",-")));
        EventUnlock();
    }
}

void clsEditFlexGrid::mfgSheet_SetupEditWindow(int Row, int Col, QWidget* EditWindow, bool IsCombo)
{
    m_editSubWindow = nullptr;
    if (IsCombo && (CellEditKind(Row, Col) & EditKindListBit)) {
        // A column with a list holds the entry's number as the cell's text, not the words shown.
        // The entry with that number is looked up and made current; when none matches, the editor
        // is left as the grid set it up.
        const QString colList = mfgSheet->ColComboList(Col);
        if (!colList.isEmpty()) {
            const ComboListSpec list = ParseComboList(colList);
            const qint32 id = modUtilityMath::ValLongClamped(mfgSheet->TextMatrix(Row, Col));
            for (int i = 0; i < list.Items.size(); ++i)
                if (list.Items.at(i).HasItemData && list.Items.at(i).ItemData == id) {
                    mfgSheet->setComboIndex(i);
                    break;
                }
        }
        // The list stays closed when the edit starts: an open list takes
        // the keyboard, so the rest of a number typed into an editable list
        // would go to the list instead. Enter on a choice-only list, its
        // button, Alt+Down and F4 open it.
        if (auto* combo = qobject_cast<QComboBox*>(EditWindow))
            m_editSubWindow = combo->lineEdit();
    }
    // The text the editor's first change is judged against: the cell's
    // text when the editor shows it, none when a typed key replaced it.
    const QString shown = mfgSheet->EditText();
    m_lastEditText = shown == mfgSheet->TextMatrix(Row, Col) ? shown : QString();
    emit EditMode(true, EditWindow, m_editSubWindow);
    emit ChangeEditEnabled();
}

void clsEditFlexGrid::mfgSheet_KeyDownEdit(int Row, int Col, int& KeyCode, int Shift)
{
    ::FlexGrid* g = mfgSheet;
    // setImeOpen reads this flag to tell whether a key has been pressed since the edit began or
    // since its last call.
    m_editKeyPressed = true;
    m_imeReopen = m_imeOpenAtEdit;
    const int kind = CellEditKind(Row, Col);
    const bool text = (kind & EditKindTextBit) && g->EditWindow() != nullptr;
    // The editor's own paste (Ctrl+V, Shift+Insert) of an empty clipboard
    // would empty the text selected in it: a paste of nothing changes
    // nothing.
    if (((KeyCode == 'V' && Shift == ShiftCtrl) || (KeyCode == KeyInsert && Shift == ShiftShift))
        && ClipboardText().isEmpty()) {
        KeyCode = 0;
        return;
    }
    // Tab in an open edit: the edit ends as Tab ends it, and the key goes
    // on to the grid, which takes it to the row's next cell.
    if (KeyCode == KeyTab && m_tabWithinRow) {
        KeyCode = 0;
        // Committing runs the window's handlers, which may unbind the grid; it is tested again
        // before the key is sent. When the commit fails the key is simply dropped and the cursor
        // stays. The key passes through eventFilter on its way to the grid, which does the actual
        // move.
        if (g->CommitEdit() && mfgSheet) {
            QKeyEvent tab(QEvent::KeyPress, (Shift & ShiftShift) ? Qt::Key_Backtab : Qt::Key_Tab,
                          (Shift & ShiftShift) ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(mfgSheet, &tab);
        }
        return;
    }
    switch (KeyCode) {
    case KeyLeft:
    case KeyHome:
        // Left or Home with the caret already at the start has nowhere to go in the text; the key
        // is dropped so that it cannot reach the grid and move the cell cursor.
        if (text && g->EditSelStart() == 0)
            KeyCode = 0;
        break;
    case KeyRight:
    case KeyEnd:
        // The caret counts characters, so does the length it is compared with.
        if (text && g->EditSelStart() >= g->EditText().size())
            KeyCode = 0;
        break;
    case KeyDown:
    case KeyUp:
        // Up on the first data row or Down on the last ends the edit and is given to the grid
        // again, where mfgSheet_KeyDown can emit Advance. A list keeps these keys, since they
        // choose its entries.
        if (Shift == 0
            && ((KeyCode == KeyDown && Row + 1 == g->Rows()) || (KeyCode == KeyUp && Row == g->FixedRows()))
            && !(kind & EditKindListBit)) {
            const int key = KeyCode;
            EndEdit();
            g->PostKeyDown(key);
        }
        break;
    default: break;
    }
}

void clsEditFlexGrid::mfgSheet_KeyPressEdit(int, int, int& KeyAscii)
{
    ::FlexGrid* g = mfgSheet;
    if (KeyAscii == KeyEnter) {
        if (g->SelectionMode() != 0)
            return;
        // The edit ends before the cursor moves, so the entry is checked and written for its own
        // cell. A refused entry does not stop the move: the cell has its old value back by then.
        EndEdit();
        g->setFocus();
        if (!EnterAction(false))
            emit Advance(KeyEnter);
        KeyAscii = 0;
        return;
    }
    // Every other key goes into the editor, a number cell's too: its text is
    // judged whole when the edit ends, so that a point, a sign, a comma, a
    // full-width digit or a letter is never dropped on its own and the
    // digits around it joined into another number.
}

void clsEditFlexGrid::mfgSheet_ChangeEdit()
{
    ::FlexGrid* g = mfgSheet;
    const QString text = g->EditText();
    QString now = text;
    int caret = g->EditSelStart();
    int selected = 0;
    // A text cell's editor takes what is typed, committed or pasted into it
    // by the text rule: one line, twins in place, an entry holding a
    // character the document cannot hold refused whole, nothing beyond the
    // cell's bytes.
    auto* combo = qobject_cast<QComboBox*>(g->EditWindow());
    // Only an editor that takes typed text is held to the text rule. A choice-only list has
    // entries of its own, and a number cell has a limit of 0.
    const bool typed = qobject_cast<QLineEdit*>(g->EditWindow()) || (combo && combo->isEditable());
    modTextEntry::Taken taken;
    if (typed && m_editMaxBytes > 0) {
        taken = TakeCellText(g->EditRow(), g->EditCol(), m_lastEditText, text, &m_editTwins);
        // A refused entry never empties the cell: when it was to replace the
        // cell's text (a composition or a key starts with an empty editor),
        // the cell's text comes back, selected for the next entry; else what
        // the entry was typed over is selected again.
        if (taken.Refused && taken.Text.isEmpty() && !m_editStartText.isEmpty()) {
            // With the old text "abc" this gives caret 3 and 3 characters selected; the caret is
            // then set to 3 - 3 = 0 below, so the selection covers the whole text and the next key
            // replaces it.
            taken.Text = m_editStartText;
            taken.Caret = taken.Text.size();
            taken.Selected = taken.Text.size();
        }
        if (taken.Text != now) {
            now = taken.Text;
            caret = int(taken.Caret - (taken.Refused ? taken.Selected : 0));
            selected = taken.Refused ? int(taken.Selected) : 0;
        }
    } else {
        // Another editor (a number cell's): the tabs of what came in before
        // the caret become blanks, its other control characters go.
        const QString head = modUtilityString::TabToSpace(text.left(caret));
        // Only the part before the caret is treated, as that is where new text ends. The caret is
        // taken from the treated part's length, which can be shorter when control characters went.
        now = head + text.mid(caret);
        caret = int(head.size());
    }
    // The editor's change made here is no new entry.
    m_lastEditText = now;
    if (now != text) {
        g->setEditText(now);
        g->setEditSelStart(caret);
        if (selected > 0)
            g->setEditSelLength(selected);
    }
    // Refused means that nothing of the entry was taken; a notice without it means that the entry
    // was taken but altered.
    if (taken.Refused)
        emit EntryRefused(g->EditRow(), g->EditCol(), taken.Notice);
    else if (!taken.Notice.isEmpty())
        emit EntryNoted(g->EditRow(), g->EditCol(), taken.Notice);
}

// The one place where a cell's byte limit and the text rule meet. Before and After are the
// editor's text on both sides of the change, which is how the entry itself is found. A limit of 0
// or less counts as 255.
modTextEntry::Taken clsEditFlexGrid::TakeCellText(int Row, int Col, const QString& Before, const QString& After,
                                                  QList<char32_t>* TwinsSoFar) const
{
    const qint32 limit = CellMaxLength(Row, Col);
    return modTextEntry::TakeEdit(Before, After, limit > 0 ? limit : 255, m_heldTextOnly, TwinsSoFar);
}

void clsEditFlexGrid::mfgSheet_ValidateEdit(int Row, int Col, bool&)
{
    const QString text = mfgSheet->EditText();
    // The text is cleaned before it is judged, and the editor is given the cleaned text, so that
    // what is checked is also what the grid writes.
    const QString cleaned = modUtilityString::RemoveControlChars(text);
    if (cleaned != text)
        mfgSheet->setEditText(cleaned);
    // A number cell never takes a text that is no number, nor a required
    // cell an empty text: the edit ends with the value the cell had. An
    // entry of the cell's own list passes (the page turns it into its
    // number).
    if (const QString list = mfgSheet->ComboList(); !list.isEmpty())
        for (const ComboListItem& item : ParseComboList(list).Items)
            if (item.Text == cleaned && !cleaned.isEmpty()) {
                // An entry of the list is accepted ahead of the number check, which would refuse
                // its words in a cell with a number format.
                AcceptEntry(cleaned);
                return;
            }
    const EntryRuling refusal = EntryRefusal(Row, Col, cleaned);
    if (refusal.IsNone()) {
        AcceptEntry(cleaned);
        return;
    }
    // Lets the edit end normally with a harmless text. mfgSheet_AfterEdit then writes
    // m_editStartText back, because the cell may still hold the form without commas made for
    // editing, such as "1234" for "1,234".
    mfgSheet->setEditText(mfgSheet->TextMatrix(Row, Col));
    m_restoreAfterEdit = true;
    emit EntryRefused(Row, Col, refusal.Message());
}

namespace {
// The grid whose typed entry ended last: one entry ends at a time, and
// another grid's entry that ended before it is no longer the one the
// window's rules speak of.
QPointer<clsEditFlexGrid> g_lastEntryGrid;
} // namespace

// Marks the entry as ending and keeps its text until the event loop turns. During that time
// EndingEntryText answers the window's rules. The timer is tied to this object, so it does not
// fire once the object is gone.
void clsEditFlexGrid::AcceptEntry(const QString& Given)
{
    // The window's rules act on the entry's end (the grid's AfterEdit) before
    // the event loop turns again; what they say of it quotes Given.
    g_lastEntryGrid = this;
    m_entryEnding = true;
    m_entryGiven = Given;
    QTimer::singleShot(0, this, [this] {
        m_entryEnding = false;
        m_entryGiven.clear();
    });
    emit EntryAccepted();
}

// True only between an accepted entry and the next turn of the event loop, and only for the grid
// that accepted one last. When it returns false, Given is left untouched.
bool clsEditFlexGrid::EndingEntryText(QString* Given) const
{
    if (!m_entryEnding || g_lastEntryGrid != this)
        return false;
    *Given = m_entryGiven;
    return true;
}

// Asks the rules in order and returns the first refusal: the name rule, a required value, then the
// number rules. A cell with no number format is done after the first two, so a whole-number or
// above-zero rule has no effect on a text cell.
EntryRuling clsEditFlexGrid::EntryRefusal(int Row, int Col, const QString& Text) const
{
    if (ColIsName(Col))
        if (EntryRuling refusal = modTextEntry::NameRefusal(Text, mfgSheet->TextMatrix(Row, Col), NameCaption(Col));
            !refusal.IsNone())
            return refusal;
    if (const QString name = ColRequired(Col); !name.isEmpty() && Text.trimmed().isEmpty())
        return EntryRuling::Required(name);
    const QString format = CellFormat(Row, Col);
    if (format.isEmpty())
        return {};
    if (EntryRuling refusal = modNumberEntry::Refusal(Text, format); !refusal.IsNone())
        return refusal;
    if (const QString name = ColWholeNumber(Col); !name.isEmpty())
        if (EntryRuling refusal = modNumberEntry::FractionRefusal(Text, name); !refusal.IsNone())
            return refusal;
    if (const QString name = ColAboveZero(Col); !name.isEmpty())
        return modNumberEntry::ZeroRefusal(Text, format, name);
    return {};
}

// Name is both the switch and the word used in the message: an empty one lifts the rule from the
// column. setColAboveZero and setColWholeNumber work the same way.
void clsEditFlexGrid::setColRequired(int Col, const QString& Name)
{
    if (Name.isEmpty())
        m_requiredCols.remove(Col);
    else
        m_requiredCols.insert(Col, Name);
}

// Unlike the other column rules this one has its own switch, because an empty Name is allowed:
// NameCaption then takes the column's header.
void clsEditFlexGrid::setColIsName(int Col, bool On, const QString& Name)
{
    if (On)
        m_nameCols.insert(Col, Name);
    else
        m_nameCols.remove(Col);
}

// What a message calls the column: the name given to setColIsName, else the header's text, else a
// general word for a name.
QString clsEditFlexGrid::NameCaption(int Col) const
{
    if (QString name = m_nameCols.value(Col); !name.isEmpty())
        return name;
    const QString header = ColCaption(Col);
    return header.isEmpty() ? QStringLiteral("名前") : header;
}

// Reads the lowest fixed row, the one next to the data, and joins a header of several lines into
// one. Empty when no grid is bound, when there is no fixed row or when the column is past the end.
QString clsEditFlexGrid::ColCaption(int Col) const
{
    QString header;
    if (mfgSheet && mfgSheet->FixedRows() > 0 && Col < mfgSheet->Cols())
        header = mfgSheet->TextMatrix(mfgSheet->FixedRows() - 1, Col);
    return modUtilityString::RemoveControlChars(header.replace(QLatin1Char('\n'), QString())).trimmed();
}

void clsEditFlexGrid::setColAboveZero(int Col, const QString& Name)
{
    if (Name.isEmpty())
        m_aboveZeroCols.remove(Col);
    else
        m_aboveZeroCols.insert(Col, Name);
}

void clsEditFlexGrid::setColWholeNumber(int Col, const QString& Name)
{
    if (Name.isEmpty())
        m_wholeNumberCols.remove(Col);
    else
        m_wholeNumberCols.insert(Col, Name);
}

void clsEditFlexGrid::mfgSheet_AfterEdit(int Row, int Col)
{
    // A paste ends each cell's entry as a commit does, for the window's
    // rules: the text cell is written again as an edit's end writes it; no
    // editor was open.
    if (m_pasteWriting) {
        // Columns with a grid format are left out: that format is set by setColNumberFormat, and
        // their text is kept by the number path.
        if (mfgSheet->ColFormat(Col).isEmpty())
            SetCellText(Row, Col, mfgSheet->TextMatrix(Row, Col));
        return;
    }
    ::FlexGrid* g = mfgSheet;
    emit EditMode(false, g->EditWindow(), m_editSubWindow);
    m_editSubWindow = nullptr;
    if (m_imeReopen) {
        modUtilityOther::SetImeOpen(g, true);
        m_imeReopen = false;
    }
    // The entry the edit ended with; an edit given up (Esc) ends with none
    // and leaves the cell's entry as it was.
    if (CellAttributes* rec = Record(Row, Col); rec && !rec->ComboList.isEmpty() && g->ComboIndex() >= 0) {
        rec->ListIndex = g->ComboIndex();
        rec->ItemData = g->ComboData();
    }
    if (m_restoreAfterEdit) {
        // The refused edit leaves the cell as it was, shown as before.
        m_restoreAfterEdit = false;
        // Writing the old text back would otherwise reach mfgSheet_CellChanged and mark the data
        // as changed, though the entry was refused.
        EventLock();
        g->setTextMatrix(Row, Col, m_editStartText);
        EventUnlock();
    } else if (g->ColFormat(Col).isEmpty()) {
        SetCellText(Row, Col, g->TextMatrix(Row, Col));
    }
    m_editClosing = true;
    emit ChangeEditEnabled();
    m_editClosing = false;
    RowHeaderSelectionPaint();
}

void clsEditFlexGrid::mfgSheet_CellButtonClick(int, int)
{
    PopupButtonClick();
}

// Every write to a cell comes through here. EventLock silences it for writes that are not changes
// of data, such as row numbers. m_formatOnChange is off while SetCellText writes, which stops its
// own write from calling it again.
void clsEditFlexGrid::mfgSheet_CellChanged(int Row, int Col)
{
    if (!EventEnabled())
        return;
    if (m_formatOnChange)
        SetCellText(Row, Col, mfgSheet->TextMatrix(Row, Col));
    m_dataChanged = true;
}

void clsEditFlexGrid::EditCell()
{
    ::FlexGrid* g = mfgSheet;
    if (g->EditWindow() != nullptr)
        return;
    // Shrinks a selection of several cells to the cursor's cell, which is the one to be edited.
    g->Select(g->Row(), g->Col());
    if (CellEditKind(-2, -2) & EditKindButtonBit) {
        g->setColComboList(g->Col(), QString());
        g->setComboList(QString());
        m_textEditRequested = true;
    }
    g->EditCell();
    // Cleared by hand, since the edit may not have started and mfgSheet_BeforeEdit may not have
    // used the request; the next edit would otherwise lose its button.
    m_textEditRequested = false;
    // The caret goes to the end, so that typing adds to the text.
    if (g->EditWindow())
        g->setEditSelStart(int(g->EditText().size()));
}

// ====================================================== clipboard, delete, insert

bool clsEditFlexGrid::Copy(bool IsCutMode)
{
    ::FlexGrid* g = mfgSheet;
    // With an editor open only its selected text is copied. The rows remembered from an earlier
    // copy are forgotten, as they no longer match the clipboard.
    if (Editing()) {
        modEditFlexGrid::CopyRowsClear();
        g->SendEditMessage(::FlexGrid::EditCopyMessage);
        return true;
    }
    int r1, c1, r2, c2;
    GetSelectionRange(r1, c1, r2, c2);
    const bool whole = IsRowSelected(-1);
    // Cutting whole rows asks whether they may go before anything is copied. Delete(true) relies
    // on this and does not ask again. A refusal here is the only case that returns false.
    if (whole && IsCutMode) {
        bool cancel = false;
        emit QueryDeleteRows(r1, r2, cancel, true);
        if (cancel)
            return false;
    }
    modEditFlexGrid::CopyRowsClear();
    QString text;
    for (int r = r1; r <= r2; ++r) {
        if (g->RowHidden(r))
            continue;
        // A tab before every visible cell but the first one of the line, so
        // that a hidden first column does not shift the line on paste.
        QString line;
        bool first = true;
        for (int c = c1; c <= c2; ++c) {
            if (g->ColHidden(c))
                continue;
            if (!first)
                line += QLatin1Char('\t');
            first = false;
            // Takes the text as displayed, and hidden rows and columns are left out: cells a, b, c
            // with b hidden copy as a, a tab and c.
            line += g->DisplayText(r, c);
        }
        if (whole) {
            bool rowCancel = false;
            QVariant rowData;
            // The window can keep a row out of the copy or attach data of its own to it, which is
            // stored in the same order as the lines of text.
            emit BeforeCopyRow(r, rowCancel, line, rowData);
            if (rowCancel)
                continue;
            text += line + QStringLiteral("\r\n");
            modEditFlexGrid::CopyRowsAdd(rowData);
        } else {
            text += line + QStringLiteral("\r\n");
        }
    }
    // This copy of the text is how CopiedRowsOnClipboard later tells that the clipboard still
    // holds these rows and that the stored row data belongs to it.
    if (whole)
        modEditFlexGrid::CopiedRowsText = text;
    QClipboard* clip = QGuiApplication::clipboard();
    clip->clear();
    clip->setText(text);
    return true;
}

void clsEditFlexGrid::Delete(bool IsCutMode)
{
    ::FlexGrid* g = mfgSheet;
    if (Editing()) {
        g->SendEditMessage(::FlexGrid::EditDeleteMessage);
        return;
    }
    int r1, c1, r2, c2;
    GetSelectionRange(r1, c1, r2, c2);
    if (IsRowSelected(-1)) {
        // In a cut the question has been asked by Copy already.
        if (!IsCutMode) {
            bool cancel = false;
            emit QueryDeleteRows(r1, r2, cancel, false);
            if (cancel)
                return;
        }
        emit BeforeDeleteRows(r1, r2);
        WaitCursor(true);
        SetRedraw(false);
        int row = g->Row(), rowSel = g->RowSel();
        int appended = 0;
        // Row r1 is removed each time, as the rows below move up into its place.
        for (int i = r1; i <= r2; ++i) {
            const int height = g->RowHeight(r1);
            // At the least number of rows a blank one is added at the end before each removal.
            // With a least of 10 and 12 rows, deleting 3 goes 12, 11, 10, then 11 and back to 10,
            // and one row counts as appended.
            if (g->Rows() - g->FixedRows() <= m_minDataRows) {
                const int before = g->Rows();
                g->setRows(g->FixedRows() + m_minDataRows + 1);
                for (int r = before; r < g->Rows(); ++r)
                    g->setRowHeight(r, height);
                appended += g->Rows() - before;
            }
            // Has to come before RemoveItem: the record numbers are stored in the row's cells, and
            // once the row is gone its records could not be used again.
            ReleaseRowAttributes(r1);
            g->RemoveItem(r1);
        }
        RowNumberRefresh(-1, 0);
        // The appended rows are reported as inserted, so the window can set them up like others;
        // they are the last ones of the grid.
        if (appended > 0)
            emit AfterInsertRows(g->Rows() - appended, g->Rows() - 1);
        emit AfterDeleteRows();
        // Fewer rows may be left than before, so both ends of the selection are held to the last
        // row.
        row = std::min(row, g->Rows() - 1);
        rowSel = std::min(rowSel, g->Rows() - 1);
        g->Select(row, g->FixedCols(), rowSel, g->Cols() - 1);
        RowHeaderSelectionPaint();
        SetRedraw(true);
        WaitCursor(false);
        m_dataChanged = true;
        return;
    }
    bool cancel = false;
    emit BeforeDeleteCells(r1, c1, r2, c2, cancel);
    if (cancel) {
        // A cut that may not clear its cells leaves no copied rows or title behind to be pasted.
        if (IsCutMode) {
            modEditFlexGrid::CopyRowsClear();
            modEditFlexGrid::CopiedDataTitle.clear();
        }
        return;
    }
    // The cells of required columns and the names keep their values, as
    // they do against an empty paste; the others are cleared.
    QString refused;
    bool cleared = false;
    SetRedraw(false);
    for (int r = r1; r <= r2; ++r) {
        if (g->RowHidden(r))
            continue;
        for (int c = c1; c <= c2; ++c) {
            if (g->ColHidden(c) || !CellTypeable(r, c))
                continue;
            if (const QString name = ColRequired(c); !name.isEmpty()) {
                // Only the first reason is kept, and an empty required cell gives none, since
                // nothing was kept from it. One message is shown for the whole block, however many
                // cells kept their values.
                if (refused.isEmpty() && !g->TextMatrix(r, c).isEmpty())
                    refused = modNumberEntry::RequiredMessage(name);
                continue;
            }
            if (ColIsName(c)) {
                if (refused.isEmpty())
                    refused = modTextEntry::NameRefusal(QString(), g->TextMatrix(r, c), NameCaption(c)).Message();
                continue;
            }
            if (!cleared) {
                // Sent once, before the first cell is cleared, and not at all when every cell is
                // kept.
                cleared = true;
                emit EntryAccepted();
            }
            // The cell is emptied without being formatted again; mfgSheet_CellChanged still marks
            // the data as changed.
            m_formatOnChange = false;
            g->setTextMatrix(r, c, QString());
            m_formatOnChange = true;
        }
    }
    SetRedraw(true);
    emit AfterDeleteCells(r1, c1, r2, c2);
    if (!refused.isEmpty())
        emit EntryRefused(r1, c1, refused);
}


// A Count of 0 inserts as many rows as are selected, above the first of them.
bool clsEditFlexGrid::InsertRows(int Count)
{
    if (Editing())
        EndEdit();
    int r1, c1, r2, c2;
    GetSelectionRange(r1, c1, r2, c2);
    if (Count == 0)
        Count = r2 - r1 + 1;
    return InsertRowsAt(r1, Count);
}

// How many of Count rows fit at Row1. With one fixed row and at most 100 data rows, 5 rows at row
// 99 are cut to 1 + 100 - 99 = 2. Rows pushed past the limit must be blank: if one of them holds
// data the answer is 0, not a smaller number.
int clsEditFlexGrid::RowsInsertable(int Row1, int Count) const
{
    const ::FlexGrid* g = mfgSheet;
    const int fr = g->FixedRows();
    if (Row1 + Count > fr + m_maxDataRows)
        Count = fr + m_maxDataRows - Row1;
    const int overflow = g->Rows() - fr + Count - m_maxDataRows;
    if (overflow > 0)
        for (int r = g->Rows() - overflow; r < g->Rows(); ++r)
            if (RowHasData(r))
                return 0;
    return std::max(Count, 0);
}

// Returns false when no row fits or the window cancels, and nothing has been changed by then.
// BeforeInsertRows is given the range after it was cut to what fits.
bool clsEditFlexGrid::InsertRowsAt(int Row1, int Count)
{
    ::FlexGrid* g = mfgSheet;
    if (Editing())
        EndEdit();
    Count = RowsInsertable(Row1, Count);
    if (Count <= 0) {
        MsgBox(QStringLiteral("データがある行をシートの外にシフトすることはできません。"),
               MessageBoxService::Exclamation);
        g->setFocus();
        return false;
    }
    // The blank rows at the end that the new ones push off the grid.
    const int overflow = g->Rows() - g->FixedRows() + Count - m_maxDataRows;
    bool cancel = false;
    emit BeforeInsertRows(Row1, Row1 + Count - 1, cancel);
    if (cancel)
        return false;
    WaitCursor(true);
    SetRedraw(false);
    RowHeaderSelectionClear();
    CursorHeaderClear();
    const int height = g->RowHeight(g->Row());
    // The index goes up with each new row, so the blank rows form one block from Row1 and the old
    // rows move down below it.
    for (int u = Row1; u < Row1 + Count; ++u) {
        g->AddItem(QString(), u);
        g->setRowHeight(u, height);
    }
    if (overflow > 0) {
        // The rows at the end are known to be blank, but they may still carry records, which are
        // released before the rows are cut off.
        for (int r = g->Rows() - overflow; r < g->Rows(); ++r)
            ReleaseRowAttributes(r);
        g->setRows(g->Rows() - overflow);
    }
    RowNumberRefresh(-1, 0);
    g->Select(g->Row(), g->FixedCols(), g->RowSel(), g->Cols() - 1);
    RowHeaderSelectionPaint();
    SetRedraw(true);
    WaitCursor(false);
    m_dataChanged = true;
    // Sent after redraw and pointer are restored, so the window finds the grid in its final state.
    emit AfterInsertRows(Row1, Row1 + Count - 1);
    return true;
}

// Adds all of Count or none: false when the limit would be passed. The new rows take the last
// row's height, and unlike InsertRowsAt this sends no signals.
bool clsEditFlexGrid::AppendRows(int Count)
{
    ::FlexGrid* g = mfgSheet;
    if (Editing())
        EndEdit();
    if (g->Rows() - g->FixedRows() + Count > m_maxDataRows)
        return false;
    const int height = g->Rows() > 0 ? g->RowHeight(g->Rows() - 1) : 315;
    for (int i = 0; i < Count; ++i) {
        g->AddItem(QString());
        g->setRowHeight(g->Rows() - 1, height);
    }
    RowNumberRefresh(-1, 0);
    return true;
}


// ====================================================== data tests and sizes

bool clsEditFlexGrid::RowHasData(int Row) const
{
    // A row outside the data area has no data. Hidden columns are not looked at, and a cell of
    // blanks counts as empty, so a row may count as blank while a hidden column holds text.
    const ::FlexGrid* g = mfgSheet;
    if (Row < g->FixedRows() || Row >= g->Rows())
        return false;
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        if (g->ColHidden(c))
            continue;
        if (!g->DisplayText(Row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool clsEditFlexGrid::ColHasData(int Col) const
{
    const ::FlexGrid* g = mfgSheet;
    if (Col < 0 || Col >= g->Cols())
        return false;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        if (g->RowHidden(r))
            continue;
        if (!g->DisplayText(r, Col).trimmed().isEmpty())
            return true;
    }
    return false;
}

// Cutting the grid down to its fixed rows drops the data cells with the record numbers in them,
// and only then are the records cleared; numbers left in cells would point at records that no
// longer exist. The row count and the first data row's height are restored.
void clsEditFlexGrid::ClearData()
{
    ::FlexGrid* g = mfgSheet;
    SetRedraw(false);
    const int height = g->Rows() > g->FixedRows() ? g->RowHeight(g->FixedRows()) : 315;
    const int rows = g->Rows();
    g->setRows(g->FixedRows());
    CellAttributesClear();
    g->setRows(rows);
    SetDataRowHeight(height);
    RowNumberRefresh(-1, 0);
    SetRedraw(true);
}

// Each line after the first adds 285 twips less 4 pixels. At 15 twips a pixel two lines give 570 -
// 60 = 510. A negative Row sets the fixed rows only.
void clsEditFlexGrid::SetRowLines(int Row, int LineCount)
{
    ::FlexGrid* g = mfgSheet;
    const int height =
        modUtilityMath::CLng(285.0 * LineCount - 4.0 * (LineCount - 1) * modUtilityForm::TwipsPerPixelY());
    if (Row >= 0) {
        g->setRowHeight(Row, height);
        return;
    }
    for (int r = 0; r < g->FixedRows(); ++r)
        g->setRowHeight(r, height);
}

// The grid can set one height for all rows at once, so the fixed rows' heights are saved before
// and put back after.
void clsEditFlexGrid::SetDataRowHeight(int Height)
{
    ::FlexGrid* g = mfgSheet;
    QList<int> fixed;
    for (int r = 0; r < g->FixedRows(); ++r)
        fixed << g->RowHeight(r);
    g->setRowHeight(-1, Height);
    for (int r = 0; r < fixed.size(); ++r)
        g->setRowHeight(r, fixed.at(r));
}

// The width at which all visible columns show without scrolling. The border is measured as the
// outer less the client width with the scroll bars off, since a bar would be counted as border;
// redraw is on only while this is measured.
int clsEditFlexGrid::ContentWidth()
{
    ::FlexGrid* g = mfgSheet;
    SetRedraw(false);
    const int bars = g->ScrollBars();
    g->setScrollBars(0);
    g->setRedraw(2);
    const int border = g->Width() - g->ClientWidth();
    g->setRedraw(0);
    int sum = 0;
    for (int c = 0; c < g->Cols(); ++c)
        if (!g->ColHidden(c))
            sum += g->ColWidth(c);
    g->setScrollBars(bars);
    // Pairs with the SetRedraw(false) at the start, after the scroll bars are back, so the grid is
    // not drawn without them.
    SetRedraw(true);
    return border + sum;
}

int clsEditFlexGrid::ContentHeight()
{
    ::FlexGrid* g = mfgSheet;
    SetRedraw(false);
    const int bars = g->ScrollBars();
    g->setScrollBars(0);
    g->setRedraw(2);
    const int border = g->Height() - g->ClientHeight();
    g->setRedraw(0);
    int sum = 0;
    for (int r = 0; r < g->Rows(); ++r)
        if (!g->RowHidden(r))
            sum += g->RowHeight(r);
    g->setScrollBars(bars);
    SetRedraw(true);
    return border + sum;
}

// Bit 1 fits the width and bit 2 the height. A grid whose last column stretches keeps its width,
// as that column fills whatever there is.
void clsEditFlexGrid::AutoFitSize(int FitFlags)
{
    ::FlexGrid* g = mfgSheet;
    const int width = (FitFlags & 1) && !g->ExtendLastCol() ? ContentWidth() : g->Width();
    const int height = (FitFlags & 2) ? ContentHeight() : g->Height();
    g->Move(g->Left(), g->Top(), width, height);
}

// Fits the grid to its content within the two limits, leaving room for the scroll bars.
void clsEditFlexGrid::AutoFitSizeLimit(int MaxWidth, int MaxHeight)
{
    ::FlexGrid* g = mfgSheet;
    SetRedraw(false);
    const int w = ContentWidth();
    const int h = ContentHeight();
    const int v = modUtilityControl::ScrollBarSize(1);
    const int b = modUtilityControl::ScrollBarSize(2);
    // A bar takes room that can make the other one needed. With bars of 255, content 1000 by 2000
    // and limits 1100 by 1500, the height needs a vertical bar; that leaves 845 for the width, so
    // a horizontal bar is needed too, and the result is 1100 by 1500.
    const bool horizontal = w > MaxWidth || (h > MaxHeight && w > MaxWidth - v);
    const bool vertical = h > MaxHeight || (w > MaxWidth && h > MaxHeight - b);
    const int width = std::min(MaxWidth, w + (vertical ? v : 0));
    const int height = std::min(MaxHeight, h + (horizontal ? b : 0));
    g->Move(g->Left(), g->Top(), width, height);
    SetRedraw(true);
}

// Writes the numbers as text, the first data row being 1. A negative Row renumbers all rows, which
// each change of the row order or count needs. The event lock keeps the numbers from counting as
// changed data.
void clsEditFlexGrid::RowNumberRefresh(int Row, int Col)
{
    if (!m_rowNumberVisible)
        return;
    ::FlexGrid* g = mfgSheet;
    EventLock();
    SetRedraw(false);
    const int fr = g->FixedRows();
    if (Row < 0) {
        for (int r = fr; r < g->Rows(); ++r)
            g->setTextMatrix(r, Col, QString::number(r - fr + 1));
    } else {
        g->setTextMatrix(Row, Col, QString::number(Row - fr + 1));
    }
    SetRedraw(true);
    EventUnlock();
}

// ====================================================== cell attributes

void clsEditFlexGrid::NormalizeRange(int& Row1, int& Col1, int& Row2, int& Col2) const
{
    // Turns the range arguments of the cell calls into real cells. -1 at either end means all data
    // rows or columns; a lower value means the cursor for the first end and the first end for the
    // second. So (-2,-2,-2,-2) is the current cell, (5,3,-2,-2) is cell 5,3 and (-1,3,-2,-2) is
    // all of column 3. Ends given the wrong way round are swapped.
    const ::FlexGrid* g = mfgSheet;
    if (Row1 == -1 || Row2 == -1) {
        Row1 = g->FixedRows();
        Row2 = g->Rows() - 1;
    } else {
        if (Row1 < -1)
            Row1 = g->Row();
        if (Row2 < -1)
            Row2 = Row1;
        if (Row2 < Row1)
            std::swap(Row1, Row2);
    }
    if (Col1 == -1 || Col2 == -1) {
        Col1 = g->FixedCols();
        Col2 = g->Cols() - 1;
    } else {
        if (Col1 < -1)
            Col1 = g->Col();
        if (Col2 < -1)
            Col2 = Col1;
        if (Col2 < Col1)
            std::swap(Col1, Col2);
    }
}

// The grid keeps for each cell the number of its record, counted from 1; 0 means none, which is
// also the answer outside the grid. Because the number lies in the cell, it moves with it when
// rows are inserted.
int clsEditFlexGrid::CellAttributeIndex(int Row, int Col) const
{
    const ::FlexGrid* g = mfgSheet;
    if (Row < 0 || Row >= g->Rows() || Col < 0 || Col >= g->Cols())
        return 0;
    return g->Cell(::FlexGrid::CellData, Row, Col).toInt();
}

void clsEditFlexGrid::SetCellAttributeIndex(int Row, int Col, int Number)
{
    ::FlexGrid* g = mfgSheet;
    if (Row < 0 || Row >= g->Rows() || Col < 0 || Col >= g->Cols())
        return;
    g->setCell(::FlexGrid::CellData, Row, Col, Number);
}

// Returns the cell's record number, making a record when it has none; an existing record is not
// reset. Released numbers are used first, and the record is set to its defaults, since it may hold
// another cell's settings. Number n lies at index n - 1.
int clsEditFlexGrid::NewCellAttribute(int Row, int Col)
{
    const int existing = CellAttributeIndex(Row, Col);
    if (existing > 0 && existing <= int(m_cellAttributes.size()))
        return existing;
    int number;
    if (!m_freeAttributes.empty()) {
        number = m_freeAttributes.back();
        m_freeAttributes.pop_back();
    } else {
        m_cellAttributes.emplace_back();
        number = int(m_cellAttributes.size());
    }
    SetCellAttributeIndex(Row, Col, number);
    m_cellAttributes[size_t(number - 1)] = CellAttributes();
    return number;
}

// Hands the row's records back for use by other cells and sets the cells to 0, so that no two
// cells share one. To be called before the row leaves the grid.
void clsEditFlexGrid::ReleaseRowAttributes(int Row)
{
    for (int c = 0; c < mfgSheet->Cols(); ++c) {
        const int n = CellAttributeIndex(Row, c);
        if (n > 0) {
            m_freeAttributes.push_back(n);
            SetCellAttributeIndex(Row, c, 0);
        }
    }
}

// Empties the records but not the numbers stored in the grid's cells, so it belongs where those
// cells are dropped as well, as in ClearData.
void clsEditFlexGrid::CellAttributesClear()
{
    m_cellAttributes.clear();
    m_freeAttributes.clear();
}

bool clsEditFlexGrid::ColAttributeExists(int Col) const
{
    return Col >= 0 && Col < int(m_colAttributeFlags.size()) && m_colAttributeFlags[size_t(Col)];
}

// Grows both lists to reach Col. The columns passed over get an entry too, but their flag stays
// false, and ColAttributeExists keeps them apart.
void clsEditFlexGrid::NewColAttribute(int Col)
{
    if (Col < 0)
        return;
    if (Col >= int(m_colAttributes.size())) {
        m_colAttributes.resize(size_t(Col + 1));
        m_colAttributeFlags.resize(size_t(Col + 1), false);
    }
    m_colAttributeFlags[size_t(Col)] = true;
}

// The cell's record, or nullptr when it has none or its number is out of range. It is asked for
// again after NewCellAttribute, which can grow the list.
const CellAttributes* clsEditFlexGrid::Record(int Row, int Col) const
{
    const int n = CellAttributeIndex(Row, Col);
    return n > 0 && n <= int(m_cellAttributes.size()) ? &m_cellAttributes[size_t(n - 1)] : nullptr;
}

CellAttributes* clsEditFlexGrid::Record(int Row, int Col)
{
    const int n = CellAttributeIndex(Row, Col);
    return n > 0 && n <= int(m_cellAttributes.size()) ? &m_cellAttributes[size_t(n - 1)] : nullptr;
}

// Records are made only for setting a flag: a cell with no record already reads as false, so
// clearing one over a large block costs nothing.
void clsEditFlexGrid::SetFlag(int Row1, int Col1, int Row2, int Col2, bool CellAttributes::*Field, bool Value)
{
    NormalizeRange(Row1, Col1, Row2, Col2);
    for (int r = Row1; r <= Row2; ++r)
        for (int c = Col1; c <= Col2; ++c) {
            CellAttributes* rec = Record(r, c);
            if (!rec && Value) {
                NewCellAttribute(r, c);
                rec = Record(r, c);
            }
            if (rec)
                rec->*Field = Value;
        }
}

// Only the first cell of the range answers for it; cells that differ further on are not noticed.
bool clsEditFlexGrid::FlagOf(int Row1, int Col1, int Row2, int Col2, bool CellAttributes::*Field) const
{
    NormalizeRange(Row1, Col1, Row2, Col2);
    const CellAttributes* rec = Record(Row1, Col1);
    return rec ? rec->*Field : false;
}

// Colour 0 takes the cell's own colour off, so the grid's back colour shows again. Nothing is
// painted when there are no data cells.
void clsEditFlexGrid::PaintBlock(int Row1, int Col1, int Row2, int Col2, qint32 Color)
{
    ::FlexGrid* g = mfgSheet;
    NormalizeRange(Row1, Col1, Row2, Col2);
    if (g->Rows() > g->FixedRows() && g->Cols() > g->FixedCols())
        g->setCell(::FlexGrid::CellBackColor, Row1, Col1, Row2, Col2, Color);
}

bool clsEditFlexGrid::CellLocked(int Row1, int Col1, int Row2, int Col2) const
{
    return FlagOf(Row1, Col1, Row2, Col2, &CellAttributes::Locked);
}

void clsEditFlexGrid::setCellLocked(int Row1, int Col1, int Row2, int Col2, bool Value)
{
    SetFlag(Row1, Col1, Row2, Col2, &CellAttributes::Locked, Value);
    PaintBlock(Row1, Col1, Row2, Col2, Value ? m_lockedCellBackColor : 0);
}

bool clsEditFlexGrid::CellDisabled(int Row1, int Col1, int Row2, int Col2) const
{
    return FlagOf(Row1, Col1, Row2, Col2, &CellAttributes::Disabled);
}

void clsEditFlexGrid::setCellDisabled(int Row1, int Col1, int Row2, int Col2, bool Value)
{
    SetFlag(Row1, Col1, Row2, Col2, &CellAttributes::Disabled, Value);
    PaintBlock(Row1, Col1, Row2, Col2, Value ? m_disabledCellBackColor : 0);
}

bool clsEditFlexGrid::CellReadOnly(int Row1, int Col1, int Row2, int Col2) const
{
    return FlagOf(Row1, Col1, Row2, Col2, &CellAttributes::ReadOnly);
}

// Read-only cells get no colour of their own, unlike locked and disabled ones.
void clsEditFlexGrid::setCellReadOnly(int Row1, int Col1, int Row2, int Col2, bool Value)
{
    SetFlag(Row1, Col1, Row2, Col2, &CellAttributes::ReadOnly, Value);
}

qint32 clsEditFlexGrid::CellMaxLength(int Row1, int Col1, int Row2, int Col2) const
{
    NormalizeRange(Row1, Col1, Row2, Col2);
    const CellAttributes* rec = Record(Row1, Col1);
    return rec ? rec->MaxLength : 255;
}

void clsEditFlexGrid::setCellMaxLength(int Row1, int Col1, int Row2, int Col2, qint32 Value)
{
    NormalizeRange(Row1, Col1, Row2, Col2);
    for (int r = Row1; r <= Row2; ++r)
        for (int c = Col1; c <= Col2; ++c) {
            CellAttributes* rec = Record(r, c);
            // 255 is what a cell without a record answers, so it needs none.
            if (!rec && Value != 255) {
                NewCellAttribute(r, c);
                rec = Record(r, c);
            }
            if (rec)
                rec->MaxLength = Value;
        }
}

QString clsEditFlexGrid::CellNumberFormat(int Row1, int Col1, int Row2, int Col2) const
{
    NormalizeRange(Row1, Col1, Row2, Col2);
    const CellAttributes* rec = Record(Row1, Col1);
    return rec ? rec->NumberFormat : QString();
}

void clsEditFlexGrid::setCellNumberFormat(int Row1, int Col1, int Row2, int Col2, const QString& Format)
{
    NormalizeRange(Row1, Col1, Row2, Col2);
    for (int r = Row1; r <= Row2; ++r)
        for (int c = Col1; c <= Col2; ++c) {
            CellAttributes* rec = Record(r, c);
            if (!rec && !Format.isEmpty()) {
                NewCellAttribute(r, c);
                rec = Record(r, c);
            }
            if (rec) {
                rec->NumberFormat = Format;
            }
        }
    // Taking a format away leaves the texts as they are. A new format is applied in a second pass,
    // which writes each cell's present text again through SetCellText.
    if (Format.isEmpty())
        return;
    for (int r = Row1; r <= Row2; ++r)
        for (int c = Col1; c <= Col2; ++c)
            SetCellText(r, c, mfgSheet->TextMatrix(r, c));
}

QString clsEditFlexGrid::ColNumberFormat(int Col) const
{
    return ColAttributeExists(Col) ? m_colAttributes[size_t(Col)].NumberFormat : QString();
}

// A negative Col sets every data column. The format is kept in full in the column's attributes,
// while the grid gets it without the minus sign. The cells are then written again, each by its own
// format where it has one.
void clsEditFlexGrid::setColNumberFormat(int Col, const QString& Format)
{
    ::FlexGrid* g = mfgSheet;
    QList<int> cols;
    if (Col < 0)
        for (int c = g->FixedCols(); c < g->Cols(); ++c)
            cols << c;
    else
        cols << Col;
    for (int c : cols) {
        if (!ColAttributeExists(c) && !Format.isEmpty())
            NewColAttribute(c);
        if (ColAttributeExists(c)) {
            m_colAttributes[size_t(c)].NumberFormat = Format;
        }
        if (!Format.isEmpty()) {
            g->setColFormat(c, withoutChars(Format, "-"));
            for (int r = g->FixedRows(); r < g->Rows(); ++r)
                SetCellText(r, c, g->TextMatrix(r, c));
        }
    }
}

// A button can come from the column's list or from the cell's record; the column's is asked first
// and holds for each of its cells.
bool clsEditFlexGrid::CellButton(int Row1, int Col1, int Row2, int Col2) const
{
    NormalizeRange(Row1, Col1, Row2, Col2);
    if (mfgSheet->ColComboList(Col1) == ComboListButton())
        return true;
    const CellAttributes* rec = Record(Row1, Col1);
    return rec && rec->Button;
}

void clsEditFlexGrid::setCellButton(int Row1, int Col1, int Row2, int Col2, bool Value)
{
    SetFlag(Row1, Col1, Row2, Col2, &CellAttributes::Button, Value);
}

bool clsEditFlexGrid::CellButtonOnly(int Row1, int Col1, int Row2, int Col2) const
{
    if (!CellButton(Row1, Col1, Row2, Col2))
        return false;
    return FlagOf(Row1, Col1, Row2, Col2, &CellAttributes::ButtonOnly);
}

void clsEditFlexGrid::setCellButtonOnly(int Row1, int Col1, int Row2, int Col2, bool Value)
{
    SetFlag(Row1, Col1, Row2, Col2, &CellAttributes::ButtonOnly, Value);
}

QString clsEditFlexGrid::CellComboList(int Row, int Col) const
{
    int r2 = -2, c2 = -2;
    NormalizeRange(Row, Col, r2, c2);
    const CellAttributes* rec = Record(Row, Col);
    return rec ? rec->ComboList : QString();
}

// Keeps the record's Button flag in step with the list: set when the list becomes the button,
// cleared when it stops being one, and untouched by a change between two ordinary lists. An empty
// list for a cell without a record makes none.
void clsEditFlexGrid::setCellComboList(int Row, int Col, const QString& List)
{
    int r2 = -2, c2 = -2;
    NormalizeRange(Row, Col, r2, c2);
    if (CellAttributes* rec = Record(Row, Col)) {
        if (List != rec->ComboList) {
            if (List == ComboListButton())
                rec->Button = true;
            else if (rec->ComboList == ComboListButton())
                rec->Button = false;
        }
        rec->ComboList = List;
    } else if (!List.isEmpty()) {
        NewCellAttribute(Row, Col);
        CellAttributes* created = Record(Row, Col);
        created->ComboList = List;
        if (List == ComboListButton())
            created->Button = true;
    }
}

// The entry's number comes from one of three places: the open editor when this is the cell being
// edited, the cell's text in a column with a list, else the cell's record. A cell with none of
// these gives 0.
qint32 clsEditFlexGrid::CellItemData(int Row, int Col) const
{
    const ::FlexGrid* g = mfgSheet;
    int r2 = -2, c2 = -2;
    NormalizeRange(Row, Col, r2, c2);
    if (Row == g->Row() && Col == g->Col() && g->EditWindow() != nullptr)
        return g->ComboData(g->ComboIndex());
    if (!g->ColComboList(Col).isEmpty())
        return modUtilityMath::ValLongClamped(g->TextMatrix(Row, Col));
    const CellAttributes* rec = Record(Row, Col);
    return rec ? rec->ItemData : 0;
}

void clsEditFlexGrid::setCellItemData(int Row, int Col, qint32 ID)
{
    ::FlexGrid* g = mfgSheet;
    int r2 = -2, c2 = -2;
    NormalizeRange(Row, Col, r2, c2);
    if (!g->ColComboList(Col).isEmpty()) {
        g->setTextMatrix(Row, Col, QString::number(ID));
        return;
    }
    CellAttributes* rec = Record(Row, Col);
    if (!rec)
        return;
    // The number is kept even if no entry of the list has it; the list index is then -1 and the
    // cell's text stays as it was.
    rec->ItemData = ID;
    rec->ListIndex = -1;
    const ComboListSpec list = ParseComboList(rec->ComboList);
    for (int i = 0; i < list.Items.size(); ++i)
        if (list.Items.at(i).ItemData == ID) {
            rec->ListIndex = i;
            g->setTextMatrix(Row, Col, list.Items.at(i).Text);
            break;
        }
}

qint32 clsEditFlexGrid::CellListIndex(int Row, int Col) const
{
    const ::FlexGrid* g = mfgSheet;
    int r2 = -2, c2 = -2;
    NormalizeRange(Row, Col, r2, c2);
    if (Row == g->Row() && Col == g->Col() && g->EditWindow() != nullptr)
        return g->ComboIndex();
    const CellAttributes* rec = Record(Row, Col);
    return rec ? rec->ListIndex : -1;
}

void clsEditFlexGrid::setCellListIndex(int Row, int Col, qint32 Index)
{
    ::FlexGrid* g = mfgSheet;
    int r2 = -2, c2 = -2;
    NormalizeRange(Row, Col, r2, c2);
    if (CellAttributes* rec = Record(Row, Col)) {
        rec->ListIndex = Index;
        const ComboListSpec list = ParseComboList(rec->ComboList);
        // An index outside the list shows no entry.
        g->setTextMatrix(Row, Col, Index >= 0 && Index < list.Items.size() ? list.Items.at(Index).Text : QString());
        return;
    }
    const QString colList = g->ColComboList(Col);
    if (colList.isEmpty())
        return;
    const ComboListSpec list = ParseComboList(colList);
    if (Index < 0 || Index >= list.Count) {
        g->setTextMatrix(Row, Col, QString());
        return;
    }
    const ComboListItem& item = list.Items.at(Index);
    // In a column list an entry with a number is stored as that number, the form
    // mfgSheet_SetupEditWindow and CellItemData read back.
    g->setTextMatrix(Row, Col, item.HasItemData ? QString::number(item.ItemData) : item.Text);
}

// Decides how a cell is edited. The column's list comes first, then a check box column, then the
// cell's own button and last its own list. A list starting with "|" can also be typed into, which
// includes the "|..." of a text cell with a button.
int clsEditFlexGrid::CellEditKind(int Row, int Col) const
{
    const ::FlexGrid* g = mfgSheet;
    if (Row < 0)
        Row = g->Row();
    if (Col < 0)
        Col = g->Col();
    const QString colList = g->ColComboList(Col);
    if (!colList.isEmpty()) {
        if (colList == ComboListButton())
            return EditKindTextButton;
        return colList.startsWith(QLatin1Char('|')) ? EditKindEditableList : EditKindList;
    }
    if (g->ColDataType(Col) == ::FlexGrid::DataTypeBoolean)
        return EditKindCheckBox;
    const CellAttributes* rec = Record(Row, Col);
    if (rec && rec->Button)
        return rec->ButtonOnly ? EditKindButtonOnly : EditKindTextButton;
    if (rec && rec->ComboList.startsWith(QLatin1Char('|')))
        return EditKindEditableList;
    if (rec && !rec->ComboList.isEmpty())
        return EditKindList;
    return EditKindText;
}

bool clsEditFlexGrid::CellWritable(int Row, int Col) const
{
    return !CellLocked(Row, Col) && !CellDisabled(Row, Col) && !CellReadOnly(Row, Col);
}

// Whether text may be typed, cleared or edited in the cell. A cell whose button stands beside its
// text can be typed into; one that is button-only or a choice-only list cannot.
bool clsEditFlexGrid::CellTypeable(int Row, int Col) const
{
    return CellWritable(Row, Col) && !CellButtonOnly(Row, Col) && CellEditKind(Row, Col) != EditKindList;
}

// The cell's own format goes before the column's. A non-empty result is what makes the cell a
// number cell throughout the editing code.
QString clsEditFlexGrid::CellFormat(int Row, int Col) const
{
    const CellAttributes* rec = Record(Row, Col);
    if (rec && !rec->NumberFormat.isEmpty())
        return rec->NumberFormat;
    return ColNumberFormat(Col);
}

// The common way a data cell's text is written: by its number format when it has one, else cut to
// its limit in bytes, where 0 stands for 255. Check box columns and empty texts are taken as they
// are, and fixed cells are ignored.
void clsEditFlexGrid::SetCellText(int Row, int Col, const QString& Text)
{
    ::FlexGrid* g = mfgSheet;
    if (Row < g->FixedRows() || Col < g->FixedCols())
        return;
    QString text = Text;
    if (g->ColDataType(Col) != ::FlexGrid::DataTypeBoolean && !text.isEmpty()) {
        const CellAttributes* rec = Record(Row, Col);
        QString format = rec ? rec->NumberFormat : QString();
        const qint32 maxLength = rec ? rec->MaxLength : 0;
        if (format.isEmpty() && ColAttributeExists(Col))
            format = m_colAttributes[size_t(Col)].NumberFormat;
        if (!format.isEmpty())
            text = modUtilityConvert::FormatNumberText(text, format);
        else
            text = modUtilityString::LeftAnsi(text, maxLength == 0 ? 255 : maxLength);
    }
    // Writing only a text that differs keeps m_dataChanged false when a cell is committed or
    // formatted without any change.
    if (g->TextMatrix(Row, Col) != text) {
        m_formatOnChange = false;
        g->setTextMatrix(Row, Col, text);
        m_formatOnChange = true;
        m_dataChanged = true;
    }
}

ComboListSpec clsEditFlexGrid::ParseComboList(const QString& Text)
{
    return ::ParseComboList(Text);
}

QString clsEditFlexGrid::ComboListText(const ComboListSpec& List)
{
    return ::ComboListText(List);
}

// Finds the first entry that begins with Text, so a part of an entry is enough. In
// "#10;Alpha|#20;Beta" the text "Be" gives ItemData 20 and Index 1. An entry without a number, or
// no match, leaves ItemData at -1.
bool clsEditFlexGrid::FindListItem(const QString& List, const QString& Text, qint32& ItemData, qint32& Index)
{
    ItemData = -1;
    Index = -1;
    if (List.isEmpty())
        return false;
    const QStringList pieces = List.split(QLatin1Char('|'));
    for (int i = 0; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        qint32 data = -1;
        const qsizetype semi = piece.indexOf(QLatin1Char(';'));
        if (piece.startsWith(QLatin1Char('#')) && semi >= 0) {
            data = modUtilityMath::ValLongClamped(piece.mid(1, semi - 1));
            piece = piece.mid(semi + 1);
        }
        if (piece.startsWith(Text)) {
            ItemData = data;
            Index = i;
            return true;
        }
    }
    return false;
}

void clsEditFlexGrid::PopupButtonClick()
{
    const int row = mfgSheet->Row(), col = mfgSheet->Col();
    if (CellLocked(row, col))
        return;
    emit PupupButtonClick(row, col);
}

// ====================================================== Enter moves and flags

bool clsEditFlexGrid::EnterAction(bool StayFirst)
{
    ::FlexGrid* g = mfgSheet;
    // Modes outside 1 to 4 do not move (an unknown mode would never advance).
    if (m_enterActionMode < 1 || m_enterActionMode > 4)
        return false;
    // Mode 1 goes right and on to the next row, mode 2 down and on to the next column, mode 3 only
    // right and mode 4 only down. With StayFirst the current cell itself is tried first. Hidden
    // cells are passed over, and locked ones too when m_enterActionSkipLocked is set.
    const int oldRow = g->Row(), oldCol = g->Col();
    int row = oldRow, col = oldCol;
    int top = g->TopRow(), left = g->LeftCol();
    bool result = false;
    bool first = true;
    for (;;) {
        if (!(first && StayFirst)) {
            switch (m_enterActionMode) {
            case 1:
                if (col < g->Cols() - 1) {
                    ++col;
                } else {
                    ++row;
                    col = g->FixedCols();
                    // Starting a new row also scrolls back to the first data column; mode 2 does
                    // the same with the top row.
                    left = g->FixedCols();
                }
                break;
            case 2:
                if (row < g->Rows() - 1) {
                    ++row;
                } else {
                    row = g->FixedRows();
                    ++col;
                    top = g->FixedRows();
                }
                break;
            case 3: ++col; break;
            default: ++row; break;
            }
        }
        first = false;
        // Each step moves forward, so the search ends here at the latest. The cursor then stays
        // where it is and the result is false, which makes the callers emit Advance.
        if (row >= g->Rows() || col >= g->Cols()) {
            row = g->Row();
            col = g->Col();
            if (g->EditWindow() != nullptr) {
                EndEdit();
                // The cursor does not leave the cell, so the grid would not report a move; the
                // handler is called by hand to give the column its button back.
                mfgSheet_AfterRowColChange(row, col, row, col);
            }
            result = false;
            break;
        }
        if (!g->RowHidden(row) && !g->ColHidden(col) && (!m_enterActionSkipLocked || CellWritable(row, col))) {
            result = true;
            break;
        }
    }
    bool cancel = false;
    // Sent when the end was reached as well, with the present cell as the target. Cancelling stops
    // the move but does not change the result.
    emit BeforeEnterAction(oldRow, oldCol, row, col, cancel);
    if (!cancel) {
        // The scroll position is set first and ShowCell comes last, so the new cell is in view
        // whatever the two lines before did.
        g->setTopRow(top);
        g->setLeftCol(left);
        g->Select(row, col);
        g->ShowCell(row, col);
        emit AfterEnterAction();
    }
    return result;
}

bool clsEditFlexGrid::ClipboardHasText() const
{
    // An empty text is nothing to paste.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

QString clsEditFlexGrid::ClipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() ? data->text() : QString();
}

// Copied rows are known by their text alone: as soon as something else is on the clipboard this is
// false, and the data kept with the rows is not used.
bool clsEditFlexGrid::CopiedRowsOnClipboard() const
{
    return ClipboardHasText() && ClipboardText() == modEditFlexGrid::CopiedRowsText;
}

bool clsEditFlexGrid::CopyEnabled() const
{
    return !Editing() || HasTextEditor();
}

// A cut removes what it copies, so it also needs the right to delete for whole rows, or to clear
// for cells.
bool clsEditFlexGrid::CutEnabled() const
{
    if (!IsEditable())
        return false;
    if (Editing())
        return HasTextEditor();
    if (IsRowSelected(-1))
        return CopyEnabled() && DeleteEnabled();
    return CopyEnabled() && ClearEnabled();
}

// Whole copied rows are not pasted over cells; while they are on the clipboard InsertPasteEnabled
// offers them as new rows instead.
bool clsEditFlexGrid::PasteEnabled() const
{
    if (!IsEditable() || !ClipboardHasText())
        return false;
    if (Editing())
        return HasTextEditor();
    // A cell that takes no text takes the paste too, to say so.
    return !CopiedRowsOnClipboard() && (IsRowSelected(-1) || PasteCellWritable() || PasteCellTakesNoText());
}

bool clsEditFlexGrid::InsertPasteEnabled() const
{
    return IsEditable() && ClipboardHasText() && !Editing() && CopiedRowsOnClipboard();
}

bool clsEditFlexGrid::InsertRowEnabled() const
{
    return IsEditable() && !Editing() && (m_headerClickSelect & 2);
}

bool clsEditFlexGrid::DeleteEnabled() const
{
    if (!IsEditable())
        return false;
    if (Editing())
        return HasTextEditor();
    return IsRowSelected(-1);
}

bool clsEditFlexGrid::ClearEnabled() const
{
    return ModifyEnabled() && !IsRowSelected(-1);
}

// With one data column each cell counts as a whole row (see IsRowSelected), so the rule against
// whole rows is dropped for such a grid; otherwise its cells could not be edited by command.
bool clsEditFlexGrid::ModifyEnabled() const
{
    return IsEditable() && (!IsRowSelected(-1) || mfgSheet->Cols() - mfgSheet->FixedCols() <= 1) && !Editing()
        && CellTypeable(-2, -2);
}

// The same as ModifyEnabled, but it also holds for a choice-only list or a button-only cell: these
// can be written though not typed into.
bool clsEditFlexGrid::PasteCellWritable() const
{
    return IsEditable() && (!IsRowSelected(-1) || mfgSheet->Cols() - mfgSheet->FixedCols() <= 1) && !Editing()
        && CellWritable(-2, -2);
}

// Switching off saves the present state, switching on restores it, so a method can be called from
// another that has redraw off. The outer call saves 1 and the inner 0; the inner end leaves redraw
// off, and the outer end sets 1. Each false needs its true, also on an early return.
void clsEditFlexGrid::SetRedraw(bool Enabled)
{
    ::FlexGrid* g = mfgSheet;
    if (!Enabled) {
        const int now = g->Redraw();
        m_redrawStack.push_back(now);
        if (now != 0)
            g->setRedraw(0);
        return;
    }
    // Switching on with nothing saved simply turns redraw on.
    if (m_redrawStack.empty()) {
        g->setRedraw(1);
        return;
    }
    const int saved = m_redrawStack.back();
    m_redrawStack.pop_back();
    if (saved != 0)
        g->setRedraw(saved);
}

// Works like SetRedraw, with the pointer as the saved state: an hourglass already showing is left
// alone at both ends, so only the outermost call changes the pointer.
void clsEditFlexGrid::WaitCursor(bool On)
{
    if (On) {
        const int now = currentPointer();
        m_pointerStack.push_back(now);
        if (now != HourglassPointer)
            modUtilityForm::SetMousePointer(HourglassPointer);
        return;
    }
    if (m_pointerStack.empty()) {
        modUtilityForm::SetMousePointer(0);
        return;
    }
    const int saved = m_pointerStack.back();
    m_pointerStack.pop_back();
    if (saved != HourglassPointer)
        modUtilityForm::SetMousePointer(saved);
}

// The least number of rows may not exceed the most, or Delete would fill the sheet beyond its
// limit.
void clsEditFlexGrid::setMaxDataRows(qint32 rows)
{
    m_maxDataRows = rows;
    if (m_minDataRows > rows)
        m_minDataRows = rows;
}

void clsEditFlexGrid::setRowNumberVisible(bool visible)
{
    if (visible == m_rowNumberVisible)
        return;
    m_rowNumberVisible = visible;
    RowNumberRefresh(-1, 0);
}

// After a key in the editor, only the state for later keys is set. Before one, the input method is
// also marked to be opened when the edit ends. mfgSheet_KeyDownEdit copies the one into the other
// at each key, and mfgSheet_AfterEdit acts on it.
void clsEditFlexGrid::setImeOpen(bool open)
{
    if (m_editKeyPressed) {
        m_imeOpenAtEdit = open;
        m_editKeyPressed = false;
    } else {
        m_imeReopen = open;
        m_imeOpenAtEdit = open;
    }
}

// A negative row or column leaves that part of the cursor where it is.
void clsEditFlexGrid::MoveCursor(int Row, int Col)
{
    if (Row >= 0)
        mfgSheet->setRow(Row);
    if (Col >= 0)
        mfgSheet->setCol(Col);
}

// The row after the last one with data, so it can serve as the end of a loop. With one fixed row
// and data in rows 1 to 4 it is 5; a blank sheet gives the first data row. DataColEnd does the
// same for columns.
int clsEditFlexGrid::DataRowEnd() const
{
    for (int r = mfgSheet->Rows() - 1; r >= mfgSheet->FixedRows(); --r)
        if (RowHasData(r))
            return r + 1;
    return mfgSheet->FixedRows();
}

int clsEditFlexGrid::DataColEnd() const
{
    for (int c = mfgSheet->Cols() - 1; c >= mfgSheet->FixedCols(); --c)
        if (ColHasData(c))
            return c + 1;
    return mfgSheet->FixedCols();
}

// Moves the cursor only when it stands below the data, and says whether it did; a negative Col
// means the first data column.
bool clsEditFlexGrid::SelectColBeyondData(int Col)
{
    if (mfgSheet->Row() < DataRowEnd())
        return false;
    mfgSheet->Select(mfgSheet->Row(), Col < 0 ? mfgSheet->FixedCols() : Col);
    return true;
}

// setSort is given no column, so the cursor is put on the column for the sort and returned
// afterwards. The two handlers are called directly, to take the highlights off before the rows
// move and to renumber them after.
void clsEditFlexGrid::SortByColumn(int Col, int Order)
{
    ::FlexGrid* g = mfgSheet;
    const int old = g->Col();
    g->setCol(Col);
    g->setColSort(Col, Order);
    mfgSheet_BeforeSort(Col, Order);
    g->setSort(Order);
    mfgSheet_AfterSort(Col, Order);
    g->setCol(old);
}

// ====================================================== colours and read-outs

void clsEditFlexGrid::SetColors(qint32 LockedCellBack, qint32 DisabledCellBack, qint32 FixedBack,
                                qint32 FixedFore, qint32 FixedGridLine, qint32 CursorHeader, qint32 GridLine)
{
    // -1 keeps the colour in use, so a caller can change just some of them.
    if (LockedCellBack != -1)
        m_lockedCellBackColor = LockedCellBack;
    if (DisabledCellBack != -1)
        m_disabledCellBackColor = DisabledCellBack;
    if (FixedBack != -1)
        m_fixedBackColor = FixedBack;
    if (FixedFore != -1)
        m_fixedForeColor = FixedFore;
    if (FixedGridLine != -1)
        m_fixedGridLineColor = FixedGridLine;
    if (CursorHeader != -1)
        m_cursorHeaderColor = CursorHeader;
    if (GridLine != -1)
        m_gridLineColor = GridLine;
    RefreshColors();
}

void clsEditFlexGrid::RefreshColors()
{
    ::FlexGrid* g = mfgSheet;
    // Does nothing while redraw is off, so a change of colours made then shows only at a later
    // call.
    if (!m_useDesignColors || !g || g->Redraw() == 0)
        return;
    const int fr = g->FixedRows(), fc = g->FixedCols();
    const bool hasData = g->Rows() > fr && g->Cols() > fc;
    if (g->isEnabled() || !m_disabledLook) {
        g->setBackColor(SystemColors::Window);
        g->setBackColorFixed(m_fixedBackColor);
        g->setBackColorBkg(g->BackColor());
        if (g->GridLines() == 0)
            g->setSheetBorder(g->BackColor());
        // Clears the colour of every data cell; the loop below then colours those with a record
        // again. A colour put on a data cell by other means is lost here.
        if (hasData)
            g->setCell(::FlexGrid::CellBackColor, fr, fc, g->Rows() - 1, g->Cols() - 1, 0);
        g->setForeColor(SystemColors::WindowText);
        g->setForeColorFixed(m_fixedForeColor);
        for (int r = fr; r < g->Rows(); ++r)
            for (int c = fc; c < g->Cols(); ++c) {
                const CellAttributes* rec = Record(r, c);
                if (!rec)
                    continue;
                // Locked goes before disabled for a cell that is both.
                if (rec->Locked)
                    g->setCell(::FlexGrid::CellBackColor, r, c, m_lockedCellBackColor);
                else if (rec->Disabled)
                    g->setCell(::FlexGrid::CellBackColor, r, c, m_disabledCellBackColor);
            }
        g->setGridColorFixed(m_fixedGridLineColor);
        g->setGridColor(m_gridLineColor);
        CursorHeaderPaint(-1, -1);
    } else {
        // The grey look needs both a disabled grid and m_disabledLook. Locked and disabled cells
        // are not set apart in it, and the cursor's headers are not highlighted.
        g->setBackColor(SystemColors::ButtonFace);
        g->setBackColorFixed(SystemColors::ButtonFace);
        g->setBackColorBkg(g->BackColor());
        if (g->GridLines() == 0)
            g->setSheetBorder(g->BackColor());
        if (hasData)
            g->setCell(::FlexGrid::CellBackColor, fr, fc, g->Rows() - 1, g->Cols() - 1, 0);
        g->setForeColor(SystemColors::GrayText);
        g->setForeColorFixed(SystemColors::GrayText);
        g->setGridColorFixed(m_fixedGridLineColor);
        g->setGridColor(m_gridLineColor);
        CursorHeaderClear();
    }
}

void clsEditFlexGrid::setDisabledLook(bool look)
{
    if (look == m_disabledLook)
        return;
    m_disabledLook = look;
    RefreshColors();
}

// Wipes the row headers and then paints the highlights again. The cursor highlight is cleared
// before it is painted, so that the column header is renewed as well.
void clsEditFlexGrid::ResetCellColors()
{
    ::FlexGrid* g = mfgSheet;
    SetRedraw(false);
    if (g->FixedCols() > 0 && g->Rows() > g->FixedRows()) {
        g->setCell(::FlexGrid::CellBackColor, g->FixedRows(), 0, g->Rows() - 1, g->FixedCols() - 1, 0);
        g->setCell(::FlexGrid::CellForeColor, g->FixedRows(), 0, g->Rows() - 1, g->FixedCols() - 1, 0);
    }
    RowHeaderSelectionPaint();
    CursorHeaderClear();
    CursorHeaderPaint(-1, -1);
    SetRedraw(true);
}

// Colours the headers of the selected rows like the selection and returns whether whole rows are
// selected, which mfgSheet_AfterSelChange uses. The rows are remembered, so that
// RowHeaderSelectionClear can undo exactly these even after the selection has moved.
bool clsEditFlexGrid::RowHeaderSelectionPaint()
{
    ::FlexGrid* g = mfgSheet;
    if (!(m_headerClickSelect & 2) || !g->AllowBigSelection() || !IsRowSelected(-1) || g->Rows() <= g->FixedRows()
        || g->Cols() <= g->FixedCols())
        return false;
    int r1, c1, r2, c2;
    GetSelectionRange(r1, c1, r2, c2);
    if (g->FixedCols() > 0) {
        g->setCell(::FlexGrid::CellBackColor, r1, 0, r2, g->FixedCols() - 1, g->BackColorSel());
        g->setCell(::FlexGrid::CellForeColor, r1, 0, r2, g->FixedCols() - 1, g->ForeColorSel());
    }
    m_selHeaderRow1 = r1;
    m_selHeaderRow2 = r2;
    return true;
}

void clsEditFlexGrid::RowHeaderSelectionClear()
{
    ::FlexGrid* g = mfgSheet;
    if (m_selHeaderRow1 < 0)
        return;
    // Rows may have been deleted meanwhile.
    const int r1 = std::max(std::min(m_selHeaderRow1, g->Rows() - 1), g->FixedRows());
    const int r2 = std::min(m_selHeaderRow2, g->Rows() - 1);
    if (g->FixedCols() > 0 && r1 <= r2) {
        g->setCell(::FlexGrid::CellBackColor, r1, 0, r2, g->FixedCols() - 1, 0);
        g->setCell(::FlexGrid::CellForeColor, r1, 0, r2, g->FixedCols() - 1, 0);
    }
    // A first row of -1 means that no header is painted, so a second call does nothing.
    m_selHeaderRow1 = -1;
}

// Marks the headers of the cursor's row and column; bit 2 of the setting asks for the row header
// and bit 1 for the column header. Negative arguments stand for the cursor. Nothing is painted
// without the focus, in a row or column selection mode, or with a single data column.
void clsEditFlexGrid::CursorHeaderPaint(int Row, int Col)
{
    ::FlexGrid* g = mfgSheet;
    if (m_cursorHeaderHighlight == 0 || !GridHasFocus() || g->SelectionMode() != 0
        || g->Cols() - g->FixedCols() <= 1)
        return;
    if ((m_cursorHeaderHighlight & 2) && g->FixedCols() > 0) {
        if (Row < 0)
            Row = g->Row();
        if (Row >= g->FixedRows() && Row < g->Rows()) {
            const int col = RowHeaderLeftCol(Row);
            // A highlight painted before and not taken off is taken off now,
            // so that exactly one cell carries it.
            if (m_cursorRowHeaderRow >= 0 && (m_cursorRowHeaderRow != Row || m_cursorRowHeaderCol != col)
                && m_cursorRowHeaderRow < g->Rows())
                g->setCell(::FlexGrid::CellBackColor, m_cursorRowHeaderRow, m_cursorRowHeaderCol, 0);
            g->setCell(::FlexGrid::CellBackColor, Row, col, m_cursorHeaderColor);
            m_cursorRowHeaderRow = Row;
            m_cursorRowHeaderCol = col;
        }
    }
    if ((m_cursorHeaderHighlight & 1) && g->FixedRows() > 0) {
        if (Col < 0)
            Col = g->Col();
        if (Col >= g->FixedCols() && Col < g->Cols()) {
            const int row = ColHeaderTopRow(Col);
            if (m_cursorColHeaderCol >= 0 && (m_cursorColHeaderCol != Col || m_cursorColHeaderRow != row)
                && m_cursorColHeaderCol < g->Cols())
                g->setCell(::FlexGrid::CellBackColor, m_cursorColHeaderRow, m_cursorColHeaderCol, 0);
            g->setCell(::FlexGrid::CellBackColor, row, Col, m_cursorHeaderColor);
            m_cursorColHeaderCol = Col;
            m_cursorColHeaderRow = row;
        }
    }
}

// Does not ask for the focus as CursorHeaderPaint does, since it is called when the focus has just
// gone. The positions are held to the grid's present size, as rows or columns may have been
// removed since.
void clsEditFlexGrid::CursorHeaderClear()
{
    ::FlexGrid* g = mfgSheet;
    if (g->SelectionMode() != 0 || g->Cols() - g->FixedCols() <= 1)
        return;
    if (m_cursorRowHeaderRow >= 0) {
        const int row = std::min(m_cursorRowHeaderRow, g->Rows() - 1);
        g->setCell(::FlexGrid::CellBackColor, row, m_cursorRowHeaderCol, 0);
        m_cursorRowHeaderRow = -1;
    }
    if (m_cursorColHeaderCol >= 0) {
        const int col = std::min(m_cursorColHeaderCol, g->Cols() - 1);
        g->setCell(::FlexGrid::CellBackColor, m_cursorColHeaderRow, col, 0);
        m_cursorColHeaderCol = -1;
    }
}

// Neighbouring header cells with the same text are shown merged, and the colour belongs on the
// first of them. Going left from the last fixed column, texts A, B, B give column 1.
// ColHeaderTopRow does the same going up.
int clsEditFlexGrid::RowHeaderLeftCol(int Row) const
{
    const ::FlexGrid* g = mfgSheet;
    if (Row < 0)
        Row = g->Row();
    if (g->FixedCols() <= 0)
        return 0;
    const QString text = g->TextMatrix(Row, g->FixedCols() - 1);
    int c = g->FixedCols() - 2;
    while (c >= 0 && g->TextMatrix(Row, c) == text)
        --c;
    return c + 1;
}

int clsEditFlexGrid::ColHeaderTopRow(int Col) const
{
    const ::FlexGrid* g = mfgSheet;
    if (Col < 0)
        Col = g->Col();
    if (g->FixedRows() <= 0)
        return 0;
    const QString text = g->TextMatrix(g->FixedRows() - 1, Col);
    int r = g->FixedRows() - 2;
    while (r >= 0 && g->TextMatrix(r, Col) == text)
        --r;
    return r + 1;
}

void clsEditFlexGrid::setKeepSelectionVisible(bool keep)
{
    m_keepSelectionVisible = keep;
    mfgSheet->setHighLight(keep ? 1 : 2);
}

// Judges by room: when the outer width exceeds the client width by at least a bar's thickness, the
// vertical bar (Bar 1) is taken as showing. Any other Bar asks for the horizontal one by the
// heights.
bool clsEditFlexGrid::ScrollBarVisible(int Bar) const
{
    const ::FlexGrid* g = mfgSheet;
    if (Bar == 1)
        return g->Width() >= g->ClientWidth() + modUtilityControl::ScrollBarSize(1);
    return g->Height() >= g->ClientHeight() + modUtilityControl::ScrollBarSize(2);
}

int clsEditFlexGrid::HiddenColCount() const
{
    int n = 0;
    for (int c = mfgSheet->FixedCols(); c < mfgSheet->Cols(); ++c)
        if (mfgSheet->ColHidden(c))
            ++n;
    return n;
}

// Hidden columns are written too, so each place in the text belongs to the same data column when
// setColWidthsText reads it back.
QString clsEditFlexGrid::ColWidthsText() const
{
    QStringList parts;
    for (int c = mfgSheet->FixedCols(); c < mfgSheet->Cols(); ++c)
        parts << QString::number(mfgSheet->ColWidth(c));
    return parts.join(QLatin1Char(','));
}

// Widths beyond the last column are ignored, and columns the text does not reach keep their width.
void clsEditFlexGrid::setColWidthsText(const QString& text)
{
    std::int32_t count = 0;
    const std::vector<std::int32_t> widths = modUtilityString::SplitToLong(text, QStringLiteral(","), count);
    for (int i = 0; i < count && mfgSheet->FixedCols() + i < mfgSheet->Cols(); ++i)
        mfgSheet->setColWidth(mfgSheet->FixedCols() + i, widths[size_t(i)]);
}

// The sum for the status display: empty for a single cell or for fewer than two numbers. Hidden
// cells and texts that are no number are left out.
QString clsEditFlexGrid::SelectionSum() const
{
    const ::FlexGrid* g = mfgSheet;
    int r1, c1, r2, c2;
    GetSelectionRange(r1, c1, r2, c2);
    if (r1 == r2 && c1 == c2)
        return QString();
    Decimal sum;
    int count = 0;
    try {
        for (int r = r1; r <= r2 && r < g->Rows(); ++r) {
            if (g->RowHidden(r))
                continue;
            for (int c = c1; c <= c2 && c < g->Cols(); ++c) {
                if (g->ColHidden(c))
                    continue;
                const QString text = g->DisplayText(r, c).trimmed();
                double value = 0;
                if (!NumberFormat::ParseDisplayNumber(text, &value))
                    continue;
                QString plain = text;
                // Group commas and a leading plus are taken off for the decimal parser, so "1,200"
                // and "+30" add up to 1230. Decimals are added rather than doubles, so 0.1 and 0.2
                // give 0.3; only a number written with an exponent goes through a double.
                plain.remove(QLatin1Char(','));
                if (plain.startsWith(QLatin1Char('+')))
                    plain.remove(0, 1);
                const bool exponent = plain.contains(QLatin1Char('e'), Qt::CaseInsensitive);
                const Decimal d = exponent ? Decimal::fromDouble(value) : Decimal::parse(plain.toStdString());
                sum = sum + d;
                ++count;
            }
        }
    } catch (const std::exception&) {
        // A number or sum the decimal type cannot hold shows this text, which says that it cannot
        // be calculated, rather than a wrong figure.
        return QStringLiteral("計算できません");
    }
    if (count < 2)
        return QString();
    return sum.toString();
}
