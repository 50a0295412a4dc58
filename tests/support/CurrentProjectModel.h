#pragma once
// Lends a model (a FixtureBuilding's) to the program-wide ProjectModel for
// the lifetime of the object, as the main window's model is while a document
// is open, so that runs that reach the model through ProjectModel::Current()
// (the calculation-sheet book) see it. The collections move, the objects stay
// where they are; the destructor gives them back. The shared formula
// evaluator is not lent (the rooms keep pointing at their own).

#include "calc/ProjectModel.h"

#include <utility>

class CurrentProjectModel
{
public:
    explicit CurrentProjectModel(ProjectModel& Model) : m_model(Model) { swapAll(); }
    ~CurrentProjectModel() { swapAll(); }
    CurrentProjectModel(const CurrentProjectModel&) = delete;
    CurrentProjectModel& operator=(const CurrentProjectModel&) = delete;

private:
    void swapAll()
    {
        ProjectModel& current = ProjectModel::Current();
        std::swap(current.IndoorHeatSchedules, m_model.IndoorHeatSchedules);
        std::swap(current.Walls, m_model.Walls);
        std::swap(current.RoomCommons, m_model.RoomCommons);
        std::swap(current.Rooms, m_model.Rooms);
        std::swap(current.SeriesSets, m_model.SeriesSets);
    }

    ProjectModel& m_model;
};
