/*
 * Binds the output dialogs and runs to the slots of the main window's services, so that the main
 * window reaches them only through function objects. Each slot builds what it needs when it is
 * called: a dialog or run object lives on the stack until the call returns, while the progress
 * window is handed to the caller as an owned pointer. Two small adapters stand between the sides:
 * one shows the progress window behind the main window's interface, the other turns the workbook
 * run's events into the caller's callbacks.
 */
#include "output/modOutputServices.h"

#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "output/clsExportFileOutput.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "output/frmファイル出力.h"
#include "output/frm印刷.h"
#include "output/frm印刷中.h"
#include "ui/modUtilityFormWidgets.h"

namespace {

// The progress window as the main window's run sees it.
class ProgressWindowOf final : public IMainWindow::ProgressWindow
{
public:
    ProgressWindowOf(QWidget* Owner, const QString& Caption, const QString& Message)
        : m_window(Owner)
    {
        // Both texts go in before adjustSize, so that the window is sized to them, and centring
        // comes after that because it depends on the final size.
        m_window.WindowCaption(Caption);
        m_window.PrintMessage(Message);
        m_window.adjustSize();
        modUtilityForm::CenterForm(&m_window, Owner, true);
        m_window.show();
    }
    void SetPrintTitle(const QString& Title) override { m_window.PrintTitle(Title); }

private:
    // Held by value: the window leaves the screen when the owner of this object destroys it, with
    // no separate close call.
    frm印刷中 m_window;
};

// What the workbook run tells the main window.
class BookListener final : public PrintBookListener
{
public:
    BookListener(const std::function<bool()>& Cancel, const std::function<void(const QString&)>& Title,
                 const std::function<void()>& BeforePreview)
        : m_cancel(Cancel)
        , m_title(Title)
        , m_beforePreview(BeforePreview)
    {
    }
    void CurrentPrintTitleChange(const QString& Title) override
    {
        // Calling an empty std::function throws, so a caller that wants no titles may pass an
        // empty one.
        if (m_title)
            m_title(Title);
    }
    // Cancel is written on every call: without a callback it becomes false, whatever the run
    // passed in.
    void PrintCancelCheck(bool& Cancel) override { Cancel = m_cancel && m_cancel(); }
    void BoforePrintPreview() override
    {
        if (m_beforePreview)
            m_beforePreview();
    }

private:
    // References, not copies: the callbacks must outlive the listener. PrintBook meets this
    // because they are its own parameters and the listener is a local of the same call.
    const std::function<bool()>& m_cancel;
    const std::function<void(const QString&)>& m_title;
    const std::function<void()>& m_beforePreview;
};

} // namespace

namespace modOutputServices {

void AddPrintOutput(IMainWindow::Services& S)
{
    S.PrintDialog = [](QWidget* Owner) {
        frm印刷 dialog(Owner);
        dialog.ShowModal();
    };
    S.OpenProgressWindow = [](QWidget* Owner, const QString& Caption, const QString& Message) {
        return std::unique_ptr<IMainWindow::ProgressWindow>(std::make_unique<ProgressWindowOf>(Owner, Caption, Message));
    };
    S.PrintBook = [](const QString& BookFileName, bool PrintOut, PrintRunMode Mode, const PrintItemEntries& Entries,
                     const QString& PrinterName, const QString& PdfFileName, ProgressBar& Progress,
                     const std::function<bool()>& Cancel, const std::function<void(const QString&)>& Title,
                     const std::function<void()>& BeforePreview) {
        BookListener listener(Cancel, Title, BeforePreview);
        clsExportPrintExcelBook book;
        book.SetPdfFileName(PdfFileName);
        return book.Run(BookFileName, PrintOut, Mode, Entries, PrinterName, listener, &Progress);
    };
}

void AddFileOutput(IMainWindow::Services& S)
{
    S.FileOutputDialog = [](QWidget* Owner) {
        frmファイル出力 dialog(Owner);
        dialog.exec();
    };
    S.FileOutput = [](const QString& FilePath, bool PrintFlag, const PrintItemEntries& Entries,
                      ProgressBar& Progress, const std::function<bool()>& Cancel) {
        // Looked up at each call rather than when the slot is filled, so that the run writes the
        // document open at that moment.
        ProjectModel& model = ProjectModel::Current();
        const clsSeriesSets* systems = model.SeriesSets.get();
        // The lambda keeps a plain pointer to the model's systems, so the writer must not be kept
        // beyond this call. A model without systems, or an ID that finds none, gives an empty
        // name.
        clsExportFileOutput writer(model.Rooms.get(), [systems](std::int32_t id) {
            const auto s = systems ? systems->Item(id) : nullptr;
            return s ? s->Name() : QString();
        });
        // The progress window's キャンセル ends the run between its lists.
        writer.PrintCancelCheck = [&Cancel](bool& cancel) { cancel = Cancel && Cancel(); };
        return writer.ExecuteFileOutput(FilePath, PrintFlag, Entries, Progress);
    };
}

} // namespace modOutputServices
