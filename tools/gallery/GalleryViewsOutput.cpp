// The output windows on the fixture document: the load check page (table
// and chart of each season), the print dialog (both tabs and its printer
// list opened), the progress
// window, the file-output dialog, the room and system pickers of the print
// range and the two print hour pickers.
#include "Gallery.h"
#include "GalleryFixture.h"

#include "calc/ProjectModel.h"
#include "calc/clsSeriesSets.h"
#include "model/clsRooms.h"
#include "calc/AutumnSwitch.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommons.h"
#include "model/clsWalls.h"
#include "output/frmファイル出力.h"
#include "output/frm印刷.h"
#include "output/frm印刷中.h"
#include "output/frm印刷時刻の選択_冷房.h"
#include "output/frm印刷時刻の選択_暖房.h"
#include "output/frm負荷確認.h"
#include "output/frm印刷室指定.h"
#include "output/frm印刷系統指定.h"
#include "support/FixtureBuilding.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The load check page of a south office for a season tab, as table or chart.
QImage loadCheck(GalleryContext& C, int Tab, bool Chart, bool Autumn)
{
    // Declared before the page, so the fixture is still there when the page is unloaded and
    // destroyed.
    GalleryFixture fixture(C);
    if (!fixture.Open())
        return QImage();
    fixture.Lend();
    // AutumnSwitch is shared by the whole program, so its old value is kept and put back at the
    // end. The early return above comes before the change and has nothing to restore.
    const bool savedAutumn = AutumnSwitch;
    AutumnSwitch = Autumn;
    if (Autumn) {
        // The fixture is computed without autumn: the page computes the
        // flagged rooms with it when it opens.
        clsDocumentGeneral general;
        general.SetValueBoolean(212, true);
        // The flag and the setting above must be in place before page.Load(), and they act on the
        // fixture's model only because it was lent first.
        ProjectModel::Current().Rooms->SetLoadCalcNeedFlag(true);
    }
    frm負荷確認 page;
    page.resize(1280, 760);
    page.Load();
    // Selects the first entry whose second column contains the text. If there is none, the
    // selection stays as Load() left it.
    for (int i = 0; i < page.lvwList->topLevelItemCount(); ++i)
        if (page.lvwList->topLevelItem(i)->text(1).contains(QStringLiteral("事務室"))) {
            page.lvwList->setCurrentItem(page.lvwList->topLevelItem(i));
            break;
        }
    // The tab is chosen after the room, and the index counts from 0.
    page.tabPage->setCurrentIndex(Tab);
    page.optShowSelect[Chart ? 1 : 0]->setChecked(true);
    const QImage picture = GalleryContext::GrabShown(page);
    page.hide();
    // The page is unloaded before the switch is restored, so it sees one value of AutumnSwitch
    // from loading to unloading.
    page.Unload();
    AutumnSwitch = savedAutumn;
    return picture;
}

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("output-load-check-summer-table"), [](GalleryContext& C) { return loadCheck(C, 0, false, false); });
    G.Add(QStringLiteral("output-load-check-summer-chart"), [](GalleryContext& C) { return loadCheck(C, 0, true, false); });
    // Index 1 stands for autumn when the last argument is true and for winter when it is false, so
    // the two arguments have to be changed together.
    G.Add(QStringLiteral("output-load-check-autumn-table"), [](GalleryContext& C) { return loadCheck(C, 1, false, true); });
    G.Add(QStringLiteral("output-load-check-autumn-chart"), [](GalleryContext& C) { return loadCheck(C, 1, true, true); });
    G.Add(QStringLiteral("output-load-check-winter-table"), [](GalleryContext& C) { return loadCheck(C, 1, false, false); });
    G.Add(QStringLiteral("output-load-check-winter-chart"), [](GalleryContext& C) { return loadCheck(C, 1, true, false); });
    G.Add(QStringLiteral("output-print-items"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        fixture.Lend();
        // A machine with printers (the gallery's own has none).
        frm印刷::Services services;
        // The dialog receives the services in its constructor, so both functions must be set
        // before it is created.
        services.Printers.Names = [] {
            return QStringList{QStringLiteral("事務所 LBP10"), QStringLiteral("事務所 LBP2")};
        };
        // Repeats the second of the names above, so the default is a printer that is in the list.
        services.Printers.DefaultName = [] { return QStringLiteral("事務所 LBP2"); };
        frm印刷 dialog(nullptr, services);
        for (int kind : {1, 3, 10, 12})
            dialog.ReportItem(kind)->setCheckState(0, Qt::Checked);
        // Brings the list back to its start after the ticking, so the picture does not depend on
        // where it was scrolled.
        dialog.lvwPrintItem->scrollToTop();
        const QImage picture = GalleryContext::GrabShown(dialog);
        dialog.hide();
        return picture;
    });
    // The printer list open: the system's printers, then "PDF ファイル".
    G.Add(QStringLiteral("output-print-printers"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        fixture.Lend();
        frm印刷::Services services;
        services.Printers.Names = [] { return QStringList{QStringLiteral("事務所 LBP10"), QStringLiteral("事務所 LBP2")}; };
        services.Printers.DefaultName = [] { return QStringLiteral("事務所 LBP2"); };
        frm印刷 dialog(nullptr, services);
        dialog.ReportItem(1)->setCheckState(0, Qt::Checked);
        // Taken before the list opens, as the base of the combined picture. It also shows the
        // dialog, which stays visible so that the list can open from it.
        QImage picture = GalleryContext::GrabShown(dialog);
        dialog.cboPrinter->showPopup();
        // The view sits inside a popup container; window() gives that top-level container and not
        // the dialog.
        QWidget* popup = dialog.cboPrinter->view()->window();
        QElapsedTimer clock;
        clock.start();
        // Runs the event loop for a full second, so that the popup can open and paint itself.
        // Sleeping instead would leave those events unhandled.
        while (clock.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!popup->isVisible())
            return C.Fail(QStringLiteral("the printer list did not open"));
        // The list is a window of its own: drawn onto the dialog's picture
        // where it stands on the screen.
        const QImage list = popup->grab().toImage();
        // Offset of the popup from the dialog's top left corner, in logical pixels.
        const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - dialog.mapToGlobal(QPoint(0, 0));
        const qreal ratio = picture.devicePixelRatio();
        // The picture's size is in device pixels but the popup's is logical, hence the factor. The
        // larger value wins, so a list reaching past the dialog is not cut off. With ratio 2, an
        // offset of 100 and a popup 300 wide, the popup needs (100 + 300) * 2 = 800 pixels; a 700
        // pixel picture is then widened to 800.
        QImage whole(std::max(picture.width(), int((at.x() + popup->width()) * ratio)),
                     std::max(picture.height(), int((at.y() + popup->height()) * ratio)), QImage::Format_RGB32);
        // Set before the painter is created, so that both images are placed in logical
        // coordinates.
        whole.setDevicePixelRatio(ratio);
        // A new QImage has undefined contents, and the area beside the dialog is covered by
        // neither image.
        whole.fill(Qt::white);
        QPainter painter(&whole);
        painter.drawImage(QPoint(0, 0), picture);
        painter.drawImage(at, list);
        // Painting is finished before the image is returned.
        painter.end();
        dialog.cboPrinter->hidePopup();
        dialog.hide();
        return whole;
    });
    G.Add(QStringLiteral("output-print-options"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        fixture.Lend();
        frm印刷 dialog;
        // Index 1 is the second tab, as the index counts from 0.
        dialog.tabPage->setCurrentIndex(1);
        dialog.optPrintRoomSelect[1]->setChecked(true);
        dialog.cboDateClass->setCurrentIndex(1);
        const QImage picture = GalleryContext::GrabShown(dialog);
        dialog.hide();
        return picture;
    });
    // Needs no document: the window shows just the texts handed to it here.
    G.Add(QStringLiteral("output-progress"), [](GalleryContext&) {
        frm印刷中 window;
        window.WindowCaption(QStringLiteral("Excel出力"));
        window.PrintMessage(QStringLiteral("Excelファイル作成中です。\r\nしばらくお待ちください! "));
        window.PrintTitle(QStringLiteral("熱負荷計算書"));
        window.PrintPage(frm印刷中::PageText(3, 12));
        const QImage picture = GalleryContext::GrabShown(window);
        window.hide();
        return picture;
    });
    G.Add(QStringLiteral("output-hour-picker-cooling"), [](GalleryContext&) {
        frm印刷時刻の選択_冷房 picker;
        // The hours on offer are filled in first, then the limit, then the choice. The four chosen
        // hours are all on offer and just reach the limit of 4.
        picker.FillTimeList(QStringLiteral("8,9,10,11,12,13,14,15,16,17,18"));
        picker.SetMaxSelectCount(4);
        picker.SetTimeList(QStringLiteral("9,12,14,16"));
        const QImage picture = GalleryContext::GrabShown(picker);
        picker.hide();
        return picture;
    });
    G.Add(QStringLiteral("output-hour-picker-heating"), [](GalleryContext&) {
        frm印刷時刻の選択_暖房 picker;
        picker.FillTimeList(QStringLiteral("6,7,8,9,10"));
        // One hour at most here, so the list chosen below holds a single entry.
        picker.SetMaxSelectCount(1);
        picker.SetTimeList(QStringLiteral("8"));
        const QImage picture = GalleryContext::GrabShown(picker);
        picker.hide();
        return picture;
    });
    G.Add(QStringLiteral("output-file-output"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        fixture.Lend();
        frmファイル出力 dialog;
        dialog.optPrintRoomSelect[1]->setChecked(true);
        const QImage picture = GalleryContext::GrabShown(dialog);
        dialog.hide();
        return picture;
    });
    G.Add(QStringLiteral("output-room-picker"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        fixture.Lend();
        // The picker gets a plain pointer to the rooms of the current model, which keeps owning
        // them. Lend() must therefore come first, and the fixture, declared earlier, outlives the
        // picker.
        frm印刷室指定 picker(nullptr, ProjectModel::Current().Rooms.get());
        // Ticks the second top-level entry; with fewer than two entries nothing is ticked and the
        // picture is still taken.
        if (picker.List()->topLevelItemCount() > 1)
            picker.List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        const QImage picture = GalleryContext::GrabShown(picker);
        picker.hide();
        return picture;
    });
    G.Add(QStringLiteral("output-system-picker"), [](GalleryContext& C) {
        GalleryFixture fixture(C);
        if (!fixture.Open())
            return QImage();
        fixture.Lend();
        // The systems also come from the current model by plain pointer, so the same order applies
        // as for the room picker.
        frm印刷系統指定 picker(nullptr, ProjectModel::Current().SeriesSets.get());
        picker.TickAll(true);
        const QImage picture = GalleryContext::GrabShown(picker);
        picker.hide();
        return picture;
    });
}

// registerViews is local to this file and is reached only through this object, whose construction
// at program start hands it over.
const GalleryRegistration registration(registerViews);

} // namespace
