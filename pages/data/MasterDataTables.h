#pragma once
// The three tables of the master-data dialog as rows of cell texts, without
// widgets: the weather districts of the master data (気象地区, one row per
// district, the supplied site of each of seven climate families), the glass
// classes and the wall materials (ガラス種別, 壁体材料: the master's supplied
// rows followed by the user's rows). Column layouts, loading and saving.
//
// Columns: every layout lists the grid's columns from 0; column 0 of the
// glass and material grids is the empty row header. Texts of a row are the
// cells of columns 1..n, one to one with the layout's fields from column 1 on.
//
// Row kinds: a supplied row comes from the master data and is never written;
// a user row comes from the user data (ID = its record) or was entered in
// the dialog (ID 0: no record yet).
//
// Save of the user rows: every user row with data is written in grid order
// with Order 1, 2, 3 ...; a row whose ID names no record of the user table
// is added and gets the new record's ID back, so that a second save updates
// it; user records that no row keeps are deleted. Supplied rows are skipped
// whatever they hold: the master's records are never written, and their
// IDs are never looked up in the user table. Cell texts go to text
// fields unchanged, except that numbers lose their thousands separators
// (a reader of the leading number would stop at one); GlassTypeID is read as a whole number and GroundFlag as
// a Boolean (empty: false). The texts are expected to have passed
// MasterDataCheck; errors of the table engine propagate as DaoError.
//
// Save of the districts: every row is written; a district without a record
// is added with Order = its position (from 1); existing records keep their
// Order. Empty site cells are stored as 0.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class DaoRecordset;

namespace MasterDataTables {

// The data rows of the glass and material grids (supplied, user and blank).
constexpr int MaxDataRows = 100;

struct Column {
    // Header texts: Group in the first header row, Caption in the others;
    // a column without a group shows Caption in every header row. "\n"
    // breaks a caption into lines.
    QString Group;
    QString Caption;
    QString Field; // "" for the row header
    int Width = 0; // twips
    bool Centre = false; // else left
    QString Format; // the number format of the cells, "" none
};

struct TableLayout {
    QString Table;
    QList<Column> Columns;
    // The fields of data columns 1, 2, 3 ...
    QStringList Fields() const;
};

const TableLayout& Districts();
const TableLayout& GlassClasses();
const TableLayout& Materials();

// Columns of the glass-class grid.
enum GlassCol {
    GlassName = 1,
    GlassType = 4,
    GlassSCBase1 = 5,
    GlassSCReference = 8,
    GlassSC1 = 9,
    GlassK1 = 12,
    GlassK2 = 13,
};
// Columns of the material grid.
enum MaterialCol {
    MaterialName = 1,
    MaterialLambda = 2,
    MaterialR = 3,
    MaterialGroundFlag = 4,
    MaterialPicture = 5,
};

struct DistrictRow {
    std::int32_t AreaPointID = 0;
    // Site name, a blank and the prefecture in parentheses.
    QString Name;
    // The site codes of the seven families (columns 1-7) as text, "" for
    // an empty field or 0 (no site).
    QStringList Sites;
};

struct Row {
    std::int32_t ID = 0;
    bool Supplied = false;
    QStringList Texts;
    // Whether any text is not blank.
    bool HasData() const;
};

// The drop-down list of one family's sites: "#" code ";" site name joined by
// "|", each code once, ascending; "" for an empty table. Points is the
// master's 地点 (for the names; a code without a site reads
// "(ユーザー設定)").
QString SiteList(const DaoRecordset& FamilyTable, DaoRecordset& Points);

// The districts in code order, named from 地点 and 都道府県.
QList<DistrictRow> LoadDistricts(const DaoRecordset& Districts, DaoRecordset& Points, DaoRecordset& Prefectures);

// The table's records in Order, as rows of the layout.
QList<Row> LoadRows(const DaoRecordset& Table, const TableLayout& Layout, bool Supplied);

void SaveDistricts(const DaoRecordset& Table, const QList<DistrictRow>& Rows);

// Saves the user rows as described above and returns the number of
// records written.
int SaveUserRows(const DaoRecordset& Table, const TableLayout& Layout, QList<Row>& Rows);

} // namespace MasterDataTables
