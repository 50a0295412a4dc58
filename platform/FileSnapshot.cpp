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

using Stamp = FileSnapshot::Stamp;

Stamp stampOf(const struct stat& st)
{
    return Stamp{quint64(st.st_dev),        quint64(st.st_ino),         qint64(st.st_size),
                 qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
                 qint64(st.st_ctim.tv_nsec)};
}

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
    v.stamp = stampOf(before);
    v.still = got == wanted && stampOf(after) == v.stamp;
    v.bytes.resize(std::min(got, wanted));
    return v;
}

} // namespace

std::optional<FileSnapshot::Stamp> FileSnapshot::StampOf(const QString& Path)
{
    struct stat st;
    if (Path.isEmpty() || ::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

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
