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

// The checks of an output file the user has just chosen, made before the
// overwrite question and before anything is built, so that nobody waits
// for a run that cannot save:
// RefusedReadOnly: true, after the message "'<file>' は読み取り専用です。
// 保存できません。" (exclamation icon), when the file exists and is
// read-only (FileShareLock::IsReadOnlyFile: without the owner's write
// permission, so root is refused a mode 0444 file as well, or not writable
// by this process).
bool RefusedReadOnly(const QString& Path);
// OverwriteConfirmed: for an existing file asks "<file> は既に存在します。
// \r\n\r\n上書きしますか?" (Yes and No, exclamation icon, the title Title:
// by default "印刷帳票Excelブックエクスポート"; the print dialog passes the
// title of the save dialog the file was chosen in) and is true on Yes; true
// at once when nothing exists of that name.
bool OverwriteConfirmed(const QString& Path, const QString& Title = QStringLiteral("印刷帳票Excelブックエクスポート"));

} // namespace OutputFileCheck
