// The catalogue and indoor-data lists of the calculation-sheet book: the
// window-glass, eaves and construction lists and the four indoor-data lists,
// each on a small catalogue or table; page counts and titles, the block
// areas of a new page cleared, layers and legends kept inside their block,
// blanks in place of divisions by zero, and the sheets gone when a list is
// not asked for.
#include "BookEntries.h"
#include "BookFileCheck.h"
#include "DefaultBookPrinters.h"
#include "QuietPrintBookListener.h"
#include "TextRecorder.h"
#include "model/ModelTestDocument.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "data/clsDocumentGeneral.h"
#include "model/WallTypeID.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/EavesDiagram.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/ProgressBar.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Fixture for the lists. A test fills the catalogue through add or layered, prints with runBook,
// then reads cells of the kept book through sheet, at and text. The wall catalogue, the schedules
// and AutumnSwitch are global state outside the fixture, so SetUp gives a test fresh ones and
// TearDown takes them away again.
class CatalogueSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion returns from SetUp, and the framework then skips the test body, so no
        // test prints from a document that failed to open.
        ASSERT_TRUE(doc.opened());
        AutumnSwitch = false;
        ProjectModel::Current().Walls = std::make_unique<clsWalls>();
        ProjectModel::Current().IndoorHeatSchedules = std::make_unique<clsIndoorHeatSchedules>();
    }
    void TearDown() override
    {
        AutumnSwitch = false;
        // After the reset the pointer is null and walls() would dereference it, so the catalogue
        // can be reached between SetUp and TearDown but not later.
        ProjectModel::Current().Walls.reset();
        ProjectModel::Current().IndoorHeatSchedules.reset();
    }

    clsWalls& walls() { return *ProjectModel::Current().Walls; }
    // Creates an item, gives it kind and name and stores it. The shared pointer lets a test go on
    // setting properties, and the tests call walls().Update(w) again once they have done so.
    std::shared_ptr<clsWall> add(int kind, const QString& name)
    {
        auto w = walls().NewItem();
        w->SetWallTypeID(kind);
        w->SetName(name);
        walls().Update(w);
        return w;
    }
    // A layered construction with the same surface coefficients and K in
    // every season.
    std::shared_ptr<clsWall> layered(int kind, const QString& name, const QString& a1, const QString& a2,
                                     int layers = 1)
    {
        auto w = add(kind, name);
        // Seasons count 1 summer, 2 autumn, 3 winter, as the expected K texts of the glass test
        // show.
        for (int s = 1; s <= 3; ++s) {
            w->Setα1(s, a1);
            w->Setα2(s, a2);
            w->SetK(s, QStringLiteral("2.5"));
            w->SetRt(s, QStringLiteral("0.40"));
        }
        // The fields after the name are thickness in millimetres, λ and resistance. The numbers
        // agree with each other: 0.150 m / 1.6 = 0.094 rounded.
        for (int i = 0; i < layers; ++i)
            w->AddLayer({1, 1, QStringLiteral("材料%1").arg(i + 1), QStringLiteral("150"), QStringLiteral("1.6"),
                         QStringLiteral("0.094"), QString()});
        // add stored the item before its coefficients and layers existed, so it is stored again
        // here.
        walls().Update(w);
        return w;
    }

    // Prints the given list kinds and returns what Run returns. Without a file name the book stays
    // in memory. The same exporter serves repeated calls within a test, so a later call also shows
    // that nothing of the earlier book is left over.
    bool runBook(std::initializer_list<int> kinds, const QString& file = QString())
    {
        // The cell helpers below read FinishedBook after Run has returned, so the exporter is told
        // to keep the book.
        run.SetKeepBook(true);
        return run.Run(file, false, PrintRunMode::BookFile, BookEntries(kinds), QStringLiteral("既定のプリンタ"), listener,
                       &progress);
    }
    QStringList sheetNames() const
    {
        QStringList names;
        // The null test in the loop condition makes this an empty list when there is no finished
        // book. The other helpers dereference the book without asking, which is why tests wrap
        // runBook in ASSERT_TRUE.
        for (int i = 0; run.FinishedBook() && i < run.FinishedBook()->SheetCount(); ++i)
            names << run.FinishedBook()->Sheet(i).Name();
        return names;
    }
    // Needs a finished book that has a sheet of this name; the index found is used directly, with
    // no check for a missing sheet.
    const BookSheet& sheet(const QString& name) const
    {
        const Book& book = *run.FinishedBook();
        return book.Sheet(book.IndexOf(name));
    }
    // The cell at a reference of page 1, or of a later page (pages are
    // PageRows rows high).
    BookValue at(const QString& name, const char* ref, int page = 1, int pageRows = 0) const
    {
        int row = 0, column = 0;
        ParseCellAddress(QString::fromLatin1(ref), row, column);
        // Pages lie below one another on one sheet, so A4 of page 2 with 46 rows a page is A50.
        // For page 1 the offset is zero, and pageRows may keep its default of 0.
        return sheet(name).Cell(row + (page - 1) * pageRows, column).value;
    }
    QString text(const QString& name, const char* ref, int page = 1, int pageRows = 0) const
    {
        return at(name, ref, page, pageRows).text;
    }
    // A printed sheet grows by whole pages, so 92 rows at 46 a page give 2. Integer division drops
    // a remainder, and the page height must be the one of that sheet.
    int pages(const QString& name, int pageRows) const { return sheet(name).RowCount() / pageRows; }

    ModelTestDocument doc;
    DefaultBookPrinters printers;
    QuietPrintBookListener listener;
    RecordingProgressBar progress;
    // Holds the address of printers, so it has to stay declared after it: members are destroyed in
    // reverse order, and the exporter goes first.
    clsExportPrintExcelBook run{&printers};
};

// These names serve twice, as sheet names and as the titles expected in A1. An autumn twin has the
// same name with " (秋期)" appended.
const QString Glass = QStringLiteral("窓ガラス一覧");
const QString Eaves = QStringLiteral("庇一覧");
const QString Outer = QStringLiteral("外壁一覧");
const QString Inner = QStringLiteral("内壁一覧");
const QString Weather = QStringLiteral("気象データ");
const QString Human = QStringLiteral("屋内データ 人体発生熱");
const QString Gap = QStringLiteral("屋内データ 非空調室条件 隣室温度差係数");
const QString Adjoining = QStringLiteral("屋内データ 非空調室条件 隣室温度");
const QString Schedules = QStringLiteral("屋内データ 室内発熱スケジュール");

