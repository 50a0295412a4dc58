// The focus, and with it keys and pastes, never rests on a widget the user
// cannot see: a window with a hidden half whose title box comes first in the
// focus chain, as a page with two halves has; pages in an MDI area; controls
// in scroll areas, which scroll to the focus, and controls and a grid's
// cells a panel or frame that does not scroll cuts off.

#include "ui/VisibleFocusGuard.h"

#include "platform/widgets/FlexGrid.h"
#include "support/FocusWindow.h"
#include "support/TestChild.h"
#include "ui/FocusScroll.h"
#include "ui/clsEditManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Counts the focus-ins and focus-outs a widget is given.
class FocusCount : public QObject
{
public:
    explicit FocusCount(QWidget* Watched) { Watched->installEventFilter(this); }
    int ins = 0;
    int outs = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::FocusIn)
            ++ins;
        if (Event->type() == QEvent::FocusOut)
            ++outs;
        return false;
    }
};

// A key as the window system gives it to the active window.
void press(QWidget* Window, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::keyClick(Window->windowHandle(), Key, Modifiers);
    QApplication::processEvents();
}

// Whether the whole of Widget (or of Rect in it) is in view.
bool WhollyInView(const QWidget* Widget, QRect Rect = {})
{
    if (Rect.isNull())
        Rect = Widget->rect();
    return FocusScroll::VisiblePart(Widget).contains(Rect);
}

// What the edit manager of a window says of the keys it turns away, in
// order (an empty notice clears the last).
struct SaidNotices {
    explicit SaidNotices(QWidget* Window)
    {
        auto* manager = new clsEditManager(Window);
        QObject::connect(manager, &clsEditManager::EntryNoticeChanged,
                         [this](const QString& Message) { said << Message; });
    }
    QStringList said;
};

class VisibleFocusGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisibleFocusGuard::Install(&window);
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        menuBar = new QMenuBar(&window);
        menuBar->addMenu(QStringLiteral("編集(&E)"))->addAction(QStringLiteral("貼り付け(&P)"));
        layout->setMenuBar(menuBar);
        page = new QWidget(&window);
        layout->addWidget(page);
        auto* halves = new QVBoxLayout(page);
        hiddenHalf = new QWidget(page);
        title = new QLineEdit(hiddenHalf);
        title->setObjectName(QStringLiteral("title"));
        title->setText(QStringLiteral("事務所ビル"));
        halves->addWidget(hiddenHalf);
        auto* shownHalf = new QWidget(page);
        auto* shownLayout = new QVBoxLayout(shownHalf);
        first = new QLineEdit(shownHalf);
        entry = new QLineEdit(shownHalf);
        shownLayout->addWidget(first);
        shownLayout->addWidget(entry);
        halves->addWidget(shownHalf);
        hiddenHalf->hide();
        ASSERT_TRUE(FocusWindow::ShowActive(window));
    }

    QWidget window;
    QMenuBar* menuBar = nullptr;
    QWidget* page = nullptr;
    QWidget* hiddenHalf = nullptr;
    QLineEdit* title = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* entry = nullptr;
};

// Wherever the focus was, a move onto the hidden title box (from code, as a
// window that gets the focus back gives it to the first of its chain) goes
// back there (not to the menu bar, which has it only while a menu is worked
// by keys), or to the first shown control after the hidden box when that is
// gone from sight, or to the page around the hidden half when no control is
// shown; the hidden box is never told it had the focus, nor that it lost it.
TEST_F(VisibleFocusGuardTest, TheFocusGoesBackWhereTheUserSawItNeverToAHiddenBox)
{
    FocusCount titleFocus(title);
    const struct {
        const char* why;
        std::function<QWidget*()> before; // where the focus is; returns where it goes back
    } cases[] = {
        {"a box had it", [&] { entry->setFocus(); return static_cast<QWidget*>(entry); }},
        {"no control had it (the page)", [&] { page->setFocus(); return page; }},
        {"the box that had it hidden while a menu was worked by keys", [&] {
             FocusWindow::FocusOn(entry);
             menuBar->setFocus(Qt::MenuBarFocusReason);
             QApplication::processEvents();
             entry->hide();
             return static_cast<QWidget*>(first);
         }},
        {"no box shown any more: the page around the hidden half", [&] {
             FocusWindow::FocusOn(entry);
             menuBar->setFocus(Qt::MenuBarFocusReason);
             QApplication::processEvents();
             entry->hide();
             first->hide();
             return page;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        entry->show();
        QWidget* back = c.before();
        QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget() == back || QApplication::focusWidget() == menuBar);
        title->setFocus(Qt::ActiveWindowFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), back);
        EXPECT_TRUE(QApplication::focusWidget()->isVisible());
    }
    EXPECT_EQ(titleFocus.ins, 0);
    // Nor that it lost the focus it never had.
    EXPECT_EQ(titleFocus.outs, 0);
}

