// The row sources of the master data: every table parses with its header,
// keys are unique, ascending and within the supplied-ID range, texts fit,
// and the tables refer to each other consistently.
#include "MasterContentSupport.h"
#include "platform/Cp932Codec.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <set>

using namespace mastercontent;

namespace {

QStringList numbered(const QString& word, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << word + QString::number(i);
    return l;
}

struct TableSpec {
    QString name;
    QStringList header;
    QStringList key;  // fields of the unique key, in index order
};

std::vector<TableSpec> specs()
{
    const QStringList designTemp = {"AreaPointID", "MinDB1", "MaxDB1", "X1", "X2", "X3", "MinDB3",
                                    "MaxDB3", "PatternDB1", "PatternDB3", "MonthMaxDB8",
                                    "MonthMaxDB10", "MonthAvgDB8", "MonthAvgDB10", "MonthAvgRH8",
                                    "MonthAvgRH10", "MonthAvgMinDB"};
    QStringList occupant = {"ID", "Order", "Name", "Example"};
    for (const char* kind : {"SH", "LH"})
        for (int s = 1; s <= 3; ++s)
            for (int k = 1; k <= 4; ++k)
                occupant << QString::fromLatin1(kind) + QString::number(s * 10 + k);
    return {
        {"Information", {"AppName", "Version", "Name", "User", "comment", "CreateDate"}, {}},
        {"一般データ", {"ID", "Value"}, {"ID"}},
        {"都道府県", {"PrefectureCode", "Name"}, {"PrefectureCode"}},
        {"地点", {"AreaPointID", "Name", "Ido", "Keido"}, {"AreaPointID"}},
        {"気象地区",
         {"AreaPointID", "Order", "AirTempAreaPointID", "AirTempTimeAreaPointID",
          "GlassSunlightAreaPointID", "SunAngleAreaPointID", "ETDAreaPointID",
          "GroundTempAreaPointID", "DirStoreHeatAreaPointID"},
         {"AreaPointID"}},
        {"設計用温湿度", designTemp, {"AreaPointID"}},
        {"設計用温湿度1981_2000", designTemp, {"AreaPointID"}},
        {"無次元化日変動率", QStringList{"KindID", "PatternID", "Name"} + numbered("Value", 1, 24),
         {"KindID", "PatternID"}},
        {"設計用温湿度時刻別", QStringList{"AreaPointID", "SeasonID", "TempTypeID"} + numbered("Value", 1, 24),
         {"AreaPointID", "SeasonID", "TempTypeID"}},
        {"ガラス窓標準日射熱取得",
         QStringList{"AreaPointID", "GlassTypeID", "SeasonID", "DirectionID"} + numbered("Value", 5, 19),
         {"AreaPointID", "GlassTypeID", "SeasonID", "DirectionID"}},
        {"太陽位置", QStringList{"AreaPointID", "SeasonID", "TypeID"} + numbered("Value", 5, 19),
         {"AreaPointID", "SeasonID", "TypeID"}},
        {"見掛けの太陽高度の正接と方位角",
         QStringList{"AreaPointID", "SeasonID", "DirectionID", "AngleTypeID"} + numbered("Value", 5, 19),
         {"AreaPointID", "SeasonID", "DirectionID", "AngleTypeID"}},
        {"実効温度差ETD",
         QStringList{"AreaPointID", "SeasonID", "WallTypeID", "DirectionID"} + numbered("Value", 1, 24),
         {"AreaPointID", "SeasonID", "WallTypeID", "DirectionID"}},
        {"設計用地中温度", QStringList{"AreaPointID"} + numbered("Value", 1, 8), {"AreaPointID"}},
        {"方位蓄熱負荷の特性値",
         {"AreaPointID", "Base", "Interior1", "Interior2", "Interior3", "Perimeter1", "Perimeter2",
          "Perimeter3"},
         {"AreaPointID"}},
        {"ガラス種別",
         {"ID", "Order", "Name", "SubName1", "SubName2", "GlassTypeID", "SCBase1", "SCBase2",
          "SCBase3", "SCReferenceValue", "SC1", "SC2", "SC3", "K1", "K2"},
         {"ID"}},
        {"壁体材料", {"ID", "Order", "Name", "λ", "R", "GroundFlag", "PictureFileTitle"}, {"ID"}},
        {"名称データ", {"TypeID", "ID", "Name"}, {"TypeID", "ID"}},
        {"すきま風_扉開閉法_冷房", {"RoomTypeID", "Value1", "Value2"}, {"RoomTypeID"}},
        {"すきま風_扉開閉法_暖房", QStringList{"hID", "DtID", "DoorID"} + numbered("Value", 1, 4),
         {"hID", "DtID", "DoorID"}},
        {"すきま風_窓面積法", QStringList{"ShapeID", "AirtightnessID"} + numbered("Value", 1, 4),
         {"ShapeID", "AirtightnessID"}},
        {"すきま風_すきま長法", QStringList{"ShapeID", "AirtightnessID"} + numbered("Value", 1, 4),
         {"ShapeID", "AirtightnessID"}},
        {"人体発生熱", occupant, {"ID"}},
        {"非空調室条件_隣室温度差係数", {"ID", "Order", "Name", "Expression1", "Expression2"}, {"ID"}},
        {"非空調室条件_隣室温度",
         {"ID", "Order", "Name", "AdjoiningRoomTemp1", "AdjoiningRoomTemp2", "AdjoiningRoomTemp3"},
         {"ID"}},
        {"室内発熱スケジュール", {"ID", "Order", "Name", "Note"}, {"ID"}},
        {"室内発熱スケジュール詳細", QStringList{"ID", "DataType"} + numbered("Value", 1, 24),
         {"ID", "DataType"}},
    };
}

// The key of a row as a tuple of numbers, or of texts for text keys.
std::vector<QString> keyOf(const Table& t, size_t r, const QStringList& key)
{
    std::vector<QString> k;
    for (const QString& f : key)
        k.push_back(t.text(r, f));
    return k;
}

bool keyLess(const std::vector<QString>& a, const std::vector<QString>& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        bool na = false, nb = false;
        const long long x = a[i].toLongLong(&na), y = b[i].toLongLong(&nb);
        if (na && nb) {
            if (x != y)
                return x < y;
        } else if (a[i] != b[i]) {
            return a[i] < b[i];
        }
    }
    return false;
}

