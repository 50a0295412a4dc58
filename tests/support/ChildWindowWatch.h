#pragma once
// In a child that runs the program with its real windows (a role, see
// TestChild.h): tells the test every message box the program shows, as it
// shows, and tells it when the child has gone a long while without a word,
// naming the windows on screen. The test's waits then fail at once with
// that word instead of waiting on a box nobody answers.
//
// The stuck word is the last resort for a wait on anything but a box (a
// dialog a close left open, say): it comes after Rounds rounds of the
// watch's timer (20 ms each while the child's event loop runs, so about
// half a minute for the default; slower on a loaded machine, never sooner)
// in which the child neither told nor heard a word. Where the child knows
// it should be ending (a close request has come, its window has gone),
// boundEnding makes the word come a few seconds after that moment,
// whatever is said meanwhile. A child blocked outside its event loop says
// nothing; the test's wall-clock cap (TestChild::setCap) ends that wait.

#include "support/TestChild.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class ChildWindowWatch final : public QObject
{
public:
    explicit ChildWindowWatch(int Rounds = 1500) : m_rounds(Rounds)
    {
        qApp->installEventFilter(this);
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { round(); });
        m_timer.start();
    }
    ~ChildWindowWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show) {
            auto* box = qobject_cast<QMessageBox*>(Watched);
            if (box && !m_seen.contains(box)) {
                m_seen << box;
                TestChild::TellShown(box->text());
            }
        }
        return false;
    }

    // Once Ending tells why the child should be ending (a text, empty while
    // it should not), the child that still runs Rounds rounds later tells
    // the test it is stuck, with that text and what is on screen.
    void boundEnding(std::function<QString()> Ending, int Rounds = 500)
    {
        m_ending = std::move(Ending);
        m_endingRounds = Rounds;
    }

private:
    void round()
    {
        if (m_ending && m_endingSince >= 0 && ++m_endingSince == m_endingRounds && !m_toldStuck) {
            m_toldStuck = true;
            TestChild::TellStuck(m_endingWhy + QStringLiteral(", and %1 rounds later it still runs; ").arg(m_endingRounds)
                                 + onScreen());
        } else if (m_ending && m_endingSince < 0) {
            m_endingWhy = m_ending();
            if (!m_endingWhy.isEmpty())
                m_endingSince = 0;
        }
        const int words = TestChild::WordsTold() + TestChild::WordsHeard();
        if (words != m_words) {
            m_words = words;
            m_quiet = 0;
            return;
        }
        // Told once: the word itself would start the count again.
        if (++m_quiet == m_rounds && !m_toldStuck) {
            m_toldStuck = true;
            TestChild::TellStuck(QStringLiteral("no word for %1 rounds of its watch; ").arg(m_rounds) + onScreen());
        }
    }

    // The windows the child shows: the modal one first.
    QString onScreen() const
    {
        QStringList shown;
        const auto name = [](QWidget* w) {
            QString n = QString::fromLatin1(w->metaObject()->className());
            if (!w->objectName().isEmpty())
                n += QLatin1Char(' ') + w->objectName();
            if (!w->windowTitle().isEmpty())
                n += QStringLiteral(" 「") + w->windowTitle() + QStringLiteral("」");
            if (auto* box = qobject_cast<QMessageBox*>(w))
                n += QStringLiteral(": ") + box->text();
            return n;
        };
        if (QWidget* modal = QApplication::activeModalWidget())
            shown << QStringLiteral("modal ") + name(modal);
        if (QWidget* popup = QApplication::activePopupWidget())
            shown << QStringLiteral("pop-up ") + name(popup);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << name(w);
        return QStringLiteral("on screen: %1")
            .arg(shown.isEmpty() ? QStringLiteral("no window") : shown.join(QStringLiteral("; ")));
    }

    QTimer m_timer;
    QList<QPointer<QObject>> m_seen;
    int m_rounds;
    std::function<QString()> m_ending;
    QString m_endingWhy;
    int m_endingRounds = 0;
    int m_endingSince = -1;
    bool m_toldStuck = false;
    int m_words = -1;
    int m_quiet = 0;
};
