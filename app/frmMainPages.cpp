// frmMain: the document pages (one page at a time in the MDI area) and the
// page bar.

#include "app/DocumentPage.h"
#include "app/DocumentPageFactory.h"
#include "app/PageWindowFit.h"
#include "app/frmMain.h"
#include "app/modErrorText.h"
#include "platform/MessageBoxService.h"
#include "ui/modHelp.h"
#include "ui/modUtilityFormWidgets.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

void frmMain::SetViewButtons(int PageType)
{
    for (int i = 1; i <= 8; ++i) {
        if (QAction* b = Action(QStringLiteral("tlbView/K%1").arg(i)); b && b->isChecked() != (i == PageType))
            b->setChecked(i == PageType);
    }
}

void frmMain::ShowDocumentPage(int PageType)
{
    if (PageType == mDocumentPageType && (mfrmDocumentPage || PageType == 0))
        return;
    SetStatusMessage(QStringLiteral("画面呼出中..."));
    modUtilityForm::SetBusyPointer(true);
    struct Done
    {
        frmMain* w;
        ~Done()
        {
            w->SetStatusMessage(QString());
            modUtilityForm::SetBusyPointer(false);
        }
    } done{this};

    if (mfrmDocumentPage) {
        bool cancel = false;
        try {
            mfrmDocumentPage->DataUpdate(cancel);
        } catch (...) {
            // A page that cannot store its edits is not left: it stays
            // shown with them, as after a refusal, and the error is named.
            modUtilityForm::SetBusyPointer(false);
            MsgBox(modErrorText::ErrorText(std::current_exception()), MessageBoxService::Critical);
            cancel = true;
        }
        if (cancel) {
            // The old page stays; the clicked button is released.
            if (PageType >= 1 && PageType <= 8) {
                if (QAction* b = Action(QStringLiteral("tlbView/K%1").arg(PageType)); b && PageType != mDocumentPageType)
                    b->setChecked(false);
            }
            SetViewButtons(mDocumentPageType);
            return;
        }
        modUtilityForm::SetBusyPointer(false);
        CloseDocumentPage();
        modUtilityForm::SetBusyPointer(true);
    }

    std::unique_ptr<DocumentPage> page;
    if (PageType >= 1 && PageType <= 8)
        page = m_pageFactory ? m_pageFactory(PageType) : DocumentPageFactory::Create(PageType, nullptr);
    if (!page) {
        mDocumentPageType = 0;
        return;
    }
    SetViewButtons(PageType);
    DocumentPage* raw = page.release();
    raw->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pageWindow = mdiArea->addSubWindow(raw, Qt::SubWindow | Qt::FramelessWindowHint);
    m_pageWindow->setWindowTitle(raw->windowTitle());
    // Laid out whole for the area's size whichever view or tab the page
    // shows, also after the window's size changed while another showed.
    PageWindowFit::Watch(m_pageWindow);
    mfrmDocumentPage = raw;
    mDocumentPageType = PageType;
    raw->Load();
    m_pageWindow->showMaximized();
    if (!mBusy)
        raw->setFocus();
    for (int i = 1; i <= 8; ++i) {
        if (QAction* m = Action(QStringLiteral("mnuViewDocumentPage(%1)").arg(i)))
            m->setChecked(i == PageType);
    }
}

void frmMain::CloseDocumentPage()
{
    if (!mfrmDocumentPage)
        return;
    DocumentPage* page = mfrmDocumentPage;
    QMdiSubWindow* window = m_pageWindow;
    mfrmDocumentPage = nullptr;
    m_pageWindow = nullptr;
    page->Unload();
    if (window) {
        mdiArea->removeSubWindow(window);
        delete window; // deletes the page with it
    } else {
        delete page;
    }
    for (int i = 1; i <= 8; ++i) {
        if (QAction* m = Action(QStringLiteral("mnuViewDocumentPage(%1)").arg(i)))
            m->setChecked(false);
    }
}

void frmMain::mnuViewDocumentPage_Click(int Index)
{
    QAction* m = Action(QStringLiteral("mnuViewDocumentPage(%1)").arg(Index));
    // A checkable item has toggled already: the page shown stays checked.
    if (Index == mDocumentPageType && mfrmDocumentPage) {
        if (m)
            m->setChecked(true);
        return;
    }
    if (m)
        m->setChecked(false);
    ShowDocumentPage(Index);
}

void frmMain::tlbView_ButtonClick(int PageType)
{
    if (PageType == mDocumentPageType && mfrmDocumentPage) {
        // The button of the page shown stays pressed.
        if (QAction* b = Action(QStringLiteral("tlbView/K%1").arg(PageType)); b && !b->isChecked())
            b->setChecked(true);
        return;
    }
    ShowDocumentPage(PageType);
}

void frmMain::RaiseMasterDataChanged()
{
    if (mfrmDocumentPage)
        mfrmDocumentPage->MasterDataChanged();
}

void frmMain::RaiseEnvironmentColorChanged()
{
    if (mfrmDocumentPage)
        mfrmDocumentPage->EnvironmentColorChanged();
}
