// The calculation-sheet book engine on a generated book of 500 pages (a list
// sheet of 40-row pages with 36 item rows of 12 fields each): building the
// pages through the page engine, rendering them to PDF and saving the
// workbook file.
#include "BenchDocuments.h"
#include "output/book/BookPageEngine.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookTemplateReader.h"
#include "output/book/BookTitles.h"
#include "output/book/BookXlsxWriter.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Pages and ItemRows set the size of the work: 500 x 36 = 18,000 item rows, or 216,000 fields with
// 12 columns.
constexpr int Pages = 500;
constexpr int ItemRows = 36;
constexpr int Columns = 12;

// Rendering needs a GUI application (fonts); made before any benchmark runs.
[[maybe_unused]] const bool guiApplication = BenchDocuments::MakeGuiApplication();

// Template of one page: title field #201 in row 1, a fixed caption in row 2, fields #1 to #12 side
// by side in row 3, and #200 in column A of the last item row, 3 + 36 - 1 = 38.
QByteArray listTemplate()
{
    QByteArray xml = "<book><style name=\"n\" format=\"#,##0\" mono=\"1\" border=\"thin\"/>"
                     "<sheet name=\"list\" orientation=\"landscape\" rows=\"40\" columns=\"12\">"
                     "<columns from=\"1\" to=\"12\" width=\"58\"/><rows from=\"1\" to=\"40\" height=\"12\"/>"
                     "<cell ref=\"A1\" merge=\"A1:L1\">#201</cell><cell ref=\"A2\">caption</cell>";
    for (int c = 0; c < Columns; ++c)
        xml += QStringLiteral("<cell ref=\"%1%2\" style=\"n\">#%3</cell>").arg(ColumnLetters(c + 1)).arg(3).arg(c + 1).toUtf8();
    xml += QStringLiteral("<cell ref=\"A%1\">#200</cell>").arg(3 + ItemRows - 1).toUtf8();
    xml += "</sheet></book>";
    return xml;
}

Book buildBook()
{
    Book book = BookTemplateReader::ReadText(listTemplate());
    BookPageEngine engine(book);
    engine.BeginSheet(QStringLiteral("list"));
    for (int page = 1; page <= Pages; ++page) {
        // BeginSheet serves the first page, so only later pages flush their predecessor and start
        // anew. The last page is flushed after the loop, before EndSheet.
        if (page > 1) {
            engine.FlushPage();
            engine.NewPage();
        }
        engine.SetField(201, false, BookTitles::PageTitle(QStringLiteral("list"), page, Pages));
        for (int row = 0; row < ItemRows; ++row) {
            // Offsets 0 to 35 count from the template's row 3, so the items fill rows 3 to 38 of
            // the 40-row page.
            engine.SetRowOffset(row);
            engine.SetField(1, true, QStringLiteral("室 %1-%2").arg(page).arg(row));
            // Page 2, row 5, column 3 gives 2053. Values are not unique: column 12 of one row
            // equals column 2 of the next.
            for (int c = 2; c <= Columns; ++c)
                engine.SetField(c, true, double(page * 1000 + row * 10 + c));
        }
    }
    engine.FlushPage();
    engine.EndSheet();
    return book;
}

void BookBuild500Pages(benchmark::State& state)
{
    // Each iteration parses the template and builds the book anew, so both are part of the time.
    for (auto _ : state) {
        Book book = buildBook();
        benchmark::DoNotOptimize(book.Sheet(0).RowCount());
    }
}
BENCHMARK(BookBuild500Pages)->Unit(benchmark::kMillisecond);

void BookPdf500Pages(benchmark::State& state)
{
    // Built outside the loop, so only the rendering is timed; each iteration writes to the same
    // path.
    const Book book = buildBook();
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(BookRenderer::WritePdf(book, dir.filePath(QStringLiteral("book.pdf"))));
}
BENCHMARK(BookPdf500Pages)->Unit(benchmark::kMillisecond);

void BookXlsx500Pages(benchmark::State& state)
{
    // As for the PDF, building the book stays out of the measured time.
    const Book book = buildBook();
    QTemporaryDir dir;
    for (auto _ : state)
        BookXlsxWriter::Save(book, dir.filePath(QStringLiteral("book.xlsx")));
}
BENCHMARK(BookXlsx500Pages)->Unit(benchmark::kMillisecond);

} // namespace
