// The report-book run: the load lists (kinds 12 and 13) and the dispatch of
// kinds 12, 13 and 15-21 to their builders. The room input sheets are built
// in clsExportPrintExcelBookRoomSheets.cpp, the template and infiltration
// sheets in clsExportPrintExcelBookConditions.cpp.
//
// Both load lists walk the systems chosen for printing in tree order; each
// system starts on a page of its own and its rows run on over as many pages
// as they need, every page repeating the header with "name [page/pages]".
// Every load is read from the stored results (nothing is recalculated): the
// rooms' slot of the system, the systems' totals. Load columns stay blank for
// a room or system without a peak hour in the season. A room stands for
// as many rows as its identical-rooms text reads as a whole number (its
// leading number, halves to even; a text without a number gives no row).
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsRoomLoad.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSetLoad.h"
#include "calc/clsSeriesSets.h"
#include "data/modUtilityMath.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "output/book/BookTitles.h"

#include <algorithm>

namespace {

// Explains the "＊" that both lists append to the name of a room with two or more system slots. It
// is written at most once a page, when the first such room appears on it.
const QString SplitRoomNote = QStringLiteral("＊室負荷を内部、外気、方位別などに系統を分けて集計している室です。");

QString hourText(std::int32_t Hour)
{
    return QString::number(Hour) + QStringLiteral("時");
}

// The number of rows a room takes: its count of identical rooms, never
// below 0.
std::int32_t identicalRooms(const clsRoom& Room)
{
    return std::max(0, clsExportPrintExcelBook::StoredWholeNumber(Room.IdenticalRooms()));
}

// Pages that Rows rows fill at PerPage rows a page.
std::int32_t pagesOf(std::int32_t Rows, std::int32_t PerPage)
{
    // Rounds up: 21 rows at 10 a page give (21 + 9) / 10 = 3 pages, and 0 rows give 0. PerPage
    // must be at least 1.
    return (Rows + PerPage - 1) / PerPage;
}

// Blanks the body rows 1..Rows-1 below the fields First..Last of a new page
// (NewPage has blanked row 0).
void clearBody(BookPageEngine& Engine, int First, int Last, int Rows)
{
    for (int m = 1; m < Rows; ++m)
        Engine.ClearFields(First, Last, m, 0);
}

} // namespace

// The result tells whether the kind is handled here, even if its sheet is deselected. Kinds 17 to
// 20 share one builder, which receives the kind to tell them apart.
bool clsExportPrintExcelBook::buildListEntry(std::int32_t Kind, bool Selected)
{
    switch (Kind) {
    case 12:
        PrintSystemSummary(Selected);
        return true;
    case 13:
        PrintRoomLoadList(Selected);
        return true;
    case 15:
        PrintCommonConditions(Selected);
        return true;
    case 16:
        PrintRoomRegistration(Selected);
        return true;
    case 17:
    case 18:
    case 19:
    case 20:
        PrintRoomList(Kind, Selected);
        return true;
    case 21:
        PrintInfiltrationSheet(Selected);
        return true;
    default:
        return false;
    }
}

// --- Kind 13: room-load list -------------------------------------------------

