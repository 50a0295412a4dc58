// The rooms page on a new document: rooms typed into the list and the names
// grid with their dimensions and condition exceptions, stored through
// DataUpdate and reopened equal to the same rooms built through the model;
// new room numbers; view state; the delete question.
#include "RoomsTestDocument.h"

#include "calc/AutumnSwitch.h"
#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/rooms/RoomDimensions.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using P = frm室登録;

class RoomsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.masterOpened);
        ASSERT_TRUE(doc.documentOpened);
        savedAutumn = AutumnSwitch;
    }
    void TearDown() override
    {
        close();
        AutumnSwitch = savedAutumn;
    }
    void open()
    {
        close();
        page = std::make_unique<frm室登録>(doc.main.Window());
        page->Load();
    }
    void close()
    {
        if (page) {
            page->Unload();
            page.reset();
        }
    }
    void dataUpdate()
    {
        bool cancel = true;
        page->DataUpdate(cancel);
        EXPECT_FALSE(cancel);
    }
    void showList()
    {
        page->tbListView->setChecked(true);
        page->ToolButtonClick(2);
    }
    int row(int n) const { return page->fgList->FixedRows() + n - 1; }
    clsEditFlexGrid& list() const { return *page->Wrapper(page->fgList); }
    void type(int n, int col, const QString& text) { page->fgList->setTextMatrix(row(n), col, text); }
    QString cell(int n, int col) const { return page->fgList->TextMatrix(row(n), col); }
    int dataRows() const { return page->fgList->Rows() - page->fgList->FixedRows(); }

    RoomsTestDocument doc;
    std::unique_ptr<frm室登録> page;
    bool savedAutumn = false;
};

TEST_F(RoomsPage, AnEmptyDocumentShowsOneBlankRowWhereOnlyNumberAndNameOpen)
{
    open();
    showList();
    ASSERT_EQ(dataRows(), 1);
    EXPECT_FALSE(list().CellLocked(row(1), P::ColNumber));
    EXPECT_FALSE(list().CellLocked(row(1), P::ColName));
    EXPECT_TRUE(list().CellLocked(row(1), P::ColFloor));
    EXPECT_TRUE(list().CellLocked(row(1), P::ItemColumn(6)));
    // A name of blanks makes no room.
    type(1, P::ColName, QStringLiteral("  "));
    EXPECT_EQ(doc.Rooms().Count(), 0);
}

TEST_F(RoomsPage, TypedNamesMakeRoomsNumberedAfterTheRoomAboveWithItsFloorAndHeights)
{
    open();
    showList();
    type(1, P::ColName, T("事務室"));
    ASSERT_EQ(doc.Rooms().Count(), 1);
    EXPECT_EQ(cell(1, P::ColNumber), QStringLiteral("001"));
    EXPECT_EQ(dataRows(), 2); // a new blank row
    type(1, P::ColFloor, T("1F"));
    type(1, P::ColFloorHeight, QStringLiteral("3.5"));
    type(1, P::ColCeilingHeight, QStringLiteral("2.7"));

    type(2, P::ColName, T("会議室"));
    ASSERT_EQ(doc.Rooms().Count(), 2);
    auto second = doc.Rooms().ItemByIndex(2);
    EXPECT_EQ(second->Number(), QStringLiteral("002"));
    EXPECT_EQ(second->FloorName(), T("1F"));
    // Numbers are stored as their cells show them.
    EXPECT_EQ(second->FloorHeight(), QStringLiteral("3.50"));
    EXPECT_EQ(second->CeilingHeight(), QStringLiteral("2.70"));

    // A typed number is taken as typed, even when another room has it.
    type(3, P::ColNumber, QStringLiteral("001"));
    type(3, P::ColName, T("倉庫"));
    EXPECT_EQ(doc.Rooms().ItemByIndex(3)->Number(), QStringLiteral("001"));
    // Numbers count up with carry past rooms that have them.
    type(4, P::ColName, T("廊下"));
    EXPECT_EQ(doc.Rooms().ItemByIndex(4)->Number(), QStringLiteral("003"));
}

