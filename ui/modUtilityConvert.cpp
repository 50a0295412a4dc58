#include "ui/modUtilityConvert.h"

#include "data/modUtilityMath.h"
#include "platform/modNumberConversion.h"
#include "platform/widgets/NumberFormat.h"

#include <optional>
#include <stdexcept>

namespace modUtilityConvert {

QString ToNarrow(const QString& text)
{
    return modNumberConversion::Narrow(text);
}

int IntegerPlaces(const QString& Format)
{
    QString f = Format;
    f.remove(QLatin1Char('-'));
    f.remove(QLatin1Char(','));
    const qsizetype p = f.indexOf(QLatin1Char('.'));
    return int(p < 0 ? f.size() : p);
}

int DecimalPlaces(const QString& Format)
{
    QString f = Format;
    f.remove(QLatin1Char(','));
    const qsizetype p = f.indexOf(QLatin1Char('.'));
    return p < 0 ? 0 : int(f.size() - p - 1);
}

QString FormatNumberText(const QString& Text, const QString& Format)
{
    const QString format = QString(Format).remove(QLatin1Char('-'));
    if (const std::optional<double> number = modNumberConversion::ParseNumber(Text)) {
        // A negative value where the format allows none (a stored text; an
        // entry is refused before it gets here) shows as zero.
        return NumberFormat::Apply(*number < 0 && !Format.startsWith(QLatin1Char('-')) ? 0.0 : *number, format);
    }
    const QString text = ToNarrow(Text).trimmed();
    if (text.isEmpty())
        return QString();
    // A stored text that is not a number as a whole shows its leading number.
    if (text.startsWith(QLatin1Char('-')) && !Format.startsWith(QLatin1Char('-')))
        return NumberFormat::Apply(0.0, format);
    try {
        return NumberFormat::Apply(modUtilityMath::ValDouble(text), format);
    } catch (const std::overflow_error&) {
        return text; // beyond every number: left as typed
    }
}

} // namespace modUtilityConvert
