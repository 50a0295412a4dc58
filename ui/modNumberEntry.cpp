#include "ui/modNumberEntry.h"

#include "data/modUtilityMath.h"
#include "platform/modNumberConversion.h"
#include "ui/modUtilityConvert.h"

#include <cmath>
#include <optional>

namespace modNumberEntry {

namespace {

// The typed text as quoted in a message: whole, only trimmed.
QString quoted(const QString& Text)
{
    return Text.trimmed();
}

bool isBlank(const QString& Text)
{
    return modNumberConversion::Narrow(Text).trimmed().isEmpty();
}

} // namespace

QString NotANumberMessage(const QString& Text)
{
    if (isBlank(Text) || modNumberConversion::ParseNumber(Text))
        return QString();
    return QStringLiteral("「%1」は数値ではありません。元の値のままです。").arg(quoted(Text));
}

QString RefusalMessage(const QString& Text, const QString& Format)
{
    if (QString message = NotANumberMessage(Text); !message.isEmpty())
        return message;
    const std::optional<double> number = modNumberConversion::ParseNumber(Text);
    if (!number)
        return QString();
    const double value = *number;
    if (value < 0 && !Format.startsWith(QLatin1Char('-')))
        return QStringLiteral("「%1」: 負の数値は入力できません。元の値のままです。").arg(quoted(Text));
    // The value as the field shows it (rounded to its decimal places, as
    // modUtilityConvert::FormatNumberText writes it) must have no more integer digits than the field
    // has places.
    const int places = modUtilityConvert::IntegerPlaces(Format);
    if (places > 0) {
        const double limit = std::pow(10.0, places);
        if (std::fabs(value) >= limit
            || modUtilityMath::RoundOff(std::fabs(value), modUtilityConvert::DecimalPlaces(Format)) >= limit)
            return QStringLiteral("「%1」は桁数が多すぎます（整数部 %2 桁まで）。元の値のままです。")
                .arg(quoted(Text))
                .arg(places);
    }
    return QString();
}

QString ZeroMessage(const QString& Text, const QString& Format, const QString& Name)
{
    const std::optional<double> number = modNumberConversion::ParseNumber(Text);
    if (!number)
        return QString();
    if (*number == 0.0)
        return QStringLiteral("「%1」: %2に 0 は入力できません。元の値のままです。").arg(quoted(Text), Name);
    const int decimals = modUtilityConvert::DecimalPlaces(Format);
    if (modUtilityMath::RoundOff(std::fabs(*number), decimals) != 0.0)
        return QString();
    return QStringLiteral("「%1」は小数 %2 桁に丸めると 0 になります。%3に 0 は入力できません。元の値のままです。")
        .arg(quoted(Text))
        .arg(decimals)
        .arg(Name);
}

QString FractionMessage(const QString& Text, const QString& Name)
{
    const std::optional<double> number = modNumberConversion::ParseNumber(Text);
    if (!number || !std::isfinite(*number) || std::trunc(*number) == *number)
        return QString();
    return QStringLiteral("「%1」: %2には小数は入力できません。元の値のままです。").arg(quoted(Text), Name);
}

QString RequiredMessage(const QString& Name)
{
    return QStringLiteral("%1は空にできません。元の値のままです。").arg(Name);
}

QString BoundedMessage(const QString& Name, const QString& Range, const QString& Shown)
{
    return QStringLiteral("%1は %2 の範囲です。%3 にしました。").arg(Name, Range, Shown);
}

QString OutOfRangeMessage(const QString& Name, const QString& Range)
{
    return QStringLiteral("%1は %2 の範囲です。元の値のままです。").arg(Name, Range);
}

} // namespace modNumberEntry
