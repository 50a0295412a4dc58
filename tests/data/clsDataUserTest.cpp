// The user data: the generated empty user data, opening, the upgrade of an
// older user data file and the refusal of a newer one.

#include "DataFilesTestSupport.h"

#include "data/clsDataUser.h"
#include "platform/ProgressBar.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FileSizeLimit.h"

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using Row = QMap<QString, DaoValue>;

// The rows of a table in insertion order, each by field name.
QList<Row> rowsOf(DaoRecordset rs)
{
    QList<Row> rows;
    if (rs.RecordCount() == 0)
        return rows;
    rs.MoveFirst();
    while (!rs.Eof()) {
        Row row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row.insert(rs.FieldDef(i).Name(), rs.Value(i));
        rows.append(row);
        rs.MoveNext();
    }
    return rows;
}

QList<Row> rowsOf(const QString& file, const QString& table)
{
    DaoDatabase db = DaoDatabase::Open(file, false, true);
    QList<Row> rows = rowsOf(db.OpenRecordset(table));
    db.Close();
    return rows;
}

class DataUserTest : public DataFilesTest
{
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        provideProgramFile("KelUserData.qvdat");
    }
    void TearDown() override
    {
        clsDataUser::SetCurrent(nullptr);
        DataFilesTest::TearDown();
    }

    // A user data file of an older format: the current tables, less one
    // table and one field that later versions added, plus a field that
    // was dropped since; version 4.00.0003.
    QString OlderUserData(const QString& name, const QString& extraSchemaChange = QString())
    {
        QString schema = schemaText("user.schema");
        schema.replace(S("table 方位蓄熱負荷の特性値地区\n  field ID Long counter from 100000\n  field Name Text\n  index Main primary : ID\n"),
                       QString());
        schema.replace(S("  field GroundFlag Boolean\n  field PictureFileTitle Text\n"),
                       S("  field GroundFlag Boolean\n"));
        schema.replace(S("  field Example Memo\n"), S("  field Example Memo\n  field Obsolete Text\n"));
        if (!extraSchemaChange.isEmpty())
            schema.replace(extraSchemaChange.section(u'|', 0, 0), extraSchemaChange.section(u'|', 1, 1));
        const QString file = path(name);
        buildDatabase(file, schema);
        setFirstRowValue(file, S("Information"), S("Version"), S("4.00.0003"));

        DaoDatabase db = DaoDatabase::Open(file, true, false);
        auto add = [&](const char* table, const QList<QPair<const char*, DaoValue>>& values) {
            DaoRecordset rs = db.OpenRecordset(S(table));
            rs.AddNew();
            for (const auto& [field, value] : values)
                rs.SetValue(S(field), value);
            rs.Update();
            rs.Close();
        };
        add("設計用温湿度地区", {{"ID", 100000}, {"Name", S("自社 東京")}});
        add("設計用温湿度", {{"DataID", 100000}, {"MinDB1", "26.0"}, {"MaxDB1", "34.8"}, {"PatternDB1", 2}});
        add("ガラス窓標準日射熱取得地区", {{"ID", 100000}, {"Name", S("自社 A")}});
        add("ガラス窓標準日射熱取得地区", {{"ID", 100001}, {"Name", S("自社 B")}});
        add("ガラス窓標準日射熱取得", {{"DataID", 100001}, {"GlassTypeID", 1}, {"SeasonID", 1}, {"DirectionID", 7},
                                      {"Value12", "180"}});
        add("壁体材料", {{"ID", 100002}, {"Order", 1}, {"Name", S("自社断熱材")}, {"λ", "0.028"}, {"GroundFlag", true}});
        add("人体発生熱", {{"ID", 100004}, {"Order", 1}, {"Name", S("作業")}, {"Obsolete", "x"}, {"SH11", "70"}});
        add("室内発熱スケジュール", {{"ID", 1}, {"Order", 1}, {"Name", S("自社 事務室")}});
        add("室内発熱スケジュール詳細", {{"ID", 1}, {"DataType", 1}, {"Value9", "1"}});
        db.Close();
        return file;
    }
};

