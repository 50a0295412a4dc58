#include "output/book/EavesDiagram.h"

#include "model/clsWalls.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// The drawing in units of the 270 x 228 proportions. The wall stands in
// front; a projection of d units towards the viewer is drawn d * Depth
// down and to the left.
const QPointF Depth(-0.45, 0.3);
constexpr double Foot = 206;       // the foot of the wall
constexpr double EavesLevel = 62;  // the underside of the eaves
constexpr double WindowTop = 84;
constexpr double WindowBottom = 140;
constexpr double WindowLeft = 104;
constexpr double WindowRight = 172;
constexpr double FinGap = 30;      // c1 and c2
constexpr double FinTop = 52;
constexpr double FinBottom = 156;
constexpr double Projection = 34;  // wo, vo1, vo2
constexpr double DimensionRow = 174; // the row of c1, bo and c2

const QColor Ink(0x20, 0x20, 0x20);
const QColor WallFill(0xee, 0xee, 0xee);
const QColor GlassFill(0xcf, 0xe8, 0xfb);
const QColor SlabFill(0xa8, 0xa8, 0xa8);
const QColor SlabSide(0x78, 0x78, 0x78);
const QColor Dimension(0x1a, 0x4f, 0x9c);

void arrowHead(QPainter& p, const QPointF& tip, const QPointF& from)
{
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return;
    const QPointF u = d / length, n(-u.y(), u.x());
    const double size = 4.5;
    p.setPen(Qt::NoPen);
    p.setBrush(Dimension);
    p.drawPolygon(QPolygonF({tip, tip - u * size + n * size * 0.4, tip - u * size - n * size * 0.4}));
}

// A dimension from a to b with arrows at both ends and its symbol beside
// it, at Label (the symbol's centre).
void dimension(QPainter& p, const QPointF& a, const QPointF& b, const QString& symbol, const QPointF& label)
{
    p.setPen(QPen(Dimension, 0.9));
    p.drawLine(a, b);
    arrowHead(p, a, b);
    arrowHead(p, b, a);
    const QFontMetricsF metrics(p.font());
    const QRectF box(label.x() - metrics.horizontalAdvance(symbol) / 2 - 1, label.y() - metrics.height() / 2,
                     metrics.horizontalAdvance(symbol) + 2, metrics.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(box);
    p.setPen(Dimension);
    p.drawText(box, Qt::AlignCenter, symbol);
}

// Thin extension line.
void extension(QPainter& p, const QPointF& a, const QPointF& b)
{
    p.setPen(QPen(Dimension, 0.5, Qt::DashLine));
    p.drawLine(a, b);
}

// A slab in the wall plane (its outline along the wall) pushed out by
// Depth * d: the front face and the side that shows.
void slab(QPainter& p, const QPolygonF& base, double d)
{
    const QPointF out = Depth * d;
    p.setPen(QPen(Ink, 0.9));
    for (int i = 0; i < base.size(); ++i) {
        const QPointF a = base[i], b = base[(i + 1) % base.size()];
        p.setBrush(SlabSide);
        p.drawPolygon(QPolygonF({a, b, b + out, a + out}));
    }
    p.setBrush(SlabFill);
    p.drawPolygon(base.translated(out));
}

void label(QPainter& p, const QPointF& centre, const QString& text)
{
    const QFontMetricsF metrics(p.font());
    p.setPen(Ink);
    p.drawText(QRectF(centre.x() - 40, centre.y() - metrics.height() / 2, 80, metrics.height()), Qt::AlignCenter, text);
}

} // namespace

