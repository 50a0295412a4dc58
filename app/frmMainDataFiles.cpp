// frmMain: the per-user data files (master and user data) and the records of
// temporary working copies.

#include "app/AppVersion.h"
#include "app/UnseenMessages.h"
#include "app/frmMain.h"
#include "app/modKeptEdits.h"
#include "app/modMasterDataDialog.h"
#include "app/modSavedVersions.h"
#include "app/modUserDataFiles.h"
#include "data/RegistryListLock.h"
#include "data/TempFileRecords.h"
#include "data/clsDataAccess.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "pages/data/frmマスターデータ.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/FileShareLock.h"
#include "platform/FileStepSeam.h"
#include "platform/FileVersion.h"
#include "platform/MessageBoxService.h"
#include "platform/RegularFile.h"
#include "ui/modUtilityFormWidgets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>

namespace {

// A per-user file that is missing; a copy that failed to make it is the real
// reason and follows.
QString notFound(const QString& path, const QString& copyError)
{
    QString text = QLatin1Char('\'') + path + QStringLiteral("' が見つかりません。");
    if (!copyError.isEmpty())
        text += QStringLiteral("\n\n") + copyError;
    return text;
}

// The lists of data-file edits that a run could not save (modKeptEdits),
// one per data file.
constexpr const char* kMasterUnsaved = modKeptEdits::MasterValueName;
constexpr const char* kUserDataUnsaved = modKeptEdits::UserDataValueName;

// The folder of a path as the file system names it (its links resolved).
QString folderOf(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const QString canonical = folder.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
}

// Whether a recorded file of kept edits is one that saveBack makes for the
// data file path: "<base name>.unsaved-*.<extension>" directly beside it
// (or beside the file it names, when it is a link) or in the temporary
// folder. A record of any other file (the settings are the
// user's to edit) is never opened nor deleted.
bool isKeptEditsFile(const QString& kept, const QString& path, const QString& tempFolder)
{
    const QFileInfo data(path);
    const QString name = QFileInfo(kept).fileName();
    if (!name.startsWith(data.completeBaseName() + QStringLiteral(".unsaved-"))
        || !name.endsWith(QLatin1Char('.') + data.suffix()))
        return false;
    const QString folder = folderOf(kept);
    // A data file that is a link is saved beside the file it names, where a
    // killed save's scratch file is kept.
    const QString target = QFileInfo(path).canonicalFilePath();
    return folder == folderOf(path) || (!target.isEmpty() && folder == folderOf(target))
           || folder == folderOf(QDir(tempFolder).filePath(QStringLiteral("x")));
}

QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DaoError& e) {
        return e.Description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

// The old copy the program's update kept of the per-user master at Path,
// when the file holds what the update put there ("" for none kept); none
// for the user data, or a file another program wrote since.
std::optional<QString> updatedWith(clsRegistry& registry, const QString& path)
{
    if (QFileInfo(path).fileName() != QLatin1String(modUserDataFiles::MasterFileName))
        return std::nullopt;
    return modUserDataFiles::UpdatedWith(registry, path);
}

// Where the content that the program's update replaced stays ("" for none).
QString oldCopyText(const QString& old)
{
    return old.isEmpty() ? QString()
                         : QStringLiteral("これまでの内容は '") + old + QStringLiteral("' に残っています。");
}

// The question of a save of taken kept edits whose data file holds another
// version than the one they were made on (or one whose bytes cannot be
// read): it names what changed the file since that version, the program's
// update, a later run of this program, or another program. Yes writes the
// edits, and every edit made since, over it; No keeps them in a file of
// their own again, which the next start offers.
QString otherVersionQuestion(clsRegistry& registry, const QString& path, bool unreadable)
{
    const QString since = QStringLiteral("起動時に開いた変更 (前回の終了時に残っていたもの) のもとになった内容から");
    QString lead;
    if (unreadable) {
        lead = QLatin1Char('\'') + path + QStringLiteral("' は読み取りが許可されていないため、") + since
               + QStringLiteral("変更されたかどうかを確かめられません。");
    } else if (const std::optional<QString> update = updatedWith(registry, path)) {
        lead = QLatin1Char('\'') + path + QStringLiteral("' は、") + since
               + QStringLiteral("、プログラムの更新で置き換えられています。") + oldCopyText(*update);
    } else if (const modSavedVersions::Writer writer = modSavedVersions::WhoWrote(registry, path);
               writer != modSavedVersions::Writer::Another) {
        lead = QLatin1Char('\'') + path + QStringLiteral("' は、") + since + QStringLiteral("、")
               + modSavedVersions::ThisProgramsSaveText(writer) + QStringLiteral("変更されています。");
    } else {
        lead = QLatin1Char('\'') + path + QStringLiteral("' は、") + since
               + QStringLiteral("、ほかのプログラムによって変更されています。");
    }
    return lead
           + QStringLiteral("\n\n上書き保存すると、保存されている内容は、この変更 (その後に加えた変更を含みます) で置き換えられます。"
                            "\n\n上書き保存しますか?\n(はい: 上書き保存します。この変更は今後はお尋ねしません。"
                            "\nいいえ: 保存されている内容はそのままにし、変更はまた別のファイルに残します。"
                            "次回の起動時にもう一度お尋ねします。)");
}

// Makes a file that keeps edits of the data file of Access: beside the file
// when that folder takes it, else in the temporary folder that holds its
// working copy; Write fills the file made (InTemp: the one in the temporary
// folder) and raises when it cannot. The file, or "" when no place took it;
// Why then has a line for each place that refused, Failure the last error
// raised.
QString keepInFileOfItsOwn(clsDataAccess& access, const QDateTime& now,
                           const std::function<void(const QString& Keep, bool InTemp)>& Write, QStringList& why,
                           std::exception_ptr& failure)
{
    const QFileInfo target(access.FileName());
    const QString label = QStringLiteral("unsaved");
    QStringList folders{target.absolutePath()};
    if (!access.TempFileName().isEmpty())
        folders << QFileInfo(access.TempFileName()).absolutePath();
    for (const QString& folder : folders) {
        int error = 0;
        const QString keep = modUserDataFiles::CreateKeepFile(folder, target.filePath(), label, now, &error);
        if (keep.isEmpty()) {
            why << QLatin1Char('\'') + folder + QStringLiteral("' にファイルを作成できません。")
                       + (error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString());
            continue;
        }
        try {
            Write(keep, folder != folders.first());
            return keep;
        } catch (...) {
            failure = std::current_exception();
            why << errorText(failure);
            QFile::remove(keep);
        }
    }
    return QString();
}

// Edits of the data file of Access that no place took at an unattended
// close (Why: a line a place, or the cause), recorded as a document's are,
// so that the next start names them once: a record of the settings, and an
// empty "<name>.notkept-<date>-<time>.<extension>" in the temporary folder
// should the settings not take it.
void recordNotKept(const clsDataAccess& access, clsRegistry& registry, const QDateTime& now, QStringList why)
{
    why.removeAll(QString());
    modKeptEdits::AddNotKept(registry, modKeptEdits::Record::NotKeptAt(now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                                                                       access.FileName(), why.join(QLatin1Char('\n'))));
    const QString tempFolder =
        access.TempFileName().isEmpty() ? registry.TempFolder() : QFileInfo(access.TempFileName()).absolutePath();
    modUserDataFiles::CreateKeepFile(tempFolder, access.FileName(), QString::fromLatin1(modKeptEdits::NotKeptMarkLabel),
                                     now);
}

// Saves one modified data file back to its own file: at each save of the
// user's edits during the run (Closing false; the file stays open) and at
// exit (Closing true). When the save fails (the handle has offered Retry
// and the user gave up), the edits are kept in a file of their own, so
// that no change is dropped silently: beside the file when that folder can
// take it, else in the temporary folder (at exit the working copy itself
// is kept there under that name: a rename needs no room). The user is told
// where, and the next start offers to go on with it.
// Taken is the kept file whose edits this run goes on with ("" for none):
// one of the last run's that the user took, or the one this run kept at a
// failed save. It goes once its edits are safe, in the file or in a newer
// kept file that holds them all; until then it stays, and so does its
// entry, so that a run that ends before offers it again. The entries of
// other kept files (one the user left for a later start) stay as they are.
// A save of taken edits whose file holds another version than the one they
// were made on asks (the question the take set on the handle): Yes writes
// them, and every edit made since, over it; No keeps them all in a file of
// their own again, as a failed save does, with a word that says the file
// was left as it is (DeclinedOverOtherVersion), not that the save failed.
// Unseen: whether the close's words go to the log only (an unattended
// close, which may come while the question waits); edits kept nowhere are
// then recorded (recordNotKept).
void saveBack(clsDataAccess& access, clsRegistry& registry, const char* unsavedValue, QString& taken, bool closing,
              const std::function<bool()>& unseen)
{
    if (!access.Modified())
        return;
    // The steps of a save of taken kept edits (FileStepSeam).
    const FileStepSeam::Scope steps(!taken.isEmpty());
    // Drops the taken kept file and its entry; Also, when given, is made in
    // the same change of the record. False when the record was not changed
    // (no taken file, or one that stays).
    auto dropTaken = [&](const std::function<void(QList<modKeptEdits::Record>&)>& Also) {
        if (taken.isEmpty())
            return false;
        // Only the user's own regular file goes (anything else in its place
        // is left as it is), and its entry with it, or once it is gone; one
        // that cannot be removed (its folder made read-only) stays listed.
        const RegularFile::Removal removal =
            RegularFile::RemoveOwn(taken, [&] { FileStepSeam::Reach(FileStepSeam::Step::Remove, taken); });
        const bool own = removal != RegularFile::Removal::NotOwn;
        if (!own)
            qWarning().noquote() << RegularFile::NotOwnRegularText(taken);
        if (removal == RegularFile::Removal::Failed) {
            taken.clear();
            return false;
        }
        // A journal left beside it (it was opened while another program
        // held it) belongs to nothing any more.
        if (const QString journal = DaoDatabase::JournalName(taken); own)
            RegularFile::RemoveOwn(journal, [&] { FileStepSeam::Reach(FileStepSeam::Step::Remove, journal); });
        const QString file = taken;
        const modKeptEdits::Kind kind = modKeptEdits::KindOf(unsavedValue);
        modKeptEdits::ChangeRecords(registry, [&](QList<modKeptEdits::Record>& all) {
            // Also sees the taken entry still there (a kept file of the
            // same edits that takes its place carries what it knew).
            if (Also)
                Also(all);
            all.removeIf([&](const modKeptEdits::Record& r) {
                return r.kind == kind && r.state == modKeptEdits::State::Kept && r.File == file;
            });
        });
        taken.clear();
        return true;
    };
    bool written = false;
    // Taken edits whose file holds another version ask (their question was
    // set at the take); any other save refuses another version.
    const auto other = access.HasOtherVersionQuestion() ? clsDataAccess::OtherVersion::Ask
                                                        : clsDataAccess::OtherVersion::Refuse;
    if (access.FileSaveAs(access.FileName(), written, false, !closing, other)) {
        // Written: the handle knows the file as written, and a later save
        // that meets another version goes as any other save of the run.
        access.SetOtherVersionQuestion(nullptr);
        // Kept edits of the file still waiting (the user left them for a
        // later start) then meet this version as the program's own save:
        // noted in the change that drops the taken ones.
        const auto noteWritten = [&](QList<modKeptEdits::Record>& all) {
            modSavedVersions::NoteWritten(all, access.FileName(), access.KnownVersion(), access.ReplacedVersion());
        };
        if (!dropTaken(noteWritten))
            modSavedVersions::RecordWritten(registry, access.FileName(), access.KnownVersion(),
                                            access.ReplacedVersion());
        return;
    }
    // The kept file is created under a name no other file has (another
    // instance may keep edits of the same file in the same second), and the
    // message names the file actually written.
    const QDateTime now = QDateTime::currentDateTime();
    std::exception_ptr failure;
    // Why each place did not take them, one line a place.
    QStringList why;
    QString keep = keepInFileOfItsOwn(
        access, now,
        [&](const QString& Keep, bool InTemp) {
            if (closing && InTemp)
                access.KeepWorkingCopy(Keep);
            else
                access.WriteCopy(Keep);
        },
        why, failure);
    // The user chose not to write over another version: nothing failed,
    // and the word says what was done.
    const bool declined = access.DeclinedOverOtherVersion();
    if (!keep.isEmpty()) {
        // In the change that drops the taken kept file, when there is one.
        const modKeptEdits::Record added = modKeptEdits::Record::KeptFile(modKeptEdits::KindOf(unsavedValue), keep,
                                                                          access.FileName(), access.KnownVersion());
        const auto addKept = [&added](QList<modKeptEdits::Record>& all) { modKeptEdits::AddTo(all, added); };
        if (keep == taken || !dropTaken(addKept))
            modKeptEdits::ChangeRecords(registry, addKept);
        // The run goes on with these edits: the next save that succeeds
        // (or keeps them anew) takes this file's place.
        if (!closing)
            taken = keep;
        if (declined)
            MsgBox(QLatin1Char('\'') + access.FileName() + QStringLiteral("' は上書きせずにそのままにしました。\n\n変更した内容は '")
                       + keep + QStringLiteral("' に残しました。次回の起動時にもう一度お尋ねします。"),
                   MessageBoxService::Exclamation);
        else
            MsgBox(QLatin1Char('\'') + access.FileName() + QStringLiteral("' を保存できませんでした。\n\n変更した内容は '")
                       + keep + QStringLiteral("' に残しました。"),
                   MessageBoxService::Exclamation);
    } else {
        QString reason = errorText(failure);
        if (!reason.isEmpty())
            reason.prepend(QStringLiteral("\n\n"));
        MsgBox(QLatin1Char('\'') + access.FileName()
                   + (declined ? QStringLiteral("' は上書きせずにそのままにしました。\n\n変更した内容は残せませんでした。")
                               : QStringLiteral("' を保存できませんでした。\n\n変更した内容を残すこともできませんでした。"))
                   + reason,
               MessageBoxService::Critical);
        if (unseen())
            recordNotKept(access, registry, now, why);
    }
}

// Opens a per-user data file. When earlier runs kept edits of it that
// were not saved (a save that failed, the master-data dialog's edits at the
// end of the session), the user chooses for each, the newest first, whether
// to go on with it; the offer says when they were kept and what a save of
// them does. Where the version of the file they were made on was recorded,
// a save writes them with no word while the file still holds it: when it
// holds another (or cannot be read), the offer says so, naming the
// program's update when that put the file there (and the old copy it
// kept), and says that the save asks whether to write over it. Where it
// was not (kept by an earlier version of the program, or found with no
// entry), a save replaces what the file holds, and the offer says so, and
// that changes saved after the keep are lost:
// - Yes: the kept file's content opens in place of the file's and counts as
//   modified, so that the next save writes the edits; no older kept file is
//   offered in this start. The kept file stays, and its entry too, until the
//   edits are saved (Taken names it).
// - A kept file that does not open is refused with one message that names
//   it and the cause; the saved file opens instead, no working copy of the
//   kept file stays, and the kept file stays where it is. Its own damaged
//   content (cut, empty, of another kind or version) sets it aside under a
//   ".damaged-" name, as a kept document's is, which ends its offer; a
//   journal beside it that gives no sound file asks first; any other cause
//   (the temporary folder) leaves it offered at the next start.
// - Kept files in the temporary folder that no list names (the settings
//   could not take their entry: a full disk) are offered as listed ones.
// - No: the kept file is set aside for good ("<name>.declined-...", its
//   entry made a declined one; modKeptEdits::SetDeclinedAside says where), and the
//   next older kept file is offered, and after the last the saved file
//   opens.
// - Cancel (also the answer of a box nobody sees): as No, but the kept file
//   stays where it is, and the next start offers it again.
// - While another instance holds the file as its writer, this one opens it
//   read-only and offers nothing: the entries stay for a start that writes.
// - An entry of a file that is not a file of kept edits of this data file
//   (isKeptEditsFile) is dropped; that file is left as it is.
// - The offer names the edits by the file's path; the master-data dialog's
//   edits kept at the end of a session by what they are to the user (Whose:
//   マスターデータ, ユーザーデータ) and by the dialog's title, since the
//   user made them there and never saw the file's name.
// - A close request that answers the offer ends the start: the kept file
//   stays offered (Ended tells of the request).
// The saved file opens through openSaved.
bool openDataFile(clsDataAccess& access, const QString& path, const QString& whose, clsRegistry& registry,
                  const char* unsavedValue, QString& taken, const std::function<bool()>& ended,
                  const std::function<bool()>& openSaved)
{
    taken.clear();
    QStringList offered;
    QStringList fromDialog;
    // The version of the file that each kept file's edits were made on,
    // where it was recorded.
    QHash<QString, FileVersion> versions;
    // Entries of files that are not the user's own regular files (another
    // user's file under the name, a link): named once, their entries
    // dropped, the files left as they are.
    QStringList notOwn;
    QStringList notOwnFiles;
    modKeptEdits::SayUnreadable(registry);
    QStringList gone;
    QStringList foreign;
    for (const modKeptEdits::Record& entry : modKeptEdits::List(registry, unsavedValue)) {
        if (!RegularFile::Exists(entry.File)) {
            gone << entry.File;
        } else if (!isKeptEditsFile(entry.File, path, registry.TempFolder())) {
            foreign << entry.File;
        } else if (!RegularFile::IsOwnRegular(entry.File)) {
            notOwn << RegularFile::NotOwnRegularText(entry.File);
            notOwnFiles << entry.File;
        } else {
            offered.prepend(entry.File);
            if (entry.FromMasterDataDialog)
                fromDialog << entry.File;
            if (entry.Version)
                versions.insert(entry.File, *entry.Version);
        }
    }
    // The entries of files that are gone, hold no kept edits of this file
    // or are not the user's own leave in one change of the record, however many; the gone ones
    // are named in one word.
    modKeptEdits::RemoveAll(registry, unsavedValue, gone + foreign + notOwnFiles);
    if (!gone.isEmpty()) {
        QStringList lines;
        for (const QString& kept : std::as_const(gone))
            lines << QLatin1Char('\'') + kept + QLatin1Char('\'');
        MsgBox(QStringLiteral("前回の終了時に保存されていなかった") + whose + QStringLiteral(" ('") + path
                   + QStringLiteral("') の変更を残した次の %1 個のファイルが見つからないため、その記録を消しました。\n\n")
                         .arg(gone.size())
                   + modKeptEdits::FileLines(lines),
               MessageBoxService::Exclamation);
        if (ended())
            return false;
    }
    // Kept when the settings could not list them (a full disk): found in
    // the temporary folder, the newest first.
    {
        const QFileInfo data(path);
        QStringList unlisted = modKeptEdits::Unlisted(
            registry, registry.TempFolder(), data.completeBaseName() + QStringLiteral(".unsaved-*.") + data.suffix());
        std::sort(unlisted.begin(), unlisted.end(), std::greater<>());
        offered = unlisted + offered;
    }
    if (!notOwn.isEmpty())
        MsgBox(QStringLiteral("前回の終了時に保存されていなかった変更を残したファイルとして記録されていた次のファイルは、開きません。\n\n")
                   + notOwn.join(QLatin1Char('\n')),
               MessageBoxService::Exclamation);
    if (offered.isEmpty())
        return openSaved();
    if (!FileShareLock::IsReadOnlyFile(path) && !FileShareLock::CanOpenForWrite(path))
        return openSaved();
    const auto timeText = [](const QDateTime& time) { return time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); };
    const QDateTime savedTime = QFileInfo(path).lastModified();
    // Many kept files are offered first in one box that lists them: いいえ
    // and キャンセル there answer for all of them, and はい goes on to a
    // box each, the newest first.
    if (offered.size() > modKeptEdits::OfferedOneByOneAtMost) {
        QStringList lines;
        for (const QString& kept : std::as_const(offered))
            lines << QLatin1Char('\'') + kept + QStringLiteral("' (") + timeText(QFileInfo(kept).lastModified())
                         + QLatin1Char(')');
        const auto answer = MsgBox(
            QStringLiteral("前回の終了時に保存されていなかった") + whose + QStringLiteral(" ('") + path
                + QStringLiteral("') の変更が、次の %1 個のファイルに残っています。\n\n").arg(offered.size())
                + modKeptEdits::FileLines(lines)
                + QStringLiteral("\n\nこれらの変更を開くかどうか、1 つずつお尋ねしますか?\n(") + modKeptEdits::ManyAnswersText()
                + QLatin1Char(')'),
            MessageBoxService::YesNoCancel | MessageBoxService::Question);
        if (ended())
            return false;
        if (answer == MessageBoxService::No) {
            QStringList held = offered;
            for (const QString& kept : std::as_const(offered))
                held << DaoDatabase::JournalName(kept);
            const RegularFile::Hold hold(held);
            modKeptEdits::SetAllDeclinedAside(registry, unsavedValue, offered);
            return openSaved();
        }
        if (answer != MessageBoxService::Yes)
            return openSaved();
    }
    for (const QString& kept : offered) {
        // Taken, set aside or removed only while it is the user's own
        // regular file (another user may have put one in its place).
        if (RegularFile::Exists(kept) && !RegularFile::IsOwnRegular(kept)) {
            MsgBox(RegularFile::NotOwnRegularText(kept), MessageBoxService::Exclamation);
            continue;
        }
        const QDateTime keptTime = QFileInfo(kept).lastModified();
        // What a save of the edits does. With the version they were made on,
        // it writes them with no word while the file still holds it, and
        // else asks whether to write over what the file holds now (another
        // program's version, or the one the program's update put there);
        // without one (kept by an earlier version of the program, or found
        // with no entry), it replaces what the file holds, changes saved
        // after the keep too.
        const auto version = versions.constFind(kept);
        const FileVersion::Look look = version != versions.cend() ? version->LookAt(path) : FileVersion::Look::Same;
        QString replaced = QStringLiteral("保存すると、保存されている内容を置き換えます。");
        if (look == FileVersion::Look::Changed) {
            const std::optional<QString> update = updatedWith(registry, path);
            const modSavedVersions::Writer writer =
                update ? modSavedVersions::Writer::Another : modSavedVersions::WhoWrote(registry, path);
            replaced = update ? QStringLiteral("保存されている内容は、この変更を残した後でプログラムの更新で置き換えられているため、"
                                               "保存するときに上書きするかどうかをお尋ねします。")
                                    + oldCopyText(*update)
                       : writer != modSavedVersions::Writer::Another
                           ? QStringLiteral("保存されている内容は、この変更のもとになった内容から、")
                                 + modSavedVersions::ThisProgramsSaveText(writer)
                                 + QStringLiteral("変更されているため、保存するときに上書きするかどうかをお尋ねします。")
                           : QStringLiteral("保存されている内容は、この変更のもとになった内容からほかのプログラムによって"
                                            "変更されているため、保存するときに上書きするかどうかをお尋ねします。");
        } else if (look == FileVersion::Look::Unreadable) {
            replaced = QLatin1Char('\'') + path
                       + QStringLiteral("' は読み取りが許可されていないため、この変更のもとになった内容のままかどうかを確かめられません。"
                                        "保存するときに上書きするかどうかをお尋ねします。");
        } else if (version == versions.cend() && savedTime.isValid() && savedTime > keptTime) {
            replaced = QStringLiteral("保存すると、保存されている内容を置き換えます。この変更を残した後 (")
                       + timeText(savedTime) + QStringLiteral(") に保存された変更は失われます。");
        }
        const QString what = fromDialog.contains(kept)
                                 ? QStringLiteral(" [") + frmマスターデータ::Caption()
                                       + QStringLiteral("] ダイアログで保存されていなかった") + whose + QStringLiteral("の変更 (")
                                 : QStringLiteral("保存されていなかった '") + path + QStringLiteral("' の変更 (");
        const auto answer = MsgBox(
            QStringLiteral("前回の終了時に") + what + timeText(keptTime)
                + QStringLiteral(") が '") + kept + QStringLiteral("' に残っています。\n\nこの内容で開きますか?\n(はい: ")
                + replaced + QLatin1Char('\n') + modKeptEdits::DeclineAnswersText() + QLatin1Char(')'),
            MessageBoxService::YesNoCancel | MessageBoxService::Question);
        // A close request answered the box (with the close's No): the user
        // did not choose; the kept file stays offered, and the start ends.
        if (ended())
            return false;
        // No: set aside for good, then on to the next older one, and the
        // saved file after the last; Cancel (a box nobody sees too): left
        // as it is, offered again at the next start.
        if (answer != MessageBoxService::Yes && answer != MessageBoxService::No)
            continue;
        if (RegularFile::Exists(kept) && !RegularFile::IsOwnRegular(kept)) {
            MsgBox(RegularFile::NotOwnRegularText(kept), MessageBoxService::Exclamation);
            continue;
        }
        if (answer == MessageBoxService::No) {
            const RegularFile::Hold held({kept, DaoDatabase::JournalName(kept)});
            modKeptEdits::SetDeclinedAside(registry, unsavedValue, kept);
            continue;
        }
        QStringList reasons;
        bool opened = false;
        {
            UnseenMessages collected(UnseenMessages::Log::No);
            opened = access.FileOpen(path, false, false, kept);
            reasons = collected.Texts();
        }
        if (opened) {
            // A save compares the file with the version the edits were made
            // on, not with the file as it stands now.
            if (version != versions.cend()) {
                access.SetKnownVersion(*version);
                // A save that meets another version asks, naming what
                // replaced the file, as a document's save asks.
                access.SetOtherVersionQuestion([&registry](const QString& FileName, bool Unreadable) {
                    return otherVersionQuestion(registry, FileName, Unreadable);
                });
            }
            access.SetModified(true);
            taken = kept;
            return true;
        }
        // A close request ended its wait on a held file: no word, no other
        // open, as the start ends.
        if (access.LastFailure() == clsDataAccess::Failure::Ended)
            return false;
        // Only a kept file whose own content is damaged is not offered
        // again: it is set aside, as a kept document is. One that failed
        // for another cause (a full temporary folder, another program
        // holding it) stays offered; so does one whose journal beside it
        // may be what gives no sound file, unless the user sets both aside.
        const bool damaged = access.LastFailure() == clsDataAccess::Failure::Damaged;
        const QString journal = DaoDatabase::JournalName(kept);
        const bool withJournal = QFileInfo::exists(journal);
        QString text = QLatin1Char('\'') + kept + QStringLiteral("' を開けませんでした。");
        for (const QString& reason : reasons)
            text += QStringLiteral("\n\n") + reason;
        text += QStringLiteral("\n\n保存されている '") + path + QStringLiteral("' の内容で開きます。");
        if (damaged) {
            if (withJournal)
                text += QLatin1Char('\'') + kept + QStringLiteral("' はそのまま残ります。\n\nこのファイルか、そばにある '")
                        + journal + QStringLiteral("' (書きかけの変更の記録) が壊れています。");
            const RegularFile::Hold held({kept, journal});
            if (modKeptEdits::SetDamagedAside(kept, text, withJournal))
                modKeptEdits::Remove(registry, unsavedValue, kept);
            return openSaved();
        }
        MsgBox(text + QLatin1Char('\'') + kept + QStringLiteral("' はそのまま残ります。次回の起動時にもう一度お尋ねします。"),
               MessageBoxService::Exclamation);
        return openSaved();
    }
    return openSaved();
}

