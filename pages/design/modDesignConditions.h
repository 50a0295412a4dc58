#pragma once
// Values of the design-conditions page that need no widget: the display text
// of a calculation-hour list, degrees.minutes to decimal degrees, the bounds
// of the azimuth correction and of the lowest monthly normal temperature, and
// the store of the calculation conditions as defaults for new documents.
//
// Hour lists are comma lists of hours 1 to 24 without blanks ("9,12,14"), the
// form in which the document keeps the calculation hours (general items 201
// and 202) and the calculation-hour picker returns them.

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

class clsDataMaster;

namespace modDesignConditions {

// The text shown for an hour list: numbers above 24 are passed over; a run
// of three or more consecutive hours is written first "～" last, a run of
// two as first ", " second, a single hour alone; the items are joined by
// ", " and "時" follows when anything was written. With WithMaxHour
// ", 最大時刻" follows ("最大時刻" alone for an empty text). "9,10,11,14"
// gives "9～11, 14時"; an empty list an empty text.
QString CalcHoursText(const QString& HourList, bool WithMaxHour);

// A latitude or longitude written as degrees.minutes (35.41 = 35°41′) in
// decimal degrees: Int(v) + (v − Int(v)) × 100 / 60 (35.41 -> 35.6833...).
// The integer part is taken toward minus infinity, as the stored values are
// positive everywhere in Japan.
double DegreesMinutesToDecimal(double DegreesMinutes);

// The azimuth correction of the building: −45 to 45 degrees, shown with one
// decimal.
constexpr double AzimuthCorrectionMin = -45.0;
constexpr double AzimuthCorrectionMax = 45.0;
constexpr char AzimuthCorrectionFormat[] = "-#0.0";
// "方位角補正値の入力範囲は、-45.0～45.0 です。"
QString AzimuthCorrectionRangeMessage();

// The verdict on a typed correction. The whole text decides, as it was
// typed, committed by an input method or pasted
// (modNumberConversion::ParseNumber: full-width forms, digit-group commas,
// e-notation); an empty text counts as 0.
enum class AzimuthEntry {
    // Result: the number rounded to one decimal ("45" -> "45.0", ".39" ->
    // "0.4", "１．５" -> "1.5", "" -> "0.0").
    Accepted,
    // A number beyond −45 to 45 ("50", "1,234", "1e3"); Result untouched.
    OutOfRange,
    // No number ("12abc", "2,5", "1e999"); Result: the refusal that quotes
    // the text (modNumberEntry::RefusalMessage).
    Refused,
};
AzimuthEntry CheckAzimuthCorrection(const QString& Text, QString& Result);
// One step of the up-down beside the correction: the typed value (a text
// that is no number counts as 0; a number out of range is pulled into −45 to
// 45 first) plus Step, kept within the range, with one decimal ("50" up gives
// "45.0", down "44.0").
QString StepAzimuthCorrection(const QString& Text, int Step);

// The lowest monthly normal temperature, shown with one decimal.
constexpr char MonthAvgMinDBFormat[] = "-#0.0";
// The lowest monthly normal temperature, clamped silently to −50 to 50: a
// value above 50 gives "50", below −50 "-50"; values inside, and a text
// that is no number (the box refuses it), keep the text.
QString ClampMonthAvgMinDB(const QString& Text);
// The text the lowest monthly normal's box keeps when the user's entry ends.
// A text that is no temperature the box can hold (its format
// MonthAvgMinDBFormat: "2,5", "12abc", "1,234") is refused: Refusal quotes
// it (modNumberEntry::RefusalMessage) and the result is Text. A number
// beyond −50 to 50 becomes the bound (ClampMonthAvgMinDB). A number inside
// keeps its text as typed when it is written plainly, as the format's keys
// write it (an optional minus, digits, at most one decimal: "5", "-7",
// ".5"); written any other way (full-width, an exponent, blanks, more
// decimals) it is written in the format ("１．５" -> "1.5", "12.34" ->
// "12.3"), so that every reader of the stored text reads the same number.
// A blank text gives the empty text.
QString EnterMonthAvgMinDB(const QString& Text, QString& Refusal);

// A typed climate value pulled back into Lo..Hi (bounds allowed): above Hi
// the text becomes Hi's plain number text ("50", "0.1"), below Lo Lo's
// ("-50", "0"); otherwise the text stays. The value is the number the whole
// text means; an empty text and a text that is no number (the cell refuses
// it) stay.
QString ClampToRange(const QString& Text, double Lo, double Hi);

// A heating contribution of internal heat (percent) above 100 becomes "100";
// other texts are kept.
QString ClampHeatingContribution(const QString& Text);

// One calculation-condition default: general item and value text.
using GeneralItemValue = QPair<std::int32_t, QString>;

// Writes the values into the master data's 一般データ (a row sought by ID
// with the index "Main" and edited, or added with that ID) and marks the
// master data modified, so that the defaults are written back to its file
// at the end of the run and reach every document created later. Errors of
// the data file reach the caller; rows written before stay written.
void StoreCalcConditionDefaults(clsDataMaster& Master, const QList<GeneralItemValue>& Values);

} // namespace modDesignConditions