QImage EavesDiagram::Draw(std::int32_t Shape, int Scale)
{
    if (Shape < 1 || Shape > 7 || Scale < 1)
        return QImage();
    QImage image(Width * Scale, Height * Scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(Scale, Scale);
    Paint(painter, Shape);
    painter.end();
    return image;
}

void EavesDiagram::Paint(QPainter& p, std::int32_t Shape)
{
    if (Shape < 1 || Shape > 7)
        return;
    p.save();
    auto used = [&](int number) { return clsWalls::IsEavesValueUsed(Shape, number); };
    const bool eaves = used(4);
    const bool leftFin = used(8);
    const bool rightFin = used(9);

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(13);
    p.setFont(font);

    // The outer wall and its foot.
    const QRectF wall(14, 14, 242, Foot - 14);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 0.8));
    p.setBrush(WallFill);
    p.drawRect(wall);
    p.setPen(QPen(Ink, 1.4));
    p.drawLine(QPointF(6, Foot), QPointF(264, Foot));
    label(p, QPointF(40, 28), QStringLiteral("外壁"));

    // The window.
    const QRectF window(QPointF(WindowLeft, WindowTop), QPointF(WindowRight, WindowBottom));
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(GlassFill);
    p.drawRect(window);
    label(p, window.center() + QPointF(0, -8), QStringLiteral("窓"));

    const double finLeft = WindowLeft - FinGap, finRight = WindowRight + FinGap;
    const double fin = 5; // thickness of a side wall
    const double slabThickness = 5;

    // The side walls, then the eaves over them.
    if (rightFin)
        slab(p, QPolygonF(QRectF(QPointF(finRight, FinTop), QPointF(finRight + fin, FinBottom))), Projection);
    if (leftFin)
        slab(p, QPolygonF(QRectF(QPointF(finLeft - fin, FinTop), QPointF(finLeft, FinBottom))), Projection);
    double eavesLeft = WindowLeft - 22, eavesRight = WindowRight + 22;
    if (leftFin)
        eavesLeft = finLeft;
    if (rightFin)
        eavesRight = finRight;
    if (eaves) {
        slab(p, QPolygonF(QRectF(QPointF(eavesLeft, EavesLevel - slabThickness), QPointF(eavesRight, EavesLevel))),
             Projection);
        label(p, QPointF((eavesLeft + eavesRight) / 2 + 14, EavesLevel - slabThickness - 9), QStringLiteral("ひさし"));
    }

    // Widths under the window: c1, bo, c2.
    if (leftFin || rightFin || used(2)) {
        extension(p, QPointF(WindowLeft, WindowBottom), QPointF(WindowLeft, DimensionRow + 4));
        extension(p, QPointF(WindowRight, WindowBottom), QPointF(WindowRight, DimensionRow + 4));
    }
    if (used(2))
        dimension(p, QPointF(WindowLeft, DimensionRow), QPointF(WindowRight, DimensionRow), QStringLiteral("bo"),
                  QPointF((WindowLeft + WindowRight) / 2, DimensionRow));
    if (used(1)) {
        extension(p, QPointF(finLeft, FinBottom), QPointF(finLeft, DimensionRow + 4));
        dimension(p, QPointF(finLeft, DimensionRow), QPointF(WindowLeft, DimensionRow), QStringLiteral("c1"),
                  QPointF((finLeft + WindowLeft) / 2, DimensionRow));
    }
    if (used(3)) {
        extension(p, QPointF(finRight, FinBottom), QPointF(finRight, DimensionRow + 4));
        dimension(p, QPointF(WindowRight, DimensionRow), QPointF(finRight, DimensionRow), QStringLiteral("c2"),
                  QPointF((WindowRight + finRight) / 2, DimensionRow));
    }

    // Heights on the right: H to the eaves, h2 to the window's lower edge,
    // Lo the window itself.
    const double hColumn = 246, h2Column = 226;
    if (used(4)) {
        extension(p, QPointF(eavesRight, EavesLevel), QPointF(hColumn + 4, EavesLevel));
        dimension(p, QPointF(hColumn, Foot), QPointF(hColumn, EavesLevel), QStringLiteral("H"),
                  QPointF(hColumn, (Foot + EavesLevel) / 2));
    }
    if (used(5)) {
        extension(p, QPointF(WindowRight, WindowBottom), QPointF(h2Column + 4, WindowBottom));
        dimension(p, QPointF(h2Column, Foot), QPointF(h2Column, WindowBottom), QStringLiteral("h2"),
                  QPointF(h2Column, (Foot + WindowBottom) / 2));
    }
    if (used(6)) {
        extension(p, QPointF(WindowRight, WindowTop), QPointF(h2Column + 4, WindowTop));
        dimension(p, QPointF(h2Column, WindowBottom), QPointF(h2Column, WindowTop), QStringLiteral("Lo"),
                  QPointF(h2Column, (WindowTop + WindowBottom) / 2));
    }

    // Projections, along the direction towards the viewer.
    const QPointF out = Depth * Projection;
    if (used(7)) {
        const QPointF a(eavesLeft, EavesLevel + 3), b = a + out;
        dimension(p, a + QPointF(-4, 0), b + QPointF(-4, 0), QStringLiteral("wo"), (a + b) / 2 + QPointF(-16, -2));
    }
    if (used(8)) {
        const QPointF a(finLeft - fin, FinBottom + 2), b = a + out;
        dimension(p, a, b, QStringLiteral("vo1"), (a + b) / 2 + QPointF(-16, 4));
    }
    if (used(9)) {
        const QPointF a(finRight + fin, FinBottom + 2), b = a + out;
        dimension(p, a + QPointF(4, 0), b + QPointF(4, 0), QStringLiteral("vo2"), (a + b) / 2 + QPointF(16, 6));
    }
    p.restore();
}
