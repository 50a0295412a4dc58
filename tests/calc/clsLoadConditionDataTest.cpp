// The calculation input snapshot built from inputs already read: where each
// stored value lands, the derived values, the look-ups with their range
// errors, and the hour flags of a room.
#include "calc/clsLoadConditionData.h"

#include "calc/LoadConditionSource.h"
#include "calc/RangeError.h"
#include "calc/clsHeatCalcFunctions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString N(double v)
{
    return QString::number(v, 'g', 15);
}

// A distinct value for every cell, so that a transposed index shows.
double cellValue(int a, int b, int c, int d)
{
    return a * 1000 + b * 100 + c + d / 100.0;
}

TEST(LoadConditionSnapshot, EmptyInputsGiveZerosEverywhere)
{
    const LoadConditionSource source;
    const clsLoadConditionData s(source);
    for (int kind = 1; kind <= 2; ++kind) {
        EXPECT_EQ(s.CalcTimes(kind), QString());
        EXPECT_EQ(s.PrintTimes(kind), QString());
        EXPECT_EQ(s.MinusLoadCondition(kind), 0);
        EXPECT_EQ(s.CalcHours(1, 24, kind), (std::array<bool, 24>{}));
    }
    EXPECT_EQ(s.PrefectureCode(), 0);
    EXPECT_EQ(s.OutdoorCondition(2, 23), OutdoorConditionData{});
    EXPECT_EQ(s.GlassSolarGain(2, 1, 10, 18), 0.0);
    EXPECT_EQ(s.SunAngle(1, 10, 18), SunAngleData{});
    EXPECT_EQ(s.ETD(1, 4, 10, 23), 0.0);
    EXPECT_EQ(s.GroundTemp(8), 0.0);
    EXPECT_EQ(s.GroundTempDiff(), 0.0);
    EXPECT_EQ(s.SoilConductivity(), 0.0);
    EXPECT_EQ(s.DirHeatStoreBase(22.0, 1), 0.0);
    for (int d = 1; d <= 10; ++d) {
        EXPECT_EQ(s.DirHeatStoreInterior(d, 0), 0.0);
        EXPECT_EQ(s.DirHeatStorePerimeter(d, 3), 0.0);
    }
    EXPECT_EQ(s.ETDCorrection(1), 0.0);
    EXPECT_FALSE(s.GroundIntermittent());
    EXPECT_FALSE(s.Preheat());
    EXPECT_EQ(s.AdjoiningTempExpression(1, 1), QString());
    EXPECT_FALSE(s.AdjoiningRoomTempExists(1, 1));
}

TEST(LoadConditionSnapshot, GeneralItemsAreReadAsTheirKind)
{
    LoadConditionSource source;
    source.GeneralItems = {
        {201, S("9,12,14")}, {202, S("8")},      {203, S("12")},   {204, S("7,8")},
        {207, S("1")},       {208, S("0")},      {209, S("30")},   {210, S("12.5abc")},
        {211, S(" 40")},     {213, S("0.4")},    {214, S("0.2")},  {215, S("0.25")},
        {216, S("")},        {217, S("x")},      {218, S("1")},    {402, S("1.5")},
        {102, S("13000")},
    };
    const clsLoadConditionData s(source);
    EXPECT_EQ(s.CalcTimes(1), S("9,12,14"));
    EXPECT_EQ(s.CalcTimes(2), S("8"));
    EXPECT_EQ(s.PrintTimes(1), S("12"));
    EXPECT_EQ(s.PrintTimes(2), S("7,8"));
    EXPECT_EQ(s.MinusLoadCondition(1), 1);
    EXPECT_EQ(s.MinusLoadCondition(2), 0);
    EXPECT_EQ(s.HeatingGainRate(1), 30.0);
    EXPECT_EQ(s.HeatingGainRate(2), 12.5);
    EXPECT_EQ(s.HeatingGainRate(3), 40.0);
    // Item 213 is a whole number: 0.4 rounds to 0, so intermittent operation is off.
    EXPECT_FALSE(s.GroundIntermittent());
    EXPECT_EQ(s.GroundIntermittentRate(0), 0.2);
    EXPECT_EQ(s.GroundIntermittentRate(1), 0.25);
    EXPECT_EQ(s.GroundIntermittentRate(2), 0.0);
    EXPECT_EQ(s.GroundIntermittentRate(3), 0.0);
    EXPECT_TRUE(s.Preheat());
    EXPECT_EQ(s.SoilConductivity(), 1.5);
    EXPECT_EQ(s.PrefectureCode(), 13);
}

