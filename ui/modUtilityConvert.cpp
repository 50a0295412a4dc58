#include "ui/modUtilityConvert.h"

#include "data/modUtilityMath.h"
#include "platform/widgets/NumberFormat.h"

#include <stdexcept>

namespace modUtilityConvert {

QString ToNarrow(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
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
    QString text = Text;
    // Trim blanks at both ends (only blanks, as the entry may hold others).
    qsizetype a = 0, b = text.size();
    while (a < b && text.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && text.at(b - 1) == QLatin1Char(' '))
        --b;
    text = text.mid(a, b - a);
    if (text.isEmpty())
        return QString();
    text = ToNarrow(text).trimmed();
    if (text.isEmpty())
        return QString();

    QString format = Format;
    format.remove(QLatin1Char('-'));
    if (text.startsWith(QLatin1Char('-')) && !Format.startsWith(QLatin1Char('-')))
        return NumberFormat::Apply(0.0, format);

    text = modUtilityMath::WithoutGroupCommas(text);
    double value = 0;
    try {
        value = modUtilityMath::ValDouble(text);
    } catch (const std::overflow_error&) {
        return text; // beyond every number: left as typed
    }
    return NumberFormat::Apply(value, format);
}

} // namespace modUtilityConvert
