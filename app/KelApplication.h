#pragma once
// The program's application object. Every event the program handles passes
// through notify, which is the last line against an error that no command
// caught: an exception that leaves an event handler (a button's command, a
// menu command, a timer, a grid's key) is reported with the program's
// message for an unexpected error (the description and its number, error
// icon) and the event counts as not handled; the program goes on. Without
// it the exception would leave Qt's event loop and end the process.
//
// An exception while that message is shown is only logged, so that a
// failing handler cannot stack up message boxes.
//
// An exception that no handler catches at all (outside the event loop) ends
// the program, but with the message "予期しないエラーのため、プログラムを終了
// します。" and the error's text first (a terminate handler installed by the
// first application object).
//
// The list that has the focus shows it: where the platform's palette paints
// a selection alike in every list of a window, the application palette
// gives the selection of a list without the focus (the inactive colour
// group, which item views use when they lack the focus) a grey of its own,
// with the ordinary text on it, as the platform's own dialogs do. A user
// choosing by keys among lists side by side sees which list the keys move.
//
// The wheel and Tab reach controls by the rules of ControlInputRules,
// installed by the constructor: a combo or spin box changes by the wheel
// only while it has the focus.

#include <QApplication>

class KelApplication : public QApplication
{
public:
    KelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Gives the application palette the inactive selection colours
    // described above, unless the platform's palette has its own already.
    // The constructor calls it; so does a tool that shows the program's
    // windows under a plain QApplication.
    static void UseInactiveSelectionColours();

private:
    bool m_reporting = false;
};
