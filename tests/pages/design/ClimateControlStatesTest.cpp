// Which controls of the design-temperature families and the other climate
// families can be used, by method and selection.
#include "pages/design/ApparentSolarAltitude.h"
#include "pages/design/ClimateControlStates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ClimateControlStates;

// No set selected stands for edit mode: the cells are open for a set of the user's own, and the id
// 0 plays no part.
const Selection none{false, 0};
const Selection master{true, 13000};
const Selection user{true, 100000};
// The last id on the master side. Together with the user set at 100000 it pins the border from
// both sides, so an off-by-one in the comparison shows up.
const Selection lastMaster{true, 99999};

// Edit follows the selection alone. Save needs user data and no selected set, Delete needs user
// data and a selected id of 100000 or more, so Save and Delete are never on together.
TEST(ClimateButtons, EditForAShownSetRegisterForTheOwnDeleteForTheUsersOnly)
{
    const struct {
        const char* why;
        Selection s;
        bool userData;
        bool edit, save, del;
    } cases[] = {
        {"master set shown", master, true, true, false, false},
        {"99999 is still master", lastMaster, true, true, false, false},
        {"user set shown", user, true, true, false, true},
        {"edit mode", none, true, false, true, false},
        {"edit mode without user data: nothing to register into", none, false, false, false, false},
        {"user set without user data: nothing to delete from", user, false, true, false, false},
    };
    for (const auto& c : cases) {
        const Buttons b = ButtonsFor(c.s, c.userData);
        EXPECT_EQ(b.Edit, c.edit) << c.why;
        EXPECT_EQ(b.Save, c.save) << c.why;
        EXPECT_EQ(b.Delete, c.del) << c.why;
    }
}

