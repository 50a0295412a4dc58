#include "app/KelApplication.h"

#include "app/modErrorText.h"
#include "platform/MessageBoxService.h"

#include <QDebug>

#include <exception>

KelApplication::KelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = modErrorText::ErrorText(std::current_exception());
        if (m_reporting) {
            qWarning().noquote() << "Unhandled error while reporting another:" << text;
            return false;
        }
        m_reporting = true;
        try {
            MsgBox(text, MessageBoxService::Critical);
        } catch (...) {
            qWarning().noquote() << "Unhandled error could not be reported:" << text;
        }
        m_reporting = false;
    }
    return false;
}
