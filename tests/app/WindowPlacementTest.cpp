// Windows and the screen: every window that keeps its placement reopens
// where the user closed it (its frame where the frame was, the size of one
// that can be resized), the main window reopens maximized, and every window
// the program shows lies wholly inside the work area of the screen, also
// one placed below a grid cell near the bottom-right corner.

#include "MainWindowFixture.h"

#include "output/book/Book.h"
#include "output/book/BookPreviewDialog.h"
#include "output/frm印刷時刻の選択_冷房.h"
#include "output/frm印刷時刻の選択_暖房.h"
#include "output/frm印刷室指定.h"
#include "output/frm印刷系統指定.h"
#include "pages/conditions/frmすきま風のその他設定.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_冷房.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_暖房.h"
#include "pages/constructions/frm壁体材料の選択.h"
#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/constructions/frm窓ガラス壁体の情報.h"
#include "pages/constructions/frm窓ガラス壁体の選択.h"
#include "pages/data/frmマスターデータ.h"
#include "pages/data/frm系統の選択.h"
#include "pages/design/frm計算時刻の選択.h"
#include "pages/rooms/frmペリメータ室の選択.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <memory>

namespace {

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

bool inside(const QRect& Frame, const QRect& Area)
{
    return Frame.left() >= Area.left() && Frame.top() >= Area.top() &&
           Frame.left() + Frame.width() <= Area.left() + Area.width() &&
           Frame.top() + Frame.height() <= Area.top() + Area.height();
}

// A window that keeps its placement, opened as the program opens it (its
// placement read) and closed as the program closes it (its placement
// stored, at the latest when it is destroyed).
struct PlacedWindow {
    const char* name;
    std::function<std::unique_ptr<QWidget>(QWidget* Owner)> open;
    std::function<void(QWidget*)> close;
};

template <class Window>
std::unique_ptr<QWidget> made(QWidget* Owner)
{
    return std::make_unique<Window>(Owner);
}

const std::vector<PlacedWindow>& placedWindows()
{
    static const std::vector<PlacedWindow> windows = {
        {"infiltration settings", made<frmすきま風のその他設定>, nullptr},
        {"door opening, cooling", made<frmすきま風の扉開閉風量の選択_冷房>, nullptr},
        {"door opening, heating", made<frmすきま風の扉開閉風量の選択_暖房>, nullptr},
        {"material picture picker", made<frm壁体材料図の選択>, nullptr},
        {"material picker", made<frm壁体材料の選択>, nullptr},
        {"construction picker", made<frm窓ガラス壁体の選択>, nullptr},
        {"construction information",
         [](QWidget* Owner) {
             auto w = std::make_unique<frm窓ガラス壁体の情報>(Owner);
             w->NewClass(Owner, nullptr);
             return std::unique_ptr<QWidget>(std::move(w));
         },
         nullptr},
        {"calculation hours", made<frm計算時刻の選択>, nullptr},
        {"perimeter room picker", made<frmペリメータ室の選択>, nullptr},
        {"system picker", made<frm系統の選択>, nullptr},
        {"print room picker",
         [](QWidget* Owner) { return std::unique_ptr<QWidget>(std::make_unique<frm印刷室指定>(Owner, nullptr)); },
         nullptr},
        {"print system picker",
         [](QWidget* Owner) { return std::unique_ptr<QWidget>(std::make_unique<frm印刷系統指定>(Owner, nullptr)); },
         nullptr},
        {"print hours, cooling", made<frm印刷時刻の選択_冷房>, nullptr},
        {"print hours, heating", made<frm印刷時刻の選択_暖房>, nullptr},
        {"master data",
         [](QWidget* Owner) {
             auto w = std::make_unique<frmマスターデータ>(Owner);
             w->Load();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         [](QWidget* w) { static_cast<frmマスターデータ*>(w)->Unload(); }},
    };
    return windows;
}

} // namespace

// Closed at one place (and, when it can be, at another size) and opened
// again three times, each window comes back exactly there: the stored
// left and top are the frame's, not the inside's one title bar lower.
TEST_F(MainWindowTest, EveryWindowReopensWhereItWasClosed)
{
    frmMain& main = start();
    const QRect work = workArea();
    for (const PlacedWindow& kind : placedWindows()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QWidget> w = kind.open(&main);
        w->show();
        const bool sizable = w->minimumSize() != w->maximumSize();
        QSize size = w->size();
        if (sizable) {
            // Larger where that fits, else smaller (a window may widen
            // itself to show its lists whole).
            const QSize larger = size + QSize(17, 13);
            size = larger.width() <= work.width() - 60 && larger.height() <= work.height() - 60
                       ? larger
                       : QSize(std::max(w->minimumWidth(), std::min(size.width(), work.width() - 60) - 17),
                               std::max(w->minimumHeight(), std::min(size.height(), work.height() - 60) - 13));
        }
        w->resize(size);
        const QPoint closedAt(work.left() + 23, work.top() + 31);
        w->move(closedAt);
        ASSERT_EQ(w->frameGeometry().topLeft(), closedAt);
        w->hide();
        if (kind.close)
            kind.close(w.get());
        w.reset();
        for (int time = 1; time <= 3; ++time) {
            SCOPED_TRACE(time);
            w = kind.open(&main);
            w->show();
            EXPECT_EQ(w->frameGeometry().topLeft(), closedAt);
            if (sizable) {
                EXPECT_EQ(w->size(), size);
            }
            w->hide();
            if (kind.close)
                kind.close(w.get());
            w.reset();
        }
    }
}

// On the test screen (800 x 600): a picker placed below a grid cell near the
// bottom-right corner, the door-opening tables and the infiltration settings
// closed at the bottom-right of a larger screen, and the print preview and
// the master-data dialog, larger than the screen, each open wholly inside the
// work area; the resizable ones made smaller to fit.
TEST_F(MainWindowTest, EveryWindowOpensWhollyInsideASmallScreen)
{
    frmMain& main = start();
    const QRect work = workArea();
    const QPoint belowACell(work.left() + work.width() - 60, work.top() + work.height() - 25);
    const QPoint largerScreensCorner(work.left() + work.width() - 120, work.top() + work.height() - 90);
    static const Book book;
    struct Case {
        const char* name;
        PlacedWindow window;
        QPoint closedAt; // (0, 0): never closed before
        QPoint placedAt; // (0, 0): placed by the window itself
    };
    const Case cases[] = {
        {"picker below a cell", placedWindows()[3], QPoint(), belowACell},
        {"door opening, cooling", placedWindows()[1], largerScreensCorner, QPoint()},
        {"door opening, heating", placedWindows()[2], largerScreensCorner, QPoint()},
        {"infiltration settings", placedWindows()[0], largerScreensCorner, QPoint()},
        {"print preview",
         {"print preview",
          [](QWidget* Owner) {
              return std::unique_ptr<QWidget>(std::make_unique<BookPreviewDialog>(book, QStringLiteral("PDF"), Owner));
          },
          nullptr},
         QPoint(),
         QPoint()},
        {"master data", placedWindows()[14], QPoint(), QPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w;
        if (!c.closedAt.isNull()) {
            w = c.window.open(&main);
            w->show();
            w->move(c.closedAt);
            w->hide();
            if (c.window.close)
                c.window.close(w.get());
            w.reset();
        }
        w = c.window.open(&main);
        if (!c.placedAt.isNull())
            w->move(c.placedAt);
        w->show();
        EXPECT_TRUE(inside(w->frameGeometry(), work)) << w->frameGeometry().x() << "," << w->frameGeometry().y()
                                                      << " " << w->frameGeometry().width() << "x"
                                                      << w->frameGeometry().height();
        w->hide();
        if (c.window.close)
            c.window.close(w.get());
    }
}

// The main window opens maximized when it was closed maximized, also when
// its normal rectangle lies partly off the screen (moving that into the
// work area once restored the window to its normal size), and stores the
// normal rectangle it was given again; closed normal, it reopens at its place
// and size.
TEST_F(MainWindowTest, TheMainWindowReopensMaximizedOrWhereItWasClosed)
{
    QObject key;
    key.setObjectName(QStringLiteral("frmMain"));
    clsRegistry& registry = clsRegistry::Program();
    const QRect work = workArea();
    struct Case {
        const char* name;
        QString stored;
        QString storedAgain;
    };
    const Case cases[] = {
        {"inside the screen", QStringLiteral("100,80,660,490,2"), QStringLiteral("100,80,660,490,2")},
        {"above the screen", QStringLiteral("100,-40,660,490,2"),
         QStringLiteral("100,%1,660,490,2").arg(work.top())},
        // No window of the program is framed yet: the frame is not counted.
        {"past the right edge", QStringLiteral("%1,80,660,490,2").arg(work.left() + work.width() - 600),
         QStringLiteral("%1,80,660,490,2").arg(work.left() + work.width() - 660)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry.SaveFormSetting(&key, QStringLiteral("Window"), c.stored);
        frmMain& main = start();
        EXPECT_TRUE(main.isMaximized());
        window.reset();
        EXPECT_EQ(registry.GetFormSetting(&key, QStringLiteral("Window"), QString()), c.storedAgain);
    }

    registry.SaveFormSetting(&key, QStringLiteral("Window"), QStringLiteral("100,80,660,490,0"));
    frmMain& main = start();
    ASSERT_FALSE(main.isMaximized());
    main.resize(700, 500);
    main.move(work.left() + 40, work.top() + 30);
    window.reset();
    frmMain& again = start();
    EXPECT_FALSE(again.isMaximized());
    EXPECT_EQ(again.frameGeometry().topLeft(), QPoint(work.left() + 40, work.top() + 30));
    EXPECT_EQ(again.size(), QSize(700, 500));
}

// Opened for the first time, the door-opening tables are centred on the
// infiltration settings that call them, as large as they open.
TEST_F(MainWindowTest, TheDoorOpeningTablesOpenCentredOnTheirCaller)
{
    frmMain& main = start();
    frmすきま風のその他設定 settings(&main);
    settings.show();
    const QPoint centre = settings.frameGeometry().center();
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<QWidget> door = placedWindows()[size_t(kind)].open(&settings);
        door->show();
        const QPoint off = door->frameGeometry().center() - centre;
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
        door->hide();
    }
}
