// The directional heat-storage load of a room in winter: when it runs, the
// glass- and wall-weighted characteristic values, the factors and the record
// kept in the room for the calculation sheets.
#include "RoomLoadTestSupport.h"

using namespace roomload_test;

namespace {

class RoomLoadHeatStorage : public RoomLoadModel
{
protected:
    void SetUp() override
    {
        RoomLoadModel::SetUp();
        item(202, "8");
        item(208, "1");
        outdoor(3, 8, "0", "0.0012");
        // Base 20; E, S, W: interior 4, 6, 5 and perimeter 10, 8, 12.
        source.DirHeatStore.Base = T("20");
        source.DirHeatStore.Interior = {T("4"), T("6"), T("5")};
        source.DirHeatStore.Perimeter = {T("10"), T("8"), T("12")};
        window = addConstruction({.kind = WallTypeWindowGlass, .name = "窓", .K = {"0", "0", "0"}, .glassType = 1});
        wall = addConstruction({.kind = WallTypeOuterWall, .name = "外壁", .K = {"0", "0", "0.57"}, .etdType = 1});
        roof = addConstruction({.kind = WallTypeRoof, .name = "屋根", .K = {"0", "0", "2.0"}, .etdType = 1});
        inner = addConstruction({.kind = WallTypeInnerWall, .name = "内壁", .K = {"0", "0", "3"}});
    }

    // A perimeter room of 20 m², depth 6 m, 2 h preheating, heated 8 to 18
    // on pause-day code 1, with a 6 m² window and a 14 m² wall facing S.
    std::shared_ptr<clsRoom> perimeterRoom(const char* number)
    {
        auto r = addRoom(number, "ペリメータ");
        r->SetDirHeatStoreDepth(T("6"));
        addEntry(*r, {.wallID = window, .direction = 7, .space = "6"});
        addEntry(*r, {.wallID = wall, .direction = 7, .space = "14"});
        return r;
    }

