/*
 * Turns the values of a condition into lock and text states and leaves applying them to the
 * caller. Each function reads the condition, appends one state per dependent item in ascending
 * item order and returns the list by value. Emptiness is judged through RoomConditionEntry::Value,
 * so locks and entry rules read a text the same way.
 */
#include "pages/conditions/RoomConditionCells.h"

#include "model/clsRoomCondition.h"
#include "pages/conditions/RoomConditionEntry.h"

namespace {

bool nonZero(const QString& Text)
{
    return RoomConditionEntry::Value(Text) != 0;
}

// Two alternatives: the first open while non-zero, else the second.
void alternatives(RoomConditionCells::States& out, std::int32_t first, const QString& firstText,
                  std::int32_t second, const QString& secondText)
{
    bool lockFirst = false, lockSecond = false;
    // The first text wins when both are non-zero: 20 and 300 lock the second cell alone. With both
    // at zero neither is locked, so either can be typed.
    if (nonZero(firstText))
        lockSecond = true;
    else if (nonZero(secondText))
        lockFirst = true;
    // WriteText is false, so the pair changes locks and leaves the cell texts alone.
    out.push_back({first, lockFirst, false, QString()});
    out.push_back({second, lockSecond, false, QString()});
}

} // namespace

RoomConditionCells::States RoomConditionCells::Draft(const clsRoomCondition& c)
{
    const std::int32_t m = c.DraftCalcTypeID();
    States out;
    // The text is written even when empty, which blanks the cells of the method not in use.
    for (std::int32_t i = 1; i <= 2; ++i)
        out.push_back({15 + i, m != 1, true, m == 1 ? c.DraftVentilationCount(i) : QString()});
    for (std::int32_t i = 1; i <= 2; ++i)
        out.push_back({17 + i, m != 0, true, m == 0 ? c.DraftValue(i) : QString()});
    return out;
}

RoomConditionCells::States RoomConditionCells::Light(const clsRoomCondition& c)
{
    States out;
    alternatives(out, 21, c.LightDensity(1), 22, c.LightValue(1));
    alternatives(out, 25, c.LightDensity(2), 26, c.LightValue(2));
    return out;
}

RoomConditionCells::States RoomConditionCells::Human(const clsRoomCondition& c)
{
    const QString density = c.HumanDensity();
    const QString space = c.HumanOccupantSpace();
    const QString count = c.HumanCount();
    int open = 0; // 0 all open, else the item left open
    if (nonZero(density))
        open = 29;
    else if (nonZero(space))
        open = 30;
    else if (nonZero(count))
        open = 31;
    States out;
    const QString texts[] = {density, space, count};
    for (std::int32_t item = 29; item <= 31; ++item)
        out.push_back({item, open != 0 && open != item, true, texts[item - 29]});
    const bool fromTable = c.HumanWorkStateID() > 0;
    // Items alternate between two values per season: 36 gives (3 / 2 + 1, 3 % 2 + 1) = (2, 2).
    for (std::int32_t item = 33; item <= 38; ++item)
        out.push_back({item, fromTable, true, c.HumanWorkStateValue((item - 33) / 2 + 1, (item - 33) % 2 + 1)});
    return out;
}

RoomConditionCells::States RoomConditionCells::FreshAir(const clsRoomCondition& c)
{
    States out;
    alternatives(out, 47, c.FreshAirValue(1), 48, c.FreshAirValue(2));
    return out;
}

RoomConditionCells::States RoomConditionCells::HeatExchange(const clsRoomCondition& c)
{
    const bool applies = c.HeatExchangeAppStateID() == 1;
    States out;
    for (std::int32_t item = 50; item <= 53; ++item)
        out.push_back({item, !applies, true,
                       applies ? c.HeatExchangeRate((item - 50) / 2 + 1, (item - 50) % 2 + 1) : QString()});
    return out;
}
