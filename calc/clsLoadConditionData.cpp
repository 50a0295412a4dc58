/*
 * Converts the texts of a LoadConditionSource into typed arrays once, in the constructor, and
 * answers look-ups from those arrays afterwards. The document constructor only gathers its tables
 * into such a source and delegates. Loading order matters: the humidity bound needs both outdoor
 * values of an hour, and the ETD rows need the regional correction worked out before them. Keys of
 * climate rows are checked while loading and look-up arguments at each call, both before they
 * become array indexes. Neighbouring rooms go through ID indexes that are sorted after loading and
 * then searched by bisection.
 */
#include "calc/clsLoadConditionData.h"

#include "calc/LoadConditionSource.h"
#include "calc/RangeError.h"
#include "calc/clsHeatCalcFunctions.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

using modUtilityMath::RoundOff;
using modUtilityMath::ValDouble;
using modUtilityMath::ValLong;

namespace {

// The typed readings of a general item, as the document's general settings
// give them: a missing item is the empty text, a whole number is the leading
// number rounded with halves to even, a yes/no item is true when its leading
// number is not 0.
class GeneralItems
{
public:
    explicit GeneralItems(const LoadConditionSource& source) : m_source(source) {}

    QString text(std::int32_t item) const { return m_source.GeneralItems.value(item); }
    std::int32_t whole(std::int32_t item) const { return ValLong(text(item)); }
    double number(std::int32_t item) const { return ValDouble(text(item)); }
    // Compares the unrounded number, unlike switchedOn: the text "0.5" is true here, but
    // switchedOn rounds it to 0 and gives false.
    bool yesNo(std::int32_t item) const { return number(item) != 0.0; }
    // Items that count as off while empty, else as a whole number not 0.
    bool switchedOn(std::int32_t item) const
    {
        const QString t = text(item);
        return !t.isEmpty() && ValLong(t) != 0;
    }

private:
    // Held by reference, so the source must outlive this reader; the constructor uses it only as a
    // local.
    const LoadConditionSource& m_source;
};

// Must run before the key, less 1, is used as an array index. Both bounds are inclusive, and the
// message joins table and field so that the offending row can be found.
void checkKey(const char* table, const char* field, std::int32_t value, std::int32_t low,
              std::int32_t high)
{
    if (value < low || value > high)
        RangeError::raise(QString::fromUtf8(table) + QStringLiteral(" の ") + QString::fromUtf8(field),
                          value, low, high);
}

// Reads the texts of table rows by the same conversion as GeneralItems::number.
double number(const QString& text)
{
    return ValDouble(text);
}

} // namespace

