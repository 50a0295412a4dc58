#include "platform/DaoEngine.h"

#include "platform/DaoConstants.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/DaoNames.h"
#include "platform/FileShareLock.h"
#include "platform/HeldFileWait.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Dao;

namespace {

constexpr const char kFormat[] = "Kelvane table engine 1";

std::atomic<quint64> g_nextTableIdentity{1};

// Files open in this process: how often, and whether one of the opens is
// exclusive or writable. A file is open more than once only when every open
// is shared and read-only, so that the cached row counts and counters of a
// connection never miss another connection's writes.
struct OpenEntry
{
    int count = 0;
    bool exclusive = false;
    bool writable = false;
};
QHash<QString, OpenEntry>& openFiles()
{
    static QHash<QString, OpenEntry> files;
    return files;
}

std::string num(qint64 v)
{
    return std::to_string(v);
}

// Texts are stored in UTF-8, the file's encoding, so that SQLite converts
// nothing on the way in or out.
QString columnText(sqlite3_stmt* stmt, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return p ? QString::fromUtf8(p, bytes) : QString();
}

void bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    // Encoded straight into a buffer that SQLite takes over.
    QStringEncoder encoder(QStringEncoder::Utf8);
    const qsizetype room = encoder.requiredSpace(text.size());
    char* buffer = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(room) + 1));
    if (!buffer) {
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    char* end = encoder.appendToBuffer(buffer, text);
    sqlite3_bind_text(stmt, index, buffer, int(end - buffer), sqlite3_free);
}

} // namespace

// ---------------------------------------------------------------------------

size_t DaoFoldHash::operator()(const QString& s) const noexcept
{
    size_t h = 1469598103934665603ull;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

bool DaoFoldEq::operator()(const QString& a, const QString& b) const noexcept
{
    return DaoNames::Equal(a, b);
}

int DaoTableInfo::FieldIndex(QStringView name) const
{
    const auto it = fieldByName.find(name.toString());
    return it == fieldByName.end() ? -1 : it->second;
}

int DaoTableInfo::FieldIndex(const QString& name) const
{
    if (const auto exact = fieldByExactName.find(name); exact != fieldByExactName.end())
        return exact->second;
    const auto it = fieldByName.find(name);
    if (it == fieldByName.end())
        return -1;
    if (fieldByExactName.size() < 4 * fields.size() + 16)
        fieldByExactName.emplace(name, it->second);
    return it->second;
}

int DaoTableInfo::IndexPosition(QStringView name) const
{
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (DaoNames::Equal(indexes[i].def.Name(), name))
            return int(i);
    }
    return -1;
}

DaoTableDef DaoTableInfo::Definition() const
{
    DaoTableDef def(name, attributes);
    for (const DaoField& f : fields)
        def.AppendField(f);
    for (const DaoIndexInfo& ix : indexes)
        def.AppendIndex(ix.def);
    def.SetRecordCount(rowCount < 0 ? 0 : rowCount);
    return def;
}

void DaoTableInfo::Rebuild()
{
    fieldByName.clear();
    fieldByExactName.clear();
    selectList = "rid";
    counterFields.clear();
    newRow.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        const DaoField& f = fields[i];
        fieldByName.emplace(f.Name(), int(i));
        selectList += ",c" + num(qint64(i));
        if (f.IsCounter())
            counterFields.push_back(int(i));
        newRow.push_back(f.Type() == dbBoolean && f.DefaultValue().IsNull() ? DaoValue(false) : f.DefaultValue());
    }
    counterNext.resize(fields.size(), 1);
    counterSaved.resize(fields.size(), 1);
    counterToSave.resize(fields.size(), 1);
    for (DaoIndexInfo& ix : indexes) {
        ix.sqlName = sqlName + "_i" + num(ix.sqlNumber);
        ix.keyFields.clear();
        ix.descending.clear();
        ix.keyExpr.clear();
        for (const DaoIndexField& k : ix.def.Fields()) {
            const int f = FieldIndex(k.name);
            ix.keyFields.push_back(f);
            ix.descending.push_back(k.descending);
            std::string e = "ifnull(c" + num(f) + ",-9e999)";
            if (f >= 0 && fields[size_t(f)].IsTextType())
                e += " COLLATE NOCASE";
            ix.keyExpr.push_back(e);
        }
    }
}

std::string DaoTableInfo::CreateIndexSql(const DaoIndexInfo& ix) const
{
    std::string sql = "CREATE INDEX " + ix.sqlName + " ON " + sqlName + " (";
    for (size_t k = 0; k < ix.keyExpr.size(); ++k)
        sql += (k ? "," : "") + ix.keyExpr[k] + (ix.descending[k] ? " DESC" : "");
    return sql + ")";
}

std::string DaoTableInfo::NullKeyTest(const DaoIndexInfo& ix) const
{
    std::string test;
    for (size_t k = 0; k < ix.keyFields.size(); ++k)
        test += (k ? " OR c" : "c") + num(ix.keyFields[k]) + " IS NULL";
    return test;
}

std::string DaoTableInfo::DuplicateKeySql(const DaoIndexInfo& ix) const
{
    std::string keys;
    for (size_t k = 0; k < ix.keyExpr.size(); ++k)
        keys += (k ? "," : "") + ix.keyExpr[k];
    return "SELECT 1 FROM " + sqlName + " WHERE NOT (" + NullKeyTest(ix) + ") GROUP BY " + keys
           + " HAVING count(*) > 1 LIMIT 1";
}

// ---------------------------------------------------------------------------

DaoStatement::~DaoStatement()
{
    if (!keep_)
        sqlite3_reset(stmt_);
}