TEST_F(CatalogueSheets, ListsNotAskedForLeaveNoSheetAndEmptyListsOnePageWithTheirTitle)
{
    // Kind 1 is the cover, so a run without any list kind must leave that one sheet behind.
    ASSERT_TRUE(runBook({1}));
    EXPECT_EQ(sheetNames(), QStringList{QStringLiteral("表紙")}) << "every variant and twin deleted";

    AutumnSwitch = true;
    // The kinds follow the order of the expected names: 6 glass, 7 eaves, 8 outer walls, 9 inner
    // walls, 14 weather, 22 occupant heat, 23 and 24 the unconditioned-room tables, 25 schedules.
    // With autumn on, kind 14 gives two sheets, while 22 and 24 give their twin alone.
    ASSERT_TRUE(runBook({6, 7, 8, 9, 14, 22, 23, 24, 25}));
    EXPECT_EQ(sheetNames(), QStringList({Glass, Eaves, Outer, Inner, Weather, Weather + QStringLiteral(" (秋期)"),
                                         Human + QStringLiteral(" (秋期)"), Gap,
                                         Adjoining + QStringLiteral(" (秋期)"), Schedules}))
        << "three-season lists under the plain names, autumn twins in place of the plain sheets";
    const struct
    {
        QString sheet;
        int pageRows;
        const char* firstItem;
    } lists[] = {{Glass, 46, "A4"}, {Eaves, 46, "A4"}, {Outer, 53, "D9"},
                 {Inner, 53, "D9"}, {Gap, 49, "A4"},   {Schedules, 50, "B3"}};
    for (const auto& l : lists) {
        // A list of one page has the bare title; a counter such as [1/2] comes with the second
        // page.
        EXPECT_EQ(text(l.sheet, "A1"), l.sheet);
        EXPECT_EQ(pages(l.sheet, l.pageRows), 1) << l.sheet.toStdString();
        // firstItem is the cell where the first block or row would show its name, so a blank there
        // means that no item was printed on the page.
        EXPECT_TRUE(at(l.sheet, l.firstItem).IsEmpty()) << l.sheet.toStdString();
    }
}

TEST_F(CatalogueSheets, GlassBlocksInCatalogueOrderWithSeasonLinesOfTheAutumnSwitch)
{
    // The eaves item comes first because the glass below refers to it by ID; H4 must then show its
    // name.
    auto roof = add(WallTypeEaves, QStringLiteral("庇A"));
    auto g = add(WallTypeWindowGlass, QStringLiteral("G-2"));
    g->SetGlassClassName(QStringLiteral("透明 6mm"));
    g->SetGlassTypeID(1);
    g->SetBlindTypeID(1);
    g->SetBlindState(1, true);
    g->SetBlindState(2, false);
    g->SetBlindState(3, false);
    g->SetSC(1, QStringLiteral("0.5"));
    // An empty autumn SC must still give its season line, with nothing after the label. SC has no
    // winter line in either case, so season 3 is left unset.
    g->SetSC(2, QStringLiteral(""));
    g->SetK(1, QStringLiteral("6.3"));
    // Text that is not a number has to come through as entered, while 6.3 beside it is formatted
    // to 6.30.
    g->SetK(2, QStringLiteral("約6"));
    g->SetK(3, QStringLiteral("6.4"));
    g->SetNetGlassRate(QStringLiteral("0.85"));
    g->SetDefaultGlassRoofID(roof->ID());
    walls().Update(g);
    add(WallTypeOuterWall, QStringLiteral("OW"));
    auto plain = add(WallTypeWindowGlass, QStringLiteral("G-1"));

    const struct
    {
        bool autumn;
        const char *blind, *sc, *k;
    } cases[] = {
        {false, "\n\n夏 閉じる\n冬 開く", "0.50", "夏 6.30\n冬 6.40"},
        {true, "\n\n夏 閉じる\n秋 開く\n冬 開く", "夏 0.50\n秋 ", "夏 6.30\n秋 約6\n冬 6.40"},
    };
    // The catalogue stays the same for both runs, so differences between the cases come from
    // AutumnSwitch alone. With it off the single SC value loses its season label, and K loses its
    // autumn line.
    for (const auto& c : cases) {
        AutumnSwitch = c.autumn;
        ASSERT_TRUE(runBook({6}));
        EXPECT_EQ(text(Glass, "A4"), "G-2") << "catalogue order, not by name";
        EXPECT_EQ(text(Glass, "B4"), "透明 6mm");
        EXPECT_FALSE(text(Glass, "C4").isEmpty()) << "glass kind named from its code list";
        // The cell holds the blind colour, an empty line and then the season lines. The colour
        // name comes from a code list, so the test compares the end of the text and checks
        // separately that something stands before the line breaks.
        EXPECT_TRUE(text(Glass, "D4").endsWith(QString::fromUtf8(c.blind))) << text(Glass, "D4").toStdString();
        EXPECT_FALSE(text(Glass, "D4").startsWith(QLatin1Char('\n'))) << "blind colour first";
        EXPECT_EQ(text(Glass, "E4"), QString::fromUtf8(c.sc));
        EXPECT_EQ(text(Glass, "F4"), QString::fromUtf8(c.k));
        EXPECT_EQ(text(Glass, "G4"), "0.85");
        EXPECT_EQ(text(Glass, "H4"), "庇A");
        // Blocks are six rows high: the first starts in row 4, the second in row 10.
        EXPECT_EQ(text(Glass, "A10"), "G-1") << "the outer wall between them is skipped";
        EXPECT_FALSE(text(Glass, "D10").contains(QLatin1Char('\n'))) << "no blind: its name alone";
        EXPECT_TRUE(text(Glass, "H10").isEmpty());
    }
    (void)plain;
}

