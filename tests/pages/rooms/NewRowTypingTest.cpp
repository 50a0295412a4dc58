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

// Tab along a room's row of the sheet, from its number to the row's end,
// with columns hidden by the column group and cells the row locks (the
// floor area a formula computes): it stops at every cell the user sees and
// can enter, in order, and nowhere else, then leaves the list; Shift+Tab
// walks the same stops back.
TEST_F(RoomsNewRow, TabAlongARowStopsOnlyAtCellsShownAndOpen)
{
    addRoom(QStringLiteral("101"), T("事務室"));
    open();
    showList();
    ShowPageActive(page.get());
    FlexGrid* list = page->fgList;
    const clsEditFlexGrid& w = wrapper(list);
    const int r = row(1);
    QList<int> open;
    bool passesHidden = false, passesLocked = false;
    for (int c = P::ColNumber + 1; c < list->Cols(); ++c) {
        const bool shown = !list->ColHidden(c) && list->ColWidth(c) > 0;
        passesHidden = passesHidden || !shown;
        passesLocked = passesLocked || (shown && !w.CellWritable(r, c));
        if (shown && w.CellWritable(r, c))
            open << c;
    }
    ASSERT_TRUE(passesHidden) << "the row has hidden columns to pass";
    ASSERT_TRUE(passesLocked) << "the row has locked cells to pass";
    ASSERT_FALSE(open.isEmpty());

    list->setFocus();
    list->Select(r, P::ColNumber);
    QApplication::processEvents();
    QList<int> stops;
    for (int i = 0; i <= list->Cols() && QApplication::focusWidget() == list; ++i) {
        QTest::keyClick(list, Qt::Key_Tab);
        if (QApplication::focusWidget() == list)
            stops << list->Col();
    }
    EXPECT_EQ(stops, open);
    EXPECT_NE(QApplication::focusWidget(), list) << "Tab from the last open cell leaves the list";

    list->setFocus();
    list->Select(r, open.last());
    QApplication::processEvents();
    QList<int> back;
    for (int i = 0; i <= list->Cols() && QApplication::focusWidget() == list; ++i) {
        QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
        if (QApplication::focusWidget() == list)
            back.prepend(list->Col());
    }
    QList<int> expected = open;
    expected.removeLast();
    expected.prepend(P::ColNumber);
    EXPECT_EQ(back, expected);
    page->hide();
}

} // namespace
