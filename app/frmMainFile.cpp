// frmMain: the file commands of the menus, the recent-file list, file drop,
// the help commands and the wall-material icons.

#include "app/clsFileOperation.h"
#include "app/clsUpdateCheckClient.h"
#include "app/frmAbout.h"
#include "app/frmHelp.h"
#include "app/frmMain.h"
#include "app/DocumentPage.h"
#include "app/HelpKeyFilter.h"
#include "data/RegistryListLock.h"
#include "data/clsRegistry.h"
#include "data/modUtilityString.h"
#include "platform/FileStepSeam.h"
#include "platform/MessageBoxService.h"
#include "ui/modHelp.h"
#include "ui/modUtilityFormWidgets.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>

// Hands the file and help commands to the objects that carry them out, and keeps the recent-file
// menu. Opening, from the menu, the recent list or a drop, ends in mclsFileOperation. The recent
// paths live in the registry: AddRecentFile rewrites the list there, then RefreshRecentFileMenu
// rebuilds the items from it. That rebuild needs the File menu and its separators to exist.
void frmMain::mnuFileOpen_Click()
{
    mclsFileOperation->Open(QString());
}

void frmMain::mnuFileSave_Click()
{
    // The steps of a save of taken kept edits (FileStepSeam).
    const FileStepSeam::Scope steps(!m_documentKeptTaken.isEmpty());
    mclsFileOperation->Save();
}

void frmMain::mnuFileSaveAs_Click()
{
    // The scope object lives until the method returns, so it spans the whole SaveAs. Its flag is
    // true while m_documentKeptTaken is not empty.
    const FileStepSeam::Scope steps(!m_documentKeptTaken.isEmpty());
    mclsFileOperation->SaveAs();
}

// Index counts from 0. The path comes from the action's data, because the caption holds just the
// file name.
void frmMain::mnuFileHistry_Click(int Index)
{
    if (Index < 0 || Index >= mnuFileHistry.size())
        return;
    mclsFileOperation->Open(mnuFileHistry.at(Index)->data().toString());
}

// Puts Path first and drops its older entry, compared without regard to ASCII case. With a, b, c
// stored and a Count of 3, adding B gives B, a, c, while adding d gives d, a, b.
void frmMain::AddRecentFile(const QString& Path, int Count)
{
    if (Path.isEmpty())
        return;
    // Read and written under the list lock: another instance's entry, added
    // meanwhile, stays. While another instance holds the lock, the change is
    // kept and made on the list as it is once the lock is free.
    RegistryListLock::Change(clsRegistry::RecentFilesText(), [registry = m_registry, Path, Count]() mutable {
        // The list is read inside the change, not before it, and the lambda holds copies because
        // it may run after this method has returned.
        QStringList files;
        registry.GetFileHistory(files);
        const QString key = modUtilityString::LCaseAscii(Path);
        for (QString& f : files) {
            if (modUtilityString::LCaseAscii(f) == key) {
                // The entry is blanked, not removed, so the loop's list keeps its shape; the copy
                // below skips blanks.
                f.clear();
                break;
            }
        }
        QStringList list{Path};
        for (const QString& f : files) {
            if (list.size() >= Count)
                break;
            if (!f.isEmpty())
                list << f;
        }
        registry.SaveFileHistory(list, Count);
    });
    RefreshRecentFileMenu(Count);
}

