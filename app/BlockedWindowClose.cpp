/*
 * On an X display the constructor looks up the two atoms of the close message and installs the
 * object as an application-wide native event filter only when both exist. From then on
 * nativeEventFilter sees the native events before Qt does, and picks out the close message of the
 * one window while another window is modal. It swallows that message and queues the callback, and
 * the destructor takes the filter out again.
 */
#include "app/BlockedWindowClose.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#ifdef KEL_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define KEL_BLOCKED_CLOSE_XCB 1
#endif

#include <cstdlib>
#include <cstring>

BlockedWindowClose::BlockedWindowClose(QWidget* Window, std::function<void()> Close)
    : m_window(Window), m_close(std::move(Close))
{
#ifdef KEL_BLOCKED_CLOSE_XCB
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto atom = [connection](const char* name) -> std::uint32_t {
        // The second argument asks for existing atoms only, so an unknown name gives 0 and no new
        // atom. The reply is allocated by xcb and must be freed here.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, true, std::uint16_t(std::strlen(name)), name), nullptr);
        const std::uint32_t found = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    m_protocols = atom("WM_PROTOCOLS");
    m_deleteWindow = atom("WM_DELETE_WINDOW");
    if (m_protocols && m_deleteWindow)
        QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

BlockedWindowClose::~BlockedWindowClose()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool BlockedWindowClose::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*)
{
#ifdef KEL_BLOCKED_CLOSE_XCB
    if (EventType != "xcb_generic_event_t" || !m_window)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    // The top bit marks an event sent by another client, as a window manager's message is: 161 &
    // 0x7f gives 33, the client message type.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (message->format != 32 || message->type != m_protocols || message->data.data32[0] != m_deleteWindow
        || message->window != m_window->internalWinId())
        return false;
    // Unblocked, the window takes its close itself.
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == m_window->windowHandle())
        return false;
    // The window is the timer's context, so the callback is dropped if the window is destroyed
    // before the timer fires.
    QTimer::singleShot(0, m_window.data(), m_close);
    return true;
#else
    Q_UNUSED(EventType);
    Q_UNUSED(Message);
    return false;
#endif
}
