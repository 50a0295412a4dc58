// Before a key lands, the user sees where it lands, and a key that acts on
// no place (a modifier alone) moves no view. A cell editor that the
// wheel scrolled out of its grid's own view (a little, or past the window's
// edge) is scrolled back into view by its grid before the key, which then
// types into it: no key goes to an editor out of sight, and none is
// dropped. A text box wider than the page's view keeps its text cursor in
// view while the user types, and leaves alone a scroll of the user's own
// that keeps the cursor in view.

#include "ui/VisibleFocusGuard.h"

#include "platform/widgets/FlexGrid.h"
#include "support/FocusWindow.h"
#include "support/UserEntry.h"
#include "support/WindowClick.h"
#include "ui/FocusScroll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A key as the window system gives it to the active window.
void press(QWidget* Window, Qt::Key Key)
{
    QTest::keyClick(Window->windowHandle(), Key);
    QApplication::processEvents();
}

// Wheel notches down as the window system gives them to the window, over
// the point At of Over.
void wheel(QWidget* Over, QPoint At, int Notches)
{
    QWidget* top = Over->window();
    const QPoint inWindow = Over->mapTo(top, At);
    for (int i = 0; i < Notches; ++i) {
        QWheelEvent e(QPointF(inWindow), QPointF(top->mapToGlobal(inWindow)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(top->windowHandle(), &e);
        QApplication::processEvents();
    }
}

bool WhollyInView(const QWidget* Widget)
{
    return FocusScroll::VisiblePart(Widget).contains(Widget->rect());
}

// A grid of 60 rows of "10.00", 400 x 260: the program's own grid, or any
// other item view.
struct GridUnderTest {
    const char* why;
    std::function<QAbstractItemView*(QWidget* Window)> make;
    std::function<QModelIndex(QAbstractItemView*)> cell; // row 2's first data cell
    std::function<QString(QAbstractItemView*)> stored;   // what that cell holds
};

TEST(FocusScrollKeysTest, ACellEditorScrolledOutOfItsGridIsScrolledBackBeforeTheKey)
{
    const GridUnderTest grids[] = {
        {"the program's grid",
         [](QWidget* Window) -> QAbstractItemView* {
             auto* grid = new FlexGrid(Window);
             grid->setRows(61);
             grid->setCols(4);
             grid->setEditable(2);
             for (int r = 1; r < grid->Rows(); ++r)
                 for (int c = 1; c < grid->Cols(); ++c)
                     grid->setTextMatrix(r, c, QStringLiteral("10.00"));
             return grid;
         },
         [](QAbstractItemView* v) { return v->model()->index(2, 1); },
         [](QAbstractItemView* v) { return static_cast<FlexGrid*>(v)->TextMatrix(2, 1); }},
        {"a table widget",
         [](QWidget* Window) -> QAbstractItemView* {
             auto* table = new QTableWidget(60, 3, Window);
             for (int r = 0; r < table->rowCount(); ++r)
                 for (int c = 0; c < table->columnCount(); ++c)
                     table->setItem(r, c, new QTableWidgetItem(QStringLiteral("10.00")));
             return table;
         },
         [](QAbstractItemView* v) { return v->model()->index(1, 0); },
         [](QAbstractItemView* v) { return static_cast<QTableWidget*>(v)->item(1, 0)->text(); }},
    };
    for (const auto& g : grids) {
        // Two notches take the editor out of the grid's view, ten past the
        // window's top edge.
        for (const int notches : {2, 10}) {
            SCOPED_TRACE(std::string(g.why) + ", " + std::to_string(notches) + " notches");
            // The grid lies in the middle of a taller window: the editor
            // two notches take out of the grid's view is still inside the
            // window, and only the grid's own view hides it.
            FocusWindow::Guarded window(400, 660);
            QAbstractItemView* view = g.make(&window);
            view->setGeometry(0, 200, 400, 260);
            ASSERT_TRUE(FocusWindow::ShowActive(window));
            const QModelIndex cell = g.cell(view);
            FocusWindow::ClickCell(view, cell.row(), cell.column());
            ASSERT_EQ(QApplication::focusWidget(), view);
            press(&window, Qt::Key_F2);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_TRUE(editor && editor != view && view->isAncestorOf(editor)) << "F2 opens the cell's editor";
            ASSERT_TRUE(WhollyInView(editor));

            wheel(view->viewport(), view->viewport()->rect().center(), notches);
            ASSERT_GT(view->verticalScrollBar()->value(), 0);
            ASSERT_TRUE(FocusScroll::VisiblePart(editor).isEmpty()) << "the wheel took the editor out of view";
            if (notches == 2) {
                const QRect inWindow(editor->mapTo(&window, QPoint()), editor->size());
                ASSERT_TRUE(window.rect().contains(inWindow)) << "the editor lies inside the window";
            }
            ASSERT_FALSE(VisibleFocusGuard::Seen(editor));
            ASSERT_EQ(QApplication::focusWidget(), editor);

            press(&window, Qt::Key_Backspace);
            ASSERT_EQ(QApplication::focusWidget(), editor) << "the key was taken from the editor";
            EXPECT_TRUE(WhollyInView(editor)) << "the editor is back in view once the key has landed";
            for (int i = 0; i < 4; ++i)
                press(&window, Qt::Key_Backspace);
            press(&window, Qt::Key_4);
            press(&window, Qt::Key_7);
            ASSERT_EQ(QApplication::focusWidget(), editor);
            EXPECT_TRUE(WhollyInView(editor));
            press(&window, Qt::Key_Return);
            EXPECT_EQ(g.stored(view).toStdString(), "47");
        }
    }
}

// The keys that type nothing and move nothing: the modifiers, the locks and
// the input method's mode keys, each pressed alone.
constexpr Qt::Key KeysThatTypeNothing[] = {
    Qt::Key_Shift,       Qt::Key_Control,    Qt::Key_Alt,        Qt::Key_Meta,         Qt::Key_AltGr,
    Qt::Key_Super_L,     Qt::Key_Super_R,    Qt::Key_Hyper_L,    Qt::Key_Hyper_R,      Qt::Key_CapsLock,
    Qt::Key_NumLock,     Qt::Key_ScrollLock, Qt::Key_Mode_switch, Qt::Key_Zenkaku_Hankaku, Qt::Key_Eisu_toggle,
    Qt::Key_Kana_Lock,
};

// A list of 60 rows, 400 x 260 in a window 400 x 300 (the list smaller
// than its window): the rows a Shift+click selects from the current row.
struct ListUnderTest {
    const char* why;
    std::function<QAbstractItemView*(QWidget* Window)> make;
    std::function<QModelIndex(QAbstractItemView*)> first;            // the first row's cell
    std::function<std::pair<int, int>(QAbstractItemView*)> selected; // first and last selected row
};

// A key that types nothing and moves nothing moves no view: the list the
// wheel scrolled away from its current row stays where the user put it,
// at the key's press and its release, so that a Shift+click on a row in
// view selects from the current row to the row clicked.
TEST(FocusScrollKeysTest, AKeyThatTypesNothingMovesNoView)
{
    const ListUnderTest lists[] = {
        {"the program's grid",
         [](QWidget* Window) -> QAbstractItemView* {
             auto* grid = new FlexGrid(Window);
             grid->setRows(61);
             grid->setCols(3);
             for (int r = 1; r < grid->Rows(); ++r)
                 grid->setTextMatrix(r, 1, QString::number(100 + r));
             return grid;
         },
         [](QAbstractItemView* v) { return v->model()->index(static_cast<FlexGrid*>(v)->FixedRows(), 1); },
         [](QAbstractItemView* v) {
             const auto* grid = static_cast<FlexGrid*>(v);
             return std::make_pair(std::min(grid->Row(), grid->RowSel()), std::max(grid->Row(), grid->RowSel()));
         }},
        {"a list",
         [](QWidget* Window) -> QAbstractItemView* {
             auto* list = new QListWidget(Window);
             list->setSelectionMode(QAbstractItemView::ExtendedSelection);
             for (int r = 0; r < 60; ++r)
                 list->addItem(QString::number(101 + r));
             return list;
         },
         [](QAbstractItemView* v) { return v->model()->index(0, 0); },
         [](QAbstractItemView* v) {
             int first = -1, last = -1;
             for (const QModelIndex& i : v->selectionModel()->selectedIndexes()) {
                 first = first < 0 ? i.row() : std::min(first, i.row());
                 last = std::max(last, i.row());
             }
             return std::make_pair(first, last);
         }},
    };
    for (const auto& l : lists) {
        for (const Qt::Key key : KeysThatTypeNothing) {
            SCOPED_TRACE(std::string(l.why) + ", the key " + QKeySequence(key).toString().toStdString() + " ("
                         + std::to_string(int(key)) + ")");
            FocusWindow::Guarded window(400, 300);
            QAbstractItemView* view = l.make(&window);
            view->setGeometry(0, 0, 400, 260);
            ASSERT_TRUE(FocusWindow::ShowActive(window));
            // A click on the first row, three wheel notches down.
            const QModelIndex first = l.first(view);
            FocusWindow::ClickCell(view, first.row(), first.column());
            ASSERT_EQ(QApplication::focusWidget(), view);
            wheel(view->viewport(), view->viewport()->rect().center(), 3);
            const int scrolled = view->verticalScrollBar()->value();
            ASSERT_GT(scrolled, 0);
            ASSERT_TRUE(view->visualRect(first).bottom() < 0) << "the wheel took the current row out of view";

            // As the window system gives it: no text.
            QTest::sendKeyEvent(QTest::Press, window.windowHandle(), key, QString(), Qt::NoModifier);
            QApplication::processEvents();
            EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "at the press";
            QTest::sendKeyEvent(QTest::Release, window.windowHandle(), key, QString(), Qt::NoModifier);
            QApplication::processEvents();
            EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "at the release";

            // Shift held, a click on the row in the view's middle.
            const QPoint at(view->visualRect(first).center().x(), view->viewport()->height() / 2);
            const QModelIndex aimed = view->indexAt(at);
            ASSERT_TRUE(aimed.isValid());
            const QPoint inWindow = view->viewport()->mapTo(&window, at);
            QTest::keyPress(window.windowHandle(), Qt::Key_Shift);
            QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, inWindow);
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, inWindow);
            QTest::keyRelease(window.windowHandle(), Qt::Key_Shift);
            QApplication::processEvents();
            EXPECT_EQ(l.selected(view), std::make_pair(first.row(), aimed.row())) << "the rows selected";
            EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
        }
    }
}

