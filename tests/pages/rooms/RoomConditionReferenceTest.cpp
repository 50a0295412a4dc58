// How a room's condition items switch between the template's value and an
// own value: entries, the reference command and clearing on a room
// condition linked to a template, and the group cells the rooms page shows.
#include "pages/rooms/RoomConditionReference.h"

#include "model/DraftDoorData.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCondition.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

using Ref = RoomConditionReference;

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A template with values of its own and a room condition reading all of
// them, as a new room does.
struct Linked {
    // Values are set on the template first, then the room is linked and each item is marked as
    // inherited. The two air changes differ (2 and 1), so a test can tell which count was copied
    // into the room.
    Linked()
    {
        // The shared pointer keeps the condition alive after the temporary clsRoomCommon is gone.
        templ = clsRoomCommon().RoomCondition();
        t().SetAirConditioningTime(1, QStringLiteral("8"));
        t().SetAirConditioningTime(2, QStringLiteral("18"));
        t().SetAirConditioningPauseDayID(2);
        t().SetRoomTempDB(1, QStringLiteral("26"));
        t().SetDraftCalcTypeID(1);
        t().SetDraftVentilationCount(1, QStringLiteral("2"));
        t().SetDraftVentilationCount(2, QStringLiteral("1"));
        t().SetDraftValue(1, QStringLiteral("30"));
        t().SetLightDensity(1, QStringLiteral("20"));
        t().SetLightValue(1, QString());
        t().SetLightDensity(2, QStringLiteral("5"));
        t().SetHumanDensity(QStringLiteral("0.2"));
        // With work state 0, item 33 counts as inherited; the occupant heat test sets 1 to turn
        // that off for items 33 to 38.
        t().SetHumanWorkStateID(0);
        t().SetHeatExchangeAppStateID(1);
        t().SetHeatExchangeRate(1, 1, QStringLiteral("60"));
        room = std::make_shared<clsRoomCondition>();
        room->SetCommon(templ);
        // Item 20 is marked too, yet the tests expect IsInherited to stay false for it.
        for (std::int32_t item = 1; item <= 53; ++item)
            room->SetInherited(item);
        // Both flags are lowered after the setup, so a raised load calculation flag later in a
        // test comes from the action tested and not from the fixture.
        room->SetChanged(false);
        room->SetLoadCalcNeedFlag(false);
    }
    clsRoomCondition& t() { return *templ; }
    clsRoomCondition& c() { return *room; }
    // Held beside the room so that a test can still change the template after the link.
    std::shared_ptr<clsRoomCondition> templ;
    std::shared_ptr<clsRoomCondition> room;
};

std::set<std::int32_t> inheritedItems(const clsRoomCondition& c)
{
    std::set<std::int32_t> out;
    // The range 1 to 53 is repeated in Linked, in the switch test and in the command test; the
    // loops have to change together.
    for (std::int32_t item = 1; item <= 53; ++item)
        if (c.IsInherited(item))
            out.insert(item);
    return out;
}

// One action on a fresh Linked and the state it must leave.
struct SwitchCase {
    const char* why;
    std::function<void(clsRoomCondition&)> act;
    // Exhaustive: an item missing here that turned own fails the case, and so does a listed item
    // that stayed inherited.
    std::set<std::int32_t> own;               // items that hold own values afterwards
    // Only the listed items are read; an empty map checks no text.
    std::map<std::int32_t, const char*> reads; // item texts read afterwards
};

