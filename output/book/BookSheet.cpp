/*
 * Keeps a sheet's cells in a dense grid that grows on demand, with sizes, merges, pictures and
 * page breaks in side tables that refer to 1-based rows and columns. Writers extend the grid
 * through grow, which keeps its rows equally long; readers get a blank cell or a default size
 * where nothing is stored. CopyRows and DeleteRows work through the grid and then the side tables,
 * since nothing else ties them together. The address helpers turn column numbers into letters and
 * back for messages and templates.
 */
#include "output/book/BookSheet.h"

#include "output/book/BookError.h"

#include <QRegularExpression>

#include <algorithm>

// Letters have no zero digit, so 1 is taken off before each division: 28 gives digit 1 (B) and
// leaves 1, which gives A, hence "AB". Zero or less gives an empty string.
QString ColumnLetters(int column)
{
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

// Lower case and surrounding spaces are accepted. When the pattern does not match, row and column
// are untouched; "A0" matches but fails on its row after both were written.
bool ParseCellAddress(const QString& text, int& row, int& column)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]{1,3})([0-9]{1,7})$"));
    const auto match = pattern.match(text.trimmed().toUpper());
    if (!match.hasMatch())
        return false;
    column = 0;
    // Base 26 with A as 1: "AA" goes from 1 to 1 * 26 + 1 = 27, the reverse of ColumnLetters.
    for (const QChar c : match.capturedView(1))
        column = column * 26 + (c.unicode() - u'A' + 1);
    row = match.captured(2).toInt();
    return row >= 1;
}

QString CellRange::Address() const
{
    const QString first = ColumnLetters(left) + QString::number(top);
    if (top == bottom && left == right)
        return first;
    return first + QLatin1Char(':') + ColumnLetters(right) + QString::number(bottom);
}

namespace {

// One shared cell that lives as long as the program, so that Cell can return a reference even
// outside the grid.
const BookCell& blankCell()
{
    static const BookCell blank;
    return blank;
}

void checkRow(int row)
{
    if (row < 1)
        throw BookError(9, QStringLiteral("行番号 %1 はシートの範囲外です。").arg(row));
}

} // namespace

// At least 1 on both sides, so a sheet without rows or columns still gives a valid range.
CellRange BookSheet::UsedRange() const
{
    return {1, 1, std::max(1, RowCount()), std::max(1, ColumnCount())};
}

void BookSheet::Resize(int rows, int columns)
{
    grow(rows, columns);
}

// Never shrinks. Existing rows are widened before new ones are added, and the new ones take the
// updated m_columns, so each row has that many cells afterwards.
void BookSheet::grow(int rows, int columns)
{
    if (columns > m_columns) {
        m_columns = columns;
        for (auto& row : m_rows)
            row.resize(size_t(m_columns));
    }
    if (rows > RowCount())
        m_rows.resize(size_t(rows), std::vector<BookCell>(size_t(m_columns)));
}

// The reference points into the grid, so growing it or deleting rows can invalidate it.
const BookCell& BookSheet::Cell(int row, int column) const
{
    if (row < 1 || column < 1 || row > RowCount() || column > m_columns)
        return blankCell();
    return m_rows[size_t(row - 1)][size_t(column - 1)];
}

void BookSheet::SetValue(int row, int column, const BookValue& value)
{
    checkRow(row);
    if (column < 1)
        throw BookError(9, QStringLiteral("列番号 %1 はシートの範囲外です。").arg(column));
    // A blank beyond the grid is dropped because that cell already reads as blank; inside the grid
    // it overwrites the old value.
    if (row > RowCount() || column > m_columns) {
        if (value.IsEmpty())
            return;
        grow(row, column);
    }
    m_rows[size_t(row - 1)][size_t(column - 1)].value = value;
}

void BookSheet::SetStyle(int row, int column, int style)
{
    checkRow(row);
    if (column < 1)
        throw BookError(9, QStringLiteral("列番号 %1 はシートの範囲外です。").arg(column));
    if (row > RowCount() || column > m_columns) {
        // Style 0 is what a cell outside the grid already shows, so it needs no growth.
        if (style == 0)
            return;
        grow(row, column);
    }
    m_rows[size_t(row - 1)][size_t(column - 1)].style = style;
}

