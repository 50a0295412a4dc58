#pragma once
// The calculation-sheet book for the gallery's views: built from the
// program's open document and model, laid out on A4 with no printer, and a
// page of it at 100 dpi as the printer gets it.

#include "output/PrintItemEntry.h"

#include <QImage>
#include <QString>

#include <memory>

class Book;
class GalleryContext;

class GalleryBook
{
public:
    // The print items with the report Kind chosen, or every report for 0.
    static PrintItemEntries Entries(int Kind = 0);
    // The book of Entries; null when it could not be built (the failure is
    // then noted in the context).
    static std::unique_ptr<Book> Build(GalleryContext& C, const PrintItemEntries& Entries);
    // Page Page (0-based) of the sheet named Sheet; a failure when the book
    // has no such sheet or page.
    static QImage Page(GalleryContext& C, const Book& B, const QString& Sheet, int Page = 0);
    // Gives the open document the project name the book's headers show.
    static void NameProject();
};
