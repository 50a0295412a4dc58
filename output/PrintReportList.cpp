/*
 * Decides which numbered reports can be output and keeps their ticks. ReadFacts reduces the model
 * and the document tables to a Facts record, Availability turns that into one flag per report, and
 * ApplyAvailability greys and unticks items accordingly. SetTicked and TickAll then respect the
 * grey state, and Entries turns the ticks into page counts. Kinds count from 1 but the arrays from
 * 0, so kind 10 stands at index 9.
 */
#include "output/PrintReportList.h"

#include "data/clsDataDocument.h"
#include "model/WallTypeID.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "platform/DaoRecordset.h"

#include <algorithm>

namespace {

// Whether a document table holds a row whose Order is 0 or more.
bool hasOrderedRow(const DaoRecordset& Table)
{
    if (Table.IsNothing())
        return false;
    DaoRecordset rs = Table.Clone();
    // Seek searches the index selected beforehand, so this call has to come first.
    rs.SetIndex(QStringLiteral("Order"));
    rs.Seek(QStringLiteral(">="), {DaoValue(0)});
    const bool found = !rs.NoMatch() && !rs.Eof();
    rs.Close();
    return found;
}

} // namespace

// The position of a caption fixes its kind: "熱負荷計算書" at index 9 is kind 10. Moving one means
// changing the numbers in Availability and Entries as well.
const std::array<QString, PrintReportList::KindCount>& PrintReportList::Captions()
{
    static const std::array<QString, KindCount> captions = {
        QStringLiteral("表紙"),
        QStringLiteral("建物方位"),
        QStringLiteral("窓ガラス・壁体負荷"),
        QStringLiteral("窓ガラス日射負荷"),
        QStringLiteral("ガラス面日照面積率SGの算定"),
        QStringLiteral("窓ガラス一覧"),
        QStringLiteral("庇一覧"),
        QStringLiteral("外壁一覧"),
        QStringLiteral("内壁一覧"),
        QStringLiteral("熱負荷計算書"),
        QStringLiteral("２４時刻熱負荷計算書"),
        QStringLiteral("熱負荷集計表"),
        QStringLiteral("室負荷一覧"),
        QStringLiteral("気象データ"),
        QStringLiteral("共通室内条件"),
        QStringLiteral("室登録"),
        QStringLiteral("室登録一覧 室寸法等"),
        QStringLiteral("室登録一覧 照明等"),
        QStringLiteral("室登録一覧 機器等"),
        QStringLiteral("室登録一覧 壁体"),
        QStringLiteral("すきま風扉開閉窓面積法"),
        QStringLiteral("屋内データ 人体発生熱"),
        QStringLiteral("屋内データ 非空調室条件 隣室温度差係数"),
        QStringLiteral("屋内データ 非空調室条件 隣室温度"),
        QStringLiteral("屋内データ 室内発熱スケジュール"),
    };
    return captions;
}

PrintReportList::Facts PrintReportList::ReadFacts(const clsRooms* Rooms, const clsWalls* Walls,
                                                  clsDataDocument* Document, const clsIndoorHeatSchedules* Schedules)
{
    Facts f;
    if (Walls)
        for (const auto& wall : *Walls)
            if (wall && wall->WallTypeID() >= WallTypeFirst && wall->WallTypeID() <= WallTypeLast)
                f.CatalogueKind[std::size_t(wall->WallTypeID())] = true;
    if (Rooms) {
        // Counts all rooms, selected for printing or not; the Selected facts below come only from
        // rooms with PrintSelect set.
        f.RoomCount = Rooms->Count();
        for (const auto& room : Rooms->ItemEnum()) {
            if (!room || !room->PrintSelect())
                continue;
            f.AnyRoomSelected = true;
            // Read before the walls are looked at, so a selected room without walls still
            // contributes this fact.
            if (const auto& condition = room->RoomCondition(); condition && condition->DraftCalcTypeID() == 2)
                f.SelectedDoorOpening = true;
            if (!room->RoomWalls())
                continue;
            for (const auto& entry : room->RoomWalls()->ItemEnum()) {
                if (!entry)
                    continue;
                // Tested ahead of the wall lookup, so a nonzero GlassRoofID counts even when the
                // entry has no wall.
                if (entry->GlassRoofID() != 0)
                    f.SelectedEaves = true;
                // An entry whose construction is gone counts for nothing.
                const auto wall = entry->WallID() != 0 && Walls ? Walls->Item(entry->WallID()) : nullptr;
                if (!wall)
                    continue;
                f.SelectedWall = true;
                if (wall->WallTypeID() == WallTypeWindowGlass)
                    f.SelectedGlass = true;
            }
        }
    }
    if (Document) {
        f.HumanHeatRows = hasOrderedRow(Document->rs人体発生熱);
        f.AdjoiningCoefficientRows = hasOrderedRow(Document->rs非空調室条件_隣室温度差係数);
        f.AdjoiningTempRows = hasOrderedRow(Document->rs非空調室条件_隣室温度);
    }
    f.Schedules = Schedules && Schedules->Count() > 0;
    return f;
}

