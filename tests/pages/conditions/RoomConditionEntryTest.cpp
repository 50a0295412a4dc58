// The entry rules of the condition items on a condition of its own: bounds,
// refused hours, plain numbers, choices and the group displays they ask for.
#include "pages/conditions/RoomConditionCells.h"
#include "pages/conditions/RoomConditionEntry.h"
#include "pages/conditions/RoomConditionLayout.h"

#include "model/clsRoomCommon.h"
#include "model/clsRoomCondition.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: typed goes into item through ApplyText, and stored is what ItemText must
// then return, whether the entry was taken, bounded or refused.
struct TextCase {
    const char* why;
    int item;
    const char* typed;
    const char* stored; // the property's text afterwards
    // True when the result asks the caller to put text back into the cell. The result's Text is
    // compared in that case alone.
    bool writtenBack;
};

class RoomConditionEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clsRoomCommon is a temporary that dies at the end of this statement; the shared
        // pointer keeps its condition alive for the test.
        c = clsRoomCommon().RoomCondition();
        // The hour 8 is the value a refused start hour must fall back to, so "25" typed into item
        // 1 has to read back as "8".
        c->SetAirConditioningTime(1, QStringLiteral("8"));
        // Both flags are cleared after the hour is set, so a flag found later comes from the entry
        // under test and not from this preparation.
        c->SetChanged(false);
        c->SetLoadCalcNeedFlag(false);
    }
    std::shared_ptr<clsRoomCondition> c;
};

TEST_F(RoomConditionEntryTest, TextItemsAreBoundedOrRefusedAsTheRulesSay)
{
    // Hours out of range are refused and keep the old value, while temperatures, humidities and
    // percentages are moved to the nearest bound. A value exactly on the bound, -50, still asks
    // for a write-back. Separators are dropped from the stored text, "1,234.5" becoming "1234.5",
    // without a write-back.
    const TextCase cases[] = {
        {"start hour 25 is refused", 1, "25", "8", true},
        {"start hour 0 is refused", 1, "0", "8", true},
        {"a start hour without a number is refused", 1, "abc", "8", true},
        {"an emptied start hour is refused", 1, "", "8", true},
        {"start hour 1 is taken", 1, "1", "1", false},
        {"end hour 24 is taken", 2, "24", "24", false},
        {"dry bulb above 50", 6, "60", "50", true},
        {"dry bulb below -50", 12, "-60", "-50", true},
        {"dry bulb at the bound", 9, "-50", "-50", true},
        {"relative humidity above 100", 7, "120", "100", true},
        {"a negative relative humidity is bounded at 0", 13, "-5", "0", true},
        {"absolute humidity above 0.1", 8, "0.25", "0.1", true},
        {"a negative absolute humidity", 14, "-0.01", "0", true},
        {"a load rate above 100", 40, "150", "100", true},
        {"a negative load rate is bounded at 0", 46, "-3", "0", true},
        {"an efficiency above 100", 50, "101", "100", true},
        {"a negative efficiency is bounded at 0", 53, "-1", "0", true},
        {"air changes are taken as typed", 16, "250", "250", false},
        {"a volume with thousands separators reads back whole", 18, "1,234.5", "1234.5", false},
        {"a room heat with separators", 22, "12,000", "12000", false},
        {"occupants are taken as typed", 31, "-2", "-2", false},
        {"fresh air per room with separators", 48, "1,500", "1500", false},
    };
    for (const TextCase& k : cases) {
        // Each row starts from a fresh condition with hour 8. Without this second SetUp, a value
        // taken by one row, such as hour 1, would be what the next refused entry falls back to.
        SetUp();
        const auto r = RoomConditionEntry::ApplyText(*c, k.item, QString::fromUtf8(k.typed));
        EXPECT_EQ(RoomConditionEntry::ItemText(*c, k.item), QString::fromUtf8(k.stored)) << k.why;
        EXPECT_EQ(r.WriteBack, k.writtenBack) << k.why;
        if (k.writtenBack) {
            EXPECT_EQ(r.Text, QString::fromUtf8(k.stored)) << k.why;
        }
    }
}

