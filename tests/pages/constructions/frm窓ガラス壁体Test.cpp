// The constructions page driven under the offscreen platform against a new
// document: constructions of every kind made by each route, layers edited
// through the grid, glass and eaves pages, list rows deleted, copied and
// pasted, and what the model and the document hold after save and reopen.
#include "pages/constructions/frm窓ガラス壁体.h"

#include "ConstructionsPageFixture.h"
#include "../CellEntry.h"

#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsWalls.h"
#include "pages/constructions/clsWallMaterialList.h"
#include "pages/constructions/modConstructionValues.h"
#include "pages/constructions/frm壁体材料の選択.h"
#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/constructions/frm庇タイプの選択.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"
#include "ui/modUtilityControl.h"
#include "ui/modProjectModuleWidgets.h"

#include "support/UserEntry.h"
#include "support/XKeys.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTest>

namespace {

class ConstructionsPage : public ConstructionsPageFixture
{
};

} // namespace

TEST_F(ConstructionsPage, ANewDocumentOpensOnTheEavesWithTheProposal)
{
    EXPECT_EQ(page->CurrentWallTypeID, 1);
    EXPECT_EQ(page->HelpContextID(), 39);
    EXPECT_EQ(page->fgList->Rows(), 102);
    EXPECT_EQ(page->fgList->TextMatrix(0, 1), T("庇記号"));
    EXPECT_EQ(page->fgList->Row(), page->fgList->FixedRows());
    EXPECT_TRUE(page->cmdNew[0]->isEnabled());
    EXPECT_EQ(page->cmdNew[0]->toolTip(), T("'E-01' の新規作成"));
    EXPECT_FALSE(page->cmdNavi[0]->isEnabled());
    EXPECT_TRUE(page->cmdNavi[1]->isEnabled());
    EXPECT_TRUE(page->tabPage->tabIcon(0).isNull());
    EXPECT_FALSE(page->fgGlassRoofValue->isEnabled());
    // The last row: no next symbol.
    page->fgList->Select(page->fgList->Rows() - 1, 1);
    EXPECT_FALSE(page->cmdNavi[1]->isEnabled());
}

// A kind that gets its first construction shows an icon on its tab, and no
// tab grows or moves for it: the tabs stay where they were under the mouse.
TEST_F(ConstructionsPage, TheTabsStayInPlaceWhenAKindGetsItsIcon)
{
    QList<QRect> before;
    for (int i = 0; i < page->tabPage->count(); ++i)
        before << page->tabPage->tabRect(i);
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    ASSERT_EQ(world.walls().TypeCount(3), 1);
    ASSERT_FALSE(page->tabPage->tabIcon(2).isNull());
    QApplication::processEvents();
    for (int i = 0; i < page->tabPage->count(); ++i)
        EXPECT_EQ(page->tabPage->tabRect(i), before.at(i)) << i;
    // The tab's text and its icon fit inside it.
    const QRect tab = page->tabPage->tabRect(2);
    EXPECT_GE(tab.width(), page->tabPage->fontMetrics().horizontalAdvance(page->tabPage->tabText(2))
                               + page->tabPage->iconSize().width());
}

// The page closes while a symbol is still in the list's cell editor: the
// construction is made all the same.
TEST_F(ConstructionsPage, ACellStillInEditWhenThePageClosesGoesIntoTheConstruction)
{
    page->tabPage->setCurrentIndex(2);
    ASSERT_EQ(page->CurrentWallTypeID, 3);
    page->fgList->setFocus();
    page->fgList->Select(page->fgList->Row(), 1);
    page->fgList->EditCell();
    ASSERT_NE(page->fgList->EditWindow(), nullptr);
    page->fgList->setEditText(QStringLiteral("OW-9"));
    close();
    ASSERT_EQ(world.walls().TypeCount(3), 1);
    for (const auto& w : world.walls().ItemEnum()) {
        if (w->WallTypeID() == 3) {
            EXPECT_EQ(w->Name(), QStringLiteral("OW-9"));
        }
    }
}

// The page destroyed as the main window destroys it, inside its window,
// with an entry still pending in the symbol box or in a layer cell's
// editor: the focus leaves the control while the page goes, and nothing of
// the page runs then (no message, no notice); a pending cell goes into the
// construction while the page is still whole.
TEST_F(ConstructionsPage, APageDestroyedWithAnEntryPendingRunsNothingWhileItGoes)
{
    close();
    for (const bool inCell : {false, true}) {
        SCOPED_TRACE(inCell ? "a layer cell" : "the symbol box");
        QWidget window;
        window.resize(1000, 760);
        QLineEdit other(&window);
        other.move(0, 720);
        auto destroyed = std::make_unique<frm窓ガラス壁体>(&window);
        frm窓ガラス壁体& p = *destroyed;
        p.resize(1000, 700);
        p.Load();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        p.tabPage->setCurrentIndex(2);
        p.NewWallClick();
        const qsizetype messageCount = world.messages.Messages().size();
        if (inCell) {
            FlexGrid* grid = p.fgWallMaterials;
            grid->setFocus();
            QApplication::processEvents();
            grid->Select(grid->FixedRows(), 1);
            QTest::keyClicks(grid, QStringLiteral("999"));
            ASSERT_NE(grid->EditWindow(), nullptr);
            ASSERT_TRUE(grid->EditWindow()->hasFocus());
        } else {
            QLineEdit* box = p.txtWallName[size_t(p.CurrentPage)];
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("OW-X"));
            ASSERT_TRUE(box->hasFocus());
        }
        world.main.StatusMessages.clear();
        destroyed.reset();
        EXPECT_EQ(world.messages.Messages().size(), messageCount);
        EXPECT_TRUE(world.main.StatusMessages.isEmpty()) << world.main.StatusMessages.join(T(" | ")).toStdString();
    }
}

// The button, a symbol typed into the list and the symbol field each create
// a construction with the defaults of its kind.
TEST_F(ConstructionsPage, ConstructionsOfEveryKindByEachRoute)
{
    for (int kind = 1; kind <= 9; ++kind) {
        page->tabPage->setCurrentIndex(kind - 1);
        ASSERT_EQ(page->CurrentWallTypeID, kind);
        const int row = page->fgList->Row();
        switch (kind % 3) {
        case 0:
            page->NewWallClick();
            break;
        case 1:
            // Typed into the list: the blanks stay.
            page->fgList->setTextMatrix(row, 1, QStringLiteral(" L%1 ").arg(kind));
            page->ListCellEdited(row, 1);
            break;
        default:
            // The symbol field trims.
            page->txtWallName[size_t(page->CurrentPage)]->setText(QStringLiteral("  F%1 ").arg(kind));
            page->WallNameValidate();
            break;
        }
        ASSERT_EQ(world.walls().TypeCount(kind), 1) << kind;
        EXPECT_FALSE(page->tabPage->tabIcon(kind - 1).isNull()) << kind;
        ASSERT_TRUE(page->CurrentWall) << kind;
        EXPECT_FALSE(page->cmdNew[size_t(page->CurrentPage)]->isEnabled()) << kind;
    }
    EXPECT_TRUE(modified());
    std::map<int, std::shared_ptr<clsWall>> byKind;
    for (const auto& w : world.walls().ItemEnum())
        byKind[w->WallTypeID()] = w;
    EXPECT_EQ(byKind[3]->Name(), T("OW-01"));
    EXPECT_EQ(byKind[4]->Name(), T(" L4 "));
    EXPECT_EQ(byKind[5]->Name(), T("F5"));
    EXPECT_EQ(byKind[3]->ETDWallTypeID(), 3);
    EXPECT_EQ(byKind[3]->α1(1), T("23"));
    EXPECT_EQ(byKind[3]->α2(3), T("9"));
    EXPECT_EQ(byKind[3]->PictureOrientationID(), 1);
    EXPECT_EQ(byKind[4]->PictureOrientationID(), 2);
    EXPECT_EQ(byKind[8]->α1(2), T("9"));
    EXPECT_TRUE(byKind[8]->α2(2).isEmpty());
    EXPECT_EQ(byKind[2]->GlassClassName(), T("透明フロート板ガラス 3mm"));
    EXPECT_EQ(byKind[2]->GlassClassID(), 1);
    EXPECT_EQ(byKind[2]->NetGlassRate(), T("0.85"));
    EXPECT_EQ(byKind[2]->SC(1), T("1.00"));
    EXPECT_EQ(byKind[2]->K(3), T("6.30"));

    saveAndReopen();
    EXPECT_EQ(world.walls().Count(), 9);
    // The page opens again on the kind shown last.
    EXPECT_EQ(page->CurrentWallTypeID, 9);
    EXPECT_EQ(page->txtWallName[4]->text(), page->fgList->TextMatrix(listRow(0), 1));
}

