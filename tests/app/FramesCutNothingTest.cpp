// No part of a page is cut off where the user cannot reach it. On every
// page, in each of its views (the conditions pages' list and page views)
// and every tab of it, each control and frame lies wholly inside the frame
// that holds it, unless that frame is the view of a scroll area, which
// shows the rest by its scroll bars (and the focus scrolls a control into
// view): in a window opened at a small size (800 x 600, 1024 x 600), and
// after every change of the window's size, whichever view showed while the
// size changed. And by keys: on 窓ガラス・壁体 › 外壁 in an 800 x 600 window, the
// layer's thickness typed after Right from its material name lands in a
// cell the user sees; on the rooms page, shown in its page view after the
// window's size changed in its sheet view, a value typed after the arrow
// keys lands in a cell in view or nowhere.

#include "EveryPageWalk.h"
#include "MainWindowFixture.h"

#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/rooms/frm室登録.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "ui/VisibleFocusGuard.h"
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
#include <QMdiArea>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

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

// Page when it is smaller than it needs (its minimum size hint), or when
// the MDI area's scroll bars cannot take the view to all of it.
void collectUnreached(const QWidget* Page, const std::string& Path, QStringList& Cuts)
{
    const QSize need = Page->minimumSizeHint();
    if (Page->width() < need.width() || Page->height() < need.height())
        Cuts << QString::fromStdString(Path + ": the page " + rectOf(Page->rect()) + " is smaller than it needs, "
                                       + std::to_string(need.width()) + " x " + std::to_string(need.height()));
    const QWidget* pageWindow = Page->parentWidget();
    auto* area = pageWindow ? qobject_cast<QMdiArea*>(pageWindow->parentWidget()->parentWidget()) : nullptr;
    if (!area)
        return;
    const QSize reach = area->viewport()->size()
                      + QSize(area->horizontalScrollBar()->maximum(), area->verticalScrollBar()->maximum());
    if (pageWindow->width() > reach.width() || pageWindow->height() > reach.height())
        Cuts << QString::fromStdString(Path + ": the MDI area's scroll bars reach " + std::to_string(reach.width())
                                       + " x " + std::to_string(reach.height()) + " of the page's "
                                       + rectOf(pageWindow->rect()));
}

// The window at Size, within a bounded wait (a real display may take a
// moment to give the size), and the page laid out for it.
void sizeTo(QWidget& Window, QSize Size)
{
    Window.resize(Size);
    // (A display that does not give the size is met by the checks on it.)
    (void)QTest::qWaitFor([&] { return Window.size() == Size; }, 2000);
    EveryPageWalk::Settle();
}

class FramesCutNothing : public MainWindowTest
{
protected:
    frmMain& startAt(QSize Size)
    {
        frmMain& w = start();
        w.showNormal();
        sizeTo(w, Size);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EveryPageWalk::Settle();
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
        for (int type = 1; type <= EveryPageWalk::PageTypes; ++type) {
            DocumentPage* page = EveryPageWalk::ShowPage(w, type);
            ASSERT_NE(page, nullptr) << type;
            const std::string name = EveryPageWalk::PageName(type, page);
            for (const EveryPageWalk::View& view : EveryPageWalk::ViewsOf(page)) {
                view.show();
                EveryPageWalk::EveryTab(
                    page, [&](const std::string& Trail) { collectCuts(page, name + view.name + Trail, cuts); });
            }
        }
        cuts.removeDuplicates();
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
        window.reset();
    }
}

// Every page through a walk of the window's sizes: at each size, changed
// while the page showed the view it was left in, each view is shown in
// turn (starting with a different one at each size, so that every view is
// shown after a change made in another), and each tab of it: nothing is
// cut off, and the page shows whole or with the MDI area's scroll bars.
TEST_F(FramesCutNothing, OnEveryPageAndViewAfterEveryChangeOfTheWindowsSize)
{
    // Laptop screens maximised and restored: shrinking and growing, in both
    // directions of a view switch.
    const QSize sizes[] = {{1024, 600}, {1366, 768}, {800, 560}, {800, 600}, {1024, 600}};
    frmMain& w = startAt(sizes[0]);
    QStringList cuts;
    for (int type = 1; type <= EveryPageWalk::PageTypes; ++type) {
        DocumentPage* page = EveryPageWalk::ShowPage(w, type);
        ASSERT_NE(page, nullptr) << type;
        const std::string name = EveryPageWalk::PageName(type, page);
        const std::vector<EveryPageWalk::View> views = EveryPageWalk::ViewsOf(page);
        for (size_t k = 0; k < std::size(sizes); ++k) {
            sizeTo(w, sizes[k]);
            const QSize size = w.size();
            const std::string at = " at " + std::to_string(size.width()) + " x " + std::to_string(size.height());
            for (size_t j = 0; j < views.size(); ++j) {
                const EveryPageWalk::View& view = views[(k + j) % views.size()];
                view.show();
                const std::string trail = name + view.name + at;
                EveryPageWalk::EveryTab(page, [&](const std::string& Trail) {
                    collectCuts(page, trail + Trail, cuts);
                    collectUnreached(page, trail + Trail, cuts);
                });
            }
        }
    }
    cuts.removeDuplicates();
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
}

