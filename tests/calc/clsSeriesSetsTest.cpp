// The system tree: edits of the list (add, remove a subtree, move, sort),
// its walks, look-ups, and its storage in the table 系統.

#include "clsSeriesTestSupport.h"

#include "calc/clsSeriesSetLoad.h"
#include "data/modUtilityString.h"
#include "platform/ScriptedMessageBox.h"

#include <functional>

namespace {

// 1 建物集計
// ├ 2 A
// │ ├ 4 A1
// │ │ └ 6 A1a
// │ └ 5 A2
// └ 3 B
//   └ 7 B1
// added in ID order, then sorted: 1,2,4,6,5,3,7.
void buildSampleTree(clsSeriesSets& sets)
{
    sets.Add(0, QStringLiteral("建物集計"), 1);
    sets.Add(1, QStringLiteral("A"), 2);
    sets.Add(1, QStringLiteral("B"), 3);
    sets.Add(2, QStringLiteral("A1"), 4);
    sets.Add(2, QStringLiteral("A2"), 5);
    sets.Add(4, QStringLiteral("A1a"), 6);
    sets.Add(3, QStringLiteral("B1"), 7);
    sets.SortByTree();
}

class SeriesTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.opened);
        buildSampleTree(sets);
        ASSERT_EQ(QStringLiteral("1,2,4,6,5,3,7"), listOrder(sets));
    }

    SeriesTestDocument document;
    clsSeriesSets sets;
};

struct EditCase {
    const char* what;
    std::function<void(clsSeriesSets&)> edit;
    const char* expected;
};

TEST_F(SeriesTreeTest, EditsGiveTheExpectedListOrder)
{
    const EditCase cases[] = {
        {"remove a leaf", [](clsSeriesSets& s) { s.Remove(7); }, "1,2,4,6,5,3"},
        {"remove a system with grandchildren", [](clsSeriesSets& s) { s.Remove(2); }, "1,3,7"},
        {"remove a middle system", [](clsSeriesSets& s) { s.Remove(4); }, "1,2,5,3,7"},
        {"remove an unknown ID", [](clsSeriesSets& s) { s.Remove(99); }, "1,2,4,6,5,3,7"},
        {"remove after a child was moved ahead of its parent's parent",
         [](clsSeriesSets& s) {
             s.Move(6, 2);
             s.Remove(2);
         },
         "1,3,7"},
        {"remove a parent after moving it behind its own children",
         [](clsSeriesSets& s) {
             s.Move(2, 0);
             s.Remove(2);
         },
         "1,3,7"},
        {"move before a sibling", [](clsSeriesSets& s) { s.Move(5, 3); }, "1,2,5,4,6,3,7"},
        {"move to position 0", [](clsSeriesSets& s) { s.Move(3, 0); }, "1,2,4,6,5,7,3"},
        {"move to a negative position", [](clsSeriesSets& s) { s.Move(2, -5); }, "1,4,6,5,3,7,2"},
        {"move past the end", [](clsSeriesSets& s) { s.Move(4, 99); }, "1,2,6,5,3,7,4"},
        {"move to the last position", [](clsSeriesSets& s) { s.Move(2, 7); }, "1,4,6,5,3,7,2"},
        {"move to its own position", [](clsSeriesSets& s) { s.Move(5, 5); }, "1,2,4,6,5,3,7"},
        {"move an unknown ID", [](clsSeriesSets& s) { s.Move(99, 1); }, "1,2,4,6,5,3,7"},
        {"sort after a move keeps the new sibling order",
         [](clsSeriesSets& s) {
             s.Move(3, 2);
             s.Move(5, 4);
             s.SortByTree();
         },
         "1,3,7,2,5,4,6"},
        {"sort after re-parenting", 
         [](clsSeriesSets& s) {
             s.Item(4)->SetParentID(3);
             s.SortByTree();
         },
         "1,2,5,3,4,6,7"},
        {"add under a parent, then sort",
         [](clsSeriesSets& s) {
             s.Add(2, QStringLiteral("A3"), 0);
             s.SortByTree();
         },
         "1,2,4,6,5,8,3,7"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        clsSeriesSets tree;
        tree.Load();
        c.edit(tree);
        EXPECT_EQ(QString::fromLatin1(c.expected), listOrder(tree));
    }
}

TEST_F(SeriesTreeTest, WalksFollowTheTreeInListOrder)
{
    // NextNode from the root visits the pre-order and ends with none.
    QStringList walk;
    for (auto node = sets.Item(1)->NextNode(); node; node = node->NextNode())
        walk << QString::number(node->ID());
    EXPECT_EQ(QStringLiteral("2,4,6,5,3,7"), walk.join(QLatin1Char(',')));

    struct Probe {
        qint32 id;
        qint32 children;
        qint32 firstChild; // 0 none
        qint32 nextSibling;
        qint32 nextNode;
    };
    const Probe probes[] = {
        {1, 2, 2, 0, 2}, {2, 2, 4, 3, 4}, {4, 1, 6, 5, 6}, {6, 0, 0, 0, 5},
        {5, 0, 0, 0, 3}, {3, 1, 7, 0, 7}, {7, 0, 0, 0, 0},
    };
    auto idOf = [](const std::shared_ptr<clsSeriesSet>& s) { return s ? s->ID() : 0; };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.id);
        const auto system = sets.Item(p.id);
        EXPECT_EQ(p.children, system->ChildCount());
        EXPECT_EQ(p.firstChild, idOf(system->FirstChild()));
        EXPECT_EQ(p.nextSibling, idOf(system->NextSibling()));
        EXPECT_EQ(p.nextNode, idOf(system->NextNode()));
    }
    // A clone is not in the list: it has no next sibling.
    EXPECT_EQ(nullptr, sets.Item(2)->Clone()->NextSibling());
}

