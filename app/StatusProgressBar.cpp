/*
 * Forwards range and value to a borrowed QProgressBar.
 */
#include "app/StatusProgressBar.h"

#include <QProgressBar>

void StatusProgressBar::SetMin(int value)
{
    m_bar->setMinimum(value);
}

void StatusProgressBar::SetMax(int value)
{
    m_bar->setMaximum(value);
}

void StatusProgressBar::SetValue(int value)
{
    // QProgressBar ignores values outside its range; clamped, 130 in a range of 0 to 100 shows as
    // 100.
    const int v = qBound(m_bar->minimum(), value, m_bar->maximum());
    if (v == m_bar->value())
        return;
    m_bar->setValue(v);
    if (m_bar->isVisible())
        m_bar->repaint();
}

int StatusProgressBar::Min() const
{
    return m_bar->minimum();
}

int StatusProgressBar::Max() const
{
    return m_bar->maximum();
}

int StatusProgressBar::Value() const
{
    return m_bar->value();
}
