#pragma once
// A tree that hands the judgement of drags over it and of drops on it to its
// owner: DragOver answers the action for the data at a viewport position
// (Qt::IgnoreAction refuses), Drop takes the data and answers whether it was
// taken. The tree never moves its own items.

#include <QTreeWidget>

#include <functional>

class QMimeData;

class SeriesDropTreeView : public QTreeWidget
{
public:
    explicit SeriesDropTreeView(QWidget* parent = nullptr);

    std::function<Qt::DropAction(const QMimeData*, const QPoint&)> DragOver;
    std::function<bool(const QMimeData*, const QPoint&)> Drop;
    std::function<void()> DragLeave;

    // Whether an item's text is being edited in place.
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Qt::DropAction judge(const QMimeData* Data, const QPoint& Position) const;
};