TEST(LoadConditionSnapshot, SwitchesAndPrefectureCode)
{
    const struct {
        const char* text;
        bool on;
    } switches[] = {{"", false}, {"0", false}, {"1", true}, {"-1", true}, {"2.5", true}, {"0.5", false}, {"abc", false}};
    for (const auto& c : switches) {
        LoadConditionSource source;
        source.GeneralItems = {{213, S(c.text)}, {218, S(c.text)}};
        const clsLoadConditionData s(source);
        EXPECT_EQ(s.GroundIntermittent(), c.on) << c.text;
        EXPECT_EQ(s.Preheat(), c.on) << c.text;
    }

    const struct {
        const char* location;
        int prefecture;
    } codes[] = {{"1234", 1}, {"13000", 13}, {"47001", 47}, {"100000", 10}, {"999", 0}, {"", 0}};
    for (const auto& c : codes) {
        LoadConditionSource source;
        source.GeneralItems = {{102, S(c.location)}};
        EXPECT_EQ(clsLoadConditionData(source).PrefectureCode(), c.prefecture) << c.location;
    }
}

TEST(LoadConditionSnapshot, ClimateRowsFillTheirCells)
{
    LoadConditionSource source;
    for (int season = 1; season <= 3; ++season) {
        for (int type = 1; type <= 2; ++type) {
            LoadConditionSource::OutdoorRow row{season, type, {}};
            for (int h = 0; h < 24; ++h)
                row.Values[h] = N(cellValue(season, type, h, 0));
            source.OutdoorRows.push_back(row);
        }
    }
    for (int type = 1; type <= 2; ++type)
        for (int season = 1; season <= 2; ++season)
            for (int d = 1; d <= 10; ++d) {
                LoadConditionSource::GlassRow row{type, season, d, {}};
                for (int h = 0; h < 15; ++h)
                    row.Values[h] = N(cellValue(type, season, d, h));
                source.GlassRows.push_back(row);
            }
    for (int season = 1; season <= 2; ++season)
        for (int d = 1; d <= 10; ++d)
            for (int angle = 1; angle <= 2; ++angle) {
                LoadConditionSource::SunAngleRow row{season, d, angle, {}};
                for (int h = 0; h < 15; ++h)
                    row.Values[h] = N(cellValue(season, angle, d, h));
                source.SunAngleRows.push_back(row);
            }
    for (int season = 1; season <= 2; ++season)
        for (int wall = 1; wall <= 4; ++wall)
            for (int d = 1; d <= 10; ++d) {
                LoadConditionSource::EtdRow row{season, wall, d, {}};
                for (int h = 0; h < 24; ++h)
                    row.Values[h] = N(cellValue(season, wall, d, h));
                source.EtdRows.push_back(row);
            }
    for (int i = 0; i < 8; ++i)
        source.GroundTemps[i] = N(10.5 + i);

    const clsLoadConditionData s(source);
    for (int season = 0; season < 3; ++season)
        for (int k = 0; k < 24; ++k) {
            const OutdoorConditionData o = s.OutdoorCondition(season, k);
            EXPECT_EQ(o.DB, cellValue(season + 1, 1, k, 0));
            EXPECT_EQ(o.X, cellValue(season + 1, 2, k, 0));
        }
    for (int type = 1; type <= 2; ++type)
        for (int season = 0; season < 2; ++season)
            for (int d = 1; d <= 10; ++d)
                for (int k = 4; k <= 18; ++k)
                    ASSERT_EQ(s.GlassSolarGain(type, season, d, k), cellValue(type, season + 1, d, k - 4))
                        << type << season << d << k;
    for (int season = 0; season < 2; ++season)
        for (int d = 1; d <= 10; ++d)
            for (int k = 4; k <= 18; ++k) {
                const SunAngleData a = s.SunAngle(season, d, k);
                ASSERT_EQ(a.TanProfile, cellValue(season + 1, 1, d, k - 4));
                ASSERT_EQ(a.TanAzimuth, cellValue(season + 1, 2, d, k - 4));
            }
    for (int season = 0; season < 2; ++season)
        for (int wall = 1; wall <= 4; ++wall)
            for (int d = 1; d <= 10; ++d)
                for (int k = 0; k < 24; ++k)
                    ASSERT_EQ(s.ETD(season, wall, d, k), cellValue(season + 1, wall, d, k));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(s.GroundTemp(i), 9.5 + i);
}

