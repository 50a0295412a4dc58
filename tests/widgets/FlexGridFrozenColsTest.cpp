#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace {

// A shown, focused grid of 1 fixed row, 1 fixed column and 11 data columns
// of 100 pixels, two of them frozen, so that it scrolls sideways.
class FlexGridFrozenColsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(600, 300);
        grid = new FlexGrid(&window);
        grid->setGeometry(0, 0, 600, 300);
        grid->setRows(6);
        grid->setCols(12);
        grid->setColWidth(-1, 1500);
        grid->setColWidth(0, 450);
        grid->setEditable(2);
        grid->setFrozenCols(2);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QApplication::processEvents();
        grid->Select(1, 1);
    }

    QRect cellRect(int row, int col) const { return grid->visualRect(grid->model()->index(row, col)); }
    // A point of a cell in the coordinates of the grid.
    QPoint gridPoint(int row, int col) const
    {
        return grid->viewport()->mapTo(grid, cellRect(row, col).center());
    }
    // A mouse event sent to the part of the grid that lies at a point, or
    // to the part given (one that holds the mouse during a drag).
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons = Qt::LeftButton,
               QWidget* target = nullptr)
    {
        if (!target)
            target = grid->childAt(at);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(grid, at);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    void click(int row, int col)
    {
        mouse(QEvent::MouseButtonPress, gridPoint(row, col));
        mouse(QEvent::MouseButtonRelease, gridPoint(row, col), Qt::NoButton);
    }
    QPoint cursor() const { return QPoint(grid->Col(), grid->Row()); }

    QWidget window;
    FlexGrid* grid = nullptr;
};

TEST_F(FlexGridFrozenColsTest, FrozenCellsKeepTheirPlaceWhenTheGridScrollsSideways)
{
    grid->setCell(FlexGrid::CellBackColor, 2, 2, SystemColors::Rgb(255, 0, 0));
    const QRect frozen1 = cellRect(2, 1), frozen2 = cellRect(2, 2);
    EXPECT_EQ(frozen1.right() + 1, frozen2.left());
    EXPECT_EQ(frozen2.right(), -1); // the scrolling cells begin right of them
    EXPECT_EQ(cellRect(2, 3).left(), 0);

    grid->setLeftCol(6);
    QApplication::processEvents();
    ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid->LeftCol(), 6);
    EXPECT_EQ(cellRect(2, 1), frozen1);
    EXPECT_EQ(cellRect(2, 2), frozen2);
    EXPECT_EQ(grid->indexAt(frozen2.center()), grid->model()->index(2, 2));
    EXPECT_EQ(grid->indexAt(QPoint(1, frozen2.center().y())), grid->model()->index(2, 6));
    EXPECT_LT(cellRect(2, 3).right(), 0); // scrolled away under nothing: out of view

    // And they are drawn there.
    const QImage shot = grid->grab().toImage();
    EXPECT_EQ(shot.pixelColor(gridPoint(2, 2)), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(grid->viewport()->mapTo(grid, QPoint(1, frozen2.center().y()))),
              QColor(255, 0, 0));
}