// A row of the list shows the icon of its construction's kind before the
// symbol, also when the kind's list is shown again; blank rows show none.
TEST_F(ConstructionsPage, ListRowsShowTheIconOfTheirKind)
{
    auto sameAs = [](const QIcon& icon, int kind) {
        return !icon.isNull()
               && icon.pixmap(16).toImage() == modProjectModule::WallTypeIcon(kind).pixmap(16).toImage();
    };
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    EXPECT_TRUE(sameAs(page->fgList->CellPicture(listRow(0), 1), 3));
    EXPECT_TRUE(page->fgList->CellPicture(listRow(1), 1).isNull());
    page->tabPage->setCurrentIndex(3);
    EXPECT_TRUE(page->fgList->CellPicture(listRow(0), 1).isNull());
    page->tabPage->setCurrentIndex(2);
    EXPECT_TRUE(sameAs(page->fgList->CellPicture(listRow(0), 1), 3));
}

// The material name of a layer shows the icon of its picture; a layer
// without a picture shows none.
TEST_F(ConstructionsPage, LayerRowsShowTheIconOfTheirMaterialPicture)
{
    struct IconMainWindow : FakeMainWindow {
        QIcon GetWallMaterialIcon(const QString& Title) const override
        {
            QPixmap p(16, 16);
            p.fill(Title == QStringLiteral("tile.svg") ? Qt::red : Qt::gray);
            return QIcon(p);
        }
    } main;
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    const int row = layers()->FixedRows();
    type(layers(), row, 6, T("tile.svg"));
    const QIcon icon = layers()->CellPicture(row, 2);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // The picture column shows the picture too.
    EXPECT_FALSE(layers()->CellPicture(row, 6).isNull());
    type(layers(), row, 6, QString());
    EXPECT_TRUE(layers()->CellPicture(row, 2).isNull());
    EXPECT_TRUE(layers()->CellPicture(row, 6).isNull());
    // The name column holds the longest material name whole.
    clsWallMaterialList materials;
    materials.Load();
    const QFontMetrics metrics(layers()->font());
    int widest = 0;
    for (const auto& m : materials.List(1))
        widest = std::max(widest, metrics.horizontalAdvance(m.Name));
    EXPECT_GE(layers()->ColWidthPx(2), widest + 16);
    // The section drawing stands as tall as the layer grid beside it.
    EXPECT_EQ(page->picWallFrame->height(), layers()->height());
    EXPECT_GT(page->picWall->height(), layers()->height() / 2);
}

TEST_F(ConstructionsPage, BlankSymbolsCreateNothingAndEmptiedCellsKeepTheSymbol)
{
    page->tabPage->setCurrentIndex(2);
    const int row = page->fgList->Row();
    page->fgList->setTextMatrix(row, 1, T("   "));
    page->ListCellEdited(row, 1);
    EXPECT_EQ(world.walls().Count(), 0);
    page->NewWallClick();
    page->fgList->setTextMatrix(row, 1, QString());
    page->ListCellEdited(row, 1);
    EXPECT_EQ(page->CurrentWall->Name(), T("OW-01"));
    EXPECT_EQ(page->fgList->TextMatrix(row, 1), T("OW-01"));
    // The next blank row proposes the next free symbol.
    page->fgList->Select(row + 1, 1);
    EXPECT_EQ(page->cmdNew[2]->toolTip(), T("'OW-02' の新規作成"));
}

// Layers typed into the grid: a material by its number, a thickness; the
// resistances, Rt and K follow, and the store writes them into the model.
TEST_F(ConstructionsPage, LayersEditedThroughTheGridReachTheModelAndTheDocument)
{
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    const int r1 = layers()->FixedRows();
    const int concrete = materialNumber("コンクリート");
    const int air = materialNumber("非密閉中空層");
    ASSERT_GT(concrete, 0);
    ASSERT_GT(air, 0);

    type(layers(), r1, 1, QString::number(concrete));
    EXPECT_EQ(layers()->TextMatrix(r1, 2), T("コンクリート"));
    EXPECT_EQ(layers()->TextMatrix(r1, 7), T("1"));
    type(layers(), r1, 3, T("100"));
    EXPECT_EQ(layers()->TextMatrix(r1, 5), T("0.0625"));
    type(layers(), r1 + 1, 1, QString::number(air));
    EXPECT_FALSE(layers()->TextMatrix(r1 + 1, 5).isEmpty());
    clsEditFlexGrid* w = page->EditManager()->GetEditFlexGrid(layers());
    EXPECT_TRUE(w->CellLocked(r1 + 1, 3));  // a fixed resistance: no thickness
    EXPECT_FALSE(w->CellLocked(r1 + 1, 5));
    EXPECT_TRUE(w->CellLocked(r1, 5));      // a conductivity: the resistance follows

    FlexGrid* values = page->fgOuterWallValues;
    const double sumR = 0.0625 + layers()->TextMatrix(r1 + 1, 5).toDouble();
    const auto expected = modConstructionValues::CalcSeasonUValues(false, T("23"), T("9"), sumR);
    EXPECT_EQ(values->TextMatrix(3, 1), expected.Rt);
    EXPECT_EQ(values->TextMatrix(4, 3), expected.K);
    EXPECT_TRUE(page->EditManager()->GetEditFlexGrid(values)->CellLocked(4, 1));
    // A coefficient edit recomputes that season.
    type(values, 1, 3, T("0"));
    EXPECT_EQ(values->TextMatrix(3, 3), T("9,999.9999"));
    EXPECT_EQ(values->TextMatrix(4, 3), T("0.00"));

    auto wall = page->CurrentWall;
    world.rooms().SetLoadCalcNeedFlag(false);
    clearModified();
    saveAndReopen();
    wall = world.walls().ItemByIndex(1);
    ASSERT_EQ(wall->LayerCount(), 2);
    EXPECT_EQ(wall->Layer(0).Name, T("コンクリート"));
    EXPECT_EQ(wall->Layer(0).BelongID, 1);
    EXPECT_EQ(wall->Layer(0).MaterialID, 7);
    EXPECT_EQ(wall->Layer(0).R, T("0.0625"));
    EXPECT_EQ(wall->Layer(1).Thick, T(""));
    EXPECT_EQ(wall->Rt(1), expected.Rt);
    EXPECT_EQ(wall->K(1), expected.K);
    EXPECT_EQ(wall->α1(3), T("0"));
    // Shown again, the layer rows carry their material numbers.
    page->tabPage->setCurrentIndex(2);
    EXPECT_EQ(layers()->TextMatrix(r1, 1).toInt(), concrete);
}

// A construction without thicknesses takes K typed by hand; the first
// thickness locks K and computes it.
TEST_F(ConstructionsPage, DirectEntryOfKWithoutThicknesses)
{
    page->tabPage->setCurrentIndex(5); // inner walls
    page->NewWallClick();
    FlexGrid* values = page->fgInnerWallValues;
    clsEditFlexGrid* v = page->EditManager()->GetEditFlexGrid(values);
    EXPECT_FALSE(v->CellLocked(4, 1));
    const int r1 = layers()->FixedRows();
    type(layers(), r1, 2, T("石膏"));
    type(layers(), r1, 5, T("0.1"));
    EXPECT_TRUE(values->TextMatrix(3, 1).isEmpty());
    EXPECT_FALSE(v->CellLocked(4, 1));
    type(values, 4, 1, T("2.5"));
    type(layers(), r1 + 1, 2, T("板"));
    type(layers(), r1 + 1, 3, T("10"));
    type(layers(), r1 + 1, 4, T("0.2"));
    EXPECT_TRUE(v->CellLocked(4, 1));
    EXPECT_EQ(values->TextMatrix(3, 1), T("0.3722")); // 0.1111 + 0.1 + 0.05 + 0.1111
}

// A layer of a user material keeps its IDs while the user data holds no
// materials: storing the page never turns them into 0/0.
TEST_F(ConstructionsPage, UserMaterialIDsSurviveAStoreWithoutUserMaterials)
{
    auto wall = world.AddWall(3, T("OW-05"));
    WallLayerData layer;
    layer.BelongID = 2;
    layer.MaterialID = 123;
    layer.Name = T("自社断熱材");
    layer.Thick = T("50");
    layer.λ = T("0.04");
    layer.R = T("1.2500");
    wall->AddLayer(layer);
    page->tabPage->setCurrentIndex(2);
    ASSERT_EQ(page->CurrentWall, wall);
    const int r1 = layers()->FixedRows();
    EXPECT_EQ(layers()->TextMatrix(r1, 1).toInt(), 0);
    type(layers(), r1, 3, T("100"));
    page->StoreWall();
    ASSERT_EQ(wall->LayerCount(), 1);
    EXPECT_EQ(wall->Layer(0).BelongID, 2);
    EXPECT_EQ(wall->Layer(0).MaterialID, 123);
    EXPECT_EQ(wall->Layer(0).R, T("2.5000"));
}

