// The number formatter against decimal arithmetic: every number format the
// program's sources and its book template use, applied to values across
// magnitudes (1E-300 to beyond 1E15), exact halves at each place, negatives
// and zero, reads back as the value rounded half away from zero to the
// format's places.
#include "platform/widgets/NumberFormat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// A decimal number: |x| = digits × 10^-scale, digits without leading zeros
// ("" for zero).
struct Dec {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

Dec canonical(Dec d)
{
    const std::size_t nonZero = d.digits.find_first_not_of('0');
    d.digits = nonZero == std::string::npos ? std::string() : d.digits.substr(nonZero);
    while (!d.digits.empty() && d.scale > 0 && d.digits.back() == '0') {
        d.digits.pop_back();
        --d.scale;
    }
    if (d.digits.empty()) {
        d.scale = 0;
        d.negative = false;
    }
    return d;
}

bool operator==(const Dec& a, const Dec& b)
{
    const Dec x = canonical(a), y = canonical(b);
    return x.negative == y.negative && x.digits == y.digits && x.scale == y.scale;
}

std::string show(const Dec& a)
{
    const Dec d = canonical(a);
    return (d.negative ? "-" : "") + (d.digits.empty() ? std::string("0") : d.digits) + "e-" +
           std::to_string(d.scale);
}

// A plain or exponent decimal text ("-1.25", "4.5e-300") as a decimal.
Dec decimalOf(const QString& text)
{
    Dec d;
    QString t = text;
    if (t.startsWith(QLatin1Char('-'))) {
        d.negative = true;
        t.remove(0, 1);
    }
    int exponent = 0;
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        exponent = t.mid(e + 1).toInt();
        t.truncate(e);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        d.scale = int(t.size() - point - 1);
        t.remove(point, 1);
    }
    d.digits = t.toStdString();
    d.scale -= exponent;
    if (d.scale < 0) {
        d.digits.append(std::size_t(-d.scale), '0');
        d.scale = 0;
    }
    return canonical(d);
}

// The shortest decimal that reads back as the double, as Qt writes it.
Dec decimalOf(double v)
{
    Dec d = decimalOf(QString::number(v, 'e', QLocale::FloatingPointShortest));
    d.negative = std::signbit(v) && !d.digits.empty();
    return d;
}

// The sum of two digit strings.
std::string plus(const std::string& a, const std::string& b)
{
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        sum.insert(sum.begin(), char('0' + (x + y + carry) % 10));
        carry = (x + y + carry) / 10;
    }
    return sum;
}

// |d| rounded half away from zero to `places` decimals (negative places
// round to tens, hundreds...): half a unit of the place added to the
// magnitude, then the finer digits cut off.
Dec roundedHalfAway(Dec d, int places)
{
    d = canonical(d);
    if (d.scale <= places || d.digits.empty())
        return d;
    const int cut = d.scale - places;
    std::string half(std::size_t(cut), '0');
    half.front() = '5';
    std::string sum = plus(d.digits, half);
    sum = sum.size() > std::size_t(cut) ? sum.substr(0, sum.size() - std::size_t(cut)) : std::string();
    d.digits = sum + (places < 0 ? std::string(std::size_t(-places), '0') : std::string());
    d.scale = std::max(places, 0);
    return canonical(d);
}

// The number of significant digits of a decimal.
int significantDigits(const Dec& d)
{
    return int(canonical(d).digits.size());
}

// The value's decimal as the formatter is to round it: the shortest decimal
// of the double, its digits beyond the 15th significant one taken as binary
// noise (rounded away first) unless the format shows them; then rounded to
// the format's places.
Dec expectedRounding(double v, int places)
{
    Dec d = decimalOf(v);
    const int n = significantDigits(d);
    // The place of the 15th significant digit, as a count of decimals.
    const int fifteenthDecimals = d.scale - (n - 15);
    if (n > 15 && places <= fifteenthDecimals)
        d = roundedHalfAway(d, fifteenthDecimals);
    return roundedHalfAway(d, places);
}

struct FormatShape {
    bool grouping = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool point = false;
};

