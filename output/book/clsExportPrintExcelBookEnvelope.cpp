// The report-book run: the envelope load sheets (kinds 3-5).
//
// - "窓ガラス・壁体負荷" (kind 3): per distinct wall entry of the rooms chosen
//   for printing its K, the indoor temperature and the temperature
//   difference of each hour, for summer (autumn) and, on the summer sheet,
//   winter; a block of three rows per entry.
// - "窓ガラス日射負荷" (kind 4): per distinct window entry its glass data,
//   shading coefficient and, for 5-19時, the sunlit-area ratio of its eaves,
//   the standard solar heat gain and the gain after the eaves correction;
//   the standard gains of shade head every page.
// - "ガラス面日照面積率(SG)の算定" (kind 5): one page per eaves construction
//   and window direction, with a figure of the glass under the eaves, the
//   eaves dimensions and the hourly steps of the sunlit-area ratio.
//
// Each fills its summer sheet and, with the autumn switch on, its autumn
// twin. Hourly values are read from the stored room loads of the room where
// an entry was met first; nothing is recalculated except the eaves' sunlit
// tables, which are not stored.
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsLoadConditionData.h"
#include "calc/clsRoomLoad.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookError.h"
#include "output/book/BookTitles.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Sheet rows taken by one entry on the sheets of kinds 3 and 4. blockPages uses it both to work
// out how many entries fit on a page and to place each block, so it has to agree with the row
// spacing of the sheet's fields.
constexpr int BlockRows = 3;

// The room and wall entry an item was met at; BookError 9 when the room or
// entry has gone (the collectors have just found them).
std::pair<std::shared_ptr<clsRoom>, std::shared_ptr<clsRoomWall>> entryOf(const clsRooms& Rooms, std::int32_t RoomID,
                                                                          std::int32_t WallIndex)
{
    const auto room = Rooms.Item(RoomID);
    const auto entry = room ? room->RoomWalls()->Item(WallIndex) : nullptr;
    // The stored room load is required as well as the room and the entry, because the callers
    // dereference RoomLoad() without a test of their own.
    if (!room || !entry || !room->RoomLoad())
        throw BookError(9, QStringLiteral("室 %1 の壁体 %2 がありません。").arg(RoomID).arg(WallIndex));
    return {room, entry};
}

// A condition as "label：name". A name that already begins with the label's
// words (the shipped entries are named "隣室温度差係数 0.5") gives them
// once: "隣室温度差係数：0.5".
QString labelled(const QString& Label, const QString& Name)
{
    // Both the full-width and the ASCII colon count as a separator after the label.
    auto colon = [](QChar c) { return c == QChar(u'：') || c == QLatin1Char(':'); };
    QString value = Name;
    // The label is only taken off when a space or colon follows it. With the label "隣室温度", the
    // name "隣室温度差 5" therefore stays whole, since the next character is "差". The size test comes
    // first so that at() is never asked for a character past the end.
    if (value.startsWith(Label) && value.size() > Label.size()
        && (value.at(Label.size()).isSpace() || colon(value.at(Label.size())))) {
        QString rest = value.mid(Label.size()).trimmed();
        // A colon can still lead after the trim, as in "隣室温度 ：28"; it is dropped so that the
        // result does not show two colons.
        if (!rest.isEmpty() && colon(rest.at(0)))
            rest = rest.mid(1).trimmed();
        // A name made of nothing but the label and a separator leaves no rest; the whole name is
        // then kept rather than printing an empty value.
        if (!rest.isEmpty())
            value = rest;
    }
    return Label + QChar(u'：') + value;
}

// ID 0 stands for the perimeter calculation, and IDs 1 to 8 pick a depth from the table. The table
// has no 7m step, so ID 7 gives "地中深さ 8m". An ID outside 0 to 8 gives the prefix without a depth.
QString groundText(std::int32_t GroundTempID)
{
    if (GroundTempID == 0)
        return QStringLiteral("外気接周長計算");
    static const char* const depths[8] = {"1m", "2m", "3m", "4m", "5m", "6m", "8m", "10m"};
    QString text = QStringLiteral("地中深さ ");
    if (GroundTempID >= 1 && GroundTempID <= 8)
        text += QString::fromLatin1(depths[GroundTempID - 1]);
    return text;
}

