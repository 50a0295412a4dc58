#include "platform/DaoConstants.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "DaoTestSupport.h"

using namespace Dao;

namespace {

// Table "Rows": ID (counter, primary index "Main"), K1 (Long), K2 (Text),
// Label (Text), with the indexes "Keys" (K1, K2), "KeysDesc" (K1 descending,
// K2) and the unique index "ByLabel".
class DaoRecordsetTest : public ::testing::Test
{
protected:
    DaoTempDir dir;
    DaoDatabase db;
    DaoRecordset rs;

    void SetUp() override
    {
        db = DaoDatabase::Create(dir.path(QStringLiteral("rs.qvdat")));
        DaoTableDef def(QStringLiteral("Rows"));
        def.CreateField(QStringLiteral("ID"), dbLong).SetAttributes(dbAutoIncrField);
        def.CreateField(QStringLiteral("K1"), dbLong);
        def.CreateField(QStringLiteral("K2"), dbText, 20).SetAllowZeroLength(true);
        def.CreateField(QStringLiteral("Label"), dbText, 20).SetAllowZeroLength(true);
        DaoIndex main(QStringLiteral("Main"));
        main.AppendField(QStringLiteral("ID"));
        main.SetPrimary(true);
        def.AppendIndex(main);
        DaoIndex keys(QStringLiteral("Keys"));
        keys.AppendField(QStringLiteral("K1"));
        keys.AppendField(QStringLiteral("K2"));
        def.AppendIndex(keys);
        DaoIndex desc(QStringLiteral("KeysDesc"));
        desc.AppendField(QStringLiteral("K1"), true);
        desc.AppendField(QStringLiteral("K2"));
        def.AppendIndex(desc);
        DaoIndex label(QStringLiteral("ByLabel"));
        label.AppendField(QStringLiteral("Label"));
        label.SetUnique(true);
        def.AppendIndex(label);
        db.AppendTableDef(def);
        rs = db.OpenRecordset(QStringLiteral("Rows"));
    }

    void add(const DaoValue& k1, const DaoValue& k2, const DaoValue& label = DaoValue())
    {
        rs.AddNew();
        rs["K1"] = k1;
        rs["K2"] = k2;
        rs["Label"] = label;
        rs.Update();
    }

    // Rows 1..7; in "Keys" order: 7, 5, 2, 3, 6, 1, 4 (Null first, "A" = "a"
    // with ties in insertion order).
    void addSampleRows()
    {
        add(2, "b");
        add(1, "b");
        add(2, "A");
        add(3, DaoValue());
        add(1, "a");
        add(2, "a");
        add(DaoValue(), "z");
    }

    static QList<int> ids(DaoRecordset& r, bool backwards = false)
    {
        QList<int> out;
        if (backwards) {
            r.MoveLast();
            while (!r.Bof()) {
                out.append(r["ID"].ToLong());
                r.MovePrevious();
            }
        } else {
            r.MoveFirst();
            while (!r.Eof()) {
                out.append(r["ID"].ToLong());
                r.MoveNext();
            }
        }
        return out;
    }
};

TEST_F(DaoRecordsetTest, EmptyTable)
{
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.MoveFirst());
    EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.MoveLast());
    EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.MoveNext());
    EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.Value(0));
    EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.Edit());
    EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.Delete());
    EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.Bookmark());
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(">=", 0);
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_TRUE(rs.Eof());
}

TEST_F(DaoRecordsetTest, OrderOfEachIndex)
{
    addSampleRows();
    EXPECT_EQ(rs.RecordCount(), 7);
    const std::pair<const char*, QList<int>> cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7}},
        {"Main", {1, 2, 3, 4, 5, 6, 7}},
        {"Keys", {7, 5, 2, 3, 6, 1, 4}},
        {"KeysDesc", {4, 3, 6, 1, 5, 2, 7}},
        {"keys", {7, 5, 2, 3, 6, 1, 4}}, // index names ignore ASCII case
    };
    for (const auto& [index, order] : cases) {
        SCOPED_TRACE(index);
        rs.SetIndex(QString::fromLatin1(index));
        EXPECT_EQ(ids(rs), order);
        EXPECT_TRUE(rs.Eof());
        EXPECT_FALSE(rs.Bof());
        EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.MoveNext());
        QList<int> reversed(order.rbegin(), order.rend());
        EXPECT_EQ(ids(rs, true), reversed);
        EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.MovePrevious());
        rs.MoveNext(); // from before the first row to the first row
        EXPECT_EQ(rs["ID"].ToLong(), order.first());
    }
    EXPECT_DAO_ERROR(DaoErr::NotAnIndex, rs.SetIndex(QStringLiteral("Nope")));
}

