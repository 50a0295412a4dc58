/*
 * Computes the heating and cooling loads of one room hour by hour and keeps them as records
 * addressed by slot, season and hour. Calculate fills one slot: slot 0 from the room's walls, air
 * volumes and internal heat, every other slot from the finished records of slot 0 and a list of
 * zones, so slot 0 has to be run first. SetSeason and then SetHour put the temperatures and
 * differences of the moment into members that the component methods read. The condition data
 * behind m_snapshot is only borrowed for a run or a detail query. Load, Save and Delete deal with
 * the room's table rows, and the getters read the record under the active slot, season and hour.
 */
#include "calc/clsRoomLoad.h"

#include "calc/AutumnSwitch.h"
#include "calc/CurrentIndoorHeatSchedules.h"
#include "calc/RoomLoadError.h"
#include "calc/clsExpressionCalc.h"
#include "calc/clsLoadConditionData.h"
#include "data/clsDataDocument.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/DirHeatStoreData.h"
#include "model/SeriesIndexData.h"
#include "model/WallTypeID.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

using modUtilityMath::CInt;
using modUtilityMath::CLng;
using modUtilityMath::RoundOff;

// --- Inputs of the calculation ---------------------------------------------
//
// The calculation reads the same room, condition and construction values in
// every hour of a season. They are read once per season into these records,
// and every hour works on them with exactly the arithmetic of the method, so
// that the results are the same as reading them afresh each hour.

// One wall entry with its construction, for one season.
struct clsRoomLoad::EntryInputs
{
    // Both pointers are borrowed from the model, so the record may live only as long as the room's
    // wall list and the list of constructions stay unchanged.
    const clsRoomWall* Entry = nullptr;
    const clsWall* Wall = nullptr;
    std::int32_t Position = 0; // 1-based place in the room's list
    std::int32_t Kind = 0;     // WallTypeID of the construction
    std::int32_t Direction = 0;
    std::int32_t EtdType = 0;
    double A = 0.0; // net area
    double K = 0.0; // heat-transmission coefficient of the season
    // Inner walls, ceilings and floors: formula entry (type index 0) or
    // temperature entry.
    std::int32_t UnAirTypeIndex = 0;
    std::int32_t FormulaID = 0;
    std::int32_t TempID = 0;
    // Underground walls and slabs: ground-temperature entry (0 computed) and
    // the coefficient from the soil conductivity.
    std::int32_t GroundTempID = 0;
    // Filled only for heating with GroundTempID 0; conduction then uses it in place of K.
    double GroundK = 0.0;
    // Window glass.
    double NetGlassRate = 0.0;
    double SC = 0.0;
    std::int32_t GlassTypeID = 0;
    std::int32_t GlassRoofID = 0;
    const clsWall* Eaves = nullptr; // none when GlassRoofID names no construction
};

// The operating hours of the room, for intermittent ground-contact loads.
struct clsRoomLoad::OperationInputs
{
    double Start = 0.0;
    double End = 0.0;
    std::int32_t PauseDayID = 0;
    // Divides the extra rate into hourly steps; at 0 or below the rate is not reduced at all.
    std::int32_t TimeCount = 0;
};

// The internal heat of the room before the schedule of the hour.
struct clsRoomLoad::IndoorHeatInputs
{
    double Light = 0.0;      // LightingLoad(2) + LightingLoad(1)
    double HumanSensible = 0.0; // W per person
    double HumanLatent = 0.0;
    std::int32_t Humans = 0;
    double Appliance11 = 0.0; // ApplianceLoad(kind, index)
    double Appliance12 = 0.0;
    double Appliance21 = 0.0;
    double Appliance22 = 0.0;
    // Null means that no schedule applies, and the full values count in every hour.
    std::shared_ptr<clsIndoorHeatSchedule> Schedule;
    bool Winter = false;
    double GainLight = 0.0; // heating gain rates [%]
    double GainHuman = 0.0;
    double GainAppliance = 0.0;
};

struct clsRoomLoad::SeasonInputs
{
    // True at the hour indices (from 0) that are calculated; the records of the other hours are
    // left alone by the hour loops.
    std::array<bool, HourCount> Flags{};
    bool AnyHour = false;
    // 0 turns negative loads into 0, any other value keeps them.
    std::int32_t MinusRule = 0;
    OperationInputs Operation;
    // The entries are read by the first hour that needs them and then reused; the flag keeps a
    // room with an empty wall list from being read again each hour.
    bool EntriesRead = false;
    std::vector<EntryInputs> Entries;
    bool HeatRead = false;
    // The draft volume depends on the load kind, so it belongs to the season and not to the room
    // as a whole.
    double DraftQ = 0.0;
    double FreshQ = 0.0;
    bool HeatExchange = false;
    double HeatExchangeSensible = 0.0;
    double HeatExchangeLatent = 0.0;
    IndoorHeatInputs Heat;
    // Counted from 1, unlike the hour index it is compared with.
    double StartHour = 0.0;
};


namespace {

// Adds two loads and raises the overflow error where the sum leaves 32 bits, since plain signed
// addition would be undefined there.
std::int32_t add32(std::int32_t a, std::int32_t b)
{
    std::int32_t sum;
    if (__builtin_add_overflow(a, b, &sum)) [[unlikely]]
        RoomLoadError::RaiseStandard(RoomLoadError::Overflow);
    return sum;
}

// Both bounds are allowed values.
void checkIndex(std::int32_t value, std::int32_t low, std::int32_t high)
{
    if (value < low || value > high) [[unlikely]]
        RoomLoadError::RaiseStandard(RoomLoadError::SubscriptRange);
}

// Shared meaning of Index in the getters: 1 sensible, 2 latent, 3 the sum of both, anything else
// is a subscript error.
std::int32_t pick(std::int32_t sensible, std::int32_t latent, std::int32_t Index)
{
    switch (Index) {
    case 1: return sensible;
    case 2: return latent;
    case 3: return add32(sensible, latent);
    default: RoomLoadError::RaiseStandard(RoomLoadError::SubscriptRange);
    }
}

} // namespace

// --- Results, cursor and getters -------------------------------------------

clsRoomLoad::clsRoomLoad() : m_results(1) {}

clsRoomLoad::~clsRoomLoad() = default;

// The copy refers to the same room and is marked as changed, because SetData leaves the flag alone
// and Save would otherwise write nothing for it.
std::unique_ptr<clsRoomLoad> clsRoomLoad::Clone() const
{
    auto copy = std::make_unique<clsRoomLoad>();
    copy->SetData(*this);
    copy->m_changed = true;
    return copy;
}

// Takes over the room reference, all results and the cursor, but not the changed flag: the caller
// has to decide whether the copied values still need saving.
void clsRoomLoad::SetData(const clsRoomLoad& Other)
{
    m_room = Other.m_room;
    m_results = Other.m_results;
    m_activeSeriesIndex = Other.m_activeSeriesIndex;
    m_activeSeasonIndex = Other.m_activeSeasonIndex;
    m_activeHourIndex = Other.m_activeHourIndex;
}

// Slots are counted from 0, while Record counts seasons and hours from 1.
const clsRoomLoad::SlotRecords& clsRoomLoad::slotAt(std::int32_t SeriesIndex) const
{
    checkIndex(SeriesIndex, 0, SlotCount() - 1);
    return m_results[static_cast<std::size_t>(SeriesIndex)];
}

// Checks all three indices before it touches the arrays, so a wrong index raises an error instead
// of reading foreign memory.
const RoomLoadRecord& clsRoomLoad::Record(std::int32_t SeriesIndex, std::int32_t Season,
                                          std::int32_t Time) const
{
    const SlotRecords& slot = slotAt(SeriesIndex);
    checkIndex(Season, 1, SeasonCount);
    checkIndex(Time, 1, HourCount);
    return slot[Season - 1][Time - 1];
}

// Reuses the checks of the const overload; casting the const away is allowed because this object
// itself is not const here.
RoomLoadRecord& clsRoomLoad::Record(std::int32_t SeriesIndex, std::int32_t Season, std::int32_t Time)
{
    return const_cast<RoomLoadRecord&>(std::as_const(*this).Record(SeriesIndex, Season, Time));
}

// The cursor members count from 0 and Record expects seasons and hours from 1, hence the two
// additions.
const RoomLoadRecord& clsRoomLoad::activeRecord() const
{
    return Record(m_activeSeriesIndex, m_activeSeasonIndex + 1, m_activeHourIndex + 1);
}

std::int32_t clsRoomLoad::WallLoad(std::int32_t Index) const
{
    const RoomLoadRecord& r = activeRecord();
    switch (Index) {
    case 1: return r.Glass;
    case 2: return r.OuterWall;
    case 3: return r.InnerWall;
    default: RoomLoadError::RaiseStandard(RoomLoadError::SubscriptRange);
    }
}

std::int32_t clsRoomLoad::Draft(std::int32_t Index) const
{
    const RoomLoadRecord& r = activeRecord();
    return pick(r.DraftSH, r.DraftLH, Index);
}

std::int32_t clsRoomLoad::Light() const
{
    return activeRecord().Light;
}

std::int32_t clsRoomLoad::Human(std::int32_t Index) const
{
    const RoomLoadRecord& r = activeRecord();
    return pick(r.HumanSH, r.HumanLH, Index);
}

std::int32_t clsRoomLoad::Appliance(std::int32_t Index) const
{
    const RoomLoadRecord& r = activeRecord();
    return pick(r.ApplianceSH, r.ApplianceLH, Index);
}

std::int32_t clsRoomLoad::DirHeatStore() const
{
    return activeRecord().DirHeatStore;
}

