// Packing and unpacking a large project document: 1,000 rooms, each with its
// room-list entry, room row, indoor condition, 8 wall entries, 2 window
// infiltration rows and 96 hourly load rows (about 109,000 rows in all).
// The empty-document template comes from the program folder (the folder of
// this program).
//
// The raw benchmarks do the same work on SQLite directly, as the floor the
// engine is measured against: unpacking writes the same rows into the same
// tables and indexes with prepared statements in one transaction (the rows
// already decoded), packing reads every row of every table in primary-index
// order.

#include "BenchDocuments.h"
#include "data/clsFileAccess.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kRooms = BenchDocuments::ThousandRooms;

struct LargeDocument
{
    QTemporaryDir dir;
    QString database;
    QString packed;
    qint64 rows = 0;
    qint64 bytes = 0;

    LargeDocument()
    {
        database = dir.filePath(QStringLiteral("large.db"));
        packed = dir.filePath(QStringLiteral("large.qvkel"));
        if (!BenchDocuments::WriteThousandRoomDatabase(BenchDocuments::ProgramFolder(), database, rows))
            return;
        clsFileAccess().DatabaseToFile(database, packed, nullptr);
        bytes = QFile(packed).size();
    }
};

LargeDocument& document()
{
    static LargeDocument doc;
    return doc;
}

