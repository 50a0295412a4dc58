#pragma once
// Look-ups and checks of the ETD regional correction of the design-conditions
// page (grid fgETDAreaRevise, general items 310-314): the monthly normal
// temperatures of August and October of a design-temperature data set, the
// name of a user's design-temperature data set, and the check that every
// cell to be stored holds a number.
//
// Data sets: an ID from 100000 on is a set of the user data (table
// 設計用温湿度 keyed by DataID); IDs 1 to 99999 are master locations, read
// from 設計用温湿度 when DataType is 1 and from 設計用温湿度1981_2000
// otherwise. Errors of the data files reach the caller.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace modEtdAreaRevise {

struct MonthlyNormals {
    QString August;  // MonthAvgDB8, "" for a Null field
    QString October; // MonthAvgDB10
    std::int32_t DataID = 0; // the key of the row found
};

// The normals of data set ID; nullopt when the set has no row (or ID < 1).
std::optional<MonthlyNormals> FindMonthlyNormals(std::int32_t DataType, std::int32_t ID);

// Name of the user's design-temperature data set ID (user table
// 設計用温湿度地区); "" when there is none.
QString UserAirTempSetName(std::int32_t ID);

// The row titles of the data rows 2 and 3 and the titles of the data
// columns 2 and 3, as the grid shows them.
QString RowTitle(int Row);
QString ColTitle(int Col);

// Cells (2, 2), (2, 3), (3, 2), (3, 3) in this order. True when each is
// empty or a number; otherwise false and Message names the first cell that
// is not.
bool CheckCells(const std::array<QString, 4>& Cells, QString& Message);

} // namespace modEtdAreaRevise
