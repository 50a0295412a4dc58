// Opening only regular files: named pipes, folders and looping links are
// refused at once with the file's name, never waited on.

#include "platform/FileShareLock.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
