#include "ui/VisibleFocusGuard.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QWidget>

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

} // namespace

VisibleFocusGuard::VisibleFocusGuard(QObject* parent) : QObject(parent) {}

void VisibleFocusGuard::Install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = new VisibleFocusGuard(app);
    QObject::connect(installed, &QObject::destroyed, [] { installed = nullptr; });
    app->installEventFilter(installed);
}

bool VisibleFocusGuard::Seen(const QWidget* Widget)
{
    return Widget && Widget->isVisible();
}

bool VisibleFocusGuard::Unseen(const QWidget* Widget)
{
    return Widget && Widget->window()->isVisible() && !Widget->isVisible();
}

QWidget* VisibleFocusGuard::FocusInstead(const QWidget* Hidden) const
{
    const QWidget* window = Hidden->window();
    // Where the focus was while the user could see it.
    if (QWidget* last = m_lastSeenFocus.value(window); last && last != Hidden && last->window() == window
                                                          && Seen(last) && last->isEnabled())
        return last;
    // The page (an MDI sub-window) the hidden widget is on, else its window:
    // the focus never moves to another page.
    const QWidget* scope = window;
    for (QWidget* p = Hidden->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(p)) {
            scope = p;
            break;
        }
    }
    for (QWidget* c = Hidden->nextInFocusChain(); c && c != Hidden; c = c->nextInFocusChain()) {
        if (scope->isAncestorOf(c) && Seen(c) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)
            && !c->focusProxy())
            return c;
    }
    for (QWidget* p = Hidden->parentWidget(); p; p = p->parentWidget())
        if (Seen(p))
            return p;
    return nullptr;
}

bool VisibleFocusGuard::MoveFocusFrom(QWidget* Hidden)
{
    QWidget* to = FocusInstead(Hidden);
    if (!to || m_moving)
        return false;
    m_moving = true;
    to->setFocus(Qt::OtherFocusReason);
    m_moving = false;
    return QApplication::focusWidget() != Hidden;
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
        // The hidden widget never had the focus-in: it gets no focus-out.
        if (widget == m_refused) {
            m_refused = nullptr;
            return true;
        }
        return false;
    }
    if (!widget->window()->isVisible())
        return false;
    if (Seen(widget)) {
        if (type == QEvent::FocusIn && !qobject_cast<QMenuBar*>(widget)) {
            if (m_lastSeenFocus.size() > 32)
                m_lastSeenFocus.removeIf([](const auto& e) { return e.value().isNull(); });
            m_lastSeenFocus.insert(widget->window(), widget);
        }
        return false;
    }
    // A widget the user cannot see: the focus goes where the user can, and
    // nothing of the focus-in or of a key reaches the hidden widget.
    if (type == QEvent::FocusIn) {
        if (QApplication::focusWidget() != widget)
            return false;
        m_refused = widget;
    }
    MoveFocusFrom(widget);
    return true;
}
