#include "data/modUtilityMath.h"

#include <QString>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>

using namespace modUtilityMath;

namespace {

struct RoundCase {
    double value;
    std::int32_t digits;
    double expected;
};

// Halves away from zero on the decimal value, including values whose double
// lies just below the half.
TEST(RoundOff, HalvesGoAwayFromZeroOnTheDecimalValue)
{
    const RoundCase cases[] = {
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.5, 0, 1},
        {-0.5, 0, -1},
        {234.5, 0, 235},
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {0.285, 2, 0.29},
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {12.345, 1, 12.3},
        {1.45, 1, 1.5},
        {3.45, 1, 3.5},
        {1.0049999999999, 2, 1},
        {-0.04, 1, 0},
        {15, -1, 20},
        {14, -1, 10},
        {-15, -1, -20},
        {1234.5678, -2, 1200},
        {1250, -2, 1300},
        {8.325, 2, 8.33},
        {1.255, 2, 1.26},
        {0.045, 2, 0.05},
        {4.35, 1, 4.4},
        {1234567.891, 2, 1234567.89},
        {0.1 + 0.2, 1, 0.3},
        {2.4999999999999996, 0, 3}, // the double just below 2.5 reads 2.5 at 15 digits
        {2.49999999999999, 0, 2},
        {0.49999999999999994, 0, 1},
        {123.456, 0, 123},
        {-123.456, 0, -123},
        {0.000123456, 5, 0.00012},
        {0.00012556, 7, 0.0001256},
        {1.23456789, 8, 1.23456789},
        {5e-324, 2, 0},
    };
    for (const RoundCase& c : cases) {
        const double r = RoundOff(c.value, c.digits);
        EXPECT_EQ(r, c.expected) << c.value << " digits " << c.digits;
        EXPECT_FALSE(r == 0 && std::signbit(r)) << "negative zero for " << c.value;
    }
}

TEST(RoundOff, ZeroStaysZeroForAnyDigits)
{
    for (std::int32_t d : {-400, -40, -29, -1, 0, 1, 28, 29, 40, 400}) {
        EXPECT_EQ(RoundOff(0.0, d), 0.0) << d;
        EXPECT_EQ(RoundOff(-0.0, d), 0.0) << d;
    }
}

// Large magnitudes and digit counts: the 15-digit decimal step decides, even
// where it loses the last digits of a value.
TEST(RoundOff, LargeValuesAndDigitCounts)
{
    const RoundCase cases[] = {
        {99999999999999.5, 0, 100000000000000},
        {1e15 + 0.5, 0, 1e15},               // 1000000000000001 keeps 15 digits: 1e15
        {123456789012345.0, 0, 123456789012346}, // + 0.5 is a tie at the 15th digit: to even
        {123456789012344.0, 0, 123456789012344},
        {-123456789012345.0, 0, -123456789012346},
        {1e20, 0, 1e20},
        {1.5e28, 0, 1.5e28},
        {1e20, -5, 1e20},
        {123456789.0, -20, 0},
        {1.23456789e-10, 15, 1.23457e-10},
        {1.23456789e-10, 22, 1.23456789e-10},
        {0.5e-20, 20, 1e-20},
        {1.25e-25, 26, 1.3e-25},
        {3.0, 28, 3.0},
        {3.14159265358979, 25, 3.14159265358979},
        {-7.5e27, 0, -7.5e27},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundOff(c.value, c.digits), c.expected) << c.value << " digits " << c.digits;
}

TEST(RoundOff, OutOfRangeOverflows)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        std::int32_t digits;
    } cases[] = {
        {1e29, 0},        // beyond the decimal range
        {-8e28, 0},
        {1e300, 10},      // the double multiplication overflows
        {1e15, 15},       // 1e30 as a decimal
        {3e-30, 30},      // 10^30 as a decimal
        {1.0, 29},
        {6e28, -29},      // 1e29
        {inf, 0},
        {-inf, 2},
        {std::numeric_limits<double>::quiet_NaN(), 2},
    };
    for (const auto& c : cases)
        EXPECT_THROW(RoundOff(c.value, c.digits), std::overflow_error) << c.value << " " << c.digits;
}

