// The tables of the master-data dialog without widgets: the shading
// coefficients, the row check, and loading and saving against copies of the
// shipped master data and the empty user data.
#include "MasterDataTestFiles.h"

#include "pages/data/MasterDataCheck.h"
#include "pages/data/MasterDataTables.h"
#include "platform/DaoRecordset.h"

namespace {

using MasterDataTables::Row;

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// A complete glass row of 13 texts. The three corrected coefficients at indexes 8 to 10 are left
// empty here and filled by CorrectGlassRow from the base values at 4 to 6 and the reference at 7:
// with the defaults 0.85 × 0.95 gives 0.81 at index 8.
QStringList glass(const char* name, const char* base1 = "0.85", const char* reference = "0.95")
{
    QStringList t{U(name), U("補足"), QString(), QStringLiteral("1"), U(base1), QStringLiteral("0.50"),
                  QStringLiteral("0.60"), U(reference), QString(), QString(), QString(), QStringLiteral("5.8"),
                  QStringLiteral("4.2")};
    MasterDataCheck::CorrectGlassRow(t);
    return t;
}

// The texts are the name, λ, R, the ground flag and the picture, in column order. R is empty by
// default because λ alone is enough for a valid material.
QStringList material(const char* name, const char* lambda, const char* r = "", const char* flag = "False")
{
    return {U(name), U(lambda), U(r), U(flag), QStringLiteral("wood.svg")};
}

// The first text of each row, which is the name in both the glass and the material table, so a
// test can compare content and order at once.
QStringList names(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.Texts.value(0);
    return out;
}

} // namespace

TEST(MasterDataCheckTest, CorrectedShadingCoefficientIsTheRoundedProduct)
{
    struct Case {
        const char* base;
        const char* reference;
        const char* expected;
        const char* why;
    };
    // Both inputs are texts as typed in the grid, so the cases cover the reading of the text as
    // well as the product: "0.5x" counts as 0.5 and gives 0.45 with 0.9.
    const Case cases[] = {
        {"0.85", "0.95", "0.81", "0.8075 rounds half away from zero"},
        {"0.8", "0.95", "0.76", "0.76 exactly"},
        {"1", "1", "1.00", "always two decimals"},
        {"", "0.95", "0.00", "an empty base reads 0"},
        {"0.5x", "0.9", "0.45", "the leading number of the text counts"},
        {"-0.1", "0.9", "-0.09", "a negative base is not clamped"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MasterDataCheck::CorrectedSC(U(c.base), U(c.reference)), U(c.expected)) << c.why;
}

TEST(MasterDataCheckTest, APastedGlassRowIsClampedAndRecomputed)
{
    // Pasted with coefficients above 1 and stale corrected values.
    QStringList t{U("貼り付け"), QString(), QString(), QStringLiteral("1"), QStringLiteral("1.2"),
                  QStringLiteral("0.5"), QStringLiteral("0.4"), QStringLiteral("1.5"), QStringLiteral("9"),
                  QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("4")};
    // The clamping has to come before the products. The 1.2 and the 1.5 both become 1, so the
    // corrected values are 1 × 1, 0.5 × 1 and 0.4 × 1, and each stale 9 is overwritten.
    MasterDataCheck::CorrectGlassRow(t);
    EXPECT_EQ(t[4], QStringLiteral("1"));
    EXPECT_EQ(t[7], QStringLiteral("1"));
    EXPECT_EQ(t.mid(8, 3), (QStringList{QStringLiteral("1.00"), QStringLiteral("0.50"), QStringLiteral("0.40")}));
    EXPECT_FALSE(MasterDataCheck::CheckGlassRow(t));
}

TEST(MasterDataCheckTest, RowCheckNamesTheFirstFaultyColumn)
{
    struct Case {
        QStringList texts;
        int faultColumn; // 0: none
        const char* why;
    };
    // Takes the row by value, so the base row stays intact for the next case. The column counts
    // from 1, as the reported fault column does, hence the step down to the list index.
    auto with = [](QStringList t, int col, const char* text) {
        t[col - 1] = U(text);
        return t;
    };
    // Both base rows pass their check as they stand; a case that changes one cell can therefore
    // only fail because of that cell.
    const QStringList g = glass("複層ガラス");
    const QStringList m = material("杉", "0.12");
    const Case glassCases[] = {
        {g, 0, "a complete glass class"},
        {with(g, 1, " "), 1, "no name"},
        {with(g, 4, ""), 4, "no glass kind"},
        {with(g, 4, "3"), 4, "a kind outside the code list"},
        {with(g, 6, "abc"), 6, "not a number"},
        {with(g, 5, "-0.1"), 5, "a negative coefficient"},
        {with(g, 13, ""), 13, "no heat-transfer coefficient"},
        {with(g, 12, "-1"), 12, "a negative heat-transfer coefficient"},
    };
    for (const Case& c : glassCases) {
        const auto fault = MasterDataCheck::CheckGlassRow(c.texts);
        EXPECT_EQ(fault ? fault->Column : 0, c.faultColumn) << c.why;
    }
    // A material needs λ or R. With both empty the fault is reported on λ, column 2. The two
    // values are not treated alike: a λ of 0 is refused but an R of 0 is accepted. λ is judged
    // after rounding to three places, so 0.0004 counts as 0 while 0.0005 becomes 0.001 and passes.
    const Case materialCases[] = {
        {m, 0, "a material with λ"},
        {material("中空層", "", "0.15"), 0, "a material with R only"},
        {with(m, 2, "1,234.5"), 0, "thousands separators are a number"},
        {with(m, 4, ""), 0, "an empty ground flag is unchecked"},
        {with(m, 1, ""), 1, "no name"},
        {material("空", "", ""), 2, "neither λ nor R"},
        {with(m, 2, "0.1.2"), 2, "λ not a number"},
        {with(m, 2, "0"), 2, "λ of 0"},
        {with(m, 2, "0.0004"), 2, "λ stored as 0 at three places"},
        {with(m, 2, "0.0005"), 0, "λ stored as 0.001"},
        {material("中空層", "", "0"), 0, "R of 0 stays a number"},
        {material("中空層", "", "-0.1"), 3, "a negative R"},
        {with(m, 4, "maybe"), 4, "a ground flag that is no check state"},
    };
    for (const Case& c : materialCases) {
        const auto fault = MasterDataCheck::CheckMaterialRow(c.texts);
        EXPECT_EQ(fault ? fault->Column : 0, c.faultColumn) << c.why;
    }
    // An empty cell and 0 both mean that there is no site, so neither is a fault; a text that is
    // not a number is one.
    const QStringList sites{QStringLiteral("13000"), QString(), QStringLiteral("0")};
    EXPECT_FALSE(MasterDataCheck::CheckDistrictRow(sites)) << "codes, an empty cell and 0";
    const auto fault = MasterDataCheck::CheckDistrictRow({QStringLiteral("13000"), QStringLiteral("東京")});
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->Column, 2);
    // Column captions may hold a line break for the grid header. The message drops it, so that the
    // caption reads as one piece inside the brackets.
    EXPECT_EQ(MasterDataCheck::FaultMessage(U("ガラス種別"), 12, U("遮へい係数 SC\n基準値"), U("数値を入力してください。")),
              U("ガラス種別 の 12 行目「遮へい係数 SC基準値」: 数値を入力してください。"));
}

