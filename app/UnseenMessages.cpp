/*
 * Swaps itself in as the current message-box service and answers each prompt from its style alone.
 */
#include "app/UnseenMessages.h"

#include <QDebug>

UnseenMessages::UnseenMessages(Log ToLog, Answerer Answer)
    : m_previous(&MessageBoxService::Current()), m_log(ToLog), m_answer(Answer)
{
    // The previous service is held by bare pointer, so it must outlive this object.
    MessageBoxService::SetCurrent(this);
}

UnseenMessages::~UnseenMessages()
{
    // A service installed since stays: it ends its own time.
    if (&MessageBoxService::Current() == this)
        MessageBoxService::SetCurrent(m_previous);
}

MessageBoxService::Result UnseenMessages::Show(const QString& Prompt, int Style, const QString&)
{
    m_texts << Prompt;
    if (m_log == Log::Yes)
        qWarning().noquote() << Prompt;
    return m_answer(Style);
}
