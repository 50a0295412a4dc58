#pragma once
// Inner workings of the table engine, shared by DaoDatabase and DaoRecordset
// and not meant for other code.
//
// Storage: each table is an SQLite table "t<seq>" with the row identity "rid"
// (INTEGER PRIMARY KEY AUTOINCREMENT, so identities are never reused and
// give the insertion order) and one column "c<ordinal>" per field. Each index
// is an SQLite index "t<seq>_i<n>" on the key expressions
// ifnull(c<k>,-9e999) [COLLATE NOCASE] [DESC]: Null becomes minus infinity,
// which sorts before every number and every text, so that every key compares
// without Null. The names of tables, fields and indexes live only as values
// in the catalogue tables _kel_engine, _kel_tables, _kel_fields, _kel_indexes
// and _kel_index_keys; SQL texts contain only generated identifiers.
//
// Positioning uses, per index and direction, queries that fix a prefix of the
// key by equality and compare one further key column (or the row identity)
// with < or >; SQLite answers each by one index search. The prepared queries
// are cached per database. On an exclusively opened file a recordset keeps
// the query that found its current row stepping, so that MoveNext in the same
// direction reads the next row of the same index scan; the scan ends at the
// first write to the file (or when the cursor moves by other means).
//
// Transactions: the rows written between two commits form one transaction.
// On an exclusively opened writable file nobody else can read it, so the
// engine commits only every so many writes, at the end of a batch after that
// many, and when the file closes; otherwise it commits each write (or batch)
// at once. Each write is one SQL statement, which SQLite makes atomic; counter
// values reach the catalogue with the commit.
//
// A commit that fails makes SQLite undo the whole transaction. So that a full
// disk never costs the writes of a transaction, the pages of a transaction
// stay in memory until its commit (no cache spill, temporary data in memory,
// journal in memory), and before committing the engine grows the file to the
// size the commit gives it: when the disk cannot take that, nothing is
// committed, the file keeps its size and the transaction stays open with all
// its writes (3026). A commit that is due after so many writes is then put
// off; Close and Flush raise.

#include "platform/DaoBookmark.h"
#include "platform/DaoTableDef.h"
#include "platform/DaoValue.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct DaoRecordsetImpl;

struct DaoFoldHash
{
    size_t operator()(const QString& s) const noexcept;
};

struct DaoFoldEq
{
    bool operator()(const QString& a, const QString& b) const noexcept;
};

struct DaoIndexInfo
{
    DaoIndex def;
    int sqlNumber = 0;
    std::string sqlName;
    std::vector<int> keyFields;
    std::vector<bool> descending;
    std::vector<std::string> keyExpr; // without direction
    // For a unique index: a key at or above every key of the table without
    // Null (in an order of the engine's own whose equal keys are SQLite's
    // equal keys), so that adding a row with a larger key needs no search
    // for a duplicate. Unknown until the table is seen empty.
    enum class Upper { Unknown, Empty, Known } upperState = Upper::Unknown;
    std::vector<DaoValue> upper;
};

struct DaoTableInfo
{
    quint64 identity = 0; // unique in the process, for bookmarks and statement caches
    qint64 seq = 0;
    QString name;
    qint32 attributes = 0;
    std::string sqlName;
    std::vector<DaoField> fields;
    std::unordered_map<QString, int, DaoFoldHash, DaoFoldEq> fieldByName;
    // Names as the callers spell them, found before by fieldByName: a
    // look-up by the exact text is faster than one with letters folded.
    mutable std::unordered_map<QString, int> fieldByExactName;
    std::vector<DaoIndexInfo> indexes;
    int nextIndexNumber = 0;
    qint64 rowCount = -1; // -1: not counted yet
    quint64 writeCount = 0; // row writes, for the cursors' generations
    std::vector<qint64> counterNext;  // per field; used for counter fields
    std::vector<qint64> counterSaved; // the value stored in the catalogue
    std::vector<qint64> counterToSave; // the value the next commit stores
    std::string selectList;          // "rid,c0,c1,..."
    std::vector<int> counterFields;   // the ordinals of counter fields
    std::vector<DaoValue> newRow;     // a new row's values before counters (defaults, false for Boolean)
    bool dropped = false;

    int FieldIndex(QStringView name) const;
    int FieldIndex(const QString& name) const; // without a copy of the name
    int IndexPosition(QStringView name) const;
    DaoTableDef Definition() const;
    void Rebuild(); // field map, select list and key expressions from the definitions
    // The SQL texts of an index of this table: the statement that makes it
    // (as the file's schema keeps it), the condition of a row with Null in
    // one of its keys, and a query with a row when rows without Null share
    // a key.
    std::string CreateIndexSql(const DaoIndexInfo& ix) const;
    std::string NullKeyTest(const DaoIndexInfo& ix) const;
    std::string DuplicateKeySql(const DaoIndexInfo& ix) const;
};

struct DaoDatabaseImpl : std::enable_shared_from_this<DaoDatabaseImpl>
{
    sqlite3* db = nullptr;
    QString path;
    QString canonicalPath;
    bool readOnly = false;
    bool exclusive = false;
    QString locale;
    std::vector<std::shared_ptr<DaoTableInfo>> tables; // creation order
    std::vector<std::weak_ptr<DaoRecordsetImpl>> recordsets;
    quint64 writeGeneration = 1;