// The shortcut RoundOff takes for common values must give the result of the
// full decimal computation bit for bit. Random values and values placed right
// at the decisive places: just below a half, and around the point where the
// 15-digit decimal form reaches the next whole number.
TEST(RoundOff, ShortcutMatchesTheFullDecimalComputation)
{
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> digitsDist(-14, 22);
    std::uniform_int_distribution<int> magnitude(-6, 14);
    std::uniform_int_distribution<int> ulps(-40, 40);
    long checked = 0;
    long overflows = 0;
    auto check = [&](double v, std::int32_t d) {
        double full = 0;
        try {
            full = detail::RoundOffReference(v, d);
        } catch (const std::overflow_error&) {
            EXPECT_THROW(RoundOff(v, d), std::overflow_error) << v << " digits " << d;
            ++overflows;
            return;
        }
        const double fast = RoundOff(v, d);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(full))
            << std::hexfloat << v << " digits " << d << std::defaultfloat << ": " << fast << " vs " << full;
        ++checked;
    };

    for (int i = 0; i < 60000; ++i) {
        const double v = (unit(rng) - 0.5) * std::pow(10.0, magnitude(rng));
        check(v, digitsDist(rng) % 8);
        check(v, digitsDist(rng));
    }
    // Decimal halves a.bc5 and their binary neighbours.
    for (int i = 0; i < 40000; ++i) {
        const int d = digitsDist(rng) % 6;
        const double whole = std::floor(unit(rng) * std::pow(10.0, magnitude(rng) % 9));
        double v = (whole + 0.5) / std::pow(10.0, d);
        for (int k = ulps(rng) % 4; k != 0; k += k > 0 ? -1 : 1)
            v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
        check(v, d);
        check(-v, d);
    }
    // u = k + 1 - 5 x 10^(e-15) (the edge of the 15-digit rounding) and its
    // neighbours, for k of every length.
    std::uniform_int_distribution<int> nearUlps(-2, 2);
    for (int e = -1; e <= 13; ++e) {
        for (int i = 0; i < 3000; ++i) {
            const double k = e < 0 ? 0 : std::floor(std::pow(10.0, e) * (1 + 9 * unit(rng)));
            if (k + 1 >= 1e14)
                continue;
            double u = (k + 1) - 5 * std::pow(10.0, e - 15);
            for (int s = nearUlps(rng); s != 0; s += s > 0 ? -1 : 1)
                u = std::nextafter(u, s > 0 ? INFINITY : -INFINITY);
            // RoundOff(v, 0) with v = u - 0.5 has u as its t + 0.5.
            const double v = u - 0.5;
            if (v > 0 && v + 0.5 == u)
                check(v, 0);
        }
    }
    EXPECT_GT(checked, 220000);
    EXPECT_LT(overflows, 10000);
}

TEST(ValDouble, ReadsTheLeadingNumber)
{
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"12abc", 12},
        {u"  1 2 3", 123},            // blanks are skipped wherever they stand
        {u"\t-\n4.5", -4.5},
        {u"+5", 5},
        {u"1.2.3", 1.2},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"5.", 5},
        {u"-", 0},
        {u".", 0},
        {u"1,000", 1000},             // a comma that groups thousands
        {u"1,00", 1},                 // a comma that groups none ends it
        {u"1e3", 1000},
        {u"2.5E-1", 0.25},
        {u"1D2", 100},
        {u"1 e 2", 100},
        {u"1e", 1},                   // an exponent letter without digits is not read
        {u"1e+", 1},
        {u"1ex", 1},
        {u"1E-400", 0},               // below the double range: 0
        {u"&H1F", 31},
        {u"&h ff", 255},
        {u"&O17", 15},
        {u"&O18", 1},
        {u"&H", 0},
        {u"&X1", 0},
        {u"-&H10", 0},
        {u"0x10", 0},
        {u"\uFF11\uFF12", 0},         // full-width digits are no number
        {u"\r5", 0},                  // a carriage return is no blank
        {u"0.1", 0.1},
        {u"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValDouble(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
    EXPECT_THROW(ValDouble(u"1e400"), std::overflow_error);
    EXPECT_THROW(ValDouble(u"-1E309"), std::overflow_error);
}

