#include "ui/modNumberEntry.h"
#include "ui/modTextEntry.h"

#include <gtest/gtest.h>

namespace {

// The text of a literal in which a backslash and a 0 stand for NUL.
QString S(const char* Text)
{
    return QString::fromUtf8(Text).replace(QStringLiteral("\\0"), QString(QChar(0)));
}

// One rule for every edit of a field, judged on what the edit put in
// between the text's unchanged start and end: one line, twins in place, an
// entry holding a character with no twin refused whole, and what goes
// beyond the field's bytes cut off the entry, never off the text around it.
TEST(modTextEntry, AnEditIsTakenWithTwinsRefusedWholeOrCutAtTheFieldsBytes)
{
    const QString twin = S("「〜」を「～」に、「−」を「－」に置き換えて入力しました。");
    const QString cut10 = S("入力できるのは 10 バイトまでのため、超えた部分を切り捨てました。");
    const QString breaks = S("「改行」を「空白」に置き換えて入力しました。");
    const QString onlyControls = S("入力されたのが改行や制御文字だけのため、元の文字列のままです。");
    const struct {
        const char* why;
        const char* before;
        const char* after;
        int maxBytes;
        const char* text;
        int caret;
        int selected; // refused: what the entry was typed over
        bool refused;
        QString notice;
    } cases[] = {
        {"taken as it came", "ab", "aXYb", 0, "aXYb", 3, 0, false, {}},
        {"twins, inserted mid-text", "室", "室8〜18時 −5", 0, "室8～18時 －5", 9, 0, false, twin},
        {"the yen sign and the overline have the double-byte signs as twins", "", "¥1,000‾", 0, "￥1,000￣", 7, 0,
         false, S("「¥」を「￥」に、「‾」を「￣」に置き換えて入力しました。")},
        {"no twin: the whole commit is refused", "old", "old外🏢調", 0, "old", 3, 0, true,
         S("「🏢」（U+1F3E2 絵文字）は保存できない文字のため入力できません。")},
        {"refused, the selection replaced is selected again", "abc", "a€1c", 0, "abc", 2, 1, true,
         S("「€」（U+20AC 記号）は保存できない文字のため入力できません。")},
        {"a combining mark typed after its letter", "e", "e\u0301", 0, "e", 1, 0, true,
         S("「U+0301」（結合文字）は保存できない文字のため入力できません。")},
        {"each refused character by its code and kind", "", "𠮷\u202E", 0, "", 0, 0, true,
         S("「𠮷」（U+20BB7 漢字）、「U+202E」（書式制御文字）は保存できない文字のため入力できません。")},
        {"a line break inside becomes a blank", "", "a\r\nb", 0, "a b", 3, 0, false, breaks},
        {"a run of line breaks is one blank", "x", "xa\n\n\rb", 0, "xa b", 4, 0, false, breaks},
        {"Unicode line and paragraph separators too", "", "a\u2028b\u2029c", 0, "a b c", 5, 0, false, breaks},
        {"NEL inside is a blank too, never a refused character", "", "a\u0085b", 0, "a b", 3, 0, false, breaks},
        {"NEL at the end is dropped", "x", "xa\u0085", 0, "xa", 2, 0, false, S("前後の改行を取り除いて入力しました。")},
        {"NEL alone: refused as a line break, the text kept", "old", "\u0085", 0, "old", 3, 3, true, onlyControls},
        {"line breaks at the start and end of the text are dropped", "", "\r\nx\r\n", 0, "x", 1, 0, false,
         S("前後の改行を取り除いて入力しました。")},
        {"the break an entry ends with is dropped, the one it begins with inside the text is a blank", "ab",
         "a\r\nx\r\nb", 0, "a xb", 3, 0, false, breaks + S("前後の改行を取り除いて入力しました。")},
        {"also when the edit changed no more than the blank", "会議室 A", "会議室\r\nA", 0, "会議室 A", 4, 0, false,
         breaks},
        {"a tab becomes a blank", "", "1\t2", 0, "1 2", 3, 0, false, S("「タブ」を「空白」に置き換えて入力しました。")},
        {"NUL and the other control characters are dropped", "", "a\\0b\x1b" "c", 0, "abc", 3, 0, false,
         S("「U+0000」（制御文字）、「U+001B」（制御文字）を取り除いて入力しました。")},
        {"only line breaks and controls: refused, the text kept", "old", "\r\n\\0", 0, "old", 3, 3, true, onlyControls},
        {"one line first, then twins and the cut", "123456", "123456\t〜〜\r\n", 10, "123456 ～", 8, 0, false,
         S("「タブ」を「空白」に、「〜」を「～」に置き換えて入力しました。前後の改行を取り除いて入力しました。") + cut10},
        {"one byte over: the entry is cut", "", "0123456789A", 10, "0123456789", 10, 0, false, cut10},
        {"cut inside the text, the end kept", "abZ", "ab01234567Z", 10, "ab0123456Z", 9, 0, false, cut10},
        {"a double-byte character is not split", "a", "aあいうえお", 10, "aあいうえ", 5, 0, false, cut10},
        {"twin and cut in one entry", "12345678", "12345678〜〜", 10, "12345678～", 9, 0, false,
         S("「〜」を「～」に置き換えて入力しました。") + cut10},
        {"a longer text the field held is kept", "0123456789AB", "0123456789A", 10, "0123456789A", 11, 0, false, {}},
        {"and is never made longer", "0123456789AB", "0123456789ABC", 10, "0123456789AB", 12, 0, false, cut10},
        {"fits exactly", "", "あいうえお", 10, "あいうえお", 5, 0, false, {}},
    };
    for (const auto& c : cases) {
        const modTextEntry::Taken t = modTextEntry::TakeEdit(S(c.before), S(c.after), c.maxBytes, true);
        EXPECT_EQ(t.Text, S(c.text)) << c.why;
        EXPECT_EQ(t.Caret, c.caret) << c.why;
        EXPECT_EQ(t.Selected, c.selected) << c.why;
        EXPECT_EQ(t.Refused, c.refused) << c.why;
        EXPECT_EQ(t.Notice, c.notice) << c.why;
    }
    // A field the document never stores takes any character, and still
    // only one line and its bytes.
    const modTextEntry::Taken any = modTextEntry::TakeEdit(QString(), S("🏢〜¥\r\n0123456789"), 10, false);
    EXPECT_EQ(any.Text, S("🏢〜¥ 01234"));
    EXPECT_EQ(any.Notice, S("「改行」を「空白」に置き換えて入力しました。") + cut10);
}

// Typed key by key, each key is an edit of its own: the word on the latest
// twin names the earlier twins of the entry too.
TEST(modTextEntry, TheWordOnATwinNamesTheEarlierTwinsOfTheEntry)
{
    QList<char32_t> soFar;
    QString text;
    QString notice;
    for (QChar key : S("8〜18時 −5")) {
        const modTextEntry::Taken t = modTextEntry::TakeEdit(text, text + key, 255, true, &soFar);
        text = t.Text;
        if (!t.Notice.isEmpty())
            notice = t.Notice;
    }
    EXPECT_EQ(text, S("8～18時 －5"));
    EXPECT_EQ(notice, S("「〜」を「～」に、「−」を「－」に置き換えて入力しました。"));
}

// The name rule itself: a name may not become empty or blanks alone (a
// blank, U+3000, a tab, or a mix of them), whatever route brought the text;
// a text that leaves the name as it was (an empty cell left empty) and any
// text with something to read pass.
TEST(modTextEntry, ANameIsRefusedEmptyOrBlanksAlone)
{
    const QString word = S("室名は空にできません。元の値のままです。");
    const struct {
        const char* why;
        QString text;
        const char* before;
        bool refused;
    } cases[] = {
        {"empty", QString(), "事務室", true},
        {"a tab alone", S("\t"), "事務室", true},
        {"two tabs", S("\t\t"), "事務室", true},
        {"blanks and a tab", S(" \t "), "事務室", true},
        {"U+3000 alone", QString(QChar(0x3000)), "事務室", true},
        {"U+3000 and a tab", QString(QChar(0x3000)) + QChar(u'\t'), "事務室", true},
        {"a blank onto an empty name", S(" "), "", true},
        {"a tab onto an empty name", S("\t"), "", true},
        {"empty onto an empty name: left as it was", QString(), "", false},
        {"a name between tabs", S("\t会議室\t"), "事務室", false},
        {"a name", S("会議室"), "事務室", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modTextEntry::NameRefusal(c.text, S(c.before), S("室名")).Message(), c.refused ? word : QString()) << c.why;
}

// A pasted text's lines: CR LF, LF and CR each end a line, an empty line
// between others is a line of its own, and the line break at the end adds
// none.
TEST(modTextEntry, APastedTextSplitsIntoItsLines)
{
    const struct {
        const char* why;
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a spreadsheet's lines", "a\tb\r\nc\r\n", {"a\tb", "c"}},
        {"an editor's lines, the last without a break", "a\nb", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"an empty line between", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a line break alone", "\r\n", {""}},
        {"no line break", "a", {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modTextEntry::PastedLines(S(c.text)), c.lines) << c.why;
}

// The word on lines a paste left out: how many of how many were pasted
// (whole or in part), then one sentence per reason naming the lines by
// their numbers.
TEST(modTextEntry, TheWordOnLinesLeftOutNamesThemByReason)
{
    const QString nameless = S("室名がないため");
    const QString full = S("室の一覧には 1,000 室までしか入らないため");
    EXPECT_EQ(modTextEntry::PasteLeftOutMessage(3, {{nameless, {2}}, {full, {}}}),
              S("貼り付ける 3 行のうち 2 行だけを貼り付けました。\n\n"
                "室名がないため、貼り付ける 2 行目は貼り付けていません。"));
    EXPECT_EQ(modTextEntry::PasteLeftOutMessage(5, {{nameless, {1, 3}}, {full, {4, 5}}}),
              S("貼り付ける 5 行のうち 1 行だけを貼り付けました。\n\n"
                "室名がないため、貼り付ける 1、3 行目は貼り付けていません。\n"
                "室の一覧には 1,000 室までしか入らないため、貼り付ける 4～5 行目は貼り付けていません。"));
    EXPECT_EQ(modTextEntry::PasteLeftOutMessage(2, {{full, {1, 2}}}),
              S("貼り付ける 2 行は貼り付けていません。\n\n"
                "室の一覧には 1,000 室までしか入らないため、貼り付ける 1～2 行目は貼り付けていません。"));
    // Numbers grouped, runs joined, ten items named and the rest counted.
    EXPECT_EQ(modTextEntry::PasteLeftOutMessage(
                  2000, {{nameless, {1, 2, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}}, {full, {1001, 1002, 1003}}}),
              S("貼り付ける 2,000 行のうち 1,983 行だけを貼り付けました。\n\n"
                "室名がないため、貼り付ける 1～3、5、7、9、11、13、15、17、19、21 行目ほか 2 行は貼り付けていません。\n"
                "室の一覧には 1,000 室までしか入らないため、貼り付ける 1,001～1,003 行目は貼り付けていません。"));
    // Values left out of lines otherwise pasted are named in the order of
    // the lines, a sentence by the first line it names; a line left out
    // whole is named once, by its first reason, and its values not.
    const QString range = S("選択した範囲には 2 列しかないため");
    EXPECT_EQ(modTextEntry::PasteLeftOutMessage(2, {{range, {1, 2}, S("3 番目から後")}}),
              S("選択した範囲には 2 列しかないため、貼り付ける 1～2 行目の 3 番目から後の値は貼り付けていません。"));
    EXPECT_EQ(modTextEntry::PasteLeftOutMessage(
                  4, {{nameless, {2}}, {full, {2, 4}}, {range, {1, 2, 3}, S("3 番目から後")}, {nameless, {}, S("2 番目")}}),
              S("貼り付ける 4 行のうち 2 行の一部だけを貼り付けました。\n\n"
                "選択した範囲には 2 列しかないため、貼り付ける 1、3 行目の 3 番目から後の値は貼り付けていません。\n"
                "室名がないため、貼り付ける 2 行目は貼り付けていません。\n"
                "室の一覧には 1,000 室までしか入らないため、貼り付ける 4 行目は貼り付けていません。"));
    // The first sentence counts what was written: lines written whole and
    // lines written in part.
    EXPECT_EQ(modTextEntry::PasteLeftOutMessage(5, {{full, {4, 5}}, {range, {2, 3}, S("29 番目")}}),
              S("貼り付ける 5 行のうち 1 行と、2 行の一部だけを貼り付けました。\n\n"
                "選択した範囲には 2 列しかないため、貼り付ける 2～3 行目の 29 番目の値は貼り付けていません。\n"
                "室の一覧には 1,000 室までしか入らないため、貼り付ける 4～5 行目は貼り付けていません。"));
}

// A pasted name refused for a character the document cannot hold is named
// with the characters; a name the document holds gives no reason.
TEST(modTextEntry, ANameRefusedForItsCharactersIsNamedWithThem)
{
    EXPECT_EQ(modTextEntry::UnheldReason(S("室名"), S("会議🏢室")),
              S("室名に保存できない文字「🏢」（U+1F3E2 絵文字）があるため"));
    EXPECT_EQ(modTextEntry::UnheldReason(S("室名"), S("会議室〜")), QString()) << "a twin is held";
}

// Each ruling writes the status line's word and the paste's clauses from
// its own value, wherever it was made: a number field's, the text rule's, a
// window's own (a count refused for a 0 or for an empty value, an hour out
// of its range, a material number no material has). A value taken changed
// (bounded, a formula not computed) is no refusal: the paste names what it
// became.
TEST(modTextEntry, ARulingWritesTheStatusLineAndThePastesWord)
{
    const struct {
        EntryRuling ruling;
        const char *message, *reason, *joined, *outcome;
    } cases[] = {
        {modNumberEntry::Refusal(S(" abc "), S("#0.0")), "「abc」は数値ではありません。元の値のままです。",
         "「abc」は数値ではないため", "「abc」は数値ではなく", ""},
        {modNumberEntry::Refusal(S("-3"), S("#0.0")), "「-3」: 負の数値は入力できません。元の値のままです。",
         "負の数値「-3」は入力できないため", "負の数値「-3」は入力できず", ""},
        {modNumberEntry::Refusal(S("9999"), S("#0.0")),
         "「9999」は桁数が多すぎます（整数部 2 桁まで）。元の値のままです。",
         "「9999」は桁数が多すぎるため（整数部 2 桁まで）", "「9999」は桁数が多すぎ（整数部 2 桁まで）", ""},
        {modNumberEntry::ZeroRefusal(S("0"), S("#0.00"), S("熱伝導率λ")),
         "「0」: 熱伝導率λに 0 は入力できません。元の値のままです。", "熱伝導率λに 0 は入力できないため（「0」）",
         "熱伝導率λに 0 は入力できず（「0」）", ""},
        {modNumberEntry::ZeroRefusal(S("0.001"), S("#0.00"), S("熱伝導率λ")),
         "「0.001」は小数 2 桁に丸めると 0 になります。熱伝導率λに 0 は入力できません。元の値のままです。",
         "「0.001」は小数 2 桁に丸めると 0 になり、熱伝導率λに 0 は入力できないため",
         "「0.001」は小数 2 桁に丸めると 0 になり、熱伝導率λに 0 は入力できず", ""},
        {modNumberEntry::FractionRefusal(S("1.5"), S("材料番号")),
         "「1.5」: 材料番号には小数は入力できません。元の値のままです。", "材料番号には小数は入力できないため（「1.5」）",
         "材料番号には小数は入力できず（「1.5」）", ""},
        {EntryRuling::Required(S("同一室数")), "同一室数は空にできません。元の値のままです。",
         "同一室数は空にできないため", "同一室数は空にできず", ""},
        {EntryRuling::Zero(S("0"), S("同一室数")), "「0」: 同一室数に 0 は入力できません。元の値のままです。",
         "同一室数に 0 は入力できないため（「0」）", "同一室数に 0 は入力できず（「0」）", ""},
        {EntryRuling::OutOfRange(S("計算開始時刻"), S("1～24"), S("25")),
         "「25」: 計算開始時刻は 1～24 の範囲です。元の値のままです。", "「25」は計算開始時刻の範囲 1～24 にないため",
         "「25」は計算開始時刻の範囲 1～24 になく", ""},
        {EntryRuling::NoSuchItem(S("12"), S("材料番号の材料")), "「12」: その材料番号の材料はありません。元の値のままです。",
         "その材料番号の材料はないため（「12」）", "その材料番号の材料はなく（「12」）", ""},
        {modTextEntry::TakeEdit(S("A"), S("A🏢"), 0, true).Ruling,
         "「🏢」（U+1F3E2 絵文字）は保存できない文字のため入力できません。",
         "「🏢」（U+1F3E2 絵文字）は保存できない文字のため", "「🏢」（U+1F3E2 絵文字）は保存できない文字で", ""},
        {modTextEntry::TakeEdit(S("A"), S("A\n"), 0, true).Ruling,
         "入力されたのが改行や制御文字だけのため、元の文字列のままです。", "改行や制御文字だけのため",
         "改行や制御文字だけで", ""},
        {EntryRuling::Bounded(S("相対湿度"), S("0～100"), S("150"), S("100")), "相対湿度は 0～100 の範囲です。100 にしました。",
         "相対湿度は 0～100 の範囲のため", "相対湿度は 0～100 の範囲で", "「150」は 100 にしました"},
        {EntryRuling::Formula(S("床面積式"), S("abc"), EntryRuling::FormulaFault::Syntax, S("床面積")),
         "床面積式を計算できません。数値と + - * / ^ ( ) で入力してください。", "床面積式として計算できないため",
         "床面積式として計算できず", "「abc」は床面積式に入れ、床面積を空にしました"},
        {EntryRuling::Formula(S("床面積式"), S("1/0"), EntryRuling::FormulaFault::DivisionByZero, S("床面積")),
         "床面積式に 0 での割り算があります。床面積式を確かめてください。", "床面積式に 0 での割り算があるため",
         "床面積式に 0 での割り算があり", "「1/0」は床面積式に入れ、床面積を空にしました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.ruling.Message(), S(c.message));
        EXPECT_EQ(c.ruling.Reason(), S(c.reason));
        EXPECT_EQ(c.ruling.Joined(), S(c.joined));
        EXPECT_EQ(c.ruling.Outcome(), S(c.outcome));
        EXPECT_EQ(c.ruling.Refused(), c.ruling.Outcome().isEmpty());
    }
    // What passes is no ruling at all.
    EXPECT_TRUE(modNumberEntry::Refusal(S("12.5"), S("#0.0")).IsNone());
    EXPECT_TRUE(modTextEntry::TakeEdit(S("A"), S("A〜"), 0, true).Ruling.IsNone()) << "a twin is entered";
}

// A value written not as given is named with what it became; its line
// counts as pasted. The sentences follow the pasted text, whatever the
// order they were found in: by line, then by the place of the value, a
// value left out before what became of its cell.
TEST(modTextEntry, AValueWrittenNotAsGivenIsNamedWithWhatItBecame)
{
    const QString area = S("面積「30」を入れたため");
    const QList<modTextEntry::LeftOutLines> out = {
        {S("負の数値「-5」は入力できないため"), {2}},
        {S("照明の室内発生熱寄与率は 0～100 の範囲のため"), {1}, QString(), S("「150」は 100 にしました")},
        {area, {3}, S("2 番目"), S("「2」は空にしました"), 2},
        {area, {3}, S("1 番目"), S("を貼り付けなかった幅の 6.00 は空にしました"), 1},
        {S("「abc」は数値ではないため"), {3}, S("1 番目"), QString(), 1},
    };
    EXPECT_EQ(modTextEntry::PasteLeftOutMessage(3, out),
              S("貼り付ける 3 行のうち 1 行と、1 行の一部だけを貼り付けました。\n\n"
                "照明の室内発生熱寄与率は 0～100 の範囲のため、貼り付ける 1 行目の値「150」は 100 にしました。\n"
                "負の数値「-5」は入力できないため、貼り付ける 2 行目は貼り付けていません。\n"
                "「abc」は数値ではないため、貼り付ける 3 行目の 1 番目の値は貼り付けていません。\n"
                "面積「30」を入れたため、貼り付ける 3 行目の 1 番目の値を貼り付けなかった幅の 6.00 は空にしました。\n"
                "面積「30」を入れたため、貼り付ける 3 行目の 2 番目の値「2」は空にしました。"));
}

} // namespace
