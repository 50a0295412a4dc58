#include "model/clsRoomCondition.h"

#include "calc/clsHeatCalcFunctions.h"
#include "data/clsDataDocument.h"
#include "data/modUtilityMath.h"
#include "model/modModelRecord.h"
#include "platform/DaoRecordset.h"

#include <stdexcept>

using modUtilityMath::NumberText;
using modUtilityMath::RoundOff;
using modUtilityMath::ValDouble;

using modModelRecord::Boolean;
using modModelRecord::Long;
using modModelRecord::Text;

namespace {

QString field(const char* Name, std::int32_t Digit)
{
    return QString::fromUtf8(Name) + QString::number(Digit);
}

QString field(const char* Name, std::int32_t Digit1, std::int32_t Digit2)
{
    return QString::fromUtf8(Name) + QString::number(Digit1) + QString::number(Digit2);
}

} // namespace

QString clsRoomCondition::InheritMark()
{
    return QString(QChar(1));
}

clsRoomCondition::clsRoomCondition() = default;

// --- Helpers ---

std::size_t clsRoomCondition::index2(std::int32_t Index)
{
    if (Index < 1 || Index > 2)
        throw std::out_of_range("index out of range");
    return std::size_t(Index - 1);
}

std::size_t clsRoomCondition::season3(std::int32_t Season)
{
    if (Season < 1 || Season > 3)
        throw std::out_of_range("season out of range");
    return std::size_t(Season - 1);
}

void clsRoomCondition::markChanged()
{
    m_changed = true;
    m_d.LoadCalcNeedFlag = true;
}

void clsRoomCondition::setText(QString& Field, const QString& Value)
{
    if (Field != Value) {
        Field = Value;
        markChanged();
    }
}

void clsRoomCondition::setLong(std::int32_t& Field, std::int32_t Value)
{
    if (Field != Value) {
        Field = Value;
        markChanged();
    }
}

// A dependant of a taken group keeps the group taken when its new number
// equals the template's.
bool clsRoomCondition::dependantKept(const QString& Value, const QString& TemplateValue)
{
    return ValDouble(Value) == ValDouble(TemplateValue);
}

void clsRoomCondition::SetRoomID(std::int32_t RoomID) { setLong(m_d.RoomID, RoomID); }

// --- Hours and mode ---

QString clsRoomCondition::AirConditioningTime(std::int32_t Index) const
{
    const std::size_t i = index2(Index);
    if (IsInherited(std::int32_t(i) + rciAirConditioningTime1))
        return m_d.Common->AirConditioningTime(Index);
    return m_d.AirConditioningTime[i];
}

void clsRoomCondition::SetAirConditioningTime(std::int32_t Index, const QString& Value)
{
    setText(m_d.AirConditioningTime[index2(Index)], Value);
}

std::int32_t clsRoomCondition::AirConditioningTimeCount() const
{
    const qint64 start = modUtilityMath::ValLong(AirConditioningTime(1));
    const qint64 end = modUtilityMath::ValLong(AirConditioningTime(2));
    qint64 n = end - start + 1;
    if (n <= 0)
        n += 24;
    return std::int32_t(n);
}

std::int32_t clsRoomCondition::AirConditioningPauseDayID() const
{
    return IsInherited(rciAirConditioningPauseDayID) ? m_d.Common->AirConditioningPauseDayID()
                                                      : m_d.AirConditioningPauseDayID;
}

void clsRoomCondition::SetAirConditioningPauseDayID(std::int32_t Value)
{
    setLong(m_d.AirConditioningPauseDayID, Value);
}

std::int32_t clsRoomCondition::AirConditioningTypeID() const
{
    return IsInherited(rciAirConditioningTypeID) ? m_d.Common->AirConditioningTypeID()
                                                  : m_d.AirConditioningTypeID;
}

void clsRoomCondition::SetAirConditioningTypeID(std::int32_t Value) { setLong(m_d.AirConditioningTypeID, Value); }

std::int32_t clsRoomCondition::IndoorHeatScheduleID() const
{
    return IsInherited(rciIndoorHeatScheduleID) ? m_d.Common->IndoorHeatScheduleID() : m_d.IndoorHeatScheduleID;
}

void clsRoomCondition::SetIndoorHeatScheduleID(std::int32_t Value) { setLong(m_d.IndoorHeatScheduleID, Value); }

// --- Indoor air ---

QString clsRoomCondition::RoomTempDB(std::int32_t Season) const
{
    const std::size_t s = season3(Season);
    if (IsInherited(3 * Season + 3))
        return m_d.Common->RoomTempDB(Season);
    return m_d.RoomTempDB[s];
}

QString clsRoomCondition::RoomTempRH(std::int32_t Season) const
{
    const std::size_t s = season3(Season);
    if (IsInherited(3 * Season + 4))
        return m_d.Common->RoomTempRH(Season);
    return m_d.RoomTempRH[s];
}

QString clsRoomCondition::RoomTempX(std::int32_t Season) const
{
    const std::size_t s = season3(Season);
    if (IsInherited(3 * Season + 5))
        return m_d.Common->RoomTempX(Season);
    return m_d.RoomTempX[s];
}

// Stores a new dry-bulb temperature (DB) or relative humidity (RH) of a
// season together with the absolute humidity of the pair as it will be read.
// The humidity is computed before anything is stored, so that a failing
// computation leaves the condition unchanged.
void clsRoomCondition::setRoomTemp(std::size_t Season, const QString* DB, const QString* RH)
{
    const std::int32_t season = std::int32_t(Season) + 1;
    const bool linked = bool(m_d.Common);
    // A text that is the inherit mark reads through the link once stored.
    auto asRead = [&](const QString& Text, QString (clsRoomCondition::*Getter)(std::int32_t) const) {
        if (linked && Text == InheritMark())
            return (m_d.Common.get()->*Getter)(season);
        return Text;
    };
    const QString db = DB ? asRead(*DB, &clsRoomCondition::RoomTempDB) : RoomTempDB(season);
    const QString rh = RH ? asRead(*RH, &clsRoomCondition::RoomTempRH) : RoomTempRH(season);
    const double x = clsHeatCalcFunctions().HumidityRatio(ValDouble(db), ValDouble(rh));
    const QString xText = NumberText(RoundOff(x, 4));

    if (DB) {
        m_d.RoomTempDB[Season] = *DB;
        m_humanStale = true; // the occupant heat follows the dry-bulb temperature
    }
    if (RH)
        m_d.RoomTempRH[Season] = *RH;
    m_d.RoomTempX[Season] = xText;
    markChanged();
}

