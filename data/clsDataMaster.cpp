#include "data/clsDataMaster.h"

#include "data/CodeTables.h"
#include "data/DataFileCheck.h"
#include "data/clsDataAccess.h"
#include "data/clsRegistry.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "platform/DaoError.h"
#include "platform/MessageBoxService.h"
#include "platform/modUtilityForm.h"

namespace {

std::unique_ptr<clsDataMaster>& currentMaster()
{
    static std::unique_ptr<clsDataMaster> master;
    return master;
}

// A whole number of a stored list: numbers as they are, texts by their
// leading number; out-of-range values are clamped instead of failing.
std::int32_t clampedLong(const DaoValue& value)
{
    if (value.IsNull())
        return 0;
    if (value.ValueKind() == DaoValue::Kind::Text)
        return modUtilityMath::ValLongClamped(value.ToText());
    const double number = value.ToDouble();
    if (number != number)
        return 0;
    if (number >= 2147483647.0)
        return 2147483647;
    if (number <= -2147483648.0)
        return -2147483647 - 1;
    return modUtilityMath::CLng(number);
}

} // namespace

// The master half of the code lists: the rows of 名称データ of one type, read
// afresh on every call through a clone of the table member.
class clsDataMaster::CodeListSource final : public CodeListMasterSource
{
public:
    explicit CodeListSource(const clsDataMaster& master) : master_(master) {}

    void AppendEntries(std::int32_t TypeID, CodeList& Items) const override
    {
        DaoRecordset rs = master_.rs名称データ.Clone();
        rs.SetIndex(QStringLiteral("Main"));
        rs.Seek(QStringLiteral(">="), TypeID, 0);
        bool first = true;
        CodeTablesRows::AppendMasterRows(
            TypeID,
            [&]() -> std::optional<MasterCodeRow> {
                if (!first && !rs.Eof())
                    rs.MoveNext();
                first = false;
                if (rs.NoMatch() || rs.Eof())
                    return std::nullopt;
                MasterCodeRow row;
                row.TypeID = clampedLong(rs.Value(QStringLiteral("TypeID")));
                row.ID = clampedLong(rs.Value(QStringLiteral("ID")));
                const DaoValue name = rs.Value(QStringLiteral("Name"));
                if (!name.IsNull())
                    row.Name = name.ToText();
                return row;
            },
            Items);
        rs.Close();
    }

private:
    const clsDataMaster& master_;
};

const QStringList& clsDataMaster::TableNames()
{
    static const QStringList names = {
        QStringLiteral("Information"),
        QStringLiteral("一般データ"),
        QStringLiteral("都道府県"),
        QStringLiteral("地点"),
        QStringLiteral("気象地区"),
        QStringLiteral("設計用温湿度"),
        QStringLiteral("設計用温湿度1981_2000"),
        QStringLiteral("無次元化日変動率"),
        QStringLiteral("設計用温湿度時刻別"),
        QStringLiteral("ガラス窓標準日射熱取得"),
        QStringLiteral("太陽位置"),
        QStringLiteral("見掛けの太陽高度の正接と方位角"),
        QStringLiteral("実効温度差ETD"),
        QStringLiteral("設計用地中温度"),
        QStringLiteral("方位蓄熱負荷の特性値"),
        QStringLiteral("ガラス種別"),
        QStringLiteral("壁体材料"),
        QStringLiteral("名称データ"),
        QStringLiteral("すきま風_扉開閉法_冷房"),
        QStringLiteral("すきま風_扉開閉法_暖房"),
        QStringLiteral("すきま風_窓面積法"),
        QStringLiteral("すきま風_すきま長法"),
        QStringLiteral("人体発生熱"),
        QStringLiteral("非空調室条件_隣室温度差係数"),
        QStringLiteral("非空調室条件_隣室温度"),
        QStringLiteral("室内発熱スケジュール"),
        QStringLiteral("室内発熱スケジュール詳細"),
    };
    return names;
}

DaoRecordset* clsDataMaster::Member(int position)
{
    DaoRecordset* members[] = {
        &rsInformation,
        &rs一般データ,
        &rs都道府県,
        &rs地点,
        &rs気象地区,
        &rs設計用温湿度,
        &rs設計用温湿度1981_2000,
        &rs無次元化日変動率,
        &rs設計用温湿度時刻別,
        &rsガラス窓標準日射熱取得,
        &rs太陽位置,
        &rs見掛けの太陽高度の正接と方位角,
        &rs実効温度差ETD,
        &rs設計用地中温度,
        &rs方位蓄熱負荷の特性値,
        &rsガラス種別,
        &rs壁体材料,
        &rs名称データ,
        &rsすきま風_扉開閉法_冷房,
        &rsすきま風_扉開閉法_暖房,
        &rsすきま風_窓面積法,
        &rsすきま風_すきま長法,
        &rs人体発生熱,
        &rs非空調室条件_隣室温度差係数,
        &rs非空調室条件_隣室温度,
        &rs室内発熱スケジュール,
        &rs室内発熱スケジュール詳細,
    };
    static_assert(sizeof(members) / sizeof(members[0]) == 27);
    return members[position];
}

