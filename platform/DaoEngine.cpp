/*
 * Keeps tables with DAO-style definitions in one SQLite file: a user table is stored as an SQL
 * table named t plus its number, with columns c0, c1 and so on, while its names, field types,
 * indexes and counters stand in catalogue tables beside it. OpenFile checks and locks the file and
 * loads that catalogue into DaoTableInfo objects, from which Rebuild derives the lookup maps and
 * SQL fragments. Values go in through DaoStatement and come out through DaoReadColumn, on prepared
 * statements held in two caches of the connection. Row writes gather in one transaction that
 * BeginWrite opens and EndWrite counts; Commit saves the counters and reserves disk room before it
 * ends the transaction. Changes of definition run under a savepoint, so that the catalogue, the
 * SQL tables and the objects in memory stay in step when a step fails.
 */
#include "platform/DaoEngine.h"

#include "platform/DaoConstants.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoDatabaseFile.h"
#include "platform/DaoError.h"
#include "platform/DaoNames.h"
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
#include <limits>
#include <vector>

using namespace Dao;

namespace {

// CreateCatalogue writes this text into a new file and LoadCatalogue demands it letter for letter,
// so a change here makes existing files fail to open with NotADatabase.
constexpr const char kFormat[] = "Kelvane table engine 1";

// Numbers tables within this process and is not stored in the file. The statement cache is keyed
// by it, so two tables of one connection can't get each other's statements.
std::atomic<quint64> g_nextTableIdentity{1};

// Files open in this process: how often, and whether one of the opens is
// exclusive or writable. A file is open more than once only when every open
// is shared and read-only, so that the cached row counts and counters of a
// connection never miss another connection's writes.
struct OpenEntry
{
    // Counts the connections on the file; CloseConnection removes the entry when it falls to zero.
    int count = 0;
    // This flag and the next are set but not cleared while the entry lives. That suffices, because
    // an open that sets either one is refused any company, so the flag goes when that single open
    // ends.
    bool exclusive = false;
    bool writable = false;
};
// Keyed by canonical path, so that a link or another spelling of the path finds the same entry.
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
    // The text must be fetched before the byte count: the first call may convert the value to
    // UTF-8, and the count is that of the converted form. An SQL NULL comes back as a null
    // QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return p ? QString::fromUtf8(p, bytes) : QString();
}

// The parameter index counts from 1, as everywhere in SQLite's bind calls.
void bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    // Encoded straight into a buffer that SQLite takes over.
    QStringEncoder encoder(QStringEncoder::Utf8);
    // An upper bound for the encoded length, not the length itself; the real one is the distance
    // to the end that appendToBuffer returns.
    const qsizetype room = encoder.requiredSpace(text.size());
    // The extra byte keeps the request above zero, since sqlite3_malloc64 answers a request for
    // zero bytes with null, which would look like a lack of memory.
    char* buffer = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(room) + 1));
    if (!buffer) {
        // Without a buffer of its own the text goes in as UTF-16 and SQLite copies and converts
        // it. The length is in bytes, hence twice the number of code units.
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    char* end = encoder.appendToBuffer(buffer, text);
    // From here SQLite owns the buffer and frees it even when the bind fails, so it must not be
    // freed or used again here.
    sqlite3_bind_text(stmt, index, buffer, int(end - buffer), sqlite3_free);
}

} // namespace

// ---------------------------------------------------------------------------

