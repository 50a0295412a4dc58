#include "calc/SeriesModelRooms.h"

#include "calc/SeriesModelRoom.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "platform/DaoError.h"

SeriesModelRooms::SeriesModelRooms(clsRooms* Rooms) : m_rooms(Rooms) {}

SeriesModelRooms::~SeriesModelRooms() = default;

clsRooms* SeriesModelRooms::Rooms() const
{
    return m_rooms.data();
}

clsRooms& SeriesModelRooms::rooms() const
{
    if (!m_rooms)
        DaoError::Raise(DaoErr::ObjectNotSet);
    return *m_rooms;
}

SeriesModelRoom& SeriesModelRooms::present(clsRoom& Room)
{
    std::unique_ptr<SeriesModelRoom>& presented = m_presented[Room.ID()];
    if (presented)
        presented->SetRoom(Room);
    else
        presented = std::make_unique<SeriesModelRoom>(Room);
    return *presented;
}

std::int32_t SeriesModelRooms::Count() const
{
    return rooms().Count();
}

SeriesLoadRoom& SeriesModelRooms::At(std::int32_t Position)
{
    const std::shared_ptr<clsRoom> room = rooms().ItemByIndex(Position + 1);
    if (!room)
        DaoError::Raise(DaoErr::ObjectNotSet);
    return present(*room);
}

SeriesLoadRoom* SeriesModelRooms::Item(std::int32_t ID)
{
    const std::shared_ptr<clsRoom> room = rooms().Item(ID);
    return room ? &present(*room) : nullptr;
}

void SeriesModelRooms::SetSeriesLoadCalcNeedFlag(bool Value)
{
    rooms().SetSeriesLoadCalcNeedFlag(Value);
}

void SeriesModelRooms::PrepareSlotCalculation()
{
    clsRooms& collection = rooms();
    if (collection.Walls() && collection.LoadConditionData())
        collection.Walls()->CalcEavesSG(*collection.LoadConditionData());
}
