#include "platform/DaoConstants.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoWorkspace.h"
#include "DaoTestSupport.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace Dao;

namespace {

DaoTableDef simpleTable(const QString& name)
{
    DaoTableDef def(name);
    def.CreateField(QStringLiteral("ID"), dbLong);
    def.CreateField(QStringLiteral("Name"), dbText, 50).SetAllowZeroLength(true);
    DaoIndex main(QStringLiteral("Main"));
    main.AppendField(QStringLiteral("ID"));
    main.SetPrimary(true);
    def.AppendIndex(main);
    return def;
}

void addRow(DaoRecordset& rs, int id, const QString& name)
{
    rs.AddNew();
    rs["ID"] = id;
    rs["Name"] = name;
    rs.Update();
}

class DaoDatabaseTest : public ::testing::Test
{
protected:
    DaoTempDir dir;
    QString file(const char* name) const { return dir.path(QString::fromLatin1(name)); }
};

TEST_F(DaoDatabaseTest, CreateOpenAndTheirErrors)
{
    const QString path = file("a.qvdat");
    DaoDatabase db = DaoDatabase::Create(path);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.Locale(), QString::fromLatin1(dbLangJapanese));
    db.AppendTableDef(simpleTable(QStringLiteral("T")));
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(QFile::exists(path));

    QFile junk(file("junk.qvdat"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, 'x'));
    junk.close();
    sqlite3* foreign = nullptr;
    ASSERT_EQ(sqlite3_open(file("foreign.db").toUtf8().constData(), &foreign), SQLITE_OK);
    sqlite3_exec(foreign, "CREATE TABLE x(a)", nullptr, nullptr, nullptr);
    sqlite3_close(foreign);

    EXPECT_DAO_ERROR(DaoErr::DatabaseExists, DaoDatabase::Create(path));
    EXPECT_DAO_ERROR(DaoErr::InvalidPath, DaoDatabase::Create(file("no-such-folder/x.qvdat")));
    EXPECT_DAO_ERROR(DaoErr::FileNotFound, DaoDatabase::Open(file("missing.qvdat")));
    EXPECT_DAO_ERROR(DaoErr::NotADatabase, DaoDatabase::Open(file("junk.qvdat")));
    EXPECT_DAO_ERROR(DaoErr::NotADatabase, DaoDatabase::Open(file("foreign.db")));
    EXPECT_DAO_ERROR(DaoErr::ObjectNotSet, DaoDatabase().TableDefs());
    EXPECT_DAO_ERROR(DaoErr::ObjectInvalid, db.TableDefs());

    db = DaoDatabase::Open(path);
    EXPECT_EQ(db.TableNames(), QStringList{QStringLiteral("T")});
}

// An exclusive open keeps every other open of the file out while it lasts.
TEST_F(DaoDatabaseTest, ExclusiveAndSharedOpens)
{
    const QString path = file("a.qvdat");
    DaoDatabase::Create(path).Close();
    {
        DaoDatabase first = DaoDatabase::Open(path, true);
        EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(path));
        EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(path, true, true));
        first.Close();
        DaoDatabase again = DaoDatabase::Open(path, true);
        EXPECT_TRUE(again.Exclusive());
    } // the last handle going away closes it as well
    // Shared opens side by side are read-only ones; a writer is alone.
    DaoDatabase a = DaoDatabase::Open(path, false, true);
    DaoDatabase b = DaoDatabase::Open(path, false, true);
    EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(path, true, true));
    EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(path));
    a.Close();
    b.Close();
    DaoDatabase writer = DaoDatabase::Open(path);
    EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::Open(path, false, true));
}

// Another process holding the file's lock for a moment (a second instance
// checking the same template) makes an open wait for it, not fail.
TEST_F(DaoDatabaseTest, AnOpenWaitsForALockHeldForAMomentElsewhere)
{
    const QString path = file("a.qvdat");
    DaoDatabase::Create(path).Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    DaoDatabase db;
    EXPECT_NO_THROW(db = DaoDatabase::Open(path, true));
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(db.IsOpen());
}

