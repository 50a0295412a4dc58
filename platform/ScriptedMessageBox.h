#pragma once
// A message-box service for tests: answers from a script in order and records
// every message shown. Installs itself for its lifetime.

#include "platform/MessageBoxService.h"

#include <QList>
#include <QString>

class ScriptedMessageBox final : public MessageBoxService
{
public:
    struct Shown {
        QString prompt;
        int style;
        QString title;
    };

    ScriptedMessageBox();
    ~ScriptedMessageBox() override;

    // Queues the answers to the next messages. When the script runs out the
    // answer is the default service's (the safe one).
    void Answer(std::initializer_list<Result> answers);

    // Takes back the answer queued last while no message has used it (an
    // answer a step queued for a message that did not come).
    void TakeBackLastAnswer();

    Result Show(const QString& prompt, int style, const QString& title) override;

    const QList<Shown>& Messages() const { return messages; }

private:
    QList<Result> script;
    QList<Shown> messages;
    MessageBoxService* previous;
};
