/*
 * Exercises how a room and the rows it owns travel between memory and the document's tables: full
 * round trips through a saved and reopened file, the exact text stored in the columns, tolerant
 * reading of bad text, selective saving, and deletion. Tests build rooms through the fixture's
 * model, then either reopen the whole document or go around the room object by reading and writing
 * the tables through cloned recordsets. A value planted that way reaches the room only after Load.
 * Slot lists are compared as text, because the split of a room over its systems also decides how
 * many peak hours are stored.
 */
#include "model/clsRoom.h"

#include "calc/clsRoomLoad.h"
#include "clsRoomTestModel.h"
#include "platform/DaoRecordset.h"

using namespace Qt::StringLiterals;

namespace {

using Room = std::shared_ptr<clsRoom>;

// Renders the slots as "(system, zones)" pairs in slot order. LoadZones is itself a comma list, so
// "(0, 0) (5, 2,14)" reads as two slots: the whole room under system 0, then system 5 serving
// zones 2 and 14.
std::string slotText(const clsRoom& room)
{
    QStringList parts;
    for (int i = 0; i < room.SeriesIndexCount(); ++i) {
        const SeriesIndexData s = room.SeriesIndexData(i);
        parts << u"(%1, %2)"_s.arg(s.SeriesID).arg(s.LoadZones);
    }
    return parts.join(u' ').toStdString();
}

// Counts the rows of one owner by walking the index, and closes the recordset it is given, so
// callers pass a clone rather than the document's own recordset. The walk stops at the first
// foreign owner, which requires "Main" to sort by the owner's column first.
int rowCount(DaoRecordset table, const QString& ownerField, int id)
{
    table.SetIndex(u"Main"_s);
    // With ">=" the seek lands on the owner's first row even when the key has further columns. If
    // the owner has no rows it lands on a later owner or finds nothing, and both give 0.
    table.Seek(u">="_s, id);
    int n = 0;
    if (!table.NoMatch())
        for (; !table.Eof() && table[ownerField].ToLong() == id; table.MoveNext())
            ++n;
    table.Close();
    return n;
}

// The identities of an owner's rows of a table, in the order of "Main".
std::vector<DaoBookmark> rowIdentities(DaoRecordset table, int id)
{
    std::vector<DaoBookmark> rows;
    table.SetIndex(u"Main"_s);
    table.Seek(u">="_s, id);
    // Eof is tested before the field is read, since the last owner's walk runs off the end of the
    // table. Equal bookmarks before and after a save mean the row was updated where it stood, not
    // deleted and added again.
    if (!table.NoMatch())
        for (; !table.Eof() && table[u"RoomID"_s].ToLong() == id; table.MoveNext())
            rows.push_back(table.Bookmark());
    table.Close();
    return rows;
}

// Moves a clone of 室 to the room's row (ASSERT-free: callers test NoMatch).
DaoRecordset roomRow(clsDataDocument& doc, int id)
{
    // The clone has its own current record and index, so seeking here does not move the document's
    // recordset. The caller closes it.
    DaoRecordset rs = doc.rs室.Clone();
    rs.SetIndex(u"Main"_s);
    rs.Seek(u"="_s, id);
    return rs;
}

// Changes one stored column behind the room object's back; the object keeps its old value until
// Load. A missing row fails the test but returns only from this helper, so the calling test
// carries on.
void setRoomField(clsDataDocument& doc, int id, const QString& field, const DaoValue& value)
{
    DaoRecordset rs = roomRow(doc, id);
    ASSERT_FALSE(rs.NoMatch());
    // Edit must come before SetValue, and only Update writes the record; closing without it would
    // drop the change.
    rs.Edit();
    rs.SetValue(field, value);
    rs.Update();
    rs.Close();
}

class RoomDocumentTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running on a document that did not open. The
    // fixture is constructed anew for each test, so no rooms carry over from one test to another.
    void SetUp() override { ASSERT_TRUE(model.file.opened()); }

