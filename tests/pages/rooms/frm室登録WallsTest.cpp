// The walls and windows of the rooms page: entries made through the picker
// (scripted) and typed dimensions, areas with the windows of a direction
// subtracted, the perimeter mode of underground walls with its question,
// the "set and next" entry of several rows, rooms that are only looked at
// staying unchanged, rooms with more than 100 walls, and numbers shown with
// thousands separators read back whole.
#include "../PageWindow.h"
#include "RoomsTestDocument.h"
#include "../CellEntry.h"
#include "../GridPasteKeys.h"

#include "data/GeneralDataItems.h"
#include "model/clsRoomCondition.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/frm窓ガラス壁体の選択.h"
#include "pages/rooms/RoomDimensions.h"
#include "pages/rooms/RoomWallAreas.h"
#include "pages/rooms/frm室登録.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modEditFlexGrid.h"
#include "ui/VisibleFocusGuard.h"
#include "ui/modProjectModuleWidgets.h"

#include "support/ModalCap.h"
#include "support/WindowClick.h"
#include "support/XKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString K(int id)
{
    return QStringLiteral("K%1").arg(id);
}

using P = frm室登録;
using Dialog = frm窓ガラス壁体の選択;

class RoomWalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.masterOpened);
        ASSERT_TRUE(doc.documentOpened);
        attachCatalogue();
        eave = addWall(1, "庇1");
        glass = addWall(2, "G-1");
        outer = addWall(3, "OW-1");
        outer2 = addWall(3, "OW-2");
        under = addWall(8, "UW-1");
        // A ground-temperature row, so that depths can be chosen.
        DaoRecordset& ground = doc.Document().rs設計用地中温度;
        DaoRecordset probe = ground.Clone();
        probe.SetIndex(T("Main"));
        probe.Seek(T("="), 0);
        if (probe.NoMatch()) {
            ground.AddNew();
            ground.SetValue(T("DataID"), 0);
            ground.SetValue(T("Value1"), T("16.5"));
            ground.Update();
        }
        clsRooms& rooms = doc.Rooms();
        for (const char* number : {"101", "102"}) {
            auto room = rooms.NewItem();
            room->SetNumber(T(number));
            room->SetName(T("事務室"));
            rooms.Update(room);
        }
        doc.Document().DataAccess().SetModified(false);
    }
    void TearDown() override
    {
        close();
        ProjectModel::Current().Walls.reset();
    }

    // A construction of the kind added to the catalogue: its ID.
    static int addWall(int kind, const char* name)
    {
        clsWalls& walls = *ProjectModel::Current().Walls;
        auto w = walls.NewItem();
        w->SetWallTypeID(kind);
        w->SetName(T(name));
        walls.Update(w);
        return w->ID();
    }
    static void attachCatalogue()
    {
        ProjectModel& m = ProjectModel::Current();
        if (!m.Walls) {
            m.Walls = std::make_unique<clsWalls>();
            m.Walls->Load();
        }
        m.Rooms->SetWalls(m.Walls.get());
    }
    void open()
    {
        close();
        page = std::make_unique<frm室登録>(doc.main.Window());
        page->Load();
        page->tbPageView->setChecked(true);
        page->ToolButtonClick(1);
        page->fgList->setRow(page->fgList->FixedRows());
        ASSERT_NE(page->CurrentRoom(), nullptr);
    }
    void close()
    {
        if (page) {
            page->Unload();
            page.reset();
        }
    }
    // The page's edits stored, the document saved and opened again, and the
    // page opened on it.
    void storeSaveAndReopen()
    {
        bool cancel = true;
        page->DataUpdate(cancel);
        ASSERT_FALSE(cancel);
        close();
        ProjectModel::Current().Walls->Save();
        doc.SaveAndReopen();
        attachCatalogue();
        open();
    }
    bool modified() const { return doc.Document().DataAccess().Modified(); }
    // The page as a window of its own, active, so that it takes the keys.
    void showActive() { ShowPageActive(page.get()); }

    // Opens the picker on a row and runs the script in it.
    void pick(int row, int col, const std::function<void(Dialog&)>& script)
    {
        page->WallDialogScript = script;
        page->fgWallList->setRow(row);
        page->WallButtonClick(row, col);
        page->WallDialogScript = nullptr;
    }
    // One registration of a direction and a construction, then OK.
    void enter(int row, int dir, int wall, const std::function<void(Dialog&)>& more = {})
    {
        pick(row, 1, [&](Dialog& d) {
            d.ClickItem(d.lvwDirList, K(dir));
            d.ClickItem(d.lvwWallList, K(wall));
            if (more)
                more(d);
            d.OkClick();
        });
    }
    void type(int row, int col, const char* text) { page->fgWallList->setTextMatrix(row, col, T(text)); }
    QString cell(int row, int col) const { return page->fgWallList->TextMatrix(row, col); }
    clsRoomWalls& roomWalls() const { return *page->CurrentRoom()->RoomWalls(); }

    RoomsTestDocument doc;
    std::unique_ptr<frm室登録> page;
    int eave = 0, glass = 0, outer = 0, outer2 = 0, under = 0;
};

} // namespace

TEST(RoomWallAreaRules, AreasAndTotals)
{
    const struct {
        const char *Width, *Height, *Area;
    } areas[] = {{"2", "3", "6"}, {"2", "", "0"}, {"", "", ""}, {"1.25", "1.1", "1.4"}, {"1500", "2", "3000"}};
    for (const auto& a : areas)
        EXPECT_EQ(RoomWallAreas::AreaOf(T(a.Width), T(a.Height)), T(a.Area)) << a.Width << " x " << a.Height;
    const struct {
        int Kind, Ground;
        const char *Space, *Total;
    } totals[] = {{2, 0, "6", "6.0 ㎡"},         {3, 0, "", "0.0 ㎡"},   {3, 0, "1500", "1,500.0 ㎡"},
                  {8, 0, "42.5", "42.5 ｍ"},     {9, 3, "42.5", "42.5 ㎡"}, {6, 0, "abc", "0.0 ㎡"}};
    for (const auto& t : totals)
        EXPECT_EQ(RoomWallAreas::WallAreaText(t.Kind, t.Ground, T(t.Space)), T(t.Total)) << t.Kind << " " << t.Space;
}

// Two south windows of 5 and 3 m² and a south outer wall of 20 m² that
// subtracts them: 20 - (5 + 3) = 12.0.
TEST_F(RoomWalls, WindowAreasOfADirectionAreSubtractedFromOneOuterWall)
{
    open();
    const int subtract = 1, keep = 2;
    enter(1, 7, glass);
    type(1, P::WallColArea, "5");
    enter(2, 7, glass);
    type(2, P::WallColWidth, "1");
    type(2, P::WallColHeight, "3");
    enter(3, 7, outer, [&](Dialog& d) { d.ClickItem(d.lvwOuterWallGlassCalcList, K(subtract)); });
    type(3, P::WallColArea, "20");

    struct Row {
        int Row;
        const char *Area, *Subtracted, *Total;
    };
    auto expectRows = [&](std::initializer_list<Row> rows) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.Row);
            EXPECT_EQ(RoomDimensions::PlainNumber(cell(r.Row, P::WallColArea)), T(r.Area));
            EXPECT_EQ(cell(r.Row, P::WallColGlassSpace), T(r.Subtracted));
            EXPECT_EQ(cell(r.Row, P::WallColTotal), T(r.Total));
        }
    };
    expectRows({{1, "5.0", "", "5.0 ㎡"}, {2, "3.0", "", "3.0 ㎡"}, {3, "20.0", "8.0", "12.0 ㎡"}});
    ASSERT_EQ(roomWalls().Count(), 3);
    EXPECT_EQ(roomWalls().Item(3)->Space(), T("12"));
    EXPECT_EQ(roomWalls().Item(1)->Space(), T("5.0"));
    EXPECT_TRUE(modified());

    // A second south outer wall cannot subtract too; the row being edited
    // does not count against itself.
    pick(4, 1, [&](Dialog& d) {
        d.ClickItem(d.lvwDirList, K(7));
        d.ClickItem(d.lvwWallList, K(outer2));
        EXPECT_TRUE(d.lvwOuterWallGlassCalcList->topLevelItem(0)->isDisabled());
    });
    pick(3, 1, [&](Dialog& d) { EXPECT_FALSE(d.lvwOuterWallGlassCalcList->topLevelItem(0)->isDisabled()); });

    // Windows larger than the wall: nothing is left of it.
    type(1, P::WallColArea, "25");
    expectRows({{3, "20.0", "28.0", "0.0 ㎡"}});
    // Not subtracting: the wall keeps its gross area.
    pick(3, 1, [&](Dialog& d) {
        d.ClickItem(d.lvwOuterWallGlassCalcList, K(keep));
        d.OkClick();
    });
    expectRows({{3, "20.0", "", "20.0 ㎡"}});
    EXPECT_EQ(roomWalls().Item(3)->Space(), T("20"));
}

