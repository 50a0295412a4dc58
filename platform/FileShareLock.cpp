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

// The byte whose exclusive lock marks the one writer of a file: far past
// any content and past the bytes the table engine locks, so that neither
// reading the file nor the engine's own locks ever meet it.
constexpr off_t kWriterByte = off_t(1) << 62;

bool lockWhole(int fd, short type)
{
    return FileShareLock::LockRange(fd, type, 0, 0);
}

// Whether another open file description holds a lock that a lock of the
// given type on length bytes from start (0: to the end) would conflict with.
bool conflicting(int fd, short type, off_t start = 0, off_t length = 0)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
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
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), soleWriter_(other.soleWriter_)
{
}

FileShareLock& FileShareLock::operator=(FileShareLock&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        soleWriter_ = other.soleWriter_;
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
    soleWriter_ = false;
    return true;
}

bool FileShareLock::OpenSoleWriter(const QString& path)
{
    Close();
    // A save of the holder puts a new file (locked before it gets the name)
    // in place of the old one: a lock taken on the old file in that moment
    // holds nothing, and the file at the path is tried again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Opened for writing, which an exclusive lock needs (and which a
        // read-only file refuses).
        const int fd = openFile(path, O_RDWR);
        if (fd < 0)
            return false;
        // The writer's byte first: whoever gets it is the writer; then the
        // shared lock that denies writing to everyone else.
        if (!LockRange(fd, F_WRLCK, kWriterByte, 1) || !LockRange(fd, F_RDLCK, 0, kWriterByte)) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        path_ = path;
        soleWriter_ = true;
        if (HoldsFile(path))
            return true;
        Close();
    }
    return false;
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
    soleWriter_ = false;
    return true;
}

void FileShareLock::Close()
{
    if (fd_ >= 0) {
        ::close(fd_); // releases the lock of this description only
        fd_ = -1;
    }
    path_.clear();
    soleWriter_ = false;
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

bool FileShareLock::IsHeldForWriting(const QString& path)
{
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    // A read lock on the content meets exactly the write locks there; the
    // one writer's own byte lies past it.
    const bool held = conflicting(fd, F_RDLCK, 0, kWriterByte);
    ::close(fd);
    return held;
}

bool FileShareLock::IsReadOnlyFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return false;
    // The permission check of access() refuses an immutable file, but lets
    // an append-only one pass, which the system opens only to append to:
    // no write open of this class gets it.
    return !(st.st_mode & S_IWUSR) || ::access(name.constData(), W_OK) != 0 || IsAppendOnly(path);
}

bool FileShareLock::IsAppendOnly(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // statx tells the file's attributes without opening it (an open would
    // need the right to read it).
    struct statx st;
    if (name.isEmpty() || ::statx(AT_FDCWD, name.constData(), 0, STATX_BASIC_STATS, &st) != 0)
        return false;
    return (st.stx_attributes_mask & STATX_ATTR_APPEND) && (st.stx_attributes & STATX_ATTR_APPEND);
}

bool FileShareLock::LockRange(int fd, short type, qint64 start, qint64 length)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    fl.l_pid = 0;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}
