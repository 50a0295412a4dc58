#pragma once
// The append-only attribute of a file (chattr +a) for a test: set while the
// object lives and taken off at its end, so that the test's folder can be
// removed (a file with the attribute cannot be, by anyone).
//
// Only a process with CAP_LINUX_IMMUTABLE (root) may set it, and only on a
// file system that keeps it (ext4, xfs, btrfs; not tmpfs): Why() then says
// what refused it, for the test's skip.

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class AppendOnlyFlag
{
public:
    explicit AppendOnlyFlag(const QString& Path) : m_path(Path)
    {
        const int error = change(true);
        m_set = error == 0;
        if (error == EPERM)
            m_why = QStringLiteral("setting the append-only attribute needs CAP_LINUX_IMMUTABLE, "
                                   "which this process (not root) lacks");
        else if (error != 0)
            m_why = QStringLiteral("the file system of the test's folder keeps no append-only attribute: ")
                    + QString::fromLocal8Bit(std::strerror(error));
    }
    ~AppendOnlyFlag()
    {
        if (m_set)
            change(false);
    }
    AppendOnlyFlag(const AppendOnlyFlag&) = delete;
    AppendOnlyFlag& operator=(const AppendOnlyFlag&) = delete;

    // Why the attribute could not be set; "" when it is set.
    QString Why() const { return m_why; }

private:
    // 0 or the errno value of the failure.
    int change(bool On) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno;
        int flags = 0;
        int error = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
            error = errno;
        } else {
            flags = On ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
                error = errno;
        }
        ::close(fd);
        return error;
    }

    QString m_path;
    bool m_set = false;
    QString m_why;
};
