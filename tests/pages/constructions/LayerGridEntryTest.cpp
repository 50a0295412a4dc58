// The layer grid of the constructions page as a user fills it (and the
// glass's grid of coefficients): lines
// pasted by the clipboard and Ctrl+V, each a layer or named in a message
// with its reason (no row left for it, no column for its pieces: the
// picture column takes no text), and the material number, which takes
// whole numbers only and shows at once the number a layer named by hand is
// stored with. What the grid shows is what the document holds after a
// save and a reopen.
#include "ConstructionsPageFixture.h"
#include "support/UserEntry.h"

#include "model/clsWall.h"
#include "model/clsWalls.h"

#include <QClipboard>
#include <QMap>
#include <QRegularExpression>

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
    QString lastPrompt() const
    {
        const auto& shown = world.messages.Messages();
        return shown.isEmpty() ? QString() : shown.last().prompt;
    }
    // The number and picture of the first master material with a picture.
    static std::pair<int, QString> materialWithPicture()
    {
        clsWallMaterialList list;
        list.Load();
        for (const auto& m : list.List(1))
            if (!m.PictureFileTitle.isEmpty())
                return {m.Number, m.PictureFileTitle};
        return {0, QString()};
    }
};

// Lines pasted onto the layer grid by Ctrl+V, each case on a wall of its own
// whose first layer is a material with a picture: the lines the grid has no
// row for, the pieces it has no column for and those onto a cell the row
// locks (熱抵抗R beside a conductivity) are named with their reason;
// the picture column keeps its picture; the rest is written. Saved and
// opened again, every wall shows the layers it showed.
TEST_F(LayerGridEntry, EveryPastedLineIsALayerOrNamedWithItsReason)
{
    const auto [pictured, picture] = materialWithPicture();
    ASSERT_GT(pictured, 0);
    const int concrete = materialNumber("コンクリート");
    ASSERT_GT(concrete, 0);
    const QString number = QString::number(concrete);
    auto lines = [&](int Count, const QString& Tail = QString()) {
        QStringList l;
        for (int i = 1; i <= Count; ++i)
            l << number + T("\t層") + QString::number(i) + u'\t' + QString::number(10 * i) + Tail;
        return l.join(u'\n') + u'\n';
    };
    const QString pictureReason = T("材料図名の列には文字が入らず（材料図は「...」ボタンで選びます）、その右に列はないため、");
    const struct Case {
        const char* why;
        int layer, col;        // the cell selected
        int layers, cols;      // the selection's size
        QString text;
        QString word;          // the message; empty: none
        int firstRow, lastRow; // the layers the lines went into
    } cases[] = {
        {"ten lines onto layer 4", 4, 1, 1, 1, lines(10),
         T("貼り付ける 10 行のうち 9 行だけを貼り付けました。\n\n窓ガラス・壁体の層は 12 層までしか入らないため、"
           "貼り付ける 10 行目は貼り付けていません。"),
         4, 12},
        {"twelve lines onto layer 10", 10, 1, 1, 1, lines(12),
         T("貼り付ける 12 行のうち 3 行だけを貼り付けました。\n\n窓ガラス・壁体の層は 12 層までしか入らないため、"
           "貼り付ける 4～12 行目は貼り付けていません。"),
         10, 12},
        {"lines of eight pieces", 2, 1, 1, 1, lines(2, T("\t0.5\t0.2\tbrick.svg\tx\ty")),
         T("熱抵抗Rはこの行では入力できず、") + pictureReason + T("貼り付ける 1～2 行目の 5 番目から後の値は貼り付けていません。"),
         2, 3},
        {"a line that fits", 2, 1, 1, 1, lines(1, T("\t1.6")), QString(), 2, 2},
        {"a line onto the first layer's picture", 1, 6, 1, 1, T("brick.svg\n"),
         T("貼り付ける 1 行は貼り付けていません。\n\n材料図名の列には文字が入らないため（材料図は「...」ボタンで選びます）、"
           "貼り付ける 1 行目は貼り付けていません。"),
         0, 0},
        {"more lines than the rows selected", 2, 1, 2, 3, lines(3),
         T("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\n選択した範囲には 2 行しかないため、"
           "貼り付ける 3 行目は貼り付けていません。"),
         2, 3},
        {"more pieces than the columns selected", 2, 1, 1, 2, lines(1),
         T("選択した範囲には 2 列しかないため、貼り付ける 1 行目の 3 番目の値は貼り付けていません。"), 2, 2},
    };
    page->tabPage->setCurrentIndex(2);
    QList<QStringList> shown;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        newWall(n++);
        typeNumber(1, QString::number(pictured));
        ASSERT_EQ(layers()->TextMatrix(layerRow(1), 6), picture);
        const QStringList before = shownRows();
        const auto boxes = world.messages.Messages().size();

        QGuiApplication::clipboard()->setText(c.text);
        layers()->setFocus();
        QApplication::processEvents();
        layers()->Select(layerRow(c.layer), c.col, layerRow(c.layer + c.layers - 1), c.col + c.cols - 1);
        QTest::keyClick(layers(), Qt::Key_V, Qt::ControlModifier);

        if (c.word.isEmpty()) {
            EXPECT_EQ(world.messages.Messages().size(), boxes);
        } else {
            ASSERT_EQ(world.messages.Messages().size(), boxes + 1);
            EXPECT_EQ(lastPrompt(), c.word);
        }
        EXPECT_EQ(layers()->TextMatrix(layerRow(1), 6), picture);
        const QStringList after = shownRows();
        for (int layer = 1; layer <= 12; ++layer) {
            const int r = layerRow(layer);
            if (c.firstRow == 0 || layer < c.firstRow || layer > c.lastRow) {
                EXPECT_EQ(after[layer - 1], before[layer - 1]) << "layer " << layer;
                continue;
            }
            const int line = layer - c.firstRow + 1;
            EXPECT_EQ(layers()->TextMatrix(r, 1).toInt(), concrete) << "layer " << layer;
            EXPECT_EQ(layers()->TextMatrix(r, 2), T("層") + QString::number(line)) << "layer " << layer;
            if (c.cols != 2) {
                EXPECT_EQ(layers()->TextMatrix(r, 3).toDouble(), 10.0 * line) << "layer " << layer;
            }
            // No pasted piece is a picture.
            EXPECT_NE(layers()->TextMatrix(r, 6), T("brick.svg")) << "layer " << layer;
        }
        page->StoreWall();
        shown << shownLayers();
    }

    saveAndReopen();
    page->tabPage->setCurrentIndex(2);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].why);
        page->fgList->Select(listRow(i), 1);
        EXPECT_EQ(shownLayers(), shown[i]);
    }
}

