// A child routine of the shell's tests: the program's start as another user,
// for the files and folders whose permissions refuse only that user (the
// tests run as root, who reads and enters everything).

#include "MainWindowFixture.h"

#include "data/DocumentTestSupport.h"
#include "support/TestChild.h"

// <folder> <parent> <yes|no>: as another user (becomeOtherUser), the program
// starts on the test's folders (home, temporary folder, settings) and
// closes; "yes" answers Yes to the first two messages (whatever is offered),
// "no" leaves every message its safe answer (いいえ to a question). 1 when
// it started, 0 when not; the messages shown as its text, joined by "|".
KEL_TEST_CHILD_ROUTINE(StartAsAnotherUser)
{
    if (!becomeOtherUser(Args.value(1).toLongLong()))
        return -2;
    const QDir folder(Args.value(0));
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, folder.filePath(QStringLiteral("registry.ini")));
    modMain::InitSettings();
    ScriptedMessageBox messages;
    if (Args.value(2) == QLatin1String("yes"))
        messages.Answer({MessageBoxService::Yes, MessageBoxService::Yes});
    bool started = false;
    {
        frmMain window(clsRegistry::Program());
        window.setLocaleCheck([] { return true; });
        window.show();
        started = window.Activate();
        window.close();
    }
    DropOpenDataFiles();
    TestChild::Say(PromptsShown(messages).join(QLatin1Char('|')));
    return started ? 1 : 0;
}
