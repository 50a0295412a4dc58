// A message box under a window manager that frames the windows: the frame,
// which the window manager puts around the box a moment after it shows,
// takes the box off its place; the box is placed again so that its frame
// lies centred over its window's frame.
//
// No window manager is installed with the program. The test runs the box in
// a child of this test program on an X display of its own (Xvfb, on the xcb
// platform), where the child plays a reparenting window manager on a
// connection of its own: each window mapped is put into a frame with a
// title bar, placed by the window's gravity, and moved and sized by its
// requests as a window manager does (ICCCM).

#include "platform/widgets/QtMessageBoxService.h"
#include "support/ModalCap.h"
#include "support/TestChild.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

// A window manager that frames each window mapped on the display: a frame
// window with a title bar and borders of Side pixels, the window reparented
// into it. A dialog (a window for another, WM_TRANSIENT_FOR) has a title bar
// of its own height, as many window managers draw it, so that its frame
// differs from its window's.
class FramingWindowManager
{
public:
    static constexpr int MainTop = 24;
    static constexpr int DialogTop = 40;
    static constexpr int Side = 4;
    // Milliseconds from a window's map request to its frame.
    static constexpr int FramingDelay = 200;

    ~FramingWindowManager()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Connects to the display of the application and takes the window
    // manager's part on its root window; false when another window manager
    // has it or the display cannot be reached.
    bool Start()
    {
        m_connection = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, m_screen->root, XCB_CW_EVENT_MASK, &mask));
        std::free(error);
        if (error)
            return false;
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Pump(); });
        return true;
    }

    // Handles the requests and events that have come.
    void Pump()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST: {
                // Framed a moment later, once the window has taken its size,
                // as a window manager busy with other work does.
                const xcb_window_t window = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
                QTimer::singleShot(FramingDelay, [this, window] {
                    mapRequested(window);
                    xcb_flush(m_connection);
                });
                break;
            }
            case XCB_CONFIGURE_REQUEST:
                configureRequested(*reinterpret_cast<xcb_configure_request_event_t*>(event));
                break;
            case XCB_UNMAP_NOTIFY: {
                const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
                if (const auto f = m_frames.find(unmap->window); f != m_frames.end() && unmap->event == f->second)
                    release(unmap->window);
                break;
            }
            default: break;
            }
            std::free(event);
        }
        xcb_flush(m_connection);
    }

    // How many windows it has framed.
    int Framed() const { return m_framedCount; }

