// frmMain: the status bar's message and progress bar, the busy state, and
// the print and file-output runs.

#include "app/DocumentPage.h"
#include "app/OutputProgressTexts.h"
#include "app/StatusProgressBar.h"
#include "app/clsFileOperation.h"
#include "app/frmMain.h"
#include "calc/ProjectModel.h"
#include "calc/clsLoadConditionData.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "model/clsRooms.h"
#include "platform/MessageBoxService.h"
#include "ui/modUtilityFile.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

#include <utility>

namespace {

// Leaves the busy state and gives the focus back on every path out of a run.
struct BusyScope
{
    BusyScope(frmMain& w) : window(w), focused(QApplication::focusWidget()) { window.SetBusy(true); }
    ~BusyScope()
    {
        window.SetBusy(false);
        if (focused && focused->isEnabled() && focused->isVisible())
            focused->setFocus();
    }
    frmMain& window;
    QPointer<QWidget> focused;
};

// The longest beginning of Text followed by "..." that fits Width.
QString fitText(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        const QString t = text.left(n) + dots;
        if (metrics.horizontalAdvance(t) <= width)
            return t;
    }
    return dots;
}

} // namespace

void frmMain::SetStatusMessage(const QString& Message)
{
    if (lblMessage->text() == Message)
        return;
    lblMessage->setText(Message);
    lblMessage->adjustSize();
    if (statusBar()->isVisible())
        statusBar()->repaint();
}

void frmMain::ShowEntryNotice(const QString& Message)
{
    // A word given again (the same refusal once more) is new: emptied
    // first, the panel shows it again.
    if (!Message.isEmpty() && lblMessage->text() == Message)
        SetStatusMessage(QString());
    SetStatusMessage(Message);
    m_entryNotice = Message;
    m_entryNoticeOld = false;
    // Given as a click takes the focus (the control left refused its
    // entry): the click that follows its focus change brought the word.
    m_entryNoticeClick = !Message.isEmpty() && m_clickFocusing;
    m_entryNoticeClickTime = 0;
}

void frmMain::EntryMoveMade()
{
    if (m_entryNotice.isEmpty() || !m_entryNoticeOld)
        return;
    // Only the word itself goes, not a message shown over it since.
    if (lblMessage->text() == m_entryNotice && mclsEditManager)
        mclsEditManager->EntryNotice(QString());
    m_entryNotice.clear();
}

