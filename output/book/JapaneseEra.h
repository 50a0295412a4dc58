#pragma once
// Japanese era dates from the program's own era table (明治 from
// 1868-10-23, 大正 1912-07-30, 昭和 1926-12-25, 平成 1989-01-08, 令和
// 2019-05-01).
//
// Format codes, as in spreadsheet date formats: "ggg" era name (令和), "gg"
// its first character (令), "g" its letter (R), "e" era year (the first year
// of an era reads 元, as Japanese documents write it), "ee" era year in two
// digits, "yyyy" the Western year, "m"/"mm" month, "d"/"dd" day; any other
// character is copied. A date before the first era or an invalid date gives
// "".

#include <QDate>
#include <QString>

namespace JapaneseEra {

struct Era
{
    QDate start;
    const char16_t* name;
    char16_t letter;
};

// The era of a date; nullptr before the first era or for an invalid date.
const Era* EraOf(const QDate& date);
// The year within its era (1 for the first), 0 when there is no era.
int EraYear(const QDate& date);
QString Format(const QDate& date, const QString& format);

} // namespace JapaneseEra