// Compares the full set of inherited items after each action, then the listed texts. Typing 3 over
// the template's air change of 2, for example, must turn items 15 to 19 own together, with item 17
// still reading 1, now as the room's own copy.
TEST(RoomConditionReference, EntriesClearingAndTheReferenceCommandSwitchItemsAsTheRulesSay)
{
    // The returned action captures item and typed by value because it runs after this call has
    // ended. Keeping just the pointer is enough, as the callers pass string literals.
    auto text = [](std::int32_t item, const char* typed) {
        return [=](clsRoomCondition& c) { Ref::ApplyText(c, item, T(typed)); };
    };
    const SwitchCase cases[] = {
        {"a new room reads everything from the template", [](clsRoomCondition&) {}, {}, {{6, "26"}, {1, "8"}}},
        // The absolute humidity of the season is computed and stored with it.
        {"a dry bulb typed equal to the template's becomes own", text(6, "26"), {6, 8}, {{6, "26"}}},
        {"an emptied dry bulb is refused and keeps reading the template", text(6, ""), {}, {{6, "26"}}},
        {"an hour outside 1-24 puts the template's hour back as own", text(1, "30"), {1}, {{1, "8"}}},
        {"an emptied hour keeps its value and becomes own", text(2, ""), {2}, {{2, "18"}}},
        {"an air change equal as a number to the template's keeps the group", text(16, "2.0"), {}, {{16, "2"}}},
        {"another air change makes the method own and copies the other count",
         text(16, "3"),
         {15, 16, 17, 18, 19},
         {{16, "3"}, {17, "1"}}},
        {"a lighting density of 0 empties the heat per room of its kind",
         text(21, "0"),
         {21, 22},
         {{21, "0"}, {22, ""}, {25, "5"}}},
        {"occupants per room empty density and floor area per occupant",
         text(31, "4"),
         {29, 30, 31},
         {{29, ""}, {30, ""}, {31, "4"}}},
        {"fresh air per room empties fresh air per person", text(48, "1,500"), {47, 48}, {{47, ""}, {48, "1500"}}},
        {"an efficiency makes the heat-exchanger use own", text(51, "40"), {49, 50, 51, 52, 53}, {{50, "60"}, {51, "40"}}},
        {"the reference command on a heat per room resets the pair of its kind",
         [&](clsRoomCondition& c) {
             // The entry comes first so that there is something to reset. The command then names
             // item 26 alone, and item 25 must come back with it, reading 5.
             Ref::ApplyText(c, 26, T("300"));
             Ref::SetReference(c, {26});
         },
         {},
         {{25, "5"}}},
        {"the reference command on a locked air volume resets the whole infiltration group",
         [&](clsRoomCondition& c) {
             // The entry goes into item 17 and the command names item 18; even so, all of items 15
             // to 19 must be inherited again.
             Ref::ApplyText(c, 17, T("4"));
             Ref::SetReference(c, {18});
         },
         {},
         {{16, "2"}, {17, "1"}}},
        {"clearing the infiltration method brings its group back",
         [&](clsRoomCondition& c) {
             Ref::ApplyText(c, 16, T("3"));
             EXPECT_TRUE(Ref::ClearChoice(c, 15));
         },
         {},
         {{16, "2"}}},
        {"clearing a text item is no choice to reset",
         [&](clsRoomCondition& c) { EXPECT_FALSE(Ref::ClearChoice(c, 6)); },
         {},
         {}},
    };
    for (const SwitchCase& k : cases) {
        Linked l;
        k.act(l.c());
        std::set<std::int32_t> want;
        // Builds the complement of the own items, leaving out item 20, which is not inherited in
        // any case. With own items 6 and 8, for example, 50 of the 53 remain.
        for (std::int32_t item = 1; item <= 53; ++item)
            if (item != 20 && !k.own.count(item))
                want.insert(item);
        EXPECT_EQ(inheritedItems(l.c()), want) << k.why;
        for (const auto& [item, read] : k.reads)
            EXPECT_EQ(RoomConditionEntry::ItemText(l.c(), item), T(read)) << k.why << ", item " << item;
    }
}

// Unlike the dry bulb, which turns own even when typed equal to the template's, a choice equal to
// the template's 2 leaves the item inherited. Choosing 1 makes it own, and clearing it makes the
// room read 2 again.
TEST(RoomConditionReference, ChoicesStayInheritedWhenTheTemplatesEntryIsChosen)
{
    Linked l;
    RoomConditionEntry::ApplyChoice(l.c(), 3, 2);
    EXPECT_TRUE(l.c().IsInherited(3));
    RoomConditionEntry::ApplyChoice(l.c(), 3, 1);
    EXPECT_FALSE(l.c().IsInherited(3));
    EXPECT_TRUE(Ref::ClearChoice(l.c(), 3));
    EXPECT_TRUE(l.c().IsInherited(3));
    EXPECT_EQ(l.c().AirConditioningPauseDayID(), 2);
}

TEST(RoomConditionReference, TheCommandIsOfferedForOwnValuesAndTheDoorAndWindowCellAlways)
{
    Linked l;
    // Item 20 is kept out because it alone would make the command available and hide what the
    // other items answer.
    std::vector<std::int32_t> all;
    for (std::int32_t item = 1; item <= 53; ++item)
        if (item != 20)
            all.push_back(item);
    EXPECT_FALSE(Ref::CanSetReference(l.c(), all));
    // The numbers just outside the range on both sides are turned down.
    EXPECT_FALSE(Ref::CanSetReference(l.c(), {0, 54}));
    // The door-and-window rows always belong to the room: the command is
    // offered, changes no value, and flags the condition.
    EXPECT_TRUE(Ref::CanSetReference(l.c(), {20}));
    Ref::SetReference(l.c(), {20});
    EXPECT_TRUE(l.c().LoadCalcNeedFlag());
    // The flag went up, but no other item may have become own.
    EXPECT_FALSE(Ref::CanSetReference(l.c(), all));

    Ref::ApplyText(l.c(), 40, T("80"));
    EXPECT_TRUE(Ref::CanSetReference(l.c(), {39, 40}));
    Ref::SetReference(l.c(), {39, 40});
    EXPECT_TRUE(l.c().IsInherited(40));
}

