// The per-user master and user data shared by several instances of one user
// (one home folder, one temporary folder, one settings file): started at
// the same moment, exactly one instance writes each file and the others open
// it read-only, none takes a file in use for a damaged one, and nothing is
// lost at exit. Kept edits never overwrite another kept file, and the offer
// of kept edits at the next start says what it replaces.
//
// The instances are this test program started again (the environment names
// the shared folder and the instance); they meet the test by words
// (support/TestChild.h) and report in files of a folder of their round.

#include "MainWindowFixture.h"
#include "MasterDataItem.h"
#include "support/ClockPastLastChange.h"
#include "support/TestChild.h"
#include "support/TouchFile.h"

#include "app/modUserDataFiles.h"
#include "data/DataFileDamage.h"
#include "data/modDataAccess.h"

#include "platform/DaoRecordset.h"
#include "platform/FileShareLock.h"
#include "platform/HeldFileWait.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

constexpr const char* kSharedEnv = "KEL_INSTANCES_SHARED";
constexpr const char* kIdEnv = "KEL_INSTANCES_ID";

QString savedMasterItem(const QString& file)
{
    DaoDatabase db = DaoDatabase::Open(file, false, true);
    const QString item = MasterItem(db.OpenRecordset(S("一般データ")));
    db.Close();
    return item;
}

QString state(const clsDataAccess* access)
{
    if (!access)
        return QStringLiteral("none");
    return access->ReadOnly() ? QStringLiteral("read-only") : QStringLiteral("writable");
}

class DataFilesInstancesTest : public MainWindowTest
{
protected:
    // A first start makes the per-user copies and the settings, and ends;
    // Folder is the per-user data folder.
    void firstStart(QString& Folder)
    {
        frmMain& w = start();
        Folder = w.UserDataFolder();
        ASSERT_TRUE(w.close());
        window.reset();
    }

