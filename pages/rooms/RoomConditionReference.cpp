/*
 * Moves the items of a room's condition between inherited and own values, and tells which cells of
 * each group are locked and what they show. The editing methods change the model through
 * clsRoomCondition and RoomConditionEntry, then empty the partners of an entry that excludes
 * others. The group methods only read the model and build the states afresh, so they have to be
 * called again after an edit. Emptying the partners in ApplyText is what lets the group methods
 * find the open cell by the presence of text.
 */
#include "pages/rooms/RoomConditionReference.h"

#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "platform/widgets/NumberFormat.h"

namespace {

bool isItem(std::int32_t Item)
{
    return Item >= 1 && Item <= 53;
}

// A text of blanks counts as absent, but "0" is present and so locks the alternatives.
bool present(const QString& Text)
{
    return !Text.trimmed().isEmpty();
}

// Two alternatives (lighting of one lamp kind, fresh air): the first open
// while it holds text, else the second; both open when neither does. Both
// cells show what their items read.
void alternatives(RoomConditionCells::States& out, std::int32_t first, const QString& firstText, std::int32_t second,
                  const QString& secondText)
{
    // The first has precedence when both hold text: with "20" and "500" the second is locked,
    // though it still shows "500". The two locks are never set together, so one cell can always be
    // edited.
    const bool lockSecond = present(firstText);
    const bool lockFirst = !lockSecond && present(secondText);
    out.push_back({first, lockFirst, true, firstText});
    out.push_back({second, lockSecond, true, secondText});
}

} // namespace

// One own value among the items is enough; an empty list, or one with nothing but numbers outside
// 1-53, gives false.
bool RoomConditionReference::CanSetReference(const clsRoomCondition& Condition, const std::vector<std::int32_t>& Items)
{
    for (std::int32_t item : Items)
        if (isItem(item) && !Condition.IsInherited(item))
            return true;
    return false;
}

void RoomConditionReference::SetReference(clsRoomCondition& Condition, const std::vector<std::int32_t>& Items)
{
    for (std::int32_t item : Items)
        if (isItem(item))
            Condition.SetInherited(item);
}

RoomConditionEntry::Result RoomConditionReference::ApplyText(clsRoomCondition& c, std::int32_t Item,
                                                              const QString& Text)
{
    if (Item == 1 || Item == 2) {
        // An hour outside 1-24 puts back the hour read before, as the
        // room's own.
        const QString before = c.AirConditioningTime(Item);
        RoomConditionEntry::Result r = RoomConditionEntry::ApplyText(c, Item, Text);
        if (r.WriteBack) {
            c.SetAirConditioningTime(Item, before);
            // The returned text has to match the stored hour, or the cell would show something
            // other than the model holds.
            r.Text = before;
        }
        return r;
    }
    RoomConditionEntry::Result r = RoomConditionEntry::ApplyText(c, Item, Text);
    // A text that is no number changed nothing; the other values stay too.
    if (r.Refused)
        return r;
    // Each entry empties the other members of its group, also when the typed text is itself empty.
    // The numbering crosses over: 21 is the density and empties the light value, 22 the reverse,
    // and 47, which is fresh-air value 1, empties value 2.
    const QString empty;
    switch (Item) {
    case 21: c.SetLightValue(1, empty); break;
    case 22: c.SetLightDensity(1, empty); break;
    case 25: c.SetLightValue(2, empty); break;
    case 26: c.SetLightDensity(2, empty); break;
    case 47: c.SetFreshAirValue(2, empty); break;
    case 48: c.SetFreshAirValue(1, empty); break;
    // The member typed is left alone: item 30 keeps the occupant space and empties density and
    // count.
    case 29: case 30: case 31:
        if (Item != 29)
            c.SetHumanDensity(empty);
        if (Item != 30)
            c.SetHumanOccupantSpace(empty);
        if (Item != 31)
            c.SetHumanCount(empty);
        break;
    default: break;
    }
    return r;
}

