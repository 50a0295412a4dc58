#pragma once
// The handle of one data file (project document, master data or user data).
//
// The handle never works on the user's file itself: opening makes a working
// copy under a unique temporary name (a plain database file is copied, a
// packed document is unpacked, clsFileAccess) and opens the copy through the
// table engine; every later read and write goes to the copy, and saving
// writes the copy back (copied or packed). While the file is open, and
// neither new nor read-only, the handle holds the lock of the file's one
// writer (FileShareLock::OpenSoleWriter), which denies writing to everyone
// else. Opening takes that lock first and decides by it: the opener that
// gets it writes, every other one opens the file read-only. A file that
// another program is writing at that moment is tried again for a moment.
//
// One open waits on other openers that hold the file (that lock, the
// journal's play-back, the engine's first read, the copy) within one budget
// in all (HeldFileWait), never a wait per step.
//
// It checks the kind of a file by the application name in table Information
// (or the packed header), keeps the modified flag, commits records so that
// the flag is set only when a value really changed, and shows the data-file
// error messages, which offer Retry (repeat the failed step) and Cancel.
//
// The owner follows the stages of opening and closing through three events,
// assigned as functions:
// - FileLoadBefore(FileName, TempFileName&, NewFile&, Version, Cancel&,
//   ProgressBar*&): the working copy exists but is not open yet; the owner
//   applies its format-version rule: it may put an upgraded copy in place
//   (deleting the old copy and storing the new path in TempFileName) or
//   refuse the file (Cancel).
// - FileOpenAfter(Database): the working copy is open; the owner opens its
//   tables.
// - FileCloseBefore(Database): the database is about to be closed (it may be
//   a handle to nothing).
// An error raised by a handler returns to FileOpen or FileSaveAs, which
// report it with Retry and Cancel.
//
// One handle opens one file in its life; releasing it closes the database
// and deletes the working copy.
//
// The working copy is owned (WorkingCopyOwner) from before it is written
// until it is deleted or kept under a name of its own, across saves,
// reopening and upgrades: no other instance's clean-up takes it, also while
// a save has the table engine closed.

#include "platform/DaoDatabase.h"
#include "platform/FileShareLock.h"
#include "platform/FileVersion.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class clsFileAccess;
class DaoRecordset;
class DaoWorkspace;
class ProgressBar;

class clsDataAccess
{
public:
    clsDataAccess();
    ~clsDataAccess();
    clsDataAccess(const clsDataAccess&) = delete;
    clsDataAccess& operator=(const clsDataAccess&) = delete;

    // Called once by the owner right after creation. Workspace must outlive
    // the handle. An empty TempFolder means the system's temporary folder.
    void InitClass(DaoWorkspace* Workspace, const QString& TempFolder, const QString& Prefix,
                   const QString& Template, const QString& AppName, bool PlainFile, const QString& Password);

    // Opens a file through a working copy. With NewFile the source is
    // WorkFile when given (adopted as the working copy), else the template,
    // read as a plain database; FileName is then only the name the new file
    // carries. For an existing file a WorkFile (a plain database) gives the
    // content in place of FileName's: it is checked, copied into a working
    // copy and named in the messages (and handed to FileLoadBefore), and
    // left as it is; FileName stays the file that saves write and is locked.
    // Such a WorkFile (edits kept by an earlier run, which may lie in a
    // folder every user may write) is taken only when it is the user's own
    // regular file, and only what the descriptor checked so reads is taken
    // (modDataAccess::CopyOwnFile): it is copied first, a journal beside it
    // put back in place through that descriptor (or played back in the
    // copy), and the copy is checked.
    // True when the database is open; on failure the handle has shown its
    // message and holds no working copy.
    bool FileOpen(const QString& FileName, bool NewFile, bool ReadOnly, const QString& WorkFile = QString());

