#pragma once
// The arithmetic and texts of the constructions page that need no widget:
// reading the stored value texts as numbers, showing them under the page's
// number formats, layer resistances, total resistance and transmittance of a
// season, the eaves height check, the kinds' entry pages and help contexts,
// the starting kind and the proposed symbol of a new construction.
//
// Construction values are texts, stored as the page shows them, thousands
// separators included ("1,500"): every reader here drops the separators
// before it takes the number, so "1,500" reads 1500. An empty or
// non-numeric text reads 0.

#include <QString>

#include <cstdint>

class clsWalls;

namespace modConstructionValues {

// Display formats of the page.
inline constexpr const char* FormatAlpha = "#,##0";
inline constexpr const char* FormatRt = "#,##0.0000";
inline constexpr const char* FormatK = "#,##0.00";
inline constexpr const char* FormatEaves = "#,##0";
inline constexpr const char* FormatNetGlassRate = "0.00";
inline constexpr const char* FormatThick = "#,##0.0";
inline constexpr const char* FormatLambda = "#,##0.000";
inline constexpr const char* FormatR = "#,##0.0000";

// The number of a stored or shown value text, separators ignored; 0 for an
// empty text, a text that does not begin with a number and a number beyond
// the range of a double.
double NumberValue(const QString& Text);
// Whether the text (separators ignored) begins with a number.
bool IsNumber(const QString& Text);

// A stored text as the page shows it under Format: empty stays empty, a
// number is rounded to the format's decimals and grouped, any other text is
// shown as it is.
QString Shown(const QString& Text, const QString& Format);

// The resistance column of a layer row from its thickness [mm] and
// conductivity texts, formatted "#,##0.0000": thickness / 1000 / λ rounded
// half away from zero to 4 decimals, 0 when λ reads 0.
QString LayerResistanceText(const QString& Thick, const QString& Lambda);

// Rt and K of one season, formatted "#,##0.0000" and "#,##0.00", from the
// surface coefficients and the sum of the layer resistances. A ground
// construction (OneSurface) uses α1 only. A coefficient of 0 gives
// Rt 9,999.9999 and K 0.00; Rt 0 gives K 9,999.99.
struct SeasonUValues {
    QString Rt;
    QString K;
};
SeasonUValues CalcSeasonUValues(bool OneSurface, const QString& Alpha1, const QString& Alpha2, double LayersR);

// The eaves height check: h' + Lo must not exceed H (texts of dimensions
// 4, 5 and 6). Only dimensions the shape uses take part: a hidden one counts
// as 0, so a stored value of a dimension the shape does not show can never
// refuse the entry.
bool EavesHeightFits(std::int32_t GlassRoofTypeID, const QString& H, const QString& h2, const QString& Lo);

// The entry page (0-4) of a kind; 0 for any value outside 1-9.
int PageIndexOfWallType(std::int32_t WallTypeID);
// The help context after a kind is selected: 39 eaves, 41 window glass,
// 42 the layered kinds, 38 otherwise.
int HelpContextOfWallType(std::int32_t WallTypeID);
// The kind the page opens with from general item 501: the stored kind when
// it is 1-9, the eaves (1) for anything else.
std::int32_t StartingWallType(std::int32_t Item501);
// The default symbol of a kind ("E-01", "OG-01", ...): the option
// WallDefaultName of the kind when it is set, else the built-in default.
QString DefaultWallName(std::int32_t WallTypeID);
// The proposed symbol of a new construction: BaseName, or the kind's
// default symbol when BaseName is empty, with its last number counted up
// until no construction of the catalogue bears it.
QString NewWallName(const clsWalls& Walls, std::int32_t WallTypeID, const QString& BaseName);

} // namespace modConstructionValues
