// frmMain: the events of the document file commands, the building model of
// the open document, the caption and the document commands' states, and the
// new document.

#include "app/AppVersion.h"
#include "app/DocumentPage.h"
#include "app/UnseenMessages.h"
#include "app/clsFileOperation.h"
#include "app/frmMain.h"
#include "app/modErrorText.h"
#include "app/modKeptEdits.h"
#include "app/modLeftOverScratch.h"
#include "app/modNewDocument.h"
#include "app/modSavedVersions.h"
#include "app/modUserDataFiles.h"
#include "calc/AutumnSwitch.h"
#include "calc/CurrentIndoorHeatSchedules.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "calc/clsSeriesSets.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsRegistry.h"
#include "data/modDataAccess.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/FileShareLock.h"
#include "platform/FileStepSeam.h"
#include "platform/FileVersion.h"
#include "platform/MessageBoxService.h"
#include "platform/RegularFile.h"
#include "ui/modUtilityFile.h"
#include "ui/modUtilityFormWidgets.h"

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Switches the document's change recording off for a scope.
struct RecordingOff
{
    explicit RecordingOff(clsDataAccess& a) : access(a) { access.SetModifiedEnabled(false); }
    ~RecordingOff() { access.SetModifiedEnabled(true); }
    clsDataAccess& access;
};

// Why a kept file is not found, in words: its folder is missing or cannot
// be entered, or the file is not in it.
QString notFoundCause(const QString& Kept)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(Kept).absolutePath());
    struct stat st
    {
    };
    if (::stat(folder.constData(), &st) != 0)
        return errno == EACCES ? QStringLiteral("フォルダを開く権限がありません")
                               : QStringLiteral("フォルダが見つかりません");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("フォルダが見つかりません");
    if (::access(folder.constData(), X_OK) != 0)
        return QStringLiteral("フォルダを開く権限がありません");
    return QStringLiteral("フォルダにファイルが見つかりません");
}

using modKeptEdits::NotKeptMarkLabel;

// The marks of edits kept nowhere in the temporary folder: the user's own
// empty regular files of that name.
QStringList notKeptMarks(const QString& TempFolder)
{
    QStringList found;
    const QDir temp(TempFolder);
    for (const QString& name :
         temp.entryList({QStringLiteral("*.") + QLatin1String(NotKeptMarkLabel) + QStringLiteral("-*.qvdat")},
                        QDir::Files | QDir::Hidden)) {
        const QString path = temp.absoluteFilePath(name);
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()
            && st.st_size == 0)
            found << path;
    }
    return found;
}

// The document whose edits a log line or a word names.
QString whoseEdits(const QString& Source)
{
    return Source.isEmpty() ? QStringLiteral("新しい文書") : QLatin1Char('\'') + Source + QStringLiteral("' ");
}