struct SeekCase {
    const char* index;
    const char* op;
    QList<DaoValue> key;
    int expected; // row ID, 0 = no match
};

TEST_F(DaoRecordsetTest, SeekComparisonsOnFullAndPartialKeys)
{
    addSampleRows();
    const SeekCase cases[] = {
        {"Keys", "=", {2}, 3},
        {"Keys", "=", {2, "a"}, 3}, // "A" = "a", the first inserted
        {"Keys", "=", {2, "B"}, 1},
        {"Keys", "=", {2, "c"}, 0},
        {"Keys", "=", {4}, 0},
        {"Keys", "=", {"2"}, 3}, // key values convert to the key field's type
        {"Keys", ">=", {2}, 3},
        {"Keys", ">=", {2, "aa"}, 1},
        {"Keys", ">=", {1, "c"}, 3},
        {"Keys", ">=", {0}, 5},
        {"Keys", ">=", {3}, 4},
        {"Keys", ">=", {4}, 0},
        {"Keys", ">", {1}, 3},
        {"Keys", ">", {2, "a"}, 1},
        {"Keys", ">", {3}, 0},
        {"Keys", "<=", {2}, 1},
        {"Keys", "<=", {2, "a"}, 6},
        {"Keys", "<", {2}, 2},
        {"Keys", "<", {1}, 7}, // Null sorts first
        {"KeysDesc", "=", {2}, 3},
        {"KeysDesc", ">=", {2}, 3},
        {"KeysDesc", ">=", {2, "aa"}, 1},
        {"KeysDesc", ">=", {2, "c"}, 5},
        {"KeysDesc", ">", {2}, 5},
        {"KeysDesc", "<=", {2}, 1},
        {"KeysDesc", "<", {2}, 4},
        {"KeysDesc", ">=", {0}, 7},
        {"KeysDesc", ">=", {4}, 4},
        {"KeysDesc", "<", {3}, 0},
        {"Main", "=", {6}, 6},
        {"Main", ">=", {8}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.op << " " << c.key.first().DebugText().toStdString()
                                        << (c.key.size() > 1 ? c.key[1].DebugText().toStdString() : ""));
        rs.SetIndex(QString::fromLatin1(c.index));
        rs.MoveFirst();
        rs.Seek(QString::fromLatin1(c.op), c.key);
        EXPECT_EQ(rs.NoMatch(), c.expected == 0);
        if (c.expected != 0) {
            EXPECT_FALSE(rs.Eof());
            EXPECT_EQ(rs["ID"].ToLong(), c.expected);
        } else {
            EXPECT_TRUE(rs.Eof());
            EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, rs.Value(0));
        }
    }
}

TEST_F(DaoRecordsetTest, SeekErrors)
{
    addSampleRows();
    EXPECT_DAO_ERROR(DaoErr::NoCurrentIndex, rs.Seek("=", 1));
    rs.SetIndex(QStringLiteral("Keys"));
    EXPECT_DAO_ERROR(DaoErr::InvalidArgument, rs.Seek("==", 1));
    EXPECT_DAO_ERROR(DaoErr::InvalidArgument, rs.Seek("=", 1, "a", 3));
    EXPECT_DAO_ERROR(DaoErr::InvalidArgument, rs.Seek("=", QList<DaoValue>{}));
    EXPECT_DAO_ERROR(DaoErr::ConversionError, rs.Seek("=", "x"));
}

// The readers' pattern: seek ">=" on the owner's key, then read rows until
// the key changes or the table ends.
TEST_F(DaoRecordsetTest, SeekThenScanWhileTheKeyMatches)
{
    addSampleRows();
    rs.SetIndex(QStringLiteral("Keys"));
    const std::pair<int, QList<int>> cases[] = {{1, {5, 2}}, {2, {3, 6, 1}}, {3, {4}}, {0, {}}, {9, {}}};
    for (const auto& [owner, expected] : cases) {
        QList<int> got;
        rs.Seek(">=", owner);
        while (!rs.NoMatch() && !rs.Eof() && rs["K1"].ToLong() == owner) {
            got.append(rs["ID"].ToLong());
            rs.MoveNext();
        }
        EXPECT_EQ(got, expected) << owner;
    }
}

