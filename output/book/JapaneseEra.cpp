/*
 * Turns a Gregorian date into its era, the year within it and formatted text. EraOf looks the date
 * up in a fixed table, EraYear counts from the year the era starts in, and Format walks the format
 * string one run of equal letters at a time, using both.
 */
#include "output/book/JapaneseEra.h"

#include <array>

namespace JapaneseEra {

namespace {

// Kept in ascending order of start, because EraOf takes the last entry that is not after the date.
const std::array<Era, 5>& eras()
{
    static const std::array<Era, 5> table{{
        {QDate(1868, 10, 23), u"明治", u'M'},
        {QDate(1912, 7, 30), u"大正", u'T'},
        {QDate(1926, 12, 25), u"昭和", u'S'},
        {QDate(1989, 1, 8), u"平成", u'H'},
        {QDate(2019, 5, 1), u"令和", u'R'},
    }};
    return table;
}

int run(const QString& format, int i, QChar c)
{
    int n = 0;
    while (i + n < format.size() && format[i + n].toLower() == c)
        ++n;
    return n;
}

} // namespace

const Era* EraOf(const QDate& date)
{
    if (!date.isValid())
        return nullptr;
    const Era* found = nullptr;
    for (const auto& era : eras())
        if (date >= era.start)
            found = &era;
    return found;
}

int EraYear(const QDate& date)
{
    const Era* era = EraOf(date);
    // Counted in calendar years: 2019-04-30 is 2019 - 1989 + 1 = 31, and the next day, in a new
    // era, is 1.
    return era ? date.year() - era->start.year() + 1 : 0;
}

QString Format(const QDate& date, const QString& format)
{
    const Era* era = EraOf(date);
    if (!era)
        return QString();
    const int year = EraYear(date);
    QString out;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        const int n = (c == u'g' || c == u'e' || c == u'y' || c == u'm' || c == u'd') ? run(format, i, c) : 0;
        if (n == 0) {
            out += format[i++];
            continue;
        }
        if (c == u'g') {
            const QString name = QString::fromUtf16(era->name);
            out += n >= 3 ? name : n == 2 ? name.left(1) : QString(QChar(era->letter));
        } else if (c == u'e') {
            // The first year reads 01 with two letters and 元 with one.
            out += n >= 2 ? QStringLiteral("%1").arg(year, 2, 10, QLatin1Char('0'))
                          : (year == 1 ? QStringLiteral("元") : QString::number(year));
        } else if (c == u'y') {
            // One or two letters give the last two digits, 2024 as 24.
            out += n >= 3 ? QString::number(date.year()) : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == u'm') {
            out += n >= 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) : QString::number(date.month());
        } else {
            out += n >= 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day());
        }
        i += n;
    }
    return out;
}

} // namespace JapaneseEra