// The temperatures, humidities and hours cannot be emptied; a density can:
// empty means none there.
TEST_F(RoomConditionEntryTest, AnEmptiedRequiredItemIsRefusedAndAnOtherOneTaken)
{
    c->SetRoomTempDB(1, QStringLiteral("26"));
    c->SetRoomTempRH(3, QStringLiteral("40"));
    c->SetLightDensity(1, QStringLiteral("15"));
    // The third case needs no setter above because the start hour 8 comes from SetUp.
    const struct {
        int item;
        const char* kept;
        const char* notice;
    } cases[] = {
        {6, "26", "夏期 乾球温度は空にできません。元の値のままです。"},
        {13, "40", "冬期 相対湿度は空にできません。元の値のままです。"},
        {1, "8", "計算開始時刻は空にできません。元の値のままです。"},
    };
    for (const auto& k : cases) {
        // A single blank counts as emptied, just as an empty string does in the table test.
        const auto r = RoomConditionEntry::ApplyText(*c, k.item, QStringLiteral(" "));
        EXPECT_EQ(RoomConditionEntry::ItemText(*c, k.item), QString::fromUtf8(k.kept)) << k.item;
        EXPECT_TRUE(r.Refused) << k.item;
        EXPECT_TRUE(r.WriteBack) << k.item;
        EXPECT_EQ(r.Ruling.Message(), QString::fromUtf8(k.notice)) << k.item;
    }
    // The same kind of entry on the lighting density is stored as an empty text, replacing the 15
    // set above, and is not refused.
    const auto r = RoomConditionEntry::ApplyText(*c, 21, QString());
    EXPECT_EQ(c->LightDensity(1), QString());
    EXPECT_FALSE(r.Refused);
}

TEST_F(RoomConditionEntryTest, AChangedValueFlagsTheConditionAndAnEqualOneDoesNot)
{
    // The equal value has to come first: the flag is not cleared between the two entries, so the
    // other order would leave it set for the first check.
    RoomConditionEntry::ApplyText(*c, 1, QStringLiteral("8"));
    EXPECT_FALSE(c->LoadCalcNeedFlag());
    RoomConditionEntry::ApplyText(*c, 21, QStringLiteral("15"));
    EXPECT_TRUE(c->LoadCalcNeedFlag());
}

TEST_F(RoomConditionEntryTest, DryBulbAndHumidityShowTheComputedAbsoluteHumidityOfTheirSeason)
{
    // 60 is bounded to 50 before the absolute humidity is derived, so item 8 must show the
    // humidity that belongs to the stored 50.
    auto r = RoomConditionEntry::ApplyText(*c, 6, QStringLiteral("60"));
    EXPECT_EQ(r.DerivedItem, 8);
    EXPECT_EQ(r.DerivedText, c->RoomTempX(1));
    EXPECT_TRUE(r.RefreshHuman);
    const QString xAt50 = c->RoomTempX(1);
    // Item 13 belongs to index 3 of the condition, so the derived cell moves to item 14 and its
    // text comes from RoomTempX(3).
    r = RoomConditionEntry::ApplyText(*c, 13, QStringLiteral("120"));
    EXPECT_EQ(r.DerivedItem, 14);
    EXPECT_EQ(r.DerivedText, c->RoomTempX(3));
    // The absolute humidity itself recomputes nothing.
    r = RoomConditionEntry::ApplyText(*c, 8, QStringLiteral("0.01"));
    // A DerivedItem of 0 means no other cell has to be redrawn. The relative humidity stays at 50,
    // so the dependency runs one way.
    EXPECT_EQ(r.DerivedItem, 0);
    EXPECT_EQ(c->RoomTempRH(1), QStringLiteral("50"));
    EXPECT_NE(xAt50, QString());
}

