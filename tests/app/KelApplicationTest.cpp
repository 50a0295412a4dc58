// The program's application object: an exception that leaves an event
// handler is reported with the program's message and ends nothing; of
// lists side by side, the one with the focus shows its selection unlike
// the others; the wheel changes only the control that has the focus.
#include "platform/DaoError.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FocusWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QEvent>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

// Throws from its handler of user events.
class FailingReceiver : public QObject
{
public:
    std::function<void()> fail;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            fail();
        return QObject::event(e);
    }
};

TEST(KelApplication, AnExceptionOutOfAnEventHandlerIsReportedAndTheProgramGoesOn)
{
    struct Case {
        const char* why;
        std::function<void()> fail;
        QString prompt;
    };
    const Case cases[] = {
        {"an error of the table engine", [] { DaoError::Raise(DaoErr::ObjectNotSet); },
         DaoError::StandardDescription(DaoErr::ObjectNotSet) + QStringLiteral(" (91)")},
        {"a standard exception", [] { throw std::runtime_error("broken"); }, QStringLiteral("broken")},
        {"anything else", [] { throw 42; }, QStringLiteral("予期しないエラーが発生しました。")},
    };
    for (const Case& c : cases) {
        ScriptedMessageBox box;
        FailingReceiver receiver;
        receiver.fail = c.fail;
        QEvent event(QEvent::User);
        bool handled = true;
        EXPECT_NO_THROW(handled = QCoreApplication::sendEvent(&receiver, &event)) << c.why;
        EXPECT_FALSE(handled) << c.why;
        ASSERT_EQ(box.Messages().size(), 1) << c.why;
        EXPECT_EQ(box.Messages()[0].prompt, c.prompt) << c.why;
        EXPECT_EQ(box.Messages()[0].style, MessageBoxService::Critical) << c.why;
    }
}

TEST(KelApplication, AFailingCommandOfTheEventLoopIsReportedAndTheLoopGoesOn)
{
    ScriptedMessageBox box;
    QObject context;
    int runs = 0;
    QTimer::singleShot(0, &context, [&runs] {
        ++runs;
        DaoError::Raise(DaoErr::NoCurrentRecord);
    });
    QTimer::singleShot(0, &context, [&runs] { ++runs; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_TRUE(box.Messages()[0].prompt.endsWith(QStringLiteral(" (3021)")));
}

// A window with lists side by side, as the wall picker has (trees of
// whole-row selection and a plain list), each with an item selected: the
// colour behind each selected item, where the text leaves it bare, as the
// user sees it.
TEST(KelApplication, TheListWithTheFocusShowsItsSelectionUnlikeTheListsBesideIt)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QList<QAbstractItemView*> lists;
    for (int i = 0; i < 2; ++i) {
        auto* tree = new QTreeWidget(&window);
        tree->setRootIsDecorated(false);
        tree->setAllColumnsShowFocus(true);
        tree->setHeaderLabels({QStringLiteral("記号"), QStringLiteral("名称")});
        for (const char* symbol : {"S G1", "S W1"})
            new QTreeWidgetItem(tree, {QString::fromUtf8(symbol), QStringLiteral("外壁")});
        tree->setCurrentItem(tree->topLevelItem(1));
        lists << tree;
    }
    auto* plain = new QListWidget(&window);
    plain->addItems({QStringLiteral("北"), QStringLiteral("南")});
    plain->setCurrentRow(1);
    lists << plain;
    for (QAbstractItemView* list : lists)
        layout->addWidget(list);
    window.resize(600, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto selectionColour = [](QAbstractItemView* List) {
        const QModelIndex selected = List->currentIndex();
        const QRect row = List->visualRect(selected);
        const QImage picture = List->viewport()->grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        return picture.pixelColor(QPoint(int((row.right() - 3) * scale), int(row.center().y() * scale)));
    };
    // Colours a user tells apart: far more than the shade of a focus frame
    // blended over the selection.
    const auto apart = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) >= 60;
    };
    for (QAbstractItemView* focused : lists) {
        focused->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focused->hasFocus());
        const QColor shown = selectionColour(focused);
        for (QAbstractItemView* other : lists)
            if (other != focused) {
                // Shown, in a colour of its own.
                const QColor beside = selectionColour(other);
                EXPECT_TRUE(apart(beside, shown))
                    << lists.indexOf(other) << " beside " << lists.indexOf(focused) << ": "
                    << beside.name().toStdString() << " and " << shown.name().toStdString();
                EXPECT_TRUE(apart(beside, other->palette().color(QPalette::Base)))
                    << lists.indexOf(other) << ": " << beside.name().toStdString();
            }
        EXPECT_TRUE(apart(shown, focused->palette().color(QPalette::Base))) << lists.indexOf(focused);
    }
}

} // namespace

