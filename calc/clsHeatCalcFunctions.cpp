/*
 * Converts and evaluates angles in degrees and computes moist-air properties from temperature in
 * °C, humidity ratio and pressure in kPa. The humidity functions build on one another:
 * SaturationPressure feeds HumidityRatioFromPressure, and both feed WetBulbBalance, whose root
 * WetBulb searches for. Arguments outside a formula's domain throw ArithmeticError, which passes
 * through the callers here uncaught. The only state used is m_pi, set by the constructor.
 */
#include "calc/clsHeatCalcFunctions.h"

#include "calc/ArithmeticError.h"

#include <algorithm>
#include <cmath>

namespace {

double checked(double v) { return ArithmeticError::checked(v); }
double divide(double a, double b) { return ArithmeticError::divide(a, b); }

double squareRoot(double v)
{
    if (v < 0.0)
        throw ArithmeticError(ArithmeticError::InvalidArgument);
    return std::sqrt(v);
}

double logarithm(double v)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(v > 0.0))
        throw ArithmeticError(ArithmeticError::InvalidArgument);
    return std::log(v);
}

double power(double base, double exponent)
{
    return checked(std::pow(base, exponent));
}

// Pressure of every humidity formula: the standard atmosphere at sea level.
constexpr double kSeaLevelPressure = 101.325;

} // namespace

clsHeatCalcFunctions::clsHeatCalcFunctions() : m_pi(4.0 * std::atan(1.0)) {}

double clsHeatCalcFunctions::Radians(double degrees) const
{
    return checked(degrees * m_pi / 180.0);
}

double clsHeatCalcFunctions::Degrees(double radians) const
{
    return checked(radians * 180.0 / m_pi);
}

double clsHeatCalcFunctions::SinDeg(double degrees) const
{
    return checked(std::sin(Radians(degrees)));
}

double clsHeatCalcFunctions::CosDeg(double degrees) const
{
    return checked(std::cos(Radians(degrees)));
}

double clsHeatCalcFunctions::CosecDeg(double degrees) const
{
    return divide(1.0, SinDeg(degrees));
}

// Uses asin x = atan(x / sqrt(1 - x²)): 0.5 gives atan(0.57735) = 0.5236, or 30°. Beyond ±1 the
// root's argument is negative and squareRoot throws; at exactly ±1 the divisor is 0.
double clsHeatCalcFunctions::Asin(double x) const
{
    return std::atan(divide(x, squareRoot(1.0 - x * x)));
}

// Same arctangent form as Asin, negated and shifted by π/2: 0.5 gives -0.5236 + 1.5708 = 1.0472,
// or 60°.
double clsHeatCalcFunctions::Acos(double x) const
{
    return std::atan(divide(-x, squareRoot(1.0 - x * x))) + 2.0 * std::atan(1.0);
}

double clsHeatCalcFunctions::AsinDeg(double x) const
{
    return Degrees(Asin(x));
}

double clsHeatCalcFunctions::AcosDeg(double x) const
{
    return Degrees(Acos(x));
}

// Altitude in metres, result in kPa: 1000 m gives about 89.87. The humidity formulas here do not
// use it; they stay at kSeaLevelPressure.
double clsHeatCalcFunctions::AtmosphericPressure(double altitude) const
{
    return checked(101.325 * power(1.0 - 2.2558e-5 * altitude, 5.2559));
}

double clsHeatCalcFunctions::SaturationPressure(double t) const
{
    const double T = t + 273.15;
    double lnPws;
    if (t > 0.0) {
        // over water
        lnPws = divide(-5800.2206, T) + 1.3914993 - 0.048640239 * T
            + 0.41764768e-4 * T * T - 0.14452093e-7 * T * T * T
            + 6.5459673 * logarithm(T);
    } else {
        // over ice (0 °C included)
        lnPws = divide(-5674.5359, T) + 6.3925247 - 0.9677843e-2 * T
            + 0.62215701e-6 * T * T + 0.20747825e-8 * T * T * T
            - 0.9484024e-12 * T * T * T * T + 4.1635019 * logarithm(T);
    }
    // The fits give the logarithm of a pressure in Pa; dividing by 1000 yields the kPa that
    // kSeaLevelPressure is compared with.
    return checked(std::exp(checked(lnPws))) / 1000.0;
}

