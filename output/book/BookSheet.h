#pragma once
// One sheet of a calculation-sheet book: a grid of cells (1-based rows and
// columns), row heights and column widths, merged ranges, pictures, the page
// set-up and the manual page breaks.
//
// Invariants: the grid is RowCount() x ColumnCount() and is the sheet's used
// range (A1 to its last cell); reading outside it gives a blank cell of the
// default look; writing a non-blank value or a style outside it grows it,
// writing a blank does not. Row and column sizes not set are the defaults.
// Merges never overlap. Row operations move everything that hangs on rows
// with its rows: cells, heights, merges, pictures and page breaks, as a
// spreadsheet does.
//
// Units: points (1/72 inch) for heights, widths, margins and picture
// geometry.

#include "output/book/BookCell.h"

#include <QImage>
#include <QPageSize>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// A block of cells, 1-based and inclusive.
struct CellRange
{
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    bool Contains(int row, int column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    int Rows() const { return bottom - top + 1; }
    int Columns() const { return right - left + 1; }
    // "A1" or "A1:H40".
    QString Address() const;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Column letters of a 1-based column ("A", "Z", "AA").
QString ColumnLetters(int column);
// Reads "B3" into row and column; false for anything else.
bool ParseCellAddress(const QString& text, int& row, int& column);

// A picture placed on a sheet: its top-left corner is a cell plus an offset,
// so that it moves with its row.
struct BookPicture
{
    QImage image;
    int row = 1;
    int column = 1;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double width = 0.0;
    double height = 0.0;
};

struct BookPageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    bool landscape = false;
    double leftMargin = 0.0;
    double rightMargin = 0.0;
    double topMargin = 0.0;
    double bottomMargin = 0.0;
    double headerMargin = 0.0;
    double footerMargin = 0.0;
    // Header and footer texts with the codes "&9" (font size), "&P" (page),
    // "&N" (pages) and "&&" (an ampersand).
    QString rightHeader;
    QString centerFooter;
    std::optional<CellRange> printArea;
    int zoom = 100;
};

class BookSheet
{
public:
    static constexpr double DefaultRowHeight = 13.5;
    static constexpr double DefaultColumnWidth = 48.0;

    explicit BookSheet(const QString& name = QString()) : m_name(name) {}

    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    int RowCount() const { return int(m_rows.size()); }
    int ColumnCount() const { return m_columns; }
    // The used range; A1 alone for an empty sheet.
    CellRange UsedRange() const;
    // Grows the grid to at least rows x columns.
    void Resize(int rows, int columns);

    const BookCell& Cell(int row, int column) const;
    void SetValue(int row, int column, const BookValue& value);
    void SetStyle(int row, int column, int style);
    // Writes a block of values at (row, column), each keeping its cell's style.
    void SetValues(int row, int column, const std::vector<std::vector<BookValue>>& values);
    // The values of a block (the formula texts of a template page).
    std::vector<std::vector<BookValue>> Values(const CellRange& range) const;

    double RowHeight(int row) const;
    void SetRowHeight(int row, double points);
    double ColumnWidth(int column) const;
    void SetColumnWidth(int column, double points);
    // Distances from the sheet's top-left corner to a row's top and a
    // column's left edge.
    double RowTop(int row) const;
    double ColumnLeft(int column) const;

    const std::vector<CellRange>& Merges() const { return m_merges; }
    // Adds a merge; throws BookError when it overlaps another.
    void Merge(const CellRange& range);
    // The merge that holds a cell, if any.
    const CellRange* MergeAt(int row, int column) const;

    const std::vector<BookPicture>& Pictures() const { return m_pictures; }
    void AddPicture(const BookPicture& picture) { m_pictures.push_back(picture); }

    BookPageSetup& PageSetup() { return m_setup; }
    const BookPageSetup& PageSetup() const { return m_setup; }

    // Manual page breaks: the first row of each page after the first.
    const std::vector<int>& RowBreaks() const { return m_rowBreaks; }
    void SetRowBreaks(std::vector<int> rows);
    // Manual column breaks (the sheets print all their columns on one page
    // and carry none once finished).
    const std::vector<int>& ColumnBreaks() const { return m_columnBreaks; }
    void SetColumnBreaks(std::vector<int> columns) { m_columnBreaks = std::move(columns); }

    // Copies rows first..first+count-1 (values, looks, heights, merges and
    // pictures) so that they begin at destination, overwriting what is
    // there. The block must not overlap its copy.
    void CopyRows(int first, int count, int destination);
    // Deletes rows first..first+count-1; the rows below move up.
    void DeleteRows(int first, int count);

private:
    void grow(int rows, int columns);

    QString m_name;
    std::vector<std::vector<BookCell>> m_rows;
    int m_columns = 0;
    std::map<int, double> m_rowHeights;
    std::map<int, double> m_columnWidths;
    std::vector<CellRange> m_merges;
    std::vector<BookPicture> m_pictures;
    BookPageSetup m_setup;
    std::vector<int> m_rowBreaks;
    std::vector<int> m_columnBreaks;
};