TEST_F(SeriesTreeTest, FirstLeafIsTheFirstSystemWithoutChildrenInTreeOrder)
{
    struct LeafCase {
        const char* what;
        std::function<void(clsSeriesSets&)> edit;
        qint32 leaf;
    };
    const LeafCase cases[] = {
        {"sample tree", [](clsSeriesSets&) {}, 6},
        {"first branch removed", [](clsSeriesSets& s) { s.Remove(2); }, 7},
        {"siblings moved", [](clsSeriesSets& s) { s.Move(5, 2); s.SortByTree(); }, 5},
        {"root alone",
         [](clsSeriesSets& s) {
             s.Remove(2);
             s.Remove(3);
         },
         1},
    };
    for (const LeafCase& c : cases) {
        SCOPED_TRACE(c.what);
        clsSeriesSets tree;
        tree.Load();
        c.edit(tree);
        ASSERT_NE(nullptr, tree.FirstLeaf());
        EXPECT_EQ(c.leaf, tree.FirstLeaf()->ID());
    }
}

TEST_F(SeriesTreeTest, PositionsAndNamesAreLookedUpExactly)
{
    EXPECT_EQ(7, sets.Count());
    EXPECT_EQ(1, sets.IndexOf(1));
    EXPECT_EQ(4, sets.IndexOf(6));
    EXPECT_EQ(8, sets.IndexOf(42)); // Count + 1
    EXPECT_EQ(4, sets.ItemByIndex(3)->ID());
    EXPECT_EQ(7, sets.ItemByIndex(7)->ID());
    EXPECT_DAO_ERROR(9, sets.ItemByIndex(0));
    EXPECT_DAO_ERROR(9, sets.ItemByIndex(8));
    EXPECT_EQ(nullptr, sets.Item(42));

    sets.Item(5)->SetName(QStringLiteral("系統１"));
    sets.Item(7)->SetName(QStringLiteral("系統1"));
    struct NameCase {
        QString name;
        bool found;
        qint32 id;
    };
    const NameCase cases[] = {
        {QStringLiteral("系統1"), true, 7},
        {QStringLiteral("系統１"), true, 5},   // full-width digit: another name
        {QStringLiteral("系統　1"), false, 0}, // full-width blank
        {QStringLiteral("a1"), false, 0},      // case counts
        {QStringLiteral("A1"), true, 4},
        {QString(), false, 0},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        qint32 id = -1;
        QString found = QStringLiteral("x");
        EXPECT_EQ(c.found, sets.FindByName(c.name, id, found));
        EXPECT_EQ(c.id, id);
        EXPECT_EQ(c.found ? c.name : QString(), found);
    }
}

TEST_F(SeriesTreeTest, AddWritesTheRowAndUpdatesAnExistingSystemInPlace)
{
    // A new ID comes from the table and continues after the largest one.
    const auto added = sets.Add(3, QStringLiteral("B2"), 0);
    EXPECT_EQ(8, added->ID());
    EXPECT_EQ(added, sets.Item(8));
    EXPECT_EQ(3, added->ParentID());
    EXPECT_EQ(sets.Count(), sets.IndexOf(8));
    EXPECT_TRUE(storedSeries().contains(QStringLiteral("8:3:8")));

    // An existing ID keeps its place; parent and name change in list and row.
    sets.Add(1, QStringLiteral("A2'"), 5);
    EXPECT_EQ(QStringLiteral("1,2,4,6,5,3,7,8"), listOrder(sets));
    EXPECT_EQ(QStringLiteral("A2'"), sets.Item(5)->Name());
    EXPECT_EQ(QStringLiteral("A2'"), storedSeriesName(5));
    EXPECT_TRUE(storedSeries().contains(QStringLiteral("5:1:5")));
}

