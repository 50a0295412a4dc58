#pragma once
// What the document pages, their dialogs and the output windows need of the
// main window, and the only way they reach it. The main window implements it
// and installs itself as Current() while it exists; tests install a fake.
//
// - Pages: ShowDocumentPage lets the open page store its data (DataUpdate;
//   a cancel keeps that page), unloads it and shows a new instance of the
//   chosen page (1-8). CloseDocumentPage unloads the open page without
//   asking it. The edit manager of a page is registered through the
//   EditCommandHost side (setEditManager), and CommandDo runs a command key.
// - The main window owns every modal dialog: Window() is the parent to give
//   them.
// - Status bar: SetStatusMessage writes the message panel; ShowProgressBar
//   puts the progress bar into the status bar behind "Message + Suffix" and
//   returns it (the caller sets min, max and value); HideProgressBar clears
//   the panel and resets the bar.
// - Runs: RunPrintExcelBook and RunFileOutput store the open page's data,
//   hold the main window busy, recalculate what is out of date and run the
//   workbook or the file writer; SetCancelOutput (from IMainWindowOutput)
//   sets the cancel flag of the run.
// - Images: the shared image lists keyed as the windows use them.
// - Per-user data: SaveDataFiles after each save of the user's edits of the
//   master or user data.
// - Services: what the main window runs through the other windows (the
//   print and file-output dialogs and runs, the progress window, the
//   master-data dialog), so that they fill it in without the main window's
//   own header.

#include "model/IMainWindowOutput.h"
#include "output/PrintItemEntry.h"
#include "ui/EditCommandHost.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class ImageList;
class ProgressBar;
class QWidget;
class clsFileOperation;

class IMainWindow : public EditCommandHost, public IMainWindowOutput
{
public:
    ~IMainWindow() override = default;

    // The modeless progress window of an output run (its Cancel button
    // calls SetCancelOutput(true) and hides it); closed by destruction.
    class ProgressWindow
    {
    public:
        virtual ~ProgressWindow() = default;
        // The title line: the sheet being built.
        virtual void SetPrintTitle(const QString& Title) = 0;
    };

    // What the main window runs through others: the print and file-output
    // runs' engines and the dialogs of other windows, filled in at start-up
    // (output/modOutputServices and the others) and handed to the main
    // window. Each may be left empty while its window is not built (the
    // command is then disabled).
    struct Services
    {
        // Opens the progress window with its caption and message, owned by
        // the main window and centred on it.
        std::function<std::unique_ptr<ProgressWindow>(QWidget* Owner, const QString& Caption, const QString& Message)>
            OpenProgressWindow;
        // The print dialog (modal, owned by the main window).
        std::function<void(QWidget* Owner)> PrintDialog;
        // The file-output dialog.
        std::function<void(QWidget* Owner)> FileOutputDialog;
        // The master-data dialog; true when its data may have changed (it
        // closed without a cancelled save question).
        std::function<bool(QWidget* Owner)> MasterDataDialog;
        // The workbook run: true when it completed. Cancel asks whether the
        // user cancelled (it reads the main window's cancel flag); Title
        // reports the sheet being built; BeforePreview is called before a
        // preview is shown (the progress window and bar go first).
        // PdfFileName is the file of the PDF printer.
        std::function<bool(const QString& BookFileName, bool PrintOut, PrintRunMode Mode,
                           const PrintItemEntries& Entries, const QString& PrinterName,
                           const QString& PdfFileName, ProgressBar& Progress,
                           const std::function<bool()>& Cancel, const std::function<void(const QString&)>& Title,
                           const std::function<void()>& BeforePreview)>
            PrintBook;
        // The file-output run: true when the file was written. Cancel asks
        // whether the user cancelled (the main window's cancel flag); the run
        // stops between its lists.
        std::function<bool(const QString& FilePath, bool PrintFlag, const PrintItemEntries& Entries,
                           ProgressBar& Progress, const std::function<bool()>& Cancel)>
            FileOutput;
    };

    // The program's main window, or nullptr (tests without one).
    static IMainWindow* Current();
    // Installs the main window (not owned); nullptr removes it. Also makes
    // it the program's EditCommandHost.
    static void SetCurrent(IMainWindow* Window);

    // The owner of modal dialogs and pickers.
    virtual QWidget* Window() = 0;
    // True while the main window is minimized (pages skip their resize
    // layout then).
    virtual bool IsMinimized() const = 0;

    // --- Document pages ---
    virtual void ShowDocumentPage(int PageType) = 0;
    virtual void CloseDocumentPage() = 0;
    // The page number shown, 0 when none.
    virtual int DocumentPageType() const = 0;
    // The document-file command object.
    virtual clsFileOperation* FileOperation() = 0;

    // --- Status bar and progress ---
    virtual void SetStatusMessage(const QString& Message) = 0;
    virtual ProgressBar& ShowProgressBar(const QString& Message, const QString& Suffix = QString()) = 0;
    virtual void HideProgressBar() = 0;
    // Enables or disables the main window (menus, toolbars, page).
    virtual void SetFormEnabled(bool Enabled) = 0;
    // The busy state of a run: no command, page switch, document change or
    // close request is taken while it lasts.
    virtual void SetBusy(bool Busy) { SetFormEnabled(!Busy); }

    // --- Runs ---
    // PdfFileName: the file of the PDF printer, when the run prints on it.
    virtual bool RunPrintExcelBook(const QString& BookFileName, bool PrintOut, PrintRunMode Mode,
                                   const PrintItemEntries& Entries, const QString& ProgressText,
                                   const QString& PrinterName, const QString& PdfFileName) = 0;
    virtual bool RunFileOutput(const QString& FilePath, bool PrintFlag, const PrintItemEntries& Entries,
                               const QString& ProgressText) = 0;

    // --- Shared images ---
    // Image lists by the names the windows use: "ilsBmpIcon16",
    // "ilsToolButton", "ilsGlassRoofTypePics", "ilsGlassRoofTypeIcons",
    // "ilsWallMaterialPictures", "ilsWallMaterialIcons". nullptr for an
    // unknown name.
    virtual const ImageList* ImageListNamed(const QString& Name) const = 0;
    // The 16-pixel icon of a wall-material picture ("K" + the name with ASCII
    // letters lower-cased; the generic icon "K" when it has none); a null
    // icon for an empty name.
    virtual QIcon GetWallMaterialIcon(const QString& PictureFileTitle) const = 0;

    // --- Per-user data ---
    // Writes the master and user data that the user's saved edits modified
    // (a registration, the stored defaults, the master-data dialog's save)
    // into their per-user files now, as the exit does: what the program
    // calls saved is in the file.
    virtual void SaveDataFiles() {}

    // --- Working-copy records ---
    virtual void TempFileInfoAdd(const QString& FileName) = 0;
    virtual void TempFileInfoClear(const QString& FileName) = 0;
};
