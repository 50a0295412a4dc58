/*
 * Fills the numbered fields of a page buffer with the loads of one room's slot. Write stores the
 * slot's data in members, sorts the wall entries with Classify, fixes the six evaluation columns
 * and then works page by page: heading, entry blocks, closing sums on the last page, outdoor air,
 * flush. Load figures for an hour are mostly passed to hourly or peakAndWinter as callbacks, which
 * run after the room load's shared cursor has moved to the column's season and hour. The cursor's
 * slot is set once, in Write, so the private methods depend on being called from there.
 */
#include "output/book/CalcSheetSlotWriter.h"

#include "calc/RangeError.h"
#include "calc/clsLoadConditionData.h"
#include "calc/clsRoomLoad.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookError.h"
#include "output/book/BookPageEngine.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/widgets/NumberFormat.h"

namespace {

using modUtilityMath::RoundOff;

double num(const QString& Text)
{
    return modUtilityMath::ValDouble(Text);
}

// The pattern passes through Latin-1, so it must stay plain ASCII; callers join units such as ㎡ to
// the result instead.
QString fmt(double Value, const char* Format)
{
    return NumberFormat::Apply(Value, QString::fromLatin1(Format));
}

// One match is enough: the list "1,14" satisfies the codes {0, 14} through 14 alone.
bool zonesHold(const QString& Zones, std::initializer_list<std::int32_t> Codes)
{
    for (std::int32_t code : Codes)
        if (modUtilityString::ListContains(Zones, QStringLiteral(","), code))
            return true;
    return false;
}

// One entry's conduction or solar value at the cursor; blank when the
// calculation inputs cannot give it (a construction whose ETD type was taken
// away after the loads were computed), so that one such wall does not stop
// the whole book.
QVariant entryDetail(const std::function<QVariant()>& Value)
{
    // Only RangeError turns into a blank, as an invalid QVariant; any other exception leaves
    // through hourly and ends the run.
    try {
        return Value();
    } catch (const RangeError&) {
        return QVariant();
    }
}

// Hour 0 marks an unused column throughout the class, so it must fail this test just as 25 does.
bool validHour(std::int32_t Hour)
{
    return Hour >= 1 && Hour <= 24;
}

// Trimming removes the joining space when the number or the name is empty.
QString roomText(const clsRoom& Room)
{
    return (Room.Number() + QLatin1Char(' ') + Room.Name()).trimmed();
}

// Returns a reference although the shared_ptr is local, so the catalogue has to keep the wall
// alive while the caller uses it. Position serves only the error text.
const clsWall& construction(const clsRoom& Room, std::int32_t Position, const clsRoomWall& Entry,
                            const clsWalls& Walls)
{
    const std::shared_ptr<clsWall> wall = Walls.Item(Entry.WallID());
    if (!wall)
        throw BookError(91,
            QStringLiteral("室 '%1' の %2 番目の壁体の構造体 (ID %3) が見つかりません。")
                .arg(roomText(Room))
                .arg(Position)
                .arg(Entry.WallID()));
    return *wall;
}

// The dimension text of an entry: width × height in two decimals, empty when
// neither is given; arithmetic typed into a dimension keeps its terms.
QString dimensionText(const clsRoomWall& Entry)
{
    // One given dimension is enough to produce the text. Width 4 and height 2.5 give "4.00×2.50".
    if (Entry.Width().isEmpty() && Entry.Height().isEmpty())
        return QString();
    return CalcSheetSlotWriter::FormatText(Entry.Width(), QStringLiteral("#,##0.00")) + QStringLiteral("×")
           + CalcSheetSlotWriter::FormatText(Entry.Height(), QStringLiteral("#,##0.00"));
}

} // namespace

QString CalcSheetSlotWriter::NormalizeFormulaSigns(const QString& Text)
{
    // The order of the replacements does not matter, because none of the full-width signs contains
    // a character replaced later. "2.5*3-1" becomes "2.5×3－1"; the minus of a negative number is
    // widened too.
    QString text = Text;
    text.replace(QLatin1Char('-'), QStringLiteral("－"));
    text.replace(QLatin1Char('*'), QStringLiteral("×"));
    text.replace(QLatin1Char('+'), QStringLiteral("＋"));
    text.replace(QLatin1Char('/'), QStringLiteral("÷"));
    return text;
}

