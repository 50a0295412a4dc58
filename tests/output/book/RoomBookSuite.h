#pragma once
// The whole book of one room of the fixture office, printed as the program
// prints it: a test changes the building's model, calls PrintRoom, and
// reads what each output shows of a cell: the book's cell as its number
// format shows it, the text of the PDF page that prints it and the
// workbook file's cell.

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
#include <functional>
#include <memory>
#include <vector>

// The text a cell of the book shows: its number through its format (general:
// 15 significant digits), or its text.
inline QString ShownText(const Book& book, const BookCell& cell)
{
    if (cell.value.kind != BookValue::Kind::Number)
        return cell.value.text;
    const QString& format = book.Style(cell.style).NumberFormat;
    const double n = cell.value.number;
    return format.isEmpty() ? QString::number(n, 'g', 15) : NumberFormat::Apply(n, format);
}

class RoomBookSuite : public FixtureBuildingSuite
{
protected:
    void TearDown() override
    {
        AutumnSwitch = false;
        lent.reset();
    }

    // Changes the construction named Name in the building's catalogue.
    void ChangeWall(const QString& Name, const std::function<void(clsWall&)>& Change)
    {
        ProjectModel& model = building->Model();
        for (const auto& wall : *model.Walls)
            if (wall->Name() == Name) {
                Change(*wall);
                model.Walls->Update(wall);
                return;
            }
        ADD_FAILURE() << "no construction " << Name.toStdString();
    }
    // Changes the layers of Material in the construction Wall; each layer's
    // resistance follows as the layer grid works it out.
    void ChangeLayers(const QString& Wall, const QString& Material, const std::function<void(WallLayerData&)>& Change)
    {
        ChangeWall(Wall, [&](clsWall& w) {
            for (int i = 0; i < w.LayerCount(); ++i) {
                WallLayerData layer = w.Layer(i);
                if (layer.Name != Material)
                    continue;
                Change(layer);
                layer.R = NumberFormat::Apply(modProjectModule::LayerResistance(layer.Thick, layer.λ),
                                              QStringLiteral("0.0000"));
                w.SetLayer(i, layer);
            }
        });
    }

    // Recalculates the building as changed, then prints the 25 reports of
    // the room with Number alone into a workbook file and a PDF.
    void PrintRoom(const QString& Number)
    {
        room = building->Model().Rooms->ItemByNumber(Number);
        ASSERT_TRUE(room);
        ASSERT_TRUE(building->Recalculate()) << building->Error().toStdString();
        lent = std::make_unique<CurrentProjectModel>(building->Model());
        FixtureBuilding::ChooseWholeBook();
        for (const auto& other : *ProjectModel::Current().Rooms)
            other->SetPrintSelect(other == room);

        const QString xlsx = dir.filePath(QStringLiteral("book.xlsx"));
        const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
        PrintItemEntries items;
        for (int i = 0; i < 25; ++i)
            items[size_t(i)] = {i + 1, 1};
        ScriptedMessageBox box;
        run.SetKeepBook(true);
        ASSERT_TRUE(run.Run(xlsx, false, PrintRunMode::BookFile, items, QString(), listener));
        book = run.FinishedBook();
        ASSERT_TRUE(BookRenderer::WritePdf(*book, pdf));
        pages = BookRenderer::BookPages(*book);
        pdfTexts = bookcheck::pdfPageTexts(pdf);
        ASSERT_EQ(pdfTexts.size(), qsizetype(pages.size()));
        workbook = bookcheck::readXlsx(xlsx);
    }

    // What the outputs hold of the cell at Address ("O9") of Sheet.
    struct Printed {
        const BookSheet* sheet = nullptr;
        const BookCell* cell = nullptr;
        int row = 0;
        bool number = false;
        QString shown;      // as the book's cell shows it
        QString pdfPage;    // the text of the PDF page that prints it
        QJsonObject stored; // the workbook file's cell
    };
    Printed Cell(const QString& Sheet, const char* Address) const
    {
        Printed p;
        const int index = book->IndexOf(Sheet);
        EXPECT_GE(index, 0) << Sheet.toStdString();
        int column = 0;
        if (index < 0 || !ParseCellAddress(QLatin1String(Address), p.row, column)) {
            ADD_FAILURE() << Address;
            return p;
        }
        p.sheet = &book->Sheet(index);
        p.cell = &p.sheet->Cell(p.row, column);
        p.number = p.cell->value.kind == BookValue::Kind::Number;
        p.shown = ShownText(*book, *p.cell);
        const auto page = std::find_if(pages.begin(), pages.end(), [&](const BookPage& bp) {
            return bp.sheet == index && bp.firstRow <= p.row && p.row <= bp.lastRow && bp.firstColumn <= column
                   && column <= bp.lastColumn;
        });
        EXPECT_NE(page, pages.end()) << Address;
        if (page != pages.end())
            p.pdfPage = pdfTexts[page - pages.begin()];
        p.stored = bookcheck::sheetOf(workbook, Sheet)
                       .value(QStringLiteral("cells"))
                       .toObject()
                       .value(QLatin1String(Address))
                       .toObject();
        return p;
    }

    std::unique_ptr<CurrentProjectModel> lent;
    std::shared_ptr<clsRoom> room;
    DefaultBookPrinters printers;
    PrintBookListener listener;
    clsExportPrintExcelBook run{&printers};
    QTemporaryDir dir;
    const Book* book = nullptr;
    std::vector<BookPage> pages;
    QStringList pdfTexts;
    QJsonObject workbook;
};