// Four lines pasted by Ctrl+V onto the summer SC of a new glass's grid of
// shading coefficients and heat-transfer coefficients, which has two rows:
// SC and K take the first two lines, the other two are named with the
// reason; a winter SC pasted onto its cell, which the row locks, is named
// too; the values shown are those stored after a save and a reopen.
TEST_F(LayerGridEntry, LinesPastedOntoTheGlassValuesAreStoredOrNamed)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    ASSERT_TRUE(page->CurrentWall);
    FlexGrid* g = page->fgGlassValues;
    QGuiApplication::clipboard()->setText(T("0.5\n4.2\n0.6\n3.0\n"));
    g->setFocus();
    QApplication::processEvents();
    g->Select(1, 1);
    const auto boxes = world.messages.Messages().size();
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(world.messages.Messages().size(), boxes + 1);
    EXPECT_EQ(lastPrompt(), T("貼り付ける 4 行のうち 2 行だけを貼り付けました。\n\n"
                              "この表には 2 行しかないため、貼り付ける 3～4 行目は貼り付けていません。"));
    EXPECT_EQ(g->TextMatrix(1, 1), T("0.50"));
    EXPECT_EQ(g->TextMatrix(2, 1), T("4.20"));
    const QString winterSC = g->TextMatrix(1, 3);
    QGuiApplication::clipboard()->setText(T("0.5\t0.7\r\n4.2\t5.0\r\n"));
    g->Select(1, 1);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(world.messages.Messages().size(), boxes + 2);
    EXPECT_EQ(lastPrompt(), T("冬期はこの行では入力できないため、貼り付ける 1 行目の 2 番目の値は貼り付けていません。"));
    EXPECT_EQ(g->TextMatrix(1, 3), winterSC);
    EXPECT_EQ(g->TextMatrix(2, 3), T("5.00"));
    const QStringList shown{g->TextMatrix(1, 1), g->TextMatrix(2, 1), g->TextMatrix(1, 2),
                            g->TextMatrix(2, 2), g->TextMatrix(1, 3), g->TextMatrix(2, 3)};
    page->StoreWall();
    const QString name = page->CurrentWall->Name();

    saveAndReopen();
    page->tabPage->setCurrentIndex(1);
    page->fgList->Select(listRow(0), 1);
    ASSERT_TRUE(page->CurrentWall);
    EXPECT_EQ(page->CurrentWall->Name(), name);
    g = page->fgGlassValues;
    EXPECT_EQ((QStringList{g->TextMatrix(1, 1), g->TextMatrix(2, 1), g->TextMatrix(1, 2), g->TextMatrix(2, 2),
                           g->TextMatrix(1, 3), g->TextMatrix(2, 3)}),
              shown);
    EXPECT_EQ(page->CurrentWall->SC(1), T("0.50"));
    EXPECT_EQ(page->CurrentWall->K(1), T("4.20"));
}

