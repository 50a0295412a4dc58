// No part of a page is cut off where the user cannot reach it. In a small
// main window (800 x 600, 1024 x 600), on every page and every tab of it,
// each control and frame lies wholly inside the frame that holds it, unless
// that frame is the view of a scroll area, which shows the rest by its
// scroll bars (and the focus scrolls a control into view). And by keys: on
// 窓ガラス・壁体 › 外壁 in an 800 x 600 window, the layer's thickness typed
// after Right from its material name lands in a cell the user sees.

#include "MainWindowFixture.h"

#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/conditions/ConditionPageFrame.h"
#include "platform/widgets/FlexGrid.h"
#include "support/UserEntry.h"
#include "support/WindowClick.h"
#include "ui/FocusScroll.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>

namespace {

std::string nameOf(const QWidget* Widget)
{
    const QString name = Widget->objectName().isEmpty() ? QString() : Widget->objectName() + QLatin1Char(' ');
    return (name + QLatin1Char('(') + QString::fromLatin1(Widget->metaObject()->className()) + QLatin1Char(')'))
        .toStdString();
}

std::string rectOf(const QRect& Rect)
{
    return std::to_string(Rect.x()) + "," + std::to_string(Rect.y()) + " " + std::to_string(Rect.width()) + " x "
         + std::to_string(Rect.height());
}

// A control: what it holds are its own parts (a grid's view, a box's
// editor), laid out by it, not by the page.
bool isControl(const QWidget* Widget)
{
    if (qobject_cast<const QScrollArea*>(Widget))
        return false;
    return qobject_cast<const QAbstractScrollArea*>(Widget) || qobject_cast<const QAbstractButton*>(Widget)
        || qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget)
        || qobject_cast<const QLineEdit*>(Widget) || qobject_cast<const QLabel*>(Widget)
        || qobject_cast<const QTabBar*>(Widget) || qobject_cast<const QAbstractSlider*>(Widget)
        || qobject_cast<const QProgressBar*>(Widget) || qobject_cast<const QSplitterHandle*>(Widget);
}

// Every shown widget under Frame (a frame of the page) that the frame
// holding it cuts off, with where it lies; the view of a scroll area cuts
// nothing off, since it scrolls.
void collectCuts(const QWidget* Frame, const std::string& Path, QStringList& Cuts)
{
    const auto* area = qobject_cast<const QScrollArea*>(Frame->parentWidget());
    const bool scrolls = area && area->viewport() == Frame;
    for (const QObject* o : Frame->children()) {
        const auto* child = qobject_cast<const QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisible() || child->size().isEmpty())
            continue;
        const std::string path = Path + " > " + nameOf(child);
        if (!scrolls && !Frame->rect().contains(child->geometry()))
            Cuts << QString::fromStdString(path + " at " + rectOf(child->geometry()) + " in a frame of "
                                           + std::to_string(Frame->width()) + " x " + std::to_string(Frame->height()));
        if (!isControl(child))
            collectCuts(child, path, Cuts);
    }
}

// The laid-out page as it is shown.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// Calls Look on Page as it shows now and with every tab of each tab bar
// shown, and, within each, every tab of the other tab bars shown then (two
// levels deep; the tab bars that switch a page within a tab). Trail names
// the tabs chosen.
void everyTab(QWidget* Page, const std::function<void(const std::string&)>& Look, const std::string& Trail = "",
              QList<QTabBar*> Chosen = {})
{
    Look(Trail);
    if (Chosen.size() == 2)
        return;
    for (QTabBar* bar : Page->findChildren<QTabBar*>()) {
        if (Chosen.contains(bar) || !bar->isVisible())
            continue;
        const int was = bar->currentIndex();
        for (int i = 0; i < bar->count(); ++i) {
            if (i == was || !bar->isTabEnabled(i) || !bar->isTabVisible(i))
                continue;
            bar->setCurrentIndex(i);
            settle();
            everyTab(Page, Look, Trail + " › " + bar->tabText(i).toStdString(), Chosen + QList<QTabBar*>{bar});
        }
        bar->setCurrentIndex(was);
        settle();
    }
}

class FramesCutNothing : public MainWindowTest
{
protected:
    frmMain& startAt(QSize Size)
    {
        frmMain& w = start();
        w.showNormal();
        w.resize(Size);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        settle();
        return w;
    }
};