// The stored totals without the increase coefficient for sensible heat; RoomInnerTotal is the
// getter that applies it.
std::int32_t clsRoomLoad::InnerTotal(std::int32_t Index) const
{
    const RoomLoadRecord& r = activeRecord();
    return pick(r.InnerTotalSH, r.InnerTotalLH, Index);
}

std::int32_t clsRoomLoad::FreshAir(std::int32_t Index) const
{
    const RoomLoadRecord& r = activeRecord();
    return pick(r.FreshAirSH, r.FreshAirLH, Index);
}

// --- The calculation ---------------------------------------------------------

const clsLoadConditionData& clsRoomLoad::snapshot() const
{
    if (!m_snapshot) [[unlikely]]
        RoomLoadError::Raise(RoomLoadError::ObjectNotSet,
                             QStringLiteral("計算条件データが設定されていません。"));
    return *m_snapshot;
}

// Reads the chart between its two lines by turning a line around their crossing point, with the
// angle going linearly with the glass percentage g. With the first set the lines meet at t =
// 6.133, v = 1.307. For k = 2, g = 15 gives 0.425 + 0.14375 * 2 = 0.7125, rounded to 0.7, and g =
// 60 gives 1.0 + 0.05 * 2 = 1.1.
double clsRoomLoad::DirHeatStoreFactor(double g, double k, bool SecondSet)
{
    // The two chart lines, for 15 % and 60 % glass, by their values at k = 0
    // and at k = K0.
    const double p0 = SecondSet ? 0.5 : 0.425;
    const double r0 = SecondSet ? 1.075 : 1.0;
    const double p1 = SecondSet ? 1.375 : 1.0;
    const double K0 = SecondSet ? 3.0 : 4.0;
    const double r1 = SecondSet ? 1.425 : 1.2;
    // Where the lines cross, and their angles from there.
    const double t = (p0 - r0) / (((r1 - r0) - (p1 - p0)) / K0);
    const double v = p0 + (p1 - p0) * t / K0;
    const double theta1 = std::atan((v - p0) / t);
    const double theta2 = std::atan((v - r0) / t);
    double theta = theta1 + (theta1 - theta2) * (15 - g) / 45;
    // Beyond 60 % the angle goes on falling and would turn negative, at about 84 % in the first
    // set. From there the line is held level, so the factor stays at v for every k.
    if (theta < 0)
        theta = 0;
    return RoundOff(std::tan(theta) * k + (v - std::tan(theta) * t), 1);
}

namespace {

// Stored values are kept as the pages show them, thousands separators
// included ("1,500" or "9,999.99"): the separators are dropped first; a
// comma that groups no thousands ends the number.
double Val(const QString& Text)
{
    return modUtilityMath::ValDouble(Text);
}

// The object a model getter hands out, whether as a reference or as a
// pointer; a missing object is error 91 naming what was looked for.
template <class T>
decltype(auto) objectOf(T&& x, const char* what)
{
    // Anything that can be dereferenced counts as a pointer and is checked for null; other
    // arguments are taken as the object itself. Both branches return a reference, so the model
    // keeps the ownership and no object is copied.
    if constexpr (requires { *x; }) {
        if (!x)
            RoomLoadError::Raise(RoomLoadError::ObjectNotSet,
                                 QString::fromUtf8(what) + QStringLiteral("が設定されていません。"));
        return *x;
    } else {
        return (x);
    }
}

// Brings smart pointers, raw pointers and references to one raw pointer that owns nothing. A null
// pointer passes through as null, so callers test the result and raise an error that names what
// was missing.
template <class T>
auto pointerOf(T&& x)
{
    if constexpr (requires { x.get(); })
        return x.get();
    else if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>)
        return x;
    else
        return &x;
}

// A computed number stored as a component: the nearest whole number, halves
// to even, error 6 outside 32 bits.
std::int32_t whole(double v)
{
    // The rounding mode of the calculation is the default one, to nearest
    // with halves to even, so nearbyint rounds as CLng does.
    if (v > -2147483648.5 && v < 2147483647.5) [[likely]] {
        // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The check after
        // rounding guards the cast, which is undefined for values outside the 32-bit range.
        const double r = std::nearbyint(v);
        if (r >= -2147483648.0 && r <= 2147483647.0)
            return static_cast<std::int32_t>(r);
    }
    // Values outside the range, and NaN, for which every comparison above is false, end up here
    // and are left to CLng. Its overflow exception becomes the error number that the callers know.
    try {
        return CLng(v);
    } catch (const std::overflow_error&) {
        RoomLoadError::RaiseStandard(RoomLoadError::Overflow);
    }
}

// Code list 1001.
QString directionName(std::int32_t DirectionID)
{
    // The position is the direction ID minus 1: 1 is shade, 2 horizontal, and 3 to 10 run
    // clockwise from N to NW. Other code relies on these numbers, such as the loop from 3 to 10 in
    // CalcDirHeatStore and direction 1 as the shade.
    static const char* const names[] = {"日影", "水平", "N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    if (DirectionID >= 1 && DirectionID <= 10)
        return QString::fromUtf8(names[DirectionID - 1]);
    if (DirectionID == 0)
        return QStringLiteral("なし");
    // An unknown ID is shown as its number, so that an error message can still point to the entry.
    return QString::number(DirectionID);
}

// Negative loads become 0 under the rule 0 of the load kind.
double applyRule(double load, std::int32_t rule)
{
    // Any rule other than 0 lets a negative load through unchanged.
    return (rule == 0 && load < 0.0) ? 0.0 : load;
}

// Infiltration or fresh air of Q [L/s] with the differences of the hour.
void airLoads(double dT, double dX, double Q, std::int32_t rule, double& sensible, double& latent)
{
    // Each part is rounded to a whole number before the rule is applied. For dT = 8, dX = 0.01 and
    // Q = 100 the loads are 8 * 1.2 * 100 = 960 and 0.01 * 3000 * 100 = 3000.
    sensible = applyRule(RoundOff(dT * 1.2 * Q, 0), rule);
    latent = applyRule(RoundOff(dX * 3000 * Q, 0), rule);
}

// Decides which component slot 0 books a wall under; what is neither this nor window glass goes to
// the inner walls, ground-contact walls and slabs included.
bool isOuter(std::int32_t kind)
{
    return kind == WallTypeOuterWall || kind == WallTypeRoof || kind == WallTypePilotiFloor;
}

// The temperature differences of neighbouring-room formulas already
// evaluated: a formula's value depends only on its text and on the outdoor
// and room temperatures, which repeat for every room and wall entry of a
// run, so each combination is evaluated once.
struct FormulaKey
{
    QString Text;
    double To = 0.0;
    double Tr = 0.0;
    friend bool operator==(const FormulaKey&, const FormulaKey&) = default;
};

struct FormulaKeyHash
{
    std::size_t operator()(const FormulaKey& k) const noexcept
    {
        // The two temperatures get different multipliers because equal hashes would cancel out in
        // the exclusive or, and every key with To equal to Tr would fall back to the hash of the
        // text.
        const std::size_t h = qHash(k.Text);
        return h ^ (std::hash<double>()(k.To) * 31u) ^ (std::hash<double>()(k.Tr) * 131u);
    }
};

// When this many entries are held, the whole cache is emptied before the next one is added. That
// costs repeated evaluations but changes no result.
constexpr std::size_t FormulaCacheLimit = 4096;

// One cache serves all rooms for the life of the process. It needs no clearing when conditions
// change, because an edited formula or temperature makes a different key. Access is not
// synchronised, so runs have to stay on one thread at a time.
std::unordered_map<FormulaKey, double, FormulaKeyHash>& formulaCache()
{
    static std::unordered_map<FormulaKey, double, FormulaKeyHash> cache;
    return cache;
}

QString roomPlace(const clsRoom& Room)
{
    // Passing both texts in one arg call replaces the two markers in a single pass, so a percent
    // sign in the room number cannot be taken for a marker.
    return QStringLiteral("室 [%1] %2").arg(Room.Number(), Room.Name());
}

QString entryPlace(const clsRoom& Room, std::int32_t Position, const clsRoomWall& Entry,
                   const clsWall* Wall)
{
    // Without a construction there is no name to show, so the message falls back to the ID that
    // was looked up.
    const QString wall = Wall ? QStringLiteral("壁体 '%1'").arg(Wall->Name())
                              : QStringLiteral("壁体 ID %1").arg(Entry.WallID());
    return QStringLiteral("%1 の壁体 %2 行目 (%3、方位 %4)")
        .arg(roomPlace(Room))
        .arg(Position)
        .arg(wall, directionName(Entry.DirectionID()));
}

// Never returns, so code after a null check that calls it can use the pointer.
[[noreturn]] void raiseMissingWall(std::int32_t WallID)
{
    RoomLoadError::Raise(RoomLoadError::ObjectNotSet,
                         QStringLiteral("壁体 (ID %1) が見つかりません。").arg(WallID));
}

} // namespace

clsRoom& clsRoomLoad::room() const
{
    if (!m_room)
        RoomLoadError::Raise(RoomLoadError::ObjectNotSet, QStringLiteral("室が設定されていません。"));
    return *m_room;
}

// Goes through the room list each time instead of m_snapshot, and therefore works outside a run as
// well.
const clsLoadConditionData& clsRoomLoad::roomsSnapshot() const
{
    auto& rooms = objectOf(room().Parent(), "室の一覧");
    return objectOf(rooms.LoadConditionData(), "計算条件データ");
}

