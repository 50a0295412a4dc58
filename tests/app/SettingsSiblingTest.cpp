// Another Kel of the same user, stopped (as Ctrl+Z or a debugger stops it)
// while it holds the settings: this instance's start, save and exit go on
// with a word naming the other Kel, never change a list without the lock,
// and make the kept changes once the other lets go, losing no entry of
// either.
//
// The other Kel is this test program run again in a role (see the role's
// test below, and support/TestChild.h); it tells the test when it holds the
// settings, is stopped and continued with signals, and is told to let go.

#include "MainWindowFixture.h"
#include "support/ListedCopies.h"
#include "support/TestChild.h"
#include "support/TimerRounds.h"

#include "app/SettingsLockPrompt.h"
#include "data/RegistryListLock.h"
#include "data/TempFileRecords.h"
#include "platform/FileShareLock.h"

#include <QLockFile>
#include <QThread>

#include <memory>

namespace {

const char* const kRoleVariable = "KEL_SIBLING_ROLE";

// The settings lock's file (see RegistryListLock).
QString listsLockFile()
{
    return clsRegistry::StorageFile(HKEY_CURRENT_USER) + QStringLiteral(".lists.lock");
}

// Stops the sibling once it has told that it holds the settings, and checks
// that the stopped sibling holds them: the lock is taken (no opener can have
// it) and names the sibling. The start runs only then, on a sibling that
// is stopped, not one that a stop was sent to; a sibling gone instead fails
// here, saying how it ended.
::testing::AssertionResult stoppedHoldingTheSettings(TestChild& other)
{
    if (!other.heard("held"))
        return ::testing::AssertionFailure() << "the sibling never held the settings: " << other.Why().toStdString()
                                             << "\n" << other.Output().toStdString();
    if (!other.stop())
        return ::testing::AssertionFailure() << other.Why().toStdString() << "\n" << other.Output().toStdString();
    if (FileShareLock::CanOpenForWrite(listsLockFile()) || RegistryListLock::Holder() != other.pid())
        return ::testing::AssertionFailure() << "the stopped sibling " << other.pid()
                                             << " does not hold the settings lock (holder named: "
                                             << RegistryListLock::Holder() << ")";
    return ::testing::AssertionSuccess();
}

// Lets the stopped sibling go on: it lets go of the settings and ends.
bool releaseAndEnd(TestChild& other)
{
    other.tell("release");
    other.resume();
    return other.endsWell();
}

class SettingsSiblingTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The waits for the settings are counted in their pauses (really
        // made, so that no wait is ever shorter than the program's).
        RegistryListLock::SetWaitClock({[this] { return waited; },
                                        [this](qint64 milliseconds) {
                                            QThread::usleep(std::uint64_t(milliseconds) * 1000);
                                            waited += milliseconds;
                                        }});
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        RegistryListLock::SetWaitClock({});
    }
    // The other Kel in the role, on the shared settings file.
    std::unique_ptr<TestChild> sibling(const char* role)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRoleVariable), QLatin1String(role));
        env.insert(QStringLiteral("KEL_SIBLING_REGISTRY"), path(QStringLiteral("registry.ini")));
        auto other = TestChild::Role(QStringLiteral("SettingsSiblingRole.DISABLED_Run"), env);
        other->launch();
        return other;
    }
    QStringList recentFiles() const
    {
        QStringList files;
        clsRegistry::Program().GetFileHistory(files);
        return files;
    }
    QStringList ownCopies() const
    {
        return {document()->DataAccess().TempFileName(), clsDataMaster::Current()->DataAccess().TempFileName(),
                clsDataUser::Current()->DataAccess().TempFileName()};
    }

    // How long the program waited for the settings, counted in its pauses.
    qint64 waited = 0;
};

