#include "platform/widgets/FlexGridHeader.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

FlexGridHeader::FlexGridHeader(Qt::Orientation orientation, FlexGrid* grid)
    : QHeaderView(orientation, grid), m_grid(grid)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize FlexGridHeader::sizeHint() const
{
    if (orientation() == Qt::Horizontal)
        return QSize(100, m_grid->FixedRowsHeightPx());
    return QSize(m_grid->FixedColsWidthPx() + m_grid->FrozenColsWidthPx(), 100);
}

void FlexGridHeader::cellAt(const QPoint& pos, int& row, int& col) const
{
    row = -1;
    col = -1;
    if (orientation() == Qt::Horizontal) {
        col = logicalIndexAt(pos.x());
        int y = 0;
        for (int r = 0; r < m_grid->FixedRows(); ++r) {
            if (m_grid->RowHidden(r))
                continue;
            const int h = m_grid->RowHeightPx(r);
            if (pos.y() >= y && pos.y() < y + h) {
                row = r;
                break;
            }
            y += h;
        }
    } else {
        row = logicalIndexAt(pos.y());
        int x = 0;
        for (int c = 0; c < m_grid->FixedCols() + m_grid->FrozenCols(); ++c) {
            if (m_grid->ColHidden(c))
                continue;
            const int w = m_grid->ColWidthPx(c);
            if (pos.x() >= x && pos.x() < x + w) {
                col = c;
                break;
            }
            x += w;
        }
    }
    if (row < 0 || col < 0)
        row = col = -1;
}

void FlexGridHeader::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    QList<int> rows, cols;
    QList<QPair<int, int>> rowSpans, colSpans;
    if (orientation() == Qt::Horizontal) {
        int y = 0;
        for (int r = 0; r < m_grid->FixedRows(); ++r) {
            if (m_grid->RowHidden(r))
                continue;
            const int h = m_grid->RowHeightPx(r);
            rows << r;
            rowSpans << qMakePair(y, h);
            y += h;
        }
        for (int c = m_grid->FixedCols(); c < m_grid->Cols(); ++c) {
            if (isSectionHidden(c))
                continue;
            cols << c;
            colSpans << qMakePair(sectionViewportPosition(c), sectionSize(c));
        }
    } else {
        int x = 0;
        for (int c = 0; c < m_grid->FixedCols(); ++c) {
            if (m_grid->ColHidden(c))
                continue;
            const int w = m_grid->ColWidthPx(c);
            cols << c;
            colSpans << qMakePair(x, w);
            x += w;
        }
        // The rows in view and a margin around them, so that merged header
        // cells that begin above the view are found.
        int first = logicalIndexAt(0);
        int last = logicalIndexAt(viewport()->height() - 1);
        if (first < 0)
            first = m_grid->FixedRows();
        if (last < 0)
            last = m_grid->Rows() - 1;
        first = std::max(m_grid->FixedRows(), first - 50);
        last = std::min(m_grid->Rows() - 1, last + 50);
        for (int r = first; r <= last; ++r) {
            if (isSectionHidden(r))
                continue;
            rows << r;
            rowSpans << qMakePair(sectionViewportPosition(r), sectionSize(r));
        }
        // The frozen columns: data cells, right of the fixed ones, on the
        // grid's background below the last row.
        const int height = viewport()->height();
        if (m_grid->FrozenCols() > 0)
            p.fillRect(QRect(x, 0, viewport()->width() - x, height), SystemColors::ToQColor(m_grid->BackColorBkg()));
        for (int c = m_grid->FixedCols(); c < m_grid->FixedCols() + m_grid->FrozenCols(); ++c) {
            if (m_grid->ColHidden(c))
                continue;
            const int w = m_grid->ColWidthPx(c);
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const auto& [y, h] = rowSpans.at(i);
                if (y + h > 0 && y < height)
                    m_grid->paintDataCell(&p, QRect(x, y, w, h), rows.at(i), c);
            }
            x += w;
        }
    }
    m_grid->paintFixedArea(&p, rows, cols, rowSpans, colSpans, viewport()->rect());
}

bool FlexGridHeader::frozenAt(const QPoint& pos) const
{
    return orientation() == Qt::Vertical && m_grid->FrozenCols() > 0 && pos.x() >= m_grid->FixedColsWidthPx();
}

int FlexGridHeader::handleAt(const QPoint& pos) const
{
    const bool allowed = orientation() == Qt::Horizontal ? m_grid->canResizeColumns() : m_grid->canResizeRows();
    if (!allowed)
        return -1;
    if (frozenAt(pos))
        return -1;
    const int at = orientation() == Qt::Horizontal ? pos.x() : pos.y();
    const int section = logicalIndexAt(at);
    if (section < 0)
        return -1;
    const int start = sectionViewportPosition(section);
    const int end = start + sectionSize(section);
    if (end - at <= 3)
        return section;
    if (at - start <= 3) {
        // The boundary with the previous visible section.
        for (int v = visualIndex(section) - 1; v >= 0; --v) {
            const int s = logicalIndex(v);
            if (!isSectionHidden(s))
                return s >= (orientation() == Qt::Horizontal ? m_grid->FixedCols() : m_grid->FixedRows()) ? s
                                                                                                        : -1;
        }
    }
    return -1;
}

void FlexGridHeader::mousePressEvent(QMouseEvent* e)
{
    const int handle = e->button() == Qt::LeftButton ? handleAt(e->position().toPoint()) : -1;
    if (handle >= 0) {
        bool cancel = false;
        if (orientation() == Qt::Horizontal)
            emit m_grid->BeforeUserResize(-1, handle, cancel);
        else
            emit m_grid->BeforeUserResize(handle, -1, cancel);
        if (!cancel) {
            m_resizing = handle;
            QHeaderView::mousePressEvent(e);
        }
        return;
    }
    if (frozenAt(e->position().toPoint())) {
        m_forwarding = true;
        m_grid->frozenMouseEvent(e);
        return;
    }
    m_forwarding = false;
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    m_grid->fixedMousePress(e, row, col);
}

void FlexGridHeader::mouseMoveEvent(QMouseEvent* e)
{
    if (m_resizing >= 0 || e->buttons() == Qt::NoButton) {
        QHeaderView::mouseMoveEvent(e);
        return;
    }
    if (m_forwarding) {
        m_grid->frozenMouseEvent(e);
        return;
    }
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    m_grid->fixedMouseMove(e, row, col);
}

void FlexGridHeader::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_resizing >= 0) {
        QHeaderView::mouseReleaseEvent(e);
        const int section = m_resizing;
        m_resizing = -1;
        emit userResized(section);
        return;
    }
    if (m_forwarding) {
        m_forwarding = false;
        m_grid->frozenMouseEvent(e);
        return;
    }
    m_grid->fixedMouseRelease(e);
}

void FlexGridHeader::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (frozenAt(e->position().toPoint())) {
        m_forwarding = true;
        m_grid->frozenMouseEvent(e);
        return;
    }
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    m_grid->fixedMouseDoubleClick(e, row, col);
}
