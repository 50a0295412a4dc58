// The report-book run: the common indoor-condition templates (kind 15) and
// the infiltration rows of the door-opening and window method (kind 21).
//
// Kind 15 "共通室内条件": every template as one block, two blocks to a page,
// the template with ID 1 first. While the autumn switch is on the autumn
// variant is used under the plain name.
//
// Kind 21 "すきま風 扉開閉・窓面積法": every room whose infiltration is
// computed from door and window rows, one block of 14 rows each, four blocks
// to a page. A block holds DoorRows door rows per season and WindowRows window
// rows; a room with more rows than that continues in further blocks (its
// name then ends in "[block/blocks]"), so no row ever runs into the next
// room's block, and a new page blanks every row of all four blocks.
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "output/book/BookTitles.h"

#include <QCoreApplication>

#include <algorithm>

// The indoor-condition fields at the current row: Base + 11 to Base + 77.
// The autumn temperatures only while the autumn switch is on; of the
// infiltration values only those of the condition's method.
void clsExportPrintExcelBook::setConditionFields(const clsRoomCondition& Condition, std::int32_t Base)
{
    // Base shifts the whole field block, so the same code can fill a template whose condition
    // fields start at other numbers. The row comes from the engine's row offset, which the caller
    // sets beforehand.
    auto set = [&](int field, const QVariant& value) { m_engine->SetField(Base + field, true, value); };
    set(11, Condition.AirConditioningTime(1));
    set(12, Condition.AirConditioningTime(2));
    set(13, m_holidayNames.value(Condition.AirConditioningPauseDayID()));
    set(14, m_airConditioningModeNames.value(Condition.AirConditioningTypeID()));
    // ID 0, a model without schedules and an ID that is not found all print the same "not used"
    // text.
    const std::int32_t schedule = Condition.IndoorHeatScheduleID();
    const clsIndoorHeatSchedules* schedules = ProjectModel::Current().IndoorHeatSchedules.get();
    const auto named = schedule != 0 && schedules ? schedules->Item(schedule) : nullptr;
    set(15, named ? named->Name() : QStringLiteral("(使用しない)"));
    for (std::int32_t season = 1; season <= 3; ++season) {
        if (season == 2 && !AutumnSwitch)
            continue;
        // Three fields per season: 21 to 23 for season 1, 24 to 26 for autumn, 27 to 29 for season
        // 3. Skipping autumn leaves its fields untouched and does not move those of season 3.
        const int field = 21 + 3 * (season - 1);
        set(field, Condition.RoomTempDB(season));
        set(field + 1, Condition.RoomTempRH(season));
        set(field + 2, Condition.RoomTempX(season));
    }
    const std::int32_t draft = Condition.DraftCalcTypeID();
    set(31, m_draftMethodNames.value(draft));
    // Each method has its own pair of fields: 32 and 33 for method 1, 34 and 35 for method 0, 36
    // and 37 for method 2. Any other method writes no value here.
    for (std::int32_t i = 1; i <= 2; ++i) {
        if (draft == 1)
            set(31 + i, Condition.DraftVentilationCount(i));
        else if (draft == 0)
            set(33 + i, Condition.DraftValue(i));
        else if (draft == 2)
            set(35 + i, Condition.DraftOtherValue(i));
    }
    for (std::int32_t kind = 1; kind <= 2; ++kind) {
        // Four fields per kind: 41 to 44 for the first, 45 to 48 for the second.
        const int field = 41 + 4 * (kind - 1);
        set(field, Condition.LightDensity(kind));
        set(field + 1, Condition.LightValue(kind));
        set(field + 2, Condition.LightDelayCoefficient(kind));
        set(field + 3, Condition.LightRemoveCoefficient(kind));
    }
    set(51, Condition.HumanDensity());
    set(52, Condition.HumanOccupantSpace());
    set(53, Condition.HumanCount());
    set(54, m_humanHeatNames.value(Condition.HumanWorkStateID()));
    // Fields 55 to 60, two per season; season 3, sub 2 gives 55 + 4 + 1 = 60. Unlike the
    // temperatures, the season 2 values are written whatever the autumn switch says.
    for (std::int32_t season = 1; season <= 3; ++season)
        for (std::int32_t sub = 1; sub <= 2; ++sub)
            set(55 + 2 * (season - 1) + (sub - 1), Condition.HumanWorkStateValue(season, sub));
    for (std::int32_t kind = 1; kind <= 2; ++kind)
        for (std::int32_t sub = 1; sub <= 2; ++sub) {
            // Value and working rate sit side by side: kind 1 takes 61 to 64, kind 2 takes 65 to
            // 68. Kind 2, sub 1 gives 61 + 4 + 0 = 65 for the value and 66 for the rate.
            const int field = 61 + 4 * (kind - 1) + 2 * (sub - 1);
            set(field, Condition.ApplianceValue(kind, sub));
            set(field + 1, Condition.ApplianceWorkingRate(kind, sub));
        }
    set(71, Condition.FreshAirValue(1));
    set(72, Condition.FreshAirValue(2));
    // The four exchange rates are written only for state 1. State 0 prints just its text, and any
    // other state writes nothing in 73 to 77.
    const std::int32_t exchange = Condition.HeatExchangeAppStateID();
    if (exchange == 0)
        set(73, QStringLiteral("適用しない"));
    else if (exchange == 1) {
        set(73, QStringLiteral("適用する"));
        set(74, Condition.HeatExchangeRate(1, 1));
        set(75, Condition.HeatExchangeRate(1, 2));
        set(76, Condition.HeatExchangeRate(2, 1));
        set(77, Condition.HeatExchangeRate(2, 2));
    }
}