    // A wall entry of every kind, each field set apart from its default.
    void addEveryKindOfEntry(clsRoom& room)
    {
        // Most numbers derive from the kind, so a field read from the wrong entry or column shows
        // up. Kind 4, for example, gets width "4.5", subtotal "12", space "12.0" and the neighbour
        // IDs 104 and 204.
        for (int kind = WallTypeFirst; kind <= WallTypeLast; ++kind) {
            auto e = room.RoomWalls()->AddNew();
            e->SetWallID(model.wallOfKind[kind]);
            e->SetDirectionID(kind); // 1 to 9: every entry faces a direction
            e->SetGlassRoofID(kind == WallTypeWindowGlass ? model.wallOfKind[WallTypeEaves] : 0);
            e->SetUnAirConRoomTypeIndex(kind == WallTypeInnerWall ? 1 : 0);
            e->SetUnAirConRoomID(0, 100 + kind);
            e->SetUnAirConRoomID(1, 200 + kind);
            e->SetGroundTempID(kind >= WallTypeUndergroundWall ? 3 : 0);
            e->SetOuterWallGlassCalcID(kind == WallTypeOuterWall ? 1 : 2);
            e->SetWidth(u"%1.5"_s.arg(kind));
            e->SetHeight(u"2.7"_s);
            e->SetSpaceSubTotal(u"%1"_s.arg(kind * 3));
            e->SetOuterWallGlassSpace(kind == WallTypeOuterWall ? u"1.25"_s : QString());
            // The trailing ".0" is deliberate input: these quantities are held as text, and "12.0"
            // has to come back as typed, not as "12".
            e->SetSpace(u"%1.0"_s.arg(kind * 3));
        }
    }

    RoomTestModel model;
};