void clsRoomCondition::SetRoomTempDB(std::int32_t Season, const QString& Value)
{
    const std::size_t s = season3(Season);
    if (m_d.RoomTempDB[s] != Value)
        setRoomTemp(s, &Value, nullptr);
}

void clsRoomCondition::SetRoomTempRH(std::int32_t Season, const QString& Value)
{
    const std::size_t s = season3(Season);
    if (m_d.RoomTempRH[s] != Value)
        setRoomTemp(s, nullptr, &Value);
}

void clsRoomCondition::SetRoomTempX(std::int32_t Season, const QString& Value)
{
    setText(m_d.RoomTempX[season3(Season)], Value);
}

// --- Infiltration ---

std::int32_t clsRoomCondition::DraftCalcTypeID() const
{
    return IsInherited(rciDraftCalcTypeID) ? m_d.Common->DraftCalcTypeID() : m_d.DraftCalcTypeID;
}

void clsRoomCondition::SetDraftCalcTypeID(std::int32_t Value)
{
    if (m_d.DraftCalcTypeID == Value)
        return;
    if (IsInherited(rciDraftCalcTypeID)) {
        // The group becomes the room's own: the values of the template's
        // method come along.
        const clsRoomCondition& t = *m_d.Common;
        const std::int32_t method = t.DraftCalcTypeID();
        if (method == 0) {
            m_d.DraftValue[0] = t.DraftValue(1);
            m_d.DraftValue[1] = t.DraftValue(2);
        } else if (method == 1) {
            m_d.DraftVentilationCount[0] = t.DraftVentilationCount(1);
            m_d.DraftVentilationCount[1] = t.DraftVentilationCount(2);
        }
    }
    m_d.DraftCalcTypeID = Value;
    markChanged();
}

QString clsRoomCondition::DraftVentilationCount(std::int32_t Index) const
{
    const std::size_t i = index2(Index);
    if (IsInherited(rciDraftVentilationCount1 + std::int32_t(i)))
        return m_d.Common->DraftVentilationCount(Index);
    return m_d.DraftVentilationCount[i];
}

void clsRoomCondition::SetDraftVentilationCount(std::int32_t Index, const QString& Value)
{
    const std::size_t i = index2(Index);
    if (!IsInherited(rciDraftCalcTypeID)) {
        setText(m_d.DraftVentilationCount[i], Value);
        return;
    }
    const clsRoomCondition& t = *m_d.Common;
    if (dependantKept(Value, t.DraftVentilationCount(Index)))
        return;
    const std::int32_t other = Index == 1 ? 2 : 1;
    m_d.DraftCalcTypeID = 1;
    m_d.DraftVentilationCount[i] = Value;
    m_d.DraftVentilationCount[index2(other)] = t.DraftVentilationCount(other);
    markChanged();
}

QString clsRoomCondition::DraftValue(std::int32_t Index) const
{
    const std::size_t i = index2(Index);
    if (IsInherited(rciDraftValue1 + std::int32_t(i)))
        return m_d.Common->DraftValue(Index);
    return m_d.DraftValue[i];
}

void clsRoomCondition::SetDraftValue(std::int32_t Index, const QString& Value)
{
    const std::size_t i = index2(Index);
    if (!IsInherited(rciDraftCalcTypeID)) {
        setText(m_d.DraftValue[i], Value);
        return;
    }
    const clsRoomCondition& t = *m_d.Common;
    if (dependantKept(Value, t.DraftValue(Index)))
        return;
    const std::int32_t other = Index == 1 ? 2 : 1;
    m_d.DraftCalcTypeID = 0;
    m_d.DraftValue[i] = Value;
    m_d.DraftValue[index2(other)] = t.DraftValue(other);
    markChanged();
}

std::vector<DraftDoorData>& clsRoomCondition::doorSet(std::int32_t CoolHeatID) const
{
    return m_d.DraftDoors[CoolHeatID == 1 ? 0 : 1];
}

std::vector<DraftWindowData>& clsRoomCondition::windowSet(std::int32_t CalcTypeID) const
{
    return m_d.DraftWindows[CalcTypeID == 1 ? 0 : 1];
}

void clsRoomCondition::draftRowsChanged()
{
    m_draftStale = true;
    markChanged();
}

template <class Row>
Row clsRoomCondition::rowAt(const std::vector<Row>& Set, std::int32_t Index, const char* OutOfRange)
{
    if (Index < 0 || std::size_t(Index) >= Set.size())
        throw std::out_of_range(OutOfRange);
    return Set[std::size_t(Index)];
}

template <class Row>
void clsRoomCondition::assignRows(std::vector<Row>& Set, const std::vector<Row>& Rows, std::int32_t Count,
                                  const char* TooFew)
{
    if (Count < 0 || std::size_t(Count) > Rows.size())
        throw std::out_of_range(TooFew);
    Set.assign(Rows.begin(), Rows.begin() + Count);
    draftRowsChanged();
}

void clsRoomCondition::DraftDoorClear(std::int32_t CoolHeatID)
{
    doorSet(CoolHeatID).clear();
    draftRowsChanged();
}

std::int32_t clsRoomCondition::DraftDoorCount(std::int32_t CoolHeatID) const
{
    return std::int32_t(doorSet(CoolHeatID).size());
}

