#include "platform/DaoRecordset.h"

#include "platform/DaoDatabase.h"
#include "platform/DaoEngine.h"
#include "platform/DaoError.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Dao;

namespace {

// Codes of cached statements (low four bits: the kind).
enum StmtKind : quint64 {
    kCount = 1, // used by DaoDatabaseImpl::RowCount
    kProbe = 2,
    kByRow = 3,
    kInsert = 4,
    kDelete = 5,
    kUniqueCheck = 6,
    kUpdate = 7,
};
// A positioning query without LIMIT, for a scan that keeps stepping.
constexpr quint64 kScanBit = quint64(1) << 22;

std::string num(qint64 v)
{
    return std::to_string(v);
}

// Compares two non-Null key values of one field as the engine orders them
// for its duplicate bound: -1, 0 or 1, or 2 when they cannot be compared
// here. Values equal here are equal for SQLite's index and the other way
// round: whole numbers and reals compare by value, texts with the ASCII
// letters folded (as COLLATE NOCASE), code unit by code unit.
int compareKeyValues(const DaoValue& a, const DaoValue& b)
{
    using K = DaoValue::Kind;
    const auto whole = [](K k) { return k == K::Boolean || k == K::Byte || k == K::Integer || k == K::Long; };
    const auto real = [](K k) { return k == K::Currency || k == K::Single || k == K::Double || k == K::Date; };
    const K ka = a.ValueKind();
    const K kb = b.ValueKind();
    if (ka == K::Text && kb == K::Text) {
        const QString ta = a.ToText();
        const QString tb = b.ToText();
        const qsizetype n = std::min(ta.size(), tb.size());
        for (qsizetype i = 0; i < n; ++i) {
            char16_t ca = ta[i].unicode();
            char16_t cb = tb[i].unicode();
            if (ca >= u'A' && ca <= u'Z')
                ca = char16_t(ca + 32);
            if (cb >= u'A' && cb <= u'Z')
                cb = char16_t(cb + 32);
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return ta.size() == tb.size() ? 0 : (ta.size() < tb.size() ? -1 : 1);
    }
    if (whole(ka) && whole(kb)) {
        const qint64 ia = ka == K::Boolean ? (a.ToBoolean() ? -1 : 0) : a.ToLong();
        const qint64 ib = kb == K::Boolean ? (b.ToBoolean() ? -1 : 0) : b.ToLong();
        return ia == ib ? 0 : (ia < ib ? -1 : 1);
    }
    if (real(ka) && real(kb)) {
        const double da = ka == K::Date ? a.ToDate() : a.ToDouble();
        const double db = kb == K::Date ? b.ToDate() : b.ToDouble();
        if (std::isnan(da) || std::isnan(db))
            return 2;
        return da == db ? 0 : (da < db ? -1 : 1);
    }
    return 2;
}

} // namespace

struct DaoRecordsetImpl
{
    enum class Pos { Row, BeforeFirst, AfterLast, Deleted, Unpositioned };

    std::shared_ptr<DaoDatabaseImpl> db;
    std::shared_ptr<DaoTableInfo> table;
    bool closed = false;
    int index = -1; // position in table->indexes, -1 = none
    Pos pos = Pos::Unpositioned;
    bool bof = false;
    bool eof = false;
    bool noMatch = false;
    qint64 rowid = 0;
    std::vector<DaoValue> row; // the current row, or the last one when deleted
    // A row found by the stepping scan is read field by field when asked
    // for: rowSource is the scan while it stands on the row, pending the
    // fields not read yet (empty when every field is read).
    sqlite3_stmt* rowSource = nullptr;
    std::vector<char> pending;
    quint64 rowGeneration = 0;
    int editMode = dbEditNone;
    std::vector<DaoValue> buffer;
    std::vector<bool> dirty;
    qint64 editRowid = 0;
    DaoBookmark lastModified;

    // The scan that found the current row, still stepping on it (exclusive
    // files only): its statement, its cache code, its direction and how many
    // key columns it fixes by equality. Rows it has not reached yet are the
    // rows after the current one in that direction among those whose first
    // scanEq key values are the current row's.
    sqlite3_stmt* scan = nullptr;
    quint64 scanCode = 0;
    bool scanForward = true;
    int scanEq = 0;

    ~DaoRecordsetImpl()
    {
        if (scan && db->IsOpen())
            EndScan();
    }

    void EndScan()
    {
        if (!scan)
            return;
        ReadAll();
        db->Give(table->identity, scanCode, scan);
        scan = nullptr;
        std::erase(db->scanning, this);
    }

    // Changes with every write to the table and every change of definitions.
    quint64 Generation() const { return db->writeGeneration + table->writeCount; }

    void Check() const
    {
        if (closed || !db->IsOpen() || table->dropped)
            DaoError::Raise(DaoErr::ObjectInvalid);
    }

    int FieldCount() const { return int(table->fields.size()); }

