#pragma once
// The calculation input snapshot: every input that a load calculation run
// takes from the open document (the calculation conditions among the general
// items, the climate tables of the document's own data, the two tables of
// non-air-conditioned neighbouring rooms) and two reference values of the
// master data, read once when the snapshot is made and never changed. A run
// makes one, hands it to everything it computes and drops it at its end, so a
// run sees the inputs as they were when it started.
//
// Everything is held in fixed-size arrays indexed by season, type, direction
// and hour: a look-up is an array read (the neighbouring rooms: a binary search
// over a few IDs), cheap enough for every room, wall entry, season and hour.
//
// Index conventions: season index = SeasonID - 1 (0 summer, 1 autumn,
// 2 winter); hour index = hour - 1 (0-23); DirectionID of code list 1001
// (1 "日影", 2 "水平", 3 N … 10 NW); load kind 1 cooling, 2 heating. Glass gains
// and sun angles exist for hours 5-19 only (hour index 4-18). A value no row
// supplied is 0.
//
// A run holds its snapshot as std::shared_ptr<const clsLoadConditionData>.
//
// A look-up called with an argument outside its range throws RangeError
// (calc/RangeError.h) naming the look-up, the argument and its range; the
// caller adds the room and wall entry. Nothing is ever read outside an array.

#include "calc/OutdoorConditionData.h"
#include "calc/SunAngleData.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class DaoRecordset;
class clsDataDocument;
struct LoadConditionSource;

class clsLoadConditionData
{
public:
    // Builds the snapshot from inputs already read (the reader of the open
    // files and tests). Throws RangeError for a row whose key lies outside
    // its table (naming table, field and value), std::invalid_argument for
    // two neighbouring-room rows with one ID, std::overflow_error for a
    // general item that must be a whole number and does not fit 32 bits.
    explicit clsLoadConditionData(const LoadConditionSource& source);
    // Reads every input of an open document and the reference location of the
    // master data's open tables 地点 and 設計用温湿度 (none: the reference
    // counts as missing), working on clones of the recordsets. Errors of the
    // table engine and those of the constructor above reach the caller; no
    // snapshot is made then.
    clsLoadConditionData(const clsDataDocument& document, const DaoRecordset* masterAreaPoint,
                         const DaoRecordset* masterDesignTemp);

    clsLoadConditionData(const clsLoadConditionData&) = delete;
    clsLoadConditionData& operator=(const clsLoadConditionData&) = delete;

    // Calculation hours (items 201, 202) and print hours (items 203, 204) of a
    // load kind 1-2: comma lists of hours as the design page writes them.
    const QString& CalcTimes(std::int32_t Kind) const;
    const QString& PrintTimes(std::int32_t Kind) const;
    // The negative-load rule of a load kind 1-2 (items 207, 208): 0 negative
    // loads become 0, 1 they stay as computed.
    std::int32_t MinusLoadCondition(std::int32_t Kind) const
    {
        checkRange(Kind, 1, 2, Where::MinusLoadConditionKind);
        return m_minusLoadCondition[Kind - 1];
    }
    // The share [%] of an internal gain counted in the heating load: index 1
    // lighting, 2 occupants, 3 appliances (items 209-211).
    double HeatingGainRate(std::int32_t Index) const
    {
        checkRange(Index, 1, 3, Where::HeatingGainRateIndex);
        return m_heatingGainRate[Index - 1];
    }
    // The first two digits of the location ID (item 102) written with at
    // least five digits: 1234 gives 1, 13000 gives 13, 100000 gives 10.
    std::int32_t PrefectureCode() const;

