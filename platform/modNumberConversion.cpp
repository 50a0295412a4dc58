#include "platform/modNumberConversion.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace modNumberConversion {

namespace {

locale_t cLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool isSkipped(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

} // namespace

double LeadingNumber(QStringView text)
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

double RoundHalfEven(double v)
{
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::int32_t CLng(double Value)
{
    if (!std::isfinite(Value))
        throw std::overflow_error("Overflow");
    const double r = RoundHalfEven(Value);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<std::int32_t>(r);
}

std::int32_t ValLongClamped(QStringView Text)
{
    const double v = LeadingNumber(Text);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (v <= lo)
        return std::numeric_limits<std::int32_t>::min();
    if (v >= hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(RoundHalfEven(v));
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

QString Narrow(QStringView Text)
{
    QString out = Text.toString();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

std::optional<double> ParseNumber(QStringView Text)
{
    const QString plain = WithoutGroupCommas(Narrow(Text).trimmed());
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    const double value = strtod_l(plain.toLatin1().constData(), nullptr, cLocale());
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace modNumberConversion