std::set<long long> idsOf(const Table& t, const QString& field)
{
    std::set<long long> s;
    for (size_t r = 0; r < t.rows.size(); ++r)
        s.insert(t.integer(r, field));
    return s;
}

}  // namespace

TEST(MasterContent, EveryTableParsesWithItsHeaderAndKeysAreUniqueAscendingAndInRange)
{
    const auto all = specs();
    ASSERT_EQ(all.size(), 27u);  // every table of the master data file
    for (const TableSpec& table : all) {
        SCOPED_TRACE(table.name.toStdString());
        const Table t = loadTable(table.name);
        ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();
        EXPECT_EQ(t.header, table.header);
        for (size_t r = 1; r < t.rows.size() && !table.key.isEmpty(); ++r) {
            const auto prev = keyOf(t, r - 1, table.key), cur = keyOf(t, r, table.key);
            EXPECT_TRUE(keyLess(prev, cur)) << "row " << r << " not after row " << r - 1;
        }
        for (size_t r = 0; r < t.rows.size(); ++r) {
            for (const QString& f : table.key) {
                EXPECT_FALSE(t.isNull(r, f)) << "Null key, row " << r;
                bool ok = false;
                const long long v = t.text(r, f).toLongLong(&ok);
                if (ok && (f == "ID" || f == "AreaPointID")) {
                    EXPECT_GE(v, 1);
                    EXPECT_LE(v, 99999);
                }
            }
        }
    }
}

TEST(MasterContent, ReaderKeepsNullApartFromEmptyTextAndRejectsBrokenFiles)
{
    const Table t = parseCsv("x", "A,B,C\n1,,\"\"\n\"a,\"\"b\"\"\",x,\"l1\nl2\"\n");
    ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_TRUE(t.isNull(0, "B"));
    EXPECT_FALSE(t.isNull(0, "C"));
    EXPECT_EQ(t.text(0, "C"), QString());
    EXPECT_EQ(t.text(1, "A"), QString("a,\"b\""));
    EXPECT_EQ(t.text(1, "C"), QString("l1\nl2"));
    const char* broken[] = {"A,B\n1\n", "A,B\r\n1,2\r\n", "A,B\n1,\"2\n", "A,B\n1,2", "A\nx\"y\n",
                            "\xEF\xBB\xBF" "A\n1\n"};
    for (const char* b : broken)
        EXPECT_FALSE(parseCsv("x", b).error.isEmpty()) << b;
}

