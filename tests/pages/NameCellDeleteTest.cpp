// Delete, the Edit menu's key, on a selected (not editing) name cell of
// every grid that holds names: a room's number, name and floor in the list
// and in the page view's names grid, the common indoor conditions' name in
// the page view, the indoor data's work states, unconditioned rooms and
// adjacent rooms, a layer's material name, and the master data's glass
// classes and materials. (In the lists of common conditions and of heat
// schedules the name is all a row shows: Delete there deletes the row,
// after its question.) The name stays, the
// window says why with the word an empty paste gets, and the name is still
// there after the window's store, a save and a reopen.
#include "NameGridWindows.h"

#include "model/clsWall.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>

using namespace NameGridWindows;

TEST(NameCellDelete, DeleteOnANameCellKeepsTheNameAndSaysWhy)
{
    IndoorTestDocument doc;
    // A room, a template of the common indoor conditions and a construction
    // with one layer.
    {
        RoomWithItsTemplate();
        ProjectModel& m = ProjectModel::Current();
        auto wall = m.Walls->NewItem();
        wall->SetWallTypeID(3);
        wall->SetName(U("OW-01 外壁"));
        wall->AddLayer({1, 1, U("コンクリート"), QStringLiteral("150"), QStringLiteral("1.4"), QString(), QString()});
        m.Walls->Update(wall);
        ASSERT_TRUE(doc.SaveAndReopen());
    }
    // A glass class and a material of the user's own: the supplied ones
    // are locked.
    UserNameRows();
    const struct {
        const char* where;
        // The name's caption, which the word names.
        const char* what;
        std::function<NameGridWindow()> open;
    } cases[] = {
        {"rooms, the list's number", "室番号", [] { return Rooms(true, frm室登録::ColNumber); }},
        {"rooms, the list's name", "室名", [] { return Rooms(true, frm室登録::ColName); }},
        {"rooms, the list's floor", "階", [] { return Rooms(true, frm室登録::ColFloor); }},
        {"rooms, the names grid's name", "室名", [] { return Rooms(false, 1); }},
        {"rooms, the names grid's floor", "階", [] { return Rooms(false, 2); }},
        {"common conditions, the page view's name", "共通室内条件名", [] { return Conditions(false); }},
        {"indoor data, work states", "作業状態", [] { return Indoor(1, 0); }},
        {"indoor data, temperature-difference factors", "非空調室名", [] { return Indoor(2, 1); }},
        {"indoor data, adjacent-room temperatures", "隣室名", [] { return Indoor(2, 2); }},
        {"constructions, a layer's material", "材料名", [] { return Layers(); }},
        {"master data, glass classes", "ガラス種別名", [&] { return Master(doc.messages, true); }},
        {"master data, materials", "材料名", [&] { return Master(doc.messages, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        NameGridWindow o = c.open();
        QWidget* window = o.window.get();
        // A page takes Delete from the main window's Edit menu (Clear, which
        // the grid turns into a row delete when whole rows are selected):
        // bound here on the page as the main window binds it; the dialog has
        // its own. (Not the page's child: the page ends before the action.)
        QAction clear;
        if (!o.words) {
            clsEditManager* manager = doc.main.EditManager();
            ASSERT_NE(manager, nullptr);
            clear.setShortcut(QKeySequence(Qt::Key_Delete));
            QObject::connect(&clear, &QAction::triggered, [manager] { manager->EditClear(); });
            window->addAction(&clear);
            o.words = [&doc] { return doc.main.StatusMessages; };
        }
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        FlexGrid* g = o.grid;
        ASSERT_TRUE(g->isVisible());
        int r = g->FixedRows();
        while (r < g->Rows() && (g->TextMatrix(r, o.col).isEmpty() || o.wrapper->CellLocked(r, o.col)))
            ++r;
        ASSERT_LT(r, g->Rows()) << "a name to delete";
        const QString name = g->TextMatrix(r, o.col);

        g->setFocus();
        QApplication::processEvents();
        g->Select(r, o.col);
        QApplication::processEvents();
        doc.main.StatusMessages.clear();
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(g->EditWindow(), nullptr);
        EXPECT_EQ(g->TextMatrix(r, o.col), name);
        const QString word = QString::fromUtf8(c.what) + U("は空にできません。元の値のままです。");
        EXPECT_TRUE(o.words().contains(word)) << o.words().join(U(" | ")).toStdString();

        o.storeAndClose();
        o = NameGridWindow();
        ASSERT_TRUE(doc.SaveAndReopen());
        NameGridWindow again = c.open();
        EXPECT_EQ(again.grid->TextMatrix(r, again.col), name) << "stored and shown again";
        again.storeAndClose();
    }
}
