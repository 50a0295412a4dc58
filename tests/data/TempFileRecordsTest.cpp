// The registry record of working copies: leftovers are deleted and their
// values emptied or dropped, copies that a running instance holds stay
// listed, and a new copy takes the first emptied value.

#include "DataFilesTestSupport.h"

#include "data/TempFileRecords.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsRegistry.h"
#include "platform/FileShareLock.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kKey = QStringLiteral("Main");
const QString kMissing = QStringLiteral("\t");

class TempFileRecordsTest : public DataFilesTest
{
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        reg.setCompanyName(QStringLiteral("Tavro Systems Planning"));
        reg.setProductName(QStringLiteral("Kel"));
        reg.setVersionName(QStringLiteral("4.1"));
    }
    void TearDown() override
    {
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
        DataFilesTest::TearDown();
    }

    // The values Prefix + 1, 2, ... up to the first missing one.
    QStringList values(const QString& prefix) const
    {
        QStringList list;
        for (int n = 1;; ++n) {
            const QString v = reg.GetFormSetting(nullptr, prefix + QString::number(n), kMissing, true, kKey);
            if (v == kMissing)
                return list;
            list << v;
        }
    }
    void setValues(const QString& prefix, const QStringList& list)
    {
        for (int n = 0; n < list.size(); ++n)
            reg.SaveFormSetting(nullptr, prefix + QString::number(n + 1), list[n], true, kKey);
    }
    // A working copy left in the temporary folder: a database file.
    QString workingCopy(const QString& name)
    {
        const QString file = QDir(tempFolder()).filePath(name);
        QFile::copy(builtFile("KelUserData.qvdat"), file);
        return file;
    }

    clsRegistry reg;
};

// Another running instance that holds the given working copies open through
// the table engine until it is released.
std::unique_ptr<ChildProcess> holdInAnotherInstance(const QStringList& files)
{
    auto child = std::make_unique<ChildProcess>([files] {
        for (const QString& f : files)
            new DaoDatabase(DaoDatabase::Open(f, true, false)); // kept until the process ends
        return 1;
    });
    return child->start() == 1 ? std::move(child) : nullptr;
}

TEST_F(TempFileRecordsTest, ClearDeletesLeftoversAndAddTakesTheFirstEmptiedValue)
{
    // Slots: H held by another instance, F a leftover copy, G a listed file
    // that no longer exists, E an emptied value. After the clean-up H keeps
    // its path and E is an empty value; N is the copy added next. Values
    // after the last one in use are dropped, emptied values before it stay.
    struct Case
    {
        const char* listed;
        const char* afterClear;
        const char* afterAdd;
    };
    const Case cases[] = {
        {"HEF", "H", "HN"},
        {"FF", "", "N"},
        {"GH", "EH", "NH"},
        {"EE", "", "N"},
        {"HFH", "HEH", "HNH"},
        {"", "", "N"},
        {"HG", "H", "HN"},
        {"FHEF", "EH", "NH"},
    };
    int caseNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        const QString prefix = QStringLiteral("DocumentTempFileName%1_").arg(++caseNo);
        QStringList listed, held, leftovers;
        for (const char kind : std::string(c.listed)) {
            const QString name = QStringLiteral("PrD%1_%2.tmp").arg(caseNo).arg(listed.size() + 1);
            switch (kind) {
            case 'H': held << workingCopy(name); listed << held.last(); break;
            case 'F': leftovers << workingCopy(name); listed << leftovers.last(); break;
            case 'G': listed << QDir(tempFolder()).filePath(name); break;
            default: listed << QString(); break;
            }
        }
        setValues(prefix, listed);
        auto other = holdInAnotherInstance(held);
        ASSERT_TRUE(other);

        auto expected = [&](const char* pattern, const QString& added) {
            QStringList list;
            for (const char* p = pattern; *p; ++p)
                list << (*p == 'H' ? listed[p - pattern] : *p == 'N' ? added : QString());
            return list;
        };
        TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
        EXPECT_EQ(values(prefix), expected(c.afterClear, QString()));
        for (const QString& f : leftovers)
            EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        for (const QString& f : held)
            EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

        const QString added = workingCopy(QStringLiteral("PrD%1_new.tmp").arg(caseNo));
        TempFileRecords::TempFileInfoAdd(reg, kKey, prefix, added);
        EXPECT_EQ(values(prefix), expected(c.afterAdd, added));
        // Recording the same copy again, or nothing, leaves the list as it is.
        TempFileRecords::TempFileInfoAdd(reg, kKey, prefix, added);
        TempFileRecords::TempFileInfoAdd(reg, kKey, prefix, QString());
        EXPECT_EQ(values(prefix), expected(c.afterAdd, added));
        other->release();
    }
}

