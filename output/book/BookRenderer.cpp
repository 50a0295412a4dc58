#include "output/book/BookRenderer.h"

#include "data/modDataAccess.h"
#include "output/book/CheckedFileDevice.h"
#include "output/book/PdfJoiner.h"
#include "output/book/BookScratchFolder.h"
#include "output/book/PdfUnicodeMaps.h"
#include "platform/DaoError.h"
#include "platform/widgets/NumberFormat.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <optional>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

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

// The times painting and measuring asked the font system (TakeFontLookups).
std::atomic<qsizetype> fontLookups{0};

void countLookup()
{
    fontLookups.fetch_add(1, std::memory_order_relaxed);
}

QFont fontFor(const BookStyle& style, bool number, const QPaintDevice* device)
{
    countLookup();
    QFont font(QString::fromLatin1(style.Mono && number ? NumberFamily : TextFamily));
    // Sizes are in the painter's units (sheet points): undo the device
    // resolution that QFont applies on its own.
    font.setPointSizeF(style.FontSize * 72.0 / std::max(1, device->logicalDpiY()));
    font.setBold(style.Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Glyphs straight from the font's character map: shaping would draw
    // the digits of a Latin run with substitute glyphs that no character
    // maps to, and a PDF reader could not tell which digits they are.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Made for the device, so that measuring and drawing on it share the
    // font's engine instead of looking it up again for each text.
    return QFont(font, device);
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

// One font per look and kind of value, for one paint device, and the
// widths of texts in those fonts. Every measure the font system makes takes
// a lock that all threads painting pages share; a font measured often
// keeps the advance of each character it met, so that the width of a text
// is summed from them (the glyphs are taken straight from the character
// map, unshaped, so a text is as wide as the sum of its characters). A font
// met once or twice (a size a text is tried at while it is fitted) is
// measured by the font system.
class FontCache
{
public:
    FontCache(const Book& book, const QPaintDevice* device) : m_book(book), m_device(device) {}
    const QFont& of(int style, bool number)
    {
        auto it = m_fonts.find({style, number});
        if (it == m_fonts.end())
            it = m_fonts.emplace(std::make_pair(style, number), fontFor(m_book.Style(style), number, m_device)).first;
        return it->second;
    }
    const QPaintDevice* device() const { return m_device; }

    double width(const QFont& font, QStringView text)
    {
        if (text.isEmpty())
            return 0;
        Widths& widths = m_widths[{font.family(), font.bold(), font.pointSizeF()}];
        if (++widths.uses <= MeasuredWhole) {
            countLookup();
            return QFontMetricsF(font, m_device).horizontalAdvance(text.toString());
        }
        double sum = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text.at(i).unicode();
            qsizetype units = 1;
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                units = 2;
            }
            auto it = widths.advances.find(c);
            if (it == widths.advances.end()) {
                if (!widths.metrics)
                    widths.metrics.emplace(font, m_device);
                countLookup();
                it = widths.advances.emplace(c, widths.metrics->horizontalAdvance(text.mid(i, units).toString())).first;
            }
            sum += it->second;
            i += units - 1;
        }
        return sum;
    }

private:
    // The uses of a font that are measured by the font system.
    static constexpr int MeasuredWhole = 2;
    struct Widths
    {
        int uses = 0;
        std::optional<QFontMetricsF> metrics;
        std::unordered_map<char32_t, double> advances;
    };

    const Book& m_book;
    const QPaintDevice* m_device;
    std::map<std::pair<int, bool>, QFont> m_fonts;
    std::map<std::tuple<QString, bool, double>, Widths> m_widths;
};

// Texts are laid out on the em box of the CJK faces: the ink of a line
// lies between 0.88 em above its baseline and 0.12 em below it, and the
// lines of a wrapped text stand LinePitch em apart.
constexpr double InkAscent = 0.88;
constexpr double InkDescent = 0.12;
constexpr double LinePitch = 1.2;

// The em of a font in the painter's units.
double emOf(const QFont& font, const QPaintDevice* device)
{
    return font.pointSizeF() * device->logicalDpiY() / 72.0;
}

double blockHeight(qsizetype lines, double em)
{
    return double(std::max<qsizetype>(lines, 1) - 1) * LinePitch * em + (InkAscent + InkDescent) * em;
}

