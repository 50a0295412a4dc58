#pragma once
// The start procedure of the program.
//
// Main: the program folder becomes the working folder (the folder the
// program was started from is kept for a relative name on the command
// line); the settings object
// gets its names (company "Tavro Systems Planning", product "Kel", the
// version text "4.1" of version 4.10, section "System"); the program's
// message-box service is installed; the splash window is shown, the main
// window is loaded, made to close at the session's end (a request from the
// splash on, made on the window once it exists) and
// shown, and its first activation runs the start-up
// (StartUp) while the splash stays in front; then the splash goes. Before
// anything is shown Qt's own Japanese texts are installed. Returns
// the main window when the program runs on, nullptr when the start-up ended
// it.

#include <QString>

#include <memory>

class QObject;
class QTranslator;
class SessionEndWatch;
class frmMain;

namespace modMain {

// The command line as the program sees it: the arguments after the
// program's name joined by blanks.
QString CommandLineOf(const QStringList& Arguments);

// Sets the names of the program's settings object.
void InitSettings();

// Installs Qt's own Japanese texts (the standard buttons Yes, No, Cancel,
// the file, folder, colour and print dialogs) from the Qt translations of
// the system, so that every standard dialog speaks Japanese. The translator
// belongs to the application; deleting it takes the texts back. nullptr
// when the translations are not installed (the texts stay English).
QTranslator* InstallQtTranslations();

// Makes the end of the session (SIGTERM, SIGHUP, SIGINT, the session
// manager's Die) close the current main window without a question
// (frmMain::CloseUnattended; also while the saves of the per-user data files
// at the window's close still ask, whose question it answers as it answers
// the document's), and the session manager's commit request keep
// the document's edits (frmMain::CommitSessionData; a keep that failed is the
// session manager's failed save, with the word to the user). A request that comes
// before the window exists is left to its maker (SessionEndWatch::Requested).
// The watch belongs to Owner (none: to the caller).
SessionEndWatch* WatchSessionEnd(QObject* Owner);

std::unique_ptr<frmMain> Main(const QString& CommandLine);

// The whole run of the program: Main, then the event loop until the window
// closes. A window closed before the loop runs (the end chosen or the
// session's end in the start's last steps, when no loop is there to quit)
// ends the run at once. Returns the program's exit code.
int Run(const QString& CommandLine);

} // namespace modMain
