#include "ui/ListItemChoice.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QGuiApplication>
#include <QTreeWidget>

ListItemChoice::ListItemChoice(QAbstractItemView* View, std::function<void(const QModelIndex&)> Handler)
    : QObject(View), m_view(View), m_handler(std::move(Handler))
{
    if (QItemSelectionModel* selection = View->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    // The view tells of a press once it has selected what the press
    // selects, and of a click at the release.
    connect(View, &QAbstractItemView::pressed, this, [this](const QModelIndex& Index) {
        const QModelIndex row = Index.siblingAtColumn(0);
        m_pressedAgain = isChosen(row) && QModelIndex(m_selectedByPress) != row ? QPersistentModelIndex(row)
                                                                               : QPersistentModelIndex();
        m_selectedByPress = QPersistentModelIndex();
    });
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
    // Chosen by a mouse press: the click that ends it is no second choice.
    m_selectedByPress = QGuiApplication::mouseButtons() != Qt::NoButton ? QPersistentModelIndex(chosen.siblingAtColumn(0))
                                                                          : QPersistentModelIndex();
    m_handler(chosen.siblingAtColumn(0));
}

void ListItemChoice::clicked(const QModelIndex& Index)
{
    const QModelIndex row = Index.siblingAtColumn(0);
    const bool again = m_pressedAgain.isValid() && QModelIndex(m_pressedAgain) == row;
    m_pressedAgain = QPersistentModelIndex();
    if (again && isChosen(row))
        m_handler(row);
}