// Season index 2 takes coefficient 2, the others coefficient 1. finishSeason makes the same
// choice; if the two differed, the stored peak hour would no longer fit the totals shown.
double clsRoomLoad::sensibleFactor() const
{
    auto& rooms = objectOf(room().Parent(), "室の一覧");
    return rooms.InnerSHIncreaseCoefficient(m_activeSeasonIndex == 2 ? 2 : 1);
}

// The coefficient is applied on reading and is not part of the record. With a factor of 1.1,
// sensible 1000 and latent 200, the indices 1, 2 and 3 give 1100, 200 and 1300.
std::int32_t clsRoomLoad::RoomInnerTotal(std::int32_t Index) const
{
    const RoomLoadRecord& r = activeRecord();
    const std::int32_t sensible = whole(RoundOff(sensibleFactor() * r.InnerTotalSH, 0));
    switch (Index) {
    case 1: return sensible;
    case 2: return r.InnerTotalLH;
    // Every other index ends here as the sum; in TotalLoad, FreshAir still rejects an index
    // outside 1 to 3.
    default: return add32(r.InnerTotalLH, sensible);
    }
}

// Adds fresh air to the increased room load. Index 3 is the same quantity that finishSeason
// compares to find the peak hour.
std::int32_t clsRoomLoad::TotalLoad(std::int32_t Index) const
{
    const std::int32_t room = RoomInnerTotal(Index);
    return add32(room, FreshAir(Index));
}


// --- Storage -----------------------------------------------------------------

namespace {

clsDataDocument& document()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc)
        RoomLoadError::Raise(RoomLoadError::ObjectNotSet,
                             QStringLiteral("物件ファイルが開かれていません。"));
    return *doc;
}

// The room's rows of 室負荷 on a cursor of their own, index "Main".
DaoRecordset loadTable()
{
    // Moving or closing this cursor does not disturb the one held by the document.
    DaoRecordset rs = document().rs室負荷.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    return rs;
}

// The rows of one room are written as one batch of the document's file.
class WriteBatch
{
public:
    // Takes the database from the table that is about to be written, so the batch covers the same
    // file as the rows.
    WriteBatch() : m_database(document().rs室負荷.Database()) { m_database.BeginBatch(); }
    // Ends the batch on every way out of the scope, exceptions included. It must not throw itself,
    // since a second exception during unwinding would end the program.
    ~WriteBatch()
    {
        try {
            if (m_database.IsOpen())
                m_database.EndBatch();
        } catch (...) {
            // The rows written stay written; the batch is over either way.
        }
    }
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

private:
    DaoDatabase m_database;
};

std::int32_t longOrZero(const DaoRecordset& rs, int ordinal)
{
    // Empty fields count as 0, the same value a missing row stands for.
    const DaoValue v = rs.Value(ordinal);
    return v.IsNull() ? 0 : v.ToLong();
}

} // namespace

// Replaces all results by what the table holds. A record without a row stays all zero, which
// matches Save, as it writes no rows for zero records. Without a room nothing is changed.
void clsRoomLoad::Load()
{
    if (!m_room)
        return;
    // Slot 0 has to exist even when the room reports no slots.
    const std::int32_t slotCount = std::max<std::int32_t>(1, m_room->SeriesIndexCount());
    m_results.assign(static_cast<std::size_t>(slotCount), SlotRecords{});
    const std::int32_t id = m_room->ID();
    DaoRecordset rs = loadTable();
    const int roomField = rs.FieldIndex(QStringLiteral("RoomID"));
    const int slotField = rs.FieldIndex(QStringLiteral("SeriesIndex"));
    const int seasonField = rs.FieldIndex(QStringLiteral("SeasonID"));
    const int timeField = rs.FieldIndex(QStringLiteral("Time"));
    // The field positions are looked up once and kept in the order of RoomLoadRecord::Fields, so
    // index i means the same component in both arrays.
    std::array<int, RoomLoadRecord::FieldCount> valueFields;
    for (int i = 0; i < RoomLoadRecord::FieldCount; ++i)
        valueFields[i] = rs.FieldIndex(QString::fromLatin1(RoomLoadRecord::FieldNames[i]));
    rs.Seek(QStringLiteral("="), id);
    if (!rs.NoMatch()) {
        // Relies on the index keeping the rows of one room together: the first row with another
        // room ID ends the reading.
        while (!rs.Eof() && longOrZero(rs, roomField) == id) {
            const std::int32_t slot = longOrZero(rs, slotField);
            const std::int32_t season = longOrZero(rs, seasonField);
            const std::int32_t time = longOrZero(rs, timeField);
            // Rows of slots the room no longer has, and rows that name no
            // season or hour, have no place in the results.
            if (slot >= 0 && slot < slotCount && season >= 1 && season <= SeasonCount && time >= 1
                && time <= HourCount) {
                RoomLoadRecord& r = m_results[std::size_t(slot)][season - 1][time - 1];
                for (int i = 0; i < RoomLoadRecord::FieldCount; ++i)
                    r.*RoomLoadRecord::Fields[i] = longOrZero(rs, valueFields[i]);
            }
            rs.MoveNext();
        }
    }
    rs.Close();
    // The results now equal the stored rows, so a Save right after loading has nothing to do.
    m_changed = false;
}

// Removes the room's rows from the table and leaves the records in memory as they are. Since the
// changed flag is cleared, a following Save does not bring the rows back until something sets it
// again.
void clsRoomLoad::Delete()
{
    if (!m_room)
        return;
    const std::int32_t id = m_room->ID();
    WriteBatch batch;
    // Declared after the batch and therefore destroyed before it, so the cursor is gone when the
    // batch ends, also after an error.
    DaoRecordset rs = loadTable();
    const int roomField = rs.FieldIndex(QStringLiteral("RoomID"));
    // The search may stop at a row of a later room when this one has none; the comparison in the
    // loop keeps such rows from being deleted.
    rs.Seek(QStringLiteral(">="), id);
    if (!rs.NoMatch()) {
        while (!rs.Eof() && longOrZero(rs, roomField) == id) {
            rs.Delete();
            // The step is needed after a deletion too: the cursor is expected to remain at the
            // place of the deleted row until it is moved.
            rs.MoveNext();
        }
    }
    rs.Close();
    m_changed = false;
}

// Works in two passes: the first goes through the existing rows and rewrites, keeps or deletes
// them, the second adds rows for the records that were not met. Nothing happens without a room or
// without changes.
void clsRoomLoad::Save()
{
    if (!m_room || !m_changed)
        return;
    // The table ends up with one row for every record that holds any value
    // (components whose totals cancel out are kept as well) and no other
    // row of the room. Rows already there are rewritten in place when their
    // values differ, which costs the file less than deleting and adding them.
    WriteBatch batch;
    const std::int32_t id = m_room->ID();
    DaoRecordset rs = loadTable();
    const int roomField = rs.FieldIndex(QStringLiteral("RoomID"));
    const int slotField = rs.FieldIndex(QStringLiteral("SeriesIndex"));
    const int seasonField = rs.FieldIndex(QStringLiteral("SeasonID"));
    const int timeField = rs.FieldIndex(QStringLiteral("Time"));
    std::array<int, RoomLoadRecord::FieldCount> valueFields;
    for (int i = 0; i < RoomLoadRecord::FieldCount; ++i)
        valueFields[i] = rs.FieldIndex(QString::fromLatin1(RoomLoadRecord::FieldNames[i]));
    // Gives null for a row whose slot, season or hour does not exist in the results, which the
    // first pass takes as a reason to delete it.
    const auto recordAt = [this](std::int32_t slot, std::int32_t season, std::int32_t time) -> const RoomLoadRecord* {
        if (slot < 0 || slot >= SlotCount() || season < 1 || season > SeasonCount || time < 1 || time > HourCount)
            return nullptr;
        return &m_results[std::size_t(slot)][std::size_t(season - 1)][std::size_t(time - 1)];
    };
    // One flag per record in the order slot, season, hour. With 3 seasons and 24 hours, slot 1,
    // season 2, hour 5 lands at (1 * 3 + 1) * 24 + 4 = 100.
    std::vector<bool> stored(m_results.size() * SeasonCount * HourCount, false);

    rs.Seek(QStringLiteral(">="), id);
    if (!rs.NoMatch()) {
        while (!rs.Eof()) {
            const DaoValue room = rs.Value(roomField);
            // A row with an empty room ID also ends the pass, instead of being read as room 0.
            if (room.IsNull() || room.ToLong() != id)
                break;
            const std::int32_t slot = longOrZero(rs, slotField);
            const std::int32_t season = longOrZero(rs, seasonField);
            const std::int32_t time = longOrZero(rs, timeField);
            const RoomLoadRecord* r = recordAt(slot, season, time);
            if (!r || r->IsZero()) {
                rs.Delete();
            } else {
                stored[(std::size_t(slot) * SeasonCount + std::size_t(season - 1)) * HourCount
                       + std::size_t(time - 1)] = true;
                bool same = true;
                for (int i = 0; i < RoomLoadRecord::FieldCount && same; ++i) {
                    const DaoValue v = rs.Value(valueFields[i]);
                    // An empty field counts as different even if the record holds 0, so it is
                    // replaced by a real number. The loop stops at the first difference.
                    same = !v.IsNull() && v.ToLong() == r->*RoomLoadRecord::Fields[i];
                }
                if (!same) {
                    rs.Edit();
                    for (int i = 0; i < RoomLoadRecord::FieldCount; ++i)
                        rs.SetValue(valueFields[i], DaoValue(r->*RoomLoadRecord::Fields[i]));
                    rs.Update();
                }
            }
            rs.MoveNext();
        }
    }

    // Has to follow the same order as the flags set above. It is advanced in the loop header, so
    // that skipped records are counted too.
    std::size_t position = 0;
    for (std::size_t slot = 0; slot < m_results.size(); ++slot) {
        for (std::int32_t season = 0; season < SeasonCount; ++season) {
            for (std::int32_t hour = 0; hour < HourCount; ++hour, ++position) {
                const RoomLoadRecord& r = m_results[slot][season][hour];
                if (stored[position] || r.IsZero())
                    continue;
                rs.AddNew();
                rs.SetValue(roomField, DaoValue(id));
                rs.SetValue(slotField, DaoValue(static_cast<std::int32_t>(slot)));
                rs.SetValue(seasonField, DaoValue(season + 1));
                rs.SetValue(timeField, DaoValue(hour + 1));
                for (int i = 0; i < RoomLoadRecord::FieldCount; ++i)
                    rs.SetValue(valueFields[i], DaoValue(r.*RoomLoadRecord::Fields[i]));
                rs.Update();
            }
        }
    }
    rs.Close();
    // Reached only when every row has been written; after an exception the flag stays set and a
    // later Save tries again.
    m_changed = false;
}

