// The rooms page on a new document: rooms typed into the list and the names
// grid with their dimensions and condition exceptions, stored through
// DataUpdate and reopened equal to the same rooms built through the model;
// new room numbers; view state; the delete question.
#include "../PageWindow.h"
#include "RoomsTestDocument.h"
#include "../CellEntry.h"
#include "../GridPasteKeys.h"
#include "support/WindowClick.h"
#include "support/UserEntry.h"

#include "calc/AutumnSwitch.h"
#include "data/GeneralDataItems.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/rooms/RoomDimensions.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/QtMessageBoxService.h"
#include "support/BoxOnScreen.h"
#include "support/ModalCap.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modEditFlexGrid.h"
#include "ui/VisibleFocusGuard.h"
#include "ui/modProjectModuleWidgets.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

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
        copyAction.reset();
        pasteAction.reset();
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
    void showPage()
    {
        page->tbPageView->setChecked(true);
        page->ToolButtonClick(1);
    }
    // The page as a window of its own, active, so that the focus moves.
    void showWindow(int Width = 1200, int Height = 800) { ShowPageActive(page.get(), QSize(Width, Height)); }
    // The first room of a new document, made through the list.
    std::shared_ptr<clsRoom> firstRoom()
    {
        showList();
        type(1, P::ColName, T("事務室"));
        return page->GetRowRoom(row(1));
    }
    // Copy and paste by the Edit menu's keys, bound on the shown page as the
    // main window binds them.
    void bindCopyAndPaste()
    {
        clsEditManager* manager = doc.main.EditManager();
        ASSERT_NE(manager, nullptr);
        copyAction = std::make_unique<QAction>(page.get());
        copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        QObject::connect(copyAction.get(), &QAction::triggered, [manager] { manager->EditCopy(false, true); });
        pasteAction = std::make_unique<PasteShortcut>(page.get(), manager);
        page->addAction(copyAction.get());
    }
    // The page opened and shown on its list, with the Edit menu's copy and
    // paste keys.
    void openListWithKeys()
    {
        open();
        showList();
        showWindow();
        bindCopyAndPaste();
    }
    int row(int n) const { return page->fgList->FixedRows() + n - 1; }
    clsEditFlexGrid& list() const { return *page->Wrapper(page->fgList); }
    void type(int n, int col, const QString& text) { page->fgList->setTextMatrix(row(n), col, text); }
    QString cell(int n, int col) const { return page->fgList->TextMatrix(row(n), col); }
    int dataRows() const { return page->fgList->Rows() - page->fgList->FixedRows(); }
    static bool modified() { return clsDataDocument::Current()->DataAccess().Modified(); }
    // The rows the list of the open page shows: number, name and floor of
    // each row with a number or a name.
    QStringList shownRows() const
    {
        QStringList rows;
        for (int n = 1; n <= dataRows(); ++n)
            if (!cell(n, P::ColNumber).isEmpty() || !cell(n, P::ColName).isEmpty())
                rows << cell(n, P::ColNumber) + QLatin1Char('|') + cell(n, P::ColName) + QLatin1Char('|') +
                            cell(n, P::ColFloor);
        return rows;
    }
    // The rooms the document holds, as shownRows writes them.
    QStringList storedRooms()
    {
        QStringList stored;
        for (int i = 1; i <= doc.Rooms().Count(); ++i) {
            const auto room = doc.Rooms().ItemByIndex(i);
            stored << room->Number() + QLatin1Char('|') + room->Name() + QLatin1Char('|') + room->FloorName();
        }
        return stored;
    }
    // Rooms 1 to Count in a document saved and opened again.
    QStringList makeRooms(int Count)
    {
        QStringList made;
        for (int i = 1; i <= Count; ++i) {
            auto room = doc.Rooms().NewItem();
            room->SetNumber(QString::number(i));
            room->SetName(T("室%1").arg(i));
            room->SetFloorName(T("1F"));
            room->SetConditionClassID(1);
            doc.Rooms().Update(room);
            made << QStringLiteral("%1|%2|1F").arg(i).arg(T("室%1").arg(i));
        }
        doc.SaveAndReopen();
        return made;
    }

    RoomsTestDocument doc;
    std::unique_ptr<frm室登録> page;
    std::unique_ptr<QAction> copyAction;
    std::unique_ptr<PasteShortcut> pasteAction;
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
    ASSERT_NO_FATAL_FAILURE(ShowPageActive(page.get()));
    page->fgList->setFocus();
    page->fgList->Select(row(1), P::ColName);
    page->fgList->EditCell();
    ASSERT_NE(page->fgList->EditWindow(), nullptr);
    page->fgList->setEditText(T("会議室"));
    close();
    EXPECT_EQ(doc.Rooms().ItemByIndex(1)->Name(), T("会議室"));
}

// An input method commits clipboard text, which carries CR LF when it was
// copied on Windows: committed onto the selected name or floor cell (at
// once, or after its composition), or pasted into the cell's editor, the
// line break becomes a blank with a word, and the room keeps a name.
TEST_F(RoomsPage, ALineBreakCommittedOntoANameCellBecomesABlank)
{
    open();
    showList();
    showWindow();
    auto room = firstRoom();
    ASSERT_TRUE(room);
    type(1, P::ColFloor, T("1F"));
    const QString word = T("「改行」を「空白」に置き換えて入力しました。");
    FlexGrid* grid = page->fgList;
    for (const int col : {int(P::ColName), int(P::ColFloor)})
        for (UserEntry::Route route : {UserEntry::Route::InputMethod, UserEntry::Route::PreeditThenCommit,
                                       UserEntry::Route::Paste}) {
            const std::string where =
                std::string(col == P::ColName ? "name" : "floor") + " by " + UserEntry::RouteName(route);
            doc.main.StatusMessages.clear();
            grid->setFocus();
            grid->Select(row(1), col);
            if (route == UserEntry::Route::Paste) {
                grid->EditCell();
                auto* editor = qobject_cast<QLineEdit*>(grid->EditWindow());
                ASSERT_NE(editor, nullptr) << where;
                editor->selectAll();
            }
            UserEntry::Enter(grid, route, T("会議室\r\nA"));
            ASSERT_NE(grid->EditWindow(), nullptr) << where;
            QTest::keyClick(UserEntry::KeyTarget(grid), Qt::Key_Return);
            EXPECT_EQ(cell(1, col), T("会議室 A")) << where;
            EXPECT_EQ(col == P::ColName ? room->Name() : room->FloorName(), T("会議室 A")) << where;
            EXPECT_TRUE(doc.main.StatusMessages.contains(word))
                << where << ": " << doc.main.StatusMessages.join(T(" | ")).toStdString();
        }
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
            if (!RoomConditionEntry::IsChoiceItem(itemDef.Item) && itemDef.Item != 20) {
                EXPECT_EQ(RoomConditionEntry::ItemText(*got->RoomCondition(), itemDef.Item),
                          RoomConditionEntry::ItemText(*want->RoomCondition(), itemDef.Item))
                    << itemDef.Item;
            }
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

// A document with more rooms than the list shows at once: the page opens
// (loaded, then shown, as the main window opens it) with the room chosen
// when it was last left shown whole, and a list on its first room opens at
// its top, in the page view and in the sheet view alike.
TEST_F(RoomsPage, TheListOpensWithTheRoomLastChosenInView)
{
    for (int i = 1; i <= 80; ++i) {
        auto room = doc.Rooms().NewItem();
        room->SetNumber(QString::number(100 + i));
        room->SetConditionClassID(1);
        doc.Rooms().Update(room);
    }
    doc.SaveAndReopen();
    struct Case {
        int View;
        int Room;
    };
    for (const Case c : {Case{1, 1}, Case{1, 30}, Case{2, 1}, Case{2, 30}}) {
        SCOPED_TRACE(testing::Message() << "view " << c.View << ", room " << c.Room);
        // The room chosen by keys in the view, and the page left.
        open();
        c.View == 1 ? showPage() : showList();
        showWindow(1000, 600);
        FlexGrid* g = page->fgList;
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < c.Room; ++i)
            QTest::keyClick(g, Qt::Key_Down);
        ASSERT_EQ(g->Row(), row(c.Room));
        dataUpdate();
        close();

        page = std::make_unique<frm室登録>(nullptr);
        page->resize(1000, 600);
        page->Load();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QApplication::processEvents();
        g = page->fgList;
        ASSERT_LT(g->viewport()->height(), 29 * g->rowHeight(row(1))) << "room 30 lies below the first screen";
        EXPECT_EQ(g->Row(), row(c.Room));
        const int y = g->rowViewportPosition(row(c.Room));
        EXPECT_GE(y, 0);
        EXPECT_LE(y + g->rowHeight(row(c.Room)), g->viewport()->height());
        if (c.Room == 1) {
            EXPECT_EQ(g->TopRow(), row(1));
        }
        if (c.View == 1) {
            ASSERT_TRUE(page->CurrentRoom());
            EXPECT_EQ(page->CurrentRoom()->Number(), QString::number(100 + c.Room));
        }
        close();
    }
}

