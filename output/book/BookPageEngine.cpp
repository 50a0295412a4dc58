/*
 * Fills a template sheet page by page through a buffer. BeginSheet takes the template's values
 * into m_buffer and its field addresses into m_fields; SetField and ClearFields change the buffer
 * alone, and FlushPage writes it to the sheet. The template rows stay on top as the source of
 * every NewPage copy until EndSheet deletes them, so EndSheet runs once per sheet, after the last
 * flush. m_pageCount is the number of the page being filled and decides where flushes and pictures
 * land.
 */
#include "output/book/BookPageEngine.h"

#include "output/book/BookError.h"

#include <algorithm>
#include <cmath>

namespace {

// The right header that names the project; "&" of the name doubled so that
// it prints as itself and never starts a header code.
QString projectHeader(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&9件名：") + escaped;
}

} // namespace

std::optional<int> BookPageEngine::FieldNumber(const BookValue& value)
{
    if (value.kind != BookValue::Kind::Text && value.kind != BookValue::Kind::Formula)
        return std::nullopt;
    const QString& text = value.text;
    if (!text.startsWith(QLatin1Char('#')))
        return std::nullopt;
    int i = 1;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    QString digits;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += text[i++];
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit also accepts digits of other scripts, such as full-width ones; the code limit
        // keeps ASCII digits only, so "#１２" gives 0.
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
        } else
            break;
    }
    bool ok = false;
    const double number = digits.toDouble(&ok);
    // "#12a" gives 12 and "#abc" gives 0. With the default rounding mode halves go to even, so
    // "#2.5" is field 2.
    return ok ? int(std::nearbyint(number)) : 0;
}

BookSheet& BookPageEngine::sheet() const
{
    if (!m_sheet)
        throw BookError(91, QStringLiteral("シートが始まっていません。"));
    return *m_sheet;
}

void BookPageEngine::BeginSheet(const QString& title)
{
    if (TitleChanged)
        TitleChanged(title);
    // The engine keeps a plain pointer to a sheet the book owns, so the sheet must stay in the
    // book while it is being filled.
    m_sheet = &m_book.SheetNamed(title);
    const CellRange used = m_sheet->UsedRange();
    m_buffer = m_sheet->Values(used);
    m_pageHeight = used.Rows();
    m_pageWidth = used.Columns();

    BookPageSetup& setup = m_sheet->PageSetup();
    setup.paper = m_settings.paper;
    const auto& m = m_settings.margins;
    // The paper is turned a quarter, and each margin stays with its paper edge: the portrait left
    // m[0] becomes the top, the top m[2] the right, the right m[1] the bottom and the bottom m[3]
    // the left.
    if (setup.landscape) {
        setup.leftMargin = m[3];
        setup.rightMargin = m[2];
        setup.topMargin = m[0];
        setup.bottomMargin = m[1];
    } else {
        setup.leftMargin = m[0];
        setup.rightMargin = m[1];
        setup.topMargin = m[2];
        setup.bottomMargin = m[3];
    }
    setup.headerMargin = m[4];
    setup.footerMargin = m[5];
    // The cover sheet goes without the project name. The else branch also removes a right header
    // that came with the template.
    if (title != QStringLiteral("表紙") && m_settings.projectNameInHeader)
        setup.rightHeader = projectHeader(m_settings.projectName);
    else
        setup.rightHeader.clear();
    // Needs the margins and the header text settled above. With a header margin of 10, a top
    // margin of 20 grows to 26 while one of 40 stays.
    if (!setup.rightHeader.isEmpty())
        setup.topMargin = std::max(setup.topMargin, setup.headerMargin + HeaderFooterLine);
    if (!setup.centerFooter.isEmpty())
        setup.bottomMargin = std::max(setup.bottomMargin, setup.footerMargin + HeaderFooterLine);

    m_fields.clear();
    for (int r = 0; r < m_pageHeight; ++r)
        for (int c = 0; c < m_pageWidth; ++c) {
            auto& cell = m_buffer[size_t(r)][size_t(c)];
            const auto number = FieldNumber(cell);
            if (!number)
                continue;
            // Addresses are kept 1-based, the buffer is 0-based. The number counts, not the
            // spelling: "#5" and "# 5" collide, as do two fields without a number, both being 0.
            if (!m_fields.emplace(*number, std::make_pair(r + 1, c + 1)).second)
                throw BookError(457, QStringLiteral("シート '%1' のフィールド #%2 が重複しています。").arg(title).arg(*number));
            // Blanks the marker in the buffer, so that a field no builder sets is flushed as an
            // empty cell.
            cell = BookValue();
        }
    // NewPage works out its target row from the count, so the count must be 0 before page 1.
    m_pageCount = 0;
    NewPage();
}

