/*
 * Keeps 24 flags, hour h at index h - 1, and converts them to and from a comma list. CountWarning
 * compares the number of set flags with the limits; nothing here enforces those limits when hours
 * are checked.
 */
#include "pages/design/CalcTimeSelection.h"

#include "data/modUtilityString.h"

#include <QStringList>

QString CalcTimeSelection::TimeList() const
{
    QStringList hours;
    for (int h = 1; h <= HourCount; ++h) {
        if (m_checked[size_t(h - 1)])
            hours << QString::number(h);
    }
    return hours.join(QLatin1Char(','));
}

void CalcTimeSelection::SetTimeList(const QString& List)
{
    // Every flag is reassigned, so the list replaces the earlier selection and an empty one is not
    // merged with it.
    for (int h = 1; h <= HourCount; ++h)
        m_checked[size_t(h - 1)] = modUtilityString::ListContains(List, QStringLiteral(","), h);
}

bool CalcTimeSelection::Checked(int Hour) const
{
    return Hour >= 1 && Hour <= HourCount && m_checked[size_t(Hour - 1)];
}

void CalcTimeSelection::SetChecked(int Hour, bool Checked)
{
    if (Hour >= 1 && Hour <= HourCount)
        m_checked[size_t(Hour - 1)] = Checked;
}

void CalcTimeSelection::CheckAll()
{
    m_checked.fill(true);
}

bool CalcTimeSelection::AllChecked() const
{
    return CheckedCount() == HourCount;
}

int CalcTimeSelection::CheckedCount() const
{
    int n = 0;
    for (bool c : m_checked)
        n += c ? 1 : 0;
    return n;
}

void CalcTimeSelection::Reset()
{
    m_checked.fill(false);
    m_min = 0;
    m_max = 5;
    m_message = QStringLiteral("時刻の選択数は $ です。");
}

QString CalcTimeSelection::CountWarning() const
{
    const int n = CheckedCount();
    if (n >= m_min && n <= m_max)
        return QString();
    QString text = m_message;
    // replace changes its string in place, so it works on a copy and m_message keeps its "$".
    // Seven hours under the defaults give "時刻の選択数は 0～5 です。".
    return text.replace(QLatin1Char('$'), QStringLiteral("%1～%2").arg(m_min).arg(m_max));
}
