/*
 * Stores the main-window pointer and keeps EditCommandHost's current host in step with it.
 */
#include "app/IMainWindow.h"

namespace {
IMainWindow* g_mainWindow = nullptr;
}

IMainWindow* IMainWindow::Current()
{
    return g_mainWindow;
}

void IMainWindow::SetCurrent(IMainWindow* Window)
{
    g_mainWindow = Window;
    EditCommandHost::SetCurrent(Window);
}