TEST(ValDouble, DropsOnlyCommasThatGroupThousands)
{
    const struct {
        const char16_t* text;
        const char16_t* plain;
        double value;
    } cases[] = {
        {u"1,234", u"1234", 1234},
        {u"12,345.5", u"12345.5", 12345.5},
        {u"-1,500", u"-1500", -1500},
        {u" 1,234,567", u" 1234567", 1234567},
        {u"1,500mm", u"1500mm", 1500},
        // A decimal comma or a comma out of place is no separator: the
        // number ends there.
        {u"2,5", u"2,5", 2},
        {u"1,5", u"1,5", 1},
        {u"12,34", u"12,34", 12},
        {u"1,2345", u"1,2345", 1},
        {u"1234,567", u"1234,567", 1234},
        {u"1,,234", u"1,,234", 1},
        {u",500", u",500", 0},
        {u"1,234.5,6", u"1234.5,6", 1234.5},
        {u"800", u"800", 800},
        {u"", u"", 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(WithoutGroupCommas(text), QString::fromUtf16(c.plain)) << text.toStdString();
        EXPECT_EQ(ValDouble(text), c.value) << text.toStdString();
    }
}

TEST(ValDecimal, ReadsTheLeadingNumberAsDecimal)
{
    EXPECT_EQ(ValDecimal(u"0.1"), Decimal::parse("0.1"));
    EXPECT_EQ(ValDecimal(u"0.1").toString(), "0.1");
    EXPECT_EQ(ValDecimal(u"12abc"), Decimal::fromInt(12));
    EXPECT_TRUE(ValDecimal(u"").isZero());
    EXPECT_EQ(ValDecimal(u"-270.5 deg"), Decimal::parse("-270.5"));
    EXPECT_THROW(ValDecimal(u"1e29"), std::overflow_error);
}

TEST(WholeNumbers, HalvesGoToEven)
{
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7, 7},
        {2147483647.4, 2147483647}, {-2147483648.5, -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLng(c.value), c.expected) << c.value;
    for (double bad : {2147483647.5, -2147483649.0, 1e300, std::nan("")})
        EXPECT_THROW(CLng(bad), std::overflow_error) << bad;

    EXPECT_EQ(CInt(-32768.5), -32768);
    EXPECT_EQ(CInt(32766.5), 32766);
    EXPECT_THROW(CInt(32767.5), std::overflow_error);

    EXPECT_EQ(ValLong(u"2.5"), 2);
    EXPECT_EQ(ValLong(u"3.5h"), 4);
    EXPECT_THROW(ValLong(u"99999999999"), std::overflow_error);
    EXPECT_EQ(ValLongClamped(u"99999999999"), 2147483647);
    EXPECT_EQ(ValLongClamped(u"-99999999999"), -2147483647 - 1);
    EXPECT_EQ(ValLongClamped(u"1e999"), 2147483647);
    EXPECT_EQ(ValLongClamped(u"-2.5"), -2);
}

TEST(NumberText, ShortestTextWithFifteenDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {15.7, "15.7"},
        {58, "58"},
        {0.0105, "0.0105"},
        {-2.5, "-2.5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {100, "100"},
        {123456789012345, "123456789012345"},
        {999999999999999, "999999999999999"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e15, "1E+15"},
        {1234567890123456, "1.23456789012346E+15"},
        {999999999999999.9, "1E+15"},
        {-1e100, "-1E+100"},
        {1.7976931348623157e308, "1.79769313486232E+308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_THROW(NumberText(std::numeric_limits<double>::infinity()), std::overflow_error);
}

TEST(NumberText, ReadsBackAsItsFifteenDigitValue)
{
    for (double v : {15.7, 0.0105, 1.0 / 7.0, -123.456e-9, 6.02214076e23, 2.5e-300, 1e15}) {
        const double back = ValDouble(NumberText(v));
        EXPECT_EQ(NumberText(back), NumberText(v)) << v;
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
}

TEST(DegToRad, DecimalArithmetic)
{
    EXPECT_EQ(DegToRad(180.0).toString(), "3.14159265358979");
    EXPECT_EQ(DegToRad(90.0).toString(), "1.570796326794895");
    EXPECT_EQ(DegToRad(1.0).toString(), "0.0174532925199432777777777778");
    EXPECT_EQ(DegToRad(Decimal::parse("270.5") - ValDecimal(u"30")).toString(),
              "4.1975168510463583055555555556");
    EXPECT_EQ(DegToRad(-45.0), -DegToRad(45.0));
    EXPECT_THROW(DegToRad(5e28), std::overflow_error);
}

} // namespace