    // What kind of failure ended the last FileOpen (None after one that
    // opened), so that a caller chooses true words and offers without
    // guessing from the message texts:
    // - Damaged: the file's own content cannot be used: the engine finds it
    //   no database or damaged, the check of the file refuses it
    //   (DataFileDamagedError), or it is no file of this kind or version;
    // - InUse: another process holds the file, or kept rewriting it while
    //   it was read (FileChangingError);
    // - TempFolder: the working copy cannot be made, written or owned in the
    //   temporary folder (WorkingCopyError): the user's file is not
    //   concerned;
    // - NotFound, NotPermitted: the file is missing, or may not be read;
    // - Ended: a close request ended its wait on a file another opener held
    //   (HeldFileWait::Ended); nothing was said, as the program ends;
    // - Other: anything else (the messages tell what).
    enum class Failure { None, Damaged, InUse, TempFolder, NotFound, NotPermitted, Ended, Other };
    Failure LastFailure() const { return m_LastFailure; }
    // The kind of an error raised while a file is opened.
    static Failure FailureOf(const std::exception_ptr& Error);

    // What a save does with the open file when another program wrote other
    // bytes there since this handle read it at the open or wrote it at its
    // last save (in place, or a file put in its place); a file that holds
    // the bytes known is written whatever its times, rights, links or
    // attributes say:
    // - Refuse: nothing is written, and the word says why
    //   (modDataAccess::ChangedSinceText);
    // - Ask: OverOtherVersionText asks (Yes/No, No the default, which a
    //   message no one sees gets): Yes writes over it, No writes nothing;
    // - WriteOver: it is written over, unasked (the user chose the file and
    //   was asked by the file dialog whether to replace it).
    // Nothing sticks: the next save looks at the file again.
    enum class OtherVersion { Refuse, Ask, WriteOver };
    // "'<FileName>' は、開いた後か最後に保存した後でほかのプログラムによって
    // 変更されています。..." : the question of OtherVersion::Ask; with
    // Unreadable, the question about a file whose bytes cannot be read to
    // tell whether another program changed them ("'<FileName>' は読み取りが
    // 許可されていないため、...確かめられません。...").
    static QString OverOtherVersionText(const QString& FileName, bool Unreadable = false);
    // "'<FileName>' は、この文書の変更がどの時点の内容に対するものかの記録が
    // ないため、...確かめられません。...": the question of OtherVersion::Ask
    // when no version of the file is known (SetKnownVersion without one), so
    // that whether another program changed it cannot be told.
    static QString OverUnknownVersionText(const QString& FileName);
    // "'<FileName>' は読み取りが許可されていないため、開けません。": a
    // document this user has no right to read.
    static QString NotReadableText(const QString& FileName);

    // Writes the working copy to FileName (copied or packed). Refuses a
    // read-only target ("' は読み取り専用です。保存できません。"), one that
    // another opener denies writing ("' は使用中です。保存できません。"), and
    // goes as Other says with the open file when it no longer holds the
    // bytes this handle read at the open or wrote at its last save: the
    // path names another file (another program put a file in its place:
    // modDataAccess::ReplacedFileText), or the file changed (another program
    // wrote it in place: modDataAccess::ChangedFileText). The file is
    // compared once, by its bytes, when the new file is whole and just
    // before it would take the file's place, so that a change while the
    // save is under way goes the same way; Ask's question comes then, and
    // Yes puts the new file in place with no new pack. The question, and
    // Refuse's word, wait with the tables open again when Reopen (the
    // windows go on meanwhile). When the new file then cannot take the
    // file's place (its folder made read-only or gone while the box
    // waited), Retry packs again what the working copy holds by then and
    // writes it once the file still holds the version asked about, else asks
    // again. A target that is not a regular file is refused with "' は通常
    // のファイルではないため、保存できません。". The lock on the open file is
    // kept while it is replaced, and afterwards holds the file written: no
    // other instance can open it for writing at any moment of a save.
    // With OnlyIfChanged nothing is written when the working copy has not
    // changed since it was opened or last saved (edits the engine still
    // holds in memory count as changes). A working copy whose file was
    // removed while open (a cleaner of the temporary folder) is written
    // again from the open database first. The working copy stores its
    // pending writes first; when its disk cannot take them the save fails
    // with the reason (Retry/Cancel) and nothing is closed or lost: the file
    // stays open and modified. True exactly when the file was written
    // (Written true); NewFile is then false and FileName is the target, and
    // Modified is false unless something changed after the pack (while the
    // question waited): the document was marked modified, or the working copy
    // stored writes or holds some. With Reopen the working copy is opened
    // again (FileOpenAfter); without it the database stays closed and the
    // lock is released. After a failed write the working copy is opened again
    // as well, also when the file can no longer be locked (its folder is
    // gone): the edits stay open and Save As elsewhere keeps them. When the
    // working copy itself cannot be opened it is reported (Retry/Cancel) and
    // on Cancel the database stays closed without a lock, the working copy
    // kept: the owner finds Database() closed, and a later save can still
    // write it.
    bool FileSaveAs(const QString& FileName, bool& Written, bool OnlyIfChanged, bool Reopen,
                    OtherVersion Other = OtherVersion::Refuse);
    // Whether the last FileSaveAs wrote nothing because the user answered
    // No to the question of OtherVersion::Ask (not a failure of the save).
    bool DeclinedOverOtherVersion() const { return m_DeclinedOverOtherVersion; }

