// The climate-data families' load and write without widgets: row rules,
// round trips through the document (DataID 0), the master data and the
// user data (from 100000), the scan that stops at the next set, records
// without a row, the one-record families and the design temperatures.
#include "DesignPageFixture.h"

#include "pages/design/AirTempHourly.h"
#include "pages/design/AirTempRecord.h"
#include "pages/design/ClimateFamilyRecords.h"

#include "calc/clsHeatCalcFunctions.h"

#include <map>

namespace {

using L = ClimateFamilyLayout;
using R = ClimateFamilyRecords;

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Distinct texts in every cell, negative ones included.
ClimateValues sample(const L& layout, int seed)
{
    ClimateValues v = R::Empty(layout);
    for (int r = 0; r < v.size(); ++r)
        for (int c = 0; c < v[r].size(); ++c)
            v[r][c] = QString::number(seed + r * 100 + c - 50);
    return v;
}

qint64 recordsOf(R::Source file, const L& layout, std::int32_t id)
{
    DaoRecordset rs = R::OpenIn(file, layout.Table);
    qint64 n = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        n += rs.Value(R::SetField(id)).ToLong() == id ? 1 : 0;
    rs.Close();
    return n;
}

const L* families[] = {&L::AirTempTime(), &L::GlassSunlight(), &L::SunPosition(), &L::SunAngle(),
                       &L::ETD(),         &L::GroundTemp(),    &L::DirStoreHeat()};

} // namespace

TEST(ClimateFamilyLayout, RowRulesOfTheFamilies)
{
    const struct {
        const L* layout;
        QList<std::int32_t> keys;
        int row;
    } cases[] = {
        {&L::AirTempTime(), {2, 2}, 3},         // autumn humidity: fourth row
        {&L::AirTempTime(), {4, 1}, -1},        // no such season
        {&L::GlassSunlight(), {1, 1, 10}, 9},   // summer NW, glass 1
        {&L::GlassSunlight(), {2, 2, 8}, 29},   // autumn SW, glass 2: last row
        {&L::GlassSunlight(), {1, 2, 3}, -1},   // autumn N does not exist
        {&L::SunPosition(), {2, 1}, 2},
        {&L::SunAngle(), {1, 3, 1}, 0},         // summer N tanφ
        {&L::SunAngle(), {2, 8, 2}, 21},        // autumn SW tanγ: last row
        {&L::SunAngle(), {1, 1, 1}, -1},        // shade has no tangents
        {&L::ETD(), {2, 3, 7}, 40 + 10 + 3},    // autumn, wall type 3, S
        {&L::ETD(), {1, 4, 10}, 39},            // summer, wall type 4, NW
        {&L::ETD(), {1, 5, 1}, -1},             // wall type 5
        {&L::ETD(), {3, 1, 1}, -1},             // winter
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.layout->RowOf(c.keys), c.row) << c.layout->Table.toStdString() << " " << c.keys.size();
    const int rows[] = {6, 30, 4, 22, 60, 8, 7};
    for (size_t i = 0; i < std::size(families); ++i)
        EXPECT_EQ(families[i]->Rows(), rows[i]) << families[i]->Table.toStdString();
}

class ClimateFamilyRecordsTest : public DesignDocumentTest
{
};

TEST_F(ClimateFamilyRecordsTest, DocumentRoundTripWritingTwiceEditsTheSameRecords)
{
    for (const L* layout : families) {
        SCOPED_TRACE(layout->Table.toStdString());
        const ClimateValues first = sample(*layout, 1);
        R::WriteSet(*layout, 0, first);
        const qint64 n = recordsOf(R::Source::Document, *layout, 0);
        EXPECT_EQ(n, layout->OneRecord() ? 1 : layout->Rows());
        const ClimateValues second = sample(*layout, 7);
        R::WriteSet(*layout, 0, second);
        EXPECT_EQ(recordsOf(R::Source::Document, *layout, 0), n);
        EXPECT_EQ(R::LoadSet(*layout, 0), second);
    }
}

TEST_F(ClimateFamilyRecordsTest, UserSetsAreReadByTheirOwnIDAndTheScanStopsAtTheNextSet)
{
    for (const L* layout : families) {
        SCOPED_TRACE(layout->Table.toStdString());
        const ClimateValues a = sample(*layout, 3);
        const ClimateValues b = sample(*layout, 9);
        R::WriteSet(*layout, 100001, b);
        R::WriteSet(*layout, 100000, a);
        EXPECT_EQ(R::LoadSet(*layout, 100000), a);
        EXPECT_EQ(R::LoadSet(*layout, 100001), b);
        // The document is untouched and a set without records is empty.
        EXPECT_EQ(R::LoadSet(*layout, 100002), R::Empty(*layout));
    }
}