// Both selections are passed in each case, also for the family that is not in force. In the first
// row AirTempTime has no selection, which would turn its Save on if the method did not hold the
// whole family off.
TEST(AirTempMethodStates, OnlyTheFamilyOfTheMethodInForceCanBeUsed)
{
    const struct {
        const char* why;
        int method;
        Selection airTemp, airTempTime;
        // AirTemp: combo, edit, save, delete, name on, name locked, cells locked (-1 unchanged)
        bool aCombo, aEdit, aSave, aDel, aName, aNameLocked;
        // 1 is locked, 0 is open and -1 expects an empty optional: under methods 2 and 3 the daily
        // cells keep the lock they had.
        int aCells;
        bool tCombo, tEdit, tSave, tDel, tName;
        // No -1 here: the hourly cells get a definite lock under every method, open only for
        // method 2 in edit mode.
        int tCells;
        bool dailyGrids, eawd;
        int frameAirTemp; // 1 AirTemp shown, 0 AirTempTime shown, -1 unchanged
        // The site normals follow the family in force: locked while it shows a set, open in its
        // edit mode. Method 3 opens them whatever is selected.
        bool siteLocked;
    } cases[] = {
        {"1, master set: all locked, Edit only", 1, master, none,
         true, true, false, false, false, true, 1, false, false, false, false, false, 1, true, false, 1, true},
        {"1, edit mode: register, name open, daily cells open", 1, none, master,
         true, false, true, false, true, false, 0, false, false, false, false, false, 1, true, false, 1, false},
        {"1, user set: Delete", 1, user, none,
         true, true, false, true, false, true, 1, false, false, false, false, false, 1, true, false, 1, true},
        {"2, user set: Delete", 2, master, user,
         false, false, false, false, false, true, -1, true, true, false, true, false, 1, false, false, 0, true},
        {"2, master set: no Delete", 2, none, master,
         false, false, false, false, false, true, -1, true, true, false, false, false, 1, false, false, 0, true},
        {"2, edit mode: hourly cells open", 2, master, none,
         false, false, false, false, false, true, -1, true, false, true, false, true, 0, false, false, 0, false},
        {"3: both families off, import on, frames kept, site normals open", 3, master, master,
         false, false, false, false, false, true, -1, false, false, false, false, false, 1, false, true, -1, false},
    };
    for (const auto& c : cases) {
        // User data is present throughout this table; the next test covers its absence.
        const MethodStates m = ForMethod(c.method, c.airTemp, c.airTempTime, true);
        EXPECT_EQ(m.AirTemp.ComboOn, c.aCombo) << c.why;
        EXPECT_EQ(m.AirTemp.Button.Edit, c.aEdit) << c.why;
        EXPECT_EQ(m.AirTemp.Button.Save, c.aSave) << c.why;
        EXPECT_EQ(m.AirTemp.Button.Delete, c.aDel) << c.why;
        EXPECT_EQ(m.AirTemp.NameOn, c.aName) << c.why;
        // With the combo off the name's lock is not checked, so the true in those rows is only a
        // filler.
        if (c.aCombo) {
            EXPECT_EQ(m.AirTemp.NameLocked, c.aNameLocked) << c.why;
        }
        EXPECT_EQ(m.AirTemp.CellsLocked.has_value(), c.aCells >= 0) << c.why;
        // EXPECT lets the test run on after a mismatch, so the optional is tested again before it
        // is dereferenced.
        if (c.aCells >= 0 && m.AirTemp.CellsLocked) {
            EXPECT_EQ(*m.AirTemp.CellsLocked, c.aCells == 1) << c.why;
        }
        EXPECT_EQ(m.AirTempTime.ComboOn, c.tCombo) << c.why;
        EXPECT_EQ(m.AirTempTime.Button.Edit, c.tEdit) << c.why;
        EXPECT_EQ(m.AirTempTime.Button.Save, c.tSave) << c.why;
        EXPECT_EQ(m.AirTempTime.Button.Delete, c.tDel) << c.why;
        EXPECT_EQ(m.AirTempTime.NameOn, c.tName) << c.why;
        ASSERT_TRUE(m.AirTempTime.CellsLocked.has_value()) << c.why;
        EXPECT_EQ(*m.AirTempTime.CellsLocked, c.tCells == 1) << c.why;
        EXPECT_EQ(m.DayPatternGridsEnabled, c.dailyGrids) << c.why;
        EXPECT_EQ(m.EawdEnabled, c.eawd) << c.why;
        EXPECT_EQ(m.AirTempFrameShown.has_value(), c.frameAirTemp >= 0) << c.why;
        if (c.frameAirTemp >= 0 && m.AirTempFrameShown) {
            EXPECT_EQ(*m.AirTempFrameShown, c.frameAirTemp == 1) << c.why;
        }
        EXPECT_EQ(m.SiteNormalsLocked, c.siteLocked) << c.why;
    }
}

// Both families get the same selection, so the one in force is covered for either method. No
// selection would turn Save on and a user set would turn Delete on if user data were there.
TEST(AirTempMethodStates, WithoutUserDataNothingIsRegisteredOrDeleted)
{
    for (int method : {1, 2}) {
        const MethodStates open = ForMethod(method, none, none, false);
        EXPECT_FALSE(open.AirTemp.Button.Save || open.AirTempTime.Button.Save) << method;
        const MethodStates shown = ForMethod(method, user, user, false);
        EXPECT_FALSE(shown.AirTemp.Button.Delete || shown.AirTempTime.Button.Delete) << method;
    }
}

