#pragma once
// Widens the columns of a grid whose header texts do not fit in their design
// widths with the program's font (the widths were laid out for a smaller
// font), so that no header line is cut or broken inside a word. A header text
// that a neighbouring column repeats in the same row is a merged title and
// does not count for one column.

class FlexGrid;

class GridHeaderFit
{
public:
    static void FitColumns(FlexGrid* Grid);
};
