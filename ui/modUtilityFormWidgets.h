#pragma once
// Window placement helpers that every window shares: the screen rectangle of
// a window, centring a window on its owner or on the screen, keeping a window
// wholly inside the work area, a window's screen position in twips, focus
// moves by Tab / Shift+Tab and cutting a form's handlers off its controls.
// The twips and pointer helpers of the same module are in
// platform/modUtilityForm.h, included here.
//
// The work area is the available part of the screen that holds the window's
// centre (QScreen::availableGeometry: without panels and docks). Every
// rectangle here is a window's outer rectangle, its frame included; where the
// window system has not framed a window yet (before it is first mapped) the
// frame of a shown window of the program stands for it.

#include "platform/modUtilityForm.h"

#include <cstdint>

class QEvent;
class QObject;
class QRect;
class QSize;
class QWidget;

namespace modUtilityForm {

// The outer rectangle of a window in screen pixels (frame included); for a
// child widget its rectangle in screen coordinates.
QRect WindowRect(const QWidget* Window);

// Places Form at the centre of Owner: a window (an MDI page is centred in
// the MDI area) or the screen (a QScreen); with any other Owner Form stays
// where it is. With KeepInWorkArea FitInWorkArea follows in every case.
void CenterForm(QWidget* Form, const QObject* Owner, bool KeepInWorkArea = false);
// The rule that keeps a window inside an area: Frame (a window's outer
// rectangle) unchanged when it lies wholly inside Area; otherwise a resizable
// window first narrows and lowers to the area's width and height, though not
// below Smallest (its outer minimum size), and the rectangle then moves in
// by the edges that stick out. What is still larger than Area after that ends
// on Area's left and top edges, so that the title bar stays within reach.
// Right and bottom edges are exclusive, as in a screen rectangle.
QRect FitRectInArea(const QRect& Frame, const QRect& Area, const QSize& Smallest, bool Resizable);
// Keeps Form wholly inside the work area of its screen by FitRectInArea:
// moved back when an edge sticks out, a resizable top-level window also made
// smaller when it is wider or higher than the work area. A minimized,
// maximized or full-screen window is left to the window system.
void FitInWorkArea(QWidget* Form);
// For the application's event delivery, after Event has reached Receiver:
// a top-level window that the program has just shown (a Show event that did
// not come from the window system) is kept inside the work area by
// FitInWorkArea, after the window's own placement and before it is mapped;
// a window shown before the window system framed it once more at its first
// move or resize after its frame is known. Popup lists, menus, tool tips and
// the splash picture are left alone.
void KeepShownWindowInWorkArea(QObject* Receiver, const QEvent* Event);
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
