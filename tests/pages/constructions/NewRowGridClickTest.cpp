// The entry grids of the constructions page while the list's current row is
// its new row (no construction yet), the page in an MDI area as the main
// window shows it and clicked through the window as a user clicks: a
// symbol typed into that row and then a click on a greyed grid makes the
// construction and lands in the grid, so that Ctrl+V pastes there; where no
// symbol makes one, the grid stays greyed and a paste says that the row has
// no symbol.
#include "ConstructionsPageFixture.h"

#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "support/UserEntry.h"
#include "support/WindowClick.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace {

using F = frm窓ガラス壁体;

class NewRowGridClick : public ConstructionsPageFixture
{
protected:
    // The page in an MDI area, maximised, frameless, active, as the main
    // window shows it: a click that a greyed grid does not take gives the
    // focus to the frame around it.
    void showInMdiArea()
    {
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 820);
        QMdiSubWindow* sub = area->addSubWindow(page.get(), Qt::SubWindow | Qt::FramelessWindowHint);
        sub->showMaximized();
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        area->setActiveSubWindow(sub);
        QApplication::processEvents();
    }
    // The kind's list shown on its first row, which is empty, the list
    // having the focus.
    void showNewRowOf(int kind)
    {
        page->tabPage->setCurrentIndex(kind - 1);
        QApplication::processEvents();
        ASSERT_EQ(page->CurrentWallTypeID, kind);
        ASSERT_EQ(world.walls().TypeCount(kind), 0);
        page->fgList->setFocus();
        page->fgList->Select(listRow(0), 1);
        QApplication::processEvents();
        ASSERT_FALSE(page->CurrentWall);
    }
    void click(FlexGrid* g, int row, int col)
    {
        ASSERT_TRUE(g->isVisible());
        const QRect cell = g->visualRect(g->model()->index(row, col));
        ASSERT_TRUE(cell.isValid());
        WindowClick::Click(g->viewport(), cell.center());
    }

    // The status bar's words since the first, Notice, as text.
    std::string words(qsizetype Notice) const
    {
        return world.main.StatusMessages.mid(Notice).join(QLatin1Char('|')).toStdString();
    }

    std::unique_ptr<QMdiArea> area;
};

