// The indoor temperatures and humidities of a condition are never emptied by
// a user's edit, delete or paste, on the common-conditions page or on the
// rooms page, in the list or in the page grids: the value stays, the status
// bar says why, and the next accepted entry clears the notice. Values where
// empty means none (a lighting density) stay clearable.
#include "../rooms/RoomsTestDocument.h"
#include "../CellEntry.h"

#include "calc/AutumnSwitch.h"
#include "model/clsRoom.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/conditions/frm共通室内条件.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

enum class Route { ClearedEditor, Delete, Paste };

const char* routeName(Route r)
{
    return r == Route::ClearedEditor ? "cleared editor" : r == Route::Delete ? "delete" : "paste";
}

// Empties cell (Row, Col) of Grid the way a user would by Route.
void emptyCell(FlexGrid* Grid, clsEditFlexGrid& Wrapper, int Row, int Col, Route How)
{
    switch (How) {
    case Route::ClearedEditor: TypeIntoCell(Grid, Row, Col, QString()); break;
    case Route::Delete:
        Grid->setFocus();
        Grid->Select(Row, Col);
        Wrapper.Delete(false);
        break;
    case Route::Paste:
        QGuiApplication::clipboard()->setText(QStringLiteral(" "));
        Grid->setFocus();
        Grid->Select(Row, Col);
        Wrapper.Paste();
        break;
    }
}

class RequiredConditionValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.masterOpened);
        ASSERT_TRUE(doc.documentOpened);
        savedAutumn = AutumnSwitch;
        AutumnSwitch = true;
    }
    void TearDown() override { AutumnSwitch = savedAutumn; }

    // Every required item of Items, emptied by every route in Grid (List:
    // the list row Row; else the item's page grid), keeps its value; the
    // notice names the item.
    template <class Page>
    void expectKept(Page& page, clsRoomCondition& c, bool List, int Row, const std::function<int(int)>& ListColumn,
                    std::initializer_list<int> Items)
    {
        for (int item : Items) {
            FlexGrid* g = List ? page.fgList : page.PageGridOfItem(item);
            const int r = List ? Row : g->FixedRows();
            const int col = List ? ListColumn(item) : RoomConditionLayout::Item(item).PageColumn;
            for (Route how : {Route::ClearedEditor, Route::Delete, Route::Paste}) {
                const std::string why =
                    std::string(routeName(how)) + ", item " + std::to_string(item) + (List ? ", list" : ", page");
                const QString cell = g->TextMatrix(r, col);
                const QString value = RoomConditionEntry::ItemText(c, item);
                const QString humidity = c.RoomTempX(1);
                ASSERT_FALSE(cell.isEmpty()) << why;
                emptyCell(g, *page.Wrapper(g), r, col, how);
                EXPECT_EQ(g->TextMatrix(r, col), cell) << why;
                EXPECT_EQ(RoomConditionEntry::ItemText(c, item), value) << why;
                EXPECT_EQ(c.RoomTempX(1), humidity) << why;
                ASSERT_FALSE(doc.main.StatusMessages.isEmpty()) << why;
                EXPECT_EQ(doc.main.StatusMessages.last(),
                          RoomConditionEntry::RequiredName(item) + T("は空にできません。元の値のままです。"))
                    << why;
            }
        }
    }

    RoomsTestDocument doc;
    bool savedAutumn = false;
};

TEST_F(RequiredConditionValues, TemplatesKeepTheirTemperaturesAndHumidities)
{
    clsRoomCondition& c = *doc.Commons().ItemByIndex(1)->RoomCondition();
    c.SetRoomTempDB(1, QStringLiteral("26"));
    c.SetRoomTempRH(1, QStringLiteral("50"));
    c.SetRoomTempDB(3, QStringLiteral("22"));
    c.SetLightDensity(1, QStringLiteral("15"));
    frm共通室内条件 page(doc.main.Window());
    page.Load();
    const int row = page.fgList->FixedRows();
    for (bool list : {false, true}) {
        (list ? page.tbListView : page.tbPageView)->setChecked(true);
        page.ToolButtonClick(list ? 2 : 1);
        expectKept(page, c, list, row, RoomConditionLayout::CommonListColumn, {6, 7, 8, 12, 1});
    }
    // The next accepted entry clears the notice.
    TypeIntoCell(page.fgList, row, RoomConditionLayout::CommonListColumn(6), QStringLiteral("25"));
    EXPECT_EQ(RoomConditionEntry::Value(c.RoomTempDB(1)), 25.0);
    ASSERT_FALSE(doc.main.StatusMessages.isEmpty());
    EXPECT_EQ(doc.main.StatusMessages.last(), QString());
    // A density may be emptied: it means none.
    page.fgList->setFocus();
    page.fgList->Select(row, RoomConditionLayout::CommonListColumn(21));
    page.Wrapper(page.fgList)->Delete(false);
    EXPECT_EQ(c.LightDensity(1), QString());
    page.Unload();
}

TEST_F(RequiredConditionValues, RoomsKeepTheirOwnAndTheirTemplatesTemperatures)
{
    frm室登録 page(doc.main.Window());
    page.Load();
    page.tbListView->setChecked(true);
    page.ToolButtonClick(2);
    const int row = page.fgList->FixedRows();
    page.fgList->setTextMatrix(row, frm室登録::ColName, T("事務室"));
    std::shared_ptr<clsRoom> room = page.GetRowRoom(row);
    ASSERT_TRUE(room);
    clsRoomCondition& c = *room->RoomCondition();
    // Summer dry bulb of the room's own, winter dry bulb from the template.
    TypeIntoCell(page.fgList, row, frm室登録::ItemColumn(6), QStringLiteral("27"));
    TypeIntoCell(page.fgList, row, frm室登録::ItemColumn(21), QStringLiteral("12"));
    ASSERT_FALSE(c.IsInherited(6));
    ASSERT_TRUE(c.IsInherited(12));
    ASSERT_FALSE(c.RoomTempDB(3).isEmpty());
    for (bool list : {true, false}) {
        (list ? page.tbListView : page.tbPageView)->setChecked(true);
        page.ToolButtonClick(list ? 2 : 1);
        expectKept(page, c, list, row, frm室登録::ItemColumn, {6, 7, 12});
        EXPECT_TRUE(c.IsInherited(12));
    }
    // A range over the summer values and the lighting density in the list:
    // the density goes, the temperatures stay.
    page.tbListView->setChecked(true);
    page.ToolButtonClick(2);
    page.fgList->setFocus();
    page.fgList->Select(row, frm室登録::ItemColumn(6), row, frm室登録::ItemColumn(21));
    page.Wrapper(page.fgList)->Delete(false);
    EXPECT_EQ(RoomConditionEntry::Value(c.RoomTempDB(1)), 27.0);
    EXPECT_EQ(c.LightDensity(1), QString());
    TypeIntoCell(page.fgList, row, frm室登録::ItemColumn(6), QStringLiteral("26"));
    ASSERT_FALSE(doc.main.StatusMessages.isEmpty());
    EXPECT_EQ(doc.main.StatusMessages.last(), QString());
    page.Unload();
}

} // namespace
