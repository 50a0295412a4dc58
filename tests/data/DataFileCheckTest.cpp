// A damaged master or user data file is refused while it is being opened,
// with a message that says where it is damaged, instead of opening and
// failing at the first read of a table.

#include "DataFileDamage.h"
#include "DataFilesTestSupport.h"

#include "data/clsDataUser.h"
#include "platform/ScriptedMessageBox.h"

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class DataFileCheckTest : public DataFilesTest
{
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        provideProgramFile("KelUserData.qvdat");
    }
};

TEST_F(DataFileCheckTest, ADamagedMasterOrUserDataIsRefusedWhileItOpens)
{
    struct Case
    {
        const char* what;
        const char* file; // the built file damaged
        std::function<void(const QString&)> damage;
        const char* said; // in the message; "" for a file that opens
    };
    const Case cases[] = {
        {"intact master", "KelMaster.qvdat", [](const QString&) {}, ""},
        {"intact user data", "KelUserData.qvdat", [](const QString&) {}, ""},
        {"a bit of an index page flipped", "KelMaster.qvdat",
         [](const QString& f) { damage::flipPageKind(f, damage::rootPage(f, S("設計用温湿度"), S("Main"))); },
         "データベースの検査: "},
        {"a bit of a table page flipped", "KelMaster.qvdat",
         [](const QString& f) { damage::flipPageKind(f, damage::rootPage(f, S("地点"))); }, "データベースの検査: "},
        {"an index dropped", "KelMaster.qvdat",
         [](const QString& f) { damage::dropIndex(f, S("設計用温湿度"), S("Main")); },
         "テーブル '設計用温湿度' の索引 'Main' がありません"},
        {"a field renamed", "KelMaster.qvdat",
         [](const QString& f) { damage::renameField(f, S("地点"), S("Name"), S("Nane")); },
         "テーブル '地点' のフィールド 'Name' がありません"},
        {"a user-data index dropped", "KelUserData.qvdat",
         [](const QString& f) { damage::dropIndex(f, S("壁体材料"), S("Order")); },
         "テーブル '壁体材料' の索引 'Order' がありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QString::fromLatin1(c.file));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(builtFile(c.file), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        c.damage(file);
        const QByteArray damaged = fileBytes(file);

        ScriptedMessageBox box;
        std::unique_ptr<clsDataMaster> master;
        std::unique_ptr<clsDataUser> user;
        clsDataAccess* access = nullptr;
        if (QLatin1String(c.file) == QLatin1String("KelMaster.qvdat")) {
            master = std::make_unique<clsDataMaster>();
            access = &master->DataAccess();
        } else {
            user = std::make_unique<clsDataUser>();
            access = &user->DataAccess();
        }
        const bool opens = QString::fromUtf8(c.said).isEmpty();
        EXPECT_EQ(access->FileOpen(file, false, false), opens);
        if (opens) {
            EXPECT_TRUE(box.Messages().isEmpty());
            continue;
        }
        ASSERT_EQ(box.Messages().size(), 1);
        const QString prompt = box.Messages()[0].prompt;
        EXPECT_TRUE(prompt.startsWith(S("ファイルが壊れているか途中で切れているため、読み込めません（"))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(S(c.said))) << prompt.toStdString();
        EXPECT_TRUE(prompt.endsWith(file)) << prompt.toStdString();
        // Trying again reads the same bytes: Cancel is the default.
        EXPECT_EQ(box.Messages()[0].style & 0xF00, MessageBoxService::DefaultButton2);
        EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(fileBytes(file), damaged); // the user's file stays as it was
    }
}

} // namespace
