/*
 * Builds the dialog's printer list from a Source and keeps the user's pick in one static string
 * that all callers share. The Source functions are called anew on each request, so nothing about
 * the installed printers is cached here. A Source with an unset function counts as having no
 * printers or no default.
 */
#include "output/PrinterChoice.h"

#include "output/book/BookPrinters.h"
#include "ui/clsSortEx.h"

#include <QPrinterInfo>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
QString& picked()
{
    static QString name;
    return name;
}
} // namespace

PrinterChoice::Source PrinterChoice::SystemSource()
{
    Source s;
    s.Names = [] { return QPrinterInfo::availablePrinterNames(); };
    s.DefaultName = [] { return QPrinterInfo::defaultPrinterName(); };
    return s;
}

QStringList PrinterChoice::Listed(const Source& S)
{
    QStringList names = S.Names ? S.Names() : QStringList();
    SortTexts(names, false);
    // Added after the sort so that it stays last whatever its name.
    names << BookPrinters::PdfPrinterName();
    return names;
}

QString PrinterChoice::Current(const Source& S)
{
    if (!picked().isEmpty())
        return picked();
    const QString system = S.DefaultName ? S.DefaultName() : QString();
    return system.isEmpty() ? BookPrinters::PdfPrinterName() : system;
}

void PrinterChoice::SetCurrent(const QString& Name)
{
    picked() = Name;
}

void PrinterChoice::SortTexts(QStringList& Texts, bool Descending)
{
    const clsSortEx sorter;
    // The common width must be known before the first key is built: with "P2" and "P10" it is 2,
    // giving "P02" before "P10".
    std::int32_t width = 0;
    for (const QString& t : Texts)
        width = std::max(width, sorter.MaxDigitRun(t));
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(std::size_t(Texts.size()));
    for (const QString& t : Texts)
        keyed.emplace_back(sorter.PadDigitRuns(t, width), t);
    std::stable_sort(keyed.begin(), keyed.end(), [Descending](const auto& a, const auto& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseSensitive);
        // Both directions compare strictly, so equal keys keep their order in descending sorts
        // too.
        return Descending ? c > 0 : c < 0;
    });
    for (qsizetype i = 0; i < Texts.size(); ++i)
        Texts[i] = keyed[std::size_t(i)].second;
}
