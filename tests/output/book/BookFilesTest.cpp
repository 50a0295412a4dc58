// The book's files read back by independent readers: the workbook file by
// Python's zipfile and xml.etree, the PDF by pdfinfo and pdftotext; and a
// page picture of the renderer.
#include "BookFileCheck.h"
#include "TextRecorder.h"

#include "output/book/BookPageEngine.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookTemplateReader.h"
#include "output/book/BookTitles.h"
#include "output/book/BookXlsxWriter.h"
#include "output/book/PdfJoiner.h"
#include "output/book/PdfUnicodeMaps.h"
#include "platform/FileReadSeam.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A list sheet of three 5-row pages with typed values, a formula, a merge
// and a picture, and a one-page landscape sheet with the project header.
Book listBook()
{
    Book book = BookTemplateReader::ReadText(R"(<book>
      <style name="n" format="#,##0" mono="1"/>
      <sheet name="室負荷一覧" rows="5" columns="4">
        <cell ref="A1" merge="A1:D1">#201</cell>
        <cell ref="B2">室名</cell><cell ref="C2" formula="=1+1"/>
        <cell ref="A3">#1</cell><cell ref="B3" style="n">#2</cell><cell ref="D3">#3</cell>
        <cell ref="A5">#200</cell><cell ref="D4">#4</cell>
      </sheet>
      <sheet name="表紙 &amp; 条件" orientation="landscape" rows="3" columns="2">
        <cell ref="A1">#1</cell>
      </sheet></book>)");
    BookPageEngine engine(book);
    BookPageSettings settings;
    settings.projectNameInHeader = true;
    settings.projectName = QStringLiteral("A&B ビル");
    settings.margins = {20, 20, 30, 30, 10, 10};
    engine.SetSettings(settings);
    const QStringList numbers{"1-2", "001", "=A1"};
    engine.BeginSheet(QStringLiteral("室負荷一覧"));
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) {
            engine.FlushPage();
            engine.NewPage();
        }
        engine.SetField(201, false, BookTitles::PageTitle(QStringLiteral("室負荷一覧"), page, 3));
        for (int i = 0; i < 3; ++i) {
            engine.SetRowOffset(i);
            const int item = (page - 1) * 3 + i;
            engine.SetField(1, true, item < 3 ? numbers[item] : QStringLiteral("item%1").arg(item + 1));
            engine.SetField(2, true, 1000.0 * (item + 1));
        }
    }
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    engine.AddFieldPicture(3, picture, 20, 10, true, 0, 0);
    engine.FlushPage();
    engine.EndSheet();
    engine.BeginSheet(QStringLiteral("表紙 & 条件"));
    engine.SetField(1, false, QStringLiteral("横向き"));
    engine.FlushPage();
    engine.EndSheet();
    return book;
}

TEST(BookFilesTest, WorkbookFileReadBackByAnIndependentReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    BookXlsxWriter::Save(listBook(), path);
    const QJsonObject workbook = bookcheck::readXlsx(path);
    const QJsonArray sheets = workbook.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 2) << "python3 could not read the file";
    EXPECT_EQ(sheets[0].toObject().value("name").toString(), "室負荷一覧");
    EXPECT_EQ(sheets[1].toObject().value("name").toString(), "表紙 & 条件");

    const QJsonObject list = sheets[0].toObject();
    const QJsonObject cells = list.value("cells").toObject();
    struct Case
    {
        const char* cell;
        const char* kind;
        QJsonValue value;
    };
    const Case cases[] = {
        {"A1", "s", QStringLiteral("室負荷一覧 [1/3]")},
        {"A11", "s", QStringLiteral("室負荷一覧 [3/3]")},
        {"A3", "s", QStringLiteral("1-2")},
        {"A4", "s", QStringLiteral("001")},
        {"A5", "s", QStringLiteral("=A1")},
        {"B5", "n", 3000.0},
        {"A15", "s", QStringLiteral("item9")},
        {"C7", "f", QStringLiteral("1+1")},
        {"B12", "s", QStringLiteral("室名")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cells.value(c.cell).toObject().value(c.kind), c.value) << c.cell;
    EXPECT_FALSE(cells.contains("D3")) << "a field left unset stays blank";
    EXPECT_EQ(list.value("breaks").toArray(), QJsonArray({5, 10})) << "pages 2 and 3 begin at rows 6 and 11";
    EXPECT_TRUE(list.value("merges").toArray().contains(QStringLiteral("A6:D6")));
    EXPECT_EQ(list.value("header").toString(), "&R&9件名：A&&B ビル");
    EXPECT_EQ(list.value("pictures").toInt(), 1);
    EXPECT_EQ(sheets[1].toObject().value("orientation").toString(), "landscape");
    const QJsonObject areas = workbook.value("names").toObject().value("_xlnm.Print_Area").toObject();
    EXPECT_EQ(areas.value("0").toString(), "'室負荷一覧'!$A$1:$D$15");
    EXPECT_EQ(areas.value("1").toString(), "'表紙 & 条件'!$A$1:$B$3");
}

