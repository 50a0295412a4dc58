#pragma once
// An X server of a test's own (Xvfb), for a run of the program on the xcb
// platform as a desktop runs it, and the close that a window manager sends
// a window when its user presses its close button or Alt+F4.
//
// The server ends with the test (TestChild::EndWithTest) and with this
// object. Without a window manager the test plays its part: CloseWindow
// sends the window the same message (WM_PROTOCOLS, WM_DELETE_WINDOW) from a
// connection of its own.

#include "support/TestChild.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

class TestDisplay
{
public:
    TestDisplay() = default;
    ~TestDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(-1);
        }
    }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    // Whether Xvfb is installed (scripts/install-deps.sh installs it).
    static bool Installed() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

    // Starts the server and waits until it takes clients; false when it
    // did not say its display (Why() tells what it wrote).
    bool start()
    {
        TestChild::EndWithTest(m_server);
        m_server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // A minute is a guard against a server that never says it, far
        // above the moment it takes.
        QByteArray said;
        const QDeadlineTimer cap(60000);
        while (!said.contains('\n') && m_server.state() != QProcess::NotRunning && !cap.hasExpired()
               && m_server.waitForReadyRead(int(std::max<qint64>(cap.remainingTime(), 1))))
            said += m_server.readAllStandardOutput();
        said += m_server.readAllStandardOutput();
        if (!said.contains('\n')) {
            m_why = QStringLiteral("Xvfb did not say its display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
            return false;
        }
        m_name = QStringLiteral(":") + QString::fromLatin1(said.trimmed());
        return true;
    }
    QString Why() const { return m_why; }
    // The display's name (":N").
    QString Name() const { return m_name; }

    // Environment with the program on this display, on the xcb platform.
    QProcessEnvironment Environment(QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment()) const
    {
        Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        Environment.insert(QStringLiteral("DISPLAY"), m_name);
        Environment.remove(QStringLiteral("XAUTHORITY"));
        return Environment;
    }

    // Asks the window Window (an X window of a client of this display) to
    // close, as a window manager does for its close button or Alt+F4; false
    // when the display could not be reached.
    bool CloseWindow(quint32 Window) const { return CloseWindowOn(m_name, Window); }
    // The same on the display named Display (":N"), as a program on it
    // (its own window, the DISPLAY it runs on) may send it.
    static bool CloseWindowOn(const QString& Display, quint32 Window)
    {
        xcb_connection_t* connection = xcb_connect(Display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const auto atom = [connection](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return atom;
        };
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = Window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, false, Window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        // Sent once the server has answered a request made after it.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        const bool sent = !xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        return sent;
    }

private:
    QProcess m_server;
    QString m_name;
    QString m_why;
};
