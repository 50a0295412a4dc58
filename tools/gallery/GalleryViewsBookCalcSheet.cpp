// The heat-load calculation sheet and the 24-hour sheet of the fixture
// office: the first printed page of each for a south office of the second
// floor, whose load is split between the perimeter and the interior system.
#include "Gallery.h"
#include "GalleryBook.h"
#include "GalleryFixture.h"

#include "calc/AutumnSwitch.h"

#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "output/book/Book.h"
#include "data/clsDocumentGeneral.h"
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuilding.h"

namespace {

// Page Page (0-based) of the sheet Sheet of the report Kind, for room 202;
// with Autumn the book has its autumn sheets.
QImage calcPage(GalleryContext& C, int Kind, const QString& Sheet, int Page, bool Autumn = false)
{
    GalleryFixture fixture(C);
    if (!fixture.Open())
        return QImage();
    FixtureBuilding& building = fixture.Building();
    const bool autumn = AutumnSwitch;
    AutumnSwitch = Autumn;
    // The office's loads were computed without the autumn season.
    if (Autumn && !building.Recalculate()) {
        AutumnSwitch = autumn;
        return C.Fail(building.Error());
    }
    const CurrentProjectModel lent(building.Model());
    GalleryBook::NameProject();
    {
        clsDocumentGeneral general;
        general.SetValueText(1011, QStringLiteral("1"));
        general.SetValueText(203, QStringLiteral("9,12,14,16"));
        general.SetValueText(204, QStringLiteral("9"));
    }
    clsRooms& rooms = *ProjectModel::Current().Rooms;
    rooms.SetPrintSelect(false);
    rooms.ItemByNumber(QStringLiteral("202"))->SetPrintSelect(true);

    const auto book = GalleryBook::Build(C, GalleryBook::Entries(Kind));
    AutumnSwitch = autumn;
    return book ? GalleryBook::Page(C, *book, Sheet, Page) : QImage();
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