// The figure of the SG sheet: a window under eaves with side walls in
// elevation, the eaves and side walls in section and plan, and the symbols
// of the nine dimensions at the lengths they measure.
QImage glassUnderEavesFigure()
{
    QImage image(760, 540, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background must be filled before anything is
    // drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    // The size is set in pixels, like all coordinates here, so the labels keep their proportion to
    // the drawing whatever the resolution of the device.
    font.setPixelSize(20);
    p.setFont(font);
    const QPen outline(Qt::black, 2);
    const QPen dimension(QColor(40, 40, 160), 1.5);
    // Draws a line with an arrow head at both ends and centres the label in an 80 by 28 box around
    // a separate point. It switches to the dimension pen and leaves a black pen behind, so code
    // that draws outlines afterwards has to set its own pen again.
    auto arrowLine = [&](QPointF a, QPointF b, const QString& label, QPointF at) {
        p.setPen(dimension);
        p.drawLine(a, b);
        // d is 8 pixels along the line and n is 4 pixels across it. For c1, from x 110 to 150, d
        // is (8, 0) and n is (0, 4). The lower bound of 1.0 avoids a division by zero when both
        // ends coincide.
        const QPointF d = (b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y())) * 8;
        const QPointF n(-d.y() / 2, d.x() / 2);
        p.drawLine(a, a + d + n);
        p.drawLine(a, a + d - n);
        p.drawLine(b, b - d + n);
        p.drawLine(b, b - d - n);
        p.setPen(Qt::black);
        p.drawText(QRectF(at.x() - 40, at.y() - 14, 80, 28), Qt::AlignCenter, label);
    };

    // Elevation: wall from x 60 to 440, ground at y 470.
    const double ground = 470, wallTop = 70;
    const double left = 60, right = 440;
    const double winL = 150, winR = 350, winTop = 190, winBottom = 380;
    const double eavesY = 160, finL = 110, finR = 390;
    p.setPen(outline);
    p.setBrush(QColor(235, 235, 235));
    // Later shapes cover earlier ones, so the wall goes first, then the window, then the side
    // walls and the eaves.
    p.drawRect(QRectF(left, wallTop, right - left, ground - wallTop));
    p.setBrush(QColor(190, 225, 250));
    p.drawRect(QRectF(winL, winTop, winR - winL, winBottom - winTop));
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(finL - 8, eavesY, 8, winBottom - eavesY + 20));
    p.drawRect(QRectF(finR, eavesY, 8, winBottom - eavesY + 20));
    p.drawRect(QRectF(finL - 8, eavesY - 12, finR - finL + 16, 12));
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.drawText(QRectF(winL, winTop, winR - winL, winBottom - winTop), Qt::AlignCenter, QStringLiteral("窓"));
    p.drawText(QRectF(left, wallTop + 4, 120, 26), Qt::AlignLeft, QStringLiteral(" 外壁"));
    p.drawLine(QPointF(20, ground), QPointF(480, ground));

    // Widths below the window, heights on the right.
    const double y1 = 420;
    // The three widths join end to end between the inner faces of the side walls: 40 + 200 + 40
    // pixels make up the 280 from finL to finR.
    arrowLine({finL, y1}, {winL, y1}, QStringLiteral("c1"), {(finL + winL) / 2, y1 + 18});
    arrowLine({winL, y1}, {winR, y1}, QStringLiteral("bo"), {(winL + winR) / 2, y1 + 18});
    arrowLine({winR, y1}, {finR, y1}, QStringLiteral("c2"), {(winR + finR) / 2, y1 + 18});
    // H ends at eavesY, the underside of the eaves; the eaves bar itself is drawn in the 12 pixels
    // above that.
    arrowLine({470, ground}, {470, eavesY}, QStringLiteral("H"), {500, (ground + eavesY) / 2});
    arrowLine({410, ground}, {410, winBottom}, QStringLiteral("h2"), {425, (ground + winBottom) / 2 - 14});
    arrowLine({winL + 20, winBottom}, {winL + 20, winTop}, QStringLiteral("lo"), {winL + 40, (winBottom + winTop) / 2});

    // Section: wall at x 600, eaves projecting wo to the left.
    const double wallX = 640;
    // The section reuses ground, wallTop and eavesY of the elevation, so its heights line up with
    // the view on the left.
    p.setPen(outline);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(wallX, wallTop, 24, ground - wallTop));
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(wallX - 90, eavesY - 12, 90, 12));
    p.setBrush(Qt::NoBrush);
    arrowLine({wallX - 90, eavesY - 30}, {wallX, eavesY - 30}, QStringLiteral("wo"), {wallX - 45, eavesY - 50});
    p.setPen(Qt::black);
    p.drawText(QRectF(wallX - 110, ground + 6, 160, 26), Qt::AlignCenter, QStringLiteral("断面"));

    // Plan: the side walls projecting vo1 and vo2 from the wall line.
    const double planY = 40;
    p.setPen(outline);
    p.drawLine(QPointF(left, planY), QPointF(right, planY));
    // The two side walls get different lengths, 26 and 16 pixels, so that vo1 and vo2 read as
    // independent dimensions. The longer one ends at y 66, just above the top of the elevation's
    // wall at y 70.
    p.drawLine(QPointF(finL - 4, planY), QPointF(finL - 4, planY + 26));
    p.drawLine(QPointF(finR + 4, planY), QPointF(finR + 4, planY + 16));
    p.setPen(Qt::black);
    p.drawText(QRectF(finL + 6, planY + 2, 60, 24), Qt::AlignLeft, QStringLiteral("vo1"));
    p.drawText(QRectF(finR - 64, planY + 2, 60, 24), Qt::AlignRight, QStringLiteral("vo2"));
    p.drawText(QRectF(right + 4, planY - 12, 60, 24), Qt::AlignLeft, QStringLiteral("平面"));
    return image;
}

} // namespace

