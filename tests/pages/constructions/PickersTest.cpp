// The pickers and the viewer of the constructions page: the material
// picker's lists, numbers, type-ahead and continuous mode, the picture
// picker's selection and closing, the eave-type picker and the viewer's
// property rows.
#include "pages/constructions/frm壁体材料の選択.h"
#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/constructions/frm庇タイプの選択.h"
#include "pages/constructions/frm窓ガラス壁体の情報.h"

#include "ConstructionsTestDocument.h"

#include "data/clsDataMaster.h"
#include "pages/constructions/clsWallMaterialList.h"
#include "platform/DaoRecordset.h"
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Without user materials only "標準" exists; the user list falls back on
// the master list.
TEST(WallMaterialPicker, ListsNumbersAndTheMissingUserList)
{
    ConstructionsTestDocument world;
    frm壁体材料の選択 picker;
    EXPECT_EQ(picker.windowTitle(), T("壁体材料の選択"));
    EXPECT_EQ(picker.tabPageSourceList->count(), 1);
    EXPECT_FALSE(picker.HasSourceList(2));
    EXPECT_TRUE(picker.HasSourceList(1));
    EXPECT_TRUE(picker.HasSourceList(0));
    picker.SetCurrentSourceList(1);
    EXPECT_EQ(picker.MaterialCount(), 91);
    EXPECT_EQ(picker.lvwSourceList[0]->topLevelItem(0)->text(0), T("[001] 鋼"));
    picker.SelectMaterial(7);
    EXPECT_EQ(picker.MaterialID(), 7);
    EXPECT_EQ(picker.MaterialNumber(), 7);
    EXPECT_TRUE(picker.cmdOk->isEnabled());
    // The user list asked for: the first master material stands in.
    picker.SetCurrentSourceList(2);
    EXPECT_EQ(picker.CurrentSourceList(), 1);
    picker.SelectMaterial(7);
    EXPECT_EQ(picker.MaterialNumber(), 1);
    picker.SelectMaterial(99999);
    EXPECT_EQ(picker.MaterialID(), 0);
    EXPECT_FALSE(picker.cmdOk->isEnabled());
    WallLayerData layer;
    EXPECT_TRUE(picker.FindMaterialByNumber(7, layer));
    EXPECT_EQ(layer.Name, T("コンクリート"));
    EXPECT_EQ(layer.λ, T("1.6"));
    EXPECT_FALSE(picker.FindMaterialByNumber(0, layer));
    EXPECT_FALSE(picker.FindMaterialByNumber(101, layer));
}

TEST(WallMaterialPicker, ContinuousModeRaisesRegistThenMoves)
{
    ConstructionsTestDocument world;
    frm壁体材料の選択 picker;
    QStringList events;
    picker.Regist = [&](std::int32_t n) { events << QStringLiteral("Regist %1").arg(n); };
    bool answer = true;
    picker.EnabledMoveNext = [&](bool& can) {
        events << T("EnabledMoveNext");
        can = answer;
    };
    picker.MoveNext = [&] { events << T("MoveNext"); };
    picker.SetContinuousMode(true);
    EXPECT_EQ(picker.cmdOk->text(), T("設定して次へ"));
    EXPECT_EQ(picker.cmdCancel->text(), T("閉じる"));
    picker.SetCurrentSourceList(1);
    picker.SelectMaterial(3);
    picker.show();
    picker.OkClick();
    EXPECT_EQ(events, (QStringList{T("Regist 3"), T("EnabledMoveNext"), T("MoveNext")}));
    EXPECT_TRUE(picker.isVisible());
    answer = false;
    picker.OkClick();
    EXPECT_EQ(events.size(), 5);
    picker.CancelClick();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(picker.OK());
    picker.SetContinuousMode(false);
    EXPECT_EQ(picker.cmdOk->text(), T("OK"));
    // Digits step through the numbers that begin with them.
    picker.SelectMaterial(1);
    picker.SelectByDigit(u'0');
    EXPECT_EQ(picker.MaterialNumber(), 2);
    // Master numbers all begin with 0: another digit finds nothing.
    picker.SelectByDigit(u'5');
    EXPECT_EQ(picker.MaterialNumber(), 2);
}

