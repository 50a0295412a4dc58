/*
 * Copies the design-condition items between the document's numbered item store and a plain record.
 * Load replaces the fields one after another and puts usable values in place of some missing ones;
 * Save and SaveTabs write them back in two separate parts. An item that may be absent is stored as
 * an empty text, which is how absence stays distinct from a stored 0. Runs of items are addressed
 * as first ID plus index, so the array order must follow the item numbers.
 */
#include "pages/design/DesignConditionItems.h"

#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "platform/modNumberConversion.h"

#include <cmath>

namespace {

// The text is tested first because a number alone could not tell an empty item from 0.
std::optional<double> optionalNumber(clsDocumentGeneral& g, std::int32_t ID)
{
    if (g.ValueText(ID).isEmpty())
        return std::nullopt;
    return g.ValueDouble(ID);
}

// Writes the empty text for no value, the form that optionalNumber reads back as nullopt.
void setOptionalNumber(clsDocumentGeneral& g, std::int32_t ID, const std::optional<double>& v)
{
    if (v)
        g.SetValueDouble(ID, *v);
    else
        g.SetValueText(ID, QString());
}

} // namespace

std::optional<double> ParseCellNumber(const QString& Text)
{
    return modNumberConversion::ParseNumber(Text);
}

void DesignConditionItems::Load(clsDocumentGeneral& g)
{
    AreaPointID = g.ValueLong(gdiAreaPointID);
    AreaName = g.ValueText(gdiAreaPointName);
    Ido = optionalNumber(g, gdiLatitude);
    Keido = optionalNumber(g, gdiLongitude);
    const QString angle = g.ValueText(gdiAzimuthCorrection);
    // Brings the stored angle to one decimal, so an empty item becomes "0.0". A small negative
    // angle such as -0.04 can print as "-0.0", which the next step turns into "0.0".
    DirAngleRevision = QString::number(modUtilityMath::RoundOff(modUtilityMath::ValDouble(angle), 1), 'f', 1);
    if (DirAngleRevision == QStringLiteral("-0.0"))
        DirAngleRevision = QStringLiteral("0.0");
    // A missing tab item reads as 0 and is raised to 1, the lowest tab number; WeatherTab and
    // CalcType below are treated the same way.
    ConditionsTab = std::max(g.ValueLong(gdiDesignConditionTab), 1);

    CalcHours = {g.ValueText(gdiCoolingCalcTimes), g.ValueText(gdiHeatingCalcTimes)};
    SHIncrease = {g.ValueText(gdiCoolingSHIncrease), g.ValueText(gdiHeatingSHIncrease)};
    NegativeLoad = {g.ValueLong(gdiCoolingNegativeLoad), g.ValueLong(gdiHeatingNegativeLoad)};
    for (int i = 0; i < 3; ++i)
        HeatingRates[size_t(i)] = g.ValueText(gdiHeatingLightRate + i);
    AutumnCalc = g.ValueBoolean(gdiAutumnCalc);
    GroundIntermittent = g.ValueBoolean(gdiIntermittentCalc);
    for (int i = 0; i < 4; ++i)
        HeatStoreFactors[size_t(i)] = g.ValueText(gdiHeatStoreFactorNoRest + i);
    Preheat2Hours = g.ValueBoolean(gdiPreheat2Hours);

    WeatherTab = std::max(g.ValueLong(gdiWeatherTab), 1);
    CalcType = std::max(g.ValueLong(gdiDesignTempCalcType), 1);
    for (int i = 0; i < 7; ++i)
        Sources[size_t(i)] = g.ValueLong(gdiAirTempSource + i);
    ETDAreaRevise = g.ValueBoolean(gdiETDRegionCorrection);
    for (int i = 0; i < 4; ++i) {
        // A present number is written anew by NumberText, while an empty item stays an empty cell
        // instead of showing 0.
        const std::optional<double> v = optionalNumber(g, gdiSiteAugustTemp + i);
        ETDTemps[size_t(i)] = v ? modUtilityMath::NumberText(*v) : QString();
    }
    DataType = g.ValueLong(gdiDesignTempDataType);
    if (DataType == 0)
        DataType = 1;
    for (int i = 0; i < 7; ++i)
        SourceNames[size_t(i)] = g.ValueText(gdiAirTempSourceName + i);
    DesignTempEditID = g.ValueLong(gdiDesignTempReselectID);
    // Takes no argument, so the g passed to this method does not decide what it reads; the same
    // holds for Eawd.Save in Save.
    Eawd.Load();

    // Reset explicitly, since the record may still hold the soil kind of an earlier Load.
    if (g.ValueText(gdiSoilKindID).isEmpty())
        SoilKindID.reset();
    else
        SoilKindID = g.ValueLong(gdiSoilKindID);
    SoilConductivity = g.ValueText(gdiSoilConductivity);
    SoilUserConductivity = g.ValueText(gdiSoilUserConductivity);
}

