#pragma once
// The rules of the print hour pickers without their widgets: which hours
// are listed, how a comma list ticks them and reads back, and the count
// check with its warning.
//
// An hour is in a comma list when one element equals its decimal text
// exactly ("9,12" holds 12, "9, 12" does not). Hours stand in ascending
// order, 1 to 24.

#include <QString>

#include <cstdint>
#include <vector>

class PrintHourList
{
public:
    struct Hour
    {
        std::int32_t Value = 0;
        bool Ticked = false;
    };

    // All 24 hours, none ticked.
    PrintHourList();

    // The hours 1-24 that are elements of the list, none ticked.
    void Fill(const QString& CalcHours);
    // The ticked hours joined by "," ("" when none).
    QString TimeList() const;
    // Ticks exactly the listed hours that are present.
    void SetTimeList(const QString& List);
    int TickedCount() const;

    std::int32_t MaxSelectCount() const { return mMax; }
    // A value below 1 is stored as 1.
    void SetMaxSelectCount(std::int32_t Value) { mMax = Value < 1 ? 1 : Value; }
    std::int32_t MinSelectCount() const { return mMin; }
    void SetMinSelectCount(std::int32_t Value) { mMin = Value; }
    const QString& Message() const { return mMessage; }
    void SetMessage(const QString& Value) { mMessage = Value; }

    // "" when the ticked count lies within the limits, else the warning:
    // Message with every "$" replaced by Min + "～" + Max.
    QString CountWarning() const;

    // The item text of an hour ("9時").
    static QString ItemText(std::int32_t Hour);

    std::vector<Hour> Hours;

private:
    std::int32_t mMax = 5;
    std::int32_t mMin = 0;
    QString mMessage = QStringLiteral("時刻の選択数は $ です。");
};
