// Keys through the real main window at a laptop's size land only in what
// the user sees: the page scrolls to the control the focus goes to. On the
// rooms page's 室内条件 the Tab road from 在室者's 密度 runs through the grids
// below the bottom of the page's scroll area; on 設計条件, in a window not
// maximised, it runs to 補正角 at the page's right, past the MDI area's edge.

#include "MainWindowFixture.h"

#include "pages/design/frm設計条件.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "support/WindowClick.h"
#include "ui/FocusScroll.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

namespace {

// A key as the window system gives it to the active window.
void press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QWidget* to = QApplication::activeWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to->windowHandle(), Key, Modifiers);
    QApplication::processEvents();
}

QRect currentCell(FlexGrid* Grid)
{
    const QRect r = Grid->visualRect(Grid->model()->index(Grid->Row(), Grid->Col()));
    return r.translated(Grid->viewport()->pos());
}

// Whether the whole of Rect of Widget is in view (nothing around it cuts it).
bool WhollyInView(const QWidget* Widget, const QRect& Rect)
{
    return FocusScroll::VisiblePart(Widget).contains(Rect);
}

std::string nameOf(const QWidget* Widget)
{
    if (!Widget)
        return "none";
    const QRect seen = FocusScroll::VisiblePart(Widget);
    return Widget->objectName().toStdString() + " (" + Widget->metaObject()->className() + ", "
           + std::to_string(Widget->width()) + " x " + std::to_string(Widget->height()) + ", in view "
           + std::to_string(seen.x()) + "," + std::to_string(seen.y()) + " " + std::to_string(seen.width()) + " x "
           + std::to_string(seen.height()) + ")";
}

TEST_F(MainWindowTest, TheTabRoadOfTheRoomConditionsStaysInView)
{
    for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        frmMain& w = startSized(size);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.ShowDocumentPage(6);
        auto* page = dynamic_cast<frm室登録*>(w.CurrentPage());
        ASSERT_TRUE(page);
        // A room, named in the list, shown in the page view on 室内条件.
        page->tbListView->setChecked(true);
        page->ToolButtonClick(2);
        page->fgList->setTextMatrix(page->fgList->FixedRows(), frm室登録::ColName, QStringLiteral("事務室"));
        page->tbPageView->setChecked(true);
        page->ToolButtonClick(1);
        page->tabPageRoom->setCurrentIndex(1);
        QApplication::processEvents();
        QWidget* port = page->vptRoomCondition->viewport();

        FlexGrid* human = page->PageGridOfItem(29);
        ASSERT_TRUE(human->isVisible());
        WindowClick::Click(human->viewport(),
                           human->visualRect(human->model()->index(human->FixedRows(), 1)).center());
        ASSERT_EQ(QApplication::focusWidget(), human);
        for (int tab = 1; tab <= 2; ++tab) {
            press(Qt::Key_Tab);
            auto* grid = qobject_cast<FlexGrid*>(QApplication::focusWidget());
            ASSERT_TRUE(grid) << "Tab " << tab << ": the focus is on " << nameOf(QApplication::focusWidget());
            EXPECT_NE(grid, human) << "Tab " << tab;
            if (grid->height() <= port->height() && grid->width() <= port->width()) {
                EXPECT_TRUE(WhollyInView(grid, grid->rect())) << "Tab " << tab << ", " << nameOf(grid);
            }
            EXPECT_TRUE(WhollyInView(grid, currentCell(grid))) << "Tab " << tab << ", " << nameOf(grid);
        }
        auto* grid = qobject_cast<FlexGrid*>(QApplication::focusWidget());
        ASSERT_TRUE(grid);
        const int row = grid->Row();
        const int col = grid->Col();
        press(Qt::Key_4);
        press(Qt::Key_5);
        press(Qt::Key_Tab);
        EXPECT_EQ(grid->TextMatrix(row, col), QStringLiteral("45")) << nameOf(grid);
        EXPECT_TRUE(WhollyInView(grid, grid->visualRect(grid->model()->index(row, col))
                                           .translated(grid->viewport()->pos())))
            << "the cell that took 45";
        window.reset();
        DropOpenDataFiles();
    }
}

TEST_F(MainWindowTest, TheTabRoadOfTheDesignPageScrollsToTheAzimuthCorrection)
{
    frmMain& w = startSized(QSize(800, 600));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.ShowDocumentPage(1);
    auto* page = dynamic_cast<frm設計条件*>(w.CurrentPage());
    ASSERT_TRUE(page);
    QApplication::processEvents();
    auto* area = w.findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    QLineEdit* azimuth = page->txtDirAngleRevision;
    ASSERT_FALSE(WhollyInView(azimuth, azimuth->rect())) << "補正角 lies past the edge at this size";
    WindowClick::Click(page->txtDocumentName, QPoint(4, page->txtDocumentName->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), page->txtDocumentName);
    for (int tab = 1; tab <= 7; ++tab) {
        press(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // A box wider than the page's area shows its start.
        const QRect start(QPoint(), focus->size().boundedTo(area->viewport()->size()));
        EXPECT_TRUE(WhollyInView(focus, start)) << "Tab " << tab << ": " << nameOf(focus);
    }
    ASSERT_EQ(QApplication::focusWidget(), azimuth) << nameOf(QApplication::focusWidget());
    press(Qt::Key_2);
    press(Qt::Key_5);
    EXPECT_TRUE(WhollyInView(azimuth, azimuth->rect()));
    EXPECT_EQ(azimuth->text(), QStringLiteral("25"));
}

} // namespace