QString CalcSheetSlotWriter::FormatText(const QString& Text, const QString& Format)
{
    double value = 0;
    // Text that does not parse is returned as typed, so an entry such as a sum is not reduced to a
    // number. "1234.5" with "#,##0.00" gives "1,234.50".
    if (!NumberFormat::ParseDisplayNumber(Text, &value))
        return Text;
    return NumberFormat::Apply(value, Format);
}

QString CalcSheetSlotWriter::EtdTypeText(std::int32_t ETDWallTypeID)
{
    // Each numeral is one UTF-16 unit, so size() is 4 and also serves as the upper bound of the
    // type. Type 3 takes the character at index 2, "Ⅲ".
    static const QString numerals = QStringLiteral("ⅠⅡⅢⅣ");
    if (ETDWallTypeID < 1 || ETDWallTypeID > numerals.size())
        return QString();
    return numerals.mid(ETDWallTypeID - 1, 1);
}

CalcSheetSlotWriter::SlotParts CalcSheetSlotWriter::Classify(const clsRoom& Room, const QString& Zones,
                                                             const clsWalls& Walls)
{
    SlotParts parts;
    const clsRoomWalls& entries = *Room.RoomWalls();
    // Item counts from 1, and these positions are stored as they are; the entry methods later pass
    // them back to Item.
    for (std::int32_t i = 1; i <= entries.Count(); ++i) {
        const clsRoomWall& entry = *entries.Item(i);
        const std::int32_t kind = construction(Room, i, entry, Walls).WallTypeID();
        // Zone codes above 3 select a single direction: the list "5" takes the glass and outer
        // walls whose DirectionID is 2, since 2 + 3 = 5. It takes no inner walls, internal loads
        // or fresh air.
        const std::int32_t directionZone = entry.DirectionID() + 3;
        if (kind == WallTypeWindowGlass) {
            if (zonesHold(Zones, {0, 1, 3, directionZone}))
                parts.Glass.push_back(i);
        } else if (kind == WallTypeOuterWall || kind == WallTypeRoof || kind == WallTypePilotiFloor) {
            // Codes 0, 1 and 3 take these walls whatever their direction; otherwise the entry's
            // own direction code has to be in the list.
            if (zonesHold(Zones, {0, 1, 3, directionZone}))
                parts.Outer.push_back(i);
        } else if (zonesHold(Zones, {0, 1, 2})) {
            // Every kind not named above ends here, ground walls and slabs included. Direction
            // plays no part, and code 3 does not select them.
            parts.Inner.push_back(i);
        }
    }
    parts.Internal = zonesHold(Zones, {0, 1, 2});
    // Fresh air needs its own code: "1" takes walls and internal loads without it, "1,14" takes
    // all three.
    parts.FreshAir = zonesHold(Zones, {0, 14});
    return parts;
}

void CalcSheetSlotWriter::ClearRepeats(BookPageEngine& Engine)
{
    // A glass entry occupies two rows, so its repeats lie at offsets 2, 4 and 6. The blocks below
    // use one row per entry. These steps must match the ones Write passes to its entries helper,
    // or old values would remain on a continued page.
    for (int n = 1; n < GlassPerPage; ++n)
        Engine.ClearFields(101, 134, 2 * n, 0);
    for (int n = 1; n < OuterPerPage; ++n)
        Engine.ClearFields(201, 221, n, 0);
    for (int n = 1; n < InnerPerPage; ++n)
        Engine.ClearFields(301, 320, n, 0);
}

CalcSheetSlotWriter::Columns CalcSheetSlotWriter::columns(std::int32_t Season, const clsRoom& Room,
                                                          std::int32_t Slot) const
{
    Columns c{};
    const std::int32_t type = Room.RoomCondition()->AirConditioningTypeID();
    if (type != 2) {
        // The column follows the position in the list, so a bad print hour leaves a gap instead of
        // moving later hours to the left.
        for (size_t n = 0; n < m_in.CoolingHours.size() && n < 4; ++n)
            if (validHour(m_in.CoolingHours[n]))
                c[n] = {Season, m_in.CoolingHours[n]};
        const std::int32_t peak = Room.LoadMaxTime(Slot, Season);
        if (validHour(peak))
            c[4] = {Season, peak};
    }
    // Only the summer sheet carries the winter column. Type 1 suppresses it, just as type 2
    // suppresses the cooling and peak columns above.
    if (Season == 1 && type != 1) {
        // The peak is used only when there are no heating print hours at all. A first print hour
        // outside 1-24 leaves the column blank and does not fall back to the peak.
        const std::int32_t winter = m_in.HeatingHours.empty() ? Room.LoadMaxTime(Slot, 3) : m_in.HeatingHours.front();
        if (validHour(winter))
            c[5] = {3, winter};
    }
    return c;
}

