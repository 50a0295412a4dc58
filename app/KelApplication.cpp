#include "app/KelApplication.h"

#include "app/modErrorText.h"
#include "platform/MessageBoxService.h"
#include "ui/ControlInputRules.h"
#include "ui/modUtilityFormWidgets.h"

#include <QColor>
#include <QDebug>
#include <QPalette>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <cstdlib>

#include <exception>

namespace {

std::terminate_handler g_previousTerminate = nullptr;

// The last word on an error that nothing caught (outside every event
// handler, as before the event loop or after it): the program cannot go on,
// but it does not vanish without saying why.
[[noreturn]] void reportTerminate()
{
    static bool reported = false;
    if (const std::exception_ptr error = std::current_exception(); error && !reported) {
        reported = true;
        const QString text = modErrorText::ErrorText(error);
        qWarning().noquote() << "Unhandled error:" << text;
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            try {
                MsgBox(QStringLiteral("予期しないエラーのため、プログラムを終了します。\n\n") + text,
                       MessageBoxService::Critical);
            } catch (...) {
            }
        }
    }
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

} // namespace

KelApplication::KelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    if (!g_previousTerminate)
        g_previousTerminate = std::set_terminate(reportTerminate);
    UseInactiveSelectionColours();
    // The wheel changes only the control that has the focus and gives none
    // the focus; a page's scroll area is no Tab stop.
    ControlInputRules::Install();
}

void KelApplication::UseInactiveSelectionColours()
{
    QPalette palette = QApplication::palette();
    if (palette.color(QPalette::Inactive, QPalette::Highlight) != palette.color(QPalette::Active, QPalette::Highlight))
        return;
    // A fifth of the way from a list's background to its text: a grey that
    // shows on a light palette and a dark one alike, under the text's own
    // colour, and never the active selection's hue.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const auto mix = [](float b, float t) { return b + (t - b) * 0.2f; };
    const QColor grey = QColor::fromRgbF(mix(base.redF(), text.redF()), mix(base.greenF(), text.greenF()),
                                         mix(base.blueF(), text.blueF()));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, grey);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    QApplication::setPalette(palette);
}

bool KelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Every window the program shows stays inside the work area, once
        // its own placement is done and before it is mapped.
        const QEvent::Type type = event->type();
        const QPointer<QObject> window =
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && receiver->isWidgetType() &&
                    static_cast<QWidget*>(receiver)->isWindow()
                ? receiver
                : nullptr;
        const bool handled = QApplication::notify(receiver, event);
        if (window)
            modUtilityForm::KeepShownWindowInWorkArea(window, event);
        return handled;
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
