#include "app/clsFileOperation.h"

#include "data/NameCutLog.h"

#include "app/FileDialogService.h"
#include "app/MessagesAroundStep.h"
#include "app/modErrorText.h"
#include "app/modLeftOverScratch.h"
#include "app/modSavedVersions.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsRegistry.h"
#include "platform/FileShareLock.h"
#include "platform/HeldFileWait.h"
#include "platform/MessageBoxService.h"
#include "platform/RegularFile.h"
#include "ui/modUtilityFormWidgets.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QPointer>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

clsDataDocument* current()
{
    return clsDataDocument::Current();
}

// The name of a process ("" when it is gone or not to be read).
QByteArray processName(qint64 pid)
{
    QFile comm(QString::fromLatin1("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists())
        return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

// The hourglass for the length of a step; the normal pointer afterwards,
// whatever happens in between.
struct BusyPointer
{
    BusyPointer() { modUtilityForm::SetMousePointer(11); }
    ~BusyPointer() { modUtilityForm::SetMousePointer(0); }
};

} // namespace

clsFileOperation::clsFileOperation(QWidget* Owner, clsRegistry& Registry) : m_owner(Owner), m_registry(Registry)
{
    // A save's scratch file that waits with its question is recorded, so
    // that a kill meanwhile loses none of the edits it holds.
    modLeftOverScratch::WatchSaveScratch(m_registry);
}

clsFileOperation::~clsFileOperation()
{
    modLeftOverScratch::EndWatch();
}

void clsFileOperation::InitClass()
{
    m_newFileCounter = 1;
}

QString clsFileOperation::NewFileName()
{
    return QStringLiteral("物件") + QString::number(m_newFileCounter++);
}

void clsFileOperation::RaiseOwnerEvent(int ItemData)
{
    if (OwnerEvent)
        OwnerEvent(ItemData);
}

bool clsFileOperation::Refresh(bool* Failed)
{
    bool cancel = false;
    if (!FileRefresh)
        return true;
    try {
        FileRefresh(cancel);
    } catch (...) {
        // Whatever was to follow (save, print, recalculation) stops, and the
        // document stays modified.
        MsgBox(QStringLiteral("文書を保存できませんでした。\n\n") + modErrorText::ErrorText(std::current_exception()),
               MessageBoxService::Critical);
        if (Failed)
            *Failed = true;
        return false;
    }
    return !cancel;
}

QString clsFileOperation::DocumentFolder() const
{
    return m_registry.GetFormSetting(nullptr, QStringLiteral("DocumentFolder"),
                                     clsRegistry::GetSpecialFolder(CSIDL_PERSONAL), true, QStringLiteral("Option"));
}

void clsFileOperation::raiseCloseBefore(const QString& FileName)
{
    if (FileCloseBefore)
        FileCloseBefore(FileName);
}

void clsFileOperation::raiseRelease()
{
    // Names cut in the document released are no concern of the next one.
    NameCutLog::Clear();
    if (DocumentRelease)
        DocumentRelease();
}

bool clsFileOperation::FileOpen(const QString& FileName, const QString& WorkFile,
                                const std::optional<FileVersion>& Known)
{
    // The open's one budget of waiting begins with its look at the file: a
    // file found here that is gone when the open reads it is being replaced
    // by another program and is waited for; one missing here is not there.
    std::optional<HeldFileWait> budget(std::in_place);
    // A file in a folder the user may not enter (it, or one above it, lacks
    // the right to be searched) cannot even be looked at: it may well be
    // there, and no wait lets the open in. Said at once as what stops it.
    if (struct stat st; ::stat(QFile::encodeName(FileName).constData(), &st) != 0 && errno == EACCES) {
        budget.reset();
        m_lastOpenFailure = clsDataAccess::Failure::NotPermitted;
        MsgBox(QLatin1Char('\'') + FileName + QStringLiteral("' のフォルダを開く権限がないため、開けません。"),
               MessageBoxService::Critical);
        return false;
    }
    // A folder, a named pipe or a device (a link to one) stands at the path
    // for good: said at once as what it is, not waited for as a file that
    // is missing for a moment.
    if (const QString kind = RegularFile::NotRegularKindText(FileName); !kind.isEmpty()) {
        budget.reset();
        m_lastOpenFailure = clsDataAccess::Failure::Other;
        MsgBox(kind, MessageBoxService::Critical);
        return false;
    }
    // A file missing at the first look is looked at again for a few rounds
    // of the budget: one that another program deletes and writes anew shows
    // again within moments, even on a busy machine; one that is not there
    // is said to be missing after those rounds alone.
    bool there = QFileInfo(FileName).isFile();
    for (int round = 0; !there && round < MissingFileRounds && HeldFileWait::Round(FileName); ++round)
        there = QFileInfo(FileName).isFile();
    if (!there) {
        budget.reset();
        m_lastOpenFailure = clsDataAccess::Failure::NotFound;
        MsgBox(QLatin1Char('\'') + FileName + QStringLiteral("' が見つかりません。"), MessageBoxService::Critical);
        return false;
    }
    HeldFileWait::Found(FileName);
    m_lastOpenFailure = clsDataAccess::Failure::None;
    bool opened = false;
    {
        BusyPointer busy;
        auto document = std::make_unique<clsDataDocument>();
        m_progress = nullptr;
        if (ProgressBerShow)
            ProgressBerShow(1, QFileInfo(FileName).fileName(), m_progress);
        document->DataAccess().SetProgressBar(m_progress);

        // The file that is open now cannot be opened a second time while it
        // is held: close it first.
        if (clsDataDocument* open = current();
            open && !open->DataAccess().NewFile() && sameFile(open->DataAccess().FileName(), FileName)) {
            raiseCloseBefore(open->DataAccess().FileName());
            raiseRelease();
            clsDataDocument::SetCurrent(nullptr);
            modUtilityForm::SetMousePointer(11);
        }

        opened = document->DataAccess().FileOpen(FileName, false, false, WorkFile);
        budget.reset();
        // The kept edits were made on the version they recorded, not on the
        // file as it stands now: a save writes over another program's
        // version only as any save does.
        if (opened && !WorkFile.isEmpty())
            document->DataAccess().SetKnownVersion(Known);
        if (!opened)
            m_lastOpenFailure = document->DataAccess().LastFailure();
        document->DataAccess().SetProgressBar(nullptr);
        if (opened) {
            if (clsDataDocument* open = current()) {
                raiseCloseBefore(open->DataAccess().FileName());
                raiseRelease();
            }
            clsDataDocument::SetCurrent(std::move(document));
        }
        if (ProgressBerHide)
            ProgressBerHide(1, m_progress);
        m_progress = nullptr;
    }
    if (opened) {
        if (FileOpenAfter)
            FileOpenAfter(FileName);
        if (FileLoad)
            FileLoad(FileName);
        // The title says read-only; why is said when another program was
        // writing the file (another Kel window that holds it is seen in its
        // own title, permissions in the file's).
        const clsDataDocument* doc = current();
        if (doc && doc->DataAccess().ReadOnly() && doc->DataAccess().HeldForWriting())
            MsgBox(QLatin1Char('\'') + FileName
                       + QStringLiteral("' は、ほかのプログラムがこのファイルに書き込んでいるため、読み取り専用で開きました。"
                                        "上書き保存はできません。\n\n"
                                        "変更を残すには、[ファイル] メニューの [名前を付けて保存] で別の名前を付けて保存してください。"),
                   MessageBoxService::Exclamation);
    } else if (!current() && NoDocument) {
        NoDocument();
    }
    modUtilityForm::SetMousePointer(0);
    return opened && current() != nullptr;
}

void clsFileOperation::Open(const QString& FileName)
{
    if (!SaveCheck())
        return;
    if (!FileName.isEmpty()) {
        FileOpen(FileName);
        return;
    }
    FileDialogService::Request r;
    const clsDataDocument* open = current();
    r.InitialFolder = FileDialogService::StartFolder(
        DocumentFolder(), open && !open->DataAccess().NewFile() ? open->DataAccess().FileName() : QString());
    r.Filters = {{AppTitle() + QStringLiteral(" ファイル (*.qvkel)"), QStringLiteral("*.qvkel")},
                 {QStringLiteral("すべてのファイル (*.*)"), QStringLiteral("*.*")}};
    r.FilterIndex = m_openFilterIndex;
    const FileDialogService::Result answer = FileDialogService::Current().GetOpenFileName(m_owner, r);
    if (!answer.Accepted || answer.FileName.isEmpty())
        return;
    m_openFilterIndex = answer.FilterIndex;
    FileOpen(answer.FileName);
}

void clsFileOperation::Save()
{
    clsDataDocument* doc = current();
    if (!doc)
        return;
    if (doc->DataAccess().NewFile()) {
        SaveAs();
        return;
    }
    if (!Refresh())
        return;
    FileSave(doc->DataAccess().FileName(), clsDataAccess::OtherVersion::Ask);
}

QString clsFileOperation::ProposedFileName(const QString& ProjectName, const QString& DisplayName)
{
    QString name = ProjectName;
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    name.removeIf([](QChar c) { return refused.contains(c); });
    return name.isEmpty() ? DisplayName : name;
}

void clsFileOperation::SaveAs()
{
    clsDataDocument* doc = current();
    if (!doc)
        return;
    if (!Refresh())
        return;
    doc = current();
    if (!doc)
        return;
    const clsDataAccess& access = doc->DataAccess();
    FileDialogService::Request r;
    if (access.NewFile()) {
        r.InitialFolder = FileDialogService::StartFolder(DocumentFolder());
        r.FileName = ProposedFileName(access.DataName(), access.DisplayFileName());
    } else {
        const QFileInfo info(access.FileName());
        r.InitialFolder = info.absolutePath();
        r.FileName = info.fileName();
    }
    r.DefaultSuffix = QStringLiteral("qvkel");
    r.Filters = {{AppTitle() + QStringLiteral(" ファイル (*.qvkel)"), QStringLiteral("*.qvkel")}};
    r.FilterIndex = 0;
    r.ConfirmOverwrite = true;
    const FileDialogService::Result answer = FileDialogService::Current().GetSaveFileName(m_owner, r);
    if (!answer.Accepted || answer.FileName.isEmpty())
        return;
    // The dialog asked whether to replace a file there: the file chosen is
    // written, also the document's own that another program changed.
    FileSave(answer.FileName, clsDataAccess::OtherVersion::WriteOver);
}

qint64 clsFileOperation::OtherInstanceHolding(const QString& FileName)
{
    struct stat target;
    if (::stat(QFile::encodeName(FileName).constData(), &target) != 0)
        return 0;
    const pid_t self = ::getpid();
    const QByteArray name = processName(self);
    if (name.isEmpty())
        return 0;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    qint64 opener = 0; // a process of the program that has the file open
    qint64 writer = 0; // one that holds it as its writer (a write lock)
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != 0 || pid == self || processName(pid) != name)
            continue;
        // Only the user's own processes show their open files.
        const QByteArray fdFolder = "/proc/" + QByteArray::number(qint64(pid)) + "/fd";
        DIR* fds = ::opendir(fdFolder.constData());
        if (!fds)
            continue;
        while (const dirent* fd = ::readdir(fds)) {
            if (fd->d_name[0] == '.')
                continue;
            struct stat held;
            if (::stat((fdFolder + '/' + fd->d_name).constData(), &held) != 0 || held.st_dev != target.st_dev
                || held.st_ino != target.st_ino)
                continue;
            if (!opener)
                opener = pid;
            QFile info(QString::fromLatin1("/proc/%1/fdinfo/%2").arg(pid).arg(QLatin1String(fd->d_name)));
            if (info.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : info.readAll().split('\n'))
                    if (line.startsWith("lock:") && line.contains(" WRITE "))
                        writer = pid;
            }
            if (writer)
                break;
        }
        ::closedir(fds);
        if (writer)
            break;
    }
    ::closedir(proc);
    return writer ? writer : opener;
}

