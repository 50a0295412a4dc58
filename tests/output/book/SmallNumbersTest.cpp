// Stored values far below a printed cell's last decimal place print rounded
// to it: the fixture office with its deep eaves stored with h2 0.004 and wo
// 0.0004 mm, the concrete of its RC outer wall with λ 0.00004 and its clear
// glass with K 0.0004. The book's cells, the PDF's text and the workbook
// file's values show the rounded numbers, never the huge ones that a value
// read outside its digits once made of them.
#include "BookFileCheck.h"
#include "DefaultBookPrinters.h"

#include "calc/AutumnSwitch.h"
#include "data/modProjectModule.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/widgets/NumberFormat.h"
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuildingSuite.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class SmallStoredNumbers : public FixtureBuildingSuite
{
protected:
    void SetUp() override
    {
        FixtureBuildingSuite::SetUp();
        if (HasFatalFailure())
            return;
        ProjectModel& model = building->Model();
        for (const auto& wall : *model.Walls) {
            if (wall->Name() == T("E-02 庇 1000")) {
                wall->SetGlassRoofValue(5, QStringLiteral("0.004"));
                wall->SetGlassRoofValue(7, QStringLiteral("0.0004"));
                model.Walls->Update(wall);
            } else if (wall->Name() == T("OW-01 RC外壁")) {
                for (int i = 0; i < wall->LayerCount(); ++i) {
                    WallLayerData layer = wall->Layer(i);
                    if (layer.Name != T("コンクリート"))
                        continue;
                    layer.λ = QStringLiteral("0.00004");
                    layer.R = NumberFormat::Apply(modProjectModule::LayerResistance(layer.Thick, layer.λ),
                                                  QStringLiteral("0.0000"));
                    wall->SetLayer(i, layer);
                }
                model.Walls->Update(wall);
            } else if (wall->Name() == T("OG-01 透明ガラス")) {
                for (int s = 1; s <= clsWall::SeasonCount; ++s)
                    wall->SetK(s, QStringLiteral("0.0004"));
                model.Walls->Update(wall);
            }
        }
        room = model.Rooms->ItemByNumber(QStringLiteral("202"));
        ASSERT_TRUE(room);
        ASSERT_TRUE(building->Recalculate()) << building->Error().toStdString();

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

TEST_F(SmallStoredNumbers, PrintRoundedOnTheSheetsInThePdfAndInTheWorkbook)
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

    // The text of a row of a sheet as printed, its cells in column order.
    auto rowText = [&](const BookSheet& sheet, int row) {
        QString text;
        for (int c = 1; c <= sheet.ColumnCount(); ++c)
            text += shown(book, sheet.Cell(row, c));
        return bookcheck::flat(text);
    };
    const QString SG = T("ガラス面日照面積率(SG)の算定");
    const struct {
        QString sheet;
        const char* cell;
        const char* text;
    } expected[] = {
        {SG, "O10", "0.0"},                             // h2
        {SG, "O11", "2100.0"},                          // H - h2
        {SG, "O16", "0.0"},                             // wo
        {SG + T(" (秋期)"), "O16", "0.0"},
        {T("窓ガラス・壁体負荷"), "F4", "0.00"},        // K of the glass
        {T("窓ガラス・壁体負荷 (秋期)"), "F4", "0.00"},
        {T("窓ガラス一覧"), "F4", "夏 0.00\n秋 0.00\n冬 0.00"},
        {T("外壁一覧"), "I14", "3750.0000"},            // the concrete's R
    };
    for (const auto& e : expected) {
        SCOPED_TRACE((e.sheet + QLatin1Char('!') + QLatin1String(e.cell)).toStdString());
        const QString text = T(e.text);
        const int index = book.IndexOf(e.sheet);
        ASSERT_GE(index, 0);
        const BookSheet& sheet = book.Sheet(index);
        int row = 0, column = 0;
        ASSERT_TRUE(ParseCellAddress(QLatin1String(e.cell), row, column));
        const BookCell& cell = sheet.Cell(row, column);
        const bool number = cell.value.kind == BookValue::Kind::Number;
        EXPECT_EQ(shown(book, cell).toStdString(), text.toStdString());

        // The PDF page that prints the cell prints its whole row so.
        const auto page = std::find_if(pages.begin(), pages.end(), [&](const BookPage& p) {
            return p.sheet == index && p.firstRow <= row && row <= p.lastRow && p.firstColumn <= column
                   && column <= p.lastColumn;
        });
        ASSERT_NE(page, pages.end());
        EXPECT_TRUE(pdfTexts[page - pages.begin()].contains(rowText(sheet, row))) << rowText(sheet, row).toStdString();

        // The workbook file holds the printed value.
        const QJsonObject cells = bookcheck::sheetOf(workbook, e.sheet).value(QStringLiteral("cells")).toObject();
        const QJsonObject value = cells.value(QLatin1String(e.cell)).toObject();
        if (number)
            EXPECT_EQ(value.value(QStringLiteral("n")).toDouble(-1), text.toDouble());
        else
            EXPECT_EQ(value.value(QStringLiteral("s")).toString().toStdString(), text.toStdString());
    }
}

} // namespace
