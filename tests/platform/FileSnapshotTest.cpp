// One version of a file that another program rewrites or replaces while
// the snapshot reads it (FileSnapshot): the test plays that program at the
// moments of the reads (FileReadSeam) and at the pauses of the open's wait
// (CountedWaits), and plays file systems that keep less of a file's stamp.

#include "platform/HeldForWriting.h"

#include "platform/DaoError.h"
#include "platform/FileChangingError.h"
#include "platform/FileReadSeam.h"
#include "platform/FileSnapshot.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(Bytes), Bytes.size());
}

// Sets the modification time of Path, as a copying tool that keeps it does.
void setModified(const QString& Path, qint64 Ns)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(Ns / 1000000000), long(Ns % 1000000000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), times, 0), 0);
}

FileVersion stampNow(const QString& Path)
{
    return FileVersion::Of(Path).value_or(FileVersion());
}

class FileSnapshotTest : public ::testing::Test
{
public:
    QString path() const { return dir.filePath(QStringLiteral("doc.bin")); }

    QTemporaryDir dir;
    // Two versions of one file of the same size, and a longer one.
    const QByteArray a = QByteArray("version A: ") + QByteArray(200, 'a');
    const QByteArray b = QByteArray("version B: ") + QByteArray(200, 'b');
    const QByteArray longer = QByteArray("version C: ") + QByteArray(300, 'c');
};

// A read counts only when the file stood still all through it, and each
// part of that check alone tells a change on a file system that keeps
// only that part (the others read as 0: coarse or no times, no inode
// numbers), or none. The file is changed during the first read; the
// snapshot gives the version that then stands still.
TEST_F(FileSnapshotTest, EachPartOfTheStillnessCheckAloneTellsAFileChangedDuringTheRead)
{
    enum Kept
    {
        Size = 1,
        Modified = 2,
        Changed = 4,
        Inode = 8,
        Everything = 15,
    };
    const struct
    {
        const char* change;
        int kept; // what the file system shows of a stamp
        // What the other program does during the first read: before its
        // bytes (true) or after them.
        bool beforeBytes;
        std::function<void(const FileSnapshotTest&, const FileVersion& Before)> during;
        // What it writes at the first pause of the wait (none: nothing).
        QByteArray atPause;
        QByteArray reads;
    } cases[] = {
        {"a longer version written over it, seen by its size", Size, false,
         [](const FileSnapshotTest& t, const FileVersion&) { writeFile(t.path(), t.longer); }, {}, longer},
        {"another version of the same size, seen by its modification time", Modified, false,
         [](const FileSnapshotTest& t, const FileVersion& before) {
             writeFile(t.path(), t.b);
             setModified(t.path(), before.modifiedNs + 1000000000);
         },
         {}, b},
        {"another version of the same size with its old modification time, seen by its change time", Changed, false,
         [](const FileSnapshotTest& t, const FileVersion& before) {
             writeFile(t.path(), t.b);
             setModified(t.path(), before.modifiedNs);
         },
         {}, b},
        {"replaced by rename with another version of the same size and time, seen by its inode", Inode, false,
         [](const FileSnapshotTest& t, const FileVersion& before) {
             const QString other = t.path() + QStringLiteral(".new");
             writeFile(other, t.b);
             setModified(other, before.modifiedNs);
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(t.path()).constData()), 0);
         },
         {}, b},
        {"cut short as the read begins, seen by a short read", 0, true,
         [](const FileSnapshotTest& t, const FileVersion&) { writeFile(t.path(), t.a.left(20)); }, b, b},
        {"grown as the read begins, seen by a long read", 0, true,
         [](const FileSnapshotTest& t, const FileVersion&) { writeFile(t.path(), t.a + "more"); }, b, b},
        {"another version written over it, on a file system that keeps it all", Everything, false,
         [](const FileSnapshotTest& t, const FileVersion&) { writeFile(t.path(), t.b); }, {}, b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        writeFile(path(), a);
        const FileVersion before = stampNow(path());
        int reads = 0;
        const FileReadSeam seam(
            [&](FileReadSeam::Moment When, const QString&) {
                const bool itsMoment = c.beforeBytes ? When == FileReadSeam::Moment::BeforeBytes
                                                     : When == FileReadSeam::Moment::AfterBytes;
                if (itsMoment && ++reads == 1)
                    c.during(*this, before);
            },
            [&](const QString&, FileVersion& Stamp) {
                FileVersion shown;
                if (c.kept & Size)
                    shown.size = Stamp.size;
                if (c.kept & Modified)
                    shown.modifiedNs = Stamp.modifiedNs;
                if (c.kept & Changed)
                    shown.changedNs = Stamp.changedNs;
                if (c.kept & Inode) {
                    shown.device = Stamp.device;
                    shown.inode = Stamp.inode;
                }
                Stamp = shown;
            });
        int pauses = 0;
        const CountedWaits waits([&] {
            if (++pauses == 1 && !c.atPause.isEmpty())
                writeFile(path(), c.atPause);
        });
        EXPECT_EQ(FileSnapshot::Read(path()).toStdString(), c.reads.toStdString());
        EXPECT_GE(reads, 2) << "the changed read was taken";
    }
}

