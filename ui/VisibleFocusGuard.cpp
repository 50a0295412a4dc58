#include "ui/VisibleFocusGuard.h"

#include "platform/widgets/FlexGrid.h"
#include "ui/FocusScroll.h"
#include "ui/KeyKind.h"
#include "ui/clsEditManager.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

namespace {

VisibleFocusGuard* installed = nullptr;

// The events that carry the user's keys to the focused widget.
bool isKeyEvent(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod: return true;
    default: return false;
    }
}

// A key that changes no value where it is typed: it moves the current
// cell or the text cursor (also extending a selection), closes what is
// open, or is a modifier pressed alone, or asks for help.
bool movesOnly(const QKeyEvent* Key)
{
    switch (Key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_F1: return true;
    default: return KeyKind::TypesNothing(Key->key());
    }
}

// A key event that acts on no place: a key released (what it acts on, it
// did at its press) and a key that types nothing and moves nothing.
bool actsOnNoPlace(const QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (type == QEvent::KeyRelease)
        return true;
    return (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
        && KeyKind::TypesNothing(static_cast<const QKeyEvent*>(Event)->key());
}

// Whether Key, kept from a grid whose current cell is out of sight, would
// act on that cell through a shortcut instead (a key that types or edits,
// the Edit menu's Delete, paste, cut, undo): its shortcut check is then
// claimed for the grid, so that the key comes to the grid, where it is
// refused. A shortcut of the window (Ctrl+S, a function key) stays its own.
bool actsOnTheCell(const QKeyEvent* Key)
{
    if (!(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        switch (Key->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Insert:
        case Qt::Key_F2:
        case Qt::Key_F4: return true;
        default: return !Key->text().isEmpty();
        }
    }
    for (const auto sequence : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                                QKeySequence::Delete})
        if (Key->matches(sequence))
            return true;
    return false;
}

// Says in the status bar, through the edit manager of Widget's page or
// dialog, that a key was kept from a place the user cannot see.
void sayKeyRefused(const QWidget* Widget, bool Cell)
{
    for (const QObject* p = Widget; p; p = p->parent()) {
        if (auto* manager = p->findChild<clsEditManager*>(QString(), Qt::FindDirectChildrenOnly)) {
            manager->EntryNotice(
                Cell ? QString::fromUtf8("選択されているセルが表示されていないため、キーの入力を受け付けませんでした。"
                                         "ウィンドウを広げるか、表示されているセルを選んでください。")
                     : QString::fromUtf8("入力先が表示されていないため、キーの入力を受け付けませんでした。"));
            return;
        }
    }
}

} // namespace

VisibleFocusGuard::VisibleFocusGuard(QObject* parent) : QObject(parent) {}

void VisibleFocusGuard::Install(QObject* Owner)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !Owner)
        return;
    if (!installed) {
        installed = new VisibleFocusGuard(app);
        VisibleFocusGuard* guard = installed;
        QObject::connect(guard, &QObject::destroyed, [guard] {
            if (installed == guard)
                installed = nullptr;
        });
        app->installEventFilter(guard);
    }
    if (installed->m_owners.contains(Owner))
        return;
    installed->m_owners.insert(Owner);
    VisibleFocusGuard* guard = installed;
    QObject::connect(Owner, &QObject::destroyed, guard, [guard](QObject* gone) { guard->OwnerGone(gone); });
}

bool VisibleFocusGuard::Installed()
{
    return installed != nullptr;
}

void VisibleFocusGuard::OwnerGone(QObject* Owner)
{
    m_owners.remove(Owner);
    if (!m_owners.isEmpty())
        return;
    // Out of use at once; deleted when the events at hand are done.
    if (installed == this)
        installed = nullptr;
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
}

