#pragma once
// A click as the user makes it: pressed and released on the window at the
// widget's point, so that it comes in as the window system's (spontaneous)
// event and the application gives the focus on the click as it does for a
// real one; QTest::mouseClick on a widget sends the event to that widget
// alone and moves no focus. A drag likewise.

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

// A drag as the user makes it: pressed at the widget's point From, moved in
// steps to To and released there, through the window.
inline void Drag(QWidget* Target, QPoint From, QPoint To, int Steps = 10)
{
    QWidget* top = Target->window();
    QWindow* window = top->windowHandle();
    const QPoint from = Target->mapTo(top, From);
    const QPoint to = Target->mapTo(top, To);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QApplication::processEvents();
    for (int i = 1; i <= Steps; ++i) {
        QTest::mouseMove(window, from + (to - from) * i / Steps);
        QApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
}

// A click as Click makes it, but handed in as the window system hands in
// clicks that queued while the program was busy: the application takes it
// and goes on with the next without turning to its posted work between.
inline void ClickQueued(QWidget* Target, QPoint At)
{
    QWidget* top = Target->window();
    QWindow* window = top->windowHandle();
    const QPointF inWindow = Target->mapTo(top, At);
    const QPointF global = window->mapToGlobal(inWindow);
    QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(window, inWindow, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(window, inWindow, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, QTest::lastMouseTimestamp);
    // The next click is no double click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

} // namespace WindowClick