// The time a kept file of the edits a record names carries (the record's
// first time); now when it names none.
QDateTime keptTimeOf(const modKeptEdits::Record& Record)
{
    const QDateTime time = QDateTime::fromString(Record.KeptTime(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return time.isValid() ? time : QDateTime::currentDateTime();
}

// The name a kept file of the document's edits begins with: its document's
// (Source, "" for a document never saved).
QString keptBaseName(const QString& Source, const clsDataAccess& Access)
{
    const QString base = QFileInfo(Source.isEmpty() ? Access.FileName() : Source).completeBaseName();
    return base.isEmpty() ? QStringLiteral("物件") : base;
}

// The question of a save of a document's taken kept edits over another
// version than the one they were made on: it says what changed the file
// since then (this program's save in a later run, the offer left for
// later; another program), or that it cannot be told (no right to read it).
QString keptDocumentQuestion(clsRegistry& Registry, const QString& FileName, bool Unreadable)
{
    const QString since = QStringLiteral("この文書の変更 (前回の終了時に残っていたもの) のもとになった内容から");
    const QString keepBoth = QStringLiteral("両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                                            "別の名前を付けて保存してください。\n\n"
                                            "上書き保存しますか?");
    if (Unreadable)
        return QLatin1Char('\'') + FileName + QStringLiteral("' は読み取りが許可されていないため、") + since
               + QStringLiteral("変更されたかどうかを確かめられません。\n\n"
                                "上書き保存すると、ほかのプログラムが保存した内容があれば、この文書の内容で置き換えられます。")
               + keepBoth;
    const modSavedVersions::Writer writer = modSavedVersions::WhoWrote(Registry, FileName);
    if (writer == modSavedVersions::Writer::Another)
        return QLatin1Char('\'') + FileName + QStringLiteral("' は、") + since
               + QStringLiteral("、ほかのプログラムによって変更されています。\n\n"
                                "上書き保存すると、ほかのプログラムが保存した内容は、この文書の内容で置き換えられます。")
               + keepBoth;
    // What the file holds now: another program's write after this
    // program's, or this program's own.
    return QLatin1Char('\'') + FileName + QStringLiteral("' は、") + since + QStringLiteral("、")
           + modSavedVersions::ThisProgramsSaveText(writer) + QStringLiteral("変更されています。\n\n上書き保存すると、")
           + (writer == modSavedVersions::Writer::AnotherAfterThisProgram ? QStringLiteral("ほかのプログラムが保存した内容")
                                                                         : QStringLiteral("その実行で保存した内容"))
           + QStringLiteral("は、この文書の内容で置き換えられます。") + keepBoth;
}

// The kept files of documents' edits in the temporary folder that no list
// names: kept when the settings could not be written (a full disk). The
// per-user data files' kept edits are offered with those files.
QStringList unlistedKeptDocuments(clsRegistry& Registry, const QString& TempFolder)
{
    QStringList found = modKeptEdits::Unlisted(Registry, TempFolder, QStringLiteral("*.unsaved-*.qvdat"));
    found.removeIf([](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        return name.startsWith(QStringLiteral("KelMaster.unsaved-")) || name.startsWith(QStringLiteral("KelUserData.unsaved-"));
    });
    return found;
}

} // namespace

void frmMain::ConnectFileOperation()
{
    clsFileOperation& f = *mclsFileOperation;
    f.FileCloseBefore = [](const QString&) {};
    f.DocumentRelease = [this] { mclsFileOperation_DocumentRelease(); };
    f.FileLoad = [this](const QString& name) { mclsFileOperation_FileLoad(name); };
    f.NoDocument = [this] { ShowNoDocument(); };
    f.FileOpenAfter = [this](const QString& name) { mclsFileOperation_FileOpenAfter(name); };
    f.FileRefresh = [this](bool& cancel) { mclsFileOperation_FileRefresh(cancel); };
    f.FileSaveBefore = [this](const QString& name, bool& cancel) { mclsFileOperation_FileSaveBefore(name, cancel); };
    f.FileSaveAfter = [this](const QString& name) { mclsFileOperation_FileSaveAfter(name); };
    f.OwnerEvent = [this](int) { UpdateCaption(); };
    f.ProgressBerShow = [this](int action, const QString& title, ProgressBar*& progress) {
        if (action == 1)
            progress = &ShowProgressBar(title, QStringLiteral(" を開いています..."));
        else if (action == 2)
            progress = &ShowProgressBar(title, QStringLiteral(" を保存しています..."));
    };
    f.ProgressBerHide = [this](int, ProgressBar*& progress) {
        HideProgressBar();
        progress = nullptr;
    };
    f.ProgressBerAside = [this](bool aside) { SetProgressAside(aside); };
}

void frmMain::mclsFileOperation_DocumentRelease()
{
    // The edits taken from a kept file were saved or given up with it.
    DropKeptDocument();
    m_documentKeptSource.clear();
    m_documentKeptVersion.reset();
    // Nothing built on the document may outlive it.
    CloseDocumentPage();
    DropModel();
    mDocumentPageType = 0;
}

void frmMain::DropModel()
{
    ProjectModel& model = ProjectModel::Current();
    if (model.Rooms)
        model.Rooms->SetLoadConditionData(nullptr);
    CurrentIndoorHeatSchedules = nullptr;
    model.Clear();
}

void frmMain::ShowNoDocument()
{
    CloseDocumentPage();
    DropModel();
    mDocumentPageType = 0;
    UpdateCaption();
    UpdateDocumentMenus();
    SetViewButtons(0);
}

void frmMain::mclsFileOperation_FileOpenAfter(const QString& FileName)
{
    AddRecentFile(FileName, 9);
    if (clsDataDocument* doc = clsDataDocument::Current())
        TempFileInfoAdd(doc->DataAccess().TempFileName());
    UpdateCaption();
    UpdateDocumentMenus();
}

void frmMain::mclsFileOperation_FileRefresh(bool& Cancel)
{
    if (mfrmDocumentPage)
        mfrmDocumentPage->DataUpdate(Cancel);
}

void frmMain::mclsFileOperation_FileLoad(const QString& /*FileName*/)
{
    SetStatusMessage(QStringLiteral("初期設定中..."));
    CloseDocumentPage();
    UpdateCaption();
    UpdateDocumentMenus();
    int page = 0;
    QList<clsDataDocument::HeldText> held;
    try {
        // The texts a document of another tool carries take the form the
        // file stores before anything shows them.
        held = clsDataDocument::Current()->HoldTexts();
        clsDocumentGeneral general;
        page = general.ValueLong(1);
        AutumnSwitch = general.ValueBoolean(212);
        BuildModel();
    } catch (...) {
        // A document whose model cannot be built does not stay open as if it
        // had loaded.
        const QString text = modErrorText::ErrorText(std::current_exception());
        SetStatusMessage(QString());
        DropModel();
        clsDataDocument::SetCurrent(nullptr);
        ShowNoDocument();
        MsgBox(QStringLiteral("文書を読み込めませんでした。\n\n") + text, MessageBoxService::Critical);
        return;
    }
    SetStatusMessage(QString());
    mDocumentPageType = 0;
    ShowDocumentPage(page >= 1 && page <= 8 ? page : 1);
    if (!held.isEmpty())
        MsgBox(clsDataDocument::HeldTextsMessage(held), MessageBoxService::Information);
}

void frmMain::BuildModel()
{
    clsDataDocument& doc = *clsDataDocument::Current();
    ProjectModel& model = ProjectModel::Current();
    DropModel();
    if (!model.ExpressionCalc)
        model.ExpressionCalc = std::make_unique<clsExpressionCalc>();
    try {
        auto schedules = std::make_unique<clsIndoorHeatSchedules>();
        if (doc.FileVersion() < QStringLiteral("4.10.0001") && clsDataMaster::Current())
            schedules->Load(clsDataMaster::Current()->rs室内発熱スケジュール,
                            clsDataMaster::Current()->rs室内発熱スケジュール詳細);
        else
            schedules->Load(doc.rs室内発熱スケジュール, doc.rs室内発熱スケジュール詳細);
        model.IndoorHeatSchedules = std::move(schedules);
        CurrentIndoorHeatSchedules = model.IndoorHeatSchedules.get();

        model.Walls = std::make_unique<clsWalls>();
        model.Walls->Load();

        model.RoomCommons = std::make_unique<clsRoomCommons>();
        model.RoomCommons->Load();
        if (model.RoomCommons->Count() == 0) {
            // The first template does not count as a change.
            RecordingOff off(doc.DataAccess());
            auto common = model.RoomCommons->NewItem();
            model.RoomCommons->Update(common, -1, -1);
            model.RoomCommons->ItemByIndex(1)->SetName(QStringLiteral("共通室内条件(1)"));
        }

        model.Rooms = std::make_unique<clsRooms>();
        model.Rooms->SetExpressionCalc(model.ExpressionCalc.get());
        model.Rooms->SetWalls(model.Walls.get());
        model.Rooms->SetRoomCommons(model.RoomCommons.get());
        model.Rooms->SetMainWindow(this);
        // The sensible-heat factors go in before the rooms: set on loaded
        // rooms, a factor that differs from the collection's start value
        // would flag every room of the document for recalculation, and a
        // reopened document would lose its current results.
        clsDocumentGeneral general;
        model.Rooms->SetInnerSHIncreaseCoefficient(1, general.ValueDouble(205));
        model.Rooms->SetInnerSHIncreaseCoefficient(2, general.ValueDouble(206));
        model.Rooms->Load();

        model.SeriesSets = std::make_unique<clsSeriesSets>();
        model.SeriesSets->SetRooms(model.Rooms.get());
        model.SeriesSets->Load();
    } catch (...) {
        DropModel();
        throw;
    }
}

void frmMain::StoreModel()
{
    ProjectModel& model = ProjectModel::Current();
    clsDataDocument& doc = *clsDataDocument::Current();
    {
        clsDocumentGeneral general;
        general.SetValueLong(1, mDocumentPageType);
    }
    if (model.IndoorHeatSchedules)
        model.IndoorHeatSchedules->Save(doc.rs室内発熱スケジュール, doc.rs室内発熱スケジュール詳細);
    if (model.Walls)
        model.Walls->Save();
    if (model.RoomCommons)
        model.RoomCommons->Save();
    if (model.Rooms)
        model.Rooms->Save();
    if (model.SeriesSets)
        model.SeriesSets->Save();
}

void frmMain::ReloadModel()
{
    const int page = mDocumentPageType;
    CloseDocumentPage();
    try {
        BuildModel();
    } catch (...) {
        const QString text = modErrorText::ErrorText(std::current_exception());
        DropModel();
        clsDataDocument::SetCurrent(nullptr);
        ShowNoDocument();
        MsgBox(QStringLiteral("文書を読み込めませんでした。\n\n") + text, MessageBoxService::Critical);
        return;
    }
    mDocumentPageType = 0;
    ShowDocumentPage(page >= 1 && page <= 8 ? page : 1);
}

void frmMain::mclsFileOperation_FileSaveBefore(const QString& /*FileName*/, bool& Cancel)
{
    try {
        StoreModel();
        // A text written through the model in a form the file cannot store
        // is stored as the file holds it, and the window shows it so once
        // the file is written.
        m_heldTextsAtSave = clsDataDocument::Current()->HoldTexts();
    } catch (...) {
        // A store that fails aborts the save; the document stays modified.
        Cancel = true;
        MsgBox(QStringLiteral("文書を保存できませんでした。\n\n") + modErrorText::ErrorText(std::current_exception()),
               MessageBoxService::Critical);
    }
}

void frmMain::mclsFileOperation_FileSaveAfter(const QString& FileName)
{
    DropKeptDocument();
    m_documentKeptSource.clear();
    m_documentKeptVersion.reset();
    UpdateCaption();
    if (const QList<clsDataDocument::HeldText> held = std::exchange(m_heldTextsAtSave, {}); !held.isEmpty()) {
        ReloadModel();
        MsgBox(clsDataDocument::HeldTextsMessage(held), MessageBoxService::Information);
    }
    {
        clsDocumentGeneral general;
        const qint32 area = general.ValueLong(102);
        m_registry.SaveFormSettingLong(nullptr, QStringLiteral("LastAreaPointID"), area, true,
                                       QString::fromUtf8("設計条件"));
    }
    AddRecentFile(FileName, 9);
}

void frmMain::UpdateCaption()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc) {
        setWindowTitle(AppVersion::Title());
        return;
    }
    const clsDataAccess& a = doc->DataAccess();
    QString name = a.FileName().isEmpty() || a.NewFile() ? a.DisplayFileName() : a.FileTitle();
    if (a.NewFile() && name.contains(QLatin1Char('/')))
        name = name.section(QLatin1Char('/'), -1);
    const QFontMetricsF metrics(font());
    name = modUtilityFile::FitPathToWidth(name, metrics, 400);
    if (a.ReadOnly())
        name += QStringLiteral(" [読み取り専用]");
    setWindowTitle(name + QStringLiteral(" - ") + AppVersion::Title());
}

