#pragma once
// The printers the print dialog offers and the program's current printer.
//
// The printers reach the dialog through Source, so that tests script them;
// SystemSource() lists the system's printers (QPrinterInfo). The dialog lists
// them in natural order followed by the program's own PDF printer
// (BookPrinters::PdfPrinterName), which is always there. The current
// printer is program-wide: the one picked in the print dialog for the rest
// of the program run, else the source's default printer, else (a machine
// without printers) the PDF printer.
//
// SortTexts orders texts naturally: every run of digits (half- or
// full-width) is left-padded with "0" to the longest run of all the texts,
// and the padded keys are compared code unit by code unit, so that
// "プリンタ2" comes before "プリンタ10". Equal keys keep their order.

#include <QString>
#include <QStringList>

#include <functional>

class PrinterChoice
{
public:
    struct Source
    {
        // The device names of the installed printers.
        std::function<QStringList()> Names;
        // The system's default printer ("" when none).
        std::function<QString()> DefaultName;
    };
    static Source SystemSource();

    // The printers the dialog lists, in their order.
    static QStringList Listed(const Source& S);

    // The printer picked in the print dialog, else the source's default,
    // else the PDF printer.
    static QString Current(const Source& S);
    // Picks a printer for the rest of the run ("" forgets the pick).
    static void SetCurrent(const QString& Name);

    static void SortTexts(QStringList& Texts, bool Descending);
};
