#include "data/DataFileCheck.h"

#include "data/DataFileDamagedError.h"
#include "data/DataFileSchema.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/DaoNames.h"
#include "platform/DaoRecordset.h"

#include <QFile>
#include <QHash>

namespace DataFileCheck {

namespace {

// The parsed description of a name, read once per run.
const DataFileSchema& schemaOf(const QString& name)
{
    static QHash<QString, DataFileSchema> parsed;
    auto it = parsed.constFind(name);
    if (it == parsed.constEnd()) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            DaoError::Raise(DaoErr::FileNotFound, name);
        it = parsed.insert(name, DataFileSchema::Parse(QString::fromUtf8(file.readAll()), name));
    }
    return *it;
}

QString tablePlace(const QString& table)
{
    return QStringLiteral("テーブル '%1'").arg(table);
}

void checkDefinition(const DaoDatabase& db, const DaoTableDef& expected)
{
    const QString table = expected.Name();
    if (!db.HasTable(table))
        throw DataFileDamagedError(tablePlace(table) + QStringLiteral(" がありません"));
    const DaoTableDef actual = db.TableDef(table);
    for (const DaoField& field : expected.Fields()) {
        if (actual.FieldIndex(field.Name()) < 0)
            throw DataFileDamagedError(tablePlace(table) + QStringLiteral(" のフィールド '%1' がありません").arg(field.Name()));
    }
    for (const DaoIndex& index : expected.Indexes()) {
        const int position = actual.IndexPosition(index.Name());
        if (position < 0)
            throw DataFileDamagedError(tablePlace(table) + QStringLiteral(" の索引 '%1' がありません").arg(index.Name()));
        const QList<DaoIndexField>& want = index.Fields();
        const QList<DaoIndexField>& have = actual.Indexes().at(position).Fields();
        bool same = want.size() == have.size();
        for (qsizetype k = 0; same && k < want.size(); ++k)
            same = DaoNames::Equal(want[k].name, have[k].name) && want[k].descending == have[k].descending;
        if (!same)
            throw DataFileDamagedError(tablePlace(table) + QStringLiteral(" の索引 '%1' のフィールドが違います").arg(index.Name()));
    }
}

void readRows(DaoDatabase& db, const QString& table)
{
    qint64 row = 0;
    try {
        DaoRecordset rs = db.OpenRecordset(table);
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            while (!rs.Eof()) {
                ++row;
                const int count = rs.FieldCount();
                for (int i = 0; i < count; ++i)
                    rs.Value(i);
                rs.MoveNext();
            }
        }
        rs.Close();
    } catch (const DataFileDamagedError&) {
        throw;
    } catch (const DaoError& e) {
        QString place = tablePlace(table);
        if (row > 0)
            place += QStringLiteral("、%1 行目").arg(row);
        throw DataFileDamagedError(place + QStringLiteral(": ") + e.Description());
    }
}

} // namespace

void Check(const QString& Path, const QString& Schema)
{
    const DataFileSchema& schema = schemaOf(Schema);
    DaoDatabase db = DaoDatabase::Open(Path, false, true);
    try {
        const QString fault = db.IntegrityFault();
        if (!fault.isEmpty())
            throw DataFileDamagedError(QStringLiteral("データベースの検査: ") + fault);
        for (const DataFileSchema::Table& table : schema.Tables())
            checkDefinition(db, table.def);
        for (const DataFileSchema::Table& table : schema.Tables())
            readRows(db, table.def.Name());
    } catch (...) {
        db.Discard();
        throw;
    }
    db.Close();
}

} // namespace DataFileCheck
