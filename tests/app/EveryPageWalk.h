#pragma once
// Walks the pages of the real main window as a user can show them: each of
// the document's pages, the conditions pages in their list view and their
// page view, and on each every tab of each tab bar, and within it every
// tab of the other tab bars shown then (two levels deep: the tab bars that
// switch a page within a tab).

#include "app/DocumentPage.h"
#include "app/frmMain.h"
#include "pages/conditions/ConditionPageFrame.h"

#include <QApplication>
#include <QList>
#include <QTabBar>

#include <functional>
#include <string>

namespace EveryPageWalk {

// The page laid out as it is shown.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// Calls Look on Page as it shows now and with each tab shown (see above);
// Trail names the tabs chosen.
inline void EveryTab(QWidget* Page, const std::function<void(const std::string&)>& Look,
                     const std::string& Trail = "", QList<QTabBar*> Chosen = {})
{
    Look(Trail);
    if (Chosen.size() == 2)
        return;
    for (QTabBar* bar : Page->findChildren<QTabBar*>()) {
        if (Chosen.contains(bar) || !bar->isVisible())
            continue;
        const int was = bar->currentIndex();
        for (int i = 0; i < bar->count(); ++i) {
            if (i == was || !bar->isTabEnabled(i) || !bar->isTabVisible(i))
                continue;
            bar->setCurrentIndex(i);
            Settle();
            EveryTab(Page, Look, Trail + " › " + bar->tabText(i).toStdString(), Chosen + QList<QTabBar*>{bar});
        }
        bar->setCurrentIndex(was);
        Settle();
    }
}

// Calls Look on every page of Window and every view and tab of it, with
// the page and the trail that names it.
inline void EveryPage(frmMain& Window, const std::function<void(DocumentPage*, const std::string&)>& Look)
{
    for (int type = 1; type <= 8; ++type) {
        Window.ShowDocumentPage(type);
        Settle();
        DocumentPage* page = Window.CurrentPage();
        if (!page)
            continue;
        const std::string name = std::to_string(type) + " " + page->windowTitle().toStdString();
        const auto look = [&](const std::string& Trail) { Look(page, name + Trail); };
        if (auto* rooms = dynamic_cast<ConditionPageFrame*>(page)) {
            rooms->tbListView->setChecked(true);
            rooms->ToolButtonClick(2);
            Settle();
            EveryTab(page, look, " (一覧表示)");
            rooms->tbPageView->setChecked(true);
            rooms->ToolButtonClick(1);
            Settle();
            EveryTab(page, look, " (ページ表示)");
        } else {
            EveryTab(page, look);
        }
    }
}

} // namespace EveryPageWalk
