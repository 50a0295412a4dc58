#pragma once
// What the tests of the focus, the keys and the scrolling of a window build
// their windows of: a window that keeps the focus where the user sees it,
// shown and made the active one as the user's window is; boxes placed on
// it; a page in a scroll area as the program's pages lie in theirs; and a
// grid's cell found and clicked as the user clicks it.

#include "support/WindowClick.h"
#include "ui/VisibleFocusGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QTest>
#include <QWidget>

namespace FocusWindow {

// A top window of Width x Height with the guard of the visible focus.
class Guarded : public QWidget
{
public:
    Guarded(int Width, int Height)
    {
        VisibleFocusGuard::Install(this);
        resize(Width, Height);
    }
};

// Window shown and made the active window; whether the window system made
// it active in the time it is given.
[[nodiscard]] inline bool ShowActive(QWidget& Window)
{
    Window.show();
    Window.activateWindow();
    return QTest::qWaitForWindowActive(&Window);
}

// The focus given to Widget by the program, its events handled.
inline void FocusOn(QWidget* Widget)
{
    Widget->setFocus();
    QApplication::processEvents();
}

// A line edit of Parent at Place, holding Text.
inline QLineEdit* Box(QWidget* Parent, QRect Place, const QString& Text = QString())
{
    auto* box = new QLineEdit(Text, Parent);
    box->setGeometry(Place);
    return box;
}

// A page of PageSize in a scroll area of Window at Place.
struct ScrolledPage {
    ScrolledPage(QWidget* Window, QRect Place, QSize PageSize)
        : area(new QScrollArea(Window))
        , page(new QWidget)
    {
        area->setGeometry(Place);
        page->resize(PageSize);
        area->setWidget(page);
    }
    QScrollArea* area;
    QWidget* page;
};

// Where the cell (Row, Col) of View lies, in View's coordinates.
inline QRect CellRect(const QAbstractItemView* View, int Row, int Col)
{
    return View->visualRect(View->model()->index(Row, Col)).translated(View->viewport()->pos());
}

// A click on the middle of the cell (Row, Col) of View, through the window.
inline void ClickCell(QAbstractItemView* View, int Row, int Col)
{
    WindowClick::Click(View->viewport(), View->visualRect(View->model()->index(Row, Col)).center());
}

} // namespace FocusWindow
