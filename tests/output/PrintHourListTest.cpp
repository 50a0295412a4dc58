// The print hour pickers' lists: which hours are offered, how a comma list
// ticks and reads back, and the count check.

#include "output/PrintHourList.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
QString Offered(const PrintHourList& l)
{
    QStringList out;
    for (const auto& h : l.Hours)
        out << PrintHourList::ItemText(h.Value);
    return out.join(u' ');
}
} // namespace

TEST(PrintHourList, OfferedHoursAndTicks)
{
    PrintHourList l;
    EXPECT_EQ(l.Hours.size(), 24u);
    EXPECT_EQ(l.TimeList(), QString());

    l.Fill(QStringLiteral("12,9,25"));
    EXPECT_EQ(Offered(l), QString::fromUtf8("9時 12時")); // ascending; 25 ignored

    l.Fill(QStringLiteral("8,9,10,11,12,13,14,15,16,17,18"));
    // Print hours that are no longer calculation hours are dropped; "9, 12"
    // with a blank holds 9 but not " 12".
    l.SetTimeList(QStringLiteral("7,9,16"));
    EXPECT_EQ(l.TimeList(), QStringLiteral("9,16"));
    l.SetTimeList(QStringLiteral("9, 12"));
    EXPECT_EQ(l.TimeList(), QStringLiteral("9"));

    l.Fill(QString());
    EXPECT_TRUE(l.Hours.empty());
    EXPECT_EQ(l.CountWarning(), QString()); // 0 ticked within 0-5
}

TEST(PrintHourList, CountLimits)
{
    PrintHourList l;
    l.SetTimeList(QStringLiteral("1,2,3,4,5,6"));
    EXPECT_EQ(l.CountWarning(), QString::fromUtf8("時刻の選択数は 0～5 です。"));

    l.SetMaxSelectCount(4);
    l.SetMessage(QString::fromUtf8("冷房での選択数は $ です。範囲内になるように選択してください。"));
    l.SetTimeList(QStringLiteral("9,12,14,16,18"));
    EXPECT_EQ(l.CountWarning(), QString::fromUtf8("冷房での選択数は 0～4 です。範囲内になるように選択してください。"));
    l.SetTimeList(QStringLiteral("9,12,14,16"));
    EXPECT_EQ(l.CountWarning(), QString());

    l.SetMaxSelectCount(0);
    EXPECT_EQ(l.MaxSelectCount(), 1);
    l.SetMaxSelectCount(-3);
    EXPECT_EQ(l.MaxSelectCount(), 1);
    l.SetMinSelectCount(3); // larger than the maximum: every count fails
    for (const char* list : {"", "9", "9,12,14"}) {
        l.SetTimeList(QString::fromUtf8(list));
        EXPECT_FALSE(l.CountWarning().isEmpty()) << list;
    }
}
