#pragma once
// A scope guard of the design-conditions page: a grid's drawing is off for
// the scope and its previous setting comes back when the scope ends, also
// when an error leaves it (clsEditFlexGrid::SetRedraw nests).

#include "ui/clsEditFlexGrid.h"

class GridRedrawOff
{
public:
    explicit GridRedrawOff(clsEditFlexGrid* Grid) : m_grid(Grid)
    {
        if (m_grid)
            m_grid->SetRedraw(false);
    }
    ~GridRedrawOff()
    {
        if (m_grid)
            m_grid->SetRedraw(true);
    }
    GridRedrawOff(const GridRedrawOff&) = delete;
    GridRedrawOff& operator=(const GridRedrawOff&) = delete;

private:
    clsEditFlexGrid* m_grid;
};
