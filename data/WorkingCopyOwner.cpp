#include "data/WorkingCopyOwner.h"

#include "data/WorkingCopyError.h"
#include "data/modDataAccess.h"
#include "platform/DaoError.h"
#include "platform/FileShareLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <vector>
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

// Whether folder is a folder of this user that only they can write and
// that they can use (lstat: a link is no such folder, whatever it names).
bool isOwnFolder(const QByteArray& folder)
{
    struct stat st;
    return ::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (st.st_mode & S_IRWXU) == S_IRWXU;
}

// Makes folder (for this user only) when missing; true when it is then a
// folder of this user that only they can write. errno tells why not when
// the folder could not be made.
bool makeOwnFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    errno = 0;
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    errno = 0;
    return isOwnFolder(name);
}

// The private folder of the companions of the temporary folder folder when
// the one in that folder is taken by something else: under the user's
// runtime folder (XDG_RUNTIME_DIR, when it is a folder of the user only),
// else under the user's cache folder, one folder per temporary folder, so
// that every instance of the user finds the same one. Its parents are made
// when create is true.
QString privateOwnersFolder(const QString& folder, bool create)
{
    QString base;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/') && isOwnFolder(runtime))
        base = QFile::decodeName(runtime);
    else
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return QString();
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(QDir::cleanPath(folder)), QCryptographicHash::Sha1).toHex().left(16);
    const QString owners = base + QStringLiteral("/kel-owners");
    if (create) {
        QDir().mkpath(base);
        makeOwnFolder(owners);
    }
    return owners + QLatin1Char('/') + QString::fromLatin1(key);
}

// The folder of the companions (see OwnersFolder): the path, and whether it
// is a folder of this user that only they can write. Every instance of the
// user comes to the same folder: the one in the temporary folder when it is
// such a folder (or is missing), else the private one. With create the
// folder is made when missing (a query makes nothing: a missing folder holds
// no companion).
struct OwnersPlace
{
    QString path;
    bool usable = false;
    int error = 0;    // why the folder could not be made
    QString inTheWay; // what stands in the temporary folder's place of it
};

OwnersPlace ownersPlace(const QString& tempFolder, bool create)
{
    QString folder = tempFolder.isEmpty() ? modDataAccess::SystemTempFolder() : tempFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    OwnersPlace place;
    place.path = folder + QStringLiteral("/.kel-owners-") + QString::number(::getuid());
    const QByteArray name = QFile::encodeName(place.path);
    struct stat st;
    if (!create && ::lstat(name.constData(), &st) != 0)
        return place; // nothing there yet
    if (create ? makeOwnFolder(place.path) : isOwnFolder(name)) {
        place.usable = true;
        return place;
    }
    const int error = errno;
    if (::lstat(name.constData(), &st) != 0) {
        // Not made, and nothing there: the temporary folder itself cannot
        // take it (missing, not writable), nor then a working copy.
        place.error = error;
        return place;
    }
    place.inTheWay = place.path;
    const QString own = privateOwnersFolder(folder, create);
    if (!own.isEmpty() && (!create || makeOwnFolder(own))) {
        place.path = own;
        place.usable = create || isOwnFolder(QFile::encodeName(own));
        return place;
    }
    place.error = error;
    return place;
}

// Raises the error of a folder of companions that cannot be used.
[[noreturn]] void raiseOwnersFolder(const QString& tempFolder, const OwnersPlace& place)
{
    const QString folder = QFileInfo(place.path).absolutePath();
    if (!place.inTheWay.isEmpty())
        throw WorkingCopyError(folder, WorkingCopyError::Cause::InTheWay, place.inTheWay);
    const int error = place.error ? place.error : EACCES;
    throw WorkingCopyError(tempFolder.isEmpty() ? folder : QDir::cleanPath(tempFolder), WorkingCopyError::CauseOf(error),
                           QString::fromLocal8Bit(std::strerror(error)));
}

// Takes the exclusive lock on the companion at its path (creating it when
// create is true); false when a live process holds it, or the file at the
// path changed meanwhile (another clean-up removed it).
bool lockCompanion(FileShareLock& lock, const QString& companion, bool create)
{
    if (create && !makeOwnFolder(QFileInfo(companion).absolutePath()))
        return false;
    return lock.OpenWriteDenyWrite(companion, create) && lock.HoldsFile(companion);
}

