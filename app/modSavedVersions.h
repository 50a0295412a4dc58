#pragma once
// The versions of files that this program wrote itself, so that the offer
// of kept edits and the save's question, meeting a file that no longer
// holds the version the edits were made on, can tell the user whether a
// later run of this program saved it or another program changed it.
//
// One setup value (SavedVersionsValueName) holds a JSON array of lines, one
// a file: the version the program last wrote of it, followed by its path
// (modKeptEdits::VersionLine). A file is recorded only while kept edits of
// it wait in a list of kept edits (modKeptEdits), which keeps the record
// small: each record drops the lines of files no list names any more. The
// change is made under the settings' list lock (RegistryListLock), so that
// instances saving at once keep each other's lines.

#include "platform/FileVersion.h"

#include <QString>

#include <optional>

class clsRegistry;

namespace modSavedVersions {

inline constexpr const char* SavedVersionsValueName = "KelSavedVersions";

// Records Version as the one this program has just written of File, when
// kept edits of File wait (else drops any line of it).
void RecordWritten(clsRegistry& Registry, const QString& File, const std::optional<FileVersion>& Version);

// Whether File holds the bytes this program last wrote of it (as
// recorded): false when nothing is recorded of it, or another program
// wrote it since.
bool HoldsWhatThisProgramWrote(clsRegistry& Registry, const QString& File);

} // namespace modSavedVersions
