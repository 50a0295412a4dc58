#include "output/LoadCheckTable.h"

#include "calc/clsHeatCalcFunctions.h"
#include "calc/clsRoomLoad.h"
#include "data/modUtilityMath.h"
#include "model/clsRoom.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"

#include <exception>

namespace {

// Column 0 and column 1 of every row.
const char* const kFixed[LoadCheckTable::RowCount][2] = {
    {" ", " "},
    {"時刻", "時刻"},
    {"屋外温湿度", "DB[℃]"},
    {"屋外温湿度", "RH[％]"},
    {"窓ガラス", "窓ガラス"},
    {"外壁", "外壁"},
    {"屋根", "屋根"},
    {"ピロティ床", "ピロティ床"},
    {"内壁", "内壁"},
    {"天井・床", "天井・床"},
    {"すきま風", "SH"},
    {"すきま風", "LH"},
    {"照明", "照明"},
    {"在室者", "SH"},
    {"在室者", "LH"},
    {"機器", "SH"},
    {"機器", "LH"},
    {"外気", "SH"},
    {"外気", "LH"},
    {"室内全熱", "室内全熱"},
    {"外気全熱", "外気全熱"},
    {"全熱合計", "全熱合計"},
};

// The wall row of a construction kind, 0 for kinds without one.
int wallRow(std::int32_t Kind)
{
    switch (Kind) {
    case 3: return 5;
    case 4: return 6;
    case 5: return 7;
    case 6: return 8;
    case 7: case 8: case 9: return 9;
    default: return 0;
    }
}

} // namespace

QString LoadCheckTable::FixedText(int Row, int Column)
{
    if (Row < 0 || Row >= RowCount || Column < 0 || Column > 1)
        return QString();
    return QString::fromUtf8(kFixed[Row][Column]);
}

QString LoadCheckTable::LoadTitle(int SeasonID)
{
    return SeasonID == 3 ? QStringLiteral("暖房負荷[W]") : QStringLiteral("冷房負荷[W]");
}

QString LoadCheckTable::NumberFormat(int Row)
{
    // Signed: winter design days go below 0 ℃, and the grid drops the sign
    // of a value whose format carries none.
    if (Row == 2 || Row == 3)
        return QStringLiteral("-#0.0");
    if (Row >= 4 && Row < RowCount)
        return QStringLiteral("-#,###,##0");
    return QString();
}

void LoadCheckTable::Fill(clsRoom& Room, const clsWalls* Walls, int SeasonID,
                          const std::array<bool, HourCount>& CalcHours, const clsHeatCalcFunctions& Functions)
{
    m_values = {};
    m_series = {};
    m_maxHour = 0;
    if (!Room.RoomLoad())
        return;
    clsRoomLoad& load = *Room.RoomLoad();
    load.SetActiveSeriesIndex(0);
    load.SetActiveSeasonID(SeasonID);
    m_maxHour = Room.LoadMaxTime(0, SeasonID);
    for (int h = 1; h <= HourCount; ++h) {
        const std::size_t k = std::size_t(h - 1);
        load.SetActiveTime(h);
        auto set = [&](int row, double value) { m_values[std::size_t(row)][k] = value; };

        const OutdoorConditionData outdoor = load.OutdoorCondition();
        set(2, outdoor.DB);
        set(3, modUtilityMath::RoundOff(Functions.RelativeHumidity(outdoor.DB, outdoor.X), 1));
        set(4, load.WallLoad(1));
        if (Room.RoomWalls() && Walls) {
            for (const auto& entry : Room.RoomWalls()->ItemEnum()) {
                // An entry whose construction is gone is skipped.
                const auto wall = entry ? Walls->Item(entry->WallID()) : nullptr;
                const int row = wall ? wallRow(wall->WallTypeID()) : 0;
                if (row == 0)
                    continue;
                load.SetActiveTime(h);
                try {
                    m_values[std::size_t(row)][k] += load.WallConductionDetail(*entry).Load;
                } catch (const std::exception&) {
                    // The stored results stand; the entry adds nothing.
                }
            }
        }
        const bool calc = CalcHours[k];
        set(10, calc ? load.Draft(1) : 0);
        set(11, calc ? load.Draft(2) : 0);
        set(12, calc ? load.Light() : 0);
        set(13, calc ? load.Human(1) : 0);
        set(14, calc ? load.Human(2) : 0);
        set(15, calc ? load.Appliance(1) : 0);
        set(16, calc ? load.Appliance(2) : 0);
        set(17, load.FreshAir(1));
        set(18, load.FreshAir(2));
        set(19, load.RoomInnerTotal(3));
        set(20, load.FreshAir(3));
        set(21, load.TotalLoad(3));

        auto bar = [](double v) { return v == 0 ? std::optional<double>() : std::optional<double>(v); };
        double walls = 0;
        for (int row = 5; row <= 9; ++row)
            walls += m_values[std::size_t(row)][k];
        m_series[0][k] = bar(m_values[4][k]);
        m_series[1][k] = bar(walls);
        m_series[2][k] = calc ? bar(double(load.Draft(3)) + load.Light() + load.Human(3) + load.Appliance(3))
                              : std::optional<double>();
        m_series[3][k] = bar(load.FreshAir(3));
        m_series[4][k] = outdoor.DB;
    }
}

QString LoadCheckTable::CellText(int Row, int Hour) const
{
    if (Hour < 1 || Hour > HourCount)
        return QString();
    if (Row == 1)
        return (Hour == m_maxHour ? QStringLiteral("★") : QString()) + QString::number(Hour);
    if (Row < 2 || Row >= RowCount)
        return QString();
    const double v = Value(Row, Hour);
    if (Row <= 3)
        return QString::number(v, 'f', 1);
    return QString::number(qint64(v));
}
