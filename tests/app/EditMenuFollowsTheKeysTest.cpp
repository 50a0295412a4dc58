// The Edit menu and the tool bar's edit buttons of the main window offer a
// command exactly where its key acts: at each place of a page the focus can
// be, and however the menu is opened (by the mouse, by Alt+E, by Alt alone
// and E, the menu bar holding the focus meanwhile), Copy and Paste are
// enabled when Ctrl+C copies and Ctrl+V pastes there, and the focus comes
// back to the cell once the menu bar lets go of the keys.

#include "MainWindowFixture.h"

#include "model/clsRooms.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditManager.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <string>

namespace {

void press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* to = popup ? popup : QApplication::activeWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to->windowHandle(), Key, Modifiers);
    QApplication::processEvents();
}

TEST_F(MainWindowTest, TheEditMenuOffersCopyAndPasteWhereTheirKeysAct)
{
    frmMain& w = start();
    w.ShowDocumentPage(6);
    auto* page = dynamic_cast<frm室登録*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    page->tbListView->setChecked(true);
    page->ToolButtonClick(2);
    page->fgList->setTextMatrix(page->fgList->FixedRows(), frm室登録::ColName, QStringLiteral("事務室"));
    ASSERT_EQ(ProjectModel::Current().Rooms->Count(), 1);
    QMenu* edit = action("mnuEdit")->menu();
    ASSERT_NE(edit, nullptr);

    // The rooms page in one of its views: the grid the focus is put on.
    auto rooms = [&w](bool PageView, bool Names) {
        w.ShowDocumentPage(6);
        auto* p = dynamic_cast<frm室登録*>(w.CurrentPage());
        (PageView ? p->tbPageView : p->tbListView)->setChecked(true);
        p->ToolButtonClick(PageView ? 1 : 2);
        return Names ? p->fgRoomNames : p->fgList;
    };
    const struct {
        const char* why;
        std::function<FlexGrid*()> show;
        int col;
    } places[] = {
        {"the sheet's room name", [&] { return rooms(false, false); }, frm室登録::ColName},
        {"the page view's room list", [&] { return rooms(true, false); }, frm室登録::ColName},
        {"the page view's names grid", [&] { return rooms(true, true); }, 1},
        {"the constructions page's list",
         [&w] {
             w.ShowDocumentPage(4);
             auto* p = dynamic_cast<frm窓ガラス壁体*>(w.CurrentPage());
             return p ? p->fgList : nullptr;
         },
         1},
    };
    const struct {
        const char* how;
        std::function<void()> open;
    } openings[] = {
        {"the mouse", [edit] { emit edit->aboutToShow(); }},
        {"Alt+E",
         [] {
             press(Qt::Key_E, Qt::AltModifier);
             ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "the Edit menu is open";
         }},
        // A menu opened by the mouse and closed by Escape leaves the menu
        // bar holding the keys; Alt+E then opens it again.
        {"the mouse, Escape, then Alt+E",
         [&w, edit] {
             QMenuBar* bar = w.menuBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
             QApplication::processEvents();
             ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "the Edit menu is open";
             press(Qt::Key_Escape);
             press(Qt::Key_E, Qt::AltModifier);
             ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "the Edit menu is open";
         }},
        {"Alt alone, E",
         [] {
             press(Qt::Key_Alt);
             press(Qt::Key_E);
             ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "the Edit menu is open";
         }},
    };
    int round = 0;
    for (const auto& p : places) {
        // Every item as the menu opened by the mouse offers it.
        QList<bool> byMouse;
        for (const auto& o : openings) {
            SCOPED_TRACE(std::string(p.why) + ", opened by " + o.how);
            FlexGrid* g = p.show();
            ASSERT_NE(g, nullptr);
            QApplication::processEvents();
            ASSERT_TRUE(g->isVisible());
            g->setFocus(Qt::MouseFocusReason);
            g->Select(g->FixedRows(), p.col);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), g);
            const QString given = QStringLiteral("応接室%1").arg(++round);
            QGuiApplication::clipboard()->setText(given);
            QApplication::processEvents();

            ASSERT_NO_FATAL_FAILURE(o.open());
            const bool copyOffered = action("mnuEditCopy")->isEnabled();
            const bool pasteOffered = action("mnuEditPaste")->isEnabled();
            EXPECT_EQ(action("tlbToolBar/Copy")->isEnabled(), copyOffered);
            EXPECT_EQ(action("tlbToolBar/Paste")->isEnabled(), pasteOffered);
            QList<bool> offered;
            for (const QAction* a : edit->actions())
                offered << a->isEnabled();
            if (byMouse.isEmpty())
                byMouse = offered;
            EXPECT_EQ(offered, byMouse) << "the menu offers what it offers when opened by the mouse";
            while (QApplication::activePopupWidget())
                press(Qt::Key_Escape);
            if (QApplication::focusWidget() != g)
                press(Qt::Key_Escape);
            ASSERT_EQ(QApplication::focusWidget(), g) << "the menu gives the focus back";
            // The cell the user was at is current and alone selected.
            EXPECT_EQ(g->Row(), g->FixedRows());
            EXPECT_EQ(g->Col(), p.col);
            EXPECT_EQ(g->RowSel(), g->Row());
            EXPECT_EQ(g->ColSel(), g->Col());
            // What the menu offered while it was open stays offered.
            EXPECT_EQ(action("mnuEditCopy")->isEnabled(), copyOffered);
            EXPECT_EQ(action("mnuEditPaste")->isEnabled(), pasteOffered);

            press(Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(copyOffered, QGuiApplication::clipboard()->text() != given) << "Ctrl+C copies";
            QGuiApplication::clipboard()->setText(given);
            QApplication::processEvents();
            const int r = g->Row(), c = g->Col();
            const QString before = g->TextMatrix(r, c);
            press(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(pasteOffered, g->TextMatrix(r, c) != before) << "Ctrl+V pastes";
            if (g->EditWindow())
                press(Qt::Key_Escape);
        }
    }
}

} // namespace
