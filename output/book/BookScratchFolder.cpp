#include "output/book/BookScratchFolder.h"

#include "data/modDataAccess.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Prefix = QStringLiteral("kel-book-");

// Opens a folder for its lock (without following a symbolic link).
int openFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// True while Fd, locked, is still the folder at Path: a folder removed (or
// put in its place) between its creation and its lock is not this work's.
bool stillAt(int fd, const QString& path)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

BookScratchFolder::BookScratchFolder()
{
    RemoveLeftOvers();
    // A folder made here can be taken for a left-over by other work
    // before it is locked; it is then made again.
    for (int tries = 0; tries < 5 && m_fd < 0; ++tries) {
        QByteArray pattern = QFile::encodeName(modDataAccess::SystemTempFolder() + Prefix + QStringLiteral("XXXXXX"));
        if (!::mkdtemp(pattern.data()))
            return;
        const QString path = QFile::decodeName(pattern);
        const int fd = openFolder(path);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(fd, path)) {
            m_fd = fd;
            m_path = path;
        } else {
            ::close(fd);
        }
    }
}

BookScratchFolder::~BookScratchFolder()
{
    if (m_fd < 0)
        return;
    QDir(m_path).removeRecursively();
    ::close(m_fd);
}

QString BookScratchFolder::FilePath(const QString& Name) const
{
    return m_path + QLatin1Char('/') + Name;
}

void BookScratchFolder::RemoveLeftOvers()
{
    const QDir temp(modDataAccess::SystemTempFolder());
    const QStringList names =
        temp.entryList({Prefix + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (name.size() != Prefix.size() + 6)
            continue;
        const QString path = temp.filePath(name);
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::getuid())
            continue;
        const int fd = openFolder(path);
        if (fd < 0)
            continue;
        // Held: work in progress is using it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(fd, path))
            QDir(path).removeRecursively();
        ::close(fd);
    }
}
