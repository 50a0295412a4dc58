#pragma once
// Lays out the seven condition grids of a page from RoomConditionLayout and
// stacks them, one under the other, in the content widget of a scroll area:
// each grid gets its fixed column with the group caption merged over the
// header rows, its item columns (header texts, widths, alignment, number
// format, drop-down list), one data row, header widths fitted to the font,
// its row lines, no scroll bars and a fixed size to its contents. The
// autumn-only columns are hidden while AutumnSwitch is off. Grids are
// 60 twips apart; the content is sized to hold them all and the scroll area
// is scrolled to the top.
//
// The grids' events must be locked by the caller while they are laid out.

#include "pages/conditions/RoomConditionLayout.h"

#include <QString>

#include <array>

class FlexGrid;
class QScrollArea;
class clsEditManager;

class ConditionGridStack
{
public:
    using ListTextFunction = QString (*)(RoomConditionLayout::ListKind List);

    // RoomsPage lays the grids out as the rooms page shows them: the
    // door-and-window infiltration (item 20) in a column of its own at the
    // end of the infiltration grid (without it item 20 has no column) and
    // the occupant heats with their unit beside the season above them.
    // ListText gives the drop-down list of a list kind.
    static void LayOut(const std::array<FlexGrid*, RoomConditionLayout::GroupCount>& Grids,
                       const clsEditManager& Manager, QScrollArea* Viewport, bool RoomsPage,
                       ListTextFunction ListText);
};
