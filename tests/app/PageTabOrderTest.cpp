// The keys reach every list of a page as the main window shows it: on the
// constructions page, Tab from a kind's symbol box (the box a new
// construction's symbol is typed into) passes every list and grid the
// kind's page shows before it comes round to the box again, and Shift+Tab
// walks the same ring back; on the glass page the first Tab goes from the
// symbol into the list of glass classes below it, not to the tabs over
// that list.

#include "MainWindowFixture.h"

#include "pages/constructions/frm窓ガラス壁体.h"
#include "platform/widgets/FlexGrid.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTabBar>
#include <QTest>

namespace {

class PageTabOrder : public MainWindowTest
{
};

TEST_F(PageTabOrder, TabFromTheSymbolBoxReachesEveryListOfEachKindsPage)
{
    frmMain& w = start();
    w.ShowDocumentPage(4);
    auto* page = dynamic_cast<frm窓ガラス壁体*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (int kind = 1; kind <= 9; ++kind) {
        SCOPED_TRACE(kind);
        page->tabPage->setCurrentIndex(kind - 1);
        page->NewWallClick();
        ASSERT_TRUE(page->CurrentWall);
        QApplication::processEvents();
        QLineEdit* symbol = nullptr;
        for (QLineEdit* box : page->txtWallName)
            if (box->isVisible())
                symbol = box;
        ASSERT_NE(symbol, nullptr);
        QSet<QWidget*> lists;
        for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>())
            if (view->isVisible() && view->isEnabled() && (view->focusPolicy() & Qt::TabFocus))
                lists << view;
        ASSERT_TRUE(lists.contains(page->fgList));
        // On the glass page the first Tab goes into the list of glass
        // classes, below the symbol.
        if (kind == 2) {
            symbol->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(symbol, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), page->lvwGlassClassList[0]);
        }
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            symbol->setFocus(Qt::MouseFocusReason);
            QList<QWidget*> ring;
            // Far more steps than the window has controls: a ring that does
            // not come round ends the walk all the same.
            for (int step = 0; step < 150; ++step) {
                QWidget* from = QApplication::focusWidget();
                ASSERT_TRUE(from);
                QTest::keyClick(from, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* to = QApplication::focusWidget();
                if (to == symbol)
                    break;
                ring << to;
            }
            QStringList missed;
            for (QWidget* list : std::as_const(lists))
                if (!ring.contains(list))
                    missed << list->objectName();
            EXPECT_TRUE(missed.isEmpty()) << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab") << " never reaches "
                                          << missed.join(QStringLiteral(", ")).toStdString();
        }
    }
}

} // namespace
