// A cursor that walks an index keeps reading the rows of the scan that found
// its current row; these tests walk while the same cursor, another cursor on
// the table and a cursor on another table write, and check that every walk
// still meets the rows in index order with their stored values. They also
// check that rows and counter values written without a batch reach the file,
// and that rows added in key order (which skip the search for a duplicate
// while their key is the largest) still meet every duplicate.
#include "platform/DaoConstants.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "DaoTestSupport.h"

#include <algorithm>

using namespace Dao;

namespace {

// Table "Rows": ID (counter), Owner, Slot (Long), Value (Long), with the
// primary index "Main" (Owner, Slot) and "ByValue" (Value descending);
// table "Other": K (Long) with "Main" (K).
class DaoScanTest : public ::testing::Test
{
protected:
    DaoTempDir dir;
    DaoDatabase db;
    DaoRecordset rs;

    void SetUp() override
    {
        db = DaoDatabase::Create(dir.path(QStringLiteral("scan.qvdat")));
        DaoTableDef def(QStringLiteral("Rows"));
        def.CreateField(QStringLiteral("ID"), dbLong).SetAttributes(dbAutoIncrField);
        def.CreateField(QStringLiteral("Owner"), dbLong);
        def.CreateField(QStringLiteral("Slot"), dbLong);
        def.CreateField(QStringLiteral("Value"), dbLong);
        DaoIndex main(QStringLiteral("Main"));
        main.AppendField(QStringLiteral("Owner"));
        main.AppendField(QStringLiteral("Slot"));
        main.SetPrimary(true);
        def.AppendIndex(main);
        DaoIndex byValue(QStringLiteral("ByValue"));
        byValue.AppendField(QStringLiteral("Value"), true);
        def.AppendIndex(byValue);
        db.AppendTableDef(def);
        DaoTableDef other(QStringLiteral("Other"));
        other.CreateField(QStringLiteral("K"), dbLong);
        DaoIndex key(QStringLiteral("Main"));
        key.AppendField(QStringLiteral("K"));
        other.AppendIndex(key);
        db.AppendTableDef(other);
        rs = db.OpenRecordset(QStringLiteral("Rows"));
        // Owners 1..3 with walked 1..4; Value = 10 * owner + slot.
        for (int owner = 1; owner <= 3; ++owner) {
            for (int slot = 1; slot <= 4; ++slot)
                add(rs, owner, slot);
        }
        rs.SetIndex(QStringLiteral("Main"));
    }

    static void add(DaoRecordset& r, int owner, int slot)
    {
        r.AddNew();
        r["Owner"] = owner;
        r["Slot"] = slot;
        r["Value"] = 10 * owner + slot;
        r.Update();
    }