TEST_F(RoomConditionEntryTest, ChoicesStoreOnlyADifferentIDAndAskForTheirGroup)
{
    // Type 1 is stored first and the flags cleared, so that choosing 1 again is a true no-change
    // case and choosing 0 a real change.
    c->SetDraftCalcTypeID(1);
    c->SetChanged(false);
    c->SetLoadCalcNeedFlag(false);
    auto r = RoomConditionEntry::ApplyChoice(*c, 15, 1);
    EXPECT_FALSE(r.RefreshDraft);
    EXPECT_FALSE(c->LoadCalcNeedFlag());
    r = RoomConditionEntry::ApplyChoice(*c, 15, 0);
    EXPECT_TRUE(r.RefreshDraft);
    EXPECT_EQ(c->DraftCalcTypeID(), 0);
    EXPECT_TRUE(c->LoadCalcNeedFlag());
    EXPECT_TRUE(RoomConditionEntry::ApplyChoice(*c, 49, 1).RefreshHeatExchange);
    EXPECT_TRUE(RoomConditionEntry::ApplyChoice(*c, 32, 0).RefreshHuman == (c->HumanWorkStateID() != 0));
    RoomConditionEntry::ApplyChoice(*c, 5, 7);
    EXPECT_EQ(c->IndoorHeatScheduleID(), 7);
}

TEST(RoomConditionCells, GroupLocksFollowTheGoverningValues)
{
    auto c = clsRoomCommon().RoomCondition();
    // Finds the state of one item in the list a group function returns. A missing item is recorded
    // as a failure and reported as unlocked, because an ASSERT cannot be used in a lambda that
    // returns a value.
    auto locked = [](const RoomConditionCells::States& s, int item) {
        for (const auto& x : s)
            if (x.Item == item)
                return x.Locked;
        ADD_FAILURE() << "no state for item " << item;
        return false;
    };
    // Type 0 is the entry by air volume, so the air changes (16) lock and the volume (18) stays
    // open.
    c->SetDraftCalcTypeID(0);
    auto draft = RoomConditionCells::Draft(*c);
    EXPECT_TRUE(locked(draft, 16));
    EXPECT_FALSE(locked(draft, 18));
    // 2 is neither of the two offered types, 0 and 1, so no input governs: the whole group is
    // locked and blank.
    c->SetDraftCalcTypeID(2);
    draft = RoomConditionCells::Draft(*c);
    for (const auto& s : draft) {
        EXPECT_TRUE(s.Locked) << s.Item;
        EXPECT_TRUE(s.Text.isEmpty()) << s.Item;
    }
    // Density and count are both filled, and the density wins: 29 stays open while 30 and 31 lock.
    c->SetHumanDensity(QStringLiteral("0.2"));
    c->SetHumanCount(QStringLiteral("10"));
    auto human = RoomConditionCells::Human(*c);
    EXPECT_FALSE(locked(human, 29));
    EXPECT_TRUE(locked(human, 30));
    EXPECT_TRUE(locked(human, 31));
    // A density of "0" counts as not given, so the count of 10 still stored takes over and 29
    // locks instead.
    c->SetHumanDensity(QStringLiteral("0"));
    human = RoomConditionCells::Human(*c);
    EXPECT_TRUE(locked(human, 29));
    EXPECT_FALSE(locked(human, 31));
    // With the density empty, the light value governs, and its thousands separator does not keep
    // it from being read as a number.
    c->SetLightDensity(1, QString());
    c->SetLightValue(1, QStringLiteral("1,200"));
    auto light = RoomConditionCells::Light(*c);
    EXPECT_TRUE(locked(light, 21));
    EXPECT_FALSE(locked(light, 22));
    c->SetHeatExchangeAppStateID(0);
    for (const auto& s : RoomConditionCells::HeatExchange(*c))
        EXPECT_TRUE(s.Locked && s.Text.isEmpty());
}