// The inner rows may differ in length. Each value goes through SetValue, so blanks clear cells
// inside the grid but do not extend it.
void BookSheet::SetValues(int row, int column, const std::vector<std::vector<BookValue>>& values)
{
    for (size_t r = 0; r < values.size(); ++r)
        for (size_t c = 0; c < values[r].size(); ++c)
            SetValue(row + int(r), column + int(c), values[r][c]);
}

// The range must not be reversed, as its row and column counts become vector sizes. Parts outside
// the grid come back blank.
std::vector<std::vector<BookValue>> BookSheet::Values(const CellRange& range) const
{
    std::vector<std::vector<BookValue>> values(size_t(range.Rows()), std::vector<BookValue>(size_t(range.Columns())));
    for (int r = range.top; r <= range.bottom; ++r)
        for (int c = range.left; c <= range.right; ++c)
            values[size_t(r - range.top)][size_t(c - range.left)] = Cell(r, c).value;
    return values;
}

double BookSheet::RowHeight(int row) const
{
    const auto it = m_rowHeights.find(row);
    return it == m_rowHeights.end() ? DefaultRowHeight : it->second;
}

// A negative height is stored as 0, which differs from a height not set. Setting a size does not
// grow the grid.
void BookSheet::SetRowHeight(int row, double points)
{
    checkRow(row);
    m_rowHeights[row] = std::max(0.0, points);
}

double BookSheet::ColumnWidth(int column) const
{
    const auto it = m_columnWidths.find(column);
    return it == m_columnWidths.end() ? DefaultColumnWidth : it->second;
}

void BookSheet::SetColumnWidth(int column, double points)
{
    if (column < 1)
        throw BookError(9, QStringLiteral("列番号 %1 はシートの範囲外です。").arg(column));
    m_columnWidths[column] = std::max(0.0, points);
}

// Starts as if each row above had the default height, then adds the difference for those that were
// set. With row 2 at 20 points, row 4 begins at 3 * 13.5 + 6.5 = 47. The map is ordered by row, so
// the loop can stop at the first one not above.
double BookSheet::RowTop(int row) const
{
    double top = DefaultRowHeight * (row - 1);
    for (auto it = m_rowHeights.begin(); it != m_rowHeights.end() && it->first < row; ++it)
        top += it->second - DefaultRowHeight;
    return top;
}

double BookSheet::ColumnLeft(int column) const
{
    double left = DefaultColumnWidth * (column - 1);
    for (auto it = m_columnWidths.begin(); it != m_columnWidths.end() && it->first < column; ++it)
        left += it->second - DefaultColumnWidth;
    return left;
}

void BookSheet::Merge(const CellRange& range)
{
    if (range.top < 1 || range.left < 1 || range.bottom < range.top || range.right < range.left)
        throw BookError(1004, QStringLiteral("結合範囲 %1 が正しくありません。").arg(range.Address()));
    for (const auto& other : m_merges) {
        // Two ranges are apart if one ends before the other starts, in rows or in columns. A1:B2
        // and B2:C3 share B2 and are refused.
        const bool apart = range.bottom < other.top || other.bottom < range.top || range.right < other.left
                           || other.right < range.left;
        if (!apart)
            throw BookError(1004, QStringLiteral("結合範囲 %1 が %2 と重なります。").arg(range.Address(), other.Address()));
    }
    m_merges.push_back(range);
}

// Merges never overlap, so the first hit is the only one. The pointer is good only until the list
// of merges changes.
const CellRange* BookSheet::MergeAt(int row, int column) const
{
    for (const auto& range : m_merges)
        if (range.Contains(row, column))
            return &range;
    return nullptr;
}

void BookSheet::SetRowBreaks(std::vector<int> rows)
{
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_rowBreaks = std::move(rows);
}