// A symbol typed into the new row, then a click on a greyed grid: the
// symbol makes the construction, the grid opens and takes the focus with
// the clicked cell current, and Ctrl+V pastes there by the cell's rules
// (its number format), the construction storing the value.
TEST_F(NewRowGridClick, ASymbolTypedThenAClickOnAGreyedGridPastesIntoThatGrid)
{
    showInMdiArea();
    const struct {
        const char* why;
        int kind;
        FlexGrid* F::*grid;
        int row, col;
        const char* pasted;
        const char* shown;
        std::function<QString(const clsWall&)> stored;
    } cases[] = {
        {"an eave's c1", 1, &F::fgGlassRoofValue, 1, 0, "300", "300",
         [](const clsWall& w) { return w.GlassRoofValue(1); }},
        {"a glass's summer K", 2, &F::fgGlassValues, 2, 1, "5.5", "5.50", [](const clsWall& w) { return w.K(1); }},
        {"an outer wall's summer αo", 3, &F::fgOuterWallValues, 1, 1, "25", "25",
         [](const clsWall& w) { return w.α1(1); }},
        // The name is a frozen column, whose press focuses the grid itself.
        {"a pilotis floor's first layer", 5, &F::fgWallMaterials, 1, 2, "合板", "合板",
         [](const clsWall& w) { return w.LayerCount() > 0 ? w.Layer(0).Name : QString(); }},
        {"an inner wall's winter K", 6, &F::fgInnerWallValues, 4, 3, "2.5", "2.50",
         [](const clsWall& w) { return w.K(3); }},
        {"a ground floor's summer αi", 9, &F::fgGroundWallValues, 1, 1, "7", "7",
         [](const clsWall& w) { return w.α1(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_NO_FATAL_FAILURE(showNewRowOf(c.kind));
        FlexGrid* g = (*page).*c.grid;
        ASSERT_FALSE(g->isEnabled());
        const QString symbol = QStringLiteral("S-%1").arg(c.kind);
        UserEntry::TypeKeys(page->fgList, symbol);
        ASSERT_NE(page->fgList->EditWindow(), nullptr) << "the symbol is still in the list's editor";
        QGuiApplication::clipboard()->setText(T(c.pasted));
        ASSERT_NO_FATAL_FAILURE(click(g, c.row, c.col));
        ASSERT_EQ(world.walls().TypeCount(c.kind), 1) << "the click ends the symbol, which makes the construction";
        ASSERT_TRUE(page->CurrentWall);
        EXPECT_EQ(page->CurrentWall->Name().toStdString(), symbol.toStdString());
        ASSERT_TRUE(g->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), g);
        EXPECT_EQ(g->Row(), c.row);
        EXPECT_EQ(g->Col(), c.col);
        const auto notices = world.main.StatusMessages.size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(words(notices), "");
        EXPECT_EQ(g->TextMatrix(c.row, c.col).toStdString(), c.shown);
        bool cancel = false;
        page->DataUpdate(cancel);
        ASSERT_FALSE(cancel);
        EXPECT_EQ(c.stored(*page->CurrentWall).toStdString(), c.shown);
    }
}

// The eaves grid on the new row keeps the columns of the eave shown before
// it, and the symbol's new eave (of the first shape) shows all of them: the
// columns that appear at the left of the clicked one move it right under
// the pointer. The click still makes the clicked column current, by what
// it is and not where it now lies, and Ctrl+V pastes there.
TEST_F(NewRowGridClick, AClickOnAnEaveDimensionKeepsItsColumnWhenColumnsAppearBeforeIt)
{
    const struct {
        const char* why;
        int shape;
        int col;
        int appears; // a column left of col that the shape hides
    } cases[] = {
        {"wo of an eave alone (c1 bo c2 appear)", 4, 6, 0},
        {"vo1 of an eave with a left wing wall (c2 appears)", 2, 7, 2},
        {"vo2 of a right wing wall alone (c1 and the eave's appear)", 7, 8, 3},
    };
    for (const auto& c : cases) {
        auto shown = world.AddWall(1, QStringLiteral("K-%1").arg(c.shape));
        shown->SetGlassRoofTypeID(c.shape);
        world.walls().Update(shown);
    }
    close();
    ASSERT_NO_FATAL_FAILURE(open());
    showInMdiArea();
    page->tabPage->setCurrentIndex(0);
    QApplication::processEvents();
    FlexGrid* g = page->fgGlassRoofValue;
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The eave of the shape shown, then the list's new row (its last).
        const int count = world.walls().TypeCount(1);
        page->fgList->setFocus();
        page->fgList->Select(listRow(0), 1);
        QApplication::processEvents();
        for (int n = 0; n < count; ++n) {
            page->fgList->Select(listRow(n), 1);
            QApplication::processEvents();
            if (page->CurrentWall && page->CurrentWall->GlassRoofTypeID() == c.shape)
                break;
        }
        ASSERT_TRUE(page->CurrentWall && page->CurrentWall->GlassRoofTypeID() == c.shape);
        page->fgList->Select(listRow(count), 1);
        QApplication::processEvents();
        ASSERT_FALSE(page->CurrentWall);
        ASSERT_FALSE(g->isEnabled());
        ASSERT_FALSE(g->ColHidden(c.col));
        ASSERT_TRUE(g->ColHidden(c.appears));

        const QString symbol = QStringLiteral("S-%1").arg(++made);
        UserEntry::TypeKeys(page->fgList, symbol);
        ASSERT_NE(page->fgList->EditWindow(), nullptr);
        QGuiApplication::clipboard()->setText(T("60"));
        ASSERT_NO_FATAL_FAILURE(click(g, 1, c.col));
        ASSERT_TRUE(page->CurrentWall);
        ASSERT_EQ(page->CurrentWall->Name().toStdString(), symbol.toStdString());
        ASSERT_TRUE(g->isEnabled());
        ASSERT_FALSE(g->ColHidden(c.appears)) << "the new eave shows the columns the shape had hidden";
        EXPECT_EQ(QApplication::focusWidget(), g);
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Col(), c.col);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        for (int col = 0; col < 9; ++col)
            EXPECT_EQ(g->TextMatrix(1, col).toStdString(), col == c.col ? "60" : "") << "column " << col;
        bool cancel = false;
        page->DataUpdate(cancel);
        ASSERT_FALSE(cancel);
        EXPECT_EQ(page->CurrentWall->GlassRoofValue(c.col + 1).toStdString(), "60");
    }
}