void CalcSheetSlotWriter::set(int Field, const QVariant& Value) const
{
    // Callers use the field numbers of a block's first row; the row offset that Write sets on the
    // engine leads the value to the current entry's row.
    m_in.Engine->SetField(Field, true, Value);
}

void CalcSheetSlotWriter::hourly(int Base, int Winter, const std::function<QVariant()>& Value) const
{
    clsRoomLoad& load = *m_room->RoomLoad();
    // With Base 107 and Winter 119, the cooling hours go to 107-110, the peak to 111 and the
    // winter value to 119. A zero Base or Winter skips that side, which lets callers fill the two
    // sides separately.
    for (int n = 0; n < 6; ++n) {
        const Column& column = m_columns[size_t(n)];
        if (column.Hour == 0 || (n < 5 && Base == 0) || (n == 5 && Winter == 0))
            continue;
        // The cursor has to move before Value() runs, because the callbacks take no hour and read
        // whatever the cursor points to. It stays at the last column written.
        load.SetActiveSeasonID(column.Season);
        load.SetActiveTime(column.Hour);
        set(n < 5 ? Base + n : Winter, Value());
    }
}

void CalcSheetSlotWriter::peakAndWinter(int Peak, int Winter, const std::function<QVariant()>& Value) const
{
    clsRoomLoad& load = *m_room->RoomLoad();
    // Starts at the peak column, so Peak is the field itself and not a base to count from.
    for (int n = 4; n < 6; ++n) {
        const Column& column = m_columns[size_t(n)];
        const int field = n == 4 ? Peak : Winter;
        if (column.Hour == 0 || field == 0)
            continue;
        load.SetActiveSeasonID(column.Season);
        load.SetActiveTime(column.Hour);
        set(field, Value());
    }
}

void CalcSheetSlotWriter::Write(std::int32_t Season, clsRoom& Room, std::int32_t Slot, const QString& Zones,
                                std::int32_t SeriesID, const QString& SystemName)
{
    // The members must be set before any helper runs, since the helpers take the room, season and
    // slot from here and not as arguments.
    m_season = Season;
    m_room = &Room;
    m_slot = Slot;
    m_seriesID = SeriesID;
    m_systemName = SystemName;
    BookPageEngine& engine = *m_in.Engine;

    const SlotParts parts = Classify(Room, Zones, *m_in.Walls);
    m_internal = parts.Internal;
    // Rounds up without losing the empty case: 4 glass entries give 3 / 4 + 1 = 1 page, 5 give 4 /
    // 4 + 1 = 2. Zero is handled apart because count - 1 would wrap round in size_t.
    auto pagesOf = [](size_t count, int perPage) { return count == 0 ? 1 : int(count - 1) / perPage + 1; };
    const int pages = std::max({1, pagesOf(parts.Glass.size(), GlassPerPage), pagesOf(parts.Outer.size(), OuterPerPage),
                                pagesOf(parts.Inner.size(), InnerPerPage)});
    // hourly and peakAndWinter change only the season and hour, so the slot chosen here holds for
    // all the pages.
    Room.RoomLoad()->SetActiveSeriesIndex(Slot);
    m_columns = columns(Season, Room, Slot);

    for (int page = 0; page < pages; ++page) {
        // The first page uses the buffer as the caller left it, so any blanking before it is up to
        // the caller.
        if (page > 0) {
            engine.NewPage();
            ClearRepeats(engine);
        }
        heading(page, pages);
        // Writes one page's share of a list, starting again at the block's first row. On page 1
        // (the second), glass covers indexes 4 to 7. A list that ended on an earlier page writes
        // nothing.
        auto entries = [&](const std::vector<std::int32_t>& list, int perPage, int step,
                           void (CalcSheetSlotWriter::*entry)(std::int32_t) const) {
            engine.SetRowOffset(0);
            for (size_t i = size_t(page * perPage); i < list.size() && i < size_t((page + 1) * perPage); ++i) {
                (this->*entry)(list[i]);
                engine.SetRowOffset(engine.RowOffset() + step);
            }
        };
        entries(parts.Glass, GlassPerPage, 2, &CalcSheetSlotWriter::glassEntry);
        entries(parts.Outer, OuterPerPage, 1, &CalcSheetSlotWriter::outerEntry);
        entries(parts.Inner, InnerPerPage, 1, &CalcSheetSlotWriter::innerEntry);
        // The offset left by the last entry must be undone, or the sums and outdoor fields would
        // land on shifted rows.
        engine.SetRowOffset(0);
        // The inputs come before the totals, because totals reads fields 401 and 1101 back to
        // decide whether to print temperature differences.
        if (page == pages - 1) {
            if (parts.Internal)
                internalGains();
            if (parts.FreshAir)
                freshAirInputs();
            totals(parts);
        }
        // Comes after the totals and sets its own cursor position, then the finished page is
        // flushed before the next NewPage.
        outdoorAndStorage();
        engine.FlushPage();
    }
}