TEST_F(RoomWalls, PerimeterModeAsksThenEmptiesAndLocksTheDimensions)
{
    open();
    enter(1, 0, under, [](Dialog& d) { d.ClickItem(d.lvwGroundList, K(1)); });
    type(1, P::WallColWidth, "10");
    type(1, P::WallColHeight, "3");
    EXPECT_EQ(cell(1, P::WallColTotal), T("30.0 ㎡"));
    EXPECT_EQ(cell(1, P::WallColSpecial), T("地中深さ  1 ｍ"));

    auto toPerimeter = [&] {
        pick(1, 4, [](Dialog& d) {
            d.ClickItem(d.lvwGroundList, K(0));
            d.OkClick();
        });
    };
    doc.messages.Answer({MessageBoxService::Cancel});
    toPerimeter();
    ASSERT_EQ(doc.messages.Messages().size(), 1);
    EXPECT_TRUE(doc.messages.Messages().last().prompt.startsWith(T("(外気接周長計算) に変更します。")));
    EXPECT_EQ(cell(1, P::WallColWidth), T("10.00"));
    EXPECT_EQ(roomWalls().Item(1)->GroundTempID(), 1);

    doc.messages.Answer({MessageBoxService::OK});
    toPerimeter();
    clsEditFlexGrid& grid = *page->Wrapper(page->fgWallList);
    EXPECT_EQ(cell(1, P::WallColWidth), QString());
    EXPECT_EQ(cell(1, P::WallColHeight), QString());
    EXPECT_TRUE(grid.CellLocked(1, P::WallColWidth));
    EXPECT_EQ(cell(1, P::WallColTotal), T("30.0 ｍ"));
    EXPECT_EQ(cell(1, P::WallColSpecial), T("(外気接周長計算)"));
    EXPECT_EQ(roomWalls().Item(1)->GroundTempID(), 0);
    EXPECT_EQ(roomWalls().Item(1)->SpaceSubTotal(), T("30.0"));

    // Registering the same entry again asks nothing and changes nothing.
    const qsizetype asked = doc.messages.Messages().size();
    toPerimeter();
    EXPECT_EQ(doc.messages.Messages().size(), asked);
}