// Clicks that come in together, as the window system hands in clicks that
// queued while the page was busy: one on the eaves grid greyed on the
// list's new row, which takes nothing, one on 新規作成, which makes an eave
// on the row and opens the grid, and one on a dimension of the new eave.
// The last lands on the cell under the pointer, not on the cell the first
// click pressed, and Ctrl+V pastes there.
TEST_F(NewRowGridClick, ClicksComingInTogetherLandEachOnTheCellUnderThePointer)
{
    showInMdiArea();
    ASSERT_NO_FATAL_FAILURE(showNewRowOf(1));
    FlexGrid* g = page->fgGlassRoofValue;
    QPushButton* create = page->cmdNew[0];
    ASSERT_FALSE(g->isEnabled());
    ASSERT_TRUE(create->isVisible() && create->isEnabled());
    const int first = 0, last = 2;
    ASSERT_FALSE(g->ColHidden(first));
    ASSERT_FALSE(g->ColHidden(last));

    auto cell = [g](int col) {
        const QRect rect = g->visualRect(g->model()->index(1, col));
        EXPECT_TRUE(rect.isValid());
        return rect.center();
    };
    WindowClick::ClickQueued(g->viewport(), cell(first));
    ASSERT_FALSE(g->isEnabled()) << "the greyed grid takes nothing";
    WindowClick::ClickQueued(create, create->rect().center());
    ASSERT_EQ(world.walls().TypeCount(1), 1) << "新規作成 makes an eave";
    ASSERT_TRUE(g->isEnabled());
    ASSERT_FALSE(g->ColHidden(last));
    ASSERT_NE(g->Col(), last);
    WindowClick::ClickQueued(g->viewport(), cell(last));
    QApplication::processEvents();

    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), last) << "the cell under the pointer, not the one the greyed grid was pressed on";
    QGuiApplication::clipboard()->setText(T("45"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    for (int col = 0; col < 9; ++col)
        EXPECT_EQ(g->TextMatrix(1, col).toStdString(), col == last ? "45" : "") << "column " << col;
}

// The greyed grids of the new row, clicked with no symbol typed or with
// blanks alone, which make no construction: the grid stays greyed, and
// Ctrl+V says that the row has no symbol, naming it as the list's title
// does, and enters nothing.
TEST_F(NewRowGridClick, APasteAfterAClickOnAGreyedGridSaysTheRowHasNoSymbol)
{
    showInMdiArea();
    const struct {
        const char* why;
        int kind;
        FlexGrid* F::*grid;
        int row, col;
        const char* word;
    } cases[] = {
        {"the eave's dimensions", 1, &F::fgGlassRoofValue, 1, 0, "庇記号がないため、貼り付けていません。"},
        {"the glass's values", 2, &F::fgGlassValues, 2, 1, "窓ガラス記号がないため、貼り付けていません。"},
        {"the outer wall's layers", 3, &F::fgWallMaterials, 1, 2, "外壁記号がないため、貼り付けていません。"},
        {"the outer wall's values", 3, &F::fgOuterWallValues, 1, 1, "外壁記号がないため、貼り付けていません。"},
        {"the roof's values", 4, &F::fgOuterWallValues, 1, 1, "屋根記号がないため、貼り付けていません。"},
        {"the inner wall's values", 6, &F::fgInnerWallValues, 1, 1, "内壁記号がないため、貼り付けていません。"},
        {"the ground floor's layers", 9, &F::fgWallMaterials, 1, 2, "土間床記号がないため、貼り付けていません。"},
        {"the ground floor's values", 9, &F::fgGroundWallValues, 1, 1, "土間床記号がないため、貼り付けていません。"},
    };
    for (const bool blanks : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (blanks ? ", blanks typed" : ", nothing typed"));
            ASSERT_NO_FATAL_FAILURE(showNewRowOf(c.kind));
            FlexGrid* g = (*page).*c.grid;
            if (blanks) {
                // Space alone opens no editor: a letter does, and is taken
                // back for the blanks.
                UserEntry::TypeKeys(page->fgList, T("S"));
                ASSERT_NE(page->fgList->EditWindow(), nullptr);
                QTest::keyClick(page->fgList->EditWindow(), Qt::Key_Backspace);
                UserEntry::TypeKeys(page->fgList, T("  "));
                ASSERT_NE(page->fgList->EditWindow(), nullptr) << "the blanks are still in the list's editor";
            }
            QGuiApplication::clipboard()->setText(T("25"));
            ASSERT_NO_FATAL_FAILURE(click(g, c.row, c.col));
            ASSERT_FALSE(g->isEnabled());
            EXPECT_TRUE(paste->Action().isEnabled()) << "the Edit menu offers the paste";
            const auto notices = world.main.StatusMessages.size();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(words(notices), c.word);
            EXPECT_EQ(g->TextMatrix(c.row, c.col).toStdString(), "");
            EXPECT_EQ(world.walls().TypeCount(c.kind), 0);
        }
    }
}

} // namespace