// Seven blocks of six rows start in rows 4 to 40, so the eighth glass opens page 2. The cells
// checked there are those that hold G-2 and G-7 on page 1; they would show again if the new page
// kept the contents of the one before.
TEST_F(CatalogueSheets, EightGlassesTakeTwoPagesAndThePreviousPageIsCleared)
{
    for (int i = 1; i <= 8; ++i)
        add(WallTypeWindowGlass, QStringLiteral("G-%1").arg(i));
    ASSERT_TRUE(runBook({6}));
    ASSERT_EQ(pages(Glass, 46), 2) << "seven blocks a page";
    EXPECT_EQ(text(Glass, "A1"), "窓ガラス一覧 [1/2]");
    EXPECT_EQ(text(Glass, "A1", 2, 46), "窓ガラス一覧 [2/2]");
    EXPECT_EQ(text(Glass, "A40"), "G-7");
    EXPECT_EQ(text(Glass, "A4", 2, 46), "G-8");
    for (const char* ref : {"A10", "A40", "F40"})
        EXPECT_TRUE(at(Glass, ref, 2, 46).IsEmpty()) << ref;
}

TEST_F(CatalogueSheets, EavesDimensionsPackedPerShape)
{
    // The symbols in the triples 11-61 (column D, rows 4-9) and 71-91
    // (column G, rows 4-6) of the first block.
    const struct
    {
        // Shape 1 uses all nine dimensions, so its row gives the numbering: values 1 to 6 are c1,
        // bo, c2, H, h2 and Lo, and 7 to 9 are wo, vo1 and vo2. The other shapes leave some out,
        // and the rest move up.
        int shape;
        const char* first;  // triples 11-61
        const char* second; // triples 71-91
    } cases[] = {
        {1, "c1 bo c2 H h2 Lo", "wo vo1 vo2"}, {2, "c1 bo H h2 Lo", "wo vo1"}, {3, "bo c2 H h2 Lo", "wo vo2"},
        {4, "H h2 Lo", "wo"},                  {5, "c1 bo c2", "vo1 vo2"},     {6, "c1 bo", "vo1"},
        {7, "bo c2", "vo2"},
    };
    for (const auto& c : cases) {
        // The checks read the first block and expect one picture, so the item of the previous
        // shape has to go.
        walls().Clear();
        auto e = add(WallTypeEaves, QStringLiteral("庇%1").arg(c.shape));
        e->SetGlassRoofTypeID(c.shape);
        // Dimension k gets the value k * 100, which lets a printed number tell which dimension it
        // came from. The fourth, H, stays empty to test a symbol without a value.
        for (int k = 1; k <= 9; ++k)
            e->SetGlassRoofValue(k, k == 4 ? QString() : QString::number(k * 100));
        walls().Update(e);
        ASSERT_TRUE(runBook({7}));
        QStringList first, second;
        // Symbols are printed with a leading space, hence the trimming. Blank rows are skipped
        // here, so the joined string compares the symbols and their order; the row positions are
        // checked for shape 4 below.
        for (int r = 4; r <= 9; ++r) {
            const QString symbol = text(Eaves, QStringLiteral("D%1").arg(r).toLatin1().constData()).trimmed();
            if (!symbol.isEmpty())
                first << symbol;
        }
        for (int r = 4; r <= 9; ++r) {
            const QString symbol = text(Eaves, QStringLiteral("G%1").arg(r).toLatin1().constData()).trimmed();
            if (!symbol.isEmpty())
                second << symbol;
        }
        EXPECT_EQ(first.join(' '), c.first) << c.shape;
        EXPECT_EQ(second.join(' '), c.second) << c.shape;
        EXPECT_EQ(text(Eaves, "A4"), QStringLiteral("庇%1").arg(c.shape));
        EXPECT_FALSE(text(Eaves, "A7").isEmpty()) << "shape name";
        ASSERT_EQ(sheet(Eaves).Pictures().size(), 1u) << "shape diagram";
        // The picture on the sheet must be the same image as a fresh drawing of this shape, so
        // what is checked on the recorded painting below holds for the printed diagram.
        EXPECT_EQ(sheet(Eaves).Pictures().front().image, EavesDiagram::Draw(c.shape));
        // The diagram names the dimensions the shape uses, the window, the
        // wall and the eaves, all inside its picture.
        TextRecorder recorder(QSizeF(EavesDiagram::Width, EavesDiagram::Height));
        {
            // The inner scope ends the painter before the recorded texts are read, and before the
            // device it paints on goes away.
            QPainter painter(&recorder);
            EavesDiagram::Paint(painter, c.shape);
        }
        QStringList labels, expected = QString::fromLatin1(c.first).split(' ') + QString::fromLatin1(c.second).split(' ');
        expected << QStringLiteral("窓") << QStringLiteral("外壁");
        // Shapes 1 to 4 have the eaves projection among their symbols (H, h2, Lo) and label it; 5
        // to 7 have side dimensions only and no such label.
        if (c.shape <= 4)
            expected << QStringLiteral("ひさし");
        for (const RecordedText& t : recorder.texts) {
            labels << t.text;
            // Approximates the box of a text from its baseline: the top lies 0.88 of the pixel
            // size above it. A 10 px text with its baseline at y = 50 covers 41.2 to 51.2.
            const QRectF ink = QRectF(t.baseline.x(), t.baseline.y() - 0.88 * t.font.pixelSize(), t.width,
                                      t.font.pixelSize());
            EXPECT_TRUE(QRectF(0, 0, EavesDiagram::Width, EavesDiagram::Height).contains(ink)) << t.text.toStdString();
        }
        // The order of painting does not matter, so both lists are sorted. Comparing lists and not
        // sets also catches a label painted twice.
        labels.sort();
        expected.sort();
        EXPECT_EQ(labels, expected) << c.shape;
        EXPECT_EQ(text(Eaves, "E4"), "＝");
        // Shape 4 shows the packing: H, the fourth dimension, moves up to row 4, and h2, the
        // fifth, follows in row 5 with its value 500.
        if (c.shape == 4) {
            EXPECT_EQ(text(Eaves, "D4"), " H");
            EXPECT_TRUE(at(Eaves, "F4").IsEmpty()) << "an empty dimension keeps symbol and ＝ alone";
            EXPECT_EQ(text(Eaves, "F5"), "500");
        }
    }
}

