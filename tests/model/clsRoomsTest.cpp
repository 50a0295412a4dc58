#include "model/clsRooms.h"

#include "clsRoomTestModel.h"
#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "platform/DaoRecordset.h"

#include <QSignalSpy>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using Room = std::shared_ptr<clsRoom>;

std::vector<QString> numbers(const clsRooms& rooms)
{
    std::vector<QString> out;
    for (const Room& r : rooms)
        out.push_back(r->Number());
    return out;
}

// (ID, Order, Name) of the room rows of 室管理 in display order.
struct Row
{
    int id, order;
    QString name;
    friend bool operator==(const Row&, const Row&) = default;
};

std::vector<Row> roomRows(clsDataDocument& doc)
{
    std::vector<Row> rows;
    DaoRecordset rs = doc.rs室管理.Clone();
    rs.SetIndex(u"Order"_s);
    rs.Seek(u">="_s, 2);
    if (!rs.NoMatch())
        for (; !rs.Eof() && rs[u"DataTypeID"_s].ToLong() == 2; rs.MoveNext())
            rows.push_back({rs[u"ID"_s].ToLong(), rs[u"Order"_s].ToLong(), rs[u"Name"_s].ToText()});
    return rows;
}

bool hasRoomRow(clsDataDocument& doc, int id)
{
    DaoRecordset rs = doc.rs室.Clone();
    rs.SetIndex(u"Main"_s);
    rs.Seek(u"="_s, id);
    const bool found = !rs.NoMatch();
    rs.Close();
    return found;
}

class RoomsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(model.file.opened()); }
    clsDataAccess& access() { return model.file.document().DataAccess(); }

    RoomTestModel model;
    clsRooms& rooms = *model.rooms;
};

TEST_F(RoomsTest, NewRoomsGetIDsRowsAndEvents)
{
    QSignalSpy created(&rooms, &clsRooms::CreateItem);
    rooms.SetSeriesLoadCalcNeedFlag(false);
    const Room a = rooms.NewItem();
    EXPECT_EQ(a->Parent(), &rooms);
    EXPECT_TRUE(a->LoadCalcNeedFlag());
    a->SetNumber(u"101"_s);
    a->SetName(u"事務室"_s);
    EXPECT_TRUE(rooms.Update(a, -1, -1));
    const int id = a->ID();
    EXPECT_GT(id, model.SecondTemplateID()); // one numbering with the templates
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0).at(0).toInt(), id);
    EXPECT_TRUE(rooms.SeriesLoadCalcNeedFlag());
    EXPECT_EQ(rooms.Item(id), a);
    EXPECT_EQ(rooms.ItemByIndex(1), a);
    EXPECT_EQ(rooms.Item(12345), nullptr);
    EXPECT_THROW(rooms.ItemByIndex(2), std::out_of_range);
    EXPECT_THROW(rooms.ItemByIndex(0), std::out_of_range);
    EXPECT_EQ(roomRows(model.file.document()), (std::vector<Row>{{id, 0, u"101 事務室"_s}}));

    // New rooms go in front of Before, else behind After, else at the end.
    const Room b = model.AddRoom(u"102"_s);
    const Room c = rooms.NewItem();
    c->SetNumber(u"103"_s);
    rooms.Update(c, b->ID(), -1);
    const Room d = rooms.NewItem();
    d->SetNumber(u"104"_s);
    rooms.Update(d, -1, a->ID());
    const Room e = rooms.NewItem();
    e->SetNumber(u"105"_s);
    rooms.Update(e, 99999, -1); // an unknown neighbour counts as none
    EXPECT_EQ(numbers(rooms), (std::vector<QString>{u"101"_s, u"104"_s, u"103"_s, u"102"_s, u"105"_s}));
}

