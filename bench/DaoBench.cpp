// Speed of the table engine: adding rows with AddNew/Update, and the readers'
// pattern of a seek on the leading key followed by a scan with MoveNext.
// Beside each engine benchmark, the same work done with SQLite directly
// (prepared statements, one transaction, the engine's table shape and file
// settings) gives the floor the engine is measured against: the "raw"
// benchmarks, whose times divide the engine's into its ratio.
#include "platform/DaoConstants.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

using namespace Dao;

namespace {

// At 72 rows a room this makes 1,388 full rooms (99,936 rows) and 64 rows of one more.
constexpr int kRows = 100000;

// The order of the fields matters: fill and the scans address them by position, with ID at 0,
// RoomID at 1, Glass at 5 and Note at 9.
DaoTableDef loadTable()
{
    DaoTableDef def(QStringLiteral("室負荷"));
    def.CreateField(QStringLiteral("ID"), dbLong).SetAttributes(dbAutoIncrField);
    for (const char* name : {"RoomID", "SeriesIndex", "SeasonID", "Time", "Glass", "OuterWall", "InnerWall", "Light"})
        def.CreateField(QString::fromLatin1(name), dbLong);
    def.CreateField(QStringLiteral("Note"), dbText, 50).SetAllowZeroLength(true);
    // The order of the key fields matters too: RoomID leads, which lets BM_SeekThenScan seek on
    // the room alone and find its rows next to each other.
    DaoIndex main(QStringLiteral("Main"));
    for (const char* key : {"RoomID", "SeriesIndex", "SeasonID", "Time"})
        main.AppendField(QString::fromLatin1(key));
    main.SetPrimary(true);
    def.AppendIndex(main);
    return def;
}

void fill(DaoRecordset& rs, int rows)
{
    // Row 100 gets the key room 1, slot 1, season 1, hour 5. With the season fixed, 3 slots x 24
    // hours make 72 different keys per room, so the primary index meets no duplicate. Field 0 is
    // left to the automatic numbering.
    for (int i = 0; i < rows; ++i) {
        rs.AddNew();
        rs.SetValue(1, i / 72);       // room
        rs.SetValue(2, (i / 24) % 3); // series slot
        rs.SetValue(3, 1);
        rs.SetValue(4, i % 24 + 1);
        rs.SetValue(5, i);
        rs.SetValue(6, i * 2);
        rs.SetValue(7, 3);
        rs.SetValue(8, 4);
        rs.SetValue(9, QStringLiteral("row"));
        rs.Update();
    }
}

void BM_AddNewUpdate(benchmark::State& state)
{
    // Creating the folder, file and table, closing the database and removing the folder are timed
    // too; BM_RawInsert covers the same steps, which keeps the ratio fair.
    for (auto _ : state) {
        QTemporaryDir dir;
        DaoDatabase db = DaoDatabase::Create(dir.filePath(QStringLiteral("b.qvdat")));
        db.AppendTableDef(loadTable());
        DaoRecordset rs = db.OpenRecordset(QStringLiteral("室負荷"));
        fill(rs, int(state.range(0)));
        db.Close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddNewUpdate)->Arg(kRows)->Unit(benchmark::kMillisecond);

// Every room's rows: seek ">=" on the room, read while the room matches.
void BM_SeekThenScan(benchmark::State& state)
{
    QTemporaryDir dir;
    DaoDatabase db = DaoDatabase::Create(dir.filePath(QStringLiteral("b.qvdat")));
    db.AppendTableDef(loadTable());
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("室負荷"));
    fill(rs, kRows);
    rs.SetIndex(QStringLiteral("Main"));
    // Integer division gives 1,388, so the incomplete last room is not read and each pass covers
    // 99,936 rows.
    const int rooms = kRows / 72;
    qint64 rowsRead = 0;
    for (auto _ : state) {
        DaoRecordset clone = rs.Clone();
        clone.SetIndex(QStringLiteral("Main"));
        for (int room = 0; room < rooms; ++room) {
            clone.Seek(">=", room);
            qint64 sum = 0;
            // NoMatch and Eof are tested before Value, which needs a current row. The scan ends on
            // the first row of the next room, so one row more than the sum uses is looked at.
            while (!clone.NoMatch() && !clone.Eof() && clone.Value(1).ToLong() == room) {
                sum += clone.Value(5).ToLong();
                ++rowsRead;
                clone.MoveNext();
            }
            benchmark::DoNotOptimize(sum);
        }
        clone.Close();
    }
    // Counts rows and not passes, so the rate compares directly with BM_RawSeekThenScan.
    state.SetItemsProcessed(rowsRead);
}
BENCHMARK(BM_SeekThenScan)->Unit(benchmark::kMillisecond);

// Equality seeks on the full key, as the look-ups of single rows do.
void BM_SeekEqual(benchmark::State& state)
{
    QTemporaryDir dir;
    DaoDatabase db = DaoDatabase::Create(dir.filePath(QStringLiteral("b.qvdat")));
    db.AppendTableDef(loadTable());
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("室負荷"));
    fill(rs, kRows);
    rs.SetIndex(QStringLiteral("Main"));
    int i = 0;
    for (auto _ : state) {
        const int row = (i++ * 7919) % kRows;
        // The key is derived from the row number with the formulas of fill: row 100 asks for (1,
        // 1, 1, 5).
        rs.Seek("=", row / 72, (row / 24) % 3, 1, row % 24 + 1);
        benchmark::DoNotOptimize(rs.NoMatch());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeekEqual);

// --- The same work on SQLite directly ----------------------------------------

// The engine's storage shape of table 室負荷: row identity, one column per
// field, the primary index on the key expressions (here enforced by SQLite
// as a unique index), and the engine's file settings.
struct RawDatabase
{
    sqlite3* db = nullptr;

