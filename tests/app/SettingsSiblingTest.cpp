// Another Kel of the same user, stopped (as Ctrl+Z or a debugger stops it)
// while it holds the settings: this instance's start, save and exit go on
// with a word naming the other Kel, never change a list without the lock,
// and make the kept changes once the other lets go, losing no entry of
// either.
//
// The other Kel is this test program run again in a role (see the role's
// test below); it meets the test at file barriers in a shared folder, and is
// stopped and continued with signals.

#include "MainWindowFixture.h"
#include "support/ListedCopies.h"

#include "app/SettingsLockPrompt.h"
#include "data/RegistryListLock.h"
#include "data/TempFileRecords.h"

#include <QLockFile>
#include <QProcess>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

const char* const kRoleVariable = "KEL_SIBLING_ROLE";

void touch(const QString& file)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.close();
}

// The other Kel: this program in a role, on the shared settings file.
class Sibling
{
public:
    Sibling(const QString& role, const QString& shared, const QString& registry) : m_shared(shared)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRoleVariable), role);
        env.insert(QStringLiteral("KEL_SIBLING_SHARED"), shared);
        env.insert(QStringLiteral("KEL_SIBLING_REGISTRY"), registry);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"),
                         QStringLiteral("--gtest_filter=SettingsSiblingRole.DISABLED_Run")});
    }
    ~Sibling()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid(), SIGCONT);
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }
    qint64 pid() const { return m_process.processId(); }
    // Waits until the role reaches the barrier; false when it ended first.
    bool reached(const char* barrier)
    {
        const QString file = QDir(m_shared).filePath(QLatin1String(barrier));
        while (!QFileInfo::exists(file)) {
            if (m_process.waitForFinished(10))
                return QFileInfo::exists(file);
        }
        return true;
    }
    void stop() { ::kill(pid(), SIGSTOP); }
    // Lets the role go on: it lets go of the settings and ends.
    bool releaseAndEnd()
    {
        touch(QDir(m_shared).filePath(QStringLiteral("release")));
        ::kill(pid(), SIGCONT);
        return m_process.waitForFinished(-1) && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }

private:
    QString m_shared;
    QProcess m_process;
};

class SettingsSiblingTest : public MainWindowTest
{
protected:
    std::unique_ptr<Sibling> sibling(const char* role)
    {
        const QString shared = path(QStringLiteral("shared-") + QLatin1String(role));
        QDir().mkpath(shared);
        return std::make_unique<Sibling>(QLatin1String(role), shared, path(QStringLiteral("registry.ini")));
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
};

// The sibling is stopped inside the settings lock ("lists") and inside the
// settings store's own write lock as well ("store"). The start shows the
// window after one word naming the sibling; the user goes on without the
// shared lists; a save asks nothing more. Once the sibling goes on and lets
// go, the window makes the kept changes: the recent files (and their menu)
// hold our document and the sibling's, the records list our working
// copies.
TEST_F(SettingsSiblingTest, AStoppedSiblingHoldingTheSettingsFreezesNoStartNorSave)
{
    for (const char* role : {"lists", "store"}) {
        SCOPED_TRACE(role);
        const qsizetype shown = prompts().size();
        auto other = sibling(role);
        ASSERT_TRUE(other->reached("held"));
        other->stop();

        messages.Answer({MessageBoxService::Ignore});
        frmMain& w = start();
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(prompts().mid(shown), QStringList{SettingsLockPrompt::BusyText(other->pid())});
        const QString saved = saveAs(QStringLiteral("own-") + QLatin1String(role) + QStringLiteral(".qvkel"));
        EXPECT_EQ(prompts().size(), shown + 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(RegistryListLock::Kept().isEmpty());

        ASSERT_TRUE(other->releaseAndEnd());
        // The window writes them on its own, and shows the recent files.
        for (int events = 0; events < 1000 && !RegistryListLock::Kept().isEmpty(); ++events)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_TRUE(RegistryListLock::Kept().isEmpty());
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
    ASSERT_TRUE(other->reached("changing"));
    other->stop();
    messages.Answer({MessageBoxService::Ignore});
    frmMain& w = start();
    EXPECT_TRUE(w.isVisible());
    for (const QString& prompt : prompts())
        EXPECT_EQ(prompt, SettingsLockPrompt::BusyText(other->pid()));
    const QString saved = saveAs(QStringLiteral("own.qvkel"));

    ASSERT_TRUE(other->releaseAndEnd());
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
    ASSERT_TRUE(other->reached("held"));
    other->stop();

    messages.Answer({MessageBoxService::Ignore, MessageBoxService::Cancel});
    action("mnuFileExit")->trigger();
    EXPECT_FALSE(w.isVisible());
    const QStringList kept = {QStringLiteral("ウィンドウの位置やオプションなどの設定"), QStringLiteral("作業用コピーの記録")};
    EXPECT_EQ(prompts(), (QStringList{SettingsLockPrompt::BusyText(other->pid()),
                                      SettingsLockPrompt::ExitText(other->pid(), kept),
                                      SettingsLockPrompt::NotRecordedText(other->pid(), kept)}));
    EXPECT_TRUE(RegistryListLock::Kept().isEmpty());
    ASSERT_TRUE(other->releaseAndEnd());
}

// Ending at the word: the start ends there and the window closes, without
// asking again, and says what was not recorded.
TEST_F(SettingsSiblingTest, EndingAtTheWordClosesTheProgram)
{
    auto other = sibling("lists");
    ASSERT_TRUE(other->reached("held"));
    other->stop();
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
    ASSERT_TRUE(other->releaseAndEnd());
}

// The role of the sibling (run only as such, see Sibling). "lists": records
// a recent file, then holds the settings lock until released; "store":
// holds the settings store's own write lock inside it as well; "changing":
// adds recent files and writes a setting, again and again, each under the
// lock, until released.
TEST(SettingsSiblingRole, DISABLED_Run)
{
    const QString role = qEnvironmentVariable(kRoleVariable);
    if (role.isEmpty())
        GTEST_SKIP();
    const QDir shared(qEnvironmentVariable("KEL_SIBLING_SHARED"));
    const QString registryFile = qEnvironmentVariable("KEL_SIBLING_REGISTRY");
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, registryFile);
    modMain::InitSettings();
    clsRegistry& registry = clsRegistry::Program();
    const auto released = [&] { return QFileInfo::exists(shared.filePath(QStringLiteral("release"))); };
    if (role == QStringLiteral("changing")) {
        for (int n = 1; !released(); ++n) {
            const bool made = RegistryListLock::Change(QStringLiteral("一覧"), [&] {
                QStringList files;
                registry.GetFileHistory(files);
                files.prepend(QStringLiteral("/sibling/%1.qvkel").arg(n));
                registry.SaveFileHistory(files, 9);
                registry.RegSetLong(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QStringLiteral("Changes"), n);
            });
            ASSERT_TRUE(made);
            if (n == 20)
                touch(shared.filePath(QStringLiteral("changing")));
        }
        return;
    }
    const RegistryListLock lock;
    ASSERT_TRUE(lock.Held());
    QStringList files;
    registry.GetFileHistory(files);
    files.prepend(QStringLiteral("/sibling/") + role + QStringLiteral(".qvkel"));
    registry.SaveFileHistory(files, 9);
    QLockFile store(registryFile + QStringLiteral(".lock"));
    if (role == QStringLiteral("store"))
        ASSERT_TRUE(store.lock());
    touch(shared.filePath(QStringLiteral("held")));
    while (!released())
        ::usleep(5000);
}

} // namespace
