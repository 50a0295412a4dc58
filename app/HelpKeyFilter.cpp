/*
 * Turns a plain F1 press into one call of m_show. eventFilter recognises the key, ActiveContext
 * chooses a starting widget and HelpContextOf climbs from it to the first non-zero context, while
 * HelpOwner chooses the owner passed along.
 */
#include "app/HelpKeyFilter.h"

#include "app/DocumentPage.h"
#include "ui/modHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

HelpKeyFilter::HelpKeyFilter(QWidget* Fallback, ShowHelp Show)
    : QObject(Fallback), m_fallback(Fallback), m_show(std::move(Show))
{
}

int HelpKeyFilter::HelpContextOf(const QWidget* Widget)
{
    // parentWidget() leads from a dialog to the window that owns it.
    for (const QWidget* w = Widget; w; w = w->parentWidget()) {
        // A page whose own ID is 0 still gets the modHelp test below before the climb goes on.
        if (const auto* page = qobject_cast<const DocumentPage*>(w); page && page->HelpContextID())
            return page->HelpContextID();
        if (const int context = modHelp::HelpContext(w))
            return context;
    }
    return 0;
}

int HelpKeyFilter::ActiveContext(const QWidget* Receiver) const
{
    const QWidget* start = QApplication::focusWidget();
    if (!start)
        start = Receiver;
    if (!start)
        start = QApplication::activeModalWidget();
    if (!start)
        start = QApplication::activeWindow();
    // Only the first non-null start is climbed: a focused widget without a context leads to the
    // fallback, not to Receiver.
    if (const int context = HelpContextOf(start))
        return context;
    return modHelp::HelpContext(m_fallback);
}

QWidget* HelpKeyFilter::HelpOwner() const
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : m_fallback;
}

bool HelpKeyFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    // Qt also sends key events to the QWindow; the widget test skips those and makes the cast
    // below valid.
    if (Event->type() == QEvent::KeyPress && Watched->isWidgetType()) {
        const auto* key = static_cast<const QKeyEvent*>(Event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // Repeats from a held key are consumed without another call.
            if (!key->isAutoRepeat() && m_show)
                m_show(ActiveContext(static_cast<const QWidget*>(Watched)), HelpOwner());
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