// The reasons of a failed open as detail: without the name of the file,
// which the message says once (the handle ends each reason with it).
QString detailOf(const QStringList& reasons, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList lines;
    for (QString reason : reasons) {
        reason.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString& name : {absolute, path}) {
            if (reason.endsWith(QStringLiteral("\n\n") + name))
                reason.chop(name.size() + 2);
            reason.replace(QLatin1Char('\'') + name + QStringLiteral("' "), QStringLiteral("このファイル"));
            reason.replace(QLatin1Char('\'') + name + QLatin1Char('\''), QStringLiteral("このファイル"));
        }
        reason = reason.trimmed();
        if (!reason.isEmpty())
            lines << reason;
    }
    return lines.join(QLatin1Char('\n'));
}

// Whether another opener holds the file (a sibling instance writing it, or
// opening it in that moment): a file in use, not a damaged one.
bool heldByAnother(const QString& path)
{
    return RegularFile::Exists(path) && FileShareLock::CanOpenForRead(path) && !FileShareLock::IsReadOnlyFile(path)
           && !FileShareLock::CanOpenForWrite(path);
}

// Opens a per-user data file that may be damaged. What a failed open says
// and offers follows the kind of the failure (clsDataAccess::LastFailure),
// naming the file once; the reasons of the table engine follow last, as
// detail:
// - its content cannot be used (damaged, of another kind or version), or
//   something other than a file stands in its place: it is said so, and,
//   when the program folder has the file, the program's copy is offered in
//   its place: Yes keeps what stood there beside it under a dated name
//   ("<base name>.damaged-<date>-<time>.<extension>", the message names the
//   name it got) and opens the program's copy; No (or no program's copy)
//   leaves everything as it is. Without gives the outcome of No;
// - another program holds it: it is in use, not damaged: the open has
//   waited for it within its one budget (HeldFileWait), and it is said so,
//   with no offer;
// - the temporary folder cannot take its working copy, or it may not be
//   read, or it is gone: said in words with the outcome (Without); nothing
//   is offered nor moved, since the file is as good as it was;
// - any other failure: said without calling the file damaged, with the
//   offer.
// A close request that came during the open (Ended) ends it with no word.
bool openOrRestore(clsDataAccess& access, const QString& programFolder, const QString& userFolder, const char* name,
                   clsRegistry& registry, const QString& without, const std::function<bool()>& ended)
{
    const QString path = QDir(userFolder).filePath(QString::fromLatin1(name));
    QStringList reasons;
    QString cause;
    // Something other than a file in its place counts as damage.
    clsDataAccess::Failure failure = clsDataAccess::Failure::Damaged;
    if (const QString kind = RegularFile::NotRegularKindText(path); !kind.isEmpty()) {
        cause = kind;
    } else {
        {
            UnseenMessages collected(UnseenMessages::Log::No);
            if (access.FileOpen(path, false, false, QString()))
                return true;
            reasons = collected.Texts();
        }
        if (ended())
            return false;
        failure = access.LastFailure();
        if (failure == clsDataAccess::Failure::InUse || heldByAnother(path)) {
            MsgBox(QLatin1Char('\'') + path
                       + QStringLiteral("' はほかのプログラムが使用しているため、開けませんでした。しばらくしてから、もう一度起動してください。\n\n")
                       + without,
                   MessageBoxService::Critical);
            return false;
        }
    }
    const QString detail = detailOf(reasons, path);
    const QString detailText = detail.isEmpty() ? QString() : QStringLiteral("\n\n詳細: ") + detail;
    if (cause.isEmpty()) {
        switch (failure) {
        case clsDataAccess::Failure::TempFolder:
            // The reason names the folder, the cause and what to do.
            MsgBox(QLatin1Char('\'') + path
                       + QStringLiteral("' を開けませんでした。ファイルそのものではなく、一時フォルダの問題です。\n\n")
                       + detail + QStringLiteral("\n\n") + without,
                   MessageBoxService::Critical);
            return false;
        case clsDataAccess::Failure::NotPermitted:
            MsgBox(QLatin1Char('\'') + path
                       + QStringLiteral("' を開けませんでした。このファイルを読み取る権限がありません。ファイルのアクセス権を確認してから、もう一度起動してください。\n\n")
                       + without + detailText,
                   MessageBoxService::Critical);
            return false;
        case clsDataAccess::Failure::NotFound:
            MsgBox(notFound(path, QString()) + QStringLiteral("\n\n") + without, MessageBoxService::Critical);
            return false;
        case clsDataAccess::Failure::Damaged:
            cause = QLatin1Char('\'') + path + QStringLiteral("' を開けませんでした。ファイルが壊れているか、読み取れない状態です。");
            break;
        default:
            cause = QLatin1Char('\'') + path + QStringLiteral("' を開けませんでした。");
            break;
        }
    }
    const QString source = QDir(programFolder).filePath(QString::fromLatin1(name));
    if (!QFileInfo(source).isFile()) {
        MsgBox(cause + QStringLiteral("\n\n") + without + detailText, MessageBoxService::Critical);
        return false;
    }
    QString kept = modUserDataFiles::KeepName(path, QStringLiteral("damaged"), QDateTime::currentDateTime());
    const QString offered = kept;
    const QString text = cause + QStringLiteral("\n\nプログラムのフォルダにある '") + source
                         + QStringLiteral("' で元に戻しますか?\n(はい: 開けなかったファイルは '") + kept
                         + QStringLiteral("' として残します。いいえ: ") + without + QLatin1Char(')') + detailText;
    if (MsgBox(text, MessageBoxService::YesNo | MessageBoxService::Critical | MessageBoxService::DefaultButton1)
        != MessageBoxService::Yes)
        return false;
    const QString error = modUserDataFiles::RestoreFromProgramFolder(programFolder, userFolder, name, kept, registry);
    if (!error.isEmpty()) {
        MsgBox(QLatin1Char('\'') + path + QStringLiteral("' を元に戻せませんでした。\n\n") + error + QStringLiteral("\n\n")
                   + without,
               MessageBoxService::Critical);
        return false;
    }
    if (kept != offered) {
        MsgBox(QStringLiteral("開けなかったファイルは '") + kept + QStringLiteral("' として残しました。"),
               MessageBoxService::Information);
    }
    return access.FileOpen(path, false, false, QString());
}

} // namespace

