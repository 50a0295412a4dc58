// The calculation-sheet book of the fixture document: the first printed page
// of the load lists, the template and room input sheets and the
// infiltration sheet, as the printer gets it. The book is built once with
// every room and system chosen, the print hours 9, 12, 14 and 16 o'clock and
// the autumn switch on.
#include "Gallery.h"
#include "GalleryBook.h"
#include "GalleryFixture.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "output/book/Book.h"
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuilding.h"

#include <memory>

namespace {

// The book of the fixture document with every kind, made at the first view.
const Book* fixtureBook(GalleryContext& C)
{
    static std::unique_ptr<Book> book;
    if (book)
        return book.get();
    GalleryFixture fixture(C);
    if (!fixture.Open())
        return nullptr;
    GalleryBook::NameProject();
    {
        clsDocumentGeneral general;
        general.SetValueText(203, QStringLiteral("9,12,14,16"));
        general.SetValueText(204, QString());
        general.SetValueText(1011, QStringLiteral("1"));
    }
    const CurrentProjectModel lent(fixture.Building().Model());
    AutumnSwitch = true;
    for (const auto& room : *ProjectModel::Current().Rooms)
        room->SetPrintSelect(true);
    for (const auto& system : *ProjectModel::Current().SeriesSets)
        system->SetPrintSelected(true);
    book = GalleryBook::Build(C, GalleryBook::Entries());
    return book.get();
}

// Page Page (1-based) of the sheet named Sheet.
QImage page(GalleryContext& C, const QString& Sheet, int Page = 1)
{
    const Book* book = fixtureBook(C);
    return book ? GalleryBook::Page(C, *book, Sheet, Page - 1) : QImage();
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
