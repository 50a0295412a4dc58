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

#include <QApplication>

class KelApplication : public QApplication
{
public:
    KelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool m_reporting = false;
};
