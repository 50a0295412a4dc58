// The rooms page in the main window: its Edit-menu item
// "共通室内条件の参照設定(&O)" follows the page's selection and runs the page's
// reference command; the required condition columns refuse to be emptied by
// the keys that reach them through the window's menu (Delete) and editors.

#include "MainWindowFixture.h"

#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"

#include <QLabel>
#include <QTest>

namespace {

// The rooms page of the started main window, in its list view.
frm室登録* roomsList(frmMain& w)
{
    w.ShowDocumentPage(6);
    auto* page = dynamic_cast<frm室登録*>(w.CurrentPage());
    if (!page || !QTest::qWaitForWindowActive(&w))
        return nullptr;
    page->tbListView->setChecked(true);
    page->ToolButtonClick(2);
    return page;
}

TEST_F(MainWindowTest, TheReferenceItemOfTheEditMenuFollowsTheRoomsPage)
{
    frmMain& w = start();
    frm室登録* page = roomsList(w);
    ASSERT_NE(page, nullptr);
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

// The rooms page marks its required columns in the page grids and in the
// list: the start and end hours and the dry bulb, relative and absolute
// humidity of summer and winter. Emptied with the keys a user presses (Delete on the
// cell; F2, Ctrl+A, Backspace and Enter in its editor), each keeps its value
// and the status bar names the item. The grid refuses the empty text itself:
// the cell is never emptied, so the document does not count as changed.
TEST_F(MainWindowTest, TheRoomsPageKeepsEveryRequiredItemAgainstTheKeys)
{
    frmMain& w = start();
    frm室登録* page = roomsList(w);
    ASSERT_NE(page, nullptr);
    const int row = page->fgList->FixedRows();
    page->fgList->setTextMatrix(row, frm室登録::ColName, QStringLiteral("事務室"));
    std::shared_ptr<clsRoom> room = page->GetRowRoom(row);
    ASSERT_TRUE(room);
    clsRoomCondition& c = *room->RoomCondition();
    // (A new document computes no autumn: its columns are hidden.)
    const int items[] = {1, 2, 6, 7, 8, 12, 13, 14};
    for (bool list : {true, false}) {
        (list ? page->tbListView : page->tbPageView)->setChecked(true);
        page->ToolButtonClick(list ? 2 : 1);
        // The page view shows the items on its tab 室内条件.
        if (!list)
            page->tabPageRoom->setCurrentIndex(1);
        QApplication::processEvents();
        for (int item : items) {
            FlexGrid* g = list ? page->fgList : page->PageGridOfItem(item);
            ASSERT_TRUE(g->isVisible()) << item;
            const int r = list ? row : g->FixedRows();
            const int col = list ? frm室登録::ItemColumn(item) : RoomConditionLayout::Item(item).PageColumn;
            const QString name = RoomConditionEntry::RequiredName(item);
            for (bool editor : {false, true}) {
                const std::string why = std::string(editor ? "editor" : "Delete") + ", item " + std::to_string(item)
                                        + (list ? ", list" : ", page");
                const QString cell = g->TextMatrix(r, col);
                const QString value = RoomConditionEntry::ItemText(c, item);
                ASSERT_FALSE(cell.isEmpty()) << why;
                g->setFocus();
                g->Select(r, col);
                QApplication::processEvents();
                // As just saved: a refused entry changes nothing to save.
                document()->DataAccess().SetModified(false);
                w.SetStatusMessage(QString());
                if (editor) {
                    QTest::keyClick(g, Qt::Key_F2);
                    QWidget* edit = g->EditWindow();
                    ASSERT_NE(edit, nullptr) << why;
                    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(edit, Qt::Key_Backspace);
                    QTest::keyClick(edit, Qt::Key_Return);
                } else {
                    QTest::keyClick(g, Qt::Key_Delete);
                }
                EXPECT_EQ(g->EditWindow(), nullptr) << why;
                EXPECT_EQ(g->TextMatrix(r, col), cell) << why;
                EXPECT_EQ(RoomConditionEntry::ItemText(c, item), value) << why;
                EXPECT_FALSE(document()->DataAccess().Modified()) << why;
                EXPECT_EQ(w.StatusMessageLabel()->text(), name + QStringLiteral("は空にできません。元の値のままです。"))
                    << why;
            }
        }
    }
}

} // namespace
