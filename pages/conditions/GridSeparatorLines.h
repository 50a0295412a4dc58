#pragma once
// Separator lines drawn over the data cells of a grid: one pixel in the
// system button-shadow colour on the right edge of given data columns and
// on the bottom edge of given data rows (across the data columns), to mark
// the blocks of a handbook table. The lines lie on a child of the grid's
// viewport that lets every mouse event through and follows the viewport's
// size.

#include <QWidget>

#include <vector>

class FlexGrid;

class GridSeparatorLines : public QWidget
{
public:
    // Columns and rows are grid indexes (data columns and rows).
    GridSeparatorLines(FlexGrid* Grid, std::vector<int> Columns, std::vector<int> Rows);

    const std::vector<int>& Columns() const { return m_columns; }
    const std::vector<int>& Rows() const { return m_rows; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    FlexGrid* m_grid;
    std::vector<int> m_columns;
    std::vector<int> m_rows;
};
