/*
 * Turns Qt's drag events into calls of the owner's callbacks and answers each event with their
 * verdict. The base class handlers are not called, so the tree's own item dropping never runs.
 */
#include "pages/data/SeriesDropTreeView.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

SeriesDropTreeView::SeriesDropTreeView(QWidget* parent)
    : QTreeWidget(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

Qt::DropAction SeriesDropTreeView::judge(const QMimeData* Data, const QPoint& Position) const
{
    // Without a DragOver callback every position is refused.
    return DragOver ? DragOver(Data, Position) : Qt::IgnoreAction;
}

void SeriesDropTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Text drags are let in so that each position over the nodes is judged
    // (a refused one shows the no-drop cursor); anything else stays out.
    const Qt::DropAction action = judge(event->mimeData(), event->position().toPoint());
    if (action == Qt::IgnoreAction && !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // A text drag refused at the entry point is still accepted as a copy, because Qt sends no move
    // events after an ignored enter.
    event->setDropAction(action == Qt::IgnoreAction ? Qt::CopyAction : action);
    event->accept();
}

void SeriesDropTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = judge(event->mimeData(), event->position().toPoint());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void SeriesDropTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Qt ends a drag with either a leave or a drop, so this is not called after a drop.
    if (DragLeave)
        DragLeave();
    event->accept();
}

void SeriesDropTreeView::dropEvent(QDropEvent* event)
{
    // Without a Drop callback the drop is refused, and the source sees Qt::IgnoreAction.
    if (Drop && Drop(event->mimeData(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}
