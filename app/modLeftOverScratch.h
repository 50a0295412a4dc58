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
// The scratch file of a save that was killed while its question waited
// (whether to write over another program's version) holds the user's edits
// whole and on the disk: a document's packed, the per-user master data's
// or user data's as the database itself. It is never removed unless its
// content is kept elsewhere. While the question waits it is in the record
// of kept edits (modKeptEdits, a scratch entry: the scratch file, the file
// saved, its kind by that file's name and, when the save knew one, the
// version of it the save compared it with), and the entry goes once the
// question is answered. A start (and an exit) takes each recorded scratch
// file that no running instance holds (its save holds it locked until its
// end), of the user's own, regular, named as a save's scratch file of the
// file it records (any other file, the settings being the user's to edit,
// is left as it is and its entry goes): what it holds tells its kind.
// - A packed document: unpacked into a kept file of the document's edits
//   ("<name>.unsaved-<date>-<time>.qvdat" beside it, else in the home or
//   the temporary folder, stamped with the scratch file's time), which the
//   record lists with the document and that version; the scratch file goes.
// - A database, the scratch file of the per-user master data or user data
//   (KelMaster.qvdat, KelUserData.qvdat): renamed, beside that file, into a
//   kept file of its edits ("KelMaster.unsaved-<date>-<time>.qvdat"; a
//   rename needs no room), which the record lists as that data's kept edits
//   with the version.
// The start then offers each as kept edits of its kind. A scratch file no
// entry names (the settings did not take it) is kept so by the next save of
// the same file before that save would remove it, with no version known.
// One that no place takes stays, with its entry, for a later try; so does
// one whose content is of no known kind (a save killed while it wrote it):
// it is never deleted. Only an empty one, which holds nothing, goes.
// Declined files that are gone (the user removed them) leave the record.

#include "app/modKeptEdits.h"
#include "data/modDataAccess.h"

#include <QDateTime>
#include <QString>

#include <functional>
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

// The value name of the records of earlier versions of scratch files whose
// question waits (read with the record of kept edits).
inline constexpr const char* SaveScratchValueName = modKeptEdits::SaveScratchValueName;
// The scratch files whose question waits, as the record has them.
QList<modDataAccess::WaitingScratch> WaitingScratches(clsRegistry& Registry);
// Puts the watch of the saves' scratch files in place for the process
// (modDataAccess::SetScratchWatch), on Registry's records; EndWatch ends it.
void WatchSaveScratch(clsRegistry& Registry);
void EndWatch();
// Keeps the recorded scratch files of killed saves as kept edits, and lets
// declined files that are gone leave the record (the scratch part of
// RemoveLeftOvers, the start's step over the record before its offers).
void KeepRecordedScratches(clsRegistry& Registry);
// Tells the watch which kept file's edits the run goes on with for a
// source file ("" for none): a save's scratch file recorded while its
// question waits holds them too, and once it is kept that kept file goes.
void SetTakenKept(std::function<QString(const QString& Source)> Taken);

} // namespace modLeftOverScratch
