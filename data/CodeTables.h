#pragma once
// Numbered code lists: a code type selects a list of entries (ID and display
// name) in display order. Types 1001 to 1013 are built into the program; the
// types below 1001 are rows of the master table 名称データ, read through the
// master-data source that the open master data installs
// (modDataConstants::SetMasterSource). There are no types from 1014 up.

#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace CodeTables {
enum : std::int32_t {
    // From the master data (their names are master data).
    DoorCoolingRoomType = 1,        // door-opening infiltration, cooling: row headings
    DoorCoolingDoorType = 2,        // ... column headings
    DoorHeatingDoor = 11,           // door-opening infiltration, heating: heading groups
    DoorHeatingBuildingHeight = 12,
    DoorHeatingTemperature = 13,
    DoorHeatingPassers = 14,
    WindowAreaSashShape = 21,       // window-area method
    WindowAreaAirtightness = 22,
    WindowAreaWindVelocity = 23,
    CrackLengthSashShape = 31,      // crack-length method
    CrackLengthAirtightness = 32,
    CrackLengthWindVelocity = 33,

    // Built into the program.
    Direction = 1001,               // clsRoomWall.DirectionID
    GlassType = 1002,               // GlassTypeID
    BlindType = 1003,               // BlindTypeID
    EavesShape = 1004,              // GlassRoofTypeID
    EtdWallType = 1005,             // ETDWallTypeID
    PauseDay = 1006,                // AirConditioningPauseDayID
    AirConditioningType = 1007,     // AirConditioningTypeID
    DraftCalcType = 1008,           // DraftCalcTypeID of a room
    CommonDraftCalcType = 1009,     // the same without the door and window method
    NegativeLoad = 1010,            // general items 207 and 208
    DirHeatStoreZone = 1011,        // DirHeatStoreZoneID
    LightingDelayFactor = 1012,     // factor TAB fixture kind
    ReturnAirTroffer = 1013,        // rate TAB application

    FirstBuiltIn = 1001,
    LastBuiltIn = 1013,
};
} // namespace CodeTables

struct CodeListEntry
{
    std::int32_t ID = 0;
    QString Name;

    friend bool operator==(const CodeListEntry&, const CodeListEntry&) = default;
};

using CodeList = std::vector<CodeListEntry>;
// ID -> display name; looking up a missing ID gives "".
using CodeDictionary = QMap<std::int32_t, QString>;

// One row of 名称データ; Name is empty when the field holds no value (Null).
struct MasterCodeRow
{
    std::int32_t TypeID = 0;
    std::int32_t ID = 0;
    std::optional<QString> Name;
};

// The master half of the code lists. The open master data provides it; each
// call reads the table afresh.
class CodeListMasterSource
{
public:
    virtual ~CodeListMasterSource();
    // Appends the entries of a type below 1001 in the order of the table's
    // index "Main". Errors of the table reach the caller.
    virtual void AppendEntries(std::int32_t TypeID, CodeList& Items) const = 0;
};

namespace CodeTablesRows {
// The reading rule of a master list, for sources to share: NextRow gives the
// rows from the first one at or after (TypeID, 0) in index order, and nothing
// at the end of the table. Rows are appended while their TypeID equals
// TypeID; the first row of another type ends the list. A row whose Name is
// Null gives an entry with the empty name. Returns the number of rows appended.
std::int32_t AppendMasterRows(std::int32_t TypeID,
                              const std::function<std::optional<MasterCodeRow>()>& NextRow,
                              CodeList& Items);
} // namespace CodeTablesRows