QString frmMain::UserDataFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pravik/")
           + m_registry.ProductName() + QLatin1Char('/') + m_registry.VersionName();
}

bool frmMain::OpenDataFiles()
{
    if (clsDataMaster::Current())
        return true;
    if (clsDataUser::Current())
        return false;
    auto master = std::make_unique<clsDataMaster>();
    auto user = std::make_unique<clsDataUser>();

    const QString folder = UserDataFolder();
    QString programFolder = m_registry.AppPath();
    while (programFolder.endsWith(QLatin1Char('/')) && programFolder.size() > 1)
        programFolder.chop(1);
    // Instances started at once make the per-user copies one after the
    // other: the first copies and records, the others find the copy made.
    const modUserDataFiles::Outcome prepared = [&] {
        const RegistryListLock oneAtATime;
        return modUserDataFiles::PrepareUserDataFiles(programFolder, folder, m_registry);
    }();

    const QString masterPath = QDir(folder).filePath(QString::fromLatin1(modUserDataFiles::MasterFileName));
    const QString userPath = QDir(folder).filePath(QString::fromLatin1(modUserDataFiles::UserDataFileName));
    if (!RegularFile::Exists(masterPath)) {
        MsgBox(notFound(masterPath, prepared.MasterCopyError), MessageBoxService::Critical);
        return false;
    }
    if (!prepared.MasterKept.isEmpty()) {
        MsgBox(QStringLiteral("プログラムの更新に合わせて、マスターデータ '") + masterPath
                   + QStringLiteral("' を新しくしました。\n\nこれまでのマスターデータ (マスターデータの設定で変更した内容や、"
                                    "計算条件の既定値を含みます) は '")
                   + prepared.MasterKept + QStringLiteral("' に残しました。"),
               MessageBoxService::Information);
    }
    if (!prepared.MasterCopyError.isEmpty() && QFileInfo(masterPath).isFile()) {
        // The program's newer master data could not replace the per-user
        // copy: the start goes on with the copy there, and the next start
        // tries again.
        const QString source = QDir(programFolder).filePath(QString::fromLatin1(modUserDataFiles::MasterFileName));
        MsgBox(QStringLiteral("新しいマスターデータ '") + source + QStringLiteral("' を '") + masterPath
                   + QStringLiteral("' にコピーできませんでした。\n\n") + prepared.MasterCopyError
                   + QStringLiteral("\n\nこれまでのマスターデータで起動します。次回の起動時にもう一度コピーします。"),
               MessageBoxService::Exclamation);
    }
    modUtilityForm::SetMousePointer(11);
    SetStatusMessage(QStringLiteral("マスターデータを開いています..."));
    const auto ended = [this] { return closeRequested(); };
    const bool masterOpen = openDataFile(master->DataAccess(), masterPath, QStringLiteral("マスターデータ"), m_registry,
                                         kMasterUnsaved, m_masterKeptTaken, ended, [&] {
        return openOrRestore(master->DataAccess(), programFolder, folder, modUserDataFiles::MasterFileName, m_registry,
                             QStringLiteral("プログラムを終了します。"), ended);
    });
    if (!masterOpen) {
        // The program ends: the user data is not asked about.
        SetStatusMessage(QString());
        modUtilityForm::SetMousePointer(0);
        return false;
    }
    // A file another program was writing all through the wait opened
    // read-only: said at once, with why and what gives it back.
    const auto sayHeldForWriting = [](const clsDataAccess& access, const QString& word) {
        if (const QString cause = access.HeldForWritingCause(); !cause.isEmpty())
            MsgBox(word + QStringLiteral("\n\n") + cause, MessageBoxService::Exclamation);
    };
    sayHeldForWriting(master->DataAccess(),
                      QStringLiteral("マスターデータは読み取り専用で開きました。マスターデータの変更は保存されません。"));
    const QString masterTemp = master->DataAccess().TempFileName();
    clsDataMaster::SetCurrent(std::move(master));
    TempFileInfoAdd(clsRegistry::MainKeyName(), QString::fromLatin1(TempFileRecords::MasterValueName), masterTemp);
    if (RegularFile::Exists(userPath)) {
        modUtilityForm::SetMousePointer(11);
        SetStatusMessage(QStringLiteral("ユーザーデータを開いています..."));
        if (openDataFile(user->DataAccess(), userPath, QStringLiteral("ユーザーデータ"), m_registry, kUserDataUnsaved,
                         m_userDataKeptTaken, ended, [&] {
                return openOrRestore(user->DataAccess(), programFolder, folder, modUserDataFiles::UserDataFileName,
                                     m_registry, QStringLiteral("ユーザーデータを使わずに起動します。"), ended);
            })) {
            sayHeldForWriting(user->DataAccess(),
                              QStringLiteral("ユーザーデータは読み取り専用で開きました。ユーザーデータへの登録はできません。"));
            const QString temp = user->DataAccess().TempFileName();
            clsDataUser::SetCurrent(std::move(user));
            TempFileInfoAdd(clsRegistry::MainKeyName(), QString::fromLatin1(TempFileRecords::UserDataValueName), temp);
        }
        SetStatusMessage(QString());
        modUtilityForm::SetMousePointer(0);
    } else {
        SetStatusMessage(QString());
        modUtilityForm::SetMousePointer(0);
        MsgBox(notFound(userPath, prepared.UserDataCopyError), MessageBoxService::Critical);
    }
    return true;
}

