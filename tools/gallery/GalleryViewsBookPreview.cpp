// The print preview of the calculation-sheet book, as the print command shows
// it, with the book of the fixture document.
#include "Gallery.h"

#include "output/PrintItemEntry.h"
#include "output/book/Book.h"
#include "output/book/BookPrinters.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "support/FixtureBuilding.h"

#include <memory>

namespace {

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("book-preview"), [](GalleryContext& C) {
        const QString document = C.FixtureDocument();
        if (document.isEmpty())
            return QImage();
        FixtureBuilding building(C.ProgramFolder());
        if (!building.Open(document))
            return C.Fail(building.Error());
        PrintItemEntries entries;
        for (int i = 0; i < 25; ++i)
            entries[size_t(i)] = {i + 1, 1};
        SystemBookPrinters printers;
        PrintBookListener listener;
        clsExportPrintExcelBook run(&printers);
        QImage picture = GalleryContext::GrabModal([&] {
            run.Run(QString(), false, PrintRunMode::Preview, entries, QString(), listener);
        });
        if (picture.isNull())
            return C.Fail(QStringLiteral("the preview window did not appear"));
        return picture;
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