// Bytes the caller's check refuses are looked at again: a file rewritten
// meanwhile with bytes of the same size on a file system whose stamp did
// not move (coarse times) is told by its bytes.
TEST_F(FileSnapshotTest, RefusedBytesReadAgainAreComparedByTheirBytesAsWellAsTheirStamp)
{
    writeFile(path(), QByteArray(a.size(), 'x'));
    const FileReadSeam seam({}, [](const QString&, FileVersion& Stamp) { Stamp = FileVersion(); });
    int pauses = 0;
    const CountedWaits waits([&] {
        if (++pauses == 1)
            writeFile(path(), a);
    });
    const auto whole = [](const QByteArray& Bytes) { return Bytes.startsWith("version"); };
    EXPECT_EQ(FileSnapshot::Read(path(), whole).toStdString(), a.toStdString());
}

// A file that moves during every read is not read as it is: another
// program is changing it, said when the open's wait and a reader's wait
// after it are spent.
TEST_F(FileSnapshotTest, AFileThatNeverStandsStillIsNotReadAsItIs)
{
    writeFile(path(), a);
    int reads = 0;
    const FileReadSeam seam([&](FileReadSeam::Moment When, const QString&) {
        if (When == FileReadSeam::Moment::AfterBytes)
            writeFile(path(), ++reads % 2 ? b : a);
    });
    const CountedWaits waits;
    EXPECT_THROW(FileSnapshot::Read(path()), FileChangingError);
    EXPECT_EQ(waits.Waited(), HeldFileWait::BudgetMilliseconds + HeldFileWait::CommitMilliseconds);
}

