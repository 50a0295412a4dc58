#pragma once
// The fixed rows (above the data, horizontal) or the fixed columns (left of
// the data, vertical) of a FlexGrid. The sections are the grid's columns
// (rows); the header paints the fixed cells of every data column (row),
// merging header cells with equal texts, and passes mouse presses on to the
// grid. Column (row) boundaries may be dragged when the grid allows it.
// The vertical header also draws the grid's frozen columns right of the
// fixed ones; mouse events over them go to the grid as events on cells.

#include <QHeaderView>

class FlexGrid;

class FlexGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    FlexGridHeader(Qt::Orientation orientation, FlexGrid* grid);

    QSize sizeHint() const override;
    // The fixed row (column) and the data column (row) at a point of the
    // header; -1 outside.
    void cellAt(const QPoint& pos, int& row, int& col) const;

signals:
    void userResized(int section);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int handleAt(const QPoint& pos) const;
    // Whether a point lies over the frozen columns.
    bool frozenAt(const QPoint& pos) const;

    FlexGrid* m_grid;
    int m_resizing = -1;
    bool m_forwarding = false; // a press over a frozen cell: its moves and release follow
};