void BookSheet::CopyRows(int first, int count, int destination)
{
    checkRow(first);
    checkRow(destination);
    if (count <= 0)
        return;
    const int last = first + count - 1;
    if (destination <= last && destination + count - 1 >= first)
        throw BookError(1004, QStringLiteral("行のコピー先がコピー元と重なります。"));
    // Copying rows 3 and 4 to row 10 gives a shift of 7; it is negative when copying upwards.
    const int shift = destination - first;
    // Growth must come before the loop, which indexes the destination rows directly. A source
    // wholly below the grid is blank and needs none.
    if (first <= RowCount())
        grow(destination + count - 1, m_columns);
    for (int r = first; r <= last; ++r) {
        if (r <= RowCount())
            m_rows[size_t(r + shift - 1)] = m_rows[size_t(r - 1)];
        else if (r + shift <= RowCount())
            m_rows[size_t(r + shift - 1)].assign(size_t(m_columns), BookCell());
        // A source row of default height also removes a height set at the destination.
        const auto height = m_rowHeights.find(r);
        if (height != m_rowHeights.end())
            m_rowHeights[r + shift] = height->second;
        else
            m_rowHeights.erase(r + shift);
    }
    // Merges of the destination give way to the copied ones.
    std::erase_if(m_merges, [&](const CellRange& m) { return m.bottom >= destination && m.top <= destination + count - 1; });
    // Collected apart, because adding to m_merges while walking it would invalidate the loop. A
    // merge that sticks out of the source block is not copied.
    std::vector<CellRange> copied;
    for (const auto& m : m_merges)
        if (m.top >= first && m.bottom <= last)
            copied.push_back({m.top + shift, m.left, m.bottom + shift, m.right});
    m_merges.insert(m_merges.end(), copied.begin(), copied.end());
    std::vector<BookPicture> pictures;
    for (const auto& p : m_pictures)
        if (p.row >= first && p.row <= last) {
            BookPicture copy = p;
            copy.row += shift;
            pictures.push_back(copy);
        }
    m_pictures.insert(m_pictures.end(), pictures.begin(), pictures.end());
}

void BookSheet::DeleteRows(int first, int count)
{
    checkRow(first);
    if (count <= 0)
        return;
    const int last = first + count - 1;
    if (first <= RowCount()) {
        const int end = std::min(last, RowCount());
        m_rows.erase(m_rows.begin() + (first - 1), m_rows.begin() + end);
    }
    // Rebuilt under new row numbers; heights of the deleted rows are left out.
    std::map<int, double> heights;
    for (const auto& [row, height] : m_rowHeights) {
        if (row < first)
            heights[row] = height;
        else if (row > last)
            heights[row - count] = height;
    }
    m_rowHeights = std::move(heights);
    std::vector<CellRange> merges;
    for (auto m : m_merges) {
        if (m.bottom < first) {
            merges.push_back(m);
        } else if (m.top > last) {
            m.top -= count;
            m.bottom -= count;
            merges.push_back(m);
        } else {
            // A merge cut by the deletion keeps what remains of it.
            const int top = m.top < first ? m.top : first;
            // Deleting rows 3 and 4 turns A2:B6 into A2:B4. For A3:B4 the bottom becomes 2, above
            // the top of 3, so nothing remains; A2:A3 shrinks to a single cell and is dropped as
            // well.
            const int bottom = m.bottom > last ? m.bottom - count : first - 1;
            if (bottom >= top && (bottom > top || m.right > m.left))
                merges.push_back({top, m.left, bottom, m.right});
        }
    }
    m_merges = std::move(merges);
    std::vector<BookPicture> pictures;
    for (auto p : m_pictures) {
        // A picture goes when the row of its top-left corner is deleted, even if it reaches
        // further down.
        if (p.row >= first && p.row <= last)
            continue;
        if (p.row > last)
            p.row -= count;
        pictures.push_back(p);
    }
    m_pictures = std::move(pictures);
    std::vector<int> breaks;
    for (const int row : m_rowBreaks) {
        if (row < first)
            breaks.push_back(row);
        else if (row > last)
            breaks.push_back(row - count);
    }
    SetRowBreaks(std::move(breaks));
}