TEST(LoadConditionSnapshot, LaterRowWinsAndTextsReadAsLeadingNumbers)
{
    LoadConditionSource source;
    LoadConditionSource::OutdoorRow x2{1, 2, {}}, x3{1, 3, {}}, db{1, 1, {}};
    x2.Values[0] = S("0.0105");
    x3.Values[0] = S("0.0187");
    db.Values[0] = S("25.5ab"); // warm enough to hold 0.0187
    db.Values[1] = S("");
    db.Values[2] = S("ab");
    source.OutdoorRows = {x2, x3, db};
    LoadConditionSource::SunAngleRow azimuth2{1, 7, 2, {}}, azimuth0{1, 7, 0, {}};
    azimuth2.Values[0] = S("0.5");
    azimuth0.Values[0] = S("-1.25");
    source.SunAngleRows = {azimuth2, azimuth0};

    const clsLoadConditionData s(source);
    EXPECT_EQ(s.OutdoorCondition(0, 0).X, 0.0187); // TempTypeID 3 is humidity too, and comes later
    EXPECT_EQ(s.OutdoorCondition(0, 0).DB, 25.5);
    EXPECT_EQ(s.OutdoorCondition(0, 1).DB, 0.0);
    EXPECT_EQ(s.OutdoorCondition(0, 2).DB, 0.0);
    EXPECT_EQ(s.SunAngle(0, 7, 4).TanAzimuth, -1.25);
    EXPECT_EQ(s.SunAngle(0, 7, 4).TanProfile, 0.0);
}

// A stored humidity ratio above saturation at its hour's temperature (a
// design day with one humidity ratio for the whole day, cool in the early
// hours) is taken at saturation; the other hours keep theirs.
TEST(LoadConditionSnapshot, OutdoorHumidityRatioNeverExceedsSaturation)
{
    LoadConditionSource source;
    LoadConditionSource::OutdoorRow db{2, 1, {}}, x{2, 2, {}};
    for (int h = 0; h < 24; ++h) {
        db.Values[h] = N(h < 6 ? 13.5 : 20.0);
        x.Values[h] = S("0.0100");
    }
    source.OutdoorRows = {x, db};
    const clsLoadConditionData s(source);
    const clsHeatCalcFunctions air;
    for (int h = 0; h < 24; ++h) {
        const OutdoorConditionData o = s.OutdoorCondition(1, h);
        if (h < 6) {
            EXPECT_DOUBLE_EQ(o.X, air.HumidityRatio(13.5, 100.0)) << h;
            EXPECT_LT(o.X, 0.0100);
        } else {
            EXPECT_EQ(o.X, 0.0100) << h;
        }
    }
}

