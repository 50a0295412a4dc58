#pragma once
// The printers of the tools that write or draw the book without printing
// it: none is installed, the book is laid out on A4, nothing is printed or
// previewed.

#include "output/book/BookPrinters.h"

class NoBookPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString&) const override { return false; }
    QString DefaultPrinterName() const override { return QString(); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    bool PrintSheet(const Book&, int, const QString&) override { return false; }
    void Preview(const Book&, const QString&) override {}
};
