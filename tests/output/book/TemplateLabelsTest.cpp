// The labels of every sheet of the calculation-sheet template printed as
// the pages print them: each stands whole in its own cell (or merge), in its
// own font size, and breaks into lines only at its blanks and line breaks.
// The fields are left blank, as a value the run leaves empty is, so that a
// label too wide for its cell would run on over an unruled empty field
// beside it, or be drawn smaller where a border stops it.
#include "TextRecorder.h"

#include "output/book/Book.h"
#include "output/book/BookPageEngine.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookTemplateReader.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// The cell of the page under a point of the page (sheet points from the
// page's first row and column): its row and column, or 0 off the grid.
std::pair<int, int> cellAt(const BookSheet& sheet, const BookPage& page, const QPointF& point)
{
    const double x0 = sheet.ColumnLeft(page.firstColumn), y0 = sheet.RowTop(page.firstRow);
    int row = 0, column = 0;
    for (int r = page.firstRow; r <= page.lastRow; ++r)
        if (point.y() >= sheet.RowTop(r) - y0 && point.y() < sheet.RowTop(r + 1) - y0)
            row = r;
    for (int c = page.firstColumn; c <= page.lastColumn; ++c)
        if (point.x() >= sheet.ColumnLeft(c) - x0 && point.x() < sheet.ColumnLeft(c + 1) - x0)
            column = c;
    return {row, column};
}

struct Line
{
    double y = 0;
    double left = 0;
    double right = 0;
    double size = 0;
    QString text;
};

const QStringList LoadSheets{QStringLiteral("熱負荷計算書"), QStringLiteral("熱負荷計算書 (秋期)"),
                             QStringLiteral("２４時刻熱負荷計算書"), QStringLiteral("２４時刻熱負荷計算書 (秋期)"),
                             QStringLiteral("熱負荷集計表"), QStringLiteral("熱負荷集計表 (秋期)"),
                             QStringLiteral("室負荷一覧"), QStringLiteral("室負荷一覧 (秋期)")};

// Checks the labels of the template's sheets that Chosen accepts; the number
// of sheets and of labels measured.
std::pair<int, int> checkLabels(const std::function<bool(const QString&)>& chosen)
{
    const Book model = BookTemplateReader::Read(QString::fromLatin1(BookTemplateReader::BuiltInPath));
    Book blank = model;
    for (int s = 0; s < blank.SheetCount(); ++s) {
        BookSheet& sheet = blank.Sheet(s);
        for (int r = 1; r <= sheet.RowCount(); ++r)
            for (int c = 1; c <= sheet.ColumnCount(); ++c)
                if (BookPageEngine::FieldNumber(sheet.Cell(r, c).value).has_value())
                    sheet.SetValue(r, c, BookValue());
    }

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    int labels = 0;
    int sheets = 0;
    for (const BookPage& page : BookRenderer::BookPages(blank)) {
        const BookSheet& sheet = blank.Sheet(page.sheet);
        if (!chosen(sheet.Name()))
            continue;
        sheets += page.number == 1;
        SCOPED_TRACE(sheet.Name().toStdString());
        const QSizeF paper = BookRenderer::SheetLayout(sheet).fullRect(QPageLayout::Point).size();
        TextRecorder recorder(paper);
        {
            QPainter painter(&recorder);
            BookRenderer::PaintPage(painter, blank, page);
        }
        const QTransform cells = BookRenderer::PageTransform(blank, page);
        // The lines drawn for each label cell.
        std::map<std::pair<int, int>, std::vector<Line>> drawn;
        for (const RecordedText& t : recorder.texts) {
            if (!qFuzzyCompare(t.transform.m11(), cells.m11()) || std::abs(t.transform.dx() - cells.dx()) > 1e-6
                || std::abs(t.transform.dy() - cells.dy()) > 1e-6)
                continue; // the header and footer
            const double em = t.font.pointSizeF();
            auto [r, c] = cellAt(sheet, page, t.baseline + QPointF(std::min(0.5, t.width / 2), -0.4 * em));
            if (r == 0 || c == 0)
                continue;
            if (const CellRange* merge = sheet.MergeAt(r, c)) {
                r = merge->top;
                c = merge->left;
            }
            const BookValue& value = sheet.Cell(r, c).value;
            if (value.kind != BookValue::Kind::Text)
                continue;
            std::vector<Line>& lines = drawn[{r, c}];
            auto same = std::find_if(lines.begin(), lines.end(),
                                     [&t](const Line& l) { return std::abs(l.y - t.baseline.y()) < 0.01; });
            if (same == lines.end()) {
                lines.push_back({t.baseline.y(), t.baseline.x(), t.baseline.x() + t.width, em, t.text});
            } else {
                same->text = t.baseline.x() < same->left ? t.text + same->text : same->text + t.text;
                same->left = std::min(same->left, t.baseline.x());
                same->right = std::max(same->right, t.baseline.x() + t.width);
                same->size = std::min(same->size, em);
            }
        }
        const double x0 = sheet.ColumnLeft(page.firstColumn);
        for (const auto& [at, lines] : drawn) {
            const auto [r, c] = at;
            const BookCell& cell = sheet.Cell(r, c);
            const QString label = cell.value.text;
            const CellRange* merge = sheet.MergeAt(r, c);
            const int right = merge ? merge->right : c;
            const double left = sheet.ColumnLeft(c) - x0, end = sheet.ColumnLeft(right + 1) - x0;
            const QStringList words = label.split(blanks, Qt::SkipEmptyParts);
            const std::string where = (ColumnLetters(c) + QString::number(r) + QStringLiteral(" '") + label
                                       + QStringLiteral("'")).toStdString();
            ++labels;
            for (const Line& line : lines) {
                EXPECT_GE(line.left, left - 0.05) << where;
                EXPECT_LE(line.right, end + 0.05) << where << ": runs " << line.right - end << " pt over its cell";
                EXPECT_GE(line.size, blank.Style(cell.style).FontSize - 0.01) << where << ": drawn smaller";
                for (const QString& word : line.text.split(blanks, Qt::SkipEmptyParts))
                    EXPECT_TRUE(words.contains(word)) << where << ": broken inside a word, '" << word.toStdString() << "'";
            }
        }
    }
    return {sheets, labels};
}

} // namespace

TEST(TemplateLabels, EveryLabelOfTheLoadSheetsStandsWholeInItsOwnCells)
{
    const auto [sheets, labels] = checkLabels([](const QString& name) { return LoadSheets.contains(name); });
    EXPECT_EQ(sheets, LoadSheets.size());
    EXPECT_GT(labels, 200) << "the labels of the load sheets were measured";
}

// The other sheets' labels alike: the cover, the climate and envelope
// sheets, the lists and the indoor data.
TEST(TemplateLabels, EveryLabelOfTheOtherSheetsStandsWholeInItsOwnCells)
{
    const auto [sheets, labels] = checkLabels([](const QString& name) { return !LoadSheets.contains(name); });
    EXPECT_GT(sheets, 30);
    EXPECT_GT(labels, 150) << "the labels of the other sheets were measured";
}
