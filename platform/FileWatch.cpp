#include "platform/FileWatch.h"

#include <QFile>

#include <cerrno>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// File systems whose files another machine or a user-space driver writes
// past the kernel's sight of them: their changes raise no event here.
bool remoteOrDriven(const QByteArray& name)
{
    struct statfs fs;
    if (::statfs(name.constData(), &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x517BUL:     // SMB
    case 0x65735546UL: // FUSE
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x47504653UL: // GPFS
    case 0x0BD00BD0UL: // Lustre
        return true;
    default:
        return false;
    }
}

} // namespace

FileWatch::FileWatch(const QString& Path)
{
    const QByteArray name = QFile::encodeName(Path);
    if (name.isEmpty() || remoteOrDriven(name))
        return;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    // Every change of the file: its bytes (a write, a truncation), its
    // stamp or attributes (a chmod, touch, a link, an extended attribute),
    // and the file renamed or deleted. Opens and reads are no change.
    constexpr uint32_t changes = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
    if (::inotify_add_watch(m_fd, name.constData(), changes) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileWatch::~FileWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileWatch::Quiet()
{
    if (m_fd < 0 || m_moved)
        return false;
    // Any event counts, the queue's overflow and the watch's end included.
    pollfd p{m_fd, POLLIN, 0};
    int n;
    do
        n = ::poll(&p, 1, 0);
    while (n < 0 && errno == EINTR);
    if (n != 0)
        m_moved = true;
    return !m_moved;
}
