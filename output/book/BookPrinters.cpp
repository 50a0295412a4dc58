/*
 * Prints and previews a book on the system's printers. Each query looks the printer up by name and
 * keeps nothing. PrintSheet falls back to the default printer for an unknown name, so a caller who
 * needs a particular one asks HasPrinter first.
 */
#include "output/book/BookPrinters.h"

#include "output/book/BookPreviewDialog.h"
#include "output/book/BookRenderer.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

void choosePrinter(QPrinter& printer, const QString& name)
{
    printer.setFullPage(true);
    if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
}

} // namespace

bool SystemBookPrinters::HasPrinter(const QString& name) const
{
    return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
}

QString SystemBookPrinters::DefaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

QPageSize::PageSizeId SystemBookPrinters::PaperSize(const QString& name) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name.isEmpty() ? DefaultPrinterName() : name);
    if (info.isNull())
        return QPageSize::A4;
    const QPageSize size = info.defaultPageSize();
    return size.isValid() ? size.id() : QPageSize::A4;
}

bool SystemBookPrinters::PrintSheet(const Book& book, int sheet, const QString& printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    choosePrinter(printer, printerName);
    if (!printer.isValid())
        return false;
    printer.setDocName(book.Sheet(sheet).Name());
    const bool painted = BookRenderer::Paint(book, BookRenderer::SheetPages(book, sheet), printer);
    // Paint reports a job that could not begin or go on; the state also catches one that failed or
    // was aborted. A sheet without pages counts as painted.
    return painted && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

void SystemBookPrinters::Preview(const Book& book, const QString& printerName)
{
    // exec blocks until the window closes, so the dialog's reference to book stays valid.
    BookPreviewDialog dialog(book, printerName, QApplication::activeWindow());
    dialog.exec();
}