// Nothing changed since the page showed the construction: no store, no
// modified flag, no room flagged, also while no control has the focus.
TEST_F(ConstructionsPage, AStoreWithoutChangesWritesNothing)
{
    auto wall = world.AddWall(6, T("IW-01"));
    world.AddRoomUsing(wall->ID());
    page->tabPage->setCurrentIndex(5);
    ASSERT_EQ(page->CurrentWall, wall);
    clearModified();
    world.rooms().SetLoadCalcNeedFlag(false);
    QApplication::focusWidget() ? QApplication::focusWidget()->clearFocus() : void();
    page->StoreWall();
    EXPECT_FALSE(modified());
    EXPECT_EQ(world.rooms().LoadCalcNeedCount(), 0);
    // One change stores the page and flags every room.
    type(page->fgInnerWallValues, 1, 1, T("8"));
    page->StoreWall();
    EXPECT_TRUE(modified());
    EXPECT_EQ(world.rooms().LoadCalcNeedCount(), 1);
    EXPECT_EQ(wall->α1(1), T("8"));
}

// The glass class and the blind choose SC and K; the winter SC is never
// written by the page.
// The tip of a glass class shows its sub names as written: markup in them
// is neither drawn nor a link.
TEST_F(ConstructionsPage, AGlassClassTipShowsItsNamesAsWritten)
{
    clsDataMaster* master = clsDataMaster::Current();
    ASSERT_TRUE(master);
    const QString sub = T("<b>複層</b><a href=\"x\">A&amp;B</a>");
    DaoRecordset rs = master->rsガラス種別.Clone();
    rs.MoveFirst();
    ASSERT_FALSE(rs.Eof());
    rs.Edit();
    rs.SetValue(QStringLiteral("SubName1"), sub);
    rs.SetValue(QStringLiteral("SubName2"), QString());
    rs.Update();
    rs.Close();
    close();
    open();
    QString tip;
    QListWidget* list = page->lvwGlassClassList[0];
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->toolTip().contains(T("複層")))
            tip = list->item(i)->toolTip();
    ASSERT_FALSE(tip.isEmpty());
    // What the tip shows: rich text as a text document draws it, else the text.
    QString shown = tip;
    if (Qt::mightBeRichText(tip)) {
        QTextDocument document;
        document.setHtml(tip);
        shown = document.toPlainText();
    }
    EXPECT_EQ(shown.toStdString(), sub.toStdString()) << tip.toStdString();
}

TEST_F(ConstructionsPage, GlassClassesAndBlindsChooseTheShadingValues)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    auto glass = page->CurrentWall;
    glass->SetSC(3, T("0.77"));
    const auto& classes = page->GlassClasses().List(1);
    ASSERT_GE(classes.size(), 2u);
    page->lvwGlassClassList[0]->setCurrentRow(1);
    page->GlassClassClicked(0, 1);
    EXPECT_EQ(page->txtGlassClassName->text(), classes[1].Name);
    page->cboBlindType->setCurrentIndex(2); // 中等色
    page->BlindTypeClicked();
    EXPECT_TRUE(page->cboBlindState[0]->isEnabled());
    page->cboBlindState[1]->setCurrentIndex(1); // autumn open
    page->BlindStateClicked(1);
    page->cboBlindState[2]->setCurrentIndex(1); // winter open
    page->BlindStateClicked(2);
    EXPECT_EQ(page->fgGlassValues->TextMatrix(1, 1), T("0.58"));
    EXPECT_EQ(page->fgGlassValues->TextMatrix(1, 2), T("0.97"));
    EXPECT_EQ(page->fgGlassValues->TextMatrix(2, 1), T("4.50"));
    EXPECT_EQ(page->fgGlassValues->TextMatrix(2, 3), T("6.30"));
    // SC above 1 becomes 1.
    type(page->fgGlassValues, 1, 1, T("1.5"));
    EXPECT_EQ(page->fgGlassValues->TextMatrix(1, 1), T("1.00"));

    page->StoreWall();
    EXPECT_EQ(glass->GlassClassID(), classes[1].ID);
    EXPECT_EQ(glass->GlassClassName(), classes[1].Name);
    EXPECT_EQ(glass->BlindTypeID(), 2);
    EXPECT_TRUE(glass->BlindState(1));
    EXPECT_FALSE(glass->BlindState(2));
    EXPECT_EQ(glass->SC(1), T("1.00"));
    EXPECT_EQ(glass->SC(2), T("0.97"));
    EXPECT_EQ(glass->SC(3), T("0.77"));
    EXPECT_EQ(glass->K(1), T("4.50"));
    // A blind colour of "なし" disables the blind-use boxes.
    page->cboBlindType->setCurrentIndex(0);
    page->BlindTypeClicked();
    EXPECT_FALSE(page->cboBlindState[0]->isEnabled());

    // A class the lists lack leaves no selection; a blind change then keeps
    // the values shown.
    glass->SetGlassClassID(9999);
    page->ShowWall(glass);
    EXPECT_TRUE(page->lvwGlassClassList[0]->selectedItems().isEmpty());
    const QString k = page->fgGlassValues->TextMatrix(2, 1);
    page->cboBlindType->setCurrentIndex(1);
    page->BlindTypeClicked();
    EXPECT_EQ(page->fgGlassValues->TextMatrix(2, 1), k);
    page->StoreWall();
    EXPECT_EQ(glass->GlassClassID(), 9999);
}

// A glass class chosen by the arrow keys is chosen as by a click: the name,
// SC and K follow the class the list highlights, and the glass is stored
// with that class's ID, name and values, and shown so again.
TEST_F(ConstructionsPage, AGlassClassChosenByTheArrowKeysIsTheClassStored)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    const auto& classes = page->GlassClasses().List(1);
    ASSERT_GE(classes.size(), 4u);
    const GlassClassRecord chosen = classes[3];
    ASSERT_EQ(chosen.Name, T("透明フロート板ガラス 8mm"));
    // What a new glass holds without a blind: the class's SC1 and K1.
    const QString sc = modConstructionValues::Shown(chosen.SC[0], QString::fromLatin1(modConstructionValues::FormatK));
    const QString k = modConstructionValues::Shown(chosen.K[0], QString::fromLatin1(modConstructionValues::FormatK));
    ASSERT_NE(sc, page->fgGlassValues->TextMatrix(1, 1)) << "the first class has the same SC";

    QListWidget* list = page->lvwGlassClassList[0];
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentRow(), 3);
    EXPECT_EQ(page->txtGlassClassName->text(), chosen.Name);
    for (int season = 1; season <= 3; ++season) {
        if (season != 3) {
            EXPECT_EQ(page->fgGlassValues->TextMatrix(1, season), sc) << season;
        }
        EXPECT_EQ(page->fgGlassValues->TextMatrix(2, season), k) << season;
    }

    saveAndReopen();
    ASSERT_EQ(page->CurrentWallTypeID, 2);
    const auto glass = page->CurrentWall;
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->GlassClassID(), chosen.ID);
    EXPECT_EQ(glass->GlassClassName(), chosen.Name);
    EXPECT_EQ(glass->SC(1), sc);
    EXPECT_EQ(glass->K(3), k);
    // The class highlighted is the one shown, and showing it changes nothing.
    list = page->lvwGlassClassList[0];
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->row(list->selectedItems().first()), 3);
    EXPECT_EQ(page->txtGlassClassName->text(), chosen.Name);
    EXPECT_EQ(page->fgGlassValues->TextMatrix(2, 1), k);
    bool cancel = false;
    page->DataUpdate(cancel);
    EXPECT_FALSE(modified());
}

