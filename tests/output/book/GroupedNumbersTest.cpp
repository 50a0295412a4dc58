// Stored number texts keep their digit-group commas ("2,000", "1,234.5"):
// every output reads them whole, as the calculation does. The fixture office
// with the deep eaves stored as H 2,000, h2 300, Lo 1,500, wo 1,200 mm, one
// room of 1,234.5 m2 and a concrete layer of 1,000 mm: the printed sheets
// (the book's cells, the PDF's text and the workbook file's values), the
// room list file and the sunlit heights the calculation works out all show
// the same numbers.
#include "RoomBookSuite.h"

#include "data/modUtilityMath.h"
#include "output/modRoomListCsv.h"
#include "platform/modNumberConversion.h"

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class GroupedNumbers : public RoomBookSuite
{
protected:
    void SetUp() override
    {
        RoomBookSuite::SetUp();
        if (HasFatalFailure())
            return;
        // As the constructions and rooms pages store them: grouped.
        ChangeWall(T("E-02 庇 1000"), [](clsWall& w) {
            const char* dims[] = {"2,000", "300", "1,500", "1,200"};
            for (int k = 4; k <= 7; ++k)
                w.SetGlassRoofValue(k, QString::fromLatin1(dims[k - 4]));
        });
        ChangeLayers(T("OW-01 RC外壁"), T("コンクリート"), [](WallLayerData& l) { l.Thick = QStringLiteral("1,000"); });
        ProjectModel& model = building->Model();
        const auto grouped = model.Rooms->ItemByNumber(QStringLiteral("202"));
        ASSERT_TRUE(grouped);
        grouped->SetSpace(QStringLiteral("1,234.5"));
        model.Rooms->Update(grouped);
        // The book of that room alone.
        ASSERT_NO_FATAL_FAILURE(PrintRoom(QStringLiteral("202")));
    }
};

TEST_F(GroupedNumbers, EveryOutputShowsTheNumbersTheCalculationUsed)
{
    const QString SG = T("ガラス面日照面積率(SG)の算定");
    // A number cell shows the text exactly, a text cell holds it.
    const struct
    {
        QString sheet;
        const char* cell;
        const char* text;
    } expected[] = {
        {SG, "O9", "2000.0"}, // H
        {SG, "O10", "300.0"}, // h2
        {SG, "O11", "1700.0"}, // H - h2
        {SG, "O13", "1500.0"}, // Lo
        {SG, "O16", "1200.0"}, // wo
        {T("庇一覧"), "F10", "2,000"},
        {T("外壁一覧"), "G14", "1.000"}, // the concrete layer [m]
        {T("室登録 1"), "K3", "1234.5"},
        {T("室登録一覧 室寸法等"), "E4", "1234.5"},
        {T("熱負荷計算書 1"), "B3", "1,234.50"},
        {T("熱負荷計算書 1"), "C37", "1,234.5㎡"}, // the lighting formula
        {T("２４時刻熱負荷計算書 1"), "B3", "1,234.50"},
        {T("室負荷一覧"), "D79", "1,234.5"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE((e.sheet + QLatin1Char('!') + QLatin1String(e.cell)).toStdString());
        const QString text = T(e.text);
        const Printed p = Cell(e.sheet, e.cell);
        ASSERT_TRUE(p.cell);
        if (p.number)
            EXPECT_EQ(p.shown.toStdString(), text.toStdString());
        else
            EXPECT_TRUE(p.shown.contains(text)) << p.shown.toStdString();
        EXPECT_TRUE(p.pdfPage.contains(bookcheck::flat(text)));
        if (p.number)
            EXPECT_EQ(p.stored.value(QStringLiteral("n")).toDouble(), modNumberConversion::ParseNumber(text).value_or(-1));
        else
            EXPECT_TRUE(p.stored.value(QStringLiteral("s")).toString().contains(text));
    }

    // The calculation's shadow of the eaves and sunlit height of every hour
    // the sun stands in front of the window, from the printed wo and H - h2.
    const BookSheet& sg = book->Sheet(book->IndexOf(SG));
    const double wo = sg.Cell(16, 15).value.number;
    const double height = sg.Cell(11, 15).value.number;
    int hours = 0;
    for (int c = 8; c < 8 + 15; ++c) {
        const double tanProfile = sg.Cell(30, c).value.number;
        if (tanProfile == 0)
            continue;
        ++hours;
        const double shadow = sg.Cell(31, c).value.number;
        EXPECT_EQ(shadow, modUtilityMath::RoundOff(tanProfile * wo, 2)) << ColumnLetters(c).toStdString();
        EXPECT_EQ(sg.Cell(32, c).value.number, modUtilityMath::RoundOff(height - shadow, 3))
            << ColumnLetters(c).toStdString();
    }
    EXPECT_GT(hours, 0);

    // The room list file.
    const std::vector<QString> fields = modRoomListCsv::Fields(*room, T("2F インテリア"));
    ASSERT_EQ(fields.size(), 16u);
    EXPECT_EQ(fields[5].toStdString(), "1234.5");
}

} // namespace
