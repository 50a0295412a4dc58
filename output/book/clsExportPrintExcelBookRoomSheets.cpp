// The report-book run: the room input sheets.
//
// Kind 16 "室登録": one page per room chosen for printing (more when its wall
// entries overflow a block of seven rows), laid on copies of the template
// sheet, ten rooms to a copy named "室登録 first-last". The progress bar
// moves once per printed room.
//
// Kinds 17-20 "室登録一覧 ...": tables of the printed rooms, one row per room
// (kind 20: one per wall entry, at least one per room), the page title with
// "[page/pages]" on lists of more than one page. Kinds 17 and 18 use their
// autumn twin, renamed to the plain name, while the autumn switch is on.
//
// Values are the texts the model holds; names come from the run's look-ups,
// an ID the look-up lacks gives an empty text.
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookTitles.h"
#include "output/book/PrintBookListener.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Where a wall entry goes on the room sheets: by the kind of its construction.
enum class EntryBlock { Glass, Exterior, Interior };

// A kind that is neither glass nor one of the three outdoor constructions falls through to
// Interior. That takes in inner walls, ceilings, underground walls and slabs, and also the 0
// callers pass when an entry's construction is not in the catalogue, so such an entry is still
// printed.
EntryBlock blockOf(std::int32_t WallTypeID)
{
    if (WallTypeID == WallTypeWindowGlass)
        return EntryBlock::Glass;
    if (WallTypeID == WallTypeOuterWall || WallTypeID == WallTypeRoof || WallTypeID == WallTypePilotiFloor)
        return EntryBlock::Exterior;
    return EntryBlock::Interior;
}

// The construction of an entry and its kind; none and 0 when the catalogue
// lacks it.
std::shared_ptr<clsWall> constructionOf(const clsRoomWall& Entry)
{
    const clsWalls* walls = ProjectModel::Current().Walls.get();
    return walls ? walls->Item(Entry.WallID()) : nullptr;
}

// A missing construction gives a null text, so callers can pass the result of a failed look-up
// straight in.
QString nameOf(const std::shared_ptr<clsWall>& Wall)
{
    return Wall ? Wall->Name() : QString();
}

// The ground depth of a ground-temperature entry.
QString groundDepth(std::int32_t GroundTempID)
{
    // The steps are not even: IDs 1 to 6 match their depth in metres, but 7 is 8m and 8 is 10m.
    // The ID is therefore looked up here, not printed as a number, and the range test below must
    // follow the length of this table.
    static const char* const depths[] = {"1m", "2m", "3m", "4m", "5m", "6m", "8m", "10m"};
    if (GroundTempID < 1 || GroundTempID > 8)
        return QString();
    return QString::fromLatin1(depths[GroundTempID - 1]);
}

} // namespace

// Gives the text for the far side of an interior entry, chosen by the kind of its construction.
// Both callers test the result with isNull and leave the field unwritten when it is null, so a
// null text means "nothing to say" here.
QString clsExportPrintExcelBook::adjoiningText(const clsRoomWall& Entry, std::int32_t WallTypeID) const
{
    if (WallTypeID == WallTypeInnerWall || WallTypeID == WallTypeCeilingFloor) {
        // The type index decides both the slot the room ID is read from and the table it is looked
        // up in: non-zero takes slot 1 and the temperature names, zero takes slot 0 and the
        // coefficient names. The two sets of IDs must not be mixed.
        if (Entry.UnAirConRoomTypeIndex() != 0)
            return m_adjoiningTempNames.value(Entry.UnAirConRoomID(1));
        return m_adjoiningCoefficientNames.value(Entry.UnAirConRoomID(0));
    }
    if (WallTypeID == WallTypeUndergroundWall || WallTypeID == WallTypeSlabOnGrade) {
        // Ground ID 0 stands for the perimeter-length calculation and not for a missing depth. A
        // non-zero ID outside 1 to 8 prints the prefix with no depth after it.
        if (Entry.GroundTempID() != 0)
            return QStringLiteral("地中深さ ") + groundDepth(Entry.GroundTempID());
        return QStringLiteral("外気接周長計算");
    }
    return QString();
}

// --- Kind 16: room registration ----------------------------------------------

