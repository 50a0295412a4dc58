#include "data/WorkingCopyOwner.h"

#include "data/modDataAccess.h"
#include "platform/DaoError.h"
#include "platform/FileShareLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WorkingCopyOwner {

namespace {

const QString kCompanionSuffix = QStringLiteral(".owner");

// The owner locks this process holds, by the copy's full path.
std::map<QString, FileShareLock>& ownedCopies()
{
    static std::map<QString, FileShareLock> owned;
    return owned;
}

QString keyOf(const QString& copy)
{
    return QDir::cleanPath(QFileInfo(copy).absoluteFilePath());
}

// The lock this process holds on the companion of copy; none when it does
// not own the copy.
FileShareLock* heldLock(const QString& copy)
{
    auto& owned = ownedCopies();
    const auto it = owned.find(keyOf(copy));
    return it == owned.end() ? nullptr : &it->second;
}

// The folder of the companions, made (for this user only) when missing.
// False when it cannot be made, or a file of another kind or owner is in
// its place.
bool makeOwnersFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Takes the exclusive lock on the companion at its path (creating it when
// create is true); false when a live process holds it, or the file at the
// path changed meanwhile (another clean-up removed it).
bool lockCompanion(FileShareLock& lock, const QString& companion, bool create)
{
    if (create && !makeOwnersFolder(QFileInfo(companion).absolutePath()))
        return false;
    return lock.OpenWriteDenyWrite(companion, create) && lock.HoldsFile(companion);
}

} // namespace

QString OwnersFolder(const QString& Folder)
{
    QString folder = Folder.isEmpty() ? modDataAccess::SystemTempFolder() : Folder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QStringLiteral("/.kel-owners-") + QString::number(::getuid());
}

QString CompanionName(const QString& Copy)
{
    const QFileInfo copy(Copy);
    return OwnersFolder(copy.absolutePath()) + QLatin1Char('/') + copy.fileName() + kCompanionSuffix;
}

QString MakeOwnedCopy(const QString& Prefix, const QString& Folder)
{
    QString folder = Folder.isEmpty() ? modDataAccess::SystemTempFolder() : Folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString owners = OwnersFolder(folder);
    if (!makeOwnersFolder(owners))
        throw DaoError(-1, QStringLiteral("GetTempFileName の Error %1").arg(errno ? errno : EACCES));
    for (int tries = 0; tries < 100; ++tries) {
        // The companion first, under a name that no other file has; the copy
        // then takes the same name without the suffix.
        QByteArray pattern = QFile::encodeName(owners + QLatin1Char('/') + Prefix.left(3)
                                               + QStringLiteral("XXXXXX.tmp") + kCompanionSuffix);
        const int fd = ::mkostemps(pattern.data(), int(kCompanionSuffix.size() + 4), O_CLOEXEC);
        if (fd < 0)
            throw DaoError(-1, QStringLiteral("GetTempFileName の Error %1").arg(errno));
        ::close(fd);
        const QString companion = QFile::decodeName(pattern);
        FileShareLock lock;
        if (!lockCompanion(lock, companion, false))
            continue; // a clean-up took it for a leftover in the moment before the lock
        const QString copy = folder + QFileInfo(companion).fileName().chopped(kCompanionSuffix.size());
        const int copyFd = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copyFd < 0) {
            const int error = errno;
            QFile::remove(companion);
            if (error == EEXIST)
                continue; // a file of that name without a companion
            throw DaoError(-1, QStringLiteral("GetTempFileName の Error %1").arg(error));
        }
        ::close(copyFd);
        ownedCopies()[keyOf(copy)] = std::move(lock);
        return copy;
    }
    throw DaoError(-1, QStringLiteral("GetTempFileName の Error %1").arg(EEXIST));
}

bool Claim(const QString& Copy)
{
    const QString companion = CompanionName(Copy);
    if (FileShareLock* held = heldLock(Copy)) {
        if (held->HoldsFile(companion))
            return true;
        // Another program removed the companion: a new one takes its place.
    }
    FileShareLock lock;
    if (!lockCompanion(lock, companion, true))
        return false;
    ownedCopies()[keyOf(Copy)] = std::move(lock);
    return true;
}

bool OwnedHere(const QString& Copy)
{
    return heldLock(Copy) != nullptr;
}

bool OwnedElsewhere(const QString& Copy)
{
    if (OwnedHere(Copy))
        return false;
    const QString companion = CompanionName(Copy);
    return QFileInfo::exists(companion) && !FileShareLock::CanOpenForWrite(companion);
}

bool HasCompanion(const QString& Copy)
{
    return QFileInfo::exists(CompanionName(Copy));
}

void Remove(const QString& Copy)
{
    QFile::remove(Copy);
    Release(Copy);
}

void Release(const QString& Copy)
{
    auto& owned = ownedCopies();
    const auto it = owned.find(keyOf(Copy));
    if (it == owned.end())
        return;
    const QString companion = CompanionName(Copy);
    // Only the companion this process holds: a file another program put in
    // its place stays.
    if (it->second.HoldsFile(companion))
        QFile::remove(companion);
    owned.erase(it); // closes the lock
}

bool RemoveIfUnowned(const QString& Copy)
{
    if (OwnedHere(Copy))
        return false;
    const QString companion = CompanionName(Copy);
    if (!QFileInfo::exists(companion))
        return false;
    FileShareLock lock;
    if (!lockCompanion(lock, companion, false))
        return false;
    // Owned now: nobody makes a copy of this name until the companion goes.
    QFile::remove(Copy);
    QFile::remove(companion);
    return true;
}

} // namespace WorkingCopyOwner
