#pragma once
// The eave-type picker: a small window without title bar that shows the
// seven eave shapes of code list 1004 as large pictures and returns the one
// the user chose. The eaves page creates one per use, places it just below
// its eave picture, sets GlassRoofTypeID, shows it modally, reads OK and
// GlassRoofTypeID and deletes it.
//
// OK (button, Enter, a double-click on a shape) and Cancel (button, Esc, a
// close request) hide the window; a close request never destroys it. The
// pictures cannot be dragged within the list. The window keeps its size
// (pixels) in the settings "Width" and "Height" of the key "庇タイプの選択".

#include <QDialog>

#include <cstdint>

class QListWidget;
class QPushButton;

class frm庇タイプの選択 : public QDialog
{
public:
    explicit frm庇タイプの選択(QWidget* Owner = nullptr);
    ~frm庇タイプの選択() override;

    // Selects shape 1-7; 0 (and any other value) selects shape 1.
    void SetGlassRoofTypeID(std::int32_t ID);
    // The selected shape; 1 when none is selected.
    std::int32_t GlassRoofTypeID() const;
    bool OK() const { return m_ok; }

    // The controls, for the page's tests and the gallery.
    QListWidget* lvwList = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void OkClick();
    void CancelClick();

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void reject() override;

private:
    bool m_ok = false;
    bool m_resetOnShow = true;
};