bool frmMain::eventFilter(QObject* Watched, QEvent* Event)
{
    // The user's input has gone on since the word came. An answer to a box
    // that came with the word (a click on OK) is part of the moment that
    // brought it.
    const auto inputMade = [this] {
        if (!m_entryNotice.isEmpty() && !QApplication::activeModalWidget())
            m_entryNoticeOld = true;
    };
    switch (Event->type()) {
    case QEvent::FocusOut:
    case QEvent::FocusIn:
        // A click moves the focus before the click itself comes in; a word
        // given in that move (the control left refused its entry) came with
        // the click.
        if (static_cast<QFocusEvent*>(Event)->reason() == Qt::MouseFocusReason) {
            m_clickFocusing = true;
            if (!m_entryNoticeClick)
                inputMade();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod: {
        m_clickFocusing = false;
        // The click that brought the word, also as it is passed on to the
        // control's parents, is part of that moment.
        const bool click = Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
        const quint64 time = click ? static_cast<QInputEvent*>(Event)->timestamp() : 0;
        if (std::exchange(m_entryNoticeClick, false) && click)
            m_entryNoticeClickTime = time;
        if (!click || time == 0 || time != m_entryNoticeClickTime)
            inputMade();
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(Watched, Event);
}

ProgressBar& frmMain::ShowProgressBar(const QString& Message, const QString& Suffix)
{
    const QFontMetricsF metrics(statusBar()->font());
    const double reserved = prgProgressBar->width() + metrics.horizontalAdvance(Suffix) + 24;
    const double available = statusBar()->width() - reserved;
    QString shown;
    if (available > 0)
        shown = Suffix.isEmpty() ? fitText(Message, metrics, available)
                                 : modUtilityFile::FitPathToWidth(Message, metrics, available);
    else
        shown = QStringLiteral("...");
    SetStatusMessage(shown + Suffix);
    prgProgressBar->setRange(0, 1);
    prgProgressBar->setValue(0);
    prgProgressBar->show();
    if (statusBar()->isVisible())
        statusBar()->repaint();
    return *m_progress;
}

void frmMain::HideProgressBar()
{
    SetStatusMessage(QString());
    prgProgressBar->hide();
    prgProgressBar->setRange(0, 1);
    prgProgressBar->setValue(0);
    if (statusBar()->isVisible())
        statusBar()->repaint();
}

void frmMain::SetProgressAside(bool Aside)
{
    if (Aside) {
        m_progressAsideText = lblMessage->text();
        m_progressAsideBar = prgProgressBar->isVisible();
        SetStatusMessage(QString());
        prgProgressBar->hide();
    } else {
        SetStatusMessage(m_progressAsideText);
        prgProgressBar->setVisible(m_progressAsideBar);
        m_progressAsideText.clear();
    }
    if (statusBar()->isVisible())
        statusBar()->repaint();
}

void frmMain::SetFormEnabled(bool Enabled)
{
    setEnabled(Enabled);
}

void frmMain::SetBusy(bool Busy)
{
    mBusy = Busy;
    for (QMenu* m : {mnuFile, mnuEdit, mnuView, mnuTool, mnuHelp})
        m->menuAction()->setEnabled(!Busy);
    tlbToolBar->setEnabled(!Busy);
    tlbView->setEnabled(!Busy);
    if (mfrmDocumentPage)
        mfrmDocumentPage->setEnabled(!Busy);
}

void frmMain::UpdateLoads()
{
    ProjectModel& model = ProjectModel::Current();
    clsDataDocument* doc = clsDataDocument::Current();
    if (!model.Rooms || !doc)
        return;
    const int n = model.Rooms->LoadCalcNeedCount();
    if (n > 0)
        model.Rooms->SetSeriesLoadCalcNeedFlag(true);
    if (n == 0 && !model.Rooms->SeriesLoadCalcNeedFlag())
        return;
    std::unique_ptr<clsLoadConditionData> snapshot;
    try {
        clsDataMaster* master = clsDataMaster::Current();
        snapshot = std::make_unique<clsLoadConditionData>(*doc, master ? &master->rs地点 : nullptr,
                                                          master ? &master->rs設計用温湿度 : nullptr);
    } catch (...) {
        MsgBox(QStringLiteral("室熱負荷計算中にエラーが発生しました。"), MessageBoxService::Critical);
        mCancelOutput = true;
        return;
    }
    model.Rooms->SetLoadConditionData(snapshot.get());
    if (n > 0) {
        ProgressBar& bar = ShowProgressBar(QStringLiteral("室負荷計算中..."));
        model.Rooms->LoadCalc(&bar);
        HideProgressBar();
    }
    if (model.Rooms->SeriesLoadCalcNeedFlag() && model.SeriesSets) {
        ProgressBar& bar = ShowProgressBar(QStringLiteral("系統負荷集計中..."));
        model.SeriesSets->CalculateLoads(bar);
        HideProgressBar();
    }
    model.Rooms->SetLoadConditionData(nullptr);
}

bool frmMain::RunPrintExcelBook(const QString& BookFileName, bool PrintOut, PrintRunMode Mode,
                                const PrintItemEntries& Entries, const QString& ProgressText,
                                const QString& PrinterName, const QString& PdfFileName)
{
    // No run starts once the program is to end.
    if (mBusy || closeRequested() || !mclsFileOperation->Refresh())
        return false;
    mCancelOutput = false;
    BusyScope busy(*this);
    UpdateLoads();
    bool result = false;
    if (!mCancelOutput && m_services.PrintBook) {
        const OutputProgressTexts::Texts texts = OutputProgressTexts::ForPrintRun(Mode);
        std::unique_ptr<ProgressWindow> window;
        if (m_services.OpenProgressWindow)
            window = m_services.OpenProgressWindow(this, texts.Caption, texts.Message);
        ProgressBar& bar = ShowProgressBar(ProgressText);
        // Before a preview, and when the run ends however it ends: the bar
        // and the progress window go.
        auto beforePreview = [this, &window] {
            HideProgressBar();
            SetStatusMessage(QString());
            window.reset();
        };
        struct End
        {
            std::function<void()> f;
            ~End() { f(); }
        } end{beforePreview};
        result = m_services.PrintBook(
            BookFileName, PrintOut, Mode, Entries, PrinterName, PdfFileName, bar, [this] { return mCancelOutput; },
            [&window](const QString& title) {
                if (window)
                    window->SetPrintTitle(title);
            },
            beforePreview);
    }
    return !mCancelOutput && result;
}

bool frmMain::RunFileOutput(const QString& FilePath, bool PrintFlag, const PrintItemEntries& Entries,
                            const QString& ProgressText)
{
    // No run starts once the program is to end.
    if (mBusy || closeRequested() || !mclsFileOperation->Refresh())
        return false;
    mCancelOutput = false;
    BusyScope busy(*this);
    UpdateLoads();
    bool written = false;
    if (!mCancelOutput && m_services.FileOutput) {
        const OutputProgressTexts::Texts texts = OutputProgressTexts::ForFileOutput();
        std::unique_ptr<ProgressWindow> window;
        if (m_services.OpenProgressWindow)
            window = m_services.OpenProgressWindow(this, texts.Caption, texts.Message);
        ProgressBar& bar = ShowProgressBar(ProgressText);
        struct End
        {
            frmMain* w;
            std::unique_ptr<ProgressWindow>& window;
            ~End()
            {
                w->HideProgressBar();
                window.reset();
            }
        } end{this, window};
        written = m_services.FileOutput(FilePath, PrintFlag, Entries, bar, [this] { return mCancelOutput; });
    }
    // A writer that failed is not reported as done, nor is a cancelled run.
    return !mCancelOutput && written;
}

void frmMain::mnuFilePrint_Click()
{
    if (!clsDataDocument::Current() || !m_services.PrintDialog)
        return;
    // Without an installed printer the dialog still opens: it always offers
    // the PDF printer.
    if (!mclsFileOperation->Refresh())
        return;
    m_services.PrintDialog(this);
}

void frmMain::mnuFileExportFileOutput_Click()
{
    if (!clsDataDocument::Current() || !m_services.FileOutputDialog)
        return;
    if (!mclsFileOperation->Refresh())
        return;
    m_services.FileOutputDialog(this);
}
