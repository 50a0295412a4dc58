#pragma once
// The print dialog ("印刷・Excelファイル出力"): the user picks the reports,
// the printer, the rooms and systems, the print hours, the cover date, the
// margins and the project-name switch, and prints, previews or writes the
// book of calculation sheets. The run itself is the main window's
// (IMainWindow::RunPrintExcelBook); the dialog only builds its 25 entries.
//
// Life: created new for each use; ShowModal shows it until it unloads:
// "閉じる" and the close box unload it, and so do "印刷", "Excel出力..." and
// "Excel出力＋印刷..." after their run (whatever the result). "印刷プレビュー"
// hides it during the run and shows it again afterwards. Unloading drops the
// pickers and stores the settings and the list's column layout. It always
// opens on "出力項目" with no report ticked and "すべて" for rooms and
// systems.
//
// Settings: the general items of PrintSettings, stored before every run and
// at unload, never touching the modified flag; "PrintItemInfo" (column
// layout) in the dialog's own key; "ExportFolder" in Main, read and written
// back unchanged.
//
// Range: "すべて" parks the rooms' (systems') own print flags and flags them
// all; "指定" brings the parked flags back. The pickers are created at first
// use and kept, hidden, until the dialog unloads; they are preset from the
// flags and set them on OK. Every closing of a picker re-evaluates the
// availability of the reports.
//
// Output checks: the book's template must exist and be free; the workbook
// file chosen in the save dialog (default name: document name + the
// options' name suffix + ".xlsx", in the document's folder unless that
// folder takes no files) must not be open in another program nor read-only,
// nor lie in a folder that is missing or read-only (OutputFileCheck), which
// is told as soon as the file is chosen;
// only then is the user asked whether an existing file is overwritten (the
// question titled as its save dialog; No opens the save dialog again at the
// file chosen, as a save dialog's own question would). After
// a workbook run that went through the dialog offers to open the file; when
// no program can be started for it, it says so and where the file is
// (NoProgramText).
//
// Printers: the system's printers in natural order, then the program's own
// "PDF ファイル" (PrinterChoice), so the list is never empty. The printer
// picked stays the program's printer after the dialog. A run that prints on
// "PDF ファイル" ("印刷", "Excel出力＋印刷...") first asks for its file in a
// save dialog ("PDFファイルの保存", in the document's folder, the document's
// name + ".pdf", checked as the workbook's file; after the workbook's file
// when both are written); the run writes every sheet it prints into that one
// PDF.
//
// Sources, by area: frm印刷.cpp (window, list, settings, ranges, pickers),
// frm印刷Run.cpp (the output buttons and their checks).

#include "output/PrintReportList.h"
#include "output/PrinterChoice.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <memory>

class PrintHourPickerDialog;
class PrintPickerDialog;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

class frm印刷 final : public QDialog
{
public:
    struct Services
    {
        // The printers (the system's unless replaced).
        PrinterChoice::Source Printers;
        // Shows a room or system picker modally; true when it ended with OK.
        std::function<bool(PrintPickerDialog& Picker, QWidget* Owner)> ShowPicker;
        // Shows an hour picker modally; true when it ended with OK.
        std::function<bool(PrintHourPickerDialog& Picker, QWidget* Owner)> ShowHourPicker;
        // Opens a written file with the desktop's program for it
        // (QDesktopServices unless replaced); false when no program could
        // be started for it (no launcher, or none that would start).
        std::function<bool(const QString& Path)> OpenFile;
        // The template of the book ("" : the one compiled into the program).
        QString TemplatePath;
    };

    explicit frm印刷(QWidget* parent = nullptr, Services S = {});
    ~frm印刷() override;

    // Shows the dialog modally until it unloads (a preview shows it again).
    void ShowModal();
    // Stores the settings and the column layout, drops the pickers; once.
    void Unload();