    int Field(const QString& name) const
    {
        const int i = table->FieldIndex(name);
        if (i < 0)
            DaoError::Raise(DaoErr::ItemNotFound);
        return i;
    }

    int Field(int ordinal) const
    {
        if (ordinal < 0 || ordinal >= FieldCount())
            DaoError::Raise(DaoErr::ItemNotFound);
        return ordinal;
    }

    void DiscardEdit()
    {
        editMode = dbEditNone;
        buffer.clear();
        dirty.clear();
    }

    // Takes the row of a query result whose columns are the select list;
    // later, field by field, when the statement is the stepping scan.
    void TakeRow(sqlite3_stmt* stmt)
    {
        rowid = sqlite3_column_int64(stmt, 0);
        row.resize(table->fields.size());
        if (stmt == scan) {
            rowSource = stmt;
            pending.assign(table->fields.size(), 1);
        } else {
            rowSource = nullptr;
            pending.clear();
            for (size_t i = 0; i < table->fields.size(); ++i)
                DaoReadColumnInto(stmt, int(i) + 1, table->fields[i].Type(), row[i]);
        }
        rowGeneration = Generation();
        pos = Pos::Row;
        bof = eof = false;
    }

    // The field's value of the current row read from the scan, if not yet.
    const DaoValue& ValueOf(size_t f)
    {
        if (rowSource && pending[f]) {
            DaoReadColumnInto(rowSource, int(f) + 1, table->fields[f].Type(), row[f]);
            pending[f] = 0;
        }
        return row[f];
    }

    // Reads the fields not read yet; the row no longer depends on the scan.
    void ReadAll()
    {
        if (!rowSource)
            return;
        for (size_t f = 0; f < pending.size(); ++f)
            ValueOf(f);
        rowSource = nullptr;
        pending.clear();
    }

    // Reads a row by its identity; false when it no longer exists.
    bool LoadRow(qint64 id)
    {
        EndScan();
        DaoStatement st(*db, db->Cached(table->identity, kByRow, [&] {
            return "SELECT " + table->selectList + " FROM " + table->sqlName + " WHERE rid=?1";
        }));
        st.BindInt(1, id);
        if (!st.Step())
            return false;
        TakeRow(st.get());
        return true;
    }

    // Brings the current row up to date with writes made since it was read.
    void Refresh()
    {
        if (pos == Pos::Row && rowGeneration != Generation()) {
            if (!LoadRow(rowid)) {
                pos = Pos::Deleted;
                rowGeneration = Generation();
            }
        }
    }

    // One positioning query over the current index (or the insertion order):
    // the first key columns [0, eq) equal to key, then, when range is set, the
    // next column (the row identity after the last key column) strictly after
    // (forward) or before (backward) its value in key; the first row in that
    // direction becomes current.
    bool Probe(int eq, bool range, bool forward, const std::vector<DaoValue>& key, qint64 rid)
    {
        EndScan();
        const DaoIndexInfo* ix = index >= 0 ? &table->indexes[size_t(index)] : nullptr;
        const int n = ix ? int(ix->keyExpr.size()) : 0;
        // On an exclusive file nobody else can write while the scan steps.
        const bool keep = db->exclusive;
        const quint64 code = kProbe | (quint64(index + 1) << 4) | (quint64(eq) << 12) | (quint64(range) << 20)
                             | (quint64(forward) << 21) | (keep ? kScanBit : 0);
        const auto sql = [&] {
            std::string sql = "SELECT " + table->selectList + " FROM " + table->sqlName;
            sql += ix ? " INDEXED BY " + ix->sqlName : std::string();
            std::string where;
            int param = 1;
            for (int k = 0; k < eq; ++k)
                where += (where.empty() ? "" : " AND ") + ix->keyExpr[size_t(k)] + "=?" + num(param++);
            if (range) {
                if (!where.empty())
                    where += " AND ";
                if (eq < n) {
                    const bool after = forward != bool(ix->descending[size_t(eq)]);
                    where += ix->keyExpr[size_t(eq)] + (after ? ">?" : "<?") + num(param++);
                } else {
                    where += std::string("rid") + (forward ? ">?" : "<?") + num(param++);
                }
            }
            if (!where.empty())
                sql += " WHERE " + where;
            // Order by the columns that are not fixed by equality (SQLite then
            // reads the index in order without sorting).
            std::string order;
            for (int k = eq; k < n; ++k) {
                const bool desc = bool(ix->descending[size_t(k)]) == forward;
                order += (order.empty() ? "" : ",") + ix->keyExpr[size_t(k)] + (desc ? " DESC" : "");
            }
            order += std::string(order.empty() ? "" : ",") + "rid" + (forward ? "" : " DESC");
            return sql + " ORDER BY " + order + (keep ? "" : " LIMIT 1");
        };
        sqlite3_stmt* stmt = keep ? db->Take(table->identity, code, sql) : db->Cached(table->identity, code, sql);
        DaoStatement st(*db, stmt);
        if (keep) {
            // Given back at once unless a row is found.
            scan = stmt;
            scanCode = code;
            db->scanning.push_back(this);
        }
        int param = 1;
        for (int k = 0; k < eq; ++k)
            st.BindKey(param++, key[size_t(k)]);
        if (range) {
            if (eq < n)
                st.BindKey(param++, key[size_t(eq)]);
            else
                st.BindInt(param++, rid);
        }
        bool found = false;
        try {
            found = st.Step();
        } catch (...) {
            EndScan();
            throw;
        }
        if (!found) {
            EndScan();
            return false;
        }
        TakeRow(st.get());
        if (keep) {
            st.Keep();
            scanForward = forward;
            scanEq = eq;
        }
        return true;
    }