TEST(MaterialPicturePicker, SelectsByNameAndClosesOnce)
{
    ConstructionsTestDocument world;
    ImageList source;
    source.setImageWidth(75);
    source.setImageHeight(51);
    for (const char* key : {"Kbrick.svg", "Kconcrete.svg"}) {
        QImage image(75, 51, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        source.Add(QString::fromLatin1(key), image);
    }
    world.main.ImageLists[QStringLiteral("ilsWallMaterialPictures")] = source;
    frm壁体材料図の選択 picker;
    EXPECT_EQ(picker.Thumbnails().ImageWidth(), 38);
    EXPECT_EQ(picker.Thumbnails().ImageHeight(), 26);
    ASSERT_EQ(picker.lvwList->count(), 2);
    picker.SetPictureFileTitle(T("Concrete.SVG"));
    EXPECT_EQ(picker.PictureFileTitle(), T("concrete.svg"));
    picker.SetPictureFileTitle(T("none.svg"));
    EXPECT_EQ(picker.PictureFileTitle(), T("brick.svg"));
    QList<bool> closes;
    picker.AfterClose = [&](bool ok) { closes << ok; };
    picker.show();
    picker.OkClick();
    picker.CancelPicture(); // the deactivation after hiding raises nothing more
    EXPECT_EQ(closes, (QList<bool>{true}));
    picker.show();
    picker.CancelClick();
    EXPECT_EQ(closes, (QList<bool>{true, false}));
}

TEST(EaveTypePicker, ShapesAndTheDefaultSelection)
{
    ConstructionsTestDocument world;
    frm庇タイプの選択 picker;
    ASSERT_EQ(picker.lvwList->count(), 7);
    EXPECT_EQ(picker.lvwList->item(3)->text(), T("庇のみ"));
    EXPECT_FALSE(picker.lvwList->item(0)->icon().isNull());
    picker.SetGlassRoofTypeID(0);
    EXPECT_EQ(picker.GlassRoofTypeID(), 1);
    picker.SetGlassRoofTypeID(6);
    EXPECT_EQ(picker.GlassRoofTypeID(), 6);
    picker.lvwList->clearSelection();
    EXPECT_EQ(picker.GlassRoofTypeID(), 1);
    picker.show();
    picker.close(); // a close request acts as Cancel
    EXPECT_FALSE(picker.isVisible());
    EXPECT_FALSE(picker.OK());
}

TEST(ConstructionViewer, PropertyRowsByKind)
{
    ConstructionsTestDocument world;
    auto eaves = world.AddWall(1, T("E-01"));
    eaves->SetGlassRoofTypeID(4);
    eaves->SetGlassRoofValue(4, T("1800"));
    auto rows = frm窓ガラス壁体の情報::InfoRows(*eaves, false);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Text, T("庇タイプ: 庇"));
    EXPECT_EQ(rows[1].Text, T("寸法 H"));
    EXPECT_EQ(rows[1].Value, T("1,800 mm"));
    EXPECT_EQ(rows[2].Text, T("寸法 h2"));
    EXPECT_EQ(rows[2].Value, T(" mm"));

    auto glass = world.AddWall(2, T("OG-01"));
    glass->SetGlassTypeID(2);
    glass->SetK(1, T("6.3"));
    rows = frm窓ガラス壁体の情報::InfoRows(*glass, true);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[1].Value, T("熱線反射"));
    EXPECT_EQ(rows[2].Value, T("なし"));
    EXPECT_EQ(rows[4].Value, T("-"));
    EXPECT_EQ(rows[5].Text, T("熱通過率 K (夏期)"));
    EXPECT_EQ(rows[5].Value, T("6.3 W/(㎡・K)"));
    EXPECT_EQ(rows[6].Text, T("熱通過率 K (秋期)"));

    auto wall = world.AddWall(3, T("OW-01"));
    wall->SetK(1, T("0.456"));
    rows = frm窓ガラス壁体の情報::InfoRows(*wall, false);
    ASSERT_EQ(rows.size(), 4u); // no layers, blank, two seasons, no ETD type
    EXPECT_EQ(rows[0].Text, T("構成材料なし"));
    EXPECT_EQ(rows[2].Value, T("0.5 W/(㎡・K)"));
    WallLayerData layer;
    layer.Name = T("コンクリート");
    layer.Thick = T("120");
    wall->AddLayer(layer);
    wall->SetETDWallTypeID(3);
    rows = frm窓ガラス壁体の情報::InfoRows(*wall, false);
    EXPECT_EQ(rows[0].Value, T("120.0 mm"));
    EXPECT_EQ(rows.back().Value, T("タイプⅢ"));

    // Opened at a construction, the window lists every one and shows it.
    frm窓ガラス壁体の情報 viewer;
    viewer.NewClass(nullptr, wall);
    EXPECT_EQ(viewer.lvwWallList->topLevelItemCount(), 3);
    EXPECT_EQ(viewer.lvwWallList->topLevelItem(0)->text(0), T("E-01"));
    EXPECT_EQ(viewer.CurrentWall(), wall);
    EXPECT_EQ(viewer.lvwInfoList->topLevelItemCount(), int(rows.size()));
    viewer.SelectWall(nullptr);
    EXPECT_EQ(viewer.lvwInfoList->topLevelItemCount(), 0);
}

