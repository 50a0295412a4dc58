// The envelope sheets of the calculation-sheet book on a small building:
// the wall and glass load sheets (texts of the entries, blanks of ground
// entries, the winter block of the summer sheet only, pages of fifteen or
// fourteen blocks with the blocks of the previous page cleared) and the
// sunlit-ratio sheet (a page per eaves and direction, the eaves dimensions,
// both sheets gone when no window has eaves).
#include "BookEntries.h"
#include "BookFileCheck.h"
#include "DefaultBookPrinters.h"
#include "QuietPrintBookListener.h"
#include "model/clsRoomTestModel.h"

#include "calc/AutumnSwitch.h"
#include "calc/clsExpressionCalc.h"
#include "calc/ProjectModel.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/ProgressBar.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include <utility>

namespace {

// Names of the sheets; the first two also appear as the title in A1. The autumn twin of a sheet
// has the same name with the suffix appended.
const QString WallLoads = QStringLiteral("窓ガラス・壁体負荷");
const QString Solar = QStringLiteral("窓ガラス日射負荷");
const QString SG = QStringLiteral("ガラス面日照面積率(SG)の算定");
const QString Autumn = QStringLiteral(" (秋期)");

// Runs whole books and reads the cells back from the finished one. The run works on the program's
// current model, so the test model takes its place from SetUp to TearDown. Meanwhile m.walls and
// m.rooms hold the program's own objects: tests must go through walls() and rooms().
class EnvelopeSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m.file.opened());
        AutumnSwitch = false;
        lend();
    }
    void TearDown() override
    {
        // Swapping is its own inverse, so this second call gives the program its model back. The
        // autumn switch is global too and would otherwise stay on for the next test.
        lend();
        AutumnSwitch = false;
    }
    // Swaps the test model with the program's.
    void lend()
    {
        std::swap(ProjectModel::Current().Walls, m.walls);
        std::swap(ProjectModel::Current().RoomCommons, m.commons);
        std::swap(ProjectModel::Current().Rooms, m.rooms);
    }
    clsWalls& walls() { return *ProjectModel::Current().Walls; }
    clsRooms& rooms() { return *ProjectModel::Current().Rooms; }

    // K and SC are equal in all three seasons. Callers that set more values on the returned
    // construction store them with another Update.
    std::shared_ptr<clsWall> construction(int kind, const QString& name, const QString& k = QStringLiteral("2.5"))
    {
        auto w = walls().NewItem();
        w->SetWallTypeID(kind);
        w->SetName(name);
        for (int s = 1; s <= 3; ++s) {
            w->SetK(s, k);
            w->SetSC(s, QStringLiteral("0.5"));
        }
        walls().Update(w);
        return w;
    }
    // Season 3 is winter: 22 there and 26 in the other two, so a printed temperature tells winter
    // from the rest.
    std::shared_ptr<clsRoom> room(const QString& number, const QString& floor)
    {
        auto r = rooms().NewItem();
        r->SetNumber(number);
        r->SetFloorName(floor);
        for (int s = 1; s <= 3; ++s)
            r->RoomCondition()->SetRoomTempDB(s, s == 3 ? QStringLiteral("22") : QStringLiteral("26"));
        rooms().Update(r);
        return r;
    }

    // Leaves the finished book in run, where at(), text(), rowsOf() and hoursFilled() read it.
    // They need a book to be there, so a test asserts this result first.
    bool runBook(std::initializer_list<int> kinds)
    {
        return run.Run(QString(), false, PrintRunMode::BookFile, BookEntries(kinds), QStringLiteral("既定のプリンタ"),
                       listener, &progress);
    }
    QStringList sheetNames() const
    {
        QStringList names;
        for (int i = 0; run.FinishedBook() && i < run.FinishedBook()->SheetCount(); ++i)
            names << run.FinishedBook()->Sheet(i).Name();
        return names;
    }
    // Pages of a sheet lie below one another, so a reference on a later page moves down by whole
    // pages: A1 on page 2 of 48 rows is row 49. On page 1 the offset is zero and pageRows may be
    // left out. The sheet must exist in the book.
    BookValue at(const QString& sheet, const QString& ref, int page = 1, int pageRows = 0) const
    {
        int row = 0, column = 0;
        ParseCellAddress(ref, row, column);
        const Book& book = *run.FinishedBook();
        return book.Sheet(book.IndexOf(sheet)).Cell(row + (page - 1) * pageRows, column).value;
    }
    QString text(const QString& sheet, const char* ref, int page = 1, int pageRows = 0) const
    {
        return at(sheet, QString::fromLatin1(ref), page, pageRows).text;
    }
    int rowsOf(const QString& sheet) const
    {
        const Book& book = *run.FinishedBook();
        return book.Sheet(book.IndexOf(sheet)).RowCount();
    }
    // Whether every hourly cell of a row (from column H, 24 hours) holds a
    // number (true) or every one is blank (false); fails on a mix.
    bool hoursFilled(const QString& sheet, int row, int first = 8, int hours = 24) const
    {
        // Each number adds 1: a sum of 0 gives false, 24 of 24 gives true. A row with 5 numbers
        // fails the expectation, which names the row, and returns false.
        int numbers = 0;
        for (int c = first; c < first + hours; ++c) {
            const Book& book = *run.FinishedBook();
            numbers += book.Sheet(book.IndexOf(sheet)).Cell(row, c).value.kind == BookValue::Kind::Number;
        }
        EXPECT_TRUE(numbers == 0 || numbers == hours) << row;
        return numbers == hours;
    }

    RoomTestModel m;
    DefaultBookPrinters printers;
    QuietPrintBookListener listener;
    RecordingProgressBar progress;
    // Declared after printers, whose address it is given, so it is built later and destroyed
    // earlier.
    clsExportPrintExcelBook run{&printers};
};