void clsRoomCondition::DraftDoorAdd(std::int32_t CoolHeatID, const DraftDoorData& Row)
{
    doorSet(CoolHeatID).push_back(Row);
    draftRowsChanged();
}

DraftDoorData clsRoomCondition::DraftDoorItem(std::int32_t CoolHeatID, std::int32_t Index) const
{
    return rowAt(doorSet(CoolHeatID), Index, "door row index out of range");
}

std::int32_t clsRoomCondition::DraftDoors(std::int32_t CoolHeatID, std::vector<DraftDoorData>& Rows) const
{
    Rows = doorSet(CoolHeatID);
    return std::int32_t(Rows.size());
}

void clsRoomCondition::SetDraftDoors(std::int32_t CoolHeatID, const std::vector<DraftDoorData>& Rows,
                                     std::int32_t Count)
{
    assignRows(doorSet(CoolHeatID), Rows, Count, "door row count larger than the rows given");
}

void clsRoomCondition::SetDraftWindowCalcTypeID(std::int32_t Value)
{
    if (m_d.DraftWindowCalcTypeID != Value) {
        m_d.DraftWindowCalcTypeID = Value;
        draftRowsChanged();
    }
}

void clsRoomCondition::DraftWindowClear(std::int32_t CalcTypeID)
{
    windowSet(CalcTypeID).clear();
    draftRowsChanged();
}

std::int32_t clsRoomCondition::DraftWindowCount(std::int32_t CalcTypeID) const
{
    return std::int32_t(windowSet(CalcTypeID).size());
}

void clsRoomCondition::DraftWindowAdd(std::int32_t CalcTypeID, const DraftWindowData& Row)
{
    windowSet(CalcTypeID).push_back(Row);
    draftRowsChanged();
}

DraftWindowData clsRoomCondition::DraftWindowItem(std::int32_t CalcTypeID, std::int32_t Index) const
{
    return rowAt(windowSet(CalcTypeID), Index, "window row index out of range");
}

std::int32_t clsRoomCondition::DraftWindows(std::int32_t CalcTypeID, std::vector<DraftWindowData>& Rows) const
{
    Rows = windowSet(CalcTypeID);
    return std::int32_t(Rows.size());
}

void clsRoomCondition::SetDraftWindows(std::int32_t CalcTypeID, const std::vector<DraftWindowData>& Rows,
                                       std::int32_t Count)
{
    assignRows(windowSet(CalcTypeID), Rows, Count, "window row count larger than the rows given");
}

QString clsRoomCondition::DraftOtherValue(std::int32_t Index) const
{
    const std::size_t i = index2(Index);
    refreshDraftOtherValue();
    return m_d.DraftOtherValue[i];
}

void clsRoomCondition::refreshDraftOtherValue() const
{
    if (!m_draftStale)
        return;
    std::array<QString, 2> texts;
    for (std::size_t i = 0; i < 2; ++i) {
        double sum = 0;
        for (const DraftDoorData& door : m_d.DraftDoors[i]) {
            if (i == 0)
                sum += ValDouble(door.Value) * ValDouble(door.IndoorsHumanCount) * ValDouble(door.DoorCount);
            else
                sum += ValDouble(door.Value) * ValDouble(door.DoorCount);
        }
        for (const DraftWindowData& window : windowSet(m_d.DraftWindowCalcTypeID))
            sum += ValDouble(i == 0 ? window.Value1 : window.Value2) * ValDouble(window.Quantity);
        texts[i] = NumberText(RoundOff(sum, 1));
    }
    m_d.DraftOtherValue = texts;
    m_draftStale = false;
}

void clsRoomCondition::CalcDraftOtherValue()
{
    m_draftStale = true;
    refreshDraftOtherValue();
}

// --- Lighting ---

QString clsRoomCondition::LightDensity(std::int32_t Kind) const
{
    const std::size_t k = index2(Kind);
    return IsInherited(4 * Kind + 17) ? m_d.Common->LightDensity(Kind) : m_d.LightDensity[k];
}

void clsRoomCondition::SetLightDensity(std::int32_t Kind, const QString& Value)
{
    setText(m_d.LightDensity[index2(Kind)], Value);
}

QString clsRoomCondition::LightValue(std::int32_t Kind) const
{
    const std::size_t k = index2(Kind);
    return IsInherited(4 * Kind + 18) ? m_d.Common->LightValue(Kind) : m_d.LightValue[k];
}

void clsRoomCondition::SetLightValue(std::int32_t Kind, const QString& Value)
{
    setText(m_d.LightValue[index2(Kind)], Value);
}

QString clsRoomCondition::LightDelayCoefficient(std::int32_t Kind) const
{
    const std::size_t k = index2(Kind);
    return IsInherited(4 * Kind + 19) ? m_d.Common->LightDelayCoefficient(Kind) : m_d.LightDelayCoefficient[k];
}

void clsRoomCondition::SetLightDelayCoefficient(std::int32_t Kind, const QString& Value)
{
    setText(m_d.LightDelayCoefficient[index2(Kind)], Value);
}

QString clsRoomCondition::LightRemoveCoefficient(std::int32_t Kind) const
{
    const std::size_t k = index2(Kind);
    return IsInherited(4 * Kind + 20) ? m_d.Common->LightRemoveCoefficient(Kind) : m_d.LightRemoveCoefficient[k];
}

void clsRoomCondition::SetLightRemoveCoefficient(std::int32_t Kind, const QString& Value)
{
    setText(m_d.LightRemoveCoefficient[index2(Kind)], Value);
}

// --- Occupants ---

QString clsRoomCondition::HumanDensity() const
{
    return IsInherited(rciHumanDensity) ? m_d.Common->HumanDensity() : m_d.HumanDensity;
}

void clsRoomCondition::SetHumanDensity(const QString& Value) { setText(m_d.HumanDensity, Value); }

QString clsRoomCondition::HumanOccupantSpace() const
{
    return IsInherited(rciHumanOccupantSpace) ? m_d.Common->HumanOccupantSpace() : m_d.HumanOccupantSpace;
}

