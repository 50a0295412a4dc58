#pragma once
// The one budget of waiting that an open of a file has for other openers
// that hold the file (another program writing it, a reader keeping a
// journal from being played back, a sibling instance checking it).
//
// An open goes through several steps that may each meet such a holder: the
// journal played back, the lock of the file's one writer, the table
// engine's read of the file, the copy of it. Each of them tried on its own
// for a while, a file that stays held made the open wait the sum of those
// tries; and an open tried again around them multiplied that. Instead one
// open has one budget (BudgetMilliseconds in all, counted only while it
// waits, not while it works): a HeldFileWait made around the whole open
// starts it, and every step that meets a held file waits in rounds of it
// (Round), tried again between rounds, until the holder lets go or the
// budget is spent; after that every step of the same open finds the file
// held at once (a reader's step after a commit's wait, below) and goes on
// without it (a read-only open, a copy, or the in-use failure). A HeldFileWait made inside another (a step that makes
// its own, so that it is bounded when called alone) shares the outer one's
// budget.
//
// A step that must hold the file a moment as its reader once the budget is
// spent (the reader's lock of a read-only open's copy, the first read of a
// read-only open) still waits out a commit of another program: a commit
// lasts milliseconds, and a writer that commits over and over lets readers
// in between its commits. Such a step waits in rounds of the budget while
// it lasts, then in short rounds of a wait of its own (ReaderRound), which
// draws nothing from the budget and ends after CommitMilliseconds: a file
// still held then is held for good, and the step goes on without it.
//
// Between two rounds the program may do what it must while it waits
// (WhileWaiting: paint the windows, hear a close request); when that says
// the wait is to end, the budget ends at once: every later round of the
// same open returns false, a reader's own included.
//
// The budgets belong to the thread that makes them; the settings below are
// the process's.

#include <QString>
#include <QStringList>

#include <functional>

class HeldFileWait
{
public:
    // The whole wait of one open on other openers.
    static constexpr qint64 BudgetMilliseconds = 2000;
    // One round: the pause between two tries of a held file.
    static constexpr qint64 RoundMilliseconds = 20;
    // The own wait of a reader's step once the budget is spent (far above
    // a commit's time), and its round.
    static constexpr qint64 CommitMilliseconds = 1000;
    static constexpr qint64 CommitRoundMilliseconds = 5;

    // Starts the budget of an open, or joins the budget of the open around
    // it; the budget ends with the outermost one.
    HeldFileWait();
    ~HeldFileWait();
    HeldFileWait(const HeldFileWait&) = delete;
    HeldFileWait& operator=(const HeldFileWait&) = delete;

    // In a step that found Path held by another opener: waits one round
    // and returns true when the current budget has time left and its wait
    // was not ended (the step then tries again); false when the step is to
    // go on without the file. False outside any budget. The first round of
    // a budget tells Waiting.
    static bool Round(const QString& Path);
    // In a step that must hold Path a moment as its reader and found it
    // held: a round of the budget (Round) while the budget has time left;
    // once it is spent, a round of the step's own wait, which Waited (0
    // when the step begins) counts. False as Round, and once the step's own
    // wait is spent too.
    static bool ReaderRound(const QString& Path, qint64& Waited);

    // What the program does between two rounds (nothing when empty): true
    // to go on waiting, false to end the wait (a close request came).
    static void SetWhileWaiting(std::function<bool()> WhileWaiting);
    // Whether the wait of the current budget was ended that way: the open
    // under way then gives up with no word of its own (the program ends).
    static bool Ended();

    // Notes that the open under way found the file Path in its place
    // (nothing outside a budget), and whether it did. A file that the open
    // found and that is gone when a later step of it reads it is being
    // replaced by another program, and is waited for; one it never found
    // is not there.
    static void Found(const QString& Path);
    static bool WasFound(const QString& Path);

    // The clock the waits are measured by: Now, milliseconds on a clock that
    // never goes back, and Pause, a pause of so many milliseconds. Without
    // one the real clock and a sleep; a test puts its own to count how long
    // the waits of an open last in all without reading the clock.
    struct Clock
    {
        std::function<qint64()> Now;
        std::function<void(qint64 milliseconds)> Pause;
    };
    static void SetClock(Clock clock);

    // Called with the file's path when a budget begins to wait (its first
    // round): once per open.
    static std::function<void(const QString& Path)> Waiting;

private:
    // Pauses Milliseconds, does what the program does between rounds and
    // adds the time passed to Waited; false when the wait was ended.
    bool pauseRound(qint64 Milliseconds, qint64& Waited);

    qint64 m_waited = 0;
    int m_rounds = 0;
    bool m_ended = false;
    QStringList m_found;
};
