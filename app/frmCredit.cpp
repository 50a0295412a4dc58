/*
 * Draws the splash picture and the program's icon with QPainter instead of loading image files.
 * Both go through drawBuilding, which measures everything as a fraction of the side it is given
 * and so serves any size. The constructor hands the finished picture to the splash window and then
 * centres it. A QGuiApplication must exist before any of this, as pixmaps need one.
 */
#include "app/frmCredit.h"

#include "app/AppVersion.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// The building of the program's icon: a three-storey block with windows,
// a sun above its left and a snowflake above its right, in a square of
// side s at the origin.
void drawBuilding(QPainter& p, double s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF block(s * 0.22, s * 0.38, s * 0.56, s * 0.56);
    p.setPen(QPen(QColor(40, 70, 110), s * 0.03));
    p.setBrush(QColor(220, 232, 245));
    p.drawRect(block);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 120, 180));
    // For s = 100 the block spans 22 to 78 across and 38 to 94 down. Windows start at 28, 44.5 and
    // 61 across and at 44, 60 and 76 down, the last ending at 72 and 85, inside the wall.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(block.left() + s * (0.06 + col * 0.165), block.top() + s * (0.06 + row * 0.16),
                              s * 0.11, s * 0.09));
    // Sun (cooling load).
    p.setBrush(QColor(240, 150, 40));
    p.drawEllipse(QPointF(s * 0.2, s * 0.2), s * 0.1, s * 0.1);
    // Snowflake (heating load).
    p.setPen(QPen(QColor(60, 140, 210), s * 0.03, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(s * 0.8, s * 0.2);
    // Three full strokes at 0, 60 and 120 degrees make six arms. Each turn restores the painter,
    // or the shifts and rotations would add up.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        p.rotate(60.0 * i);
        p.drawLine(QPointF(-s * 0.1, 0), QPointF(s * 0.1, 0));
        p.restore();
    }
    p.restore();
}

} // namespace

QPixmap frmCredit::ProgramIcon(int Size)
{
    QPixmap pm(Size, Size);
    // A new pixmap's content is undefined until filled; transparency lets the background show
    // around the building.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawBuilding(p, Size);
    return pm;
}

QPixmap frmCredit::Picture()
{
    QPixmap pm(480, 280);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 280);
    g.setColorAt(0, QColor(24, 58, 100));
    g.setColorAt(1, QColor(52, 110, 170));
    p.fillRect(pm.rect(), g);
    p.save();
    p.translate(330, 70);
    p.setBrush(QColor(255, 255, 255, 235));
    p.setPen(Qt::NoPen);
    // In picture coordinates the panel covers 320 to 460 across, a margin of 10 around the 120
    // building. The title's box ends at 320, just where it begins.
    p.drawRoundedRect(QRectF(-10, -10, 140, 140), 12, 12);
    drawBuilding(p, 120);
    p.restore();
    p.setPen(Qt::white);
    QFont title = p.font();
    // Pixel sizes, not points, keep the texts fitting their fixed boxes whatever the screen's
    // resolution.
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(30, 60, 290, 60), Qt::AlignLeft | Qt::AlignVCenter, AppVersion::Title());
    QFont sub = p.font();
    sub.setPixelSize(16);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRectF(32, 120, 290, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("空調熱負荷計算プログラム"));
    p.drawText(QRectF(32, 148, 290, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ")
                   + AppVersion::FullVersionText(AppVersion::Major, AppVersion::Minor, AppVersion::Revision));
    QFont small = p.font();
    small.setPixelSize(11);
    p.setFont(small);
    p.drawText(QRectF(32, 240, 420, 24), Qt::AlignLeft | Qt::AlignVCenter, AppVersion::LegalNotice());
    return pm;
}

frmCredit::frmCredit() : QSplashScreen(Picture())
{
    setObjectName(QStringLiteral("frmCredit"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The area's centre includes its origin, so a taskbar at the top or left is allowed for. A
        // work area of 1920 x 1040 at 0, 0 puts the 480 x 280 picture at 720, 380.
        move(area.center() - rect().center());
    }
}