// Each entry takes a block of three rows from row 4, with the summer values in the first row and
// the condition text and winter values in the second. The four entries start at rows 4, 7, 10 and
// 13.
TEST_F(EnvelopeSheets, WallLoadTextsPerKindAndGroundEntriesWithoutSummerValues)
{
    const int ow = construction(WallTypeOuterWall, QStringLiteral("OW-1"), QStringLiteral("0.76"))->ID();
    auto etd = walls().Item(ow);
    // The number comes out in D5 as the Roman numeral of the wall type, 3 as Ⅲ.
    etd->SetETDWallTypeID(3);
    walls().Update(etd);
    const int iw = construction(WallTypeInnerWall, QStringLiteral("IW-1"))->ID();
    const int uw = construction(WallTypeUndergroundWall, QStringLiteral("UW-1"))->ID();
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    RoomTestModel::AddWall(*a, ow, 7);
    auto inner = RoomTestModel::AddWall(*a, iw, 0);
    inner->SetUnAirConRoomTypeIndex(1);
    inner->SetUnAirConRoomID(1, 424242);
    RoomTestModel::AddWall(*a, uw, 9);
    // Same wall, floor and direction as the entry before, but with a ground temperature, which
    // gives it a block of its own and keeps its stored winter K.
    auto ground = RoomTestModel::AddWall(*room(QStringLiteral("B01"), QStringLiteral("1")), uw, 9);
    ground->SetGroundTempID(7);

    ASSERT_TRUE(runBook({3}));
    EXPECT_EQ(sheetNames(), QStringList{WallLoads}) << "no autumn twin while autumn is off";
    EXPECT_EQ(text(WallLoads, "A1"), WallLoads);
    // Order: compass directions first (S outer wall, W underground walls),
    // direction 0 last.
    EXPECT_EQ(text(WallLoads, "A4"), "1");
    EXPECT_EQ(text(WallLoads, "B4"), "S");
    EXPECT_EQ(text(WallLoads, "C4"), "外壁");
    EXPECT_EQ(text(WallLoads, "D4"), "OW-1");
    EXPECT_EQ(text(WallLoads, "D5"), "壁タイプⅢ");
    EXPECT_DOUBLE_EQ(at(WallLoads, "F4").number, 0.76);
    EXPECT_DOUBLE_EQ(at(WallLoads, "G4").number, 26);
    EXPECT_DOUBLE_EQ(at(WallLoads, "G5").number, 22) << "winter indoor temperature";
    EXPECT_TRUE(hoursFilled(WallLoads, 4));
    EXPECT_TRUE(hoursFilled(WallLoads, 5));

    // Underground walls: summer values blank, winter K from the soil.
    const struct
    {
        const char *type, *summerK;
        int row;
    } grounds[] = {{"外気接周長計算", "F7", 7}, {"地中深さ 8m", "F10", 10}};
    // The condition stands one row below the block's first row, so the block at row 7 is checked
    // through D8, F7, G7 and the hours of rows 7 and 8.
    for (const auto& g : grounds) {
        EXPECT_EQ(text(WallLoads, QStringLiteral("D%1").arg(g.row + 1).toLatin1().constData()), g.type);
        EXPECT_TRUE(at(WallLoads, QString::fromLatin1(g.summerK)).IsEmpty());
        EXPECT_TRUE(at(WallLoads, QStringLiteral("G%1").arg(g.row)).IsEmpty());
        EXPECT_FALSE(hoursFilled(WallLoads, g.row));
        EXPECT_TRUE(hoursFilled(WallLoads, g.row + 1));
    }
    EXPECT_EQ(text(WallLoads, "B7"), "W");
    EXPECT_NE(at(WallLoads, "F8").number, 2.5) << "the ground K of winter, not the stored one";
    EXPECT_DOUBLE_EQ(at(WallLoads, "F11").number, 2.5) << "a ground entry keeps its stored winter K";

    EXPECT_TRUE(at(WallLoads, "B13").IsEmpty()) << "direction 0";
    EXPECT_EQ(text(WallLoads, "D14"), "隣室温度：") << "an adjoining room without an entry: the label alone";

    AutumnSwitch = true;
    ASSERT_TRUE(runBook({3}));
    const QString autumn = WallLoads + Autumn;
    EXPECT_EQ(sheetNames(), QStringList({WallLoads, autumn}));
    EXPECT_TRUE(hoursFilled(autumn, 4));
    EXPECT_FALSE(hoursFilled(autumn, 5)) << "no winter row on the autumn sheet";
    EXPECT_TRUE(at(autumn, "F5").IsEmpty() && at(autumn, "G5").IsEmpty());
}

