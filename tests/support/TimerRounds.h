#pragma once
// A wait for something the program does on a timer of its own (a retry, a
// close asked again), bounded by the rounds of that timer, never by the
// clock: a test that waits for the program's second try never waits for a
// third, and fails then, however slow or fast the machine.
//
// The rounds are the timer events that reach the timers of the given object
// name (every timer's when none is given) while the counter lives. A timer
// of that name that never runs (the fault a test may be looking for) would
// leave the wait without an end: a wall-clock cap far above any normal wait
// (a minute unless said) ends it then, and Why() says which bound ended it.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>

class TimerRounds : public QObject
{
public:
    explicit TimerRounds(const QString& TimerName = QString(), int CapMilliseconds = 60000)
        : m_name(TimerName), m_capMs(CapMilliseconds)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerRounds() override { QCoreApplication::instance()->removeEventFilter(this); }

    int count() const { return m_count; }

    // Handles events, waiting for each, until Done holds or Rounds more
    // rounds (or the cap) have passed; whether Done holds.
    template <class Pred>
    bool until(Pred Done, int Rounds)
    {
        const int first = m_count;
        const int last = m_count + Rounds;
        QTimer cap;
        cap.setSingleShot(true);
        bool capped = false;
        QObject::connect(&cap, &QTimer::timeout, [&capped] { capped = true; });
        m_cap = &cap;
        cap.start(m_capMs);
        while (!Done()) {
            if (m_count >= last || capped) {
                m_cap = nullptr;
                const bool done = Done();
                if (!done)
                    m_why = capped ? QStringLiteral("%1 of %2 rounds of the timer%3 in %4 s")
                                         .arg(m_count - first)
                                         .arg(Rounds)
                                         .arg(m_name.isEmpty() ? QString() : QStringLiteral(" ") + m_name)
                                         .arg(m_capMs / 1000)
                                   : QStringLiteral("%1 rounds of the timer%2")
                                         .arg(Rounds)
                                         .arg(m_name.isEmpty() ? QString() : QStringLiteral(" ") + m_name);
                return done;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        m_cap = nullptr;
        return true;
    }
    // What ended the last wait that failed.
    QString Why() const { return m_why; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Timer && Watched != m_cap && (m_name.isEmpty() || Watched->objectName() == m_name))
            ++m_count;
        return false;
    }

private:
    QString m_name;
    int m_capMs;
    QObject* m_cap = nullptr;
    QString m_why;
    int m_count = 0;
};
