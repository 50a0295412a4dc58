// The program's application object: an exception that leaves an event
// handler is reported with the program's message and ends nothing; of
// lists side by side, the one with the focus shows its selection unlike
// the others.
#include "platform/DaoError.h"
#include "platform/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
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
