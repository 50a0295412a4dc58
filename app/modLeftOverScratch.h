#pragma once
// The scratch that runs of the program killed before their end left in the
// temporary folder, removed at every start and exit of the main window.
//
// - The folders "kel-book-XXXXXX" of print and output work: those that no
//   work holds (BookScratchFolder::RemoveLeftOvers).
// - Working copies "PrD*.tmp" of data files that no record lists: a copy is
//   made while a data file opens and is listed (TempFileRecords) only once
//   it is open, so a run killed in between (most often during its start-up,
//   which copies the master data, the user data and the new document) leaves
//   a copy that the records' clean-up never sees. Such a copy holds no edit:
//   edits are made on an open, listed copy, and edits that could not be
//   saved are kept under a name of their own ("*.unsaved-*") and offered at
//   the next start. A copy that a live process owns (WorkingCopyOwner: the
//   lock on its companion file, taken before the copy is written and held
//   until it is deleted) stays; one whose companion nobody holds is a
//   killed run's and goes at once, with its companion (so does a companion
//   left without its copy). A copy without a companion was made by an
//   earlier version of the program, which holds nothing while it copies,
//   unpacks or upgrades a file: for it the older rule stays: it is kept
//   while it is in use (a running instance's table engine holds it) and
//   when it was written less than MakingSeconds before RunStart (the load
//   of this run's main window) or after it. Listed copies are left to the
//   records' clean-up, and only the user's own regular files are touched.

#include <QDateTime>

class clsRegistry;

namespace modLeftOverScratch {

// How long before a run's start a working copy without a companion may have
// been begun by an instance of an earlier version that has not yet opened
// it: far longer than any copy, unpacking or upgrade of a data file takes.
constexpr int MakingSeconds = 3600;

void RemoveLeftOvers(clsRegistry& Registry, const QDateTime& RunStart);

// The working-copy part of RemoveLeftOvers.
void RemoveUnlistedWorkingCopies(clsRegistry& Registry, const QDateTime& RunStart);

} // namespace modLeftOverScratch