namespace {

// One wheel notch (down when Down) as the window system gives it to the
// window, over the middle of Over.
void wheelOver(QWidget* Over, bool Down)
{
    QWidget* top = Over->window();
    const QPoint inWindow = Over->mapTo(top, Over->rect().center());
    QWheelEvent e(QPointF(inWindow), QPointF(top->mapToGlobal(inWindow)), QPoint(), QPoint(0, Down ? -120 : 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Given as the window system gives it (sendEvent would make it the
    // program's own, which Qt neither passes on to the widgets around the
    // one under the pointer nor lets give the focus).
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::instance()->notify(top->windowHandle(), &e);
    QApplication::processEvents();
}

// A control whose value the wheel changes, and its value as text.
struct WheelControl {
    const char* why;
    std::function<QWidget*()> make;
    std::function<QString(const QWidget*)> value;
};

} // namespace

// A wheel notch over a combo box, a spin box or a slider on a page in a
// scroll area, the focus on a text box above: the value stays, the focus
// stays where it was and the page scrolls instead; the page's scroll area
// takes no focus. With the focus on the control (by Tab or a click), the
// notch changes its value.
TEST(KelApplication, TheWheelChangesOnlyTheControlWithTheFocusAndScrollsThePageOtherwise)
{
    const WheelControl controls[] = {
        {"a combo box",
         [] {
             auto* combo = new QComboBox;
             combo->addItems({QStringLiteral("事務室"), QStringLiteral("会議室"), QStringLiteral("食堂")});
             return combo;
         },
         [](const QWidget* w) { return static_cast<const QComboBox*>(w)->currentText(); }},
        {"an editable combo box",
         [] {
             auto* combo = new QComboBox;
             combo->setEditable(true);
             combo->addItems({QStringLiteral("東京"), QStringLiteral("大島")});
             return combo;
         },
         [](const QWidget* w) { return static_cast<const QComboBox*>(w)->currentText(); }},
        {"a spin box", [] { return new QSpinBox; },
         [](const QWidget* w) { return static_cast<const QSpinBox*>(w)->text(); }},
        {"a decimal spin box", [] { return new QDoubleSpinBox; },
         [](const QWidget* w) { return static_cast<const QDoubleSpinBox*>(w)->text(); }},
        {"a slider", [] { return new QSlider(Qt::Horizontal); },
         [](const QWidget* w) { return QString::number(static_cast<const QSlider*>(w)->value()); }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.why);
        QWidget window;
        window.resize(300, 200);
        const FocusWindow::ScrolledPage inArea(&window, QRect(0, 0, 300, 200), QSize(280, 900));
        QScrollArea* area = inArea.area;
        auto* box = FocusWindow::Box(inArea.page, QRect(10, 10, 200, 24));
        QWidget* control = c.make();
        control->setParent(inArea.page);
        control->setGeometry(10, 60, 200, 30);
        ASSERT_TRUE(FocusWindow::ShowActive(window));
        EXPECT_EQ(area->focusPolicy(), Qt::NoFocus) << "a page's scroll area is no Tab stop";
        FocusWindow::FocusOn(box);
        const QString was = c.value(control);

        // Up first: a spin box at its lowest and a slider at its least
        // change only upwards.
        wheelOver(control, false);
        EXPECT_EQ(c.value(control), was);
        EXPECT_EQ(QApplication::focusWidget(), box) << "the wheel gave the control the focus";
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);
        wheelOver(control, true);
        EXPECT_EQ(c.value(control), was);
        EXPECT_EQ(QApplication::focusWidget(), box);
        const int scrolled = area->verticalScrollBar()->value();
        EXPECT_GT(scrolled, 0) << "the page did not scroll";

        // The page scrolled back; the control given the focus.
        area->verticalScrollBar()->setValue(0);
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget() == control || control->isAncestorOf(QApplication::focusWidget()));
        wheelOver(control, false);
        if (c.value(control) == was)
            wheelOver(control, true);
        EXPECT_NE(c.value(control), was) << "a notch with the focus changed nothing";
        EXPECT_EQ(area->verticalScrollBar()->value(), 0) << "the page scrolled under a control with the focus";
    }
}
