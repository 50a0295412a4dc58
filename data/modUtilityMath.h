#pragma once
// The one rounding rule of the system and the number conversions that every
// part shares: the leading number of a text, whole numbers with halves to
// even, and the text written for a computed number.
//
// Errors: std::overflow_error for a value beyond the range of the result,
// std::domain_error for a division by zero inside the decimal arithmetic.

#include "data/Decimal.h"

#include <QStringView>

#include <cstdint>

class QString;

namespace modUtilityMath {

// Value rounded half away from zero to Digits decimals (0 for whole numbers, a
// negative count rounds to tens, hundreds, ...). The rounding is done in
// decimal arithmetic on the value's 15-significant-digit decimal form, so a
// value whose double lies just below a half rounds as its decimal text reads:
// RoundOff(1.005, 2) = 1.01, RoundOff(2.675, 2) = 2.68, RoundOff(-2.5, 0) = -3.
// Steps: t = 10^Digits x Value (double), u = t + 0.5 x sign(Value) (double),
// d = u as a decimal of 15 significant digits, f = d truncated, result = the
// double nearest to f / 10^Digits (decimal division). A value that rounds to
// zero gives +0. std::overflow_error when a step leaves its range (a value
// that is not finite, |d| beyond the decimal range, a result that is not
// zero with Digits beyond +-28).
double RoundOff(double Value, std::int32_t Digits);

// The number a stored or shown number text means, read the same way by
// every part (the calculation, the pages, the sheets, the CSV file), in the
// C locale: the leading number of the text once the digit-group commas of
// that number are dropped (WithoutGroupCommas: "1,234.5" reads 1234.5, but
// "2,5" reads 2, since that comma groups no thousands). Blanks, tabs and line
// feeds are skipped wherever they stand; then an optional sign, digits with
// at most one "." and an optional exponent ("E" or "D", either case, with an
// optional sign and digits) are read up to the first other character. "&H"
// and "&O" start a hexadecimal or octal whole number. A text that does not
// begin with a number reads 0. std::overflow_error beyond the double range.
double ValDouble(QStringView Text);
// The leading number as a decimal (15 significant digits);
// std::overflow_error beyond the decimal range.
Decimal ValDecimal(QStringView Text);
// The leading number rounded to a whole number, halves to even;
// std::overflow_error outside the 32-bit range.
std::int32_t ValLong(QStringView Text);
// The leading number rounded to a whole number (halves to even) and clamped
// to the 32-bit range; never fails. For elements of stored number lists,
// where one damaged element must not make the whole list unreadable.
std::int32_t ValLongClamped(QStringView Text);

// The text with the digit-group commas of its leading number dropped, so that
// a shown "1,500" or "12,345.5" reads whole (ValDouble reads by this rule). Commas count as digit-group
// separators only when they split the whole part before the decimal point
// into groups of three digits after a first group of one to three ("1,234",
// "-12,345.5"); a text with any other comma ("2,5", "12,34", "1,2345") is
// returned unchanged, so that its leading number ends at that comma instead of
// running digits of both sides together. Blanks before the number and a sign
// are kept.
QString WithoutGroupCommas(QStringView Text);

// Whole numbers from real numbers where no RoundOff is asked for: halves go
// to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// std::overflow_error outside the range of the result or for NaN.
std::int32_t CLng(double Value);
std::int16_t CInt(double Value);

// The text stored for a computed number: at most 15 significant digits, "."
// as decimal point, no thousands separators, no trailing zeros (15.7, 58,
// 0.0105); magnitudes below 0.0001 or from 1E+15 on in exponent form (1E-05,
// 1.5E+15). std::overflow_error for a value that is not finite.
QString NumberText(double Value);

// Degrees x 3.14159265358979 / 180 in decimal arithmetic
// (DegToRad(90) = 1.570796326794895).
Decimal DegToRad(const Decimal& Degrees);
Decimal DegToRad(double Degrees);

namespace detail {
// RoundOff computed step by step in full decimal arithmetic, without the
// shortcut RoundOff takes for common values. Same results; for tests.
double RoundOffReference(double Value, std::int32_t Digits);
} // namespace detail

} // namespace modUtilityMath
