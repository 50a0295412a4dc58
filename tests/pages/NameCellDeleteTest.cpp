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
#include "data/IndoorTestDocument.h"

#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsWall.h"
#include "pages/conditions/frm共通室内条件.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/data/MasterDataTables.h"
#include "pages/data/frmマスターデータ.h"
#include "pages/data/frm屋内データ.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// A window open on the grid of a case.
struct Opened {
    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
    clsEditFlexGrid* wrapper = nullptr;
    int col = 0;
    // The row of the name; by default the first name the user may change.
    int row = -1;
    // The window's store of its edits, then its close.
    std::function<void()> storeAndClose;
    // The words the window showed; empty: the main window's status bar.
    std::function<QStringList()> words;
};

// A document page's store (DataUpdate) and close.
template <class Page>
std::function<void()> pageStore(Page* p)
{
    return [p] {
        bool cancel = true;
        p->DataUpdate(cancel);
        EXPECT_FALSE(cancel);
        p->hide();
        p->Unload();
    };
}

Opened rooms(bool list, int col)
{
    ProjectModel& m = ProjectModel::Current();
    m.Rooms->SetExpressionCalc(m.ExpressionCalc.get());
    auto page = std::make_unique<frm室登録>();
    page->Load();
    page->resize(1200, 800);
    Opened o;
    FlexGrid* l = page->fgList;
    l->Select(l->FixedRows(), frm室登録::ColName);
    if (list) {
        page->tbListView->setChecked(true);
        page->ToolButtonClick(2);
        o.grid = l;
    } else {
        page->tbPageView->setChecked(true);
        page->ToolButtonClick(1);
        o.grid = page->fgRoomNames;
    }
    o.col = col;
    o.wrapper = page->Wrapper(o.grid);
    o.storeAndClose = pageStore(page.get());
    o.window = std::move(page);
    return o;
}

Opened conditions()
{
    auto page = std::make_unique<frm共通室内条件>();
    page->Load();
    page->resize(1000, 700);
    Opened o;
    o.grid = page->fgRoomNames;
    o.col = 0;
    o.wrapper = page->Wrapper(o.grid);
    o.storeAndClose = pageStore(page.get());
    o.window = std::move(page);
    return o;
}

Opened indoor(int tab, int unAirTab)
{
    auto page = std::make_unique<frm屋内データ>();
    page->resize(1000, 700);
    page->Load();
    page->SelectTab(tab);
    if (unAirTab > 0)
        page->SelectUnAirTab(unAirTab);
    Opened o;
    FlexGrid* grids[] = {page->fgHumanHeat, unAirTab == 2 ? page->fgUnAirConRoomTemp : page->fgUnAirConRoomTempGap,
                         page->fgIndoorHeatScheduleList};
    o.grid = grids[tab - 1];
    o.col = 1;
    o.wrapper = page->Wrapper(o.grid);
    o.storeAndClose = pageStore(page.get());
    o.window = std::move(page);
    return o;
}

Opened layers()
{
    auto page = std::make_unique<frm窓ガラス壁体>();
    page->resize(1000, 700);
    page->Load();
    page->tabPage->setCurrentIndex(2);
    Opened o;
    o.grid = page->fgWallMaterials;
    o.col = 2;
    o.wrapper = page->EditManager()->GetEditFlexGrid(o.grid);
    o.storeAndClose = pageStore(page.get());
    o.window = std::move(page);
    return o;
}

Opened master(ScriptedMessageBox& messages, bool glass)
{
    auto dialog = std::make_unique<frmマスターデータ>();
    dialog->Load();
    dialog->SelectTab(glass ? 2 : 3);
    Opened o;
    o.grid = glass ? dialog->fgGlassClass : dialog->fgMaterial;
    o.col = glass ? int(MasterDataTables::GlassName) : int(MasterDataTables::MaterialName);
    o.wrapper = dialog->Wrapper(o.grid);
    frmマスターデータ* d = dialog.get();
    // Nothing changed: the dialog closes without its save question.
    o.storeAndClose = [d, &messages] {
        const qsizetype asked = messages.Messages().size();
        EXPECT_TRUE(d->CloseClick());
        EXPECT_EQ(messages.Messages().size(), asked) << "no save question";
        d->Unload();
    };
    o.words = [d] { return QStringList{d->stb->currentMessage()}; };
    o.window = std::move(dialog);
    return o;
}

} // namespace

