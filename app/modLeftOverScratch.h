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

//
// The scratch file of a document's save that was killed while its question
// waited (whether to write over another program's version) holds the
// user's edits, packed whole and on the disk: it is never removed unoffered.
// While the question waits it is recorded in the settings (the value
// SaveScratchValueName, + "2", "3", ... without gaps: one JSON array each,
// of the scratch file, the document and, when the save knew one, the
// version of it the save compared it with, in the kept edits' own line of
// text), and the record goes once the question is answered. A
// start (and an exit) takes each recorded scratch file that no running
// instance holds (its save holds it locked until its end), of the user's
// own, regular: its content is unpacked into a kept file of the document's
// edits ("<name>.unsaved-<date>-<time>.qvdat" beside it, else in the home
// or the temporary folder, stamped with the scratch file's time) and
// listed with the document and that version as kept edits
// (modKeptEdits), which the start then offers; the scratch file goes. A
// scratch file no record names (the settings did not take it) is kept so
// by the next save of the same document before that save would remove it,
// with no version known. One that no place takes stays for a later try;
// one that holds no whole document (a save killed while it wrote it) goes.

#include "data/modDataAccess.h"

#include <QDateTime>
#include <QList>

class clsRegistry;

namespace modLeftOverScratch {

// How long before a run's start a working copy without a companion may have
// been begun by an instance of an earlier version that has not yet opened
// it: far longer than any copy, unpacking or upgrade of a data file takes.
constexpr int MakingSeconds = 3600;

void RemoveLeftOvers(clsRegistry& Registry, const QDateTime& RunStart);

// The working-copy part of RemoveLeftOvers.
void RemoveUnlistedWorkingCopies(clsRegistry& Registry, const QDateTime& RunStart);

// The value name of the records of scratch files whose question waits.
inline constexpr const char* SaveScratchValueName = "DocumentSaveScratch";
// The records as they stand.
QList<modDataAccess::WaitingScratch> WaitingScratches(clsRegistry& Registry);
// Puts the watch of the saves' scratch files in place for the process
// (modDataAccess::SetScratchWatch), on Registry's records; EndWatch ends it.
void WatchSaveScratch(clsRegistry& Registry);
void EndWatch();
// Keeps the recorded scratch files of killed saves as kept edits (the
// scratch part of RemoveLeftOvers).
void KeepRecordedScratches(clsRegistry& Registry);

} // namespace modLeftOverScratch
