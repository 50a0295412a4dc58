#include "ui/FocusScroll.h"

#include "platform/widgets/FlexGrid.h"

#include <QAbstractItemView>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

// How far a view of Size must scroll along one axis so that the span
// [Lo, Lo + Length) is in it: the span wholly when it fits, else so that it
// fills the view (moving as little as that takes); 0 when it is so already.
int Shift(int Lo, int Length, int Size)
{
    const int hi = Lo + Length;
    if (Length <= Size) {
        if (Lo < 0)
            return Lo;
        return hi > Size ? hi - Size : 0;
    }
    if (Lo > 0)
        return Lo;
    return hi < Size ? hi - Size : 0;
}

// The scroll areas whose scrolling moves a control into view: a page's
// scroll area and the MDI area. An item view scrolls by cells and keeps its
// own current cell in view.
QAbstractScrollArea* ScrollingArea(QWidget* Widget)
{
    if (qobject_cast<QScrollArea*>(Widget) || qobject_cast<QMdiArea*>(Widget))
        return static_cast<QAbstractScrollArea*>(Widget);
    return nullptr;
}

// The current cell of View, in View's coordinates, as far as the view shows
// it; empty when there is none.
QRect CurrentCell(const QAbstractItemView* View)
{
    QModelIndex current = View->currentIndex();
    if (const auto* grid = qobject_cast<const FlexGrid*>(View))
        current = grid->model() ? grid->model()->index(grid->Row(), grid->Col()) : QModelIndex();
    if (!current.isValid())
        return {};
    const QWidget* port = View->viewport();
    const QRect cell = View->visualRect(current) & port->rect();
    return cell.translated(port->pos());
}

} // namespace

namespace FocusScroll {

QRect VisiblePart(const QWidget* Widget)
{
    if (!Widget)
        return {};
    QRect part = Widget->rect();
    QPoint offset; // Widget's origin in the coordinates of w's parent
    for (const QWidget* w = Widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        part.translate(w->pos());
        part &= w->parentWidget()->rect();
        if (part.isEmpty())
            return {};
    }
    return part.translated(-offset);
}

void Reveal(QWidget* Widget, const QRect& Rect, bool StartWhenLarger)
{
    if (!Widget || Rect.isEmpty())
        return;
    for (QWidget* p = Widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        QAbstractScrollArea* area = ScrollingArea(p);
        if (!area)
            continue;
        QWidget* port = area->viewport();
        if (!port->isAncestorOf(Widget))
            continue;
        const QRect at(Widget->mapTo(port, Rect.topLeft()),
                       StartWhenLarger ? Rect.size().boundedTo(port->size()) : Rect.size());
        const int dx = Shift(at.x(), at.width(), port->width());
        const int dy = Shift(at.y(), at.height(), port->height());
        if (dx)
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value()
                                                  + (area->isRightToLeft() ? -dx : dx));
        if (dy)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
    }
}

void RevealControl(QWidget* Control)
{
    if (!Control)
        return;
    // A grid larger than the view moves no more than its current cell asks;
    // another control shows its start, where its text begins.
    QAbstractItemView* view = qobject_cast<QAbstractItemView*>(Control);
    Reveal(Control, Control->rect(), !view);
    // A cell editor lies on its grid's view.
    for (QWidget* p = Control->parentWidget(); !view && p && !p->isWindow(); p = p->parentWidget())
        view = qobject_cast<QAbstractItemView*>(p);
    if (view)
        Reveal(view, CurrentCell(view));
}

} // namespace FocusScroll
