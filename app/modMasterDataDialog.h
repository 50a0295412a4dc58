#pragma once
// The master-data dialog as the main window's Tool command runs it: created
// and loaded with the hourglass shown, shown modally with the main window
// as owner, unloaded after it closed; what its save wrote is then written
// into the per-user files (IMainWindow::SaveDataFiles). Its wall-material
// pictures are chosen in the constructions editor's picture picker, made
// at the first use and kept while the dialog lives.
//
// While it is shown, the main window finds it (Shown) to keep its edits
// not saved yet at the end of the session.

class QWidget;
class frmマスターデータ;

namespace modMasterDataDialog {

// Runs the dialog; true when it closed without a cancelled save question
// (its data may have changed, the open page is told).
bool Run(QWidget* Owner);
// The dialog Run shows now; nullptr when none.
frmマスターデータ* Shown();

} // namespace modMasterDataDialog
