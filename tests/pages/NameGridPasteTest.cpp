// Lines pasted by Ctrl+V onto the name cell of a grid with one row of names
// (the page view's names grid of the rooms page and of the common indoor
// conditions), onto the last rows of the common indoor conditions' list and
// onto its empty rows: the lines the grid has no row for, and the nameless
// lines that would leave a row of the list without its template, are named
// in one word with the reason, and the names the grid shows after the paste
// are those stored, shown again after the window's store, a save and a
// reopen.
#include "GridPasteKeys.h"
#include "NameGridWindows.h"


#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>

using namespace NameGridWindows;

namespace {

// The names a grid shows in column Col, in row order.
QStringList shownNames(const FlexGrid* Grid, int Col)
{
    QStringList names;
    for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r)
        if (!Grid->TextMatrix(r, Col).isEmpty())
            names << Grid->TextMatrix(r, Col);
    return names;
}

} // namespace

TEST(NameGridPaste, LinesPastedOntoNamesAreStoredOrNamedWithTheirReason)
{
    IndoorTestDocument doc;
    {
        RoomWithItsTemplate();
        ASSERT_TRUE(doc.SaveAndReopen());
    }
    const struct {
        const char* where;
        std::function<NameGridWindow()> open;
        int row; // the data row (from 1) of the name cell selected
        QString pasted;
        QString word;
        QStringList names; // the names shown after the paste
        int rows = 1;      // the rows of the name column selected from row on
    } cases[] = {
        {"rooms, the names grid", [] { return Rooms(false, 1); }, 1, U("会議室A\r\n\r\n会議室C\r\n"),
         U("貼り付ける 3 行のうち 1 行だけを貼り付けました。\n\nこの表には 1 行しかないため、貼り付ける 2～3 行目は貼り付けていません。"),
         {U("会議室A")}},
        {"common conditions, the names grid", [] { return Conditions(false); }, 1, U("条件A\r\n\r\n条件C\r\n"),
         U("貼り付ける 3 行のうち 1 行だけを貼り付けました。\n\nこの表には 1 行しかないため、貼り付ける 2～3 行目は貼り付けていません。"),
         {U("条件A")}},
        {"common conditions, the list's last two rows", [] { return Conditions(true); }, 99,
         U("条件1\r\n条件2\r\n条件3\r\n条件4\r\n条件5\r\n"),
         U("貼り付ける 5 行のうち 2 行だけを貼り付けました。\n\nこの表には 100 行までしか入らないため、貼り付ける 3～5 行目は貼り付けていません。"),
         {U("条件A"), U("条件1"), U("条件2")}},
        {"common conditions, the list view's last two rows", [] { return Conditions(true, true); }, 99,
         U("条件3\t\r\n条件4\r\n条件5\r\n"),
         U("貼り付ける 3 行のうち 1 行と、1 行の一部だけを貼り付けました。\n\n"
           "計算開始時刻は空にできないため、貼り付ける 1 行目の 2 番目の値は貼り付けていません。\n"
           "この表には 100 行までしか入らないため、貼り付ける 3 行目は貼り付けていません。"),
         {U("条件A"), U("条件1"), U("条件2"), U("条件3"), U("条件4")}},
        {"common conditions, two nameless lines onto the list's empty rows", [] { return Conditions(true); }, 10,
         U("\t26\r\n\t27\r\n"),
         U("貼り付ける 2 行は貼り付けていません。\n\n共通室内条件名がないため、貼り付ける 1～2 行目は貼り付けていません。"),
         {U("条件A"), U("条件1"), U("条件2"), U("条件3"), U("条件4")}},
        {"common conditions, a range of the list view reaching an empty row", [] { return Conditions(true, true); }, 6,
         U("条件B\r\n\r\n"),
         U("貼り付ける 2 行のうち 1 行だけを貼り付けました。\n\n共通室内条件名がないため、貼り付ける 2 行目は貼り付けていません。"),
         {U("条件A"), U("条件1"), U("条件2"), U("条件3"), U("条件4"), U("条件B")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        NameGridWindow o = c.open();
        QWidget* window = o.window.get();
        // A page takes Ctrl+V from the main window's Edit menu: bound here on
        // the page as the main window binds it.
        clsEditManager* manager = doc.main.EditManager();
        ASSERT_NE(manager, nullptr);
        PasteShortcut paste(window, manager);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        FlexGrid* g = o.grid;
        ASSERT_TRUE(g->isVisible());
        const int r = g->FixedRows() + c.row - 1;
        ASSERT_LT(r, g->Rows());
        QGuiApplication::clipboard()->setText(c.pasted);
        g->setFocus();
        QApplication::processEvents();
        g->Select(r, o.col, r + c.rows - 1, o.col);
        const auto boxes = doc.messages.Messages().size();
        doc.messages.Answer({MessageBoxService::OK});
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(doc.messages.Messages().size(), boxes + 1);
        EXPECT_EQ(doc.messages.Messages().last().prompt, c.word) << doc.messages.Messages().last().prompt.toStdString();
        const QStringList shown = shownNames(g, o.col);
        EXPECT_EQ(shown, c.names);

        o.storeAndClose();
        o = NameGridWindow();
        ASSERT_TRUE(doc.SaveAndReopen());
        NameGridWindow again = c.open();
        EXPECT_EQ(shownNames(again.grid, again.col), shown) << "stored and shown again";
        again.storeAndClose();
    }
}
