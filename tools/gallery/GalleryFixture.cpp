/*
 * Opens the fixture document and exchanges parts of its model with the program's current model.
 * Open must have succeeded before Lend, because the exchange reaches into the open building.
 */
#include "GalleryFixture.h"

#include "Gallery.h"

#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "calc/clsSeriesSets.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "support/FixtureBuilding.h"

#include <utility>

GalleryFixture::GalleryFixture(GalleryContext& Context) : m_context(Context) {}

GalleryFixture::~GalleryFixture()
{
    // The destructor body runs before the members are destroyed, so m_building still exists for
    // the swap back.
    if (m_lent)
        swapModels();
}

bool GalleryFixture::Open()
{
    const QString document = m_context.FixtureDocument();
    if (document.isEmpty())
        return false;
    m_building = std::make_unique<FixtureBuilding>(m_context.ProgramFolder());
    if (!m_building->Open(document)) {
        m_context.Fail(m_building->Error());
        return false;
    }
    return true;
}

void GalleryFixture::Lend()
{
    // The swap is its own inverse: the destructor's second call restores both sides, so Lend may
    // be called only once per object.
    swapModels();
    m_lent = true;
    ProjectModel& program = ProjectModel::Current();
    // Checked after the swap, when this slot holds the building's evaluator.
    if (!program.ExpressionCalc)
        program.ExpressionCalc = std::make_unique<clsExpressionCalc>();
}

void GalleryFixture::swapModels()
{
    ProjectModel& program = ProjectModel::Current();
    ProjectModel& own = m_building->Model();
    std::swap(program.IndoorHeatSchedules, own.IndoorHeatSchedules);
    std::swap(program.Walls, own.Walls);
    std::swap(program.RoomCommons, own.RoomCommons);
    std::swap(program.Rooms, own.Rooms);
    std::swap(program.SeriesSets, own.SeriesSets);
    std::swap(program.ExpressionCalc, own.ExpressionCalc);
}