// An inner wall's condition names its entry after the label; an entry named
// with the label's own words ("隣室温度差係数 0.5", as the shipped ones are)
// gives them once.
TEST_F(EnvelopeSheets, InnerWallConditionsGiveTheLabelOnce)
{
    DaoRecordset& coefficients = m.file.document().rs非空調室条件_隣室温度差係数;
    DaoRecordset& temperatures = m.file.document().rs非空調室条件_隣室温度;
    const struct
    {
        int typeIndex;
        const char* name;
        const char* printed;
    } cases[] = {
        {0, "隣室温度差係数 0.5", "隣室温度差係数：0.5"},
        {0, "隣室温度差係数：0.7", "隣室温度差係数：0.7"},
        {0, "倉庫", "隣室温度差係数：倉庫"},
        {0, "隣室温度差係数の大きい倉庫", "隣室温度差係数：隣室温度差係数の大きい倉庫"},
        {1, "隣室温度 冷蔵室 (5℃)", "隣室温度：冷蔵室 (5℃)"},
        {1, "冷凍室 (-20℃)", "隣室温度：冷凍室 (-20℃)"},
    };
    const int iw = construction(WallTypeInnerWall, QStringLiteral("IW-1"))->ID();
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    // One counter serves both tables, so the six entries get IDs 5001 to 5006. The ID and the type
    // index are all that differ between the six walls added below, which keeps them from merging.
    int id = 5000;
    for (const auto& c : cases) {
        DaoRecordset& table = c.typeIndex == 0 ? coefficients : temperatures;
        table.AddNew();
        table.SetValue(QStringLiteral("ID"), DaoValue(++id));
        table.SetValue(QStringLiteral("Order"), DaoValue(id));
        table.SetValue(QStringLiteral("Name"), DaoValue(QString::fromUtf8(c.name)));
        // Coefficient entries carry two formulas, here with the factor 0.5 whatever the name says;
        // the temperature entries go without.
        if (c.typeIndex == 0) {
            table.SetValue(QStringLiteral("Expression1"), DaoValue(QStringLiteral("(to-tr)*0.5")));
            table.SetValue(QStringLiteral("Expression2"), DaoValue(QStringLiteral("(tr-to)*0.5")));
        }
        table.Update();
        auto inner = RoomTestModel::AddWall(*a, iw, 0);
        inner->SetUnAirConRoomTypeIndex(c.typeIndex);
        inner->SetUnAirConRoomID(c.typeIndex, id);
    }

    clsExpressionCalc formulas;
    // The rooms get a bare pointer to the local formulas object. The result of the run is kept in
    // a variable so that the pointer is taken back before the assertion can end the test.
    rooms().SetExpressionCalc(&formulas);
    const bool ran = runBook({3});
    rooms().SetExpressionCalc(nullptr);
    ASSERT_TRUE(ran);
    QStringList printed;
    // Condition texts stand in the second row of each block: D5, D8 and so on to D20 for the six
    // cases.
    for (int row = 5; row < 5 + 3 * int(std::size(cases)); row += 3)
        printed << text(WallLoads, QStringLiteral("D%1").arg(row).toLatin1().constData());
    for (const auto& c : cases)
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.printed))) << c.name << " in " << printed.join(u'|').toStdString();
}

