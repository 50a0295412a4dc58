// After the systems page has built a tree and handed zones around, the
// system-load run totals every system from the rooms it collects: two rooms
// computed by the room-load run (101 stands for 3 identical rooms), then on
// the page
//
// 1 建物集計
// ├ 2 系統 1
// │ ├ 系統 3  <- 101 without its outdoor air (created under 系統 1, which
// │ │            handed it every zone; the outdoor air then dragged away)
// │ └ 系統 4  <- 101 outdoor air (dropped here)
// └ 系統 2    <- 102 whole (assigned through the picker)
#include "calc/RoomLoadTestSupport.h"

#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSetLoad.h"
#include "calc/clsSeriesSets.h"
#include "pages/data/SeriesDragListView.h"
#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/frm系統の選択.h"
#include "pages/data/frm系統登録.h"
#include "platform/ProgressBar.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FakeMainWindow.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <array>

using namespace roomload_test;

namespace {

using Cell = std::array<double, 4>; // RoomInnerTotal(1), (2), FreshAir(1), (2)

// Each test starts with two rooms whose room loads are already computed, lent to the program-wide
// model the page works on. The room picker's modal showing is replaced by a function that answers
// with pickerAnswer at once, so no test waits for a user.
class SystemsPageLoads : public RoomLoadModel
{
protected:
    void SetUp() override
    {
        RoomLoadModel::SetUp();
        // The hours 10 and 14 listed here are the ones that get outdoor, etd and glassGain values
        // for seasons 1 and 2 below; 8 and 9 get the outdoor values of season 3. The test reads
        // the same four hours, so keep the three places in step.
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
            }
        }
        outdoor(3, 8, "0", "0.0012");
        outdoor(3, 9, "2", "0.0015");
        rooms().SetInnerSHIncreaseCoefficient(1, 1.05);
        rooms().SetInnerSHIncreaseCoefficient(2, 1.1);

        const int outer = addConstruction({.kind = WallTypeOuterWall, .name = "外壁", .K = {"0.5", "0.5", "0.5"}, .etdType = 1});
        const int window = addConstruction({.kind = WallTypeWindowGlass, .name = "窓", .K = {"3.5", "3.5", "3.5"},
                                            .netGlassRate = "0.8", .SC = {"0.7", "0.7", "0.7"}, .glassType = 1});
        office = addRoom("101", "事務室", "60");
        office->SetIdenticalRooms(T("3"));
        addEntry(*office, {.wallID = outer, .direction = 7, .space = "18"});
        addEntry(*office, {.wallID = window, .direction = 7, .space = "9"});
        office->AdjustDirectionSeriesIDs();
        clsRoomCondition& oc = *office->RoomCondition();
        oc.SetDraftValue(1, T("15"));
        oc.SetLightValue(2, T("600"));
        oc.SetApplianceValue(2, 1, T("900"));
        oc.SetFreshAirValue(2, T("150"));
        meeting = addRoom("102", "会議室", "30");
        addEntry(*meeting, {.wallID = window, .direction = 7, .space = "8"});
        meeting->AdjustDirectionSeriesIDs();
        meeting->RoomCondition()->SetLightValue(2, T("300"));
        meeting->RoomCondition()->SetFreshAirValue(2, T("90"));

        // The program's model borrows the rooms of the test model.
        ProjectModel& program = ProjectModel::Current();
        program.Clear();
        // The pointer now claims an object that the base fixture still owns. TearDown has to
        // release it before anything resets or clears the model, or the rooms would be deleted
        // twice.
        program.Rooms.reset(&rooms());
        program.SeriesSets = std::make_unique<clsSeriesSets>();
        program.SeriesSets->SetRooms(&rooms());
        // After loading, systems 1 and 2 exist without being created here; the test selects both
        // by these IDs.
        program.SeriesSets->Load();

        startRun();
        RecordingProgressBar bar;
        // Room loads are computed once, before the page moves any zone. The test later reruns only
        // the system totals, which build on these results.
        rooms().LoadCalc(&bar);
        ASSERT_TRUE(messages.Messages().isEmpty());

        // The function reads pickerAnswer when the page asks for a system, not now, so a test sets
        // it just before the click that opens the picker.
        previousPicker = frm系統登録::SetSeriesPickerShow([this](frm系統の選択& picker) {
            picker.SetSeriesSetID(pickerAnswer);
            picker.cmdOk_Click();
        });
    }
    void TearDown() override
    {
        // The replacement captures this fixture, so it must not outlive it.
        frm系統登録::SetSeriesPickerShow(previousPicker);
        ProjectModel& program = ProjectModel::Current();
        // The systems refer to the rooms through SetRooms, so they go first, while the rooms still
        // exist. The rooms are then released, not deleted, and the base fixture disposes of them.
        program.SeriesSets.reset();
        (void)program.Rooms.release();
        program.Clear();
        RoomLoadModel::TearDown();
    }

    // Reads the load of one single room: season and hour are first set as the active position in
    // the load object, then the four values are read from there. The count of identical rooms is
    // not applied; the test multiplies by it.
    static Cell roomCell(clsRoom& room, int season, int hour)
    {
        clsRoomLoad& load = *room.RoomLoad();
        load.SetActiveSeriesIndex(0);
        load.SetActiveSeasonID(season);
        load.SetActiveTime(hour);
        return {double(load.RoomInnerTotal(1)), double(load.RoomInnerTotal(2)), double(load.FreshAir(1)),
                double(load.FreshAir(2))};
    }
    static Cell systemCell(qint32 id, int season, int hour)
    {
        clsSeriesSetLoad& load = ProjectModel::Current().SeriesSets->Item(id)->SeriesSetLoad();
        load.SetActiveSeasonID(season);
        load.SetActiveTime(hour);
        return {load.RoomInnerTotal(1), load.RoomInnerTotal(2), load.FreshAir(1), load.FreshAir(2)};
    }
    static std::int32_t idOf(const char* name)
    {
        // Starting from 0 lets the caller's assertion catch a name for which the search sets no
        // ID.
        std::int32_t id = 0;
        QString found;
        ProjectModel::Current().SeriesSets->FindByName(T(name), id, found);
        return id;
    }

    ScriptedMessageBox messages;
    FakeMainWindow main;
    std::shared_ptr<clsRoom> office, meeting;
    std::int32_t pickerAnswer = 0;
    frm系統登録::SeriesPickerShow previousPicker;
};

