#pragma once
// Writes the pages of one system slot of one room on the heat-load
// calculation sheet (熱負荷計算書): the heading, one block per window glass,
// outer wall and inner wall of the slot, the infiltration, lighting, occupant
// and equipment loads written out as formulas, the fresh air, the totals and
// the outdoor and indoor air, each at the evaluation hours.
//
// Evaluation hours: up to four cooling print hours, the slot's peak hour of
// the sheet's season and, on the summer sheet, one winter hour (the first
// heating print hour, else the slot's winter peak). A quantity shown per hour
// occupies five fields from a base B: B + n - 1 for cooling hour n, B + 4 for
// the peak; its winter value is a field of its own. Cooling columns are
// written unless the room heats only, the winter column unless it cools only.
// An hour outside 1-24 (no recorded peak, a bad print hour) leaves its
// column blank.
//
// Values are read from the stored loads of the slot (clsRoomLoad with its
// cursor at slot, season and hour) and never recalculated; the per-entry
// conduction and solar values are the room load's own detail of the entry.
// Formula texts use full-width signs and numbers with thousands separators.
//
// Pages: with G, O and I entries of glass, outer walls and inner walls, the
// slot takes max(1, ceil(G/4), ceil(O/6), ceil(I/7)) pages; the internal
// gains, fresh air and totals go on its last page, the heading, outdoor air
// and heat-storage values on every page. The first page is the page buffer
// as found; each further page is begun with NewPage and its repeated rows
// cleared. Every page written is flushed.
//
// Errors: BookError 91 for a wall entry whose construction is not in the
// catalogue; errors of the load results end the run as they come, except an
// entry's conduction or solar value that the calculation inputs cannot give
// (an outer wall whose construction has no ETD type), which stays blank. The
// ETD type of such a wall prints as an empty text.

#include "data/CodeTables.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class BookPageEngine;
class clsRoom;
class clsRoomWall;
class clsRooms;
class clsWall;
class clsWalls;

class CalcSheetSlotWriter
{
public:
    static constexpr std::int32_t GlassPerPage = 4;
    static constexpr std::int32_t OuterPerPage = 6;
    static constexpr std::int32_t InnerPerPage = 7;

    // Which parts of a room a slot takes: positions (1-based, in wall-entry
    // order) of its window glass, outer walls (kinds 3-5) and other walls,
    // and whether it takes the internal loads and the fresh air.
    struct SlotParts
    {
        std::vector<std::int32_t> Glass;
        std::vector<std::int32_t> Outer;
        std::vector<std::int32_t> Inner;
        bool Internal = false;
        bool FreshAir = false;
    };
    // Classes the room's wall entries by the slot's zone list ("0", "1,14",
    // "5"). BookError 91 for an entry whose construction is missing.
    static SlotParts Classify(const clsRoom& Room, const QString& Zones, const clsWalls& Walls);

    struct Inputs
    {
        BookPageEngine* Engine = nullptr;
        const clsRooms* Rooms = nullptr;
        const clsWalls* Walls = nullptr;
        const CodeDictionary* DirectionNames = nullptr;
        // Cooling print hours in their order (at most four) and heating print
        // hours.
        std::vector<std::int32_t> CoolingHours;
        std::vector<std::int32_t> HeatingHours;
    };
    explicit CalcSheetSlotWriter(const Inputs& In) : m_in(In) {}

    // Writes the pages of slot Slot of Room on the sheet of Season (1 summer,
    // 2 autumn).
    void Write(std::int32_t Season, clsRoom& Room, std::int32_t Slot, const QString& Zones, std::int32_t SeriesID,
               const QString& SystemName);

    // Blanks the repeated rows of the entry blocks (below their first row)
    // after a NewPage, which blanks the fields at their own rows only.
    static void ClearRepeats(BookPageEngine& Engine);

    // "-" to "－", "*" to "×", "+" to "＋", "/" to "÷".
    static QString NormalizeFormulaSigns(const QString& Text);
    // A stored text in a number format ("#,##0.00"); a text that is not a
    // number passes unchanged.
    static QString FormatText(const QString& Text, const QString& Format);
    // The ETD wall type as a Roman numeral (1-4), "" for any other type.
    static QString EtdTypeText(std::int32_t ETDWallTypeID);

private:
    struct Column
    {
        std::int32_t Season = 0;
        std::int32_t Hour = 0;
    };
    // Columns 0-3 cooling hours, 4 the peak, 5 winter; Hour 0 when the column
    // is not written.
    using Columns = std::array<Column, 6>;

    Columns columns(std::int32_t Season, const clsRoom& Room, std::int32_t Slot) const;
    // Sets the cursor to each written column and puts Value() into the
    // column's field: Base + n for the cooling and peak columns (when Base is
    // not 0), Winter for the winter column (when not 0).
    void hourly(int Base, int Winter, const std::function<QVariant()>& Value) const;
    // The same for a quantity shown at the peak only (and in winter).
    void peakAndWinter(int Peak, int Winter, const std::function<QVariant()>& Value) const;
    void set(int Field, const QVariant& Value) const;

    void heading(std::int32_t Page, std::int32_t Pages) const;
    // K of Wall in Season into Field and K × Area (one decimal) into
    // Field + 1.
    void kAndArea(const clsWall& Wall, std::int32_t Season, double Area, int Field) const;
    // The hourly temperature difference and conduction load of Entry, by
    // hourly(): DeltaT and Load for the cooling and peak columns, WinterDeltaT
    // and WinterLoad for the winter column.
    void conductionHours(const clsRoomWall& Entry, int DeltaT, int Load, int WinterDeltaT, int WinterLoad) const;
    void glassEntry(std::int32_t Position) const;
    void outerEntry(std::int32_t Position) const;
    void innerEntry(std::int32_t Position) const;
    void internalGains() const;
    void freshAirInputs() const;
    void totals(const SlotParts& Parts) const;
    void outdoorAndStorage() const;

    Inputs m_in;
    // The slot being written.
    std::int32_t m_season = 1;
    clsRoom* m_room = nullptr;
    std::int32_t m_slot = 0;
    std::int32_t m_seriesID = 0;
    QString m_systemName;
    bool m_internal = false;
    Columns m_columns{};
};