// A line edit 800 wide on a page in a scroll area 300 wide.
class WideBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const FocusWindow::ScrolledPage inArea(&window, QRect(0, 0, 300, 120), QSize(900, 80));
        area = inArea.area;
        box = FocusWindow::Box(inArea.page, QRect(10, 10, 800, 24));
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        WindowClick::Click(box, QPoint(4, box->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), box);
    }
    // Where the next key types, in the box's coordinates (the rectangle Qt
    // gives reaches a few pixels either side of the cursor's line).
    QRect cursor() const { return box->inputMethodQuery(Qt::ImCursorRectangle).toRect() & box->rect(); }
    bool cursorInView() const { return FocusScroll::VisiblePart(box).contains(cursor()); }
    int scrolled() const { return area->horizontalScrollBar()->value(); }

    FocusWindow::Guarded window{300, 120};
    QScrollArea* area = nullptr;
    QLineEdit* box = nullptr;
};

// Each of 120 characters typed lands where the user sees it: the view
// follows the cursor along the box, not back to the box's start.
TEST_F(WideBox, TheCursorStaysInViewAsTheUserTypes)
{
    const QString digits = QStringLiteral("0123456789");
    int moves = 0;
    for (int i = 0; i < 120; ++i) {
        const int was = scrolled();
        QTest::keyClick(window.windowHandle(), digits.at(i % 10).toLatin1());
        QApplication::processEvents();
        ASSERT_TRUE(cursorInView()) << "after " << i + 1 << " characters, the view at " << scrolled();
        // A view that has to move goes on past the cursor, where the box
        // goes on, so that the next keys type in view without moving it.
        if (scrolled() != was && box->width() - cursor().right() > 40) {
            ++moves;
            EXPECT_GE(FocusScroll::VisiblePart(box).right() - cursor().right(), 24)
                << "after " << i + 1 << " characters the view moved only as far as the cursor";
        }
    }
    EXPECT_GT(moves, 0);
    EXPECT_EQ(box->text(), digits.repeated(12));
    EXPECT_GT(scrolled(), 0);
    press(&window, Qt::Key_Home);
    EXPECT_TRUE(cursorInView());
    EXPECT_TRUE(FocusScroll::VisiblePart(box).contains(QPoint(0, 0))) << "the box's start is in view again";
}

