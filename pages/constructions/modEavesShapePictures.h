#pragma once
// The pictures of the seven eave shapes (code list 1004), drawn for this
// program as SVG (resources/icons/eave-shape-1.svg to -7.svg, the Qt
// resources ":/icons/eave-shape-N.svg") and rendered in the two sizes the
// windows use: 160 x 136 pixels for the eaves page and 80 x 68 pixels for the
// eave-type picker and the construction viewer, keyed "K1" to "K7".
//
// The main window holds them as "ilsGlassRoofTypePics" and
// "ilsGlassRoofTypeIcons"; PictureList and IconList hand out those lists,
// or lists of their own made here when the main window has none.

#include <QImage>
#include <QSize>

class ImageList;

namespace modEavesShapePictures {

inline constexpr int PictureWidth = 160;
inline constexpr int PictureHeight = 136;
inline constexpr int IconWidth = 80;
inline constexpr int IconHeight = 68;

// The picture of shape 1-7 at Size on white; a null image for any other shape.
QImage Render(int Shape, const QSize& Size);
// Fills a list with the seven shapes at Size (image size set to it).
void Fill(ImageList& List, const QSize& Size);
// The large pictures and the 80 x 68 icons.
const ImageList& PictureList();
const ImageList& IconList();

} // namespace modEavesShapePictures