// Members start at the zeros of their declarations, so a table entry without a row stays 0. When
// two climate rows share a key the later one overwrites the earlier; neighbouring-room rows with
// one ID are refused instead.
clsLoadConditionData::clsLoadConditionData(const LoadConditionSource& source)
{
    const GeneralItems items(source);

    // Calculation conditions.
    for (int kind = 1; kind <= 2; ++kind) {
        // The item numbers interleave the load kinds: kind 1 reads 201, 203 and 207, kind 2 reads
        // 202, 204 and 208.
        m_calcTimes[kind - 1] = items.text(200 + kind);
        m_printTimes[kind - 1] = items.text(202 + kind);
        m_minusLoadCondition[kind - 1] = items.whole(206 + kind);
        // The list is searched here once per hour so that CalcHours needs only bit tests. The list
        // "8,9" sets bits 7 and 8, which gives 128 + 256 = 384.
        std::uint32_t mask = 0;
        for (int hour = 1; hour <= HourCount; ++hour) {
            if (modUtilityString::ListHasNumber(m_calcTimes[kind - 1], QStringLiteral(","), hour))
                mask |= 1u << (hour - 1);
        }
        m_calcTimesMask[kind - 1] = mask;
    }
    for (int i = 1; i <= 3; ++i)
        m_heatingGainRate[i - 1] = items.number(208 + i);
    m_groundIntermittent = items.switchedOn(213);
    for (int code = 0; code < PauseDayCount; ++code)
        m_groundIntermittentRate[code] = items.number(214 + code);
    m_preheat = items.switchedOn(218);
    m_areaPointID = items.whole(102);

    // Hourly design outdoor conditions, each hour's humidity ratio at most
    // that of saturated air at the hour's temperature.
    for (const auto& row : source.OutdoorRows) {
        checkKey("設計用温湿度時刻別", "SeasonID", row.SeasonID, 1, SeasonCount);
        for (int h = 0; h < HourCount; ++h) {
            // TempTypeID 1 selects DB and any other value X, so a season takes two rows, which may
            // come in either order.
            OutdoorConditionData& cell = m_outdoor[row.SeasonID - 1][h];
            (row.TempTypeID == 1 ? cell.DB : cell.X) = number(row.Values[h]);
        }
    }
    // Has to wait until all outdoor rows are in, because DB and X of one cell come from different
    // rows and the bound depends on both.
    const clsHeatCalcFunctions air;
    for (auto& season : m_outdoor)
        for (OutdoorConditionData& cell : season)
            cell.X = air.SaturationBoundedHumidityRatio(cell.DB, cell.X);

    // Standard solar heat gain of glass.
    for (const auto& row : source.GlassRows) {
        checkKey("ガラス窓標準日射熱取得", "GlassTypeID", row.GlassTypeID, 1, GlassTypeCount);
        checkKey("ガラス窓標準日射熱取得", "SeasonID", row.SeasonID, 1, CoolingSeasonCount);
        checkKey("ガラス窓標準日射熱取得", "DirectionID", row.DirectionID, 1, DirectionCount);
        // The row's values begin at hour 5, so h = 0 is hour 5 and h = 14 is hour 19.
        // GlassSolarGain makes the same shift: hour index 11 (hour 12) reads h = 7.
        for (int h = 0; h < SunHourCount; ++h)
            m_glass[row.GlassTypeID - 1][row.SeasonID - 1][row.DirectionID - 1][h] =
                number(row.Values[h]);
    }

    // Sun angles.
    for (const auto& row : source.SunAngleRows) {
        checkKey("見掛けの太陽高度の正接と方位角", "SeasonID", row.SeasonID, 1, CoolingSeasonCount);
        checkKey("見掛けの太陽高度の正接と方位角", "DirectionID", row.DirectionID, 1, DirectionCount);
        for (int h = 0; h < SunHourCount; ++h) {
            // AngleTypeID 1 selects TanProfile and any other value TanAzimuth; as with the outdoor
            // rows, each row fills only one half of the cell.
            SunAngleData& cell = m_sunAngle[row.SeasonID - 1][row.DirectionID - 1][h];
            (row.AngleTypeID == 1 ? cell.TanProfile : cell.TanAzimuth) = number(row.Values[h]);
        }
    }

    // Regional ETD correction: ETD(site) = ETD(table city) - (table city's
    // normal monthly temperature - site's), August for summer and October for
    // autumn; no correction when either temperature is blank (reads 0).
    if (items.yesNo(310)) {
        for (int season = 1; season <= CoolingSeasonCount; ++season) {
            // Season 1 pairs items 311 and 313, season 2 items 312 and 314. With 28 for the table
            // city and 26 for the site the correction is 2, and a table ETD of 10 becomes 8.
            const double site = items.number(310 + season);
            const double city = items.number(312 + season);
            m_etdCorrection[season - 1] = (site != 0.0 && city != 0.0) ? city - site : 0.0;
        }
    }

    // ETD, corrected.
    for (const auto& row : source.EtdRows) {
        checkKey("実効温度差ETD", "SeasonID", row.SeasonID, 1, CoolingSeasonCount);
        checkKey("実効温度差ETD", "WallTypeID", row.WallTypeID, 1, EtdWallTypeCount);
        checkKey("実効温度差ETD", "DirectionID", row.DirectionID, 1, DirectionCount);
        // This is 0 when item 310 is off or a temperature is blank, so the subtraction below needs
        // no case of its own. Entries without a row stay 0 and are not corrected.
        const double correction = m_etdCorrection[row.SeasonID - 1];
        for (int h = 0; h < HourCount; ++h)
            m_etd[row.SeasonID - 1][row.WallTypeID - 1][row.DirectionID - 1][h] =
                number(row.Values[h]) - correction;
    }

    // Ground.
    for (int i = 0; i < GroundTempCount; ++i)
        m_groundTemp[i] = number(source.GroundTemps[i]);
    m_soilConductivity = items.number(402);
    // Without the site's value the difference keeps its initial 0, with no latitude term either.
    // Otherwise it is reference minus site, so a colder site gives a larger result: reference 1.0
    // and site -3.0 give 4.0, plus 20.0 is 24.0. The latitude comparison is strict; an equal
    // latitude takes 15.9.
    if (source.MonthAvgMinDB) {
        const double siteLatitude = items.number(104);
        const double difference =
            number(source.ReferenceMonthAvgMinDB) - number(*source.MonthAvgMinDB);
        m_groundTempDiff = difference + (siteLatitude > source.ReferenceLatitude ? 20.0 : 15.9);
    }

    // Directional heat storage: E, S and W as stored, the directions between
    // them derived and rounded, the shade, horizontal and north entries 0.
    const auto& store = source.DirHeatStore;
    // Kept unrounded; DirHeatStoreBase rounds only after adding the room temperature term.
    m_dirHeatStoreBase = number(store.Base);
    // These are DirectionIDs, hence the - 1 at each array access.
    constexpr int E = 5, NE = 4, SE = 6, S = 7, SW = 8, W = 9, NW = 10;
    // The source's Interior and Perimeter entries are in this order: E, S, W.
    const int stored[3] = {E, S, W};
    for (int i = 0; i < 3; ++i)
        m_dirHeatStore[stored[i] - 1] = {number(store.Interior[i]), number(store.Perimeter[i])};
    // Applies one rule to the interior and the perimeter values separately. The directions a and b
    // must already be filled, so the stored three are written first. With E 30 and S 20, SE
    // becomes 25 and NE 15.
    const auto derive = [this](int direction, double (*rule)(double, double), int a, int b) {
        const HeatStorePair& pa = m_dirHeatStore[a - 1];
        const HeatStorePair& pb = m_dirHeatStore[b - 1];
        m_dirHeatStore[direction - 1] = {RoundOff(rule(pa.Interior, pb.Interior), 0),
                                         RoundOff(rule(pa.Perimeter, pb.Perimeter), 0)};
    };
    // The rules capture nothing, which lets them convert to the plain function pointer derive
    // takes. This one ignores its second argument, so its callers pass the same direction twice.
    const auto half = [](double a, double) { return a / 2.0; };
    const auto mean = [](double a, double b) { return (a + b) / 2.0; };
    derive(NE, half, E, E);
    derive(SE, mean, E, S);
    derive(SW, mean, S, W);
    derive(NW, half, W, W);

    // Neighbouring non-air-conditioned rooms.
    const auto buildIndex = [](std::vector<IdPosition>& index, const char* table) {
        // Sorting comes first for two reasons: the duplicate search below compares only adjacent
        // entries, and findId's bisection relies on ascending IDs.
        std::sort(index.begin(), index.end(),
                  [](const IdPosition& a, const IdPosition& b) { return a.ID < b.ID; });
        // A repeated ID is refused because a look-up by ID could reach only one of the two
        // records.
        const auto twin = std::adjacent_find(
            index.begin(), index.end(),
            [](const IdPosition& a, const IdPosition& b) { return a.ID == b.ID; });
        if (twin != index.end())
            throw std::invalid_argument(
                (QString::fromUtf8(table) + QStringLiteral(" の ID %1 が重複しています。").arg(twin->ID))
                    .toStdString());
    };
    m_formulas.reserve(source.AdjoiningFormulas.size());
    for (const auto& row : source.AdjoiningFormulas) {
        // The size before the push is the position the record is about to get, so this line must
        // stay ahead of the one that adds it. Only the index is sorted later; the records keep
        // their source order, and the positions stay valid.
        m_formulaIndex.push_back({row.ID, static_cast<std::int32_t>(m_formulas.size())});
        m_formulas.push_back({row.ID, row.Name, {row.Expression1, row.Expression2}});
    }
    buildIndex(m_formulaIndex, "非空調室条件_隣室温度差係数");
    m_temps.reserve(source.AdjoiningTemps.size());
    for (const auto& row : source.AdjoiningTemps) {
        m_tempIndex.push_back({row.ID, static_cast<std::int32_t>(m_temps.size())});
        AdjoiningTemp temp;
        temp.ID = row.ID;
        temp.Name = row.Name;
        for (int s = 0; s < SeasonCount; ++s) {
            // The text is kept beside its number because the number alone cannot tell an empty
            // temperature from a stored 0; AdjoiningRoomTempExists relies on it.
            temp.Text[s] = row.Temps[s];
            temp.Value[s] = number(row.Temps[s]);
        }
        m_temps.push_back(std::move(temp));
    }
    buildIndex(m_tempIndex, "非空調室条件_隣室温度");
}

