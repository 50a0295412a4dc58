// The systems page of the fixture document with a perimeter system chosen,
// once for each tab of its zone list, and the system picker as the move of
// a system opens it.
#include "Gallery.h"
#include "GalleryMainWindow.h"

#include "app/frmMain.h"
#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/frm系統の選択.h"
#include "pages/data/frm系統登録.h"

#include <QTabBar>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int SystemsPage = 7;

// Chooses the first system of the tree that has no systems below it (a
// system that holds room load zones); false when there is none.
bool chooseLeafSystem(frm系統登録& Page)
{
    for (QTreeWidgetItemIterator it(Page.tvwTree); *it; ++it) {
        if ((*it)->childCount() == 0 && (*it)->parent()) {
            Page.tvwTree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

void registerViews(Gallery& G)
{
    const char* tabs[] = {"whole-room", "room-and-fresh-air", "gains-directions-fresh-air"};
    for (int tab = 0; tab < 3; ++tab) {
        G.Add(QStringLiteral("systems-zones-%1-%2").arg(tab + 1).arg(QLatin1String(tabs[tab])),
              [tab](GalleryContext& C) {
                  GalleryMainWindow main(C);
                  if (!main)
                      return QImage();
                  auto* page = main.ShowPage<frm系統登録>(SystemsPage);
                  if (!page)
                      return C.Fail(QStringLiteral("the systems page was not shown"));
                  if (!chooseLeafSystem(*page))
                      return C.Fail(QStringLiteral("the fixture has no system with zones"));
                  page->tabList->setCurrentIndex(tab);
                  return main.Grab();
              });
    }

    G.Add(QStringLiteral("systems-picker"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        auto* page = main.ShowPage<frm系統登録>(SystemsPage);
        if (!page)
            return C.Fail(QStringLiteral("the systems page was not shown"));
        if (!chooseLeafSystem(*page))
            return C.Fail(QStringLiteral("the fixture has no system with zones"));
        QImage picture;
        const auto previous = frm系統登録::SetSeriesPickerShow([&picture](frm系統の選択& picker) {
            picture = GalleryContext::GrabShown(picker);
            picker.hide();
        });
        page->cmdTreeMove_Click();
        frm系統登録::SetSeriesPickerShow(previous);
        if (picture.isNull())
            return C.Fail(QStringLiteral("the system picker did not open"));
        return picture;
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
