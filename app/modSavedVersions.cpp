// The versions of files that this program wrote itself.

#include "app/modSavedVersions.h"

#include "app/modKeptEdits.h"
#include "data/clsRegistry.h"


namespace modSavedVersions {

namespace {

using modKeptEdits::Record;
using modKeptEdits::State;

// Whether two versions are known to be the same content (by their bytes, or
// the same file untouched).
bool sameVersion(const FileVersion& a, const FileVersion& b)
{
    return a.SameBytes(b) || a.SameStamp(b);
}

// Whether the entry is of kept edits of the file (a path made same).
bool keptEditsOf(const Record& r, const QString& file)
{
    return r.state == State::Kept && !r.Source.isEmpty() && modKeptEdits::SamePath(r.Source) == file;
}

} // namespace

void NoteWritten(QList<Record>& All, const QString& File, const std::optional<FileVersion>& Version,
                 const std::optional<FileVersion>& Replaced)
{
    const QString file = modKeptEdits::SamePath(File);
    // The write replaced a version no other program wrote: the one kept
    // edits of the file were made on, or this program's own recorded write
    // that came so.
    bool onlyThisProgram = false;
    if (Replaced)
        for (const Record& r : std::as_const(All))
            if (keptEditsOf(r, file)
                && ((r.Version && sameVersion(*r.Version, *Replaced))
                    || (r.Saved && !r.SavedAfterAnother && sameVersion(*r.Saved, *Replaced))))
                onlyThisProgram = true;
    const bool known = Version && !Version->digest.isEmpty();
    for (Record& r : All)
        if (keptEditsOf(r, file)) {
            r.Saved = known ? Version : std::nullopt;
            r.SavedAfterAnother = known && !onlyThisProgram;
        }
}

void RecordWritten(clsRegistry& Registry, const QString& File, const std::optional<FileVersion>& Version,
                   const std::optional<FileVersion>& Replaced)
{
    // Most saves are of files with no kept edits: the record stays as it
    // stands, and no lock is taken (ChangeRecords).
    modKeptEdits::ChangeRecords(Registry, [File, Version, Replaced](QList<Record>& all) {
        NoteWritten(all, File, Version, Replaced);
    });
}

Writer WhoWrote(clsRegistry& Registry, const QString& File)
{
    const QString file = modKeptEdits::SamePath(File);
    std::optional<Record> saved;
    for (const Record& r : modKeptEdits::Records(Registry))
        if (keptEditsOf(r, file) && r.Saved)
            saved = r;
    if (!saved)
        return Writer::Another;
    if (saved->Saved->LookAt(File) != FileVersion::Look::Same)
        return Writer::AnotherAfterThisProgram;
    return saved->SavedAfterAnother ? Writer::ThisProgramAfterAnother : Writer::ThisProgram;
}

QString ThisProgramsSaveText(Writer Who)
{
    switch (Who) {
    case Writer::ThisProgramAfterAnother:
        return QStringLiteral("ほかのプログラムと、このプログラムの後の実行での保存によって");
    case Writer::AnotherAfterThisProgram:
        return QStringLiteral("このプログラムの後の実行での保存と、その後のほかのプログラムによって");
    default:
        return QStringLiteral("このプログラムの後の実行での保存によって");
    }
}

} // namespace modSavedVersions
