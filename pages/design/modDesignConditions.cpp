#include "pages/design/modDesignConditions.h"

#include "data/clsDataAccess.h"
#include "data/clsDataMaster.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"

#include <algorithm>
#include <cmath>

namespace modDesignConditions {

QString CalcHoursText(const QString& HourList, bool WithMaxHour)
{
    std::int32_t count = 0;
    const std::vector<std::int32_t> numbers = modUtilityString::SplitToLong(HourList, QStringLiteral(","), count);
    QList<std::int32_t> hours;
    for (std::int32_t i = 0; i < count; ++i) {
        if (numbers[size_t(i)] <= 24)
            hours << numbers[size_t(i)];
    }

    QStringList items;
    for (int i = 0; i < hours.size();) {
        int last = i;
        while (last + 1 < hours.size() && hours[last + 1] == hours[last] + 1)
            ++last;
        const int length = last - i + 1;
        if (length >= 3) {
            items << QStringLiteral("%1～%2").arg(hours[i]).arg(hours[last]);
        } else {
            for (int k = i; k <= last; ++k)
                items << QString::number(hours[k]);
        }
        i = last + 1;
    }
    QString text = items.join(QStringLiteral(", "));
    if (!text.isEmpty())
        text += QStringLiteral("時");
    if (WithMaxHour)
        text += text.isEmpty() ? QStringLiteral("最大時刻") : QStringLiteral(", 最大時刻");
    return text;
}

double DegreesMinutesToDecimal(double DegreesMinutes)
{
    const double whole = std::floor(DegreesMinutes);
    return whole + (DegreesMinutes - whole) * 100.0 / 60.0;
}

QString AzimuthCorrectionRangeMessage()
{
    return QStringLiteral("方位角補正値の入力範囲は、%1～%2 です。")
        .arg(QString::number(AzimuthCorrectionMin, 'f', 1), QString::number(AzimuthCorrectionMax, 'f', 1));
}

namespace {

double leadingNumber(const QString& Text)
{
    try {
        return modUtilityMath::ValDouble(Text);
    } catch (const std::overflow_error&) {
        // A number beyond any range is out of every bound below.
        return Text.trimmed().startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    }
}

} // namespace

bool AcceptAzimuthCorrection(const QString& Text, QString& Formatted)
{
    const double v = leadingNumber(Text);
    if (v < AzimuthCorrectionMin || v > AzimuthCorrectionMax)
        return false;
    Formatted = QString::number(modUtilityMath::RoundOff(v, 1), 'f', 1);
    if (Formatted == QStringLiteral("-0.0"))
        Formatted = QStringLiteral("0.0");
    return true;
}

QString StepAzimuthCorrection(const QString& Text, int Step)
{
    const double typed = std::clamp(leadingNumber(Text), AzimuthCorrectionMin, AzimuthCorrectionMax);
    const double v = std::clamp(modUtilityMath::RoundOff(typed, 1) + Step, AzimuthCorrectionMin, AzimuthCorrectionMax);
    QString formatted;
    AcceptAzimuthCorrection(QString::number(v, 'f', 1), formatted);
    return formatted;
}

QString ClampMonthAvgMinDB(const QString& Text)
{
    const double v = leadingNumber(Text);
    if (v > 50.0)
        return QStringLiteral("50");
    if (v < -50.0)
        return QStringLiteral("-50");
    return Text;
}

QString ClampToRange(const QString& Text, double Lo, double Hi)
{
    const double v = leadingNumber(Text);
    if (v > Hi)
        return QString::number(Hi);
    if (v < Lo)
        return QString::number(Lo);
    return Text;
}

QString ClampHeatingContribution(const QString& Text)
{
    return leadingNumber(Text) > 100.0 ? QStringLiteral("100") : Text;
}

void StoreCalcConditionDefaults(clsDataMaster& Master, const QList<GeneralItemValue>& Values)
{
    DaoRecordset rs = Master.rs一般データ.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    struct Closer {
        DaoRecordset& rs;
        ~Closer() { rs.Close(); }
    } closer{rs};
    for (const GeneralItemValue& item : Values) {
        rs.Seek(QStringLiteral("="), item.first);
        if (rs.NoMatch()) {
            rs.AddNew();
            rs.SetValue(QStringLiteral("ID"), DaoValue(item.first));
        } else {
            rs.Edit();
        }
        rs.SetValue(QStringLiteral("Value"), DaoValue(item.second));
        rs.Update();
        // Marked at every row, so that rows already written reach the file
        // even when a later row fails.
        Master.DataAccess().SetModified(true);
    }
}

} // namespace modDesignConditions
