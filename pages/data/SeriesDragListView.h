#pragma once
// A report-style list (QTreeWidget without tree decoration) whose drags are
// started by its owner: on a drag the list asks StartDrag for the data (none:
// no drag), runs the drag with the allowed copy action and the owner's drag
// cursor, and reports the action taken to CompleteDrag.

#include <QPixmap>
#include <QTreeWidget>

#include <functional>

class QMimeData;

class SeriesDragListView : public QTreeWidget
{
public:
    explicit SeriesDragListView(QWidget* parent = nullptr);

    std::function<QMimeData*()> StartDrag;
    std::function<void(Qt::DropAction)> CompleteDrag;
    // Shown while the drag may copy; the standard cursors otherwise.
    QPixmap DragCursor;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
