// The store and the user-data registration of the indoor data tables, on a
// new document made from the shipped master data.
#include "IndoorTestDocument.h"

#include "data/clsDataDocument.h"
#include "model/clsIndoorHeatSchedule.h"
#include "pages/data/IndoorDataTables.h"
#include "platform/DaoRecordset.h"

namespace {

using IndoorDataTables::Row;

QStringList names(const QList<Row>& rows)
{
    // value(0) yields an empty string for a row without texts, where indexing would be out of
    // range.
    QStringList out;
    for (const Row& r : rows)
        out << r.Texts.value(0);
    return out;
}

// An ID of 0 marks a row that has no record yet.
Row named(const QString& name, std::int32_t id = 0)
{
    return Row{id, {name, QStringLiteral("x"), QStringLiteral("1")}};
}

} // namespace

TEST(IndoorDataTablesTest, StoreKeepsIdsWritesOrderAndDeletesDroppedRecords)
{
    IndoorTestDocument doc;
    const auto& layout = IndoorDataTables::TempGap();
    DaoRecordset& table = doc.document().rs非空調室条件_隣室温度差係数;
    QList<Row> loaded = IndoorDataTables::Load(table, layout);
    // Stops the test here, because loaded[1] is read next.
    ASSERT_GE(loaded.size(), 2) << "the master data supplies unconditioned rooms";

    // Second record first, first dropped, one new row at the end.
    QList<Row> rows{loaded[1], named(QStringLiteral("新しい隣室"))};
    // Editing a kept row shows that Store updates its existing record under the same ID.
    rows[0].Texts[1] = QStringLiteral("(to-tr)*0.5");
    // Store returns whether it changed the table, and writes new record IDs back into rows. That
    // is why rows is passed as a variable, and why storing it again below finds nothing to add.
    EXPECT_TRUE(IndoorDataTables::Store(table, layout, rows));
    EXPECT_NE(rows[1].ID, 0) << "the new row carries its record's ID";

    // Read back from the table, so order, IDs and texts are checked as stored and not as held in
    // rows.
    const QList<Row> stored = IndoorDataTables::Load(table, layout);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].ID, loaded[1].ID);
    EXPECT_EQ(stored[0].Texts[1], QStringLiteral("(to-tr)*0.5"));
    EXPECT_EQ(stored[1].ID, rows[1].ID);
    EXPECT_EQ(stored[1].Texts[0], QStringLiteral("新しい隣室"));

    // A second store of the same rows adds nothing and changes nothing.
    EXPECT_FALSE(IndoorDataTables::Store(table, layout, rows));
    EXPECT_EQ(IndoorDataTables::Load(table, layout).size(), 2);
}

TEST(IndoorDataTablesTest, StoreOfNoRowsEmptiesTheTableAndBlankCellsStoreEmptyTexts)
{
    IndoorTestDocument doc;
    const auto& layout = IndoorDataTables::RoomTemp();
    DaoRecordset& table = doc.document().rs非空調室条件_隣室温度;
    QList<Row> rows{Row{0, {QStringLiteral("倉庫"), QString(), QString(), QString()}}};
    IndoorDataTables::Store(table, layout, rows);
    const QList<Row> stored = IndoorDataTables::Load(table, layout);
    ASSERT_EQ(stored.size(), 1);
    // Qt treats null and empty strings as equal, so this holds whichever of the two the table
    // returns.
    EXPECT_EQ(stored[0].Texts, (QStringList{QStringLiteral("倉庫"), QString(), QString(), QString()}));
    QList<Row> none;
    // True because the one stored record is deleted.
    EXPECT_TRUE(IndoorDataTables::Store(table, layout, none));
    EXPECT_TRUE(IndoorDataTables::Load(table, layout).isEmpty());
}

