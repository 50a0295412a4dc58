#include "data/modDataAccess.h"

#include "data/OtherVersionError.h"
#include "data/modUtilityString.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/FileReadSeam.h"
#include "platform/FileStepSeam.h"
#include "platform/FileShareLock.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QtDebug>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <system_error>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The beginning of the names of the scratch files of a target: "~~~", the
// target's file name (cut to leave room for the rest within the 255 bytes
// of a file name) and ".". A random part of six characters follows.
QString scratchPrefix(const QString& target)
{
    QString name = QFileInfo(target).fileName();
    while (QFile::encodeName(name).size() > 200)
        name.chop(1);
    return QStringLiteral("~~~") + name + QLatin1Char('.');
}

modDataAccess::ScratchWatch& scratchWatch()
{
    static modDataAccess::ScratchWatch watch;
    return watch;
}

// The scratch files that a failed write of this process could not remove
// (its folder made read-only after the scratch file was made, say): they
// hold what the working copy still holds, which the save that follows
// writes, so they are this process's to remove once a write of the same
// file has put its new file in place, never edits to keep for the next
// start.
QMutex g_ownLeftMutex;
QStringList g_ownLeft;

// Removes the scratch file of a write that failed; one that stays is noted
// as this process's own (above).
void dropScratch(const QByteArray& scratch)
{
    FileStepSeam::Reach(FileStepSeam::Step::Remove, QFile::decodeName(scratch));
    if (::unlink(scratch.constData()) == 0 || errno == ENOENT)
        return;
    const QMutexLocker lock(&g_ownLeftMutex);
    g_ownLeft << QFile::decodeName(scratch);
}

// Removes the scratch files that failed writes of this process left in
// Folder for Prefix's file, now that a write of it succeeded.
void dropOwnLeftScratch(const QString& folder, const QString& prefix)
{
    const QMutexLocker lock(&g_ownLeftMutex);
    g_ownLeft.removeIf([&](const QString& path) {
        const QFileInfo info(path);
        if (withSeparator(info.absolutePath()) != folder || info.fileName().size() != prefix.size() + 6
            || !info.fileName().startsWith(prefix))
            return false;
        return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
    });
}

bool ownLeftScratch(const QString& path)
{
    const QMutexLocker lock(&g_ownLeftMutex);
    return g_ownLeft.contains(path);
}

// Removes the scratch files of the target that a save left behind when it
// was killed: those that nobody holds (a save in progress holds its scratch
// file locked from its creation to its rename). One may hold the whole new
// file of a save killed while its question waited: the watch keeps its
// content first, held meanwhile, and one it could not keep stays. Those
// that failed writes of this process left stay for the write under way
// (dropOwnLeftScratch).
void removeStaleScratchFiles(const QString& folder, const QString& prefix, const QString& fileName)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("~~~*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QString path = dir.filePath(name);
        if (ownLeftScratch(path))
            continue;
        FileShareLock probe;
        if (!probe.OpenWriteDenyWrite(path, false))
            continue;
        const auto& leftOver = scratchWatch().LeftOver;
        if (!leftOver || leftOver(path, fileName)) {
            FileStepSeam::Reach(FileStepSeam::Step::Remove, path);
            QFile::remove(path);
        }
    }
}

// Tells the watch that the scratch file waits with the question, and that
// the question was answered when it ends, however it ends.
class QuestionWaits
{
public:
    QuestionWaits(const QString& scratch, const QString& fileName, const std::optional<FileVersion>& known)
    {
        // A version that the handle does not know is none.
        const bool none = !known || *known == FileVersion{};
        m_scratch = {scratch, fileName, none ? std::nullopt : known};
        if (const auto& question = scratchWatch().Question)
            question(m_scratch, true);
    }
    ~QuestionWaits()
    {
        try {
            if (const auto& question = scratchWatch().Question)
                question(m_scratch, false);
        } catch (...) {
        }
    }
    QuestionWaits(const QuestionWaits&) = delete;
    QuestionWaits& operator=(const QuestionWaits&) = delete;

private:
    modDataAccess::WaitingScratch m_scratch;
};

