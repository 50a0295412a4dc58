// Zones, depths and perimeter rooms on the rooms page: the depth an interior
// room takes from its perimeter room, the questions before a zone change
// breaks links (answered by script), and the perimeter-room picker.
#include "../PageWindow.h"
#include "RoomsPageHarness.h"

#include "data/modDataConstants.h"
#include "model/WallTypeID.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/rooms/frmペリメータ室の選択.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QString kInteriorToPerimeter =
    T("ゾーン区分をインテリアからペリメータに変更すると、ペリメータ室の設定が解除されます。\r\n\r\n変更しますか？");

QString linkedQuestion(const char* NumberAndName)
{
    return T("この室は、[") + T(NumberAndName) + T(" のペリメータ室に設定されています。\r\n\r\n") +
           T("ペリメータ室の設定を解除してインテリアに変更しますか？");
}

class RoomZones : public RoomsPageHarness
{
protected:
    // Rooms 1 "001 窓際" (perimeter, depth 5.5) and, linked to it, 2 "002 中央"
    // and 3 "003 奥" (interior).
    void threeRooms()
    {
        perimeter = addRoom(QStringLiteral("001"), T("窓際"));
        perimeter->SetDirHeatStoreDepth(QStringLiteral("5.5"));
        for (const char* name : {"中央", "奥"}) {
            auto room = addRoom(QStringLiteral("00%1").arg(doc.Rooms().Count() + 1), T(name));
            room->SetDirHeatStoreZoneID(2);
            room->SetDirHeatStorePerimeterRoomIDs(QString::number(perimeter->ID()));
            interiors.push_back(room);
        }
    }
    clsEditFlexGrid& list() const { return wrapper(page->fgList); }
    QString cell(int n, int col) const { return page->fgList->TextMatrix(row(n), col); }
    void chooseZone(int n, int zone) { list().setCellItemData(row(n), P::ColZone, zone); }
    int shownZone(int n) const { return list().CellItemData(row(n), P::ColZone); }

    std::shared_ptr<clsRoom> perimeter;
    std::vector<std::shared_ptr<clsRoom>> interiors;
};

TEST_F(RoomZones, InteriorRoomsShowAndKeepTheDepthOfTheirPerimeterRoom)
{
    threeRooms();
    open();
    showList();
    EXPECT_EQ(cell(2, P::ColPerimeterRoom), T("[001] 窓際"));
    EXPECT_EQ(cell(2, P::ColDepth), QStringLiteral("5.5"));
    EXPECT_TRUE(list().CellLocked(row(2), P::ColDepth));
    EXPECT_FALSE(list().CellLocked(row(2), P::ColPerimeterRoom));
    EXPECT_TRUE(list().CellButtonOnly(row(2), P::ColPerimeterRoom));
    EXPECT_FALSE(list().CellLocked(row(1), P::ColDepth));
    EXPECT_TRUE(list().CellLocked(row(1), P::ColPerimeterRoom));
    EXPECT_EQ(interiors[0]->DirHeatStoreDepth(), QStringLiteral("5.5"));

    doc.ClearModified();
    page->fgList->setTextMatrix(row(1), P::ColDepth, QStringLiteral("6"));
    EXPECT_EQ(perimeter->DirHeatStoreDepth(), QStringLiteral("6.0"));
    for (int n : {2, 3}) {
        EXPECT_EQ(cell(n, P::ColDepth), QStringLiteral("6.0")) << n;
        EXPECT_EQ(interiors[size_t(n - 2)]->DirHeatStoreDepth(), QStringLiteral("6.0")) << n;
    }
    EXPECT_TRUE(doc.Modified());

    // A depth typed with a thousands separator reads back whole.
    page->fgList->setTextMatrix(row(1), P::ColDepth, QStringLiteral("1,234.5"));
    EXPECT_EQ(perimeter->DirHeatStoreDepth(), QStringLiteral("1234.5"));
    EXPECT_EQ(interiors[1]->DirHeatStoreDepth(), QStringLiteral("1234.5"));
}

// Showing linked rooms, in the list, on the heat-storage tab and on the page
// of each room, changes nothing: no room and no system is out of date
// afterwards and the document is unmodified.
TEST_F(RoomZones, ShowingLinkedRoomsLeavesThemUpToDate)
{
    threeRooms();
    for (const auto& room : interiors)
        room->SetDirHeatStoreDepth(QStringLiteral("5.5"));
    doc.Rooms().SetLoadCalcNeedFlag(false);
    doc.Rooms().SetSeriesLoadCalcNeedFlag(false);
    ProjectModel::Current().RoomCommons->SetLoadCalcNeedFlag(false);
    doc.ClearModified();
    open();
    showList();
    showPage();
    page->tabPageRoom->setCurrentIndex(2);
    page->TabClick(3);
    for (int n = 1; n <= 3; ++n)
        go(n);
    for (const auto& room : doc.Rooms())
        EXPECT_FALSE(room->LoadCalcNeedFlag()) << room->Number().toStdString();
    EXPECT_FALSE(doc.Rooms().SeriesLoadCalcNeedFlag());
    EXPECT_FALSE(doc.Modified());
}

