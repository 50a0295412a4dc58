/*
 * Keeps the listed hours with their ticks in one vector, converts comma lists to ticks and back,
 * and compares the tick count with the limits.
 */
#include "output/PrintHourList.h"

#include "data/modUtilityString.h"

#include <QStringList>

PrintHourList::PrintHourList()
{
    for (std::int32_t h = 1; h <= 24; ++h)
        Hours.push_back({h, false});
}

void PrintHourList::Fill(const QString& CalcHours)
{
    Hours.clear();
    for (std::int32_t h = 1; h <= 24; ++h)
        if (modUtilityString::ListContains(CalcHours, QStringLiteral(","), h))
            Hours.push_back({h, false});
}

QString PrintHourList::TimeList() const
{
    QStringList out;
    for (const Hour& h : Hours)
        if (h.Ticked)
            out << QString::number(h.Value);
    return out.join(u',');
}

void PrintHourList::SetTimeList(const QString& List)
{
    // Each tick is overwritten, so earlier ones do not survive. With "9,30", hour 9 ends ticked if
    // listed, and 30 matches nothing.
    for (Hour& h : Hours)
        h.Ticked = modUtilityString::ListContains(List, QStringLiteral(","), h.Value);
}

int PrintHourList::TickedCount() const
{
    int n = 0;
    for (const Hour& h : Hours)
        n += h.Ticked ? 1 : 0;
    return n;
}

QString PrintHourList::CountWarning() const
{
    const int c = TickedCount();
    if (c >= mMin && c <= mMax)
        return QString();
    QString text = mMessage;
    // With limits 0 and 5 the default message becomes "時刻の選択数は 0～5 です。".
    text.replace(QStringLiteral("$"), QStringLiteral("%1～%2").arg(mMin).arg(mMax));
    return text;
}

QString PrintHourList::ItemText(std::int32_t Hour)
{
    return QString::number(Hour) + QStringLiteral("時");
}
