/*
 * Measures the header lines of each visible column and widens the column where the longest does
 * not fit; it never narrows one.
 */
#include "pages/conditions/GridHeaderFit.h"

#include "platform/widgets/FlexGrid.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>

void GridHeaderFit::FitColumns(FlexGrid* Grid)
{
    const QFontMetrics metrics(Grid->font());
    for (int c = 0; c < Grid->Cols(); ++c) {
        if (Grid->ColHidden(c) || Grid->ColWidth(c) <= 0)
            continue;
        int needed = 0;
        for (int r = 0; r < Grid->FixedRows(); ++r) {
            const QString text = Grid->TextMatrix(r, c);
            if (text.isEmpty())
                continue;
            if ((c > 0 && Grid->TextMatrix(r, c - 1) == text) ||
                (c + 1 < Grid->Cols() && Grid->TextMatrix(r, c + 1) == text))
                continue;
            for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
                needed = std::max(needed, metrics.horizontalAdvance(line) + 10);
        }
        // Widths are held at 15 units per pixel. A line of 60 pixels plus 10 of padding needs
        // 1050, so a column of 1005 grows to 1050.
        if (needed * 15 > Grid->ColWidth(c))
            Grid->setColWidth(c, needed * 15);
    }
}
