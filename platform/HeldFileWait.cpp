/*
 * Lets the steps of one open share a waiting budget through a thread-local pointer to the
 * outermost HeldFileWait. Round and ReaderRound choose how long to pause and which counter pays;
 * pauseRound then pauses, asks the handler whether to go on and charges the time measured. Once
 * the handler says no, later rounds return false until that outermost object is destroyed.
 */
#include "platform/HeldFileWait.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// The outermost wait of this thread: the budget of the open under way.
thread_local HeldFileWait* t_budget = nullptr;

std::function<bool()>& whileWaiting()
{
    static std::function<bool()> handler;
    return handler;
}

HeldFileWait::Clock& waitClock()
{
    static HeldFileWait::Clock current;
    return current;
}

qint64 now()
{
    if (waitClock().Now)
        return waitClock().Now();
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed();
}

void pause(qint64 milliseconds)
{
    if (waitClock().Pause)
        waitClock().Pause(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace

std::function<void(const QString&)> HeldFileWait::Waiting;

HeldFileWait::HeldFileWait()
{
    if (!t_budget)
        t_budget = this;
}

HeldFileWait::~HeldFileWait()
{
    // A nested wait did not set t_budget, so its end leaves the outer budget running.
    if (t_budget == this)
        t_budget = nullptr;
}

bool HeldFileWait::Round(const QString& Path)
{
    HeldFileWait* budget = t_budget;
    if (!budget || budget->m_ended || budget->m_waited >= BudgetMilliseconds)
        return false;
    if (budget->m_rounds++ == 0 && Waiting)
        Waiting(Path);
    // The last round is cut to what is left: with 1990 ms waited it asks for 10, not 20. A slow
    // pause or handler can still carry m_waited past the budget.
    return budget->pauseRound(std::min(RoundMilliseconds, BudgetMilliseconds - budget->m_waited), budget->m_waited);
}

bool HeldFileWait::ReaderRound(const QString& Path, qint64& Waited)
{
    HeldFileWait* budget = t_budget;
    if (!budget || budget->m_ended)
        return false;
    if (budget->m_waited < BudgetMilliseconds)
        return Round(Path);
    if (Waited >= CommitMilliseconds)
        return false;
    return budget->pauseRound(std::min(CommitRoundMilliseconds, CommitMilliseconds - Waited), Waited);
}

bool HeldFileWait::pauseRound(qint64 Milliseconds, qint64& Waited)
{
    const qint64 before = now();
    pause(Milliseconds);
    if (const std::function<bool()>& goOn = whileWaiting(); goOn && !goOn())
        m_ended = true;
    // The time measured is charged, not the time asked for, so the handler's own run counts too; a
    // clock that went back adds 0.
    Waited += std::max<qint64>(now() - before, 0);
    return !m_ended;
}

void HeldFileWait::SetWhileWaiting(std::function<bool()> WhileWaiting)
{
    whileWaiting() = std::move(WhileWaiting);
}

bool HeldFileWait::Ended()
{
    return t_budget && t_budget->m_ended;
}

void HeldFileWait::Found(const QString& Path)
{
    if (t_budget && !t_budget->m_found.contains(Path))
        t_budget->m_found.append(Path);
}

bool HeldFileWait::WasFound(const QString& Path)
{
    return t_budget && t_budget->m_found.contains(Path);
}

void HeldFileWait::SetClock(Clock Clock)
{
    waitClock() = std::move(Clock);
}
