#pragma once
// The rule for a text typed, committed by an input method or pasted into a
// field whose text the document stores (a name, the project's title), the
// same on every route into a text box or a text cell:
// - a field holds one line: the line breaks (CR LF, CR, LF, NEL U+0085,
//   U+2028, U+2029) an entry ends with are dropped, so are those it begins with at
//   the start of the text, and one or more elsewhere become one blank; a
//   tab becomes a blank and the other control characters (NUL, U+0001 to
//   U+001F, DEL) are dropped; an entry left with nothing is refused and the
//   field keeps its text;
// - the document holds its texts in code page 932: a character that it
//   stores as another one a reader takes for the same (〜 as ～, − as －,
//   ¥ as ￥, ‾ as ￣, ¢ £ ¬ ‖ — as ￠ ￡ ￢ ∥ ―) is entered as that twin
//   at once; an entry holding a character that the document cannot hold
//   and that has no twin (an emoji, 𠮷, a combining mark, a direction mark)
//   is refused whole and the field keeps its text;
// - a field with a limit takes no more than its limit's bytes: what an
//   entry puts in beyond them is cut off, never the text before it, and a
//   text longer than the limit that the field already held is kept.
// Each change and each refusal comes with its word for the status bar.
//
// A name (a construction's symbol, a room's number, name or floor, a
// material's name, the building site) follows one more rule, on every route
// into its cell or box: it never becomes empty or blanks alone (blanks,
// U+3000, tabs) by a paste or an editor; such a text is refused with the
// word of a cell that must hold a value, and the name is kept.
//
// A paste of many lines into a grid or a list splits its text into lines
// one way (PastedLines), and a paste that leaves lines out names them in
// one word (PasteLeftOutMessage).

#include "ui/EntryRuling.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace modTextEntry {

// What an edit of a field becomes under the rule.
struct Taken {
    QString Text;          // the field's text after the edit
    qsizetype Caret = 0;   // after the part the edit put in
    // Refused: the length of the text before Caret that the entry was to
    // replace (the selection it was typed over), to be selected again.
    qsizetype Selected = 0;
    QString Notice;        // the word on the entry; empty when taken as it came
    bool Refused = false;  // refused whole: Text is the text before the edit
    // Refused for leaving nothing (line breaks or control characters alone).
    bool NothingLeft = false;
    // The refusal, of which Notice is the word.
    EntryRuling Ruling;
};

// The edit that turned Before into After. MaxBytes is the field's limit in
// code page 932 bytes (0: none); HeldOnly applies the characters' rule
// (off for a field the document never stores, such as a folder; the rule of
// one line applies to every field). TwinsSoFar, when given, holds the
// characters entered as their twins by the earlier edits of one entry into
// the field (a text typed key by key): this edit's are added, and the word
// names them all.
Taken TakeEdit(const QString& Before, const QString& After, qsizetype MaxBytes, bool HeldOnly,
               QList<char32_t>* TwinsSoFar = nullptr);

// The messages: characters refused, characters entered as their twins, an
// entry left with nothing (line breaks or control characters alone), and an
// entry cut at the field's limit.
QString UnheldMessage(const QList<char32_t>& Dropped);
QString TwinMessage(const QList<char32_t>& Twinned);
QString NothingLeftMessage();
QString CutMessage(qsizetype MaxBytes);

// Why the name What (the field's caption: 記号, 室名) may not become Text,
// the text the rule above leaves of an entry, when it is Before; none when
// it may. A text that is empty or blanks alone is refused unless it leaves
// the name as it was (an empty cell left empty).
EntryRuling NameRefusal(const QString& Text, const QString& Before, const QString& What);

// The lines of a pasted text as a grid's paste reads them: CR LF, LF and CR
// end a line, and a line break at the end adds no line ("A\r\nB\r\n" gives
// "A", "B"; the empty text gives one empty line).
QStringList PastedLines(const QString& Text);

// The numbers of pasted lines (from 1, ascending) as a word names them:
// 「2、4～6、9 行目」, runs of numbers joined; past ten items the rest is
// counted (「… 行目ほか 3 行」).
QString PastedLineNumbers(const QList<int>& Lines);

// Lines of a paste left out for one reason: Reason is the clause that says
// why, ending in 「ため」 (「室名がないため」), Lines the numbers of the
// lines (from 1, ascending) in the pasted text. Values, when given, says
// which values of those lines (the pieces between tabs) were left out,
// the rest of each line being pasted: 「6 番目から後」, 「3、5 番目」.
// Outcome, when given, says that the values were written, but not as given
// (「「150」は 100 にしました」, EntryRuling::Outcome), or what became of the
// cell a value left out was meant for (「を貼り付けなかった幅の 6.00 は空にし
// ました」, following 「値」): the line counts as pasted. Place is the place
// of the first value named (from 1; 0 for a whole line), by which the word
// orders its sentences.
struct LeftOutLines {
    QString Reason;
    QList<int> Lines;
    QString Values = QString();
    QString Outcome = QString();
    int Place = 0;
};

// The word after a paste of Wanted lines that left the lines of LeftOut
// out: 「貼り付ける 3 行のうち 2 行だけを貼り付けました。」 (or, when none
// was pasted, 「貼り付ける 3 行は貼り付けていません。」), an empty line,
// then one sentence per reason: 「室名がないため、貼り付ける 2 行目は貼り付
// けていません。」. Values left out of lines otherwise pasted follow, one
// sentence per reason and values: 「…ため、貼り付ける 1～2 行目の 6 番目から
// 後の値は貼り付けていません。」 (with no first sentence when no whole line
// was left out). The first sentence counts what was written: lines of which
// values were left out are pasted in part (「貼り付ける 3 行のうち 2 行の一部
// だけを貼り付けました。」, 「貼り付ける 5 行のうち 1 行と、2 行の一部だけを貼
// り付けました。」). A line is named once: the first reason given for it as a
// whole line, and its values only when the line was not left out whole.
// Runs of numbers are written 「3～5」; a long list names the first ten and
// counts the rest (「… 行目ほか 3 行」). The values written not as given
// are named one sentence each: 「相対湿度は 0～100 の範囲のため、貼り付ける
// 1 行目の 2 番目の値「150」は 100 にしました。」 (「1 行目の値…」 for a line
// of one value). The sentences follow the pasted text: by the first line
// each names, then by the place of its first value, a value left out before
// what became of its cell.
QString PasteLeftOutMessage(int Wanted, const QList<LeftOutLines>& LeftOut);

// Why a pasted name Text (of the column What) could not make its row: the
// characters of it the document cannot hold, as a clause ending in 「ため」
// (「室名に保存できない文字「🏢」（U+1F3E2 絵文字）があるため」); empty when
// it holds none.
QString UnheldReason(const QString& What, const QString& Text);

// A character as a message names it: itself in brackets when it has a shape
// of its own, then its code and a short kind (「🏢」（U+1F3E2 絵文字）); a mark,
// a format or control character or a blank by its code and kind alone
// (「U+0301」（結合文字）), since it would not show or would turn the message
// around.
QString CharacterName(char32_t Ch);

} // namespace modTextEntry
