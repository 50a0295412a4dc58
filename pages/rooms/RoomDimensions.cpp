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
    Calc.ClearVariables();
    Calc.setExpression(FormulaNumbers(Text));
    r.Expression = Calc.FormattedExpression();
    r.ErrorCode = Calc.ErrorCode();
    const double value = Calc.Value();
    r.Acceptable = r.ErrorCode == 0 && value >= 0.0 && value <= 9999.9;
    if (r.Acceptable)
    {
        // Plain decimal text, as the number prints: 25, 25.5.
        QString text = QString::number(modUtilityMath::RoundOff(value, 1), 'f', 1);
        if (text.endsWith(QStringLiteral(".0")))
            text.chop(2);
        r.Space = text;
    }
    return r;
}

QString RoomDimensions::FormulaNumbers(const QString& Text)
{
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
        if (narrow.contains(u',') && modNumberConversion::ParseNumber(narrow))
            out += QString(narrow).remove(u',');
        else
            out += run;
        i = end;
    }
    return out;
}

QString RoomDimensions::SpaceRefusal(const SpaceResult& Result)
{
    if (Result.Acceptable)
        return QString();
    switch (Result.ErrorCode) {
    case clsExpressionCalc::CodeEvaluated:
        return QStringLiteral("床面積は 0～9,999.9 ㎡ の範囲です。床面積式を確かめてください。");
    case clsExpressionCalc::CodeOverflow:
        return QStringLiteral("床面積式の計算で値が大きくなりすぎました。床面積式を確かめてください。");
    case clsExpressionCalc::CodeDivisionByZero:
        return QStringLiteral("床面積式に 0 での割り算があります。床面積式を確かめてください。");
    default:
        return QStringLiteral("床面積式を計算できません。数値と + - * / ^ ( ) で入力してください。");
    }
}

RoomDimensions::SpaceResult RoomDimensions::ApplySpaceExpression(clsRoom& Room, clsExpressionCalc& Calc, const QString& Text)
{
    SpaceResult r = EvaluateSpace(Calc, Text);
    Room.SetSpaceExpression(r.Expression);
    Room.SetSpace(r.Space);
    return r;
}

bool RoomDimensions::ApplyIdenticalRooms(clsRoom& Room, const QString& Text)
{
    const QString plain = PlainNumber(Text);
    if (plain == Room.IdenticalRooms())
        return true;
    if (RoomConditionEntry::Value(plain) == 0.0)
        return false;
    Room.SetIdenticalRooms(plain);
    return true;
}

void RoomDimensions::ApplyFloorHeight(clsRoom& Room, const QString& Text)
{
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
