// The reader over a file that keeps the bytes it reads: a walk through the
// whole file leaves all of them in memory; a hole of a sparse file, or bytes
// past the bound, are not kept, and the walk goes on reading without them.

#include "data/DataFileReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

TEST(DataFileReaderTest, KeepsTheBytesItWalksButNoHoleAndNothingPastItsBound)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("walked"));
    // Several windows of the reader, and bytes that tell their places.
    QByteArray data(3 * (1 << 20) + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + i / 4099);
    qint32 last = 0;
    std::memcpy(&last, data.constData() + data.size() - 4, 4);
    constexpr qint64 kNoBound = std::numeric_limits<qint64>::max();
    constexpr qint64 kTail = 256LL << 20;
    const struct
    {
        const char* what;
        qint64 tail; // a hole after the data
        qint64 bound;
        bool kept;
    } cases[] = {
        {"a whole file", 0, kNoBound, true},
        {"a file larger than the bound", 0, data.size() - 1, false},
        {"a file whose data a sparse tail follows", kTail, kNoBound, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(file.write(data), data.size());
        ASSERT_TRUE(file.resize(data.size() + c.tail));
        ASSERT_TRUE(file.flush());
        if (c.tail > 0 && ::lseek(file.handle(), 0, SEEK_HOLE) >= file.size())
            GTEST_SKIP() << "the file system shows no holes";
        DataFileReader r(file.handle(), file.size());
        r.KeepBytes(c.bound);
        r.Skip(data.size() - 4);
        EXPECT_EQ(r.Long(), last);
        if (c.tail > 0) {
            r.Skip(c.tail / 2);
            EXPECT_EQ(r.Byte(), 0);
        }
        EXPECT_EQ(r.Keeping(), c.kept);
        const QByteArray kept = r.TakeKept();
        if (c.kept)
            EXPECT_TRUE(kept == data);
        else
            EXPECT_TRUE(kept.isEmpty());
    }
}

} // namespace
