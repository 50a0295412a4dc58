#pragma once
// The check of a text typed or pasted into a number field: whether it may
// replace the stored value, and if not, the message that says why.
//
// A text is taken when it is empty (it clears the field) or, once blanks are
// trimmed, full-width characters made half-width and digit-group commas
// dropped (modNumberConversion::ParseNumber, in the C locale), a whole
// number in decimal notation ("1,500", "２５．５", "-3",
// ".5", "1e3"); a negative number only where the field's number format
// allows negatives (it begins with "-"). Commas are digit-group separators
// only between groups of three digits ("1,234", "12,345.5"); any other comma
// ("2,5", "12,34", "1,2345") is a slip and the text is no number. A number
// must be finite and fit the integer places of the field's format ("1e999",
// and "1e300" or "12345" in "##0.0", are refused). Anything else is refused
// and the field keeps the value it had: a mistyped letter never becomes 0.
// The whole text decides, never a key at a time: a field counts the digits
// of the number, not the characters or bytes typed, and a point, a sign or a
// group comma takes no place. The messages quote the whole text as typed.

#include "ui/EntryRuling.h"

#include <QString>

namespace modNumberEntry {

// The message of a refused text, the empty text when Text is taken. Format
// is the field's number format ("#,##0.0", "-#0.0").
QString RefusalMessage(const QString& Text, const QString& Format);
// The message of a field that cannot be emptied, Name what the field holds
// ("夏期 乾球温度").
QString RequiredMessage(const QString& Name);

// The checks as rulings, from which the status line's word is written
// (EntryRuling::Message) and a paste names the value it left out: none
// (IsNone) when the text passes.
// A text that is no finite number at all (whatever its sign); none for a
// number or an empty text.
EntryRuling NotANumber(const QString& Text);
// The check RefusalMessage words.
EntryRuling Refusal(const QString& Text, const QString& Format);
// A number that is 0, or that the field would store as 0 at its decimal
// places (Format), in a field that must hold more than 0, Name what the
// field holds ("熱伝導率λ"); none for any other text (also an empty one or
// one that is no number: Refusal judges those).
EntryRuling ZeroRefusal(const QString& Text, const QString& Format, const QString& Name);
// A number with a fraction ("1.6") in a field of whole numbers, Name what
// the field holds ("材料番号"); none for a whole number and for any text
// that is no number (Refusal judges those).
EntryRuling FractionRefusal(const QString& Text, const QString& Name);

} // namespace modNumberEntry