// An SC above 1 pasted by Ctrl+V onto a new glass meets the bound a typed
// one meets: the glass stores 1 either way, and the paste's word names the
// value with what it became (the status bar says it of the typed one).
TEST_F(LayerGridEntry, AnSCPastedAboveOneIsBoundedAsATypedOneAndNamed)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    ASSERT_TRUE(page->CurrentWall);
    FlexGrid* g = page->fgGlassValues;
    TypeByKeys(g, 1, 1, T("1.5"));
    page->StoreWall();
    const QString typed = page->CurrentWall->SC(1);
    const QString typedShown = g->TextMatrix(1, 1);
    EXPECT_EQ(typedShown, T("1.00"));
    ASSERT_FALSE(world.main.StatusMessages.isEmpty());
    EXPECT_EQ(world.main.StatusMessages.last(), T("遮へい係数SCは 0～1 の範囲です。1.00 にしました。"));

    TypeByKeys(g, 1, 1, T("0.5"));
    EXPECT_EQ(PasteByKeys(g, 1, 1, T("1.5"), world.messages),
              QStringList{T("遮へい係数SCは 0～1 の範囲のため、貼り付ける 1 行目の値「1.5」は 1.00 にしました。")});
    page->StoreWall();
    EXPECT_EQ(page->CurrentWall->SC(1), typed);
    EXPECT_EQ(g->TextMatrix(1, 1), typedShown);
}