// Where a line may break: between two characters of a Japanese text, at a
// blank, never inside a word of Latin letters and digits ("OW-01", "1,500")
// nor inside a unit in brackets ("[W/(㎡・K)]"). A closing mark stays with
// the character before it, an opening one with the character after it.
bool isIdeographic(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF)
        || (c >= 0x20000 && c <= 0x3FFFF);
}

bool closes(char32_t c)
{
    static const std::u32string marks = U"、。，．・：；？！）」』】〕｝〉》ー～ぁぃぅぇぉっゃゅょァィゥェォッャュョ％";
    return marks.find(c) != std::u32string::npos;
}

bool opens(char32_t c)
{
    static const std::u32string marks = U"（「『【〔｛〈《";
    return marks.find(c) != std::u32string::npos;
}

// The pieces of one line of text that a break may separate; blanks are
// pieces of their own.
QStringList breakPieces(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    QStringList pieces;
    QString piece;
    int depth = 0; // inside brackets
    bool glue = false; // the next character joins the piece
    char32_t last = 0; // the last character of the piece
    auto flush = [&] {
        if (!piece.isEmpty())
            pieces << piece;
        piece.clear();
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        const QString s = QString::fromUcs4(&c, 1);
        if (depth > 0) {
            piece += s;
            last = c;
            if (c == U'[')
                ++depth;
            else if (c == U']')
                --depth;
            continue;
        }
        if (c == U' ' || c == U'\u3000') {
            flush();
            pieces << s;
            glue = false;
            continue;
        }
        if (c == U'[') {
            if (!glue)
                flush();
            piece += s;
            last = c;
            depth = 1;
            glue = false;
            continue;
        }
        const bool ideographic = isIdeographic(c);
        const bool joins = glue || piece.isEmpty() || closes(c) || (!ideographic && !isIdeographic(last));
        if (!joins)
            flush();
        piece += s;
        last = c;
        glue = opens(c);
    }
    flush();
    return pieces;
}

// The lines of a text broken to Width; a piece wider than Width stands on
// a line of its own, or is broken between characters
// (the last resort of a text that does not fit even at the smallest size;
// HardBreaks). A line's width is the sum of its pieces' widths, measured whole where the
// sum comes close to Width, so that a long text takes time in proportion
// to its length.
QStringList wrapText(const QString& text, const std::function<double(const QString&)>& measure, double width,
                     bool hardBreaks = false)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        double lineWidth = 0;
        QString blank;
        auto place = [&](const QString& piece) {
            const QString joined = line.isEmpty() ? piece : line + blank + piece;
            double joinedWidth = lineWidth + measure(line.isEmpty() ? piece : blank + piece);
            if (!line.isEmpty() && joinedWidth > width * 0.98 && joinedWidth < width * 1.02)
                joinedWidth = measure(joined);
            if (line.isEmpty() || joinedWidth <= width) {
                line = joined;
                lineWidth = joinedWidth;
            } else {
                lines << line;
                line = piece;
                lineWidth = measure(piece);
            }
            blank.clear();
        };
        for (const QString& piece : breakPieces(paragraph)) {
            if (piece.trimmed().isEmpty()) {
                blank += piece;
                continue;
            }
            if (hardBreaks && measure(piece) > width) {
                for (const uint c : piece.toUcs4()) {
                    const char32_t point = c;
                    place(QString::fromUcs4(&point, 1));
                }
                continue;
            }
            place(piece);
        }
        lines << line;
    }
    return lines;
}

struct FittedText
{
    QFont font;
    QStringList lines;
};

// The smallest size (em, in sheet points) a text is drawn at.
constexpr double SmallestEm = 3.0;

// A text as it is printed: a tab is a blank, other control characters
// (a foreign document's) show nothing; line breaks stay.
QString printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            out += QLatin1Char(' ');
        else if (c == QLatin1Char('\n') || !(c.unicode() < 0x20 || c.unicode() == 0x7F))
            out += c;
    }
    return out;
}

// A text of no more characters than this is measured whole: its cost is
// that of a cell's room anyway.
constexpr qsizetype ShortText = 256;

// The characters measured at once while a long text's showable beginning
// is sought.
constexpr qsizetype MeasuredRun = 64;