size_t DaoFoldHash::operator()(const QString& s) const noexcept
{
    // Works on UTF-16 units with A to Z folded to lower case, so "Name" and "NAME" give one hash.
    // Names that DaoFoldEq takes for equal must hash alike, or the maps keyed by them would miss
    // entries; a change to one of the two has to fit the other. The multiplication is meant to
    // wrap around.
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

// Gives the position in fields, which is also the number in the SQL column name, or -1 when there
// is no such field. The view is copied into a QString because the map is keyed by that.
int DaoTableInfo::FieldIndex(QStringView name) const
{
    const auto it = fieldByName.find(name.toString());
    return it == fieldByName.end() ? -1 : it->second;
}

// Looks for the exact spelling first and folds case only when that fails. A spelling found by
// folding is remembered, so even this const lookup changes the object and must not run on two
// threads at once. A name that is not found gives -1 and is not remembered.
int DaoTableInfo::FieldIndex(const QString& name) const
{
    if (const auto exact = fieldByExactName.find(name); exact != fieldByExactName.end())
        return exact->second;
    const auto it = fieldByName.find(name);
    if (it == fieldByName.end())
        return -1;
    // Bounds the remembered spellings: a table of 5 fields stops taking new ones at 36. Beyond
    // that, lookups still succeed through the folded map, just more slowly.
    if (fieldByExactName.size() < 4 * fields.size() + 16)
        fieldByExactName.emplace(name, it->second);
    return it->second;
}

// The position returned is also the one the catalogue stores for the index and its key rows; -1
// means no such index.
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
    // A negative rowCount means the rows were not counted yet. The definition then reports 0, for
    // counting needs the connection, which this object does not have; RowCount of the database
    // gives the real number.
    def.SetRecordCount(rowCount < 0 ? 0 : rowCount);
    return def;
}

// Has to run after each change of fields, indexes or sqlName, as everything set here is derived
// from them. The whole is built anew rather than amended, except for the counters.
void DaoTableInfo::Rebuild()
{
    fieldByName.clear();
    fieldByExactName.clear();
    // The row number comes first, so field i is column i + 1 of the result: two fields give
    // "rid,c0,c1".
    selectList = "rid";
    counterFields.clear();
    newRow.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        const DaoField& f = fields[i];
        fieldByName.emplace(f.Name(), int(i));
        selectList += ",c" + num(qint64(i));
        if (f.IsCounter())
            counterFields.push_back(int(i));
        // A Boolean field knows no null: without a default of its own a new row starts with false,
        // in line with DaoReadColumn, which reads a null there as false.
        newRow.push_back(f.Type() == dbBoolean && f.DefaultValue().IsNull() ? DaoValue(false) : f.DefaultValue());
    }
    // resize leaves the values already there alone, so a rebuild does not set a running counter
    // back; just the added fields start at 1.
    counterNext.resize(fields.size(), 1);
    counterSaved.resize(fields.size(), 1);
    counterToSave.resize(fields.size(), 1);
    for (DaoIndexInfo& ix : indexes) {
        // Built from the index's own number and not from its position: index number 2 of table t7
        // is t7_i2 wherever it stands in the list.
        ix.sqlName = sqlName + "_i" + num(ix.sqlNumber);
        ix.keyFields.clear();
        ix.descending.clear();
        ix.keyExpr.clear();
        for (const DaoIndexField& k : ix.def.Fields()) {
            const int f = FieldIndex(k.name);
            ix.keyFields.push_back(f);
            ix.descending.push_back(k.descending);
            // 9e999 is beyond the range of a double and reads as infinity, so a null key becomes
            // minus infinity and sorts before every number and text. BindKey binds the same value
            // for a null. SQLite uses an index on an expression just for queries that spell the
            // expression the same way, so they should take it from keyExpr.
            std::string e = "ifnull(c" + num(f) + ",-9e999)";
            if (f >= 0 && fields[size_t(f)].IsTextType())
                e += " COLLATE NOCASE";
            ix.keyExpr.push_back(e);
        }
    }
}

// Gives for example "CREATE INDEX t3_i0 ON t3 (ifnull(c1,-9e999) DESC)". The index is a plain one
// even when the definition says unique, so SQLite itself refuses no duplicate; AddIndex tests the
// existing rows with DuplicateKeySql instead.
std::string DaoTableInfo::CreateIndexSql(const DaoIndexInfo& ix) const
{
    std::string sql = "CREATE INDEX " + ix.sqlName + " ON " + sqlName + " (";
    for (size_t k = 0; k < ix.keyExpr.size(); ++k)
        sql += (k ? "," : "") + ix.keyExpr[k] + (ix.descending[k] ? " DESC" : "");
    return sql + ")";
}

// True for a row in which at least one key field is null, as in "c0 IS NULL OR c2 IS NULL". It
// tests the bare columns, since the key expressions have already turned null into a number.
std::string DaoTableInfo::NullKeyTest(const DaoIndexInfo& ix) const
{
    std::string test;
    for (size_t k = 0; k < ix.keyFields.size(); ++k)
        test += (k ? " OR c" : "c") + num(ix.keyFields[k]) + " IS NULL";
    return test;
}