void clsRoomCondition::SetHumanOccupantSpace(const QString& Value) { setText(m_d.HumanOccupantSpace, Value); }

QString clsRoomCondition::HumanCount() const
{
    return IsInherited(rciHumanCount) ? m_d.Common->HumanCount() : m_d.HumanCount;
}

void clsRoomCondition::SetHumanCount(const QString& Value) { setText(m_d.HumanCount, Value); }

std::int32_t clsRoomCondition::HumanWorkStateID() const
{
    return IsInherited(rciHumanWorkStateID) ? m_d.Common->HumanWorkStateID() : m_d.HumanWorkStateID;
}

void clsRoomCondition::SetHumanWorkStateID(std::int32_t Value)
{
    if (m_d.HumanWorkStateID != Value) {
        m_d.HumanWorkStateID = Value;
        m_humanStale = true;
        markChanged();
    }
}

QString clsRoomCondition::HumanWorkStateValue(std::int32_t Season, std::int32_t SubIndex) const
{
    const std::size_t s = season3(Season);
    const std::size_t i = index2(SubIndex);
    if (IsInherited(2 * Season + 30 + SubIndex))
        return m_d.Common->HumanWorkStateValue(Season, SubIndex);
    refreshHumanWorkStateValue();
    return m_d.HumanWorkStateValue[s][i];
}

void clsRoomCondition::SetHumanWorkStateValue(std::int32_t Season, std::int32_t SubIndex, const QString& Value)
{
    const std::size_t s = season3(Season);
    const std::size_t i = index2(SubIndex);
    if (!IsInherited(rciHumanWorkStateID)) {
        setText(m_d.HumanWorkStateValue[s][i], Value);
        return;
    }
    const clsRoomCondition& t = *m_d.Common;
    if (dependantKept(Value, t.HumanWorkStateValue(Season, SubIndex)))
        return;
    // Hand entry from here on, starting from the template's values.
    std::array<std::array<QString, 2>, 3> values;
    for (std::int32_t season = 1; season <= 3; ++season)
        for (std::int32_t sub = 1; sub <= 2; ++sub)
            values[std::size_t(season - 1)][std::size_t(sub - 1)] = t.HumanWorkStateValue(season, sub);
    values[s][i] = Value;
    m_d.HumanWorkStateValue = values;
    m_d.HumanWorkStateID = 0;
    markChanged();
}

void clsRoomCondition::refreshHumanWorkStateValue() const
{
    if (!m_humanStale)
        return;
    computeHumanWorkStateValue();
    m_humanStale = false;
}

void clsRoomCondition::CalcHumanWorkStateValue()
{
    computeHumanWorkStateValue();
}

void clsRoomCondition::computeHumanWorkStateValue() const
{
    const std::int32_t workState = HumanWorkStateID();
    if (workState <= 0)
        return; // hand entry: the values stay as typed
    for (auto& season : m_d.HumanWorkStateValue)
        season = {QString(), QString()};

    DaoRecordset rows = modModelRecord::OpenDocument().rs人体発生熱.Clone();
    rows.SetIndex(QStringLiteral("Main"));
    rows.Seek(QStringLiteral("="), workState);
    if (!rows.NoMatch()) {
        for (std::int32_t season = 1; season <= 3; ++season) {
            const QString db = RoomTempDB(season);
            if (db.isEmpty())
                continue;
            std::array<double, 4> sensible{}, latent{};
            for (std::size_t k = 0; k < 4; ++k) {
                const QString digits = QString::number(season) + QString::number(k + 1);
                sensible[k] = ValDouble(Text(rows, QStringLiteral("SH") + digits));
                latent[k] = ValDouble(Text(rows, QStringLiteral("LH") + digits));
            }
            const double t = ValDouble(db);
            auto& values = m_d.HumanWorkStateValue[std::size_t(season - 1)];
            values[0] = HumanHeatText(season, t, sensible);
            values[1] = HumanHeatText(season, t, latent);
        }
    }
    rows.Close();
}

std::array<double, 4> clsRoomCondition::HumanHeatBreakpoints(std::int32_t Season)
{
    switch (season3(Season)) {
    case 0:
        return {22, 24, 26, 28};
    case 1:
        return {20, 22, 24, 26};
    default:
        return {18, 20, 22, 24};
    }
}

QString clsRoomCondition::HumanHeatText(std::int32_t Season, double t, const std::array<double, 4>& Values)
{
    const std::array<double, 4> b = HumanHeatBreakpoints(Season);
    // Segment k runs from b[k] to b[k + 1]; the end segments go on beyond the
    // first and last breakpoint.
    const std::size_t k = t <= b[1] ? 0 : (t <= b[2] ? 1 : 2);
    const double value = Values[k] + (Values[k + 1] - Values[k]) / (b[k + 1] - b[k]) * (t - b[k]);
    const double rounded = RoundOff(value, 0);
    return rounded < 0 ? QStringLiteral("0") : NumberText(rounded);
}

// --- Appliances and outdoor air ---

QString clsRoomCondition::ApplianceValue(std::int32_t Kind, std::int32_t SubIndex) const
{
    const std::size_t k = index2(Kind);
    const std::size_t i = index2(SubIndex);
    if (IsInherited(4 * Kind + 33 + 2 * SubIndex))
        return m_d.Common->ApplianceValue(Kind, SubIndex);
    return m_d.ApplianceValue[k][i];
}

void clsRoomCondition::SetApplianceValue(std::int32_t Kind, std::int32_t SubIndex, const QString& Value)
{
    setText(m_d.ApplianceValue[index2(Kind)][index2(SubIndex)], Value);
}

QString clsRoomCondition::ApplianceWorkingRate(std::int32_t Kind, std::int32_t SubIndex) const
{
    const std::size_t k = index2(Kind);
    const std::size_t i = index2(SubIndex);
    if (IsInherited(4 * Kind + 34 + 2 * SubIndex))
        return m_d.Common->ApplianceWorkingRate(Kind, SubIndex);
    return m_d.ApplianceWorkingRate[k][i];
}

