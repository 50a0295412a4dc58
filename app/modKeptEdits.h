#pragma once
// The one record of the files that hold edits not yet in their source, so
// that a later start offers them: a file kept by a run that could not save
// its edits (a data file whose save failed, a document left at a close
// nobody could answer, the master-data dialog's edits at a session's end),
// a kept file the user declined (set aside for good, never offered again),
// a save's scratch file while its question whether to write over another
// version waits (a run killed there leaves the edits in it), and edits a
// close could keep nowhere (a full disk), so that a later start names them.
// A kept file's entry also carries what this program itself wrote of its
// source since, so that its offer tells who changed the source. Each step
// of a save changes the record once.
//
// The record lives below the main key as the values RecordValueName
// ("KeptEdits"), "KeptEdits2", "KeptEdits3", ... without gaps, in the
// order the entries were recorded (the last is the newest); each value is
// one entry, one JSON object written in one value, so that a settings file
// cut where it was written (a full disk) holds it whole or not at all. A
// value this version cannot read (cut short, or of a kind or state it does
// not know, which a later version may have written) is no entry, and stays
// as it stands, in its place, at every change; a file listed twice is one
// entry, the later one's, and is written once. The fields:
//   "kind":    "document", "master" or "userdata" (whose edits: a
//              document's, the per-user master data's or user data's),
//   "state":   "kept", "declined", "scratch" or "notkept",
//   "file":    the path of the file that holds the edits ("" for edits
//              kept nowhere),
//   "source":  the path of the file whose edits they are ("" for a
//              document never saved),
//   "version": the version of the source the edits were made on (the one
//              its handle knew: size, digest and stamp, in one line of
//              text, VersionLine); absent where none was known,
//   "dialog":  true for the master-data dialog's edits kept at the end of a
//              session while the dialog was open; absent otherwise,
//   "holds":   a scratch file's: the kept file whose edits it holds too,
//   "written": a kept file's whose edits a save is writing: the version
//              line of what it writes, and "writtento" the file it writes
//              where that is not the source (Record::Written),
//   "saved":   a kept file's: the version line of what this program last
//              wrote of its source in a later run, and "savedafteranother"
//              true where another program's write came before that one,
//   "time", "why", "first": edits kept nowhere: when, why (one line a place
//              tried), and the time of the run's first failed keep of them
//              where a later one failed again.
// The layout of earlier versions is read as well, and its entries are
// moved into this one at the first change of the record: the lists
// DocumentValueName, MasterValueName and UserDataValueName (Name, Name +
// "2", ... without gaps, each the path of a kept file, with the companion
// values Name + "Source", + "FromDialog" (the kept file's path again for
// the dialog's edits) and + "Version" (the version line followed by the
// kept file's path), same number); the save's scratch files
// SaveScratchValueName (+ "2", ...; a JSON array of the scratch file, its
// source and, when known, the version line), whose kind their content
// tells (earlier versions recorded every kind's scratch there); the edits
// kept nowhere, DocumentNotKeptValueName (+ "2", ...; a JSON array of the
// time, the source, the reasons and, when it differs, the first time; or,
// older still, the time alone with Name + "Source" and Name + "Why"); and
// the versions this program wrote, SavedVersionsValueName (one JSON array
// of lines, each a version line followed by the source's path, marked by a
// leading '~' where another program's write came before it).
//
// Each file keeps its entry until its edits are saved or it is refused: a
// run that keeps edits of its own never takes the place of a file that
// another start declined and promised to offer again. Every change is made
// under the settings lock (RegistryListLock), read and written as one (one
// read and one write of the settings file, however many entries change),
// so that instances changing the record at once keep each other's entries.
// An entry of edits kept nowhere is removed by what identifies it: its
// time and its document.

#include "platform/FileVersion.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <functional>
#include <optional>

class clsRegistry;