TEST_F(DaoDatabaseTest, ReadOnlyOpenRefusesChanges)
{
    const QString path = file("a.qvdat");
    {
        DaoDatabase db = DaoDatabase::Create(path);
        db.AppendTableDef(simpleTable(QStringLiteral("T")));
        DaoRecordset rs = db.OpenRecordset(QStringLiteral("T"));
        addRow(rs, 1, QStringLiteral("x"));
    }
    DaoDatabase db = DaoDatabase::Open(path, true, true);
    EXPECT_TRUE(db.ReadOnly());
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("T"));
    EXPECT_FALSE(rs.Updatable());
    EXPECT_EQ(rs["Name"].ToText(), QStringLiteral("x"));
    EXPECT_DAO_ERROR(DaoErr::ReadOnly, rs.AddNew());
    EXPECT_DAO_ERROR(DaoErr::ReadOnly, rs.Edit());
    EXPECT_DAO_ERROR(DaoErr::ReadOnly, rs.Delete());
    EXPECT_DAO_ERROR(DaoErr::ReadOnly, db.AppendTableDef(simpleTable(QStringLiteral("U"))));
    db.Close();

    // A file that cannot be written opens read-only, never writable.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    if (!QFileInfo(path).isWritable()) { // root writes everything
        EXPECT_DAO_ERROR(DaoErr::CannotOpenFile, DaoDatabase::Open(path, true, false));
        EXPECT_EQ(0, daoErrorOf([&] { DaoDatabase::Open(path, true, true).Close(); }));
    }
}

