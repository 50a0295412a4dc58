// The collectors of the envelope sheets: which entries merge, which stay
// apart, the order of the records, the ground K of winter, and the missing
// construction reported with its room and entry.
#include "model/clsRoomTestModel.h"

#include "calc/LoadConditionSource.h"
#include "calc/clsLoadConditionData.h"
#include "output/book/BookError.h"
#include "output/book/clsExportPrintExcelBook.h"

#include <gtest/gtest.h>

namespace {

using Book = clsExportPrintExcelBook;

// Builds rooms and constructions in the test model and hands them straight to the book's
// collectors, so no book is printed here. A collector walks the selected rooms, folds equal
// entries into one record and sorts the records; the tests then check them by position.
class EnvelopeCollectors : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m.file.opened()); }

    // Gives each call a construction with an ID of its own, even under a repeated name, and the
    // same K in all three seasons. Seasons count from 1 here but from 0 in the records: what is
    // set for season 3 comes back as K[2].
    int addConstruction(int kind, const QString& name, const QString& k = QStringLiteral("1.5"))
    {
        auto w = m.walls->NewItem();
        w->SetWallTypeID(kind);
        w->SetName(name);
        for (int season = 1; season <= 3; ++season)
            w->SetK(season, k);
        m.walls->Update(w);
        return w->ID();
    }
    // Sets the indoor temperature of season 1 alone, so that two rooms can be made to differ in
    // just that value.
    std::shared_ptr<clsRoom> room(const QString& number, const QString& floor, const QString& summerTemp = "26")
    {
        auto r = m.AddRoom(number, QStringLiteral("事務室"), floor);
        r->RoomCondition()->SetRoomTempDB(1, summerTemp);
        return r;
    }
    std::vector<Book::RoomWallItem> walls()
    {
        // Three leftover items and a count of -1 go in, so that a collector that keeps old
        // contents or leaves the count alone is noticed here or in the test's size check.
        std::vector<Book::RoomWallItem> items(3);
        std::int32_t count = -1;
        Book::CollectRoomWalls(*m.rooms, items, count);
        EXPECT_EQ(count, std::int32_t(items.size()));
        return items;
    }

    RoomTestModel m;
};