TEST_F(SeriesTreeTest, RemoveDeletesTheStoredLoadsOfTheWholeSubtreeAtOnce)
{
    for (qint32 id : {2, 4, 6, 5, 3})
        writeLoadRow(id, 1, 10, 100.0 * id);
    sets.Item(4)->SeriesSetLoad(); // one of them with its load object read

    sets.Remove(2);
    EXPECT_EQ((std::set<qint32>{3}), systemsWithStoredLoads());
    // The rows of 系統 stay until the next save, which deletes them.
    EXPECT_EQ(7, storedSeries().size());
    sets.Save();
    EXPECT_EQ((QStringList{"1:0:1", "3:1:2", "7:3:3"}), storedSeries());
}

TEST_F(SeriesTreeTest, SettersMarkChangedOnlyForANewValue)
{
    const auto s = sets.Item(4);
    s->ClearChanged();
    s->SetName(QStringLiteral("A1"));
    s->SetRoomSpace(0);
    s->SetLoadMaxTime(3, 0);
    s->SetPrintSelected(false);
    EXPECT_FALSE(s->Changed());
    s->SetName(QStringLiteral("a1"));
    EXPECT_TRUE(s->Changed());
    EXPECT_DAO_ERROR(9, s->LoadMaxTime(0));
    EXPECT_DAO_ERROR(9, s->SetLoadMaxTime(4, 1));

    sets.SetPrintSelectedAll(false);
    for (const auto& system : sets)
        EXPECT_FALSE(system->PrintSelected());
}

TEST_F(SeriesTreeTest, ACloneSharesTheLoadObject)
{
    writeLoadRow(4, 3, 8, 1234.0);
    const auto system = sets.Item(4);
    system->SeriesSetLoad();
    const auto clone = system->Clone();
    EXPECT_TRUE(clone->Changed());
    EXPECT_EQ(&sets, clone->Parent());
    EXPECT_EQ(QStringLiteral("A1"), clone->Name());
    clsSeriesSetLoad& load = clone->SeriesSetLoad();
    EXPECT_EQ(&load, &system->SeriesSetLoad());
    load.SetActiveSeasonID(3);
    load.SetActiveTime(8);
    EXPECT_EQ(1234.0, system->SeriesSetLoad().RoomInnerTotal(1));
    load.Clear(); // through the clone
    EXPECT_EQ(0.0, system->SeriesSetLoad().RoomInnerTotal(1));
    EXPECT_TRUE(system->SeriesSetLoad().Changed());
}

// --- Storage -----------------------------------------------------------------

class SeriesStorageTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(document.opened); }

    SeriesTestDocument document;
    ScriptedMessageBox messages;
};

TEST_F(SeriesStorageTest, AnEmptyTableGetsTheRootAndOneSystem)
{
    clsSeriesSets sets;
    sets.Load();
    EXPECT_EQ(QStringLiteral("1,2"), listOrder(sets));
    EXPECT_EQ(QStringLiteral("建物集計"), sets.Item(1)->Name());
    EXPECT_EQ(0, sets.Item(1)->ParentID());
    EXPECT_EQ(QStringLiteral("系統 1"), sets.Item(2)->Name());
    EXPECT_EQ(1, sets.Item(2)->ParentID());
    EXPECT_EQ((QStringList{"1:0:1", "2:1:2"}), storedSeries());
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(2, sets.FirstLeaf()->ID());
}

