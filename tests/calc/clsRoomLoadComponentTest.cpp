// The components of one hour, one wall entry or one room at a time: the
// temperature difference of each kind of wall entry, intermittent heating of
// ground-contact entries, glass solar gain with and without eaves, internal
// heat, infiltration and fresh air; and the getters that rebuild the context
// of the cursor's season and hour.
#include "RoomLoadTestSupport.h"

#include "model/clsIndoorHeatSchedule.h"

using namespace roomload_test;

namespace {

class RoomLoadComponents : public RoomLoadModel
{
protected:
    void SetUp() override
    {
        RoomLoadModel::SetUp();
        // Every hour is a calculation hour; the room runs all day.
        QStringList all;
        for (int h = 1; h <= 24; ++h)
            all << QString::number(h);
        source.GeneralItems[201] = all.join(u',');
        source.GeneralItems[202] = all.join(u',');
        item(207, "1");
        item(208, "1");
        // Soil conductivity 1.5; a site north of the reference location:
        // ground temperature difference (1.2 - -1.5) + 20.0 = 22.7.
        item(402, "1.5");
        item(104, "40");
        source.MonthAvgMinDB = T("-1.5");
        source.ReferenceLatitude = 35.69;
        source.ReferenceMonthAvgMinDB = T("1.2");
        source.GroundTemps[2] = T("10");
        // Hour 14: summer 33 °C, autumn 28 °C, winter 2 °C.
        outdoor(1, 14, "33", "0.0190");
        outdoor(2, 14, "28", "0.0140");
        outdoor(3, 14, "2", "0.0015");
        // ETD of wall type 1 at hour 14.
        etd(1, 1, 1, 14, "2.0");
        etd(1, 1, 3, 14, "5.0");
        etd(1, 1, 5, 14, "6.5");
        etd(1, 1, 7, 14, "8.0");
        etd(2, 1, 1, 14, "3.0");
        etd(2, 1, 3, 14, "6.0");
        etd(2, 1, 5, 14, "7.5");
        etd(2, 1, 7, 14, "10.0");
        // Neighbouring rooms: formulas by type, temperatures by room.
        source.AdjoiningFormulas.push_back({1, T("外気差"), T("to-tr"), T("tr-to")});
        source.AdjoiningFormulas.push_back({2, T("一定"), T("3.45"), T("3.45")});
        source.AdjoiningFormulas.push_back({3, T("誤り"), T("(to-"), T("(to-")});
        source.AdjoiningTemps.push_back({5, T("機械室"), {T("30"), T(""), T("15")}});

        room = addRoom("101", "事務室");
        room->RoomCondition()->SetAirConditioningTime(1, T("1"));
        room->RoomCondition()->SetAirConditioningTime(2, T("24"));
    }

    // One entry of the room with a construction of K 0.5 (area 10: A x K =
    // 5.0), the cursor at a season and hour 14; ΔTw and load of the entry.
    clsRoomLoad::ConductionResult conduction(int kind, int season, Entry entry, int etdType = 1)
    {
        entry.wallID = addConstruction({.kind = kind, .name = "壁", .K = {"0.5", "0.5", "0.5"}, .etdType = etdType});
        entry.space = "10";
        const auto wallEntry = addEntry(*room, entry);
        startRun();
        clsRoomLoad& load = *room->RoomLoad();
        load.SetActiveSeasonID(season);
        load.SetActiveTime(14);
        return load.WallConductionDetail(*wallEntry);
    }

