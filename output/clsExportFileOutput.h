#pragma once
// One file-output run: the main window creates an instance per run after the
// file-output dialog handed over the path and the chosen lists, and calls
// ExecuteFileOutput. Of the five lists, list 1 writes the room list file
// (modRoomListCsv); lists 2 to 5 are counted as steps of the run and write
// nothing.
//
// The file is written to a temporary file beside the target and renamed
// into place once complete, so a failed write never destroys an existing
// file of that name. A read-only target is not replaced: "'<file>' は読み取り
// 専用です。保存できません。 (75)", the file as it was. Errors (a missing
// folder, a target that cannot be replaced, a number out of range) are shown
// in one critical message, the description followed by its number, and the
// run returns false; a cancelled run returns false too. A run never reports a
// failure as success.
//
// The room order (floor, then room number) is taken at the first need and
// kept for the life of the instance.

#include "output/PrintItemEntry.h"
#include "output/modRoomListCsv.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class ProgressBar;
class clsRooms;

class clsExportFileOutput
{
public:
    // Rooms may be nullptr (no document: an empty list).
    clsExportFileOutput(const clsRooms* Rooms, modRoomListCsv::SystemNameOf SystemName);

    // Asked before each of the 25 entries; Cancel is false on entry, and a
    // true answer ends the run (files already written stay).
    std::function<void(bool& Cancel)> PrintCancelCheck;
    // Called once at the end of a successful run when PrintFlag is true.
    std::function<void()> BoforePrint;
    // Lets pending user-interface events through (QCoreApplication's by
    // default).
    std::function<void()> DoEvents;

    // Runs the entries 0-24 in order; Kind is the list number 1-5 (0 in an
    // entry without a list), Count 1 for a chosen list. Progress: Min 0,
    // Max = chosen lists + 4, one step per chosen list, Value = Max at the
    // end. True when every entry was processed.
    bool ExecuteFileOutput(const QString& FilePath, bool PrintFlag, const PrintItemEntries& Items,
                           ProgressBar& Progress);

private:
    // List 1: does nothing when Selected is false; otherwise replaces the
    // file (path trimmed) with the room list. Throws DaoError on failure.
    void WriteRoomList(const QString& FilePath, bool Selected);
    std::vector<std::int32_t> GetSortedRoomIDs();
    void doEvents();

    const clsRooms* mRooms;
    modRoomListCsv::SystemNameOf mSystemName;
    std::optional<std::vector<std::int32_t>> mSortedIDs;
};