TEST_F(RoomDocumentTest, RoundTripOfEveryFieldAndWallEntry)
{
    const Room room = model.AddRoom(u"101"_s, u"事務室"_s, u"1"_s);
    room->SetSpaceExpression(u"3.6*5"_s);
    room->SetSpace(u"18"_s);
    room->SetCeilingHeight(u"2.7"_s);
    room->SetFloorHeight(u"3.9"_s);
    room->SetIdenticalRooms(u"3"_s);
    room->SetDirHeatStoreZoneID(2);
    room->SetDirHeatStoreDepth(u"6.5"_s);
    room->SetDirHeatStoreAdvanceHour(u"1"_s);
    room->SetDirHeatStorePerimeterRoomIDs(u"44"_s);
    room->SetDirHeatStoreValues({true, 12.5, 3, 0.7, -2, 0.5, 2, 0.25});
    // The template is chosen before one temperature is overridden. The room then holds a value of
    // its own for index 1 and still inherits index 2, and both states are checked after reopening.
    room->SetConditionClassID(model.SecondTemplateID());
    room->RoomCondition()->SetRoomTempDB(1, u"25.5"_s);
    addEveryKindOfEntry(*room);
    room->SetSeriesID(RoomLoadZoneFreshAir, 5);
    room->SetSeriesID(10, 7); // S
    // Hours are addressed by slot, and the slots follow from the systems, so the systems are
    // assigned first. The last slot is addressed through the count to cover the end of the list.
    room->SetLoadMaxTime(0, 1, 15);
    room->SetLoadMaxTime(1, 2, 14);
    room->SetLoadMaxTime(room->SeriesIndexCount() - 1, 3, 8);
    // Cleared after the other setters, so that none of them can leave the flag raised before the
    // save.
    room->SetLoadCalcNeedFlag(false);
    // Taken by value, as a snapshot of the state before saving to compare the reopened room with.
    const clsRoom::Data before = room->GetData();
    const std::string slotsBefore = slotText(*room);
    const int id = room->ID();
    std::vector<clsRoomWall::Data> wallsBefore;
    for (const auto& e : *room->RoomWalls())
        wallsBefore.push_back(e->GetData());

    ASSERT_TRUE(model.SaveAndReopen());
    const Room back = model.rooms->Item(id);
    ASSERT_NE(back, nullptr);
    const clsRoom::Data& d = back->GetData();
    EXPECT_EQ(d.Number, u"101"_s);
    EXPECT_EQ(d.Name, u"事務室"_s);
    EXPECT_EQ(d.FloorName, u"1"_s);
    EXPECT_EQ(d.SpaceExpression, u"3.6*5"_s);
    EXPECT_EQ(d.Space, u"18"_s);
    EXPECT_EQ(d.CeilingHeight, u"2.7"_s);
    EXPECT_EQ(d.FloorHeight, u"3.9"_s);
    // The volume was never set: it is the area times the ceiling height, 18 * 2.7 = 48.6.
    EXPECT_EQ(back->Volume(), u"48.6"_s);
    EXPECT_EQ(d.IdenticalRooms, u"3"_s);
    EXPECT_EQ(d.DirHeatStoreZoneID, 2);
    EXPECT_EQ(d.DirHeatStoreDepth, u"6.5"_s);
    EXPECT_EQ(d.DirHeatStoreAdvanceHour, u"1"_s);
    EXPECT_EQ(d.DirHeatStorePerimeterRoomIDs, u"44"_s);
    EXPECT_EQ(d.DirHeatStoreValues, before.DirHeatStoreValues);
    EXPECT_EQ(d.ConditionClassID, model.SecondTemplateID());
    // The condition must point to the very template object of the reopened document, so the
    // expected pointer is looked up after the reopen.
    EXPECT_EQ(back->RoomCondition()->Common(), model.commons->Item(model.SecondTemplateID())->RoomCondition());
    EXPECT_EQ(back->RoomCondition()->RoomTempDB(1), u"25.5"_s);
    EXPECT_TRUE(back->RoomCondition()->IsInherited(rciRoomTempDB2));
    EXPECT_EQ(d.SeriesIDs, before.SeriesIDs);
    EXPECT_EQ(slotText(*back), slotsBefore);
    EXPECT_EQ(d.LoadMaxTimes, before.LoadMaxTimes);
    EXPECT_FALSE(d.LoadCalcNeedFlag);
    EXPECT_FALSE(back->Changed());
    EXPECT_TRUE(back->PrintSelect());

    ASSERT_EQ(back->RoomWalls()->Count(), int(wallsBefore.size()));
    for (int i = 1; i <= back->RoomWalls()->Count(); ++i) {
        // Entries count from 1 and the vector from 0. Parent is a pointer to the owning
        // collection, which differs after reopening, so it is replaced before the whole structs
        // are compared.
        clsRoomWall::Data expected = wallsBefore[std::size_t(i - 1)];
        expected.Parent = back->RoomWalls().get();
        EXPECT_EQ(back->RoomWalls()->Item(i)->GetData(), expected) << "entry " << i;
    }
}

