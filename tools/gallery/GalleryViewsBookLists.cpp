// The calculation-sheet book of the fixture document: the first printed page
// of the load lists, the template and room input sheets and the
// infiltration sheet, as the printer gets it. The book is built once with
// every room and system chosen, the print hours 9, 12, 14 and 16 o'clock and
// the autumn switch on.
#include "Gallery.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/DaoRecordset.h"
#include "support/FixtureBuilding.h"

#include <memory>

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

void swapModels(ProjectModel& a, ProjectModel& b)
{
    std::swap(a.IndoorHeatSchedules, b.IndoorHeatSchedules);
    std::swap(a.Walls, b.Walls);
    std::swap(a.RoomCommons, b.RoomCommons);
    std::swap(a.Rooms, b.Rooms);
    std::swap(a.SeriesSets, b.SeriesSets);
}

// The book of the fixture document with every kind, made at the first view.
const Book* fixtureBook(GalleryContext& C)
{
    static std::unique_ptr<Book> book;
    if (book)
        return book.get();
    const QString document = C.FixtureDocument();
    if (document.isEmpty())
        return nullptr;
    FixtureBuilding building(C.ProgramFolder());
    if (!building.Open(document)) {
        C.Fail(building.Error());
        return nullptr;
    }
    DaoRecordset& info = clsDataDocument::Current()->rsInformation;
    info.MoveFirst();
    info.Edit();
    info.SetValue(QStringLiteral("Name"), QStringLiteral("（仮称）中央区本町三丁目事務所ビル新築工事"));
    info.Update();
    {
        clsDocumentGeneral general;
        general.SetValueText(203, QStringLiteral("9,12,14,16"));
        general.SetValueText(204, QString());
        general.SetValueText(1011, QStringLiteral("1"));
    }
    swapModels(building.Model(), ProjectModel::Current());
    AutumnSwitch = true;
    for (const auto& room : *ProjectModel::Current().Rooms)
        room->SetPrintSelect(true);
    for (const auto& system : *ProjectModel::Current().SeriesSets)
        system->SetPrintSelected(true);
    PrintItemEntries entries;
    for (int i = 0; i < 25; ++i)
        entries[size_t(i)] = {i + 1, 1};
    NoPrinters printers;
    PrintBookListener listener;
    clsExportPrintExcelBook run(&printers);
    const bool built = run.Run(QString(), false, PrintRunMode::BookFile, entries, QString(), listener);
    if (built)
        book = std::make_unique<Book>(*run.FinishedBook());
    swapModels(building.Model(), ProjectModel::Current());
    if (!built)
        C.Fail(QStringLiteral("the book could not be built"));
    return book.get();
}

// Page Page (1-based) of the sheet named Sheet.
QImage page(GalleryContext& C, const QString& Sheet, int Page = 1)
{
    const Book* book = fixtureBook(C);
    if (!book)
        return QImage();
    const int index = book->IndexOf(Sheet);
    if (index < 0)
        return C.Fail(QStringLiteral("the book has no sheet %1").arg(Sheet));
    const auto pages = BookRenderer::SheetPages(*book, index);
    if (int(pages.size()) < Page)
        return C.Fail(QStringLiteral("the sheet %1 has no page %2").arg(Sheet).arg(Page));
    return BookRenderer::PageImage(*book, pages[size_t(Page - 1)], 100);
}

void registerViews(Gallery& G)
{
    const std::pair<const char*, const char*> views[] = {
        {"book-system-summary", "熱負荷集計表"},
        {"book-system-summary-autumn", "熱負荷集計表 (秋期)"},
        {"book-room-load-list", "室負荷一覧"},
        {"book-common-conditions", "共通室内条件"},
        {"book-room-registration", "室登録 1-10"},
        {"book-room-list-dimensions", "室登録一覧 室寸法等"},
        {"book-room-list-lighting", "室登録一覧 照明等"},
        {"book-room-list-equipment", "室登録一覧 機器等"},
        {"book-room-list-walls", "室登録一覧 壁体"},
        {"book-infiltration", "すきま風 扉開閉・窓面積法"},
    };
    for (const auto& [name, sheet] : views) {
        const QString title = QString::fromUtf8(sheet);
        G.Add(QString::fromLatin1(name), [title](GalleryContext& C) { return page(C, title); });
    }
}

const GalleryRegistration registration(registerViews);

} // namespace
