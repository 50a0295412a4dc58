#pragma once
// A text entered into a box or an open cell editor the ways a user enters
// it: typed key by key (a full-width character arrives as a key event that
// carries it, as from a keyboard with the input method off), committed whole
// by an input method (at once, or after a composition shown first), or
// pasted with Ctrl+V. The number-entry tests run one table of texts through
// every route of Routes, the text-entry tests through TextRoutes.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace UserEntry {

enum class Route { Keys, InputMethod, Paste, PreeditThenCommit };
inline constexpr Route Routes[] = {Route::Keys, Route::InputMethod, Route::Paste};
inline constexpr Route TextRoutes[] = {Route::Keys, Route::InputMethod, Route::PreeditThenCommit, Route::Paste};

inline const char* RouteName(Route R)
{
    switch (R) {
    case Route::Keys: return "keys";
    case Route::InputMethod: return "input method";
    case Route::Paste: return "paste";
    case Route::PreeditThenCommit: return "pre-edit then commit";
    }
    return "";
}

// The widget that takes Target's keys: Target, or the widget inside it that
// has the focus (the editor a grid opens for the first typed key).
inline QWidget* KeyTarget(QWidget* Target)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && Target->isAncestorOf(focus) ? focus : Target;
}

// Types Text key by key into Target: ASCII as key clicks, other characters
// (full-width digits and signs) as key events carrying them.
inline void TypeKeys(QWidget* Target, const QString& Text)
{
    for (QChar c : Text) {
        QWidget* to = KeyTarget(Target);
        if (c.unicode() < 128)
            QTest::keyClicks(to, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Enters Text into Target by Route, replacing its selection.
inline void Enter(QWidget* Target, Route R, const QString& Text)
{
    switch (R) {
    case Route::Keys:
        TypeKeys(Target, Text);
        break;
    case Route::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(Text);
        QApplication::sendEvent(Target, &commit);
        break;
    }
    case Route::PreeditThenCommit: {
        // The composition is shown first (over a grid it opens the cell's
        // editor, which then takes the commit).
        QInputMethodEvent compose(Text, {});
        QApplication::sendEvent(Target, &compose);
        QInputMethodEvent commit;
        commit.setCommitString(Text);
        QApplication::sendEvent(KeyTarget(Target), &commit);
        break;
    }
    case Route::Paste:
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(KeyTarget(Target), Qt::Key_V, Qt::ControlModifier);
        break;
    }
}

// The refusal of a number field for a table's code: "!N" no number, "!-" a
// negative number where the field has no sign, "!P" more integer places
// than the field's Places. The typed text is quoted trimmed.
inline QString Refusal(const QString& Code, const QString& Typed, int Places = 0)
{
    const QString quoted = Typed.trimmed();
    if (Code == QLatin1String("!N"))
        return QString::fromUtf8("「%1」は数値ではありません。元の値のままです。").arg(quoted);
    if (Code == QLatin1String("!-"))
        return QString::fromUtf8("「%1」: 負の数値は入力できません。元の値のままです。").arg(quoted);
    return QString::fromUtf8("「%1」は桁数が多すぎます（整数部 %2 桁まで）。元の値のままです。").arg(quoted).arg(Places);
}

// The same refusal as a paste's word names it, the clause ending in 「ため」.
inline QString PasteReason(const QString& Code, const QString& Typed, int Places = 0)
{
    const QString quoted = Typed.trimmed();
    if (Code == QLatin1String("!N"))
        return QString::fromUtf8("「%1」は数値ではないため").arg(quoted);
    if (Code == QLatin1String("!-"))
        return QString::fromUtf8("負の数値「%1」は入力できないため").arg(quoted);
    return QString::fromUtf8("「%1」は桁数が多すぎるため（整数部 %2 桁まで）").arg(quoted).arg(Places);
}

} // namespace UserEntry