// Every shape of the slot list survives the document: one slot of the whole
// room, one slot of a single system over split zones, several systems, and
// a room whose zones hold nothing.
TEST_F(RoomDocumentTest, RoundTripOfSlotShapes)
{
    // A named way of assigning systems to zones, together with the slot list it must give both
    // before saving and after reopening.
    struct Shape
    {
        const char* name;
        std::function<void(clsRoom&)> assign;
        const char* slotList;
    };
    const Shape shapes[] = {
        {"whole room", [](clsRoom&) {}, "(2, 0)"},
        {"one system, split zones",
         [](clsRoom& r) {
             // The first call gives the whole room to system 4, and the second withdraws the
             // whole-room assignment while the zones keep 4. One system over split zones yields a
             // single slot, with no leading "(0, 0)".
             r.SetSeriesID(0, 4);
             r.SetSeriesID(0, 0);
         },
         "(4, 2,6,8,14)"},
        {"room and fresh air", [](clsRoom& r) { r.SetSeriesID(14, 5); }, "(0, 0) (2, 1) (5, 14)"},
        {"internal, directions and fresh air",
         [](clsRoom& r) {
             // Zones 2 and 14 go to system 5 and zone 8 to system 7, which leaves only zone 6 with
             // the initial system 2. Behind the whole-room slot, the systems are ordered by their
             // lowest zone.
             r.SetSeriesID(14, 5);
             r.SetSeriesID(2, 5);
             r.SetSeriesID(8, 7);
         },
         "(0, 0) (5, 2,14) (2, 6) (7, 8)"},
        {"nothing assigned",
         [](clsRoom& r) {
             // These are the zones that this room's walls bring into play. With all of them at 0
             // no system is left, yet the room still has one slot, so its hours have a place.
             for (int zone : {2, 6, 8, 14})
                 r.SetSeriesID(zone, 0);
         },
         "(0, 0)"},
    };
    std::vector<int> ids;
    for (const Shape& s : shapes) {
        const Room room = model.AddRoom(QString::fromUtf8(s.name));
        // The two walls face directions 3 and 5, which appear in the expected lists as zones 6 and
        // 8. Without them the zone lists would be shorter.
        RoomTestModel::AddWall(*room, model.wallOfKind[WallTypeOuterWall], 3);
        RoomTestModel::AddWall(*room, model.wallOfKind[WallTypeWindowGlass], 5);
        s.assign(*room);
        // Checked before saving, so that a mismatch after the reopen points to storage and not to
        // the assignment.
        ASSERT_EQ(slotText(*room), s.slotList) << s.name;
        // Neighbouring slots and seasons differ by one hour, so a list shifted by one element is
        // noticed: slot 2 in season 3 holds 15, slot 1 holds 14.
        for (int slot = 0; slot < room->SeriesIndexCount(); ++slot)
            for (int season = 1; season <= 3; ++season)
                room->SetLoadMaxTime(slot, season, 10 + slot + season);
        ids.push_back(room->ID());
    }
    ASSERT_TRUE(model.SaveAndReopen());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Room room = model.rooms->Item(ids[i]);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(slotText(*room), shapes[i].slotList) << shapes[i].name;
        for (int slot = 0; slot < room->SeriesIndexCount(); ++slot)
            for (int season = 1; season <= 3; ++season)
                EXPECT_EQ(room->LoadMaxTime(slot, season), 10 + slot + season) << shapes[i].name;
    }
}

