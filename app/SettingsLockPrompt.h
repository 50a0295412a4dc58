#pragma once
// The word to the user when another Kel of the same user holds the settings
// lock (RegistryListLock) for more than a moment, as one that is stopped
// (Ctrl+Z in a terminal, a debugger) or hung does.
//
// While it lives it is the lock's busy handler: a message names the other
// Kel (its process id when known) and offers the ways on: Retry waits a
// moment more, Ignore goes on without the shared lists (their changes and
// the other settings are kept and written as soon as the lock is free),
// Abort ends the program (the window is closed as by File > Exit, after the
// change at hand has been kept). A timer writes the kept changes once the
// lock is free. At the end of the program Finish writes what is still kept,
// asking again unless the user chose to end, and says which changes were
// not recorded.

#include "data/RegistryListLock.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

class SettingsLockPrompt : public QObject
{
public:
    // window: the main window, closed when the user chooses to end.
    SettingsLockPrompt(QWidget* window, std::function<void()> written);
    ~SettingsLockPrompt() override;

    // The message shown while the holder (0: unknown) holds the lock.
    static QString BusyText(qint64 holder);
    // The message naming the changes that were not recorded.
    static QString NotRecordedText(qint64 holder, const QStringList& changes);
    // The message at the end of the program while changes are kept.
    static QString ExitText(qint64 holder, const QStringList& changes);

    void Finish();

    // The object name of the timer that writes the kept changes once the
    // lock is free (its rounds are what a wait for those writes counts).
    static constexpr const char* RetryTimerName = "settingsLockRetry";

private:
    RegistryListLock::Busy ask(qint64 holder);

    QPointer<QWidget> m_window;
    std::function<void()> m_written;
    QTimer m_retry;
    bool m_ending = false;
    bool m_finishing = false;
};
