/*
 * Moves the print dialog's values between raw texts and the numbered general items of the
 * document, and turns typed texts into numbers. Load and Save share one set of item numbers, so a
 * number changed in one must be changed in the other. Date texts are read by DateNumber, which
 * drops fractions, while margin texts are read by MarginNumber, which rounds and limits. Load and
 * Save run neither of them: texts travel as typed, and the range checks are separate calls.
 */
#include "output/PrintSettings.h"

#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

namespace {

QString clamp(const QString& Text, int Low, int High)
{
    // A text without a leading digit reads as -1, which lies below every Low used here, so an
    // empty month becomes "1".
    const int v = PrintSettings::DateNumber(Text);
    if (v < Low)
        return QString::number(Low);
    // High 0 means no upper limit, as for the year.
    if (High > 0 && v > High)
        return QString::number(High);
    // The typed form survives: "07" stays "07".
    return Text;
}

} // namespace

PrintSettings PrintSettings::Load(clsDocumentGeneral& General)
{
    PrintSettings s;
    s.CoolingHours = General.ValueText(203);
    s.HeatingHours = General.ValueText(204);
    // Stays -1 when the read throws, so the check below then yields no kind.
    qint64 kind = -1;
    try {
        kind = General.ValueLong(1001);
    } catch (const std::exception&) {
        // Beyond 32 bits: no kind of the dialog.
    }
    s.DateKind = kind >= 0 && kind <= 2 ? int(kind) : -1;
    s.Year = General.ValueText(1002);
    s.Month = General.ValueText(1003);
    s.Day = General.ValueText(1004);
    for (int i = 0; i < 6; ++i)
        s.Margins[std::size_t(i)] = General.ValueText(1005 + i);
    s.ProjectNameOnPages = General.ValueBoolean(1011);
    return s;
}

void PrintSettings::Save(clsDocumentGeneral& General) const
{
    const int kind = DateKind >= 0 && DateKind <= 2 ? DateKind : 0;
    General.SetValueLong(1001, kind);
    if (kind == 1) {
        General.SetValueText(1002, Year);
        General.SetValueText(1003, Month);
        General.SetValueText(1004, Day);
    }
    for (int i = 0; i < 6; ++i)
        General.SetValueText(1005 + i, Margins[std::size_t(i)]);
    General.SetValueBoolean(1011, ProjectNameOnPages);
    General.SetValueText(203, CoolingHours);
    General.SetValueText(204, HeatingHours);
}

int PrintSettings::DateNumber(const QString& Text)
{
    const QString t = Text.trimmed();
    // A sign is refused as well, so "-5" gives -1 and not -5.
    if (t.isEmpty() || t.at(0) < u'0' || t.at(0) > u'9')
        return -1;
    double v = 0;
    try {
        v = std::trunc(modUtilityMath::ValDouble(t));
    } catch (const std::overflow_error&) {
        return std::numeric_limits<int>::max();
    }
    // The comparison comes before the cast because converting a double beyond the int range is
    // undefined.
    return v >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(v);
}

int PrintSettings::MarginNumber(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return -1;
    double v = 0;
    try {
        v = modUtilityMath::ValDouble(t);
    } catch (const std::overflow_error&) {
        // Beyond the double range: one end or the other.
        v = t.startsWith(u'-') ? 0 : 99;
    }
    // Limiting before rounding keeps CLng within 0-99 and leaves -1 to blank texts alone: "-3"
    // gives 0.
    return modUtilityMath::CLng(std::clamp(v, 0.0, 99.0));
}

QString PrintSettings::ClampYear(const QString& Text)
{
    return clamp(Text, 1900, 0);
}

QString PrintSettings::ClampMonth(const QString& Text)
{
    return clamp(Text, 1, 12);
}

QString PrintSettings::ClampDay(const QString& Text)
{
    return clamp(Text, 1, 31);
}
