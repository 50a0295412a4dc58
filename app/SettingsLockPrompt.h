#pragma once
// The word to the user when another Kel of the same user holds the settings
// lock (RegistryListLock) for more than a moment, as one that is stopped
// (Ctrl+Z in a terminal, a debugger) or hung does.
//
// While it lives it is the lock's busy handler: a message names the other
// Kel (its process id when known) and offers the ways on: Retry waits a
// moment more, Ignore goes on without the shared lists (their changes and
// the other settings are kept and written as soon as the lock is free),
// Abort ends the program (end runs once the change at hand has been kept:
// the main window's request to end, carried out even during the start). A timer writes the kept changes once the
// lock is free. At the end of the program Finish writes what is still kept,
// asking again unless the user chose to end, and says which changes were
// not recorded.

#include "data/RegistryListLock.h"

#include <QObject>
#include <QTimer>

#include <functional>

class SettingsLockPrompt : public QObject
{
public:
    // end: runs when the user chooses to end the program.
    SettingsLockPrompt(std::function<void()> end, std::function<void()> written);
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

    std::function<void()> m_end;
    std::function<void()> m_written;
    QTimer m_retry;
    bool m_ending = false;
    bool m_finishing = false;
};
