// The upgrade of project documents of an older format version. The older
// documents are made here: the current tables less what later versions
// added (the table 印刷, the field 室.DirHeatStoreValues, the general items
// 302 and 350 to 357), with the older layout's two row sets per climate
// table (key 0 and key 1) and the placeholder system -1, packed into a
// document file of version 4.00.0003. They are opened through the document
// and checked row by row.

#include "DataFilesTestSupport.h"

#include "data/clsDataDocument.h"
#include "data/clsDataDocumentUpgrade.h"
#include "data/clsFileAccess.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FileSizeLimit.h"

#include <functional>
#include <optional>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using Row = QMap<QString, DaoValue>;
using Values = QList<QPair<const char*, DaoValue>>;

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

void addRow(DaoDatabase& db, const char* table, const Values& values)
{
    DaoRecordset rs = db.OpenRecordset(S(table));
    rs.AddNew();
    for (const auto& [field, value] : values)
        rs.SetValue(S(field), value);
    rs.Update();
    rs.Close();
}

void setItem(DaoDatabase& db, int id, const QString& value)
{
    addRow(db, "一般データ", {{"ID", id}, {"Value", value}});
}

// The 13 values FindDesignWeatherDataType compares, as a row of 設計用温湿度.
Values designRow(int dataID, const DaoRecordset& master)
{
    Values v{{"DataID", dataID}};
    for (const char* f : {"MinDB1", "MaxDB1", "PatternDB1", "X1", "MinDB3", "MaxDB3", "PatternDB3", "X3",
                          "MonthMaxDB8", "MonthMaxDB10", "MonthAvgDB8", "MonthAvgDB10", "MonthAvgMinDB"})
        v.append({f, master.Value(S(f))});
    return v;
}

class DocumentUpgradeTest : public DataFilesTest
{
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        provideTemplate();
    }
    void TearDown() override
    {
        document.reset();
        DataFilesTest::TearDown();
    }

    // An older document filled by fill, packed as name.qvkel.
    QString OlderDocument(const QString& name, const std::function<void(DaoDatabase&)>& fill,
                          const QString& version = S("4.00.0003"), const QString& schemaChange = QString())
    {
        QString schema = schemaText("document.schema");
        if (version < S("4.10.0001")) {
            schema.replace(S("  field DirHeatStoreValues Text\n"), QString());
            schema.truncate(schema.indexOf(S("# Carried along with every document")));
        }
        if (!schemaChange.isEmpty())
            schema.replace(schemaChange.section(u'|', 0, 0), schemaChange.section(u'|', 1, 1));
        const QString db = path(name + S(".db"));
        buildDatabase(db, schema);
        setFirstRowValue(db, S("Information"), S("Version"), version);
        {
            DaoDatabase d = DaoDatabase::Open(db, true, false);
            fill(d);
            d.Close();
        }
        const QString file = path(name + S(".qvkel"));
        EXPECT_TRUE(clsFileAccess().DatabaseToFile(db, file, nullptr));
        QFile::remove(db);
        return file;
    }

    bool Open(const QString& file)
    {
        document = std::make_unique<clsDataDocument>();
        return document->DataAccess().FileOpen(file, false, false);
    }

    QList<Row> Rows(const char* table) { return rowsOf(document->Database().OpenRecordset(S(table))); }

    // The general item's text, nullopt when the document has no such item.
    std::optional<QString> Item(int id)
    {
        DaoRecordset rs = document->rs一般データ.Clone();
        rs.SetIndex(S("Main"));
        rs.Seek(S("="), id);
        if (rs.NoMatch())
            return std::nullopt;
        return rs.Value(S("Value")).ToText();
    }

    // The leading keys of a table's rows in the order of its index "Main".
    QList<qint32> Keys(const char* table)
    {
        DaoRecordset rs = document->Database().OpenRecordset(S(table));
        rs.SetIndex(S("Main"));
        QList<qint32> keys;
        for (const Row& r : rowsOf(rs))
            keys << r.value(S("DataID")).ToLong();
        return keys;
    }

    // The files of the temporary folder other than the master data's working copy.
    QStringList LeftBehind() const
    {
        QStringList files = tempFiles();
        if (const clsDataMaster* master = clsDataMaster::Current())
            files.removeAll(QFileInfo(master->DataAccess().TempFileName()).fileName());
        return files;
    }

    bool HasPlaceholderSystem()
    {
        DaoRecordset rs = document->rs系統.Clone();
        rs.SetIndex(S("Main"));
        rs.Seek(S("="), -1);
        return !rs.NoMatch();
    }

    std::unique_ptr<clsDataDocument> document;
};