    // Copies the plain database file Source into Target, a new working copy
    // in TempFolder (as InitClass takes it), which the user may then write
    // whatever Source's permissions; a journal beside Source is played back
    // in the copy (DaoDatabase::CopyWhole), unless Journal says the caller
    // dealt with it. A Source that cannot be read raises DaoError 3024
    // naming it (3051 when it is there but cannot be opened, 3045 held,
    // 3049 damaged); a Target that cannot be written is the temporary
    // folder's failure (WorkingCopyError). With OwnOnly, Source is taken
    // only when it is the user's own regular file, and read through the one
    // descriptor checked so (modDataAccess::CopyOwnFile), its journal
    // played back in the copy (Journal is not looked at).
    static void CopyIntoWorkingCopy(const QString& Source, const QString& Target, const QString& TempFolder,
                                    DaoDatabase::JournalStep Journal = DaoDatabase::JournalStep::Settle,
                                    bool OwnOnly = false);

    // When a plain file (master or user data) cannot be saved, its edits are
    // kept in a file of their own. WriteCopy writes the file with every edit,
    // also those its working copy could not store yet, to Path (replacing a
    // file of that name). KeepWorkingCopy gives the working copy itself the
    // name Path in its own folder (a rename needs no room) and leaves it
    // there: the handle is closed and no longer deletes it. Both raise when
    // they fail; KeepWorkingCopy also when the working copy cannot store its
    // edits.
    void WriteCopy(const QString& Path);
    void KeepWorkingCopy(const QString& Path);

    bool Modified() const { return m_Modified; }
    // Takes effect only while ModifiedEnabled is true.
    void SetModified(bool value);
    bool ModifiedEnabled() const { return m_ModifiedEnabled; }
    void SetModifiedEnabled(bool value) { m_ModifiedEnabled = value; }

    // The version of the open file that this handle knows: the one it read
    // at the open or wrote at its last save, which a save compares the file
    // with (see OtherVersion); none for a new file and where none is known.
    // Edits kept in a file of their own record it: they were made on it.
    std::optional<FileVersion> KnownVersion() const;
    // The version of the file that the last save which wrote replaced, as
    // the save found it at the last moment: the one this handle knew. None
    // when the save wrote over another version the user was asked about,
    // when it knew none (a new file, kept edits with no version recorded),
    // or when the last save did not write.
    std::optional<FileVersion> ReplacedVersion() const { return m_ReplacedVersion; }
    // After a FileOpen whose content came from a WorkFile (edits kept by an
    // earlier run), the version of FileName that content was made on, in
    // place of the file as it stood at the open: a save writes over the file
    // with no word only while it holds Known's bytes, else goes as its
    // OtherVersion says. Without Known (none was recorded with the content)
    // no version is known: a save takes the file there, whatever it holds,
    // for another version (Ask's question then says that this cannot be
    // told: OverUnknownVersionText); a missing file is written. Nothing for
    // a new file.
    void SetKnownVersion(const std::optional<FileVersion>& Known);
    // The question of OtherVersion::Ask in place of OverOtherVersionText
    // (FileName, and whether its bytes could not be read), for content whose
    // origin the owner names better than "since it was opened or last
    // saved" (edits kept by an earlier run); none (empty) for the usual one.
    using OtherVersionQuestion = std::function<QString(const QString& FileName, bool Unreadable)>;
    void SetOtherVersionQuestion(OtherVersionQuestion Question) { m_OtherVersionQuestion = std::move(Question); }
    bool HasOtherVersionQuestion() const { return bool(m_OtherVersionQuestion); }

