#include "data/RegistryListLock.h"

#include "data/clsRegistry.h"
#include "platform/FileShareLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

namespace {

// How long a sibling may hold the lock before the user is told: a moment
// when it is stopped (or not known), longer when it runs (it may be making
// a long change, such as the first copy of the per-user data files, on a
// busy machine); and how long each further wait the user asks for lasts
// (milliseconds).
constexpr qint64 kMoment = 1000;
constexpr qint64 kRunningHolder = 10000;
constexpr qint64 kFurtherWait = 5000;

struct KeptChange {
    QString what;
    std::function<void()> change;
};

struct State {
    int depth = 0;          // live locks of the outermost acquisition, nested ones included
    bool held = false;      // whether the outermost acquisition holds the lock
    bool acquiring = false; // an outermost acquisition is waiting or asking
    bool goingOn = false;   // the user chose to go on without the lock
    QStringList ways;       // how the outermost acquisitions went (Ways)
    QString lastWay;        // the last of them, and how many times in a row
    int lastWayCount = 0;
    RegistryListLock::BusyHandler handler;
    RegistryListLock::WaitClock clock;
    QList<KeptChange> kept;
};

State& state()
{
    static State s;
    return s;
}

FileShareLock& lockFile()
{
    static FileShareLock file;
    return file;
}

QString lockName()
{
    return clsRegistry::StorageFile(HKEY_CURRENT_USER) + QStringLiteral(".lists.lock");
}

QString processName(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
}

enum class Take { Taken, NoFile, Busy };

// Notes how an outermost acquisition went (the latest ones only; the same
// way again and again once, with its count).
void noteWay(const QString& way)
{
    State& s = state();
    if (!s.ways.isEmpty() && way == s.lastWay) {
        s.ways.last() = QStringLiteral("%1 (%2 times)").arg(way).arg(++s.lastWayCount);
        return;
    }
    s.lastWay = way;
    s.lastWayCount = 1;
    s.ways << way;
    if (s.ways.size() > 50)
        s.ways.removeFirst();
}

QString holderText(qint64 holder)
{
    return holder > 0 ? QStringLiteral("process %1").arg(holder) : QStringLiteral("an unknown process");
}

Take tryTake()
{
    const QString name = lockName();
    if (lockFile().OpenWriteDenyWrite(name, true)) {
        // The holder's id, for the word another instance gives while it
        // waits (the lock belongs to the open file, not to this writer):
        // one write of a fixed width over the earlier holder's, so that a
        // holder stopped at any moment leaves a whole id.
        QFile f(name);
        if (f.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            f.write(QByteArray::number(qint64(::getpid())).leftJustified(20, ' '));
        return Take::Taken;
    }
    const int error = errno;
    if (QFileInfo(name).isFile())
        return Take::Busy;
    noteWay(QStringLiteral("not shared: the lock file '%1' could not be made (%2); the changes go on without it")
                .arg(name, QString::fromLocal8Bit(std::strerror(error))));
    return Take::NoFile;
}

// Whether the process runs (is neither stopped nor traced).
bool running(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype end = stat.lastIndexOf(')');
    const char state = end >= 0 && end + 2 < stat.size() ? stat.at(end + 2) : 'T';
    return state != 'T' && state != 't';
}

qint64 now()
{
    const RegistryListLock::WaitClock& clock = state().clock;
    if (clock.Now)
        return clock.Now();
    static QElapsedTimer real;
    if (!real.isValid())
        real.start();
    return real.elapsed();
}

void pause(qint64 milliseconds)
{
    const RegistryListLock::WaitClock& clock = state().clock;
    if (clock.Pause)
        clock.Pause(milliseconds);
    else
        ::usleep(useconds_t(milliseconds * 1000));
}

// Tries for up to the given time; when patient, for as long as a running
// holder may take.
Take tryFor(qint64 milliseconds, bool patient)
{
    const qint64 start = now();
    qint64 looked = -1; // when the holder was last looked at
    for (;;) {
        const Take t = tryTake();
        if (t != Take::Busy)
            return t;
        const qint64 elapsed = now() - start;
        if (elapsed >= kRunningHolder)
            return t;
        if (elapsed >= milliseconds) {
            if (!patient)
                return t;
            if (looked < 0 || elapsed - looked >= 100) {
                looked = elapsed;
                const qint64 holder = RegistryListLock::Holder();
                if (holder <= 0 || !running(holder))
                    return t;
            }
        }
        pause(2);
    }
}

// The outermost acquisition: whether the changes may be made.
bool acquire(bool ask)
{
    State& s = state();
    QDir().mkpath(QFileInfo(clsRegistry::StorageFile(HKEY_CURRENT_USER)).absolutePath());
    const qint64 start = now();
    Take t = tryTake();
    if (t == Take::Busy && s.goingOn && !ask) {
        noteWay(QStringLiteral("kept: held by %1, tried once since the user chose to go on without the lock")
                    .arg(holderText(RegistryListLock::Holder())));
        return false;
    }
    if (t == Take::Busy)
        t = tryFor(kMoment, true);
    while (t == Take::Busy) {
        if (!s.handler) {
            noteWay(QStringLiteral("kept: held by %1 for %2 ms, and no handler to ask")
                        .arg(holderText(RegistryListLock::Holder()))
                        .arg(now() - start));
            s.goingOn = true;
            return false;
        }
        const qint64 holder = RegistryListLock::Holder();
        if (s.handler(holder) != RegistryListLock::Busy::Wait) {
            noteWay(QStringLiteral("kept: held by %1 for %2 ms, and the handler gave it up")
                        .arg(holderText(holder))
                        .arg(now() - start));
            s.goingOn = true;
            return false;
        }
        t = tryFor(kFurtherWait, false);
    }
    if (t == Take::Taken)
        noteWay(now() == start ? QStringLiteral("taken at once")
                               : QStringLiteral("taken after %1 ms").arg(now() - start));
    s.goingOn = false;
    return true;
}

void runKept()
{
    State& s = state();
    while (!s.kept.isEmpty()) {
        const KeptChange next = s.kept.takeFirst();
        next.change();
    }
}

// The end of the outermost acquisition.
void release()
{
    State& s = state();
    s.depth = 0;
    s.held = false;
    if (!lockFile().IsOpen())
        return;
    // The settings store takes a file as unchanged when its size and its
    // time to the millisecond are: the next holder's writes come at least a
    // millisecond after these.
    ::usleep(2000);
    lockFile().Close();
}

} // namespace

void RegistryListLock::SetWaitClock(WaitClock clock)
{
    state().clock = std::move(clock);
}

void RegistryListLock::SetBusyHandler(BusyHandler handler)
{
    state().handler = std::move(handler);
    state().goingOn = false; // the choice was the earlier handler's user's
}

RegistryListLock::RegistryListLock()
{
    State& s = state();
    if (s.depth > 0) {
        ++s.depth;
        m_counted = true;
        m_held = s.held;
        return;
    }
    if (s.acquiring) {
        // A change made while the user is asked about the lock is kept.
        noteWay(QStringLiteral("kept: made while the user is asked about the lock"));
        return;
    }
    s.acquiring = true;
    const bool held = acquire(false);
    s.acquiring = false;
    s.depth = 1;
    s.held = held;
    m_counted = true;
    m_held = held;
    if (held)
        runKept();
}

RegistryListLock::~RegistryListLock()
{
    if (m_counted && --state().depth == 0)
        release();
}

bool RegistryListLock::Change(const QString& what, std::function<void()> change)
{
    {
        const RegistryListLock lock;
        if (lock.Held()) {
            change();
            return true;
        }
    }
    state().kept.append(KeptChange{what, std::move(change)});
    return false;
}

QStringList RegistryListLock::Kept()
{
    QStringList texts;
    for (const KeptChange& k : state().kept) {
        if (!texts.contains(k.what))
            texts << k.what;
    }
    return texts;
}

bool RegistryListLock::WriteKept(bool ask)
{
    State& s = state();
    if (s.kept.isEmpty())
        return true;
    if (s.depth > 0 || s.acquiring)
        return false;
    s.acquiring = true;
    const Take t = ask ? Take::Busy : tryTake();
    const bool held = ask ? acquire(true) : t != Take::Busy;
    if (!ask && t == Take::Taken)
        noteWay(QStringLiteral("taken at once"));
    else if (!ask && t == Take::Busy)
        noteWay(QStringLiteral("kept: held by %1, tried once to write the kept changes")
                    .arg(holderText(RegistryListLock::Holder())));
    if (held)
        s.goingOn = false;
    s.acquiring = false;
    if (!held)
        return false;
    s.depth = 1;
    s.held = true;
    runKept();
    release();
    return s.kept.isEmpty();
}

QStringList RegistryListLock::Ways()
{
    return std::exchange(state().ways, {});
}

QStringList RegistryListLock::DropKept()
{
    const QStringList texts = Kept();
    state().kept.clear();
    return texts;
}

qint64 RegistryListLock::Holder()
{
    QFile f(lockName());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return 0;
    // An id left by an earlier holder may name an unrelated process by now.
    const QString name = processName(pid);
    return !name.isEmpty() && name == processName(::getpid()) ? pid : 0;
}