clsDataMaster* clsDataMaster::Current()
{
    return currentMaster().get();
}

void clsDataMaster::SetCurrent(std::unique_ptr<clsDataMaster> master)
{
    std::unique_ptr<clsDataMaster> previous = std::move(currentMaster());
    currentMaster() = std::move(master);
    previous.reset();
}

clsDataMaster::clsDataMaster()
    : mclsDataAccess(std::make_unique<clsDataAccess>()), m_CodeListSource(std::make_unique<CodeListSource>(*this))
{
    mclsDataAccess->InitClass(&m_Workspace, clsRegistry::Program().TempFolder(), QStringLiteral("PrD"), QString(),
                              QLatin1String(MasterAppName), true, QString());
    mclsDataAccess->FileLoadBefore = [this](const QString& FileName, QString& TempFileName, bool& NewFile,
                                            const QString& Version, bool& Cancel, ProgressBar*& Progress) {
        mclsDataAccess_FileLoadBefore(FileName, TempFileName, NewFile, Version, Cancel, Progress);
    };
    mclsDataAccess->FileOpenAfter = [this](DaoDatabase& Database) { mclsDataAccess_FileOpenAfter(Database); };
    mclsDataAccess->FileCloseBefore = [this](DaoDatabase& Database) { mclsDataAccess_FileCloseBefore(Database); };
}

clsDataMaster::~clsDataMaster()
{
    if (modDataConstants::MasterSource() == m_CodeListSource.get())
        modDataConstants::SetMasterSource(nullptr);
    mclsDataAccess.reset();
    m_Workspace.Close();
}

bool clsDataMaster::RecordUpdate(DaoRecordset& Recordset)
{
    return mclsDataAccess->RecordUpdate(Recordset);
}

void clsDataMaster::RecordDelete(DaoRecordset& Recordset)
{
    mclsDataAccess->RecordDelete(Recordset);
}

bool clsDataMaster::MessageEnabled() const
{
    return mclsDataAccess->MessageEnabled();
}

void clsDataMaster::SetMessageEnabled(bool value)
{
    mclsDataAccess->SetMessageEnabled(value);
}

void clsDataMaster::mclsDataAccess_FileLoadBefore(const QString& FileName, QString& TempFileName, bool&,
                                                  const QString& Version,
                                                  bool& Cancel, ProgressBar*&)
{
    // Exactly the current version: the master data is never upgraded, and an
    // older master file is as unreadable as a newer one. The working copy is
    // read whole once, so that a damage shows now and not when a table is
    // first read.
    if (Version == QLatin1String(CurrentFormatVersion)) {
        DataFileCheck::Check(TempFileName, QLatin1String(DataFileCheck::MasterSchema));
        return;
    }
    modUtilityForm::SetMousePointer(0);
    if (mclsDataAccess->MessageEnabled()) {
        MsgBox(QStringLiteral("ファイル名: \t") + FileName + QStringLiteral("\r\n形式: \t") + Version
                   + QStringLiteral("\r\n\r\n上記のファイル形式はサポートしていません。読み込みを中止します。"),
               MessageBoxService::Critical);
    }
    Cancel = true;
}

void clsDataMaster::mclsDataAccess_FileOpenAfter(DaoDatabase& Database)
{
    m_Database = Database;
    const QStringList& names = TableNames();
    for (int i = 0; i < names.size(); ++i)
        *Member(i) = m_Database.OpenRecordset(names[i]);

    if (!(rsInformation.Bof() && rsInformation.Eof())) {
        rsInformation.MoveFirst();
        const DaoValue version = rsInformation.Value(QStringLiteral("Version"));
        if (version.IsNull() || version.ToText() != QLatin1String(CurrentFormatVersion)) {
            rsInformation.Edit();
            rsInformation.SetValue(QStringLiteral("Version"), QString::fromLatin1(CurrentFormatVersion));
            rsInformation.Update();
        }
    }
    modDataConstants::SetMasterSource(m_CodeListSource.get());
}

void clsDataMaster::mclsDataAccess_FileCloseBefore(DaoDatabase&)
{
    // The tables close with the database: the code lists stop reading them.
    if (modDataConstants::MasterSource() == m_CodeListSource.get())
        modDataConstants::SetMasterSource(nullptr);
}
