#include "output/book/BookXlsxFile.h"

#include "data/modDataAccess.h"
#include "output/book/BookError.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookScratchFolder.h"
#include "platform/widgets/NumberFormat.h"
#include "platform/DaoError.h"
#include "platform/FileShareLock.h"
#include "platform/AllocatorPolicy.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <locale.h>
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint8_t paperCode(QPageSize::PageSizeId paper)
{
    switch (paper) {
    case QPageSize::A3:
        return 8;
    case QPageSize::A5:
        return 11;
    case QPageSize::B4:
        return 12;
    case QPageSize::B5:
        return 13;
    case QPageSize::Letter:
        return 1;
    case QPageSize::Legal:
        return 5;
    default:
        return 9; // A4
    }
}

uint8_t border(BookStyle::Line line)
{
    switch (line) {
    case BookStyle::Line::Thin:
        return LXW_BORDER_THIN;
    case BookStyle::Line::Medium:
        return LXW_BORDER_MEDIUM;
    case BookStyle::Line::Thick:
        return LXW_BORDER_THICK;
    case BookStyle::Line::Double:
        return LXW_BORDER_DOUBLE;
    case BookStyle::Line::None:
        break;
    }
    return LXW_BORDER_NONE;
}

// Excel's column width in characters of its default font (a digit 7 pixels
// wide, 5 pixels of padding) for a width in points.
double columnCharacters(double points)
{
    const double pixels = points * 96.0 / 72.0;
    if (pixels <= 12.0)
        return pixels / 12.0;
    return (pixels - 5.0) / 7.0;
}

// The number as its cell shows it: rounded as the cell's format rounds it
// (general: 15 significant digits), so that a reader of the file finds the
// printed value and not the float noise of the calculation behind it.
double shownNumber(double value, const QString& format)
{
    if (!std::isfinite(value))
        return value;
    const QString shown = format.isEmpty() ? QString::number(value, 'g', 15) : NumberFormat::Apply(value, format);
    double number = value;
    if (!NumberFormat::ParseDisplayNumber(shown, &number))
        return value;
    return number == 0 ? 0.0 : number;
}

double inches(double points)
{
    return points / 72.0;
}

// The smallest header or footer margin the file takes [in].
constexpr double MinimumMargin = 0.001;

// A header or footer of the file holds at most LXW_HEADER_FOOTER_MAX
// characters: a longer one (a long project name) is cut visibly, ending in
// "…", and never inside an "&" code.
QString fittedHeaderFooter(const QString& codes)
{
    QList<uint> characters = codes.toUcs4();
    if (characters.size() <= LXW_HEADER_FOOTER_MAX)
        return codes;
    characters.resize(LXW_HEADER_FOOTER_MAX - 1);
    qsizetype ampersands = 0;
    for (qsizetype i = characters.size() - 1; i >= 0 && characters[i] == '&'; --i)
        ++ampersands;
    if (ampersands % 2 == 1)
        characters.removeLast();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), characters.size()) +
           QChar(0x2026);
}

// Spreadsheet programs lay columns and rows out in whole pixels at 96 dots
// per inch: the printed size [pt] of a column or row of the given points,
// taken at the next whole pixel so that the scale below never comes out a
// hair too large.
double printedPoints(double points)
{
    return std::ceil(points * 96.0 / 72.0 - 1e-9) * 72.0 / 96.0;
}

// The workbook's default font, whose digit is the unit of the column
// widths. Arial (Liberation Sans where it is missing, its metric twin that
// comes with LibreOffice) has the same digit everywhere; a font that a
// program must stand in for with another (Calibri) would make the columns
// as wide as the stand-in's digit.
constexpr const char* DefaultFontName = "Arial";
constexpr double DefaultFontSize = 10;

// The width [characters] that the file stores for a column of the given
// points: the library takes whole pixels of a 7-pixel digit, adds the 5
// pixels of padding and keeps 1/256 of a character.
double storedCharacters(double points)
{
    const double characters = columnCharacters(points);
    const double pixels = characters < 1 ? std::floor(characters * 12 + 0.5) : std::floor(characters * 7 + 0.5) + 5;
    return std::floor(pixels / 7 * 256) / 256;
}