    // The shared folders of the instances: those of this fixture.
    void share(const QString& shared)
    {
        qputenv("HOME", QFile::encodeName(shared + QStringLiteral("/home")));
        qputenv("TMPDIR", QFile::encodeName(shared + QStringLiteral("/tmp")));
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, shared + QStringLiteral("/registry.ini"));
    }

    // Starts count instances of the running test at the same moment and
    // returns what each reported at its start, then ends them and adds what
    // each was told at exit.
    struct Instance
    {
        QStringList started;
        QStringList ended;
        QString output;
    };
    QList<Instance> runInstances(const char* testName, int count, const QString& round)
    {
        const QString shared = dir.path();
        const QString meet = path(QStringLiteral("meet-") + round);
        QDir().mkpath(meet);
        std::vector<std::unique_ptr<TestChild>> children;
        for (int i = 0; i < count; ++i) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QLatin1String(kSharedEnv), shared);
            env.insert(QLatin1String(kIdEnv), QString::number(i));
            env.insert(QStringLiteral("KEL_INSTANCES_MEET"), meet);
            children.push_back(
                TestChild::Role(QStringLiteral("DataFilesInstancesTest.") + QLatin1String(testName), env));
            children.back()->launch();
        }
        QList<Instance> instances(count);
        for (int i = 0; i < count; ++i)
            if (!children[i]->heard("ready")) {
                ADD_FAILURE() << "instance " << i << " ended before it was ready: "
                              << children[i]->Output().toStdString();
                return instances;
            }
        for (auto& child : children)
            child->tell("go");
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(children[i]->heard("started")) << children[i]->Output().toStdString();
            const QString file = meet + QStringLiteral("/started-%1").arg(i);
            instances[i].started = QString::fromUtf8(fileBytes(file)).split(QLatin1Char('\x1f'));
        }
        for (auto& child : children)
            child->tell("end");
        for (int i = 0; i < count; ++i) {
            const bool ok = children[i]->endsWell();
            instances[i].output = children[i]->Output();
            EXPECT_TRUE(ok) << instances[i].output.toStdString();
            const QString file = meet + QStringLiteral("/ended-%1").arg(i);
            const QString ended = QString::fromUtf8(fileBytes(file));
            instances[i].ended = ended.isEmpty() ? QStringList() : ended.split(QLatin1Char('\x1f'));
        }
        return instances;
    }

    // In a started instance: runs it and returns true.
    bool isInstance()
    {
        if (!qEnvironmentVariableIsSet(kSharedEnv))
            return false;
        const QString meet = qEnvironmentVariable("KEL_INSTANCES_MEET");
        const QString id = qEnvironmentVariable(kIdEnv);
        runInstanceAt(qEnvironmentVariable(kSharedEnv), meet, id);
        return true;
    }
    // One instance: it starts when the test says go, reports how it opened
    // the data files and what it was told, edits the master data when it
    // writes it, and ends when the test says so, reporting what it was told
    // at exit.
    void runInstanceAt(const QString& shared, const QString& meet, const QString& id)
    {
        share(shared);
        TestChild::Tell("ready");
        ASSERT_TRUE(TestChild::Hear("go"));
        load().show();
        const bool started = window->Activate();
        const clsDataMaster* master = clsDataMaster::Current();
        const clsDataUser* user = clsDataUser::Current();
        QStringList report;
        report << (started ? QStringLiteral("started") : QStringLiteral("ended"))
               << state(master ? &master->DataAccess() : nullptr) << state(user ? &user->DataAccess() : nullptr);
        if (master && !master->DataAccess().ReadOnly())
            SetMasterItem(QStringLiteral("instance ") + id);
        report << prompts();
        ASSERT_TRUE(TouchFile(meet + QStringLiteral("/started-") + id, report.join(QLatin1Char('\x1f')).toUtf8()));
        TestChild::Tell("started");
        ASSERT_TRUE(TestChild::Hear("end"));
        const qsizetype before = prompts().size();
        if (window)
            window->close();
        window.reset();
        ASSERT_TRUE(TouchFile(meet + QStringLiteral("/ended-") + id, prompts().mid(before).join(QLatin1Char('\x1f')).toUtf8()));
    }
};

TEST_F(DataFilesInstancesTest, InstancesStartedAtOnceHaveOneWriterOfEachFileAndLoseNothing)
{
    if (isInstance())
        return;
    // A first start makes the per-user copies and the settings.
    QString folder;
    ASSERT_NO_FATAL_FAILURE(firstStart(folder));
    const QString masterFile = folder + QStringLiteral("/KelMaster.qvdat");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QList<Instance> instances =
            runInstances("InstancesStartedAtOnceHaveOneWriterOfEachFileAndLoseNothing", 4, QString::number(round));
        int masterWriters = 0;
        int userWriters = 0;
        int writer = -1;
        for (int i = 0; i < instances.size(); ++i) {
            const QStringList& started = instances[i].started;
            ASSERT_GE(started.size(), 3) << instances[i].output.toStdString();
            // Every instance starts with both files, and is told nothing:
            // no file in use is taken for a damaged one.
            EXPECT_EQ(started.at(0), QStringLiteral("started")) << started.join(QLatin1Char('|')).toStdString();
            EXPECT_NE(started.at(1), QStringLiteral("none"));
            EXPECT_NE(started.at(2), QStringLiteral("none"));
            EXPECT_EQ(started.size(), 3) << started.join(QLatin1Char('|')).toStdString();
            if (started.at(1) == QStringLiteral("writable")) {
                ++masterWriters;
                writer = i;
            }
            if (started.at(2) == QStringLiteral("writable"))
                ++userWriters;
            // Nothing is refused or kept at exit.
            EXPECT_TRUE(instances[i].ended.isEmpty()) << instances[i].ended.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(masterWriters, 1);
        EXPECT_EQ(userWriters, 1);
        // The writer's edit is saved; no file of kept edits or damage.
        if (masterWriters == 1) {
            EXPECT_EQ(savedMasterItem(masterFile), QStringLiteral("instance %1").arg(writer));
        }
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.unsaved-*"), QStringLiteral("*.damaged-*")}), QStringList());
        EXPECT_EQ(QDir(tempFolder()).entryList({QStringLiteral("*.unsaved-*")}), QStringList());
    }
}