// The page closes (a window of its own with the focus in the list) while
// a name is still in its cell editor: the name reaches the room.
TEST_F(RoomsPage, ACellStillInEditWhenThePageClosesGoesIntoTheRoom)
{
    open();
    showList();
    type(1, P::ColName, T("事務室"));
    ASSERT_EQ(doc.Rooms().Count(), 1);
    page->setParent(nullptr);
    page->resize(1200, 800);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->fgList->setFocus();
    page->fgList->Select(row(1), P::ColName);
    page->fgList->EditCell();
    ASSERT_NE(page->fgList->EditWindow(), nullptr);
    page->fgList->setEditText(T("会議室"));
    close();
    EXPECT_EQ(doc.Rooms().ItemByIndex(1)->Name(), T("会議室"));
}

TEST_F(RoomsPage, DimensionsInTheListFollowTheRulesAndMarkTheDocument)
{
    open();
    showList();
    type(1, P::ColName, T("事務室"));
    doc.ClearModified();
    type(1, P::ColSpaceExpression, QStringLiteral("10*2.5"));
    type(1, P::ColCeilingHeight, QStringLiteral("2.70"));
    auto room = doc.Rooms().ItemByIndex(1);
    EXPECT_EQ(room->Space(), QStringLiteral("25"));
    EXPECT_EQ(room->Volume(), QStringLiteral("67.5"));
    EXPECT_EQ(cell(1, P::ColVolume), QStringLiteral("67.5"));
    EXPECT_TRUE(doc.Modified());

    // An unacceptable formula keeps its text, leaves the area empty.
    type(1, P::ColSpaceExpression, QStringLiteral("5-10"));
    EXPECT_EQ(room->Space(), QString());
    EXPECT_EQ(cell(1, P::ColSpace), QString());

    // 0 identical rooms puts the previous number back.
    type(1, P::ColIdenticalRooms, QStringLiteral("0"));
    EXPECT_EQ(room->IdenticalRooms(), QStringLiteral("1"));
    EXPECT_EQ(cell(1, P::ColIdenticalRooms), QStringLiteral("1"));

    // A condition item typed for the room becomes the room's own value.
    EXPECT_TRUE(room->RoomCondition()->IsInherited(6));
    type(1, P::ItemColumn(6), QStringLiteral("24"));
    EXPECT_FALSE(room->RoomCondition()->IsInherited(6));
    EXPECT_EQ(room->RoomCondition()->RoomTempDB(1), QStringLiteral("24.0"));
}

