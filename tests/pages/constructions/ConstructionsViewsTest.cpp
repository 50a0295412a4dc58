// Every entry page of the constructions page, each picker and the viewer
// can be built and shown with a document open. With KEL_GRAB_DIR set the
// views are written there as PNG files to be looked at.
#include "pages/constructions/frm壁体材料の選択.h"
#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/constructions/frm庇タイプの選択.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/constructions/frm窓ガラス壁体の情報.h"

#include "ConstructionsTestDocument.h"

#include "ui/modProjectModuleWidgets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTabBar>
#include <QTest>

namespace {

// Shows the widget, renders it into an image and checks only that the image is not null. The check
// is an EXPECT, so one failed view does not stop the views after it.
void grab(QWidget& w, const QString& name)
{
    w.show();
    // Pending layout and paint events are handled here, so the picture is taken of the view as
    // shown.
    QApplication::processEvents();
    const QImage image = w.grab().toImage();
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    // Unset or empty, the variable gives an empty string and nothing is written; the null check
    // above still runs.
    const QString dir = qEnvironmentVariable("KEL_GRAB_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The world is declared first and so destroyed last, after the page, pickers and viewer that work
// on its document.
TEST(ConstructionsViews, EveryEntryPagePickerAndTheViewer)
{
    ConstructionsTestDocument world;
    ImageList pictures, icons;
    modProjectModule::LoadMaterialPictures(pictures, icons, QStringLiteral(KEL_SOURCE_DIR "/resources/pictures/materials"));
    world.main.ImageLists[QStringLiteral("ilsWallMaterialPictures")] = pictures;
    auto eaves = world.AddWall(1, T("E-01"));
    eaves->SetGlassRoofValue(4, T("1800"));
    WallLayerData layer;
    layer.BelongID = 1;
    layer.MaterialID = 7;
    layer.Name = T("コンクリート");
    // R is thickness in metres over λ: 0.150 / 1.6 = 0.0938, and for the board below 0.0125 / 0.22
    // = 0.0568.
    layer.Thick = T("150");
    layer.λ = T("1.6");
    layer.R = T("0.0938");
    layer.PictureFileTitle = T("concrete.svg");
    auto wall = world.AddWall(3, T("OW-01"));
    wall->AddLayer(layer);
    layer.MaterialID = 16;
    layer.Name = T("せっこうボード");
    layer.Thick = T("12.5");
    layer.λ = T("0.22");
    layer.R = T("0.0568");
    layer.PictureFileTitle = T("board.svg");
    wall->AddLayer(layer);
    wall->SetETDWallTypeID(3);
    wall->SetPictureOrientationID(1);
    // The totals agree with the two layers: 1/23 + 0.0938 + 0.0568 + 1/9 = 0.3052, and K = 1 /
    // 0.3052 = 3.28.
    for (int s = 1; s <= 3; ++s) {
        wall->Setα1(s, T("23"));
        wall->Setα2(s, T("9"));
        wall->SetRt(s, T("0.3052"));
        wall->SetK(s, T("3.28"));
    }

    auto ground = world.AddWall(8, T("GW-01"));
    // Only the thickness is set anew; the other fields carry over from the board layer.
    layer.Thick = T("200");
    ground->AddLayer(layer);
    ground->Setα1(1, T("9"));

    frm窓ガラス壁体 page;
    page.resize(1100, 720);
    page.Load();
    for (int kind = 1; kind <= 9; ++kind) {
        // Tabs count from 0 and kinds from 1, so kind 8 is on tab 7.
        page.tabPage->setCurrentIndex(kind - 1);
        // The world adds constructions of kinds 1, 3 and 8 only; for kind 2 one is made here if
        // none is current.
        if (kind == 2 && !page.CurrentWall)
            page.NewWallClick();
        grab(page, QStringLiteral("constructions-kind%1").arg(kind));
    }
    page.Unload();

    frm壁体材料の選択 materials;
    materials.SetCurrentSourceList(1);
    materials.SelectMaterial(7);
    grab(materials, QStringLiteral("material-picker"));
    materials.hide();
    frm壁体材料図の選択 picturePicker;
    picturePicker.SetPictureFileTitle(T("concrete.svg"));
    grab(picturePicker, QStringLiteral("picture-picker"));
    picturePicker.CancelPicture();
    frm庇タイプの選択 shapes;
    shapes.SetGlassRoofTypeID(2);
    grab(shapes, QStringLiteral("eave-type-picker"));
    shapes.CancelClick();
    frm窓ガラス壁体の情報 viewer;
    viewer.NewClass(nullptr, wall);
    grab(viewer, QStringLiteral("construction-viewer"));
    // The same viewer is switched from the layered wall to the eaves, so both displays are
    // grabbed.
    viewer.SelectWall(eaves);
    grab(viewer, QStringLiteral("construction-viewer-eaves"));
}