// After Edit and Update the row stays current at its new place. Moving each
// row of a key to a smaller key while walking on with MoveNext visits every
// row once, as the rest of the key keeps growing along the walk.
TEST_F(DaoRecordsetTest, EditedRowStaysCurrentAtItsNewPlace)
{
    add(1, "a");
    add(1, "b");
    add(2, "c");
    add(2, "d");
    add(5, "e");
    rs.SetIndex(QStringLiteral("Keys"));
    rs.Seek(">=", 1);
    QList<int> visited;
    while (!rs.Eof()) {
        visited.append(rs["ID"].ToLong());
        rs.Edit();
        rs["K1"] = 0;
        rs.Update();
        EXPECT_EQ(rs["K1"].ToLong(), 0);
        rs.MoveNext();
    }
    EXPECT_EQ(visited, (QList<int>{1, 2, 3, 4, 5}));

    // A change to a later key moves the row on; MoveNext continues after it.
    rs.Seek("=", 0, "a");
    rs.Edit();
    rs["K2"] = "zz";
    rs.Update();
    EXPECT_EQ(rs["ID"].ToLong(), 1);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs["ID"].ToLong(), 5);
}

TEST_F(DaoRecordsetTest, DeleteLeavesThePlaceForMoves)
{
    addSampleRows();
    rs.SetIndex(QStringLiteral("Keys"));
    rs.Seek("=", 2, "a"); // 3; order 7, 5, 2, 3, 6, 1, 4
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 6);
    EXPECT_FALSE(rs.Eof());
    EXPECT_DAO_ERROR(DaoErr::RecordDeleted, rs.Value(0));
    EXPECT_DAO_ERROR(DaoErr::RecordDeleted, rs.Delete());
    EXPECT_DAO_ERROR(DaoErr::RecordDeleted, rs.Edit());
    rs.MoveNext();
    EXPECT_EQ(rs["ID"].ToLong(), 6);
    rs.Delete();
    rs.MovePrevious();
    EXPECT_EQ(rs["ID"].ToLong(), 2);

    // Deleting every row of a key by seeking again and again.
    rs.Seek("=", 1);
    while (!rs.NoMatch()) {
        rs.Delete();
        rs.Seek("=", 1);
    }
    EXPECT_EQ(ids(rs), (QList<int>{7, 1, 4}));
    // Deleting while walking forward.
    rs.MoveFirst();
    while (!rs.Eof()) {
        rs.Delete();
        rs.MoveNext();
    }
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Bof());
}

// After AddNew and Update the record that was current before stays current;
// LastModified leads to the new row.
TEST_F(DaoRecordsetTest, AddNewKeepsTheCurrentRecord)
{
    add(1, "a", "one");
    add(2, "b", "two");
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek("=", 1);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), dbEditAdd);
    EXPECT_EQ(rs["ID"].ToLong(), 3); // the counter is there before Update
    EXPECT_TRUE(rs["K1"].IsNull());
    rs["K1"] = 9;
    DaoRecordset other = rs.Clone();
    other.MoveLast();
    EXPECT_EQ(other["ID"].ToLong(), 2); // nothing is stored before Update
    rs.Update();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    EXPECT_EQ(rs["ID"].ToLong(), 1);
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs["ID"].ToLong(), 3);
    EXPECT_EQ(rs["K1"].ToLong(), 9);

    rs.AddNew();
    rs.CancelUpdate();
    EXPECT_EQ(rs["ID"].ToLong(), 3);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_DAO_ERROR(DaoErr::UpdateWithoutEdit, rs.Update());
    EXPECT_DAO_ERROR(DaoErr::UpdateWithoutEdit, rs.CancelUpdate());
    EXPECT_DAO_ERROR(DaoErr::UpdateWithoutEdit, rs.SetValue(1, 5));

    // A move drops a pending edit.
    rs.Edit();
    rs["K1"] = 100;
    EXPECT_EQ(rs["K1"].ToLong(), 100);
    rs.MoveFirst();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs["K1"].ToLong(), 9);
}

