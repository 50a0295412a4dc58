// The functions of modUtilityForm that take widgets (GUI library).
#include "ui/modUtilityFormWidgets.h"

#include "data/modUtilityMath.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace modUtilityForm {

namespace {

// The window that stands for a form: the form itself when it is a top-level
// window, its MDI sub-window when it is a document page; nullptr for a plain
// control.
QWidget* FormWindow(const QWidget* w)
{
    if (!w)
        return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(w)))
        return sub;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub;
    if (w->isWindow())
        return const_cast<QWidget*>(w);
    return nullptr;
}

// The frame the window system has put around Window (none before it is
// framed, and none for a control).
QMargins OwnFrameMargins(const QWidget* Window)
{
    if (!Window->isWindow())
        return QMargins();
    const QRect inner = Window->geometry();
    const QRect outer = Window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The frame of Window: its own once the window system has framed it;
// before that the frame of the program's shown framed windows (each side
// the widest of them), as the window system will frame this one alike; none
// for a frameless window or a shown window that has no frame.
QMargins FrameMargins(const QWidget* Window)
{
    const QMargins own = OwnFrameMargins(Window);
    if (!own.isNull() || !Window->isWindow() || (Window->windowFlags() & Qt::FramelessWindowHint) ||
        Window->testAttribute(Qt::WA_Mapped))
        return own;
    QMargins widest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == Window || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint))
            continue;
        const Qt::WindowType type = other->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        const QMargins m = OwnFrameMargins(other);
        widest = QMargins(std::max(widest.left(), m.left()), std::max(widest.top(), m.top()),
                          std::max(widest.right(), m.right()), std::max(widest.bottom(), m.bottom()));
    }
    return widest;
}

// Moves a window so that its outer rectangle starts at the screen point p.
// A window that exists but has not been framed yet is placed by its inside,
// which the window system then frames.
void MoveToGlobal(QWidget* w, QPoint p)
{
    if (w->isWindow()) {
        const QMargins frame = FrameMargins(w);
        const bool unframed = w->testAttribute(Qt::WA_WState_Created) && OwnFrameMargins(w).isNull();
        w->move(unframed ? p + QPoint(frame.left(), frame.top()) : p);
    } else if (!w->parentWidget()) {
        w->move(p);
    } else {
        w->move(w->parentWidget()->mapFromGlobal(p));
    }
}

// The outer rectangle of a window, its frame included also before the
// window system has framed it; pos() is where the outer rectangle starts.
QRect OuterRect(const QWidget* w)
{
    if (!w->isWindow())
        return WindowRect(w);
    return QRect(w->pos(), w->size().grownBy(FrameMargins(w)));
}