TEST(BookFilesTest, WorkbookNumbersAreStoredAsTheirFormatsShowThem)
{
    struct Case
    {
        const char* format;
        double value;
        const char* stored;
    };
    const Case cases[] = {
        {"0.0", 4.199999999999999, "4.2"}, {"0.0000", 0.006900000000000001, "0.0069"},
        {"", 0.006900000000000001, "0.0069"}, {"#,##0", 1391.5, "1392"},
        {"#,##0", -1391.5, "-1392"},     {"#,##0.00", 2.675, "2.68"},
        {"0.0", -0.04, "0"},             {"", 12345.678, "12345.678"},
        // Values whose nearest double has no 16-digit text of its own: the
        // file holds the decimal the page shows, no float noise.
        {"#,##0.0", 846 * 0.1, "84.6"},  {"#,##0.0", 8.8, "8.8"},
        {"#,##0.0", -756 * 0.1, "-75.6"}, {"", 98.4, "98.4"},
        {"#,##0.00", 0.1 + 0.2, "0.3"},  {"", 0.0001, "0.0001"},
    };
    Book book;
    BookSheet& sheet = book.AddSheet(QStringLiteral("s"));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        BookStyle style;
        style.NumberFormat = QString::fromLatin1(cases[i].format);
        sheet.SetValue(i + 1, 1, BookValue::Number(cases[i].value));
        sheet.SetStyle(i + 1, 1, book.AddStyle(style));
    }
    // The same file under a number locale whose decimal point is a comma.
    const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* numeric : {"", "de_DE.UTF-8"}) {
        if (*numeric && !std::setlocale(LC_NUMERIC, numeric)) {
            ADD_FAILURE() << numeric << " is not installed (scripts/install-deps.sh generates it)";
            continue;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("numbers.xlsx"));
        BookXlsxWriter::Save(book, path);
        std::setlocale(LC_NUMERIC, locale.c_str());
        const QJsonObject cells =
            bookcheck::sheetOf(bookcheck::readXlsx(path), QStringLiteral("s")).value("cells").toObject();
        for (int i = 0; i < int(std::size(cases)); ++i)
            EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(i + 1)).toObject().value("text").toString(),
                      QString::fromLatin1(cases[i].stored))
                << cases[i].format << " " << cases[i].value << " " << numeric;
    }
}

TEST(BookFilesTest, WorkbookMarginsAreThoseOfThePrintedPages)
{
    // Without margins the header and footer still have their places, and
    // the workbook keeps the header at the paper edge as the PDF does.
    Book book = BookTemplateReader::ReadText(R"(<book>
      <sheet name="一覧" rows="2" columns="2"><cell ref="A1">#1</cell><footer center="- &amp;P -"/></sheet>
    </book>)");
    BookPageEngine engine(book);
    BookPageSettings settings;
    settings.projectNameInHeader = true;
    settings.projectName = QStringLiteral("件名");
    engine.SetSettings(settings);
    engine.BeginSheet(QStringLiteral("一覧"));
    engine.SetField(1, false, QStringLiteral("x"));
    engine.FlushPage();
    engine.EndSheet();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("margins.xlsx"));
    BookXlsxWriter::Save(book, path);
    const QJsonObject margins =
        bookcheck::sheetOf(bookcheck::readXlsx(path), QStringLiteral("一覧")).value("margins").toObject();
    const BookPageSetup& p = book.Sheet(0).PageSetup();
    const std::pair<const char*, double> expected[] = {{"left", p.leftMargin},     {"right", p.rightMargin},
                                                       {"top", p.topMargin},       {"bottom", p.bottomMargin},
                                                       {"header", p.headerMargin}, {"footer", p.footerMargin}};
    for (const auto& [side, points] : expected)
        EXPECT_NEAR(margins.value(side).toDouble(-1), points / 72.0, 0.002) << side;
}

// The printed width [pt] of a column as the spreadsheet programs lay it
// out, the wider of two readings of its stored width [characters, padding
// included]: Excel's whole pixels of a 7-pixel digit at 96 dots per inch,
// LibreOffice's digits of the default font (Arial 10: 0.556 em). Rows take
// whole pixels (0.75 pt).
double printedColumnWidth(double characters)
{
    return std::max(std::floor((256 * characters + std::floor(128.0 / 7)) / 256 * 7) * 0.75,
                    characters * 10 * 1139 / 2048);
}

