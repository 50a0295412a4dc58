// A document that another program rewrites in place (truncates and writes,
// as a copy over it or a synchronising tool does) or replaces (deletes and
// writes anew) while it is opened: the open unpacks the bytes it read of
// one whole version, waits while the file is caught cut short, empty or
// gone, and says that another program is changing the file when it never
// stands still within the open's wait; never a crash, never "damaged" or
// "not found" for a file that is whole.

#include "DocumentTestSupport.h"
#include "platform/HeldForWriting.h"

#include "data/clsDataAccess.h"
#include "data/clsFileAccess.h"
#include "platform/DaoWorkspace.h"
#include "platform/FileReadSeam.h"
#include "platform/ProgressBar.h"
#include "platform/RegularFile.h"
#include "platform/ScriptedMessageBox.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kDocumentApp = QStringLiteral("Kel 4 Document File");

// <file> <version 0> <version 1> ...: another program that rewrites or
// replaces <file> at the test's orders, one after another: "cut" truncates
// it, "copy:<v>" writes version <v> over it as a copy does (truncated
// first), "copy:<v>:<n>" only its first <n> bytes; "delete" deletes it,
// "create:<v>" writes version <v> as a new file. Tells "ready", then
// "done<k>" after its k-th order; 0 when an order fails.
KEL_TEST_CHILD_ROUTINE(RewriteInPlace)
{
    const QByteArray file = QFile::encodeName(Args.value(0));
    QList<QByteArray> versions;
    for (const QString& version : Args.mid(1))
        versions << fileBytes(version);
    TestChild::Tell("ready");
    for (int k = 1;; ++k) {
        const QStringList order = TestChild::NextWord().split(QLatin1Char(':'));
        if (order.first().isEmpty())
            return 0;
        if (order.first() == QLatin1String("delete")) {
            if (::unlink(file.constData()) != 0)
                return 0;
            TestChild::Tell(QByteArray("done" + QByteArray::number(k)).constData());
            continue;
        }
        const bool create = order.first() == QLatin1String("create");
        const int fd = ::open(file.constData(), O_WRONLY | O_CLOEXEC | (create ? O_CREAT | O_EXCL : O_TRUNC), 0644);
        if (fd < 0)
            return 0;
        if (order.first() == QLatin1String("copy") || create) {
            QByteArray bytes = versions.value(order.value(1).toInt());
            if (order.size() > 2)
                bytes.truncate(order.value(2).toInt());
            if (!RegularFile::WriteAll(fd, bytes.constData(), bytes.size()))
                return 0;
        }
        ::close(fd);
        TestChild::Tell(QByteArray("done" + QByteArray::number(k)).constData());
    }
}

// A progress bar that runs Step at each value the unpacking sets (the
// number of the table it begins).
class SteppedProgress final : public ProgressBar
{
public:
    explicit SteppedProgress(std::function<void(int)> Step) : m_step(std::move(Step)) {}
    void SetMin(int) override {}
    void SetMax(int) override {}
    void SetValue(int value) override
    {
        m_value = value;
        m_step(value);
    }
    int Min() const override { return 0; }
    int Max() const override { return 0; }
    int Value() const override { return m_value; }

private:
    std::function<void(int)> m_step;
    int m_value = 0;
};

class RewrittenInPlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(tempFolder());
        buildDatabase(templatePath(), dataFileSchema(kDocumentApp, QStringLiteral("空"), kRowsTableSchema));
        // Two versions of one document, told apart by their names.
        for (const auto& [name, packed] : {std::pair{QStringLiteral("物件A"), versionA()},
                                           std::pair{QStringLiteral("物件B"), versionB()}}) {
            const QString db = dir.filePath(QStringLiteral("version.db"));
            buildDatabase(db, dataFileSchema(kDocumentApp, name, kRowsTableSchema));
            ASSERT_TRUE(clsFileAccess().DatabaseToFile(db, packed, nullptr));
        }
    }

    QString tempFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    QString templatePath() const { return dir.filePath(QStringLiteral("template.db")); }
    QString versionA() const { return dir.filePath(QStringLiteral("a.qvkel")); }
    QString versionB() const { return dir.filePath(QStringLiteral("b.qvkel")); }

    QTemporaryDir dir;
    DaoWorkspace workspace;
};

