// The rooms page in the main window: its Edit-menu item
// "共通室内条件の参照設定(&O)" follows the page's selection and runs the page's
// reference command.

#include "MainWindowFixture.h"

#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"

#include <QTest>

namespace {

TEST_F(MainWindowTest, TheReferenceItemOfTheEditMenuFollowsTheRoomsPage)
{
    frmMain& w = start();
    w.ShowDocumentPage(6);
    auto* page = dynamic_cast<frm室登録*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    page->tbListView->setChecked(true);
    page->ToolButtonClick(2);
    FlexGrid* list = page->fgList;
    const int row = list->FixedRows();
    list->setTextMatrix(row, frm室登録::ColName, QStringLiteral("事務室"));
    ASSERT_EQ(ProjectModel::Current().Rooms->Count(), 1);
    auto room = ProjectModel::Current().Rooms->ItemByIndex(1);
    list->setTextMatrix(row, frm室登録::ItemColumn(6), QStringLiteral("24"));
    ASSERT_FALSE(room->RoomCondition()->IsInherited(6));

    QAction* item = action("mnuEditSetCommonValue");
    ASSERT_NE(item, nullptr);
    list->setFocus();
    list->Select(row, frm室登録::ItemColumn(7));
    QApplication::processEvents();
    page->EditManager()->EditMenuRefresh();
    EXPECT_FALSE(item->isEnabled());
    list->Select(row, frm室登録::ItemColumn(6), row, frm室登録::ItemColumn(7));
    page->EditManager()->EditMenuRefresh();
    EXPECT_TRUE(item->isEnabled());

    item->trigger();
    EXPECT_TRUE(room->RoomCondition()->IsInherited(6));
    EXPECT_FALSE(item->isEnabled());
}

} // namespace
