#pragma once
// Project-wide helpers that the data files, the model and the windows share:
// layer resistances and wall transmittance, look-ups in the master data,
// season and construction-kind names, list keys, and the material pictures.
// QtCore and QtGui images only; the options, icons and Enter-key navigation
// of the windows are in ui/modProjectModuleWidgets.h.

#include <cstdint>

class DaoRecordset;
class ImageList;
class QImage;
class QPainter;
class QString;

namespace modProjectModule {

// --- Layer thermal resistance and wall transmittance ---

// Thermal resistance [m²·K/W] of one layer: thickness [mm] / 1000 /
// conductivity [W/(m·K)], rounded half away from zero to 4 decimals (RoundOff).
// Both texts are read by their leading number; a conductivity that reads 0
// (an empty text included) gives 0. std::overflow_error when a text's number
// or the result lies beyond the range of the arithmetic.
double LayerResistance(const QString& Thickness, const QString& Conductivity);

// Total resistance TotalR [m²·K/W] and transmittance UValue [W/(m²·K)] of a
// construction from the surface heat-transfer coefficients Alpha1 and Alpha2
// (only Alpha1 with OneSurface) and the sum of its layer resistances LayersR:
// TotalR = RoundOff(1 / Alpha1, 4) + LayersR [+ RoundOff(1 / Alpha2, 4)],
// or the sentinel 9999.9999 when a coefficient that takes part is 0;
// UValue = RoundOff(1 / TotalR, 2), or the sentinel 9999.99 when TotalR is 0.
// Returns 0.
std::int32_t CalcUValue(bool OneSurface, double Alpha1, double Alpha2, double LayersR,
                        double& TotalR, double& UValue);

// --- Project look-ups and keys ---

// The name of the master-data location AreaPointID (field Name of its row
// of 地点, sought with the index "Main" and "="); "(ユーザー設定)" when the
// master data has no such location. With a Recordset (over 地点) that one is
// used: its index becomes "Main" and its position moves. Without one a clone
// of the program's master data's 地点 is used and closed again. Errors of the
// data file (no master data open, a closed recordset, a Null name) reach the
// caller.
QString GetAreaPointName(std::int32_t AreaPointID, DaoRecordset* Recordset = nullptr);

// The name of the prefecture of the location AreaPointID: field Name of the
// row of 都道府県 whose code is the first two characters of AreaPointID
// written with at least five digits (1214 -> "01", 13000 -> "13", 100001 ->
// "10"); the empty text when there is no such row. Recordset (over 都道府県)
// and errors as for GetAreaPointName.
QString GetPrefectureName(std::int32_t AreaPointID, DaoRecordset* Recordset = nullptr);

// The season name of a SeasonID: 1 "夏期", 2 "秋期", 3 "冬期"; empty for
// any other value.
QString SeasonName(std::int32_t SeasonID);

// The name of a construction kind (WallTypeID 1-9): "庇", "窓ガラス",
// "外壁", "屋根", "ピロティ床", "内壁", "天井・床", "地下壁", "土間床";
// empty for any other value.
QString WallTypeName(std::int32_t WallTypeID);

// List keys of list items, tree nodes, tabs and images: a one-character
// prefix (always "K" in the program) followed by the record ID or number.
// MakeKey(12, "K") = "K12".
QString MakeKey(std::int32_t ID, const QString& Prefix);
// Prefix = the first character of Key (empty for an empty Key); the result
// is the rest of Key read by its leading number (0 when it has none), rounded
// to a whole number with halves to even: "K12abc" -> 12, "K" -> 0.
// std::overflow_error when that number lies beyond the 32-bit range.
std::int32_t ParseKey(const QString& Key, QString& Prefix);

// --- Material picture image lists ---
//
// The wall-material pictures: one picture per picture file of the
// material-picture folder, at full size in one list and as a 16 x 16
// thumbnail in another, both under the key "K" followed by the file name
// with its ASCII letters lower-cased (Brick.BMP -> "Kbrick.bmp").

// The built-in material picture, used when the folder holds no picture:
// 12 x 150 pixels, black in its first and last column and white between.
QImage DefaultMaterialPicture();

// Fills PictureList (the pictures; image size the largest width and height
// among them) and IconList (16 x 16 thumbnails on IconList's mask colour)
// from every ordinary, not hidden file of Folder that reads as a picture
// (PNG, BMP, SVG, JPEG, GIF, ...), in the order of the file names. Files
// that do not read are left out silently; of two files whose keys differ
// only in the case of letters the first is taken. When no file reads (an
// empty, missing or empty-named folder) both lists hold the built-in picture
// under the key "K". The thumbnails keep the pictures' relative sizes: every
// picture is drawn with StretchDrawPicture into the 15 x 15 box at (1, 1)
// with the largest width and height as reference.
void LoadMaterialPictures(ImageList& PictureList, ImageList& IconList, const QString& Folder);

// Draws Picture scaled by Width / RefWidth across and Height / RefHeight
// down (each size rounded, halves to even), centred in the box X, Y, Width,
// Height (pixels of Dest), with smooth (averaging) scaling. Nothing is drawn
// for a null picture or a reference size of 0 or less.
void StretchDrawPicture(QPainter& Dest, int X, int Y, int Width, int Height, const QImage& Picture, int RefWidth,
                        int RefHeight);

} // namespace modProjectModule