TEST_F(RoomWalls, SetAndNextFillsRowAfterRowUntilTheLastRow)
{
    open();
    pick(1, 1, [&](Dialog& d) {
        EXPECT_TRUE(d.ContinuousMode());
        d.ClickItem(d.lvwDirList, K(5));
        d.ClickItem(d.lvwWallList, K(glass));
        d.OkClick();
        d.OkClick();
        d.ClickItem(d.lvwDirList, K(9));
        d.ClickItem(d.lvwWallList, K(glass));
        d.OkClick();
        EXPECT_TRUE(d.isVisible());
    });
    ASSERT_EQ(roomWalls().Count(), 3);
    EXPECT_EQ(roomWalls().Item(2)->DirectionID(), 5);
    EXPECT_EQ(roomWalls().Item(3)->DirectionID(), 9);
    EXPECT_EQ(cell(3, P::WallColDirection), T(" W"));
    // Closed after registrations: the cursor stands in the width cell of the
    // row it was opened on.
    EXPECT_EQ(page->fgWallList->Row(), 1);
    EXPECT_EQ(page->fgWallList->Col(), P::WallColWidth);

    // The last data row: no continuous mode; one OK closes.
    pick(100, 1, [&](Dialog& d) {
        EXPECT_FALSE(d.ContinuousMode());
        d.OkClick();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(roomWalls().Count(), 4);
    // Reaching the last row in continuous mode ends it.
    pick(99, 1, [&](Dialog& d) {
        EXPECT_TRUE(d.ContinuousMode());
        d.OkClick();
        EXPECT_FALSE(d.ContinuousMode());
        d.OkClick();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(roomWalls().Count(), 5);
}

// Moving between rooms stores nothing and marks nothing; an edit is stored
// into its room when the page leaves it.
TEST_F(RoomWalls, LookingAtRoomsChangesNothingAndEditsAreCommittedOnLeaving)
{
    auto first = doc.Rooms().ItemByIndex(1);
    auto entry = first->RoomWalls()->AddNew();
    entry->SetDirectionID(7);
    entry->SetWallID(outer);
    entry->SetSpaceSubTotal(T("12"));
    entry->SetSpace(T("12"));
    ProjectModel::Current().Walls->Save();
    doc.SaveAndReopen();
    attachCatalogue();
    ASSERT_TRUE(ProjectModel::Current().Walls->Item(outer));
    doc.Document().DataAccess().SetModified(false);
    for (const auto& room : doc.Rooms())
        room->SetChanged(false);

    open();
    EXPECT_EQ(cell(1, P::WallColTotal), T("12.0 ㎡"));
    page->NaviClick(1);
    page->NaviClick(0);
    bool cancel = true;
    page->DataUpdate(cancel);
    EXPECT_FALSE(modified());
    for (const auto& room : doc.Rooms())
        EXPECT_FALSE(room->Changed()) << room->Number().toStdString();

    type(1, P::WallColArea, "1500");
    EXPECT_EQ(cell(1, P::WallColArea), T("1,500.0"));
    EXPECT_EQ(cell(1, P::WallColTotal), T("1,500.0 ㎡"));
    page->NaviClick(1);
    EXPECT_TRUE(modified());
    auto reread = doc.Rooms().ItemByIndex(1);
    ASSERT_EQ(reread->RoomWalls()->Count(), 1);
    EXPECT_EQ(reread->RoomWalls()->Item(1)->SpaceSubTotal(), T("1500.0"));
    EXPECT_EQ(reread->RoomWalls()->Item(1)->Space(), T("1500"));
}

// Copied wall rows paste as walls of the room; deleting a row with a wall
// asks first; the room's walls follow the rows.
TEST_F(RoomWalls, RowCommandsCopyPasteAndDeleteWalls)
{
    modEditFlexGrid::CopyRowsClear();
    open();
    enter(1, 7, glass);
    type(1, P::WallColArea, "4");
    enter(2, 7, outer, [&](Dialog& d) { d.ClickItem(d.lvwOuterWallGlassCalcList, K(1)); });
    type(2, P::WallColArea, "20");
    clsEditFlexGrid& grid = *page->Wrapper(page->fgWallList);
    auto selectRow = [&](int r) { page->fgWallList->Select(r, 1, r, page->fgWallList->Cols() - 1); };

    selectRow(1);
    ASSERT_TRUE(grid.Copy(false));
    selectRow(4);
    ASSERT_TRUE(grid.Paste());
    ASSERT_EQ(roomWalls().Count(), 3);
    EXPECT_EQ(roomWalls().Item(3)->WallID(), glass);
    EXPECT_EQ(cell(4, P::WallColDirection), T(" S"));
    // The pasted window is subtracted too: 20 - (4 + 4).
    EXPECT_EQ(cell(2, P::WallColTotal), T("12.0 ㎡"));

    selectRow(1);
    doc.messages.Answer({MessageBoxService::No});
    grid.Delete(false);
    ASSERT_FALSE(doc.messages.Messages().isEmpty());
    EXPECT_EQ(doc.messages.Messages().last().prompt, T("選択した行を削除します。"));
    EXPECT_EQ(roomWalls().Count(), 3);
    doc.messages.Answer({MessageBoxService::Yes});
    grid.Delete(false);
    ASSERT_EQ(roomWalls().Count(), 2);
    EXPECT_EQ(roomWalls().Item(1)->WallID(), outer);
    EXPECT_EQ(cell(1, P::WallColTotal), T("16.0 ㎡"));
    EXPECT_EQ(page->fgWallList->Rows() - page->fgWallList->FixedRows(), 100);
}

// A text copied in a text editor and pasted by Ctrl+V onto a wall row's
// direction or construction cell, which are chosen by their button (窓ガラス
// ・壁体の選択): Paste is offered, and the paste says that the column takes
// no text; the row and the document stay as they were. Rows copied in the
// grid still paste there.
TEST_F(RoomWalls, TextPastedOntoACellChosenByItsButtonSaysSo)
{
    modEditFlexGrid::CopyRowsClear();
    open();
    enter(1, 7, glass);
    type(1, P::WallColArea, "4");
    ASSERT_NO_FATAL_FAILURE(showActive());
    clsEditManager* manager = doc.main.EditManager();
    ASSERT_NE(manager, nullptr);
    PasteShortcut paste(page.get(), manager);
    FlexGrid* g = page->fgWallList;
    clsEditFlexGrid& grid = *page->Wrapper(g);
    doc.Document().DataAccess().SetModified(false);
    const struct {
        const char* why;
        int row, col;
        const char* caption;
    } cases[] = {
        {"a wall's direction", 1, P::WallColDirection, "方位"},
        {"a wall's construction", 1, P::WallColWall, "記号"},
        {"the direction of a row without a wall", 2, P::WallColDirection, "方位"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QStringList before{cell(c.row, P::WallColDirection), cell(c.row, P::WallColWall)};
        QGuiApplication::clipboard()->setText(T("南向きの窓\n"));
        g->setFocus();
        QApplication::processEvents();
        g->Select(c.row, c.col);
        EXPECT_TRUE(grid.PasteEnabled()) << "Paste is not greyed";
        manager->EditMenuRefresh();
        EXPECT_TRUE(manager->PasteEnabled()) << "nor the Edit menu's";
        const auto boxes = doc.messages.Messages().size();
        doc.messages.Answer({MessageBoxService::OK});
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(doc.messages.Messages().size(), boxes + 1);
        EXPECT_EQ(doc.messages.Messages().last().prompt,
                  T("貼り付ける 1 行は貼り付けていません。\n\n%1の列には文字が入らないため（「...」ボタンで選びます）、"
                    "貼り付ける 1 行目は貼り付けていません。")
                      .arg(T(c.caption)));
        EXPECT_EQ((QStringList{cell(c.row, P::WallColDirection), cell(c.row, P::WallColWall)}), before);
    }
    EXPECT_EQ(roomWalls().Count(), 1);
    EXPECT_FALSE(modified());

    // Rows copied in the grid paste as rows.
    // (Copied as Ctrl+C copies, through the Edit menu's manager.)
    g->Select(1, 1, 1, g->Cols() - 1);
    ASSERT_TRUE(manager->EditCopy(false, true));
    g->Select(2, 1, 2, g->Cols() - 1);
    EXPECT_TRUE(paste.Action().isEnabled());
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(roomWalls().Count(), 2);
}

// Lines pasted by Ctrl+V onto the walls: a wall whose kind computes its
// width (an underground wall by its perimeter, 土間床) takes none, and the
// value is named; a line onto a row without a wall names every value it
// gives, 幅 and 高さ too. What the grid shows after the paste is what is
// stored, shown again after a save and a reopen.
TEST_F(RoomWalls, ValuesPastedOntoCellsTheRowLocksAreNamed)
{
    modEditFlexGrid::CopyRowsClear();
    open();
    enter(1, 7, outer);
    doc.messages.Answer({MessageBoxService::OK});
    enter(2, 0, under, [](Dialog& d) { d.ClickItem(d.lvwGroundList, K(0)); });
    clsEditFlexGrid& grid = *page->Wrapper(page->fgWallList);
    ASSERT_TRUE(grid.CellLocked(2, P::WallColWidth));
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    FlexGrid* g = page->fgWallList;
    const GridPasteCase cases[] = {
        {"widths onto an outer wall and a 土間床", 1, P::WallColWidth, "5\r\n6\r\n",
         "貼り付ける 2 行のうち 1 行だけを貼り付けました。\n\n幅はこの行では入力できないため、貼り付ける 2 行目は貼り付けていません。"},
        {"a line onto a row without a wall", 3, P::WallColDirection, "南\tOW-1\t\t\t3\t2\r\n",
         "貼り付ける 1 行は貼り付けていません。\n\n方位の列には文字が入らず（「...」ボタンで選びます）、"
         "記号の列には文字が入らず（「...」ボタンで選びます）、幅・高さはこの行では入力できないため、"
         "貼り付ける 1 行目は貼り付けていません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PasteByKeys(g, c.row, c.col, T(c.pasted), doc.messages), QStringList{T(c.word)});
    }
    const QStringList shown{cell(1, P::WallColWidth), cell(2, P::WallColWidth), cell(3, P::WallColWidth),
                            cell(3, P::WallColHeight), cell(3, P::WallColDirection)};
    EXPECT_EQ(shown, (QStringList{T("5.00"), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(roomWalls().Count(), 2);

    ASSERT_NO_FATAL_FAILURE(storeSaveAndReopen());
    EXPECT_EQ(roomWalls().Count(), 2);
    EXPECT_EQ((QStringList{cell(1, P::WallColWidth), cell(2, P::WallColWidth), cell(3, P::WallColWidth),
                           cell(3, P::WallColHeight), cell(3, P::WallColDirection)}),
              shown)
        << "stored as shown";
}

// Two lines pasted by Ctrl+V onto a wall's 幅, the first giving 幅 and 高さ
// and the second an area for the row below (「10⇥2」 / 「⇥⇥18」), over every
// pair of kinds the page treats apart: outer kinds, windows, inner walls,
// underground walls and 土間床 by depth and by perimeter. The values given
// are written; the area of the upper wall follows its new 幅 × 高さ (the
// first line gave it no area, so it keeps its dimensions); every other cell,
// and every cell whose value was refused, shows what it showed before. The
// grid then shows what is stored, after a save and a reopen.
TEST_F(RoomWalls, TwoLinesPastedOverTwoWallsEmptyNoCellTheyGiveNoValue)
{
    const int roof = addWall(WallTypeRoof, "R-1"), piloti = addWall(WallTypePilotiFloor, "PF-1"),
              inner = addWall(WallTypeInnerWall, "IW-1"), ceiling = addWall(WallTypeCeilingFloor, "CF-1"),
              slab = addWall(WallTypeSlabOnGrade, "SF-1");
    // A wall: direction, construction, ground (-1 none; 0 by perimeter) and
    // the 幅, 高さ or area typed.
    struct Wall {
        int dir, id, ground;
        const char *width, *height, *area;
    };
    const Wall outerWall{7, outer, -1, "6", "4.2", ""}, slabByPerimeter{0, slab, 0, "", "", "30"};
    // The cells expected after the paste: 幅, 高さ, 面積, and the total.
    struct Cells {
        const char *width, *height, *area, *total;
    };
    const Cells upperTaken{"10.00", "2.00", "20.0", "20.0 ㎡"}, perimeter18{"", "", "18.0", "18.0 ｍ"};
    const struct Case {
        const char* why;
        Wall upper, lower;
        const char* pasted;
        Cells upperAfter, lowerAfter;
        const char* named; // a piece of the paste's word, or none
    } cases[] = {
        {"an outer wall over a 土間床 by perimeter", outerWall, slabByPerimeter, "10\t2\r\n\t\t18\r\n", upperTaken,
         perimeter18, nullptr},
        {"a roof over a 土間床 by perimeter", {2, roof, -1, "18", "12", ""}, slabByPerimeter, "17\t12\r\n\t\t31\r\n",
         {"17.00", "12.00", "204.0", "204.0 ㎡"}, {"", "", "31.0", "31.0 ｍ"}, nullptr},
        {"a piloti floor over an underground wall by perimeter", {1, piloti, -1, "5", "4", ""},
         {0, under, 0, "", "", "24"}, "10\t2\r\n\t\t18\r\n", upperTaken, perimeter18, nullptr},
        {"a window over a 土間床 by perimeter", {9, glass, -1, "1.5", "2", ""}, slabByPerimeter,
         "10\t2\r\n\t\t18\r\n", upperTaken, perimeter18, nullptr},
        {"an inner wall over a 土間床 by perimeter", {0, inner, -1, "3", "2.7", ""}, slabByPerimeter,
         "10\t2\r\n\t\t18\r\n", upperTaken, perimeter18, nullptr},
        {"a ceiling over an underground wall by perimeter", {0, ceiling, -1, "8", "6", ""},
         {0, under, 0, "", "", "24"}, "10\t2\r\n\t\t18\r\n", upperTaken, perimeter18, nullptr},
        {"an underground wall by depth over a 土間床 by perimeter", {0, under, 1, "10", "3", ""}, slabByPerimeter,
         "10\t2\r\n\t\t18\r\n", upperTaken, perimeter18, nullptr},
        {"a 土間床 by depth over an outer wall: the empty values given are written", {0, slab, 1, "8", "6", ""},
         outerWall, "10\t2\r\n\t\t18\r\n", upperTaken, {"", "", "18.0", "18.0 ㎡"}, nullptr},
        {"the perimeter's locked 幅 and 高さ refused", outerWall, slabByPerimeter, "10\t2\r\n5\t3\t18\r\n", upperTaken,
         perimeter18, "幅・高さはこの行では入力できない"},
        {"a 高さ that is no number refused", outerWall, slabByPerimeter, "10\tx\r\n\t\t18\r\n",
         {"10.00", "4.20", "42.0", "42.0 ㎡"}, perimeter18, "「x」"},
    };
    // Each case on rows of its own, below a wall the paste does not reach
    // (an outer wall of another direction).
    auto upperRow = [](int i) { return 3 * i + 2; };
    open();
    auto make = [&](int row, const Wall& w) {
        enter(row, w.dir, w.id, [&](Dialog& d) {
            if (w.ground >= 0)
                d.ClickItem(d.lvwGroundList, K(w.ground));
            // Outer kinds keep their windows: several face one direction.
            if (w.id == outer || w.id == outer2 || w.id == roof || w.id == piloti)
                d.ClickItem(d.lvwOuterWallGlassCalcList, K(2));
        });
        ASSERT_EQ(modUtilityMath::ValLongClamped(cell(row, P::WallColWallID)), w.id) << "row " << row;
        if (*w.area)
            type(row, P::WallColArea, w.area);
        if (*w.width)
            type(row, P::WallColWidth, w.width);
        if (*w.height)
            type(row, P::WallColHeight, w.height);
    };
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i) {
        ASSERT_NO_FATAL_FAILURE(make(upperRow(i) - 1, {5, outer2, -1, "6", "4.2", ""}));
        ASSERT_NO_FATAL_FAILURE(make(upperRow(i), cases[i].upper));
        ASSERT_NO_FATAL_FAILURE(make(upperRow(i) + 1, cases[i].lower));
    }
    const int rows = upperRow(n - 1) + 1;
    ASSERT_EQ(roomWalls().Count(), rows);
    // Every cell a user sees, and the IDs the row holds.
    auto shown = [&] {
        std::vector<QStringList> t(size_t(rows + 1));
        for (int r = 1; r <= rows; ++r)
            for (int c = P::WallColDirection; c < P::WallColSpace; ++c)
                t[size_t(r)] << cell(r, c);
        return t;
    };
    auto expected = shown();
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        for (const auto& [row, after] : {std::pair{upperRow(i), c.upperAfter}, std::pair{upperRow(i) + 1, c.lowerAfter}}) {
            QStringList& t = expected[size_t(row)];
            t[P::WallColWidth - 1] = T(after.width);
            t[P::WallColHeight - 1] = T(after.height);
            t[P::WallColArea - 1] = T(after.area);
            t[P::WallColTotal - 1] = T(after.total);
        }
    }

    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.why);
        const QStringList words = PasteByKeys(page->fgWallList, upperRow(i), P::WallColWidth, T(c.pasted), doc.messages);
        if (c.named) {
            ASSERT_EQ(words.size(), 1);
            EXPECT_TRUE(words.first().contains(T(c.named))) << words.first().toStdString();
        } else {
            EXPECT_EQ(words, QStringList());
        }
    }
    const auto after = shown();
    for (int r = 1; r <= rows; ++r)
        EXPECT_EQ(after[size_t(r)], expected[size_t(r)]) << "row " << r;

    ASSERT_NO_FATAL_FAILURE(storeSaveAndReopen());
    const auto reopened = shown();
    for (int r = 1; r <= rows; ++r)
        EXPECT_EQ(reopened[size_t(r)], after[size_t(r)]) << "row " << r << " stored as shown";
}

// A line pasted by Ctrl+V across a wall's 幅, 高さ and 面積: the area, written
// last, empties the 幅 and 高さ the line gave, as it does when typed in that
// order, and the paste's word names both values with what became of them.
// An area the cell already shows (their product) changes nothing; a line
// without an area keeps them. A 幅 left out keeps its value until the area
// empties it, and the word names that too.
// The grid shows what is stored, after a save and a reopen.
TEST_F(RoomWalls, AnAreaPastedAfterItsWidthAndHeightNamesThemEmptied)
{
    open();
    enter(1, 7, outer);
    type(1, P::WallColWidth, "6");
    type(1, P::WallColHeight, "4.2");
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    FlexGrid* g = page->fgWallList;
    const struct {
        const char *pasted, *word;
        const char* cells[4]; // 幅, 高さ, 面積, total
    } cases[] = {
        {"10\t2\t30", "面積「30」を入れたため、貼り付ける 1 行目の 1 番目の値「10」は空にしました。\n"
                      "面積「30」を入れたため、貼り付ける 1 行目の 2 番目の値「2」は空にしました。",
         {"", "", "30.0", "30.0 ㎡"}},
        {"10.00\t2.00\t20.0", nullptr, {"10.00", "2.00", "20.0", "20.0 ㎡"}},
        {"5\t4", nullptr, {"5.00", "4.00", "20.0", "20.0 ㎡"}},
        {"6\t4.2", nullptr, {"6.00", "4.20", "25.2", "25.2 ㎡"}},
        // 幅 refuses 「abc」 and keeps its 6.00, which the area then empties.
        {"abc\t2\t30", "「abc」は数値ではないため、貼り付ける 1 行目の 1 番目の値は貼り付けていません。\n"
                        "面積「30」を入れたため、貼り付ける 1 行目の 1 番目の値を貼り付けなかった幅の 6.00 は空にしました。\n"
                        "面積「30」を入れたため、貼り付ける 1 行目の 2 番目の値「2」は空にしました。",
         {"", "", "30.0", "30.0 ㎡"}},
    };
    auto shown = [&] {
        return QStringList{cell(1, P::WallColWidth), cell(1, P::WallColHeight), cell(1, P::WallColArea),
                           cell(1, P::WallColTotal)};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(PasteByKeys(g, 1, P::WallColWidth, T(c.pasted), doc.messages),
                  c.word ? QStringList{T(c.word)} : QStringList());
        QStringList expected;
        for (const char* e : c.cells)
            expected << T(e);
        EXPECT_EQ(shown(), expected);
    }
    const QStringList after = shown();
    ASSERT_NO_FATAL_FAILURE(storeSaveAndReopen());
    EXPECT_EQ(shown(), after) << "stored as shown";
}

// Letters pasted by Ctrl+V onto the widths of three walls: each is named
// with the reason the width refuses it, the head counts what was written
// (nothing), and the widths and the document stay as they were.
TEST_F(RoomWalls, EveryWidthThePasteCannotTakeIsNamed)
{
    open();
    enter(1, 7, outer);
    enter(2, 5, outer2);
    enter(3, 7, glass);
    ASSERT_EQ(roomWalls().Count(), 3);
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    doc.Document().DataAccess().SetModified(false);
    const QStringList before{cell(1, P::WallColWidth), cell(2, P::WallColWidth), cell(3, P::WallColWidth)};
    EXPECT_EQ(PasteByKeys(page->fgWallList, 1, P::WallColWidth, T("abc\r\ndef\r\nghi\r\n"), doc.messages),
              QStringList{T("貼り付ける 3 行は貼り付けていません。\n\n"
                            "「abc」は数値ではないため、貼り付ける 1 行目は貼り付けていません。\n"
                            "「def」は数値ではないため、貼り付ける 2 行目は貼り付けていません。\n"
                            "「ghi」は数値ではないため、貼り付ける 3 行目は貼り付けていません。")});
    EXPECT_EQ((QStringList{cell(1, P::WallColWidth), cell(2, P::WallColWidth), cell(3, P::WallColWidth)}), before);
    EXPECT_FALSE(modified());
}

// Ctrl+V on the width of a 土間床, which its perimeter computes: the Edit
// menu's paste is greyed, nothing is pasted, and the status bar says why,
// also for the values of the line that cells to the right would take. The
// same line pasted from the cell to the left is taken there and named.
TEST_F(RoomWalls, CtrlVOnAWidthTheKindComputesSaysWhy)
{
    open();
    enter(1, 0, under, [](Dialog& d) { d.ClickItem(d.lvwGroundList, K(0)); });
    clsEditFlexGrid& grid = *page->Wrapper(page->fgWallList);
    ASSERT_TRUE(grid.CellLocked(1, P::WallColWidth));
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    doc.Document().DataAccess().SetModified(false);
    FlexGrid* g = page->fgWallList;
    auto shown = [&] {
        QStringList t;
        for (int c = P::WallColDirection; c <= P::WallColTotal; ++c)
            t << cell(1, c);
        return t;
    };
    const QStringList before = shown();
    const auto notices = doc.main.StatusMessages.size();
    EXPECT_EQ(PasteByKeys(g, 1, P::WallColWidth, T("5\t3\t14"), doc.messages), QStringList()) << "no box";
    EXPECT_FALSE(paste.Action().isEnabled()) << "the Edit menu greys it";
    ASSERT_GT(doc.main.StatusMessages.size(), notices);
    EXPECT_EQ(doc.main.StatusMessages.last(), T("幅はこの行では入力できないため、貼り付けていません。"));
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(modified());

    EXPECT_EQ(PasteByKeys(g, 1, P::WallColWidth - 1, T("5\t3\t14"), doc.messages),
              QStringList{T("貼り付ける 1 行は貼り付けていません。\n\n"
                            "壁体計算条件の列には文字が入らず（「...」ボタンで選びます）、幅・高さはこの行では入力できないため、"
                            "貼り付ける 1 行目は貼り付けていません。")});
    EXPECT_TRUE(paste.Action().isEnabled());
    const QStringList taken = shown();
    bool cancel = false;
    page->DataUpdate(cancel);
    ASSERT_FALSE(cancel);
    close();
    open();
    EXPECT_EQ(shown(), taken) << "shown as stored";
}

// A width typed, then a drag of the wall list's scroll bar, which ends the
// edit and stores it, then 4 7 Enter: the keys start an entry of their own
// on the width, brought back into view, and the wall takes 47.
TEST_F(RoomWalls, AWidthTypedAfterADragOfTheScrollBarEndedAnEditIsStored)
{
    open();
    enter(1, 7, outer);
    ASSERT_NO_FATAL_FAILURE(showActive());
    FlexGrid* g = page->fgWallList;
    QScrollBar* bar = g->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    WindowClick::Click(g->viewport(), g->visualRect(g->model()->index(1, P::WallColWidth)).center());
    ASSERT_EQ(QApplication::focusWidget(), g);
    QWidget* window = page.get();
    auto press = [window](Qt::Key Key) {
        QTest::keyClick(window->windowHandle(), Key);
        QApplication::processEvents();
    };
    press(Qt::Key_5);
    ASSERT_NE(g->EditWindow(), nullptr);
    const QPoint handle(bar->width() / 2, bar->width() + 4);
    WindowClick::Drag(bar, handle, handle + QPoint(0, 200));
    ASSERT_GT(bar->value(), 0);
    EXPECT_EQ(g->EditWindow(), nullptr) << "the drag ended the edit";
    EXPECT_EQ(cell(1, P::WallColWidth), T("5.00"));
    press(Qt::Key_4);
    press(Qt::Key_7);
    ASSERT_NE(g->EditWindow(), nullptr) << "the keys opened an edit";
    EXPECT_TRUE(VisibleFocusGuard::Seen(g->EditWindow())) << "where the user sees it";
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, P::WallColWidth), T("47.00"));
    bool cancel = false;
    page->DataUpdate(cancel);
    ASSERT_FALSE(cancel);
    close();
    open();
    EXPECT_EQ(cell(1, P::WallColWidth), T("47.00")) << "stored";
}

// The construction cell shows the icon of its kind, the eave cell the eave
// icon for a window with an eave only; a row that loses its entry loses them.
TEST_F(RoomWalls, ConstructionAndEaveCellsShowTheKindIcons)
{
    open();
    enter(1, 7, outer);
    enter(2, 7, glass, [&](Dialog& d) { d.ClickItem(d.lvwGlassRoofList, K(eave)); });
    enter(3, 7, glass);
    FlexGrid* g = page->fgWallList;
    auto same = [](const QIcon& a, const QIcon& b) {
        return !a.isNull() && a.pixmap(16).toImage() == b.pixmap(16).toImage();
    };
    EXPECT_TRUE(same(g->CellPicture(1, P::WallColWall), modProjectModule::WallTypeIcon(3)));
    EXPECT_TRUE(g->CellPicture(1, P::WallColGlassRoof).isNull());
    EXPECT_TRUE(same(g->CellPicture(2, P::WallColWall), modProjectModule::WallTypeIcon(2)));
    EXPECT_TRUE(same(g->CellPicture(2, P::WallColGlassRoof), modProjectModule::WallTypeIcon(1)));
    EXPECT_FALSE(cell(2, P::WallColGlassRoof).isEmpty());
    EXPECT_TRUE(g->CellPicture(3, P::WallColGlassRoof).isNull());

    g->Select(2, 1, 2, g->Cols() - 1);
    doc.messages.Answer({MessageBoxService::Yes});
    page->Wrapper(g)->Delete(false);
    EXPECT_TRUE(same(g->CellPicture(2, P::WallColWall), modProjectModule::WallTypeIcon(2)));
    EXPECT_TRUE(g->CellPicture(2, P::WallColGlassRoof).isNull()); // the window without eave moved up
    EXPECT_TRUE(g->CellPicture(3, P::WallColWall).isNull());
}

// Enter in the area column goes on to the next row's width, or to the first
// column of an empty next row; on the last row it stays.
TEST_F(RoomWalls, EnterInTheAreaColumnMovesToTheNextRow)
{
    open();
    enter(1, 7, glass);
    enter(2, 7, glass);
    FlexGrid* g = page->fgWallList;
    const struct {
        int Row, WantRow, WantCol;
    } cases[] = {{1, 2, P::WallColWidth}, {2, 3, P::WallColDirection}, {100, 100, P::WallColArea}};
    for (const auto& c : cases) {
        g->Select(c.Row, P::WallColArea);
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(g->Row(), c.WantRow) << c.Row;
        EXPECT_EQ(g->Col(), c.WantCol) << c.Row;
    }
}

// Enter on the direction or construction cell of a wall row opens the
// picker at once, also in a page where no picker has been opened yet, and
// on every row after; the cursor stays on the cell.
TEST_F(RoomWalls, EnterOnAWallRowsButtonCellsOpensThePicker)
{
    open();
    FlexGrid* g = page->fgWallList;
    QList<int> opened;
    page->WallDialogScript = [&](Dialog&) { opened << g->Row(); };
    for (int row : {1, 2, 1}) {
        g->Select(row, P::WallColDirection);
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(g->Row(), row);
        EXPECT_EQ(g->Col(), P::WallColDirection);
    }
    g->Select(3, P::WallColWall);
    QTest::keyClick(g, Qt::Key_Return);
    page->WallDialogScript = nullptr;
    EXPECT_EQ(opened, (QList<int>{1, 2, 1, 3}));
}

// Escape closes the picker as the page opens it (modal, in a loop of its
// own) from every list it shows, the focus put in the list by a click on
// an item: no wall is added, and the Enter that follows acts on the page.
TEST_F(RoomWalls, EscapeClosesThePickerFromEveryListAndAddsNoWall)
{
    clsWalls& walls = *ProjectModel::Current().Walls;
    auto innerWall = walls.NewItem();
    innerWall->SetWallTypeID(6);
    innerWall->SetName(T("IW-1"));
    walls.Update(innerWall);
    // An unconditioned room in each list of them.
    const QList<QPair<DaoRecordset*, QList<QPair<const char*, DaoValue>>>> neighbours{
        {&doc.Document().rs非空調室条件_隣室温度差係数,
         {{"Order", 901}, {"Name", T("廊下")}, {"Expression1", T("0.4*(to-tr)")}, {"Expression2", T("0.4*(tr-to)")}}},
        {&doc.Document().rs非空調室条件_隣室温度, {{"Order", 901}, {"Name", T("機械室")}, {"AdjoiningRoomTemp1", T("35")}}},
    };
    for (const auto& [table, values] : neighbours) {
        table->AddNew();
        for (const auto& v : values)
            table->SetValue(QString::fromUtf8(v.first), v.second);
        table->Update();
    }
    open();
    QWidget* window = page->window();
    window->resize(1200, 800);
    window->show();
    page->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    FlexGrid* g = page->fgWallList;
    const struct {
        int direction;
        int wall;
        int unAirTab;
        QTreeWidget* Dialog::*list;
    } cases[] = {
        {7, outer, 0, &Dialog::lvwDirList},
        {7, outer, 0, &Dialog::lvwWallList},
        {3, glass, 0, &Dialog::lvwGlassRoofList},
        {0, int(innerWall->ID()), 1, &Dialog::lvwUnAirConRoomTempGapList},
        {0, int(innerWall->ID()), 2, &Dialog::lvwUnAirConRoomTempList},
        {0, under, 0, &Dialog::lvwGroundList},
        {7, outer, 0, &Dialog::lvwOuterWallGlassCalcList},
    };
    const XKeys::Stroke escape = XKeys::NamedStroke(Qt::Key_Escape);
    for (const auto& c : cases) {
        QString name, why;
        bool escaped = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || !d->isActiveWindow())
                return;
            poll.stop();
            QTreeWidget* list = d->*c.list;
            name = list->objectName();
            d->ClickItem(d->lvwDirList, K(c.direction));
            d->ClickItem(d->lvwWallList, K(c.wall));
            if (c.unAirTab > 0)
                QTest::mouseClick(d->tabPageUnAir, Qt::LeftButton, {}, d->tabPageUnAir->tabRect(c.unAirTab - 1).center());
            if (!list->isVisible() || list->topLevelItemCount() == 0) {
                why = QStringLiteral("the list is not shown or empty");
                return;
            }
            QTreeWidgetItem* item = list->topLevelItem(list->topLevelItemCount() - 1);
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            if (!list->hasFocus()) {
                why = QStringLiteral("the click left the focus on ")
                      + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"));
                return;
            }
            XKeys::SendToWindow(list, escape);
            escaped = !d->isVisible();
        });
        // A picker that stays is closed after a cap far above the normal
        // time.
        poll.start();
        ModalCap cap;
        const int before = roomWalls().Count();
        g->setFocus();
        g->Select(1, P::WallColDirection);
        QTest::keyClick(g, Qt::Key_Return);
        cap.Stop();
        poll.stop();
        EXPECT_FALSE(cap.Capped()) << name.toStdString() << ": " << why.toStdString();
        EXPECT_TRUE(escaped) << name.toStdString();
        EXPECT_EQ(roomWalls().Count(), before) << name.toStdString();
    }

    // An inner wall's row opened at its neighbour's column: the picker puts
    // the focus in the list of unconditioned rooms, where Escape closes it.
    enter(1, 0, int(innerWall->ID()));
    ASSERT_EQ(roomWalls().Count(), 1);
    for (int tab : {1, 2}) {
        pick(1, P::WallColSpecial, [tab](Dialog& d) {
            d.SelectUnAirTab(tab);
            d.OkClick();
        });
        QString focused;
        bool escaped = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || !d->isActiveWindow() || !QApplication::focusWidget())
                return;
            poll.stop();
            focused = QApplication::focusWidget()->objectName();
            XKeys::SendToWindow(QApplication::focusWidget(), escape);
            escaped = !d->isVisible();
        });
        poll.start();
        ModalCap cap;
        g->setFocus();
        g->Select(1, P::WallColSpecial);
        QTest::keyClick(g, Qt::Key_Return);
        cap.Stop();
        poll.stop();
        EXPECT_FALSE(cap.Capped()) << tab;
        EXPECT_EQ(focused, tab == 1 ? T("lvwUnAirConRoomTempGapList") : T("lvwUnAirConRoomTempList"));
        EXPECT_TRUE(escaped) << tab;
        EXPECT_EQ(roomWalls().Count(), 1) << tab;
    }
}

