#include "ui/modBrowseForFolder.h"
#include "ui/modUtilityFormWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMoveEvent>
#include <QShowEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Handles events until the window system shows the window: where a window
// manager frames windows, it frames one before it shows it, so its frame is
// known then. The wait ends at the window's expose event, never at a time.
void waitUntilShown(QWidget& w)
{
    const QWindow* window = w.windowHandle();
    while (window && w.isVisible() && !window->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The frame around a shown window (none where no window manager frames
// windows, as under a bare X server).
QSize frameOf(const QWidget& w)
{
    return w.frameGeometry().size() - w.size();
}

// A shown top-level window with the given outer rectangle (frame included).
std::unique_ptr<QWidget> Window(const QRect& r)
{
    auto w = std::make_unique<QWidget>();
    w->show();
    waitUntilShown(*w);
    const QSize frame = frameOf(*w);
    w->resize(r.size() - frame);
    w->move(r.topLeft());
    return w;
}

TEST(ModUtilityFormTest, ScreenFactorIs15At96Dpi)
{
    // The offscreen screen has 96 dpi; the other tests rely on it.
    ASSERT_EQ(modUtilityForm::TwipsPerPixelX(), 15.0);
    ASSERT_EQ(modUtilityForm::TwipsPerPixelY(), 15.0);
    EXPECT_EQ(modUtilityForm::TwipsToPixelsX(1000), 67);
    EXPECT_EQ(modUtilityForm::TwipsToPixelsX(22.5), 2); // 1.5 -> 2
    EXPECT_EQ(modUtilityForm::TwipsToPixelsY(37.5), 2); // 2.5 -> 2, halves to even
    EXPECT_EQ(modUtilityForm::PixelsToTwipsY(7), 105);
}

TEST(ModUtilityFormTest, CenterFormOnOwnerWindowOrScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char* name;
        QRect owner; // empty: the screen is the owner
        QSize form;
        QPoint expected;
    };
    const Case cases[] = {
        {"on a window", QRect(100, 100, 400, 300), QSize(200, 100), QPoint(200, 200)},
        // (401 - 200) / 2 = 100.5: 200.5 goes to the even 200, 150.5 to 150.
        {"half pixels to even", QRect(100, 100, 401, 301), QSize(200, 100), QPoint(200, 200)},
        {"odd half pixels to even", QRect(101, 101, 400, 300), QSize(201, 101), QPoint(200, 200)},
        {"on the screen", QRect(), QSize(200, 100),
         QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = Window(QRect(QPoint(5, 5), c.form));
        std::unique_ptr<QWidget> owner;
        if (!c.owner.isEmpty())
            owner = Window(c.owner);
        modUtilityForm::CenterForm(form.get(), owner ? static_cast<QObject*>(owner.get())
                                                     : QGuiApplication::primaryScreen());
        EXPECT_EQ(form->frameGeometry(), QRect(c.expected, c.form));
    }
}

TEST(ModUtilityFormTest, CenterFormOnAControlOnlyPullsIntoTheWorkArea)
{
    auto owner = Window(QRect(100, 100, 400, 300));
    auto* picture = new QLabel(owner.get());
    picture->setGeometry(10, 10, 50, 50);
    const QRect work = WorkArea();

    auto form = Window(QRect(work.right() - 50, work.top() + 20, 200, 100));
    modUtilityForm::CenterForm(form.get(), picture, false);
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(work.right() - 50, work.top() + 20));
    modUtilityForm::CenterForm(form.get(), picture, true);
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(work.left() + work.width() - 200, work.top() + 20));
}

TEST(ModUtilityFormTest, CenterFormCentresAnMdiPageInTheMdiArea)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.setGeometry(50, 50, 700, 500);
    main.show();
    auto* page = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(page);
    sub->setGeometry(0, 0, 300, 200);
    sub->show();
    const QSize inner = area->viewport()->size();

    modUtilityForm::CenterForm(page, &main);
    EXPECT_EQ(sub->pos(), QPoint(std::lrint((inner.width() - 300) / 2.0), std::lrint((inner.height() - 200) / 2.0)));
    EXPECT_EQ(sub->size(), QSize(300, 200));
}

