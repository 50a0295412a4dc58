#pragma once
// A click as the user makes it: pressed and released on the window at the
// widget's point, so that it comes in as the window system's (spontaneous)
// event and the application gives the focus on the click as it does for a
// real one; QTest::mouseClick on a widget sends the event to that widget
// alone and moves no focus.

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace WindowClick {

inline void Click(QWidget* Target, QPoint At)
{
    QWidget* top = Target->window();
    QWindow* window = top->windowHandle();
    const QPoint inWindow = Target->mapTo(top, At);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    QApplication::processEvents();
}

} // namespace WindowClick
