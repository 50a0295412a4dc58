#include "platform/FileSnapshot.h"

#include "platform/DaoError.h"
#include "platform/FileChangingError.h"
#include "platform/HeldFileWait.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What tells one version of a file from another without its bytes.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modified = 0;
    qint64 modifiedNs = 0;
    qint64 changed = 0;
    qint64 changedNs = 0;

    explicit Stamp(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(qint64(st.st_size)), modified(qint64(st.st_mtim.tv_sec)),
          modifiedNs(qint64(st.st_mtim.tv_nsec)), changed(qint64(st.st_ctim.tv_sec)),
          changedNs(qint64(st.st_ctim.tv_nsec))
    {
    }
    Stamp() = default;
    bool operator==(const Stamp&) const = default;
};

// One read of the file.
struct Version
{
    QByteArray bytes;
    Stamp stamp;
    // The file stood still all through the read.
    bool still = false;
};

Version readOnce(const QString& path, qint64 limit)
{
    QFile file;
    if (!RegularFile::OpenForRead(file, path)) {
        if (!QFileInfo::exists(path))
            DaoError::Raise(DaoErr::FileNotFound, path);
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    }
    const int fd = file.handle();
    Version v;
    struct stat before;
    if (::fstat(fd, &before) != 0)
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    const qint64 size = qint64(before.st_size);
    const qint64 wanted = limit < 0 ? size : std::min(size, limit);
    // One byte more than the file holds shows a file that grew meanwhile.
    v.bytes.resize(wanted + (limit < 0 || size < limit ? 1 : 0));
    qint64 got = 0;
    while (got < v.bytes.size()) {
        const ssize_t n = ::read(fd, v.bytes.data() + got, size_t(v.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            DaoError::Raise(DaoErr::CannotOpenFile, path);
        if (n == 0)
            break;
        got += n;
    }
    struct stat after;
    if (::fstat(fd, &after) != 0)
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    v.stamp = Stamp(before);
    v.still = got == wanted && Stamp(after) == v.stamp;
    v.bytes.resize(std::min(got, wanted));
    return v;
}

} // namespace

QByteArray FileSnapshot::Read(const QString& Path, const Check& Whole, qint64 Limit)
{
    // The budget of the open under way, or one of its own.
    const HeldFileWait budget;
    qint64 readersWait = 0;
    const auto waitRound = [&] { return HeldFileWait::ReaderRound(Path, readersWait); };
    // Whether the file was seen to change during this read.
    bool moving = false;
    // A still read, read again while the file moves.
    const auto stillRead = [&] {
        for (;;) {
            Version v = readOnce(Path, Limit);
            if (v.still)
                return v;
            moving = true;
            if (!waitRound())
                throw FileChangingError(Path);
        }
    };

    Version v = stillRead();
    while (Whole && !Whole(v.bytes)) {
        // Refused: the file may have been caught between its truncation and
        // its new content. It is looked at again after a round (at once
        // when no round is left).
        const bool waited = waitRound();
        Version again = stillRead();
        const bool moved = again.bytes != v.bytes || !(again.stamp == v.stamp);
        moving = moving || moved;
        if (!waited && moving)
            throw FileChangingError(Path);
        if (!moved)
            return v.bytes; // still and the same: what it holds
        v = std::move(again);
    }
    return v.bytes;
}