// Lines pasted by Ctrl+V onto the summer SC of a new glass: the value no
// number is named with its reason beside the line the grid has no row
// for, and the head counts what was written. Ctrl+V on the winter SC,
// which the row locks, and on the R of a layer of a material, which its
// conductivity computes, pastes nothing and says why.
TEST_F(LayerGridEntry, ValuesTheGlassRefusesAreNamedAndLockedCellsSayWhy)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    ASSERT_TRUE(page->CurrentWall);
    FlexGrid* g = page->fgGlassValues;
    const QString summerK = g->TextMatrix(2, 1);
    EXPECT_EQ(PasteByKeys(g, 1, 1, T("0.45\nabc\n9999\n"), world.messages),
              QStringList{T("貼り付ける 3 行のうち 1 行だけを貼り付けました。\n\n"
                            "「abc」は数値ではないため、貼り付ける 2 行目は貼り付けていません。\n"
                            "この表には 2 行しかないため、貼り付ける 3 行目は貼り付けていません。")});
    EXPECT_EQ(g->TextMatrix(1, 1), T("0.45"));
    EXPECT_EQ(g->TextMatrix(2, 1), summerK);

    auto onLocked = [&](FlexGrid* Grid, int Row, int Col, const char* Word) {
        SCOPED_TRACE(Word);
        const QString before = Grid->TextMatrix(Row, Col);
        const auto notices = world.main.StatusMessages.size();
        EXPECT_EQ(PasteByKeys(Grid, Row, Col, T("0.7\t3"), world.messages), QStringList()) << "no box";
        EXPECT_FALSE(paste->Action().isEnabled()) << "the Edit menu greys it";
        ASSERT_GT(world.main.StatusMessages.size(), notices);
        EXPECT_EQ(world.main.StatusMessages.last(), T(Word));
        EXPECT_EQ(Grid->TextMatrix(Row, Col), before);
    };
    onLocked(g, 1, 3, "冬期はこの行では入力できないため、貼り付けていません。");
    page->StoreWall();
    EXPECT_EQ(page->CurrentWall->SC(1), T("0.45"));

    page->tabPage->setCurrentIndex(2);
    newWall(0);
    typeNumber(1, QStringLiteral("7"));
    ASSERT_FALSE(layers()->TextMatrix(layerRow(1), 4).isEmpty());
    onLocked(layers(), layerRow(1), 5, "熱抵抗Rはこの行では入力できないため、貼り付けていません。");
}

// Whole layer rows copied in the grid and pasted onto layer 11 by Ctrl+V:
// two rows are inserted there, and the third copied row, which finds no
// room, is named.
TEST_F(LayerGridEntry, CopiedLayersPastTheLastLayerAreNamed)
{
    page->tabPage->setCurrentIndex(2);
    newWall(0);
    for (int n = 1; n <= 3; ++n)
        typeNumber(n, QString::number(n));
    const QStringList copied = shownRows().mid(0, 3);
    const int last = layers()->Cols() - 1;
    layers()->setFocus();
    QApplication::processEvents();
    layers()->Select(layerRow(1), 1, layerRow(3), last);
    ASSERT_TRUE(page->EditManager()->EditCopy(false, true));
    layers()->Select(layerRow(11), 1, layerRow(11), last);
    const auto boxes = world.messages.Messages().size();
    QTest::keyClick(layers(), Qt::Key_V, Qt::ControlModifier);

    ASSERT_EQ(world.messages.Messages().size(), boxes + 1);
    EXPECT_EQ(lastPrompt(), T("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\n窓ガラス・壁体の層は 12 層までしか入らないため、"
                              "貼り付ける 3 行目は貼り付けていません。"));
    EXPECT_EQ(shownRows().mid(10, 2), copied.mid(0, 2));
}

// A material number takes whole numbers only, by every route: "1.6" is no
// material's number, and the layer keeps its material, with a word; a whole
// number written with a fraction of nothing is the material's number.
TEST_F(LayerGridEntry, AMaterialNumberWithAFractionOrOfNoMaterialIsRefusedWithAWord)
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
        {"999", concrete, true},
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
            const auto boxes = world.messages.Messages().size();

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
                const bool fraction = QString::fromUtf8(c.typed).contains(QRegularExpression(T("[.．]")));
                if (route == Route::Paste) {
                    // A paste onto the cell names the value in its word.
                    ASSERT_EQ(world.messages.Messages().size(), boxes + 1);
                    EXPECT_EQ(world.messages.Messages().last().prompt,
                              T("貼り付ける 1 行は貼り付けていません。\n\n%1、貼り付ける 1 行目は貼り付けていません。")
                                  .arg((fraction ? T("材料番号には小数は入力できないため（「%1」）")
                                                 : T("その材料番号の材料はないため（「%1」）"))
                                           .arg(T(c.typed))));
                    continue;
                }
                ASSERT_GT(world.main.StatusMessages.size(), words);
                EXPECT_EQ(world.main.StatusMessages.last(),
                          (fraction ? T("「%1」: 材料番号には小数は入力できません。元の値のままです。")
                                    : T("「%1」: その材料番号の材料はありません。元の値のままです。"))
                              .arg(T(c.typed)));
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