void clsExportPrintExcelBook::PrintRoomRegistration(bool Selected)
{
    QString plain, twin;
    if (!modelSheets(16, Selected, plain, twin))
        return;
    keepSeasonSheet(plain, twin, false);
    const clsRooms* rooms = ProjectModel::Current().Rooms.get();
    // The IDs are copied first because processEvents runs inside the printing loop and may let
    // other handlers run. No iterator into the rooms is held across it; a room is fetched again by
    // its ID and skipped if it is gone.
    std::vector<std::int32_t> ids;
    if (rooms)
        for (const auto& room : *rooms)
            ids.push_back(room->ID());

    std::int32_t printed = 0;
    std::int32_t onCopy = 0;
    for (const std::int32_t id : ids) {
        QCoreApplication::processEvents();
        const auto room = rooms->Item(id);
        if (!room || !room->PrintSelect())
            continue;
        // A cancel leaves the loop but not the method, so the closing steps below still run for
        // the rooms already printed.
        if (cancelRequested())
            break;
        nextRoomPlace(plain, printed, onCopy, [this] {
            for (int m = 1; m <= 6; ++m) {
                // Offsets 1 to 6 are the second to seventh rows of the three blocks. This bound
                // belongs with the 7s passed to BuildRoomRegistration and has to change with them.
                m_engine->ClearFields(11, 17, m, 0);
                m_engine->ClearFields(21, 28, m, 0);
                m_engine->ClearFields(31, 36, m, 0);
            }
        });
        BuildRoomRegistration(*room, 7, 7, 7);
        ++printed;
        ++onCopy;
        // The bar counts the rooms that are printed, as the request counted them.
        advance();
    }
    // The rooms stand on copies of the template sheet, so the template is deleted once the last
    // copy is closed. With no room printed there is no copy, and the template itself is put out as
    // an empty form.
    if (printed > 0) {
        m_engine->EndSheet();
        deleteSheet(plain);
    } else {
        m_engine->BeginSheet(plain);
        m_engine->FlushPage();
        m_engine->EndSheet();
    }
}

