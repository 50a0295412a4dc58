#include "ui/FocusScroll.h"

#include "platform/widgets/FlexGrid.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

// How far a view of Size must scroll along one axis so that the span
// [Lo, Lo + Length) is in it: the span wholly when it fits, else so that it
// fills the view (moving as little as that takes); 0 when it is so already.
int Shift(int Lo, int Length, int Size)
{
    const int hi = Lo + Length;
    if (Length <= Size) {
        if (Lo < 0)
            return Lo;
        return hi > Size ? hi - Size : 0;
    }
    if (Lo > 0)
        return Lo;
    return hi < Size ? hi - Size : 0;
}

// How far a view of Size must scroll along one axis so that the span
// [Lo, Lo + Length) is wholly in it when it fits; when it does not, so that
// the part [PartLo, PartLo + PartLength) of it is, with room beyond the part
// (as far as the span goes) once the view has to move at all, so that
// typing on at a view's edge does not scroll it at every key.
int ShiftToPart(int Lo, int Length, int Size, int PartLo, int PartLength)
{
    if (Length <= Size)
        return Shift(Lo, Length, Size);
    int shift = Shift(PartLo, std::min(PartLength, Size), Size);
    const int room = std::min(Size / 4, 48);
    if (shift > 0)
        shift += std::clamp(Lo + Length - (PartLo + PartLength), 0, room);
    else if (shift < 0)
        shift -= std::clamp(PartLo - Lo, 0, room);
    return shift;
}

// The scroll areas whose scrolling moves a control into view: a page's
// scroll area and the MDI area. An item view scrolls by cells: its current
// cell is brought into its view by ScrollCurrentCellIntoView.
QAbstractScrollArea* ScrollingArea(QWidget* Widget)
{
    if (qobject_cast<QScrollArea*>(Widget) || qobject_cast<QMdiArea*>(Widget))
        return static_cast<QAbstractScrollArea*>(Widget);
    return nullptr;
}

// Scrolls the scroll areas around Widget, the innermost first, each by what
// Shifts asks for the rectangle in its viewport's coordinates.
template <typename Shifts>
void ScrollAreasAround(QWidget* Widget, Shifts&& ShiftsFor)
{
    for (QWidget* p = Widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        QAbstractScrollArea* area = ScrollingArea(p);
        if (!area)
            continue;
        QWidget* port = area->viewport();
        if (!port->isAncestorOf(Widget))
            continue;
        const QPoint shift = ShiftsFor(Widget->mapTo(port, QPoint()), port->size());
        if (shift.x())
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value()
                                                  + (area->isRightToLeft() ? -shift.x() : shift.x()));
        if (shift.y())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + shift.y());
    }
}

// View's current cell; invalid when there is none.
QModelIndex CurrentIndex(const QAbstractItemView* View)
{
    if (const auto* grid = qobject_cast<const FlexGrid*>(View))
        return grid->model() ? grid->model()->index(grid->Row(), grid->Col()) : QModelIndex();
    return View->currentIndex();
}

// The current cell of View, in View's coordinates, as far as the view shows
// it (a frozen column's cells lie left of the view's scrolling part); empty
// when there is none.
QRect CurrentCell(const QAbstractItemView* View)
{
    const QModelIndex current = CurrentIndex(View);
    if (!current.isValid())
        return {};
    const QWidget* port = View->viewport();
    QRect shown = port->rect();
    if (const auto* grid = qobject_cast<const FlexGrid*>(View); grid && grid->IsFrozenCol(current.column()))
        shown.setLeft(port->mapFrom(View, View->contentsRect().topLeft()).x());
    const QRect cell = View->visualRect(current) & shown;
    return cell.translated(port->pos());
}

// Reveals the current cell of View (in the scroll areas around it), with
// its row's caption at the view's left where both fit. Where the user
// already works on the cell (InPlace: before a key, or as its editor
// opens), a scroll area that already shows the whole cell does not move for
// the caption; whether the current cell is revealed (false when there is
// none).
bool RevealCurrentCell(QAbstractItemView* View, bool InPlace = false)
{
    const QRect cell = CurrentCell(View);
    if (cell.isEmpty())
        return false;
    const QRect withCaption = cell | QRect(View->contentsRect().left(), cell.top(), 1, cell.height());
    if (InPlace)
        ScrollAreasAround(View, [&](QPoint Origin, QSize Port) {
            const QRect at = withCaption.translated(Origin);
            const QRect part = cell.translated(Origin);
            const auto along = [](int Lo, int Length, int Size, int PartLo, int PartLength) {
                const bool shown = PartLo >= 0 && PartLo + PartLength <= Size;
                return shown ? 0 : ShiftToPart(Lo, Length, Size, PartLo, PartLength);
            };
            return QPoint(along(at.x(), at.width(), Port.width(), part.x(), part.width()),
                          along(at.y(), at.height(), Port.height(), part.y(), part.height()));
        });
    else
        FocusScroll::RevealPart(View, withCaption, cell);
    return true;
}

