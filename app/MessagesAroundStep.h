#pragma once
// The message-box service for the time of a step whose status word must
// not stand while one of its messages waits for the answer (a save's
// "... を保存しています..." while the save asks a question): in place for
// its lifetime, it runs Before as each message is about to show and After
// once it is answered, and has the service before it show the message.
//
// While a message shows, the service before it is the current one again,
// so that a service put in place meanwhile (a close request's
// UnseenMessages, made while the message waits) is put over that one and
// never holds this one, which ends with the step; this one then stays out
// of the way for the rest of its life. At its end the service before it
// comes back, unless one put in place since is still there.

#include "platform/MessageBoxService.h"

#include <functional>

class MessagesAroundStep final : public MessageBoxService
{
public:
    MessagesAroundStep(std::function<void()> Before, std::function<void()> After);
    ~MessagesAroundStep() override;
    MessagesAroundStep(const MessagesAroundStep&) = delete;
    MessagesAroundStep& operator=(const MessagesAroundStep&) = delete;

    Result Show(const QString& Prompt, int Style, const QString& Title) override;

private:
    MessageBoxService* m_previous;
    std::function<void()> m_before;
    std::function<void()> m_after;
};