QString clsFileOperation::ReadOnlySaveText(const QString& FileName)
{
    QString why;
    QString now;
    // A file that may only be appended to is written over by no one, even
    // once every other opener (another Kel window that opened it read-only
    // as well) has let it go: that alone is the cause.
    if (FileShareLock::IsAppendOnly(FileName))
        why = QStringLiteral("このファイルには追記だけが許可されていて上書きできないため");
    else if (const qint64 holder = OtherInstanceHolding(FileName))
        why = QStringLiteral("別の Kel のウィンドウ (プロセス ID %1) がこのファイルを開いているため").arg(holder);
    else if (FileShareLock::IsReadOnlyFile(FileName))
        why = QStringLiteral("このファイルへの書き込みが許可されていないため");
    else if (QFileInfo::exists(FileName) && !FileShareLock::CanOpenForWrite(FileName))
        why = QStringLiteral("ほかのプログラム (別のユーザーの Kel など) がこのファイルを使用しているため");
    else {
        why = QStringLiteral("開いたときにほかのプログラム (別の Kel など) がこのファイルを使用していたため");
        // The holder has let go since: the document stays read-only as it
        // was opened, and an open of it now writes it.
        now = QStringLiteral("今はこのファイルを使用しているプログラムはありません。もう一度開くと、上書き保存できる状態で開きます。");
    }
    return QLatin1Char('\'') + FileName + QStringLiteral("' は、") + why
           + QStringLiteral("、読み取り専用で開いています。上書き保存はできません。") + now
           + QStringLiteral("\n\n"
                            "変更を残すには、[ファイル] メニューの [名前を付けて保存] で別の名前を付けて保存してください。");
}

