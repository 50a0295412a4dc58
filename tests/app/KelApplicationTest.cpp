// The program's application object: an exception that leaves an event
// handler is reported with the program's message and ends nothing.
#include "platform/DaoError.h"
#include "platform/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>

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

TEST(KelApplication, AFailingButtonCommandIsReportedAndTheButtonWorksAgain)
{
    ScriptedMessageBox box;
    QPushButton button(QStringLiteral("保存"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        if (++clicks == 1)
            DaoError::Raise(DaoErr::NoCurrentRecord);
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    EXPECT_NO_THROW(QTest::mouseClick(&button, Qt::LeftButton));
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_TRUE(box.Messages()[0].prompt.endsWith(QStringLiteral(" (3021)")));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(box.Messages().size(), 1);
}

} // namespace
