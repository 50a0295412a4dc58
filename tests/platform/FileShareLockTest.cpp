// Share locks between openers of a file, in one process and across two.

#include "platform/FileShareLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs f in a forked child and returns its result (0-255).
template <class F>
int inChild(F f)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FileShareLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("doc.qvkel"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(FileShareLockTest, DenyWriteKeepsWritersOutButLetsReadersIn)
{
    FileShareLock holder;
    ASSERT_TRUE(holder.OpenReadDenyWrite(file));
    // Another description in this process and another process alike.
    FileShareLock reader;
    EXPECT_TRUE(reader.OpenReadDenyWrite(file));
    FileShareLock writer;
    EXPECT_FALSE(writer.OpenWriteDenyWrite(file, false));
    EXPECT_FALSE(FileShareLock::CanOpenForWrite(file));
    EXPECT_EQ(1, inChild([&] { return FileShareLock::CanOpenForRead(file) && !FileShareLock::CanOpenForWrite(file) ? 1 : 0; }));

    // Closing one reader does not release the other's lock.
    reader.Close();
    EXPECT_FALSE(FileShareLock::CanOpenForWrite(file));
    holder.Close();
    EXPECT_TRUE(FileShareLock::CanOpenForWrite(file));
    EXPECT_EQ(1, inChild([&] { return FileShareLock::CanOpenForWrite(file) ? 1 : 0; }));
}

TEST_F(FileShareLockTest, AWriterKeepsEveryOtherLockOut)
{
    FileShareLock writer;
    ASSERT_TRUE(writer.OpenWriteDenyWrite(file, false));
    EXPECT_EQ(1, inChild([&] {
        FileShareLock other;
        return !other.OpenReadDenyWrite(file) && !other.OpenWriteDenyWrite(file, false) ? 1 : 0;
    }));
    // A missing file is created only when asked.
    FileShareLock created;
    EXPECT_FALSE(created.OpenWriteDenyWrite(dir.filePath(QStringLiteral("new")), false));
    EXPECT_TRUE(created.OpenWriteDenyWrite(dir.filePath(QStringLiteral("new")), true));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("new"))));
}

TEST_F(FileShareLockTest, OnlyOneOpenerAtATimeIsTheSoleWriterAndReadersStillRead)
{
    FileShareLock first;
    ASSERT_TRUE(first.OpenSoleWriter(file));
    EXPECT_TRUE(first.IsSoleWriter());
    EXPECT_FALSE(FileShareLock::CanOpenForWrite(file));
    // Neither another description here nor another process becomes a second
    // writer, nor takes the lock of an opener that denies writing; reading
    // the file is free.
    FileShareLock second;
    EXPECT_FALSE(second.OpenSoleWriter(file));
    EXPECT_EQ(1, inChild([&] {
        FileShareLock other;
        QFile reader(file);
        return !other.OpenSoleWriter(file) && !other.OpenReadDenyWrite(file) && !other.OpenWriteDenyWrite(file, false)
                       && reader.open(QIODevice::ReadOnly) && reader.readAll() == "data"
                   ? 1
                   : 0;
    }));
    // An opener that denies writing keeps a sole writer out as well.
    first.Close();
    FileShareLock denying;
    ASSERT_TRUE(denying.OpenReadDenyWrite(file));
    EXPECT_EQ(1, inChild([&] { return FileShareLock().OpenSoleWriter(file) ? 0 : 1; }));
    denying.Close();
    EXPECT_EQ(1, inChild([&] { return FileShareLock().OpenSoleWriter(file) ? 1 : 0; }));
}

TEST_F(FileShareLockTest, AFileWithoutOwnerWritePermissionIsReadOnlyForEveryone)
{
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup);
    EXPECT_TRUE(FileShareLock::IsReadOnlyFile(file));
    EXPECT_FALSE(FileShareLock::CanOpenForWrite(file));
    FileShareLock lock;
    EXPECT_FALSE(lock.OpenWriteDenyWrite(file, false));
    EXPECT_TRUE(lock.OpenReadDenyWrite(file));
    EXPECT_FALSE(FileShareLock::IsReadOnlyFile(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(FileShareLock::CanOpenForRead(dir.filePath(QStringLiteral("missing"))));
}

} // namespace