bool clsFileOperation::FileSave(const QString& FileName, clsDataAccess::OtherVersion Other)
{
    clsDataDocument* doc = current();
    if (!doc)
        return false;
    // A document opened read-only is not written over its own file: the
    // user hears why it is read-only and how to keep the changes.
    if (doc->DataAccess().ReadOnly() && !doc->DataAccess().NewFile()
        && sameFile(FileName, doc->DataAccess().FileName())) {
        MsgBox(ReadOnlySaveText(doc->DataAccess().FileName()), MessageBoxService::Critical);
        return false;
    }
    bool written = false;
    {
        BusyPointer busy;
        m_progress = nullptr;
        if (ProgressBerShow)
            ProgressBerShow(2, QFileInfo(FileName).fileName(), m_progress);
        // A message of the save (the question whether to write over
        // another program's version, a word on a failure) waits for the
        // user while nothing is being saved: the word that it is goes
        // meanwhile.
        const MessagesAroundStep aside(
            [this] {
                if (ProgressBerAside)
                    ProgressBerAside(true);
            },
            [this] {
                if (ProgressBerAside)
                    ProgressBerAside(false);
            });
        doc->DataAccess().SetProgressBar(m_progress);
        bool cancel = false;
        if (FileSaveBefore)
            FileSaveBefore(FileName, cancel);
        if (cancel) {
            // Storing the model failed: nothing is written, and the document
            // keeps counting as modified.
            doc->DataAccess().SetModified(true);
        } else {
            raiseCloseBefore(FileName);
            bool flag = false;
            m_savingTo = FileName;
            const auto saved = qScopeGuard([this] { m_savingTo.clear(); });
            written = doc->DataAccess().FileSaveAs(FileName, flag, false, true, Other);
        }
        doc->DataAccess().SetProgressBar(nullptr);
        if (written) {
            // An offer of kept edits of this file made on an earlier version
            // then names this save as the program's own.
            modSavedVersions::RecordWritten(m_registry, FileName, doc->DataAccess().KnownVersion(),
                                            doc->DataAccess().ReplacedVersion());
            // The handle knows the file as written: a later save that meets
            // another version asks as any save does.
            doc->DataAccess().SetOtherVersionQuestion(nullptr);
            if (FileSaveAfter)
                FileSaveAfter(FileName);
            if (FileOpenAfter)
                FileOpenAfter(FileName);
        }
        if (ProgressBerHide)
            ProgressBerHide(2, m_progress);
        m_progress = nullptr;
    }
    // Names longer than their field were cut when they were written into
    // the document: the file now holds them cut, which the user hears once.
    if (written) {
        const QString cut = NameCutLog::Message(NameCutLog::Take());
        if (!cut.isEmpty())
            MsgBox(cut, MessageBoxService::Information);
    }
    return written;
}