// The printed width [pt] of a column of the given points, the widest that a
// spreadsheet program makes of the stored width: Excel takes 7 whole pixels
// a character (the default font's digit at 96 dots per inch, padding
// included in the stored width); LibreOffice takes the default font's own
// digit, Arial's 0.556 em at 10 points, a good 5 % more.
double printedColumnPoints(double points)
{
    constexpr double ArialDigit = 1139.0 / 2048.0;
    return std::max(printedPoints(points), storedCharacters(points) * ArialDigit * DefaultFontSize);
}

// Room left on the paper for what the programs lay out differently:
// LibreOffice gives a header or footer the height of its text where the
// margins leave less (a few points off the page's height), and pixels,
// twips and the whole percent of the scale are rounded.
constexpr double ScaleMargin = 0.985;

// The print scale [%] at which every page of the sheet (the print area cut
// at its row breaks) fits the paper between the margins, as the printed
// pages and the PDF are shrunk, in any of the spreadsheet programs' readings
// of the column widths and with a little room to spare; never above the
// sheet's zoom.
int printScale(const BookSheet& sheet)
{
    const BookPageSetup& setup = sheet.PageSetup();
    QSizeF paper = QPageSize(setup.paper).size(QPageSize::Point);
    if (setup.landscape)
        paper.transpose();
    const double availableWidth = paper.width() - setup.leftMargin - setup.rightMargin;
    const double availableHeight = paper.height() - setup.topMargin - setup.bottomMargin;
    const CellRange area = setup.printArea.value_or(sheet.UsedRange());
    double scale = setup.zoom / 100.0;
    double width = 0;
    for (int c = area.left; c <= area.right; ++c)
        width += printedColumnPoints(sheet.ColumnWidth(c));
    if (width > 0 && availableWidth > 0)
        scale = std::min(scale, availableWidth * ScaleMargin / width);
    std::vector<int> starts{area.top};
    for (const int row : sheet.RowBreaks())
        if (row > area.top && row <= area.bottom)
            starts.push_back(row);
    starts.push_back(area.bottom + 1);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        double height = 0;
        for (int r = starts[i]; r < starts[i + 1]; ++r)
            height += printedPoints(sheet.RowHeight(r));
        if (height > 0 && availableHeight > 0)
            scale = std::min(scale, availableHeight * ScaleMargin / height);
    }
    return std::clamp(int(std::floor(scale * 100.0 + 1e-9)), 10, 400);
}

// The library writes a number with 16 significant digits, which for most
// decimals is not the shortest text of the double (84.6 becomes
// "84.59999999999999"): a reader of the file would see float noise where the
// page shows 84.6. Each value of a sheet's rows is rewritten as the shortest
// text that reads back as the same double. Only number cells (and a
// formula's cached 0) have a value element: texts go in as inline strings.
std::string shortestNumberTexts(const std::string& rows)
{
    static const std::string open = "<v>";
    static const std::string close = "</v>";
    std::string out;
    out.reserve(rows.size());
    size_t at = 0;
    for (;;) {
        const size_t start = rows.find(open, at);
        const size_t end = start == std::string::npos ? start : rows.find(close, start + open.size());
        if (end == std::string::npos)
            break;
        const size_t first = start + open.size();
        out.append(rows, at, first - at);
        double value = 0;
        const char* begin = rows.data() + first;
        const char* stop = rows.data() + end;
        const auto read = std::from_chars(begin, stop, value);
        char text[64];
        const auto written = read.ec == std::errc() && read.ptr == stop
                                 ? std::to_chars(text, text + sizeof text, value, std::chars_format::general)
                                 : std::to_chars_result{nullptr, std::errc::invalid_argument};
        if (written.ec == std::errc())
            out.append(text, written.ptr);
        else
            out.append(begin, stop);
        at = end;
    }
    out.append(rows, at, std::string::npos);
    return out;
}

