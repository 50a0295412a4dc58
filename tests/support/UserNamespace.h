#pragma once
// A test program started in a user namespace of its own, so that a test
// that mounts (support of tests/app/TestMounts.h) runs for a user who is not
// root wherever the system gives such a namespace.
//
// Asked for by the environment (kEnv), the program enters it first thing in
// its main, while it has no thread yet (the system refuses a process with
// threads): a user namespace whose user is the same (the uid and gid map to
// themselves), with a mount namespace of its own. Of the capabilities the
// namespace gives, the program keeps only the one that mounts
// (CAP_SYS_ADMIN), so that files and folders refuse it as they refuse the
// user; the processes it starts have none.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace UserNamespace {

inline constexpr const char* kEnv = "KEL_TEST_USER_NAMESPACE";

// Whether this process was asked to run in it (kept at the start: the
// variable is gone from the environment then).
inline bool& AskedAtStart()
{
    static bool asked = false;
    return asked;
}
inline bool Asked()
{
    return AskedAtStart();
}

// Why entering failed ("" when it was entered, or not asked for); kept for
// the test that mounts, which says it when its mount is refused.
inline QString& EnterFailure()
{
    static QString why;
    return why;
}

// In main, first: enters the namespace when asked.
inline void EnterIfAsked()
{
    const char* value = std::getenv(kEnv);
    if (!value || !*value)
        return;
    AskedAtStart() = true;
    // The programs the test starts share its namespaces: were they to enter
    // ones of their own, a mount the test drops would stay up for them.
    ::unsetenv(kEnv);
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        EnterFailure() = QStringLiteral("no user namespace of its own: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const auto write = [](const char* Path, const QByteArray& Text) {
        QFile f(QString::fromLatin1(Path));
        return f.open(QIODevice::WriteOnly) && f.write(Text) == Text.size();
    };
    if (!write("/proc/self/setgroups", "deny") || !write("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
        || !write("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1")) {
        EnterFailure() = QStringLiteral("the user namespace's user cannot be set");
        return;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    data[CAP_SYS_ADMIN / 32].effective = data[CAP_SYS_ADMIN / 32].permitted = 1u << (CAP_SYS_ADMIN % 32);
    if (::syscall(SYS_capset, &header, data) != 0)
        EnterFailure() = QStringLiteral("the capabilities cannot be set: ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace UserNamespace
