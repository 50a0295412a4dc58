#pragma once
// Paints the cells of one grid column with a 16-pixel icon before the text:
// the icon is the QIcon held in the cell's data (FlexGrid::CellData), which
// moves with its row when rows are inserted, deleted or sorted. Cells without
// an icon are painted as the grid paints them.

#include <QStyledItemDelegate>

class FlexGrid;

class GridCellIconDelegate : public QStyledItemDelegate
{
public:
    explicit GridCellIconDelegate(FlexGrid* Grid);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    FlexGrid* m_grid;
};
