// Speed of the room-load run: a generated document of 100, 1,000 or 5,000
// rooms with 10 to 20 wall entries each (outer walls, windows under eaves,
// roofs, inner walls toward neighbours by formula and by temperature,
// ground-contact walls and slabs), infiltration, lighting, occupants,
// appliances, fresh air, heat storage and schedules; all three seasons and
// all 24 calculation hours. One iteration flags every room, takes a new
// snapshot and runs the rooms' room-load run (eaves ratios, then slot 0 of
// every room); the second benchmark also stores every room's results in
// 室負荷. The iterations alternate between two design days, so every stored
// value changes at every store.
//
// The system-load run of the same document: the zones of the 1,000 rooms
// split over a tree of 50 systems (the root, 7 air-handling units, 42
// leaves), two to four series slots a room; one iteration takes a new
// snapshot and runs the systems' run, which recomputes every slot other than
// the whole room from the room's whole-room loads and totals the tree.

#include "BenchDocuments.h"
#include "calc/AutumnSwitch.h"
#include "calc/CurrentIndoorHeatSchedules.h"
#include "calc/LoadConditionSource.h"
#include "calc/clsExpressionCalc.h"
#include "calc/clsLoadConditionData.h"
#include "calc/clsRoomLoad.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "model/RoomLoadZone.h"
#include "model/WallTypeID.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "platform/ProgressBar.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <sqlite3.h>

#include <string>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString N(double v)
{
    return QString::number(v, 'g', 15);
}

// Design-day inputs for every hour, direction and wall type; Warmer raises
// every outdoor temperature, so that every stored value changes.
LoadConditionSource designDay(double Warmer = 0.0)
{
    LoadConditionSource s;
    QStringList all;
    for (int h = 1; h <= 24; ++h)
        all << QString::number(h);
    s.GeneralItems = {{201, all.join(u',')}, {202, all.join(u',')}, {207, S("0")}, {208, S("1")},
                      {209, S("30")},        {210, S("50")},        {211, S("40")}, {213, S("1")},
                      {214, S("0.25")},      {215, S("0.2")},       {218, S("1")},  {102, S("13000")},
                      {104, S("35.6")},      {402, S("1.2")}};
    for (int season = 1; season <= 3; ++season) {
        LoadConditionSource::OutdoorRow db{season, 1, {}};
        LoadConditionSource::OutdoorRow x{season, 2, {}};
        for (int h = 0; h < 24; ++h) {
            const double base = (season == 1 ? 27.0 : season == 2 ? 22.0 : -1.5) + Warmer;
            db.Values[std::size_t(h)] = N(base + 5.5 * (h >= 6 && h <= 18 ? (h - 6) / 12.0 : 0.0));
            x.Values[std::size_t(h)] = N(season == 3 ? 0.0014 : 0.0172 - h * 0.0001);
        }
        s.OutdoorRows.push_back(db);
        s.OutdoorRows.push_back(x);
    }
    for (int type = 1; type <= 2; ++type)
        for (int season = 1; season <= 2; ++season)
            for (int d = 1; d <= 10; ++d) {
                LoadConditionSource::GlassRow g{type, season, d, {}};
                LoadConditionSource::SunAngleRow az{season, d, 2, {}};
                LoadConditionSource::SunAngleRow pr{season, d, 1, {}};
                for (int h = 0; h < 15; ++h) {
                    g.Values[std::size_t(h)] = N(40 + (d * 37 + h * 23) % 500 / type);
                    az.Values[std::size_t(h)] = N((h - 7) * 0.21);
                    pr.Values[std::size_t(h)] = N(0.2 + (h % 8) * 0.31);
                }
                s.GlassRows.push_back(g);
                if (type == 1) {
                    s.SunAngleRows.push_back(az);
                    s.SunAngleRows.push_back(pr);
                }
            }
    for (int season = 1; season <= 2; ++season)
        for (int wall = 1; wall <= 4; ++wall)
            for (int d = 1; d <= 10; ++d) {
                LoadConditionSource::EtdRow e{season, wall, d, {}};
                for (int h = 0; h < 24; ++h)
                    e.Values[std::size_t(h)] = N(((h * 7 + d * 3 + wall) % 19) * 0.6);
                s.EtdRows.push_back(e);
            }
    for (int i = 0; i < 8; ++i)
        s.GroundTemps[std::size_t(i)] = N(8 + i);
    s.MonthAvgMinDB = S("0.9");
    s.ReferenceLatitude = 35.69;
    s.ReferenceMonthAvgMinDB = S("1.2");
    s.DirHeatStore.Base = S("19");
    s.DirHeatStore.Interior = {S("4"), S("6"), S("5")};
    s.DirHeatStore.Perimeter = {S("10"), S("8"), S("12")};
    for (int id = 1; id <= 3; ++id)
        s.AdjoiningFormulas.push_back({id, S("非空調"), N(0.2 * id) + S("*(to-tr)"), N(0.2 * id) + S("*(tr-to)")});
    for (int id = 1; id <= 5; ++id)
        s.AdjoiningTemps.push_back({id, S("隣室"), {N(28 + id), N(25 + id), N(10 + id)}});
    return s;
}

