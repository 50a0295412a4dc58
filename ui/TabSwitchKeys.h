#pragma once
// Ctrl+Tab and Ctrl+Shift+Tab step through the tabs of a window wherever
// its focus is (a grid, a list, a box or a button), not only while the
// focus is inside a tab widget: forwards and backwards, round from the last
// tab to the first, passing over disabled tabs.

#include <QObject>

class QTabBar;
class QWidget;

class TabSwitchKeys final : public QObject
{
public:
    // The keys live as long as Window; Bar is the tab strip they step.
    TabSwitchKeys(QWidget* Window, QTabBar* Bar);

    // Makes the next enabled tab current (Step 1) or the previous one (-1).
    static void Step(QTabBar* Bar, int Direction);
};
