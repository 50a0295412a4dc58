// The rooms page's common-condition reference: the reference colour of the
// condition cells, the template choice, the reference command from the
// condition grids, the list and the Edit menu, clearing list cells back to
// the template, and the door-and-window infiltration dialog.
#include "../PageWindow.h"
#include "RoomsPageHarness.h"

#include "model/DraftDoorData.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"
#include "pages/conditions/frmすきま風のその他設定.h"
#include "pages/rooms/frmペリメータ室の選択.h"
#include "ui/OwnerMenuKey.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "platform/widgets/SystemColors.h"
#include "ui/modProjectModuleWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <map>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

qint32 referenceColor()
{
    return modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignCommonCondition).Color;
}

class RoomReference : public RoomsPageHarness
{
protected:
    // The option colours as the program starts with them.
    void SetUp() override
    {
        for (int design : {modProjectModule::ObjectDesignProtectedCell, modProjectModule::ObjectDesignErrorText,
                           modProjectModule::ObjectDesignCommonCondition}) {
            saved[design] = modProjectModule::CurrentObjectDesign(design);
            modProjectModule::CurrentObjectDesign(design) = modProjectModule::DefaultObjectDesigns()[size_t(design - 1)];
        }
    }
    void TearDown() override
    {
        RoomsPageHarness::TearDown();
        for (const auto& [design, value] : saved)
            modProjectModule::CurrentObjectDesign(design) = value;
    }
    std::map<int, modProjectModule::ObjectDesign> saved;
    FlexGrid* grid(int item) const { return page->PageGridOfItem(item); }
    int col(int item) const { return RoomConditionLayout::Item(item).PageColumn; }
    QString pageCell(int item) const { return grid(item)->TextMatrix(grid(item)->FixedRows(), col(item)); }
    void typePage(int item, const QString& text)
    {
        grid(item)->setTextMatrix(grid(item)->FixedRows(), col(item), text);
    }
    bool pageLocked(int item) const { return wrapper(grid(item)).CellLocked(grid(item)->FixedRows(), col(item)); }
    bool pageReference(int item) const
    {
        return grid(item)->Cell(FlexGrid::CellBackColor, grid(item)->FixedRows(), col(item)).toInt() ==
               referenceColor();
    }
    bool listReference(int n, int item) const
    {
        return page->fgList->Cell(FlexGrid::CellBackColor, row(n), P::ItemColumn(item)).toInt() == referenceColor();
    }
    void selectPage(int item1, int item2)
    {
        FlexGrid* g = grid(item1);
        g->Select(g->FixedRows(), col(item1), g->FixedRows(), col(item2));
    }
};

TEST_F(RoomReference, ANewRoomShowsEveryOpenConditionCellInTheReferenceColour)
{
    auto room = addRoom(QStringLiteral("101"), T("事務室"));
    open();
    showPage();
    go(1);
    ASSERT_EQ(page->CurrentRoom(), room);
    int open = 0;
    for (const auto& itemDef : RoomConditionLayout::Items()) {
        if (pageLocked(itemDef.Item))
            continue;
        ++open;
        // The door-and-window rows always belong to the room.
        EXPECT_EQ(pageReference(itemDef.Item), itemDef.Item != 20) << itemDef.Item;
        EXPECT_EQ(listReference(1, itemDef.Item), itemDef.Item != 20) << itemDef.Item;
    }
    EXPECT_GT(open, 30);

    // A typed value is the room's own: the colour goes, in the list too.
    typePage(6, QStringLiteral("26"));
    EXPECT_FALSE(room->RoomCondition()->IsInherited(6));
    EXPECT_FALSE(pageReference(6));
    EXPECT_FALSE(listReference(1, 6));
    EXPECT_TRUE(pageReference(9));
}