// A file caught empty, or gone after it was found, is looked at again all
// through the wait: the version written meanwhile is read; "damaged" (the
// caller's word on the bytes returned) or "not found" only for a file that
// stays so; another program is changing it when it moved and is not whole
// at the end. A file missing at its first look is not found at once.
TEST_F(FileSnapshotTest, AFileCaughtEmptyOrGoneIsWaitedOut)
{
    const auto whole = [](const QByteArray& Bytes) { return Bytes.startsWith("version"); };
    const auto remove = [this] { ASSERT_TRUE(QFile::remove(path())); };
    enum class Ends
    {
        Returns,  // these bytes: the version read, or those the check refused (the caller's word)
        NotFound, // DaoError FileNotFound
        Changing, // FileChangingError
    };
    const struct
    {
        const char* what;
        QByteArray at; // the file before the read (none: missing)
        std::function<void(FileSnapshotTest&, int Read)> duringRead;
        std::function<void(FileSnapshotTest&, int Pause)> atPause;
        Ends ends;
        QByteArray reads;
        bool waitsAll; // the whole wait is spent
    } cases[] = {
        {"empty at the first read, written at the 30th pause", QByteArray("", 0), {},
         [](FileSnapshotTest& t, int pause) {
             if (pause == 30)
                 writeFile(t.path(), t.b);
         },
         Ends::Returns, b, false},
        {"cut during the read, empty for 40 pauses, then written", a,
         [](FileSnapshotTest& t, int read) {
             if (read == 1)
                 writeFile(t.path(), {});
         },
         [](FileSnapshotTest& t, int pause) {
             if (pause == 41)
                 writeFile(t.path(), t.b);
         },
         Ends::Returns, b, false},
        {"deleted during the read, written anew at the 30th pause", a,
         [remove](FileSnapshotTest&, int read) {
             if (read == 1)
                 remove();
         },
         [](FileSnapshotTest& t, int pause) {
             if (pause == 30)
                 writeFile(t.path(), t.b);
         },
         Ends::Returns, b, false},
        {"empty all through", QByteArray("", 0), {}, {}, Ends::Returns, {}, true},
        {"deleted during the read and gone for good", a,
         [remove](FileSnapshotTest&, int read) {
             if (read == 1)
                 remove();
         },
         {}, Ends::NotFound, {}, true},
        {"missing at the first look", {}, {}, {}, Ends::NotFound, {}, false},
        {"cut during the read, cut short anew at every pause", a,
         [](FileSnapshotTest& t, int read) {
             if (read == 1)
                 writeFile(t.path(), {});
         },
         [](FileSnapshotTest& t, int pause) { writeFile(t.path(), t.a.left(pause % 2 ? 5 : 0)); }, Ends::Changing,
         {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        if (!c.at.isNull())
            writeFile(path(), c.at);
        int reads = 0;
        int pauses = 0;
        const FileReadSeam seam([&](FileReadSeam::Moment When, const QString&) {
            if (When == FileReadSeam::Moment::AfterBytes && c.duringRead)
                c.duringRead(*this, ++reads);
        });
        const CountedWaits waits([&] {
            if (c.atPause)
                c.atPause(*this, ++pauses);
        });
        switch (c.ends) {
        case Ends::Returns:
            EXPECT_EQ(FileSnapshot::Read(path(), whole).toStdString(), c.reads.toStdString());
            break;
        case Ends::NotFound:
            try {
                FileSnapshot::Read(path(), whole);
                ADD_FAILURE() << "read";
            } catch (const FileChangingError&) {
                ADD_FAILURE() << "another program is changing it";
            } catch (const DaoError& e) {
                EXPECT_EQ(e.Number(), DaoErr::FileNotFound);
            }
            break;
        case Ends::Changing:
            EXPECT_THROW(FileSnapshot::Read(path(), whole), FileChangingError);
            break;
        }
        if (c.waitsAll) {
            EXPECT_EQ(waits.Waited(), HeldFileWait::BudgetMilliseconds + HeldFileWait::CommitMilliseconds);
        } else if (!c.atPause) {
            EXPECT_EQ(waits.Waited(), 0);
        }
    }
}

} // namespace

// The version a read takes holds the digest of the bytes it returned; a
// file compared with it is told by its bytes, never by its stamp: the
// same bytes with every field of the stamp moved are the same, other bytes
// of the same size with every field alike (a file system that keeps less)
// are changed, and a file of another size is changed without a byte read.
TEST_F(FileSnapshotTest, AVersionIsToldByItsBytesNotItsStamp)
{
    writeFile(path(), a);
    FileVersion read;
    ASSERT_EQ(FileSnapshot::Read(path(), {}, -1, &read), a);
    EXPECT_EQ(read.digest, FileVersion::DigestOf(a));
    EXPECT_EQ(FileVersion::Take(path())->digest, read.digest);

    // Every field moved, the bytes the same: another file in its place.
    writeFile(path() + QStringLiteral(".new"), a);
    ASSERT_EQ(::rename(QFile::encodeName(path() + QStringLiteral(".new")).constData(), QFile::encodeName(path()).constData()), 0);
    setModified(path(), 1000000000);
    std::optional<FileVersion> now;
    EXPECT_EQ(read.LookAt(path(), &now), FileVersion::Look::Same);
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->SameStamp(read));

    // Other bytes of the same size, every field shown alike.
    const FileReadSeam alike({}, [&](const QString&, FileVersion& Stamp) { Stamp = read; });
    writeFile(path(), b);
    EXPECT_EQ(read.LookAt(path()), FileVersion::Look::Changed);

    // Another size: no byte read.
    writeFile(path(), longer);
    const FileReadSeam unread([](FileReadSeam::Moment, const QString&) { throw std::runtime_error("the file is read"); });
    EXPECT_EQ(read.LookAt(path()), FileVersion::Look::Changed);

    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(read.LookAt(path()), FileVersion::Look::Missing);
}

// Other bytes of the same size written into the file as its digest is
// about to be read (its modification time set far back before, so that the
// write moves it whatever the clock's tick): only the stamp tells that the
// bytes moved, and the version taken holds no digest, not one of bytes
// that its stamp does not stand for.
TEST_F(FileSnapshotTest, TakeGivesNoDigestToBytesThatMovedWhileTheyWereRead)
{
    writeFile(path(), a);
    setModified(path(), 1000000000);
    int reads = 0;
    const FileReadSeam seam([&](FileReadSeam::Moment When, const QString&) {
        if (When == FileReadSeam::Moment::BeforeBytes && ++reads == 1)
            writeFile(path(), b);
    });
    const std::optional<FileVersion> taken = FileVersion::Take(path());
    ASSERT_EQ(reads, 1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->size, a.size());
    EXPECT_TRUE(taken->digest.isEmpty()) << "the digest of the bytes written meanwhile";
}