// The beginning of Text that can show in Box at the smallest size, with
// every line full: the rest never prints, and is not measured. A short
// text is kept whole without a measure (most texts: a cell's own); a long
// one is measured a run of characters at a time.
QString showable(const QFont& font, const QString& text, const QRectF& box, FontCache& fonts)
{
    const QPaintDevice* device = fonts.device();
    if (text.size() <= ShortText)
        return text;
    QFont smallest = font;
    const double em = emOf(font, device);
    if (em > SmallestEm)
        smallest.setPointSizeF(font.pointSizeF() * SmallestEm / em);
    const double lines = std::floor(box.height() / (LinePitch * emOf(smallest, device))) + 1;
    const double room = box.width() * (lines + 1);
    double used = 0;
    qsizetype i = 0;
    while (i < text.size() && used <= room) {
        if (text.at(i) == QLatin1Char('\n')) {
            used += box.width();
            ++i;
            continue;
        }
        qsizetype end = std::min(text.size(), i + MeasuredRun);
        if (end < text.size() && text.at(end).isLowSurrogate())
            ++end;
        const qsizetype lineEnd = QStringView(text).sliced(i, end - i).indexOf(QLatin1Char('\n'));
        if (lineEnd >= 0)
            end = i + lineEnd;
        used += fonts.width(smallest, QStringView(text).sliced(i, end - i));
        i = end;
    }
    return text.left(i);
}

// The longest text fitText has laid out (TakeLongestTextLaidOut).
std::atomic<qsizetype> longestLaidOut{0};

// Lays a text out in Box: in its own font on one line (or its own lines)
// when that fits; else broken into lines where the box has room for more
// than one line (always for a wrapping look); else, and as long as it does
// not fit, in a smaller font, down to the smallest size. A text that does
// not fit even then is broken between any characters, and what the box
// cannot hold is left out, its end marked with "…".
FittedText fitText(const QFont& font, const QString& whole, const QRectF& box, bool wrapping, FontCache& fonts)
{
    const QPaintDevice* device = fonts.device();
    const QString shown = printable(whole);
    const QString text = showable(font, shown, box, fonts);
    const bool cut = text.size() < shown.size();
    for (qsizetype longest = longestLaidOut; longest < text.size()
                                              && !longestLaidOut.compare_exchange_weak(longest, text.size());) {
    }
    FittedText fit{font, text.split(QLatin1Char('\n'))};
    const double smallest = std::min(SmallestEm, emOf(font, device));
    for (int step = 0; step < 80 && box.width() > 0 && box.height() > 0; ++step) {
        const double em = emOf(fit.font, device);
        const std::function<double(const QString&)> measure = [&](const QString& t) { return fonts.width(fit.font, t); };
        auto widest = [&](const QStringList& lines) {
            double w = 0;
            for (const QString& line : lines)
                w = std::max(w, measure(line));
            return w;
        };
        auto fits = [&](const QStringList& lines) {
            return widest(lines) <= box.width() && blockHeight(lines.size(), em) <= box.height() + 0.01;
        };
        const QStringList plain = text.split(QLatin1Char('\n'));
        if (!cut && fits(plain)) {
            fit.lines = plain;
            return fit;
        }
        const bool breaks = wrapping || box.height() >= blockHeight(plain.size() + 1, em);
        if (breaks && !cut) {
            const QStringList wrapped = wrapText(text, measure, box.width());
            if (fits(wrapped)) {
                fit.lines = wrapped;
                return fit;
            }
        }
        if (em <= smallest * 1.0001) {
            // The smallest size: broken anywhere, as many lines as the box
            // holds, the last one ending with "…" when text is left out.
            QStringList lines = breaks ? wrapText(text, measure, box.width(), true) : plain;
            const QFontMetricsF metrics(fit.font, device);
            countLookup();
            qsizetype room = 1;
            while (room < lines.size() && blockHeight(room + 1, em) <= box.height() + 0.01)
                ++room;
            const bool more = cut || lines.size() > room;
            lines = lines.mid(0, room);
            for (QString& line : lines)
                line = metrics.elidedText(line, Qt::ElideRight, box.width());
            if (more && !lines.last().endsWith(QChar(0x2026))) {
                const QString ellipsis(QChar(0x2026));
                QString& last = lines.last();
                while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > box.width())
                    last.chop(last.size() > 1 && last.at(last.size() - 1).isLowSurrogate() ? 2 : 1);
                last += ellipsis;
            }
            fit.lines = lines;
            return fit;
        }
        // Smaller by steps, so that a text that may break takes the
        // largest font in which its lines fit; straight to the size of a
        // line that is only a little too wide; never below the smallest.
        const double ratio = box.width() / widest(plain);
        double next = fit.font.pointSizeF() * (ratio > 0.95 && ratio < 1 ? ratio * 0.995 : 0.95);
        next = std::max(next, fit.font.pointSizeF() * smallest / em);
        fit.font.setPointSizeF(next);
    }
    return fit;
}