// Everything the packed document format carries of a table comes back from
// the file as it was created: tables in creation order, fields in field
// order with type, size and attributes, indexes in order with their keys.
TEST_F(DaoDatabaseTest, DefinitionsComeBackInTheirOrder)
{
    const QString path = file("a.qvdat");
    QList<DaoTableDef> created;
    {
        DaoDatabase db = DaoDatabase::Create(path);
        DaoTableDef b(QStringLiteral("壁体"));
        b.CreateField(QStringLiteral("ID"), dbLong).SetAttributes(dbFixedField | dbAutoIncrField);
        b.CreateField(QStringLiteral("Name"), dbText, 100).SetAllowZeroLength(true);
        b.CreateField(QStringLiteral("Flag"), dbBoolean);
        b.CreateField(QStringLiteral("Small"), dbInteger, 99); // size of a fixed type is its width
        b.CreateField(QStringLiteral("Tiny"), dbByte);
        b.CreateField(QStringLiteral("Ratio"), dbSingle);
        b.CreateField(QStringLiteral("Value"), dbDouble).SetDefaultValue(DaoValue("0"));
        b.CreateField(QStringLiteral("Created"), dbDate);
        b.CreateField(QStringLiteral("Note"), dbMemo).SetRequired(true);
        b.CreateField(QStringLiteral("Money"), dbCurrency);
        b.CreateField(QStringLiteral("Blob"), dbLongBinary);
        b.CreateField(QStringLiteral("λ"), dbText).SetDefaultValue(DaoValue(QString()));
        DaoIndex order(QStringLiteral("Order"));
        order.AppendField(QStringLiteral("Flag"));
        order.AppendField(QStringLiteral("Value"), true);
        b.AppendIndex(order);
        DaoIndex main(QStringLiteral("Main"));
        main.AppendField(QStringLiteral("ID"));
        main.SetPrimary(true);
        b.AppendIndex(main);
        DaoIndex names(QStringLiteral("Names"));
        names.AppendField(QStringLiteral("Name"));
        names.SetUnique(true);
        b.AppendIndex(names);
        db.AppendTableDef(b);
        db.AppendTableDef(simpleTable(QStringLiteral("Information")));
        db.AppendTableDef(simpleTable(QStringLiteral("a")));
        created = db.TableDefs();
    }
    DaoDatabase db = DaoDatabase::Open(path, true);
    const QList<DaoTableDef> defs = db.TableDefs();
    ASSERT_EQ(defs.size(), 3);
    EXPECT_EQ(db.TableNames(), (QStringList{QStringLiteral("壁体"), QStringLiteral("Information"), QStringLiteral("a")}));

    const DaoTableDef& t = defs[0];
    struct Expected {
        const char* name;
        int type;
        int size;
        qint32 attributes;
    };
    const Expected fields[] = {
        {"ID", dbLong, 4, dbFixedField | dbAutoIncrField | dbUpdatableField},
        {"Name", dbText, 100, dbVariableField | dbUpdatableField},
        {"Flag", dbBoolean, 1, dbFixedField | dbUpdatableField},
        {"Small", dbInteger, 2, dbFixedField | dbUpdatableField},
        {"Tiny", dbByte, 1, dbFixedField | dbUpdatableField},
        {"Ratio", dbSingle, 4, dbFixedField | dbUpdatableField},
        {"Value", dbDouble, 8, dbFixedField | dbUpdatableField},
        {"Created", dbDate, 8, dbFixedField | dbUpdatableField},
        {"Note", dbMemo, 0, dbVariableField | dbUpdatableField},
        {"Money", dbCurrency, 8, dbFixedField | dbUpdatableField},
        {"Blob", dbLongBinary, 0, dbVariableField | dbUpdatableField},
        {"λ", dbText, 255, dbVariableField | dbUpdatableField},
    };
    ASSERT_EQ(t.FieldCount(), int(std::size(fields)));
    for (int i = 0; i < t.FieldCount(); ++i) {
        const DaoField& f = t.Fields()[i];
        SCOPED_TRACE(f.Name().toStdString());
        EXPECT_EQ(f.Name(), QString::fromUtf8(fields[i].name));
        EXPECT_EQ(f.Type(), fields[i].type);
        EXPECT_EQ(f.Size(), fields[i].size);
        EXPECT_EQ(f.Attributes(), fields[i].attributes);
        EXPECT_EQ(f.OrdinalPosition(), i);
    }
    EXPECT_TRUE(t.Field(QStringLiteral("name")).AllowZeroLength());
    EXPECT_FALSE(t.Field(QStringLiteral("Note")).AllowZeroLength());
    EXPECT_TRUE(t.Field(QStringLiteral("Note")).Required());
    EXPECT_EQ(t.Field(QStringLiteral("Value")).DefaultValue(), DaoValue(0.0));
    EXPECT_EQ(t.Field(QStringLiteral("λ")).DefaultValue(), DaoValue(QString()));
    EXPECT_TRUE(t.Field(QStringLiteral("Name")).DefaultValue().IsNull());

    ASSERT_EQ(t.IndexCount(), 3);
    EXPECT_EQ(t.Indexes()[0].Name(), QStringLiteral("Order"));
    EXPECT_EQ(t.Indexes()[0].Fields(),
              (QList<DaoIndexField>{{QStringLiteral("Flag"), false}, {QStringLiteral("Value"), true}}));
    EXPECT_FALSE(t.Indexes()[0].Primary());
    EXPECT_EQ(t.PrimaryIndexPosition(), 1);
    EXPECT_TRUE(t.Indexes()[1].Unique());
    EXPECT_TRUE(t.Indexes()[1].Required());
    EXPECT_TRUE(t.Indexes()[2].Unique());
    EXPECT_FALSE(t.Indexes()[2].Primary());

    // The reopened definitions equal the ones read right after creation.
    ASSERT_EQ(created.size(), defs.size());
    for (qsizetype i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(created[i].Name(), defs[i].Name());
        EXPECT_EQ(created[i].FieldCount(), defs[i].FieldCount());
        EXPECT_EQ(created[i].IndexCount(), defs[i].IndexCount());
    }
}

