/*
 * Calculates and formats the areas of a room's wall rows and compares two rows by their chosen
 * IDs. The functions keep no state; AreaOf gives a text that can be stored, WallAreaText one for
 * display, with its unit chosen by IsPerimeterMode.
 */
#include "pages/rooms/RoomWallAreas.h"

#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsRoomWall.h"
#include "ui/modUtilityConvert.h"

bool RoomWallAreas::IsPerimeterMode(std::int32_t Kind, std::int32_t GroundTempID)
{
    return (Kind == WallTypeUndergroundWall || Kind == WallTypeSlabOnGrade) && GroundTempID == 0;
}

QString RoomWallAreas::AreaOf(const QString& Width, const QString& Height)
{
    // Tested before the product, which would otherwise turn two empty cells into "0". One filled
    // cell gives 0; "1.5" and "2.5" give 3.75, rounded to "3.8".
    if (Width.trimmed().isEmpty() && Height.trimmed().isEmpty())
        return QString();
    const double area = modUtilityMath::ValDouble(Width) * modUtilityMath::ValDouble(Height);
    return modUtilityMath::NumberText(modUtilityMath::RoundOff(area, 1));
}

QString RoomWallAreas::WallAreaText(std::int32_t Kind, std::int32_t GroundTempID, const QString& Space)
{
    // The text is read as a number first, so that an empty area is shown as 0.0 with its unit.
    const QString number = modUtilityMath::NumberText(modUtilityMath::ValDouble(Space));
    return modUtilityConvert::FormatNumberText(number, QStringLiteral("#,##0.0")) + QLatin1Char(' ') +
           (IsPerimeterMode(Kind, GroundTempID) ? QStringLiteral("ｍ") : QStringLiteral("㎡"));
}

bool RoomWallAreas::ChoiceDiffers(const clsRoomWall& A, const clsRoomWall& B)
{
    return A.DirectionID() != B.DirectionID() || A.WallID() != B.WallID() || A.GlassRoofID() != B.GlassRoofID() ||
           A.UnAirConRoomTypeIndex() != B.UnAirConRoomTypeIndex() || A.UnAirConRoomID(0) != B.UnAirConRoomID(0) ||
           A.UnAirConRoomID(1) != B.UnAirConRoomID(1) || A.GroundTempID() != B.GroundTempID() ||
           A.OuterWallGlassCalcID() != B.OuterWallGlassCalcID();
}
