/*
 * Finds which parts of a room's load one system collects by going down the room's zone
 * assignments: the whole room first, then the room without outdoor air, then the internal zone and
 * the wall directions. A value of 0 at one level means that the next level down decides. RoomRows
 * builds candidate rows in list order, then drops those without own codes and gives the rest an
 * icon. Row::Key writes the room and its own codes as a text, and ParseKey reads such a text back.
 */
#include "pages/data/LoadZoneRows.h"

#include "data/modDataConstants.h"
#include "data/modUtilityString.h"
#include "model/RoomLoadZone.h"
#include "model/clsRoom.h"
#include "model/clsRoomWalls.h"

#include <QStringList>

namespace {

QString namesOf(const std::vector<std::int32_t>& Codes)
{
    QStringList names;
    for (std::int32_t code : Codes)
        names << LoadZoneRows::ZoneName(code);
    return names.join(QStringLiteral(", "));
}

// The direction zones of the room's wall directions, ascending.
std::vector<std::int32_t> wallZones(const clsRoom& Room)
{
    std::vector<std::int32_t> out;
    // A room may have no wall collection; it then has no direction zones.
    const auto& walls = Room.RoomWalls();
    for (std::int32_t direction = 1; direction <= 10; ++direction)
        if (walls && walls->ExistsDirection(direction))
            out.push_back(direction + RoomLoadZoneDirectionOffset);
    return out;
}

} // namespace

QString LoadZoneRows::Row::Key() const
{
    QString key = QStringLiteral("K") + QString::number(RoomID);
    for (std::int32_t code : Own)
        key += QLatin1Char(',') + QString::number(code);
    return key;
}

QString LoadZoneRows::Row::ZoneText() const
{
    const QString own = namesOf(Own);
    return Other.empty() ? own : QStringLiteral("(") + own + QStringLiteral(")");
}

QString LoadZoneRows::Row::OtherZoneText() const
{
    return namesOf(Other);
}

QString LoadZoneRows::ZoneName(std::int32_t Code)
{
    switch (Code) {
    case RoomLoadZoneWhole: return QStringLiteral("室全体");
    case RoomLoadZoneRoom: return QStringLiteral("室内");
    case RoomLoadZoneInternal: return QStringLiteral("内部");
    case RoomLoadZoneDirections: return QStringLiteral("方位全体");
    case RoomLoadZoneFreshAir: return QStringLiteral("外気");
    default: break;
    }
    if (Code >= RoomLoadZoneDirectionFirst && Code <= RoomLoadZoneDirectionLast) {
        // Built at the first direction asked for and kept for later calls. The code list counts
        // directions without the zone offset, hence the subtraction below.
        static const CodeDictionary directions = modDataConstants::ConstantDictionary(1001);
        return directions.value(Code - RoomLoadZoneDirectionOffset);
    }
    return QString();
}

QString LoadZoneRows::RoomText(const clsRoom& Room)
{
    return Room.Number() + QLatin1Char(' ') + Room.Name();
}

bool LoadZoneRows::ParseKey(const QString& Key, std::int32_t& RoomID, std::vector<std::int32_t>& Codes)
{
    if (!Key.startsWith(QLatin1Char('K')))
        return false;
    std::int32_t count = 0;
    // For "K12,2,6,14" the K is cut off and the split gives 12, 2, 6 and 14: room 12, then three
    // candidate codes.
    const std::vector<std::int32_t> numbers = modUtilityString::SplitToLong(Key.mid(1), QStringLiteral(","), count);
    // Tested before the outputs are touched, so a refused key leaves the caller's values as they
    // were.
    if (count < 1 || numbers.empty() || numbers.front() <= 0)
        return false;
    RoomID = numbers.front();
    Codes.clear();
    // Codes outside the zone range are dropped without refusing the key. "K12" alone is accepted
    // too and gives an empty code list.
    for (std::size_t i = 1; i < numbers.size() && std::int32_t(i) < count; ++i)
        if (numbers[i] >= 0 && numbers[i] < RoomLoadZoneCount)
            Codes.push_back(numbers[i]);
    return true;
}