TEST_F(EnvelopeSheets, EmptySheetsKeepTheSummerTitleAndNotSelectedLeaveNone)
{
    // With autumn on and no entries, the autumn twins must stay away as well.
    AutumnSwitch = true;
    ASSERT_TRUE(runBook({3, 4, 5}));
    EXPECT_EQ(sheetNames(), QStringList({WallLoads, Solar})) << "no entries: summer sheets titled, SG sheets gone";
    EXPECT_EQ(text(WallLoads, "A1"), WallLoads);
    EXPECT_EQ(text(Solar, "A1"), Solar);
    ASSERT_TRUE(runBook({1}));
    EXPECT_EQ(sheetNames(), QStringList{QStringLiteral("表紙")});
}

TEST_F(EnvelopeSheets, SixteenWallEntriesTakeTwoPagesWithThePreviousBlocksCleared)
{
    for (int i = 0; i < 16; ++i) {
        // The number is padded to two digits, so that text order and number order agree from OW-00
        // to OW-15.
        auto wall = construction(WallTypeOuterWall, QStringLiteral("OW-%1").arg(i, 2, 10, QLatin1Char('0')));
        wall->SetETDWallTypeID(1);
        walls().Update(wall);
        const int id = wall->ID();
        RoomTestModel::AddWall(*room(QStringLiteral("%1").arg(101 + i), QStringLiteral("1")), id, 7);
    }
    ASSERT_TRUE(runBook({3}));
    // A page is 48 rows and holds fifteen blocks of three rows from row 4, the last one starting
    // at 4 + 14 × 3 = 46. The sixteenth wall is left for D4 of the next page.
    ASSERT_EQ(rowsOf(WallLoads), 2 * 48);
    EXPECT_EQ(text(WallLoads, "A1"), WallLoads + QStringLiteral(" [1/2]"));
    EXPECT_EQ(text(WallLoads, "A1", 2, 48), WallLoads + QStringLiteral(" [2/2]"));
    EXPECT_EQ(text(WallLoads, "D46"), "OW-14") << "fifteen blocks a page";
    EXPECT_EQ(text(WallLoads, "D4", 2, 48), "OW-15");
    // Cells of the second and the fifteenth block, which page 1 fills and page 2 has no entry for.
    // AE is column 31, the last of the 24 hours that start at H.
    for (const char* ref : {"D7", "F7", "H7", "H8", "D46", "AE47"})
        EXPECT_TRUE(at(WallLoads, QString::fromLatin1(ref), 2, 48).IsEmpty()) << ref;
}