void frmMain::SaveDataFile(bool Master, bool Closing)
{
    // The words of an unattended close go to the log: the edits it keeps
    // nowhere are named at the next start. The close may come while the
    // save's question waits.
    const auto unseen = [this, Closing] { return Closing && m_closeRequest == CloseRequest::Unattended; };
    if (Master) {
        clsDataMaster* master = clsDataMaster::Current();
        if (!master)
            return;
        // Only the user's paths mark the master modified: a save of it is a
        // save of their edits, which an update then keeps.
        const bool edited = master->DataAccess().Modified();
        saveBack(master->DataAccess(), m_registry, kMasterUnsaved, m_masterKeptTaken, Closing, unseen);
        if (edited && !master->DataAccess().Modified())
            modUserDataFiles::RecordMasterEdited(m_registry);
    } else if (clsDataUser* user = clsDataUser::Current()) {
        saveBack(user->DataAccess(), m_registry, kUserDataUnsaved, m_userDataKeptTaken, Closing, unseen);
    }
}

void frmMain::SaveDataFiles()
{
    if (mUnloaded)
        return;
    SaveDataFile(true, false);
    SaveDataFile(false, false);
}

bool frmMain::KeepMasterDataDialogEdits(QStringList* Why)
{
    frmマスターデータ* dialog = modMasterDataDialog::Shown();
    if (!dialog)
        return true;
    dialog->EndCellEdit();
    if (!dialog->HasChanges())
        return true;
    clsDataMaster* master = clsDataMaster::Current();
    clsDataUser* user = clsDataUser::Current();
    struct Part
    {
        clsDataAccess* Access;
        const char* List;
        bool Districts;
    };
    QList<Part> parts;
    if (master && !master->DataAccess().ReadOnly() && dialog->DistrictsChanged())
        parts << Part{&master->DataAccess(), kMasterUnsaved, true};
    if (user && !user->DataAccess().ReadOnly() && dialog->UserRowsChanged())
        parts << Part{&user->DataAccess(), kUserDataUnsaved, false};
    const QDateTime now = QDateTime::currentDateTime();
    const bool unattended = m_closeRequest == CloseRequest::Unattended;
    bool all = true;
    QStringList lines;
    for (const Part& part : parts) {
        clsDataAccess& access = *part.Access;
        const QString whose = QStringLiteral("マスターデータの設定で '") + access.FileName() + QStringLiteral("' に");
        QStringList why;
        QString keep;
        // A row that the dialog's save would refuse is not written into a
        // file that the next start takes as the user's data.
        if (const QString fault = dialog->FirstFaultText(part.Districts, !part.Districts); !fault.isEmpty()) {
            why << QStringLiteral("保存できない入力があります。") + fault;
        } else {
            std::exception_ptr failure;
            keep = keepInFileOfItsOwn(
                access, now,
                [&](const QString& Keep, bool) {
                    access.WriteCopy(Keep);
                    DaoDatabase copy = DaoDatabase::Open(Keep);
                    try {
                        dialog->WriteEditsInto(part.Districts ? copy : DaoDatabase(),
                                               part.Districts ? DaoDatabase() : copy);
                        copy.Close();
                    } catch (...) {
                        copy.Discard();
                        throw;
                    }
                },
                why, failure);
        }
        if (keep.isEmpty()) {
            all = false;
            const QStringList failed = QStringList{whose + QStringLiteral("加えた保存されていない変更を残せませんでした。")} + why;
            lines << failed;
            qWarning().noquote() << failed.join(QLatin1Char('\n'));
            // An unattended close names them at the next start.
            if (unattended)
                recordNotKept(access, m_registry, now, why);
            continue;
        }
        modKeptEdits::Add(m_registry, modKeptEdits::Record::KeptFile(modKeptEdits::KindOf(part.List), keep,
                                                                     access.FileName(), access.KnownVersion(), true));
        qWarning().noquote() << whose + QStringLiteral("加えた保存されていない変更を '") + keep
                                    + QStringLiteral("' に残しました。");
        // The file kept before for the dialog of the same data file goes:
        // this one holds its edits and any made since.
        for (qsizetype i = m_dialogKept.size() - 1; i >= 0; --i) {
            if (std::strcmp(m_dialogKept[i].first, part.List) != 0)
                continue;
            QFile::remove(m_dialogKept[i].second);
            modKeptEdits::Remove(m_registry, part.List, m_dialogKept[i].second);
            m_dialogKept.removeAt(i);
        }
        m_dialogKept.append({part.List, keep});
    }
    if (Why)
        *Why = lines;
    return all;
}

