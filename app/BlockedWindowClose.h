#pragma once
// Hears the window manager's close of a window while a modal window blocks
// it.
//
// Qt drops the close that the window manager sends a window that a modal
// window blocks (its close button, Alt+F4, the close of the window's task
// entry), as the window cannot take input then. While the main window's
// start shows a word, the user's close of the main window is a request to
// end the program all the same: while a BlockedWindowClose lives, such a
// close of Window runs Close (from the event loop, after the event), in
// place of the close Qt would drop. A close of Window that no modal window
// blocks reaches the window as usual.
//
// The close is the X window manager's message (WM_PROTOCOLS,
// WM_DELETE_WINDOW) on the xcb platform; on other platforms nothing is
// heard here.

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class BlockedWindowClose final : public QAbstractNativeEventFilter
{
public:
    BlockedWindowClose(QWidget* Window, std::function<void()> Close);
    ~BlockedWindowClose() override;
    BlockedWindowClose(const BlockedWindowClose&) = delete;
    BlockedWindowClose& operator=(const BlockedWindowClose&) = delete;

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_close;
    // The display's atoms of the message (0: not on an X display).
    std::uint32_t m_protocols = 0;
    std::uint32_t m_deleteWindow = 0;
};
