// The fixture office's whole book, every report kind with the autumn twins,
// every room and system chosen: written as a workbook file and as PDF and
// checked from what the files and the renderer give: every page fits its
// paper, the PDF's text holds the text of every text cell as printed, and
// no text is wider or taller than the room its cell gives it in the font it
// is printed in. The workbook file's pages are measured from its page
// set-up (xlsx_pages.py) in Excel's and LibreOffice's readings of its
// column widths.
#include "BookFileCheck.h"
#include "RoomBookSuite.h"
#include "DefaultBookPrinters.h"
#include "TextRecorder.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookXlsxWriter.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/ScriptedMessageBox.h"
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuildingSuite.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

QSizeF paperOf(const BookSheet& sheet)
{
    return BookRenderer::SheetLayout(sheet).fullRect(QPageLayout::Point).size();
}

// The cell whose text is shown at (row, column): the top-left cell of its
// merge; and the room the text has on the page, in page points: the merge
// or the cell, and for a text that is not centred or right-aligned the
// empty cells to its right up to the first border, which it may run on
// over (never across the grid).
struct Room
{
    int row = 0;
    int column = 0;
    QRectF box;
};

class PageCells
{
public:
    PageCells(const Book& book, const BookPage& page) : m_book(book), m_sheet(book.Sheet(page.sheet)), m_page(page)
    {
        for (int r = page.firstRow; r <= page.lastRow + 1; ++r)
            m_ys.push_back(m_sheet.RowTop(r) - m_sheet.RowTop(page.firstRow));
        for (int c = page.firstColumn; c <= page.lastColumn + 1; ++c)
            m_xs.push_back(m_sheet.ColumnLeft(c) - m_sheet.ColumnLeft(page.firstColumn));
    }

    // The room of the cell under a point of the page; nullopt off the grid.
    std::optional<Room> roomAt(const QPointF& point) const
    {
        const auto column = std::upper_bound(m_xs.begin(), m_xs.end(), point.x()) - m_xs.begin() - 1;
        const auto row = std::upper_bound(m_ys.begin(), m_ys.end(), point.y()) - m_ys.begin() - 1;
        if (column < 0 || row < 0 || column >= int(m_xs.size()) - 1 || row >= int(m_ys.size()) - 1)
            return std::nullopt;
        return roomOf(m_page.firstRow + int(row), m_page.firstColumn + int(column));
    }

    Room roomOf(int r, int c) const
    {
        Room room{r, c, {}};
        int bottom = r, right = c;
        if (const CellRange* merge = m_sheet.MergeAt(r, c)) {
            room.row = std::max(merge->top, m_page.firstRow);
            room.column = std::max(merge->left, m_page.firstColumn);
            bottom = std::min(merge->bottom, m_page.lastRow);
            right = std::min(merge->right, m_page.lastColumn);
        } else {
            const BookStyle& style = m_book.Style(m_sheet.Cell(r, c).style);
            const bool text = m_sheet.Cell(r, c).value.kind == BookValue::Kind::Text;
            const bool left = style.H == BookStyle::HAlign::Left || (style.H == BookStyle::HAlign::General && text);
            while (left && !style.Wrap && right < m_page.lastColumn && blank(r, right + 1) && !ruled(r, right))
                ++right;
        }
        room.box = QRectF(QPointF(x(room.column), y(room.row)), QPointF(x(right + 1), y(bottom + 1)));
        return room;
    }

    const BookValue& shown(const Room& room) const
    {
        const CellRange* merge = m_sheet.MergeAt(room.row, room.column);
        return merge ? m_sheet.Cell(merge->top, merge->left).value : m_sheet.Cell(room.row, room.column).value;
    }

private:
    bool ruled(int r, int c) const
    {
        return m_book.Style(m_sheet.Cell(r, c).style).Right != BookStyle::Line::None
            || m_book.Style(m_sheet.Cell(r, c + 1).style).Left != BookStyle::Line::None;
    }
    bool blank(int r, int c) const
    {
        return m_sheet.Cell(r, c).value.kind == BookValue::Kind::Empty && !m_sheet.MergeAt(r, c);
    }
    double x(int column) const { return m_xs[size_t(column - m_page.firstColumn)]; }
    double y(int row) const { return m_ys[size_t(row - m_page.firstRow)]; }

