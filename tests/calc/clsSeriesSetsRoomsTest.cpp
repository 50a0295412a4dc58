// The system-load run on the rooms of a real document: two rooms computed
// by the room-load run, their series slots assigned to systems on two levels
// of the tree, and the totals checked against the rooms' own whole-room
// loads. Room 101 stands for 3 identical rooms and splits its load: the room
// without outdoor air to one leaf, the outdoor air to another; room 102 goes
// whole to a system directly below the root.
//
// 1 建物集計
// ├ 2 空調機A
// │ ├ interior <- 101, zone 1 (slot 1)
// │ └ outdoor  <- 101, zone 14 (slot 2)
// └ unitB      <- 102, zone 0 (slot 0)

#include "RoomLoadTestSupport.h"

#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSetLoad.h"
#include "calc/clsSeriesSets.h"
#include "model/IMainWindowOutput.h"
#include "model/SeriesIndexData.h"
#include "platform/ProgressBar.h"
#include "platform/ScriptedMessageBox.h"

#include <array>
#include <map>
#include <tuple>
#include <vector>

using namespace roomload_test;

namespace {

using Cell = std::array<double, 4>; // RoomInnerTotal(1), (2), FreshAir(1), (2)

class RecordingMainWindow final : public IMainWindowOutput
{
public:
    void SetCancelOutput(bool Value) override { calls.push_back(Value); }
    std::vector<bool> calls;
};

class SystemLoadOfRooms : public RoomLoadModel
{
protected:
    void SetUp() override
    {
        RoomLoadModel::SetUp();
        item(201, "10,14");
        item(202, "8,9");
        item(207, "1");
        item(208, "1");
        for (const int season : {1, 2}) {
            outdoor(season, 10, season == 1 ? "30" : "27", "0.0160");
            outdoor(season, 14, season == 1 ? "33" : "28", "0.0180");
            for (const int hour : {10, 14}) {
                etd(season, 1, 7, hour, hour == 10 ? "3" : "7");
                glassGain(1, season, 7, hour, hour == 10 ? "120" : "180");
                glassGain(1, season, 5, hour, hour == 10 ? "300" : "40");
            }
        }
        outdoor(3, 8, "0", "0.0012");
        outdoor(3, 9, "2", "0.0015");
        // Factors other than 1, so that a system total taken from the
        // components instead of the room totals would differ.
        rooms().SetInnerSHIncreaseCoefficient(1, 1.05);
        rooms().SetInnerSHIncreaseCoefficient(2, 1.1);
        rooms().SetMainWindow(&mainWindow);

        const int outer = addConstruction({.kind = WallTypeOuterWall, .name = "外壁", .K = {"0.5", "0.5", "0.5"}, .etdType = 1});
        const int window = addConstruction({.kind = WallTypeWindowGlass, .name = "窓", .K = {"3.5", "3.5", "3.5"},
                                            .netGlassRate = "0.8", .SC = {"0.7", "0.7", "0.7"}, .glassType = 1});

        office = addRoom("101", "事務室", "60");
        office->SetIdenticalRooms(T("3"));
        addEntry(*office, {.wallID = outer, .direction = 7, .space = "18"});
        addEntry(*office, {.wallID = window, .direction = 7, .space = "9"});
        addEntry(*office, {.wallID = window, .direction = 5, .space = "6"});
        clsRoomCondition& oc = *office->RoomCondition();
        oc.SetDraftValue(1, T("15"));
        oc.SetDraftValue(2, T("20"));
        oc.SetLightValue(2, T("600"));
        oc.SetApplianceValue(2, 1, T("900"));
        oc.SetFreshAirValue(2, T("150"));

        meeting = addRoom("102", "会議室", "30");
        addEntry(*meeting, {.wallID = window, .direction = 7, .space = "8"});
        meeting->RoomCondition()->SetAirConditioningTypeID(1); // cooling only
        meeting->RoomCondition()->SetLightValue(2, T("300"));
        meeting->RoomCondition()->SetFreshAirValue(2, T("90"));

        sets.SetRooms(&rooms());
        sets.Load(); // the root and system 2
        sets.Item(2)->SetName(T("空調機A"));
        interior = sets.Add(2, T("A-室内"), 0)->ID();
        outdoorAir = sets.Add(2, T("A-外気"), 0)->ID();
        unitB = sets.Add(1, T("空調機B"), 0)->ID();
        sets.SortByTree();

        office->SetSeriesID(RoomLoadZoneRoom, interior);
        office->SetSeriesID(RoomLoadZoneFreshAir, outdoorAir);
        meeting->SetSeriesID(RoomLoadZoneWhole, unitB);
        ASSERT_EQ(office->SeriesIndexCount(), 3);
        ASSERT_EQ(office->SeriesIndexData(1), (SeriesIndexData{interior, T("1")}));
        ASSERT_EQ(office->SeriesIndexData(2), (SeriesIndexData{outdoorAir, T("14")}));
        ASSERT_EQ(meeting->SeriesIndexData(0), (SeriesIndexData{unitB, T("0")}));

        // The room-load run computes slot 0 of both rooms.
        startRun();
        RecordingProgressBar bar;
        rooms().LoadCalc(&bar);
        ASSERT_TRUE(messages.Messages().isEmpty());
        ASSERT_FALSE(office->LoadCalcNeedFlag());
        ASSERT_TRUE(rooms().SeriesLoadCalcNeedFlag());
        model.file.document().DataAccess().SetModified(false);
    }

