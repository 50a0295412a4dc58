// The end of the session while the save of taken master-data edits asks
// whether to write over another program's version: the question raised by
// the main window's close (its close button, ファイル › 終了) and by the
// master-data dialog's save. SIGTERM, SIGHUP, SIGINT and the session
// manager's Die each end the program within moments, the master data's file
// left as the other program wrote it, and the next start offers every edit:
// the kept ones taken and the one made after the take.
//
// The program is this test program started again in a role (the whole
// program, modMain::Run, on this test's folders); it tells the test when the
// question shows, and the test ends it there. For Die the program runs in a
// desktop session: an X server of the test's own and a session manager (the
// routine PlaySessionManager of SessionManagerLogoutTest.cpp).

#include "MasterDataItem.h"
#include "MainWindowFixture.h"
#include "WholeProgramRole.h"

#include "app/modKeptEdits.h"
#include "data/clsDataMaster.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "support/TestChild.h"
#include "support/TestDisplay.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <memory>

namespace {

// Items of the general data: the one the kept edits hold, the one the run
// edits after it took them.
constexpr int kKeptItem = 201;
constexpr int kRunItem = 202;

QList<modKeptEdits::Record> keptMaster()
{
    return modKeptEdits::List(clsRegistry::Program(), modKeptEdits::MasterValueName);
}

const QString kKept = QStringLiteral("13,4");
const QString kTheirs = QStringLiteral("21,22");
const QString kRun = QStringLiteral("1,5");

enum class End { Term, Hangup, Interrupt, Die };

class EndAtThePerUserSaveQuestionTest : public MainWindowTest
{
protected:
    // A clean start of the test's folders, then master-data edits kept by
    // a run whose exit could not save them (the per-user folder away), and
    // another program's write into the master data after it: the master
    // data's file.
    QString keepMasterEditsThenTheirs()
    {
        QDir(home()).removeRecursively();
        QDir(tempFolder()).removeRecursively();
        QFile::remove(path(QStringLiteral("registry.ini")));
        QDir().mkpath(home());
        QDir().mkpath(tempFolder());
        const QString masterFile = keepMasterEditsAtAnExitWithTheFolderAway(kKept, kKeptItem);
        EXPECT_EQ(MasterItemIn(masterFile, kKeptItem, kTheirs), kTheirs);
        return masterFile;
    }

    // The program, its save raised as Origin says, ended by End at the
    // save's question; then the files and the next start.
    void endAtTheQuestion(const char* Origin, End How)
    {
        const char* endName = How == End::Term        ? "SIGTERM"
                              : How == End::Hangup    ? "SIGHUP"
                              : How == End::Interrupt ? "SIGINT"
                                                      : "Die";
        SCOPED_TRACE(std::string(Origin) + ", " + endName);
        const QString masterFile = keepMasterEditsThenTheirs();
        const QString taken = keptMaster().value(0).File;
        if (HasFailure())
            return;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        std::unique_ptr<TestDisplay> display;
        std::unique_ptr<TestChild> manager;
        if (How == End::Die) {
            display = std::make_unique<TestDisplay>();
            ASSERT_TRUE(display->start()) << display->Why().toStdString();
            manager = std::make_unique<TestChild>(QStringLiteral("PlaySessionManager"),
                                                  QStringList{path(QStringLiteral("session-manager"))});
            manager->launch();
            ASSERT_TRUE(manager->heard("listening")) << manager->Output().toStdString();
            QFile address(path(QStringLiteral("session-manager")));
            ASSERT_TRUE(address.open(QIODevice::ReadOnly));
            env = display->Environment();
            env.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLatin1(address.readAll()));
        }
        // The offer of the kept edits, and the save's question.
        auto run = WholeProgramRole::Launch(QStringLiteral("PerUserSaveQuestionRole.DISABLED_Run"),
                                            QString::fromLatin1(Origin), dir.path(), 2, env);
        ASSERT_TRUE(run->heard("asking")) << WholeProgramRole::Said(*run);
        if (manager) {
            ASSERT_TRUE(manager->heard("registered")) << manager->Output().toStdString();
        }
        QElapsedTimer ending;
        ending.start();
        switch (How) {
        case End::Term:
            ::kill(pid_t(run->pid()), SIGTERM);
            break;
        case End::Hangup:
            ::kill(pid_t(run->pid()), SIGHUP);
            break;
        case End::Interrupt:
            ::kill(pid_t(run->pid()), SIGINT);
            break;
        case End::Die:
            manager->tell("die");
            break;
        }
        // A question or word shown fails the wait at once, with its text;
        // so does a run still going a few seconds after the request.
        ASSERT_TRUE(run->endsWith(0)) << WholeProgramRole::Said(*run);
        // Within a second, not the seconds of the kill that follows a
        // session's end when a program does not end by itself. The figure
        // is recorded as measured; the bound asserted is three times it,
        // room for a machine busy with other work, which stretches the
        // child's end but not by seconds.
        const qint64 took = ending.elapsed();
        RecordProperty(std::string("ended_ms_") + Origin + "_" + endName, std::to_string(took));
        std::printf("%s, %s: the program ended %lld ms after the request\n", Origin, endName, (long long)took);
        EXPECT_LT(took, 3000);
        run.reset();
        manager.reset();
        display.reset();

