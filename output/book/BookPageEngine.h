#pragma once
// The template page engine: turns a one-page template sheet of the book into
// a report of many pages.
//
// A template sheet's used range (from A1) is one printed page: its row count
// is the page height H, its column count the page width W. A cell whose text
// begins with "#" is a numbered field ("#12" is field 12; blanks after "#"
// are skipped, the number is read up to the first character that cannot
// continue it and rounded; no number gives 0). Fields are blank on every
// page until a builder sets them.
//
// Per sheet: BeginSheet (reads the template page into the page buffer, finds
// the fields, sets the page set-up and header, begins page 1) -> SetField ...
// -> FlushPage -> (NewPage -> SetField ... -> FlushPage)* -> EndSheet. While
// the template page stands at rows 1..H, page k occupies rows H*k+1..H*(k+1);
// EndSheet removes the template page, so that page k ends up at rows
// H*(k-1)+1..H*k, sets the print area to the used range and zoom 100 %,
// puts a row break before every page but the first and no column break, and
// hands the sheet to SheetFinished (which prints it when the run prints).
// NewPage and EndSheet do not flush: a builder flushes first.
//
// Margins: the settings' margins map to the sides of the paper by the
// sheet's orientation; a page header or footer line stands in its margin, so
// the top (bottom) margin is widened to the header (footer) margin plus
// HeaderFooterLine when the sheet prints that line and the margin is
// narrower, lest the line print over the sheet.
//
// Values: SetField takes a QVariant and stores it typed (BookValue): texts
// stay texts, numbers numbers, Null and invalid values are blank. Template
// cells keep their formula texts on every page.
//
// Errors (BookError, ending the run): 9 no sheet of the title, or a field
// shifted outside the page; 457 a field number met twice on one template
// page; 53 a picture file that cannot be read. SetField and GetField of a
// field that the template lacks do nothing and give "".

#include "output/book/Book.h"

#include <QImage>
#include <QPageSize>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// What every sheet's page set-up takes from the document.
struct BookPageSettings
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    // Margins in points of general items 1007, 1008, 1005, 1006, 1009 and
    // 1010, in this order (portrait left, right, top, bottom; header;
    // footer).
    std::array<double, 6> margins{};
    // General item 1011: the project name in the right header.
    bool projectNameInHeader = false;
    QString projectName;
};

class BookPageEngine
{
public:
    // The height kept for a header or footer line and its gap to the sheet
    // [pt].
    static constexpr double HeaderFooterLine = 16.0;

    explicit BookPageEngine(Book& book) : m_book(book) {}

    void SetSettings(const BookPageSettings& settings) { m_settings = settings; }
    const BookPageSettings& Settings() const { return m_settings; }

    // Raised by BeginSheet with the sheet's name.
    std::function<void(const QString&)> TitleChanged;
    // Called by EndSheet with the finished sheet.
    std::function<void(BookSheet&)> SheetFinished;
    // Called once per new page so that the caller's window stays served.
    std::function<void()> ProcessEvents;

    void BeginSheet(const QString& title);
    void NewPage();
    void FlushPage();
    void EndSheet();

    // Blanks in the page buffer the fields first..last (every field when
    // either is 0), each at its own cell shifted by the offsets.
    void ClearFields(int first = 0, int last = 0, int rowOffset = 0, int columnOffset = 0);

    int RowOffset() const { return m_rowOffset; }
    void SetRowOffset(int value) { m_rowOffset = value; }
    int ColumnOffset() const { return m_columnOffset; }
    void SetColumnOffset(int value) { m_columnOffset = value; }

    QVariant GetField(int number, bool useOffset) const;
    void SetField(int number, bool useOffset, const QVariant& value);
    // True and the field's row and column within the page; false with both 1.
    bool FindField(int number, int& row, int& column) const;
    // "row,column" into row and column.
    static void ParseFieldAddress(const QString& address, int& row, int& column);
    // The field number of a template cell's text, or nothing.
    static std::optional<int> FieldNumber(const BookValue& value);

    // Places a picture in the box spanned by fields n and n + 1 of the page
    // being filled, shrunk to 98 % about its centre; with keepAspect the
    // picture keeps the ratio width : height and is centred in the box.
    void AddFieldPicture(int number, const QString& fileName, double width, double height, bool keepAspect,
                         int rowOffset, int columnOffset);
    void AddFieldPicture(int number, const QImage& image, double width, double height, bool keepAspect,
                         int rowOffset, int columnOffset);

    BookSheet* CurrentSheet() const { return m_sheet; }
    int PageHeight() const { return m_pageHeight; }
    int PageWidth() const { return m_pageWidth; }
    int PageCount() const { return m_pageCount; }

private:
    std::pair<int, int> bufferCell(int number, int rowOffset, int columnOffset) const;
    BookSheet& sheet() const;

    Book& m_book;
    BookPageSettings m_settings;
    BookSheet* m_sheet = nullptr;
    std::map<int, std::pair<int, int>> m_fields;
    std::vector<std::vector<BookValue>> m_buffer;
    int m_pageHeight = 0;
    int m_pageWidth = 0;
    int m_pageCount = 0;
    int m_rowOffset = 0;
    int m_columnOffset = 0;
};