TEST_F(ClimateFamilyRecordsTest, MasterLocationsAreReadByAreaPointIDOnly)
{
    for (const L* layout : families) {
        SCOPED_TRACE(layout->Table.toStdString());
        DaoRecordset rs = R::OpenIn(R::Source::Master, layout->Table);
        rs.SetIndex(QStringLiteral("Main"));
        if (rs.RecordCount() == 0) // the shipped data keep no tangents
            continue;
        rs.MoveFirst();
        const std::int32_t first = rs.Value(QStringLiteral("AreaPointID")).ToLong();
        rs.Close();
        const ClimateValues v = R::LoadSet(*layout, first);
        int filled = 0;
        for (const QStringList& row : v)
            for (const QString& cell : row)
                filled += cell.isEmpty() ? 0 : 1;
        EXPECT_GT(filled, 0);
        // A location below the first has no records: the seek lands on the
        // first location and the scan stops at once.
        if (first > 1) {
            EXPECT_EQ(R::LoadSet(*layout, first - 1), R::Empty(*layout));
        }
    }
}

TEST_F(ClimateFamilyRecordsTest, RecordsWithoutARowAreSkippedNotMisplaced)
{
    const L& etd = L::ETD();
    R::WriteSet(etd, 0, R::Empty(etd));
    DaoRecordset rs = R::OpenIn(R::Source::Document, etd.Table);
    const struct {
        int season, wall, dir;
    } stray[] = {{3, 1, 1}, {2, 1, 3}, {1, 5, 7}};
    for (const auto& s : stray) {
        rs.AddNew();
        rs.SetValue(QStringLiteral("DataID"), DaoValue(0));
        rs.SetValue(QStringLiteral("SeasonID"), DaoValue(s.season));
        rs.SetValue(QStringLiteral("WallTypeID"), DaoValue(s.wall));
        rs.SetValue(QStringLiteral("DirectionID"), DaoValue(s.dir));
        rs.SetValue(QStringLiteral("Value1"), DaoValue(QStringLiteral("99")));
        rs.Update();
    }
    rs.Close();
    EXPECT_EQ(R::LoadSet(etd, 0), R::Empty(etd));
}

TEST_F(ClimateFamilyRecordsTest, EmptyBaseHeatStorageIsStoredAsZeroAndEmptyCellsStayEmpty)
{
    const L& l = L::DirStoreHeat();
    ClimateValues v = R::Empty(l);
    v[5][0] = QStringLiteral("12"); // perimeter S
    R::WriteSet(l, 0, v);
    const ClimateValues back = R::LoadSet(l, 0);
    EXPECT_EQ(back[0][0], QStringLiteral("0"));
    EXPECT_EQ(back[5][0], QStringLiteral("12"));
    EXPECT_TRUE(back[1][0].isEmpty());
}

TEST_F(ClimateFamilyRecordsTest, DesignTemperatureRecordRoundTripAndMasterAutumnHumidity)
{
    AirTempRecord r;
    r.MinDB1 = QStringLiteral("24.5");
    r.MaxDB1 = QStringLiteral("33.0");
    r.X1 = QStringLiteral("0.0180");
    r.X2 = QStringLiteral("0.0120");
    r.MinDB3 = QStringLiteral("-1.5");
    r.MaxDB3 = QStringLiteral("6.0");
    r.X3 = QStringLiteral("0.0015");
    r.PatternDB1 = 3;
    r.PatternDB3 = 2;
    r.MonthMaxDB8 = QStringLiteral("31.0");
    r.MonthMaxDB10 = QStringLiteral("22.6");
    r.MonthAvgDB8 = QStringLiteral("27.1");
    r.MonthAvgDB10 = QStringLiteral("19.0");
    r.MonthAvgMinDB = QStringLiteral("5.2");
    for (std::int32_t id : {0, 100000}) {
        r.WriteSet(id);
        r.WriteSet(id);
        const AirTempRecord back = AirTempRecord::LoadSet(id, 2);
        EXPECT_TRUE(back.Found);
        EXPECT_EQ(back.X2, r.X2) << "stored X2 is shown unchanged";
        EXPECT_EQ(back.MinDB3, r.MinDB3);
        EXPECT_EQ(back.PatternDB1, 3);
        EXPECT_EQ(back.MonthAvgMinDB, r.MonthAvgMinDB);
    }
    EXPECT_FALSE(AirTempRecord::LoadSet(100001, 1).Found);

    // A master location derives X2 from its monthly normals.
    DaoRecordset rs = master->rs設計用温湿度.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.MoveFirst();
    ASSERT_FALSE(rs.Eof());
    const std::int32_t id = rs.Value(QStringLiteral("AreaPointID")).ToLong();
    auto n = [&rs](const char* f) { return rs.Value(QString::fromUtf8(f)).ToText().toDouble(); };
    const double expected = AirTempRecord::AutumnHumidity(n("X1"), n("MonthAvgDB8"), n("MonthAvgRH8"), n("MonthAvgDB10"),
                                                          n("MonthAvgRH10"));
    rs.Close();
    EXPECT_NEAR(AirTempRecord::LoadSet(id, 1).X2.toDouble(), expected, 1e-9);
}