// Yields a row when two records share a key. Records with a null in any key field are left out, so
// two records with the key (1, null) are no duplicates. Grouping by the key expressions brings
// their collation along: "abc" and "ABC" count as the same text.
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
    // The statement is reset, not finalized: the cache, or whoever prepared it, still owns it. The
    // reset ends its read of the file and makes it ready for new values. Bound values outlive a
    // reset, so each use must bind all the parameters again.
    if (!keep_)
        sqlite3_reset(stmt_);
}

// The columns of the user tables are declared without a type, so SQLite keeps the storage class
// chosen here: whole numbers as integers; currency, floating-point values and dates as reals.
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
        // SQLite has to copy the bytes, because b is gone at the end of this case while the
        // statement has yet to run.
        sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// For values compared with an index's key expressions. Binding null itself would match nothing, as
// a comparison with NULL is not true in SQL; minus infinity is what those expressions put in its
// place.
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

// True means a row is there to be read, false that the statement has finished. Any other outcome
// is raised.
bool DaoStatement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Fail ends in an exception whatever code it gets, which is why no return follows.
    db_.Fail(rc);
}

// Sets values in place, without a temporary value per column.
class DaoValueAccess
{
public:
    // Text and bytes are emptied just when the old kind used them. This rests on the rule that a
    // value of another kind holds neither, so code that fills them must set the kind as well.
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
    // The old text needs no clearing, as it is overwritten; the numbers are zeroed so that nothing
    // of the former kind stays behind.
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

// The counterpart of DaoReadColumn for a value that is used again from row to row. Both must give
// the same result for a type; the types not listed here are handed on to that function.
void DaoReadColumnInto(sqlite3_stmt* stmt, int column, int daoType, DaoValue& out)
{
    using K = DaoValue::Kind;
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    const int storage = sqlite3_value_type(value);
    if (daoType == dbBoolean) {
        // Any number but zero is true, including the -1 that Bind stores, and a null reads as
        // false. This has to come before the test for null below.
        DaoValueAccess::Set(out, K::Boolean, storage != SQLITE_NULL && sqlite3_value_int64(value) != 0 ? 1 : 0, 0);
        return;
    }
    if (storage == SQLITE_NULL) {
        DaoValueAccess::Set(out, K::Null, 0, 0);
        return;
    }
    switch (daoType) {
    case dbByte:
        // A stored number outside the field's range wraps instead of failing: 300 read as a byte
        // gives 44. The casts of the next two types work the same way.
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
    // The storage class is asked for first, because a call that fetches the value may convert it,
    // after which the class reported is no longer defined.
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
        // A zero-length blob comes as a null pointer with length 0, from which QByteArray makes an
        // empty array.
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
        // Close leaves the connection open when its commit fails, so it still has to be released
        // here, with the uncommitted writes rolled back. An exception leaving a destructor would
        // end the program.
        Discard();
    }
}

// May be called again on a closed database, where it does nothing. When Commit throws,
// CloseConnection is not reached and the caller can try again or call Discard.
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

// Gives up the uncommitted writes and does not save the counters. OpenFile uses it to take back an
// open that failed half-way.
void DaoDatabaseImpl::Discard()
{
    if (db)
        CloseConnection(false);
}

// The order matters: recordsets are closed while their statements and the connection still exist,
// then the transaction ends, then the cached statements are finalized, and the connection goes
// last.
void DaoDatabaseImpl::CloseConnection(bool commit)
{
    // Recordsets close last opened first.
    for (auto it = recordsets.rbegin(); it != recordsets.rend(); ++it) {
        // The list holds weak pointers, so a recordset that its owner has already let go is passed
        // over.
        if (auto rs = it->lock())
            DaoCloseRecordset(*rs);
    }
    recordsets.clear();
    scanning.clear();
    // Autocommit is off just while a transaction is open; without this test the statement would
    // fail for want of one.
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
    // This form of close accepts statements that are not finalized yet, such as one handed out by
    // Take and not returned: SQLite then frees the connection when the last of them goes.
    sqlite3_close_v2(db);
    db = nullptr;
    auto& files = openFiles();
    // Uses the path resolved at the open, so the entry is found even if the file was moved or
    // deleted since.
    auto it = files.find(canonicalPath);
    if (it != files.end()) {
        if (--it->count <= 0)
            files.erase(it);
    }
    // Others may still hold these objects by shared pointer; the flag tells them that the table
    // can no longer be used.
    for (auto& t : tables)
        t->dropped = true;
}

void DaoDatabaseImpl::Fail(int rc) const
{
    // The low byte of an extended code is its general class: 778, a failed write, gives 10, which
    // is SQLITE_IOERR.
    const int primary = rc & 0xFF;
    // Fetched before anything else, because the message belongs to the latest call on the
    // connection and the query for the system error below could replace it.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Raise throws, so this case and those like it need no break.
        DaoError::Raise(DaoErr::FileInUse, path);
    case SQLITE_READONLY:
        DaoError::Raise(DaoErr::ReadOnly);
    case SQLITE_FULL:
        DaoError::Raise(DaoErr::DiskFull, path);
    case SQLITE_IOERR:
        // A write that the disk's quota or the largest file size refused.
        if (db) {
            // SQLite reports several causes as one I/O error; the system's own error number tells
            // a full disk from the rest. Other numbers go on to the general failure below.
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

// Takes a system error number, as ReserveForCommit returns it, and sorts it the way Fail sorts an
// I/O error.
void DaoDatabaseImpl::RaiseWriteError(int error) const
{
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        DaoError::Raise(DaoErr::DiskFull, path);
    throw DaoError(DaoErr::EngineFailure, DaoError::StandardDescription(DaoErr::EngineFailure)
                                              + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error))));
}

