// Era dates of the cover: era boundaries, the first year, the format codes,
// and the cover's date choices.
#include "output/book/JapaneseEra.h"
#include "output/book/clsExportPrintExcelBook.h"

#include <gtest/gtest.h>

namespace {

// Each era change is checked from both sides where the table has both days: the new era's first
// day already counts as its year 1.
TEST(JapaneseEraTest, DatesAcrossEraBoundaries)
{
    const QString format = QStringLiteral("ggg e 年 m 月 d 日");
    struct Case
    {
        QDate date;
        const char* text;
    };
    // A year within an era is the calendar year less the year before the era began, so 1989 is 昭和
    // 64 (1989 - 1925) until January 7. Year 1 prints as 元, and a day before 明治 or a null QDate
    // gives an empty text.
    const Case cases[] = {
        {QDate(2025, 4, 1), "令和 7 年 4 月 1 日"},
        {QDate(2019, 5, 1), "令和 元 年 5 月 1 日"},
        {QDate(2019, 4, 30), "平成 31 年 4 月 30 日"},
        {QDate(1989, 1, 7), "昭和 64 年 1 月 7 日"},
        {QDate(1989, 1, 8), "平成 元 年 1 月 8 日"},
        {QDate(1926, 12, 25), "昭和 元 年 12 月 25 日"},
        {QDate(1912, 7, 29), "明治 45 年 7 月 29 日"},
        {QDate(1868, 10, 22), ""},
        {QDate(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JapaneseEra::Format(c.date, format), QString::fromUtf8(c.text)) << c.date.toString().toStdString();
    // The number of letters sets the form: ggg is the full era name, gg its first kanji, g its
    // Latin initial; ee pads the year to two digits.
    EXPECT_EQ(JapaneseEra::Format(QDate(2025, 4, 1), QStringLiteral("gge年mm月dd日(yyyy)")), "令7年04月01日(2025)");
    EXPECT_EQ(JapaneseEra::Format(QDate(2025, 4, 1), QStringLiteral("gee")), "R07");
}

TEST(CoverDateTest, ChoiceOfTodayAGivenDateOrNone)
{
    // Passed in rather than read from the clock, so choice 0 has a fixed result: 2026 - 2018 = 8.
    const QDate today(2026, 12, 12);
    struct Case
    {
        const char* why;
        int choice;
        const char *year, *month, *day;
        const char* text;
    };
    // The rows for 2 and -1 carry a valid date, so their empty text comes from the choice alone.
    const Case cases[] = {
        {"0: today", 0, "", "", "", "令和 8 年 12 月 12 日"},
        {"1: the given date", 1, "2020", "3", "31", "令和 2 年 3 月 31 日"},
        {"1: texts with blanks", 1, " 2019 ", "05", "1", "令和 元 年 5 月 1 日"},
        {"1: a year stored with its group comma", 1, "2,020", "3", "31", "令和 2 年 3 月 31 日"},
        {"1: no such day", 1, "2023", "2", "29", ""},
        {"1: empty items", 1, "", "", "", ""},
        {"2: no date", 2, "2020", "1", "1", ""},
        {"-1: no date", -1, "2020", "1", "1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsExportPrintExcelBook::CoverDate(c.choice, QString::fromUtf8(c.year), QString::fromUtf8(c.month),
                                                     QString::fromUtf8(c.day), today),
                  QString::fromUtf8(c.text))
            << c.why;
}

} // namespace