    std::vector<DaoValue> KeyOfRow()
    {
        std::vector<DaoValue> key;
        if (index >= 0) {
            for (int f : table->indexes[size_t(index)].keyFields)
                key.push_back(ValueOf(size_t(f)));
        }
        return key;
    }

    int KeyLength() const { return index >= 0 ? int(table->indexes[size_t(index)].keyExpr.size()) : 0; }

    void SetEnd(bool forward)
    {
        pos = forward ? Pos::AfterLast : Pos::BeforeFirst;
        const bool empty = db->RowCount(*table) == 0;
        eof = forward || empty;
        bof = !forward || empty;
    }

    // First (forward) or last row in order; false on an empty table.
    bool ToEnd(bool forward) { return Probe(0, false, forward, {}, 0); }

    // The row after (forward) or before the current position.
    void Step(bool forward)
    {
        Refresh();
        if (pos == Pos::Unpositioned || (forward && pos == Pos::BeforeFirst) || (!forward && pos == Pos::AfterLast)) {
            if (!ToEnd(forward))
                SetEnd(forward);
            return;
        }
        if (pos != Pos::Row && pos != Pos::Deleted)
            DaoError::Raise(DaoErr::NoCurrentRecord);
        int first = KeyLength();
        if (scan && pos == Pos::Row && scanForward == forward) {
            // The scan's next row is the next row in order; when it has none,
            // the rows that share fewer leading key values come next.
            DaoStatement st(*db, scan);
            st.Keep();
            // Stepping leaves the row; its key is needed when the scan ends.
            const bool lazy = rowSource == scan;
            rowSource = nullptr;
            bool found = false;
            try {
                found = st.Step();
            } catch (...) {
                pending.clear();
                EndScan();
                try {
                    if (lazy)
                        LoadRow(rowid);
                } catch (...) {
                }
                throw;
            }
            if (found) {
                TakeRow(scan);
                return;
            }
            first = scanEq - 1;
            pending.clear();
            EndScan();
            if (lazy && !LoadRow(rowid)) {
                pos = Pos::Deleted; // cannot happen: writes end the scan first
                rowGeneration = Generation();
            }
            if (first < 0) {
                SetEnd(forward);
                return;
            }
        }
        const std::vector<DaoValue> key = KeyOfRow();
        for (int eq = first; eq >= 0; --eq) {
            if (Probe(eq, true, forward, key, rowid))
                return;
        }
        SetEnd(forward);
    }

    const DaoValue& Current(int f)
    {
        if (editMode != dbEditNone)
            return buffer[size_t(f)];
        Refresh();
        if (pos == Pos::Deleted)
            DaoError::Raise(DaoErr::RecordDeleted);
        if (pos != Pos::Row)
            DaoError::Raise(DaoErr::NoCurrentRecord);
        return ValueOf(size_t(f));
    }

    DaoValue SeekKeyValue(int field, const DaoValue& v) const
    {
        if (v.IsNull())
            return v;
        const DaoField& def = table->fields[size_t(field)];
        if (def.IsTextType()) {
            try {
                return DaoValue(v.ToText());
            } catch (const DaoError&) {
                DaoError::Raise(DaoErr::ConversionError);
            }
        }
        return def.Convert(v);
    }