    std::shared_ptr<clsRoom> room;
};

TEST_F(RoomLoadComponents, EachKindOfEntryTakesItsOwnTemperatureDifference)
{
    struct Case
    {
        const char* what;
        int kind;
        int season;
        Entry entry;
        double dTw;
        std::int32_t load;
    };
    const Case cases[] = {
        // Outer walls, roofs, piloti floors: 26 - tr + ETD in summer.
        {"outer wall N, summer", WallTypeOuterWall, 1, {.direction = 3}, 26 - 26 + 5.0, 25},
        {"outer wall S, summer", WallTypeOuterWall, 1, {.direction = 7}, 8.0, 40},
        // Autumn: 24 - tr + ETD; N and E take the shade's ETD (3.0), S keeps its own.
        {"outer wall N, autumn", WallTypeOuterWall, 2, {.direction = 3}, 24 - 26 + 3.0, 5},
        {"roof E, autumn", WallTypeRoof, 2, {.direction = 5}, 24 - 26 + 3.0, 5},
        {"outer wall S, autumn", WallTypeOuterWall, 2, {.direction = 7}, 24 - 26 + 10.0, 40},
        {"piloti floor S, autumn", WallTypePilotiFloor, 2, {.direction = 7}, 8.0, 40},
        // Winter: the hour's ΔT, 22 - 2 = 20.
        {"outer wall N, winter", WallTypeOuterWall, 3, {.direction = 3}, 20.0, 100},
        {"window, summer", WallTypeWindowGlass, 1, {.direction = 7}, 33 - 26, 35},
        {"window, winter", WallTypeWindowGlass, 3, {.direction = 7}, 20.0, 100},
        // Inner walls and ceilings: a formula of to and tr, rounded to 1
        // decimal; a formula the evaluator refuses, or no formula, gives 0.
        {"inner wall, formula to-tr", WallTypeInnerWall, 1, {.unAirID = {1, 0}}, 7.0, 35},
        {"inner wall, formula tr-to in winter", WallTypeInnerWall, 3, {.unAirID = {1, 0}}, 20.0, 100},
        {"ceiling, formula 3.45", WallTypeCeilingFloor, 1, {.unAirID = {2, 0}}, 3.5, 18},
        {"inner wall, formula with a syntax error", WallTypeInnerWall, 1, {.unAirID = {3, 0}}, 0.0, 0},
        {"inner wall, unknown formula", WallTypeInnerWall, 1, {.unAirID = {9, 0}}, 0.0, 0},
        // Or the temperature of the neighbouring room: neighbour - tr in
        // cooling, tr - neighbour in winter; a season without temperature
        // or an unknown room gives 0.
        {"inner wall, neighbour 30 °C, summer", WallTypeInnerWall, 1, {.unAirTypeIndex = 1, .unAirID = {0, 5}}, 4.0, 20},
        {"inner wall, neighbour without autumn value", WallTypeInnerWall, 2, {.unAirTypeIndex = 1, .unAirID = {0, 5}}, 0.0, 0},
        {"ceiling, neighbour 15 °C, winter", WallTypeCeilingFloor, 3, {.unAirTypeIndex = 1, .unAirID = {0, 5}}, 7.0, 35},
        {"inner wall, unknown neighbour", WallTypeInnerWall, 1, {.unAirTypeIndex = 1, .unAirID = {0, 6}}, 0.0, 0},
        // Ground-contact entries: nothing in cooling.
        {"underground wall, summer", WallTypeUndergroundWall, 1, {}, 0.0, 0},
        {"slab, autumn", WallTypeSlabOnGrade, 2, {}, 0.0, 0},
        // Winter with a ground-temperature entry: tr - entry 3 (10 °C).
        {"slab, ground temperature 3, winter", WallTypeSlabOnGrade, 3, {.groundTempID = 3}, 12.0, 60},
        // Winter without: the coefficient from the soil (slab RoundOff(0.41 x
        // 1.5 + 0.72, 2) = 1.34, underground wall RoundOff(0.88 x 1.5 + 0.95,
        // 2) = 2.27) in place of K 0.5, and the ground temperature difference
        // 22.7: RoundOff(13.4 x 22.7 = 304.18) and RoundOff(22.7 x 22.7 = 515.29).
        {"slab, winter", WallTypeSlabOnGrade, 3, {}, 22.7, 304},
        {"underground wall, winter", WallTypeUndergroundWall, 3, {}, 22.7, 515},
        // An eaves construction used as an entry carries no load.
        {"eaves as an entry", WallTypeEaves, 1, {.direction = 7}, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room->RoomWalls()->Clear();
        const clsRoomLoad::ConductionResult r = conduction(c.kind, c.season, c.entry);
        EXPECT_NEAR(r.TempDiff, c.dTw, 1e-9);
        EXPECT_EQ(r.Load, c.load);
    }
}

// The constructions page stores K as it shows it, grouped ("1,000.00"): the
// run reads the whole number, not the 1 before the separator.
TEST_F(RoomLoadComponents, GroupedConstructionValuesReadAsTheirWholeNumber)
{
    Entry entry{.direction = 3};
    entry.wallID = addConstruction({.kind = WallTypeOuterWall, .name = "壁", .K = {"1,000.00", "0.5", "0.5"}, .etdType = 1});
    entry.space = "10";
    const auto wallEntry = addEntry(*room, entry);
    startRun();
    clsRoomLoad& load = *room->RoomLoad();
    load.SetActiveSeasonID(1);
    load.SetActiveTime(14);
    // 10 m² x K 1000 x ΔTw 5.0.
    EXPECT_EQ(load.WallConductionDetail(*wallEntry).Load, 50000);
}

// A stored room temperature, area or K with commas: a comma that groups
// thousands is dropped ("1,234.5" is 1234.5), any other comma ends the
// leading number ("2,5" is 2, not 25). An outer wall in winter at hour 14
// (outdoor 2 °C): ΔTw = tr - 2, load = RoundOff(A x K, 1) x ΔTw; the room
// otherwise at 22 °C with 10 m² of K 0.4.
TEST_F(RoomLoadComponents, StoredNumbersWithCommasReadAsTheCommaRuleSays)
{
    struct Case
    {
        const char* what;
        const char* tr;
        const char* area;
        const char* K;
        double dTw;
        std::int32_t load;
    };
    const Case cases[] = {
        {"temperature grouped", "1,234.5", "10", "0.4", 1232.5, 4930},
        {"temperature with a decimal comma", "2,5", "10", "0.4", 0.0, 0},
        {"area grouped", "22", "1,234.5", "0.4", 20.0, 9876},  // 493.8 x 20
        {"area with a decimal comma", "22", "2,5", "0.4", 20.0, 16}, // 0.8 x 20
        {"K grouped", "22", "10", "1,234.5", 20.0, 246900},    // 12345 x 20
        {"K with a decimal comma", "22", "10", "2,5", 20.0, 400},    // 20 x 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room->RoomWalls()->Clear();
        room->RoomCondition()->SetRoomTempDB(3, T(c.tr));
        Entry entry{.direction = 3};
        entry.wallID = addConstruction({.kind = WallTypeOuterWall, .name = "壁", .K = {"0.5", "0.5", c.K}, .etdType = 1});
        entry.space = c.area;
        const auto wallEntry = addEntry(*room, entry);
        startRun();
        clsRoomLoad& load = *room->RoomLoad();
        load.SetActiveSeasonID(3);
        load.SetActiveTime(14);
        const clsRoomLoad::ConductionResult r = load.WallConductionDetail(*wallEntry);
        EXPECT_NEAR(r.TempDiff, c.dTw, 1e-9);
        EXPECT_EQ(r.Load, c.load);
    }
}

// Intermittent heating of ground-contact entries without a ground
// temperature entry: the load grows by r at the start hour and by less each
// hour after it. Slab of 25 m², soil 0: K = 0.72, RoundOff(25 x 0.72, 1) =
// 18.0, x 22.7 = 408.6 -> 409 before the rate; pause-day code 1, rate 0.2.
TEST_F(RoomLoadComponents, IntermittentHeatingFallsFromTheStartHourToTheEnd)
{
    item(402, "0");
    item(213, "1");
    item(215, "0.2");
    struct Case
    {
        const char* start;
        const char* end;
        bool preheat;
        int hour;
        std::int32_t load;
    };
    const Case cases[] = {
        // 8 to 17: c = 10 hours, n = hour - 8, r - r / 10 x n.
        {"8", "17", false, 8, 491},  // 409 x 1.2 = 490.8
        {"8", "17", false, 13, 450}, // r 0.2 - 0.02 x 5 = 0.1: 449.9
        {"8", "17", false, 17, 417}, // r 0.02: 417.18
        // Two-hour preheat: r starts from 0.2 x 0.9 = 0.18.
        {"8", "17", true, 8, 483},   // 482.62
        {"8", "17", true, 13, 446},  // r 0.09: 445.81
        {"8", "17", true, 17, 416},  // r 0.018: 416.362
        // 22 to 6, past midnight: c = 9; hour 23 is 1 hour in, hour 2 is
        // (24 - 22) + 2 = 4 hours in.
        {"22", "6", false, 23, 482}, // r 0.2 - 0.2 / 9 = 0.1778: 481.71
        {"22", "6", false, 2, 454},  // r 0.2 - 0.2 / 9 x 4 = 0.1111: 454.44
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "-" << c.end << " hour " << c.hour
                                        << (c.preheat ? " preheat" : ""));
        item(218, c.preheat ? "1" : "0");
        outdoor(3, c.hour, "2", "0.0015");
        room->RoomCondition()->SetAirConditioningTime(1, T(c.start));
        room->RoomCondition()->SetAirConditioningTime(2, T(c.end));
        room->RoomWalls()->Clear();
        const auto entry = addEntry(*room, {.wallID = addConstruction({.kind = WallTypeSlabOnGrade, .name = "土間"}),
                                            .space = "25"});
        startRun();
        clsRoomLoad& load = *room->RoomLoad();
        load.SetActiveSeasonID(3);
        load.SetActiveTime(c.hour);
        EXPECT_EQ(load.WallConductionDetail(*entry).Load, c.load);
    }

    // With a ground-temperature entry there is no intermittent part.
    item(218, "0");
    room->RoomWalls()->Clear();
    const auto entry = addEntry(*room, {.wallID = addConstruction({.kind = WallTypeSlabOnGrade, .name = "土間",
                                                                   .K = {"0.5", "0.5", "0.5"}}),
                                        .space = "10", .groundTempID = 3});
    startRun();
    room->RoomLoad()->SetActiveTime(2);
    EXPECT_EQ(room->RoomLoad()->WallConductionDetail(*entry).Load, 60);
}

// Glass solar gain of a window S of 6 m², glass share 0.85, SC 0.7:
// RoundOff(0.85 x 6, 1) = 5.1, RoundOff(0.7 x 5.1 = 3.57, 1) = 3.6; gain
// 151 facing S and 46 in the shade at hour 14 of summer.
TEST_F(RoomLoadComponents, GlassGainTakesTheShadesGainOnTheShadedPart)
{
    glassGain(1, 1, 7, 14, "151");
    glassGain(1, 1, 1, 14, "46");
    glassGain(1, 1, 7, 19, "20");
    // Eaves 400 mm deep over a window 1,600 mm high: the sun at profile
    // tangent 0 leaves it sunlit (p = 1); at tangent 6 its shadow (2,400 mm)
    // covers it (p = 0).
    const int eaves = addConstruction({.kind = WallTypeEaves, .name = "庇",
                                       .eaves = {"0", "1000", "0", "2000", "0", "1600", "400", "0", "0"}});
    const int window = addConstruction({.kind = WallTypeWindowGlass, .name = "窓", .K = {"4", "4", "4"},
                                        .netGlassRate = "0.85", .SC = {"0.7", "0.7", "0.7"}, .glassType = 1});
    struct Case
    {
        const char* what;
        int glassRoofID;
        const char* tanProfile;
        int season;
        int hour;
        clsRoomLoad::GlassSolarResult expected;
    };
    const Case cases[] = {
        {"no eaves", 0, "0", 1, 14, {151, 544}},       // 151 x 3.6 = 543.6
        {"eaves, sunlit", eaves, "0", 1, 14, {151, 544}}, // 46 + 105 x 1
        {"eaves, shaded", eaves, "6", 1, 14, {46, 166}},  // 46 + 105 x 0; 165.6
        {"hour 19", 0, "0", 1, 19, {20, 72}},          // the last hour with sun: 72
        {"hour 20", 0, "0", 1, 20, {0, 0}},            // no sun
        {"winter", 0, "0", 3, 14, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.SunAngleRows.clear();
        sunProfile(1, 7, 14, c.tanProfile);
        room->RoomWalls()->Clear();
        const auto entry = addEntry(*room, {.wallID = window, .direction = 7, .space = "6", .glassRoofID = c.glassRoofID});
        startRun();
        clsRoomLoad& load = *room->RoomLoad();
        load.SetActiveSeasonID(c.season);
        load.SetActiveTime(c.hour);
        EXPECT_EQ(load.GlassSolarDetail(*entry), c.expected);
    }

    // At hour 20 the window's conduction still counts: ΔT 33 - 26 = 7,
    // RoundOff(6 x 4, 1) x 7 = 168.
    outdoor(1, 20, "33", "0.0190");
    room->RoomWalls()->Clear();
    addEntry(*room, {.wallID = window, .direction = 7, .space = "6"});
    startRun();
    room->RoomLoad()->Calculate(0);
    EXPECT_EQ(room->RoomLoad()->Record(0, 1, 20).Glass, 168);
}

// Internal heat, infiltration and fresh air of one room at hour 14, each
// case on a room that has only that source.
TEST_F(RoomLoadComponents, InternalHeatInfiltrationAndFreshAirFollowTheirFormulas)
{
    struct Case
    {
        const char* what;
        std::function<void(clsRoom&, clsRoomCondition&)> set;
        int season;
        std::int32_t RoomLoadRecord::*component;
        std::int32_t expected;
    };
    const Case cases[] = {
        // Fluorescent 10 W/m² on 20 m², delay 1, removal 0: RoundOff(1.16 x 200).
        {"fluorescent lamps", [](clsRoom&, clsRoomCondition& c) { c.SetLightDensity(1, T("10")); }, 1,
         &RoomLoadRecord::Light, 232},
        // 500 W of other lamps in winter at a heating gain rate of 30 %.
        {"lamps in winter", [](clsRoom&, clsRoomCondition& c) { c.SetLightValue(2, T("500")); }, 3,
         &RoomLoadRecord::Light, -150},
        // The density wins over the per-room value when it is given.
        {"density before value",
         [](clsRoom&, clsRoomCondition& c) {
             c.SetLightDensity(2, T("5"));
             c.SetLightValue(2, T("500"));
         },
         1, &RoomLoadRecord::Light, 100},
        // Removal 0.2 and delay 0.8 of 10 W/m² fluorescent lamps:
        // RoundOff(0.8 x 1.16 x 200 x 0.8 = 148.48).
        {"removal and delay",
         [](clsRoom&, clsRoomCondition& c) {
             c.SetLightDensity(1, T("10"));
             c.SetLightRemoveCoefficient(1, T("0.2"));
             c.SetLightDelayCoefficient(1, T("0.8"));
         },
         1, &RoomLoadRecord::Light, 148},
        // 3 occupants at 62 W sensible, 53 W latent; winter 50 % of them.
        {"occupants sensible",
         [](clsRoom&, clsRoomCondition& c) {
             c.SetHumanCount(T("3"));
             c.SetHumanWorkStateValue(1, 1, T("62"));
         },
         1, &RoomLoadRecord::HumanSH, 186},
        {"occupants latent in winter",
         [](clsRoom&, clsRoomCondition& c) {
             c.SetHumanCount(T("3"));
             c.SetHumanWorkStateValue(3, 2, T("53"));
         },
         3, &RoomLoadRecord::HumanLH, -80}, // RoundOff(-159 x 50 / 100 = -79.5)
        // Appliances: 15 W/m² x 20 m² at 80 % plus 100 W per room at 100 %.
        {"appliances",
         [](clsRoom&, clsRoomCondition& c) {
             c.SetApplianceValue(1, 1, T("15"));
             c.SetApplianceWorkingRate(1, 1, T("80"));
             c.SetApplianceValue(2, 1, T("100"));
         },
         1, &RoomLoadRecord::ApplianceSH, 340},
        // Infiltration 10 L/s: ΔX 0.0190 - 0.0105 = 0.0085 -> RoundOff(0.0085
        // x 3000 x 10) = 255; ΔT 7 -> 84.
        {"infiltration latent", [](clsRoom&, clsRoomCondition& c) { c.SetDraftValue(1, T("10")); }, 1,
         &RoomLoadRecord::DraftLH, 255},
        {"infiltration sensible", [](clsRoom&, clsRoomCondition& c) { c.SetDraftValue(1, T("10")); }, 1,
         &RoomLoadRecord::DraftSH, 84},
        // Heating takes the heating volume: 20 L/s x 20 K x 1.2 = 480.
        {"infiltration in winter",
         [](clsRoom&, clsRoomCondition& c) {
             c.SetDraftValue(1, T("10"));
             c.SetDraftValue(2, T("20"));
         },
         3, &RoomLoadRecord::DraftSH, 480},
        // Fresh air 36 m³/h = 10 L/s: 7 x 1.2 x 10 = 84; latent 255; with a
        // total heat exchanger of 70 %: 25.2 -> 25 and 76.5 -> 77.
        {"fresh air", [](clsRoom&, clsRoomCondition& c) { c.SetFreshAirValue(2, T("36")); }, 1,
         &RoomLoadRecord::FreshAirSH, 84},
        {"fresh air through a heat exchanger",
         [](clsRoom&, clsRoomCondition& c) {
             c.SetFreshAirValue(2, T("36"));
             c.SetHeatExchangeAppStateID(1);
             c.SetHeatExchangeRate(1, 1, T("70"));
         },
         1, &RoomLoadRecord::FreshAirSH, 25},
        {"fresh air latent through a heat exchanger",
         [](clsRoom&, clsRoomCondition& c) {
             c.SetFreshAirValue(2, T("36"));
             c.SetHeatExchangeAppStateID(1);
             c.SetHeatExchangeRate(1, 2, T("70"));
         },
         1, &RoomLoadRecord::FreshAirLH, 77},
    };
    item(209, "30");
    item(210, "50");
    item(211, "40");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = addRoom("201", "試験室", "20");
        r->RoomCondition()->SetAirConditioningTime(1, T("1"));
        r->RoomCondition()->SetAirConditioningTime(2, T("24"));
        c.set(*r, *r->RoomCondition());
        startRun();
        r->RoomLoad()->Calculate(0);
        EXPECT_EQ(r->RoomLoad()->Record(0, c.season, 14).*c.component, c.expected);
        rooms().Remove(r->ID());
    }
}

// A schedule multiplies the gains of each hour by its rates: lighting
// RoundOff(rate x L), occupants each of sensible and latent, appliances each
// kind by its own rate.
TEST_F(RoomLoadComponents, ScheduleRatesScaleTheGainsOfTheirHour)
{
    auto schedule = schedules.AddNew();
    schedule->SetActiveTimeIndex(13);
    schedule->SetLightRateText(T("0.5"));
    schedule->SetHumanRateText(T("0.75"));
    schedule->SetApplianceRateText(T("0.25"));
    schedule->SetOtherApplianceRateText(T("0"));
    schedule->SetActiveTimeIndex(0);

    clsRoomCondition& c = *room->RoomCondition();
    c.SetIndoorHeatScheduleID(schedule->ID());
    c.SetLightValue(2, T("301"));      // 301 x 0.5 = 150.5 -> 151
    c.SetHumanCount(T("2"));
    c.SetHumanWorkStateValue(1, 1, T("61")); // 122 x 0.75 = 91.5 -> 92
    c.SetHumanWorkStateValue(1, 2, T("50")); // 100 x 0.75 = 75
    c.SetApplianceValue(1, 1, T("10"));      // 200 x 0.25 = 50
    c.SetApplianceValue(2, 1, T("100"));     // 100 x 0 = 0
    startRun();
    room->RoomLoad()->Calculate(0);
    const RoomLoadRecord& at14 = room->RoomLoad()->Record(0, 1, 14);
    EXPECT_EQ(at14.Light, 151);
    EXPECT_EQ(at14.HumanSH, 92);
    EXPECT_EQ(at14.HumanLH, 75);
    EXPECT_EQ(at14.ApplianceSH, 50);
    // Other hours keep the full rates of the new schedule.
    EXPECT_EQ(room->RoomLoad()->Record(0, 1, 13).Light, 301);

    // A schedule ID that names no schedule is no schedule.
    c.SetIndoorHeatScheduleID(schedule->ID() + 1);
    room->RoomLoad()->Calculate(0);
    EXPECT_EQ(room->RoomLoad()->Record(0, 1, 14).Light, 301);
}

// The differences and outdoor air of the cursor's season and hour.
TEST_F(RoomLoadComponents, ContextGettersReadTheCursorsSeasonAndHour)
{
    clsRoomLoad& load = *room->RoomLoad();
    EXPECT_EQ(raised([&] { load.TempDiff(); }).number, 91); // no snapshot yet
    startRun();
    load.SetActiveTime(14);
    load.SetActiveSeasonID(1);
    EXPECT_DOUBLE_EQ(load.TempDiff(), 33 - 26.0);
    EXPECT_NEAR(load.HumidityDiff(), 0.0190 - 0.0105, 1e-12);
    EXPECT_EQ(load.OutdoorCondition(), (OutdoorConditionData{33, 0.0190}));
    load.SetActiveSeasonID(3);
    EXPECT_DOUBLE_EQ(load.TempDiff(), 22 - 2.0);
    EXPECT_NEAR(load.HumidityDiff(), 0.0040 - 0.0015, 1e-12);
    load.SetActiveTime(25);
    EXPECT_EQ(raised([&] { load.TempDiff(); }).number, 9);
}

// A detail outside the room's calculation hours keeps its temperature
// difference but carries no load.
TEST_F(RoomLoadComponents, DetailsOutsideTheCalculationHoursCarryNoLoad)
{
    room->RoomCondition()->SetAirConditioningTime(1, T("8"));
    room->RoomCondition()->SetAirConditioningTime(2, T("12"));
    const clsRoomLoad::ConductionResult r = conduction(WallTypeOuterWall, 1, {.direction = 7});
    EXPECT_DOUBLE_EQ(r.TempDiff, 8.0);
    EXPECT_EQ(r.Load, 0);
}

} // namespace
