#include "output/book/BookRenderer.h"

#include "platform/widgets/NumberFormat.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <map>

namespace BookRenderer {

namespace {

struct Extent
{
    double width = 0;
    double height = 0;
};

CellRange printRange(const BookSheet& sheet)
{
    return sheet.PageSetup().printArea.value_or(sheet.UsedRange());
}

QSizeF paperPoints(const BookSheet& sheet)
{
    return SheetLayout(sheet).fullRect(QPageLayout::Point).size();
}

double fitScale(const BookSheet& sheet, double width, double height)
{
    const BookPageSetup& setup = sheet.PageSetup();
    const QSizeF paper = paperPoints(sheet);
    double scale = std::max(10, setup.zoom) / 100.0;
    const double availableWidth = paper.width() - setup.leftMargin - setup.rightMargin;
    const double availableHeight = paper.height() - setup.topMargin - setup.bottomMargin;
    if (width * scale > availableWidth && width > 0)
        scale = availableWidth / width;
    if (height * scale > availableHeight && height > 0)
        scale = std::min(scale, availableHeight / height);
    return std::max(scale, 0.05);
}

QString cellText(const Book& book, const BookCell& cell)
{
    switch (cell.value.kind) {
    case BookValue::Kind::Text:
        return cell.value.text;
    case BookValue::Kind::Number: {
        const QString& format = book.Style(cell.style).NumberFormat;
        if (format.isEmpty())
            return QString::number(cell.value.number, 'g', 15);
        return NumberFormat::Apply(cell.value.number, format);
    }
    default:
        return QString();
    }
}

QFont fontFor(const BookStyle& style, bool number, const QPaintDevice* device)
{
    QFont font(QString::fromLatin1(style.Mono && number ? NumberFamily : TextFamily));
    // Sizes are in the painter's units (sheet points): undo the device
    // resolution that QFont applies on its own.
    font.setPointSizeF(style.FontSize * 72.0 / std::max(1, device->logicalDpiY()));
    font.setBold(style.Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double lineWidth(BookStyle::Line line)
{
    switch (line) {
    case BookStyle::Line::Thin:
        return 0.5;
    case BookStyle::Line::Medium:
        return 1.0;
    case BookStyle::Line::Thick:
        return 1.75;
    case BookStyle::Line::Double:
        return 0.5;
    case BookStyle::Line::None:
        break;
    }
    return 0.0;
}

void drawLine(QPainter& painter, BookStyle::Line line, QPointF a, QPointF b)
{
    if (line == BookStyle::Line::None)
        return;
    // Flat ends: the edges of neighbouring cells meet without overlapping,
    // which would darken the joins of anti-aliased lines.
    QPen pen(Qt::black, lineWidth(line));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    if (line == BookStyle::Line::Double) {
        const bool horizontal = a.y() == b.y();
        const QPointF d = horizontal ? QPointF(0, 0.75) : QPointF(0.75, 0);
        painter.drawLine(a - d, b - d);
        painter.drawLine(a + d, b + d);
    } else {
        painter.drawLine(a, b);
    }
}

void drawHeaderText(QPainter& painter, const QString& codes, const BookPage& page, const QRectF& box,
                    Qt::Alignment alignment)
{
    if (codes.isEmpty())
        return;
    double size = 0;
    const QString text = HeaderText(codes, page.number, page.count, &size);
    BookStyle style;
    style.FontSize = size > 0 ? size : 10.0;
    painter.setFont(fontFor(style, false, painter.device()));
    painter.setPen(Qt::black);
    painter.drawText(box, int(alignment) | Qt::TextSingleLine, text);
}

} // namespace

QFont FittingFont(const QFont& Font, const QString& Text, double Width, const QPaintDevice* Device)
{
    QFont font = Font;
    for (int step = 0; step < 4 && Width > 0; ++step) {
        const double width = QFontMetricsF(font, Device).horizontalAdvance(Text);
        if (width <= Width)
            break;
        font.setPointSizeF(font.pointSizeF() * Width / width * 0.98);
    }
    return font;
}

QString HeaderText(const QString& codes, int page, int pages, double* fontSize)
{
    QString text;
    if (fontSize)
        *fontSize = 0;
    for (int i = 0; i < codes.size(); ++i) {
        const QChar c = codes[i];
        if (c != QLatin1Char('&') || i + 1 >= codes.size()) {
            text += c;
            continue;
        }
        const QChar code = codes[++i];
        if (code == QLatin1Char('&')) {
            text += code;
        } else if (code == QLatin1Char('P')) {
            text += QString::number(page);
        } else if (code == QLatin1Char('N')) {
            text += QString::number(pages);
        } else if (code.isDigit()) {
            QString digits(code);
            while (i + 1 < codes.size() && codes[i + 1].isDigit())
                digits += codes[++i];
            if (fontSize)
                *fontSize = digits.toDouble();
        }
        // Other codes (alignment, fonts) carry nothing to show.
    }
    return text;
}

QPageLayout SheetLayout(const BookSheet& sheet)
{
    const BookPageSetup& setup = sheet.PageSetup();
    return QPageLayout(QPageSize(setup.paper), setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

std::vector<BookPage> SheetPages(const Book& book, int sheetIndex)
{
    const BookSheet& sheet = book.Sheet(sheetIndex);
    std::vector<BookPage> pages;
    if (sheet.RowCount() == 0 || sheet.ColumnCount() == 0)
        return pages;
    const CellRange area = printRange(sheet);
    std::vector<int> starts{area.top};
    for (const int row : sheet.RowBreaks())
        if (row > area.top && row <= area.bottom)
            starts.push_back(row);
    const double width = sheet.ColumnLeft(area.right + 1) - sheet.ColumnLeft(area.left);
    for (size_t i = 0; i < starts.size(); ++i) {
        BookPage page;
        page.sheet = sheetIndex;
        page.firstRow = starts[i];
        page.lastRow = i + 1 < starts.size() ? starts[i + 1] - 1 : area.bottom;
        page.firstColumn = area.left;
        page.lastColumn = area.right;
        page.number = int(i) + 1;
        page.count = int(starts.size());
        page.scale = fitScale(sheet, width, sheet.RowTop(page.lastRow + 1) - sheet.RowTop(page.firstRow));
        pages.push_back(page);
    }
    return pages;
}

std::vector<BookPage> BookPages(const Book& book)
{
    std::vector<BookPage> pages;
    for (int i = 0; i < book.SheetCount(); ++i) {
        auto sheetPages = SheetPages(book, i);
        pages.insert(pages.end(), sheetPages.begin(), sheetPages.end());
    }
    return pages;
}

void PaintPage(QPainter& painter, const Book& book, const BookPage& page)
{
    const BookSheet& sheet = book.Sheet(page.sheet);
    const BookPageSetup& setup = sheet.PageSetup();
    const QSizeF paper = paperPoints(sheet);
    const double dpi = painter.device()->logicalDpiX();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(dpi / 72.0, painter.device()->logicalDpiY() / 72.0);

    // Header and footer in the margins.
    const double headerWidth = paper.width() - setup.leftMargin - setup.rightMargin;
    drawHeaderText(painter, setup.rightHeader, page, QRectF(setup.leftMargin, setup.headerMargin, headerWidth, 14),
                   Qt::AlignRight | Qt::AlignTop);
    drawHeaderText(painter, setup.centerFooter, page,
                   QRectF(setup.leftMargin, paper.height() - setup.footerMargin - 14, headerWidth, 14),
                   Qt::AlignHCenter | Qt::AlignBottom);

    // The page's cells stand centred between the side margins, as printed
    // calculation sheets are.
    double pageWidth = 0;
    for (int c = page.firstColumn; c <= page.lastColumn; ++c)
        pageWidth += sheet.ColumnWidth(c);
    const double indent = std::max(0.0, (headerWidth - pageWidth * page.scale) / 2);
    painter.translate(setup.leftMargin + indent, setup.topMargin);
    painter.scale(page.scale, page.scale);

    // Cell edges of the page, relative to its top-left corner.
    const int rows = page.lastRow - page.firstRow + 1;
    const int columns = page.lastColumn - page.firstColumn + 1;
    std::vector<double> ys(size_t(rows) + 1);
    std::vector<double> xs(size_t(columns) + 1);
    for (int r = 0; r < rows; ++r)
        ys[size_t(r) + 1] = ys[size_t(r)] + sheet.RowHeight(page.firstRow + r);
    for (int c = 0; c < columns; ++c)
        xs[size_t(c) + 1] = xs[size_t(c)] + sheet.ColumnWidth(page.firstColumn + c);
    auto cellRect = [&](int top, int left, int bottom, int right) {
        top = std::max(top, page.firstRow) - page.firstRow;
        left = std::max(left, page.firstColumn) - page.firstColumn;
        bottom = std::min(bottom, page.lastRow) - page.firstRow;
        right = std::min(right, page.lastColumn) - page.firstColumn;
        return QRectF(QPointF(xs[size_t(left)], ys[size_t(top)]), QPointF(xs[size_t(right) + 1], ys[size_t(bottom) + 1]));
    };
    // The merges that reach into the page, looked up per cell.
    std::vector<CellRange> merges;
    for (const CellRange& m : sheet.Merges())
        if (m.bottom >= page.firstRow && m.top <= page.lastRow)
            merges.push_back(m);
    auto mergeAt = [&](int r, int c) -> const CellRange* {
        for (const CellRange& m : merges)
            if (m.Contains(r, c))
                return &m;
        return nullptr;
    };
    auto isBlank = [&](int r, int c) {
        return sheet.Cell(r, c).value.kind == BookValue::Kind::Empty && !mergeAt(r, c);
    };
    // One font per look and kind of value.
    std::map<std::pair<int, bool>, QFont> fonts;
    auto fontOf = [&](int style, bool number) -> const QFont& {
        auto it = fonts.find({style, number});
        if (it == fonts.end())
            it = fonts.emplace(std::make_pair(style, number), fontFor(book.Style(style), number, painter.device())).first;
        return it->second;
    };

    // Texts.
    painter.setPen(Qt::black);
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
        for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
            const BookCell& cell = sheet.Cell(r, c);
            const CellRange* merge = mergeAt(r, c);
            if (merge && (r != std::max(merge->top, page.firstRow) || c != std::max(merge->left, page.firstColumn)))
                continue;
            const BookCell& shown = merge ? sheet.Cell(merge->top, merge->left) : cell;
            const QString text = cellText(book, shown);
            if (text.isEmpty())
                continue;
            const BookStyle& style = book.Style(shown.style);
            const bool number = shown.value.kind == BookValue::Kind::Number;
            QRectF box = merge ? cellRect(merge->top, merge->left, merge->bottom, merge->right) : cellRect(r, c, r, c);
            int flags = 0;
            switch (style.H) {
            case BookStyle::HAlign::Left:
                flags |= Qt::AlignLeft;
                break;
            case BookStyle::HAlign::Center:
                flags |= Qt::AlignHCenter;
                break;
            case BookStyle::HAlign::Right:
                flags |= Qt::AlignRight;
                break;
            case BookStyle::HAlign::General:
                flags |= number ? Qt::AlignRight : Qt::AlignLeft;
                break;
            }
            flags |= style.V == BookStyle::VAlign::Top      ? Qt::AlignTop
                     : style.V == BookStyle::VAlign::Bottom ? Qt::AlignBottom
                                                            : Qt::AlignVCenter;
            const QFont& font = fontOf(shown.style, number);
            painter.setFont(font);
            if (style.Wrap) {
                flags |= Qt::TextWordWrap;
            } else if (!merge && !number && (flags & Qt::AlignLeft)) {
                // A text longer than its cell runs on over empty neighbours.
                const double needed = QFontMetricsF(font, painter.device()).horizontalAdvance(text) + 3.0;
                int last = c;
                while (box.width() < needed && last < page.lastColumn && isBlank(r, last + 1)) {
                    ++last;
                    box.setRight(xs[size_t(last - page.firstColumn) + 1]);
                }
            }
            const QRectF inner = box.adjusted(1.5, 0.5, -1.5, -0.5);
            painter.save();
            // Clipping a number would cut off its leading digits and print
            // another value.
            if (number && !style.Wrap)
                painter.setFont(FittingFont(font, text, inner.width(), painter.device()));
            painter.setClipRect(box);
            painter.drawText(inner, flags, text);
            painter.restore();
        }
    }

    // Borders; an edge between two cells of one merge is not drawn.
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
        for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
            const BookCell& cell = sheet.Cell(r, c);
            if (cell.style == 0)
                continue;
            const BookStyle& style = book.Style(cell.style);
            const QRectF box = cellRect(r, c, r, c);
            const CellRange* merge = mergeAt(r, c);
            auto inside = [&](int rr, int cc) { return merge && merge->Contains(rr, cc); };
            if (!inside(r - 1, c))
                drawLine(painter, style.Top, box.topLeft(), box.topRight());
            if (!inside(r + 1, c))
                drawLine(painter, style.Bottom, box.bottomLeft(), box.bottomRight());
            if (!inside(r, c - 1))
                drawLine(painter, style.Left, box.topLeft(), box.bottomLeft());
            if (!inside(r, c + 1))
                drawLine(painter, style.Right, box.topRight(), box.bottomRight());
        }
    }