// A text that is no number never replaces a value of a room, in the list or
// in a page grid: the room and the cell keep theirs and the status bar says
// why. Bounded and restored values say so too.
TEST_F(RoomsPage, ATextThatIsNoNumberNeverReplacesAValue)
{
    open();
    showList();
    type(1, P::ColName, T("事務室"));
    auto room = page->GetRowRoom(row(1));
    ASSERT_TRUE(room);
    struct Case {
        const char* why;
        bool inList;
        FlexGrid* P::*grid; // in the page view
        int col;            // of the list, or of the page grid
        const char* first;
        const char* typed;
        std::function<QString(clsRoom&)> value;
    };
    const Case cases[] = {
        {"letters as a storey height", true, nullptr, P::ColFloorHeight, "3.5", "abc",
         [](clsRoom& r) { return r.FloorHeight(); }},
        {"a word as the summer dry bulb", true, nullptr, P::ItemColumn(6), "26", "xyz",
         [](clsRoom& r) { return RoomConditionEntry::ItemText(*r.RoomCondition(), 6); }},
        {"letters as a ceiling height in the names grid", false, &P::fgRoomNames, 6, "2.7", "ｘ",
         [](clsRoom& r) { return r.CeilingHeight(); }},
        {"letters as a room depth on the heat-storage tab", false, &P::fgRoomDirHeatStore, 2, "5", "abc",
         [](clsRoom& r) { return r.DirHeatStoreDepth(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.inList)
            showList();
        else
            showPage();
        FlexGrid* g = c.inList ? page->fgList : (*page).*c.grid;
        const int r = c.inList ? row(1) : g->FixedRows();
        TypeIntoCell(g, r, c.col, T(c.first));
        const QString cellBefore = g->TextMatrix(r, c.col);
        const QString before = c.value(*room);
        ASSERT_FALSE(before.isEmpty());
        const auto messages = doc.main.StatusMessages.size();
        TypeIntoCell(g, r, c.col, T(c.typed));
        EXPECT_EQ(g->TextMatrix(r, c.col), cellBefore);
        EXPECT_EQ(c.value(*room), before);
        ASSERT_GT(doc.main.StatusMessages.size(), messages);
        EXPECT_TRUE(doc.main.StatusMessages.last().contains(T("元の値のままです")));
    }
    showList();
    TypeIntoCell(page->fgList, row(1), P::ColIdenticalRooms, T("0"));
    EXPECT_EQ(room->IdenticalRooms(), T("1"));
    ASSERT_FALSE(doc.main.StatusMessages.isEmpty());
    EXPECT_EQ(doc.main.StatusMessages.last(), T("「0」: 同一室数に 0 は入力できません。元の値のままです。"));
    TypeIntoCell(page->fgList, row(1), P::ItemColumn(6), T("99"));
    EXPECT_EQ(RoomConditionEntry::Value(RoomConditionEntry::ItemText(*room->RoomCondition(), 6)), 50.0);
    EXPECT_TRUE(doc.main.StatusMessages.contains(T("乾球温度は -50～50 の範囲です。50 にしました。")));
}

// A floor-area formula takes × and ÷ as the printed sheets write them; a
// formula that cannot be taken says why in the status bar.
TEST_F(RoomsPage, FloorAreaFormulasTakeTheSignsOfTheSheetsAndSayWhyTheyFail)
{
    open();
    showList();
    type(1, P::ColName, T("事務室"));
    auto room = page->GetRowRoom(row(1));
    ASSERT_TRUE(room);
    TypeIntoCell(page->fgList, row(1), P::ColSpaceExpression, T("10×6"));
    EXPECT_EQ(room->Space(), T("60"));
    EXPECT_EQ(room->SpaceExpression(), T("10 * 6"));
    TypeIntoCell(page->fgList, row(1), P::ColSpaceExpression, T("12÷0"));
    EXPECT_EQ(room->Space(), QString());
    ASSERT_FALSE(doc.main.StatusMessages.isEmpty());
    EXPECT_EQ(doc.main.StatusMessages.last(), T("床面積式に 0 での割り算があります。床面積式を確かめてください。"));
    TypeIntoCell(page->fgList, row(1), P::ColSpaceExpression, T("100*100"));
    EXPECT_EQ(doc.main.StatusMessages.last(), T("床面積は 0～9,999.9 ㎡ の範囲です。床面積式を確かめてください。"));
}

// A floor-area formula reads its numbers as every number field does, typed
// key by key, committed by an input method or pasted: commas where they
// group thousands and full-width digits and signs; a comma that groups no
// thousands leaves the formula refused with the formula's message, the area
// and the volume empty. Every entry marks the document.
TEST_F(RoomsPage, FloorAreaFormulasReadGroupedAndFullWidthNumbers)
{
    {
        auto room = doc.Rooms().NewItem();
        room->SetNumber(QStringLiteral("101"));
        room->SetName(T("事務室"));
        room->SetCeilingHeight(QStringLiteral("2.70"));
        doc.Rooms().Update(room);
    }
    open();
    showList();
    showWindow();
    auto room = page->GetRowRoom(row(1));
    ASSERT_TRUE(room);
    const QString cannot = T("床面積式を計算できません。数値と + - * / ^ ( ) で入力してください。");
    const struct {
        const char* typed;
        const char* expression; // "" refused
        const char* space;
        const char* volume;
        const char* shown; // the area as the list shows it
    } cases[] = {
        {"1,234.5", "1234.5", "1234.5", "3333.2", "1,234.5"},
        {"１２３４．５", "1234.5", "1234.5", "3333.2", "1,234.5"},
        {"１，２３４．５", "1234.5", "1234.5", "3333.2", "1,234.5"},
        {"1,234*2", "1234 * 2", "2468", "6663.6", "2,468.0"},
        {"(1,000+234.5)/2", "(1000 + 234.5) / 2", "617.3", "1666.7", "617.3"},
        {"2,5", "", "", "", ""},
        {"12,34*2", "", "", "", ""},
        {"1,2345", "", "", "", ""},
        {"1,234.5.6", "", "", "", ""},
        {"10×2,5", "", "", "", ""},
    };
    FlexGrid* grid = page->fgList;
    for (const auto& c : cases)
        for (UserEntry::Route route : UserEntry::Routes) {
            const QString typed = T(c.typed);
            const std::string where = std::string(c.typed) + " by " + UserEntry::RouteName(route);
            // A known state first: the formula 10 and its area.
            RoomDimensions::ApplySpaceExpression(*room, *ProjectModel::Current().ExpressionCalc, QStringLiteral("10"));
            page->ShowRoomRow(row(1), room);
            doc.ClearModified();
            grid->setFocus();
            grid->Select(row(1), P::ColSpaceExpression);
            if (route == UserEntry::Route::Paste) {
                // Pasted into the editor opened on the cell.
                grid->EditCell();
                auto* editor = qobject_cast<QLineEdit*>(grid->EditWindow());
                ASSERT_NE(editor, nullptr) << where;
                editor->selectAll();
            }
            UserEntry::Enter(grid, route, typed);
            QTest::keyClick(UserEntry::KeyTarget(grid), Qt::Key_Return);
            ASSERT_EQ(grid->EditWindow(), nullptr) << where;
            EXPECT_TRUE(doc.Modified()) << where;
            EXPECT_EQ(room->Space(), T(c.space)) << where;
            EXPECT_EQ(room->Volume(), T(c.volume)) << where;
            EXPECT_EQ(cell(1, P::ColSpace), T(c.shown)) << where;
            EXPECT_EQ(cell(1, P::ColVolume).isEmpty(), *c.volume == 0) << where;
            if (*c.expression != 0) {
                EXPECT_EQ(room->SpaceExpression(), T(c.expression)) << where;
            } else {
                ASSERT_FALSE(doc.main.StatusMessages.isEmpty()) << where;
                EXPECT_EQ(doc.main.StatusMessages.last(), cannot) << where;
            }
        }
}

// Enter in "表示項目:" of the list view opens its list; Enter in the list
// shows the group chosen and goes on to the list.
TEST_F(RoomsPage, EnterInTheColumnGroupComboChoosesAndGoesOnToTheList)
{
    open();
    showList();
    showWindow();
    QComboBox* titles = page->cboDrawListTitles;
    titles->setCurrentIndex(0);
    titles->setFocus();
    QTest::keyClick(titles, Qt::Key_Return);
    ASSERT_TRUE(titles->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_FALSE(titles->view()->isVisible());
    EXPECT_EQ(titles->currentIndex(), 1);
    EXPECT_TRUE(page->fgList->ColHidden(P::ItemColumn(6))) << "the dimensions group shown";
    EXPECT_EQ(page->focusWidget(), page->fgList);
    page->hide();
}

// The column group chosen by the arrow keys on the combo: each key shows
// its group at once, and the focus stays on the combo, so that the next
// arrow chooses again instead of moving the list's cell, and a paste meets
// no cell of the list.
TEST_F(RoomsPage, ArrowKeysOnTheColumnGroupComboChooseAndKeepTheFocusThere)
{
    openListWithKeys();
    firstRoom();
    page->fgList->setFocus();
    page->fgList->Select(row(1), P::ColName);
    QComboBox* titles = page->cboDrawListTitles;
    titles->setCurrentIndex(0);
    titles->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), titles);
    const QString name = cell(1, P::ColName);
    auto shownColumns = [this] {
        QList<int> shown;
        for (int c = page->fgList->FixedCols(); c < page->fgList->Cols(); ++c)
            if (!page->fgList->ColHidden(c))
                shown << c;
        return shown;
    };
    for (const int chosen : {1, 2}) {
        SCOPED_TRACE(chosen);
        const QList<int> before = shownColumns();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(titles->currentIndex(), chosen);
        EXPECT_NE(shownColumns(), before) << "the group chosen shown";
        EXPECT_EQ(QApplication::focusWidget(), titles);
        EXPECT_EQ(page->fgList->Row(), row(1));
    }
    QGuiApplication::clipboard()->setText(T("会議室"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(1, P::ColName), name);
    EXPECT_EQ(cell(2, P::ColName), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(titles->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), titles);
    page->hide();
}

// A formula out of range leaves the floor area empty and shows in the error
// colour as long as it does: after the room is drawn again, and after an
// edit that leaves the cell as it was, which checks it again and says why.
TEST_F(RoomsPage, AFormulaOutOfRangeShowsItsErrorWhileTheAreaIsEmpty)
{
    open();
    showList();
    type(1, P::ColName, T("事務室"));
    type(2, P::ColName, T("会議室"));
    auto room = page->GetRowRoom(row(1));
    ASSERT_TRUE(room);
    // The error colour as delivered, whatever the options hold.
    struct DefaultErrorColour {
        modProjectModule::ObjectDesign saved = modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText);
        DefaultErrorColour()
        {
            modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText) =
                modProjectModule::DefaultObjectDesigns()[size_t(modProjectModule::ObjectDesignErrorText - 1)];
        }
        ~DefaultErrorColour() { modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText) = saved; }
    } defaultColour;
    const qint32 error = modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText).Color;
    ASSERT_NE(error, 0);
    auto colour = [](FlexGrid* g, int r, int c) { return g->Cell(FlexGrid::CellForeColor, r, c).toInt(); };
    const QString why = T("床面積は 0～9,999.9 ㎡ の範囲です。床面積式を確かめてください。");
    auto told = [&] { return doc.main.StatusMessages.count(why); };
    auto leaveUnchanged = [](FlexGrid* g, int r, int c) {
        g->setFocus();
        g->Select(r, c);
        g->EditCell();
        ASSERT_NE(g->EditWindow(), nullptr);
        g->CommitEdit();
    };

    showPage();
    page->fgList->setRow(row(1));
    FlexGrid* names = page->fgRoomNames;
    const int nr = names->FixedRows();
    TypeIntoCell(names, nr, 3, T("100*100"));
    ASSERT_TRUE(room->Space().isEmpty());
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(colour(names, nr, 3), error);
    EXPECT_EQ(colour(page->fgList, row(1), P::ColSpaceExpression), error) << "the list row drawn again";

    // Another room and back: the page shows the room again.
    page->fgList->setRow(row(2));
    page->fgList->setRow(row(1));
    ASSERT_EQ(page->CurrentRoom(), room);
    EXPECT_EQ(colour(names, nr, 3), error);
    leaveUnchanged(names, nr, 3);
    EXPECT_EQ(told(), 2);
    EXPECT_EQ(colour(names, nr, 3), error);

    showList();
    leaveUnchanged(page->fgList, row(1), P::ColSpaceExpression);
    EXPECT_EQ(told(), 3);
    EXPECT_EQ(colour(page->fgList, row(1), P::ColSpaceExpression), error);
    // Mended, the formula shows in the normal colour.
    TypeIntoCell(page->fgList, row(1), P::ColSpaceExpression, T("10*5"));
    EXPECT_EQ(room->Space(), T("50"));
    EXPECT_NE(colour(page->fgList, row(1), P::ColSpaceExpression), error);
}

