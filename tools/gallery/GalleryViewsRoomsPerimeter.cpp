// The perimeter rooms of the rooms page on the fixture document: the
// perimeter-room picker "ペリメータ室の選択", opened for the first room with no
// perimeter room chosen, the heat-storage tab of the first interior room,
// whose depth is its perimeter room's, and the list's infiltration group.
#include "Gallery.h"
#include "GalleryFixture.h"

#include "calc/ProjectModel.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "pages/rooms/frmペリメータ室の選択.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"

#include <QAction>
#include <QComboBox>
#include <QTabBar>

#include <functional>

namespace {

QImage grabPerimeterPicker(GalleryContext& C)
{
    GalleryFixture fixture(C);
    if (!fixture.Open())
        return QImage();
    // The picker lists the rooms of the program's model: lend it the
    // fixture's.
    fixture.Lend();
    ProjectModel& m = ProjectModel::Current();
    QImage picture;
    if (m.Rooms && m.Rooms->Count() > 0) {
        frmペリメータ室の選択 picker;
        picker.LoadRooms(m.Rooms->ItemByIndex(1)->ID());
        picker.SetPerimeterRoomID(0);
        picture = GalleryContext::GrabShown(picker);
        picker.hide();
    }
    return picture.isNull() ? C.Fail(QStringLiteral("the fixture has no rooms")) : picture;
}

// The page on the fixture with the program's model lent the fixture's;
// Show sets the page up before the picture is taken.
QImage grabRoomsPage(GalleryContext& C, const std::function<bool(frm室登録&)>& Show, int Height)
{
    GalleryFixture fixture(C);
    if (!fixture.Open())
        return QImage();
    fixture.Lend();
    QImage picture;
    {
        frm室登録 page;
        page.resize(1280, Height);
        page.Load();
        if (Show(page))
            picture = GalleryContext::GrabShown(page);
        page.hide();
        page.Unload();
    }
    return picture.isNull() ? C.Fail(QStringLiteral("the fixture has no room for this view")) : picture;
}

bool showInteriorRoom(frm室登録& page)
{
    page.tbPageView->setChecked(true);
    page.ToolButtonClick(1);
    for (int r = page.fgList->FixedRows(); r < page.fgList->Rows(); ++r)
        if (auto room = page.GetRowRoom(r); room && room->DirHeatStoreZoneID() == 2) {
            page.fgList->setRow(r);
            page.ShowCurrentItem(r);
            break;
        }
    page.tabPageRoom->setCurrentIndex(2);
    page.TabClick(3);
    return page.CurrentRoom() && page.CurrentRoom()->DirHeatStoreZoneID() == 2;
}

// The list's infiltration group, the door-and-window column included.
bool showListInfiltration(frm室登録& page)
{
    page.tbListView->setChecked(true);
    page.ToolButtonClick(2);
    page.cboDrawListTitles->setCurrentIndex(4);
    page.ShowColumnGroup(4);
    page.fgList->setTopRow(page.fgList->FixedRows());
    return true;
}

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("rooms-page-3-heat-storage-interior"),
          [](GalleryContext& C) { return grabRoomsPage(C, showInteriorRoom, 400); });
    G.Add(QStringLiteral("rooms-list-infiltration"),
          [](GalleryContext& C) { return grabRoomsPage(C, showListInfiltration, 500); });
    G.Add(QStringLiteral("rooms-perimeter-picker"), [](GalleryContext& C) { return grabPerimeterPicker(C); });
}

const GalleryRegistration registration(registerViews);

} // namespace
