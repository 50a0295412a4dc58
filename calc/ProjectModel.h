#pragma once
// The open document's model: the program-wide objects that the main window
// creates anew at every document load (heat schedules, construction
// catalogue, common templates, rooms, system tree, in that order) and keeps
// until the next load or until the document is closed, and the one shared
// formula evaluator, created once for the whole run.
//
// Pages, dialogs and runs reach the model only through Current(). While no
// document is loaded every collection is nullptr; the evaluator is nullptr
// until the main window creates it.
//
// Clear() releases the collections in the reverse order of their creation,
// so that no object outlives one it refers to (the rooms refer to the
// catalogue, the templates and the evaluator; the system tree to the rooms).

#include <memory>

class clsExpressionCalc;
class clsIndoorHeatSchedules;
class clsRoomCommons;
class clsRooms;
class clsSeriesSets;
class clsWalls;

class ProjectModel
{
public:
    ProjectModel();
    ~ProjectModel();
    ProjectModel(const ProjectModel&) = delete;
    ProjectModel& operator=(const ProjectModel&) = delete;

    // The program's model.
    static ProjectModel& Current();

    std::unique_ptr<clsIndoorHeatSchedules> IndoorHeatSchedules;
    std::unique_ptr<clsWalls> Walls;
    std::unique_ptr<clsRoomCommons> RoomCommons;
    std::unique_ptr<clsRooms> Rooms;
    std::unique_ptr<clsSeriesSets> SeriesSets;
    // The shared formula evaluator (not dropped by Clear).
    std::unique_ptr<clsExpressionCalc> ExpressionCalc;

    // True while a document's model is loaded.
    bool IsLoaded() const { return Rooms != nullptr; }
    // Drops the document's collections (system tree first); keeps the
    // evaluator.
    void Clear();
};
