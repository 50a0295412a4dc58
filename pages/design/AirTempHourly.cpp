#include "pages/design/AirTempHourly.h"

#include "data/modUtilityMath.h"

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

Hours Humidity(double X)
{
    Hours h;
    h.fill(fixed(X, 4));
    return h;
}

} // namespace AirTempHourly