// A new document with a catalogue and Count rooms.
struct Building
{
    QTemporaryDir folder;
    clsWalls walls;
    clsRooms rooms;
    clsExpressionCalc evaluator;
    clsIndoorHeatSchedules schedules;
    // Two design days in turn, so that each run changes every result.
    LoadConditionSource sources[2] = {designDay(), designDay(0.7)};
    int runs = 0;
    bool ready = false;

    explicit Building(int Count)
    {
        const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        const QString copy = folder.filePath(QStringLiteral("KelDocument.qvdat"));
        if (!QFile::copy(QString::fromStdString((program / "KelDocument.qvdat").string()), copy))
            return;
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        auto doc = std::make_unique<clsDataDocument>();
        if (!doc->DataAccess().FileOpen(QStringLiteral("物件1"), true, false, copy))
            return;
        clsDataDocument::SetCurrent(std::move(doc));

        rooms.SetWalls(&walls);
        rooms.SetExpressionCalc(&evaluator);
        rooms.SetInnerSHIncreaseCoefficient(1, 1.05);
        rooms.SetInnerSHIncreaseCoefficient(2, 1.1);
        CurrentIndoorHeatSchedules = &schedules;
        AutumnSwitch = true;
        auto schedule = schedules.AddNew();
        for (int h = 0; h < 24; ++h) {
            schedule->SetActiveTimeIndex(h);
            schedule->SetLightRateText(N(h >= 8 && h <= 18 ? 1.0 : 0.3));
            schedule->SetHumanRateText(N(h >= 8 && h <= 18 ? 0.9 : 0.1));
            schedule->SetApplianceRateText(N(0.5));
        }

        auto construction = [this](int kind, int etdType, int glassType, const char* k) {
            auto w = walls.NewItem();
            w->SetWallTypeID(kind);
            w->SetName(QStringLiteral("壁体%1").arg(walls.Count() + 1));
            for (int s = 1; s <= 3; ++s) {
                w->SetK(s, S(k));
                w->SetSC(s, S("0.68"));
            }
            w->SetETDWallTypeID(etdType);
            w->SetGlassTypeID(glassType);
            w->SetNetGlassRate(S("0.85"));
            const char* eaves[9] = {"100", "1600", "100", "2200", "200", "1500", "600", "300", "300"};
            for (int i = 1; i <= 9; ++i)
                w->SetGlassRoofValue(i, S(eaves[i - 1]));
            walls.Update(w);
            return w->ID();
        };
        const int outer[4] = {construction(WallTypeOuterWall, 1, 0, "0.52"), construction(WallTypeOuterWall, 2, 0, "0.61"),
                              construction(WallTypeOuterWall, 3, 0, "0.47"), construction(WallTypeOuterWall, 4, 0, "0.39")};
        const int glass[2] = {construction(WallTypeWindowGlass, 0, 1, "4.65"), construction(WallTypeWindowGlass, 0, 2, "2.91")};
        const int eaves = construction(WallTypeEaves, 0, 0, "");
        const int roof = construction(WallTypeRoof, 2, 0, "0.35");
        const int inner = construction(WallTypeInnerWall, 0, 0, "2.13");
        const int ceiling = construction(WallTypeCeilingFloor, 0, 0, "1.87");
        const int underground = construction(WallTypeUndergroundWall, 0, 0, "0.9");
        const int slab = construction(WallTypeSlabOnGrade, 0, 0, "0.8");

        for (int r = 1; r <= Count; ++r) {
            auto room = std::make_shared<clsRoom>();
            room->SetParent(&rooms);
            room->SetNumber(QString::number(100 + r));
            room->SetName(S("事務室"));
            room->SetSpace(N(40 + r % 60 + 0.5));
            room->SetCeilingHeight(S("2.7"));
            room->SetDirHeatStoreDepth(N(4 + r % 6));
            clsRoomCondition& c = *room->RoomCondition();
            c.SetAirConditioningTypeID(0);
            c.SetAirConditioningTime(1, S("1"));
            c.SetAirConditioningTime(2, S("24"));
            c.SetAirConditioningPauseDayID(1 + r % 3);
            c.SetIndoorHeatScheduleID(r % 4 == 0 ? schedule->ID() : 0);
            for (int s = 1; s <= 3; ++s) {
                c.SetRoomTempDB(s, S(s == 3 ? "22" : "26"));
                c.SetRoomTempX(s, S(s == 3 ? "0.0065" : "0.0105"));
                c.SetHumanWorkStateValue(s, 1, S("55"));
                c.SetHumanWorkStateValue(s, 2, S("64"));
            }
            c.SetDraftCalcTypeID(1);
            c.SetDraftVentilationCount(1, S("0.5"));
            c.SetDraftVentilationCount(2, S("0.8"));
            c.SetLightDensity(1, S("15"));
            c.SetLightDelayCoefficient(1, S("1"));
            c.SetLightRemoveCoefficient(1, S("0"));
            c.SetLightValue(2, S("100"));
            c.SetLightDelayCoefficient(2, S("0.9"));
            c.SetLightRemoveCoefficient(2, S("0"));
            c.SetHumanWorkStateID(0);
            c.SetHumanDensity(S("0.15"));
            c.SetApplianceValue(1, 1, S("20"));
            c.SetApplianceWorkingRate(1, 1, S("80"));
            c.SetApplianceValue(2, 1, S("300"));
            c.SetApplianceWorkingRate(2, 1, S("100"));
            c.SetApplianceValue(2, 2, S("50"));
            c.SetApplianceWorkingRate(2, 2, S("100"));
            c.SetFreshAirValue(1, S("25"));
            c.SetHeatExchangeAppStateID(r % 2);
            c.SetHeatExchangeRate(1, 1, S("60"));
            c.SetHeatExchangeRate(1, 2, S("50"));
            c.SetHeatExchangeRate(2, 1, S("65"));
            c.SetHeatExchangeRate(2, 2, S("55"));

            const int entries = 10 + r % 11;
            for (int e = 0; e < entries; ++e) {
                auto w = room->RoomWalls()->AddNew();
                const int d = 3 + (r + e) % 8;
                w->SetSpace(N(4.5 + (r * 7 + e * 3) % 20));
                switch (e % 10) {
                case 0: case 3: case 6:
                    w->SetWallID(outer[(r + e) % 4]);
                    w->SetDirectionID(d);
                    break;
                case 1: case 4:
                    w->SetWallID(glass[(r + e) % 2]);
                    w->SetDirectionID(d);
                    w->SetGlassRoofID((r + e) % 3 == 0 ? eaves : 0);
                    break;
                case 2:
                    w->SetWallID(roof);
                    w->SetDirectionID(2);
                    break;
                case 5:
                    w->SetWallID(inner);
                    w->SetUnAirConRoomTypeIndex(0);
                    w->SetUnAirConRoomID(0, 1 + r % 3);
                    break;
                case 7:
                    w->SetWallID(ceiling);
                    w->SetUnAirConRoomTypeIndex(1);
                    w->SetUnAirConRoomID(1, 1 + r % 5);
                    break;
                case 8:
                    w->SetWallID(underground);
                    w->SetGroundTempID(r % 2 == 0 ? 0 : 1 + r % 8);
                    break;
                default:
                    w->SetWallID(slab);
                    break;
                }
            }
            rooms.Update(room);
        }
        ready = rooms.Count() == Count;
    }
    ~Building()
    {
        CurrentIndoorHeatSchedules = nullptr;
        clsDataDocument::SetCurrent(nullptr);
    }

