#pragma once
// The arithmetic of the site map of the design-conditions page: where a
// weather district lies on the map of Japan and which part of the map is
// drawn, how large, for a zoom step.
//
// The map picture is 814 x 930 pixels. Its projection is fixed by two
// reference districts: the southern one (AreaPointID 47201, Naha) lies at
// pixel (38, 895), the northern one (AreaPointID 1214, Wakkanai) at pixel
// (595, 37); longitude and latitude (decimal degrees) map linearly between
// them. The map resource (resources/map/japan.svg) is drawn in exactly this
// projection.
//
// Lengths: the map arithmetic works in twips of the screen, a pixel being
// TwipsPerPixel twips across and down, and rounds to whole twips with halves
// to the even neighbour.
//
// Sound behaviour where the figures do not allow the mapping:
// - When a reference district is not in the district list, the coordinates
//   the map was drawn for are used for it (ReferenceSouth / ReferenceNorth).
// - Reference coordinates that coincide in longitude or latitude, and no
//   district selected, centre the map (the middle of the picture) instead
//   of dividing by zero.
// - A district west or south of the southern reference is placed on its own
//   side of it (signed differences), off the picture's edge if need be,
//   rather than mirrored into the sea on the other side.

#include <QPointF>
#include <QRect>

#include <optional>

struct GeoPoint {
    double Longitude = 0.0; // decimal degrees
    double Latitude = 0.0;  // decimal degrees
};

class AreaMapProjection
{
public:
    static constexpr int ImageWidth = 814;
    static constexpr int ImageHeight = 930;
    static constexpr int SouthReferenceID = 47201;
    static constexpr int NorthReferenceID = 1214;
    static constexpr QPoint SouthReferencePixel{38, 895};
    static constexpr QPoint NorthReferencePixel{595, 37};
    // The coordinates of the two reference districts (Naha 26°12′N
    // 127°41′E, Wakkanai 45°25′N 141°41′E) the map picture is drawn for.
    static GeoPoint ReferenceSouth();
    static GeoPoint ReferenceNorth();

    // The references in use; a missing one falls back as stated above.
    AreaMapProjection(std::optional<GeoPoint> South = std::nullopt, std::optional<GeoPoint> North = std::nullopt,
                      int TwipsPerPixel = 15);

    // The map pixel of a point; nullopt when the references coincide in
    // longitude or latitude.
    std::optional<QPointF> PixelOf(const GeoPoint& Point) const;

    // The centre of the section drawn, in twips of the picture: the
    // selected district's pixel, or the middle of the picture when there is
    // no selection or no mapping.
    QPointF CentreTwips(const std::optional<GeoPoint>& Selected) const;

    struct DrawRects {
        QRect Source; // twips of the picture; may reach beyond its edges
        QRect Dest;   // twips of the box
    };
    // The section of the picture around Centre for zoom step Scale (0 the
    // whole picture; each step halves the section and adds one multiple of
    // the fitted size), drawn into a box of BoxWidth x BoxHeight twips:
    // source sw = Round(W / 2^v), sh = Round(H / 2^v) around Centre; the
    // destination fitted to the box by its tighter side, times (v + 1),
    // centred in the box.
    DrawRects Layout(const QPointF& CentreTwips, int Scale, int BoxWidth, int BoxHeight) const;

    int TwipsPerPixel() const { return m_tpp; }

private:
    GeoPoint m_south;
    GeoPoint m_north;
    int m_tpp;
};
