// The program's application object: an exception that leaves an event
// handler is reported with the program's message and ends nothing.
#include "platform/DaoError.h"
#include "platform/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>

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

} // namespace
