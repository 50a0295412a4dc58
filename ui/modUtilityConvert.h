#pragma once
// Conversion of typed or pasted number texts into the text of a number
// format. A number format ("#,##0", "-#,###,##0", "##0.0") is built from "#"
// and "0" digit places, "," grouping, an optional "." with decimal places and
// an optional leading "-" that allows negative numbers.

#include <QString>

namespace modUtilityConvert {

// The text a number field shows for Text in Format: the number the whole
// text means (modNumberConversion::ParseNumber: full-width forms, blanks at
// either end, digit-group commas), rounded half away from zero to the
// format's decimal places ("2.5" in "##,##0" gives "3", ".39" in "-#0.0"
// gives "0.4", "１０００" in "#,##0" gives "1,000"). A stored text that is no
// number as a whole shows its leading number (modUtilityMath::ValDouble). A
// negative value where Format allows no negatives becomes zero. "" for a
// text that is empty after trimming.
//
// A number with more integer digits than the format has places is kept whole
// (12345.6 in "##0.0" gives 12345.6): an entry is refused before it gets here
// (modNumberEntry::RefusalMessage), but a stored number is never turned into
// a different one.
QString FormatNumberText(const QString& Text, const QString& Format);

// Full-width letters, digits, signs and the ideographic blank as their
// half-width forms.
QString ToNarrow(const QString& text);

// The integer places of a format (characters before its first "." once every
// "-" and "," is removed) and its decimal places (characters after its first
// "." once every "," is removed).
int IntegerPlaces(const QString& Format);
int DecimalPlaces(const QString& Format);

} // namespace modUtilityConvert
