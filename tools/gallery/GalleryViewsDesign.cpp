// The design-conditions page of the fixture document: page 1 (design
// conditions) on each of its tabs, page 2 (climate data) on each of its
// tabs, and the calculation-hour picker opened from the calculation
// conditions.
#include "Gallery.h"
#include "GalleryMainWindow.h"

#include "app/frmMain.h"
#include "pages/design/frm計算時刻の選択.h"
#include "pages/design/frm設計条件.h"

#include <QTabBar>

namespace {

void registerViews(Gallery& G)
{
    const char* conditionTabs[] = {"weather-and-azimuth", "calculation"};
    for (int tab = 0; tab < 2; ++tab) {
        G.Add(QStringLiteral("design-conditions-%1-%2").arg(tab + 1).arg(QLatin1String(conditionTabs[tab])),
              [tab](GalleryContext& C) {
                  GalleryMainWindow main(C);
                  if (!main)
                      return QImage();
                  auto* page = main.ShowPage<frm設計条件>(1);
                  if (!page)
                      return C.Fail(QStringLiteral("the design-conditions page was not shown"));
                  page->tabPageAreaPoint->setCurrentIndex(tab);
                  return main.Grab();
              });
    }

    const char* climateTabs[] = {"temperature-humidity", "glass-solar-gain", "sun-position",
                                 "etd", "ground-temperature", "directional-storage"};
    for (int tab = 0; tab < 6; ++tab) {
        G.Add(QStringLiteral("design-climate-%1-%2").arg(tab + 1).arg(QLatin1String(climateTabs[tab])),
              [tab](GalleryContext& C) {
                  GalleryMainWindow main(C);
                  if (!main)
                      return QImage();
                  auto* page = main.ShowPage<frm設計条件>(2);
                  if (!page)
                      return C.Fail(QStringLiteral("the climate-data page was not shown"));
                  if (tab >= page->tabPageAreaData->count())
                      return C.Fail(QStringLiteral("the climate-data page has no tab %1").arg(tab + 1));
                  page->tabPageAreaData->setCurrentIndex(tab);
                  return main.Grab();
              });
    }

    // The picker of the cooling hours (first row of the calculation
    // conditions), as its cell button opens it.
    G.Add(QStringLiteral("design-calculation-hour-picker"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        auto* page = main.ShowPage<frm設計条件>(1);
        if (!page)
            return C.Fail(QStringLiteral("the design-conditions page was not shown"));
        page->tabPageAreaPoint->setCurrentIndex(1);
        QImage picture;
        page->RunCalcTimePicker = [&picture](frm計算時刻の選択& picker) {
            picture = GalleryContext::GrabShown(picker);
            picker.cmdCancel_Click();
        };
        page->fgCalcCondition_CellButtonClick(1, 2);
        if (picture.isNull())
            return C.Fail(QStringLiteral("the hour picker did not open"));
        return picture;
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
