#pragma once
// Key events as an X display delivers them through xcb: besides the Qt key,
// the modifiers and the text, each carries the X keycode of a US keyboard
// as its native scan code, the keysym as its native virtual key and the X
// modifier state (Shift held: 1) as its native modifiers. The keysym of a
// printable ASCII character is the character's own code, so "!" to "("
// carry the numbers that Windows gives the page, End, Home and arrow keys.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <cstring>
#include <vector>

namespace XKeys {

struct Stroke {
    int Key = 0;
    Qt::KeyboardModifiers Modifiers;
    quint32 Keycode = 0;
    quint32 Keysym = 0;
    quint32 State = 0;
    QString Text;
};

// Every printable ASCII character, blank to tilde.
inline QString PrintableAscii()
{
    QString all;
    for (char c = ' '; c <= '~'; ++c)
        all += QLatin1Char(c);
    return all;
}

// The stroke of a character: a printable ASCII character on a US keyboard,
// any other on a key of a layout that has it (the yen sign of a Japanese
// keyboard, a digit of an Arabic one), whose keysym is Latin-1's code or
// the Unicode keysym.
inline Stroke CharStroke(QChar C)
{
    struct Row {
        const char* Plain;
        const char* Shifted;
        quint32 Keycodes[13];
    };
    static const Row rows[] = {
        {"`1234567890-=", "~!@#$%^&*()_+", {49, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {"qwertyuiop[]\\", "QWERTYUIOP{}|", {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 51}},
        {"asdfghjkl;'", "ASDFGHJKL:\"", {38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48}},
        {"zxcvbnm,./", "ZXCVBNM<>?", {52, 53, 54, 55, 56, 57, 58, 59, 60, 61}},
    };
    Stroke s;
    s.Text = QString(C);
    const char16_t u = C.unicode();
    s.Keysym = u < 0x100 ? u : 0x1000000 + u;
    // Qt names a letter by its capital; every other character by its code.
    s.Key = C.toUpper().unicode();
    if (u >= 0x80) {
        s.Keycode = u == 0xa5 ? 132 : 94;
        return s;
    }
    const char c = char(u);
    s.Keycode = 65; // the space bar
    for (const Row& r : rows) {
        if (const char* p = std::strchr(r.Plain, c); p && c) {
            s.Keycode = r.Keycodes[p - r.Plain];
        } else if (const char* q = std::strchr(r.Shifted, c); q && c) {
            s.Keycode = r.Keycodes[q - r.Shifted];
            s.Modifiers = Qt::ShiftModifier;
            s.State = 1;
        }
    }
    return s;
}

// The strokes of the keys that move the cursor or end an edit.
inline Stroke NamedStroke(Qt::Key Key)
{
    Stroke s;
    s.Key = Key;
    switch (Key) {
    case Qt::Key_Up: s.Keycode = 111, s.Keysym = 0xff52; break;
    case Qt::Key_Down: s.Keycode = 116, s.Keysym = 0xff54; break;
    case Qt::Key_Left: s.Keycode = 113, s.Keysym = 0xff51; break;
    case Qt::Key_Right: s.Keycode = 114, s.Keysym = 0xff53; break;
    case Qt::Key_Home: s.Keycode = 110, s.Keysym = 0xff50; break;
    case Qt::Key_End: s.Keycode = 115, s.Keysym = 0xff57; break;
    case Qt::Key_PageUp: s.Keycode = 112, s.Keysym = 0xff55; break;
    case Qt::Key_PageDown: s.Keycode = 117, s.Keysym = 0xff56; break;
    case Qt::Key_Return: s.Keycode = 36, s.Keysym = 0xff0d, s.Text = QStringLiteral("\r"); break;
    case Qt::Key_Escape: s.Keycode = 9, s.Keysym = 0xff1b, s.Text = QStringLiteral("\x1b"); break;
    case Qt::Key_Tab: s.Keycode = 23, s.Keysym = 0xff09, s.Text = QStringLiteral("\t"); break;
    case Qt::Key_F4: s.Keycode = 70, s.Keysym = 0xffc1; break;
    default: break;
    }
    return s;
}

// The widget that takes the keys: the focus widget of Target's window if it
// is Target or lies inside it (a grid's open cell editor), otherwise Target.
// The window's own focus widget, not the application's: a window that the
// display has not made (or no longer keeps) the active one, as happens
// between the windows of a long run without a window manager, still gives
// its keys to the control its focus is on.
inline QWidget* KeyTarget(QWidget* Target)
{
    QWidget* focus = Target->window()->focusWidget();
    return focus && (focus == Target || Target->isAncestorOf(focus)) ? focus : Target;
}

// One key event from the display to the widget that has the keys; as on
// the screen, the window's shortcuts see a press first.
inline void Deliver(QWidget* Target, QEvent::Type Type, const Stroke& S)
{
    QWidget* to = KeyTarget(Target);
    if (Type == QEvent::KeyPress && ::qt_sendShortcutOverrideEvent(to, 0, S.Key, S.Modifiers, S.Text))
        return;
    QKeyEvent e(Type, S.Key, S.Modifiers, S.Keycode, S.Keysym, S.State, S.Text);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(to, &e);
}

// Presses and releases the stroke's key on Target, holding Shift down
// around it where the character needs it.
inline void Send(QWidget* Target, const Stroke& S)
{
    Stroke shift;
    shift.Key = Qt::Key_Shift;
    shift.Keycode = 50;
    shift.Keysym = 0xffe1;
    const bool shifted = S.Modifiers.testFlag(Qt::ShiftModifier);
    if (shifted)
        Deliver(Target, QEvent::KeyPress, shift);
    Deliver(Target, QEvent::KeyPress, S);
    Deliver(Target, QEvent::KeyRelease, S);
    if (shifted) {
        shift.Modifiers = Qt::ShiftModifier;
        shift.State = 1;
        Deliver(Target, QEvent::KeyRelease, shift);
    }
}

inline void Press(QWidget* Target, Qt::Key Key) { Send(Target, NamedStroke(Key)); }

// Types Text into Target key by key.
inline void Type(QWidget* Target, const QString& Text)
{
    for (QChar c : Text)
        Send(Target, CharStroke(c));
}

// One key event as the display hands it to Target's window: the window
// passes it on as Qt does for a key from the screen, to an open pop-up
// (a dropped-down list has the keyboard) or else to its focus widget.
inline void DeliverToWindow(QWidget* Target, QEvent::Type Type, const Stroke& S)
{
    QWidget* focus = QApplication::focusWidget();
    if (Type == QEvent::KeyPress && !QApplication::activePopupWidget()
        && ::qt_sendShortcutOverrideEvent(focus ? focus : Target, 0, S.Key, S.Modifiers, S.Text))
        return;
    QKeyEvent e(Type, S.Key, S.Modifiers, S.Keycode, S.Keysym, S.State, S.Text);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(Target->window()->windowHandle(), &e);
}

// Presses and releases the stroke's key on Target's window and lets the
// program run before the next key, as between two keys on the screen.
inline void SendToWindow(QWidget* Target, const Stroke& S)
{
    DeliverToWindow(Target, QEvent::KeyPress, S);
    DeliverToWindow(Target, QEvent::KeyRelease, S);
    QApplication::processEvents();
}

// Types Text into Target's window key by key (ASCII characters).
inline void TypeToWindow(QWidget* Target, const QString& Text)
{
    for (QChar c : Text)
        SendToWindow(Target, CharStroke(c));
}


// The keys that open the picker of a cell with a button, named for a test's
// messages: Space, F4 and Alt+Down, as X sends them.
struct PickerKey {
    const char* name;
    Stroke stroke;
};
inline std::vector<PickerKey> PickerStrokes()
{
    Stroke altDown = NamedStroke(Qt::Key_Down);
    altDown.Modifiers = Qt::AltModifier;
    altDown.State = 8;
    return {{"Space", CharStroke(QLatin1Char(' '))}, {"F4", NamedStroke(Qt::Key_F4)}, {"Alt+Down", altDown}};
}

} // namespace XKeys
