#pragma once
// The document named on the program's command line.
//
// The command line, trimmed of blanks at both ends, names the file when
// something (a file, a folder, a pipe) of exactly that name exists; otherwise a text in double quotes names
// the file without them, and any other text names the file by its part
// before the first blank. A relative name is taken from the folder the
// program was started from: the start makes the program folder the working
// folder before the document is opened, so the folder is kept from before.

#include <QString>

namespace modCommandLine {

// The file to open for CommandLine: "" for an empty command line; a
// relative name joined to StartFolder (the working folder when StartFolder
// is empty). The file may not exist: the opening reports it.
QString DocumentPath(const QString& CommandLine, const QString& StartFolder);

} // namespace modCommandLine