// Kept apart so that the tabs can be stored without the edited conditions. Save leaves these two
// items out, so storing the whole record takes both calls.
void DesignConditionItems::SaveTabs(clsDocumentGeneral& g) const
{
    g.SetValueLong(gdiDesignConditionTab, ConditionsTab);
    g.SetValueLong(gdiWeatherTab, WeatherTab);
}

void DesignConditionItems::Save(clsDocumentGeneral& g) const
{
    g.SetValueLong(gdiAreaPointID, AreaPointID);
    g.SetValueText(gdiAreaPointName, AreaName);
    setOptionalNumber(g, gdiLatitude, Ido);
    setOptionalNumber(g, gdiLongitude, Keido);
    g.SetValueText(gdiAzimuthCorrection, DirAngleRevision);

    g.SetValueText(gdiCoolingCalcTimes, CalcHours[0]);
    g.SetValueText(gdiHeatingCalcTimes, CalcHours[1]);
    g.SetValueText(gdiCoolingSHIncrease, SHIncrease[0]);
    g.SetValueText(gdiHeatingSHIncrease, SHIncrease[1]);
    g.SetValueLong(gdiCoolingNegativeLoad, NegativeLoad[0]);
    g.SetValueLong(gdiHeatingNegativeLoad, NegativeLoad[1]);
    for (int i = 0; i < 3; ++i)
        g.SetValueText(gdiHeatingLightRate + i, HeatingRates[size_t(i)]);
    g.SetValueBoolean(gdiAutumnCalc, AutumnCalc);
    g.SetValueBoolean(gdiIntermittentCalc, GroundIntermittent);
    for (int i = 0; i < 4; ++i)
        g.SetValueText(gdiHeatStoreFactorNoRest + i, HeatStoreFactors[size_t(i)]);
    g.SetValueBoolean(gdiPreheat2Hours, Preheat2Hours);

    g.SetValueLong(gdiDesignTempCalcType, CalcType);
    g.SetValueLong(gdiDesignTempReselectID, DesignTempEditID);
    for (int i = 0; i < 7; ++i)
        g.SetValueLong(gdiAirTempSource + i, Sources[size_t(i)]);
    g.SetValueLong(gdiDesignTempDataType, DataType);
    for (int i = 0; i < 7; ++i)
        g.SetValueText(gdiAirTempSourceName + i, SourceNames[size_t(i)]);

    g.SetValueBoolean(gdiETDRegionCorrection, ETDAreaRevise);
    // The cells are texts here and are parsed on the way out: "26.5" is stored as a number, while
    // an empty cell or one that is not a number as a whole is stored as empty.
    for (int i = 0; i < 4; ++i)
        setOptionalNumber(g, gdiSiteAugustTemp + i, ParseCellNumber(ETDTemps[size_t(i)]));

    Eawd.Save();

    // The empty text makes the next Load give nullopt again; a 0 would come back as a chosen kind.
    if (SoilKindID)
        g.SetValueLong(gdiSoilKindID, *SoilKindID);
    else
        g.SetValueText(gdiSoilKindID, QString());
    g.SetValueText(gdiSoilConductivity, SoilConductivity);
    g.SetValueText(gdiSoilUserConductivity, SoilUserConductivity);
}