// --- Kind 15: common indoor conditions ---------------------------------------

void clsExportPrintExcelBook::PrintCommonConditions(bool Selected)
{
    QString plain, twin;
    if (!modelSheets(15, Selected, plain, twin))
        return;
    keepSeasonSheet(plain, twin, true);
    // The second block of a page stands this many rows below the first.
    constexpr int BlockRows = 28;
    // Writes one template at the current row offset and leaves the offset alone; moving on is up
    // to the loops below. A template without a condition prints its name only.
    auto block = [&](const clsRoomCommon& common) {
        m_engine->SetField(1, true, common.Name());
        if (common.RoomCondition())
            setConditionFields(*common.RoomCondition(), 0);
    };
    m_engine->SetRowOffset(0);
    int written = 0;
    const clsRoomCommons* commons = ProjectModel::Current().RoomCommons.get();
    if (commons) {
        // The template with ID 1 is searched for first, wherever it stands in the list, and the
        // second loop skips that ID so that it is not printed again.
        for (const auto& common : *commons)
            if (common->ID() == 1) {
                block(*common);
                m_engine->SetRowOffset(m_engine->RowOffset() + BlockRows);
                written = 1;
                break;
            }
        for (const auto& common : *commons) {
            if (common->ID() == 1)
                continue;
            // The parity of written gives the place on the page: an even count means the next
            // block opens a page. A count of 0 is excluded, since without a template 1 the first
            // block would otherwise be preceded by a blank page.
            if (written % 2 == 0 && written >= 2) {
                m_engine->FlushPage();
                m_engine->NewPage();
                m_engine->ClearFields(1, 77, BlockRows, 0);
            }
            block(*common);
            // An even count before the increment means that the upper block was just written, so
            // the offset goes down to the lower one.
            if (written % 2 == 0)
                m_engine->SetRowOffset(m_engine->RowOffset() + BlockRows);
            ++written;
        }
    }
    // The loop flushes a page only when another block follows, so the last page, full or half
    // full, is written here. With no templates at all this still puts out the sheet without
    // blocks.
    m_engine->FlushPage();
    m_engine->EndSheet();
}

// --- Kind 21: infiltration by door opening and window area -------------------

namespace {

// The block geometry of the infiltration sheet's template.
constexpr int BlockRows = 14;
// The blocks of a page start at row offsets 0, 14, 28 and 42.
constexpr int BlocksPerPage = 4;
// The door rows of both seasons share these rows side by side, so the longer of the two lists
// decides how many blocks the doors need.
constexpr int DoorRows = 3;
constexpr int WindowRows = 4;

} // namespace

