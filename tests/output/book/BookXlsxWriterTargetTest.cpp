// The workbook file's target: an earlier workbook of the name survives a
// write that fails, and a target that is no regular file is refused at once.
#include "output/book/BookError.h"
#include "output/book/BookTemplateReader.h"
#include "output/book/BookXlsxWriter.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Book smallBook(const QString& text)
{
    return BookTemplateReader::ReadText(QStringLiteral(R"(<book><sheet name="表紙" rows="2" columns="2">
        <cell ref="A1">%1</cell></sheet></book>)")
                                            .arg(text)
                                            .toUtf8());
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BookXlsxWriterTargetTest, AFailedWriteLeavesTheEarlierWorkbookAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    BookXlsxWriter::Save(smallBook(QStringLiteral("前回")), path);
    const QByteArray earlier = bytesOf(path);
    ASSERT_GT(earlier.size(), 1000);
    {
        // The disk is full: no file can grow beyond 1000 bytes.
        FileSizeLimit full(1000);
        EXPECT_THROW(BookXlsxWriter::Save(smallBook(QString(5000, QChar(u'新'))), path), BookError);
    }
    EXPECT_EQ(bytesOf(path), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.xlsx")});
}

TEST(BookXlsxWriterTargetTest, ANamedPipeIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.xlsx"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(pipe).constData(), 0666));
    // In a child that is stopped after ten seconds: a write that waits on the
    // pipe fails the test instead of hanging it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        try {
            BookXlsxWriter::Save(smallBook(QStringLiteral("x")), pipe);
        } catch (const BookError& e) {
            ::_exit(e.Number() == 1004 && e.Description().contains(pipe) ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    struct stat st;
    ASSERT_EQ(0, ::stat(QFile::encodeName(pipe).constData(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
