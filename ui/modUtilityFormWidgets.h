#pragma once
// Window placement helpers that every window shares: the screen rectangle of
// a window, centring a window on its owner or on the screen, pulling a window
// back into the work area, a window's screen position in twips, focus
// moves by Tab / Shift+Tab and cutting a form's handlers off its controls. The twips and pointer helpers of the same module
// are in platform/modUtilityForm.h, included here.

#include "platform/modUtilityForm.h"

#include <cstdint>

class QObject;
class QRect;
class QWidget;

namespace modUtilityForm {

// The outer rectangle of a window in screen pixels (frame included); for a
// child widget its rectangle in screen coordinates.
QRect WindowRect(const QWidget* Window);

// Places Form at the centre of Owner: a window (an MDI page is centred in
// the MDI area) or the screen (a QScreen); with any other Owner Form stays
// where it is. With KeepInWorkArea FitInWorkArea follows in every case.
void CenterForm(QWidget* Form, const QObject* Owner, bool KeepInWorkArea = false);
// Moves Form back inside the work area of its screen when an edge sticks
// out; a window larger than the work area ends on its left and top edges.
void FitInWorkArea(QWidget* Form);
// The left and top of Window's screen rectangle in twips.
void GetWindowPosTwips(const QWidget* Window, std::int32_t& Left, std::int32_t& Top);
// Posts a Tab (Shift+Tab) key press to the widget that has the focus, which
// moves the focus on (back) when the event loop delivers it. Nothing is
// done when no widget has the focus.
void SendTabKey();
void SendShiftTabKey();

// Cuts every handler of Form off its controls: the signals of all its
// descendants stop reaching Form (connections to Form and to functions
// called in Form's context) and Form's event filter leaves them. For a
// form's destructor: QWidget's destructor, which runs after the form's own
// members are gone and the object is a plain QDialog (QWidget) again,
// hides the window, which moves the focus out of a box (its editingFinished,
// its focus-out) and destroys the controls; none of that may reach the
// form's handlers then.
void DetachControls(QWidget* Form);

} // namespace modUtilityForm
