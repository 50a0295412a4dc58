/*
 * Turns the texts entered for a construction into numbers, results and display texts, and maps
 * wall type IDs to pages, help contexts and default names. Number parsing first trims the text and
 * drops group commas, so the calculations and the display accept the same notation. The functions
 * keep no state of their own; the thermal formulas come from modProjectModule, and name uniqueness
 * from the clsWalls passed in.
 */
#include "pages/constructions/modConstructionValues.h"

#include "data/modUtilityMath.h"
#include "model/clsWalls.h"
#include "platform/widgets/NumberFormat.h"
#include "ui/modProjectModuleWidgets.h"

#include <stdexcept>

namespace modConstructionValues {

namespace {

QString withoutSeparators(const QString& Text)
{
    return modUtilityMath::WithoutGroupCommas(Text.trimmed());
}

} // namespace

double NumberValue(const QString& Text)
{
    try {
        return modUtilityMath::ValDouble(withoutSeparators(Text));
    } catch (const std::exception&) {
        // A text whose conversion throws counts as 0, so callers that must tell it from a real 0
        // ask IsNumber first.
        return 0.0;
    }
}

bool IsNumber(const QString& Text)
{
    double value = 0;
    return NumberFormat::ParseDisplayNumber(withoutSeparators(Text), &value);
}

QString Shown(const QString& Text, const QString& Format)
{
    if (Text.trimmed().isEmpty())
        return QString();
    // Without this check NumberValue could turn unreadable text into a formatted 0; it is handed
    // back untouched instead.
    if (!IsNumber(Text))
        return Text;
    return NumberFormat::Apply(NumberValue(Text), Format);
}

QString LayerResistanceText(const QString& Thick, const QString& Lambda)
{
    double r = 0;
    try {
        r = modProjectModule::LayerResistance(withoutSeparators(Thick), withoutSeparators(Lambda));
    } catch (const std::exception&) {
        // A failed calculation is shown as a formatted 0, not as an empty text.
        r = 0;
    }
    return NumberFormat::Apply(r, QString::fromLatin1(FormatR));
}

SeasonUValues CalcSeasonUValues(bool OneSurface, const QString& Alpha1, const QString& Alpha2, double LayersR)
{
    double rt = 0;
    double k = 0;
    // With one surface, Alpha2 is passed as 0 whatever its text holds.
    modProjectModule::CalcUValue(OneSurface, NumberValue(Alpha1), OneSurface ? 0.0 : NumberValue(Alpha2), LayersR,
                                 rt, k);
    return {NumberFormat::Apply(rt, QString::fromLatin1(FormatRt)),
            NumberFormat::Apply(k, QString::fromLatin1(FormatK))};
}

bool EavesHeightFits(std::int32_t GlassRoofTypeID, const QString& H, const QString& h2, const QString& Lo)
{
    // A dimension the eaves type doesn't use counts as 0, so text left in its field can't affect
    // the result. With all three used, H 2000, h2 300 and Lo 1500 leave 200 and fit; Lo 1700
    // leaves exactly 0 and still fits.
    auto used = [GlassRoofTypeID](std::int32_t n, const QString& text) {
        return clsWalls::IsEavesValueUsed(GlassRoofTypeID, n) ? NumberValue(text) : 0.0;
    };
    return used(4, H) - (used(5, h2) + used(6, Lo)) >= 0;
}

int PageIndexOfWallType(std::int32_t WallTypeID)
{
    switch (WallTypeID) {
    case 1: return 0;
    case 2: return 1;
    case 3:
    case 4:
    case 5: return 2;
    case 6:
    case 7: return 3;
    case 8:
    case 9: return 4;
    default: return 0;
    }
}

int HelpContextOfWallType(std::int32_t WallTypeID)
{
    if (WallTypeID == 1)
        return 39;
    if (WallTypeID == 2)
        return 41;
    if (WallTypeID >= 3 && WallTypeID <= 9)
        return 42;
    return 38;
}

std::int32_t StartingWallType(std::int32_t Item501)
{
    return Item501 >= 1 && Item501 <= 9 ? Item501 : 1;
}

QString DefaultWallName(std::int32_t WallTypeID)
{
    static const char* const defaults[] = {"E-01", "OG-01", "OW-01", "RW-01", "PLT-01",
                                           "IW-01", "CF-01", "GW-01", "GF-01"};
    // This range check must precede the table access, which uses WallTypeID - 1 as its index.
    if (WallTypeID < 1 || WallTypeID > 9)
        return QString();
    QString name;
    try {
        name = modProjectModule::WallDefaultNames(WallTypeID);
    } catch (const std::exception&) {
        name.clear();
    }
    // The built-in name steps in when the project's default is empty or its lookup threw.
    return name.isEmpty() ? QString::fromLatin1(defaults[WallTypeID - 1]) : name;
}

QString NewWallName(const clsWalls& Walls, std::int32_t WallTypeID, const QString& BaseName)
{
    const QString base = BaseName.isEmpty() ? DefaultWallName(WallTypeID) : BaseName;
    return Walls.GetUniqueName(base, true);
}

} // namespace modConstructionValues
