#include "app/PageWindowFit.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

PageWindowFit::PageWindowFit(QMdiSubWindow* Window) : QObject(Window), m_window(Window) {}

void PageWindowFit::Watch(QMdiSubWindow* Window)
{
    if (!Window)
        return;
    Window->installEventFilter(new PageWindowFit(Window));
}

void PageWindowFit::Fit(QMdiSubWindow* Window)
{
    if (!Window || !Window->isMaximized())
        return;
    QMdiArea* area = Window->mdiArea();
    if (!area)
        return;
    const QSize size = area->viewport()->size().expandedTo(Window->minimumSizeHint());
    if (Window->size() != size)
        Window->resize(size);
}

bool PageWindowFit::eventFilter(QObject* Watched, QEvent* Event)
{
    // The window's layout takes the page's new need when it handles the
    // request; the fit is made once it has, after the events at hand.
    if (Watched == m_window && (Event->type() == QEvent::LayoutRequest || Event->type() == QEvent::Show)
        && !m_posted) {
        m_posted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_posted = false;
                Fit(m_window);
            },
            Qt::QueuedConnection);
    }
    return false;
}
