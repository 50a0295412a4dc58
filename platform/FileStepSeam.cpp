/*
 * Counts the disk steps reached while a Scope is open and ends the process at the one the
 * environment names. Nested scopes share one process-wide counter, so a step on one thread counts
 * while another thread holds a scope.
 */
#include "platform/FileStepSeam.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>
#include <unistd.h>

namespace {

std::atomic<int> s_open{0};
std::atomic<int> s_reached{0};
QMutex s_trailMutex;
QList<FileStepSeam::Step> s_trail;

// The step at which the process ends (0: none), read once.
int endAt()
{
    static const int at = [] {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue(FileStepSeam::EnvName, &ok);
        return ok && n > 0 ? n : 0;
    }();
    return at;
}

} // namespace

FileStepSeam::Scope::Scope(bool Open) : m_open(Open)
{
    if (m_open)
        ++s_open;
}

FileStepSeam::Scope::~Scope()
{
    if (m_open)
        --s_open;
}

void FileStepSeam::Reach(Step What, const QString&)
{
    if (s_open.load() <= 0)
        return;
    const int n = ++s_reached;
    {
        const QMutexLocker lock(&s_trailMutex);
        s_trail << What;
    }
    // With 3 set, the third counted step exits here, before its caller makes it; n starts at 1, so
    // 0 matches none.
    if (n == endAt())
        ::_exit(EndedExitCode);
}

int FileStepSeam::Reached()
{
    return s_reached.load();
}

QList<FileStepSeam::Step> FileStepSeam::Trail()
{
    const QMutexLocker lock(&s_trailMutex);
    return s_trail;
}
