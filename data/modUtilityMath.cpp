#include "data/modUtilityMath.h"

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

locale_t cLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool isSkipped(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Reads the leading number; +-infinity when it lies beyond the double range.
double leadingNumber(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto peek = [&]() -> char16_t {
        while (i < n && isSkipped(text[i].unicode()))
            ++i;
        return i < n ? text[i].unicode() : u'\0';
    };

    char16_t c = peek();
    if (c == u'&') {
        ++i;
        const char16_t radixChar = peek();
        int radix = 0;
        if (radixChar == u'H' || radixChar == u'h')
            radix = 16;
        else if (radixChar == u'O' || radixChar == u'o')
            radix = 8;
        else
            return 0;
        ++i;
        double value = 0;
        for (;;) {
            const char16_t d = peek();
            int digit;
            if (d >= u'0' && d <= u'9')
                digit = d - u'0';
            else if (d >= u'A' && d <= u'F')
                digit = d - u'A' + 10;
            else if (d >= u'a' && d <= u'f')
                digit = d - u'a' + 10;
            else
                break;
            if (digit >= radix)
                break;
            value = value * radix + digit;
            ++i;
        }
        return value;
    }

    std::string number;
    number.reserve(32);
    if (c == u'-' || c == u'+') {
        if (c == u'-')
            number.push_back('-');
        ++i;
    }
    bool point = false;
    bool anyDigit = false;
    for (;;) {
        c = peek();
        if (c >= u'0' && c <= u'9') {
            number.push_back(static_cast<char>(c));
            anyDigit = true;
        } else if (c == u'.' && !point) {
            number.push_back('.');
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!anyDigit)
        return 0;

    if (c == u'E' || c == u'e' || c == u'D' || c == u'd') {
        // The exponent counts only when digits follow its letter and sign.
        const qsizetype mark = i;
        ++i;
        bool negative = false;
        char16_t s = peek();
        if (s == u'-' || s == u'+') {
            negative = s == u'-';
            ++i;
        }
        long exponent = 0;
        bool expDigit = false;
        for (;;) {
            const char16_t d = peek();
            if (d < u'0' || d > u'9')
                break;
            expDigit = true;
            if (exponent < 100000)
                exponent = exponent * 10 + (d - u'0');
            ++i;
        }
        if (expDigit) {
            number.push_back('e');
            if (negative)
                number.push_back('-');
            number += std::to_string(exponent);
        } else {
            i = mark;
        }
    }
    return strtod_l(number.c_str(), nullptr, cLocale());
}

// Halves to even; the value must be finite.
double roundHalfEven(double v)
{
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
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
    const double v = leadingNumber(Text);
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
    const double v = leadingNumber(Text);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (v <= lo)
        return std::numeric_limits<std::int32_t>::min();
    if (v >= hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(roundHalfEven(v));
}

std::int32_t CLng(double Value)
{
    if (!std::isfinite(Value))
        throwOverflow();
    const double r = roundHalfEven(Value);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throwOverflow();
    return static_cast<std::int32_t>(r);
}

std::int16_t CInt(double Value)
{
    if (!std::isfinite(Value))
        throwOverflow();
    const double r = roundHalfEven(Value);
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        throwOverflow();
    return static_cast<std::int16_t>(r);
}

QString WithoutGroupCommas(QStringView Text)
{
    qsizetype i = 0;
    while (i < Text.size() && (Text.at(i) == QLatin1Char(' ') || Text.at(i) == QLatin1Char('\t')))
        ++i;
    if (i < Text.size() && (Text.at(i) == QLatin1Char('+') || Text.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype start = i;
    // The whole part: digits and commas up to the first other character.
    while (i < Text.size()
           && ((Text.at(i) >= QLatin1Char('0') && Text.at(i) <= QLatin1Char('9')) || Text.at(i) == QLatin1Char(',')))
        ++i;
    const QStringView whole = Text.mid(start, i - start);
    if (!whole.contains(QLatin1Char(',')))
        return Text.toString();
    const QList<QStringView> groups = whole.split(QLatin1Char(','));
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const qsizetype n = groups.at(g).size();
        if (g == 0 ? (n < 1 || n > 3) : n != 3)
            return Text.toString();
    }
    QString out = Text.left(start).toString();
    for (const QStringView& g : groups)
        out += g;
    out += Text.mid(i);
    return out;
}

double ValGroupedDouble(QStringView Text)
{
    return ValDouble(WithoutGroupCommas(Text));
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
