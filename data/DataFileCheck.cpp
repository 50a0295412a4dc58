#include "data/DataFileCheck.h"

#include "data/DataFileDamagedError.h"
#include "data/DataFileSchema.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/DaoNames.h"
#include "platform/DaoRecordset.h"

#include <QFile>
#include <QHash>

#include <algorithm>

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

void checkDefinition(DaoDatabase& db, const DaoTableDef& expected)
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
    // Every index of the definition, those the description does not name
    // too: the writes of the table check the unique ones.
    for (const DaoIndex& index : actual.Indexes()) {
        const QString place = tablePlace(table) + QStringLiteral(" の索引 '%1' ").arg(index.Name());
        switch (db.StoredIndexState(table, index.Name())) {
        case DaoDatabase::IndexState::Sound:
            break;
        case DaoDatabase::IndexState::Missing:
            throw DataFileDamagedError(place + QStringLiteral("がありません"));
        case DaoDatabase::IndexState::Different:
            throw DataFileDamagedError(place + QStringLiteral("のフィールドが違います"));
        case DaoDatabase::IndexState::DuplicateKeys:
            throw DataFileDamagedError(place + QStringLiteral("に同じキーの行が複数あります"));
        }
    }
}

// The longest value a field holds (characters of a text, bytes of a
// binary field; -1 for any length): the field's size in the file, or the
// description's when that is smaller, since the program copies these
// values into fields of the description's size.
int longestValue(const DaoField& inFile, const DaoTableDef& expected)
{
    if (inFile.Type() != Dao::dbText && inFile.Type() != Dao::dbBinary)
        return -1;
    int longest = inFile.Size();
    const int position = expected.FieldIndex(inFile.Name());
    if (position >= 0) {
        const DaoField& described = expected.Fields().at(position);
        if (described.Type() == inFile.Type())
            longest = std::min(longest, described.Size());
    }
    return longest;
}

// Reads every value of every row (the file's own table, through the
// engine, as the program reads it), each text or binary value within its
// field's size.
void readRows(DaoDatabase& db, const DaoTableDef& expected)
{
    const QString table = expected.Name();
    qint64 row = 0;
    try {
        const QList<DaoField> fields = db.TableDef(table).Fields();
        QList<int> longest;
        for (const DaoField& field : fields)
            longest.append(longestValue(field, expected));
        DaoRecordset rs = db.OpenRecordset(table);
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            while (!rs.Eof()) {
                ++row;
                const int count = rs.FieldCount();
                for (int i = 0; i < count; ++i) {
                    const DaoValue value = rs.Value(i);
                    if (i >= longest.size() || longest[i] < 0 || value.IsNull())
                        continue;
                    const qsizetype length = value.ValueKind() == DaoValue::Kind::Binary ? value.ToBinary().size()
                                                                                          : value.ToText().size();
                    if (length > longest[i]) {
                        throw DataFileDamagedError(
                            tablePlace(table)
                            + QStringLiteral("、%1 行目: フィールド '%2' の値が長すぎます (%3、最大 %4)")
                                  .arg(row)
                                  .arg(fields[i].Name())
                                  .arg(length)
                                  .arg(longest[i]));
                    }
                }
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

// The engine's own description of the file, as far as the engine relies
// on it: every field of every table has a type the engine knows, and no
// trigger (the engine makes none) stands in the way of its writes.
void checkCatalogue(DaoDatabase& db)
{
    for (const DaoTableDef& def : db.TableDefs()) {
        for (const DaoField& field : def.Fields()) {
            if (!DaoField::IsValidType(field.Type()))
                throw DataFileDamagedError(tablePlace(def.Name())
                                           + QStringLiteral(" のフィールド '%1' のデータ型 (%2) が正しくありません")
                                                 .arg(field.Name())
                                                 .arg(field.Type()));
        }
    }
    const QStringList triggers = db.TriggerNames();
    if (!triggers.isEmpty())
        throw DataFileDamagedError(QStringLiteral("このプログラムが作らないトリガー '%1' があります").arg(triggers.first()));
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
        checkCatalogue(db);
        for (const DataFileSchema::Table& table : schema.Tables())
            checkDefinition(db, table.def);
        for (const DataFileSchema::Table& table : schema.Tables())
            readRows(db, table.def);
    } catch (...) {
        db.Discard();
        throw;
    }
    db.Close();
}

} // namespace DataFileCheck