// Sorts the room's wall entries into three lists by block, then prints as many pages as the
// longest list needs. The page breaks are shared: page m shows slice m of each list, and a list
// that has run out leaves its block without new rows. The caller provides the first page; further
// ones are opened here.
void clsExportPrintExcelBook::BuildRoomRegistration(const clsRoom& Room, std::int32_t GlassRows,
                                                    std::int32_t ExteriorRows, std::int32_t InteriorRows)
{
    struct Item
    {
        // Shared pointers keep the entry and its construction alive until the pages are written,
        // and the construction is looked up once per entry.
        std::shared_ptr<clsRoomWall> entry;
        std::shared_ptr<clsWall> wall;
    };
    std::vector<Item> glass, exterior, interior;
    const clsRoomWalls& walls = *Room.RoomWalls();
    // Item counts from 1, so the loop runs up to and including Count.
    for (std::int32_t i = 1; i <= walls.Count(); ++i) {
        auto entry = walls.Item(i);
        auto wall = constructionOf(*entry);
        switch (blockOf(wall ? wall->WallTypeID() : 0)) {
        case EntryBlock::Glass:
            glass.push_back({entry, wall});
            break;
        case EntryBlock::Exterior:
            exterior.push_back({entry, wall});
            break;
        case EntryBlock::Interior:
            interior.push_back({entry, wall});
            break;
        }
    }
    // Rounds up by whole-number division. With 7 rows, 7 entries give 6 / 7 + 1 = 1 page and 8
    // give 7 / 7 + 1 = 2. The cast to a signed type comes before the subtraction because 0 - 1 on
    // a size_t would wrap to a huge number; signed, an empty list gives -1 / 7 + 1 = 1.
    auto pagesFor = [](size_t count, std::int32_t rows) { return (std::int32_t(count) - 1) / rows + 1; };
    // With 3 glass, 15 exterior and 8 interior entries at 7 rows, the blocks need 1, 3 and 2
    // pages, so the room takes 3. The leading 1 matters for blocks of one row, where an empty list
    // works out as 0 pages.
    const std::int32_t pages = std::max({std::int32_t(1), pagesFor(glass.size(), GlassRows),
                                         pagesFor(exterior.size(), ExteriorRows),
                                         pagesFor(interior.size(), InteriorRows)});
    const clsWalls* catalogue = ProjectModel::Current().Walls.get();

    for (std::int32_t m = 0; m < pages; ++m) {
        if (m > 0) {
            m_engine->NewPage();
            for (int r = 1; r < GlassRows; ++r)
                m_engine->ClearFields(11, 17, r, 0);
            for (int r = 1; r < ExteriorRows; ++r)
                m_engine->ClearFields(21, 28, r, 0);
            for (int r = 1; r < InteriorRows; ++r)
                m_engine->ClearFields(31, 36, r, 0);
        }
        m_engine->SetRowOffset(0);
        setRoomFields(Room);
        // Must follow setRoomFields, which writes the bare room name into the same field 2.
        m_engine->SetField(2, true, BookTitles::PageTitle(Room.Name(), m + 1, pages));

        m_engine->SetRowOffset(0);
        // Page m takes entries m * rows up to but not including (m + 1) * rows; with 7 rows the
        // second page (m = 1) holds indexes 7 to 13. The row offset moves on with the entries,
        // which is why it is put back to 0 before each block.
        for (size_t k = size_t(m * GlassRows); k < glass.size() && k < size_t((m + 1) * GlassRows); ++k) {
            const clsRoomWall& e = *glass[k].entry;
            m_engine->SetField(11, true, m_directionNames.value(e.DirectionID()));
            m_engine->SetField(12, true, nameOf(glass[k].wall));
            if (e.GlassRoofID() > 0)
                m_engine->SetField(13, true, nameOf(catalogue ? catalogue->Item(e.GlassRoofID()) : nullptr));
            m_engine->SetField(14, true, e.Width());
            m_engine->SetField(15, true, e.Height());
            m_engine->SetField(16, true, e.SpaceSubTotal());
            m_engine->SetField(17, true, e.Space());
            m_engine->SetRowOffset(m_engine->RowOffset() + 1);
        }
        m_engine->SetRowOffset(0);
        for (size_t k = size_t(m * ExteriorRows); k < exterior.size() && k < size_t((m + 1) * ExteriorRows); ++k) {
            const clsRoomWall& e = *exterior[k].entry;
            m_engine->SetField(21, true, m_directionNames.value(e.DirectionID()));
            m_engine->SetField(22, true, nameOf(exterior[k].wall));
            // Calculation ID 1 means the window area is deducted; any other value prints as not
            // deducted.
            m_engine->SetField(23, true, e.OuterWallGlassCalcID() == 1 ? QStringLiteral("差し引く") : QStringLiteral("差し引かない"));
            m_engine->SetField(24, true, e.Width());
            m_engine->SetField(25, true, e.Height());
            m_engine->SetField(26, true, e.SpaceSubTotal());
            m_engine->SetField(27, true, e.OuterWallGlassSpace());
            m_engine->SetField(28, true, e.Space());
            m_engine->SetRowOffset(m_engine->RowOffset() + 1);
        }
        m_engine->SetRowOffset(0);
        for (size_t k = size_t(m * InteriorRows); k < interior.size() && k < size_t((m + 1) * InteriorRows); ++k) {
            const clsRoomWall& e = *interior[k].entry;
            // An unknown construction has kind 0, for which adjoiningText returns null, so field
            // 32 is left alone while the sizes are still printed.
            const std::int32_t kind = interior[k].wall ? interior[k].wall->WallTypeID() : 0;
            m_engine->SetField(31, true, nameOf(interior[k].wall));
            const QString adjoining = adjoiningText(e, kind);
            if (!adjoining.isNull())
                m_engine->SetField(32, true, adjoining);
            m_engine->SetField(33, true, e.Width());
            m_engine->SetField(34, true, e.Height());
            m_engine->SetField(35, true, e.SpaceSubTotal());
            m_engine->SetField(36, true, e.Space());
            m_engine->SetRowOffset(m_engine->RowOffset() + 1);
        }
        m_engine->SetRowOffset(0);
        m_engine->FlushPage();
    }
}

