// The common-conditions page on a new document: views and view state, the
// entry rules through the list and through the page grids, the dependent
// cells, new templates from typed names and the row commands with their
// refusals.
#include "../PageWindow.h"
#include "ConditionsTestDocument.h"
#include "../CellEntry.h"
#include "../GridPasteKeys.h"
#include "support/WindowClick.h"
#include "support/XKeys.h"

#include "calc/AutumnSwitch.h"
#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/conditions/frm共通室内条件.h"
#include "platform/widgets/ComboListSpec.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/modEditFlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class CommonConditionsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.masterOpened);
        ASSERT_TRUE(doc.documentOpened);
        savedAutumn = AutumnSwitch;
        AutumnSwitch = true;
    }
    void TearDown() override
    {
        close();
        AutumnSwitch = savedAutumn;
    }

    void open()
    {
        close();
        page = std::make_unique<frm共通室内条件>(doc.main.Window());
        page->Load();
    }
    void close()
    {
        if (page) {
            page->Unload();
            page.reset();
        }
    }
    // Leaves the page as the main window does and opens it anew.
    void reopen()
    {
        bool cancel = true;
        page->DataUpdate(cancel);
        EXPECT_FALSE(cancel);
        open();
    }
    void setGeneral(qint32 id, qint32 value)
    {
        clsDocumentGeneral g;
        g.SetValueLong(id, value);
    }
    qint32 general(qint32 id)
    {
        clsDocumentGeneral g;
        return g.ValueLong(id);
    }

    int row(int n) const { return page->fgList->FixedRows() + n - 1; }
    clsEditFlexGrid& list() const { return *page->Wrapper(page->fgList); }
    clsRoomCondition& first() const { return *doc.Commons().ItemByIndex(1)->RoomCondition(); }
    // Enters a text or a choice into an item cell of the first template.
    void enter(bool inList, int item, const QString& text)
    {
        FlexGrid* g = inList ? page->fgList : page->PageGridOfItem(item);
        const int r = inList ? row(1) : g->FixedRows();
        const int col = inList ? RoomConditionLayout::CommonListColumn(item) : RoomConditionLayout::Item(item).PageColumn;
        if (RoomConditionEntry::IsChoiceItem(item) && !inList)
            page->Wrapper(g)->setCellItemData(r, col, text.toInt());
        else
            g->setTextMatrix(r, col, text);
    }
    QString shown(bool inList, int item) const
    {
        FlexGrid* g = inList ? page->fgList : page->PageGridOfItem(item);
        const int r = inList ? row(1) : g->FixedRows();
        const int col = inList ? RoomConditionLayout::CommonListColumn(item) : RoomConditionLayout::Item(item).PageColumn;
        return g->TextMatrix(r, col);
    }
    bool locked(bool inList, int item) const
    {
        FlexGrid* g = inList ? page->fgList : page->PageGridOfItem(item);
        const int r = inList ? row(1) : g->FixedRows();
        const int col = inList ? RoomConditionLayout::CommonListColumn(item) : RoomConditionLayout::Item(item).PageColumn;
        return page->Wrapper(g)->CellLocked(r, col);
    }
    // The page as a window of its own, active, so that the focus moves.
    void showActive() { ShowPageActive(page.get()); }
    void showList()
    {
        page->tbListView->setChecked(true);
        page->ToolButtonClick(2);
    }
    void selectRows(int n1, int n2)
    {
        page->fgList->Select(row(n1), page->fgList->FixedCols(), row(n2), page->fgList->Cols() - 1);
    }

    ConditionsTestDocument doc;
    std::unique_ptr<frm共通室内条件> page;
    bool savedAutumn = false;
};

TEST_F(CommonConditionsPage, ANewDocumentOpensInPageViewOnTheFirstTemplate)
{
    open();
    EXPECT_EQ(page->ViewMode(), 1);
    EXPECT_EQ(page->HelpContextID(), 49);
    ASSERT_TRUE(page->CurrentRoomCommon());
    EXPECT_EQ(page->CurrentRoomCommon()->ID(), 1);
    EXPECT_EQ(page->fgRoomNames->TextMatrix(1, 0), doc.Commons().Item(1)->Name());
    EXPECT_EQ(page->cboDrawListTitles->currentText(), T("すべて表示"));
    EXPECT_TRUE(page->tbEnterRight->isChecked());
    EXPECT_EQ(list().EnterActionMode(), 1);
    // In the page view the list shows numbers and names only.
    EXPECT_FALSE(page->fgList->ColHidden(1));
    EXPECT_TRUE(page->fgList->ColHidden(2));
    EXPECT_EQ(page->fgList->Rows(), page->fgList->FixedRows() + 100);
    EXPECT_FALSE(page->cmdNavi[0]->isEnabled());
    EXPECT_TRUE(page->cmdNavi[1]->isEnabled());
    EXPECT_FALSE(doc.Modified());
}

