#pragma once
// The room picker of the print and file-output dialogs ("出力室指定"): every
// room of the open document in collection order with its number, name,
// floor and floor area, each with a check box, none ticked at the start.

#include "output/PrintPickerDialog.h"

class clsRooms;

class frm印刷室指定 final : public PrintPickerDialog
{
public:
    // Rooms may be nullptr (an empty list).
    frm印刷室指定(QWidget* parent, const clsRooms* Rooms);
};