// Three rooms entered through the page (list and names grid), stored with
// DataUpdate and reopened equal the same rooms built through the model.
TEST_F(RoomsPage, RoomsEnteredThroughThePageReopenEqualToRoomsBuiltThroughTheModel)
{
    struct RoomInput {
        const char* Number;
        const char* Name;
        const char* Floor;
        const char* Formula;
        const char* Ceiling;
        const char* Identical;
        const char* SummerDB; // own value, or "" to follow the template
    };
    // Numbers as their cells show them after the entry.
    const RoomInput roomInputs[] = {{"101", "事務室A", "1F", "12*8", "2.70", "1", "27.0"},
                          {"102", "会議室", "1F", "6*5.5", "2.60", "2", ""},
                          {"201", "役員室", "2F", "4.5*4", "2.80", "1", "25.0"}};

    open();
    showList();
    for (int i = 0; i < 2; ++i) {
        const RoomInput& s = roomInputs[i];
        type(i + 1, P::ColNumber, T(s.Number));
        type(i + 1, P::ColName, T(s.Name));
        type(i + 1, P::ColFloor, T(s.Floor));
        type(i + 1, P::ColSpaceExpression, T(s.Formula));
        type(i + 1, P::ColCeilingHeight, T(s.Ceiling));
        type(i + 1, P::ColIdenticalRooms, T(s.Identical));
        if (*s.SummerDB)
            type(i + 1, P::ItemColumn(6), T(s.SummerDB));
    }
    // The third through the names grid of the page view, on the blank row.
    page->tbPageView->setChecked(true);
    page->ToolButtonClick(1);
    page->fgList->setRow(row(3));
    ASSERT_EQ(page->CurrentRoom(), nullptr);
    FlexGrid* names = page->fgRoomNames;
    const RoomInput& s = roomInputs[2];
    names->setTextMatrix(1, 0, T(s.Number));
    names->setTextMatrix(1, 1, T(s.Name));
    ASSERT_NE(page->CurrentRoom(), nullptr);
    names->setTextMatrix(1, 2, T(s.Floor));
    names->setTextMatrix(1, 3, T(s.Formula));
    names->setTextMatrix(1, 6, T(s.Ceiling));
    names->setTextMatrix(1, 8, T(s.Identical));
    FlexGrid* temp = page->PageGridOfItem(6);
    temp->setTextMatrix(temp->FixedRows(), RoomConditionLayout::Item(6).PageColumn, T(s.SummerDB));
    EXPECT_EQ(cell(3, P::ColName), T(s.Name)); // the list row follows
    dataUpdate();
    close();
    doc.SaveAndReopen();

    // The same rooms through the model, in a second collection.
    clsExpressionCalc calc;
    clsRooms expected;
    expected.SetRoomCommons(ProjectModel::Current().RoomCommons.get());
    ASSERT_EQ(doc.Rooms().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const RoomInput& e = roomInputs[i];
        auto want = expected.NewItem();
        want->SetNumber(T(e.Number));
        want->SetName(T(e.Name));
        want->SetFloorName(T(e.Floor));
        RoomDimensions::ApplySpaceExpression(*want, calc, T(e.Formula));
        want->SetCeilingHeight(T(e.Ceiling));
        want->SetIdenticalRooms(T(e.Identical));
        if (*e.SummerDB)
            RoomConditionEntry::ApplyText(*want->RoomCondition(), 6, T(e.SummerDB));

        auto got = doc.Rooms().ItemByIndex(i + 1);
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(got->Number(), want->Number());
        EXPECT_EQ(got->Name(), want->Name());
        EXPECT_EQ(got->FloorName(), want->FloorName());
        EXPECT_EQ(got->SpaceExpression(), want->SpaceExpression());
        EXPECT_EQ(got->Space(), want->Space());
        EXPECT_EQ(got->CeilingHeight(), want->CeilingHeight());
        EXPECT_EQ(got->Volume(), want->Volume());
        EXPECT_EQ(got->IdenticalRooms(), want->IdenticalRooms());
        EXPECT_EQ(got->ConditionClassID(), want->ConditionClassID());
        for (const auto& itemDef : RoomConditionLayout::Items()) {
            EXPECT_EQ(got->RoomCondition()->IsInherited(itemDef.Item), want->RoomCondition()->IsInherited(itemDef.Item))
                << itemDef.Item;
            // Item 20 (door-and-window infiltration) is edited in its dialog.
            if (!RoomConditionEntry::IsChoiceItem(itemDef.Item) && itemDef.Item != 20)
                EXPECT_EQ(RoomConditionEntry::ItemText(*got->RoomCondition(), itemDef.Item),
                          RoomConditionEntry::ItemText(*want->RoomCondition(), itemDef.Item))
                    << itemDef.Item;
        }
    }

    // The page opens on them again.
    open();
    showList();
    EXPECT_EQ(cell(3, P::ColName), T("役員室"));
    EXPECT_EQ(dataRows(), 4);
}

TEST_F(RoomsPage, ViewStateIsWrittenOnDataUpdateAndReadAtLoadWithoutMarkingTheDocument)
{
    open();
    showList();
    type(1, P::ColName, T("事務室"));
    type(2, P::ColName, T("会議室"));
    const std::int32_t second = doc.Rooms().ItemByIndex(2)->ID();
    page->fgList->setRow(row(2));
    page->cboDrawListTitles->setCurrentIndex(3);
    page->tabPageRoom->setCurrentIndex(2);
    page->TabClick(3);
    doc.ClearModified();
    dataUpdate();
    EXPECT_FALSE(doc.Modified());
    clsDocumentGeneral g;
    EXPECT_EQ(g.ValueLong(gdiRoomPageView), 2);
    EXPECT_EQ(g.ValueLong(gdiRoomPageListID), 3);
    EXPECT_EQ(g.ValueLong(gdiRoomPageRowID), second);
    EXPECT_EQ(g.ValueLong(gdiRoomPageTab), 3);

    open();
    EXPECT_EQ(page->ViewMode(), 2);
    EXPECT_EQ(page->fgList->Row(), row(2));
    EXPECT_EQ(page->tabPageRoom->currentIndex(), 2);
    EXPECT_TRUE(page->fraPageRoom[2]->isVisibleTo(page.get()) || !page->fraPage->isVisibleTo(page.get()));
    EXPECT_EQ(page->HelpContextID(), 60);
    // Only the temperature group is shown besides the frozen columns.
    EXPECT_FALSE(page->fgList->ColHidden(P::ItemColumn(6)));
    EXPECT_TRUE(page->fgList->ColHidden(P::ColSpaceExpression));
}

