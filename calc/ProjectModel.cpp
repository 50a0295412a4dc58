#include "calc/ProjectModel.h"

#include "calc/clsExpressionCalc.h"
#include "calc/clsSeriesSets.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"

ProjectModel::ProjectModel() = default;

ProjectModel::~ProjectModel()
{
    Clear();
    ExpressionCalc.reset();
}

ProjectModel& ProjectModel::Current()
{
    static ProjectModel model;
    return model;
}

void ProjectModel::Clear()
{
    SeriesSets.reset();
    Rooms.reset();
    RoomCommons.reset();
    Walls.reset();
    IndoorHeatSchedules.reset();
}
