// What a spreadsheet copies for an empty cell (CR LF), pasted by Ctrl+V onto
// a selected (not editing) name cell of every grid that holds names of the
// common indoor conditions (the list and the page view's name), the indoor
// data (work states, the two unconditioned-room tables, the heat schedules)
// and the master-data dialog (a user's glass class and material): the name
// stays as it was and the paste's word names the value with its reason.
#include "../GridPasteKeys.h"
#include "../NameGridWindows.h"

#include "model/clsRoomCommon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>

using namespace NameGridWindows;

TEST(NameCellLineBreakPaste, APastedLineBreakLeavesEveryNameAsItWasAndSaysWhy)
{
    IndoorTestDocument doc;
    // A template of the common indoor conditions.
    {
        clsRoomCommons& commons = *ProjectModel::Current().RoomCommons;
        auto common = commons.NewItem();
        common->SetName(U("事務室"));
        commons.Update(common);
    }
    // A glass class and a material of the user's own: the supplied ones
    // are locked.
    UserNameRows();
    const struct {
        const char* where;
        // The name's caption, which the word names.
        const char* what;
        std::function<NameGridWindow()> open;
    } cases[] = {
        {"common conditions, the list's name", "共通室内条件名", [] { return Conditions(true); }},
        {"common conditions, the page view's name", "共通室内条件名", [] { return Conditions(false); }},
        {"indoor data, work states", "作業状態", [] { return Indoor(1, 0); }},
        {"indoor data, temperature-difference factors", "非空調室名", [] { return Indoor(2, 1); }},
        {"indoor data, adjacent-room temperatures", "隣室名", [] { return Indoor(2, 2); }},
        {"indoor data, heat schedules", "室内発熱スケジュール名", [] { return Indoor(3, 0); }},
        {"master data, glass classes", "ガラス種別名", [&] { return Master(doc.messages, true); }},
        {"master data, materials", "材料名", [&] { return Master(doc.messages, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        NameGridWindow o = c.open();
        QWidget* window = o.window.get();
        // A page takes Ctrl+V from the main window's Edit menu: bound here on
        // the page as the main window binds it; the dialog has its own.
        std::unique_ptr<PasteShortcut> paste;
        if (!o.words) {
            clsEditManager* manager = doc.main.EditManager();
            ASSERT_NE(manager, nullptr);
            paste = std::make_unique<PasteShortcut>(window, manager);
            o.words = [&doc] { return doc.main.StatusMessages; };
        }
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        FlexGrid* g = o.grid;
        ASSERT_TRUE(g->isVisible());
        // The first name the user may change.
        int r = g->FixedRows();
        while (r < g->Rows() && (g->TextMatrix(r, o.col).isEmpty() || o.wrapper->CellLocked(r, o.col)))
            ++r;
        ASSERT_LT(r, g->Rows()) << "a name to paste onto";
        const QString name = g->TextMatrix(r, o.col);
        // A line break alone leaves the name empty, which a name refuses.
        const QString word = U("貼り付ける 1 行は貼り付けていません。\n\n") + QString::fromUtf8(c.what)
                             + U("は空にできないため、貼り付ける 1 行目は貼り付けていません。");

        // Copied elsewhere, then the grid.
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\n"));
        g->setFocus();
        QApplication::processEvents();
        g->Select(r, o.col);
        doc.main.StatusMessages.clear();
        const auto boxes = doc.messages.Messages().size();
        doc.messages.Answer({MessageBoxService::OK});
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(g->EditWindow(), nullptr);
        EXPECT_EQ(g->TextMatrix(r, o.col), name);
        ASSERT_EQ(doc.messages.Messages().size(), boxes + 1);
        EXPECT_EQ(doc.messages.Messages().last().prompt, word);
        EXPECT_FALSE(o.words().join(U(" | ")).contains(U("元の"))) << o.words().join(U(" | ")).toStdString();
        window->hide();
        o.unload();
    }
}
