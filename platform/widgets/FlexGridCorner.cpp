#include "platform/widgets/FlexGridCorner.h"

#include "platform/widgets/FlexGrid.h"

#include <QMouseEvent>
#include <QPainter>

FlexGridCorner::FlexGridCorner(FlexGrid* grid) : QWidget(grid), m_grid(grid) {}

void FlexGridCorner::cellAt(const QPoint& pos, int& row, int& col) const
{
    row = col = -1;
    int y = 0;
    for (int r = 0; r < m_grid->FixedRows(); ++r) {
        if (m_grid->RowHidden(r))
            continue;
        const int h = m_grid->RowHeightPx(r);
        if (pos.y() >= y && pos.y() < y + h)
            row = r;
        y += h;
    }
    int x = 0;
    for (int c = 0; c < m_grid->FixedCols() + m_grid->FrozenCols(); ++c) {
        if (m_grid->ColHidden(c))
            continue;
        const int w = m_grid->ColWidthPx(c);
        if (pos.x() >= x && pos.x() < x + w)
            col = c;
        x += w;
    }
    if (row < 0 || col < 0)
        row = col = -1;
}

void FlexGridCorner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QList<int> rows, cols;
    QList<QPair<int, int>> rowSpans, colSpans;
    int y = 0;
    for (int r = 0; r < m_grid->FixedRows(); ++r) {
        if (m_grid->RowHidden(r))
            continue;
        rows << r;
        rowSpans << qMakePair(y, m_grid->RowHeightPx(r));
        y += m_grid->RowHeightPx(r);
    }
    int x = 0;
    for (int c = 0; c < m_grid->FixedCols() + m_grid->FrozenCols(); ++c) {
        if (m_grid->ColHidden(c))
            continue;
        cols << c;
        colSpans << qMakePair(x, m_grid->ColWidthPx(c));
        x += m_grid->ColWidthPx(c);
    }
    m_grid->paintFixedArea(&p, rows, cols, rowSpans, colSpans);
}

void FlexGridCorner::mousePressEvent(QMouseEvent* e)
{
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    m_grid->fixedMousePress(e, row, col);
}

void FlexGridCorner::mouseMoveEvent(QMouseEvent* e)
{
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    m_grid->fixedMouseMove(e, row, col);
}

void FlexGridCorner::mouseReleaseEvent(QMouseEvent* e)
{
    m_grid->fixedMouseRelease(e);
}

void FlexGridCorner::mouseDoubleClickEvent(QMouseEvent* e)
{
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    m_grid->fixedMouseDoubleClick(e, row, col);
}
