/*
 * Moves the rooms' load zones from one system to another by rewriting the system ID stored per
 * zone code. Both reading paths go down the same levels: a whole-room value other than 0 hides
 * everything below it, and a room-level value hides the internal and direction zones.
 * ReassignLoadZones walks a subtree of systems and passes through the rooms for each one,
 * HasLoadZones stops at the first hit, and AssignRowKeys writes the codes of the keys without
 * looking at the levels.
 */
#include "pages/data/SeriesZoneAssignment.h"

#include "calc/clsSeriesSets.h"
#include "model/RoomLoadZone.h"
#include "model/clsRoom.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "pages/data/LoadZoneRows.h"
#include "pages/data/SeriesTreeRules.h"

#include <set>
#include <vector>

namespace {

bool hasWall(const clsRoom& Room, std::int32_t Zone)
{
    // A room without a walls object counts as having no wall in any direction.
    const auto& walls = Room.RoomWalls();
    return walls && walls->ExistsDirection(Zone - RoomLoadZoneDirectionOffset);
}

// Hands the zones of one room that From collects to To (From a system
// without children).
void reassignRoom(clsRoom& Room, std::int32_t From, std::int32_t To)
{
    auto v = [&Room](std::int32_t zone) { return Room.SeriesID(zone); };
    if (v(RoomLoadZoneWhole) == From) {
        Room.SetSeriesID(RoomLoadZoneWhole, To);
        return;
    }
    if (v(RoomLoadZoneWhole) != 0)
        return;
    if (v(RoomLoadZoneRoom) == From) {
        Room.SetSeriesID(RoomLoadZoneRoom, To);
    } else if (v(RoomLoadZoneRoom) == 0) {
        if (v(RoomLoadZoneInternal) == From)
            Room.SetSeriesID(RoomLoadZoneInternal, To);
        if (v(RoomLoadZoneDirections) == From) {
            Room.SetSeriesID(RoomLoadZoneDirections, To);
        } else if (v(RoomLoadZoneDirections) == 0) {
            for (std::int32_t z = RoomLoadZoneDirectionFirst; z <= RoomLoadZoneDirectionLast; ++z)
                if (hasWall(Room, z) && v(z) == From)
                    Room.SetSeriesID(z, To);
        }
    }
    // Stands outside the room-level branch because fresh air depends on the whole-room value
    // alone: with whole 0, room 5 and fresh air 7, system 7 still hands over its fresh air.
    if (v(RoomLoadZoneFreshAir) == From)
        Room.SetSeriesID(RoomLoadZoneFreshAir, To);
}

void reassign(clsRooms& Rooms, const clsSeriesSets& Sets, std::int32_t From, std::int32_t To,
              std::set<std::int32_t>& Seen)
{
    // Each system is handled once, so a loop among the parent links ends here instead of recursing
    // forever.
    if (!Seen.insert(From).second)
        return;
    const std::vector<std::int32_t> children = SeriesTreeRules::Children(Sets, From);
    // A system with children collects no zones of its own; should a damaged
    // document give it some, they go along too.
    for (std::int32_t child : children)
        reassign(Rooms, Sets, child, To, Seen);
    for (const auto& room : Rooms)
        reassignRoom(*room, From, To);
}

} // namespace

bool SeriesZoneAssignment::AssignRowKeys(clsRooms& Rooms, const QStringList& Keys, std::int32_t Target)
{
    bool handled = false;
    for (qsizetype i = Keys.size() - 1; i >= 0; --i) {
        std::int32_t roomID = 0;
        std::vector<std::int32_t> codes;
        if (!LoadZoneRows::ParseKey(Keys[i], roomID, codes))
            continue;
        const auto room = Rooms.Item(roomID);
        if (!room)
            continue;
        handled = true;
        for (std::int32_t code : codes)
            room->SetSeriesID(code, Target);
    }
    return handled;
}

void SeriesZoneAssignment::ReassignLoadZones(clsRooms& Rooms, const clsSeriesSets& Sets, std::int32_t From,
                                             std::int32_t To)
{
    // An ID of 0 means no system; with From = 0 each room whose whole-room zone is unset would
    // match and be given to To.
    if (From == To || From <= 0 || To <= 0)
        return;
    std::set<std::int32_t> seen;
    reassign(Rooms, Sets, From, To, seen);
}

bool SeriesZoneAssignment::HasLoadZones(const clsRooms& Rooms, std::int32_t ID)
{
    for (const auto& room : Rooms) {
        auto v = [&room](std::int32_t zone) { return room->SeriesID(zone); };
        if (v(RoomLoadZoneWhole) == ID)
            return true;
        if (v(RoomLoadZoneWhole) != 0)
            continue;
        // Fresh air has to be tested before the room level can end the search for this room.
        if (v(RoomLoadZoneFreshAir) == ID || v(RoomLoadZoneRoom) == ID)
            return true;
        if (v(RoomLoadZoneRoom) != 0)
            continue;
        if (v(RoomLoadZoneInternal) == ID || v(RoomLoadZoneDirections) == ID)
            return true;
        if (v(RoomLoadZoneDirections) == 0)
            for (std::int32_t z = RoomLoadZoneDirectionFirst; z <= RoomLoadZoneDirectionLast; ++z)
                if (hasWall(*room, z) && v(z) == ID)
                    return true;
    }
    return false;
}