    // The four values of a room's slot, season and hour as the room gives them.
    static Cell roomCell(clsRoom& room, int slot, int season, int hour)
    {
        clsRoomLoad& load = *room.RoomLoad();
        load.SetActiveSeriesIndex(slot);
        load.SetActiveSeasonID(season);
        load.SetActiveTime(hour);
        return {double(load.RoomInnerTotal(1)), double(load.RoomInnerTotal(2)), double(load.FreshAir(1)),
                double(load.FreshAir(2))};
    }

    static Cell systemCell(const clsSeriesSets& tree, qint32 id, int season, int hour)
    {
        clsSeriesSetLoad& load = tree.Item(id)->SeriesSetLoad();
        load.SetActiveSeasonID(season);
        load.SetActiveTime(hour);
        return {load.RoomInnerTotal(1), load.RoomInnerTotal(2), load.FreshAir(1), load.FreshAir(2)};
    }

    // What each system should hold at a season and hour, from the rooms'
    // whole-room loads alone.
    struct Expected
    {
        Cell interior, outdoorAir, unitA, unitB, building;
    };
    Expected expected(int season, int hour)
    {
        const Cell a = roomCell(*office, 0, season, hour);
        const Cell b = roomCell(*meeting, 0, season, hour);
        Expected e{};
        for (int i = 0; i < 4; ++i) {
            const double a3 = 3 * a[std::size_t(i)];
            e.interior[std::size_t(i)] = i < 2 ? a3 : 0;
            e.outdoorAir[std::size_t(i)] = i < 2 ? 0 : a3;
            e.unitA[std::size_t(i)] = a3;
            e.unitB[std::size_t(i)] = b[std::size_t(i)];
            e.building[std::size_t(i)] = a3 + b[std::size_t(i)];
        }
        return e;
    }

