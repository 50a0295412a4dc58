#pragma once
// A user's entry into a grid cell, as typed: the grid takes the focus, the
// cell becomes current, its editor opens, takes the text and the edit ends
// as with Enter, so that the editing framework's checks run.

#include "platform/widgets/FlexGrid.h"

#include <QString>

inline void TypeIntoCell(FlexGrid* Grid, int Row, int Col, const QString& Text)
{
    Grid->setFocus();
    Grid->Select(Row, Col);
    Grid->EditCell();
    Grid->setEditText(Text);
    Grid->CommitEdit();
}
