#include "platform/widgets/QtMessageBoxService.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <utility>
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

// Where a box opens: over the window it belongs to. That is the active
// window of the program; when there is none (the start, before the main
// window was activated; a window system that gave the focus elsewhere) or
// it is the splash, the program's main window, shown, or placed and about
// to be shown; with neither, the screen's centre. A box is never left
// where a window without a window manager lands unplaced, the screen's
// top-left corner.
struct Place
{
    // The box's owner, which it stays in front of (none: a box of its own).
    QWidget* Owner = nullptr;
    // The window it opens over, while shown (its frame, read as the box
    // shows, wherever it has moved meanwhile), else the place it will have.
    QPointer<QWidget> Over;
    QRect Planned;
};

bool usable(const QWidget* Window)
{
    return Window && Window->isVisible() && !Window->isMinimized() && Window->windowType() != Qt::SplashScreen
        && Window->windowType() != Qt::Popup && Window->windowType() != Qt::ToolTip;
}

// The place a window not yet shown will take: the screen's free area where
// it will show maximized, else the geometry it was given.
QRect plannedPlace(const QWidget& Window)
{
    if (Window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        const QScreen* screen = QGuiApplication::screenAt(Window.geometry().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            return Window.windowState() & Qt::WindowFullScreen ? screen->geometry() : screen->availableGeometry();
    }
    return Window.geometry();
}

Place placeOfBox()
{
    Place place;
    QWidget* active = QApplication::activeWindow();
    if (usable(active)) {
        place.Owner = active;
        place.Over = active;
        return place;
    }
    // The program's main window (its only QMainWindow): shown first, else
    // one that was placed and will show there.
    QWidget* placed = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMainWindow*>(window))
            continue;
        if (usable(window)) {
            place.Owner = window;
            place.Over = window;
            return place;
        }
        if (!placed && !window->isVisible() && window->testAttribute(Qt::WA_Moved))
            placed = window;
    }
    // Until then the box keeps the owner it had (the splash, in front of
    // which it then stays), but opens where the main window will be.
    place.Owner = active;
    if (placed)
        place.Planned = plannedPlace(*placed);
    return place;
}

// A window's frame as the window system has it now. The widget's own record
// of its frame (QWidget::frameGeometry) follows only when the window moves
// or is resized, and a window manager that frames a window where it lies
// (its gravity static, as Qt asks for a window placed by its inside) moves
// nothing: that record would keep the window unframed.
QRect frameOf(const QWidget& Window)
{
    const QWindow* handle = Window.windowHandle();
    if (!handle || !handle->handle())
        return Window.frameGeometry();
    return Window.geometry().marginsAdded(handle->frameMargins());
}

// Opens a box centred over its place as it shows, and keeps it there as it
// takes its size, wholly inside the free area of the screen it lies on,
// frame included.
class PlaceOver : public QObject
{
public:
    PlaceOver(QWidget* Box, Place Where, int Frame) : QObject(Box), m_box(Box), m_where(std::move(Where)), m_frame(Frame)
    {
        // A window manager frames the box a moment after it shows, which
        // moves it off the centre by its title bar: it is placed again
        // once, as soon as its frame is known (looked at for a second),
        // and then left where the user may drag it.
        m_framing.setInterval(20);
        connect(&m_framing, &QTimer::timeout, this, [this] {
            if (framed() || m_framingEnd.hasExpired()) {
                m_framing.stop();
                place();
            }
        });
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == m_box && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show)) {
            place();
            if (Event->type() == QEvent::Show && !framed()) {
                m_framingEnd.setRemainingTime(1000);
                m_framing.start();
            }
        }
        return false;
    }

private:
    bool framed() const { return frameOf(*m_box).height() > m_box->height(); }
    void place()
    {
        const QRect over = m_where.Over && m_where.Over->isVisible() ? frameOf(*m_where.Over) : m_where.Planned;
        const QScreen* screen = over.isValid() ? QGuiApplication::screenAt(over.center()) : nullptr;
        if (!screen)
            screen = m_box->screen();
        if (!screen)
            return;
        const QRect free = screen->availableGeometry();
        // The frame's size once the window system gave it one, else the
        // box's with room for a title bar.
        const QRect frame = frameOf(*m_box);
        QRect place = frame;
        const int title = framed() ? 0 : m_frame;
        place.moveCenter(over.isValid() ? over.center() : free.center());
        place.moveLeft(std::clamp(place.left(), free.left(), std::max(free.left(), free.right() + 1 - place.width())));
        place.moveTop(std::clamp(place.top(), free.top(),
                                 std::max(free.top(), free.bottom() + 1 - title - place.height())));
        // The box's move takes its frame's place by the widget's record of
        // the frame, which may lag behind the window system's.
        if (place.topLeft() != frame.topLeft())
            m_box->move(place.topLeft() + m_box->frameGeometry().topLeft() - frame.topLeft());
    }

    QWidget* m_box;
    Place m_where;
    int m_frame;
    QTimer m_framing;
    QDeadlineTimer m_framingEnd;
};

// The height of a window's title bar and frame, which a box keeps room for
// before the window system framed it.
int frameHeight(const QWidget& Box)
{
    const QStyle* style = Box.style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Box)
         + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &Box);
}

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
    const int frame = frameHeight(Box);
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

    Place where = placeOfBox();
    QMessageBox box(where.Owner);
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
    box.installEventFilter(new PlaceOver(&box, std::move(where), frameHeight(box)));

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
