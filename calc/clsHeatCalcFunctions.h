#pragma once
// Psychrometric formulas of moist air at sea level (ASHRAE Handbook:
// Hyland-Wexler saturation pressure, ideal-gas humidity ratio, moist-air
// enthalpy) and trigonometry in degrees. Stateless: create an instance, use
// it, drop it.
//
// Units: temperatures in °C, pressures in kPa, humidity ratios in kg/kg(DA),
// relative humidity in percent, enthalpies of moist air in kJ/kg(DA).
//
// Arguments outside the physical range (|x| >= 1 for Asin/Acos, a vapour
// pressure at or above the atmospheric pressure, an absolute temperature at
// or below zero) throw ArithmeticError (calc/ArithmeticError.h) with the
// error of the failing step: division by zero, invalid argument or overflow.
// No function ever returns an infinite or NaN value.

class clsHeatCalcFunctions
{
public:
    clsHeatCalcFunctions();

    double Radians(double degrees) const;
    double Degrees(double radians) const;
    double SinDeg(double degrees) const;
    double CosDeg(double degrees) const;
    double CosecDeg(double degrees) const;
    double Asin(double x) const;    // radians
    double Acos(double x) const;    // radians
    double AsinDeg(double x) const; // degrees
    double AcosDeg(double x) const; // degrees

    // Standard atmosphere at altitude z [m], in kPa.
    double AtmosphericPressure(double altitude) const;
    // Saturation pressure of water vapour at t: over water above 0 °C, over
    // ice at and below 0 °C.
    double SaturationPressure(double t) const;
    // Partial pressure of the vapour in air of humidity ratio x (at 101.325 kPa).
    double VaporPressure(double x) const;
    // Humidity ratio of air whose vapour pressure is pw (at 101.325 kPa).
    double HumidityRatioFromPressure(double pw) const;
    // Humidity ratio of air at t and relative humidity phi [%].
    double HumidityRatio(double t, double phi) const;
    // Relative humidity [%] of air at t with humidity ratio x.
    double RelativeHumidity(double t, double x) const;
    // The humidity ratio x of air at t, at most that of saturated air at t
    // (air holds no more vapour; a design day with one humidity ratio for
    // the whole day would otherwise be supersaturated in its cool hours).
    // x itself below -100 °C (the range of the saturation formula) and from
    // the boiling point at sea level on (99.974 °C by the formula, where the
    // saturation pressure reaches 101.325 kPa). Never throws.
    double SaturationBoundedHumidityRatio(double t, double x) const;
    // Enthalpy of moist air [kJ/kg(DA)].
    double Enthalpy(double t, double x) const;
    // Enthalpy of liquid water (t >= 0) or ice (t < 0) [J/kg].
    double WaterEnthalpy(double t) const;
    // Thermodynamic wet-bulb temperature of air at t with humidity ratio x:
    // at most 10 Newton rounds, settled within 0.02 K.
    double WetBulb(double t, double x) const;

private:
    double WetBulbBalance(double tw, double h0, double x) const;

    const double m_pi;
};