void CalcSheetSlotWriter::heading(std::int32_t Page, std::int32_t Pages) const
{
    const clsRoom& room = *m_room;
    const clsRoomCondition& condition = *room.RoomCondition();
    const std::int32_t type = condition.AirConditioningTypeID();
    QString name = room.Name();
    // Both suffixes can appear together: slot 2 on the first of three pages prints the name
    // followed by " (その2) [1/3]".
    if (room.SeriesIndexCount() >= 2)
        name += QStringLiteral(" (その%1)").arg(m_slot);
    if (Pages != 1)
        name += QStringLiteral(" [%1/%2]").arg(Page + 1).arg(Pages);
    set(1, room.Number());
    set(2, name);
    // A negative series ID means that field 3 is not written at all.
    if (m_seriesID >= 0)
        set(3, m_systemName);
    set(5, room.FloorName());
    set(6, num(room.Space()));
    set(7, room.FloorHeight());
    set(8, room.CeilingHeight());
    set(9, room.Volume());
    // The count that the system totals multiply by.
    set(10, clsExportPrintExcelBook::StoredWholeNumber(room.IdenticalRooms()));
    set(11, condition.RoomTempDB(m_season));
    set(12, condition.RoomTempRH(m_season));
    set(13, condition.RoomTempX(m_season));
    set(14, m_season == 1 ? condition.RoomTempDB(3) : QString());
    set(15, m_season == 1 ? condition.RoomTempRH(3) : QString());
    set(16, m_season == 1 ? condition.RoomTempX(3) : QString());
    const auto hourText = [](std::int32_t hour) { return QString::number(hour) + QStringLiteral("時"); };
    // Each hour label goes into two fields, 21 + n and 26 + n, with the peak in 25 and 30. Winter
    // has the single field 31.
    if (type != 2) {
        for (int n = 0; n < 4; ++n)
            if (m_columns[size_t(n)].Hour) {
                set(21 + n, hourText(m_columns[size_t(n)].Hour));
                set(26 + n, hourText(m_columns[size_t(n)].Hour));
            }
        if (m_columns[4].Hour) {
            set(25, hourText(m_columns[4].Hour));
            set(30, hourText(m_columns[4].Hour));
        }
    }
    if (m_columns[5].Hour)
        set(31, hourText(m_columns[5].Hour));
}

void CalcSheetSlotWriter::kAndArea(const clsWall& Wall, std::int32_t Season, double Area, int Field) const
{
    set(Field, Wall.K(Season));
    set(Field + 1, RoundOff(num(Wall.K(Season)) * Area, 1));
}

void CalcSheetSlotWriter::conductionHours(const clsRoomWall& Entry, int DeltaT, int Load, int WinterDeltaT,
                                          int WinterLoad) const
{
    clsRoomLoad& load = *m_room->RoomLoad();
    // The detail is looked up inside the callback so that it is computed anew for each column;
    // fetched beforehand, it would repeat one hour's value in all of them.
    hourly(DeltaT, WinterDeltaT,
           [&] { return entryDetail([&] { return QVariant(load.WallConductionDetail(Entry).TempDiff); }); });
    hourly(Load, WinterLoad, [&] { return entryDetail([&] { return QVariant(load.WallConductionDetail(Entry).Load); }); });
}