    void CheckBeforeStore()
    {
        for (size_t i = 0; i < table->fields.size(); ++i) {
            const DaoField& f = table->fields[i];
            const DaoValue& v = buffer[i];
            if (v.IsNull() && f.Required())
                DaoError::Raise(DaoErr::NullNotAllowed, f.Name());
            if (f.IsTextType() && !f.AllowZeroLength() && v.ValueKind() == DaoValue::Kind::Text && v.ToText().isEmpty())
                DaoError::Raise(DaoErr::ZeroLengthNotAllowed, f.Name());
        }
        for (size_t x = 0; x < table->indexes.size(); ++x) {
            DaoIndexInfo& ix = table->indexes[x];
            if (!ix.def.Unique() && !ix.def.Required())
                continue;
            bool touched = editMode == dbEditAdd;
            bool hasNull = false;
            for (int f : ix.keyFields) {
                touched = touched || dirty[size_t(f)];
                hasNull = hasNull || buffer[size_t(f)].IsNull();
            }
            if (!touched)
                continue;
            if (hasNull) {
                if (ix.def.Required())
                    DaoError::Raise(DaoErr::NullInIndex);
                continue; // Null keys never collide
            }
            if (!ix.def.Unique())
                continue;
            if (editMode == dbEditAdd && KeyAboveUpper(ix) == 1)
                continue; // larger than every key stored: no duplicate
            DaoStatement st(*db, db->Cached(table->identity, kUniqueCheck | (quint64(x) << 4), [&] {
                std::string sql = "SELECT 1 FROM " + table->sqlName + " INDEXED BY " + ix.sqlName + " WHERE ";
                int param = 1;
                for (const std::string& e : ix.keyExpr)
                    sql += e + "=?" + num(param++) + " AND ";
                return sql + "rid<>?" + num(param) + " LIMIT 1";
            }));
            int param = 1;
            for (int f : ix.keyFields)
                st.BindKey(param++, buffer[size_t(f)]);
            st.BindInt(param, editMode == dbEditAdd ? 0 : editRowid);
            if (st.Step())
                DaoError::Raise(DaoErr::DuplicateKey);
        }
    }

    // Ends the scans that a write to this table could disturb: those of the
    // other cursors on the table, which must see the write, and this one's
    // unless keepOwn (the write leaves the order of its scan as it was).
    void EndScansOfTable(bool keepOwn)
    {
        for (size_t i = db->scanning.size(); i-- > 0;) {
            if (i >= db->scanning.size())
                continue;
            DaoRecordsetImpl* other = db->scanning[i];
            if (other->table == table && (other != this || !keepOwn))
                other->EndScan();
        }
    }

    // One row write (a single SQL statement, which SQLite makes atomic) in
    // the database's transaction.
    template <class F>
    void Write(bool keepOwnScan, F&& write)
    {
        EndScansOfTable(keepOwnScan);
        db->BeginWrite();
        try {
            write();
        } catch (...) {
            try {
                db->EndWrite();
            } catch (...) {
            }
            throw;
        }
        db->EndWrite();
    }

    // Whether Update of the current row through an edit keeps this cursor's
    // scan in order: no key of its current index changes.
    bool EditKeepsScan() const
    {
        if (!scan || editMode != dbEditInProgress || pos != Pos::Row || rowid != editRowid)
            return false;
        if (index >= 0) {
            for (int f : table->indexes[size_t(index)].keyFields) {
                if (dirty[size_t(f)])
                    return false;
            }
        }
        return true;
    }

    void Store()
    {
        if (editMode == dbEditAdd)
            Write(false, [&] { Insert(); });
        else
            Write(EditKeepsScan(), [&] { Change(); });
        RaiseUpperKeys();
    }

    // Whether the buffer's key of a unique index lies above the index's
    // bound: 1 yes, 0 no, -1 not known; -2 when the key has a Null.
    int KeyAboveUpper(DaoIndexInfo& ix) const
    {
        for (int f : ix.keyFields) {
            if (buffer[size_t(f)].IsNull())
                return -2;
        }
        if (ix.upperState == DaoIndexInfo::Upper::Unknown && db->RowCount(*table) == 0)
            ix.upperState = DaoIndexInfo::Upper::Empty;
        if (ix.upperState == DaoIndexInfo::Upper::Empty)
            return 1;
        if (ix.upperState == DaoIndexInfo::Upper::Unknown)
            return -1;
        for (size_t k = 0; k < ix.keyFields.size(); ++k) {
            const int c = compareKeyValues(buffer[size_t(ix.keyFields[k])], ix.upper[k]);
            if (c == 2)
                return -1;
            if (c != 0)
                return c > 0 ? 1 : 0;
        }
        return 0;
    }

    // After a stored write: the bounds of the unique indexes take the
    // written key when it is larger (or forget themselves when it cannot be
    // compared).
    void RaiseUpperKeys()
    {
        for (DaoIndexInfo& ix : table->indexes) {
            if (!ix.def.Unique() || ix.upperState == DaoIndexInfo::Upper::Unknown)
                continue;
            bool touched = editMode == dbEditAdd;
            for (int f : ix.keyFields)
                touched = touched || dirty[size_t(f)];
            if (!touched)
                continue;
            const int above = KeyAboveUpper(ix);
            if (above == -2 || above == 0)
                continue;
            if (above == -1) {
                ix.upperState = DaoIndexInfo::Upper::Unknown;
                ix.upper.clear();
                continue;
            }
            ix.upperState = DaoIndexInfo::Upper::Known;
            ix.upper.clear();
            for (int f : ix.keyFields)
                ix.upper.push_back(buffer[size_t(f)]);
        }
    }

