#pragma once
// Damages of a closed data file as a failing disk or a careless tool leaves
// them: a bit flipped in a page of a table or an index, an index or a field
// gone from the table engine's catalogue or from the file's tables, rows
// the engine's keys and sizes would refuse. Written with SQLite directly,
// past the table engine, as nothing of the program would write them.

#include "DocumentTestSupport.h"

#include <QString>

#include <sqlite3.h>

namespace damage {

// Runs sql with the texts bound as ?1, ?2, ... and returns the first column
// of its first row as a number (0 without one).
inline qint64 sql(const QString& file, const char* text, const QStringList& values = {})
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    qint64 result = 0;
    if (sqlite3_prepare_v2(db, text, -1, &stmt, nullptr) == SQLITE_OK) {
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray utf8 = values[i].toUtf8();
            sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// The first page of the index of that name of a table (the engine's own
// index of the table's rows when Index is empty).
inline int rootPage(const QString& file, const QString& table, const QString& index = QString())
{
    const qint64 seq = sql(file, "SELECT seq FROM _kel_tables WHERE name = ?1", {table});
    QString name = QStringLiteral("t%1").arg(seq);
    if (!index.isEmpty()) {
        name += QStringLiteral("_i%1").arg(sql(file, "SELECT sql_number FROM _kel_indexes WHERE table_seq = ?1 AND name = ?2",
                                               {QString::number(seq), index}));
    }
    return int(sql(file, "SELECT rootpage FROM sqlite_master WHERE name = ?1", {name}));
}

// Flips one bit of the first byte (the page's kind) of a page.
inline void flipPageKind(const QString& file, int page)
{
    QByteArray bytes = fileBytes(file);
    const qsizetype pageSize = sql(file, "PRAGMA page_size");
    bytes[(page - 1) * pageSize] = char(bytes[(page - 1) * pageSize] ^ 0x01);
    writeBytes(file, bytes);
}

// An index gone from the catalogue (the table's only index or its last).
inline void dropIndex(const QString& file, const QString& table, const QString& index)
{
    const QString seq = QString::number(sql(file, "SELECT seq FROM _kel_tables WHERE name = ?1", {table}));
    const QString position =
        QString::number(sql(file, "SELECT position FROM _kel_indexes WHERE table_seq = ?1 AND name = ?2", {seq, index}));
    sql(file, "DELETE FROM _kel_index_keys WHERE table_seq = ?1 AND index_position = ?2", {seq, position});
    sql(file, "DELETE FROM _kel_indexes WHERE table_seq = ?1 AND position = ?2", {seq, position});
}

// The SQL name of a table ("t<seq>") and of its index ("t<seq>_i<n>").
inline QString sqlTable(const QString& file, const QString& table)
{
    return QStringLiteral("t%1").arg(sql(file, "SELECT seq FROM _kel_tables WHERE name = ?1", {table}));
}
inline QString sqlIndex(const QString& file, const QString& table, const QString& index)
{
    const QString seq = QString::number(sql(file, "SELECT seq FROM _kel_tables WHERE name = ?1", {table}));
    return sqlTable(file, table)
           + QStringLiteral("_i%1").arg(sql(file, "SELECT sql_number FROM _kel_indexes WHERE table_seq = ?1 AND name = ?2",
                                            {seq, index}));
}
// The column of a field ("c<ordinal>").
inline QString sqlColumn(const QString& file, const QString& table, const QString& field)
{
    const QString seq = QString::number(sql(file, "SELECT seq FROM _kel_tables WHERE name = ?1", {table}));
    return QStringLiteral("c%1").arg(sql(file, "SELECT ordinal FROM _kel_fields WHERE table_seq = ?1 AND name = ?2",
                                         {seq, field}));
}
// Runs an SQL text of generated names only (no values).
inline void exec(const QString& file, const QString& text)
{
    sql(file, text.toUtf8().constData());
}

// An index gone from the file while the catalogue still lists it (a repair
// tool that drops what it cannot mend, a hand edit).
inline void dropSqlIndex(const QString& file, const QString& table, const QString& index)
{
    exec(file, QStringLiteral("DROP INDEX ") + sqlIndex(file, table, index));
}

// An index of the catalogue's name made again over another field.
inline void remakeSqlIndexOver(const QString& file, const QString& table, const QString& index, const QString& field)
{
    dropSqlIndex(file, table, index);
    exec(file, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                   .arg(sqlIndex(file, table, index), sqlTable(file, table), sqlColumn(file, table, field)));
}

// The first row of a table written once more with all its values, under a
// new row identity.
inline void duplicateFirstRow(const QString& file, const QString& table)
{
    const QString t = sqlTable(file, table);
    QStringList columns;
    for (qint64 c = 0; c < sql(file, "SELECT count(*) FROM _kel_fields WHERE table_seq = ?1", {t.mid(1)}); ++c)
        columns << QStringLiteral("c%1").arg(c);
    const QString list = columns.join(QLatin1Char(','));
    exec(file, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 ORDER BY rid LIMIT 1").arg(t, list));
}

// A text of that many characters stored in a field of the first row.
inline void storeLongText(const QString& file, const QString& table, const QString& field, int length)
{
    sql(file,
        QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rid = (SELECT min(rid) FROM %1)")
            .arg(sqlTable(file, table), sqlColumn(file, table, field))
            .toUtf8()
            .constData(),
        {QString(length, QLatin1Char('x'))});
}

// A text or binary field's size in the catalogue made larger (the file
// then takes longer values through the engine).
inline void widenField(const QString& file, const QString& table, const QString& field, int size)
{
    const QString seq = QString::number(sql(file, "SELECT seq FROM _kel_tables WHERE name = ?1", {table}));
    sql(file, "UPDATE _kel_fields SET size = ?3 WHERE table_seq = ?1 AND name = ?2", {seq, field, QString::number(size)});
}

// A field's column gone from its table while the catalogue still lists the
// field.
inline void dropSqlColumn(const QString& file, const QString& table, const QString& field)
{
    exec(file, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(sqlTable(file, table), sqlColumn(file, table, field)));
}

// A field renamed in the catalogue.
inline void renameField(const QString& file, const QString& table, const QString& field, const QString& newName)
{
    const QString seq = QString::number(sql(file, "SELECT seq FROM _kel_tables WHERE name = ?1", {table}));
    sql(file, "UPDATE _kel_fields SET name = ?3 WHERE table_seq = ?1 AND name = ?2", {seq, field, newName});
}

} // namespace damage
