#pragma once
// The numeric format function of the program's number formats: "#" and "0"
// digit places, "," grouping, an optional "." followed by decimal places
// ("#,##0", "##0.0", "#0.00", "#,##0.000"). "0" always shows a digit, "#" only
// a significant one; "," groups thousands; a negative value gets a leading
// "-" (never a negative zero); the value is rounded half away from zero at
// the last decimal place whatever its magnitude (0.004 with "#,##0" gives 0,
// 0.0006 with "0.000" gives 0.001), in decimal arithmetic on the value's 15
// significant digits (2.675 with "0.00" gives 2.68); where the format shows
// digits beyond the 15th (1E15 and more with "#,##0"), they are the digits of
// the shortest decimal that reads back as the value. A "-" in the format is
// ignored.

#include <QString>

namespace NumberFormat {

QString Apply(double value, const QString& format);

// Reads a text as the grid's number cells show it, by the one reader of
// whole number texts (modNumberConversion::ParseNumber): optional blanks,
// sign, digits with "," groups of three, one ".", exponent. False when it is
// no number (also for a comma that groups no thousands, "2,5").
bool ParseDisplayNumber(const QString& text, double* value);

} // namespace NumberFormat
