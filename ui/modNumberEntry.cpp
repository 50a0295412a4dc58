#include "ui/modNumberEntry.h"

#include "ui/modUtilityConvert.h"

#include <QRegularExpression>

namespace modNumberEntry {

namespace {

// The text as a plain number: half-width, trimmed, without digit-group
// commas.
QString plainText(const QString& Text)
{
    QString text = modUtilityConvert::ToNarrow(Text).trimmed();
    text.remove(QLatin1Char(','));
    return text;
}

bool isNumber(const QString& Plain)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(Plain).hasMatch();
}

} // namespace

QString NotANumberMessage(const QString& Text)
{
    const QString text = plainText(Text);
    if (text.isEmpty() || isNumber(text))
        return QString();
    return QStringLiteral("「%1」は数値ではありません。元の値のままです。").arg(Text.trimmed());
}

QString RefusalMessage(const QString& Text, const QString& Format)
{
    if (QString message = NotANumberMessage(Text); !message.isEmpty())
        return message;
    const QString text = plainText(Text);
    if (text.startsWith(QLatin1Char('-')) && !Format.startsWith(QLatin1Char('-')) && text.toDouble() != 0.0)
        return QStringLiteral("「%1」: 負の数値は入力できません。元の値のままです。").arg(Text.trimmed());
    return QString();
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