// The eaves list has the same layout as the glass list, six rows a block and seven blocks a page,
// but it also carries a picture per block. All nine dimensions are filled so that the blocks of
// page 1 leave no cell blank that is checked on page 2.
TEST_F(CatalogueSheets, EightEavesTakeTwoPagesAndThePreviousPageIsCleared)
{
    for (int i = 1; i <= 8; ++i) {
        auto e = add(WallTypeEaves, QStringLiteral("E-%1").arg(i));
        for (int k = 1; k <= 9; ++k)
            e->SetGlassRoofValue(k, QStringLiteral("100"));
        walls().Update(e);
    }
    ASSERT_TRUE(runBook({7}));
    ASSERT_EQ(pages(Eaves, 46), 2) << "seven blocks a page";
    EXPECT_EQ(text(Eaves, "A1"), "庇一覧 [1/2]");
    EXPECT_EQ(text(Eaves, "A1", 2, 46), "庇一覧 [2/2]");
    EXPECT_EQ(text(Eaves, "A4", 2, 46), "E-8");
    EXPECT_EQ(text(Eaves, "I6", 2, 46), "100") << "vo2 of shape 1";
    // A10 to I12 lie in the second block and A40 and I42 in the seventh, covering the name, shape
    // name, symbol and value cells of both dimension columns.
    for (const char* ref : {"A10", "A13", "D10", "F15", "I12", "A40", "I42"})
        EXPECT_TRUE(at(Eaves, ref, 2, 46).IsEmpty()) << ref;
    // Pictures belong to the sheet and not to a page: seven from page 1 and one from page 2.
    EXPECT_EQ(sheet(Eaves).Pictures().size(), 8u);
}

// Blocks are 15 rows high from row 9, so the three constructions start in rows 9, 24 and 39. They
// are added in the reverse of the printed order, which makes the sorting visible.
TEST_F(CatalogueSheets, OuterWallBlocksLegendLayersAndBlankResistanceOfAnEmptyCoefficient)
{
    // 23.0 here and 23 on the outer walls are the same number written differently; the legend has
    // to treat them as one set.
    auto roof = layered(WallTypeRoof, QStringLiteral("R-1"), QStringLiteral("23.0"), QStringLiteral("9"));
    // An empty inside coefficient tests the reciprocal that cannot be formed, and 14 layers are
    // two more than a block has rows for.
    auto wallB = layered(WallTypeOuterWall, QStringLiteral("OW-B"), QStringLiteral("23"), QStringLiteral(""), 14);
    auto wallA = layered(WallTypeOuterWall, QStringLiteral("OW-A"), QStringLiteral("23"), QStringLiteral("9"));
    wallA->SetETDWallTypeID(2);
    // Replaces the layer made by layered with one that has a resistance alone; the layer added
    // next has λ alone. These are the two ways of printing a missing thickness.
    wallA->SetLayer(0, {1, 1, QStringLiteral("空気層"), QString(), QString(), QStringLiteral("0.09"), QString()});
    wallA->AddLayer({1, 1, QStringLiteral("断熱材"), QString(), QStringLiteral("0.03"), QString(), QString()});
    walls().Update(wallA);
    (void)roof;
    (void)wallB;
    ASSERT_TRUE(runBook({8}));
    EXPECT_EQ(sheetNames(), QStringList{Outer}) << "the three-season variant goes while autumn is off";
    // Kinds first (外壁 before 屋根), names ascending within a kind.
    EXPECT_EQ(text(Outer, "D9"), "OW-A");
    EXPECT_EQ(text(Outer, "A9"), "外壁");
    EXPECT_EQ(text(Outer, "J9"), " ETD壁タイプ: Ⅱ");
    EXPECT_EQ(text(Outer, "D24"), "OW-B");
    EXPECT_EQ(text(Outer, "D39"), "R-1");
    EXPECT_EQ(text(Outer, "A39"), "屋根");
    EXPECT_TRUE(at(Outer, "J24").IsEmpty()) << "ETD type 0";

    // One outside set for 23 and 23.0; inside sets 9 and empty.
    EXPECT_EQ(text(Outer, "A4"), "αo1");
    EXPECT_TRUE(at(Outer, "A5").IsEmpty());
    EXPECT_EQ(text(Outer, "B4"), "23");
    for (const char* ref : {"E11", "E26", "E41"})
        EXPECT_EQ(text(Outer, ref), "αo1") << ref;
    // Labels are given in printed order: OW-A brings 9 as αi1, OW-B the empty coefficient as αi2,
    // and R-1 finds 9 already there and reuses αi1.
    EXPECT_EQ(text(Outer, "I4"), "αi1");
    EXPECT_EQ(text(Outer, "I5"), "αi2");
    EXPECT_EQ(text(Outer, "J27"), "αi2");
    EXPECT_EQ(text(Outer, "J42"), "αi1");
    EXPECT_DOUBLE_EQ(at(Outer, "J11").number, 0.0435) << "1 / 23 to four places";
    EXPECT_DOUBLE_EQ(at(Outer, "J13").number, 0.1111);
    // The empty coefficient has a label of its own, but its 1/α cells stay blank instead of
    // showing the result of a division by zero.
    EXPECT_TRUE(at(Outer, "J28").IsEmpty() && at(Outer, "K28").IsEmpty()) << "no resistance of an empty α";

    // Layers: empty thickness and λ show dashes, λ alone a thickness of 0.
    EXPECT_EQ(text(Outer, "E12"), "1");
    EXPECT_EQ(text(Outer, "F12"), "空気層");
    EXPECT_EQ(text(Outer, "G12"), "－");
    EXPECT_EQ(text(Outer, "H12"), "－");
    EXPECT_EQ(text(Outer, "I12"), "0.09");
    // With λ given, the thickness is printed as a number, and an empty one counts as 0; the layer
    // above has neither and shows dashes.
    EXPECT_DOUBLE_EQ(at(Outer, "G13").number, 0);
    EXPECT_EQ(text(Outer, "H13"), "0.03");
    // OW-B has 14 layers: twelve rows, the block below untouched.
    EXPECT_EQ(text(Outer, "F38"), "材料12");
    // The thickness is entered as 150 mm and printed in metres.
    EXPECT_DOUBLE_EQ(at(Outer, "G38").number, 0.15);
    EXPECT_EQ(text(Outer, "D39"), "R-1");
    EXPECT_EQ(text(Outer, "F40"), "材料名");
    EXPECT_EQ(text(Outer, "F41"), "外表面 1/α");
    EXPECT_EQ(text(Outer, "F42"), "材料1");
    EXPECT_TRUE(at(Outer, "F43").IsEmpty());

    EXPECT_EQ(text(Outer, "J17"), "夏: 2.50\n冬: 2.50");
    EXPECT_EQ(text(Outer, "J15"), "0.40");
    EXPECT_EQ(sheet(Outer).Pictures().size(), 3u) << "one section drawing per block";
}

