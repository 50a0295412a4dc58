#include "data/modUtilityMath.h"

#include "platform/modNumberConversion.h"

#include <QList>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace modUtilityMath {

namespace {

constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// The doubles nearest to 10^-n.
constexpr double kPow10Neg[23] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                  1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                  1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// 10^n as a double power (the nearest double; exact for 0 <= n <= 22).
double pow10Double(std::int32_t n)
{
    if (n >= 0 && n <= 22)
        return kPow10[n];
    if (n < 0 && n >= -22)
        return kPow10Neg[-n];
    return std::pow(10.0, static_cast<double>(n));
}

[[noreturn]] void throwOverflow()
{
    throw std::overflow_error("Overflow");
}

// Decimal exponent of a whole number 1 <= k < 10^14: floor(log10(k)).
int decimalExponent(double k)
{
    int e = 0;
    while (e < 13 && k >= kPow10[e + 1])
        ++e;
    return e;
}

// Whether a (with k <= a < k + 1 < 10^14 and diff = k + 1 - a) lies within
// half a unit of the 15th significant digit below k + 1, so that its
// 15-digit decimal form is k + 1. That unit is 10^(e - 14) with e the decimal
// exponent of a; the test diff <= 5 x 10^(e - 15) is done exactly as
// diff x 10^(15 - e) <= 5. An exact tie is impossible here (5 x 10^(e - 15)
// is no binary fraction for e <= 13).
bool reachesNextWhole(double k, double diff)
{
    const int e = k >= 1 ? decimalExponent(k) : -1;
    const double scale = kPow10[15 - e];
    const double p = diff * scale;
    if (p != 5.0)
        return p < 5.0;
    return std::fma(diff, scale, -p) <= 0;
}

} // namespace

double RoundOff(double Value, std::int32_t Digits)
{
    // Common values take a shortcut with the same result: for |u| < 10^14 the
    // 15-digit decimal form of u truncates to trunc(u), or to the next whole
    // number when u lies within half a unit of the 15th digit below it; and
    // 10^Digits is an exact double, so the final division (or, for negative
    // Digits, multiplication) of two exact doubles is correctly rounded.
    if (Digits >= -14 && Digits <= 22) {
        const double t = Digits != 0 ? pow10Double(Digits) * Value : Value;
        const double u = t + (Value > 0 ? 0.5 : Value < 0 ? -0.5 : 0.0);
        const double a = std::fabs(u);
        if (a < 1e14) { // false for NaN and infinity
            const double k = std::trunc(a);
            const double diff = (k + 1.0) - a;
            double f = k;
            if (diff <= 0.05 && reachesNextWhole(k, diff))
                f = k + 1.0;
            if (f == 0)
                return 0.0;
            if (u < 0)
                f = -f;
            if (Digits > 0)
                return f / kPow10[Digits];
            if (Digits < 0)
                return f * kPow10[-Digits];
            return f;
        }
    }
    return detail::RoundOffReference(Value, Digits);
}

namespace detail {

double RoundOffReference(double Value, std::int32_t Digits)
{
    if (Value == 0)
        return 0.0;
    const double t = Digits != 0 ? pow10Double(Digits) * Value : Value;
    if (!std::isfinite(t))
        throwOverflow();
    const double u = t + (Value > 0 ? 0.5 : Value < 0 ? -0.5 : 0.0);
    const Decimal f = Decimal::fromDouble(u).truncated();
    if (f.isZero())
        return 0.0;
    if (Digits == 0)
        return f.toDouble();
    // 10^Digits below 10^-28 is 0 as a decimal; the quotient, at least
    // 10^29, lies beyond the decimal range.
    if (Digits < -Decimal::MaxScale)
        throwOverflow();
    return (f / Decimal::fromDouble(pow10Double(Digits))).toDouble();
}

} // namespace detail

double ValDouble(QStringView Text)
{
    const double v = Text.contains(QLatin1Char(','))
        ? modNumberConversion::LeadingNumber(modNumberConversion::WithoutGroupCommas(Text))
        : modNumberConversion::LeadingNumber(Text);
    if (std::isinf(v))
        throwOverflow();
    return v;
}

Decimal ValDecimal(QStringView Text)
{
    return Decimal::fromDouble(ValDouble(Text));
}

std::int32_t ValLong(QStringView Text)
{
    return CLng(ValDouble(Text));
}

std::int32_t ValLongClamped(QStringView Text)
{
    return modNumberConversion::ValLongClamped(Text);
}

std::int32_t CLng(double Value)
{
    return modNumberConversion::CLng(Value);
}

std::int16_t CInt(double Value)
{
    if (!std::isfinite(Value))
        throwOverflow();
    const double r = modNumberConversion::RoundHalfEven(Value);
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        throwOverflow();
    return static_cast<std::int16_t>(r);
}

QString WithoutGroupCommas(QStringView Text)
{
    return modNumberConversion::WithoutGroupCommas(Text);
}

QString NumberText(double Value)
{
    if (!std::isfinite(Value))
        throwOverflow();
    if (Value == 0)
        return QStringLiteral("0");
    // glibc formats the exact binary value rounded to 15 significant digits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(Value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    const int exp10 = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    if (Value < 0)
        out.push_back('-');
    const int n = static_cast<int>(digits.size());
    if (exp10 >= -4 && exp10 < 15) {
        if (exp10 >= 0) {
            if (n <= exp10 + 1) {
                out += digits;
                out.append(static_cast<std::size_t>(exp10 + 1 - n), '0');
            } else {
                out.append(digits, 0, static_cast<std::size_t>(exp10 + 1));
                out.push_back('.');
                out.append(digits, static_cast<std::size_t>(exp10 + 1));
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-exp10 - 1), '0');
            out += digits;
        }
    } else {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
        out += e;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

Decimal DegToRad(const Decimal& Degrees)
{
    static const Decimal pi = Decimal::parse("3.14159265358979");
    return Degrees * pi / Decimal::fromInt(180);
}

Decimal DegToRad(double Degrees)
{
    return DegToRad(Decimal::fromDouble(Degrees));
}

} // namespace modUtilityMath