TEST_F(DaoDatabaseTest, DefinitionErrors)
{
    DaoDatabase db = DaoDatabase::Create(file("a.qvdat"));
    db.AppendTableDef(simpleTable(QStringLiteral("T")));

    auto withField = [](const QString& name, int type) {
        DaoTableDef d(QStringLiteral("X"));
        d.CreateField(QStringLiteral("A"), dbLong);
        d.CreateField(name, type);
        return d;
    };
    auto withIndex = [](std::initializer_list<DaoIndex> indexes) {
        DaoTableDef d = simpleTable(QStringLiteral("X"));
        for (const DaoIndex& ix : indexes)
            d.AppendIndex(ix);
        return d;
    };
    auto index = [](const char* name, const char* field, bool primary = false) {
        DaoIndex ix(QString::fromUtf8(name));
        ix.AppendField(QString::fromUtf8(field));
        ix.SetPrimary(primary);
        return ix;
    };
    DaoTableDef counterOnText(QStringLiteral("X"));
    counterOnText.CreateField(QStringLiteral("A"), dbText).SetAttributes(dbAutoIncrField);

    const std::pair<DaoTableDef, int> cases[] = {
        {simpleTable(QStringLiteral("t")), DaoErr::TableExists},
        {withField(QStringLiteral("a"), dbLong), DaoErr::DuplicateField},
        {withField(QStringLiteral("B"), 13), DaoErr::InvalidFieldType},
        {withField(QStringLiteral("B"), 0), DaoErr::InvalidFieldType},
        {counterOnText, DaoErr::InvalidFieldType},
        {withField(QStringLiteral("a.b"), dbLong), DaoErr::InvalidName},
        {withField(QStringLiteral(" lead"), dbLong), DaoErr::InvalidName},
        {withField(QStringLiteral("[x]"), dbLong), DaoErr::InvalidName},
        {withField(QString(), dbLong), DaoErr::InvalidName},
        {withField(QString(65, u'n'), dbLong), DaoErr::InvalidName},
        {withIndex({index("main", "Name")}), DaoErr::IndexExists},
        {withIndex({index("Second", "Name", true)}), DaoErr::PrimaryKeyExists},
        {withIndex({index("Other", "Missing")}), DaoErr::ItemNotFound},
        {DaoTableDef(QStringLiteral("Empty")), DaoErr::NoFieldDefined},
        {withIndex({DaoIndex(QStringLiteral("NoKeys"))}), DaoErr::NoFieldDefined},
        {DaoTableDef(QStringLiteral("bad!name")), DaoErr::InvalidName},
    };
    for (const auto& c : cases) {
        // Plain references: a structured binding cannot be captured by the
        // macro's lambda in every compiler.
        const DaoTableDef& def = c.first;
        const int error = c.second;
        SCOPED_TRACE(def.Name().toStdString());
        EXPECT_DAO_ERROR(error, db.AppendTableDef(def));
    }
    // Nothing of the refused definitions was left behind.
    EXPECT_EQ(db.TableNames(), QStringList{QStringLiteral("T")});
    EXPECT_DAO_ERROR(DaoErr::ItemNotFound, db.TableDef(QStringLiteral("X")));
    EXPECT_DAO_ERROR(DaoErr::ItemNotFound, db.OpenRecordset(QStringLiteral("X")));
    EXPECT_DAO_ERROR(DaoErr::InvalidArgument, db.OpenRecordset(QStringLiteral("T"), 2));
}

