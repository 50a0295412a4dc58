#include "ui/GridColumnFit.h"

#include "platform/modUtilityForm.h"
#include "platform/widgets/ComboListSpec.h"
#include "platform/widgets/FlexGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// The room a data cell keeps beside its text: 3 pixels each side of the
// text, the picture with its margins, the drop-down button (as wide as the
// cell is high, at most 18 pixels) with its gap.
constexpr int TextMargins = 6;

int pictureWidth(const QIcon& Picture, int CellHeight)
{
    const QList<QSize> sizes = Picture.availableSizes();
    QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    const int room = std::max(0, CellHeight - 2);
    if (size.height() > room && size.height() > 0)
        size = QSize(size.width() * room / size.height(), room);
    return size.width() + 1;
}

bool hasList(const FlexGrid& Grid, int Col)
{
    const QString list = Grid.ColComboList(Col);
    return Grid.Editable() != 0 && !list.isEmpty();
}

} // namespace

int GridColumnFit::NeededWidthPx(const FlexGrid& Grid, int Col)
{
    if (Col < 0 || Col >= Grid.Cols())
        return 0;
    int needs = 0;
    // Header lines of the column's own (not merged) titles.
    const QFontMetrics header(Grid.horizontalHeader()->font());
    for (int r = 0; r < Grid.FixedRows(); ++r) {
        const QString text = Grid.TextMatrix(r, Col);
        if (text.trimmed().isEmpty())
            continue;
        if ((Col > 0 && Grid.TextMatrix(r, Col - 1) == text)
            || (Col + 1 < Grid.Cols() && Grid.TextMatrix(r, Col + 1) == text))
            continue;
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
            needs = std::max(needs, header.horizontalAdvance(line) + 4 + 2);
    }
    if (Grid.ColDataType(Col) == FlexGrid::DataTypeBoolean || Grid.ColPictureOnly(Col))
        return needs;

    const QFontMetrics metrics(Grid.font());
    const bool list = hasList(Grid, Col);
    int rowHeight = Grid.RowHeightPx(-1);
    int widest = 0;
    for (int r = Grid.FixedRows(); r < Grid.Rows(); ++r) {
        if (Grid.RowHidden(r))
            continue;
        const QString text = Grid.DisplayText(r, Col);
        int width = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
        const QIcon picture = Grid.CellPicture(r, Col);
        if (!picture.isNull())
            width += pictureWidth(picture, Grid.RowHeightPx(r));
        widest = std::max(widest, width);
        rowHeight = Grid.RowHeightPx(r);
    }
    if (list) {
        // The entries a cell shows: those of a list with item data (the cell
        // shows the entry of its ID) or of a list that takes no typed text;
        // an editable list without item data may turn a chosen entry into
        // another text (a factor), which the cell then shows.
        const QString listText = Grid.ColComboList(Col);
        const ComboListSpec parsed = ParseComboList(listText);
        if (listText != ComboListButton() && listText != QStringLiteral("|..."))
            for (const ComboListItem& item : parsed.Items)
                if (item.HasItemData || !parsed.Editable)
                    widest = std::max(widest, metrics.horizontalAdvance(item.Text));
    }
    if (widest == 0)
        return needs;
    int data = widest + TextMargins;
    if (list)
        data += std::min(rowHeight, 18) - 2;
    return std::max(needs, data);
}

void GridColumnFit::WidenToTexts(FlexGrid& Grid, const QList<int>& Cols)
{
    QList<int> cols = Cols;
    if (cols.isEmpty())
        for (int c = 0; c < Grid.Cols(); ++c)
            cols << c;
    for (int c : cols) {
        if (c < 0 || c >= Grid.Cols() || Grid.ColHidden(c))
            continue;
        const int needs = NeededWidthPx(Grid, c);
        if (needs > Grid.ColWidthPx(c))
            Grid.setColWidth(c, modUtilityForm::PixelsToTwipsX(needs));
    }
}

void GridColumnFit::FitToRoom(FlexGrid& Grid, const QList<int>& DesignWidths, int RoomPx)
{
    const int cols = Grid.Cols();
    std::vector<int> design(static_cast<size_t>(cols), 0), lack(static_cast<size_t>(cols), 0);
    int total = 0;
    long long lacking = 0;
    for (int c = 0; c < cols; ++c) {
        design[size_t(c)] = c < DesignWidths.size() ? modUtilityForm::TwipsToPixelsX(DesignWidths[c]) : Grid.ColWidthPx(c);
        if (Grid.ColHidden(c))
            continue;
        total += design[size_t(c)];
        lack[size_t(c)] = std::max(0, NeededWidthPx(Grid, c) - design[size_t(c)]);
        lacking += lack[size_t(c)];
    }
    const int spare = std::max(0, RoomPx - total);
    for (int c = 0; c < cols; ++c) {
        if (c >= DesignWidths.size())
            continue;
        int width = design[size_t(c)];
        if (lacking > 0 && lack[size_t(c)] > 0)
            width += lacking <= spare ? lack[size_t(c)] : int(lack[size_t(c)] * spare / lacking);
        Grid.setColWidth(c, modUtilityForm::PixelsToTwipsX(width));
    }
}
