#pragma once
// The print dialog's settings as the document keeps them in its general
// items, without widgets:
//   203 cooling print hours (comma list, at most 4; empty = the hour of the
//       maximum load alone), 204 heating print hour (at most one),
//   1001 cover date kind (0 system date, 1 entered date, 2 no date),
//   1002-1004 entered year, month and day as typed,
//   1005-1010 top, bottom, left, right, header and footer margins in mm as
//       typed, 1011 the project name on every page.
// A missing item reads as empty text, 0 or off. Storing never touches the
// document's modified flag. The entered date is stored only with kind 1;
// otherwise items 1002-1004 keep what they hold. A kind other than 0-2
// reads as no kind (-1), which is stored as 0.
//
// The date boxes are judged when left by their number (DateNumber): a year
// below 1900 (an empty text too) becomes "1900", a month outside 1-12 and a
// day outside 1-31 the nearest end; a value inside its range stays as typed.
// The day is not checked against the month.

#include <QString>

#include <array>

class clsDocumentGeneral;

struct PrintSettings
{
    QString CoolingHours;
    QString HeatingHours;
    int DateKind = 0;
    QString Year, Month, Day;
    std::array<QString, 6> Margins;
    bool ProjectNameOnPages = false;

    static PrintSettings Load(clsDocumentGeneral& General);
    void Save(clsDocumentGeneral& General) const;

    // The whole number a date text holds, read as every stored number is
    // read (modUtilityMath::ValDouble: "2,024" is 2024), its fraction
    // dropped; -1 for a text that does not begin with a digit (blanks at
    // either end aside). The date boxes and the cover's date read by it.
    static int DateNumber(const QString& Text);

    // The margin in mm that a margin text means: -1 for an empty (blank)
    // text, otherwise the text read as the book reads it
    // (modUtilityMath::ValDouble, halves to even as ValLong: "5.0" and "5"
    // are 5, "1,0" is 1, "4.5" is 4, a text without a number 0) and brought
    // into the boxes' 0-99 ("1,000" is 99).
    static int MarginNumber(const QString& Text);

    // The range checks of the date boxes.
    static QString ClampYear(const QString& Text);
    static QString ClampMonth(const QString& Text);
    static QString ClampDay(const QString& Text);
};
