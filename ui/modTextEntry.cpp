#include "ui/modTextEntry.h"

#include "platform/Cp932Codec.h"

#include <QStringList>

namespace {

// A character as the message shows it: itself when it has a visible shape
// of its own, its code ("U+202E") when it is a mark, a format or control
// character, a blank or unassigned (a direction mark shown as itself would
// turn the message around).
QString shown(char32_t ch)
{
    switch (QChar::category(ch)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return QStringLiteral("U+") + QString::number(uint(ch), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    default: break;
    }
    return QString::fromUcs4(&ch, 1);
}

} // namespace

namespace modTextEntry {

QString UnheldMessage(const QList<char32_t>& Dropped)
{
    QStringList quoted;
    for (char32_t ch : Dropped)
        quoted << QStringLiteral("「%1」").arg(shown(ch));
    return QStringLiteral("%1は保存できない文字のため入力できません。").arg(quoted.join(QString()));
}

QString HeldText(const QString& Text, QString& Refusal)
{
    QList<char32_t> dropped;
    const QString held = Cp932Codec::heldPart(Text, &dropped);
    Refusal = dropped.isEmpty() ? QString() : UnheldMessage(dropped);
    return held;
}

} // namespace modTextEntry