TEST(BookFilesTest, EveryTemplatePageOfTheWorkbookPrintsOnOneSheetOfPaper)
{
    // Every sheet of the template, two pages each, with a new document's
    // margins (15 mm, header and footer 8 mm) and the project header.
    Book book = BookTemplateReader::Read(QString::fromLatin1(BookTemplateReader::BuiltInPath));
    BookPageEngine engine(book);
    BookPageSettings settings;
    const double mm = 72 / 25.4;
    settings.margins = {15 * mm, 15 * mm, 15 * mm, 15 * mm, 8 * mm, 8 * mm};
    settings.projectNameInHeader = true;
    settings.projectName = QStringLiteral("件名");
    engine.SetSettings(settings);
    for (int i = 0; i < book.SheetCount(); ++i) {
        engine.BeginSheet(book.Sheet(i).Name());
        engine.FlushPage();
        engine.NewPage();
        engine.FlushPage();
        engine.EndSheet();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.xlsx"));
    BookXlsxWriter::Save(book, path);
    const QJsonObject workbook = bookcheck::readXlsx(path);
    const QJsonArray sheets = workbook.value("sheets").toArray();
    ASSERT_EQ(sheets.size(), book.SheetCount());
    const QJsonObject areas = workbook.value("names").toObject().value("_xlnm.Print_Area").toObject();
    for (int i = 0; i < sheets.size(); ++i) {
        const QJsonObject sheet = sheets[i].toObject();
        SCOPED_TRACE(sheet.value("name").toString().toStdString());
        // The print area's rows and columns.
        const QString area = areas.value(QString::number(i)).toString().section(QLatin1Char('!'), 1).remove('$');
        int top = 0, left = 0, bottom = 0, right = 0;
        ASSERT_TRUE(ParseCellAddress(area.section(':', 0, 0), top, left) &&
                    ParseCellAddress(area.section(':', 1, 1), bottom, right))
            << area.toStdString();
        std::vector<double> widths(size_t(right) + 1, printedColumnWidth(8.43 + 5.0 / 7));
        for (const auto& c : sheet.value("columns").toArray()) {
            const QJsonArray col = c.toArray();
            for (int n = col[0].toInt(); n <= std::min(col[1].toInt(), right); ++n)
                widths[size_t(n)] = printedColumnWidth(col[2].toDouble());
        }
        double width = 0;
        for (int c = left; c <= right; ++c)
            width += widths[size_t(c)];
        const QJsonObject heights = sheet.value("rowHeights").toObject();
        auto height = [&](int first, int last) {
            double h = 0;
            for (int r = first; r <= last; ++r)
                h += std::ceil(heights.value(QString::number(r)).toDouble(sheet.value("defaultRowHeight").toDouble())
                               / 0.75) * 0.75;
            return h;
        };
        // A4 (paper code 9) in the sheet's orientation, less the margins.
        EXPECT_EQ(sheet.value("paper").toInt(), 9);
        QSizeF paper(595.28, 841.89);
        if (sheet.value("orientation").toString() == "landscape")
            paper.transpose();
        const QJsonObject m = sheet.value("margins").toObject();
        const double availableWidth = paper.width() - 72 * (m.value("left").toDouble() + m.value("right").toDouble());
        const double availableHeight =
            paper.height() - 72 * (m.value("top").toDouble() + m.value("bottom").toDouble());
        EXPECT_FALSE(sheet.value("fitToPage").toBool()) << "a fit to the page would drop the row breaks";
        EXPECT_TRUE(sheet.value("centred").toBool()) << "centred between the side margins, as printed";
        const double scale = sheet.value("scale").toInt() / 100.0;
        EXPECT_LE(width * scale, availableWidth);
        // The pages: the template page twice, split by the kept row break.
        const QJsonArray breaks = sheet.value("breaks").toArray();
        ASSERT_EQ(breaks.size(), 1);
        const int split = breaks[0].toInt();
        EXPECT_EQ(split - top + 1, bottom - split) << "two pages of the template's height";
        EXPECT_LE(height(top, split) * scale, availableHeight);
        EXPECT_LE(height(split + 1, bottom) * scale, availableHeight);
        // No more shrinking than the page needs, give or take the rounding to
        // whole pixels and percent and the little room left to spare.
        if (scale < 1) {
            EXPECT_GT(std::max(width / availableWidth, height(top, split) / availableHeight) * (scale + 0.03), 0.98);
        }
    }
}

TEST(BookFilesTest, AHeaderTooLongForTheWorkbookIsCutVisibly)
{
    struct Case
    {
        QString name;
        QString header; // as the file holds it
    };
    // "&R&9件名：" takes 7 of the 255 characters.
    const QString fits(248, QChar(0x9577));
    const QString tooLong(300, QChar(0x9577));
    const QString prefix = QStringLiteral("&R&9件名：");
    const Case cases[] = {
        {fits, prefix + fits},
        {tooLong, prefix + tooLong.left(247) + QChar(0x2026)},
        // The name's "&" are doubled: the cut never leaves half of a pair.
        {QString(240, QChar(0x9577)) + QStringLiteral("&&&&&&&"),
         prefix + QString(240, QChar(0x9577)) + QStringLiteral("&&&&&&") + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        Book book = BookTemplateReader::ReadText(R"(<book><sheet name="一覧" rows="1" columns="1">
          <cell ref="A1">#1</cell></sheet></book>)");
        BookPageEngine engine(book);
        BookPageSettings settings;
        settings.projectNameInHeader = true;
        settings.projectName = c.name;
        engine.SetSettings(settings);
        engine.BeginSheet(QStringLiteral("一覧"));
        engine.FlushPage();
        engine.EndSheet();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("header.xlsx"));
        BookXlsxWriter::Save(book, path);
        const QString header =
            bookcheck::sheetOf(bookcheck::readXlsx(path), QStringLiteral("一覧")).value("header").toString();
        EXPECT_EQ(header, c.header) << c.name.size();
        EXPECT_LE(header.toUcs4().size(), 255);
    }
}

// A text that the printed page breaks into lines or draws smaller wraps or
// shrinks to fit in the workbook file too, rather than ending at the edge of
// its neighbour; a text that stands whole keeps its cell's own look.
TEST(BookFilesTest, WorkbookCellsWrapOrShrinkAsThePrintedPageDoes)
{
    Book book = BookTemplateReader::ReadText(R"(<book>
      <style name="t" size="9" h="left" border="thin"/>
      <style name="w" size="9" h="left" border="thin" wrap="1"/>
      <style name="n" size="9" mono="1" h="right" border="thin" format="#,##0"/>
      <sheet name="一覧" rows="4" columns="3">
        <columns from="1" to="3" width="60"/>
        <rows from="1" to="1" height="14"/>
        <rows from="2" to="2" height="40"/>
        <rows from="3" to="4" height="14"/>
        <cell ref="A1" style="t">#1</cell><cell ref="B1" style="t">#2</cell>
        <cell ref="A2" style="t">#3</cell><cell ref="B2" style="t">#4</cell>
        <cell ref="A3" style="n">#5</cell><cell ref="B3" style="w">#6</cell>
        <cell ref="A4" style="t" merge="A4:B4">#7</cell><cell ref="C4" style="t">#8</cell>
      </sheet></book>)");
    BookPageEngine engine(book);
    engine.BeginSheet(QStringLiteral("一覧"));
    const QString longName = QStringLiteral("普通コンクリート＋押出法ポリスチレンフォーム保温板");
    engine.SetField(1, false, longName);  // one line high, a filled neighbour: drawn smaller
    engine.SetField(2, false, QStringLiteral("短い名称"));
    engine.SetField(3, false, QStringLiteral("押出法ポリスチレンフォーム保温板")); // room for three lines: broken
    engine.SetField(4, false, QStringLiteral("x"));
    engine.SetField(5, false, 123456789012.0); // a number too wide: drawn smaller
    engine.SetField(6, false, QStringLiteral("壁"));
    engine.SetField(7, false, longName + longName); // a merge too narrow: drawn smaller
    engine.SetField(8, false, QStringLiteral("y"));
    engine.FlushPage();
    engine.EndSheet();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fit.xlsx"));
    BookXlsxWriter::Save(book, path);
    const QJsonObject cells =
        bookcheck::sheetOf(bookcheck::readXlsx(path), QStringLiteral("一覧")).value("cells").toObject();
    struct Case
    {
        const char* cell;
        bool wrap;
        bool shrink;
    };
    const Case cases[] = {
        {"A1", false, true}, {"B1", false, false}, {"A2", true, false}, {"B2", false, false},
        {"A3", false, true}, {"B3", true, false}, {"A4", false, true}, {"C4", false, false},
    };
    for (const Case& c : cases) {
        const QJsonObject cell = cells.value(c.cell).toObject();
        ASSERT_FALSE(cell.isEmpty()) << c.cell;
        EXPECT_EQ(cell.value("wrap").toBool(), c.wrap) << c.cell;
        EXPECT_EQ(cell.value("shrink").toBool(), c.shrink) << c.cell;
    }
}

// A left-aligned text longer than its cell runs on over empty cells only
// where no border stands between them: in a ruled grid (the condition texts
// of the load sheets) it stays in its own cell, drawn smaller there, and so
// does a wrapping text; the workbook file is told to shrink those cells.
TEST(BookFilesTest, ATextRunsOnOverEmptyCellsButNeverAcrossABorder)
{
    Book book = BookTemplateReader::ReadText(R"(<book>
      <style name="ruled" size="9" h="left" border="thin"/>
      <style name="free" size="9" h="left"/>
      <style name="wrap" size="9" h="left" wrap="1"/>
      <style name="edge" size="9" left="thin"/>
      <sheet name="一覧" rows="4" columns="4">
        <columns from="1" to="4" width="60"/>
        <rows from="1" to="4" height="14"/>
        <cell ref="A1" style="ruled">#1</cell><cell ref="B1" style="ruled">#11</cell>
        <cell ref="A2" style="free">#2</cell>
        <cell ref="A3" style="wrap">#3</cell>
        <cell ref="A4" style="free">#4</cell><cell ref="C4" style="edge">#14</cell>
      </sheet></book>)");
    BookPageEngine engine(book);
    engine.BeginSheet(QStringLiteral("一覧"));
    const QString condition = QStringLiteral("隣室温度差係数：普通コンクリート");
    for (int field = 1; field <= 4; ++field)
        engine.SetField(field, false, condition);
    engine.FlushPage();
    engine.EndSheet();

    const BookPage page = BookRenderer::SheetPages(book, 0).at(0);
    TextRecorder recorder(BookRenderer::SheetLayout(book.Sheet(0)).fullRect(QPageLayout::Point).size());
    {
        QPainter painter(&recorder);
        BookRenderer::PaintPage(painter, book, page);
    }
    const auto fits = BookRenderer::SheetTextFits(book, 0);
    const struct
    {
        int row;
        double room; // the right end of the text's room, points from column A
        bool runsOn;
        bool shrunk;
    } cases[] = {{1, 60, false, true}, {2, 240, true, false}, {3, 60, false, true}, {4, 120, true, true}};
    for (const auto& c : cases) {
        double right = 0;
        int drawn = 0;
        for (const RecordedText& t : recorder.texts) {
            if (std::abs(t.baseline.y() - (c.row - 0.5) * 14) > 7)
                continue;
            right = std::max(right, t.baseline.x() + t.width);
            ++drawn;
        }
        ASSERT_GT(drawn, 0) << "row " << c.row;
        EXPECT_LE(right, c.room) << "row " << c.row;
        EXPECT_EQ(right > 60, c.runsOn) << "row " << c.row << " ends at " << right;
        EXPECT_EQ(fits.count({c.row, 1}) == 1 && fits.at({c.row, 1}) == BookRenderer::TextFit::Shrunk, c.shrunk)
            << "row " << c.row;
    }
}

TEST(BookFilesTest, PdfHasOnePaperPerPageWithItsTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(listBook(), path));
    EXPECT_EQ(bookcheck::pdfPages(path), 4);
    struct Case
    {
        int page;
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {1, "室負荷一覧 [1/3]", "page title"},
        {1, "1-2", "text as written"},
        {1, "1,000", "number format applied"},
        {1, "件名：A&B ビル", "the header shows one &"},
        {3, "item9", "last page"},
        {4, "横向き", "the second sheet"},
    };
    for (const auto& c : cases) {
        const QString text = bookcheck::pdfText(path, c.page);
        EXPECT_TRUE(text.contains(bookcheck::flat(QString::fromUtf8(c.text)))) << c.why << "\n" << text.toStdString();
    }
    EXPECT_FALSE(bookcheck::pdfText(path, 2).contains(QStringLiteral("item9")));
}

// A tab in a text prints exactly as a blank would.
TEST(BookFilesTest, ATabPrintsAsABlank)
{
    const auto page = [](const QString& text) {
        Book book = BookTemplateReader::ReadText(R"(<book>
          <style name="t" size="11"/>
          <sheet name="s" rows="2" columns="4">
            <columns from="1" to="4" width="80"/>
            <rows from="1" to="2" height="22"/>
            <cell ref="A1" style="t">#1</cell>
            <cell ref="D2" style="t">x</cell>
          </sheet></book>)");
        BookPageEngine engine(book);
        engine.BeginSheet(QStringLiteral("s"));
        engine.SetField(1, false, text);
        engine.FlushPage();
        engine.EndSheet();
        const std::vector<BookPage> pages = BookRenderer::BookPages(book);
        return pages.empty() ? QImage() : BookRenderer::PageImage(book, pages[0], 150);
    };
    const QImage withBlank = page(QStringLiteral("件名 ビル"));
    ASSERT_FALSE(withBlank.isNull());
    EXPECT_NE(withBlank, page(QStringLiteral("件名ビル")));
    EXPECT_EQ(page(QStringLiteral("件名\tビル")), withBlank);
}

// Texts a foreign document may carry: a name of thousands of characters
// prints what its room holds, at a size still read (a line of Latin letters
// no longer shrinks to a dot), its end marked with "…", and costs the time
// of its room, not of its length (only that much is laid out); a tab prints
// as a blank.
TEST(BookFilesTest, AVeryLongTextPrintsWhatItsRoomHoldsAndATabIsABlank)
{
    Book book = BookTemplateReader::ReadText(R"(<book>
      <style name="name" size="16" bold="1" h="center"/>
      <style name="t" size="8" border="thin"/>
      <sheet name="s" rows="6" columns="9">
        <columns from="1" to="9" width="50"/>
        <rows from="1" to="6" height="22"/>
        <cell ref="A1" style="name" merge="A1:H2">#1</cell>
        <cell ref="A4" style="t">#2</cell>
        <cell ref="I4" style="t">x</cell>
        <cell ref="A6" style="name" merge="A6:H6">#3</cell>
      </sheet></book>)");
    BookPageEngine engine(book);
    engine.BeginSheet(QStringLiteral("s"));
    engine.SetField(1, false, QString(1000, QLatin1Char('x')));
    QString schedule;
    for (int i = 0; i < 10000; ++i)
        schedule += QChar(u'あ' + i % 80);
    engine.SetField(2, false, schedule);
    engine.SetField(3, false, QStringLiteral("件名\tビル"));
    engine.FlushPage();
    engine.EndSheet();

    BookRenderer::TakeLongestTextLaidOut();
    const auto fits = BookRenderer::SheetTextFits(book, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(book, path));
    // Of the schedule only what its room holds is laid out (measured): a
    // long text costs the time of its room.
    EXPECT_LT(BookRenderer::TakeLongestTextLaidOut(), schedule.size() / 5);
    EXPECT_EQ(fits.at({1, 1}), BookRenderer::TextFit::Shrunk);

    // Every word printed stands at least 3 points high.
    const QString boxes = bookcheck::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int words = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
        const auto w = m.next();
        ++words;
        EXPECT_GE(w.captured(2).toDouble() - w.captured(1).toDouble(), 2.9) << w.captured(3).left(20).toStdString();
    }
    EXPECT_GE(words, 3);
    const QString text = bookcheck::pdfText(path, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("xxxxxxxxxx"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("…"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(schedule.left(10))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(bookcheck::flat(QStringLiteral("件名 ビル")))) << text.toStdString();
}

// The PDF's text layer names the characters printed, in every font of the
// sheets: a CJK font draws a kanji and its radical form (一 and ⼀, 長 and
// ⻑), ・ and ‧ with one glyph, and digits after Latin letters were drawn with
// glyphs that name no character at all.
TEST(BookFilesTest, PdfTextIsThePrintedText)
{
    const char* const texts[] = {"OW-01 外壁", "1F 事務室", "No.95", "一般 面積 長さ 方位", "中・小",
                                 "ブラインド", "K [W/(㎡・K)]", "λ [W/(m・K)]", "W1-2 12.5"};
    Book book = BookTemplateReader::ReadText(R"(<book>
      <sheet name="s" rows="9" columns="3"><columns from="1" to="3" width="160"/></sheet></book>)");
    BookSheet& sheet = book.Sheet(0);
    BookStyle bold, mono;
    bold.Bold = true;
    mono.Mono = true;
    const int looks[] = {0, book.AddStyle(bold), book.AddStyle(mono)};
    for (int r = 0; r < int(std::size(texts)); ++r)
        for (int c = 0; c < 3; ++c) {
            sheet.SetValue(r + 1, c + 1, BookValue::Text(QString::fromUtf8(texts[r])));
            sheet.SetStyle(r + 1, c + 1, looks[c]);
        }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(book, path));
    EXPECT_EQ(bookcheck::pdfPages(path), 1) << "the mended file still reads";
    const QString raw = bookcheck::run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    const QStringList lines = raw.split(QLatin1Char('\n'));
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        EXPECT_EQ(lines.count(text + QLatin1Char(' ') + text + QLatin1Char(' ') + text), 1) << t << "\n"
                                                                                          << raw.toStdString();
    }
    for (const QChar c : raw)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() < 0x2FE0) << "a radical in place of a kanji";
}