// A text that lands at once, committed by an input method or pasted, takes
// the cursor past the view's edge: the view follows it once the text has
// landed (before, the cursor was in view at the box's start).
TEST_F(WideBox, TheCursorStaysInViewAfterATextCommittedOrPasted)
{
    for (const UserEntry::Route route : {UserEntry::Route::InputMethod, UserEntry::Route::Paste}) {
        SCOPED_TRACE(UserEntry::RouteName(route));
        press(&window, Qt::Key_Home);
        ASSERT_TRUE(FocusScroll::VisiblePart(box).contains(QPoint(0, 0))) << "the box's start is in view";
        UserEntry::Enter(box, route, QStringLiteral("0123456789").repeated(6));
        QApplication::processEvents();
        ASSERT_GT(box->cursorPosition(), 50);
        EXPECT_TRUE(cursorInView()) << "the view at " << scrolled();
    }
}

// The user scrolls the page by the wheel over its scroll bar, the cursor
// still in view: a key
// that moves the cursor, or types, leaves the view where the user put it.
TEST_F(WideBox, AScrollOfTheUsersOwnThatShowsTheCursorStays)
{
    QTest::keyClicks(box, QStringLiteral("0123456789").repeated(12));
    press(&window, Qt::Key_Home);
    for (int i = 0; i < 20; ++i)
        press(&window, Qt::Key_Right);
    const int before = scrolled();
    QScrollBar* bar = area->horizontalScrollBar();
    wheel(bar, bar->rect().center(), 1);
    const int own = scrolled();
    ASSERT_GT(own, before) << "the wheel scrolls the page sideways";
    ASSERT_TRUE(cursorInView());
    press(&window, Qt::Key_Right);
    EXPECT_EQ(scrolled(), own);
    press(&window, Qt::Key_5);
    EXPECT_EQ(scrolled(), own);
    EXPECT_TRUE(cursorInView());
}

} // namespace