// Every companion a copy may have: in the temporary folder's own place when
// that is a folder of the user only, and in the private folder when that
// exists. An instance that started while something stood in the way keeps
// its companions in the private folder after that has gone, and an
// instance started then uses the temporary folder's place again: the
// clean-ups and the owners look at both.
QStringList companionPlaces(const QString& copy)
{
    const QFileInfo info(copy);
    QString folder = info.absolutePath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString name = QLatin1Char('/') + info.fileName() + kCompanionSuffix;
    QStringList places;
    const QString inTemp = folder + QStringLiteral("/.kel-owners-") + QString::number(::getuid());
    if (isOwnFolder(QFile::encodeName(inTemp)))
        places << inTemp + name;
    const QString own = privateOwnersFolder(folder, false);
    if (!own.isEmpty() && isOwnFolder(QFile::encodeName(own)))
        places << own + name;
    return places;
}

// The companions of copy that exist.
QStringList existingCompanions(const QString& copy)
{
    QStringList found;
    for (const QString& companion : companionPlaces(copy)) {
        if (QFileInfo::exists(companion))
            found << companion;
    }
    return found;
}

} // namespace

QString OwnersFolder(const QString& Folder)
{
    return ownersPlace(Folder, false).path;
}

void RequireOwnersFolder(const QString& Folder)
{
    const OwnersPlace place = ownersPlace(Folder, true);
    if (!place.usable)
        raiseOwnersFolder(Folder, place);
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
    const QString shownFolder = QDir::cleanPath(folder);
    const OwnersPlace place = ownersPlace(folder, true);
    if (!place.usable)
        raiseOwnersFolder(shownFolder, place);
    const QString& owners = place.path;
    const auto raise = [](const QString& where, int error) {
        throw WorkingCopyError(where, WorkingCopyError::CauseOf(error), QString::fromLocal8Bit(std::strerror(error)));
    };
    for (int tries = 0; tries < 100; ++tries) {
        // The companion first, under a name that no other file has; the copy
        // then takes the same name without the suffix.
        QByteArray pattern = QFile::encodeName(owners + QLatin1Char('/') + Prefix.left(3)
                                               + QStringLiteral("XXXXXX.tmp") + kCompanionSuffix);
        const int fd = ::mkostemps(pattern.data(), int(kCompanionSuffix.size() + 4), O_CLOEXEC);
        if (fd < 0)
            raise(QFileInfo(owners).absolutePath(), errno);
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
            raise(shownFolder, error);
        }
        ::close(copyFd);
        ownedCopies()[keyOf(copy)] = std::move(lock);
        return copy;
    }
    throw WorkingCopyError(shownFolder, WorkingCopyError::Cause::Other,
                           QString::fromLocal8Bit(std::strerror(EEXIST)));
}

bool Claim(const QString& Copy)
{
    const QFileInfo copy(Copy);
    const OwnersPlace place = ownersPlace(copy.absolutePath(), true);
    if (!place.usable)
        return false;
    const QString companion = place.path + QLatin1Char('/') + copy.fileName() + kCompanionSuffix;
    if (FileShareLock* held = heldLock(Copy)) {
        for (const QString& place : companionPlaces(Copy)) {
            if (held->HoldsFile(place))
                return true;
        }
        // Another program removed the companion: a new one takes its place.
    } else if (OwnedElsewhere(Copy)) {
        return false;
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
    for (const QString& companion : existingCompanions(Copy)) {
        if (!FileShareLock::CanOpenForWrite(companion))
            return true;
    }
    return false;
}

bool HasCompanion(const QString& Copy)
{
    return !existingCompanions(Copy).isEmpty();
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
    // Only the companion this process holds: a file another program put in
    // its place stays.
    for (const QString& companion : companionPlaces(Copy)) {
        if (it->second.HoldsFile(companion))
            QFile::remove(companion);
    }
    owned.erase(it); // closes the lock
}

bool RemoveIfUnowned(const QString& Copy)
{
    if (OwnedHere(Copy))
        return false;
    const QStringList companions = existingCompanions(Copy);
    if (companions.isEmpty())
        return false;
    std::vector<FileShareLock> locks(size_t(companions.size()));
    for (qsizetype i = 0; i < companions.size(); ++i) {
        if (!lockCompanion(locks[size_t(i)], companions[i], false))
            return false;
    }
    // Owned now: nobody makes a copy of this name until the companions go.
    QFile::remove(Copy);
    for (const QString& companion : companions)
        QFile::remove(companion);
    return true;
}

} // namespace WorkingCopyOwner
