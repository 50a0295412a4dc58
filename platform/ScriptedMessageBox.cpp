#include "platform/ScriptedMessageBox.h"

ScriptedMessageBox::ScriptedMessageBox()
    : previous(&MessageBoxService::Current())
{
    MessageBoxService::SetCurrent(this);
}

ScriptedMessageBox::~ScriptedMessageBox()
{
    MessageBoxService::SetCurrent(nullptr);
}

void ScriptedMessageBox::Answer(std::initializer_list<Result> answers)
{
    for (Result r : answers)
        script.append(r);
}

void ScriptedMessageBox::TakeBackLastAnswer()
{
    if (!script.isEmpty())
        script.removeLast();
}

MessageBoxService::Result ScriptedMessageBox::Show(const QString& prompt, int style, const QString& title)
{
    messages.append({prompt, style, title});
    if (!script.isEmpty())
        return script.takeFirst();
    MessageBoxService::SetCurrent(nullptr);
    const Result r = MessageBoxService::Current().Show(prompt, style, title);
    MessageBoxService::SetCurrent(this);
    return r;
}
