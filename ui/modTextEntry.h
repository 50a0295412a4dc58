#pragma once
// The check of a text typed, committed by an input method or pasted into a
// field whose text the document stores (a name, the project's title): the
// document holds its texts in code page 932, so a character that would not
// come back unchanged from it (an emoji, 𠮷, a combining mark, a direction
// mark, 〜 or −, which come back as ～ and －) is not taken. The field keeps
// the rest of the entry, and the status bar says which characters were
// left out.

#include <QList>
#include <QString>

namespace modTextEntry {

// Text without the characters the document cannot hold; Refusal is set to
// the message naming them, or cleared when every character is held.
QString HeldText(const QString& Text, QString& Refusal);
// The message for characters left out of an entry.
QString UnheldMessage(const QList<char32_t>& Dropped);

} // namespace modTextEntry
