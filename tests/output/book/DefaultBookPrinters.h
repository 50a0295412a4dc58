#pragma once
// The printers of the book tests that print: a default printer
// "既定のプリンタ" that is always there, lays the book out on A4 and takes
// every sheet; no preview.

#include "output/book/BookPrinters.h"

class DefaultBookPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString&) const override { return true; }
    QString DefaultPrinterName() const override { return QStringLiteral("既定のプリンタ"); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    bool PrintSheet(const Book&, int, const QString&) override { return true; }
    void Preview(const Book&, const QString&) override {}
};
