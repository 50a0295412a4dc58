// Several instances of one user at once, as separate processes sharing the
// temporary folder and the settings file: a document saved again and again
// while other instances start and exit keeps its working copy and every
// edit; instances started at the same moment keep every recent file and
// list every live working copy.
//
// The other instances are this test program run again in a role (the real
// main window, its start, its document and its exit); they meet the test at
// file barriers in a shared folder. Nothing waits for a time: every wait is
// for a barrier file or a process's end, and a wait for a file ends when the
// process that should write it has ended (the test's timeout in CTest is the
// only bound). That the instances really overlap at the critical steps is
// proved by the deterministic tests of the data files and the records.

#include "MainWindowFixture.h"
#include "support/ListedCopies.h"

#include "data/GeneralDataItems.h"
#include "data/TempFileRecords.h"
#include "data/clsDocumentGeneral.h"

#include <QProcess>
#include <QThread>

#include <unistd.h>

#include <memory>
#include <vector>

namespace {

const char* const kRoleVariable = "KEL_INSTANCE_ROLE";

// In an instance: waits for the test's barrier file; false when the test
// that started it has gone meanwhile.
bool waitForBarrier(const QString& file)
{
    const pid_t test = ::getppid();
    while (!QFileInfo::exists(file)) {
        if (::getppid() != test)
            return false;
        QThread::msleep(10);
    }
    return true;
}

void touch(const QString& file)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.close();
}

// Another instance: this program, run in a role with the shared folders.
class Instance
{
public:
    Instance(const QString& role, const QString& name, const QString& shared, const QString& home,
             const QString& temp, const QString& registry)
        : m_shared(shared), m_name(name)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRoleVariable), role);
        env.insert(QStringLiteral("KEL_INSTANCE_NAME"), name);
        env.insert(QStringLiteral("KEL_INSTANCE_SHARED"), shared);
        env.insert(QStringLiteral("KEL_INSTANCE_HOME"), home);
        env.insert(QStringLiteral("KEL_INSTANCE_TMP"), temp);
        env.insert(QStringLiteral("KEL_INSTANCE_REGISTRY"), registry);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"),
                         QStringLiteral("--gtest_filter=SeveralInstancesRole.DISABLED_Run")});
    }
    ~Instance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool Finished() { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(0); }
    // Waits for the instance's end.
    void Wait()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(-1);
    }
    // Waits for the file the instance writes; false when it ended without.
    bool WaitForFile(const QString& file)
    {
        while (!QFileInfo::exists(file)) {
            if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(10))
                return QFileInfo::exists(file);
        }
        return true;
    }
    // The messages the instance was shown ("" when it showed none).
    QString Messages() const
    {
        QFile f(QDir(m_shared).filePath(m_name + QStringLiteral(".messages")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no report)");
    }
    bool Ok() const { return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0; }
    QString File(const char* suffix) const { return QDir(m_shared).filePath(m_name + QLatin1String(suffix)); }

private:
    QString m_shared;
    QString m_name;
    QProcess m_process;
};

class SeveralInstancesTest : public MainWindowTest
{
protected:
    QString shared() const { return path(QStringLiteral("shared")); }
    QString registryFile() const { return path(QStringLiteral("registry.ini")); }
    std::unique_ptr<Instance> instance(const QString& role, const QString& name, const QString& instanceHome)
    {
        QDir().mkpath(shared());
        QDir().mkpath(instanceHome);
        return std::make_unique<Instance>(role, name, shared(), instanceHome, tempFolder(), registryFile());
    }
};

void setAreaPointName(const QString& text)
{
    clsDocumentGeneral general;
    general.SetValueText(gdiAreaPointName, text);
    clsDataDocument::Current()->DataAccess().SetModified(true);
}

QString areaPointName()
{
    clsDocumentGeneral general;
    return general.ValueText(gdiAreaPointName);
}

// One instance saves its document after each of many edits while other
// instances of the same user start and exit, one after the other: each of
// them cleans the records of working copies at its start and exit. Every
// save succeeds without a message, and the file holds the last edit. The
// saves go on until every other instance has started and exited, however
// long that takes.
TEST_F(SeveralInstancesTest, SavingOftenWhileOthersStartAndExitLosesNoEdit)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("office.qvkel"));
    ASSERT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();

    // Six others, three at a time, each with a home of its own (the per-user
    // data files they would share are not what this test is about).
    constexpr int kOthers = 6;
    std::vector<std::unique_ptr<Instance>> others;
    int started = 0;
    QStringList failedOthers;
    const auto reap = [&] {
        for (auto it = others.begin(); it != others.end();) {
            if (!(*it)->Finished()) {
                ++it;
                continue;
            }
            if (!(*it)->Ok())
                failedOthers << (*it)->Messages();
            it = others.erase(it);
        }
    };
    QString lastEdit;
    int saves = 0;
    for (; saves < 30 || started < kOthers || !others.empty(); ++saves) {
        reap();
        while (others.size() < 3 && started < kOthers) {
            const QString name = QStringLiteral("other%1").arg(started++);
            others.push_back(instance(QStringLiteral("start-exit"), name, path(QStringLiteral("home-") + name)));
        }
        lastEdit = QStringLiteral("編集%1").arg(saves + 1);
        setAreaPointName(lastEdit);
        w.CommandDo(QStringLiteral("Save"));
        ASSERT_TRUE(prompts().isEmpty()) << "save " << saves + 1 << ": "
                                         << prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(document()->DataAccess().Modified()) << "save " << saves + 1;
        ASSERT_TRUE(QFileInfo::exists(document()->DataAccess().TempFileName())) << "save " << saves + 1;
    }
    EXPECT_TRUE(failedOthers.isEmpty()) << saves << " saves: " << failedOthers.join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(w.close());
    window.reset();
    start(file);
    EXPECT_EQ(areaPointName(), lastEdit);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
}