// A PDF's text layer is mended only in the file as it was read: one that
// another program rewrote meanwhile (cut short and written with its own
// bytes) is left as that program wrote it, byte for byte, never a crash,
// and the mending says why; an untouched file is mended as ever.
TEST(BookFilesTest, PdfRewrittenByAnotherProgramWhileMendedIsLeftToIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("maps.pdf"));
    const QString text = QStringLiteral("一般 長さ");
    PdfUnicodeMaps drawn;
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        QFont font(QString::fromLatin1(BookRenderer::TextFamily));
        font.setPointSize(20);
        font.setStyleStrategy(QFont::PreferNoShaping);
        painter.setFont(font);
        painter.drawText(QPointF(200, 400), text);
        drawn.AddDrawn(painter.font(), text);
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray unmended = written.readAll();
    written.close();
    ASSERT_NE(bookcheck::pdfText(path, 1), bookcheck::flat(text)) << "the writer named the kanji by radicals";
    const auto rewrite = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const auto bytesNow = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    QString why;
    EXPECT_TRUE(drawn.Mend(path, &why));
    EXPECT_EQ(bookcheck::pdfText(path, 1), bookcheck::flat(text));
    EXPECT_EQ(bookcheck::pdfPages(path), 1);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();

    rewrite(unmended);
    const QByteArray theirs = "%PDF-1.4\n% another program's file\n";
    bool mended = true;
    {
        const FileReadSeam seam([&](FileReadSeam::Moment When, const QString&) {
            if (When == FileReadSeam::Moment::AfterBytes)
                rewrite(theirs);
        });
        mended = drawn.Mend(path, &why);
    }
    EXPECT_FALSE(mended);
    EXPECT_EQ(why.toStdString(),
              (QLatin1Char('\'') + path +
               QStringLiteral("' は、書き込んだ後でほかのプログラムが書き換えたため、PDF を仕上げられません。"))
                  .toStdString());
    EXPECT_EQ(bytesNow().toStdString(), theirs.toStdString());
}