        // The file as the other program left it; the kept edits and the
        // run's edit in one kept file, in place of the one taken.
        EXPECT_EQ(MasterItemIn(masterFile, kKeptItem), kTheirs);
        const QList<modKeptEdits::Record> kept = keptMaster();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_NE(kept.first().File, taken);
        EXPECT_FALSE(QFileInfo::exists(taken));
        EXPECT_EQ(MasterItemIn(kept.first().File, kKeptItem), kKept);
        EXPECT_EQ(MasterItemIn(kept.first().File, kRunItem), kRun);
        EXPECT_TRUE(QDir(QFileInfo(masterFile).absolutePath())
                        .entryList({QStringLiteral("~~~*")}, QDir::Files | QDir::Hidden)
                        .isEmpty());

        // The next start offers them, and はい takes both.
        const qsizetype shown = prompts().size();
        messages.Answer({MessageBoxService::Yes});
        start();
        ASSERT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().last().contains(kept.first().File)) << prompts().last().toStdString();
        DaoRecordset general = clsDataMaster::Current()->rs一般データ.Clone();
        general.SetIndex(QStringLiteral("Main"));
        for (const auto& [item, value] : {std::pair{kKeptItem, kKept}, std::pair{kRunItem, kRun}}) {
            general.Seek(QStringLiteral("="), item);
            ASSERT_FALSE(general.NoMatch());
            EXPECT_EQ(general.Value(QStringLiteral("Value")).ToText(), value) << item;
        }
        general.Close();
        window->CloseUnattended();
        window.reset();
        DropOpenDataFiles();
    }
};

TEST_F(EndAtThePerUserSaveQuestionTest, EverySignalOfTheSessionsEndEndsTheProgramWithEveryEditOffered)
{
    const struct
    {
        const char* origin; // the role: what raises the save
        End end;
    } cases[] = {
        {"close", End::Term}, {"close", End::Hangup}, {"close", End::Interrupt},
        {"exit", End::Term},  {"dialog", End::Term},
    };
    for (const auto& c : cases) {
        endAtTheQuestion(c.origin, c.end);
        if (HasFailure())
            return;
    }
}

// Die comes from the session manager of a desktop session: the program
// runs on an X server of the test's own.
TEST_F(EndAtThePerUserSaveQuestionTest, TheSessionManagersDieEndsTheProgramWithEveryEditOffered)
{
    if (!TestDisplay::Installed())
        GTEST_SKIP() << "Die needs an X server of the test's own, and Xvfb is not installed "
                        "(scripts/install-deps.sh installs it)";
    endAtTheQuestion("close", End::Die);
}

// The role (run only as such, see above): the whole program on the test's
// folders. It takes the kept edits that its start offers (はい), edits the
// master data once the start is over, and then raises the save of the
// master data as its role says: "close" the main window's close, "exit"
// ファイル › 終了, "dialog" the master-data dialog closed (its save
// writes the per-user files). It tells the test "asking" when the save's
// question shows, and leaves it waiting.
TEST(PerUserSaveQuestionRole, DISABLED_Run)
{
    const QString role = WholeProgramRole::Name();
    if (role.isEmpty())
        GTEST_SKIP();
    WholeProgramRole::Steps steps;
    steps.Box = [shown = 0](QMessageBox& box) mutable {
        if (++shown == 1) {
            if (QAbstractButton* yes = box.button(QMessageBox::Yes))
                yes->click();
            else
                TestChild::TellStuck(QStringLiteral("the first box, the offer, has no Yes: ") + box.text());
        } else {
            TestChild::Tell("asking");
        }
    };
    steps.Started = [role](frmMain& window) {
        if (!clsDataMaster::Current() || !clsDataMaster::Current()->DataAccess().Modified()) {
            TestChild::TellStuck(QStringLiteral("the kept master edits were not taken"));
            return;
        }
        SetMasterItem(kRun, kRunItem);
        QTimer::singleShot(0, &window, [&window, role] {
            if (role == QStringLiteral("close")) {
                window.close();
            } else if (role == QStringLiteral("exit")) {
                window.Action(QStringLiteral("mnuFileExit"))->trigger();
            } else {
                QTimer::singleShot(0, [] {
                    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                        dialog->reject();
                    else
                        TestChild::TellStuck(QStringLiteral("the master-data dialog did not show"));
                });
                window.mnuToolMasterData_Click();
            }
        });
    };
    WholeProgramRole::Run(steps);
}

} // namespace