void BookPageEngine::NewPage()
{
    BookSheet& s = sheet();
    // With a page height of 50, the first call copies to row 51 and the second to row 101. The
    // count is raised only afterwards.
    s.CopyRows(1, m_pageHeight, m_pageHeight * (m_pageCount + 1) + 1);
    // Only field cells are blanked; fixed texts and formulas in the buffer carry over to the next
    // page.
    ClearFields(0, 0, 0, 0);
    m_rowOffset = 0;
    m_columnOffset = 0;
    ++m_pageCount;
    if (ProcessEvents)
        ProcessEvents();
}

void BookPageEngine::FlushPage()
{
    // The template still fills the first page height, so page 2 of 50 rows starts at row 101. The
    // whole buffer is written, so flushing again replaces the page.
    sheet().SetValues(m_pageHeight * m_pageCount + 1, 1, m_buffer);
}

void BookPageEngine::EndSheet()
{
    BookSheet& s = sheet();
    // Must come first: the print area and the breaks below count rows without the template.
    s.DeleteRows(1, m_pageHeight);
    BookPageSetup& setup = s.PageSetup();
    setup.printArea = s.UsedRange();
    setup.zoom = 100;
    // Three pages of 50 rows give breaks at rows 51 and 101.
    std::vector<int> breaks;
    for (int i = 1; i < m_pageCount; ++i)
        breaks.push_back(m_pageHeight * i + 1);
    s.SetRowBreaks(std::move(breaks));
    s.SetColumnBreaks({});
    // Comes last, so that the receiver gets the final set-up.
    if (SheetFinished)
        SheetFinished(s);
}

std::pair<int, int> BookPageEngine::bufferCell(int number, int rowOffset, int columnOffset) const
{
    // at() throws for an unknown number, so callers look the field up first or walk m_fields.
    const auto& [row, column] = m_fields.at(number);
    const int r = row + rowOffset;
    const int c = column + columnOffset;
    // On a page of 50 rows, a field in row 48 shifted by 3 would be row 51, which is refused.
    if (r < 1 || c < 1 || r > m_pageHeight || c > m_pageWidth)
        throw BookError(9, QStringLiteral("フィールド #%1 の位置 (%2, %3) がページの外です。").arg(number).arg(r).arg(c));
    return {r, c};
}

void BookPageEngine::ClearFields(int first, int last, int rowOffset, int columnOffset)
{
    // As 0 stands for every field, field 0 cannot be cleared on its own.
    const bool all = first == 0 || last == 0;
    for (const auto& [number, address] : m_fields) {
        if (!all && (number < first || number > last))
            continue;
        // Clears only the cells at this one shift; values set under another offset need a call
        // with that offset.
        const auto [r, c] = bufferCell(number, rowOffset, columnOffset);
        m_buffer[size_t(r - 1)][size_t(c - 1)] = BookValue();
    }
}

QVariant BookPageEngine::GetField(int number, bool useOffset) const
{
    if (!m_fields.count(number))
        return QString();
    const auto [r, c] = useOffset ? bufferCell(number, m_rowOffset, m_columnOffset) : bufferCell(number, 0, 0);
    return m_buffer[size_t(r - 1)][size_t(c - 1)].ToVariant();
}