void clsRoomLoad::PrepareSlot(std::int32_t SeriesIndex)
{
    // The upper limit leaves room for the addition of 1 below, which would overflow at the largest
    // 32-bit value.
    checkIndex(SeriesIndex, 0, std::numeric_limits<std::int32_t>::max() - 1);
    // Growing the list creates zero records and keeps the slots that are there. An existing slot
    // is cleared alone, so the values of slot 0 survive while another slot is being derived from
    // them.
    if (SlotCount() < SeriesIndex + 1)
        m_results.resize(static_cast<std::size_t>(SeriesIndex) + 1);
    else
        m_results[static_cast<std::size_t>(SeriesIndex)] = SlotRecords{};
    if (m_room) {
        // 0 stands for no peak hour; it remains for seasons that the run skips.
        for (std::int32_t season = 1; season <= SeasonCount; ++season)
            m_room->SetLoadMaxTime(SeriesIndex, season, 0);
    }
}

// --- Context -----------------------------------------------------------------

void clsRoomLoad::SetSeason(std::int32_t SeasonIndex)
{
    checkIndex(SeasonIndex, 0, SeasonCount - 1);
    const auto& condition = objectOf(room().RoomCondition(), "室内条件");
    // Index 2 is heating (kind 2), indices 0 and 1 are cooling (kind 1). SetHour and entryInputs
    // depend on this value, so the season has to be set before either of them.
    m_loadKind = SeasonIndex == 2 ? 2 : 1;
    // The room condition counts its seasons from 1.
    m_tr = Val(condition.RoomTempDB(SeasonIndex + 1));
    m_xr = Val(condition.RoomTempX(SeasonIndex + 1));
}

// Uses the load kind and room values left by SetSeason and needs m_snapshot to be set.
void clsRoomLoad::SetHour(std::int32_t SeasonIndex, std::int32_t HourIndex)
{
    const OutdoorConditionData outdoor = snapshot().OutdoorCondition(SeasonIndex, HourIndex);
    m_to = outdoor.DB;
    m_xo = outdoor.X;
    // The differences are turned so that a positive value means a load in both kinds: cooling with
    // 34 outside and 26 inside gives 8, heating with 22 inside and 2 outside gives 20.
    if (m_loadKind == 1) {
        m_dT = m_to - m_tr;
        m_dX = m_xo - m_xr;
    } else {
        m_dT = m_tr - m_to;
        m_dX = m_xr - m_xo;
    }
}

// Puts the members into the state of the cursor's season and hour. It leaves m_snapshot set for
// the components that follow, and the caller has to reset it afterwards.
void clsRoomLoad::setCursorContext()
{
    checkIndex(m_activeSeasonIndex, 0, SeasonCount - 1);
    checkIndex(m_activeHourIndex, 0, HourCount - 1);
    m_snapshot = &roomsSnapshot();
    SetSeason(m_activeSeasonIndex);
    SetHour(m_activeSeasonIndex, m_activeHourIndex);
}

// Not const, because the shared season and hour values are moved to the cursor.
double clsRoomLoad::TempDiff()
{
    setCursorContext();
    m_snapshot = nullptr;
    return m_dT;
}

double clsRoomLoad::HumidityDiff()
{
    setCursorContext();
    m_snapshot = nullptr;
    return m_dX;
}

// Reads the condition data directly and leaves the season and hour members as they are, unlike
// TempDiff and HumidityDiff.
OutdoorConditionData clsRoomLoad::OutdoorCondition() const
{
    checkIndex(m_activeSeasonIndex, 0, SeasonCount - 1);
    checkIndex(m_activeHourIndex, 0, HourCount - 1);
    return roomsSnapshot().OutdoorCondition(m_activeSeasonIndex, m_activeHourIndex);
}

// --- Components --------------------------------------------------------------

namespace {

// The two operating times are stored as texts and become numbers here, once for the season.
clsRoomLoad::OperationInputs operationOf(const clsRoomCondition& Condition)
{
    clsRoomLoad::OperationInputs op;
    op.Start = Val(Condition.AirConditioningTime(1));
    op.End = Val(Condition.AirConditioningTime(2));
    op.PauseDayID = Condition.AirConditioningPauseDayID();
    op.TimeCount = Condition.AirConditioningTimeCount();
    return op;
}

} // namespace

// Gathers what conduction and glassSolar need for one entry. SetSeason must have been called for
// the same season, since the load kind decides about GroundK. Walls may be null when no solar gain
// is wanted; the eaves are then not looked up.
void clsRoomLoad::entryInputs(EntryInputs& In, const clsRoomWall& Entry, const clsWall& Wall,
                              const clsWalls* Walls, std::int32_t SeasonIndex) const
{
    In.Entry = &Entry;
    In.Wall = &Wall;
    In.Kind = Wall.WallTypeID();
    In.Direction = Entry.DirectionID();
    In.EtdType = Wall.ETDWallTypeID();
    In.A = Val(Entry.Space());
    In.K = Val(Wall.K(SeasonIndex + 1));
    In.UnAirTypeIndex = Entry.UnAirConRoomTypeIndex();
    In.FormulaID = Entry.UnAirConRoomID(0);
    In.TempID = Entry.UnAirConRoomID(1);
    In.GroundTempID = Entry.GroundTempID();
    // The same case in which conduction replaces K by this value. For all other entries the soil
    // calculation is left out.
    if ((In.Kind == WallTypeUndergroundWall || In.Kind == WallTypeSlabOnGrade) && In.GroundTempID == 0
        && m_loadKind == 2)
        In.GroundK = Wall.CalcGroundTemp(snapshot().SoilConductivity());
    if (In.Kind == WallTypeWindowGlass) {
        In.NetGlassRate = Val(Wall.NetGlassRate());
        In.SC = Val(Wall.SC(SeasonIndex + 1));
        In.GlassTypeID = Wall.GlassTypeID();
        In.GlassRoofID = Entry.GlassRoofID();
        // Eaves that cannot be found stay null here; glassSolar raises the error in the first hour
        // that needs them.
        if (In.GlassRoofID != 0 && Walls)
            In.Eaves = pointerOf(Walls->Item(In.GlassRoofID));
    }
}