    void Insert()
    {
        const size_t n = table->fields.size();
        {
            DaoStatement st(*db, db->Cached(table->identity, kInsert, [&] {
                std::string cols;
                std::string params;
                for (size_t i = 0; i < n; ++i) {
                    cols += (i ? ",c" : "c") + num(qint64(i));
                    params += (i ? ",?" : "?") + num(qint64(i) + 1);
                }
                return "INSERT INTO " + table->sqlName + " (" + cols + ") VALUES (" + params + ")";
            }));
            for (size_t i = 0; i < n; ++i)
                st.Bind(int(i) + 1, buffer[i]);
            st.Step();
        }
        const qint64 newRow = sqlite3_last_insert_rowid(db->db);
        // The counter continues after the largest value stored.
        for (int f : table->counterFields) {
            const size_t i = size_t(f);
            table->counterNext[i] = std::max(table->counterNext[i], qint64(buffer[i].ToLong()) + 1);
            table->counterToSave[i] = table->counterNext[i];
        }
        if (table->rowCount >= 0)
            ++table->rowCount;
        lastModified = DaoBookmark{table->identity, newRow};
    }

    void Change()
    {
        // The statement that sets the changed fields, cached by the set of
        // fields (as a bit mask while the table has at most 40 fields).
        bool any = false;
        quint64 mask = 0;
        std::string fieldsKey;
        for (size_t i = 0; i < dirty.size(); ++i) {
            if (dirty[i]) {
                any = true;
                if (dirty.size() <= 40)
                    mask |= quint64(1) << i;
                else
                    fieldsKey += num(qint64(i)) + ",";
            }
        }
        if (any) {
            const auto sql = [&] {
                std::string text = "UPDATE " + table->sqlName + " SET ";
                bool first = true;
                for (size_t i = 0; i < dirty.size(); ++i) {
                    if (dirty[i]) {
                        text += (first ? "c" : ",c") + num(qint64(i)) + "=?" + num(qint64(i) + 1);
                        first = false;
                    }
                }
                return text + " WHERE rid=?" + num(qint64(dirty.size()) + 1);
            };
            sqlite3_stmt* stmt = dirty.size() <= 40 ? db->Cached(table->identity, kUpdate | (mask << 4), sql)
                                                    : db->CachedSql(sql() + "/*" + fieldsKey + "*/");
            DaoStatement st(*db, stmt);
            for (size_t i = 0; i < dirty.size(); ++i) {
                if (dirty[i])
                    st.Bind(int(i) + 1, buffer[i]);
            }
            st.BindInt(int(dirty.size()) + 1, editRowid);
            st.Step();
            if (sqlite3_changes(db->db) == 0)
                DaoError::Raise(DaoErr::RecordDeleted);
        } else if (!LoadRowExists(editRowid)) {
            DaoError::Raise(DaoErr::RecordDeleted);
        }
        lastModified = DaoBookmark{table->identity, editRowid};
    }