TEST_F(CommonConditionsPage, TheViewStateIsKeptInTheDocumentWithoutMarkingItModified)
{
    doc.AddTemplate(T("会議室"));
    doc.ClearModified();
    open();
    showList();
    page->cboDrawListTitles->setCurrentIndex(5);
    page->ShowColumnGroup(5);
    page->fgList->setRow(row(2));
    page->tbEnterDown->setChecked(true);
    page->ToolButtonClick(5);
    reopen();
    EXPECT_EQ(general(gdiCommonPageView), 2);
    EXPECT_EQ(general(gdiCommonPageListID), 5);
    EXPECT_EQ(general(gdiCommonPageRowID), doc.Commons().ItemByIndex(2)->ID());
    EXPECT_EQ(general(gdiCommonPageEnterMode), 4);
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(page->ViewMode(), 2);
    EXPECT_EQ(page->HelpContextID(), 50);
    EXPECT_EQ(page->fgList->Row(), row(2));
    EXPECT_TRUE(page->tbEnterDown->isChecked());
    // "在室者" shows its columns 29-38 only.
    EXPECT_TRUE(page->fgList->ColHidden(28));
    EXPECT_FALSE(page->fgList->ColHidden(29));
    EXPECT_FALSE(page->fgList->ColHidden(38));
    EXPECT_TRUE(page->fgList->ColHidden(39));

    // A stored view above the known views falls back to the page view.
    close();
    setGeneral(gdiCommonPageView, 7);
    open();
    EXPECT_EQ(page->ViewMode(), 1);
    EXPECT_TRUE(page->tbPageView->isChecked());
}

TEST_F(CommonConditionsPage, AutumnColumnsStayHiddenWhileTheAutumnSwitchIsOff)
{
    AutumnSwitch = false;
    open();
    showList();
    for (int col : {10, 11, 12, 35, 36})
        EXPECT_TRUE(page->fgList->ColHidden(col)) << col;
    EXPECT_FALSE(page->fgList->ColHidden(9));
    EXPECT_TRUE(page->ConditionGrids[RoomConditionLayout::GroupTemp]->ColHidden(4));
    EXPECT_TRUE(page->ConditionGrids[RoomConditionLayout::GroupHuman]->ColHidden(8));
}

// The template name stays in place when the list scrolls sideways.
TEST_F(CommonConditionsPage, TheNameStaysInViewWhenTheListScrollsSideways)
{
    open();
    showList();
    page->resize(900, 600);
    page->show();
    QApplication::processEvents();
    FlexGrid* g = page->fgList;
    const QModelIndex name = g->model()->index(row(1), 1);
    const QRect before = g->visualRect(name);
    ASSERT_FALSE(before.isEmpty());
    g->setLeftCol(30);
    QApplication::processEvents();
    EXPECT_GT(g->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(g->visualRect(name), before);
    EXPECT_EQ(g->indexAt(before.center()), name);
    page->hide();
}

struct EntryCase {
    const char* why;
    int item;
    const char* typed;
    double value; // the stored value afterwards
};

// The entry rules run through both views reach the template's own values,
// flag it for recalculation and mark the document modified (not for a
// value refused and put back).
TEST_F(CommonConditionsPage, EntryRulesReachTheTemplateFromBothViews)
{
    const EntryCase cases[] = {
        {"start hour 25 reverts", 1, "25", 1},
        {"end hour 18", 2, "18", 18},
        {"pause days (choice)", 3, "2", 2},
        {"cooling only (choice)", 4, "1", 1},
        {"dry bulb above 50", 6, "60", 50},
        {"dry bulb below -50", 12, "-60", -50},
        {"relative humidity above 100", 7, "120", 100},
        {"negative relative humidity", 10, "-5", 0},
        {"absolute humidity above 0.1", 14, "0.25", 0.1},
        {"air changes", 16, "3.5", 3.5},
        {"lighting density", 21, "15", 15},
        {"room heat with separators", 26, "12,000", 12000},
        {"load rate above 100", 44, "150", 100},
        {"fresh air per person", 47, "25", 25},
    };
    for (bool inList : {true, false}) {
        open();
        if (inList)
            showList();
        for (const EntryCase& k : cases) {
            const QString why = QStringLiteral("%1 (%2)").arg(T(k.why), inList ? "list" : "page");
            doc.ClearModified();
            first().SetLoadCalcNeedFlag(false);
            enter(inList, k.item, T(k.typed));
            const double stored = RoomConditionEntry::IsChoiceItem(k.item)
                                      ? RoomConditionEntry::ItemID(first(), k.item)
                                      : RoomConditionEntry::Value(RoomConditionEntry::ItemText(first(), k.item));
            EXPECT_DOUBLE_EQ(stored, k.value) << why.toStdString();
            // An hour put back stores nothing: the document is unchanged.
            EXPECT_EQ(doc.Modified(), k.item != 1) << why.toStdString();
            if (k.item != 1) {
                EXPECT_TRUE(first().LoadCalcNeedFlag()) << why.toStdString();
            }
            if (RoomConditionEntry::IsChoiceItem(k.item) && !inList) {
                FlexGrid* g = page->PageGridOfItem(k.item);
                EXPECT_EQ(page->Wrapper(g)->CellItemData(g->FixedRows(), RoomConditionLayout::Item(k.item).PageColumn),
                          k.value)
                    << why.toStdString();
            } else {
                EXPECT_EQ(RoomConditionEntry::Value(shown(inList, k.item)), k.value) << why.toStdString();
            }
        }
        // The bounded dry bulb shows the absolute humidity computed for it.
        EXPECT_EQ(RoomConditionEntry::Value(shown(inList, 8)), RoomConditionEntry::Value(first().RoomTempX(1)));
        // A page-view entry is drawn into the template's list row too.
        EXPECT_EQ(page->fgList->TextMatrix(row(1), RoomConditionLayout::CommonListColumn(16)), shown(inList, 16));
        // Rebuild the first template for the other view.
        doc.BuildModel();
        first().SetAirConditioningTime(1, QStringLiteral("1"));
        first().SetAirConditioningTime(2, QStringLiteral("24"));
    }
}

TEST_F(CommonConditionsPage, GoverningChoicesLockAndShowTheirDependentCells)
{
    for (bool inList : {true, false}) {
        doc.BuildModel();
        first().SetDraftValue(1, QStringLiteral("40"));
        open();
        if (inList)
            showList();
        enter(inList, 15, QStringLiteral("0"));
        EXPECT_TRUE(locked(inList, 16));
        EXPECT_TRUE(shown(inList, 16).isEmpty());
        EXPECT_FALSE(locked(inList, 18));
        EXPECT_EQ(RoomConditionEntry::Value(shown(inList, 18)), 40);
        enter(inList, 49, QStringLiteral("1"));
        EXPECT_FALSE(locked(inList, 50));
        enter(inList, 49, QStringLiteral("0"));
        EXPECT_TRUE(locked(inList, 53));
        EXPECT_TRUE(shown(inList, 53).isEmpty());
        enter(inList, 29, QStringLiteral("0.2"));
        EXPECT_TRUE(locked(inList, 30));
        EXPECT_TRUE(locked(inList, 31));
        enter(inList, 29, QStringLiteral("0"));
        EXPECT_FALSE(locked(inList, 30));
    }
}

TEST_F(CommonConditionsPage, AScheduleCodeWithoutAnEntryShowsTheCodeNotTheLastText)
{
    auto second = doc.AddTemplate(T("会議室"));
    second->RoomCondition()->SetIndoorHeatScheduleID(987654);
    open();
    FlexGrid* g = page->PageGridOfItem(5);
    const QString firstText = g->TextMatrix(g->FixedRows(), 5);
    page->NaviClick(1);
    ASSERT_EQ(page->CurrentRoomCommon(), second);
    EXPECT_NE(g->TextMatrix(g->FixedRows(), 5), firstText);
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), 5), QStringLiteral("987654"));
}