void clsRoomCondition::SetApplianceWorkingRate(std::int32_t Kind, std::int32_t SubIndex, const QString& Value)
{
    setText(m_d.ApplianceWorkingRate[index2(Kind)][index2(SubIndex)], Value);
}

QString clsRoomCondition::FreshAirValue(std::int32_t Index) const
{
    const std::size_t i = index2(Index);
    return IsInherited(46 + Index) ? m_d.Common->FreshAirValue(Index) : m_d.FreshAirValue[i];
}

void clsRoomCondition::SetFreshAirValue(std::int32_t Index, const QString& Value)
{
    setText(m_d.FreshAirValue[index2(Index)], Value);
}

std::int32_t clsRoomCondition::HeatExchangeAppStateID() const
{
    return IsInherited(rciHeatExchangeAppStateID) ? m_d.Common->HeatExchangeAppStateID()
                                                   : m_d.HeatExchangeAppStateID;
}

void clsRoomCondition::SetHeatExchangeAppStateID(std::int32_t Value)
{
    if (m_d.HeatExchangeAppStateID == Value)
        return;
    if (IsInherited(rciHeatExchangeAppStateID)) {
        const clsRoomCondition& t = *m_d.Common;
        for (std::int32_t a = 1; a <= 2; ++a)
            for (std::int32_t b = 1; b <= 2; ++b)
                m_d.HeatExchangeRate[std::size_t(a - 1)][std::size_t(b - 1)] = t.HeatExchangeRate(a, b);
    }
    m_d.HeatExchangeAppStateID = Value;
    markChanged();
}

QString clsRoomCondition::HeatExchangeRate(std::int32_t Index, std::int32_t SubIndex) const
{
    const std::size_t a = index2(Index);
    const std::size_t b = index2(SubIndex);
    if (IsInherited(2 * Index + 47 + SubIndex))
        return m_d.Common->HeatExchangeRate(Index, SubIndex);
    return m_d.HeatExchangeRate[a][b];
}

void clsRoomCondition::SetHeatExchangeRate(std::int32_t Index, std::int32_t SubIndex, const QString& Value)
{
    const std::size_t a = index2(Index);
    const std::size_t b = index2(SubIndex);
    if (!IsInherited(rciHeatExchangeAppStateID)) {
        setText(m_d.HeatExchangeRate[a][b], Value);
        return;
    }
    const clsRoomCondition& t = *m_d.Common;
    if (dependantKept(Value, t.HeatExchangeRate(Index, SubIndex)))
        return;
    std::array<std::array<QString, 2>, 2> rates;
    for (std::int32_t i = 1; i <= 2; ++i)
        for (std::int32_t j = 1; j <= 2; ++j)
            rates[std::size_t(i - 1)][std::size_t(j - 1)] = t.HeatExchangeRate(i, j);
    rates[a][b] = Value;
    m_d.HeatExchangeRate = rates;
    m_d.HeatExchangeAppStateID = 1;
    markChanged();
}

// --- Flags, copies, link ---

bool clsRoomCondition::LoadCalcNeedFlag() const
{
    if (m_d.LoadCalcNeedFlag)
        return true;
    return m_d.Common && m_d.Common->LoadCalcNeedFlag();
}

void clsRoomCondition::SetLoadCalcNeedFlag(bool Value)
{
    if (m_d.LoadCalcNeedFlag != Value) {
        m_d.LoadCalcNeedFlag = Value;
        m_changed = true;
    }
}

void clsRoomCondition::SetChanged(bool Value)
{
    m_changed = Value;
    if (Value)
        m_d.LoadCalcNeedFlag = true;
}

void clsRoomCondition::SetData(const RoomConditionData& Data)
{
    m_d = Data;
    // The computed texts of the record may have been waiting for their
    // recomputation in the condition they come from.
    m_draftStale = true;
    m_humanStale = true;
}

std::shared_ptr<clsRoomCondition> clsRoomCondition::Clone() const
{
    auto copy = std::make_shared<clsRoomCondition>();
    copy->SetData(m_d);
    copy->SetChanged(true);
    return copy;
}

bool clsRoomCondition::IsInherited(std::int32_t Item) const
{
    if (!m_d.Common)
        return false;
    const QString mark = InheritMark();
    switch (Item) {
    case 1:
    case 2:
        return m_d.AirConditioningTime[std::size_t(Item - 1)] == mark;
    case 3:
        return m_d.AirConditioningPauseDayID == -1;
    case 4:
        return m_d.AirConditioningTypeID == -1;
    case 5:
        return m_d.IndoorHeatScheduleID == -1;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: {
        const std::size_t s = std::size_t(Item - 6) / 3;
        switch ((Item - 6) % 3) {
        case 0:
            return m_d.RoomTempDB[s] == mark;
        case 1:
            return m_d.RoomTempRH[s] == mark;
        default:
            return m_d.RoomTempX[s] == mark;
        }
    }
    case 15: case 16: case 17: case 18: case 19:
        return m_d.DraftCalcTypeID == -1;
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: {
        const std::size_t k = std::size_t(Item - 21) / 4;
        switch ((Item - 21) % 4) {
        case 0:
            return m_d.LightDensity[k] == mark;
        case 1:
            return m_d.LightValue[k] == mark;
        case 2:
            return m_d.LightDelayCoefficient[k] == mark;
        default:
            return m_d.LightRemoveCoefficient[k] == mark;
        }
    }
    case 29:
        return m_d.HumanDensity == mark;
    case 30:
        return m_d.HumanOccupantSpace == mark;
    case 31:
        return m_d.HumanCount == mark;
    case 32:
        return m_d.HumanWorkStateID == -1;
    case 33: case 34: case 35: case 36: case 37: case 38:
        // Hand-entered values of the template are taken; values that the
        // template's work-state row gives are computed by the room itself.
        return m_d.HumanWorkStateID == -1 && m_d.Common->HumanWorkStateID() == 0;
    case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 46: {
        const std::size_t k = std::size_t(Item - 39) / 4;
        const std::size_t i = std::size_t((Item - 39) % 4) / 2;
        const bool rate = (Item - 39) % 2 == 1;
        return (rate ? m_d.ApplianceWorkingRate[k][i] : m_d.ApplianceValue[k][i]) == mark;
    }
    case 47:
    case 48:
        return m_d.FreshAirValue[std::size_t(Item - 47)] == mark;
    case 49: case 50: case 51: case 52: case 53:
        return m_d.HeatExchangeAppStateID == -1;
    default:
        return false; // item 20 and numbers outside 1 to 53
    }
}