// Picks a temperature difference by the kind of construction and multiplies it with area and
// coefficient. The season and hour must be set to the same j and k, because part of the values
// comes from members. A kind without a case keeps the difference 0 and so gives no load.
clsRoomLoad::ConductionResult clsRoomLoad::conduction(const EntryInputs& E, const OperationInputs& Op,
                                                      std::int32_t j, std::int32_t k)
{
    const clsLoadConditionData& snap = snapshot();
    double K = E.K;
    double dTw = 0.0;
    switch (E.Kind) {
    case WallTypeWindowGlass:
        dTw = m_dT;
        break;
    case WallTypeOuterWall:
    case WallTypeRoof:
    case WallTypePilotiFloor:
        if (m_loadKind == 1) {
            if (j == 0) {
                // The table value is shifted by how far the room temperature lies from 26: an ETD
                // of 9 stays 9 in a room at 26 and becomes 7 in a room at 28. Autumn does the same
                // around 24.
                dTw = 26 - m_tr + snap.ETD(0, E.EtdType, E.Direction, k);
            } else {
                // Autumn: the sunlit directions keep their own ETD, every
                // other direction takes the shade's.
                const std::int32_t d = E.Direction;
                // These are shade, horizontal, SE, S and SW; E and W, for example, are therefore
                // read from the shade column.
                const bool own = d == 1 || d == 2 || d == 6 || d == 7 || d == 8;
                dTw = 24 - m_tr + snap.ETD(1, E.EtdType, own ? d : 1, k);
            }
        } else {
            dTw = m_dT;
        }
        break;
    case WallTypeInnerWall:
    case WallTypeCeilingFloor:
        if (E.UnAirTypeIndex == 0) {
            // The text depends on the load kind, so one formula entry can lead to different keys
            // for cooling and heating.
            FormulaKey key{snap.AdjoiningTempExpression(E.FormulaID, m_loadKind), m_to, m_tr};
            auto& cache = formulaCache();
            if (const auto found = cache.find(key); found != cache.end()) {
                dTw = found->second;
            } else {
                clsExpressionCalc& calc =
                    objectOf(objectOf(room().Parent(), "室の一覧").ExpressionCalc(), "計算式の評価器");
                // The evaluator belongs to the room list and is used again for each formula, so
                // variables from the previous use are dropped first.
                calc.ClearVariables();
                calc.setVariable(QStringLiteral("to"), modUtilityMath::NumberText(m_to));
                calc.setVariable(QStringLiteral("tr"), modUtilityMath::NumberText(m_tr));
                calc.setExpression(key.Text);
                // A formula that cannot be evaluated counts as no difference instead of stopping
                // the run, and this 0 is cached like any other result.
                dTw = calc.ErrorCode() == 0 ? RoundOff(calc.Value(), 1) : 0.0;
                // Emptied before the new entry goes in, so the cache never grows past the limit.
                if (cache.size() >= FormulaCacheLimit)
                    cache.clear();
                cache.emplace(std::move(key), dTw);
            }
        } else if (snap.AdjoiningRoomTempExists(E.TempID, j + 1)) {
            // For heating the sign is reversed, so that a colder neighbouring room gives a
            // positive load. Where no temperature is stored for the season, the difference stays
            // 0.
            if (j == 2)
                dTw = m_tr - snap.AdjoiningRoomTemp(E.TempID, 3);
            else
                dTw = snap.AdjoiningRoomTemp(E.TempID, j + 1) - m_tr;
        }
        break;
    case WallTypeUndergroundWall:
    case WallTypeSlabOnGrade:
        // Ground contact counts for heating only; in the cooling seasons the difference and the
        // load stay 0.
        if (m_loadKind == 2) {
            if (E.GroundTempID != 0) {
                dTw = m_tr - snap.GroundTemp(E.GroundTempID);
            } else {
                // The coefficient from the soil conductivity goes together with the common ground
                // difference, so both are replaced at once.
                K = E.GroundK;
                dTw = snap.GroundTempDiff();
            }
        }
        break;
    default:
        break;
    }
    // Area times coefficient is rounded to one decimal before the difference is applied, and this
    // changes results: 12.5 * 0.45 = 5.625 becomes 5.6, and with a difference of 10 the load is
    // 56.
    double load = RoundOff(RoundOff(E.A * K, 1) * dTw, 0);

    // Intermittent heating of ground-contact walls and floors: the extra
    // load falls from the rate r at the start hour towards 0 at the end.
    if ((E.Kind == WallTypeUndergroundWall || E.Kind == WallTypeSlabOnGrade) && m_loadKind == 2
        && E.GroundTempID == 0 && snap.GroundIntermittent()) {
        double r = snap.GroundIntermittentRate(Op.PauseDayID);
        if (snap.Preheat())
            r = r * 0.9;
        const double S = Op.Start;
        const double E2 = Op.End;
        // The operating hours count from 1 and k from 0.
        const double h = k + 1;
        // Hours passed since the start. When operation runs over midnight, the part before it is
        // added: with start 20 and end 6, hour 3 gives (24 - 20) + 3 = 7. An hour outside such a
        // period keeps 0.
        std::int32_t n = 0;
        if (E2 >= S)
            n = whole(h - S);
        else if (h >= S)
            n = whole(h - S);
        else if (h <= E2)
            n = whole((24 - S) + h);
        const std::int32_t c = Op.TimeCount;
        // The rate loses an equal share each hour. With r = 0.2, 10 operating hours and n = 4 it
        // becomes 0.2 - 0.02 * 4 = 0.12, which raises a load of 500 to 560.
        if (c > 0)
            r = r - (r / c) * n;
        load = load * (1 + r);
    }
    // Comes after the extra rate, so the rule judges the final load. That load may have decimals
    // again, which whole then rounds.
    load = applyRule(load, snap.MinusLoadCondition(m_loadKind));
    return {dTw, whole(load)};
}

clsRoomLoad::GlassSolarResult clsRoomLoad::glassSolar(const EntryInputs& E, std::int32_t j,
                                                      std::int32_t k) const
{
    // Solar gain exists only for window glass, in the seasons 0 and 1 and in the hours 5 to 19,
    // which are the indices 4 to 18. Everything else returns gain and load 0 without a table
    // access.
    if (E.Kind != WallTypeWindowGlass || j > 1 || k + 1 < 5 || k + 1 > 19)
        return {};
    const clsLoadConditionData& snap = snapshot();
    const double area = RoundOff(E.NetGlassRate * E.A, 1);
    const double SC = E.SC;
    double g = snap.GlassSolarGain(E.GlassTypeID, j, E.Direction, k);
    if (E.GlassRoofID != 0) {
        // Shaded by eaves: the shade's gain on the shaded part, the
        // direction's gain on the sunlit part.
        const std::int32_t gs = whole(snap.GlassSolarGain(E.GlassTypeID, j, 1, k));
        // Raised here and not while the entries are read, so missing eaves matter only in hours
        // with a solar gain.
        if (!E.Eaves)
            RoomLoadError::Raise(RoomLoadError::ObjectNotSet,
                                 QStringLiteral("庇 (ID %1) が見つかりません。").arg(E.GlassRoofID));
        // The sunlit share p of the window lies between the shade's gain at p = 0 and the full
        // gain at p = 1. With g = 400, gs = 40 and p = 0.25 the result is 40 + 360 * 0.25 = 130.
        const double p = E.Eaves->EavesSG(j + 1, E.Direction, k).SG;
        g = RoundOff(gs + (g - gs) * p, 0);
    }
    // The glass area was rounded to one decimal before, and its product with SC is rounded again:
    // area 8.0 and SC 0.5 give 4.0, and a gain of 130 then gives a load of 520.
    double load = RoundOff(g * RoundOff(SC * area, 1), 0);
    load = applyRule(load, snap.MinusLoadCondition(m_loadKind));
    return {whole(g), whole(load)};
}

// Reads the inputs afresh for a single entry and hour. The caller must have set the condition
// data, season and hour; no list of constructions is passed on, since conduction does not use
// eaves.
clsRoomLoad::ConductionResult clsRoomLoad::CalcWallConduction(std::int32_t SeasonIndex, std::int32_t HourIndex,
                                                              const clsRoomWall& Entry, const clsWall& Wall)
{
    EntryInputs in;
    entryInputs(in, Entry, Wall, nullptr, SeasonIndex);
    const auto& condition = objectOf(room().RoomCondition(), "室内条件");
    return conduction(in, operationOf(condition), SeasonIndex, HourIndex);
}

// Needs the list of constructions in order to find the eaves. As with CalcWallConduction, the
// context has to be in place already.
clsRoomLoad::GlassSolarResult clsRoomLoad::CalcGlassSolar(std::int32_t SeasonIndex, std::int32_t HourIndex,
                                                          const clsRoomWall& Entry, const clsWall& Wall,
                                                          const clsWalls& Walls) const
{
    EntryInputs in;
    entryInputs(in, Entry, Wall, &Walls, SeasonIndex);
    return glassSolar(in, SeasonIndex, HourIndex);
}

double clsRoomLoad::LightingLoad(std::int32_t Kind) const
{
    const clsRoom& r = room();
    const auto& condition = objectOf(r.RoomCondition(), "室内条件");
    const QString density = condition.LightDensity(Kind);
    // A density that is filled in wins over the fixed value, even if it reads "0"; only an empty
    // text falls back to LightValue.
    const double W = !density.isEmpty() ? RoundOff(Val(r.Space()) * Val(density), 0)
                                        : Val(condition.LightValue(Kind));
    const double c = Kind == 1 ? 1.16 : 1.0;
    // With a space of 50, a density of 20, a removed share of 0.2 and a delay of 1, W is 1000 and
    // the load is 800 for kind 2 and 928 for kind 1.
    return RoundOff((1 - Val(condition.LightRemoveCoefficient(Kind))) * c * W
                        * Val(condition.LightDelayCoefficient(Kind)),
                    0);
}

double clsRoomLoad::ApplianceLoad(std::int32_t Kind, std::int32_t Index) const
{
    const clsRoom& r = room();
    const auto& condition = objectOf(r.RoomCondition(), "室内条件");
    checkIndex(Kind, 1, 2);
    // Kind 1 is stored per unit of floor area, kind 2 as a total for the room. A value of 10 on 50
    // of area at a working rate of 75 % gives 500 * 0.75 = 375.
    const double base = Kind == 1 ? Val(r.Space()) * Val(condition.ApplianceValue(1, Index))
                                  : Val(condition.ApplianceValue(2, Index));
    const double rate = RoundOff(Val(condition.ApplianceWorkingRate(Kind, Index)) / 100, 2);
    return RoundOff(base * rate, 0);
}