// Tells the watch that the scratch file is made, then that it is whole on
// the disk (Filled), and, when the save ends, whether it put it in place.
class ScratchSteps
{
public:
    ScratchSteps(const QString& scratch, const QString& fileName, const std::optional<FileVersion>& known)
    {
        const bool none = !known || *known == FileVersion{};
        m_scratch = {scratch, fileName, none ? std::nullopt : known};
        if (const auto& begun = scratchWatch().Begun)
            begun(m_scratch);
    }
    void Filled(const FileVersion& content)
    {
        if (const auto& filled = scratchWatch().Filled)
            filled(m_scratch, content);
    }
    ~ScratchSteps()
    {
        try {
            if (const auto& ended = scratchWatch().Ended)
                ended(m_scratch, written);
        } catch (...) {
        }
    }
    ScratchSteps(const ScratchSteps&) = delete;
    ScratchSteps& operator=(const ScratchSteps&) = delete;
    bool written = false;

private:
    modDataAccess::WaitingScratch m_scratch;
};

} // namespace

namespace {

// Whether target (fileName's file, its links followed) may be written over
// by one that knows it as version, looked at now, the new file being
// whole: when another program wrote other bytes there, ask (when given)
// says whether to write over them (false: nothing is to be written), else
// OtherVersionError is raised. A file that another file replaced under
// the lock of the instance that holds it open (keepLock) is written only
// when its bytes are the ones known, or the caller chose to write over any
// (version given, none in it), and this instance can hold it as its one
// writer (probe): another instance may have opened it as its own.
bool requireKnownVersion(const QString& fileName, const QString& target, const FileShareLock* keepLock,
                         std::optional<FileVersion>* version, const modDataAccess::OtherVersionAsk& ask,
                         FileShareLock& probe, const QString& scratch)
{
    while (version && *version) {
        FileVersion::Look look = FileVersion::Look::Same;
        std::optional<FileVersion> now;
        const QString changed = modDataAccess::ChangedSinceText(fileName, *version, &look, &now);
        if (changed.isEmpty())
            break;
        const OtherVersionError refusal(changed, look);
        if (!ask)
            throw refusal;
        // The version asked about is known by its bytes, so that after the
        // answer the file is seen to hold them still: read now when its
        // size alone told the change.
        if (look == FileVersion::Look::Changed && now && now->digest.isEmpty()) {
            if (std::optional<FileVersion> taken = FileVersion::Take(fileName))
                now = taken;
        }
        {
            const QuestionWaits waits(scratch, fileName, *version);
            if (!ask(refusal))
                return false;
        }
        // Written over as it stood when asked: the question may have waited
        // a long time, and a write meanwhile is asked about again.
        *version = now;
    }
    const bool replacedUnderLock = keepLock && keepLock->IsOpen()
                                   && QFileInfo(keepLock->Path()).absoluteFilePath()
                                          == QFileInfo(fileName).absoluteFilePath()
                                   && RegularFile::Exists(target) && !keepLock->HoldsFile(target);
    if (!replacedUnderLock)
        return true;
    if (!version)
        throw DaoError(-1, modDataAccess::ReplacedFileText(fileName));
    if (!probe.OpenSoleWriter(target))
        DaoError::Raise(DaoErr::FileInUse, fileName);
    return true;
}

// Gives the file open as fd the extended attributes of the file target
// (its access control list among them), and says in the log which could
// not be kept: one this process may not read or set (a security.* or
// trusted.* attribute of another, a user.* one of a file it may not read),
// or all of them on a file system that keeps none.
void copyAttributes(const QByteArray& target, int fd, const QString& fileName)
{
    QStringList notKept;
    QByteArray names(1024, Qt::Uninitialized);
    ssize_t length;
    for (;;) {
        length = ::listxattr(target.constData(), names.data(), size_t(names.size()));
        if (length >= 0 || errno != ERANGE)
            break;
        const ssize_t needed = ::listxattr(target.constData(), nullptr, 0);
        if (needed < 0) {
            length = -1;
            break;
        }
        names.resize(qsizetype(needed) + 1);
    }
    if (length < 0) {
        // A file system without extended attributes has none to keep.
        if (errno != ENOTSUP)
            notKept << QStringLiteral("(%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    for (qsizetype at = 0; length > 0 && at < length;) {
        const QByteArray name(names.constData() + at);
        at += name.size() + 1;
        if (name.isEmpty())
            continue;
        QByteArray value;
        ssize_t size = ::getxattr(target.constData(), name.constData(), nullptr, 0);
        while (size >= 0) {
            value.resize(qsizetype(size));
            const ssize_t got = ::getxattr(target.constData(), name.constData(), value.data(), size_t(size));
            if (got >= 0) {
                value.resize(qsizetype(got));
                break;
            }
            size = errno == ERANGE ? ::getxattr(target.constData(), name.constData(), nullptr, 0) : -1;
        }
        if (size < 0 || ::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            notKept << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name),
                                                     QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!notKept.isEmpty())
        qWarning().noquote() << QStringLiteral("'%1' の拡張属性のうち、保存した新しいファイルに引き継げなかったもの: %2")
                                    .arg(fileName, notKept.join(QStringLiteral(", ")));
}

// Says in the log that the new file of fileName did not get what the old
// one had (its owner, its mode), and why.
void logNotKept(const QString& fileName, const QString& what, int error)
{
    qWarning().noquote() << QStringLiteral("'%1' の%2、保存した新しいファイルに引き継げませんでした (%3)。")
                                .arg(fileName, what, QString::fromLocal8Bit(std::strerror(error)));
}

// Gives the new file open as fd the owner, group and mode of the old one
// (old), or the usual mode of a new file. The new file is private from its
// creation and only then widened to the old mode: never more open than the
// old file, also where a step fails. An owner, group or mode that cannot be
// kept (another user's file, a file system that keeps none: chmod answers
// ENOSYS on a FAT file system through FUSE) does not stop the save: the log
// names it.
void keepOwnerAndMode(int fd, const struct stat* old, const QString& fileName)
{
    struct stat now;
    const bool known = ::fstat(fd, &now) == 0;
    if (old && !(known && now.st_uid == old->st_uid && now.st_gid == old->st_gid)
        && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
        // Another owner cannot be kept by an ordinary user; the group may.
        const int ownerError = errno;
        const bool groupKept = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0;
        logNotKept(fileName, groupKept ? QStringLiteral("所有者は") : QStringLiteral("所有者とグループは"), ownerError);
    }
    const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~currentUmask());
    if (!(known && (now.st_mode & 07777) == mode) && ::fchmod(fd, mode) != 0) {
        const int modeError = errno;
        logNotKept(fileName, QStringLiteral("アクセス許可 (%1) は").arg(mode, 4, 8, QLatin1Char('0')), modeError);
    }
}

// Writes a file through a scratch file beside it; fill writes the contents
// into the scratch file's descriptor and returns 0 or an errno value.
// writtenDigest gives the digest of the bytes written (wanted with a
// version only). A database written this way (database) replaces the
// journal of the file it replaces as well: left beside the new file, the
// next opener would play it back into it. False when ask answered that
// the other version found at the last look is not to be written over.
bool replaceFile(const QString& fileName, const std::function<int(int)>& fill, FileShareLock* keepLock,
                 bool database, std::optional<FileVersion>* version, const modDataAccess::OtherVersionAsk& ask,
                 const std::function<QByteArray()>& writtenDigest)
{
    // Follow a symbolic link so that the link itself stays.
    QString target = QFileInfo(fileName).absoluteFilePath();
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
        else
            target = info.symLinkTarget();
    }
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old;
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        throw DaoError(-1, RegularFile::NotRegularText(fileName));