TEST_F(DaoRecordsetTest, CounterValues)
{
    add(1, "a");
    add(1, "b");
    rs.AddNew();
    rs["ID"] = 10; // an explicit value, as the table import writes
    rs.Update();
    rs.AddNew();
    EXPECT_EQ(rs["ID"].ToLong(), 11);
    rs.Update();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek("=", 11);
    EXPECT_DAO_ERROR(DaoErr::FieldNotUpdatable, (rs.Edit(), rs["ID"] = 12));
    rs.CancelUpdate();
    rs.Delete();
    db.Close();

    // The largest value given out is not given out again, also after reopening.
    db = DaoDatabase::Open(dir.path(QStringLiteral("rs.qvdat")));
    rs = db.OpenRecordset(QStringLiteral("Rows"));
    rs.AddNew();
    EXPECT_EQ(rs["ID"].ToLong(), 12);
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 4);

    // The counter ends at the largest Long instead of wrapping round.
    rs.AddNew();
    rs["ID"] = 2147483647;
    rs.Update();
    EXPECT_DAO_ERROR(DaoErr::NumericOverflow, rs.AddNew());
    EXPECT_EQ(rs.EditMode(), dbEditNone);
}

TEST_F(DaoRecordsetTest, UniqueRequiredAndZeroLengthChecksAtUpdate)
{
    add(1, "a", "x");
    rs.AddNew();
    rs["Label"] = "X"; // "X" = "x" in the unique index
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, rs.Update());
    EXPECT_EQ(rs.EditMode(), dbEditAdd); // the buffer survives for a correction
    rs["Label"] = "y";
    rs.Update();
    rs.AddNew();
    rs["ID"] = 1;
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, rs.Update());
    rs["ID"] = DaoValue();
    rs.Update(); // a counter left Null takes the next value
    EXPECT_EQ(rs.RecordCount(), 3);
    // Null keys of a unique index do not collide.
    add(5, "n");
    add(6, "n");
    // Editing other fields of a row leaves its keys alone.
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek("=", 1);
    rs.Edit();
    rs["K2"] = "changed";
    rs.Update();
    rs.Edit();
    rs["Label"] = "Y";
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, rs.Update());
    rs.CancelUpdate();

    DaoTableDef def(QStringLiteral("Strict"));
    def.CreateField(QStringLiteral("Code"), dbText).SetRequired(true);
    def.CreateField(QStringLiteral("Note"), dbText);
    DaoIndex pk(QStringLiteral("Main"));
    pk.AppendField(QStringLiteral("Note"));
    pk.SetPrimary(true);
    def.AppendIndex(pk);
    db.AppendTableDef(def);
    DaoRecordset strict = db.OpenRecordset(QStringLiteral("Strict"));
    strict.AddNew();
    strict["Note"] = "n";
    EXPECT_DAO_ERROR(DaoErr::NullNotAllowed, strict.Update());
    strict["Code"] = "";
    EXPECT_DAO_ERROR(DaoErr::ZeroLengthNotAllowed, strict.Update());
    strict["Code"] = "c";
    strict["Note"] = DaoValue();
    EXPECT_DAO_ERROR(DaoErr::NullInIndex, strict.Update());
    strict["Note"] = "n";
    strict.Update();
    EXPECT_EQ(strict.RecordCount(), 1);
}