    void run(bool store)
    {
        rooms.SetLoadCalcNeedFlag(true);
        clsLoadConditionData snapshot(sources[runs++ % 2]);
        rooms.SetLoadConditionData(&snapshot);
        RecordingProgressBar bar;
        rooms.LoadCalc(&bar);
        if (store)
            for (const auto& room : rooms)
                room->RoomLoad()->Save();
        rooms.SetLoadConditionData(nullptr);
    }
};

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "kel_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

void roomLoadRun(benchmark::State& state, bool store)
{
    ensureApplication();
    Building building(int(state.range(0)));
    if (!building.ready) {
        state.SkipWithError("the benchmark document could not be built");
        return;
    }
    const double residentOpen = BenchDocuments::ResidentMemoryMB();
    building.run(store); // a first run, so that every room has its rows
    std::int64_t entries = 0;
    for (const auto& room : building.rooms)
        entries += room->RoomWalls()->Count();
    for (auto _ : state)
        building.run(store);
    state.counters["rooms"] = double(building.rooms.Count());
    state.counters["entries"] = double(entries);
    // Resident memory with the document open, and after the runs.
    state.counters["rss_open_MB"] = residentOpen;
    state.counters["rss_run_MB"] = BenchDocuments::ResidentMemoryMB();
    // A check that the run computed something: the first room's summer
    // maximum-load hour.
    state.counters["peak_hour"] = building.rooms.ItemByIndex(1)->LoadMaxTime(0, 1);
}