namespace {

// Gives null for ID 0 or when no list of schedules is present; indoorHeat then takes the full
// loads.
std::shared_ptr<clsIndoorHeatSchedule> scheduleOf(std::int32_t ID)
{
    if (ID == 0 || !CurrentIndoorHeatSchedules)
        return nullptr;
    return CurrentIndoorHeatSchedules->Item(ID);
}

// Lighting, occupants and appliances of hour index k into the record.
void indoorHeat(RoomLoadRecord& rec, const clsRoomLoad::IndoorHeatInputs& H, std::int32_t k)
{
    clsIndoorHeatSchedule* schedule = H.Schedule.get();
    // The schedule hands out its rates for its own active hour, so this has to happen before any
    // rate is read.
    if (schedule)
        schedule->SetActiveTimeIndex(k);

    double L = H.Light;
    if (schedule)
        L = RoundOff(schedule->LightRate() * L, 0);
    // Internal heat lowers the heating load and is therefore entered with a negative sign, cut to
    // the gain rate: 800 at 50 % becomes -400.
    if (H.Winter)
        L = RoundOff(-L * H.GainLight / 100, 0);
    rec.Light = whole(L);

    // The total for all persons, the schedule and the heating gain are each rounded in turn.
    // Joining the steps into one product would change the stored values.
    double hs = RoundOff(H.HumanSensible * H.Humans, 0);
    double hl = RoundOff(H.HumanLatent * H.Humans, 0);
    if (schedule) {
        const double rate = schedule->HumanRate();
        hs = RoundOff(rate * hs, 0);
        hl = RoundOff(rate * hl, 0);
    }
    if (H.Winter) {
        hs = RoundOff(-hs * H.GainHuman / 100, 0);
        hl = RoundOff(-hl * H.GainHuman / 100, 0);
    }
    rec.HumanSH = whole(hs);
    rec.HumanLH = whole(hl);

    double as;
    double al;
    // Appliances of kind 1 follow the first rate and those of kind 2 the second. Both products are
    // rounded before they are added.
    if (schedule) {
        const double rate1 = schedule->ApplianceRate();
        const double rate2 = schedule->OtherApplianceRate();
        as = RoundOff(rate1 * H.Appliance11, 0) + RoundOff(rate2 * H.Appliance21, 0);
        al = RoundOff(rate1 * H.Appliance12, 0) + RoundOff(rate2 * H.Appliance22, 0);
    } else {
        as = H.Appliance11 + H.Appliance21;
        al = H.Appliance12 + H.Appliance22;
    }
    if (H.Winter) {
        as = RoundOff(-as * H.GainAppliance / 100, 0);
        al = RoundOff(-al * H.GainAppliance / 100, 0);
    }
    rec.ApplianceSH = whole(as);
    rec.ApplianceLH = whole(al);
}

} // namespace

// Reads everything about air and internal heat that stays the same during a season. SetSeason must
// have run for season j, because the load kind selects the air volume, the exchange rates and the
// sign of the gains.
void clsRoomLoad::seasonInputs(SeasonInputs& In, const clsRoom& Room, std::int32_t j) const
{
    const clsLoadConditionData& snap = snapshot();
    const auto& condition = objectOf(Room.RoomCondition(), "室内条件");
    In.DraftQ = Room.DraftAirVolume(m_loadKind, 2);
    In.FreshQ = Room.FreshAirVolume(2);
    In.HeatExchange = condition.HeatExchangeAppStateID() == 1;
    // The rates are read only when an exchanger is in use; otherwise they stay 0 and freshAir
    // ignores them.
    if (In.HeatExchange) {
        In.HeatExchangeSensible = Val(condition.HeatExchangeRate(m_loadKind, 1));
        In.HeatExchangeLatent = Val(condition.HeatExchangeRate(m_loadKind, 2));
    }
    IndoorHeatInputs& H = In.Heat;
    H.Schedule = scheduleOf(condition.IndoorHeatScheduleID());
    H.Light = LightingLoad(2) + LightingLoad(1);
    H.HumanSensible = Val(condition.HumanWorkStateValue(j + 1, 1));
    H.HumanLatent = Val(condition.HumanWorkStateValue(j + 1, 2));
    H.Humans = Room.RoomHumanCount();
    H.Appliance11 = ApplianceLoad(1, 1);
    H.Appliance12 = ApplianceLoad(1, 2);
    H.Appliance21 = ApplianceLoad(2, 1);
    H.Appliance22 = ApplianceLoad(2, 2);
    H.Winter = m_loadKind == 2;
    // The gain rates matter for heating only and remain 0 in the cooling seasons, where indoorHeat
    // does not read them.
    if (H.Winter) {
        H.GainLight = snap.HeatingGainRate(1);
        H.GainHuman = snap.HeatingGainRate(2);
        H.GainAppliance = snap.HeatingGainRate(3);
    }
    In.StartHour = Val(condition.AirConditioningTime(1));
    In.HeatRead = true;
}

// Writes infiltration for a single hour into its record, with the differences of the last SetHour.
// calculateSlot0Hour does the same with the volume already read for the season.
void clsRoomLoad::CalcDraft(std::int32_t SeriesIndex, std::int32_t j, std::int32_t k, const clsRoom& Room)
{
    RoomLoadRecord& rec = Record(SeriesIndex, j + 1, k + 1);
    double sh;
    double lh;
    airLoads(m_dT, m_dX, Room.DraftAirVolume(m_loadKind, 2), snapshot().MinusLoadCondition(m_loadKind), sh,
             lh);
    rec.DraftSH = whole(sh);
    rec.DraftLH = whole(lh);
}

namespace {

// Shared by the run of slot 0 and the single-hour CalcFreshAir, so that both round in the same
// order.
void freshAir(RoomLoadRecord& rec, double dT, double dX, double Q, std::int32_t rule, bool exchanger,
              double e1, double e2)
{
    double sh;
    double lh;
    airLoads(dT, dX, Q, rule, sh, lh);
    // The exchanger takes its percentage off the loads after negative values have been handled:
    // 960 at a rate of 60 % leaves 384.
    if (exchanger) {
        sh = RoundOff((1 - e1 / 100) * sh, 0);
        lh = RoundOff((1 - e2 / 100) * lh, 0);
    }
    rec.FreshAirSH = whole(sh);
    rec.FreshAirLH = whole(lh);
}

} // namespace

// Reads the exchanger settings again on each call and expects the season and hour to be set.
void clsRoomLoad::CalcFreshAir(std::int32_t SeriesIndex, std::int32_t j, std::int32_t k, const clsRoom& Room)
{
    RoomLoadRecord& rec = Record(SeriesIndex, j + 1, k + 1);
    const auto& condition = objectOf(Room.RoomCondition(), "室内条件");
    const bool exchanger = condition.HeatExchangeAppStateID() == 1;
    const double e1 = exchanger ? Val(condition.HeatExchangeRate(m_loadKind, 1)) : 0.0;
    const double e2 = exchanger ? Val(condition.HeatExchangeRate(m_loadKind, 2)) : 0.0;
    freshAir(rec, m_dT, m_dX, Room.FreshAirVolume(2), snapshot().MinusLoadCondition(m_loadKind), exchanger, e1,
             e2);
}

// Reads the inputs of the whole season to fill one hour; a run keeps them in its SeasonInputs
// instead.
void clsRoomLoad::CalcIndoorHeat(std::int32_t SeriesIndex, std::int32_t j, std::int32_t k, const clsRoom& Room)
{
    RoomLoadRecord& rec = Record(SeriesIndex, j + 1, k + 1);
    SeasonInputs in;
    seasonInputs(in, Room, j);
    indoorHeat(rec, in.Heat, k);
}

// The solar gain of one entry at the cursor's hour. Outside the calculation hours the load is set
// to 0, while the gain per area is still reported.
clsRoomLoad::GlassSolarResult clsRoomLoad::GlassSolarDetail(const clsRoomWall& Entry)
{
    auto& rooms = objectOf(room().Parent(), "室の一覧");
    const clsWalls& walls = objectOf(rooms.Walls(), "壁体の一覧");
    const clsWall* wall = pointerOf(walls.Item(Entry.WallID()));
    if (!wall)
        raiseMissingWall(Entry.WallID());
    // Has to come before the calculation and before the calculation hours are asked for, since
    // both need the condition data and the load kind.
    setCursorContext();
    GlassSolarResult result = CalcGlassSolar(m_activeSeasonIndex, m_activeHourIndex, Entry, *wall, walls);
    const auto& condition = objectOf(room().RoomCondition(), "室内条件");
    const auto flags = snapshot().CalcHours(modUtilityMath::ValLong(condition.AirConditioningTime(1)),
                                            modUtilityMath::ValLong(condition.AirConditioningTime(2)),
                                            m_loadKind);
    if (!flags[std::size_t(m_activeHourIndex)])
        result.Load = 0;
    m_snapshot = nullptr;
    return result;
}

// The counterpart for conduction: outside the calculation hours the temperature difference remains
// visible and only the load becomes 0.
clsRoomLoad::ConductionResult clsRoomLoad::WallConductionDetail(const clsRoomWall& Entry)
{
    auto& rooms = objectOf(room().Parent(), "室の一覧");
    const clsWalls& walls = objectOf(rooms.Walls(), "壁体の一覧");
    const clsWall* wall = pointerOf(walls.Item(Entry.WallID()));
    if (!wall)
        raiseMissingWall(Entry.WallID());
    setCursorContext();
    ConductionResult result = CalcWallConduction(m_activeSeasonIndex, m_activeHourIndex, Entry, *wall);
    const auto& condition = objectOf(room().RoomCondition(), "室内条件");
    const auto flags = snapshot().CalcHours(modUtilityMath::ValLong(condition.AirConditioningTime(1)),
                                            modUtilityMath::ValLong(condition.AirConditioningTime(2)),
                                            m_loadKind);
    if (!flags[std::size_t(m_activeHourIndex)])
        result.Load = 0;
    m_snapshot = nullptr;
    return result;
}

// --- Directional heat storage -------------------------------------------------

