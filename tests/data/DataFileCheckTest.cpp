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
        // Past the catalogue: the file's own indexes and rows.
        {"the file's index gone, the catalogue's kept", "KelMaster.qvdat",
         [](const QString& f) { damage::dropSqlIndex(f, S("設計用温湿度"), S("Main")); },
         "テーブル '設計用温湿度' の索引 'Main' がありません"},
        {"a user-data file's index gone", "KelUserData.qvdat",
         [](const QString& f) { damage::dropSqlIndex(f, S("壁体材料"), S("Order")); },
         "テーブル '壁体材料' の索引 'Order' がありません"},
        {"the file's index made over another field", "KelMaster.qvdat",
         [](const QString& f) { damage::remakeSqlIndexOver(f, S("地点"), S("Main"), S("Name")); },
         "テーブル '地点' の索引 'Main' のフィールドが違います"},
        {"a row twice under a unique key", "KelMaster.qvdat",
         [](const QString& f) { damage::duplicateFirstRow(f, S("地点")); },
         "テーブル '地点' の索引 'Main' に同じキーの行が複数あります"},
        {"a text of 1 MB in a text field", "KelMaster.qvdat",
         [](const QString& f) { damage::storeLongText(f, S("地点"), S("Name"), 1 << 20); },
         "テーブル '地点'、1 行目: フィールド 'Name' の値が長すぎます (1048576、最大 255)"},
        {"a text one longer than its field", "KelMaster.qvdat",
         [](const QString& f) { damage::storeLongText(f, S("都道府県"), S("PrefectureCode"), 3); },
         "フィールド 'PrefectureCode' の値が長すぎます (3、最大 2)"},
        // Only reading the rows shows a column gone that no index uses.
        {"a field's column gone from its table", "KelMaster.qvdat",
         [](const QString& f) { damage::dropSqlColumn(f, S("地点"), S("Ido")); }, "テーブル '地点': "},
        // The engine's catalogue as far as the engine relies on it.
        {"a field of a type the engine does not know", "KelMaster.qvdat",
         [](const QString& f) {
             damage::sql(f, "UPDATE _kel_fields SET type = 99 WHERE name = 'ID' AND table_seq = "
                            "(SELECT seq FROM _kel_tables WHERE name = ?1)", {S("一般データ")});
         },
         "テーブル '一般データ' のフィールド 'ID' のデータ型 (99) が正しくありません"},
        {"a trigger that refuses the writes of a table", "KelUserData.qvdat",
         [](const QString& f) {
             damage::exec(f, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ") + damage::sqlTable(f, S("壁体材料"))
                                 + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'no'); END"));
         },
         "トリガー 'refuse' があります"},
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
        EXPECT_EQ(access->LastFailure(), clsDataAccess::Failure::Damaged);
        ASSERT_EQ(box.Messages().size(), 1);
        if (box.Messages().size() != 1)
            continue;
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

// A file whose own definition gives a field more room than the program's
// description: a value longer than the description allows is refused as
// damage all the same (the program copies it into a field of the
// description's size), one within it opens.
TEST_F(DataFileCheckTest, AFieldTheFileWidenedHoldsNoMoreThanTheProgramDescribes)
{
    const struct
    {
        const char* what;
        int stored;
        const char* said; // "" for a file that opens
    } cases[] = {
        {"within the description", 2, ""},
        {"longer than the description", 3, "フィールド 'PrefectureCode' の値が長すぎます (3、最大 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("KelMaster.qvdat"));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(builtFile("KelMaster.qvdat"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        damage::widenField(file, S("都道府県"), S("PrefectureCode"), 10);
        damage::storeLongText(file, S("都道府県"), S("PrefectureCode"), c.stored);
        ScriptedMessageBox box;
        clsDataMaster master;
        const bool opens = QString::fromUtf8(c.said).isEmpty();
        EXPECT_EQ(master.DataAccess().FileOpen(file, false, false), opens);
        ASSERT_EQ(box.Messages().size(), opens ? 0 : 1);
        if (!opens) {
            EXPECT_TRUE(box.Messages()[0].prompt.contains(S(c.said))) << box.Messages()[0].prompt.toStdString();
        }
    }
}

} // namespace
