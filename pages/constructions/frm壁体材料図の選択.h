#pragma once
// The wall-material picture picker: thumbnails (half size) of every picture
// of the main window's material-picture list in a large-icon list, opened
// like a drop-down just below the grid cell being edited. OK (button, Enter,
// a double-click on a picture) needs a selected picture; Cancel (button,
// Esc, a close request, or another window of the program taking the focus;
// a switch to another program leaves it open) closes it too. Its grip at the
// bottom-right corner sizes it. Either way the window hides and reports the outcome once
// through AfterClose; the caller reads PictureFileTitle there. The window
// stays loaded for the next use and keeps its placement ("Window") under the
// key "壁体材料図の選択".

#include "platform/ImageList.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;
class QToolButton;

class frm壁体材料図の選択 : public QDialog
{
public:
    explicit frm壁体材料図の選択(QWidget* Owner = nullptr);
    ~frm壁体材料図の選択() override;

    // Raised once per showing when the window hides: true after OK.
    std::function<void(bool OK)> AfterClose;

    // The name of the selected picture; "" when none is selected.
    QString PictureFileTitle() const;
    // Selects the picture of that name (ASCII letters compared without
    // case), else the first picture.
    void SetPictureFileTitle(const QString& Name);
    void CancelPicture() { CancelClick(); }

    // The thumbnails, half the size of the source pictures.
    const ImageList& Thumbnails() const { return m_thumbnails; }

    QListWidget* lvwList = nullptr;
    QToolButton* cmdViewList = nullptr;
    QToolButton* cmdViewReport = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void OkClick();
    void CancelClick();

    // Builds the thumbnails of a source list (half its image size, halves
    // to even, each picture drawn into the box from (1, 1)).
    static void BuildThumbnails(const ImageList& Source, ImageList& Thumbnails);

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void reject() override;

private:
    void finish(bool OK);

    ImageList m_thumbnails;
    bool m_closed = false;
};