TEST(MasterContent, TextsFitTheirFieldsInCodePage932)
{
    // Names are shown in lists and stored in Text fields of 50 characters at
    // most; formulas, notes and schedule names likewise.
    const std::map<QString, QStringList> fields = {
        {"都道府県", {"Name"}}, {"地点", {"Name"}}, {"無次元化日変動率", {"Name"}},
        {"ガラス種別", {"Name", "SubName1", "SubName2"}}, {"壁体材料", {"Name", "PictureFileTitle"}},
        {"名称データ", {"Name"}}, {"人体発生熱", {"Name", "Example"}},
        {"非空調室条件_隣室温度差係数", {"Name", "Expression1", "Expression2"}},
        {"非空調室条件_隣室温度", {"Name"}}, {"室内発熱スケジュール", {"Name", "Note"}},
    };
    for (const auto& [name, cols] : fields) {
        const Table t = loadTable(name);
        ASSERT_TRUE(t.error.isEmpty()) << name.toStdString();
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (const QString& c : cols) {
                const QString s = t.text(r, c);
                EXPECT_LE(Cp932Codec::byteLength(s), 50) << name.toStdString() << " " << s.toStdString();
                EXPECT_FALSE(Cp932Codec::encode(s).contains('?')) << s.toStdString();
            }
    }
}

TEST(MasterContent, LocationsCarryTheCollectionsIdsNamesAndPrefectures)
{
    const Table pts = loadTable("地点");
    const Table prefs = loadTable("都道府県");
    ASSERT_EQ(prefs.rows.size(), 47u);
    QSet<QString> codes;
    for (size_t r = 0; r < prefs.rows.size(); ++r)
        codes.insert(prefs.text(r, "PrefectureCode"));
    EXPECT_TRUE(codes.contains("01") && codes.contains("13") && codes.contains("47"));
    std::map<long long, QString> names;
    for (size_t r = 0; r < pts.rows.size(); ++r) {
        const long long id = pts.integer(r, "AreaPointID");
        names[id] = pts.text(r, "Name");
        // the prefecture is the first two digits of the ID written with five digits
        EXPECT_TRUE(codes.contains(QString::asprintf("%05lld", id).left(2))) << id;
        // degrees.minutes: the minutes part is below 60, Japan's extent
        for (const char* f : {"Ido", "Keido"}) {
            const double v = pts.number(r, f);
            const double minutes = std::round((v - std::floor(v)) * 100.0);
            EXPECT_LT(minutes, 60.0) << id << f;
        }
        EXPECT_GT(pts.number(r, "Ido"), 24.0);
        EXPECT_LT(pts.number(r, "Ido"), 46.0);
        EXPECT_GT(pts.number(r, "Keido"), 122.0);
        EXPECT_LT(pts.number(r, "Keido"), 146.0);
    }
    // every station of the reference collection, under the collection's IDs:
    // the prefecture's observatory is NN000, its other stations NN001 on
    EXPECT_EQ(names.size(), 151u);
    const std::pair<long long, const char*> cases[] = {
        {13000, "東京"}, {1000, "札幌"}, {1001, "稚内"}, {4000, "仙台"}, {11000, "熊谷"}, {12001, "千葉"},
        {23000, "名古屋"}, {27000, "大阪"}, {35000, "下関"}, {35002, "山口"}, {40000, "福岡"},
        {46005, "名瀬"}, {47000, "那覇"}, {47007, "石垣島"}};
    for (const auto& [id, name] : cases)
        EXPECT_EQ(names[id], QString::fromUtf8(name)) << id;
    const Table dist = loadTable("気象地区");
    EXPECT_EQ(idsOf(dist, "AreaPointID").size(), names.size());
    for (size_t r = 0; r < dist.rows.size(); ++r)
        EXPECT_TRUE(names.count(dist.integer(r, "AreaPointID")));
}

