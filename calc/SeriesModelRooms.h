#pragma once
// The rooms collection of the building model (clsRooms) as the system-load
// run reads it: its rooms in collection order and by ID, each presented as a
// SeriesModelRoom, and its flag that says the systems are out of date.
//
// The collection is not owned. When it is destroyed while the systems still
// refer to it, the run meets error 91 instead of a dangling collection.

#include "calc/SeriesLoadRooms.h"

#include <QPointer>

#include <memory>
#include <unordered_map>

class clsRoom;
class clsRooms;
class SeriesModelRoom;

class SeriesModelRooms final : public SeriesLoadRooms
{
public:
    explicit SeriesModelRooms(clsRooms* Rooms);
    ~SeriesModelRooms() override;
    SeriesModelRooms(const SeriesModelRooms&) = delete;
    SeriesModelRooms& operator=(const SeriesModelRooms&) = delete;

    // The collection, or nullptr when it is gone.
    clsRooms* Rooms() const;

    std::int32_t Count() const override;
    SeriesLoadRoom& At(std::int32_t Position) override;
    SeriesLoadRoom* Item(std::int32_t ID) override;
    void SetSeriesLoadCalcNeedFlag(bool Value) override;
    // The sunlit-ratio tables of the collection's eaves constructions for the
    // snapshot set into the collection; nothing when there is no snapshot
    // (a slot then fails on its own).
    void PrepareSlotCalculation() override;

private:
    clsRooms& rooms() const;
    // The presentation of a room, kept per room ID so that every room handed
    // out stays valid while the run holds it.
    SeriesModelRoom& present(clsRoom& Room);

    QPointer<clsRooms> m_rooms;
    std::unordered_map<std::int32_t, std::unique_ptr<SeriesModelRoom>> m_presented;
};
