#pragma once
// The clipboard a test filled is let go at the test's end (a listener of the
// test framework, installed by support/TestMain.cpp).
//
// On a display (xcb) the text a process copied stays in that process: every
// other program that reads the clipboard asks it for it. The program a later
// test starts asks at each state of its Edit menu whether there is text to
// paste, while the test process waits on it (support/TestChild.h) and answers
// nothing; each of the child's reads then waits out Qt's limit of seconds,
// and a child that runs in a few seconds on its own takes minutes. Each test
// starts with no clipboard of the test process's. (Offscreen the clipboard
// is each process's own, and stays as it is.)

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

class ClipboardRelease : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo&) override { Release(); }

    // Lets go every clipboard this process holds on its display.
    static void Release()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->ownsClipboard())
            clipboard->clear(QClipboard::Clipboard);
        if (clipboard->ownsSelection())
            clipboard->clear(QClipboard::Selection);
        if (clipboard->ownsFindBuffer())
            clipboard->clear(QClipboard::FindBuffer);
    }
};
