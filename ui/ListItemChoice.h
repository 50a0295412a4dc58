#pragma once
// A list's item choice, by the mouse or by the keyboard. The windows act on
// an item the user chooses in a list (a glass class shows its name and
// values, the viewer shows a construction, the picker's OK becomes usable);
// a choice by the keyboard (arrows, Page Up/Down, Home/End, type-ahead) is
// a choice as much as a click, so both run one handler:
// - the selection moved to an item (by a key, or by the mouse press that
//   selects it) runs it once with that item;
// - a click on the item that was selected already runs it again (the click
//   changes no selection, but the user chose the item once more);
// - the click that selected the item does not run it a second time.
// A selection made while the view's signals are blocked (a window filling
// or showing its list under a QSignalBlocker) runs nothing.

#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QAbstractItemView;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

class ListItemChoice final : public QObject
{
public:
    // Handler gets the first-column index of the chosen row. The choice
    // lives as long as View; View has its model already.
    ListItemChoice(QAbstractItemView* View, std::function<void(const QModelIndex&)> Handler);

    static void Connect(QListWidget* List, std::function<void(QListWidgetItem*)> Handler);
    static void Connect(QTreeWidget* Tree, std::function<void(QTreeWidgetItem*)> Handler);

private:
    void selectionChanged();
    void clicked(const QModelIndex& Index);
    bool isChosen(const QModelIndex& Index) const;

    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_handler;
    // The row a mouse press selected (and chose) last, until the view tells
    // of the press.
    QPersistentModelIndex m_selectedByPress;
    // The row of the last press when it was selected before it: its click
    // chooses it again.
    QPersistentModelIndex m_pressedAgain;
};
