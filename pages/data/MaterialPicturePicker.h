#pragma once
// How the master-data dialog asks for a wall-material picture: the picker
// window belongs to the constructions editor, so the opener of the dialog
// hands it one through this interface (tests a scripted one).

#include <QPoint>
#include <QString>

class MaterialPicturePicker
{
public:
    virtual ~MaterialPicturePicker() = default;
    // Shows the picker modally, its top-left corner at TopLeft (global
    // pixels) moved inside the work area, with the picture Name selected
    // (else the first). True after OK; Name is then the chosen picture.
    virtual bool Pick(const QPoint& TopLeft, QString& Name) = 0;
};
