// The rules of the system tree on a tree of three levels:
//
// 1 建物集計
// ├ 2 系統 1
// ├ 3 空調機A
// │ ├ 4 A-1
// │ └ 5 A-2
// └ 6 空調機B
//   └ 7 B-1
#include "SystemsTestModel.h"

#include "pages/data/SeriesTreeRules.h"

#include <gtest/gtest.h>

namespace {

class SeriesTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(model.file.opened());
        // The IDs are given in the order of these calls, which yields the numbers 3 to 7 of the
        // tree above. Systems 1 and 2 are already in the model, so the tests name them by number.
        ahuA = SystemsTestModel::addSystem(1, "空調機A");
        a1 = SystemsTestModel::addSystem(ahuA, "A-1");
        a2 = SystemsTestModel::addSystem(ahuA, "A-2");
        ahuB = SystemsTestModel::addSystem(1, "空調機B");
        b1 = SystemsTestModel::addSystem(ahuB, "B-1");
    }
    clsSeriesSets& sets() { return SystemsTestModel::sets(); }

    SystemsTestModel model;
    std::int32_t ahuA = 0, a1 = 0, a2 = 0, ahuB = 0, b1 = 0;
};

TEST_F(SeriesTree, DepthsHeightsAndTheThreeLevels)
{
    struct Case { std::int32_t id; std::int32_t depth; std::int32_t maxLeafDepth; bool mayHaveChild; };
    // Both depths count from the root, which has 0. MaxLeafDepth is the depth of the deepest leaf
    // below a system, not a height: for 空調機A, itself at depth 1, it is 2. A system may have a
    // child while its depth is below 2. An unknown ID such as 99 is treated like depth 0.
    const Case cases[] = {
        {1, 0, 2, true}, {2, 1, 1, true}, {ahuA, 1, 2, true}, {a1, 2, 2, false}, {b1, 2, 2, false}, {99, 0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeriesTreeRules::Depth(sets(), c.id), c.depth) << c.id;
        EXPECT_EQ(SeriesTreeRules::MaxLeafDepth(sets(), c.id), c.maxLeafDepth) << c.id;
        EXPECT_EQ(SeriesTreeRules::CanHaveChild(sets(), c.id), c.mayHaveChild) << c.id;
    }
}

