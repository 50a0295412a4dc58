#pragma once
// A workbook file (.xlsx) written sheet by sheet through libxlsxwriter, so
// that a long book need not be held whole: each sheet added is written out
// row by row (the library's constant-memory mode) and may be dropped by the
// caller as soon as AddSheet returns.
//
// Each sheet goes in with its name, cell values (texts as texts, numbers as
// numbers rounded as their cells' formats show them and stored in their
// shortest decimal text, template formulas as formulas), looks (a text that
// the printed pages wrap or shrink wraps or shrinks to fit its cell), row
// heights, column widths, merges, pictures and page set-up (paper,
// orientation, margins, right header, centre footer, print area, row
// breaks, and the print scale at which every page between two breaks fits
// its paper, centred between the side margins, as the printed pages are). The sheets keep the order in which they are added; the first
// is the active one.
//
// Sizes: the book's points become Excel's units (row heights in points,
// column widths in characters of the default font, margins in inches,
// pictures in pixels at 96 dots per inch). A header or footer longer than
// the format's 255 characters is cut and ends in "…".
//
// The workbook is written into a temporary file (in a BookScratchFolder, so
// that what a killed run left goes at the next run) and replaces the target
// only in Commit, when it is complete: a failed write (a full disk) or a file
// dropped without Commit leaves an earlier workbook of that name as it was.
// Only a regular file is replaced (a named pipe would make the write wait
// for good), and never a read-only one: "'<file>' は読み取り専用です。保存で
// きません。" (1004) before anything is written.
//
// Errors: BookError 1004 with the library's message when the file cannot be
// begun, a sheet cannot be added (a name the format refuses) or written, or
// the file cannot be completed or put in place.
#include "output/book/Book.h"
#include "platform/AllocatorPolicy.h"

#include <QString>

#include <memory>
#include <vector>

class BookScratchFolder;
struct lxw_workbook;
struct lxw_format;
struct lxw_worksheet;

class BookXlsxFile
{
public:
    explicit BookXlsxFile(const QString& path);
    ~BookXlsxFile();
    BookXlsxFile(const BookXlsxFile&) = delete;
    BookXlsxFile& operator=(const BookXlsxFile&) = delete;

    // Appends sheet Index of Book. The looks are those of Book's style
    // table: every sheet of one file comes from the same book.
    void AddSheet(const Book& Book, int Index);
    // Completes the file and puts it in place of the target.
    void Commit();

private:
    // How a cell's text is fitted: as its look says, wrapping, shrinking.
    static constexpr int NoFit = 0;
    static constexpr int WrappingFit = 1;
    static constexpr int ShrinkingFit = 2;
    lxw_format* format(const Book& book, int index, int fit = NoFit);
    void writeSheet(const Book& book, int index);
    void writePicture(lxw_worksheet* ws, const BookSheet& sheet, const BookPicture& picture);
    void discard();

    // In constant-memory mode the library gives every sheet a zeroed buffer
    // of one pointer per possible column (128 KiB), kept until the file is
    // complete, of which a sheet of the book writes the first few hundred
    // bytes: such blocks are taken fresh from the system while the file is
    // written.
    AllocatorPolicy::FreshLargeBlocks m_freshBlocks;
    QString m_path;
    std::unique_ptr<BookScratchFolder> m_folder;
    QString m_scratch;
    lxw_workbook* m_workbook = nullptr;
    std::vector<lxw_format*> m_formats;
    int m_sheets = 0;
};
