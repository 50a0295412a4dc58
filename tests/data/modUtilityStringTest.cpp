#include "data/modUtilityString.h"

#include <gtest/gtest.h>

#include <QSet>

#include <stdexcept>

using namespace modUtilityString;

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(AnsiBytes, LengthsAndCuts)
{
    EXPECT_EQ(LenAnsi(S("ABC")), 3);
    EXPECT_EQ(LenAnsi(S("壁体A")), 5);
    EXPECT_EQ(LenAnsi(S("ｱ")), 1);
    EXPECT_EQ(LenAnsi(S("")), 0);
    EXPECT_EQ(LenAnsi(S("a😀b")), 3); // not in the code page: one byte, as "?"

    const struct {
        const char* what;
        QString result;
        const char* expected;
    } cases[] = {
        {"Left 4", LeftAnsi(S("壁体A"), 4), "壁体"},
        {"Left 10", LeftAnsi(S("壁体A"), 10), "壁体A"},
        {"Left 3 splits 体", LeftAnsi(S("壁体A"), 3), "壁"},
        {"Left 1 splits 壁", LeftAnsi(S("壁体A"), 1), ""},
        {"Left 0", LeftAnsi(S("壁体A"), 0), ""},
        {"Left keeps half-width kana", LeftAnsi(S("ｱｲｳ壁"), 3), "ｱｲｳ"},
        {"Left keeps unmappable", LeftAnsi(S("a😀b"), 2), "a😀"},
        {"Right 1", RightAnsi(S("壁体A"), 1), "A"},
        {"Right 2 splits 体", RightAnsi(S("壁体A"), 2), "A"},
        {"Right 3", RightAnsi(S("壁体A"), 3), "体A"},
        {"Right 99", RightAnsi(S("壁体A"), 99), "壁体A"},
        {"Mid 3", MidAnsi(S("壁体A"), 3), "体A"},
        {"Mid 2 starts in 壁", MidAnsi(S("壁体A"), 2), "体A"},
        {"Mid 1,2", MidAnsi(S("壁体A"), 1, 2), "壁"},
        {"Mid 3,1 half of 体", MidAnsi(S("壁体A"), 3, 1), ""},
        {"Mid 5,9", MidAnsi(S("壁体A"), 5, 9), "A"},
        {"Mid beyond", MidAnsi(S("壁体A"), 6), ""},
        {"Mid beyond with length", MidAnsi(S("壁体A"), 60, 2), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, S(c.expected)) << c.what;
}

TEST(AnsiBytes, CutAt255BytesNeverExceedsIt)
{
    // 128 ASCII letters then double-byte characters: byte 255 is the first
    // half of a character.
    const QString name = QString(128, u'x') + S("壁").repeated(100);
    const QString cut = LeftAnsi(name, 255);
    EXPECT_EQ(LenAnsi(cut), 255 - 1);
    EXPECT_TRUE(name.startsWith(cut));
}

TEST(AnsiBytes, NegativeLengthOrStartBelowOneIsRefused)
{
    EXPECT_THROW(LeftAnsi(S("a"), -1), std::invalid_argument);
    EXPECT_THROW(RightAnsi(S("a"), -1), std::invalid_argument);
    EXPECT_THROW(MidAnsi(S("a"), 0), std::invalid_argument);
    EXPECT_THROW(MidAnsi(S("a"), 1, -1), std::invalid_argument);
}

TEST(AsciiCase, OnlyAsciiLettersFold)
{
    EXPECT_EQ(UCaseAscii(S("abcａｂ")), S("ABCａｂ"));
    EXPECT_EQ(LCaseAscii(S("ABC室")), S("abc室"));
    EXPECT_EQ(UCaseAscii(S("éz{@`")), S("éZ{@`"));
    EXPECT_EQ(LCaseAscii(S("ÀZ[@")), S("Àz[@"));
}

TEST(NextNumberedName, CountsUpTheLastRunOfDigits)
{
    const struct {
        const char* name;
        const char* next;
    } cases[] = {
        {"室1", "室2"},
        {"室9", "室10"},
        {"A12B34", "A12B35"},
        {"A12B", "A13B"},
        {"X99Y", "X100Y"},
        {"室１９", "室２０"},
        {"室９９", "室１００"},
        {"9９", "10０"},
        {"９9", "１０0"},
        {"壁", "壁2"},
        {"", "2"},
        {"E-01", "E-02"},
        {"E-09", "E-10"},
        {"E-99", "E-100"},
        {"室９", "室１０"},
        {"007", "008"},
        {"A-1 (2)", "A-1 (3)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextNumberedName(S(c.name)), S(c.next)) << c.name;
}

TEST(Names, LookUpTrimsTheGivenNameAndFoldsAsciiOnly)
{
    EXPECT_TRUE(NameMatches(S("abc "), S("ABC")));
    EXPECT_TRUE(NameMatches(S(" office"), S("OFFICE")));
    EXPECT_FALSE(NameMatches(S("ｏｆｆｉｃｅ"), S("ＯＦＦＩＣＥ"))); // full-width letters do not fold
    EXPECT_FALSE(NameMatches(S("abc "), S("abc ")));   // a stored name ending in a blank is never found
    EXPECT_FALSE(NameMatches(S("abc\t"), S("abc")));   // only blanks are trimmed
    EXPECT_EQ(NameKey(S("  a b  ")), S("A B"));
}

TEST(Names, UniqueNameTriesCandidatesUntilOneIsFree)
{
    const QSet<QString> taken = {S("外壁"), S("外壁 (2)"), S("外壁1"), S("Office"), S("101"), S("102")};
    auto isTaken = [&](const QString& n) { return taken.contains(n); };
    EXPECT_EQ(UniqueName(S("外壁"), false, isTaken), S("外壁 (3)"));
    EXPECT_EQ(UniqueName(S("外壁1"), true, isTaken), S("外壁2"));
    EXPECT_EQ(UniqueName(S("Office"), true, isTaken), S("Office2"));
    EXPECT_EQ(UniqueName(S("101"), true, isTaken), S("103"));
    EXPECT_EQ(UniqueName(S("free"), false, isTaken), S("free"));
}

TEST(SplitToLong, PiecesBecomeWholeNumbers)
{
    const struct {
        const char* text;
        const char* delimiter;
        std::vector<std::int32_t> values;
        std::int32_t count;
    } cases[] = {
        {"1,5,12", ",", {1, 5, 12}, 3},
        {"1,,3", ",", {1, 0, 3}, 3},
        {"5,", ",", {5, 0}, 2},
        {"2.5", ",", {2}, 1},
        {"3.5", ",", {4}, 1},
        {"-2.5,-3.5", ",", {-2, -4}, 2},
        {"", ",", {0}, 0},
        {" 7, 8x,abc", ",", {7, 8, 0}, 3},
        {"1; 2;3", "; ", {1, 2}, 2},     // "2;3" reads 2
        {"4,5", "", {4}, 1},             // no delimiter: one piece
        // Numbers beyond the 32-bit range are clamped, not refused.
        {"99999999999,1", ",", {2147483647, 1}, 2},
        {"-99999999999", ",", {-2147483647 - 1}, 1},
        {"1e400,2", ",", {2147483647, 2}, 2},
        {"2147483647.4", ",", {2147483647}, 1},
    };
    for (const auto& c : cases) {
        std::int32_t count = -1;
        EXPECT_EQ(SplitToLong(S(c.text), S(c.delimiter), count), c.values) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(ListContains, MatchesExactDecimalElements)
{
    const struct {
        const char* list;
        std::int32_t number;
        bool contains;
    } cases[] = {
        {"1,5,12", 5, true},
        {"1,5,12", 12, true},
        {"1,5,12", 1, true},
        {"1,5,12", 2, false},
        {"1,5,12", 51, false},
        {"1, 5", 5, false},       // a blank in the element
        {"01,5", 1, false},       // a leading zero
        {"-3,4", -3, true},
        {"", 0, false},
        {"0", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListContains(S(c.list), S(","), c.number), c.contains) << c.list << " " << c.number;
}

TEST(ListHasNumber, MatchesDecimalElementsWithBlanksAroundThem)
{
    const struct {
        const char* list;
        std::int32_t number;
        bool contains;
    } cases[] = {
        {"1,5,12", 5, true},
        {"1, 5", 5, true},
        {" 1 ,5", 1, true},
        {"1,\u30005", 5, true}, // a full-width blank
        {"1, 5 ", 5, true},
        {"1,5 2", 5, false},     // a blank inside the element
        {"1, 05", 5, false},     // a leading zero
        {"1,51", 5, false},
        {"-3, 4", -3, true},
        {"", 0, false},
        {" ", 0, false},
        {"0", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListHasNumber(S(c.list), S(","), c.number), c.contains) << c.list << " " << c.number;
}

TEST(ControlCharacters, RemovedOrTabsTurnedIntoBlanks)
{
    const QString text = S("a\tb\rc\nd\x01 e\x7f");
    EXPECT_EQ(RemoveControlChars(text), S("abcd e\x7f"));
    EXPECT_EQ(TabToSpace(text), S("a bcd e\x7f"));
    EXPECT_EQ(RemoveControlChars(S("壁\t体")), S("壁体"));
}

TEST(CountString, CountsNonOverlappingOccurrencesTimesTheirLength)
{
    EXPECT_EQ(CountString(S("a\\b\\c"), S("\\")), 2);
    EXPECT_EQ(CountString(S("aaa"), S("aa")), 2);
    EXPECT_EQ(CountString(S("aaaa"), S("aa")), 4);
    EXPECT_EQ(CountString(S("abc"), S("")), 0);
    EXPECT_EQ(CountString(S("abc"), S("x")), 0);
    EXPECT_EQ(CountString(S("建物集計\\系統 1\\系統 2"), S("\\")), 2);
}

TEST(FitTextWidth, ShortensWithDots)
{
    // Ten units per character.
    auto measure = [](const QString& s) { return 10.0 * s.size(); };
    EXPECT_EQ(FitTextWidth(S("abcdef"), measure, 60), S("abcdef"));
    EXPECT_EQ(FitTextWidth(S("abcdefgh"), measure, 60), S("abc..."));
    EXPECT_EQ(FitTextWidth(S("abcdefgh"), measure, 45.5f), S("a..."));
    EXPECT_EQ(FitTextWidth(S("abcdefgh"), measure, 5), S("a..."));
    EXPECT_EQ(FitTextWidth(S(""), measure, 0), S(""));
    // A surrogate pair is never cut in half.
    EXPECT_EQ(FitTextWidth(S("😀😀😀"), measure, 50), S("😀..."));
}

TEST(FormatVersion, ComparedAsText)
{
    EXPECT_EQ(CompareFormatVersion(S("4.10.0001"), S("4.10.0001")), 0);
    EXPECT_LT(CompareFormatVersion(S("4.09.0003"), S("4.10.0001")), 0);
    EXPECT_LT(CompareFormatVersion(S("4.10"), S("4.10.0001")), 0);
    EXPECT_GT(CompareFormatVersion(S("4.10.0002"), S("4.10.0001")), 0);
    EXPECT_GT(CompareFormatVersion(S("4.2"), S("4.10.0001")), 0); // text, not numbers
    EXPECT_LT(CompareFormatVersion(S("3.99.9999"), S("4.10.0001")), 0);
}

} // namespace
