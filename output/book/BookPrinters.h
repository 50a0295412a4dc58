#pragma once
// The printers that a report-book run prints and previews on. The run asks
// through this interface, so that tests script the printers; the program
// uses SystemBookPrinters (the system's printers through QPrinterInfo and
// QPrinter, the preview in BookPreviewDialog).

#include <QPageSize>
#include <QString>

class Book;

class BookPrinters
{
public:
    virtual ~BookPrinters() = default;

    // The program's own printer, always there beside the system's: what it
    // prints goes into one PDF file (clsExportPrintExcelBook::SetPdfFileName).
    static QString PdfPrinterName() { return QStringLiteral("PDF ファイル"); }

    // True when the named printer can be printed on.
    virtual bool HasPrinter(const QString& name) const = 0;
    // The printer used when the program's printer is unknown ("" when the
    // system has none).
    virtual QString DefaultPrinterName() const = 0;
    // The paper the named printer uses by default (A4 when unknown).
    virtual QPageSize::PageSizeId PaperSize(const QString& name) const = 0;
    // Prints the pages of one sheet of the book on the named printer ("" the
    // default one); false when they could not be printed.
    virtual bool PrintSheet(const Book& book, int sheet, const QString& printerName) = 0;
    // Shows every page of the book in a modal print preview; returns when the
    // user closes it.
    virtual void Preview(const Book& book, const QString& printerName) = 0;
};

class SystemBookPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString& name) const override;
    QString DefaultPrinterName() const override;
    QPageSize::PageSizeId PaperSize(const QString& name) const override;
    bool PrintSheet(const Book& book, int sheet, const QString& printerName) override;
    void Preview(const Book& book, const QString& printerName) override;
};