// In the page view Enter and the arrow keys go from the names grid to the
// grid of the selected tab and back, through the condition grids in order;
// Enter in the template combo moves on; a click on a grid's caption puts
// the focus on its first item.
TEST_F(RoomsPage, EnterAndArrowKeysMoveBetweenThePageGrids)
{
    open();
    ASSERT_TRUE(firstRoom());
    showPage();
    showWindow();
    FlexGrid* names = page->fgRoomNames;
    auto advance = [&](FlexGrid* g, int key) {
        g->setFocus();
        emit page->Wrapper(g)->Advance(key);
        return QApplication::focusWidget();
    };
    const struct {
        int tab;
        QWidget* enter;
        QWidget* down;
    } tabs[] = {{1, page->fgWallList, page->fgWallList},
                {2, page->cboRoomClass, page->ConditionGrids[0]},
                {3, page->fgRoomDirHeatStore, page->fgRoomDirHeatStore}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        page->tabPageRoom->setCurrentIndex(t.tab - 1);
        EXPECT_EQ(advance(names, 13), t.enter);
        EXPECT_EQ(advance(names, 40), t.down);
    }
    for (FlexGrid* g : {page->fgWallList, page->ConditionGrids[0], page->fgRoomDirHeatStore})
        EXPECT_EQ(advance(g, 38), names) << g->objectName().toStdString();
    page->tabPageRoom->setCurrentIndex(1);
    EXPECT_EQ(advance(page->ConditionGrids[2], 13), page->ConditionGrids[3]);
    EXPECT_EQ(page->ConditionGrids[3]->Row(), page->ConditionGrids[3]->FixedRows());

    FlexGrid* light = page->ConditionGrids[3];
    light->Select(light->FixedRows(), 3);
    names->setFocus();
    QHeaderView* caption = light->verticalHeader();
    QTest::mouseClick(caption->viewport(), Qt::LeftButton, {},
                      QPoint(4, caption->sectionViewportPosition(light->FixedRows()) + 4));
    EXPECT_EQ(QApplication::focusWidget(), light);
    EXPECT_EQ(light->Col(), light->FixedCols());

    // Enter in the template combo opens its list; Enter in the list takes
    // the entry and moves on to the first condition grid.
    QComboBox* combo = page->cboRoomClass;
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Return);
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(page->focusWidget(), page->ConditionGrids[0]);

    page->hide();
}

// In the page view a room typed into the list beside the page stays
// current: Enter after its number, name and floor goes on into its names
// grid, and what is typed there reaches the new room.
TEST_F(RoomsPage, ARoomTypedIntoTheListBesideThePageTakesWhatIsTypedNext)
{
    open();
    ASSERT_TRUE(firstRoom());
    showPage();
    showWindow();
    FlexGrid* list = page->fgList;
    list->setFocus();
    list->Select(row(2), P::ColNumber);
    QApplication::processEvents();
    // Keys as typed: each to the widget that has the focus (the grid, then
    // its cell editor).
    auto typeKeys = [](const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    for (const char* text : {"102", "Lobby", "1"})
        typeKeys(text);
    auto room = page->GetRowRoom(row(2));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->Number(), QStringLiteral("102"));
    EXPECT_EQ(room->FloorName(), QStringLiteral("1"));
    EXPECT_EQ(list->Row(), row(2));
    EXPECT_EQ(page->CurrentRoom(), room);
    FlexGrid* names = page->fgRoomNames;
    EXPECT_EQ(QApplication::focusWidget(), names);
    EXPECT_EQ(names->Col(), 3);
    typeKeys("20*5");
    EXPECT_EQ(room->Space(), QStringLiteral("100"));
    // Enter leaves other rooms' rows as the Enter move says.
    list->setFocus();
    list->Select(row(1), P::ColFloor);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->Row(), row(2));
    page->hide();
}

