#include "platform/MessageBoxService.h"

#include <QDebug>

namespace {

class LogMessageBox final : public MessageBoxService
{
public:
    Result Show(const QString& prompt, int style, const QString& title) override
    {
        qWarning().noquote() << (title.isEmpty() ? QStringLiteral("Kel") : title) << ":" << prompt;
        return SafeAnswer(style);
    }
};

LogMessageBox logService;
MessageBoxService* current = nullptr;

std::function<void()>& lookBeforeShow()
{
    static std::function<void()> look;
    return look;
}

} // namespace

MessageBoxService::Result MessageBoxService::SafeAnswer(int style)
{
    switch (style & 7) {
    case OKCancel:
    case YesNoCancel:
    case RetryCancel:
        return Cancel;
    case AbortRetryIgnore:
        return Abort;
    case YesNo:
        return No;
    default:
        return OK;
    }
}

MessageBoxService& MessageBoxService::Current()
{
    return current ? *current : static_cast<MessageBoxService&>(logService);
}

void MessageBoxService::SetCurrent(MessageBoxService* service)
{
    current = service;
}

void MessageBoxService::SetLookBeforeShow(std::function<void()> look)
{
    lookBeforeShow() = std::move(look);
}

void MessageBoxService::LookBeforeShow()
{
    // A message the look's own work shows is not looked before again.
    static bool looking = false;
    if (const std::function<void()> look = lookBeforeShow(); look && !looking) {
        looking = true;
        struct Done
        {
            ~Done() { looking = false; }
        } done;
        look();
    }
}

MessageBoxService::Result MsgBox(const QString& prompt, int style, const QString& title)
{
    MessageBoxService::LookBeforeShow();
    return MessageBoxService::Current().Show(prompt, style, title);
}