// The result tells whether the kind belongs to this group, not whether a sheet was produced: a
// deselected kind 3 still returns true. On false nothing has been done.
bool clsExportPrintExcelBook::buildEnvelopeEntry(std::int32_t Kind, bool Selected)
{
    switch (Kind) {
    case 3:
        PrintGlassWallLoadSheet(Selected);
        return true;
    case 4:
        PrintGlassSolarSheet(Selected);
        return true;
    case 5:
        PrintGlassSGSheet(Selected);
        return true;
    default:
        return false;
    }
}

// Lays Count entries out in blocks over the pages of the summer sheet and then of its autumn twin.
// The caller must already have begun the summer sheet; the twin is begun here. Fill receives the
// season (1 summer, 2 autumn), the entry's index and its position on the page, and writes the
// fields of one block as if it were the first, because the row offset is set beforehand.
void clsExportPrintExcelBook::blockPages(const QString& Summer, const QString& Autumn, int TitleField, int MarkField,
                                         int LastField, std::int32_t Count,
                                         const std::function<void(std::int32_t, std::size_t, int)>& Fill)
{
    int firstRow = 0, markRow = 0, column = 0;
    m_engine->FindField(1, firstRow, column);
    m_engine->FindField(MarkField, markRow, column);
    // Field 1 lies in the first block and MarkField in the last, so their distance gives the
    // capacity: 27 rows apart makes 27 / 3 + 1 = 10 blocks. With 21 entries the page count is (21
    // + 9) / 10 = 3. Both values are kept at 1 or more, which also rules out a division by zero.
    const int perPage = std::max(1, (markRow - firstRow) / BlockRows + 1);
    const int pages = std::max(1, (Count + perPage - 1) / perPage);

    for (std::int32_t s = 1; s <= 2; ++s) {
        if (s == 2) {
            // Without autumn values the twin is deleted instead of being left in the book empty.
            if (!AutumnSwitch) {
                deleteSheet(Autumn);
                break;
            }
            m_engine->BeginSheet(Autumn);
        }
        const QString title = s == 1 ? Summer : Autumn;
        m_engine->SetField(TitleField, false, BookTitles::PageTitle(title, 1, pages));
        int onPage = 0;
        for (std::size_t i = 0; i < std::size_t(Count); ++i) {
            // The page is changed before an entry that no longer fits, not after the last one that
            // did, so a count that exactly fills its pages does not open an empty page at the end.
            if (onPage == perPage) {
                nextBlockPage(perPage, BlockRows, LastField, TitleField, title, pages);
                onPage = 0;
            }
            // The third block of a page, onPage 2, is written 6 rows below the position of its
            // fields.
            m_engine->SetRowOffset(onPage * BlockRows);
            Fill(s, i, onPage);
            ++onPage;
        }
        // The offset of the last block must not stay set on the engine once the entries are done.
        m_engine->SetRowOffset(0);
        m_engine->FlushPage();
        m_engine->EndSheet();
    }
}