// Values worked out by hand: tan 60 = 1.7320508, tan 30 = 0.5773503,
// cos 80 = 0.1736482, tan 80 = 5.6712818, cos 10 = 0.9848078,
// tan 10 = 0.1763270, cos 45 = 0.7071068.
TEST(ApparentSolarAltitude, TangentsOfTheWallsIncludingTheAfternoonSunOnNorthWalls)
{
    const struct {
        const char* why;
        // Altitude and azimuth of the sun in degrees. The azimuth is 0 in the south, positive to
        // the west and negative to the east.
        double H, A;
        // The wall's direction by number: 3 north, 4 north-east, 5 east, 7 south, 9 west, 10
        // north-west.
        int d;
        // Added to the wall's own azimuth, so it is subtracted in gamma: a south wall turned by 10
        // with the sun at 0 gives gamma -10 and a negative tangent.
        double dA;
        bool sun;
        // tanPhi is tan H / cos gamma and tanGamma is tan gamma. For the north-east wall gamma is
        // -90 + 135 = 45, which gives 0.5773503 / 0.7071068 and 1.
        double tanPhi, tanGamma;
    } cases[] = {
        {"south wall, sun due south", 60, 0, 7, 0, true, 1.7320508, 0.0},
        {"west wall, sun due west", 30, 90, 9, 0, true, 0.5773503, 0.0},
        {"east wall, sun south-west of it", 30, 60, 5, 0, false, 0, 0},
        {"north wall, afternoon sun (gamma 280 is -80)", 60, 100, 3, 0, true, 1.7320508 / 0.1736482, -5.6712818},
        {"north wall, morning sun", 60, -100, 3, 0, true, 1.7320508 / 0.1736482, 5.6712818},
        {"north-west wall, morning sun in the east (gamma -225 is 135)", 30, -90, 10, 0, false, 0, 0},
        {"north wall turned by -10, sun at A = 170 (gamma 360 is 0)", 30, 170, 3, -10, true, 0.5773503, 0.0},
        {"south wall turned by 10", 60, 0, 7, 10, true, 1.7320508 / 0.9848078, -0.1763270},
        {"north-east wall, sun at A = -135 + 45", 30, -90, 4, 0, true, 0.5773503 / 0.7071068, 1.0},
        {"sun on the horizon", 0, 0, 7, 0, false, 0, 0},
        {"sun below the horizon", -5, 0, 7, 0, false, 0, 0},
        {"sun overhead", 90, 0, 7, 0, false, 0, 0},
        {"sun along the wall", 30, 90, 7, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto t = ApparentSolarAltitude::Tangents(c.H, c.A, c.d, c.dA);
        // A result exists only for a sun above the horizon, not overhead, and with gamma strictly
        // between -90 and 90. At 90, along the wall, cos gamma is 0 and the division has no usable
        // value.
        ASSERT_EQ(t.has_value(), c.sun) << c.why;
        if (!t)
            continue;
        // The hand values carry seven decimals; dividing by a small cosine such as 0.1736482
        // enlarges their rounding error to about 3e-6, still inside this tolerance.
        EXPECT_NEAR(t->first, c.tanPhi, 1e-5) << c.why;
        EXPECT_NEAR(t->second, c.tanGamma, 1e-5) << c.why;
    }
}

TEST(ApparentSolarAltitude, GammaIsReducedToTheHalfOpenCircleAndShownWithTwoDecimals)
{
    // North may count as 180 or -180: 100 - 180 is -80 at once, and 100 + 180 = 280 becomes -80
    // after taking off 360.
    EXPECT_DOUBLE_EQ(ApparentSolarAltitude::Gamma(100, 3, 0), -80);
    EXPECT_DOUBLE_EQ(ApparentSolarAltitude::Gamma(0, 3, 0), 180);   // +180 kept, -180 not
    EXPECT_DOUBLE_EQ(ApparentSolarAltitude::Gamma(-180, 7, 0), 180);
    EXPECT_DOUBLE_EQ(ApparentSolarAltitude::Gamma(-170, 10, 45), 10); // -170 - 135 - 45 = -350
    EXPECT_EQ(ApparentSolarAltitude::Text(1.7320508), QStringLiteral("1.73"));
    // Rounding leaves a negative zero here, and the text must drop its sign.
    EXPECT_EQ(ApparentSolarAltitude::Text(-0.001), QStringLiteral("0.00"));
    EXPECT_EQ(ApparentSolarAltitude::Text(-5.6712818), QStringLiteral("-5.67"));
}

} // namespace