// A new number or name of a perimeter room shows at once in the rooms that
// name it, whether typed into the list or into the page's names grid.
TEST_F(RoomZones, RenamingAPerimeterRoomRenamesItInTheLinkedRooms)
{
    threeRooms();
    open();
    showList();
    page->fgList->setTextMatrix(row(1), P::ColName, T("窓側"));
    EXPECT_EQ(cell(2, P::ColPerimeterRoom), T("[001] 窓側"));
    page->fgList->setTextMatrix(row(1), P::ColNumber, QStringLiteral("101"));
    EXPECT_EQ(cell(3, P::ColPerimeterRoom), T("[101] 窓側"));

    showPage();
    go(1);
    page->fgRoomNames->setTextMatrix(page->fgRoomNames->FixedRows(), 1, T("南窓"));
    page->fgRoomNames->setTextMatrix(page->fgRoomNames->FixedRows(), 0, QStringLiteral("102"));
    for (int n : {2, 3})
        EXPECT_EQ(cell(n, P::ColPerimeterRoom), T("[102] 南窓")) << n;
    go(2);
    EXPECT_EQ(page->fgRoomDirHeatStore->TextMatrix(1, 4), T("[102] 南窓"));
}

// A link to a room that no longer exists shows as no link.
TEST_F(RoomZones, ALinkToARoomThatIsGoneShowsAsNoLink)
{
    auto room = addRoom(QStringLiteral("001"), T("中央"));
    room->SetDirHeatStoreZoneID(2);
    room->SetDirHeatStorePerimeterRoomIDs(QStringLiteral("999"));
    open();
    showList();
    EXPECT_EQ(cell(1, P::ColPerimeterRoom), QString());
    EXPECT_EQ(cell(1, P::ColDepth), QString());
    showPage();
    go(1);
    EXPECT_EQ(page->fgRoomDirHeatStore->TextMatrix(1, 4), QString());
}

// A stored link reads as every stored number reads: "5.0" names room 5 and
// "5,000" room 5000, never room 5. Deleting the perimeter room clears a link
// that names it in another spelling, with its depth, and leaves the link to
// room 5000 as it was stored.
TEST_F(RoomZones, StoredLinksReadAsNumbers)
{
    threeRooms();
    const QString id = QString::number(perimeter->ID());
    interiors[0]->SetDirHeatStorePerimeterRoomIDs(id + QStringLiteral(".0"));
    interiors[0]->SetDirHeatStoreDepth(QStringLiteral("5.5"));
    interiors[1]->SetDirHeatStorePerimeterRoomIDs(id + QStringLiteral(",000"));
    open();
    showList();
    EXPECT_EQ(cell(2, P::ColPerimeterRoom), T("[001] 窓際"));
    EXPECT_EQ(cell(3, P::ColPerimeterRoom), QString());

    page->fgList->Select(row(1), 1, row(1), page->fgList->Cols() - 1);
    doc.messages.Answer({MessageBoxService::Yes});
    list().Delete(false);
    ASSERT_EQ(doc.Rooms().Count(), 2);
    EXPECT_EQ(interiors[0]->DirHeatStorePerimeterRoomIDs(), QString());
    EXPECT_EQ(interiors[0]->DirHeatStoreDepth(), QString());
    EXPECT_EQ(interiors[1]->DirHeatStorePerimeterRoomIDs(), id + QStringLiteral(",000"));
}

TEST_F(RoomZones, AnInteriorRoomTurningPerimeterAsksOnceAndDropsItsLinkOnYes)
{
    threeRooms();
    open();
    showList();
    doc.messages.Answer({MessageBoxService::No});
    chooseZone(2, 1);
    ASSERT_EQ(doc.messages.Messages().size(), 1);
    EXPECT_EQ(doc.messages.Messages().last().prompt, kInteriorToPerimeter);
    EXPECT_EQ(interiors[0]->DirHeatStoreZoneID(), 2);
    EXPECT_EQ(shownZone(2), 2);
    EXPECT_EQ(interiors[0]->DirHeatStorePerimeterRoomIDs(), QString::number(perimeter->ID()));

    doc.messages.Answer({MessageBoxService::Yes});
    chooseZone(2, 1);
    EXPECT_EQ(interiors[0]->DirHeatStoreZoneID(), 1);
    EXPECT_EQ(interiors[0]->DirHeatStorePerimeterRoomIDs(), QString());
    // The depth it had stays, now its own and open.
    EXPECT_EQ(cell(2, P::ColDepth), QStringLiteral("5.5"));
    EXPECT_FALSE(list().CellLocked(row(2), P::ColDepth));
    EXPECT_TRUE(list().CellLocked(row(2), P::ColPerimeterRoom));
    EXPECT_EQ(cell(2, P::ColPerimeterRoom), QString());

    // A link of "0" (none chosen) is asked about too.
    interiors[1]->SetDirHeatStorePerimeterRoomIDs(QStringLiteral("0"));
    doc.messages.Answer({MessageBoxService::Yes});
    chooseZone(3, 1);
    EXPECT_EQ(doc.messages.Messages().size(), 3);
    EXPECT_EQ(interiors[1]->DirHeatStoreZoneID(), 1);
}

