#include "platform/Cp932Codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct EncodeCase {
    char16_t ch;
    const char* bytes;
};

// Characters where the Windows code page differs from JIS mappings that other
// converters use; each must encode to the Windows bytes and decode back.
TEST(Cp932Codec, WindowsMappingsRoundTrip)
{
    const EncodeCase cases[] = {
        {u'\u301C', "\x81\x60"}, {u'\u2212', "\x81\x7C"}, {u'\u2016', "\x81\x61"},
        {u'\u00A2', "\x81\x91"}, {u'\u00A3', "\x81\x92"}, {u'\u00AC', "\x81\xCA"},
        {u'\uFF5E', "\x81\x60"}, {u'\u3042', "\x82\xA0"}, {u'\uFF71', "\xB1"},
        {u'A', "A"},
    };
    for (const auto& c : cases) {
        const QString s(QChar(c.ch));
        EXPECT_EQ(Cp932Codec::encode(s), QByteArray(c.bytes)) << int(c.ch);
    }
    // The code page maps 0x8160 back to the full-width tilde on Windows.
    EXPECT_EQ(Cp932Codec::decode(QByteArray("\x82\xA0\xB1" "A")), QString::fromUtf8("あｱA"));
}

TEST(Cp932Codec, UnmappableBecomesQuestionMark)
{
    EXPECT_EQ(Cp932Codec::encode(QString::fromUtf8("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(Cp932Codec::byteLength(QString::fromUtf8("漢字ab")), 6);
}

TEST(Cp932Codec, LeftBytesNeverSplitsADoubleByteCharacter)
{
    const QString s = QString::fromUtf8("aあいう");
    EXPECT_EQ(Cp932Codec::leftBytes(s, 0), QString());
    EXPECT_EQ(Cp932Codec::leftBytes(s, 1), QString("a"));
    EXPECT_EQ(Cp932Codec::leftBytes(s, 2), QString("a"));
    EXPECT_EQ(Cp932Codec::leftBytes(s, 3), QString::fromUtf8("aあ"));
    EXPECT_EQ(Cp932Codec::leftBytes(s, 100), s);
}

TEST(Cp932Codec, TruncatedLeadByteDecodesAsReplacement)
{
    const QString s = Cp932Codec::decode(QByteArray("a\x82"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s.at(1), QChar(0xFFFD));
}

} // namespace

namespace {

// A character is held when it comes back from the code page as it was. The
// wave dash, the minus sign and five more are stored as double-byte
// characters that read back as their twins (the full-width tilde and
// hyphen-minus, ...), which a Japanese reader takes for the same: they are
// put in as those. The rest that does not come back unchanged is left out.
TEST(Cp932Codec, HeldPartLeavesOutWhatDoesNotComeBackUnchanged)
{
    const struct {
        const char* text;
        const char* held;
        std::vector<char32_t> dropped;
        std::vector<char32_t> twinned;
    } cases[] = {
        {"abc 漢字 ｱ ～ － ① ￠", "abc 漢字 ｱ ～ － ① ￠", {}, {}},
        {"A🏢B🏢", "AB", {U'\U0001F3E2'}, {}},
        {"𠮷野家", "野家", {U'\U00020BB7'}, {}},
        {"e\u0301", "e", {U'\u0301'}, {}},
        {"\u202Eabc", "abc", {U'\u202E'}, {}},
        {"1〜2−3〜", "1～2－3～", {}, {U'\u301C', U'\u2212'}},
        {"€5¢", "5￠", {U'\u20AC'}, {U'\u00A2'}},
        {"¥1‾", "￥1￣", {}, {U'\u00A5', U'\u203E'}},
    };
    for (const auto& c : cases) {
        QList<char32_t> dropped, twinned;
        EXPECT_EQ(Cp932Codec::heldPart(QString::fromUtf8(c.text), &dropped, &twinned), QString::fromUtf8(c.held))
            << c.text;
        EXPECT_EQ(std::vector<char32_t>(dropped.begin(), dropped.end()), c.dropped) << c.text;
        EXPECT_EQ(std::vector<char32_t>(twinned.begin(), twinned.end()), c.twinned) << c.text;
        // What is held is stored as it is shown.
        const QString held = QString::fromUtf8(c.held);
        EXPECT_EQ(Cp932Codec::decode(Cp932Codec::encode(held)), held) << c.text;
    }
    // A lone surrogate is no character the code page holds.
    EXPECT_EQ(Cp932Codec::heldPart(QString(QChar(0xD83C)) + QStringLiteral("x")), QStringLiteral("x"));
}

// The twins are the seven characters the code page stores as a double-byte
// character of another code, and ¥ and ‾, which it would turn into "\" and
// "~", with its double-byte ￥ and ￣; characters it cannot hold have none.
TEST(Cp932Codec, TwinsAreTheDoubleByteCharactersTheCodePageReadsBackInstead)
{
    const struct {
        char32_t ch;
        char32_t twin;
    } cases[] = {
        {U'\u301C', U'\uFF5E'}, {U'\u2212', U'\uFF0D'}, {U'\u00A2', U'\uFFE0'}, {U'\u00A3', U'\uFFE1'},
        {U'\u00AC', U'\uFFE2'}, {U'\u2016', U'\u2225'}, {U'\u2014', U'\u2015'},
        {U'\u00A5', U'\uFFE5'}, {U'\u203E', U'\uFFE3'}, {U'\U0001F3E2', 0}, {U'\uFF5E', 0}, {U'A', 0}, {U'\U000E0001', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932Codec::twin(c.ch), c.twin) << std::hex << uint32_t(c.ch);
}

// The text a document stores, shown before it is stored: twins in place,
// "?" for what the code page cannot hold, and no change when it is written
// and read again.
TEST(Cp932Codec, StoredTextIsWhatTheCodePageGivesBack)
{
    QList<char32_t> dropped, twinned;
    const QString stored = Cp932Codec::storedText(QString::fromUtf8("8〜18時 −5 ¥100 🏢e\u0301\u202E"), &dropped, &twinned);
    EXPECT_EQ(stored, QString::fromUtf8("8～18時 －5 ￥100 ?e??"));
    EXPECT_EQ(Cp932Codec::decode(Cp932Codec::encode(stored)), stored);
    EXPECT_EQ(dropped, (QList<char32_t>{U'\U0001F3E2', U'\u0301', U'\u202E'}));
    EXPECT_EQ(twinned, (QList<char32_t>{U'\u301C', U'\u2212', U'\u00A5'}));
}

} // namespace