    void expectTotals(const clsSeriesSets& tree)
    {
        for (int season = 1; season <= 3; ++season) {
            for (int hour = 1; hour <= 24; ++hour) {
                SCOPED_TRACE(testing::Message() << "season " << season << " hour " << hour);
                const Expected e = expected(season, hour);
                EXPECT_EQ(systemCell(tree, interior, season, hour), e.interior);
                EXPECT_EQ(systemCell(tree, outdoorAir, season, hour), e.outdoorAir);
                EXPECT_EQ(systemCell(tree, 2, season, hour), e.unitA);
                EXPECT_EQ(systemCell(tree, unitB, season, hour), e.unitB);
                EXPECT_EQ(systemCell(tree, 1, season, hour), e.building);
            }
        }
        // The peak hour of a season: the calculation hour with the largest
        // total, the earlier of equal ones; none in winter for the cooling-only
        // room's system.
        const auto peak = [&](Cell Expected::*system, int season) {
            int best = 0;
            double bestTotal = 0;
            for (const int hour : season == 3 ? std::vector<int>{8, 9} : std::vector<int>{10, 14}) {
                const Cell c = expected(season, hour).*system;
                const double total = c[0] + c[1] + c[2] + c[3];
                if (best == 0 || total > bestTotal) {
                    best = hour;
                    bestTotal = total;
                }
            }
            return best;
        };
        for (int season = 1; season <= 3; ++season) {
            SCOPED_TRACE(season);
            EXPECT_EQ(tree.Item(interior)->LoadMaxTime(season), peak(&Expected::interior, season));
            EXPECT_EQ(tree.Item(outdoorAir)->LoadMaxTime(season), peak(&Expected::outdoorAir, season));
            EXPECT_EQ(tree.Item(2)->LoadMaxTime(season), peak(&Expected::unitA, season));
            EXPECT_EQ(tree.Item(unitB)->LoadMaxTime(season), season == 3 ? 0 : peak(&Expected::unitB, season));
            EXPECT_EQ(tree.Item(1)->LoadMaxTime(season), peak(&Expected::building, season));
        }
        // Floor area and fresh air: room 101 three times, once in 空調機A
        // although it feeds both of its children.
        const double officeAir = 3 * office->FreshAirVolume(1);
        const double meetingAir = meeting->FreshAirVolume(1);
        ASSERT_GT(officeAir, 0);
        ASSERT_GT(meetingAir, 0);
        const struct
        {
            qint32 id;
            double space;
            double freshAir;
        } rooms[] = {{interior, 180, officeAir},
                     {outdoorAir, 180, officeAir},
                     {2, 180, officeAir},
                     {unitB, 30, meetingAir},
                     {1, 210, officeAir + meetingAir}};
        for (const auto& r : rooms) {
            SCOPED_TRACE(r.id);
            EXPECT_DOUBLE_EQ(tree.Item(r.id)->RoomSpace(), r.space);
            EXPECT_DOUBLE_EQ(tree.Item(r.id)->FreshAirValue(), r.freshAir);
        }
    }

