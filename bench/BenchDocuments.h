#pragma once
// What the benchmarks share: the program folder, the application that
// windows and rendering need, and the benchmark document of 1,000 rooms
// (the benchmarks of the packed document, the main window and the book):
// each room with its room-list entry, room row, indoor condition, 8 wall
// entries, 2 window infiltration rows and 96 hourly load rows, written into
// a copy of the empty document.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace BenchDocuments {

constexpr int ThousandRooms = 1000;

// The folder of the benchmark program, where the build puts the data files.
QString ProgramFolder();

// Makes the widget application (on the offscreen platform unless
// QT_QPA_PLATFORM names one) when there is no application yet; true.
bool MakeGuiApplication();

// Points the home, data and temporary folders and the settings file of the
// program into Folder and reads the settings, so that a benchmark of the
// main window touches nothing of the user's.
void UsePrivateEnvironment(const QString& Folder);

// True when the data files (master data, user data and the empty document)
// are in the program folder.
bool DataFilesPresent();

// Copies the empty document of ProgramFolder to Database and fills it with
// Rooms rooms; Rows receives the number of rows written. False when the
// empty document is missing.
bool WriteThousandRoomDatabase(const QString& ProgramFolder, const QString& Database, qint64& Rows,
                               int Rooms = ThousandRooms);

// The process's resident memory [MB] now, and its peak since the last
// ResetPeakMemory (the kernel's high-water mark, which ResetPeakMemory sets
// back to the present size after handing freed memory back to the system).
double ResidentMemoryMB();
double PeakMemoryMB();
void ResetPeakMemory();

// Registers Release to run once the benchmarks have run, before the
// program ends: a benchmark whose long-lived state holds windows or an open
// document releases it there, while the application and Qt's own globals
// still exist (static destructors run after Qt has torn those down).
void ReleaseAtEnd(std::function<void()> Release);

// Runs the registered releases, last registered first, then deletes the
// application object made by MakeGuiApplication.
void ReleaseAll();

} // namespace BenchDocuments