    const QString folder = withSeparator(QFileInfo(target).absolutePath());
    const QString prefix = scratchPrefix(target);
    removeStaleScratchFiles(folder, prefix, fileName);
    // The digest of the bytes written, taken once.
    std::optional<QByteArray> digest;
    const auto digestWritten = [&] {
        if (!digest)
            digest = writtenDigest();
        return *digest;
    };
    // Made readable and writable by its owner only (mkostemp).
    QByteArray scratch = QFile::encodeName(folder + prefix + QStringLiteral("XXXXXX"));
    FileStepSeam::Reach(FileStepSeam::Step::Create, QFile::decodeName(scratch));
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0)
        DaoError::RaiseWriteFailure(fileName, errno);
    // A start after a kill from here on tells by the watch's notes what the
    // scratch file and the file hold; the watch hears how the save ends.
    std::optional<ScratchSteps> steps;
    if (version && (scratchWatch().Begun || scratchWatch().Filled || scratchWatch().Ended)) {
        try {
            steps.emplace(QFile::decodeName(scratch), fileName, *version);
        } catch (...) {
            ::close(fd);
            ::unlink(scratch.constData());
            throw;
        }
    }
    // Held from now on: a save elsewhere takes the file for no stale one,
    // and after the rename the lock holds the new file.
    // A lock that an open file's handle keeps is the one writer's.
    FileShareLock scratchLock;
    const QString scratchName = QFile::decodeName(scratch);
    int error = (keepLock ? scratchLock.OpenSoleWriter(scratchName) : scratchLock.OpenReadDenyWrite(scratchName)) ? 0 : EBUSY;
    if (error == 0) {
        FileStepSeam::Reach(FileStepSeam::Step::Write, scratchName);
        error = fill(fd);
    }
    if (error == 0) {
        keepOwnerAndMode(fd, exists ? &old : nullptr, fileName);
        // After the mode: the access control list, set last, carries the
        // same mode bits as the old file's.
        if (exists)
            copyAttributes(targetName, fd, fileName);
        FileReadSeam::Reach(FileReadSeam::Moment::NewFileFilled, fileName);
        FileStepSeam::Reach(FileStepSeam::Step::Sync, scratchName);
        if (::fsync(fd) != 0)
            error = errno;
    }
    struct stat filledStat;
    const bool filledKnown = error == 0 && ::fstat(fd, &filledStat) == 0;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // Whole on the disk: the watch may note what the save is about to
    // write (a start after a kill from here on tells by it whether the file
    // holds it).
    if (error == 0 && filledKnown && steps) {
        FileVersion content;
        content.device = quint64(filledStat.st_dev);
        content.inode = quint64(filledStat.st_ino);
        content.size = qint64(filledStat.st_size);
        content.digest = digestWritten();
        try {
            steps->Filled(content);
        } catch (...) {
            dropScratch(scratch);
            throw;
        }
    }
    // The file at the path must still be the version known, looked at now
    // that the new file is whole, the last moment before it takes the
    // path: neither another program's bytes, nor a file put in place of the
    // one this instance holds that another instance holds now.
    FileShareLock probe;
    if (error == 0 && exists) {
        bool writeOver = false;
        try {
            writeOver = requireKnownVersion(fileName, target, keepLock, version, ask, probe, QFile::decodeName(scratch));
        } catch (...) {
            dropScratch(scratch);
            throw;
        }
        if (!writeOver) {
            dropScratch(scratch);
            return false;
        }
    }
    // A database in write-ahead-log mode that another program has open is
    // that program's file being written: a file put in its place would
    // meet its log (played into the new file, it damages it). A log that
    // nobody holds is played into the file first, so that none stays
    // beside the new one.
    if (error == 0 && exists) {
        bool logStays = false;
        try {
            logStays = DaoDatabase::HasLog(target) && !DaoDatabase::PlayBackJournal(target);
        } catch (...) {
            dropScratch(scratch);
            throw;
        }
        if (logStays) {
            dropScratch(scratch);
            DaoError::Raise(DaoErr::FileInUse, fileName);
        }
    }
    if (error == 0)
        FileStepSeam::Reach(FileStepSeam::Step::Rename, target);
    if (error == 0 && ::rename(scratch.constData(), targetName.constData()) != 0)
        error = errno;
    if (error != 0) {
        dropScratch(scratch);
        DaoError::RaiseWriteFailure(fileName, error);
    }
    if (steps)
        steps->written = true;
    // What failed writes of this file left is written now.
    dropOwnLeftScratch(folder, prefix);
    if (version) {
        *version = FileVersion::Of(target);
        if (*version)
            (*version)->digest = digestWritten();
    }
    if (database) {
        const QString journal = DaoDatabase::JournalName(target);
        if (RegularFile::Exists(journal)) {
            FileStepSeam::Reach(FileStepSeam::Step::Remove, journal);
            QFile::remove(journal);
        }
    }
    if (keepLock) {
        // The new file was locked before it got the name: the file at the
        // path is never without the lock.
        scratchLock.Renamed(fileName);
        *keepLock = std::move(scratchLock);
    }
    // Make the rename itself durable.
    const QByteArray folderName = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dirFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        FileStepSeam::Reach(FileStepSeam::Step::Sync, QFile::decodeName(folderName));
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

