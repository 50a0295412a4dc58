// The update dialog of the update-check library, as the program shows it: the
// library loaded from the program folder, a check against an update
// information file that offers a newer version, and the dialog over a
// window of the program.
#include "Gallery.h"

#include "app/UpdateCheckLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>
#include <QWidget>

namespace {

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("update-dialog"), [](GalleryContext& C) {
        UpdateCheckLibrary library(C.ProgramFolder());
        UpdateCheckLibrary::Object check = library.Create();
        if (!check)
            return C.Fail(library.ErrorString());
        const QString info = C.WorkFolder() + QStringLiteral("/UpdateInfo.xml");
        QFile file(info);
        if (!file.open(QIODevice::WriteOnly))
            return C.Fail(QStringLiteral("cannot write ") + info);
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UpdateInfos><Kel>"
                   "<U VersionScopeMin=\"4\" VersionScopeMax=\"5\" LatestVersion=\"4.12\">"
                   "<UpdateTextUrl>https://example.com/kel/update.html</UpdateTextUrl>"
                   "<UpdateFileUrl>https://example.com/kel/kel-4.12.tar.gz</UpdateFileUrl>"
                   "</U></Kel></UpdateInfos>");
        file.close();
        check->New_(QStringLiteral("Kel"), QUrl::fromLocalFile(info).toString(), QStringLiteral("Kel"), 4, 10, 1);
        if (!check->CheckStart(false) || !check->CanUpdate())
            return C.Fail(QStringLiteral("the check offered no newer version"));
        QWidget owner;
        owner.resize(800, 600);
        const QImage picture = GalleryContext::GrabModal([&] { check->ShowUpdateInfoDialog(&owner); });
        if (picture.isNull())
            return C.Fail(QStringLiteral("the update dialog did not appear"));
        return picture;
    });
}

const GalleryRegistration registration(registerViews);

} // namespace
