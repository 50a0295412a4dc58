/*
 * Builds a day's 24 hourly texts from daily design values. Autumn reads back the already rounded
 * summer texts. Humidity takes a season's temperature texts as a cap on the one daily ratio, so
 * they have to be computed before it.
 */
#include "pages/design/AirTempHourly.h"

#include "calc/clsHeatCalcFunctions.h"
#include "data/modUtilityMath.h"

#include <cmath>

namespace AirTempHourly {

namespace {
QString fixed(double v, int decimals)
{
    return QString::number(modUtilityMath::RoundOff(v, decimals), 'f', decimals);
}
} // namespace

Hours Temperatures(double Min, double Max, const std::array<double, 24>* Pattern)
{
    Hours h;
    if (!Pattern)
        return h;
    for (size_t i = 0; i < 24; ++i)
        h[i] = fixed((Max - Min) * (*Pattern)[i] + Min, 1);
    return h;
}

Hours Autumn(const Hours& Summer, double Max8, double Max10)
{
    Hours h;
    for (size_t i = 0; i < 24; ++i) {
        if (!Summer[i].isEmpty())
            h[i] = fixed(modUtilityMath::ValDouble(Summer[i]) - Max8 + Max10, 1);
    }
    return h;
}

Hours Humidity(double X, const Hours& Temperatures)
{
    const clsHeatCalcFunctions air;
    const double shown = modUtilityMath::RoundOff(X, 4);
    Hours h;
    for (size_t i = 0; i < 24; ++i) {
        double x = shown;
        if (!Temperatures[i].isEmpty()) {
            const double saturated = air.SaturationBoundedHumidityRatio(modUtilityMath::ValDouble(Temperatures[i]), x);
            // Cutting down instead of rounding keeps the hour at or below saturation: 0.01476
            // becomes 0.0147, where rounding would give 0.0148.
            if (saturated < x)
                x = std::floor(saturated * 10000.0) / 10000.0;
        }
        h[i] = fixed(x, 4);
    }
    return h;
}

} // namespace AirTempHourly