TEST_F(SystemsPageLoads, TheSystemsTotalTheRoomsThePageGaveThem)
{
    frm系統登録 page;
    page.resize(900, 600);
    page.Load();
    page.show();
    QApplication::processEvents();
    auto click = [&page](std::int32_t id) { page.tvwTree->setCurrentItem(page.NodeOf(id)); };

    click(1);
    page.cmdTreeCreate->click(); // 系統 2
    click(2);
    messages.Answer({MessageBoxService::Yes});
    page.cmdTreeCreate->click(); // 系統 3, takes every zone of 系統 1
    page.cmdTreeCreate->click(); // 系統 4
    const std::int32_t s2 = idOf("系統 2"), s3 = idOf("系統 3"), s4 = idOf("系統 4");
    ASSERT_TRUE(s2 && s3 && s4);

    // The office's outdoor air dragged from 系統 3 onto 系統 4.
    click(s3);
    // This tab lists a room's interior and its outdoor air as separate rows, so the air can be
    // moved alone; the first tab would offer the undivided room as one row.
    page.tabList->setCurrentIndex(1);
    QTreeWidget* zones = page.lvwList[0];
    QTreeWidgetItem* officeAir = nullptr;
    for (int i = 0; i < zones->topLevelItemCount(); ++i)
        if (zones->topLevelItem(i)->text(0).startsWith(T("101")) && zones->topLevelItem(i)->text(2) == T("外気"))
            officeAir = zones->topLevelItem(i);
    ASSERT_NE(officeAir, nullptr);
    // A drag starts only from a focused row; without one lvwList_OLEStartDrag returns null.
    zones->setCurrentItem(officeAir);
    officeAir->setSelected(true);
    std::unique_ptr<QMimeData> data(page.lvwList_OLEStartDrag());
    const QPoint onS4 = page.tvwTree->visualItemRect(page.NodeOf(s4)).center();
    // 系統 4 is accepted because it has no children; a system with children would answer
    // Qt::IgnoreAction.
    ASSERT_EQ(page.tvwTree_OLEDragOver(data.get(), onS4), Qt::CopyAction);
    ASSERT_TRUE(page.tvwTree_OLEDragDrop(data.get(), onS4));

    // The meeting room, whole, through the picker onto 系統 2.
    page.tabList->setCurrentIndex(0);
    // The drop gave the tree selection back to 系統 3, so its rooms are listed here. Each row is set
    // either way, which also clears a selection left on 101.
    for (int i = 0; i < zones->topLevelItemCount(); ++i)
        zones->topLevelItem(i)->setSelected(zones->topLevelItem(i)->text(0).startsWith(T("102")));
    pickerAnswer = s2;
    page.cmdListMove->click();
    ASSERT_EQ(meeting->SeriesID(RoomLoadZoneWhole), s2);
    ASSERT_TRUE(rooms().SeriesLoadCalcNeedFlag());

    const qsizetype asked = messages.Messages().size(); // the create question
    RecordingProgressBar bar;
    ASSERT_TRUE(ProjectModel::Current().SeriesSets->CalculateLoads(bar));
    EXPECT_EQ(messages.Messages().size(), asked);
    EXPECT_FALSE(rooms().SeriesLoadCalcNeedFlag());
    for (int season = 1; season <= 3; ++season) {
        for (const int hour : {8, 9, 10, 14}) {
            SCOPED_TRACE(testing::Message() << "season " << season << " hour " << hour);
            const Cell o = roomCell(*office, season, hour);
            const Cell m = roomCell(*meeting, season, hour);
            // With one office at {100, 20, 30, 10}, 系統 3 must show {300, 60, 0, 0}, 系統 4 {0, 0,
            // 90, 30} and system 2 {300, 60, 90, 30}. With the meeting room at {50, 5, 10, 4},
            // system 1 must show {350, 65, 100, 34}.
            const Cell interior{3 * o[0], 3 * o[1], 0, 0};
            const Cell air{0, 0, 3 * o[2], 3 * o[3]};
            const Cell whole{3 * o[0], 3 * o[1], 3 * o[2], 3 * o[3]};
            EXPECT_EQ(systemCell(s3, season, hour), interior);
            EXPECT_EQ(systemCell(s4, season, hour), air);
            // System 2 has handed all its zones to its children, so this total can only come up
            // from 系統 3 and 系統 4.
            EXPECT_EQ(systemCell(2, season, hour), whole);
            EXPECT_EQ(systemCell(s2, season, hour), m);
            EXPECT_EQ(systemCell(1, season, hour), (Cell{whole[0] + m[0], whole[1] + m[1], whole[2] + m[2], whole[3] + m[3]}));
        }
    }
    // Something was there to total.
    EXPECT_NE(roomCell(*office, 1, 14)[0], 0);
    // If the loads were all zero, every comparison above would hold even with zones in the wrong
    // system. The outdoor air is checked separately because it was moved separately.
    EXPECT_NE(roomCell(*office, 1, 14)[2], 0);
    EXPECT_NE(roomCell(*meeting, 1, 14)[0], 0);
    page.Unload();
}

} // namespace
