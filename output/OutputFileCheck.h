#pragma once
// Whether a file may be written or read now, or is held open by another
// program (a spreadsheet program showing the workbook, say).
//
// A file counts as in use when
// - it cannot be opened for reading, or
// - some opener holds an advisory lock on it (fcntl: a POSIX or
//   open-file-description lock of any kind, this program's own included), or
// - the office suites' lock file of it exists beside it: ".~lock." + the
//   file name + "#".
// A file that does not exist is not in use by anyone; callers test existence
// first where their messages differ.

#include <QString>

namespace OutputFileCheck {

// The office suites' lock file of a path (same folder).
QString LockFileName(const QString& Path);
// False when the existing file is in use as above.
bool IsFileAvailable(const QString& Path);

} // namespace OutputFileCheck
