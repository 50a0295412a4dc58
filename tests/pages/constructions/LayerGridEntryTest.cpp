// The layer grid of the constructions page as a user fills it: the
// material number, which takes whole numbers only and shows at once the
// number a layer named by hand is stored with. What the grid shows is what
// the document holds after a save and a reopen.
#include "ConstructionsPageFixture.h"
#include "support/UserEntry.h"

#include "model/clsWall.h"
#include "model/clsWalls.h"

#include <QClipboard>

namespace {

class LayerGridEntry : public ConstructionsPageFixture
{
protected:
    int layerRow(int n) const { return layers()->FixedRows() + n - 1; }
    // A new outer wall on list row n, its layer grid shown.
    void newWall(int n)
    {
        page->fgList->Select(listRow(n), 1);
        page->NewWallClick();
        ASSERT_TRUE(page->CurrentWall);
    }
    // A material number typed into layer n and Enter.
    void typeNumber(int n, const QString& Number)
    {
        layers()->setFocus();
        layers()->Select(layerRow(n), 1);
        UserEntry::TypeKeys(layers(), Number);
        QTest::keyClick(UserEntry::KeyTarget(layers()), Qt::Key_Return);
    }
    // Every layer row as the grid shows it: number, name, thickness, λ, R,
    // picture.
    QStringList shownRows() const
    {
        QStringList rows;
        for (int r = layers()->FixedRows(); r < layers()->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 6; ++c)
                cells << layers()->TextMatrix(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // The layers the grid shows, in order: its rows that are not empty (an
    // empty row between two is no layer, and is not stored).
    QStringList shownLayers() const
    {
        QStringList rows = shownRows();
        rows.removeAll(QStringLiteral("|||||"));
        return rows;
    }
};

// A material number takes whole numbers only, by every route: "1.6" is no
// material's number, and the layer keeps its material, with a word; a whole
// number written with a fraction of nothing is the material's number.
TEST_F(LayerGridEntry, AMaterialNumberWithAFractionIsRefusedWithAWord)
{
    using UserEntry::Route;
    const int concrete = materialNumber("コンクリート");
    ASSERT_GT(concrete, 2);
    clsWallMaterialList list;
    list.Load();
    const struct Case {
        const char* typed;
        int number; // the layer's material number afterwards
        bool refused;
    } cases[] = {
        {"1.6", concrete, true},
        {"２．５", concrete, true},
        {"0.5", concrete, true},
        {"2.0", 2, false},
        {"1", 1, false},
    };
    page->tabPage->setCurrentIndex(2);
    newWall(0);
    const int r1 = layerRow(1);
    for (const Case& c : cases)
        for (Route route : UserEntry::Routes) {
            SCOPED_TRACE(std::string(c.typed) + " by " + UserEntry::RouteName(route));
            typeNumber(1, QString::number(concrete));
            ASSERT_EQ(layers()->TextMatrix(r1, 2), T("コンクリート"));
            const auto words = world.main.StatusMessages.size();

            layers()->setFocus();
            QApplication::processEvents();
            layers()->Select(r1, 1);
            UserEntry::Enter(layers(), route, T(c.typed));
            if (route != Route::Paste)
                QTest::keyClick(UserEntry::KeyTarget(layers()), Qt::Key_Return);

            EXPECT_EQ(layers()->TextMatrix(r1, 1).toInt(), c.number);
            const WallMaterialRecord& m = list.List(1).at(size_t(c.number - 1));
            EXPECT_EQ(layers()->TextMatrix(r1, 2), m.Name);
            EXPECT_EQ(layers()->TextMatrix(r1, 8), QString::number(m.ID));
            if (c.refused) {
                ASSERT_GT(world.main.StatusMessages.size(), words);
                EXPECT_EQ(world.main.StatusMessages.last(),
                          T("「%1」: 材料番号には小数は入力できません。元の値のままです。").arg(T(c.typed)));
            }
        }
}

// A layer named by hand, typed or pasted onto an empty row, shows at once
// the material number it shows once stored and opened again: that of no
// material of the lists.
TEST_F(LayerGridEntry, ALayerNamedByHandShowsItsNumberAtOnce)
{
    page->tabPage->setCurrentIndex(2);
    newWall(0);
    layers()->setFocus();
    layers()->Select(layerRow(1), 2);
    UserEntry::TypeKeys(layers(), T("mortar"));
    QTest::keyClick(UserEntry::KeyTarget(layers()), Qt::Key_Return);
    QGuiApplication::clipboard()->setText(T("tile\t20"));
    layers()->setFocus();
    QApplication::processEvents();
    layers()->Select(layerRow(2), 2);
    QTest::keyClick(layers(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(layers()->TextMatrix(layerRow(1), 2), T("mortar"));
    ASSERT_EQ(layers()->TextMatrix(layerRow(2), 2), T("tile"));
    const QStringList shown = shownLayers();
    EXPECT_EQ(layers()->TextMatrix(layerRow(1), 1), T("000"));
    EXPECT_EQ(layers()->TextMatrix(layerRow(2), 1), T("000"));

    page->StoreWall();
    saveAndReopen();
    page->tabPage->setCurrentIndex(2);
    EXPECT_EQ(shownLayers(), shown);
}

} // namespace
