#include "platform/widgets/NumberFormat.h"

#include "platform/modNumberConversion.h"

#include <optional>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace NumberFormat {

namespace {

// The decimal digits of |value| with 15 significant digits, as an integer
// digit string and a count of decimals: 2.675 gives ("2675", 3).
void decimalDigits(double value, QString& digits, int& decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf: d.dddddddddddddde[+-]xx, fifteen significant digits
    QString mantissa;
    mantissa += QLatin1Char(buf[0]);
    int i = 2;
    while (buf[i] && buf[i] != 'e')
        mantissa += QLatin1Char(buf[i++]);
    const int exponent = std::atoi(buf + i + 1);
    // |value| = mantissa * 10^(exponent - 14)
    decimals = int(mantissa.size()) - 1 - exponent;
    digits = mantissa;
    if (decimals < 0) {
        digits += QString(-decimals, QLatin1Char('0'));
        decimals = 0;
    }
}

// Adds one to a digit string.
QString incremented(QString digits)
{
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    return digits;
}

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

    QString digits;
    int decimals = 0;
    decimalDigits(value, digits, decimals);
    // Round half away from zero at maxDec decimals.
    if (decimals > maxDec) {
        const int drop = decimals - maxDec;
        QString kept = digits.left(digits.size() - drop);
        const bool up = digits.at(digits.size() - drop) >= QLatin1Char('5');
        if (kept.isEmpty())
            kept = QStringLiteral("0");
        digits = up ? incremented(kept) : kept;
        decimals = maxDec;
    }
    // Split into whole and decimal digits.
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - decimals);
    QString frac = digits.mid(digits.size() - decimals);
    while (frac.size() < maxDec)
        frac += QLatin1Char('0');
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