// The class stored is the class whose name and values are shown, never the
// one another tab's list happens to highlight: a tab shown without a click
// chooses nothing, and a blind changed then keeps the shown class's values.
TEST_F(ConstructionsPage, ATabShownWithoutAChoiceLeavesTheClassShownTheOneStored)
{
    clsDataUser* user = clsDataUser::Current();
    ASSERT_TRUE(user);
    DaoRecordset own = user->rsガラス種別.Clone();
    own.AddNew();
    own.SetValue(QStringLiteral("ID"), DaoValue(7));
    own.SetValue(QStringLiteral("Order"), DaoValue(1));
    own.SetValue(QStringLiteral("Name"), DaoValue(T("利用者の網入りガラス")));
    own.SetValue(QStringLiteral("GlassTypeID"), DaoValue(1));
    for (const char* field : {"SC1", "SC2", "SC3"})
        own.SetValue(QString::fromLatin1(field), DaoValue(T("0.11")));
    for (const char* field : {"K1", "K2"})
        own.SetValue(QString::fromLatin1(field), DaoValue(T("1.11")));
    own.Update();
    own.Close();
    close();
    open();
    ASSERT_EQ(page->tabPageGlassClassList->count(), 2);

    page->tabPage->setCurrentIndex(1);
    QTabBar* tabs = page->tabPageGlassClassList;
    QListWidget* standard = page->lvwGlassClassList[0];
    QListWidget* users = page->lvwGlassClassList[1];

    // A class of the user's list chosen there is the one stored, whichever
    // tab is shown at the store.
    page->NewWallClick();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, users->visualItemRect(users->item(0)).center());
    EXPECT_EQ(page->txtGlassClassName->text(), T("利用者の網入りガラス"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    saveAndReopen();
    auto glass = page->CurrentWall;
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->GlassClassBelongID(), 2);
    EXPECT_EQ(glass->GlassClassID(), 7);
    EXPECT_EQ(glass->GlassClassName(), T("利用者の網入りガラス"));
    EXPECT_EQ(glass->K(1), T("1.11"));

    // A standard class chosen; the user's tab then shown by a click on it,
    // its first class highlighted but not chosen; then a blind colour, which
    // takes the values again from the class shown.
    page->NewWallClick();
    ASSERT_TRUE(page->CurrentWall);
    const std::int32_t made = page->CurrentWall->ID();
    const GlassClassRecord chosen = page->GlassClasses().List(1).at(1);
    tabs = page->tabPageGlassClassList;
    standard = page->lvwGlassClassList[0];
    users = page->lvwGlassClassList[1];
    QTest::mouseClick(standard->viewport(), Qt::LeftButton, {}, standard->visualItemRect(standard->item(0)).center());
    QTest::keyClick(standard, Qt::Key_Down);
    ASSERT_EQ(page->txtGlassClassName->text(), chosen.Name);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(tabs->currentIndex(), 1);
    ASSERT_EQ(users->selectedItems().size(), 1) << "the user's list highlights a class not chosen";
    page->cboBlindType->setCurrentIndex(2); // 中等色
    page->BlindTypeClicked();
    std::array<bool, 3> closed{};
    for (int i = 0; i < 3; ++i)
        closed[size_t(i)] = modUtilityControl::GetItemData(page->cboBlindState[size_t(i)]) != 0;
    const auto values = clsGlassClassList::GlassValues(chosen, modUtilityControl::GetItemData(page->cboBlindType), closed);
    const QString k = values.K[0];
    EXPECT_EQ(page->txtGlassClassName->text(), chosen.Name);
    EXPECT_EQ(page->fgGlassValues->TextMatrix(2, 1), k);

    saveAndReopen();
    glass = world.walls().Item(made);
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->GlassClassBelongID(), 1);
    EXPECT_EQ(glass->GlassClassID(), chosen.ID);
    EXPECT_EQ(glass->GlassClassName(), chosen.Name);
    EXPECT_EQ(glass->K(1), k);
}

// The eave shape from the picker shows the dimensions it uses; the height
// check refuses h' + Lo above H; hidden dimensions are stored empty.
TEST_F(ConstructionsPage, EavesShapeDimensionsAndTheHeightCheck)
{
    page->NewWallClick();
    auto eaves = page->CurrentWall;
    eaves->SetGlassRoofValue(1, T("300")); // c1: hidden by shape 4
    page->ShowWall(eaves);
    page->ShowModal = [](QDialog& d) {
        auto& picker = static_cast<frm庇タイプの選択&>(d);
        EXPECT_EQ(picker.GlassRoofTypeID(), 1);
        picker.SetGlassRoofTypeID(4);
        picker.OkClick();
    };
    page->ChooseGlassRoofType();
    FlexGrid* g = page->fgGlassRoofValue;
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(g->ColHidden(c), !(c >= 3 && c <= 6)) << c;
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(page->lblGlassRoofTypeName->text(), T("庇のみ"));
    type(g, 1, 3, T("1,800"));
    type(g, 1, 4, T("300"));
    type(g, 1, 5, T("1,501"));
    EXPECT_FALSE(page->GlassRoofValueValidate());
    ASSERT_EQ(world.messages.Messages().size(), 1);
    EXPECT_EQ(world.messages.Messages().first().prompt, T("h' ＋ Lo が H を超えています。変更してください。"));
    EXPECT_EQ(g->Col(), 4);
    EXPECT_EQ(eaves->GlassRoofTypeID(), 1); // nothing stored
    type(g, 1, 5, T("1,500"));
    EXPECT_TRUE(page->GlassRoofValueValidate());
    EXPECT_EQ(eaves->GlassRoofTypeID(), 4);
    EXPECT_EQ(eaves->GlassRoofValue(4), T("1,800"));
    EXPECT_EQ(eaves->GlassRoofValue(6), T("1,500"));
    EXPECT_TRUE(eaves->GlassRoofValue(1).isEmpty());
}

// The eave picture draws each dimension the shape uses where the sunlit
// ratio measures it, and the page puts each symbol beside its own line: wo
// along the eave standing out of the wall in the section (not over the
// eave's width in the elevation), vo1 and vo2 along the fins in the plan.
TEST_F(ConstructionsPage, EavePicturesShowEachDimensionWithItsSymbolBesideIt)
{
    const char* const ids[] = {"c1", "bo", "c2", "H", "h2", "Lo", "wo", "vo1", "vo2"};
    page->NewWallClick();
    QLabel* picture = page->picGlassRoofType;
    const QRect inner = picture->contentsRect();
    for (int shape = 1; shape <= 7; ++shape) {
        SCOPED_TRACE(shape);
        QSvgRenderer svg(QStringLiteral(":/icons/eave-shape-%1.svg").arg(shape));
        ASSERT_TRUE(svg.isValid());
        const QRectF view = svg.viewBoxF();
        // A dimension line in the picture's widget coordinates.
        auto lineOf = [&](const char* id) {
            const QRectF b = svg.boundsOnElement(QStringLiteral("dim-%1").arg(QLatin1String(id)));
            const double sx = inner.width() / view.width(), sy = inner.height() / view.height();
            return QRectF(inner.left() + b.left() * sx, inner.top() + b.top() * sy, b.width() * sx, b.height() * sy);
        };
        auto distance = [](const QRectF& r, const QPointF& p) {
            const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
            const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
            return std::hypot(dx, dy);
        };
        page->ShowModal = [shape](QDialog& d) {
            auto& picker = static_cast<frm庇タイプの選択&>(d);
            picker.SetGlassRoofTypeID(shape);
            picker.OkClick();
        };
        page->ChooseGlassRoofType();
        for (int n = 1; n <= 9; ++n) {
            const bool used = clsWalls::IsEavesValueUsed(shape, n);
            const QString id = QString::fromLatin1(ids[n - 1]);
            EXPECT_EQ(svg.elementExists(QStringLiteral("dim-") + id), used) << ids[n - 1];
            QLabel* label = page->lblGlassRoofValue[size_t(n - 1)];
            EXPECT_EQ(!label->isHidden(), used) << ids[n - 1];
            if (!used)
                continue;
            // Beside its own line: nearer to it than to any other, and close.
            const QPointF centre = QRectF(label->geometry()).center();
            const double own = distance(lineOf(ids[n - 1]), centre);
            EXPECT_LT(own, 16.0) << ids[n - 1];
            for (int m = 1; m <= 9; ++m)
                if (m != n && clsWalls::IsEavesValueUsed(shape, m)) {
                    EXPECT_LT(own, distance(lineOf(ids[m - 1]), centre)) << ids[n - 1] << " nearer " << ids[m - 1];
                }
        }
        // Projections are drawn as projections: wo from the wall face to the
        // eave's tip in the section, vo1 and vo2 along the fins in the plan.
        if (clsWalls::IsEavesValueUsed(shape, 7)) {
            const QRectF wo = svg.boundsOnElement(QStringLiteral("dim-wo"));
            const QRectF eave = svg.boundsOnElement(QStringLiteral("eave-section"));
            EXPECT_TRUE(svg.boundsOnElement(QStringLiteral("section")).contains(eave));
            EXPECT_GT(wo.width(), 4 * wo.height());
            EXPECT_NEAR(wo.left(), eave.left(), 1.0);
            EXPECT_NEAR(wo.right(), eave.right(), 1.0);
            EXPECT_LT(wo.bottom(), eave.top());
            EXPECT_GT(wo.left(), svg.boundsOnElement(QStringLiteral("elevation")).right());
        }
        for (const auto& [n, fin] : {std::pair{8, "fin-left-plan"}, std::pair{9, "fin-right-plan"}}) {
            if (!clsWalls::IsEavesValueUsed(shape, n))
                continue;
            const QRectF vo = svg.boundsOnElement(QStringLiteral("dim-") + QLatin1String(ids[n - 1]));
            const QRectF plan = svg.boundsOnElement(QLatin1String(fin));
            EXPECT_GT(vo.height(), 4 * vo.width()) << ids[n - 1];
            EXPECT_NEAR(vo.top(), plan.top(), 1.0) << ids[n - 1];
            EXPECT_NEAR(vo.bottom(), plan.bottom(), 1.0) << ids[n - 1];
        }
    }
}