    OutdoorConditionData OutdoorCondition(std::int32_t SeasonIndex, std::int32_t HourIndex) const
    {
        checkRange(SeasonIndex, 0, SeasonCount - 1, Where::OutdoorConditionSeason);
        checkRange(HourIndex, 0, HourCount - 1, Where::OutdoorConditionHour);
        return m_outdoor[SeasonIndex][HourIndex];
    }
    // Standard solar heat gain of glass type 1-2, season index 0-1,
    // DirectionID 1-10 and hour index 4-18.
    double GlassSolarGain(std::int32_t GlassTypeID, std::int32_t SeasonIndex,
                          std::int32_t DirectionID, std::int32_t HourIndex) const
    {
        checkRange(GlassTypeID, 1, GlassTypeCount, Where::GlassSolarGainGlassType);
        checkRange(SeasonIndex, 0, CoolingSeasonCount - 1, Where::GlassSolarGainSeason);
        checkRange(DirectionID, 1, DirectionCount, Where::GlassSolarGainDirection);
        checkRange(HourIndex, FirstSunHourIndex, LastSunHourIndex, Where::GlassSolarGainHour);
        return m_glass[GlassTypeID - 1][SeasonIndex][DirectionID - 1][HourIndex - FirstSunHourIndex];
    }
    // Sun geometry of season index 0-1, DirectionID 1-10 and hour index 4-18.
    SunAngleData SunAngle(std::int32_t SeasonIndex, std::int32_t DirectionID,
                          std::int32_t HourIndex) const
    {
        checkRange(SeasonIndex, 0, CoolingSeasonCount - 1, Where::SunAngleSeason);
        checkRange(DirectionID, 1, DirectionCount, Where::SunAngleDirection);
        checkRange(HourIndex, FirstSunHourIndex, LastSunHourIndex, Where::SunAngleHour);
        return m_sunAngle[SeasonIndex][DirectionID - 1][HourIndex - FirstSunHourIndex];
    }
    // The regionally corrected ETD of season index 0-1, ETD wall type 1-4 (a
    // construction's ETDWallTypeID), DirectionID 1-10 and hour index 0-23.
    double ETD(std::int32_t SeasonIndex, std::int32_t EtdWallTypeID, std::int32_t DirectionID,
               std::int32_t HourIndex) const
    {
        checkRange(SeasonIndex, 0, CoolingSeasonCount - 1, Where::EtdSeason);
        checkRange(EtdWallTypeID, 1, EtdWallTypeCount, Where::EtdWallType);
        checkRange(DirectionID, 1, DirectionCount, Where::EtdDirection);
        checkRange(HourIndex, 0, HourCount - 1, Where::EtdHour);
        return m_etd[SeasonIndex][EtdWallTypeID - 1][DirectionID - 1][HourIndex];
    }
    // The design ground temperature of entry 1-8.
    double GroundTemp(std::int32_t Entry) const
    {
        checkRange(Entry, 1, GroundTempCount, Where::GroundTempEntry);
        return m_groundTemp[Entry - 1];
    }
    // Thermal conductivity of the soil (item 402).
    double SoilConductivity() const { return m_soilConductivity; }
    // The ground temperature difference: the site's mean daily minimum
    // temperature measured against the reference location's, plus 20.0 north
    // of it and 15.9 otherwise; 0 when the document has no design temperature
    // row.
    double GroundTempDiff() const { return m_groundTempDiff; }

    // Base value of the directional heat-storage load for room temperature t
    // and a pause-day code (code list 1006): v = RoundOff((t - 22) x 2 + Base)
    // at least 0; code 0 gives RoundOff(v x 0.7), code 3 RoundOff(v x 1.1),
    // any other code v.
    double DirHeatStoreBase(double RoomTemp, std::int32_t PauseDayID) const;
    // Interior and perimeter heat-storage values of DirectionID 1-10 rounded to
    // whole numbers; with pause-day code 0 that times 0.5 (interior) or 0.7
    // (perimeter), rounded again.
    double DirHeatStoreInterior(std::int32_t DirectionID, std::int32_t PauseDayID) const;
    double DirHeatStorePerimeter(std::int32_t DirectionID, std::int32_t PauseDayID) const;

    // The temperature-difference formula of an adjacent-room type for a load
    // kind 1-2; the empty text when the ID is unknown (the kind is then not
    // checked).
    QString AdjoiningTempExpression(std::int32_t TypeID, std::int32_t Kind) const;
    // The temperature of an adjacent room for SeasonID 1-3 (the leading
    // number of its text); 0 when the ID is unknown (the season is then not
    // checked).
    double AdjoiningRoomTemp(std::int32_t RoomID, std::int32_t SeasonID) const;
    // The ID is known and its temperature text of that season is not empty.
    bool AdjoiningRoomTempExists(std::int32_t RoomID, std::int32_t SeasonID) const;

    // The regional correction subtracted from the ETD of season 1 summer,
    // 2 autumn.
    double ETDCorrection(std::int32_t Season) const;
    // Intermittent operation of ground-contact walls and floors (item 213),
    // its rate by pause-day code 0-3 (items 214-217), and the two-hour
    // preheat (item 218).
    bool GroundIntermittent() const { return m_groundIntermittent; }
    double GroundIntermittentRate(std::int32_t PauseDayID) const
    {
        checkRange(PauseDayID, 0, PauseDayCount - 1, Where::GroundIntermittentRatePauseDay);
        return m_groundIntermittentRate[PauseDayID];
    }
    bool Preheat() const { return m_preheat; }

