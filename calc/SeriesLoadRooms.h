#pragma once
// The rooms of the open document as the system-load run reads them: in
// collection order, by ID, and the flag that says the systems are out of
// date.

#include <cstdint>

class SeriesLoadRoom;

class SeriesLoadRooms
{
public:
    virtual ~SeriesLoadRooms() = default;

    virtual std::int32_t Count() const = 0;
    // The room at a 0-based position of the collection order.
    virtual SeriesLoadRoom& At(std::int32_t Position) = 0;
    // The room with that ID, or nullptr.
    virtual SeriesLoadRoom* Item(std::int32_t ID) = 0;
    virtual void SetSeriesLoadCalcNeedFlag(bool Value) = 0;
    // Called once at the start of a run, before any slot is computed: works
    // out what the slots read besides the rooms' own results (the sunlit
    // ratios of the eaves constructions for the run's inputs, as the
    // room-load run does first). Nothing by default.
    virtual void PrepareSlotCalculation() {}
};