TEST_F(DataFilesInstancesTest, KeptEditsNeverReplaceAnotherKeptFileAndTheirOfferSaysWhatItReplaces)
{
    frmMain& w = start();
    const QString folder = w.UserDataFolder();
    const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
    SetMasterItem(QStringLiteral("13,14"));
    // Files of kept edits that other instances made in these seconds.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList others;
    for (int second = -1; second <= 10; ++second) {
        const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (const QString& name : {QStringLiteral("KelMaster.unsaved-%1.qvdat").arg(stamp),
                                    QStringLiteral("KelMaster.unsaved-%1-2.qvdat").arg(stamp)}) {
            others << name;
            writeBytes(QDir(folder).filePath(name), name.toUtf8());
        }
    }
    // The per-user file has become read-only: the save is refused and the
    // edits are kept beside it.
    QFile::setPermissions(masterFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(w.close());
    window.reset();
    QFile::setPermissions(masterFile, QFile::ReadOwner | QFile::WriteOwner);
    for (const QString& name : others)
        EXPECT_EQ(fileBytes(QDir(folder).filePath(name)), name.toUtf8()) << name.toStdString();
    QStringList kept = QDir(folder).entryList({QStringLiteral("KelMaster.unsaved-*.qvdat")});
    for (const QString& name : others)
        kept.removeAll(name);
    ASSERT_EQ(kept.size(), 1) << kept.join(QLatin1Char('|')).toStdString();
    const QString keptFile = QDir(folder).filePath(kept.first());
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + keptFile + QLatin1Char('\'')))
        << prompts().last().toStdString();
    EXPECT_EQ(savedMasterItem(keptFile), QStringLiteral("13,14"));
    // The kept edits seem older than the file: their file's time is set
    // back, while the file still holds the version they were made on.
    const QDateTime keptTime = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile f(keptFile);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(keptTime, QFileDevice::FileModificationTime));
    }

    // While another instance writes the master data, this one opens it
    // read-only and offers nothing: the offer waits for a start that writes.
    {
        TestChild other(QStringLiteral("HoldLock"), {QStringLiteral("sole-writer"), masterFile});
        ASSERT_EQ(other.start(), 1);
        const qsizetype before = prompts().size();
        start();
        EXPECT_EQ(prompts().size(), before) << prompts().last().toStdString();
        ASSERT_TRUE(clsDataMaster::Current());
        EXPECT_TRUE(clsDataMaster::Current()->DataAccess().ReadOnly());
        ASSERT_TRUE(window->close());
        window.reset();
        other.release();
    }

    // The offer says when the edits were kept and that a save replaces what
    // is stored, and, as the file holds the version they were made on, no
    // change saved after them that would be lost. Put off (キャンセル), the
    // saved data opens and the offer comes again at the next start; taken,
    // the edits open.
    for (const auto answer : {MessageBoxService::Cancel, MessageBoxService::Yes}) {
        SCOPED_TRACE(answer == MessageBoxService::Cancel ? "put off" : "taken");
        const qsizetype before = prompts().size();
        messages.Answer({answer});
        start();
        ASSERT_EQ(prompts().size(), before + 1);
        const QString offer = prompts().last();
        EXPECT_TRUE(offer.contains(QLatin1Char('\'') + keptFile + QLatin1Char('\''))) << offer.toStdString();
        EXPECT_TRUE(offer.contains(keptTime.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))) << offer.toStdString();
        EXPECT_TRUE(offer.contains(S("(はい: 保存すると、保存されている内容を置き換えます。\nいいえ: "))) << offer.toStdString();
        ASSERT_TRUE(clsDataMaster::Current());
        EXPECT_EQ(MasterItem(clsDataMaster::Current()->rs一般データ.Clone()) == QStringLiteral("13,14"),
                  answer == MessageBoxService::Yes);
        EXPECT_TRUE(QFileInfo::exists(keptFile));
        ASSERT_TRUE(window->close());
        window.reset();
    }
    EXPECT_EQ(savedMasterItem(masterFile), QStringLiteral("13,14"));
    EXPECT_FALSE(QFileInfo::exists(keptFile));
}