// Each linked room is asked about by number and name; a No leaves every
// link as it was, also those already answered Yes.
TEST_F(RoomZones, APerimeterRoomTurningInteriorAsksForEachLinkedRoomAndClearsOnlyWhenAllAgree)
{
    threeRooms();
    open();
    showList();
    doc.ClearModified();
    doc.messages.Answer({MessageBoxService::Yes, MessageBoxService::No});
    chooseZone(1, 2);
    ASSERT_EQ(doc.messages.Messages().size(), 2);
    EXPECT_EQ(doc.messages.Messages()[0].prompt, linkedQuestion("002] 中央"));
    EXPECT_EQ(doc.messages.Messages()[1].prompt, linkedQuestion("003] 奥"));
    EXPECT_EQ(perimeter->DirHeatStoreZoneID(), 1);
    EXPECT_EQ(shownZone(1), 1);
    for (const auto& room : interiors)
        EXPECT_EQ(room->DirHeatStorePerimeterRoomIDs(), QString::number(perimeter->ID()));
    EXPECT_EQ(cell(2, P::ColPerimeterRoom), T("[001] 窓際"));

    doc.messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes});
    chooseZone(1, 2);
    EXPECT_EQ(perimeter->DirHeatStoreZoneID(), 2);
    for (int n : {2, 3}) {
        const auto& room = interiors[size_t(n - 2)];
        EXPECT_EQ(room->DirHeatStorePerimeterRoomIDs(), QString()) << n;
        EXPECT_EQ(room->DirHeatStoreDepth(), QString()) << n;
        EXPECT_EQ(cell(n, P::ColPerimeterRoom), QString()) << n;
        EXPECT_EQ(cell(n, P::ColDepth), QString()) << n;
    }
    // The room turned interior: no depth of its own, its link open.
    EXPECT_EQ(perimeter->DirHeatStoreDepth(), QString());
    EXPECT_TRUE(list().CellLocked(row(1), P::ColDepth));
    EXPECT_FALSE(list().CellLocked(row(1), P::ColPerimeterRoom));
    EXPECT_TRUE(doc.Modified());

    // Without linked rooms nothing is asked.
    auto lone = addRoom(QStringLiteral("004"), T("倉庫"));
    open();
    showList();
    const auto asked = doc.messages.Messages().size();
    chooseZone(4, 2);
    EXPECT_EQ(doc.messages.Messages().size(), asked);
    EXPECT_EQ(lone->DirHeatStoreZoneID(), 2);
}

// A zone chosen in the open list asks at once; after No the list shows the
// old zone, so that closing it asks nothing more.
TEST_F(RoomZones, AZoneChosenInTheOpenListAsksAtOnce)
{
    threeRooms();
    open();
    ASSERT_NO_FATAL_FAILURE(ShowPageActive(page.get()));
    showPage();
    go(1);
    FlexGrid* g = page->fgRoomDirHeatStore;
    g->setFocus();
    g->Select(1, 1);
    g->EditCell();
    ASSERT_NE(g->EditWindow(), nullptr);
    int interior = -1;
    for (int i = 0; i < g->ComboCount(); ++i)
        if (g->ComboData(i) == 2)
            interior = i;
    ASSERT_GE(interior, 0);
    doc.messages.Answer({MessageBoxService::Yes, MessageBoxService::No});
    g->setComboIndex(interior);
    EXPECT_EQ(doc.messages.Messages().size(), 2);
    EXPECT_EQ(g->ComboData(g->ComboIndex()), 1);
    ASSERT_TRUE(g->CommitEdit());
    EXPECT_EQ(doc.messages.Messages().size(), 2);
    EXPECT_EQ(perimeter->DirHeatStoreZoneID(), 1);
    EXPECT_EQ(page->Wrapper(g)->CellItemData(1, 1), 1);
    EXPECT_EQ(interiors[0]->DirHeatStorePerimeterRoomIDs(), QString::number(perimeter->ID()));
}

