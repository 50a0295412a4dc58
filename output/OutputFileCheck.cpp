/*
 * Answers, without changing any file, whether an output path can be used. IsFileAvailable probes
 * an existing file for another holder, while the other checks decide whether a save may go ahead.
 * RefusedUnwritable asks FolderRefusal first and looks at the file itself only when the folder
 * passes, so at most one message appears. No state is kept between calls, so each answer holds
 * only for the moment it is given.
 */
#include "output/OutputFileCheck.h"

#include "data/modDataAccess.h"
#include "platform/FileShareLock.h"
#include "platform/MessageBoxService.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace OutputFileCheck {

QString LockFileName(const QString& Path)
{
    const QFileInfo info(Path);
    return info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'));
}

bool IsFileAvailable(const QString& Path)
{
    if (QFileInfo::exists(LockFileName(Path)))
        return false;
    const QByteArray native = QFile::encodeName(Path);
    // Read access is enough for a lock query. O_NONBLOCK keeps the open from waiting, for example
    // on a FIFO that has no writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Would an exclusive lock over the whole file conflict with anyone's?
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    // The query sets l_type to F_UNLCK when nothing conflicts and otherwise describes the blocking
    // lock. A failed query counts as in use.
    return asked && probe.l_type == F_UNLCK;
}

QString FolderRefusal(const QString& Path)
{
    const QFileInfo file(Path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QString tail = QStringLiteral("'") + file.fileName() + QStringLiteral("' を保存できません。");
    if (!QFileInfo(file.absolutePath()).isDir())
        return QStringLiteral("フォルダ '") + folder + QStringLiteral("' が存在しません。") + tail;
    // A folder is read-only by the same rule as a file.
    if (FileShareLock::IsReadOnlyFile(file.absolutePath()))
        return QStringLiteral("フォルダ '") + folder + QStringLiteral("' は読み取り専用です。") + tail;
    return QString();
}

bool RefusedUnwritable(const QString& Path)
{
    QString refusal = FolderRefusal(Path);
    if (refusal.isEmpty() && FileShareLock::IsReadOnlyFile(Path))
        refusal = modDataAccess::ReadOnlyFileText(Path);
    if (refusal.isEmpty())
        return false;
    MsgBox(refusal, MessageBoxService::Exclamation);
    return true;
}

bool OverwriteConfirmed(const QString& Path, const QString& Title)
{
    return !RegularFile::Exists(Path) ||
           MsgBox(Path + QStringLiteral(" は既に存在します。\r\n\r\n上書きしますか?"),
                  MessageBoxService::YesNo | MessageBoxService::Exclamation,
                  Title) == MessageBoxService::Yes;
}

} // namespace OutputFileCheck
