#include "data/clsDataUser.h"

#include "data/DataFileCheck.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsDataAccess.h"
#include "data/clsImportDB.h"
#include "data/clsRegistry.h"
#include "data/modDataAccess.h"
#include "data/modUtilityString.h"
#include "platform/DaoError.h"
#include "platform/MessageBoxService.h"
#include "platform/modUtilityForm.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::unique_ptr<clsDataUser>& currentUser()
{
    static std::unique_ptr<clsDataUser> user;
    return user;
}

} // namespace

const QStringList& clsDataUser::TableNames()
{
    static const QStringList names = {
        QStringLiteral("Information"),
        QStringLiteral("設計用温湿度"),
        QStringLiteral("設計用温湿度地区"),
        QStringLiteral("設計用温湿度時刻別"),
        QStringLiteral("設計用温湿度時刻別地区"),
        QStringLiteral("ガラス窓標準日射熱取得"),
        QStringLiteral("ガラス窓標準日射熱取得地区"),
        QStringLiteral("太陽位置"),
        QStringLiteral("見掛けの太陽高度の正接と方位角"),
        QStringLiteral("太陽位置地区"),
        QStringLiteral("実効温度差ETD"),
        QStringLiteral("実効温度差ETD地区"),
        QStringLiteral("設計用地中温度"),
        QStringLiteral("設計用地中温度地区"),
        QStringLiteral("方位蓄熱負荷の特性値"),
        QStringLiteral("方位蓄熱負荷の特性値地区"),
        QStringLiteral("ガラス種別"),
        QStringLiteral("壁体材料"),
        QStringLiteral("人体発生熱"),
        QStringLiteral("非空調室条件_隣室温度差係数"),
        QStringLiteral("非空調室条件_隣室温度"),
        QStringLiteral("室内発熱スケジュール"),
        QStringLiteral("室内発熱スケジュール詳細"),
    };
    return names;
}

DaoRecordset* clsDataUser::Member(int position)
{
    DaoRecordset* members[] = {
        &rsInformation,
        &rs設計用温湿度,
        &rs設計用温湿度地区,
        &rs設計用温湿度時刻別,
        &rs設計用温湿度時刻別地区,
        &rsガラス窓標準日射熱取得,
        &rsガラス窓標準日射熱取得地区,
        &rs太陽位置,
        &rs見掛けの太陽高度の正接と方位角,
        &rs太陽位置地区,
        &rs実効温度差ETD,
        &rs実効温度差ETD地区,
        &rs設計用地中温度,
        &rs設計用地中温度地区,
        &rs方位蓄熱負荷の特性値,
        &rs方位蓄熱負荷の特性値地区,
        &rsガラス種別,
        &rs壁体材料,
        &rs人体発生熱,
        &rs非空調室条件_隣室温度差係数,
        &rs非空調室条件_隣室温度,
        &rs室内発熱スケジュール,
        &rs室内発熱スケジュール詳細,
    };
    static_assert(sizeof(members) / sizeof(members[0]) == 23);
    return members[position];
}

clsDataUser* clsDataUser::Current()
{
    return currentUser().get();
}

void clsDataUser::SetCurrent(std::unique_ptr<clsDataUser> user)
{
    std::unique_ptr<clsDataUser> previous = std::move(currentUser());
    currentUser() = std::move(user);
    previous.reset();
}

clsDataUser::clsDataUser() : mclsDataAccess(std::make_unique<clsDataAccess>())
{
    mclsDataAccess->InitClass(&m_Workspace, clsRegistry::Program().TempFolder(), QStringLiteral("PrD"), QString(),
                              QLatin1String(UserDataAppName), true, QString());
    mclsDataAccess->FileLoadBefore = [this](const QString& FileName, QString& TempFileName, bool& NewFile,
                                            const QString& Version, bool& Cancel, ProgressBar*& Progress) {
        mclsDataAccess_FileLoadBefore(FileName, TempFileName, NewFile, Version, Cancel, Progress);
    };
    mclsDataAccess->FileOpenAfter = [this](DaoDatabase& Database) { mclsDataAccess_FileOpenAfter(Database); };
}

clsDataUser::~clsDataUser()
{
    mclsDataAccess.reset();
    m_Workspace.Close();
}