TEST(MasterDataTablesTest, ColumnsHaveTheirDesignWidths)
{
    struct Case {
        const MasterDataTables::TableLayout& layout;
        int column;
        int width;
    };
    const Case cases[] = {
        {MasterDataTables::Districts(), 0, 1695},
        {MasterDataTables::GlassClasses(), MasterDataTables::GlassName, 3000},
        {MasterDataTables::GlassClasses(), MasterDataTables::GlassType, 1800},
        {MasterDataTables::GlassClasses(), MasterDataTables::GlassSCReference, 1245},
        {MasterDataTables::Materials(), MasterDataTables::MaterialName, 3000},
        {MasterDataTables::Materials(), MasterDataTables::MaterialPicture, 1245},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout.Columns.value(c.column).Width, c.width)
            << c.layout.Table.toStdString() << " " << c.column;
    }
}

TEST(MasterDataTablesTest, DistrictsAndSiteListsAreNamedFromTheMasterData)
{
    MasterDataTestFiles files;
    clsDataMaster& m = files.master();
    // A site without a record in 地点, a prefecture without one in 都道府県.
    DaoRecordset points = m.rs地点.Clone();
    points.SetIndex(QStringLiteral("Main"));
    points.Seek(QStringLiteral("="), 1001);
    ASSERT_FALSE(points.NoMatch());
    points.Delete();
    DaoRecordset prefectures = m.rs都道府県.Clone();
    prefectures.SetIndex(QStringLiteral("Main"));
    prefectures.Seek(QStringLiteral("="), QStringLiteral("01"));
    ASSERT_FALSE(prefectures.NoMatch());
    prefectures.Delete();

    // The changed clones are passed in, so the names are looked up in tables that lack the two
    // deleted records. Each record of the district table still gives one row.
    const auto districts = MasterDataTables::LoadDistricts(m.rs気象地区, points, prefectures);
    ASSERT_EQ(districts.size(), m.rs気象地区.RecordCount());
    EXPECT_EQ(districts[0].AreaPointID, 1000);
    EXPECT_EQ(districts[0].Name, U("札幌 ()")) << "no prefecture record: empty parentheses";
    // A missing site record gives the fallback name, while the parentheses for the prefecture stay
    // in place.
    EXPECT_EQ(districts[1].Name, U("(ユーザー設定) ()"));
    EXPECT_EQ(districts[0].Sites.size(), 7);
    EXPECT_EQ(districts[0].Sites[0], QStringLiteral("1000"));
    EXPECT_EQ(districts[0].Sites[6], QString()) << "no site of a family without data (0) shows empty";
    for (const auto& d : districts)
        if (d.AreaPointID == 13000) {
            EXPECT_EQ(d.Name, U("東京 (東京都)"));
        }

    const QString list = MasterDataTables::SiteList(m.rs設計用温湿度, points);
    EXPECT_TRUE(list.startsWith(U("#1000;札幌|#1001;(ユーザー設定)|#1002;"))) << qPrintable(list.left(60));
    // Entries have the form "#id;name" and are joined by "|", so the number of separators plus one
    // is the number of entries.
    EXPECT_EQ(list.count(QLatin1Char('|')) + 1, m.rs設計用温湿度.RecordCount()) << "each site once";
    EXPECT_EQ(MasterDataTables::SiteList(m.rs方位蓄熱負荷の特性値, points), QString()) << "an empty family table";
    points.Close();
    prefectures.Close();
}