void BookPageEngine::SetField(int number, bool useOffset, const QVariant& value)
{
    if (!m_fields.count(number))
        return;
    const auto [r, c] = useOffset ? bufferCell(number, m_rowOffset, m_columnOffset) : bufferCell(number, 0, 0);
    m_buffer[size_t(r - 1)][size_t(c - 1)] = BookValue::FromVariant(value);
}

bool BookPageEngine::FindField(int number, int& row, int& column) const
{
    const auto it = m_fields.find(number);
    if (it == m_fields.end()) {
        row = 1;
        column = 1;
        return false;
    }
    row = it->second.first;
    column = it->second.second;
    return true;
}

void BookPageEngine::ParseFieldAddress(const QString& address, int& row, int& column)
{
    // Without a comma, left(-1) returns the whole text, so "7" gives row 7 and column 0. A part
    // that is no number gives 0.
    const int comma = address.indexOf(QLatin1Char(','));
    row = address.left(comma).trimmed().toInt();
    column = comma < 0 ? 0 : address.mid(comma + 1).trimmed().toInt();
}

void BookPageEngine::AddFieldPicture(int number, const QString& fileName, double width, double height,
                                     bool keepAspect, int rowOffset, int columnOffset)
{
    QImage image;
    if (!image.load(fileName))
        throw BookError(53, QStringLiteral("画像ファイル '%1' が読めません。").arg(fileName));
    AddFieldPicture(number, image, width, height, keepAspect, rowOffset, columnOffset);
}

void BookPageEngine::AddFieldPicture(int number, const QImage& image, double width, double height,
                                     bool keepAspect, int rowOffset, int columnOffset)
{
    // Pictures go straight to the sheet and not into the buffer, so they need no flush but must be
    // added before NewPage moves on.
    BookSheet& s = sheet();
    int row1 = 1, column1 = 1, row2 = 1, column2 = 1;
    FindField(number, row1, column1);
    FindField(number + 1, row2, column2);
    // Skips the template and the earlier pages: on page 1 with height 50, a field in row 10 lies
    // in sheet row 60.
    const int base = m_pageHeight * m_pageCount;
    const int topRow = base + row1 + rowOffset;
    const int leftColumn = column1 + columnOffset;
    const int bottomRow = base + row2 + rowOffset;
    const int rightColumn = column2 + columnOffset;
    if (topRow < 1 || leftColumn < 1 || bottomRow < 1 || rightColumn < 1)
        throw BookError(9, QStringLiteral("画像の位置がシートの外です。"));

    double left = s.ColumnLeft(leftColumn);
    double top = s.RowTop(topRow);
    // The box runs from the near edge of the first cell to the far edge of the last, both cells
    // included.
    double boxWidth = s.ColumnLeft(rightColumn) + s.ColumnWidth(rightColumn) - left;
    double boxHeight = s.RowTop(bottomRow) + s.RowHeight(bottomRow) - top;
    // Half of the 2 % goes to each side, so a box 200 wide moves in by 2 and becomes 196.
    left += (boxWidth - boxWidth * 0.98) / 2;
    top += (boxHeight - boxHeight * 0.98) / 2;
    boxWidth *= 0.98;
    boxHeight *= 0.98;
    if (keepAspect && width > 0 && height > 0) {
        // The side with the smaller scale fills the box. For 4 : 3 in a box of 200 by 100, the
        // height limits (33.3 against 50), so the width becomes 133.3 and left moves by 33.3. Only
        // the ratio of width to height matters, not their unit.
        if (boxHeight / height >= boxWidth / width) {
            const double newHeight = height * boxWidth / width;
            top += (boxHeight - newHeight) / 2;
            boxHeight = newHeight;
        } else {
            const double newWidth = width * boxHeight / height;
            left += (boxWidth - newWidth) / 2;
            boxWidth = newWidth;
        }
    }
    BookPicture picture;
    picture.image = image;
    picture.row = topRow;
    picture.column = leftColumn;
    // Offsets are measured from the corner of the anchor cell, not from the sheet's.
    picture.offsetX = left - s.ColumnLeft(leftColumn);
    picture.offsetY = top - s.RowTop(topRow);
    picture.width = boxWidth;
    picture.height = boxHeight;
    s.AddPicture(picture);
}