TEST_F(FramesCutNothing, OnEveryPageAndTabInASmallWindow)
{
    for (const QSize size : {QSize(800, 600), QSize(1024, 600)}) {
        const std::string at = std::to_string(size.width()) + " x " + std::to_string(size.height());
        SCOPED_TRACE(at);
        frmMain& w = startAt(size);
        ASSERT_EQ(w.size(), size);
        QStringList cuts;
        for (int type = 1; type <= 8; ++type) {
            w.ShowDocumentPage(type);
            settle();
            DocumentPage* page = w.CurrentPage();
            ASSERT_NE(page, nullptr) << type;
            const std::string name = std::to_string(type) + " " + page->windowTitle().toStdString();
            const auto look = [&](const std::string& Trail) { collectCuts(page, name + Trail, cuts); };
            if (auto* rooms = dynamic_cast<ConditionPageFrame*>(page)) {
                // The list view and the page view of the conditions.
                rooms->tbListView->setChecked(true);
                rooms->ToolButtonClick(2);
                settle();
                everyTab(page, look, " (一覧表示)");
                rooms->tbPageView->setChecked(true);
                rooms->ToolButtonClick(1);
                settle();
                everyTab(page, look, " (ページ表示)");
            } else {
                everyTab(page, look);
            }
        }
        cuts.removeDuplicates();
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
        window.reset();
    }
}

// The layer grid of 外壁 in an 800 x 600 window: a click on the first
// layer's 材料名, Right, 4 7 and Return: the thickness is 47, and the cell
// and its editor were wholly in view when the keys reached them.
TEST_F(FramesCutNothing, TheLayersThicknessTypedLandsInACellInView)
{
    frmMain& w = startAt(QSize(800, 600));
    w.ShowDocumentPage(4);
    settle();
    auto* page = dynamic_cast<frm窓ガラス壁体*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    settle();
    FlexGrid* grid = page->fgWallMaterials;
    const int row = grid->FixedRows();
    ASSERT_TRUE(grid->isVisible());
    // The first layer: material 7.
    grid->setFocus();
    grid->Select(row, 1);
    UserEntry::TypeKeys(grid, QStringLiteral("7"));
    QTest::keyClick(UserEntry::KeyTarget(grid), Qt::Key_Return);
    ASSERT_FALSE(grid->TextMatrix(row, 2).isEmpty());
    const QString thickness = grid->TextMatrix(row, 3);
    const auto cellRect = [&](int Col) {
        return grid->visualRect(grid->model()->index(row, Col)).translated(grid->viewport()->pos());
    };
    const auto inView = [&](const QWidget* Widget, const QRect& Rect) {
        return FocusScroll::VisiblePart(Widget).contains(Rect);
    };
    // The user clicks the part of 材料名 in view.
    const QRect seen = cellRect(2) & FocusScroll::VisiblePart(grid);
    ASSERT_FALSE(seen.isEmpty()) << rectOf(FocusScroll::VisiblePart(grid));
    WindowClick::Click(grid, seen.center());
    ASSERT_EQ(QApplication::focusWidget(), grid);
    ASSERT_EQ(grid->Col(), 2);

    QWidget* active = QApplication::activeWindow();
    ASSERT_NE(active, nullptr);
    QTest::keyClick(active->windowHandle(), Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_EQ(grid->Col(), 3);
    EXPECT_TRUE(inView(grid, cellRect(3))) << "the cell " << rectOf(cellRect(3)) << ", in view "
                                           << rectOf(FocusScroll::VisiblePart(grid));
    QTest::keyClick(active->windowHandle(), Qt::Key_4);
    QApplication::processEvents();
    QWidget* editor = grid->EditWindow();
    ASSERT_NE(editor, nullptr) << "the thickness " << thickness.toStdString();
    EXPECT_TRUE(inView(editor, editor->rect()))
        << "the editor " << editor->width() << " x " << editor->height() << ", in view "
        << rectOf(FocusScroll::VisiblePart(editor));
    QTest::keyClick(active->windowHandle(), Qt::Key_7);
    QTest::keyClick(active->windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(row, 3), QStringLiteral("47.0"));
    EXPECT_TRUE(inView(grid, cellRect(3)));
}

} // namespace