namespace modKeptEdits {

// The value name of the record.
inline constexpr const char* RecordValueName = "KeptEdits";

// Whose edits a file holds.
enum class Kind { Document, MasterData, UserData };
// What the entry is to the program: edits kept for a later start, edits the
// user declined (set aside for good), a save's scratch file whose question
// waits, or edits a close could keep nowhere (no file: a later start names
// them).
enum class State { Kept, Declined, Scratch, NotKept };

// One entry of the record: a file that holds edits, or a record of edits
// kept nowhere.
struct Record
{
    Kind kind = Kind::Document;
    State state = State::Kept;
    // The file that holds the edits ("" for edits kept nowhere).
    QString File;
    // The file whose edits they are ("" for a document never saved).
    QString Source;
    bool FromMasterDataDialog = false;
    // The version of Source the edits were made on; none when not known.
    std::optional<FileVersion> Version = {};
    // A save's scratch file: the kept file whose edits the run had taken
    // and so holds too ("" for none). Once the scratch file is kept, that
    // kept file's edits are kept twice, and it goes.
    QString Holds = {};
    // A kept file whose edits a save of them is writing: the version of the
    // file that save writes (its size and digest), noted before it puts
    // it in place, and the file it writes when that is not Source (a save
    // under another name). A file that holds it holds these edits.
    std::optional<FileVersion> Written = {};
    QString WrittenTo = {};
    // Kept edits of Source: the version of Source that this program last
    // wrote itself in a later run (none when it wrote none since), and
    // whether another program's write came before that write. An offer of
    // these edits meeting a source that holds another version so tells
    // who changed it.
    std::optional<FileVersion> Saved = {};
    bool SavedAfterAnother = false;
    // Edits kept nowhere (State::NotKept): when the keep failed
    // ("yyyy/MM/dd HH:mm:ss"), why (one line a place tried), and, for a
    // later failed keep of the same edits in the same run, the time of the
    // run's first failed keep of them ("" when this is the first): a kept
    // file that takes them later in the run carries it in its name.
    QString Time = {};
    QString Why = {};
    QString First = {};
    bool operator==(const Record&) const = default;