    // The calculation hours of a room, index 0-23 = hours 1-24: the hours of
    // its operating range that are elements of CalcTimes(Kind). Start and end
    // are clamped to 1-24; the range runs from the start hour upwards past
    // midnight to the end hour; a start one after the end (9 to 8) is the
    // whole day. An element counts when, blanks around it ignored, it is the
    // decimal text of the hour (no leading zeros).
    std::array<bool, 24> CalcHours(std::int32_t StartHour, std::int32_t EndHour,
                                   std::int32_t Kind) const;

    static constexpr int SeasonCount = 3;
    static constexpr int CoolingSeasonCount = 2;
    static constexpr int HourCount = 24;
    static constexpr int DirectionCount = 10;
    static constexpr int GlassTypeCount = 2;
    static constexpr int EtdWallTypeCount = 4;
    static constexpr int GroundTempCount = 8;
    static constexpr int PauseDayCount = 4;
    static constexpr int FirstSunHourIndex = 4; // hour 5
    static constexpr int LastSunHourIndex = 18; // hour 19
    static constexpr int SunHourCount = LastSunHourIndex - FirstSunHourIndex + 1;

private:
    // Which argument of which look-up failed its range check.
    enum class Where : std::uint8_t {
        CalcTimesKind,
        PrintTimesKind,
        MinusLoadConditionKind,
        HeatingGainRateIndex,
        OutdoorConditionSeason,
        OutdoorConditionHour,
        GlassSolarGainGlassType,
        GlassSolarGainSeason,
        GlassSolarGainDirection,
        GlassSolarGainHour,
        SunAngleSeason,
        SunAngleDirection,
        SunAngleHour,
        EtdSeason,
        EtdWallType,
        EtdDirection,
        EtdHour,
        GroundTempEntry,
        DirHeatStoreInteriorDirection,
        DirHeatStorePerimeterDirection,
        AdjoiningTempExpressionKind,
        AdjoiningRoomTempSeason,
        AdjoiningRoomTempExistsSeason,
        EtdCorrectionSeason,
        GroundIntermittentRatePauseDay,
        CalcHoursKind,
    };
    static void checkRange(std::int32_t value, std::int32_t low, std::int32_t high, Where where)
    {
        if (value < low || value > high) [[unlikely]]
            outOfRange(value, low, high, where);
    }
    [[noreturn]] static void outOfRange(std::int32_t value, std::int32_t low, std::int32_t high,
                                        Where where);

    struct HeatStorePair
    {
        double Interior = 0.0;
        double Perimeter = 0.0;
    };
    struct AdjoiningFormula
    {
        std::int32_t ID = 0;
        QString Name;
        QString Expression[2]; // by load kind 1, 2
    };
    struct AdjoiningTemp
    {
        std::int32_t ID = 0;
        QString Name;
        QString Text[3];   // by SeasonID 1-3, as stored
        double Value[3]{}; // the leading numbers of the texts
    };
    // ID -> position in the record list, sorted by ID.
    struct IdPosition
    {
        std::int32_t ID;
        std::int32_t Position;
    };
    static const IdPosition* findId(const std::vector<IdPosition>& index, std::int32_t id);
    double heatStoreValue(std::int32_t DirectionID, std::int32_t PauseDayID, bool interior) const;

    QString m_calcTimes[2];
    QString m_printTimes[2];
    std::uint32_t m_calcTimesMask[2]{}; // bit h-1 set when hour h is an element of the list
    std::int32_t m_minusLoadCondition[2]{};
    double m_heatingGainRate[3]{};
    bool m_groundIntermittent = false;
    bool m_preheat = false;
    double m_groundIntermittentRate[PauseDayCount]{};
    std::int32_t m_areaPointID = 0;
    OutdoorConditionData m_outdoor[SeasonCount][HourCount]{};
    double m_glass[GlassTypeCount][CoolingSeasonCount][DirectionCount][SunHourCount]{};
    SunAngleData m_sunAngle[CoolingSeasonCount][DirectionCount][SunHourCount]{};
    double m_etd[CoolingSeasonCount][EtdWallTypeCount][DirectionCount][HourCount]{};
    double m_groundTemp[GroundTempCount]{};
    double m_soilConductivity = 0.0;
    double m_groundTempDiff = 0.0;
    double m_dirHeatStoreBase = 0.0;
    HeatStorePair m_dirHeatStore[DirectionCount]{};
    std::vector<IdPosition> m_formulaIndex;
    std::vector<AdjoiningFormula> m_formulas;
    std::vector<IdPosition> m_tempIndex;
    std::vector<AdjoiningTemp> m_temps;
    double m_etdCorrection[CoolingSeasonCount]{};
};
