#pragma once
// Another program that holds a file for writing, in a child process (see
// support/TestChild.h), and a clock that counts how long the opens of the
// test wait on it in all (HeldFileWait) without sleeping.

#include "platform/HeldFileWait.h"
#include "support/TestChild.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QString>

#include <sqlite3.h>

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

// "HoldWriteLock" <file>: a write lock of the process on the whole file, as
// a program that writes the file takes it; 1 when taken.
inline int childHoldWriteLock(const QStringList& Args)
{
    const int fd = ::open(QFile::encodeName(Args.value(0)).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &fl) == 0 ? 1 : 0; // the descriptor stays open with the process
}
inline const bool childHoldWriteLockRegistered = TestChild::Register("HoldWriteLock", childHoldWriteLock);

// While it lives, the waits of HeldFileWait pause on a clock of their own
// that only their pauses move: nothing sleeps, and Waited() is how long
// they waited in all.
class CountedWaits
{
public:
    CountedWaits()
    {
        HeldFileWait::SetClock({[this] { return m_waited; }, [this](qint64 milliseconds) { m_waited += milliseconds; }});
    }
    ~CountedWaits() { HeldFileWait::SetClock({}); }
    CountedWaits(const CountedWaits&) = delete;
    CountedWaits& operator=(const CountedWaits&) = delete;

    qint64 Waited() const { return m_waited; }

private:
    qint64 m_waited = 0;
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
