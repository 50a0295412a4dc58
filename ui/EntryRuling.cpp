#include "ui/EntryRuling.h"

#include "ui/modTextEntry.h"

#include <QStringList>

namespace {

// What a field of Places decimal places takes: 「同一室数は整数」,
// 「階高は小数 2 桁まで」.
QString places(const QString& Name, int Places)
{
    return Places <= 0 ? QStringLiteral("%1は整数").arg(Name) : QStringLiteral("%1は小数 %2 桁まで").arg(Name).arg(Places);
}

} // namespace

EntryRuling EntryRuling::NotANumber(const QString& Value)
{
    EntryRuling r;
    r.m_kind = Kind::NotANumber;
    r.m_value = Value.trimmed();
    return r;
}

EntryRuling EntryRuling::Negative(const QString& Value)
{
    EntryRuling r;
    r.m_kind = Kind::Negative;
    r.m_value = Value.trimmed();
    return r;
}

EntryRuling EntryRuling::TooManyDigits(const QString& Value, int Places)
{
    EntryRuling r;
    r.m_kind = Kind::TooManyDigits;
    r.m_value = Value.trimmed();
    r.m_places = Places;
    return r;
}

EntryRuling EntryRuling::Zero(const QString& Value, const QString& Name)
{
    EntryRuling r;
    r.m_kind = Kind::Zero;
    r.m_value = Value.trimmed();
    r.m_name = Name;
    return r;
}

EntryRuling EntryRuling::RoundsToZero(const QString& Value, int Places, const QString& Name)
{
    EntryRuling r;
    r.m_kind = Kind::RoundsToZero;
    r.m_value = Value.trimmed();
    r.m_places = Places;
    r.m_name = Name;
    return r;
}

EntryRuling EntryRuling::Fraction(const QString& Value, const QString& Name)
{
    EntryRuling r;
    r.m_kind = Kind::Fraction;
    r.m_value = Value.trimmed();
    r.m_name = Name;
    return r;
}

EntryRuling EntryRuling::NoSuchItem(const QString& Value, const QString& Item)
{
    EntryRuling r;
    r.m_kind = Kind::NoSuchItem;
    r.m_value = Value.trimmed();
    r.m_name = Item;
    return r;
}

EntryRuling EntryRuling::Required(const QString& Name)
{
    EntryRuling r;
    r.m_kind = Kind::Required;
    r.m_name = Name;
    return r;
}

EntryRuling EntryRuling::OutOfRange(const QString& Name, const QString& Range, const QString& Value)
{
    EntryRuling r;
    r.m_kind = Kind::OutOfRange;
    r.m_name = Name;
    r.m_range = Range;
    r.m_value = Value.trimmed();
    return r;
}

EntryRuling EntryRuling::NothingLeft()
{
    EntryRuling r;
    r.m_kind = Kind::NothingLeft;
    return r;
}

EntryRuling EntryRuling::Unheld(const QList<char32_t>& Characters)
{
    EntryRuling r;
    r.m_kind = Kind::Unheld;
    r.m_characters = Characters;
    return r;
}

EntryRuling EntryRuling::Changed(Kind What, const QString& Name, const QString& Value, const QString& Shown)
{
    EntryRuling r;
    r.m_kind = What;
    r.m_name = Name;
    r.m_value = Value.trimmed();
    r.m_shown = Shown;
    return r;
}

EntryRuling EntryRuling::Bounded(const QString& Name, const QString& Range, const QString& Value, const QString& Shown)
{
    EntryRuling r = Changed(Kind::Bounded, Name, Value, Shown);
    r.m_range = Range;
    return r;
}

EntryRuling EntryRuling::Rounded(const QString& Name, int Places, const QString& Value, const QString& Shown)
{
    EntryRuling r = Changed(Kind::Rounded, Name, Value, Shown);
    r.m_places = Places;
    return r;
}

EntryRuling EntryRuling::Formula(const QString& Name, const QString& Value, FormulaFault Fault, const QString& Result,
                                 const QString& Range)
{
    EntryRuling r;
    r.m_kind = Kind::Formula;
    r.m_name = Name;
    r.m_value = Value.trimmed();
    r.m_fault = Fault;
    r.m_shown = Result;
    r.m_range = Range;
    return r;
}