// The sibling is stopped inside the settings lock ("lists") and inside the
// settings store's own write lock as well ("store"). The start shows the
// window after one word naming the sibling; the user goes on without the
// shared lists; a save asks nothing more. Once the sibling goes on and lets
// go, the window makes the kept changes at its next try: the recent files
// (and their menu) hold our document and the sibling's, the records list
// our working copies. The word comes after a moment's wait (a second, as
// the pauses of the wait count it), not after the wait a running holder
// is given.
TEST_F(SettingsSiblingTest, AStoppedSiblingHoldingTheSettingsFreezesNoStartNorSave)
{
    for (const char* role : {"lists", "store"}) {
        SCOPED_TRACE(role);
        const qsizetype shown = prompts().size();
        auto other = sibling(role);
        ASSERT_TRUE(stoppedHoldingTheSettings(*other));

        messages.Answer({MessageBoxService::Ignore});
        waited = 0;
        RegistryListLock::Ways();
        frmMain& w = start();
        // How the start's settings changes went, for a failure to name.
        const std::string ways = "the start's settings changes: "
            + RegistryListLock::Ways().join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(prompts().mid(shown), QStringList{SettingsLockPrompt::BusyText(other->pid())})
            << prompts().mid(shown).join(QLatin1Char('|')).toStdString() << "\n" << ways;
        EXPECT_GE(waited, 1000) << ways;
        EXPECT_LT(waited, 1500) << ways;
        const QString saved = saveAs(QStringLiteral("own-") + QLatin1String(role) + QStringLiteral(".qvkel"));
        EXPECT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(RegistryListLock::Kept().isEmpty());

        TimerRounds retries(QString::fromLatin1(SettingsLockPrompt::RetryTimerName));
        ASSERT_TRUE(releaseAndEnd(*other)) << other->Output().toStdString();
        // The window writes them on its own at its next try, and shows the
        // recent files.
        EXPECT_TRUE(retries.until([] { return RegistryListLock::Kept().isEmpty(); }, 1));
        const QStringList recent = recentFiles();
        EXPECT_EQ(recent.value(0), saved) << recent.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(action("mnuFileHistry(0)"));
        EXPECT_EQ(action("mnuFileHistry(0)")->data().toString(), saved);
        EXPECT_TRUE(recent.contains(QStringLiteral("/sibling/") + QLatin1String(role) + QStringLiteral(".qvkel")))
            << recent.join(QLatin1Char('|')).toStdString();
        const QStringList listed = ListedCopies();
        for (const QString& copy : ownCopies())
            EXPECT_TRUE(listed.contains(copy)) << copy.toStdString();

        ASSERT_TRUE(w.close());
        window.reset();
        EXPECT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ListedCopies().isEmpty()) << ListedCopies().join(QLatin1Char('|')).toStdString();
    }
}

// A sibling stopped at whatever moment of its many settings changes: the
// start shows its window (with the word when the sibling was stopped inside
// the lock), and once the sibling goes on, neither loses an entry.
TEST_F(SettingsSiblingTest, ASiblingStoppedAmidItsChangesFreezesNoStart)
{
    auto other = sibling("changing");
    ASSERT_TRUE(other->heard("changing")) << other->Output().toStdString();
    ASSERT_TRUE(other->stop()) << other->Why().toStdString();
    messages.Answer({MessageBoxService::Ignore});
    frmMain& w = start();
    EXPECT_TRUE(w.isVisible());
    for (const QString& prompt : prompts())
        EXPECT_EQ(prompt, SettingsLockPrompt::BusyText(other->pid()));
    const QString saved = saveAs(QStringLiteral("own.qvkel"));

    ASSERT_TRUE(releaseAndEnd(*other)) << other->Output().toStdString();
    EXPECT_TRUE(RegistryListLock::WriteKept());
    const QStringList recent = recentFiles();
    const qint32 last = clsRegistry::Program().RegGetLong(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                                          QStringLiteral("Changes"));
    EXPECT_TRUE(recent.contains(saved)) << recent.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(recent.contains(QStringLiteral("/sibling/%1.qvkel").arg(last)))
        << last << ": " << recent.join(QLatin1Char('|')).toStdString();
    const QStringList listed = ListedCopies();
    for (const QString& copy : ownCopies())
        EXPECT_TRUE(listed.contains(copy)) << copy.toStdString();
}