// Instances started at the same moment, each saving a new document at the
// same moment: while they run, the records list every working copy of
// every one of them, and the recent files hold every document. (Each has a
// home of its own: the per-user data files they would share are not what
// this test is about.)
TEST_F(SeveralInstancesTest, InstancesStartedAtOnceKeepEveryRecentFileAndListEveryLiveCopy)
{
    constexpr int rounds = 3;
    constexpr int count = 4;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<Instance>> others;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("r%1i%2").arg(round).arg(i);
            others.push_back(instance(QStringLiteral("open-wait"), name, path(QStringLiteral("home-") + name)));
        }
        for (auto& other : others)
            ASSERT_TRUE(other->WaitForFile(other->File(".started"))) << other->Messages().toStdString();
        touch(QDir(shared()).filePath(QStringLiteral("save%1").arg(round)));
        QStringList documents;
        QStringList copies;
        for (auto& other : others) {
            ASSERT_TRUE(other->WaitForFile(other->File(".saved"))) << other->Messages().toStdString();
            QFile f(other->File(".saved"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 4);
            documents << lines.takeFirst();
            copies << lines;
        }
        const QStringList listed = ListedCopies();
        for (const QString& copy : copies) {
            EXPECT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
            EXPECT_TRUE(listed.contains(copy)) << copy.toStdString();
        }
        QStringList recent;
        clsRegistry::Program().GetFileHistory(recent);
        for (const QString& document : documents)
            EXPECT_TRUE(recent.contains(document)) << document.toStdString();
        touch(QDir(shared()).filePath(QStringLiteral("exit%1").arg(round)));
        for (auto& other : others) {
            other->Wait();
            EXPECT_TRUE(other->Ok()) << other->Messages().toStdString();
            EXPECT_TRUE(other->Messages().isEmpty()) << other->Messages().toStdString();
        }
        // Their copies went with them.
        for (const QString& copy : copies)
            EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
    }
}

// The role of another instance (run only as such, see Instance): the real
// main window on the shared folders. "start-exit" starts and closes;
// "open-wait" starts, then at the barrier saves its new document under a
// name of its own, reports its document and working copies, and closes at
// the next barrier. The messages it was shown go to "<name>.messages".
TEST(SeveralInstancesRole, DISABLED_Run)
{
    const QString role = qEnvironmentVariable(kRoleVariable);
    if (role.isEmpty())
        GTEST_SKIP();
    const QString name = qEnvironmentVariable("KEL_INSTANCE_NAME");
    const QDir shared(qEnvironmentVariable("KEL_INSTANCE_SHARED"));
    qputenv("HOME", qgetenv("KEL_INSTANCE_HOME"));
    qputenv("TMPDIR", qgetenv("KEL_INSTANCE_TMP"));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, qEnvironmentVariable("KEL_INSTANCE_REGISTRY"));
    modMain::InitSettings();
    const QString round = name.mid(1, name.indexOf(QLatin1Char('i')) - 1);
    ScriptedMessageBox messages;
    ScriptedFileDialog files;
    {
        auto window = std::make_unique<frmMain>(clsRegistry::Program());
        window->setLocaleCheck([] { return true; });
        window->show();
        ASSERT_TRUE(window->Activate());
        if (role == QStringLiteral("open-wait")) {
            touch(shared.filePath(name + QStringLiteral(".started")));
            ASSERT_TRUE(waitForBarrier(shared.filePath(QStringLiteral("save") + round)));
            const QString document = shared.filePath(name + QStringLiteral(".qvkel"));
            files.Answer({document});
            window->mnuFileSaveAs_Click();
            QFile report(shared.filePath(name + QStringLiteral(".saved.part")));
            ASSERT_TRUE(report.open(QIODevice::WriteOnly));
            report.write((document + QLatin1Char('\n')).toUtf8());
            report.write((clsDataDocument::Current()->DataAccess().TempFileName() + QLatin1Char('\n')).toUtf8());
            report.write((clsDataMaster::Current()->DataAccess().TempFileName() + QLatin1Char('\n')).toUtf8());
            report.write((clsDataUser::Current()->DataAccess().TempFileName() + QLatin1Char('\n')).toUtf8());
            report.close();
            QFile::rename(report.fileName(), shared.filePath(name + QStringLiteral(".saved")));
            ASSERT_TRUE(waitForBarrier(shared.filePath(QStringLiteral("exit") + round)));
        }
        ASSERT_TRUE(window->close());
    }
    clsDataDocument::SetCurrent(nullptr);
    clsDataUser::SetCurrent(nullptr);
    clsDataMaster::SetCurrent(nullptr);
    QStringList shown;
    for (const auto& m : messages.Messages())
        shown << m.prompt;
    QFile report(shared.filePath(name + QStringLiteral(".messages")));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(shown.join(QLatin1Char('|')).toUtf8());
}

} // namespace