    bool ReadOnly() const { return m_ReadOnly; }
    // Whether the last FileOpen made the file read-only because another
    // program was writing it (FileShareLock::IsHeldForWriting) all through
    // the open's wait, or had it open in write-ahead-log mode (its log is
    // that program's: DaoDatabase::PlayBackJournal), rather than for another
    // instance that holds it as its writer, or the file's permissions.
    bool HeldForWriting() const { return m_HeldForWriting; }
    // Why a per-user data file that the start opened is read-only when
    // HeldForWriting, and that a start once that program is done opens it
    // for writing again, to follow a word that it is read-only ("" when not
    // read-only for that cause: another instance, the file's permissions):
    // "起動時にほかのプログラムが '<file>' に書き込んでいたためです。...",
    // or, when that program has it open in write-ahead-log mode but was not
    // seen writing it (a browser that only reads it), "起動時にほかのプログラム
    // が '<file>' を開いていたためです。...".
    QString HeldForWritingCause() const;
    bool NewFile() const { return m_NewFile; }
    QString FileName() const { return m_FileName; }
    // Takes effect only while NewFile is true.
    void SetFileName(const QString& value);
    // The override when it is not empty, else FileName.
    QString DisplayFileName() const;
    void SetDisplayFileName(const QString& value) { m_DisplayFileName = value; }
    // The file-name part of FileName.
    QString FileTitle() const;
    // FileTitle without its last extension.
    QString FileBaseName() const;
    QString TempFileName() const { return m_TempFileName; }
    // Whether a handle of this process has the existing file Path as its
    // working copy. The record of working copies (TempFileRecords) takes
    // such a file as in use without opening it: closing a second opener of
    // the file in this process would drop the locks that the table engine
    // holds on it, and another instance could then take the copy as free.
    static bool IsWorkingCopyOfThisProcess(const QString& Path);

    // Commits the recordset's pending new record (always counts as a change
    // and sets Modified) or edit (counts when a field changed or the file is
    // already modified; an unchanged edit is cancelled). Returns whether the
    // record counts as changed; false when nothing was pending.
    bool RecordUpdate(DaoRecordset& Recordset);
    // Deletes the current record and sets Modified.
    void RecordDelete(DaoRecordset& Recordset);

    void SetProgressBar(ProgressBar* value) { m_ProgressBar = value; }
    ProgressBar* GetProgressBar() const { return m_ProgressBar; }

    // Field Name of the first row of Information of the open database; ""
    // when none is open or the value cannot be read.
    QString DataName() const;
    // Last-write time of the user's file; invalid (Null) when FileName is
    // empty or the time cannot be read.
    QDateTime FileDateTime() const;

    bool MessageEnabled() const { return m_MessageEnabled; }
    void SetMessageEnabled(bool value) { m_MessageEnabled = value; }

    // The open database of the working copy (a handle to nothing while
    // closed).
    DaoDatabase Database() const { return m_Database; }