TEST_F(CommonConditionsPage, ANameTypedIntoABlankRowMakesATemplateInRowOrder)
{
    auto a = doc.AddTemplate(T("A"));
    auto b = doc.AddTemplate(T("B"));
    open();
    showList();
    // A blank row between A and B.
    selectRows(3, 3);
    ASSERT_TRUE(list().InsertRows(1));
    EXPECT_EQ(page->GetRowID(row(3)), 0);
    EXPECT_TRUE(list().CellLocked(row(3), 5));
    // Blanks only make nothing.
    doc.ClearModified();
    page->fgList->setTextMatrix(row(3), 1, QStringLiteral("   "));
    EXPECT_EQ(doc.Commons().Count(), 3);
    EXPECT_TRUE(list().CellLocked(row(3), 5));
    page->fgList->setTextMatrix(row(3), 1, T("新規"));
    ASSERT_EQ(doc.Commons().Count(), 4);
    EXPECT_EQ(doc.Commons().ItemByIndex(3)->Name(), T("新規"));
    EXPECT_EQ(doc.Commons().ItemByIndex(4), b);
    EXPECT_EQ(page->GetRowID(row(3)), doc.Commons().ItemByIndex(3)->ID());
    EXPECT_FALSE(list().CellLocked(row(3), 5));
    EXPECT_TRUE(doc.Modified());
    // A cleared name comes back in the list.
    page->fgList->setTextMatrix(row(2), 1, QString());
    EXPECT_EQ(page->fgList->TextMatrix(row(2), 1), T("A"));
    EXPECT_EQ(a->Name(), T("A"));
    // The order survives saving and reopening the page.
    doc.SaveAndRebuild();
    open();
    EXPECT_EQ(page->fgList->TextMatrix(row(3), 1), T("新規"));
    EXPECT_EQ(page->fgList->TextMatrix(row(4), 1), T("B"));
}