// The layer grid of 外壁 in an 800 x 600 window: a click on the first
// layer's 材料名, Right, 4 7 and Return: the thickness is 47, and the cell
// and its editor were wholly in view when the keys reached them.
TEST_F(FramesCutNothing, TheLayersThicknessTypedLandsInACellInView)
{
    frmMain& w = startAt(QSize(800, 600));
    w.ShowDocumentPage(4);
    EveryPageWalk::Settle();
    auto* page = dynamic_cast<frm窓ガラス壁体*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    EveryPageWalk::Settle();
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

// The rooms page maximised on a laptop's screen in its sheet view, the
// window restored (and maximised again) there, then the page view: a click
// on room 101's 床面積式 in the room's header grid, the arrow keys to 階高
// (or to 同一室数), a digit and Return. The digit lands in a cell wholly in
// view, or in none: the room keeps its value and the status bar says why.
TEST_F(FramesCutNothing, AValueTypedOnTheRoomsPageAfterASizeChangeInTheSheetViewLandsInView)
{
    const struct {
        const char* why;
        std::vector<QSize> sizes; // in the sheet view, the first at the start
        int rights;               // Right presses from 床面積式
        Qt::Key digit;
        QString (*stored)(const clsRoom&);
        const char* was;
    } cases[] = {
        {"restored, 階高", {{1024, 600}, {800, 560}}, 2, Qt::Key_7,
         [](const clsRoom& Room) { return Room.FloorHeight(); }, "4.2"},
        {"restored and maximised again, 同一室数", {{1024, 600}, {800, 560}, {1024, 600}}, 5, Qt::Key_9,
         [](const clsRoom& Room) { return Room.IdenticalRooms(); }, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        frmMain& w = startAt(c.sizes.front());
        auto* page = dynamic_cast<frm室登録*>(EveryPageWalk::ShowPage(w, 6));
        ASSERT_NE(page, nullptr);
        const std::vector<EveryPageWalk::View> views = EveryPageWalk::ViewsOf(page);
        views[0].show();
        // Room 101, 事務室, 4.2 m from floor to floor.
        FlexGrid* list = page->fgList;
        const int row = list->FixedRows();
        EveryPageWalk::TypeIntoCell(list, row, frm室登録::ColName, QStringLiteral("事務室"));
        EveryPageWalk::TypeIntoCell(list, row, frm室登録::ColNumber, QStringLiteral("101"));
        EveryPageWalk::TypeIntoCell(list, row, frm室登録::ColFloorHeight, QStringLiteral("4.2"));
        std::shared_ptr<clsRoom> room = page->GetRowRoom(row);
        ASSERT_TRUE(room);
        const QString was = c.stored(*room);
        ASSERT_TRUE(was.startsWith(QString::fromLatin1(c.was))) << was.toStdString();
        list->Select(row, frm室登録::ColName);
        for (const QSize size : c.sizes)
            sizeTo(w, size);
        views[1].show();

        FlexGrid* names = page->fgRoomNames;
        const int nameRow = names->FixedRows();
        const int expression = page->ViewColumn(1, frm室登録::ColSpaceExpression);
        const QRect cell = names->visualRect(names->model()->index(nameRow, expression))
                               .translated(names->viewport()->pos());
        const QRect seen = cell & FocusScroll::VisiblePart(names);
        ASSERT_FALSE(seen.isEmpty()) << "床面積式 " << rectOf(cell) << ", in view "
                                     << rectOf(FocusScroll::VisiblePart(names));
        WindowClick::Click(names, seen.center());
        ASSERT_EQ(QApplication::focusWidget(), names);
        ASSERT_EQ(names->Col(), expression);
        QWidget* active = QApplication::activeWindow();
        ASSERT_NE(active, nullptr);
        for (int i = 0; i < c.rights; ++i) {
            QTest::keyClick(active->windowHandle(), Qt::Key_Right);
            QApplication::processEvents();
        }
        ASSERT_EQ(names->Col(), expression + c.rights);
        QTest::keyClick(active->windowHandle(), c.digit);
        QApplication::processEvents();
        // Typed: its editor is wholly in view.
        QWidget* editor = names->EditWindow();
        if (editor) {
            EXPECT_TRUE(FocusScroll::VisiblePart(editor).contains(editor->rect()))
                << "the editor " << rectOf(editor->geometry()) << ", in view "
                << rectOf(FocusScroll::VisiblePart(editor));
        }
        QTest::keyClick(active->windowHandle(), Qt::Key_Return);
        QApplication::processEvents();
        if (editor) {
            EXPECT_NE(c.stored(*room), was) << "typed in view";
        } else {
            EXPECT_EQ(c.stored(*room), was);
            EXPECT_FALSE(w.StatusMessageLabel()->text().isEmpty()) << "the key is said";
        }
        window.reset();
        DropOpenDataFiles();
    }
}

} // namespace