// The statement stays in the cache's idle list while the caller uses it, so a second call with the
// same keys gets the very same one. It suits a short use that ends before the next; a scan that
// stays open needs Take.
sqlite3_stmt* DaoDatabaseImpl::Cached(quint64 table, quint64 code, const std::function<std::string()>& sql)
{
    std::vector<sqlite3_stmt*>& idle = stmtCache[StmtKey{table, code}];
    if (idle.empty())
        idle.push_back(Take(table, code, sql));
    return idle.back();
}

// Removes the statement from the cache, so the caller has it alone until Give. Two scans with the
// same keys thus get two statements. The SQL text is built just when no idle one is found, which
// is why it comes as a function.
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
    // The persistent flag tells SQLite that the statement will be kept for long and used often.
    const int rc = sqlite3_prepare_v3(db, text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc);
    return stmt;
}

// The reset comes first so that an idle statement holds no read open. Keys and statement must
// belong together, since the next Take hands it out by these keys unchecked.
void DaoDatabaseImpl::Give(quint64 table, quint64 code, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    stmtCache[StmtKey{table, code}].push_back(stmt);
}

// There is one statement for each text, so a use must be over and reset before the same text is
// asked for again; a DaoStatement in a block of its own sees to that. The pointer is no longer
// valid after ForgetStatements.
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

// Reaches idle statements and those lent by Cached or CachedSql, but not one out through Take,
// which a later Give would put back into the cache. The methods that change a definition therefore
// call EndScans first.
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
    // The loop relies on DaoEndScan removing the recordset from scanning; otherwise it would not
    // end.
    while (!scanning.empty())
        DaoEndScan(*scanning.back());
}

void DaoDatabaseImpl::BeginWrite()
{
    // Autocommit being on shows that the transaction is gone although the flag still claims it.
    // Without this check no BEGIN would be sent and each later write would commit by itself.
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
    // Counts the writes since the last commit; with deferred commits this number decides when the
    // next one is due.
    ++pendingWrites;
    CommitWhenDue();
}

// Inside a batch nothing is committed. Outside one, a database without deferred commits commits
// after each write, and one with them when pendingWrites reaches commitDue.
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
        // The next try waits for another kCommitEvery writes, so that a disk that stays full is
        // not tried again at each single write.
        commitDue = pendingWrites + kCommitEvery;
    }
}

