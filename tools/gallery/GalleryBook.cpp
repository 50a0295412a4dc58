/*
 * Runs the export in book-file mode without real printers and turns single pages of the result
 * into images. Entries chooses the reports, Build makes the book from them, and Page looks up a
 * sheet and renders it. NameProject changes the open document, so it has to come before Build to
 * show in the book.
 */
#include "GalleryBook.h"

#include "Gallery.h"

#include "data/clsDataDocument.h"
#include "output/book/Book.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/DaoRecordset.h"
#include "tools/NoBookPrinters.h"

PrintItemEntries GalleryBook::Entries(int Kind)
{
    PrintItemEntries entries;
    // Item numbers count from 1 and the array from 0: Kind 10 gives entries[9] the values {10, 1}
    // and the others a 0.
    for (int i = 0; i < 25; ++i)
        entries[size_t(i)] = {i + 1, Kind == 0 || i + 1 == Kind ? 1 : 0};
    return entries;
}

std::unique_ptr<Book> GalleryBook::Build(GalleryContext& C, const PrintItemEntries& Entries)
{
    NoBookPrinters printers;
    PrintBookListener listener;
    clsExportPrintExcelBook run(&printers);
    if (!run.Run(QString(), false, PrintRunMode::BookFile, Entries, QString(), listener)) {
        C.Fail(QStringLiteral("the book could not be built"));
        return nullptr;
    }
    // A copy, so the returned book does not depend on run, which ends with this function.
    return std::make_unique<Book>(*run.FinishedBook());
}

QImage GalleryBook::Page(GalleryContext& C, const Book& B, const QString& Sheet, int Page)
{
    const int index = B.IndexOf(Sheet);
    if (index < 0)
        return C.Fail(QStringLiteral("the book has no sheet %1").arg(Sheet));
    const auto pages = BookRenderer::SheetPages(B, index);
    if (int(pages.size()) <= Page)
        return C.Fail(QStringLiteral("the sheet %1 has no page %2").arg(Sheet).arg(Page + 1));
    return BookRenderer::PageImage(B, pages[size_t(Page)], 100);
}

void GalleryBook::NameProject()
{
    DaoRecordset& info = clsDataDocument::Current()->rsInformation;
    info.MoveFirst();
    info.Edit();
    info.SetValue(QStringLiteral("Name"), QStringLiteral("（仮称）中央区本町三丁目事務所ビル新築工事"));
    info.Update();
}
