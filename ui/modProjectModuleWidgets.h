#pragma once
// The parts of modProjectModule that need the GUI library: the project
// options and colour designs (their defaults read the system colours), the
// construction-kind icons and the Enter-key navigation between controls.
// The widget-free helpers of the same module are in data/modProjectModule.h,
// included here.

#include "data/modProjectModule.h"

#include <array>
#include <cstdint>

class QIcon;
class QString;

namespace modProjectModule {

// --- Project options and colour designs ---
//
// The grid colours the user sets in the options dialog and the default name
// of a new construction of each kind, kept per user under the settings key
// "Option" (values "ObjectDesign" + the design number in four digits, as
// "D4FFFF,1,1": the colour in upper-case hexadecimal, Value1, Value2; and
// "WallDefaultName" + the construction kind 1-9). Defined in
// modProjectModuleWidgets.cpp.

// One option colour: an RGB colour (red in the low byte) with two numbers
// kept with it (1-56 and 1-48; any other value reads as 1).
struct ObjectDesign {
    std::int32_t Color = 0;
    std::int32_t Value1 = 0;
    std::int32_t Value2 = 0;
};

// The design numbers: 1 protected-cell background, 2 stored but unused,
// 3 table-title background, 4 table-title text, 5 error text, 6 background of
// cells that refer to a common indoor condition, 99 kept but never stored.
enum ObjectDesignNumber : int {
    ObjectDesignProtectedCell = 1,
    ObjectDesignUnused = 2,
    ObjectDesignTitleBack = 3,
    ObjectDesignTitleText = 4,
    ObjectDesignErrorText = 5,
    ObjectDesignCommonCondition = 6,
    ObjectDesignReserved = 99,
};

// The program-wide current design of a design number (1-6, 99) and default
// name of a construction kind (1-9); std::out_of_range for another number.
// Zero records and empty names until LoadOptions.
ObjectDesign& CurrentObjectDesign(int DesignNumber);
QString& WallDefaultNames(int WallTypeID);

// Reads designs 1-6 and 99 and the nine default names from the settings
// (their defaults where nothing is stored).
void LoadOptions();
// Writes designs 1-6 (not 99) and the nine default names.
void SaveOptions();
// The default designs 1, 2, 3, 4, 5, 6 and 99 in this order; Value1 and
// Value2 are 0. Design 4 is the system's button-text colour of the moment.
std::array<ObjectDesign, 7> DefaultObjectDesigns();
// Reads one design (value "ObjectDesign" + Group x 100 + DesignNumber in four
// digits). Malformed text never fails: numbers out of range read 1, a colour
// of more than eight hexadecimal digits leaves Design.Color as it was.
void ReadObjectDesign(ObjectDesign& Design, int Group, int DesignNumber, std::int32_t DefaultColor,
                      std::int32_t DefaultValue1, std::int32_t DefaultValue2);
void SaveObjectDesign(const ObjectDesign& Design, int Group, int DesignNumber);
// The value name of a design ("ObjectDesign0001").
QString ObjectDesignValueName(int Group, int DesignNumber);

// --- Construction-kind icons and Enter-key navigation ---

// drawn at 16 x 16 on a transparent ground; a null icon for a kind without
// a name (WallTypeName empty).
QIcon WallTypeIcon(std::int32_t WallTypeID);

// Enter-key navigation, for a window that sees every key before its
// controls. KeyCode is a virtual-key code (Enter 13), Shift the shift state
// (1 Shift, 2 Ctrl, 4 Alt). On Enter, with the focused control of the active
// window:
// - a single-line text box (line edit, spin box), any list (list box, list
//   view: a list widget or a tree view shown without tree decoration), a tab
//   strip, or a combo box that is editable, has its list open or gets Shift
//   not 0: Shift 0 moves the focus to the next control (a posted Tab), Shift
//   1 to the previous one (a posted Shift+Tab), and KeyCode becomes 0; other
//   shift states do nothing. An open list first takes its highlighted entry
//   and closes, as Enter in the list does;
// - a drop-down-list combo box (not editable) with its list closed and Shift
//   0: its list opens and KeyCode becomes 0;
// - any other control (multi-line text boxes, grids, trees, buttons, check
//   boxes, option buttons): nothing is done.
// Other keys are left alone.
void EnterKeyDown(std::int16_t& KeyCode, std::int16_t Shift);
// Swallows the carriage return (KeyAscii 13 becomes 0) typed into a
// single-line text box (line edit, spin box); other keys and controls are
// left alone.
void EnterKeyPress(std::int16_t& KeyAscii);

} // namespace modProjectModule