// Keys and a paste sent to the hidden box (however the focus got there)
// change nothing in it, and the focus goes where the user can see it.
TEST_F(VisibleFocusGuardTest, NoKeyNorPasteReachesAHiddenBox)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("60"));
    FocusWindow::FocusOn(entry);
    QTest::keyClicks(title, QStringLiteral("abc"));
    EXPECT_EQ(title->text(), QStringLiteral("事務所ビル"));
    EXPECT_EQ(QApplication::focusWidget(), entry);
    QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(title->text(), QStringLiteral("事務所ビル"));
    // An input method's text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("東京"));
    QApplication::sendEvent(title, &commit);
    EXPECT_EQ(title->text(), QStringLiteral("事務所ビル"));
    // A key's shortcut check: the box does not claim the key, so that the
    // shortcut acts on what is shown.
    QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    check.ignore();
    QApplication::sendEvent(title, &check);
    EXPECT_FALSE(check.isAccepted());
    EXPECT_EQ(QApplication::focusWidget(), entry);
    // The box shown, keys are its own again.
    hiddenHalf->show();
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(4, 4));
    title->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(title, Qt::Key_End);
    QTest::keyClicks(title, QStringLiteral("A"));
    EXPECT_EQ(title->text(), QStringLiteral("事務所ビルA"));
}

// Two pages in an MDI area. A box of page A hidden with its half takes the
// focus (as a page given the focus back takes the first of its chain); the
// focus chain runs from it to a box of page B before page A's own boxes.
// The box the focus was on before a menu was worked by keys is disabled
// meanwhile: the focus goes to the next shown box of page A, never to the
// disabled box nor to page B.
TEST(VisibleFocusGuardPagesTest, TheFocusStaysOnThePageOfTheHiddenBox)
{
    FocusWindow::Guarded window(600, 400);
    auto* area = new QMdiArea(&window);
    area->resize(600, 400);
    auto* aPage = new QWidget;
    auto* aLayout = new QVBoxLayout(aPage);
    auto* hiddenHalf = new QWidget(aPage);
    auto* hidden = new QLineEdit(hiddenHalf);
    auto* aEntry = new QLineEdit(aPage);
    auto* aOther = new QLineEdit(aPage);
    for (QWidget* w : {hiddenHalf, static_cast<QWidget*>(aEntry), static_cast<QWidget*>(aOther)})
        aLayout->addWidget(w);
    auto* bPage = new QWidget;
    auto* bEntry = new QLineEdit(bPage);
    area->addSubWindow(aPage)->setGeometry(0, 0, 280, 200);
    area->addSubWindow(bPage)->setGeometry(300, 0, 280, 200);
    QWidget::setTabOrder(hidden, bEntry);
    QWidget::setTabOrder(bEntry, aEntry);
    QWidget::setTabOrder(aEntry, aOther);
    auto* menuBar = new QMenuBar(&window);
    menuBar->addMenu(QStringLiteral("編集(&E)"));
    ASSERT_TRUE(FocusWindow::ShowActive(window));
    FocusWindow::FocusOn(aEntry);
    ASSERT_EQ(QApplication::focusWidget(), aEntry);
    menuBar->setFocus(Qt::MenuBarFocusReason);
    QApplication::processEvents();
    hiddenHalf->hide();
    aEntry->setEnabled(false);
    QApplication::processEvents();
    hidden->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), aOther);
}