TEST_F(RoomReference, ChoosingATemplateKeepsOwnValuesAndMarksTheDocumentOnlyWhenItChanges)
{
    auto other = doc.AddTemplate(T("会議室"));
    other->RoomCondition()->SetRoomTempDB(3, QStringLiteral("19"));
    auto room = addRoom(QStringLiteral("101"), T("事務室"));
    open();
    showPage();
    go(1);
    typePage(6, QStringLiteral("27"));
    const int first = page->cboRoomClass->currentIndex();
    ASSERT_GE(first, 0);

    doc.ClearModified();
    emit page->cboRoomClass->activated(first);
    EXPECT_FALSE(doc.Modified());

    const int second = page->cboRoomClass->findData(other->ID());
    ASSERT_GE(second, 0);
    page->cboRoomClass->setCurrentIndex(second);
    emit page->cboRoomClass->activated(second);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(room->ConditionClassID(), other->ID());
    EXPECT_EQ(pageCell(6), QStringLiteral("27.0"));
    EXPECT_EQ(pageCell(12), QStringLiteral("19.0"));
    EXPECT_TRUE(pageReference(12));
    EXPECT_FALSE(pageReference(6));
}

// Typing into an inherited hour or lighting pair and the reference command
// back, in the page view.
TEST_F(RoomReference, TheReferenceCommandOnAConditionGridResetsTheGroupAndMarksTheDocument)
{
    auto room = addRoom(QStringLiteral("101"), T("事務室"));
    open();
    showPage();
    go(1);
    clsRoomCondition& c = *room->RoomCondition();
    const QString templateHour = c.AirConditioningTime(1);
    typePage(1, QStringLiteral("30"));
    EXPECT_FALSE(c.IsInherited(1));
    EXPECT_EQ(c.AirConditioningTime(1), templateHour);
    EXPECT_EQ(pageCell(1), templateHour);

    typePage(26, QStringLiteral("300"));
    EXPECT_FALSE(c.IsInherited(25));
    EXPECT_TRUE(pageLocked(25));
    selectPage(26, 26);
    EXPECT_TRUE(page->CanSetReference(grid(26)));

    doc.ClearModified();
    page->SetReference(grid(26));
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(c.IsInherited(25));
    EXPECT_TRUE(c.IsInherited(26));
    EXPECT_FALSE(page->CanSetReference(grid(26)));
    EXPECT_TRUE(pageReference(26) || pageLocked(26));
    // The hour stays the room's own.
    EXPECT_FALSE(c.IsInherited(1));
}

// The list: the command over a block of rows and columns, clearing a list
// cell back to the template, and the Edit-menu state in both views.
TEST_F(RoomReference, TheListResetsSelectedRowsAndFollowsTheSelectionInTheEditMenu)
{
    auto a = addRoom(QStringLiteral("101"), T("事務室"));
    auto b = addRoom(QStringLiteral("102"), T("会議室"));
    open();
    ASSERT_NO_FATAL_FAILURE(ShowPageActive(page.get()));
    showList();
    for (int n : {1, 2})
        page->fgList->setTextMatrix(row(n), P::ItemColumn(7), QStringLiteral("55"));
    EXPECT_FALSE(a->RoomCondition()->IsInherited(7));

    clsEditManager* m = page->EditManager();
    page->fgList->setFocus();
    page->fgList->Select(row(1), P::ItemColumn(6), row(3), P::ItemColumn(8));
    m->EditMenuRefresh();
    EXPECT_TRUE(m->OwnerMenuEnabled(OwnerMenuKey::CommonConditionReference));
    page->fgList->Select(row(1), P::ItemColumn(9), row(2), P::ItemColumn(9));
    m->EditMenuRefresh();
    EXPECT_FALSE(m->OwnerMenuEnabled(OwnerMenuKey::CommonConditionReference));

    // The blank row 3 is skipped; both rooms read the template again.
    page->fgList->Select(row(1), P::ItemColumn(6), row(3), P::ItemColumn(8));
    doc.ClearModified();
    m->OwnerMenuClick(OwnerMenuKey::CommonConditionReference);
    EXPECT_TRUE(a->RoomCondition()->IsInherited(7));
    EXPECT_TRUE(b->RoomCondition()->IsInherited(7));
    EXPECT_TRUE(listReference(2, 7));
    EXPECT_TRUE(doc.Modified());

    // Clearing the pause-day cell of a room brings the template's day back.
    clsEditFlexGrid& list = wrapper(page->fgList);
    list.setCellItemData(row(1), P::ItemColumn(3), 1);
    EXPECT_FALSE(a->RoomCondition()->IsInherited(3));
    page->fgList->Select(row(1), P::ItemColumn(3));
    list.Delete(false);
    EXPECT_TRUE(a->RoomCondition()->IsInherited(3));
    EXPECT_EQ(list.CellItemData(row(1), P::ItemColumn(3)), a->RoomCondition()->AirConditioningPauseDayID());
    EXPECT_TRUE(listReference(1, 3));

    // In the page view the list offers nothing.
    showPage();
    page->fgList->setFocus();
    page->fgList->Select(row(2), P::ItemColumn(7));
    b->RoomCondition()->SetRoomTempRH(1, QStringLiteral("40"));
    m->EditMenuRefresh();
    EXPECT_FALSE(m->OwnerMenuEnabled(OwnerMenuKey::CommonConditionReference));
}

