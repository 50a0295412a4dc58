/*
 * Paints a cell in two parts: the grid draws the text into a rectangle moved to the right, then
 * the delegate fills the freed strip at the left and puts the icon on it. For the strip to match
 * the text part, the delegate works out from the grid's selection, focus and colour settings
 * whether the cell shows as selected.
 */
#include "pages/data/GridCellIconDelegate.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kIconSize = 16;
// Two pixels before the icon, its 16 pixels and one pixel after it make 19.
constexpr int kStrip = kIconSize + 3;

} // namespace

GridCellIconDelegate::GridCellIconDelegate(FlexGrid* Grid, IconOf Icon)
    : QStyledItemDelegate(Grid), m_grid(Grid), m_icon(std::move(Icon))
{
}

void GridCellIconDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    const int row = Index.row(), col = Index.column();
    // Rows above FixedRows() are headings, so m_icon is not called for them.
    const QIcon icon = m_icon && row >= m_grid->FixedRows() ? m_icon(row) : QIcon();
    const QRect rect = Option.rect;
    if (icon.isNull() || rect.width() <= kStrip) {
        m_grid->paintDataCell(Painter, rect, row, col);
        return;
    }
    // The text part as the grid paints a cell, the icon in a strip before it
    // on the background the cell has.
    m_grid->paintDataCell(Painter, rect.adjusted(kStrip, 0, 0, 0), row, col);
    int r1, c1, r2, c2;
    m_grid->GetSelection(r1, c1, r2, c2);
    bool inSelection = row >= r1 && row <= r2 && col >= c1 && col <= c2;
    // In these two modes the whole row counts as selected, whatever the column.
    if (m_grid->SelectionMode() == 1 || m_grid->SelectionMode() == 3)
        inSelection = row >= r1 && row <= r2;
    const QWidget* focus = QApplication::focusWidget();
    const bool focused = focus && (focus == m_grid || m_grid->isAncestorOf(focus));
    const bool current = row == m_grid->Row() && col == m_grid->Col();
    const bool highlight = m_grid->HighLight() == 1 || (m_grid->HighLight() == 2 && focused);
    // In mode 0 with a focus rectangle, the current cell keeps its ordinary background although it
    // lies in the selection.
    const bool selected =
        highlight && inSelection && !(current && m_grid->FocusRect() != 0 && m_grid->SelectionMode() == 0);
    const qint32 own = m_grid->Cell(FlexGrid::CellBackColor, row, col).toInt();
    // A cell colour of 0 means that the cell has none of its own; the selection colour wins over
    // both others.
    const qint32 back = selected ? m_grid->BackColorSel() : (own ? own : m_grid->BackColor());
    const QRect strip(rect.left(), rect.top(), kStrip, rect.height());
    Painter->save();
    Painter->setClipRect(strip);
    Painter->fillRect(strip, SystemColors::ToQColor(back));
    if (m_grid->GridLines() != 0) {
        Painter->setPen(SystemColors::ToQColor(m_grid->GridColor()));
        Painter->drawLine(strip.bottomLeft(), strip.bottomRight());
    }
    // The icon shrinks in low rows: a height of 14 gives 12 pixels with one pixel free above and
    // below.
    const int size = std::min(kIconSize, rect.height() - 2);
    icon.paint(Painter, QRect(strip.left() + 2, strip.top() + (strip.height() - size) / 2, size, size));
    Painter->restore();
}
