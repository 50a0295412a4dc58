#include "model/clsWall.h"

#include "model/WallTypeID.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Dimensions c1, bo, c2, H, h2, Lo, wo, vo1, vo2 in mm.
using Dims = std::array<double, 9>;

void expectRecord(const EavesSGData& r, const EavesSGData& e, const char* what)
{
    EXPECT_DOUBLE_EQ(r.TanAzimuth, e.TanAzimuth) << what;
    EXPECT_DOUBLE_EQ(r.TanProfile, e.TanProfile) << what;
    EXPECT_DOUBLE_EQ(r.LeftFinShadow, e.LeftFinShadow) << what;
    EXPECT_DOUBLE_EQ(r.RightFinShadow, e.RightFinShadow) << what;
    EXPECT_DOUBLE_EQ(r.LeftSunlitWidth, e.LeftSunlitWidth) << what;
    EXPECT_DOUBLE_EQ(r.RightSunlitWidth, e.RightSunlitWidth) << what;
    EXPECT_DOUBLE_EQ(r.WidthRatio, e.WidthRatio) << what;
    EXPECT_DOUBLE_EQ(r.EavesShadow, e.EavesShadow) << what;
    EXPECT_DOUBLE_EQ(r.SunlitHeight, e.SunlitHeight) << what;
    EXPECT_DOUBLE_EQ(r.HeightRatio, e.HeightRatio) << what;
    EXPECT_DOUBLE_EQ(r.SG, e.SG) << what;
}

TEST(EavesSunlitRatio, RecordsOfWorkedSunPositions)
{
    const Dims eavesOnly{0, 0, 0, 2000, 200, 1500, 600, 0, 0};
    const Dims finsOnly{300, 1000, 300, 0, 0, 0, 0, 500, 500};
    const Dims narrow{300, 400, 300, 0, 0, 0, 0, 333, 333};
    const Dims deep{0, 1000, 0, 1000, 0, 1000, 2000, 0, 0};

    const struct {
        const char* what;
        Dims dims;
        double tanAzimuth, tanProfile;
        EavesSGData expected; // in field order
    } cases[] = {
        {"eaves only", eavesOnly, 0.5, 1.2, {0.5, 1.2, 0, 0, 0, 0, 1, 720, 1080, 0.72, 0.72}},
        {"left fin", finsOnly, 1, 0, {1, 0, 500, 0, 800, 0, 0.8, 0, 0, 1, 0.8}},
        {"right fin", finsOnly, -1, 0, {-1, 0, 0, 500, 0, 800, 0.8, 0, 0, 1, 0.8}},
        // The left shadow is rounded to 2 decimals, the right one not; both
        // width ratios exceed 1 and are held at 1.
        {"left rounded", narrow, 0.1234, 0, {0.1234, 0, 41.09, 0, 658.91, 0, 1, 0, 0, 1, 1}},
        {"right unrounded", narrow, -0.1234, 0, {-0.1234, 0, 0, 41.0922, 0, 658.908, 1, 0, 0, 1, 1}},
        // A shadow deeper than the window leaves no sun.
        {"deep eaves", deep, 0, 0.8, {0, 0.8, 0, 0, 0, 0, 1, 1600, -600, 0, 0}},
        // A negative profile gives a negative eaves shadow: the ratio above 1 is held at 1.
        {"sun from below", deep, 0, -0.2, {0, -0.2, 0, 0, 0, 0, 1, -400, 1400, 1, 1}},
        {"sun straight on", finsOnly, 0, 0, {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1}},
    };
    for (const auto& c : cases)
        expectRecord(clsWall::EavesSGRecord(c.dims, c.tanAzimuth, c.tanProfile), c.expected, c.what);
}

clsWall eaves(const QStringList& dims)
{
    clsWall w;
    w.SetWallTypeID(WallTypeEaves);
    for (int i = 0; i < dims.size(); ++i)
        w.SetGlassRoofValue(i + 1, dims[i]);
    return w;
}

TEST(EavesSunlitRatio, TableTakesTheSunAnglesOfEverySeasonDirectionAndHour)
{
    // Shape 4 with the dimensions typed as text; the empty ones count 0.
    clsWall w = eaves({u""_s, u""_s, u""_s, u"2000"_s, u"200"_s, u"1500"_s, u"600"_s, u""_s, u""_s});
    std::vector<std::array<int, 3>> asked;
    w.CalcEavesSGFrom([&](int season, int direction, int hour, double& a, double& p) {
        asked.push_back({season, direction, hour});
        a = 0.5;
        p = season == 0 ? 1.2 : 0.5 + 0.01 * hour; // autumn differs by hour
    });
    ASSERT_TRUE(w.EavesSGComputed());
    // Seasons 0 and 1, directions 3 to 10, hours 4 to 18; never shade or horizontal.
    ASSERT_EQ(asked.size(), 2u * 8 * 15);
    EXPECT_EQ(asked.front(), (std::array<int, 3>{0, 3, 4}));
    EXPECT_EQ(asked.back(), (std::array<int, 3>{1, 10, 18}));

    EXPECT_DOUBLE_EQ(w.EavesSG(1, 7, 12).SG, 0.72);
    // Autumn, hour index 10: profile 0.6, shadow 360, sunlit 1440, ratio 0.96.
    EXPECT_DOUBLE_EQ(w.EavesSG(2, 5, 10).SG, 0.96);
    for (int season = 1; season <= 2; ++season) {
        for (int hour = 4; hour <= 18; ++hour) {
            expectRecord(w.EavesSG(season, 1, hour), EavesSGData{}, "shade");
            EavesSGData horizontal;
            horizontal.SG = 1;
            expectRecord(w.EavesSG(season, 2, hour), horizontal, "horizontal");
        }
    }
}

