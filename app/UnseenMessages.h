#pragma once
// The message-box service of a step that no one is there to answer, in
// place for its lifetime (the service before it comes back at its end):
// every message is kept in order (Texts), written to the log when asked
// for, and answered by Answer (the safe answer unless said), never shown.
//
// The keep of a document's edits that no one answers logs its messages; an
// attempt whose messages become the reason of one message afterwards keeps
// them to show; a close request answers the save question No, so that a
// window asking it closes.

#include "platform/MessageBoxService.h"

#include <QStringList>

class UnseenMessages final : public MessageBoxService
{
public:
    // Where the messages go besides Texts.
    enum class Log { No, Yes };
    // The answer to a message of the style given.
    using Answerer = Result (*)(int Style);

    explicit UnseenMessages(Log ToLog, Answerer Answer = &MessageBoxService::SafeAnswer);
    ~UnseenMessages() override;
    UnseenMessages(const UnseenMessages&) = delete;
    UnseenMessages& operator=(const UnseenMessages&) = delete;

    Result Show(const QString& Prompt, int Style, const QString& Title) override;

    // The prompts of the messages answered so far.
    const QStringList& Texts() const { return m_texts; }

private:
    MessageBoxService* m_previous;
    Log m_log;
    Answerer m_answer;
    QStringList m_texts;
};