// Names are values: quotes, semicolons and SQL words in names do nothing.
TEST_F(DaoDatabaseTest, NamesAreNeverSql)
{
    DaoDatabase db = DaoDatabase::Create(file("a.qvdat"));
    db.AppendTableDef(simpleTable(QStringLiteral("Keep")));
    const QString table = QStringLiteral("x\"; DROP TABLE Keep; --'");
    DaoTableDef def(table);
    def.CreateField(QStringLiteral("\"a\"'"), dbText).SetAllowZeroLength(true);
    def.CreateField(QStringLiteral("select"), dbLong);
    DaoIndex ix(QStringLiteral("i\"); DELETE FROM Keep; --"));
    ix.AppendField(QStringLiteral("select"));
    def.AppendIndex(ix);
    db.AppendTableDef(def);

    DaoRecordset rs = db.OpenRecordset(table);
    rs.AddNew();
    rs["\"a\"'"] = QStringLiteral("'); DROP TABLE x; --");
    rs["select"] = 1;
    rs.Update();
    rs.SetIndex(QStringLiteral("i\"); DELETE FROM Keep; --"));
    rs.Seek("=", 1);
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["\"a\"'"].ToText(), QStringLiteral("'); DROP TABLE x; --"));
    db.Close();
    db = DaoDatabase::Open(file("a.qvdat"));
    EXPECT_EQ(db.TableNames(), (QStringList{QStringLiteral("Keep"), table}));
}

// Closing a database closes its recordsets, and a recordset of a closed (or
// closed and reopened) database fails cleanly instead of reaching freed data.
TEST_F(DaoDatabaseTest, CloseEndsEveryRecordset)
{
    const QString path = file("a.qvdat");
    DaoDatabase db = DaoDatabase::Create(path);
    db.AppendTableDef(simpleTable(QStringLiteral("T")));
    DaoRecordset first = db.OpenRecordset(QStringLiteral("T"));
    addRow(first, 1, QStringLiteral("one"));
    DaoRecordset second = db.OpenRecordset(QStringLiteral("T"));
    DaoRecordset clone = second.Clone();
    DaoRecordset closedEarly = db.OpenRecordset(QStringLiteral("T"));
    closedEarly.Close();
    EXPECT_EQ(db.Recordsets(), (QList<DaoRecordset>{first, second, clone}));
    EXPECT_EQ(first.Database(), db);

    first.AddNew(); // a pending new row is dropped by the close
    first["ID"] = 2;
    db.Close();
    for (DaoRecordset rs : {first, second, clone, closedEarly}) {
        EXPECT_FALSE(rs.IsOpen());
        EXPECT_DAO_ERROR(DaoErr::ObjectInvalid, rs.MoveFirst());
        EXPECT_DAO_ERROR(DaoErr::ObjectInvalid, rs.Value(0));
        EXPECT_DAO_ERROR(DaoErr::ObjectInvalid, rs.Clone());
    }
    DaoDatabase reopened = DaoDatabase::Open(path);
    EXPECT_DAO_ERROR(DaoErr::ObjectInvalid, first.MoveFirst());
    EXPECT_EQ(reopened.OpenRecordset(QStringLiteral("T")).RecordCount(), 1);
    EXPECT_DAO_ERROR(DaoErr::ObjectNotSet, DaoRecordset().MoveFirst());
}