// The room's own fields at the current row: its data (1-9), its indoor
// condition (101-177) and its directional heat storage (181-184). A sheet
// whose template lacks a field leaves it out.
void clsExportPrintExcelBook::setRoomFields(const clsRoom& Room)
{
    // Shared by the registration sheet, at row offset 0, and the lists of kinds 17 to 19, at the
    // current table row. It leaves the offset unchanged; moving on is the caller's task.
    ProjectModel& model = ProjectModel::Current();
    m_engine->SetField(1, true, Room.Number());
    m_engine->SetField(2, true, Room.Name());
    m_engine->SetField(3, true, Room.FloorName());
    m_engine->SetField(4, true, Room.SpaceExpression());
    // The area is passed on as a number through ValDouble, next to the area expression in field 4.
    m_engine->SetField(5, true, modUtilityMath::ValDouble(Room.Space()));
    m_engine->SetField(6, true, Room.FloorHeight());
    m_engine->SetField(7, true, Room.CeilingHeight());
    m_engine->SetField(8, true, Room.Volume());
    m_engine->SetField(9, true, Room.IdenticalRooms());
    const auto common = model.RoomCommons ? model.RoomCommons->Item(Room.ConditionClassID()) : nullptr;
    m_engine->SetField(101, true, common ? common->Name() : QString());
    if (Room.RoomCondition())
        setConditionFields(*Room.RoomCondition(), 100);
    m_engine->SetField(181, true, Room.DirHeatStoreZoneID() == 1 ? QStringLiteral("ペリメータ") : QStringLiteral("インテリア"));
    m_engine->SetField(182, true, Room.DirHeatStoreDepth());
    m_engine->SetField(183, true, Room.DirHeatStoreAdvanceHour());
    QString perimeter;
    // The stored value is read as a single whole number, with 0 meaning no perimeter room. If the
    // room is not found either, field 184 is still written, with an empty text.
    const std::int32_t perimeterID = StoredWholeNumber(Room.DirHeatStorePerimeterRoomIDs());
    if (perimeterID != 0 && model.Rooms)
        if (const auto other = model.Rooms->Item(perimeterID))
            perimeter = QStringLiteral("[") + other->Number() + QStringLiteral("] ") + other->Name();
    m_engine->SetField(184, true, perimeter);
}

// --- Kinds 17-20: room lists -------------------------------------------------

