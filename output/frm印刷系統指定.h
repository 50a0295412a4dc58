#pragma once
// The system picker of the print and file-output dialogs ("出力系統指定"):
// the document's system tree, every node expanded and with a check box, none
// ticked at the start. A system whose parent is not in the collection is a
// root; roots and children follow the collection order.

#include "output/PrintPickerDialog.h"

class clsSeriesSets;

class frm印刷系統指定 final : public PrintPickerDialog
{
public:
    // Systems may be nullptr (an empty tree).
    frm印刷系統指定(QWidget* parent, const clsSeriesSets* Systems);
};