// A clone has its own position; every cursor sees the others' stored writes.
// A text longer than its Text field is refused at once with 3163, and the
// description names the table, the field, its size and the text (by its
// beginning), so that a failed save says which text to shorten; the edit
// goes on with a text that fits.
TEST_F(DaoRecordsetTest, ATextTooLongForItsFieldIsNamedWithItsTableFieldAndText)
{
    rs.AddNew();
    const QString text = QStringLiteral("自社 東京") + QString(40, QLatin1Char('x'));
    try {
        rs["Label"] = text;
        ADD_FAILURE() << "a text of 45 characters taken by a field of 20";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), DaoErr::FieldTooSmall);
        EXPECT_EQ(e.Description(),
                  QStringLiteral("テーブル 'Rows' のフィールド 'Label' には 20 文字までしか入らないため、45 文字の文字列 '")
                      + text.left(40) + QStringLiteral("…' を格納できません。文字列を短くしてください。"));
    }
    rs["Label"] = QString(20, QChar(u'長'));
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(DaoRecordsetTest, ClonesAndBookmarks)
{
    addSampleRows();
    rs.SetIndex(QStringLiteral("Keys"));
    rs.Seek("=", 2, "b"); // 1
    DaoRecordset clone = rs.Clone();
    EXPECT_EQ(clone.Index(), QStringLiteral("Keys"));
    EXPECT_FALSE(clone.Eof());
    EXPECT_DAO_ERROR(DaoErr::NoCurrentRecord, clone.Value(0));
    clone.MoveNext();
    EXPECT_EQ(clone["ID"].ToLong(), 7);

    clone.SetBookmark(rs.Bookmark());
    EXPECT_EQ(clone["ID"].ToLong(), 1);
    clone.Edit();
    clone["Label"] = "seen";
    EXPECT_TRUE(rs["Label"].IsNull()); // not before Update
    clone.Update();
    EXPECT_EQ(rs["Label"].ToText(), QStringLiteral("seen"));

    clone.MoveFirst();
    clone.SetIndex(QString());
    clone.MoveFirst();
    EXPECT_EQ(clone["ID"].ToLong(), 1);
    clone.Delete();
    EXPECT_DAO_ERROR(DaoErr::RecordDeleted, rs.Value(0));
    rs.MoveNext();
    EXPECT_EQ(rs["ID"].ToLong(), 4); // on from the deleted row's place
    EXPECT_DAO_ERROR(DaoErr::NotAValidBookmark, rs.SetBookmark(DaoBookmark{}));

    DaoTableDef other(QStringLiteral("Other"));
    other.CreateField(QStringLiteral("A"), dbLong);
    db.AppendTableDef(other);
    DaoRecordset o = db.OpenRecordset(QStringLiteral("Other"));
    o.AddNew();
    o["A"] = 1;
    o.Update();
    o.MoveFirst();
    EXPECT_DAO_ERROR(DaoErr::NotAValidBookmark, rs.SetBookmark(o.Bookmark()));
    const DaoBookmark gone{rs.Bookmark().table, 1};
    EXPECT_DAO_ERROR(DaoErr::RecordDeleted, rs.SetBookmark(gone));
}

TEST_F(DaoRecordsetTest, DefaultsAndFieldAccess)
{
    DaoTableDef def(QStringLiteral("Defaults"));
    def.CreateField(QStringLiteral("Text"), dbText).SetAllowZeroLength(true);
    DaoField withDefault(QStringLiteral("TextDefault"), dbText);
    withDefault.SetAllowZeroLength(true);
    withDefault.SetDefaultValue(QString());
    def.AppendField(withDefault);
    DaoField number(QStringLiteral("Number"), dbLong);
    number.SetDefaultValue("0");
    def.AppendField(number);
    def.CreateField(QStringLiteral("Flag"), dbBoolean);
    def.CreateField(QStringLiteral("When"), dbDate);
    db.AppendTableDef(def);
    DaoRecordset d = db.OpenRecordset(QStringLiteral("Defaults"));
    d.AddNew();
    d.Update();
    d.MoveFirst();
    EXPECT_EQ(d["Text"].Value(), DaoValue());
    EXPECT_EQ(d["textdefault"].Value(), DaoValue(QString()));
    EXPECT_EQ(d["Number"].Value(), DaoValue::FromLong(0));
    EXPECT_EQ(d["Flag"].Value(), DaoValue(false));
    EXPECT_TRUE(d["When"].IsNull());
    EXPECT_DAO_ERROR(DaoErr::InvalidUseOfNull, d["Text"].ToText());
    EXPECT_DAO_ERROR(DaoErr::ItemNotFound, d["Missing"].Value());
    EXPECT_DAO_ERROR(DaoErr::ItemNotFound, d.Value(5));
    EXPECT_EQ(d.FieldIndex(QStringLiteral("FLAG")), 3);
    EXPECT_EQ(d.Fields(4).Name(), QStringLiteral("When"));

    d.Edit();
    d["Flag"] = DaoValue(); // a Boolean field is never Null
    d["When"] = "2024/01/05 06:00:00";
    d["Number"] = "12";
    EXPECT_DAO_ERROR(DaoErr::ConversionError, d["Number"] = "twelve");
    d.Update();
    EXPECT_EQ(d["Flag"].Value(), DaoValue(false));
    EXPECT_EQ(d["When"].Value(), DaoValue::FromDate(45296.25));
    EXPECT_EQ(d["Number"].Value(), DaoValue::FromLong(12));

    // One field assigned to another copies the value.
    DaoRecordset other = d.Clone();
    other.MoveFirst();
    d.Edit();
    d["Text"] = other["Number"];
    d.Update();
    EXPECT_EQ(d["Text"].Value(), DaoValue("12"));
}

} // namespace