// The wall grid's three header lines show whole ("[㎡]" last).
TEST_F(RoomWalls, TheWallHeaderLinesShowWhole)
{
    open();
    FlexGrid* g = page->fgWallList;
    EXPECT_GE(g->RowHeightPx(0), 3 * QFontMetrics(g->font()).lineSpacing());
}

// Letters typed as a wall width keep the width and the area.
TEST_F(RoomWalls, ATextThatIsNoNumberNeverReplacesAWallDimension)
{
    open();
    enter(1, 7, outer);
    TypeIntoCell(page->fgWallList, 1, P::WallColWidth, T("2"));
    TypeIntoCell(page->fgWallList, 1, P::WallColHeight, T("3"));
    page->CommitRoomWalls();
    const QString width = cell(1, P::WallColWidth);
    const QString stored = roomWalls().Item(1)->Width();
    ASSERT_FALSE(stored.isEmpty());
    TypeIntoCell(page->fgWallList, 1, P::WallColWidth, T("abc"));
    page->CommitRoomWalls();
    EXPECT_EQ(cell(1, P::WallColWidth), width);
    EXPECT_EQ(roomWalls().Item(1)->Width(), stored);
    EXPECT_EQ(RoomDimensions::PlainNumber(cell(1, P::WallColArea)), T("6.0"));
    ASSERT_FALSE(doc.main.StatusMessages.isEmpty());
    EXPECT_TRUE(doc.main.StatusMessages.last().contains(T("元の値のままです")));
}

