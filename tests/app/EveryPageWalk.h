#pragma once
// Walks the pages of the real main window as a user can show them: each of
// the document's pages, the conditions pages in their list view and their
// page view, and on each every tab of each tab bar, and within it every
// tab of the other tab bars shown then (two levels deep: the tab bars that
// switch a page within a tab).

#include "app/DocumentPage.h"
#include "app/frmMain.h"
#include "pages/conditions/ConditionPageFrame.h"
#include "platform/widgets/FlexGrid.h"
#include "support/UserEntry.h"

#include <QApplication>
#include <QList>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace EveryPageWalk {

// The page laid out as it is shown.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// Types Text into the cell (Row, Col) of Grid as a user does: the cell made
// current, the keys typed (the first opens its editor), Return.
inline void TypeIntoCell(FlexGrid* Grid, int Row, int Col, const QString& Text)
{
    Grid->setFocus();
    Grid->Select(Row, Col);
    UserEntry::TypeKeys(Grid, Text);
    QTest::keyClick(UserEntry::KeyTarget(Grid), Qt::Key_Return);
    Settle();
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

// The types of the document's pages, 1 up to this.
inline constexpr int PageTypes = 8;

// The document's page of Type shown in Window and laid out (null when the
// window shows none).
inline DocumentPage* ShowPage(frmMain& Window, int Type)
{
    Window.ShowDocumentPage(Type);
    Settle();
    return Window.CurrentPage();
}

// The name a trail gives the page of Type.
inline std::string PageName(int Type, const DocumentPage* Page)
{
    return std::to_string(Type) + " " + Page->windowTitle().toStdString();
}

// One of a page's views: what the trail adds for it, and how it is shown.
struct View {
    std::string name;
    std::function<void()> show;
};

// A page's views: the list view and the page view of a conditions page, in
// that order; a page of one view shows it as it is.
inline std::vector<View> ViewsOf(DocumentPage* Page)
{
    auto* conditions = dynamic_cast<ConditionPageFrame*>(Page);
    if (!conditions)
        return {{"", [] {}}};
    const auto view = [conditions](int Button) {
        return [conditions, Button] {
            (Button == 1 ? conditions->tbPageView : conditions->tbListView)->setChecked(true);
            conditions->ToolButtonClick(Button);
            Settle();
        };
    };
    return {{" (一覧表示)", view(2)}, {" (ページ表示)", view(1)}};
}

// Calls Look on every page of Window and every view and tab of it, with
// the page and the trail that names it.
inline void EveryPage(frmMain& Window, const std::function<void(DocumentPage*, const std::string&)>& Look)
{
    for (int type = 1; type <= PageTypes; ++type) {
        DocumentPage* page = ShowPage(Window, type);
        if (!page)
            continue;
        const std::string name = PageName(type, page);
        for (const View& view : ViewsOf(page)) {
            view.show();
            EveryTab(page, [&](const std::string& Trail) { Look(page, name + view.name + Trail); });
        }
    }
}

} // namespace EveryPageWalk