// The rule by itself: a 1366 x 728 work area below a 40-pixel panel, and
// windows as the program places them, most below a grid cell near the
// bottom-right corner.
TEST(ModUtilityFormTest, FitRectInAreaKeepsTheWindowWhollyInside)
{
    const QRect area(0, 40, 1366, 728);
    struct Case {
        const char* name;
        QRect frame;
        QSize smallest;
        bool resizable;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", QRect(100, 100, 400, 300), QSize(), true, QRect(100, 100, 400, 300)},
        {"filling exactly stays", area, QSize(), false, area},
        {"below a cell near the bottom-right goes up and left", QRect(1100, 700, 402, 325), QSize(), false,
         QRect(964, 443, 402, 325)},
        {"a fixed dialog asking for a place that ends at y 836", QRect(300, 200, 700, 636), QSize(), false,
         QRect(300, 132, 700, 636)},
        {"above and left of the area comes in", QRect(-30, 10, 400, 300), QSize(), false, QRect(0, 40, 400, 300)},
        {"a resizable window higher than the area shrinks", QRect(183, 0, 1002, 785), QSize(300, 200), true,
         QRect(183, 40, 1002, 728)},
        {"a resizable window wider and higher than the area fills it", QRect(20, 50, 1402, 705), QSize(300, 200),
         true, QRect(0, 50, 1366, 705)},
        {"shrinking stops at the smallest size, which starts at the left and top", QRect(0, 0, 1500, 900),
         QSize(1400, 760), true, QRect(0, 40, 1400, 760)},
        {"a fixed window larger than the area keeps its size at the left and top", QRect(200, 300, 1400, 800),
         QSize(), false, QRect(0, 40, 1400, 800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modUtilityForm::FitRectInArea(c.frame, area, c.smallest, c.resizable), c.expected);
    }
}

TEST(ModUtilityFormTest, FitInWorkArea)
{
    const QRect work = WorkArea();
    const int right = work.left() + work.width();
    const int bottom = work.top() + work.height();
    struct Case {
        const char* name;
        QRect form;
        bool fixed;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", QRect(work.left() + 10, work.top() + 10, 200, 100), false,
         QRect(work.left() + 10, work.top() + 10, 200, 100)},
        {"exactly filling stays", work, false, work},
        {"past the right edge", QRect(right - 150, work.top() + 30, 200, 100), false,
         QRect(right - 200, work.top() + 30, 200, 100)},
        {"past the bottom edge", QRect(work.left() + 30, bottom - 10, 200, 100), false,
         QRect(work.left() + 30, bottom - 100, 200, 100)},
        {"past the left and top edges", QRect(work.left() - 40, work.top() - 5, 200, 100), false,
         QRect(work.topLeft(), QSize(200, 100))},
        {"a resizable window wider and higher than the work area fills it",
         QRect(work.left() + 20, work.top() + 20, work.width() + 100, work.height() + 50), false, work},
        {"a fixed-size window wider and higher than the work area ends on its left and top edges",
         QRect(work.left() + 20, work.top() + 20, work.width() + 100, work.height() + 50), true,
         QRect(work.topLeft(), QSize(work.width() + 100, work.height() + 50))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = Window(c.form);
        if (c.fixed)
            form->setFixedSize(form->size());
        ASSERT_EQ(form->frameGeometry(), c.form);
        modUtilityForm::FitInWorkArea(form.get());
        EXPECT_EQ(form->frameGeometry(), c.expected);
    }
}

// Before the window system frames a new window its frame is taken from the
// program's shown windows: a window placed below a cell near the
// bottom-right corner and shown then lies wholly inside, frame included,
// moved no further than one such frame from the corner. (A window manager
// may give the fixed-size window a slightly smaller frame than the
// resizable one it was taken from: it still fits.)
TEST(ModUtilityFormTest, FitInWorkAreaCountsTheFrameOfAWindowNotYetShown)
{
    const QRect work = WorkArea();
    auto owner = Window(QRect(work.left() + 10, work.top() + 10, 300, 200));
    const QSize frame = frameOf(*owner);
    if (frame.height() == 0)
        GTEST_SKIP() << "no window manager frames the windows here";

    QWidget picker;
    picker.setFixedSize(240, 180);
    picker.move(work.left() + work.width() - 100, work.top() + work.height() - 30);
    modUtilityForm::FitInWorkArea(&picker);
    // Where the program puts it, with the frame its shown window has: in
    // the corner, wholly inside (a window manager may also pull a window
    // it finds partly outside into the screen: what the program asks for
    // is checked before it is shown).
    EXPECT_EQ(QRect(picker.pos(), picker.size() + frame),
              QRect(work.left() + work.width() - 240 - frame.width(), work.top() + work.height() - 180 - frame.height(),
                    240 + frame.width(), 180 + frame.height()));
    picker.show();
    waitUntilShown(picker);
    const QRect shown = picker.frameGeometry();
    EXPECT_EQ(picker.size(), QSize(240, 180));
    EXPECT_TRUE(work.contains(shown)) << "frame " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                      << shown.height() << " in " << work.x() << "," << work.y() << " "
                                      << work.width() << "x" << work.height();
    EXPECT_GE(shown.right(), work.right() - frame.width());
    EXPECT_GE(shown.bottom(), work.bottom() - frame.height());
}

// A window shown before the window system framed it, with no framed window
// of the program to take the frame from, is kept inside once more when its
// frame is known (at its next move).
TEST(ModUtilityFormTest, AWindowShownUnframedIsKeptInsideOnceFramed)
{
    const QRect work = WorkArea();
    QWidget form;
    form.resize(300, 200);
    form.move(work.left() + work.width() - 300, work.top() + work.height() - 200);
    const QShowEvent shown;
    modUtilityForm::KeepShownWindowInWorkArea(&form, &shown);
    form.show();
    waitUntilShown(form); // framed now
    const QSize frame = frameOf(form);
    if (frame.height() == 0)
        GTEST_SKIP() << "no window manager frames the windows here";
    const QMoveEvent moved(form.pos(), form.pos());
    modUtilityForm::KeepShownWindowInWorkArea(&form, &moved);
    EXPECT_EQ(form.frameGeometry(), QRect(work.left() + work.width() - 300 - frame.width(),
                                          work.top() + work.height() - 200 - frame.height(), 300 + frame.width(),
                                          200 + frame.height()));
}

TEST(ModUtilityFormTest, WindowPositionInTwips)
{
    auto form = Window(QRect(10, 21, 100, 50));
    auto* child = new QLabel(form.get());
    child->setGeometry(5, 7, 20, 20);
    std::int32_t left = -1, top = -1;
    modUtilityForm::GetWindowPosTwips(form.get(), left, top);
    EXPECT_EQ(left, 150);
    EXPECT_EQ(top, 315);
    const QPoint childAt = form->mapToGlobal(QPoint(5, 7));
    modUtilityForm::GetWindowPosTwips(child, left, top);
    EXPECT_EQ(left, childAt.x() * 15);
    EXPECT_EQ(top, childAt.y() * 15);
}

TEST(ModUtilityFormTest, BusyPointerIsOneProgramWideValue)
{
    modUtilityForm::SetBusyPointer(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    modUtilityForm::SetBusyPointer(true);
    modUtilityForm::SetMousePointer(99); // an unknown code changes nothing
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    modUtilityForm::SetMousePointer(3);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    EXPECT_EQ(modUtilityForm::MousePointer(), 3);
    modUtilityForm::SetMousePointer(15); // reads back as the first code of its shape
    EXPECT_EQ(modUtilityForm::MousePointer(), 5);
    // One call to the default pointer ends it, however often it was set.
    modUtilityForm::SetBusyPointer(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(modUtilityForm::MousePointer(), 0);
}

// The keys are posted to the focus widget and move the focus once
// delivered. The window is made the program's active window itself: where
// no window manager runs (a bare X server), none gives it the input focus
// of the window system, and the keys never need it.
TEST(ModUtilityFormTest, TabAndShiftTabMoveTheFocusWhenDelivered)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    QLineEdit a, b, c;
    layout->addWidget(&a);
    layout->addWidget(&b);
    layout->addWidget(&c);
    form.show();
    waitUntilShown(form);
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(form.isActiveWindow());
    b.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &b);

    modUtilityForm::SendTabKey();
    EXPECT_EQ(QApplication::focusWidget(), &b); // posted, not yet delivered
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QApplication::focusWidget(), &c);

    modUtilityForm::SendShiftTabKey();
    QCoreApplication::sendPostedEvents();
    modUtilityForm::SendShiftTabKey();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QApplication::focusWidget(), &a);

}

TEST(ModUtilityFormTest, BrowseForFolderOpensAtTheAbsoluteFolder)
{
    QString seen;
    QString answer;
    const auto previous = modBrowseForFolder::SetFolderChooser(
        [&](QWidget*, const QString& title, const QString& initial) {
            seen = initial;
            EXPECT_EQ(title, QStringLiteral("フォルダを選択してください。"));
            return answer;
        });
    const QString current = QDir::currentPath();

    answer = QStringLiteral("/data/pictures");
    EXPECT_EQ(modBrowseForFolder::BrowseForFolder(nullptr, QStringLiteral("フォルダを選択してください。"),
                                                  QStringLiteral("sub/../pics")),
              answer);
    EXPECT_EQ(seen, QDir::cleanPath(current + QStringLiteral("/pics")));

    answer.clear(); // cancelled
    EXPECT_EQ(modBrowseForFolder::BrowseForFolder(nullptr, QStringLiteral("フォルダを選択してください。"), QString()),
              QString());
    EXPECT_EQ(seen, current);
    modBrowseForFolder::SetFolderChooser(previous);
}

} // namespace
