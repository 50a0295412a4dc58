// The window functions of the settings object: placement of windows and the
// column layouts of lists. Positions and sizes are in pixels; the stored
// rectangle is the window's normal (restored) rectangle, its left and top
// those of the frame and its width and height those of the window's inside,
// so that a stored placement restores the same window exactly.
#include "data/clsRegistry.h"

#include "ui/modUtilityFormWidgets.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {

// The placement a window was opened in minimized or maximized (its frame's
// left and top and its inside's size), and the normal rectangle the window
// had then.
constexpr char NormalPlacementProperty[] = "kelNormalPlacement";
constexpr char NormalInsideProperty[] = "kelNormalInside";

QScreen* screenOf(const QWidget* w)
{
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

QRect workAreaOf(const QWidget* w)
{
    QScreen* s = screenOf(w);
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A window whose size the user may change.
bool isSizable(const QWidget* w)
{
    return w->minimumSize() != w->maximumSize();
}

int stateOf(const QWidget* w)
{
    if (w->isMinimized())
        return 1;
    if (w->isMaximized())
        return 2;
    return 0;
}

void setState(QWidget* w, int state)
{
    Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1)
        s |= Qt::WindowMinimized;
    else if (state == 2)
        s |= Qt::WindowMaximized;
    w->setWindowState(s);
}

// Offset of the inside from the frame's top-left corner.
QPoint frameOffset(const QWidget* w)
{
    return w->geometry().topLeft() - w->frameGeometry().topLeft();
}

// The leading whole number of the text before the next ",", which is dropped
// together with its ",".
int takeNumber(QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString part = comma < 0 ? text : text.left(comma);
    text = comma < 0 ? QString() : text.mid(comma + 1);
    QString digits;
    const QString t = part.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            digits += c;
        else
            break;
    }
    return digits.toInt();
}

} // namespace

void clsRegistry::LoadWindowPosition(QWidget* Form, const QString& KeyName, QWidget* Owner, bool NotMinimized)
{
    const bool sizable = isSizable(Form);
    WindowPlacement p =
        ParseWindowValue(GetFormSetting(Form, QStringLiteral("Window"), QString(), true, KeyName));
    QRect target;
    int state;
    if (p.Valid) {
        target = QRect(p.Left, p.Top, p.Width, p.Height);
        if (!sizable)
            target.setSize(Form->size());
        state = p.State;
    } else {
        // Nothing usable stored (also a placement with missing parts or no
        // size): the window is centred and keeps its size.
        CenterForm(Form, Owner, false);
        target = QRect(Form->pos(), Form->size());
        state = stateOf(Form);
    }
    // The stored left and top are the frame's: move() places the frame there,
    // also before the window system has framed the window (setGeometry would
    // place the inside there, and the window would open one title bar
    // higher than it was closed).
    if (sizable)
        Form->resize(target.size());
    Form->move(target.topLeft());
    // The normal placement is kept inside the work area before the state is
    // set: moving a maximized window would restore it to its normal size.
    FitFormToWorkArea(Form);
    if (NotMinimized && state == 1)
        state = 0;
    setState(Form, state);
    if (state != 0) {
        // The normal rectangle of a minimized or maximized window is its
        // inside, known only once the window has been shown normal: until
        // then the placement read here is the one to store again.
        Form->setProperty(NormalPlacementProperty, QRect(Form->pos(), Form->size()));
        Form->setProperty(NormalInsideProperty, Form->normalGeometry());
    }
}

void clsRegistry::SaveWindowPosition(QWidget* Form, const QString& KeyName, bool Cascade)
{
    QRect normal;
    if (stateOf(Form) == 0 || !Form->normalGeometry().isValid())
        normal = QRect(Form->pos(), Form->size());
    else if (Form->property(NormalInsideProperty).toRect() == Form->normalGeometry())
        normal = Form->property(NormalPlacementProperty).toRect();
    else
        normal = QRect(Form->normalGeometry().topLeft() - frameOffset(Form), Form->normalGeometry().size());
    if (Cascade) {
        int d = frameOffset(Form).y();
        if (d <= 0)
            d = Form->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        normal = CascadeRect(normal, d, workAreaOf(Form));
    }
    SaveFormSetting(Form, QStringLiteral("Window"), WindowValueText(normal, stateOf(Form)), true, KeyName);
}

void clsRegistry::CenterForm(QWidget* Form, QWidget* Owner, bool KeepInWorkArea)
{
    const QObject* owner = Owner ? static_cast<const QObject*>(Owner) : screenOf(Form);
    modUtilityForm::CenterForm(Form, owner, KeepInWorkArea);
}

void clsRegistry::FitFormToWorkArea(QWidget* Form)
{
    modUtilityForm::FitInWorkArea(Form);
}

void clsRegistry::LoadColumnWidths(const QObject* Form, const QString& ValueName, QHeaderView* Header,
                                   const QString& KeyName)
{
    QString text = GetFormSetting(Form, ValueName, QString(), true, KeyName).trimmed();
    for (int i = 0; i < Header->count() && !text.isEmpty(); ++i) {
        const int width = takeNumber(text);
        Header->resizeSection(i, width);
        const int position = takeNumber(text);
        if (position > 0 && position <= Header->count())
            Header->moveSection(Header->visualIndex(i), position - 1);
    }
}

void clsRegistry::SaveColumnWidths(const QObject* Form, const QString& ValueName, const QHeaderView* Header,
                                   const QString& KeyName)
{
    QStringList parts;
    for (int i = 0; i < Header->count(); ++i) {
        parts << QString::number(Header->sectionSize(i));
        parts << QString::number(Header->visualIndex(i) + 1);
    }
    SaveFormSetting(Form, ValueName, parts.join(QLatin1Char(',')), true, KeyName);
}