    // A file kept for a later start.
    static Record KeptFile(Kind kind, const QString& file, const QString& source,
                           const std::optional<FileVersion>& version = std::nullopt, bool fromDialog = false);
    // Edits that no place took.
    static Record NotKeptAt(const QString& time, const QString& source, const QString& why,
                            const QString& first = {});
    // What identifies the entry in the record: its file, or, for edits
    // kept nowhere, their time and source.
    QString Key() const;
    // Whether Other is the record of the same edits kept nowhere (its time
    // and source).
    bool Identifies(const Record& Other) const { return Key() == Other.Key(); }
    // The time a kept file of edits kept nowhere carries in its name.
    QString KeptTime() const { return First.isEmpty() ? Time : First; }
    // The file a save of this kept file's edits writes (Written).
    QString WrittenFile() const { return WrittenTo.isEmpty() ? Source : WrittenTo; }
};

// Every file of the record, in both layouts (those of earlier versions
// after this one's).
QList<Record> Records(clsRegistry& Registry);
// Changes the record as one, under the settings lock: Change gets every
// file (in both layouts) and what it leaves is written in this layout, the
// values of the earlier layout emptied. While another instance holds the
// lock the change is kept and made once the lock is free (RegistryListLock).
void ChangeRecords(clsRegistry& Registry, std::function<void(QList<Record>& All)> Change);
// The record's entry of File (its path as recorded); none when none has it.
std::optional<Record> RecordOf(clsRegistry& Registry, const QString& File);

// The names of the lists of earlier versions, which stand for the kinds in
// the calls below: the documents' list, and the per-user data files'.
inline constexpr const char* DocumentValueName = "DocumentUnsavedFileName";
// The label of the empty file that marks edits kept nowhere
// ("<name>.notkept-<date>-<time>.qvdat" in the temporary folder), left
// should the settings not take the record; it carries the record's time.
inline constexpr const char* NotKeptMarkLabel = "notkept";
// The value names of the per-user data files' lists.
inline constexpr const char* MasterValueName = "MasterUnsavedFileName";
inline constexpr const char* UserDataValueName = "UserDataUnsavedFileName";
// The kind a list's name stands for.
Kind KindOf(const char* Name);
// The kind a save's scratch file of Source is recorded as, by the source's
// name (the per-user data files' names, else a document); what it holds
// tells at last (modLeftOverScratch).
Kind KindOfSource(const QString& Source);
// The value name of the save's scratch files of earlier versions.
inline constexpr const char* SaveScratchValueName = "DocumentSaveScratch";
// The value names of earlier versions' own lists beside the record: the
// edits kept nowhere, and the versions this program wrote
// (modSavedVersions). Both are moved into the record's entries at its
// first change.
inline constexpr const char* DocumentNotKeptValueName = "DocumentNotKept";
inline constexpr const char* SavedVersionsValueName = "KelSavedVersions";

// A path as entries are compared by: absolute and clean (no link followed,
// so that it names what the record names even where the file is gone).
QString SamePath(const QString& Path);

// A version in one line of text, as the lists hold it, Tail (a path) after
// it; and back: none when the line is not whole (Tail, when given, gets
// what follows the version either way).
QString VersionLine(const FileVersion& Version, const QString& Tail);
std::optional<FileVersion> VersionFromLine(const QString& Line, QString* Tail = nullptr);

// The kept files of the kind Name stands for, the oldest first.
QList<Record> List(clsRegistry& Registry, const char* Name);
// Add and Remove change the record (ChangeRecords). ListText names it for
// the user.
QString ListText();
// Appends a kept file (an entry of the same file, whatever its state, is
// replaced); one that carries no version this program wrote of its source
// takes the one the other kept files of that source carry.
void Add(clsRegistry& Registry, const Record& Kept);
// Add's change, made in All within a change of the record that does more.
void AddTo(QList<Record>& All, const Record& Kept);
// Removes the entry of a file of the kind Name stands for; nothing when
// none has it.
void Remove(clsRegistry& Registry, const char* Name, const QString& Kept);

// The kept files in Folder that the record does not name (kept when the
// settings could not be written: a full disk): the user's own regular files
// whose names match Pattern ("*.unsaved-*.qvdat", say), none set aside
// (".damaged-", ".declined-").
QStringList Unlisted(clsRegistry& Registry, const QString& Folder, const QString& Pattern);

// The labels a kept file set aside carries in place of "unsaved": one whose
// content is damaged, and one whose edits the user declined for good.
inline constexpr const char* DamagedLabel = "damaged";
inline constexpr const char* DeclinedLabel = "declined";

// Sets a kept file aside, beside it, so that no start offers it again and
// nothing is deleted: it is renamed "<name>.<Label>-<date>-<time>.<extension>"
// (its ".unsaved-" made ".<Label>-", "-2", "-3", ... before the extension
// when that is taken), and its -journal, if it has one, goes with it. The
// new name, or "" when the rename failed (Why, when given, says why; the
// file and its journal are then where they were).
QString SetAside(const QString& Kept, QString* Why = nullptr, const char* Label = DamagedLabel);
// The answers いいえ and キャンセル of an offer of kept edits, one line each,
// for the end of its question (asked YesNoCancel; キャンセル is also the
// answer of a box nobody sees, so it is the one that changes nothing).
QString DeclineAnswersText();
// Sets a kept file of the kind Name stands for whose edits the user
// declined (いいえ to its offer) aside for good (SetAside, DeclinedLabel),
// its entry made a declined one of the new name, and says where it stays,
// or why it could not and that it is offered again. True when it was set
// aside: its offer ends.
bool SetDeclinedAside(clsRegistry& Registry, const char* Name, const QString& Kept);
// Sets a kept file that did not open for its own damaged content aside
// (SetAside) and says so: Lead (what failed, and what opens instead) and
// where the file and its journal went, or why they stay. When Ask (a
// journal beside it may be what is damaged, or the file), the user is asked
// first, Lead with the question; いいえ leaves both as they are. True when
// the file was set aside: its offer ends.
bool SetDamagedAside(const QString& Kept, const QString& Lead, bool Ask);

// Removes the entries of the files given of the kind Name stands for, in
// one change of the record.
void RemoveAll(clsRegistry& Registry, const char* Name, const QStringList& Kept);

// How many kept files a start offers in a box each at most; more are first
// offered in one box that lists them all (ManyAnswersText).
inline constexpr int OfferedOneByOneAtMost = 3;
// Lines naming files, one a line, for a word: the first dozen, then how
// many more.
QString FileLines(const QStringList& Lines);
// The answers of the box that offers many kept files at once, one line
// each: はい asks about each in turn; いいえ and キャンセル are
// DeclineAnswersText's, for all of them.
QString ManyAnswersText();
// Sets the kept files of the kind Name stands for whose edits the user
// declined aside for good, as SetDeclinedAside does each, with one change
// of the record and one word for all. How many were set aside.
int SetAllDeclinedAside(clsRegistry& Registry, const char* Name, const QStringList& Kept);

// The values of the record this version cannot read (cut short, or of a
// kind or a state it does not know: a later version may have written
// them), each as "<value name>: <text>". Every change of the record leaves
// them as they stand, in their places.
QStringList Unreadable(clsRegistry& Registry);
// Says that the record holds such values and that they stay: once a run
// for each, in one word; nothing when there is none.
void SayUnreadable(clsRegistry& Registry);

// The record's entries of edits kept nowhere, the oldest first.
QList<Record> NotKeptList(clsRegistry& Registry);
// Appends an entry of edits kept nowhere (Record::NotKeptAt).
void AddNotKept(clsRegistry& Registry, const Record& NotKept);
// Removes the entries of the edits given (Identifies); others stay.
void RemoveNotKept(clsRegistry& Registry, const QList<Record>& NotKept);

} // namespace modKeptEdits
