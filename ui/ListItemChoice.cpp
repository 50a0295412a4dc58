#include "ui/ListItemChoice.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

ListItemChoice::ListItemChoice(QAbstractItemView* View, std::function<void(const QModelIndex&)> Handler)
    : QObject(View)
    , m_view(View)
    , m_viewport(View->viewport())
    , m_handler(std::move(Handler))
{
    // The press is seen before the view acts on it: whether its row was
    // selected already tells a click that chooses again from one that
    // selects.
    View->viewport()->installEventFilter(this);
    if (QItemSelectionModel* selection = View->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    connect(View, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) { clicked(Index); });
}

void ListItemChoice::Connect(QListWidget* List, std::function<void(QListWidgetItem*)> Handler)
{
    new ListItemChoice(List, [List, Handler = std::move(Handler)](const QModelIndex& Index) {
        if (QListWidgetItem* item = List->itemFromIndex(Index))
            Handler(item);
    });
}

void ListItemChoice::Connect(QTreeWidget* Tree, std::function<void(QTreeWidgetItem*)> Handler)
{
    new ListItemChoice(Tree, [Tree, Handler = std::move(Handler)](const QModelIndex& Index) {
        if (QTreeWidgetItem* item = Tree->itemFromIndex(Index))
            Handler(item);
    });
}

bool ListItemChoice::isChosen(const QModelIndex& Index) const
{
    const QItemSelectionModel* selection = m_view->selectionModel();
    return Index.isValid() && selection && selection->isSelected(Index.siblingAtColumn(0));
}

bool ListItemChoice::eventFilter(QObject* Watched, QEvent* Event)
{
    // The viewport kept from the start: events reach the filter also while
    // the view is being destroyed, when it can no longer be asked for it.
    if (Watched == m_viewport && Event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        const QModelIndex at = m_view->indexAt(mouse->position().toPoint());
        m_pressedSelected = isChosen(at) ? QPersistentModelIndex(at.siblingAtColumn(0)) : QPersistentModelIndex();
    }
    return QObject::eventFilter(Watched, Event);
}

void ListItemChoice::selectionChanged()
{
    // A window setting its own selection blocks the view's signals; the
    // selection model is not blocked with it.
    if (m_view->signalsBlocked())
        return;
    const QItemSelectionModel* selection = m_view->selectionModel();
    // The item chosen: the current one when the move selected it, else the
    // first selected (nothing when the selection was only cleared).
    QModelIndex chosen = selection->currentIndex();
    if (!isChosen(chosen)) {
        const QModelIndexList rows = selection->selectedIndexes();
        if (rows.isEmpty())
            return;
        chosen = rows.first();
    }
    m_handler(chosen.siblingAtColumn(0));
}

void ListItemChoice::clicked(const QModelIndex& Index)
{
    const QModelIndex row = Index.siblingAtColumn(0);
    const bool again = m_pressedSelected.isValid() && QModelIndex(m_pressedSelected) == row;
    m_pressedSelected = QPersistentModelIndex();
    if (again && isChosen(row))
        m_handler(row);
}
