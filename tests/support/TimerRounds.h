#pragma once
// A wait for something the program does on a timer of its own (a retry, a
// close asked again), bounded by the rounds of that timer, never by the
// clock: a test that waits for the program's second try never waits for a
// third, and fails then, however slow or fast the machine.
//
// The rounds are the timer events that reach the timers of the given object
// name (every timer's when none is given) while the counter lives.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>

class TimerRounds : public QObject
{
public:
    explicit TimerRounds(const QString& TimerName = QString()) : m_name(TimerName)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerRounds() override { QCoreApplication::instance()->removeEventFilter(this); }

    int count() const { return m_count; }

    // Handles events, waiting for each, until Done holds or Rounds more
    // rounds have passed; whether Done holds.
    template <class Pred>
    bool until(Pred Done, int Rounds)
    {
        const int last = m_count + Rounds;
        while (!Done()) {
            if (m_count >= last)
                return Done();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Timer && (m_name.isEmpty() || Watched->objectName() == m_name))
            ++m_count;
        return false;
    }

private:
    QString m_name;
    int m_count = 0;
};