// Does nothing without an open transaction. On success, and also when SQLite rolled back, the
// write count starts again at zero; after other failures the transaction and the count stay for a
// later try.
void DaoDatabaseImpl::Commit()
{
    if (inTransaction && sqlite3_get_autocommit(db))
        inTransaction = false;
    if (!inTransaction)
        return;
    // Done while the transaction is still open, so that the counters reach the file together with
    // the rows that used them.
    for (const auto& t : tables)
        SaveCounters(*t);
    // A lack of room is found before the COMMIT is sent, when the transaction is still whole and
    // can be tried again.
    if (const int error = ReserveForCommit(); error != 0)
        RaiseWriteError(error);
    try {
        DaoStatement st(*this, CachedSql("COMMIT"));
        st.Step();
    } catch (...) {
        // Tells the two failures apart: with autocommit on, the transaction has been rolled back
        // and its writes are lost; with it off, they are still pending and the flag must stay.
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

// Returns 0 when the room is there or nothing can be learned about it, and otherwise a system
// error number. In the unknown case the commit goes ahead and reports its own failure.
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
            // Within the transaction the page count includes pages not yet in the file. With 300
            // pages of 4096 bytes, 1,228,800 bytes are needed; a file of 1,024,000 bytes then has
            // to grow by 204,800.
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
    // One page as the chunk keeps the file from growing past what is needed, which is a whole
    // number of pages.
    sqlite3_file_control(db, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
    // Successful calls do not reset errno, so an old value could otherwise pass for the cause of a
    // failure here.
    errno = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_SIZE_HINT, &needed) != SQLITE_OK) {
        const int error = errno != 0 ? errno : ENOSPC;
        // Gives back what was allocated before the failure, so that the file keeps its former
        // length.
        file->pMethods->xTruncate(file, size);
        return error;
    }
    return 0;
}

// The transaction is opened before the count goes up, so that a failing BEGIN leaves no batch
// behind. Batches nest: each call needs its own EndBatch.
void DaoDatabaseImpl::BeginBatch()
{
    BeginWrite();
    ++batchDepth;
}

void DaoDatabaseImpl::EndBatch()
{
    if (batchDepth == 0)
        DaoError::Raise(DaoErr::InvalidOperation);
    // Just the end of the outermost batch can lead to a commit, as CommitWhenDue returns at once
    // while the depth is not zero.
    --batchDepth;
    CommitWhenDue();
}

// Takes several statements separated by semicolons and stops at the first that fails; those before
// it have taken effect unless a transaction or savepoint around them is rolled back.
void DaoDatabaseImpl::Exec(const std::string& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is freed unread, because Fail asks the connection for it.
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        Fail(rc);
}

void DaoDatabaseImpl::CheckWritable() const
{
    if (readOnly)
        DaoError::Raise(DaoErr::ReadOnly);
}

// Compares names by the rules of DaoNames::Equal and gives a null pointer when there is none;
// Table is the variant that raises instead.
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
    // Counts the rows once and keeps the number, so code that adds or deletes rows has to keep
    // rowCount right. The code 1 marks this statement among those of the table; another SQL text
    // under the same code would be mistaken for it.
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
    // AUTOINCREMENT keeps the number of a dropped table from being given out again, so a name such
    // as t5 does not return for another table. The columns value and default_value have no
    // declared type, so that they keep whatever kind of value is bound.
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
    // The same statement runs twice, and SQLite refuses new values for one that has run and was
    // not reset.
    sqlite3_reset(st.get());
    bindText(st.get(), 1, QStringLiteral("locale"));
    bindText(st.get(), 2, localeText);
    st.Step();
    locale = localeText;
}

