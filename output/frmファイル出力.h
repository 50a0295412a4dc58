#pragma once
// The file-output dialog ("ファイル出力"): the user chooses the lists to
// write, the rooms and systems they cover and the folder, and starts the
// output. The run itself is the main window's (IMainWindow::RunFileOutput);
// of the five lists only the first writes a file, the room list
// (clsExportFileOutput).
//
// Created new for each use and shown modal by the main window; it closes
// itself after an output (whatever the run returned) or on "閉じる". A
// folder chosen with "変更..." that is read-only is refused at once (the box
// keeps its text). At "出力", before anything is computed, the output's
// file is refused when its folder (the box's text as typed; empty: the
// current folder) is missing or read-only or the file exists read-only, and
// an existing file is otherwise overwritten only when the user says so
// (OutputFileCheck); after a refusal or a No the dialog stays shown. The
// room and system pickers are created at their first use and kept, with
// their ticks, until the dialog goes; they are not preset from the flags, so
// at the first use nothing is ticked. "指定" with a picker that was never
// opened covers no room (system).
//
// The column layout of the list is kept in the setting "PrintItemInfo" of
// the dialog's own key: read when it is made, written when it goes.
//
// The print flags that an output sets stay in the model; they are never
// stored in the document. The print hours shown are the document's general
// items 203 (cooling) and 204 (heating); this dialog does not change them.
//
// Area by file: frmファイル出力.cpp.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class PrintPickerDialog;

class frmファイル出力 final : public QDialog
{
public:
    struct Services
    {
        // The folder chooser: the folder chosen, "" when cancelled.
        std::function<QString(QWidget* Owner, const QString& Title, const QString& StartFolder)> BrowseForFolder;
        // Shows a picker modally; true when it ended with OK.
        std::function<bool(PrintPickerDialog& Picker, QWidget* Owner)> ShowPicker;
    };

    explicit frmファイル出力(QWidget* parent = nullptr, Services S = {});
    ~frmファイル出力() override;

    // The controls, for the main window's tests and the gallery.
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdFolderRef = nullptr;
    QLabel* lblPrintRoomCount = nullptr;
    QLabel* lblPrintSeriesCount = nullptr;
    std::array<QRadioButton*, 2> optPrintRoomSelect{};
    std::array<QRadioButton*, 2> optPrintSeriesSelect{};
    QPushButton* cmdPrintRoomSelect = nullptr;
    QPushButton* cmdPrintSeriesSelect = nullptr;
    std::array<QLabel*, 2> lblPrintTime{};
    QTreeWidget* lvwPrintItem = nullptr;
    QPushButton* cmdPrintItemAllSelect = nullptr;
    QPushButton* cmdPrintItemAllDeSelect = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    // The pickers, nullptr until their first use.
    PrintPickerDialog* RoomPicker() const { return mRoomPicker.get(); }
    PrintPickerDialog* SeriesPicker() const { return mSeriesPicker.get(); }

    void cmdPrintRoomSelect_Click();
    void cmdPrintSeriesSelect_Click();
    void cmdFolderRef_Click();
    void cmdPrint_Click();

private:
    void InitDialog();
    void UpdateOutputButtons();
    void UpdateRoomLabel();
    void UpdateSeriesLabel();
    void SetAllChecked(bool Checked);
    void StartOutput();
    // The document's file title, which names the output's file.
    static QString outputTitle();
    bool showPicker(PrintPickerDialog& Picker);

    Services m_services;
    std::unique_ptr<PrintPickerDialog> mRoomPicker;
    std::unique_ptr<PrintPickerDialog> mSeriesPicker;
    int mSelectedRoomCount = 0;
    int mSelectedSeriesCount = 0;
    bool mCheckChanged = false;
};