    // Pictures.
    const double pageTop = sheet.RowTop(page.firstRow);
    const double pageLeft = sheet.ColumnLeft(page.firstColumn);
    for (const BookPicture& picture : sheet.Pictures()) {
        if (picture.row < page.firstRow || picture.row > page.lastRow)
            continue;
        const QRectF target(sheet.ColumnLeft(picture.column) + picture.offsetX - pageLeft,
                            sheet.RowTop(picture.row) + picture.offsetY - pageTop, picture.width, picture.height);
        painter.drawImage(target, picture.image);
    }
    painter.restore();
}

bool Paint(const Book& book, const std::vector<BookPage>& pages, QPagedPaintDevice& device)
{
    if (pages.empty())
        return true;
    // A printer keeps the paper of its first page for the whole job (a PDF
    // writer takes each page's own): a page of the other orientation is
    // turned a quarter onto it, as it comes out of a printer.
    const bool fixedPaper = dynamic_cast<QPrinter*>(&device) != nullptr;
    const QPageLayout first = SheetLayout(book.Sheet(pages.front().sheet));
    device.setPageLayout(first);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QPageLayout layout = SheetLayout(book.Sheet(pages[i].sheet));
        if (i > 0) {
            if (!fixedPaper)
                device.setPageLayout(layout);
            if (!device.newPage())
                return false;
        }
        const bool turned = fixedPaper && layout.orientation() != first.orientation();
        if (turned) {
            painter.save();
            painter.translate(first.fullRectPixels(device.logicalDpiX()).width(), 0);
            painter.rotate(90);
        }
        PaintPage(painter, book, pages[i]);
        if (turned)
            painter.restore();
    }
    return painter.end();
}

bool WritePdf(const Book& book, const QString& path)
{
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Kelvane"));
    writer.setResolution(600);
    return Paint(book, BookPages(book), writer);
}

QImage PageImage(const Book& book, const BookPage& page, int dotsPerInch)
{
    const QSizeF paper = paperPoints(book.Sheet(page.sheet));
    QImage image(int(paper.width() * dotsPerInch / 72.0 + 0.5), int(paper.height() * dotsPerInch / 72.0 + 0.5),
                 QImage::Format_RGB32);
    const int dotsPerMeter = int(dotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, book, page);
    painter.end();
    return image;
}

} // namespace BookRenderer
