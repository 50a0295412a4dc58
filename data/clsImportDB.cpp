#include "data/clsImportDB.h"

#include "data/modUtilityDB.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgressBar.h"
#include "platform/modUtilityForm.h"

#include <stdexcept>

namespace {

constexpr std::int32_t HourglassPointer = 11;

QString ErrorDescription(const std::exception& e)
{
    if (const auto* dao = dynamic_cast<const DaoError*>(&e))
        return dao->Description();
    return QString::fromUtf8(e.what());
}

// The message that tells the user which tables lost rows.
QString LostRowsMessage(const QList<clsImportDB::LostRows>& lost)
{
    QString text = QStringLiteral("次の表の行を取り込めませんでした。");
    text += QStringLiteral("\r\n");
    for (const clsImportDB::LostRows& l : lost)
        text += QStringLiteral("\r\n'%1': %2 行").arg(l.Table).arg(l.Count);
    return text;
}

} // namespace

clsImportDB::clsImportDB() = default;
clsImportDB::~clsImportDB() = default;

std::int32_t clsImportDB::AddTable(const QString& SourceTable, const QString& DestTable)
{
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i].source == SourceTable)
            return static_cast<std::int32_t>(i);
    }
    m_Entries.push_back({SourceTable, DestTable.isEmpty() ? SourceTable : DestTable, {}});
    return static_cast<std::int32_t>(m_Entries.size() - 1);
}

void clsImportDB::AddFieldRename(std::int32_t Index, const QString& SourceField, const QString& DestField)
{
    if (Index < 0 || static_cast<std::size_t>(Index) >= m_Entries.size())
        throw std::out_of_range("Subscript out of range");
    Entry& entry = m_Entries[static_cast<std::size_t>(Index)];
    if (!RenamedSource(entry, DestField))
        entry.renames.emplace_back(DestField, SourceField);
}

void clsImportDB::Clear()
{
    m_Entries.clear();
}

bool clsImportDB::TableExists(const DaoDatabase& Database, const QString& TableName)
{
    // The engine finds tables with letter case folded; the import wants the
    // exact name.
    const QStringList names = Database.TableNames();
    return names.contains(TableName, Qt::CaseSensitive);
}

std::int32_t clsImportDB::FieldIndex(const DaoTableDef& TableDef, const QString& FieldName)
{
    const QList<DaoField>& fields = TableDef.Fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].Name() == FieldName)
            return i;
    }
    return -1;
}

std::optional<QString> clsImportDB::RenamedSource(const Entry& entry, const QString& destField) const
{
    for (const auto& [dest, source] : entry.renames) {
        if (dest == destField)
            return source;
    }
    return std::nullopt;
}

void clsImportDB::Execute(const QString& SourceFile, const QString& DestFile, const QString& EventDatas,
                          ProgressBar* Progress, bool& Ok)
{
    Ok = false;
    m_RowsNotStored.clear();

    const std::int32_t savedPointer = modUtilityForm::MousePointer();
    modUtilityForm::SetMousePointer(HourglassPointer);

    // One step under the recovery rule: a failure restores the pointer and
    // asks Retry (the hourglass again, the step once more) or Cancel (false).
    auto step = [&](const std::function<void()>& body) -> bool {
        for (;;) {
            try {
                body();
                return true;
            } catch (const std::exception& e) {
                modUtilityForm::SetMousePointer(savedPointer);
                const int answer = MsgBox(ErrorDescription(e),
                                          MessageBoxService::RetryCancel | MessageBoxService::Exclamation);
                if (answer != MessageBoxService::Retry)
                    return false;
                modUtilityForm::SetMousePointer(HourglassPointer);
            }
        }
    };
    // Cancel: the databases are released without an explicit close when
    // their handles go out of scope.
    auto cancel = [&]() { modUtilityForm::SetMousePointer(savedPointer); };

    DaoDatabase source;
    DaoDatabase dest;
    if (!step([&] { source = DaoDatabase::Open(SourceFile, true, true); }))
        return cancel();
    if (!step([&] { dest = DaoDatabase::Open(DestFile, true, false); }))
        return cancel();

    if (Progress) {
        Progress->SetMin(0);
        Progress->SetMax(static_cast<int>(m_Entries.size()));
        Progress->SetValue(0);
    }

    for (const Entry& entry : m_Entries) {
        if (Progress)
            Progress->SetValue(Progress->Value() + 1);

        bool present = false;
        if (!step([&] { present = TableExists(source, entry.source) && TableExists(dest, entry.dest); }))
            return cancel();
        if (!present)
            continue;

        // For each destination field the source field it takes its value
        // from, -1 for none.
        std::vector<int> fieldMap;
        std::vector<bool> keepCounter;
        if (!step([&] {
                fieldMap.clear();
                keepCounter.clear();
                const DaoTableDef destDef = dest.TableDef(entry.dest);
                const DaoTableDef sourceDef = source.TableDef(entry.source);
                for (const DaoField& field : destDef.Fields()) {
                    const QString name = RenamedSource(entry, field.Name()).value_or(field.Name());
                    const int from = FieldIndex(sourceDef, name);
                    fieldMap.push_back(from);
                    keepCounter.push_back(from < 0 && field.IsCounter());
                }
            }))
            return cancel();

        DaoRecordset recSource;
        DaoRecordset recDest;
        if (!step([&] {
                recSource = source.OpenRecordset(entry.source);
                recDest = dest.OpenRecordset(entry.dest);
            }))
            return cancel();

        if (!step([&] {
                if (recDest.RecordCount() > 0)
                    recDest.MoveFirst();
                while (!recDest.Eof()) {
                    recDest.Delete();
                    recDest.MoveNext();
                }
            }))
            return cancel();

        std::int32_t lost = 0;
        bool more = false;
        if (!step([&] { more = !recSource.Eof(); }))
            return cancel();
        while (more) {
            if (!step([&] {
                    if (recDest.EditMode() != Dao::dbEditNone)
                        recDest.CancelUpdate();
                    recDest.AddNew();
                    for (int i = 0; i < static_cast<int>(fieldMap.size()); ++i) {
                        if (!keepCounter[static_cast<std::size_t>(i)])
                            modUtilityDB::ClearField(recDest.Fields(i));
                    }
                    for (int i = 0; i < static_cast<int>(fieldMap.size()); ++i) {
                        const int from = fieldMap[static_cast<std::size_t>(i)];
                        if (from >= 0)
                            recDest.SetValue(i, recSource.Value(from));
                    }
                    if (CopyFieldsAfter)
                        CopyFieldsAfter(recSource, recDest, EventDatas);
                }))
                return cancel();
            // Storing the row: a row the table refuses is counted, not fatal.
            try {
                recDest.Update();
            } catch (const std::exception&) {
                if (recDest.EditMode() != Dao::dbEditNone)
                    recDest.CancelUpdate();
                ++lost;
            }
            if (!step([&] {
                    recSource.MoveNext();
                    more = !recSource.Eof();
                }))
                return cancel();
        }
        if (lost > 0)
            m_RowsNotStored.append({entry.dest, lost});

        if (!step([&] {
                recSource.Close();
                recDest.Close();
            }))
            return cancel();
    }

    if (!step([&] {
            source.Close();
            dest.Close();
        }))
        return cancel();

    modUtilityForm::SetMousePointer(savedPointer);
    if (!m_RowsNotStored.isEmpty())
        MsgBox(LostRowsMessage(m_RowsNotStored), MessageBoxService::OKOnly | MessageBoxService::Exclamation);
    Ok = true;
}