void BM_RoomLoadRun(benchmark::State& state)
{
    roomLoadRun(state, false);
}
BENCHMARK(BM_RoomLoadRun)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RoomLoadRunAndStore(benchmark::State& state)
{
    roomLoadRun(state, true);
}
BENCHMARK(BM_RoomLoadRunAndStore)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The tree of 50 systems over the rooms of a building whose whole-room
// loads are computed.
struct SystemTree
{
    static constexpr int Units = 7;
    static constexpr int LeavesPerUnit = 6;

    clsSeriesSets sets;
    std::int64_t slotCount = 0;
    bool ready = false;

    explicit SystemTree(Building& B)
    {
        sets.SetRooms(&B.rooms);
        sets.Load(); // the root and system 2
        sets.Remove(2);
        std::vector<std::int32_t> leaves;
        for (int u = 0; u < Units; ++u) {
            const auto unit = sets.Add(1, QStringLiteral("空調機%1").arg(u + 1), 0);
            for (int l = 0; l < LeavesPerUnit; ++l)
                leaves.push_back(sets.Add(unit->ID(), QStringLiteral("系統%1-%2").arg(u + 1).arg(l + 1), 0)->ID());
        }
        sets.SortByTree();
        int r = 0;
        for (const auto& room : B.rooms) {
            ++r;
            const std::int32_t a = leaves[std::size_t(r % leaves.size())];
            const std::int32_t b = leaves[std::size_t((r * 7) % leaves.size())];
            const std::int32_t c = leaves[std::size_t((r * 13 + 5) % leaves.size())];
            room->SetSeriesID(RoomLoadZoneWhole, a);
            switch (r % 3) {
            case 0: // the whole room to one system
                break;
            case 1: // the room and its outdoor air apart
                room->SetSeriesID(RoomLoadZoneFreshAir, b);
                break;
            default: // the interior, the directions and the outdoor air apart
                room->SetSeriesID(RoomLoadZoneDirections, c);
                room->SetSeriesID(RoomLoadZoneFreshAir, b);
                break;
            }
            slotCount += room->SeriesIndexCount();
        }
        B.run(false); // the whole-room loads of every room
        ready = sets.Count() == 1 + Units + Units * LeavesPerUnit;
    }

    bool run(Building& B)
    {
        clsLoadConditionData snapshot(B.sources[0]);
        B.rooms.SetLoadConditionData(&snapshot);
        RecordingProgressBar bar;
        const bool done = sets.CalculateLoads(bar);
        B.rooms.SetLoadConditionData(nullptr);
        return done;
    }
};

void BM_SystemLoadRunOfRooms(benchmark::State& state)
{
    ensureApplication();
    Building building(int(state.range(0)));
    if (!building.ready) {
        state.SkipWithError("the benchmark document could not be built");
        return;
    }
    SystemTree tree(building);
    if (!tree.ready || !tree.run(building)) {
        state.SkipWithError("the system tree could not be built or totalled");
        return;
    }
    for (auto _ : state) {
        if (!tree.run(building))
            state.SkipWithError("the run failed");
    }
    state.counters["rooms"] = double(building.rooms.Count());
    state.counters["systems"] = double(tree.sets.Count());
    state.counters["slots"] = double(tree.slotCount);
    // A check that the run totalled something: the building's summer peak hour.
    state.counters["peak_hour"] = tree.sets.Item(1)->LoadMaxTime(1);
}
BENCHMARK(BM_SystemLoadRunOfRooms)->Arg(1000)->Unit(benchmark::kMillisecond);

