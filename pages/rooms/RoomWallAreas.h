#pragma once
// The area rules of a room's wall rows, free of widgets:
// - width x height gives the area, rounded half away from zero to one
//   decimal (an empty one of the two counts as 0; both empty give no area);
// - the total of a row is its net area formatted "#,##0.0" with the unit
//   "㎡", or "ｍ" for an underground wall or slab in perimeter mode (ground
//   item 0, the perimeter in contact with outside air);
// - two entries are the same choice when their direction, construction and
//   the six kind-dependent IDs agree (dimensions do not count).
// Numbers are read by their leading number, an empty or non-numeric text as
// 0; numbers written are plain decimal text without grouping.

#include <QString>

#include <cstdint>

class clsRoomWall;

class RoomWallAreas
{
public:
    static bool IsPerimeterMode(std::int32_t Kind, std::int32_t GroundTempID);
    static QString AreaOf(const QString& Width, const QString& Height);
    static QString WallAreaText(std::int32_t Kind, std::int32_t GroundTempID, const QString& Space);
    static bool ChoiceDiffers(const clsRoomWall& A, const clsRoomWall& B);
};
