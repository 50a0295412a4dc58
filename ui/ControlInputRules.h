#pragma once
// The application's rules for what the wheel and Tab reach, installed once
// on the application (Install) so that they hold for every control of every
// window, whichever page made it:
// - A control whose value the wheel changes (a combo box, a spin box, a
//   slider) changes by the wheel only while it has the focus. A wheel over
//   it while the focus is elsewhere leaves its value alone and goes on to
//   the widgets around it as an unhandled wheel does: the page's scroll
//   area (or the grid the control lies on) scrolls. A user scrolling a page
//   whose pointer passes over a combo box changes no value unaimed.
// - The wheel gives no control the focus: a control that would take the
//   focus by the wheel (Qt::WheelFocus, as combo and spin boxes do) takes
//   it by Tab and by a click only.
// - A scroll area that holds a page (QScrollArea) is no Tab stop nor click
//   target: it shows no focus, and keys typed while it had it would go
//   nowhere; Tab goes from control to control in it.
// Item views, text boxes and scroll bars keep Qt's ways: the wheel scrolls
// them, which changes no value.

#include <QObject>

class QWheelEvent;
class QWidget;

class ControlInputRules final : public QObject
{
public:
    // Installs the rules on the application (once; again does nothing).
    // Widgets polished before it keep the focus policies they have.
    static void Install();
    // Whether the wheel changes the value of Widget (see above).
    static bool WheelChangesValue(const QWidget* Widget);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit ControlInputRules(QObject* Parent);
    // Gives Widget the focus policy the rules ask for.
    static void SetFocusPolicy(QWidget* Widget);
    // The wheel Event over Widget: true when it was kept from a control
    // without the focus and passed on to the widgets around that control.
    static bool PassWheelOn(QWidget* Widget, QWheelEvent* Event);
};
