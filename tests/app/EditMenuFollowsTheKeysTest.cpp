// The Edit menu and the tool bar's edit buttons of the main window offer a
// command exactly where its key acts: at each place of a page the focus can
// be, and however the menu is opened (by the mouse, by Alt+E, by Alt alone
// and E, the menu bar holding the focus meanwhile), Copy and Paste are
// enabled when Ctrl+C copies and Ctrl+V pastes there, and the focus comes
// back to the cell once the menu bar lets go of the keys.

#include "MainWindowFixture.h"

#include "model/clsRooms.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/design/frm設計条件.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditManager.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <initializer_list>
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

// Keys pressed over all the focus's box holds.
void typeAfresh(std::initializer_list<Qt::Key> Keys)
{
    press(Qt::Key_A, Qt::ControlModifier);
    for (const Qt::Key k : Keys)
        press(k);
}

// The design page of Window shown; Box is its document's name box.
void showDesignNameBox(frmMain& Window, QLineEdit*& Box)
{
    Window.ShowDocumentPage(1);
    auto* design = dynamic_cast<frm設計条件*>(Window.CurrentPage());
    ASSERT_NE(design, nullptr);
    Box = design->txtDocumentName;
}

// The focus given to Widget by a click.
void clickFocus(QWidget* Widget)
{
    Widget->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Widget);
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

