#pragma once
// Mounts of a test: a folder of the test bound at another (a share, which
// drops with umount -l and leaves its mount point, an empty folder), and a
// small or read-only tmpfs over a folder (a disk that is full, one that is
// read-only; root, who writes past every folder's mode, meets these too).
//
// Every mount is made in a mount namespace of the test process's own,
// entered before its first mount (unshare(CLONE_NEWNS), then every mount
// made private, so that nothing propagates to the machine's): the mounts go
// with the process however it ends (a kill by CTest's timeout, a crash),
// and never stay on the machine. The namespace starts as a copy of the
// machine's mounts, so the tests that run after in the same process see
// the same files. It is the calling thread's (the test's main thread): the
// processes the test starts from it (TestChild) share it; threads that the
// process started before keep the machine's, and none of them works on a
// test's folders.
//
// Where the test's user may not mount (a user who is not root), a test that
// puts its mounts up with KEL_TEST_MOUNT_UP runs again as a whole in a
// child of the test program in a user namespace of its own
// (support/UserNamespace.h), where the user may, and ends with the child's
// outcome; it skips, saying why, only where neither can mount.

#include "support/TestChild.h"
#include "support/UserNamespace.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <utility>

namespace TestMounts {

// Enters the test's own mount namespace (once a process); "" when the
// process is in it, else why not (a test that mounts is skipped then).
inline QString OwnNamespace()
{
    static QString why = [] {
        if (!UserNamespace::EnterFailure().isEmpty())
            return UserNamespace::EnterFailure();
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of its own: ") + QString::fromLocal8Bit(std::strerror(errno));
        // Without this, a mount into a shared mount of the machine (as "/"
        // is under systemd) would show on the machine as well.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("the mounts cannot be made private: ") + QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }();
    return why;
}

// A mount over the folder At while it is up; dropped (umount -l) at the end
// at the latest.
class Mount
{
public:
    // A bind mount of the folder From at At, read-only when said (a share
    // the user may only read).
    static Mount Bind(const QString& From, const QString& At, bool ReadOnly = false)
    {
        return Mount(From, At, QString(), ReadOnly ? MS_RDONLY : 0);
    }
    // A tmpfs of Bytes at At (a few KiB: full as soon as anything is
    // written), read-only when said.
    static Mount Tmpfs(const QString& At, qint64 Bytes, bool ReadOnly = false)
    {
        return Mount(QString(), At, QStringLiteral("size=%1").arg(Bytes), ReadOnly ? MS_RDONLY : 0);
    }

    Mount(Mount&& Other) noexcept
        : m_from(std::move(Other.m_from)), m_at(std::move(Other.m_at)), m_options(std::move(Other.m_options)),
          m_flags(Other.m_flags), m_up(std::exchange(Other.m_up, false))
    {
    }
    ~Mount() { drop(); }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    // Puts it up in the test's own namespace (made first when missing, as At
    // is): "" when it is up, else why not.
    QString up()
    {
        if (m_up)
            return QString();
        if (const QString why = OwnNamespace(); !why.isEmpty())
            return why;
        QDir().mkpath(m_at);
        const QByteArray at = QFile::encodeName(m_at);
        const int done = m_from.isEmpty()
                             ? ::mount("tmpfs", at.constData(), "tmpfs", m_flags, m_options.toLatin1().constData())
                             : ::mount(QFile::encodeName(m_from).constData(), at.constData(), nullptr, MS_BIND, nullptr);
        if (done != 0)
            return QStringLiteral("mounting at '%1' is not permitted here: %2")
                .arg(m_at, QString::fromLocal8Bit(std::strerror(errno)));
        m_up = true;
        // A bind mount takes read-only only from a remount of its own.
        if (!m_from.isEmpty() && (m_flags & MS_RDONLY) != 0
            && ::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            const int error = errno;
            drop();
            return QStringLiteral("a read-only bind mount at '%1' is not permitted here: %2")
                .arg(m_at, QString::fromLocal8Bit(std::strerror(error)));
        }
        return QString();
    }
    // It drops: its mount point stays, as it was before.
    void drop()
    {
        if (m_up && ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH) == 0)
            m_up = false;
    }

private:
    Mount(QString From, QString At, QString Options, unsigned long Flags)
        : m_from(std::move(From)), m_at(std::move(At)), m_options(std::move(Options)), m_flags(Flags)
    {
    }

    QString m_from;
    QString m_at;
    QString m_options;
    unsigned long m_flags = 0;
    bool m_up = false;
};

// The outcome of a test run again in a user namespace of its own.
struct Elsewhere
{
    bool Passed = false;
    bool Skipped = false;
    QString Why; // the skip's reason, or the child's output
};

// Runs the test under way again in a child in a user namespace of its own,
// since its mount was refused here (Why); skipped with Why when it runs in
// one already or is root's (nothing more to gain).
inline Elsewhere RunInAUserNamespace(const QString& Why)
{
    if (UserNamespace::Asked() || ::geteuid() == 0)
        return {false, true, Why};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(UserNamespace::kEnv), QStringLiteral("1"));
    const auto child = TestChild::Role(QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.')
                                           + QString::fromUtf8(test->name()),
                                       env);
    child->launch();
    const bool ended = child->endsWell();
    const QString output = child->Output();
    if (ended && output.contains(QStringLiteral("[  SKIPPED (child) ]")))
        return {false, true, Why + QStringLiteral("; in a user namespace of its own, skipped:\n") + output};
    return {ended, false, child->Why() + QStringLiteral("\n") + output};
}

} // namespace TestMounts

// In a test: Up is an expression that puts the test's mounts up and gives
// "" or why not. Where they are refused, the test runs again in a user
// namespace of its own and ends here with that run's outcome (see above).
#define KEL_TEST_MOUNT_UP(Up)                                                                                          \
    if (const QString kelMountRefused = (Up); !kelMountRefused.isEmpty()) {                                           \
        const TestMounts::Elsewhere kelElsewhere = TestMounts::RunInAUserNamespace(kelMountRefused);                   \
        if (kelElsewhere.Skipped)                                                                                      \
            GTEST_SKIP() << kelElsewhere.Why.toStdString();                                                            \
        ASSERT_TRUE(kelElsewhere.Passed) << "run in a user namespace of its own: " << kelElsewhere.Why.toStdString(); \
        return;                                                                                                        \
    }