void BM_PackLargeDocument(benchmark::State& state)
{
    LargeDocument& doc = document();
    if (doc.bytes == 0) {
        state.SkipWithError("the template KelDocument.qvdat is not in the program folder");
        return;
    }
    const QString out = doc.dir.filePath(QStringLiteral("out.qvkel"));
    for (auto _ : state)
        clsFileAccess().DatabaseToFile(doc.database, out, nullptr);
    state.counters["rows"] = double(doc.rows);
    state.counters["bytes"] = double(doc.bytes);
    state.counters["rows/s"] = benchmark::Counter(double(doc.rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PackLargeDocument)->Unit(benchmark::kMillisecond);

void BM_UnpackLargeDocument(benchmark::State& state)
{
    LargeDocument& doc = document();
    if (doc.bytes == 0) {
        state.SkipWithError("the template KelDocument.qvdat is not in the program folder");
        return;
    }
    const QString out = doc.dir.filePath(QStringLiteral("unpacked.db"));
    for (auto _ : state)
        clsFileAccess().FileToDatabase(doc.packed, out, nullptr);
    state.counters["rows"] = double(doc.rows);
    state.counters["rows/s"] = benchmark::Counter(double(doc.rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UnpackLargeDocument)->Unit(benchmark::kMillisecond);

// --- The same work on SQLite directly ----------------------------------------

using RawValue = std::variant<std::monostate, qint64, double, std::string>;

struct RawTable
{
    std::string create;               // CREATE TABLE
    std::vector<std::string> indexes; // CREATE INDEX
    std::string insert;
    std::string scan; // every row in primary-index order
    int columns = 0;
    std::vector<std::vector<RawValue>> rows;
};

std::vector<std::string> column0(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// The user tables of the engine file, their rows read into memory.
std::vector<RawTable>& rawTables()
{
    static std::vector<RawTable> tables = [] {
        std::vector<RawTable> list;
        LargeDocument& doc = document();
        if (doc.bytes == 0)
            return list;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(doc.database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        for (const std::string& name :
             column0(db, "SELECT 't' || seq FROM _kel_tables WHERE (attributes & 0x80000002) = 0 ORDER BY seq")) {
            RawTable t;
            t.create = column0(db, "SELECT sql FROM sqlite_master WHERE type='table' AND name='" + name + "'").at(0);
            t.indexes = column0(db, "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='" + name
                                        + "' AND sql IS NOT NULL");
            std::string order = "rid";
            const auto primary = column0(db, "SELECT i.sql FROM sqlite_master i JOIN _kel_indexes k ON i.name = 't' || "
                                             "k.table_seq || '_i' || k.sql_number WHERE k.is_primary AND i.tbl_name='"
                                                 + name + "'");
            std::string indexed;
            if (!primary.empty()) {
                const std::string& sql = primary[0];
                const size_t open = sql.find('(', sql.find(" ON "));
                order = sql.substr(open + 1, sql.rfind(')') - open - 1) + ",rid";
                indexed = " INDEXED BY " + sql.substr(13, sql.find(' ', 13) - 13);
            }
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, ("SELECT * FROM " + name).c_str(), -1, &st, nullptr);
            t.columns = sqlite3_column_count(st);
            std::string columns;
            std::string params;
            for (int c = 1; c < t.columns; ++c) {
                columns += std::string(c > 1 ? "," : "") + sqlite3_column_name(st, c);
                params += std::string(c > 1 ? "," : "") + "?" + std::to_string(c);
            }
            t.insert = "INSERT INTO " + name + " (" + columns + ") VALUES (" + params + ")";
            t.scan = "SELECT * FROM " + name + indexed + " ORDER BY " + order;
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<RawValue> row;
                for (int c = 1; c < t.columns; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER:
                        row.emplace_back(qint64(sqlite3_column_int64(st, c)));
                        break;
                    case SQLITE_FLOAT:
                        row.emplace_back(sqlite3_column_double(st, c));
                        break;
                    case SQLITE_NULL:
                        row.emplace_back();
                        break;
                    default:
                        row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                        break;
                    }
                }
                t.rows.push_back(std::move(row));
            }
            sqlite3_finalize(st);
            list.push_back(std::move(t));
        }
        sqlite3_close_v2(db);
        return list;
    }();
    return tables;
}

void BM_RawUnpackLargeDocument(benchmark::State& state)
{
    std::vector<RawTable>& tables = rawTables();
    if (tables.empty()) {
        state.SkipWithError("the template KelDocument.qvdat is not in the program folder");
        return;
    }
    qint64 rows = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY; BEGIN",
                     nullptr, nullptr, nullptr);
        rows = 0;
        for (const RawTable& t : tables) {
            sqlite3_exec(db, t.create.c_str(), nullptr, nullptr, nullptr);
            for (const std::string& index : t.indexes)
                sqlite3_exec(db, index.c_str(), nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, t.insert.c_str(), -1, &insert, nullptr);
            for (const auto& row : t.rows) {
                for (size_t c = 0; c < row.size(); ++c) {
                    const int p = int(c) + 1;
                    if (const auto* i = std::get_if<qint64>(&row[c]))
                        sqlite3_bind_int64(insert, p, *i);
                    else if (const auto* d = std::get_if<double>(&row[c]))
                        sqlite3_bind_double(insert, p, *d);
                    else if (const auto* s = std::get_if<std::string>(&row[c]))
                        sqlite3_bind_text(insert, p, s->data(), int(s->size()), SQLITE_TRANSIENT);
                    else
                        sqlite3_bind_null(insert, p);
                }
                sqlite3_step(insert);
                sqlite3_reset(insert);
                ++rows;
            }
            sqlite3_finalize(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RawUnpackLargeDocument)->Unit(benchmark::kMillisecond);

void BM_RawPackLargeDocument(benchmark::State& state)
{
    std::vector<RawTable>& tables = rawTables();
    if (tables.empty()) {
        state.SkipWithError("the template KelDocument.qvdat is not in the program folder");
        return;
    }
    const QByteArray path = QFile::encodeName(document().database);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        rows = 0;
        qint64 bytes = 0;
        for (const RawTable& t : tables) {
            sqlite3_stmt* scan = nullptr;
            sqlite3_prepare_v2(db, t.scan.c_str(), -1, &scan, nullptr);
            while (sqlite3_step(scan) == SQLITE_ROW) {
                for (int c = 1; c < t.columns; ++c) {
                    if (sqlite3_column_type(scan, c) == SQLITE_TEXT)
                        bytes += sqlite3_column_bytes16(scan, c);
                    else
                        bytes += sqlite3_column_int64(scan, c);
                }
                ++rows;
            }
            sqlite3_finalize(scan);
        }
        sqlite3_close_v2(db);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RawPackLargeDocument)->Unit(benchmark::kMillisecond);

} // namespace
