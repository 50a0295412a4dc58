/*
 * Turns the texts typed for design conditions into checked, rounded or clamped texts, builds the
 * display text of the calculation hours, and stores default values in the master data. The entry
 * functions work on strings and leave showing a message to the caller. Stepping the azimuth passes
 * through the same check as typing it, and the monthly minimum entry uses its clamp before
 * formatting.
 */
#include "pages/design/modDesignConditions.h"

#include "data/clsDataAccess.h"
#include "data/clsDataMaster.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "platform/modNumberConversion.h"
#include "ui/modNumberEntry.h"
#include "ui/modUtilityConvert.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace modDesignConditions {

// Joins runs of three or more consecutive hours and lists shorter ones singly: "9,10,11,14,15,25"
// gives "9～11, 14, 15時", as numbers above 24 are dropped. The list is not sorted, so "11,10,9"
// forms no run. With no hour left, the result is empty or the maximum-hour words alone.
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

// The two digits after the point are minutes: 35.30 is 35 + 0.30 * 100 / 60 = 35.5 degrees.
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

// A blank entry counts as 0. Result receives the refusal message or the formatted value; for
// OutOfRange it is left untouched, so the caller must not read it then.
AzimuthEntry CheckAzimuthCorrection(const QString& Text, QString& Result)
{
    const QString format = QString::fromLatin1(AzimuthCorrectionFormat);
    const QString text = modNumberConversion::Narrow(Text).trimmed().isEmpty() ? QStringLiteral("0") : Text;
    const std::optional<double> v = modNumberConversion::ParseNumber(text);
    if (!v) {
        Result = modNumberEntry::RefusalMessage(Text, format);
        return AzimuthEntry::Refused;
    }
    if (*v < AzimuthCorrectionMin || *v > AzimuthCorrectionMax)
        return AzimuthEntry::OutOfRange;
    // The format never writes a negative zero ("-0.04" gives "0.0").
    Result = modUtilityConvert::FormatNumberText(text, format);
    return AzimuthEntry::Accepted;
}

QString StepAzimuthCorrection(const QString& Text, int Step)
{
    // Text that is no number steps from 0. Clamping before the step makes a value beyond a limit
    // move back from that limit at once; clamping again afterwards keeps the result in range.
    // Within the limits, "12.3" with Step 1 gives 13.3.
    const double typed =
        std::clamp(modNumberConversion::ParseNumber(Text).value_or(0.0), AzimuthCorrectionMin, AzimuthCorrectionMax);
    const double v = std::clamp(modUtilityMath::RoundOff(typed, 1) + Step, AzimuthCorrectionMin, AzimuthCorrectionMax);
    QString formatted;
    CheckAzimuthCorrection(QString::number(v, 'f', 1), formatted);
    return formatted;
}

// The limits themselves, blanks and text that is no number come back unchanged, which lets
// EnterMonthAvgMinDB detect clamping by comparing texts.
QString ClampMonthAvgMinDB(const QString& Text)
{
    const std::optional<double> v = modNumberConversion::ParseNumber(Text);
    if (v && *v > 50.0)
        return QStringLiteral("50");
    if (v && *v < -50.0)
        return QStringLiteral("-50");
    return Text;
}

QString EnterMonthAvgMinDB(const QString& Text, QString& Refusal)
{
    const QString format = QString::fromLatin1(MonthAvgMinDBFormat);
    // Refusal is tested first, so the later steps see only accepted text. The caller tells a
    // refusal by a non-empty Refusal, not by the returned text.
    Refusal = modNumberEntry::RefusalMessage(Text, format);
    if (!Refusal.isEmpty())
        return Text;
    if (modNumberConversion::Narrow(Text).trimmed().isEmpty())
        return QString();
    if (const QString clamped = ClampMonthAvgMinDB(Text); clamped != Text)
        return clamped;
    // Plain entries with at most one decimal, such as "12", "12." or "-.5", stay as typed; others,
    // such as "12.34", go through the format.
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.?[0-9]?|\\.[0-9])$"));
    return plain.match(Text).hasMatch() ? Text : modUtilityConvert::FormatNumberText(Text, format);
}

QString ClampToRange(const QString& Text, double Lo, double Hi)
{
    const std::optional<double> v = modNumberConversion::ParseNumber(Text);
    // The limit is written in its short form, 24.0 as "24".
    if (v && *v > Hi)
        return QString::number(Hi);
    if (v && *v < Lo)
        return QString::number(Lo);
    return Text;
}

QString ClampHeatingContribution(const QString& Text)
{
    // Only the upper end is limited; negative numbers pass through.
    const std::optional<double> v = modNumberConversion::ParseNumber(Text);
    return v && *v > 100.0 ? QStringLiteral("100") : Text;
}

void StoreCalcConditionDefaults(clsDataMaster& Master, const QList<GeneralItemValue>& Values)
{
    DaoRecordset rs = Master.rs一般データ.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    // Closes the clone on every way out, including an exception from a row that fails.
    struct Closer {
        DaoRecordset& rs;
        ~Closer() { rs.Close(); }
    } closer{rs};
    for (const GeneralItemValue& item : Values) {
        rs.Seek(QStringLiteral("="), item.first);
        // Seek on the index decides between adding and editing, so an ID listed twice ends with
        // its last value in a single row.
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