// What a reader sees of a PDF file: its pages with their paper and turn,
// its creator and producer, the text and a picture of every page.
struct PdfLook
{
    int pages = -1;
    QStringList papers; // "Page N size: ..." and "Page N rot: ..." lines
    QStringList info; // "Creator:" and "Producer:" lines
    QStringList texts;
    QList<QByteArray> pictures; // every page at low resolution, grey
};

PdfLook pdfLook(const QString& path)
{
    PdfLook look;
    look.pages = bookcheck::pdfPages(path);
    const QString info = bookcheck::run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                  QString::number(std::max(look.pages, 1)), path});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.contains(QRegularExpression(QStringLiteral("^Page\\s+\\d+ (size|rot):"))))
            look.papers << line.simplified();
        else if (line.startsWith(QStringLiteral("Creator:")) || line.startsWith(QStringLiteral("Producer:")))
            look.info << line.simplified();
    }
    look.texts = bookcheck::pdfPageTexts(path);
    for (int page = 1; page <= look.pages; ++page) {
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-gray"),
                                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                     QString::number(page), QStringLiteral("-singlefile"), path});
        pdftoppm.waitForFinished(-1);
        look.pictures << pdftoppm.readAllStandardOutput();
    }
    return look;
}

// A book painted in parts and joined reads as the book painted in one
// piece: the same pages on the same paper, turned alike, looking the same,
// with the same text (the text layer of every part mended), and the
// writer's document information.
TEST(BookFilesTest, PdfInPartsReadsAsPdfInOnePiece)
{
    QTemporaryDir dir;
    const Book book = listBook();
    const QString onePiece = dir.filePath(QStringLiteral("one.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(book, onePiece, 1));
    const PdfLook expected = pdfLook(onePiece);
    ASSERT_EQ(expected.pages, 4);
    ASSERT_EQ(expected.papers.size(), 8);
    EXPECT_TRUE(expected.info.contains(QStringLiteral("Creator: Kelvane"))) << expected.info.join(' ').toStdString();
    for (const int parts : {2, 3, 4, 9}) {
        SCOPED_TRACE(parts);
        const QString path = dir.filePath(QStringLiteral("parts%1.pdf").arg(parts));
        ASSERT_TRUE(BookRenderer::WritePdf(book, path, parts));
        const PdfLook look = pdfLook(path);
        EXPECT_EQ(look.pages, expected.pages);
        EXPECT_EQ(look.papers, expected.papers);
        EXPECT_EQ(look.info, expected.info);
        ASSERT_EQ(look.texts.size(), expected.texts.size());
        for (qsizetype p = 0; p < look.texts.size(); ++p)
            EXPECT_EQ(look.texts[p].toStdString(), expected.texts[p].toStdString()) << "page " << p + 1;
        ASSERT_EQ(look.pictures.size(), expected.pictures.size());
        for (qsizetype p = 0; p < look.pictures.size(); ++p) {
            EXPECT_GT(look.pictures[p].size(), 1000) << "page " << p + 1;
            EXPECT_TRUE(look.pictures[p] == expected.pictures[p]) << "page " << p + 1 << " looks otherwise";
        }
    }
}

// A PDF that cannot be finished leaves an earlier file of the target's name
// as it was, and makes no file where there was none: nothing is written to
// the target before the whole file is complete.
TEST(BookFilesTest, PdfThatCannotBeWrittenLeavesTheEarlierFile)
{
    const Book book = listBook();
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "an earlier file" : "no file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.pdf"));
        const QByteArray before = "the earlier file";
        if (earlier) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        // No temporary folder can be made where the parts would go.
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", "/proc");
        const bool written = BookRenderer::WritePdf(book, path, 2);
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
        EXPECT_FALSE(written);
        QFile file(path);
        EXPECT_EQ(file.exists(), earlier);
        if (earlier) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
        }
    }
}