void frmMain::UpdateDocumentMenus()
{
    const bool open = clsDataDocument::Current() != nullptr;
    const bool canPrint = open && m_services.PrintDialog != nullptr;
    for (const char* name : {"mnuFileSave", "mnuFileSaveAs", "mnuFilePrintPreview", "mnuFileExportFileOutput",
                             "mnuFileExportPrintExcelBook", "mnuFileProperty"}) {
        QAction* a = Action(QString::fromLatin1(name));
        if (a && a->isEnabled() != open)
            a->setEnabled(open);
    }
    if (QAction* print = Action(QStringLiteral("mnuFilePrint")); print && print->isEnabled() != canPrint)
        print->setEnabled(canPrint);
    auto follow = [this](const char* button, const char* item) {
        QAction* b = Action(QStringLiteral("tlbToolBar/") + QLatin1String(button));
        QAction* i = Action(QString::fromLatin1(item));
        if (b && i && b->isEnabled() != i->isEnabled())
            b->setEnabled(i->isEnabled());
    };
    follow("Save", "mnuFileSave");
    follow("Print", "mnuFilePrint");
    for (int i = 1; i <= 8; ++i) {
        if (QAction* b = Action(QStringLiteral("tlbView/K%1").arg(i)); b && b->isEnabled() != open)
            b->setEnabled(open);
        if (QAction* m = Action(QStringLiteral("mnuViewDocumentPage(%1)").arg(i)); m && m->isEnabled() != open)
            m->setEnabled(open);
    }
}

bool frmMain::NewDocument()
{
    if (!mclsFileOperation->SaveCheck())
        return false;
    clsDataMaster* master = clsDataMaster::Current();
    modUtilityForm::SetMousePointer(11);
    auto document = std::make_unique<clsDataDocument>();
    if (!document->DataAccess().FileOpen(mclsFileOperation->NewFileName(), true, false, QString())) {
        modUtilityForm::SetMousePointer(0);
        return false;
    }
    // The new document is filled before it replaces the open one: when the
    // filling fails half-way, it is discarded and the open document stays.
    try {
        if (!master)
            throw std::runtime_error("マスターデータが開かれていません。");
        modNewDocument::InitNewDocument(*document, *master, clsDataUser::Current());
    } catch (...) {
        const QString text = modErrorText::ErrorText(std::current_exception());
        document.reset();
        modUtilityForm::SetMousePointer(0);
        MsgBox(QStringLiteral("新しい文書を作成できませんでした。\n\n") + text, MessageBoxService::Critical);
        return false;
    }
    if (clsDataDocument::Current())
        mclsFileOperation_DocumentRelease();
    clsDataDocument::SetCurrent(std::move(document));
    modUtilityForm::SetMousePointer(0);
    return true;
}

void frmMain::NewDocumentLoad()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc)
        return;
    const QString name = doc->DataAccess().NewFile() ? QString() : doc->DataAccess().FileName();
    mclsFileOperation_FileOpenAfter(name);
    mclsFileOperation_FileLoad(name);
}