// A page larger than its scroll area: every control the focus goes to, by
// Tab and Shift+Tab, is scrolled wholly into view before the next key; in
// a page's scroll area (boxes one under the other) and in an MDI area
// holding a page wider and taller than itself.
TEST(VisibleFocusGuardScrollTest, TabBringsEachControlWhollyIntoView)
{
    for (bool mdi : {false, true}) {
        SCOPED_TRACE(mdi ? "MDI area" : "scroll area");
        FocusWindow::Guarded window(300, 200);
        auto* page = new QWidget;
        page->resize(700, 900);
        QList<QLineEdit*> boxes;
        for (int i = 0; i < 6; ++i) {
            // Down the page, and for the MDI area to its right edge and back.
            boxes << FocusWindow::Box(page, QRect(mdi && i % 2 ? 560 : 10, 20 + i * 150, 120, 24));
        }
        if (mdi) {
            auto* area = new QMdiArea(&window);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            area->resize(300, 200);
            QMdiSubWindow* sub = area->addSubWindow(page, Qt::FramelessWindowHint);
            sub->resize(page->size());
        } else {
            auto* area = new QScrollArea(&window);
            area->resize(300, 200);
            area->setWidget(page);
        }
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        FocusWindow::FocusOn(boxes[0]);
        const struct {
            Qt::KeyboardModifiers modifiers;
            QList<int> road;
        } roads[] = {{Qt::NoModifier, {1, 2, 3, 4, 5}}, {Qt::ShiftModifier, {4, 3, 2, 1, 0}}};
        for (const auto& r : roads) {
            for (int i : r.road) {
                press(&window, Qt::Key_Tab, r.modifiers);
                ASSERT_EQ(QApplication::focusWidget(), boxes[i]) << i;
                EXPECT_TRUE(WhollyInView(boxes[i])) << "box " << i;
                press(&window, Qt::Key_4);
                // (Tab selects a box's text: the key types over it.)
                EXPECT_EQ(boxes[i]->text(), QStringLiteral("4")) << "box " << i;
            }
        }
    }
}

