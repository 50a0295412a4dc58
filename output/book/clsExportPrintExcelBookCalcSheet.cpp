// Report kinds 10 and 11: the heat-load calculation sheet (熱負荷計算書) and
// the 24-hour sheet (２４時刻熱負荷計算書), a page per room chosen for printing
// and system slot of the room, ten rooms to a copy of the model sheet. The
// pages of one slot of the calculation sheet are laid out by
// CalcSheetSlotWriter; the 24-hour page is filled here.
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsHeatCalcFunctions.h"
#include "calc/clsRoomLoad.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataDocument.h"
#include "data/modUtilityMath.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "output/book/BookError.h"
#include "output/book/BookTitles.h"
#include "output/book/CalcSheetSlotWriter.h"
#include "output/book/PrintBookListener.h"

#include <QCoreApplication>

namespace {

// Gives the rooms of the current project model and raises BookError 91 when none are loaded, so
// callers need no null check. perRoomSheets does not go through it because there a missing
// collection simply means no rooms to print.
clsRooms& rooms()
{
    clsRooms* rooms = ProjectModel::Current().Rooms.get();
    if (!rooms)
        throw BookError(91, QStringLiteral("室が読み込まれていません。"));
    return *rooms;
}

// A design-table value as the sheet shows it: a text holding a number as the
// number, so that the cell's format applies; Null blank.
QVariant designValue(const DaoValue& value)
{
    const QVariant shown = clsExportPrintExcelBook::tableValue(value, true);
    // A text of blanks only becomes an invalid QVariant. The hourly loops in Set24HourOutdoorRows
    // test for an empty text, and blanks left in the cell would pass that test and be calculated
    // as 0.
    if (shown.typeId() == QMetaType::QString && shown.toString().trimmed().isEmpty())
        return QVariant();
    return shown;
}

} // namespace

bool clsExportPrintExcelBook::buildCalcSheetEntry(std::int32_t Kind, bool Selected)
{
    if (Kind == 10)
        PrintCalculationSheet(Selected);
    else if (Kind == 11)
        Print24HourSheet(Selected);
    else
        return false;
    // Also the answer for an entry that is not selected: it was handled, as its model sheets have
    // been deleted.
    return true;
}

QString clsExportPrintExcelBook::seriesName(std::int32_t SeriesID)
{
    const clsSeriesSets* sets = ProjectModel::Current().SeriesSets.get();
    // An ID that the collection does not hold and a model without any systems both end in an empty
    // name, so the page still prints.
    const auto set = sets ? sets->Item(SeriesID) : nullptr;
    return set ? set->Name() : QString();
}

// Printed and OnCopy describe the state before the room is placed. The caller raises both after
// the room's slots are filled, and this method itself only puts OnCopy back to 0 when a copy is
// full.
void clsExportPrintExcelBook::nextRoomPlace(const QString& Model, std::int32_t Printed, std::int32_t& OnCopy,
                                            const std::function<void()>& ClearRepeats)
{
    // With 10 rooms to a copy, room 11 arrives with Printed 10 and OnCopy 10 and starts a new
    // copy. Room 12 arrives with 11 and 1 and stays on it, and the copy's name then runs from 11 -
    // 1 + 1 = 11 to 12.
    if (Printed > 0 && OnCopy < m_roomsPerSheet) {
        m_engine->NewPage();
        // Comes after NewPage so that it empties the repeated fields of the new page and not those
        // of the page just filled.
        ClearRepeats();
        const QString name = BookTitles::RoomCopyName(Model, Printed - OnCopy + 1, Printed + 1);
        m_book->RenameSheet(m_book->IndexOf(m_engine->CurrentSheet()->Name()), name);
        m_listener->CurrentPrintTitleChange(name);
        return;
    }
    if (OnCopy > 0) {
        m_engine->EndSheet();
        OnCopy = 0;
    }
    const int model = m_book->IndexOf(Model);
    if (model < 0)
        throw BookError(9, QStringLiteral("シート '%1' がありません。").arg(Model));
    // Each further copy goes behind the one just ended, which keeps the copies in room order;
    // placed behind the model they would stand in reverse. This relies on CurrentSheet still
    // giving the ended sheet after EndSheet.
    const int after = Printed == 0 ? model : m_book->IndexOf(m_engine->CurrentSheet()->Name());
    const int copy = m_book->CopySheet(model, after);
    const QString name = BookTitles::RoomCopyName(Model, Printed + 1, Printed + 1);
    // The rename has to come before BeginSheet, which finds the sheet by its new name. First and
    // last room are the same here; the range grows as nextRoomPlace adds rooms.
    m_book->RenameSheet(copy, name);
    m_engine->BeginSheet(name);
}

