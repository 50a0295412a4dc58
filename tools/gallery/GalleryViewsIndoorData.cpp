// The indoor data page (document page 3) on the fixture document: one
// picture per tab and sub-tab, the schedule tab with its chart and one
// profile emphasised.
#include "Gallery.h"

#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "model/clsIndoorHeatSchedules.h"
#include "pages/data/frm屋内データ.h"
#include "platform/widgets/FlexGrid.h"
#include "support/FixtureBuilding.h"
#include "support/FakeMainWindow.h"

#include <QTabBar>

namespace {

struct View {
    int tab;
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
        G.Add(QLatin1String(v.name), [v](GalleryContext& C) {
            const QString document = C.FixtureDocument();
            if (document.isEmpty())
                return QImage();
            FixtureBuilding building(C.ProgramFolder());
            if (!building.Open(document))
                return C.Fail(building.Error());
            if (!ProjectModel::Current().ExpressionCalc)
                ProjectModel::Current().ExpressionCalc = std::make_unique<clsExpressionCalc>();
            FakeMainWindow main;
            frm屋内データ page;
            page.resize(1180, 760);
            page.Load();
            page.SelectTab(v.tab);
            if (v.tab == 2)
                page.SelectUnAirTab(v.subTab);
            if (v.tab == 3) {
                FlexGrid* list = page.fgIndoorHeatScheduleList;
                list->setRow(list->FixedRows() + 1);
                page.ShowCurrentSchedule();
                page.DrawScheduleChart(page.ScheduleOfRow(list->FixedRows() + 1), 3);
            }
            const QImage picture = GalleryContext::GrabShown(page);
            page.hide();
            page.Unload();
            return picture;
        });
    }
}

const GalleryRegistration registration(registerViews);

} // namespace
