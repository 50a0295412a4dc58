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
// front; a projection towards the viewer is drawn down and to the left by
// Out (the same length for wo, vo1 and vo2).
const QPointF Out(-22, 14);
constexpr double Foot = 206;         // the foot of the wall
constexpr double EavesLevel = 62;    // the underside of the eaves
constexpr double SlabThickness = 5;  // of the eaves and the side walls
constexpr double WindowTop = 84;
constexpr double WindowBottom = 140;
constexpr double WindowLeft = 92;
constexpr double WindowRight = 160;
constexpr double FinGap = 30;        // c1 and c2
constexpr double FinBottom = 150;
constexpr double DimensionRow = 188; // the row of c1, bo and c2
constexpr double LoColumn = 232;     // Lo and h2
constexpr double HColumn = 250;
constexpr double Offset = 8;         // of a projection's dimension from its slab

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

// A slab standing out of the wall: its outline on the wall pushed out
// towards the viewer, the faces that join the two and the front face.
void slab(QPainter& p, const QPolygonF& base)
{
    const QPointF out = Out;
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
    font.setPixelSize(15);
    p.setFont(font);

    // The outer wall and its foot.
    const QRectF wall(10, 10, 250, Foot - 10);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 0.8));
    p.setBrush(WallFill);
    p.drawRect(wall);
    p.setPen(QPen(Ink, 1.4));
    p.drawLine(QPointF(6, Foot), QPointF(264, Foot));
    label(p, QPointF(32, 22), QStringLiteral("外壁"));

    // The window.
    const QRectF window(QPointF(WindowLeft, WindowTop), QPointF(WindowRight, WindowBottom));
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(GlassFill);
    p.drawRect(window);
    label(p, window.center() + QPointF(0, -8), QStringLiteral("窓"));

    const double finLeft = WindowLeft - FinGap, finRight = WindowRight + FinGap;
    // Side walls reach from the top of the eaves (or a little above the
    // window) down past the window.
    const double finTop = eaves ? EavesLevel - SlabThickness : WindowTop - 20;

    // The side walls, then the eaves over them.
    if (rightFin)
        slab(p, QPolygonF(QRectF(QPointF(finRight, finTop), QPointF(finRight + SlabThickness, FinBottom))));
    if (leftFin)
        slab(p, QPolygonF(QRectF(QPointF(finLeft - SlabThickness, finTop), QPointF(finLeft, FinBottom))));
    const double eavesLeft = leftFin ? finLeft : WindowLeft - 22;
    const double eavesRight = rightFin ? finRight : WindowRight + 22;
    if (eaves) {
        slab(p, QPolygonF(QRectF(QPointF(eavesLeft, EavesLevel - SlabThickness), QPointF(eavesRight, EavesLevel))));
        label(p, QPointF((eavesLeft + eavesRight) / 2 + 14, EavesLevel - SlabThickness - 9), QStringLiteral("ひさし"));
    }

    // Widths under everything: c1, bo, c2.
    const double rowTop = FinBottom + Out.y() + 10;
    auto mark = [&](double x) { extension(p, QPointF(x, rowTop), QPointF(x, DimensionRow + 5)); };
    if (used(1)) {
        mark(finLeft);
        mark(WindowLeft);
        dimension(p, QPointF(finLeft, DimensionRow), QPointF(WindowLeft, DimensionRow), QStringLiteral("c1"),
                  QPointF((finLeft + WindowLeft) / 2, DimensionRow));
    }
    if (used(2)) {
        mark(WindowLeft);
        mark(WindowRight);
        dimension(p, QPointF(WindowLeft, DimensionRow), QPointF(WindowRight, DimensionRow), QStringLiteral("bo"),
                  QPointF((WindowLeft + WindowRight) / 2, DimensionRow));
    }
    if (used(3)) {
        mark(WindowRight);
        mark(finRight);
        dimension(p, QPointF(WindowRight, DimensionRow), QPointF(finRight, DimensionRow), QStringLiteral("c2"),
                  QPointF((WindowRight + finRight) / 2, DimensionRow));
    }
    if (used(1) || used(2) || used(3)) {
        extension(p, QPointF(WindowLeft, WindowBottom), QPointF(WindowLeft, rowTop));
        extension(p, QPointF(WindowRight, WindowBottom), QPointF(WindowRight, rowTop));
    }

    // Heights on the right: H to the eaves, h2 to the window's lower edge,
    // Lo the window itself.
    if (used(4)) {
        extension(p, QPointF(eavesRight + SlabThickness, EavesLevel), QPointF(HColumn + 5, EavesLevel));
        dimension(p, QPointF(HColumn, Foot), QPointF(HColumn, EavesLevel), QStringLiteral("H"),
                  QPointF(HColumn, (Foot + EavesLevel) / 2));
    }
    if (used(5) || used(6)) {
        extension(p, QPointF(WindowRight, WindowBottom), QPointF(LoColumn + 5, WindowBottom));
        extension(p, QPointF(WindowRight, WindowTop), QPointF(LoColumn + 5, WindowTop));
    }
    if (used(5))
        dimension(p, QPointF(LoColumn, Foot), QPointF(LoColumn, WindowBottom), QStringLiteral("h2"),
                  QPointF(LoColumn, (Foot + WindowBottom) / 2));
    if (used(6))
        dimension(p, QPointF(LoColumn, WindowBottom), QPointF(LoColumn, WindowTop), QStringLiteral("Lo"),
                  QPointF(LoColumn, (WindowTop + WindowBottom) / 2));

    // Projections, beside the slab they measure: wo over the eaves' left
    // end, vo1 and vo2 under the side walls.
    auto projection = [&](const QPointF& corner, const QPointF& offset, const QString& symbol, const QPointF& shift) {
        const QPointF a = corner + offset, b = a + Out;
        extension(p, corner, a);
        extension(p, corner + Out, b);
        dimension(p, a, b, symbol, (a + b) / 2 + shift);
    };
    if (used(7))
        projection(QPointF(eavesLeft, EavesLevel - SlabThickness), QPointF(0, -Offset), QStringLiteral("wo"),
                   QPointF(-12, -6));
    if (used(8))
        projection(QPointF(finLeft - SlabThickness, FinBottom), QPointF(0, Offset), QStringLiteral("vo1"),
                   QPointF(-14, 5));
    if (used(9))
        projection(QPointF(finRight + SlabThickness, FinBottom), QPointF(0, Offset), QStringLiteral("vo2"),
                   QPointF(15, 5));
    p.restore();
}
