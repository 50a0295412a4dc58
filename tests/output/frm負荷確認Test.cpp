// The load check page on the fixture office: the table and chart of a
// computed room read back against the stored results, the seasons, a wall
// entry whose construction is gone, and the recalculation at opening in the
// main window's busy state.

#include "output/frm負荷確認.h"

#include "calc/AutumnSwitch.h"
#include "calc/clsRoomLoad.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "platform/widgets/FlexGrid.h"
#include "model/clsRoomTestModel.h"
#include "support/FakeMainWindow.h"
#include "support/FixtureBuildingSuite.h"
#include "support/NewDocumentSteps.h"
#include "ui/ChartTitleBackdrop.h"

#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Records the busy state as the page's calculation sees it.
class BusyMainWindow final : public FakeMainWindow
{
public:
    // Replaces the fake's own SetBusy without calling it: the flag and the log entry are the whole
    // effect, and the order of entries is what a test compares.
    void SetBusy(bool Busy) override
    {
        busy = Busy;
        Log << (Busy ? QStringLiteral("busy") : QStringLiteral("idle"));
    }
    // The suffix is taken from the busy flag at the moment the bar is opened, so a bar opened
    // before SetBusy(true) would log its message bare. The base class still supplies the bar
    // itself.
    ProgressBar& ShowProgressBar(const QString& Message, const QString& Suffix = QString()) override
    {
        Log << Message + (busy ? QStringLiteral(" while busy") : QString());
        return FakeMainWindow::ShowProgressBar(Message, Suffix);
    }
    QStringList Log;
    bool busy = false;
};

// The page takes no model argument, so the fixture puts the building's model parts into
// ProjectModel::Current() for the length of a test. They are moved, not copied: what a test
// changes in them goes back into the building as well.
class LoadCheckPage : public FixtureBuildingSuite
{
protected:
    void SetUp() override
    {
        FixtureBuildingSuite::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the next line would go on to use a building that may not exist.
        if (HasFatalFailure())
            return;
        lend(building->Model(), ProjectModel::Current());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after SetUp failed fatally, so the building may be null
        // here.
        if (building)
            lend(ProjectModel::Current(), building->Model());
        // The switch is a global that outlives the test. Resetting it here also covers a test that
        // left early through an ASSERT; otherwise a later test expecting two tabs would find
        // three.
        AutumnSwitch = false;
    }
    // Hands over ownership of the five parts, leaving the source without them, so only one of the
    // two models holds them at a time. The same call with its arguments swapped gives them back.
    static void lend(ProjectModel& from, ProjectModel& to)
    {
        to.IndoorHeatSchedules = std::move(from.IndoorHeatSchedules);
        to.Walls = std::move(from.Walls);
        to.RoomCommons = std::move(from.RoomCommons);
        to.Rooms = std::move(from.Rooms);
        to.SeriesSets = std::move(from.SeriesSets);
    }
    clsRooms& rooms() { return *ProjectModel::Current().Rooms; }
    // The first room with a window.
    std::shared_ptr<clsRoom> glassRoom()
    {
        // An entry holds only a wall ID, and Item gives null for an ID without a wall; such
        // entries are passed over. With no match the result is null, which callers must check
        // before using it.
        for (const auto& room : rooms())
            for (const auto& entry : room->RoomWalls()->ItemEnum())
                if (const auto wall = rooms().Walls()->Item(entry->WallID()); wall && wall->WallTypeID() == 2)
                    return room;
        return nullptr;
    }
    // Finds the row by the room number in column 0 and calls the click handler directly, with no
    // mouse event. If no row matches, the page stays on the room it had.
    static void showRoom(frm負荷確認& page, const clsRoom& room)
    {
        for (int i = 0; i < page.lvwList->topLevelItemCount(); ++i)
            if (page.lvwList->topLevelItem(i)->text(0) == room.Number())
                page.lvwList_ItemClick(page.lvwList->topLevelItem(i));
    }

};

