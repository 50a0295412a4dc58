/*
 * Turns the texts typed into a room's header cells into what the room stores, or into a ruling
 * that says why a text was refused. The floor area runs from FormulaNumbers through the shared
 * evaluator into a SpaceResult, which ApplySpaceExpression stores and SpaceRefusal explains. The
 * other values go through PlainNumber, and of these only the number of identical rooms can be
 * refused.
 */
#include "pages/rooms/RoomDimensions.h"

#include "calc/clsExpressionCalc.h"
#include "data/modUtilityMath.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "platform/modNumberConversion.h"

RoomDimensions::SpaceResult RoomDimensions::EvaluateSpace(clsExpressionCalc& Calc, const QString& Text)
{
    SpaceResult r;
    // The evaluator is passed in and keeps its state between calls, so variables of an earlier
    // formula are removed before the new one is set. Formula text, error code and value are all
    // read after setExpression.
    Calc.ClearVariables();
    Calc.setExpression(FormulaNumbers(Text));
    r.Expression = Calc.FormattedExpression();
    r.ErrorCode = Calc.ErrorCode();
    const double value = Calc.Value();
    // The limits apply to the value before rounding: 9999.94 is refused although it would round to
    // 9999.9, and −0.04 is refused as well.
    r.Acceptable = r.ErrorCode == 0 && value >= 0.0 && value <= 9999.9;
    if (r.Acceptable)
    {
        // Plain decimal text, as the number prints: 25, 25.5.
        QString text = QString::number(modUtilityMath::RoundOff(value, 1), 'f', 1);
        // 25 prints as "25.0" and is kept as "25"; "25.5" keeps its decimal.
        if (text.endsWith(QStringLiteral(".0")))
            text.chop(2);
        r.Space = text;
    }
    return r;
}

QString RoomDimensions::FormulaNumbers(const QString& Text)
{
    // The character is narrowed before the comparison, so that full-width digits, points and
    // commas belong to a run too.
    auto inNumber = [](QChar c) {
        const QChar n = modNumberConversion::Narrow(QStringView(&c, 1)).at(0);
        return (n >= u'0' && n <= u'9') || n == u'.' || n == u',';
    };
    QString out;
    out.reserve(Text.size());
    qsizetype i = 0;
    while (i < Text.size()) {
        if (!inNumber(Text.at(i))) {
            out += Text.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < Text.size() && inNumber(Text.at(end)))
            ++end;
        const QStringView run = QStringView(Text).mid(i, end - i);
        const QString narrow = modNumberConversion::Narrow(run);
        // "1,234*2" is cut into the run "1,234", which becomes "1234", and "*2", which is copied.
        // A run without a comma is appended as typed, full-width forms included; the narrow form
        // is used only when commas are removed.
        if (narrow.contains(u',') && modNumberConversion::ParseNumber(narrow))
            out += QString(narrow).remove(u',');
        else
            out += run;
        i = end;
    }
    return out;
}

EntryRuling RoomDimensions::SpaceRefusal(const SpaceResult& Result, const QString& Text)
{
    if (Result.Acceptable)
        return {};
    using Fault = EntryRuling::FormulaFault;
    // CodeEvaluated on an unacceptable result means that the formula had a value outside the
    // range. Codes not named here are reported as a syntax fault.
    const Fault fault = Result.ErrorCode == clsExpressionCalc::CodeEvaluated        ? Fault::OutOfRange
                        : Result.ErrorCode == clsExpressionCalc::CodeOverflow       ? Fault::Overflow
                        : Result.ErrorCode == clsExpressionCalc::CodeDivisionByZero ? Fault::DivisionByZero
                                                                                    : Fault::Syntax;
    return EntryRuling::Formula(QStringLiteral("床面積式"), Text, fault, QStringLiteral("床面積"),
                                QStringLiteral("0～9,999.9 ㎡"));
}

RoomDimensions::SpaceResult RoomDimensions::ApplySpaceExpression(clsRoom& Room, clsExpressionCalc& Calc, const QString& Text)
{
    SpaceResult r = EvaluateSpace(Calc, Text);
    // Both are stored even when the formula is not acceptable: the room then keeps the formula for
    // correction, and the empty area replaces the former one.
    Room.SetSpaceExpression(r.Expression);
    Room.SetSpace(r.Space);
    return r;
}

EntryRuling RoomDimensions::ApplyIdenticalRooms(clsRoom& Room, const QString& Text)
{
    const QString plain = PlainNumber(Text);
    // Compared before any check, so that leaving a cell unchanged is not refused, whatever the
    // room holds. "1,500" over a stored "1500" counts as unchanged.
    if (plain == Room.IdenticalRooms())
        return {};
    static const QString name = QStringLiteral("同一室数");
    if (plain.isEmpty())
        return EntryRuling::Required(name);
    if (!modNumberConversion::ParseNumber(plain))
        return EntryRuling::NotANumber(Text);
    if (RoomConditionEntry::Value(plain) == 0.0)
        return EntryRuling::Zero(Text, name);
    Room.SetIdenticalRooms(plain);
    return {};
}

void RoomDimensions::ApplyFloorHeight(clsRoom& Room, const QString& Text)
{
    // Height and volume texts are stored without a range check or a ruling, an empty one too.
    Room.SetFloorHeight(PlainNumber(Text));
}

void RoomDimensions::ApplyCeilingHeight(clsRoom& Room, const QString& Text)
{
    Room.SetCeilingHeight(PlainNumber(Text));
}

void RoomDimensions::ApplyVolume(clsRoom& Room, const QString& Text)
{
    Room.SetVolume(PlainNumber(Text));
}

QString RoomDimensions::NewRoomNumber(const clsRooms& Rooms, const QString& Typed, const clsRoom* Above)
{
    // A typed number is returned without its outer blanks and does not pass through
    // GetUniqueNumber; only a derived one does. A room above whose number is empty leads to "001"
    // as well.
    if (!Typed.isEmpty())
        return Typed.trimmed();
    QString number = Above ? Above->Number() : QString();
    if (number.isEmpty())
        number = QStringLiteral("001");
    return Rooms.GetUniqueNumber(number);
}

QString RoomDimensions::PlainNumber(const QString& Text)
{
    return RoomConditionEntry::PlainNumberText(Text.trimmed());
}