void clsRoomCondition::SetInherited(std::int32_t Item)
{
    const QString mark = InheritMark();
    switch (Item) {
    case 1:
    case 2:
        m_d.AirConditioningTime[std::size_t(Item - 1)] = mark;
        break;
    case 3:
        m_d.AirConditioningPauseDayID = -1;
        break;
    case 4:
        m_d.AirConditioningTypeID = -1;
        break;
    case 5:
        m_d.IndoorHeatScheduleID = -1;
        break;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: {
        const std::size_t s = std::size_t(Item - 6) / 3;
        switch ((Item - 6) % 3) {
        case 0:
            m_d.RoomTempDB[s] = mark;
            m_humanStale = true; // the occupant heat follows the dry-bulb temperature
            break;
        case 1:
            m_d.RoomTempRH[s] = mark;
            break;
        default:
            m_d.RoomTempX[s] = mark;
            break;
        }
        break;
    }
    case 15: case 16: case 17: case 18: case 19:
        m_d.DraftCalcTypeID = -1;
        break;
    case 21: case 22: case 25: case 26: {
        const std::size_t k = std::size_t(Item - 21) / 4;
        m_d.LightDensity[k] = mark;
        m_d.LightValue[k] = mark;
        break;
    }
    case 23:
    case 27:
        m_d.LightDelayCoefficient[std::size_t(Item - 23) / 4] = mark;
        break;
    case 24:
    case 28:
        m_d.LightRemoveCoefficient[std::size_t(Item - 24) / 4] = mark;
        break;
    case 29: case 30: case 31:
        m_d.HumanDensity = mark;
        m_d.HumanOccupantSpace = mark;
        m_d.HumanCount = mark;
        break;
    case 32: case 33: case 34: case 35: case 36: case 37: case 38:
        m_d.HumanWorkStateID = -1;
        m_humanStale = true; // the work state read may now be the template's
        break;
    case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 46: {
        const std::size_t k = std::size_t(Item - 39) / 4;
        const std::size_t i = std::size_t((Item - 39) % 4) / 2;
        if ((Item - 39) % 2 == 1)
            m_d.ApplianceWorkingRate[k][i] = mark;
        else
            m_d.ApplianceValue[k][i] = mark;
        break;
    }
    case 47:
    case 48:
        m_d.FreshAirValue[0] = mark;
        m_d.FreshAirValue[1] = mark;
        break;
    case 49: case 50: case 51: case 52: case 53:
        m_d.HeatExchangeAppStateID = -1;
        break;
    default:
        break; // item 20 and numbers outside 1 to 53 only mark the condition
    }
    markChanged();
}

// --- Document tables ---