void clsExportPrintExcelBook::systemListSheets(
    std::int32_t Kind, bool Selected,
    const std::function<void(std::int32_t, clsSeriesSet&, const std::vector<std::int32_t>&, std::int32_t, std::int32_t,
                             bool&)>& Build)
{
    // Common frame of both load lists: it opens and closes the sheets, finds the body rows and
    // calls Build for each system to be printed, leaving the content of the pages to Build.
    QString summer, autumn;
    if (!modelSheets(Kind, Selected, summer, autumn))
        return;
    ProjectModel& model = ProjectModel::Current();
    // The collection pointer is tested before Count(), so a model without rooms or systems is
    // treated like an empty one.
    const bool haveRooms = model.Rooms && model.Rooms->Count() > 0;
    const bool haveSystems = model.SeriesSets && model.SeriesSets->Count() > 0;
    // The IDs are gathered once in the order of the collection; that order decides how rooms
    // follow one another within a system, on both sheets.
    std::vector<std::int32_t> roomIDs;
    if (haveRooms)
        for (const auto& room : *model.Rooms)
            roomIDs.push_back(room->ID());

    // The pass number also serves the builders as season ID: 1 summer, 2 autumn.
    for (std::int32_t pass = 1; pass <= 2; ++pass) {
        const QString sheet = pass == 1 ? summer : autumn;
        if (pass == 2 && !AutumnSwitch) {
            deleteSheet(autumn);
            break;
        }
        m_engine->BeginSheet(sheet);
        // Shared with Build through a reference and started afresh for each sheet. Build sets it
        // after flushing its pages; the next system then knows that it must open a new page, and
        // the flush at the end is skipped.
        bool flushed = false;
        if (haveRooms && haveSystems) {
            int firstRow = 1, lastRow = 1, column = 1;
            // Fields 11 and 100 mark the first and last body row of the sheet; the builders get
            // their page capacity from the two.
            m_engine->FindField(11, firstRow, column);
            m_engine->FindField(100, lastRow, column);
            for (const auto& system : *model.SeriesSets)
                if (system->PrintSelected())
                    Build(pass, *system, roomIDs, firstRow, lastRow, flushed);
        } else if (!haveRooms) {
            m_engine->SetField(211, false, sheet);
        }
        // If no system produced a page, the page begun with the sheet is still pending and is
        // written here. Flushing after a builder has done so would repeat its last page.
        if (!flushed)
            m_engine->FlushPage();
        m_engine->EndSheet();
    }
}

void clsExportPrintExcelBook::PrintRoomLoadList(bool Selected)
{
    systemListSheets(13, Selected,
                     [this](std::int32_t pass, clsSeriesSet& system, const std::vector<std::int32_t>& roomIDs,
                            std::int32_t firstRow, std::int32_t lastRow, bool& flushed) {
                         // Systems with a negative ID are left out; the others are looked up again
                         // by their ID.
                         if (system.ID() >= 0)
                             BuildRoomLoadListSystem(pass, *ProjectModel::Current().SeriesSets->Item(system.ID()),
                                                     roomIDs, firstRow, lastRow, flushed);
                     });
}

