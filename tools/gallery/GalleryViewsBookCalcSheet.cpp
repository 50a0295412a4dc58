// The heat-load calculation sheet and the 24-hour sheet of the fixture
// office: the first printed page of each for a south office of the second
// floor, whose load is split between the perimeter and the interior system.
#include "Gallery.h"

#include "calc/AutumnSwitch.h"

#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "platform/DaoRecordset.h"
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuilding.h"

namespace {

class NoPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString&) const override { return false; }
    QString DefaultPrinterName() const override { return QString(); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    bool PrintSheet(const Book&, int, const QString&) override { return false; }
    void Preview(const Book&, const QString&) override {}
};

// Page Page (0-based) of the sheet Sheet of the report Kind, for room 202;
// with Autumn the book has its autumn sheets.
QImage calcPage(GalleryContext& C, int Kind, const QString& Sheet, int Page, bool Autumn = false)
{
    const QString document = C.FixtureDocument();
    if (document.isEmpty())
        return QImage();
    FixtureBuilding building(C.ProgramFolder());
    if (!building.Open(document))
        return C.Fail(building.Error());
    const bool autumn = AutumnSwitch;
    AutumnSwitch = Autumn;
    // The office's loads were computed without the autumn season.
    if (Autumn && !building.Recalculate()) {
        AutumnSwitch = autumn;
        return C.Fail(building.Error());
    }
    const CurrentProjectModel lent(building.Model());
    DaoRecordset& info = clsDataDocument::Current()->rsInformation;
    info.MoveFirst();
    info.Edit();
    info.SetValue(QStringLiteral("Name"), QStringLiteral("（仮称）中央区本町三丁目事務所ビル新築工事"));
    info.Update();
    {
        clsDocumentGeneral general;
        general.SetValueText(1011, QStringLiteral("1"));
        general.SetValueText(203, QStringLiteral("9,12,14,16"));
        general.SetValueText(204, QStringLiteral("9"));
    }
    clsRooms& rooms = *ProjectModel::Current().Rooms;
    rooms.SetPrintSelect(false);
    rooms.ItemByNumber(QStringLiteral("202"))->SetPrintSelect(true);

    PrintItemEntries entries;
    for (int i = 0; i < 25; ++i)
        entries[size_t(i)] = {i + 1, i + 1 == Kind ? 1 : 0};
    NoPrinters printers;
    PrintBookListener listener;
    clsExportPrintExcelBook run(&printers);
    const bool built = run.Run(QString(), false, PrintRunMode::BookFile, entries, QString(), listener);
    AutumnSwitch = autumn;
    if (!built)
        return C.Fail(QStringLiteral("the book could not be built"));
    const Book& book = *run.FinishedBook();
    const int index = book.IndexOf(Sheet);
    if (index < 0)
        return C.Fail(QStringLiteral("no sheet %1").arg(Sheet));
    const auto pages = BookRenderer::SheetPages(book, index);
    if (int(pages.size()) <= Page)
        return C.Fail(QStringLiteral("the sheet %1 has no page %2").arg(Sheet).arg(Page + 1));
    return BookRenderer::PageImage(book, pages[size_t(Page)], 100);
}

void registerViews(Gallery& G)
{
    G.Add(QStringLiteral("book-calc-sheet"),
          [](GalleryContext& C) { return calcPage(C, 10, QStringLiteral("熱負荷計算書 1"), 0); });
    G.Add(QStringLiteral("book-calc-sheet-directions"),
          [](GalleryContext& C) { return calcPage(C, 10, QStringLiteral("熱負荷計算書 1"), 1); });
    G.Add(QStringLiteral("book-calc-sheet-autumn"),
          [](GalleryContext& C) { return calcPage(C, 10, QStringLiteral("熱負荷計算書 (秋期) 1"), 1, true); });
    G.Add(QStringLiteral("book-24-hour-sheet"),
          [](GalleryContext& C) { return calcPage(C, 11, QStringLiteral("２４時刻熱負荷計算書 1"), 0); });
}

const GalleryRegistration registration(registerViews);

} // namespace
