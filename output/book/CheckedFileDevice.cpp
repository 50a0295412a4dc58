/*
 * Writes a file through a raw descriptor and keeps the first failure in m_error. Create or
 * CreateBeside passes its descriptor to opened, which resets the counts; writes then arrive in
 * writeData, and Finish closes the file, compares its size with the bytes counted and gives the
 * verdict. A size that does not match is found only at the close, so ErrorText is complete only
 * after it.
 */
#include "output/book/CheckedFileDevice.h"

#include "platform/DaoError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CheckedFileDevice::~CheckedFileDevice()
{
    closeFile();
}

bool CheckedFileDevice::Create(const QString& Path)
{
    const int fd = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return opened(fd, Path);
}

bool CheckedFileDevice::CreateBeside(const QString& Target)
{
    const QFileInfo target(Target);
    QString name = target.fileName();
    // Room for the rest within the 255 bytes of a file name.
    while (QFile::encodeName(name).size() > 200)
        name.chop(1);
    // mkostemp replaces the six X in this array itself, so afterwards pattern holds the name of
    // the created file.
    QByteArray pattern =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/~~~") + name + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    return opened(fd, fd >= 0 ? QFile::decodeName(pattern) : Target);
}

bool CheckedFileDevice::opened(int Fd, const QString& Path)
{
    m_path = Path;
    m_written = 0;
    m_size = -1;
    m_error = Fd < 0 ? errno : 0;
    m_fd = Fd;
    if (Fd < 0)
        return false;
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

qint64 CheckedFileDevice::writeData(const char* Data, qint64 Size)
{
    if (m_error != 0 || m_fd < 0)
        return -1;
    qint64 left = Size;
    while (left > 0) {
        // A call may take fewer bytes than asked; the loop goes on with the rest.
        const ssize_t n = ::write(m_fd, Data, size_t(std::min<qint64>(left, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return -1;
        }
        Data += n;
        left -= n;
        m_written += n;
    }
    return Size;
}

void CheckedFileDevice::closeFile()
{
    if (m_fd < 0)
        return;
    struct stat info;
    if (::fstat(m_fd, &info) == 0)
        m_size = info.st_size;
    // An error that shows only at the close counts too, unless an earlier one is already kept.
    if (::close(m_fd) != 0 && m_error == 0)
        m_error = errno;
    m_fd = -1;
    // 1000 bytes counted and a size of 996 end here, as does a failed fstat, which leaves m_size
    // at -1.
    if (m_error == 0 && m_size != m_written)
        m_error = -1;
}

void CheckedFileDevice::close()
{
    closeFile();
    QIODevice::close();
}

bool CheckedFileDevice::Finish()
{
    close();
    return m_error == 0 && !m_path.isEmpty();
}

QString CheckedFileDevice::ErrorText() const
{
    if (m_error == ENOSPC || m_error == EDQUOT || m_error == EFBIG)
        return DaoError::Standard(DaoErr::DiskFull, m_path).Description();
    if (m_error == -1)
        return QStringLiteral("'%1' に書き込めません。書き込んだ %2 バイトのうち %3 バイトしかありません。")
            .arg(m_path)
            .arg(m_written)
            .arg(m_size);
    if (m_error != 0)
        return QStringLiteral("'%1' に書き込めません。%2").arg(m_path, QString::fromLocal8Bit(std::strerror(m_error)));
    return QString();
}