TEST_F(RoomsTest, UpdateOfRoomsWithAnID)
{
    for (const char* n : {"1", "2", "3"})
        model.AddRoom(QString::fromUtf8(n));
    const int id2 = rooms.ItemByIndex(2)->ID();
    const int id3 = rooms.ItemByIndex(3)->ID();
    QSignalSpy updated(&rooms, &clsRooms::UpdateItem);
    QSignalSpy created(&rooms, &clsRooms::CreateItem);

    struct Case
    {
        const char* name;
        std::function<Room()> room;
        int before, after;
        std::vector<QString> order;
        bool result;
    };
    const Case cases[] = {
        {"the stored object itself stays in place", [&] { return rooms.Item(id2); }, id3 + 100, -1,
         {u"1"_s, u"2"_s, u"3"_s}, false},
        {"a copy takes the place of the stored room", [&] {
             auto copy = rooms.Item(id2)->Clone();
             copy->SetNumber(u"2b"_s);
             return copy;
         }, -1, -1, {u"1"_s, u"2b"_s, u"3"_s}, false},
        {"an unknown Before counts as none", [&] {
             auto copy = rooms.Item(id2)->Clone();
             copy->SetNumber(u"2c"_s);
             return copy;
         }, 4242, -1, {u"1"_s, u"2c"_s, u"3"_s}, false},
        {"a copy moves in front of Before", [&] { return rooms.Item(id3)->Clone(); }, rooms.ItemByIndex(1)->ID(), -1,
         {u"3"_s, u"1"_s, u"2c"_s}, false},
        {"a room with an ID no room has is added at the end", [&] {
             auto r = rooms.NewItem();
             r->SetID(777);
             r->SetNumber(u"X"_s);
             return r;
         }, -1, -1, {u"3"_s, u"1"_s, u"2c"_s, u"X"_s}, false},
    };
    for (const Case& c : cases) {
        updated.clear();
        const Room r = c.room();
        EXPECT_EQ(rooms.Update(r, c.before, c.after), c.result) << c.name;
        EXPECT_EQ(numbers(rooms), c.order) << c.name;
        ASSERT_EQ(updated.count(), 1) << c.name;
        EXPECT_EQ(updated.at(0).at(0).toInt(), r->ID()) << c.name;
        EXPECT_EQ(rooms.Item(r->ID()), r) << c.name;
    }
    EXPECT_EQ(created.count(), 0);
    EXPECT_EQ(roomRows(model.file.document()).size(), 3u); // no row for ID 777
}

TEST_F(RoomsTest, UpdateSavesAChangedRoomOnlyInAnUnmodifiedDocument)
{
    const Room room = model.AddRoom(u"1"_s);
    access().SetModified(false);
    room->SetName(u"first"_s);
    rooms.Update(room);
    EXPECT_TRUE(access().Modified());
    EXPECT_FALSE(room->Changed());
    DaoRecordset rs = model.file.document().rs室.Clone();
    rs.SetIndex(u"Main"_s);
    rs.Seek(u"="_s, room->ID());
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs[u"Name"_s].ToText(), u"first"_s);
    rs.Close();

    // Already modified: nothing is written until the collection saves.
    room->SetName(u"second"_s);
    rooms.Update(room);
    EXPECT_TRUE(room->Changed());
    rs = model.file.document().rs室.Clone();
    rs.SetIndex(u"Main"_s);
    rs.Seek(u"="_s, room->ID());
    EXPECT_EQ(rs[u"Name"_s].ToText(), u"first"_s);
    rs.Close();
}

TEST_F(RoomsTest, ManagementNameIsCutTo255AnsiBytes)
{
    const QString number = QString(100, u'番');  // 200 bytes
    const QString name = QString(60, u'a');      // + 1 blank + 60 bytes
    const Room room = model.AddRoom(number, name);
    const QString expected = number + u' ' + QString(54, u'a');
    EXPECT_EQ(roomRows(model.file.document()).front().name, expected);
    room->SetName(u"b"_s + name);
    rooms.Save();
    EXPECT_EQ(roomRows(model.file.document()).front().name, number + u" b"_s + QString(53, u'a'));
}

