// Keys and pastes through the real main window never reach a control the
// user cannot see. On 気象データ > 実効温度差ETD the title box 件名 of the
// page's other half (設計条件) comes first in the page's focus chain: a
// menu worked by keys and closed, after a click on the greyed correction
// grid left the focus on no control, must neither paste into it nor let
// typed keys change it; the paste says why the greyed grid took nothing.

#include "MainWindowFixture.h"

#include "pages/design/frm設計条件.h"
#include "platform/widgets/FlexGrid.h"
#include "support/WindowClick.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

using F = frm設計条件;

// A key as the window system gives it: to the open pop-up menu, else to the
// active window's focus (shortcuts and menu keys included).
void press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* to = popup ? popup : QApplication::activeWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to->windowHandle(), Key, Modifiers);
    QApplication::processEvents();
}

QPoint cellCenter(FlexGrid* Grid, int Row, int Col)
{
    return Grid->visualRect(Grid->model()->index(Row, Col)).center();
}

TEST_F(MainWindowTest, AMenuClosedByKeysLeavesNoKeyNorPasteToTheHiddenTitleBox)
{
    const QString etdOff = QStringLiteral("この表は「実効温度差ETDを地域補正する」をオンにして入力するため、貼り付けていません。");
    const struct {
        const char* why;
        std::function<void()> road;
        bool pastes; // the road pastes: the greyed grid's word is said
    } roads[] = {
        {"編集 > 貼り付け by keys (Alt+E, P)",
         [] {
             press(Qt::Key_E, Qt::AltModifier);
             ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "the Edit menu is open";
             press(Qt::Key_P);
         },
         true},
        // Alt pressed and released alone puts the menu bar in its keyboard
        // mode: the bar holds the focus while E opens 編集 and P chooses
        // 貼り付け.
        {"編集 > 貼り付け by keys (Alt alone, E, P)",
         [] {
             press(Qt::Key_Alt);
             ASSERT_TRUE(qobject_cast<QMenuBar*>(QApplication::focusWidget())) << "the menu bar takes the keys";
             press(Qt::Key_E);
             ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "the Edit menu is open";
             press(Qt::Key_P);
         },
         true},
        {"the Edit menu closed by Escape twice, then Ctrl+V",
         [] {
             press(Qt::Key_E, Qt::AltModifier);
             press(Qt::Key_Escape);
             press(Qt::Key_Escape);
             ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
             press(Qt::Key_V, Qt::ControlModifier);
         },
         true},
        {"the Edit menu closed by Escape twice, then the keys a b c",
         [] {
             press(Qt::Key_E, Qt::AltModifier);
             press(Qt::Key_Escape);
             press(Qt::Key_Escape);
             for (const Qt::Key k : {Qt::Key_A, Qt::Key_B, Qt::Key_C})
                 press(k);
         },
         false},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.why);
        frmMain& w = start();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.ShowDocumentPage(2);
        auto* p = dynamic_cast<F*>(w.CurrentPage());
        ASSERT_TRUE(p);
        ASSERT_FALSE(p->txtDocumentName->isVisible()) << "件名 is on the page's other half";
        const QString title = p->txtDocumentName->text();
        p->tabPageAreaData->setCurrentIndex(3);
        QApplication::processEvents();
        if (p->chkETDAreaRevise->isChecked())
            WindowClick::Click(p->chkETDAreaRevise, QPoint(4, p->chkETDAreaRevise->height() / 2));
        ASSERT_FALSE(p->fgETDAreaRevise->isEnabled());
        messages.Answer({MessageBoxService::Yes});
        QPushButton* edit = p->cmdFamilyEdit[F::FamilyETD];
        WindowClick::Click(edit, edit->rect().center());
        ASSERT_TRUE(p->fgETD->isEnabled());

        // An ETD cell clicked and a digit typed (a cell editor opens), then
        // a click on the greyed correction grid, which enters the digit.
        WindowClick::Click(p->fgETD->viewport(), cellCenter(p->fgETD, 2, 5));
        press(Qt::Key_5);
        FlexGrid* greyed = p->fgETDAreaRevise;
        const QString cell = greyed->TextMatrix(2, 2);
        WindowClick::Click(greyed->viewport(), cellCenter(greyed, 2, 2));
        ASSERT_EQ(p->fgETD->TextMatrix(2, 5), QStringLiteral("5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("60"));
        auto* word = w.findChild<QLabel*>(QStringLiteral("Message"));
        ASSERT_TRUE(word);

        r.road();
        EXPECT_EQ(p->txtDocumentName->text().toStdString(), title.toStdString()) << "nothing reaches the title box the user cannot see";
        EXPECT_EQ(greyed->TextMatrix(2, 2), cell);
        EXPECT_EQ(p->fgETD->TextMatrix(2, 5), QStringLiteral("5"));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->isVisible()) << "the focus is on " << focus->objectName().toStdString() << " ("
                                        << focus->metaObject()->className() << "), which the user cannot see";
        if (r.pastes) {
            EXPECT_EQ(word->text().toStdString(), etdOff.toStdString());
        }
    }
}

} // namespace
