#pragma once
// The program's message boxes on the screen: the message-box service that
// the main window installs for the whole run (until then messages only go to
// the log and get the safe answer).
//
// The style bits of MessageBoxService choose the buttons (OK, OK/Cancel,
// Abort/Retry/Ignore, Yes/No/Cancel, Yes/No, Retry/Cancel), the icon
// (critical, question, exclamation, information or none) and the default
// button (first, second, third of the set); the Escape key gives Cancel
// where the set has it, else No, else the only button. An empty title is the
// program's title "Kelvane". While a box is up the mouse shows the normal
// arrow pointer, whatever a long step had set; the previous pointer comes
// back with the answer. The box opens centred over its window and is owned
// by it, so it stays in front of it: the active window of the program, else
// the program's main window (its QMainWindow) once shown; a box of the start
// that comes before the main window shows opens over the place the main
// window was given (the screen's free area where it will show maximized),
// or at the screen's centre when none is known. The prompt is shown as plain text,
// whatever markup the names in it hold. A box never grows past the screen's
// free area: a prompt too long for it scrolls in the box, whose buttons stay
// on the screen.

#include "platform/MessageBoxService.h"

class QtMessageBoxService final : public MessageBoxService
{
public:
    Result Show(const QString& prompt, int style, const QString& title) override;

    // The program's title, used for an empty title.
    static QString AppTitle();
};
