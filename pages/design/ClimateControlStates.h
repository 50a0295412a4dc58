#pragma once
// Which controls of the climate-data families can be used, without widgets.
//
// A family is either showing a stored data set (its combo has a selection:
// the values are locked, Edit offered) or in its edit mode (no selection:
// the document's own values are typed, the name box is open and the set can
// be registered). Registering and deleting write the user data file, so
// both are refused while no user data file is open.
//
// The design temperatures have three methods: 1 daily values with a
// daily-variation pattern (family AirTemp), 2 hourly data (family
// AirTempTime), 3 design days imported from the Expanded AMeDAS Weather
// Data. Only the family of the method in force can be used; the other is
// switched off, and under method 3 both are.

#include <cstdint>
#include <optional>

namespace ClimateControlStates {

struct Selection {
    bool Selected = false;     // the combo shows an entry
    std::int32_t ID = 0;       // its data set (0 when none)
};

struct Buttons {
    bool Edit = false;
    bool Save = false; // "ユーザーデータ登録..."
    bool Delete = false;
};

// The three buttons of a family after a load or a change of selection.
Buttons ButtonsFor(const Selection& Family, bool UserDataOpen);

// The controls of one design-temperature family under a method.
struct TempFamily {
    bool ComboOn = false;   // combo switched (enabled with its colour)
    Buttons Button;
    bool NameOn = false;    // name box switched on
    bool NameLocked = true; // name box read-only (button-face colour)
    // Lock of the family's data cells; nothing when the method leaves them.
    std::optional<bool> CellsLocked;
};

struct MethodStates {
    TempFamily AirTemp;     // cboAirTemp, its buttons and fgDayPatternBase1/2
    TempFamily AirTempTime; // cboAirTempTime, its buttons and fgAirTempTime
    bool DayPatternGridsEnabled = false;
    bool EawdEnabled = false; // cmdLoadEawd and its summary box
    // Which data-set frame shows; nothing leaves both as they are.
    std::optional<bool> AirTempFrameShown;
    // The site's monthly normals (ETD correction row 2) and the lowest
    // monthly normal temperature box.
    bool SiteNormalsLocked = true;
};

// Method 1, 2 or 3; any other value switches both families off and changes
// no frame and no cell lock but the hourly grid's.
MethodStates ForMethod(int Method, const Selection& AirTemp, const Selection& AirTempTime, bool UserDataOpen);

} // namespace ClimateControlStates
