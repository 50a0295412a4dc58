// Handing zones to systems: by the keys of list rows, every zone of a
// deleted subtree to one system, and whether a system collects anything.
//
// 1 建物集計
// ├ 2 系統 1
// ├ A
// │ ├ A1
// │ └ A2
// └ B
#include "SystemsTestModel.h"

#include "pages/data/SeriesZoneAssignment.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks how room load zones pass between systems, on a small tree with two rooms whose zones all
// start at system 2. Each test changes zones through the rooms or through SeriesZoneAssignment,
// then compares the compact text that zones() gives for a room. The model lives in
// ProjectModel::Current, which the static helpers read, so the fixture's model member must exist
// before any of them is called.
class ZoneAssignment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(model.file.opened());
        a = SystemsTestModel::addSystem(1, "A");
        a1 = SystemsTestModel::addSystem(a, "A1");
        a2 = SystemsTestModel::addSystem(a, "A2");
        b = SystemsTestModel::addSystem(1, "B");
        // Directions 5 and 7 are E and S, so the middle part of zones(r1) holds two values; r2 has
        // one, for N.
        r1 = SystemsTestModel::addRoom("101", "事務室", "1", {5, 7});
        r2 = SystemsTestModel::addRoom("102", "会議室", "1", {3});
        // Cleared last, so that a flag found set later comes from the call under test and not from
        // building the model.
        rooms().SetSeriesLoadCalcNeedFlag(false);
    }
    static clsRooms& rooms() { return SystemsTestModel::rooms(); }
    static QString zones(const std::shared_ptr<clsRoom>& r) { return SystemsTestModel::zones(*r); }
    QString ids(std::initializer_list<std::int32_t> v) const
    {
        QStringList out;
        for (std::int32_t i : v)
            out << QString::number(i);
        return out.join(QLatin1Char(','));
    }

    SystemsTestModel model;
    std::int32_t a = 0, a1 = 0, a2 = 0, b = 0;
    std::shared_ptr<clsRoom> r1, r2;
};

// K<room>,1 (the room interior on tab 2) takes the internal loads and every
// direction with it; the outdoor air stays.
TEST_F(ZoneAssignment, ARowKeyMovesItsZonesAndTheZonesTheyAreMadeOf)
{
    const QString key = QStringLiteral("K%1,1").arg(r1->ID());
    EXPECT_TRUE(SeriesZoneAssignment::AssignRowKeys(rooms(), {key}, a1));
    // The whole-room zone reads 0 because its parts no longer share one system: the interior is at
    // A1, the outdoor air still at 2.
    EXPECT_EQ(zones(r1), QStringLiteral("0,%1,%1,%1|%1,%1|2").arg(a1));
    EXPECT_EQ(zones(r2), QStringLiteral("2,2,2,2|2|2"));
    EXPECT_TRUE(rooms().SeriesLoadCalcNeedFlag());
}

TEST_F(ZoneAssignment, KeysWithoutARoomChangeNothing)
{
    EXPECT_FALSE(SeriesZoneAssignment::AssignRowKeys(rooms(), {QStringLiteral("S3"), QStringLiteral("K999,0")}, a1));
    EXPECT_EQ(zones(r1), QStringLiteral("2,2,2,2|2,2|2"));
    EXPECT_FALSE(rooms().SeriesLoadCalcNeedFlag());
}

// Everything that A's leaves collect goes to B; what others collect stays.
TEST_F(ZoneAssignment, ReassigningASubtreeHandsEveryLeafsZonesToTheTarget)
{
    r1->SetSeriesID(RoomLoadZoneInternal, a1);
    // Direction zones are the DirectionID plus 3, so E (5) is zone 8.
    r1->SetSeriesID(8, a2); // E
    r1->SetSeriesID(RoomLoadZoneFreshAir, a2);
    r2->SetSeriesID(RoomLoadZoneWhole, a2);
    SeriesZoneAssignment::ReassignLoadZones(rooms(), SystemsTestModel::sets(), a, b);
    // S was never given to A's subtree and stays at 2; with E now at B, the zones made of both
    // directions read 0.
    EXPECT_EQ(zones(r1), QStringLiteral("0,0,%1,0|%1,2|%1").arg(b));
    EXPECT_EQ(zones(r2), QStringLiteral("%1,%1,%1,%1|%1|%1").arg(b));
    for (std::int32_t id : {a, a1, a2})
        EXPECT_FALSE(SeriesZoneAssignment::HasLoadZones(rooms(), id)) << id;
}

TEST_F(ZoneAssignment, ASystemCollectsWhenSomeRoomGivesItAZone)
{
    // The assignment is stored as a function so that it runs after the loop's reset, not while the
    // table is built.
    struct Case { const char* why; std::function<void()> assign; std::int32_t id; bool has; };
    const Case cases[] = {
        {"a whole room", [&] { r1->SetSeriesID(0, a1); }, a1, true},
        {"a room interior", [&] { r1->SetSeriesID(1, a1); }, a1, true},
        {"the internal loads", [&] { r1->SetSeriesID(2, a1); }, a1, true},
        {"all directions", [&] { r1->SetSeriesID(3, a1); }, a1, true},
        {"one direction", [&] { r1->SetSeriesID(10, a1); }, a1, true},
        {"the outdoor air", [&] { r2->SetSeriesID(14, a1); }, a1, true},
        {"nothing", [] {}, a1, false},
        {"a parent of collecting systems", [&] { r1->SetSeriesID(0, a1); }, a, false},
    };
    for (const Case& c : cases) {
        // The cases share both rooms; without this reset an earlier case's zone at A1 would make
        // "nothing" report true.
        for (const auto& r : {r1, r2})
            r->SetSeriesID(RoomLoadZoneWhole, 2);
        c.assign();
        EXPECT_EQ(SeriesZoneAssignment::HasLoadZones(rooms(), c.id), c.has) << c.why;
    }
}

} // namespace