// The picker from the page view: only perimeter rooms are offered, the
// room itself never; "(なし)" stores "0".
TEST_F(RoomZones, ThePerimeterRoomIsChosenInThePicker)
{
    threeRooms();
    auto other = addRoom(QStringLiteral("004"), T("南窓際"));
    other->SetDirHeatStoreDepth(QStringLiteral("4"));
    auto lone = addRoom(QStringLiteral("005"), T("中廊下"));
    lone->SetDirHeatStoreZoneID(2);
    open();
    showPage();

    QStringList listed;
    std::int32_t choose = -1;
    page->PerimeterPickerShow = [&](QWidget& dialog) {
        auto& picker = dynamic_cast<frmペリメータ室の選択&>(dialog);
        listed.clear();
        for (int i = 0; i < picker.lvwList->topLevelItemCount(); ++i)
            listed << picker.lvwList->topLevelItem(i)->text(0) + picker.lvwList->topLevelItem(i)->text(1);
        if (choose < 0)
            return picker.CancelClick();
        picker.SetPerimeterRoomID(choose);
        picker.OkClick();
    };
    FlexGrid* g = page->fgRoomDirHeatStore;
    go(5);
    ASSERT_EQ(page->CurrentRoom(), lone);
    EXPECT_FALSE(wrapper(g).CellLocked(1, 4));
    emit wrapper(g).PupupButtonClick(1, 4);
    EXPECT_EQ(listed, (QStringList{T("(なし)"), T("001窓際"), T("004南窓際")}));
    EXPECT_EQ(lone->DirHeatStorePerimeterRoomIDs(), QString());

    choose = 0;
    emit wrapper(g).PupupButtonClick(1, 4);
    EXPECT_EQ(lone->DirHeatStorePerimeterRoomIDs(), QStringLiteral("0"));
    EXPECT_EQ(g->TextMatrix(1, 4), QString());

    choose = other->ID();
    doc.ClearModified();
    emit wrapper(g).PupupButtonClick(1, 4);
    EXPECT_EQ(lone->DirHeatStorePerimeterRoomIDs(), QString::number(other->ID()));
    EXPECT_EQ(g->TextMatrix(1, 4), T("[004] 南窓際"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("4.0"));
    EXPECT_EQ(lone->DirHeatStoreDepth(), other->DirHeatStoreDepth());
    EXPECT_EQ(page->fgList->TextMatrix(row(5), P::ColPerimeterRoom), T("[004] 南窓際"));
    EXPECT_TRUE(doc.Modified());

    // A perimeter room's own cell is locked: its button does nothing.
    go(1);
    choose = -1;
    listed.clear();
    emit wrapper(g).PupupButtonClick(1, 4);
    EXPECT_TRUE(listed.isEmpty());
}

TEST_F(RoomZones, ThePickerGreysTheRoomItselfAndListsEachWindowDirectionOnce)
{
    auto& walls = ProjectModel::Current().Walls;
    walls = std::make_unique<clsWalls>();
    auto glass = walls->NewItem();
    glass->SetWallTypeID(WallTypeWindowGlass);
    walls->Update(glass);
    auto outer = walls->NewItem();
    outer->SetWallTypeID(WallTypeOuterWall);
    walls->Update(outer);
    doc.Rooms().SetWalls(walls.get());
    auto room = addRoom(QStringLiteral("001"), T("窓際"));
    const std::pair<int, std::int32_t> entries[] = {{3, glass->ID()}, {1, glass->ID()}, {3, glass->ID()}, {5, outer->ID()}};
    for (const auto& [dir, wall] : entries) {
        auto entry = room->RoomWalls()->AddNew();
        entry->SetDirectionID(dir);
        entry->SetWallID(wall);
    }
    EXPECT_EQ(frmペリメータ室の選択::WindowDirections(*room),
              modDataConstants::ConstantName(1001, 1) + QStringLiteral(", ") + modDataConstants::ConstantName(1001, 3));

    frmペリメータ室の選択 picker(doc.main.Window());
    picker.LoadRooms(room->ID());
    ASSERT_EQ(picker.lvwList->topLevelItemCount(), 2);
    picker.SetPerimeterRoomID(room->ID());
    EXPECT_FALSE(picker.cmdOk->isEnabled());
    picker.OkClick();
    EXPECT_FALSE(picker.OK());
    // A link the picker does not list selects "(なし)".
    picker.SetPerimeterRoomID(12345);
    EXPECT_EQ(picker.PerimeterRoomID(), 0);
    EXPECT_TRUE(picker.cmdOk->isEnabled());
    walls.reset();
    doc.Rooms().SetWalls(nullptr);
}

} // namespace