// The master data saved at exit after other programs only moved its
// file's stamp (a chmod to its mode, its times set back as they were, a
// hard link beside it): written, with no word and no edits kept aside.
// After another program wrote other bytes there: that program's bytes
// stay, and the edits are kept aside with the word.
TEST_F(DataFilesInstancesTest, TheMasterDataSavesOverAFileWhoseBytesAreKnownAndKeepsItsEditsFromAnotherVersion)
{
    for (const bool otherBytes : {false, true}) {
        SCOPED_TRACE(otherBytes ? "other bytes" : "the stamp alone");
        frmMain& w = start();
        const QString folder = w.UserDataFolder();
        const QString masterFile = clsDataMaster::Current()->DataAccess().FileName();
        const QByteArray name = QFile::encodeName(masterFile);
        SetMasterItem(otherBytes ? QStringLiteral("15,16") : QStringLiteral("13,14"));
        WaitForTheClockPastLastChange(masterFile);
        struct stat st;
        ASSERT_EQ(0, ::stat(name.constData(), &st));
        QByteArray theirs = fileBytes(masterFile);
        if (otherBytes) {
            theirs[theirs.size() - 1] = char(theirs.back() ^ 0x5a);
            writeBytes(masterFile, theirs);
        } else {
            ASSERT_EQ(0, ::chmod(name.constData(), st.st_mode & 07777));
            const timespec times[2] = {st.st_atim, st.st_mtim};
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, name.constData(), times, 0));
            ASSERT_EQ(0, ::link(name.constData(), QFile::encodeName(masterFile + QStringLiteral(".link")).constData()));
        }
        const qsizetype before = prompts().size();
        ASSERT_TRUE(w.close());
        window.reset();
        const QStringList kept = QDir(folder).entryList({QStringLiteral("KelMaster.unsaved-*.qvdat")});
        if (!otherBytes) {
            EXPECT_EQ(prompts().size(), before) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(kept, QStringList());
            EXPECT_EQ(savedMasterItem(masterFile), QStringLiteral("13,14"));
            continue;
        }
        EXPECT_EQ(fileBytes(masterFile), theirs);
        ASSERT_EQ(kept.size(), 1) << kept.join(QLatin1Char('|')).toStdString();
        const QString keptFile = QDir(folder).filePath(kept.first());
        EXPECT_EQ(savedMasterItem(keptFile), QStringLiteral("15,16"));
        const QStringList words = prompts().mid(before);
        ASSERT_EQ(words.size(), 2) << words.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(words[0], modDataAccess::ChangedFileText(masterFile));
        EXPECT_TRUE(words[1].contains(QLatin1Char('\'') + keptFile + QLatin1Char('\''))) << words[1].toStdString();
    }
}

// A per-user file that another program holds while this one starts is
// tried again within the open's wait: when the other lets go meanwhile, the
// start goes on with the file writable and without a word. (The other lets
// go when this one begins to wait.)
TEST_F(DataFilesInstancesTest, AFileAnotherInstanceLetsGoWhileThisOneWaitsOpens)
{
    QString folder;
    ASSERT_NO_FATAL_FAILURE(firstStart(folder));
    const QString masterFile = folder + QStringLiteral("/KelMaster.qvdat");
    auto other = std::make_unique<TestChild>(QStringLiteral("HoldDatabase"), QStringList{masterFile});
    ASSERT_EQ(other->start(), 1);
    QStringList waitedFor;
    HeldFileWait::Waiting = [&](const QString& path) {
        waitedFor << path;
        other.reset();
    };
    load().show();
    const bool started = window->Activate();
    HeldFileWait::Waiting = nullptr;
    EXPECT_TRUE(started);
    EXPECT_EQ(waitedFor, QStringList{masterFile});
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(clsDataMaster::Current());
    EXPECT_FALSE(clsDataMaster::Current()->DataAccess().ReadOnly());
}

