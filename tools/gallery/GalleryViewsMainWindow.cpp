// The main window with the fixture document open, showing each of its eight
// pages in turn, its File menu opened, and the windows of the Help menu and
// the start: the about box, the help window and the splash picture; and the
// standard message box and save dialog of Qt as the program shows them.
#include "Gallery.h"
#include "GalleryMainWindow.h"

#include "app/FileDialogService.h"
#include "app/frmAbout.h"
#include "app/frmCredit.h"
#include "app/frmHelp.h"
#include "app/frmMain.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QPainter>

namespace {

void registerViews(Gallery& G)
{
    for (int page = 1; page <= 8; ++page) {
        G.Add(QStringLiteral("main-window-page%1").arg(page), [page](GalleryContext& C) {
            GalleryMainWindow main(C);
            if (!main)
                return QImage();
            main.Window()->ShowDocumentPage(page);
            if (main.Window()->DocumentPageType() != page)
                return C.Fail(QStringLiteral("page %1 was not shown").arg(page));
            return main.Grab();
        });
    }

    // The window with its File menu pulled down: the menu is a window of its
    // own, drawn over the main window's picture where it stands on screen.
    G.Add(QStringLiteral("main-window-file-menu"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        frmMain& w = *main.Window();
        QImage picture = main.Grab();
        const QList<QAction*> menus = w.menuBar()->actions();
        QMenu* file = menus.isEmpty() ? nullptr : menus.front()->menu();
        if (!file)
            return C.Fail(QStringLiteral("the menu bar has no File menu"));
        const QPoint at = w.menuBar()->mapToGlobal(w.menuBar()->actionGeometry(menus.front()).bottomLeft());
        file->popup(at);
        const QImage menu = GalleryContext::GrabShown(*file);
        const QPoint offset = file->mapToGlobal(QPoint(0, 0)) - w.mapToGlobal(QPoint(0, 0));
        file->hide();
        QPainter painter(&picture);
        painter.drawImage(offset, menu);
        return picture;
    });

    G.Add(QStringLiteral("about-box"), [](GalleryContext&) {
        frmAbout about;
        const QImage picture = GalleryContext::GrabShown(about);
        about.hide();
        return picture;
    });

    G.Add(QStringLiteral("splash"), [](GalleryContext&) {
        frmCredit splash;
        const QImage picture = GalleryContext::GrabShown(splash);
        splash.hide();
        return picture;
    });

    // The help window opened by F1 on the design-conditions page.
    G.Add(QStringLiteral("help-window"), [](GalleryContext& C) {
        GalleryMainWindow main(C);
        if (!main)
            return QImage();
        main.Window()->ShowDocumentPage(1);
        frmHelp* help = frmHelp::Show(main.Window(), main.Window()->ActiveHelpContext());
        if (!help)
            return C.Fail(QStringLiteral("no help window"));
        const QImage picture = GalleryContext::GrabShown(*help);
        help->hide();
        return picture;
    });

    // The standard windows of Qt as the program shows them: the save
    // question's Yes / No / Cancel and the save dialog, in Japanese.
    G.Add(QStringLiteral("standard-message-box"), [](GalleryContext&) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Kelvane"),
                        QStringLiteral("'物件1' の内容が変更されています。\n\n変更を保存しますか?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        const QImage picture = GalleryContext::GrabShown(box);
        box.hide();
        return picture;
    });
    G.Add(QStringLiteral("standard-save-dialog"), [](GalleryContext& C) {
        FileDialogService::Request request;
        request.Title = QStringLiteral("名前を付けて保存");
        request.InitialFolder = C.WorkFolder();
        request.Filters = {{QStringLiteral("Kelvane ファイル (*.qvkel)"), QStringLiteral("*.qvkel")}};
        const std::unique_ptr<QFileDialog> dialog = QtFileDialogService::CreateDialog(nullptr, request, true);
        dialog->resize(720, 460);
        const QImage picture = GalleryContext::GrabShown(*dialog);
        dialog->hide();
        return picture;
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