    const Book& m_book;
    const BookSheet& m_sheet;
    BookPage m_page;
    std::vector<double> m_xs;
    std::vector<double> m_ys;
};

class WholeBook : public FixtureBuildingSuite
{
protected:
    void SetUp() override
    {
        FixtureBuildingSuite::SetUp();
        if (HasFatalFailure())
            return;
        lent = std::make_unique<CurrentProjectModel>(building->Model());
        FixtureBuilding::ChooseWholeBook();
    }
    void TearDown() override
    {
        AutumnSwitch = false;
        lent.reset();
    }

    // Builds the whole book and writes it as a workbook file.
    const Book* buildBook(const QString& xlsx)
    {
        PrintItemEntries items;
        for (int i = 0; i < 25; ++i)
            items[size_t(i)] = {i + 1, 1};
        ScriptedMessageBox box;
        run.SetKeepBook(true);
        return run.Run(xlsx, false, PrintRunMode::BookFile, items, QString(), listener) ? run.FinishedBook() : nullptr;
    }

    std::unique_ptr<CurrentProjectModel> lent;
    DefaultBookPrinters printers;
    PrintBookListener listener;
    clsExportPrintExcelBook run{&printers};
};

TEST_F(WholeBook, FilesFitTheirPaperAndHoldEveryTextWhole)
{
    QTemporaryDir dir;
    const Book* built = buildBook(dir.filePath(QStringLiteral("計算書.xlsx")));
    ASSERT_TRUE(built);
    const Book& book = *built;
    const QString pdf = dir.filePath(QStringLiteral("計算書.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(book, pdf));
    const auto pages = BookRenderer::BookPages(book);
    ASSERT_EQ(bookcheck::pdfPages(pdf), int(pages.size()));
    const QStringList pdfTexts = bookcheck::pdfPageTexts(pdf);
    ASSERT_EQ(pdfTexts.size(), qsizetype(pages.size()));
    const QString sizes = bookcheck::run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                   QString::number(pages.size()), pdf});

    int measured = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const BookPage& page = pages[p];
        const BookSheet& sheet = book.Sheet(page.sheet);
        const std::string where = QStringLiteral("%1 page %2").arg(sheet.Name()).arg(page.number).toStdString();
        SCOPED_TRACE(where);

        // The paper of the PDF page is the sheet's, and the page's cells lie
        // inside it, within the margins.
        const QSizeF paper = paperOf(sheet);
        const QRegularExpression size(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)").arg(p + 1));
        const auto match = size.match(sizes);
        ASSERT_TRUE(match.hasMatch());
        EXPECT_NEAR(match.captured(1).toDouble(), paper.width(), 1);
        EXPECT_NEAR(match.captured(2).toDouble(), paper.height(), 1);
        const BookPageSetup& setup = sheet.PageSetup();
        const QRectF grid(0, 0, sheet.ColumnLeft(page.lastColumn + 1) - sheet.ColumnLeft(page.firstColumn),
                          sheet.RowTop(page.lastRow + 1) - sheet.RowTop(page.firstRow));
        const QRectF room = QRectF(QPointF(0, 0), paper).adjusted(setup.leftMargin, setup.topMargin, -setup.rightMargin,
                                                                  -setup.bottomMargin);
        EXPECT_TRUE(room.adjusted(-0.01, -0.01, 0.01, 0.01).contains(BookRenderer::PageTransform(book, page).mapRect(grid)));

        // Every text as drawn, in the font it is drawn in.
        TextRecorder recorder(paper);
        {
            QPainter painter(&recorder);
            BookRenderer::PaintPage(painter, book, page);
        }
        const QTransform cells = BookRenderer::PageTransform(book, page);
        const PageCells onPage(book, page);
        std::map<std::pair<int, int>, QString> drawnText;
        for (const RecordedText& t : recorder.texts) {
            const double em = t.font.pointSizeF();
            if (!qFuzzyCompare(t.transform.m11(), cells.m11()) || std::abs(t.transform.dx() - cells.dx()) > 1e-6
                || std::abs(t.transform.dy() - cells.dy()) > 1e-6) {
                // The header and footer, in the paper's margins.
                const QRectF ink(t.baseline.x(), t.baseline.y() - 0.88 * em, t.width, em);
                EXPECT_TRUE(QRectF(QPointF(0, 0), paper).contains(t.transform.mapRect(ink))) << t.text.toStdString();
                continue;
            }
            const auto cell = onPage.roomAt(t.baseline + QPointF(std::min(0.5, t.width / 2), -0.4 * em));
            ASSERT_TRUE(cell.has_value()) << t.text.toStdString();
            const QRectF& box = cell->box;
            const std::string what = QStringLiteral("%1%2 '%3' drawn %4 wide at %5 pt in %6 wide")
                                         .arg(ColumnLetters(cell->column))
                                         .arg(cell->row)
                                         .arg(t.text)
                                         .arg(t.width, 0, 'f', 1)
                                         .arg(em, 0, 'f', 1)
                                         .arg(box.width(), 0, 'f', 1)
                                         .toStdString();
            EXPECT_GE(t.baseline.x(), box.left() - 0.05) << what;
            EXPECT_LE(t.baseline.x() + t.width, box.right() + 0.05) << what;
            EXPECT_GE(t.baseline.y() - 0.88 * em, box.top() - 0.75) << what;
            EXPECT_LE(t.baseline.y() + 0.12 * em, box.bottom() + 0.75) << what;
            drawnText[{cell->row, cell->column}] += t.text;
            ++measured;
        }

        // Every text cell of the page is drawn whole and is in the PDF's
        // text of the page; a text that lies under another cell's merge is
        // never drawn, and is a fault of the template.
        for (int r = page.firstRow; r <= page.lastRow; ++r) {
            for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
                const Room cell = onPage.roomOf(r, c);
                const bool covered = cell.row != r || cell.column != c;
                if (covered && sheet.Cell(r, c).value.kind != BookValue::Kind::Text)
                    continue;
                const BookValue& value = covered ? sheet.Cell(r, c).value : onPage.shown(cell);
                if (value.kind != BookValue::Kind::Text || bookcheck::flat(value.text).isEmpty())
                    continue;
                const QString text = bookcheck::flat(value.text);
                EXPECT_EQ(bookcheck::flat(drawnText[{r, c}]), text) << ColumnLetters(c).toStdString() << r;
                EXPECT_TRUE(pdfTexts[qsizetype(p)].contains(text))
                    << ColumnLetters(c).toStdString() << r << " '" << value.text.toStdString() << "'";
            }
        }
    }
    EXPECT_GT(measured, 10000) << "the whole book was measured";
}

