#pragma once
// The site map of the design-conditions page (picJapanMap): the map of
// Japan (resources/map/japan.svg, rendered once at its 814 x 930 pixels and
// the margins west and south of them that hold the Sakishima islands) with
// the section around the selected weather district drawn at the zoom step
// of the page's slider, on the background RGB(99, 148, 239). With a
// district selected a black cross through the middle and a circle of radius
// 5 pixels mark it. The arithmetic is AreaMapProjection's.

#include "pages/design/AreaMapProjection.h"

#include <QImage>
#include <QWidget>

#include <optional>

class JapanMapView : public QWidget
{
public:
    explicit JapanMapView(QWidget* parent = nullptr);

    // The district to centre (nullopt: none selected), the references of
    // the projection and the zoom step; each redraws.
    void SetView(const std::optional<GeoPoint>& Selected, const AreaMapProjection& Projection, int Scale);

    const std::optional<GeoPoint>& Selected() const { return m_selected; }
    int Scale() const { return m_scale; }
    // The rectangles of the last drawing (twips), for checks.
    AreaMapProjection::DrawRects LastRects() const;
    // The map picture (shared by every view) and the pixels of the
    // projection it covers: the picture's 814 x 930 and the margins.
    static const QImage& MapImage();
    static QRect MapArea();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::optional<GeoPoint> m_selected;
    AreaMapProjection m_projection;
    int m_scale = 0;
};