TEST_F(LoadCheckPage, TableAndChartOfAComputedRoom)
{
    // The page is given no reference to this object; constructing it is enough for the page to
    // find its main window. Declared first, it is destroyed after the page.
    FakeMainWindow main;
    frm負荷確認 page;
    page.Load();
    EXPECT_EQ(page.windowTitle(), U("負荷確認"));
    ASSERT_EQ(page.lvwList->topLevelItemCount(), FixtureBuilding::RoomCount);
    EXPECT_EQ(page.Room()->ID(), rooms().ItemByIndex(1)->ID()) << "the first room is shown";
    ASSERT_EQ(page.tabPage->count(), 2) << "no autumn tab without autumn";
    EXPECT_EQ(page.tabPage->tabText(1), U("暖房負荷"));

    const auto room = glassRoom();
    ASSERT_NE(room, nullptr);
    showRoom(page, *room);
    ASSERT_EQ(page.Room(), room.get());
    FlexGrid* g = page.fgLoadTable;
    EXPECT_EQ(g->TextMatrix(0, 2), U("冷房負荷[W]"));
    EXPECT_EQ(g->TextMatrix(4, 0), U("窓ガラス"));
    EXPECT_EQ(g->TextMatrix(13, 1), QStringLiteral("SH"));

    // Without autumn the tab index and the season differ: tab 0 is season 1 and tab 1 is season 3.
    for (int season : {1, 3}) {
        SCOPED_TRACE(season);
        page.tabPage->setCurrentIndex(season == 1 ? 0 : 1);
        ASSERT_EQ(page.SeasonID(), season);
        // The season's colour on the title's backdrop, not on the whole chart.
        const QColor seasonColor = season == 3 ? QColor(255, 192, 192) : QColor(192, 192, 255);
        EXPECT_EQ(ChartTitleBackdrop::Of(page.Chart())->Color(), seasonColor);
        EXPECT_NE(page.Chart()->backgroundBrush().color(), seasonColor.lighter(112));
        const LoadCheckTable& t = page.Table();
        // An hour from 1 to 24. The assertion below matters because 0 would match no column and no
        // star would be expected anywhere.
        const int peak = room->LoadMaxTime(0, season);
        ASSERT_GT(peak, 0);
        int stars = 0;
        for (int h = 1; h <= 24; ++h) {
            SCOPED_TRACE(h);
            // Columns 0 and 1 hold row labels, so hour h stands in column h + 1: hour 1 in column
            // 2, hour 24 in column 25.
            const QString hour = g->TextMatrix(1, h + 1);
            stars += hour.startsWith(U("★"));
            EXPECT_EQ(hour, (h == peak ? U("★") : QString()) + QString::number(h));
            const RoomLoadRecord& r = room->RoomLoad()->Record(0, season, h);
            EXPECT_EQ(t.Value(4, h), r.Glass);
            // The wall rows recomputed entry by entry give the stored sums.
            EXPECT_EQ(t.Value(5, h) + t.Value(6, h) + t.Value(7, h), r.OuterWall);
            EXPECT_EQ(t.Value(8, h) + t.Value(9, h), r.InnerWall);
            // Row 20 is the sum of 17 and 18, and row 21 adds row 19 to it. With 100 and 50 in
            // rows 17 and 18 and 300 in row 19, row 20 is 150 and row 21 is 450.
            EXPECT_EQ(t.Value(21, h), t.Value(19, h) + t.Value(20, h));
            EXPECT_EQ(t.Value(17, h) + t.Value(18, h), t.Value(20, h));
            // The chart: glass bar, wall bar, the dry-bulb line.
            EXPECT_EQ(page.BarSet(0)->at(h - 1), t.Value(4, h));
            // Bars and line points count from 0, hours from 1. The sum is compared with a few
            // units of rounding allowed, since adding the same five values in another order may
            // change the last digits.
            EXPECT_DOUBLE_EQ(page.BarSet(1)->at(h - 1),
                             t.Value(5, h) + t.Value(6, h) + t.Value(7, h) + t.Value(8, h) + t.Value(9, h));
            EXPECT_DOUBLE_EQ(page.DryBulbLine()->at(h - 1).y(), t.Value(2, h));
            EXPECT_GT(t.Value(3, h), 0.0);
            EXPECT_LE(t.Value(3, h), 100.0);
        }
        EXPECT_EQ(stars, 1);
        // Outside the calculation hours the internal rows read 0.
        const int night = season == 1 ? 3 : 22;
        for (int row = 10; row <= 16; ++row)
            EXPECT_EQ(t.Value(row, night), 0.0) << row;
        // The table reads 0 at this hour, but the chart series has no value at all, which keeps a
        // gap distinct from a load of zero.
        EXPECT_FALSE(t.SeriesValue(2, night).has_value());
        // The peak hour's totals are shown formatted.
        EXPECT_EQ(g->TextMatrix(2, peak + 1).count(u'.'), 1);
    }
    // The loop ended on season 3, so the heating texts are expected from here on.
    EXPECT_EQ(g->TextMatrix(0, 2), U("暖房負荷[W]"));
    EXPECT_EQ(page.Chart()->title(), U("　暖房負荷グラフ　"));

    // Chart view and back.
    page.optShowSelect[1]->setChecked(true);
    // The page is never shown in this test, so isVisible would be false for both frames.
    // isVisibleTo tells whether a frame would appear if the page were shown.
    EXPECT_FALSE(page.fraPage[0]->isVisibleTo(&page));
    EXPECT_TRUE(page.fraPage[1]->isVisibleTo(&page));
    page.Unload();
}

