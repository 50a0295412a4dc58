/*
 * Draws the map section around the selected district. SetView stores the district, projection and
 * zoom step and asks for a repaint; paintEvent then gets the source and destination rectangles
 * from LastRects and stretches the shared map picture accordingly. The rectangles are in twips and
 * the painter works in pixels, so positions are divided by the twips per pixel.
 */
#include "pages/design/JapanMapView.h"

#include <QPainter>
#include <QSvgRenderer>

JapanMapView::JapanMapView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picJapanMap"));
    setAutoFillBackground(false);
}

// In pixels of the projection, with a negative left edge: 814 x 930 plus the margins makes 1014 x
// 1030.
QRect JapanMapView::MapArea()
{
    // Miyako, Ishigaki, Iriomote and Yonaguni lie west of and below the
    // picture in its projection; the map file draws them there, outside its
    // 814 x 930 frame.
    return QRect(-200, 0, AreaMapProjection::ImageWidth + 200, AreaMapProjection::ImageHeight + 100);
}

const QImage& JapanMapView::MapImage()
{
    // Rendered on the first call and kept for later ones. If the SVG cannot be loaded, the picture
    // stays plain background colour.
    static const QImage image = [] {
        const QRect area = MapArea();
        QImage picture(area.size(), QImage::Format_RGB32);
        picture.fill(QColor(99, 148, 239));
        QSvgRenderer renderer(QStringLiteral(":/map/japan.svg"));
        if (renderer.isValid()) {
            // The view box equals the picture's size, so one map unit becomes one pixel and
            // drawings left of x = 0 are included.
            renderer.setViewBox(QRectF(area));
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            renderer.render(&p, QRectF(0, 0, picture.width(), picture.height()));
        }
        return picture;
    }();
    return image;
}

void JapanMapView::SetView(const std::optional<GeoPoint>& Selected, const AreaMapProjection& Projection, int Scale)
{
    m_selected = Selected;
    m_projection = Projection;
    m_scale = Scale < 0 ? 0 : Scale;
    update();
}

AreaMapProjection::DrawRects JapanMapView::LastRects() const
{
    // Worked out from the present widget size at each call, not stored: at 15 twips per pixel a
    // width of 400 pixels is passed as 6000.
    const int tpp = m_projection.TwipsPerPixel();
    return m_projection.Layout(m_projection.CentreTwips(m_selected), m_scale, width() * tpp, height() * tpp);
}

void JapanMapView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(99, 148, 239));
    const int tpp = m_projection.TwipsPerPixel();
    const AreaMapProjection::DrawRects r = LastRects();
    if (r.Source.width() > 0 && r.Source.height() > 0 && r.Dest.width() > 0 && r.Dest.height() > 0) {
        // The source section stretched onto the destination; parts of the
        // section beyond the picture show the background.
        p.save();
        p.setClipRect(rect());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double sx = double(r.Dest.width()) / r.Source.width();
        const double sy = double(r.Dest.height()) / r.Source.height();
        // The transformations act on the picture in reverse order: the source corner moves to the
        // origin, the section is scaled, then it is placed at the destination. A source 3000 twips
        // wide on a destination of 6000 gives sx = 2.
        p.translate(double(r.Dest.left()) / tpp, double(r.Dest.top()) / tpp);
        p.scale(sx, sy);
        p.translate(-double(r.Source.left()) / tpp, -double(r.Source.top()) / tpp);
        // Drawn at MapArea's corner, (-200, 0), so that the projection's own pixel (0, 0) falls on
        // the origin.
        p.drawImage(QPointF(MapArea().topLeft()), MapImage());
        p.restore();
    }
    if (m_selected) {
        p.setPen(QPen(Qt::black, 1));
        const int w = width();
        const int h = height();
        p.drawLine(w / 2, 0, w / 2, h);
        p.drawLine(0, h / 2, w, h / 2);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(w / 2, h / 2), 5, 5);
    }
}
