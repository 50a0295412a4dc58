#pragma once
// The entry rules of a room's header values, shared by the list and the
// names grid of the rooms page and free of widgets:
// - the floor-area formula goes through the formula evaluator (variables
//   removed first), its numbers read as every number field reads them
//   (FormulaNumbers); the room keeps the evaluator's rewritten formula, and
//   the area is the value rounded half away from zero to one decimal while
//   the evaluator reports no error and the value lies in 0 .. 9999.9, the
//   empty text otherwise (an empty formula is 0);
// - the number of identical rooms takes a text whose leading number is not
//   0; anything else keeps the room's value;
// - numbers typed into cells that show thousands separators ("1,500") are
//   stored whole ("1500");
// - a new room's number: the one typed, else the number of the room above
//   or "001", made unique among the rooms.
// Nothing here shows a message.

#include "ui/EntryRuling.h"

#include <QString>

class clsExpressionCalc;
class clsRoom;
class clsRooms;

class RoomDimensions
{
public:
    struct SpaceResult {
        QString Expression; // the evaluator's rewritten formula
        QString Space;      // plain decimal text with one decimal, or empty
        bool Acceptable = false;
        int ErrorCode = 0;
    };

    static SpaceResult EvaluateSpace(clsExpressionCalc& Calc, const QString& Text);
    // The formula with its numbers as the evaluator reads them: a run of
    // digits, points and commas (full-width ones too) that is one number by
    // the rule of the number fields ("1,234.5", "１，２３４．５") loses its
    // digit-group commas; every other run stays as typed, so that "2,5" is
    // still refused by the evaluator.
    static QString FormulaNumbers(const QString& Text);
    // Why the formula Text was not acceptable, for the status bar or a
    // paste's word: the formula is stored and the floor area left empty;
    // none for an acceptable one.
    static EntryRuling SpaceRefusal(const SpaceResult& Result, const QString& Text);
    // Stores formula and area into the room; returns the evaluation.
    static SpaceResult ApplySpaceExpression(clsRoom& Room, clsExpressionCalc& Calc, const QString& Text);
    // None when the text was taken; else why it was refused (an empty
    // text, no number, 0), the room keeping its count.
    static EntryRuling ApplyIdenticalRooms(clsRoom& Room, const QString& Text);
    // Storey height, ceiling height and volume as plain numbers.
    static void ApplyFloorHeight(clsRoom& Room, const QString& Text);
    static void ApplyCeilingHeight(clsRoom& Room, const QString& Text);
    static void ApplyVolume(clsRoom& Room, const QString& Text);
    // The number of a room made from a list row.
    static QString NewRoomNumber(const clsRooms& Rooms, const QString& Typed, const clsRoom* Above);
    // A typed number without the thousands separators of its cell.
    static QString PlainNumber(const QString& Text);
};
