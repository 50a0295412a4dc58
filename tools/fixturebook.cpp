// Writes the whole calculation-sheet book of the fixture building
// (tests/support/FixtureBuilding.h: the three-storey office in Tokyo): every
// report kind with the autumn twins, every room and system chosen, cooling
// print hours 9, 12, 14 and 16, heating 9, as the print dialog's workbook
// run writes it, and the same book as PDF through the program's renderer.
// Prints the number of printed pages of the book.
// Usage: fixturebook <book.xlsx> <book.pdf> [--program-dir <folder>]
// Used by scripts/libreoffice-pages.sh; not part of the program.
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuilding.h"

#include "calc/AutumnSwitch.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "tools/NoBookPrinters.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KelvaneTools"));
    QCoreApplication::setApplicationName(QStringLiteral("fixturebook"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the fixture building's whole book as workbook and PDF."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("xlsx"), QStringLiteral("the workbook file to write"));
    parser.addPositionalArgument(QStringLiteral("pdf"), QStringLiteral("the PDF file to write"));
    QCommandLineOption programDir(QStringLiteral("program-dir"), QStringLiteral("folder of the data files"),
                                  QStringLiteral("folder"), QStringLiteral(KEL_PROGRAM_DIR));
    parser.addOption(programDir);
    parser.process(app);
    if (parser.positionalArguments().size() != 2)
        parser.showHelp(2);
    const QString xlsx = QFileInfo(parser.positionalArguments().at(0)).absoluteFilePath();
    const QString pdf = QFileInfo(parser.positionalArguments().at(1)).absoluteFilePath();

    FixtureBuilding building(parser.value(programDir));
    if (!building.Build()) {
        std::fprintf(stderr, "fixturebook: %s\n", qPrintable(building.Error()));
        return 1;
    }
    int pages = 0;
    {
        CurrentProjectModel lent(building.Model());
        FixtureBuilding::ChooseWholeBook();
        PrintItemEntries items;
        for (int i = 0; i < 25; ++i)
            items[size_t(i)] = {i + 1, 1};
        NoBookPrinters printers;
        PrintBookListener listener;
        clsExportPrintExcelBook run(&printers);
        run.SetKeepBook(true);
        if (!run.Run(xlsx, false, PrintRunMode::BookFile, items, QString(), listener) || !run.FinishedBook()) {
            std::fprintf(stderr, "fixturebook: the workbook could not be written\n");
            return 1;
        }
        const Book& book = *run.FinishedBook();
        if (!BookRenderer::WritePdf(book, pdf)) {
            std::fprintf(stderr, "fixturebook: the PDF could not be written\n");
            return 1;
        }
        pages = int(BookRenderer::BookPages(book).size());
        for (int i = 0; i < book.SheetCount(); ++i)
            std::printf("%3zu %s\n", BookRenderer::SheetPages(book, i).size(), qPrintable(book.Sheet(i).Name()));
        AutumnSwitch = false;
    }
    std::printf("%d pages\n", pages);
    return 0;
}