// Three blocks fit on a page, so four walls with the outside coefficients 21 to 24 fill page 1
// with αo1 to αo3 and leave 24 for page 2. OW-1 has three layers so that its second layer row,
// F13, has something to clear.
TEST_F(CatalogueSheets, OuterWallPagesRestartTheLegendAndClearTheBlocks)
{
    AutumnSwitch = true;
    for (int i = 1; i <= 4; ++i)
        layered(WallTypeOuterWall, QStringLiteral("OW-%1").arg(i), QString::number(20 + i), QStringLiteral("9"),
                i == 1 ? 3 : 1);
    ASSERT_TRUE(runBook({8}));
    EXPECT_EQ(sheetNames(), QStringList{Outer});
    ASSERT_EQ(pages(Outer, 53), 2);
    EXPECT_EQ(text(Outer, "A1"), "外壁一覧 [1/2]");
    EXPECT_EQ(text(Outer, "A1", 2, 53), "外壁一覧 [2/2]");
    EXPECT_EQ(text(Outer, "A6"), "αo3");
    EXPECT_EQ(text(Outer, "J17"), "夏: 2.50\n秋: 2.50\n冬: 2.50");
    // 1 / 21 to four places.
    EXPECT_DOUBLE_EQ(at(Outer, "K11").number, 0.0476) << "autumn column of the three-season variant";
    // Page 2: OW-4 alone, labelled from 1 again; nothing of page 1 left.
    EXPECT_EQ(text(Outer, "D9", 2, 53), "OW-4");
    EXPECT_EQ(text(Outer, "A4", 2, 53), "αo1");
    EXPECT_EQ(text(Outer, "B4", 2, 53), "24");
    EXPECT_EQ(text(Outer, "E11", 2, 53), "αo1");
    for (const char* ref : {"A5", "A6", "I5", "D24", "F27", "J26", "J32", "D39", "F13"})
        EXPECT_TRUE(at(Outer, ref, 2, 53).IsEmpty()) << ref;
}

// The sets in printed order are 9, 7, 6 and 5, labelled αi1 to αi4. Both sides draw on the one
// legend, unlike the outer walls with their αo and αi. The 4 on the soil side of the underground
// wall must not become a fifth set.
TEST_F(CatalogueSheets, InnerWallsShareOneLegendAndLeaveTheSoilSideBlank)
{
    layered(WallTypeInnerWall, QStringLiteral("IW-1"), QStringLiteral("9"), QStringLiteral("9"));
    layered(WallTypeCeilingFloor, QStringLiteral("CF-1"), QStringLiteral("7"), QStringLiteral("6"));
    layered(WallTypeUndergroundWall, QStringLiteral("UW-1"), QStringLiteral("5"), QStringLiteral("4"));
    ASSERT_TRUE(runBook({9}));
    EXPECT_EQ(text(Inner, "A9"), "内壁");
    EXPECT_EQ(text(Inner, "E11"), "αi1");
    EXPECT_EQ(text(Inner, "J12"), "αi1") << "equal sides share the label";
    EXPECT_EQ(text(Inner, "E26"), "αi2");
    EXPECT_EQ(text(Inner, "J27"), "αi3");
    EXPECT_EQ(text(Inner, "E41"), "αi4");
    for (const char* ref : {"J42", "J43", "K43"})
        EXPECT_TRUE(at(Inner, ref).IsEmpty()) << "underground wall: soil on side 2, " << ref;
    EXPECT_EQ(text(Inner, "A7"), "αi4");
    EXPECT_TRUE(at(Inner, "I4").IsEmpty()) << "no fifth set";
}

TEST_F(CatalogueSheets, InnerWallLegendTakesItsFifthSetIntoTheSecondColumn)
{
    // Three inner walls with distinct sides: six sets, four in the left
    // column and the fifth and sixth in the right.
    for (int i = 1; i <= 3; ++i)
        layered(WallTypeInnerWall, QStringLiteral("IW-%1").arg(i), QString::number(i), QString::number(10 + i));
    ASSERT_TRUE(runBook({9}));
    // The walls give the sets 1, 11, 2, 12, 3 and 13. The first four fill A4 to A7, so the 3 of
    // the third wall opens the right column in I4.
    EXPECT_EQ(text(Inner, "A4"), "αi1");
    EXPECT_EQ(text(Inner, "A7"), "αi4");
    EXPECT_EQ(text(Inner, "I4"), "αi5");
    EXPECT_EQ(text(Inner, "J4"), "3");
    EXPECT_EQ(text(Inner, "I5"), "αi6");
}