void CalcSheetSlotWriter::glassEntry(std::int32_t Position) const
{
    const clsRoomWall& entry = *m_room->RoomWalls()->Item(Position);
    const clsWall& wall = construction(*m_room, Position, entry, *m_in.Walls);
    clsRoomLoad& load = *m_room->RoomLoad();
    const double area = num(entry.Space());
    const auto gain = [&] { return entryDetail([&] { return QVariant(load.GlassSolarDetail(entry).Gain); }); };
    const auto solar = [&] { return entryDetail([&] { return QVariant(load.GlassSolarDetail(entry).Load); }); };
    set(101, m_in.DirectionNames->value(entry.DirectionID()));
    set(102, wall.Name());
    set(103, NormalizeFormulaSigns(dimensionText(entry)));
    set(104, entry.Space());
    // The net area is rounded before the SC product uses it, so the printed figures agree. Area
    // 12.3 at a rate of 0.8 gives 9.84, shown as 9.8, and SC 0.5 then gives 4.9.
    const double net = RoundOff(area * num(wall.NetGlassRate()), 1);
    set(121, FormatText(entry.Space(), QStringLiteral("#,##0.0")) + QStringLiteral(" × ")
                 + FormatText(wall.NetGlassRate(), QStringLiteral("#,##0.00")));
    set(122, net);
    if (m_room->RoomCondition()->AirConditioningTypeID() != 2) {
        kAndArea(wall, m_season, area, 105);
        set(123, wall.SC(m_season));
        set(124, RoundOff(num(wall.SC(m_season)) * net, 1));
    }
    conductionHours(entry, 107, 112, 0, 0);
    // The zero winter field leaves the solar gain and load out of the winter column; glass shows
    // conduction only there.
    hourly(125, 0, gain);
    hourly(130, 0, solar);
    // K and the product are looked up again for season 3, as they may differ from those of the
    // sheet's season. Only the winter fields are passed, so the cooling values above stay as
    // written.
    if (m_columns[5].Hour) {
        kAndArea(wall, 3, area, 117);
        conductionHours(entry, 0, 0, 119, 120);
    }
}

void CalcSheetSlotWriter::outerEntry(std::int32_t Position) const
{
    const clsRoomWall& entry = *m_room->RoomWalls()->Item(Position);
    const clsWall& wall = construction(*m_room, Position, entry, *m_in.Walls);
    const double area = num(entry.Space());
    set(201, m_in.DirectionNames->value(entry.DirectionID()));
    set(202, wall.Name());
    set(203, EtdTypeText(wall.ETDWallTypeID()));
    QString dimensions = dimensionText(entry);
    // The glass area is shown as a deduction, for example "4.00×3.00－2.5". An entry without
    // dimensions gets no deduction, which would otherwise stand alone.
    if (!dimensions.isEmpty() && entry.OuterWallGlassCalcID() == 1)
        dimensions += QStringLiteral("－") + FormatText(entry.OuterWallGlassSpace(), QStringLiteral("#,##0.0"));
    set(204, NormalizeFormulaSigns(dimensions));
    set(205, entry.Space());
    if (m_room->RoomCondition()->AirConditioningTypeID() != 2)
        kAndArea(wall, m_season, area, 206);
    conductionHours(entry, 208, 213, 0, 0);
    if (m_columns[5].Hour) {
        kAndArea(wall, 3, area, 218);
        conductionHours(entry, 0, 0, 220, 221);
    }
}

void CalcSheetSlotWriter::innerEntry(std::int32_t Position) const
{
    const clsRoomWall& entry = *m_room->RoomWalls()->Item(Position);
    const clsWall& wall = construction(*m_room, Position, entry, *m_in.Walls);
    const double area = num(entry.Space());
    const std::int32_t kind = wall.WallTypeID();
    const bool ground = kind == WallTypeUndergroundWall || kind == WallTypeSlabOnGrade;
    bool kMode = true;
    set(301, wall.Name());
    set(304, entry.Space());
    // A ground entry with GroundTempID 0 shows a fixed note in place of its dimensions and has no
    // depth. kMode false makes the winter block below take K from CalcGroundTemp.
    if (ground && entry.GroundTempID() == 0) {
        set(303, QStringLiteral("(外気接周長計算)"));
        set(302, QString());
        kMode = false;
    } else {
        set(303, NormalizeFormulaSigns(dimensionText(entry)));
        if (ground) {
            // The steps are uneven after 6m: ID 7 is "8m" and ID 8 is "10m". An ID outside 1-8
            // prints the prefix without a depth.
            static const char* const depths[] = {"1m", "2m", "3m", "4m", "5m", "6m", "8m", "10m"};
            const std::int32_t id = entry.GroundTempID();
            set(302, QStringLiteral("深さ ") + (id >= 1 && id <= 8 ? QString::fromLatin1(depths[id - 1]) : QString()));
        }
    }
    // Ground walls and slabs get no cooling or peak values; their figures appear in the winter
    // column only.
    if (!ground) {
        if (m_room->RoomCondition()->AirConditioningTypeID() != 2)
            kAndArea(wall, m_season, area, 305);
        conductionHours(entry, 307, 312, 0, 0);
    }
    if (m_columns[5].Hour) {
        if (kMode) {
            kAndArea(wall, 3, area, 317);
        } else {
            const clsLoadConditionData* conditions = m_in.Rooms->LoadConditionData();
            if (!conditions)
                throw BookError(91, QStringLiteral("計算条件が用意されていません。"));
            // This K depends on the soil conductivity of the calculation conditions, which is why
            // missing conditions stop the run here. Field 317 gets it unrounded, and only the
            // product is rounded.
            const double k = wall.CalcGroundTemp(conditions->SoilConductivity());
            set(317, k);
            set(318, RoundOff(area * k, 1));
        }
        conductionHours(entry, 0, 0, 319, 320);
    }
}