// Deleting list rows: a construction a room uses is refused by name; an
// eave is deleted after confirmation, and the glass and room walls that
// named it lose it, also in the saved document.
TEST_F(ConstructionsPage, DeletingRowsRefusesUsedConstructionsAndClearsDeletedEaves)
{
    auto ow1 = world.AddWall(3, T("OW-01"));
    auto ow2 = world.AddWall(3, T("OW-02"));
    auto eaves = world.AddWall(1, T("E-01"));
    auto glass = world.AddWall(2, T("OG-01"));
    glass->SetDefaultGlassRoofID(eaves->ID());
    world.AddRoomUsing(ow2->ID());
    auto room = world.AddRoomUsing(glass->ID(), eaves->ID());
    page->tabPage->setCurrentIndex(2);
    selectListRows(0, 1);
    page->EditManager()->EditDelete(false, true);
    ASSERT_EQ(world.messages.Messages().size(), 1);
    EXPECT_EQ(world.messages.Messages().first().prompt, T("'OW-02' は室登録で使用されていますので、削除できません。"));
    EXPECT_EQ(world.walls().TypeCount(3), 2);

    page->tabPage->setCurrentIndex(0);
    world.rooms().SetLoadCalcNeedFlag(false);
    world.rooms().SetSeriesLoadCalcNeedFlag(false);
    world.messages.Answer({MessageBoxService::Yes});
    selectListRows(0, 0);
    page->EditManager()->EditDelete(false, true);
    EXPECT_EQ(world.messages.Messages().last().prompt, T("選択した行を削除します。"));
    EXPECT_EQ(world.walls().TypeCount(1), 0);
    EXPECT_EQ(glass->DefaultGlassRoofID(), 0);
    EXPECT_EQ(room->RoomWalls()->Item(1)->GlassRoofID(), 0);
    EXPECT_TRUE(room->LoadCalcNeedFlag());
    EXPECT_TRUE(world.rooms().SeriesLoadCalcNeedFlag());
    EXPECT_TRUE(page->tabPage->tabIcon(0).isNull());
    EXPECT_EQ(page->fgList->Rows(), 102);

    saveAndReopen();
    int cleared = -1;
    for (const auto& r : world.rooms().ItemEnum())
        for (const auto& e : *r->RoomWalls())
            if (e->WallID() == glass->ID())
                cleared = e->GlassRoofID();
    EXPECT_EQ(cleared, 0);
}

// Copied rows paste as new constructions into the list of their kind; the
// list of another kind refuses them as rows.
TEST_F(ConstructionsPage, CopiedRowsPasteIntoTheListOfTheirKindOnly)
{
    world.AddWall(3, T("OW-01"));
    world.AddWall(3, T("OW-02"));
    page->tabPage->setCurrentIndex(2);
    selectListRows(0, 1);
    ASSERT_TRUE(page->EditManager()->EditCopy(false, true));
    selectListRows(0, 0);
    page->EditManager()->EditPaste();
    EXPECT_EQ(world.walls().TypeCount(3), 4);
    EXPECT_EQ(page->fgList->TextMatrix(listRow(0), 1), T("OW-01"));
    EXPECT_EQ(page->fgList->TextMatrix(listRow(2), 1), T("OW-01"));
    EXPECT_NE(page->GetRowWallID(listRow(0)), page->GetRowWallID(listRow(2)));
    // The catalogue follows the list order.
    EXPECT_EQ(world.walls().ItemByIndex(1)->ID(), page->GetRowWallID(listRow(0)));

    page->tabPage->setCurrentIndex(3); // roofs
    selectListRows(0, 0);
    page->EditManager()->EditPaste();
    EXPECT_EQ(world.walls().TypeCount(3), 4);
    EXPECT_EQ(world.walls().TypeCount(4), 0);
    EXPECT_TRUE(page->fgList->TextMatrix(listRow(0), 1).isEmpty());
}

// A kind with more constructions than the list's hundred rows shows them all.
TEST_F(ConstructionsPage, AKindWithMoreThanAHundredConstructionsGrowsTheList)
{
    for (int i = 1; i <= 105; ++i)
        world.AddWall(6, QStringLiteral("IW-%1").arg(i));
    page->tabPage->setCurrentIndex(5);
    EXPECT_EQ(page->fgList->Rows() - page->fgList->FixedRows(), 105);
    EXPECT_EQ(page->fgList->TextMatrix(page->fgList->Rows() - 1, 1), T("IW-105"));
}

