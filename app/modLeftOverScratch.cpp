#include "app/modLeftOverScratch.h"

#include "app/modKeptEdits.h"
#include "app/modUserDataFiles.h"
#include "data/DataFileCheck.h"
#include "data/RegistryListLock.h"
#include "data/TempFileRecords.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsFileAccess.h"
#include "data/clsRegistry.h"
#include "output/book/BookScratchFolder.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"
#include "platform/FileShareLock.h"
#include "platform/FileStepSeam.h"
#include "platform/RegularFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace modLeftOverScratch {

namespace {

// A path as it is compared with the records: the file's canonical path
// when it exists.
QString samePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The paths listed in the working-copy records of the three lists.
QSet<QString> listedCopies(clsRegistry& Registry)
{
    const QString missing = QStringLiteral("\t");
    QSet<QString> listed;
    for (const char* prefix :
         {TempFileRecords::DocumentValueName, TempFileRecords::MasterValueName, TempFileRecords::UserDataValueName}) {
        for (int n = 1;; ++n) {
            const QString value = Registry.GetFormSetting(nullptr, QString::fromLatin1(prefix) + QString::number(n),
                                                          missing, true, clsRegistry::MainKeyName());
            if (value == missing)
                break;
            if (!value.isEmpty())
                listed.insert(samePath(value));
        }
    }
    return listed;
}

} // namespace