std::vector<LoadZoneRows::Row> LoadZoneRows::RoomRows(const clsRoom& Room, std::int32_t SeriesID, std::int32_t Tab)
{
    const std::int32_t s = SeriesID;
    auto v = [&Room](std::int32_t zone) { return Room.SeriesID(zone); };
    const std::vector<std::int32_t> walls = wallZones(Room);

    std::vector<Row> rows;
    // The returned reference points into the vector and is valid only until the next row is added.
    auto row = [&rows, &Room](std::vector<std::int32_t> own) -> Row& {
        Row r;
        r.RoomID = Room.ID();
        r.Own = std::move(own);
        rows.push_back(std::move(r));
        return rows.back();
    };
    // Tab 3's rows of the internal zone and each wall direction that s
    // collects; Internal says whether the internal row belongs.
    auto partRows = [&](bool Internal) {
        if (Internal)
            row({RoomLoadZoneInternal});
        for (std::int32_t c : walls)
            if (v(c) == s)
                row({c});
    };

    // Three outcomes: s has the whole room, 0 means the room is split and the levels below decide,
    // and any other system has the whole room, so no row arises for s.
    const std::int32_t v0 = v(RoomLoadZoneWhole);
    if (v0 == s) {
        if (Tab == 1) {
            row({RoomLoadZoneWhole});
        } else if (Tab == 2) {
            row({RoomLoadZoneRoom});
            row({RoomLoadZoneFreshAir});
        } else {
            partRows(true);
            row({RoomLoadZoneFreshAir});
        }
    } else if (v0 == 0) {
        // Tab 1 gathers the room in its row 0.
        Row first;
        first.RoomID = Room.ID();
        // The same three-way choice one level down. If another system has the interior, only Tab 1
        // records it, so that it can appear beside outdoor air collected by s; the other tabs add
        // no row for it.
        const std::int32_t v1 = v(RoomLoadZoneRoom);
        if (v1 == s) {
            if (Tab == 1)
                first.Own.push_back(RoomLoadZoneRoom);
            else if (Tab == 2)
                row({RoomLoadZoneRoom});
            else
                partRows(true);
        } else if (v1 != 0) {
            if (Tab == 1)
                first.Other.push_back(RoomLoadZoneRoom);
        } else {
            if (Tab == 1 || Tab == 2) {
                // Tab 1 goes on filling its single row, while Tab 2 opens one for the interior and
                // fills it before another row is added. Each part goes to one side: if s is 3, the
                // internal zone has 3 and a wall direction has 4, Own gets the internal zone and
                // Other the direction. A part with value 0 also goes to Other.
                Row& parts = Tab == 1 ? first : row({});
                (v(RoomLoadZoneInternal) == s ? parts.Own : parts.Other).push_back(RoomLoadZoneInternal);
                for (std::int32_t c : walls)
                    (v(c) == s ? parts.Own : parts.Other).push_back(c);
            } else {
                partRows(v(RoomLoadZoneInternal) == s);
            }
        }
        // Outdoor air is decided apart from the interior, and being handled last it ends the code
        // list on Tab 1 and the rows on the other tabs.
        const std::int32_t v14 = v(RoomLoadZoneFreshAir);
        if (v14 == s) {
            if (Tab == 1)
                first.Own.push_back(RoomLoadZoneFreshAir);
            else
                row({RoomLoadZoneFreshAir});
        } else if (Tab == 1) {
            first.Other.push_back(RoomLoadZoneFreshAir);
        }
        // On Tab 1 this is the room's only row. It may have no own codes, in which case the loop
        // below leaves it out.
        if (Tab == 1)
            rows.insert(rows.begin(), std::move(first));
    }

    // Rows without own codes are not listed; the rest get their icons.
    std::vector<Row> out;
    for (Row& r : rows) {
        if (r.Own.empty())
            continue;
        // Reading the front element relies on the empty check above. One code is enough to choose
        // by on Tabs 2 and 3, because outdoor air has a row of its own there.
        const std::int32_t firstOwn = r.Own.front();
        if (Tab == 1)
            r.IconIndex = r.Other.empty() ? IconWhole : IconWholePartly;
        else if (Tab == 2)
            r.IconIndex = firstOwn == RoomLoadZoneFreshAir ? IconFreshAir : r.Other.empty() ? IconRoom : IconRoomPartly;
        else
            r.IconIndex = firstOwn == RoomLoadZoneInternal  ? IconInternal
                : firstOwn == RoomLoadZoneFreshAir          ? IconFreshAir
                                                            : IconDirection;
        out.push_back(std::move(r));
    }
    return out;
}