void check(lxw_error result, const BookSheet& sheet)
{
    if (result != LXW_NO_ERROR)
        throw BookError(1004, QStringLiteral("シート '%1' を書き込めませんでした。(%2)")
                                  .arg(sheet.Name(), QString::fromUtf8(lxw_strerror(result))));
}

// Rewrites the rows the library has written for a sheet so far (in
// constant-memory mode they wait in a temporary file of the sheet until the
// workbook is completed) with the shortest number texts, into a new
// temporary file that takes the old one's place, a block of whole rows at a
// time. The row still held in memory is written out first; the library then
// finds no row left to write when it completes the sheet.
bool shortenNumbers(lxw_worksheet* ws, const char* folder)
{
    if (!ws->optimize_tmpfile)
        return true;
    lxw_worksheet_write_single_row(ws);
    FILE* rows = ws->optimize_tmpfile;
    if (std::fflush(rows) != 0 || std::fseek(rows, 0, SEEK_END) != 0)
        return false;
    // A sheet without rows keeps its file (the library neither reads nor
    // closes the file of such a sheet).
    if (std::ftell(rows) == 0)
        return true;
    std::rewind(rows);
    FILE* replacement = lxw_tmpfile(const_cast<char*>(folder));
    if (!replacement)
        return false;
    static const std::string rowEnd = "</row>";
    std::string pending;
    char buffer[65536];
    bool written = true;
    for (size_t n; written && (n = std::fread(buffer, 1, sizeof buffer, rows)) > 0;) {
        pending.append(buffer, n);
        const size_t end = pending.rfind(rowEnd);
        if (end == std::string::npos)
            continue;
        const std::string block = shortestNumberTexts(pending.substr(0, end + rowEnd.size()));
        written = std::fwrite(block.data(), 1, block.size(), replacement) == block.size();
        pending.erase(0, end + rowEnd.size());
    }
    written = written && !std::ferror(rows);
    if (written && !pending.empty()) {
        const std::string block = shortestNumberTexts(pending);
        written = std::fwrite(block.data(), 1, block.size(), replacement) == block.size();
    }
    if (!written || std::fflush(replacement) != 0) {
        std::fclose(replacement);
        std::fseek(rows, 0, SEEK_END);
        return false;
    }
    std::fclose(rows);
    ws->optimize_tmpfile = replacement;
    ws->file = replacement;
    return true;
}

// The library keeps a temporary file open for every sheet until the
// workbook is closed: a book of many sheets needs more open files than the
// usual soft limit allows, so the limit is raised to what the system permits.
void allowOpenFilesForSheets()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The library writes numbers (cell values, widths, heights, margins) with
// the C library's printf, which follows LC_NUMERIC: under a decimal-comma
// locale 1234.5 would go into the file as "1234,5", which no spreadsheet
// reads as that number. The library is called in the C locale, on the
// calling thread only.
class CNumericLocale
{
public:
    CNumericLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        m_previous = c ? uselocale(c) : static_cast<locale_t>(nullptr);
    }
    ~CNumericLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_previous = nullptr;
};

} // namespace