TEST_F(FlexGridFrozenColsTest, FrozenCellsAreSelectedAndEditedLikeOthers)
{
    grid->setLeftCol(6);
    click(3, 2);
    EXPECT_EQ(cursor(), QPoint(2, 3));
    EXPECT_EQ(grid->horizontalScrollBar()->value() > 0, true); // the click did not scroll

    QTest::keyClick(grid, Qt::Key_A);
    QWidget* editor = grid->EditWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const QRect shown(editor->mapTo(grid, QPoint(0, 0)), editor->size());
    EXPECT_TRUE(shown.contains(gridPoint(3, 2)));
    EXPECT_EQ(shown.left(), grid->viewport()->mapTo(grid, cellRect(3, 2).topLeft()).x());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(3, 2), "ab");

    // A double click opens the editor of a frozen cell too.
    mouse(QEvent::MouseButtonPress, gridPoint(4, 1));
    mouse(QEvent::MouseButtonRelease, gridPoint(4, 1), Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, gridPoint(4, 1));
    mouse(QEvent::MouseButtonRelease, gridPoint(4, 1), Qt::NoButton);
    EXPECT_EQ(cursor(), QPoint(1, 4));
    EXPECT_NE(grid->EditWindow(), nullptr);
    grid->CancelEdit();

    // A drag from a frozen cell into the scrolling cells selects across
    // (the part pressed keeps the mouse), and one back into them too.
    QWidget* frozenPart = grid->childAt(gridPoint(1, 1));
    mouse(QEvent::MouseButtonPress, gridPoint(1, 1));
    mouse(QEvent::MouseMove, gridPoint(3, 7), Qt::LeftButton, frozenPart);
    mouse(QEvent::MouseButtonRelease, gridPoint(3, 7), Qt::NoButton, frozenPart);
    int r1, c1, r2, c2;
    grid->GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(1, 1), QPoint(7, 3)));
    mouse(QEvent::MouseButtonPress, gridPoint(4, 8));
    mouse(QEvent::MouseMove, gridPoint(5, 2), Qt::LeftButton, grid->viewport());
    mouse(QEvent::MouseButtonRelease, gridPoint(5, 2), Qt::NoButton, grid->viewport());
    grid->GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(2, 4), QPoint(8, 5)));

    // A drag down the row headers goes on over the frozen cells beside them.
    QWidget* rowHeaders = grid->verticalHeader()->viewport();
    const QPoint header2 = rowHeaders->mapTo(grid, QPoint(3, grid->verticalHeader()->sectionViewportPosition(2) + 3));
    mouse(QEvent::MouseButtonPress, header2);
    mouse(QEvent::MouseMove, gridPoint(4, 2), Qt::LeftButton, rowHeaders);
    mouse(QEvent::MouseButtonRelease, gridPoint(4, 2), Qt::NoButton, rowHeaders);
    grid->GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(1, 2), QPoint(11, 4)));
}

TEST_F(FlexGridFrozenColsTest, ArrowKeysCrossIntoAndOutOfTheFrozenColumns)
{
    grid->Select(1, 2);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(cursor(), QPoint(3, 1));
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);

    grid->setLeftCol(6);
    grid->Select(1, 6);
    QTest::keyClick(grid, Qt::Key_Left); // column 5 lies out of view left: scrolled back in
    EXPECT_EQ(cursor(), QPoint(5, 1));
    EXPECT_EQ(cellRect(1, 5).left(), 0);
    grid->setLeftCol(8);
    grid->Select(1, 8);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(cursor(), QPoint(3, 1));
    EXPECT_EQ(grid->LeftCol(), 3);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(cursor(), QPoint(2, 1));
    EXPECT_EQ(grid->LeftCol(), 3);
}

// Hidden columns in the frozen range take no room; widths, counts beyond the
// columns and drawing switched off all keep the layout right.
TEST_F(FlexGridFrozenColsTest, HiddenColumnsWidthsAndCountsShapeTheFrozenArea)
{
    const int viewportLeft = grid->viewport()->x();
    grid->setFrozenCols(3);
    grid->setColHidden(2, true);
    EXPECT_EQ(grid->FrozenColsWidthPx(), 200);
    EXPECT_EQ(grid->viewport()->x(), viewportLeft);
    EXPECT_TRUE(cellRect(1, 2).isEmpty());
    EXPECT_EQ(cellRect(1, 1).right() + 1, cellRect(1, 3).left());
    EXPECT_EQ(grid->indexAt(cellRect(1, 3).center()), grid->model()->index(1, 3));
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(cursor(), QPoint(3, 1));

    grid->setColWidth(3, 3000);
    EXPECT_EQ(grid->FrozenColsWidthPx(), 300);
    EXPECT_EQ(grid->viewport()->x(), viewportLeft + 100);
    EXPECT_EQ(cellRect(1, 3).width(), 200);
    EXPECT_EQ(cellRect(1, 4).left(), 0);

    grid->setRedraw(0);
    grid->setFrozenCols(99);
    grid->setRedraw(1);
    EXPECT_EQ(grid->FrozenCols(), 11);
    EXPECT_EQ(grid->horizontalHeader()->hiddenSectionCount(), 12);
    grid->setFrozenCols(0);
    EXPECT_EQ(grid->FrozenColsWidthPx(), 0);
    EXPECT_EQ(grid->viewport()->x(), viewportLeft - 200);
    EXPECT_EQ(cellRect(1, 1).left(), 0);
    EXPECT_TRUE(cellRect(1, 2).isEmpty()); // still hidden
}

} // namespace
