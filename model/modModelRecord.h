#pragma once
// What the model classes share for reading and writing the document tables:
// the open document, and field reads that take a field without a value
// (Null) as the empty value of its kind, so that one damaged field never
// makes a whole document unloadable.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class clsDataDocument;
class DaoRecordset;

namespace modModelRecord {

// The program's open document; DaoError 91 when none is open.
clsDataDocument& OpenDocument();

// The field of the current row as text ("" for Null), as a whole number
// (0 for Null) and as a flag (false for Null).
QString Text(const DaoRecordset& Table, const QString& Field);
std::int32_t Long(const DaoRecordset& Table, const QString& Field);
bool Boolean(const DaoRecordset& Table, const QString& Field);

// Deletes the rows of one owner from a table whose index "Main" begins with
// the owner's ID: a ">=" seek on the ID, then rows while the ID matches.
void DeleteOwnerRows(DaoRecordset& Table, const QString& OwnerField, std::int32_t OwnerID);

// One row of an owner as a saver wants it stored: the key fields that
// follow the owner's ID in the index "Main" (in that order), and a writer
// that sets the row's other fields.
struct OwnerRow
{
    std::vector<std::int32_t> Key;
    std::function<void(DaoRecordset&)> Write;
};

// Makes the owner's rows of Table those of Rows, changing rows in place: a
// stored row whose key is among Rows is rewritten (fields that keep their
// value are not written), a stored row whose key is not is deleted, and the
// rows of Rows not yet stored are added with the owner's ID and their key.
// The table then holds what deleting the owner's rows and adding Rows would
// leave, at the cost of the rows that changed only.
void RewriteOwnerRows(DaoRecordset& Table, const QString& OwnerField, std::int32_t OwnerID,
                      const std::vector<QString>& KeyFields, const std::vector<OwnerRow>& Rows);

} // namespace modModelRecord