// A document whose kinds have more constructions than the list shows at
// once: after save and reopen the list opens at its first row, which is the
// construction shown; a row chosen further down stays in view when the user
// goes to another kind and back, and so does the first kind's first row.
TEST_F(ConstructionsPage, TheListOpensAtItsFirstRowAndKeepsTheChosenRowInView)
{
    for (int i = 1; i <= 40; ++i) {
        world.AddWall(1, QStringLiteral("E-%1").arg(i));
        world.AddWall(3, QStringLiteral("OW-%1").arg(i));
    }
    saveAndReopen();
    QApplication::processEvents();
    FlexGrid* list = page->fgList;
    const int first = list->FixedRows();
    auto shownWhole = [list](int row) {
        const int y = list->rowViewportPosition(row);
        return y >= 0 && y + list->rowHeight(row) <= list->viewport()->height();
    };
    auto clickTab = [this](int index) {
        QTest::mouseClick(page->tabPage, Qt::LeftButton, {}, page->tabPage->tabRect(index).center());
        QApplication::processEvents();
    };
    ASSERT_LT(list->BottomRow(), list->Rows() - 1) << "the list must hold more rows than it shows";

    // Opened: the top row is the first, and the construction shown is its.
    EXPECT_EQ(list->TopRow(), first);
    EXPECT_EQ(list->Row(), first);
    EXPECT_TRUE(shownWhole(first));
    EXPECT_EQ(page->txtWallName[0]->text(), T("E-1"));

    // Another kind, shown for the first time, opens at its first row too.
    clickTab(2);
    EXPECT_EQ(list->TopRow(), first);
    EXPECT_TRUE(shownWhole(first));

    // A row past the first screen, chosen by keys, comes into view...
    list->setFocus();
    for (int i = 0; i < 35; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    const int chosen = first + 35;
    ASSERT_EQ(list->Row(), chosen);
    ASSERT_EQ(page->txtWallName[2]->text(), T("OW-36"));
    EXPECT_TRUE(shownWhole(chosen));
    const int top = list->TopRow();
    EXPECT_GT(top, first);

    // ... and stays there when the user comes back to the kind.
    clickTab(0);
    EXPECT_EQ(list->TopRow(), first);
    EXPECT_TRUE(shownWhole(first));
    clickTab(2);
    EXPECT_EQ(list->Row(), chosen);
    EXPECT_EQ(list->TopRow(), top);
    EXPECT_TRUE(shownWhole(chosen));
    EXPECT_EQ(page->txtWallName[2]->text(), T("OW-36"));
}

TEST_F(ConstructionsPage, DataUpdateStoresTheKindShown)
{
    page->tabPage->setCurrentIndex(7);
    bool cancel = true;
    page->DataUpdate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(clsDocumentGeneral().ValueLong(501), 8);
}

// The material picker opened on an empty row works in continuous mode: each
// "設定して次へ" fills the current row and moves one down; choosing the
// material a row already has changes nothing.
TEST_F(ConstructionsPage, MaterialPickerFillsRowsInContinuousMode)
{
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    const int r1 = layers()->FixedRows();
    layers()->Select(r1, 2);
    bool continuous = false;
    page->ShowModal = [&](QDialog& d) {
        auto& picker = static_cast<frm壁体材料の選択&>(d);
        continuous = picker.ContinuousMode();
        picker.show();
        picker.SelectMaterial(7);   // コンクリート
        picker.OkClick();
        picker.SelectMaterial(16);  // せっこうボード
        picker.OkClick();
        picker.CancelClick();       // "閉じる"
    };
    EXPECT_TRUE(page->ChooseLayerMaterial(r1, 2));
    EXPECT_TRUE(continuous);
    EXPECT_EQ(layers()->TextMatrix(r1, 2), T("コンクリート"));
    EXPECT_EQ(layers()->TextMatrix(r1 + 1, 2), T("せっこうボード"));
    EXPECT_EQ(layers()->TextMatrix(r1 + 1, 8), T("16"));
    EXPECT_EQ(layers()->Row(), r1 + 2);

    // The same material again: nothing changes, the thickness cell is current.
    clsEditFlexGrid* w = page->EditManager()->GetEditFlexGrid(layers());
    w->setDataChanged(false);
    layers()->Select(r1, 2);
    page->ShowModal = [&](QDialog& d) {
        auto& picker = static_cast<frm壁体材料の選択&>(d);
        continuous = picker.ContinuousMode();
        EXPECT_EQ(picker.MaterialID(), 7);
        picker.show();
        picker.OkClick();
    };
    EXPECT_TRUE(page->ChooseLayerMaterial(r1, 2));
    EXPECT_FALSE(continuous);
    EXPECT_FALSE(w->DataChanged());
    EXPECT_EQ(layers()->Col(), 3);

    // A picture chosen for a row is written into its picture cell.
    world.main.ImageLists[QStringLiteral("ilsWallMaterialPictures")].Add(QStringLiteral("Kbrick.svg"),
                                                                        QImage(12, 150, QImage::Format_RGB32));
    page->ShowModal = [](QDialog& d) {
        auto& picker = static_cast<frm壁体材料図の選択&>(d);
        picker.show();
        picker.SetPictureFileTitle(T("BRICK.svg"));
        picker.OkClick();
    };
    layers()->Select(r1, 6);
    page->ChooseLayerPicture(r1, 6);
    EXPECT_EQ(layers()->TextMatrix(r1, 6), T("brick.svg"));
    EXPECT_TRUE(w->DataChanged());
}

// The material and picture cells are text cells with a "..." button: Space,
// F4 and Alt+Down open the cell's picker, as the button does, the keys
// coming through the window as from the screen; a typed key and the Modify
// command edit the cell's text, and no picker opens for them.
TEST_F(ConstructionsPage, SpaceF4AndAltDownOpenTheLayerPickersAndTypingEditsTheText)
{
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    const int r1 = layers()->FixedRows();
    type(layers(), r1, 1, QString::number(materialNumber("コンクリート")));
    QStringList opened;
    page->ShowModal = [&](QDialog& d) {
        if (dynamic_cast<frm壁体材料の選択*>(&d))
            opened << QStringLiteral("material");
        else if (dynamic_cast<frm壁体材料図の選択*>(&d))
            opened << QStringLiteral("picture");
        else
            opened << QStringLiteral("other");
    };
    const auto keys = XKeys::PickerStrokes();
    const struct {
        int col;
        const char* picker;
    } cells[] = {{2, "material"}, {6, "picture"}};
    for (const auto& cell : cells)
        for (const auto& k : keys) {
            const std::string what = std::string(k.name) + " in column " + std::to_string(cell.col);
            opened.clear();
            layers()->setFocus();
            layers()->Select(r1, cell.col);
            XKeys::SendToWindow(layers(), k.stroke);
            EXPECT_EQ(opened, QStringList{QString::fromLatin1(cell.picker)}) << what;
            EXPECT_EQ(layers()->EditWindow(), nullptr) << what;
            EXPECT_EQ(layers()->Row(), r1) << what;
        }

    // A typed letter and the Modify command (F2 in the main window's Edit
    // menu) edit the name's text; Esc gives it back.
    const QString name = layers()->TextMatrix(r1, 2);
    opened.clear();
    const struct {
        const char* name;
        std::function<void()> start;
    } edits[] = {{"typed x", [&] { XKeys::SendToWindow(layers(), XKeys::CharStroke(QLatin1Char('x'))); }},
                 {"Modify", [&] { page->EditManager()->EditModify(); }}};
    for (const auto& e : edits) {
        layers()->setFocus();
        layers()->Select(r1, 2);
        e.start();
        ASSERT_NE(qobject_cast<QLineEdit*>(layers()->EditWindow()), nullptr) << e.name;
        XKeys::SendToWindow(layers(), XKeys::NamedStroke(Qt::Key_Escape));
        EXPECT_EQ(layers()->EditWindow(), nullptr) << e.name;
        EXPECT_EQ(layers()->TextMatrix(r1, 2), name) << e.name;
    }
    EXPECT_TRUE(opened.isEmpty());
}

// A layer row walked with Enter, the keys coming through the window as from
// the screen: the typed material number fills in the name, Enter on the
// name moves on to the thickness as from any other cell (the name's text
// is not opened), and the number typed next is the thickness.
TEST_F(ConstructionsPage, EnterWalksFromTheMaterialNumberOverItsNameToTheThickness)
{
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    const int r1 = layers()->FixedRows();
    const int number = materialNumber("コンクリート");
    ASSERT_GT(number, 0);
    const XKeys::Stroke enter = XKeys::NamedStroke(Qt::Key_Return);
    layers()->setFocus();
    layers()->Select(r1, 1);
    XKeys::TypeToWindow(layers(), QString::number(number));
    XKeys::SendToWindow(layers(), enter);
    const QString name = layers()->TextMatrix(r1, 2);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_EQ(layers()->Col(), 2);
    XKeys::SendToWindow(layers(), enter);
    EXPECT_EQ(layers()->EditWindow(), nullptr);
    EXPECT_EQ(layers()->Row(), r1);
    EXPECT_EQ(layers()->Col(), 3);
    XKeys::TypeToWindow(layers(), QStringLiteral("25"));
    XKeys::SendToWindow(layers(), enter);
    EXPECT_EQ(layers()->TextMatrix(r1, 2), name);
    EXPECT_EQ(layers()->TextMatrix(r1, 3), QStringLiteral("25.0"));
}

// Enter in the thickness column skips rows whose thickness is locked and
// stops on the next open thickness, or on the number of a row without one.
TEST_F(ConstructionsPage, EnterInTheThicknessColumn)
{
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    const int r1 = layers()->FixedRows();
    const int air = materialNumber("非密閉中空層");
    type(layers(), r1, 1, QString::number(materialNumber("コンクリート")));
    type(layers(), r1 + 1, 1, QString::number(air));
    type(layers(), r1 + 2, 1, QString::number(materialNumber("せっこうボード")));
    EXPECT_TRUE(page->LayerEnterKey(r1, 3));
    EXPECT_EQ(layers()->Row(), r1 + 2);
    EXPECT_EQ(layers()->Col(), 3);
    EXPECT_TRUE(page->LayerEnterKey(r1 + 2, 3));
    EXPECT_EQ(layers()->Row(), r1 + 3);
    EXPECT_EQ(layers()->Col(), 1);
    const int last = layers()->Rows() - 1;
    EXPECT_TRUE(page->LayerEnterKey(last, 3));
    EXPECT_EQ(layers()->Row(), last);
    EXPECT_FALSE(page->LayerEnterKey(r1, 2));
}

// The pop-up menu of a blank row ends with the proposal of a new
// construction, which the choice creates; a row with a construction has no
// such entry.
TEST_F(ConstructionsPage, PopupMenuOffersTheNewConstructionOnABlankRow)
{
    page->tabPage->setCurrentIndex(2);
    QStringList captions;
    const auto previous = clsPopupMenu::SetMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
        captions.clear();
        QAction* last = nullptr;
        for (QAction* a : menu.actions()) {
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
            last = a;
        }
        return last;
    });
    page->ShowPopupMenu();
    QApplication::processEvents();
    ASSERT_GE(captions.size(), 2);
    EXPECT_EQ(captions.at(captions.size() - 2), T("-"));
    EXPECT_EQ(captions.last(), T("'OW-01' の新規作成"));
    EXPECT_EQ(world.walls().TypeCount(3), 1);
    page->ShowPopupMenu();
    QApplication::processEvents();
    EXPECT_FALSE(captions.join(u'|').contains(T("の新規作成")));
    clsPopupMenu::SetMenuTracker(previous);
}

// A page switch or save while the eaves dimensions fail their check is
// refused: nothing is stored and the kind is not written.
TEST_F(ConstructionsPage, DataUpdateIsRefusedWhileTheEavesCheckFails)
{
    page->NewWallClick();
    auto eaves = page->CurrentWall;
    FlexGrid* g = page->fgGlassRoofValue;
    type(g, 1, 3, T("1,000"));
    type(g, 1, 4, T("800"));
    type(g, 1, 5, T("800"));
    g->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(clsEditManager::ApplicationActiveControl(), g);
    bool cancel = false;
    page->DataUpdate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(world.messages.Messages().size(), 1);
    EXPECT_TRUE(eaves->GlassRoofValue(4).isEmpty());
    EXPECT_EQ(clsDocumentGeneral().ValueLong(501), 0);
    type(g, 1, 5, T("200"));
    page->DataUpdate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(eaves->GlassRoofValue(4), T("1,000"));
    EXPECT_EQ(clsDocumentGeneral().ValueLong(501), 1);
}

