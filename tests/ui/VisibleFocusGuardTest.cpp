// The focus, and with it keys and pastes, never rests on a widget the user
// cannot see: a window with a hidden half whose title box comes first in the
// focus chain, as a page with two halves has.

#include "ui/VisibleFocusGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace {

// Counts the focus-ins a widget is given.
class FocusCount : public QObject
{
public:
    explicit FocusCount(QWidget* Watched) { Watched->installEventFilter(this); }
    int ins = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::FocusIn)
            ++ins;
        return false;
    }
};

class VisibleFocusGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisibleFocusGuard::Install();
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
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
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
// gone from sight; the hidden box is never told it had the focus.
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
             entry->setFocus();
             QApplication::processEvents();
             menuBar->setFocus(Qt::MenuBarFocusReason);
             QApplication::processEvents();
             entry->hide();
             return static_cast<QWidget*>(first);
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
}

// Keys and a paste sent to the hidden box (however the focus got there)
// change nothing in it, and the focus goes where the user can see it.
TEST_F(VisibleFocusGuardTest, NoKeyNorPasteReachesAHiddenBox)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("60"));
    entry->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(title, QStringLiteral("abc"));
    EXPECT_EQ(title->text(), QStringLiteral("事務所ビル"));
    EXPECT_EQ(QApplication::focusWidget(), entry);
    QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(title->text(), QStringLiteral("事務所ビル"));
    // The box shown, keys are its own again.
    hiddenHalf->show();
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(4, 4));
    title->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(title, Qt::Key_End);
    QTest::keyClicks(title, QStringLiteral("A"));
    EXPECT_EQ(title->text(), QStringLiteral("事務所ビルA"));
}

} // namespace