// The lambda builds the source before the other constructor starts, and that temporary lives until
// the delegation ends. The snapshot keeps its own copies, so neither the source nor the recordsets
// are needed afterwards.
clsLoadConditionData::clsLoadConditionData(const clsDataDocument& document,
                                           const DaoRecordset* masterAreaPoint,
                                           const DaoRecordset* masterDesignTemp)
    : clsLoadConditionData([&] {
          LoadConditionTables tables = LoadConditionTables::Of(document);
          tables.MasterAreaPoint = masterAreaPoint;
          tables.MasterDesignTemp = masterDesignTemp;
          return LoadConditionSource::Read(tables);
      }())
{
}

// The reference points into the snapshot and is valid only as long as the snapshot lives.
const QString& clsLoadConditionData::CalcTimes(std::int32_t Kind) const
{
    checkRange(Kind, 1, 2, Where::CalcTimesKind);
    return m_calcTimes[Kind - 1];
}

const QString& clsLoadConditionData::PrintTimes(std::int32_t Kind) const
{
    checkRange(Kind, 1, 2, Where::PrintTimesKind);
    return m_printTimes[Kind - 1];
}

std::int32_t clsLoadConditionData::PrefectureCode() const
{
    // Widened to 64 bits so that the absolute value of the smallest 32-bit number can be
    // represented.
    const qint64 id = m_areaPointID;
    QString text = QString::number(std::llabs(id)).rightJustified(5, u'0');
    // The sign goes in front of the padded digits and counts as one of the two characters taken:
    // -13000 yields "-1", hence -1.
    if (id < 0)
        text.prepend(u'-');
    return ValLong(QStringView(text).left(2));
}