void clsExportPrintExcelBook::perRoomSheets(const QString& Title, const std::function<void()>& ClearRepeats,
                                            const std::function<void(std::int32_t, clsRoom&, std::int32_t)>& Slot)
{
    const QString autumnTitle = BookTitles::AutumnTwin(Title);
    // Without a loaded model there are no rooms to print.
    clsRooms* collection = ProjectModel::Current().Rooms.get();
    // The passes walk this list of IDs rather than the collection, because pending events are
    // processed between rooms. Each room is looked up again afterwards, and an ID that no longer
    // gives a room is skipped.
    std::vector<std::int32_t> ids;
    for (const auto& room : collection ? collection->ItemEnum() : std::vector<std::shared_ptr<clsRoom>>())
        ids.push_back(room->ID());

    int lastPassPrinted = 0;
    for (std::int32_t pass = 1; pass <= 2 && !ids.empty(); ++pass) {
        if (pass == 2 && !AutumnSwitch)
            break;
        const QString title = pass == 1 ? Title : autumnTitle;
        int printed = 0;
        int onSheet = 0;
        for (std::int32_t id : ids) {
            QCoreApplication::processEvents();
            const std::shared_ptr<clsRoom> room = collection->Item(id);
            if (!room || !room->PrintSelect())
                continue;
            // The break leaves the room loop only, so a copy already begun is still ended below.
            if (cancelRequested())
                break;
            // Progress moves before the slots are looked at, so a chosen room without any system
            // counts as well.
            advance();
            std::vector<std::int32_t> slotList;
            // Keeps the 0-based slot positions and not the system IDs, since Slot needs the
            // position to read the room's data. Slots with the SeriesIDs 5, 0 and 7 give the list
            // 0, 2.
            for (std::int32_t j = 0; j < room->SeriesIndexCount(); ++j)
                if (room->SeriesIndexData(j).SeriesID != 0)
                    slotList.push_back(j);
            // A room whose load goes to no system has nothing to show.
            if (slotList.empty())
                continue;

            nextRoomPlace(title, printed, onSheet, ClearRepeats);
            bool first = true;
            for (std::int32_t j : slotList) {
                // nextRoomPlace has already begun the page of the first slot; another NewPage
                // there would add a page too many.
                if (!first) {
                    m_engine->NewPage();
                    ClearRepeats();
                }
                first = false;
                Slot(pass, *room, j);
            }
            // Both counters go by room and not by page: a room with three slots fills three pages
            // but takes one place on the copy.
            ++printed;
            ++onSheet;
        }
        // nextRoomPlace ends a copy only when the next one begins, so the last copy of a pass is
        // ended here.
        if (printed > 0)
            m_engine->EndSheet();
        lastPassPrinted = printed;
    }

    // The model sheets may go only now, because every copy is made from them. The autumn twin is
    // deleted here with the autumn switch off, too.
    if (lastPassPrinted > 0) {
        deleteSheet(Title);
        deleteSheet(autumnTitle);
        return;
    }
    m_engine->BeginSheet(Title);
    m_engine->FlushPage();
    m_engine->EndSheet();
    if (AutumnSwitch) {
        m_engine->BeginSheet(autumnTitle);
        m_engine->FlushPage();
        m_engine->EndSheet();
    } else {
        deleteSheet(autumnTitle);
    }
}

// Hands the writer the document's data and the print hours once, then lets perRoomSheets call it
// for each slot. The twin's name is not passed on, as perRoomSheets works it out from the title.
void clsExportPrintExcelBook::PrintCalculationSheet(bool Selected)
{
    QString title, twin;
    if (!modelSheets(10, Selected, title, twin))
        return;
    CalcSheetSlotWriter::Inputs inputs;
    inputs.Engine = m_engine.get();
    inputs.Rooms = ProjectModel::Current().Rooms.get();
    inputs.Walls = ProjectModel::Current().Walls.get();
    inputs.DirectionNames = &m_directionNames;
    // Only the first Count places of Hours are filled; the rest of the fixed array must not reach
    // the writer.
    for (int n = 0; n < m_printHours[0].Count; ++n)
        inputs.CoolingHours.push_back(m_printHours[0].Hours[size_t(n)]);
    for (int n = 0; n < m_printHours[1].Count; ++n)
        inputs.HeatingHours.push_back(m_printHours[1].Hours[size_t(n)]);
    CalcSheetSlotWriter writer(inputs);
    perRoomSheets(
        title, [this] { CalcSheetSlotWriter::ClearRepeats(*m_engine); },
        [&](std::int32_t season, clsRoom& room, std::int32_t slot) {
            // Tested here and not before the walk, so that a run without a room to print still
            // gets its empty page instead of this error.
            if (!inputs.Walls)
                throw BookError(91, QStringLiteral("構造体が読み込まれていません。"));
            const SeriesIndexData data = room.SeriesIndexData(slot);
            writer.Write(season, room, slot, data.LoadZones, data.SeriesID, seriesName(data.SeriesID));
        });
}