// A room with more walls than the grid's 100 rows shows them all and keeps
// them all when it is stored again.
TEST_F(RoomWalls, MoreThanAHundredWallsAreNeverDropped)
{
    auto first = doc.Rooms().ItemByIndex(1);
    for (int i = 0; i < 120; ++i) {
        auto entry = first->RoomWalls()->AddNew();
        entry->SetDirectionID(3 + i % 8);
        entry->SetWallID(glass);
        entry->SetSpaceSubTotal(QString::number(i + 1));
        entry->SetSpace(QString::number(i + 1));
    }
    open();
    EXPECT_EQ(page->fgWallList->Rows() - page->fgWallList->FixedRows(), 120);
    EXPECT_EQ(cell(120, P::WallColTotal), T("120.0 ㎡"));
    type(120, P::WallColArea, "7");
    page->NaviClick(1);
    ASSERT_EQ(first->RoomWalls()->Count(), 120);
    EXPECT_EQ(first->RoomWalls()->Item(120)->SpaceSubTotal(), T("7.0"));
    // The next room has the usual 100 rows.
    EXPECT_EQ(page->fgWallList->Rows() - page->fgWallList->FixedRows(), 100);
}

// An inner wall or a ceiling shows the unconditioned room it is computed
// with: the temperature-difference entry, or the temperature entry, whose ID
// it holds. One whose ID of its type is 0 or names no entry of the document
// shows none but the mark in the error colour, also below a row that shows
// an entry (the picker keeps that choice) and with an ID of the other type.
// Showing and leaving the room keeps the stored IDs; choosing an entry in
// the picker mends the row.
TEST_F(RoomWalls, InnerWallsShowTheNeighbourTheyAreComputedWith)
{
    auto addEntry = [](DaoRecordset& Table, int Order, const char* Name) {
        Table.AddNew();
        Table.SetValue(T("Order"), Order);
        Table.SetValue(T("Name"), T(Name));
        Table.Update();
    };
    addEntry(doc.Document().rs非空調室条件_隣室温度差係数, 1, "隣室温度差係数 0.3");
    addEntry(doc.Document().rs非空調室条件_隣室温度差係数, 2, "隣室温度差係数 0.5");
    addEntry(doc.Document().rs非空調室条件_隣室温度, 1, "機械室");
    auto entries = [](const DaoRecordset& table) {
        std::vector<std::pair<std::int32_t, QString>> out;
        DaoRecordset rs = table.Clone();
        rs.SetIndex(T("Order"));
        rs.Seek(T(">="), 0);
        for (; !rs.NoMatch() && !rs.Eof(); rs.MoveNext())
            out.emplace_back(rs.Value(T("ID")).ToLong(), rs.Value(T("Name")).ToText());
        return out;
    };
    const auto gaps = entries(doc.Document().rs非空調室条件_隣室温度差係数);
    const auto temps = entries(doc.Document().rs非空調室条件_隣室温度);
    ASSERT_GE(gaps.size(), 2u);
    ASSERT_GE(temps.size(), 1u);
    clsWalls& catalogue = *ProjectModel::Current().Walls;
    auto construction = [&](int kind, const char* name) {
        auto w = catalogue.NewItem();
        w->SetWallTypeID(kind);
        w->SetName(T(name));
        catalogue.Update(w);
        return w->ID();
    };
    const int inner = construction(WallTypeInnerWall, "IW-1");
    const int ceiling = construction(WallTypeCeilingFloor, "CF-1");
    const QString none = T("未設定");
    const struct {
        int wall;
        int type;
        std::int32_t gap, temp;
        QString shown;
    } rows[] = {
        {inner, 0, gaps[1].first, 0, gaps[1].second},
        {inner, 0, 0, 0, none},
        {ceiling, 1, 0, temps[0].first, temps[0].second},
        {ceiling, 1, gaps[0].first, 0, none},
        {inner, 0, 99999, 0, none},
        {ceiling, 0, 0, temps[0].first, none},
    };
    auto room = doc.Rooms().ItemByIndex(1);
    for (const auto& r : rows) {
        auto e = room->RoomWalls()->AddNew();
        e->SetWallID(r.wall);
        e->SetUnAirConRoomTypeIndex(r.type);
        e->SetUnAirConRoomID(0, r.gap);
        e->SetUnAirConRoomID(1, r.temp);
        e->SetSpaceSubTotal(QStringLiteral("10"));
        e->SetSpace(QStringLiteral("10"));
    }
    {
        auto e = room->RoomWalls()->AddNew();
        e->SetDirectionID(5);
        e->SetWallID(outer);
        e->SetOuterWallGlassCalcID(2);
    }
    doc.Rooms().Save();
    doc.Document().DataAccess().SetModified(false);
    open();
    const qint32 error = modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText).Color;
    auto colour = [&](int row) { return page->fgWallList->Cell(FlexGrid::CellForeColor, row, P::WallColSpecial).toInt(); };
    const int n = int(std::size(rows));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(cell(i + 1, P::WallColSpecial), rows[i].shown) << i;
        EXPECT_EQ(colour(i + 1), rows[i].shown == none ? error : 0) << i;
    }
    EXPECT_EQ(cell(n + 1, P::WallColSpecial), T("窓ガラス面積を差引かない"));
    EXPECT_EQ(colour(n + 1), 0);

    // Looked at, left and shown again: the stored IDs are as they were.
    bool cancel = false;
    page->DataUpdate(cancel);
    page->fgList->setRow(page->fgList->FixedRows() + 1);
    page->fgList->setRow(page->fgList->FixedRows());
    for (int i = 0; i < n; ++i) {
        const auto e = room->RoomWalls()->Item(i + 1);
        EXPECT_EQ(e->UnAirConRoomTypeIndex(), rows[i].type) << i;
        EXPECT_EQ(e->UnAirConRoomID(0), rows[i].gap) << i;
        EXPECT_EQ(e->UnAirConRoomID(1), rows[i].temp) << i;
        EXPECT_EQ(cell(i + 1, P::WallColSpecial), rows[i].shown) << i;
    }

    // An entry chosen for a row without one shows in the normal colour; the
    // rows of a room without walls carry no mark.
    pick(2, P::WallColSpecial, [&](Dialog& d) {
        d.SelectUnAirTab(1);
        d.ClickItem(d.lvwUnAirConRoomTempGapList, K(gaps[0].first));
        d.OkClick();
    });
    EXPECT_EQ(roomWalls().Item(2)->UnAirConRoomID(0), gaps[0].first);
    EXPECT_EQ(cell(2, P::WallColSpecial), gaps[0].second);
    EXPECT_EQ(colour(2), 0);
    page->fgList->setRow(page->fgList->FixedRows() + 1);
    ASSERT_EQ(page->CurrentRoom(), doc.Rooms().ItemByIndex(2));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(cell(i + 1, P::WallColSpecial), QString()) << i;
        EXPECT_EQ(colour(i + 1), 0) << i;
    }
}

