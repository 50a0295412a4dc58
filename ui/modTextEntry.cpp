#include "ui/modTextEntry.h"

#include "platform/Cp932Codec.h"

#include <QStringList>

#include <algorithm>
#include <utility>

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

// The lengths of the common start and the common end of two texts (the end
// never overlapping the start): what lies between them in After is what an
// edit put in. A surrogate pair is never split.
std::pair<qsizetype, qsizetype> changedSpan(const QString& Before, const QString& After)
{
    qsizetype prefix = 0;
    while (prefix < After.size() && prefix < Before.size() && After.at(prefix) == Before.at(prefix))
        ++prefix;
    if (prefix > 0 && prefix < After.size() && After.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < After.size() - prefix && suffix < Before.size() - prefix
           && After.at(After.size() - 1 - suffix) == Before.at(Before.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && suffix < After.size() - prefix && After.at(After.size() - suffix).isLowSurrogate())
        --suffix;
    return {prefix, suffix};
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

QString TwinMessage(const QList<char32_t>& Twinned)
{
    QStringList pairs;
    for (char32_t ch : Twinned) {
        const char32_t t = Cp932Codec::twin(ch);
        pairs << QStringLiteral("「%1」を「%2」に").arg(shown(ch), shown(t));
    }
    return pairs.join(QStringLiteral("、")) + QStringLiteral("置き換えて入力しました。");
}

QString CutMessage(qsizetype MaxBytes)
{
    return QStringLiteral("入力できるのは %1 バイトまでのため、超えた部分を切り捨てました。").arg(MaxBytes);
}

Taken TakeEdit(const QString& Before, const QString& After, qsizetype MaxBytes, bool HeldOnly)
{
    const auto [prefix, suffix] = changedSpan(Before, After);
    QString inserted = After.mid(prefix, After.size() - prefix - suffix);
    Taken taken;
    if (HeldOnly) {
        QList<char32_t> dropped, twinned;
        const QString held = Cp932Codec::heldPart(inserted, &dropped, &twinned);
        if (!dropped.isEmpty()) {
            taken.Text = Before;
            taken.Caret = Before.size() - suffix;
            taken.Notice = UnheldMessage(dropped);
            taken.Refused = true;
            return taken;
        }
        if (!twinned.isEmpty()) {
            inserted = held;
            taken.Notice = TwinMessage(twinned);
        }
    }
    const QString head = After.left(prefix);
    const QString tail = After.right(suffix);
    if (MaxBytes > 0) {
        const qsizetype bytes = Cp932Codec::byteLength(head + inserted + tail);
        // A text the field held longer than its limit is kept, and may be
        // shortened; an entry never makes it longer.
        if (bytes > MaxBytes && bytes > Cp932Codec::byteLength(Before)) {
            const qsizetype room = std::max<qsizetype>(0, MaxBytes - Cp932Codec::byteLength(head + tail));
            inserted = Cp932Codec::leftBytes(inserted, room);
            taken.Notice += CutMessage(MaxBytes);
        }
    }
    taken.Text = head + inserted + tail;
    taken.Caret = prefix + inserted.size();
    return taken;
}

} // namespace modTextEntry