TEST_F(TempFileRecordsTest, TheCopyOfAnInstanceStaysListedUntilThatInstanceIsGone)
{
    const QString prefix = QString::fromLatin1(TempFileRecords::MasterValueName);
    const QString file = path(QStringLiteral("KelMaster.qvdat"));
    QFile::copy(builtFile("KelMaster.qvdat"), file);

    // A second instance opens the master data and records its working copy;
    // then it ends without cleaning up, as after a crash.
    ChildProcess other([&] {
        auto* master = new clsDataMaster; // kept until the process ends
        if (!master->DataAccess().FileOpen(file, false, false))
            return 0;
        TempFileRecords::TempFileInfoAdd(reg, kKey, prefix, master->DataAccess().TempFileName());
        return 1;
    });
    ASSERT_EQ(other.start(), 1);
    const QStringList listed = values(prefix);
    ASSERT_EQ(listed.size(), 1);
    ASSERT_TRUE(listed[0].startsWith(tempFolder()));

    TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
    EXPECT_EQ(values(prefix), listed);
    EXPECT_TRUE(QFileInfo::exists(listed[0]));

    other.release();
    TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
    EXPECT_EQ(values(prefix), QStringList());
    EXPECT_TRUE(tempFiles().isEmpty());
}

// A temporary folder whose name the code page cannot hold, or holds as
// another character: the record names the copy as it is, so the clean-up
// finds the copy left behind and deletes it.
TEST_F(TempFileRecordsTest, CopiesInFoldersOfAnyNameAreFoundByTheirRecords)
{
    const QString prefix = QString::fromLatin1(TempFileRecords::DocumentValueName);
    for (const char* name : {"José", "案件🏢", "2024〜2025"}) {
        SCOPED_TRACE(name);
        const QString folder = path(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv("TMPDIR", QFile::encodeName(folder));
        const QString leftover = QDir(folder).filePath(QStringLiteral("PrD_left.tmp"));
        ASSERT_TRUE(QFile::copy(builtFile("KelUserData.qvdat"), leftover));
        TempFileRecords::TempFileInfoAdd(reg, kKey, prefix, leftover);
        EXPECT_EQ(values(prefix), QStringList{leftover});
        TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
        EXPECT_FALSE(QFileInfo::exists(leftover));
        EXPECT_EQ(values(prefix), QStringList());
    }
    qputenv("TMPDIR", QFile::encodeName(tempFolder()));
}

TEST_F(TempFileRecordsTest, ACopyOfThisProcessStaysListedAndLockedAgainstOtherInstances)
{
    // The in-use test must not open this process's own copy: closing that
    // opener would drop the table engine's lock, and another instance would
    // then delete the copy of a running program.
    const QString prefix = QString::fromLatin1(TempFileRecords::MasterValueName);
    clsDataMaster& master = OpenMaster();
    const QString copy = master.DataAccess().TempFileName();
    TempFileRecords::TempFileInfoAdd(reg, kKey, prefix, copy);
    TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
    EXPECT_EQ(values(prefix), QStringList{copy});

    EXPECT_EQ(ChildProcess::run([&] { return FileShareLock::CanOpenForWrite(copy) ? 2 : 1; }), 1);
    EXPECT_EQ(values(prefix), QStringList{copy});
    EXPECT_TRUE(QFileInfo::exists(copy));

    // Released, the copy is gone with its handle; the record follows at the
    // next clean-up.
    clsDataMaster::SetCurrent(nullptr);
    TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
    EXPECT_EQ(values(prefix), QStringList());
}

} // namespace