// Joining fails, leaving no file, when a part cannot be read or the parts
// hold other than the pages expected; parts that read join page after page.
TEST(BookFilesTest, PdfPartsJoinPageAfterPageOrNotAtAll)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(listBook(), first, 1));
    Book landscape = BookTemplateReader::ReadText(R"(<book>
      <sheet name="s" orientation="landscape" rows="1" columns="1"><cell ref="A1">終わり</cell></sheet></book>)");
    ASSERT_TRUE(BookRenderer::WritePdf(landscape, second, 1));
    const QString text = dir.filePath(QStringLiteral("text.pdf"));
    const QString cut = dir.filePath(QStringLiteral("cut.pdf"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\nno objects\n");
        QFile whole(second);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile half(cut);
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write(whole.readAll().chopped(200));
    }
    struct Case
    {
        QStringList parts;
        qsizetype pages;
        const char* why;
    };
    const Case cases[] = {
        {{first, dir.filePath(QStringLiteral("missing.pdf"))}, 5, "a missing part"},
        {{first, text}, 5, "a part that is no PDF"},
        {{first, cut}, 5, "a part cut short"},
        {{first, second}, 6, "fewer pages than painted"},
        {{}, 0, "no parts"},
    };
    const QString target = dir.filePath(QStringLiteral("joined.pdf"));
    for (const Case& c : cases) {
        EXPECT_FALSE(PdfJoiner::Join(c.parts, target, c.pages)) << c.why;
        EXPECT_FALSE(QFile::exists(target)) << c.why;
    }
    ASSERT_TRUE(PdfJoiner::Join({first, second}, target, 5));
    const PdfLook joined = pdfLook(target);
    EXPECT_EQ(joined.pages, 5);
    EXPECT_EQ(joined.texts.value(0), pdfLook(first).texts.value(0));
    EXPECT_EQ(joined.texts.value(4), QStringLiteral("終わり"));
    EXPECT_EQ(joined.papers.mid(8), pdfLook(second).papers.replaceInStrings(QStringLiteral("Page 1 "), QStringLiteral("Page 5 ")));
}

