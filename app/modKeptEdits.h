#pragma once
// The records of files that keep edits a run could not save (a data file
// whose save failed, a document left at a close nobody could answer), so
// that a later start offers them; and the records of documents whose edits
// a close could keep nowhere, so that a later start names them.
//
// A list per kind of file lives below the main key, as the values Name,
// Name + "2", Name + "3", ... without gaps (the first value is the one
// record earlier versions kept); each holds the path of a kept file. A
// companion value Name + "Source" (+ the same number) holds the path of the
// file whose edits it keeps ("" for a document never saved). A companion
// value Name + "FromDialog" (+ the same number) holds the path of the kept
// file again when it keeps the master-data dialog's edits not saved yet at
// the end of a session (else it is absent); a value that names another file
// (an earlier version rewrote the list without it) counts as absent. A
// companion value Name + "Version" (+ the same number) holds the version of
// the source file the edits were made on (the one its handle knew: size,
// digest and stamp, in one line of text), followed by the path of the kept
// file again, so that one an earlier version left beside another entry
// counts as absent; it is absent where none was known (a document never
// saved) and in the records of earlier versions. Entries are in the order
// they were kept: the last is the newest.
//
// Each file keeps its own entry until its edits are saved or it is
// refused: a run that keeps edits of its own never takes the place of a
// file that another start declined and promised to offer again.
//
// A list of edits kept nowhere is written where a kept file did not fit (a
// full disk), so each record is one value, Name (+ number), whole or absent:
// when the keep failed (never empty), the document's path ("" for a
// document never saved) and the reasons, one line a place tried (a JSON
// array of the three texts), and, for a later failed keep of the same
// edits in the same run, the time of the run's first failed keep of them
// (a fourth text). A record of earlier versions (the time alone in Name,
// the others in Name + "Source" and Name + "Why") is read as well. A
// record is removed by what identifies it: its time and its document.

#include "platform/FileVersion.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <optional>

class clsRegistry;

namespace modKeptEdits {

// The value name of the documents' list.
inline constexpr const char* DocumentValueName = "DocumentUnsavedFileName";
// The label of the empty file that marks edits kept nowhere
// ("<name>.notkept-<date>-<time>.qvdat" in the temporary folder), left
// should the settings not take the record; it carries the record's time.
inline constexpr const char* NotKeptMarkLabel = "notkept";
// The value names of the per-user data files' lists.
inline constexpr const char* MasterValueName = "MasterUnsavedFileName";
inline constexpr const char* UserDataValueName = "UserDataUnsavedFileName";
// The value name of the list of edits that were kept nowhere.
inline constexpr const char* DocumentNotKeptValueName = "DocumentNotKept";

struct Entry
{
    QString Kept;
    QString Source;
    // The master-data dialog's edits, kept at the end of a session while
    // the dialog was open (else a failed save's, or a document's).
    bool FromMasterDataDialog = false;
    // The version of Source the edits were made on; none when not known.
    std::optional<FileVersion> Version = {};
    bool operator==(const Entry&) const = default;
};

// Edits that no place took.
struct NotKept
{
    QString Time; // "yyyy/MM/dd HH:mm:ss"
    QString Source;
    QString Why;
    // The time of the run's first keep of these edits that failed, when an
    // earlier one did ("" when this is the first): a kept file that takes
    // them later in the run carries it in its name, whatever record of
    // theirs the settings hold.
    QString First = {};
    bool operator==(const NotKept&) const = default;
    // Whether Other is the record of the same edits (its time and source).
    bool Identifies(const NotKept& Other) const { return Time == Other.Time && Source == Other.Source; }
    // The time a kept file of these edits carries in its name.
    QString KeptTime() const { return First.isEmpty() ? Time : First; }
};

// A version in one line of text, as the lists hold it, Tail (a path) after
// it; and back: none when the line is not whole (Tail, when given, gets
// what follows the version either way).
QString VersionLine(const FileVersion& Version, const QString& Tail);
std::optional<FileVersion> VersionFromLine(const QString& Line, QString* Tail = nullptr);

QList<Entry> List(clsRegistry& Registry, const char* Name);
// Add and Remove read and write the list as one change under the settings
// lock (RegistryListLock), so that instances changing it at once keep each
// other's entries; while another instance holds the lock the change is kept
// and made once the lock is free. ListText names the list for the user.
QString ListText();
// Appends an entry (one of the same kept file is replaced).
void Add(clsRegistry& Registry, const char* Name, const Entry& Kept);
// Removes the entry of a kept file; nothing when none has it.
void Remove(clsRegistry& Registry, const char* Name, const QString& Kept);

// The kept files in Folder that no list names (kept when the settings could
// not be written: a full disk): the user's own regular files whose names
// match Pattern ("*.unsaved-*.qvdat", say), none set aside (".damaged-").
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
// Sets a kept file whose edits the user declined (いいえ to its offer) aside
// for good (SetAside, DeclinedLabel) and says where it stays, or why it
// could not and that it is offered again. True when it was set aside: its
// offer ends.
bool SetDeclinedAside(const QString& Kept);
// Sets a kept file that did not open for its own damaged content aside
// (SetAside) and says so: Lead (what failed, and what opens instead) and
// where the file and its journal went, or why they stay. When Ask (a
// journal beside it may be what is damaged, or the file), the user is asked
// first, Lead with the question; いいえ leaves both as they are. True when
// the file was set aside: its offer ends.
bool SetDamagedAside(const QString& Kept, const QString& Lead, bool Ask);

// The list of edits kept nowhere, changed as the lists above are.
QList<NotKept> NotKeptList(clsRegistry& Registry, const char* Name);
QString NotKeptListText();
// Appends the record in one write of the settings.
void AddNotKept(clsRegistry& Registry, const char* Name, const NotKept& Record);
// Removes the records of the edits given (Identifies); others stay.
void RemoveNotKept(clsRegistry& Registry, const char* Name, const QList<NotKept>& Records);

} // namespace modKeptEdits