std::int32_t clsRoomLoad::CalcDirHeatStore(clsRoom& Room)
{
    // The room temperature used further down is the one set by SetSeason, so this has to run while
    // the heating season is active.
    const clsLoadConditionData& snap = snapshot();
    auto& rooms = objectOf(Room.Parent(), "室の一覧");
    const clsWalls& walls = objectOf(rooms.Walls(), "壁体の一覧");
    const auto& condition = objectOf(Room.RoomCondition(), "室内条件");

    // The link is read once, as a number. A room is an interior zone exactly
    // when its link names an existing room: it then takes the walls of that
    // perimeter room and the interior values; with no link ("", "0", a text
    // that is no number) its own walls and the perimeter values. A link to a
    // room that does not exist is an error.
    const clsRoom* source = &Room;
    bool interior = false;
    const double perimeterNumber = Val(Room.DirHeatStorePerimeterRoomIDs());
    if (perimeterNumber != 0) {
        const std::int32_t perimeterID = whole(perimeterNumber);
        source = pointerOf(rooms.Item(perimeterID));
        if (!source)
            RoomLoadError::RaiseAt(roomPlace(Room) + QStringLiteral(" の方位蓄熱負荷"), RoomLoadError::ObjectNotSet,
                                   QStringLiteral("ペリメータ室 (ID %1) が見つかりません。").arg(perimeterID));
        interior = true;
    }

    const double D = Val(Room.DirHeatStoreDepth());
    const std::int32_t pauseDay = condition.AirConditioningPauseDayID();
    // A room heated for 24 hours without a pause day never cools down between operations and gets
    // no storage load.
    const bool continuous = condition.AirConditioningTimeCount() == 24 && pauseDay == 0;
    double S = 0.0;
    double G = 0.0;
    double W = 0.0;
    double KA = 0.0;
    if (D != 0 && !continuous) {
        // Only the compass directions N to NW count; entries marked as shade, horizontal or
        // without a direction are passed over.
        for (std::int32_t d = 3; d <= 10; ++d) {
            double Gd = 0.0;
            double Wd = 0.0;
            double KAd = 0.0;
            std::int32_t position = 0;
            for (const auto& item : objectOf(source->RoomWalls(), "壁体の一覧")) {
                const clsRoomWall& entry = objectOf(item, "壁体");
                ++position;
                if (entry.DirectionID() != d)
                    continue;
                const clsWall* wall = pointerOf(walls.Item(entry.WallID()));
                try {
                    if (!wall)
                        raiseMissingWall(entry.WallID());
                    // Glass and opaque outer surfaces are summed apart, because their ratio and
                    // the mean coefficient lead into the chart. Other constructions add nothing.
                    if (wall->WallTypeID() == WallTypeWindowGlass) {
                        Gd += Val(entry.Space());
                    } else if (wall->WallTypeID() == WallTypeOuterWall || wall->WallTypeID() == WallTypeRoof) {
                        Wd += Val(entry.Space());
                        // Index 3 is the coefficient of the heating season; weighting it with the
                        // area allows a mean to be formed later.
                        KAd += Val(entry.Space()) * Val(wall->K(3));
                    }
                } catch (...) {
                    RoomLoadError::RethrowAt(entryPlace(*source, position, entry, wall));
                }
            }
            const double v = interior ? snap.DirHeatStoreInterior(d, pauseDay)
                                      : snap.DirHeatStorePerimeter(d, pauseDay);
            // Weighted with the glass area and divided by the total area below: a value of 50 on
            // 10 and of 20 on 20 gives 900 / 30 = 30.
            S += v * Gd;
            G += Gd;
            W += Wd;
            KA += KAd;
        }
    }

    DirHeatStoreData values{};
    double load = 0.0;
    // Also false when the depth is 0 or operation is continuous, as nothing was summed then. The
    // conditions in the next lines keep a room with only glass or only walls from dividing by 0.
    if (G != 0 || W != 0) {
        // The share of glass in percent: 12 of glass and 28 of wall give 30.
        const double g = G == 0 ? 0.0 : RoundOff(G * 100 / (G + W), 0);
        const double k = W == 0 ? 0.0 : RoundOff(KA / W, 2);
        values.HasValues = true;
        const std::int16_t b = CInt(snap.DirHeatStoreBase(m_tr, pauseDay));
        const double phi = DirHeatStoreFactor(g, k, snap.PrefectureCode() == 1);
        const std::int16_t s = G == 0 ? 0 : CInt(RoundOff(S / G, 0));
        // Grows in proportion to the glass share: 30 % gives 30 / 15 * 0.2 + 0.4 = 0.8.
        const double c = RoundOff(g / 15 * 0.2 + 0.4, 1);
        // Below a depth of 5 the factor is held at 2.0, the value that 10 / D has at 5, so there
        // is no jump. A depth of 8 gives 1.25.
        const double delta = D >= 5 ? RoundOff(10 / D, 2) : 2.0;
        const double P = Val(Room.DirHeatStoreAdvanceHour());
        // Without a preheating time the factor is 0, and with it the whole load.
        const double a = P > 0 ? RoundOff(1 / P, 1) : 0.0;
        // With b = 40, phi = 0.9, s = 10, c = 0.8, delta = 1.25 and a = 0.5 this is (36 - 8) *
        // 1.25 * 0.5 = 17.5, or 875 for a space of 50.
        double q = RoundOff((b * phi - s * c) * delta * a, 1);
        if (q < 0)
            q = 0;
        load = RoundOff(q * Val(Room.Space()), 0);
        values.UnitLoad = q;
        values.BaseValue = b;
        values.ChartFactor = phi;
        values.DirectionValue = s;
        values.DirectionCoefficient = c;
        values.DepthFactor = delta;
        values.PreheatFactor = a;
    }
    // Set in every case, so that a room without a storage load does not keep the values of an
    // earlier run.
    Room.SetDirHeatStoreValues(values);
    return whole(load);
}

// --- The run of one slot -------------------------------------------------------

void clsRoomLoad::Calculate(std::int32_t SeriesIndex)
{
    clsRoom& r = room();
    try {
        auto& rooms = objectOf(r.Parent(), "室の一覧");
        // The result is not needed here; the call makes a missing list stop the run before
        // PrepareSlot clears the old results.
        objectOf(rooms.Walls(), "壁体の一覧");
        const clsLoadConditionData& snap = objectOf(rooms.LoadConditionData(), "計算条件データ");
        checkIndex(SeriesIndex, 0, r.SeriesIndexCount() - 1);
        // Lets the component methods reach the condition data through snapshot(). The pointer is
        // borrowed and is reset on both ways out, after success and after an error.
        m_snapshot = &snap;
        PrepareSlot(SeriesIndex);
        const QString zones = SeriesIndex == 0 ? QString() : r.SeriesIndexData(SeriesIndex).LoadZones;
        const auto& condition = objectOf(r.RoomCondition(), "室内条件");
        const std::int32_t airConditioning = condition.AirConditioningTypeID();

        std::array<bool, HourCount> coolingFlags{};
        for (std::int32_t j = 0; j < SeasonCount; ++j) {
            if (j == 1 && !AutumnSwitch)
                continue;
            // Type 2 leaves out both cooling seasons and type 1 the heating season. A skipped
            // season keeps the zero records and the peak hour 0 from PrepareSlot.
            if (j < 2 && airConditioning == 2)
                continue;
            if (j == 2 && airConditioning == 1)
                continue;
            SetSeason(j);
            // Created anew for each season, because coefficients, air volumes and gains differ
            // between seasons.
            SeasonInputs season;
            if (j == 1) {
                // Autumn runs in the hours of summer.
                season.Flags = coolingFlags;
            } else {
                season.Flags = snap.CalcHours(modUtilityMath::ValLong(condition.AirConditioningTime(1)),
                                              modUtilityMath::ValLong(condition.AirConditioningTime(2)),
                                              m_loadKind);
                // Season 1 needs these flags later. Both cooling seasons are skipped by the same
                // test, so season 0 has run whenever season 1 does.
                if (j == 0)
                    coolingFlags = season.Flags;
            }
            season.AnyHour = std::find(season.Flags.begin(), season.Flags.end(), true) != season.Flags.end();
            season.MinusRule = snap.MinusLoadCondition(m_loadKind);
            season.Operation = operationOf(condition);

            if (SeriesIndex == 0) {
                std::int32_t dirHeatStore = 0;
                // Computed once per season and booked in a single hour; the detail values in the
                // room are updated even when the season has no calculation hour.
                if (j == 2)
                    dirHeatStore = CalcDirHeatStore(r);
                if (season.AnyHour) {
                    SlotRecords& slot = m_results[0];
                    for (std::int32_t k = 0; k < HourCount; ++k) {
                        if (season.Flags[std::size_t(k)])
                            calculateSlot0Hour(slot, season, j, k, dirHeatStore);
                    }
                }
            } else {
                deriveSeason(SeriesIndex, zones, season, j);
            }
            // Must follow the components, because it sums them up.
            finishSeason(SeriesIndex, season, j);
        }
        m_snapshot = nullptr;
        m_changed = true;
    } catch (...) {
        m_snapshot = nullptr;
        RoomLoadError::RethrowAt(roomPlace(r));
    }
}

namespace {

// The wall entries of a room with their constructions, for one season; a
// missing construction stops with the entry named.
template <class Fill>
void readEntries(const clsRoom& Room, const clsWalls& Walls, std::vector<clsRoomLoad::EntryInputs>& Entries,
                 Fill fill)
{
    // Counts from 1 and is raised before the construction is looked up, so an error names the
    // right row of the list.
    std::int32_t position = 0;
    for (const auto& item : objectOf(Room.RoomWalls(), "壁体の一覧")) {
        const clsRoomWall& entry = objectOf(item, "壁体");
        ++position;
        const clsWall* wall = pointerOf(Walls.Item(entry.WallID()));
        try {
            if (!wall)
                raiseMissingWall(entry.WallID());
            clsRoomLoad::EntryInputs in;
            fill(in, entry, *wall);
            in.Position = position;
            Entries.push_back(in);
        } catch (...) {
            RoomLoadError::RethrowAt(entryPlace(Room, position, entry, wall));
        }
    }
}

} // namespace