namespace {

// A digit typed on every cell of an outer wall's layer grid (a layer of a
// material, an empty layer) and of its coefficients: it starts an entry
// where the cell takes one, and anywhere else the status bar says why
// nothing changed, naming the cell and the key; none goes unsaid, nor does
// an input method's composition.
TEST_F(LayerGridEntry, ADigitOnACellThatTakesNoTypedTextSaysWhy)
{
    page->tabPage->setCurrentIndex(2);
    newWall(0);
    typeNumber(1, QStringLiteral("7"));
    ASSERT_FALSE(layers()->TextMatrix(layerRow(1), 4).isEmpty());
    QMap<std::pair<int, int>, QString> words; // the layer grid's cell -> its word
    int typedInto = 0;
    for (FlexGrid* g : {layers(), page->fgOuterWallValues}) {
        const int rows = g == layers() ? layerRow(2) : g->Rows() - 1;
        for (int r = g->FixedRows(); r <= rows; ++r)
            for (int c = g->FixedCols(); c < g->Cols(); ++c) {
                if (g->ColHidden(c))
                    continue;
                SCOPED_TRACE(g->objectName().toStdString() + " " + std::to_string(r) + "," + std::to_string(c));
                g->setFocus();
                g->Select(r, c);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), g);
                const QString before = g->TextMatrix(r, c);
                const auto said = world.main.StatusMessages.size();
                QTest::keyClick(g, Qt::Key_4);
                if (g->EditWindow()) {
                    EXPECT_EQ(g->EditText(), QStringLiteral("4")) << "the key starts the entry";
                    ++typedInto;
                    QTest::keyClick(UserEntry::KeyTarget(g), Qt::Key_Escape);
                    ASSERT_EQ(g->EditWindow(), nullptr);
                } else {
                    ASSERT_GT(world.main.StatusMessages.size(), said) << "the key went unsaid";
                    if (g == layers())
                        words.insert({r, c}, world.main.StatusMessages.last());
                }
                EXPECT_EQ(g->TextMatrix(r, c), before);
            }
    }
    EXPECT_GT(typedInto, 0);
    EXPECT_EQ(words.value({layerRow(1), 5}), T("熱抵抗Rはこの行では入力できないため、「4」は入れていません。"));
    EXPECT_EQ(words.value({layerRow(1), 6}),
              T("材料図名の列には文字が入らないため（材料図は「...」ボタンで選びます）、「4」は入れていません。"));
    EXPECT_EQ(words.value({layerRow(2), 3}), T("厚さはこの行では入力できないため、「4」は入れていません。"));

    // A composition of an input method begun there says so as well.
    layers()->setFocus();
    layers()->Select(layerRow(1), 5);
    QApplication::processEvents();
    const auto said = world.main.StatusMessages.size();
    UserEntry::Enter(layers(), UserEntry::Route::PreeditThenCommit, T("０．２２"));
    EXPECT_EQ(layers()->EditWindow(), nullptr);
    ASSERT_GT(world.main.StatusMessages.size(), said);
    EXPECT_EQ(world.main.StatusMessages.last(), T("熱抵抗Rはこの行では入力できないため、何も入れていません。"));
}

} // namespace