namespace {

// A grid of 3 rows and Cols columns, Width wide, 50 down its page.
FlexGrid* wideGrid(QWidget* Page, int Width, int Cols)
{
    auto* grid = new FlexGrid(Page);
    grid->setGeometry(0, 50, Width, 120);
    grid->setRows(3);
    grid->setCols(Cols);
    return grid;
}

// Where the caption of the grid's row Row lies (its fixed column), in the
// grid's coordinates.
QRect captionOf(const FlexGrid* Grid, int Row)
{
    const QRect cell = FocusWindow::CellRect(Grid, Row, Grid->FixedCols());
    return QRect(Grid->contentsRect().left(), cell.top(), Grid->FixedColsWidthPx(), cell.height());
}

} // namespace

// A click on a cell of a grid wider than the page's view gives the focus
// where the user points: the page does not move under the pointer to show
// the grid's earlier current cell, and the click's cell becomes current,
// not the one that the pointer lies over once the page has moved.
TEST(FocusScrollKeysTest, AClickOnAGridWiderThanThePageLandsInTheClickedCell)
{
    FocusWindow::Guarded window(300, 200);
    const FocusWindow::ScrolledPage inArea(&window, QRect(0, 0, 300, 200), QSize(900, 180));
    QScrollArea* area = inArea.area;
    QWidget* page = inArea.page;
    auto* box = FocusWindow::Box(page, QRect(420, 10, 100, 24));
    FlexGrid* grid = wideGrid(page, 900, 9);
    grid->setEditable(2);
    ASSERT_TRUE(FocusWindow::ShowActive(window));
    grid->Select(1, 1);
    // The user is at the box, with the page scrolled to it: the grid's
    // current cell (row 1's first column) lies left of the view.
    area->horizontalScrollBar()->setValue(400);
    QApplication::processEvents();
    WindowClick::Click(box, box->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), box);
    ASSERT_TRUE(FocusScroll::VisiblePart(box).contains(box->rect()));
    const int value = area->horizontalScrollBar()->value();

    // A cell the user sees: row 2, the column under the view's middle.
    const QPoint atPage = page->mapFrom(area->viewport(), area->viewport()->rect().center());
    const QPoint inGrid = grid->viewport()->mapFrom(page, QPoint(atPage.x(), grid->y() + grid->height() / 2));
    const QModelIndex aimed = grid->indexAt(inGrid);
    ASSERT_TRUE(aimed.isValid());
    ASSERT_GT(aimed.column(), 1);
    WindowClick::Click(grid->viewport(), inGrid);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == grid || grid->isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
    EXPECT_EQ(area->horizontalScrollBar()->value(), value) << "the page moved under the pointer";
    EXPECT_EQ(grid->Row(), aimed.row());
    EXPECT_EQ(grid->Col(), aimed.column()) << "the click landed beside the cell it was aimed at";

    // The grid has the focus: a click on a cell near its left edge, which
    // lies a little left of the view, moves the page no more.
    area->horizontalScrollBar()->setValue(60);
    QApplication::processEvents();
    const QPoint nearLeft = grid->viewport()->mapFrom(area->viewport(), QPoint(60, grid->y() + grid->height() / 2));
    const QModelIndex second = grid->indexAt(nearLeft);
    ASSERT_TRUE(second.isValid());
    WindowClick::Click(grid->viewport(), nearLeft);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 60) << "the page moved under the pointer";
    EXPECT_EQ(grid->Row(), second.row());
    EXPECT_EQ(grid->Col(), second.column());
}