// The load title over the 24 hour columns stands whole in the part of the
// header in view, in a window that shows only some of the hours, and stays
// there when the table scrolls sideways.
TEST_F(LoadCheckPage, TheLoadTitleStandsWholeInTheHeaderInView)
{
    FakeMainWindow main;
    frm負荷確認 page;
    page.resize(760, 520);
    page.Load();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    FlexGrid* g = page.fgLoadTable;
    QWidget* header = g->horizontalHeader()->viewport();
    // If all 24 columns fitted, there would be nothing to scroll and the checks below would prove
    // little.
    ASSERT_LT(header->width(), 24 * g->ColWidthPx(2)) << "only some hours are in view";
    const QString title = g->TextMatrix(0, 2);
    ASSERT_EQ(title, U("冷房負荷[W]"));
    const int advance = QFontMetrics(g->horizontalHeader()->font()).horizontalAdvance(title);
    // The leftmost and rightmost dark pixels of the title row (inside its
    // borders) as the header is drawn.
    auto ink = [&]() -> std::pair<int, int> {
        const QImage image = header->grab().toImage();
        // Start values for an empty search: with no dark pixel in an image 700 wide, right - left
        // + 1 is -1 - 700 + 1 = -700, which fails the lower bound below.
        int left = image.width(), right = -1;
        for (int y = 2; y < g->RowHeightPx(0) - 2; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    };
    // Column 2 is hour 1, the unscrolled position; column 9 is hour 8, with the first seven hours
    // scrolled out of view.
    for (int leftCol : {2, 9}) {
        g->setLeftCol(leftCol);
        // Lets the pending scroll and layout work finish before the header is grabbed.
        QApplication::processEvents();
        const auto [left, right] = ink();
        // Drawn glyphs rarely fill their advance exactly, hence the margins: an advance of 80
        // accepts 74 to 84 pixels. A clipped title falls below that range, and a second copy of it
        // in view goes above.
        EXPECT_GE(right - left + 1, advance - 6) << "the title drawn whole, first hour column " << leftCol;
        EXPECT_LE(right - left + 1, advance + 4) << "first hour column " << leftCol;
        EXPECT_GE(left, 0);
        EXPECT_LT(right, header->width());
    }
    page.Unload();
}

TEST_F(LoadCheckPage, AutumnTabOnlyWithAutumn)
{
    // Must be set before Load, which builds the tabs. Autumn then takes tab 1 and heating moves to
    // tab 2.
    AutumnSwitch = true;
    FakeMainWindow main;
    frm負荷確認 page;
    page.Load();
    ASSERT_EQ(page.tabPage->count(), 3);
    EXPECT_EQ(page.tabPage->tabText(1), U("冷房負荷(秋期)"));
    page.tabPage->setCurrentIndex(1);
    EXPECT_EQ(page.SeasonID(), 2);
    EXPECT_EQ(page.fgLoadTable->TextMatrix(0, 2), U("冷房負荷[W]"));
    page.tabPage->setCurrentIndex(2);
    EXPECT_EQ(page.SeasonID(), 3);
    page.Unload();
}

TEST_F(LoadCheckPage, OutdoorTemperaturesBelowZeroKeepTheirSign)
{
    // The office moved to 札幌 (district 1000), whose winter design day
    // stays below 0 ℃.
    clsDocumentGeneral().SetValueText(102, QString());
    ASSERT_TRUE(newdocument::VisitDesignPage(*clsDataDocument::Current(), *clsDataMaster::Current(),
                                             *clsDataUser::Current(), 1000));
    // The stored results belong to the former place. Flagging the rooms makes Load compute them
    // again.
    rooms().SetLoadCalcNeedFlag(true);
    FakeMainWindow main;
    frm負荷確認 page;
    page.Load();
    page.tabPage->setCurrentIndex(1);
    ASSERT_EQ(page.SeasonID(), 3);
    int belowZero = 0;
    for (int h = 1; h <= 24; ++h) {
        const double t = page.Table().Value(2, h);
        belowZero += t < 0;
        // One decimal with the sign kept: -4.26 must read "-4.3".
        EXPECT_EQ(page.fgLoadTable->TextMatrix(2, h + 1), QString::number(t, 'f', 1)) << h;
    }
    // Shows that the loop really met negative values in all 24 hours; with positive ones the sign
    // would have gone untested.
    EXPECT_EQ(belowZero, 24);
    page.Unload();
}

TEST_F(LoadCheckPage, WallEntryWithoutItsConstructionIsSkipped)
{
    FakeMainWindow main;
    const auto room = glassRoom();
    ASSERT_NE(room, nullptr);
    LoadCheckTable before;
    {
        frm負荷確認 page;
        page.Load();
        showRoom(page, *room);
        // A copy, since the table must outlast this page to be compared with the second one.
        before = page.Table();
        page.Unload();
    }
    // An ID that no wall in the list is meant to have, so looking it up yields nothing.
    room->RoomWalls()->AddNew()->SetWallID(987654);
    // Not recalculated (that would fail on the entry): the stored results stay.
    room->SetLoadCalcNeedFlag(false);
    frm負荷確認 page;
    page.Load();
    showRoom(page, *room);
    // Rows 4 to 9 are the glass and wall rows, which the page works out entry by entry, so this is
    // where an unresolved entry would show.
    for (int h = 1; h <= 24; ++h)
        for (int row = 4; row <= 9; ++row)
            EXPECT_EQ(page.Table().Value(row, h), before.Value(row, h)) << row << " " << h;
    page.Unload();
}

TEST_F(LoadCheckPage, FlaggedRoomsAreComputedAtOpeningWhileBusy)
{
    BusyMainWindow main;
    {
        frm負荷確認 page;
        page.Load();
        EXPECT_TRUE(main.Log.isEmpty()) << "nothing to compute, no progress";
        page.Unload();
    }
    // Indexes count from 1, so this flags the second room alone.
    rooms().ItemByIndex(2)->SetLoadCalcNeedFlag(true);
    frm負荷確認 page;
    page.Load();
    // The order is the point: busy is set before the progress bar opens and cleared once the
    // calculation is over.
    EXPECT_EQ(main.Log, (QStringList{U("busy"), U("室負荷計算中... while busy"), U("idle")}));
    EXPECT_EQ(rooms().LoadCalcNeedCount(), 0);
    page.Unload();
}

// A plain TEST without the fixture, so no building is lent and the current model gets an empty
// room list of its own.
TEST(LoadCheckPageWithoutRooms, ShowsAnEmptyListAndNoValues)
{
    RoomTestModel m;
    ProjectModel::Current().Rooms = std::move(m.rooms);
    {
        FakeMainWindow main;
        frm負荷確認 page;
        page.Load();
        EXPECT_EQ(page.lvwList->topLevelItemCount(), 0);
        EXPECT_EQ(page.Room(), nullptr);
        EXPECT_EQ(page.fgLoadTable->TextMatrix(4, 0), QString::fromUtf8("窓ガラス"));
        // Row labels do not depend on a room being shown; only the value cells and the chart
        // series stay empty.
        EXPECT_TRUE(page.fgLoadTable->TextMatrix(4, 2).isEmpty());
        EXPECT_EQ(page.BarSet(0)->count(), 0);
        EXPECT_EQ(page.DryBulbLine()->count(), 0);
        page.Unload();
    }
    // Done after the inner scope has destroyed the page, so the page never outlives its rooms, and
    // later tests do not inherit this list.
    ProjectModel::Current().Rooms.reset();
}

} // namespace
