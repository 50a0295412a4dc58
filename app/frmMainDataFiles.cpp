// frmMain: the per-user data files (master and user data) and the records of
// temporary working copies.

#include "app/AppVersion.h"
#include "app/frmMain.h"
#include "app/modUserDataFiles.h"
#include "data/TempFileRecords.h"
#include "data/clsDataAccess.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "data/modDataAccess.h"
#include "platform/DaoError.h"
#include "platform/MessageBoxService.h"
#include "ui/modUtilityFormWidgets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

namespace {

// A per-user file that is missing; a copy that failed to make it is the real
// reason and follows.
QString notFound(const QString& path, const QString& copyError)
{
    QString text = QLatin1Char('\'') + path + QStringLiteral("' が見つかりません。");
    if (!copyError.isEmpty())
        text += QStringLiteral("\n\n") + copyError;
    return text;
}

// The records of data-file edits that the last run could not save (the
// path of the file that keeps them), under the working-copy records' key.
constexpr const char* kMasterUnsaved = "MasterUnsavedFileName";
constexpr const char* kUserDataUnsaved = "UserDataUnsavedFileName";

QString unsavedRecord(clsRegistry& registry, const char* value)
{
    return registry.GetFormSetting(nullptr, QString::fromLatin1(value), QString(), true, clsRegistry::MainKeyName());
}

void setUnsavedRecord(clsRegistry& registry, const char* value, const QString& path)
{
    registry.SaveFormSetting(nullptr, QString::fromLatin1(value), path, true, clsRegistry::MainKeyName());
}

QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DaoError& e) {
        return e.Description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

// Saves one modified data file back to its own file. When the save fails
// (the handle has offered Retry and the user gave up), the edits are kept in
// a file of their own, so that no change is dropped silently: beside the file
// when that folder can take it, else the working copy itself stays in the
// temporary folder under that name. The user is told where, and the next
// start offers to go on with it.
void saveBack(clsDataAccess& access, clsRegistry& registry, const char* unsavedValue)
{
    if (!access.Modified())
        return;
    bool written = false;
    if (access.FileSaveAs(access.FileName(), written, false, false))
        return;
    const QFileInfo target(access.FileName());
    const QString name = target.completeBaseName() + QStringLiteral(".unsaved-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.')
                         + target.suffix();
    QString keep = target.absoluteDir().filePath(name);
    std::exception_ptr failure;
    try {
        access.WriteCopy(keep);
    } catch (...) {
        keep = access.TempFileName().isEmpty() ? QString()
                                               : QFileInfo(access.TempFileName()).absoluteDir().filePath(name);
        try {
            if (keep.isEmpty())
                throw;
            access.KeepWorkingCopy(keep);
        } catch (...) {
            failure = std::current_exception();
            keep.clear();
        }
    }
    if (!keep.isEmpty()) {
        setUnsavedRecord(registry, unsavedValue, keep);
        MsgBox(QLatin1Char('\'') + access.FileName() + QStringLiteral("' を保存できませんでした。\n\n変更した内容は '")
                   + keep + QStringLiteral("' に残しました。"),
               MessageBoxService::Exclamation);
    } else {
        QString reason = errorText(failure);
        if (!reason.isEmpty())
            reason.prepend(QStringLiteral("\n\n"));
        MsgBox(QLatin1Char('\'') + access.FileName()
                   + QStringLiteral("' を保存できませんでした。\n\n変更した内容を残すこともできませんでした。") + reason,
               MessageBoxService::Critical);
    }
}

// Opens a per-user data file. When the last run kept edits of it that it
// could not save, the user chooses whether to go on with them: the kept file
// becomes the working copy (the file counts as modified, so that the next
// save writes the edits) and is removed; otherwise the saved file opens and
// the kept file stays where it is. The offer is made once.
bool openDataFile(clsDataAccess& access, const QString& path, clsRegistry& registry, const char* unsavedValue)
{
    const QString kept = unsavedRecord(registry, unsavedValue);
    if (kept.isEmpty())
        return access.FileOpen(path, false, false, QString());
    setUnsavedRecord(registry, unsavedValue, QString());
    if (!QFileInfo(kept).isFile())
        return access.FileOpen(path, false, false, QString());
    const auto answer =
        MsgBox(QStringLiteral("前回の終了時に保存できなかった '") + path + QStringLiteral("' の変更が '") + kept
                   + QStringLiteral("' に残っています。\n\nこの内容で開きますか?\n(いいえ: 保存されている内容で開きます。このファイルはそのまま残ります。)"),
               MessageBoxService::YesNo | MessageBoxService::Question);
    if (answer != MessageBoxService::Yes)
        return access.FileOpen(path, false, false, QString());
    QString work;
    try {
        work = modDataAccess::MakeTempFileName(QStringLiteral("PrD"), registry.TempFolder(), QString());
        modDataAccess::CopyFileInPlace(kept, work);
    } catch (...) {
        if (!work.isEmpty())
            QFile::remove(work);
        MsgBox(QLatin1Char('\'') + kept + QStringLiteral("' を開けませんでした。") + QStringLiteral("\n\n")
                   + errorText(std::current_exception()),
               MessageBoxService::Critical);
        setUnsavedRecord(registry, unsavedValue, kept);
        return access.FileOpen(path, false, false, QString());
    }
    if (!access.FileOpen(path, false, false, work)) {
        // Offered again at the next start.
        setUnsavedRecord(registry, unsavedValue, kept);
        return false;
    }
    access.SetModified(true);
    QFile::remove(kept);
    return true;
}

} // namespace

QString frmMain::UserDataFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pravik/")
           + m_registry.ProductName() + QLatin1Char('/') + m_registry.VersionName();
}

