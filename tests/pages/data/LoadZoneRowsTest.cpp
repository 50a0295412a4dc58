// The rows of the zone list for one room and one system on each tab. The
// room has walls facing E (DirectionID 5, zone 8) and S (7, zone 10); the
// shown system is s, the other systems x and y.
#include "SystemsTestModel.h"

#include "pages/data/LoadZoneRows.h"

#include <gtest/gtest.h>

namespace {

// A row as "key|zones|other zones|icon".
QStringList shown(const std::vector<LoadZoneRows::Row>& Rows)
{
    QStringList out;
    // The arg() call with three strings fills %1 to %3 in one pass, which leaves %4 for the icon
    // number in the call after it.
    for (const auto& r : Rows)
        out << QStringLiteral("%1|%2|%3|%4").arg(r.Key(), r.ZoneText(), r.OtherZoneText()).arg(r.IconIndex);
    return out;
}

// Turns the short form of the expected rows into a pattern: the R of the key becomes K%1, and
// expected() later puts the room's ID there, since the ID is known only once SetUp has added the
// room.
QStringList list(std::initializer_list<const char*> Rows)
{
    QStringList out;
    for (const char* r : Rows)
        out << QString::fromUtf8(r).replace(QStringLiteral("R"), QStringLiteral("K%1"));
    return out;
}

class ZoneRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and keeps the test body from running, so no test works
        // on a model whose file did not open.
        ASSERT_TRUE(model.file.opened());
        s = SystemsTestModel::addSystem(1, "s");
        x = SystemsTestModel::addSystem(1, "x");
        y = SystemsTestModel::addSystem(1, "y");
        room = SystemsTestModel::addRoom("101", "事務室", "1", {5, 7});
    }
    QStringList rows(int tab) { return shown(LoadZoneRows::RoomRows(*room, s, tab)); }
    QStringList expected(std::initializer_list<const char*> Rows)
    {
        // With a room ID of 12, "R,2,8|(内部, E)|S|7" becomes "K%1,2,8|(内部, E)|S|7" and then
        // "K12,2,8|(内部, E)|S|7".
        QStringList out = list(Rows);
        for (QString& r : out)
            r = r.arg(room->ID());
        return out;
    }

    SystemsTestModel model;
    std::int32_t s = 0, x = 0, y = 0;
    std::shared_ptr<clsRoom> room;
};

TEST_F(ZoneRows, AWholeRoomIsOneRowThenTwoThenItsParts)
{
    // One assignment to the whole room covers every part, so tab 3 also lists the two wall
    // directions although neither was set by itself.
    room->SetSeriesID(RoomLoadZoneWhole, s);
    EXPECT_EQ(rows(1), expected({"R,0|室全体||1"}));
    EXPECT_EQ(rows(2), expected({"R,1|室内||2", "R,14|外気||5"}));
    EXPECT_EQ(rows(3), expected({"R,2|内部||3", "R,8|E||4", "R,10|S||4", "R,14|外気||5"}));
}

// Outdoor air to s, the internal loads to x and the directions to y.
TEST_F(ZoneRows, OutdoorAirAloneShowsTheOtherPartsBesideIt)
{
    room->SetSeriesID(RoomLoadZoneInternal, x);
    room->SetSeriesID(RoomLoadZoneDirections, y);
    room->SetSeriesID(RoomLoadZoneFreshAir, s);
    // Only the first tab sets a part against the whole room: the part stands in parentheses and
    // what goes to other systems is listed beside it. On the other two tabs outdoor air is a unit
    // of its own and is shown plainly.
    EXPECT_EQ(rows(1), expected({"R,14|(外気)|内部, E, S|6"}));
    EXPECT_EQ(rows(2), expected({"R,14|外気||5"}));
    EXPECT_EQ(rows(3), expected({"R,14|外気||5"}));
}

TEST_F(ZoneRows, TheInteriorToOneSystemAndTheOutdoorAirToAnother)
{
    room->SetSeriesID(RoomLoadZoneRoom, s);
    room->SetSeriesID(RoomLoadZoneFreshAir, x);
    EXPECT_EQ(rows(1), expected({"R,1|(室内)|外気|6"}));
    EXPECT_EQ(rows(2), expected({"R,1|室内||2"}));
    EXPECT_EQ(rows(3), expected({"R,2|内部||3", "R,8|E||4", "R,10|S||4"}));
}

// The internal loads and E to s, S and the outdoor air elsewhere.
TEST_F(ZoneRows, PartsOfTheInteriorGatherInOneRowOnTheFirstTwoTabs)
{
    // The whole room goes to x first and two parts are then taken from it for s. S and the outdoor
    // air stay with x, which is why they appear as the other zones.
    room->SetSeriesID(RoomLoadZoneWhole, x);
    room->SetSeriesID(RoomLoadZoneInternal, s);
    room->SetSeriesID(8, s);
    EXPECT_EQ(rows(1), expected({"R,2,8|(内部, E)|S, 外気|6"}));
    // The second tab keeps outdoor air apart from the interior, so only S is left beside the
    // gathered row here.
    EXPECT_EQ(rows(2), expected({"R,2,8|(内部, E)|S|7"}));
    EXPECT_EQ(rows(3), expected({"R,2|内部||3", "R,8|E||4"}));
}

TEST_F(ZoneRows, ARoomThatGivesTheSystemNothingHasNoRows)
{
    room->SetSeriesID(RoomLoadZoneRoom, x);
    room->SetSeriesID(RoomLoadZoneFreshAir, y);
    for (int tab = 1; tab <= 3; ++tab)
        EXPECT_TRUE(rows(tab).isEmpty()) << tab;
    room->SetSeriesID(RoomLoadZoneWhole, x);
    for (int tab = 1; tab <= 3; ++tab)
        EXPECT_TRUE(rows(tab).isEmpty()) << tab;
}

TEST(LoadZoneRowKeys, KeysNameARoomAndItsZones)
{
    struct Case { const char* key; bool ok; std::int32_t room; std::vector<std::int32_t> codes; };
    const Case cases[] = {
        {"K12,1", true, 12, {1}},
        {"K12,2,6,14", true, 12, {2, 6, 14}},
        {"K12", true, 12, {}},
        {"S12", false, 0, {}},
        {"K", false, 0, {}},
        {"", false, 0, {}},
        {"K12,99", true, 12, {}},
    };
    for (const Case& c : cases) {
        // Fresh outputs for each case, so that no value left by the key before can satisfy a
        // comparison.
        std::int32_t room = 0;
        std::vector<std::int32_t> codes;
        EXPECT_EQ(LoadZoneRows::ParseKey(QString::fromUtf8(c.key), room, codes), c.ok) << c.key;
        // For a refused key only the return value is fixed by this test; the room and the codes
        // are not compared.
        if (c.ok) {
            EXPECT_EQ(room, c.room) << c.key;
            EXPECT_EQ(codes, c.codes) << c.key;
        }
    }
}

TEST(LoadZoneRowNames, EveryZoneHasItsName)
{
    const char* names[] = {"室全体", "室内", "内部", "方位全体", "日影", "水平", "N", "NE",
                           "E",      "SE",   "S",    "SW",       "W",    "NW",   "外気"};
    // The position in the array is the zone code, so a new zone needs its name at the matching
    // place and the array must have RoomLoadZoneCount entries.
    for (int code = 0; code < RoomLoadZoneCount; ++code)
        EXPECT_EQ(LoadZoneRows::ZoneName(code), QString::fromUtf8(names[code])) << code;
    EXPECT_TRUE(LoadZoneRows::ZoneName(15).isEmpty());
}

} // namespace
