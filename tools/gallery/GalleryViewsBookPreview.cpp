// The calculation-sheet book of the fixture document as the print command
// shows it in the preview, and its first page as the PDF file has it
// (rendered back to a picture by poppler's pdftoppm).
#include "Gallery.h"
#include "GalleryBook.h"
#include "GalleryFixture.h"

#include "output/PrintItemEntry.h"
#include "output/book/Book.h"
#include "output/book/BookPreviewDialog.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace {

// Each view opens its own fixture and runs the export with every report chosen. The fixture is
// declared first and so destroyed last, after the run and its printers.
void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("book-preview"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        const PrintItemEntries entries = GalleryBook::Entries();
        SystemBookPrinters printers;
        PrintBookListener listener;
        clsExportPrintExcelBook run(&printers);
        // Run is called inside GrabModal because in preview mode it returns only once the window
        // is closed. Its result is not read; a null picture stands for a run that showed no
        // window.
        QImage picture = GalleryContext::GrabModal([&] {
            run.Run(QString(), false, PrintRunMode::Preview, entries, QString(), listener);
        });
        if (picture.isNull())
            return C.Fail(QStringLiteral("the preview window did not appear"));
        return picture;
    });
    // The cover and the landscape orientation sheet together: each page
    // on its own paper, the landscape one upright.
    G.Add(QStringLiteral("book-preview-landscape"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        const PrintItemEntries entries = GalleryBook::Entries();
        SystemBookPrinters printers;
        PrintBookListener listener;
        clsExportPrintExcelBook run(&printers);
        // This timer works beside the one in GrabModal. It ticks every 20 ms, while GrabModal
        // waits a further 100 ms tick after first seeing the window and then settles for 200 ms,
        // so the new zoom is normally drawn before the grab.
        QTimer zoom;
        QObject::connect(&zoom, &QTimer::timeout, [&zoom] {
            if (auto* dialog = qobject_cast<BookPreviewDialog*>(QApplication::activeModalWidget())) {
                dialog->SetZoom(0.3);
                dialog->ShowPage(0);
                // Stopped after one success, so the zoom and page are not set again while the
                // picture is taken.
                zoom.stop();
            }
        });
        zoom.start(20);
        QImage picture = GalleryContext::GrabModal([&] {
            run.Run(QString(), false, PrintRunMode::Preview, entries, QString(), listener);
        });
        if (picture.isNull())
            return C.Fail(QStringLiteral("the preview window did not appear"));
        return picture;
    });
    G.Add(QStringLiteral("book-pdf-page-1"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        const PrintItemEntries entries = GalleryBook::Entries();
        SystemBookPrinters printers;
        PrintBookListener listener;
        clsExportPrintExcelBook run(&printers);
        // The pointer is tested as well as the result, because WritePdf below dereferences it.
        if (!run.Run(QString(), false, PrintRunMode::BookFile, entries, QString(), listener) || !run.FinishedBook())
            return C.Fail(QStringLiteral("the book could not be built"));
        const QString pdf = QDir(C.WorkFolder()).filePath(QStringLiteral("book.pdf"));
        if (!BookRenderer::WritePdf(*run.FinishedBook(), pdf))
            return C.Fail(QStringLiteral("the PDF could not be written"));
        // A name without extension: with -singlefile, pdftoppm adds only ".png" and no page
        // number, giving the book-page.png that is loaded below.
        const QString stem = QDir(C.WorkFolder()).filePath(QStringLiteral("book-page"));
        QProcess pdftoppm;
        // The arguments go as a list without a shell, so paths need no quoting. First and last
        // page are both 1, and 100 dpi matches GalleryBook::Page.
        pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                    QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem});
        // waitForFinished is also false when the program could not start or ran over 60 seconds,
        // so the exit code is read only after a finished run.
        if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
            return C.Fail(QStringLiteral("pdftoppm could not render the PDF"));
        QImage page(stem + QStringLiteral(".png"));
        if (page.isNull())
            return C.Fail(QStringLiteral("pdftoppm wrote no picture"));
        return page;
    });
}

// Its constructor calls registerViews during static initialisation, so the views are in the table
// before main reads it.
const GalleryRegistration registration(registerViews);

} // namespace