TEST(IndoorDataTablesTest, RegisterDropsRowsEqualToTheMasterAndReplacesEarlierUserRows)
{
    IndoorTestDocument doc;
    const auto& layout = IndoorDataTables::HumanHeat();
    QList<Row> rows = IndoorDataTables::Load(doc.document().rs人体発生熱, layout);
    ASSERT_FALSE(rows.isEmpty());
    // These are the current user and master data that the test document opened, so doc must be
    // created first and stay alive.
    DaoRecordset& user = clsDataUser::Current()->rs人体発生熱;
    DaoRecordset& master = clsDataMaster::Current()->rs人体発生熱;

    // The result counts the rows registered. The document was filled from the master, so no row
    // differs and nothing is written.
    EXPECT_EQ(IndoorDataTables::Register(user, master, layout, rows), 0);
    EXPECT_TRUE(IndoorDataTables::Load(user, layout).isEmpty()) << "every row equals a master row";

    // One changed cell is enough to make the row differ from its master row. Together with the new
    // named row that makes the 2 expected below.
    rows[0].Texts[2] = QStringLiteral("99");
    rows << Row{0, QStringList(layout.Fields.size(), QString())}; // no name: skipped
    rows << named(QStringLiteral("独自の作業"));
    // The second pass must give the same count and the same two names; appending would leave four.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(IndoorDataTables::Register(user, master, layout, rows), 2);
        EXPECT_EQ(names(IndoorDataTables::Load(user, layout)),
                  (QStringList{rows[0].Texts[0], QStringLiteral("独自の作業")}))
            << "pass " << pass;
    }
}

TEST(IndoorDataTablesTest, UserSchedulesGetIdsAbove100000AndANewDocumentTakesThemAfterTheMaster)
{
    IndoorTestDocument doc;
    clsIndoorHeatSchedules& schedules = doc.schedules();
    // Taken before the new schedule is added, as the baseline for the count in the fresh document.
    const int masterCount = schedules.Count();
    ASSERT_GT(masterCount, 0);
    auto own = schedules.AddNew();
    own->SetName(QStringLiteral("夜間のみ"));
    own->SetActiveTimeIndex(3);
    own->SetLightRateText(QStringLiteral("0.25"));

    clsDataUser& user = *clsDataUser::Current();
    clsDataMaster& master = *clsDataMaster::Current();
    // Schedules span two tables, a head and its details, so both are passed for user and master.
    // Only the added schedule differs from the master, hence 1.
    EXPECT_EQ(IndoorDataTables::RegisterSchedules(user.rs室内発熱スケジュール, user.rs室内発熱スケジュール詳細,
                                                  master.rs室内発熱スケジュール, master.rs室内発熱スケジュール詳細,
                                                  schedules),
              1);
    // Loaded into a separate list, so the comparison runs against what was written and not the
    // document's own objects.
    clsIndoorHeatSchedules registered;
    registered.Load(user.rs室内発熱スケジュール, user.rs室内発熱スケジュール詳細);
    ASSERT_EQ(registered.Count(), 1);
    // ItemByIndex counts from 1, so the user's schedule in the new document below sits at
    // masterCount + 1.
    EXPECT_EQ(registered.ItemByIndex(1)->ID(), IndoorDataTables::UserScheduleFirstID);
    EXPECT_TRUE(registered.ItemByIndex(1)->Equals(*own));

    // File > New with this user data: the master's schedules, then the user's,
    // with distinct IDs.
    ModelTestDocument fresh;
    // Must come after the registration, since the new document takes its user schedules from the
    // same user data.
    newdocument::InitNewDocument(fresh.document(), master, user);
    clsIndoorHeatSchedules filled;
    filled.Load(fresh.document().rs室内発熱スケジュール, fresh.document().rs室内発熱スケジュール詳細);
    ASSERT_EQ(filled.Count(), masterCount + 1);
    EXPECT_TRUE(filled.ItemByIndex(masterCount + 1)->Equals(*own));
    // A set keeps equal IDs once, so a clash between master and user schedules would make it
    // smaller than the list.
    QSet<std::int32_t> ids;
    for (const auto& s : filled)
        ids.insert(s->ID());
    EXPECT_EQ(ids.size(), filled.Count());
}
