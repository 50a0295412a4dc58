// The folder of the companions of working copies when something else holds
// its name in a shared temporary folder: a file or folder of another user,
// a link, a folder of the user that they cannot write or that others can.
// Working copies are still made and owned, in a private folder every
// instance of the user finds, and what stands in the way is left alone.

#include "DataFilesTestSupport.h"

#include "data/WorkingCopyError.h"
#include "data/WorkingCopyOwner.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another user's id: the tests run as root, who can give files away.
constexpr uid_t kStranger = 4242;

struct Stat
{
    bool exists = false;
    mode_t mode = 0;
    uid_t uid = 0;
    friend bool operator==(const Stat&, const Stat&) = default;
};

Stat lstatOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Stat();
    return Stat{true, st.st_mode, st.st_uid};
}

class OwnersFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "HOME"})
            saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        QDir().mkpath(temp());
        QDir().mkpath(runtime());
        ::chmod(QFile::encodeName(runtime()).constData(), 0700);
        qputenv("TMPDIR", QFile::encodeName(temp()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
        qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    }
    void TearDown() override
    {
        for (const auto& [name, value, set] : saved) {
            if (set)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    QString temp() const { return dir.filePath(QStringLiteral("tmp")); }
    QString runtime() const { return dir.filePath(QStringLiteral("run")); }
    QString inTheWay() const { return temp() + QStringLiteral("/.kel-owners-") + QString::number(::getuid()); }

    QTemporaryDir dir;
    struct Saved
    {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved;
};

TEST_F(OwnersFolderTest, SomethingInTheWayOfTheOwnersFolderLeavesCopiesToAPrivateFolderAndIsLeftAlone)
{
    const bool root = ::getuid() == 0;
    const auto folder = [](const QString& path, mode_t mode, uid_t uid) {
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        if (uid != ::getuid() && ::chown(QFile::encodeName(path).constData(), uid, uid) != 0)
            ADD_FAILURE() << "chown";
    };
    const auto link = [](const QString& target, const QString& path) {
        if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0)
            ADD_FAILURE() << "symlink";
    };
    struct Case
    {
        const char* what;
        bool stranger; // needs a file of another user (root only)
        std::function<void(const QString& path)> put;
        const char* privateBase; // "run", or "home" for the user's cache folder
    };
    const QString other = dir.filePath(QStringLiteral("others"));
    const QString own = dir.filePath(QStringLiteral("own"));
    const Case cases[] = {
        {"a file of another user", true,
         [&](const QString& p) {
             writeBytes(p, "x");
             if (::chown(QFile::encodeName(p).constData(), kStranger, kStranger) != 0)
                 ADD_FAILURE() << "chown";
         },
         "run"},
        {"a folder of another user, 0755", true, [&](const QString& p) { folder(p, 0755, kStranger); }, "run"},
        {"a folder of another user, 0777", true, [&](const QString& p) { folder(p, 0777, kStranger); }, "run"},
        {"a link to a folder of another user", true,
         [&](const QString& p) {
             folder(other, 0777, kStranger);
             link(other, p);
         },
         "run"},
        {"a link to the user's own folder", false,
         [&](const QString& p) {
             folder(own, 0700, ::getuid());
             link(own, p);
         },
         "run"},
        {"a folder of the user without write permission", false, [&](const QString& p) { folder(p, 0500, ::getuid()); },
         "run"},
        {"a folder of the user that everyone can write", false, [&](const QString& p) { folder(p, 0777, ::getuid()); },
         "run"},
        // A runtime folder open to everyone is no private place: the
        // user's cache folder is.
        {"a file of the user, the runtime folder open to all", false,
         [&](const QString& p) {
             writeBytes(p, "x");
             ::chmod(QFile::encodeName(runtime()).constData(), 0777);
         },
         "home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stranger && !root)
            continue; // a file of another user cannot be made
        c.put(inTheWay());
        const Stat before = lstatOf(inTheWay());
        const QStringList insideBefore = QDir(inTheWay()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        const QString copy = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), temp());
        EXPECT_EQ(QFileInfo(copy).absolutePath(), temp());
        EXPECT_TRUE(QFileInfo(copy).isFile());
        const QString companion = WorkingCopyOwner::CompanionName(copy);
        const QString owners = WorkingCopyOwner::OwnersFolder(temp());
        // Every instance computes the same place, a folder of the user only.
        EXPECT_EQ(QFileInfo(companion).absolutePath(), owners);
        EXPECT_EQ(WorkingCopyOwner::OwnersFolder(temp() + QLatin1Char('/')), owners);
        EXPECT_TRUE(owners.startsWith(dir.filePath(QLatin1String(c.privateBase)) + QLatin1Char('/'))) << owners.toStdString();
        const Stat place = lstatOf(owners);
        EXPECT_TRUE(S_ISDIR(place.mode));
        EXPECT_EQ(place.mode & 0777, 0700u);
        EXPECT_EQ(place.uid, ::getuid());
        EXPECT_TRUE(QFileInfo::exists(companion));
        EXPECT_TRUE(WorkingCopyOwner::OwnedHere(copy));
        // Nothing written into, through or over what stands in the way.
        EXPECT_EQ(lstatOf(inTheWay()), before);
        EXPECT_EQ(QDir(inTheWay()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), insideBefore);
        if (QFileInfo(own).isDir()) {
            EXPECT_TRUE(QDir(own).isEmpty());
        }

        WorkingCopyOwner::Remove(copy);
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(companion));
        EXPECT_EQ(lstatOf(inTheWay()), before);

        // Put right for the next case.
        ::chmod(QFile::encodeName(runtime()).constData(), 0700);
        if (S_ISDIR(before.mode)) {
            ::chmod(QFile::encodeName(inTheWay()).constData(), 0700);
            QDir(inTheWay()).removeRecursively();
        } else {
            QFile::remove(inTheWay());
        }
    }
}

// "RemoveIfUnowned" <copy>: the clean-up of a working copy, as another
// instance's start runs it; 1 when it removed the copy.
KEL_TEST_CHILD_ROUTINE(RemoveIfUnowned)
{
    return WorkingCopyOwner::RemoveIfUnowned(Args.value(0)) ? 1 : 0;
}

// What stood in the way goes while an instance still has its copies in the
// private folder: an instance started then, which finds the temporary
// folder's own place free again, still sees those copies as owned and
// leaves them, and the owner still removes its companion at the end.
TEST_F(OwnersFolderTest, CopiesInThePrivateFolderStayOwnedAfterWhatStoodInTheWayHasGone)
{
    const QString own = dir.filePath(QStringLiteral("own"));
    QDir().mkpath(own);
    ASSERT_EQ(::symlink(QFile::encodeName(own).constData(), QFile::encodeName(inTheWay()).constData()), 0);
    const QString copy = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), temp());
    const QString companion = WorkingCopyOwner::CompanionName(copy);
    ASSERT_FALSE(companion.startsWith(temp() + QLatin1Char('/')));
    ASSERT_TRUE(QFile::remove(inTheWay()));

    EXPECT_EQ(TestChild::run(QStringLiteral("OwnedElsewhere"), {copy}), 1);
    EXPECT_EQ(TestChild::run(QStringLiteral("RemoveIfUnowned"), {copy}), 0);
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_TRUE(WorkingCopyOwner::HasCompanion(copy));

    WorkingCopyOwner::Remove(copy);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(companion));

    // A copy its owner left behind (a killed run) is a leftover wherever
    // its companion stands.
    QDir().mkpath(own);
    ASSERT_EQ(::symlink(QFile::encodeName(own).constData(), QFile::encodeName(inTheWay()).constData()), 0);
    const QString left = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), temp());
    const QString leftCompanion = WorkingCopyOwner::CompanionName(left);
    ASSERT_TRUE(QFile::remove(inTheWay()));
    WorkingCopyOwner::Release(left); // ends the ownership; the companion goes
    writeBytes(leftCompanion, ""); // as a killed run leaves it
    EXPECT_EQ(TestChild::run(QStringLiteral("RemoveIfUnowned"), {left}), 1);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(leftCompanion));
}

TEST_F(OwnersFolderTest, WithNoPrivatePlaceEitherTheCopyIsRefusedWithTheFolderAndTheCauseInWords)
{
    writeBytes(inTheWay(), "x");
    qunsetenv("XDG_RUNTIME_DIR");
    // The user's cache folder cannot be made either: a file has its name.
    const QString blocked = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    ASSERT_TRUE(blocked.startsWith(dir.path()));
    QDir().mkpath(QFileInfo(blocked).absolutePath());
    writeBytes(blocked, "x");
    try {
        WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), temp());
        ADD_FAILURE() << "made";
    } catch (const WorkingCopyError& e) {
        EXPECT_EQ(e.Why(), WorkingCopyError::Cause::InTheWay);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("一時フォルダ '") + temp()
                                               + QStringLiteral("' に作業用のファイルを作成できません。")))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("作業用のフォルダの場所に、このユーザー専用のフォルダではないもの")))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(inTheWay())) << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains(QStringLiteral("GetTempFileName"))) << e.Description().toStdString();
    }
    EXPECT_EQ(QDir(temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(inTheWay()).fileName()});
    EXPECT_EQ(fileBytes(inTheWay()), QByteArray("x"));
}

} // namespace
