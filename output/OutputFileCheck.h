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
// for a run that cannot save. Every writer of the outputs puts its file in
// place by a rename in the file's folder, so the folder must take new files
// as much as an existing file must be writable:
// FolderRefusal: "" when the folder of Path (a relative path is taken in
// the current folder) takes new files; else why not, naming the folder and
// the file: "フォルダ '<folder>' が存在しません。'<file name>' を保存できま
// せん。", or "フォルダ '<folder>' は読み取り専用です。'<file name>' を保存
// できません。" when the folder is read-only by the rule of
// FileShareLock::IsReadOnlyFile (without the owner's write permission, so
// that root is refused a mode 0555 folder as well, or not writable by this
// process: another's folder, a read-only file system).
QString FolderRefusal(const QString& Path);
// RefusedUnwritable: true, after a message (exclamation icon), when the file
// cannot be written: the folder's refusal above, or "'<file>' は読み取り専
// 用です。保存できません。" when the file exists and is read-only
// (FileShareLock::IsReadOnlyFile).
bool RefusedUnwritable(const QString& Path);
// OverwriteConfirmed: for an existing file asks "<file> は既に存在します。
// \r\n\r\n上書きしますか?" (Yes and No, exclamation icon, the title Title:
// by default "印刷帳票Excelブックエクスポート"; the print dialog passes the
// title of the save dialog the file was chosen in) and is true on Yes; true
// at once when nothing exists of that name.
bool OverwriteConfirmed(const QString& Path, const QString& Title = QStringLiteral("印刷帳票Excelブックエクスポート"));

} // namespace OutputFileCheck
