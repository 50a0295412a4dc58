// The output windows on the fixture document: the file-output dialog and
// the room and system pickers of the print range.
#include "Gallery.h"

#include "calc/ProjectModel.h"
#include "calc/clsSeriesSets.h"
#include "model/clsRooms.h"
#include "output/frmファイル出力.h"
#include "output/frm印刷室指定.h"
#include "output/frm印刷系統指定.h"
#include "support/FixtureBuilding.h"

#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The fixture document opened, its model lent to the program's model for
// the life of the object.
class OpenFixture
{
public:
    explicit OpenFixture(GalleryContext& C)
    {
        const QString document = C.FixtureDocument();
        if (document.isEmpty())
            return;
        building = std::make_unique<FixtureBuilding>(C.ProgramFolder());
        if (!building->Open(document)) {
            C.Fail(building->Error());
            building.reset();
            return;
        }
        ProjectModel& program = ProjectModel::Current();
        program.Rooms = std::move(building->Model().Rooms);
        program.SeriesSets = std::move(building->Model().SeriesSets);
    }
    ~OpenFixture()
    {
        if (!building)
            return;
        ProjectModel& program = ProjectModel::Current();
        building->Model().SeriesSets = std::move(program.SeriesSets);
        building->Model().Rooms = std::move(program.Rooms);
    }
    explicit operator bool() const { return building != nullptr; }

private:
    std::unique_ptr<FixtureBuilding> building;
};

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("output-file-output"), [](GalleryContext& C) {
        OpenFixture fixture(C);
        if (!fixture)
            return QImage();
        frmファイル出力 dialog;
        dialog.optPrintRoomSelect[1]->setChecked(true);
        const QImage picture = GalleryContext::GrabShown(dialog);
        dialog.hide();
        return picture;
    });
    G.Add(QStringLiteral("output-room-picker"), [](GalleryContext& C) {
        OpenFixture fixture(C);
        if (!fixture)
            return QImage();
        frm印刷室指定 picker(nullptr, ProjectModel::Current().Rooms.get());
        if (picker.List()->topLevelItemCount() > 1)
            picker.List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        const QImage picture = GalleryContext::GrabShown(picker);
        picker.hide();
        return picture;
    });
    G.Add(QStringLiteral("output-system-picker"), [](GalleryContext& C) {
        OpenFixture fixture(C);
        if (!fixture)
            return QImage();
        frm印刷系統指定 picker(nullptr, ProjectModel::Current().SeriesSets.get());
        picker.TickAll(true);
        const QImage picture = GalleryContext::GrabShown(picker);
        picker.hide();
        return picture;
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