bool clsDataUser::RecordUpdate(DaoRecordset& Recordset)
{
    return mclsDataAccess->RecordUpdate(Recordset);
}

void clsDataUser::RecordDelete(DaoRecordset& Recordset)
{
    mclsDataAccess->RecordDelete(Recordset);
}

bool clsDataUser::MessageEnabled() const
{
    return mclsDataAccess->MessageEnabled();
}

void clsDataUser::SetMessageEnabled(bool value)
{
    mclsDataAccess->SetMessageEnabled(value);
}

void clsDataUser::UpgradeData(const QString&, const QString&) {}

void clsDataUser::mclsDataAccess_FileLoadBefore(const QString& FileName, QString& TempFileName, bool&,
                                                const QString& Version, bool& Cancel, ProgressBar*& Progress)
{
    const QString current = QLatin1String(CurrentFormatVersion);
    const int order = modUtilityString::CompareFormatVersion(Version, current);
    // The working copy (an upgraded one when it was older) is read whole
    // once, so that a damage shows now and not when a table is first read.
    if (order == 0) {
        DataFileCheck::Check(TempFileName, QLatin1String(DataFileCheck::UserDataSchema));
        return;
    }
    if (order < 0) {
        Upgrade(TempFileName, Version, Cancel, Progress);
        if (!Cancel)
            DataFileCheck::Check(TempFileName, QLatin1String(DataFileCheck::UserDataSchema));
        return;
    }
    modUtilityForm::SetMousePointer(0);
    const QString name =
        FileName.isEmpty() ? clsRegistry::Program().AppPath() + QLatin1String(TemplateFileName) : FileName;
    if (mclsDataAccess->MessageEnabled()) {
        MsgBox(QStringLiteral("ファイル名: \t") + name + QStringLiteral("\r\n形式: \t") + Version
                   + QStringLiteral("\r\n\r\n上記のファイル形式はサポートしていません。読み込みを中止します。"),
               MessageBoxService::Critical);
    }
    Cancel = true;
}

void clsDataUser::Upgrade(QString& TempFileName, const QString& Version, bool& Cancel, ProgressBar* Progress)
{
    const QString newFile =
        WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), clsRegistry::Program().TempFolder());
    // Whatever fails from here on, the new copy does not stay behind; the
    // old working copy is the handle's to dispose of.
    try {
        const QString templatePath = clsRegistry::Program().AppPath() + QLatin1String(TemplateFileName);
        // A copy the temporary folder cannot take is said as its failure.
        clsDataAccess::CopyIntoWorkingCopy(templatePath, newFile, clsRegistry::Program().TempFolder());

        mclsImportDB = std::make_unique<clsImportDB>();
        mclsImportDB->Clear();
        for (const QString& table : TableNames())
            mclsImportDB->AddTable(table);
        bool ok = false;
        mclsImportDB->Execute(TempFileName, newFile, Version, Progress, ok);
        mclsImportDB.reset();

        if (ok) {
            UpgradeData(TempFileName, newFile);
            WorkingCopyOwner::Remove(TempFileName);
            TempFileName = newFile;
        } else {
            WorkingCopyOwner::Remove(newFile);
            if (mclsDataAccess->MessageEnabled())
                MsgBox(QStringLiteral("ファイルのバージョンアップに失敗しましたので、読み込みを中止します。"),
                       MessageBoxService::Critical);
            Cancel = true;
        }
    } catch (...) {
        mclsImportDB.reset();
        WorkingCopyOwner::Remove(newFile);
        throw;
    }
}

void clsDataUser::mclsDataAccess_FileOpenAfter(DaoDatabase& Database)
{
    m_Database = Database;
    const QStringList& names = TableNames();
    for (int i = 0; i < names.size(); ++i)
        *Member(i) = m_Database.OpenRecordset(names[i]);

    // The import copied the old Information row: the version is restamped.
    if (!(rsInformation.Bof() && rsInformation.Eof())) {
        rsInformation.MoveFirst();
        const DaoValue version = rsInformation.Value(QStringLiteral("Version"));
        if (version.IsNull() || version.ToText() != QLatin1String(CurrentFormatVersion)) {
            rsInformation.Edit();
            rsInformation.SetValue(QStringLiteral("Version"), QString::fromLatin1(CurrentFormatVersion));
            rsInformation.Update();
        }
    }
}
