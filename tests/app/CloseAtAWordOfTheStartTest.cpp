// A close request that comes just before a word of the start, or while the
// word shows, ends the start as one inside a wait does: the program ends by
// itself (exit code 1) with no word shown after the request, and the
// document's kept edits stay offered at the next start.
//
// The close comes before the word is made when it is in the display's queue
// or a signal's note in its pipe but not yet delivered: the start hears it
// before the word rather than inside the word's own loop (where the window
// manager's close of a window the word blocks is dropped). The runs are
// this test program started again in a role that runs the whole program
// (modMain::Run) on this test's folders, with the real message boxes; for
// the window manager's close, on an X display of the test's own.

#include "MainWindowFixture.h"
#include "WholeProgramRole.h"
#include "app/modKeptEdits.h"
#include "platform/CommitInALoop.h"
#include "platform/HeldForWriting.h"
#include "support/TestChild.h"
#include "support/TestDisplay.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

#include <csignal>
#include <functional>
#include <utility>

namespace {

// How and when the role asks to end the program.
struct Request
{
    const char* how;
    // The role (see below).
    const char* role;
    // Closed by the window manager's message on an X display of the
    // test's own, not by the session's end (SIGTERM).
    bool display;
    // The boxes the run shows before the request (the kept-edits question
    // on screen when the request comes while it shows).
    int boxes;
};
const Request kRequests[] = {
    {"the window manager's close as the main window shows", "close-at-show", true, 0},
    {"the session's end as the main window shows", "term-at-show", false, 0},
    {"the window manager's close while the kept-edits question shows", "close-at-question", true, 1},
};

using CloseAtAWordOfTheStartTest = MainWindowTest;

// A document kept by the session's end is offered at the start; the user
// closes the main window as soon as it shows (before the question comes),
// or while the question shows, or the session ends as it shows. Each, three
// times: the start ends with no word after the request, and the next start
// offers the kept file again.
TEST_F(CloseAtAWordOfTheStartTest, ACloseBeforeOrDuringTheKeptEditsQuestionEndsTheStart)
{
    const QString keptFile = keepAnEditedDocument(QStringLiteral("office.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    bool withoutDisplay = false;
    for (const Request& request : kRequests) {
        SCOPED_TRACE(request.how);
        if (request.display && !TestDisplay::Installed()) {
            withoutDisplay = true;
            continue;
        }
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            TestDisplay display;
            if (request.display) {
                ASSERT_TRUE(display.start()) << display.Why().toStdString();
                env = display.Environment();
            }
            auto run = WholeProgramRole::Launch(QStringLiteral("CloseAtAWordOfTheStartRole.DISABLED_Run"),
                                                QString::fromLatin1(request.role), dir.path(), request.boxes, env);
            ASSERT_TRUE(run->heard("requested")) << WholeProgramRole::Said(*run);
            const QStringList shown = run->Shown();
            // Far above the moment the start takes to end once the request
            // came, also on a loaded machine (where the end of the start, its
            // keep and its exit took more than 5 s): a start that misses it
            // waits on its word instead, and fails at the cap.
            run->setCap(30000);
            EXPECT_TRUE(run->endsWith(1)) << WholeProgramRole::Said(*run);
            EXPECT_EQ(run->Shown(), shown) << run->Shown().join(QLatin1Char('|')).toStdString();
            ASSERT_EQ(keptDocuments().size(), 1);
            EXPECT_EQ(keptDocuments().first().File, keptFile);
            EXPECT_TRUE(QFileInfo::exists(keptFile));
            // A round that failed names the fault: the others would only
            // repeat it.
            if (HasFailure())
                return;
        }
    }
    messages.Answer({MessageBoxService::Cancel});
    start();
    ASSERT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().first().contains(QLatin1Char('\'') + keptFile
                                           + QString::fromUtf8("' に残っています。\n\nこの内容で開きますか?")))
        << prompts().first().toStdString();
    if (withoutDisplay)
        GTEST_SKIP() << "the window manager's close was not tried: Xvfb is not installed (scripts/install-deps.sh "
                        "installs it)";
}

// The document on the command line, which another program write-locks: the
// start waits on it for its budget and then opens it read-only with a word.
// The window manager's close of the main window, or the session's end, just
// after the wait's last round (its last look at a close request): the word
// is not shown, and the program ends with no word after the request.
TEST_F(CloseAtAWordOfTheStartTest, ACloseBetweenAWaitsEndAndItsWordEndsTheStart)
{
    start();
    const QString doc = saveAs(QStringLiteral("held.qvkel"));
    ASSERT_TRUE(window->close());
    window.reset();
    TestChild holder(QStringLiteral("HoldWriteLock"), {doc});
    ASSERT_TRUE(holdsTheFile(holder));
    bool withoutDisplay = false;
    for (const bool display : {true, false}) {
        SCOPED_TRACE(display ? "the window manager's close" : "the session's end");
        if (display && !TestDisplay::Installed()) {
            withoutDisplay = true;
            continue;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        TestDisplay server;
        if (display) {
            ASSERT_TRUE(server.start()) << server.Why().toStdString();
            env = server.Environment();
        }
        const QString role = (display ? QStringLiteral("close-after-wait:") : QStringLiteral("term-after-wait:")) + doc;
        auto run = WholeProgramRole::Launch(QStringLiteral("CloseAtAWordOfTheStartRole.DISABLED_Run"), role, dir.path(),
                                            0, env);
        ASSERT_TRUE(run->heard("requested")) << WholeProgramRole::Said(*run);
        run->setCap(30000);
        EXPECT_TRUE(run->endsWith(1)) << WholeProgramRole::Said(*run);
        EXPECT_TRUE(run->Shown().isEmpty()) << run->Shown().join(QLatin1Char('|')).toStdString();
        if (HasFailure())
            return;
    }
    if (withoutDisplay)
        GTEST_SKIP() << "the window manager's close was not tried: Xvfb is not installed (scripts/install-deps.sh "
                        "installs it)";
}

// The per-user master, which another program holds in write-ahead-log mode
// while it commits over and over: the start opens it read-only at once
// (there is no wait to end) and says so. The window manager's close of the
// main window as that word is made (the box built, not yet on screen: a
// moment a close from outside meets on a busy machine, where a first box
// takes a while to lay out its text): the word is not shown, and the
// program ends by itself (exit 1). Six times.
TEST_F(CloseAtAWordOfTheStartTest, ACloseAsTheReadOnlyWordIsMadeEndsTheStartWithNoWord)
{
    if (!TestDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    const QString master = start().UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
    ASSERT_TRUE(window->close());
    window.reset();
    DropOpenDataFiles();
    CommitInALoopChild writer(
        {master, QString::fromUtf8("ガラス窓標準日射熱取得"), QStringLiteral("Value5"), QStringLiteral("WAL")});
    writer.launch();
    ASSERT_TRUE(writer.heard("committing")) << writer.Why().toStdString();
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        TestDisplay display;
        ASSERT_TRUE(display.start()) << display.Why().toStdString();
        auto run = WholeProgramRole::Launch(QStringLiteral("CloseAtAWordOfTheStartRole.DISABLED_Run"),
                                            QStringLiteral("close-as-box-made"), dir.path(), 0, display.Environment());
        ASSERT_TRUE(run->heard("requested")) << WholeProgramRole::Said(*run);
        EXPECT_TRUE(run->endsWith(1)) << WholeProgramRole::Said(*run);
        EXPECT_TRUE(run->Shown().isEmpty()) << run->Shown().join(QLatin1Char('|')).toStdString();
        if (HasFailure())
            return;
    }
    EXPECT_FALSE(writer.ended()) << writer.Why().toStdString();
}

// The role: the whole program, which asks to end itself as its main window
// shows ("close-at-show": the window manager's close of the main window on
// the display it runs on; "term-at-show": SIGTERM) or as the first message
// box shows ("close-at-question": the window manager's close) or as the
// first message box is made, before it shows ("close-as-box-made": the
// window manager's close as the box is polished), or with the
// document <path> on its command line, just after the last round of the
// start's wait on it ("close-after-wait:<path>", "term-after-wait:<path>";
// its waits pause on a clock that only their pauses move, so that the last
// round is known), and tells the test "requested" once it did. Its log goes
// where the test reads it.
TEST(CloseAtAWordOfTheStartRole, DISABLED_Run)
{
    const QString role = WholeProgramRole::Name();
    if (role.isEmpty())
        GTEST_SKIP();
    LogIntoOutput();
    // The window manager's close of the main window (the X display's
    // message, sent and seen by the server before this returns).
    const auto closeMainWindow = [](QWidget& main) {
        if (TestDisplay::CloseWindowOn(qEnvironmentVariable("DISPLAY"), quint32(main.winId())))
            TestChild::Tell("requested");
    };
    class AtTheMainWindowsShow final : public QObject
    {
    public:
        explicit AtTheMainWindowsShow(std::function<void(QWidget&)> Request) : m_request(std::move(Request)) {}
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            if (!m_done && Event->type() == QEvent::Show && dynamic_cast<frmMain*>(Watched)) {
                m_done = true;
                m_request(*static_cast<QWidget*>(Watched));
            }
            return false;
        }

    private:
        std::function<void(QWidget&)> m_request;
        bool m_done = false;
    };
    WholeProgramRole::Steps steps;
    if (role == QStringLiteral("close-at-show")) {
        qApp->installEventFilter(new AtTheMainWindowsShow(closeMainWindow));
    } else if (role == QStringLiteral("term-at-show")) {
        qApp->installEventFilter(new AtTheMainWindowsShow([](QWidget&) {
            ::raise(SIGTERM);
            TestChild::Tell("requested");
        }));
    } else if (role == QStringLiteral("close-as-box-made")) {
        class AsTheBoxIsMade final : public QObject
        {
        public:
            explicit AsTheBoxIsMade(std::function<void(QWidget&)> Request) : m_request(std::move(Request)) {}
            bool eventFilter(QObject* Watched, QEvent* Event) override
            {
                if (!m_done && Event->type() == QEvent::Polish && qobject_cast<QMessageBox*>(Watched)) {
                    if (auto* main = dynamic_cast<frmMain*>(IMainWindow::Current())) {
                        m_done = true;
                        m_request(*main);
                    }
                }
                return false;
            }

        private:
            std::function<void(QWidget&)> m_request;
            bool m_done = false;
        };
        qApp->installEventFilter(new AsTheBoxIsMade(closeMainWindow));
    } else if (role == QStringLiteral("close-at-question")) {
        steps.Box = [closeMainWindow](QMessageBox&) {
            if (auto* main = dynamic_cast<frmMain*>(IMainWindow::Current()))
                closeMainWindow(*main);
        };
    } else if (const qsizetype colon = role.indexOf(QLatin1Char(':')); colon > 0) {
        steps.CommandLine = role.mid(colon + 1);
        const bool display = role.startsWith(QStringLiteral("close-"));
        // The time the waits of the open under way paused, and whether the
        // next look at the clock is the last one of its wait (the round
        // that spent the budget has looked at a close request).
        static qint64 paused = 0;
        static bool lastRound = false;
        static std::function<void()> request;
        request = [display, closeMainWindow] {
            if (!display) {
                ::raise(SIGTERM);
                TestChild::Tell("requested");
            } else if (auto* main = dynamic_cast<frmMain*>(IMainWindow::Current())) {
                closeMainWindow(*main);
            }
        };
        HeldFileWait::Waiting = [](const QString&) { paused = 0; };
        HeldFileWait::SetClock({[] {
                                    if (std::exchange(lastRound, false) && request)
                                        std::exchange(request, nullptr)(); // once
                                    return paused;
                                },
                                [](qint64 milliseconds) {
                                    paused += milliseconds;
                                    QThread::msleep(static_cast<unsigned long>(milliseconds));
                                    lastRound = paused >= HeldFileWait::BudgetMilliseconds;
                                }});
    }
    WholeProgramRole::Run(steps);
}

} // namespace