TEST_F(RoomsPage, ListGroupsHideWallColumnsAndAutumnColumnsWhileAutumnIsOff)
{
    open();
    AutumnSwitch = false;
    showList();
    page->ShowColumnGroup(0);
    for (int c = 11; c <= 19; ++c)
        EXPECT_TRUE(page->fgList->ColHidden(c)) << c;
    for (int c : {28, 29, 30, 54, 55})
        EXPECT_TRUE(page->fgList->ColHidden(c)) << c;
    EXPECT_FALSE(page->fgList->ColHidden(P::ColSpaceExpression));
    EXPECT_FALSE(page->fgList->ColHidden(P::ColZone));
    AutumnSwitch = true;
    page->ShowColumnGroup(0);
    EXPECT_FALSE(page->fgList->ColHidden(28));
}

// Room number, name and floor stay in place when the list scrolls sideways
// and are shown in every view group.
TEST_F(RoomsPage, NumberNameAndFloorStayInViewWhenTheListScrollsSideways)
{
    open();
    showList();
    page->resize(1000, 600);
    page->show();
    QApplication::processEvents();
    FlexGrid* g = page->fgList;
    auto rectOf = [&](int col) { return g->visualRect(g->model()->index(row(1), col)); };
    const QRect number = rectOf(P::ColNumber), floor = rectOf(P::ColFloor);
    ASSERT_FALSE(number.isEmpty());
    g->setLeftCol(40);
    QApplication::processEvents();
    EXPECT_GT(g->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(rectOf(P::ColNumber), number);
    EXPECT_EQ(rectOf(P::ColFloor), floor);
    EXPECT_EQ(g->indexAt(floor.center()), g->model()->index(row(1), P::ColFloor));

    page->ShowColumnGroup(5); // scrolls back to the leftmost column
    EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
    page->ShowColumnGroup(11); // the page view's group: the three alone
    for (int c = g->FixedCols(); c < g->Cols(); ++c)
        EXPECT_EQ(g->ColHidden(c), c > P::ColFloor) << c;
    EXPECT_EQ(rectOf(P::ColNumber), number);
    page->hide();
}

TEST_F(RoomsPage, DeletingRoomRowsAsksAndClearsPerimeterLinksToThem)
{
    open();
    showList();
    type(1, P::ColName, T("ペリメータ"));
    type(2, P::ColName, T("インテリア"));
    auto perimeter = doc.Rooms().ItemByIndex(1);
    auto interior = doc.Rooms().ItemByIndex(2);
    interior->SetDirHeatStorePerimeterRoomIDs(QString::number(perimeter->ID()));
    interior->SetDirHeatStoreDepth(QStringLiteral("5"));

    page->fgList->Select(row(1), 1, row(1), page->fgList->Cols() - 1);
    doc.messages.Answer({MessageBoxService::No});
    list().Delete(false);
    EXPECT_EQ(doc.messages.Messages().last().prompt, T("選択した行を削除します。"));
    EXPECT_EQ(doc.Rooms().Count(), 2);

    doc.messages.Answer({MessageBoxService::Yes});
    list().Delete(false);
    ASSERT_EQ(doc.Rooms().Count(), 1);
    EXPECT_EQ(interior->DirHeatStorePerimeterRoomIDs(), QString());
    EXPECT_EQ(interior->DirHeatStoreDepth(), QString());
    EXPECT_EQ(cell(1, P::ColName), T("インテリア"));
    EXPECT_EQ(page->GetRowID(page->fgList->Rows() - 1), 0);
}

} // namespace