void frmMain::RefreshRecentFileMenu(int /*Count*/)
{
    QStringList files;
    m_registry.GetFileHistory(files);
    for (QAction* a : mnuFileHistry) {
        // Each old action leaves m_actions and the menu before it is deleted, so that no lookup by
        // name finds a dangling pointer.
        m_actions.remove(a->objectName());
        mnuFile->removeAction(a);
        delete a;
    }
    mnuFileHistry.clear();
    mnuFileHistrySep->setVisible(!files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        // The number doubles as the access key: the first entry, a file plan.dat, reads "&1
        // plan.dat", while its object name counts from 0.
        auto* a = new QAction(QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') + QFileInfo(files[i]).fileName(),
                              mnuFile);
        a->setObjectName(QStringLiteral("mnuFileHistry(%1)").arg(i));
        a->setData(files[i]);
        connect(a, &QAction::triggered, this, [this, i] { mnuFileHistry_Click(i); });
        // Inserting before the exit separator keeps the list's order and holds the entries between
        // the two separators.
        mnuFile->insertAction(mnuFileExitSep, a);
        mnuFileHistry << a;
        m_actions.insert(a->objectName(), a);
    }
}

// Opens the first local file and ignores the rest of the drop; other URLs are skipped. A drop
// without a local file does nothing.
void frmMain::HandleDropFiles(const QList<QUrl>& Urls)
{
    for (const QUrl& url : Urls) {
        if (!url.isLocalFile())
            continue;
        raise();
        activateWindow();
        mclsFileOperation->Open(url.toLocalFile());
        return;
    }
}

void frmMain::dragEnterEvent(QDragEnterEvent* Event)
{
    // Qt delivers no drop to a widget that refused the drag on entry, so dropEvent relies on this
    // test for the starting and busy states.
    if (!mStarting && !mBusy && Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* Event)
{
    Event->acceptProposedAction();
    HandleDropFiles(Event->mimeData()->urls());
}

void frmMain::keyPressEvent(QKeyEvent* Event)
{
    QMainWindow::keyPressEvent(Event);
}

int frmMain::ActiveHelpContext() const
{
    // The help of the focused window: a page's (and its tab's) context, a
    // dialog's, else the main window's.
    return m_helpKeys ? m_helpKeys->ActiveContext() : modHelp::HelpContext(this);
}

void frmMain::ShowHelp(int HelpContextID)
{
    frmHelp::Show(this, HelpContextID);
}

void frmMain::mnuHelpContents_Click()
{
    ShowHelp(3);
}

void frmMain::mnuHelpUpdateCheck_Click()
{
    if (m_updateCheck)
        m_updateCheck->HelpUpdateCheck();
}

void frmMain::mnuHelpHomopage_Click()
{
    const QString address = m_updateCheck ? m_updateCheck->GetHomePageUrl() : QString();
    if (address.isEmpty()) {
        QString prompt = QStringLiteral("ホームページのアドレスが設定されていません。");
        if (m_updateCheck)
            prompt += QStringLiteral("\r\n\r\n'") + QDir::toNativeSeparators(m_updateCheck->ConfigFilePath()) +
                      QStringLiteral("' の Kel 要素の HomePageUrl 要素にアドレスを書いてください。");
        MsgBox(prompt, MessageBoxService::Information);
        return;
    }
    modUtilityForm::SetBusyPointer(true);
    const QUrl url(address);
    // An opener that has been set takes the place of the desktop's; either way the busy pointer is
    // switched off afterwards.
    if (m_urlOpener)
        m_urlOpener(url);
    else
        QDesktopServices::openUrl(url);
    modUtilityForm::SetBusyPointer(false);
}

void frmMain::mnuHelpAbort_Click()
{
    frmAbout about(this);
    about.exec();
}

QIcon frmMain::GetWallMaterialIcon(const QString& PictureFileTitle) const
{
    if (PictureFileTitle.isEmpty())
        return QIcon();
    const ImageList* icons = ImageListNamed(QStringLiteral("ilsWallMaterialIcons"));
    if (!icons)
        return QIcon();
    // Looks for the picture's own icon first, then for the generic "K" that InitResources
    // provides. A title Brick01 is sought as "Kbrick01", so the list's keys must be in lower case
    // after the K.
    QImage image = icons->Picture(QStringLiteral("K") + modUtilityString::LCaseAscii(PictureFileTitle));
    if (image.isNull())
        image = icons->Picture(QStringLiteral("K"));
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