TEST(MasterDataTablesTest, DistrictSaveWritesEveryRowKeepsOrderAndStoresEmptyCellsAsZero)
{
    MasterDataTestFiles files;
    clsDataMaster& m = files.master();
    DaoRecordset points = m.rs地点.Clone();
    DaoRecordset prefectures = m.rs都道府県.Clone();
    auto rows = MasterDataTables::LoadDistricts(m.rs気象地区, points, prefectures);
    ASSERT_GE(rows.size(), 3);
    // The second district moved to the front: its position is no longer its
    // Order.
    rows.move(1, 0);
    // The ID is kept because the record is later looked up by it in the table, where the position
    // in the list says nothing.
    const std::int32_t moved = rows[0].AreaPointID;
    // The cells follow a fixed field order: index 0 is stored in AirTempAreaPointID, index 2 in
    // GlassSunlightAreaPointID and index 4 in ETDAreaPointID.
    rows[0].Sites[0] = QString();
    rows[0].Sites[4] = QStringLiteral("1002");
    // No record has this ID yet, so the save has to add one. The row is last in the list, and its
    // Order is therefore the number of rows.
    MasterDataTables::DistrictRow added;
    added.AreaPointID = 99001;
    added.Sites = QStringList(7, QString());
    added.Sites[2] = QStringLiteral("1000");
    rows << added;
    MasterDataTables::SaveDistricts(m.rs気象地区, rows);

    // The fields are read straight from the table. LoadDistricts shows a stored 0 as an empty
    // text, so its rows could not prove what was written.
    DaoRecordset rs = m.rs気象地区.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), moved);
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value(QStringLiteral("AirTempAreaPointID")).ToLong(), 0) << "an empty cell is stored as 0";
    // Tells a stored 0 from a field that was left without a value.
    EXPECT_FALSE(rs.Value(QStringLiteral("AirTempAreaPointID")).IsNull());
    EXPECT_EQ(rs.Value(QStringLiteral("ETDAreaPointID")).ToLong(), 1002);
    EXPECT_EQ(rs.Value(QStringLiteral("Order")).ToLong(), 2) << "an existing record keeps its Order";
    rs.Seek(QStringLiteral("="), 99001);
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value(QStringLiteral("Order")).ToLong(), rows.size()) << "a new district is ordered by position";
    EXPECT_EQ(rs.Value(QStringLiteral("GlassSunlightAreaPointID")).ToLong(), 1000);
    EXPECT_EQ(rs.Value(QStringLiteral("SunAngleAreaPointID")).ToLong(), 0);
    rs.Close();
    points.Close();
    prefectures.Close();
}