namespace {

// Processes forked from the test that run Work at the same moment (a
// barrier file) and then wait to be killed; Work's result goes to a file
// "<n>.done" in Folder.
class SimultaneousChildren
{
public:
    SimultaneousChildren(int count, const QString& folder, const std::function<QString(int)>& work)
        : m_folder(folder)
    {
        const QString go = QDir(folder).filePath(QStringLiteral("go"));
        for (int n = 0; n < count; ++n) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                while (!QFileInfo::exists(go))
                    ::usleep(500);
                const QString result = work(n);
                // Written whole before it takes its name.
                const QString done = QDir(folder).filePath(QStringLiteral("%1.done").arg(n));
                QFile part(done + QStringLiteral(".part"));
                if (part.open(QIODevice::WriteOnly))
                    part.write(result.toUtf8());
                part.close();
                QFile::rename(part.fileName(), done);
                for (;;)
                    ::pause();
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
        QFile(go).open(QIODevice::WriteOnly);
    }
    ~SimultaneousChildren()
    {
        for (const pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // The results, once every child has given one (empty after 20 s).
    QStringList Results() const
    {
        QStringList results;
        for (int n = 0; n < int(m_pids.size()); ++n) {
            const QString file = QDir(m_folder).filePath(QStringLiteral("%1.done").arg(n));
            for (int waited = 0; !QFileInfo::exists(file) && waited < 20000; waited += 5)
                ::usleep(5000);
            QFile done(file);
            if (!done.open(QIODevice::ReadOnly))
                return {};
            results << QString::fromUtf8(done.readAll());
        }
        return results;
    }

private:
    QString m_folder;
    std::vector<pid_t> m_pids;
};

// A working copy owned by a live process stays listed and in place, also
// while no table engine holds it (its owner between closing and reopening
// it); once the owner has ended, the copy and its companion go.
TEST_F(TempFileRecordsTest, ACopyOwnedByALiveProcessStaysUntilItsOwnerEnds)
{
    const QString prefix = QString::fromLatin1(TempFileRecords::DocumentValueName);
    const QString barrier = path(QStringLiteral("owner"));
    QDir().mkpath(barrier);
    QString copy;
    {
        SimultaneousChildren owner(1, barrier, [&](int) {
            const QString made = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), tempFolder());
            QFile::remove(made);
            QFile::copy(builtFile("KelUserData.qvdat"), made);
            return made;
        });
        const QStringList made = owner.Results();
        ASSERT_EQ(made.size(), 1);
        copy = made.first();
        setValues(prefix, {copy});
        for (int clean = 0; clean < 2; ++clean) {
            TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
            EXPECT_EQ(values(prefix), QStringList{copy});
            EXPECT_TRUE(QFileInfo::exists(copy));
        }
    }
    TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
    EXPECT_TRUE(values(prefix).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(WorkingCopyOwner::CompanionName(copy)));
}

// Instances that record their working copies at the same moment each keep
// their entry: every change of the list reads it afresh under the lock.
TEST_F(TempFileRecordsTest, CopiesRecordedAtTheSameMomentAreAllListed)
{
    const QString prefix = QString::fromLatin1(TempFileRecords::DocumentValueName);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString barrier = path(QStringLiteral("round%1").arg(round));
        QDir().mkpath(barrier);
        SimultaneousChildren instances(8, barrier, [&](int) {
            const QString made = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), tempFolder());
            TempFileRecords::TempFileInfoAdd(reg, kKey, prefix, made);
            return made;
        });
        const QStringList made = instances.Results();
        ASSERT_EQ(made.size(), 8);
        QStringList listed = values(prefix);
        listed.removeAll(QString());
        for (const QString& copy : made)
            EXPECT_TRUE(listed.contains(copy)) << copy.toStdString() << " not in " << listed.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(listed.size(), 8);
    }
}

} // namespace