// Inverse of HumidityRatioFromPressure: x = 0.01 gives 1.01325 / 0.632 = 1.603 kPa.
double clsHeatCalcFunctions::VaporPressure(double x) const
{
    return divide(kSeaLevelPressure * x, x + 0.622);
}

double clsHeatCalcFunctions::HumidityRatioFromPressure(double pw) const
{
    // Vapour above the atmospheric pressure has no humidity ratio (the
    // formula would give a negative one); at the pressure itself the division
    // fails.
    if (pw > kSeaLevelPressure)
        throw ArithmeticError(ArithmeticError::InvalidArgument);
    return divide(0.622 * pw, kSeaLevelPressure - pw);
}

double clsHeatCalcFunctions::HumidityRatio(double t, double phi) const
{
    return HumidityRatioFromPressure(checked(SaturationPressure(t) * phi / 100.0));
}

double clsHeatCalcFunctions::RelativeHumidity(double t, double x) const
{
    return divide(checked(VaporPressure(x) * 100.0), SaturationPressure(t));
}

double clsHeatCalcFunctions::SaturationBoundedHumidityRatio(double t, double x) const
{
    // The saturation formula holds from -100 °C; water boils where its
    // saturation pressure reaches the sea-level pressure (99.974 °C by the
    // formula), and air holds any amount of vapour from there on.
    if (!(t >= -100.0 && t < 100.0))
        return x;
    const double pws = SaturationPressure(t);
    // Catches the narrow band just below 100 °C where HumidityRatioFromPressure would throw or
    // divide by zero.
    if (!(pws < kSeaLevelPressure))
        return x;
    return std::min(x, HumidityRatioFromPressure(pws));
}

double clsHeatCalcFunctions::Enthalpy(double t, double x) const
{
    return checked((1.805 * t + 2501.0) * x + 1.006 * t);
}

// In J/kg, unlike Enthalpy, which is in kJ/kg. Below 0 °C the water is ice, so the value drops by
// the heat of fusion: -10 °C gives -354530.
double clsHeatCalcFunctions::WaterEnthalpy(double t) const
{
    if (t >= 0.0)
        return checked(4186.0 * t);
    return checked(2093.0 * t - 333600.0);
}

// h(tw, xs) - h0 - (xs - x) * hw(tw): zero at the wet-bulb temperature.
double clsHeatCalcFunctions::WetBulbBalance(double tw, double h0, double x) const
{
    const double xs = HumidityRatioFromPressure(SaturationPressure(tw));
    const double hw = WaterEnthalpy(tw) / 1000.0;
    return checked(Enthalpy(tw, xs) - h0 - (xs - x) * hw);
}

// Newton's method starting at the dry-bulb temperature, with the slope taken from a second balance
// kStep higher. That probe must also stay below boiling, or HumidityRatioFromPressure throws.
double clsHeatCalcFunctions::WetBulb(double t, double x) const
{
    constexpr double kStep = 0.1;
    constexpr double kSettled = 0.02;
    constexpr int kMaxRounds = 10;

    const double h0 = Enthalpy(t, x);
    double tw = t;
    for (int round = 1;; ++round) {
        const double f = WetBulbBalance(tw, h0, x);
        const double slope = divide(WetBulbBalance(tw + kStep, h0, x) - f, kStep);
        const double next = checked(tw - divide(f, slope));
        // Another round follows only while the step exceeds kSettled and fewer than ten rounds are
        // done; the tenth estimate is returned even if it has not settled.
        if (std::fabs(next - tw) > kSettled && round + 1 <= kMaxRounds)
            tw = next;
        else
            return next;
    }
}
