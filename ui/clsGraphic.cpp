#include "ui/clsGraphic.h"

#include "data/modUtilityMath.h"
#include "data/modProjectModule.h"
#include "ui/modUtilityDraw.h"
#include "platform/modUtilityForm.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double Pi = 3.14159265358979;

QColor WindowTextColor()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QPen PixelPen(const QColor& color, int width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    return pen;
}

// Draws Text with its top-left corner at the point p (pixels).
void TextAt(QPainter& painter, QPointF p, const QString& text)
{
    painter.drawText(QRectF(p, QSizeF(1e5, 1e5)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace

void clsGraphic::StretchDrawPicture(QPainter& Dest, int X, int Y, int Width, int Height, const QImage& Picture,
                                    int RefWidth, int RefHeight) const
{
    modProjectModule::StretchDrawPicture(Dest, X, Y, Width, Height, Picture, RefWidth, RefHeight);
}

void clsGraphic::DrawOrientation(QImage& Picture, const QString& AngleText, const QColor& BackColor) const
{
    if (Picture.isNull())
        return;
    const double tx = modUtilityForm::TwipsPerPixelX();
    const double ty = modUtilityForm::TwipsPerPixelY();
    // Twips -> pixels of the picture.
    auto at = [tx, ty](double x, double y) { return QPointF(x / tx, y / ty); };

    Picture.fill(BackColor);
    QPainter painter(&Picture);

    // 9 points at the screen's resolution.
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(9.0 * (1440.0 / ty) / 72.0))));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double tw = modUtilityMath::CLng(metrics.horizontalAdvance(QStringLiteral("W")) * tx);
    const double th = modUtilityMath::CLng(metrics.height() * ty);
    const double m = std::max(tw, th) + 60;

    const double sw = Picture.width() * tx;
    const double sh = Picture.height() * ty;
    const double cx = sw / 2;
    const double cy = sh / 2;
    // A text that is no number, or a number beyond the range, counts as 0.
    double degrees = 0;
    try {
        degrees = modUtilityMath::ValDecimal(AngleText).toDouble();
    } catch (const std::overflow_error&) {
        degrees = 0;
    }
    const double angle = degrees * Pi / 180;
    const double r = modUtilityMath::CLng(std::min(sw, sh) * 1.1);
    auto turned = [&](double x, double y) {
        double nx, ny;
        modUtilityDraw::RotatePoint(x, y, cx, cy, angle, nx, ny);
        return at(nx, ny);
    };

    // Compass cross.
    painter.setPen(PixelPen(QColor(204, 204, 204), 3));
    painter.drawLine(at(cx, m), at(cx, sh - m));
    painter.drawLine(at(m, cy), at(sw - m, cy));

    // Letters (E and W are placed by the width of "W").
    painter.setPen(WindowTextColor());
    TextAt(painter, at(cx - tw / 2 + 30, 15), QStringLiteral("N"));
    TextAt(painter, at(sw - tw - 15, cy - tw / 2 - 15), QStringLiteral("E"));
    TextAt(painter, at(cx - tw / 2 + 30, sh - th - 15), QStringLiteral("S"));
    TextAt(painter, at(30, cy - tw / 2 - 15), QStringLiteral("W"));

    // Building outline, r/2 wide and r/3 high before turning.
    painter.setPen(PixelPen(QColor(0, 0, 255), 3));
    const QPointF outline[] = {
        turned(cx - r / 4, cy - r / 6),
        turned(cx + r / 4, cy - r / 6),
        turned(cx + r / 4, cy + r / 6),
        turned(cx - r / 4, cy + r / 6),
    };
    painter.drawPolygon(outline, 4);

    // Building axes.
    painter.setPen(PixelPen(WindowTextColor(), 1));
    painter.drawLine(turned(cx, m + 30), turned(cx, sh - m - 30));
    painter.drawLine(turned(m + 30, cy), turned(sw - m - 30, cy));

    // The arc from due south (about 270 degrees, counter-clockwise from
    // 3 o'clock) to the building's turned axis.
    if (degrees != 0) {
        const double start = degrees > 0 ? 270.5 - degrees : 271;
        const double end = degrees > 0 ? 270.5 : 271 - degrees;
        if (start < end) {
            const double radius = r / 3 * 0.9;
            const QRectF circle(at(cx - radius, cy - radius), at(cx + radius, cy + radius));
            QPainterPath path;
            path.arcMoveTo(circle, start);
            path.arcTo(circle, start, end - start);
            painter.setPen(PixelPen(QColor(0, 0, 255), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
    }
}

void clsGraphic::PrintCentered(QPainter& Picture, double X, double Y, const QString& Text) const
{
    const double tx = modUtilityForm::TwipsPerPixelX();
    const double ty = modUtilityForm::TwipsPerPixelY();
    const QFontMetricsF metrics(Picture.font());
    const double x0 = X - metrics.horizontalAdvance(Text) * tx / 2;
    const double y0 = Y - metrics.height() * ty / 2;
    TextAt(Picture, QPointF(modUtilityMath::CLng(x0 / tx), modUtilityMath::CLng(y0 / ty)), Text);
}