// ------------------------------------------------------------------------
// Three rooms of the fixture office, built through the model, get their
// walls and windows again through the page: the reopened document computes
// the same loads as the rooms built through the model.

#include "calc/clsRoomLoad.h"
#include "calc/clsSeriesSets.h"
#include "model/clsRoomCommons.h"
#include "model/clsIndoorHeatSchedules.h"
#include "support/FixtureBuilding.h"

#include <QTemporaryDir>

namespace {

double total(const RoomLoadRecord& r)
{
    return double(r.InnerTotalSH) + r.InnerTotalLH + r.FreshAirSH + r.FreshAirLH;
}

// The hourly totals of slot 0, cooling and heating.
std::vector<double> hourlyLoads(const clsRoom& Room)
{
    std::vector<double> loads;
    for (int season : {1, 3})
        for (int hour = 1; hour <= 24; ++hour)
            loads.push_back(total(Room.RoomLoad()->Record(0, season, hour)));
    return loads;
}

void swapModels(ProjectModel& A, ProjectModel& B)
{
    std::swap(A.IndoorHeatSchedules, B.IndoorHeatSchedules);
    std::swap(A.Walls, B.Walls);
    std::swap(A.RoomCommons, B.RoomCommons);
    std::swap(A.Rooms, B.Rooms);
    std::swap(A.SeriesSets, B.SeriesSets);
    std::swap(A.ExpressionCalc, B.ExpressionCalc);
}

// The page loaded and switched to its page view.
void loadInPageView(frm室登録& Page)
{
    Page.Load();
    Page.tbPageView->setChecked(true);
    Page.ToolButtonClick(1);
}

} // namespace