void DaoStatement::Bind(int index, const DaoValue& v)
{
    switch (v.ValueKind()) {
    case DaoValue::Kind::Null:
        sqlite3_bind_null(stmt_, index);
        break;
    case DaoValue::Kind::Boolean:
        // True is stored as -1, so that it sorts before false as in the Jet engine.
        sqlite3_bind_int64(stmt_, index, v.ToBoolean() ? -1 : 0);
        break;
    case DaoValue::Kind::Byte:
    case DaoValue::Kind::Integer:
    case DaoValue::Kind::Long:
        sqlite3_bind_int64(stmt_, index, v.ToLong());
        break;
    case DaoValue::Kind::Currency:
    case DaoValue::Kind::Single:
    case DaoValue::Kind::Double:
    case DaoValue::Kind::Date:
        sqlite3_bind_double(stmt_, index, v.ValueKind() == DaoValue::Kind::Date ? v.ToDate() : v.ToDouble());
        break;
    case DaoValue::Kind::Text:
        bindText(stmt_, index, v.ToText());
        break;
    case DaoValue::Kind::Binary: {
        const QByteArray b = v.ToBinary();
        sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void DaoStatement::BindKey(int index, const DaoValue& v)
{
    if (v.IsNull())
        sqlite3_bind_double(stmt_, index, -std::numeric_limits<double>::infinity());
    else
        Bind(index, v);
}

void DaoStatement::BindInt(int index, qint64 value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

bool DaoStatement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_.Fail(rc);
}

// Sets values in place, without a temporary value per column.
class DaoValueAccess
{
public:
    static void Set(DaoValue& v, DaoValue::Kind kind, qint64 whole, double real)
    {
        if (v.kind_ == DaoValue::Kind::Text)
            v.text_ = QString();
        else if (v.kind_ == DaoValue::Kind::Binary)
            v.binary_ = QByteArray();
        v.kind_ = kind;
        v.int_ = whole;
        v.real_ = real;
    }
    static void SetText(DaoValue& v, QString text)
    {
        if (v.kind_ == DaoValue::Kind::Binary)
            v.binary_ = QByteArray();
        v.kind_ = DaoValue::Kind::Text;
        v.int_ = 0;
        v.real_ = 0;
        v.text_ = std::move(text);
    }
};

void DaoReadColumnInto(sqlite3_stmt* stmt, int column, int daoType, DaoValue& out)
{
    using K = DaoValue::Kind;
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    const int storage = sqlite3_value_type(value);
    if (daoType == dbBoolean) {
        DaoValueAccess::Set(out, K::Boolean, storage != SQLITE_NULL && sqlite3_value_int64(value) != 0 ? 1 : 0, 0);
        return;
    }
    if (storage == SQLITE_NULL) {
        DaoValueAccess::Set(out, K::Null, 0, 0);
        return;
    }
    switch (daoType) {
    case dbByte:
        DaoValueAccess::Set(out, K::Byte, quint8(sqlite3_value_int64(value)), 0);
        return;
    case dbInteger:
        DaoValueAccess::Set(out, K::Integer, qint16(sqlite3_value_int64(value)), 0);
        return;
    case dbLong:
        DaoValueAccess::Set(out, K::Long, qint32(sqlite3_value_int64(value)), 0);
        return;
    case dbSingle:
        DaoValueAccess::Set(out, K::Single, 0, double(float(sqlite3_value_double(value))));
        return;
    case dbDouble:
        DaoValueAccess::Set(out, K::Double, 0, sqlite3_value_double(value));
        return;
    case dbDate:
        DaoValueAccess::Set(out, K::Date, 0, sqlite3_value_double(value));
        return;
    case dbText:
    case dbMemo: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        DaoValueAccess::SetText(out, p ? QString::fromUtf8(p, sqlite3_value_bytes(value)) : QString());
        return;
    }
    default:
        out = DaoReadColumn(stmt, column, daoType);
        return;
    }
}

DaoValue DaoReadColumn(sqlite3_stmt* stmt, int column, int daoType)
{
    const int storage = sqlite3_column_type(stmt, column);
    if (daoType == dbBoolean)
        return DaoValue(storage != SQLITE_NULL && sqlite3_column_int64(stmt, column) != 0);
    if (storage == SQLITE_NULL)
        return DaoValue();
    switch (daoType) {
    case dbByte:
        return DaoValue::FromByte(quint8(sqlite3_column_int64(stmt, column)));
    case dbInteger:
        return DaoValue::FromInteger(qint16(sqlite3_column_int64(stmt, column)));
    case dbLong:
        return DaoValue::FromLong(qint32(sqlite3_column_int64(stmt, column)));
    case dbCurrency:
        return DaoValue::FromCurrency(sqlite3_column_double(stmt, column));
    case dbSingle:
        return DaoValue(float(sqlite3_column_double(stmt, column)));
    case dbDouble:
        return DaoValue(sqlite3_column_double(stmt, column));
    case dbDate:
        return DaoValue::FromDate(sqlite3_column_double(stmt, column));
    case dbText:
    case dbMemo:
        return DaoValue(columnText(stmt, column));
    case dbBinary:
    case dbLongBinary: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return DaoValue::FromBinary(QByteArray(p, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return DaoValue();
    }
}

// ---------------------------------------------------------------------------

DaoDatabaseImpl::~DaoDatabaseImpl()
{
    // The last handle is gone: nobody is left to hear of a failed commit.
    try {
        Close();
    } catch (...) {
        Discard();
    }
}

void DaoDatabaseImpl::Close()
{
    if (!db)
        return;
    // Writes not committed yet, also those of a write batch still open, stay:
    // they counted when they were made, and closing must not undo them. When
    // the file cannot take them the database stays open with all of them.
    Commit();
    CloseConnection(true);
}

void DaoDatabaseImpl::Discard()
{
    if (db)
        CloseConnection(false);
}

void DaoDatabaseImpl::CloseConnection(bool commit)
{
    // Recordsets close last opened first.
    for (auto it = recordsets.rbegin(); it != recordsets.rend(); ++it) {
        if (auto rs = it->lock())
            DaoCloseRecordset(*rs);
    }
    recordsets.clear();
    scanning.clear();
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto& [key, stmts] : stmtCache) {
        for (sqlite3_stmt* stmt : stmts)
            sqlite3_finalize(stmt);
    }
    stmtCache.clear();
    for (auto& [key, stmt] : sqlCache)
        sqlite3_finalize(stmt);
    sqlCache.clear();
    inTransaction = false;
    batchDepth = 0;
    sqlite3_close_v2(db);
    db = nullptr;
    auto& files = openFiles();
    auto it = files.find(canonicalPath);
    if (it != files.end()) {
        if (--it->count <= 0)
            files.erase(it);
    }
    for (auto& t : tables)
        t->dropped = true;
}

void DaoDatabaseImpl::Fail(int rc) const
{
    const int primary = rc & 0xFF;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        DaoError::Raise(DaoErr::FileInUse, path);
    case SQLITE_READONLY:
        DaoError::Raise(DaoErr::ReadOnly);
    case SQLITE_FULL:
        DaoError::Raise(DaoErr::DiskFull, path);
    case SQLITE_IOERR:
        // A write that the disk's quota or the largest file size refused.
        if (db) {
            int error = 0;
            if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK
                && (error == ENOSPC || error == EDQUOT || error == EFBIG))
                DaoError::Raise(DaoErr::DiskFull, path);
        }
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        DaoError::Raise(DaoErr::NotADatabase, path);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    default:
        break;
    }
    throw DaoError(DaoErr::EngineFailure,
                   DaoError::StandardDescription(DaoErr::EngineFailure) + QStringLiteral(" (%1)").arg(message));
}

void DaoDatabaseImpl::RaiseWriteError(int error) const
{
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        DaoError::Raise(DaoErr::DiskFull, path);
    throw DaoError(DaoErr::EngineFailure, DaoError::StandardDescription(DaoErr::EngineFailure)
                                              + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error))));
}

sqlite3_stmt* DaoDatabaseImpl::Cached(quint64 table, quint64 code, const std::function<std::string()>& sql)
{
    std::vector<sqlite3_stmt*>& idle = stmtCache[StmtKey{table, code}];
    if (idle.empty())
        idle.push_back(Take(table, code, sql));
    return idle.back();
}

sqlite3_stmt* DaoDatabaseImpl::Take(quint64 table, quint64 code, const std::function<std::string()>& sql)
{
    std::vector<sqlite3_stmt*>& idle = stmtCache[StmtKey{table, code}];
    if (!idle.empty()) {
        sqlite3_stmt* stmt = idle.back();
        idle.pop_back();
        return stmt;
    }
    const std::string text = sql();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc);
    return stmt;
}

void DaoDatabaseImpl::Give(quint64 table, quint64 code, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    stmtCache[StmtKey{table, code}].push_back(stmt);
}

sqlite3_stmt* DaoDatabaseImpl::CachedSql(const std::string& sql)
{
    const auto it = sqlCache.find(sql);
    if (it != sqlCache.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc);
    sqlCache.emplace(sql, stmt);
    return stmt;
}

void DaoDatabaseImpl::ForgetStatements(quint64 table)
{
    for (auto it = stmtCache.begin(); it != stmtCache.end();) {
        if (it->first.table == table) {
            for (sqlite3_stmt* stmt : it->second)
                sqlite3_finalize(stmt);
            it = stmtCache.erase(it);
        } else {
            ++it;
        }
    }
    // Statements cached by text name the table's generated identifiers; they
    // are few, so all of them go.
    for (auto& [key, stmt] : sqlCache)
        sqlite3_finalize(stmt);
    sqlCache.clear();
}

void DaoDatabaseImpl::EndScans()
{
    while (!scanning.empty())
        DaoEndScan(*scanning.back());
}

