#pragma once
// The main window's side of the update check: finds the address of the
// update-information file in Kel.Config.xml of the program folder, runs one
// check through the update-check library (loaded at run time from the
// program folder) and keeps the user's choice whether to check at start-up.
//
// Kel.Config.xml: any document element; among its child elements those
// named Kel (exact case), in order; in each, the first child element named
// UpdateInfoFileUrl gives the address (its text with the texts of elements
// inside it, blanks around it dropped); the first Kel that gives a non-empty
// address wins. A missing, unreadable or not well-formed file gives no
// address. The program ships the file with both settings empty
// (resources/config/Kel.Config.xml). The file is read within bounds, without recursion: one larger
// than MaxConfigSize, nested deeper than MaxConfigDepth or that is no
// regular file (a named pipe would block the start) is not read; a warning
// names it and the bound it broke (once in a run, however often the file is
// read), and no address is found. Once found, the address is kept
// for the rest of the run; until then the file is read at every check.
// The maker's web page, which the Help menu opens, is a setting of the same
// file, read by the same rule from the elements HomePageUrl.
//
// RunUpdateCheck: without an address nothing happens (true). Otherwise the
// main window is disabled, an object of the library is created and given
// ("Kel", the address, the title and the program's version); CheckStart
// shows its own message when the information cannot be fetched (true); no
// newer version gives false; a newer version shows the library's dialog with
// the stored start-up choice and stores the choice it comes back with
// (true). Whatever happens (a library that is missing, of another version
// or that cannot create its object; an exception out of the library), the
// main window is enabled again before RunUpdateCheck returns; a library
// that cannot be used is reported with a warning and gives true.
//
// StartingUpdateChecked: the per-user setting "StartingUpdateChecked" of the
// key Option below the settings section (true when missing).

#include "app/UpdateCheckLibrary.h"

#include <QString>

#include <cstdint>
#include <functional>

class IUpdateCheckHost;
class clsRegistry;

class clsUpdateCheckClient
{
public:
    // What the program says of itself to the library.
    struct Application {
        QString Title;
        std::int16_t Major = 0;
        std::int16_t Minor = 0;
        std::int16_t Revision = 0;
    };
    // Makes the library's object; nullptr with Error set when it cannot.
    using Factory = std::function<UpdateCheckLibrary::Object(QString& Error)>;

    // ProgramFolder holds Kel.Config.xml and the library. Without a Factory
    // the objects come from the library of ProgramFolder.
    clsUpdateCheckClient(IUpdateCheckHost& Host, clsRegistry& Registry, const QString& ProgramFolder,
                         Application App, Factory MakeObject = {});
    ~clsUpdateCheckClient();

    // One update check; false only when the check worked and found no
    // newer version.
    bool RunUpdateCheck();
    // The Help menu's command: RunUpdateCheck, and "新しい更新プログラムは
    // ありません。" when it found no newer version. Without an address it
    // says so: that none is set (and where to set it: in the file, or in a
    // file to be made, with its form, when the program folder has none), or
    // that Kel.Config.xml could not be read.
    void HelpUpdateCheck();
    // The start-up check: RunUpdateCheck when StartingUpdateChecked.
    void StartupUpdateCheck();

    // The address in Kel.Config.xml of the program folder; "" when none.
    QString GetUpdateInfoFileUrl() const;
    // The maker's web page in Kel.Config.xml; "" when none.
    QString GetHomePageUrl() const;
    // The full path of Kel.Config.xml in the program folder.
    QString ConfigFilePath() const;
    // The address once found ("" until then).
    QString UpdateInfoFileUrl() const { return m_updateInfoFileUrl; }

    bool StartingUpdateChecked() const;
    void setStartingUpdateChecked(bool Value);

    static QString ConfigFileName() { return QStringLiteral("Kel.Config.xml"); }
    // The bounds of Kel.Config.xml: a few settings take a few hundred
    // bytes and four levels (document element, Kel, setting, markup).
    static constexpr qint64 MaxConfigSize = 1024 * 1024;
    static constexpr int MaxConfigDepth = 16;

private:
    bool runCheck(_UpdateCheck& Check);
    // The text of the first element ElementName of the first Kel that gives
    // a non-empty one.
    QString ConfigValue(const QString& ElementName) const;

    IUpdateCheckHost& m_host;
    clsRegistry& m_registry;
    QString m_programFolder;
    Application m_app;
    Factory m_factory;
    UpdateCheckLibrary m_library;
    QString m_updateInfoFileUrl;
    // A refused Kel.Config.xml has been reported.
    mutable bool m_refusalReported = false;
    // What the last read of Kel.Config.xml met: the file read, no file, or
    // a file that could not be read (refused, unreadable, not well-formed).
    enum class ConfigState { Read, Missing, Refused };
    mutable ConfigState m_configState = ConfigState::Read;
};