TEST_F(DaoDatabaseTest, FieldsAndIndexesAddedToAnExistingTable)
{
    DaoDatabase db = DaoDatabase::Create(file("a.qvdat"));
    db.AppendTableDef(simpleTable(QStringLiteral("T")));
    {
        DaoRecordset rs = db.OpenRecordset(QStringLiteral("T"));
        addRow(rs, 1, QStringLiteral("same"));
        addRow(rs, 2, QStringLiteral("SAME"));
        EXPECT_DAO_ERROR(DaoErr::TableInUse, db.AppendField(QStringLiteral("T"), DaoField(QStringLiteral("X"), dbLong)));
        rs.Close();
    }
    DaoField flag(QStringLiteral("Flag"), dbBoolean);
    db.AppendField(QStringLiteral("T"), flag);
    DaoField count(QStringLiteral("Count"), dbLong);
    count.SetDefaultValue(7);
    db.AppendField(QStringLiteral("T"), count);
    db.AppendField(QStringLiteral("T"), DaoField(QStringLiteral("Note"), dbText));
    EXPECT_DAO_ERROR(DaoErr::DuplicateField, db.AppendField(QStringLiteral("T"), DaoField(QStringLiteral("note"), dbText)));

    DaoIndex byName(QStringLiteral("ByName"));
    byName.AppendField(QStringLiteral("Name"));
    byName.SetUnique(true);
    EXPECT_DAO_ERROR(DaoErr::DuplicateKey, db.AppendIndex(QStringLiteral("T"), byName)); // "same" = "SAME"
    DaoIndex byNote(QStringLiteral("ByNote"));
    byNote.AppendField(QStringLiteral("Note"));
    byNote.SetRequired(true);
    EXPECT_DAO_ERROR(DaoErr::NullInIndex, db.AppendIndex(QStringLiteral("T"), byNote));
    DaoIndex byCount(QStringLiteral("ByCount"));
    byCount.AppendField(QStringLiteral("Count"), true);
    byCount.AppendField(QStringLiteral("ID"), true);
    db.AppendIndex(QStringLiteral("T"), byCount);
    EXPECT_EQ(db.TableDef(QStringLiteral("T")).IndexCount(), 2);

    DaoRecordset rs = db.OpenRecordset(QStringLiteral("T"));
    rs.SetIndex(QStringLiteral("ByCount"));
    rs.MoveFirst();
    EXPECT_EQ(rs["ID"].ToLong(), 2);
    EXPECT_EQ(rs["Flag"].Value(), DaoValue(false));
    EXPECT_EQ(rs["Count"].Value(), DaoValue::FromLong(7));
    EXPECT_TRUE(rs["Note"].IsNull());
    rs.Close();
    db.DeleteTableDef(QStringLiteral("T"));
    EXPECT_EQ(db.TableDefCount(), 0);
    EXPECT_DAO_ERROR(DaoErr::ObjectInvalid, rs.MoveFirst());
}

TEST_F(DaoDatabaseTest, CompactCopiesDataAndKeepsCounting)
{
    const QString source = file("a.qvdat");
    {
        DaoDatabase db = DaoDatabase::Create(source);
        DaoTableDef def(QStringLiteral("T"));
        def.CreateField(QStringLiteral("ID"), dbLong).SetAttributes(dbAutoIncrField);
        def.CreateField(QStringLiteral("Name"), dbText);
        db.AppendTableDef(def);
        DaoRecordset rs = db.OpenRecordset(QStringLiteral("T"));
        for (int i = 0; i < 3; ++i) {
            rs.AddNew();
            rs["Name"] = QString::number(i);
            rs.Update();
        }
        rs.MoveLast();
        rs.Delete();
        EXPECT_DAO_ERROR(DaoErr::FileInUse, DaoDatabase::CompactDatabase(source, file("b.qvdat")));
    }
    DaoDatabase::CompactDatabase(source, file("b.qvdat"), QString::fromLatin1(dbLangGeneral));
    EXPECT_DAO_ERROR(DaoErr::DatabaseExists, DaoDatabase::CompactDatabase(source, file("b.qvdat")));
    DaoDatabase db = DaoDatabase::Open(file("b.qvdat"));
    EXPECT_EQ(db.Locale(), QString::fromLatin1(dbLangGeneral));
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("T"));
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.AddNew();
    EXPECT_EQ(rs["ID"].ToLong(), 4); // 3 was given out before and is not used again
}

TEST_F(DaoDatabaseTest, WorkspaceCloseClosesItsDatabases)
{
    DaoWorkspace ws;
    DaoDatabase a = ws.CreateDatabase(file("a.qvdat"));
    DaoDatabase b = ws.CreateDatabase(file("b.qvdat"));
    b.Close();
    EXPECT_EQ(ws.Databases(), QList<DaoDatabase>{a});
    ws.Close();
    EXPECT_FALSE(a.IsOpen());
    DaoDatabase c = ws.OpenDatabase(file("a.qvdat"), true, false, QStringLiteral(";pwd="));
    EXPECT_TRUE(c.IsOpen());
}