// Every way off the entry page (a kind tab, which takes no focus, a
// navigation button, another list row clicked, the page switch or save of
// the main window) runs the eaves check first, also on a value still in the
// open cell editor: refused heights are never stored, the page stays on its
// construction and the user sees the refusal once.
TEST_F(ConstructionsPage, EveryRouteOffTheEaveRunsTheHeightCheckFirst)
{
    struct Route {
        const char* name;
        std::function<void(frm窓ガラス壁体&)> leave;
    };
    const Route routes[] = {
        {"kind tab", [](frm窓ガラス壁体& p) { p.tabPage->setCurrentIndex(2); }},
        {"next symbol", [](frm窓ガラス壁体& p) { QTest::mouseClick(p.cmdNavi[1], Qt::LeftButton); }},
        {"list row",
         [](frm窓ガラス壁体& p) {
             FlexGrid* list = p.fgList;
             const QPoint cell(list->columnViewportPosition(1) + 5,
                               list->rowViewportPosition(list->FixedRows() + 1) + 5);
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
         }},
        {"page switch or save",
         [](frm窓ガラス壁体& p) {
             bool cancel = false;
             p.DataUpdate(cancel);
         }},
    };
    FlexGrid* g = page->fgGlassRoofValue;
    // Lo typed and committed, or still in its open editor.
    auto typeLo = [&](bool committed, const QString& text) {
        g->setFocus();
        QApplication::processEvents();
        if (committed) {
            type(g, 1, 5, text);
            return;
        }
        g->Select(1, 5);
        g->EditCell();
        ASSERT_NE(g->EditWindow(), nullptr);
        g->setEditText(text);
    };
    for (const Route& route : routes) {
        for (const bool committed : {true, false}) {
            SCOPED_TRACE(std::string(route.name) + (committed ? "" : ", open editor"));
            std::vector<std::int32_t> ids;
            for (const auto& w : world.walls().ItemEnum())
                ids.push_back(w->ID());
            for (std::int32_t id : ids)
                world.walls().Remove(id);
            auto eaves = world.AddWall(1, T("E-01"));
            world.AddWall(1, T("E-02"));
            page->tabPage->setCurrentIndex(1);
            page->ListPositions.fill({});
            page->tabPage->setCurrentIndex(0);
            ASSERT_EQ(page->CurrentWall, eaves);
            type(g, 1, 3, T("1,000"));
            type(g, 1, 4, T("800"));
            type(g, 1, 5, QString());
            typeLo(committed, T("800"));
            const auto shown = world.messages.Messages().size();
            route.leave(*page);
            QApplication::processEvents();
            EXPECT_EQ(world.messages.Messages().size(), shown + 1);
            EXPECT_EQ(page->CurrentWallTypeID, 1);
            EXPECT_EQ(page->tabPage->currentIndex(), 0);
            EXPECT_EQ(page->fgList->Row(), listRow(0));
            EXPECT_EQ(page->CurrentWall, eaves);
            EXPECT_TRUE(eaves->GlassRoofValue(4).isEmpty());
            EXPECT_TRUE(eaves->GlassRoofValue(6).isEmpty());
            EXPECT_EQ(g->TextMatrix(1, 5), T("800")) << "the typed value stays";
            // Mended heights let the page go on.
            typeLo(committed, T("200"));
            route.leave(*page);
            QApplication::processEvents();
            EXPECT_EQ(eaves->GlassRoofValue(4), T("1,000"));
            EXPECT_EQ(eaves->GlassRoofValue(6), T("200"));
            EXPECT_EQ(world.messages.Messages().size(), shown + 1);
        }
    }
}

// A text that is no number never replaces a value of a number cell: the
// cell and the construction keep theirs and the status bar says why. Full-
// width digits and digit-group commas are numbers; a bounded SC says so.
TEST_F(ConstructionsPage, ATextThatIsNoNumberNeverReplacesAValue)
{
    using F = frm窓ガラス壁体;
    struct Cell {
        const char* why;
        int kind;
        FlexGrid* F::*grid;
        int row, col;
        const char* first; // a number entered before
        const char* typed;
        const char* shown; // the cell afterwards
        bool refused;
    };
    const Cell cells[] = {
        {"letters as a layer thickness", 3, &F::fgWallMaterials, 1, 3, "100", "abc", "100.0", true},
        {"a negative layer thickness", 6, &F::fgWallMaterials, 1, 3, "100", "-5", "100.0", true},
        {"a word as a conductivity", 8, &F::fgWallMaterials, 1, 4, "1.4", "x1", "1.400", true},
        {"full-width digits are a number", 4, &F::fgWallMaterials, 1, 3, "100", "２５０", "250.0", false},
        {"letters as a surface coefficient", 3, &F::fgOuterWallValues, 1, 1, "20", "abc", "20", true},
        {"a unit after an eave height", 1, &F::fgGlassRoofValue, 1, 3, "1,500", "１ｍ", "1,500", true},
        {"grouped digits are a number", 1, &F::fgGlassRoofValue, 1, 3, "100", "1,800", "1,800", false},
        {"letters as a glass K", 2, &F::fgGlassValues, 2, 1, "5.5", "?", "5.50", true},
    };
    int n = 0;
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.why);
        page->tabPage->setCurrentIndex(c.kind - 1);
        page->fgList->Select(listRow(10 + n++), 1);
        page->NewWallClick();
        const auto wall = page->CurrentWall;
        FlexGrid* g = (*page).*c.grid;
        // What the construction holds of the cell.
        auto stored = [&] {
            if (g == layers())
                return wall->LayerCount() > 0 ? wall->Layer(0).Thick + u'|' + wall->Layer(0).λ : QString();
            if (c.kind == 1)
                return wall->GlassRoofValue(4);
            return c.kind == 2 ? wall->K(1) : wall->α1(1);
        };
        if (g == layers())
            type(g, c.row, 2, T("材料"));
        TypeIntoCell(g, c.row, c.col, T(c.first));
        page->StoreWall();
        const QString before = stored();
        const auto messages = world.main.StatusMessages.size();
        TypeIntoCell(g, c.row, c.col, T(c.typed));
        page->StoreWall();
        EXPECT_EQ(g->TextMatrix(c.row, c.col), T(c.shown));
        if (c.refused) {
            ASSERT_EQ(world.main.StatusMessages.size(), messages + 1);
            EXPECT_TRUE(world.main.StatusMessages.last().contains(T("元の値のままです")));
            EXPECT_EQ(stored(), before);
        } else {
            EXPECT_EQ(world.main.StatusMessages.size(), messages);
        }
    }
    // An SC above 1 is bounded, and the status bar says so.
    page->tabPage->setCurrentIndex(1);
    TypeIntoCell(page->fgGlassValues, 1, 1, T("1.5"));
    EXPECT_EQ(page->fgGlassValues->TextMatrix(1, 1), T("1.00"));
    ASSERT_FALSE(world.main.StatusMessages.isEmpty());
    EXPECT_EQ(world.main.StatusMessages.last(), T("遮へい係数SCは 0～1 の範囲です。1.00 にしました。"));
}