TEST(AirTempRecord, AutumnHumidityMovesWithTheNormals)
{
    // Same August and October normals: X2 = X1.
    EXPECT_NEAR(AirTempRecord::AutumnHumidity(0.018, 27.0, 75.0, 27.0, 75.0), 0.018, 1e-12);
    // Saturated air at 20 ℃ holds about 0.0147 kg/kg, at 10 ℃ about 0.0076.
    EXPECT_NEAR(AirTempRecord::AutumnHumidity(0.018, 20.0, 100.0, 10.0, 100.0), 0.018 - 0.0147 + 0.0076, 3e-4);
}

TEST(AirTempHourly, DailyPatternAutumnShiftAndHumidity)
{
    std::array<double, 24> pattern{};
    pattern[13] = 1.0; // 14 h
    pattern[4] = 0.5;
    const auto summer = AirTempHourly::Temperatures(24.5, 33.0, &pattern);
    EXPECT_EQ(summer[13], S("33.0"));
    EXPECT_EQ(summer[0], S("24.5"));
    EXPECT_EQ(summer[4], S("28.8")); // 28.75 to one decimal
    const auto autumn = AirTempHourly::Autumn(summer, 31.0, 22.6);
    for (size_t h = 0; h < 24; ++h)
        EXPECT_NEAR(autumn[h].toDouble(), summer[h].toDouble() - 8.4, 1e-9) << h;
    const auto x = AirTempHourly::Humidity(0.01834);
    for (const QString& cell : x)
        EXPECT_EQ(cell, S("0.0183"));
    // Without a pattern both the season and the autumn stay empty.
    const auto none = AirTempHourly::Temperatures(24.5, 33.0, nullptr);
    for (const QString& cell : AirTempHourly::Autumn(none, 31.0, 22.6))
        EXPECT_TRUE(cell.isEmpty());
}

// One humidity ratio serves the whole day, but no hour holds more than
// saturated air at its temperature: the cool hours get the saturation
// humidity ratio cut to four decimals; an hour without a temperature keeps
// the day's value.
TEST(AirTempHourly, NoHourHoldsMoreThanSaturatedAir)
{
    AirTempHourly::Hours t;
    t.fill(S("20.0"));
    t[4] = S("13.5");
    t[5] = QString();
    const auto x = AirTempHourly::Humidity(0.0100, t);
    EXPECT_EQ(x[0], S("0.0100"));
    EXPECT_EQ(x[4], S("0.0096")) << "saturation at 13.5 ℃ is 0.00964";
    EXPECT_EQ(x[5], S("0.0100"));
}

// The design page's daily-variation rule on every shipped station, both
// statistic sets and all three seasons: no hour's outdoor air is
// supersaturated (the autumn day, one humidity ratio derived for the whole
// day, once reached 101.5 % in Tokyo's early hours).
TEST_F(ClimateFamilyRecordsTest, NoHourOfAShippedDesignDayIsSupersaturated)
{
    std::map<std::pair<int, int>, std::array<double, 24>> patterns;
    DaoRecordset p = master->rs無次元化日変動率.Clone();
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        std::array<double, 24> v{};
        for (int h = 0; h < 24; ++h)
            v[size_t(h)] = p.Value(QStringLiteral("Value%1").arg(h + 1)).ToText().toDouble();
        patterns[{p.Value(S("KindID")).ToLong(), p.Value(S("PatternID")).ToLong()}] = v;
    }
    p.Close();
    // The cells of the page show one decimal for temperatures, four for
    // humidity ratios; the rule works from those.
    auto shown = [](const QString& t, int decimals) { return QString::number(t.toDouble(), 'f', decimals).toDouble(); };
    const clsHeatCalcFunctions air;
    int days = 0;
    for (int type = 1; type <= 2; ++type) {
        DaoRecordset rs = (type == 1 ? master->rs設計用温湿度 : master->rs設計用温湿度1981_2000).Clone();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const std::int32_t id = rs.Value(S("AreaPointID")).ToLong();
            const AirTempRecord r = AirTempRecord::LoadSet(id, type);
            ASSERT_TRUE(r.Found) << id;
            const auto summer = AirTempHourly::Temperatures(shown(r.MinDB1, 1), shown(r.MaxDB1, 1),
                                                            &patterns.at({1, r.PatternDB1}));
            const auto winter = AirTempHourly::Temperatures(shown(r.MinDB3, 1), shown(r.MaxDB3, 1),
                                                            &patterns.at({2, r.PatternDB3}));
            const auto autumn = AirTempHourly::Autumn(summer, shown(r.MonthMaxDB8, 1), shown(r.MonthMaxDB10, 1));
            const std::pair<const AirTempHourly::Hours*, QString> seasons[] = {
                {&summer, r.X1}, {&autumn, r.X2}, {&winter, r.X3}};
            for (const auto& [temperatures, x] : seasons) {
                const auto humidity = AirTempHourly::Humidity(shown(x, 4), *temperatures);
                for (size_t h = 0; h < 24; ++h)
                    EXPECT_LE(air.RelativeHumidity((*temperatures)[h].toDouble(), humidity[h].toDouble()), 100.0)
                        << "station " << id << " set " << type << " hour " << h + 1;
                ++days;
            }
        }
        rs.Close();
    }
    EXPECT_EQ(days, 2 * 151 * 3);
}
