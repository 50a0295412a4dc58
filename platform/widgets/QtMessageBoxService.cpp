#include "platform/widgets/QtMessageBoxService.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace {

struct ButtonDef
{
    QMessageBox::StandardButton button;
    MessageBoxService::Result result;
};

std::vector<ButtonDef> buttonsOf(int set)
{
    using S = QMessageBox;
    using R = MessageBoxService;
    switch (set) {
    case R::OKCancel: return {{S::Ok, R::OK}, {S::Cancel, R::Cancel}};
    case R::AbortRetryIgnore: return {{S::Abort, R::Abort}, {S::Retry, R::Retry}, {S::Ignore, R::Ignore}};
    case R::YesNoCancel: return {{S::Yes, R::Yes}, {S::No, R::No}, {S::Cancel, R::Cancel}};
    case R::YesNo: return {{S::Yes, R::Yes}, {S::No, R::No}};
    case R::RetryCancel: return {{S::Retry, R::Retry}, {S::Cancel, R::Cancel}};
    default: return {{S::Ok, R::OK}};
    }
}

QMessageBox::Icon iconOf(int icon)
{
    switch (icon) {
    case MessageBoxService::Critical: return QMessageBox::Critical;
    case MessageBoxService::Question: return QMessageBox::Question;
    case MessageBoxService::Exclamation: return QMessageBox::Warning;
    case MessageBoxService::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

QString QtMessageBoxService::AppTitle()
{
    return QStringLiteral("Kelvane");
}

MessageBoxService::Result QtMessageBoxService::Show(const QString& prompt, int style, const QString& title)
{
    const int set = style & 0x0F;
    const int icon = style & 0x70;
    const int defaultIndex = (style & 0x300) >> 8;
    const std::vector<ButtonDef> buttons = buttonsOf(set);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? AppTitle() : title);
    // The prompt is plain text: names it carries (a user's, a document's)
    // are shown as written, never as markup or links.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    box.setIcon(iconOf(icon));
    QMessageBox::StandardButtons standard;
    for (const ButtonDef& b : buttons)
        standard |= b.button;
    box.setStandardButtons(standard);
    const size_t def = size_t(defaultIndex) < buttons.size() ? size_t(defaultIndex) : 0;
    box.setDefaultButton(buttons[def].button);
    // Escape: Cancel where offered, else No, else the single button.
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
    for (const ButtonDef& b : buttons)
        if (b.result == Cancel)
            escape = b.button;
    if (escape == QMessageBox::NoButton)
        for (const ButtonDef& b : buttons)
            if (b.result == No)
                escape = b.button;
    if (escape == QMessageBox::NoButton && buttons.size() == 1)
        escape = buttons.front().button;
    if (escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);

    // Made ready for the screen first (its text laid out, which loads the
    // fonts of a first box: a while on a busy machine), then the look for
    // a request to end the program runs again: one that came while the box
    // was made answers it unseen instead of the user.
    box.ensurePolished();
    if (QLayout* layout = box.layout())
        layout->activate();
    MessageBoxService* const before = &MessageBoxService::Current();
    MessageBoxService::LookBeforeShow();
    if (MessageBoxService* const now = &MessageBoxService::Current(); now != before)
        return now->Show(prompt, style, title);

    // The normal pointer while the user reads the box.
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    box.exec();
    QApplication::restoreOverrideCursor();

    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    for (const ButtonDef& b : buttons)
        if (b.button == chosen)
            return b.result;
    // Closed without a button: the escape answer, else the safe one.
    for (const ButtonDef& b : buttons)
        if (b.button == escape)
            return b.result;
    return buttons.front().result;
}
