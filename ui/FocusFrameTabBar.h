#pragma once
// A tab strip that shows plainly where the keys are: while it has the focus,
// the current tab's label is framed in the highlight colour, as a focused
// button or box is. (The style's own mark on a focused tab is too faint to
// be seen, and Tab would seem to stop nowhere.)

#include <QTabBar>

class FocusFrameTabBar : public QTabBar
{
public:
    explicit FocusFrameTabBar(QWidget* Parent = nullptr);

protected:
    void paintEvent(QPaintEvent* Event) override;
};
