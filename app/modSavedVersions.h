#pragma once
// The versions of files that this program wrote itself, so that the offer
// of kept edits and the save's question, meeting a file that no longer
// holds the version the edits were made on, can tell the user whether a
// later run of this program saved it or another program changed it.
//
// Each kept file's entry in the record of kept edits (modKeptEdits::Record
// Saved, SavedAfterAnother) carries the version the program last wrote of
// its source, and whether another program's write came before it: a file is
// so recorded only while kept edits of it wait, which keeps the record small,
// and a save that takes kept edits drops their entry and notes its write on
// the others in one change of the record.

#include "platform/FileVersion.h"

#include "app/modKeptEdits.h"

#include <QList>
#include <QString>

#include <optional>

class clsRegistry;

namespace modSavedVersions {

// Records Version as the one this program has just written of File on the
// entries of kept edits of File that wait (none: nothing). Replaced is the
// version the write replaced, when the save knew it (clsDataAccess::
// ReplacedVersion): a write over the version kept edits were made on, or
// over this program's own recorded write that came so, leaves a file only
// this program changed since those edits; any other, another program's
// write among them.
void RecordWritten(clsRegistry& Registry, const QString& File, const std::optional<FileVersion>& Version,
                   const std::optional<FileVersion>& Replaced);
// RecordWritten's change, made in All within a change of the record that
// does more (a save that drops the kept edits it took, ChangeRecords).
void NoteWritten(QList<modKeptEdits::Record>& All, const QString& File, const std::optional<FileVersion>& Version,
                 const std::optional<FileVersion>& Replaced);

// Who changed File since the version its kept edits were made on, as far as
// the record tells.
enum class Writer {
    // Nothing is recorded of it: another program wrote it.
    Another,
    // It holds what a later run of this program wrote, over the version the
    // kept edits were made on or over its own earlier write.
    ThisProgram,
    // It holds what a later run of this program wrote, but over a version
    // another program had written.
    ThisProgramAfterAnother,
    // A later run of this program wrote it, and another program wrote it
    // after that write (it no longer holds it).
    AnotherAfterThisProgram,
};
Writer WhoWrote(clsRegistry& Registry, const QString& File);
// Who changed it, for the words "…から、<this>変更されています" of a file this
// program saved in a later run: that save, and another program's write
// where one came before it or after it.
QString ThisProgramsSaveText(Writer Who);

} // namespace modSavedVersions
