#include "platform/FileVersion.h"

#include "platform/FileReadSeam.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileVersion stampOf(const struct stat& st)
{
    FileVersion v;
    v.device = quint64(st.st_dev);
    v.inode = quint64(st.st_ino);
    v.size = qint64(st.st_size);
    v.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    v.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + qint64(st.st_ctim.tv_nsec);
    return v;
}

// The file open as Fd, read in parts: its stamp as it stood through the
// read, with the digest of its bytes; no digest when it moved meanwhile
// (its stamp, or as many bytes as it holds), none when it cannot be read.
std::optional<FileVersion> digestOf(int fd, const QString& path)
{
    std::optional<FileVersion> before = FileVersion::Of(fd);
    if (!before)
        return std::nullopt;
    FileReadSeam::Reach(FileReadSeam::Moment::BeforeBytes, path);
    FileVersion::Digester digester;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        digester.Add(QByteArrayView(buffer.constData(), n));
        got += n;
    }
    if (got == before->size && FileVersion::Of(fd) == before)
        before->digest = digester.Result();
    return before;
}

} // namespace

std::optional<FileVersion> FileVersion::Of(int Fd)
{
    struct stat st;
    if (::fstat(Fd, &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

std::optional<FileVersion> FileVersion::Of(const QString& Path)
{
    const QByteArray name = QFile::encodeName(Path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

QByteArray FileVersion::DigestOf(QByteArrayView Bytes)
{
    Digester digester;
    digester.Add(Bytes);
    return digester.Result();
}

std::optional<FileVersion> FileVersion::Take(const QString& Path)
{
    const QByteArray name = QFile::encodeName(Path);
    const int fd = name.isEmpty() || FileReadSeam::Refuses(Path)
                       ? -1
                       : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    // Only a regular file's bytes are read (a FIFO would wait for ever).
    std::optional<FileVersion> taken;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        taken = digestOf(fd, Path);
    ::close(fd);
    return taken;
}

FileVersion::Look FileVersion::LookAt(const QString& Path, std::optional<FileVersion>* Now) const
{
    std::optional<FileVersion> now = Of(Path);
    if (now)
        FileReadSeam::Show(Path, *now);
    const auto result = [&](Look look) {
        if (Now)
            *Now = now;
        return look;
    };
    if (!now)
        return result(Look::Missing);
    if (digest.isEmpty())
        return result(SameStamp(*now) ? Look::Same : Look::Changed);
    // Another size is another content: told with no byte read.
    if (now->size != size)
        return result(Look::Changed);
    const std::optional<FileVersion> read = Take(Path);
    // A file that cannot be read now is told by its stamp alone: this
    // version's stamp is the file as it was known (a file made unreadable
    // meanwhile has another change time), any other is not known.
    if (!read) {
        now = Of(Path);
        if (now)
            FileReadSeam::Show(Path, *now);
        if (!now)
            return result(Look::Missing);
        return result(SameStamp(*now) ? Look::Same : Look::Unreadable);
    }
    now = read;
    return result(SameBytes(*read) ? Look::Same : Look::Changed);
}