// The grid pop-up menu of the condition grids ends with the command; the
// heat-storage grid's has none.
TEST_F(RoomReference, TheConditionGridsPopupMenuEndsWithTheReferenceCommand)
{
    auto room = addRoom(QStringLiteral("101"), T("事務室"));
    open();
    ASSERT_NO_FATAL_FAILURE(ShowPageActive(page.get()));
    showPage();
    go(1);
    typePage(40, QStringLiteral("80"));
    ASSERT_FALSE(room->RoomCondition()->IsInherited(40));

    QStringList captions;
    QList<bool> enabled;
    bool choose = true; // the last entry, else none
    const auto previous = clsPopupMenu::SetMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
        captions.clear();
        enabled.clear();
        for (QAction* a : menu.actions()) {
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
            enabled << a->isEnabled();
        }
        return menu.actions().isEmpty() || !choose ? nullptr : menu.actions().last();
    });
    // The tab 室内条件, where the conditions' grids are shown.
    page->tabPageRoom->setCurrentIndex(1);
    QApplication::processEvents();
    FlexGrid* g = grid(40);
    ASSERT_TRUE(g->isVisible());
    g->setFocus();
    g->Select(g->FixedRows(), col(39), g->FixedRows(), col(40));
    QApplication::processEvents();
    doc.ClearModified();
    emit wrapper(g).PupupMenuShow(g->FixedRows(), col(40));
    QApplication::processEvents();
    ASSERT_GE(captions.size(), 2);
    EXPECT_EQ(captions.at(captions.size() - 2), QStringLiteral("-"));
    EXPECT_EQ(captions.last(), T("共通室内条件の参照設定"));
    EXPECT_TRUE(enabled.last());
    EXPECT_TRUE(room->RoomCondition()->IsInherited(40));
    EXPECT_TRUE(doc.Modified());

    page->tabPageRoom->setCurrentIndex(2);
    page->TabClick(3);
    page->fgRoomDirHeatStore->setFocus();
    QApplication::processEvents();
    captions.clear();
    choose = false;
    emit wrapper(page->fgRoomDirHeatStore).PupupMenuShow(1, 2);
    QApplication::processEvents();
    EXPECT_FALSE(captions.contains(T("共通室内条件の参照設定")));
    clsPopupMenu::SetMenuTracker(previous);
}

