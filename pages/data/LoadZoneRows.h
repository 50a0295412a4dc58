#pragma once
// The rows of the systems page's load-zone list: for a system S and one of
// the list's three tabs, the parts (load zones, RoomLoadZone) of a room's
// load that S collects, as the list shows them.
//
// Tab 1 "室全体": one row per room (the whole room, or the parts of it that
//   S collects, with the parts other systems collect beside them).
// Tab 2 "室内・外気": the room without outdoor air (or its parts) and the
//   outdoor air as rows of their own.
// Tab 3 "内部・方位・外気": the internal loads, each wall direction and the
//   outdoor air as rows of their own.
//
// A row holds two lists of zone codes: Own (S collects them) and Other
// (the same row's zones that other systems collect); rows without own codes
// are not listed. The row key "K<room ID>,<own codes>" names the room and the
// zones an assignment moves (ParseKey).
//
// Only the directions in which the room has a wall or window entry count.

#include <QString>

#include <cstdint>
#include <vector>

class clsRoom;

class LoadZoneRows
{
public:
    // The icons of the rows (1-based positions in the zone image list):
    // 1 whole room, 2 room interior, 3 internal, 4 one direction, 5 outdoor
    // air, 6 whole room with parts elsewhere, 7 interior with parts elsewhere.
    enum Icon { IconWhole = 1, IconRoom, IconInternal, IconDirection, IconFreshAir, IconWholePartly, IconRoomPartly };

    struct Row {
        std::int32_t RoomID = 0;
        std::vector<std::int32_t> Own;
        std::vector<std::int32_t> Other;
        std::int32_t IconIndex = 0;

        // "K12,2,6,14".
        QString Key() const;
        // Column "室負荷ゾーン": the own names joined by ", ", in parentheses
        // when the row has other codes.
        QString ZoneText() const;
        // Column "他系統担当の室負荷ゾーン": the other names joined by ", ".
        QString OtherZoneText() const;
    };

    // The rows of a room for system SeriesID on Tab 1-3, in list order.
    static std::vector<Row> RoomRows(const clsRoom& Room, std::int32_t SeriesID, std::int32_t Tab);
    // The name of a zone code: "室全体", "室内", "内部", "方位全体", the
    // direction names "日影" ... "NW", "外気"; empty for another code.
    static QString ZoneName(std::int32_t Code);
    // Column "名前" of a room: its number, a blank and its name.
    static QString RoomText(const clsRoom& Room);
    // The room ID and zone codes of a row key; false (and nothing) for a key
    // that does not begin with "K" or names no room.
    static bool ParseKey(const QString& Key, std::int32_t& RoomID, std::vector<std::int32_t>& Codes);
};