// The frames and help context follow the current tab however it changes
// (keys and the mouse wheel change it without a click), and the tab stored
// is the tab shown.
TEST_F(RoomsPage, TheTabFramesFollowTheCurrentTab)
{
    open();
    ASSERT_TRUE(firstRoom());
    showPage();
    showWindow();
    QTabBar* tabs = page->tabPageRoom;
    tabs->setFocus();
    ASSERT_EQ(tabs->currentIndex(), 0);
    QTest::keyClick(tabs, Qt::Key_Right);
    QTest::keyClick(tabs, Qt::Key_Right);
    ASSERT_EQ(tabs->currentIndex(), 2);
    EXPECT_FALSE(page->fraPageRoom[2]->isHidden());
    EXPECT_TRUE(page->fraPageRoom[0]->isHidden());
    EXPECT_EQ(page->HelpContextID(), 60);
    // The mouse wheel over the tabs turns them as well.
    const QPoint centre = tabs->rect().center();
    QWheelEvent wheel(centre, tabs->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &wheel);
    ASSERT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(page->fraPageRoom[1]->isHidden());
    EXPECT_TRUE(page->fraPageRoom[2]->isHidden());
    EXPECT_EQ(page->HelpContextID(), 56);
    dataUpdate();
    EXPECT_EQ(clsDocumentGeneral().ValueLong(gdiRoomPageTab), 2);
    page->hide();
}

// A condition grid that gets the focus, and its current cell, are scrolled
// into view.
TEST_F(RoomsPage, ConditionGridsScrollTheirCurrentCellIntoView)
{
    open();
    ASSERT_TRUE(firstRoom());
    showPage();
    page->tabPageRoom->setCurrentIndex(1);
    showWindow(700, 420);
    QScrollArea* view = page->vptRoomCondition;
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
    FlexGrid* fresh = page->ConditionGrids[6];
    fresh->setFocus();
    QApplication::processEvents();
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    // The widest grid, on its last column.
    FlexGrid* wide = page->ConditionGrids[0];
    for (FlexGrid* g : page->ConditionGrids)
        if (g->width() > wide->width())
            wide = g;
    ASSERT_GT(wide->width(), view->viewport()->width());
    wide->setFocus();
    wide->Select(wide->FixedRows(), wide->Cols() - 1);
    QApplication::processEvents();
    EXPECT_GT(view->horizontalScrollBar()->value(), 0);
    page->hide();
}

// The list beside the page: Down from a room goes to the number of the
// blank row; the Enter-direction buttons serve the list only while it has
// the focus; Delete on a room's number keeps the number.
TEST_F(RoomsPage, TheListHandlersOfThePageView)
{
    open();
    auto room = firstRoom();
    ASSERT_TRUE(room);
    showPage();
    page->fgList->Select(row(1), P::ColFloor);
    int key = 40;
    emit page->fgList->KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(page->fgList->Row(), row(2));
    EXPECT_EQ(page->fgList->Col(), P::ColNumber);
    emit page->fgList->LostFocus();
    EXPECT_FALSE(page->tbEnterRight->isEnabled());
    emit page->fgList->GotFocus();
    EXPECT_TRUE(page->tbEnterDown->isEnabled());

    showList();
    showWindow();
    page->fgList->setFocus();
    page->fgList->Select(row(1), P::ColNumber);
    QApplication::processEvents();
    page->EditManager()->EditDelete(false, true);
    EXPECT_EQ(room->Number(), T("001"));
    EXPECT_EQ(cell(1, P::ColNumber), T("001"));
    page->hide();
}

// "表示項目:" shows in the list view only; new option colours reach the
// reference cells of the list; a stored view the page does not know opens
// the page view.
TEST_F(RoomsPage, ToolBarColoursAndAnUnknownStoredView)
{
    open();
    auto room = firstRoom();
    ASSERT_TRUE(room);
    showWindow();
    QApplication::processEvents();
    EXPECT_TRUE(page->fraDrawListTitles->isVisible());
    showPage();
    QApplication::processEvents();
    EXPECT_FALSE(page->fraDrawListTitles->isVisible());

    auto& reference = modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignCommonCondition);
    const auto saved = reference;
    reference.Color = 0x00123456;
    page->EnvironmentColorChanged();
    EXPECT_EQ(page->fgList->Cell(FlexGrid::CellBackColor, row(1), P::ItemColumn(6)).toInt(), 0x00123456);
    reference = saved;
    page->hide();

    clsDocumentGeneral().SetValueLong(gdiRoomPageView, 3);
    open();
    EXPECT_EQ(page->ViewMode(), 1);
    EXPECT_FALSE(page->fraPage->isHidden());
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
    ASSERT_FALSE(doc.messages.Messages().isEmpty());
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

// Room rows pasted into a list that cannot take them all: the list holds
// at most 1,000 rows, what fits is placed and the user is told how many of
// how many rows were placed and that the rest were left out; a paste that
// fits says nothing. Copy and paste by the Edit menu's keys (bound here as
// the main window binds them).
TEST_F(RoomsPage, RoomsPastedBeyondTheListsThousandRowsAreToldNotDropped)
{
    modEditFlexGrid::CopyRowsClear();
    for (int i = 1; i <= 900; ++i) {
        auto room = doc.Rooms().NewItem();
        room->SetNumber(QString::number(i));
        room->SetName(T("室%1").arg(i));
        room->SetConditionClassID(1);
        doc.Rooms().Update(room);
    }
    openListWithKeys();

    FlexGrid* g = page->fgList;
    g->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(g->hasFocus());
    auto copyRows = [&](int first, int last) {
        g->Select(row(first), g->FixedCols(), row(last), g->Cols() - 1);
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    };
    auto pasteAt = [&](int n) {
        g->Select(row(n), P::ColName);
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    };

    copyRows(1, 2);
    pasteAt(901);
    EXPECT_EQ(doc.Rooms().Count(), 902);
    EXPECT_EQ(cell(902, P::ColName), T("室2"));
    EXPECT_TRUE(doc.messages.Messages().isEmpty()) << "a paste that fits says nothing";

    // 200 rows onto the blank row 903: 98 fit.
    copyRows(1, 200);
    doc.messages.Answer({MessageBoxService::OK});
    pasteAt(903);
    EXPECT_EQ(doc.Rooms().Count(), 1000);
    EXPECT_EQ(dataRows(), 1000);
    EXPECT_EQ(cell(1000, P::ColName), T("室98"));
    ASSERT_EQ(doc.messages.Messages().size(), 1);
    EXPECT_EQ(doc.messages.Messages()[0].prompt,
              T("貼り付ける 200 行のうち 98 行だけを貼り付けました。\n\n"
                "室の一覧には 1,000 室までしか入らないため、貼り付ける 99～200 行目は貼り付けていません。"));
    EXPECT_EQ(doc.messages.Messages()[0].style, MessageBoxService::Exclamation);

    // The list is full: a paste anywhere in it places nothing and gives the
    // list's word, not the sheet's.
    copyRows(1, 2);
    doc.messages.Answer({MessageBoxService::OK});
    pasteAt(1);
    EXPECT_EQ(doc.Rooms().Count(), 1000);
    EXPECT_EQ(cell(1, P::ColName), T("室1"));
    ASSERT_EQ(doc.messages.Messages().size(), 2);
    EXPECT_EQ(doc.messages.Messages()[1].prompt,
              T("貼り付ける 2 行は貼り付けていません。\n\n"
                "室の一覧には 1,000 室までしか入らないため、貼り付ける 1～2 行目は貼り付けていません。"));
    EXPECT_EQ(doc.messages.Messages()[1].style, MessageBoxService::Exclamation);

    // The row header shows the last row's number whole.
    ASSERT_EQ(g->TextMatrix(row(1000), 0), QStringLiteral("1000"));
    EXPECT_GE(g->ColWidthPx(0), QFontMetrics(g->font()).horizontalAdvance(QStringLiteral("1000")) + 4);
}

