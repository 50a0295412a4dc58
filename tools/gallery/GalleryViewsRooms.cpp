// The rooms page "室登録" on the fixture document: the list view and the page
// view with each of its three tabs, and the walls tab once more with the
// outer walls keeping their windows' area ("窓ガラス面積を差引かない").
#include "Gallery.h"
#include "GalleryFixture.h"

#include "calc/ProjectModel.h"
#include "model/clsRoom.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "support/FixtureBuilding.h"

#include <QAction>
#include <QTabBar>

namespace {

// LeftCol > 0: the list scrolled sideways to that column once shown.
// KeepGlass: the walls that subtract their windows' area keep it instead.
QImage grabRoomsPage(GalleryContext& C, int View, int Tab, int LeftCol = 0, bool KeepGlass = false)
{
    GalleryFixture fixture(C);
    if (!fixture.Open())
        return QImage();
    // The page works on the program's model: lend it the fixture's.
    fixture.Lend();
    if (KeepGlass)
        for (const auto& room : *ProjectModel::Current().Rooms)
            for (const auto& wall : *room->RoomWalls())
                if (wall->OuterWallGlassCalcID() == 1)
                    wall->SetOuterWallGlassCalcID(2);
    frm室登録 page;
    page.resize(1280, 760);
    page.Load();
    (View == 1 ? page.tbPageView : page.tbListView)->setChecked(true);
    page.ToolButtonClick(View);
    if (View == 1) {
        page.fgList->setRow(page.fgList->FixedRows());
        page.ShowCurrentItem(page.fgList->Row());
        page.tabPageRoom->setCurrentIndex(Tab - 1);
        page.TabClick(Tab);
    }
    if (LeftCol > 0) {
        GalleryContext::GrabShown(page);
        page.fgList->Select(page.fgList->FixedRows() + 2, LeftCol);
        page.fgList->setLeftCol(LeftCol);
    }
    const QImage picture = GalleryContext::GrabShown(page);
    page.hide();
    page.Unload();
    return picture;
}

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("rooms-list"), [](GalleryContext& C) { return grabRoomsPage(C, 2, 1); });
    G.Add(QStringLiteral("rooms-list-scrolled"), [](GalleryContext& C) { return grabRoomsPage(C, 2, 1, 25); });
    const char* tabs[] = {"walls", "conditions", "heat-storage"};
    for (int tab = 1; tab <= 3; ++tab)
        G.Add(QStringLiteral("rooms-page-%1-%2").arg(tab).arg(QLatin1String(tabs[tab - 1])),
              [tab](GalleryContext& C) { return grabRoomsPage(C, 1, tab); });
    G.Add(QStringLiteral("rooms-page-1-walls-glass-kept"), [](GalleryContext& C) { return grabRoomsPage(C, 1, 1, 0, true); });
}

const GalleryRegistration registration(registerViews);

} // namespace

// ------------------------------------------------------------------------
// The room-wall picker on the fixture catalogue: an outer wall facing south
// with its window-area rule, and an inner wall with its unconditioned
// neighbour.

#include "model/WallTypeID.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/frm窓ガラス壁体の選択.h"

#include <QTreeWidget>

namespace {

QImage grabWallPicker(GalleryContext& C, int Direction, int Kind)
{
    GalleryFixture fixture(C);
    if (!fixture.Open())
        return QImage();
    ProjectModel& m = ProjectModel::Current();
    ProjectModel& f = fixture.Building().Model();
    std::swap(m.Walls, f.Walls);
    QImage picture;
    {
        frm窓ガラス壁体の選択 dlg;
        dlg.SetContinuousMode(false);
        dlg.ClickItem(dlg.lvwDirList, QStringLiteral("K%1").arg(Direction));
        for (const auto& wall : m.Walls->ItemEnum())
            if (wall->WallTypeID() == Kind) {
                dlg.ClickItem(dlg.lvwWallList, QStringLiteral("K%1").arg(wall->ID()));
                break;
            }
        picture = GalleryContext::GrabShown(dlg);
        dlg.hide();
    }
    std::swap(m.Walls, f.Walls);
    return picture;
}

void registerWallViews(Gallery& G)
{
    G.Add(QStringLiteral("room-wall-picker-outer-wall"),
          [](GalleryContext& C) { return grabWallPicker(C, 7, WallTypeOuterWall); });
    G.Add(QStringLiteral("room-wall-picker-inner-wall"),
          [](GalleryContext& C) { return grabWallPicker(C, 0, WallTypeInnerWall); });
}

const GalleryRegistration wallRegistration(registerWallViews);

} // namespace
