/*
 * Puts a close() in front of the C library's that reports EIO for descriptors inside one folder
 * while active is set. The constructor fills the path and clears the counter before it sets
 * active, so a close on another thread finds both ready.
 */
#include "FailingClose.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<bool> active{false};
std::atomic<int> failed{0};
// The folder's canonical path, set before active.
char folder[PATH_MAX];

using CloseFunction = int (*)(int);

CloseFunction libraryClose()
{
    static const auto function = reinterpret_cast<CloseFunction>(::dlsym(RTLD_NEXT, "close"));
    return function;
}

bool inFolder(int Fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", Fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    const std::size_t length = std::strlen(folder);
    // The slash check keeps look-alikes out: /tmp/a matches /tmp/a/x but not /tmp/ab/x.
    return std::strncmp(target, folder, length) == 0 && target[length] == '/';
}

} // namespace

extern "C" int close(int Fd)
{
    if (active.load() && inFolder(Fd)) {
        // The descriptor is really closed first, so none leaks, and errno is set afterwards
        // because this call may change it.
        libraryClose()(Fd);
        ++failed;
        errno = EIO;
        return -1;
    }
    return libraryClose()(Fd);
}

FailingClose::FailingClose(const QString& Folder)
{
    const QByteArray path = QFile::encodeName(QFileInfo(Folder).canonicalFilePath());
    std::snprintf(folder, sizeof folder, "%s", path.constData());
    failed = 0;
    active = true;
}

FailingClose::~FailingClose()
{
    active = false;
}

int FailingClose::Failed() const
{
    return failed.load();
}