TEST_F(DataUserTest, TheGeneratedUserDataIsEmptyAndNumbersFrom100000)
{
    const QString file = path(S("KelUserData.qvdat"));
    QFile::copy(builtFile("KelUserData.qvdat"), file);
    DaoDatabase db = DaoDatabase::Open(file, true, false);
    ASSERT_EQ(db.TableNames(), clsDataUser::TableNames());
    QStringList numbered;
    for (const DaoTableDef& def : db.TableDefs()) {
        EXPECT_EQ(def.RecordCount(), def.Name() == QLatin1String("Information") ? 1 : 0) << def.Name().toStdString();
        const int id = def.FieldIndex(S("ID"));
        if (id < 0 || !def.Fields()[id].IsCounter())
            continue;
        numbered << def.Name();
        DaoRecordset rs = db.OpenRecordset(def.Name());
        rs.AddNew();
        EXPECT_EQ(rs.Value(S("ID")), DaoValue(100000)) << def.Name().toStdString();
        rs.CancelUpdate();
        rs.Close();
    }
    EXPECT_EQ(numbered, (QStringList{S("設計用温湿度地区"), S("設計用温湿度時刻別地区"), S("ガラス窓標準日射熱取得地区"),
                                     S("太陽位置地区"), S("実効温度差ETD地区"), S("設計用地中温度地区"),
                                     S("方位蓄熱負荷の特性値地区"), S("ガラス種別"), S("壁体材料"), S("人体発生熱"),
                                     S("非空調室条件_隣室温度差係数"), S("非空調室条件_隣室温度")}));
    DaoRecordset info = db.OpenRecordset(S("Information"));
    EXPECT_EQ(info.Value(S("AppName")), DaoValue("Kel 4 UserData File"));
    EXPECT_EQ(info.Value(S("Version")), DaoValue("4.10.0001"));
    db.Close();
}

TEST_F(DataUserTest, TheCurrentVersionOpensAsItIs)
{
    const QString file = path(S("KelUserData.qvdat"));
    QFile::copy(builtFile("KelUserData.qvdat"), file);
    ScriptedMessageBox box;
    clsDataUser user;
    ASSERT_TRUE(user.DataAccess().FileOpen(file, false, false));
    EXPECT_TRUE(box.Messages().isEmpty());
    EXPECT_FALSE(user.DataAccess().Modified());
    EXPECT_EQ(tempFiles().size(), 1);
    EXPECT_EQ(user.DataAccess().TempFileName(), QDir(tempFolder()).filePath(tempFiles().first()));

    const QList<DaoRecordset*> members = {
        &user.rsInformation, &user.rs設計用温湿度, &user.rs設計用温湿度地区, &user.rs設計用温湿度時刻別,
        &user.rs設計用温湿度時刻別地区, &user.rsガラス窓標準日射熱取得, &user.rsガラス窓標準日射熱取得地区,
        &user.rs太陽位置, &user.rs見掛けの太陽高度の正接と方位角, &user.rs太陽位置地区, &user.rs実効温度差ETD,
        &user.rs実効温度差ETD地区, &user.rs設計用地中温度, &user.rs設計用地中温度地区, &user.rs方位蓄熱負荷の特性値,
        &user.rs方位蓄熱負荷の特性値地区, &user.rsガラス種別, &user.rs壁体材料, &user.rs人体発生熱,
        &user.rs非空調室条件_隣室温度差係数, &user.rs非空調室条件_隣室温度, &user.rs室内発熱スケジュール,
        &user.rs室内発熱スケジュール詳細,
    };
    ASSERT_EQ(members.size(), clsDataUser::TableNames().size());
    for (int i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i]->Name(), clsDataUser::TableNames()[i]);
        EXPECT_TRUE(members[i]->Index().isEmpty());
    }
}