TEST_F(DaoDatabaseTest, WritesThatAFullDiskCannotTakeStayUntilThereIsRoom)
{
    const QString path = file("a.qvdat");
    {
        DaoDatabase db = DaoDatabase::Create(path);
        db.AppendTableDef(simpleTable(QStringLiteral("T")));
        db.Close();
    }
    DaoDatabase db = DaoDatabase::Open(path, true, false);
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("T"));
    for (int id = 1; id <= 3000; ++id)
        addRow(rs, id, QStringLiteral("a row that makes the file grow"));
    {
        FileSizeLimit full(QFileInfo(path).size());
        EXPECT_DAO_ERROR(DaoErr::DiskFull, db.Flush());
        EXPECT_DAO_ERROR(DaoErr::DiskFull, db.Close());
        // Nothing was undone, and the database goes on working.
        ASSERT_TRUE(db.IsOpen());
        EXPECT_EQ(rs.RecordCount(), 3000);
        addRow(rs, 3001, QStringLiteral("one more"));
    }
    db.Close();
    DaoDatabase reopened = DaoDatabase::Open(path, true, true);
    EXPECT_EQ(reopened.OpenRecordset(QStringLiteral("T")).RecordCount(), 3001);
    reopened.Close();

    // A write stored at once (a shared open) reports the full disk by its
    // cause and leaves nothing half done.
    DaoDatabase shared = DaoDatabase::Open(path);
    DaoRecordset more = shared.OpenRecordset(QStringLiteral("T"));
    {
        FileSizeLimit full(QFileInfo(path).size());
        more.AddNew();
        more["ID"] = 5000;
        more["Name"] = QString(50, QLatin1Char('x'));
        int error = 0;
        for (int id = 5001; error == 0 && id < 8000; ++id) {
            error = daoErrorOf([&] { more.Update(); });
            if (error == 0) {
                more.AddNew();
                more["ID"] = id;
                more["Name"] = QString(50, QLatin1Char('x'));
            }
        }
        EXPECT_EQ(error, DaoErr::DiskFull);
    }
    EXPECT_TRUE(shared.IsOpen());
}

TEST_F(DaoDatabaseTest, AFileThatIsNoDatabaseIsNeverWritten)
{
    // A time the open would change, were the file written.
    const QDateTime written = QDateTime::currentDateTime().addDays(-3);
    for (const QByteArray& content : {QByteArray(), QByteArray("not a database at all"),
                                      QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\x7f')}) {
        const QString path = file("x.qvdat");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
        f.close();
        for (bool exclusive : {true, false}) {
            EXPECT_DAO_ERROR(DaoErr::NotADatabase, DaoDatabase::Open(path, exclusive, false));
            QFile check(path);
            ASSERT_TRUE(check.open(QIODevice::ReadOnly));
            EXPECT_EQ(check.readAll(), content) << content.size();
            EXPECT_EQ(QFileInfo(path).lastModified(), written) << content.size();
        }
    }
}

// The head of a file that the engine takes for a database, before SQLite
// (which would take an empty file for an empty database) sees it: SQLite's
// own header, sixteen bytes with its closing NUL, and nothing else.
TEST_F(DaoDatabaseTest, OnlySQLitesOwnHeaderIsADatabasesHead)
{
    const struct
    {
        const char* what;
        QByteArray head;
        bool database;
    } heads[] = {
        {"SQLite's header", QByteArray("SQLite format 3\0", 16), true},
        {"the header and the page that follows", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\1'), true},
        {"the header without its NUL", QByteArray("SQLite format 3 ", 16), false},
        {"the header of SQLite 2", QByteArray("SQLite format 2\0", 16), false},
        {"sixteen zero bytes", QByteArray(16, '\0'), false},
        {"the first fifteen bytes of the header", QByteArray("SQLite format 3", 15), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto& h : heads)
        EXPECT_EQ(DaoDatabase::IsDatabaseImage(h.head), h.database) << h.what;
}

} // namespace
