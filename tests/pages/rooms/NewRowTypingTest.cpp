// A room typed along the list's new row by real keys and input-method
// commits, in both views of the shown page: the number, Tab, the name, Tab,
// the floor make one room that holds each as typed, and the names grid of
// the page view shows the number the new row waits with.
#include "../PageWindow.h"
#include "RoomsPageHarness.h"
#include "support/UserEntry.h"

#include "model/clsRoom.h"
#include "model/clsRooms.h"

#include <QApplication>
#include <QTest>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class RoomsNewRow : public RoomsPageHarness
{
protected:
    // Text entered where the keys go now, by keys or by an input method.
    static void enter(const QString& Text, UserEntry::Route How)
    {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        UserEntry::Enter(to, How, Text);
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

TEST_F(RoomsNewRow, NumberTabNameTabFloorMakeOneRoomHoldingEachAsTyped)
{
    using UserEntry::Route;
    const struct {
        const char* why;
        bool pageView;
        Route how;
        const char* number;
        const char* name;
        const char* floor;
    } cases[] = {
        {"page view, keys", true, Route::Keys, "901", "RM", "5F"},
        {"page view, input method", true, Route::InputMethod, "902", "応接室", "５階"},
        {"list view, keys", false, Route::Keys, "903", "RM", "5F"},
        {"list view, input method", false, Route::InputMethod, "904", "会議室", "６階"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        close();
        doc.Rooms().Clear();
        addRoom(QStringLiteral("313"), T("倉庫"));
        open();
        c.pageView ? showPage() : showList();
        ShowPageActive(page.get());
        FlexGrid* list = page->fgList;
        list->setFocus();
        list->Select(row(2), P::ColNumber);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), list);

        // The number is typed by keys (an input method gives no digits
        // of its own here); the name and the floor as the case says.
        UserEntry::TypeKeys(list, QString::fromUtf8(c.number));
        tab();
        EXPECT_EQ(QApplication::focusWidget(), list) << "Tab stays in the row";
        EXPECT_EQ(list->Col(), P::ColName);
        if (c.pageView) {
            const auto& names = *page->fgRoomNames;
            EXPECT_EQ(names.TextMatrix(names.FixedRows(), 0), QString::fromUtf8(c.number))
                << "the names grid shows the number the row waits with";
        }
        enter(T(c.name), c.how);
        tab();
        EXPECT_EQ(list->Col(), P::ColFloor);
        enter(T(c.floor), c.how);
        tab();

        ASSERT_EQ(doc.Rooms().Count(), 2);
        const auto room = page->GetRowRoom(row(2));
        ASSERT_TRUE(room);
        EXPECT_EQ(room->Number(), QString::fromUtf8(c.number));
        EXPECT_EQ(room->Name(), T(c.name));
        EXPECT_EQ(room->FloorName(), T(c.floor));
        const auto above = page->GetRowRoom(row(1));
        ASSERT_TRUE(above);
        EXPECT_EQ(above->Number(), QStringLiteral("313"));
        EXPECT_EQ(above->Name(), T("倉庫"));
        page->hide();
    }
}

// Shift+Tab goes back along the row, and past the row's first cell the
// focus leaves the list as Tab does from its last.
TEST_F(RoomsNewRow, ShiftTabGoesBackAlongTheRowAndTheRowsEndsLeaveTheList)
{
    addRoom(QStringLiteral("101"), T("事務室"));
    open();
    showPage();
    ShowPageActive(page.get());
    FlexGrid* list = page->fgList;
    list->setFocus();
    list->Select(row(1), P::ColFloor);
    QApplication::processEvents();
    QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(list->Col(), P::ColName);
    QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(list->Col(), P::ColNumber);
    QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), list);
    list->setFocus();
    list->Select(row(1), P::ColFloor);
    QApplication::processEvents();
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), list) << "the page view's list shows no cell after the floor";
    page->hide();
}

} // namespace
