#include "platform/widgets/QtMessageBoxService.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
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

// Keeps a box wholly inside a screen's free area as it takes its size.
class KeepInside : public QObject
{
public:
    KeepInside(QWidget* Box, const QRect& Free, int Frame) : QObject(Box), m_box(Box), m_free(Free), m_frame(Frame) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == m_box && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show)) {
            // The frame's size once the window system gave it one, else
            // the box's with room for a title bar.
            QRect place = m_box->frameGeometry();
            const int title = place.height() > m_box->height() ? 0 : m_frame;
            const QWidget* owner = m_box->parentWidget() ? m_box->parentWidget()->window() : nullptr;
            place.moveCenter(owner ? owner->frameGeometry().center() : m_free.center());
            place.moveLeft(std::clamp(place.left(), m_free.left(), std::max(m_free.left(), m_free.right() + 1 - place.width())));
            place.moveTop(std::clamp(place.top(), m_free.top(),
                                     std::max(m_free.top(), m_free.bottom() + 1 - title - place.height())));
            if (place.topLeft() != m_box->pos())
                m_box->move(place.topLeft());
        }
        return false;
    }

private:
    QWidget* m_box;
    QRect m_free;
    int m_frame;
};

// The size Box takes for its prompt, laid out as it shows but not shown.
QSize laidOutSize(QMessageBox& Box)
{
    Box.setAttribute(Qt::WA_DontShowOnScreen, true);
    Box.show();
    const QSize size = Box.size();
    Box.hide();
    Box.setAttribute(Qt::WA_DontShowOnScreen, false);
    return size;
}

// A prompt too long for the screen (a paste's word naming forty lines)
// would put the box's last lines and its buttons below the screen's edge:
// its text then scrolls in a pane as wide as it was, the box as high as the
// screen's free area leaves room for with the window's frame, and its
// buttons stay on the screen. A prompt that fits leaves the box as it is.
void fitToScreen(QMessageBox& Box, const QString& Prompt)
{
    QScreen* screen = Box.screen();
    // The label that shows the prompt, found by what it shows (QMessageBox
    // names its parts no way it documents).
    QLabel* label = nullptr;
    for (QLabel* candidate : Box.findChildren<QLabel*>())
        if (candidate->text() == Box.text())
            label = candidate;
    auto* grid = qobject_cast<QGridLayout*>(Box.layout());
    if (!screen || !label || !grid || grid->indexOf(label) < 0)
        return;
    const QStyle* style = Box.style();
    const int frame = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Box)
                    + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &Box);
    const int room = screen->availableGeometry().height() - frame;
    // Wrapped at a narrow box's width with the height of its buttons, the
    // prompt fits at any width the box takes: nothing to measure.
    const QFontMetrics metrics(label->font());
    const int narrow = std::max(120, std::min(screen->availableGeometry().width() / 2, 500) - 200);
    const int buttons = 4 * metrics.height() + 80;
    if (metrics.boundingRect(QRect(0, 0, narrow, 1 << 24), Qt::TextWordWrap | Qt::TextExpandTabs, Prompt).height() + buttons
        <= room)
        return;
    QSize size = laidOutSize(Box);
    if (size.height() <= room)
        return;
    int row = 0, col = 0, rowSpan = 1, colSpan = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &col, &rowSpan, &colSpan);
    const int labelWidth = label->width();
    const int rest = size.height() - label->height();
    auto* pane = new QScrollArea(&Box);
    pane->setObjectName(QStringLiteral("promptPane"));
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setWidgetResizable(true);
    pane->viewport()->setAutoFillBackground(false);
    grid->removeWidget(label);
    pane->setWidget(label);
    label->setAutoFillBackground(false);
    grid->addWidget(pane, row, col, rowSpan, colSpan);
    // The pane as wide as the text was beside its scroll bar, as high as the
    // screen leaves room for.
    pane->setFixedWidth(labelWidth + pane->verticalScrollBar()->sizeHint().width());
    int height = std::max(room - rest, 3 * metrics.height());
    for (int tries = 0; tries < 3; ++tries) {
        pane->setFixedHeight(height);
        size = laidOutSize(Box);
        if (size.height() <= room)
            break;
        height = std::max(height - (size.height() - room), 3 * metrics.height());
    }
    // Placed as the box places itself, over its window, but wholly inside
    // the screen's free area, frame included, at the size it takes as it
    // shows.
    Box.installEventFilter(new KeepInside(&Box, screen->availableGeometry(), frame));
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
    fitToScreen(box, prompt);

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