TEST(RoomWallsOfTheOffice, WallsEnteredThroughThePageGiveTheLoadsOfTheModelsRooms)
{
    FixtureBuilding building(QStringLiteral(KEL_PROGRAM_DIR));
    ASSERT_TRUE(building.Build()) << building.Error().toStdString();
    ProjectModel& f = building.Model();
    const clsWalls& catalogue = *f.Walls;
    auto kindOf = [&](const clsRoomWall& w) {
        const auto wall = catalogue.Item(w.WallID());
        return wall ? wall->WallTypeID() : 0;
    };
    // The entrance hall (ground, eaves, inner walls), a room over a piloti
    // and a room under the roof.
    std::vector<std::shared_ptr<clsRoom>> chosen;
    for (int wanted : {8, 5, 4}) {
        for (const auto& room : *f.Rooms) {
            bool has = false;
            for (const auto& w : *room->RoomWalls())
                has = has || kindOf(*w) == wanted;
            if (has && std::find(chosen.begin(), chosen.end(), room) == chosen.end()) {
                chosen.push_back(room);
                break;
            }
        }
    }
    ASSERT_EQ(chosen.size(), 3u);
    struct Expected {
        std::int32_t ID;
        std::vector<std::shared_ptr<clsRoomWall>> Walls;
        std::vector<double> Loads;
    };
    std::vector<Expected> expected;
    for (const auto& room : chosen) {
        Expected e{room->ID(), {}, hourlyLoads(*room)};
        // Partitions toward conditioned rooms (no neighbour entry) carry no
        // load and have no item in the picker: they are left out.
        for (const auto& w : *room->RoomWalls()) {
            const int kind = kindOf(*w);
            const bool partition = (kind == WallTypeInnerWall || kind == WallTypeCeilingFloor) &&
                                   w->UnAirConRoomID(w->UnAirConRoomTypeIndex() == 0 ? 0 : 1) == 0;
            if (!partition)
                e.Walls.push_back(w->Clone());
        }
        expected.push_back(e);
        room->RoomWalls()->Clear();
    }

    // The page on the fixture's model.
    ProjectModel& m = ProjectModel::Current();
    swapModels(m, f);
    {
        frm室登録 page;
        loadInPageView(page);
        FlexGrid* grid = page.fgWallList;
        for (const Expected& e : expected) {
            int listRow = -1;
            for (int r = page.fgList->FixedRows(); r < page.fgList->Rows(); ++r)
                if (page.GetRowID(r) == e.ID)
                    listRow = r;
            ASSERT_GE(listRow, 0);
            page.fgList->setRow(listRow);
            ASSERT_EQ(page.CurrentRoom()->ID(), e.ID);
            int row = grid->FixedRows();
            for (const auto& w : e.Walls) {
                const int kind = kindOf(*w);
                page.WallDialogScript = [&](Dialog& d) {
                    d.ClickItem(d.lvwDirList, K(w->DirectionID()));
                    d.ClickItem(d.lvwWallList, K(w->WallID()));
                    if (kind == WallTypeWindowGlass)
                        d.ClickItem(d.lvwGlassRoofList, K(w->GlassRoofID()));
                    if (kind == WallTypeInnerWall || kind == WallTypeCeilingFloor) {
                        d.SelectUnAirTab(w->UnAirConRoomTypeIndex() + 1);
                        d.ClickItem(w->UnAirConRoomTypeIndex() == 0 ? d.lvwUnAirConRoomTempGapList
                                                                    : d.lvwUnAirConRoomTempList,
                                    K(w->UnAirConRoomID(w->UnAirConRoomTypeIndex())));
                    }
                    if (kind == WallTypeUndergroundWall || kind == WallTypeSlabOnGrade)
                        d.ClickItem(d.lvwGroundList, K(w->GroundTempID()));
                    if (kind == WallTypeOuterWall || kind == WallTypeRoof || kind == WallTypePilotiFloor) {
                        EXPECT_TRUE(d.ClickItem(d.lvwOuterWallGlassCalcList, K(w->OuterWallGlassCalcID() == 1 ? 1 : 2)));
                    }
                    d.OkClick();
                };
                grid->setRow(row);
                page.WallButtonClick(row, P::WallColDirection);
                page.WallDialogScript = nullptr;
                const bool perimeter = RoomWallAreas::IsPerimeterMode(kind, w->GroundTempID());
                if (!perimeter && !w->Width().isEmpty() && !w->Height().isEmpty()) {
                    grid->setTextMatrix(row, P::WallColWidth, w->Width());
                    grid->setTextMatrix(row, P::WallColHeight, w->Height());
                } else {
                    grid->setTextMatrix(row, P::WallColArea, w->SpaceSubTotal());
                }
                ++row;
            }
        }
        bool cancel = true;
        page.DataUpdate(cancel);
        ASSERT_FALSE(cancel);
        page.Unload();
    }
    swapModels(m, f);

    // Save, reopen, compute.
    f.Walls->Save();
    f.RoomCommons->Save();
    f.Rooms->Save();
    f.SeriesSets->Save();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("office.qvkel"));
    ASSERT_TRUE(building.Save(file)) << building.Error().toStdString();
    ASSERT_TRUE(building.Open(file)) << building.Error().toStdString();
    ASSERT_TRUE(building.Recalculate()) << building.Error().toStdString();
    for (const Expected& e : expected) {
        const auto room = building.Model().Rooms->Item(e.ID);
        ASSERT_TRUE(room);
        SCOPED_TRACE(room->Number().toStdString());
        ASSERT_EQ(room->RoomWalls()->Count(), std::int32_t(e.Walls.size()));
        for (std::size_t i = 0; i < e.Walls.size(); ++i) {
            const auto got = room->RoomWalls()->Item(std::int32_t(i + 1));
            auto show = [](const clsRoomWall& w) {
                return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8 %9")
                    .arg(w.DirectionID()).arg(w.WallID()).arg(w.GlassRoofID()).arg(w.UnAirConRoomTypeIndex())
                    .arg(w.UnAirConRoomID(0)).arg(w.UnAirConRoomID(1)).arg(w.GroundTempID())
                    .arg(w.OuterWallGlassCalcID()).arg(w.Space()).toStdString();
            };
            EXPECT_FALSE(RoomWallAreas::ChoiceDiffers(*got, *e.Walls[i])) << i << " " << show(*got) << " want " << show(*e.Walls[i]);
            EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(got->Space()), modUtilityMath::ValDouble(e.Walls[i]->Space())) << i;
        }
        const std::vector<double> loads = hourlyLoads(*room);
        ASSERT_EQ(loads.size(), e.Loads.size());
        for (std::size_t i = 0; i < loads.size(); ++i)
            EXPECT_NEAR(loads[i], e.Loads[i], 1e-6 * std::max(1.0, std::abs(e.Loads[i]))) << i;
    }
}
// The office's partitions toward conditioned rooms hold no neighbour entry
// (the calculation takes no temperature difference for them): room 101's
// corridor wall and its floors show none, marked, while the corridor's wall
// against the core shows the core's entry.
TEST(RoomWallsOfTheOffice, PartitionsWithoutNeighbourShowNone)
{
    FixtureBuilding building(QStringLiteral(KEL_PROGRAM_DIR));
    ASSERT_TRUE(building.Build()) << building.Error().toStdString();
    ProjectModel& f = building.Model();
    ProjectModel& m = ProjectModel::Current();
    swapModels(m, f);
    {
        frm室登録 page;
        loadInPageView(page);
        const qint32 error = modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText).Color;
        int marked = 0, named = 0;
        for (const char* number : {"101", "111"}) {
            SCOPED_TRACE(number);
            for (int r = page.fgList->FixedRows(); r < page.fgList->Rows(); ++r)
                if (auto room = page.GetRowRoom(r); room && room->Number() == QLatin1String(number))
                    page.fgList->setRow(r);
            const auto room = page.CurrentRoom();
            ASSERT_TRUE(room && room->Number() == QLatin1String(number));
            FlexGrid* grid = page.fgWallList;
            for (int i = 1; i <= room->RoomWalls()->Count(); ++i) {
                const auto w = room->RoomWalls()->Item(i);
                const auto wall = m.Walls->Item(w->WallID());
                ASSERT_TRUE(wall);
                const int kind = wall->WallTypeID();
                if (kind != WallTypeInnerWall && kind != WallTypeCeilingFloor)
                    continue;
                const int row = grid->FixedRows() + i - 1;
                const QString shown = grid->TextMatrix(row, P::WallColSpecial);
                const int colour = grid->Cell(FlexGrid::CellForeColor, row, P::WallColSpecial).toInt();
                if (w->UnAirConRoomID(w->UnAirConRoomTypeIndex() == 0 ? 0 : 1) == 0) {
                    EXPECT_EQ(shown, T("未設定")) << i;
                    EXPECT_EQ(colour, error) << i;
                    ++marked;
                } else {
                    EXPECT_NE(shown, T("未設定")) << i;
                    EXPECT_FALSE(shown.isEmpty()) << i;
                    EXPECT_EQ(colour, 0) << i;
                    ++named;
                }
            }
        }
        EXPECT_GT(marked, 0);
        EXPECT_GT(named, 0);
        page.Unload();
    }
    swapModels(m, f);
}