namespace modDataAccess {

bool IsScratchFileOf(const QString& Scratch, const QString& FileName)
{
    const QFileInfo scratch(Scratch);
    const auto folderOf = [](const QFileInfo& file) {
        const QFileInfo folder(file.absolutePath());
        const QString canonical = folder.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
    };
    // The save writes beside the file a link names, under its name.
    for (const QString& target : {FileName, QFileInfo(FileName).canonicalFilePath()}) {
        if (target.isEmpty())
            continue;
        const QString prefix = scratchPrefix(target);
        const QString name = scratch.fileName();
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix)
            && folderOf(scratch) == folderOf(QFileInfo(target)))
            return true;
    }
    return false;
}

void SetScratchWatch(ScratchWatch Watch)
{
    scratchWatch() = std::move(Watch);
}

QString ReplacedFileText(const QString& FileName)
{
    return QLatin1Char('\'') + FileName
           + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって置き換えられたため、保存できません。");
}

QString ChangedFileText(const QString& FileName)
{
    return QLatin1Char('\'') + FileName
           + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって書き換えられたため、保存できません。");
}

QString UnreadableFileText(const QString& FileName)
{
    return QLatin1Char('\'') + FileName
           + QStringLiteral("' は読み取りが許可されていないため、開いた後か最後に保存した後でほかのプログラムによって"
                            "変更されたかどうかを確かめられません。保存できません。");
}

