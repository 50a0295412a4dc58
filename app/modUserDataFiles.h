#pragma once
// The per-user copies of the two reference data files that come with the
// program: the master data "KelMaster.qvdat" (kept in step with the
// installed program) and the user data "KelUserData.qvdat" (the user's own
// registered data, created once and never overwritten).
//
// PrepareUserDataFiles brings both copies into the per-user folder (created
// with its parents); a write another program left half done in a per-user
// master copy about to be replaced is undone first
// (DaoDatabase::PlayBackJournal), so that the copy kept aside is whole:
// - the master copy is replaced whenever the program folder's master file
//   carries another last-modified time than the one recorded at the last
//   start (setup value "KelMaster.qvdat", "yyyy/mm/dd hh:nn:ss"; a missing
//   record always counts as different), and copied whenever it is missing;
// - the user copy is copied only when it is missing.
// A per-user master copy that is replaced is kept beside the new one under
// a dated name (KeepName, "old") only when it holds edits of the master data
// the user saved (the master-data dialog, the calculation defaults of the
// design page): the setup value "KelMasterEdited" records them
// (RecordMasterEdited, at the save) and is emptied whenever the program's
// copy is put in place. Without that value (a copy of an earlier version,
// whose edits nobody recorded) a copy whose content differs from the new
// one is kept. An untouched copy is replaced without a word. When the copy
// fails, the old copy takes its name back.
//
// The record lives in the per-user settings, not in the master file: the
// replacement decides before anything opens the copy, which may be damaged
// or of another version; the master file keeps only the tables its
// description lists; and the settings store writes each value at once under
// its own lock, so that instances running side by side (one saving edits
// while another starts) never lose the record of another. A run that saves
// no edits leaves the record as it is.
// Copies get the owner's read and write permission (a read-only source
// would otherwise give a read-only copy). Copy errors leave the copy as it
// was; their reasons are returned. Afterwards the setup values
// "MasterDatasFolder" (the per-user folder) and "KelMaster.qvdat" (the
// source's time) are written; the recorded time is left as it is without a
// master file in the program folder, and when its copy failed (so that the
// next start copies it again).

#include <QDateTime>
#include <QString>

#include <optional>

class clsRegistry;

namespace modUserDataFiles {

inline constexpr const char* MasterFileName = "KelMaster.qvdat";
inline constexpr const char* UserDataFileName = "KelUserData.qvdat";
// The setup value that records saved edits of the per-user master (the
// time of the last save; "" for none).
inline constexpr const char* MasterEditedValueName = "KelMasterEdited";
// The setup value that records the last time the program's newer master
// replaced the per-user copy: the version put in place (size, digest and
// stamp) and the path of the old copy kept beside it ("" for none).
inline constexpr const char* MasterUpdateValueName = "KelMasterUpdate";

// "yyyy/mm/dd hh:nn:ss" of a time (24-hour, zero-padded).
QString FileTimeText(const QDateTime& Time);
// The text a missing record stands for: the date zero, 1899-12-30 00:00:00.
QString ZeroTimeText();

// A free name beside Path for a file kept there: the base name, "." Label,
// "-" the date and time "yyyyMMdd-HHmmss" of Time, the extension; "-2",
// "-3", ... follow the time when that name is taken.
// ("KelMaster.qvdat", "old" -> "KelMaster.old-20260102-030405.qvdat")
QString KeepName(const QString& Path, const QString& Label, const QDateTime& Time);
// Renames Path (a file, or whatever stands there) to Target, never
// replacing anything at Target. The reason of a failure, or "". Path held
// by a RegularFile::Hold is renamed only while it names the file held
// (else RegularFile::NotOwnRegularText is the reason).
QString RenameAside(const QString& Path, const QString& Target);
// Creates an empty file of a name made as KeepName makes it for Path, but
// in Folder, and only when no file has that name (several instances may keep
// files in the same second): the name the file got, or "" when none could
// be created (Error, when given, then holds the errno of the failed
// creation, or 0 when every name was taken). The caller then writes the
// kept content over it.
QString CreateKeepFile(const QString& Folder, const QString& Path, const QString& Label, const QDateTime& Time,
                       int* Error = nullptr);

// Puts the program folder's copy of the data file Name in place of the
// per-user one that cannot be used: what stands there is kept under the
// name Kept beside it (nothing is deleted), then the program's file is
// copied, and the table engine's journal files of what stood there
// ("<name>-wal", "-shm", "-journal") are kept with it ("<Kept>-wal", ...),
// so that the engine does not replay them into the program's copy; the
// master data's time is recorded as by PrepareUserDataFiles, and the copy
// counts as holding no edits.
// When another file took the name Kept meanwhile, the next free name of it
// ("-2", "-3", ... before the extension) is used and Kept names it. When
// the copy fails the kept file takes its name back. The reason of a
// failure, or "".
QString RestoreFromProgramFolder(const QString& ProgramFolder, const QString& UserFolder, const char* Name,
                                 QString& Kept, clsRegistry& Registry);

struct Outcome
{
    bool MasterCopied = false;
    bool UserDataCopied = false;
    // The old per-user master kept beside the new one ("" for none).
    QString MasterKept;
    // Why a copy that was due failed ("" when it did not fail).
    QString MasterCopyError;
    QString UserDataCopyError;
};

// When the per-user master Master holds the bytes the program's update put
// there (the last replacement PrepareUserDataFiles recorded), the old copy
// it kept ("" for none); else none: the file was not replaced by an update,
// or was written since.
std::optional<QString> UpdatedWith(clsRegistry& Registry, const QString& Master);

// Records that the user's edits of the master data were saved into the
// per-user copy.
void RecordMasterEdited(clsRegistry& Registry);

// ProgramFolder and UserFolder without a trailing separator.
Outcome PrepareUserDataFiles(const QString& ProgramFolder, const QString& UserFolder, clsRegistry& Registry);

} // namespace modUserDataFiles
