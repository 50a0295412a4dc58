#pragma once
// A tab strip that keeps the room of a tab's icon on every tab, with an
// icon or without: a tab that gets or loses its icon keeps its width, so
// the tabs beside it stay where they are under the mouse. It shows its
// focus as FocusFrameTabBar does.

#include "ui/FocusFrameTabBar.h"

class IconSpaceTabBar final : public FocusFrameTabBar
{
public:
    explicit IconSpaceTabBar(QWidget* Parent = nullptr);

protected:
    // Also the base of the minimum size, which measures the elided text
    // through this hint.
    QSize tabSizeHint(int Index) const override;
};