// Sets Font on the painter unless it is set already: every font set is a
// new font for the paint device, which the font system must look up again.
void useFont(QPainter& painter, const QFont& font)
{
    if (painter.font() != font) {
        countLookup();
        painter.setFont(font);
    }
}

// Draws the lines of a fitted text in Box, aligned by Flags.
void drawFittedText(QPainter& painter, const FittedText& fit, const QRectF& box, int flags, PdfUnicodeMaps* drawn,
                    FontCache& fonts)
{
    useFont(painter, fit.font);
    const double em = emOf(fit.font, painter.device());
    const double height = blockHeight(fit.lines.size(), em);
    double top = box.top() + (box.height() - height) / 2;
    if (flags & Qt::AlignTop)
        top = box.top();
    else if (flags & Qt::AlignBottom)
        top = box.bottom() - height;
    double baseline = top + InkAscent * em;
    for (const QString& line : fit.lines) {
        double x = box.left();
        if (flags & Qt::AlignRight)
            x = box.right() - fonts.width(fit.font, line);
        else if (flags & Qt::AlignHCenter)
            x = box.center().x() - fonts.width(fit.font, line) / 2;
        painter.drawText(QPointF(x, baseline), line);
        baseline += LinePitch * em;
    }
    if (drawn)
        drawn->AddDrawn(fit.font, fit.lines.join(QLatin1Char('\n')));
}

void drawHeaderText(QPainter& painter, const QString& codes, const BookPage& page, const QRectF& box,
                    Qt::Alignment alignment, PdfUnicodeMaps* drawn, FontCache& fonts)
{
    if (codes.isEmpty())
        return;
    double size = 0;
    const QString text = HeaderText(codes, page.number, page.count, &size);
    BookStyle style;
    style.FontSize = size > 0 ? size : 10.0;
    painter.setPen(Qt::black);
    const QFont font = fontFor(style, false, painter.device());
    drawFittedText(painter, fitText(font, text, box, false, fonts), box, int(alignment), drawn, fonts);
}

// FittingFont, the width of a text in a font given by WidthOf.
QFont fittingFont(const QFont& Font, double Width, const std::function<double(const QFont&)>& WidthOf)
{
    QFont font = Font;
    for (int step = 0; step < 4 && Width > 0; ++step) {
        const double width = WidthOf(font);
        if (width <= Width)
            break;
        font.setPointSizeF(font.pointSizeF() * Width / width * 0.98);
    }
    return font;
}

QFont fittingFont(const QFont& Font, const QString& Text, double Width, FontCache& fonts)
{
    return fittingFont(Font, Width, [&](const QFont& font) { return fonts.width(font, Text); });
}

} // namespace

qsizetype TakeLongestTextLaidOut()
{
    return longestLaidOut.exchange(0);
}

qsizetype TakeFontLookups()
{
    return fontLookups.exchange(0);
}

