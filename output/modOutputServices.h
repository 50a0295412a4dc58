#pragma once
// Puts the output windows and runs of this folder into the main window's
// services: the print dialog, the progress window and the workbook run; the
// file-output dialog and the file-output run (the room list writer on the
// open document's model).

#include "app/IMainWindow.h"

namespace modOutputServices {

void AddPrintOutput(IMainWindow::Services& S);
void AddFileOutput(IMainWindow::Services& S);

} // namespace modOutputServices
