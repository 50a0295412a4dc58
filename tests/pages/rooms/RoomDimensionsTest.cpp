// The entry rules of a room's header values without a page: floor-area
// formulas through the evaluator, identical rooms, numbers shown with
// thousands separators, new room numbers.
#include "calc/clsExpressionCalc.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "pages/rooms/RoomDimensions.h"

#include <gtest/gtest.h>

namespace {

struct SpaceCase {
    const char* Formula;
    const char* Space; // "" when not acceptable
    bool Acceptable;
};

class FloorAreaFormula : public ::testing::TestWithParam<SpaceCase>
{
};

TEST_P(FloorAreaFormula, GivesTheAreaToOneDecimalWithinItsRange)
{
    const SpaceCase c = GetParam();
    clsExpressionCalc calc;
    clsRoom room;
    const auto r = RoomDimensions::ApplySpaceExpression(room, calc, QString::fromUtf8(c.Formula));
    EXPECT_EQ(r.Acceptable, c.Acceptable);
    EXPECT_EQ(room.Space(), QString::fromUtf8(c.Space));
    EXPECT_EQ(room.SpaceExpression(), r.Expression);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloorAreaFormula,
                         ::testing::Values(SpaceCase{"10*2.5", "25", true},
                                           SpaceCase{"3.33*3", "10", true},     // 9.99 rounds to 10.0
                                           SpaceCase{"1.25*1", "1.3", true},    // half away from zero
                                           SpaceCase{"9999.9", "9999.9", true}, // the upper bound
                                           SpaceCase{"10000", "", false},
                                           SpaceCase{"5-10", "", false},        // below 0
                                           SpaceCase{"10*", "", false},         // cannot be evaluated
                                           SpaceCase{"", "0", true}));          // empty is 0

TEST(RoomDimensionsTest, VolumeFollowsAreaAndCeilingUntilTypedAndReadsSeparatedNumbersWhole)
{
    clsExpressionCalc calc;
    clsRoom room;
    RoomDimensions::ApplySpaceExpression(room, calc, QStringLiteral("10*2.5"));
    RoomDimensions::ApplyCeilingHeight(room, QStringLiteral("2.70"));
    EXPECT_EQ(room.Volume(), QStringLiteral("67.5"));
    EXPECT_FALSE(room.VolumeEditFlag());

    // A typed volume, as the cell shows it with its separator, is kept whole.
    RoomDimensions::ApplyVolume(room, QStringLiteral("1,500"));
    EXPECT_EQ(room.Volume(), QStringLiteral("1500"));
    EXPECT_TRUE(room.VolumeEditFlag());
    RoomDimensions::ApplyCeilingHeight(room, QStringLiteral("3"));
    EXPECT_EQ(room.Volume(), QStringLiteral("1500"));

    // Clearing it computes it again.
    RoomDimensions::ApplyVolume(room, QString());
    EXPECT_FALSE(room.VolumeEditFlag());
    EXPECT_EQ(room.Volume(), QStringLiteral("75"));
}

TEST(RoomDimensionsTest, IdenticalRoomsRefuseZeroAndNonNumbers)
{
    clsRoom room;
    EXPECT_TRUE(RoomDimensions::ApplyIdenticalRooms(room, QStringLiteral("3")).IsNone());
    EXPECT_EQ(room.IdenticalRooms(), QStringLiteral("3"));
    // Each refusal says what was given: an empty value is not called a 0.
    const struct {
        const char* text;
        EntryRuling::Kind kind;
    } refused[] = {
        {"0", EntryRuling::Kind::Zero},
        {"abc", EntryRuling::Kind::NotANumber},
        {"", EntryRuling::Kind::Required},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(RoomDimensions::ApplyIdenticalRooms(room, QString::fromUtf8(c.text)).kind(), c.kind) << c.text;
        EXPECT_EQ(room.IdenticalRooms(), QStringLiteral("3")) << c.text;
    }
    EXPECT_TRUE(RoomDimensions::ApplyIdenticalRooms(room, QStringLiteral("1,200")).IsNone());
    EXPECT_EQ(room.IdenticalRooms(), QStringLiteral("1200"));
}

} // namespace