double clsLoadConditionData::DirHeatStoreBase(double RoomTemp, std::int32_t PauseDayID) const
{
    // Rounding happens both before and after the pause-day factor, and this can change the result.
    // With a base of 8.4 and a room at 24 the sum is 12.4, rounded to 12; code 0 then gives 8.4,
    // rounded to 8, where a single rounding of 8.68 would give 9. The floor at 0 is applied before
    // the factor.
    double v = RoundOff((RoomTemp - 22.0) * 2.0 + m_dirHeatStoreBase, 0);
    if (v < 0.0)
        v = 0.0;
    switch (PauseDayID) {
    case 0:
        return RoundOff(v * 0.7, 0);
    case 3:
        return RoundOff(v * 1.1, 0);
    default:
        return v;
    }
}

// Shared by the interior and perimeter look-ups; the flag picks the value, the reduction factor
// and the name used in a range error. DirectionIDs 1 to 3 are valid and give 0, as nothing is
// stored for them. Only code 0 reduces: a stored 30 becomes 15 for interior and 21 for perimeter.
double clsLoadConditionData::heatStoreValue(std::int32_t DirectionID, std::int32_t PauseDayID,
                                            bool interior) const
{
    checkRange(DirectionID, 1, DirectionCount,
               interior ? Where::DirHeatStoreInteriorDirection
                        : Where::DirHeatStorePerimeterDirection);
    const HeatStorePair& pair = m_dirHeatStore[DirectionID - 1];
    double value = RoundOff(interior ? pair.Interior : pair.Perimeter, 0);
    if (PauseDayID == 0)
        value = RoundOff(value * (interior ? 0.5 : 0.7), 0);
    return value;
}

