#pragma once
// Turns the end of the session into a request on the event loop: SIGTERM
// (a logout, a shutdown, "end process" of a task manager) and the session
// manager's request to commit the program's data before the session ends.
//
// The signal handler only writes a byte into a pipe; a socket notifier on
// the pipe's other end calls Request from the event loop, where any code
// may run. The session manager's request calls Request at once, as it
// waits for the program's data to be committed before it goes on.
//
// One watch at a time: it installs the handler and restores the one before
// when it goes.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

class SessionEndWatch final : public QObject
{
public:
    explicit SessionEndWatch(std::function<void()> Request, QObject* Parent = nullptr);
    ~SessionEndWatch() override;
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

private:
    void signalled();

    std::function<void()> m_request;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
