#pragma once
// The state of the calculation-hour picker without its widgets: which of the
// 24 hours are checked, the allowed number of checked hours and the warning
// shown when the number is out of range.
//
// TimeList is the comma list of the checked hours in ascending order without
// blanks ("9,12,14"); setting it checks exactly the hours that are elements
// of the list (elements that are not hours 1 to 24 are ignored, duplicates
// and order do not matter).

#include <QString>

#include <array>
#include <cstdint>

class CalcTimeSelection
{
public:
    static constexpr int HourCount = 24;

    QString TimeList() const;
    void SetTimeList(const QString& List);
    bool Checked(int Hour) const; // Hour 1-24
    void SetChecked(int Hour, bool Checked);
    void CheckAll();
    bool AllChecked() const;
    int CheckedCount() const;

    std::int32_t MinSelectCount() const { return m_min; }
    void SetMinSelectCount(std::int32_t Value) { m_min = Value; }
    std::int32_t MaxSelectCount() const { return m_max; }
    // A value below 1 is stored as 1.
    void SetMaxSelectCount(std::int32_t Value) { m_max = Value < 1 ? 1 : Value; }
    QString Message() const { return m_message; }
    void SetMessage(const QString& Text) { m_message = Text; }

    // The defaults of a freshly loaded picker: nothing checked, at most 5
    // hours, "時刻の選択数は $ です。".
    void Reset();

    // The warning for the present number of checked hours: empty when the
    // number lies within MinSelectCount to MaxSelectCount, else Message with
    // every "$" replaced by Min + "～" + Max ("1～24").
    QString CountWarning() const;

private:
    std::array<bool, HourCount> m_checked{};
    std::int32_t m_min = 0;
    std::int32_t m_max = 5;
    QString m_message = QStringLiteral("時刻の選択数は $ です。");
};