// A layer without a material opens the picker with OK greyed; the arrow
// keys choose a material as a click does, and Enter (as OK) takes the one
// they highlight.
TEST(WallMaterialPicker, TheArrowKeysChooseTheMaterialOkTakes)
{
    ConstructionsTestDocument world;
    frm壁体材料の選択 picker;
    QList<int> registered;
    picker.Regist = [&](std::int32_t n) { registered << n; };
    picker.SetCurrentSourceList(1);
    picker.SelectMaterial(0);
    ASSERT_FALSE(picker.cmdOk->isEnabled());
    picker.show();
    QTreeWidget* list = picker.lvwSourceList[0];
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->selectedItems().size(), 1);
    const int highlighted = clsWallMaterialList::NumberOfItemText(list->selectedItems().first()->text(0));
    ASSERT_GT(highlighted, 0);
    EXPECT_TRUE(picker.cmdOk->isEnabled());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(registered, QList<int>{highlighted});
    EXPECT_TRUE(picker.OK());
}

// The viewer shows the construction the arrow keys highlight, as a click
// on it does.
TEST(ConstructionViewer, TheArrowKeysShowTheConstructionTheyHighlight)
{
    ConstructionsTestDocument world;
    const auto eaves = world.AddWall(1, T("E-01"));
    const auto glass = world.AddWall(2, T("G-01"));
    glass->SetGlassClassName(T("透明フロート板ガラス 8mm"));
    const auto wall = world.AddWall(3, T("OW-01"));
    frm窓ガラス壁体の情報 viewer;
    viewer.NewClass(nullptr, eaves);
    viewer.show();
    QTreeWidget* list = viewer.lvwWallList;
    const struct {
        Qt::Key Key;
        std::shared_ptr<clsWall> Shown;
    } steps[] = {{Qt::Key_Down, glass}, {Qt::Key_Down, wall}, {Qt::Key_Home, eaves}, {Qt::Key_End, wall}};
    for (const auto& step : steps) {
        QTest::keyClick(list, step.Key);
        SCOPED_TRACE(step.Shown->Name().toStdString());
        EXPECT_EQ(viewer.CurrentWall(), step.Shown);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(0), step.Shown->Name());
        const auto rows = frm窓ガラス壁体の情報::InfoRows(*step.Shown, false);
        ASSERT_EQ(viewer.lvwInfoList->topLevelItemCount(), int(rows.size()));
        EXPECT_EQ(viewer.lvwInfoList->topLevelItem(0)->text(0), rows[0].Text);
    }
}

// The material picker shows every name whole, gives a wider window to the
// names, shows pictures rather than their file names, and the generic
// material icon for a material without a picture.
TEST(WallMaterialPicker, NamesWholeAndPicturesNotFileNames)
{
    ConstructionsTestDocument world;
    QImage generic(16, 16, QImage::Format_RGB32);
    generic.fill(Qt::gray);
    world.main.ImageLists[QStringLiteral("ilsWallMaterialIcons")].Add(QStringLiteral("K"), generic);
    frm壁体材料の選択 picker;
    QTreeWidget* list = picker.lvwSourceList[0];
    EXPECT_FALSE(list->header()->stretchLastSection());
    const QFontMetrics metrics(list->font());
    int pictures = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        EXPECT_GE(list->columnWidth(0), metrics.horizontalAdvance(item->text(0)) + 16) << i;
        EXPECT_TRUE(item->text(3).isEmpty()) << i;
        EXPECT_FALSE(item->icon(0).isNull()) << i;
        pictures += item->toolTip(3).isEmpty() ? 0 : 1;
    }
    EXPECT_GT(pictures, 0);
}