// A PDF writer that, like some printer drivers, keeps the paper it began
// the job with.
class FixedPaperWriter final : public QPdfWriter
{
public:
    using QPdfWriter::QPdfWriter;
    bool setPageLayout(const QPageLayout& layout) override
    {
        return !paintingActive() && QPdfWriter::setPageLayout(layout);
    }
};

// The pages of a book on a printer: each on paper of its own orientation
// when the printer takes it; else a landscape page is turned a quarter
// anticlockwise onto the portrait paper, its top along the paper's left edge,
// as printers print landscape pages.
TEST(BookFilesTest, PrintedPagesKeepTheirOrientationOrLieTurnedAnticlockwise)
{
    Book book = BookTemplateReader::ReadText(R"(<book>
      <sheet name="縦" rows="1" columns="1"><cell ref="A1">縦の頁</cell></sheet>
      <sheet name="横" orientation="landscape" rows="1" columns="2">
        <columns from="1" to="1" width="700"/><cell ref="A1">左上</cell><cell ref="B1">右端</cell>
      </sheet></book>)");
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("printer.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(own);
        printer.setFullPage(true);
        ASSERT_TRUE(BookRenderer::Paint(book, BookRenderer::BookPages(book), printer));
    }
    const QString fixed = dir.filePath(QStringLiteral("fixed.pdf"));
    {
        FixedPaperWriter writer(fixed);
        ASSERT_TRUE(BookRenderer::Paint(book, BookRenderer::BookPages(book), writer));
    }
    const QString info = bookcheck::run(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("2"), own});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 842"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+842(\\.\\d+)? x 595"))))
        << "the landscape sheet on landscape paper\n" << info.toStdString();
    EXPECT_TRUE(bookcheck::pdfText(own, 2).contains(QStringLiteral("右端")));

    const QString turned = bookcheck::run(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("2"), fixed});
    EXPECT_TRUE(turned.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+595(\\.\\d+)? x 842"))));
    // The words' boxes as pdftotext finds them on the portrait paper.
    const QString words = bookcheck::run(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("2"), fixed, QStringLiteral("-")});
    auto box = [&](const QString& word) {
        const QRegularExpression re(QStringLiteral("xMin=\"(-?[\\d.]+)\" yMin=\"(-?[\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">")
                                    + word);
        const auto m = re.match(words);
        return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
    };
    const QPointF topLeft = box(QStringLiteral("左上")), rightEnd = box(QStringLiteral("右端"));
    EXPECT_TRUE(topLeft.x() > -5 && topLeft.x() < 100 && topLeft.y() > 600) << "the page's top-left corner at the paper's bottom left\n"
                                                                              << words.toStdString();
    EXPECT_TRUE(rightEnd.x() > -5 && rightEnd.x() < 100 && rightEnd.y() < 200) << "the page's right edge at the paper's top";
}