void frmMain::DropMasterDataDialogKept()
{
    for (const auto& [list, kept] : std::as_const(m_dialogKept)) {
        QFile::remove(kept);
        modKeptEdits::Remove(m_registry, list, kept);
    }
    m_dialogKept.clear();
}

void frmMain::CloseDataFiles()
{
    // Each open file is saved on its own: a missing user data file does not
    // make the master data's changes vanish, nor the other way round. A
    // close request while a save's question waits answers it (see
    // closeRequestStep).
    m_dataFilesClosing = true;
    const auto closed = qScopeGuard([this] { m_dataFilesClosing = false; });
    SaveDataFile(true, true);
    clsDataMaster::SetCurrent(nullptr);
    SaveDataFile(false, true);
    clsDataUser::SetCurrent(nullptr);
}

void frmMain::TempFileInfoAdd(const QString& RegKeyName, const QString& RegValueName, const QString& TempFileName)
{
    TempFileRecords::TempFileInfoAdd(m_registry, RegKeyName, RegValueName, TempFileName);
}

void frmMain::TempFileInfoClearList(const QString& RegKeyName, const QString& RegValueName)
{
    TempFileRecords::TempFileInfoClear(m_registry, RegKeyName, RegValueName);
}

void frmMain::TempFileInfoAdd(const QString& FileName)
{
    TempFileInfoAdd(clsRegistry::MainKeyName(), QString::fromLatin1(TempFileRecords::DocumentValueName), FileName);
}

void frmMain::TempFileInfoClear(const QString& RegValueName)
{
    TempFileInfoClearList(clsRegistry::MainKeyName(), RegValueName);
}