TEST(LoadConditionSnapshot, RegionalEtdCorrection)
{
    const struct {
        const char* what;
        const char* on;
        const char *site8, *site10, *city8, *city10;
        double summer, autumn;
    } cases[] = {
        {"off", "", "26.4", "18.5", "27.1", "19.0", 0.0, 0.0},
        {"on", "1", "26.4", "18.5", "27.1", "19.0", 27.1 - 26.4, 19.0 - 18.5},
        {"site August blank", "1", "", "18.5", "27.1", "19.0", 0.0, 19.0 - 18.5},
        {"city October blank", "1", "26.4", "18.5", "27.1", "", 27.1 - 26.4, 0.0},
        {"site warmer", "1", "28", "20", "27", "19", -1.0, -1.0},
    };
    for (const auto& c : cases) {
        LoadConditionSource source;
        source.GeneralItems = {{310, S(c.on)}, {311, S(c.site8)}, {312, S(c.site10)},
                               {313, S(c.city8)}, {314, S(c.city10)}};
        for (int season = 1; season <= 2; ++season) {
            LoadConditionSource::EtdRow row{season, 2, 7, {}};
            row.Values[13] = S("10");
            source.EtdRows.push_back(row);
        }
        const clsLoadConditionData s(source);
        EXPECT_DOUBLE_EQ(s.ETDCorrection(1), c.summer) << c.what;
        EXPECT_DOUBLE_EQ(s.ETDCorrection(2), c.autumn) << c.what;
        EXPECT_DOUBLE_EQ(s.ETD(0, 2, 7, 13), 10.0 - c.summer) << c.what;
        EXPECT_DOUBLE_EQ(s.ETD(1, 2, 7, 13), 10.0 - c.autumn) << c.what;
        // A cell of a row is corrected even when its text is empty; a cell no
        // row supplied stays 0.
        EXPECT_DOUBLE_EQ(s.ETD(0, 2, 7, 12), -c.summer) << c.what;
        EXPECT_EQ(s.ETD(0, 3, 7, 13), 0.0) << c.what;
    }
}

TEST(LoadConditionSnapshot, GroundTemperatureDifference)
{
    const struct {
        const char* what;
        const char* siteLatitude;
        double referenceLatitude;
        const char* referenceMinimum;
        std::optional<QString> siteMinimum;
        double expected;
    } cases[] = {
        {"north of the reference", "43.03", 35.41, "2.1", S("-8.5"), (2.1 - -8.5) + 20.0},
        {"south of the reference", "26.12", 35.41, "2.1", S("14.0"), (2.1 - 14.0) + 15.9},
        {"same latitude", "35.41", 35.41, "2.1", S("2.1"), 15.9},
        {"no reference location", "33.35", 0.0, "", S("3.0"), -3.0 + 20.0},
        {"no document row", "43.03", 35.41, "2.1", std::nullopt, 0.0},
        {"empty document value", "43.03", 35.41, "2.1", S(""), 2.1 + 20.0},
    };
    for (const auto& c : cases) {
        LoadConditionSource source;
        source.GeneralItems = {{104, S(c.siteLatitude)}};
        source.ReferenceLatitude = c.referenceLatitude;
        source.ReferenceMonthAvgMinDB = S(c.referenceMinimum);
        source.MonthAvgMinDB = c.siteMinimum;
        EXPECT_DOUBLE_EQ(clsLoadConditionData(source).GroundTempDiff(), c.expected) << c.what;
    }
}

TEST(LoadConditionSnapshot, DirectionalHeatStorageValues)
{
    LoadConditionSource source;
    source.DirHeatStore = {S("3"), {S("13"), S("22.4"), S("17")}, {S("15"), S("30.5"), S("21")}};
    const clsLoadConditionData s(source);

    // E, S and W as stored (rounded by the look-up), NE and NW half of E and
    // W, SE and SW the means of their neighbours, each rounded on its own.
    const struct {
        int direction;
        double interior, perimeter;
    } pairs[] = {
        {1, 0, 0},   {2, 0, 0},   {3, 0, 0},
        {4, 7, 8},   // 6.5 -> 7, 7.5 -> 8
        {5, 13, 15}, {6, 18, 23}, // (13 + 22.4) / 2 = 17.7 -> 18, (15 + 30.5) / 2 = 22.75 -> 23
        {7, 22, 31}, // 22.4 -> 22, 30.5 -> 31
        {8, 20, 26}, // 19.7 -> 20, 25.75 -> 26
        {9, 17, 21}, {10, 9, 11}, // 8.5 -> 9, 10.5 -> 11
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(s.DirHeatStoreInterior(p.direction, 1), p.interior) << p.direction;
        EXPECT_EQ(s.DirHeatStorePerimeter(p.direction, 1), p.perimeter) << p.direction;
        EXPECT_EQ(s.DirHeatStoreInterior(p.direction, 3), p.interior) << p.direction;
    }
    // Pause-day code 0: interior x 0.5, perimeter x 0.7, rounded half away from zero.
    EXPECT_EQ(s.DirHeatStoreInterior(5, 0), 7.0);   // 13 x 0.5 = 6.5
    EXPECT_EQ(s.DirHeatStorePerimeter(5, 0), 11.0); // 15 x 0.7 = 10.5
    EXPECT_EQ(s.DirHeatStorePerimeter(7, 0), 22.0); // 31 x 0.7 = 21.7

    const struct {
        double t;
        int code;
        double expected;
    } bases[] = {
        {20.0, 1, 0.0},  // (20 - 22) x 2 + 3 = -1, below 0
        {26.0, 3, 12.0}, // 11 x 1.1 = 12.1
        {26.0, 0, 8.0},  // 11 x 0.7 = 7.7
        {26.0, 2, 11.0}, {26.0, 7, 11.0},
        {22.25, 1, 4.0}, // 3.5 rounds away from zero
    };
    for (const auto& b : bases)
        EXPECT_EQ(s.DirHeatStoreBase(b.t, b.code), b.expected) << b.t << " " << b.code;
}