double clsLoadConditionData::DirHeatStoreInterior(std::int32_t DirectionID,
                                                  std::int32_t PauseDayID) const
{
    return heatStoreValue(DirectionID, PauseDayID, true);
}

double clsLoadConditionData::DirHeatStorePerimeter(std::int32_t DirectionID,
                                                   std::int32_t PauseDayID) const
{
    return heatStoreValue(DirectionID, PauseDayID, false);
}

const clsLoadConditionData::IdPosition*
clsLoadConditionData::findId(const std::vector<IdPosition>& index, std::int32_t id)
{
    // Finds the first entry whose ID is not below the wanted one. That may be the end or a larger
    // ID, so both are tested, the end first because it must not be dereferenced.
    const auto it = std::lower_bound(index.begin(), index.end(), id,
                                     [](const IdPosition& e, std::int32_t v) { return e.ID < v; });
    return (it != index.end() && it->ID == id) ? &*it : nullptr;
}

QString clsLoadConditionData::AdjoiningTempExpression(std::int32_t TypeID, std::int32_t Kind) const
{
    const IdPosition* found = findId(m_formulaIndex, TypeID);
    if (!found)
        return QString();
    checkRange(Kind, 1, 2, Where::AdjoiningTempExpressionKind);
    return m_formulas[found->Position].Expression[Kind - 1];
}

double clsLoadConditionData::AdjoiningRoomTemp(std::int32_t RoomID, std::int32_t SeasonID) const
{
    const IdPosition* found = findId(m_tempIndex, RoomID);
    // A result of 0.0 can also be a stored 0 or an empty text; AdjoiningRoomTempExists separates a
    // stored 0 from the other two.
    if (!found)
        return 0.0;
    checkRange(SeasonID, 1, SeasonCount, Where::AdjoiningRoomTempSeason);
    return m_temps[found->Position].Value[SeasonID - 1];
}

bool clsLoadConditionData::AdjoiningRoomTempExists(std::int32_t RoomID,
                                                   std::int32_t SeasonID) const
{
    const IdPosition* found = findId(m_tempIndex, RoomID);
    if (!found)
        return false;
    checkRange(SeasonID, 1, SeasonCount, Where::AdjoiningRoomTempExistsSeason);
    // Tests the stored text and not its number, so a temperature entered as "0" exists.
    return !m_temps[found->Position].Text[SeasonID - 1].isEmpty();
}

// ETD already has this amount subtracted, so a caller must not apply it again. The season here
// counts from 1, whereas ETD takes an index from 0.
double clsLoadConditionData::ETDCorrection(std::int32_t Season) const
{
    checkRange(Season, 1, CoolingSeasonCount, Where::EtdCorrectionSeason);
    return m_etdCorrection[Season - 1];
}

