// The common room conditions page of the fixture document in its list and
// page views, the infiltration settings dialog of the entrance hall (window
// and door rows) and the two door-opening dialogs with a value chosen.
#include "Gallery.h"
#include "GalleryMainWindow.h"

#include "app/frmMain.h"
#include "calc/ProjectModel.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "pages/conditions/DoorOpeningTable.h"
#include "pages/conditions/frmすきま風のその他設定.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_冷房.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_暖房.h"
#include "pages/conditions/frm共通室内条件.h"

namespace {

// Registers views that each build their own main window on the fixture document, bring a page or
// dialog into a fixed state and return its picture. A view whose main window cannot be set up
// returns a null image, while a missing page or room condition goes through C.Fail with a message.
// The infiltration view looks up its condition in ProjectModel::Current() only after the main
// window exists.
constexpr int ConditionsPage = 5;

// The condition of the first room with door rows (the entrance hall), else
// that of the first template.
std::shared_ptr<clsRoomCondition> conditionWithDoors()
{
    // ItemByIndex counts from 1 here, so the loop runs up to and including Count().
    const clsRooms& rooms = *ProjectModel::Current().Rooms;
    for (std::int32_t i = 1; i <= rooms.Count(); ++i) {
        const auto room = rooms.ItemByIndex(i);
        // Rooms that are missing or have no condition are skipped. The two door counts are added,
        // so 0 of the first and 1 of the second is enough.
        if (room && room->RoomCondition()
            && room->RoomCondition()->DraftDoorCount(1) + room->RoomCondition()->DraftDoorCount(2) > 0)
            return room->RoomCondition();
    }
    const clsRoomCommons& commons = *ProjectModel::Current().RoomCommons;
    // With no template either, the result is null, which the infiltration view reports as a
    // failure.
    return commons.Count() > 0 ? commons.ItemByIndex(1)->RoomCondition() : nullptr;
}

QImage grabDialog(QWidget& Dialog)
{
    // The picture has to be taken before the dialog is hidden.
    const QImage picture = GalleryContext::GrabShown(Dialog);
    Dialog.hide();
    return picture;
}

void registerViews(Gallery& G)
{
    const std::pair<const char*, int> views[] = {{"page", 1}, {"list", 2}};
    for (const auto& [name, mode] : views) {
        G.Add(QStringLiteral("conditions-%1-view").arg(QLatin1String(name)), [mode](GalleryContext& C) {
            GalleryMainWindow main(C);
            if (!main)
                return QImage();
            auto* page = main.ShowPage<frm共通室内条件>(ConditionsPage);
            if (!page)
                return C.Fail(QStringLiteral("the conditions page was not shown"));
            page->SetViewMode(mode);
            return main.Grab();
        });
    }

    G.Add(QStringLiteral("conditions-infiltration-dialog"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        const auto condition = conditionWithDoors();
        if (!condition)
            return C.Fail(QStringLiteral("the fixture has no room condition"));
        // Declared after main and condition, the dialog is destroyed before both of them.
        frmすきま風のその他設定 dialog(main.Window());
        dialog.SetRoomCondition(condition);
        return grabDialog(dialog);
    });

    G.Add(QStringLiteral("conditions-door-opening-cooling"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        frmすきま風の扉開閉風量の選択_冷房 dialog(main.Window());
        const DoorOpeningTable& table = dialog.Table();
        // The IDs are read from the table's own headers, so the choice follows a position in the
        // table and not a fixed ID.
        dialog.SetSelection(table.RowHeader(3, 0).ID, table.ColHeader(1, 1).ID);
        return grabDialog(dialog);
    });

    G.Add(QStringLiteral("conditions-door-opening-heating"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        frmすきま風の扉開閉風量の選択_暖房 dialog(main.Window());
        const DoorOpeningTable& table = dialog.Table();
        // Four IDs are needed here, two from column 5 around two from row 4. The column comes
        // first, unlike in the cooling dialog.
        dialog.SetSelection(table.ColHeader(5, 0).ID, table.RowHeader(4, 0).ID, table.RowHeader(4, 1).ID,
                            table.ColHeader(5, 1).ID);
        return grabDialog(dialog);
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