TEST_F(DataUserTest, AnOlderFileIsUpgradedKeepingEveryRow)
{
    const QString file = OlderUserData(S("old.qvdat"));
    const QByteArray before = fileBytes(file);

    ScriptedMessageBox box;
    RecordingProgressBar bar;
    auto user = std::make_unique<clsDataUser>();
    user->DataAccess().SetProgressBar(&bar);
    ASSERT_TRUE(user->DataAccess().FileOpen(file, false, false));
    EXPECT_TRUE(box.Messages().isEmpty());
    EXPECT_EQ(bar.Max(), 23);

    // Row by row: every field the old file had keeps its value; fields new
    // to the format are empty; dropped fields are gone.
    for (const QString& table : clsDataUser::TableNames()) {
        if (table == QLatin1String("Information") || table == S("方位蓄熱負荷の特性値地区"))
            continue;
        const QList<Row> oldRows = rowsOf(file, table);
        DaoRecordset rs = user->Database().OpenRecordset(table);
        const QList<Row> newRows = rowsOf(rs);
        ASSERT_EQ(newRows.size(), oldRows.size()) << table.toStdString();
        for (int r = 0; r < oldRows.size(); ++r) {
            for (auto f = newRows[r].cbegin(); f != newRows[r].cend(); ++f) {
                if (oldRows[r].contains(f.key())) {
                    EXPECT_EQ(f.value(), oldRows[r].value(f.key())) << table.toStdString() << " " << f.key().toStdString();
                }
            }
        }
    }
    ASSERT_EQ(rowsOf(user->rsガラス窓標準日射熱取得地区.Clone()).size(), 2);
    const QList<Row> materials = rowsOf(user->rs壁体材料.Clone());
    ASSERT_EQ(materials.size(), 1);
    EXPECT_EQ(materials[0].value(S("PictureFileTitle")), DaoValue(QString()));
    EXPECT_FALSE(rowsOf(user->rs人体発生熱.Clone())[0].contains(S("Obsolete")));

    // The version is restamped in the working copy only; the user's file is
    // untouched until the user data is saved.
    user->rsInformation.MoveFirst();
    EXPECT_EQ(user->rsInformation.Value(S("Version")), DaoValue("4.10.0001"));
    EXPECT_EQ(fileBytes(file), before);
    // One working copy: the upgraded one.
    ASSERT_EQ(tempFiles().size(), 1);
    EXPECT_EQ(user->DataAccess().TempFileName(), QDir(tempFolder()).filePath(tempFiles().first()));

    // New rows go on after the imported numbers.
    DaoRecordset areas = user->rs設計用温湿度地区.Clone();
    areas.AddNew();
    EXPECT_EQ(areas.Value(S("ID")), DaoValue(100001));
    areas.CancelUpdate();
    areas.Close();

    // Saved, the file is in the current format.
    bool written = false;
    ASSERT_TRUE(user->DataAccess().FileSaveAs(file, written, false, false));
    EXPECT_TRUE(written);
    user.reset();
    EXPECT_EQ(rowsOf(file, S("Information"))[0].value(S("Version")), DaoValue("4.10.0001"));
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(DataUserTest, VersionsCompareAsText)
{
    struct Case
    {
        const char* version;
        bool opens;
    };
    const Case cases[] = {
        {"4.1", true},        // a prefix of the current version: older
        {"4.10.0000", true},  // older
        {"", true},           // older
        {"4.10.0002", false}, // newer
        {"4.9", false},       // newer as text, though it looks older as a number
        {"5", false},
    };
    for (const Case& c : cases) {
        const QString file = path(QStringLiteral("user %1.qvdat").arg(QLatin1String(c.version)));
        QFile::copy(builtFile("KelUserData.qvdat"), file);
        setFirstRowValue(file, S("Information"), S("Version"), QString::fromLatin1(c.version));

        ScriptedMessageBox box;
        auto user = std::make_unique<clsDataUser>();
        EXPECT_EQ(user->DataAccess().FileOpen(file, false, false), c.opens) << c.version;
        if (c.opens) {
            EXPECT_TRUE(box.Messages().isEmpty()) << c.version;
            user->rsInformation.MoveFirst();
            EXPECT_EQ(user->rsInformation.Value(S("Version")), DaoValue("4.10.0001"));
            EXPECT_EQ(tempFiles().size(), 1) << c.version;
            user.reset();
            continue;
        }
        ASSERT_EQ(box.Messages().size(), 1) << c.version;
        EXPECT_EQ(box.Messages()[0].prompt, S("ファイル名: \t") + file + S("\r\n形式: \t") + QLatin1String(c.version)
                                                 + S("\r\n\r\n上記のファイル形式はサポートしていません。読み込みを中止します。"));
        EXPECT_EQ(box.Messages()[0].style, MessageBoxService::Critical);
        EXPECT_TRUE(tempFiles().isEmpty()) << c.version;
    }
}

TEST_F(DataUserTest, ACancelledUpgradeLeavesNoFileBehind)
{
    // The older file keeps a design pattern as text that the current format
    // cannot take: the import stops with Retry/Cancel.
    const QString file = OlderUserData(S("broken.qvdat"), S("  field PatternDB1 Long\n|  field PatternDB1 Text\n"));
    setFirstRowValue(file, S("設計用温湿度"), S("PatternDB1"), S("abc"));

    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel});
    clsDataUser user;
    EXPECT_FALSE(user.DataAccess().FileOpen(file, false, false));
    ASSERT_EQ(box.Messages().size(), 2);
    EXPECT_EQ(box.Messages()[0].style, MessageBoxService::RetryCancel | MessageBoxService::Exclamation);
    EXPECT_EQ(box.Messages()[1].prompt, S("ファイルのバージョンアップに失敗しましたので、読み込みを中止します。"));
    EXPECT_EQ(box.Messages()[1].style, MessageBoxService::Critical);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(DataUserTest, AnUpgradeIntoAFullTemporaryFolderSaysSoAndLeavesNothing)
{
    // Room for the working copy of the older file, none for the larger
    // template the upgrade copies next.
    const QString file = OlderUserData(S("old.qvdat"));
    ASSERT_LT(QFileInfo(file).size(), QFileInfo(builtFile("KelUserData.qvdat")).size());

    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel});
    clsDataUser user;
    {
        FileSizeLimit full(QFileInfo(file).size());
        EXPECT_FALSE(user.DataAccess().FileOpen(file, false, false));
    }
    ASSERT_EQ(box.Messages().size(), 1);
    const QString prompt = box.Messages()[0].prompt;
    EXPECT_TRUE(prompt.startsWith(S("一時フォルダ '") + tempFolder()
                                  + S("' に作業用のファイルを作成できません。一時フォルダのディスクの空き領域が不足しています。")))
        << prompt.toStdString();
    EXPECT_EQ(user.DataAccess().LastFailure(), clsDataAccess::Failure::TempFolder);
    EXPECT_TRUE(tempFiles().isEmpty());
}

} // namespace
