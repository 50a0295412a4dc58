#pragma once
// A table-type recordset: a cursor over the rows of one table with a current
// record, an optional current index, and an edit buffer. A DaoRecordset is a
// handle: copies refer to the same cursor (Clone makes an independent one).
// The cursor closes with Close, with its database, or when the last handle is
// gone. A default-made handle refers to nothing (error 91); a closed cursor,
// or one whose database was closed, raises 3420.
//
// Order: with no current index, rows come in insertion order; with an index,
// in the order of its keys (each ascending or descending), rows with equal
// keys in insertion order. Null sorts before every value. Text keys compare
// with the ASCII letters folded (A = a) and otherwise by character code;
// Seek "=" matches in the same way.
//
// Position: opening puts the cursor on the first row (Bof and Eof both true
// for an empty table). MoveNext past the last row gives Eof, MovePrevious
// before the first gives Bof; MoveNext at Eof and MovePrevious at Bof raise
// 3021, so do MoveFirst and MoveLast on an empty table. Reading a field
// without a current row raises 3021 (3167 when the row was deleted).
// Every move, Seek and Bookmark assignment discards a pending edit.
//
// Seek (needs a current index, 3019; the comparisons "=", ">=", ">", "<=",
// "<"; up to as many key values as the index has fields, 3001 otherwise): key
// values convert to the key fields' types. A key of fewer values compares only
// the leading key fields: ">=" finds the first row whose leading fields are at
// or after the key in index order, ">" the first after every row that matches
// it, "=" the first row that matches it, "<=" the last row at or before it and
// "<" the last row before it. On success the row found is current and NoMatch
// is false. Without a match NoMatch is true and the cursor stands at the end:
// Eof is true and there is no current row.
//
// Editing: AddNew starts a new row in the edit buffer with the fields'
// defaults (and the next counter value, readable at once); Edit copies the
// current row into the buffer. SetValue converts and checks the value against
// the field at once (3421, 3349, 3163 for a text too long, described with
// the table, the field and the text; a counter field cannot be changed by
// Edit, 3164); nothing reaches the table before Update. Update checks Required
// (3314), AllowZeroLength (3315), Null keys of primary and required indexes
// (3058) and duplicates in unique indexes (3022) and stores the row; a failed
// Update keeps the buffer and the edit mode, so the caller may fix the values
// or CancelUpdate. Update and CancelUpdate without a pending edit raise 3020.
//
// Current record after writes (as in DAO with the Jet engine):
// - After AddNew and Update (or CancelUpdate) the current record is the one
//   that was current before AddNew; LastModified holds the bookmark of the new
//   row, so `rs.SetBookmark(rs.LastModified())` moves to it.
// - After Edit and Update the edited row stays current, at its new place in
//   index order when its keys changed; MoveNext goes on from there.
// - After Delete there is no current record; MoveNext reaches the row that
//   followed the deleted one, MovePrevious the one before it.
//
// Counters: a counter field of a new row gets the next value of the table's
// counter when AddNew starts; an explicit value may replace it. The counter
// continues after the largest value ever stored, so values of deleted rows are
// not handed out again.
//
// Clones and other cursors see each other's stored changes at once: a row
// changed by another cursor reads back with the new values; a current row
// deleted by another cursor reads as deleted (3167) and MoveNext goes on from
// its former place.

#include "platform/DaoBookmark.h"
#include "platform/DaoConstants.h"
#include "platform/DaoField.h"
#include "platform/DaoFieldRef.h"
#include "platform/DaoValue.h"

#include <QList>
#include <QString>
#include <memory>

struct DaoRecordsetImpl;
class DaoDatabase;

class DaoRecordset
{
public:
    DaoRecordset() = default;

    bool IsNothing() const { return !impl_; }
    explicit operator bool() const { return bool(impl_); }
    bool IsOpen() const;
    // Discards a pending edit and closes the cursor. Closing a closed cursor
    // does nothing.
    void Close();

    QString Name() const; // the table's name
    int Type() const { return Dao::dbOpenTable; }
    bool Updatable() const;
    DaoDatabase Database() const;

    // The current index by name ("" = none: insertion order). The current row
    // stays current. 3800 when the table has no index of that name.
    QString Index() const;
    void SetIndex(const QString& indexName);

    void Seek(const QString& comparison, const QList<DaoValue>& key);
    template <class... K>
    void Seek(const QString& comparison, const K&... key)
    {
        Seek(comparison, QList<DaoValue>{DaoValue(key)...});
    }
    bool NoMatch() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Eof() const;
    bool Bof() const;
    // The exact number of rows of the table.
    qint64 RecordCount() const;
    void Requery(); // re-reads the table and moves to the first row

    // The current row's identity (3021 without a current row); assigning one
    // makes that row current (3159 for a bookmark of another table, 3167 for
    // a row that no longer exists).
    DaoBookmark Bookmark() const;
    void SetBookmark(const DaoBookmark& bookmark);
    // The row most recently added or changed through this cursor (invalid
    // when none).
    DaoBookmark LastModified() const;

    // An independent cursor over the same table with the same current index
    // and no current record; MoveNext from there goes to the first row.
    DaoRecordset Clone() const;

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const; // Dao::EditModeEnum

    // Field definitions of the table, in field order.
    int FieldCount() const;
    DaoField FieldDef(int ordinal) const;        // 3265 out of range
    DaoField FieldDef(const QString& name) const; // 3265 unknown name
    int FieldIndex(const QString& name) const;    // -1 unknown name
    QList<DaoField> FieldDefs() const;

    // Field values of the current row (of the edit buffer while editing).
    DaoValue Value(int ordinal) const;
    DaoValue Value(const QString& name) const;
    void SetValue(int ordinal, const DaoValue& value);
    void SetValue(const QString& name, const DaoValue& value);
    // The description of error 3163 that SetValue raises for a text longer
    // than its Text field: the table, the field, its size, the text's length
    // and the text's beginning.
    static QString TextTooLongDescription(const QString& Table, const DaoField& Field, const QString& Text);

    // A field of this recordset by position or name, for reading and writing
    // the current row: rs["Name"] = "x"; QString n = rs["Name"].ToText();
    DaoFieldRef Fields(int ordinal) const;
    DaoFieldRef Fields(const QString& name) const;
    DaoFieldRef operator[](const QString& name) const { return Fields(name); }
    DaoFieldRef operator[](const char* name) const { return Fields(QString::fromUtf8(name)); }
    DaoFieldRef operator[](int ordinal) const { return Fields(ordinal); }

    friend bool operator==(const DaoRecordset& a, const DaoRecordset& b) { return a.impl_ == b.impl_; }

private:
    explicit DaoRecordset(std::shared_ptr<DaoRecordsetImpl> impl) : impl_(std::move(impl)) {}
    DaoRecordsetImpl& impl() const; // 91 when nothing, 3420 when closed
    std::shared_ptr<DaoRecordsetImpl> impl_;
    friend class DaoDatabase;
    friend class DaoFieldRef;
};
