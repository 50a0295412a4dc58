#include "platform/widgets/NumberFormat.h"

#include "platform/modNumberConversion.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace NumberFormat {

namespace {

// A decimal number as a digit string and the power of ten of its last
// digit: ("2675", -3) is 2.675.
struct DecimalDigits {
    std::string digits;
    int lastPlace = 0;
};

// The shortest decimal that reads back as |value| (a finite value).
DecimalDigits shortestDecimal(double value)
{
    char buf[64];
    const std::to_chars_result written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    // buf: d[.ddd]e[+-]xx
    DecimalDigits d;
    const char* p = buf;
    for (; p != written.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digits.push_back(*p);
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent);
    d.lastPlace = exponent - int(d.digits.size()) + 1;
    return d;
}

// The number rounded half away from zero at the power of ten place: the
// digits finer than place are dropped, and the last kept digit goes up by
// one when the first dropped digit is 5 or more. A number wholly below half
// a unit of place becomes zero.
DecimalDigits roundedAt(DecimalDigits d, int place)
{
    if (d.lastPlace >= place)
        return d;
    const qsizetype drop = qsizetype(place) - d.lastPlace;
    const qsizetype size = qsizetype(d.digits.size());
    if (drop > size || (drop == size && d.digits.front() < '5'))
        return {std::string(1, '0'), place};
    const bool up = d.digits[std::size_t(size - drop)] >= '5';
    d.digits.resize(std::size_t(size - drop));
    d.lastPlace = place;
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9')
            d.digits[--i] = '0';
        if (i == 0)
            d.digits.insert(d.digits.begin(), '1');
        else
            ++d.digits[i - 1];
    }
    return d;
}

// The significant digits a double holds: what lies beyond the 15th is the
// noise of its binary form (100.49999999999999 is the 100.5 of a
// calculation).
constexpr int SignificantDigits = 15;

} // namespace

QString Apply(double value, const QString& format)
{
    QString fmt = format;
    fmt.remove(QLatin1Char('-'));
    const qsizetype point = fmt.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? fmt : fmt.left(point);
    const QString decPart = point < 0 ? QString() : fmt.mid(point + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minIntDigits = int(intPart.count(QLatin1Char('0')));
    int maxDec = 0, minDec = 0;
    for (QChar c : decPart) {
        if (c == QLatin1Char('0')) {
            ++maxDec;
            minDec = maxDec;
        } else if (c == QLatin1Char('#')) {
            ++maxDec;
        }
    }
    if (!std::isfinite(value))
        value = 0;

    // The value in decimal, its noise beyond 15 significant digits taken
    // away first where the format shows no digit beyond the 15th (a format
    // that shows more, as "#,##0" does for 1234567890123456, shows the
    // value's own digits), then rounded half away from zero at the format's
    // last place.
    DecimalDigits d = value == 0 ? DecimalDigits{"0", 0} : shortestDecimal(value);
    const int fifteenthPlace = d.lastPlace + int(d.digits.size()) - SignificantDigits;
    if (-maxDec >= fifteenthPlace)
        d = roundedAt(d, fifteenthPlace);
    d = roundedAt(d, -maxDec);
    // The digits as a whole number of units of the last place.
    QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    digits += QString(d.lastPlace + maxDec, QLatin1Char('0'));
    // Split into whole and decimal digits.
    while (digits.size() <= maxDec)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - maxDec);
    QString frac = digits.mid(digits.size() - maxDec);
    while (frac.size() > minDec && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Whole digits without leading zeros, then padded to the format's "0"s.
    qsizetype firstNonZero = 0;
    while (firstNonZero < whole.size() && whole.at(firstNonZero) == QLatin1Char('0'))
        ++firstNonZero;
    whole = whole.mid(firstNonZero);
    while (whole.size() < minIntDigits)
        whole.prepend(QLatin1Char('0'));
    if (grouping && whole.size() > 3) {
        QString grouped;
        const qsizetype n = whole.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += QLatin1Char(',');
            grouped += whole.at(i);
        }
        whole = grouped;
    }
    bool isZero = true;
    for (QChar c : whole + frac)
        if (c != QLatin1Char('0') && c != QLatin1Char(','))
            isZero = false;
    QString out;
    if (value < 0 && !isZero)
        out += QLatin1Char('-');
    out += whole;
    if (point >= 0)
        out += QLatin1Char('.') + frac;
    return out;
}

bool ParseDisplayNumber(const QString& text, double* value)
{
    const std::optional<double> number = modNumberConversion::ParseNumber(text);
    if (number && value)
        *value = *number;
    return number.has_value();
}

} // namespace NumberFormat
