/*
 * Derives control states from the method, the two selections and whether user data is open.
 * ForMethod starts from a state with everything off, then active fills in the one family in force,
 * taking its buttons from ButtonsFor.
 */
#include "pages/design/ClimateControlStates.h"

#include "pages/design/ClimateFamilyRecords.h"

namespace ClimateControlStates {

Buttons ButtonsFor(const Selection& Family, bool UserDataOpen)
{
    Buttons b;
    b.Edit = Family.Selected;
    // Edit and Save exclude each other: a set can be registered only while none is selected.
    b.Save = !b.Edit && UserDataOpen;
    b.Delete = Family.Selected && Family.ID >= ClimateFamilyRecords::FirstUserID && UserDataOpen;
    return b;
}

namespace {

// The family of the method in force.
TempFamily active(const Selection& s, bool UserDataOpen)
{
    TempFamily f;
    f.ComboOn = true;
    f.Button = ButtonsFor(s, UserDataOpen);
    f.NameOn = !s.Selected;
    f.NameLocked = s.Selected;
    f.CellsLocked = s.Selected;
    return f;
}

} // namespace

MethodStates ForMethod(int Method, const Selection& AirTemp, const Selection& AirTempTime, bool UserDataOpen)
{
    MethodStates m;
    switch (Method) {
    case 1:
        m.AirTemp = active(AirTemp, UserDataOpen);
        // The hourly grid is locked explicitly although its family is off; an unset lock would
        // leave its cells as they were.
        m.AirTempTime.CellsLocked = true;
        m.DayPatternGridsEnabled = true;
        m.AirTempFrameShown = true;
        m.SiteNormalsLocked = AirTemp.Selected;
        break;
    case 2:
        m.AirTempTime = active(AirTempTime, UserDataOpen);
        m.AirTempFrameShown = false;
        m.SiteNormalsLocked = AirTempTime.Selected;
        break;
    case 3:
        m.AirTempTime.CellsLocked = true;
        m.EawdEnabled = true;
        m.SiteNormalsLocked = false;
        break;
    // The frame stays unset and the site normals keep their default lock.
    default:
        m.AirTempTime.CellsLocked = true;
        break;
    }
    return m;
}

} // namespace ClimateControlStates
