#pragma once
// A bound on a modal window that a test answers from a timer: when the cap
// (far above the normal time) runs out, the modal window still open is
// rejected, so that a box that never shows or never goes ends the test's
// nested loop in seconds, and Capped() tells the test to fail with a word.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

class ModalCap
{
public:
    explicit ModalCap(int Milliseconds = 20000)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_capped = true;
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        m_timer.start(Milliseconds);
    }
    ModalCap(const ModalCap&) = delete;
    ModalCap& operator=(const ModalCap&) = delete;

    // Stops the cap once the step it bounds has returned.
    void Stop() { m_timer.stop(); }
    bool Capped() const { return m_capped; }

private:
    QTimer m_timer;
    bool m_capped = false;
};