FormatShape shapeOf(const QString& format)
{
    FormatShape s;
    const QString f = QString(format).remove(QLatin1Char('-'));
    const qsizetype point = f.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? f : f.left(point);
    s.point = point >= 0;
    s.grouping = whole.contains(QLatin1Char(','));
    s.minInt = int(whole.count(QLatin1Char('0')));
    if (s.point) {
        const QString dec = QString(f.mid(point + 1)).remove(QLatin1Char(','));
        s.maxDec = int(dec.size());
        s.minDec = int(dec.lastIndexOf(QLatin1Char('0')) + 1);
    }
    return s;
}

// Reads back a formatted text and checks its form against the format: a
// "-" only before a non-zero number, "," every three whole digits when the
// format groups, the format's "0" places filled. Empty when malformed.
std::optional<Dec> readBack(const QString& text, const FormatShape& s)
{
    QString t = text;
    Dec d;
    if (t.startsWith(QLatin1Char('-'))) {
        d.negative = true;
        t.remove(0, 1);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if ((point >= 0) != s.point)
        return std::nullopt;
    QString whole = point < 0 ? t : t.left(point);
    const QString frac = point < 0 ? QString() : t.mid(point + 1);
    if (s.grouping) {
        const QStringList groups = whole.split(QLatin1Char(','));
        for (qsizetype i = 0; i < groups.size(); ++i)
            if ((i > 0 && groups[i].size() != 3) || (i == 0 && groups.size() > 1 && groups[0].size() > 3) ||
                (i == 0 && groups[0].isEmpty() && groups.size() > 1))
                return std::nullopt;
        whole.remove(QLatin1Char(','));
    }
    if (whole.size() < s.minInt || frac.size() < s.minDec || frac.size() > s.maxDec)
        return std::nullopt;
    if (whole.size() > std::max(s.minInt, 1) && whole.startsWith(QLatin1Char('0')))
        return std::nullopt;
    for (QChar c : whole + frac)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    d.digits = (whole + frac).toStdString();
    d.scale = int(frac.size());
    if (d.negative && canonical(d).digits.empty())
        return std::nullopt; // a negative zero
    return canonical(d);
}

// The number formats of the program: the format literals of its sources
// (and each without its groups, as the grids apply them) and the formats of
// its book template.
QStringList programFormats()
{
    QSet<QString> formats;
    const QDir source(QStringLiteral(KEL_SOURCE_DIR));
    const QRegularExpression literal(QStringLiteral(R"re("(-?[#0][#0,]*(?:\.[#0,]+)?)")re"));
    for (const char* folder : {"app", "calc", "data", "model", "output", "pages", "platform", "ui"}) {
        QDirIterator it(source.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& m : literal.globalMatch(text))
                formats << m.captured(1);
        }
    }
    QFile book(source.filePath(QStringLiteral("resources/book/PrintBook.xml")));
    if (book.open(QIODevice::ReadOnly)) {
        const QRegularExpression attribute(QStringLiteral(R"re(format="([^"]+)")re"));
        for (const QRegularExpressionMatch& m : attribute.globalMatch(QString::fromUtf8(book.readAll())))
            formats << m.captured(1);
    }
    const QSet<QString> found = formats;
    for (const QString& f : found)
        formats << QString(f).remove(QLatin1Char(',')).remove(QLatin1Char('-'));
    QStringList list(formats.begin(), formats.end());
    list.sort();
    return list;
}

double parsed(const std::string& text)
{
    return QString::fromStdString(text).toDouble();
}

// Values across magnitudes: random decimals of 1 to 17 significant digits
// from 1E-300 to 1E15 and a little beyond, random doubles, exact halves at
// each decimal place, halves of the 15-digit range, the ends of the double
// range; each also negated, and both zeros.
std::vector<double> sampleValues()
{
    std::mt19937_64 random(54);
    std::vector<double> values{0.0,     -0.0,    0.004,  0.04,   0.00004, 0.0006, 1e-300, 5e-324,
                               1e15,    1e16,    1e20,   1e22,   123456789012345.67,  1234567890123456.0,
                               9007199254740993.0, std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(), 2.675, 1.005, 0.285, 999.95, 0.0005,
                               0.00049999999999999, 1.0049999999999997};
    std::uniform_int_distribution<int> digitCount(1, 17), digit(0, 9), exponent(-300, 16), smallExponent(-8, 16);
    for (int i = 0; i < 3000; ++i) {
        std::string digits;
        const int n = digitCount(random);
        for (int k = 0; k < n; ++k)
            digits += char('0' + digit(random));
        digits[0] = char('1' + digit(random) % 9);
        const int e = i % 2 ? exponent(random) : smallExponent(random);
        values.push_back(parsed(digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(e)));
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1000; ++i)
        values.push_back(unit(random) * std::pow(10.0, smallExponent(random)));
    // Exact halves: n.ddd5 with the 5 one place beyond 0 to 6 decimals.
    std::uniform_int_distribution<long long> whole(0, 999999);
    for (int place = 0; place <= 6; ++place)
        for (int i = 0; i < 40; ++i) {
            std::string frac;
            for (int k = 0; k < place; ++k)
                frac += char('0' + digit(random));
            const long long w = i < 10 ? i % 2 : whole(random);
            values.push_back(parsed(std::to_string(w) + "." + frac + "5"));
        }
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i)
        values.push_back(-values[i]);
    return values;
}

TEST(NumberFormatRounding, EveryProgramFormatRoundsEveryMagnitudeHalfAwayFromZero)
{
    const QStringList formats = programFormats();
    for (const char* known : {"#,##0", "##,##0", "#,##0.000", "#0.0", "-#,###,##0", "0.0000", "-#0.0", "###,##0.0"})
        ASSERT_TRUE(formats.contains(QLatin1String(known))) << known << " not found in the sources";
    const std::vector<double> values = sampleValues();
    int failures = 0;
    for (const QString& format : formats) {
        const FormatShape shape = shapeOf(format);
        for (double v : values) {
            const QString text = NumberFormat::Apply(v, format);
            const Dec expected = expectedRounding(v, shape.maxDec);
            const std::optional<Dec> got =
                text.isEmpty() && shape.minInt == 0 && !shape.point ? std::optional<Dec>(Dec{}) : readBack(text, shape);
            if (!got || !(*got == expected)) {
                ADD_FAILURE() << format.toStdString() << " of " << QString::number(v, 'g', 17).toStdString()
                              << " gives \"" << text.toStdString() << "\", expected " << show(expected);
                if (++failures > 20)
                    return;
            }
        }
    }
}

TEST(NumberFormatRounding, ValuesFinerThanTheLastPlaceRoundToIt)
{
    struct Case {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {0.004, "##,##0", "0"},
        {0.04, "##,##0", "0"},
        {-0.04, "##,##0", "0"},
        {0.5, "##,##0", "1"},
        {-0.5, "##,##0", "-1"},
        {0.00004, "#,##0.000", "0.000"},
        {0.0006, "#,##0.000", "0.001"},
        {0.0005, "#,##0.000", "0.001"},
        {0.00049999999999999, "#,##0.000", "0.000"},
        {-0.0006, "#,##0.000", "-0.001"},
        {1e-300, "#0.0", "0.0"},
        {-1e-300, "#0.0", "0.0"},
        {5e-324, "0.0000", "0.0000"},
        {0.04, "####", ""},
        {0.6, "##", "1"},
        {9.9996, "#0.000", "10.000"},
        {999999.5, "#,##0", "1,000,000"},
        // The noise of a binary value goes, the digits a format shows stay.
        {1.0049999999999997, "0.00", "1.01"},
        {1234567890123456.0, "#,##0", "1,234,567,890,123,456"},
        {123456789012345.67, "#,##0.00", "123,456,789,012,345.67"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::Apply(c.value, QString::fromLatin1(c.format)).toStdString(), c.text)
            << c.value << " " << c.format;
    EXPECT_EQ(NumberFormat::Apply(1e300, QStringLiteral("0")), QLatin1Char('1') + QString(300, QLatin1Char('0')));
}

} // namespace