    bool LoadRowExists(qint64 id)
    {
        DaoStatement st(*db, db->Cached(table->identity, kByRow, [&] {
            return "SELECT " + table->selectList + " FROM " + table->sqlName + " WHERE rid=?1";
        }));
        st.BindInt(1, id);
        return st.Step();
    }
};

void DaoCloseRecordset(DaoRecordsetImpl& rs)
{
    rs.EndScan();
    rs.closed = true;
    rs.DiscardEdit();
    rs.rowSource = nullptr;
    rs.pending.clear();
    rs.row.clear();
}

std::shared_ptr<DaoRecordsetImpl> DaoNewRecordset(const std::shared_ptr<DaoDatabaseImpl>& db,
                                                  const std::shared_ptr<DaoTableInfo>& table)
{
    auto rs = std::make_shared<DaoRecordsetImpl>();
    rs->db = db;
    rs->table = table;
    std::erase_if(db->recordsets, [](const std::weak_ptr<DaoRecordsetImpl>& w) { return w.expired(); });
    db->recordsets.push_back(rs);
    return rs;
}

bool DaoRecordsetIsOn(const DaoRecordsetImpl& rs, const DaoTableInfo& table)
{
    return !rs.closed && rs.table.get() == &table;
}

void DaoEndScan(DaoRecordsetImpl& rs)
{
    rs.EndScan();
}

// ---------------------------------------------------------------------------

DaoRecordsetImpl& DaoRecordset::impl() const
{
    if (!impl_)
        DaoError::Raise(DaoErr::ObjectNotSet);
    impl_->Check();
    return *impl_;
}

bool DaoRecordset::IsOpen() const
{
    return impl_ && !impl_->closed && impl_->db->IsOpen() && !impl_->table->dropped;
}

void DaoRecordset::Close()
{
    if (!impl_)
        DaoError::Raise(DaoErr::ObjectNotSet);
    if (!impl_->closed)
        DaoCloseRecordset(*impl_);
}

QString DaoRecordset::Name() const
{
    return impl().table->name;
}

bool DaoRecordset::Updatable() const
{
    return !impl().db->readOnly;
}

DaoDatabase DaoRecordset::Database() const
{
    return DaoDatabase(impl().db);
}

QString DaoRecordset::Index() const
{
    auto& rs = impl();
    return rs.index >= 0 ? rs.table->indexes[size_t(rs.index)].def.Name() : QString();
}

void DaoRecordset::SetIndex(const QString& indexName)
{
    auto& rs = impl();
    if (indexName.isEmpty()) {
        if (rs.index != -1)
            rs.EndScan();
        rs.index = -1;
        return;
    }
    const int i = rs.table->IndexPosition(indexName);
    if (i < 0)
        DaoError::Raise(DaoErr::NotAnIndex, indexName);
    if (i != rs.index)
        rs.EndScan();
    rs.index = i;
}

void DaoRecordset::Seek(const QString& comparison, const QList<DaoValue>& key)
{
    auto& rs = impl();
    if (rs.index < 0)
        DaoError::Raise(DaoErr::NoCurrentIndex);
    const DaoIndexInfo& ix = rs.table->indexes[size_t(rs.index)];
    const QString op = comparison.trimmed();
    enum { Eq, Ge, Gt, Le, Lt } kind;
    if (op == QLatin1String("="))
        kind = Eq;
    else if (op == QLatin1String(">="))
        kind = Ge;
    else if (op == QLatin1String(">"))
        kind = Gt;
    else if (op == QLatin1String("<="))
        kind = Le;
    else if (op == QLatin1String("<"))
        kind = Lt;
    else
        DaoError::Raise(DaoErr::InvalidArgument);
    if (key.isEmpty() || key.size() > qsizetype(ix.keyFields.size()))
        DaoError::Raise(DaoErr::InvalidArgument);
    std::vector<DaoValue> values;
    for (qsizetype k = 0; k < key.size(); ++k)
        values.push_back(rs.SeekKeyValue(ix.keyFields[size_t(k)], key[k]));
    rs.DiscardEdit();
    const int m = int(values.size());
    bool found = false;
    switch (kind) {
    case Eq:
        found = rs.Probe(m, false, true, values, 0);
        break;
    case Ge:
    case Le: {
        const bool forward = kind == Ge;
        found = rs.Probe(m, false, forward, values, 0);
        for (int eq = m - 1; !found && eq >= 0; --eq)
            found = rs.Probe(eq, true, forward, values, 0);
        break;
    }
    case Gt:
    case Lt: {
        const bool forward = kind == Gt;
        for (int eq = m - 1; !found && eq >= 0; --eq)
            found = rs.Probe(eq, true, forward, values, 0);
        break;
    }
    }
    rs.noMatch = !found;
    if (!found) {
        rs.pos = DaoRecordsetImpl::Pos::AfterLast;
        rs.eof = true;
        rs.bof = rs.db->RowCount(*rs.table) == 0;
    }
}

bool DaoRecordset::NoMatch() const
{
    return impl().noMatch;
}

void DaoRecordset::MoveFirst()
{
    auto& rs = impl();
    rs.DiscardEdit();
    if (!rs.ToEnd(true)) {
        rs.SetEnd(true);
        DaoError::Raise(DaoErr::NoCurrentRecord);
    }
}

void DaoRecordset::MoveLast()
{
    auto& rs = impl();
    rs.DiscardEdit();
    if (!rs.ToEnd(false)) {
        rs.SetEnd(false);
        DaoError::Raise(DaoErr::NoCurrentRecord);
    }
}

void DaoRecordset::MoveNext()
{
    auto& rs = impl();
    if (rs.eof)
        DaoError::Raise(DaoErr::NoCurrentRecord);
    rs.DiscardEdit();
    rs.Step(true);
}

void DaoRecordset::MovePrevious()
{
    auto& rs = impl();
    if (rs.bof)
        DaoError::Raise(DaoErr::NoCurrentRecord);
    rs.DiscardEdit();
    rs.Step(false);
}

bool DaoRecordset::Eof() const
{
    return impl().eof;
}

bool DaoRecordset::Bof() const
{
    return impl().bof;
}

qint64 DaoRecordset::RecordCount() const
{
    auto& rs = impl();
    return rs.db->RowCount(*rs.table);
}

void DaoRecordset::Requery()
{
    auto& rs = impl();
    rs.DiscardEdit();
    rs.noMatch = false;
    if (!rs.ToEnd(true))
        rs.SetEnd(true);
}

DaoBookmark DaoRecordset::Bookmark() const
{
    auto& rs = impl();
    rs.Refresh();
    if (rs.pos == DaoRecordsetImpl::Pos::Deleted)
        DaoError::Raise(DaoErr::RecordDeleted);
    if (rs.pos != DaoRecordsetImpl::Pos::Row)
        DaoError::Raise(DaoErr::NoCurrentRecord);
    return DaoBookmark{rs.table->identity, rs.rowid};
}

void DaoRecordset::SetBookmark(const DaoBookmark& bookmark)
{
    auto& rs = impl();
    if (bookmark.table != rs.table->identity)
        DaoError::Raise(DaoErr::NotAValidBookmark);
    rs.DiscardEdit();
    if (!rs.LoadRow(bookmark.row))
        DaoError::Raise(DaoErr::RecordDeleted);
}

DaoBookmark DaoRecordset::LastModified() const
{
    return impl().lastModified;
}

DaoRecordset DaoRecordset::Clone() const
{
    auto& rs = impl();
    auto c = DaoNewRecordset(rs.db, rs.table);
    c->index = rs.index;
    c->pos = DaoRecordsetImpl::Pos::Unpositioned;
    const bool empty = rs.db->RowCount(*rs.table) == 0;
    c->bof = c->eof = empty;
    return DaoRecordset(c);
}

void DaoRecordset::AddNew()
{
    auto& rs = impl();
    rs.db->CheckWritable();
    rs.DiscardEdit();
    const size_t n = rs.table->fields.size();
    for (int f : rs.table->counterFields) {
        if (rs.table->counterNext[size_t(f)] > std::numeric_limits<qint32>::max())
            DaoError::Raise(DaoErr::NumericOverflow);
    }
    rs.buffer = rs.table->newRow;
    rs.dirty.assign(n, false);
    for (int f : rs.table->counterFields)
        rs.buffer[size_t(f)] = DaoValue::FromLong(qint32(rs.table->counterNext[size_t(f)]++));
    rs.editMode = dbEditAdd;
}

void DaoRecordset::Edit()
{
    auto& rs = impl();
    rs.db->CheckWritable();
    rs.DiscardEdit();
    rs.Refresh();
    if (rs.pos == DaoRecordsetImpl::Pos::Deleted)
        DaoError::Raise(DaoErr::RecordDeleted);
    if (rs.pos != DaoRecordsetImpl::Pos::Row)
        DaoError::Raise(DaoErr::NoCurrentRecord);
    rs.ReadAll();
    rs.buffer = rs.row;
    rs.dirty.assign(rs.buffer.size(), false);
    rs.editRowid = rs.rowid;
    rs.editMode = dbEditInProgress;
}

void DaoRecordset::Update()
{
    auto& rs = impl();
    if (rs.editMode == dbEditNone)
        DaoError::Raise(DaoErr::UpdateWithoutEdit);
    if (rs.editMode == dbEditAdd) {
        // A counter set back to Null takes the next value.
        for (int f : rs.table->counterFields) {
            const size_t i = size_t(f);
            if (rs.buffer[i].IsNull()) {
                if (rs.table->counterNext[i] > std::numeric_limits<qint32>::max())
                    DaoError::Raise(DaoErr::NumericOverflow);
                rs.buffer[i] = DaoValue::FromLong(qint32(rs.table->counterNext[i]++));
            }
        }
    }
    rs.CheckBeforeStore();
    const bool adding = rs.editMode == dbEditAdd;
    rs.Store();
    ++rs.table->writeCount;
    if (!adding && rs.pos == DaoRecordsetImpl::Pos::Row && rs.rowid == rs.editRowid) {
        rs.rowSource = nullptr;
        rs.pending.clear();
        rs.row = rs.buffer;
        rs.rowGeneration = rs.Generation();
    }
    rs.DiscardEdit();
}

void DaoRecordset::CancelUpdate()
{
    auto& rs = impl();
    if (rs.editMode == dbEditNone)
        DaoError::Raise(DaoErr::UpdateWithoutEdit);
    rs.DiscardEdit();
}

void DaoRecordset::Delete()
{
    auto& rs = impl();
    rs.db->CheckWritable();
    rs.DiscardEdit();
    rs.Refresh();
    if (rs.pos == DaoRecordsetImpl::Pos::Deleted)
        DaoError::Raise(DaoErr::RecordDeleted);
    if (rs.pos != DaoRecordsetImpl::Pos::Row)
        DaoError::Raise(DaoErr::NoCurrentRecord);
    int changes = 0;
    rs.Write(false, [&] {
        DaoStatement st(*rs.db, rs.db->Cached(rs.table->identity, kDelete, [&] {
            return "DELETE FROM " + rs.table->sqlName + " WHERE rid=?1";
        }));
        st.BindInt(1, rs.rowid);
        st.Step();
        changes = sqlite3_changes(rs.db->db);
    });
    if (changes == 0)
        DaoError::Raise(DaoErr::RecordDeleted);
    if (rs.table->rowCount > 0)
        --rs.table->rowCount;
    ++rs.table->writeCount;
    rs.pos = DaoRecordsetImpl::Pos::Deleted;
    rs.rowGeneration = rs.Generation();
}

int DaoRecordset::EditMode() const
{
    return impl().editMode;
}

int DaoRecordset::FieldCount() const
{
    return impl().FieldCount();
}

DaoField DaoRecordset::FieldDef(int ordinal) const
{
    auto& rs = impl();
    return rs.table->fields[size_t(rs.Field(ordinal))];
}

DaoField DaoRecordset::FieldDef(const QString& name) const
{
    auto& rs = impl();
    return rs.table->fields[size_t(rs.Field(name))];
}

int DaoRecordset::FieldIndex(const QString& name) const
{
    return impl().table->FieldIndex(name);
}

QList<DaoField> DaoRecordset::FieldDefs() const
{
    auto& rs = impl();
    return QList<DaoField>(rs.table->fields.begin(), rs.table->fields.end());
}

DaoValue DaoRecordset::Value(int ordinal) const
{
    auto& rs = impl();
    return rs.Current(rs.Field(ordinal));
}

DaoValue DaoRecordset::Value(const QString& name) const
{
    auto& rs = impl();
    return rs.Current(rs.Field(name));
}

namespace {

// Whether two values of one field are stored alike: equal and, for numbers
// with a fraction, bit for bit (so 0.0 never stands in for -0.0).
bool sameStoredValue(const DaoValue& a, const DaoValue& b)
{
    if (!(a == b))
        return false;
    if (a.IsNull())
        return true;
    switch (a.ValueKind()) {
    case DaoValue::Kind::Currency:
    case DaoValue::Kind::Single:
    case DaoValue::Kind::Double:
    case DaoValue::Kind::Date: {
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        return true;
    }
}

} // namespace

QString DaoRecordset::TextTooLongDescription(const QString& Table, const DaoField& Field, const QString& Text)
{
    constexpr qsizetype ShownChars = 40;
    QString shown = Text.left(ShownChars);
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    if (shown.size() < Text.size())
        shown += QStringLiteral("…");
    return QStringLiteral("テーブル '%1' のフィールド '%2' には %3 文字までしか入らないため、%4 文字の文字列 '%5' を格納できません。"
                          "文字列を短くしてください。")
        .arg(Table, Field.Name())
        .arg(Field.Size())
        .arg(Text.size())
        .arg(shown);
}

void DaoRecordset::SetValue(int ordinal, const DaoValue& value)
{
    auto& rs = impl();
    const int f = rs.Field(ordinal);
    if (rs.editMode == dbEditNone)
        DaoError::Raise(DaoErr::UpdateWithoutEdit);
    const DaoField& def = rs.table->fields[size_t(f)];
    if (def.IsCounter() && rs.editMode == dbEditInProgress)
        DaoError::Raise(DaoErr::FieldNotUpdatable);
    DaoValue stored;
    try {
        stored = def.Convert(value);
    } catch (const DaoError& e) {
        // A text too long for its field is named with its table and field,
        // so that the user learns which text to shorten.
        if (e.Number() != DaoErr::FieldTooSmall || def.Type() != dbText)
            throw;
        throw DaoError(DaoErr::FieldTooSmall, TextTooLongDescription(rs.table->name, def, value.ToText()));
    }
    // A stored row's field set to the very value it holds stays clean, so an
    // Update that changes nothing writes nothing: savers may rewrite whole
    // rows in place without paying for the fields that did not change.
    if (rs.editMode == dbEditInProgress && !rs.dirty[size_t(f)] && sameStoredValue(rs.buffer[size_t(f)], stored))
        return;
    rs.buffer[size_t(f)] = std::move(stored);
    rs.dirty[size_t(f)] = true;
}

void DaoRecordset::SetValue(const QString& name, const DaoValue& value)
{
    SetValue(impl().Field(name), value);
}

DaoFieldRef DaoRecordset::Fields(int ordinal) const
{
    auto& rs = impl();
    return DaoFieldRef(impl_, rs.Field(ordinal));
}

DaoFieldRef DaoRecordset::Fields(const QString& name) const
{
    auto& rs = impl();
    return DaoFieldRef(impl_, rs.Field(name));
}

// ---------------------------------------------------------------------------

QString DaoFieldRef::Name() const
{
    return Definition().Name();
}

int DaoFieldRef::Type() const
{
    return Definition().Type();
}

int DaoFieldRef::Size() const
{
    return Definition().Size();
}

qint32 DaoFieldRef::Attributes() const
{
    return Definition().Attributes();
}

DaoField DaoFieldRef::Definition() const
{
    return DaoRecordset(rs_).FieldDef(ordinal_);
}

DaoValue DaoFieldRef::Value() const
{
    return DaoRecordset(rs_).Value(ordinal_);
}

void DaoFieldRef::SetValue(const DaoValue& value) const
{
    DaoRecordset(rs_).SetValue(ordinal_, value);
}
