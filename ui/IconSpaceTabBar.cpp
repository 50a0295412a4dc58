#include "ui/IconSpaceTabBar.h"

IconSpaceTabBar::IconSpaceTabBar(QWidget* Parent)
    : FocusFrameTabBar(Parent)
{
}

QSize IconSpaceTabBar::tabSizeHint(int Index) const
{
    // A tab with an icon is as wide as its text, the icon and the gap of 4
    // pixels between them; one without gets the same.
    QSize hint = QTabBar::tabSizeHint(Index);
    if (tabIcon(Index).isNull())
        hint.rwidth() += iconSize().width() + 4;
    return hint;
}