// Reads tables, fields, indexes and index keys in that order, as each is attached to what was read
// before. Rows that name a table not in the list are passed over.
void DaoDatabaseImpl::LoadCatalogue()
{
    tables.clear();
    {
        sqlite3_stmt* stmt = nullptr;
        // Prepared directly and not through CachedSql, because a failure here means that the file
        // lacks the catalogue, which is to be raised as NotADatabase and not as an engine error.
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM _kel_engine", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Not a file of this engine (or not a database at all).
            DaoError::Raise(DaoErr::NotADatabase, path);
        }
        // Stays false when the format row is absent, so such a file is refused just like one with
        // another format.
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
            // The SQL name is not stored but made from the number, here and in CreateTable; both
            // must build it the same way.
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
            // Ordinals are given anew in reading order. They must run from 0 without gaps, since
            // Rebuild names the SQL columns by position in this list.
            f.SetOrdinalPosition(int(t.fields.size()));
            f.SetAttributes(qint32(sqlite3_column_int64(st.get(), 5)));
            f.SetAllowZeroLength(sqlite3_column_int64(st.get(), 6) != 0);
            f.SetRequired(sqlite3_column_int64(st.get(), 7) != 0);
            // The test for null comes first because DaoReadColumn turns a null into false for a
            // Boolean field, which would make a field without a default look like one that has
            // false for it.
            f.SetDefaultValue(sqlite3_column_type(st.get(), 8) == SQLITE_NULL ? DaoValue()
                                                                              : DaoReadColumn(st.get(), 8, f.Type()));
            t.fields.push_back(f);
            t.counterNext.push_back(sqlite3_column_int64(st.get(), 9));
            // Both marks start at the value in the file, so SaveCounters has nothing to write
            // until a counter moves.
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
            // A negative position becomes a huge number by the cast and is thus caught by the
            // range test below.
            const size_t pos = size_t(sqlite3_column_int64(st.get(), 1));
            if (it == bySeq.end() || pos >= it->second->indexes.size())
                continue;
            it->second->indexes[pos].def.AppendField(columnText(st.get(), 2), sqlite3_column_int64(st.get(), 3) != 0);
        }
    }
    // Has to wait until fields and index keys are complete, because it looks up the key fields by
    // name.
    for (auto& t : tables)
        t->Rebuild();
}

namespace {

// A field definition as the engine stores and reports it.
DaoField normalisedField(const DaoField& given, int ordinal)
{
    // Checks a copy of the caller's definition and fills in what it leaves open. CreateTable and
    // AddField both pass through here, so the catalogue gets one form from either.
    DaoField f = given;
    if (!DaoField::IsValidType(f.Type()))
        DaoError::Raise(DaoErr::InvalidFieldType);
    DaoNames::Check(f.Name());
    // A counter field is accepted as a Long and as no other type.
    if ((f.Attributes() & dbAutoIncrField) && f.Type() != dbLong)
        DaoError::Raise(DaoErr::InvalidFieldType);
    if ((f.Type() == dbText || f.Type() == dbBinary) && (given.Size() < 0 || given.Size() > 255))
        DaoError::Raise(DaoErr::InvalidArgument);
    f.SetSize(f.Size());
    qint32 attrs = f.Attributes();
    // A field marked neither fixed nor variable gets the mark that fits its type; a mark given by
    // the caller stays.
    if ((attrs & (dbFixedField | dbVariableField)) == 0)
        attrs |= DaoField::IsVariableType(f.Type()) ? dbVariableField : dbFixedField;
    f.SetAttributes(attrs | dbUpdatableField);
    if (!f.IsTextType())
        f.SetAllowZeroLength(false);
    f.SetOrdinalPosition(ordinal);
    // The default is brought to the field's own type, as LoadCatalogue will read it back from the
    // file by that type.
    if (!f.DefaultValue().IsNull())
        f.SetDefaultValue(f.Convert(f.DefaultValue()));
    return f;
}

} // namespace

// First checks the whole definition, then writes, and adds the table to the list last. A failure
// at any point leaves neither a trace in the file nor an entry in memory.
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
    // The mark of a system object is taken off, so a table made here does not carry it whatever
    // the caller passed.
    t->attributes = def.Attributes() & ~dbSystemObject;
    for (const DaoField& given : def.Fields()) {
        DaoField f = normalisedField(given, int(t->fields.size()));
        for (const DaoField& other : t->fields) {
            if (DaoNames::Equal(other.Name(), f.Name()))
                DaoError::Raise(DaoErr::DuplicateField, f.Name());
        }
        t->fields.push_back(f);
    }
    // Needed this early so that FieldIndex can find the key fields in the checks below. The SQL
    // names come out incomplete until the second Rebuild, when the table has its number.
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

    // Outside a transaction the savepoint opens one and its release commits it; inside one it just
    // marks a point within the pending writes, which are then not touched by a rollback to it.
    Exec("SAVEPOINT kel_ddl");
    try {
        {
            DaoStatement st(*this, CachedSql("INSERT INTO _kel_tables (name, attributes) VALUES (?1, ?2)"));
            bindText(st.get(), 1, t->name);
            st.BindInt(2, t->attributes);
            st.Step();
        }
        // The number SQLite gave the row just inserted, which is seq, as that column is the
        // table's integer primary key. It must be read before the next insert.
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
        // A known count of zero lets AddIndex skip its search for offending rows.
        t->rowCount = 0;
        t->Rebuild();
        // Passes true for nested, so that these indexes share the savepoint above. AddIndex
        // empties the cache of statements by text, so no DaoStatement on one of them may still be
        // alive at this point.
        for (const DaoIndex& ix : indexes)
            AddIndex(*t, ix, true);
        Exec("RELEASE kel_ddl");
    } catch (...) {
        // Rolling back to a savepoint undoes the changes but leaves the savepoint itself open; the
        // release after it closes it.
        Exec("ROLLBACK TO kel_ddl");
        Exec("RELEASE kel_ddl");
        throw;
    }
    tables.push_back(t);
}

