// Renders the calculation-sheet book of a sample document for the gallery:
// a new document from the empty-document template of the program folder
// with a sample project name, site, date and author, every report kind
// asked for, autumn on. Writes into the output folder:
//   book.pdf      every printed page (the renderer that prints)
//   book.xlsx     the workbook file
//   NN-<sheet>.png the first printed page of each sheet, 150 dots per inch
//   preview.png   the print preview window
// Usage: bookpng --out <folder> [--program-dir <folder>]
#include "calc/AutumnSwitch.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "output/book/BookPreviewDialog.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookXlsxWriter.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "tools/NoBookPrinters.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {


bool openSampleDocument(const QString& programDir, const QString& workDir)
{
    const QString copy = workDir + QStringLiteral("/KelDocument.qvdat");
    if (!QFile::copy(programDir + QStringLiteral("/KelDocument.qvdat"), copy))
        return false;
    auto document = std::make_unique<clsDataDocument>();
    if (!document->DataAccess().FileOpen(QStringLiteral("物件1"), true, false, copy))
        return false;
    clsDataDocument::SetCurrent(std::move(document));
    DaoRecordset& info = clsDataDocument::Current()->rsInformation;
    info.MoveFirst();
    info.Edit();
    info.SetValue(QStringLiteral("Name"), QStringLiteral("（仮称）中央区本町三丁目事務所ビル新築工事"));
    info.SetValue(QStringLiteral("User"), QStringLiteral("株式会社 設備設計事務所　設計 山田 太郎"));
    info.Update();
    clsDocumentGeneral general;
    general.SetValueText(103, QStringLiteral("東京都中央区"));
    general.SetValueText(1001, QStringLiteral("1"));
    general.SetValueText(1002, QStringLiteral("2025"));
    general.SetValueText(1003, QStringLiteral("4"));
    general.SetValueText(1004, QStringLiteral("1"));
    general.SetValueText(1011, QStringLiteral("1"));
    for (const auto& [item, millimetres] : {std::pair{1005, "20"}, {1006, "20"}, {1007, "20"}, {1008, "15"},
                                            {1009, "10"}, {1010, "10"}})
        general.SetValueText(item, QString::fromLatin1(millimetres));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("out"), QStringLiteral("output folder"), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("program-dir"), QStringLiteral("program folder"), QStringLiteral("folder"),
                      QStringLiteral(KEL_PROGRAM_DIR)});
    parser.process(app);
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty() || !QDir().mkpath(out)) {
        std::fprintf(stderr, "bookpng: --out <folder> is required\n");
        return 2;
    }
    QTemporaryDir work;
    if (!openSampleDocument(parser.value(QStringLiteral("program-dir")), work.path())) {
        std::fprintf(stderr, "bookpng: the empty-document template could not be opened\n");
        return 1;
    }
    AutumnSwitch = true;
    PrintItemEntries entries;
    for (int i = 0; i < 25; ++i)
        entries[size_t(i)] = {i + 1, 1};
    NoBookPrinters printers;
    PrintBookListener listener;
    clsExportPrintExcelBook run(&printers);
    if (!run.Run(QString(), false, PrintRunMode::BookFile, entries, QString(), listener)) {
        std::fprintf(stderr, "bookpng: the book could not be built\n");
        return 1;
    }
    const Book& book = *run.FinishedBook();
    BookRenderer::WritePdf(book, out + QStringLiteral("/book.pdf"));
    BookXlsxWriter::Save(book, out + QStringLiteral("/book.xlsx"));
    for (int i = 0; i < book.SheetCount(); ++i) {
        const auto pages = BookRenderer::SheetPages(book, i);
        if (pages.empty())
            continue;
        BookRenderer::PageImage(book, pages.front(), 150)
            .save(out + QStringLiteral("/%1-%2.png").arg(i + 1, 2, 10, QLatin1Char('0')).arg(book.Sheet(i).Name()));
    }

    // The preview window as the user sees it, on the cover.
    BookPreviewDialog dialog(book, QString());
    QTimer::singleShot(300, &dialog, [&] {
        dialog.grab().save(out + QStringLiteral("/preview.png"));
        dialog.accept();
    });
    dialog.exec();
    clsDataDocument::SetCurrent(nullptr);
    return 0;
}
