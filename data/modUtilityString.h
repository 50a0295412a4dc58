#pragma once
// The text rules the whole system shares: lengths and cuts in bytes of the
// ANSI code page (932), case folding of ASCII letters only, counting up the
// number in a name, number lists, control characters, fitting a text to a
// width, name comparison and the format-version comparison.
//
// Texts are UTF-16 (QString); character comparisons are exact, code unit by
// code unit. No function changes its arguments or shows a message.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace modUtilityString {

// --- Bytes of the ANSI code page ---
//
// In code page 932 ASCII and half-width katakana take one byte, the other
// Japanese characters two. A character the code page cannot hold counts one
// byte (it would be written as "?"). The cuts return whole characters of the
// text itself: a double-byte character that the cut would split in half is
// left out, so the result never takes more than the requested bytes.
// A negative Length or a Start below 1 raises std::invalid_argument.

std::int32_t LenAnsi(const QString& Text);
QString LeftAnsi(const QString& Text, std::int32_t Length);
QString RightAnsi(const QString& Text, std::int32_t Length);
// The bytes from the 1-based byte position Start to the end, or Length of
// them; a Start beyond the end gives "".
QString MidAnsi(const QString& Text, std::int32_t Start);
QString MidAnsi(const QString& Text, std::int32_t Start, std::int32_t Length);

// --- ASCII case ---

// Only "a" to "z" / "A" to "Z" change; full-width and accented letters stay.
QString UCaseAscii(const QString& Text);
QString LCaseAscii(const QString& Text);

// --- Names ---

// The next name of a numbered series: the last run of half- or full-width
// digits counted up with carry, keeping leading zeros and the width of each
// digit (室9 -> 室10, E-01 -> E-02, 室９９ -> 室１００); "2" appended to a
// name without digits.
QString NextNumberedName(const QString& Name);

// The search key of a name look-up: blanks (U+0020) trimmed at both ends,
// ASCII letters upper-cased.
QString NameKey(const QString& Name);
// Whether a given name finds a stored one: NameKey(Given) equals the stored
// name with its ASCII letters upper-cased (the stored name is not trimmed).
bool NameMatches(const QString& Given, const QString& Stored);

// A name that IsTaken refuses for none of the candidates tried: Name itself,
// then, with IncrementNumber, NextNumberedName of the previous candidate,
// otherwise Name + " (2)", Name + " (3)", ... The result is not cut; callers
// that store names cut it with LeftAnsi(…, 255) after the test.
QString UniqueName(const QString& Name, bool IncrementNumber,
                   const std::function<bool(const QString&)>& IsTaken);

// --- Number lists ---

// Text split at every Delimiter; element i is the leading number of piece i
// rounded to a whole number (halves to even) and clamped to the 32-bit range
// (a damaged element never makes the list unreadable). Count is the number of
// pieces; an empty Text gives one element 0 and Count 0. An empty Delimiter
// leaves Text in one piece.
std::vector<std::int32_t> SplitToLong(const QString& Text, const QString& Delimiter,
                                      std::int32_t& Count);
// True when Delimiter + decimal text of Number + Delimiter occurs in
// Delimiter + List + Delimiter; an empty List gives false.
bool ListContains(const QString& List, const QString& Delimiter, std::int32_t Number);
// True when one element of List split at Delimiter, blanks around it
// ignored, is the decimal text of Number: the reading of every number list
// the program takes from a document (calculation hours, load zones, room
// IDs), so that "8, 9" holds 9 as "8,9" does. An empty List gives false.
bool ListHasNumber(const QString& List, const QString& Delimiter, std::int32_t Number);

// --- Control characters and counting ---

// Text without its characters below U+0020.
QString RemoveControlChars(const QString& Text);
// Each tab turned into one blank, the other characters below U+0020 removed.
QString TabToSpace(const QString& Text);
// Length of Text minus the length of Text with every occurrence of Search
// removed (occurrences found from the left, not overlapping); 0 for an empty
// Search.
std::int32_t CountString(const QString& Text, const QString& Search);

// --- Width ---

// Text when Measure(Text) <= Width; otherwise the longest beginning of Text
// followed by "..." that fits, or the first character and "..." when none
// does. Measure gives the width of a text in the units of Width (a window's,
// a picture's or the printer's font metrics).
QString FitTextWidth(const QString& Text, const std::function<double(const QString&)>& Measure,
                     float Width);

// --- Format versions ---

// Compares two format-version texts character code by character code:
// negative when A is older than B, 0 when equal, positive when newer.
int CompareFormatVersion(const QString& A, const QString& B);

} // namespace modUtilityString
