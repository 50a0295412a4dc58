#pragma once
// The report list of the print dialog without its widget: the 25 report
// kinds in their fixed order, when each is available for the open document,
// the user's ticks and greyed states, the enabling of the list and output
// buttons, and the 25 entries a run hands to the main window.
//
// Availability (Facts, read from the model and the document): kinds 1, 2, 14
// and 15 always; 3-5 and 21 look at the rooms chosen for printing
// (clsRoom::PrintSelect) and their wall entries; 6-9 at the construction
// catalogue; 10-13 and 16-20 need a chosen room; 22-24 a row with Order 0 or
// more in their document table; 25 an indoor heat schedule. A wall entry
// whose construction is no longer in the catalogue counts for no rule.
//
// Invariants: a greyed item never keeps a tick. Positions are kind - 1.

#include "output/PrintItemEntry.h"

#include <QString>

#include <array>
#include <cstdint>

class clsDataDocument;
class clsIndoorHeatSchedules;
class clsRooms;
class clsWalls;

class PrintReportList
{
public:
    static constexpr int KindCount = 25;

    // The caption of each kind, kind 1 at position 0.
    static const std::array<QString, KindCount>& Captions();

    // What the availability rules look at.
    struct Facts
    {
        int RoomCount = 0;
        bool AnyRoomSelected = false;
        bool SelectedWall = false;      // an entry naming an existing construction
        bool SelectedGlass = false;     // an entry of a window-glass construction
        bool SelectedEaves = false;     // an entry with eaves (GlassRoofID not 0)
        bool SelectedDoorOpening = false; // infiltration by door opening and window area
        std::array<bool, 10> CatalogueKind{}; // construction kinds 1-9 present
        bool HumanHeatRows = false;
        bool AdjoiningCoefficientRows = false;
        bool AdjoiningTempRows = false;
        bool Schedules = false;
    };
    // Any argument may be nullptr (nothing of it).
    static Facts ReadFacts(const clsRooms* Rooms, const clsWalls* Walls, clsDataDocument* Document,
                           const clsIndoorHeatSchedules* Schedules);
    // The availability of each kind.
    static std::array<bool, KindCount> Availability(const Facts& F);

    struct Item
    {
        bool Ticked = false;
        bool Greyed = false;
    };
    const std::array<Item, KindCount>& Items() const { return m_items; }
    const Item& ItemOf(int Kind) const { return m_items[std::size_t(Kind - 1)]; }

    // Greys the unavailable kinds (clearing their ticks) and ungreys the
    // available ones, which stay unticked. True when a tick was cleared.
    bool ApplyAvailability(const std::array<bool, KindCount>& Available);
    // Ticks or clears a kind; a greyed kind is never ticked. False when the
    // tick did not change.
    bool SetTicked(int Kind, bool Ticked);
    // "すべて選択": every kind that is not greyed. "すべて解除": all.
    void TickAll();
    void ClearAll();

    int TickedCount() const;
    int GreyedCount() const;
    // "すべて選択" while an available kind is unticked.
    bool AllSelectEnabled() const { return TickedCount() < KindCount - GreyedCount(); }
    // "すべて解除" and the four output buttons while a kind is ticked.
    bool OutputEnabled() const { return TickedCount() > 0; }

    // Entry i is kind i + 1; Count 1 when ticked, 0 when not; kinds 10, 11
    // and 16 count a page per room of the document (two with autumn), at
    // least 1.
    PrintItemEntries Entries(int RoomCount, bool Autumn) const;

private:
    std::array<Item, KindCount> m_items{};
};
