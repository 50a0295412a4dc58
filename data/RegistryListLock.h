#pragma once
// A lock over the per-user settings file for every change of it, above all
// the change of a list that several instances of the program keep in it
// (the recent files, the records of working copies).
//
// Such a change reads the list and writes it back: two instances doing so
// at once would each write the list without the other's entry. While a
// RegistryListLock is held, no other instance changes the settings: the
// lock is the exclusive lock (FileShareLock) on a file beside the settings
// file ("<settings file>.lists.lock", holding the holder's process id; a
// killed holder's lock ends with it). The settings object reads the file
// afresh at every read and writes each value at once, so a list read under
// the lock is the one on disk. The settings store takes a lock of its own
// for each write and waits for it without a bound; since every write of the
// program is made under this lock, a sibling inside the store's lock holds
// this one too, and nobody waits for the store's lock while a sibling is
// stopped inside it.
//
// The lock nests within a process: an inner one takes nothing and is held
// exactly when the outer one is.
//
// Nothing waits on a sibling without a bound and without a word: when
// another instance holds the lock for more than a moment (a second when it
// is stopped or not known, ten when it runs: it is hung), the busy handler
// that the program sets is asked (holder's process id, 0 when unknown):
// Wait tries for a few seconds more and asks again; GoOn and End give up
// the lock. From then on ("going on without the lock") every
// later acquisition tries once and never waits nor asks, until the lock is
// had again. Without a handler the program goes on at once.
//
// A change is never made without the lock: Change runs it under the lock,
// or keeps it (with a text naming it for the user) and runs the kept
// changes in order, on the settings as they are then, at the next moment
// the lock is had (any later acquisition, or WriteKept).
//
// A settings folder where the lock file cannot be made is not shared with
// anyone: the change goes on as if the lock were held.

#include <QString>
#include <QStringList>

#include <functional>

class RegistryListLock
{
public:
    enum class Busy { Wait, GoOn, End };
    using BusyHandler = std::function<Busy(qint64 holder)>;
    // Installs the handler (an empty one: none); a choice to go on made to
    // the earlier one no longer holds.
    static void SetBusyHandler(BusyHandler handler);

    // The clock the waits for the lock are measured by: Now, milliseconds on
    // a clock that never goes back, and Pause, a pause of so many
    // milliseconds between two tries. Without one (the program) the real
    // clock and sleep; a test puts its own to count how long the waits last
    // without reading the clock.
    struct WaitClock {
        std::function<qint64()> Now;
        std::function<void(qint64 milliseconds)> Pause;
    };
    static void SetWaitClock(WaitClock clock);

    RegistryListLock();
    ~RegistryListLock();
    RegistryListLock(const RegistryListLock&) = delete;
    RegistryListLock& operator=(const RegistryListLock&) = delete;

    // Whether the changes of this scope may be made (the lock is held, or
    // there is no lock file to be had).
    bool Held() const { return m_held; }

    // Runs change under the lock (true), or keeps it to run at the next
    // moment the lock is had (false). what names it for the user.
    static bool Change(const QString& what, std::function<void()> change);

    // The texts of the changes kept, in order (repeated texts once).
    static QStringList Kept();
    // Tries to take the lock and make the kept changes: once without waiting
    // (ask false), or as an acquisition that waits and asks even while going
    // on without the lock (ask true, at the end of the program). True when
    // none is left. Nothing is done inside a held or asking acquisition.
    static bool WriteKept(bool ask = false);
    // Forgets the kept changes (the program ends without them); returns
    // their texts.
    static QStringList DropKept();
    // How the outermost acquisitions of this process went since the last
    // call, oldest first (the latest fifty), in words for a log or a test's
    // failure: taken (at once or after a wait), not shared (no lock file
    // could be made), or the change kept: tried once while going on without
    // the lock, no handler to ask, the handler gave the lock up, made while
    // the user is asked, or held when WriteKept tried once.
    static QStringList Ways();
    // The process that holds the lock as far as it is known (its id, written
    // into the lock file by the holder, naming a live process of this
    // program's name), else 0.
    static qint64 Holder();

private:
    bool m_held = false;
    bool m_counted = false;
};
