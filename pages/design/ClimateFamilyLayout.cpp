/*
 * Describes the climate tables as grids: which fields form the key, which hold values, and which
 * key belongs to which row. The layouts are built once, on first use, and shared by reference from
 * then on. The order in which the loops append RowKeys is the row order of the grid, so changing a
 * loop moves data to other rows. RowOf compares whole key lists, so the numbers must stand in the
 * order of KeyFields.
 */
#include "pages/design/ClimateFamilyLayout.h"

namespace {

constexpr std::int32_t SummerDirections[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Autumn keeps shade, horizontal, SE, S and SW.
constexpr std::int32_t AutumnDirections[] = {1, 2, 6, 7, 8};

ClimateFamilyLayout make(const char* table, QStringList keys, QStringList values)
{
    ClimateFamilyLayout l;
    l.Table = QString::fromUtf8(table);
    l.KeyFields = std::move(keys);
    l.ValueFields = std::move(values);
    return l;
}

} // namespace

// Both ends are included: 5 to 19 gives 15 fields, with Value5 in column 0. First above Last gives
// an empty list.
QStringList ClimateFamilyLayout::ValueFieldRange(int First, int Last)
{
    QStringList fields;
    for (int i = First; i <= Last; ++i)
        fields << QStringLiteral("Value%1").arg(i);
    return fields;
}

const ClimateFamilyLayout& ClimateFamilyLayout::AirTempTime()
{
    static const ClimateFamilyLayout l = [] {
        ClimateFamilyLayout l = make("設計用温湿度時刻別", {QStringLiteral("SeasonID"), QStringLiteral("TempTypeID")},
                                     ValueFieldRange(1, 24));
        // Six rows, with the type running fastest: keys {2, 1} are row 2.
        for (int s = 1; s <= 3; ++s)
            for (int t = 1; t <= 2; ++t)
                l.RowKeys.append({s, t});
        return l;
    }();
    return l;
}

const ClimateFamilyLayout& ClimateFamilyLayout::GlassSunlight()
{
    static const ClimateFamilyLayout l = [] {
        ClimateFamilyLayout l = make("ガラス窓標準日射熱取得",
                                     {QStringLiteral("GlassTypeID"), QStringLiteral("SeasonID"), QStringLiteral("DirectionID")},
                                     ValueFieldRange(5, 19));
        // Both seasons of a glass type come before the next type, 10 summer rows and then 5 autumn
        // rows. Keys {1, 2, 6} are row 12 and {2, 1, 1} is row 15, of 30 in all.
        for (int g = 1; g <= 2; ++g) {
            for (int d : SummerDirections)
                l.RowKeys.append({g, 1, d});
            for (int d : AutumnDirections)
                l.RowKeys.append({g, 2, d});
        }
        return l;
    }();
    return l;
}

const ClimateFamilyLayout& ClimateFamilyLayout::SunPosition()
{
    static const ClimateFamilyLayout l = [] {
        ClimateFamilyLayout l =
            make("太陽位置", {QStringLiteral("SeasonID"), QStringLiteral("TypeID")}, ValueFieldRange(5, 19));
        for (int s = 1; s <= 2; ++s)
            for (int t = 1; t <= 2; ++t)
                l.RowKeys.append({s, t});
        return l;
    }();
    return l;
}

const ClimateFamilyLayout& ClimateFamilyLayout::SunAngle()
{
    static const ClimateFamilyLayout l = [] {
        ClimateFamilyLayout l = make("見掛けの太陽高度の正接と方位角",
                                     {QStringLiteral("SeasonID"), QStringLiteral("DirectionID"), QStringLiteral("AngleTypeID")},
                                     ValueFieldRange(5, 19));
        // Directions start at 3 here, leaving out codes 1 and 2 of the other tables. Season 1
        // fills rows 0 to 15 and season 2, with three directions, rows 16 to 21.
        for (int d = 3; d <= 10; ++d)
            for (int a = 1; a <= 2; ++a)
                l.RowKeys.append({1, d, a});
        for (int d = 6; d <= 8; ++d)
            for (int a = 1; a <= 2; ++a)
                l.RowKeys.append({2, d, a});
        return l;
    }();
    return l;
}

const ClimateFamilyLayout& ClimateFamilyLayout::ETD()
{
    static const ClimateFamilyLayout l = [] {
        ClimateFamilyLayout l = make("実効温度差ETD",
                                     {QStringLiteral("SeasonID"), QStringLiteral("WallTypeID"), QStringLiteral("DirectionID")},
                                     ValueFieldRange(1, 24));
        // Unlike the glass table, season is the outermost order: all four wall types of season 1
        // take rows 0 to 39, then season 2 follows with five rows per wall. Keys {2, 3, 7} are row
        // 40 + 2 * 5 + 3 = 53.
        for (int w = 1; w <= 4; ++w)
            for (int d : SummerDirections)
                l.RowKeys.append({1, w, d});
        for (int w = 1; w <= 4; ++w)
            for (int d : AutumnDirections)
                l.RowKeys.append({2, w, d});
        return l;
    }();
    return l;
}

const ClimateFamilyLayout& ClimateFamilyLayout::GroundTemp()
{
    // The empty key list makes this a one-record family, so the eight values become eight rows of
    // one column and RowKeys stays empty.
    static const ClimateFamilyLayout l = make("設計用地中温度", {}, ValueFieldRange(1, 8));
    return l;
}

const ClimateFamilyLayout& ClimateFamilyLayout::DirStoreHeat()
{
    // One record again; the order of these names is the order of the seven rows.
    static const ClimateFamilyLayout l =
        make("方位蓄熱負荷の特性値", {},
             {QStringLiteral("Base"), QStringLiteral("Interior1"), QStringLiteral("Interior2"), QStringLiteral("Interior3"),
              QStringLiteral("Perimeter1"), QStringLiteral("Perimeter2"), QStringLiteral("Perimeter3")});
    return l;
}
