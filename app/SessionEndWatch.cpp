#include "app/SessionEndWatch.h"

#include "platform/MessageBoxService.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <iterator>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe between the handler and the notifier: [0] read, [1] written.
int g_pipe[2] = {-1, -1};

// The signals that end the program, and the handlers they had before.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction g_previous[std::size(kSignals)];

extern "C" void onTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request: the byte may go.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEndWatch::SessionEndWatch(std::function<bool()> Request, std::function<QString()> Commit, QObject* Parent)
    : QObject(Parent), m_request(std::move(Request)), m_commit(std::move(Commit))
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
    }
    if (g_pipe[0] >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { signalled(); });
        struct sigaction action = {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
#ifndef QT_NO_SESSIONMANAGER
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager& Manager) { commitRequested(Manager); });
    }
#endif
}

SessionEndWatch::~SessionEndWatch()
{
    if (m_notifier)
        for (size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

QString SessionEndWatch::CommitData()
{
    return m_commit ? m_commit() : QString();
}

void SessionEndWatch::commitRequested([[maybe_unused]] QSessionManager& Manager)
{
    const QString word = CommitData();
    if (word.isEmpty())
        return;
#ifndef QT_NO_SESSIONMANAGER
    // Asked before the answer: the session manager lets the program speak
    // to the user (the request waits for its leave), and then has the
    // cancel of a logout with the end of that leave. The answer goes as the
    // request returns (the save done, unsuccessful); the word comes after.
    const bool speak = Manager.allowsErrorInteraction();
    Manager.cancel();
    if (speak)
        QTimer::singleShot(0, this, [word] { MsgBox(word, MessageBoxService::Exclamation); });
#endif
}

bool SessionEndWatch::eventFilter(QObject* Watched, QEvent* Event)
{
    // The quit goes no further when the request takes it: the window closes
    // unattended and the program then ends by itself.
    if (Event->type() == QEvent::Quit && Watched == QCoreApplication::instance())
        return request();
    return false;
}

void SessionEndWatch::signalled()
{
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    request();
}

bool SessionEndWatch::request()
{
    m_requested = true;
    return m_request && m_request();
}