// Changes the file first and the table object after the savepoint is released, so a failure leaves
// the object as it was.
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
        // Existing rows have null in the new column. They get the field's default, or false for a
        // Boolean field without one, the same value that Rebuild puts into newRow.
        DaoValue initial = f.Type() == dbBoolean && f.DefaultValue().IsNull() ? DaoValue(false) : f.DefaultValue();
        if (!initial.IsNull()) {
            sqlite3_stmt* raw = nullptr;
            const std::string sql = "UPDATE " + t.sqlName + " SET c" + num(f.OrdinalPosition()) + "=?1";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
                Fail(sqlite3_errcode(db));
            {
                // The inner block makes the DaoStatement reset the statement before it is
                // finalized; the other way round its destructor would touch freed memory.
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
    // Cached statements were built from the old column list and would not deliver the new field.
    ForgetStatements(t.identity);
    t.Rebuild();
    ++writeGeneration;
}

// With nested set, the caller holds a savepoint and undoes the file's changes on failure; the list
// of indexes in memory is put right here in either case.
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
    // Taken from a number that goes up with each index and is saved with the table, so it does not
    // depend on the position in the list.
    ix.sqlNumber = t.nextIndexNumber;
    for (const DaoIndexField& k : given.Fields()) {
        if (t.FieldIndex(k.name) < 0)
            DaoError::Raise(DaoErr::ItemNotFound);
    }
    const bool ownSavepoint = !nested;
    if (ownSavepoint)
        Exec("SAVEPOINT kel_index");
    try {
        // The index joins the table before anything is checked, because Rebuild has to work out
        // its key expressions and SQL name first. The handler below removes it again on failure.
        t.indexes.push_back(ix);
        t.Rebuild();
        const DaoIndexInfo& built = t.indexes.back();
        // Existing rows must satisfy the new index.
        if (t.rowCount != 0) {
            // Runs a query and tells whether it gives at least one row. A count not known yet (-1)
            // also leads to these checks; just a table known to be empty skips them.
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
        // Comes after the checks on purpose: the SQL index enforces neither the ban on nulls nor
        // uniqueness.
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
            // The file gets the raised number inside the savepoint, while the copy in memory goes
            // up after success, so a failed try uses up no number.
            st.BindInt(1, t.nextIndexNumber + 1);
            st.BindInt(2, t.seq);
            st.Step();
        }
        if (ownSavepoint)
            Exec("RELEASE kel_index");
    } catch (...) {
        // The new index is the last in the list, and Rebuild then drops what was derived from it.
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
    // SQLite refuses to drop a table while a statement still reads from it, so open scans have to
    // end first.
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
    // Must come before the table leaves the list, since it needs the identity.
    ForgetStatements(t.identity);
    t.dropped = true;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (it->get() == &t) {
            // This may release the last owner of t, so t must not be used from here on. The loop
            // has to stop as well, because erasing invalidates its iterator.
            tables.erase(it);
            break;
        }
    }
    ++writeGeneration;
}

// Writes just the counters that moved: with 1 saved and 5 to save there is one update, and with
// equal values none. The position in the list serves as the ordinal in the catalogue. Commit calls
// this while its transaction is open.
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

