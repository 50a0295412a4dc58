#include "ui/TabSwitchKeys.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>
#include <QWidget>

TabSwitchKeys::TabSwitchKeys(QWidget* Window, QTabBar* Bar)
    : QObject(Window)
{
    QPointer<QTabBar> bar = Bar;
    const struct {
        QKeySequence Keys;
        int Direction;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        // Shift turns Tab into Backtab on most displays; both are bound.
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
    };
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.Keys, Window);
        const int direction = k.Direction;
        connect(shortcut, &QShortcut::activated, this, [bar, direction] {
            if (bar)
                Step(bar, direction);
        });
    }
}

void TabSwitchKeys::Step(QTabBar* Bar, int Direction)
{
    const int count = Bar->count();
    if (count < 2 || !Bar->isEnabled())
        return;
    int i = Bar->currentIndex();
    for (int n = 0; n < count - 1; ++n) {
        i = (i + Direction + count) % count;
        if (Bar->isTabEnabled(i) && Bar->isTabVisible(i)) {
            Bar->setCurrentIndex(i);
            return;
        }
    }
}
