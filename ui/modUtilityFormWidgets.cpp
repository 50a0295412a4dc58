// The functions of modUtilityForm that take widgets (GUI library).
#include "ui/modUtilityFormWidgets.h"

#include "data/modUtilityMath.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <QWidget>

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

// Moves a window so that its outer rectangle starts at the screen point p.
void MoveToGlobal(QWidget* w, QPoint p)
{
    if (w->isWindow() || !w->parentWidget())
        w->move(p);
    else
        w->move(w->parentWidget()->mapFromGlobal(p));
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
    const QRect r = WindowRect(target);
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

void FitInWorkArea(QWidget* Form)
{
    if (!Form)
        return;
    QWidget* target = FormWindow(Form);
    if (!target)
        target = Form;
    const QScreen* screen = target->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QRect r = WindowRect(target);
    // Right and bottom edges are exclusive, as in a screen rectangle.
    const int workRight = work.left() + work.width();
    const int workBottom = work.top() + work.height();
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    if (r.left() >= work.left() && right <= workRight && r.top() >= work.top() && bottom <= workBottom)
        return;
    int x = r.left();
    if (right > workRight)
        x = workRight - r.width();
    if (x < work.left())
        x = work.left();
    int y = r.top();
    if (bottom > workBottom)
        y = workBottom - r.height();
    if (y < work.top())
        y = work.top();
    MoveToGlobal(target, QPoint(x, y));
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