void RemoveUnlistedWorkingCopies(clsRegistry& Registry, const QDateTime& RunStart)
{
    const QString folder = Registry.TempFolder();
    const QDir temp(folder);
    // The copies, and the companions (in their own folder) that stand for
    // their copies: one left without its copy goes as well.
    const QString companionSuffix = QStringLiteral(".owner");
    QStringList names = temp.entryList({QStringLiteral("PrD*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& companion : QDir(WorkingCopyOwner::OwnersFolder(folder))
                                        .entryList({QStringLiteral("PrD*.tmp") + companionSuffix},
                                                   QDir::Files | QDir::Hidden | QDir::System))
        names << companion.chopped(companionSuffix.size());
    if (names.isEmpty())
        return;
    const QSet<QString> listed = listedCopies(Registry);
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString path = temp.absoluteFilePath(name);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        if (!TempFileRecords::IsWorkingCopyName(path, folder) || listed.contains(samePath(path)))
            continue;
        const bool hasCompanion = WorkingCopyOwner::HasCompanion(path);
        // Only the user's own regular files, not through a link.
        struct stat info;
        const QString checked = QFileInfo::exists(path) || !hasCompanion ? path : WorkingCopyOwner::CompanionName(path);
        if (::lstat(QFile::encodeName(checked).constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::getuid())
            continue;
        if (hasCompanion) {
            WorkingCopyOwner::RemoveIfUnowned(path); // kept while a live process owns it
            continue;
        }
        if (QFileInfo(path).lastModified() >= RunStart.addSecs(-MakingSeconds))
            continue;
        if (TempFileRecords::WorkingCopyInUse(path))
            continue;
        QFile::remove(path); // one that cannot be removed stays for a later run
    }
}

namespace {

using modKeptEdits::Kind;
using modKeptEdits::Record;
using modKeptEdits::State;

// Drops the scratch entry of a scratch file.
void forget(clsRegistry& registry, const QString& scratch)
{
    modKeptEdits::ChangeRecords(registry, [scratch](QList<Record>& all) {
        all.removeIf([&](const Record& r) { return r.state == State::Scratch && r.File == scratch; });
    });
}

// Whether Path is a file of the user's own, regular (not through a link).
bool ownRegularFile(const QString& path)
{
    return RegularFile::IsOwnRegular(path);
}

// What became of a scratch file's edits.
enum class Outcome {
    Kept,    // written into a kept file: the scratch file may go
    Moved,   // the scratch file itself is now the kept file
    Nothing, // it holds nothing (empty): it may go
    Stays,   // not kept (no place took it, or of no known kind): it stays
};

// Puts the kept file in the record in place of the scratch file's entry.
void recordKept(clsRegistry& registry, const QString& scratch, const Record& kept)
{
    modKeptEdits::ChangeRecords(registry, [scratch, kept](QList<Record>& all) {
        all.removeIf([&](const Record& r) { return r.File == scratch; });
        // As any kept file: it knows what this program wrote of its source
        // as the other kept files of it do.
        modKeptEdits::AddTo(all, kept);
    });
}

// Why the database File is no whole file of the kind Kind ("" when it is
// one): the engine's integrity check of every page, the tables the kind's
// files must hold (the per-user data files' descriptions), and the name of
// the program's files of that kind in its table Information. A scratch file
// cut short, damaged, or holding another kind's file is none.
QString notWholeOf(const QString& file, Kind kind);

// The same of a file that its caller holds locked against writers (a
// scratch file being kept), which the table engine does not open: a private
// copy of it is checked.
QString copyNotWholeOf(const QString& file, Kind kind, const QString& tempFolder)
{
    QString copy;
    try {
        copy = modDataAccess::MakeTempFileName(QStringLiteral("Chk"), tempFolder, QString());
    } catch (...) {
        return QStringLiteral("確かめるための一時ファイルを作成できません。");
    }
    QFile::remove(copy);
    if (!QFile::copy(file, copy)) {
        QFile::remove(copy);
        return QStringLiteral("読み取れません。");
    }
    const QString fault = notWholeOf(copy, kind);
    QFile::remove(copy);
    QFile::remove(DaoDatabase::JournalName(copy));
    return fault;
}

QString notWholeOf(const QString& file, Kind kind)
{
    try {
        if (kind == Kind::MasterData || kind == Kind::UserData)
            DataFileCheck::Check(file, QString::fromLatin1(kind == Kind::MasterData ? DataFileCheck::MasterSchema
                                                                                    : DataFileCheck::UserDataSchema));
        DaoDatabase db = DaoDatabase::Open(file, false, true);
        QString fault = kind == Kind::Document ? db.IntegrityFault() : QString();
        if (fault.isEmpty()) {
            DaoRecordset rs = db.OpenRecordset(QStringLiteral("Information"));
            rs.MoveFirst();
            const QString app = rs.Value(QStringLiteral("AppName")).ToText();
            rs.Close();
            const char* expected = kind == Kind::MasterData ? clsDataMaster::MasterAppName
                                   : kind == Kind::UserData ? clsDataUser::UserDataAppName
                                                            : clsDataDocument::DocumentAppName;
            if (app != QLatin1String(expected))
                fault = QStringLiteral("ほかの種類のファイル (") + app + QStringLiteral(") です。");
        }
        db.Close();
        return fault;
    } catch (const DaoError& e) {
        return e.Description().isEmpty() ? QStringLiteral("読み取れません。") : e.Description();
    } catch (...) {
        return QStringLiteral("読み取れません。");
    }
}

// Unpacks the document's edits the scratch file holds (packed, whole) into
// a kept file of the document's edits.
Outcome keepDocument(clsRegistry& registry, const QString& scratch, const QString& document,
                     const std::optional<FileVersion>& known)
{
    const QDateTime written = QFileInfo(scratch).lastModified();
    QString base = QFileInfo(document).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("物件");
    QStringList folders{QFileInfo(scratch).absolutePath(), QDir::homePath(), registry.TempFolder()};
    for (QString& folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    QStringList why;
    for (const QString& folder : std::as_const(folders)) {
        int error = 0;
        const QString keep = modUserDataFiles::CreateKeepFile(
            folder, QDir(folder).filePath(base + QStringLiteral(".qvdat")), QStringLiteral("unsaved"), written, &error);
        if (keep.isEmpty()) {
            why << QLatin1Char('\'') + folder + QStringLiteral("' にファイルを作成できません。")
                       + (error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString());
            continue;
        }
        try {
            clsFileAccess().FileToDatabase(scratch, keep, nullptr);
        } catch (const DaoError& e) {
            why << e.Description();
            QFile::remove(keep);
            continue;
        } catch (...) {
            QFile::remove(keep);
            continue;
        }
        // What it unpacked is a whole document, or the scratch file stays
        // as it is (and so does the kept file the run had taken).
        if (const QString fault = notWholeOf(keep, Kind::Document); !fault.isEmpty()) {
            QFile::remove(keep);
            qWarning().noquote() << QLatin1Char('\'') + document + QStringLiteral("' の保存の途中で終了した実行が残した '")
                                        + scratch + QStringLiteral("' は、文書として完全ではないため、そのまま残ります。")
                                        + fault;
            return Outcome::Stays;
        }
        // The offer says when the edits were saved.
        if (QFile file(keep); file.open(QIODevice::ReadWrite))
            file.setFileTime(written, QFileDevice::FileModificationTime);
        recordKept(registry, scratch, {Kind::Document, State::Kept, keep, document, false, known});
        why.prepend(QLatin1Char('\'') + document + QStringLiteral("' の保存の途中で終了した実行の変更を、'") + scratch
                    + QStringLiteral("' から '") + keep + QStringLiteral("' に残しました。"));
        qWarning().noquote() << why.join(QLatin1Char('\n'));
        return Outcome::Kept;
    }
    why.prepend(QLatin1Char('\'') + document + QStringLiteral("' の保存の途中で終了した実行の変更は、'") + scratch
                + QStringLiteral("' にそのまま残ります。"));
    qWarning().noquote() << why.join(QLatin1Char('\n'));
    return Outcome::Stays;
}

// Renames the scratch file of a per-user data file (the database whole)
// into a kept file of that data's edits beside it, where the start looks
// for them.
Outcome keepDataFile(clsRegistry& registry, const QString& scratch, const QString& source, Kind kind,
                     const std::optional<FileVersion>& known)
{
    // Only a whole file of that data: one cut short (a save killed while it
    // wrote it), damaged or of another kind stays as it is, and so does the
    // kept file the run had taken.
    if (const QString fault = copyNotWholeOf(scratch, kind, registry.TempFolder()); !fault.isEmpty()) {
        qWarning().noquote() << QLatin1Char('\'') + source + QStringLiteral("' の保存の途中で終了した実行が残した '")
                                    + scratch + QStringLiteral("' は、完全なファイルではないため、そのまま残ります。")
                                    + fault;
        return Outcome::Stays;
    }
    const QString folder = QFileInfo(scratch).absolutePath();
    int error = 0;
    const QString keep = modUserDataFiles::CreateKeepFile(folder, source, QStringLiteral("unsaved"),
                                                          QFileInfo(scratch).lastModified(), &error);
    if (keep.isEmpty() || ::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(keep).constData()) != 0) {
        if (!keep.isEmpty()) {
            error = errno; // the rename's
            QFile::remove(keep);
        }
        qWarning().noquote() << QLatin1Char('\'') + source + QStringLiteral("' の保存の途中で終了した実行の変更は、'")
                                    + scratch + QStringLiteral("' にそのまま残ります。")
                                    + (error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString());
        return Outcome::Stays;
    }
    recordKept(registry, scratch, {kind, State::Kept, keep, source, false, known});
    qWarning().noquote() << QLatin1Char('\'') + source + QStringLiteral("' の保存の途中で終了した実行の変更を、'")
                                + scratch + QStringLiteral("' から '") + keep + QStringLiteral("' に残しました。");
    return Outcome::Moved;
}

// Keeps the edits the scratch file of Source (held by the caller) holds as
// kept edits of the kind its content tells, made on Known.
Outcome keepScratch(clsRegistry& registry, const QString& scratch, const QString& source,
                    const std::optional<FileVersion>& known)
{
    if (QFileInfo(scratch).size() == 0)
        return Outcome::Nothing;
    bool packed = true;
    try {
        QStringList tables;
        QList<qint32> counts;
        clsFileAccess().ReadTableList(scratch, tables, counts);
    } catch (...) {
        packed = false;
    }
    if (packed)
        return keepDocument(registry, scratch, source, known);
    const Kind kind = modKeptEdits::KindOfSource(source);
    if (kind != Kind::Document && DaoDatabase::BeginsAsDatabase(scratch))
        return keepDataFile(registry, scratch, source, kind, known);
    // A save killed while it wrote it, or a file of another kind: what it
    // holds cannot be told, and it stays.
    qWarning().noquote() << QLatin1Char('\'') + scratch + QStringLiteral("' ('") + source
                                + QStringLiteral("' の保存の途中で終了した実行が残したファイル) は、"
                                                 "どの種類のファイルとしても読めないため、そのまま残ります。");
    return Outcome::Stays;
}

// The registry the watch records in (none while no watch is in place).
clsRegistry* watched = nullptr;
// The scratch files of saves of taken kept edits under way in this process,
// recorded from their creation (Begun) until their save ended (Ended).
QSet<QString>& savesUnderWay()
{
    static QSet<QString> under;
    return under;
}
// The kept file whose edits the run goes on with for a source file.
std::function<QString(const QString& Source)> takenKept;
// The kept file that the recorded scratch file Scratch holds too ("" for
// none).
QString holdsOf(const QList<Record>& All, const QString& Scratch)
{
    QString holds;
    for (const Record& r : All)
        if (r.state == State::Scratch && r.File == Scratch)
            holds = r.Holds;
    return holds;
}

// A scratch file kept (or made the kept file itself) that holds the edits
// of a kept file the run had taken: those edits are kept twice, and the
// earlier kept file goes with its journal and its entry, so that no start
// offers edits that a later save of them wrote. Only a kept file the record
// lists as kept edits of the same file, of the user's own, regular.
void dropHeld(clsRegistry& registry, const QString& holds, const QString& source)
{
    FileStepSeam::Reach(FileStepSeam::Step::Remove, holds);
    if (holds.isEmpty())
        return;
    // Of the same file, or of the one a save under another name was writing
    // them to (noted on the kept file's entry when that save began).
    const std::optional<Record> held = modKeptEdits::RecordOf(registry, holds);
    if (!held || held->state != State::Kept
        || (samePath(held->Source) != samePath(source)
            && (held->WrittenTo.isEmpty() || samePath(held->WrittenTo) != samePath(source))))
        return;
    // Only the user's own regular file, the one looked at when it goes.
    const RegularFile::Removal removal = RegularFile::RemoveOwn(holds);
    if (removal == RegularFile::Removal::NotOwn || removal == RegularFile::Removal::Failed)
        return;
    RegularFile::RemoveOwn(DaoDatabase::JournalName(holds));
    modKeptEdits::ChangeRecords(registry, [holds](QList<Record>& all) {
        all.removeIf([&](const Record& r) { return r.state == State::Kept && r.File == holds; });
    });
}

} // namespace

QList<modDataAccess::WaitingScratch> WaitingScratches(clsRegistry& Registry)
{
    QList<modDataAccess::WaitingScratch> all;
    for (const Record& r : modKeptEdits::Records(Registry))
        if (r.state == State::Scratch)
            all << modDataAccess::WaitingScratch{r.File, r.Source, r.Version};
    return all;
}

void WatchSaveScratch(clsRegistry& Registry)
{
    watched = &Registry;
    modDataAccess::ScratchWatch watch;
    // A save of taken kept edits: its scratch file is recorded from its
    // creation, holding the taken kept file's edits, and the taken kept
    // file's entry notes what the save writes once it is whole, so that a
    // start after a kill at any step tells what the file already holds
    // (settleWritten, and the scratch files' keeping).
    watch.Begun = [](const modDataAccess::WaitingScratch& Scratch) {
        if (!watched || !takenKept)
            return;
        const QString taken = takenKept(Scratch.FileName);
        if (taken.isEmpty())
            return;
        Record begun{modKeptEdits::KindOfSource(Scratch.FileName), State::Scratch, Scratch.Scratch, Scratch.FileName,
                     false, Scratch.Known};
        begun.Holds = taken;
        savesUnderWay().insert(Scratch.Scratch);
        modKeptEdits::ChangeRecords(*watched, [begun](QList<Record>& all) {
            all.removeIf([&](const Record& r) { return r.File == begun.File; });
            // A save under another name: the taken kept file's entry names
            // the file it writes, so that the scratch file holding them is
            // known as theirs.
            for (Record& r : all)
                if (r.state == State::Kept && r.File == begun.Holds)
                    r.WrittenTo = samePath(begun.Source) == samePath(r.Source) ? QString() : begun.Source;
            all << begun;
        });
    };
    watch.Filled = [](const modDataAccess::WaitingScratch& Scratch, const FileVersion& Content) {
        if (!watched || !savesUnderWay().contains(Scratch.Scratch))
            return;
        const QString scratch = Scratch.Scratch;
        // (The file it writes, where that is another, was noted at Begun.)
        modKeptEdits::ChangeRecords(*watched, [scratch, Content](QList<Record>& all) {
            const QString holds = holdsOf(all, scratch);
            for (Record& r : all)
                if (!holds.isEmpty() && r.state == State::Kept && r.File == holds)
                    r.Written = Content;
        });
    };
    watch.Ended = [](const modDataAccess::WaitingScratch& Scratch, bool Written) {
        if (!savesUnderWay().remove(Scratch.Scratch) || !watched)
            return;
        // Written: the file holds the edits, and the taken kept file's note
        // says so until the file goes. Not written: the scratch file went,
        // and the taken kept file is as before.
        const QString scratch = Scratch.Scratch;
        modKeptEdits::ChangeRecords(*watched, [scratch, Written](QList<Record>& all) {
            const QString holds = holdsOf(all, scratch);
            all.removeIf([&](const Record& r) { return r.state == State::Scratch && r.File == scratch; });
            for (Record& r : all)
                if (!Written && !holds.isEmpty() && r.state == State::Kept && r.File == holds) {
                    r.Written.reset();
                    r.WrittenTo.clear();
                }
        });
    };
    watch.Question = [](const modDataAccess::WaitingScratch& Scratch, bool Waiting) {
        if (!watched)
            return;
        if (!Waiting) {
            // A save of taken kept edits keeps its entry until it ends.
            if (!savesUnderWay().contains(Scratch.Scratch))
                forget(*watched, Scratch.Scratch);
            return;
        }
        Record waiting{modKeptEdits::KindOfSource(Scratch.FileName), State::Scratch, Scratch.Scratch,
                       Scratch.FileName, false, Scratch.Known};
        // The kept edits the run took are in the save's content too.
        if (takenKept)
            waiting.Holds = takenKept(Scratch.FileName);
        modKeptEdits::ChangeRecords(*watched, [waiting](QList<Record>& all) {
            all.removeIf([&](const Record& r) { return r.File == waiting.File; });
            all << waiting;
        });
    };
    watch.LeftOver = [](const QString& Scratch, const QString& FileName) {
        if (!watched)
            return true;
        if (!ownRegularFile(Scratch))
            return false;
        const QString scratch = QFileInfo(Scratch).absoluteFilePath();
        // Its entry, when the settings took one, knows the version.
        std::optional<FileVersion> known;
        QString recorded;
        QString holds;
        for (const Record& r : modKeptEdits::Records(*watched))
            if (r.state == State::Scratch && QFileInfo(r.File).absoluteFilePath() == scratch) {
                known = r.Version;
                recorded = r.File;
                holds = r.Holds;
            }
        switch (keepScratch(*watched, Scratch, FileName, known)) {
        case Outcome::Kept:
            dropHeld(*watched, holds, FileName);
            [[fallthrough]];
        case Outcome::Nothing:
            if (!recorded.isEmpty())
                forget(*watched, recorded);
            return true;
        case Outcome::Moved:
            dropHeld(*watched, holds, FileName);
            break;
        case Outcome::Stays:
            break;
        }
        return false;
    };
    modDataAccess::SetScratchWatch(std::move(watch));
}

void EndWatch()
{
    watched = nullptr;
    modDataAccess::SetScratchWatch({});
}

namespace {

// Removes a kept file whose edits are written (with its journal), when it
// is the user's own regular file, and its entry.
void dropWritten(clsRegistry& registry, const Record& kept)
{
    switch (RegularFile::RemoveOwn(kept.File)) {
    case RegularFile::Removal::NotOwn:
        qWarning().noquote() << QLatin1Char('\'') + kept.File
                                    + QStringLiteral("' は、このユーザーの通常のファイルではないため、そのまま残ります。");
        break;
    case RegularFile::Removal::Failed:
        return;
    case RegularFile::Removal::Removed:
    case RegularFile::Removal::Missing:
        RegularFile::RemoveOwn(DaoDatabase::JournalName(kept.File));
        break;
    }
    const QString file = kept.File;
    modKeptEdits::ChangeRecords(registry, [file](QList<Record>& all) {
        all.removeIf([&](const Record& r) { return r.state == State::Kept && r.File == file; });
    });
}

// Whether a file named as a save's scratch file of Source is beside it (or
// beside the file it names, as the save writes there).
bool unrecordedScratchOf(const QString& source)
{
    for (const QString& file : {source, QFileInfo(source).canonicalFilePath()}) {
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        const QDir folder = info.absoluteDir();
        for (const QString& name :
             folder.entryList({QStringLiteral("~~~") + info.fileName() + QStringLiteral(".*")},
                              QDir::Files | QDir::Hidden | QDir::System))
            if (modDataAccess::IsScratchFileOf(folder.filePath(name), source))
                return true;
    }
    return false;
}

// The kept files whose edits a save of them was writing when the run that
// took them ended (their entry notes what it wrote): a source that holds
// it holds them, and they go with their entry; so do they when that save
// put its file in place (no scratch entry holds them any more) and the
// file changed since. One whose save's scratch file went before it took
// the file's place is kept edits as before; one whose scratch file is
// still there is left to the keeping of that scratch file, which holds
// them too.
void settleWritten(clsRegistry& registry)
{
    const QList<Record> all = modKeptEdits::Records(registry);
    for (const Record& kept : all) {
        if (kept.state != State::Kept || !kept.Written)
            continue;
        if (kept.Written->LookAt(kept.WrittenFile()) == FileVersion::Look::Same) {
            dropWritten(registry, kept);
            continue;
        }
        const auto scratch = std::find_if(all.begin(), all.end(), [&](const Record& r) {
            return r.state == State::Scratch && r.Holds == kept.File;
        });
        if (scratch == all.end()) {
            // Unless a scratch file of the source that the record missed
            // (the settings refused its entry) may still hold them.
            if (!unrecordedScratchOf(kept.WrittenFile()))
                dropWritten(registry, kept);
            continue;
        }
        if (RegularFile::Exists(scratch->File))
            continue;
        const QString file = kept.File;
        const QString scratchFile = scratch->File;
        modKeptEdits::ChangeRecords(registry, [file, scratchFile](QList<Record>& all) {
            all.removeIf([&](const Record& r) { return r.state == State::Scratch && r.File == scratchFile; });
            for (Record& r : all)
                if (r.state == State::Kept && r.File == file) {
                    r.Written.reset();
                    r.WrittenTo.clear();
                }
        });
    }
}

} // namespace

void KeepRecordedScratches(clsRegistry& Registry)
{
    settleWritten(Registry);
    // A declined file the user removed is no file of edits any more.
    modKeptEdits::ChangeRecords(Registry, [](QList<Record>& all) {
        all.removeIf([](const Record& r) {
            struct stat info;
            return r.state == State::Declined && ::lstat(QFile::encodeName(r.File).constData(), &info) != 0
                   && errno == ENOENT;
        });
    });
    for (const Record& r : modKeptEdits::Records(Registry)) {
        if (r.state != State::Scratch)
            continue;
        // Only a save's scratch file of the file recorded, of the user's
        // own, regular; an entry of any other file (the settings are the
        // user's to edit) goes, and the file stays as it is.
        if (!modDataAccess::IsScratchFileOf(r.File, r.Source) || !ownRegularFile(r.File)) {
            forget(Registry, r.File);
            continue;
        }
        // Held while it is kept: a save of the same file by another
        // instance meanwhile leaves it alone. One that a running instance
        // holds waits with its question.
        FileShareLock probe;
        if (!probe.OpenWriteDenyWrite(r.File, false))
            continue;
        switch (keepScratch(Registry, r.File, r.Source, r.Version)) {
        case Outcome::Kept:
            QFile::remove(r.File);
            dropHeld(Registry, r.Holds, r.Source);
            break;
        case Outcome::Nothing:
            QFile::remove(r.File);
            forget(Registry, r.File);
            break;
        case Outcome::Moved:
            dropHeld(Registry, r.Holds, r.Source);
            break;
        case Outcome::Stays:
            break;
        }
    }
}

void SetTakenKept(std::function<QString(const QString& Source)> Taken)
{
    takenKept = std::move(Taken);
}

void RemoveLeftOvers(clsRegistry& Registry, const QDateTime& RunStart)
{
    BookScratchFolder::RemoveLeftOvers();
    RemoveUnlistedWorkingCopies(Registry, RunStart);
    KeepRecordedScratches(Registry);
}

} // namespace modLeftOverScratch
