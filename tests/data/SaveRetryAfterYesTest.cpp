// The document's save over another program's version, Yes answered, whose
// new file then cannot take the file's place (its folder gone while the
// question waits, back while the failure's box waits), and the Retry that
// packs again with the tables open meanwhile: what the pages stored while
// the question waited reaches the file or is said to be kept out of it, and
// the working copy that loses its name as the tables close is packed as the
// save holds it.

#include "DocumentTestSupport.h"

#include "data/clsDataAccess.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoWorkspace.h"
#include "platform/ScriptedMessageBox.h"
#include "support/ActingMessageBox.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

namespace {

const QString kDocumentApp = QStringLiteral("Kel 4 Document File");

QStringList promptsOf(const ScriptedMessageBox& Box)
{
    QStringList shown;
    for (const auto& m : Box.Messages())
        shown << m.prompt;
    return shown;
}

class SaveRetryAfterYesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(tempFolder());
        buildDatabase(templatePath(), dataFileSchema(kDocumentApp, QStringLiteral("小さな物件"), QStringLiteral(R"(table T
  field ID Long
  field Name Text
  index Main primary : ID
  rows
ID,Name
1,One
2,Two
  end
)")));
    }

    QString path(const QString& Name) const { return dir.filePath(Name); }
    QString tempFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    QString templatePath() const { return dir.filePath(QStringLiteral("template.db")); }

    std::unique_ptr<clsDataAccess> handle()
    {
        auto h = std::make_unique<clsDataAccess>();
        h->InitClass(&workspace, tempFolder(), QStringLiteral("PrD"), templatePath(), kDocumentApp, false, QString());
        h->FileOpenAfter = [this](DaoDatabase& db) { table = db.OpenRecordset(QStringLiteral("T")); };
        return h;
    }

    // The document Name in a folder of its own (the share), saved from the
    // template, open with the record 5 added and then rewritten by another
    // program (Theirs: its bytes).
    std::unique_ptr<clsDataAccess> openOnShare(const QString& Name, QString& File, QByteArray& Theirs)
    {
        EXPECT_TRUE(QDir().mkpath(path(Name)));
        File = path(Name + QStringLiteral("/doc.qvkel"));
        {
            auto h = handle();
            EXPECT_TRUE(h->FileOpen(QStringLiteral("新規"), true, false));
            bool written = false;
            EXPECT_TRUE(h->FileSaveAs(File, written, false, false));
        }
        auto h = handle();
        EXPECT_TRUE(h->FileOpen(File, false, false));
        addRecord(*h, 5);
        Theirs = fileBytes(File) + "theirs";
        writeBytes(File, Theirs);
        return h;
    }

    // A record stored as a page stores it.
    void addRecord(clsDataAccess& H, int Id)
    {
        table.AddNew();
        table.SetValue(QStringLiteral("ID"), Id);
        table.SetValue(QStringLiteral("Name"), QStringLiteral("edited row %1").arg(Id));
        H.RecordUpdate(table);
    }

    // The IDs of the records of File in their order, read by a handle of
    // its own.
    QList<int> idsOf(const QString& File)
    {
        QList<int> ids;
        auto h = handle();
        if (!h->FileOpen(File, false, true))
            return ids;
        table.SetIndex(QStringLiteral("Main"));
        for (table.MoveFirst(); !table.Eof(); table.MoveNext())
            ids << table.Value(QStringLiteral("ID")).ToLong();
        return ids;
    }

    QTemporaryDir dir;
    DaoWorkspace workspace;
    DaoRecordset table;
};

// While the question waits the pages store many records, more than the
// working copy holds yet; the temporary folder is full when Retry is
// answered. The Retry says so as the temporary folder's failure, and never
// writes the file without those records: Cancel keeps every one open (the
// document modified, the file as the other program left it), Retry once
// there is room writes every one.
TEST_F(SaveRetryAfterYesTest, RecordsStoredWhileTheQuestionWaitedAreWrittenOrKeptOpenWhenTheTemporaryFolderIsFull)
{
    const struct
    {
        const char* name;
        MessageBoxService::Result answer;
    } cases[] = {{"Cancel", MessageBoxService::Cancel}, {"Retry with room again", MessageBoxService::Retry}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString file;
        QByteArray theirs;
        const QString share = path(QStringLiteral("share %1").arg(c.name));
        auto h = openOnShare(QStringLiteral("share %1").arg(c.name), file, theirs);
        QList<int> ids{1, 2, 5};
        for (int id = 10; id < 3000; ++id)
            ids << id;
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Yes, MessageBoxService::Retry, c.answer});
        std::unique_ptr<FileSizeLimit> full;
        const ActingMessageBox during([&](int Shown) {
            if (Shown == 1) {
                ASSERT_TRUE(h->Database().IsOpen());
                for (int id = 10; id < 3000; ++id)
                    addRecord(*h, id);
                ASSERT_TRUE(h->Database().HasUnstoredWrites());
                ASSERT_TRUE(QDir().rename(share, share + QStringLiteral(" gone")));
            } else if (Shown == 2) {
                ASSERT_TRUE(QDir().rename(share + QStringLiteral(" gone"), share));
                // The working copy cannot grow from here on.
                full = std::make_unique<FileSizeLimit>(QFileInfo(h->TempFileName()).size());
            } else {
                full.reset();
            }
        });
        const bool retry = c.answer == MessageBoxService::Retry;
        bool written = !retry;
        EXPECT_EQ(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask), retry);
        full.reset();
        EXPECT_EQ(written, retry);
        const QStringList prompts = promptsOf(box);
        ASSERT_EQ(prompts.size(), 3) << prompts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts[0], clsDataAccess::OverOtherVersionText(file));
        EXPECT_TRUE(prompts[1].startsWith(QLatin1Char('\'') + file + QStringLiteral("' に書き込めません。")))
            << prompts[1].toStdString();
        EXPECT_TRUE(prompts[2].startsWith(QStringLiteral("一時フォルダ '") + tempFolder()
                                          + QStringLiteral("' の作業用のファイルに書き込めません。"
                                                           "一時フォルダのディスクの空き領域が不足しています。")))
            << prompts[2].toStdString();
        ASSERT_TRUE(h->Database().IsOpen());
        EXPECT_EQ(table.RecordCount(), ids.size());
        if (!retry) {
            EXPECT_TRUE(h->Modified());
            EXPECT_EQ(fileBytes(file), theirs);
            continue;
        }
        h.reset();
        EXPECT_EQ(idsOf(file), ids);
    }
}