void clsExportPrintExcelBook::Print24HourSheet(bool Selected)
{
    QString title, twin;
    if (!modelSheets(11, Selected, title, twin))
        return;
    perRoomSheets(
        title,
        [this] {
            // Offsets 1 to 23 are the columns of hours 2 to 24. Without this, a room that fills
            // only one of the two blocks would show the previous room's hours in the other.
            for (int column = 1; column <= 23; ++column) {
                m_engine->ClearFields(100, 117, 0, column);
                m_engine->ClearFields(200, 217, 0, column);
            }
        },
        [this](std::int32_t pass, clsRoom& room, std::int32_t slot) {
            const SeriesIndexData data = room.SeriesIndexData(slot);
            Build24HourPage(pass, room, slot, data.LoadZones, data.SeriesID, seriesName(data.SeriesID));
        });
}

// Fills and flushes one page: room data first, then the outdoor rows, then the hourly loads. The
// zone list decides which parts of the room belong to this slot, and rows of parts outside it show
// 0.
void clsExportPrintExcelBook::Build24HourPage(std::int32_t Pass, clsRoom& Room, std::int32_t Slot,
                                              const QString& ZoneList, std::int32_t SeriesID,
                                              const QString& SystemName)
{
    const clsWalls* walls = ProjectModel::Current().Walls.get();
    if (!walls)
        throw BookError(91, QStringLiteral("構造体が読み込まれていません。"));
    const CalcSheetSlotWriter::SlotParts parts = CalcSheetSlotWriter::Classify(Room, ZoneList, *walls);
    const bool anyRoomPart = !parts.Glass.empty() || !parts.Outer.empty() || !parts.Inner.empty() || parts.Internal;
    clsRoomLoad& load = *Room.RoomLoad();
    // The load object answers for its active slot, season and hour. The slot is set here, season
    // and hour in the block below, and a figure read before all three are set would belong to
    // another state.
    load.SetActiveSeriesIndex(Slot);
    const clsRoomCondition& condition = *Room.RoomCondition();
    const std::int32_t type = condition.AirConditioningTypeID();
    // Only the summer pass carries the season 3 figures; in the autumn pass fields 41 to 46 are
    // written as empty texts.
    const bool summer = Pass == 1;
    const bool exchanger = condition.HeatExchangeAppStateID() == 1;
    BookPageEngine& engine = *m_engine;
    auto set = [&](int field, const QVariant& value) { engine.SetField(field, true, value); };

    QString name = Room.Name();
    if (Room.SeriesIndexCount() >= 2)
        name += QStringLiteral(" (その%1)").arg(Slot);
    set(1, Room.Number());
    set(2, name);
    // perRoomSheets skips only the ID 0, so a negative one can arrive here; its page gets no
    // system name.
    if (SeriesID >= 0)
        set(3, SystemName);
    set(5, Room.FloorName());
    set(6, modUtilityMath::ValDouble(Room.Space()));
    set(7, Room.FloorHeight());
    set(8, Room.CeilingHeight());
    set(9, Room.Volume());
    set(10, StoredWholeNumber(Room.IdenticalRooms()));
    set(21, condition.AirConditioningTime(1));
    set(22, condition.AirConditioningTime(2));
    set(31, condition.RoomTempDB(Pass));
    set(32, condition.RoomTempRH(Pass));
    set(33, condition.RoomTempX(Pass));
    set(34, exchanger ? condition.HeatExchangeRate(1, 1) : QString());
    set(35, exchanger ? condition.HeatExchangeRate(1, 2) : QString());
    set(36, rooms().InnerSHIncreaseCoefficient(1));
    set(41, summer ? condition.RoomTempDB(3) : QString());
    set(42, summer ? condition.RoomTempRH(3) : QString());
    set(43, summer ? condition.RoomTempX(3) : QString());
    set(44, summer && exchanger ? condition.HeatExchangeRate(2, 1) : QString());
    set(45, summer && exchanger ? condition.HeatExchangeRate(2, 2) : QString());
    set(46, summer ? QVariant(rooms().InnerSHIncreaseCoefficient(2)) : QVariant(QString()));

    Set24HourOutdoorRows(Pass, Room);
    engine.SetColumnOffset(0);

    // One block of hourly rows from Base for the season.
    auto block = [&](int base, std::int32_t season) {
        // Hour h goes h - 1 columns to the right, so a peak at hour 14 is written as ★14 at offset
        // 13. Rows base + 1 and base + 2 are left alone, as they hold the outdoor values already
        // written.
        load.SetActiveSeasonID(season);
        const std::int32_t peak = Room.LoadMaxTime(Slot, season);
        for (std::int32_t h = 1; h <= 24; ++h) {
            engine.SetColumnOffset(h - 1);
            load.SetActiveTime(h);
            set(base, h == peak ? QStringLiteral("★%1").arg(h) : QString::number(h));
            set(base + 3, parts.Glass.empty() ? 0 : load.WallLoad(1));
            set(base + 4, parts.Outer.empty() ? 0 : load.WallLoad(2));
            set(base + 5, parts.Inner.empty() ? 0 : load.WallLoad(3));
            set(base + 6, parts.Internal ? load.Draft(1) : 0);
            set(base + 7, parts.Internal ? load.Draft(2) : 0);
            set(base + 8, parts.Internal ? load.Light() : 0);
            set(base + 9, parts.Internal ? load.Human(1) : 0);
            set(base + 10, parts.Internal ? load.Human(2) : 0);
            set(base + 11, parts.Internal ? load.Appliance(1) : 0);
            set(base + 12, parts.Internal ? load.Appliance(2) : 0);
            set(base + 13, anyRoomPart ? load.InnerTotal(1) : 0);
            set(base + 14, anyRoomPart ? load.InnerTotal(2) : 0);
            set(base + 15, anyRoomPart ? load.RoomInnerTotal(3) : 0);
            set(base + 16, parts.FreshAir ? load.FreshAir(3) : 0);
            set(base + 17, load.TotalLoad(3));
        }
        // The offset stays set in the engine and would shift the fields written next.
        engine.SetColumnOffset(0);
    };
    if (type != 2)
        block(100, Pass);
    // Type 1 leaves out this block and type 2 the first one. A type 2 room in the autumn pass
    // therefore gets neither, and its page is flushed with the room data alone.
    if (summer && type != 1)
        block(200, 3);
    engine.FlushPage();
}