// Works in two passes: the first picks the rooms and counts their blocks, because the page total
// must be known for the title of page 1; the second writes the blocks. Both must divide the rows
// in the same way, or the totals in the titles and room names no longer fit what is printed.
void clsExportPrintExcelBook::PrintInfiltrationSheet(bool Selected)
{
    QString name;
    if (!beginModelSheet(21, Selected, name))
        return;
    const clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!rooms || rooms->Count() == 0) {
        // Without rooms the title is the bare sheet name. Rooms of which none uses this method
        // take the normal path instead and give one page without blocks.
        m_engine->SetField(51, false, name);
        m_engine->FlushPage();
        m_engine->EndSheet();
        return;
    }
    // The rooms whose infiltration is the door and window method, with the
    // number of blocks each takes.
    struct Listed
    {
        std::shared_ptr<clsRoom> room;
        int blocks = 1;
    };
    std::vector<Listed> listed;
    int totalBlocks = 0;
    for (const auto& room : *rooms) {
        const auto& condition = room->RoomCondition();
        // The same test guarantees the second pass a condition for every listed room, which is why
        // it dereferences the pointer unchecked.
        if (!condition || condition->DraftCalcTypeID() != 2)
            continue;
        const int method = condition->DraftWindowCalcTypeID();
        // Each quotient rounds up, and the longest list decides. With 7 and 2 door rows and 5
        // window rows the parts are 9 / 3 = 3, 4 / 3 = 1 and 8 / 4 = 2, so the room takes 3
        // blocks. The leading 1 gives a room without any rows a block with its number and name.
        // Only the window rows of the chosen window method count.
        const int blocks = std::max({1, (condition->DraftDoorCount(1) + DoorRows - 1) / DoorRows,
                                     (condition->DraftDoorCount(2) + DoorRows - 1) / DoorRows,
                                     (condition->DraftWindowCount(method) + WindowRows - 1) / WindowRows});
        listed.push_back({room, blocks});
        totalBlocks += blocks;
    }
    // Rounds up as well: 9 blocks give 12 / 4 = 3 pages. Blocks of different rooms share pages, so
    // the sum is rounded and not each room.
    const int pages = std::max(1, (totalBlocks + BlocksPerPage - 1) / BlocksPerPage);
    // The page number is read when the lambda runs, so after a page change it must be called
    // behind NewPage.
    auto title = [&] { m_engine->SetField(51, false, BookTitles::PageTitle(name, m_engine->PageCount(), pages)); };
    title();

    int written = 0;
    for (const Listed& entry : listed) {
        // Lets pending events run between rooms, so that the program keeps responding during a
        // long list. The shared pointers in listed keep the rooms alive meanwhile, and the
        // references below are taken only afterwards.
        QCoreApplication::processEvents();
        const clsRoom& room = *entry.room;
        const clsRoomCondition& condition = *room.RoomCondition();
        const int method = condition.DraftWindowCalcTypeID();
        // Window method 1 works by window area, any other by gap length. The choice decides both
        // the code names, entries 0 to 2 or 3 to 5, and the captions further down.
        const bool area = method == 1;
        const CodeDictionary& shapes = m_windowCodeNames[area ? 0 : 3];
        const CodeDictionary& airtightness = m_windowCodeNames[area ? 1 : 4];
        const CodeDictionary& winds = m_windowCodeNames[area ? 2 : 5];
        for (int part = 0; part < entry.blocks; ++part) {
            // Checked per block and not per room, so a room with several blocks can continue on
            // the next page. The old page must be flushed before NewPage and the clearing touch
            // the buffer.
            if (written > 0 && written % BlocksPerPage == 0) {
                m_engine->FlushPage();
                m_engine->NewPage();
                for (int b = 0; b < BlocksPerPage; ++b) {
                    const int top = BlockRows * b;
                    if (b > 0)
                        m_engine->ClearFields(1, 40, top, 0);
                    // A field number names a cell in the first row of a block, so the rows below
                    // are reached by shifting the offset. In the block at 14, doors are cleared at
                    // 15 and 16 and windows at 15 to 17.
                    for (int r = 1; r < DoorRows; ++r) {
                        m_engine->ClearFields(11, 14, top + r, 0);
                        m_engine->ClearFields(21, 23, top + r, 0);
                    }
                    for (int r = 1; r < WindowRows; ++r)
                        m_engine->ClearFields(34, 40, top + r, 0);
                }
                title();
            }
            // Block number 5, counted from 0 over all rooms, stands at 14 * (5 % 4) = 14, the
            // second place on its page.
            const int top = BlockRows * (written % BlocksPerPage);
            m_engine->SetRowOffset(top);
            m_engine->SetField(1, true, room.Number());
            m_engine->SetField(2, true, BookTitles::PageTitle(room.Name(), part + 1, entry.blocks));
            // The index i runs through the room's whole list from 0, and the row is i less the
            // rows of earlier blocks. With 7 rows, part 1 writes i = 3 to 5 on rows 0 to 2 and
            // part 2 only i = 6 on row 0. A list that ended in an earlier block writes nothing.
            for (int i = part * DoorRows; i < condition.DraftDoorCount(1) && i < (part + 1) * DoorRows; ++i) {
                const DraftDoorData door = condition.DraftDoorItem(1, i);
                m_engine->SetRowOffset(top + i - part * DoorRows);
                m_engine->SetField(11, true, door.Value);
                m_engine->SetField(12, true, door.IndoorsHumanCount);
                m_engine->SetField(13, true, door.DoorCount);
                m_engine->SetField(14, true, door.Note);
            }
            for (int i = part * DoorRows; i < condition.DraftDoorCount(2) && i < (part + 1) * DoorRows; ++i) {
                const DraftDoorData door = condition.DraftDoorItem(2, i);
                m_engine->SetRowOffset(top + i - part * DoorRows);
                m_engine->SetField(21, true, door.Value);
                m_engine->SetField(22, true, door.DoorCount);
                m_engine->SetField(23, true, door.Note);
            }
            const int windows = condition.DraftWindowCount(method);
            // The door loops leave the offset on their last row, so it goes back to the top of the
            // block before the captions are written.
            m_engine->SetRowOffset(top);
            // Captions appear only in blocks that hold window rows: with 5 windows, parts 0 and 1
            // get them, while a part 2 needed for doors alone does not.
            if (windows > part * WindowRows) {
                m_engine->SetField(33, true, area ? QStringLiteral("窓面積法") : QStringLiteral("すきま長法"));
                m_engine->SetField(31, true, area ? QStringLiteral("すきま風量 [L/(㎡・s)]") : QStringLiteral("すきま風量 [L/(ｍ・s)]"));
                m_engine->SetField(32, true, area ? QStringLiteral("窓面積 [㎡]") : QStringLiteral("すきま長 [ｍ]"));
            }
            for (int k = part * WindowRows; k < windows && k < (part + 1) * WindowRows; ++k) {
                const DraftWindowData window = condition.DraftWindowItem(method, k);
                m_engine->SetRowOffset(top + k - part * WindowRows);
                m_engine->SetField(34, true, shapes.value(window.ShapeID));
                m_engine->SetField(35, true, airtightness.value(window.AirtightnessID));
                m_engine->SetField(36, true, winds.value(window.WindVelocityID1) + QStringLiteral(" m/s"));
                m_engine->SetField(37, true, winds.value(window.WindVelocityID2) + QStringLiteral(" m/s"));
                m_engine->SetField(38, true, window.Value1);
                m_engine->SetField(39, true, window.Value2);
                m_engine->SetField(40, true, window.Quantity);
            }
            // Counts blocks, also those with few or no rows, since page breaks and block positions
            // both follow from this number.
            ++written;
        }
    }
    // Takes back the offset left by the last row written, so that it does not carry over beyond
    // this sheet's blocks.
    m_engine->SetRowOffset(0);
    m_engine->FlushPage();
    m_engine->EndSheet();
}