// Clearing the infiltration method brings the template's method back with
// its locks and values.
TEST_F(RoomReference, ClearingTheInfiltrationMethodCellBringsTheTemplatesMethodBack)
{
    clsRoomCondition& templ = *doc.Commons().Item(1)->RoomCondition();
    templ.SetDraftCalcTypeID(1);
    templ.SetDraftVentilationCount(1, QStringLiteral("2"));
    auto room = addRoom(QStringLiteral("101"), T("事務室"));
    open();
    showPage();
    go(1);
    FlexGrid* draft = grid(15);
    wrapper(draft).setCellItemData(draft->FixedRows(), col(15), 0);
    EXPECT_EQ(room->RoomCondition()->DraftCalcTypeID(), 0);
    EXPECT_TRUE(pageLocked(16));
    EXPECT_FALSE(pageLocked(18));

    draft->Select(draft->FixedRows(), col(15));
    wrapper(draft).Delete(false);
    EXPECT_TRUE(room->RoomCondition()->IsInherited(15));
    EXPECT_EQ(wrapper(draft).CellItemData(draft->FixedRows(), col(15)), 1);
    EXPECT_FALSE(pageLocked(16));
    EXPECT_TRUE(pageLocked(18));
    EXPECT_EQ(pageCell(16), QStringLiteral("2.0"));
    EXPECT_TRUE(pageReference(16));
}

// A method chosen in the open list applies at once, with its locks.
TEST_F(RoomReference, AnInfiltrationMethodChosenInTheOpenListAppliesAtOnce)
{
    auto room = addRoom(QStringLiteral("101"), T("事務室"));
    open();
    ASSERT_NO_FATAL_FAILURE(ShowPageActive(page.get()));
    showPage();
    go(1);
    FlexGrid* draft = grid(15);
    draft->setFocus();
    draft->Select(draft->FixedRows(), col(15));
    draft->EditCell();
    ASSERT_NE(draft->EditWindow(), nullptr);
    const std::int32_t before = room->RoomCondition()->DraftCalcTypeID();
    for (int i = 0; i < draft->ComboCount(); ++i)
        if (draft->ComboData(i) == 2 && before != 2)
            draft->setComboIndex(i);
    EXPECT_EQ(room->RoomCondition()->DraftCalcTypeID(), 2);
    EXPECT_FALSE(room->RoomCondition()->IsInherited(15));
    EXPECT_FALSE(pageLocked(20));
    EXPECT_TRUE(pageLocked(16));
}

// The door-and-window cell opens its dialog only under method 2; a
// confirmed dialog shows the volumes, a cancelled one changes nothing.
TEST_F(RoomReference, TheDoorAndWindowCellOpensTheInfiltrationDialogUnderMethodTwo)
{
    auto room = addRoom(QStringLiteral("101"), T("事務室"));
    open();
    showPage();
    go(1);
    int shown = 0;
    bool confirm = false;
    page->DraftOtherDialogShow = [&](QWidget& dialog) {
        ++shown;
        auto& d = dynamic_cast<frmすきま風のその他設定&>(dialog);
        if (confirm)
            d.ConfirmOK();
    };
    FlexGrid* draft = grid(20);
    const int r = draft->FixedRows();
    ASSERT_NE(room->RoomCondition()->DraftCalcTypeID(), 2);
    EXPECT_TRUE(pageLocked(20));
    draft->Select(r, col(20));
    emit wrapper(draft).PupupButtonClick(r, col(20));
    EXPECT_EQ(shown, 0);

    wrapper(draft).setCellItemData(r, col(15), 2);
    EXPECT_FALSE(pageLocked(20));
    EXPECT_TRUE(wrapper(draft).CellButtonOnly(r, col(20)));
    room->RoomCondition()->DraftDoorAdd(1, DraftDoorData{QStringLiteral("1500"), QStringLiteral("1"),
                                                          QStringLiteral("1"), {}, {}});
    room->RoomCondition()->DraftDoorAdd(2, DraftDoorData{QStringLiteral("67"), {}, QStringLiteral("1"), {}, {}});
    emit wrapper(draft).PupupButtonClick(r, col(20));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pageCell(20), T("[冷] 0.0  [暖] 0.0")); // cancelled: as before

    confirm = true;
    emit wrapper(draft).PupupButtonClick(r, col(20));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(pageCell(20), T("[冷] 1,500.0  [暖] 67.0"));
    EXPECT_EQ(page->fgList->TextMatrix(row(1), P::ItemColumn(20)), T("[冷] 1,500.0  [暖] 67.0"));
}

