#pragma once
// Conversion of typed or pasted number texts into the text of a number
// format. A number format ("#,##0", "-#,###,##0", "##0.0") is built from "#"
// and "0" digit places, "," grouping, an optional "." with decimal places and
// an optional leading "-" that allows negative numbers.

#include <QString>

namespace modUtilityConvert {

// The normalised text of Text in Format: blanks trimmed, full-width
// characters made half-width, digit-group commas dropped, the leading
// number read and formatted. A negative entry where Format allows no
// negatives becomes zero. "" for a text that is empty after trimming.
//
// A number with more integer digits than the format has places is kept whole
// (12345.6 in "##0.0" gives 12345.6): the format limits what can be typed
// (modUtilityControl::NumberKeyPress), but a pasted or stored number is never
// turned into a different one.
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
