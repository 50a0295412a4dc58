#pragma once
// The assignment of the rooms' load zones to systems, as the systems page
// changes it: the zones of list rows (by their keys) to a system, every zone
// of a subtree to one system, and the test whether a system collects zones.
//
// Zones are set through clsRoom::SetSeriesID, which keeps each room's zone
// tree consistent, marks the room changed and the system loads out of date.
// Read with v(z) = the room's SeriesID(z), a system collects a zone of a room
// when v(0) is it; or v(0) = 0 and v(1) is it; or v(0) = v(1) = 0 and v(2),
// v(3) or (with v(3) = 0) the zone of a wall direction is it; or v(0) = 0 and
// v(14) is it.

#include <QStringList>

#include <cstdint>

class clsRooms;
class clsSeriesSets;

class SeriesZoneAssignment
{
public:
    // Sets every zone named by the row keys ("K<room>,<codes>") to Target,
    // visiting the keys from the last to the first. True when at least one
    // key named a room.
    static bool AssignRowKeys(clsRooms& Rooms, const QStringList& Keys, std::int32_t Target);
    // Hands every zone collected by From, or by a system below From, to To.
    static void ReassignLoadZones(clsRooms& Rooms, const clsSeriesSets& Sets, std::int32_t From, std::int32_t To);
    // Whether some room gives the system a zone.
    static bool HasLoadZones(const clsRooms& Rooms, std::int32_t ID);
};
