// Share locks between openers of a file, in one process and across two.

#include "platform/FileShareLock.h"
#include "support/TestChild.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// <file> <start> <length>: 1 when another process holds a lock on those
// bytes of the file that a write lock would meet, else 0.
KEL_TEST_CHILD_ROUTINE(LockedBytes)
{
    const int fd = ::open(QFile::encodeName(Args.value(0)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = Args.value(1).toLongLong();
    fl.l_len = Args.value(2).toLongLong();
    const int rc = ::fcntl(fd, F_OFD_GETLK, &fl);
    ::close(fd);
    return rc < 0 ? -1 : fl.l_type != F_UNLCK ? 1 : 0;
}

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

// A lock of a range of bytes covers those bytes alone, and belongs to the
// open file description that took it: another description of the same file
// in this very process meets it, and closing another description of the
// file leaves it held (as a lock of the process would not be).
TEST_F(FileShareLockTest, ARangeLockCoversItsBytesAloneAndBelongsToItsOpenFile)
{
    const QByteArray name = QFile::encodeName(file);
    const int first = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    const int second = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_TRUE(FileShareLock::LockRange(first, F_WRLCK, 10, 1));
    const struct
    {
        qint64 start;
        qint64 length;
        bool free;
    } bytes[] = {{10, 1, false}, {9, 2, false}, {11, 1, true}, {12, 100, true}, {0, 10, true}, {0, 0, false}};
    for (const auto& b : bytes) {
        SCOPED_TRACE(testing::Message() << b.length << " bytes from " << b.start);
        EXPECT_EQ(FileShareLock::LockRange(second, F_WRLCK, b.start, b.length), b.free);
        FileShareLock::LockRange(second, F_UNLCK, b.start, b.length);
    }
    const int third = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(third, 0);
    ::close(third);
    ::close(second);
    TestChild other(QStringLiteral("LockedBytes"), {file, QStringLiteral("10"), QStringLiteral("1")});
    EXPECT_EQ(other.start(), 1) << "the byte is no longer held";
    ::close(first);
}

// Held for writing: a write lock on the file's content, as a program that
// writes the file holds; an instance that has the file open, its one writer
// included, and a reader hold none.
TEST_F(FileShareLockTest, HeldForWritingIsAWriteLockOnTheContentAlone)
{
    const auto rangeLock = [this](short type, qint64 start, qint64 length) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        return fd >= 0 && FileShareLock::LockRange(fd, type, start, length) ? fd : -1;
    };
    const struct
    {
        const char* holder;
        std::function<bool(FileShareLock&, int&)> take;
        bool writing;
    } cases[] = {
        {"nobody", [](FileShareLock&, int&) { return true; }, false},
        {"an instance that has it open", [this](FileShareLock& l, int&) { return l.OpenReadDenyWrite(file); }, false},
        {"the one writer of an instance", [this](FileShareLock& l, int&) { return l.OpenSoleWriter(file); }, false},
        {"a write of an instance", [this](FileShareLock& l, int&) { return l.OpenWriteDenyWrite(file, false); }, true},
        {"an SQLite reader", [&](FileShareLock&, int& fd) { return (fd = rangeLock(F_RDLCK, 0x40000002, 510)) >= 0; },
         false},
        {"an SQLite writer", [&](FileShareLock&, int& fd) { return (fd = rangeLock(F_WRLCK, 0x40000001, 1)) >= 0; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        FileShareLock lock;
        int fd = -1;
        ASSERT_TRUE(c.take(lock, fd));
        EXPECT_EQ(FileShareLock::IsHeldForWriting(file), c.writing);
        if (fd >= 0)
            ::close(fd);
    }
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
