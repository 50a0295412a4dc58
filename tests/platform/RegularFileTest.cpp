// Opening only regular files: named pipes, folders and looping links are
// refused at once with the file's name, never waited on.

#include "platform/FileShareLock.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs f in a forked child that is stopped after five seconds, so that an
// open that blocks fails the test instead of hanging it; f's result, or -1
// when the child did not end by itself.
template <class F>
int inGuardedChild(F f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(5);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RegularFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        regular = dir.filePath(QStringLiteral("data.qvdat"));
        QFile f(regular);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        f.close();
        pipe = dir.filePath(QStringLiteral("pipe.qvdat"));
        ASSERT_EQ(0, ::mkfifo(QFile::encodeName(pipe).constData(), 0666));
        loop = dir.filePath(QStringLiteral("loop.qvdat"));
        ASSERT_EQ(0, ::symlink("loop.qvdat", QFile::encodeName(loop).constData()));
    }
    QTemporaryDir dir;
    QString regular, pipe, loop;
};

TEST_F(RegularFileTest, OnlyRegularFilesOpenAndTheRestIsNamed)
{
    QFile file;
    QString error;
    ASSERT_TRUE(RegularFile::OpenForRead(file, regular, &error));
    EXPECT_EQ(QByteArray("data"), file.readAll());
    file.close();
    EXPECT_FALSE(RegularFile::IsOtherThanRegular(regular));
    EXPECT_FALSE(RegularFile::IsOtherThanRegular(dir.filePath(QStringLiteral("missing"))));

    for (const QString& path : {pipe, loop, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(1, inGuardedChild([&] {
                      QFile f;
                      QString e;
                      return !RegularFile::OpenForRead(f, path, &e) && e == RegularFile::NotRegularText(path) ? 1 : 0;
                  }));
        EXPECT_TRUE(RegularFile::Exists(path));
        EXPECT_TRUE(RegularFile::IsOtherThanRegular(path));
        EXPECT_TRUE(RegularFile::NotRegularText(path).startsWith(QLatin1Char('\'') + path + QLatin1Char('\'')));
    }
    EXPECT_FALSE(RegularFile::OpenForRead(file, dir.filePath(QStringLiteral("missing")), &error));
    EXPECT_TRUE(error.contains(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(RegularFileTest, ShareLocksRefuseANamedPipeWithoutWaiting)
{
    EXPECT_EQ(1, inGuardedChild([&] {
                  FileShareLock lock;
                  return !FileShareLock::CanOpenForRead(pipe) && !FileShareLock::CanOpenForWrite(pipe)
                                 && !lock.OpenReadDenyWrite(pipe) && !lock.OpenWriteDenyWrite(pipe, false)
                             ? 1
                             : 0;
              }));
}

TEST_F(RegularFileTest, ALockTellsWhetherAPathStillNamesItsFile)
{
    FileShareLock lock;
    EXPECT_FALSE(lock.HoldsFile(regular));
    ASSERT_TRUE(lock.OpenReadDenyWrite(regular));
    EXPECT_TRUE(lock.HoldsFile(regular));
    // Another file put in its place under the same name.
    const QString other = dir.filePath(QStringLiteral("other"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(0, ::rename(QFile::encodeName(other).constData(), QFile::encodeName(regular).constData()));
    EXPECT_FALSE(lock.HoldsFile(regular));
    EXPECT_FALSE(lock.HoldsFile(dir.filePath(QStringLiteral("missing"))));
}

// A removal, and a rename that a Hold covers, act only on the file opened
// as the user's own regular file: the name given to another of the user's
// files between the look and the act (that file renamed over it, a link to
// it put in its place) or taken away leaves everything as it stands. With
// the name left alone, they act.
TEST_F(RegularFileTest, RemovalAndRenameActOnlyOnTheFileOpenedWhateverTheNameNamesByThen)
{
    const QString other = dir.filePath(QStringLiteral("other.qvdat"));
    const auto byName = [](const QString& from, const QString& to) {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    const struct
    {
        const char* what;
        std::function<bool()> swap;
        RegularFile::Removal removal;
    } cases[] = {
        {"left alone", [] { return true; }, RegularFile::Removal::Removed},
        {"another file renamed over its name", [&] { return byName(other, regular); }, RegularFile::Removal::NotOwn},
        {"a link to another file in its place",
         [&] { return QFile::remove(regular) && QFile::link(other, regular); }, RegularFile::Removal::NotOwn},
        {"its name taken away", [&] { return QFile::remove(regular); }, RegularFile::Removal::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fresh = [&] {
            QFile::remove(regular);
            QFile::remove(other);
            for (const auto& [name, bytes] : {std::pair{regular, QByteArray("kept")}, std::pair{other, QByteArray("other")}}) {
                QFile f(name);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        };
        const bool leftAlone = c.removal == RegularFile::Removal::Removed;
        // What stands at the names afterwards: the other file, whichever
        // name it has, untouched.
        const auto otherUntouched = [&] {
            for (const QString& name : {regular, other}) {
                QFile f(name);
                if (RegularFile::Exists(name) && f.open(QIODevice::ReadOnly)) {
                    EXPECT_EQ(QByteArray("other"), f.readAll()) << name.toStdString();
                }
            }
        };

        fresh();
        bool swapped = false;
        EXPECT_EQ(c.removal, RegularFile::RemoveOwn(regular, [&] { swapped = c.swap(); }));
        EXPECT_TRUE(swapped);
        // Only what the name was given to stands there.
        EXPECT_EQ(c.removal == RegularFile::Removal::NotOwn, RegularFile::Exists(regular));
        if (!leftAlone)
            otherUntouched();

        fresh();
        {
            const RegularFile::Hold hold({regular});
            ASSERT_TRUE(c.swap());
            EXPECT_EQ(leftAlone, RegularFile::MayAct(regular));
            EXPECT_TRUE(RegularFile::MayAct(other));
        }
        // Once the Hold is gone, nothing is held.
        EXPECT_TRUE(RegularFile::MayAct(regular));
    }
    // What no Hold could open (a link, a missing file) is held as nothing
    // to act on.
    const QString link = dir.filePath(QStringLiteral("link.qvdat"));
    ASSERT_TRUE(QFile::link(other, link));
    const RegularFile::Hold hold({link, dir.filePath(QStringLiteral("missing"))});
    EXPECT_FALSE(RegularFile::MayAct(link));
    EXPECT_FALSE(RegularFile::MayAct(dir.filePath(QStringLiteral("missing"))));
}

} // namespace