    // (Owner, Slot, Value) of every row from the current one on.
    static QList<QList<int>> rest(DaoRecordset& r)
    {
        QList<QList<int>> out;
        while (!r.Eof()) {
            out.append({r["Owner"].ToLong(), r["Slot"].ToLong(), r["Value"].ToLong()});
            r.MoveNext();
        }
        return out;
    }
};

// Editing fields outside the walked index keeps the walk in order and the
// values read back; a key change moves the row on, as without a scan.
TEST_F(DaoScanTest, EditsDuringAWalk)
{
    rs.Seek(">=", 2);
    QList<int> seen;
    while (!rs.Eof() && rs["Owner"].ToLong() == 2) {
        seen.append(rs["Slot"].ToLong());
        rs.Edit();
        rs["Value"] = -rs["Value"].ToLong();
        rs.Update();
        EXPECT_LT(rs["Value"].ToLong(), 0);
        rs.MoveNext();
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(rs["Owner"].ToLong(), 3);
    rs.Seek("=", 2);
    EXPECT_EQ(rest(rs).first(), (QList<int>{2, 1, -21}));

    // Slot 1 of owner 1 moves behind slot 4; the walk meets it again there.
    rs.Seek("=", 1);
    rs.Edit();
    rs["Slot"] = 9;
    rs.Update();
    rs.MoveNext();
    EXPECT_EQ(rs["Owner"].ToLong(), 2);
    rs.Seek("=", 1);
    QList<int> walked;
    while (!rs.Eof() && rs["Owner"].ToLong() == 1) {
        walked.append(rs["Slot"].ToLong());
        rs.MoveNext();
    }
    EXPECT_EQ(walked, (QList<int>{2, 3, 4, 9}));

    // Walking the descending index while values change.
    rs.SetIndex(QStringLiteral("ByValue"));
    rs.MoveFirst();
    QList<int> values;
    while (!rs.Eof()) {
        values.append(rs["Value"].ToLong());
        rs.Edit();
        rs["Slot"] = rs["Slot"].ToLong() + 100;
        rs.Update();
        rs.MoveNext();
    }
    EXPECT_EQ(values.size(), 12);
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
}

// Writes of another cursor on the table show in a walk at once; writes to
// another table leave it as it was.
TEST_F(DaoScanTest, OtherCursorsWritesShowInAWalk)
{
    DaoRecordset other = rs.Clone();
    other.SetIndex(QStringLiteral("Main"));
    DaoRecordset elsewhere = db.OpenRecordset(QStringLiteral("Other"));

    rs.Seek("=", 1, 1);
    rs.MoveNext(); // (1, 2)
    add(other, 1, 0); // before the walk's place
    other.Seek("=", 1, 3);
    other.Delete(); // the next row of the walk goes
    add(other, 1, 5); // a later one comes
    other.Seek("=", 1, 2);
    other.Edit();
    other["Value"] = 99; // the current row changes
    other.Update();
    for (int k : {0, 7}) {
        elsewhere.AddNew();
        elsewhere["K"] = k;
        elsewhere.Update();
    }
    EXPECT_EQ(rs["Value"].ToLong(), 99);
    rs.MoveNext();
    EXPECT_EQ(rest(rs), (QList<QList<int>>{{1, 4, 14}, {1, 5, 15}, {2, 1, 21}, {2, 2, 22}, {2, 3, 23}, {2, 4, 24},
                                           {3, 1, 31}, {3, 2, 32}, {3, 3, 33}, {3, 4, 34}}));

    // A walk of another table goes on over writes to this one.
    elsewhere.SetIndex(QStringLiteral("Main"));
    elsewhere.MoveFirst();
    add(rs, 4, 1);
    elsewhere.MoveNext();
    EXPECT_EQ(elsewhere["K"].ToLong(), 7);
}

// Deleting while walking, and walking back and forth.
TEST_F(DaoScanTest, DeletesAndTurnsDuringAWalk)
{
    rs.Seek(">=", 2);
    while (!rs.Eof() && rs["Owner"].ToLong() == 2) {
        if (rs["Slot"].ToLong() % 2 == 0)
            rs.Delete();
        rs.MoveNext();
    }
    rs.MoveFirst();
    QList<QList<int>> all = rest(rs);
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(all[4], (QList<int>{2, 1, 21}));
    EXPECT_EQ(all[5], (QList<int>{2, 3, 23}));

    rs.Seek("=", 3, 2);
    rs.MoveNext();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs["Value"].ToLong(), 31);
    rs.MovePrevious();
    EXPECT_EQ(rs["Value"].ToLong(), 23);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs["Value"].ToLong(), 32);

    // A row added right after the current one is the next row.
    rs.Seek(">=", 2);
    rs.MoveNext();
    EXPECT_EQ(rs["Slot"].ToLong(), 3);
    add(rs, 2, 4);
    EXPECT_EQ(rs["Slot"].ToLong(), 3);
    rs.MoveNext();
    EXPECT_EQ(rs["Value"].ToLong(), 24);
    rs.MoveNext();
    EXPECT_EQ(rs["Value"].ToLong(), 31);
}

