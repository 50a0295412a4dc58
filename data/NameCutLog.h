#pragma once
// The names cut to the length of their field when they were written into
// the document (a construction, template, system or schedule name longer
// than 255 bytes, as a foreign document may carry them). Each write that
// cuts a name records it; the save takes the record once the file is
// written and says in one message which names were cut, so that no name is
// shortened without a word. Opening or making a document starts a new
// record.

#include <QList>
#include <QString>

#include <cstdint>

class NameCutLog
{
public:
    struct Entry {
        QString Kind; // what the name names ("系統名")
        QString Name; // the whole name, before the cut
    };

    // Name cut to MaxBytes bytes of code page 932 (never inside a
    // double-byte character); a name that had to be cut is recorded once.
    static QString Cut(const QString& Kind, const QString& Name, std::int32_t MaxBytes = 255);
    // The names recorded since the last Take or Clear, in the order they were
    // first cut; the record is emptied.
    static QList<Entry> Take();
    static void Clear();
    // The message that names the cut names; empty for none. Long names are
    // shown by their beginning.
    static QString Message(const QList<Entry>& Entries);
};
