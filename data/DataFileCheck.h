#pragma once
// The check of a plain data file (master data, user data) before the program
// works on it. A per-user copy of these files can be damaged on the disk or
// by a backup tool in ways that only show when a table is first read, long
// after the file was opened; the check reads it whole once, so that the
// damage is found while the file is being opened:
// - the table engine's integrity check (every page of every table and
//   index);
// - every field of every table of the file has a type the engine knows, and
//   the file has no trigger (the engine makes none; one would run at the
//   program's writes and may refuse them);
// - every table, field and index of the file's description that the program
//   comes with (resources/schema, compiled in as ":/schema/<name>") is in
//   the file, each index over the same fields in the same order (more
//   tables, fields or indexes do no harm; a field of another type reads as
//   its values allow, which the readers of these files take as it comes);
// - every index of these tables is in the file as the engine made it (the
//   table engine's definitions alone do not show an index that is gone,
//   and searches with it would fail), and no two rows share a key of a
//   unique index;
// - every row of these tables reads, and no text or binary value is longer
//   than its field (the file's, or the description's when smaller).
// A fault raises DataFileDamagedError naming the place; a file that is no
// database of the engine at all raises the engine's own error.

#include <QString>

namespace DataFileCheck {

// The names of the compiled-in descriptions.
inline constexpr const char* MasterSchema = ":/schema/master.schema";
inline constexpr const char* UserDataSchema = ":/schema/user.schema";

// Checks the closed database file Path against the description Schema.
void Check(const QString& Path, const QString& Schema);

} // namespace DataFileCheck