TEST_F(SeriesStorageTest, SaveAndLoadKeepTheRecordAndTheOrder)
{
    const QString longName = QString(130, QChar(0x7CFB)); // 260 bytes in code page 932
    {
        clsSeriesSets sets;
        sets.Load();
        const auto b = sets.Add(1, QStringLiteral("B"), 0);
        const auto b1 = sets.Add(b->ID(), longName, 0);
        sets.Move(b->ID(), 2);
        sets.SortByTree();
        b1->SetRoomSpace(12.5);
        b1->SetRoomVolume(33.75);
        b1->SetRoomHumanCount(2.5);
        b1->SetFreshAirValue(62.5);
        b1->SetLoadMaxTime(1, 14);
        b1->SetLoadMaxTime(2, 15);
        b1->SetLoadMaxTime(3, 9);
        sets.Save();
        // The system keeps the name as it was stored, so that what the window
        // shows is what the document holds.
        EXPECT_EQ(modUtilityString::LeftAnsi(longName, 255), b1->Name());
        EXPECT_EQ((QStringList{"1:0:1", "3:1:2", "4:3:3", "2:1:4"}), storedSeries());
        EXPECT_EQ(modUtilityString::LeftAnsi(longName, 255), storedSeriesName(4));
    }
    clsSeriesSets reloaded;
    reloaded.Load();
    EXPECT_EQ(QStringLiteral("1,3,4,2"), listOrder(reloaded));
    const auto b1 = reloaded.Item(4);
    EXPECT_EQ(127, b1->Name().size());
    EXPECT_EQ(12.5, b1->RoomSpace());
    EXPECT_EQ(33.75, b1->RoomVolume());
    EXPECT_EQ(2.5, b1->RoomHumanCount());
    EXPECT_EQ(62.5, b1->FreshAirValue());
    EXPECT_EQ(14, b1->LoadMaxTime(1));
    EXPECT_EQ(15, b1->LoadMaxTime(2));
    EXPECT_EQ(9, b1->LoadMaxTime(3));
    EXPECT_FALSE(b1->Changed());
    EXPECT_TRUE(b1->PrintSelected());
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(SeriesStorageTest, SystemsWhoseParentsDoNotReachTheRootAreReattachedNotDropped)
{
    // 5 has a parent that does not exist (with a child 6); 7 and 8 are each
    // other's parent.
    writeSeriesRows({{1, 0, "建物集計", 1},
                     {2, 1, "系統 1", 2},
                     {6, 5, "子", 3},
                     {5, 9, "迷子", 4},
                     {7, 8, "循環A", 5},
                     {8, 7, "循環B", 6}});
    writeLoadRow(6, 1, 12, 500.0);
    clsSeriesSets sets;
    sets.Load();
    // The circle is opened at its first system in stored order.
    EXPECT_EQ(QStringLiteral("1,2,5,6,7,8"), listOrder(sets));
    EXPECT_EQ(1, sets.Item(5)->ParentID());
    EXPECT_EQ(5, sets.Item(6)->ParentID());
    EXPECT_EQ(1, sets.Item(7)->ParentID());
    EXPECT_EQ(7, sets.Item(8)->ParentID());
    ASSERT_EQ(1, messages.Messages().size());
    const QString text = messages.Messages()[0].prompt;
    EXPECT_TRUE(text.contains(QStringLiteral("'迷子'"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'循環A'"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("'子'"))) << text.toStdString();
    EXPECT_EQ(MessageBoxService::Exclamation, messages.Messages()[0].style);

    sets.Save();
    EXPECT_EQ((QStringList{"1:0:1", "2:1:2", "5:1:3", "6:5:4", "7:1:5", "8:7:6"}), storedSeries());
    EXPECT_EQ((std::set<qint32>{6}), systemsWithStoredLoads());
}

TEST_F(SeriesStorageTest, ATableWithoutTheRootGetsItBack)
{
    writeSeriesRows({{2, 1, "系統 1", 1}, {3, 2, "系統 2", 2}, {4, 0, "外れ", 3}});
    clsSeriesSets sets;
    sets.Load();
    EXPECT_EQ(QStringLiteral("1,2,3,4"), listOrder(sets));
    EXPECT_EQ(QStringLiteral("建物集計"), sets.Item(1)->Name());
    EXPECT_EQ(0, sets.Item(1)->ParentID());
    EXPECT_EQ(1, sets.Item(4)->ParentID());
    ASSERT_EQ(1, messages.Messages().size());
    EXPECT_TRUE(messages.Messages()[0].prompt.contains(QStringLiteral("'建物集計' を作り直しました")));
    EXPECT_TRUE(messages.Messages()[0].prompt.contains(QStringLiteral("'外れ'")));
    sets.Save();
    EXPECT_EQ((QStringList{"1:0:1", "2:1:2", "3:2:3", "4:1:4"}), storedSeries());
}

TEST_F(SeriesStorageTest, TheRootAlwaysHasNoParent)
{
    writeSeriesRows({{1, 2, "建物集計", 1}, {2, 1, "系統 1", 2}});
    clsSeriesSets sets;
    sets.Load();
    EXPECT_EQ(QStringLiteral("1,2"), listOrder(sets));
    EXPECT_EQ(0, sets.Item(1)->ParentID());
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(SeriesStorageTest, SaveWithoutADocumentDoesNothing)
{
    clsSeriesSets sets;
    sets.Load();
    clsDataDocument::SetCurrent(nullptr);
    EXPECT_NO_THROW(sets.Save());
    EXPECT_DAO_ERROR(DaoErr::ObjectNotSet, sets.Add(1, QStringLiteral("x"), 0));
}

} // namespace
