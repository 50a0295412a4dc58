/*
 * Wraps the current message service: the constructor swaps this object in, Show steps aside around
 * the forwarded call, and the destructor swaps back.
 */
#include "app/MessagesAroundStep.h"

// m_previous is a bare pointer, so the service found here must outlive this object.
MessagesAroundStep::MessagesAroundStep(std::function<void()> Before, std::function<void()> After)
    : m_previous(&MessageBoxService::Current()), m_before(std::move(Before)), m_after(std::move(After))
{
    MessageBoxService::SetCurrent(this);
}

MessagesAroundStep::~MessagesAroundStep()
{
    if (&MessageBoxService::Current() == this)
        MessageBoxService::SetCurrent(m_previous);
}

MessageBoxService::Result MessagesAroundStep::Show(const QString& Prompt, int Style, const QString& Title)
{
    if (m_before)
        m_before();
    MessageBoxService::SetCurrent(m_previous);
    const Result answer = m_previous->Show(Prompt, Style, Title);
    // A service put in place while the message waited stays current.
    if (&MessageBoxService::Current() == m_previous)
        MessageBoxService::SetCurrent(this);
    // Runs even when another service has taken over meanwhile.
    if (m_after)
        m_after();
    return answer;
}