    struct StmtKey
    {
        quint64 table;
        quint64 code;
        bool operator==(const StmtKey&) const = default;
    };
    struct StmtKeyHash
    {
        size_t operator()(const StmtKey& k) const noexcept { return std::hash<quint64>()(k.table * 1000003u ^ k.code); }
    };
    // Idle prepared statements per key (more than one when recordsets keep
    // scans of the same query stepping).
    std::unordered_map<StmtKey, std::vector<sqlite3_stmt*>, StmtKeyHash> stmtCache;
    std::unordered_map<std::string, sqlite3_stmt*> sqlCache;
    // Recordsets whose scan statement is stepping (see DaoRecordsetImpl).
    std::vector<DaoRecordsetImpl*> scanning;

    // Transactions (see above).
    bool deferCommit = false; // an exclusive, writable open
    bool inTransaction = false; // a transaction begun by the engine is open
    int batchDepth = 0;
    qint64 pendingWrites = 0; // writes since the last commit
    static constexpr qint64 kCommitEvery = 20000;
    qint64 commitDue = kCommitEvery; // pendingWrites at which a deferred commit is due

    ~DaoDatabaseImpl();

    bool IsOpen() const { return db != nullptr; }
    // Commits first; when that fails it raises and nothing is closed.
    void Close();
    // Closes without committing: the writes of the open transaction are lost.
    // Never raises.
    void Discard();

    // A cached prepared statement for one use (reset it before the next call
    // can use it); sql builds its text on the first use.
    sqlite3_stmt* Cached(quint64 table, quint64 code, const std::function<std::string()>& sql);
    // A prepared statement of that key for the caller's own, longer use,
    // given back with Give.
    sqlite3_stmt* Take(quint64 table, quint64 code, const std::function<std::string()>& sql);
    void Give(quint64 table, quint64 code, sqlite3_stmt* stmt);
    sqlite3_stmt* CachedSql(const std::string& sql);
    void ForgetStatements(quint64 table);
    void Exec(const std::string& sql);
    [[noreturn]] void Fail(int rc) const;

    // Ends the stepping scans of every recordset (their current rows are kept);
    // needed before any write or definition change.
    void EndScans();
    // Around every row write: opens the transaction; counts the write and
    // commits when due.
    void BeginWrite();
    void EndWrite();
    void Commit(); // stores pending counter values and commits, when a transaction is open
    void BeginBatch();
    void EndBatch();

    void CheckWritable() const; // 3027 when read-only
    std::shared_ptr<DaoTableInfo> FindTable(QStringView name) const;
    std::shared_ptr<DaoTableInfo> Table(QStringView name) const; // 3265 when missing
    qint64 RowCount(DaoTableInfo& table);
    bool TableHasOpenRecordset(const DaoTableInfo& table) const;

    void LoadCatalogue();
    void CreateCatalogue(const QString& localeText);
    void CreateTable(const DaoTableDef& def);
    void AddField(DaoTableInfo& table, const DaoField& field);
    // nested: inside CreateTable's own savepoint.
    void AddIndex(DaoTableInfo& table, const DaoIndex& index, bool nested = false);
    void DropTable(DaoTableInfo& table);
    void SaveCounters(DaoTableInfo& table); // those whose value to save changed
    // Grows the file to the size the open transaction gives it (see above);
    // 0, or the errno value of the failed write (the file keeps its size).
    int ReserveForCommit();
    [[noreturn]] void RaiseWriteError(int error) const;
    void CommitWhenDue(); // after a write or batch
    void CloseConnection(bool commit);

    // Opens an SQLite connection with the engine's settings (see DaoDatabase).
    static std::shared_ptr<DaoDatabaseImpl> OpenFile(const QString& path, bool exclusive, bool readOnly, bool create,
                                                     const QString& localeText, bool settleJournal = true);
};

// Guard of a cached statement: resets it when it goes out of scope.
class DaoStatement
{
public:
    DaoStatement(const DaoDatabaseImpl& db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~DaoStatement();
    DaoStatement(const DaoStatement&) = delete;
    DaoStatement& operator=(const DaoStatement&) = delete;

    void Bind(int index, const DaoValue& value); // 1-based
    void BindKey(int index, const DaoValue& value); // Null as minus infinity
    void BindInt(int index, qint64 value);
    bool Step(); // true when a row is there
    sqlite3_stmt* get() const { return stmt_; }
    void Keep() { keep_ = true; } // leaves the statement stepping

private:
    const DaoDatabaseImpl& db_;
    sqlite3_stmt* stmt_;
    bool keep_ = false;
};

// The value of a result column for a field of that type.
DaoValue DaoReadColumn(sqlite3_stmt* stmt, int column, int daoType);
// The same into an existing value.
void DaoReadColumnInto(sqlite3_stmt* stmt, int column, int daoType, DaoValue& out);

// Recordset services the database needs (defined with the recordset).
void DaoCloseRecordset(DaoRecordsetImpl& rs);
// A new cursor over the table, registered with the database, not positioned.
std::shared_ptr<DaoRecordsetImpl> DaoNewRecordset(const std::shared_ptr<DaoDatabaseImpl>& db,
                                                  const std::shared_ptr<DaoTableInfo>& table);
bool DaoRecordsetIsOn(const DaoRecordsetImpl& rs, const DaoTableInfo& table);
// Ends the recordset's stepping scan, keeping its current row.
void DaoEndScan(DaoRecordsetImpl& rs);