// The moved subtree's deepest leaf must stay at depth 2.
TEST_F(SeriesTree, AMoveFitsWhenTheNewParentsDepthPlusTheSubtreesHeightStaysBelowTwo)
{
    struct Case { const char* why; std::int32_t moved; std::int32_t parent; bool fits; };
    // The height is the deepest leaf's depth less the system's own depth. 空調機A has height 2 - 1 =
    // 1: under the root 0 + 1 = 1 fits, under 空調機B 1 + 1 = 2 does not. A leaf has height 0, so
    // only a parent at depth 2 refuses it.
    const Case cases[] = {
        {"a leaf under a depth-1 system", a1, ahuB, true},
        {"a leaf under the root", a1, 1, true},
        {"a leaf under a depth-2 system", 2, b1, false},
        {"a system with children under a depth-1 system", ahuA, ahuB, false},
        {"a system with children under the root", ahuA, 1, true},
        {"a system with children under a depth-1 leaf", ahuB, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeriesTreeRules::FitsUnder(sets(), c.moved, c.parent), c.fits) << c.why;
    EXPECT_TRUE(SeriesTreeRules::IsInSubtree(sets(), ahuA, a2));
    // A system belongs to its own subtree.
    EXPECT_TRUE(SeriesTreeRules::IsInSubtree(sets(), ahuA, ahuA));
    EXPECT_FALSE(SeriesTreeRules::IsInSubtree(sets(), ahuA, b1));
}

TEST_F(SeriesTree, NamesAreNeverEmptyAndUniqueExactly)
{
    struct Case { const char* why; std::int32_t id; const char* name; SeriesTreeRules::NameCheck result; };
    using R = SeriesTreeRules::NameCheck;
    // A name made only of blanks, the ideographic one included, counts as empty. The comparison
    // with other names is exact, so a different case or width makes a different name, and the
    // system's own ID is left out so that it can keep its name.
    const Case cases[] = {
        {"empty", a1, "", R::Empty},
        {"another system's name", a1, "A-2", R::Taken},
        {"the root's name", a1, "建物集計", R::Taken},
        {"its own name", a1, "A-1", R::Ok},
        {"differs in letter case only", a1, "a-2", R::Ok},
        {"differs in width only", a1, "Ａ-2", R::Ok},
        {"a blank alone", a1, " ", R::Empty},
        {"an ideographic blank alone", a1, "\u3000", R::Empty},
        {"a tab and blanks alone", a1, "\t  ", R::Empty},
        {"blanks around a name", a1, " A-9 ", R::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeriesTreeRules::CheckName(sets(), c.id, QString::fromUtf8(c.name)), c.result) << c.why;
    EXPECT_EQ(SeriesTreeRules::TakenNameMessage(QStringLiteral("A-2")),
              QStringLiteral("系統名 'A-2' は既に登録済みです。変更してください。"));
}

// "系統 n" with the smallest n that no system has as its whole name.
TEST_F(SeriesTree, DefaultNamesTakeTheSmallestFreeNumber)
{
    // System 2 already has the name 系統 1, so the first free number is 2.
    EXPECT_EQ(SeriesTreeRules::DefaultName(sets()), QStringLiteral("系統 2"));
    SystemsTestModel::addSystem(1, "系統 2");
    SystemsTestModel::addSystem(1, "系統 4");
    // This name only begins like a default name, so it does not occupy number 3. With 1, 2 and 4
    // in use the next default is 3.
    SystemsTestModel::addSystem(1, "系統 3x");
    EXPECT_EQ(SeriesTreeRules::DefaultName(sets()), QStringLiteral("系統 3"));
    // Renaming system 2 frees number 1, which is then offered again although higher numbers are in
    // use.
    sets().Item(2)->SetName(QStringLiteral("外調機"));
    EXPECT_EQ(SeriesTreeRules::DefaultName(sets()), QStringLiteral("系統 1"));
}

// The deleted subtree's zones go to: the parent of an only child; the
// previous sibling of the last one (its first child when it has children);
// the next sibling otherwise (likewise). The root has no target.
TEST_F(SeriesTree, DeleteTargetsAndTheNextSelection)
{
    struct Case { const char* why; std::int32_t deleted; std::int32_t target; std::int32_t next; };
    // The target is a system that has no children once the deletion is done, while the next
    // selection is the neighbour itself. Deleting 空調機B shows the difference: the zones go to A-1,
    // the first child of 空調機A, but 空調機A is selected. 0 means there is none.
    const Case cases[] = {
        {"the only child", b1, ahuB, ahuB},
        {"the last of two", a2, a1, a1},
        {"the first of two", a1, a2, a2},
        {"the last top system, previous has children", ahuB, a1, ahuA},
        {"a middle system, next has children", ahuA, b1, ahuB},
        {"the first top system, next has children", 2, a1, ahuA},
        {"the root", 1, 0, 0},
        {"no such system", 99, 0, 0},
    };
    // Both functions only work out an answer and leave the tree as it is, so the cases share one
    // tree and their order does not matter.
    for (const Case& c : cases) {
        EXPECT_EQ(SeriesTreeRules::DeleteTarget(sets(), c.deleted), c.target) << c.why;
        EXPECT_EQ(SeriesTreeRules::SelectionAfterDelete(sets(), c.deleted), c.next) << c.why;
    }
}

TEST_F(SeriesTree, ThousandSystemsAtMostTheRootIncluded)
{
    // Filling stops one short of the limit, with the root counted. At 999 one more system may be
    // created, at 1000 none. The count in the name keeps the names distinct.
    while (sets().Count() < 999)
        sets().Add(1, QStringLiteral("S%1").arg(sets().Count()), 0);
    EXPECT_TRUE(SeriesTreeRules::CanCreateMore(sets()));
    sets().Add(1, QStringLiteral("last"), 0);
    EXPECT_EQ(sets().Count(), 1000);
    EXPECT_FALSE(SeriesTreeRules::CanCreateMore(sets()));
    EXPECT_EQ(SeriesTreeRules::LimitMessage(), QStringLiteral("新規作成できませんでした。系統の最大数は 1000 です。"));
    EXPECT_EQ(SeriesTreeRules::LevelMessage(), QStringLiteral("3 階層を超える系統は作成できません。"));
}

} // namespace