TEST_F(DocumentUpgradeTest, TheUsersSetBecomesTheDocumentsOwnAndEveryOtherRowSurvives)
{
    OpenMaster();
    Values room = {{"RoomID", 3}, {"Number", "101"}, {"Name", S("事務室")}, {"SeriesIDs", "2,2,2,2,2,2,2,2,2,2,2,2,2,2,2"},
                   {"LoadCalcNeedFlag", true}};
    const QString file = OlderDocument(S("user set"), [&](DaoDatabase& db) {
        setItem(db, 1, S("6"));
        setItem(db, 303, S("1"));
        addRow(db, "設計用温湿度", {{"DataID", 0}, {"MaxDB1", "30.0"}, {"MinDB1", "24.0"}});
        addRow(db, "設計用温湿度", {{"DataID", 1}, {"MaxDB1", "35.5"}, {"MinDB1", "27.5"}});
        addRow(db, "室管理", {{"ID", 3}, {"DataTypeID", 2}, {"Order", 1}, {"Name", S("101 事務室")}});
        addRow(db, "室", room);
        addRow(db, "室壁体", {{"RoomID", 3}, {"Order", 1}, {"DirectionID", 7}, {"WallID", 12}, {"Width", "5.4"}});
        addRow(db, "室壁体", {{"RoomID", 3}, {"Order", 2}, {"DirectionID", 1}, {"WallID", 14}, {"Height", "2.7"}});
        addRow(db, "系統", {{"ID", 1}, {"ParentID", 0}, {"Name", S("建物集計")}, {"Order", 1}});
        addRow(db, "系統", {{"ID", 2}, {"ParentID", 1}, {"Name", S("系統 1")}, {"Order", 2}});
        addRow(db, "室負荷", {{"RoomID", 3}, {"SeriesIndex", 0}, {"SeasonID", 1}, {"Time", 14}, {"Glass", 1200}});
    });

    ScriptedMessageBox box;
    ASSERT_TRUE(Open(file));
    EXPECT_TRUE(box.Messages().isEmpty());
    EXPECT_EQ(document->FileVersion(), S("4.00.0003"));
    EXPECT_FALSE(document->DataAccess().Modified());

    // Only the user's set is left, under key 0.
    const QList<Row> design = Rows("設計用温湿度");
    ASSERT_EQ(design.size(), 1);
    EXPECT_EQ(design[0].value(S("DataID")), DaoValue(0));
    EXPECT_EQ(design[0].value(S("MaxDB1")), DaoValue("35.5"));
    EXPECT_EQ(design[0].value(S("MinDB1")), DaoValue("27.5"));

    // The general items, the new ones added in the order of the migration.
    QList<qint32> order;
    QMap<qint32, QString> items;
    for (const Row& r : Rows("一般データ")) {
        order << r.value(S("ID")).ToLong();
        items.insert(r.value(S("ID")).ToLong(), r.value(S("Value")).ToText());
    }
    EXPECT_EQ(order, (QList<qint32>{1, 303, 302, 351, 350, 304, 352, 305, 353, 306, 354, 307, 355, 308, 356, 309, 357}));
    EXPECT_EQ(items.value(1), S("6"));
    EXPECT_EQ(items.value(302), S("1"));
    EXPECT_EQ(items.value(303), S("0"));
    EXPECT_EQ(items.value(350), S("1"));
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(items.value(350 + k), S("(ユーザーデータ)")) << k;
        if (k > 1) {
            EXPECT_EQ(items.value(302 + k), S("0")) << k;
        }
    }

    // The rest of the document, row by row.
    const QList<Row> rooms = Rows("室");
    ASSERT_EQ(rooms.size(), 1);
    for (const auto& [field, value] : room)
        EXPECT_EQ(rooms[0].value(S(field)), value) << field;
    EXPECT_EQ(rooms[0].value(S("DirHeatStoreValues")), DaoValue(QString())); // new field: empty
    const QList<Row> walls = Rows("室壁体");
    ASSERT_EQ(walls.size(), 2);
    EXPECT_EQ(walls[0].value(S("WallID")), DaoValue(12));
    EXPECT_EQ(walls[0].value(S("Width")), DaoValue("5.4"));
    EXPECT_EQ(walls[1].value(S("DirectionID")), DaoValue(1));
    EXPECT_EQ(walls[1].value(S("Height")), DaoValue("2.7"));
    EXPECT_EQ(Rows("室管理").size(), 1);
    EXPECT_EQ(Rows("系統").size(), 2);
    ASSERT_EQ(Rows("室負荷").size(), 1);
    EXPECT_EQ(Rows("室負荷")[0].value(S("Glass")), DaoValue(1200));
    EXPECT_TRUE(Rows("印刷").isEmpty()); // not in the older file: the template's empty table

    // One working copy, the upgraded one.
    ASSERT_EQ(LeftBehind().size(), 1);
    EXPECT_EQ(document->DataAccess().TempFileName(), QDir(tempFolder()).filePath(LeftBehind().first()));
}