// Works in two stages: it first collects the rooms of the system with their row counts, because
// each header needs the total number of pages, and then writes the rows. A system without rows
// returns early and leaves Flushed as it was, so it takes up no page.
void clsExportPrintExcelBook::BuildRoomLoadListSystem(std::int32_t Pass, clsSeriesSet& System,
                                                      const std::vector<std::int32_t>& RoomIDs, std::int32_t RowFirst,
                                                      std::int32_t RowLast, bool& Flushed)
{
    const clsRooms& rooms = *ProjectModel::Current().Rooms;
    struct Listed
    {
        std::shared_ptr<clsRoom> room;
        std::int32_t slot = 0;
        std::int32_t rows = 0;
    };
    std::vector<Listed> listed;
    std::int32_t totalRows = 0;
    for (const std::int32_t id : RoomIDs) {
        auto room = rooms.Item(id);
        if (!room)
            continue;
        // The first slot that refers to the system counts and ends the search, so a room is listed
        // once per system even if several of its slots refer to it.
        for (std::int32_t n = 0; n < room->SeriesIndexCount(); ++n)
            if (room->SeriesIndexData(n).SeriesID == System.ID()) {
                const std::int32_t rows = identicalRooms(*room);
                if (rows > 0) {
                    listed.push_back({room, n, rows});
                    totalRows += rows;
                }
                break;
            }
    }
    // Must come before NewPage below, otherwise a system without rooms would leave an empty page.
    if (totalRows == 0)
        return;
    // The lower bound keeps the division in pagesOf valid even if the two marker rows were the
    // wrong way round.
    const std::int32_t perPage = std::max(1, RowLast - RowFirst + 1);
    const std::int32_t pages = pagesOf(totalRows, perPage);
    const QString title = Pass == 1 ? QString::fromUtf16(ReportOf(13)->Sheet)
                                    : BookTitles::AutumnTwin(QString::fromUtf16(ReportOf(13)->Sheet));
    // Index 0 holds the hours chosen for cooling, index 1 those for heating.
    const PrintHours& cooling = m_printHours[0];
    const PrintHours& heating = m_printHours[1];

    auto header = [&](std::int32_t page) {
        m_engine->SetField(211, false, title);
        m_engine->SetField(1, false, BookTitles::PageTitle(System.Name(), page, pages));
        // The same hours head four groups of columns, five fields apart: the second chosen hour
        // goes to fields 22, 27, 32 and 37.
        for (std::int32_t j = 0; j < cooling.Count; ++j)
            for (const int base : {21, 26, 31, 36})
                m_engine->SetField(base + j, false, hourText(cooling.Hours[size_t(j)]));
        // The caption follows the choice made for the heating columns below: a specified hour if
        // one was chosen, the hour of the maximum otherwise.
        m_engine->SetField(51, false, heating.Count > 0 ? QStringLiteral("指定") : QStringLiteral("最大"));
        m_engine->SetField(52, false, QStringLiteral("時刻"));
    };

    // An earlier system has already written the current page, so this one starts its own. On the
    // first system the page begun with the sheet is used as it is.
    if (Flushed) {
        m_engine->NewPage();
        clearBody(*m_engine, 11, 99, perPage);
    }
    std::int32_t page = 1;
    header(page);
    bool notePending = true;
    m_engine->SetRowOffset(0);
    // Used only as a condition: the cooling columns are read at the room's own peak hour, not at
    // that of the system.
    const std::int32_t systemPeak = System.LoadMaxTime(Pass);
    for (const Listed& entry : listed) {
        clsRoom& room = *entry.room;
        clsRoomLoad& load = *room.RoomLoad();
        const double area = modUtilityMath::ValDouble(room.Space());
        const std::int32_t peak = room.LoadMaxTime(entry.slot, Pass);
        const std::int32_t winterPeak = room.LoadMaxTime(entry.slot, 3);
        const bool split = room.SeriesIndexCount() >= 2;
        for (std::int32_t k = 0; k < entry.rows; ++k) {
            // Tested before a row is written, so a list that ends exactly on the last row opens no
            // further page. With rows 8 to 37, offset 30 gives 38 and changes the page.
            if (RowFirst + m_engine->RowOffset() > RowLast) {
                m_engine->FlushPage();
                m_engine->NewPage();
                clearBody(*m_engine, 11, 99, perPage);
                ++page;
            }
            // The first page already has its header from above; later pages get theirs with their
            // first row. The note becomes due again because it belongs to the page.
            if (m_engine->RowOffset() == 0 && page >= 2) {
                header(page);
                notePending = true;
            }
            m_engine->SetField(11, true, room.FloorName());
            m_engine->SetField(12, true, room.Number());
            m_engine->SetField(13, true, split ? room.Name() + QStringLiteral("＊") : room.Name());
            m_engine->SetField(14, true, room.Space());
            m_engine->SetField(15, true, room.Volume());
            m_engine->SetField(16, true, room.RoomHumanCount());
            m_engine->SetField(17, true, room.FreshAirVolume(1));
            if (split && notePending) {
                m_engine->SetField(2, false, SplitRoomNote);
                notePending = false;
            }
            // Fields 60 to 81 are filled only if both the room's slot and the system have a peak
            // hour in this season.
            if (peak >= 1 && systemPeak >= 1) {
                // The load getters take no hour or slot; they read at the cursor, so slot, season
                // and hour have to be set before the values are fetched.
                load.SetActiveSeriesIndex(entry.slot);
                load.SetActiveSeasonID(Pass);
                // The chosen hours fill the fields from 61, 66, 71 and 76 upwards. The fifth field
                // of each group holds the value at the peak, so more than four hours would run
                // into it.
                for (std::int32_t j = 0; j < cooling.Count; ++j) {
                    load.SetActiveTime(cooling.Hours[size_t(j)]);
                    m_engine->SetField(61 + j, true, load.RoomInnerTotal(1));
                    m_engine->SetField(66 + j, true, load.RoomInnerTotal(3));
                    m_engine->SetField(71 + j, true, load.FreshAir(3));
                    m_engine->SetField(76 + j, true, load.TotalLoad(3));
                }
                load.SetActiveTime(peak);
                m_engine->SetField(60, true, peak);
                m_engine->SetField(65, true, load.RoomInnerTotal(1));
                m_engine->SetField(70, true, load.RoomInnerTotal(3));
                m_engine->SetField(75, true, load.FreshAir(3));
                m_engine->SetField(80, true, load.TotalLoad(3));
                // The load per floor area is left blank for a room whose area is zero or does not
                // read as a positive number, which avoids the division by zero.
                if (area > 0)
                    m_engine->SetField(81, true, modUtilityMath::RoundOff(load.TotalLoad(3) / area, 0));
            }
            // Heating columns appear on the summer sheet only, and depend on the room's winter
            // peak even when a specified hour is then used instead.
            if (Pass == 1 && winterPeak >= 1) {
                const std::int32_t hour = heating.Count > 0 ? heating.Hours[0] : winterPeak;
                load.SetActiveSeriesIndex(entry.slot);
                load.SetActiveSeasonID(3);
                load.SetActiveTime(hour);
                m_engine->SetField(90, true, hour);
                m_engine->SetField(91, true, load.RoomInnerTotal(3));
                m_engine->SetField(92, true, load.FreshAir(3));
                m_engine->SetField(93, true, load.TotalLoad(3));
                if (area > 0)
                    m_engine->SetField(94, true, modUtilityMath::RoundOff(load.TotalLoad(3) / area, 0));
            }
            // Identical rooms repeat the same values on rows of their own, so the offset moves on
            // for each repetition.
            m_engine->SetRowOffset(m_engine->RowOffset() + 1);
        }
    }
    // The last page of the system is written here, and the flag below tells the next system to
    // start a new one.
    m_engine->FlushPage();
    Flushed = true;
}