TEST_F(EnvelopeSheets, GlassSolarRowsWithAndWithoutEaves)
{
    auto eaves = construction(WallTypeEaves, QStringLiteral("庇A"));
    eaves->SetGlassRoofTypeID(4);
    // Values 1 to 9 of the eaves. The fourth, 2400, appears in O9 of the sunlit-ratio sheet, the
    // fifth, 600, in O10, and O11 shows their difference, 1800.
    const char* dims[9] = {"0", "1800", "0", "2400", "600", "1500", "600", "0", "0"};
    for (int k = 1; k <= 9; ++k)
        eaves->SetGlassRoofValue(k, QString::fromLatin1(dims[k - 1]));
    walls().Update(eaves);
    auto glass = construction(WallTypeWindowGlass, QStringLiteral("G-1"));
    glass->SetGlassTypeID(1);
    glass->SetGlassClassName(QStringLiteral("透明 6mm"));
    glass->SetBlindTypeID(2);
    glass->SetBlindState(1, true);
    // Season 2 is autumn, so the blind's type is printed on the summer sheet and none on the
    // autumn one.
    glass->SetBlindState(2, false);
    walls().Update(glass);
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    RoomTestModel::AddWall(*a, glass->ID(), 7)->SetGlassRoofID(eaves->ID());
    RoomTestModel::AddWall(*a, glass->ID(), 5);
    // Equal to the first entry of room 101 in glass, eaves and direction, so both print as one
    // record.
    RoomTestModel::AddWall(*room(QStringLiteral("102"), QStringLiteral("1")), glass->ID(), 7)->SetGlassRoofID(eaves->ID());

    AutumnSwitch = true;
    ASSERT_TRUE(runBook({4, 5}));
    const QString autumn = Solar + Autumn;
    EXPECT_EQ(sheetNames(), QStringList({Solar, autumn, SG, SG + Autumn}));
    // E without eaves first, then S under the eaves (one record for both rooms).
    EXPECT_EQ(text(Solar, "B5"), "E");
    EXPECT_EQ(text(Solar, "C5"), "G-1");
    EXPECT_EQ(text(Solar, "D5"), "透明 6mm");
    EXPECT_EQ(text(Solar, "E5"), "透明");
    EXPECT_EQ(text(Solar, "F5"), "中等色");
    EXPECT_EQ(text(autumn, "F5"), "なし") << "blind not used in autumn";
    EXPECT_TRUE(at(Solar, "G5").IsEmpty());
    EXPECT_DOUBLE_EQ(at(Solar, "H5").number, 0.5);
    // Columns J to X, fifteen hours: 'A' + 9 is J for c = 10. With no eaves to shade the window
    // the whole pane counts as sunlit, ratio 1.
    for (int c = 10; c < 25; ++c)
        EXPECT_DOUBLE_EQ(at(Solar, QStringLiteral("%1%2").arg(QChar('A' + c - 1)).arg(5)).number, 1) << "SG of no eaves";
    // A glass block has three rows from row 5: sunlit ratio, standard gains and corrected gains.
    // The next block starts at row 8.
    EXPECT_TRUE(hoursFilled(Solar, 6, 10, 15)) << "standard gains";
    EXPECT_TRUE(hoursFilled(Solar, 7, 10, 15)) << "corrected gains";
    EXPECT_TRUE(hoursFilled(Solar, 2, 10, 15)) << "shade gains head the page";
    EXPECT_EQ(text(Solar, "B8"), "S");
    EXPECT_EQ(text(Solar, "G8"), "庇A");
    EXPECT_TRUE(at(Solar, "B11").IsEmpty()) << "two records only";

    // One SG page for the eaves on S, with its dimensions.
    EXPECT_EQ(rowsOf(SG), 40);
    EXPECT_EQ(text(SG, "B2"), "庇A");
    EXPECT_EQ(text(SG, "H2"), "S");
    const struct
    {
        const char* ref;
        double value;
    } fields[] = {{"O4", 1800}, {"O9", 2400}, {"O10", 600}, {"O11", 1800}, {"O12", 1800}, {"O14", 0}, {"O16", 600}};
    for (const auto& f : fields)
        EXPECT_DOUBLE_EQ(at(SG, QString::fromLatin1(f.ref)).number, f.value) << f.ref;
    EXPECT_TRUE(hoursFilled(SG, 34, 8, 15)) << "SG of every hour";
    EXPECT_EQ(run.FinishedBook()->Sheet(run.FinishedBook()->IndexOf(SG)).Pictures().size(), 1u);
}