private:
    // The window's gravity (WM_NORMAL_HINTS): where the window lies within
    // its frame's place.
    bool staticGravity(xcb_window_t Window)
    {
        xcb_get_property_reply_t* hints = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, false, Window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
            nullptr);
        bool isStatic = false;
        if (hints && hints->format == 32 && xcb_get_property_value_length(hints) >= 18 * 4) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(hints));
            const uint32_t winGravityFlag = 1u << 9;
            isStatic = (values[0] & winGravityFlag) && values[17] == XCB_GRAVITY_STATIC;
        }
        std::free(hints);
        return isStatic;
    }
    // The height of Window's title bar.
    int top(xcb_window_t Window)
    {
        if (const auto t = m_tops.find(Window); t != m_tops.end())
            return t->second;
        xcb_get_property_reply_t* owner = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, false, Window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool dialog = owner && xcb_get_property_value_length(owner) >= 4;
        std::free(owner);
        return m_tops[Window] = dialog ? DialogTop : MainTop;
    }
    // The frame's top-left for the window at X, Y (root coordinates).
    QPoint framePlace(xcb_window_t Window, int X, int Y)
    {
        return staticGravity(Window) ? QPoint(X - Side, Y - top(Window)) : QPoint(X, Y);
    }
    // Tells Window where it lies on the root window (ICCCM: a synthetic
    // ConfigureNotify after the window manager moved or framed it).
    void tellPlace(xcb_window_t Window, QPoint Frame, int Width, int Height)
    {
        xcb_configure_notify_event_t notify = {};
        notify.response_type = XCB_CONFIGURE_NOTIFY;
        notify.event = Window;
        notify.window = Window;
        notify.above_sibling = XCB_NONE;
        notify.x = int16_t(Frame.x() + Side);
        notify.y = int16_t(Frame.y() + top(Window));
        notify.width = uint16_t(Width);
        notify.height = uint16_t(Height);
        xcb_send_event(m_connection, false, Window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&notify));
    }
    void mapRequested(xcb_window_t Window)
    {
        if (m_frames.count(Window)) {
            xcb_map_window(m_connection, Window);
            xcb_map_window(m_connection, m_frames[Window]);
            return;
        }
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, Window), nullptr);
        if (!geometry)
            return;
        const int width = geometry->width;
        const int height = geometry->height;
        const QPoint place = framePlace(Window, geometry->x, geometry->y);
        std::free(geometry);
        const xcb_window_t frame = xcb_generate_id(m_connection);
        const uint32_t values[] = {m_screen->black_pixel,
                                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, frame, m_screen->root, int16_t(place.x()),
                          int16_t(place.y()), uint16_t(width + 2 * Side), uint16_t(height + top(Window) + Side), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_save_set(m_connection, XCB_SET_MODE_INSERT, Window);
        xcb_reparent_window(m_connection, Window, frame, Side, int16_t(top(Window)));
        xcb_map_window(m_connection, Window);
        xcb_map_window(m_connection, frame);
        m_frames[Window] = frame;
        ++m_framedCount;
        tellPlace(Window, place, width, height);
    }
    void configureRequested(const xcb_configure_request_event_t& Request)
    {
        const auto f = m_frames.find(Request.window);
        if (f == m_frames.end()) {
            // Not framed: as asked.
            uint32_t values[7];
            int n = 0;
            const uint16_t mask = Request.value_mask;
            if (mask & XCB_CONFIG_WINDOW_X)
                values[n++] = uint32_t(Request.x);
            if (mask & XCB_CONFIG_WINDOW_Y)
                values[n++] = uint32_t(Request.y);
            if (mask & XCB_CONFIG_WINDOW_WIDTH)
                values[n++] = Request.width;
            if (mask & XCB_CONFIG_WINDOW_HEIGHT)
                values[n++] = Request.height;
            if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
                values[n++] = Request.border_width;
            if (mask & XCB_CONFIG_WINDOW_SIBLING)
                values[n++] = Request.sibling;
            if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
                values[n++] = Request.stack_mode;
            xcb_configure_window(m_connection, Request.window, mask, values);
            return;
        }
        const xcb_window_t frame = f->second;
        xcb_get_geometry_reply_t* now = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame), nullptr);
        xcb_get_geometry_reply_t* inner =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, Request.window), nullptr);
        if (!now || !inner) {
            std::free(now);
            std::free(inner);
            return;
        }
        QPoint place(now->x, now->y);
        int width = inner->width;
        int height = inner->height;
        std::free(now);
        std::free(inner);
        if (Request.value_mask & XCB_CONFIG_WINDOW_WIDTH)
            width = Request.width;
        if (Request.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
            height = Request.height;
        if (Request.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y)) {
            const QPoint asked = framePlace(Request.window,
                                            Request.value_mask & XCB_CONFIG_WINDOW_X ? Request.x : place.x() + Side,
                                            Request.value_mask & XCB_CONFIG_WINDOW_Y ? Request.y : place.y() + top(Request.window));
            place = asked;
        }
        const uint32_t frameValues[] = {uint32_t(place.x()), uint32_t(place.y()), uint32_t(width + 2 * Side),
                                        uint32_t(height + top(Request.window) + Side)};
        xcb_configure_window(m_connection, frame,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             frameValues);
        const uint32_t windowValues[] = {uint32_t(width), uint32_t(height)};
        xcb_configure_window(m_connection, Request.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             windowValues);
        tellPlace(Request.window, place, width, height);
    }
    // A framed window unmapped (withdrawn): back on the root window, its
    // frame gone.
    void release(xcb_window_t Window)
    {
        const xcb_window_t frame = m_frames[Window];
        m_frames.erase(Window);
        xcb_get_geometry_reply_t* at = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame), nullptr);
        const int x = at ? at->x + Side : 0;
        const int y = at ? at->y + top(Window) : 0;
        std::free(at);
        xcb_reparent_window(m_connection, Window, m_screen->root, int16_t(x), int16_t(y));
        xcb_change_save_set(m_connection, XCB_SET_MODE_DELETE, Window);
        xcb_destroy_window(m_connection, frame);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Window -> its frame.
    std::map<xcb_window_t, xcb_window_t> m_frames;
    // Window -> the height of its title bar.
    std::map<xcb_window_t, int> m_tops;
    int m_framedCount = 0;
};

