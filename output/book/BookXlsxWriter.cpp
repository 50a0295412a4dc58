/*
 * Adds the sheets to one file object in index order; Commit runs only after all succeed.
 */
#include "output/book/BookXlsxWriter.h"

#include "output/book/BookXlsxFile.h"

namespace BookXlsxWriter {

void Save(const Book& book, const QString& path)
{
    BookXlsxFile file(path);
    for (int i = 0; i < book.SheetCount(); ++i)
        file.AddSheet(book, i);
    file.Commit();
}

} // namespace BookXlsxWriter