// As the Retry closes the tables the working copy loses its name: a
// cleaner of the temporary folder removes it, or another file takes the
// name. The copy is written again from the one the save holds, and the file
// written holds every edit, the one stored while the question waited too;
// a file put under the name is left as it is.
TEST_F(SaveRetryAfterYesTest, TheRetryPacksTheWorkingCopyItHoldsWhenTheCopyLosesItsNameAsTheTablesClose)
{
    const struct
    {
        const char* name;
        bool replaced;
    } cases[] = {{"removed", false}, {"another database under its name", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString file;
        QByteArray theirs;
        const QString share = path(QStringLiteral("share %1").arg(c.name));
        auto h = openOnShare(QStringLiteral("share %1").arg(c.name), file, theirs);
        bool loseName = false;
        QString lost;
        h->FileCloseBefore = [&](DaoDatabase&) {
            if (!std::exchange(loseName, false))
                return;
            lost = h->TempFileName();
            ASSERT_TRUE(QFile::remove(lost));
            if (c.replaced) {
                ASSERT_TRUE(QFile::copy(templatePath(), lost));
            }
        };
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Yes, MessageBoxService::Retry});
        const ActingMessageBox during([&](int Shown) {
            if (Shown == 1) {
                addRecord(*h, 7);
                ASSERT_TRUE(QDir().rename(share, share + QStringLiteral(" gone")));
            } else if (Shown == 2) {
                ASSERT_TRUE(QDir().rename(share + QStringLiteral(" gone"), share));
                loseName = true;
            }
        });
        bool written = false;
        EXPECT_TRUE(h->FileSaveAs(file, written, false, true, clsDataAccess::OtherVersion::Ask));
        EXPECT_TRUE(written);
        ASSERT_FALSE(lost.isEmpty());
        const QStringList prompts = promptsOf(box);
        ASSERT_EQ(prompts.size(), 2) << prompts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts[0], clsDataAccess::OverOtherVersionText(file));
        ASSERT_TRUE(h->Database().IsOpen());
        EXPECT_EQ(table.RecordCount(), 4);
        if (c.replaced) {
            EXPECT_NE(h->TempFileName().toStdString(), lost.toStdString());
            EXPECT_EQ(fileBytes(lost), fileBytes(templatePath()));
        }
        h.reset();
        EXPECT_EQ(idsOf(file), (QList<int>{1, 2, 5, 7}));
    }
}

} // namespace
