#pragma once
// The fixed cells where the fixed rows and the fixed columns of a FlexGrid
// meet (top left), and the fixed-row cells above the frozen columns.

#include <QWidget>

class FlexGrid;

class FlexGridCorner : public QWidget
{
    Q_OBJECT

public:
    explicit FlexGridCorner(FlexGrid* grid);
    void cellAt(const QPoint& pos, int& row, int& col) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    FlexGrid* m_grid;
};