bool VisibleFocusGuard::Seen(const QWidget* Widget)
{
    if (!Widget || !Widget->isVisible())
        return false;
    // Every widget around a control clips it to itself: the views of the
    // scroll areas (a page's scroll area, the MDI area, a grid's own view
    // that a cell editor lies on), and as much a page's frame, a splitter's
    // pane or a tab page whose size the layout or the window's size left
    // smaller than what it holds, and the window. A control any part of
    // which they leave in view is seen; one they clip away wholly is not.
    // A widget with no size yet, or one around it, has not been laid out (a
    // splitter's pane just shown, given its room by a posted request):
    // where the control will lie is not known yet, and it is taken as seen.
    QRect part = Widget->rect();
    if (part.isEmpty())
        return true;
    for (const QWidget* w = Widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        part.translate(w->pos());
        const QWidget* parent = w->parentWidget();
        if (parent->width() <= 0 || parent->height() <= 0)
            return true;
        part &= parent->rect();
        if (part.isEmpty())
            return false;
    }
    return true;
}

bool VisibleFocusGuard::CurrentCellSeen(const QWidget* Control)
{
    const QAbstractItemView* view = FocusScroll::GridOf(const_cast<QWidget*>(Control));
    if (!view)
        return true;
    const QWidget* port = view->viewport();
    // A grid, or a pane around it, not laid out yet, as a control (see
    // Seen).
    for (const QWidget* w = port; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->width() <= 0 || w->height() <= 0)
            return true;
    const QRect cell = FocusScroll::CurrentCellPart(view);
    if (cell.isEmpty())
        return true;
    // What of the grid's cells the widgets around it leave in view: its own
    // view, and left of it the frozen columns a frozen cell lies on.
    QRect area = port->geometry();
    if (cell.left() < area.left())
        area.setLeft(view->contentsRect().left());
    const QRect room = FocusScroll::VisiblePart(view) & area;
    const QRect shown = cell & room;
    if (shown.isEmpty())
        return false;
    // Along each side the cell shows whole, or fills what is in view.
    return shown.width() >= std::min(cell.width(), room.width())
        && shown.height() >= std::min(cell.height(), room.height());
}

bool VisibleFocusGuard::BringIntoView(QWidget* Widget, bool ForKey)
{
    if (!Widget->isVisible())
        return false;
    // Before a key, a grid scrolls its current cell and the open editor back
    // into its own view, and a text box shows where the key types.
    const auto reveal = ForKey ? &FocusScroll::RevealForKey : &FocusScroll::RevealControl;
    reveal(Widget);
    if (Seen(Widget))
        return true;
    // A page just shown or changed may not have been laid out yet: its
    // controls are where they will be once it is.
    for (QWidget* p = Widget; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (QLayout* layout = p->layout())
            layout->activate();
    reveal(Widget);
    return Seen(Widget);
}

void VisibleFocusGuard::CurrentCellMoved()
{
    // A cell the mouse made current is where the user points: the page does
    // not move under the pointer (the keys that follow bring it into view).
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    QWidget* focus = QApplication::focusWidget();
    QAbstractItemView* view = nullptr;
    for (QWidget* p = focus; !view && p && !p->isWindow(); p = p->parentWidget())
        view = qobject_cast<QAbstractItemView*>(p);
    // The key moved the cell: the views move only as far as the cell needs,
    // not to show the rest of the grid.
    if (view && (sender() == view || sender() == view->selectionModel()) && Seen(focus))
        FocusScroll::RevealForKey(focus);
}

bool VisibleFocusGuard::Unseen(const QWidget* Widget)
{
    return Widget && Widget->window()->isVisible() && !Widget->isVisible();
}

QWidget* VisibleFocusGuard::FocusInstead(const QWidget* Hidden, Qt::FocusReason Reason) const
{
    const QWidget* window = Hidden->window();
    // The page (an MDI sub-window) the hidden widget is on, else its window:
    // the focus never moves to another page.
    const QWidget* scope = window;
    for (QWidget* p = Hidden->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(p)) {
            scope = p;
            break;
        }
    }
    // The first control the user can see after Hidden in the focus chain,
    // or before it (Backward) within the scope.
    auto next = [&](bool Backward) -> QWidget* {
        for (QWidget* c = Backward ? Hidden->previousInFocusChain() : Hidden->nextInFocusChain(); c && c != Hidden;
             c = Backward ? c->previousInFocusChain() : c->nextInFocusChain()) {
            if (scope->isAncestorOf(c) && Seen(c) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)
                && !c->focusProxy())
                return c;
        }
        return nullptr;
    };
    // Tab and Shift+Tab go on the way they went.
    if (Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason)
        if (QWidget* c = next(Reason == Qt::BacktabFocusReason))
            return c;
    // Where the focus was while the user could see it.
    if (QWidget* last = m_lastSeenFocus.value(window); last && last != Hidden && last->window() == window
                                                          && Seen(last) && last->isEnabled())
        return last;
    if (QWidget* c = next(false))
        return c;
    for (QWidget* p = Hidden->parentWidget(); p; p = p->parentWidget())
        if (Seen(p))
            return p;
    return nullptr;
}