TEST(LoadConditionSnapshot, AdjoiningRooms)
{
    LoadConditionSource source;
    source.AdjoiningFormulas = {{7, S("廊下"), S("0.4*(to-tr)"), S("0.5*(tr-to)")},
                                {3, S("倉庫"), S("to-tr"), S("")}};
    source.AdjoiningTemps = {{12, S("機械室"), {S("35"), S(""), S("10.5abc")}},
                             {4, S("厨房"), {S(""), S(" "), S("x")}}};
    const clsLoadConditionData s(source);

    EXPECT_EQ(s.AdjoiningTempExpression(7, 1), S("0.4*(to-tr)"));
    EXPECT_EQ(s.AdjoiningTempExpression(7, 2), S("0.5*(tr-to)"));
    EXPECT_EQ(s.AdjoiningTempExpression(3, 1), S("to-tr"));
    EXPECT_EQ(s.AdjoiningTempExpression(3, 2), QString());
    EXPECT_EQ(s.AdjoiningTempExpression(99, 5), QString()); // unknown ID: no check of the kind
    EXPECT_THROW(s.AdjoiningTempExpression(7, 5), RangeError);

    const struct {
        int id, season;
        bool exists;
        double temp;
    } temps[] = {
        {12, 1, true, 35.0}, {12, 2, false, 0.0}, {12, 3, true, 10.5},
        {4, 1, false, 0.0},  {4, 2, true, 0.0},   {4, 3, true, 0.0},
        {5, 1, false, 0.0},  {5, 9, false, 0.0},
    };
    for (const auto& t : temps) {
        EXPECT_EQ(s.AdjoiningRoomTempExists(t.id, t.season), t.exists) << t.id << " " << t.season;
        EXPECT_EQ(s.AdjoiningRoomTemp(t.id, t.season), t.temp) << t.id << " " << t.season;
    }
    EXPECT_THROW(s.AdjoiningRoomTemp(12, 0), RangeError);
    EXPECT_THROW(s.AdjoiningRoomTempExists(12, 4), RangeError);
}

TEST(LoadConditionSnapshot, DuplicateAdjoiningRoomIdIsRefused)
{
    LoadConditionSource formulas;
    formulas.AdjoiningFormulas = {{2, S("a"), S("1"), S("1")}, {5, S("b"), S("2"), S("2")},
                                  {2, S("c"), S("3"), S("3")}};
    EXPECT_THROW(clsLoadConditionData{formulas}, std::invalid_argument);
    LoadConditionSource temps;
    temps.AdjoiningTemps = {{8, S("a"), {}}, {8, S("b"), {}}};
    EXPECT_THROW(clsLoadConditionData{temps}, std::invalid_argument);
}

