#pragma once
// Hourly design temperatures from the daily values and a dimensionless
// daily-variation pattern, without widgets:
//   T(h) = (max - min) * r(h) + min, one decimal;
// autumn follows the summer curve shifted by the monthly normals of the
// daily maximum: T_autumn(h) = T_summer(h) - m8 + m10, from the one-decimal
// summer text. Without a pattern a season's temperatures stay empty, and
// the autumn temperatures then stay empty too (never m10 - m8 alone).
// One humidity ratio serves the whole day, four decimals, except that no
// hour holds more than saturated air at that hour's temperature: such an
// hour gets the saturation humidity ratio cut to four decimals.

#include <QString>

#include <array>

namespace AirTempHourly {

using Hours = std::array<QString, 24>;

// Empty hours when Pattern is null (no pattern chosen).
Hours Temperatures(double Min, double Max, const std::array<double, 24>* Pattern);
Hours Autumn(const Hours& Summer, double Max8, double Max10);
// Temperatures: the season's hourly temperatures; an empty hour (or none
// given) bounds nothing.
Hours Humidity(double X, const Hours& Temperatures = {});

} // namespace AirTempHourly