TEST(MasterContent, EveryDistrictReferencePointsAtALocationWithThatFamilysData)
{
    const Table dist = loadTable("気象地区");
    const std::vector<std::pair<QString, QString>> families = {
        {"AirTempAreaPointID", "設計用温湿度"},
        {"AirTempTimeAreaPointID", "設計用温湿度時刻別"},
        {"GlassSunlightAreaPointID", "ガラス窓標準日射熱取得"},
        {"SunAngleAreaPointID", "太陽位置"},
        {"ETDAreaPointID", "実効温度差ETD"},
        {"GroundTempAreaPointID", "設計用地中温度"},
        {"DirStoreHeatAreaPointID", "方位蓄熱負荷の特性値"},
    };
    const std::set<long long> angles = idsOf(loadTable("見掛けの太陽高度の正接と方位角"), "AreaPointID");
    const std::set<long long> the1981 = idsOf(loadTable("設計用温湿度1981_2000"), "AreaPointID");
    for (const auto& [field, table] : families) {
        SCOPED_TRACE(field.toStdString());
        const std::set<long long> have = idsOf(loadTable(table), "AreaPointID");
        for (size_t r = 0; r < dist.rows.size(); ++r) {
            const long long ref = dist.integer(r, field);
            if (have.empty()) {
                // a family without supplied data: the district names none
                EXPECT_EQ(ref, 0) << dist.integer(r, "AreaPointID");
                continue;
            }
            EXPECT_TRUE(have.count(ref)) << dist.integer(r, "AreaPointID") << " -> " << ref;
            if (field == "SunAngleAreaPointID") {
                EXPECT_TRUE(angles.count(ref));
            }
            if (field == "AirTempAreaPointID") {
                EXPECT_TRUE(the1981.count(ref));  // both statistic sets serve the district
            }
        }
    }
    // a location that has a family's data serves itself
    for (const auto& [field, table] : families) {
        const std::set<long long> have = idsOf(loadTable(table), "AreaPointID");
        for (size_t r = 0; r < dist.rows.size(); ++r) {
            const long long id = dist.integer(r, "AreaPointID");
            if (have.count(id)) {
                EXPECT_EQ(dist.integer(r, field), id) << field.toStdString();
            }
        }
    }
    // the nearest city of the location's own forecast district, else the
    // nearest city at all: ETD (the city that also lends a station its summer
    // design day) and ground temperatures; design temperatures and hourly
    // values are the location's own
    struct Case {
        long long id, climate, ground;
    };
    const Case cases[] = {
        {1001, 1000, 1000},     // 稚内: 札幌 (北海道)
        {2000, 4000, 4000},     // 青森: 仙台 (東北)
        {20000, 13000, 20002},  // 長野: 東京 and 松本 (関東甲信)
        {15000, 4000, 17000},   // 新潟: no design city in 北陸, the nearest is 仙台; 金沢 in 北陸
        {17000, 23000, 17000},  // 金沢: 名古屋 nearest, its own ground data
        {35000, 40000, 40000},  // 下関: 福岡 (九州北部 includes 山口県)
        {34000, 40000, 34000},  // 広島: none in 中国, 福岡 is nearer than 大阪
        {37000, 27000, 37000},  // 高松: 大阪
        {46000, 40000, 40000},  // 鹿児島: none in 九州南部・奄美, 福岡 nearest
        {46005, 47000, 47000},  // 名瀬 (奄美): 那覇 nearest
        {47007, 47000, 47000},  // 石垣島: 那覇
    };
    std::map<long long, size_t> row;
    for (size_t r = 0; r < dist.rows.size(); ++r)
        row[dist.integer(r, "AreaPointID")] = r;
    for (const Case& c : cases) {
        ASSERT_TRUE(row.count(c.id)) << c.id;
        const size_t r = row[c.id];
        EXPECT_EQ(dist.integer(r, "ETDAreaPointID"), c.climate) << c.id;
        for (const char* f : {"AirTempAreaPointID", "AirTempTimeAreaPointID"})
            EXPECT_EQ(dist.integer(r, f), c.id) << c.id << " " << f;
        EXPECT_EQ(dist.integer(r, "GroundTempAreaPointID"), c.ground) << c.id;
        EXPECT_EQ(dist.integer(r, "SunAngleAreaPointID"), c.id);
    }
}

