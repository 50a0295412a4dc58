#pragma once
// Puts the output windows and runs of this folder into the main window's
// services: the file-output dialog and the file-output run (the room list
// writer on the open document's model).

#include "app/frmMain.h"

namespace modOutputServices {

void AddFileOutput(frmMain::Services& S);

} // namespace modOutputServices
