#pragma once
// Joins PDF files into one, their pages one after the other in the order
// given, each page with its own paper, orientation and resources. The
// document information (/Info: creator, producer, dates) and the catalogue
// are those of the first file. Streams are copied as they are: compressed
// page contents and fonts are not compressed again; uncompressed streams
// (the character maps of the fonts) are compressed.

#include <QStringList>

class PdfJoiner
{
public:
    // Writes the pages of Parts into Target (created or overwritten).
    // False, with Target removed, when a part cannot be read (missing,
    // damaged, not a PDF), when the parts hold other than Pages pages in
    // all, or when Target cannot be written.
    static bool Join(const QStringList& Parts, const QString& Target, qsizetype Pages);
};
