#pragma once
// Brings the control that has the focus into the user's view: a grid
// scrolls its current cell (and the cell's open editor) into its own view,
// and every scroll area around the control (a QScrollArea, and the main
// window's MDI area when a page is larger than it) scrolls so that the
// control, and a grid's current cell, are wholly in view as far as they
// fit; and tells how much of a control the widgets around it leave in view.
// This is the one rule by which the program brings a control into view.

#include <QRect>

class QAbstractItemView;
class QWidget;

namespace FocusScroll {

// The part of Widget, in its own coordinates, that the widgets around it
// leave in view (each clips what lies outside it); empty when they clip it
// away wholly. Whether the widgets are shown is not asked.
QRect VisiblePart(const QWidget* Widget);

// The current cell of View, in View's coordinates, as far as View's own
// view shows it (a frozen column's cells lie left of its scrolling part);
// empty when there is none or View has scrolled it away.
QRect CurrentCellPart(const QAbstractItemView* View);

// Scrolls the scroll areas around Widget, the innermost first, so that
// Rect (in Widget's coordinates) is wholly in view; when it is larger than
// a view, so that its start is in view (StartWhenLarger) or it fills the
// view. A scroll area that already shows it so does not move.
void Reveal(QWidget* Widget, const QRect& Rect, bool StartWhenLarger = false);

// As Reveal, but where Rect is larger than a view, so that Part of it (in
// Widget's coordinates too: a text cursor, a grid's current cell) is in
// view, with some room beyond it when the view has to move; a view that
// already shows Part does not move.
void RevealPart(QWidget* Widget, const QRect& Rect, const QRect& Part);

// The grid Control is, or whose cell editor Control is (also the editor of
// a frozen column, which lies on the grid's row header); nullptr for any
// other control.
QAbstractItemView* GridOf(QWidget* Control);

// Scrolls View so that its current cell is in its own view; an open cell
// editor moves with its cell.
void ScrollCurrentCellIntoView(QAbstractItemView* View);

// Where the focus goes to Control: reveals Control (its start when it is
// larger than a view), then the current cell of its grid (Control, or the
// grid whose cell editor Control is), with the row's caption where both
// fit (for a cell editor, only where the cell is not in view already). The
// grid itself does not scroll: a click that gave the focus is meant for the
// cell under the pointer.
void RevealControl(QWidget* Control);

// Before a key reaches Control, and after it: its grid scrolls its current
// cell and the open editor into its own view (the user may have scrolled
// them away by the wheel), then the place the key acts on is revealed: a
// grid's current cell (not the whole grid), a cell editor and its cell, a
// text box's text cursor where the box is larger than a view, another
// control whole (its start when it is larger). A view that already shows
// that place wholly does not move: not for the rest of the grid, nor for
// the row's caption.
void RevealForKey(QWidget* Control);

} // namespace FocusScroll
