// The options dialog "オプション", one picture per tab.
#include "Gallery.h"

#include "app/frmオプション.h"

namespace {

// Registers one view per tab of the options dialog; each callback builds its own dialog, selects
// the tab and takes the picture before hiding it.
void registerViews(Gallery& G)
{
    const char* tabs[] = {"general", "colors", "wall-names"};
    for (int tab = 1; tab <= 3; ++tab) {
        // Tabs count from 1, names from 0: tab 2 gives "options-2-colors".
        G.Add(QStringLiteral("options-%1-%2").arg(tab).arg(QLatin1String(tabs[tab - 1])), [tab](GalleryContext&) {
            frmオプション dialog;
            dialog.setSelectedTab(tab);
            const QImage picture = GalleryContext::GrabShown(dialog);
            dialog.hide();
            return picture;
        });
    }
}

const GalleryRegistration registration(registerViews);

} // namespace
