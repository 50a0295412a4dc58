// Writing the book's PDF on a disk that fills (FileSizeLimit), the checks
// of every write and of each file's size, and the folders of parts that a
// killed write leaves behind.
#include "BookFileCheck.h"
#include "FailingClose.h"
#include "TempFolder.h"

#include "output/book/BookRenderer.h"
#include "output/book/BookScratchFolder.h"
#include "output/book/BookTemplateReader.h"
#include "output/book/CheckedFileDevice.h"
#include "output/book/CheckedFilePipeline.h"
#include "output/book/PdfJoiner.h"
#include "support/FileSizeLimit.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {

// A book of a few pages with enough text that its PDF spans many writes.
Book textBook(int Pages)
{
    Book book = BookTemplateReader::ReadText(R"(<book>
      <sheet name="一覧" rows="1" columns="2"><columns from="1" to="2" width="200"/></sheet></book>)");
    BookSheet& sheet = book.Sheet(0);
    std::vector<int> breaks;
    for (int r = 1; r <= Pages * 40; ++r) {
        sheet.SetValue(r, 1, BookValue::Text(QStringLiteral("外壁 OW-%1 コンクリート").arg(r)));
        sheet.SetValue(r, 2, BookValue::Number(r * 1.5));
        if (r % 40 == 0 && r < Pages * 40)
            breaks.push_back(r + 1);
    }
    sheet.SetRowBreaks(breaks);
    return book;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The names in a folder.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// qpdf's writing ends at the first write into the joined file that does not
// go through, rather than writing the rest of the document into a file
// already lost.
TEST(PdfWriteTest, AFailedWriteEndsTheJoinedFileThere)
{
    QTemporaryDir dir;
    const QString part = dir.filePath(QStringLiteral("part.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(textBook(3), part, 1));
    ASSERT_GT(QFileInfo(part).size(), 3 * 4096);
    QPDF pdf;
    pdf.processFile(QFile::encodeName(part).constData());
    CheckedFileDevice file;
    ASSERT_TRUE(file.Create(dir.filePath(QStringLiteral("joined.pdf"))));
    {
        CheckedFilePipeline output(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&output);
        FileSizeLimit full{4096};
        EXPECT_ANY_THROW(writer.write());
    }
    EXPECT_LE(file.Written(), 4096);
    EXPECT_FALSE(file.Finish());
    EXPECT_TRUE(file.ErrorText().startsWith(QStringLiteral("ディスクの空き領域が不足しているため、")))
        << file.ErrorText().toStdString();
}

// A file that holds fewer bytes than were written into it when it is closed
// (cut short by another opener, say) does not count as written, though every
// write went through.
TEST(PdfWriteTest, AFileCutShortBeforeItsCloseIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("part.pdf"));
    CheckedFileDevice file;
    ASSERT_TRUE(file.Create(path));
    const QByteArray block(4096, 'x');
    ASSERT_EQ(file.write(block), block.size());
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 1000), 0);
    EXPECT_FALSE(file.Finish());
    EXPECT_EQ(file.ErrorText(),
              QStringLiteral("'%1' に書き込めません。書き込んだ 4096 バイトのうち 1000 バイトしかありません。").arg(path));
}

