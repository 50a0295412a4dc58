// The constructions page of the fixture document: the entry page of each of
// the nine kinds, the eaves page with each eave shape, the three pickers (material, material picture, eave type)
// and the construction viewer on a wall and on an eave.
#include "Gallery.h"
#include "GalleryMainWindow.h"

#include "app/frmMain.h"
#include "calc/ProjectModel.h"
#include "data/modDataConstants.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/frm壁体材料の選択.h"
#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/constructions/frm庇タイプの選択.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/constructions/frm窓ガラス壁体の情報.h"

#include <QLabel>
#include <QTabBar>

#include <functional>

namespace {

constexpr int ConstructionsPage = 4;

// The first construction of a kind in the catalogue.
std::shared_ptr<clsWall> firstOfKind(int Kind)
{
    const clsWalls& walls = *ProjectModel::Current().Walls;
    for (std::int32_t i = 1; i <= walls.Count(); ++i) {
        if (auto wall = walls.ItemByIndex(i); wall && wall->WallTypeID() == Kind)
            return wall;
    }
    return nullptr;
}

// Shows Dialog (owned by the main window) as the user sees it and hides it.
QImage grabDialog(QWidget& Dialog)
{
    const QImage picture = GalleryContext::GrabShown(Dialog);
    Dialog.hide();
    return picture;
}

// The main window on the constructions page with the entry page of Kind,
// readied by Prepare before the picture is taken.
QImage grabKind(GalleryContext& C, int Kind, const std::function<void(frm窓ガラス壁体&)>& Prepare)
{
    GalleryMainWindow main(C);
    if (!main)
        return QImage();
    auto* page = main.ShowPage<frm窓ガラス壁体>(ConstructionsPage);
    if (!page)
        return C.Fail(QStringLiteral("the constructions page was not shown"));
    page->tabPage->setCurrentIndex(Kind - 1);
    Prepare(*page);
    return main.Grab();
}

void registerViews(Gallery& G)
{
    const char* kinds[] = {"eaves", "window-glass", "outer-wall", "roof", "piloti-floor",
                           "inner-wall", "ceiling-floor", "underground-wall", "ground-floor"};
    for (int kind = 1; kind <= 9; ++kind) {
        G.Add(QStringLiteral("constructions-kind%1-%2").arg(kind).arg(QLatin1String(kinds[kind - 1])),
              [kind](GalleryContext& C) { return grabKind(C, kind, [](frm窓ガラス壁体&) {}); });
    }

    // The eaves page with each of the other eave shapes, as the page shows
    // a shape once it is chosen: its picture with the labels on their
    // dimensions and the dimension columns it uses.
    for (int shape = 2; shape <= 7; ++shape) {
        G.Add(QStringLiteral("constructions-kind1-eaves-shape%1").arg(shape), [shape](GalleryContext& C) {
            return grabKind(C, 1, [shape](frm窓ガラス壁体& page) {
                page.ShowGlassRoofPicture(shape);
                page.ShowEavesValueColumns(shape);
                page.lblGlassRoofTypeName->setText(modDataConstants::ConstantName(1004, shape));
            });
        });
    }

    G.Add(QStringLiteral("constructions-material-picker"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        frm壁体材料の選択 picker(main.Window());
        picker.SetCurrentSourceList(1);
        picker.SelectMaterial(7);
        return grabDialog(picker);
    });
    G.Add(QStringLiteral("constructions-material-picture-picker"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        frm壁体材料図の選択 picker(main.Window());
        picker.SetPictureFileTitle(QStringLiteral("concrete.svg"));
        const QImage picture = GalleryContext::GrabShown(picker);
        picker.CancelPicture();
        return picture;
    });
    G.Add(QStringLiteral("constructions-eave-type-picker"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        frm庇タイプの選択 picker(main.Window());
        picker.SetGlassRoofTypeID(2);
        const QImage picture = GalleryContext::GrabShown(picker);
        picker.CancelClick();
        return picture;
    });
    const std::pair<const char*, int> viewed[] = {{"wall", 3}, {"eaves", 1}};
    for (const auto& [name, kind] : viewed) {
        G.Add(QStringLiteral("constructions-viewer-%1").arg(QLatin1String(name)), [kind](GalleryContext& C) {
            GalleryMainWindow main(C);
            if (!main)
                return QImage();
            const auto wall = firstOfKind(kind);
            if (!wall)
                return C.Fail(QStringLiteral("the fixture has no construction of kind %1").arg(kind));
            frm窓ガラス壁体の情報 viewer;
            viewer.NewClass(main.Window(), wall);
            return grabDialog(viewer);
        });
    }
}

const GalleryRegistration registration(registerViews);

} // namespace