    explicit RawDatabase(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Column cN holds the engine's field N. The literal -9e999 overflows to minus infinity, so
        // a null key part becomes an ordinary value; SQLite's unique indexes would otherwise treat
        // nulls as different from each other. Queries must repeat these expressions exactly to be
        // able to use the index.
        exec("PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY;"
             "CREATE TABLE t1 (rid INTEGER PRIMARY KEY AUTOINCREMENT,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9);"
             "CREATE UNIQUE INDEX t1_i0 ON t1 (ifnull(c1,-9e999),ifnull(c2,-9e999),ifnull(c3,-9e999),"
             "ifnull(c4,-9e999));");
    }
    // Members declared after a QTemporaryDir are destroyed before it, so in the benchmarks the
    // file is closed before its folder is removed.
    ~RawDatabase() { sqlite3_close_v2(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // The caller owns the statement and has to finalize it. The persistent flag tells SQLite that
    // it will be kept and reused many times.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        return stmt;
    }

    void fill(int rows)
    {
        // Without an open transaction each INSERT would commit on its own, and the commits would
        // dominate the time.
        exec("BEGIN");
        sqlite3_stmt* insert = prepare("INSERT INTO t1 (c0,c1,c2,c3,c4,c5,c6,c7,c8,c9) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
        const QString note = QStringLiteral("row");
        for (int i = 0; i < rows; ++i) {
            // Parameters count from 1, so parameter N + 1 carries field N. The first stands in for
            // the engine's automatic number. The others follow the formulas of the engine's fill,
            // so both sides store the same values.
            sqlite3_bind_int64(insert, 1, i + 1);
            sqlite3_bind_int64(insert, 2, i / 72);
            sqlite3_bind_int64(insert, 3, (i / 24) % 3);
            sqlite3_bind_int64(insert, 4, 1);
            sqlite3_bind_int64(insert, 5, i % 24 + 1);
            sqlite3_bind_int64(insert, 6, i);
            sqlite3_bind_int64(insert, 7, i * 2);
            sqlite3_bind_int64(insert, 8, 3);
            sqlite3_bind_int64(insert, 9, 4);
            // The length is in bytes, two for each UTF-16 unit: 6 for "row". SQLITE_TRANSIENT
            // makes SQLite take its own copy.
            sqlite3_bind_text16(insert, 10, note.utf16(), int(note.size() * 2), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
    }
};

void BM_RawInsert(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        RawDatabase raw(dir.filePath(QStringLiteral("raw.db")));
        raw.fill(int(state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawInsert)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_RawSeekThenScan(benchmark::State& state)
{
    QTemporaryDir dir;
    RawDatabase raw(dir.filePath(QStringLiteral("raw.db")));
    raw.fill(kRows);
    // INDEXED BY makes the preparation fail if the index cannot be used, so a full table scan
    // never slips into the measurement. The ORDER BY follows the index, with the row identity
    // last, so no separate sort is needed.
    sqlite3_stmt* scan = raw.prepare(
        "SELECT rid,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9 FROM t1 INDEXED BY t1_i0 WHERE ifnull(c1,-9e999)>=?1 "
        "ORDER BY ifnull(c1,-9e999),ifnull(c2,-9e999),ifnull(c3,-9e999),ifnull(c4,-9e999),rid");
    const int rooms = kRows / 72;
    qint64 rowsRead = 0;
    for (auto _ : state) {
        for (int room = 0; room < rooms; ++room) {
            sqlite3_bind_int64(scan, 1, room);
            qint64 sum = 0;
            // Result columns count from 0 and start with rid, so column 2 is c1, the room, and
            // column 6 is c5, the field the engine benchmark sums.
            while (sqlite3_step(scan) == SQLITE_ROW && sqlite3_column_int64(scan, 2) == room) {
                sum += sqlite3_column_int64(scan, 6);
                ++rowsRead;
            }
            // The loop usually stops in the middle of the result, at the next room's first row;
            // the reset ends that scan so the next room can be bound.
            sqlite3_reset(scan);
            benchmark::DoNotOptimize(sum);
        }
    }
    sqlite3_finalize(scan);
    state.SetItemsProcessed(rowsRead);
}
BENCHMARK(BM_RawSeekThenScan)->Unit(benchmark::kMillisecond);

void BM_RawSeekEqual(benchmark::State& state)
{
    QTemporaryDir dir;
    RawDatabase raw(dir.filePath(QStringLiteral("raw.db")));
    raw.fill(kRows);
    // All four key expressions are compared for equality, so the unique index leads to at most one
    // row, the counterpart of the engine's "=" seek.
    sqlite3_stmt* seek = raw.prepare(
        "SELECT rid,c0,c1,c2,c3,c4,c5,c6,c7,c8,c9 FROM t1 INDEXED BY t1_i0 WHERE ifnull(c1,-9e999)=?1 "
        "AND ifnull(c2,-9e999)=?2 AND ifnull(c3,-9e999)=?3 AND ifnull(c4,-9e999)=?4 LIMIT 1");
    int i = 0;
    for (auto _ : state) {
        const int row = (i++ * 7919) % kRows;
        sqlite3_bind_int64(seek, 1, row / 72);
        sqlite3_bind_int64(seek, 2, (row / 24) % 3);
        sqlite3_bind_int64(seek, 3, 1);
        sqlite3_bind_int64(seek, 4, row % 24 + 1);
        // One step tells whether the row exists, as NoMatch does for the engine; no column is
        // read.
        benchmark::DoNotOptimize(sqlite3_step(seek) == SQLITE_ROW);
        sqlite3_reset(seek);
    }
    sqlite3_finalize(seek);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSeekEqual);

} // namespace
