#pragma once
// Paints the cells of one grid column with a 16-pixel icon before the text.
// The icon of a row is asked for at every paint (from the row's own cells),
// so it follows its row through inserts, deletes, pastes and sorts. Cells
// without an icon are painted as the grid paints them.

#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

class FlexGrid;

class GridCellIconDelegate : public QStyledItemDelegate
{
public:
    using IconOf = std::function<QIcon(int Row)>;
    GridCellIconDelegate(FlexGrid* Grid, IconOf Icon);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    FlexGrid* m_grid;
    IconOf m_icon;
};