// The screen that holds the centre of a window's outer rectangle, else the
// window's own screen, else the primary screen.
const QScreen* ScreenOf(const QWidget* Window, const QRect& Outer)
{
    if (const QScreen* s = QGuiApplication::screenAt(Outer.center()))
        return s;
    if (const QScreen* s = Window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

} // namespace

QRect WindowRect(const QWidget* Window)
{
    if (!Window)
        return QRect();
    if (Window->isWindow())
        return Window->frameGeometry();
    return QRect(Window->mapToGlobal(QPoint(0, 0)), Window->size());
}

void CenterForm(QWidget* Form, const QObject* Owner, bool KeepInWorkArea)
{
    if (!Form)
        return;
    QWidget* target = FormWindow(Form);
    if (!target)
        target = Form;
    const QRect r = OuterRect(target);
    const double w = r.width();
    const double h = r.height();

    const auto* ownerWidget = qobject_cast<const QWidget*>(Owner);
    const QWidget* ownerWindow = FormWindow(ownerWidget);
    auto* sub = qobject_cast<QMdiSubWindow*>(target);
    if (ownerWindow && sub && sub->mdiArea()) {
        // A document page is centred in the MDI area of the main window.
        const QSize inner = sub->mdiArea()->viewport()->size();
        sub->move(modUtilityMath::CLng((inner.width() - w) / 2), modUtilityMath::CLng((inner.height() - h) / 2));
    } else if (ownerWindow) {
        const QRect o = WindowRect(ownerWindow);
        MoveToGlobal(target, QPoint(modUtilityMath::CLng(o.left() + (o.width() - w) / 2),
                                    modUtilityMath::CLng(o.top() + (o.height() - h) / 2)));
    } else if (const auto* screen = qobject_cast<const QScreen*>(Owner)) {
        const QRect s = screen->geometry();
        MoveToGlobal(target, QPoint(modUtilityMath::CLng(s.left() + (s.width() - w) / 2),
                                    modUtilityMath::CLng(s.top() + (s.height() - h) / 2)));
    }
    if (KeepInWorkArea)
        FitInWorkArea(Form);
}

QRect FitRectInArea(const QRect& Frame, const QRect& Area, const QSize& Smallest, bool Resizable)
{
    int width = Frame.width();
    int height = Frame.height();
    if (Resizable) {
        if (width > Area.width())
            width = std::max(Area.width(), Smallest.width());
        if (height > Area.height())
            height = std::max(Area.height(), Smallest.height());
    }
    const int areaRight = Area.left() + Area.width();
    const int areaBottom = Area.top() + Area.height();
    int x = Frame.left();
    if (x + width > areaRight)
        x = areaRight - width;
    if (x < Area.left())
        x = Area.left();
    int y = Frame.top();
    if (y + height > areaBottom)
        y = areaBottom - height;
    if (y < Area.top())
        y = Area.top();
    return QRect(x, y, width, height);
}

void FitInWorkArea(QWidget* Form)
{
    if (!Form)
        return;
    QWidget* target = FormWindow(Form);
    if (!target)
        target = Form;
    const bool window = target->isWindow();
    if (window && (target->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QMargins frame = window ? FrameMargins(target) : QMargins();
    const QRect outer = OuterRect(target);
    const QScreen* screen = ScreenOf(target, outer);
    if (!screen)
        return;
    const bool resizable = window && target->minimumSize() != target->maximumSize() &&
                           !(target->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    const QRect fitted =
        FitRectInArea(outer, screen->availableGeometry(), target->minimumSize().grownBy(frame), resizable);
    if (fitted == outer)
        return;
    if (fitted.size() != outer.size())
        target->resize(fitted.size().shrunkBy(frame));
    MoveToGlobal(target, fitted.topLeft());
}

void KeepShownWindowInWorkArea(QObject* Receiver, const QEvent* Event)
{
    if (!Event || !Receiver || !Receiver->isWidgetType())
        return;
    auto* w = static_cast<QWidget*>(Receiver);
    if (!w->isWindow())
        return;
    // Set on a window shown before the window system framed it: its frame
    // was taken from other windows (a maximized one shows no borders), so
    // it is kept inside once more when its own frame is known.
    static constexpr char FramePending[] = "kelFramePending";
    if (Event->type() == QEvent::Show && !Event->spontaneous()) {
        switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool:
            FitInWorkArea(w);
            if (OwnFrameMargins(w).isNull() && !(w->windowFlags() & Qt::FramelessWindowHint))
                w->setProperty(FramePending, true);
            break;
        default:
            break;
        }
    } else if ((Event->type() == QEvent::Move || Event->type() == QEvent::Resize) &&
               w->property(FramePending).isValid() && !OwnFrameMargins(w).isNull()) {
        w->setProperty(FramePending, QVariant());
        FitInWorkArea(w);
    }
}

void GetWindowPosTwips(const QWidget* Window, std::int32_t& Left, std::int32_t& Top)
{
    const QRect r = WindowRect(Window);
    Left = PixelsToTwipsX(r.left());
    Top = PixelsToTwipsY(r.top());
}

void SendTabKey()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void SendShiftTabKey()
{
    // Qt carries Shift+Tab as one key press (Backtab with the Shift modifier)
    // rather than a Shift press followed by a Tab press.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
}

void DetachControls(QWidget* Form)
{
    if (!Form)
        return;
    for (QObject* control : Form->findChildren<QObject*>()) {
        QObject::disconnect(control, nullptr, Form, nullptr);
        control->removeEventFilter(Form);
    }
}

} // namespace modUtilityForm
