#pragma once
// File services of the data files: unique temporary file names, and writing a
// user's file so that the old file stays intact until the new one is
// complete.
//
// Paths use "/" as the folder separator; a folder given with or without a
// trailing "/" is accepted.

#include "platform/FileVersion.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class FileShareLock;
class QFile;
class OtherVersionError;

namespace modDataAccess {

// The one current format version of every data file (document, master data,
// user data); versions compare as text.
inline constexpr const char* CurrentFormatVersion = "4.10.0001";

// With an empty FileName: a new empty file with a unique name in Folder (the
// system's temporary folder when Folder is empty) whose name begins with the
// first three characters of Prefix and ends with ".tmp"; the result is its
// full path. Raises DaoError -1 "GetTempFileName の Error <code>" when the
// file cannot be made.
// With a FileName: the first of FileName, then its base name counted up
// (modUtilityString::NextNumberedName, up to 999 tries), joined to Folder,
// that can be opened for writing while denying write access to others; a
// missing file is left as a new empty file, an existing one unchanged. ""
// when every try fails.
QString MakeTempFileName(const QString& Prefix, const QString& Folder, const QString& FileName);

// The system's temporary folder with a trailing "/": TMPDIR when it names a
// folder, else /tmp (or /var/tmp, or the home folder when neither exists).
QString SystemTempFolder();

// Replaces (or creates) the file FileName with Contents: the bytes go into a
// scratch file "~~~<file name>.XXXXXX" in the same folder, which is flushed
// to disk and then renamed over the file in one step. A symbolic link is
// followed, so the link stays and its target gets the new contents. The new
// file keeps the old file's permissions (a new file gets the usual ones). A
// scratch file of the same target left by a save that was killed (one that
// no save holds) is removed first. Any failure removes the scratch file,
// leaves the old file as it was and raises a DaoError (3026 when the disk is
// full); so does a FileName that exists but is not a regular file. (Each
// scratch file left is given to the watch first, which may keep what it
// holds: SetScratchWatch.)
//
// With KeepLock (the "deny write" lock of an instance that has the file
// open), the file is never without the lock: the scratch file is locked
// from its creation, and after the rename KeepLock holds the new file (its
// old lock is released). When KeepLock holds FileName but the path names
// another file by then (another program replaced it), that file is
// written over only as Version allows (below) and when this instance can
// take it as its one writer (else DaoError 3045, nothing written); with no
// Version at all nothing is written and a DaoError (-1) with
// ReplacedFileText is raised.
// "'<FileName>' は、開いた後か最後に保存した後でほかのプログラムによって
// 置き換えられたため、保存できません。": the file an instance holds open was
// replaced under its name by other bytes, and the instance does not
// overwrite a file it did not open.
QString ReplacedFileText(const QString& FileName);
// "'<FileName>' は、開いた後か最後に保存した後でほかのプログラムによって
// 書き換えられたため、保存できません。": another program wrote the file in
// place (a copy over it) since the instance read or wrote it, and the
// instance does not overwrite that program's content.
QString ChangedFileText(const QString& FileName);
// "'<FileName>' は読み取りが許可されていないため、…ほかのプログラムによって
// 変更されたかどうかを確かめられません。保存できません。": the file cannot be
// read (another program took away the right to read it) and its stamp is
// not the one known, so whether its bytes are still the ones known cannot
// be told.
QString UnreadableFileText(const QString& FileName);
// Why FileName may not be written over by one that knows it as Known (the
// version it read or last wrote), told by the file's bytes
// (FileVersion::LookAt), never by its stamp alone: ReplacedFileText when
// the path names another file with other bytes now, ChangedFileText when
// the same file holds other bytes, UnreadableFileText when its bytes cannot
// be read to tell; "" when it holds the bytes known (whatever its times,
// rights, links or attributes say), when it is missing (nothing to write
// over) and when no version is known. Look (when given) receives how the
// file stood (Same when nothing was compared), Now its stamp as looked at
// with the digest of its bytes when they were read.
QString ChangedSinceText(const QString& FileName, const std::optional<FileVersion>& Known,
                         FileVersion::Look* Look = nullptr, std::optional<FileVersion>* Now = nullptr);
// "'<FileName>' は読み取り専用です。保存できません。": the file to be written
// is read-only (FileShareLock::IsReadOnlyFile), and nothing replaces it.
QString ReadOnlyFileText(const QString& FileName);

//
// With Version, the version of FileName its caller read or last wrote, the
// file is written over only while it holds that version's bytes, looked at
// once, at the last moment: the new file is written whole first, then the
// file at the path is read and compared with Version, then the new file
// takes its place. Nothing is trusted in place of the bytes (neither a
// stamp nor an event of the kernel, which a write through another
// program's memory mapping moves not at all). When the file holds another
// version, Ask (when given) is asked with the refusal: true writes the new
// file over that version, with no new write of it, once the file is seen
// to hold still the bytes asked about (it is read again after the answer,
// as another program may write while the question waits: a version that
// moved meanwhile is asked about again); false writes nothing and the
// function returns false. Without Ask nothing is written and an
// OtherVersionError with ChangedSinceText is raised. None in Version checks
// no bytes (the caller writes over whatever is there). After the write
// Version holds the stamp of the file written and the digest of the bytes
// written. True when the file was written.
//
// The new file gets the extended attributes of the file it replaces, its
// access control list included (on Linux the attribute
// system.posix_acl_access), as it gets its mode, owner and group. One that
// cannot be kept (a security.* attribute an ordinary user may not set, a
// file system without them, an owner another user, a mode a file system
// that keeps none refuses) does not stop the save: the log names it. The
// new file is never more open than the old one: it is made private, and
// only then given the old mode. A file with other names (hard links) keeps
// them on its old bytes: only the name saved names the new file.
using OtherVersionAsk = std::function<bool(const OtherVersionError& Refusal)>;
bool WriteFileReplacing(const QString& FileName, const QByteArray& Contents, FileShareLock* KeepLock = nullptr,
                        std::optional<FileVersion>* Version = nullptr, const OtherVersionAsk& Ask = {});
// The same with the contents of the file Source (copied, not moved).
bool CopyFileReplacing(const QString& Source, const QString& FileName, FileShareLock* KeepLock = nullptr,
                       std::optional<FileVersion>* Version = nullptr, const OtherVersionAsk& Ask = {});

// The scratch file of a save whose question (Ask) waits for its answer: it
// holds the new file whole, on the disk, and a save killed meanwhile (a
// power loss) leaves it as the one place of the edits it wrote. FileName
// is the file saved, Known the version of it the save compares it with
// (none when none is known).
struct WaitingScratch
{
    QString Scratch;
    QString FileName;
    std::optional<FileVersion> Known;
};
// What the program does with those scratch files: Question is told of one
// as its question is about to be asked (Waiting true) and once it was
// answered (false); LeftOver gets a scratch file of the file FileName that
// a killed save left and that nobody holds (it is held for the call), before
// a save of the same file removes it: true when it may go (its content is
// kept elsewhere, or it is empty), false when nothing is to be removed (it
// was kept by a new name, or it stays: its content could not be kept or is
// of no kind known).
// The scratch file of a save that compares the file with a version (Version
// given) is told of at each step, so that a start after a kill at any of
// them can tell what the file and the scratch file hold: Begun once it is
// made (empty), before anything is written into it; Filled once it is whole
// on the disk, before the save's last look at the file and the rename that
// puts it in place (Content: its size and the digest of its bytes); Ended
// once that save is over, however it ends: Written true when the scratch
// file took the file's place, false when it went (a failure, a refusal, No
// to the question).
struct ScratchWatch
{
    std::function<void(const WaitingScratch& Scratch, bool Waiting)> Question;
    std::function<bool(const QString& Scratch, const QString& FileName)> LeftOver;
    std::function<void(const WaitingScratch& Scratch)> Begun;
    std::function<void(const WaitingScratch& Scratch, const FileVersion& Content)> Filled;
    std::function<void(const WaitingScratch& Scratch, bool Written)> Ended;
};
// Puts Watch in place for the process (an empty one: none).
void SetScratchWatch(ScratchWatch Watch);
// Whether Scratch is named as a save of FileName names its scratch file:
// "~~~<file name>.XXXXXX" in the same folder (of FileName, or of the file
// its link names, as the save writes there).
bool IsScratchFileOf(const QString& Scratch, const QString& FileName);

// A database file whose write ended before its commit is never copied half
// written (see DaoDatabase::PlayBackJournal, the one place of the journal):
// CopyFileReplacing plays Source's journal back in place first, and when it
// stays there (the file or its folder is read-only, another opener holds
// it) the journal is played back in a private copy, which is then written;
// CopyFileInPlace plays it back in the copy only (DaoDatabase::CopyWhole),
// leaving Source as it is (its caller, the open of a data file, dealt with
// Source before). A journal that gives no sound database raises DaoError
// 3049 naming Source. A database file written over another also removes
// the journal of the file it replaces (the next opener would play it back
// into the new file). A file in write-ahead-log mode is replaced only once
// its log is played into it (DaoDatabase::PlayBackJournal): while another
// program has it open, whose log would meet the new file, nothing is
// written and DaoError 3045 is raised.
//
// CopyFileInPlace copies Source over Target in place (for the program's own
// temporary files: no scratch file, nothing forced to disk). A write that
// the disk cannot take raises DaoError 3026, another failure a DaoError that
// names the cause; Target may then be left incomplete.
void CopyFileInPlace(const QString& Source, const QString& Target);

// CopyFileInPlace for a file that only the user's own regular file may give
// (edits a run kept in a file of their own, which may lie in a folder every
// user may write): CopyOpenFile copies the file open as Source, which
// SourceName names (opened by RegularFile::OpenOwn), reading its bytes
// through that one descriptor alone, so that whatever the name is given to
// after the open (another file, a link) is never read; a journal (or log)
// beside SourceName, taken only when it is the user's own regular file
// too, is put back in place through that descriptor when it is open for
// writing and nobody holds the file, else played back in the copy only
// (DaoDatabase::CopyWholeOf). CopyOwnFile opens Source so (for writing
// where the user may write it; DaoError 3024 when nothing is there, 3051
// with RegularFile::NotOwnRegularText when something else is) and copies
// it. Raises as CopyFileInPlace otherwise.
void CopyOpenFile(QFile& Source, const QString& SourceName, const QString& Target);
void CopyOwnFile(const QString& Source, const QString& Target);

// Creates the file FileName, which must not exist, readable and writable by
// its owner only, and writes Contents into it (for the program's own
// temporary files). False when a file of that name exists: nothing is
// touched. A write that fails removes the new file and raises like
// CopyFileInPlace.
bool WriteNewFile(const QString& FileName, const QByteArray& Contents);

} // namespace modDataAccess