void CalcSheetSlotWriter::internalGains() const
{
    const clsRoom& room = *m_room;
    const clsRoomCondition& condition = *room.RoomCondition();
    clsRoomLoad& load = *room.RoomLoad();
    const bool summer = m_season == 1;
    const clsLoadConditionData* conditions = m_in.Rooms->LoadConditionData();
    if (!conditions)
        throw BookError(91, QStringLiteral("計算条件が用意されていません。"));

    // Infiltration of cooling (k 1) and heating (k 2).
    for (std::int32_t k = 1; k <= (summer ? 2 : 1); ++k) {
        // Both texts start empty and are set even so, which leaves 401 or 402 blank when the
        // chosen method has no input. The local name hourly hides the member function inside this
        // loop.
        QString volume;
        QString hourly;
        const QString litres = fmt(room.DraftAirVolume(k, 2), "#,##0.0");
        switch (condition.DraftCalcTypeID()) {
        case 0:
            if (!condition.DraftValue(k).isEmpty())
                volume = litres;
            break;
        case 1:
            // Shows the terms before the result, such as "0.28× 50.0m3× 0.5回/h ＝ " followed by the
            // stored volume. The result is read from the room and not computed from these terms.
            if (!condition.DraftVentilationCount(k).isEmpty())
                volume = QStringLiteral("0.28× ") + fmt(num(room.Volume()), "#,##0.0") + QStringLiteral("m3× ")
                         + fmt(num(condition.DraftVentilationCount(k)), "#,##0.0") + QStringLiteral("回/h")
                         + QStringLiteral(" ＝ ") + litres;
            break;
        case 2:
            if (!condition.DraftOtherValue(k).isEmpty())
                volume = litres;
            break;
        default:
            break;
        }
        if (!volume.isEmpty())
            hourly = fmt(room.DraftAirVolume(k, 1), "#,##0.0");
        set(400 + k, volume);
        set(415 + k, hourly);
    }

    // Lighting of fluorescent lamps (j 1) and other lamps (j 2).
    for (std::int32_t j = 1; j <= 2; ++j) {
        QString text;
        // A density takes precedence over a fixed wattage. With neither, the lamp kind is skipped
        // and its two fields are left untouched.
        if (!condition.LightDensity(j).isEmpty())
            text = fmt(num(condition.LightDensity(j)), "#,##0.0") + QStringLiteral("W/㎡× ")
                   + fmt(num(room.Space()), "#,##0.0") + QStringLiteral("㎡");
        else if (!condition.LightValue(j).isEmpty())
            text = fmt(num(condition.LightValue(j)), "#,##0") + QStringLiteral("W");
        else
            continue;
        text += QStringLiteral("× ") + fmt(num(condition.LightDelayCoefficient(j)), "#,##0.00");
        const double removed = num(condition.LightRemoveCoefficient(j));
        // The removal term appears only when it changes something: 0.2 adds "× (1－0.20)", zero
        // adds nothing. Lamp kind 1 then fills fields 501 and 502, kind 2 fills 503 and 504.
        if (removed != 0)
            text += QStringLiteral("× (1－") + fmt(removed, "#,##0.00") + QStringLiteral(")");
        text += j == 1 ? QStringLiteral("× 1.16") : QStringLiteral("× 1");
        set(499 + 2 * j, text);
        set(500 + 2 * j, QStringLiteral("＝ ") + fmt(load.LightingLoad(j), "#,##0"));
    }
    if (summer)
        set(505, conditions->HeatingGainRate(1));

    // Occupants.
    if (room.RoomHumanCount() != 0) {
        set(601, room.RoomHumanCount());
        set(602, num(condition.HumanWorkStateValue(m_season, 1)));
        set(603, num(condition.HumanWorkStateValue(m_season, 2)));
        // The season 3 occupant values accompany the winter column, so they are confined to the
        // summer sheet like that column.
        if (summer) {
            set(604, num(condition.HumanWorkStateValue(3, 1)));
            set(605, num(condition.HumanWorkStateValue(3, 2)));
        }
    }
    if (summer)
        set(606, conditions->HeatingGainRate(2));

    // Equipment per floor area (kind 1) and per room (kind 2).
    for (std::int32_t kind = 1; kind <= 2; ++kind)
        for (std::int32_t i = 1; i <= 2; ++i) {
            if (condition.ApplianceValue(kind, i).isEmpty())
                continue;
            // The stored rate is a percentage: 75 becomes 0.75. Kind 1 writes to 701 and 702, kind
            // 2 to 703 and 704, and an empty value leaves its field alone.
            const double rate = RoundOff(num(condition.ApplianceWorkingRate(kind, i)) / 100, 2);
            const double value = num(condition.ApplianceValue(kind, i));
            QString text = kind == 1 ? fmt(value, "#,##0.0") + QStringLiteral("W/㎡× ")
                                           + fmt(num(room.Space()), "#,##0.0") + QStringLiteral("㎡× ")
                                     : fmt(value, "#,##0") + QStringLiteral("W× ");
            text += fmt(rate, "#,##0.00") + QStringLiteral(" ＝ ") + fmt(load.ApplianceLoad(kind, i), "#,##0");
            set(kind == 1 ? 700 + i : 702 + i, text);
        }
    if (summer)
        set(705, conditions->HeatingGainRate(3));

    const DirHeatStoreData storage = room.DirHeatStoreValues();
    if (summer && storage.HasValues)
        set(801, storage.UnitLoad);
    set(1001, m_in.Rooms->InnerSHIncreaseCoefficient(1));
    if (summer)
        set(1002, m_in.Rooms->InnerSHIncreaseCoefficient(2));
}

