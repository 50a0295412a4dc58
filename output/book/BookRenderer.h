#pragma once
// Draws the printed pages of a book with QPainter, one renderer for the
// printer, the print preview, PDF files and page pictures, so that they all
// show the same pages.
//
// Pages of a sheet: the print area (the used range when none is set) is cut
// into bands at the sheet's row breaks; each band is one page, drawn with all
// columns of the print area, at the sheet's zoom and smaller when the band
// would not fit the paper inside its margins (never cut into further pages,
// as the engine sizes every template page to one sheet of paper). A sheet
// without cells gives no page.
//
// Cells: texts in Noto Sans CJK JP, numbers of "mono" looks in Noto Sans
// Mono CJK JP, numbers formatted by their number format, formulas blank
// (nothing is evaluated), merged cells as one, a left-aligned text that does
// not wrap running on into empty cells to its right up to the first border
// (a text in a ruled grid stays in its own cell); borders over the texts;
// pictures on top.
// Nothing printed is cut: a number too wide for its cell is drawn smaller; a
// text too wide or too tall for its room is broken into lines where the room
// holds more than one line (always for a wrapping look), never inside a word
// of Latin letters and digits nor inside a unit in brackets, and drawn
// smaller as long as it still does not fit, down to 3 points. A text that
// does not fit even then (a name of thousands of characters) is broken
// anywhere and shows what its room holds, its end marked with "…"; the
// rest is never measured, so a long text costs no more than its room. A tab
// prints as a blank, other control characters print nothing.
// The right header and the centre footer use the codes "&9" (size 9 points),
// "&P" (page of the sheet), "&N" (pages of the sheet) and "&&" ("&").
//
// PDF files carry the printed text: glyphs are taken straight from the
// font's character map, and the file's character maps are mended once it is
// written (PdfUnicodeMaps), so that extracting or searching the text gives
// the characters printed.

#include "output/book/Book.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QTransform>

#include <cstdint>
#include <map>
#include <utility>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

struct BookPage
{
    int sheet = 0;
    int firstRow = 1;
    int lastRow = 1;
    int firstColumn = 1;
    int lastColumn = 1;
    // 1-based number of the page within its sheet, and the sheet's pages.
    int number = 1;
    int count = 1;
    // Points of the sheet per point of paper.
    double scale = 1.0;
};

namespace BookRenderer {

inline const char* const TextFamily = "Noto Sans CJK JP";
inline const char* const NumberFamily = "Noto Sans Mono CJK JP";

std::vector<BookPage> SheetPages(const Book& book, int sheet);
// The pages of every sheet, in sheet order.
std::vector<BookPage> BookPages(const Book& book);

// Paper and orientation of a sheet, no margins (the renderer draws them).
QPageLayout SheetLayout(const BookSheet& sheet);

// Where a page's cells lie on its paper: from points of the sheet,
// relative to the page's first cell, to points of the paper.
QTransform PageTransform(const Book& book, const BookPage& page);

// Draws one page; the painter's origin is the paper's top-left corner.
void PaintPage(QPainter& painter, const Book& book, const BookPage& page);
// Draws the pages onto a paged device (printer, PDF writer), one paper
// each in the page's own orientation; a device that cannot change its paper
// during a job gets the pages of the other orientation turned a quarter
// anticlockwise onto its paper. False when the device cannot be painted on.
bool Paint(const Book& book, const std::vector<BookPage>& pages, QPagedPaintDevice& device);
// Writes the book's pages as a PDF file with its fonts embedded. A book of
// many pages is painted in parts side by side on all processor cores, each
// part a file of its own in a folder of the temporary folder
// (BookScratchFolder); the parts are then joined. Every write of every file is
// checked, and so is the size of each file written. The file at Path is
// replaced only once the whole PDF is complete: on any failure (false) an
// earlier file of that name stays as it was.
bool WritePdf(const Book& book, const QString& path);
// The same in the given number of parts (at most one per page); 0 leaves the
// number to the book's size and the machine.
bool WritePdf(const Book& book, const QString& path, int parts);

// How a PDF write went: Written, or not, with the reason in Error ("" when
// KeepGoing stopped it).
struct PdfResult
{
    bool Written = false;
    QString Error;
};
// Writes the given pages of the book, in that order, as WritePdf above.
// KeepGoing, when given, is called on the calling thread before the parts
// are begun and every few hundredths of a second while other threads paint
// them (it may let the program's events be processed); when it answers
// false no further part is begun and nothing is written.
PdfResult WritePdf(const Book& book, const std::vector<BookPage>& pages, const QString& path, int parts,
                   const std::function<bool()>& keepGoing);
// A picture of one page at the given resolution, white paper.
QImage PageImage(const Book& book, const BookPage& page, int dotsPerInch = 150);

// How a page prints a text that does not stand whole on its line(s) in its
// own font: broken into lines, or drawn smaller.
enum class TextFit : std::uint8_t { Wrapped, Shrunk };
// The cells of a sheet whose texts (or numbers) its pages print wrapped or
// shrunk, by row and column (1-based); the cells printed as they are, and
// those showing nothing, are left out. Measured at the PDF's resolution.
std::map<std::pair<int, int>, TextFit> SheetTextFits(const Book& book, int sheet);

// The text of a header or footer with its codes applied, and the font size
// it asks for (0: none asked).
QString HeaderText(const QString& codes, int page, int pages, double* fontSize = nullptr);

// The font a number is drawn in within Width (painter units): Font itself
// when the text fits, else Font made smaller until it does, so that a
// number too wide for its cell is printed whole and never cut.
QFont FittingFont(const QFont& Font, const QString& Text, double Width, const QPaintDevice* Device);

// For the tests: the length (UTF-16 units) of the longest cell text laid out
// since the last call, on any thread; the count starts again at 0.
qsizetype TakeLongestTextLaidOut();
// For the tests: how often painting or measuring asked the font system
// since the last call, on any thread: a font made from a look, a text or
// character measured by it, a font set on a painter. The count starts
// again at 0.
qsizetype TakeFontLookups();

} // namespace BookRenderer
