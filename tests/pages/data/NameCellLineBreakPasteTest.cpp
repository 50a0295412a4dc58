// What a spreadsheet copies for an empty cell (CR LF), pasted by Ctrl+V onto
// a selected (not editing) name cell of every grid that holds names of the
// common indoor conditions (the list and the page view's name), the indoor
// data (work states, the two unconditioned-room tables, the heat schedules)
// and the master-data dialog (a user's glass class and material): the name
// stays as it was and the window says why.
#include "IndoorTestDocument.h"

#include "model/clsRoomCommon.h"
#include "pages/conditions/frm共通室内条件.h"
#include "pages/data/MasterDataTables.h"
#include "pages/data/frmマスターデータ.h"
#include "pages/data/frm屋内データ.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStatusBar>
#include <QTest>

#include <functional>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// A window open on the grid of a case.
struct Opened {
    std::unique_ptr<QWidget> window;
    std::function<void()> unload;
    FlexGrid* grid = nullptr;
    clsEditFlexGrid* wrapper = nullptr;
    int col = 0;
    // The words the window showed (the page's in the main window's status
    // bar, the dialog's in its own).
    std::function<QStringList()> words;
};

Opened conditions(IndoorTestDocument& doc, bool list)
{
    auto page = std::make_unique<frm共通室内条件>(doc.main.Window());
    page->Load();
    // A window of its own, so that it can be active.
    page->setParent(nullptr);
    page->resize(1000, 700);
    Opened o;
    o.grid = list ? page->fgList : page->fgRoomNames;
    o.col = list ? 1 : 0;
    o.wrapper = page->Wrapper(o.grid);
    frm共通室内条件* p = page.get();
    o.unload = [p] { p->Unload(); };
    o.window = std::move(page);
    return o;
}

Opened indoor(IndoorTestDocument& doc, int tab, int unAirTab)
{
    (void)doc;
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
    frm屋内データ* p = page.get();
    o.unload = [p] { p->Unload(); };
    o.window = std::move(page);
    return o;
}

Opened master(IndoorTestDocument& doc, bool glass)
{
    (void)doc;
    auto dialog = std::make_unique<frmマスターデータ>();
    dialog->Load();
    dialog->SelectTab(glass ? 2 : 3);
    Opened o;
    o.grid = glass ? dialog->fgGlassClass : dialog->fgMaterial;
    o.col = glass ? int(MasterDataTables::GlassName) : int(MasterDataTables::MaterialName);
    o.wrapper = dialog->Wrapper(o.grid);
    frmマスターデータ* d = dialog.get();
    o.unload = [d] { d->Unload(); };
    o.words = [d] { return QStringList{d->stb->currentMessage()}; };
    o.window = std::move(dialog);
    return o;
}

} // namespace

TEST(NameCellLineBreakPaste, APastedLineBreakLeavesEveryNameAsItWasAndSaysWhy)
{
    IndoorTestDocument doc;
    // A template of the common indoor conditions.
    {
        clsRoomCommons& commons = *ProjectModel::Current().RoomCommons;
        auto common = commons.NewItem();
        common->SetName(U("事務室"));
        commons.Update(common);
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
        {"common conditions, the list's name", "共通室内条件名", [&] { return conditions(doc, true); }},
        {"common conditions, the page view's name", "共通室内条件名", [&] { return conditions(doc, false); }},
        {"indoor data, work states", "作業状態", [&] { return indoor(doc, 1, 0); }},
        {"indoor data, temperature-difference factors", "非空調室名", [&] { return indoor(doc, 2, 1); }},
        {"indoor data, adjacent-room temperatures", "隣室名", [&] { return indoor(doc, 2, 2); }},
        {"indoor data, heat schedules", "室内発熱スケジュール名", [&] { return indoor(doc, 3, 0); }},
        {"master data, glass classes", "ガラス種別名", [&] { return master(doc, true); }},
        {"master data, materials", "材料名", [&] { return master(doc, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Opened o = c.open();
        QWidget* window = o.window.get();
        // A page takes Ctrl+V from the main window's Edit menu: bound here on
        // the page as the main window binds it; the dialog has its own.
        QAction paste(window);
        if (!o.words) {
            clsEditManager* manager = doc.main.EditManager();
            ASSERT_NE(manager, nullptr);
            paste.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
            QObject::connect(&paste, &QAction::triggered, [manager] { manager->EditPaste(); });
            window->addAction(&paste);
            o.words = [&doc] { return doc.main.StatusMessages; };
        }
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        FlexGrid* g = o.grid;
        ASSERT_TRUE(g->isVisible());
        // The first name the user may change.
        int r = g->FixedRows();
        while (r < g->Rows() && (g->TextMatrix(r, o.col).isEmpty() || o.wrapper->CellLocked(r, o.col)))
            ++r;
        ASSERT_LT(r, g->Rows()) << "a name to paste onto";
        const QString name = g->TextMatrix(r, o.col);
        // A line break alone leaves the name empty, which a name refuses.
        const QString word = QString::fromUtf8(c.what) + U("は空にできません。元の値のままです。");

        // Copied elsewhere, then the grid.
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\n"));
        g->setFocus();
        QApplication::processEvents();
        g->Select(r, o.col);
        doc.main.StatusMessages.clear();
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(g->EditWindow(), nullptr);
        EXPECT_EQ(g->TextMatrix(r, o.col), name);
        EXPECT_TRUE(o.words().contains(word)) << o.words().join(U(" | ")).toStdString();
        window->hide();
        o.unload();
    }
}
