#pragma once
// Measures the texts of a window against the rectangles they are drawn in,
// in the fonts they are drawn with, and lists every text that does not fit:
// the header and data cells of the program's grids (merged header cells as
// one rectangle; a header text may wrap where its cell is tall enough, a
// data cell holds one line, beside its picture and, in a list column of an
// editable grid, beside the drop-down button that the cell shows while it
// is current), the headers and cells of list and tree views, and labels,
// check boxes, radio buttons, push buttons and group-box titles.
//
// Only what is shown counts: hidden widgets, hidden rows and columns and
// empty texts are skipped, and so is the platform's file chooser (Qt's). Cells of a grid count whether or not they are
// scrolled into view (their rectangle is the same).

#include <QString>
#include <QStringList>

class QWidget;

class WindowTextCheck
{
public:
    // One line per text that does not fit: where it is, the text, the size
    // it needs and the size it has (pixels).
    static QStringList CutTexts(const QWidget& Window);
};
