// The perimeter rooms of the rooms page on the fixture document: the
// perimeter-room picker "ペリメータ室の選択", opened for the first room with no
// perimeter room chosen, and the heat-storage tab of the first interior room,
// whose depth is its perimeter room's.
#include "Gallery.h"

#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "pages/rooms/frmペリメータ室の選択.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "support/FixtureBuilding.h"

#include <QAction>
#include <QTabBar>

namespace {

QImage grabPerimeterPicker(GalleryContext& C)
{
    const QString document = C.FixtureDocument();
    if (document.isEmpty())
        return QImage();
    FixtureBuilding building(C.ProgramFolder());
    if (!building.Open(document))
        return C.Fail(building.Error());
    // The picker lists the rooms of the program's model: lend it the
    // fixture's.
    ProjectModel& m = ProjectModel::Current();
    ProjectModel& f = building.Model();
    auto swapModels = [&] {
        std::swap(m.Walls, f.Walls);
        std::swap(m.RoomCommons, f.RoomCommons);
        std::swap(m.Rooms, f.Rooms);
    };
    swapModels();
    QImage picture;
    if (m.Rooms && m.Rooms->Count() > 0) {
        frmペリメータ室の選択 picker;
        picker.LoadRooms(m.Rooms->ItemByIndex(1)->ID());
        picker.SetPerimeterRoomID(0);
        picture = GalleryContext::GrabShown(picker);
        picker.hide();
    }
    swapModels();
    return picture.isNull() ? C.Fail(QStringLiteral("the fixture has no rooms")) : picture;
}

QImage grabInteriorRoom(GalleryContext& C)
{
    const QString document = C.FixtureDocument();
    if (document.isEmpty())
        return QImage();
    FixtureBuilding building(C.ProgramFolder());
    if (!building.Open(document))
        return C.Fail(building.Error());
    ProjectModel& m = ProjectModel::Current();
    ProjectModel& f = building.Model();
    auto swapModels = [&] {
        std::swap(m.IndoorHeatSchedules, f.IndoorHeatSchedules);
        std::swap(m.Walls, f.Walls);
        std::swap(m.RoomCommons, f.RoomCommons);
        std::swap(m.Rooms, f.Rooms);
        std::swap(m.SeriesSets, f.SeriesSets);
        std::swap(m.ExpressionCalc, f.ExpressionCalc);
    };
    swapModels();
    if (!m.ExpressionCalc)
        m.ExpressionCalc = std::make_unique<clsExpressionCalc>();
    QImage picture;
    {
        frm室登録 page;
        page.resize(1280, 400);
        page.Load();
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
        if (page.CurrentRoom() && page.CurrentRoom()->DirHeatStoreZoneID() == 2)
            picture = GalleryContext::GrabShown(page);
        page.hide();
        page.Unload();
    }
    swapModels();
    return picture.isNull() ? C.Fail(QStringLiteral("the fixture has no interior room")) : picture;
}

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("rooms-page-3-heat-storage-interior"), [](GalleryContext& C) { return grabInteriorRoom(C); });
    G.Add(QStringLiteral("rooms-perimeter-picker"), [](GalleryContext& C) { return grabPerimeterPicker(C); });
}

const GalleryRegistration registration(registerViews);

} // namespace
