#include "platform/FileSnapshot.h"

#include "platform/DaoError.h"
#include "platform/FileChangingError.h"
#include "platform/FileReadSeam.h"
#include "platform/HeldFileWait.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// One look at the file: a read of it, or the file missing.
struct Version
{
    QByteArray bytes;
    FileVersion stamp;
    bool missing = false;
    // The file stood still all through the read.
    bool still = false;

    bool sameAs(const Version& other) const
    {
        return missing == other.missing && stamp == other.stamp && bytes == other.bytes;
    }
};

// The file's stamp as the snapshot judges it: of the open file, or of what
// the path names now (none when it names nothing).
std::optional<FileVersion> shown(const QString& path, std::optional<FileVersion> stamp)
{
    if (stamp)
        FileReadSeam::Show(path, *stamp);
    return stamp;
}

Version readOnce(const QString& path, qint64 limit)
{
    QFile file;
    Version v;
    if (FileReadSeam::Refuses(path) || !RegularFile::OpenForRead(file, path)) {
        if (RegularFile::Exists(path))
            DaoError::Raise(DaoErr::CannotOpenFile, path);
        v.missing = true;
        return v;
    }
    const int fd = file.handle();
    const std::optional<FileVersion> stamp = FileVersion::Of(fd);
    if (!stamp)
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    const std::optional<FileVersion> before = shown(path, stamp);
    FileReadSeam::Reach(FileReadSeam::Moment::BeforeBytes, path);
    const qint64 size = stamp->size;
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
    FileReadSeam::Reach(FileReadSeam::Moment::AfterBytes, path);
    const std::optional<FileVersion> rawAfter = FileVersion::Of(fd);
    const std::optional<FileVersion> rawNamed = FileVersion::Of(path);
    const std::optional<FileVersion> after = shown(path, rawAfter);
    // The path still names the file read: not replaced meanwhile.
    const std::optional<FileVersion> named = shown(path, rawNamed);
    v.stamp = *before;
    // A file that stood still all through the read, as the system itself
    // tells it, and yet held other than as many bytes as its size says is
    // no file of stored bytes: a file of the kernel's (under /proc or /sys)
    // tells a size of its own and makes up its bytes at each read. No
    // waiting makes it stand still.
    if (rawAfter == stamp && rawNamed == stamp && got != wanted)
        throw DaoError(-1, RegularFile::NotStoredText(path));
    v.still = got == wanted && after == before && named == before;
    v.bytes.resize(std::min(got, wanted));
    return v;
}

} // namespace

QByteArray FileSnapshot::Read(const QString& Path, const Check& Whole, qint64 Limit, FileVersion* Taken)
{
    // The budget of the open under way, or one of its own.
    const HeldFileWait budget;
    qint64 readersWait = 0;
    const auto waitRound = [&] { return HeldFileWait::ReaderRound(Path, readersWait); };
    // Whether the file was seen to change during this read.
    bool moving = false;
    // A still read, read again while the file moves, or the file missing
    // after the open found it.
    const auto look = [&] {
        for (;;) {
            Version v = readOnce(Path, Limit);
            if (v.missing) {
                // Missing at the open's first look: not there.
                if (!HeldFileWait::WasFound(Path))
                    DaoError::Raise(DaoErr::FileNotFound, Path);
                return v;
            }
            HeldFileWait::Found(Path);
            if (v.still)
                return v;
            moving = true;
            if (!waitRound())
                throw FileChangingError(Path);
        }
    };

    const auto take = [&](const Version& version) {
        if (Taken) {
            *Taken = version.stamp;
            Taken->digest = FileVersion::DigestOf(version.bytes);
        }
        return version.bytes;
    };
    const auto accepted = [&](const Version& version) {
        return !version.missing && (!Whole || Whole(version.bytes));
    };

    // An empty or missing file: one caught between its truncation and its
    // new content, or between its deletion and the file written anew.
    const auto gap = [](const Version& version) { return version.missing || version.bytes.isEmpty(); };

    Version v = look();
    if (accepted(v))
        return take(v);
    for (;;) {
        // Refused, or gone: the file may be in a gap, or cut short while
        // it is written. It is looked at again after a round (at once when
        // no round is left).
        const bool waited = waitRound();
        Version again = look();
        if (!again.sameAs(v)) {
            moving = true;
            if (accepted(again))
                return take(again);
            // The wait spent on a file that moved: another program's at work.
            if (!waited)
                throw FileChangingError(Path);
            v = std::move(again);
            continue;
        }
        // It stood as it was through the round. An empty or missing file
        // is waited out while the wait lasts, and what moved before is
        // past: one that stays so through the rest of the wait is so.
        // Bytes refused are what the file holds, said so by the caller,
        // unless the wait was spent on a file that moved.
        if (gap(v) && waited) {
            moving = false;
            continue;
        }
        if (!waited && moving)
            throw FileChangingError(Path);
        if (v.missing)
            DaoError::Raise(DaoErr::FileNotFound, Path);
        return take(v);
    }
}
