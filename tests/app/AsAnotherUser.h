#pragma once
// A child routine's run of the program as another user, for the files and
// folders whose permissions refuse only that user (the tests run as root,
// who reads and enters everything).

#include "MainWindowFixture.h"

#include "data/DocumentTestSupport.h"
#include "support/TestChild.h"

#include <QDir>
#include <QList>
#include <QStringList>

#include <functional>

// <folder> <parent> in Args: as another user (becomeOtherUser), the real
// main window on the test's folders (home, temporary folder, settings), the
// messages answered with Answers (then each with its safe answer). Run
// starts it and does the child's work; it returns the child's outcome. The
// messages shown are the child's text, joined by "|"; -2 when the child
// could not become the other user.
inline int RunAsAnotherUser(const QStringList& Args, const QList<MessageBoxService::Result>& Answers,
                            const std::function<int(frmMain&)>& Run)
{
    if (!becomeOtherUser(Args.value(1).toLongLong()))
        return -2;
    const QDir folder(Args.value(0));
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, folder.filePath(QStringLiteral("registry.ini")));
    modMain::InitSettings();
    ScriptedMessageBox messages;
    for (const MessageBoxService::Result answer : Answers)
        messages.Answer({answer});
    int outcome = 0;
    {
        frmMain window(clsRegistry::Program());
        window.setLocaleCheck([] { return true; });
        window.show();
        outcome = Run(window);
    }
    DropOpenDataFiles();
    TestChild::Say(PromptsShown(messages).join(QLatin1Char('|')));
    return outcome;
}