TEST_F(CatalogueSheets, LegendSetsBeyondItsRowsKeepTheirLabelsButNeverSpillBelowTheLegend)
{
    // A template whose inner-wall page holds five blocks: ten distinct sets,
    // of which the legend's two columns of four rows take eight.
    QFile builtIn(QStringLiteral(":/book/PrintBook.xml"));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(builtIn.readAll());
    const QString sheetStart = QStringLiteral("<sheet name=\"内壁一覧\" orientation=\"portrait\" rows=\"53\"");
    // Replacing text that is not there would change nothing without notice. The assertion stops
    // the test if the built-in template no longer has this sheet header.
    ASSERT_TRUE(xml.contains(sheetStart));
    // 30 more rows make room for two more blocks of 15, which takes the page from three to five.
    xml.replace(sheetStart, QStringLiteral("<sheet name=\"内壁一覧\" orientation=\"portrait\" rows=\"83\""));
    const int from = xml.indexOf(QStringLiteral("<sheet name=\"内壁一覧\""));
    // Searching from the start of the sheet avoids a like cell on an earlier one. A missing cell
    // gives -1 and fails the assertion that follows.
    const int mark = xml.indexOf(QStringLiteral("ref=\"C39\" style=\"cat-kind\">#35<"), from);
    ASSERT_GT(mark, from);
    // Replaces the nine characters of the old reference, leaving style and content in place. The
    // marker moves by the same 30 rows, from the block at row 39 to the one at row 69.
    xml.replace(mark, 9, QStringLiteral("ref=\"C69\""));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrintBook.xml"));
    QFile own(path);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(xml.toUtf8());
    // Closing writes out what is still buffered before the exporter reads the file. The temporary
    // directory lives until the test ends and so outlasts the run.
    own.close();
    run.SetTemplatePath(path);

    for (int i = 1; i <= 5; ++i)
        layered(WallTypeInnerWall, QStringLiteral("IW-%1").arg(i), QString::number(i), QString::number(10 + i));
    ASSERT_TRUE(runBook({9}));
    EXPECT_EQ(pages(Inner, 83), 1);
    EXPECT_EQ(text(Inner, "A7"), "αi4");
    EXPECT_EQ(text(Inner, "I7"), "αi8");
    // Row 8 lies just below the four legend rows, where a ninth set would go. Row 9 belongs to the
    // first block, so A9 may hold the kind name 内壁.
    for (const char* ref : {"A8", "B8", "I8", "J8", "A9", "I9"})
        EXPECT_TRUE(at(Inner, ref).IsEmpty() || text(Inner, ref) == "内壁") << ref;
    EXPECT_EQ(text(Inner, "D9"), "IW-1") << "the first block keeps its name";
    // The fifth block starts in row 69, with its side labels two and three rows further down. Its
    // sets are the ninth and tenth, which have no legend row.
    EXPECT_EQ(text(Inner, "E71"), "αi9") << "the fifth block still names its sets";
    EXPECT_EQ(text(Inner, "J72"), "αi10");
}

// Kinds 22-24: rows of the document tables.
class IndoorTables : public CatalogueSheets
{
protected:
    // Adds count rows, with fill setting the fields particular to the table before Update stores
    // the row. ID and Order start from 1000 in each call, so the callers clear the table first.
    void addRows(DaoRecordset& table, int count, const std::function<void(DaoRecordset&, int)>& fill)
    {
        for (int i = 0; i < count; ++i) {
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), DaoValue(1000 + i));
            table.SetValue(QStringLiteral("Order"), DaoValue(1000 + i));
            fill(table, i);
            table.Update();
        }
    }
    // Deletes row by row: the seek finds a row whose Order is 0 or more, and a new seek follows
    // each deletion because the deleted row is no longer a position to go on from. The index has
    // to be set before the first seek.
    void clear(DaoRecordset& table)
    {
        table.SetIndex(QStringLiteral("Order"));
        for (;;) {
            table.Seek(QStringLiteral(">="), 0);
            if (table.NoMatch())
                break;
            table.Delete();
        }
    }
};

// Rows 5 to 51 of a page take 47 entries. The counts sit on the page boundaries: 47 just fills one
// page, 48 needs a second, and 95 is two full pages and one row.
TEST_F(IndoorTables, OccupantHeatPagesOfFortySevenRows)
{
    DaoRecordset& table = doc.document().rs人体発生熱;
    const struct
    {
        int rows;
        int pages;
        const char* lastTitle;
    } cases[] = {
        {0, 1, "屋内データ 人体発生熱"},
        {47, 1, "屋内データ 人体発生熱"},
        {48, 2, "屋内データ 人体発生熱 [2/2]"},
        {95, 3, "屋内データ 人体発生熱 [3/3]"},
    };
    for (const auto& c : cases) {
        clear(table);
        addRows(table, c.rows, [](DaoRecordset& t, int i) {
            t.SetValue(QStringLiteral("Name"), DaoValue(QStringLiteral("作業%1").arg(i + 1)));
            // In the field names the first digit is the season and the second the temperature.
            // SH21 is therefore an autumn value and can be told by its 99 when the twin is
            // printed.
            t.SetValue(QStringLiteral("SH11"), DaoValue(QStringLiteral("%1").arg(60 + i)));
            t.SetValue(QStringLiteral("LH34"), DaoValue(QStringLiteral("40")));
            t.SetValue(QStringLiteral("SH21"), DaoValue(QStringLiteral("99")));
        });
        ASSERT_TRUE(runBook({22}));
        EXPECT_EQ(sheetNames(), QStringList{Human});
        ASSERT_EQ(pages(Human, 51), c.pages) << c.rows;
        EXPECT_EQ(text(Human, "A1", c.pages, 51), QString::fromUtf8(c.lastTitle)) << c.rows;
        if (c.rows == 0) {
            EXPECT_TRUE(at(Human, "A5").IsEmpty());
            continue;
        }
        EXPECT_EQ(text(Human, "A5"), "作業1");
        EXPECT_EQ(text(Human, "C5"), "60");
        EXPECT_EQ(text(Human, "R5"), "40") << "winter LH of the fourth temperature";
        EXPECT_EQ(text(Human, "A51"), "作業47");
        if (c.rows == 48) {
            EXPECT_EQ(text(Human, "A5", 2, 51), "作業48");
            // With 48 rows the second page has one entry; the row after it and the last row would
            // still show entries of page 1 if they were not cleared.
            EXPECT_TRUE(at(Human, "A6", 2, 51).IsEmpty() && at(Human, "C51", 2, 51).IsEmpty())
                << "rows of page 1 cleared";
        }
    }
    // The table still holds the 95 rows of the last case, hence the [1/3] in the title below.
    AutumnSwitch = true;
    ASSERT_TRUE(runBook({22}));
    const QString twin = Human + QStringLiteral(" (秋期)");
    EXPECT_EQ(sheetNames(), QStringList{twin});
    EXPECT_EQ(text(twin, "K5"), "99") << "autumn SH of the first temperature";
    // The eight autumn columns, SH and LH at four temperatures, are put in from K on. They push
    // the winter values eight columns to the right, so the 40 seen in R on the plain sheet is now
    // in Z.
    EXPECT_EQ(text(twin, "Z5"), "40");
    EXPECT_EQ(text(twin, "A1"), "屋内データ 人体発生熱 [1/3]") << "titled with the base name";
}