// File > Exit while a stopped sibling holds the settings: the program asks,
// then ends when the user will not wait, saying which changes were not
// recorded.
TEST_F(SettingsSiblingTest, AnExitWhileAStoppedSiblingHoldsTheSettingsEndsWithAWord)
{
    frmMain& w = start();
    ASSERT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    auto other = sibling("lists");
    ASSERT_TRUE(stoppedHoldingTheSettings(*other));

    messages.Answer({MessageBoxService::Ignore, MessageBoxService::Cancel});
    action("mnuFileExit")->trigger();
    EXPECT_FALSE(w.isVisible());
    const QStringList kept = {QStringLiteral("ウィンドウの位置やオプションなどの設定"), QStringLiteral("作業用コピーの記録")};
    EXPECT_EQ(prompts(), (QStringList{SettingsLockPrompt::BusyText(other->pid()),
                                      SettingsLockPrompt::ExitText(other->pid(), kept),
                                      SettingsLockPrompt::NotRecordedText(other->pid(), kept)}));
    EXPECT_TRUE(RegistryListLock::Kept().isEmpty());
    ASSERT_TRUE(releaseAndEnd(*other)) << other->Output().toStdString();
}

// Ending at the word: the start ends there and the window closes, without
// asking again, and says what was not recorded.
TEST_F(SettingsSiblingTest, EndingAtTheWordClosesTheProgram)
{
    auto other = sibling("lists");
    ASSERT_TRUE(stoppedHoldingTheSettings(*other));
    messages.Answer({MessageBoxService::Abort});
    frmMain& w = load();
    w.show();
    EXPECT_FALSE(w.Activate());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Unloaded());
    const QStringList shown = prompts();
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown[0], SettingsLockPrompt::BusyText(other->pid()));
    EXPECT_TRUE(shown[1].startsWith(SettingsLockPrompt::NotRecordedText(other->pid(), {})))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("作業用コピーの記録"))) << shown[1].toStdString();
    ASSERT_TRUE(releaseAndEnd(*other)) << other->Output().toStdString();
}

// The role of the sibling (run only as such, see sibling()). "lists":
// records a recent file, then holds the settings lock ("held") until told to
// let go ("release"); "store": holds the settings store's own write lock
// inside it as well; "changing": adds recent files and writes a setting,
// again and again, each under the lock ("changing" after the first
// twenty), until told to let go.
TEST(SettingsSiblingRole, DISABLED_Run)
{
    const QString role = qEnvironmentVariable(kRoleVariable);
    if (role.isEmpty())
        GTEST_SKIP();
    const QString registryFile = qEnvironmentVariable("KEL_SIBLING_REGISTRY");
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, registryFile);
    modMain::InitSettings();
    clsRegistry& registry = clsRegistry::Program();
    if (role == QStringLiteral("changing")) {
        for (int n = 1; !TestChild::Told("release"); ++n) {
            const bool made = RegistryListLock::Change(QStringLiteral("一覧"), [&] {
                QStringList files;
                registry.GetFileHistory(files);
                files.prepend(QStringLiteral("/sibling/%1.qvkel").arg(n));
                registry.SaveFileHistory(files, 9);
                registry.RegSetLong(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QStringLiteral("Changes"), n);
            });
            ASSERT_TRUE(made);
            if (n == 20)
                TestChild::Tell("changing");
        }
        return;
    }
    const RegistryListLock lock;
    // The lock itself, not a folder taken for one nobody shares.
    const QStringList ways = RegistryListLock::Ways();
    ASSERT_TRUE(lock.Held() && ways.value(ways.size() - 1).startsWith(QStringLiteral("taken")))
        << ways.join(QStringLiteral("; ")).toStdString();
    QStringList files;
    registry.GetFileHistory(files);
    files.prepend(QStringLiteral("/sibling/") + role + QStringLiteral(".qvkel"));
    registry.SaveFileHistory(files, 9);
    QLockFile store(registryFile + QStringLiteral(".lock"));
    if (role == QStringLiteral("store")) {
        ASSERT_TRUE(store.lock());
    }
    TestChild::Tell("held");
    // Never lets go before it is told: an end of its input before the word
    // fails the role instead of letting the settings go unseen.
    ASSERT_TRUE(TestChild::Hear("release"));
}

} // namespace