TEST_F(DataFilesInstancesTest, AMasterThatAnotherProgramHoldsIsInUseNeverOfferedARestore)
{
    QString folder;
    ASSERT_NO_FATAL_FAILURE(firstStart(folder));
    const QString masterFile = folder + QStringLiteral("/KelMaster.qvdat");
    const QByteArray before = fileBytes(masterFile);
    // Another program holds the file open exclusively all through the
    // start (its table engine keeps everyone else out).
    TestChild other(QStringLiteral("HoldDatabase"), {masterFile});
    ASSERT_EQ(other.start(), 1);
    load().show();
    EXPECT_FALSE(window->Activate());
    ASSERT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().first().startsWith(QLatin1Char('\'') + masterFile + S("' はほかのプログラムが使用しているため")))
        << prompts().first().toStdString();
    EXPECT_FALSE(prompts().first().contains(S("元に戻しますか"))) << prompts().first().toStdString();
    other.release();
    EXPECT_EQ(fileBytes(masterFile), before);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.damaged-*")}), QStringList());
}

// Answers the offer to restore a damaged file with Yes, after another
// instance kept its own damaged file under the very name offered.
class OfferTakenMeanwhile final : public MessageBoxService
{
public:
    OfferTakenMeanwhile() : m_previous(&MessageBoxService::Current()) { MessageBoxService::SetCurrent(this); }
    ~OfferTakenMeanwhile() override { MessageBoxService::SetCurrent(m_previous); }
    OfferTakenMeanwhile(const OfferTakenMeanwhile&) = delete;
    OfferTakenMeanwhile& operator=(const OfferTakenMeanwhile&) = delete;

    Result Show(const QString& prompt, int style, const QString&) override
    {
        prompts << prompt;
        const QString before = QString::fromUtf8("はい: 開けなかったファイルは '");
        const qsizetype at = prompt.indexOf(before);
        if (at < 0)
            return SafeAnswer(style);
        offered = prompt.mid(at + before.size());
        offered.truncate(offered.indexOf(QLatin1Char('\'')));
        writeBytes(offered, "another instance's");
        return Yes;
    }

    QStringList prompts;
    QString offered;

private:
    MessageBoxService* m_previous;
};

TEST_F(DataFilesInstancesTest, ADamagedFileIsKeptUnderAFreeNameWhenAnotherInstanceTookTheOfferedOne)
{
    QString folder;
    ASSERT_NO_FATAL_FAILURE(firstStart(folder));
    const QString masterFile = folder + QStringLiteral("/KelMaster.qvdat");
    damage::dropIndex(masterFile, S("設計用温湿度"), S("Main"));
    const QByteArray damaged = fileBytes(masterFile);
    OfferTakenMeanwhile answers;
    load().show();
    EXPECT_TRUE(window->Activate());
    ASSERT_FALSE(answers.offered.isEmpty()) << answers.prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fileBytes(answers.offered), QByteArray("another instance's"));
    QStringList kept = QDir(folder).entryList({QStringLiteral("KelMaster.damaged-*.qvdat")});
    kept.removeAll(QFileInfo(answers.offered).fileName());
    ASSERT_EQ(kept.size(), 1);
    const QString keptFile = QDir(folder).filePath(kept.first());
    EXPECT_EQ(fileBytes(keptFile), damaged);
    // The user is told where it went.
    EXPECT_TRUE(answers.prompts.last().contains(QLatin1Char('\'') + keptFile + QLatin1Char('\'')))
        << answers.prompts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(clsDataMaster::Current());
}

} // namespace