TEST_F(IndoorTables, GapFormulasFormattedWhenAcceptedAndAdjoiningTemperaturesPerSeason)
{
    DaoRecordset& gap = doc.document().rs非空調室条件_隣室温度差係数;
    clear(gap);
    const QString accepted = QStringLiteral("（３２－２６）＊０．５");
    // The expected text comes from the expression evaluator itself, so the test does not fix how a
    // formula is formatted.
    clsExpressionCalc oracle;
    oracle.setExpression(accepted);
    ASSERT_EQ(oracle.ErrorCode(), 0);
    // If formatting left the formula as it was, the check of B4 could not tell the formatted text
    // from the entered one.
    ASSERT_NE(oracle.FormattedExpression(), accepted);
    // The second pair has a formula the evaluator rejects and an empty one; the first must be
    // printed as entered, the second leave a blank cell.
    const QString formulas[][2] = {{accepted, QStringLiteral("3")}, {QStringLiteral("(("), QString()}};
    addRows(gap, 2, [&](DaoRecordset& t, int i) {
        t.SetValue(QStringLiteral("Name"), DaoValue(QStringLiteral("倉庫%1").arg(i + 1)));
        t.SetValue(QStringLiteral("Expression1"), DaoValue(formulas[i][0]));
        t.SetValue(QStringLiteral("Expression2"), DaoValue(formulas[i][1]));
    });
    DaoRecordset& temps = doc.document().rs非空調室条件_隣室温度;
    clear(temps);
    addRows(temps, 1, [](DaoRecordset& t, int) {
        t.SetValue(QStringLiteral("Name"), DaoValue(QStringLiteral("機械室")));
        t.SetValue(QStringLiteral("AdjoiningRoomTemp1"), DaoValue(QStringLiteral("33")));
        t.SetValue(QStringLiteral("AdjoiningRoomTemp2"), DaoValue(QStringLiteral("28")));
        t.SetValue(QStringLiteral("AdjoiningRoomTemp3"), DaoValue(QStringLiteral("10")));
    });
    ASSERT_TRUE(runBook({23, 24}));
    EXPECT_EQ(text(Gap, "A4"), "倉庫1");
    EXPECT_EQ(text(Gap, "B4"), oracle.FormattedExpression()) << "an accepted formula in its formatted form";
    EXPECT_EQ(text(Gap, "C4"), "3");
    EXPECT_EQ(text(Gap, "B5"), "((") << "a rejected formula as entered";
    EXPECT_TRUE(at(Gap, "C5").IsEmpty());
    EXPECT_EQ(text(Adjoining, "A4"), "機械室");
    EXPECT_EQ(text(Adjoining, "B4"), "33");
    EXPECT_EQ(text(Adjoining, "C4"), "10") << "summer and winter while autumn is off";

    AutumnSwitch = true;
    ASSERT_TRUE(runBook({24}));
    const QString twin = Adjoining + QStringLiteral(" (秋期)");
    // Autumn comes between summer and winter, so the winter value 10 moves from column C to D.
    EXPECT_EQ(text(twin, "C4"), "28");
    EXPECT_EQ(text(twin, "D4"), "10");
}

// Six blocks of eight rows start in rows 3 to 43, so the seventh schedule goes to page 2.
TEST_F(CatalogueSheets, SevenSchedulesFillSixBlocksAndOneOnTheSecondPage)
{
    auto& schedules = *ProjectModel::Current().IndoorHeatSchedules;
    for (int i = 1; i <= 7; ++i) {
        auto s = schedules.AddNew();
        s->SetName(QStringLiteral("スケジュール%1").arg(i));
        s->SetNote(QStringLiteral("備考%1").arg(i));
        for (int h = 0; h < 24; ++h) {
            // The text setters below write to the hour selected here. Index h is the hour shown as
            // h + 1, so index 8 is 9時 and falls in column J, and index 23 is 24時 in column Y.
            s->SetActiveTimeIndex(h);
            s->SetLightRateText(h >= 8 && h < 18 ? QStringLiteral("1.00") : QStringLiteral("0.10"));
            s->SetOtherApplianceRateText(QStringLiteral("0.%1").arg(i));
        }
        // Puts the selection back to the first hour. Printing reads all 24 hours, and the later
        // check that the index is still 0 shows that it does not move the selection of the
        // document's own object.
        s->SetActiveTimeIndex(0);
    }
    ASSERT_TRUE(runBook({25}));
    ASSERT_EQ(pages(Schedules, 50), 2);
    EXPECT_EQ(text(Schedules, "A1"), "屋内データ 室内発熱スケジュール [1/2]");
    EXPECT_EQ(text(Schedules, "B3"), "スケジュール1");
    EXPECT_EQ(text(Schedules, "P3"), "備考1");
    EXPECT_EQ(text(Schedules, "B5"), "0.10") << "lighting at 1時";
    EXPECT_EQ(text(Schedules, "J5"), "1.00") << "lighting at 9時";
    EXPECT_EQ(text(Schedules, "Y8"), "0.1") << "other equipment at 24時";
    EXPECT_EQ(text(Schedules, "B43"), "スケジュール6");
    EXPECT_EQ(schedules.ItemByIndex(1)->ActiveTimeIndex(), 0) << "the document's schedule is left as it was";
    EXPECT_EQ(text(Schedules, "B3", 2, 50), "スケジュール7");
    for (const char* ref : {"B11", "P11", "B13", "Y16", "B43"})
        EXPECT_TRUE(at(Schedules, ref, 2, 50).IsEmpty()) << ref;
}