// Lines of a spreadsheet pasted by Ctrl+V onto the new row of the list (its
// number cell selected, as the lines begin with the number): every line
// with a name becomes a room, numbered and placed as typed there; a line
// without a name and the lines beyond the list's 1,000 rooms are not added,
// no row is left showing them, and one message names them by their place
// in the pasted text. The rows the list shows after the paste are the rooms
// stored and shown again after a save and a reopen.
TEST_F(RoomsPage, LinesPastedOntoTheNewRowAreAddedOrNamed)
{
    const struct Case {
        const char* why;
        int rooms; // rooms in the list before the paste
        QString pasted;
        QStringList added; // number|name|floor
        QString message;
    } cases[] = {
        {"three lines, the second without a name", 0, T("201\t会議室A\t2F\r\n202\t\t2F\r\n203\t倉庫B\t2F\r\n"),
         {T("201|会議室A|2F"), T("203|倉庫B|2F")},
         T("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\n室名がないため、貼り付ける 2 行目は貼り付けていません。")},
        {"every line named, from a text editor", 1, T("301\t資料室\t3F\n302\t書庫\t3F"),
         {T("301|資料室|3F"), T("302|書庫|3F")}, QString()},
        {"a name of blanks alone, and a list with room for two rooms", 998,
         T("401\t事務室C\t4F\r\n402\t　\t4F\r\n403\t事務室D\t4F\r\n404\t事務室E\t4F\r\n"),
         {T("401|事務室C|4F"), T("403|事務室D|4F")},
         T("貼り付ける 4 行のうち 2 行だけを貼り付けました。\n\n室名がないため、貼り付ける 2 行目は貼り付けていません。\n"
           "室の一覧には 1,000 室までしか入らないため、貼り付ける 4 行目は貼り付けていません。")},
        {"every line without a name", 1, T("501\t\t5F\r\n502\r\n\r\n"), {},
         T("貼り付ける 3 行は貼り付けていません。\n\n室名がないため、貼り付ける 1～3 行目は貼り付けていません。")},
        {"a name holding a character the document cannot hold", 1, T("601\t会議🏢\t6F\n602\t倉庫\t6F\n"),
         {T("602|倉庫|6F")},
         T("貼り付ける 2 行のうち 1 行だけを貼り付けました。\n\n室名に保存できない文字「🏢」（U+1F3E2 絵文字）があるため、"
           "貼り付ける 1 行目は貼り付けていません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        close();
        doc.Rooms().Clear();
        const QStringList before = makeRooms(c.rooms);
        openListWithKeys();
        const int messagesBefore = int(doc.messages.Messages().size());
        FlexGrid* g = page->fgList;
        // The rows the list of the open page shows: number, name and floor
        // of each row with a number or a name.
        auto shownRows = [this] {
            QStringList rows;
            for (int n = 1; n <= dataRows(); ++n)
                if (!cell(n, P::ColNumber).isEmpty() || !cell(n, P::ColName).isEmpty())
                    rows << cell(n, P::ColNumber) + QLatin1Char('|') + cell(n, P::ColName) + QLatin1Char('|') +
                                cell(n, P::ColFloor);
            return rows;
        };
        ASSERT_EQ(dataRows(), c.rooms + 1);
        clsDataDocument::Current()->DataAccess().SetModified(false);
        g->setFocus();
        QApplication::processEvents();
        g->Select(row(c.rooms + 1), P::ColNumber);
        // Copied in a spreadsheet while the page stays active.
        QGuiApplication::clipboard()->setText(c.pasted);
        if (!c.message.isEmpty())
            doc.messages.Answer({MessageBoxService::OK});
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);

        const QStringList shown = shownRows();
        EXPECT_EQ(shown, before + c.added);
        EXPECT_EQ(doc.Rooms().Count(), int(before.size() + c.added.size()));
        const bool full = doc.Rooms().Count() == 1000;
        EXPECT_EQ(dataRows(), doc.Rooms().Count() + (full ? 0 : 1)) << "no row between, the new row after";
        QStringList messages;
        for (qsizetype i = messagesBefore; i < doc.messages.Messages().size(); ++i)
            messages << doc.messages.Messages()[i].prompt;
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(modified(), !c.added.isEmpty()) << "a paste that adds no room changes nothing";

        dataUpdate();
        close();
        doc.SaveAndReopen();
        QStringList stored;
        for (int i = 1; i <= doc.Rooms().Count(); ++i) {
            const auto room = doc.Rooms().ItemByIndex(i);
            stored << room->Number() + QLatin1Char('|') + room->Name() + QLatin1Char('|') + room->FloorName();
        }
        EXPECT_EQ(stored, shown) << "the rows shown after the paste are the rooms stored";
        open();
        showList();
        showWindow();
        EXPECT_EQ(shownRows(), stored) << "and shown again";
    }
}

// One line pasted by Ctrl+V onto the new row's number cell is an entry into
// the new row, as typed there: the number waits in the row for its name,
// with no word, and a name typed next makes the room with that number. A
// value for a cell the new row does not open yet (the floor) is not
// written and is named.
TEST_F(RoomsPage, OneLinePastedOntoTheNewRowWaitsThereForItsName)
{
    const struct {
        QString pasted;
        QString word; // empty: none
    } cases[] = {
        {T("301"), QString()},
        {T("301\t\t3F\r\n"), T("階はこの行では入力できないため、貼り付ける 1 行目の 3 番目の値は貼り付けていません。")},
    };
    for (const auto& [pasted, word] : cases) {
        SCOPED_TRACE(pasted.toStdString());
        close();
        doc.Rooms().Clear();
        const QStringList before = makeRooms(2);
        openListWithKeys();
        clsDataDocument::Current()->DataAccess().SetModified(false);
        FlexGrid* g = page->fgList;
        const auto boxes = doc.messages.Messages().size();
        g->setFocus();
        QApplication::processEvents();
        g->Select(row(3), P::ColNumber);
        QGuiApplication::clipboard()->setText(pasted);
        if (!word.isEmpty())
            doc.messages.Answer({MessageBoxService::OK});
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        if (word.isEmpty()) {
            EXPECT_EQ(doc.messages.Messages().size(), boxes) << "no word";
        } else {
            ASSERT_EQ(doc.messages.Messages().size(), boxes + 1);
            EXPECT_EQ(doc.messages.Messages().last().prompt, word);
        }
        EXPECT_EQ(cell(3, P::ColNumber), T("301"));
        EXPECT_EQ(cell(3, P::ColFloor), QString()) << "the floor shows nothing it would not store";
        EXPECT_EQ(doc.Rooms().Count(), 2);
        EXPECT_FALSE(modified());

        g->Select(row(3), P::ColName);
        UserEntry::TypeKeys(g, T("資料室"));
        QTest::keyClick(UserEntry::KeyTarget(g), Qt::Key_Return);
        ASSERT_EQ(doc.Rooms().Count(), 3);
        EXPECT_EQ(doc.Rooms().ItemByIndex(3)->Number(), T("301"));
        EXPECT_EQ(doc.Rooms().ItemByIndex(3)->Name(), T("資料室"));
        EXPECT_EQ(dataRows(), 4) << "a new blank row below";
    }
}

// Lines pasted by Ctrl+V onto a range of rows of the list that ends on the
// new row (the number cells of room 40 and of the new row selected): the
// range bounds the paste. Room 40 takes the first line's number; the new
// row takes no number it would never store (a number alone makes no
// room); the lines and values beyond the range are named with their
// reasons in one word; a range of rooms shorter than the block says so
// too. What the list shows after the paste is what is stored.
TEST_F(RoomsPage, LinesPastedOntoARangeOfRowsAreStoredOrNamed)
{
    QString block;
    for (int i = 1; i <= 5; ++i)
        block += T("20%1\t室0%1\t2F\r\n").arg(i);
    const struct Case {
        const char* why;
        int first, last; // the rows selected, number cells
        QStringList numbers; // rooms 38 to 40 after the paste
        QString message;
    } cases[] = {
        {"room 40 and the new row", 40, 41, {T("38"), T("39"), T("201")},
         T("貼り付ける 5 行のうち 1 行の一部だけを貼り付けました。\n\n"
           "選択した範囲には 1 列しかないため、貼り付ける 1 行目の 2 番目から後の値は貼り付けていません。\n"
           "選択した範囲には 1 列しかないため、貼り付ける 2 行目は貼り付けていません。\n"
           "選択した範囲には 2 行しかないため、貼り付ける 3～5 行目は貼り付けていません。")},
        {"rooms 38 to 40", 38, 40, {T("201"), T("202"), T("203")},
         T("貼り付ける 5 行のうち 3 行の一部だけを貼り付けました。\n\n"
           "選択した範囲には 1 列しかないため、貼り付ける 1～3 行目の 2 番目から後の値は貼り付けていません。\n"
           "選択した範囲には 3 行しかないため、貼り付ける 4～5 行目は貼り付けていません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        close();
        doc.Rooms().Clear();
        makeRooms(40);
        openListWithKeys();
        FlexGrid* g = page->fgList;
        g->setFocus();
        QApplication::processEvents();
        g->Select(row(c.first), P::ColNumber, row(c.last), P::ColNumber);
        QGuiApplication::clipboard()->setText(block);
        const auto boxes = doc.messages.Messages().size();
        doc.messages.Answer({MessageBoxService::OK});
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);

        ASSERT_EQ(doc.messages.Messages().size(), boxes + 1);
        EXPECT_EQ(doc.messages.Messages().last().prompt, c.message) << doc.messages.Messages().last().prompt.toStdString();
        EXPECT_EQ((QStringList{cell(38, P::ColNumber), cell(39, P::ColNumber), cell(40, P::ColNumber)}), c.numbers);
        EXPECT_EQ(cell(41, P::ColNumber), QString()) << "the new row shows no number it would never store";
        EXPECT_EQ(dataRows(), 41);
        const QStringList shown = shownRows();
        dataUpdate();
        close();
        doc.SaveAndReopen();
        EXPECT_EQ(storedRooms(), shown) << "the rows shown after the paste are the rooms stored";
    }
}

// A line pasted by Ctrl+V onto the storey height of the names grid: every
// value the room's cells refuse is named with its reason, the head counts
// what was written, and the grid shows what the room holds. Ctrl+V on the
// floor area, which the formula computes, pastes nothing and says why.
TEST_F(RoomsPage, ValuesTheNamesGridRefusesAreNamedAndItsComputedAreaSaysWhy)
{
    openListWithKeys();
    auto room = firstRoom();
    ASSERT_TRUE(room);
    showPage();
    ASSERT_EQ(page->CurrentRoom(), room);
    FlexGrid* g = page->fgRoomNames;
    const int r = g->FixedRows();
    const int floorHeight = page->ViewColumn(1, P::ColFloorHeight);
    const int space = page->ViewColumn(1, P::ColSpace);
    auto stored = [&] { return QStringList{room->FloorHeight(), room->CeilingHeight(), room->Volume(), room->Space()}; };
    auto shown = [&] {
        return QStringList{g->TextMatrix(r, floorHeight), g->TextMatrix(r, page->ViewColumn(1, P::ColCeilingHeight)),
                           g->TextMatrix(r, page->ViewColumn(1, P::ColVolume)), g->TextMatrix(r, space)};
    };
    EXPECT_EQ(PasteByKeys(g, r, floorHeight, T("abc\t9999\t0.5"), doc.messages),
              QStringList{T("「abc」は数値ではなく、「9999」は桁数が多すぎるため（整数部 2 桁まで）、"
                            "貼り付ける 1 行目の 1、2 番目の値は貼り付けていません。")});
    EXPECT_EQ(shown(), stored()) << "shown = stored";

    const QStringList before = stored();
    const auto notices = doc.main.StatusMessages.size();
    EXPECT_EQ(PasteByKeys(g, r, space, T("50"), doc.messages), QStringList()) << "no box";
    EXPECT_FALSE(pasteAction->Action().isEnabled()) << "the Edit menu greys it";
    ASSERT_GT(doc.main.StatusMessages.size(), notices);
    EXPECT_EQ(doc.main.StatusMessages.last(), T("床面積はこの行では入力できないため、貼り付けていません。"));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(shown(), stored());
}

// A number pasted onto 同一室数 that the count holds rounded (a whole
// number of rooms) is named in the paste's word with what it became, in
// the names grid and in the list; a whole number pasted is named nowhere.
TEST_F(RoomsPage, APastedCountHeldRoundedIsNamedWithWhatItBecame)
{
    openListWithKeys();
    auto room = firstRoom();
    ASSERT_TRUE(room);
    const struct {
        bool pageView;
        const char* pasted;
        const char* stored;
        const char* word; // empty: no box
    } cases[] = {
        {true, "2.7", "3", "同一室数は整数のため、貼り付ける 1 行目の値「2.7」は 3 にしました。"},
        {true, "4", "4", ""},
        {false, "1.2", "1", "同一室数は整数のため、貼り付ける 1 行目の値「1.2」は 1 にしました。"},
        {false, "2", "2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pageView ? "names grid, " : "list, ") + c.pasted);
        c.pageView ? showPage() : showList();
        FlexGrid* g = c.pageView ? page->fgRoomNames : page->fgList;
        const int r = c.pageView ? g->FixedRows() : row(1);
        const int col = page->ViewColumn(c.pageView ? 1 : 2, P::ColIdenticalRooms);
        EXPECT_EQ(PasteByKeys(g, r, col, T(c.pasted), doc.messages).join(u'|').toStdString(), c.word);
        EXPECT_EQ(room->IdenticalRooms(), QString::fromUtf8(c.stored));
        EXPECT_EQ(g->TextMatrix(r, col), room->IdenticalRooms()) << "shown = stored";
    }
}

// Lines pasted by Ctrl+V onto the list: the word names what each line gave
// that a cell refused, and counts a line by what it changed. An empty value
// that empties a storey height makes its line pasted in part, though its
// other value is refused; a line shorter than the block gives no value to
// the cells past its end, so the name it leaves empty there is no value
// refused.
TEST_F(RoomsPage, APastesWordCountsEachLineByWhatItChanged)
{
    const struct {
        const char* why;
        int col;
        const char* pasted;
        const char* word; // empty: no box
        const char* after; // rooms 1 and 2: number|name|storey height|ceiling height
    } cases[] = {
        {"an empty value then one no number", P::ColFloorHeight, "\tabc",
         "「abc」は数値ではないため、貼り付ける 1 行目の 2 番目の値は貼り付けていません。", "1|室1||2.50/2|室2|3.00|2.50"},
        {"a second line without a name", P::ColNumber, "201\t会議室\r\n202\r\n", "",
         "201|会議室|3.00|2.50/202|室2|3.00|2.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        close();
        doc.Rooms().Clear();
        for (int i = 1; i <= 2; ++i) {
            auto room = doc.Rooms().NewItem();
            room->SetNumber(QString::number(i));
            room->SetName(T("室%1").arg(i));
            room->SetFloorName(T("1F"));
            room->SetFloorHeight(QStringLiteral("3.00"));
            room->SetCeilingHeight(QStringLiteral("2.50"));
            room->SetConditionClassID(1);
            doc.Rooms().Update(room);
        }
        doc.SaveAndReopen();
        openListWithKeys();
        const QStringList words = PasteByKeys(page->fgList, row(1), c.col, T(c.pasted), doc.messages);
        EXPECT_EQ(words, *c.word ? QStringList{T(c.word)} : QStringList());
        QStringList after;
        for (int n = 1; n <= 2; ++n) {
            const auto room = doc.Rooms().ItemByIndex(n);
            after << QStringList{room->Number(), room->Name(), room->FloorHeight(), room->CeilingHeight()}.join(u'|');
        }
        EXPECT_EQ(after.join(u'/'), T(c.after));
    }
}

// 0 rooms alike pasted by Ctrl+V or typed with Enter onto a room's 同一室数,
// in the list and in the page's names grid: the page puts the number back,
// stores nothing and leaves the document unchanged; a number it takes
// changes it.
TEST_F(RoomsPage, ANumberOfRoomsThePageRefusesLeavesTheDocumentUnchanged)
{
    makeRooms(1);
    openListWithKeys();
    auto room = page->GetRowRoom(row(1));
    ASSERT_TRUE(room);
    for (const bool inList : {true, false}) {
        if (!inList) {
            showPage();
            ASSERT_EQ(page->CurrentRoom(), room);
        }
        FlexGrid* g = inList ? page->fgList : page->fgRoomNames;
        const int r = inList ? row(1) : g->FixedRows();
        const int col = inList ? int(P::ColIdenticalRooms) : page->ViewColumn(1, P::ColIdenticalRooms);
        for (const bool pasted : {true, false}) {
            SCOPED_TRACE(std::string(inList ? "list, " : "names grid, ") + (pasted ? "pasted" : "typed"));
            const QString stored = room->IdenticalRooms();
            const QString before = g->TextMatrix(r, col);
            doc.ClearModified();
            if (pasted) {
                PasteByKeys(g, r, col, QStringLiteral("0"), doc.messages);
            } else {
                TypeKeysIntoCell(g, r, col, QStringLiteral("0"));
            }
            EXPECT_EQ(room->IdenticalRooms(), stored);
            EXPECT_EQ(g->TextMatrix(r, col), before);
            EXPECT_FALSE(doc.Modified());
        }
        const QString taken = inList ? QStringLiteral("2") : QStringLiteral("3");
        PasteByKeys(g, r, col, taken, doc.messages);
        EXPECT_EQ(room->IdenticalRooms(), taken);
        EXPECT_TRUE(doc.Modified()) << "a number taken changes the document";
    }
}

// Forty values no number pasted by Ctrl+V down the storey heights of forty
// rooms: the paste's word, on the screen, names every line and lies inside
// the screen's free area with its OK button; its text scrolls. No height
// changes.
TEST_F(RoomsPage, ThePastesWordForFortyRefusedValuesFitsTheScreen)
{
    makeRooms(40);
    openListWithKeys();
    QStringList heights, block;
    for (int n = 1; n <= 40; ++n) {
        heights << cell(n, P::ColFloorHeight);
        block << QStringLiteral("x%1").arg(n);
    }
    QGuiApplication::clipboard()->setText(block.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    FlexGrid* g = page->fgList;
    g->setFocus();
    QApplication::processEvents();
    g->Select(row(1), P::ColFloorHeight);
    QtMessageBoxService screen;
    MessageBoxService::SetCurrent(&screen);
    BoxOnScreen box;
    ModalCap cap;
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    cap.Stop();
    MessageBoxService::SetCurrent(&doc.messages);
    EXPECT_FALSE(cap.Capped());
    EXPECT_EQ(box.Misfit(), std::string());
    EXPECT_TRUE(box.TextReachable());
    EXPECT_TRUE(box.Text().startsWith(T("貼り付ける 40 行は貼り付けていません。"))) << box.Text().toStdString();
    for (int n = 1; n <= 40; ++n)
        EXPECT_TRUE(box.Text().contains(T("「x%1」は数値ではないため、貼り付ける %1 行目").arg(n))) << n;
    QStringList after;
    for (int n = 1; n <= 40; ++n)
        after << cell(n, P::ColFloorHeight);
    EXPECT_EQ(after, heights);
}

// Values pasted by Ctrl+V onto a room in the list meet the rules the same
// values typed and committed with Enter meet, and the room stores and the
// list shows the same: humidities and dry bulbs bounded to their ranges, a
// count of 0 refused, a formula that cannot be computed kept with the floor
// area left empty. A typed value says so in the status bar, a pasted one in
// the paste's one word, with what became of it.
TEST_F(RoomsPage, PastedValuesMeetTheRulesOfTypedOnesAndAreNamed)
{
    openListWithKeys();
    auto room = firstRoom();
    ASSERT_TRUE(room);
    FlexGrid* g = page->fgList;
    const int r = row(1);
    // A condition's value as the room stores it: as its cell shows it
    // (「100.0」), typed or pasted.
    auto condition = [&](int item) { return RoomConditionEntry::ItemText(*room->RoomCondition(), item); };
    const struct Case {
        const char* why;
        int col;
        const char *start, *value;
        std::function<QString()> stored;
        const char* word;
    } cases[] = {
        {"a relative humidity above 100", P::ItemColumn(7), "50", "150", [&] { return condition(7); },
         "相対湿度は 0～100 の範囲のため、貼り付ける 1 行目の値「150」は 100 にしました。"},
        {"an absolute humidity above 0.1", P::ItemColumn(8), "0.01", "0.5", [&] { return condition(8); },
         "絶対湿度は 0～0.1 の範囲のため、貼り付ける 1 行目の値「0.5」は 0.1 にしました。"},
        {"a dry bulb below -50", P::ItemColumn(6), "26", "-99", [&] { return condition(6); },
         "乾球温度は -50～50 の範囲のため、貼り付ける 1 行目の値「-99」は -50 にしました。"},
        {"a count of 0", P::ColIdenticalRooms, "2", "0", [&] { return room->IdenticalRooms(); },
         "貼り付ける 1 行は貼り付けていません。\n\n"
         "同一室数に 0 は入力できないため（「0」）、貼り付ける 1 行目は貼り付けていません。"},
        {"a formula of letters", P::ColSpaceExpression, "10*5", "abc",
         [&] { return room->Space() + QLatin1Char('|') + room->SpaceExpression(); },
         "床面積式として計算できないため、貼り付ける 1 行目の値「abc」は床面積式に入れ、床面積を空にしました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TypeByKeys(g, r, c.col, T(c.start));
        const QString before = c.stored();
        const auto boxes = doc.messages.Messages().size();
        const auto notices = doc.main.StatusMessages.size();
        TypeByKeys(g, r, c.col, T(c.value));
        const QString typed = c.stored();
        const QString typedShown = g->TextMatrix(r, c.col);
        EXPECT_EQ(doc.messages.Messages().size(), boxes) << "typed: no box";
        EXPECT_GT(doc.main.StatusMessages.size(), notices) << "typed: the status bar says it";

        TypeByKeys(g, r, c.col, T(c.start));
        ASSERT_EQ(c.stored(), before);
        EXPECT_EQ(PasteByKeys(g, r, c.col, T(c.value), doc.messages), QStringList{T(c.word)});
        EXPECT_EQ(c.stored(), typed) << "pasted stores what typed stores";
        EXPECT_EQ(g->TextMatrix(r, c.col), typedShown);
    }

    // One line across the summer dry bulb and humidities: each value bounded
    // is named with its place.
    EXPECT_EQ(PasteByKeys(g, r, P::ItemColumn(6), T("26\t150\t0.5"), doc.messages),
              QStringList{T("相対湿度は 0～100 の範囲のため、貼り付ける 1 行目の 2 番目の値「150」は 100 にしました。\n"
                            "絶対湿度は 0～0.1 の範囲のため、貼り付ける 1 行目の 3 番目の値「0.5」は 0.1 にしました。")});
    EXPECT_EQ((QStringList{condition(6), condition(7), condition(8)}), (QStringList{T("26.0"), T("100.0"), T("0.1000")}));

    // Two formulas down two rooms, neither computed: both named, both rooms
    // without a floor area.
    type(2, P::ColName, T("会議室"));
    auto second = page->GetRowRoom(row(2));
    ASSERT_TRUE(second);
    EXPECT_EQ(PasteByKeys(g, r, P::ColSpaceExpression, T("abc\r\n1/0\r\n"), doc.messages),
              QStringList{T("床面積式として計算できないため、貼り付ける 1 行目の値「abc」は床面積式に入れ、床面積を空にしました。\n"
                            "床面積式に 0 での割り算があるため、貼り付ける 2 行目の値「1/0」は床面積式に入れ、床面積を空にしました。")});
    EXPECT_EQ(room->Space(), QString());
    EXPECT_EQ(second->Space(), QString());
}

// What a spreadsheet copies for an empty cell (CR LF), a blank line of a
// text editor, the other line breaks, a tab or blanks alone, pasted by
// Ctrl+V onto the selected (not editing) number, name or floor cell of a
// room in the list or in the page's names grid, and into the cell's editor
// over its whole text: the cell and the room keep their text; the paste
// onto the cell names the value in its word with the name's reason
// (「室名は空にできないため」; a tab's two empty values each with its
// cell's), the editor's paste says why in the status bar with the word of
// the name (「室名は空にできません。」), or for line breaks alone the word of
// the text rule that refuses them there. A paste of nothing (an empty
// clipboard) changes nothing and says nothing: Ctrl+V, greyed in the Edit
// menu then, opens no editor. The room is stored so.
TEST_F(RoomsPage, ALineBreakOrBlanksPastedOntoOrIntoANameCellLeaveTheNameAsItWas)
{
    openListWithKeys();
    auto room = firstRoom();
    ASSERT_TRUE(room);
    type(1, P::ColFloor, T("1F"));
    const QString number = room->Number();
    const QString lineBreaks = T("入力されたのが改行や制御文字だけのため、元の文字列のままです。");
    const QString nameWord = T("*");  // the word of the cell's name
    const QString nextWord = T("+");  // the names of the cell's and of the next cell's
    const struct {
        const char* what;
        QString text;      // null: an empty clipboard
        QString ontoCell;  // the word of a paste onto the cell; empty: none
        QString intoEditor;
    } pastes[] = {
        {"CR LF", QStringLiteral("\r\n"), nameWord, lineBreaks},
        {"LF", QStringLiteral("\n"), nameWord, lineBreaks},
        {"CR", QStringLiteral("\r"), nameWord, lineBreaks},
        {"NEL", QString(QChar(0x85)), nameWord, lineBreaks},
        {"a tab", QStringLiteral("\t"), nextWord, nameWord},
        {"two blank lines", QStringLiteral("\r\n\r\n"), nameWord, lineBreaks},
        {"a blank", QStringLiteral(" "), nameWord, nameWord},
        {"U+3000", QString(QChar(0x3000)), nameWord, nameWord},
        {"an empty clipboard", QString(), QString(), QString()},
    };
    clsEditManager* manager = doc.main.EditManager();
    // Next: the name of the cell after the one pasted onto, which a tab's
    // second value empties; empty when that cell may be empty.
    auto check = [&](FlexGrid* g, int r, int c, const QString& kept, const QString& name, const QString& next,
                     const std::string& where) {
        for (const auto& p : pastes) {
            for (const bool editor : {false, true}) {
                const std::string what = where + ", " + p.what + (editor ? ", into the editor" : ", onto the cell");
                doc.main.StatusMessages.clear();
                const auto boxesBefore = doc.messages.Messages().size();
                auto prompts = [&] {
                    QStringList t;
                    for (auto i = boxesBefore; i < doc.messages.Messages().size(); ++i)
                        t << doc.messages.Messages().at(i).prompt;
                    return t;
                };
                if (p.text.isNull())
                    QGuiApplication::clipboard()->clear();
                else
                    QGuiApplication::clipboard()->setText(p.text);
                g->setFocus();
                g->Select(r, c);
                if (p.text.isNull()) {
                    EXPECT_FALSE(pasteAction->Action().isEnabled()) << what << ": the Edit menu greys it";
                }
                if (editor) {
                    manager->EditModify();
                    QWidget* line = g->EditWindow();
                    ASSERT_NE(line, nullptr) << what;
                    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
                    QTest::keyClick(line, Qt::Key_Return);
                } else {
                    doc.messages.Answer({MessageBoxService::OK});
                    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
                }
                const QStringList boxes = prompts();
                EXPECT_EQ(g->EditWindow(), nullptr) << what;
                EXPECT_EQ(g->TextMatrix(r, c), kept) << what;
                EXPECT_EQ(room->Number(), number) << what;
                EXPECT_EQ(room->Name(), T("事務室")) << what;
                EXPECT_EQ(room->FloorName(), T("1F")) << what;
                QString word = editor ? p.intoEditor : p.ontoCell;
                const QString shown = doc.main.StatusMessages.join(T(" | "));
                // The paste onto the cell names the refused values in its
                // word, the status bar says nothing of them.
                if (!editor && (word == nameWord || word == nextWord)) {
                    const QString reason = word == nextWord && !next.isEmpty()
                                               ? name + T("は空にできず、") + next + T("は空にできないため")
                                               : name + T("は空にできないため");
                    ASSERT_EQ(boxes.size(), 1) << what;
                    EXPECT_TRUE(boxes.first().contains(T("\n") + reason + T("、貼り付ける 1 行目は貼り付けていません。")))
                        << what << ": " << boxes.first().toStdString();
                    EXPECT_FALSE(shown.contains(T("元の"))) << what << ": " << shown.toStdString();
                    continue;
                }
                EXPECT_EQ(boxes, QStringList()) << what;
                if (word == nameWord)
                    word = name + T("は空にできません。元の値のままです。");
                if (word.isEmpty()) {
                    EXPECT_FALSE(shown.contains(T("元の"))) << what << ": " << shown.toStdString();
                } else {
                    EXPECT_TRUE(doc.main.StatusMessages.contains(word)) << what << ": " << shown.toStdString();
                }
            }
        }
    };
    check(page->fgList, row(1), P::ColNumber, number, T("室番号"), T("室名"), "list number");
    check(page->fgList, row(1), P::ColName, T("事務室"), T("室名"), T("階"), "list name");
    check(page->fgList, row(1), P::ColFloor, T("1F"), T("階"), QString(), "list floor");
    showPage();
    ASSERT_EQ(page->CurrentRoom(), room);
    const int r = page->fgRoomNames->FixedRows();
    check(page->fgRoomNames, r, 0, number, T("室番号"), T("室名"), "names grid number");
    check(page->fgRoomNames, r, 1, T("事務室"), T("室名"), T("階"), "names grid name");
    check(page->fgRoomNames, r, 2, T("1F"), T("階"), QString(), "names grid floor");

    dataUpdate();
    doc.SaveAndReopen();
    ASSERT_EQ(doc.Rooms().Count(), 1);
    EXPECT_EQ(doc.Rooms().ItemByIndex(1)->Number(), number);
    EXPECT_EQ(doc.Rooms().ItemByIndex(1)->Name(), T("事務室"));
    EXPECT_EQ(doc.Rooms().ItemByIndex(1)->FloorName(), T("1F"));
}

} // namespace

// The room's tabs are greyed while the list's current row is its new row,
// no room yet: Ctrl+V after a click on one of their grids says the row has
// no name, as a paste onto that row's locked cells does, and enters nothing.
TEST_F(RoomsPage, APasteAfterAClickOnAGreyedGridOfTheNewRowSaysItHasNoName)
{
    open();
    showPage();
    showWindow();
    bindCopyAndPaste();
    page->fgList->setFocus();
    page->fgList->Select(row(1), P::ColName);
    QApplication::processEvents();
    ASSERT_EQ(page->GetRowRoom(row(1)), nullptr);
    const struct {
        const char* why;
        int tab;
        FlexGrid* grid;
    } cases[] = {
        {"the walls", 0, page->fgWallList},
        {"the room's conditions", 1, page->ConditionGrids[0]},
        {"the heat store", 2, page->fgRoomDirHeatStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        page->tabPageRoom->setCurrentIndex(c.tab);
        QApplication::processEvents();
        FlexGrid* g = c.grid;
        ASSERT_TRUE(g->isVisible());
        ASSERT_FALSE(g->isEnabled());
        QGuiApplication::clipboard()->setText(T("25"));
        const int r = g->FixedRows(), col = g->FixedCols();
        WindowClick::Click(g->viewport(), g->visualRect(g->model()->index(r, col)).center());
        const auto notices = doc.main.StatusMessages.size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(doc.main.StatusMessages.mid(notices), QStringList{T("室名がないため、貼り付けていません。")});
        EXPECT_EQ(g->TextMatrix(r, col), QString());
        EXPECT_EQ(doc.Rooms().Count(), 0);
    }
}

namespace {

// An entry typed into a room's name, then a drag of the list's scroll bar,
// which ends the edit (the name so far is stored), then more keys and
// Enter: the keys start an entry of their own on the current cell, brought
// back into view, and the room takes it; none goes nowhere. Whether the
// drag ends at the bar's far end or partway makes no difference.
TEST_F(RoomsPage, KeysTypedAfterADragOfTheScrollBarEndedAnEditAreStored)
{
    makeRooms(40);
    for (const bool toTheEnd : {false, true}) {
        SCOPED_TRACE(toTheEnd ? "dragged to the bar's end" : "dragged partway");
        open();
        showList();
        showWindow(1000, 450);
        FlexGrid* g = page->fgList;
        QScrollBar* bar = g->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        ASSERT_EQ(bar->value(), 0);
        WindowClick::Click(g->viewport(), g->visualRect(g->model()->index(row(2), P::ColName)).center());
        ASSERT_EQ(QApplication::focusWidget(), g);
        QWidget* window = page.get();
        auto press = [window](Qt::Key Key) {
            QTest::keyClick(window->windowHandle(), Key);
            QApplication::processEvents();
        };
        press(Qt::Key_Y);
        ASSERT_NE(g->EditWindow(), nullptr);

        // The handle lies at the bar's top: pressed there and dragged down.
        const QPoint handle(bar->width() / 2, bar->width() + 4);
        WindowClick::Drag(bar, handle, toTheEnd ? QPoint(handle.x(), bar->height() - 1) : handle + QPoint(0, 60));
        ASSERT_GT(bar->value(), 0);
        EXPECT_EQ(g->EditWindow(), nullptr) << "the drag ended the edit";
        EXPECT_EQ(cell(2, P::ColName), QStringLiteral("y"));

        press(Qt::Key_Z);
        press(Qt::Key_Z);
        ASSERT_NE(g->EditWindow(), nullptr) << "the keys opened an edit";
        EXPECT_TRUE(VisibleFocusGuard::Seen(g->EditWindow())) << "where the user sees it";
        press(Qt::Key_Return);
        EXPECT_EQ(cell(2, P::ColName), QStringLiteral("zz"));
        const auto room = page->GetRowRoom(row(2));
        ASSERT_TRUE(room);
        EXPECT_EQ(room->Name(), QStringLiteral("zz"));
        close();
    }
}

} // namespace