EntryRuling EntryRuling::Overwritten(const QString& Value, const QString& By, const QString& Shown)
{
    return Changed(Kind::Overwritten, By, Value, Shown);
}

EntryRuling EntryRuling::GivenAs(const QString& Value) const
{
    EntryRuling r = *this;
    if (!m_value.isEmpty())
        r.m_value = Value.trimmed();
    return r;
}

QString EntryRuling::Message() const
{
    static const QString kept = QStringLiteral("元の値のままです。");
    const QString value = QStringLiteral("「%1」").arg(m_value);
    switch (m_kind) {
    case Kind::None: return QString();
    case Kind::NotANumber: return value + QStringLiteral("は数値ではありません。") + kept;
    case Kind::Negative: return value + QStringLiteral(": 負の数値は入力できません。") + kept;
    case Kind::TooManyDigits:
        return value + QStringLiteral("は桁数が多すぎます（整数部 %1 桁まで）。").arg(m_places) + kept;
    case Kind::Zero: return value + QStringLiteral(": %1に 0 は入力できません。").arg(m_name) + kept;
    case Kind::RoundsToZero:
        return value
               + QStringLiteral("は小数 %1 桁に丸めると 0 になります。%2に 0 は入力できません。").arg(m_places).arg(m_name)
               + kept;
    case Kind::Fraction: return value + QStringLiteral(": %1には小数は入力できません。").arg(m_name) + kept;
    case Kind::NoSuchItem: return value + QStringLiteral(": その%1はありません。").arg(m_name) + kept;
    case Kind::Required: return QStringLiteral("%1は空にできません。").arg(m_name) + kept;
    case Kind::OutOfRange: return value + QStringLiteral(": %1は %2 の範囲です。").arg(m_name, m_range) + kept;
    case Kind::NothingLeft: return modTextEntry::NothingLeftMessage();
    case Kind::Unheld: return modTextEntry::UnheldMessage(m_characters);
    case Kind::Bounded: return QStringLiteral("%1は %2 の範囲です。%3 にしました。").arg(m_name, m_range, m_shown);
    case Kind::Rounded: return places(m_name, m_places) + QStringLiteral("です。%1は %2 にしました。").arg(value, m_shown);
    case Kind::Overwritten:
        return m_shown.isEmpty() ? QStringLiteral("%1を入れたため、%2は空にしました。").arg(m_name, value)
                                 : QStringLiteral("%1を入れたため、%2は %3 にしました。").arg(m_name, value, m_shown);
    case Kind::Formula:
        switch (m_fault) {
        case FormulaFault::OutOfRange:
            return QStringLiteral("%1は %2 の範囲です。%3を確かめてください。").arg(m_shown, m_range, m_name);
        case FormulaFault::Overflow:
            return QStringLiteral("%1の計算で値が大きくなりすぎました。%1を確かめてください。").arg(m_name);
        case FormulaFault::DivisionByZero:
            return QStringLiteral("%1に 0 での割り算があります。%1を確かめてください。").arg(m_name);
        case FormulaFault::Syntax:
            return QStringLiteral("%1を計算できません。数値と + - * / ^ ( ) で入力してください。").arg(m_name);
        }
    }
    return QString();
}