    // The controls, for tests and the gallery.
    QTabBar* tabPage = nullptr;
    std::array<QFrame*, 2> fraPage{};
    QComboBox* cboPrinter = nullptr;
    QTreeWidget* lvwPrintItem = nullptr;
    QPushButton* cmdPrintItemAllSelect = nullptr;
    QPushButton* cmdPrintItemAllDeSelect = nullptr;
    QCheckBox* chkDocumentNamePrint = nullptr;
    QLabel* lblPrintRoomCount = nullptr;
    QLabel* lblPrintSeriesCount = nullptr;
    std::array<QRadioButton*, 2> optPrintRoomSelect{};
    std::array<QRadioButton*, 2> optPrintSeriesSelect{};
    QPushButton* cmdPrintRoomSelect = nullptr;
    QPushButton* cmdPrintSeriesSelect = nullptr;
    std::array<QLabel*, 2> lblPrintTime{};
    QPushButton* cmdPrintTimeCool = nullptr;
    QPushButton* cmdPrintTimeHeat = nullptr;
    QComboBox* cboDateClass = nullptr;
    std::array<QLineEdit*, 3> txtDate{};
    std::array<QSpinBox*, 6> txtMargin{};
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrintAndExcelOut = nullptr;
    QPushButton* cmdExcelOut = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    const PrintReportList& ReportList() const { return m_list; }
    PrintPickerDialog* RoomPicker() const { return mRoomPicker.get(); }
    PrintPickerDialog* SeriesPicker() const { return mSeriesPicker.get(); }
    // The item of a report kind.
    QTreeWidgetItem* ReportItem(int Kind) const;

    // Commands (the buttons' handlers).
    void cmdPrintRoomSelect_Click();
    void cmdPrintSeriesSelect_Click();
    void cmdPrintTimeCool_Click();
    void cmdPrintTimeHeat_Click();
    void cmdPrint_Click();
    void cmdExcelOut_Click();
    void cmdPrintAndExcelOut_Click();
    void cmdPreview_Click();
    void ApplySelectedPrinter();
    // Leaving a date box (0 year, 1 month, 2 day): its whole text judged
    // (a refused one gives back the text the box had), then its range check.
    void txtDate_Validate(int Index);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // frm印刷.cpp
    void buildWindow();
    void FillPrinterList();
    void LoadPrintSettings();
    void SavePrintSettings();
    void UpdateOutputButtons();
    void UpdatePrintItemAvailability();
    void showItems();
    void tabPage_Click();
    void cboDateClass_Click();
    void rangeChanged(bool Rooms);
    void pickerClosed(bool Rooms, bool OK);
    // True when the current printer is the PDF printer.
    bool printsToPdf() const;

    // frm印刷Run.cpp
    bool RunOutput(PrintRunMode Mode, const QString& FileName, const QString& PdfFileName);
    QString GetTemplatePath();
    // The workbook file, or with Pdf the file of the PDF printer.
    QString GetOutputFileName(bool Pdf = false);
    // The save dialog's title for the workbook or the PDF.
    static QString SaveDialogTitle(bool Pdf);
    // "出力したExcelファイルを開くプログラムがないため、表示できません
    // でした。" and where the file was written.
    static QString NoProgramText(const QString& FileName);
    // The save dialog; Chosen, when given, is the file it opens at (its
    // folder and name) instead of the defaults.
    QString ShowSaveDialog(bool Pdf, const QString& Chosen = QString());
    void excelOut(PrintRunMode Mode);

    Services m_services;
    PrintReportList m_list;
    std::unique_ptr<PrintPickerDialog> mRoomPicker;
    std::unique_ptr<PrintPickerDialog> mSeriesPicker;
    // The parked print flags by room (system) ID, while "すべて" is chosen.
    std::map<std::int32_t, bool> mSavedRooms;
    std::map<std::int32_t, bool> mSavedSeriesSets;
    std::array<QString, 2> mPrintTimeTag;
    // The last text of each date box that was judged or put in by the
    // program: what a refused entry gives back.
    std::array<QString, 3> mDateKept;
    bool mJudgingDate = false;
    QString mExportFolder;
    bool mItemCheckHandled = false;
    bool mShowAgain = false;
    bool mUnloaded = false;
    bool mFilling = false;
};