// Rows written without a batch, more than the engine groups into one
// transaction, are in the file after Close; the counter goes on after the
// largest value stored, not after an AddNew that was cancelled.
TEST_F(DaoScanTest, WritesWithoutABatchReachTheFile)
{
    DaoRecordset elsewhere = db.OpenRecordset(QStringLiteral("Other"));
    for (int i = 0; i < 25000; ++i) {
        add(rs, 10 + i / 10, i % 10);
        if (i % 1000 == 0) {
            elsewhere.AddNew();
            elsewhere["K"] = i;
            elsewhere.Update();
        }
    }
    rs.MoveLast();
    const int last = rs["ID"].ToLong();
    EXPECT_EQ(last, 25012);
    rs.Delete();
    rs.AddNew();
    EXPECT_EQ(rs["ID"].ToLong(), last + 1);
    rs.CancelUpdate();
    const QString path = db.Name();
    db.Close();

    DaoDatabase reopened = DaoDatabase::Open(path, true);
    DaoRecordset rows = reopened.OpenRecordset(QStringLiteral("Rows"));
    EXPECT_EQ(rows.RecordCount(), 25011);
    EXPECT_EQ(reopened.OpenRecordset(QStringLiteral("Other")).RecordCount(), 25);
    rows.SetIndex(QStringLiteral("Main"));
    rows.Seek("=", 2509, 8);
    ASSERT_FALSE(rows.NoMatch());
    EXPECT_EQ(rows["Value"].ToLong(), 25098);
    rows.AddNew();
    EXPECT_EQ(rows["ID"].ToLong(), last + 1);
}

// Keys above the largest key written need no search; every other key is
// searched, also after edits that move the largest key and after reopening.
TEST_F(DaoScanTest, DuplicatesAreFoundWhateverTheOrderOfWrites)
{
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, add(rs, 2, 2));
    rs.CancelUpdate();
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, add(rs, 3, 4));
    rs.CancelUpdate();
    add(rs, 3, 5);
    rs.Seek("=", 1, 1);
    rs.Edit();
    rs["Slot"] = 9;
    rs.Update();
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, add(rs, 1, 9));
    rs.CancelUpdate();
    rs.Edit();
    rs["Owner"] = 7;
    rs["Slot"] = 0;
    rs.Update();
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, add(rs, 7, 0));
    rs.CancelUpdate();
    add(rs, 7, 1);
    rs.MoveLast();
    rs.Delete();
    add(rs, 7, 1); // the bound stays above the rows left
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, add(rs, 7, 1));
    rs.CancelUpdate();

    // Texts compare with the ASCII letters folded, other letters as they are.
    DaoTableDef def(QStringLiteral("Names"));
    def.CreateField(QStringLiteral("Name"), dbText, 20);
    DaoIndex unique(QStringLiteral("Name"));
    unique.AppendField(QStringLiteral("Name"));
    unique.SetUnique(true);
    def.AppendIndex(unique);
    db.AppendTableDef(def);
    DaoRecordset names = db.OpenRecordset(QStringLiteral("Names"));
    const auto name = [&](const char* text) {
        names.AddNew();
        names["Name"] = QString::fromUtf8(text);
        names.Update();
    };
    const std::pair<const char*, int> cases[] = {{"b", 0}, {"B", DaoErr::DuplicateKey}, {"c", 0},
                                                 {"C", DaoErr::DuplicateKey}, {"a", 0}, {"A", DaoErr::DuplicateKey},
                                                 {"ä", 0}, {"Ä", 0}, {"Ä", DaoErr::DuplicateKey}};
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(daoErrorOf([&] { name(text); }), error) << text;
        if (error)
            names.CancelUpdate();
    }
    EXPECT_EQ(names.RecordCount(), 5);

    const QString path = db.Name();
    db.Close();
    DaoDatabase reopened = DaoDatabase::Open(path, true);
    DaoRecordset again = reopened.OpenRecordset(QStringLiteral("Rows"));
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, add(again, 7, 1));
}

} // namespace