// Smaller parts of the page: the occupant heats carry their unit beside the
// season; a template chosen in the open list of the list applies at once; a
// confirmed door-and-window dialog of the list marks the list and the
// document changed; the perimeter picker shows a room icon.
TEST_F(RoomReference, SmallerPartsOfTheRoomsPage)
{
    auto other = doc.AddTemplate(T("会議室"));
    auto room = addRoom(QStringLiteral("101"), T("事務室"));
    room->RoomCondition()->SetDraftCalcTypeID(2);
    open();
    FlexGrid* human = page->ConditionGrids[RoomConditionLayout::GroupHuman];
    EXPECT_EQ(human->TextMatrix(0, 5), T("夏期[W/人]"));
    EXPECT_EQ(human->TextMatrix(1, 5), T("顕熱"));
    EXPECT_EQ(human->TextMatrix(1, 10), T("潜熱"));

    showList();
    FlexGrid* list = page->fgList;
    list->Select(row(1), P::ColConditionClass);
    list->EditCell();
    ASSERT_NE(list->EditWindow(), nullptr);
    for (int i = 0; i < list->ComboCount(); ++i)
        if (list->ComboData(i) == other->ID())
            list->setComboIndex(i);
    EXPECT_EQ(room->ConditionClassID(), other->ID());
    list->CommitEdit();

    page->DraftOtherDialogShow = [](QWidget& dialog) { dynamic_cast<frmすきま風のその他設定&>(dialog).ConfirmOK(); };
    wrapper(list).setDataChanged(false);
    doc.ClearModified();
    list->Select(row(1), P::ItemColumn(20));
    emit wrapper(list).PupupButtonClick(row(1), P::ItemColumn(20));
    EXPECT_TRUE(wrapper(list).DataChanged());
    EXPECT_TRUE(doc.Modified());

    // The room icon is the main window's picture "室", not a stand-in.
    QImage roomIcon(16, 16, QImage::Format_ARGB32);
    roomIcon.fill(QColor(200, 30, 40));
    doc.main.ImageLists[QStringLiteral("ilsBmpIcon16")].Add(T("室"), roomIcon);
    frmペリメータ室の選択 picker;
    picker.LoadRooms(0);
    ASSERT_GE(picker.lvwList->topLevelItemCount(), 2);
    const QIcon icon = picker.lvwList->topLevelItem(1)->icon(0);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32), roomIcon);
}

// Text colours set beside the reference colour: a floor-area formula that
// cannot be evaluated in the error colour, a typed volume in blue.
TEST_F(RoomReference, AFailedFormulaAndATypedVolumeShowTheirTextColours)
{
    addRoom(QStringLiteral("101"), T("事務室"));
    open();
    showList();
    const auto fore = [&](int col) { return page->fgList->Cell(FlexGrid::CellForeColor, row(1), col).toInt(); };
    page->fgList->setTextMatrix(row(1), P::ColSpaceExpression, QStringLiteral("5-10"));
    EXPECT_EQ(fore(P::ColSpaceExpression),
              modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText).Color);
    page->fgList->setTextMatrix(row(1), P::ColSpaceExpression, QStringLiteral("10*5"));
    EXPECT_NE(fore(P::ColSpaceExpression),
              modProjectModule::CurrentObjectDesign(modProjectModule::ObjectDesignErrorText).Color);
    page->fgList->setTextMatrix(row(1), P::ColVolume, QStringLiteral("150"));
    EXPECT_EQ(fore(P::ColVolume), SystemColors::Rgb(0, 0, 255));
}

} // namespace