// Joining parts onto a disk that fills, whether in the middle of the file or
// at its last bytes, or onto a device that fails only at the final close
// (every write went through), fails with the reason and leaves the earlier
// file of the target's name as it was, with no scratch file beside it.
TEST(PdfWriteTest, JoinOntoAFullDiskOrAFailingDeviceKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(textBook(2), first, 1));
    ASSERT_TRUE(BookRenderer::WritePdf(textBook(3), second, 1));
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("book.pdf"));
    ASSERT_TRUE(PdfJoiner::Join({first, second}, target, 5));
    const qint64 whole = QFileInfo(target).size();
    ASSERT_GT(whole, 20000);

    const struct
    {
        const char* what;
        qint64 limit; // 0: no size limit, the close fails
        const char* reason;
    } cases[] = {
        {"full at the last bytes", whole - 16, "ディスクの空き領域が不足しているため、"},
        {"full in the middle", whole / 2, "ディスクの空き領域が不足しているため、"},
        {"failing at the close", 0, "'"},
    };
    const QByteArray before = "the earlier file";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(target, before);
        bool joined = true;
        QString error;
        if (c.limit > 0) {
            FileSizeLimit full{rlim_t(c.limit)};
            joined = PdfJoiner::Join({first, second}, target, 5, &error);
        } else {
            FailingClose device(out.path());
            joined = PdfJoiner::Join({first, second}, target, 5, &error);
            EXPECT_EQ(device.Failed(), 1);
        }
        EXPECT_FALSE(joined);
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.reason))) << error.toStdString();
        if (c.limit == 0) {
            EXPECT_TRUE(error.contains(QStringLiteral("に書き込めません。"))) << error.toStdString();
        }
        EXPECT_EQ(contents(target), before);
        EXPECT_EQ(namesIn(out.path()), QStringList{QStringLiteral("book.pdf")});
    }
}

// The whole write, in one part or in several, on a disk that fills: false,
// and the earlier file stays.
TEST(PdfWriteTest, PdfOntoAFullDiskKeepsTheEarlierFile)
{
    const Book book = textBook(4);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("book.pdf"));
    for (const int parts : {1, 2}) {
        ASSERT_TRUE(BookRenderer::WritePdf(book, path, parts));
        const qint64 whole = QFileInfo(path).size();
        for (const qint64 limit : {whole - 16, whole / 2}) {
            SCOPED_TRACE(testing::Message() << parts << " parts, limit " << limit);
            const QByteArray before = "the earlier file";
            writeFile(path, before);
            BookRenderer::PdfResult result;
            {
                FileSizeLimit full{rlim_t(limit)};
                result = BookRenderer::WritePdf(book, BookRenderer::BookPages(book), path, parts, {});
            }
            EXPECT_FALSE(result.Written);
            EXPECT_TRUE(result.Error.startsWith(QStringLiteral("ディスクの空き領域が不足しているため、")))
                << result.Error.toStdString();
            EXPECT_EQ(contents(path), before);
        }
    }
}

// The parts of a write live in a folder of the temporary folder; a folder
// left by a write that was killed goes at the next write, one that a write
// in progress holds stays, and a write leaves nothing of its own behind.
TEST(PdfWriteTest, PartsLeftByAKilledWriteGoAtTheNextWrite)
{
    QTemporaryDir out;
    TempFolder temp;
    const QString stale = temp.Path() + QStringLiteral("/kel-book-Ab12Cd");
    ASSERT_TRUE(QDir().mkpath(stale));
    writeFile(stale + QStringLiteral("/part1.pdf"), QByteArray(5000, 'x'));
    const QString other = temp.Path() + QStringLiteral("/someone-else");
    ASSERT_TRUE(QDir().mkpath(other));
    auto held = std::make_unique<BookScratchFolder>();
    ASSERT_TRUE(held->IsValid());
    const QString heldName = QFileInfo(held->Path()).fileName();
    EXPECT_TRUE(heldName.startsWith(QStringLiteral("kel-book-")));
    EXPECT_FALSE(QFileInfo::exists(stale)) << "gone when the held one was made";

    ASSERT_TRUE(QDir().mkpath(stale));
    ASSERT_TRUE(BookRenderer::WritePdf(textBook(2), out.filePath(QStringLiteral("book.pdf")), 2));
    QStringList expected{heldName, QStringLiteral("someone-else")};
    expected.sort();
    EXPECT_EQ(namesIn(temp.Path()), expected);
    held.reset();
    EXPECT_EQ(namesIn(temp.Path()), QStringList{QStringLiteral("someone-else")});
}
