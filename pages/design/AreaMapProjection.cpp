/*
 * Places districts on the map picture and works out which section to draw where. The constructor
 * settles the two reference points and the twip size that the other methods rely on. PixelOf maps
 * coordinates to pixels, CentreTwips turns that pixel into twips or falls back to the middle, and
 * its result is meant as the Centre of Layout.
 */
#include "pages/design/AreaMapProjection.h"

#include <cmath>

namespace {

// Whole twips, halves to the even neighbour.
int roundEven(double v)
{
    // nearbyint follows the current rounding mode; halves go to even under the default one.
    return int(std::nearbyint(v));
}

} // namespace

GeoPoint AreaMapProjection::ReferenceSouth()
{
    return {127.0 + 41.0 / 60.0, 26.0 + 12.0 / 60.0};
}

GeoPoint AreaMapProjection::ReferenceNorth()
{
    return {141.0 + 41.0 / 60.0, 45.0 + 25.0 / 60.0};
}

AreaMapProjection::AreaMapProjection(std::optional<GeoPoint> South, std::optional<GeoPoint> North,
                                     int TwipsPerPixel)
    : m_south(South.value_or(ReferenceSouth())),
      m_north(North.value_or(ReferenceNorth())),
      m_tpp(TwipsPerPixel > 0 ? TwipsPerPixel : 15)
{
}

std::optional<QPointF> AreaMapProjection::PixelOf(const GeoPoint& Point) const
{
    const double dLon = m_north.Longitude - m_south.Longitude;
    const double dLat = m_north.Latitude - m_south.Latitude;
    // Equal or non-finite reference coordinates would make the divisions below meaningless.
    if (dLon == 0.0 || dLat == 0.0 || !std::isfinite(dLon) || !std::isfinite(dLat))
        return std::nullopt;
    const double spanX = NorthReferencePixel.x() - SouthReferencePixel.x(); // 557
    const double spanY = SouthReferencePixel.y() - NorthReferencePixel.y(); // 858
    // Signed differences, oriented so that the northern reference lies to
    // the right of and above the southern one.
    const double x = (Point.Longitude - m_south.Longitude) / dLon * spanX + SouthReferencePixel.x();
    // Pixel rows grow downward while latitude grows upward, hence the subtraction. Halfway between
    // the references in both directions gives x = 316.5 and y = 466.
    const double y = SouthReferencePixel.y() - (Point.Latitude - m_south.Latitude) / dLat * spanY;
    return QPointF(x, y);
}

QPointF AreaMapProjection::CentreTwips(const std::optional<GeoPoint>& Selected) const
{
    const QPointF middle(ImageWidth * m_tpp / 2.0, ImageHeight * m_tpp / 2.0);
    if (!Selected)
        return middle;
    const std::optional<QPointF> pixel = PixelOf(*Selected);
    if (!pixel)
        return middle;
    return QPointF(pixel->x() * m_tpp, pixel->y() * m_tpp);
}

// With 15 twips per pixel the picture is 12210 x 13950. Step 1 in a 6000 x 6000 box takes a 6105 x
// 6975 section; height is the tighter side, so the destination is 10503 x 12000 at (-2251, -3000),
// reaching beyond the box on all sides.
AreaMapProjection::DrawRects AreaMapProjection::Layout(const QPointF& Centre, int Scale, int BoxWidth,
                                                        int BoxHeight) const
{
    const int v = Scale < 0 ? 0 : Scale;
    const double imageW = double(ImageWidth) * m_tpp;
    const double imageH = double(ImageHeight) * m_tpp;
    const double zoom = std::ldexp(1.0, v);
    const int sw = roundEven(imageW / zoom);
    const int sh = roundEven(imageH / zoom);
    const double boxW = BoxWidth < 0 ? 0 : BoxWidth;
    const double boxH = BoxHeight < 0 ? 0 : BoxHeight;
    int dw = 0;
    int dh = 0;
    // The side with the smaller box-to-picture ratio sets the size and the other follows in
    // proportion, which keeps the picture undistorted.
    if (boxH / imageH >= boxW / imageW) {
        dw = roundEven(boxW * (v + 1));
        dh = roundEven(imageH * boxW / imageW * (v + 1));
    } else {
        dh = roundEven(boxH * (v + 1));
        dw = roundEven(imageW * boxH / imageH * (v + 1));
    }
    DrawRects r;
    r.Source = QRect(roundEven(Centre.x() - sw / 2.0), roundEven(Centre.y() - sh / 2.0), sw, sh);
    r.Dest = QRect(int((boxW - dw) / 2), int((boxH - dh) / 2), dw, dh);
    return r;
}