void frmMain::mnuFileNew_Click()
{
    if (NewDocument())
        NewDocumentLoad();
}

bool frmMain::KeepDocumentEdits(QString* Kept, QStringList* NotStored)
{
    if (Kept)
        Kept->clear();
    if (NotStored)
        NotStored->clear();
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc)
        return true;
    // The page's and the model's edits go into the working copy first, as
    // before a save, but the page stores all it can: an entry it refuses
    // stays at its earlier value (said in the log) and holds back none of
    // the others. When storing fails, what the working copy holds is kept.
    bool refused = false;
    {
        UnseenMessages logged(UnseenMessages::Log::Yes);
        try {
            if (mfrmDocumentPage) {
                for (const QString& entry : mfrmDocumentPage->StoreAllItCan()) {
                    qWarning().noquote() << QStringLiteral("'") + entry
                                                + QStringLiteral("' の入力は保存できないため、前の値のまま残しました。");
                    refused = true;
                }
            }
        } catch (...) {
            const QString line = QStringLiteral("ページの入力を保存できませんでした。")
                                 + modErrorText::ErrorText(std::current_exception());
            qWarning().noquote() << line;
            if (NotStored)
                *NotStored << line;
            refused = true;
        }
    }
    try {
        StoreModel();
    } catch (...) {
        const QString line =
            QStringLiteral("文書の内容を保存できませんでした。") + modErrorText::ErrorText(std::current_exception());
        qWarning().noquote() << line;
        if (NotStored)
            *NotStored << line;
    }
    clsDataAccess& access = doc->DataAccess();
    // A page that held back an entry held edits: what the working copy
    // holds is kept even when nothing was marked modified.
    if (refused)
        access.SetModified(true);
    if (!access.Modified())
        return true;
    // A new document that holds the kept edits of a file that was not there
    // at the start keeps them as that file's edits.
    const QString source = access.NewFile() ? m_documentKeptSource : access.FileName();
    // The version of it the edits were made on, which the save after they
    // are taken compares the file with.
    const std::optional<FileVersion> version = access.NewFile() ? m_documentKeptVersion : access.KnownVersion();
    const QString whose = whoseEdits(source);
    const QString base = keptBaseName(source, access);
    // Beside the document only while the document itself is there: its
    // folder is never made again, since a folder that is missing may be the
    // user's moved elsewhere, and a share that dropped leaves its mount
    // point, an empty folder on the local disk that the share hides again
    // once it is back. The per-user folder takes the kept file then, as it
    // takes a new document's; when it cannot (full, read-only), the home
    // folder and last the temporary folder, where a user finds it too. The
    // next start's offer names where it is.
    const QString userFolder = UserDataFolder();
    QStringList folders;
    if (!source.isEmpty() && QFileInfo(source).isFile())
        folders << QFileInfo(source).absolutePath();
    folders << userFolder << QDir::homePath() << m_registry.TempFolder();
    folders.removeAll(QString());
    for (QString& folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    const QDateTime now = QDateTime::currentDateTime();
    // After a keep of this run that failed, the kept file carries that
    // keep's time, which each record of these edits holds: a start that
    // finds one of them still there (the full disk refused its removal)
    // knows by it that these edits were kept.
    const QDateTime stamp = m_documentNotKept.isEmpty() ? now : keptTimeOf(m_documentNotKept.first());
    // Why each place tried did not take it, one line a place.
    QStringList why;
    for (const QString& folder : std::as_const(folders)) {
        // The per-user folder is the program's own: made when missing.
        if (folder == QDir::cleanPath(userFolder) && !QDir().mkpath(folder)) {
            why << QLatin1Char('\'') + folder + QStringLiteral("' を作成できません。");
            continue;
        }
        int error = 0;
        const QString keep = modUserDataFiles::CreateKeepFile(folder, QDir(folder).filePath(base + QStringLiteral(".qvdat")),
                                                              QStringLiteral("unsaved"), stamp, &error);
        if (keep.isEmpty()) {
            why << QLatin1Char('\'') + folder + QStringLiteral("' にファイルを作成できません。")
                       + (error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString());
            continue;
        }
        try {
            access.WriteCopy(keep);
        } catch (...) {
            why << modErrorText::ErrorText(std::current_exception());
            QFile::remove(keep);
            continue;
        }
        modKeptEdits::Add(m_registry, modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, keep, source, version));
        // Where, and why not in the places before it.
        why.prepend(whose + QStringLiteral("の保存されていない変更を '") + keep + QStringLiteral("' に残しました。"));
        qWarning().noquote() << why.join(QLatin1Char('\n'));
        if (Kept)
            *Kept = keep;
        return true;
    }
    // No place took them: the log and a record of the settings (one
    // short value, which fits where no file did, or is absent) say so, so
    // that the next start names the document and why. The records of
    // earlier keeps of this run that failed as well give way to this one,
    // which holds the first one's time. An unattended close goes on to keep
    // the working copy itself (KeepWorkingCopyInstead), whose log line then
    // says where they went.
    if (m_closeRequest != CloseRequest::Unattended)
        qWarning().noquote() << whose + QStringLiteral("の保存されていない変更を残せませんでした。\n")
                                    + why.join(QLatin1Char('\n'));
    const QString time = now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    modKeptEdits::Record record = modKeptEdits::Record::NotKeptAt(time, source, why.join(QLatin1Char('\n')));
    if (!m_documentNotKept.isEmpty()) {
        record.First = m_documentNotKept.first().KeptTime();
        modKeptEdits::RemoveNotKept(m_registry, m_documentNotKept);
    }
    // A record of the same second is the same record.
    m_documentNotKept.removeIf([&](const modKeptEdits::Record& r) { return r.Identifies(record); });
    m_documentNotKept << record;
    modKeptEdits::AddNotKept(m_registry, record);
    return false;
}