TEST_F(CommonConditionsPage, TheFirstTemplateAndTemplatesInUseCannotBeRemoved)
{
    auto used = doc.AddTemplate(T("使用中"));
    doc.AddTemplate(T("未使用"));
    doc.AddRoom(used->ID());
    open();
    showList();

    selectRows(1, 1);
    EXPECT_FALSE(list().InsertRows(1));
    ASSERT_EQ(doc.messages.Messages().size(), 1);
    EXPECT_EQ(doc.messages.Messages().last().prompt, T("初期値の共通室内条件の前に行挿入はできません。"));

    list().Delete(false);
    EXPECT_EQ(doc.messages.Messages().last().prompt, T("初期値の共通室内条件は削除できません。"));
    EXPECT_EQ(doc.Commons().Count(), 3);

    selectRows(2, 3);
    list().Delete(false);
    EXPECT_EQ(doc.messages.Messages().last().prompt, T("'使用中' は室登録で使用されていますので、削除できません。"));
    EXPECT_EQ(doc.Commons().Count(), 3);
    // Cut asks before anything is copied.
    EXPECT_FALSE(list().Copy(true));
    EXPECT_EQ(doc.messages.Messages().last().prompt,
              T("'使用中' は室登録で使用されていますので、切り取りできません。"));
    EXPECT_EQ(doc.Commons().Count(), 3);

    // No to the question keeps everything; Yes removes the row's template.
    selectRows(3, 3);
    doc.messages.Answer({MessageBoxService::No});
    list().Delete(false);
    ASSERT_FALSE(doc.messages.Messages().isEmpty());
    EXPECT_EQ(doc.messages.Messages().last().prompt, T("選択した行を削除します。"));
    EXPECT_EQ(doc.Commons().Count(), 3);
    doc.ClearModified();
    doc.messages.Answer({MessageBoxService::Yes});
    list().Delete(false);
    EXPECT_EQ(doc.Commons().Count(), 2);
    EXPECT_TRUE(doc.Modified());

    // Blank rows go without a question.
    const auto before = doc.messages.Messages().size();
    selectRows(5, 6);
    list().Delete(false);
    EXPECT_EQ(doc.messages.Messages().size(), before);
}

TEST_F(CommonConditionsPage, CopyAndPasteOfATemplateRowMakesANewTemplate)
{
    auto source = doc.AddTemplate(T("会議室"));
    source->RoomCondition()->SetLightDensity(1, QStringLiteral("18"));
    modEditFlexGrid::CopyRowsClear();
    open();
    showList();
    selectRows(2, 2);
    ASSERT_TRUE(list().Copy(false));
    selectRows(3, 3);
    doc.ClearModified();
    ASSERT_TRUE(list().Paste());
    ASSERT_EQ(doc.Commons().Count(), 3);
    const auto pasted = doc.Commons().ItemByIndex(3);
    EXPECT_NE(pasted, source);
    EXPECT_NE(pasted->ID(), source->ID());
    EXPECT_EQ(pasted->Name(), T("会議室"));
    EXPECT_EQ(pasted->RoomCondition()->LightDensity(1), QStringLiteral("18"));
    EXPECT_EQ(page->GetRowID(row(3)), pasted->ID());
    EXPECT_TRUE(doc.Modified());
    // Pasting at the first template's row is refused like an insert.
    selectRows(1, 1);
    EXPECT_FALSE(list().Paste());
    EXPECT_EQ(doc.Commons().Count(), 3);
}

TEST_F(CommonConditionsPage, MoreTemplatesThanTheListBudgetSizeTheList)
{
    for (int i = 0; i < 104; ++i)
        doc.AddTemplate(QStringLiteral("T%1").arg(i));
    open();
    EXPECT_GE(page->fgList->Rows() - page->fgList->FixedRows(), 105);
    EXPECT_EQ(page->fgList->TextMatrix(row(105), 1), QStringLiteral("T103"));
}

TEST_F(CommonConditionsPage, APageViewWithoutATemplateLocksTheConditionGrids)
{
    open();
    page->NaviClick(1);
    EXPECT_FALSE(page->CurrentRoomCommon());
    FlexGrid* g = page->ConditionGrids[0];
    EXPECT_TRUE(page->Wrapper(g)->CellLocked(g->FixedRows(), 1));
    EXPECT_TRUE(page->fgRoomNames->TextMatrix(1, 0).isEmpty());
    // A name typed into the names grid makes the template, blanks too.
    page->fgRoomNames->setTextMatrix(1, 0, QStringLiteral(" "));
    ASSERT_TRUE(page->CurrentRoomCommon());
    EXPECT_EQ(doc.Commons().Count(), 2);
    EXPECT_FALSE(page->Wrapper(g)->CellLocked(g->FixedRows(), 1));
}

// Enter and the arrow keys at the edge of a page grid go on in the next
// grid, in the column under the current one; Enter stops at the last grid.
TEST_F(CommonConditionsPage, EnterAndArrowKeysMoveBetweenThePageGrids)
{
    open();
    ASSERT_NO_FATAL_FAILURE(showActive());
    FlexGrid* air = page->ConditionGrids[0];
    FlexGrid* temp = page->ConditionGrids[1];
    FlexGrid* fresh = page->ConditionGrids[6];

    temp->setFocus();
    temp->Select(temp->FixedRows(), 2);
    emit page->Wrapper(temp)->Advance(38);
    EXPECT_EQ(QApplication::focusWidget(), air);
    EXPECT_EQ(air->Row(), air->FixedRows());
    EXPECT_GE(air->Col(), 1);
    EXPECT_LE(air->columnViewportPosition(air->Col()), temp->columnViewportPosition(2));

    emit page->Wrapper(air)->Advance(38);
    EXPECT_EQ(QApplication::focusWidget(), page->fgRoomNames);
    emit page->Wrapper(page->fgRoomNames)->Advance(13);
    EXPECT_EQ(QApplication::focusWidget(), air);
    EXPECT_EQ(air->Col(), air->FixedCols());

    fresh->setFocus();
    emit page->Wrapper(fresh)->Advance(13);
    EXPECT_EQ(QApplication::focusWidget(), fresh);
    emit page->Wrapper(fresh)->Advance(40);
    EXPECT_EQ(QApplication::focusWidget(), fresh);
}

