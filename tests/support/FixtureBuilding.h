#pragma once
// A realistic project document for tests, benchmarks and the gallery: a
// three-storey office in Tokyo (36 m x 24 m, 40 rooms) entered through the
// model as a user enters it on the pages, with the values the pages compute
// (layer resistances, Rt and K of every construction, wall areas with the
// windows deducted, each room's volume), its room and system loads computed
// and stored.
//
// The building:
// - Every storey (1F-3F): three south offices (12 m x 6 m) behind windows
//   under eaves, three north offices, an east and a west meeting room
//   (6 m x 12 m), two interior offices (12 m x 8 m) and the corridor, a
//   kitchenette and a store; the stair and toilet core (not a room) is
//   unconditioned and lies behind concrete walls with a
//   temperature-difference factor. 1F has an entrance hall in place of the
//   south-west office and a guard room besides; its north and west sides are
//   banked with earth (underground walls) and it stands on the ground (slab
//   on grade). The south-west office of 2F lies partly over the entrance
//   canopy, its west meeting room partly over the bicycle shelter (piloti
//   floors); 3F is under the roof.
// - Constructions named with the program's default symbols (OW-01, RW-01,
//   PLT-01, ...).
// - Two constructions (at least) of each of the nine kinds.
// - Two common templates ("事務室" and "会議室"); the corridor, kitchenette,
//   store and guard room take the office template with their own occupancy
//   and gains. Infiltration by air changes (the templates) and by door and
//   window rows (the entrance hall).
// - Perimeter rooms hold the directional heat-storage zone "perimeter", the
//   interior offices the zone "interior", linked to the south office in
//   front of them.
// - Systems in two levels under the building total: one air-handling system
//   per storey ("1F 空調機" ...) with a perimeter and an interior system
//   each. A perimeter room's directions go to the perimeter system, its
//   internal gains and fresh air to the interior system; every other room
//   goes to the interior system whole.
//
// The object opens private copies of the shipped master and user data
// (KelMaster.qvdat, KelUserData.qvdat) and of the empty-document template
// (KelDocument.qvdat) from ProgramFolder, makes them the program's open data
// files and releases them again when it is destroyed, and gives the
// program-wide heat schedules and autumn switch back their former values.
// Only one object may live at a time (the data files are program-wide).

#include "calc/ProjectModel.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

class clsDataDocument;
class clsIndoorHeatSchedules;
class clsLoadConditionData;

class FixtureBuilding
{
public:
    static constexpr std::int32_t RoomCount = 40;
    static constexpr std::int32_t StoreyCount = 3;
    // Weather district of the building (Tokyo).
    static constexpr std::int32_t AreaPointID = 13000;

    explicit FixtureBuilding(const QString& ProgramFolder);
    ~FixtureBuilding();
    FixtureBuilding(const FixtureBuilding&) = delete;
    FixtureBuilding& operator=(const FixtureBuilding&) = delete;

    // Opens the data files, makes a new document (File > New and the first
    // visit of the design-conditions page), enters the building and runs the
    // room and system loads. False, with Error() saying why, when a data
    // file does not open or a run fails.
    bool Build();
    // Writes the open document to FileName (a packed document, .qvkel).
    bool Save(const QString& FileName);
    // Closes the open document and opens FileName in its place, loading its
    // model as the main window does at the load of a document (the master
    // and user data are opened first when they are not open yet).
    bool Open(const QString& FileName);
    // Runs the room loads of every room and then the system loads again.
    bool Recalculate();
    // Sets the document up for its whole book: autumn on, the print hours
    // 9, 12, 14 and 16 with the summary at 9, every room and system chosen
    // for printing. The model must be the current one (lent).
    static void ChooseWholeBook();

    // The open document's model (valid after Build or Open).
    ProjectModel& Model() { return m_Model; }
    clsDataDocument* Document() const;
    QString Error() const { return m_Error; }

private:
    bool openDataFiles();
    bool newDocument();
    void loadModel();
    void dropModel();
    void buildConstructions();
    void buildTemplates();
    void buildSystems();
    void buildRooms();
    bool run();
    void saveModel();

    QString m_ProgramFolder;
    QTemporaryDir m_Folder;
    ProjectModel m_Model;
    std::unique_ptr<clsLoadConditionData> m_Snapshot;
    QString m_Error;
    struct Ids;
    std::unique_ptr<Ids> m_Ids;
    clsIndoorHeatSchedules* m_SavedSchedules;
    bool m_SavedAutumn;
};