bool clsFileOperation::SaveCheck(bool* Refused)
{
    if (Refused)
        *Refused = false;
    if (!current())
        return true;
    // A page that cannot store its edits must not keep the document from
    // being closed: the save question still comes, and No drops the edits.
    bool failed = false;
    if (!Refresh(&failed) && !failed) {
        if (Refused)
            *Refused = true;
        return false;
    }
    clsDataDocument* doc = current();
    if (!doc)
        return true;
    if (!doc->DataAccess().Modified())
        return true;
    const QString name = doc->DataAccess().FileName().isEmpty() ? doc->DataAccess().DisplayFileName()
                                                                 : doc->DataAccess().FileTitle();
    const QString prompt = QLatin1Char('\'') + name + QStringLiteral("' ") + QStringLiteral("の内容が変更されています。")
                           + QStringLiteral("\n\n") + QStringLiteral("変更を保存しますか?");
    QPointer<QWidget> focused = QApplication::focusWidget();
    const auto answer = MsgBox(prompt, MessageBoxService::YesNoCancel | MessageBoxService::Exclamation
                                           | MessageBoxService::DefaultButton1,
                               AppTitle());
    bool result = false;
    switch (answer) {
    case MessageBoxService::Yes:
        Save();
        result = current() && !current()->DataAccess().Modified();
        break;
    case MessageBoxService::No: result = true; break;
    default: result = false; break;
    }
    if (focused)
        focused->setFocus();
    return result;
}