void clsRoomCondition::Load()
{
    if (m_d.RoomID == 0)
        return;
    clsDataDocument& document = modModelRecord::OpenDocument();
    DaoRecordset rs = document.rs室内条件.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), m_d.RoomID);
    if (!rs.NoMatch()) {
        RoomConditionData d;
        d.RoomID = m_d.RoomID;
        d.Common = m_d.Common;
        for (std::int32_t i = 1; i <= 2; ++i)
            d.AirConditioningTime[std::size_t(i - 1)] = Text(rs, field("AirConditioningTime", i));
        d.AirConditioningPauseDayID = Long(rs, QStringLiteral("AirConditioningPauseDayID"));
        d.AirConditioningTypeID = Long(rs, QStringLiteral("AirConditioningTypeID"));
        d.IndoorHeatScheduleID = Long(rs, QStringLiteral("IndoorHeatScheduleID"));
        for (std::int32_t s = 1; s <= 3; ++s) {
            d.RoomTempDB[std::size_t(s - 1)] = Text(rs, field("RoomTempDB", s));
            d.RoomTempRH[std::size_t(s - 1)] = Text(rs, field("RoomTempRH", s));
            d.RoomTempX[std::size_t(s - 1)] = Text(rs, field("RoomTempX", s));
        }
        d.DraftCalcTypeID = Long(rs, QStringLiteral("DraftCalcTypeID"));
        for (std::int32_t i = 1; i <= 2; ++i) {
            d.DraftVentilationCount[std::size_t(i - 1)] = Text(rs, field("DraftVentilationCount", i));
            d.DraftValue[std::size_t(i - 1)] = Text(rs, field("DraftValue", i));
            d.DraftOtherValue[std::size_t(i - 1)] = Text(rs, field("DraftOtherValue", i));
        }
        d.DraftWindowCalcTypeID = Long(rs, QStringLiteral("DraftWindowCalcTypeID"));

        DaoRecordset doors = document.rs室すきま風_扉.Clone();
        doors.SetIndex(QStringLiteral("Main"));
        doors.Seek(QStringLiteral(">="), m_d.RoomID);
        if (!doors.NoMatch()) {
            for (; !doors.Eof() && Long(doors, QStringLiteral("RoomID")) == m_d.RoomID; doors.MoveNext()) {
                DraftDoorData row;
                row.Value = Text(doors, QStringLiteral("Value"));
                row.IndoorsHumanCount = Text(doors, QStringLiteral("IndoorsHumanCount"));
                row.DoorCount = Text(doors, QStringLiteral("DoorCount"));
                row.Note = Text(doors, QStringLiteral("Note"));
                row.SelectedInfo = Text(doors, QStringLiteral("SelectedInfo"));
                d.DraftDoors[Long(doors, QStringLiteral("CoolHeatID")) == 1 ? 0 : 1].push_back(row);
            }
        }
        doors.Close();

        DaoRecordset windows = document.rs室すきま風_窓.Clone();
        windows.SetIndex(QStringLiteral("Main"));
        windows.Seek(QStringLiteral(">="), m_d.RoomID);
        if (!windows.NoMatch()) {
            for (; !windows.Eof() && Long(windows, QStringLiteral("RoomID")) == m_d.RoomID; windows.MoveNext()) {
                DraftWindowData row;
                row.ShapeID = Long(windows, QStringLiteral("ShapeID"));
                row.AirtightnessID = Long(windows, QStringLiteral("AirtightnessID"));
                row.WindVelocityID1 = Long(windows, QStringLiteral("WindVelocityID1"));
                row.WindVelocityID2 = Long(windows, QStringLiteral("WindVelocityID2"));
                row.Value1 = Text(windows, QStringLiteral("Value1"));
                row.Value2 = Text(windows, QStringLiteral("Value2"));
                row.Quantity = Text(windows, QStringLiteral("Quantity"));
                d.DraftWindows[Long(windows, QStringLiteral("CalcTypeID")) == 1 ? 0 : 1].push_back(row);
            }
        }
        windows.Close();

        for (std::int32_t k = 1; k <= 2; ++k) {
            d.LightDensity[std::size_t(k - 1)] = Text(rs, field("LightDensity", k));
            d.LightValue[std::size_t(k - 1)] = Text(rs, field("LightValue", k));
            d.LightDelayCoefficient[std::size_t(k - 1)] = Text(rs, field("LightDelayCoefficient", k));
            d.LightRemoveCoefficient[std::size_t(k - 1)] = Text(rs, field("LightRemoveCoefficient", k));
        }
        d.HumanDensity = Text(rs, QStringLiteral("HumanDensity"));
        d.HumanOccupantSpace = Text(rs, QStringLiteral("HumanOccupantSpace"));
        d.HumanCount = Text(rs, QStringLiteral("HumanCount"));
        d.HumanWorkStateID = Long(rs, QStringLiteral("HumanWorkStateID"));
        for (std::int32_t s = 1; s <= 3; ++s)
            for (std::int32_t i = 1; i <= 2; ++i)
                d.HumanWorkStateValue[std::size_t(s - 1)][std::size_t(i - 1)] =
                    Text(rs, field("HumanWorkStateValue", s, i));
        for (std::int32_t k = 1; k <= 2; ++k) {
            for (std::int32_t i = 1; i <= 2; ++i) {
                d.ApplianceValue[std::size_t(k - 1)][std::size_t(i - 1)] = Text(rs, field("ApplianceValue", k, i));
                d.ApplianceWorkingRate[std::size_t(k - 1)][std::size_t(i - 1)] =
                    Text(rs, field("ApplianceWorkingRate", k, i));
            }
        }
        for (std::int32_t i = 1; i <= 2; ++i)
            d.FreshAirValue[std::size_t(i - 1)] = Text(rs, field("FreshAirValue", i));
        d.HeatExchangeAppStateID = Long(rs, QStringLiteral("HeatExchangeAppStateID"));
        for (std::int32_t a = 1; a <= 2; ++a)
            for (std::int32_t b = 1; b <= 2; ++b)
                d.HeatExchangeRate[std::size_t(a - 1)][std::size_t(b - 1)] = Text(rs, field("HeatExchangeRate", a, b));
        d.LoadCalcNeedFlag = Boolean(rs, QStringLiteral("LoadCalcNeedFlag"));

        m_d = std::move(d);
        m_draftStale = true; // the rows were read anew
    }
    rs.Close();
    m_humanStale = true;
    m_changed = false;
}