TEST_F(DocumentUpgradeTest, AMasterLocationKeepsItsSetAndRecordsWhichStatisticsItCameFrom)
{
    clsDataMaster& master = OpenMaster();
    DaoRecordset a = master.rs設計用温湿度.Clone();
    DaoRecordset b = master.rs設計用温湿度1981_2000.Clone();
    a.SetIndex(S("Main"));
    b.SetIndex(S("Main"));
    a.Seek(S("="), 13000);
    b.Seek(S("="), 13000);
    ASSERT_FALSE(a.NoMatch() || b.NoMatch());

    struct Case
    {
        const char* name;
        std::function<Values()> row; // the key-0 row
        std::optional<QString> item350;
        QString expected350;
    };
    const Case cases[] = {
        {"as the main statistics", [&] { return designRow(0, a); }, std::nullopt, S("1")},
        {"as 1981-2000", [&] { return designRow(0, b); }, std::nullopt, S("2")},
        {"as neither", [&] { Values v = designRow(0, b); v.append(QPair<const char*, DaoValue>("X3", "0.0099")); return v; }, std::nullopt, S("1")},
        {"with its item 350", [&] { return designRow(0, b); }, S("1"), S("1")},
    };
    for (const Case& c : cases) {
        const QString file = OlderDocument(S(c.name), [&](DaoDatabase& db) {
            setItem(db, 303, S("13000"));
            if (c.item350)
                setItem(db, 350, *c.item350);
            addRow(db, "設計用温湿度", c.row());
            addRow(db, "設計用温湿度", {{"DataID", 1}, {"MaxDB1", "36"}});
        });
        ScriptedMessageBox box;
        ASSERT_TRUE(Open(file)) << c.name;
        EXPECT_EQ(Keys("設計用温湿度"), (QList<qint32>{0})) << c.name;
        EXPECT_EQ(Item(303), S("13000")) << c.name;
        EXPECT_EQ(Item(351), S("東京")) << c.name;
        EXPECT_EQ(Item(350), c.expected350) << c.name;
    }
}

