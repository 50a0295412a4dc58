// Stored number texts keep their digit-group commas ("2,000", "1,234.5"):
// every output reads them whole, as the calculation does. The fixture office
// with the deep eaves stored as H 2,000, h2 300, Lo 1,500, wo 1,200 mm, one
// room of 1,234.5 m2 and a concrete layer of 1,000 mm: the printed sheets
// (the book's cells, the PDF's text and the workbook file's values), the
// room list file and the sunlit heights the calculation works out all show
// the same numbers.
#include "BookFileCheck.h"
#include "DefaultBookPrinters.h"

#include "calc/AutumnSwitch.h"
#include "data/modProjectModule.h"
#include "data/modUtilityMath.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "output/modRoomListCsv.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/modNumberConversion.h"
#include "platform/widgets/NumberFormat.h"
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuildingSuite.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class GroupedNumbers : public FixtureBuildingSuite
{
protected:
    void SetUp() override
    {
        FixtureBuildingSuite::SetUp();
        if (HasFatalFailure())
            return;
        ProjectModel& model = building->Model();

        // As the constructions and rooms pages store them: grouped.
        for (const auto& wall : *model.Walls) {
            if (wall->Name() == T("E-02 庇 1000")) {
                const char* dims[] = {"2,000", "300", "1,500", "1,200"};
                for (int k = 4; k <= 7; ++k)
                    wall->SetGlassRoofValue(k, QString::fromLatin1(dims[k - 4]));
                model.Walls->Update(wall);
            } else if (wall->Name() == T("OW-01 RC外壁")) {
                for (int i = 0; i < wall->LayerCount(); ++i) {
                    WallLayerData layer = wall->Layer(i);
                    if (layer.Name != T("コンクリート"))
                        continue;
                    layer.Thick = QStringLiteral("1,000");
                    const double r = modProjectModule::LayerResistance(layer.Thick, layer.λ);
                    layer.R = NumberFormat::Apply(r, QStringLiteral("0.0000"));
                    wall->SetLayer(i, layer);
                }
                model.Walls->Update(wall);
            }
        }
        room = model.Rooms->ItemByNumber(QStringLiteral("202"));
        ASSERT_TRUE(room);
        room->SetSpace(QStringLiteral("1,234.5"));
        model.Rooms->Update(room);
        ASSERT_TRUE(building->Recalculate()) << building->Error().toStdString();

        // The book of that room alone.
        lent = std::make_unique<CurrentProjectModel>(building->Model());
        FixtureBuilding::ChooseWholeBook();
        for (const auto& other : *ProjectModel::Current().Rooms)
            other->SetPrintSelect(other == room);
    }
    void TearDown() override
    {
        AutumnSwitch = false;
        lent.reset();
    }

    std::unique_ptr<CurrentProjectModel> lent;
    std::shared_ptr<clsRoom> room;
    DefaultBookPrinters printers;
    PrintBookListener listener;
    clsExportPrintExcelBook run{&printers};
};

// The text a cell of the book shows.
QString shown(const Book& book, const BookCell& cell)
{
    if (cell.value.kind != BookValue::Kind::Number)
        return cell.value.text;
    const QString& format = book.Style(cell.style).NumberFormat;
    const double n = cell.value.number;
    return format.isEmpty() ? QString::number(n, 'g', 15) : NumberFormat::Apply(n, format);
}

TEST_F(GroupedNumbers, EveryOutputShowsTheNumbersTheCalculationUsed)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("book.xlsx"));
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    PrintItemEntries items;
    for (int i = 0; i < 25; ++i)
        items[size_t(i)] = {i + 1, 1};
    ScriptedMessageBox box;
    run.SetKeepBook(true);
    ASSERT_TRUE(run.Run(xlsx, false, PrintRunMode::BookFile, items, QString(), listener));
    const Book& book = *run.FinishedBook();
    ASSERT_TRUE(BookRenderer::WritePdf(book, pdf));
    const auto pages = BookRenderer::BookPages(book);
    const QStringList pdfTexts = bookcheck::pdfPageTexts(pdf);
    ASSERT_EQ(pdfTexts.size(), qsizetype(pages.size()));
    const QJsonObject workbook = bookcheck::readXlsx(xlsx);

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
        const int index = book.IndexOf(e.sheet);
        ASSERT_GE(index, 0);
        int row = 0, column = 0;
        ASSERT_TRUE(ParseCellAddress(QLatin1String(e.cell), row, column));
        const BookCell& cell = book.Sheet(index).Cell(row, column);
        const bool number = cell.value.kind == BookValue::Kind::Number;
        if (number)
            EXPECT_EQ(shown(book, cell).toStdString(), text.toStdString());
        else
            EXPECT_TRUE(shown(book, cell).contains(text)) << shown(book, cell).toStdString();

        // The PDF page that prints the cell.
        const auto page = std::find_if(pages.begin(), pages.end(), [&](const BookPage& p) {
            return p.sheet == index && p.firstRow <= row && row <= p.lastRow && p.firstColumn <= column
                   && column <= p.lastColumn;
        });
        ASSERT_NE(page, pages.end());
        EXPECT_TRUE(pdfTexts[page - pages.begin()].contains(bookcheck::flat(text)));

        // The workbook file's value.
        const QJsonObject cells = bookcheck::sheetOf(workbook, e.sheet).value(QStringLiteral("cells")).toObject();
        const QJsonObject value = cells.value(QLatin1String(e.cell)).toObject();
        if (number)
            EXPECT_EQ(value.value(QStringLiteral("n")).toDouble(), modNumberConversion::ParseNumber(text).value_or(-1));
        else
            EXPECT_TRUE(value.value(QStringLiteral("s")).toString().contains(text));
    }

    // The calculation's shadow of the eaves and sunlit height of every hour
    // the sun stands in front of the window, from the printed wo and H - h2.
    const BookSheet& sg = book.Sheet(book.IndexOf(SG));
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