// --- Kind 12: heat-load summary by system ------------------------------------

namespace {

// The depth of a system in the tree, for comparisons only: 1 the root, 2 a
// child of the root, and 2 more for every further level. A parent that is
// not in the collection counts as the root (the tree re-attaches such
// systems there).
std::int32_t SeriesSetLevel(const clsSeriesSets& Systems, const clsSeriesSet& System)
{
    if (System.ID() == 1)
        return 1;
    // A system directly below the root has no parent to follow and stays at 2. One step further
    // down gives 4, the next 6, so a deeper system compares greater than those above it.
    std::int32_t level = 2;
    auto parent = System.ParentID() == 1 ? nullptr : Systems.Item(System.ParentID());
    // The chain is bounded by the collection: a damaged chain never loops.
    for (std::int32_t guard = 0; parent && parent->ID() != 1 && guard < Systems.Count(); ++guard) {
        level += 2;
        parent = parent->ParentID() == 1 ? nullptr : Systems.Item(parent->ParentID());
    }
    return level;
}

} // namespace

// The frame's pass number is handed on unchanged as the season.
void clsExportPrintExcelBook::PrintSystemSummary(bool Selected)
{
    systemListSheets(12, Selected,
                     [this](std::int32_t season, clsSeriesSet& system, const std::vector<std::int32_t>& roomIDs,
                            std::int32_t firstRow, std::int32_t lastRow, bool& flushed) {
                         BuildSystemSummary(season, system, roomIDs, firstRow, lastRow, flushed);
                     });
}