void clsExportPrintExcelBook::Set24HourOutdoorRows(std::int32_t Pass, const clsRoom& Room)
{
    clsDataDocument* document = clsDataDocument::Current();
    if (!document)
        throw BookError(91, QStringLiteral("開いている物件がありません。"));
    const std::int32_t type = Room.RoomCondition()->AirConditioningTypeID();
    // The seeks move the current record of the clone, not that of the recordset the document
    // shares with other code.
    DaoRecordset design = document->rs設計用温湿度時刻別.Clone();
    design.SetIndex(QStringLiteral("Main"));
    auto rows = [&](std::int32_t season, int base) {
        design.Seek(QStringLiteral("="), 0, season, 1);
        // A season without its record leaves the row blank and raises no error.
        if (!design.NoMatch())
            for (std::int32_t h = 1; h <= 24; ++h) {
                m_engine->SetColumnOffset(h - 1);
                m_engine->SetField(base + 1, true, designValue(design.Value(QStringLiteral("Value%1").arg(h))));
            }
        design.Seek(QStringLiteral("="), 0, season, 2);
        if (!design.NoMatch())
            for (std::int32_t h = 1; h <= 24; ++h) {
                m_engine->SetColumnOffset(h - 1);
                // Reads back the temperature the first loop put on the sheet, so the temperature
                // record has to be handled before the humidity record.
                const QVariant t = m_engine->GetField(base + 1, true);
                const QVariant x = designValue(design.Value(QStringLiteral("Value%1").arg(h)));
                // An hour without its temperature or humidity shows no
                // humidity rather than one worked out from a zero; one with
                // more vapour than saturated air shows saturation, as the
                // calculation takes it.
                if (t.toString().isEmpty() || x.toString().isEmpty())
                    continue;
                const double tv = modUtilityMath::ValDouble(t.toString());
                const double xv = modUtilityMath::ValDouble(x.toString());
                const double x0 = m_heatCalc->SaturationBoundedHumidityRatio(tv, xv);
                m_engine->SetField(base + 2, true, m_heatCalc->RelativeHumidity(tv, x0));
            }
    };
    // These conditions must stay the same as those of the load blocks in Build24HourPage, or a
    // block would show outdoor values without loads, or loads without outdoor values.
    if (type != 2)
        rows(Pass, 100);
    if (Pass == 1 && type != 1)
        rows(3, 200);
    m_engine->SetColumnOffset(0);
    design.Close();
}