void frmMain::KeepWorkingCopyInstead()
{
    clsDataDocument* doc = clsDataDocument::Current();
    if (!doc)
        return;
    clsDataAccess& access = doc->DataAccess();
    const QString copy = access.TempFileName();
    const modKeptEdits::Record record = m_documentNotKept.value(m_documentNotKept.size() - 1);
    const QString source = record.Source;
    const QString folder = copy.isEmpty() ? m_registry.TempFolder() : QFileInfo(copy).absolutePath();
    const QString base = QDir(folder).filePath(keptBaseName(source, access) + QStringLiteral(".qvdat"));
    // The kept file and the mark carry the time of the run's first record of
    // these edits, which each of their records holds: a start that finds
    // one still there (the full disk refused its removal) knows by it that
    // these edits were kept.
    const QDateTime when = keptTimeOf(record);
    // The places that refused a copy, then where the edits went: one log
    // message.
    QStringList lines = record.Why.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString keep;
    if (copy.isEmpty()) {
        lines << QStringLiteral("作業用コピーがありません。");
    } else {
        int error = 0;
        keep = modUserDataFiles::CreateKeepFile(folder, base, QStringLiteral("unsaved"), when, &error);
        if (keep.isEmpty()) {
            lines << QLatin1Char('\'') + folder + QStringLiteral("' にファイルを作成できません。")
                         + (error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString());
        } else {
            try {
                access.KeepWorkingCopy(keep);
            } catch (...) {
                lines << modErrorText::ErrorText(std::current_exception());
                QFile::remove(keep);
                keep.clear();
            }
        }
    }
    if (keep.isEmpty()) {
        lines << whoseEdits(source) + QStringLiteral("の保存されていない変更を残せませんでした。");
        qWarning().noquote() << lines.join(QLatin1Char('\n'));
        // An empty file beside the working copy, which needs no room, tells
        // the next start that these edits were lost, should the settings
        // not have taken the record either.
        modUserDataFiles::CreateKeepFile(folder, base, QString::fromLatin1(NotKeptMarkLabel), when);
        return;
    }
    const std::optional<FileVersion> version = access.NewFile() ? m_documentKeptVersion : access.KnownVersion();
    modKeptEdits::Add(m_registry, modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, keep, source, version));
    lines << whoseEdits(source) + QStringLiteral("の保存されていない変更を、作業用コピーの名前を変えて '") + keep
                 + QStringLiteral("' に残しました。");
    qWarning().noquote() << lines.join(QLatin1Char('\n'));
    // The record that they were kept nowhere, and a kept file they were
    // taken from, go: this one holds them all.
    DropKeptDocument();
}

void frmMain::DropKeptDocument()
{
    if (!m_documentNotKept.isEmpty()) {
        modKeptEdits::RemoveNotKept(m_registry, m_documentNotKept);
        m_documentNotKept.clear();
    }
    if (m_documentKeptTaken.isEmpty())
        return;
    // A journal beside it (left when it was read while another program
    // held it) belongs to it alone, and goes with it; while the file
    // stays, so does its journal.
    // Only the user's own regular file goes; anything else in its place is
    // left as it is.
    const RegularFile::Removal removal = RegularFile::RemoveOwn(
        m_documentKeptTaken, [this] { FileStepSeam::Reach(FileStepSeam::Step::Remove, m_documentKeptTaken); });
    if (removal == RegularFile::Removal::NotOwn)
        qWarning().noquote() << RegularFile::NotOwnRegularText(m_documentKeptTaken);
    if (removal == RegularFile::Removal::Removed || removal == RegularFile::Removal::Missing) {
        const QString journal = DaoDatabase::JournalName(m_documentKeptTaken);
        RegularFile::RemoveOwn(journal, [&] { FileStepSeam::Reach(FileStepSeam::Step::Remove, journal); });
    }
    modKeptEdits::Remove(m_registry, modKeptEdits::DocumentValueName, m_documentKeptTaken);
    m_documentKeptTaken.clear();
}

