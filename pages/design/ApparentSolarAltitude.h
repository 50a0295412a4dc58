#pragma once
// The tangents of the apparent solar altitude and of the relative azimuth
// between the sun and a wall, without widgets; they give the sunlit part of
// windows under eaves and fins.
//
// Angles in degrees. The solar azimuth A is measured from south, positive
// toward west (W +90, E -90, N +-180). The wall of direction code d (3 N,
// 4 NE, 5 E, 6 SE, 7 S, 8 SW, 9 W, 10 NW) faces 45 * (d - 7). The building's
// azimuth correction dA turns every wall.
//
//   gamma = A - 45 * (d - 7) - dA, reduced to (-180, 180]
//   tan(phi) = tan(H) / cos(gamma), tan(gamma)
//
// The reduction matters: a north wall faces -180, and the afternoon sun at
// A = 100 lies at gamma = 280 before it and -80 after it, in front of the
// wall. The sun reaches the wall only while 0 < H < 90 and -90 < gamma < 90.

#include <QString>

#include <optional>
#include <utility>

namespace ApparentSolarAltitude {

// The relative azimuth reduced to (-180, 180].
double Gamma(double Azimuth, int Direction, double Correction);

// (tan phi, tan gamma); nothing when the sun does not face the wall.
std::optional<std::pair<double, double>> Tangents(double Altitude, double Azimuth, int Direction,
                                                  double Correction);

// The tangent as the grid shows it, two decimals ("-0.00" shown as "0.00").
QString Text(double Tangent);

} // namespace ApparentSolarAltitude
