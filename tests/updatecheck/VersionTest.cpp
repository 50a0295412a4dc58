// Version texts as the update-information file writes them: how each text
// reads, how versions rank and how they print.
#include "updatecheck/Version.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

// Checks how version texts are read, printed and ranked, mostly through tables of cases. Texts
// pass through parsed, and parts lays the four numbers side by side so that one comparison covers
// them all. An absent part is held as -1, which explains both the printed forms and the ranking.
Version parsed(const char* text)
{
    Version v;
    v.New_Version(QString::fromUtf8(text));
    return v;
}

std::array<int, 4> parts(const Version& v)
{
    return {v.Major(), v.Minor(), v.Build(), v.Revision()};
}

TEST(Version, TextsReadIntoFourPartsAndPrintWithoutAbsentOnes)
{
    struct Case {
        const char* text;
        std::array<int, 4> parts;
        const char* printed;
    };
    const Case cases[] = {
        {"4.1", {4, 1, -1, -1}, "4.1"},
        {"4.10.0001", {4, 10, 1, -1}, "4.10.1"},
        {"4.11.0.3", {4, 11, 0, 3}, "4.11.0.3"},
        {"", {-1, -1, -1, -1}, "-1.-1"},
        {"1.2.3.4.5", {1, 2, 3, 4}, "1.2.3.4"},
        {"4..2", {4, 0, 2, -1}, "4.0.2"},
        {"a12.3", {0, 3, -1, -1}, "0.3"},            // a piece starting with a letter reads 0
        {" 4 . 1 2", {4, 12, -1, -1}, "4.12"},        // blanks are skipped, also between digits
        {"7", {7, -1, -1, -1}, "7.-1"},
        {"4.12beta", {4, 12, -1, -1}, "4.12"},        // reading stops at the first letter
        {"2147483647.0", {2147483647, 0, -1, -1}, "2147483647.0"},
    };
    for (const Case& c : cases) {
        const Version v = parsed(c.text);
        EXPECT_EQ(parts(v), c.parts) << c.text;
        EXPECT_EQ(v.ToString(), QString::fromUtf8(c.printed)) << c.text;
    }
}

TEST(Version, AnAbsentBuildHidesTheRevisionInTheText)
{
    Version v;
    // Printing stops at the absent build, so the revision 5 is held but not shown.
    v.New_MajorMinorBuildRevision(4, 1, -1, 5);
    EXPECT_EQ(v.ToString(), QStringLiteral("4.1"));
    v.New_MajorMinorBuild(4, 1, 0);
    EXPECT_EQ(parts(v), (std::array<int, 4>{4, 1, 0, -1}));
    v.New_MajorMinor(-2, 3);
    EXPECT_EQ(v.ToString(), QStringLiteral("-2.3"));
}

TEST(Version, AnOverlongNumberFailsAndKeepsTheFormerParts)
{
    Version v = parsed("4.11.0.3");
    EXPECT_THROW(v.New_Version(QStringLiteral("4.2147483648")), std::overflow_error);
    EXPECT_EQ(parts(v), (std::array<int, 4>{4, 11, 0, 3}));
    // One below the smallest int, so the limit holds on the negative side and in the last part
    // too.
    EXPECT_THROW(v.New_Version(QStringLiteral("4.1.0.-2147483649")), std::overflow_error);
}

TEST(Version, ComparesPartByPartWithAbsentPartsBelowZero)
{
    struct Case {
        const char* left;
        const char* right;
        // Exactly -1, 0 or 1, not just the sign. For "4.1" against "4.1.0" the first two parts tie
        // and the absent build, -1, ranks below 0.
        int expected;
    };
    const Case cases[] = {
        {"4.1", "4.1.0", -1},
        {"4.1", "4.1.0.0", -1},
        {"4.10", "4.9", 1},           // numbers, not texts
        {"4.1.0.5", "4.1.0.12", -1},
        {"4.11.0.3", "4.11.0.3", 0},
        {"4.11", "4.11.0.3", -1},     // a scope bound of 4.11 lies below 4.11.0.3
        {"5", "4.99.99.99", 1},
        {"", "0", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsed(c.left).CompareTo(parsed(c.right)), c.expected) << c.left << " vs " << c.right;
        // Swapping the sides must negate the result, so each row also tests the opposite order.
        EXPECT_EQ(parsed(c.right).CompareTo(parsed(c.left)), -c.expected) << c.right << " vs " << c.left;
    }
}

} // namespace