QString ChangedSinceText(const QString& FileName, const std::optional<FileVersion>& Known, FileVersion::Look* Look,
                         std::optional<FileVersion>* Now)
{
    if (Look)
        *Look = FileVersion::Look::Same;
    if (!Known)
        return QString();
    std::optional<FileVersion> now;
    const FileVersion::Look look = Known->LookAt(FileName, &now);
    if (Look)
        *Look = look;
    if (Now)
        *Now = now;
    if (look == FileVersion::Look::Unreadable)
        return UnreadableFileText(FileName);
    if (look != FileVersion::Look::Changed)
        return QString();
    return now->SameFile(*Known) ? ChangedFileText(FileName) : ReplacedFileText(FileName);
}

QString ReadOnlyFileText(const QString& FileName)
{
    return QLatin1Char('\'') + FileName + QStringLiteral("' は読み取り専用です。保存できません。");
}

QString SystemTempFolder()
{
    // QDir::tempPath() is empty when TMPDIR names a folder that does not
    // exist (and the working copies would land in "/"); a TMPDIR that is
    // no folder is passed over the same way.
    QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder.clear();
        for (const QString& candidate : {QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
            if (QFileInfo(candidate).isDir()) {
                folder = candidate;
                break;
            }
        }
        if (folder.isEmpty())
            folder = QDir::homePath();
    }
    return withSeparator(folder);
}

QString MakeTempFileName(const QString& Prefix, const QString& Folder, const QString& FileName)
{
    const QString folder = Folder.isEmpty() ? SystemTempFolder() : withSeparator(Folder);
    if (FileName.isEmpty()) {
        QByteArray pattern = QFile::encodeName(folder + Prefix.left(3) + QStringLiteral("XXXXXX.tmp"));
        const int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
        if (fd < 0)
            throw DaoError(-1, QStringLiteral("GetTempFileName の Error %1").arg(errno));
        ::close(fd);
        return QFile::decodeName(pattern);
    }

    QString base = FileName;
    QString extension;
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        base = FileName.left(dot);
        extension = FileName.mid(dot + 1);
    }
    for (int tries = 2; tries <= 1000; ++tries) {
        const QString name = dot >= 0 ? base + QLatin1Char('.') + extension : base;
        const QString path = folder + name;
        FileShareLock probe;
        if (probe.OpenWriteDenyWrite(path, true)) {
            probe.Close();
            return path;
        }
        base = modUtilityString::NextNumberedName(base);
    }
    return QString();
}