void CalcSheetSlotWriter::freshAirInputs() const
{
    const clsRoom& room = *m_room;
    const clsRoomCondition& condition = *room.RoomCondition();
    // One filled value is enough to go on. With both empty, field 1101 stays unwritten, and totals
    // then omits the temperature difference at 1108.
    if (condition.FreshAirValue(1).isEmpty() && condition.FreshAirValue(2).isEmpty())
        return;
    set(1101, room.FreshAirVolume(2));
    set(1102, room.FreshAirVolume(1));
    if (condition.HeatExchangeAppStateID() == 1) {
        set(1103, num(condition.HeatExchangeRate(1, 1)));
        set(1105, num(condition.HeatExchangeRate(1, 2)));
        // The second set of exchange rates goes between the first, in 1104 and 1106, and only on
        // the summer sheet.
        if (m_season == 1) {
            set(1104, num(condition.HeatExchangeRate(2, 1)));
            set(1106, num(condition.HeatExchangeRate(2, 2)));
        }
    }
}

void CalcSheetSlotWriter::totals(const SlotParts& Parts) const
{
    clsRoomLoad& load = *m_room->RoomLoad();
    BookPageEngine& engine = *m_in.Engine;
    const double space = num(m_room->Space());

    // A subtotal is written only if the slot has entries of that group. The test covers the whole
    // slot, so a group that ended on an earlier page still gets its sum here.
    if (!Parts.Glass.empty())
        hourly(135, 140, [&] { return load.WallLoad(1); });
    if (!Parts.Outer.empty())
        hourly(222, 227, [&] { return load.WallLoad(2); });
    if (!Parts.Inner.empty())
        hourly(321, 326, [&] { return load.WallLoad(3); });

    if (Parts.Internal) {
        // Reads back the infiltration text set by internalGains; the temperature difference is
        // shown only beside a volume.
        if (!engine.GetField(401, true).toString().isEmpty())
            hourly(404, 0, [&] { return load.TempDiff(); });
        hourly(409, 415, [&] { return load.Draft(1); });
        // For infiltration, fresh air and the sums, index 1 is shown at every hour and index 2 at
        // the peak and in winter only.
        peakAndWinter(403, 414, [&] { return load.Draft(2); });
        peakAndWinter(510, 511, [&] { return load.Light(); });
        peakAndWinter(612, 614, [&] { return load.Human(1); });
        peakAndWinter(607, 613, [&] { return load.Human(2); });
        peakAndWinter(711, 713, [&] { return load.Appliance(1); });
        peakAndWinter(706, 712, [&] { return load.Appliance(2); });
        // A zero peak field restricts the heat-storage load to the winter column.
        peakAndWinter(0, 802, [&] { return load.DirHeatStore(); });
    }

    if (!Parts.Glass.empty() || !Parts.Outer.empty() || !Parts.Inner.empty() || Parts.Internal) {
        hourly(902, 908, [&] { return load.InnerTotal(1); });
        peakAndWinter(901, 907, [&] { return load.InnerTotal(2); });
        hourly(1004, 1010, [&] { return load.RoomInnerTotal(1); });
        peakAndWinter(1003, 1009, [&] { return load.RoomInnerTotal(2); });
        // Guards the division when the floor area is zero. A load of 5230 over 36 gives 145.3
        // here.
        if (space != 0) {
            hourly(1012, 1018, [&] { return RoundOff(load.RoomInnerTotal(1) / space, 1); });
            peakAndWinter(1011, 1017, [&] { return RoundOff(load.RoomInnerTotal(2) / space, 1); });
        }
    }

    if (Parts.FreshAir) {
        if (!engine.GetField(1101, true).toString().isEmpty())
            hourly(1108, 0, [&] { return load.TempDiff(); });
        hourly(1113, 1119, [&] { return load.FreshAir(1); });
        peakAndWinter(1107, 1118, [&] { return load.FreshAir(2); });
    }

    // These totals do not depend on which parts the slot has, so even a slot with no wall entries
    // gets them.
    hourly(1202, 1208, [&] { return load.TotalLoad(1); });
    peakAndWinter(1201, 1207, [&] { return load.TotalLoad(2); });
    hourly(1209, 1214, [&] { return load.RoomInnerTotal(3); });
    hourly(1215, 1220, [&] { return load.FreshAir(3); });
    hourly(1221, 1226, [&] { return load.TotalLoad(3); });
    // The total per floor area is rounded to a whole number, unlike the one decimal used for the
    // room totals above: 5230 over 36 gives 145.
    if (space > 0)
        hourly(1227, 1232, [&] { return RoundOff(load.TotalLoad(3) / space, 0); });
}