// A conductivity the layer would store as 0 (at its three places) would take
// the layer's resistance away: it is refused by every route, with the
// reason (a paste's in the paste's word), and the layer keeps its λ and
// resistance; the smallest number that stays above 0 is taken.
TEST_F(ConstructionsPage, ALayerConductivityStoredAsZeroIsRefusedWithTheReason)
{
    using UserEntry::Route;
    const QString zero = T("「%1」: 熱伝導率λに 0 は入力できません。元の値のままです。");
    const QString rounded = T("「%1」は小数 3 桁に丸めると 0 になります。熱伝導率λに 0 は入力できません。元の値のままです。");
    const QString zeroPasted = T("熱伝導率λに 0 は入力できないため（「%1」）");
    const QString roundedPasted = T("「%1」は小数 3 桁に丸めると 0 になり、熱伝導率λに 0 は入力できないため");
    const struct Case {
        const char* typed;
        const char* shown; // λ afterwards
        const char* r;     // the layer's resistance afterwards
        QString message;   // "" when taken
        QString pasted;    // the reason the paste's word gives
        // The paste's word on a value taken rounded to the cell's places.
        const char* roundedWord = "";
    } cases[] = {
        {"0", "1.400", "0.0714", zero, zeroPasted},
        {"0.000", "1.400", "0.0714", zero, zeroPasted},
        {"0.0004", "1.400", "0.0714", rounded, roundedPasted},
        {"0.00049", "1.400", "0.0714", rounded, roundedPasted},
        {"０．０００４", "1.400", "0.0714", rounded, roundedPasted},
        {"1E-300", "1.400", "0.0714", rounded, roundedPasted},
        {"-0.04", "1.400", "0.0714", UserEntry::Refusal(T("!-"), T("%1")), T("負の数値「%1」は入力できないため")},
        {"abc", "1.400", "0.0714", UserEntry::Refusal(T("!N"), T("%1")), T("「%1」は数値ではないため")},
        {"0.0005", "0.001", "100.0000", QString(), QString(),
         "熱伝導率λは小数 3 桁までのため、貼り付ける 1 行目の値「0.0005」は 0.001 にしました。"},
        {"0.04", "0.040", "2.5000", QString(), QString()},
    };
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    const auto wall = page->CurrentWall;
    const int r1 = layers()->FixedRows();
    type(layers(), r1, 2, T("断熱材"));
    TypeIntoCell(layers(), r1, 3, T("100"));
    auto enter = [&](Route route, const QString& text) {
        layers()->setFocus();
        QApplication::processEvents();
        layers()->Select(r1, 4);
        if (route == Route::Paste) {
            QGuiApplication::clipboard()->setText(text);
            page->EditManager()->EditPaste();
            return;
        }
        UserEntry::Enter(layers(), route, text);
        ASSERT_NE(layers()->EditWindow(), nullptr);
        QTest::keyClick(UserEntry::KeyTarget(layers()), Qt::Key_Return);
    };
    for (const Case& c : cases)
        for (Route route : UserEntry::Routes) {
            SCOPED_TRACE(std::string(c.typed) + " by " + UserEntry::RouteName(route));
            enter(Route::Keys, T("1.4"));
            page->StoreWall();
            ASSERT_EQ(wall->Layer(0).λ, T("1.400"));
            const auto messages = world.main.StatusMessages.size();
            const auto boxes = world.messages.Messages().size();

            enter(route, T(c.typed));
            page->StoreWall();
            EXPECT_EQ(layers()->TextMatrix(r1, 4), T(c.shown));
            EXPECT_EQ(layers()->TextMatrix(r1, 5), T(c.r));
            ASSERT_EQ(wall->LayerCount(), 1);
            EXPECT_EQ(wall->Layer(0).λ, T(c.shown));
            EXPECT_EQ(wall->Layer(0).R, T(c.r));
            if (c.message.isEmpty() && route == Route::Paste && *c.roundedWord) {
                ASSERT_EQ(world.messages.Messages().size(), boxes + 1);
                EXPECT_EQ(world.messages.Messages().last().prompt.toStdString(), c.roundedWord);
            } else if (c.message.isEmpty()) {
                EXPECT_EQ(world.main.StatusMessages.size(), messages);
                EXPECT_EQ(world.messages.Messages().size(), boxes);
            } else if (route == Route::Paste) {
                ASSERT_EQ(world.messages.Messages().size(), boxes + 1);
                EXPECT_EQ(world.messages.Messages().last().prompt,
                          T("貼り付ける 1 行は貼り付けていません。\n\n") + c.pasted.arg(T(c.typed).trimmed())
                              + T("、貼り付ける 1 行目は貼り付けていません。"));
            } else {
                ASSERT_GT(world.main.StatusMessages.size(), messages);
                EXPECT_EQ(world.main.StatusMessages.last(), c.message.arg(T(c.typed)));
            }
        }
}

// The glass-rate box takes every key, an input method's commit and a paste,
// and judges the whole text when the focus leaves it: the number at the
// box's two decimals (rounded, never cut), or a refusal that quotes the text
// while the construction keeps its ratio.
TEST_F(ConstructionsPage, TheGlassRateBoxTakesTheNumberTheWholeTextMeans)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    const auto wall = page->CurrentWall;
    QLineEdit* box = page->cboNetGlassRate->lineEdit();
    ASSERT_NE(box, nullptr);
    auto enter = [&](UserEntry::Route route, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        UserEntry::Enter(box, route, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    };
    const struct {
        const char* typed;
        const char* result; // "!" and the message's kind when refused
    } cases[] = {
        {"0.855", "0.86"}, {"０．８", "0.80"}, {".5", "0.50"}, {"1", "1.00"}, {"1e-1", "0.10"},
        {"2,5", "!N"},     {"0.8abc", "!N"},   {"0.8.5", "!N"}, {"12", "!P"}, {"-0.5", "!-"},
    };
    for (const auto& c : cases)
        for (UserEntry::Route route : UserEntry::Routes) {
            const QString typed = T(c.typed);
            SCOPED_TRACE(std::string(c.typed) + " by " + UserEntry::RouteName(route));
            enter(UserEntry::Route::Keys, QStringLiteral("0.85"));
            ASSERT_EQ(wall->NetGlassRate(), QStringLiteral("0.85"));
            const auto messages = world.main.StatusMessages.size();
            enter(route, typed);
            const QString expected = T(c.result);
            if (!expected.startsWith('!')) {
                EXPECT_EQ(wall->NetGlassRate(), expected);
                EXPECT_EQ(page->cboNetGlassRate->currentText(), expected);
                continue;
            }
            EXPECT_EQ(wall->NetGlassRate(), QStringLiteral("0.85"));
            EXPECT_EQ(page->cboNetGlassRate->currentText(), QStringLiteral("0.85"));
            ASSERT_GT(world.main.StatusMessages.size(), messages);
            EXPECT_EQ(world.main.StatusMessages.last(), UserEntry::Refusal(expected, typed, 1));
        }
}

// The glass-rate box takes the ratio as typed: no entry of its list
// completes a typed number ("0.8" is never "0.85"), a ratio that leaves the
// box as it was marks nothing, and the list's entries are still chosen from
// the list.
TEST_F(ConstructionsPage, NoListEntryCompletesATypedGlassRate)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    const auto wall = page->CurrentWall;
    QComboBox* combo = page->cboNetGlassRate;
    QLineEdit* box = combo->lineEdit();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(wall->NetGlassRate(), T("0.85"));
    const struct {
        const char* typed;
        const char* stored;
        bool modified;
    } cases[] = {
        {"0.8", "0.80", true}, {"0", "0.00", true}, {"0.", "0.00", false}, {"0.8", "0.80", true},
        {"0.80", "0.80", false}, {"1", "1.00", true}, {"0.85", "0.85", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clearModified();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, T(c.typed));
        EXPECT_EQ(box->text(), T(c.typed)) << "the box shows what was typed";
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(combo->currentText(), T(c.stored));
        EXPECT_EQ(wall->NetGlassRate(), T(c.stored));
        EXPECT_EQ(modified(), c.modified);
    }

    // An entry of the list, chosen with the mouse, is the ratio.
    clearModified();
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(combo->currentText(), T("1.00"));
    // The page's window is active again once the list has closed (the
    // offscreen platform leaves that to the window system).
    QApplication::setActiveWindow(page.get());
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(wall->NetGlassRate(), T("1.00"));
    EXPECT_TRUE(modified());
}

// A ratio stored before the box is left (the user switched to another
// program and the document is saved from there) is stored at the box's two
// decimals, rounded, as leaving the box would write it.
TEST_F(ConstructionsPage, AGlassRateStoredWhileStillInItsBoxIsRoundedToItsPlaces)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    const auto wall = page->CurrentWall;
    QLineEdit* box = page->cboNetGlassRate->lineEdit();
    ASSERT_NE(box, nullptr);
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"0.855", "0.86"}, {"0.994", "0.99"}, {"0.125", "0.13"}, {"1", "1.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, T(c.typed));
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        ASSERT_EQ(box->text(), T(c.typed)) << "the box was not left";
        bool cancel = false;
        page->DataUpdate(cancel);
        ASSERT_FALSE(cancel);
        EXPECT_EQ(wall->NetGlassRate(), T(c.stored));
    }
}

// A symbol renamed in the list is a change of the document: closing asks to
// save, and the saved document holds the new symbol.
TEST_F(ConstructionsPage, ARenameInTheListMarksTheDocumentModified)
{
    world.AddWall(3, T("OW-01"));
    page->tabPage->setCurrentIndex(2);
    clearModified();
    const int row = listRow(0);
    page->fgList->setTextMatrix(row, 1, T("OW-外周"));
    page->ListCellEdited(row, 1);
    EXPECT_TRUE(modified());
    saveAndReopen();
    EXPECT_EQ(world.walls().ItemByIndex(1)->Name(), T("OW-外周"));
}

// Changed master data refills the glass-class lists and drops the material
// picker, which reads the lists afresh at its next use.
TEST_F(ConstructionsPage, MasterDataChangedRefillsTheListsAndDropsThePicker)
{
    page->tabPage->setCurrentIndex(2);
    page->NewWallClick();
    page->ShowModal = [](QDialog&) {};
    page->ChooseLayerMaterial(layers()->FixedRows(), 2);
    ASSERT_NE(page->MaterialPicker(), nullptr);
    const int classes = page->lvwGlassClassList[0]->count();
    page->MasterDataChanged();
    EXPECT_EQ(page->MaterialPicker(), nullptr);
    EXPECT_EQ(page->lvwGlassClassList[0]->count(), classes);
    EXPECT_EQ(page->tabPageGlassClassList->count(), 1);
}