// The tip of a material's picture shows the picture's file title as
// written: markup in it is neither drawn nor a link.
TEST(WallMaterialPicker, APictureTipShowsItsTitleAsWritten)
{
    ConstructionsTestDocument world;
    clsDataMaster* master = clsDataMaster::Current();
    ASSERT_TRUE(master);
    const QString title = T("<b>ab</b><a href=\"x\">c&amp;d</a>");
    DaoRecordset rs = master->rs壁体材料.Clone();
    rs.MoveFirst();
    ASSERT_FALSE(rs.Eof());
    rs.Edit();
    rs.SetValue(QStringLiteral("PictureFileTitle"), title);
    rs.Update();
    rs.Close();
    frm壁体材料の選択 picker;
    QTreeWidget* list = picker.lvwSourceList[0];
    QString tip;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->toolTip(3).contains(QStringLiteral("ab")))
            tip = list->topLevelItem(i)->toolTip(3);
    ASSERT_FALSE(tip.isEmpty());
    // What the tip shows: rich text as a text document draws it, else the text.
    QString shown = tip;
    if (Qt::mightBeRichText(tip)) {
        QTextDocument document;
        document.setHtml(tip);
        shown = document.toPlainText();
    }
    EXPECT_EQ(shown.toStdString(), title.toStdString()) << tip.toStdString();
}

// The picture picker is sized by its grip and stays open while another
// program is active; another window of the program closes it.
TEST(MaterialPicturePicker, SizeGripAndClosingByAnotherWindowOfTheProgram)
{
    ConstructionsTestDocument world;
    frm壁体材料図の選択 picker;
    EXPECT_NE(picker.findChild<QSizeGrip*>(), nullptr);
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(picker.isVisible());
    // A window the modal picker does not block (as one it opens itself):
    // any other is kept from the focus while the picker shows.
    QWidget other(&picker, Qt::Window);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker.isVisible(); }, 5000));
}

// A long material name shows whole in the property list, with its icon: the
// grade that ends it ("3種") sets its conductivity.
TEST(ConstructionViewer, LongMaterialNamesShowWhole)
{
    ConstructionsTestDocument world;
    QImage generic(16, 16, QImage::Format_RGB32);
    generic.fill(Qt::gray);
    world.main.ImageLists[QStringLiteral("ilsWallMaterialIcons")].Add(QStringLiteral("K"), generic);
    auto wall = world.AddWall(3, T("OW-01"));
    for (const char* name : {"押出法ポリスチレンフォーム保温板3種", "コンクリート"}) {
        WallLayerData layer;
        layer.Name = T(name);
        layer.Thick = T("50");
        wall->AddLayer(layer);
    }
    frm窓ガラス壁体の情報 viewer;
    viewer.NewClass(nullptr, wall);
    viewer.show();
    QApplication::processEvents();
    QTreeWidget* list = viewer.lvwInfoList;
    const QFontMetrics metrics(list->font());
    ASSERT_GE(list->topLevelItemCount(), 2);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // The 16-pixel icon and its gap, the text and its margins.
        const int needs = (item->icon(0).isNull() ? 0 : 16 + 4) + metrics.horizontalAdvance(item->text(0)) + 6;
        EXPECT_GE(list->columnWidth(0), needs) << item->text(0).toStdString();
    }
    EXPECT_EQ(list->topLevelItem(0)->text(0), T("押出法ポリスチレンフォーム保温板3種"));
}

// A larger viewer gives its room to the property list: the construction
// list keeps its width and the figure its height.
TEST(ConstructionViewer, PanesKeepTheirSizeWhenTheWindowGrows)
{
    ConstructionsTestDocument world;
    frm窓ガラス壁体の情報 viewer;
    viewer.show();
    QApplication::processEvents();
    const int list = viewer.sptPage->sizes().value(0);
    const int figure = viewer.sptInfo->sizes().value(1);
    viewer.resize(viewer.width() + 200, viewer.height() + 150);
    QApplication::processEvents();
    EXPECT_EQ(viewer.sptPage->sizes().value(0), list);
    EXPECT_EQ(viewer.sptInfo->sizes().value(1), figure);
}
