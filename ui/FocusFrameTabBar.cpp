#include "ui/FocusFrameTabBar.h"

#include <QPainter>
#include <QPen>

FocusFrameTabBar::FocusFrameTabBar(QWidget* Parent)
    : QTabBar(Parent)
{
}

void FocusFrameTabBar::paintEvent(QPaintEvent* Event)
{
    QTabBar::paintEvent(Event);
    if (!hasFocus() || currentIndex() < 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF frame = QRectF(tabRect(currentIndex())).adjusted(3.5, 3.5, -3.5, -2.5);
    painter.drawRoundedRect(frame, 2, 2);
}

