#pragma once
// Turns the end of the session into requests on the event loop.
//
// SIGTERM (a logout, a shutdown, "end process" of a task manager), SIGHUP
// (the terminal the program was started from was closed) and SIGINT (Ctrl+C
// there) are requests to end the program: Request runs. The signal handler
// only writes a byte into a pipe; a socket notifier on the pipe's other end
// calls Request from the event loop, where any code may run. A signal that
// comes while the program is inside the start or a modal window is seen by
// the event loop that runs there.
//
// The session manager's end of the session (its Die at the end of a logout)
// reaches the program as Qt's quit of the application, which would close
// the windows the ordinary way, asking the user about unsaved edits that
// nobody is there to answer. The program never quits by itself (it ends when
// its window has closed), so a quit that comes while Request takes it (true:
// the program ends by itself) is the same request as SIGTERM and goes no
// further; one that Request does not take (the window's close is over) ends
// the event loop as usual.
//
// The session manager's request to commit the program's data (sent when a
// logout begins, which the user may still cancel, and when the session is
// saved) runs Commit: the program keeps what it would lose and goes on; it
// is not a request to end it (the session's end follows as Die or SIGTERM).
// Commit answers with a word when what it would lose is in no file the next
// start finds (a full disk, say), empty otherwise: the session manager is
// then told that the save failed, and a logout under way is cancelled, so
// that a session that ends what is left can hold or warn instead; where the
// session lets the program speak to the user, the word is shown once the
// session manager has its answer (a session that ends the program soon
// after its request has the answer first).
//
// Requested() tells whether a request has come, so that one made before
// the window that answers it exists can be made on it once it does.
//
// One watch at a time: it installs the handlers and restores the ones
// before when it goes.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSessionManager;
class QSocketNotifier;

class SessionEndWatch final : public QObject
{
public:
    SessionEndWatch(std::function<bool()> Request, std::function<QString()> Commit, QObject* Parent = nullptr);
    ~SessionEndWatch() override;
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

    // What the session manager's commit request runs (the request itself
    // cannot be made outside a session): Commit's word.
    QString CommitData();
    // Whether a request to end the program has come.
    bool Requested() const { return m_requested; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void signalled();
    void commitRequested(QSessionManager& Manager);
    bool request();

    std::function<bool()> m_request;
    std::function<QString()> m_commit;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_requested = false;
};