QFont FittingFont(const QFont& Font, const QString& Text, double Width, const QPaintDevice* Device)
{
    return fittingFont(Font, Width, [&](const QFont& font) { return QFontMetricsF(font, Device).horizontalAdvance(Text); });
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

namespace {

// The cells of one page in points from the page's top-left corner, with the
// merge of each cell of the page and of its right-hand neighbour.
class PageGrid
{
public:
    PageGrid(const BookSheet& sheet, const BookPage& page) : sheet(sheet), page(page)
    {
        const int rows = page.lastRow - page.firstRow + 1;
        columns = page.lastColumn - page.firstColumn + 1;
        ys.resize(size_t(rows) + 1);
        xs.resize(size_t(columns) + 1);
        for (int r = 0; r < rows; ++r)
            ys[size_t(r) + 1] = ys[size_t(r)] + sheet.RowHeight(page.firstRow + r);
        for (int c = 0; c < columns; ++c)
            xs[size_t(c) + 1] = xs[size_t(c)] + sheet.ColumnWidth(page.firstColumn + c);
        // One look-up per cell rather than a search of the merges.
        merges.assign(size_t(rows) * size_t(columns + 1), nullptr);
        for (const CellRange& m : sheet.Merges()) {
            if (m.bottom < page.firstRow || m.top > page.lastRow || m.right < page.firstColumn
                || m.left > page.lastColumn + 1)
                continue;
            for (int r = std::max(m.top, page.firstRow); r <= std::min(m.bottom, page.lastRow); ++r)
                for (int c = std::max(m.left, page.firstColumn); c <= std::min(m.right, page.lastColumn + 1); ++c)
                    merges[size_t(r - page.firstRow) * size_t(columns + 1) + size_t(c - page.firstColumn)] = &m;
        }
    }

    QRectF cellRect(int top, int left, int bottom, int right) const
    {
        top = std::max(top, page.firstRow) - page.firstRow;
        left = std::max(left, page.firstColumn) - page.firstColumn;
        bottom = std::min(bottom, page.lastRow) - page.firstRow;
        right = std::min(right, page.lastColumn) - page.firstColumn;
        return QRectF(QPointF(xs[size_t(left)], ys[size_t(top)]), QPointF(xs[size_t(right) + 1], ys[size_t(bottom) + 1]));
    }
    const CellRange* mergeAt(int r, int c) const
    {
        if (r < page.firstRow || r > page.lastRow || c < page.firstColumn || c > page.lastColumn + 1)
            return nullptr;
        return merges[size_t(r - page.firstRow) * size_t(columns + 1) + size_t(c - page.firstColumn)];
    }
    bool isBlank(int r, int c) const
    {
        return sheet.Cell(r, c).value.kind == BookValue::Kind::Empty && !mergeAt(r, c);
    }
    double right(int column) const { return xs[size_t(column - page.firstColumn) + 1]; }
    // Whether a border stands between the cell at (r, c) and its right-hand
    // neighbour.
    bool ruledRight(int r, int c, const Book& book) const
    {
        return book.Style(sheet.Cell(r, c).style).Right != BookStyle::Line::None
            || book.Style(sheet.Cell(r, c + 1).style).Left != BookStyle::Line::None;
    }

    const BookSheet& sheet;
    const BookPage& page;

private:
    int columns = 0;
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<const CellRange*> merges;
};

// The text a page shows at a cell, where and how: its room inside the
// cell's padding, its alignment and its font.
struct PlacedText
{
    QString text;
    QRectF inner;
    int flags = 0;
    bool number = false;
    const BookStyle* style = nullptr;
    const QFont* font = nullptr;
};

// The text of the cell at (r, c) as the page places it; nothing for a cell
// that shows no text or lies under a merge it does not begin.
std::optional<PlacedText> placeText(const Book& book, const PageGrid& grid, int r, int c, FontCache& fonts)
{
    const BookSheet& sheet = grid.sheet;
    const BookPage& page = grid.page;
    const CellRange* merge = grid.mergeAt(r, c);
    if (merge && (r != std::max(merge->top, page.firstRow) || c != std::max(merge->left, page.firstColumn)))
        return std::nullopt;
    const BookCell& shown = merge ? sheet.Cell(merge->top, merge->left) : sheet.Cell(r, c);
    PlacedText placed;
    placed.text = printable(cellText(book, shown));
    if (placed.text.isEmpty())
        return std::nullopt;
    placed.style = &book.Style(shown.style);
    placed.number = shown.value.kind == BookValue::Kind::Number;
    QRectF box = merge ? grid.cellRect(merge->top, merge->left, merge->bottom, merge->right) : grid.cellRect(r, c, r, c);
    switch (placed.style->H) {
    case BookStyle::HAlign::Left:
        placed.flags |= Qt::AlignLeft;
        break;
    case BookStyle::HAlign::Center:
        placed.flags |= Qt::AlignHCenter;
        break;
    case BookStyle::HAlign::Right:
        placed.flags |= Qt::AlignRight;
        break;
    case BookStyle::HAlign::General:
        placed.flags |= placed.number ? Qt::AlignRight : Qt::AlignLeft;
        break;
    }
    placed.flags |= placed.style->V == BookStyle::VAlign::Top      ? Qt::AlignTop
                    : placed.style->V == BookStyle::VAlign::Bottom ? Qt::AlignBottom
                                                                   : Qt::AlignVCenter;
    placed.font = &fonts.of(shown.style, placed.number);
    if (!merge && !placed.number && !placed.style->Wrap && (placed.flags & Qt::AlignLeft)) {
        // A text longer than its cell runs on over empty neighbours, never
        // across a border: a text in a ruled grid (a condition beside its
        // name) stays in its own cell and is fitted there. A wrapping text
        // stays in its cell too.
        const double needed = fonts.width(*placed.font, placed.text) + 3.0;
        int last = c;
        while (box.width() < needed && last < page.lastColumn && grid.isBlank(r, last + 1)
               && !grid.ruledRight(r, last, book)) {
            ++last;
            box.setRight(grid.right(last));
        }
    }
    placed.inner = box.adjusted(1.5, 0.5, -1.5, -0.5);
    return placed;
}

void paintPage(QPainter& painter, const Book& book, const BookPage& page, PdfUnicodeMaps* drawn, FontCache& fonts)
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
                   Qt::AlignRight | Qt::AlignTop, drawn, fonts);
    drawHeaderText(painter, setup.centerFooter, page,
                   QRectF(setup.leftMargin, paper.height() - setup.footerMargin - 14, headerWidth, 14),
                   Qt::AlignHCenter | Qt::AlignBottom, drawn, fonts);

    painter.setTransform(PageTransform(book, page), true);

    const PageGrid grid(sheet, page);
    auto cellRect = [&](int top, int left, int bottom, int right) { return grid.cellRect(top, left, bottom, right); };
    auto mergeAt = [&](int r, int c) { return grid.mergeAt(r, c); };

    // Texts.
    painter.setPen(Qt::black);
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
        for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
            const auto placed = placeText(book, grid, r, c, fonts);
            if (!placed)
                continue;
            if (placed->number && !placed->style->Wrap) {
                // A number too wide is drawn smaller: clipping it would cut
                // off its leading digits and print another value.
                useFont(painter, fittingFont(*placed->font, placed->text, placed->inner.width(), fonts));
                painter.drawText(placed->inner, placed->flags, placed->text);
                if (drawn)
                    drawn->AddDrawn(painter.font(), placed->text);
            } else {
                drawFittedText(painter,
                               fitText(*placed->font, placed->text, placed->inner, placed->style->Wrap, fonts),
                               placed->inner, placed->flags, drawn, fonts);
            }
        }
    }

    // Borders; an edge between two cells of one merge is not drawn. The
    // edges are gathered by line and drawn in one go per line, so that a
    // PDF page sets each pen once.
    std::map<BookStyle::Line, std::vector<QLineF>> edges;
    auto edge = [&](BookStyle::Line line, QPointF a, QPointF b) {
        if (line == BookStyle::Line::None)
            return;
        if (line == BookStyle::Line::Double) {
            const QPointF d = a.y() == b.y() ? QPointF(0, 0.75) : QPointF(0.75, 0);
            edges[line].emplace_back(a - d, b - d);
            edges[line].emplace_back(a + d, b + d);
        } else {
            edges[line].emplace_back(a, b);
        }
    };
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
                edge(style.Top, box.topLeft(), box.topRight());
            if (!inside(r + 1, c))
                edge(style.Bottom, box.bottomLeft(), box.bottomRight());
            if (!inside(r, c - 1))
                edge(style.Left, box.topLeft(), box.bottomLeft());
            if (!inside(r, c + 1))
                edge(style.Right, box.topRight(), box.bottomRight());
        }
    }
    for (const auto& [line, segments] : edges) {
        // Flat ends: the edges of neighbouring cells meet without
        // overlapping, which would darken the joins of anti-aliased lines.
        QPen pen(Qt::black, lineWidth(line));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLines(segments.data(), int(segments.size()));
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

bool paint(const Book& book, const std::vector<BookPage>& pages, QPagedPaintDevice& device, PdfUnicodeMaps* drawn)
{
    if (pages.empty())
        return true;
    // Every page goes on paper of its own orientation. A device that keeps
    // its paper once the job has begun (a printer driver that cannot change
    // it between pages) refuses the new layout; a page of the other
    // orientation is then turned a quarter anticlockwise onto that paper, as
    // printers print landscape pages: its top lies along the paper's left
    // edge, where portrait pages are bound, and it reads upright when the
    // bound stack is turned clockwise.
    device.setPageLayout(SheetLayout(book.Sheet(pages.front().sheet)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool fixedPaper = false;
    FontCache fonts(book, &device);
    for (size_t i = 0; i < pages.size(); ++i) {
        const QPageLayout layout = SheetLayout(book.Sheet(pages[i].sheet));
        if (i > 0) {
            if (!fixedPaper && !device.setPageLayout(layout))
                fixedPaper = true;
            if (!device.newPage())
                return false;
        }
        const QPageLayout paper = device.pageLayout();
        const bool turned = paper.orientation() != layout.orientation();
        if (turned) {
            painter.save();
            painter.translate(0, paper.fullRectPixels(device.logicalDpiY()).height());
            painter.rotate(-90);
        }
        paintPage(painter, book, pages[i], drawn, fonts);
        if (turned)
            painter.restore();
    }
    return painter.end();
}

} // namespace

std::map<std::pair<int, int>, TextFit> SheetTextFits(const Book& book, int sheetIndex)
{
    std::map<std::pair<int, int>, TextFit> fits;
    // Measured as the PDF pages are painted: at their resolution, unhinted.
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = int(600 / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    FontCache fonts(book, &device);
    for (const BookPage& page : SheetPages(book, sheetIndex)) {
        const PageGrid grid(book.Sheet(sheetIndex), page);
        for (int r = page.firstRow; r <= page.lastRow; ++r) {
            for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
                const auto placed = placeText(book, grid, r, c, fonts);
                if (!placed)
                    continue;
                const bool oneLine = !placed->text.contains(QLatin1Char('\n'));
                if (oneLine && fonts.width(*placed->font, placed->text) <= placed->inner.width()
                    && blockHeight(1, emOf(*placed->font, &device)) <= placed->inner.height() + 0.01)
                    continue;
                if (placed->number && !placed->style->Wrap) {
                    if (fittingFont(*placed->font, placed->text, placed->inner.width(), fonts).pointSizeF()
                        < placed->font->pointSizeF())
                        fits[{r, c}] = TextFit::Shrunk;
                    continue;
                }
                const FittedText fit =
                    fitText(*placed->font, placed->text, placed->inner, placed->style->Wrap, fonts);
                if (fit.font.pointSizeF() < placed->font->pointSizeF())
                    fits[{r, c}] = TextFit::Shrunk;
                else if (fit.lines.size() > 1)
                    fits[{r, c}] = TextFit::Wrapped;
            }
        }
    }
    return fits;
}

QTransform PageTransform(const Book& book, const BookPage& page)
{
    // The page's cells stand centred between the side margins, as printed
    // calculation sheets are.
    const BookSheet& sheet = book.Sheet(page.sheet);
    const BookPageSetup& setup = sheet.PageSetup();
    const double room = paperPoints(sheet).width() - setup.leftMargin - setup.rightMargin;
    const double width = sheet.ColumnLeft(page.lastColumn + 1) - sheet.ColumnLeft(page.firstColumn);
    const double indent = std::max(0.0, (room - width * page.scale) / 2);
    return QTransform(page.scale, 0, 0, page.scale, setup.leftMargin + indent, setup.topMargin);
}

void PaintPage(QPainter& painter, const Book& book, const BookPage& page)
{
    FontCache fonts(book, painter.device());
    paintPage(painter, book, page, nullptr, fonts);
}

bool Paint(const Book& book, const std::vector<BookPage>& pages, QPagedPaintDevice& device)
{
    return paint(book, pages, device, nullptr);
}

namespace {

// The fewest pages worth a part of their own: every part embeds its own
// subsets of the fonts.
constexpr size_t PagesPerPart = 40;

// Where the parts of Pages begin, and their end: Parts pieces of about equal
// length, each cut moved to the nearest start of a sheet when one lies
// close by.
std::vector<size_t> partCuts(const std::vector<BookPage>& pages, size_t parts)
{
    const size_t n = pages.size();
    std::vector<size_t> cuts{0};
    for (size_t k = 1; k < parts; ++k) {
        const size_t aim = n * k / parts;
        const size_t reach = n / (parts * 4);
        size_t cut = aim;
        for (size_t d = 0; d <= reach; ++d) {
            if (d < aim && aim - d > cuts.back() && pages[aim - d].number == 1) {
                cut = aim - d;
                break;
            }
            if (aim + d < n && pages[aim + d].number == 1) {
                cut = aim + d;
                break;
            }
        }
        if (cut > cuts.back() && cut < n)
            cuts.push_back(cut);
    }
    cuts.push_back(n);
    return cuts;
}

// Paints Pages into a PDF file of their own and mends its text layer. Every
// write into the file is checked (the engine does not report one that
// failed); false, with the reason in Error, when the file is not whole.
bool writePart(const Book& book, const std::vector<BookPage>& pages, const QString& path, QString& error)
{
    PdfUnicodeMaps drawn;
    CheckedFileDevice file;
    if (!file.Create(path)) {
        error = file.ErrorText();
        return false;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Kelvane"));
        writer.setResolution(600);
        painted = paint(book, pages, writer, &drawn);
    }
    if (!file.Finish() || !painted) {
        error = file.ErrorText();
        if (error.isEmpty())
            error = QStringLiteral("'%1' に PDF を書き込めません。").arg(path);
        return false;
    }
    // The writer names some glyphs by look-alike characters (radicals for
    // kanji); the file is mended once it is complete.
    if (QString why; !drawn.Mend(path, &why)) {
        error = why.isEmpty() ? QStringLiteral("'%1' に書き込めません。").arg(path) : why;
        return false;
    }
    return true;
}

} // namespace

bool WritePdf(const Book& book, const QString& path)
{
    return WritePdf(book, path, 0);
}

bool WritePdf(const Book& book, const QString& path, int parts)
{
    return WritePdf(book, BookPages(book), path, parts, {}).Written;
}

PdfResult WritePdf(const Book& book, const std::vector<BookPage>& pages, const QString& path, int parts,
                   const std::function<bool()>& keepGoing)
{
    PdfResult result;
    const size_t cores = size_t(std::max(1, QThread::idealThreadCount()));
    // Half as many parts again as cores: parts differ in their cost (a
    // page of a list holds more than a cover), and a thread that finishes
    // early takes one of the parts left.
    size_t wanted = parts > 0 ? size_t(parts) : std::min(cores + cores / 2, pages.size() / PagesPerPart);
    wanted = std::clamp<size_t>(wanted, 1, std::max<size_t>(pages.size(), 1));
    const std::vector<size_t> cuts = partCuts(pages, wanted);
    const size_t count = cuts.size() - 1;

    if (keepGoing && !keepGoing())
        return result;
    const BookScratchFolder scratch;
    if (!scratch.IsValid()) {
        result.Error = QStringLiteral("一時フォルダ '%1' に PDF の作業フォルダを作れません。")
                           .arg(modDataAccess::SystemTempFolder());
        return result;
    }
    QStringList files;
    for (size_t k = 0; k < count; ++k)
        files << scratch.FilePath(QStringLiteral("part%1.pdf").arg(k + 1));

    // The parts are painted by as many threads as there are cores (the
    // book is only read), each taking the next part not yet begun. With
    // KeepGoing the calling thread only asks it, between waits, and a
    // false answer lets no further part begin.
    std::vector<char> written(count, 0);
    std::vector<QString> errors(count);
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        for (size_t k = next++; k < count && !stop; k = next++) {
            try {
                const std::vector<BookPage> part(pages.begin() + std::ptrdiff_t(cuts[k]),
                                                 pages.begin() + std::ptrdiff_t(cuts[k + 1]));
                written[k] = writePart(book, part, files[qsizetype(k)], errors[k]);
            } catch (...) {
                written[k] = false;
            }
        }
    };
    std::mutex mutex;
    std::condition_variable ended;
    size_t done = 0;
    auto helper = [&] {
        work();
        const std::lock_guard<std::mutex> lock(mutex);
        ++done;
        ended.notify_all();
    };
    {
        std::vector<std::thread> threads;
        const size_t busy = std::min(cores, count);
        // A thread that cannot be started leaves its parts to the others.
        try {
            for (size_t t = keepGoing ? 0 : 1; t < busy; ++t)
                threads.emplace_back(helper);
        } catch (const std::system_error&) {
        }
        if (keepGoing && !threads.empty()) {
            std::unique_lock<std::mutex> lock(mutex);
            while (done < threads.size()) {
                if (ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done == threads.size(); }))
                    break;
                lock.unlock();
                if (!stop && !keepGoing())
                    stop = true;
                lock.lock();
            }
        } else {
            work();
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    if (stop)
        return result;
    for (size_t k = 0; k < count; ++k)
        if (!written[k]) {
            result.Error = errors[k].isEmpty() ? QStringLiteral("PDF の %1 番目の部分を書き込めません。").arg(k + 1)
                                               : errors[k];
            return result;
        }

    // Joined (one part alone is written again, which proves that it
    // reads) in the folder of the parts, then put in place of the file.
    const QString whole = scratch.FilePath(QStringLiteral("book.pdf"));
    if (!PdfJoiner::Join(files, whole, qsizetype(pages.size()), &result.Error))
        return result;
    try {
        modDataAccess::CopyFileReplacing(whole, path);
    } catch (const DaoError& e) {
        result.Error = e.Description();
        return result;
    }
    result.Written = true;
    return result;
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