TEST(MasterContent, ClimateDataSetsAreComplete)
{
    struct Count {
        const char* table;
        size_t perLocation;
    };
    const Count counts[] = {{"設計用温湿度時刻別", 6}, {"ガラス窓標準日射熱取得", 30}, {"太陽位置", 4},
                            {"見掛けの太陽高度の正接と方位角", 22}, {"実効温度差ETD", 60}};
    for (const Count& c : counts) {
        const Table t = loadTable(c.table);
        std::map<long long, size_t> n;
        for (size_t r = 0; r < t.rows.size(); ++r)
            ++n[t.integer(r, "AreaPointID")];
        ASSERT_FALSE(n.empty()) << c.table;
        for (const auto& [id, k] : n)
            EXPECT_EQ(k, c.perLocation) << c.table << " " << id;
    }
    // the autumn rows carry only the directions the design page shows
    const Table g = loadTable("ガラス窓標準日射熱取得");
    for (size_t r = 0; r < g.rows.size(); ++r)
        if (g.integer(r, "SeasonID") == 2) {
            EXPECT_TRUE(QSet<long long>({1, 2, 6, 7, 8}).contains(g.integer(r, "DirectionID")));
        }
    // no value of a climate table is Null (the design page shows each as text)
    for (const char* name : {"設計用温湿度", "設計用温湿度1981_2000", "設計用温湿度時刻別", "ガラス窓標準日射熱取得",
                             "太陽位置", "見掛けの太陽高度の正接と方位角", "実効温度差ETD", "設計用地中温度"}) {
        const Table t = loadTable(name);
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (const QString& f : t.header)
                EXPECT_FALSE(t.isNull(r, f)) << name << " row " << r << " " << f.toStdString();
    }
}

TEST(MasterContent, CodeNamesAndInfiltrationTablesMatch)
{
    const Table names = loadTable("名称データ");
    std::map<long long, std::vector<long long>> byType;
    for (size_t r = 0; r < names.rows.size(); ++r) {
        EXPECT_FALSE(names.isNull(r, "Name"));
        byType[names.integer(r, "TypeID")].push_back(names.integer(r, "ID"));
    }
    for (const auto& [type, ids] : byType) {
        EXPECT_LT(type, 1001);
        // the dialogs place headings by ID, so IDs run 1, 2, 3, ... in list order
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(ids[i], static_cast<long long>(i + 1)) << "type " << type;
    }
    // every list a dialog shows has entries; the door dialogs are laid out
    // for 12 room kinds x 2 doors (cooling) and 2 doors x 3 heights x 3
    // temperature differences x 4 passer counts (heating)
    const std::pair<long long, size_t> sizes[] = {{1, 12}, {2, 2}, {11, 2}, {12, 3}, {13, 3}, {14, 4}};
    for (const auto& [type, n] : sizes)
        EXPECT_EQ(byType[type].size(), n) << type;
    for (long long type : {21, 22, 23, 31, 32, 33})
        EXPECT_FALSE(byType[type].empty()) << type;
    // the cooling door values are not supplied: no row claims one
    EXPECT_TRUE(loadTable("すきま風_扉開閉法_冷房").rows.empty());

    // window-area and crack-length: keys from lists 21/22 and 31/32, one
    // value field per wind velocity of list 23/33, every combination present
    const struct {
        const char* table;
        long long shape, tight, wind;
    } methods[] = {{"すきま風_窓面積法", 21, 22, 23}, {"すきま風_すきま長法", 31, 32, 33}};
    for (const auto& m : methods) {
        const Table t = loadTable(m.table);
        EXPECT_EQ(size_t(t.header.size()) - 2, byType[m.wind].size());
        EXPECT_EQ(t.rows.size(), byType[m.shape].size() * byType[m.tight].size());
        for (size_t r = 0; r < t.rows.size(); ++r) {
            double prev = 0;
            for (int v = 1; v <= int(byType[m.wind].size()); ++v) {
                const double q = t.number(r, QString("Value%1").arg(v));
                EXPECT_GT(q, prev) << m.table << " row " << r;  // more wind, more air
                prev = q;
            }
        }
    }
    // heating door table: 3 heights x 3 temperature differences x door types
    const Table door = loadTable("すきま風_扉開閉法_暖房");
    EXPECT_EQ(door.rows.size(), byType[12].size() * byType[13].size() * byType[11].size());
    for (size_t r = 0; r < door.rows.size(); ++r) {
        EXPECT_LE(door.integer(r, "hID"), 3);
        EXPECT_LE(door.integer(r, "DtID"), 3);
        // twice the passers, twice the air (within the rounding to whole L/s)
        EXPECT_NEAR(door.number(r, "Value2"), 2 * door.number(r, "Value1"), 1.0);
    }
}