TEST_F(EnvelopeCollectors, NothingSelectedGivesAnEmptyArray)
{
    const int ow = addConstruction(WallTypeOuterWall, QStringLiteral("OW-01"));
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    RoomTestModel::AddWall(*a, ow, 7);
    room(QStringLiteral("102"), QStringLiteral("1")); // no entries
    // The room with the only entry is taken out of the print and the other room has none, so both
    // ways to an empty result are covered.
    a->SetPrintSelect(false);
    EXPECT_TRUE(walls().empty());
    std::vector<Book::RoomGlassItem> glasses(2);
    std::int32_t count = 5;
    Book::CollectRoomGlasses(*m.rooms, glasses, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(glasses.empty());
}

// Five entries give four records: the S walls of 101 and 102 are equal and merge, 103 differs by
// its 24 degrees, 201 by its floor, and the inner wall is another construction.
TEST_F(EnvelopeCollectors, WallsMergeOnlyWhenEveryValueIsEqual)
{
    const int ow = addConstruction(WallTypeOuterWall, QStringLiteral("OW-01"));
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    auto b = room(QStringLiteral("102"), QStringLiteral("1"));
    auto c = room(QStringLiteral("103"), QStringLiteral("1"), QStringLiteral("24"));
    auto d = room(QStringLiteral("201"), QStringLiteral("2"));
    RoomTestModel::AddWall(*a, m.wallOfKind[WallTypeInnerWall], 3);
    RoomTestModel::AddWall(*a, ow, 7);
    RoomTestModel::AddWall(*b, ow, 7);
    RoomTestModel::AddWall(*c, ow, 7);
    RoomTestModel::AddWall(*d, ow, 7);

    const auto items = walls();
    ASSERT_EQ(items.size(), 4u);
    // Floor 1: the inner wall facing N first, then the two S walls of
    // different summer temperatures; floor 2 last.
    EXPECT_EQ(items[0].WallTypeID, WallTypeInnerWall);
    // A merged record keeps the room and entry of its first member: 101 comes before 102, and the
    // outer wall is the second entry of that room, counted from 1.
    EXPECT_EQ(items[1].RoomID, a->ID());
    EXPECT_EQ(items[1].WallIndex, 2);
    // 26 + 24: the two temperatures stand in separate records.
    EXPECT_DOUBLE_EQ(items[1].RoomTempDB[0] + items[2].RoomTempDB[0], 50.0);
    EXPECT_EQ(items[2].FloorName, QStringLiteral("1"));
    EXPECT_EQ(items[3].FloorName, QStringLiteral("2"));
    EXPECT_EQ(items[3].RoomID, d->ID());
    EXPECT_EQ(items[1].Name, QStringLiteral("OW-01"));
    EXPECT_DOUBLE_EQ(items[1].K[2], 1.5);
}

// Twelve entries give eleven records, since direction 7 on floor 1 occurs in both loops and
// merges. Whole-number floor names sort by value (2 before 10), other names follow and the empty
// name comes last.
TEST_F(EnvelopeCollectors, FloorsAndDirectionsSortInTheSheetsOrder)
{
    const int ow = addConstruction(WallTypeOuterWall, QStringLiteral("OW-01"));
    // A floor name holding a comma stays apart from its look-alike.
    for (const char* floor : {"", "B1", "10", "2", "1,3", "1"})
        RoomTestModel::AddWall(*room(QStringLiteral("x"), QString::fromUtf8(floor)), ow, 7);
    auto f = room(QStringLiteral("y"), QStringLiteral("1"));
    for (int direction : {0, 1, 2, 10, 3, 7})
        RoomTestModel::AddWall(*f, ow, direction);

    QStringList got;
    for (const auto& item : walls())
        got << item.FloorName + QLatin1Char('/') + QString::number(item.DirectionID);
    EXPECT_EQ(got.join(QLatin1Char(' ')),
              QStringLiteral("1/3 1/7 1/10 1/2 1/1 1/0 2/7 10/7 1,3/7 B1/7 /7"));
}

TEST_F(EnvelopeCollectors, GroundEntriesWithoutGroundTemperatureTakeKFromTheSoil)
{
    const int under = addConstruction(WallTypeUndergroundWall, QStringLiteral("UW-01"), QStringLiteral("3.0"));
    const int slab = addConstruction(WallTypeSlabOnGrade, QStringLiteral("FG-01"), QStringLiteral("3.0"));
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    RoomTestModel::AddWall(*a, under, 3);
    // Same wall and direction as the entry above; the ground temperature ID alone keeps the two
    // apart and leaves this one its stored K of 3.0.
    RoomTestModel::AddWall(*a, under, 3)->SetGroundTempID(5);
    RoomTestModel::AddWall(*a, slab, 2);

    // Without the run's calculation inputs the ground K cannot be had.
    EXPECT_THROW(walls(), BookError);

    LoadConditionSource source;
    // The 1.5 stored here is the factor in both formulas checked below.
    source.GeneralItems.insert(402, QStringLiteral("1.5"));
    clsLoadConditionData snapshot(source);
    m.rooms->SetLoadConditionData(&snapshot);
    const auto items = walls();
    // The rooms were given a bare pointer to the local snapshot, so it is taken back before the
    // size check, which can end the test early.
    m.rooms->SetLoadConditionData(nullptr);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Name, QStringLiteral("UW-01"));
    EXPECT_EQ(items[0].GroundTempID, 0);
    EXPECT_DOUBLE_EQ(items[0].K[2], 2.27); // 0.88 × 1.5 + 0.95
    EXPECT_DOUBLE_EQ(items[0].K[0], 3.0);
    EXPECT_EQ(items[1].GroundTempID, 5);
    EXPECT_DOUBLE_EQ(items[1].K[2], 3.0);
    EXPECT_EQ(items[2].Name, QStringLiteral("FG-01"));
    EXPECT_DOUBLE_EQ(items[2].K[2], 1.34); // 0.41 × 1.5 + 0.72
}

