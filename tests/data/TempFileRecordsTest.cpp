// The registry record of working copies: leftovers are deleted and their
// values emptied or dropped, copies that a running instance holds stay
// listed, and a new copy takes the first emptied value.

#include "DataFilesTestSupport.h"

#include "data/TempFileRecords.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsRegistry.h"
#include "platform/FileShareLock.h"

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
std::unique_ptr<TestChild> holdInAnotherInstance(const QStringList& files)
{
    auto child = std::make_unique<TestChild>(QStringLiteral("HoldDatabase"), files);
    return child->start() == 1 ? std::move(child) : nullptr;
}

// The settings of the records' tests in a child: the file, the names.
void useRecordsSettings(clsRegistry& reg, const QString& file)
{
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, file);
    reg.setCompanyName(QStringLiteral("Tavro Systems Planning"));
    reg.setProductName(QStringLiteral("Kel"));
    reg.setVersionName(QStringLiteral("4.1"));
}

// <settings> <prefix> <master file>: a second instance opens the master data
// and records its working copy; 1 when it did.
KEL_TEST_CHILD_ROUTINE(OpenMasterAndRecordItsCopy)
{
    clsRegistry reg;
    useRecordsSettings(reg, Args.value(0));
    auto* master = new clsDataMaster; // kept until the process ends
    if (!master->DataAccess().FileOpen(Args.value(2), false, false))
        return 0;
    TempFileRecords::TempFileInfoAdd(reg, kKey, Args.value(1), master->DataAccess().TempFileName());
    return 1;
}

// Meets the processes started at once: tells the test it is there and waits
// until it says go (see SimultaneousChildren).
bool waitForBarrier()
{
    TestChild::Tell("ready");
    return TestChild::Hear("go");
}

// <temp> <source>: at the barrier, makes an owned copy and writes the
// source into it; says the copy's path.
KEL_TEST_CHILD_ROUTINE(MakeOwnedCopyAtBarrier)
{
    if (!waitForBarrier())
        return 0;
    const QString made = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), Args.value(0));
    QFile::remove(made);
    QFile::copy(Args.value(1), made);
    TestChild::Say(made);
    return 1;
}

// <temp> <settings> <prefix>: at the barrier, makes an owned copy and
// records it; says the copy's path.
KEL_TEST_CHILD_ROUTINE(RecordOwnedCopyAtBarrier)
{
    clsRegistry reg;
    useRecordsSettings(reg, Args.value(1));
    if (!waitForBarrier())
        return 0;
    const QString made = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), Args.value(0));
    TempFileRecords::TempFileInfoAdd(reg, kKey, Args.value(2), made);
    TestChild::Say(made);
    return 1;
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
    TestChild other(QStringLiteral("OpenMasterAndRecordItsCopy"), {dir.filePath(QStringLiteral("registry.ini")), prefix, file});
    ASSERT_EQ(other.start(), 1);
    const QStringList listed = values(prefix);
    ASSERT_EQ(listed.size(), 1);
    ASSERT_TRUE(listed[0].startsWith(tempFolder()));

    TempFileRecords::TempFileInfoClear(reg, kKey, prefix);
    EXPECT_EQ(values(prefix), listed);
    EXPECT_TRUE(QFileInfo::exists(listed[0]));

    other.kill();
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

    EXPECT_EQ(TestChild::run(QStringLiteral("CanOpenForWrite"), {copy}), 0);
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

// Children (TestChild) started together that run their routine at the same
// moment: each waits at the barrier (waitForBarrier) until all are there.
class SimultaneousChildren
{
public:
    SimultaneousChildren(int count, const QString& routine, const QStringList& args)
    {
        for (int n = 0; n < count; ++n) {
            m_children.push_back(std::make_unique<TestChild>(routine, args));
            m_children.back()->launch();
        }
        for (const auto& child : m_children)
            if (!child->heard("ready"))
                return; // Results() tells
        for (const auto& child : m_children)
            child->tell("go");
    }
    // The texts every child said with its result, once all have given one
    // (empty when one ended without).
    QStringList Results() const
    {
        QStringList results;
        for (const auto& child : m_children) {
            if (child->result() != 1)
                return {};
            results << child->Text();
        }
        return results;
    }

private:
    std::vector<std::unique_ptr<TestChild>> m_children;
};

// A working copy owned by a live process stays listed and in place, also
// while no table engine holds it (its owner between closing and reopening
// it); once the owner has ended, the copy and its companion go.
TEST_F(TempFileRecordsTest, ACopyOwnedByALiveProcessStaysUntilItsOwnerEnds)
{
    const QString prefix = QString::fromLatin1(TempFileRecords::DocumentValueName);
    QString copy;
    {
        SimultaneousChildren owner(1, QStringLiteral("MakeOwnedCopyAtBarrier"),
                                   {tempFolder(), builtFile("KelUserData.qvdat")});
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
        SimultaneousChildren instances(8, QStringLiteral("RecordOwnedCopyAtBarrier"),
                                       {tempFolder(), dir.filePath(QStringLiteral("registry.ini")), prefix});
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