// The glass classes say what the glass is, never another program's
// catalogue number alone; the rows documents already refer to keep their IDs
// and values; the list opens with the glasses in common use (clear float,
// clear and Low-E double glazing) before thick float and heat-reflecting
// glass; heat-reflecting glass multiplies the heat-reflecting glass's
// standard solar gain (kind 2), every other class the clear glass's.
TEST(MasterContent, GlassClassesAreNamedByWhatTheyAreAndCommonOnesComeFirst)
{
    const Table g = loadTable("ガラス種別");
    ASSERT_TRUE(g.error.isEmpty());
    std::map<long long, size_t> row;
    for (size_t r = 0; r < g.rows.size(); ++r) {
        row[g.integer(r, "ID")] = r;
        const QString name = g.text(r, "Name");
        EXPECT_FALSE(name.contains(QStringLiteral("newHASP"))) << name.toStdString();
        EXPECT_EQ(g.integer(r, "GlassTypeID"), name.contains(QString::fromUtf8("熱線反射")) ? 2 : 1)
            << name.toStdString();
    }
    struct Kept {
        long long id;
        const char* name;
        double sc1, k1;
    };
    const Kept kept[] = {
        {1, "透明フロート板ガラス 3mm", 1.00, 6.3}, {2, "透明フロート板ガラス 5mm", 0.97, 6.3},
        {3, "透明フロート板ガラス 6mm", 0.97, 6.3}, {4, "透明フロート板ガラス 8mm", 0.94, 6.3},
        {5, "透明フロート板ガラス 10mm", 0.92, 6.3}, {6, "透明フロート板ガラス 12mm", 0.90, 6.3},
        {7, "透明フロート板ガラス 15mm", 0.88, 6.3}, {8, "透明フロート板ガラス 19mm", 0.86, 6.3},
        {9, "熱線反射ガラス", 0.63, 6.0}, {10, "高遮蔽性能熱線反射ガラス", 0.29, 5.1},
    };
    for (const Kept& k : kept) {
        ASSERT_TRUE(row.count(k.id)) << k.id;
        const size_t r = row[k.id];
        EXPECT_EQ(g.text(r, "Name"), QString::fromUtf8(k.name)) << k.id;
        EXPECT_DOUBLE_EQ(g.number(r, "SC1"), k.sc1) << k.id;
        EXPECT_DOUBLE_EQ(g.number(r, "K1"), k.k1) << k.id;
    }
    auto order = [&](long long id) { return row.count(id) ? g.integer(row[id], "Order") : 0; };
    EXPECT_EQ(order(1), 1);
    for (long long common : {2, 3, 4, 11, 12, 13, 15, 17})   // float up to 8 mm, double glazing
        for (long long rare : {5, 6, 7, 8, 9, 10})            // thick float, heat-reflecting
            EXPECT_LT(order(common), order(rare)) << common << " before " << rare;
}

// A class named for a kind of glass carries no better K than the kind
// generally reaches: the argon Low-E double glazing and the Low-E triple
// glazing, whose computed U rests on a best-grade coating (emissivity 0.03),
// take the energy-efficiency standard's generic value for their kind and say
// so in their second sub-name; with a blind the K adds the blind's
// resistance as in every class.
TEST(MasterContent, ArgonAndTripleGlassClassesTakeTheStandardsK)
{
    const Table g = loadTable("ガラス種別");
    ASSERT_TRUE(g.error.isEmpty());
    struct Case {
        long long id;
        double k1, k2;
        const char* why;
    };
    const Case cases[] = {
        {16, 1.4, 1.3, "Low-E heat-shielding 6+Ar16+6: the standard's 1.4, not the computed 1.08"},
        {19, 0.9, 0.9, "Low-E triple 3+Ar12+3+Ar12+3: the standard's 0.90, not the computed 0.75"},
    };
    for (const Case& c : cases) {
        size_t r = 0;
        while (r < g.rows.size() && g.integer(r, "ID") != c.id)
            ++r;
        ASSERT_LT(r, g.rows.size()) << c.why;
        EXPECT_DOUBLE_EQ(g.number(r, "K1"), c.k1) << c.why;
        EXPECT_DOUBLE_EQ(g.number(r, "K2"), c.k2) << c.why;
        EXPECT_NEAR(1.0 / (1.0 / c.k1 + 0.0635), c.k2, 0.05) << c.why;
        EXPECT_TRUE(g.text(r, "SubName2").contains(QString::fromUtf8("省エネ基準"))) << c.why;
    }
}

