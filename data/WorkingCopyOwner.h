#pragma once
// Who owns a working copy ("PrD*.tmp" in the temporary folder).
//
// The table engine locks a working copy only while its connection is open,
// and a save closes and reopens it: a probe of the copy itself finds it free
// in those moments. A working copy therefore has an owner of its own: a
// companion file (the copy's name + ".owner", in the user's folder of
// companions, OwnersFolder) on which the process
// that makes or adopts the copy holds an exclusive open-file-description
// lock (FileShareLock) from before the copy is written until after it is
// deleted, across saves, reopening and upgrades. The lock is not taken on
// the copy itself: the engine's own locks live there.
//
// A clean-up (the records of working copies, the removal of left-over
// scratch) takes a copy only by taking its companion's lock first, without
// waiting: a copy that a live process owns is never removed, and a killed
// process's lock vanishes with it. A copy without a companion was made by
// an earlier version of the program (or is no working copy); the clean-ups
// keep their older rules for it.
//
// Ownership belongs to the process; all calls are made on one thread.

#include <QString>

namespace WorkingCopyOwner {

// The folder of this user's companions of the copies in the temporary
// folder Folder (the system's when empty; nothing is made):
// ".kel-owners-<user id>" in Folder when that is a folder of this user that
// only they can write (lstat: never a link). Anyone may put a file or folder
// of that name into a shared temporary folder first; then it is a private
// folder of the user's own, one per temporary folder, under
// XDG_RUNTIME_DIR (when that is the user's own folder) or else the user's
// cache folder: every instance of the user computes the same, and no other
// user can keep the user's copies from being made. Once what stood in the
// way has gone, new copies have their companions in the temporary folder
// again; the queries and clean-ups below look in both places, so that the
// copies of an instance started before stay owned.
QString OwnersFolder(const QString& Folder);
// Raises WorkingCopyError when there is no folder of companions for Folder
// (neither place can be made, or is this user's own).
void RequireOwnersFolder(const QString& Folder);
// The companion of a working copy.
QString CompanionName(const QString& Copy);

// Makes a new empty file "<first three characters of Prefix>XXXXXX.tmp" in
// Folder (the system's temporary folder when empty), owned by this process
// from before it exists; returns its full path. Raises WorkingCopyError
// (the folder and the cause in words) when it cannot be made.
QString MakeOwnedCopy(const QString& Prefix, const QString& Folder);

// Takes the ownership of the existing file Copy (a copy adopted or put in
// place under a new name) unless this process has it already. False when
// another live process owns it.
bool Claim(const QString& Copy);

// Whether this process owns Copy.
bool OwnedHere(const QString& Copy);

// Whether a live process other than this one owns Copy.
bool OwnedElsewhere(const QString& Copy);

// Whether Copy has a companion (made by this version of the program).
bool HasCompanion(const QString& Copy);

// Deletes the copy and its companion, then ends this process's ownership.
void Remove(const QString& Copy);

// Ends this process's ownership of Copy and deletes the companion, leaving
// the file at Copy as it is (the copy was renamed away or is not ours any
// more).
void Release(const QString& Copy);

// The clean-up of a copy with a companion: when no live process owns it,
// takes the ownership for a moment, deletes the copy and the companion and
// returns true; false (nothing touched) when a live process owns it or
// there is no companion.
bool RemoveIfUnowned(const QString& Copy);

} // namespace WorkingCopyOwner
