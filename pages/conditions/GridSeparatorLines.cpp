/*
 * Draws block separators over a grid from a transparent child of its viewport. The event filter
 * keeps the overlay as large as the viewport and repaints it whenever the grid paints, so the
 * lines follow scrolling.
 */
#include "pages/conditions/GridSeparatorLines.h"

#include "platform/widgets/FlexGrid.h"

#include <QEvent>
#include <QPainter>

#include <utility>

GridSeparatorLines::GridSeparatorLines(FlexGrid* Grid, std::vector<int> Columns, std::vector<int> Rows)
    : QWidget(Grid->viewport())
    , m_grid(Grid)
    , m_columns(std::move(Columns))
    , m_rows(std::move(Rows))
{
    setObjectName(QStringLiteral("GridSeparatorLines"));
    // Clicks pass through to the grid beneath; otherwise the overlay would block cell selection.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(Grid->viewport()->size());
    Grid->viewport()->installEventFilter(this);
    raise();
    show();
}

bool GridSeparatorLines::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == m_grid->viewport() && Event->type() == QEvent::Resize)
        resize(m_grid->viewport()->size());
    else if (Watched == m_grid->viewport() && Event->type() == QEvent::Paint)
        update();
    // The base class returns false, so the viewport still handles the event itself.
    return QWidget::eventFilter(Watched, Event);
}

void GridSeparatorLines::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    const FlexGrid* g = m_grid;
    // Lines cover only the span of the data cells and leave the headers free.
    const int top = g->rowViewportPosition(g->FixedRows());
    const int bottom = g->rowViewportPosition(g->Rows() - 1) + g->rowHeight(g->Rows() - 1) - 1;
    const int left = g->columnViewportPosition(g->FixedCols());
    const int right = g->columnViewportPosition(g->Cols() - 1) + g->columnWidth(g->Cols() - 1) - 1;
    for (int c : m_columns) {
        // The last pixel inside the column: position 100 and width 67 give 166.
        const int x = g->columnViewportPosition(c) + g->columnWidth(c) - 1;
        painter.drawLine(x, top, x, bottom);
    }
    for (int r : m_rows) {
        const int y = g->rowViewportPosition(r) + g->rowHeight(r) - 1;
        painter.drawLine(left, y, right, y);
    }
}
