// Several instances of one user at once, as separate processes sharing the
// temporary folder and the settings file: a document saved again and again
// while other instances start and exit keeps its working copy and every
// edit; instances started at the same moment keep every recent file and
// list every live working copy.
//
// The other instances are this test program run again in a role (the real
// main window, its start, its document and its exit); they meet the test by
// words (support/TestChild.h). Nothing waits for a time: every wait is for a
// word or a process's end, and a wait for a word ends when the process that
// should tell it has ended (the test's timeout in CTest is the only bound).
// That the instances really overlap at the critical steps is proved by the
// deterministic tests of the data files and the records.

#include "MainWindowFixture.h"
#include "support/ListedCopies.h"
#include "support/TestChild.h"
#include "support/TouchFile.h"

#include "data/GeneralDataItems.h"
#include "data/TempFileRecords.h"
#include "data/clsDocumentGeneral.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char* const kRoleVariable = "KEL_INSTANCE_ROLE";

// Another instance: this program, run in a role with the shared folders, and
// what it reports in the shared folder under its name.
struct Instance
{
    std::unique_ptr<TestChild> process;
    QString shared;
    QString name;

    // The messages the instance was shown ("" when it showed none).
    QString Messages() const
    {
        QFile f(QDir(shared).filePath(name + QStringLiteral(".messages")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(no report)");
    }
    QString File(const char* suffix) const { return QDir(shared).filePath(name + QLatin1String(suffix)); }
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRoleVariable), role);
        env.insert(QStringLiteral("KEL_INSTANCE_NAME"), name);
        env.insert(QStringLiteral("KEL_INSTANCE_SHARED"), shared());
        env.insert(QStringLiteral("KEL_INSTANCE_HOME"), instanceHome);
        env.insert(QStringLiteral("KEL_INSTANCE_TMP"), tempFolder());
        env.insert(QStringLiteral("KEL_INSTANCE_REGISTRY"), registryFile());
        auto other = std::make_unique<Instance>(
            Instance{TestChild::Role(QStringLiteral("SeveralInstancesRole.DISABLED_Run"), env), shared(), name});
        other->process->launch();
        return other;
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
            if (!(*it)->process->ended()) {
                ++it;
                continue;
            }
            if (!(*it)->process->endsWell())
                failedOthers << (*it)->Messages() + (*it)->process->Output();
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
            ASSERT_TRUE(other->process->heard("started")) << other->process->Output().toStdString();
        for (auto& other : others)
            other->process->tell("save");
        QStringList documents;
        QStringList copies;
        for (auto& other : others) {
            ASSERT_TRUE(other->process->heard("saved")) << other->process->Output().toStdString();
            QFile f(other->File(".saved"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 4);
            documents << lines.takeFirst();
            copies << lines;
        }
        // A record that an instance could not write at once, while another
        // held the settings list, is written as soon as the list is free:
        // on a loaded machine that may come a moment after its "saved".
        // The copies must all be listed while the instances run (a cap far
        // above that moment).
        QStringList listed = ListedCopies();
        QElapsedTimer waited;
        waited.start();
        const auto allListed = [&] {
            return std::all_of(copies.cbegin(), copies.cend(), [&](const QString& c) { return listed.contains(c); });
        };
        while (!allListed() && waited.elapsed() < 20000) {
            QThread::msleep(50);
            listed = ListedCopies();
        }
        for (const QString& copy : copies) {
            EXPECT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
            EXPECT_TRUE(listed.contains(copy)) << copy.toStdString();
        }
        QStringList recent;
        clsRegistry::Program().GetFileHistory(recent);
        for (const QString& document : documents)
            EXPECT_TRUE(recent.contains(document)) << document.toStdString();
        for (auto& other : others)
            other->process->tell("exit");
        for (auto& other : others) {
            EXPECT_TRUE(other->process->endsWell()) << other->Messages().toStdString()
                                                    << other->process->Output().toStdString();
            EXPECT_TRUE(other->Messages().isEmpty()) << other->Messages().toStdString();
        }
        // Their copies went with them.
        for (const QString& copy : copies)
            EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
    }
}

// The role of another instance (run only as such, see Instance): the real
// main window on the shared folders. "start-exit" starts and closes;
// "open-wait" starts ("started"), then when told ("save") saves its new
// document under a name of its own, reports its document and working copies
// in "<name>.saved" ("saved"), and closes when told ("exit"). The messages
// it was shown go to "<name>.messages".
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
    ScriptedMessageBox messages;
    ScriptedFileDialog files;
    {
        auto window = std::make_unique<frmMain>(clsRegistry::Program());
        window->setLocaleCheck([] { return true; });
        window->show();
        ASSERT_TRUE(window->Activate());
        if (role == QStringLiteral("open-wait")) {
            TestChild::Tell("started");
            ASSERT_TRUE(TestChild::Hear("save"));
            const QString document = shared.filePath(name + QStringLiteral(".qvkel"));
            files.Answer({document});
            window->mnuFileSaveAs_Click();
            const QStringList report = {document, clsDataDocument::Current()->DataAccess().TempFileName(),
                                        clsDataMaster::Current()->DataAccess().TempFileName(),
                                        clsDataUser::Current()->DataAccess().TempFileName()};
            ASSERT_TRUE(TouchFile(shared.filePath(name + QStringLiteral(".saved")),
                                  (report.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()));
            TestChild::Tell("saved");
            ASSERT_TRUE(TestChild::Hear("exit"));
        }
        ASSERT_TRUE(window->close());
    }
    DropOpenDataFiles();
    QStringList shown = PromptsShown(messages);
    QFile report(shared.filePath(name + QStringLiteral(".messages")));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(shown.join(QLatin1Char('|')).toUtf8());
}

} // namespace