// The moments are the test's: during the n-th read of the file (the
// first is the header check's, the later ones the unpacking's), once the
// header was checked, at the pauses of the open's wait, and while the
// bytes read are unpacked.
TEST_F(RewrittenInPlaceTest, AnOpenUnpacksOneWholeVersionOrSaysAnotherProgramIsChangingTheFile)
{
    const QString doc = dir.filePath(QStringLiteral("doc.qvkel"));
    const auto at = [](int n, const char* order) {
        return [n, order](int k) { return k == n ? QString::fromLatin1(order) : QString(); };
    };
    const struct
    {
        const char* rewrite;
        // The order during the n-th read of the file (none: "").
        std::function<QString(int n)> atRead;
        const char* atCheck; // the order once the header was checked
        // The order at the n-th pause of the wait (none: "").
        std::function<QString(int n)> atPause;
        const char* atUnpack; // the order when the unpacking begins its second table
        const char* opens;    // the name of the version opened; none: another program is changing it
    } cases[] = {
        {"cut during the header check's read, empty until the other version is written at the third pause",
         at(1, "cut"), nullptr, at(3, "copy:1"), nullptr, "物件B"},
        {"deleted during the header check's read, the other version written anew at the third pause",
         at(1, "delete"), nullptr, at(3, "create:1"), nullptr, "物件B"},
        {"cut during the unpacking's read, empty until the other version is written at the third pause",
         at(2, "cut"), nullptr, at(3, "copy:1"), nullptr, "物件B"},
        {"deleted during the unpacking's read, the other version written anew at the third pause",
         at(2, "delete"), nullptr, at(3, "create:1"), nullptr, "物件B"},
        {"one version and the other written over it during every read",
         [](int n) { return QStringLiteral("copy:%1").arg(n % 2); }, nullptr, {}, nullptr, nullptr},
        {"cut after the check, the other version written during the wait", {}, "cut", at(1, "copy:1"), nullptr,
         "物件B"},
        {"cut after the check and cut short anew at every pause of the wait", {}, "cut",
         [](int n) { return QStringLiteral("copy:0:%1").arg(n % 2 ? 40 : 80); }, nullptr, nullptr},
        // Last: a map of the file cut off under the unpacking ended the
        // process.
        {"the other version copied over it while its bytes are unpacked", {}, nullptr, {}, "copy:1", "物件A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewrite);
        ASSERT_TRUE(QFile::remove(doc) || !QFileInfo::exists(doc));
        ASSERT_TRUE(QFile::copy(versionA(), doc));
        TestChild rewriter(QStringLiteral("RewriteInPlace"), {doc, versionA(), versionB()});
        rewriter.launch();
        ASSERT_TRUE(rewriter.heard("ready")) << rewriter.Why().toStdString();
        int orders = 0;
        const auto order = [&](const QString& Order) {
            if (Order.isEmpty())
                return;
            rewriter.tell(Order.toUtf8().constData());
            EXPECT_TRUE(rewriter.heard(QByteArray("done" + QByteArray::number(++orders)).constData()))
                << rewriter.Why().toStdString();
        };
        int reads = 0;
        const FileReadSeam seam([&](FileReadSeam::Moment When, const QString&) {
            if (When == FileReadSeam::Moment::AfterBytes && c.atRead)
                order(c.atRead(++reads));
        });
        int pauses = 0;
        const CountedWaits waits([&] {
            if (c.atPause)
                order(c.atPause(++pauses));
        });
        SteppedProgress progress([&](int table) {
            if (table == 2 && c.atUnpack)
                order(QString::fromLatin1(c.atUnpack));
        });
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Cancel});
        {
            clsDataAccess h;
            h.InitClass(&workspace, tempFolder(), QStringLiteral("PrD"), templatePath(), kDocumentApp, false, QString());
            h.SetProgressBar(&progress);
            h.FileCheckAfter = [&] {
                if (c.atCheck)
                    order(QString::fromLatin1(c.atCheck));
            };
            const bool opened = h.FileOpen(doc, false, false);
            if (c.opens) {
                EXPECT_TRUE(opened);
                EXPECT_EQ(h.DataName(), QString::fromUtf8(c.opens));
                EXPECT_FALSE(h.ReadOnly());
                EXPECT_TRUE(box.Messages().isEmpty()) << box.Messages().value(0).prompt.toStdString();
            } else {
                EXPECT_FALSE(opened);
                EXPECT_EQ(h.LastFailure(), clsDataAccess::Failure::InUse);
                ASSERT_EQ(box.Messages().size(), 1);
                EXPECT_TRUE(box.Messages()[0].prompt.startsWith(
                    QLatin1Char('\'') + doc
                    + QStringLiteral("' は、ほかのプログラムがこのファイルを書き換えているか置き換えているため、読み込めません。"
                                     "そのプログラムが書き込みを終えてから、もう一度開いてください。")))
                    << box.Messages()[0].prompt.toStdString();
                // Within the open's one wait, and a reader's wait for a
                // moment the file stands still.
                EXPECT_EQ(waits.Waited(), HeldFileWait::BudgetMilliseconds + HeldFileWait::CommitMilliseconds);
            }
        }
        for (const auto& m : box.Messages())
            EXPECT_FALSE(m.prompt.contains(QStringLiteral("壊れ"))) << m.prompt.toStdString();
        EXPECT_TRUE(filesStartingWith(tempFolder(), QStringLiteral("PrD")).isEmpty());
        if (HasFailure())
            return;
    }
}

} // namespace