void clsExportPrintExcelBook::PrintGlassWallLoadSheet(bool Selected)
{
    QString summer, autumn;
    if (!modelSheets(3, Selected, summer, autumn))
        return;
    // blockPages expects the summer sheet to be open, and the page for an empty list is written to
    // it as well.
    m_engine->BeginSheet(summer);
    const clsRooms* rooms = ProjectModel::Current().Rooms.get();
    std::vector<RoomWallItem> items;
    std::int32_t n = 0;
    if (rooms)
        CollectRoomWalls(*rooms, items, n);
    // Also reached when there is no room collection, since n then stays 0; past this point rooms
    // can be dereferenced. The summer sheet remains as one page with a plain title, and the twin
    // is dropped.
    if (n < 1) {
        m_engine->SetField(80, false, summer);
        deleteSheet(autumn);
        m_engine->FlushPage();
        m_engine->EndSheet();
        return;
    }
    blockPages(summer, autumn, 80, 75, 74, n, [&](std::int32_t s, std::size_t i, int) {
        const RoomWallItem& item = items[i];
        const auto [room, entry] = entryOf(*rooms, item.RoomID, item.WallIndex);
        clsRoomLoad& load = *room->RoomLoad();
        m_engine->SetField(1, true, item.FloorName);
        // Direction 0 means the entry has no direction, and the cell is left empty.
        m_engine->SetField(2, true, item.DirectionID == 0 ? QString() : m_directionNames.value(item.DirectionID));
        m_engine->SetField(3, true, clsWalls::WallTypeName(item.WallTypeID));
        m_engine->SetField(4, true, item.Name);
        QString type;
        // Types 1 to 4 get their Roman numeral appended; another non-zero type prints the words
        // alone.
        if (item.ETDWallTypeID != 0) {
            type = QStringLiteral("壁タイプ");
            if (item.ETDWallTypeID >= 1 && item.ETDWallTypeID <= 4)
                type += QStringLiteral("ⅠⅡⅢⅣ").at(item.ETDWallTypeID - 1);
        }
        // For inner walls and ceilings or floors the condition of the adjoining room replaces the
        // wall type. UnAirConRoomTypeIndex chooses the table, and each table has its own slot in
        // UnAirConRoomID: 0 for the coefficient, 1 for the temperature.
        if (item.WallTypeID == WallTypeInnerWall || item.WallTypeID == WallTypeCeilingFloor) {
            if (item.UnAirConRoomTypeIndex == 0)
                type = labelled(QStringLiteral("隣室温度差係数"), m_adjoiningCoefficientNames.value(item.UnAirConRoomID[0]));
            else
                type = labelled(QStringLiteral("隣室温度"), m_adjoiningTempNames.value(item.UnAirConRoomID[1]));
        } else if (item.WallTypeID == WallTypeUndergroundWall || item.WallTypeID == WallTypeSlabOnGrade) {
            type = groundText(item.GroundTempID);
        }
        m_engine->SetField(10, true, type);
        const bool ground = item.WallTypeID == WallTypeUndergroundWall || item.WallTypeID == WallTypeSlabOnGrade;
        // The hourly values are read through a season and hour cursor on the room's own load
        // object, which others share. The cursor is noted here and put back once the entry has
        // been written.
        const std::int32_t keepSeason = load.ActiveSeasonID();
        const std::int32_t keepTime = load.ActiveTime();
        // Entries in contact with the ground leave the cooling fields 5, 6 and 11 to 34 blank;
        // their winter values are still printed below.
        if (!ground) {
            // K and RoomTempDB are indexed by season less one: 0 summer, 1 autumn, 2 winter.
            m_engine->SetField(5, true, item.K[size_t(s - 1)]);
            m_engine->SetField(6, true, item.RoomTempDB[size_t(s - 1)]);
            load.SetActiveSeasonID(s);
            for (std::int32_t h = 1; h <= 24; ++h) {
                load.SetActiveTime(h);
                // Hours 1 to 24 go to fields 11 to 34.
                m_engine->SetField(10 + h, true, load.WallConductionDetail(*entry).TempDiff);
            }
        }
        // The winter part exists on the summer sheet only. It uses season 3, index 2 of the
        // arrays, and fields 51 to 74 for the hours; 74 is also the last field named to
        // blockPages.
        if (s == 1) {
            m_engine->SetField(41, true, item.K[2]);
            m_engine->SetField(42, true, item.RoomTempDB[2]);
            load.SetActiveSeasonID(3);
            for (std::int32_t h = 1; h <= 24; ++h) {
                load.SetActiveTime(h);
                m_engine->SetField(50 + h, true, load.WallConductionDetail(*entry).TempDiff);
            }
        }
        load.SetActiveSeasonID(keepSeason);
        load.SetActiveTime(keepTime);
    });
}

