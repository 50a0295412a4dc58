#include "ui/modNumberEntry.h"

#include "data/modUtilityMath.h"
#include "ui/modUtilityConvert.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace modNumberEntry {

namespace {

// The text as a plain number: half-width, trimmed, without digit-group
// commas (other commas stay and make it no number).
QString plainText(const QString& Text)
{
    return modUtilityMath::WithoutGroupCommas(modUtilityConvert::ToNarrow(Text).trimmed());
}

bool isNumber(const QString& Plain)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(Plain).hasMatch();
}

// The value of a plain number text; not finite beyond the double range.
double valueOf(const QString& Plain)
{
    const QByteArray latin = Plain.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

// The typed text as quoted in a message: whole, only trimmed.
QString quoted(const QString& Text)
{
    return Text.trimmed();
}

} // namespace

QString NotANumberMessage(const QString& Text)
{
    const QString text = plainText(Text);
    if (text.isEmpty() || (isNumber(text) && std::isfinite(valueOf(text))))
        return QString();
    return QStringLiteral("「%1」は数値ではありません。元の値のままです。").arg(quoted(Text));
}

QString RefusalMessage(const QString& Text, const QString& Format)
{
    if (QString message = NotANumberMessage(Text); !message.isEmpty())
        return message;
    const QString text = plainText(Text);
    if (text.isEmpty())
        return QString();
    const double value = valueOf(text);
    if (value < 0 && !Format.startsWith(QLatin1Char('-')))
        return QStringLiteral("「%1」: 負の数値は入力できません。元の値のままです。").arg(quoted(Text));
    // The value as the field shows it (rounded to its decimal places) must
    // have no more integer digits than the field has places.
    const int places = modUtilityConvert::IntegerPlaces(Format);
    if (places > 0) {
        const double scale = std::pow(10.0, modUtilityConvert::DecimalPlaces(Format));
        const double shown = std::round(std::fabs(value) * scale) / scale;
        if (!std::isfinite(shown) || shown >= std::pow(10.0, places))
            return QStringLiteral("「%1」は桁数が多すぎます（整数部 %2 桁まで）。元の値のままです。")
                .arg(quoted(Text))
                .arg(places);
    }
    return QString();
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
