// The collectors of the envelope sheets: the distinct wall, window and
// eaves entries of the rooms chosen for printing, each kept with the room
// and wall entry where it was met first.
//
// Records are told apart by the tuple of the values that matter to their
// sheet, compared field by field, so that two entries merge only when every
// one of those values is equal (a floor name holding a comma or two K values
// that print alike never make two entries one).
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/clsLoadConditionData.h"
#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookError.h"

#include <map>
#include <tuple>

namespace {

// The room as the user knows it: floor, number and name.
QString roomText(const clsRoom& room)
{
    // Blank parts are dropped rather than joined: floor "1F", number "101" and a blank name give
    // "1F 101", with no stray space.
    QStringList parts;
    for (const QString& part : {room.FloorName(), room.Number(), room.Name()})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(QLatin1Char(' '));
}

// Looks up a construction by ID and never returns null: a missing catalogue or an unknown ID
// throws BookError 91, so callers dereference the result unchecked. Eaves are looked up here too;
// the position in the message is then that of the wall entry that refers to them.
std::shared_ptr<clsWall> construction(const clsWalls* walls, std::int32_t id, const clsRoom& room,
                                      std::int32_t position)
{
    std::shared_ptr<clsWall> wall = walls ? walls->Item(id) : nullptr;
    if (!wall)
        throw BookError(91, QStringLiteral("室 '%1' の %2 番目の壁体の構造体 (ID %3) が見つかりません。")
                                .arg(roomText(room))
                                .arg(position)
                                .arg(id));
    return wall;
}

// Walks the selected rooms' wall entries in the rooms' stored order and
// hands each to Visit with its room, its 1-based position and its
// construction.
template <typename Visit>
void eachEntry(const clsRooms& rooms, Visit visit)
{
    for (std::int32_t r = 1; r <= rooms.Count(); ++r) {
        const auto room = rooms.ItemByIndex(r);
        // Rooms not chosen for printing, and rooms without a wall list, are passed over without an
        // error.
        if (!room->PrintSelect() || !room->RoomWalls())
            continue;
        const clsRoomWalls& entries = *room->RoomWalls();
        for (std::int32_t w = 1; w <= entries.Count(); ++w) {
            const auto entry = entries.Item(w);
            // The lookup comes before Visit can filter by type, so an unknown construction in a
            // selected room stops even the glass and eaves collectors, whatever kind of entry it
            // sits in.
            const auto wall = construction(rooms.Walls(), entry->WallID(), *room, w);
            visit(*room, *entry, w, *wall);
        }
    }
}

// Keeps the first record of each key, then sorts by selection: the first
// strictly smallest record of the rest is exchanged into each position.
template <typename Item, typename Key>
class Collection
{
public:
    void Add(const Key& key, Item&& item)
    {
        // The item is moved from only when its key is new. A repeated key leaves the first record
        // standing, with the room and position it was met at.
        if (m_keys.emplace(key, m_items.size()).second)
            m_items.push_back(std::move(item));
    }
    template <typename Before>
    void Finish(std::vector<Item>& items, std::int32_t& count, Before before)
    {
        // The exchange makes this sort unstable: B1, B2, A becomes A, B2, B1, so records that
        // compare equal may swap their order. Another sort algorithm could therefore change the
        // order of tied rows on the sheet.
        const size_t n = m_items.size();
        for (size_t p = 0; n > 1 && p + 1 < n; ++p) {
            size_t best = p;
            for (size_t q = p + 1; q < n; ++q)
                if (before(m_items[q], m_items[best]))
                    best = q;
            if (best != p)
                std::swap(m_items[p], m_items[best]);
        }
        // The records are moved out while the keys stay behind, so a collection is finished once,
        // after the last Add.
        items = std::move(m_items);
        count = std::int32_t(items.size());
    }

private:
    std::map<Key, size_t> m_keys;
    std::vector<Item> m_items;
};

// -1, 0 or 1 as a orders before, with or after b.
template <typename T>
int order(const T& a, const T& b)
{
    // Needs nothing but operator<, so the same template serves texts, IDs and flags; for flags
    // false orders before true.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Reads nothing but the result -1 of CompareFloorName and therefore asks in both directions;
// floors of which neither comes before the other count as equal.
int floorOrder(const QString& a, const QString& b)
{
    if (clsRooms::CompareFloorName(a, b) == -1)
        return -1;
    if (clsRooms::CompareFloorName(b, a) == -1)
        return 1;
    return 0;
}

// The first criterion that differs decides.
bool before(std::initializer_list<int> criteria)
{
    // Criteria {0, -1, 1} give true, as the second one decides. When all are 0 the answer is
    // false, which keeps equal records from counting as smaller in Finish.
    for (int c : criteria)
        if (c != 0)
            return c < 0;
    return false;
}

} // namespace

// Sort key that moves the directions 2, 1 and 0, in that order, behind the others: ID 5 keeps rank
// 5 and precedes ID 2 with rank 100. This holds as long as the other IDs stay below 100.
std::int32_t clsExportPrintExcelBook::DirectionRank(std::int32_t DirectionID)
{
    switch (DirectionID) {
    case 2:
        return 100;
    case 1:
        return 101;
    case 0:
        return 102;
    default:
        return DirectionID;
    }
}

void clsExportPrintExcelBook::CollectRoomWalls(const clsRooms& Rooms, std::vector<RoomWallItem>& Items,
                                               std::int32_t& Count)
{
    // The results are emptied first and filled again only by Finish, so a BookError during the
    // walk leaves an empty list and a count of 0.
    Items.clear();
    Count = 0;
    using Key = std::tuple<QString, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::array<double, 3>,
                           std::array<double, 3>, std::int32_t, std::array<std::int32_t, 2>, std::int32_t>;
    Collection<RoomWallItem, Key> collection;
    eachEntry(Rooms, [&](const clsRoom& room, const clsRoomWall& entry, std::int32_t position, const clsWall& wall) {
        RoomWallItem item;
        item.FloorName = room.FloorName();
        item.DirectionID = entry.DirectionID();
        item.WallTypeID = wall.WallTypeID();
        item.ETDWallTypeID = wall.ETDWallTypeID();
        item.Name = wall.Name();
        // Seasons count from 1 and the array from 0: season 3 lands in K[2]. The texts become
        // numbers here, so the key compares values and not spellings.
        for (std::int32_t season = 1; season <= 3; ++season)
            item.K[size_t(season - 1)] = modUtilityMath::ValDouble(wall.K(season));
        const bool ground = wall.WallTypeID() == 8 || wall.WallTypeID() == 9;
        // For wall types 8 and 9 without a ground temperature entry the season 3 value is computed
        // from the soil conductivity instead. The calculation conditions are asked for only here,
        // so their absence is an error only when such an entry occurs. This must precede the
        // building of the key, which contains K.
        if (ground && entry.GroundTempID() == 0) {
            const clsLoadConditionData* conditions = Rooms.LoadConditionData();
            if (!conditions)
                throw BookError(91, QStringLiteral("計算条件が用意されていません。"));
            item.K[2] = wall.CalcGroundTemp(conditions->SoilConductivity());
        }
        // A room without a condition counts as 0.0 in all three seasons, and its walls can merge
        // with those of another such room on the floor.
        for (std::int32_t season = 1; season <= 3; ++season)
            item.RoomTempDB[size_t(season - 1)] =
                room.RoomCondition() ? modUtilityMath::ValDouble(room.RoomCondition()->RoomTempDB(season)) : 0.0;
        item.UnAirConRoomTypeIndex = entry.UnAirConRoomTypeIndex();
        item.UnAirConRoomID = {entry.UnAirConRoomID(0), entry.UnAirConRoomID(1)};
        item.GroundTempID = entry.GroundTempID();
        item.WallID = entry.WallID();
        item.RoomID = room.ID();
        item.WallIndex = position;
        // The room ID and the position stay out of the key: two rooms on one floor with the same
        // wall, direction and temperatures give one record, which points to the first room.
        Key key{item.FloorName,     item.DirectionID,           item.WallTypeID,     item.ETDWallTypeID,
                item.WallID,        item.K,                     item.RoomTempDB,     item.UnAirConRoomTypeIndex,
                item.UnAirConRoomID, item.GroundTempID};
        collection.Add(key, std::move(item));
    });
    // Records that differ only in K, room temperature, adjoining room or ground temperature tie
    // here; they stay separate rows in whatever order the exchanges leave them.
    collection.Finish(Items, Count, [](const RoomWallItem& a, const RoomWallItem& b) {
        return before({floorOrder(a.FloorName, b.FloorName), order(DirectionRank(a.DirectionID), DirectionRank(b.DirectionID)),
                       order(a.WallTypeID, b.WallTypeID), order(a.ETDWallTypeID, b.ETDWallTypeID), order(a.Name, b.Name)});
    });
}

void clsExportPrintExcelBook::CollectRoomGlasses(const clsRooms& Rooms, std::vector<RoomGlassItem>& Items,
                                                 std::int32_t& Count)
{
    Items.clear();
    Count = 0;
    using Key = std::tuple<QString, std::int32_t, std::int32_t, bool, bool, std::int32_t>;
    Collection<RoomGlassItem, Key> collection;
    eachEntry(Rooms, [&](const clsRoom& room, const clsRoomWall& entry, std::int32_t position, const clsWall& wall) {
        if (wall.WallTypeID() != std::int32_t(WallTypeWindowGlass))
            return;
        RoomGlassItem item;
        item.FloorName = room.FloorName();
        item.DirectionID = entry.DirectionID();
        item.Name = wall.Name();
        item.BlindState = {wall.BlindState(1), wall.BlindState(2)};
        // ID 0 means no eaves. The name then stays empty, which sorts such a glass ahead of the
        // same glass with named eaves.
        if (entry.GlassRoofID() != 0)
            item.EavesName = construction(Rooms.Walls(), entry.GlassRoofID(), room, position)->Name();
        item.WallID = entry.WallID();
        item.GlassRoofID = entry.GlassRoofID();
        item.RoomID = room.ID();
        item.WallIndex = position;
        Key key{item.FloorName,     item.DirectionID,   item.WallID,
                item.BlindState[0], item.BlindState[1], item.GlassRoofID};
        collection.Add(key, std::move(item));
    });
    // The blind flags are negated because false orders before true: a set flag becomes false and
    // so moves to the front.
    collection.Finish(Items, Count, [](const RoomGlassItem& a, const RoomGlassItem& b) {
        // A glass with its blind used in summer comes first.
        return before({floorOrder(a.FloorName, b.FloorName), order(DirectionRank(a.DirectionID), DirectionRank(b.DirectionID)),
                       order(a.Name, b.Name), order(!a.BlindState[0], !b.BlindState[0]), order(a.EavesName, b.EavesName)});
    });
}

void clsExportPrintExcelBook::CollectGlassEaves(const clsRooms& Rooms, std::vector<GlassEavesItem>& Items,
                                                std::int32_t& Count)
{
    Items.clear();
    Count = 0;
    using Key = std::tuple<std::int32_t, std::int32_t>;
    Collection<GlassEavesItem, Key> collection;
    eachEntry(Rooms, [&](const clsRoom& room, const clsRoomWall& entry, std::int32_t position, const clsWall& wall) {
        if (wall.WallTypeID() != std::int32_t(WallTypeWindowGlass) || entry.GlassRoofID() == 0)
            return;
        GlassEavesItem item;
        item.EavesName = construction(Rooms.Walls(), entry.GlassRoofID(), room, position)->Name();
        item.DirectionID = entry.DirectionID();
        item.GlassRoofID = entry.GlassRoofID();
        item.RoomID = room.ID();
        item.WallIndex = position;
        // The floor is not part of this key: the same eaves facing one direction on three floors
        // give one record, while facing two directions they give two. std::move is only a cast, so
        // the key is still read from an intact item.
        collection.Add(Key{item.GlassRoofID, item.DirectionID}, std::move(item));
    });
    collection.Finish(Items, Count, [](const GlassEavesItem& a, const GlassEavesItem& b) {
        // Directions are compared by their plain ID here, not by DirectionRank as in the two
        // collectors above.
        return before({order(a.EavesName, b.EavesName), order(a.DirectionID, b.DirectionID)});
    });
}