// The workbook file prints one page of the book on one sheet of paper, as
// the PDF does: its page set-up shrinks every page that is larger than its
// paper.
TEST_F(WholeBook, WorkbookFilePrintsEachPageOnOneSheetOfPaper)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("計算書.xlsx"));
    const Book* book = buildBook(xlsx);
    ASSERT_TRUE(book);
    const auto pages = BookRenderer::BookPages(*book);
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(KEL_SOURCE_DIR "/tests/output/book/xlsx_pages.py"), xlsx});
    python.waitForFinished(-1);
    const QJsonArray printed = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    EXPECT_EQ(printed.size(), qsizetype(pages.size())) << "pages of the workbook file";
    for (const auto& entry : printed) {
        const QJsonObject page = entry.toObject();
        const std::string where = QStringLiteral("%1 page %2 of the workbook file at %3 %")
                                      .arg(page.value(QStringLiteral("sheet")).toString())
                                      .arg(page.value(QStringLiteral("page")).toInt())
                                      .arg(page.value(QStringLiteral("scale")).toDouble() * 100, 0, 'f', 0)
                                      .toStdString();
        EXPECT_LE(page.value(QStringLiteral("width")).toDouble(), page.value(QStringLiteral("roomWidth")).toDouble() + 0.5)
            << where;
        EXPECT_LE(page.value(QStringLiteral("height")).toDouble(), page.value(QStringLiteral("roomHeight")).toDouble() + 0.5)
            << where;
    }
}

} // namespace

