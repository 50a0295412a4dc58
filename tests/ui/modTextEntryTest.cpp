#include "ui/modTextEntry.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* Text)
{
    return QString::fromUtf8(Text);
}

// One rule for every edit of a field, judged on what the edit put in
// between the text's unchanged start and end: twins in place, an entry
// holding a character with no twin refused whole, and what goes beyond the
// field's bytes cut off the entry, never off the text around it.
TEST(modTextEntry, AnEditIsTakenWithTwinsRefusedWholeOrCutAtTheFieldsBytes)
{
    const QString twin = S("「〜」を「～」に、「−」を「－」に置き換えて入力しました。");
    const QString cut10 = S("入力できるのは 10 バイトまでのため、超えた部分を切り捨てました。");
    const struct {
        const char* why;
        const char* before;
        const char* after;
        int maxBytes;
        const char* text;
        int caret;
        bool refused;
        QString notice;
    } cases[] = {
        {"taken as it came", "ab", "aXYb", 0, "aXYb", 3, false, {}},
        {"twins, inserted mid-text", "室", "室8〜18時 −5", 0, "室8～18時 －5", 9, false, twin},
        {"no twin: the whole commit is refused", "old", "old外🏢調", 0, "old", 3, true,
         S("「🏢」は保存できない文字のため入力できません。")},
        {"refused, a selection replaced", "abc", "a¥1c", 0, "abc", 2, true,
         S("「¥」は保存できない文字のため入力できません。")},
        {"a combining mark typed after its letter", "e", "e\u0301", 0, "e", 1, true,
         S("「U+0301」は保存できない文字のため入力できません。")},
        {"one byte over: the entry is cut", "", "0123456789A", 10, "0123456789", 10, false, cut10},
        {"cut inside the text, the end kept", "abZ", "ab01234567Z", 10, "ab0123456Z", 9, false, cut10},
        {"a double-byte character is not split", "a", "aあいうえお", 10, "aあいうえ", 5, false, cut10},
        {"twin and cut in one entry", "12345678", "12345678〜〜", 10, "12345678～", 9, false,
         S("「〜」を「～」に置き換えて入力しました。") + cut10},
        {"a longer text the field held is kept", "0123456789AB", "0123456789A", 10, "0123456789A", 11, false, {}},
        {"and is never made longer", "0123456789AB", "0123456789ABC", 10, "0123456789AB", 12, false, cut10},
        {"fits exactly", "", "あいうえお", 10, "あいうえお", 5, false, {}},
    };
    for (const auto& c : cases) {
        const modTextEntry::Taken t = modTextEntry::TakeEdit(S(c.before), S(c.after), c.maxBytes, true);
        EXPECT_EQ(t.Text, S(c.text)) << c.why;
        EXPECT_EQ(t.Caret, c.caret) << c.why;
        EXPECT_EQ(t.Refused, c.refused) << c.why;
        EXPECT_EQ(t.Notice, c.notice) << c.why;
    }
    // A field the document never stores takes any character, and still
    // only its bytes.
    const modTextEntry::Taken any = modTextEntry::TakeEdit(QString(), S("🏢〜¥0123456789"), 10, false);
    EXPECT_EQ(any.Text, S("🏢〜¥012345"));
    EXPECT_EQ(any.Notice, cut10);
}

} // namespace
