/*
 * Runs the master-data dialog modally and, once it has closed, has the main window write the data
 * files. The dialog gets its picture picker through a factory and sees just the
 * MaterialPicturePicker interface, behind which PicturePicker drives the constructions editor's
 * form. While the dialog is up, a guarded pointer lets Shown hand it to other code.
 */
#include "app/modMasterDataDialog.h"

#include "app/IMainWindow.h"

#include "pages/constructions/frm壁体材料図の選択.h"
#include "pages/data/MaterialPicturePicker.h"
#include "pages/data/frmマスターデータ.h"
#include "ui/modUtilityFormWidgets.h"

#include <QPointer>

#include <memory>

namespace modMasterDataDialog {

namespace {

// The constructions editor's picker behind the dialog's picker interface.
class PicturePicker final : public MaterialPicturePicker
{
public:
    explicit PicturePicker(QWidget* Owner) : m_picker(Owner)
    {
        m_picker.AfterClose = [this](bool OK) { m_ok = OK; };
    }

    bool Pick(const QPoint& TopLeft, QString& Name) override
    {
        if (m_picker.isVisible())
            return false;
        // Reset before each showing, so an OK from an earlier pick can't count for this one;
        // without an OK the caller's Name stays untouched.
        m_ok = false;
        m_picker.move(TopLeft);
        m_picker.SetPictureFileTitle(Name);
        modUtilityForm::FitInWorkArea(&m_picker);
        m_picker.exec();
        if (m_ok)
            Name = m_picker.PictureFileTitle();
        return m_ok;
    }

private:
    frm壁体材料図の選択 m_picker;
    bool m_ok = false;
};

QPointer<frmマスターデータ>& shown()
{
    static QPointer<frmマスターデータ> dialog;
    return dialog;
}

} // namespace

frmマスターデータ* Shown()
{
    return shown().data();
}

bool Run(QWidget* Owner)
{
    modUtilityForm::SetBusyPointer(true);
    frmマスターデータ dialog(Owner);
    dialog.setPickerFactory([](QWidget* PickerOwner) { return std::make_unique<PicturePicker>(PickerOwner); });
    dialog.Load();
    modUtilityForm::SetBusyPointer(false);
    shown() = &dialog;
    dialog.exec();
    // From here Shown gives nullptr, so the dialog can't be found while it unloads and the files
    // are saved.
    shown() = nullptr;
    const bool changed = dialog.DataChanged();
    dialog.Unload();
    // The dialog's save is a save: the per-user files are written now.
    if (IMainWindow* main = IMainWindow::Current())
        main->SaveDataFiles();
    return changed;
}

} // namespace modMasterDataDialog