TEST_F(DocumentUpgradeTest, LocationItemsTableByTable)
{
    OpenMaster();
    const QString file = OlderDocument(S("kinds"), [&](DaoDatabase& db) {
        setItem(db, 302, S("2"));
        // Kind 1: a set of the user's own data (above 99999), both sets held.
        setItem(db, 303, S("100003"));
        addRow(db, "設計用温湿度", {{"DataID", 0}, {"MaxDB1", "33"}});
        addRow(db, "設計用温湿度", {{"DataID", 1}, {"MaxDB1", "34"}});
        // Kind 2: the user's set, but only that one is held: left as it is.
        setItem(db, 304, S("1"));
        addRow(db, "設計用温湿度時刻別", {{"DataID", 1}, {"SeasonID", 1}, {"TempTypeID", 1}, {"Value1", "25"}});
        // Kind 3: a location the master data does not know.
        setItem(db, 305, S("99998"));
        // Kind 4: the user's set in both sun tables.
        setItem(db, 306, S("1.0"));
        for (int key : {0, 1}) {
            for (int type : {1, 2})
                addRow(db, "太陽位置", {{"DataID", key}, {"SeasonID", 1}, {"TypeID", type}, {"Value12", key ? "60" : "50"}});
            addRow(db, "見掛けの太陽高度の正接と方位角",
                   {{"DataID", key}, {"SeasonID", 1}, {"DirectionID", 7}, {"AngleTypeID", 1}, {"Value12", key ? "1.1" : "0.9"}});
        }
        // Kind 5: a master location, both sets held.
        setItem(db, 307, S("1000"));
        addRow(db, "実効温度差ETD", {{"DataID", 0}, {"SeasonID", 1}, {"WallTypeID", 1}, {"DirectionID", 7}, {"Value14", "9"}});
        addRow(db, "実効温度差ETD", {{"DataID", 1}, {"SeasonID", 1}, {"WallTypeID", 1}, {"DirectionID", 7}, {"Value14", "7"}});
        // Kinds 6 and 7 carry names of their own already: they are replaced.
        setItem(db, 308, S("1"));
        setItem(db, 356, S("古い名前"));
        setItem(db, 357, S("古い名前"));
        // A damaged location value is read clamped.
        setItem(db, 309, S("1e99"));
    });
    ScriptedMessageBox box;
    ASSERT_TRUE(Open(file));
    EXPECT_TRUE(box.Messages().isEmpty());

    EXPECT_EQ(Item(302), S("2"));

    EXPECT_EQ(Keys("設計用温湿度"), (QList<qint32>{0}));
    EXPECT_EQ(Rows("設計用温湿度")[0].value(S("MaxDB1")), DaoValue("33"));
    EXPECT_EQ(Item(303), S("100003"));
    EXPECT_EQ(Item(351), S("(ユーザーデータ)"));
    EXPECT_EQ(Item(350), S("1"));

    EXPECT_EQ(Keys("設計用温湿度時刻別"), (QList<qint32>{1}));
    EXPECT_EQ(Item(304), S("0"));
    EXPECT_EQ(Item(352), S("(ユーザーデータ)"));

    EXPECT_EQ(Item(305), S("99998"));
    EXPECT_EQ(Item(353), S("(ユーザー設定)"));

    EXPECT_EQ(Keys("太陽位置"), (QList<qint32>{0, 0}));
    for (const Row& r : Rows("太陽位置"))
        EXPECT_EQ(r.value(S("Value12")), DaoValue("60"));
    EXPECT_EQ(Keys("見掛けの太陽高度の正接と方位角"), (QList<qint32>{0}));
    EXPECT_EQ(Rows("見掛けの太陽高度の正接と方位角")[0].value(S("Value12")), DaoValue("1.1"));
    EXPECT_EQ(Item(306), S("0"));
    EXPECT_EQ(Item(354), S("(ユーザーデータ)"));

    EXPECT_EQ(Keys("実効温度差ETD"), (QList<qint32>{0}));
    EXPECT_EQ(Rows("実効温度差ETD")[0].value(S("Value14")), DaoValue("9"));
    EXPECT_EQ(Item(355), S("札幌"));

    EXPECT_EQ(Item(308), S("0"));
    EXPECT_EQ(Item(356), S("(ユーザーデータ)"));
    EXPECT_EQ(Item(309), S("1e99"));
    EXPECT_EQ(Item(357), S("(ユーザーデータ)"));
}

