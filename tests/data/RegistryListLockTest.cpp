// The settings lock while another instance holds it: the user is asked
// once, changes are never made without the lock, and the kept ones are made
// in order, on the lists as they then are, once the lock is free.

#include "data/RegistryListLock.h"
#include "data/TempFileRecords.h"
#include "data/clsRegistry.h"
#include "platform/FileShareLock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

const QString kKey = QStringLiteral("Main");

class RegistryListLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        reg.setCompanyName(QStringLiteral("Tavro Systems Planning"));
        reg.setProductName(QStringLiteral("Kel"));
        reg.setVersionName(QStringLiteral("4.1"));
        RegistryListLock::SetBusyHandler([this](qint64) {
            ++asked;
            if (releaseWhenAsked)
                sibling.Close();
            return answer;
        });
    }
    void TearDown() override
    {
        RegistryListLock::SetBusyHandler(nullptr);
        RegistryListLock::DropKept();
        sibling.Close();
        const RegistryListLock taken; // the lock had again: the next test starts afresh
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
    }
    // Another instance takes the lock (its open file holds it, as another
    // process's would), one that does not say who it is.
    void siblingTakesTheLock()
    {
        const QString name = clsRegistry::StorageFile(HKEY_CURRENT_USER) + QStringLiteral(".lists.lock");
        ASSERT_TRUE(sibling.OpenWriteDenyWrite(name, true));
        QFile id(name);
        ASSERT_TRUE(id.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // A value as the file on disk holds it ("\t" when missing).
    QString onDisk(const QString& valueName) const
    {
        QSettings s(clsRegistry::StorageFile(HKEY_CURRENT_USER), QSettings::IniFormat);
        return s.value(QStringLiteral("Software/Tavro Systems Planning/Kel/4.1/System/Main/") + valueName,
                       QStringLiteral("\t"))
            .toString();
    }
    QStringList recentFiles() const
    {
        QStringList files;
        reg.GetFileHistory(files);
        return files;
    }

    QTemporaryDir dir;
    clsRegistry reg;
    FileShareLock sibling;
    int asked = 0;
    bool releaseWhenAsked = false;
    RegistryListLock::Busy answer = RegistryListLock::Busy::GoOn;
};

// The user goes on without the lock: the list changes and the plain value
// wait in this process (reads here see the value as written), the file is
// untouched, and no later change asks again. Once the lock is free the
// kept changes are made on the lists as the sibling left them.
TEST_F(RegistryListLockTest, ChangesMadeWhileAnotherHoldsTheLockAreKeptAndMadeOnceItIsFree)
{
    reg.SaveFileHistory({QStringLiteral("/data/own.qvkel")}, 9);
    siblingTakesTheLock();

    EXPECT_FALSE(RegistryListLock::Change(QStringLiteral("一覧"), [&] {
        reg.SaveFileHistory({QStringLiteral("/data/new.qvkel"), QStringLiteral("/data/own.qvkel")}, 9);
    }));
    TempFileRecords::TempFileInfoAdd(reg, kKey, QStringLiteral("DocumentTempFileName"), QStringLiteral("/tmp/PrD1.tmp"));
    reg.SaveFormSetting(nullptr, QStringLiteral("Folder"), QStringLiteral("/home/José/案件"), true, kKey);
    reg.RegDeleteValue(HKEY_CURRENT_USER, reg.FormKeyName(nullptr, true, kKey), QStringLiteral("FileHistry1"));

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(onDisk(QStringLiteral("FileHistry1")), QStringLiteral("/data/own.qvkel"));
    EXPECT_EQ(onDisk(QStringLiteral("DocumentTempFileName1")), QStringLiteral("\t"));
    EXPECT_EQ(onDisk(QStringLiteral("Folder")), QStringLiteral("\t"));
    EXPECT_EQ(reg.GetFormSetting(nullptr, QStringLiteral("Folder"), QString(), true, kKey),
              QStringLiteral("/home/José/案件"));
    EXPECT_EQ(RegistryListLock::Kept(),
              (QStringList{QStringLiteral("一覧"), QStringLiteral("作業用コピーの記録"),
                           QStringLiteral("ウィンドウの位置やオプションなどの設定")}));
    EXPECT_FALSE(RegistryListLock::WriteKept());

    // The sibling records its copy (open there) before it lets go.
    const QString siblingCopy = dir.filePath(QStringLiteral("copy0"));
    FileShareLock siblingHoldsItsCopy;
    {
        QFile f(siblingCopy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(siblingHoldsItsCopy.OpenReadDenyWrite(siblingCopy));
    {
        QSettings s(clsRegistry::StorageFile(HKEY_CURRENT_USER), QSettings::IniFormat);
        s.setValue(QStringLiteral("Software/Tavro Systems Planning/Kel/4.1/System/Main/DocumentTempFileName1"),
                   siblingCopy);
    }
    sibling.Close();
    EXPECT_TRUE(RegistryListLock::WriteKept());
    EXPECT_TRUE(RegistryListLock::Kept().isEmpty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(onDisk(QStringLiteral("DocumentTempFileName1")), siblingCopy);
    EXPECT_EQ(onDisk(QStringLiteral("DocumentTempFileName2")), QStringLiteral("/tmp/PrD1.tmp"));
    EXPECT_EQ(onDisk(QStringLiteral("Folder")), QStringLiteral("/home/José/案件"));
    // In order: the list written, then its first entry deleted.
    EXPECT_EQ(onDisk(QStringLiteral("FileHistry1")), QStringLiteral("\t"));
    EXPECT_EQ(onDisk(QStringLiteral("FileHistry2")), QStringLiteral("/data/own.qvkel"));
}

// Each answer: waiting takes the lock as soon as the sibling lets go and
// makes the change at once; going on and ending keep it. A change after the
// lock was had again waits and asks as the first did.
TEST_F(RegistryListLockTest, EachAnswerTakesTheLockOrKeepsTheChange)
{
    struct Case {
        RegistryListLock::Busy answer;
        bool madeAtOnce;
    } cases[] = {
        {RegistryListLock::Busy::Wait, true},
        {RegistryListLock::Busy::GoOn, false},
        {RegistryListLock::Busy::End, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        asked = 0;
        answer = c.answer;
        releaseWhenAsked = c.answer == RegistryListLock::Busy::Wait;
        siblingTakesTheLock();
        bool made = false;
        EXPECT_EQ(RegistryListLock::Change(QStringLiteral("一覧"), [&] { made = true; }), c.madeAtOnce);
        EXPECT_EQ(made, c.madeAtOnce);
        EXPECT_EQ(asked, 1);
        sibling.Close();
        EXPECT_TRUE(RegistryListLock::WriteKept());
        EXPECT_TRUE(made);
    }
}

// Each way an acquisition went is named, so that a failure can say which
// path a change took: the lock taken, a change kept once the user gave the
// lock up, later ones tried once while going on without it, one kept with
// nobody to ask, the kept changes' one try while the sibling holds the lock
// and their lock taken at once after it let go, and a lock file that cannot
// be made (a folder in its place).
TEST_F(RegistryListLockTest, EachWayAnAcquisitionWentIsNamed)
{
    qint64 clock = 0;
    RegistryListLock::SetWaitClock({[&] { return clock; }, [&](qint64 milliseconds) { clock += milliseconds; }});
    const auto change = [] { return RegistryListLock::Change(QStringLiteral("一覧"), [] {}); };
    RegistryListLock::Ways();
    EXPECT_TRUE(change());
    siblingTakesTheLock();
    EXPECT_FALSE(change());
    EXPECT_FALSE(change());
    EXPECT_FALSE(change());
    RegistryListLock::SetBusyHandler(nullptr);
    EXPECT_FALSE(change());
    EXPECT_FALSE(RegistryListLock::WriteKept());
    sibling.Close();
    EXPECT_TRUE(RegistryListLock::WriteKept());
    const QString lockFile = clsRegistry::StorageFile(HKEY_CURRENT_USER) + QStringLiteral(".lists.lock");
    ASSERT_TRUE(QFile::remove(lockFile) && QDir().mkdir(lockFile));
    EXPECT_TRUE(change());
    RegistryListLock::SetWaitClock({});

    EXPECT_EQ(RegistryListLock::Ways(),
              (QStringList{
                  QStringLiteral("taken at once"),
                  QStringLiteral("kept: held by an unknown process for 1000 ms, and the handler gave it up"),
                  QStringLiteral("kept: held by an unknown process, tried once since the user chose to go on without "
                                 "the lock (2 times)"),
                  QStringLiteral("kept: held by an unknown process for 1000 ms, and no handler to ask"),
                  QStringLiteral("kept: held by an unknown process, tried once to write the kept changes"),
                  QStringLiteral("taken at once"),
                  QStringLiteral("not shared: the lock file '") + lockFile
                      + QStringLiteral("' could not be made (") + QString::fromLocal8Bit(std::strerror(EISDIR))
                      + QStringLiteral("); the changes go on without it"),
              }));
}

} // namespace
