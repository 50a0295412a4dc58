#pragma once
// A message-box service that runs a step as a message shows, then has the
// service before it answer: what another program, a logout or the user does
// while a question waits.

#include "platform/MessageBoxService.h"

#include <QString>

#include <functional>
#include <utility>

class ActingMessageBox final : public MessageBoxService
{
public:
    // Act runs as the first message shows, once.
    explicit ActingMessageBox(std::function<void()> Act)
        : ActingMessageBox([act = std::move(Act)](int Shown) {
              if (Shown == 1)
                  act();
          })
    {
    }
    // Act runs as each message shows, with its number (from 1).
    explicit ActingMessageBox(std::function<void(int Shown)> Act)
        : m_act(std::move(Act)), m_previous(&MessageBoxService::Current())
    {
        MessageBoxService::SetCurrent(this);
    }
    ~ActingMessageBox() override { MessageBoxService::SetCurrent(m_previous); }
    ActingMessageBox(const ActingMessageBox&) = delete;
    ActingMessageBox& operator=(const ActingMessageBox&) = delete;
    Result Show(const QString& Prompt, int Style, const QString& Title) override
    {
        m_act(++m_shown);
        return m_previous->Show(Prompt, Style, Title);
    }

private:
    std::function<void(int)> m_act;
    MessageBoxService* m_previous;
    int m_shown = 0;
};