// Tab to a grid wider than the page's view, whose current cell lies left of
// the view: the cell comes into view with its row's caption (the grid's
// fixed column) beside it, where both fit, so that the user sees which row
// the keys act on.
TEST(FocusScrollKeysTest, TheCurrentCellTheFocusComesToShowsWithItsRowsCaption)
{
    // The box lies above the page's scroll area, which takes no focus (as
    // the program's do): Tab goes from the box to the grid by the window's
    // focus chain, so that only the guard moves the page.
    FocusWindow::Guarded window(300, 240);
    auto* box = FocusWindow::Box(&window, QRect(10, 8, 100, 24));
    const FocusWindow::ScrolledPage inArea(&window, QRect(0, 40, 300, 200), QSize(1000, 180));
    QScrollArea* area = inArea.area;
    area->setFocusPolicy(Qt::NoFocus);
    FlexGrid* grid = wideGrid(inArea.page, 960, 15);
    ASSERT_TRUE(FocusWindow::ShowActive(window));
    grid->Select(1, 2);
    const auto cellOf = [grid](int Col) { return FocusWindow::CellRect(grid, 1, Col); };
    ASSERT_GT(grid->FixedColsWidthPx(), 0);
    ASSERT_LE(cellOf(2).right() - grid->contentsRect().left(), 250) << "the caption and the cell fit the view";
    WindowClick::Click(box, box->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), box);
    area->horizontalScrollBar()->setValue(560);
    QApplication::processEvents();
    ASSERT_TRUE(FocusScroll::VisiblePart(grid).intersected(cellOf(2)).isEmpty());

    press(&window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(FocusScroll::VisiblePart(grid).contains(cellOf(2))) << "the current cell";
    const QRect caption = captionOf(grid, 1);
    EXPECT_TRUE(FocusScroll::VisiblePart(grid).contains(caption)) << "the row's caption";
}