TEST(LoadConditionSnapshot, CalcHours)
{
    const struct {
        const char* list;
        int start, end;
        std::vector<int> hours;
    } cases[] = {
        {"1,2,3,23", 22, 6, {1, 2, 3, 23}},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24", 1, 24,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"5,6", 5, 5, {5}},
        {"1,24", 0, 30, {1, 24}},
        {"1,24", -3, -1, {1}},
        {"12,13", 9, 12, {12}},
        // Blanks around the separators, as typed by hand.
        {"8, 9", 1, 24, {8, 9}},
        {" 8 ,\u30009 , 10", 1, 24, {8, 9, 10}},
        {"08,9", 1, 24, {9}},
        {"", 1, 24, {}},
        {"9,10,14", 14, 9, {9, 14}},
        // A start one after the end: operation round the clock.
        {"7,8,9,20", 9, 8, {7, 8, 9, 20}},
        {"1,24", 1, 24, {1, 24}},
        {"1,24", 24, 23, {1, 24}},
    };
    for (const auto& c : cases) {
        for (int kind = 1; kind <= 2; ++kind) {
            LoadConditionSource source;
            source.GeneralItems = {{200 + kind, S(c.list)}, {200 + (3 - kind), S("1,2,3,4,5,6,7,8,9,10")}};
            const clsLoadConditionData s(source);
            std::array<bool, 24> expected{};
            for (int h : c.hours)
                expected[h - 1] = true;
            EXPECT_EQ(s.CalcHours(c.start, c.end, kind), expected)
                << c.list << " " << c.start << "-" << c.end << " kind " << kind;
        }
    }
}

TEST(LoadConditionSnapshot, LookUpsRefuseArgumentsOutsideTheirRange)
{
    LoadConditionSource source;
    source.AdjoiningFormulas = {{1, S("a"), S("1"), S("2")}};
    source.AdjoiningTemps = {{1, S("a"), {S("1"), S("2"), S("3")}}};
    const clsLoadConditionData s(source);

    const struct {
        const char* call;
        std::function<void()> fn;
    } refused[] = {
        {"CalcTimes kind 0", [&] { s.CalcTimes(0); }},
        {"PrintTimes kind 3", [&] { s.PrintTimes(3); }},
        {"MinusLoadCondition kind 3", [&] { s.MinusLoadCondition(3); }},
        {"HeatingGainRate 0", [&] { s.HeatingGainRate(0); }},
        {"HeatingGainRate 4", [&] { s.HeatingGainRate(4); }},
        {"OutdoorCondition season 3", [&] { s.OutdoorCondition(3, 0); }},
        {"OutdoorCondition hour 24", [&] { s.OutdoorCondition(0, 24); }},
        {"OutdoorCondition hour -1", [&] { s.OutdoorCondition(0, -1); }},
        {"GlassSolarGain glass 0", [&] { s.GlassSolarGain(0, 0, 1, 4); }},
        {"GlassSolarGain glass 3", [&] { s.GlassSolarGain(3, 0, 1, 4); }},
        {"GlassSolarGain winter", [&] { s.GlassSolarGain(1, 2, 1, 4); }},
        {"GlassSolarGain direction 0", [&] { s.GlassSolarGain(1, 0, 0, 4); }},
        {"GlassSolarGain direction 11", [&] { s.GlassSolarGain(1, 0, 11, 4); }},
        {"GlassSolarGain hour 3", [&] { s.GlassSolarGain(1, 0, 1, 3); }},
        {"GlassSolarGain hour 19", [&] { s.GlassSolarGain(1, 0, 1, 19); }},
        {"SunAngle winter", [&] { s.SunAngle(2, 3, 10); }},
        {"SunAngle direction 0", [&] { s.SunAngle(0, 0, 10); }},
        {"SunAngle hour 19", [&] { s.SunAngle(0, 3, 19); }},
        {"ETD winter", [&] { s.ETD(2, 1, 3, 0); }},
        {"ETD wall type 0", [&] { s.ETD(0, 0, 3, 0); }},
        {"ETD wall type 5", [&] { s.ETD(0, 5, 3, 0); }},
        {"ETD direction 0", [&] { s.ETD(0, 1, 0, 0); }},
        {"ETD hour 24", [&] { s.ETD(0, 1, 3, 24); }},
        {"GroundTemp 0", [&] { s.GroundTemp(0); }},
        {"GroundTemp 9", [&] { s.GroundTemp(9); }},
        {"DirHeatStoreInterior direction 11", [&] { s.DirHeatStoreInterior(11, 1); }},
        {"DirHeatStorePerimeter direction 0", [&] { s.DirHeatStorePerimeter(0, 1); }},
        {"AdjoiningTempExpression kind 3", [&] { s.AdjoiningTempExpression(1, 3); }},
        {"AdjoiningRoomTemp season 4", [&] { s.AdjoiningRoomTemp(1, 4); }},
        {"AdjoiningRoomTempExists season 0", [&] { s.AdjoiningRoomTempExists(1, 0); }},
        {"ETDCorrection winter", [&] { s.ETDCorrection(3); }},
        {"GroundIntermittentRate 4", [&] { s.GroundIntermittentRate(4); }},
        {"GroundIntermittentRate -1", [&] { s.GroundIntermittentRate(-1); }},
        {"CalcHours kind 0", [&] { s.CalcHours(1, 24, 0); }},
    };
    for (const auto& c : refused) {
        try {
            c.fn();
            ADD_FAILURE() << c.call << " was accepted";
        } catch (const RangeError& e) {
            EXPECT_EQ(e.number(), 9) << c.call;
            EXPECT_TRUE(e.description().startsWith(S("インデックスが有効範囲にありません。"))) << c.call;
            // The description names the look-up that refused the argument.
            const QString lookUp = S(c.call).section(u' ', 0, 0);
            EXPECT_TRUE(e.description().contains(lookUp)) << c.call << ": " << e.what();
        }
    }

    // The edges of each range are accepted.
    EXPECT_NO_THROW(s.GlassSolarGain(2, 1, 10, 18));
    EXPECT_NO_THROW(s.GlassSolarGain(1, 0, 1, 4));
    EXPECT_NO_THROW(s.SunAngle(1, 10, 4));
    EXPECT_NO_THROW(s.ETD(1, 4, 10, 0));
    EXPECT_NO_THROW(s.OutdoorCondition(2, 23));
    EXPECT_NO_THROW(s.GroundIntermittentRate(3));
}