bool VisibleFocusGuard::MoveFocusFrom(QWidget* Hidden, Qt::FocusReason Reason)
{
    QWidget* to = FocusInstead(Hidden, Reason);
    if (!to || m_moving)
        return false;
    m_moving = true;
    to->setFocus(Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason ? Reason : Qt::OtherFocusReason);
    m_moving = false;
    return QApplication::focusWidget() != Hidden;
}

void VisibleFocusGuard::MenuBarLeft(QMenuBar* Bar)
{
    // Still in keyboard mode (an item lit) or a menu open: the user works
    // the menu. Qt leaves the focus on the menu bar when its keyboard mode
    // was entered again from a menu opened by the mouse and closed by
    // Escape: no key would then reach the page.
    if (!Bar || QApplication::focusWidget() != Bar || Bar->activeAction() || QApplication::activePopupWidget())
        return;
    QWidget* last = m_lastSeenFocus.value(Bar->window());
    if (last && last != Bar && last->window() == Bar->window() && Seen(last) && last->isEnabled())
        last->setFocus(Qt::MenuBarFocusReason);
}

bool VisibleFocusGuard::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && !isKeyEvent(type))
        return false;
    // Focus events also go to the widget's style, which is no widget.
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (!widget)
        return false;
    if (type == QEvent::FocusOut) {
        m_focusLeft = widget;
        // The hidden widget never had the focus-in: it gets no focus-out.
        if (widget == m_refused) {
            m_refused = nullptr;
            return true;
        }
        return false;
    }
    // The key whose shortcut check a widget the user cannot see was given:
    // the focus has moved on from that widget, and the key itself, which
    // comes to where the focus is now, was aimed at it: it is kept from
    // there too.
    if (type == QEvent::KeyPress && m_keptKey) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        const bool kept = key->key() == m_keptKey->first && key->timestamp() == m_keptKey->second;
        m_keptKey.reset();
        if (kept) {
            sayKeyRefused(widget, false);
            return true;
        }
    }
    if (!widget->window()->isVisible())
        return false;
    // A key the menu bar takes may end its keyboard mode: the focus then
    // goes back to where the user was (looked at once the key is done).
    if (type == QEvent::KeyPress)
        if (auto* bar = qobject_cast<QMenuBar*>(widget))
            QMetaObject::invokeMethod(
                this, [this, bar = QPointer<QMenuBar>(bar)] { MenuBarLeft(bar); }, Qt::QueuedConnection);
    // A key that acts on no place moves no view and no focus; one released
    // over a widget the user cannot see goes no further (its press did not
    // reach it either), a modifier key alone goes on as it is.
    if (actsOnNoPlace(Event))
        return type == QEvent::KeyRelease && !KeyKind::TypesNothing(static_cast<QKeyEvent*>(Event)->key())
            && !Seen(widget);
    // The control with the focus of its window (the application's focus
    // while the window is the active one) is scrolled into view before it
    // takes the focus or a key; a widget the focus is not on (one a key
    // goes on to after the focused control left it) is taken as it is.
    // A click gives the focus where the user points: the views do not move
    // under the pointer then (its press and release would fall on different
    // cells, the click landing beside where it was aimed); the keys that
    // follow bring the place they type into view.
    const bool clicked =
        type == QEvent::FocusIn && static_cast<QFocusEvent*>(Event)->reason() == Qt::MouseFocusReason;
    const bool focused = widget == widget->window()->focusWidget();
    // A grid that gets the focus back from its own cell editor (the edit
    // ended by a key, or by a click elsewhere on the grid) is where the user
    // works already: it is revealed as for a key, by its current cell.
    const bool backFromItsEditor = type == QEvent::FocusIn && m_focusLeft && m_focusLeft != widget
        && qobject_cast<QAbstractItemView*>(widget) && widget->isAncestorOf(m_focusLeft);
    if (focused && !clicked ? BringIntoView(widget, type != QEvent::FocusIn || backFromItsEditor) : Seen(widget)) {
        if (focused && type != QEvent::FocusIn && RefusedForItsCell(widget, Event))
            return true;
        // What the key typed (a text box's cursor moved on) stays in view.
        if (focused && (type == QEvent::KeyPress || type == QEvent::InputMethod))
            QMetaObject::invokeMethod(
                this,
                [widget = QPointer<QWidget>(widget)] {
                    if (widget && widget == widget->window()->focusWidget() && Seen(widget))
                        FocusScroll::RevealForKey(widget);
                },
                Qt::QueuedConnection);
        if (type == QEvent::FocusIn && !qobject_cast<QMenuBar*>(widget)) {
            if (m_lastSeenFocus.size() > 32)
                m_lastSeenFocus.removeIf([](const auto& e) { return e.value().isNull(); });
            m_lastSeenFocus.insert(widget->window(), widget);
            // Its current cell, moved by keys, stays in view.
            if (auto* grid = qobject_cast<FlexGrid*>(widget))
                connect(grid, &FlexGrid::RowColChange, this, &VisibleFocusGuard::CurrentCellMoved,
                        Qt::UniqueConnection);
            else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->selectionModel())
                connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                        &VisibleFocusGuard::CurrentCellMoved, Qt::UniqueConnection);
        }
        return false;
    }
    // A widget the user cannot see: the focus goes where the user can, and
    // nothing of the focus-in or of a key reaches the hidden widget.
    if (type == QEvent::FocusIn) {
        if (QApplication::focusWidget() != widget)
            return false;
        m_refused = widget;
        MoveFocusFrom(widget, static_cast<QFocusEvent*>(Event)->reason());
        return true;
    }
    if (type == QEvent::KeyPress && !movesOnly(static_cast<QKeyEvent*>(Event)))
        sayKeyRefused(widget, false);
    if (type == QEvent::ShortcutOverride)
        if (const auto* key = static_cast<QKeyEvent*>(Event); !movesOnly(key))
            m_keptKey.emplace(key->key(), key->timestamp());
    MoveFocusFrom(widget);
    return true;
}

bool VisibleFocusGuard::RefusedForItsCell(QWidget* Widget, QEvent* Event)
{
    if (CurrentCellSeen(Widget))
        return false;
    // The grid, or its open editor, is in sight but the cell it acts on is
    // not (a frame or pane cuts it off; no view around it scrolls it into
    // sight): a key that would change a value there is kept from it and
    // said; one that moves on changes nothing and passes.
    if (Event->type() != QEvent::InputMethod) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (movesOnly(key))
            return false;
        if (Event->type() == QEvent::ShortcutOverride) {
            if (actsOnTheCell(key))
                Event->accept();
            return true;
        }
        if (Event->type() == QEvent::KeyRelease)
            return true;
    } else if (static_cast<QInputMethodEvent*>(Event)->commitString().isEmpty()
               && static_cast<QInputMethodEvent*>(Event)->preeditString().isEmpty()) {
        return false;
    }
    sayKeyRefused(Widget, true);
    return true;
}