// A key on a current cell wholly in view moves no view, though the row's
// caption (the grid's fixed column) lies out of it: the key acts on the
// cell. Typed on the cell scrolled out of view, the key brings the cell in
// view with the caption.
TEST(FocusScrollKeysTest, AKeyOnACellInViewMovesNoViewForTheRowsCaption)
{
    FocusWindow::Guarded window(300, 200);
    const FocusWindow::ScrolledPage inArea(&window, QRect(0, 0, 300, 200), QSize(1000, 180));
    QScrollArea* area = inArea.area;
    area->setFocusPolicy(Qt::NoFocus);
    FlexGrid* grid = wideGrid(inArea.page, 960, 15);
    grid->setEditable(2);
    ASSERT_TRUE(FocusWindow::ShowActive(window));
    const auto cellOf = [grid](int Col) { return FocusWindow::CellRect(grid, 1, Col); };
    area->horizontalScrollBar()->setValue(120);
    QApplication::processEvents();
    const QRect caption = captionOf(grid, 1);
    ASSERT_TRUE(FocusScroll::VisiblePart(grid).intersected(caption).isEmpty());
    ASSERT_TRUE(FocusScroll::VisiblePart(grid).contains(cellOf(3)));
    WindowClick::Click(grid->viewport(), grid->viewport()->mapFrom(grid, cellOf(3).center()));
    ASSERT_EQ(QApplication::focusWidget(), grid);
    ASSERT_EQ(grid->Col(), 3);
    ASSERT_EQ(area->horizontalScrollBar()->value(), 120);
    press(&window, Qt::Key_5);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 120) << "the view moved for the row's caption";
    press(&window, Qt::Key_Escape);

    area->horizontalScrollBar()->setValue(700);
    QApplication::processEvents();
    ASSERT_TRUE(FocusScroll::VisiblePart(grid).intersected(cellOf(3)).isEmpty());
    press(&window, Qt::Key_5);
    EXPECT_TRUE(FocusScroll::VisiblePart(grid).contains(cellOf(3))) << "the cell";
    EXPECT_TRUE(FocusScroll::VisiblePart(grid).contains(caption)) << "the row's caption";
}

// A grid that fits the page's view but lies partly beyond its right edge,
// the page at its left end, and a cell wholly in view made current by a
// click: each way of working on that cell by keys (an edit ended by Return
// or Escape, which gives the focus back to the grid from its editor, or a
// move to the next cell, also in view) leaves the page where it is. The
// keys act on cells the user sees: the page does not move to show the rest
// of the grid, which would put the next click one column over.
TEST(FocusScrollKeysTest, KeysOnCellsInViewOfAGridPartlyOutOfViewMoveNoView)
{
    const struct {
        const char* why;
        std::vector<Qt::Key> keys;
    } ways[] = {
        {"a digit, then Return", {Qt::Key_5, Qt::Key_Return}},
        {"a digit, then Escape", {Qt::Key_5, Qt::Key_Escape}},
        {"F2, then Escape", {Qt::Key_F2, Qt::Key_Escape}},
        {"Down to the next row", {Qt::Key_Down}},
        {"Right to the next column", {Qt::Key_Right}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.why);
        FocusWindow::Guarded window(300, 200);
        const FocusWindow::ScrolledPage inArea(&window, QRect(0, 0, 300, 200), QSize(700, 180));
        QScrollArea* area = inArea.area;
        area->setFocusPolicy(Qt::NoFocus);
        auto* grid = new FlexGrid(inArea.page);
        grid->setRows(4);
        grid->setCols(4);
        grid->setEditable(2);
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        // The grid's columns as wide as its first two data columns fit the
        // view with the caption, the last one beyond the view's edge.
        const int caption = grid->FixedColsWidthPx();
        const int column = FocusWindow::CellRect(grid, 1, 1).width();
        const int viewWidth = area->viewport()->width();
        grid->setGeometry(viewWidth - caption - 2 * column - 8, 20, caption + 3 * column + 6, 120);
        QApplication::processEvents();
        ASSERT_LE(grid->width(), viewWidth) << "the grid fits the view";
        ASSERT_EQ(area->horizontalScrollBar()->value(), 0);
        ASSERT_FALSE(FocusScroll::VisiblePart(grid).contains(grid->rect())) << "the grid reaches past the view";
        for (const int col : {1, 2})
            ASSERT_TRUE(FocusScroll::VisiblePart(grid).contains(FocusWindow::CellRect(grid, 2, col)));

        FocusWindow::ClickCell(grid, 1, 1);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        ASSERT_EQ(grid->Row(), 1);
        ASSERT_EQ(grid->Col(), 1);
        for (const Qt::Key key : way.keys) {
            press(&window, key);
            EXPECT_EQ(area->horizontalScrollBar()->value(), 0)
                << "after " << QKeySequence(key).toString().toStdString();
        }
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == grid || grid->isAncestorOf(focus));
        EXPECT_TRUE(FocusScroll::VisiblePart(grid).contains(FocusWindow::CellRect(grid, grid->Row(), grid->Col())))
            << "the current cell, row " << grid->Row() << " column " << grid->Col();
    }
}
