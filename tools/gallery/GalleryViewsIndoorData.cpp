// The indoor data page (document page 3) on the fixture document: one
// picture per tab and sub-tab, the schedule tab with its chart and one
// profile emphasised; and the master-data dialog, one picture per tab.
#include "Gallery.h"
#include "GalleryFixture.h"
#include "GalleryMainWindow.h"

#include "app/frmMain.h"
#include "model/clsIndoorHeatSchedules.h"
#include "pages/data/frmマスターデータ.h"
#include "pages/data/frm屋内データ.h"
#include "platform/widgets/FlexGrid.h"
#include "support/FakeMainWindow.h"

#include <QTabBar>

namespace {

// Registers the views of the indoor data page and of the master-data dialog, each callback
// building everything it needs afresh. The page runs on a lent fixture model beside a
// FakeMainWindow, while the dialog gets a real main window. Both follow the same order: load,
// select the tab, fill in the state, grab the picture, hide, unload.
struct View {
    // Counts from 1, as SelectTab is called with it.
    int tab;
    // Used only when tab is 2; the 1 in the other rows has no effect.
    int subTab;
    const char* name;
};

void registerViews(Gallery& G)
{
    const View views[] = {
        {1, 1, "indoor-data-1-human-heat"},
        {2, 1, "indoor-data-2-temp-gap"},
        {2, 2, "indoor-data-3-room-temp"},
        {3, 1, "indoor-data-4-schedules"},
    };
    for (const View& v : views) {
        // The entry is copied into the callback, because the views array ends with this function.
        G.Add(QLatin1String(v.name), [v](GalleryContext& C) {
            GalleryFixture fixture(C);
            if (!fixture.Open())
                return QImage();
            // The page works on the program's model: lend it the fixture's.
            fixture.Lend();
            // Not passed to the page, but declared before it, so it exists for the page's whole
            // life.
            FakeMainWindow main;
            frm屋内データ page;
            page.resize(1180, 760);
            page.Load();
            page.SelectTab(v.tab);
            if (v.tab == 2)
                page.SelectUnAirTab(v.subTab);
            if (v.tab == 3) {
                FlexGrid* list = page.fgIndoorHeatScheduleList;
                // Data rows follow the fixed ones, so this is the second data row: with one fixed
                // row, row 2.
                list->setRow(list->FixedRows() + 1);
                page.ShowCurrentSchedule();
                // Drawn last, and for the same row that was made current above.
                page.DrawScheduleChart(page.ScheduleOfRow(list->FixedRows() + 1), 3);
            }
            const QImage picture = GalleryContext::GrabShown(page);
            page.hide();
            page.Unload();
            return picture;
        });
    }
}

void registerMasterDataViews(Gallery& G)
{
    const char* names[] = {"master-data-1-districts", "master-data-2-glass-classes", "master-data-3-materials"};
    for (int tab = 1; tab <= 3; ++tab) {
        G.Add(QLatin1String(names[tab - 1]), [tab](GalleryContext& C) {
            GalleryMainWindow main(C);
            if (!main)
                return QImage();
            frmマスターデータ dialog(main.Window());
            dialog.Load();
            dialog.SelectTab(tab);
            // A user row typed into the blank row, as the user enters one.
            auto enter = [](FlexGrid* g, const QList<std::pair<int, const char*>>& cells) {
                // The blank row is the last one.
                const int r = g->Rows() - 1;
                for (const auto& [col, text] : cells)
                    g->setTextMatrix(r, col, QString::fromUtf8(text));
                g->Select(r, 1);
                // Rows() is read again instead of reusing r, so a row added while the cells were
                // written is scrolled into view too.
                g->ShowCell(g->Rows() - 1, 1);
            };
            // Cells are written in list order, so column 8 is filled before columns 5 to 7.
            if (tab == 2)
                enter(dialog.fgGlassClass, {{1, "Low-E 複層ガラス (例)"}, {2, "ユーザー登録"}, {8, "0.95"}, {5, "0.85"},
                                            {6, "0.50"}, {7, "0.60"}, {12, "2.60"}, {13, "2.20"}});
            if (tab == 3)
                enter(dialog.fgMaterial, {{1, "杉板 (例)"}, {2, "0.12"}, {5, "wood.svg"}});
            const QImage picture = GalleryContext::GrabShown(dialog);
            dialog.hide();
            dialog.Unload();
            return picture;
        });
    }
}

const GalleryRegistration registration(registerViews);
// Objects in one file are initialised in order of definition, so the indoor data views are
// registered first.
const GalleryRegistration masterDataRegistration(registerMasterDataViews);

} // namespace
