#pragma once
// Message boxes reach the program through this interface, so that every flow
// that asks the user (Retry/Cancel, Yes/No/Cancel) runs in tests with scripted
// answers. The button, icon and result numbers are those of the Windows
// message box, which the program's flows are written in terms of.

#include <QString>

#include <functional>

class MessageBoxService
{
public:
    // Style bits: one of the button sets, plus an icon, plus a default
    // button. Plain integers so that they combine with "|".
    static constexpr int OKOnly = 0;
    static constexpr int OKCancel = 1;
    static constexpr int AbortRetryIgnore = 2;
    static constexpr int YesNoCancel = 3;
    static constexpr int YesNo = 4;
    static constexpr int RetryCancel = 5;

    static constexpr int NoIcon = 0;
    static constexpr int Critical = 16;
    static constexpr int Question = 32;
    static constexpr int Exclamation = 48;
    static constexpr int Information = 64;

    static constexpr int DefaultButton1 = 0;
    static constexpr int DefaultButton2 = 256;
    static constexpr int DefaultButton3 = 512;

    enum Result {
        OK = 1,
        Cancel = 2,
        Abort = 3,
        Retry = 4,
        Ignore = 5,
        Yes = 6,
        No = 7,
    };

    virtual ~MessageBoxService() = default;

    // Shows a message. style = buttons + icon + default button; an empty
    // title stands for the program's title. Returns the button chosen.
    virtual Result Show(const QString& prompt, int style, const QString& title) = 0;

    // The safe answer to a message of that style that no one sees: Cancel
    // where offered, Abort for Abort/Retry/Ignore, No for Yes/No, else OK.
    static Result SafeAnswer(int style);

    // The program-wide service. Until one is installed, messages go to the
    // log and the answer is the safe one (SafeAnswer).
    static MessageBoxService& Current();
    // Installs a service (not owned); nullptr restores the default.
    static void SetCurrent(MessageBoxService* service);

    // What runs before each message (MsgBox) while set (nothing by
    // default): the start hears there a request to end the program that has
    // come but not yet been delivered (a window's close in the display's
    // queue, a signal's note), so that the request, not the user, answers
    // the message. It runs before the service that shows the message is
    // chosen (a request heard puts its own in place), and not inside itself.
    static void SetLookBeforeShow(std::function<void()> look);
    // Runs that look (when set, and not inside itself). MsgBox runs it
    // before it chooses the service; a service that takes a while to make
    // its message ready for the screen runs it again as the message is
    // about to show, and lets the service then current answer when a
    // request heard there put another in its place.
    static void LookBeforeShow();
};

// MessageBoxService::Current().Show, after the look before it (SetLookBeforeShow).
MessageBoxService::Result MsgBox(const QString& prompt, int style = MessageBoxService::OKOnly,
                                 const QString& title = QString());