TEST(NameCellDelete, DeleteOnANameCellKeepsTheNameAndSaysWhy)
{
    IndoorTestDocument doc;
    // A room, a template of the common indoor conditions and a construction
    // with one layer.
    {
        ProjectModel& m = ProjectModel::Current();
        auto common = m.RoomCommons->NewItem();
        common->SetName(U("会議室"));
        m.RoomCommons->Update(common);
        auto room = m.Rooms->NewItem();
        room->SetNumber(QStringLiteral("101"));
        room->SetName(U("事務室"));
        room->SetFloorName(U("1F"));
        room->SetConditionClassID(common->ID());
        m.Rooms->Update(room);
        auto wall = m.Walls->NewItem();
        wall->SetWallTypeID(3);
        wall->SetName(U("OW-01 外壁"));
        wall->AddLayer({1, 1, U("コンクリート"), QStringLiteral("150"), QStringLiteral("1.4"), QString(), QString()});
        m.Walls->Update(wall);
        ASSERT_TRUE(doc.SaveAndReopen());
    }
    // A glass class and a material of the user's own: the supplied ones
    // are locked.
    {
        QList<MasterDataTables::Row> glass{
            {0, false, {U("自社ガラス"), QString(), QString(), QStringLiteral("1"), QStringLiteral("0.8"),
                        QStringLiteral("0.5"), QStringLiteral("0.6"), QStringLiteral("0.9"), QString(), QString(),
                        QString(), QStringLiteral("5.8"), QStringLiteral("4.2")}}};
        QList<MasterDataTables::Row> materials{
            {0, false, {U("自社断熱材"), QStringLiteral("0.04"), QString(), QStringLiteral("False"), QString()}}};
        MasterDataTables::SaveUserRows(clsDataUser::Current()->rsガラス種別, MasterDataTables::GlassClasses(), glass);
        MasterDataTables::SaveUserRows(clsDataUser::Current()->rs壁体材料, MasterDataTables::Materials(), materials);
    }
    const struct {
        const char* where;
        // The name's caption, which the word names.
        const char* what;
        std::function<Opened()> open;
    } cases[] = {
        {"rooms, the list's number", "室番号", [] { return rooms(true, frm室登録::ColNumber); }},
        {"rooms, the list's name", "室名", [] { return rooms(true, frm室登録::ColName); }},
        {"rooms, the list's floor", "階", [] { return rooms(true, frm室登録::ColFloor); }},
        {"rooms, the names grid's name", "室名", [] { return rooms(false, 1); }},
        {"rooms, the names grid's floor", "階", [] { return rooms(false, 2); }},
        {"common conditions, the page view's name", "共通室内条件名", [] { return conditions(); }},
        {"indoor data, work states", "作業状態", [] { return indoor(1, 0); }},
        {"indoor data, temperature-difference factors", "非空調室名", [] { return indoor(2, 1); }},
        {"indoor data, adjacent-room temperatures", "隣室名", [] { return indoor(2, 2); }},
        {"constructions, a layer's material", "材料名", [] { return layers(); }},
        {"master data, glass classes", "ガラス種別名", [&] { return master(doc.messages, true); }},
        {"master data, materials", "材料名", [&] { return master(doc.messages, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Opened o = c.open();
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
        o = Opened();
        ASSERT_TRUE(doc.SaveAndReopen());
        Opened again = c.open();
        EXPECT_EQ(again.grid->TextMatrix(r, again.col), name) << "stored and shown again";
        again.storeAndClose();
    }
}