QString EntryRuling::Reason() const
{
    const QString value = QStringLiteral("「%1」").arg(m_value);
    switch (m_kind) {
    case Kind::None: return QString();
    case Kind::NotANumber: return value + QStringLiteral("は数値ではないため");
    case Kind::Negative: return QStringLiteral("負の数値%1は入力できないため").arg(value);
    case Kind::TooManyDigits: return value + QStringLiteral("は桁数が多すぎるため（整数部 %1 桁まで）").arg(m_places);
    case Kind::Zero: return QStringLiteral("%1に 0 は入力できないため（%2）").arg(m_name, value);
    case Kind::RoundsToZero:
        return value + QStringLiteral("は小数 %1 桁に丸めると 0 になり、%2に 0 は入力できないため").arg(m_places).arg(m_name);
    case Kind::Fraction: return QStringLiteral("%1には小数は入力できないため（%2）").arg(m_name, value);
    case Kind::NoSuchItem: return QStringLiteral("その%1はないため（%2）").arg(m_name, value);
    case Kind::Required: return QStringLiteral("%1は空にできないため").arg(m_name);
    case Kind::OutOfRange: return value + QStringLiteral("は%1の範囲 %2 にないため").arg(m_name, m_range);
    case Kind::NothingLeft: return QStringLiteral("改行や制御文字だけのため");
    case Kind::Unheld: {
        QStringList named;
        for (char32_t ch : m_characters)
            named << modTextEntry::CharacterName(ch);
        return QStringLiteral("%1は保存できない文字のため").arg(named.join(QStringLiteral("、")));
    }
    case Kind::Bounded: return QStringLiteral("%1は %2 の範囲のため").arg(m_name, m_range);
    case Kind::Rounded: return places(m_name, m_places) + QStringLiteral("のため");
    case Kind::Overwritten: return QStringLiteral("%1を入れたため").arg(m_name);
    case Kind::Formula:
        switch (m_fault) {
        case FormulaFault::OutOfRange: return QStringLiteral("%1は %2 の範囲のため").arg(m_shown, m_range);
        case FormulaFault::Overflow: return QStringLiteral("%1の計算で値が大きくなりすぎたため").arg(m_name);
        case FormulaFault::DivisionByZero: return QStringLiteral("%1に 0 での割り算があるため").arg(m_name);
        case FormulaFault::Syntax: return QStringLiteral("%1として計算できないため").arg(m_name);
        }
    }
    return QString();
}

QString EntryRuling::Joined() const
{
    const QString value = QStringLiteral("「%1」").arg(m_value);
    switch (m_kind) {
    case Kind::None: return QString();
    case Kind::NotANumber: return value + QStringLiteral("は数値ではなく");
    case Kind::Negative: return QStringLiteral("負の数値%1は入力できず").arg(value);
    case Kind::TooManyDigits: return value + QStringLiteral("は桁数が多すぎ（整数部 %1 桁まで）").arg(m_places);
    case Kind::Zero: return QStringLiteral("%1に 0 は入力できず（%2）").arg(m_name, value);
    case Kind::RoundsToZero:
        return value + QStringLiteral("は小数 %1 桁に丸めると 0 になり、%2に 0 は入力できず").arg(m_places).arg(m_name);
    case Kind::Fraction: return QStringLiteral("%1には小数は入力できず（%2）").arg(m_name, value);
    case Kind::NoSuchItem: return QStringLiteral("その%1はなく（%2）").arg(m_name, value);
    case Kind::Required: return QStringLiteral("%1は空にできず").arg(m_name);
    case Kind::OutOfRange: return value + QStringLiteral("は%1の範囲 %2 になく").arg(m_name, m_range);
    case Kind::NothingLeft: return QStringLiteral("改行や制御文字だけで");
    case Kind::Unheld: {
        QString reason = Reason();
        reason.chop(3); // 「のため」
        return reason + QStringLiteral("で");
    }
    case Kind::Bounded: return QStringLiteral("%1は %2 の範囲で").arg(m_name, m_range);
    case Kind::Rounded: return places(m_name, m_places) + QStringLiteral("で");
    case Kind::Overwritten: return QStringLiteral("%1を入れ").arg(m_name);
    case Kind::Formula:
        switch (m_fault) {
        case FormulaFault::OutOfRange: return QStringLiteral("%1は %2 の範囲で").arg(m_shown, m_range);
        case FormulaFault::Overflow: return QStringLiteral("%1の計算で値が大きくなりすぎ").arg(m_name);
        case FormulaFault::DivisionByZero: return QStringLiteral("%1に 0 での割り算があり").arg(m_name);
        case FormulaFault::Syntax: return QStringLiteral("%1として計算できず").arg(m_name);
        }
    }
    return QString();
}

QString EntryRuling::Outcome() const
{
    const QString value = QStringLiteral("「%1」").arg(m_value);
    if (m_kind == Kind::Bounded || m_kind == Kind::Rounded)
        return value + QStringLiteral("は %1 にしました").arg(m_shown);
    if (m_kind == Kind::Formula)
        return value + QStringLiteral("は%1に入れ、%2を空にしました").arg(m_name, m_shown);
    if (m_kind == Kind::Overwritten)
        return m_shown.isEmpty() ? value + QStringLiteral("は空にしました")
                                 : value + QStringLiteral("は %1 にしました").arg(m_shown);
    return QString();
}