// The text cursor of Control, in its coordinates, where a key types; empty
// for a control that takes no text.
QRect TextCursor(const QWidget* Control)
{
    if (!Control->testAttribute(Qt::WA_InputMethodEnabled))
        return {};
    const QRect cursor = Control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // A cursor one pixel wide, as a line edit gives it, is seen as such.
    return cursor.isValid() ? cursor.adjusted(0, 0, 1, 0) & Control->rect() : QRect();
}

} // namespace

namespace FocusScroll {

QRect VisiblePart(const QWidget* Widget)
{
    if (!Widget)
        return {};
    QRect part = Widget->rect();
    QPoint offset; // Widget's origin in the coordinates of w's parent
    for (const QWidget* w = Widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        part.translate(w->pos());
        part &= w->parentWidget()->rect();
        if (part.isEmpty())
            return {};
    }
    return part.translated(-offset);
}

QRect CurrentCellPart(const QAbstractItemView* View)
{
    return View ? CurrentCell(View) : QRect();
}

void Reveal(QWidget* Widget, const QRect& Rect, bool StartWhenLarger)
{
    if (!Widget || Rect.isEmpty())
        return;
    ScrollAreasAround(Widget, [&](QPoint Origin, QSize Port) {
        const QRect at(Origin + Rect.topLeft(), StartWhenLarger ? Rect.size().boundedTo(Port) : Rect.size());
        return QPoint(Shift(at.x(), at.width(), Port.width()), Shift(at.y(), at.height(), Port.height()));
    });
}

void RevealPart(QWidget* Widget, const QRect& Rect, const QRect& Part)
{
    if (!Widget || Rect.isEmpty())
        return;
    if (Part.isEmpty()) {
        Reveal(Widget, Rect);
        return;
    }
    ScrollAreasAround(Widget, [&](QPoint Origin, QSize Port) {
        const QRect at = Rect.translated(Origin);
        const QRect part = Part.translated(Origin);
        return QPoint(ShiftToPart(at.x(), at.width(), Port.width(), part.x(), part.width()),
                      ShiftToPart(at.y(), at.height(), Port.height(), part.y(), part.height()));
    });
}

QAbstractItemView* GridOf(QWidget* Control)
{
    for (QWidget* p = Control; p && !p->isWindow(); p = p->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(p); view && !qobject_cast<QHeaderView*>(view))
            return view;
    return nullptr;
}

void ScrollCurrentCellIntoView(QAbstractItemView* View)
{
    if (!View)
        return;
    const QModelIndex current = CurrentIndex(View);
    if (!current.isValid())
        return;
    if (auto* grid = qobject_cast<FlexGrid*>(View))
        grid->ShowCell(current.row(), current.column());
    else
        View->scrollTo(current);
}

void RevealControl(QWidget* Control)
{
    if (!Control)
        return;
    // A grid larger than the view moves no more than its current cell asks;
    // another control shows its start, where its text begins.
    QAbstractItemView* view = GridOf(Control);
    Reveal(Control, Control->rect(), view != Control);
    // A cell editor opens where the user works already (by a key, F2, a
    // click): its cell moves no view that shows it, not for the caption.
    if (view)
        RevealCurrentCell(view, view != Control);
}

void RevealForKey(QWidget* Control)
{
    if (!Control)
        return;
    QAbstractItemView* view = GridOf(Control);
    ScrollCurrentCellIntoView(view);
    // A grid is revealed by its current cell, where the key acts: the page
    // moves no further than that cell needs, not to show the whole grid.
    if (view == Control) {
        if (!RevealCurrentCell(view, true))
            Reveal(Control, Control->rect(), true);
        return;
    }
    if (const QRect cursor = TextCursor(Control); !cursor.isEmpty())
        RevealPart(Control, Control->rect(), cursor);
    else
        Reveal(Control, Control->rect(), true);
    if (view)
        RevealCurrentCell(view, true);
}

} // namespace FocusScroll