// A run that saves a workbook writes each sheet as soon as it and the sheets
// before it are finished, and keeps only the sheets' names: its file holds
// what the whole book saved at once holds, sheet for sheet.
TEST_F(WholeBook, ASavingRunDropsEachSheetOnceWrittenAndItsFileIsTheWholeBooks)
{
    QTemporaryDir dir;
    const QString keptFile = dir.filePath(QStringLiteral("kept.xlsx"));
    const Book* kept = buildBook(keptFile);
    ASSERT_TRUE(kept);
    const Book whole = *kept;
    const QString wholeFile = dir.filePath(QStringLiteral("whole.xlsx"));
    BookXlsxWriter::Save(whole, wholeFile);

    PrintItemEntries items;
    for (int i = 0; i < 25; ++i)
        items[size_t(i)] = {i + 1, 1};
    ScriptedMessageBox box;
    clsExportPrintExcelBook saving{&printers};
    const QString savedFile = dir.filePath(QStringLiteral("saved.xlsx"));
    ASSERT_TRUE(saving.Run(savedFile, false, PrintRunMode::BookFile, items, QString(), listener));
    const Book& dropped = *saving.FinishedBook();
    ASSERT_EQ(dropped.SheetCount(), whole.SheetCount());
    for (int i = 0; i < whole.SheetCount(); ++i) {
        EXPECT_EQ(dropped.Sheet(i).Name(), whole.Sheet(i).Name());
        EXPECT_EQ(dropped.Sheet(i).RowCount(), 0) << dropped.Sheet(i).Name().toStdString();
    }

    const QJsonObject expected = bookcheck::readXlsx(wholeFile);
    ASSERT_EQ(expected.value(QStringLiteral("sheets")).toArray().size(), whole.SheetCount());
    EXPECT_EQ(bookcheck::readXlsx(keptFile), expected);
    EXPECT_EQ(bookcheck::readXlsx(savedFile), expected);

    // Every number of the file is stored as the decimal its page shows,
    // without float noise (84.6, not 84.59999999999999).
    auto plain = [](QString decimal) {
        decimal.remove(QLatin1Char(','));
        if (decimal.contains(QLatin1Char('.'))) {
            while (decimal.endsWith(QLatin1Char('0')))
                decimal.chop(1);
            if (decimal.endsWith(QLatin1Char('.')))
                decimal.chop(1);
        }
        return decimal == QStringLiteral("-0") ? QStringLiteral("0") : decimal;
    };
    int numbers = 0;
    for (int i = 0; i < whole.SheetCount(); ++i) {
        const BookSheet& sheet = whole.Sheet(i);
        const QJsonObject cells = bookcheck::sheetOf(expected, sheet.Name()).value(QStringLiteral("cells")).toObject();
        for (int r = 1; r <= sheet.RowCount(); ++r) {
            for (int c = 1; c <= sheet.ColumnCount(); ++c) {
                const BookCell& cell = sheet.Cell(r, c);
                if (cell.value.kind != BookValue::Kind::Number)
                    continue;
                const QString shown = ShownText(whole, cell);
                const QString address = ColumnLetters(c) + QString::number(r);
                EXPECT_EQ(plain(cells.value(address).toObject().value(QStringLiteral("text")).toString()), plain(shown))
                    << sheet.Name().toStdString() << " " << address.toStdString();
                ++numbers;
            }
        }
    }
    EXPECT_GT(numbers, 10000) << "the whole book's numbers were read";
}