// Builds the pages of one system P together with everything below it in the tree. It gathers the
// branch and the rooms of each member, counts the pages in a dry run, then writes a line per
// subordinate system followed by its rooms, and closes with the totals of P.
void clsExportPrintExcelBook::BuildSystemSummary(std::int32_t Season, clsSeriesSet& SeriesSet,
                                                 const std::vector<std::int32_t>& RoomIDs, std::int32_t FirstRow,
                                                 std::int32_t LastRow, bool& Flushed)
{
    const clsSeriesSets& systems = *ProjectModel::Current().SeriesSets;
    const clsRooms& rooms = *ProjectModel::Current().Rooms;
    clsSeriesSet& P = SeriesSet;
    const bool root = P.ID() == 1;
    const PrintHours& cooling = m_printHours[0];
    const PrintHours& heating = m_printHours[1];
    // All rows of these pages are read at the peak hour of P, not at their own, so that the
    // figures refer to the same hour as the total row.
    const std::int32_t maxHour = P.LoadMaxTime(Season);
    // A specified heating hour takes precedence over P's winter peak. A result below 1 leaves the
    // heating columns blank.
    const std::int32_t heatingHour = heating.Count > 0 ? heating.Hours[0] : P.LoadMaxTime(3);

    // The branch: P and the systems after it that lie deeper in the tree.
    std::vector<std::shared_ptr<clsSeriesSet>> branch;
    {
        const std::int32_t level = SeriesSetLevel(systems, P);
        bool inside = false;
        // Relies on tree order, in which the descendants of P follow it directly. For P at level 2
        // followed by levels 4, 6, 4 and 2, the first three are taken and the last ends the
        // branch. For the root the level test is skipped and all later systems belong to it.
        for (const auto& system : systems) {
            if (!inside) {
                if (system.get() == &P) {
                    inside = true;
                    branch.push_back(system);
                }
                continue;
            }
            if (!root && SeriesSetLevel(systems, *system) <= level)
                break;
            branch.push_back(system);
        }
        // P is recognised by identity, not by ID; if the collection does not hold this very
        // object, nothing is written and Flushed stays unchanged.
        if (!inside)
            return;
    }

    // The rooms of each system of the branch: the room, its slot and its
    // identical rooms.
    struct Entry
    {
        std::shared_ptr<clsRoom> room;
        std::int32_t slot = 0;
        std::int32_t rows = 0;
    };
    std::vector<std::vector<Entry>> entries(branch.size());
    for (size_t b = 0; b < branch.size(); ++b) {
        const clsSeriesSet& X = *branch[b];
        for (const std::int32_t id : RoomIDs) {
            auto room = rooms.Item(id);
            if (!room)
                continue;
            for (std::int32_t n = 0; n < room->SeriesIndexCount(); ++n) {
                const SeriesIndexData data = room->SeriesIndexData(n);
                if (data.SeriesID != X.ID() && data.SeriesID != P.ID())
                    continue;
                // A slot without load zones gives the room no row, yet it still ends the search:
                // the first matching slot decides.
                if (!data.LoadZones.isEmpty())
                    entries[b].push_back({room, n, identicalRooms(*room)});
                break;
            }
        }
    }

    // First pass: the pages of P.
    std::int32_t pages = 1;
    {
        // This dry run has to make the same page tests and row steps as the writing loop further
        // down. If one is changed without the other, the page total in the headers no longer
        // matches the pages written.
        std::int32_t rows = 0;
        for (size_t b = 0; b < branch.size(); ++b) {
            const bool isP = branch[b].get() == &P;
            // Done for P too, although it has no line of its own, because the writing loop also
            // calls pageTest at the start of each system.
            if (FirstRow + rows > LastRow) {
                ++pages;
                rows = 0;
            }
            if (!isP)
                ++rows;
            for (const Entry& e : entries[b])
                for (std::int32_t k = 0; k < e.rows; ++k) {
                    if (FirstRow + rows > LastRow) {
                        ++pages;
                        rows = 0;
                    }
                    ++rows;
                }
            // The blank row after a system is counted without a page test. If it falls beyond the
            // last row, the test for the next line opens the page, and no page is added when
            // nothing follows.
            if (!isP)
                ++rows;
        }
    }

    const QString title = Season == 1 ? QString::fromUtf16(ReportOf(12)->Sheet)
                                      : BookTitles::AutumnTwin(QString::fromUtf16(ReportOf(12)->Sheet));
    // The root covers the whole building, so its maximum is captioned as the building's and not as
    // a system's.
    const QString maxCaption = root ? QStringLiteral("建物最大") : QStringLiteral("系統最大");
    auto header = [&](std::int32_t page) {
        m_engine->SetField(211, false, title);
        if (!root)
            m_engine->SetField(1, false, QStringLiteral("系統名"));
        m_engine->SetField(2, false, BookTitles::PageTitle(P.Name(), page, pages));
        // Fields 51 to 54 caption the peak columns of the four cooling groups; their hour is added
        // below only if P has a peak.
        for (const int field : {51, 52, 53, 54})
            m_engine->SetField(field, false, maxCaption);
        for (std::int32_t i = 0; i < cooling.Count; ++i)
            for (const int base : {21, 26, 31, 36})
                m_engine->SetField(base + i, false, hourText(cooling.Hours[size_t(i)]));
        if (maxHour > 0)
            for (const int field : {25, 30, 35, 40})
                m_engine->SetField(field, false, hourText(maxHour));
        if (Season == 1) {
            for (const int field : {55, 56, 57})
                m_engine->SetField(field, false, heating.Count > 0 ? QStringLiteral("指定時刻") : maxCaption);
            if (heatingHour > 0)
                for (const int field : {58, 59, 60})
                    m_engine->SetField(field, false, hourText(heatingHour));
        }
    };
    // The load fields of a row (Base 60: a body row, 110: the total row) read
    // through Hour(h) which sets the cursor of the loads being read.
    auto coolingFields = [&](int Base, auto&& At, auto&& Values, double Area) {
        // At(hour) moves the cursor and Values() then reads the four loads there, in that order.
        // The field is Base + 1 + 5 * g + i: for Base 60, the third load (g = 2) at the second
        // hour (i = 1) goes to field 72.
        for (std::int32_t i = 0; i < cooling.Count; ++i) {
            At(cooling.Hours[size_t(i)]);
            const auto v = Values();
            for (int g = 0; g < 4; ++g)
                m_engine->SetField(Base + 1 + 5 * g + i, true, v[size_t(g)]);
        }
        if (maxHour < 1)
            return;
        At(maxHour);
        const auto v = Values();
        // The value at the peak takes the fifth field of each group: 65, 70, 75 and 80 for a body
        // row, 115 to 130 for the total row.
        for (int g = 0; g < 4; ++g)
            m_engine->SetField(Base + 5 + 5 * g, true, v[size_t(g)]);
        // Only the fourth value, the total load, is related to the area, and only at the peak
        // hour.
        if (Area > 0)
            m_engine->SetField(Base + 21, true, modUtilityMath::RoundOff(v[3] / Area, 0));
    };
    // The heating columns have no place for the first of the four values, so v[0] is not printed.
    // With Base 90 the others go to 91 to 93 and the load per area to 94.
    auto heatingFields = [&](int Base, auto&& At, auto&& Values, double Area) {
        if (heatingHour < 1)
            return;
        At(heatingHour);
        const auto v = Values();
        m_engine->SetField(Base + 1, true, v[1]);
        m_engine->SetField(Base + 2, true, v[2]);
        m_engine->SetField(Base + 3, true, v[3]);
        if (Area > 0)
            m_engine->SetField(Base + 4, true, modUtilityMath::RoundOff(v[3] / Area, 0));
    };
    // Returns a reader that keeps a reference to the load and fetches the values anew at each
    // call, so it follows the cursor. The order of the four values must agree with roomValues,
    // since the same field writers serve both.
    auto systemValues = [](clsSeriesSetLoad& load) {
        return [&load] {
            return std::array<double, 4>{load.RoomInnerTotal(1), load.RoomInnerTotal(3), load.FreshAir(3),
                                         load.TotalLoad(3)};
        };
    };
    // Loads of a system: season Season, or 3 for the heating columns.
    auto systemLoads = [&](clsSeriesSet& X, int CoolBase, int HeatBase, bool Cooling, bool Heating) {
        // The season is set here because the field writers only move the hour. Cooling comes first
        // and heating then switches the same load object to season 3.
        clsSeriesSetLoad& load = X.SeriesSetLoad();
        if (Cooling) {
            load.SetActiveSeasonID(Season);
            coolingFields(CoolBase, [&](std::int32_t h) { load.SetActiveTime(h); }, systemValues(load), X.RoomSpace());
        }
        if (Heating) {
            load.SetActiveSeasonID(3);
            heatingFields(HeatBase, [&](std::int32_t h) { load.SetActiveTime(h); }, systemValues(load), X.RoomSpace());
        }
    };

    // The page left by the previous system is already written; the old body rows have to be
    // cleared from the new one before this system fills it.
    if (Flushed) {
        m_engine->NewPage();
        clearBody(*m_engine, 11, 99, LastRow - FirstRow + 1);
    }
    std::int32_t page = 1;
    bool notePending = true;
    header(page);
    m_engine->SetRowOffset(0);
    // Called before each system and each room row. It changes the page when the next row would lie
    // beyond the last one, and writes the header on the first row of a follow-on page; the first
    // page has its header already.
    auto pageTest = [&] {
        if (FirstRow + m_engine->RowOffset() > LastRow) {
            m_engine->FlushPage();
            m_engine->NewPage();
            clearBody(*m_engine, 11, 99, LastRow - FirstRow + 1);
            ++page;
        }
        if (m_engine->RowOffset() == 0 && page >= 2) {
            notePending = true;
            header(page);
        }
    };
    auto next = [&] { m_engine->SetRowOffset(m_engine->RowOffset() + 1); };

    for (size_t b = 0; b < branch.size(); ++b) {
        clsSeriesSet& X = *branch[b];
        const bool isP = &X == &P;
        pageTest();
        // P gets no line of its own: its name stands in the header and its values in the total
        // row.
        if (!isP) {
            m_engine->SetField(11, true, QString());
            m_engine->SetField(12, true, QStringLiteral("系統"));
            m_engine->SetField(13, true, X.Name());
            m_engine->SetField(14, true, X.RoomSpace());
            m_engine->SetField(15, true, X.RoomVolume());
            m_engine->SetField(16, true, X.RoomHumanCount());
            m_engine->SetField(17, true, X.FreshAirValue());
            // The values of X are read at P's hours, so both X and P must have a peak in the
            // season concerned. The heating part is limited to the summer sheet.
            systemLoads(X, 60, 90, X.LoadMaxTime(Season) >= 1 && maxHour >= 1,
                        Season == 1 && X.LoadMaxTime(3) >= 1 && P.LoadMaxTime(3) >= 1);
            next();
        }
        for (const Entry& e : entries[b]) {
            clsRoom& room = *e.room;
            clsRoomLoad& load = *room.RoomLoad();
            const double area = modUtilityMath::ValDouble(room.Space());
            const bool split = room.SeriesIndexCount() >= 2;
            // Supplies the same four loads in the same order as systemValues, but from the room's
            // load.
            auto roomValues = [&load] {
                return std::array<double, 4>{double(load.RoomInnerTotal(1)), double(load.RoomInnerTotal(3)),
                                             double(load.FreshAir(3)), double(load.TotalLoad(3))};
            };
            for (std::int32_t k = 0; k < e.rows; ++k) {
                pageTest();
                m_engine->SetField(11, true, room.FloorName());
                m_engine->SetField(12, true, room.Number());
                m_engine->SetField(13, true, split ? room.Name() + QStringLiteral("＊") : room.Name());
                // The mark stays on each split room, while the note is written once until pageTest
                // starts another page.
                if (split && notePending) {
                    m_engine->SetField(4, false, SplitRoomNote);
                    notePending = false;
                }
                m_engine->SetField(14, true, room.Space());
                m_engine->SetField(15, true, room.Volume());
                m_engine->SetField(16, true, room.RoomHumanCount());
                m_engine->SetField(17, true, room.FreshAirVolume(1));
                // The loads are printed only if the system of this line and the room's slot both
                // have a peak in the season; otherwise the row shows the room data alone. The slot
                // must be selected before the season and hours are read.
                if (X.LoadMaxTime(Season) >= 1 && room.LoadMaxTime(e.slot, Season) >= 1) {
                    load.SetActiveSeriesIndex(e.slot);
                    load.SetActiveSeasonID(Season);
                    coolingFields(60, [&](std::int32_t h) { load.SetActiveTime(h); }, roomValues, area);
                }
                if (Season == 1 && X.LoadMaxTime(3) >= 1 && room.LoadMaxTime(e.slot, 3) >= 1) {
                    load.SetActiveSeriesIndex(e.slot);
                    load.SetActiveSeasonID(3);
                    heatingFields(90, [&](std::int32_t h) { load.SetActiveTime(h); }, roomValues, area);
                }
                next();
            }
        }
        // Leaves a blank row after each subordinate system, as counted in the dry run; the rooms
        // of P itself are not followed by one.
        if (!isP)
            next();
    }

    // The total row on the last page.
    m_engine->SetRowOffset(0);
    // Written after the loop, when the page buffer holds the last page, so earlier pages carry no
    // total.
    m_engine->SetField(3, false, QStringLiteral("合　計"));
    m_engine->SetField(101, false, P.RoomSpace());
    m_engine->SetField(102, false, P.RoomVolume());
    m_engine->SetField(103, false, P.RoomHumanCount());
    m_engine->SetField(104, false, P.FreshAirValue());
    // The total row uses the same writers as the body with other bases: cooling values go to
    // fields 111 to 131, heating values to 141 to 144.
    systemLoads(P, 110, 140, maxHour >= 1, Season == 1 && P.LoadMaxTime(3) >= 1);
    m_engine->FlushPage();
    Flushed = true;
}