bool RoomConditionReference::ClearChoice(clsRoomCondition& Condition, std::int32_t Item)
{
    if (!RoomConditionEntry::IsChoiceItem(Item))
        return false;
    Condition.SetInherited(Item);
    return true;
}

bool RoomConditionReference::ChooseTemplate(clsRoom& Room, std::int32_t ID)
{
    // The comparison comes first so that choosing the same template again does not discard the
    // room's calculated values. When the model throws for an unknown ID, the invalidation below is
    // not reached.
    if (ID == Room.ConditionClassID())
        return false;
    Room.SetConditionClassID(ID);
    Room.InvalidateCalcValues();
    return true;
}

// The method ID opens one group and locks the others, whose cells are shown empty: 1 opens items
// 16 and 17, 0 opens 18 and 19, 2 opens 20. Any other ID would lock all five.
RoomConditionCells::States RoomConditionReference::Draft(const clsRoomCondition& c)
{
    const std::int32_t m = c.DraftCalcTypeID();
    RoomConditionCells::States out;
    for (std::int32_t i = 1; i <= 2; ++i)
        out.push_back({15 + i, m != 1, true, m == 1 ? c.DraftVentilationCount(i) : QString()});
    for (std::int32_t i = 1; i <= 2; ++i)
        out.push_back({17 + i, m != 0, true, m == 0 ? c.DraftValue(i) : QString()});
    out.push_back({20, m != 2, true, m == 2 ? DraftOtherText(c) : QString()});
    return out;
}

QString RoomConditionReference::DraftOtherText(const clsRoomCondition& c)
{
    const QString format = QStringLiteral("###,##0.0");
    return QStringLiteral("[冷] ") + NumberFormat::Apply(RoomConditionEntry::Value(c.DraftOtherValue(1)), format) +
           QStringLiteral("  [暖] ") + NumberFormat::Apply(RoomConditionEntry::Value(c.DraftOtherValue(2)), format);
}

RoomConditionCells::States RoomConditionReference::Light(const clsRoomCondition& c)
{
    RoomConditionCells::States out;
    alternatives(out, 21, c.LightDensity(1), 22, c.LightValue(1));
    alternatives(out, 25, c.LightDensity(2), 26, c.LightValue(2));
    return out;
}

RoomConditionCells::States RoomConditionReference::Human(const clsRoomCondition& c)
{
    const QString texts[] = {c.HumanDensity(), c.HumanOccupantSpace(), c.HumanCount()};
    // The search stops at the first member with text, in the order density, space per occupant,
    // count. With an empty density, "5" and "3", item 30 stays open while 29 and 31 are locked;
    // the count still shows "3".
    std::int32_t open = 0; // 0: all three open; else the one left open
    for (std::int32_t item = 29; item <= 31 && open == 0; ++item)
        if (present(texts[item - 29]))
            open = item;
    RoomConditionCells::States out;
    for (std::int32_t item = 29; item <= 31; ++item)
        out.push_back({item, open != 0 && open != item, true, texts[item - 29]});
    // A work state chosen from the table supplies the six values, so they are locked. The items
    // run in pairs: item 36 reads value (36 − 33) / 2 + 1 = 2, part (36 − 33) % 2 + 1 = 2.
    const bool fromTable = c.HumanWorkStateID() > 0;
    for (std::int32_t item = 33; item <= 38; ++item)
        out.push_back({item, fromTable, true, c.HumanWorkStateValue((item - 33) / 2 + 1, (item - 33) % 2 + 1)});
    return out;
}

RoomConditionCells::States RoomConditionReference::FreshAir(const clsRoomCondition& c)
{
    RoomConditionCells::States out;
    alternatives(out, 47, c.FreshAirValue(1), 48, c.FreshAirValue(2));
    return out;
}

RoomConditionCells::States RoomConditionReference::HeatExchange(const clsRoomCondition& c)
{
    return RoomConditionCells::HeatExchange(c);
}