TEST_F(EnvelopeCollectors, GlassesAndEaves)
{
    const int clear = addConstruction(WallTypeWindowGlass, QStringLiteral("G-01"));
    // Same name as the construction above, but another ID and blind state, so the two must not
    // merge.
    const int blind = addConstruction(WallTypeWindowGlass, QStringLiteral("G-01"));
    m.walls->Item(clear)->SetBlindState(1, false);
    m.walls->Item(blind)->SetBlindState(1, true);
    const int eaves = addConstruction(WallTypeEaves, QStringLiteral("EV-01"));
    const int ow = addConstruction(WallTypeOuterWall, QStringLiteral("OW-01"));
    auto a = room(QStringLiteral("101"), QStringLiteral("1"));
    auto b = room(QStringLiteral("102"), QStringLiteral("1"));
    RoomTestModel::AddWall(*a, ow, 7);
    RoomTestModel::AddWall(*a, clear, 7);
    RoomTestModel::AddWall(*a, blind, 7);
    RoomTestModel::AddWall(*a, clear, 9)->SetGlassRoofID(eaves);
    RoomTestModel::AddWall(*b, clear, 5)->SetGlassRoofID(eaves);
    RoomTestModel::AddWall(*b, clear, 9)->SetGlassRoofID(eaves);

    std::vector<Book::RoomGlassItem> glasses;
    std::int32_t count = 0;
    Book::CollectRoomGlasses(*m.rooms, glasses, count);
    // Five glass entries give four records, the two on direction 9 under the eaves being equal;
    // the outer wall is left out.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(glasses[0].DirectionID, 5);
    EXPECT_EQ(glasses[0].EavesName, QStringLiteral("EV-01"));
    EXPECT_EQ(glasses[0].RoomID, b->ID());
    // Facing S: the glass with its blind used in summer first.
    EXPECT_EQ(glasses[1].WallID, blind);
    EXPECT_EQ(glasses[2].WallID, clear);
    EXPECT_EQ(glasses[2].EavesName, QString());
    EXPECT_EQ(glasses[3].DirectionID, 9);
    EXPECT_EQ(glasses[3].RoomID, a->ID());
    // The index counts the outer wall too, so the third glass of the room is entry 4.
    EXPECT_EQ(glasses[3].WallIndex, 4);

    // Here only the pair of eaves and direction counts: three shaded windows give two records, and
    // the windows without eaves give none.
    std::vector<Book::GlassEavesItem> shaded;
    Book::CollectGlassEaves(*m.rooms, shaded, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(shaded[0].DirectionID, 5);
    EXPECT_EQ(shaded[0].RoomID, b->ID());
    EXPECT_EQ(shaded[1].DirectionID, 9);
    EXPECT_EQ(shaded[1].RoomID, a->ID());
    EXPECT_EQ(shaded[1].GlassRoofID, eaves);
}

TEST_F(EnvelopeCollectors, AMissingConstructionNamesTheRoomAndTheEntry)
{
    const int ow = addConstruction(WallTypeOuterWall, QStringLiteral("OW-01"));
    auto a = room(QStringLiteral("101"), QStringLiteral("2F"));
    RoomTestModel::AddWall(*a, ow, 7);
    // No construction has this ID. The entry is the second of its room, which is the number the
    // message must give.
    RoomTestModel::AddWall(*a, 99999, 7);
    try {
        walls();
        FAIL() << "no error";
    } catch (const BookError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("室 '2F 101 事務室' の 2 番目の壁体の構造体 (ID 99999) が見つかりません。"));
    }
}

} // namespace
