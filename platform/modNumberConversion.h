#pragma once
// The number conversions the lowest layer needs itself (grids, combo lists,
// pixel and twip conversions): the leading number of a text and whole
// numbers with halves to even. data/modUtilityMath builds the system's
// number rules on them and gives the same functions under its own name.
//
// Errors: std::overflow_error where a function says so.

#include <QString>
#include <QStringView>

#include <cstdint>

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

} // namespace modNumberConversion