// Storing the results on SQLite directly, as the floor the storing of
// BM_RoomLoadRunAndStore is measured against: table 室負荷's shape (row
// identity, 19 whole-number columns, the primary index on the room, slot,
// season and hour), 72 rows a room (slot 0, three seasons, 24 hours); one
// iteration reads every room's rows in index order and rewrites each row's
// 15 values (all changed), with prepared statements in one transaction.
void BM_RawRoomLoadStore(benchmark::State& state)
{
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string create = "CREATE TABLE t (rid INTEGER PRIMARY KEY AUTOINCREMENT";
    std::string columns;
    std::string params;
    std::string sets;
    for (int c = 0; c < 19; ++c) {
        create += ",c" + std::to_string(c);
        columns += (c ? ",c" : "c") + std::to_string(c);
        params += (c ? ",?" : "?") + std::to_string(c + 1);
        if (c >= 4)
            sets += (c > 4 ? ",c" : "c") + std::to_string(c) + "=?" + std::to_string(c - 3);
    }
    create += "); CREATE UNIQUE INDEX t_i0 ON t (ifnull(c0,-9e999),ifnull(c1,-9e999),ifnull(c2,-9e999),"
              "ifnull(c3,-9e999));";
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY;", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    const int rooms = int(state.range(0));
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO t (" + columns + ") VALUES (" + params + ")").c_str(), -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int room = 1; room <= rooms; ++room) {
        for (int season = 1; season <= 3; ++season) {
            for (int hour = 1; hour <= 24; ++hour) {
                const int keys[4] = {room, 0, season, hour};
                for (int c = 0; c < 19; ++c)
                    sqlite3_bind_int64(insert, c + 1, c < 4 ? keys[c] : 1000 + c);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db,
                       ("SELECT rid," + columns + " FROM t INDEXED BY t_i0 WHERE ifnull(c0,-9e999)>=?1 ORDER BY "
                        "ifnull(c0,-9e999),ifnull(c1,-9e999),ifnull(c2,-9e999),ifnull(c3,-9e999),rid")
                           .c_str(),
                       -1, &scan, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, ("UPDATE t SET " + sets + " WHERE rid=?16").c_str(), -1, &update, nullptr);
    int run = 0;
    for (auto _ : state) {
        ++run;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int room = 1; room <= rooms; ++room) {
            sqlite3_bind_int64(scan, 1, room);
            while (sqlite3_step(scan) == SQLITE_ROW && sqlite3_column_int64(scan, 1) == room) {
                bool same = true;
                for (int c = 4; c < 19 && same; ++c)
                    same = sqlite3_column_int64(scan, c + 1) == run * 7 + c;
                if (same)
                    continue;
                for (int c = 4; c < 19; ++c)
                    sqlite3_bind_int64(update, c - 3, run * 7 + c);
                sqlite3_bind_int64(update, 16, sqlite3_column_int64(scan, 0));
                sqlite3_step(update);
                sqlite3_reset(update);
            }
            sqlite3_reset(scan);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(update);
    sqlite3_close_v2(db);
    state.counters["rows"] = double(rooms) * 72;
}
BENCHMARK(BM_RawRoomLoadStore)->Arg(1000)->Unit(benchmark::kMillisecond);

// The rooms' own save (室管理, 室, 室壁体, 室内条件) with every room changed, as
// after editing every room; the load results are unchanged and not written.
void BM_RoomsSave(benchmark::State& state)
{
    ensureApplication();
    Building building(int(state.range(0)));
    if (!building.ready) {
        state.SkipWithError("the benchmark document could not be built");
        return;
    }
    building.run(true); // results stored, so that the save has none to write
    building.rooms.Save();
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& room : building.rooms) {
            room->SetChanged(true);
            room->RoomCondition()->SetChanged(true);
        }
        state.ResumeTiming();
        building.rooms.Save();
    }
    state.counters["rooms"] = double(building.rooms.Count());
}
BENCHMARK(BM_RoomsSave)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