// A grid that shows all its rows, taller than the scroll area around it:
// the cell the focus enters and each cell the arrow keys move to is wholly
// in view, scrolled to as the cell moves.
TEST(VisibleFocusGuardScrollTest, AGridsCurrentCellStaysInView)
{
    FocusWindow::Guarded window(300, 200);
    QWidget* page = FocusWindow::ScrolledPage(&window, QRect(0, 0, 300, 200), QSize(280, 1000)).page;
    auto* before = FocusWindow::Box(page, QRect(10, 10, 100, 24));
    auto* grid = new FlexGrid(page);
    grid->setRows(30);
    grid->setCols(3);
    int height = 4;
    for (int r = 0; r < grid->Rows(); ++r)
        height += grid->RowHeightPx(r);
    grid->setGeometry(10, 300, 260, height);
    ASSERT_TRUE(FocusWindow::ShowActive(window));
    FocusWindow::FocusOn(before);
    auto cell = [grid] { return FocusWindow::CellRect(grid, grid->Row(), grid->Col()); };
    press(&window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(WhollyInView(grid, cell())) << "row " << grid->Row();
    // The arrow keys held down: the key repeats, with no release between.
    const struct {
        Qt::Key key;
        int presses;
        int step;
    } moves[] = {{Qt::Key_Down, 26, 1}, {Qt::Key_Up, 20, -1}};
    for (const auto& m : moves) {
        for (int i = 0; i < m.presses; ++i) {
            const int row = grid->Row();
            QTest::keyPress(window.windowHandle(), m.key);
            QApplication::processEvents();
            ASSERT_EQ(grid->Row(), row + m.step);
            EXPECT_TRUE(WhollyInView(grid, cell())) << "row " << grid->Row();
        }
        QTest::keyRelease(window.windowHandle(), m.key);
    }
}

// A box placed x across what cuts it off, and whether the user sees it.
struct CutBox {
    const char* why;
    int x;
    bool seen;
};

// Tab from the focus in Window: it comes to Box where Box is seen, else
// past it to Last; "25" typed to Box lands only where it is seen.
void tabFromTheFocus(QWidget& Window, QLineEdit* Box, QLineEdit* Last, bool Seen)
{
    press(&Window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Seen ? Box : Last);
    QTest::keyClicks(Box, QStringLiteral("25"));
    EXPECT_EQ(Box->text(), Seen ? QStringLiteral("25") : QString());
}

// A window smaller than what it holds cuts off its boxes: one it cuts off
// wholly takes no key (Tab passes it by; a key sent to it goes nowhere), one
// it leaves partly in view takes keys as any other.
TEST(VisibleFocusGuardScrollTest, ABoxCutOffWhollyTakesNoKey)
{
    // x: the box's place in a window 300 wide.
    const CutBox cases[] = {
        {"wholly past the window's right edge", 310, false},
        {"half past it", 250, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FocusWindow::Guarded window(300, 200);
        QWidget* panel = &window;
        auto* first = FocusWindow::Box(panel, QRect(10, 10, 100, 24));
        auto* cut = FocusWindow::Box(panel, QRect(c.x, 50, 100, 24));
        auto* last = FocusWindow::Box(panel, QRect(10, 90, 100, 24));
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        FocusWindow::FocusOn(first);
        EXPECT_EQ(VisibleFocusGuard::Seen(cut), c.seen);
        tabFromTheFocus(window, cut, last, c.seen);
    }
}

// Tab and Shift+Tab onto a box the window cuts off wholly go on past it the
// way they went, and the box they come to takes the focus as by Tab: its
// text selected, so that a key types over it.
TEST(VisibleFocusGuardScrollTest, TabAndShiftTabGoOnPastABoxCutOffTheWayTheyWent)
{
    const struct {
        const char* why;
        Qt::KeyboardModifiers modifiers;
        int from;
        int to;
    } cases[] = {
        {"Tab", Qt::NoModifier, 0, 2},
        {"Shift+Tab", Qt::ShiftModifier, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FocusWindow::Guarded window(300, 200);
        QLineEdit* boxes[3];
        const QPoint places[] = {{10, 10}, {310, 50}, {10, 90}}; // the second past the window's right edge
        for (int i = 0; i < 3; ++i) {
            boxes[i] = FocusWindow::Box(&window, QRect(places[i], QSize(100, 24)), QStringLiteral("12"));
        }
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        FocusWindow::FocusOn(boxes[c.from]);
        ASSERT_EQ(QApplication::focusWidget(), boxes[c.from]);
        press(&window, Qt::Key_Tab, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), boxes[c.to]);
        press(&window, Qt::Key_4);
        EXPECT_EQ(boxes[c.to]->text(), QStringLiteral("4")) << "the box took the focus as by Tab";
        EXPECT_EQ(boxes[1]->text(), QStringLiteral("12"));
    }
}

// The box with the focus, then cut off wholly (the page laid out again
// smaller): no key, no input method's text reaches it and it claims no key
// by its shortcut check (so that the Edit menu's shortcut acts on what is
// shown); the focus goes to the box the user sees, and the key aimed at the
// hidden box does not type there either.
TEST(VisibleFocusGuardScrollTest, ABoxCutOffWithTheFocusTakesNoKeyNorTextNorShortcut)
{
    const struct {
        const char* why;
        std::function<bool(QWidget* Window)> send; // whether the box claimed it
    } cases[] = {
        {"a key",
         [](QWidget* Window) {
             QTest::keyClick(Window->windowHandle(), Qt::Key_4);
             return false;
         }},
        {"an input method's text",
         [](QWidget*) {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("東京"));
             QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
             return false;
         }},
        {"a key's shortcut check",
         [](QWidget*) {
             QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
             check.ignore();
             QApplication::sendEvent(QGuiApplication::focusObject(), &check);
             return check.isAccepted();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FocusWindow::Guarded window(300, 200);
        auto* shown = FocusWindow::Box(&window, QRect(10, 10, 100, 24));
        auto* cut = FocusWindow::Box(&window, QRect(10, 50, 100, 24), QStringLiteral("12"));
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        FocusWindow::FocusOn(cut);
        ASSERT_EQ(QApplication::focusWidget(), cut);
        cut->move(310, 50);
        ASSERT_TRUE(cut->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), cut);
        EXPECT_FALSE(c.send(&window));
        QApplication::processEvents();
        EXPECT_EQ(cut->text(), QStringLiteral("12"));
        EXPECT_EQ(shown->text(), QString()) << "nor to the box the focus went to";
        EXPECT_EQ(QApplication::focusWidget(), shown);
    }
}

// A page's frame, a splitter's pane or a tab page clips what it holds as a
// scroll area's view does: a box it cuts off wholly is not seen (Tab passes
// it by, a key sent to it goes nowhere), one it leaves partly in view is.
TEST(VisibleFocusGuardScrollTest, AFrameThatCutsABoxOffWhollyHidesIt)
{
    // x: the box's place in a frame 120 wide.
    const CutBox cases[] = {
        {"wholly past the frame's right edge", 150, false},
        {"half past it", 70, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FocusWindow::Guarded window(300, 200);
        auto* first = FocusWindow::Box(&window, QRect(130, 10, 100, 24));
        auto* frame = new QFrame(&window);
        frame->setGeometry(0, 40, 120, 160);
        auto* box = FocusWindow::Box(frame, QRect(c.x, 10, 100, 24));
        auto* last = FocusWindow::Box(&window, QRect(130, 100, 100, 24));
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(VisibleFocusGuard::Seen(box), c.seen);
        FocusWindow::FocusOn(first);
        tabFromTheFocus(window, box, last, c.seen);
    }
}

// A grid in a frame narrower than the grid (a pane the window's size left
// too small), with the frame's word said through the window's edit
// manager. The current cell moved by the arrow keys past the frame's edge,
// cut to a sliver or wholly, takes no typed key nor an input method's text
// (the key is said in the status bar), and claims the shortcut check of a
// key that would act on it, so that no shortcut acts on it instead; the
// arrow keys move on and back, a shortcut of the window acts, and a cell
// the frame shows whole, or one wider than what of the grid is in view
// that fills it, takes the key.
TEST(VisibleFocusGuardScrollTest, AGridsCellAFrameCutsOffTakesNoKey)
{
    const struct {
        const char* why;
        int rights;    // Right presses from the first data column
        int width;     // the columns' width, px
        bool takes;
    } cases[] = {
        {"a cell in view", 1, 60, true},
        {"a cell cut to a sliver", 2, 60, false},
        {"a cell cut off wholly", 3, 60, false},
        {"a cell wider than the frame that fills what is in view", 0, 400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QWidget window;
        VisibleFocusGuard::Install(&window);
        const SaidNotices notices(&window);
        const QStringList& said = notices.said;
        window.resize(400, 300);
        auto* frame = new QFrame(&window);
        frame->setGeometry(0, 0, 200, 300);
        auto* grid = new FlexGrid(frame);
        grid->setRows(3);
        grid->setCols(5);
        grid->setEditable(2);
        grid->setColWidth(0, 30 * 15);
        for (int col = 1; col < grid->Cols(); ++col)
            grid->setColWidth(col, c.width * 15);
        grid->setGeometry(0, 0, 30 + 4 * c.width + 10, 120);
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        const auto cellRect = [grid](int Col) { return FocusWindow::CellRect(grid, 1, Col); };
        FocusWindow::ClickCell(grid, 1, 1);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        ASSERT_EQ(grid->Col(), 1);
        for (int i = 0; i < c.rights; ++i)
            press(&window, Qt::Key_Right);
        const int col = grid->Col();
        ASSERT_EQ(col, 1 + c.rights) << "the arrow keys move on";
        const QRect seen = cellRect(col) & FocusScroll::VisiblePart(grid);
        ASSERT_EQ(seen.isEmpty(), c.rights == 3) << "the frame cuts it as the case says";
        EXPECT_EQ(VisibleFocusGuard::CurrentCellSeen(grid), c.takes);
        QKeyEvent check(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
        check.ignore();
        QApplication::sendEvent(grid, &check);
        EXPECT_EQ(check.isAccepted(), !c.takes) << "the shortcut check of Delete";
        // A shortcut of the window's own stays its own.
        int recalculated = 0;
        auto* recalculate = new QAction(&window);
        recalculate->setShortcut(QKeySequence(Qt::Key_F5));
        window.addAction(recalculate);
        QObject::connect(recalculate, &QAction::triggered, [&recalculated] { ++recalculated; });
        press(&window, Qt::Key_F5);
        EXPECT_EQ(recalculated, 1) << "F5";
        press(&window, Qt::Key_7);
        press(&window, Qt::Key_Return);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("8"));
        QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
        press(&window, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid->TextMatrix(1, col), c.takes ? QStringLiteral("8") : QString());
        EXPECT_EQ(!said.isEmpty() && !said.last().isEmpty(), !c.takes) << said.join(QLatin1Char('|')).toStdString();
        if (c.takes)
            continue;
        // Back into view, the key lands.
        while (grid->Col() > 1 && !VisibleFocusGuard::CurrentCellSeen(grid))
            press(&window, Qt::Key_Left);
        ASSERT_TRUE(FocusScroll::VisiblePart(grid).contains(cellRect(grid->Col())));
        press(&window, Qt::Key_4);
        press(&window, Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(1, grid->Col()), QStringLiteral("4"));
    }
}

// A cell editor open on a cell in view, then cut off wholly by its frame
// (the pane laid out smaller): the editor takes no key, the focus goes to
// what the user sees, and the key is said.
TEST(VisibleFocusGuardScrollTest, ACellEditorAFrameCutsOffTakesNoKey)
{
    QWidget window;
    VisibleFocusGuard::Install(&window);
    const SaidNotices notices(&window);
    const QStringList& said = notices.said;
    window.resize(400, 300);
    auto* shown = FocusWindow::Box(&window, QRect(250, 10, 100, 24));
    auto* frame = new QFrame(&window);
    frame->setGeometry(0, 0, 200, 300);
    auto* grid = new FlexGrid(frame);
    grid->setRows(3);
    grid->setCols(3);
    grid->setEditable(2);
    grid->setColWidth(0, 30 * 15);
    grid->setColWidth(1, 60 * 15);
    grid->setColWidth(2, 60 * 15);
    grid->setGeometry(0, 0, 160, 120);
    ASSERT_TRUE(FocusWindow::ShowActive(window));
    FocusWindow::ClickCell(grid, 1, 2);
    press(&window, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor)) << "F2 opens the cell's editor";
    // The frame narrows: the grid's first columns stay in view, the editor
    // (on the second data column) not.
    frame->resize(85, 300);
    ASSERT_TRUE(VisibleFocusGuard::Seen(grid));
    ASSERT_FALSE(VisibleFocusGuard::Seen(editor));
    press(&window, Qt::Key_7);
    EXPECT_NE(QApplication::focusWidget(), editor);
    EXPECT_FALSE(grid->TextMatrix(1, 2).contains(QLatin1Char('7')));
    EXPECT_EQ(shown->text(), QString()) << "the key went to no other box";
    ASSERT_FALSE(said.isEmpty());
    EXPECT_FALSE(said.last().isEmpty());
}

// A control, or the pane or view around it, that has no size yet has not
// been laid out (a pane just shown, given its room by a posted request):
// where it will lie is not known, and it keeps the focus the program gives
// it.
TEST(VisibleFocusGuardScrollTest, AControlOrPaneNotLaidOutYetKeepsTheFocus)
{
    const struct {
        const char* why;
        std::function<void(QWidget* Pane, QScrollArea* Area, QLineEdit* Box)> unsized;
    } cases[] = {
        {"the box", [](QWidget*, QScrollArea*, QLineEdit* Box) { Box->resize(0, 0); }},
        {"the pane", [](QWidget* Pane, QScrollArea*, QLineEdit*) { Pane->resize(0, 0); }},
        {"the scroll area around the pane", [](QWidget*, QScrollArea* Area, QLineEdit*) { Area->resize(0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FocusWindow::Guarded window(300, 200);
        auto* first = FocusWindow::Box(&window, QRect(10, 10, 100, 24));
        const FocusWindow::ScrolledPage inArea(&window, QRect(0, 50, 300, 150), QSize(280, 140));
        QScrollArea* area = inArea.area;
        area->setWidgetResizable(false);
        QWidget* pane = inArea.page;
        auto* box = FocusWindow::Box(pane, QRect(10, 10, 100, 24));
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        FocusWindow::FocusOn(first);
        c.unsized(pane, area, box);
        EXPECT_TRUE(VisibleFocusGuard::Seen(box));
        box->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}

// So is a grid's current cell in a pane not laid out yet: the key typed
// on it lands.
TEST(VisibleFocusGuardScrollTest, AGridsCellInAPaneNotLaidOutYetTakesTheKey)
{
    FocusWindow::Guarded window(400, 300);
    auto* pane = new QFrame(&window);
    pane->setGeometry(0, 0, 300, 300);
    auto* grid = new FlexGrid(pane);
    grid->setRows(3);
    grid->setCols(3);
    grid->setEditable(2);
    grid->setGeometry(0, 0, 250, 120);
    ASSERT_TRUE(FocusWindow::ShowActive(window));
    FocusWindow::ClickCell(grid, 1, 1);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    pane->resize(0, 300);
    EXPECT_TRUE(VisibleFocusGuard::CurrentCellSeen(grid));
    press(&window, Qt::Key_4);
    press(&window, Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("4"));
}

// The focus goes to a box before the layout has run: the part above it just
// shrank, and the box is still where it was, below the window's edge. The
// layout puts it in the window: the box keeps the focus, brought where the
// layout puts it, and takes the key.
TEST(VisibleFocusGuardScrollTest, AControlTheLayoutBringsIntoTheWindowKeepsTheFocus)
{
    FocusWindow::Guarded window(300, 200);
    auto* first = FocusWindow::Box(&window, QRect(10, 10, 100, 24));
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 40, 300, 160);
    auto* layout = new QVBoxLayout(panel);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* above = new QWidget(panel);
    above->setFixedHeight(600);
    auto* box = new QLineEdit(panel);
    layout->addWidget(above);
    layout->addWidget(box);
    layout->addStretch();
    ASSERT_TRUE(FocusWindow::ShowActive(window));
    FocusWindow::FocusOn(first);
    ASSERT_FALSE(VisibleFocusGuard::Seen(box)) << "the box lies below the window's edge";
    above->setFixedHeight(20);
    ASSERT_FALSE(VisibleFocusGuard::Seen(box)) << "the layout has not run yet";
    box->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_TRUE(VisibleFocusGuard::Seen(box));
    press(&window, Qt::Key_4);
    EXPECT_EQ(box->text(), QStringLiteral("4"));
}

// The guard lives as long as the objects it was installed for: with the
// last of them gone, it is gone as well, and a hidden box takes keys as Qt
// gives them. Run in a process of its own, where no window of another test
// holds the guard.
TEST(VisibleFocusGuardLifeTest, TheGuardEndsWithTheLastOfItsOwners)
{
    auto child = TestChild::Role(QStringLiteral("VisibleFocusGuardLifeTest.DISABLED_InAProcessOfItsOwn"));
    child->launch();
    const bool ok = child->endsWell();
    const QString output = child->Output();
    EXPECT_TRUE(ok) << child->Why().toStdString() << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(VisibleFocusGuardLifeTest, DISABLED_InAProcessOfItsOwn)
{
    ASSERT_FALSE(VisibleFocusGuard::Installed());
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    VisibleFocusGuard::Install(first.get());
    VisibleFocusGuard::Install(second.get());
    VisibleFocusGuard::Install(second.get());
    first.reset();
    EXPECT_TRUE(VisibleFocusGuard::Installed());
    second.reset();
    EXPECT_FALSE(VisibleFocusGuard::Installed());
    QWidget window;
    auto* hidden = new QLineEdit(&window);
    window.show();
    hidden->hide();
    QTest::keyClicks(hidden, QStringLiteral("ab"));
    EXPECT_EQ(hidden->text(), QStringLiteral("ab"));
}

} // namespace