void clsRoomCondition::Save()
{
    if (m_d.RoomID == 0 || !m_changed)
        return;
    clsDataDocument& document = modModelRecord::OpenDocument();
    DaoRecordset rs = document.rs室内条件.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), m_d.RoomID);
    if (rs.NoMatch()) {
        rs.AddNew();
        rs.SetValue(QStringLiteral("RoomID"), m_d.RoomID);
    } else {
        rs.Edit();
    }
    for (std::int32_t i = 1; i <= 2; ++i)
        rs.SetValue(field("AirConditioningTime", i), m_d.AirConditioningTime[std::size_t(i - 1)]);
    rs.SetValue(QStringLiteral("AirConditioningPauseDayID"), m_d.AirConditioningPauseDayID);
    rs.SetValue(QStringLiteral("AirConditioningTypeID"), m_d.AirConditioningTypeID);
    rs.SetValue(QStringLiteral("IndoorHeatScheduleID"), m_d.IndoorHeatScheduleID);
    for (std::int32_t s = 1; s <= 3; ++s) {
        rs.SetValue(field("RoomTempDB", s), m_d.RoomTempDB[std::size_t(s - 1)]);
        rs.SetValue(field("RoomTempRH", s), m_d.RoomTempRH[std::size_t(s - 1)]);
        rs.SetValue(field("RoomTempX", s), m_d.RoomTempX[std::size_t(s - 1)]);
    }
    rs.SetValue(QStringLiteral("DraftCalcTypeID"), m_d.DraftCalcTypeID);
    for (std::int32_t i = 1; i <= 2; ++i) {
        rs.SetValue(field("DraftVentilationCount", i), m_d.DraftVentilationCount[std::size_t(i - 1)]);
        rs.SetValue(field("DraftValue", i), m_d.DraftValue[std::size_t(i - 1)]);
        rs.SetValue(field("DraftOtherValue", i), m_d.DraftOtherValue[std::size_t(i - 1)]);
    }
    rs.SetValue(QStringLiteral("DraftWindowCalcTypeID"), m_d.DraftWindowCalcTypeID);

    // The door and window rows are rewritten in place: a room saved
    // unchanged writes none of them.
    std::vector<modModelRecord::OwnerRow> doorRows;
    for (std::int32_t set = 1; set <= 2; ++set) {
        std::int32_t order = 1;
        for (const DraftDoorData& row : m_d.DraftDoors[std::size_t(set - 1)]) {
            doorRows.push_back({{set, order++}, [&row](DaoRecordset& doors) {
                                    doors.SetValue(QStringLiteral("Value"), row.Value);
                                    doors.SetValue(QStringLiteral("IndoorsHumanCount"), row.IndoorsHumanCount);
                                    doors.SetValue(QStringLiteral("DoorCount"), row.DoorCount);
                                    doors.SetValue(QStringLiteral("Note"), row.Note);
                                    doors.SetValue(QStringLiteral("SelectedInfo"), row.SelectedInfo);
                                }});
        }
    }
    DaoRecordset doors = document.rs室すきま風_扉.Clone();
    modModelRecord::RewriteOwnerRows(doors, QStringLiteral("RoomID"), m_d.RoomID,
                                     {QStringLiteral("CoolHeatID"), QStringLiteral("Order")}, doorRows);
    doors.Close();

    std::vector<modModelRecord::OwnerRow> windowRows;
    for (std::int32_t set = 1; set <= 2; ++set) {
        std::int32_t order = 1;
        for (const DraftWindowData& row : m_d.DraftWindows[std::size_t(set - 1)]) {
            windowRows.push_back({{set, order++}, [&row](DaoRecordset& windows) {
                                      windows.SetValue(QStringLiteral("ShapeID"), row.ShapeID);
                                      windows.SetValue(QStringLiteral("AirtightnessID"), row.AirtightnessID);
                                      windows.SetValue(QStringLiteral("WindVelocityID1"), row.WindVelocityID1);
                                      windows.SetValue(QStringLiteral("WindVelocityID2"), row.WindVelocityID2);
                                      windows.SetValue(QStringLiteral("Value1"), row.Value1);
                                      windows.SetValue(QStringLiteral("Value2"), row.Value2);
                                      windows.SetValue(QStringLiteral("Quantity"), row.Quantity);
                                  }});
        }
    }
    DaoRecordset windows = document.rs室すきま風_窓.Clone();
    modModelRecord::RewriteOwnerRows(windows, QStringLiteral("RoomID"), m_d.RoomID,
                                     {QStringLiteral("CalcTypeID"), QStringLiteral("Order")}, windowRows);
    windows.Close();

    for (std::int32_t k = 1; k <= 2; ++k) {
        rs.SetValue(field("LightDensity", k), m_d.LightDensity[std::size_t(k - 1)]);
        rs.SetValue(field("LightValue", k), m_d.LightValue[std::size_t(k - 1)]);
        rs.SetValue(field("LightDelayCoefficient", k), m_d.LightDelayCoefficient[std::size_t(k - 1)]);
        rs.SetValue(field("LightRemoveCoefficient", k), m_d.LightRemoveCoefficient[std::size_t(k - 1)]);
    }
    rs.SetValue(QStringLiteral("HumanDensity"), m_d.HumanDensity);
    rs.SetValue(QStringLiteral("HumanOccupantSpace"), m_d.HumanOccupantSpace);
    rs.SetValue(QStringLiteral("HumanCount"), m_d.HumanCount);
    rs.SetValue(QStringLiteral("HumanWorkStateID"), m_d.HumanWorkStateID);
    for (std::int32_t s = 1; s <= 3; ++s)
        for (std::int32_t i = 1; i <= 2; ++i)
            rs.SetValue(field("HumanWorkStateValue", s, i), m_d.HumanWorkStateValue[std::size_t(s - 1)][std::size_t(i - 1)]);
    for (std::int32_t k = 1; k <= 2; ++k) {
        for (std::int32_t i = 1; i <= 2; ++i) {
            rs.SetValue(field("ApplianceValue", k, i), m_d.ApplianceValue[std::size_t(k - 1)][std::size_t(i - 1)]);
            rs.SetValue(field("ApplianceWorkingRate", k, i),
                        m_d.ApplianceWorkingRate[std::size_t(k - 1)][std::size_t(i - 1)]);
        }
    }
    for (std::int32_t i = 1; i <= 2; ++i)
        rs.SetValue(field("FreshAirValue", i), m_d.FreshAirValue[std::size_t(i - 1)]);
    rs.SetValue(QStringLiteral("HeatExchangeAppStateID"), m_d.HeatExchangeAppStateID);
    for (std::int32_t a = 1; a <= 2; ++a)
        for (std::int32_t b = 1; b <= 2; ++b)
            rs.SetValue(field("HeatExchangeRate", a, b), m_d.HeatExchangeRate[std::size_t(a - 1)][std::size_t(b - 1)]);
    rs.SetValue(QStringLiteral("LoadCalcNeedFlag"), m_d.LoadCalcNeedFlag);
    rs.Update();
    rs.Close();
    m_changed = false;
}

void clsRoomCondition::Delete()
{
    if (m_d.RoomID == 0)
        return;
    clsDataDocument& document = modModelRecord::OpenDocument();
    DaoRecordset rs = document.rs室内条件.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), m_d.RoomID);
    if (!rs.NoMatch())
        rs.Delete();
    rs.Close();
    DaoRecordset doors = document.rs室すきま風_扉.Clone();
    modModelRecord::DeleteOwnerRows(doors, QStringLiteral("RoomID"), m_d.RoomID);
    doors.Close();
    DaoRecordset windows = document.rs室すきま風_窓.Clone();
    modModelRecord::DeleteOwnerRows(windows, QStringLiteral("RoomID"), m_d.RoomID);
    windows.Close();
    m_changed = false;
}
