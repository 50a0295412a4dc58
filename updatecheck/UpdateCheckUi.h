#pragma once
// What the update-check library shows or starts outside its own dialog: the
// warning message box and the opening of a web address in the user's
// browser. Both go through replaceable handlers, so that tests record them
// instead of showing a message box or starting a browser.

#include <QString>

#include <functional>

class QUrl;
class QWidget;

class UpdateCheckUi
{
public:
    using WarningHandler = std::function<void(QWidget* Owner, const QString& Title, const QString& Text)>;
    // True when the address was handed to the browser.
    using UrlHandler = std::function<bool(const QUrl& Url)>;

    // A message box with the warning icon and an OK button.
    static void ShowWarning(QWidget* Owner, const QString& Title, const QString& Text);
    // QDesktopServices::openUrl unless a handler is installed.
    static bool OpenUrl(const QUrl& Url);

    // Install a handler (an empty one restores the default); the previous
    // handler is returned.
    static WarningHandler SetWarningHandler(WarningHandler Handler);
    static UrlHandler SetUrlHandler(UrlHandler Handler);
};
