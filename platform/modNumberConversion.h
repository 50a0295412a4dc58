#pragma once
// The number conversions the lowest layer needs itself (grids, combo lists,
// pixel and twip conversions): the leading number of a text, whole numbers
// with halves to even, and the one reader of a whole number text as a user
// types it. data/modUtilityMath builds the system's number rules on them and
// gives the same functions under its own name. Every reading is in the C
// locale: "." is the decimal point whatever LC_NUMERIC says.
//
// Errors: std::overflow_error where a function says so.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace modNumberConversion {

// The leading number of a text: blanks, tabs and line feeds are skipped
// wherever they stand; then an optional sign, digits with at most one "." and
// an optional exponent ("E" or "D", either case, with an optional sign and
// digits) are read up to the first other character. "&H" and "&O" start a
// hexadecimal or octal whole number. A text that does not begin with a
// number reads 0; a number beyond the double range reads +-infinity (never
// fails).
double LeadingNumber(QStringView Text);

// The whole number nearest to a finite Value, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double Value);

// Value as a 32-bit whole number, halves to even; std::overflow_error
// outside the 32-bit range or for a value that is not finite.
std::int32_t CLng(double Value);

// The leading number rounded to a whole number (halves to even) and clamped
// to the 32-bit range; never fails.
std::int32_t ValLongClamped(QStringView Text);

// The text with the digit-group commas of its leading number dropped: only
// commas that split the whole part into groups of three digits after a first
// group of one to three ("1,234", "-12,345.5"); a text with any other comma
// ("2,5", "12,34") is returned unchanged.
QString WithoutGroupCommas(QStringView Text);

// Full-width letters, digits and signs (U+FF01 to U+FF5E) as their ASCII
// forms and the ideographic blank as a blank; every other character stays.
QString Narrow(QStringView Text);

// The number a whole text means, as typed, pasted or committed by an input
// method: full-width forms count as their narrow ones, blanks at either end
// are dropped, commas count only as digit-group separators (see
// WithoutGroupCommas). What is left must be one number in decimal notation:
// an optional sign, digits with at most one point and at least one digit,
// and an optional exponent with digits ("-3", ".5", "12.", "1e3",
// "1,234.5", "１．５"). Anything else is no number: an empty text, letters,
// a comma that groups no thousands ("2,5"), a second point or sign, a
// trailing sign ("3-"), inner blanks ("2 7.5"), a lone point, and a value
// beyond the double range ("1e999"). Never fails.
std::optional<double> ParseNumber(QStringView Text);

} // namespace modNumberConversion