TEST_F(RoomsTest, RemoveDeletesTheRoomAndItsLinks)
{
    const Room perimeter = model.AddRoom(u"P"_s);
    const Room interior = model.AddRoom(u"I"_s);
    const Room other = model.AddRoom(u"O"_s);
    interior->SetDirHeatStoreZoneID(2);
    interior->SetDirHeatStorePerimeterRoomIDs(QString::number(perimeter->ID()));
    other->SetDirHeatStorePerimeterRoomIDs(QString::number(interior->ID()));
    rooms.Save();
    model.commons->SetLoadCalcNeedFlag(false);
    interior->SetLoadCalcNeedFlag(false);
    other->SetLoadCalcNeedFlag(false);
    rooms.SetSeriesLoadCalcNeedFlag(false);
    QSignalSpy removed(&rooms, &clsRooms::RemoveItem);

    const int id = perimeter->ID();
    rooms.Remove(id);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), id);
    EXPECT_EQ(rooms.Item(id), nullptr);
    EXPECT_EQ(rooms.Count(), 2);
    EXPECT_TRUE(rooms.SeriesLoadCalcNeedFlag());
    EXPECT_FALSE(hasRoomRow(model.file.document(), id));
    EXPECT_EQ(perimeter->RoomLoad(), nullptr);
    // The interior room no longer points at a room that is gone, and must be
    // computed again; a link to another room stays.
    EXPECT_EQ(interior->DirHeatStorePerimeterRoomIDs(), QString());
    EXPECT_TRUE(interior->LoadCalcNeedFlag());
    EXPECT_EQ(other->DirHeatStorePerimeterRoomIDs(), QString::number(interior->ID()));
    EXPECT_FALSE(other->LoadCalcNeedFlag());

    // Its 室管理 row stays until the collection saves.
    EXPECT_EQ(roomRows(model.file.document()).size(), 3u);
    rooms.Save();
    const std::vector<Row> rows = roomRows(model.file.document());
    EXPECT_EQ(rows, (std::vector<Row>{{interior->ID(), 1, u"I "_s}, {other->ID(), 2, u"O "_s}}));

    EXPECT_THROW(rooms.Remove(id), std::out_of_range);
}

TEST_F(RoomsTest, RemoveClearsALinkWrittenWithBlanks)
{
    const Room perimeter = model.AddRoom(u"P"_s);
    const Room interior = model.AddRoom(u"I"_s);
    interior->SetDirHeatStorePerimeterRoomIDs(u" "_s + QString::number(perimeter->ID()) + u" "_s);
    rooms.Remove(perimeter->ID());
    EXPECT_EQ(interior->DirHeatStorePerimeterRoomIDs(), QString());
}

TEST_F(RoomsTest, SaveRenumbersAndDeletesRowsOfRemovedRooms)
{
    std::vector<int> ids;
    for (const char* n : {"A", "B", "C", "D"})
        ids.push_back(model.AddRoom(QString::fromUtf8(n))->ID());
    rooms.Save();
    // A room taken out of the collection by other means than Remove still
    // loses its rows at the next save.
    rooms.Remove(ids[0]);
    rooms.Clear();
    for (int id : {ids[3], ids[1]}) {
        auto r = rooms.NewItem();
        r->SetID(id);
        r->Load();
        rooms.Update(r);
    }
    rooms.Save();
    EXPECT_EQ(roomRows(model.file.document()),
              (std::vector<Row>{{ids[3], 1, u"D "_s}, {ids[1], 2, u"B "_s}}));
    for (int id : {ids[0], ids[2]})
        EXPECT_FALSE(hasRoomRow(model.file.document(), id)) << id;
    for (int id : {ids[1], ids[3]})
        EXPECT_TRUE(hasRoomRow(model.file.document(), id)) << id;
}

TEST_F(RoomsTest, SystemsFlagIsStoredAsGeneralItem2)
{
    struct Case
    {
        const char* stored;
        bool expected;
    };
    for (const Case c : {Case{nullptr, true}, Case{"", true}, Case{"0", false}, Case{"1", true}, Case{"0.0", false}}) {
        {
            clsDocumentGeneral general;
            if (c.stored)
                general.SetValueText(gdiSeriesLoadCalcNeed, QString::fromUtf8(c.stored));
        }
        if (!c.stored) {
            DaoRecordset rs = model.file.document().rs一般データ.Clone();
            rs.SetIndex(u"Main"_s);
            rs.Seek(u"="_s, int(gdiSeriesLoadCalcNeed));
            if (!rs.NoMatch())
                rs.Delete();
            rs.Close();
        }
        rooms.SetSeriesLoadCalcNeedFlag(!c.expected);
        rooms.Load();
        EXPECT_EQ(rooms.SeriesLoadCalcNeedFlag(), c.expected) << (c.stored ? c.stored : "missing");
    }
    rooms.SetSeriesLoadCalcNeedFlag(false);
    rooms.Save();
    EXPECT_EQ(clsDocumentGeneral().ValueText(gdiSeriesLoadCalcNeed), u"0"_s);
    rooms.SetSeriesLoadCalcNeedFlag(true);
    rooms.Save();
    EXPECT_EQ(clsDocumentGeneral().ValueText(gdiSeriesLoadCalcNeed), u"1"_s);
}

