#include "platform/RegularFile.h"

#include "platform/DaoError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool RegularFile::OpenForRead(QFile& file, const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0) {
        if (!name.isEmpty() && Exists(path))
            setError(error, NotRegularText(path));
        else
            setError(error, QStringLiteral("'%1' が見つかりません。").arg(path));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, NotRegularText(path));
        return false;
    }
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setError(error, QStringLiteral("'%1' を開けません。%2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, NotRegularText(path));
        return false;
    }
    // Reads of a regular file never block; the flag is dropped all the same.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, QStringLiteral("'%1' を開けません。").arg(path));
        return false;
    }
    return true;
}

bool RegularFile::IsOwnRegular(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    ::close(fd);
    return own;
}

bool RegularFile::OpenOwn(QFile& file, const QString& path, QString* error, bool write)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    if (!name.isEmpty()) {
        do {
            fd = ::open(name.constData(), (write ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
    }
    if (fd < 0) {
        setError(error, Exists(path) ? NotOwnRegularText(path) : QStringLiteral("'%1' が見つかりません。").arg(path));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        setError(error, NotOwnRegularText(path));
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, write ? QIODevice::ReadWrite : QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, QStringLiteral("'%1' を開けません。").arg(path));
        return false;
    }
    return true;
}

bool RegularFile::Names(const QString& path, const QFile& file)
{
    struct stat named;
    struct stat open;
    return file.handle() >= 0 && ::fstat(file.handle(), &open) == 0
           && ::lstat(QFile::encodeName(path).constData(), &named) == 0 && named.st_dev == open.st_dev
           && named.st_ino == open.st_ino;
}

RegularFile::Removal RegularFile::RemoveOwn(const QString& path, const std::function<void()>& before)
{
    if (!Exists(path))
        return Removal::Missing;
    QFile file;
    if (!OpenOwn(file, path))
        return Exists(path) ? Removal::NotOwn : Removal::Missing;
    if (before)
        before();
    // The last look: the name may have been given to another file since
    // it was opened.
    if (!Names(path, file))
        return Exists(path) ? Removal::NotOwn : Removal::Missing;
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return errno == ENOENT ? Removal::Missing : Removal::Failed;
    return Removal::Removed;
}

namespace {

// The Holds alive on this thread, the newest last.
thread_local QList<const RegularFile::Hold*> holds;

} // namespace

RegularFile::Hold::Hold(const QStringList& paths)
{
    for (const QString& path : paths) {
        auto file = std::make_shared<QFile>();
        if (!OpenOwn(*file, path))
            file.reset();
        m_files.append({path, std::move(file)});
    }
    holds.append(this);
}

RegularFile::Hold::~Hold()
{
    holds.removeOne(this);
}

bool RegularFile::Hold::Covers(const QString& path, bool* names) const
{
    for (const auto& [held, file] : m_files) {
        if (held == path) {
            *names = file && Names(path, *file);
            return true;
        }
    }
    return false;
}

bool RegularFile::MayAct(const QString& path)
{
    for (qsizetype i = holds.size() - 1; i >= 0; --i) {
        bool names = false;
        if (holds.at(i)->Covers(path, &names))
            return names;
    }
    return true;
}

QString RegularFile::NotOwnRegularText(const QString& path)
{
    return QLatin1Char('\'') + path
           + QStringLiteral("' は、このユーザーの通常のファイルではないため、開かず、名前も変えず、削除もせずに、そのままにしました。");
}

bool RegularFile::Exists(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    return !name.isEmpty() && ::lstat(name.constData(), &st) == 0;
}

bool RegularFile::IsOtherThanRegular(const QString& path)
{
    if (!Exists(path))
        return false;
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode);
}

QString RegularFile::NotRegularText(const QString& path)
{
    return QStringLiteral("'%1' は通常のファイルではないため、開けません。").arg(path);
}

QString RegularFile::NotStoredText(const QString& path)
{
    return QStringLiteral("'%1' は、読むたびにシステムが内容を作るファイルで、通常のファイルではないため、開けません。").arg(path);
}

QString RegularFile::NotRegularKindText(const QString& path)
{
    if (!IsOtherThanRegular(path))
        return QString();
    struct stat st;
    QString kind;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        kind = QStringLiteral("リンク先のないシンボリック リンク");
    else if (S_ISDIR(st.st_mode))
        kind = QStringLiteral("フォルダ");
    else if (S_ISFIFO(st.st_mode))
        kind = QStringLiteral("名前付きパイプ");
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        kind = QStringLiteral("デバイス");
    else if (S_ISSOCK(st.st_mode))
        kind = QStringLiteral("ソケット");
    else
        return NotRegularText(path);
    return QStringLiteral("'%1' はファイルではなく%2のため、開けません。").arg(path, kind);
}

void RegularFile::RequireRegularOrMissing(const QString& path)
{
    if (IsOtherThanRegular(path))
        throw DaoError(-1, NotRegularText(path));
}

bool RegularFile::WriteAll(int fd, const char* data, qint64 size, qint64 at)
{
    while (size > 0) {
        const size_t chunk = size_t(std::min<qint64>(size, 1 << 30));
        const ssize_t n = at < 0 ? ::write(fd, data, chunk) : ::pwrite(fd, data, chunk, off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
        if (at >= 0)
            at += n;
    }
    return true;
}
