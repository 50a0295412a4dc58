#include "platform/FileShareLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int openFile(const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return -1;
    if ((flags & O_ACCMODE) != O_RDONLY) {
        struct stat st;
        if (::stat(name.constData(), &st) == 0 && !(st.st_mode & S_IWUSR)) {
            errno = EACCES;
            return -1;
        }
    }
    // Never blocks: a named pipe or device in the place of a data file is
    // refused, not waited on.
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Takes a whole-file lock of the given type on the open file description;
// false when another description holds a conflicting one.
bool lockWhole(int fd, short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

// Whether another open file description holds a lock that a lock of the
// given type would conflict with.
bool conflicting(int fd, short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    if (::fcntl(fd, F_OFD_GETLK, &fl) < 0)
        return true;
    return fl.l_type != F_UNLCK;
}

} // namespace

FileShareLock::~FileShareLock()
{
    Close();
}

FileShareLock::FileShareLock(FileShareLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_))
{
}

FileShareLock& FileShareLock::operator=(FileShareLock&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool FileShareLock::OpenReadDenyWrite(const QString& path)
{
    Close();
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    if (!lockWhole(fd, F_RDLCK)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

bool FileShareLock::OpenWriteDenyWrite(const QString& path, bool create)
{
    Close();
    const int fd = openFile(path, O_RDWR | (create ? O_CREAT : 0));
    if (fd < 0)
        return false;
    if (!lockWhole(fd, F_WRLCK)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void FileShareLock::Close()
{
    if (fd_ >= 0) {
        ::close(fd_); // releases the lock of this description only
        fd_ = -1;
    }
    path_.clear();
}

bool FileShareLock::HoldsFile(const QString& path) const
{
    if (fd_ < 0)
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat held;
    struct stat named;
    if (name.isEmpty() || ::fstat(fd_, &held) != 0 || ::stat(name.constData(), &named) != 0)
        return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool FileShareLock::CanOpenForWrite(const QString& path)
{
    const int fd = openFile(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool inUse = conflicting(fd, F_WRLCK);
    ::close(fd);
    return !inUse;
}

bool FileShareLock::CanOpenForRead(const QString& path)
{
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool FileShareLock::IsReadOnlyFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return false;
    return !(st.st_mode & S_IWUSR) || ::access(name.constData(), W_OK) != 0;
}