std::array<bool, PrintReportList::KindCount> PrintReportList::Availability(const Facts& F)
{
    const auto& k = F.CatalogueKind;
    const bool rooms = F.RoomCount > 0 && F.AnyRoomSelected;
    std::array<bool, KindCount> a{};
    a[0] = a[1] = a[13] = a[14] = true;
    a[2] = F.SelectedWall;
    a[3] = F.SelectedGlass;
    a[4] = F.SelectedEaves;
    // This and the next three reports depend on the wall catalogue alone, not on the selected
    // rooms. One wall of a listed WallTypeID is enough.
    a[5] = k[2];
    a[6] = k[1];
    a[7] = k[3] || k[4] || k[5];
    a[8] = k[6] || k[7] || k[8] || k[9];
    // These numbers are kinds, unlike the indexes used on the surrounding lines: kind 16 sets
    // a[15].
    for (int kind : {10, 11, 12, 13, 16, 17, 18, 19, 20})
        a[std::size_t(kind - 1)] = rooms;
    a[20] = F.RoomCount > 0 && F.SelectedDoorOpening;
    a[21] = F.HumanHeatRows;
    a[22] = F.AdjoiningCoefficientRows;
    a[23] = F.AdjoiningTempRows;
    a[24] = F.Schedules;
    return a;
}

bool PrintReportList::ApplyAvailability(const std::array<bool, KindCount>& Available)
{
    bool cleared = false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The result is true only if a tick was really lost. A report that becomes available again
        // loses its grey state but does not get its tick back.
        if (!Available[i] && m_items[i].Ticked) {
            m_items[i].Ticked = false;
            cleared = true;
        }
        m_items[i].Greyed = !Available[i];
    }
    return cleared;
}

bool PrintReportList::SetTicked(int Kind, bool Ticked)
{
    if (Kind < 1 || Kind > KindCount)
        return false;
    Item& item = m_items[std::size_t(Kind - 1)];
    // A request to tick a greyed item is treated as unticking it. The result tells whether the
    // tick changed, not whether the request was granted.
    const bool value = Ticked && !item.Greyed;
    if (item.Ticked == value)
        return false;
    item.Ticked = value;
    return true;
}

void PrintReportList::TickAll()
{
    // Greyed items are actively unticked, so no greyed item is ticked afterwards.
    for (Item& item : m_items)
        item.Ticked = !item.Greyed;
}

void PrintReportList::ClearAll()
{
    for (Item& item : m_items)
        item.Ticked = false;
}

int PrintReportList::TickedCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return i.Ticked; }));
}

int PrintReportList::GreyedCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return i.Greyed; }));
}

PrintItemEntries PrintReportList::Entries(int RoomCount, bool Autumn) const
{
    PrintItemEntries entries{};
    for (int i = 0; i < KindCount; ++i) {
        const int kind = i + 1;
        PrintItemEntry& e = entries[std::size_t(i)];
        // Kind is filled in for unticked reports too; only their Count stays 0.
        e.Kind = kind;
        if (!m_items[std::size_t(i)].Ticked)
            continue;
        // These three kinds are counted per room and doubled with Autumn: 3 rooms give 3 pages, or
        // 6 with Autumn. With 0 rooms the product is 0, and max raises it to 1 so that a ticked
        // report does not look like one left out.
        if (kind == 10 || kind == 11 || kind == 16)
            e.Count = std::max(1, RoomCount * (Autumn ? 2 : 1));
        else
            e.Count = 1;
    }
    return entries;
}