void DaoDatabaseImpl::BeginWrite()
{
    if (inTransaction && sqlite3_get_autocommit(db))
        inTransaction = false; // SQLite gave the transaction up after an error
    if (!inTransaction) {
        DaoStatement st(*this, CachedSql("BEGIN"));
        st.Step();
        inTransaction = true;
    }
}

void DaoDatabaseImpl::EndWrite()
{
    ++pendingWrites;
    CommitWhenDue();
}

void DaoDatabaseImpl::CommitWhenDue()
{
    if (batchDepth != 0)
        return;
    if (!deferCommit) {
        Commit();
        return;
    }
    if (pendingWrites < commitDue)
        return;
    try {
        Commit();
    } catch (const DaoError& e) {
        // No room for the commit: the writes stay in the open transaction
        // and the commit is tried again later. A commit that SQLite undid
        // has lost them, which the caller must hear of.
        if (e.Number() != DaoErr::DiskFull || !inTransaction || sqlite3_get_autocommit(db))
            throw;
        commitDue = pendingWrites + kCommitEvery;
    }
}

void DaoDatabaseImpl::Commit()
{
    if (inTransaction && sqlite3_get_autocommit(db))
        inTransaction = false;
    if (!inTransaction)
        return;
    for (const auto& t : tables)
        SaveCounters(*t);
    if (const int error = ReserveForCommit(); error != 0)
        RaiseWriteError(error);
    try {
        DaoStatement st(*this, CachedSql("COMMIT"));
        st.Step();
    } catch (...) {
        if (sqlite3_get_autocommit(db)) {
            inTransaction = false;
            pendingWrites = 0;
            commitDue = kCommitEvery;
        }
        throw;
    }
    inTransaction = false;
    pendingWrites = 0;
    commitDue = kCommitEvery;
}

int DaoDatabaseImpl::ReserveForCommit()
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return 0;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return 0;
    sqlite3_int64 needed = 0;
    sqlite3_int64 pageSize = 0;
    {
        DaoStatement st(*this, CachedSql("SELECT page_count, page_size FROM pragma_page_count, pragma_page_size"));
        if (st.Step()) {
            needed = sqlite3_column_int64(st.get(), 0) * sqlite3_column_int64(st.get(), 1);
            pageSize = sqlite3_column_int64(st.get(), 1);
        }
    }
    if (needed <= size)
        return 0;
    // The room is allocated through SQLite's own handle of the file (closing
    // another handle in this process would drop SQLite's locks on it): with
    // a chunk size set, its size hint allocates the file's blocks without
    // writing them, and its later writes within them cannot fail for room.
    int chunk = int(pageSize);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
    errno = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_SIZE_HINT, &needed) != SQLITE_OK) {
        const int error = errno != 0 ? errno : ENOSPC;
        file->pMethods->xTruncate(file, size);
        return error;
    }
    return 0;
}

void DaoDatabaseImpl::BeginBatch()
{
    BeginWrite();
    ++batchDepth;
}

void DaoDatabaseImpl::EndBatch()
{
    if (batchDepth == 0)
        DaoError::Raise(DaoErr::InvalidOperation);
    --batchDepth;
    CommitWhenDue();
}

void DaoDatabaseImpl::Exec(const std::string& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        Fail(rc);
}

void DaoDatabaseImpl::CheckWritable() const
{
    if (readOnly)
        DaoError::Raise(DaoErr::ReadOnly);
}

std::shared_ptr<DaoTableInfo> DaoDatabaseImpl::FindTable(QStringView name) const
{
    for (const auto& t : tables) {
        if (DaoNames::Equal(t->name, name))
            return t;
    }
    return nullptr;
}

std::shared_ptr<DaoTableInfo> DaoDatabaseImpl::Table(QStringView name) const
{
    auto t = FindTable(name);
    if (!t)
        DaoError::Raise(DaoErr::ItemNotFound);
    return t;
}

qint64 DaoDatabaseImpl::RowCount(DaoTableInfo& table)
{
    if (table.rowCount < 0) {
        DaoStatement st(*this, Cached(table.identity, 1, [&] { return "SELECT count(*) FROM " + table.sqlName; }));
        st.Step();
        table.rowCount = sqlite3_column_int64(st.get(), 0);
    }
    return table.rowCount;
}

bool DaoDatabaseImpl::TableHasOpenRecordset(const DaoTableInfo& table) const
{
    for (const auto& w : recordsets) {
        if (auto rs = w.lock(); rs && DaoRecordsetIsOn(*rs, table))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Catalogue

void DaoDatabaseImpl::CreateCatalogue(const QString& localeText)
{
    Exec("CREATE TABLE _kel_engine (key TEXT PRIMARY KEY, value);"
         "CREATE TABLE _kel_tables (seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
         "attributes INTEGER NOT NULL, next_index INTEGER NOT NULL DEFAULT 0);"
         "CREATE TABLE _kel_fields (table_seq INTEGER NOT NULL, ordinal INTEGER NOT NULL, name TEXT NOT NULL, "
         "type INTEGER NOT NULL, size INTEGER NOT NULL, attributes INTEGER NOT NULL, allow_zero_length INTEGER NOT NULL, "
         "required INTEGER NOT NULL, default_value, counter_next INTEGER NOT NULL DEFAULT 1, "
         "PRIMARY KEY (table_seq, ordinal));"
         "CREATE TABLE _kel_indexes (table_seq INTEGER NOT NULL, position INTEGER NOT NULL, sql_number INTEGER NOT NULL, "
         "name TEXT NOT NULL, is_primary INTEGER NOT NULL, is_unique INTEGER NOT NULL, is_required INTEGER NOT NULL, "
         "ignore_nulls INTEGER NOT NULL, PRIMARY KEY (table_seq, position));"
         "CREATE TABLE _kel_index_keys (table_seq INTEGER NOT NULL, index_position INTEGER NOT NULL, "
         "key_position INTEGER NOT NULL, field_name TEXT NOT NULL, descending INTEGER NOT NULL, "
         "PRIMARY KEY (table_seq, index_position, key_position));");
    DaoStatement st(*this, CachedSql("INSERT INTO _kel_engine (key, value) VALUES (?1, ?2)"));
    bindText(st.get(), 1, QStringLiteral("format"));
    bindText(st.get(), 2, QString::fromLatin1(kFormat));
    st.Step();
    sqlite3_reset(st.get());
    bindText(st.get(), 1, QStringLiteral("locale"));
    bindText(st.get(), 2, localeText);
    st.Step();
    locale = localeText;
}

void DaoDatabaseImpl::LoadCatalogue()
{
    tables.clear();
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM _kel_engine", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Not a file of this engine (or not a database at all).
            DaoError::Raise(DaoErr::NotADatabase, path);
        }
        bool formatOk = false;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const QString key = columnText(stmt, 0);
            if (key == QLatin1String("format"))
                formatOk = columnText(stmt, 1) == QLatin1String(kFormat);
            else if (key == QLatin1String("locale"))
                locale = columnText(stmt, 1);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE || !formatOk)
            DaoError::Raise(DaoErr::NotADatabase, path);
    }
    std::unordered_map<qint64, std::shared_ptr<DaoTableInfo>> bySeq;
    {
        DaoStatement st(*this, CachedSql("SELECT seq, name, attributes, next_index FROM _kel_tables ORDER BY seq"));
        while (st.Step()) {
            auto t = std::make_shared<DaoTableInfo>();
            t->identity = g_nextTableIdentity++;
            t->seq = sqlite3_column_int64(st.get(), 0);
            t->name = columnText(st.get(), 1);
            t->attributes = qint32(sqlite3_column_int64(st.get(), 2));
            t->nextIndexNumber = int(sqlite3_column_int64(st.get(), 3));
            t->sqlName = "t" + num(t->seq);
            bySeq.emplace(t->seq, t);
            tables.push_back(t);
        }
    }
    {
        DaoStatement st(*this, CachedSql("SELECT table_seq, ordinal, name, type, size, attributes, allow_zero_length, "
                                         "required, default_value, counter_next FROM _kel_fields "
                                         "ORDER BY table_seq, ordinal"));
        while (st.Step()) {
            auto it = bySeq.find(sqlite3_column_int64(st.get(), 0));
            if (it == bySeq.end())
                continue;
            DaoTableInfo& t = *it->second;
            DaoField f(columnText(st.get(), 2), int(sqlite3_column_int64(st.get(), 3)),
                       int(sqlite3_column_int64(st.get(), 4)));
            f.SetOrdinalPosition(int(t.fields.size()));
            f.SetAttributes(qint32(sqlite3_column_int64(st.get(), 5)));
            f.SetAllowZeroLength(sqlite3_column_int64(st.get(), 6) != 0);
            f.SetRequired(sqlite3_column_int64(st.get(), 7) != 0);
            f.SetDefaultValue(sqlite3_column_type(st.get(), 8) == SQLITE_NULL ? DaoValue()
                                                                              : DaoReadColumn(st.get(), 8, f.Type()));
            t.fields.push_back(f);
            t.counterNext.push_back(sqlite3_column_int64(st.get(), 9));
            t.counterSaved.push_back(t.counterNext.back());
            t.counterToSave.push_back(t.counterNext.back());
        }
    }
    {
        DaoStatement st(*this, CachedSql("SELECT table_seq, position, sql_number, name, is_primary, is_unique, "
                                         "is_required, ignore_nulls FROM _kel_indexes ORDER BY table_seq, position"));
        while (st.Step()) {
            auto it = bySeq.find(sqlite3_column_int64(st.get(), 0));
            if (it == bySeq.end())
                continue;
            DaoIndexInfo ix;
            ix.sqlNumber = int(sqlite3_column_int64(st.get(), 2));
            ix.def.SetName(columnText(st.get(), 3));
            ix.def.SetPrimary(sqlite3_column_int64(st.get(), 4) != 0);
            ix.def.SetUnique(sqlite3_column_int64(st.get(), 5) != 0);
            ix.def.SetRequired(sqlite3_column_int64(st.get(), 6) != 0);
            ix.def.SetIgnoreNulls(sqlite3_column_int64(st.get(), 7) != 0);
            it->second->indexes.push_back(ix);
        }
    }
    {
        DaoStatement st(*this, CachedSql("SELECT table_seq, index_position, field_name, descending FROM _kel_index_keys "
                                         "ORDER BY table_seq, index_position, key_position"));
        while (st.Step()) {
            auto it = bySeq.find(sqlite3_column_int64(st.get(), 0));
            const size_t pos = size_t(sqlite3_column_int64(st.get(), 1));
            if (it == bySeq.end() || pos >= it->second->indexes.size())
                continue;
            it->second->indexes[pos].def.AppendField(columnText(st.get(), 2), sqlite3_column_int64(st.get(), 3) != 0);
        }
    }
    for (auto& t : tables)
        t->Rebuild();
}