TEST_F(RoomDocumentTest, StoredTextForms)
{
    const Room room = model.AddRoom(u"201"_s);
    // Moving zone 14 to system 5 ends the single-system state: element 0 of the stored list turns
    // to 0, zones 1 to 13 keep 2, and three slots result.
    room->SetSeriesID(14, 5);
    room->SetLoadMaxTime(0, 1, 15);
    room->SetLoadMaxTime(1, 1, 14);
    room->SetLoadMaxTime(2, 1, 16);
    room->Save();
    DaoRecordset rs = roomRow(model.file.document(), room->ID());
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs[u"SeriesIDs"_s].ToText(), u"0,2,2,2,2,2,2,2,2,2,2,2,2,2,5"_s);
    // Each season has a text column of its own, with one hour per slot in slot order. Season 2 was
    // never set and still stores a 0 for each of the three slots.
    EXPECT_EQ(rs[u"LoadMaxTimes1"_s].ToText(), u"15,14,16"_s);
    EXPECT_EQ(rs[u"LoadMaxTimes2"_s].ToText(), u"0,0,0"_s);
    EXPECT_EQ(rs[u"DirHeatStoreValues"_s].ToText(), QString());
    rs.Close();
    EXPECT_EQ(model.AddRoom(u"202"_s)->GetData().SeriesIDs, (std::array<std::int32_t, 15>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
}

// Stored texts that are short, long, empty or damaged read as far as they go.
TEST_F(RoomDocumentTest, ReadingStoredLists)
{
    // Raw column texts and what they must be read as. The number of hours expected equals the
    // number of slots that the system list yields, not the number of hours stored.
    struct Case
    {
        QString seriesIDs, hours;
        const char* slotList;
        std::vector<int> summerHours;
    };
    const Case cases[] = {
        {u""_s, u"7"_s, "(0, 0)", {7}},
        {u"0,2,2,2,2,2,2,2,2,2,2,2,2,2,5"_s, u"15"_s, "(0, 0) (2, 1) (5, 14)", {15, 0, 0}},
        {u"0,2,2,2,2,2,2,2,2,2,2,2,2,2,5,9,9"_s, u"1,2,3,4,5"_s, "(0, 0) (2, 1) (5, 14)", {1, 2, 3}},
        {u"3"_s, u""_s, "(3, 0)", {0}},           // zones 1-14 read 0
        // A damaged element reads 0; system 4 then takes the room without
        // its outdoor air, a slot of its own behind the whole room.
        {u"0,4,x"_s, u"x,9"_s, "(0, 0) (4, 1)", {0, 9}},
    };
    for (const Case& c : cases) {
        const Room room = model.AddRoom(u"300"_s);
        // The row has to be in the table before its columns can be overwritten. It is found by ID,
        // so the number "300" repeating in every pass does not matter.
        room->Save();
        setRoomField(model.file.document(), room->ID(), u"SeriesIDs"_s, c.seriesIDs);
        setRoomField(model.file.document(), room->ID(), u"LoadMaxTimes1"_s, c.hours);
        room->Load();
        EXPECT_EQ(slotText(*room), c.slotList) << c.seriesIDs.toStdString();
        std::vector<int> hours;
        for (int slot = 0; slot < room->SeriesIndexCount(); ++slot)
            hours.push_back(room->LoadMaxTime(slot, 1));
        EXPECT_EQ(hours, c.summerHours) << c.seriesIDs.toStdString();
        // Repairing damaged text while reading does not count as an edit, so the room is not
        // marked for saving.
        EXPECT_FALSE(room->Changed());
    }
}

TEST_F(RoomDocumentTest, LoadKeepsStoredFlagAndComputesVolumeAgain)
{
    const Room room = model.AddRoom(u"401"_s);
    room->SetSpace(u"10"_s);
    room->SetCeilingHeight(u"3"_s);
    room->Save();
    setRoomField(model.file.document(), room->ID(), u"Volume"_s, u"99"_s);
    setRoomField(model.file.document(), room->ID(), u"LoadCalcNeedFlag"_s, false);
    // The flags of the condition and of the shared templates are lowered too, so neither can
    // account for a raised flag after the load.
    room->RoomCondition()->SetLoadCalcNeedFlag(false);
    room->RoomCondition()->Save();
    model.commons->SetLoadCalcNeedFlag(false);
    room->Load();
    // The stored 99 is kept in the data, but the getter returns 10 * 3 = 30 as long as the edit
    // flag is off. Once VolumeEditFlag is set below, the same 99 is returned.
    EXPECT_EQ(room->GetData().Volume, u"99"_s);
    EXPECT_EQ(room->Volume(), u"30"_s); // not entered by hand: computed again
    EXPECT_FALSE(room->LoadCalcNeedFlag());
    EXPECT_FALSE(room->Changed());

    setRoomField(model.file.document(), room->ID(), u"VolumeEditFlag"_s, true);
    room->Load();
    EXPECT_EQ(room->Volume(), u"99"_s);
}

TEST_F(RoomDocumentTest, MissingTemplateLeavesTheConditionUnlinked)
{
    const Room room = model.AddRoom(u"501"_s);
    room->Save();
    // No template has the ID 999. The room keeps the number it read instead of resetting it, and
    // the link to a common condition stays null, so users of Common must expect that.
    setRoomField(model.file.document(), room->ID(), u"ConditionClassID"_s, 999);
    room->Load();
    EXPECT_EQ(room->ConditionClassID(), 999);
    EXPECT_EQ(room->RoomCondition()->Common(), nullptr);
}

TEST_F(RoomDocumentTest, SaveWritesOnlyWhatChanged)
{
    const Room room = model.AddRoom(u"601"_s, u"倉庫"_s);
    RoomTestModel::AddWall(*room, model.wallOfKind[WallTypeInnerWall], 0, u"8"_s);
    room->Save();
    ASSERT_FALSE(room->Changed());
    // The table now says "sentinel" while the room in memory still holds its own name. If the next
    // save rewrote the room's row, the sentinel would be lost.
    setRoomField(model.file.document(), room->ID(), u"Name"_s, u"sentinel"_s);

    // Only the condition is changed, so Save has to look at the parts the room owns even when the
    // room's own fields are unchanged.
    room->RoomCondition()->SetRoomTempDB(1, u"27"_s);
    room->Save();
    DaoRecordset rs = roomRow(model.file.document(), room->ID());
    EXPECT_EQ(rs[u"Name"_s].ToText(), u"sentinel"_s);
    rs.Close();
    DaoRecordset cond = model.file.document().rs室内条件.Clone();
    cond.SetIndex(u"Main"_s);
    cond.Seek(u"="_s, room->ID());
    ASSERT_FALSE(cond.NoMatch());
    EXPECT_EQ(cond[u"RoomTempDB1"_s].ToText(), u"27"_s);
    cond.Close();

    // A room with ID 0 is never written, loaded or deleted.
    clsRoom unsaved;
    unsaved.SetNumber(u"x"_s);
    unsaved.Save();
    unsaved.Load();
    unsaved.Delete();
    EXPECT_EQ(unsaved.Number(), u"x"_s);
    // Delete did nothing here, so the load object is still present; deleting a stored room leaves
    // RoomLoad null.
    EXPECT_NE(unsaved.RoomLoad(), nullptr);
}

TEST_F(RoomDocumentTest, DeleteRemovesEveryRowOfTheRoom)
{
    const Room room = model.AddRoom(u"701"_s);
    const Room other = model.AddRoom(u"702"_s);
    for (const Room& r : {room, other}) {
        RoomTestModel::AddWall(*r, model.wallOfKind[WallTypeOuterWall], 7, u"10"_s);
        RoomTestModel::AddWall(*r, model.wallOfKind[WallTypeWindowGlass], 7, u"2"_s);
        r->Save();
        // A load row is written directly to the table, so the test needs no calculation to have
        // something to delete.
        DaoRecordset loads = model.file.document().rs室負荷.Clone();
        loads.AddNew();
        loads.SetValue(u"RoomID"_s, r->ID());
        loads.SetValue(u"SeriesIndex"_s, 0);
        loads.SetValue(u"SeasonID"_s, 1);
        loads.SetValue(u"Time"_s, 14);
        loads.SetValue(u"InnerTotalSH"_s, 1200);
        loads.Update();
        loads.Close();
    }
    clsDataDocument& doc = model.file.document();
    // Confirms that there are rows to remove; otherwise the zero counts after the deletion would
    // prove nothing.
    ASSERT_EQ(rowCount(doc.rs室壁体.Clone(), u"RoomID"_s, room->ID()), 2);
    ASSERT_EQ(rowCount(doc.rs室負荷.Clone(), u"RoomID"_s, room->ID()), 1);

    room->Delete();
    EXPECT_EQ(rowCount(doc.rs室.Clone(), u"RoomID"_s, room->ID()), 0);
    EXPECT_EQ(rowCount(doc.rs室壁体.Clone(), u"RoomID"_s, room->ID()), 0);
    EXPECT_EQ(rowCount(doc.rs室内条件.Clone(), u"RoomID"_s, room->ID()), 0);
    EXPECT_EQ(rowCount(doc.rs室負荷.Clone(), u"RoomID"_s, room->ID()), 0);
    EXPECT_EQ(room->RoomLoad(), nullptr);
    EXPECT_FALSE(room->Changed());
    // The neighbour's rows stay.
    EXPECT_EQ(rowCount(doc.rs室.Clone(), u"RoomID"_s, other->ID()), 1);
    EXPECT_EQ(rowCount(doc.rs室壁体.Clone(), u"RoomID"_s, other->ID()), 2);
    EXPECT_EQ(rowCount(doc.rs室負荷.Clone(), u"RoomID"_s, other->ID()), 1);
}

// A save rewrites the room's wall, door and window rows in place: rows whose
// key stays keep their identity (a room saved unchanged writes none of
// them), a row whose entry is gone is deleted, a new entry is added, and
// the document reads back what was saved.
TEST_F(RoomDocumentTest, SaveRewritesOwnedRowsInPlace)
{
    const Room room = model.AddRoom(u"801"_s);
    for (const QString& area : {u"10"_s, u"4"_s, u"6"_s})
        RoomTestModel::AddWall(*room, model.wallOfKind[WallTypeOuterWall], 3, area);
    clsRoomCondition& condition = *room->RoomCondition();
    condition.DraftDoorAdd(1, {u"0.5"_s, u"10"_s, u"2"_s, u"扉"_s, QString()});
    condition.DraftDoorAdd(2, {u"0.7"_s, u"12"_s, u"1"_s, QString(), QString()});
    condition.DraftWindowAdd(1, {1, 2, 3, 4, u"1.5"_s, u"2.5"_s, u"8"_s});
    room->Save();
    clsDataDocument& doc = model.file.document();
    const std::vector<DaoBookmark> walls = rowIdentities(doc.rs室壁体.Clone(), room->ID());
    const std::vector<DaoBookmark> doors = rowIdentities(doc.rs室すきま風_扉.Clone(), room->ID());
    const std::vector<DaoBookmark> windows = rowIdentities(doc.rs室すきま風_窓.Clone(), room->ID());
    ASSERT_EQ(walls.size(), 3u);
    ASSERT_EQ(doors.size(), 2u);
    ASSERT_EQ(windows.size(), 1u);

    // Marking both objects as changed without altering a value makes Save go through the owned
    // rows again, and their identities must still hold.
    room->SetChanged(true);
    condition.SetChanged(true);
    room->Save();
    EXPECT_EQ(rowIdentities(doc.rs室壁体.Clone(), room->ID()), walls);
    EXPECT_EQ(rowIdentities(doc.rs室すきま風_扉.Clone(), room->ID()), doors);
    EXPECT_EQ(rowIdentities(doc.rs室すきま風_窓.Clone(), room->ID()), windows);

    // One wall changed and one removed: the last row goes. The cooling door
    // set emptied and a second heating door added.
    room->RoomWalls()->Item(2)->SetSpaceSubTotal(u"5"_s);
    room->RoomWalls()->Remove(1);
    room->SetChanged(true);
    condition.DraftDoorClear(1);
    condition.DraftDoorAdd(2, {u"0.9"_s, u"3"_s, u"1"_s, QString(), QString()});
    condition.SetChanged(true);
    room->Save();
    // Wall rows are keyed by position: the first two rows take over the values 5 and 6, and the
    // third is deleted, although it was the first wall that was removed.
    EXPECT_EQ(rowIdentities(doc.rs室壁体.Clone(), room->ID()), std::vector<DaoBookmark>(walls.begin(), walls.begin() + 2));
    const std::vector<DaoBookmark> doorsAfter = rowIdentities(doc.rs室すきま風_扉.Clone(), room->ID());
    ASSERT_EQ(doorsAfter.size(), 2u);
    // The count is 2 as before, but the rows differ: the cooling door's row is gone, the first
    // heating door keeps its row and now comes first, and the added door follows.
    EXPECT_EQ(doorsAfter[0], doors[1]);

    const int id = room->ID();
    ASSERT_TRUE(model.SaveAndReopen());
    const Room back = model.rooms->Item(id);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->RoomWalls()->Count(), 2);
    EXPECT_EQ(back->RoomWalls()->Item(1)->SpaceSubTotal(), u"5"_s);
    EXPECT_EQ(back->RoomWalls()->Item(2)->SpaceSubTotal(), u"6"_s);
    // An emptied set must stay empty after reopening, while the window, untouched since the first
    // save, is still there.
    EXPECT_EQ(back->RoomCondition()->DraftDoorCount(1), 0);
    ASSERT_EQ(back->RoomCondition()->DraftDoorCount(2), 2);
    EXPECT_EQ(back->RoomCondition()->DraftDoorItem(2, 0).Value, u"0.7"_s);
    EXPECT_EQ(back->RoomCondition()->DraftDoorItem(2, 1).Value, u"0.9"_s);
    ASSERT_EQ(back->RoomCondition()->DraftWindowCount(1), 1);
    EXPECT_EQ(back->RoomCondition()->DraftWindowItem(1, 0).Quantity, u"8"_s);
}

} // namespace
