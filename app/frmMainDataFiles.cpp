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
#include "platform/MessageBoxService.h"
#include "ui/modUtilityFormWidgets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString notFound(const QString& path)
{
    return QLatin1Char('\'') + path + QStringLiteral("' が見つかりません。");
}

// Saves one modified data file back to its own file. When the save fails
// (the handle has offered Retry and the user gave up), the working copy is
// kept beside the file under a name of its own and the user is told where,
// so that no change is dropped silently.
void saveBack(clsDataAccess& access)
{
    if (!access.Modified())
        return;
    bool written = false;
    if (access.FileSaveAs(access.FileName(), written, false, false))
        return;
    const QFileInfo target(access.FileName());
    const QString keep = target.absoluteDir().filePath(
        target.completeBaseName() + QStringLiteral(".unsaved-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.')
        + target.suffix());
    if (!access.TempFileName().isEmpty() && QFile::copy(access.TempFileName(), keep)) {
        MsgBox(QLatin1Char('\'') + access.FileName() + QStringLiteral("' を保存できませんでした。\n\n変更した内容は '")
                   + keep + QStringLiteral("' に残しました。"),
               MessageBoxService::Exclamation);
    } else {
        MsgBox(QLatin1Char('\'') + access.FileName()
                   + QStringLiteral("' を保存できませんでした。\n\n変更した内容を残すこともできませんでした。"),
               MessageBoxService::Critical);
    }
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
    modUserDataFiles::PrepareUserDataFiles(programFolder, folder, m_registry);

    const QString masterPath = QDir(folder).filePath(QString::fromLatin1(modUserDataFiles::MasterFileName));
    const QString userPath = QDir(folder).filePath(QString::fromLatin1(modUserDataFiles::UserDataFileName));
    if (!QFileInfo(masterPath).isFile()) {
        MsgBox(notFound(masterPath), MessageBoxService::Critical);
        return false;
    }
    modUtilityForm::SetMousePointer(11);
    SetStatusMessage(QStringLiteral("マスターデータを開いています..."));
    bool masterOpen = master->DataAccess().FileOpen(masterPath, false, false, QString());
    if (masterOpen) {
        const QString temp = master->DataAccess().TempFileName();
        clsDataMaster::SetCurrent(std::move(master));
        TempFileInfoAdd(clsRegistry::MainKeyName(), QString::fromLatin1(TempFileRecords::MasterValueName), temp);
    }
    if (QFileInfo(userPath).isFile()) {
        modUtilityForm::SetMousePointer(11);
        SetStatusMessage(QStringLiteral("ユーザーデータを開いています..."));
        if (user->DataAccess().FileOpen(userPath, false, false, QString())) {
            const QString temp = user->DataAccess().TempFileName();
            clsDataUser::SetCurrent(std::move(user));
            TempFileInfoAdd(clsRegistry::MainKeyName(), QString::fromLatin1(TempFileRecords::UserDataValueName), temp);
        }
        SetStatusMessage(QString());
        modUtilityForm::SetMousePointer(0);
    } else {
        SetStatusMessage(QString());
        modUtilityForm::SetMousePointer(0);
        MsgBox(notFound(userPath), MessageBoxService::Critical);
    }
    return masterOpen;
}

void frmMain::CloseDataFiles()
{
    // Each open file is saved on its own: a missing user data file does not
    // make the master data's changes vanish, nor the other way round.
    if (clsDataMaster* master = clsDataMaster::Current()) {
        saveBack(master->DataAccess());
        clsDataMaster::SetCurrent(nullptr);
    }
    if (clsDataUser* user = clsDataUser::Current()) {
        saveBack(user->DataAccess());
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
