// Moist-air and degree functions against worked values, published table values
// and an independent implementation (tests/data-files/psychrometrics).
#include "calc/ArithmeticError.h"
#include "calc/clsHeatCalcFunctions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>

namespace {

const clsHeatCalcFunctions f;

TEST(HeatCalcFunctions, WorkedValues)
{
    EXPECT_NEAR(f.SaturationPressure(20), 2.339, 0.0005);
    EXPECT_NEAR(f.SaturationPressure(0), 0.611, 0.0005); // ice formula at 0 °C
    EXPECT_NEAR(f.SaturationPressure(-10), 0.2599, 0.00005);
    EXPECT_EQ(f.AtmosphericPressure(0), 101.325);
    EXPECT_NEAR(f.HumidityRatio(26, 50), 0.01050, 0.000005);
    EXPECT_NEAR(f.RelativeHumidity(26, f.HumidityRatio(26, 50)), 50.0, 1e-9);
    EXPECT_NEAR(f.Enthalpy(26, 0.0105), 52.91, 0.005);
    EXPECT_EQ(f.WaterEnthalpy(-1), -2093.0 - 333600.0);
    EXPECT_EQ(f.WaterEnthalpy(0), 0.0);
    EXPECT_NEAR(f.WetBulb(30, 0.0150), 23.14, 0.005);
    EXPECT_NEAR(f.CosecDeg(30), 2.0, 1e-12);
    EXPECT_NEAR(f.AcosDeg(0), 90.0, 1e-12);
    EXPECT_NEAR(f.AsinDeg(0.5), 30.0, 1e-12);
    EXPECT_NEAR(f.SinDeg(90), 1.0, 1e-15);
    EXPECT_NEAR(f.CosDeg(60), 0.5, 1e-15);
    EXPECT_NEAR(f.Degrees(f.Radians(123.4)), 123.4, 1e-12);
    // Standard atmosphere at 1000 m: 89.87 kPa (ASHRAE Fundamentals, Table 1).
    EXPECT_NEAR(f.AtmosphericPressure(1000), 89.87, 0.01);
}

TEST(HeatCalcFunctions, SaturationPressureMatchesPublishedTable)
{
    // ASHRAE Handbook - Fundamentals (SI), Psychrometrics chapter, Table 3
    // "Thermodynamic properties of moist air": pws [kPa]; over ice at and below
    // 0 °C. Agreement within 0.1 %.
    const struct { double t, pws; } rows[] = {
        {-40, 0.01284}, {-20, 0.10326}, {-10, 0.25990}, {0, 0.61115},
        {10, 1.2282},   {20, 2.3389},   {30, 4.2462},   {40, 7.3838},
        {50, 12.3503},  {60, 19.9439},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(f.SaturationPressure(r.t), r.pws, r.pws * 0.001) << "t = " << r.t;
}

TEST(HeatCalcFunctions, MatchesIndependentImplementation)
{
    // reference.csv: t, rh, pws, W, h, wet bulb from make_reference.py
    // (Hyland-Wexler in Python, wet bulb solved by bisection).
    QFile file(QStringLiteral(KEL_TEST_DATA_DIR "/psychrometrics/reference.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int rows = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList c = line.split(u',');
        ASSERT_EQ(c.size(), 6) << line.toStdString();
        const double t = c[0].toDouble(), rh = c[1].toDouble();
        const double pws = c[2].toDouble(), w = c[3].toDouble();
        const double h = c[4].toDouble(), twb = c[5].toDouble();
        SCOPED_TRACE(line.toStdString());
        EXPECT_NEAR(f.SaturationPressure(t), pws, pws * 1e-9); // the file holds 10 digits
        EXPECT_NEAR(f.HumidityRatio(t, rh), w, w * 1e-9);
        EXPECT_NEAR(f.Enthalpy(t, w), h, 1e-7);
        EXPECT_NEAR(f.RelativeHumidity(t, w), rh, 1e-6);
        EXPECT_NEAR(f.VaporPressure(w), pws * rh / 100.0, pws * 1e-9);
        // Newton rounds stop once a step is below 0.02 K; the estimate then
        // lies far closer to the root than that.
        EXPECT_NEAR(f.WetBulb(t, w), twb, 0.005);
        ++rows;
    }
    EXPECT_GE(rows, 60);
}

TEST(HeatCalcFunctions, WetBulbOfSaturatedAirIsTheTemperature)
{
    for (double t : {-15.0, 0.0, 12.5, 35.0}) {
        const double xs = f.HumidityRatioFromPressure(f.SaturationPressure(t));
        EXPECT_EQ(f.WetBulb(t, xs), t) << t;
    }
}

TEST(HeatCalcFunctions, HumidityRatioIsBoundedBySaturation)
{
    struct Case
    {
        double t, x, expected;
        const char* why;
    };
    const Case cases[] = {
        {25.0, 0.0100, 0.0100, "unsaturated air keeps its humidity ratio"},
        {10.0, 0.0100, f.HumidityRatio(10.0, 100.0), "supersaturated air holds saturation"},
        {-5.0, 0.0030, f.HumidityRatio(-5.0, 100.0), "over ice below 0 degC"},
        {120.0, 0.5, 0.5, "no saturation humidity ratio above the boiling point"},
        {99.99, 0.5, 0.5, "the formula's vapour pressure passes the atmosphere's just below 100 degC"},
        {99.975, 0.5, 0.5, "nor just past the boiling point of the formula (99.974 degC)"},
        {-300.0, 0.01, 0.01, "below absolute zero nothing is bounded"},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(f.SaturationBoundedHumidityRatio(c.t, c.x), c.expected) << c.why;
    EXPECT_NEAR(f.RelativeHumidity(10.0, f.SaturationBoundedHumidityRatio(10.0, 0.0100)), 100.0, 1e-9);
}

TEST(HeatCalcFunctions, OutOfRangeArgumentsThrowTheStepsError)
{
    using K = ArithmeticError::Kind;
    const struct {
        const char* what;
        std::function<double()> call;
        K kind;
    } cases[] = {
        {"Asin(1)", [] { return f.Asin(1); }, K::DivisionByZero},
        {"Acos(-1)", [] { return f.Acos(-1); }, K::DivisionByZero},
        {"Asin(1.5)", [] { return f.Asin(1.5); }, K::InvalidArgument},
        {"CosecDeg(0)", [] { return f.CosecDeg(0); }, K::DivisionByZero},
        {"HumidityRatioFromPressure(P)", [] { return f.HumidityRatioFromPressure(101.325); }, K::DivisionByZero},
        {"HumidityRatioFromPressure(above P)", [] { return f.HumidityRatioFromPressure(101.4); }, K::InvalidArgument},
        {"HumidityRatio(saturated at 101 °C)", [] { return f.HumidityRatio(101, 100); }, K::InvalidArgument},
        {"SaturationPressure(-273.15)", [] { return f.SaturationPressure(-273.15); }, K::DivisionByZero},
        {"SaturationPressure(-300)", [] { return f.SaturationPressure(-300); }, K::InvalidArgument},
        {"AtmosphericPressure(50 km)", [] { return f.AtmosphericPressure(50000); }, K::InvalidArgument},
        {"VaporPressure(-0.622)", [] { return f.VaporPressure(-0.622); }, K::DivisionByZero},
        {"Enthalpy(1e308, 1e308)", [] { return f.Enthalpy(1e308, 1e308); }, K::Overflow},
    };
    for (const auto& c : cases) {
        try {
            const double v = c.call();
            ADD_FAILURE() << c.what << " returned " << v;
        } catch (const ArithmeticError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
}

} // namespace