namespace {

// A symbol typed on the list's new row, by keys or committed by an input
// method, then Tab and more text: the construction keeps the symbol as
// typed; Tab goes on past the symbol box, which shows that symbol, to where
// a new construction is entered first, so that the text typed next never
// replaces the symbol. On a row that already holds a construction, Tab
// still goes to its symbol box, and past it once a symbol typed over the
// construction's own ended by it.
TEST_F(NewRowGridClick, TabAfterASymbolTypedIntoTheListNeverLetsTheNextTextReplaceIt)
{
    showInMdiArea();
    const struct {
        const char* why;
        int kind;
        UserEntry::Route how;
        const char* symbol;
    } cases[] = {
        {"an eave by keys", 1, UserEntry::Route::Keys, "QZ"},
        {"a glass by an input method", 2, UserEntry::Route::InputMethod, "窓Ａ"},
        {"an outer wall by keys", 3, UserEntry::Route::Keys, "OW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_NO_FATAL_FAILURE(showNewRowOf(c.kind));
        UserEntry::Enter(page->fgList, c.how, T(c.symbol));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* expected = c.kind == 1 ? static_cast<QWidget*>(page->cmdGlassRoofType)
                            : c.kind == 2 ? static_cast<QWidget*>(page->lvwGlassClassList[0])
                                          : static_cast<QWidget*>(page->fgWallMaterials);
        EXPECT_EQ(QApplication::focusWidget(), expected);
        UserEntry::TypeKeys(QApplication::focusWidget(), QStringLiteral("H"));
        ASSERT_EQ(world.walls().TypeCount(c.kind), 1);
        ASSERT_TRUE(page->CurrentWall);
        EXPECT_EQ(page->CurrentWall->Name().toStdString(), T(c.symbol).toStdString());
        EXPECT_EQ(page->fgList->TextMatrix(listRow(0), 1).toStdString(), T(c.symbol).toStdString());
        EXPECT_EQ(page->txtWallName[size_t(page->CurrentPage)]->text().toStdString(), T(c.symbol).toStdString());

        // The row holds its construction now: Tab from it is the box's.
        page->fgList->setFocus();
        page->fgList->Select(listRow(0), 1);
        QApplication::processEvents();
        QTest::keyClick(page->fgList, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(page->txtWallName[size_t(page->CurrentPage)]));

        // A symbol typed over the construction's own, then Tab and more
        // text: the construction takes the symbol as typed, and Tab goes
        // on past the box that shows it.
        page->fgList->setFocus();
        page->fgList->Select(listRow(0), 1);
        QApplication::processEvents();
        const QString renamed = T(c.symbol) + QStringLiteral("-92");
        UserEntry::Enter(page->fgList, c.how, renamed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
        UserEntry::TypeKeys(QApplication::focusWidget(), QStringLiteral("YY"));
        ASSERT_EQ(world.walls().TypeCount(c.kind), 1);
        EXPECT_EQ(page->CurrentWall->Name().toStdString(), renamed.toStdString());
        EXPECT_EQ(page->fgList->TextMatrix(listRow(0), 1).toStdString(), renamed.toStdString());
        EXPECT_EQ(page->txtWallName[size_t(page->CurrentPage)]->text().toStdString(), renamed.toStdString());
    }
}

} // namespace
