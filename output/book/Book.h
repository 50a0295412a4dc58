#pragma once
// A calculation-sheet book in memory: its sheets in order and the table of
// cell looks they share. The template is read into one (BookTemplateReader),
// the page engine fills it (BookPageEngine), and it is printed, previewed,
// written as PDF (BookRenderer) or saved as a workbook file
// (BookXlsxWriter).
//
// Invariants: sheet names are unique (compared without case, as spreadsheet
// programs compare them) and not empty; style 0 is the default look.
// Errors: BookError 9 for an unknown sheet or a position outside the
// sheets, 1004 for a name that is empty or taken.

#include "output/book/BookSheet.h"
#include "output/book/BookStyle.h"

#include <memory>
#include <vector>

class Book
{
public:
    Book();
    Book(const Book& other);
    Book& operator=(const Book& other);

    int SheetCount() const { return int(m_sheets.size()); }
    // Sheet by position, 0-based.
    BookSheet& Sheet(int index);
    const BookSheet& Sheet(int index) const;
    // Position of a named sheet, -1 when there is none.
    int IndexOf(const QString& name) const;
    // The named sheet; BookError 9 when there is none.
    BookSheet& SheetNamed(const QString& name);

    // Appends a new empty sheet.
    BookSheet& AddSheet(const QString& name);
    // Copies the sheet at index and puts the copy right after position
    // after; the copy gets a free name made from the original's ("name (2)").
    // Returns the copy's position.
    int CopySheet(int index, int after);
    void RenameSheet(int index, const QString& name);
    void DeleteSheet(int index);

    // The index of a look, adding it when the table lacks it.
    int AddStyle(const BookStyle& style);
    const BookStyle& Style(int index) const;
    int StyleCount() const { return int(m_styles.size()); }

private:
    void checkIndex(int index) const;
    void checkFreeName(const QString& name, int except) const;

    std::vector<std::unique_ptr<BookSheet>> m_sheets;
    std::vector<BookStyle> m_styles;
};