std::array<bool, 24> clsLoadConditionData::CalcHours(std::int32_t StartHour, std::int32_t EndHour,
                                                     std::int32_t Kind) const
{
    checkRange(Kind, 1, 2, Where::CalcHoursKind);
    std::array<bool, 24> flags{};
    const std::uint32_t list = m_calcTimesMask[Kind - 1];
    // Clamping keeps the shifts and array indexes in range and guarantees that the walk meets the
    // end hour. A start of 0 becomes 1, an end of 25 becomes 24.
    const int start = std::clamp(StartHour, 1, HourCount);
    const int end = std::clamp(EndHour, 1, HourCount);
    // From the start hour upwards, past midnight, up to and including the
    // end hour: at most the whole day.
    int hour = start;
    // The end test follows the assignment, so the end hour itself is included and equal start and
    // end give one hour. From 22 to 3 the walk visits 22, 23, 24, 1, 2, 3; hours it does not visit
    // stay false even when they are in the list.
    for (int n = 0; n < HourCount; ++n) {
        flags[hour - 1] = (list >> (hour - 1)) & 1u;
        if (hour == end)
            break;
        hour = hour == HourCount ? 1 : hour + 1;
    }
    return flags;
}

// Keeps the message texts out of the inline checkRange, which is left with a comparison and a
// call. A new value of Where needs a case here, or its error carries an empty name.
void clsLoadConditionData::outOfRange(std::int32_t value, std::int32_t low, std::int32_t high,
                                      Where where)
{
    const char* text = "";
    switch (where) {
    case Where::CalcTimesKind: text = "CalcTimes の冷暖房区分"; break;
    case Where::PrintTimesKind: text = "PrintTimes の冷暖房区分"; break;
    case Where::MinusLoadConditionKind: text = "MinusLoadCondition の冷暖房区分"; break;
    case Where::HeatingGainRateIndex: text = "HeatingGainRate の発熱区分"; break;
    case Where::OutdoorConditionSeason: text = "OutdoorCondition の季節"; break;
    case Where::OutdoorConditionHour: text = "OutdoorCondition の時刻"; break;
    case Where::GlassSolarGainGlassType: text = "GlassSolarGain のガラス種別"; break;
    case Where::GlassSolarGainSeason: text = "GlassSolarGain の季節"; break;
    case Where::GlassSolarGainDirection: text = "GlassSolarGain の方位"; break;
    case Where::GlassSolarGainHour: text = "GlassSolarGain の時刻"; break;
    case Where::SunAngleSeason: text = "SunAngle の季節"; break;
    case Where::SunAngleDirection: text = "SunAngle の方位"; break;
    case Where::SunAngleHour: text = "SunAngle の時刻"; break;
    case Where::EtdSeason: text = "ETD の季節"; break;
    case Where::EtdWallType: text = "ETD のETD壁タイプ"; break;
    case Where::EtdDirection: text = "ETD の方位"; break;
    case Where::EtdHour: text = "ETD の時刻"; break;
    case Where::GroundTempEntry: text = "GroundTemp の地中温度番号"; break;
    case Where::DirHeatStoreInteriorDirection: text = "DirHeatStoreInterior の方位"; break;
    case Where::DirHeatStorePerimeterDirection: text = "DirHeatStorePerimeter の方位"; break;
    case Where::AdjoiningTempExpressionKind: text = "AdjoiningTempExpression の冷暖房区分"; break;
    case Where::AdjoiningRoomTempSeason: text = "AdjoiningRoomTemp の季節"; break;
    case Where::AdjoiningRoomTempExistsSeason: text = "AdjoiningRoomTempExists の季節"; break;
    case Where::EtdCorrectionSeason: text = "ETDCorrection の季節"; break;
    case Where::GroundIntermittentRatePauseDay: text = "GroundIntermittentRate の空調休日区分"; break;
    case Where::CalcHoursKind: text = "CalcHours の冷暖房区分"; break;
    }
    // This call has to throw: the function is declared [[noreturn]], and the look-ups index their
    // arrays right after checkRange.
    RangeError::raise(text, value, low, high);
}
