#pragma once
// Brings the control that has the focus into the user's view: every scroll
// area around it (a QScrollArea, and the main window's MDI area when a page
// is larger than it) scrolls so that the control, and a grid's current
// cell, are wholly in view as far as they fit; and tells how much of a
// control the widgets around it leave in view.

#include <QRect>

class QWidget;

namespace FocusScroll {

// The part of Widget, in its own coordinates, that the widgets around it
// leave in view (each clips what lies outside it); empty when they clip it
// away wholly. Whether the widgets are shown is not asked.
QRect VisiblePart(const QWidget* Widget);

// Scrolls the scroll areas around Widget, the innermost first, so that
// Rect (in Widget's coordinates) is wholly in view; when it is larger than
// a view, so that its start is in view (StartWhenLarger) or it fills the
// view. A scroll area that already shows it so does not move.
void Reveal(QWidget* Widget, const QRect& Rect, bool StartWhenLarger = false);

// Reveals Control (its start when it is larger than a view), then the
// current cell of a grid (Control, or the grid whose cell editor Control is)
// in the grid's view.
void RevealControl(QWidget* Control);

} // namespace FocusScroll
