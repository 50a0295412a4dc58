// A child routine of the shell's tests: the program's start as another user,
// for the files and folders whose permissions refuse only that user (the
// tests run as root, who reads and enters everything).

#include "AsAnotherUser.h"

// <folder> <parent> <yes|no>: as another user (becomeOtherUser), the program
// starts on the test's folders (home, temporary folder, settings) and
// closes; "yes" answers Yes to the first two messages (whatever is offered),
// "no" leaves every message its safe answer (いいえ to a question). 1 when
// it started, 0 when not; the messages shown as its text, joined by "|".
KEL_TEST_CHILD_ROUTINE(StartAsAnotherUser)
{
    QList<MessageBoxService::Result> answers;
    if (Args.value(2) == QLatin1String("yes"))
        answers = {MessageBoxService::Yes, MessageBoxService::Yes};
    return RunAsAnotherUser(Args, answers, [](frmMain& Window) {
        const bool started = Window.Activate();
        Window.close();
        return started ? 1 : 0;
    });
}