    ScriptedMessageBox messages;
    RecordingMainWindow mainWindow;
    clsSeriesSets sets;
    std::shared_ptr<clsRoom> office;
    std::shared_ptr<clsRoom> meeting;
    qint32 interior = 0;
    qint32 outdoorAir = 0;
    qint32 unitB = 0;
};

TEST_F(SystemLoadOfRooms, SystemsTotalTheRoomsSlotsRecomputedFromTheWholeRoom)
{
    // Every part of the office's load is present, so that a slot that took
    // a wrong part, or was not recomputed, shows in the totals.
    const Cell summer = roomCell(*office, 0, 1, 14);
    for (const double v : summer)
        ASSERT_NE(v, 0);
    ASSERT_NE(roomCell(*office, 0, 3, 8)[0], 0);
    ASSERT_NE(roomCell(*meeting, 0, 2, 10)[0], 0);

    RecordingProgressBar bar;
    ASSERT_TRUE(sets.CalculateLoads(bar));
    EXPECT_TRUE(messages.Messages().isEmpty());
    expectTotals(sets);
    EXPECT_EQ(bar.Max(), 3);
    EXPECT_EQ(bar.Value(), 3);
    EXPECT_FALSE(rooms().SeriesLoadCalcNeedFlag());
    EXPECT_TRUE(model.file.document().DataAccess().Modified());
    EXPECT_TRUE(mainWindow.calls.empty());
    // The recomputed slots belong to the office's results now.
    EXPECT_EQ(office->RoomLoad()->SlotCount(), 3);

    // Rooms and systems saved into the document file and read back: the
    // same totals, and the systems stay up to date.
    sets.Save();
    rooms().SetLoadConditionData(nullptr);
    ASSERT_TRUE(model.SaveAndReopen());
    rooms().SetExpressionCalc(&evaluator);
    rooms().SetInnerSHIncreaseCoefficient(1, 1.05); // as the main window sets them at a load
    rooms().SetInnerSHIncreaseCoefficient(2, 1.1);
    office = rooms().ItemByNumber(T("101"));
    meeting = rooms().ItemByNumber(T("102"));
    ASSERT_TRUE(office && meeting);
    clsSeriesSets reopened;
    reopened.SetRooms(&rooms());
    reopened.Load();
    EXPECT_FALSE(rooms().SeriesLoadCalcNeedFlag());
    expectTotals(reopened);
}

// A system-load run without a room-load run before it in the session (a
// reopened document whose rooms are up to date) computes the eaves' sunlit
// ratios itself: its totals equal those of the run after a room-load run.
TEST_F(SystemLoadOfRooms, AReopenedDocumentTotalsShadedWindowsAsAfterARoomLoadRun)
{
    // A second south window of the office under eaves that shade half of it
    // at 14 h in summer (shadow 1,200 mm of 1,600 mm: sunlit (2000 - 1200)
    // / 1600 = 0.5).
    sunProfile(1, 7, 14, "3");
    glassGain(1, 1, 1, 14, "40");
    const int eaves = addConstruction({.kind = WallTypeEaves, .name = "庇",
                                         .eaves = {"0", "1000", "0", "2000", "0", "1600", "400", "0", "0"}});
    const int shaded = addConstruction({.kind = WallTypeWindowGlass, .name = "庇付き窓", .K = {"3.5", "3.5", "3.5"},
                                          .netGlassRate = "0.8", .SC = {"0.7", "0.7", "0.7"}, .glassType = 1});
    addEntry(*office, {.wallID = shaded, .direction = 7, .space = "10", .glassRoofID = eaves});
    // A system of the office's south walls and windows: its slot is
    // recomputed entry by entry from the constructions.
    const qint32 south = sets.Add(2, T("A-南"), 0)->ID();
    sets.SortByTree();
    office->SetSeriesID(RoomLoadZoneDirectionOffset + 7, south);
    office->SetLoadCalcNeedFlag(true);
    startRun();
    RecordingProgressBar bar;
    rooms().LoadCalc(&bar);
    ASSERT_TRUE(sets.CalculateLoads(bar));
    ASSERT_TRUE(messages.Messages().isEmpty());
    std::map<std::tuple<qint32, int, int>, Cell> afterRoomRun;
    const qint32 systems[] = {1, 2, interior, outdoorAir, unitB, south};
    for (const qint32 id : systems)
        for (int season = 1; season <= 3; ++season)
            for (int hour = 1; hour <= 24; ++hour)
                afterRoomRun[{id, season, hour}] = systemCell(sets, id, season, hour);

    sets.Save();
    rooms().SetLoadConditionData(nullptr);
    ASSERT_TRUE(model.SaveAndReopen());
    rooms().SetExpressionCalc(&evaluator);
    rooms().SetInnerSHIncreaseCoefficient(1, 1.05);
    rooms().SetInnerSHIncreaseCoefficient(2, 1.1);
    // A fresh snapshot, as a print run sets it, and no room-load run.
    snap = std::make_unique<clsLoadConditionData>(source);
    rooms().SetLoadConditionData(snap.get());
    clsSeriesSets reopened;
    reopened.SetRooms(&rooms());
    reopened.Load();
    ASSERT_TRUE(reopened.CalculateLoads(bar));
    ASSERT_TRUE(messages.Messages().isEmpty());
    for (const qint32 id : systems) {
        for (int season = 1; season <= 3; ++season) {
            for (int hour = 1; hour <= 24; ++hour) {
                SCOPED_TRACE(testing::Message() << "system " << id << " season " << season << " hour " << hour);
                EXPECT_EQ(systemCell(reopened, id, season, hour), (afterRoomRun[{id, season, hour}]));
            }
        }
    }
}

TEST_F(SystemLoadOfRooms, AFailedRunCancelsTheOutputAndLeavesTheSystemsOutOfDate)
{
    struct Case
    {
        const char* what;
        std::function<void()> breakIt;
        QString step;
        bool cancelled; // the main window is reached through the rooms
    };
    const Case cases[] = {
        {"no calculation snapshot", [this] { rooms().SetLoadConditionData(nullptr); },
         T("系統負荷集計 - [101] 事務室"), true},
        {"no rooms collection any more",
         [this] {
             auto gone = std::make_unique<clsRooms>();
             sets.SetRooms(gone.get());
         },
         QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageBox shown;
        mainWindow.calls.clear();
        c.breakIt();
        RecordingProgressBar bar;
        EXPECT_FALSE(sets.CalculateLoads(bar));
        ASSERT_EQ(shown.Messages().size(), 1);
        const QString text = shown.Messages()[0].prompt;
        EXPECT_TRUE(text.startsWith(T("系統負荷集計中にエラーが発生しました。\r\n\r\n処理項目: ") + c.step + T("\r\nエラー情報: ")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(T("(91)"))) << text.toStdString();
        EXPECT_EQ(shown.Messages()[0].style, MessageBoxService::Critical);
        EXPECT_EQ(mainWindow.calls, c.cancelled ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_TRUE(rooms().SeriesLoadCalcNeedFlag());
        EXPECT_FALSE(model.file.document().DataAccess().Modified());
    }
}

} // namespace
