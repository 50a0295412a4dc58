#include "ui/modNumberEntry.h"

#include "ui/EntryRuling.h"

#include "data/modUtilityMath.h"
#include "platform/modNumberConversion.h"
#include "ui/modUtilityConvert.h"

#include <cmath>
#include <optional>

namespace modNumberEntry {

namespace {

bool isBlank(const QString& Text)
{
    return modNumberConversion::Narrow(Text).trimmed().isEmpty();
}

} // namespace

EntryRuling NotANumber(const QString& Text)
{
    if (isBlank(Text) || modNumberConversion::ParseNumber(Text))
        return {};
    return EntryRuling::NotANumber(Text);
}

EntryRuling Refusal(const QString& Text, const QString& Format)
{
    if (EntryRuling ruling = NotANumber(Text); !ruling.IsNone())
        return ruling;
    const std::optional<double> number = modNumberConversion::ParseNumber(Text);
    if (!number)
        return {};
    const double value = *number;
    if (value < 0 && !Format.startsWith(QLatin1Char('-')))
        return EntryRuling::Negative(Text);
    // The value as the field shows it (rounded to its decimal places, as
    // modUtilityConvert::FormatNumberText writes it) must have no more integer digits than the field
    // has places.
    const int places = modUtilityConvert::IntegerPlaces(Format);
    if (places > 0) {
        const double limit = std::pow(10.0, places);
        if (std::fabs(value) >= limit
            || modUtilityMath::RoundOff(std::fabs(value), modUtilityConvert::DecimalPlaces(Format)) >= limit)
            return EntryRuling::TooManyDigits(Text, places);
    }
    return {};
}

EntryRuling ZeroRefusal(const QString& Text, const QString& Format, const QString& Name)
{
    const std::optional<double> number = modNumberConversion::ParseNumber(Text);
    if (!number)
        return {};
    if (*number == 0.0)
        return EntryRuling::Zero(Text, Name);
    const int decimals = modUtilityConvert::DecimalPlaces(Format);
    if (modUtilityMath::RoundOff(std::fabs(*number), decimals) != 0.0)
        return {};
    return EntryRuling::RoundsToZero(Text, decimals, Name);
}

EntryRuling FractionRefusal(const QString& Text, const QString& Name)
{
    const std::optional<double> number = modNumberConversion::ParseNumber(Text);
    if (!number || !std::isfinite(*number) || std::trunc(*number) == *number)
        return {};
    return EntryRuling::Fraction(Text, Name);
}

QString RefusalMessage(const QString& Text, const QString& Format)
{
    return Refusal(Text, Format).Message();
}

QString RequiredMessage(const QString& Name)
{
    return EntryRuling::Required(Name).Message();
}

} // namespace modNumberEntry
