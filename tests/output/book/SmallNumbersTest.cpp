// Stored values far below a printed cell's last decimal place print rounded
// to it: the fixture office with its deep eaves stored with h2 0.004 and wo
// 0.0004 mm, the concrete of its RC outer wall with λ 0.00004 and its clear
// glass with K 0.0004. The book's cells, the PDF's text and the workbook
// file's values show the rounded numbers, never the huge ones that a value
// read outside its digits once made of them.
#include "RoomBookSuite.h"

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class SmallStoredNumbers : public RoomBookSuite
{
protected:
    void SetUp() override
    {
        RoomBookSuite::SetUp();
        if (HasFatalFailure())
            return;
        ChangeWall(T("E-02 庇 1000"), [](clsWall& w) {
            w.SetGlassRoofValue(5, QStringLiteral("0.004"));
            w.SetGlassRoofValue(7, QStringLiteral("0.0004"));
        });
        ChangeLayers(T("OW-01 RC外壁"), T("コンクリート"), [](WallLayerData& l) { l.λ = QStringLiteral("0.00004"); });
        ChangeWall(T("OG-01 透明ガラス"), [](clsWall& w) {
            for (int s = 1; s <= clsWall::SeasonCount; ++s)
                w.SetK(s, QStringLiteral("0.0004"));
        });
        ASSERT_NO_FATAL_FAILURE(PrintRoom(QStringLiteral("202")));
    }
};

TEST_F(SmallStoredNumbers, PrintRoundedOnTheSheetsInThePdfAndInTheWorkbook)
{
    const QString SG = T("ガラス面日照面積率(SG)の算定");
    const struct {
        QString sheet;
        const char* cell;
        const char* text;
        const char* row; // the cell's whole row as the PDF page prints it, blanks and breaks left out
    } expected[] = {
        {SG, "O10", "0.0", "h20.0"},          // h2
        {SG, "O11", "2100.0", "H-h22100.0"}, // H - h2
        {SG, "O16", "0.0", "wo0.0"},          // wo
        {SG + T(" (秋期)"), "O16", "0.0", "wo0.0"},
        {T("窓ガラス・壁体負荷"), "F4", "0.00", // K of the glass
         "2FS窓ガラスOG-01透明ガラス夏0.0026.02.31.71.31.11.01.21.93.04.25.66.97.98.68.88.78.58.17.56.96.15.34.53.73.0"},
        {T("窓ガラス・壁体負荷 (秋期)"), "F4", "0.00",
         "2FS窓ガラスOG-01透明ガラス秋0.0026.0-7.0-7.6-8.0-8.2-8.3-8.1-7.4-6.3-5.1-3.7-2.4-1.4-0.7-0.5-0.6-0.8-1.2-1.8"
         "-2.4-3.2-4.0-4.8-5.6-6.3"},
        {T("窓ガラス一覧"), "F4", "夏 0.00\n秋 0.00\n冬 0.00",
         "OG-01透明ガラス透明フロート板ガラス3mm透明・熱線吸収ガラス明色夏閉じる秋閉じる冬閉じる夏0.50秋0.50夏0.00秋0.00冬0.000.85"},
        {T("外壁一覧"), "I14", "3750.0000", "3コンクリート0.1500.000043750.0000熱抵抗計Rt[㎡・K/W]"}, // the concrete's R
    };
    for (const auto& e : expected) {
        SCOPED_TRACE((e.sheet + QLatin1Char('!') + QLatin1String(e.cell)).toStdString());
        const QString text = T(e.text);
        const Printed p = Cell(e.sheet, e.cell);
        ASSERT_TRUE(p.cell);
        EXPECT_EQ(p.shown.toStdString(), text.toStdString());
        // The PDF page prints the cell's whole row so, its cells in column
        // order.
        QString row;
        for (int c = 1; c <= p.sheet->ColumnCount(); ++c)
            row += ShownText(*book, p.sheet->Cell(p.row, c));
        EXPECT_EQ(bookcheck::flat(row).toStdString(), T(e.row).toStdString());
        EXPECT_TRUE(p.pdfPage.contains(T(e.row))) << e.row;
        // The workbook file holds the printed value.
        if (p.number)
            EXPECT_EQ(p.stored.value(QStringLiteral("n")).toDouble(-1), text.toDouble());
        else
            EXPECT_EQ(p.stored.value(QStringLiteral("s")).toString().toStdString(), text.toStdString());
    }
}

} // namespace
