#pragma once
// The benchmark document of 1,000 rooms, shared by the benchmarks of the
// packed document and of the main window: each room with its room-list
// entry, room row, indoor condition, 8 wall entries, 2 window infiltration
// rows and 96 hourly load rows, written into a copy of the empty document.

#include <QString>
#include <QtGlobal>

namespace BenchDocuments {

constexpr int ThousandRooms = 1000;

// Copies the empty document of ProgramFolder to Database and fills it;
// Rows receives the number of rows written. False when the empty document is
// missing.
bool WriteThousandRoomDatabase(const QString& ProgramFolder, const QString& Database, qint64& Rows);

} // namespace BenchDocuments
