#pragma once
// The status bar's progress bar as the progress interface of the long runs
// (unpacking, packing, calculating, output). Every change of the value
// repaints the bar at once, since the runs keep the event loop busy.

#include "platform/ProgressBar.h"

class QProgressBar;

class StatusProgressBar final : public ProgressBar
{
public:
    explicit StatusProgressBar(QProgressBar* Bar) : m_bar(Bar) {}
    void SetMin(int value) override;
    void SetMax(int value) override;
    void SetValue(int value) override;
    int Min() const override;
    int Max() const override;
    int Value() const override;

private:
    QProgressBar* m_bar;
};