TEST(MasterContent, MaterialsNameTheirPicturesAndSoils)
{
    const Table m = loadTable("壁体材料");
    const QString pictures = sourceDir() + "/resources/pictures/materials/";
    int soils = 0;
    for (size_t r = 0; r < m.rows.size(); ++r) {
        const QString pic = m.text(r, "PictureFileTitle");
        EXPECT_TRUE(QFileInfo::exists(pictures + pic)) << pic.toStdString();
        const bool soil = m.text(r, "GroundFlag") == "1";
        EXPECT_TRUE(m.text(r, "GroundFlag") == "1" || m.text(r, "GroundFlag") == "0");
        if (soil) {
            ++soils;
            EXPECT_GT(m.number(r, "λ"), 0.0);
        }
        // a material has either a conductivity or a fixed resistance
        EXPECT_NE(m.text(r, "λ").isEmpty(), m.text(r, "R").isEmpty()) << m.text(r, "Name").toStdString();
    }
    EXPECT_GE(soils, 5);
    // every picture file is one an SVG reader can take: an svg element
    for (const QFileInfo& fi : QDir(pictures).entryInfoList({"*.svg"}, QDir::Files)) {
        QFile f(fi.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_TRUE(b.contains("<svg") && b.contains("</svg>")) << fi.fileName().toStdString();
    }
}

TEST(MasterContent, GeneralDefaultsLetANewDocumentCompute)
{
    const Table g = loadTable("一般データ");
    std::map<long long, QString> items;
    for (size_t r = 0; r < g.rows.size(); ++r) {
        EXPECT_FALSE(g.isNull(r, "Value"));
        items[g.integer(r, "ID")] = g.text(r, "Value");
    }
    // the calculation hours and both sensible-heat factors
    EXPECT_FALSE(items[201].isEmpty());
    EXPECT_FALSE(items[202].isEmpty());
    for (const QString& h : items[201].split(',') + items[202].split(',')) {
        bool ok = false;
        const int v = h.toInt(&ok);
        EXPECT_TRUE(ok && v >= 1 && v <= 24 && h == QString::number(v)) << h.toStdString();
    }
    EXPECT_EQ(items[205].toDouble(), 1.0);
    EXPECT_EQ(items[206].toDouble(), 1.0);
    // Print margins [mm]: the header line (9 pt and its gap, about 6 mm) and
    // the footer line fit between their margins and the sheet, on portrait
    // paper (top 1005, bottom 1006) and on landscape paper (top 1007, bottom
    // 1008).
    for (int id = 1005; id <= 1010; ++id)
        EXPECT_GT(items[id].toInt(), 0) << id;
    for (int top : {1005, 1007})
        EXPECT_GE(items[top].toInt(), items[1009].toInt() + 6) << top;
    for (int bottom : {1006, 1008})
        EXPECT_GE(items[bottom].toInt(), items[1010].toInt() + 6) << bottom;
    // No weather district: a new document gets the district (and its climate
    // data) when the design page applies the last district used.
    EXPECT_FALSE(items.count(102));
    // the site's latitude is stored as the location's Ido
    const Table pts = loadTable("地点");
    for (size_t r = 0; r < pts.rows.size(); ++r)
        if (pts.integer(r, "AreaPointID") == 13000) {
            EXPECT_EQ(items[104], pts.text(r, "Ido"));
            EXPECT_EQ(items[103], pts.text(r, "Name"));
        }
    // the August and October normals of the site and the ETD city are those
    // of the chosen design-temperature data set
    const Table dc = loadTable("設計用温湿度");
    for (size_t r = 0; r < dc.rows.size(); ++r)
        if (dc.text(r, "AreaPointID") == items[303]) {
            EXPECT_DOUBLE_EQ(items[311].toDouble(), dc.number(r, "MonthAvgDB8"));
            EXPECT_DOUBLE_EQ(items[312].toDouble(), dc.number(r, "MonthAvgDB10"));
            EXPECT_EQ(items[313], items[311]);
            EXPECT_EQ(items[314], items[312]);
        }
    // the chosen data sets of the families exist in their tables
    const std::pair<long long, const char*> families[] = {
        {303, "設計用温湿度"}, {304, "設計用温湿度時刻別"}, {305, "ガラス窓標準日射熱取得"}, {306, "太陽位置"},
        {307, "実効温度差ETD"}, {308, "設計用地中温度"}, {309, "方位蓄熱負荷の特性値"}};
    for (const auto& [item, table] : families) {
        const long long id = items[item].toLongLong();
        const std::set<long long> have = idsOf(loadTable(table), "AreaPointID");
        if (have.empty()) {
            EXPECT_EQ(id, 0) << item;
        } else {
            EXPECT_TRUE(have.count(id)) << item;
        }
    }
    // the soil kind is a soil of the material list and its conductivity is item 402
    const Table m = loadTable("壁体材料");
    bool found = false;
    for (size_t r = 0; r < m.rows.size(); ++r)
        if (m.text(r, "ID") == items[401]) {
            found = true;
            EXPECT_EQ(m.text(r, "GroundFlag"), QString("1"));
            EXPECT_DOUBLE_EQ(m.number(r, "λ"), items[402].toDouble());
        }
    EXPECT_TRUE(found);
}

TEST(MasterContent, IndoorDataRowsAreUsable)
{
    // occupant heat: sensible + latent is the activity's total at every
    // breakpoint; sensible heat falls as the room gets warmer
    const Table h = loadTable("人体発生熱");
    ASSERT_GE(h.rows.size(), 4u);
    for (size_t r = 0; r < h.rows.size(); ++r) {
        const double total = h.number(r, "SH11") + h.number(r, "LH11");
        for (int s = 1; s <= 3; ++s)
            for (int k = 1; k <= 4; ++k) {
                const QString sk = QString::number(s * 10 + k);
                EXPECT_NEAR(h.number(r, "SH" + sk) + h.number(r, "LH" + sk), total, 0.5);
                if (k > 1) {
                    EXPECT_LE(h.number(r, "SH" + sk), h.number(r, "SH" + QString::number(s * 10 + k - 1)));
                }
            }
        // the breakpoints overlap: summer 22 degC = autumn 22 degC = winter 22 degC
        EXPECT_EQ(h.text(r, "SH11"), h.text(r, "SH22"));
        EXPECT_EQ(h.text(r, "SH22"), h.text(r, "SH33"));
    }
    // schedules: four profiles each, rates between 0 and 1
    const Table s = loadTable("室内発熱スケジュール");
    const Table d = loadTable("室内発熱スケジュール詳細");
    EXPECT_EQ(d.rows.size(), 4 * s.rows.size());
    for (size_t r = 0; r < d.rows.size(); ++r)
        for (int hr = 1; hr <= 24; ++hr) {
            const double v = d.number(r, QString("Value%1").arg(hr));
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
    // neighbouring rooms: formulas in the evaluator's variables only
    const Table f = loadTable("非空調室条件_隣室温度差係数");
    for (size_t r = 0; r < f.rows.size(); ++r)
        for (const char* e : {"Expression1", "Expression2"}) {
            QString x = f.text(r, e);
            x.remove("to").remove("tr");
            for (QChar c : x)
                EXPECT_TRUE(c.isDigit() || QString("+-*/^(). ").contains(c)) << f.text(r, e).toStdString();
        }
}

// The apparent-altitude tangents of a wall are given for the hours the sun
// stands in front of it: a north wall sees the summer sun early in the
// morning and again in the evening, never at noon.
TEST(MasterContent, NorthWallsGetTheirMorningAndEveningSun)
{
    const Table t = loadTable("見掛けの太陽高度の正接と方位角");
    bool found = false;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        if (t.integer(r, "AreaPointID") != 13000 || t.integer(r, "SeasonID") != 1 || t.integer(r, "DirectionID") != 3
            || t.integer(r, "AngleTypeID") != 1)
            continue;
        found = true;
        EXPECT_FALSE(t.text(r, "Value6").isEmpty());
        EXPECT_TRUE(t.text(r, "Value12").isEmpty());
        for (const char* evening : {"Value17", "Value18"}) {
            EXPECT_FALSE(t.text(r, evening).isEmpty()) << evening;
            EXPECT_GT(t.number(r, evening), 0.0) << evening;
        }
    }
    EXPECT_TRUE(found);
}