    // Events (see above).
    std::function<void(const QString& FileName, QString& TempFileName, bool& NewFile, const QString& Version,
                       bool& Cancel, ProgressBar*& Progress)>
        FileLoadBefore;
    std::function<void(DaoDatabase& Database)> FileOpenAfter;
    std::function<void(DaoDatabase& Database)> FileCloseBefore;
    // For the tests: called in FileOpen once writable or read-only has been
    // decided, just before the file is checked (the step at which another
    // program may change the file meanwhile)...
    std::function<void()> FileCheckBefore;
    // ... and once the file has been checked, before anything of it is
    // copied (the step at which another opener of the same file may come).
    std::function<void()> FileCheckAfter;

private:
    // AfterSave: the working copy opens even when the user's file cannot be
    // locked (see FileSaveAs).
    void DatabaseOpen(bool AfterSave = false);
    // With KeepLock the lock on the user's file stays (a save replaces the
    // file under it).
    void DatabaseClose(bool KeepLock = false);
    // Content: the file the engine reads (a copy of FileName's content, or
    // FileName itself); FileName is the file the locks, permissions and
    // messages concern.
    void FileCheck(const QString& FileName, bool PlainFile, bool& ReadOnly, QString& Version, QString& DataName,
                   bool& Ok, const QString& Content);
    void FileClose();
    // FileOpen's steps, within its budget of waiting.
    bool openWithinBudget(const QString& FileName, bool NewFile, bool ReadOnly, const QString& WorkFile);
    // Closes what an open made of the file and lets its lock go.
    void dropHalfOpen();
    int ShowMessage(const QString& Prompt, int Buttons, const QString& Title = QString());
    void CompactFile(const QString& Path);
    // When the working copy's file was removed (or replaced) while the
    // database stays open on it, writes the copy again from the open
    // database (its name stays when it is free) and makes TempFileName name
    // it; the open database is then closed as usual and the new copy opened.
    void RestoreWorkingCopy();
    // Writes Image as the working copy: under TempFileName when that name is
    // free, else under a new owned name that TempFileName then names.
    void PutWorkingCopy(const QByteArray& Image);
    // While the database is closed: when TempFileName no longer names the
    // file Keeper holds open (another program removed or replaced it), the
    // working copy is written again from Keeper, which then holds the new
    // one.
    void RestoreClosedCopy(QFile& Keeper);

    // Runs one step of an open or a save; an error shows the data-file error
    // box (suffix follows the description) and Retry runs the step again.
    // False when the user chose Cancel, and, with no word, when a close
    // request ended the wait of the open under way (HeldFileWait::Ended).
    // The kind of the error is recorded as the last failure.
    bool RunStep(const std::function<void()>& step, const QString& suffix);
    // The temporary folder of the working copies, as the messages name it.
    QString TempFolderName() const;
    QString ErrorText(const std::exception_ptr& error) const;
    // The stamp of the working copy (none when it is missing): a save with
    // OnlyIfChanged writes only when it moved since the open or last save.
    void RecordTime();
    std::optional<FileVersion> WorkingCopyTime() const;
    // Asks OverOtherVersionText about FileName: true for Yes.
    bool askOverOtherVersion(const QString& FileName, bool Unreadable);

    std::unique_ptr<clsFileAccess> m_FileAccess;
    DaoWorkspace* m_Workspace = nullptr;
    DaoDatabase m_Database;
    QString m_TempFolder;
    QString m_Prefix;
    QString m_Template;
    QString m_AppName;
    bool m_PlainFile = false;
    QString m_Password;
    QString m_FileName;
    QString m_DisplayFileName;
    QString m_TempFileName;
    bool m_ReadOnly = false;
    bool m_HeldForWriting = false;
    // HeldForWriting by a program that has the file open in write-ahead-log
    // mode, not seen writing it.
    bool m_LogHeldOpen = false;
    bool m_NewFile = false;
    bool m_Modified = false;
    // How many times the document was marked modified (SetModified(true)):
    // a save that writes what it packed keeps the document modified when
    // it was marked meanwhile.
    quint64 m_ModifiedMarks = 0;
    bool m_ModifiedEnabled = true;
    FileShareLock m_Lock;
    bool m_MessageEnabled = true;
    Failure m_LastFailure = Failure::None;
    std::optional<FileVersion> m_RecordedTime;
    // The version of FileName this handle read at the open (the digest of
    // the bytes the open read, whichever version that was) or wrote at its
    // last save: a save writes over FileName only while it holds those
    // bytes (or as FileSaveAs's Other says). None for a new file. Content
    // from kept edits knows the version they were made on, or no file's
    // version when none was recorded (SetKnownVersion).
    std::optional<FileVersion> m_FileVersion;
    OtherVersionQuestion m_OtherVersionQuestion;
    bool m_DeclinedOverOtherVersion = false;
    std::optional<FileVersion> m_ReplacedVersion;
    ProgressBar* m_ProgressBar = nullptr;
};