void frmMain::OfferKeptDocuments()
{
    // A save killed at its question left its edits packed in its scratch
    // file beside the file it saved (modLeftOverScratch), which a start
    // takes as kept edits only where it may write that file: on a file
    // system mounted read-only, or without the right to write it, it waits
    // for a start that can, and each start until then says where the edits
    // are and why they are not offered.
    for (const modDataAccess::WaitingScratch& r : modLeftOverScratch::WaitingScratches(m_registry)) {
        if (closeRequested())
            return;
        struct stat st;
        if (!QFileInfo(r.Scratch).fileName().startsWith(QStringLiteral("~~~"))
            || ::lstat(QFile::encodeName(r.Scratch).constData(), &st) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::getuid() || !FileShareLock::IsReadOnlyFile(r.Scratch))
            continue;
        const QString folder = QFileInfo(r.Scratch).absolutePath();
        struct statvfs fs;
        const bool mountedReadOnly =
            ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
        const QString why = mountedReadOnly
                                ? QStringLiteral("'") + folder + QStringLiteral("' が読み取り専用でマウントされたファイルシステムにあるため")
                                : QStringLiteral("このファイルには書き込みが許可されていないため");
        MsgBox(QLatin1Char('\'') + r.FileName + QStringLiteral("' の保存の途中で終了した実行の変更が '") + r.Scratch
                   + QStringLiteral("' に残っていますが、") + why
                   + QStringLiteral("、いまは開けません。このファイルはそのまま残り、書き込めるようになった後の起動時に、"
                                    "この内容で開くかどうかお尋ねします。"),
               MessageBoxService::Exclamation);
    }
    modKeptEdits::SayUnreadable(m_registry);
    const char* list = modKeptEdits::DocumentValueName;
    QList<modKeptEdits::Record> offered;
    QStringList foreign;
    QStringList notFound;
    QStringList notFoundLines;
    QStringList notOwn;
    const QDir temp(m_registry.TempFolder());
    // Whether a file not found may come back with a drive or a share.
    bool reconnect = false;
    for (const modKeptEdits::Record& entry : modKeptEdits::List(m_registry, list)) {
        // Only files that KeepDocumentEdits makes are opened or deleted; an
        // entry of any other file (the settings are the user's to edit) is
        // dropped.
        const QFileInfo kept(entry.File);
        const QString name = kept.fileName();
        if (!name.contains(QStringLiteral(".unsaved-")) || !name.endsWith(QStringLiteral(".qvdat"))) {
            foreign << entry.File;
        } else if (RegularFile::Exists(entry.File) && !RegularFile::IsOwnRegular(entry.File)) {
            // Another user's file under the name (in a folder every user
            // may write), or a link: named, its entry dropped, the file
            // left as it is.
            notOwn << RegularFile::NotOwnRegularText(entry.File);
            foreign << entry.File;
        } else if (kept.isFile()) {
            offered.prepend(entry);
        } else if (QDir(QFileInfo(entry.File).absolutePath()) == temp) {
            // The temporary folder is emptied by a restart (or a cleaner):
            // no drive gives such a file back.
            notFound << entry.File;
            notFoundLines << QLatin1Char('\'') + entry.File
                                 + QStringLiteral("' (一時フォルダからなくなっています。再起動などで一時フォルダが空にされると、"
                                                  "そこに残したファイルは失われます)");
        } else {
            // Not found is no proof of deletion: a removed stick, a renamed
            // folder, an unmounted share (whose mount point stays, empty)
            // give the file back later. The user says whether to forget it.
            notFound << entry.File;
            notFoundLines << QLatin1Char('\'') + entry.File + QStringLiteral("' (") + notFoundCause(entry.File)
                                 + QLatin1Char(')');
            reconnect = true;
        }
    }
    // All in one change of the record, however many.
    modKeptEdits::RemoveAll(m_registry, list, foreign);
    if (!notOwn.isEmpty())
        MsgBox(QStringLiteral("前回の終了時に保存されていなかった変更を残したファイルとして記録されていた次のファイルは、開きません。\n\n")
                   + notOwn.join(QLatin1Char('\n')),
               MessageBoxService::Exclamation);
    // Kept when no list could be written: found in the temporary folder.
    const QStringList unlisted = unlistedKeptDocuments(m_registry, m_registry.TempFolder());
    // Each entry is made in place and given its file, the last found first:
    // a temporary entry moved into the list makes an optimizing compiler
    // take its empty version for one read uninitialized.
    {
        QList<modKeptEdits::Record> found(unlisted.size());
        for (qsizetype i = 0; i < unlisted.size(); ++i)
            found[unlisted.size() - 1 - i].File = unlisted[i];
        offered = found + offered;
    }
    // Edits a run could keep nowhere: named once, with why, from the
    // records, and from the marks a run left when the settings may not
    // have taken its record (one a record names is not named twice). A
    // record whose edits a kept file of its time holds (the full disk
    // refused the record's removal once the working copy was kept) is
    // not named: it goes. A record or a mark stays when a close request
    // answered the word unseen.
    QStringList keptNames;
    for (const modKeptEdits::Record& entry : std::as_const(offered))
        keptNames << QFileInfo(entry.File).fileName();
    const auto keptAtItsTime = [&](const modKeptEdits::Record& r) {
        const QDateTime time = QDateTime::fromString(r.KeptTime(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        if (!time.isValid())
            return false;
        const QString stamp = QStringLiteral(".unsaved-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QString base = r.Source.isEmpty() ? QString() : QFileInfo(r.Source).completeBaseName();
        return std::any_of(keptNames.begin(), keptNames.end(), [&](const QString& name) {
            return base.isEmpty() ? name.contains(stamp) : name.startsWith(base + stamp);
        });
    };
    QList<modKeptEdits::Record> lost =
        modKeptEdits::NotKeptList(m_registry);
    QList<modKeptEdits::Record> superseded;
    for (const modKeptEdits::Record& r : std::as_const(lost))
        if (keptAtItsTime(r))
            superseded << r;
    lost.removeIf(keptAtItsTime);
    const QStringList marks = notKeptMarks(m_registry.TempFolder());
    QStringList lostLines;
    for (const modKeptEdits::Record& r : std::as_const(lost))
        lostLines << whoseEdits(r.Source) + QStringLiteral("の変更 (") + r.Time + QStringLiteral(")\n") + r.Why;
    for (const QString& mark : marks) {
        const QString name = QFileInfo(mark).fileName();
        const qsizetype at = name.indexOf(QLatin1Char('.') + QLatin1String(NotKeptMarkLabel) + QLatin1Char('-'));
        const QString time = QDateTime::fromString(name.mid(at + 9, 15), QStringLiteral("yyyyMMdd-HHmmss"))
                                 .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        // A per-user data file's mark names that file, as its record does.
        const QString base = name.left(at);
        const bool dataFile = base + QStringLiteral(".qvdat") == QLatin1String(modUserDataFiles::MasterFileName)
                              || base + QStringLiteral(".qvdat") == QLatin1String(modUserDataFiles::UserDataFileName);
        if (std::any_of(lost.begin(), lost.end(), [&](const modKeptEdits::Record& r) {
                return (r.Time == time || r.KeptTime() == time)
                       && (r.Source.isEmpty() ? !dataFile : QFileInfo(r.Source).completeBaseName() == base);
            }))
            continue;
        QString whose = QStringLiteral("文書 '") + base + QStringLiteral("' ");
        for (const char* data : {modUserDataFiles::MasterFileName, modUserDataFiles::UserDataFileName})
            if (base + QStringLiteral(".qvdat") == QLatin1String(data))
                whose = QLatin1Char('\'') + QDir(UserDataFolder()).filePath(QLatin1String(data)) + QStringLiteral("' ");
        lostLines << whose + QStringLiteral("の変更 (") + time
                         + QStringLiteral(")\n残せる場所も、その記録を書き込む場所もありませんでした。");
    }
    if (!lostLines.isEmpty()) {
        MsgBox(QStringLiteral("前回、保存されていなかった次の変更は、残せませんでした。\n\n")
                   + lostLines.join(QStringLiteral("\n\n")),
               MessageBoxService::Exclamation);
    }
    if (!closeRequested()) {
        if (!lost.isEmpty() || !superseded.isEmpty())
            modKeptEdits::RemoveNotKept(m_registry, lost + superseded);
        for (const QString& mark : marks)
            QFile::remove(mark);
    }
    if (!notFound.isEmpty()) {
        const QString these = notFound.size() == 1 ? QStringLiteral("このファイル") : QStringLiteral("これらのファイル");
        const auto answer = MsgBox(
            QStringLiteral("前回の終了時に保存されていなかった変更を残したファイルが見つからないため、開けません。\n\n")
                + modKeptEdits::FileLines(notFoundLines)
                + (reconnect ? QStringLiteral("\n\n取り外したドライブやネットワーク上の場所にあるときは、つなぎ直してから起動すると開けます。")
                             : QString())
                + QStringLiteral("\n\n")
                + these
                + QStringLiteral("の記録を消しますか?\n(はい: 記録を消し、次回からはお尋ねしません。ファイルは削除しません。"
                                 "\nいいえ: 記録を残し、次回の起動時にもう一度お尋ねします。)"),
            MessageBoxService::YesNo | MessageBoxService::Exclamation | MessageBoxService::DefaultButton2);
        if (answer == MessageBoxService::Yes)
            modKeptEdits::RemoveAll(m_registry, list, notFound);
    }
    const auto timeOf = [](const modKeptEdits::Record& entry) {
        return QFileInfo(entry.File).lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    };
    // Another instance, or another program, has the document open (even
    // only to read it): the edits wait for a start at which it is free, and
    // one word says so.
    {
        QList<modKeptEdits::Record> held;
        offered.removeIf([&](const modKeptEdits::Record& entry) {
            const bool isHeld = !entry.Source.isEmpty() && QFileInfo(entry.Source).isFile()
                                && !FileShareLock::IsReadOnlyFile(entry.Source)
                                && !FileShareLock::CanOpenForWrite(entry.Source);
            if (isHeld)
                held << entry;
            return isHeld;
        });
        if (closeRequested())
            return;
        if (held.size() == 1) {
            const modKeptEdits::Record& entry = held.first();
            MsgBox(QStringLiteral("前回の終了時に保存されていなかった '") + entry.Source + QStringLiteral("' の変更 (")
                       + timeOf(entry) + QStringLiteral(") が '") + entry.File + QStringLiteral("' に残っていますが、'")
                       + entry.Source
                       + QStringLiteral("' はいま、ほかの Kel かほかのプログラムが使用しているため開けません。"
                                        "このファイルはそのまま残り、使用が終わった後の起動時に、この内容で開くかどうかお尋ねします。"),
                   MessageBoxService::Exclamation);
        } else if (!held.isEmpty()) {
            QStringList lines;
            for (const modKeptEdits::Record& entry : std::as_const(held))
                lines << QLatin1Char('\'') + entry.Source + QStringLiteral("' の変更 (") + timeOf(entry)
                             + QStringLiteral("): '") + entry.File + QLatin1Char('\'');
            MsgBox(QStringLiteral("前回の終了時に保存されていなかった次の %1 個の変更が残っていますが、どの文書もいま、"
                                  "ほかの Kel かほかのプログラムが使用しているため開けません。これらのファイルはそのまま残り、"
                                  "使用が終わった後の起動時に、この内容で開くかどうかお尋ねします。\n\n")
                           .arg(held.size())
                       + modKeptEdits::FileLines(lines),
                   MessageBoxService::Exclamation);
        }
    }
    // Many kept files are offered first in one box that lists them: いいえ
    // and キャンセル there answer for all of them, and はい goes on to a
    // box each, the newest first.
    if (offered.size() > modKeptEdits::OfferedOneByOneAtMost) {
        if (closeRequested())
            return;
        QStringList lines;
        QStringList files;
        for (const modKeptEdits::Record& entry : std::as_const(offered)) {
            const QString what = entry.Source.isEmpty() ? QStringLiteral("新しい文書の内容")
                                                        : QLatin1Char('\'') + entry.Source + QStringLiteral("' の変更");
            lines << what + QStringLiteral(" (") + timeOf(entry) + QStringLiteral("): '") + entry.File + QLatin1Char('\'');
            files << entry.File;
        }
        const auto answer = MsgBox(
            QStringLiteral("前回の終了時に保存されていなかった次の %1 個の変更が、それぞれのファイルに残っています。\n\n")
                    .arg(offered.size())
                + modKeptEdits::FileLines(lines)
                + QStringLiteral("\n\nこれらの変更を開くかどうか、1 つずつお尋ねしますか?\n(") + modKeptEdits::ManyAnswersText()
                + QLatin1Char(')'),
            MessageBoxService::YesNoCancel | MessageBoxService::Question);
        if (closeRequested())
            return;
        if (answer == MessageBoxService::No) {
            QStringList held = files;
            for (const QString& kept : std::as_const(files))
                held << DaoDatabase::JournalName(kept);
            const RegularFile::Hold hold(held);
            modKeptEdits::SetAllDeclinedAside(m_registry, list, files);
        }
        if (answer != MessageBoxService::Yes)
            return;
    }
    for (const modKeptEdits::Record& entry : offered) {
        // A close request ends the offers: the kept files stay offered.
        if (closeRequested())
            return;
        const bool saved = !entry.Source.isEmpty() && QFileInfo(entry.Source).isFile();
        const QString time = timeOf(entry);
        const bool nameless = unlisted.contains(entry.File);
        QString what = entry.Source.isEmpty() ? QStringLiteral("新しい文書の内容")
                                              : QLatin1Char('\'') + entry.Source + QStringLiteral("' の変更");
        QString yes = QStringLiteral("この内容で開きます。保存すると、保存されている内容を置き換えます。");
        if (nameless) {
            // Only its name says whose edits they are.
            const QString name = QFileInfo(entry.File).fileName();
            what = QStringLiteral("文書 '") + name.left(name.indexOf(QStringLiteral(".unsaved-"))) + QStringLiteral("' の変更");
            yes = QStringLiteral("元の文書の場所は記録できなかったため、新しい文書として開きます。"
                                 "元の文書に残すには、名前を付けて保存してください。");
        } else if (!saved) {
            // A document on a share that is away, or a stick removed, is
            // there again once it is connected.
            yes = entry.Source.isEmpty()
                      ? QStringLiteral("新しい文書として開きます。")
                      : QLatin1Char('\'') + entry.Source
                            + QStringLiteral("' が見つからないため、新しい文書として開きます。"
                                             "取り外したドライブやネットワーク上の場所にあるときは、つなぎ直してから起動すると、'")
                            + entry.Source + QStringLiteral("' として開けます。");
        } else if (FileShareLock::IsReadOnlyFile(entry.Source)) {
            // The document opens read-only: a save cannot replace it.
            yes = QStringLiteral("この内容で開きます。'") + entry.Source
                  + QStringLiteral("' には書き込めないため、読み取り専用で開きます。変更を残すには、別の名前を付けて保存してください。");
        } else if (entry.Version) {
            // The document no longer holds the version the edits were made
            // on (another program saved it since), or cannot be read to
            // tell: the save asks before it writes over it.
            const FileVersion::Look look = entry.Version->LookAt(entry.Source);
            const modSavedVersions::Writer writer = look == FileVersion::Look::Changed
                                                        ? modSavedVersions::WhoWrote(m_registry, entry.Source)
                                                        : modSavedVersions::Writer::Another;
            if (writer != modSavedVersions::Writer::Another)
                yes = QStringLiteral("この内容で開きます。保存されている内容は、この変更のもとになった内容から、")
                      + modSavedVersions::ThisProgramsSaveText(writer)
                      + QStringLiteral("変更されているため、保存するときに上書きするかどうかをお尋ねします。");
            else if (look == FileVersion::Look::Changed)
                yes = QStringLiteral("この内容で開きます。保存されている内容は、この変更のもとになった内容からほかのプログラムによって"
                                     "変更されているため、保存するときに上書きするかどうかをお尋ねします。");
            else if (look == FileVersion::Look::Unreadable)
                yes = QStringLiteral("この内容で開きます。'") + entry.Source
                      + QStringLiteral("' は読み取りが許可されていないため、この変更のもとになった内容のままかどうかを確かめられません。"
                                       "保存するときに上書きするかどうかをお尋ねします。");
        } else {
            // Kept by an earlier version of the program, which recorded no
            // version: whether the document changed since cannot be told,
            // and the save asks.
            yes = QStringLiteral("この内容で開きます。この変更のもとになった内容は記録されていないため、"
                                 "保存するときに上書きするかどうかをお尋ねします。");
        }
        const auto answer =
            MsgBox(QStringLiteral("前回の終了時に保存されていなかった") + what + QStringLiteral(" (") + time
                       + QStringLiteral(") が '") + entry.File
                       + QStringLiteral("' に残っています。\n\nこの内容で開きますか?\n(はい: ") + yes
                       + QLatin1Char('\n') + modKeptEdits::DeclineAnswersText() + QLatin1Char(')'),
                   MessageBoxService::YesNoCancel | MessageBoxService::Question);
        // A close request answered the box (with the close's No): the user
        // did not choose, and the kept file stays offered.
        if (closeRequested())
            return;
        // No sets the kept file aside for good; Cancel (a box nobody sees
        // too) leaves it offered at the next start. Either acts only on the
        // user's own regular file, as it is now.
        if (answer != MessageBoxService::Yes && answer != MessageBoxService::No)
            continue;
        if (RegularFile::Exists(entry.File) && !RegularFile::IsOwnRegular(entry.File)) {
            MsgBox(RegularFile::NotOwnRegularText(entry.File), MessageBoxService::Exclamation);
            continue;
        }
        if (answer == MessageBoxService::No) {
            const RegularFile::Hold held({entry.File, DaoDatabase::JournalName(entry.File)});
            modKeptEdits::SetDeclinedAside(m_registry, list, entry.File);
            continue;
        }
        bool opened = false;
        // Whether the kept file's own content kept it from opening (else the
        // cause lies elsewhere: the temporary folder, another Kel).
        bool damaged = false;
        if (saved) {
            opened = mclsFileOperation->FileOpen(entry.Source, entry.File, entry.Version);
            damaged = !opened && mclsFileOperation->LastOpenFailure() == clsDataAccess::Failure::Damaged;
        } else {
            modUtilityForm::SetMousePointer(11);
            auto document = std::make_unique<clsDataDocument>();
            QString copy;
            try {
                copy = WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), m_registry.TempFolder());
                modDataAccess::CopyOwnFile(entry.File, copy);
            } catch (const DaoError& e) {
                if (!copy.isEmpty())
                    WorkingCopyOwner::Remove(copy);
                copy.clear();
                if (!closeRequested())
                    MsgBox(e.Description(), MessageBoxService::Critical);
            }
            if (!copy.isEmpty()) {
                opened = document->DataAccess().FileOpen(mclsFileOperation->NewFileName(), true, false, copy);
                damaged = !opened && document->DataAccess().LastFailure() == clsDataAccess::Failure::Damaged;
                if (opened) {
                    clsDataDocument::SetCurrent(std::move(document));
                    NewDocumentLoad();
                    opened = clsDataDocument::Current() != nullptr;
                } else if (QFileInfo::exists(copy)) {
                    WorkingCopyOwner::Remove(copy);
                }
            }
            modUtilityForm::SetMousePointer(0);
        }
        if (opened) {
            clsDataDocument::Current()->DataAccess().SetModified(true);
            if (saved)
                clsDataDocument::Current()->DataAccess().SetOtherVersionQuestion(
                    [this](const QString& FileName, bool Unreadable) {
                        return keptDocumentQuestion(m_registry, FileName, Unreadable);
                    });
            m_documentKeptTaken = entry.File;
            // Opened as a new document: its edits still belong to the file.
            if (!saved) {
                m_documentKeptSource = entry.Source;
                m_documentKeptVersion = entry.Version;
            }
            UpdateCaption();
            return;
        }
        // A close request ended its wait on a held file: no word, as the
        // start ends; the kept file stays offered.
        if (closeRequested())
            return;
        const QString journal = DaoDatabase::JournalName(entry.File);
        if (damaged) {
            // Its content cannot be read: it is set aside beside where it
            // is, and not offered again. With the journal of a write to it
            // that did not end (which may be what is damaged), the user is
            // asked first; else both stay as they are and are offered again.
            const bool withJournal = QFileInfo::exists(journal);
            const QString lead =
                withJournal ? QLatin1Char('\'') + entry.File + QStringLiteral("' は、その内容か、そばにある '") + journal
                                  + QStringLiteral("' (書きかけの変更の記録) が壊れているため開けませんでした。")
                            : QLatin1Char('\'') + entry.File + QStringLiteral("' は内容が壊れているため開けませんでした。");
            const RegularFile::Hold held({entry.File, journal});
            if (modKeptEdits::SetDamagedAside(entry.File, lead, withJournal))
                modKeptEdits::Remove(m_registry, list, entry.File);
        } else {
            // The cause was said by the open and lies outside the kept file:
            // it is offered again.
            MsgBox(QLatin1Char('\'') + entry.File
                       + QStringLiteral("' は開けませんでしたが、そのまま残ります。次回の起動時にもう一度お尋ねします。"),
                   MessageBoxService::Exclamation);
        }
        return;
    }
}