void CalcSheetSlotWriter::outdoorAndStorage() const
{
    const clsRoom& room = *m_room;
    const clsRoomCondition& condition = *room.RoomCondition();
    clsRoomLoad& load = *room.RoomLoad();
    // The earlier steps leave the cursor at whichever column they wrote last, so it is set again
    // here. Without a valid peak hour, fields 1301 to 1303 stay as they are.
    if (condition.AirConditioningTypeID() != 2 && m_columns[4].Hour) {
        load.SetActiveSeasonID(m_columns[4].Season);
        load.SetActiveTime(m_columns[4].Hour);
        set(1301, load.OutdoorCondition().X);
        set(1302, condition.RoomTempX(m_season));
        set(1303, load.HumidityDiff());
    }
    // Column 5 has an hour only on the summer sheet, so no season test is needed. The cursor must
    // be on season 3 before the outdoor values and differences are read.
    if (m_columns[5].Hour) {
        load.SetActiveSeasonID(3);
        load.SetActiveTime(m_columns[5].Hour);
        set(1304, condition.RoomTempX(3));
        set(1305, load.OutdoorCondition().X);
        set(1306, load.HumidityDiff());
        set(1307, num(condition.RoomTempDB(3)));
        set(1308, load.OutdoorCondition().DB);
        set(1309, load.TempDiff());
    }
    const DirHeatStoreData storage = room.DirHeatStoreValues();
    // The storage factors belong to the slot that takes the internal loads, so the room's other
    // slots leave them out.
    if (m_season == 1 && m_internal && storage.HasValues) {
        set(1310, storage.BaseValue);
        set(1311, storage.ChartFactor);
        set(1312, storage.DirectionValue);
        set(1313, storage.DirectionCoefficient);
        set(1314, storage.DepthFactor);
        set(1315, storage.PreheatFactor);
    }
}
