#pragma once
// The general items of the document that the design-conditions page edits,
// as values: items 102-107 (site), 201-218 (calculation conditions), 301-314
// (weather data sources and the ETD regional correction), 350-358 (data type,
// data-set names, edited data set), 370-381 (Expanded AMeDAS choice) and
// 401-403 (soil). The page fills the record from its controls and the
// record reads and writes the document (clsDocumentGeneral), so that both
// directions are checked without widgets.
//
// Stored forms (GeneralDataItems): Long items as decimal text; 212, 213,
// 218 and 310 as Booleans ("1" or ""); 104 and 105 as the degrees.minutes
// number of the district, "" without a district; 311-314 "" for an empty
// cell, else the number's shortest text; everything else as the text shown.

#include "calc/clsEawdLoadDataInformation.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class clsDocumentGeneral;

struct DesignConditionItems {
    // Site.
    std::int32_t AreaPointID = 0;           // 102
    QString AreaName;                       // 103
    std::optional<double> Ido;              // 104, degrees.minutes
    std::optional<double> Keido;            // 105
    QString DirAngleRevision;               // 106, "0.0" when stored empty
    std::int32_t ConditionsTab = 1;         // 107, at least 1
    // Calculation conditions; index 0 cooling, 1 heating.
    std::array<QString, 2> CalcHours;       // 201, 202
    std::array<QString, 2> SHIncrease;      // 205, 206
    std::array<std::int32_t, 2> NegativeLoad{}; // 207, 208
    std::array<QString, 3> HeatingRates;    // 209-211
    bool AutumnCalc = false;                // 212
    bool GroundIntermittent = false;        // 213
    std::array<QString, 4> HeatStoreFactors; // 214-217
    bool Preheat2Hours = false;             // 218
    // Weather data.
    std::int32_t WeatherTab = 1;            // 301, at least 1
    std::int32_t CalcType = 1;              // 302, 1-3
    std::array<std::int32_t, 7> Sources{};  // 303-309
    bool ETDAreaRevise = false;             // 310
    std::array<QString, 4> ETDTemps;        // 311-314
    std::int32_t DataType = 1;              // 350, 1 when stored 0
    std::array<QString, 7> SourceNames;     // 351-357
    std::int32_t DesignTempEditID = 0;      // 358
    clsEawdLoadDataInformation Eawd;        // 370-381
    // Soil.
    std::optional<std::int32_t> SoilKindID; // 401, nullopt when the item is empty
    QString SoilConductivity;               // 402
    QString SoilUserConductivity;           // 403

    // Reads every item; missing items give the defaults above.
    void Load(clsDocumentGeneral& General);
    // Writes the two tab items (107, 301).
    void SaveTabs(clsDocumentGeneral& General) const;
    // Writes every other item, in the order of the page's store: 102-106,
    // 201-218, 302, 358, 303-309, 350, 351-357, 310-314, 370-381, 401-403.
    void Save(clsDocumentGeneral& General) const;
};

// The shortest decimal text of a typed number, or nullopt when Text is not
// a number as a whole (blanks around it and thousands separators are
// allowed): the check of the ETD correction cells before they are stored.
std::optional<double> ParseCellNumber(const QString& Text);
