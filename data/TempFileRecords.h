#pragma once
// The registry record of the temporary working copies of open data files.
//
// Every data file is worked on through a working copy in the temporary
// folder (clsDataAccess). The main window lists each copy it opens in the
// registry, below the settings object's section key ("System\" + key name,
// in practice "System\Main"), as the text values Prefix + "1", Prefix + "2",
// ... without gaps; a value holds the full path of a copy, or an empty text
// for a slot that was emptied. Leftovers of a crashed run are deleted at the
// next clean-up, while a copy that another running instance still holds
// open is kept listed for a later start.
//
// A copy counts as in use when this process works on it or owns it, or
// when a live process owns it (WorkingCopyOwner: the lock on its companion
// file, held for the copy's whole life). A copy without a companion (made
// by an earlier version of the program) counts as in use when it cannot be
// opened for writing (another instance's table engine holds its lock, or
// the file system refuses writing).
//
// Each change of a list is made under the settings file's list lock
// (RegistryListLock), on the list as it is on disk: another instance's entry
// is never lost. A change that cannot have the lock is kept whole and made
// once the lock is had.

class clsRegistry;
class QString;

namespace TempFileRecords {

// The value-name prefixes of the three lists.
inline constexpr const char* DocumentValueName = "DocumentTempFileName";
inline constexpr const char* MasterValueName = "MasterTempFileName";
inline constexpr const char* UserDataValueName = "UserDataTempFileName";

// Records one working copy: first the clean-up of the list, then the path is
// written into the first emptied value, or appended after the last one. A
// path already listed (compared exactly) is not written again, nor is an
// empty one.
void TempFileInfoAdd(clsRegistry& Registry, const QString& RegKeyName, const QString& RegValueName,
                     const QString& TempFileName);

// Deletes the listed copies that are no longer in use (only files that are
// the program's working copies by IsWorkingCopyName; a record of any other
// file is dropped without touching the file) (a listed file that no
// longer exists counts so too) and empties their values; then removes the
// values after the last one still in use, so that emptied values in the
// middle stay as empty texts and emptied values at the end disappear.
void TempFileInfoClear(clsRegistry& Registry, const QString& RegKeyName, const QString& RegValueName);

// Whether Path names a working copy of the program: a file "PrD*.tmp"
// directly in TempFolder.
bool IsWorkingCopyName(const QString& Path, const QString& TempFolder);

// Whether a listed working copy is in use (see above); false for a file that
// does not exist.
bool WorkingCopyInUse(const QString& Path);

} // namespace TempFileRecords