namespace {

// A field definition as the engine stores and reports it.
DaoField normalisedField(const DaoField& given, int ordinal)
{
    DaoField f = given;
    if (!DaoField::IsValidType(f.Type()))
        DaoError::Raise(DaoErr::InvalidFieldType);
    DaoNames::Check(f.Name());
    if ((f.Attributes() & dbAutoIncrField) && f.Type() != dbLong)
        DaoError::Raise(DaoErr::InvalidFieldType);
    if ((f.Type() == dbText || f.Type() == dbBinary) && (given.Size() < 0 || given.Size() > 255))
        DaoError::Raise(DaoErr::InvalidArgument);
    f.SetSize(f.Size());
    qint32 attrs = f.Attributes();
    if ((attrs & (dbFixedField | dbVariableField)) == 0)
        attrs |= DaoField::IsVariableType(f.Type()) ? dbVariableField : dbFixedField;
    f.SetAttributes(attrs | dbUpdatableField);
    if (!f.IsTextType())
        f.SetAllowZeroLength(false);
    f.SetOrdinalPosition(ordinal);
    if (!f.DefaultValue().IsNull())
        f.SetDefaultValue(f.Convert(f.DefaultValue()));
    return f;
}

} // namespace

void DaoDatabaseImpl::CreateTable(const DaoTableDef& def)
{
    CheckWritable();
    EndScans();
    DaoNames::Check(def.Name());
    if (FindTable(def.Name()))
        DaoError::Raise(DaoErr::TableExists, def.Name());
    if (def.FieldCount() == 0)
        DaoError::Raise(DaoErr::NoFieldDefined);

    auto t = std::make_shared<DaoTableInfo>();
    t->identity = g_nextTableIdentity++;
    t->name = def.Name();
    t->attributes = def.Attributes() & ~dbSystemObject;
    for (const DaoField& given : def.Fields()) {
        DaoField f = normalisedField(given, int(t->fields.size()));
        for (const DaoField& other : t->fields) {
            if (DaoNames::Equal(other.Name(), f.Name()))
                DaoError::Raise(DaoErr::DuplicateField, f.Name());
        }
        t->fields.push_back(f);
    }
    t->Rebuild();
    // Indexes are checked before anything is written.
    std::vector<DaoIndex> indexes(def.Indexes().begin(), def.Indexes().end());
    {
        bool primarySeen = false;
        for (size_t i = 0; i < indexes.size(); ++i) {
            const DaoIndex& ix = indexes[i];
            DaoNames::Check(ix.Name());
            for (size_t j = 0; j < i; ++j) {
                if (DaoNames::Equal(indexes[j].Name(), ix.Name()))
                    DaoError::Raise(DaoErr::IndexExists, ix.Name());
            }
            if (ix.Primary()) {
                if (primarySeen)
                    DaoError::Raise(DaoErr::PrimaryKeyExists);
                primarySeen = true;
            }
            if (ix.FieldCount() == 0)
                DaoError::Raise(DaoErr::NoFieldDefined);
            if (ix.FieldCount() > 10)
                DaoError::Raise(DaoErr::InvalidArgument);
            for (const DaoIndexField& k : ix.Fields()) {
                if (t->FieldIndex(k.name) < 0)
                    DaoError::Raise(DaoErr::ItemNotFound);
            }
        }
    }

    Exec("SAVEPOINT kel_ddl");
    try {
        {
            DaoStatement st(*this, CachedSql("INSERT INTO _kel_tables (name, attributes) VALUES (?1, ?2)"));
            bindText(st.get(), 1, t->name);
            st.BindInt(2, t->attributes);
            st.Step();
        }
        t->seq = sqlite3_last_insert_rowid(db);
        t->sqlName = "t" + num(t->seq);
        std::string create = "CREATE TABLE " + t->sqlName + " (rid INTEGER PRIMARY KEY AUTOINCREMENT";
        for (size_t i = 0; i < t->fields.size(); ++i)
            create += ",c" + num(qint64(i));
        create += ")";
        Exec(create);
        const std::vector<DaoField> fields = t->fields;
        t->fields.clear();
        for (const DaoField& f : fields) {
            DaoStatement st(*this, CachedSql("INSERT INTO _kel_fields (table_seq, ordinal, name, type, size, attributes, "
                                             "allow_zero_length, required, default_value, counter_next) "
                                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 1)"));
            st.BindInt(1, t->seq);
            st.BindInt(2, f.OrdinalPosition());
            bindText(st.get(), 3, f.Name());
            st.BindInt(4, f.Type());
            st.BindInt(5, f.Size());
            st.BindInt(6, f.Attributes());
            st.BindInt(7, f.AllowZeroLength());
            st.BindInt(8, f.Required());
            st.Bind(9, f.DefaultValue());
            st.Step();
            t->fields.push_back(f);
        }
        t->counterNext.assign(t->fields.size(), 1);
        t->counterSaved.assign(t->fields.size(), 1);
        t->counterToSave.assign(t->fields.size(), 1);
        t->rowCount = 0;
        t->Rebuild();
        for (const DaoIndex& ix : indexes)
            AddIndex(*t, ix, true);
        Exec("RELEASE kel_ddl");
    } catch (...) {
        Exec("ROLLBACK TO kel_ddl");
        Exec("RELEASE kel_ddl");
        throw;
    }
    tables.push_back(t);
}

void DaoDatabaseImpl::AddField(DaoTableInfo& t, const DaoField& given)
{
    CheckWritable();
    EndScans();
    DaoField f = normalisedField(given, int(t.fields.size()));
    if (t.FieldIndex(f.Name()) >= 0)
        DaoError::Raise(DaoErr::DuplicateField, f.Name());
    Exec("SAVEPOINT kel_ddl");
    try {
        Exec("ALTER TABLE " + t.sqlName + " ADD COLUMN c" + num(f.OrdinalPosition()));
        DaoValue initial = f.Type() == dbBoolean && f.DefaultValue().IsNull() ? DaoValue(false) : f.DefaultValue();
        if (!initial.IsNull()) {
            sqlite3_stmt* raw = nullptr;
            const std::string sql = "UPDATE " + t.sqlName + " SET c" + num(f.OrdinalPosition()) + "=?1";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
                Fail(sqlite3_errcode(db));
            {
                DaoStatement st(*this, raw);
                st.Bind(1, initial);
                st.Step();
            }
            sqlite3_finalize(raw);
        }
        DaoStatement st(*this, CachedSql("INSERT INTO _kel_fields (table_seq, ordinal, name, type, size, attributes, "
                                         "allow_zero_length, required, default_value, counter_next) "
                                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 1)"));
        st.BindInt(1, t.seq);
        st.BindInt(2, f.OrdinalPosition());
        bindText(st.get(), 3, f.Name());
        st.BindInt(4, f.Type());
        st.BindInt(5, f.Size());
        st.BindInt(6, f.Attributes());
        st.BindInt(7, f.AllowZeroLength());
        st.BindInt(8, f.Required());
        st.Bind(9, f.DefaultValue());
        st.Step();
        Exec("RELEASE kel_ddl");
    } catch (...) {
        Exec("ROLLBACK TO kel_ddl");
        Exec("RELEASE kel_ddl");
        throw;
    }
    t.fields.push_back(f);
    t.counterNext.push_back(1);
    t.counterSaved.push_back(1);
    t.counterToSave.push_back(1);
    ForgetStatements(t.identity);
    t.Rebuild();
    ++writeGeneration;
}

void DaoDatabaseImpl::AddIndex(DaoTableInfo& t, const DaoIndex& given, bool nested)
{
    CheckWritable();
    EndScans();
    DaoNames::Check(given.Name());
    if (t.IndexPosition(given.Name()) >= 0)
        DaoError::Raise(DaoErr::IndexExists, given.Name());
    if (given.Primary()) {
        for (const DaoIndexInfo& other : t.indexes) {
            if (other.def.Primary())
                DaoError::Raise(DaoErr::PrimaryKeyExists);
        }
    }
    if (given.FieldCount() == 0)
        DaoError::Raise(DaoErr::NoFieldDefined);
    if (given.FieldCount() > 10)
        DaoError::Raise(DaoErr::InvalidArgument);
    DaoIndexInfo ix;
    ix.def = given;
    ix.def.SetUnique(given.Unique());
    ix.def.SetRequired(given.Required());
    ix.sqlNumber = t.nextIndexNumber;
    for (const DaoIndexField& k : given.Fields()) {
        if (t.FieldIndex(k.name) < 0)
            DaoError::Raise(DaoErr::ItemNotFound);
    }
    const bool ownSavepoint = !nested;
    if (ownSavepoint)
        Exec("SAVEPOINT kel_index");
    try {
        t.indexes.push_back(ix);
        t.Rebuild();
        const DaoIndexInfo& built = t.indexes.back();
        // Existing rows must satisfy the new index.
        if (t.rowCount != 0) {
            auto exists = [&](const std::string& sql) {
                sqlite3_stmt* raw = nullptr;
                if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
                    Fail(sqlite3_errcode(db));
                const int rc = sqlite3_step(raw);
                sqlite3_finalize(raw);
                if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                    Fail(rc);
                return rc == SQLITE_ROW;
            };
            if (built.def.Required()
                && exists("SELECT 1 FROM " + t.sqlName + " WHERE " + t.NullKeyTest(built) + " LIMIT 1"))
                DaoError::Raise(DaoErr::NullInIndex);
            if (built.def.Unique() && exists(t.DuplicateKeySql(built)))
                DaoError::Raise(DaoErr::DuplicateKey);
        }
        Exec(t.CreateIndexSql(built));
        {
            DaoStatement st(*this, CachedSql("INSERT INTO _kel_indexes (table_seq, position, sql_number, name, is_primary, "
                                             "is_unique, is_required, ignore_nulls) "
                                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
            st.BindInt(1, t.seq);
            st.BindInt(2, qint64(t.indexes.size()) - 1);
            st.BindInt(3, built.sqlNumber);
            bindText(st.get(), 4, built.def.Name());
            st.BindInt(5, built.def.Primary());
            st.BindInt(6, built.def.Unique());
            st.BindInt(7, built.def.Required());
            st.BindInt(8, built.def.IgnoreNulls());
            st.Step();
        }
        for (int k = 0; k < built.def.FieldCount(); ++k) {
            DaoStatement st(*this, CachedSql("INSERT INTO _kel_index_keys (table_seq, index_position, key_position, "
                                             "field_name, descending) VALUES (?1, ?2, ?3, ?4, ?5)"));
            st.BindInt(1, t.seq);
            st.BindInt(2, qint64(t.indexes.size()) - 1);
            st.BindInt(3, k);
            bindText(st.get(), 4, built.def.Fields()[k].name);
            st.BindInt(5, built.def.Fields()[k].descending);
            st.Step();
        }
        {
            DaoStatement st(*this, CachedSql("UPDATE _kel_tables SET next_index = ?1 WHERE seq = ?2"));
            st.BindInt(1, t.nextIndexNumber + 1);
            st.BindInt(2, t.seq);
            st.Step();
        }
        if (ownSavepoint)
            Exec("RELEASE kel_index");
    } catch (...) {
        t.indexes.pop_back();
        t.Rebuild();
        if (ownSavepoint) {
            Exec("ROLLBACK TO kel_index");
            Exec("RELEASE kel_index");
        }
        throw;
    }
    ++t.nextIndexNumber;
    ForgetStatements(t.identity);
    ++writeGeneration;
}

void DaoDatabaseImpl::DropTable(DaoTableInfo& t)
{
    CheckWritable();
    EndScans();
    Exec("SAVEPOINT kel_ddl");
    try {
        Exec("DROP TABLE " + t.sqlName);
        for (const char* sql : {"DELETE FROM _kel_tables WHERE seq = ?1", "DELETE FROM _kel_fields WHERE table_seq = ?1",
                                "DELETE FROM _kel_indexes WHERE table_seq = ?1",
                                "DELETE FROM _kel_index_keys WHERE table_seq = ?1"}) {
            DaoStatement st(*this, CachedSql(sql));
            st.BindInt(1, t.seq);
            st.Step();
        }
        Exec("RELEASE kel_ddl");
    } catch (...) {
        Exec("ROLLBACK TO kel_ddl");
        Exec("RELEASE kel_ddl");
        throw;
    }
    ForgetStatements(t.identity);
    t.dropped = true;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (it->get() == &t) {
            tables.erase(it);
            break;
        }
    }
    ++writeGeneration;
}

void DaoDatabaseImpl::SaveCounters(DaoTableInfo& t)
{
    for (size_t field = 0; field < t.counterToSave.size(); ++field) {
        if (t.counterToSave[field] == t.counterSaved[field])
            continue;
        DaoStatement st(*this, CachedSql("UPDATE _kel_fields SET counter_next = ?1 WHERE table_seq = ?2 AND ordinal = ?3"));
        st.BindInt(1, t.counterToSave[field]);
        st.BindInt(2, t.seq);
        st.BindInt(3, qint64(field));
        st.Step();
        t.counterSaved[field] = t.counterToSave[field];
    }
}

// ---------------------------------------------------------------------------

namespace {

// SQLite's locks on a database file (those of its Unix file layer): a read
// lock on the shared range is a reader's; a write lock on the reserved byte
// a writer's at work in its journal; write locks on the pending byte and
// the shared range the one that writes the file itself (and plays a
// journal back). The engine's own locks below are taken on these bytes, so
// that every SQLite opener, in this and other processes, meets them.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// Takes SQLite's shared lock (a reader's: nobody writes the file or plays
// its journal back meanwhile) or its exclusive lock (nobody else reads or
// writes it) on the open file, as open-file-description locks, trying again
// while another opener holds a lock in the way, within the open's one
// budget of waiting (HeldFileWait); the shared lock, a reader's, also waits
// out a commit once that budget is spent (HeldFileWait::ReaderRound). False
// when it could not be taken; nothing is then held. WriterMet, when given,
// is set when a try found another program writing the file (a write lock
// on its content: a writer at work in its transaction or at its commit).
bool takeEngineLock(int fd, bool exclusive, const QString& path, bool* writerMet = nullptr)
{
    qint64 readersWait = 0;
    for (;;) {
        bool taken;
        if (exclusive) {
            taken = FileShareLock::LockRange(fd, F_WRLCK, kPendingByte, 1)
                    && FileShareLock::LockRange(fd, F_WRLCK, kReservedByte, 1)
                    && FileShareLock::LockRange(fd, F_WRLCK, kSharedFirst, kSharedSize);
        } else {
            // The pending byte first, as SQLite's readers do, so that a
            // writer about to write the file is not met half way.
            taken = FileShareLock::LockRange(fd, F_RDLCK, kPendingByte, 1)
                    && FileShareLock::LockRange(fd, F_RDLCK, kSharedFirst, kSharedSize);
            FileShareLock::LockRange(fd, F_UNLCK, kPendingByte, 1);
        }
        if (taken)
            return true;
        FileShareLock::LockRange(fd, F_UNLCK, kPendingByte, kSharedSize + 2);
        if (writerMet && FileShareLock::IsHeldForWriting(path))
            *writerMet = true;
        if (!(exclusive ? HeldFileWait::Round(path) : HeldFileWait::ReaderRound(path, readersWait)))
            return false;
    }
}

// An open file descriptor, closed with the guard (its locks go with it).
struct Fd
{
    int fd = -1;
    explicit Fd(int value) : fd(value) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

int openRegular(const QString& path, int flags)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Copies the bytes of the open file from into to (from the start, to the
// file's end; at < 0 writes at to's position, else from that offset); 0 or
// the errno value of the failure.
int copyBytes(int from, int to, off_t at = -1)
{
    char buffer[1 << 16];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (!RegularFile::WriteAll(to, buffer, n, at < 0 ? -1 : at + offset))
            return errno;
        offset += n;
    }
}

// The text of a database file whose half-done write cannot be undone, and
// of one whose journal undoes it into no sound database.
QString unfinishedWriteText(const QString& path, const QString& cause)
{
    return QStringLiteral("データベース '%1' を開けません。書き込みが途中で終わったままのため、このままでは読み込めません。"
                          "その書き込みを取り消す '%2' を反映できません (%3)。")
        .arg(path, DaoDatabase::JournalName(path), cause);
}
QString damagedJournalText(const QString& path, const QString& fault)
{
    return QStringLiteral("データベース '%1' を開けません。書き込みが途中で終わったままで、その書き込みを取り消す '%2' "
                          "を反映した結果が正しいデータベースになりません (%3)。'%1' と '%2' はそのまま残しました。")
        .arg(path, DaoDatabase::JournalName(path), fault);
}

// Plays the journal "<copy>-journal" back into copy, a private file, and
// checks the result whole (the engine's integrity check). "" when it is a
// sound database with no journal left, else what is wrong. The journal
// beside copy is removed in any case.
QString playBackInCopy(const QString& copy)
{
    const QString journal = DaoDatabase::JournalName(copy);
    QString fault;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        fault = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN; SELECT count(*) FROM sqlite_master; COMMIT", nullptr,
                            nullptr, nullptr)
               != SQLITE_OK) {
        fault = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (DaoDatabaseImpl::HasJournal(copy)) {
        fault = QStringLiteral("反映されませんでした");
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW) {
            const QString report = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            if (report != QLatin1String("ok"))
                fault = report.simplified().remove(QStringLiteral("*** in database main ***")).trimmed();
        } else {
            fault = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    QFile::remove(journal);
    return fault;
}

// Writes into target (created, or emptied when it exists, the owner's
// only) the bytes of the open file source. Raises like
// DaoError::RaiseWriteFailure.
void writeCopy(int source, const QString& target)
{
    Fd out(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.fd < 0)
        DaoError::RaiseWriteFailure(target, errno);
    if (const int error = copyBytes(source, out.fd); error != 0)
        DaoError::RaiseWriteFailure(target, error);
    const int rc = ::close(out.fd);
    out.fd = -1;
    if (rc != 0)
        DaoError::RaiseWriteFailure(target, errno);
}

// Writes into target (as writeCopy) the bytes of the open file source, the
// database file path, and into "<target>-journal" those of path's journal,
// and plays it back there. The caller holds a lock of path's that keeps
// others from writing it. Raises 3049 naming path when the journal cannot
// be read or its result fails the check, or like
// DaoError::RaiseWriteFailure.
void playBackIntoCopy(int source, const QString& path, const QString& target)
{
    QFile journalFile;
    if (!RegularFile::OpenForRead(journalFile, DaoDatabase::JournalName(path)))
        throw DaoError(DaoErr::NotADatabase, unfinishedWriteText(path, journalFile.errorString()));
    const QByteArray journal = journalFile.readAll();
    if (journalFile.error() != QFileDevice::NoError)
        throw DaoError(DaoErr::NotADatabase, unfinishedWriteText(path, journalFile.errorString()));
    writeCopy(source, target);
    const QString copyJournal = DaoDatabase::JournalName(target);
    {
        Fd out(::open(QFile::encodeName(copyJournal).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (out.fd < 0)
            DaoError::RaiseWriteFailure(copyJournal, errno);
        if (!RegularFile::WriteAll(out.fd, journal.constData(), journal.size())) {
            const int error = errno;
            QFile::remove(copyJournal);
            DaoError::RaiseWriteFailure(copyJournal, error);
        }
    }
    if (const QString fault = playBackInCopy(target); !fault.isEmpty())
        throw DaoError(DaoErr::NotADatabase, damagedJournalText(path, fault));
}

// SQLite's locks of a database in write-ahead-log mode lie in
// "<file>-shm" from byte 120: eight of the log (its writer, its
// checkpoint, its recovery, its readers), then the byte on which every
// connection that has the file open holds a read lock for as long as it
// is open.
constexpr off_t kLogLocksFirst = 120;
constexpr off_t kLogLocksSize = 9;

QString logIndexName(const QString& path)
{
    return path + QStringLiteral("-shm");
}

// Plays the log of path, a database in write-ahead-log mode, into the file
// and returns the file to a rollback journal, which SQLite does only as the
// file's one connection; "<path>-wal" and "<path>-shm" go with it. Another
// connection that has the file open holds the log: it is that program's
// file being written (HeldForWriting), and its log stays. One that opens it
// meanwhile makes SQLite refuse (busy): tried again within the open's
// budget. Raises 3049 when SQLite finds the file no sound database.
DaoDatabaseImpl::Journal settleLog(const QString& path, bool* heldForWriting)
{
    using Journal = DaoDatabaseImpl::Journal;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    for (;;) {
        if (DaoDatabaseImpl::LogHeldByAnother(path)) {
            if (heldForWriting)
                *heldForWriting = true;
            return Journal::Held;
        }
        if (FileShareLock::IsReadOnlyFile(path) || ::access(folder.constData(), W_OK) != 0)
            return Journal::NotWritable;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK)
            return DaoDatabaseImpl::HasLog(path) ? Journal::NotWritable : Journal::None;
        switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            DaoError::Raise(DaoErr::NotADatabase, path);
        default:
            return Journal::NotWritable;
        }
        // A program with its own copy of the log in memory (SQLite's
        // exclusive locking mode) writes the file as long as it has it open.
        if (heldForWriting && FileShareLock::IsHeldForWriting(path))
            *heldForWriting = true;
        if (!HeldFileWait::Round(path))
            return Journal::Held;
    }
}

// Writes into target (created, or emptied when it exists, the owner's
// only) the database path in write-ahead-log mode as SQLite reads it in one
// read transaction (its backup): one commit, the log's included, whatever
// another program commits or plays into the file meanwhile. A read refused
// for a moment waits as a reader does (HeldFileWait::ReaderRound). The copy
// is in rollback-journal mode, with no log of its own. Raises 3045 when the
// file stays held, 3049 when SQLite finds it no sound database, 3051 when
// it cannot be opened, else like DaoError::RaiseWriteFailure for target.
void copySnapshot(const QString& path, const QString& target)
{
    {
        Fd out(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (out.fd < 0)
            DaoError::RaiseWriteFailure(target, errno);
    }
    for (const QString& beside : {DaoDatabase::JournalName(target), DaoDatabase::LogName(target), logIndexName(target)})
        QFile::remove(beside);
    struct Connections
    {
        sqlite3* from = nullptr;
        sqlite3* to = nullptr;
        ~Connections()
        {
            sqlite3_close_v2(to);
            sqlite3_close_v2(from);
        }
    } c;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &c.from, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK)
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    const auto raiseForTarget = [&](int rc) {
        int error = 0;
        if ((rc & 0xFF) == SQLITE_FULL)
            error = ENOSPC;
        else if (c.to && sqlite3_file_control(c.to, "main", SQLITE_FCNTL_LAST_ERRNO, &error) != SQLITE_OK)
            error = 0;
        DaoError::RaiseWriteFailure(target, error != 0 ? error : EIO);
    };
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &c.to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK)
        raiseForTarget(sqlite3_errcode(c.to));
    sqlite3_exec(c.to, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(c.to, "main", c.from, "main");
    if (!backup)
        raiseForTarget(sqlite3_errcode(c.to));
    qint64 readersWait = 0;
    int rc;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (!HeldFileWait::ReaderRound(path, readersWait))
            break;
    }
    sqlite3_backup_finish(backup);
    switch (rc & 0xFF) {
    case SQLITE_DONE:
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        DaoError::Raise(DaoErr::FileInUse, path);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        DaoError::Raise(DaoErr::NotADatabase, path);
    default:
        raiseForTarget(rc);
    }
    // The file's header came with its pages: the copy is made a file of
    // a rollback journal again.
    if (sqlite3_exec(c.to, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseForTarget(sqlite3_errcode(c.to));
}

} // namespace

bool DaoDatabase::IsDatabaseImage(const QByteArray& Head)
{
    return Head.startsWith(QByteArray("SQLite format 3\0", 16));
}

bool DaoDatabase::BeginsAsDatabase(const QString& Path)
{
    QFile probe;
    return RegularFile::OpenForRead(probe, Path) && IsDatabaseImage(probe.read(16));
}

bool DaoDatabaseImpl::HasJournal(const QString& path)
{
    // A journal whose header is cleared (or an empty one) holds nothing to
    // play back; one that cannot be read may.
    const QString journal = DaoDatabase::JournalName(path);
    const QFileInfo info(journal);
    if (!info.exists() && !info.isSymLink())
        return false;
    QFile file;
    if (!RegularFile::OpenForRead(file, journal))
        return true;
    char first = 0;
    return file.read(&first, 1) == 1 && first != 0;
}

bool DaoDatabaseImpl::HasLog(const QString& path)
{
    QFile file;
    if (!RegularFile::OpenForRead(file, path))
        return false;
    const QByteArray head = file.read(20);
    if (!DaoDatabase::IsDatabaseImage(head))
        return false;
    // The versions of the file's format for writing and reading: 2 is the
    // log's. SQLite reads a file with a log beside it through the log,
    // whatever its header says.
    if (head.size() == 20 && (head[18] == 2 || head[19] == 2))
        return true;
    const QFileInfo log(DaoDatabase::LogName(path));
    return log.exists() || log.isSymLink();
}

bool DaoDatabaseImpl::LogHeldByAnother(const QString& path)
{
    Fd index(openRegular(logIndexName(path), O_RDONLY));
    if (index.fd < 0)
        return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLogLocksFirst;
    fl.l_len = kLogLocksSize;
    // A lock that cannot be looked at is taken for held: the file is then
    // read, never written.
    if (::fcntl(index.fd, F_OFD_GETLK, &fl) != 0)
        return true;
    return fl.l_type != F_UNLCK;
}

DaoDatabaseImpl::Journal DaoDatabaseImpl::SettleJournal(const QString& path, bool* heldForWriting)
{
    if (heldForWriting)
        *heldForWriting = false;
    const HeldFileWait budget;
    // A file in write-ahead-log mode has a log in place of a journal.
    if (HasLog(path))
        return settleLog(path, heldForWriting);
    // A file that is no database has no journal of the engine's, whatever
    // lies beside it.
    if (!HasJournal(path) || !DaoDatabase::BeginsAsDatabase(path))
        return Journal::None;
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // Put back in place means writing the file and removing the journal.
    if (FileShareLock::IsReadOnlyFile(path) || ::access(folder.constData(), W_OK) != 0)
        return Journal::NotWritable;
    Fd file(openRegular(path, O_RDWR));
    if (file.fd < 0)
        return Journal::NotWritable;
    if (!takeEngineLock(file.fd, true, path, heldForWriting))
        return Journal::Held;
    if (heldForWriting)
        *heldForWriting = false;
    // Another opener may have played it back meanwhile.
    if (!HasJournal(path))
        return Journal::None;
    // Played back into a private copy first, which is checked before it
    // goes over the file: a journal that gives no sound database leaves the
    // file and the journal as they are.
    QByteArray scratch = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("kel-journal-XXXXXX")));
    const int scratchFd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (scratchFd < 0)
        return Journal::NotWritable; // no room to play it back: as if it could not be written
    ::close(scratchFd);
    const QString copy = QFile::decodeName(scratch);
    struct Remove
    {
        const QString& name;
        ~Remove() { QFile::remove(name); }
    } removeCopy{copy};
    try {
        playBackIntoCopy(file.fd, path, copy);
    } catch (const DaoError& e) {
        if (e.Number() == DaoErr::NotADatabase)
            throw;
        return Journal::NotWritable;
    }
    // The played-back pages go over the file's own, in place (as SQLite
    // puts them back): until the journal is removed, a failure here leaves
    // a file that the same journal puts right again.
    Fd whole(openRegular(copy, O_RDONLY));
    struct stat st;
    if (whole.fd < 0 || ::fstat(whole.fd, &st) != 0 || copyBytes(whole.fd, file.fd, 0) != 0
        || ::ftruncate(file.fd, st.st_size) != 0 || ::fdatasync(file.fd) != 0)
        return Journal::NotWritable;
    if (!QFile::remove(DaoDatabase::JournalName(path)))
        return Journal::NotWritable;
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return Journal::None;
}

void DaoDatabaseImpl::CopyWhole(const QString& source, const QString& target, bool settleJournal)
{
    const HeldFileWait budget;
    Fd file(openRegular(source, O_RDONLY));
    if (file.fd < 0)
        DaoError::Raise(DaoErr::FileNotFound, source);
    const bool database = DaoDatabase::IsDatabaseImage([&] {
        char head[16] = {};
        return QByteArray(head, ::pread(file.fd, head, sizeof head, 0) == 16 ? 16 : 0);
    }());
    // A database is held as a reader holds it while it is copied: nobody
    // writes the file (another program at its commit, even once the journal
    // was settled) or plays the journal back meanwhile. Other files are
    // copied as they stand.
    if (database && !takeEngineLock(file.fd, false, source))
        DaoError::Raise(DaoErr::FileInUse, source);
    // A file in write-ahead-log mode is read through SQLite, its log with
    // it: its bytes alone are the file without the log's commits, and the
    // log may be played into the file under way.
    if (database && HasLog(source)) {
        copySnapshot(source, target);
        return;
    }
    if (database && settleJournal && HasJournal(source)) {
        playBackIntoCopy(file.fd, source, target);
        return;
    }
    writeCopy(file.fd, target);
}

std::shared_ptr<DaoDatabaseImpl> DaoDatabaseImpl::OpenFile(const QString& path, bool exclusive, bool readOnly,
                                                           bool create, const QString& localeText, bool settleJournal)
{
    // The journal, the locks and the first read of the file wait on other
    // openers within one budget (that of the open around this one, if any).
    const HeldFileWait budget;
    if (path.isEmpty())
        DaoError::Raise(DaoErr::InvalidPath, path);
    const QFileInfo info(path);
    if (create) {
        if (info.exists())
            DaoError::Raise(DaoErr::DatabaseExists, path);
        if (!info.absoluteDir().exists())
            DaoError::Raise(DaoErr::InvalidPath, path);
    } else {
        if (!info.exists())
            DaoError::Raise(DaoErr::FileNotFound, path);
        if (info.isDir())
            DaoError::Raise(DaoErr::InvalidPath, path);
        if (!readOnly && !info.isWritable())
            DaoError::Raise(DaoErr::CannotOpenFile, path);
        // SQLite takes an empty file for an empty database and would write
        // one into it: a file is checked to be a database before it is opened.
        QFile probe;
        if (!RegularFile::OpenForRead(probe, path))
            DaoError::Raise(DaoErr::CannotOpenFile, path);
        if (!DaoDatabase::IsDatabaseImage(probe.read(16)))
            DaoError::Raise(DaoErr::NotADatabase, path);
        probe.close();
        // A write that ended before its commit is undone before anything
        // reads the file (unless the caller did so for this open). A file
        // held by another opener is in use; else the file as it stands
        // holds the half-done write.
        switch (settleJournal ? SettleJournal(path) : Journal::None) {
        case Journal::None:
            break;
        case Journal::Held:
            DaoError::Raise(DaoErr::FileInUse, path);
        case Journal::NotWritable:
            if (HasLog(path))
                throw DaoError(DaoErr::CannotOpenFile,
                               QStringLiteral("データベース '%1' を開けません。'%2' にある書き込みをファイルに反映できません "
                                              "(ファイルかフォルダーに書き込めません)。")
                                   .arg(path, DaoDatabase::LogName(path)));
            throw DaoError(DaoErr::NotADatabase,
                           unfinishedWriteText(path, QStringLiteral("ファイルかフォルダーに書き込めないか、'%1' を読み取れません")
                                                         .arg(DaoDatabase::JournalName(path))));
        }
    }
    const QString canonical =
        create ? QDir(info.absoluteDir().canonicalPath()).filePath(info.fileName()) : info.canonicalFilePath();
    auto& files = openFiles();
    if (auto it = files.constFind(canonical);
        it != files.constEnd() && (it->exclusive || it->writable || exclusive || !readOnly || create))
        DaoError::Raise(DaoErr::FileInUse, path);

    // The waits of the reads of the open below (see there); it outlives
    // the connection's use of it, which ends with the busy timeout set at
    // the end or with the connection.
    struct FirstRead
    {
        QString path;
        bool reader;
        qint64 readersWait = 0;
        static int Busy(void* data, int tries)
        {
            auto& read = *static_cast<FirstRead*>(data);
            if (!read.reader)
                return HeldFileWait::Round(read.path) ? 1 : 0;
            if (tries == 0)
                read.readersWait = 0; // a read of its own
            return HeldFileWait::ReaderRound(read.path, read.readersWait) ? 1 : 0;
        }
    } firstRead{path, readOnly && !create};
    auto impl = std::make_shared<DaoDatabaseImpl>();
    impl->path = path;
    impl->readOnly = readOnly && !create;
    impl->exclusive = exclusive;
    impl->deferCommit = exclusive && !impl->readOnly;
    const int flags = (impl->readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    }
    // Another process may hold the file's lock for a moment (a second
    // instance checking the same template or master file, another program
    // at its commit): the first read below waits for it within the open's
    // budget, so that a file that stays held does not add a wait of its own
    // to those before. A read-only open's reads are a reader's: each also
    // waits out a commit once the budget is spent.
    sqlite3_busy_handler(db, &FirstRead::Busy, &firstRead);
    impl->db = db;
    impl->canonicalPath = canonical;
    OpenEntry& entry = files[canonical];
    entry.count++;
    entry.exclusive = entry.exclusive || exclusive;
    entry.writable = entry.writable || !impl->readOnly;
    if (!impl->readOnly && sqlite3_db_readonly(db, "main") == 1) {
        impl->Discard();
        DaoError::Raise(DaoErr::CannotOpenFile, path);
    }
    try {
        // Working copies are private files: speed before durability.
        impl->Exec("PRAGMA synchronous=OFF");
        if (exclusive)
            impl->Exec("PRAGMA locking_mode=EXCLUSIVE");
        // Take the file's lock now (kept while open in exclusive mode), which
        // also tells whether the file is an SQLite database at all.
        if (impl->readOnly) {
            impl->Exec("BEGIN; SELECT count(*) FROM sqlite_master; COMMIT");
        } else {
            impl->Exec("PRAGMA journal_mode=MEMORY; PRAGMA cache_spill=OFF; PRAGMA temp_store=MEMORY");
            impl->Exec(exclusive ? "BEGIN EXCLUSIVE; COMMIT" : "BEGIN IMMEDIATE; COMMIT");
        }
        if (create)
            impl->CreateCatalogue(localeText);
        else
            impl->LoadCatalogue();
    } catch (const DaoError& e) {
        impl->Discard();
        if (create)
            QFile::remove(path);
        if (e.Number() == DaoErr::EngineFailure && !create)
            DaoError::Raise(DaoErr::NotADatabase, path);
        throw;
    }
    // The later reads and writes of the open database are no part of this
    // open: each waits for a holder at most as long as one open's budget.
    sqlite3_busy_timeout(db, int(HeldFileWait::BudgetMilliseconds));
    return impl;
}