void clsExportPrintExcelBook::PrintGlassSolarSheet(bool Selected)
{
    QString summer, autumn;
    if (!modelSheets(4, Selected, summer, autumn))
        return;
    m_engine->BeginSheet(summer);
    clsRooms* rooms = ProjectModel::Current().Rooms.get();
    clsWalls* walls = ProjectModel::Current().Walls.get();
    std::vector<RoomGlassItem> items;
    std::int32_t n = 0;
    // Both collections are needed; if either is absent n stays 0, and the early return below
    // protects the later uses of rooms and walls.
    if (rooms && walls)
        CollectRoomGlasses(*rooms, items, n);
    if (n < 1) {
        m_engine->SetField(141, false, summer);
        deleteSheet(autumn);
        m_engine->FlushPage();
        m_engine->EndSheet();
        return;
    }
    const CodeDictionary blinds = modDataConstants::ConstantDictionary(1003);
    const clsLoadConditionData& data = *m_loadConditionData;
    // The EavesSG lookups in the callback read the tables computed here, so this has to run before
    // blockPages.
    walls->CalcEavesSG(data);

    blockPages(summer, autumn, 141, 91, 90, n, [&](std::int32_t s, std::size_t i, int onPage) {
        const RoomGlassItem& item = items[i];
        const auto [room, entry] = entryOf(*rooms, item.RoomID, item.WallIndex);
        const auto glass = walls->Item(item.WallID);
        // The glass is dereferenced throughout the block, so a missing one stops the run with a
        // message naming the room by its number.
        if (!glass)
            throw BookError(9, QStringLiteral("室 %1 の壁体 %2: 窓ガラス %3 がありません。")
                                   .arg(room->Number())
                                   .arg(item.WallIndex)
                                   .arg(item.WallID));
        // Null when the entry has no eaves and also when the eaves ID is not found; in both cases
        // the sunlit-area ratio is printed as 1.0.
        const auto eaves = item.GlassRoofID != 0 ? walls->Item(item.GlassRoofID) : nullptr;
        m_engine->SetField(1, true, item.FloorName);
        m_engine->SetField(2, true, item.DirectionID == 0 ? QString() : m_directionNames.value(item.DirectionID));
        m_engine->SetField(3, true, item.Name);
        m_engine->SetField(4, true, glass->GlassClassName());
        m_engine->SetField(5, true, glass->GlassTypeID() == 1 ? QStringLiteral("透明") : QStringLiteral("反射"));
        // A blind is shown only if it is switched on for this season and the glass has a blind
        // type. Otherwise code 0 is looked up, so the cell takes whatever the dictionary names for
        // it.
        const bool blind = item.BlindState[size_t(s - 1)] && glass->BlindTypeID() != 0;
        m_engine->SetField(6, true, blinds.value(blind ? glass->BlindTypeID() : 0));
        m_engine->SetField(7, true, item.GlassRoofID != 0 ? item.EavesName : QString());
        m_engine->SetField(11, true, modUtilityMath::ValDouble(glass->SC(s)));

        // The direction is used as an index into the eaves and solar-gain tables. Outside 1 to 10
        // the ratio falls back to 1.0 and the standard gain stays blank, while the corrected gain
        // is still read from the room load.
        const bool validDirection = item.DirectionID >= 1 && item.DirectionID <= 10;
        clsRoomLoad& load = *room->RoomLoad();
        const std::int32_t keepSeason = load.ActiveSeasonID();
        const std::int32_t keepTime = load.ActiveTime();
        load.SetActiveSeasonID(s);
        // m is one less than the hour it stands for. For m = 4, which is 5時, the fields are 31, 51
        // and 71 and the load cursor is set to hour 5; m = 18 ends the rows at 45, 65 and 85.
        for (std::int32_t m = 4; m <= 18; ++m) {
            m_engine->SetField(27 + m, true, eaves && validDirection ? eaves->EavesSG(s, item.DirectionID, m).SG : 1.0);
            // Glass type 1 reads the first table and every other type the second. The season is
            // passed counted from 0 here, unlike in EavesSG, which takes s itself.
            if (validDirection)
                m_engine->SetField(47 + m, true, data.GlassSolarGain(glass->GlassTypeID() == 1 ? 1 : 2, s - 1,
                                                                    item.DirectionID, m));
            load.SetActiveTime(m + 1);
            m_engine->SetField(67 + m, true, load.GlassSolarDetail(*entry).Gain);
            // These rows belong to the page head, not to an entry. They are written with the first
            // block because only then is the row offset 0; a later block would put them further
            // down.
            if (onPage == 0) {
                m_engine->SetField(97 + m, true, data.GlassSolarGain(1, s - 1, 1, m));
                m_engine->SetField(117 + m, true, data.GlassSolarGain(2, s - 1, 1, m));
            }
        }
        // The cursor of the shared room load goes back to where it stood before this entry.
        load.SetActiveSeasonID(keepSeason);
        load.SetActiveTime(keepTime);
    });
}

