#pragma once
// The user's own climate-data sets in the user data file, without widgets:
// the name of a set in the family's list table (named after the data table
// with "地区"; ID numbered by the table from 100000) and its values in the
// family's data tables under DataID = that ID.
//
// Families are numbered from 0 in the order AirTemp, AirTempTime,
// GlassSunlight, SunPosition, ETD, GroundTemp, DirStoreHeat. Both
// operations mark the user data modified, so that it is written back to its
// file when the program closes its data files. Errors of the data engine
// reach the caller.

#include <QList>
#include <QString>

#include <cstdint>

class DaoRecordset;
class clsDataUser;

namespace ClimateUserData {

// The family's list table; nullptr for an unknown family.
DaoRecordset* ListTable(clsDataUser& User, int Family);
// The family's data tables (two for the sun position).
QList<DaoRecordset*> DataTables(clsDataUser& User, int Family);

// Stores Name in the list table: ExistingID > 0 renames that row (when it
// is there), else a new row is added. Returns the row's ID; the first row
// of an empty table gets 100000.
std::int32_t StoreName(clsDataUser& User, int Family, const QString& Name, std::int32_t ExistingID);

// Deletes every row of set ID: its list row and its rows in every data
// table of the family, whatever their other keys.
void Delete(clsDataUser& User, int Family, std::int32_t ID);

} // namespace ClimateUserData
