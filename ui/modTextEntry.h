#pragma once
// The rule for a text typed, committed by an input method or pasted into a
// field whose text the document stores (a name, the project's title), the
// same on every route into a text box or a text cell:
// - the document holds its texts in code page 932: a character that comes
//   back from it as its twin (〜 as ～, − as －, ¢ £ ¬ ‖ — as ￠ ￡ ￢ ∥ ―)
//   is entered as the twin at once; an entry holding a character that the
//   document cannot hold and that has no twin (an emoji, 𠮷, a combining
//   mark, a direction mark, ¥) is refused whole and the field keeps its
//   text;
// - a field with a limit takes no more than its limit's bytes: what an
//   entry puts in beyond them is cut off, never the text before it, and a
//   text longer than the limit that the field already held is kept.
// Each change and each refusal comes with its word for the status bar.

#include <QList>
#include <QString>

namespace modTextEntry {

// What an edit of a field becomes under the rule.
struct Taken {
    QString Text;          // the field's text after the edit
    qsizetype Caret = 0;   // after the part the edit put in
    QString Notice;        // the word on the entry; empty when taken as it came
    bool Refused = false;  // refused whole: Text is the text before the edit
};

// The edit that turned Before into After. MaxBytes is the field's limit in
// code page 932 bytes (0: none); HeldOnly applies the characters' rule
// (off for a field the document never stores, such as a folder).
Taken TakeEdit(const QString& Before, const QString& After, qsizetype MaxBytes, bool HeldOnly);

// The messages: characters refused, characters entered as their twins, and
// an entry cut at the field's limit.
QString UnheldMessage(const QList<char32_t>& Dropped);
QString TwinMessage(const QList<char32_t>& Twinned);
QString CutMessage(qsizetype MaxBytes);

} // namespace modTextEntry
