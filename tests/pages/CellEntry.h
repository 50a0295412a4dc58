#pragma once
// A user's entry into a grid cell, as typed: the grid takes the focus, the
// cell becomes current, its editor opens, takes the text and the edit ends
// as with Enter, so that the editing framework's checks run.

#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QString>
#include <QTest>

inline void TypeIntoCell(FlexGrid* Grid, int Row, int Col, const QString& Text)
{
    Grid->setFocus();
    Grid->Select(Row, Col);
    Grid->EditCell();
    Grid->setEditText(Text);
    Grid->CommitEdit();
}

// Text typed key by key onto the cell Row, Col of the focused grid (its
// first key opens the cell's editor), then Enter.
inline void TypeKeysIntoCell(FlexGrid* Grid, int Row, int Col, const QString& Text)
{
    Grid->setFocus();
    QApplication::processEvents();
    Grid->Select(Row, Col);
    for (const QChar c : Text)
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : Grid, QString(c));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Grid, Qt::Key_Return);
}