TEST(BookFilesTest, PagesFollowBreaksAndFitTheirPaper)
{
    const Book book = listBook();
    const auto pages = BookRenderer::BookPages(book);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[1].firstRow, 6);
    EXPECT_EQ(pages[1].lastRow, 10);
    EXPECT_EQ(pages[1].number, 2);
    EXPECT_EQ(pages[1].count, 3);
    EXPECT_EQ(pages[3].count, 1);
    // A band taller than the paper is drawn smaller, never cut.
    Book tall;
    BookSheet& s = tall.AddSheet(QStringLiteral("t"));
    s.Resize(200, 2);
    const auto one = BookRenderer::SheetPages(tall, 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_LT(one[0].scale, 1.0);
    const QImage image = BookRenderer::PageImage(book, pages[0], 72);
    EXPECT_EQ(image.size(), QSize(595, 842)) << "A4 portrait at 72 dots per inch";
    EXPECT_EQ(BookRenderer::HeaderText(QStringLiteral("&9件名：A&&B &P/&N"), 2, 3), "件名：A&B 2/3");
}

TEST(BookFilesTest, ANumberWiderThanItsCellIsDrawnSmallerNotCut)
{
    QImage paper(200, 100, QImage::Format_RGB32);
    QFont font(QStringLiteral("Monospace"));
    font.setPointSizeF(7);
    const QString text = QStringLiteral("123456.7");
    const double natural = QFontMetricsF(font, &paper).horizontalAdvance(text);
    EXPECT_EQ(BookRenderer::FittingFont(font, text, natural + 5, &paper), font) << "a number that fits keeps its font";
    for (const double width : {natural / 2, natural / 5}) {
        const QFont fitted = BookRenderer::FittingFont(font, text, width, &paper);
        EXPECT_LT(fitted.pointSizeF(), font.pointSizeF());
        EXPECT_LE(QFontMetricsF(fitted, &paper).horizontalAdvance(text), width) << width;
    }
}

} // namespace