// Opens or creates a file and returns it ready for use, or raises without leaving a connection or
// an entry in openFiles. Checks that need no lock come first, then the journal, then the test
// against other opens in this process, and SQLite last.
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
        // An SQLite file starts with a fixed header text of 16 bytes, which is all that has to be
        // read for this check.
        if (!DaoDatabase::IsDatabaseImage(probe.read(16)))
            DaoError::Raise(DaoErr::NotADatabase, path);
        // Closed before the connection takes its locks, since closing a second handle of a file
        // drops the locks this process holds on it.
        probe.close();
        // A write that ended before its commit is undone before anything
        // reads the file (unless the caller did so for this open). A file
        // held by another opener is in use; else the file as it stands
        // holds the half-done write.
        switch (settleJournal ? DaoDatabaseFile::SettleJournal(path) : DaoDatabaseFile::Journal::None) {
        case DaoDatabaseFile::Journal::None:
            break;
        case DaoDatabaseFile::Journal::Held:
            DaoError::Raise(DaoErr::FileInUse, path);
        case DaoDatabaseFile::Journal::NotWritable:
            // For a file in write-ahead-log mode the writes that cannot be brought in are those of
            // the log, so the message names the log and not the journal.
            if (DaoDatabaseFile::HasLog(path))
                throw DaoError(DaoErr::CannotOpenFile,
                               QStringLiteral("データベース '%1' を開けません。'%2' にある書き込みをファイルに反映できません "
                                              "(ファイルかフォルダに書き込めません)。")
                                   .arg(path, DaoDatabase::LogName(path)));
            throw DaoError(DaoErr::NotADatabase,
                           DaoDatabaseFile::UnfinishedWriteText(path, QStringLiteral("ファイルかフォルダに書き込めないか、'%1' を読み取れません")
                                                         .arg(DaoDatabase::JournalName(path))));
        }
    }
    // A file yet to be created has no canonical path, so that of its folder is resolved and the
    // name appended.
    const QString canonical =
        create ? QDir(info.absoluteDir().canonicalPath()).filePath(info.fileName()) : info.canonicalFilePath();
    auto& files = openFiles();
    // A second open passes just when it and those before it are shared and read-only; a writable
    // open after a read-only one is refused, as is the reverse.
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
        // SQLite calls this when a lock is held: a result of 1 makes it try again, 0 makes it give
        // up as busy. The number of tries starts again from 0 for each new wait.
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
    // Commits are put off just for an exclusive writable open, where no other opener can be
    // waiting for the writes or the lock.
    impl->deferCommit = exclusive && !impl->readOnly;
    // Without SQLite's own mutex the connection must not be used by two threads at the same time.
    const int flags = (impl->readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still hands out a connection, which has to be closed; a null one
        // does no harm here.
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
    // From here on a failure has to go through Discard, which closes the connection and takes back
    // the entry made below.
    impl->db = db;
    impl->canonicalPath = canonical;
    OpenEntry& entry = files[canonical];
    entry.count++;
    entry.exclusive = entry.exclusive || exclusive;
    entry.writable = entry.writable || !impl->readOnly;
    // When the system refuses writing, SQLite opens the file read-only without an error; a caller
    // who asked for a writable database must hear of that now and not at the first write.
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
            // Opening alone reads nothing, so the query is what makes SQLite take the lock and
            // look at the file's content.
            impl->Exec("BEGIN; SELECT count(*) FROM sqlite_master; COMMIT");
        } else {
            // With spilling off, changed pages stay in memory until the commit, which is why
            // ReserveForCommit can find the lack of room in time. The rollback journal is kept in
            // memory too, so no journal file is written beside the database.
            impl->Exec("PRAGMA journal_mode=MEMORY; PRAGMA cache_spill=OFF; PRAGMA temp_store=MEMORY");
            // An empty transaction that asks for the write lock at its start: a file that another
            // program is writing shows itself here, not at the first change.
            impl->Exec(exclusive ? "BEGIN EXCLUSIVE; COMMIT" : "BEGIN IMMEDIATE; COMMIT");
        }
        if (create)
            impl->CreateCatalogue(localeText);
        else
            impl->LoadCatalogue();
    } catch (const DaoError& e) {
        // The connection is closed before the file is removed. The removal concerns a file this
        // call has just created; an existing file stays.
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
