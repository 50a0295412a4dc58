#include "model/modModelRecord.h"

#include "data/clsDataDocument.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"

#include <map>

namespace modModelRecord {

clsDataDocument& OpenDocument()
{
    clsDataDocument* document = clsDataDocument::Current();
    if (!document)
        DaoError::Raise(DaoErr::ObjectNotSet);
    return *document;
}

QString Text(const DaoRecordset& Table, const QString& Field)
{
    const DaoValue v = Table.Value(Field);
    return v.IsNull() ? QString() : v.ToText();
}

std::int32_t Long(const DaoRecordset& Table, const QString& Field)
{
    const DaoValue v = Table.Value(Field);
    return v.IsNull() ? 0 : v.ToLong();
}

bool Boolean(const DaoRecordset& Table, const QString& Field)
{
    const DaoValue v = Table.Value(Field);
    return v.IsNull() ? false : v.ToBoolean();
}

void DeleteOwnerRows(DaoRecordset& Table, const QString& OwnerField, std::int32_t OwnerID)
{
    Table.SetIndex(QStringLiteral("Main"));
    Table.Seek(QStringLiteral(">="), OwnerID);
    if (Table.NoMatch())
        return;
    while (!Table.Eof() && Long(Table, OwnerField) == OwnerID) {
        Table.Delete();
        Table.MoveNext();
    }
}

void RewriteOwnerRows(DaoRecordset& Table, const QString& OwnerField, std::int32_t OwnerID,
                      const std::vector<QString>& KeyFields, const std::vector<OwnerRow>& Rows)
{
    std::map<std::vector<std::int32_t>, std::size_t> wanted;
    for (std::size_t i = 0; i < Rows.size(); ++i)
        wanted.emplace(Rows[i].Key, i);
    std::vector<bool> stored(Rows.size(), false);

    Table.SetIndex(QStringLiteral("Main"));
    Table.Seek(QStringLiteral(">="), OwnerID);
    if (!Table.NoMatch()) {
        std::vector<std::int32_t> key(KeyFields.size());
        while (!Table.Eof() && Long(Table, OwnerField) == OwnerID) {
            for (std::size_t k = 0; k < KeyFields.size(); ++k)
                key[k] = Long(Table, KeyFields[k]);
            const auto found = wanted.find(key);
            if (found == wanted.end() || stored[found->second]) {
                Table.Delete();
            } else {
                stored[found->second] = true;
                Table.Edit();
                Rows[found->second].Write(Table);
                Table.Update();
            }
            Table.MoveNext();
        }
    }

    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (stored[i])
            continue;
        Table.AddNew();
        Table.SetValue(OwnerField, OwnerID);
        for (std::size_t k = 0; k < KeyFields.size(); ++k)
            Table.SetValue(KeyFields[k], Rows[i].Key[k]);
        Rows[i].Write(Table);
        Table.Update();
    }
}

} // namespace modModelRecord