TEST(EavesSunlitRatio, LookUpsOutsideTheTable)
{
    clsWall w = eaves({u"300"_s, u"1000"_s, u"300"_s});
    // Not computed yet: zeros, whatever is asked.
    expectRecord(w.EavesSG(3, 11, 10), EavesSGData{}, "not computed");

    w.CalcEavesSGFrom([](int, int, int, double& a, double& p) { a = 1; p = 1; });
    expectRecord(w.EavesSG(1, 5, 3), EavesSGData{}, "hour index 3");
    expectRecord(w.EavesSG(1, 5, 19), EavesSGData{}, "hour index 19");
    expectRecord(w.EavesSG(3, 5, 19), EavesSGData{}, "winter outside the hours");
    EXPECT_THROW(w.EavesSG(3, 5, 10), std::out_of_range);
    EXPECT_THROW(w.EavesSG(0, 5, 10), std::out_of_range);
    EXPECT_THROW(w.EavesSG(1, 0, 10), std::out_of_range);
    EXPECT_THROW(w.EavesSG(1, 11, 10), std::out_of_range);
}

TEST(EavesSunlitRatio, OnlyEavesHaveATableAndAChangeOfKindDropsIt)
{
    clsWall glass;
    glass.SetWallTypeID(WallTypeWindowGlass);
    int calls = 0;
    glass.CalcEavesSGFrom([&](int, int, int, double&, double&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(glass.EavesSGComputed());

    clsWall w = eaves({});
    w.CalcEavesSGFrom([](int, int, int, double& a, double& p) { a = 0; p = 0; });
    ASSERT_TRUE(w.EavesSGComputed());
    w.SetWallTypeID(WallTypeWindowGlass);
    w.SetWallTypeID(WallTypeEaves);
    EXPECT_FALSE(w.EavesSGComputed());
    expectRecord(w.EavesSG(1, 2, 10), EavesSGData{}, "dropped");
}

TEST(EavesSunlitRatio, AFailingSunAngleLeavesThePreviousTable)
{
    clsWall w = eaves({});
    w.CalcEavesSGFrom([](int, int, int, double& a, double& p) { a = 0; p = 0; });
    EXPECT_THROW(w.CalcEavesSGFrom([](int, int direction, int, double&, double&) {
        if (direction == 9)
            throw std::out_of_range("no sun angle");
    }),
                 std::out_of_range);
    EXPECT_TRUE(w.EavesSGComputed());
    EXPECT_DOUBLE_EQ(w.EavesSG(1, 5, 10).SG, 1);
}

} // namespace

// The eaves page stores the dimensions as it shows them, grouped: "2,000"
// is two metres, not two millimetres.
TEST(EavesSunlitRatio, GroupedDimensionsReadAsTheirWholeNumber)
{
    clsWall grouped = eaves({u""_s, u""_s, u""_s, u"2,000"_s, u"200"_s, u"1,500"_s, u"600"_s, u""_s, u""_s});
    clsWall plain = eaves({u""_s, u""_s, u""_s, u"2000"_s, u"200"_s, u"1500"_s, u"600"_s, u""_s, u""_s});
    auto sun = [](int season, int, int hour, double& a, double& p) {
        a = 0.5;
        p = season == 0 ? 1.2 : 0.5 + 0.01 * hour;
    };
    grouped.CalcEavesSGFrom(sun);
    plain.CalcEavesSGFrom(sun);
    EXPECT_DOUBLE_EQ(grouped.EavesSG(1, 7, 12).SG, 0.72);
    EXPECT_DOUBLE_EQ(grouped.EavesSG(2, 5, 10).SG, plain.EavesSG(2, 5, 10).SG);
}

// A comma that groups no thousands is no separator: "1,5" (a decimal comma)
// reads as 1 mm, never as 15 mm, and "20,00" as 20 mm, never as 2000.
TEST(EavesSunlitRatio, ACommaThatGroupsNoThousandsEndsTheNumber)
{
    clsWall slip = eaves({u""_s, u""_s, u""_s, u"20,00"_s, u"200"_s, u"1,5"_s, u"600"_s, u""_s, u""_s});
    clsWall read = eaves({u""_s, u""_s, u""_s, u"20"_s, u"200"_s, u"1"_s, u"600"_s, u""_s, u""_s});
    auto sun = [](int, int, int, double& a, double& p) {
        a = 0.5;
        p = 1.2;
    };
    slip.CalcEavesSGFrom(sun);
    read.CalcEavesSGFrom(sun);
    for (int direction = 3; direction <= 10; ++direction)
        expectRecord(slip.EavesSG(1, direction, 12), read.EavesSG(1, direction, 12), "read up to the comma");
}