    int window = 0;
    int wall = 0;
    int roof = 0;
    int inner = 0;
};

struct Expected
{
    std::int32_t load;
    bool hasValues;
    double q;
    std::int16_t b;
    double phi;
    std::int16_t s;
    double c;
    double delta;
    double a;
};

void expectRecord(const clsRoom& room, const Expected& e)
{
    EXPECT_EQ(room.RoomLoad()->Record(0, 3, 8).DirHeatStore, e.load);
    const DirHeatStoreData v = room.DirHeatStoreValues();
    EXPECT_EQ(v.HasValues, e.hasValues);
    EXPECT_DOUBLE_EQ(v.UnitLoad, e.q);
    EXPECT_EQ(v.BaseValue, e.b);
    EXPECT_DOUBLE_EQ(v.ChartFactor, e.phi);
    EXPECT_EQ(v.DirectionValue, e.s);
    EXPECT_DOUBLE_EQ(v.DirectionCoefficient, e.c);
    EXPECT_DOUBLE_EQ(v.DepthFactor, e.delta);
    EXPECT_DOUBLE_EQ(v.PreheatFactor, e.a);
}

// The perimeter room: G 6, W 14, KA 14 x 0.57 = 7.98: g = RoundOff(600 / 20)
// = 30, k = RoundOff(7.98 / 14, 2) = 0.57; b = 20 at 22 °C; φ = 0.7; s = 8
// (the S perimeter value); c = RoundOff(30 / 15 x 0.2 + 0.4, 1) = 0.8;
// δ = RoundOff(10 / 6, 2) = 1.67; a = RoundOff(1 / 2, 1) = 0.5;
// q = RoundOff((20 x 0.7 - 8 x 0.8) x 1.67 x 0.5 = 6.346, 1) = 6.3; x 20 m² =
// 126. Each case changes one thing.
TEST_F(RoomLoadHeatStorage, TheLoadFollowsTheGlassWallsAndFactorsOfTheRoom)
{
    const Expected cleared{0, false, 0, 0, 0, 0, 0, 0, 0};
    struct Case
    {
        const char* what;
        std::function<void(clsRoom&)> change;
        Expected expected;
    };
    const Case cases[] = {
        {"as it stands", [](clsRoom&) {}, {126, true, 6.3, 20, 0.7, 8, 0.8, 1.67, 0.5}},
        // Depth 4 m (below 5): δ = 2; RoundOff(7.6 x 2 x 0.5) = 7.6; 152.
        {"depth 4 m", [](clsRoom& r) { r.SetDirHeatStoreDepth(T("4")); }, {152, true, 7.6, 20, 0.7, 8, 0.8, 2, 0.5}},
        // Depth 0: nothing runs and the record is cleared.
        {"depth 0", [](clsRoom& r) { r.SetDirHeatStoreDepth(T("0")); }, cleared},
        {"no depth", [](clsRoom& r) { r.SetDirHeatStoreDepth(QString()); }, cleared},
        // Heated around the clock without pause days: continuous operation.
        {"continuous operation",
         [](clsRoom& r) {
             r.RoomCondition()->SetAirConditioningTime(1, T("8"));
             r.RoomCondition()->SetAirConditioningTime(2, T("7"));
             r.RoomCondition()->SetAirConditioningPauseDayID(0);
         },
         cleared},
        // No preheating hours: a = 0 and so q = 0, with the values kept.
        {"no preheating", [](clsRoom& r) { r.SetDirHeatStoreAdvanceHour(QString()); },
         {0, true, 0, 20, 0.7, 8, 0.8, 1.67, 0}},
        // 3 preheating hours: a = RoundOff(0.333, 1) = 0.3;
        // q = RoundOff((14 - 6.4) x 1.67 x 0.3 = 3.8076, 1) = 3.8; 76.
        {"3 preheating hours", [](clsRoom& r) { r.SetDirHeatStoreAdvanceHour(T("3")); },
         {76, true, 3.8, 20, 0.7, 8, 0.8, 1.67, 0.3}},
        // Pause-day code 0 (no pause days, not around the clock): base
        // RoundOff(20 x 0.7) = 14, perimeter value RoundOff(8 x 0.7 = 5.6) = 6;
        // q = RoundOff((14 x 0.7 - 6 x 0.8) x 1.67 x 0.5 = 4.175, 1) = 4.2; 84.
        {"pause-day code 0", [](clsRoom& r) { r.RoomCondition()->SetAirConditioningPauseDayID(0); },
         {84, true, 4.2, 14, 0.7, 6, 0.8, 1.67, 0.5}},
        // A cooler room: base RoundOff((18 - 22) x 2 + 20) = 12;
        // q = RoundOff((12 x 0.7 - 6.4) x 0.835, 1) = RoundOff(1.67) = 1.7; 34.
        {"18 °C", [](clsRoom& r) { r.RoomCondition()->SetRoomTempDB(3, T("18")); },
         {34, true, 1.7, 12, 0.7, 8, 0.8, 1.67, 0.5}},
        // A second window facing E (4 m², value 10): S = 8 x 6 + 10 x 4 = 88,
        // G = 10: g = RoundOff(1000 / 24) = 42, s = RoundOff(8.8) = 9,
        // c = RoundOff(42 / 15 x 0.2 + 0.4 = 0.96, 1) = 1.0, φ = 0.8;
        // q = RoundOff((16 - 9) x 0.835 = 5.845, 1) = 5.8; 116.
        {"window facing E as well",
         [this](clsRoom& r) { addEntry(r, {.wallID = window, .direction = 5, .space = "4"}); },
         {116, true, 5.8, 20, 0.8, 9, 1.0, 1.67, 0.5}},
        // Roofs count as walls; inner walls, and entries facing 水平 or 日影,
        // take no part.
        {"roof, inner wall, horizontal and shade",
         [this](clsRoom& r) {
             r.RoomWalls()->Clear();
             addEntry(r, {.wallID = roof, .direction = 7, .space = "10"});
             addEntry(r, {.wallID = inner, .direction = 7, .space = "50"});
             addEntry(r, {.wallID = window, .direction = 2, .space = "30"});
             addEntry(r, {.wallID = window, .direction = 1, .space = "30"});
         },
         // Walls only: g 0, s 0, c 0.4, k = 2.0, φ = 0.6;
         // q = RoundOff(20 x 0.6 x 1.67 x 0.5 = 10.02, 1) = 10.0; 200.
         {200, true, 10.0, 20, 0.6, 0, 0.4, 1.67, 0.5}},
        {"only horizontal and shade",
         [this](clsRoom& r) {
             r.RoomWalls()->Clear();
             addEntry(r, {.wallID = window, .direction = 2, .space = "30"});
             addEntry(r, {.wallID = wall, .direction = 1, .space = "30"});
         },
         cleared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = perimeterRoom("101");
        c.change(*r);
        startRun();
        r->RoomLoad()->Calculate(0);
        expectRecord(*r, c.expected);
        rooms().Remove(r->ID());
    }
}

// Walls facing S only (G 0): g 0, s 0, c 0.4; k = RoundOff(20 / 10, 2) =
// 2.0, φ = 0.6 (first set, g 0); depth 8 m: δ = 1.25; 3 preheating hours:
// a = 0.3; q = RoundOff(20 x 0.6 x 1.25 x 0.3 = 4.5, 1) = 4.5; x 20 m² = 90.
TEST_F(RoomLoadHeatStorage, WallsWithoutGlassTakeTheBaseAlone)
{
    auto r = addRoom("101", "北側");
    r->SetDirHeatStoreDepth(T("8"));
    r->SetDirHeatStoreAdvanceHour(T("3"));
    addEntry(*r, {.wallID = roof, .direction = 7, .space = "10"});
    startRun();
    r->RoomLoad()->Calculate(0);
    expectRecord(*r, {90, true, 4.5, 20, 0.6, 0, 0.4, 1.25, 0.3});
}

// An interior zone takes the walls of its perimeter room with the interior
// values, and its own floor area: s = RoundOff(6 x 6 / 6) = 6;
// q = RoundOff((20 x 0.7 - 6 x 0.8) x 1.67 x 0.5 = 7.682, 1) = 7.7; x 30 m²
// = 231. Sites of prefecture 1 read the second set of chart lines: φ = 0.8,
// q = RoundOff((16 - 6.4) x 0.835, 1) = 8.0 for the perimeter room.
TEST_F(RoomLoadHeatStorage, AnInteriorZoneTakesItsPerimeterRoomsWalls)
{
    auto perimeter = perimeterRoom("101");
    auto interior = addRoom("102", "インテリア", "30");
    interior->SetDirHeatStoreDepth(T("6"));
    interior->SetDirHeatStorePerimeterRoomIDs(QString::number(perimeter->ID()));
    addEntry(*interior, {.wallID = window, .direction = 3, .space = "100"}); // its own walls do not count
    startRun();
    interior->RoomLoad()->Calculate(0);
    expectRecord(*interior, {231, true, 7.7, 20, 0.7, 6, 0.8, 1.67, 0.5});

    item(102, "1234");
    startRun();
    perimeter->RoomLoad()->Calculate(0);
    expectRecord(*perimeter, {160, true, 8.0, 20, 0.8, 8, 0.8, 1.67, 0.5});
}

// The link is read once, as a number: "0" and a text that is no number are
// no link and leave the room a perimeter zone with its own walls and the
// perimeter values (126 as in the first test).
TEST_F(RoomLoadHeatStorage, ALinkThatNamesNoRoomLeavesAPerimeterZone)
{
    for (const char* link : {"", "0", "ペリメータ", " 0 "}) {
        SCOPED_TRACE(link);
        auto r = perimeterRoom("101");
        r->SetDirHeatStorePerimeterRoomIDs(T(link));
        startRun();
        r->RoomLoad()->Calculate(0);
        expectRecord(*r, {126, true, 6.3, 20, 0.7, 8, 0.8, 1.67, 0.5});
        rooms().Remove(r->ID());
    }
}

} // namespace