// The items of Copy, Cut and Delete, and the item that shows the Delete
// key, at the places where those keys were offered where they do nothing
// or done where greyed: a text box with and without a selection, its caret
// before and at the end of its text, and the constructions page's list. At
// each, an item is enabled exactly where its key acts, the item enabled
// for the Delete key shows that key, and the tool bar's buttons agree.
TEST_F(MainWindowTest, TheEditItemsAreEnabledWhereTheirKeysActAndShowThem)
{
    frmMain& w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QMenu* edit = action("mnuEdit")->menu();
    ASSERT_NE(edit, nullptr);
    // The Edit menu as the mouse opens it, then closed again.
    auto offered = [&](const char* item) {
        emit edit->aboutToShow();
        return action(item)->isVisible() && action(item)->isEnabled();
    };
    // The item that shows the Delete key, and what it shows.
    auto deleteItem = [&]() -> QAction* {
        emit edit->aboutToShow();
        for (QAction* a : edit->actions())
            if (a->isVisible() && a->shortcut() == QKeySequence(Qt::Key_Delete))
                return a;
        return nullptr;
    };

    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(showDesignNameBox(w, box));
    ASSERT_NO_FATAL_FAILURE(clickFocus(box));
    QTest::keyClicks(box, QStringLiteral("ABCD"));
    const struct {
        const char* why;
        int caret;
        int selected; // from the caret on
        bool copies;  // Ctrl+C and Ctrl+X act
        bool deletes; // Delete acts
    } places[] = {
        {"caret at the end, nothing selected", 4, 0, false, false},
        {"caret at the start, nothing selected", 0, 0, false, true},
        {"two characters selected", 1, 2, true, true},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.why);
        // The text typed afresh, the caret and the selection made by keys.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("ABCD"));
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < p.caret; ++i)
            QTest::keyClick(box, Qt::Key_Right);
        for (int i = 0; i < p.selected; ++i)
            QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_EQ(box->text(), QStringLiteral("ABCD"));
        ASSERT_EQ(box->cursorPosition(), p.caret + p.selected);
        ASSERT_EQ(box->selectedText().size(), p.selected);
        QApplication::processEvents();
        EXPECT_EQ(offered("mnuEditCopy"), p.copies);
        EXPECT_EQ(offered("mnuEditCut"), p.copies);
        EXPECT_EQ(action("tlbToolBar/Copy")->isEnabled(), p.copies) << "the button follows the selection";
        EXPECT_EQ(action("tlbToolBar/Cut")->isEnabled(), p.copies);
        QAction* del = deleteItem();
        ASSERT_NE(del, nullptr) << "an item shows the Delete key";
        EXPECT_EQ(del->isEnabled(), p.deletes);
        // The keys themselves.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text() != QStringLiteral("before"), p.copies) << "Ctrl+C";
        const QString text = box->text();
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text() != text, p.deletes) << "Delete";
    }

    // The constructions page's list: Delete on a construction's row
    // deletes the row (after its question), by the item that shows the key.
    w.ShowDocumentPage(4);
    auto* walls = dynamic_cast<frm窓ガラス壁体*>(w.CurrentPage());
    ASSERT_NE(walls, nullptr);
    FlexGrid* list = walls->fgList;
    list->setFocus(Qt::MouseFocusReason);
    list->Select(list->FixedRows(), 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("QZ"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    list->setFocus(Qt::MouseFocusReason);
    list->Select(list->FixedRows(), 1);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_NE(walls->GetRowWallID(list->FixedRows()), 0);
    QAction* del = deleteItem();
    ASSERT_NE(del, nullptr) << "an item shows the Delete key";
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(del->text(), QStringLiteral("削除(&D)")) << "the item says what the key does";
    for (QAction* a : edit->actions())
        if (a != del && a->isVisible() && a->isEnabled()) {
            EXPECT_NE(a->text(), del->text()) << "no second item does the same without its key";
        }
}

// A text selected by keys in a text box, then the Edit menu opened by the
// mouse, by Alt+E and by Alt alone and E (the menu bar holding the keys
// meanwhile): each time Cut and Copy are offered over the selection, and
// once Escape has closed the menu the text is selected as the user left it
// and Ctrl+C copies it.
TEST_F(MainWindowTest, TheEditMenuOpenedAnyWayOffersCutAndCopyOverTheSelectedText)
{
    frmMain& w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(showDesignNameBox(w, box));
    QMenu* edit = action("mnuEdit")->menu();
    ASSERT_NE(edit, nullptr);
    const struct {
        const char* how;
        std::function<void()> open;
    } openings[] = {
        {"the mouse",
         [&w, edit] {
             QMenuBar* bar = w.menuBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
             QApplication::processEvents();
         }},
        {"Alt+E", [] { press(Qt::Key_E, Qt::AltModifier); }},
        {"Alt alone, E",
         [] {
             press(Qt::Key_Alt);
             press(Qt::Key_E);
         }},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(std::string("opened by ") + o.how);
        ASSERT_NO_FATAL_FAILURE(clickFocus(box));
        // "abcd" typed afresh, "bc" selected by keys, the caret after it.
        typeAfresh({Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_Home, Qt::Key_Right});
        press(Qt::Key_Right, Qt::ShiftModifier);
        press(Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_EQ(box->selectedText(), QStringLiteral("bc"));

        ASSERT_NO_FATAL_FAILURE(o.open());
        ASSERT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), edit) << "the Edit menu is open";
        EXPECT_TRUE(action("mnuEditCut")->isEnabled());
        EXPECT_TRUE(action("mnuEditCopy")->isEnabled());
        while (QApplication::activePopupWidget())
            press(Qt::Key_Escape);
        if (QApplication::focusWidget() != box)
            press(Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), box) << "the menu gives the focus back";
        EXPECT_EQ(box->selectedText(), QStringLiteral("bc"));
        EXPECT_EQ(box->cursorPosition(), 3);
        EXPECT_TRUE(action("tlbToolBar/Copy")->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        press(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc")) << "Ctrl+C copies the selection";
    }
}

// The tool bar's Cut, Copy and Delete follow the selection and the caret
// of a text box as the keys move them, with no menu opened between that
// would set them again: each is enabled exactly where its key acts.
TEST_F(MainWindowTest, TheEditButtonsFollowTheCaretAndTheSelectionAsKeysMoveThem)
{
    frmMain& w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(showDesignNameBox(w, box));
    ASSERT_NO_FATAL_FAILURE(clickFocus(box));
    typeAfresh({Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D});
    const struct {
        const char* why;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool copies;  // Ctrl+C and Ctrl+X act
        bool deletes; // Delete acts
    } moves[] = {
        {"caret at the end", Qt::Key_End, Qt::NoModifier, false, false},
        {"one character selected back", Qt::Key_Left, Qt::ShiftModifier, true, true},
        {"two selected", Qt::Key_Left, Qt::ShiftModifier, true, true},
        {"caret at the start", Qt::Key_Home, Qt::NoModifier, false, true},
        {"one selected from the start", Qt::Key_Right, Qt::ShiftModifier, true, true},
        {"caret after it", Qt::Key_Right, Qt::NoModifier, false, true},
        {"caret at the end again", Qt::Key_End, Qt::NoModifier, false, false},
        {"all selected", Qt::Key_A, Qt::ControlModifier, true, true},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.why);
        press(m.key, m.modifiers);
        ASSERT_EQ(box->hasSelectedText(), m.copies);
        EXPECT_EQ(action("tlbToolBar/Copy")->isEnabled(), m.copies);
        EXPECT_EQ(action("tlbToolBar/Cut")->isEnabled(), m.copies);
        EXPECT_EQ(action("tlbToolBar/Delete")->isEnabled(), m.deletes);
    }
}

} // namespace