TEST(MasterDataTablesTest, UserRowsAreSavedInOrderWithKeptIdsAndSuppliedRowsAreNeverWritten)
{
    MasterDataTestFiles files;
    const auto& layout = MasterDataTables::GlassClasses();
    DaoRecordset& masterTable = files.master().rsガラス種別;
    DaoRecordset& userTable = files.user().rsガラス種別;
    QList<Row> supplied = MasterDataTables::LoadRows(masterTable, layout, true);
    ASSERT_FALSE(supplied.isEmpty());
    // Kept to compare with the master table after the save; the edits below are made to another
    // copy of the list.
    const QList<Row> masterBefore = supplied;

    // The grid: supplied rows (one edited behind the dialog's back), two
    // new user rows, a blank row.
    QList<Row> rows = supplied;
    rows[0].Texts[0] = U("書き換え");
    // An ID of 0 marks a row that has no record yet, and false marks it as the user's own. The
    // blank row has all 13 cells empty and is skipped by the save.
    rows << Row{0, false, glass("一枚目")} << Row{0, false, glass("二枚目", "0.8")} << Row{0, false, QStringList(13, QString())};
    // The result counts the user rows written: the supplied rows and the blank one are left out,
    // so 2. The save also puts the new record IDs into the list, which is what makes a later save
    // of the same rows an update.
    EXPECT_EQ(MasterDataTables::SaveUserRows(userTable, layout, rows), 2);
    // The supplied rows come first in the grid, so their number is the index of the first user
    // row.
    const int first = int(supplied.size());
    EXPECT_GE(rows[first].ID, 100000) << "user records are numbered from 100000";
    EXPECT_GT(rows[first + 1].ID, rows[first].ID);

    QList<Row> user = MasterDataTables::LoadRows(userTable, layout, false);
    EXPECT_EQ(names(user), (QStringList{U("一枚目"), U("二枚目")}));
    // Index 8 is the first corrected coefficient: 0.85 × 0.95 gives 0.81 for the first row and 0.8
    // × 0.95 gives 0.76 for the second.
    EXPECT_EQ(user[0].Texts[8], QStringLiteral("0.81"));
    EXPECT_EQ(user[1].Texts[8], QStringLiteral("0.76"));
    const QList<Row> masterAfter = MasterDataTables::LoadRows(masterTable, layout, true);
    ASSERT_EQ(masterAfter.size(), masterBefore.size());
    EXPECT_EQ(masterAfter[0].Texts, masterBefore[0].Texts) << "a supplied row is never written";

    // A second save: a row inserted between the two, the first changed;
    // the kept rows update their records instead of adding new ones.
    QList<Row> second{rows[first], Row{0, false, glass("間の行")}, rows[first + 1]};
    second[0].Texts[1] = U("変更");
    EXPECT_EQ(MasterDataTables::SaveUserRows(userTable, layout, second), 3);
    EXPECT_EQ(second[0].ID, rows[first].ID);
    EXPECT_EQ(second[2].ID, rows[first + 1].ID);
    user = MasterDataTables::LoadRows(userTable, layout, false);
    EXPECT_EQ(names(user), (QStringList{U("一枚目"), U("間の行"), U("二枚目")})) << "Order 1, 2, 3 in grid order";
    EXPECT_EQ(user[0].Texts[1], U("変更"));

    // Rows dropped from the grid are deleted; no user row empties the table.
    QList<Row> last{second[2]};
    MasterDataTables::SaveUserRows(userTable, layout, last);
    EXPECT_EQ(names(MasterDataTables::LoadRows(userTable, layout, false)), QStringList{U("二枚目")});
    QList<Row> none;
    MasterDataTables::SaveUserRows(userTable, layout, none);
    EXPECT_EQ(userTable.RecordCount(), 0);
}

TEST(MasterDataTablesTest, MaterialFieldsAreConvertedForTheirTypes)
{
    MasterDataTestFiles files;
    const auto& layout = MasterDataTables::Materials();
    DaoRecordset& table = files.user().rs壁体材料;
    // The rows go to the save without the row check. This shows that the conversion by itself
    // copes with odd texts: a comma that groups thousands is removed, so "1,234.500" becomes
    // "1234.500", and other commas are left alone.
    QList<Row> rows{Row{0, false, material("杉", "1,234.500", "", "")},
                    Row{0, false, material("土", "1.5", "", "True")},
                    // A stored slip (a decimal comma, a comma that groups no
                    // thousands) is saved again as it stands, never as 25.
                    Row{0, false, material("檜, 板", "2,5", "12,34", "")}};
    MasterDataTables::SaveUserRows(table, layout, rows);
    const QList<Row> stored = MasterDataTables::LoadRows(table, layout, false);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].Texts[1], QStringLiteral("1234.500")) << "no thousands separator in a stored number";
    // Only number columns lose their separators; a name is stored as typed.
    EXPECT_EQ(stored[2].Texts[0], U("檜, 板")) << "a name keeps its commas";
    EXPECT_EQ(stored[2].Texts[1], QStringLiteral("2,5"));
    EXPECT_EQ(stored[2].Texts[2], QStringLiteral("12,34"));
    EXPECT_EQ(stored[0].Texts[3], QStringLiteral("False")) << "an empty ground flag is stored as false";
    EXPECT_EQ(stored[1].Texts[3], QStringLiteral("True"));
    EXPECT_EQ(stored[1].Texts[4], QStringLiteral("wood.svg"));
}
