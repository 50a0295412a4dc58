#include "model/clsRoom.h"

#include "calc/RangeError.h"
#include "calc/clsRoomLoad.h"
#include "data/clsDataDocument.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/RoomConditionItem.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/modModelRecord.h"
#include "platform/DaoRecordset.h"

#include <limits>
#include <stdexcept>

namespace {

constexpr std::int32_t directionCount = 10;
constexpr std::int32_t firstDirectionZone = RoomLoadZoneDirectionFirst;
constexpr std::int32_t lastDirectionZone = RoomLoadZoneDirectionLast;

// Spaces (U+0020 only) removed at both ends, as the room number is kept.
QString trimSpaces(const QString& Text)
{
    qsizetype first = 0;
    qsizetype last = Text.size();
    while (first < last && Text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && Text.at(last - 1) == QLatin1Char(' '))
        --last;
    return Text.mid(first, last - first);
}

QString joinNumbers(const std::vector<std::int32_t>& Values)
{
    QStringList parts;
    parts.reserve(qsizetype(Values.size()));
    for (std::int32_t v : Values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// The elements of a stored number list; none for an empty text.
std::vector<std::int32_t> splitNumbers(const QString& Text)
{
    std::int32_t count = 0;
    std::vector<std::int32_t> values = modUtilityString::SplitToLong(Text, QStringLiteral(","), count);
    values.resize(std::size_t(count));
    return values;
}

const QString& mainIndex()
{
    static const QString name = QStringLiteral("Main");
    return name;
}

} // namespace

// --- Creation -------------------------------------------------------------

clsRoom::clsRoom()
{
    m_d.RoomWalls = std::make_shared<clsRoomWalls>();
    m_d.RoomWalls->SetParent(this);
    m_d.RoomCondition = std::make_shared<clsRoomCondition>();
    m_d.RoomLoad = std::make_shared<clsRoomLoad>();
    m_d.RoomLoad->SetRoom(this);
    SetSeriesID(RoomLoadZoneWhole, DefaultSeriesID);
    m_changed = false;
}

clsRoom::~clsRoom()
{
    // The owned objects may outlive the room through copies of its data
    // record; they must not point at a room that is gone.
    if (m_d.RoomWalls && m_d.RoomWalls->Parent() == this)
        m_d.RoomWalls->SetParent(nullptr);
    if (m_d.RoomLoad && m_d.RoomLoad->Room() == this)
        m_d.RoomLoad->SetRoom(nullptr);
}

// --- Identity and dimensions ------------------------------------------------

void clsRoom::setText(QString& Field, const QString& Value, bool Recalculate)
{
    if (Field == Value)
        return;
    Field = Value;
    if (Recalculate)
        SetChanged(true);
    else
        m_changed = true;
}

void clsRoom::SetID(std::int32_t Value)
{
    if (m_d.ID == Value)
        return;
    m_d.ID = Value;
    m_d.RoomCondition->SetRoomID(Value);
    m_changed = true;
}

void clsRoom::SetNumber(const QString& Value) { setText(m_d.Number, trimSpaces(Value), false); }
void clsRoom::SetName(const QString& Value) { setText(m_d.Name, Value, false); }
void clsRoom::SetFloorName(const QString& Value) { setText(m_d.FloorName, Value, false); }
void clsRoom::SetFloorHeight(const QString& Value) { setText(m_d.FloorHeight, Value, false); }
void clsRoom::SetSpaceExpression(const QString& Value) { setText(m_d.SpaceExpression, Value, true); }

void clsRoom::SetSpace(const QString& Value)
{
    if (m_d.Space == Value)
        return;
    m_d.Space = Value;
    m_volumePending = true;
    SetChanged(true);
}

void clsRoom::SetCeilingHeight(const QString& Value)
{
    if (m_d.CeilingHeight == Value)
        return;
    m_d.CeilingHeight = Value;
    m_volumePending = true;
    SetChanged(true);
}

QString clsRoom::Volume() const
{
    if (m_volumePending) {
        m_volumePending = false;
        CalcVolume();
    }
    return m_d.Volume;
}

void clsRoom::SetVolume(const QString& Value)
{
    if (m_d.Volume == Value)
        return;
    if (Value.isEmpty()) {
        m_d.VolumeEditFlag = false;
        m_volumePending = true;
    } else if (modUtilityMath::ValDouble(Value) != modUtilityMath::ValDouble(m_d.Volume)) {
        m_d.VolumeEditFlag = true;
    }
    m_d.Volume = Value;
    SetChanged(true);
}

void clsRoom::SetVolumeEditFlag(bool Value)
{
    if (m_d.VolumeEditFlag == Value)
        return;
    m_d.VolumeEditFlag = Value;
    m_volumePending = true;
    m_changed = true;
}

void clsRoom::CalcVolume() const
{
    if (m_d.VolumeEditFlag)
        return;
    if (m_d.Space.isEmpty() || m_d.CeilingHeight.isEmpty()) {
        m_d.Volume.clear();
        return;
    }
    const double volume = modUtilityMath::RoundOff(
        modUtilityMath::ValDouble(m_d.Space) * modUtilityMath::ValDouble(m_d.CeilingHeight), 1);
    m_d.Volume = modUtilityMath::NumberText(volume);
}

void clsRoom::SetIdenticalRooms(const QString& Value) { setText(m_d.IdenticalRooms, Value, true); }

// --- Directional heat storage ---------------------------------------------

void clsRoom::SetDirHeatStoreZoneID(std::int32_t Value)
{
    if (m_d.DirHeatStoreZoneID == Value)
        return;
    m_d.DirHeatStoreZoneID = Value;
    SetChanged(true);
}

void clsRoom::SetDirHeatStoreDepth(const QString& Value) { setText(m_d.DirHeatStoreDepth, Value, true); }
void clsRoom::SetDirHeatStoreAdvanceHour(const QString& Value) { setText(m_d.DirHeatStoreAdvanceHour, Value, true); }

void clsRoom::SetDirHeatStorePerimeterRoomIDs(const QString& Value)
{
    setText(m_d.DirHeatStorePerimeterRoomIDs, Value, true);
}

void clsRoom::SetDirHeatStoreValues(const DirHeatStoreData& Value)
{
    m_d.DirHeatStoreValues = Value;
    m_changed = true;
}

QString clsRoom::DirHeatStoreText(const DirHeatStoreData& Values)
{
    if (!Values.HasValues)
        return QString();
    using modUtilityMath::NumberText;
    return QStringList{NumberText(Values.UnitLoad), QString::number(Values.BaseValue),
                       NumberText(Values.ChartFactor), QString::number(Values.DirectionValue),
                       NumberText(Values.DirectionCoefficient), NumberText(Values.DepthFactor),
                       NumberText(Values.PreheatFactor)}
        .join(QLatin1Char(','));
}

void clsRoom::ReadDirHeatStoreText(const QString& Text, DirHeatStoreData& Into)
{
    Into.HasValues = !Text.isEmpty();
    if (!Into.HasValues) {
        Into = DirHeatStoreData();
        return;
    }
    const QStringList parts = Text.split(QLatin1Char(','));
    auto real = [&parts](qsizetype i, double& value) {
        if (i < parts.size())
            value = modUtilityMath::ValDouble(parts.at(i));
    };
    auto whole = [&parts](qsizetype i, std::int16_t& value) {
        if (i >= parts.size())
            return;
        const std::int32_t v = modUtilityMath::ValLongClamped(parts.at(i));
        if (v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max())
            value = std::int16_t(v);
    };
    real(0, Into.UnitLoad);
    whole(1, Into.BaseValue);
    real(2, Into.ChartFactor);
    whole(3, Into.DirectionValue);
    real(4, Into.DirectionCoefficient);
    real(5, Into.DepthFactor);
    real(6, Into.PreheatFactor);
}

// --- Template link ----------------------------------------------------------

void clsRoom::SetConditionClassID(std::int32_t Value)
{
    if (m_d.ConditionClassID == Value)
        return;
    // The template is found before anything changes, so that a refused link
    // leaves the room and its condition as they were.
    clsRoomCommons* commons = m_d.Parent ? m_d.Parent->RoomCommons() : nullptr;
    const auto common = commons ? commons->Item(Value) : nullptr;
    if (!common)
        throw std::invalid_argument("no common indoor condition has that ID");
    m_d.ConditionClassID = Value;
    if (!m_d.RoomCondition->Common())
        for (std::int32_t item = rciFirst; item <= rciLast; ++item)
            m_d.RoomCondition->SetInherited(item);
    m_d.RoomCondition->SetCommon(common->RoomCondition());
    SetChanged(true);
}

// --- Derived quantities ------------------------------------------------------

double clsRoom::DraftAirVolume(std::int32_t Index, std::int32_t Unit) const
{
    using modUtilityMath::RoundOff;
    using modUtilityMath::ValDouble;
    const clsRoomCondition& c = *m_d.RoomCondition;
    double value = 0;
    switch (c.DraftCalcTypeID()) {
    case 0:
        value = ValDouble(c.DraftValue(Index));
        break;
    case 1:
        value = RoundOff(ValDouble(c.DraftVentilationCount(Index)) * 0.28 * ValDouble(m_d.Volume), 1);
        break;
    case 2:
        value = ValDouble(c.DraftOtherValue(Index));
        break;
    default:
        break;
    }
    if (Unit == 1)
        value = RoundOff(value * 36 / 10, 1);
    return value;
}

double clsRoom::FreshAirVolume(std::int32_t Unit) const
{
    using modUtilityMath::RoundOff;
    using modUtilityMath::ValDouble;
    const clsRoomCondition& c = *m_d.RoomCondition;
    const double perPerson = ValDouble(c.FreshAirValue(1));
    double value = perPerson != 0 ? RoundOff(perPerson * RoomHumanCount(), 0) : ValDouble(c.FreshAirValue(2));
    if (Unit == 2)
        value = RoundOff(value * 10 / 36, 1);
    return value;
}

std::int32_t clsRoom::RoomHumanCount() const
{
    using modUtilityMath::RoundOff;
    using modUtilityMath::ValDouble;
    const clsRoomCondition& c = *m_d.RoomCondition;
    const double space = ValDouble(m_d.Space);
    const double density = ValDouble(c.HumanDensity());
    const double occupantSpace = ValDouble(c.HumanOccupantSpace());
    double count;
    if (density != 0)
        count = RoundOff(space * density, 0);
    else if (occupantSpace != 0)
        count = RoundOff(space / occupantSpace, 0);
    else
        return modUtilityMath::CLng(ValDouble(c.HumanCount()));
    return count == 0 ? 1 : modUtilityMath::CLng(count);
}

// --- Calculation state ------------------------------------------------------

bool clsRoom::LoadCalcNeedFlag() const
{
    return m_d.LoadCalcNeedFlag || m_d.RoomCondition->LoadCalcNeedFlag();
}

void clsRoom::SetLoadCalcNeedFlag(bool Value)
{
    if (m_d.LoadCalcNeedFlag != Value) {
        m_d.LoadCalcNeedFlag = Value;
        m_changed = true;
    }
    if (!Value)
        m_d.RoomCondition->SetLoadCalcNeedFlag(false);
}

bool clsRoom::Changed() const
{
    return m_changed || m_d.RoomCondition->Changed() || (m_d.RoomLoad && m_d.RoomLoad->Changed());
}

void clsRoom::SetChanged(bool Value)
{
    m_changed = Value;
    if (!Value)
        return;
    m_d.LoadCalcNeedFlag = true;
    if (m_d.ID != 0 && m_d.Parent)
        m_d.Parent->SetSeriesLoadCalcNeedFlag(true);
}

void clsRoom::InvalidateCalcValues()
{
    m_volumePending = true;
    m_d.RoomCondition->InvalidateHumanWorkStateValue();
}

// --- Zone systems and series slots -------------------------------------------

void clsRoom::checkZone(std::int32_t Zone) const
{
    if (Zone < 0 || Zone >= RoomLoadZoneCount)
        RangeError::raise("負荷ゾーン", Zone, 0, RoomLoadZoneCount - 1);
}

void clsRoom::checkSlotSeason(std::int32_t Index, std::int32_t SeasonID) const
{
    if (Index < 0 || Index >= SeriesIndexCount())
        RangeError::raise("系統スロット", Index, 0, SeriesIndexCount() - 1);
    if (SeasonID < 1 || SeasonID > SeasonCount)
        RangeError::raise("SeasonID", SeasonID, 1, SeasonCount);
}

bool clsRoom::hasDirection(std::int32_t Zone) const
{
    return m_d.RoomWalls->ExistsDirection(Zone - RoomLoadZoneDirectionOffset);
}

std::int32_t clsRoom::SeriesID(std::int32_t Zone) const
{
    checkZone(Zone);
    if (Zone >= firstDirectionZone && Zone <= lastDirectionZone && !hasDirection(Zone))
        return 0;
    return m_d.SeriesIDs[std::size_t(Zone)];
}

void clsRoom::SetSeriesID(std::int32_t Zone, std::int32_t Value)
{
    checkZone(Zone);
    if (Value < 0)
        throw std::invalid_argument("a series ID is never negative");

    using Zones = std::array<std::int32_t, RoomLoadZoneCount>;
    std::array<bool, RoomLoadZoneCount> present{};
    for (std::int32_t z = 0; z < RoomLoadZoneCount; ++z)
        present[std::size_t(z)] = z < firstDirectionZone || z > lastDirectionZone || hasDirection(z);
    const bool anyDirection = m_d.RoomWalls->ExistsDirection(0);

    const Zones before = m_d.SeriesIDs;
    Zones zones = before;
    auto at = [&zones](std::int32_t z) -> std::int32_t& { return zones[std::size_t(z)]; };
    auto setDirections = [&](std::int32_t V) {
        for (std::int32_t z = firstDirectionZone; z <= lastDirectionZone; ++z)
            at(z) = present[std::size_t(z)] ? V : DefaultSeriesID;
    };

    bool marked = false;
    if (at(Zone) != Value) {
        at(Zone) = Value;
        if (Value != 0) {
            switch (Zone) {
            case RoomLoadZoneWhole:
                for (std::int32_t z = 1; z < RoomLoadZoneCount; ++z)
                    at(z) = Value;
                break;
            case RoomLoadZoneRoom:
                at(RoomLoadZoneInternal) = Value;
                at(RoomLoadZoneDirections) = Value;
                setDirections(Value);
                break;
            case RoomLoadZoneDirections:
                setDirections(Value);
                break;
            default:
                break;
            }
        }
        marked = true;
    }

    // Carries the value of zone Z up the tree: a parent holds a system
    // exactly when its present children hold it.
    auto carryUp = [&](auto&& self, std::int32_t Z, std::int32_t V) -> void {
        auto setParent = [&](std::int32_t P, std::int32_t W) {
            at(P) = W;
            self(self, P, W);
        };
        switch (Z) {
        case RoomLoadZoneRoom:
            at(RoomLoadZoneWhole) = (V != 0 && at(RoomLoadZoneFreshAir) == V) ? V : 0;
            break;
        case RoomLoadZoneFreshAir:
            at(RoomLoadZoneWhole) = (V != 0 && at(RoomLoadZoneRoom) == V) ? V : 0;
            break;
        case RoomLoadZoneInternal:
            setParent(RoomLoadZoneRoom,
                      (V != 0 && (at(RoomLoadZoneDirections) == V || !anyDirection)) ? V : 0);
            break;
        case RoomLoadZoneDirections:
            setParent(RoomLoadZoneRoom, (V != 0 && at(RoomLoadZoneInternal) == V) ? V : 0);
            break;
        default: {
            bool all = V != 0;
            for (std::int32_t z = firstDirectionZone; all && z <= lastDirectionZone; ++z)
                if (present[std::size_t(z)] && at(z) != V)
                    all = false;
            setParent(RoomLoadZoneDirections, all ? V : 0);
            break;
        }
        }
    };
    carryUp(carryUp, Zone, Value);

    m_d.SeriesIDs = zones;
    if (marked)
        m_changed = true;
    if (zones != before) {
        if (m_d.Parent)
            m_d.Parent->SetSeriesLoadCalcNeedFlag(true);
        m_changed = true;
        rebuildSeriesIndexes();
    }
}

void clsRoom::BuildSeriesIndexes() { rebuildSeriesIndexes(); }

bool clsRoom::rebuildSeriesIndexes()
{
    std::vector<::SeriesIndexData> pairs;
    auto add = [&pairs](std::int32_t zone, std::int32_t series) {
        for (::SeriesIndexData& p : pairs) {
            if (p.SeriesID == series) {
                p.LoadZones += QLatin1Char(',') + QString::number(zone);
                return;
            }
        }
        pairs.push_back({series, QString::number(zone)});
    };
    auto held = [this](std::int32_t zone) { return m_d.SeriesIDs[std::size_t(zone)]; };

    if (held(RoomLoadZoneWhole) != 0) {
        add(RoomLoadZoneWhole, held(RoomLoadZoneWhole));
    } else {
        if (held(RoomLoadZoneRoom) != 0) {
            add(RoomLoadZoneRoom, held(RoomLoadZoneRoom));
        } else {
            if (held(RoomLoadZoneInternal) != 0)
                add(RoomLoadZoneInternal, held(RoomLoadZoneInternal));
            if (held(RoomLoadZoneDirections) != 0) {
                add(RoomLoadZoneDirections, held(RoomLoadZoneDirections));
            } else {
                for (std::int32_t d = 1; d <= directionCount; ++d) {
                    const std::int32_t zone = d + RoomLoadZoneDirectionOffset;
                    if (m_d.RoomWalls->ExistsDirection(d) && held(zone) != 0)
                        add(zone, held(zone));
                }
            }
        }
        if (held(RoomLoadZoneFreshAir) != 0)
            add(RoomLoadZoneFreshAir, held(RoomLoadZoneFreshAir));
    }

    // Slot 0 always carries the whole room's load, and the system-load run
    // adds slot 0 as it stands. A single pair may therefore be slot 0 only
    // when its zones make up the whole room; a single pair that leaves a part
    // of the room to no system gets a slot of its own, so that the part left
    // out (for example the outdoor air) is not added to its system.
    auto coversWholeRoom = [&]() {
        if (held(RoomLoadZoneWhole) != 0)
            return true;
        if (held(RoomLoadZoneFreshAir) == 0)
            return false;
        if (held(RoomLoadZoneRoom) != 0)
            return true;
        if (held(RoomLoadZoneInternal) == 0)
            return false;
        if (held(RoomLoadZoneDirections) != 0)
            return true;
        for (std::int32_t d = 1; d <= directionCount; ++d) {
            if (m_d.RoomWalls->ExistsDirection(d) && held(d + RoomLoadZoneDirectionOffset) == 0)
                return false;
        }
        return true;
    };

    std::vector<::SeriesIndexData> rebuilt;
    if (pairs.empty() || (pairs.size() == 1 && coversWholeRoom())) {
        rebuilt.push_back(pairs.empty() ? ::SeriesIndexData{0, QStringLiteral("0")} : pairs.front());
    } else {
        rebuilt.reserve(pairs.size() + 1);
        rebuilt.push_back({0, QStringLiteral("0")});
        rebuilt.insert(rebuilt.end(), pairs.begin(), pairs.end());
    }
    const bool differs = rebuilt != m_d.SeriesIndexes;
    m_d.SeriesIndexes = std::move(rebuilt);
    m_d.LoadMaxTimes.resize(m_d.SeriesIndexes.size(), {0, 0, 0});
    return differs;
}

::SeriesIndexData clsRoom::SeriesIndexData(std::int32_t Index) const
{
    if (Index < 0 || Index >= SeriesIndexCount())
        RangeError::raise("系統スロット", Index, 0, SeriesIndexCount() - 1);
    return m_d.SeriesIndexes[std::size_t(Index)];
}

std::int32_t clsRoom::FindSeriesIndex(std::int32_t SeriesID) const
{
    for (std::size_t i = 0; i < m_d.SeriesIndexes.size(); ++i)
        if (m_d.SeriesIndexes[i].SeriesID == SeriesID)
            return std::int32_t(i);
    return -1;
}

void clsRoom::AdjustDirectionSeriesIDs()
{
    const auto before = m_d.SeriesIDs;
    const std::int32_t directions = m_d.SeriesIDs[RoomLoadZoneDirections];
    for (std::int32_t z = firstDirectionZone; z <= lastDirectionZone; ++z) {
        std::int32_t& held = m_d.SeriesIDs[std::size_t(z)];
        if (!hasDirection(z))
            held = DefaultSeriesID;
        else if (directions != 0)
            held = directions;
    }
    // The slots follow the walls too: a direction that gained its first
    // wall entry must reach its system in the next system-load run.
    const bool slotsChanged = rebuildSeriesIndexes();
    if (m_d.SeriesIDs != before || slotsChanged) {
        if (m_d.Parent)
            m_d.Parent->SetSeriesLoadCalcNeedFlag(true);
        m_changed = true;
    }
}

std::int32_t clsRoom::LoadMaxTime(std::int32_t Index, std::int32_t SeasonID) const
{
    checkSlotSeason(Index, SeasonID);
    return m_d.LoadMaxTimes[std::size_t(Index)][std::size_t(SeasonID - 1)];
}

void clsRoom::SetLoadMaxTime(std::int32_t Index, std::int32_t SeasonID, std::int32_t Value)
{
    checkSlotSeason(Index, SeasonID);
    std::int32_t& held = m_d.LoadMaxTimes[std::size_t(Index)][std::size_t(SeasonID - 1)];
    if (held != Value) {
        held = Value;
        m_changed = true;
    }
}

// --- Copy ---------------------------------------------------------------------

void clsRoom::SetData(const Data& Record) { m_d = Record; }

std::shared_ptr<clsRoom> clsRoom::Clone() const
{
    auto copy = std::make_shared<clsRoom>();
    Data d = m_d;

    d.RoomCondition = m_d.RoomCondition->Clone();
    d.RoomCondition->SetRoomID(copy->ID());

    d.RoomWalls = std::make_shared<clsRoomWalls>();
    d.RoomWalls->SetParent(copy.get());
    for (const auto& entry : *m_d.RoomWalls) {
        auto entryCopy = entry->Clone();
        entryCopy->SetParent(d.RoomWalls.get());
        d.RoomWalls->Update(0, entryCopy);
    }

    if (m_d.RoomLoad) {
        d.RoomLoad = std::shared_ptr<clsRoomLoad>(m_d.RoomLoad->Clone());
        d.RoomLoad->SetRoom(copy.get());
    } else {
        d.RoomLoad.reset();
    }

    copy->SetData(d);
    copy->InvalidateCalcValues();
    copy->SetChanged(true);
    return copy;
}

// --- Persistence ----------------------------------------------------------------

void clsRoom::Load()
{
    if (m_d.ID == 0)
        return;
    using modModelRecord::Boolean;
    using modModelRecord::Long;
    using modModelRecord::Text;

    clsDataDocument& document = modModelRecord::OpenDocument();
    DaoRecordset rooms = document.rs室.Clone();
    DaoRecordset walls = document.rs室壁体.Clone();
    rooms.SetIndex(mainIndex());
    walls.SetIndex(mainIndex());

    rooms.Seek(QStringLiteral("="), m_d.ID);
    if (!rooms.NoMatch()) {
        m_d.Number = Text(rooms, QStringLiteral("Number"));
        m_d.Name = Text(rooms, QStringLiteral("Name"));
        m_d.FloorName = Text(rooms, QStringLiteral("FloorName"));
        m_d.SpaceExpression = Text(rooms, QStringLiteral("SpaceExpression"));
        m_d.CeilingHeight = Text(rooms, QStringLiteral("CeilingHeight"));
        m_d.FloorHeight = Text(rooms, QStringLiteral("FloorHeight"));
        m_d.Space = Text(rooms, QStringLiteral("Space"));
        m_d.Volume = Text(rooms, QStringLiteral("Volume"));
        m_d.VolumeEditFlag = Boolean(rooms, QStringLiteral("VolumeEditFlag"));
        m_d.IdenticalRooms = Text(rooms, QStringLiteral("IdenticalRooms"));
        m_d.DirHeatStoreZoneID = Long(rooms, QStringLiteral("DirHeatStoreZoneID"));
        m_d.DirHeatStoreDepth = Text(rooms, QStringLiteral("DirHeatStoreDepth"));
        m_d.DirHeatStoreAdvanceHour = Text(rooms, QStringLiteral("DirHeatStoreAdvanceHour"));
        m_d.DirHeatStorePerimeterRoomIDs = Text(rooms, QStringLiteral("DirHeatStorePerimeterRoomIDs"));
        ReadDirHeatStoreText(Text(rooms, QStringLiteral("DirHeatStoreValues")), m_d.DirHeatStoreValues);

        walls.Seek(QStringLiteral(">="), m_d.ID);
        m_d.RoomWalls->Clear();
        if (!walls.NoMatch()) {
            for (; !walls.Eof() && Long(walls, QStringLiteral("RoomID")) == m_d.ID; walls.MoveNext()) {
                const auto entry = m_d.RoomWalls->AddNew();
                entry->SetDirectionID(Long(walls, QStringLiteral("DirectionID")));
                entry->SetWallID(Long(walls, QStringLiteral("WallID")));
                entry->SetGlassRoofID(Long(walls, QStringLiteral("GlassRoofID")));
                entry->SetUnAirConRoomTypeIndex(Long(walls, QStringLiteral("UnAirConRoomTypeIndex")));
                entry->SetUnAirConRoomID(0, Long(walls, QStringLiteral("UnAirConRoomID1")));
                entry->SetUnAirConRoomID(1, Long(walls, QStringLiteral("UnAirConRoomID2")));
                entry->SetGroundTempID(Long(walls, QStringLiteral("GroundTempID")));
                entry->SetOuterWallGlassCalcID(Long(walls, QStringLiteral("OuterWallGlassCalcID")));
                entry->SetHeight(Text(walls, QStringLiteral("Height")));
                entry->SetWidth(Text(walls, QStringLiteral("Width")));
                entry->SetSpaceSubTotal(Text(walls, QStringLiteral("SpaceSubTotal")));
                entry->SetOuterWallGlassSpace(Text(walls, QStringLiteral("OuterWallGlassSpace")));
                entry->SetSpace(Text(walls, QStringLiteral("Space")));
            }
        }

        m_d.ConditionClassID = Long(rooms, QStringLiteral("ConditionClassID"));
        m_d.RoomCondition->SetRoomID(m_d.ID);
        m_d.RoomCondition->Load();
        // A template that is missing from the document leaves the condition
        // unlinked rather than making the whole document unloadable.
        clsRoomCommons* commons = m_d.Parent ? m_d.Parent->RoomCommons() : nullptr;
        const auto common = commons ? commons->Item(m_d.ConditionClassID) : nullptr;
        m_d.RoomCondition->SetCommon(common ? common->RoomCondition() : nullptr);

        m_d.SeriesIDs.fill(0);
        const std::vector<std::int32_t> zones = splitNumbers(Text(rooms, QStringLiteral("SeriesIDs")));
        for (std::size_t i = 0; i < zones.size() && i < m_d.SeriesIDs.size(); ++i)
            m_d.SeriesIDs[i] = zones[i];
        rebuildSeriesIndexes();
        if (m_d.RoomLoad)
            m_d.RoomLoad->Load();
        for (auto& hours : m_d.LoadMaxTimes)
            hours = {0, 0, 0};
        for (std::int32_t season = 1; season <= SeasonCount; ++season) {
            const std::vector<std::int32_t> hours =
                splitNumbers(Text(rooms, QStringLiteral("LoadMaxTimes%1").arg(season)));
            for (std::size_t j = 0; j < hours.size() && j < m_d.LoadMaxTimes.size(); ++j)
                m_d.LoadMaxTimes[j][std::size_t(season - 1)] = hours[j];
        }

        m_d.LoadCalcNeedFlag = Boolean(rooms, QStringLiteral("LoadCalcNeedFlag"));
    }
    rooms.Close();
    walls.Close();
    m_volumePending = true;
    m_changed = false;
}

void clsRoom::Save()
{
    if (m_d.ID == 0)
        return;
    clsDataDocument& document = modModelRecord::OpenDocument();
    if (m_changed) {
        DaoRecordset rooms = document.rs室.Clone();
        DaoRecordset walls = document.rs室壁体.Clone();
        rooms.SetIndex(mainIndex());
        walls.SetIndex(mainIndex());
        rooms.Seek(QStringLiteral("="), m_d.ID);
        if (rooms.NoMatch()) {
            rooms.AddNew();
            rooms.SetValue(QStringLiteral("RoomID"), m_d.ID);
        } else {
            rooms.Edit();
        }
        rooms.SetValue(QStringLiteral("Number"), m_d.Number);
        rooms.SetValue(QStringLiteral("Name"), m_d.Name);
        rooms.SetValue(QStringLiteral("FloorName"), m_d.FloorName);
        rooms.SetValue(QStringLiteral("SpaceExpression"), m_d.SpaceExpression);
        rooms.SetValue(QStringLiteral("CeilingHeight"), m_d.CeilingHeight);
        rooms.SetValue(QStringLiteral("FloorHeight"), m_d.FloorHeight);
        rooms.SetValue(QStringLiteral("Space"), m_d.Space);
        rooms.SetValue(QStringLiteral("Volume"), Volume());
        rooms.SetValue(QStringLiteral("VolumeEditFlag"), m_d.VolumeEditFlag);
        rooms.SetValue(QStringLiteral("IdenticalRooms"), m_d.IdenticalRooms);
        rooms.SetValue(QStringLiteral("DirHeatStoreZoneID"), m_d.DirHeatStoreZoneID);
        rooms.SetValue(QStringLiteral("DirHeatStoreDepth"), m_d.DirHeatStoreDepth);
        rooms.SetValue(QStringLiteral("DirHeatStoreAdvanceHour"), m_d.DirHeatStoreAdvanceHour);
        rooms.SetValue(QStringLiteral("DirHeatStorePerimeterRoomIDs"), m_d.DirHeatStorePerimeterRoomIDs);
        rooms.SetValue(QStringLiteral("DirHeatStoreValues"), DirHeatStoreText(m_d.DirHeatStoreValues));

        std::vector<modModelRecord::OwnerRow> wallRows;
        wallRows.reserve(std::size_t(m_d.RoomWalls->Count()));
        std::int32_t order = 0;
        for (const auto& entry : *m_d.RoomWalls) {
            const clsRoomWall* wall = entry.get();
            wallRows.push_back({{++order}, [wall](DaoRecordset& walls) {
                                    walls.SetValue(QStringLiteral("DirectionID"), wall->DirectionID());
                                    walls.SetValue(QStringLiteral("WallID"), wall->WallID());
                                    walls.SetValue(QStringLiteral("GlassRoofID"), wall->GlassRoofID());
                                    walls.SetValue(QStringLiteral("UnAirConRoomTypeIndex"),
                                                   wall->UnAirConRoomTypeIndex());
                                    walls.SetValue(QStringLiteral("UnAirConRoomID1"), wall->UnAirConRoomID(0));
                                    walls.SetValue(QStringLiteral("UnAirConRoomID2"), wall->UnAirConRoomID(1));
                                    walls.SetValue(QStringLiteral("GroundTempID"), wall->GroundTempID());
                                    walls.SetValue(QStringLiteral("OuterWallGlassCalcID"),
                                                   wall->OuterWallGlassCalcID());
                                    walls.SetValue(QStringLiteral("Height"), wall->Height());
                                    walls.SetValue(QStringLiteral("Width"), wall->Width());
                                    walls.SetValue(QStringLiteral("SpaceSubTotal"), wall->SpaceSubTotal());
                                    walls.SetValue(QStringLiteral("OuterWallGlassSpace"), wall->OuterWallGlassSpace());
                                    walls.SetValue(QStringLiteral("Space"), wall->Space());
                                }});
        }
        modModelRecord::RewriteOwnerRows(walls, QStringLiteral("RoomID"), m_d.ID, {QStringLiteral("Order")}, wallRows);

        rooms.SetValue(QStringLiteral("ConditionClassID"), m_d.ConditionClassID);
        rooms.SetValue(QStringLiteral("SeriesIDs"),
                       joinNumbers(std::vector<std::int32_t>(m_d.SeriesIDs.begin(), m_d.SeriesIDs.end())));
        for (std::int32_t season = 1; season <= SeasonCount; ++season) {
            std::vector<std::int32_t> hours;
            hours.reserve(m_d.LoadMaxTimes.size());
            for (const auto& slot : m_d.LoadMaxTimes)
                hours.push_back(slot[std::size_t(season - 1)]);
            rooms.SetValue(QStringLiteral("LoadMaxTimes%1").arg(season), joinNumbers(hours));
        }
        rooms.SetValue(QStringLiteral("LoadCalcNeedFlag"), m_d.LoadCalcNeedFlag);
        rooms.Update();
        rooms.Close();
        walls.Close();
        m_changed = false;
    }
    m_d.RoomCondition->Save();
    if (m_d.RoomLoad)
        m_d.RoomLoad->Save();
}

void clsRoom::Delete()
{
    if (m_d.ID == 0)
        return;
    clsDataDocument& document = modModelRecord::OpenDocument();
    DaoRecordset rooms = document.rs室.Clone();
    rooms.SetIndex(mainIndex());
    rooms.Seek(QStringLiteral("="), m_d.ID);
    if (!rooms.NoMatch())
        rooms.Delete();
    rooms.Close();

    DaoRecordset walls = document.rs室壁体.Clone();
    modModelRecord::DeleteOwnerRows(walls, QStringLiteral("RoomID"), m_d.ID);
    walls.Close();

    m_d.RoomCondition->Delete();

    if (!m_d.RoomLoad) {
        m_d.RoomLoad = std::make_shared<clsRoomLoad>();
        m_d.RoomLoad->SetRoom(this);
    }
    m_d.RoomLoad->Delete();
    m_d.RoomLoad->SetRoom(nullptr);
    m_d.RoomLoad.reset();
    m_changed = false;
}