void clsExportPrintExcelBook::PrintRoomList(std::int32_t Kind, bool Selected)
{
    const QString plain = QString::fromUtf16(ReportOf(Kind)->Sheet);
    const bool hasTwin = Kind == 17 || Kind == 18;
    const QString twin = BookTitles::AutumnTwin(plain);
    // The last field of a table row, blanked below the first row of a new page.
    const int lastField = Kind == 17 ? 137 : Kind == 18 ? 160 : Kind == 19 ? 184 : 199;
    // An unselected list must take its autumn twin out of the book as well, or the twin would be
    // left behind.
    if (!Selected) {
        deleteSheet(plain);
        if (hasTwin)
            deleteSheet(twin);
        return;
    }
    // For the kinds with a twin this call stands in the place of BeginSheet; the fields below are
    // set straight after it.
    if (hasTwin)
        keepSeasonSheet(plain, twin, true);
    else
        m_engine->BeginSheet(plain);
    const clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!rooms || rooms->Count() == 0) {
        m_engine->SetField(201, false, plain);
        m_engine->FlushPage();
        m_engine->EndSheet();
        return;
    }
    // The table's extent is read from the template: field 1 marks its first row and field 200 its
    // last. With rows 6 and 35, perPage is 30. The column is not used afterwards.
    int first = 1, last = 1, column = 1;
    m_engine->FindField(1, first, column);
    m_engine->FindField(200, last, column);
    const int perPage = std::max(1, last - first + 1);
    // Holding shared pointers keeps the chosen rooms alive while processEvents runs in the
    // printing loop, and both passes below work on the same list.
    std::vector<std::shared_ptr<clsRoom>> printed;
    for (const auto& room : *rooms)
        if (room->PrintSelect())
            printed.push_back(room);

    // Pages: every room's first row and every further wall entry is one row.
    std::int32_t pages = 1;
    {
        // A dry run of the printing loop, needed because the first title already shows the total.
        // Here row() mirrors pageTest and ++rows mirrors next(); a change to the row layout must
        // be made in both. With rows 6 to 35, the 31st row finds 6 + 30 = 36 > 35 and starts page
        // 2.
        std::int32_t rows = 0;
        auto row = [&] {
            if (first + rows > last) {
                ++pages;
                rows = 0;
            }
        };
        for (const auto& room : printed) {
            row();
            if (Kind == 20 && room->RoomWalls()->Count() > 0) {
                for (std::int32_t i = 1; i <= room->RoomWalls()->Count(); ++i) {
                    row();
                    ++rows;
                }
            } else {
                ++rows;
            }
        }
    }
    auto title = [&] { m_engine->SetField(201, false, BookTitles::PageTitle(plain, m_engine->PageCount(), pages)); };
    title();
    // A new page when the current row is past the page's last row.
    auto pageTest = [&] {
        // Tested before a row is written and not after, so a list that exactly fills a page does
        // not leave an empty one behind it. The finished page is flushed before the new one is
        // opened, and the title comes last because it reads the page count.
        if (first + m_engine->RowOffset() > last) {
            m_engine->FlushPage();
            m_engine->NewPage();
            for (int m = 1; m < perPage; ++m)
                m_engine->ClearFields(1, lastField, m, 0);
            title();
        }
    };
    auto next = [&] { m_engine->SetRowOffset(m_engine->RowOffset() + 1); };

    const clsWalls* catalogue = ProjectModel::Current().Walls.get();
    for (const auto& room : printed) {
        QCoreApplication::processEvents();
        pageTest();
        if (Kind != 20) {
            // Kinds 17 to 19 write the same fields; the template of the list decides which of them
            // appear.
            setRoomFields(*room);
            next();
            continue;
        }
        m_engine->SetField(1, true, room->Number());
        m_engine->SetField(2, true, room->Name());
        m_engine->SetField(3, true, room->FloorName());
        const clsRoomWalls& walls = *room->RoomWalls();
        // A room without wall entries still takes one row, as the counting pass assumes.
        if (walls.Count() == 0) {
            next();
            continue;
        }
        for (std::int32_t i = 1; i <= walls.Count(); ++i) {
            // For the first entry this repeats the test made for the room, with the offset
            // unchanged, so it breaks the page just for later entries. Those rows do not repeat
            // the room's number, name and floor.
            pageTest();
            const clsRoomWall& e = *walls.Item(i);
            const auto wall = constructionOf(e);
            const std::int32_t kind = wall ? wall->WallTypeID() : 0;
            const EntryBlock block = blockOf(kind);
            if (block != EntryBlock::Interior)
                m_engine->SetField(191, true, m_directionNames.value(e.DirectionID()));
            m_engine->SetField(192, true, nameOf(wall));
            if (block == EntryBlock::Glass && e.GlassRoofID() > 0)
                m_engine->SetField(193, true, nameOf(catalogue ? catalogue->Item(e.GlassRoofID()) : nullptr));
            // Column 194 has two uses: the window deduction for exterior entries and the adjoining
            // side for interior ones. An entry has one block, so the two cannot collide; glass
            // entries write nothing here.
            if (block == EntryBlock::Exterior)
                m_engine->SetField(194, true, e.OuterWallGlassCalcID() == 1 ? QStringLiteral("窓ガラス面積を差し引く")
                                                                            : QStringLiteral("窓ガラス面積を差し引かない"));
            if (block == EntryBlock::Interior) {
                const QString adjoining = adjoiningText(e, kind);
                if (!adjoining.isNull())
                    m_engine->SetField(194, true, adjoining);
            }
            m_engine->SetField(195, true, e.Width());
            m_engine->SetField(196, true, e.Height());
            m_engine->SetField(197, true, e.SpaceSubTotal());
            if (block == EntryBlock::Exterior)
                m_engine->SetField(198, true, e.OuterWallGlassSpace());
            m_engine->SetField(199, true, e.Space());
            next();
        }
    }
    // Page breaks flush the pages before, so the last page, or the sole page when no room was
    // chosen, is flushed here.
    m_engine->FlushPage();
    m_engine->EndSheet();
}
