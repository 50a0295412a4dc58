#pragma once
// What the load check page shows of one room and season, without widgets:
// the 22 rows of its table (hour columns 2-25) and the five series of its
// chart, read from the results the load calculation stored in the room
// (series slot 0, the whole room) and, for the five wall rows, the
// conduction of each wall entry recomputed hour by hour.
//
// Rows: 0 the load title, 1 the hours (the hour of the room's maximum load
// of the season starred "★"), 2 outdoor dry-bulb [°C], 3 outdoor relative
// humidity [%] (one decimal, half away from zero), 4 window glass, 5 outer
// walls (kind 3), 6 roofs (4), 7 piloti floors (5), 8 inner walls (6), 9
// ceilings, floors, underground walls and slabs (7-9), 10-11 infiltration,
// 12 lighting, 13-14 occupants, 15-16 equipment (10-16 in calculation hours
// only, else 0), 17-18 fresh air, 19 the room total as systems add it up,
// 20 the fresh-air total, 21 the grand total; loads in W.
//
// Chart series (1-5 at indexes 0-4): window glass, the five wall rows
// together, internal heat (infiltration, lighting, occupants and equipment,
// sensible plus latent; calculation hours only), fresh air, and the outdoor
// dry-bulb temperature. A load of 0 is no value (no bar); the temperature is
// always a value.
//
// A wall entry whose construction is no longer in the catalogue is skipped.
// The room's results must be read with the rooms' calculation snapshot set
// (clsRooms::SetLoadConditionData); the outdoor rows need it.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class clsHeatCalcFunctions;
class clsRoom;
class clsWalls;

class LoadCheckTable
{
public:
    static constexpr int RowCount = 22;
    static constexpr int ColumnCount = 26;
    static constexpr int HourCount = 24;
    static constexpr int SeriesCount = 5;

    // The texts of the two fixed columns of a row.
    static QString FixedText(int Row, int Column);
    // "暖房負荷[W]" for SeasonID 3, else "冷房負荷[W]".
    static QString LoadTitle(int SeasonID);
    // The number format of a row's hour cells ("" for rows 0 and 1).
    static QString NumberFormat(int Row);

    // Reads the room for a season (1 summer, 2 autumn, 3 winter). CalcHours
    // are the calculation hours of the season's kind, hour 1 first.
    void Fill(clsRoom& Room, const clsWalls* Walls, int SeasonID, const std::array<bool, HourCount>& CalcHours,
              const clsHeatCalcFunctions& Functions);

    // The value of a row (2-21) at hour 1-24.
    double Value(int Row, int Hour) const { return m_values[std::size_t(Row)][std::size_t(Hour - 1)]; }
    // The plain text of a cell of rows 1-21 (decimal point "."; the grid
    // formats it): hours, then numbers.
    QString CellText(int Row, int Hour) const;
    // The hour of the maximum load, 0 when the room has none for the season.
    int MaxHour() const { return m_maxHour; }
    // A chart value of series 0-4 at hour 1-24; empty: no value.
    std::optional<double> SeriesValue(int Series, int Hour) const
    {
        return m_series[std::size_t(Series)][std::size_t(Hour - 1)];
    }

private:
    std::array<std::array<double, HourCount>, RowCount> m_values{};
    std::array<std::array<std::optional<double>, HourCount>, SeriesCount> m_series{};
    int m_maxHour = 0;
};