TEST_F(DocumentUpgradeTest, ThePlaceholderSystemStaysOnlyWhileARoomNamesIt)
{
    OpenMaster();
    struct Case
    {
        const char* seriesIDs; // nullptr: no room
        bool kept;
    };
    const Case cases[] = {
        {nullptr, false},
        {"", false},
        {"2,2,2,2,2,2,2,2,2,2,2,2,2,2,2", false},
        {"-1", true},                             // zone 0
        {"-1.0,0", true},                         // read as a number
        {"0,-1", true},                           // zone 1
        {"0,0,-1", true},                         // zone 2
        {"0,0,0,-1", true},                       // zone 3
        {"0,0,0,0,0,0,0,-1", true},               // a direction while zone 3 is unset
        {"0,0,0,5,0,0,0,-1", false},              // zone 3 set: directions do not count
        {"0,5,-1", false},                        // zone 1 set: zone 2 does not count
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1", true}, // zone 14
        {"5,0,0,0,0,0,0,0,0,0,0,0,0,0,-1", false}, // zone 0 set: zone 14 does not count
        {"0,1e999,-1", false},                    // an overflowing entry counts as set
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString file = OlderDocument(QStringLiteral("series %1").arg(++n), [&](DaoDatabase& db) {
            addRow(db, "系統", {{"ID", -1}, {"ParentID", 0}, {"Name", S("未設定")}, {"Order", 0}});
            addRow(db, "系統", {{"ID", 1}, {"ParentID", 0}, {"Name", S("建物集計")}, {"Order", 1}});
            addRow(db, "系統", {{"ID", 2}, {"ParentID", 1}, {"Name", S("系統 1")}, {"Order", 2}});
            if (c.seriesIDs) {
                addRow(db, "室", {{"RoomID", 3}, {"SeriesIDs", QString::fromLatin1(c.seriesIDs)}});
                addRow(db, "室", {{"RoomID", 4}, {"SeriesIDs", "2"}});
            }
        });
        ScriptedMessageBox box;
        ASSERT_TRUE(Open(file)) << (c.seriesIDs ? c.seriesIDs : "no room");
        EXPECT_EQ(HasPlaceholderSystem(), c.kept) << (c.seriesIDs ? c.seriesIDs : "no room");
        EXPECT_EQ(Rows("系統").size(), c.kept ? 3 : 2);
    }
}

TEST_F(DocumentUpgradeTest, TheCurrentVersionIsOpenedUnchanged)
{
    OpenMaster();
    const QString file = OlderDocument(S("current"), [&](DaoDatabase& db) {
        setItem(db, 303, S("1"));
        addRow(db, "設計用温湿度", {{"DataID", 0}, {"MaxDB1", "30"}});
        addRow(db, "設計用温湿度", {{"DataID", 1}, {"MaxDB1", "35"}});
        addRow(db, "系統", {{"ID", -1}, {"ParentID", 0}, {"Name", S("未設定")}, {"Order", 0}});
    }, S("4.10.0001"));
    ScriptedMessageBox box;
    ASSERT_TRUE(Open(file));
    EXPECT_EQ(Keys("設計用温湿度"), (QList<qint32>{0, 1}));
    EXPECT_EQ(Rows("一般データ").size(), 1);
    EXPECT_EQ(Item(303), S("1"));
    EXPECT_TRUE(HasPlaceholderSystem());
}

TEST_F(DocumentUpgradeTest, ANewerVersionIsRefused)
{
    const QString file = OlderDocument(S("newer"), [](DaoDatabase&) {}, S("4.10.0002"));
    ScriptedMessageBox box;
    EXPECT_FALSE(Open(file));
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_EQ(box.Messages()[0].prompt, S("ファイル名: \t") + file + S("\r\n形式: \t4.10.0002\r\n\r\n")
                                             + S("上記のファイル形式はサポートしていません。読み込みを中止します。"));
    EXPECT_EQ(box.Messages()[0].style, MessageBoxService::Critical);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(DocumentUpgradeTest, AnImportThatDoesNotFinishCancelsTheOpenAndLeavesNothing)
{
    OpenMaster();
    // The older file keeps a wall's construction as a text the current format
    // cannot take; the user gives up in the import's error box.
    const QString file = OlderDocument(S("broken"), [&](DaoDatabase& db) {
        addRow(db, "室壁体", {{"RoomID", 3}, {"Order", 1}, {"WallID", "abc"}});
    }, S("4.00.0003"), S("  field WallID Long\n  field GlassRoofID Long\n|  field WallID Text\n  field GlassRoofID Long\n"));
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel});
    EXPECT_FALSE(Open(file));
    ASSERT_EQ(box.Messages().size(), 2);
    EXPECT_EQ(box.Messages()[0].style, MessageBoxService::RetryCancel | MessageBoxService::Exclamation);
    EXPECT_EQ(box.Messages()[1].prompt, S("ファイルのバージョンアップに失敗しましたので、読み込みを中止します。"));
    EXPECT_EQ(box.Messages()[1].style, MessageBoxService::Critical);
    EXPECT_TRUE(LeftBehind().isEmpty());
}

