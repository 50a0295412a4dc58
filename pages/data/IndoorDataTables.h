#pragma once
// The three document tables of the indoor data page (人体発生熱,
// 非空調室条件_隣室温度差係数, 非空調室条件_隣室温度) as rows of cell texts,
// without widgets: loading in Order, storing with kept record IDs, and the
// registration of the rows as user data.
//
// A row is the record ID (0: no record yet) and the texts of the grid's data
// columns 1..n, which map one to one onto TableLayout::Fields. Every field of these
// tables is a text field, so cell texts are stored unchanged (a blank cell as
// the empty text).
//
// Store: each given row is written in order with Order 1, 2, 3 ...; a row
// whose ID names no record is added and gets the new record's ID back (so a
// second store updates the record instead of adding it again); records whose
// IDs are in no given row are deleted. Errors of the table engine propagate
// as DaoError.
//
// Register: the user-data table is emptied, then each row with a name is
// added with Order = its position among the named rows unless a master
// record equals it in every field but ID and Order.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class DaoRecordset;
class clsIndoorHeatSchedules;

namespace IndoorDataTables {

struct TableLayout {
    QString Table;
    // The fields of data columns 1, 2, 3 ...
    QStringList Fields;
};

struct Row {
    std::int32_t ID = 0;
    QStringList Texts;
};

const TableLayout& HumanHeat();
const TableLayout& TempGap();
const TableLayout& RoomTemp();

// The table's records in Order.
QList<Row> Load(const DaoRecordset& Table, const TableLayout& TableLayout);

// Writes one row's texts into the record being edited.
void WriteRecord(DaoRecordset& Table, const TableLayout& TableLayout, const Row& Row);

// Stores the rows as described above; returns true when any record was
// added, deleted or had a value changed.
bool Store(const DaoRecordset& Table, const TableLayout& TableLayout, QList<Row>& Rows);

// Replaces the user-data table by the named rows that differ from every
// master record; returns the number of records written.
int Register(const DaoRecordset& UserTable, const DaoRecordset& MasterTable, const TableLayout& TableLayout,
             const QList<Row>& Rows);

// Replaces the user's schedules by the document's schedules that equal no
// master schedule. The user's schedules get IDs from UserScheduleFirstID, so
// that they can never be taken for a master schedule.
constexpr std::int32_t UserScheduleFirstID = 100000;
int RegisterSchedules(const DaoRecordset& UserSchedules, const DaoRecordset& UserDetails,
                      const DaoRecordset& MasterSchedules, const DaoRecordset& MasterDetails,
                      const clsIndoorHeatSchedules& Schedules);

} // namespace IndoorDataTables
