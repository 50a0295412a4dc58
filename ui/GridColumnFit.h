#pragma once
// Column widths of a grid that hold its texts whole in the grid's font.
//
// The design widths of the grids were laid out for a narrower font than
// this platform's; a column fitted here is at least as wide as the widest
// text it shows, as the grid draws it: the header lines that are its own
// (a header text repeated in a neighbouring column is a merged title and
// does not count for one column), the texts of its data cells beside their
// pictures, and, in a column with a drop-down list, every entry of the list
// beside the drop-down button that the current cell shows in an editable
// grid. Columns only grow; hidden columns and check-box columns are left as
// they are. Widths are in twips, room in pixels.

#include <QList>

class FlexGrid;

class GridColumnFit
{
public:
    // The width in pixels that column Col needs for its texts.
    static int NeededWidthPx(const FlexGrid& Grid, int Col);

    // Widens each of Cols (all columns when empty) to the width its texts
    // need.
    static void WidenToTexts(FlexGrid& Grid, const QList<int>& Cols = {});

    // Sets every column from its design width (DesignWidths, twips, by
    // column from 0; a column without one keeps its width) toward the width
    // its texts need, as far as RoomPx allows: while the shown columns
    // together fit in RoomPx each column gets its whole need, else the room
    // left over the design widths is shared in proportion to what each
    // column lacks. No column becomes narrower than its design width.
    static void FitToRoom(FlexGrid& Grid, const QList<int>& DesignWidths, int RoomPx);
};
