#pragma once
// Another program that holds a file for writing, in a child process (see
// support/TestChild.h), and a clock that counts how long the opens of the
// test wait on it in all (HeldFileWait) without sleeping.

#include "platform/HeldFileWait.h"
#include "support/TestChild.h"
#include "support/TestWaitClock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

// "BeginTransaction" <kind> <file>: an SQLite shell's "BEGIN <kind>" on the
// database file, held: EXCLUSIVE keeps every reader out, IMMEDIATE (a
// writer at work in its transaction, before its commit) lets readers in.
// 1 when the transaction began.
inline int childBeginTransaction(const QStringList& Args)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Args.value(1)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 0;
    const QByteArray begin = "BEGIN " + Args.value(0).toLatin1();
    return sqlite3_exec(db, begin.constData(), nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 0;
}
inline const bool childBeginTransactionRegistered = TestChild::Register("BeginTransaction", childBeginTransaction);

// Takes (F_RDLCK, F_WRLCK) or releases (F_UNLCK) a record lock of the
// process on Length bytes of the open file Fd from Start (0: to the end of
// any file), as programs other than this one lock files; false when
// another holds a lock in the way.
inline bool recordLock(int Fd, short Type, off_t Start = 0, off_t Length = 0)
{
    struct flock fl = {};
    fl.l_type = Type;
    fl.l_whence = SEEK_SET;
    fl.l_start = Start;
    fl.l_len = Length;
    return ::fcntl(Fd, F_SETLK, &fl) == 0;
}

// "HoldWriteLock" <file>: a write lock of the process on the whole file, as
// a program that writes the file takes it; 1 when taken.
inline int childHoldWriteLock(const QStringList& Args)
{
    const int fd = ::open(QFile::encodeName(Args.value(0)).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 0;
    return recordLock(fd, F_WRLCK) ? 1 : 0; // the descriptor stays open with the process
}
inline const bool childHoldWriteLockRegistered = TestChild::Register("HoldWriteLock", childHoldWriteLock);

// How a holder child shows that it holds the file.
enum class HolderKind
{
    Lock,          // a routine that returns 1 once it holds the file
    HalfDoneWrite, // one that leaves a write half done (platform/HalfDoneWrite.h): its word "written"
};

// Starts Holder, a child that holds a file, and waits until it holds it,
// as its Kind shows.
inline ::testing::AssertionResult holdsTheFile(TestChild& Holder, HolderKind Kind = HolderKind::Lock)
{
    if (Kind == HolderKind::HalfDoneWrite) {
        Holder.launch();
        if (Holder.heard("written"))
            return ::testing::AssertionSuccess();
    } else if (Holder.start() == 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the holder did not take the file: " << Holder.Why().toStdString();
}

// While it lives, the waits of HeldFileWait pause on a clock of their own
// that only their pauses move: nothing sleeps, and Waited() is how long
// they waited in all. EachPause (when given) runs at every pause, as what
// another program does while the open waits. Waits that go on past
// CapMilliseconds of that clock or CapRounds pauses (far above the few
// seconds and hundreds of rounds the opens of a test wait in all) would
// never end, their rounds costing no time: the test fails there and the
// test program ends at once, instead of turning for ever.
class CountedWaits
{
public:
    static constexpr qint64 CapMilliseconds = 60000;
    static constexpr int CapRounds = 20000;

    explicit CountedWaits(std::function<void()> EachPause = {}) : m_eachPause(std::move(EachPause))
    {
        HeldFileWait::SetClock({[this] { return m_waited; },
                                [this](qint64 milliseconds) {
                                    m_waited += milliseconds;
                                    if (m_waited > CapMilliseconds || ++m_rounds > CapRounds)
                                        endAtTheCap();
                                    if (m_eachPause)
                                        m_eachPause();
                                }});
    }
    ~CountedWaits() { HeldFileWait::SetClock(TestWaitClock()); }
    CountedWaits(const CountedWaits&) = delete;
    CountedWaits& operator=(const CountedWaits&) = delete;

    qint64 Waited() const { return m_waited; }

private:
    // Inside the table engine's call of a wait nothing may be thrown.
    [[noreturn]] static void endAtTheCap()
    {
        ADD_FAILURE() << "the waits on a held file went on past " << CapMilliseconds << " ms of their clock or "
                      << CapRounds << " rounds: a wait without its end";
        std::fflush(nullptr);
        std::_Exit(1);
    }

    qint64 m_waited = 0;
    int m_rounds = 0;
    std::function<void()> m_eachPause;
};

// For the rest of a role's run, the waits of HeldFileWait last Factor times
// as long as the program's, on real time: a role whose test ends the wait by
// the session's end then meets the request inside the wait, whatever the
// machine's load, not after the budget ran out.
inline void SlowHeldFileWaits(int Factor)
{
    HeldFileWait::SetClock({[Factor] {
                                static QElapsedTimer clock;
                                if (!clock.isValid())
                                    clock.start();
                                return clock.elapsed() / Factor;
                            },
                            [](qint64 milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }});
}

// In a role: every line the program writes to its log (a word that a close
// request answered unseen, among others) goes to its standard output as
// well, on a line of its own after "kel-log ", where the test reads it
// (TestChild::Output), and to the error output as before.
inline void LogIntoOutput()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Text) {
        const QByteArray line = Text.toUtf8();
        std::fprintf(stdout, "\nkel-log %s\n", line.constData());
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", line.constData());
    });
}
