/*
 * Turns a sun position and a wall direction into two tangents; Tangents takes its relative azimuth
 * from Gamma and gives nothing unless the sun stands in front of the wall.
 */
#include "pages/design/ApparentSolarAltitude.h"

#include <cmath>

namespace ApparentSolarAltitude {

namespace {
constexpr double Pi = 3.14159265358979323846;
double rad(double deg)
{
    return deg * Pi / 180.0;
}
} // namespace

double Gamma(double Azimuth, int Direction, double Correction)
{
    // fmod leaves a value between -360 and 360, so one turn is enough: A = -170 on a west wall
    // gives -260, then 100.
    double g = std::fmod(Azimuth - 45.0 * (Direction - 7) - Correction, 360.0);
    if (g <= -180.0)
        g += 360.0;
    else if (g > 180.0)
        g -= 360.0;
    return g;
}

std::optional<std::pair<double, double>> Tangents(double Altitude, double Azimuth, int Direction,
                                                  double Correction)
{
    const double g = Gamma(Azimuth, Direction, Correction);
    // Written as a negation so that a NaN angle is refused too.
    if (!(Altitude > 0.0 && Altitude < 90.0 && g > -90.0 && g < 90.0))
        return std::nullopt;
    return std::make_pair(std::tan(rad(Altitude)) / std::cos(rad(g)), std::tan(rad(g)));
}

QString Text(double Tangent)
{
    QString t = QString::number(Tangent, 'f', 2);
    if (t == QStringLiteral("-0.00"))
        t = QStringLiteral("0.00");
    return t;
}

} // namespace ApparentSolarAltitude