// The template is changed after the link and nothing is called on the room, so inheritance of
// these items has to follow the template's present state.
TEST(RoomConditionReference, OccupantHeatIsNeverInheritedWhileTheTemplateUsesATableRow)
{
    Linked l;
    EXPECT_TRUE(l.c().IsInherited(33));
    l.t().SetHumanWorkStateID(1);
    for (std::int32_t item = 33; item <= 38; ++item)
        EXPECT_FALSE(l.c().IsInherited(item)) << item;
    // Nor do they offer the reference command then.
    EXPECT_FALSE(Ref::CanSetReference(l.c(), {32}));
}

// Unlike the own items of a SwitchCase, both maps are partial: cells not listed are not checked.
struct CellCase {
    const char* why;
    std::function<void(clsRoomCondition&)> act;
    // True means the cell is closed to entry, false that it is open.
    std::map<std::int32_t, bool> locked;
    std::map<std::int32_t, const char*> shown;
};

// The group cells decide by the presence of text: a value of 0 is a value.
TEST(RoomConditionReference, GroupCellsFollowThePresenceOfText)
{
    // Finds an item's cell among the joined groups. The result tells whether it was found, so that
    // a missing cell fails the test and does not pass as an unlocked one.
    auto lockedOf = [](const RoomConditionCells::States& states, std::int32_t item, bool& locked, QString& text) {
        for (const auto& s : states)
            if (s.Item == item) {
                locked = s.Locked;
                text = s.Text;
                return true;
            }
        return false;
    };
    const CellCase cases[] = {
        {"a density of 0 locks the heat per room",
         [](clsRoomCondition& c) { Ref::ApplyText(c, 21, T("0")); },
         {{21, false}, {22, true}},
         {{21, "0"}, {22, ""}}},
        {"a heat per room alone locks the density",
         [](clsRoomCondition& c) { Ref::ApplyText(c, 26, T("0")); },
         {{25, true}, {26, false}},
         {{26, "0"}}},
        {"occupants per room alone lock the other two",
         [](clsRoomCondition& c) { Ref::ApplyText(c, 31, T("0")); },
         {{29, true}, {30, true}, {31, false}},
         {{31, "0"}}},
        {"no occupant value leaves all three open",
         [](clsRoomCondition& c) { Ref::ApplyText(c, 29, T("")); },
         {{29, false}, {30, false}, {31, false}},
         {}},
        {"fresh air per person of 0 locks per room",
         [](clsRoomCondition& c) { Ref::ApplyText(c, 47, T("0")); },
         {{47, false}, {48, true}},
         {}},
        {"air changes are open and shown only for method 1",
         [](clsRoomCondition&) {},
         {{16, false}, {18, true}, {20, true}},
         {{16, "2"}, {18, ""}, {20, ""}}},
        {"method 2 opens the door-and-window cell with both volumes",
         [](clsRoomCondition& c) {
             // The method is chosen first, since the door-and-window cell is locked and empty
             // under the template's method 1. The first argument of each added row picks the
             // volume: 1500 under 1 shows as 1,500.0 for 冷, and 67 under 2 as 67.0 for 暖.
             RoomConditionEntry::ApplyChoice(c, 15, 2);
             c.DraftDoorAdd(1, DraftDoorData{QStringLiteral("1500"), QStringLiteral("1"), QStringLiteral("1"), {}, {}});
             c.DraftDoorAdd(2, DraftDoorData{QStringLiteral("67"), {}, QStringLiteral("1"), {}, {}});
         },
         {{16, true}, {18, true}, {20, false}},
         {{20, "[冷] 1,500.0  [暖] 67.0"}}},
    };
    for (const CellCase& k : cases) {
        Linked l;
        k.act(l.c());
        // Collected after the action, as the states are copies that would not follow a later
        // change. The groups are joined so that a case can name items of more than one.
        RoomConditionCells::States states;
        for (auto group : {Ref::Draft(l.c()), Ref::Light(l.c()), Ref::Human(l.c()), Ref::FreshAir(l.c())})
            states.insert(states.end(), group.begin(), group.end());
        for (const auto& [item, locked] : k.locked) {
            bool got = false;
            QString text;
            // A missing cell ends the whole test here, since the lock and the text would then hold
            // only their initial values.
            ASSERT_TRUE(lockedOf(states, item, got, text)) << k.why << ", item " << item;
            EXPECT_EQ(got, locked) << k.why << ", item " << item;
        }
        for (const auto& [item, shown] : k.shown) {
            bool got = false;
            QString text;
            ASSERT_TRUE(lockedOf(states, item, got, text)) << k.why << ", item " << item;
            EXPECT_EQ(text, T(shown)) << k.why << ", item " << item;
        }
    }
}

} // namespace
