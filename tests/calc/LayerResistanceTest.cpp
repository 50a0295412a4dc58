// Layer thermal resistance and wall transmittance (modProjectModule).
#include "data/modProjectModule.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(LayerResistance, ThicknessOverConductivityToFourDecimals)
{
    const struct { const char* thickness; const char* conductivity; double r; } cases[] = {
        {"100", "1.6", 0.0625},
        {"150", "1.4", 0.1071},  // 0.107142...
        {"12", "0.22", 0.0545},  // 0.054545...
        {"25", "0.04", 0.625},
        {"3", "0.0008", 3.75},   // halves: 3.75 exactly
        {"1", "2.9", 0.0003},    // 0.000344...
        {"0.5", "3", 0.0002},    // 0.0001666... rounds up
        {"12mm", "0.22W", 0.0545},
        {"", "1.6", 0.0},
        {"abc", "1.6", 0.0},
        {"100", "", 0.0},
        {"100", "0", 0.0},
        {"100", "0.000", 0.0},
        {"100", "abc", 0.0},
        {"-100", "1.6", -0.0625},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modProjectModule::LayerResistance(QString::fromLatin1(c.thickness), QString::fromLatin1(c.conductivity)), c.r)
            << c.thickness << " / " << c.conductivity;
}

TEST(CalcUValue, TotalResistanceAndTransmittanceWithSentinels)
{
    const struct { bool one; double a1, a2, layers, totalR, u; } cases[] = {
        {false, 9, 23, 0.1071, 0.2617, 3.82},   // 0.1111 + 0.1071 + 0.0435
        {true, 9, 0, 0.1071, 0.2182, 4.58},     // 0.1111 + 0.1071
        {false, 9, 0, 0.5, 9999.9999, 0},       // a missing surface coefficient
        {false, 0, 23, 0.5, 9999.9999, 0},
        {true, 0, 23, 0.5, 9999.9999, 0},
        {true, 9, 0, -0.1111, 0, 9999.99},      // resistances cancel
        {false, 9, 23, 0, 0.1546, 6.47},        // surfaces only
        {false, 8, 8, 2.5, 2.75, 0.36},         // 0.125 + 2.5 + 0.125
    };
    for (const auto& c : cases) {
        double totalR = -1, u = -1;
        EXPECT_EQ(modProjectModule::CalcUValue(c.one, c.a1, c.a2, c.layers, totalR, u), 0);
        EXPECT_NEAR(totalR, c.totalR, 1e-12) << c.a1 << " " << c.a2 << " " << c.layers;
        EXPECT_EQ(u, c.u) << c.a1 << " " << c.a2 << " " << c.layers;
    }
}

} // namespace