namespace {

// Looking is no change: a room with walls and the door-and-window method
// shown in the page view, its tabs clicked one after another and the view
// state written on each DataUpdate leave the document unmodified.
TEST_F(RoomWalls, LookingThroughTheTabsOfARoomLeavesTheDocumentUnmodified)
{
    auto room = doc.Rooms().ItemByIndex(1);
    for (auto [w, d] : {std::pair{outer, 1}, std::pair{glass, 1}}) {
        auto e = room->RoomWalls()->AddNew();
        e->SetDirectionID(d);
        e->SetWallID(w);
        e->SetWidth(QStringLiteral("5"));
        e->SetHeight(QStringLiteral("3"));
    }
    room->RoomCondition()->SetDraftCalcTypeID(2);
    doc.Rooms().Save();
    {
        clsDocumentGeneral g;
        g.SetValueLong(gdiRoomPageView, 1);
    }
    doc.Document().DataAccess().SetModified(false);
    open();
    ASSERT_EQ(page->CurrentRoom(), room);
    page->setParent(nullptr);
    page->resize(1200, 800);
    page->show();
    QApplication::processEvents();
    EXPECT_FALSE(modified()) << "after load";
    QTabBar* tabs = page->tabPageRoom;
    for (int t : {1, 0, 2, 1, 0}) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(t).center());
        QApplication::processEvents();
        EXPECT_FALSE(modified()) << "tab " << t;
        bool cancel = false;
        page->DataUpdate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_FALSE(modified()) << "view state of tab " << t;
    }
    EXPECT_EQ(clsDocumentGeneral().ValueLong(gdiRoomPageTab), 1);
    page->hide();
}

} // namespace