bool WriteFileReplacing(const QString& FileName, const QByteArray& Contents, FileShareLock* KeepLock,
                        std::optional<FileVersion>* Version, const OtherVersionAsk& Ask)
{
    // The digest of the bytes written is wanted only with a version, and is
    // taken on a thread of its own while they go to the disk (a document
    // of tens of megabytes takes a tenth of a second of it); the save
    // waits for it before it says what it wrote.
    std::future<QByteArray> digest;
    if (Version) {
        try {
            digest = std::async(std::launch::async, [&Contents, FileName] {
                FileReadSeam::Reach(FileReadSeam::Moment::WrittenBytes, FileName);
                return FileVersion::DigestOf(Contents);
            });
        } catch (const std::system_error&) {
            // No thread to be had: taken when it is wanted.
        }
    }
    return replaceFile(
        FileName,
        [&](int fd) { return RegularFile::WriteAll(fd, Contents.constData(), Contents.size()) ? 0 : errno; },
        KeepLock, DaoDatabase::IsDatabaseImage(Contents.left(16)), Version, Ask,
        [&] { return digest.valid() ? digest.get() : FileVersion::DigestOf(Contents); });
}

void CopyFileInPlace(const QString& Source, const QString& Target)
{
    DaoDatabase::CopyWhole(Source, Target);
}

void CopyOpenFile(QFile& Source, const QString& SourceName, const QString& Target)
{
    DaoDatabase::CopyWholeOf(Source.handle(), SourceName, Target);
}

void CopyOwnFile(const QString& Source, const QString& Target)
{
    // Open for writing where the user may write it, so that a journal
    // beside it is put back in place through this very descriptor.
    QFile source;
    QString why;
    if (!RegularFile::OpenOwn(source, Source, &why, true) && !RegularFile::OpenOwn(source, Source, &why)) {
        if (!RegularFile::Exists(Source))
            DaoError::Raise(DaoErr::FileNotFound, Source);
        throw DaoError(DaoErr::CannotOpenFile, why);
    }
    // Checked and open: from here on the name may name anything else.
    FileReadSeam::Reach(FileReadSeam::Moment::BeforeBytes, Source);
    CopyOpenFile(source, Source, Target);
}

bool WriteNewFile(const QString& FileName, const QByteArray& Contents)
{
    const QByteArray name = QFile::encodeName(FileName);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        DaoError::RaiseWriteFailure(FileName, errno);
    }
    int error = RegularFile::WriteAll(fd, Contents.constData(), Contents.size()) ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(name.constData());
        DaoError::RaiseWriteFailure(FileName, error);
    }
    return true;
}

bool CopyFileReplacing(const QString& Source, const QString& FileName, FileShareLock* KeepLock,
                       std::optional<FileVersion>* Version, const OtherVersionAsk& Ask)
{
    const bool database = DaoDatabase::BeginsAsDatabase(Source);
    if (database && !DaoDatabase::PlayBackJournal(Source)) {
        // Undone in a private copy first: the file written never holds the
        // half-done write.
        const QString whole = MakeTempFileName(QStringLiteral("Jnl"), QString(), QString());
        bool written = false;
        try {
            CopyFileInPlace(Source, whole);
            written = CopyFileReplacing(whole, FileName, KeepLock, Version, Ask);
        } catch (...) {
            QFile::remove(whole);
            throw;
        }
        QFile::remove(whole);
        return written;
    }
    QFile source(Source);
    if (!RegularFile::OpenForRead(source, Source))
        throw DaoError::Standard(DaoErr::FileNotFound, Source);
    FileVersion::Digester written;
    return replaceFile(
        FileName,
        [&](int fd) {
            char buffer[1 << 16];
            for (;;) {
                const qint64 n = source.read(buffer, sizeof buffer);
                if (n < 0)
                    return EIO;
                if (n == 0)
                    return 0;
                if (!RegularFile::WriteAll(fd, buffer, n))
                    return errno;
                written.Add(QByteArrayView(buffer, n));
            }
        },
        KeepLock, database, Version, Ask, [&] { return written.Result(); });
}

} // namespace modDataAccess