TEST_F(CatalogueSheets, SavedWorkbookAndPdfOfTheLists)
{
    layered(WallTypeOuterWall, QStringLiteral("OW-1"), QStringLiteral("23"), QStringLiteral("9"), 2);
    add(WallTypeWindowGlass, QStringLiteral("G-1"));
    add(WallTypeEaves, QStringLiteral("E-1"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("一覧.xlsx"));
    // With a file name the run also saves a workbook, which is read back below independently of
    // the book kept in memory.
    ASSERT_TRUE(runBook({6, 7, 8, 9, 22, 23, 24, 25}, file));
    const QJsonObject workbook = bookcheck::readXlsx(file);
    const QJsonObject outer = bookcheck::sheetOf(workbook, Outer);
    EXPECT_EQ(outer.value("cells").toObject().value("D9").toObject().value("s").toString(), "OW-1");
    EXPECT_EQ(outer.value("cells").toObject().value("F13").toObject().value("s").toString(), "材料2");
    EXPECT_EQ(outer.value("pictures").toInt(), 1);
    EXPECT_EQ(bookcheck::sheetOf(workbook, Eaves).value("cells").toObject().value("A4").toObject().value("s").toString(),
              "E-1");
    EXPECT_EQ(bookcheck::sheetOf(workbook, Glass).value("cells").toObject().value("A4").toObject().value("s").toString(),
              "G-1");

    const QString pdf = dir.filePath(QStringLiteral("一覧.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(*run.FinishedBook(), pdf));
    // Eight lists were asked for and each takes one page here.
    EXPECT_EQ(bookcheck::pdfPages(pdf), 8);
    QString all;
    for (int p = 1; p <= 8; ++p)
        all += bookcheck::pdfText(pdf, p);
    // Line breaks and spacing in extracted PDF text need not follow the cells, so the words go
    // through flat, and the title of the occupant heat sheet is written without its space.
    for (const char* word : {"OW-1", "材料2", "G-1", "E-1", "外表面熱伝達率", "屋内データ人体発生熱"})
        EXPECT_TRUE(all.contains(bookcheck::flat(QString::fromUtf8(word)))) << word;
}

// The cases set the correction flag, item 310, against the season. A temperature entered while the
// flag is 0 stays off the sheet, and the second temperature, X44, appears in autumn alone. The
// reference month in J43 changes from August to October with the season.
TEST_F(CatalogueSheets, WeatherDataOfBothSeasonsAndTheEtdCorrection)
{
    const struct
    {
        bool autumn;
        const char *corrected, *item311, *item313;
        const char *f181, *f183;
        bool blank185, blank187;
    } cases[] = {
        {false, "0", "27.5", "26", "", "月別平年気温(8月)[℃]", true, true},
        {false, "1", "27.5", "", "補正する", "月別平年気温(8月)[℃]", false, true},
        {true, "1", "27.5", "26", "補正する", "月別平年気温(10月)[℃]", true, false},
    };
    for (const auto& c : cases) {
        AutumnSwitch = c.autumn;
        {
            clsDocumentGeneral general;
            general.SetValueText(310, QString::fromLatin1(c.corrected));
            general.SetValueText(311, QString::fromLatin1(c.item311));
            // Items are written in every case even when empty, so a value of the previous case or
            // of the test document cannot carry over.
            general.SetValueText(312, QString());
            general.SetValueText(313, QString::fromUtf8(c.item313));
            general.SetValueText(314, QStringLiteral("20"));
            general.SetValueText(353, QString());
        }
        ASSERT_TRUE(runBook({14}));
        const QString sheet = c.autumn ? Weather + QStringLiteral(" (秋期)") : Weather;
        // Unlike the occupant heat list, the weather list keeps its plain sheet when autumn is on
        // and adds the twin; the checks below then read the twin.
        EXPECT_EQ(sheetNames(), c.autumn ? QStringList({Weather, sheet}) : QStringList{Weather});
        EXPECT_EQ(text(sheet, "A2"), "ガラス窓標準日射熱取得 [W/㎡]  （）") << "an empty family name";
        EXPECT_EQ(text(sheet, "E43"), QString::fromUtf8(c.f181));
        EXPECT_EQ(text(sheet, "J43"), QString::fromUtf8(c.f183));
        EXPECT_EQ(text(sheet, "H43"), c.autumn ? "秋期" : "夏期");
        EXPECT_EQ(at(sheet, "X43").IsEmpty(), c.blank185);
        EXPECT_EQ(at(sheet, "X44").IsEmpty(), c.blank187);
        if (!c.blank185) {
            EXPECT_DOUBLE_EQ(at(sheet, "X43").number, 27.5);
        }
        // Direction rows: ten in summer; shade, horizontal, SE, S, SW in autumn.
        const QStringList expected = c.autumn ? QStringList{"日影", "水平", "SE", "S", "SW"}
                                              : QStringList{"日影", "水平", "N", "NE", "E", "SE", "S", "SW", "W", "NW"};
        QStringList solar, etd4;
        // Ten rows are there for the directions. Autumn fills five of them, so blanks are skipped
        // and the names compared in order; the ETD table in column Z must list the same
        // directions.
        for (int r = 5; r <= 14; ++r)
            if (!text(sheet, QStringLiteral("A%1").arg(r).toLatin1().constData()).isEmpty())
                solar << text(sheet, QStringLiteral("A%1").arg(r).toLatin1().constData());
        for (int r = 32; r <= 41; ++r)
            if (!text(sheet, QStringLiteral("Z%1").arg(r).toLatin1().constData()).isEmpty())
                etd4 << text(sheet, QStringLiteral("Z%1").arg(r).toLatin1().constData());
        EXPECT_EQ(solar, expected);
        EXPECT_EQ(etd4, expected);
        EXPECT_EQ(at(sheet, "P7").kind, BookValue::Kind::Number) << "19時 of horizontal";
        EXPECT_EQ(at(sheet, "AX19").kind, BookValue::Kind::Number) << "24時 of shade, ETD type 2";
        EXPECT_EQ(at(sheet, "AA45").kind, c.autumn ? BookValue::Kind::Empty : BookValue::Kind::Number)
            << "ground temperatures on the summer sheet only";
    }
}

} // namespace
