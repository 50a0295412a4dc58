#pragma once
// Joins PDF files into one, their pages one after the other in the order
// given, each page with its own paper, orientation and resources. The
// document information (/Info: creator, producer, dates) and the catalogue
// are those of the first file. Streams are copied as they are: compressed
// page contents and fonts are not compressed again; uncompressed streams
// (the character maps of the fonts) are compressed. One part alone is
// written again the same way, which also proves that it reads.
//
// The joined file is written into a scratch file beside the target, every
// write checked, and put in place of the target only when it is complete
// and holds every byte written: a part that cannot be read, a full disk or
// any other failure leaves an earlier file of the target's name as it was
// (and no scratch file).

#include <QStringList>

class PdfJoiner
{
public:
    // Writes the pages of Parts into Target. False, with Target as it was
    // and the reason in Error (when given), when a part cannot be read
    // (missing, damaged, not a PDF), when the parts hold other than Pages
    // pages in all, or when Target cannot be written.
    static bool Join(const QStringList& Parts, const QString& Target, qsizetype Pages, QString* Error = nullptr);
};
