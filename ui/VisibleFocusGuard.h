#pragma once
// Keeps the keyboard focus, and with it every key and paste, on what the
// user can see, in every window of the program.
//
// Qt hands the focus to a hidden control on some roads: a page whose other
// half or tab is hidden keeps those controls in its window's focus chain,
// and a window or sub-window that gets the focus back with no control to
// give it to (a menu closed by keys, a message box closed, another window
// left) takes the first control of that chain, shown or not. Keys typed
// then, and a paste, would change a box the user cannot see.
//
// Installed on the application while any of its owners lives (Install),
// the guard
// - scrolls, whenever a control gets the focus and before each key it is
//   given, the scroll areas around it (a page's scroll area, the main
//   window's MDI area) so that the control, and a grid's current cell, are
//   in view; a grid's current cell moved while it has the focus is brought
//   into view as well;
// - before each key (and an input method's text) makes a grid scroll its
//   current cell, and the cell's open editor, back into its own view, where
//   the wheel may have taken them, and keeps a text box's cursor, where the
//   key types, in view (also after the key) rather than the box's start;
//   the views move only as far as that place needs (FocusScroll::
//   RevealForKey), also where the current cell moves by a key or the grid
//   gets the focus back from its cell editor as an edit ends: the page does
//   not move to show the rest of a grid whose cell is in view; a key that
//   acts on no place (a modifier, a lock or an input method's mode key
//   pressed alone, any key's release) moves no view
//   and no focus, so that a Shift held for a click leaves a list where the
//   user scrolled it;
// - remembers, for each window, the last widget that had the focus while
//   the user could see it (a control, or the page itself when the focus
//   rests on no control); the menu bar, which has the focus only while a
//   menu is worked by keys, is not remembered;
// - when a widget the user cannot see gets the focus, keeps the focus-in
//   from it and gives the focus to that remembered widget when it is still
//   shown and enabled in the same window (Tab and Shift+Tab go on past the
//   hidden widget first), else to the first shown control
//   after the hidden one in the focus chain within the same page (an MDI
//   sub-window) or window, else to the nearest shown widget around the
//   hidden one, which takes no input;
// - never lets a key, an input method's text or a key's shortcut check
//   reach a widget the user cannot see: the focus goes as above and the key
//   is dropped (also from the widget the focus went to, which the key was
//   not aimed at), so that a shortcut (the Edit menu's paste) acts on what
//   is shown; a key that would have typed or edited is said in the status
//   bar (through the edit manager of the page or dialog).
// A widget counts as seen when it and every widget around it are shown
// (QWidget::isVisible) and the widgets around it leave some part of it in
// view: the views that scroll it (a page's scroll area, the MDI area, a
// grid's own view under a cell editor), a page's frame, a splitter's pane or
// a tab page that clips what it holds, and its window. A control scrolled
// as far as it goes yet partly cut off is seen; one that lies wholly
// outside what they show is not. A widget not laid out yet is taken as
// seen. A key (or an input method's text) for a grid or its cell editor
// asks the grid's current cell as well, once the views that scroll have
// brought it as far into view as they can: it must show whole, or fill
// what of the grid is in view. A key that would change a value on a cell
// out of sight is kept from it and a word in the status bar says why; a
// key that only moves (an arrow, Tab, Escape, a modifier alone) passes.
// A window not shown yet is left alone, since Qt gives the focus again when
// it is activated.
// The menu bar, once it has let go of the keys with the focus still on it
// (Qt does so when its keyboard mode is entered again by Alt and a letter
// from a menu the mouse opened), gives the focus back to where it was.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>
#include <utility>

class QMenuBar;
class QWidget;

class VisibleFocusGuard final : public QObject
{
public:
    // Installs the guard on the application for Owner: it stays while any
    // of the objects it was installed for lives, and is removed with the
    // last of them. Installing for an owner again does nothing.
    static void Install(QObject* Owner);
    // Whether the guard is installed.
    static bool Installed();
    // Whether the user can see Widget: it and all around it are shown and
    // the views that scroll it and its window leave part of it in view.
    static bool Seen(const QWidget* Widget);
    // Whether the user can see the current cell of Control's grid (Control,
    // or the grid whose cell editor it is): the widgets around the grid
    // leave it in view whole, or filling what of the grid's cells is in
    // view. True for a control of no grid and a grid with no cell shown.
    static bool CurrentCellSeen(const QWidget* Control);
    // Whether Widget is on a shown window but the user cannot see it.
    static bool Unseen(const QWidget* Widget);
    // Where the focus goes from Hidden, a widget of a shown window the user
    // cannot see (see above); nullptr when nothing around it is shown. Tab
    // and Shift+Tab (Reason) go on past it, to the next shown control of the
    // chain that way, before the remembered widget is asked.
    QWidget* FocusInstead(const QWidget* Hidden, Qt::FocusReason Reason = Qt::OtherFocusReason) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit VisibleFocusGuard(QObject* parent);
    // Gives the focus from Hidden to where it belongs; true when it moved.
    bool MoveFocusFrom(QWidget* Hidden, Qt::FocusReason Reason = Qt::OtherFocusReason);
    // Brings Widget into view (see above), before a key (ForKey) with its
    // grid's current cell in the grid's own view and a text box's cursor;
    // whether the user can see it then.
    bool BringIntoView(QWidget* Widget, bool ForKey);
    // Whether Event, a key or an input method's text for Widget (seen, and
    // with the focus), is kept from it since its grid's current cell is out
    // of sight; said in the status bar when it would have changed a value.
    bool RefusedForItsCell(QWidget* Widget, QEvent* Event);
    // The current cell of the grid that has the focus moved.
    void CurrentCellMoved();
    void OwnerGone(QObject* Owner);
    // Gives the focus back from the menu bar once it has left its keyboard
    // mode with the focus still on it.
    void MenuBarLeft(QMenuBar* Bar);

    // Window -> the last widget of it that had the focus while seen.
    QHash<const QWidget*, QPointer<QWidget>> m_lastSeenFocus;
    // The hidden widget whose focus-in was kept from it: its focus-out,
    // when the focus goes on, is kept from it as well.
    QPointer<QWidget> m_refused;
    // The widget the focus last left: a grid that gets the focus back from
    // its own cell editor (an edit ended) is where the user works already.
    QPointer<QWidget> m_focusLeft;
    bool m_moving = false;
    // A key (its code and time) whose shortcut check came to a widget the
    // user cannot see, until the key itself comes.
    std::optional<std::pair<int, quint64>> m_keptKey;
    // The objects the guard is installed for.
    QSet<QObject*> m_owners;
};
