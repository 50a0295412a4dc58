#include "updatecheck/UpdateCheckUi.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace {

UpdateCheckUi::WarningHandler& warningHandler()
{
    static UpdateCheckUi::WarningHandler handler;
    return handler;
}

UpdateCheckUi::UrlHandler& urlHandler()
{
    static UpdateCheckUi::UrlHandler handler;
    return handler;
}

} // namespace

void UpdateCheckUi::ShowWarning(QWidget* Owner, const QString& Title, const QString& Text)
{
    if (warningHandler()) {
        warningHandler()(Owner, Title, Text);
        return;
    }
    QMessageBox::warning(Owner, Title, Text);
}

bool UpdateCheckUi::OpenUrl(const QUrl& Url)
{
    if (urlHandler())
        return urlHandler()(Url);
    return QDesktopServices::openUrl(Url);
}

UpdateCheckUi::WarningHandler UpdateCheckUi::SetWarningHandler(WarningHandler Handler)
{
    WarningHandler previous = std::move(warningHandler());
    warningHandler() = std::move(Handler);
    return previous;
}

UpdateCheckUi::UrlHandler UpdateCheckUi::SetUrlHandler(UrlHandler Handler)
{
    UrlHandler previous = std::move(urlHandler());
    urlHandler() = std::move(Handler);
    return previous;
}
