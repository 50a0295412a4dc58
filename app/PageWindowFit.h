#pragma once
// Keeps the main window's page window, shown maximised in the MDI area,
// laid out whole for the area's present size: as large as the area's view,
// and never smaller than what the page needs (its minimum size hint), the
// MDI area's scroll bars showing the rest.
//
// The MDI area sizes a maximised page window only when the area itself
// changes size, by what the page needs at that moment. A page whose need
// changes afterwards (another view or tab shown: the rooms page's page view
// after its sheet view had the window's size change) would stay at the
// size it had and cut off what it now holds. The fit is therefore also
// made whenever the page window's layout changes.

#include <QObject>

class QMdiSubWindow;

class PageWindowFit final : public QObject
{
public:
    // Keeps Window fitted for as long as it lives (called once a window).
    static void Watch(QMdiSubWindow* Window);
    // Sizes Window, when it is maximised, to its MDI area's view, grown to
    // its minimum size hint where the view is smaller.
    static void Fit(QMdiSubWindow* Window);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit PageWindowFit(QMdiSubWindow* Window);

    QMdiSubWindow* m_window;
    // A fit is posted and not made yet.
    bool m_posted = false;
};
