/*
 * Turns the requests of code under test into data: its calls fill public members that a test reads
 * afterwards, and the test sets RunResult and ImageLists beforehand to choose the answers. No book
 * is printed and no file is written; a run just stores its arguments and raises a counter. An
 * instance remembers the main window that was current when it was made and puts that one back at
 * its end, so nested instances must end in the reverse order of their making.
 */
#pragma once
// A main window for tests of pages and dialogs: records what the page asks
// of it, owns a plain parent widget for dialogs and installs itself as the
// program's main window for its lifetime.

#include "app/IMainWindow.h"
#include "platform/ImageList.h"
#include "platform/ProgressBar.h"
#include "ui/clsEditManager.h"

#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

class FakeMainWindow : public IMainWindow
{
public:
    FakeMainWindow()
        : m_window(std::make_unique<QWidget>())
    {
        m_previous = IMainWindow::Current();
        IMainWindow::SetCurrent(this);
    }
    // The body runs before the members are destroyed, so Current() has stopped leading here by the
    // time the parent widget goes.
    ~FakeMainWindow() override { IMainWindow::SetCurrent(m_previous); }

    // EditCommandHost
    // As the main window: the manager's entry notices reach the status bar.
    void setEditManager(clsEditManager* Manager) override
    {
        // Without this, a manager set a second time would report its notices twice. The old
        // manager is still used here, so it must be alive, or have been taken off with null before
        // it was destroyed.
        if (m_editManager)
            QObject::disconnect(m_editManager, &clsEditManager::EntryNoticeChanged, m_window.get(), nullptr);
        m_editManager = Manager;
        // The widget is the connection's context: when it goes, the connection goes, and a manager
        // that outlives this object no longer calls into it.
        if (Manager)
            QObject::connect(Manager, &clsEditManager::EntryNoticeChanged, m_window.get(),
                             [this](const QString& Message) { SetStatusMessage(Message); });
    }
    clsEditManager* EditManager() const override { return m_editManager; }
    void CommandDo(const QString& CommandKey) override { Commands << CommandKey; }
    void mclsEditManager_ChengeEditMenu() override {}

    // IMainWindowOutput
    void SetCancelOutput(bool Value) override { CancelOutput = Value; }

    QWidget* Window() override { return m_window.get(); }
    bool IsMinimized() const override { return false; }
    void ShowDocumentPage(int PageType) override { PagesShown << PageType; m_pageType = PageType; }
    void CloseDocumentPage() override {}
    int DocumentPageType() const override { return m_pageType; }
    clsFileOperation* FileOperation() override { return nullptr; }

    void SetStatusMessage(const QString& Message) override { StatusMessages << Message; }
    // Message and suffix become one entry in StatusMessages. The same bar is lent on every call
    // and is not reset between calls.
    ProgressBar& ShowProgressBar(const QString& Message, const QString& Suffix = QString()) override
    {
        StatusMessages << Message + Suffix;
        return Progress;
    }
    void HideProgressBar() override {}
    void SetFormEnabled(bool Enabled) override { FormEnabled = Enabled; }

    bool RunPrintExcelBook(const QString& BookFileName, bool, PrintRunMode Mode, const PrintItemEntries& Entries,
                           const QString&, const QString& PrinterName, const QString& PdfFileName) override
    {
        LastBookFileName = BookFileName;
        LastPrinterName = PrinterName;
        LastPdfFileName = PdfFileName;
        LastMode = Mode;
        LastEntries = Entries;
        ++PrintRuns;
        return RunResult;
    }
    // Shares LastBookFileName and LastEntries with the print run; the mode, printer and PDF name
    // keep the values of the last print. PrintRuns and FileRuns tell which of the two was called.
    bool RunFileOutput(const QString& FilePath, bool, const PrintItemEntries& Entries, const QString&) override
    {
        LastBookFileName = FilePath;
        LastEntries = Entries;
        ++FileRuns;
        return RunResult;
    }

    // The pointer leads into the map and holds until that entry is erased. A name the test has not
    // entered gives null.
    const ImageList* ImageListNamed(const QString& Name) const override
    {
        auto it = ImageLists.find(Name);
        return it == ImageLists.end() ? nullptr : &it->second;
    }
    QIcon GetWallMaterialIcon(const QString&) const override { return QIcon(); }

    void TempFileInfoAdd(const QString& FileName) override { TempFiles << FileName; }
    // Takes out every equal entry: a name added twice and cleared once is gone.
    void TempFileInfoClear(const QString& FileName) override { TempFiles.removeAll(FileName); }
    void SaveDataFiles() override { ++DataFileSaves; }

    // What the code under test did.
    QStringList Commands;
    // The calls of SaveDataFiles.
    int DataFileSaves = 0;
    QStringList StatusMessages;
    QList<int> PagesShown;
    QStringList TempFiles;
    bool CancelOutput = false;
    bool FormEnabled = true;
    RecordingProgressBar Progress;
    std::map<QString, ImageList> ImageLists;
    QString LastBookFileName;
    QString LastPrinterName;
    QString LastPdfFileName;
    PrintRunMode LastMode = PrintRunMode::Print;
    PrintItemEntries LastEntries{};
    int PrintRuns = 0;
    int FileRuns = 0;
    // What both runs return; a test sets false to play a failed run.
    bool RunResult = true;

private:
    std::unique_ptr<QWidget> m_window;
    IMainWindow* m_previous = nullptr;
    clsEditManager* m_editManager = nullptr;
    int m_pageType = 0;
};