TEST_F(DocumentUpgradeTest, AFailingMigrationLeavesNoWorkingCopyBehind)
{
    // Without master data the location of item 303 cannot be named: the
    // migration fails, the open reports it and the user gives up.
    const QString file = OlderDocument(S("no master"), [&](DaoDatabase& db) { setItem(db, 303, S("13000")); });
    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel});
    EXPECT_FALSE(Open(file));
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_EQ(box.Messages()[0].style & 7, MessageBoxService::RetryCancel);
    EXPECT_TRUE(tempFiles().isEmpty());

    // With the master data open the same file opens.
    OpenMaster();
    ASSERT_TRUE(Open(file));
    EXPECT_EQ(Item(351), S("東京"));
    EXPECT_EQ(LeftBehind().size(), 1);
}

TEST_F(DocumentUpgradeTest, LocationTableStepsOnTheirOwn)
{
    // UpgradeLocationTable keeps the other row sets of a table alone.
    const QString db = path(S("steps.db"));
    buildDatabase(db, schemaText("document.schema"));
    DaoDatabase d = DaoDatabase::Open(db, true, false);
    for (int key : {0, 1, 2})
        addRow(d, "設計用地中温度", {{"DataID", key}, {"Value1", QString::number(key)}});
    clsDataDocumentUpgrade::UpgradeLocationTable(d, 1, 6);
    QList<qint32> keys;
    QStringList values;
    DaoRecordset rs = d.OpenRecordset(S("設計用地中温度"));
    rs.SetIndex(S("Main"));
    for (const Row& r : rowsOf(rs)) {
        keys << r.value(S("DataID")).ToLong();
        values << r.value(S("Value1")).ToText();
    }
    EXPECT_EQ(keys, (QList<qint32>{0, 2}));
    EXPECT_EQ(values, (QStringList{S("1"), S("2")}));
    rs.Close();
    d.Close();
}

TEST_F(DocumentUpgradeTest, AnUpgradeIntoAFullTemporaryFolderSaysSoAndLeavesNothing)
{
    OpenMaster();
    const QString file = OlderDocument(S("old"), [](DaoDatabase&) {});
    // Room for the unpacked working copy of the older document, none for
    // the larger template the upgrade copies next.
    const QString unpackedFile = path(S("unpacked.db"));
    ASSERT_TRUE(clsFileAccess().FileToDatabase(file, unpackedFile, nullptr));
    const qint64 unpacked = QFileInfo(unpackedFile).size();
    const qint64 templateSize = QFileInfo(builtFile("KelDocument.qvdat")).size();
    ASSERT_LT(unpacked, templateSize);

    ScriptedMessageBox box;
    box.Answer({MessageBoxService::Cancel});
    {
        FileSizeLimit full(templateSize - 1);
        EXPECT_FALSE(Open(file));
    }
    ASSERT_EQ(box.Messages().size(), 1);
    const QString prompt = box.Messages()[0].prompt;
    EXPECT_TRUE(prompt.startsWith(S("一時フォルダ '") + tempFolder()
                                  + S("' に作業用のファイルを作成できません。一時フォルダのディスクの空き領域が不足しています。")))
        << prompt.toStdString();
    EXPECT_EQ(document->DataAccess().LastFailure(), clsDataAccess::Failure::TempFolder);
    EXPECT_TRUE(LeftBehind().isEmpty());
}

} // namespace