// Pages go by eaves and direction, whatever the room or floor. Direction 9 is added first, but E,
// direction 5, prints first; 80 rows are two pages of 40.
TEST_F(EnvelopeSheets, OneSgPagePerEavesAndDirection)
{
    auto eaves = construction(WallTypeEaves, QStringLiteral("庇A"));
    auto glass = construction(WallTypeWindowGlass, QStringLiteral("G-1"));
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    auto b = room(QStringLiteral("201"), QStringLiteral("2"));
    for (int direction : {9, 5})
        RoomTestModel::AddWall(*a, glass->ID(), direction)->SetGlassRoofID(eaves->ID());
    RoomTestModel::AddWall(*b, glass->ID(), 5)->SetGlassRoofID(eaves->ID());
    ASSERT_TRUE(runBook({5}));
    EXPECT_EQ(sheetNames(), QStringList{SG});
    ASSERT_EQ(rowsOf(SG), 80) << "E and W, the second E window adds no page";
    EXPECT_EQ(text(SG, "H2"), "E");
    EXPECT_EQ(text(SG, "H2", 2, 40), "W");
}

TEST_F(EnvelopeSheets, SavedWorkbookAndPdfOfTheEnvelopeAndClimateSheets)
{
    auto wall = construction(WallTypeOuterWall, QStringLiteral("OW-1"));
    wall->SetETDWallTypeID(2);
    walls().Update(wall);
    auto eaves = construction(WallTypeEaves, QStringLiteral("庇A"));
    auto glass = construction(WallTypeWindowGlass, QStringLiteral("G-1"));
    glass->SetGlassTypeID(1);
    walls().Update(glass);
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    RoomTestModel::AddWall(*a, wall->ID(), 7);
    RoomTestModel::AddWall(*a, glass->ID(), 7)->SetGlassRoofID(eaves->ID());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("外皮.xlsx"));
    // Entries 1 to 25, with a 1 for 3, 4, 5 and 14 and a 0 for the rest; 14 brings the climate
    // sheet.
    PrintItemEntries items;
    for (int i = 0; i < 25; ++i)
        items[size_t(i)] = {i + 1, (i + 1 >= 3 && i + 1 <= 5) || i + 1 == 14 ? 1 : 0};
    // The PDF further down is drawn from the finished book, so the book has to outlast the saving
    // of the file.
    run.SetKeepBook(true);
    ASSERT_TRUE(run.Run(file, false, PrintRunMode::BookFile, items, QStringLiteral("既定のプリンタ"), listener, &progress));

    const QJsonObject workbook = bookcheck::readXlsx(file);
    QStringList names;
    for (const auto& s : workbook.value("sheets").toArray())
        names << s.toObject().value("name").toString();
    EXPECT_EQ(names, QStringList({WallLoads, Solar, SG, QStringLiteral("気象データ")}));
    // Texts are under s and numbers under n. A missing cell gives an empty object, hence an empty
    // text or 0, so the check fails instead of crashing.
    auto cell = [&](const QString& sheet, const char* ref) {
        return bookcheck::sheetOf(workbook, sheet).value("cells").toObject().value(QString::fromLatin1(ref)).toObject();
    };
    // The wall was added first, yet the glass takes the first block, so the wall's values are read
    // from row 7.
    EXPECT_EQ(cell(WallLoads, "D4").value("s").toString(), "G-1") << "glass before the outer wall";
    EXPECT_EQ(cell(WallLoads, "D7").value("s").toString(), "OW-1");
    EXPECT_DOUBLE_EQ(cell(WallLoads, "F7").value("n").toDouble(), 2.5);
    EXPECT_EQ(cell(Solar, "G5").value("s").toString(), "庇A");
    EXPECT_EQ(cell(SG, "B2").value("s").toString(), "庇A");
    EXPECT_EQ(bookcheck::sheetOf(workbook, SG).value("pictures").toInt(), 1);
    EXPECT_EQ(cell(QStringLiteral("気象データ"), "A5").value("s").toString(), "日影");

    const QString pdf = dir.filePath(QStringLiteral("外皮.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(*run.FinishedBook(), pdf));
    // One page per sheet in workbook order, counted from 1: page 1 has the wall loads, 3 the
    // sunlit ratios, 4 the climate data.
    ASSERT_EQ(bookcheck::pdfPages(pdf), 4);
    EXPECT_TRUE(bookcheck::pdfText(pdf, 1).contains(QStringLiteral("壁タイプ")));
    EXPECT_TRUE(bookcheck::pdfText(pdf, 3).contains(QStringLiteral("日照面積率SG")));
    EXPECT_TRUE(bookcheck::pdfText(pdf, 4).contains(QStringLiteral("ETDデータの基準気温")));
}

} // namespace