bool frmMain::OpenDataFiles()
{
    if (clsDataMaster::Current())
        return true;
    if (clsDataUser::Current())
        return false;
    auto master = std::make_unique<clsDataMaster>();
    auto user = std::make_unique<clsDataUser>();

    const QString folder = UserDataFolder();
    QString programFolder = m_registry.AppPath();
    while (programFolder.endsWith(QLatin1Char('/')) && programFolder.size() > 1)
        programFolder.chop(1);
    const modUserDataFiles::Outcome prepared = modUserDataFiles::PrepareUserDataFiles(programFolder, folder, m_registry);

    const QString masterPath = QDir(folder).filePath(QString::fromLatin1(modUserDataFiles::MasterFileName));
    const QString userPath = QDir(folder).filePath(QString::fromLatin1(modUserDataFiles::UserDataFileName));
    if (!QFileInfo(masterPath).isFile()) {
        MsgBox(notFound(masterPath, prepared.MasterCopyError), MessageBoxService::Critical);
        return false;
    }
    modUtilityForm::SetMousePointer(11);
    SetStatusMessage(QStringLiteral("マスターデータを開いています..."));
    bool masterOpen = openDataFile(master->DataAccess(), masterPath, m_registry, kMasterUnsaved);
    if (masterOpen) {
        const QString temp = master->DataAccess().TempFileName();
        clsDataMaster::SetCurrent(std::move(master));
        TempFileInfoAdd(clsRegistry::MainKeyName(), QString::fromLatin1(TempFileRecords::MasterValueName), temp);
    }
    if (QFileInfo(userPath).isFile()) {
        modUtilityForm::SetMousePointer(11);
        SetStatusMessage(QStringLiteral("ユーザーデータを開いています..."));
        if (openDataFile(user->DataAccess(), userPath, m_registry, kUserDataUnsaved)) {
            const QString temp = user->DataAccess().TempFileName();
            clsDataUser::SetCurrent(std::move(user));
            TempFileInfoAdd(clsRegistry::MainKeyName(), QString::fromLatin1(TempFileRecords::UserDataValueName), temp);
        }
        SetStatusMessage(QString());
        modUtilityForm::SetMousePointer(0);
    } else {
        SetStatusMessage(QString());
        modUtilityForm::SetMousePointer(0);
        MsgBox(notFound(userPath, prepared.UserDataCopyError), MessageBoxService::Critical);
    }
    return masterOpen;
}

void frmMain::CloseDataFiles()
{
    // Each open file is saved on its own: a missing user data file does not
    // make the master data's changes vanish, nor the other way round.
    if (clsDataMaster* master = clsDataMaster::Current()) {
        saveBack(master->DataAccess(), m_registry, kMasterUnsaved);
        clsDataMaster::SetCurrent(nullptr);
    }
    if (clsDataUser* user = clsDataUser::Current()) {
        saveBack(user->DataAccess(), m_registry, kUserDataUnsaved);
        clsDataUser::SetCurrent(nullptr);
    }
}

void frmMain::TempFileInfoAdd(const QString& RegKeyName, const QString& RegValueName, const QString& TempFileName)
{
    TempFileRecords::TempFileInfoAdd(m_registry, RegKeyName, RegValueName, TempFileName);
}

void frmMain::TempFileInfoClearList(const QString& RegKeyName, const QString& RegValueName)
{
    TempFileRecords::TempFileInfoClear(m_registry, RegKeyName, RegValueName);
}

void frmMain::TempFileInfoAdd(const QString& FileName)
{
    TempFileInfoAdd(clsRegistry::MainKeyName(), QString::fromLatin1(TempFileRecords::DocumentValueName), FileName);
}

void frmMain::TempFileInfoClear(const QString& RegValueName)
{
    TempFileInfoClearList(clsRegistry::MainKeyName(), RegValueName);
}