QString rectText(const QRect& Rect)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(Rect.x()).arg(Rect.y()).arg(Rect.width()).arg(Rect.height());
}

// Events handled until Done holds, for at most Milliseconds; whether it
// held.
template <class Pred>
bool within(int Milliseconds, Pred Done)
{
    const QDeadlineTimer end(Milliseconds);
    while (!Done()) {
        if (end.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The child: the main window and a box over it, framed by the window
// manager it plays. 0 when the box's frame lay centred over the main
// window's frame once framed; else what it saw (said).
KEL_TEST_CHILD_ROUTINE(MessageBoxUnderAFramingWindowManager)
{
    FramingWindowManager manager;
    if (!manager.Start()) {
        TestChild::Say(QStringLiteral("the window manager's part could not be taken on the display"));
        return 1;
    }
    // Requests already queued before the socket was watched.
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [&] { manager.Pump(); });
    pump.start(10);

    // Off the screen's centre, so that a box placed there is not over it.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.setGeometry(free.left() + 60, free.top() + 80, 480, 320);
    main.show();
    // The frame as the window system tells it (the widget's own record of
    // it follows only when the window moves).
    const auto frameOf = [](QWidget& Window) { return Window.windowHandle()->frameGeometry(); };
    if (!within(10000, [&] { return frameOf(main).height() > main.height(); })) {
        TestChild::Say(QStringLiteral("the main window was not framed (frames made: %1, margins %2 %3, geometry %4)")
                           .arg(manager.Framed())
                           .arg(main.windowHandle()->frameMargins().left())
                           .arg(main.windowHandle()->frameMargins().top())
                           .arg(rectText(main.geometry())));
        return 2;
    }
    main.activateWindow();
    within(2000, [&] { return QApplication::activeWindow() == &main; });

    // The box is answered once its frame lies centred over the main
    // window's; a box left where its frame put it is never answered, and
    // the cap ends it.
    QRect boxFrame;
    bool framed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxFrame = frameOf(*box);
        framed = boxFrame.height() > box->height();
        if (framed && (boxFrame.center() - frameOf(main).center()).manhattanLength() <= 2) {
            poll.stop();
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(10);
    ModalCap cap(10000);
    QtMessageBoxService service;
    service.Show(QString::fromUtf8("系統を新規作成します。"), MessageBoxService::Exclamation, QString());
    cap.Stop();
    poll.stop();
    if (!cap.Capped())
        return 0;
    TestChild::Say(QStringLiteral("the box %1 at %2 (frames made: %3), the main window's frame at %4")
                       .arg(framed ? QStringLiteral("framed") : QStringLiteral("not framed"), rectText(boxFrame))
                       .arg(manager.Framed())
                       .arg(rectText(frameOf(main))));
    return 3;
}

TEST(QtMessageBoxServiceFramed, ABoxFramedByAWindowManagerLiesCentredOverItsWindow)
{
    if (!TestDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TestDisplay display;
    ASSERT_TRUE(display.start()) << display.Why().toStdString();
    TestChild child(QStringLiteral("MessageBoxUnderAFramingWindowManager"), {}, display.Environment());
    EXPECT_EQ(child.start(), 0) << child.Text().toStdString();
}

} // namespace