BookXlsxFile::BookXlsxFile(const QString& path) : m_path(path)
{
    const CNumericLocale numbers;
    if (RegularFile::IsOtherThanRegular(path))
        throw BookError(1004, QStringLiteral("'%1' は通常のファイルではないため、保存できません。").arg(path));
    // The file is put in place by a rename, which a read-only file would not
    // stop: it is refused before anything is written.
    if (FileShareLock::IsReadOnlyFile(path))
        throw BookError(1004, modDataAccess::ReadOnlyFileText(path));
    // The workbook is written in a folder of its own, which a run that is
    // killed leaves to the next run to remove.
    m_folder = std::make_unique<BookScratchFolder>();
    if (!m_folder->IsValid())
        throw BookError(1004, QStringLiteral("ブック '%1' を作成できませんでした。(一時フォルダ '%2' に作業フォルダを作れません。)")
                                  .arg(path, modDataAccess::SystemTempFolder()));
    m_scratch = m_folder->FilePath(QStringLiteral("book.xlsx"));
    allowOpenFilesForSheets();
    const QByteArray fileName = QFile::encodeName(m_scratch);
    // The rows of each sheet go to the library's temporary files beside the
    // scratch file.
    QByteArray folder = QFile::encodeName(m_folder->Path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    m_workbook = workbook_new_opt(fileName.constData(), &options);
    if (!m_workbook) {
        QFile::remove(m_scratch);
        throw BookError(1004, QStringLiteral("ブック '%1' を作成できませんでした。").arg(path));
    }
    // The library's first format is the workbook's default look (the
    // "Normal" style), whose font sets the unit of the column widths.
    if (lxw_format* normal = STAILQ_FIRST(m_workbook->formats)) {
        format_set_font_name(normal, DefaultFontName);
        format_set_font_size(normal, DefaultFontSize);
    }
}

BookXlsxFile::~BookXlsxFile()
{
    discard();
}

void BookXlsxFile::discard()
{
    const CNumericLocale numbers;
    if (m_workbook) {
        workbook_close(m_workbook);
        m_workbook = nullptr;
    }
    if (!m_scratch.isEmpty()) {
        QFile::remove(m_scratch);
        m_scratch.clear();
    }
    m_folder.reset();
}

void BookXlsxFile::AddSheet(const Book& book, int index)
{
    if (!m_workbook)
        throw BookError(1004, QStringLiteral("ブック '%1' は閉じられています。").arg(m_path));
    const CNumericLocale numbers;
    writeSheet(book, index);
    ++m_sheets;
}

void BookXlsxFile::Commit()
{
    if (!m_workbook)
        throw BookError(1004, QStringLiteral("ブック '%1' は閉じられています。").arg(m_path));
    const CNumericLocale numbers;
    const lxw_error result = workbook_close(m_workbook);
    m_workbook = nullptr;
    if (result != LXW_NO_ERROR) {
        discard();
        throw BookError(1004, QStringLiteral("ブック '%1' を保存できませんでした。(%2)")
                                  .arg(m_path, QString::fromUtf8(lxw_strerror(result))));
    }
    try {
        modDataAccess::CopyFileReplacing(m_scratch, m_path);
    } catch (const DaoError& e) {
        discard();
        throw BookError(1004, QStringLiteral("ブック '%1' を保存できませんでした。(%2)").arg(m_path, e.Description()));
    }
    discard();
}

lxw_format* BookXlsxFile::format(const Book& book, int index, int fit)
{
    if (index <= 0 || index >= book.StyleCount())
        index = 0;
    // Each look in three variants: as it is, wrapping, shrinking to fit.
    const size_t slot = size_t(index) * 3 + size_t(std::clamp(fit, 0, 2));
    if (slot >= m_formats.size())
        m_formats.resize(size_t(book.StyleCount()) * 3, nullptr);
    if (m_formats[slot])
        return m_formats[slot];
    const BookStyle& style = book.Style(index);
    lxw_format* f = workbook_add_format(m_workbook);
    format_set_font_name(f, style.Mono ? "ＭＳ ゴシック" : "游ゴシック");
    format_set_font_size(f, style.FontSize);
    if (style.Bold)
        format_set_bold(f);
    // A spreadsheet program ignores shrinking in a wrapping cell.
    if (fit == ShrinkingFit)
        format_set_shrink(f);
    else if (style.Wrap || fit == WrappingFit)
        format_set_text_wrap(f);
    switch (style.H) {
    case BookStyle::HAlign::Left:
        format_set_align(f, LXW_ALIGN_LEFT);
        break;
    case BookStyle::HAlign::Center:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    case BookStyle::HAlign::Right:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    case BookStyle::HAlign::General:
        break;
    }
    format_set_align(f, style.V == BookStyle::VAlign::Top      ? LXW_ALIGN_VERTICAL_TOP
                        : style.V == BookStyle::VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                               : LXW_ALIGN_VERTICAL_CENTER);
    format_set_top(f, border(style.Top));
    format_set_bottom(f, border(style.Bottom));
    format_set_left(f, border(style.Left));
    format_set_right(f, border(style.Right));
    if (!style.NumberFormat.isEmpty())
        format_set_num_format(f, style.NumberFormat.toUtf8().constData());
    m_formats[slot] = f;
    return f;
}


void BookXlsxFile::writeSheet(const Book& book, int index)
{
    const BookSheet& sheet = book.Sheet(index);
    const QByteArray name = sheet.Name().toUtf8();
    if (workbook_validate_sheet_name(m_workbook, name.constData()) != LXW_NO_ERROR)
        throw BookError(1004, QStringLiteral("シート名 '%1' はブックに使えません。").arg(sheet.Name()));
    lxw_worksheet* ws = workbook_add_worksheet(m_workbook, name.constData());
    if (!ws)
        throw BookError(1004, QStringLiteral("シート '%1' をブックに追加できませんでした。").arg(sheet.Name()));
    if (m_sheets == 0)
        worksheet_activate(ws);

    for (int c = 1; c <= sheet.ColumnCount(); ++c)
        worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), columnCharacters(sheet.ColumnWidth(c)), nullptr);
    // Rows left at the book's default height keep it in the file too.
    worksheet_set_default_row(ws, BookSheet::DefaultRowHeight, LXW_FALSE);

    // Texts the printed pages break into lines or draw smaller get the
    // cell format that does the same in a spreadsheet program, so that no
    // text ends at its neighbour's edge.
    const auto fits = BookRenderer::SheetTextFits(book, index);
    auto fitOf = [&](int r, int c) {
        const auto it = fits.find({r, c});
        if (it == fits.end())
            return NoFit;
        return it->second == BookRenderer::TextFit::Shrunk ? ShrinkingFit : WrappingFit;
    };

    // The merges that end on each row.
    std::vector<std::vector<const CellRange*>> mergesEnding(size_t(sheet.RowCount()) + 1);
    for (const CellRange& m : sheet.Merges())
        if (m.bottom >= 1 && m.bottom <= sheet.RowCount())
            mergesEnding[size_t(m.bottom)].push_back(&m);

    // Rows are written in order and each is complete once the next begins
    // (the library keeps one row in memory). A merge is entered on its last
    // row: the library records the range and blanks the cells of that row
    // in the look of its first cell (earlier rows are already written); the
    // row's own cells are then written again over those blanks, as the
    // cells of a merge keep their own values and looks.
    auto writeCell = [&](lxw_row_t row, int r, int c) {
        const BookCell& cell = sheet.Cell(r, c);
        const lxw_col_t col = lxw_col_t(c - 1);
        const int fit = fitOf(r, c);
        lxw_format* f = cell.style || fit ? format(book, cell.style, fit) : nullptr;
        switch (cell.value.kind) {
        case BookValue::Kind::Empty:
            if (f)
                worksheet_write_blank(ws, row, col, f);
            break;
        case BookValue::Kind::Text:
            check(worksheet_write_string(ws, row, col, cell.value.text.toUtf8().constData(), f), sheet);
            break;
        case BookValue::Kind::Number:
            check(worksheet_write_number(ws, row, col, shownNumber(cell.value.number, book.Style(cell.style).NumberFormat),
                                         f),
                  sheet);
            break;
        case BookValue::Kind::Formula:
            check(worksheet_write_formula(ws, row, col, cell.value.text.toUtf8().constData(), f), sheet);
            break;
        }
    };
    for (int r = 1; r <= sheet.RowCount(); ++r) {
        const lxw_row_t row = lxw_row_t(r - 1);
        const auto& ending = mergesEnding[size_t(r)];
        // A row that ends a merge is begun even when it holds nothing else,
        // so that the merge's blanks never reach the row before it (a row at
        // the default height is written without one).
        if (sheet.RowHeight(r) != BookSheet::DefaultRowHeight || !ending.empty())
            worksheet_set_row(ws, row, sheet.RowHeight(r), nullptr);
        for (int c = 1; c <= sheet.ColumnCount(); ++c)
            writeCell(row, r, c);
        if (ending.empty())
            continue;
        for (const CellRange* m : ending)
            worksheet_merge_range(ws, lxw_row_t(m->top - 1), lxw_col_t(m->left - 1), row, lxw_col_t(m->right - 1), "",
                                  format(book, sheet.Cell(m->top, m->left).style, fitOf(m->top, m->left)));
        for (const CellRange* m : ending)
            for (int c = std::max(1, m->left); c <= std::min(m->right, sheet.ColumnCount()); ++c)
                writeCell(row, r, c);
    }

    if (!shortenNumbers(ws, m_workbook->options.tmpdir))
        throw BookError(1004, QStringLiteral("シート '%1' を書き込めませんでした。").arg(sheet.Name()));

    for (const BookPicture& picture : sheet.Pictures())
        writePicture(ws, sheet, picture);

    const BookPageSetup& setup = sheet.PageSetup();
    worksheet_set_paper(ws, paperCode(setup.paper));
    if (setup.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    worksheet_set_margins(ws, inches(setup.leftMargin), inches(setup.rightMargin), inches(setup.topMargin),
                          inches(setup.bottomMargin));
    // The header and footer margins as the printed pages have them; the
    // library takes no 0 (it would write its own default instead).
    lxw_header_footer_options header{};
    header.margin = std::max(inches(setup.headerMargin), MinimumMargin);
    if (!setup.rightHeader.isEmpty())
        check(worksheet_set_header_opt(
                  ws, fittedHeaderFooter(QStringLiteral("&R") + setup.rightHeader).toUtf8().constData(), &header),
              sheet);
    lxw_header_footer_options footer{};
    footer.margin = std::max(inches(setup.footerMargin), MinimumMargin);
    if (!setup.centerFooter.isEmpty())
        check(worksheet_set_footer_opt(
                  ws, fittedHeaderFooter(QStringLiteral("&C") + setup.centerFooter).toUtf8().constData(), &footer),
              sheet);
    if (setup.printArea) {
        const CellRange& a = *setup.printArea;
        worksheet_print_area(ws, lxw_row_t(a.top - 1), lxw_col_t(a.left - 1), lxw_row_t(a.bottom - 1),
                             lxw_col_t(a.right - 1));
    }
    // One page of the book to a sheet of paper, centred between the side
    // margins, as the printed pages and the PDF stand; a scale rather
    // than a fit to the page, which would drop the row breaks.
    worksheet_set_print_scale(ws, uint16_t(printScale(sheet)));
    worksheet_center_horizontally(ws);
    std::vector<lxw_row_t> breaks;
    for (const int row : sheet.RowBreaks())
        if (row > 1 && breaks.size() < 1023)
            breaks.push_back(lxw_row_t(row - 1));
    if (!breaks.empty()) {
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(ws, breaks.data());
    }
}

void BookXlsxFile::writePicture(lxw_worksheet* ws, const BookSheet& sheet, const BookPicture& picture)
{
    if (picture.image.isNull() || picture.width <= 0 || picture.height <= 0)
        return;
    QImage image = picture.image;
    // 96 dots per inch, so that the pixel sizes below are Excel's.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    lxw_image_options options;
    std::memset(&options, 0, sizeof options);
    options.x_offset = int32_t(std::lround(picture.offsetX * 96.0 / 72.0));
    options.y_offset = int32_t(std::lround(picture.offsetY * 96.0 / 72.0));
    options.x_scale = picture.width * 96.0 / 72.0 / image.width();
    options.y_scale = picture.height * 96.0 / 72.0 / image.height();
    options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
    check(worksheet_insert_image_buffer_opt(ws, lxw_row_t(picture.row - 1), lxw_col_t(picture.column - 1),
                                            reinterpret_cast<const unsigned char*>(png.constData()),
                                            size_t(png.size()), &options),
          sheet);
}
