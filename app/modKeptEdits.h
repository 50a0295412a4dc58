#pragma once
// The records of files that keep edits a run could not save (a data file
// whose save failed, a document left at a close nobody could answer), so
// that a later start offers them.
//
// A list per kind of file lives below the main key, as the values Name,
// Name + "2", Name + "3", ... without gaps (the first value is the one
// record earlier versions kept); each holds the path of a kept file. A
// companion value Name + "Source" (+ the same number) holds the path of the
// file whose edits it keeps ("" for a document never saved). Entries are
// in the order they were kept: the last is the newest.
//
// Each file keeps its own entry until its edits are saved or it is
// refused: a run that keeps edits of its own never takes the place of a
// file that another start declined and promised to offer again.

#include <QList>
#include <QString>

class clsRegistry;

namespace modKeptEdits {

// The value name of the documents' list.
inline constexpr const char* DocumentValueName = "DocumentUnsavedFileName";

struct Entry
{
    QString Kept;
    QString Source;
};

QList<Entry> List(clsRegistry& Registry, const char* Name);
// Add and Remove read and write the list as one change under the settings
// lock (RegistryListLock), so that instances changing it at once keep each
// other's entries; while another instance holds the lock the change is kept
// and made once the lock is free. ListText names the list for the user.
QString ListText();
// Appends an entry (one of the same kept file is replaced).
void Add(clsRegistry& Registry, const char* Name, const Entry& Kept);
// Removes the entry of a kept file; nothing when none has it.
void Remove(clsRegistry& Registry, const char* Name, const QString& Kept);

} // namespace modKeptEdits