// Adds the wall loads onto the record and so relies on PrepareSlot having set it to zero; a second
// pass over the same hour would count them twice.
void clsRoomLoad::calculateSlot0Hour(SlotRecords& Slot, SeasonInputs& Season, std::int32_t j, std::int32_t k,
                                     std::int32_t DirHeatStoreLoad)
{
    clsRoom& r = *m_room;
    if (!Season.EntriesRead) {
        const clsWalls& walls = objectOf(objectOf(r.Parent(), "室の一覧").Walls(), "壁体の一覧");
        readEntries(r, walls, Season.Entries,
                    [&](EntryInputs& in, const clsRoomWall& entry, const clsWall& wall) {
                        entryInputs(in, entry, wall, &walls, j);
                    });
        Season.EntriesRead = true;
    }
    if (!Season.HeatRead)
        seasonInputs(Season, r, j);

    // Everything below works with the differences of this hour, so it comes before the first
    // component.
    SetHour(j, k);
    RoomLoadRecord& rec = Slot[std::size_t(j)][std::size_t(k)];
    for (const EntryInputs& e : Season.Entries) {
        try {
            const std::int32_t L = conduction(e, Season.Operation, j, k).Load;
            if (e.Kind == WallTypeWindowGlass)
                rec.Glass = add32(add32(rec.Glass, L), glassSolar(e, j, k).Load);
            else if (isOuter(e.Kind))
                rec.OuterWall = add32(rec.OuterWall, L);
            else
                rec.InnerWall = add32(rec.InnerWall, L);
        } catch (...) {
            RoomLoadError::RethrowAt(entryPlace(r, e.Position, *e.Entry, e.Wall));
        }
    }

    double sh;
    double lh;
    airLoads(m_dT, m_dX, Season.DraftQ, Season.MinusRule, sh, lh);
    rec.DraftSH = whole(sh);
    rec.DraftLH = whole(lh);

    indoorHeat(rec, Season.Heat, k);

    // The storage load is booked in the start hour alone: a start at hour 8 means index 7.
    if (j == 2 && k == Season.StartHour - 1)
        rec.DirHeatStore = DirHeatStoreLoad;

    freshAir(rec, m_dT, m_dX, Season.FreshQ, Season.MinusRule, Season.HeatExchange, Season.HeatExchangeSensible,
             Season.HeatExchangeLatent);
}

// Builds a partial slot from zone numbers: 0 is the whole room, 1 the whole room without fresh
// air, 2 the interior part, 3 all directions, 4 to 13 the single directions 1 to 10, and 14 fresh
// air. Slot 0 must already hold the results of the same season.
void clsRoomLoad::deriveSeason(std::int32_t s, const QString& Z, SeasonInputs& Season, std::int32_t j)
{
    const QString comma = QStringLiteral(",");
    // The zones 0-14 of the list, looked up once: the hour loop below asks
    // for them per hour and entry.
    std::array<bool, RoomLoadZoneCount> listed{};
    for (std::int32_t zone = 0; zone < RoomLoadZoneCount; ++zone)
        listed[std::size_t(zone)] = modUtilityString::ListHasNumber(Z, comma, zone);
    auto has = [&](std::int32_t zone) {
        return zone >= 0 && zone < RoomLoadZoneCount ? listed[std::size_t(zone)]
                                                     : modUtilityString::ListHasNumber(Z, comma, zone);
    };
    const SlotRecords& whole0 = m_results[0];
    SlotRecords& slot = m_results[std::size_t(s)];
    const auto& flags = Season.Flags;

    if (has(0)) {
        // Zone 0 overrides all others in the list. The copied totals are formed again by
        // finishSeason with the same result.
        slot[std::size_t(j)] = whole0[std::size_t(j)];
        return;
    }
    if (has(1)) {
        slot[std::size_t(j)] = whole0[std::size_t(j)];
        for (std::size_t k = 0; k < HourCount; ++k) {
            if (flags[k]) {
                slot[std::size_t(j)][k].FreshAirSH = 0;
                slot[std::size_t(j)][k].FreshAirLH = 0;
            }
        }
    } else if (Season.AnyHour) {
        clsRoom& r = *m_room;
        const clsWalls& walls = objectOf(objectOf(r.Parent(), "室の一覧").Walls(), "壁体の一覧");
        if (!Season.EntriesRead) {
            readEntries(r, walls, Season.Entries,
                        [&](EntryInputs& in, const clsRoomWall& entry, const clsWall& wall) {
                            entryInputs(in, entry, wall, &walls, j);
                        });
            Season.EntriesRead = true;
        }
        // Called only inside a catch block, as it passes on the exception being handled together
        // with the place of the entry.
        auto fail = [&](const EntryInputs& e) {
            RoomLoadError::RethrowAt(entryPlace(r, e.Position, *e.Entry, e.Wall));
        };
        const bool allDirections = has(3);
        for (std::int32_t k = 0; k < HourCount; ++k) {
            if (!flags[std::size_t(k)])
                continue;
            RoomLoadRecord& rec = slot[std::size_t(j)][std::size_t(k)];
            const RoomLoadRecord& from = whole0[std::size_t(j)][std::size_t(k)];
                    if (has(2)) {
                // The interior part: entries without a direction, infiltration,
                // internal gains and heat storage.
                SetHour(j, k);
                rec.InnerWall = 0;
                // The direction decides here and not the kind of construction: the conduction of
                // every entry without a direction goes to the inner walls.
                for (const EntryInputs& e : Season.Entries) {
                    if (e.Direction != 0)
                        continue;
                    try {
                        rec.InnerWall = add32(rec.InnerWall, conduction(e, Season.Operation, j, k).Load);
                    } catch (...) {
                        fail(e);
                    }
                }
                // These parts belong to no direction, so they are taken over from slot 0 as they
                // are instead of being calculated again.
                rec.DraftSH = from.DraftSH;
                rec.DraftLH = from.DraftLH;
                rec.Light = from.Light;
                rec.HumanSH = from.HumanSH;
                rec.HumanLH = from.HumanLH;
                rec.ApplianceSH = from.ApplianceSH;
                rec.ApplianceLH = from.ApplianceLH;
                rec.DirHeatStore = from.DirHeatStore;
            }
            // The directions: all of them (zone 3), or those whose zone is
            // listed.
            SetHour(j, k);
            rec.Glass = 0;
            rec.OuterWall = 0;
            for (const EntryInputs& e : Season.Entries) {
                if (e.Direction == 0)
                    continue;
                // A single direction is listed under its ID plus 3, so south with ID 7 is zone 10.
                if (!allDirections && !has(e.Direction + 3))
                    continue;
                try {
                    const std::int32_t L = conduction(e, Season.Operation, j, k).Load;
                    // Glass keeps its own component with conduction and solar gain; every other
                    // entry with a direction is booked under the outer walls.
                    if (e.Kind == WallTypeWindowGlass)
                        rec.Glass = add32(add32(rec.Glass, L), glassSolar(e, j, k).Load);
                    else
                        rec.OuterWall = add32(rec.OuterWall, L);
                } catch (...) {
                    fail(e);
                }
            }
        }
    }
    // Evaluated on its own after the branches above, so fresh air can join any selection and also
    // returns what zone 1 has removed.
    if (has(14)) {
        for (std::size_t k = 0; k < HourCount; ++k) {
            if (flags[k]) {
                slot[std::size_t(j)][k].FreshAirSH = whole0[std::size_t(j)][k].FreshAirSH;
                slot[std::size_t(j)][k].FreshAirLH = whole0[std::size_t(j)][k].FreshAirLH;
            }
        }
    }
}

// Forms the totals of each calculated hour and finds the peak hour. It runs for slot 0 and for
// derived slots alike, after all components are in place.
void clsRoomLoad::finishSeason(std::int32_t s, const SeasonInputs& Season, std::int32_t j)
{
    auto& rooms = objectOf(m_room->Parent(), "室の一覧");
    const double f = rooms.InnerSHIncreaseCoefficient(j == 2 ? 2 : 1);
    SlotRecords& slot = m_results[std::size_t(s)];
    std::int32_t best = std::numeric_limits<std::int32_t>::min();
    std::int32_t bestHour = -1;
    for (std::int32_t k = 0; k < HourCount; ++k) {
        if (!Season.Flags[std::size_t(k)])
            continue;
        RoomLoadRecord& rec = slot[std::size_t(j)][std::size_t(k)];
        std::int32_t sh = rec.Glass;
        for (std::int32_t part : {rec.OuterWall, rec.InnerWall, rec.DraftSH, rec.Light, rec.HumanSH,
                                  rec.ApplianceSH, rec.DirHeatStore})
            sh = add32(sh, part);
        std::int32_t lh = add32(add32(rec.DraftLH, rec.HumanLH), rec.ApplianceLH);
        // The rule is applied to the sums only: a negative component stays in the record and still
        // lowers the other parts.
        if (Season.MinusRule == 0) {
            if (sh < 0)
                sh = 0;
            if (lh < 0)
                lh = 0;
        }
        rec.InnerTotalSH = sh;
        rec.InnerTotalLH = lh;
        // Compared with the increase coefficient and fresh air included, though neither is part of
        // the stored totals. With f = 1.1, sh = 1000, lh = 200 and fresh air of 300 and 100, v is
        // 1700.
        const std::int32_t v =
            add32(add32(add32(whole(RoundOff(f * sh, 0)), lh), rec.FreshAirSH), rec.FreshAirLH);
        // The first hour of the largest total; a season without a
        // calculation hour keeps hour 0.
        if (bestHour < 0 || v > best) {
            best = v;
            bestHour = k;
        }
    }
    // Stored from 1, so index 14 becomes hour 15 and the initial -1 becomes 0.
    m_room->SetLoadMaxTime(s, j + 1, bestHour + 1);
}