TEST_F(RoomsTest, LoadRebuildsTheCollectionInDocumentOrder)
{
    for (const char* n : {"3", "1", "2"})
        model.AddRoom(QString::fromUtf8(n));
    ASSERT_TRUE(model.SaveAndReopen());
    EXPECT_EQ(numbers(*model.rooms), (std::vector<QString>{u"3"_s, u"1"_s, u"2"_s}));
    for (const Room& r : *model.rooms) {
        EXPECT_EQ(r->Parent(), model.rooms.get());
        EXPECT_FALSE(r->Changed());
        EXPECT_TRUE(r->PrintSelect());
    }
}

TEST_F(RoomsTest, UniqueNumbersAndLookUpByNumber)
{
    model.AddRoom(u"101"_s);
    model.AddRoom(u"102"_s);
    const Room lab = model.AddRoom(u"Lab-a"_s);
    model.AddRoom(u"室９"_s);
    struct Case
    {
        QString asked, unique;
    };
    const Case cases[] = {
        {u"101"_s, u"103"_s},
        {u"100"_s, u"100"_s},
        {u"LAB-A"_s, u"LAB-A2"_s},
        {u"室９"_s, u"室１０"_s},
        {u" 102 "_s, u" 103 "_s}, // found through its trimmed form; the result is not trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(rooms.GetUniqueNumber(c.asked), c.unique) << c.asked.toStdString();

    int id = -1;
    QString found = u"x"_s;
    EXPECT_TRUE(rooms.FindNumber(u" lab-A "_s, id, found));
    EXPECT_EQ(id, lab->ID());
    EXPECT_EQ(found, u"Lab-a"_s);
    EXPECT_EQ(rooms.ItemByNumber(u"LAB-A"_s), lab);
    EXPECT_FALSE(rooms.FindNumber(u"ｌａｂ-a"_s, id, found)); // full-width letters are not folded
    EXPECT_EQ(id, 0);
    EXPECT_EQ(found, QString());
}

TEST(clsRooms, CompareFloorName)
{
    struct Case
    {
        QString a, b;
        int expected;
    };
    const Case cases[] = {
        {u"2"_s, u"10"_s, -1},     // numbers by value
        {u"10"_s, u"2"_s, 1},
        {u" 2 "_s, u"2.0"_s, 0},
        {u"-1"_s, u"1"_s, -1},
        {u"1e1"_s, u"9"_s, 1},
        {u"B1"_s, u"1"_s, 1},      // a number comes first
        {u"1"_s, u"RF"_s, -1},
        {u""_s, u"RF"_s, 1},       // empty names last
        {u"RF"_s, u""_s, -1},
        {u" "_s, u"RF"_s, 1},
        {u"RF"_s, u"RF"_s, 0},
        {u"B1"_s, u"RF"_s, -1},    // character codes
        {u"rf"_s, u"RF"_s, 1},
        {u"1F"_s, u"2F"_s, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsRooms::CompareFloorName(c.a, c.b), c.expected) << c.a.toStdString() << " / " << c.b.toStdString();
}

TEST_F(RoomsTest, SortedByFloorAndNumber)
{
    EXPECT_TRUE(rooms.GetSortedIDs().empty());
    struct R
    {
        const char* floor;
        const char* number;
    };
    std::map<int, QString> label;
    for (const R r : {R{"1", "102"}, R{"1", "101"}, R{"2", "1"}, R{"", "9"}, R{"RF", "1"}, R{"B1", "1"},
                      R{"10", "5"}, R{"1", "10"}, R{"1", "9"}}) {
        const Room room = model.AddRoom(QString::fromUtf8(r.number), QString(), QString::fromUtf8(r.floor));
        label[room->ID()] = QString::fromUtf8(r.floor) + u'/' + QString::fromUtf8(r.number);
    }
    std::vector<QString> sorted;
    for (int id : rooms.GetSortedIDs())
        sorted.push_back(label[id]);
    EXPECT_EQ(sorted, (std::vector<QString>{u"1/10"_s, u"1/101"_s, u"1/102"_s, u"1/9"_s, u"2/1"_s, u"10/5"_s,
                                            u"B1/1"_s, u"RF/1"_s, u"/9"_s}));
}

// A room reads as flagged through its own flag, its condition's or its
// template's; the collection counts and sets them.
TEST_F(RoomsTest, RecalculationFlags)
{
    const Room own = model.AddRoom(u"own"_s);
    const Room condition = model.AddRoom(u"condition"_s);
    const Room viaTemplate = model.AddRoom(u"template"_s);
    const Room clear = model.AddRoom(u"clear"_s);
    viaTemplate->SetConditionClassID(model.SecondTemplateID());
    rooms.SetLoadCalcNeedFlag(false);
    model.commons->SetLoadCalcNeedFlag(false);
    EXPECT_EQ(rooms.LoadCalcNeedCount(), 0);

    own->SetLoadCalcNeedFlag(true);
    condition->RoomCondition()->SetLoadCalcNeedFlag(true);
    model.commons->Item(model.SecondTemplateID())->RoomCondition()->SetLoadCalcNeedFlag(true);
    EXPECT_EQ(rooms.LoadCalcNeedCount(), 3);
    EXPECT_FALSE(clear->LoadCalcNeedFlag());

    // Setting the first template's flag counts for every room linked to it.
    model.commons->Item(model.FirstTemplateID())->RoomCondition()->SetLoadCalcNeedFlag(true);
    EXPECT_EQ(rooms.LoadCalcNeedCount(), 4);
    model.commons->SetLoadCalcNeedFlag(false);

    rooms.SetLoadCalcNeedFlag(false);
    EXPECT_EQ(rooms.LoadCalcNeedCount(), 0);
    EXPECT_FALSE(condition->RoomCondition()->LoadCalcNeedFlag());

    // A new sensible-heat factor flags every room; the same one does not.
    rooms.SetInnerSHIncreaseCoefficient(1, 1.1);
    EXPECT_EQ(rooms.LoadCalcNeedCount(), 4);
    rooms.SetLoadCalcNeedFlag(false);
    rooms.SetInnerSHIncreaseCoefficient(1, 1.1);
    rooms.SetInnerSHIncreaseCoefficient(2, 0);
    EXPECT_EQ(rooms.LoadCalcNeedCount(), 0);
    EXPECT_DOUBLE_EQ(rooms.InnerSHIncreaseCoefficient(1), 1.1);
    EXPECT_DOUBLE_EQ(rooms.InnerSHIncreaseCoefficient(2), 0);
    EXPECT_ANY_THROW(rooms.InnerSHIncreaseCoefficient(3));
    EXPECT_ANY_THROW(rooms.SetInnerSHIncreaseCoefficient(0, 1));

    rooms.SetPrintSelect(false);
    for (const Room& r : rooms)
        EXPECT_FALSE(r->PrintSelect());
}

// A change of a stored room marks the systems out of date; a room not yet
// stored does not.
TEST_F(RoomsTest, RoomChangesMarkTheSystems)
{
    const Room stored = model.AddRoom(u"1"_s);
    rooms.SetSeriesLoadCalcNeedFlag(false);
    stored->SetSpace(u"12"_s);
    EXPECT_TRUE(rooms.SeriesLoadCalcNeedFlag());

    rooms.SetSeriesLoadCalcNeedFlag(false);
    const Room fresh = rooms.NewItem();
    fresh->SetSpace(u"12"_s);
    EXPECT_FALSE(rooms.SeriesLoadCalcNeedFlag());
    stored->SetName(u"only the name"_s);
    EXPECT_FALSE(rooms.SeriesLoadCalcNeedFlag());
}

TEST(clsRooms, NewItemWithoutTemplates)
{
    clsRooms rooms;
    const Room room = rooms.NewItem();
    EXPECT_EQ(room->ConditionClassID(), 0);
    EXPECT_EQ(room->Parent(), &rooms);
}

TEST_F(RoomsTest, NewItemFallsBackToTheFirstTemplate)
{
    model.commons->Remove(model.FirstTemplateID());
    const Room room = rooms.NewItem();
    EXPECT_EQ(room->ConditionClassID(), model.commons->ItemByIndex(1)->ID());
    EXPECT_NE(room->RoomCondition()->Common(), nullptr);
}

} // namespace