TEST(RoomConditionLayout, ColumnsGroupsAndHeadersOfTheCommonList)
{
    // List columns sit one to the right of the item number up to item 19. Item 20 has no column
    // and gives 0, which cancels the shift, so item 21 is in column 21.
    EXPECT_EQ(RoomConditionLayout::CommonListColumn(1), 2);
    EXPECT_EQ(RoomConditionLayout::CommonListColumn(19), 20);
    EXPECT_EQ(RoomConditionLayout::CommonListColumn(20), 0);
    EXPECT_EQ(RoomConditionLayout::CommonListColumn(21), 21);
    EXPECT_EQ(RoomConditionLayout::CommonListItem(20), 19);
    EXPECT_EQ(RoomConditionLayout::CommonListItem(21), 21);
    // Column 1 holds no condition item, and 0 is the answer for that.
    EXPECT_EQ(RoomConditionLayout::CommonListItem(1), 0);
    int first = 0, last = 0;
    RoomConditionLayout::CommonViewGroupColumns(7, first, last);
    EXPECT_EQ(first, 47);
    EXPECT_EQ(last, 53);
    RoomConditionLayout::CommonViewGroupColumns(9, first, last);
    // An unknown group is reported as an empty range, first greater than last, so a loop from
    // first to last does nothing.
    EXPECT_GT(first, last);
    // Every item of a group sits in its group's page grid, one column each.
    for (int g = 0; g < RoomConditionLayout::GroupCount; ++g) {
        const auto& group = RoomConditionLayout::GroupOf(g);
        for (int item = group.FirstItem; item <= group.LastItem; ++item) {
            EXPECT_EQ(RoomConditionLayout::Item(item).GroupIndex, g) << item;
            // Page columns count from 1 within the group: in a group starting at item 29, item 36
            // is in column 36 - 29 + 1 = 8.
            EXPECT_EQ(RoomConditionLayout::Item(item).PageColumn, item - group.FirstItem + 1) << item;
        }
    }
    // The last text fills the rows left, so equal texts merge downwards.
    const QStringList texts = {QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_EQ(RoomConditionLayout::HeaderText(texts, 0, 3), QStringLiteral("A"));
    // Row 2 of 3 has no text of its own in a list of two, so it repeats "B".
    EXPECT_EQ(RoomConditionLayout::HeaderText(texts, 2, 3), QStringLiteral("B"));
    EXPECT_EQ(RoomConditionLayout::Item(49).ListGroupCaption, QString::fromUtf8("全熱交換器"));
    EXPECT_EQ(RoomConditionLayout::Item(47).ListGroupCaption, QString::fromUtf8("外気量"));
}

TEST(RoomConditionLayout, ListsOfTheChoicesAndTheFactorsOfTheEditableLists)
{
    // Entries are written as "#ID;text" and parted by "|". ID 1 comes before ID 0 here, so a
    // position in the list must not be taken for the ID.
    EXPECT_EQ(RoomConditionLayout::ListText(RoomConditionLayout::ListKind::DraftType),
              QString::fromUtf8("#1;換気回数法|#0;風量入力"));
    EXPECT_EQ(RoomConditionLayout::ListText(RoomConditionLayout::ListKind::HeatExchange),
              QString::fromUtf8("#0;適用しない|#1;適用する"));
    // The leading "|" marks a list that also accepts typed values.
    EXPECT_TRUE(RoomConditionLayout::ListText(RoomConditionLayout::ListKind::LightDelay).startsWith('|'));
    EXPECT_EQ(RoomConditionLayout::ListFactor(RoomConditionLayout::ListKind::LightDelay, 1), QStringLiteral("0.85"));
    EXPECT_EQ(RoomConditionLayout::ListFactor(RoomConditionLayout::ListKind::LightRemove, 3), QStringLiteral("0.25"));
    // An index past the last factor gives an empty text rather than a number.
    EXPECT_EQ(RoomConditionLayout::ListFactor(RoomConditionLayout::ListKind::LightRemove, 4), QString());
    // Without an open document only the hand entry is offered.
    EXPECT_EQ(RoomConditionLayout::ListText(RoomConditionLayout::ListKind::WorkState), QString::fromUtf8("#0;(手入力)"));
}

} // namespace