// "表示項目:" shows in the list view only.
TEST_F(CommonConditionsPage, TheColumnGroupsShowInTheListViewOnly)
{
    open();
    page->setParent(nullptr);
    page->resize(1200, 800);
    page->show();
    QApplication::processEvents();
    EXPECT_FALSE(page->fraDrawListTitles->isVisible());
    showList();
    QApplication::processEvents();
    EXPECT_TRUE(page->fraDrawListTitles->isVisible());
    page->hide();
}

// Enter in "表示項目:" of the list view opens its list; Enter in the open
// list takes the entry, shows its group and goes on to the list like Tab.
TEST_F(CommonConditionsPage, EnterInTheOpenListOfTheColumnGroupComboChoosesAndGoesOn)
{
    open();
    showList();
    ASSERT_NO_FATAL_FAILURE(showActive());
    QComboBox* titles = page->cboDrawListTitles;
    titles->setCurrentIndex(0);
    titles->setFocus();
    QTest::keyClick(titles, Qt::Key_Return);
    ASSERT_TRUE(titles->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_FALSE(titles->view()->isVisible());
    EXPECT_EQ(titles->currentIndex(), 1);
    int hidden = 0;
    for (int c = page->fgList->FixedCols(); c < page->fgList->Cols(); ++c)
        hidden += page->fgList->ColHidden(c) ? 1 : 0;
    EXPECT_GT(hidden, 0) << "one group shown, not all";
    EXPECT_EQ(page->focusWidget(), page->fgList);
    page->hide();
}

// A choice made in the open drop-down list of a page grid reaches the
// template, and the cell shows the chosen entry.
TEST_F(CommonConditionsPage, AChoiceFromAPageGridListReachesTheTemplate)
{
    open();
    ASSERT_NO_FATAL_FAILURE(showActive());
    for (int item : {4, 15}) {
        FlexGrid* g = page->PageGridOfItem(item);
        const int col = RoomConditionLayout::Item(item).PageColumn;
        g->setFocus();
        g->Select(g->FixedRows(), col);
        g->EditCell();
        ASSERT_NE(g->EditWindow(), nullptr) << item;
        g->setComboIndex(1);
        ASSERT_TRUE(g->CommitEdit());
        const int chosen = item == 4 ? 1 : 0; // "冷房のみ"; "風量入力"
        EXPECT_EQ(RoomConditionEntry::ItemID(first(), item), chosen) << item;
        EXPECT_EQ(g->DisplayText(g->FixedRows(), col), item == 4 ? T("冷房のみ") : T("風量入力")) << item;
        EXPECT_EQ(page->Wrapper(g)->CellItemData(g->FixedRows(), col), chosen) << item;
    }
}

// A number typed key by key into an editable list cell of the lighting (its
// load lag factor and the heat removal rate of extract troffers) reaches the
// template whole and is kept through saving: the list beside it stays
// closed, so no key goes to it. The keys come through the window, as from
// the screen.
TEST_F(CommonConditionsPage, ANumberTypedIntoALightingListCellIsStoredWhole)
{
    open();
    ASSERT_NO_FATAL_FAILURE(showActive());
    const struct {
        int item;
        const char* typed;
        double value;
    } cases[] = {{23, "0.8", 0.8}, {24, "0.25", 0.25}, {27, "0.7", 0.7}};
    for (const auto& c : cases) {
        FlexGrid* g = page->PageGridOfItem(c.item);
        const int col = RoomConditionLayout::Item(c.item).PageColumn;
        g->setFocus();
        g->Select(g->FixedRows(), col);
        XKeys::TypeToWindow(g, QString::fromLatin1(c.typed));
        EXPECT_FALSE(g->ComboDroppedDown()) << c.item;
        XKeys::SendToWindow(g, XKeys::NamedStroke(Qt::Key_Return));
        EXPECT_EQ(g->EditWindow(), nullptr) << c.item;
        EXPECT_EQ(RoomConditionEntry::Value(RoomConditionEntry::ItemText(first(), c.item)), c.value) << c.item;
    }
    bool cancel = true;
    page->DataUpdate(cancel);
    ASSERT_FALSE(cancel);
    close();
    doc.SaveAndRebuild();
    for (const auto& c : cases)
        EXPECT_EQ(RoomConditionEntry::Value(RoomConditionEntry::ItemText(first(), c.item)), c.value) << c.item;
}

// Enter on a page grid's cell that is not being edited, the keys coming
// through the window as from the screen: a choice-only list (the
// air-conditioning kind) opens with its list dropped down; a lighting list,
// which takes typed numbers, moves on as any other cell.
TEST_F(CommonConditionsPage, EnterOpensAChoiceListAndMovesOnFromALightingList)
{
    open();
    ASSERT_NO_FATAL_FAILURE(showActive());
    const XKeys::Stroke enter = XKeys::NamedStroke(Qt::Key_Return);
    for (const int item : {4, 23}) {
        FlexGrid* g = page->PageGridOfItem(item);
        const int col = RoomConditionLayout::Item(item).PageColumn;
        const bool choice = item == 4;
        g->setFocus();
        g->Select(g->FixedRows(), col);
        XKeys::SendToWindow(g, enter);
        EXPECT_EQ(g->EditWindow() != nullptr, choice) << item;
        EXPECT_EQ(g->ComboDroppedDown(), choice) << item;
        EXPECT_EQ(g->Col() == col && g->Row() == g->FixedRows(), choice) << item;
        if (choice) {
            XKeys::SendToWindow(g, XKeys::NamedStroke(Qt::Key_Escape));
            XKeys::SendToWindow(g, XKeys::NamedStroke(Qt::Key_Escape));
            EXPECT_EQ(g->EditWindow(), nullptr) << item;
        }
    }
}

// A text that is no number never replaces a value, in the list or in a page
// grid: the template and the cell keep theirs and the status bar says why. A
// value beyond its bounds is bounded, and the status bar says so.
TEST_F(CommonConditionsPage, ATextThatIsNoNumberNeverReplacesAValue)
{
    open();
    enter(false, 6, T("26"));
    enter(false, 39, T("12"));
    struct Case {
        const char* why;
        bool inList;
        int item;
        const char* typed;
    };
    const Case cases[] = {
        {"letters as the summer dry bulb in the page", false, 6, "xyz"},
        {"letters as an appliance density in the page", false, 39, "abc"},
        {"a word as the summer dry bulb in the list", true, 6, "二十六"},
        {"a negative appliance density in the list", true, 39, "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        (c.inList ? page->tbListView : page->tbPageView)->setChecked(true);
        page->ToolButtonClick(c.inList ? 2 : 1);
        FlexGrid* g = c.inList ? page->fgList : page->PageGridOfItem(c.item);
        const int r = c.inList ? row(1) : g->FixedRows();
        const int col = c.inList ? RoomConditionLayout::CommonListColumn(c.item)
                                 : RoomConditionLayout::Item(c.item).PageColumn;
        const QString cellBefore = g->TextMatrix(r, col);
        const QString before = RoomConditionEntry::ItemText(first(), c.item);
        const auto messages = doc.main.StatusMessages.size();
        TypeIntoCell(g, r, col, T(c.typed));
        EXPECT_EQ(g->TextMatrix(r, col), cellBefore);
        EXPECT_EQ(RoomConditionEntry::ItemText(first(), c.item), before);
        ASSERT_GT(doc.main.StatusMessages.size(), messages);
        EXPECT_TRUE(doc.main.StatusMessages.last().contains(T("元の値のままです")));
    }
    TypeIntoCell(page->fgList, row(1), RoomConditionLayout::CommonListColumn(6), T("99"));
    EXPECT_EQ(RoomConditionEntry::Value(RoomConditionEntry::ItemText(first(), 6)), 50.0);
    EXPECT_TRUE(doc.main.StatusMessages.contains(T("乾球温度は -50～50 の範囲です。50 にしました。")));
}

// DataUpdate commits a pending cell edit before the view state is stored.
// Every entry that a drop-down cell of the page grids or of the list shows
// stands whole beside the cell's drop-down button in the grid's font: the
// work states (作業状態), the heat exchanger's "適用しない" and the others.
TEST_F(CommonConditionsPage, DropDownCellsHoldTheirLongestEntryBesideTheButton)
{
    open();
    QStringList cut;
    auto check = [&cut](FlexGrid* g, int col, std::int32_t item) {
        if (g->ColHidden(col))
            return;
        const ComboListSpec list = ParseComboList(g->ColComboList(col));
        const QFontMetrics metrics(g->font());
        // 3 pixels each side of the text, the button as wide as the cell is
        // high (at most 18 pixels) with a gap of 2.
        const int room = g->ColWidthPx(col) - 6 - (std::min(g->RowHeightPx(g->Rows() - 1), 18) - 2);
        for (const ComboListItem& entry : list.Items)
            if ((entry.HasItemData || !list.Editable) && metrics.horizontalAdvance(entry.Text) > room)
                cut << QStringLiteral("%1 item %2: %3").arg(g->objectName()).arg(item).arg(entry.Text);
    };
    int lists = 0;
    for (const auto& itemDef : RoomConditionLayout::Items()) {
        if (itemDef.List == RoomConditionLayout::ListKind::None || itemDef.Item == 20)
            continue;
        ++lists;
        check(page->PageGridOfItem(itemDef.Item), itemDef.PageColumn, itemDef.Item);
        check(page->fgList, RoomConditionLayout::CommonListColumn(itemDef.Item), itemDef.Item);
    }
    EXPECT_GE(lists, 8);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// Numbers pasted by Ctrl+V onto the summer dry bulbs of the list's rows:
// each the cell refuses is named with its reason, the head counts what was
// written, and the list shows what the templates hold.
TEST_F(CommonConditionsPage, EveryDryBulbThePasteCannotTakeIsNamed)
{
    open();
    showList();
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    doc.ClearModified();
    const int col = RoomConditionLayout::CommonListColumn(6);
    const QString before = first().RoomTempDB(1);
    EXPECT_EQ(PasteByKeys(page->fgList, row(1), col, T("9999\r\n8888\r\n7777\r\n"), doc.messages),
              QStringList{T("貼り付ける 3 行は貼り付けていません。\n\n"
                            "「9999」は桁数が多すぎるため（整数部 2 桁まで）、貼り付ける 1 行目は貼り付けていません。\n"
                            "共通室内条件名がないため、貼り付ける 2～3 行目は貼り付けていません。")});
    EXPECT_EQ(first().RoomTempDB(1), before);
    EXPECT_EQ(RoomConditionEntry::Value(page->fgList->TextMatrix(row(1), col)), RoomConditionEntry::Value(before));
    EXPECT_FALSE(doc.Modified());
}

// An hour outside 1-24 pasted by Ctrl+V or typed with Enter onto the first
// template's cooling hour, in the list and in the page view: the page puts
// the hour back, stores nothing and leaves the document unchanged; an hour
// it takes changes it.
TEST_F(CommonConditionsPage, AnHourThePageRefusesLeavesTheDocumentUnchanged)
{
    open();
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    const int item = 1;
    for (const bool inList : {true, false}) {
        if (inList) {
            showList();
        } else {
            page->tbPageView->setChecked(true);
            page->ToolButtonClick(1);
        }
        FlexGrid* g = inList ? page->fgList : page->PageGridOfItem(item);
        const int r = inList ? row(1) : g->FixedRows();
        const int col = inList ? RoomConditionLayout::CommonListColumn(item) : RoomConditionLayout::Item(item).PageColumn;
        for (const bool pasted : {true, false}) {
            SCOPED_TRACE(std::string(inList ? "list, " : "page, ") + (pasted ? "pasted" : "typed"));
            const QString hour = first().AirConditioningTime(item);
            const QString before = shown(inList, item);
            doc.ClearModified();
            if (pasted) {
                PasteByKeys(g, r, col, QStringLiteral("30"), doc.messages);
            } else {
                TypeKeysIntoCell(g, r, col, QStringLiteral("30"));
            }
            EXPECT_EQ(first().AirConditioningTime(item), hour);
            EXPECT_EQ(shown(inList, item), before);
            EXPECT_FALSE(doc.Modified());
        }
        PasteByKeys(g, r, col, inList ? QStringLiteral("7") : QStringLiteral("9"), doc.messages);
        EXPECT_EQ(first().AirConditioningTime(item), inList ? QStringLiteral("7") : QStringLiteral("9"));
        EXPECT_TRUE(doc.Modified()) << "an hour taken changes the document";
    }
}

// Values pasted by Ctrl+V onto the first template meet the rules the same
// values typed and committed with Enter meet, and the template stores the
// same: 「150」 onto 相対湿度 is held to 100 and named with what it became,
// an hour out of 1～24 is refused and named with the hour and the value.
TEST_F(CommonConditionsPage, PastedValuesMeetTheRulesOfTypedOnesAndAreNamed)
{
    open();
    showList();
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    const struct {
        int item;
        const char *start, *value, *word;
    } cases[] = {
        {7, "50", "150", "相対湿度は 0～100 の範囲のため、貼り付ける 1 行目の値「150」は 100 にしました。"},
        {6, "26", "60", "乾球温度は -50～50 の範囲のため、貼り付ける 1 行目の値「60」は 50 にしました。"},
        {1, "8", "25",
         "貼り付ける 1 行は貼り付けていません。\n\n"
         "「25」は計算開始時刻の範囲 1～24 にないため、貼り付ける 1 行目は貼り付けていません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const int col = RoomConditionLayout::CommonListColumn(c.item);
        TypeByKeys(page->fgList, row(1), col, T(c.start));
        auto stored = [&] { return RoomConditionEntry::Value(RoomConditionEntry::ItemText(first(), c.item)); };
        const double before = stored();
        TypeByKeys(page->fgList, row(1), col, T(c.value));
        const double typed = stored();
        const QString typedText = RoomConditionEntry::ItemText(first(), c.item);
        const QString typedShown = page->fgList->TextMatrix(row(1), col);
        TypeByKeys(page->fgList, row(1), col, T(c.start));
        ASSERT_EQ(stored(), before);
        EXPECT_EQ(PasteByKeys(page->fgList, row(1), col, T(c.value), doc.messages), QStringList{T(c.word)});
        EXPECT_EQ(stored(), typed);
        EXPECT_EQ(RoomConditionEntry::ItemText(first(), c.item), typedText);
        EXPECT_EQ(page->fgList->TextMatrix(row(1), col), typedShown);
    }
    EXPECT_EQ(RoomConditionEntry::Value(first().RoomTempRH(1)), 100.0);
}

// A value pasted by Ctrl+V onto a lighting list cell (the load lag factor,
// the heat removal rate of extract troffers) of the first template, in the
// list and in the page view, meets the rule the same value entered there by
// keys meets: an entry chosen from the cell's open list (F4, the arrow keys,
// Enter) stands for its factor, a number typed and committed with Enter is
// taken as a number, and a name from the list (no number) is refused. The
// template stores the same text and the cell shows the same; the paste names
// only the refused name.
TEST_F(CommonConditionsPage, LightingFactorsPastedMeetTheRulesOfEnteredOnes)
{
    open();
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    // Value chosen from the open list of Row, Col and the cell committed.
    auto choose = [](FlexGrid* g, int r, int col, const QString& value) {
        const ComboListSpec list = ParseComboList(g->ColComboList(col));
        int index = 0;
        while (index < list.Items.size() && list.Items.at(index).Text != value)
            ++index;
        ASSERT_LT(index, list.Items.size()) << value.toStdString();
        g->setFocus();
        QApplication::processEvents();
        g->Select(r, col);
        QTest::keyClick(g, Qt::Key_F4);
        // The list drops down once the editor stands.
        ASSERT_TRUE(QTest::qWaitFor([g] { return g->ComboDroppedDown(); }, 5000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([g] { return !g->ComboDroppedDown(); }, 5000));
        QTest::keyClick(UserEntry::KeyTarget(g), Qt::Key_Return);
        ASSERT_EQ(g->EditWindow(), nullptr);
    };
    const struct {
        bool inList;
        int item;
        const char *start, *value;
        bool chosen; // from the open list; else typed
        const char* word;
    } cases[] = {
        {true, 23, "1.00", "0.85", true, nullptr},
        {true, 24, "0.00", "0.15", true, nullptr},
        {true, 27, "1.00", "0.9", false, nullptr},
        {true, 28, "0.00", "1", false, nullptr},
        {false, 23, "1.00", "0.75", true, nullptr},
        {false, 24, "0.25", "露出型", false,
         "貼り付ける 1 行は貼り付けていません。\n\n「露出型」は数値ではないため、貼り付ける 1 行目は貼り付けていません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inList ? "list, item " : "page, item ") + std::to_string(c.item));
        if (c.inList) {
            showList();
        } else {
            page->tbPageView->setChecked(true);
            page->ToolButtonClick(1);
        }
        FlexGrid* g = c.inList ? page->fgList : page->PageGridOfItem(c.item);
        const int r = c.inList ? row(1) : g->FixedRows();
        const int col =
            c.inList ? RoomConditionLayout::CommonListColumn(c.item) : RoomConditionLayout::Item(c.item).PageColumn;
        auto stored = [&] { return RoomConditionEntry::ItemText(first(), c.item); };
        TypeByKeys(g, r, col, T(c.start));
        const QString before = stored();
        const QString startShown = g->TextMatrix(r, col);
        if (c.chosen)
            ASSERT_NO_FATAL_FAILURE(choose(g, r, col, T(c.value)));
        else
            TypeByKeys(g, r, col, T(c.value));
        const QString typed = stored();
        const QString typedShown = g->TextMatrix(r, col);
        EXPECT_EQ(typed != before, c.word == nullptr) << "taken unless named";
        TypeByKeys(g, r, col, T(c.start));
        ASSERT_EQ(stored(), before);
        ASSERT_EQ(g->TextMatrix(r, col), startShown);
        EXPECT_EQ(PasteByKeys(g, r, col, T(c.value), doc.messages), c.word ? QStringList{T(c.word)} : QStringList());
        EXPECT_EQ(stored(), typed);
        EXPECT_EQ(g->TextMatrix(r, col), typedShown);
    }
}

TEST_F(CommonConditionsPage, DataUpdateCommitsAPendingEdit)
{
    open();
    page->setParent(nullptr);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    FlexGrid* g = page->PageGridOfItem(21);
    g->setFocus();
    g->Select(g->FixedRows(), RoomConditionLayout::Item(21).PageColumn);
    g->EditCell();
    ASSERT_NE(g->EditWindow(), nullptr);
    g->setEditText(QStringLiteral("12.5"));
    bool cancel = true;
    page->DataUpdate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(g->EditWindow(), nullptr);
    EXPECT_DOUBLE_EQ(RoomConditionEntry::Value(first().LightDensity(1)), 12.5);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(general(gdiCommonPageView), 1);
}

} // namespace

// The conditions are greyed while the list's current row is its new row, no
// template yet: Ctrl+V after a click on one of their grids says the row has
// no name, as a paste onto that row's locked cells does, and enters nothing.
TEST_F(CommonConditionsPage, APasteAfterAClickOnAGreyedConditionOfTheNewRowSaysItHasNoName)
{
    open();
    ASSERT_NO_FATAL_FAILURE(showActive());
    PasteShortcut paste(page.get(), doc.main.EditManager());
    const int templates = doc.Commons().Count();
    page->fgList->setFocus();
    page->fgList->Select(row(templates + 1), page->fgList->FixedCols());
    QApplication::processEvents();
    FlexGrid* g = page->ConditionGrids[0];
    ASSERT_TRUE(g->isVisible());
    ASSERT_FALSE(g->isEnabled());
    QGuiApplication::clipboard()->setText(T("25"));
    const int r = g->FixedRows(), col = g->FixedCols();
    WindowClick::Click(g->viewport(), g->visualRect(g->model()->index(r, col)).center());
    const auto notices = doc.main.StatusMessages.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(doc.main.StatusMessages.mid(notices), QStringList{T("共通室内条件名がないため、貼り付けていません。")});
    EXPECT_EQ(g->TextMatrix(r, col), QString());
    EXPECT_EQ(doc.Commons().Count(), templates);
}
