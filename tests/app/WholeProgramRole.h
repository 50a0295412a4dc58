#pragma once
// The whole program in a second process, as its main runs it (modMain::Run),
// with its real windows and message boxes, on a test's folders: a role (see
// support/TestChild.h) that a test launches and meets by words.
//
// In the test:
//     auto run = WholeProgramRole::Launch("MySuite.DISABLED_Run", "edited", dir.path());
//     ASSERT_TRUE(run->heard("ready")) << WholeProgramRole::Said(*run);
//     ::kill(pid_t(run->pid()), SIGTERM);
//     EXPECT_TRUE(run->endsWith(0)) << WholeProgramRole::Said(*run);
// and the role, a test of the same program named DISABLED_:
//     TEST(MySuite, DISABLED_Run)
//     {
//         if (WholeProgramRole::Name().isEmpty())
//             GTEST_SKIP();
//         WholeProgramRole::Steps steps;
//         steps.Started = [](frmMain& w) { ...; TestChild::Tell("ready"); };
//         WholeProgramRole::Run(steps); // never returns
//     }
//
// The folder is a MainWindowTest's (its registry.ini, home/ as HOME, tmp/ as
// TMPDIR), so the test reads what the run left with the fixture's own
// helpers. The process ends with the program's exit code: 0 when it ran and
// its window closed, 1 when its start ended it (the user's choice, or a close
// request during the start); endsWith tells them apart.
//
// Nothing of the role waits silently: every message box it shows is told to
// the test as it shows (a box beyond the number the test expects fails the
// test's wait at once, with its text), a run that says nothing for long
// tells the test what is on screen, and so does a run that goes on a few
// seconds after a close request came or its window closed (a modal window
// left open, a quit swallowed).

#include "MainWindowFixture.h"

#include "app/IMainWindow.h"
#include "app/frmMain.h"
#include "app/modMain.h"
#include "support/ChildWindowWatch.h"
#include "support/TestChild.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace WholeProgramRole {

inline constexpr const char* kRoleEnv = "KEL_WHOLE_PROGRAM_ROLE";
inline constexpr const char* kFolderEnv = "KEL_WHOLE_PROGRAM_FOLDER";
// The settings file, when the test puts it elsewhere than the folder's
// registry.ini (where the program keeps it, say: ~/.config/Kelvane).
inline constexpr const char* kSettingsEnv = "KEL_WHOLE_PROGRAM_SETTINGS";

// In the test: the role test RoleTest ("Suite.DISABLED_Name") of this
// program in the role Role, on the folder Folder of a MainWindowTest,
// launched on Environment (the test's own unless given); it may show Boxes
// message boxes. Program: the test program's file to start (this one's
// unless given), whose folder is the program folder of the run.
inline std::unique_ptr<TestChild> Launch(const QString& RoleTest, const QString& Role, const QString& Folder,
                                         int Boxes = 0,
                                         const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment(),
                                         const QString& Program = QString())
{
    QProcessEnvironment env = Environment;
    env.insert(QString::fromLatin1(kRoleEnv), Role);
    env.insert(QString::fromLatin1(kFolderEnv), Folder);
    env.insert(QStringLiteral("HOME"), QDir(Folder).filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("TMPDIR"), QDir(Folder).filePath(QStringLiteral("tmp")));
    auto run = TestChild::Role(RoleTest, env);
    run->setProgram(Program);
    run->expectShown(Boxes);
    run->launch();
    return run;
}

// In the test: why a wait for the run failed, and what it wrote, for a
// failure's message.
inline std::string Said(TestChild& Run)
{
    return (Run.Why() + QStringLiteral("\n") + Run.Output()).toStdString();
}

// In the child: the role's name; empty when the test runs other than as a
// role (the role test skips then).
inline QString Name()
{
    return qEnvironmentVariable(kRoleEnv);
}

// In the child: the test's folder.
inline QString Folder()
{
    return qEnvironmentVariable(kFolderEnv);
}

struct Steps
{
    // The program's command line (a document to open); empty for none.
    QString CommandLine;
    // Each message box shown, once it shows (after it is told to the
    // test); none: the box waits.
    std::function<void(QMessageBox&)> Box;
    // Once, when the start is over and no modal window is open.
    std::function<void(frmMain&)> Started;
    // Every 10 ms after Started, while the window is there.
    std::function<void(frmMain&)> Running;
};

// In the child: runs the whole program with the steps Do and ends the
// process with its exit code; never returns.
[[noreturn]] inline void Run(const Steps& Do)
{
    const QString settings = qEnvironmentVariable(kSettingsEnv);
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER,
                                settings.isEmpty() ? QDir(Folder()).filePath(QStringLiteral("registry.ini")) : settings);
    const auto window = [] { return dynamic_cast<frmMain*>(IMainWindow::Current()); };
    bool started = false;

    ChildWindowWatch watch;
    watch.boundEnding([&] {
        frmMain* w = window();
        if (!w)
            return started ? QStringLiteral("the main window has gone") : QString();
        if (w->Unloaded())
            return QStringLiteral("the main window has closed");
        if (w->CloseRequested())
            return QStringLiteral("a request to end the program has come");
        return QString();
    });

    class Boxes final : public QObject
    {
    public:
        explicit Boxes(std::function<void(QMessageBox&)> Act) : m_act(std::move(Act)) {}
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            auto* box = qobject_cast<QMessageBox*>(Watched);
            if (m_act && box && Event->type() == QEvent::Show && !m_seen.contains(box)) {
                m_seen << box;
                QPointer<QMessageBox> shown(box);
                QTimer::singleShot(0, box, [this, shown] {
                    if (shown)
                        m_act(*shown);
                });
            }
            return false;
        }

    private:
        std::function<void(QMessageBox&)> m_act;
        QList<QPointer<QObject>> m_seen;
    } boxes(Do.Box);
    qApp->installEventFilter(&boxes);

    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        frmMain* w = window();
        if (!w || w->Starting() || w->Unloaded())
            return;
        if (!started) {
            if (QApplication::activeModalWidget())
                return;
            started = true;
            if (Do.Started)
                Do.Started(*w);
        } else if (Do.Running) {
            Do.Running(*w);
        }
    });
    steps.start(10);

    const int code = modMain::Run(Do.CommandLine);
    steps.stop();
    qApp->removeEventFilter(&boxes);
    DropOpenDataFiles();
    std::fflush(nullptr);
    ::_exit(code);
}

} // namespace WholeProgramRole
