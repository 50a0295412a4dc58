/*
 * Lets the owner's callbacks supply the data of a drag and receive its outcome, while the list
 * itself only runs the drag.
 */
#include "pages/data/SeriesDragListView.h"

#include <QDrag>
#include <QMimeData>

SeriesDragListView::SeriesDragListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

void SeriesDragListView::startDrag(Qt::DropActions)
{
    QMimeData* data = StartDrag ? StartDrag() : nullptr;
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    if (!DragCursor.isNull())
        drag->setDragCursor(DragCursor, Qt::CopyAction);
    // Returns only when the drag has ended; Qt::IgnoreAction means that nothing was taken.
    const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
    if (CompleteDrag)
        CompleteDrag(action);
}
