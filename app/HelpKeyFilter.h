#pragma once
// The help key of every window of the program. Installed on the application,
// it sees F1 pressed in any window (the main window, a document page, a
// modal dialog, a message box) and opens the help at the help context of the
// window that has the keyboard focus; the help window is then owned by the
// modal dialog in front, if any, so that it can be used while the dialog is
// up. Shift+F1 and F1 with other modifiers pass on.

#include <QObject>

#include <functional>

class QWidget;

class HelpKeyFilter final : public QObject
{
public:
    // Opens the help at a context, the help window owned by Owner.
    using ShowHelp = std::function<void(int HelpContextID, QWidget* Owner)>;

    // Fallback: the widget whose context counts when no window on the way
    // out from the focus has one (the main window); also the owner of the
    // help window when no modal dialog is up.
    HelpKeyFilter(QWidget* Fallback, ShowHelp Show);

    // The help context of Widget: going out from it through its parents and
    // the owners of its windows, the first document page's own context or
    // window help context found; 0 when none has one.
    static int HelpContextOf(const QWidget* Widget);

    // The context F1 opens now: that of the focused widget, else of
    // Receiver (the widget the key went to), else of the modal dialog or
    // the active window; the fallback's when none has one. And the owner of
    // the help window.
    int ActiveContext(const QWidget* Receiver = nullptr) const;
    QWidget* HelpOwner() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* m_fallback;
    ShowHelp m_show;
};
