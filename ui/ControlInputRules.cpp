#include "ui/ControlInputRules.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace {

// The rules installed on the application; gone with it.
QPointer<ControlInputRules> installed;

} // namespace

ControlInputRules::ControlInputRules(QObject* Parent) : QObject(Parent) {}

void ControlInputRules::Install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new ControlInputRules(app);
    app->installEventFilter(installed);
}

bool ControlInputRules::WheelChangesValue(const QWidget* Widget)
{
    if (qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget))
        return true;
    // A scroll bar's value is where its view shows: the wheel scrolls it.
    return qobject_cast<const QAbstractSlider*>(Widget) && !qobject_cast<const QScrollBar*>(Widget);
}

void ControlInputRules::SetFocusPolicy(QWidget* Widget)
{
    const Qt::FocusPolicy policy = Widget->focusPolicy();
    if (qobject_cast<QScrollArea*>(Widget)) {
        if (policy != Qt::NoFocus)
            Widget->setFocusPolicy(Qt::NoFocus);
    } else if (policy == Qt::WheelFocus) {
        Widget->setFocusPolicy(Qt::StrongFocus);
    }
}

bool ControlInputRules::PassWheelOn(QWidget* Widget, QWheelEvent* Event)
{
    // The control whose value the wheel would change: Widget, or the
    // control Widget is part of (a spin box's text box).
    QWidget* control = Widget;
    while (control && !WheelChangesValue(control))
        control = control->isWindow() ? nullptr : control->parentWidget();
    if (!control || control->isWindow())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == control || control->isAncestorOf(focus)))
        return false;
    // On to the widgets around the control, each in turn until one takes
    // it, as Qt passes on a wheel no widget took (a wheel made here is not
    // passed on by Qt itself).
    const QPointF global = Event->globalPosition();
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        QWheelEvent passed(w->mapFromGlobal(global), global, Event->pixelDelta(), Event->angleDelta(), Event->buttons(),
                           Event->modifiers(), Event->phase(), Event->inverted(), Event->source(),
                           Event->pointingDevice());
        passed.setTimestamp(Event->timestamp());
        QCoreApplication::sendEvent(w, &passed);
        if (passed.isAccepted() || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            break;
    }
    Event->accept();
    return true;
}

bool ControlInputRules::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
        if (Watched->isWidgetType())
            SetFocusPolicy(static_cast<QWidget*>(Watched));
        return false;
    case QEvent::Wheel:
        return Watched->isWidgetType() && PassWheelOn(static_cast<QWidget*>(Watched), static_cast<QWheelEvent*>(Event));
    default: return false;
    }
}