void clsExportPrintExcelBook::PrintGlassSGSheet(bool Selected)
{
    QString summer, autumn;
    if (!modelSheets(5, Selected, summer, autumn))
        return;
    clsRooms* rooms = ProjectModel::Current().Rooms.get();
    clsWalls* walls = ProjectModel::Current().Walls.get();
    std::vector<GlassEavesItem> items;
    std::int32_t n = 0;
    if (rooms && walls)
        CollectGlassEaves(*rooms, items, n);
    // Unlike kinds 3 and 4, an empty list leaves no sheet behind: both are deleted before either
    // has been begun.
    if (n == 0) {
        deleteSheet(summer);
        deleteSheet(autumn);
        return;
    }
    // Must precede the page loop, which reads the sunlit tables through EavesSG.
    walls->CalcEavesSG(*m_loadConditionData);
    // The figure does not depend on the eaves or the season, so it is drawn once and placed on
    // each page.
    const QImage figure = glassUnderEavesFigure();

    for (std::int32_t s = 1; s <= 2; ++s) {
        if (s == 2 && !AutumnSwitch) {
            deleteSheet(autumn);
            break;
        }
        m_engine->BeginSheet(s == 1 ? summer : autumn);
        m_engine->SetRowOffset(0);
        for (std::int32_t j = 0; j < n; ++j) {
            const GlassEavesItem& item = items[size_t(j)];
            // The previous item's page is flushed before a new one is opened; the page of the last
            // item is flushed after the loop.
            if (j > 0) {
                m_engine->FlushPage();
                m_engine->NewPage();
            }
            m_engine->AddFieldPicture(4, figure, figure.width(), figure.height(), true, 0, 0);
            const auto eaves = walls->Item(item.GlassRoofID);
            if (!eaves)
                throw BookError(9, QStringLiteral("庇 %1 がありません。").arg(item.GlassRoofID));
            // Values 1 to 9 of the eaves are held at index 0 to 8, so d[0] is GlassRoofValue(1).
            std::array<double, 9> d{};
            for (std::int32_t k = 1; k <= 9; ++k)
                d[size_t(k - 1)] = modUtilityMath::ValDouble(eaves->GlassRoofValue(k));
            const double width = d[0] + d[1] + d[2];
            m_engine->SetField(1, true, item.EavesName);
            m_engine->SetField(3, true, m_directionNames.value(item.DirectionID));
            // The order is that of fields 11 to 23, not that of the stored values; the sums and
            // differences are derived here. With d[0] = 0.5, d[1] = 2.0 and d[2] = 0.3 the width
            // is 2.8, and fields 14 and 15 receive 2.3 and 2.5.
            const double dims[13] = {width, d[0], d[2], width - d[0], width - d[2], d[3], d[4],
                                     d[3] - d[4], d[1], d[5], d[7], d[8], d[6]};
            for (int i = 0; i < 13; ++i)
                m_engine->SetField(11 + i, true, dims[i]);
            const bool validDirection = item.DirectionID >= 1 && item.DirectionID <= 10;
            // The direction test sits in the loop condition, so a page with a direction outside 1
            // to 10 keeps its figure and dimensions but has no hourly rows.
            for (std::int32_t k = 4; k <= 18 && validDirection; ++k) {
                const EavesSGData r = eaves->EavesSG(s, item.DirectionID, k);
                // The order of this array decides which step lands in which group of fields, so an
                // entry cannot be moved without changing the sheet.
                const double values[11] = {r.TanAzimuth,      r.LeftFinShadow, r.RightFinShadow, r.LeftSunlitWidth,
                                           r.RightSunlitWidth, r.WidthRatio,    r.TanProfile,     r.EavesShadow,
                                           r.SunlitHeight,     r.HeightRatio,   r.SG};
                // Each step has its own group of fields, 20 apart, of which 15 are used: the first
                // runs from 31 to 45 and the last, the ratio itself, from 231 to 245.
                for (int v = 0; v < 11; ++v)
                    m_engine->SetField(27 + 20 * v + k, true, values[v]);
            }
        }
        m_engine->FlushPage();
        m_engine->EndSheet();
    }
}