TEST(LoadConditionSnapshot, RowOutsideItsTableIsRefusedWithTableAndField)
{
    const struct {
        const char* what;
        std::function<void(LoadConditionSource&)> add;
        const char* table;
        const char* field;
    } cases[] = {
        {"winter glass row", [](LoadConditionSource& s) { s.GlassRows.push_back({1, 3, 5, {}}); },
         "ガラス窓標準日射熱取得", "SeasonID"},
        {"glass kind 3", [](LoadConditionSource& s) { s.GlassRows.push_back({3, 1, 5, {}}); },
         "ガラス窓標準日射熱取得", "GlassTypeID"},
        {"outdoor season 0", [](LoadConditionSource& s) { s.OutdoorRows.push_back({0, 1, {}}); },
         "設計用温湿度時刻別", "SeasonID"},
        {"outdoor season 4", [](LoadConditionSource& s) { s.OutdoorRows.push_back({4, 1, {}}); },
         "設計用温湿度時刻別", "SeasonID"},
        {"sun direction 11", [](LoadConditionSource& s) { s.SunAngleRows.push_back({1, 11, 1, {}}); },
         "見掛けの太陽高度の正接と方位角", "DirectionID"},
        {"ETD wall type 5", [](LoadConditionSource& s) { s.EtdRows.push_back({1, 5, 3, {}}); },
         "実効温度差ETD", "WallTypeID"},
        {"ETD direction 0", [](LoadConditionSource& s) { s.EtdRows.push_back({2, 1, 0, {}}); },
         "実効温度差ETD", "DirectionID"},
    };
    for (const auto& c : cases) {
        LoadConditionSource source;
        c.add(source);
        try {
            clsLoadConditionData s(source);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const RangeError& e) {
            EXPECT_TRUE(e.description().contains(S(c.table) + S(" の ") + S(c.field))) << e.what();
        }
    }
}

} // namespace
