#pragma once
// The splash window shown while the program starts: a picture drawn for the
// program (title, version, a stylised building with a sun and a snowflake
// for cooling and heating loads) with the legal notice, centred on the
// screen. It exists only while the start procedure runs.

#include <QPixmap>
#include <QSplashScreen>

class frmCredit final : public QSplashScreen
{
public:
    frmCredit();

    // The splash picture (drawn in code).
    static QPixmap Picture();
    // The program's icon picture at a size.
    static QPixmap ProgramIcon(int Size);
};
