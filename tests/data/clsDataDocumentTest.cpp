// The project document: the empty-document template, opening and saving
// through the document, the version rule, the repairs made at every open,
// and the program's one open document.

#include "DocumentTestSupport.h"

#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsFileAccess.h"
#include "platform/Cp932Codec.h"
#include "platform/ScriptedMessageBox.h"

#include <QLocale>

namespace {

// Gives a test its own temporary directory and points TMPDIR into it, so the working copies an
// opened document makes can be counted there apart from those of other programs. The helpers open,
// fill and save documents through the document's own access object, as opposed to touching the
// database file directly.
class DataDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        provideTemplate();
        ASSERT_TRUE(QFileInfo::exists(builtTemplatePath())) << "the build generates the template";
        savedTmp = qgetenv("TMPDIR");
        // The folder has to exist before TMPDIR names it, since working copies are created in it
        // and the variable alone makes no directory.
        QDir().mkpath(tempFolder());
        qputenv("TMPDIR", QFile::encodeName(tempFolder()));
    }
    void TearDown() override
    {
        // The current document is global to the program and would outlive the fixture. It is
        // released first, while its working copy's folder still exists; dir is removed only
        // afterwards, when the fixture is destroyed.
        clsDataDocument::SetCurrent(nullptr);
        qputenv("TMPDIR", savedTmp);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString tempFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    // A working copy is recognised by its file name, which begins with PrD. A changed prefix would
    // make the checks for an empty list pass without proving anything.
    QStringList workingCopies() const { return filesStartingWith(tempFolder(), QStringLiteral("PrD")); }

    // Opens with the second argument true, which asks for a new document under a plain name, not a
    // file path. The check is an EXPECT because ASSERT returns without a value and cannot stand in
    // a function that returns a pointer.
    static std::unique_ptr<clsDataDocument> newDocument()
    {
        auto doc = std::make_unique<clsDataDocument>();
        EXPECT_TRUE(doc->DataAccess().FileOpen(QStringLiteral("物件1"), true, false));
        return doc;
    }

    // A refused file gives nullptr, and the half-opened document is destroyed on the way out.
    // Tests can therefore look for left-over working copies right after the call.
    static std::unique_ptr<clsDataDocument> openDocument(const QString& file)
    {
        auto doc = std::make_unique<clsDataDocument>();
        if (!doc->DataAccess().FileOpen(file, false, false))
            return nullptr;
        return doc;
    }

    // Must return void for ASSERT to compile. A failed ASSERT leaves only this helper, so the
    // calling test goes on and may report further failures that follow from the first one.
    static void save(clsDataDocument& doc, const QString& file)
    {
        bool written = false;
        ASSERT_TRUE(doc.DataAccess().FileSaveAs(file, written, false, true));
        ASSERT_TRUE(written);
    }

    // Adds a row to a document table through the document.
    static void addRow(clsDataDocument& doc, DaoRecordset& rs, const QList<QPair<const char*, DaoValue>>& values)
    {
        // The new row is stored by the document's RecordUpdate and not by rs.Update(), so rs
        // should be a recordset of that same document. Fields not listed in values keep what
        // AddNew gave them.
        rs.AddNew();
        for (const auto& v : values)
            rs.SetValue(QString::fromUtf8(v.first), v.second);
        doc.RecordUpdate(rs);
    }

    QTemporaryDir dir;
    QByteArray savedTmp;
};

TEST_F(DataDocumentTest, TheTemplateHoldsTheDocumentTablesEmptyButInformation)
{
    DaoDatabase db = DaoDatabase::Open(builtTemplatePath(), false, true);
    ASSERT_EQ(clsDataDocument::TableNames(), db.TableNames());
    // Index keys of every table ("Main" first, then "Order").
    const QHash<QString, QStringList> indexes = {
        {QStringLiteral("一般データ"), {QStringLiteral("Main:ID")}},
        {QStringLiteral("設計用温湿度"), {QStringLiteral("Main:DataID")}},
        {QStringLiteral("設計用温湿度時刻別"), {QStringLiteral("Main:DataID,SeasonID,TempTypeID")}},
        {QStringLiteral("ガラス窓標準日射熱取得"), {QStringLiteral("Main:DataID,GlassTypeID,SeasonID,DirectionID")}},
        {QStringLiteral("太陽位置"), {QStringLiteral("Main:DataID,SeasonID,TypeID")}},
        {QStringLiteral("見掛けの太陽高度の正接と方位角"), {QStringLiteral("Main:DataID,SeasonID,DirectionID,AngleTypeID")}},
        {QStringLiteral("実効温度差ETD"), {QStringLiteral("Main:DataID,SeasonID,WallTypeID,DirectionID")}},
        {QStringLiteral("設計用地中温度"), {QStringLiteral("Main:DataID")}},
        {QStringLiteral("方位蓄熱負荷の特性値"), {QStringLiteral("Main:DataID")}},
        {QStringLiteral("人体発生熱"), {QStringLiteral("Main:ID"), QStringLiteral("Order:Order")}},
        {QStringLiteral("非空調室条件_隣室温度差係数"), {QStringLiteral("Main:ID"), QStringLiteral("Order:Order")}},
        {QStringLiteral("非空調室条件_隣室温度"), {QStringLiteral("Main:ID"), QStringLiteral("Order:Order")}},
        {QStringLiteral("室内発熱スケジュール"), {QStringLiteral("Main:ID"), QStringLiteral("Order:Order")}},
        {QStringLiteral("室内発熱スケジュール詳細"), {QStringLiteral("Main:ID,DataType")}},
        {QStringLiteral("壁体"), {QStringLiteral("Main:ID"), QStringLiteral("Order:WallTypeID,Order")}},
        {QStringLiteral("壁体構造"), {QStringLiteral("Main:WallID,Order")}},
        {QStringLiteral("室管理"), {QStringLiteral("Main:ID"), QStringLiteral("Order:DataTypeID,Order")}},
        {QStringLiteral("室"), {QStringLiteral("Main:RoomID")}},
        {QStringLiteral("室壁体"), {QStringLiteral("Main:RoomID,Order")}},
        {QStringLiteral("室内条件"), {QStringLiteral("Main:RoomID")}},
        {QStringLiteral("室すきま風_扉"), {QStringLiteral("Main:RoomID,CoolHeatID,Order")}},
        {QStringLiteral("室すきま風_窓"), {QStringLiteral("Main:RoomID,CalcTypeID,Order")}},
        {QStringLiteral("室負荷"), {QStringLiteral("Main:RoomID,SeriesIndex,SeasonID,Time")}},
        {QStringLiteral("系統"), {QStringLiteral("Main:ID"), QStringLiteral("Order:Order")}},
        {QStringLiteral("系統負荷"), {QStringLiteral("Main:SeriesID,SeasonID,Time")}},
        {QStringLiteral("印刷"), {QStringLiteral("Main:ID")}},
    };
    // Tables whose ID is dealt out by the database. The other tables with an ID, such as 一般データ,
    // must have a plain one, because their IDs carry meaning and are written by the caller, like
    // 9001 in the HoldTexts test.
    const QStringList counters = {QStringLiteral("人体発生熱"), QStringLiteral("非空調室条件_隣室温度差係数"),
                                  QStringLiteral("非空調室条件_隣室温度"), QStringLiteral("壁体"),
                                  QStringLiteral("室管理"), QStringLiteral("系統")};
    // Builds one text per index, for example "Main:DataID,SeasonID,TypeID", and compares the
    // lists, so the order of indexes and of their key fields counts too. A table absent from the
    // map yields an empty list and must have no index; that is how Information is checked.
    for (const DaoTableDef& def : db.TableDefs()) {
        QStringList found;
        for (const DaoIndex& index : def.Indexes()) {
            QStringList keys;
            for (const DaoIndexField& k : index.Fields())
                keys << k.name;
            found << index.Name() + QLatin1Char(':') + keys.join(QLatin1Char(','));
        }
        EXPECT_EQ(indexes.value(def.Name()), found) << def.Name().toStdString();
        // Information has no index, so taking element 0 without this test would read past an empty
        // list.
        if (!def.Indexes().isEmpty()) {
            EXPECT_TRUE(def.Indexes()[0].Primary()) << def.Name().toStdString();
        }
        EXPECT_EQ(def.Name() == QLatin1String("Information") ? 1 : 0, def.RecordCount()) << def.Name().toStdString();
        // FieldIndex is negative for a table without an ID field. The id >= 0 test below must stay
        // in front, since it keeps Fields()[id] from being evaluated with that index.
        const int id = def.FieldIndex(QStringLiteral("ID"));
        EXPECT_EQ(counters.contains(def.Name()), id >= 0 && def.Fields()[id].IsCounter()) << def.Name().toStdString();
        // Fields behave as in an unpacked document.
        for (const DaoField& f : def.Fields()) {
            // The default must be an empty text, which is a different value from Null, the plain
            // DaoValue().
            if (f.IsTextType()) {
                EXPECT_TRUE(f.AllowZeroLength() && f.DefaultValue() == DaoValue(QString())) << f.Name().toStdString();
            }
        }
    }
    DaoRecordset info = db.OpenRecordset(QStringLiteral("Information"));
    EXPECT_EQ(QStringLiteral("Kel 4 Document File"), info.Value(QStringLiteral("AppName")).ToText());
    EXPECT_EQ(QStringLiteral("4.10.0001"), info.Value(QStringLiteral("Version")).ToText());
    EXPECT_TRUE(info.Value(QStringLiteral("CreateDate")).IsNull());
    db.Close();
}

TEST_F(DataDocumentTest, ADocumentBuiltThroughTheDocumentSavesReopensAndRepacksUnchanged)
{
    auto doc = newDocument();
    ASSERT_TRUE(doc);
    EXPECT_EQ(QStringLiteral("4.10.0001"), doc->FileVersion());
    EXPECT_FALSE(doc->DataAccess().Modified());
    EXPECT_TRUE(doc->rs室.IsOpen() && doc->rs印刷.IsOpen());

    // Edit works on the current row, so the recordset is first placed on the single Information
    // row.
    doc->rsInformation.MoveFirst();
    doc->rsInformation.Edit();
    doc->rsInformation.SetValue(QStringLiteral("CreateDate"), DaoValue::FromDateTime(QDateTime(QDate(2024, 6, 1), QTime(10, 0, 5))));
    // あ takes two bytes in code page 932, so 300 of them make 600 bytes. The length check after
    // reopening fails if the memo is cut like an ordinary text.
    doc->rsInformation.SetValue(QStringLiteral("comment"), QString(300, QChar(0x3042))); // a memo beyond 255 bytes
    doc->RecordUpdate(doc->rsInformation);
    // SetCurrent takes over ownership, so the plain pointer is fetched before the move. It stays
    // valid until the current document is replaced or cleared at the end of the test.
    clsDataDocument* raw = doc.get();
    clsDataDocument::SetCurrent(std::move(doc));
    {
        // general is not told which document to use, so the document has to be made current before
        // this block.
        clsDocumentGeneral general;
        general.SetValueLong(1, 6);
        general.SetValueText(201, QStringLiteral("9,12,14"));
    }
    addRow(*raw, raw->rs系統, {{"ParentID", 0}, {"Name", QStringLiteral("建物集計")}, {"Order", 1}, {"RoomSpace", 120.5}});
    addRow(*raw, raw->rs室管理, {{"DataTypeID", 2}, {"Order", 1}, {"Name", QStringLiteral("101 事務室")}});
    addRow(*raw, raw->rs室, {{"RoomID", 1}, {"Number", QStringLiteral("101")}, {"Name", QStringLiteral("事務室")},
                             {"VolumeEditFlag", true}, {"SeriesIDs", QStringLiteral("2,2,2,2,2,2,2,2,2,2,2,2,2,2,2")},
                             {"LoadCalcNeedFlag", false}});
    // Only Time differs between the rows, which is enough to keep the key RoomID, SeriesIndex,
    // SeasonID, Time unique. The values depend on the hour and have both signs: hour 14 gets Glass
    // 140 and InnerTotalSH -14.
    for (int t = 1; t <= 24; ++t)
        addRow(*raw, raw->rs室負荷, {{"RoomID", 1}, {"SeriesIndex", 0}, {"SeasonID", 1}, {"Time", t}, {"Glass", t * 10}, {"InnerTotalSH", -t}});
    EXPECT_TRUE(raw->DataAccess().Modified());

    // Cloned before the save on purpose, to show that a recordset held outside the document does
    // not survive it. Code that keeps a clone has to take a new one after saving.
    DaoRecordset kept = raw->rs室.Clone();
    const QString file = path(QStringLiteral("物件1.qvkel"));
    save(*raw, file);
    EXPECT_FALSE(raw->DataAccess().Modified());
    EXPECT_EQ(file, raw->DataAccess().FileName());
    // The members are fresh recordsets; what was kept across the save is closed.
    EXPECT_FALSE(kept.IsOpen());
    EXPECT_EQ(24, raw->rs室負荷.RecordCount());

    auto reopened = openDocument(file);
    ASSERT_TRUE(reopened);
    // The first document still holds the file: the second opens it read-only.
    EXPECT_TRUE(reopened->DataAccess().ReadOnly());
    // Seek searches the index that is set, so SetIndex comes first. NoMatch is checked before any
    // value is read, because a failed search leaves no row to read.
    reopened->rs室.SetIndex(QStringLiteral("Main"));
    reopened->rs室.Seek(QStringLiteral("="), 1);
    ASSERT_FALSE(reopened->rs室.NoMatch());
    EXPECT_EQ(QStringLiteral("事務室"), reopened->rs室.Value(QStringLiteral("Name")).ToText());
    EXPECT_EQ(true, reopened->rs室.Value(QStringLiteral("VolumeEditFlag")).ToBoolean());
    reopened->rsInformation.MoveFirst();
    EXPECT_EQ(300, reopened->rsInformation.Value(QStringLiteral("comment")).ToText().size());

    // Saved again unchanged, the file is the same to the byte.
    const QString again = path(QStringLiteral("again.qvkel"));
    // Equal bytes require that packing gives the same result each time and that opening changed
    // nothing. The room's SeriesIDs therefore names system 2 throughout and has no placeholder -1,
    // which opening would replace.
    save(*reopened, again);
    EXPECT_EQ(fileBytes(file), fileBytes(again));
    // Both documents keep a working copy while they live, so both are released before the folder
    // is expected to be empty.
    reopened.reset();
    clsDataDocument::SetCurrent(nullptr);
    EXPECT_TRUE(workingCopies().isEmpty());
}

TEST_F(DataDocumentTest, ANewerFormatIsRefusedWithItsVersion)
{
    auto doc = newDocument();
    doc->rsInformation.MoveFirst();
    doc->rsInformation.Edit();
    // One step above 4.10.0001, the version a new document gets, and so the smallest difference
    // that must be refused.
    doc->rsInformation.SetValue(QStringLiteral("Version"), QStringLiteral("4.10.0002"));
    doc->rsInformation.Update();
    const QString file = path(QStringLiteral("newer.qvkel"));
    save(*doc, file);
    // Releases the hold on the file and removes this document's working copy. Whatever is found in
    // the folder at the end then comes from the refused open.
    doc.reset();

    // The box has to exist before the open in order to catch its message. No answer is scripted,
    // as the refusal is a notice; the damaged-file tests script a Cancel.
    ScriptedMessageBox box;
    EXPECT_FALSE(openDocument(file));
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_EQ(QStringLiteral("ファイル名: \t") + file + QStringLiteral("\r\n形式: \t4.10.0002\r\n\r\n")
                  + QStringLiteral("上記のファイル形式はサポートしていません。読み込みを中止します。"),
              box.Messages()[0].prompt);
    EXPECT_EQ(MessageBoxService::Critical, box.Messages()[0].style);
    EXPECT_TRUE(workingCopies().isEmpty());
}

TEST_F(DataDocumentTest, OpeningRepairsGlassRoofsAndPlaceholderSystemsWithoutMarkingTheDocument)
{
    // expectedLeaf is the system a placeholder is replaced with. With system 1 at the top and
    // system 2 below it, that is 2, the one without children; with no systems added it is 1.
    struct Scenario {
        bool withSystems;
        QString expectedLeaf;
    };
    for (const Scenario& s : {Scenario{true, QStringLiteral("2")}, Scenario{false, QStringLiteral("1")}}) {
        auto doc = newDocument();
        addRow(*doc, doc->rs壁体, {{"Order", 1}, {"WallTypeID", 1}, {"Name", QStringLiteral("庇")}});
        // Takes the row count as the ID of the row just added. This holds while the counter has
        // dealt IDs from 1 without gaps, and it also makes the next wall eave + 1.
        const qint32 eave = doc->rs壁体.RecordCount();
        addRow(*doc, doc->rs壁体, {{"Order", 1}, {"WallTypeID", 2}, {"Name", QStringLiteral("ガラス")}});
        const qint32 glass = eave + 1;
        // In order: a wall of type 1, a wall of type 2, an ID no wall has, zero, and a negative
        // number. Opening keeps the first, sets the second and third to 0 and leaves 0 and -3 as
        // they are.
        const QList<qint32> glassRoofs = {eave, glass, 999, 0, -3};
        for (int i = 0; i < glassRoofs.size(); ++i)
            addRow(*doc, doc->rs室壁体, {{"RoomID", 1}, {"Order", i + 1}, {"GlassRoofID", glassRoofs[i]}});
        if (s.withSystems) {
            addRow(*doc, doc->rs系統, {{"ID", 1}, {"ParentID", 0}, {"Order", 1}});
            addRow(*doc, doc->rs系統, {{"ID", 2}, {"ParentID", 1}, {"Order", 2}});
        }
        // The first entry decides, read as a number: "-1,2,2" and "-1.0,5" are both replaced,
        // while "3,-1" stays although it holds a -1 further on. Empty text and Null stay too.
        const QList<DaoValue> seriesIDs = {QStringLiteral("-1,2,2"), QStringLiteral("-1.0,5"), QStringLiteral("3,-1"),
                                           QString(), DaoValue()};
        for (int i = 0; i < seriesIDs.size(); ++i)
            addRow(*doc, doc->rs室, {{"RoomID", i + 1}, {"SeriesIDs", seriesIDs[i]}});
        // Both scenarios write the same file name. That works because the document opened from it
        // is destroyed at the end of each pass and no longer holds the file.
        const QString file = path(QStringLiteral("fix.qvkel"));
        save(*doc, file);
        doc.reset();

        auto opened = openDocument(file);
        ASSERT_TRUE(opened);
        EXPECT_FALSE(opened->DataAccess().Modified());
        // A clone has its own index and position, so the searches do not move the document's own
        // recordset.
        DaoRecordset walls = opened->rs室壁体.Clone();
        walls.SetIndex(QStringLiteral("Main"));
        const QList<qint32> repaired = {eave, 0, 0, 0, -3};
        for (int i = 0; i < repaired.size(); ++i) {
            walls.Seek(QStringLiteral("="), 1, i + 1);
            EXPECT_EQ(repaired[i], walls.Value(QStringLiteral("GlassRoofID")).ToLong()) << "wall " << i + 1;
        }
        // A replaced list is written out in full, fifteen entries of the same system, however many
        // it had before: "-1.0,5" becomes "2,2,…,2" or "1,1,…,1".
        const QString fifteen = QStringList(15, s.expectedLeaf).join(QLatin1Char(','));
        const QList<DaoValue> expected = {fifteen, fifteen, QStringLiteral("3,-1"), QString(), DaoValue()};
        DaoRecordset rooms = opened->rs室.Clone();
        rooms.SetIndex(QStringLiteral("Main"));
        for (int i = 0; i < expected.size(); ++i) {
            rooms.Seek(QStringLiteral("="), i + 1);
            // Compares the values themselves and not their texts, which keeps an empty text
            // distinct from Null.
            EXPECT_EQ(expected[i], rooms.Value(QStringLiteral("SeriesIDs"))) << "room " << i + 1;
        }
    }
}

TEST_F(DataDocumentTest, ADamagedFileLeavesTheOpenDocumentAsItWas)
{
    auto first = newDocument();
    addRow(*first, first->rs室, {{"RoomID", 7}, {"Name", QStringLiteral("残る部屋")}});
    clsDataDocument::SetCurrent(std::move(first));
    // The name is noted now because the document is gone by the time its working copy is checked
    // for removal.
    const QString copy = clsDataDocument::Current()->DataAccess().TempFileName();

    auto other = newDocument();
    const QString file = path(QStringLiteral("broken.qvkel"));
    save(*other, file);
    other.reset();
    QByteArray bytes = fileBytes(file);
    // Half of the file remains, so the beginning can still be read and the damage is a missing
    // rest.
    bytes.truncate(bytes.size() / 2);
    writeBytes(file, bytes);

    ScriptedMessageBox box;
    // Cancel gives up at the question about the failed open. The single message expected below
    // shows that nothing more is asked after it.
    box.Answer({MessageBoxService::Cancel});
    EXPECT_FALSE(openDocument(file));
    EXPECT_EQ(1, box.Messages().size());

    clsDataDocument* current = clsDataDocument::Current();
    ASSERT_TRUE(current);
    current->rs室.MoveFirst();
    EXPECT_EQ(QStringLiteral("残る部屋"), current->rs室.Value(QStringLiteral("Name")).ToText());
    // Only the current document's working copy is left, so the failed open has removed whatever it
    // had created for itself.
    EXPECT_EQ(QStringList{QFileInfo(copy).fileName()}, workingCopies());

    // Making another document current releases the previous one and its
    // working copy.
    clsDataDocument::SetCurrent(newDocument());
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(1, workingCopies().size());
}

// One bit changed in a table or field name of a saved document (what two
// damaged files of users showed): the name is none the document's
// definitions hold, so the file is damaged at that byte, whatever the
// engine would make of the rest.
TEST_F(DataDocumentTest, ANameTheDocumentDefinitionsDoNotHoldIsDamageAtItsByte)
{
    const QString file = path(QStringLiteral("two rooms.qvkel"));
    {
        auto doc = newDocument();
        addRow(*doc, doc->rs室, {{"RoomID", 1}, {"Name", QStringLiteral("事務室")}});
        addRow(*doc, doc->rs室内条件, {{"RoomID", 1}});
        save(*doc, file);
    }
    // Kept in memory so that each case starts from the sound bytes and differs from them in
    // exactly one bit.
    const QByteArray valid = fileBytes(file);
    // The name's length byte, searched after a given name.
    auto nameAt = [&](const QString& name, const QString& after = QString()) {
        // Searching for the length byte together with the name avoids a hit inside a longer name.
        // 室内条件 has 8 bytes in code page 932, so the search is for a byte 8 followed by those 8.
        // The result is the offset of the length byte, or -1 when there is none.
        const QByteArray encoded = Cp932Codec::encode(name);
        // LoadCalcNeedFlag is also a field of 室. Starting at the given table name picks the field
        // that belongs to 室内条件.
        const qsizetype from = after.isEmpty() ? 0 : valid.indexOf(Cp932Codec::encode(after));
        return valid.indexOf(char(encoded.size()) + encoded, from);
    };
    struct Case
    {
        const char* why;
        // Also the place the message must report: counted from 0 at the start of the file and
        // pointing to the length byte, not to the byte that was changed.
        qsizetype at; // the name's length byte
        // Counted from 0 behind the length byte.
        int byte;     // of the name
        // A mask with the one bit to flip, not a bit number.
        int bit;
    };
    const Case cases[] = {
        {"ガラス窓標準日射熱取得 read as ガラス窓標準日戸熱取得", nameAt(QStringLiteral("ガラス窓標準日射熱取得")), 14, 0x02},
        {"室内条件 with a byte that is no character", nameAt(QStringLiteral("室内条件")), 6, 0x40},
        {"a field of 室内条件", nameAt(QStringLiteral("LoadCalcNeedFlag"), QStringLiteral("室内条件")), 0, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A name that was not found gives -1, and changing a byte relative to that would damage
        // some unrelated place.
        ASSERT_GT(c.at, 0);
        QByteArray bytes = valid;
        // The 1 skips the length byte. In the first case 射 is the eighth two-byte character and
        // starts at byte 14; its first byte 8E becomes 8C, which turns it into 戸. In the last case
        // the L of LoadCalcNeedFlag, 4C, becomes 4D, an M: readable, but no field of that name
        // exists.
        bytes[c.at + 1 + c.byte] = char(bytes[c.at + 1 + c.byte] ^ c.bit);
        const QString damaged = path(QStringLiteral("damaged.qvkel"));
        writeBytes(damaged, bytes);
        // A new box for each case, so the message count starts at zero again.
        ScriptedMessageBox box;
        box.Answer({MessageBoxService::Cancel});
        EXPECT_FALSE(openDocument(damaged));
        ASSERT_EQ(1, box.Messages().size());
        const QString prompt = box.Messages()[0].prompt;
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("テーブル '"))) << prompt.toStdString();
        // The place with its thousands grouped (1,154).
        EXPECT_TRUE(prompt.contains(QStringLiteral("、%1 バイト目").arg(QLocale(QLocale::English).toString(qint64(c.at)))))
            << prompt.toStdString();
        EXPECT_TRUE(workingCopies().isEmpty());
    }
    // The sound file opens.
    auto sound = openDocument(file);
    ASSERT_TRUE(sound);
}

} // namespace

namespace {

// Texts written into a document by another tool may hold any character and
// any length. HoldTexts puts each one into the form the file stores (twins
// in place, "?" for a character the code page cannot hold, a Text value cut
// at its 255 bytes), says which it changed, leaves the others alone and
// marks the document modified; the file saved then holds exactly the texts
// the window shows.
TEST_F(DataDocumentTest, HoldTextsGivesEveryTextTheFormTheFileStores)
{
    auto doc = newDocument();
    addRow(*doc, doc->rs室, {{"RoomID", 1}, {"Name", QStringLiteral("8〜18時 −5")}, {"Number", QStringLiteral("101")}});
    addRow(*doc, doc->rs室, {{"RoomID", 2}, {"Name", QStringLiteral("売店🏢¥e\u0301\u202E")}});
    // 長 takes two bytes, so the 200 characters need 400. The cut falls at 127 characters, 254
    // bytes, because the 128th would end at byte 256 and a character is not split.
    addRow(*doc, doc->rs一般データ, {{"ID", 9001}, {"Value", QString(200, QChar(u'長'))}});
    addRow(*doc, doc->rs一般データ, {{"ID", 9002}, {"Value", QStringLiteral("12.5")}});
    // Cleared after the rows are added, so that the modified mark checked below can only come from
    // HoldTexts.
    doc->DataAccess().SetModified(false);

    const QList<clsDataDocument::HeldText> changes = doc->HoldTexts();
    QStringList told;
    for (const auto& c : changes)
        told << c.Table + QLatin1Char('.') + c.Field + QLatin1Char(':') + c.After;
    // The changes are listed by table and then by row. The Number "101" and the value "12.5" are
    // already in their stored form and must not appear.
    EXPECT_EQ(told, (QStringList{QStringLiteral("一般データ.Value:") + QString(127, QChar(u'長')),
                                 QStringLiteral("室.Name:8～18時 －5"), QStringLiteral("室.Name:売店?￥e??")}));
    EXPECT_TRUE(doc->DataAccess().Modified());
    EXPECT_TRUE(doc->HoldTexts().isEmpty()) << "held texts stay as they are";
    const QString message = clsDataDocument::HeldTextsMessage(changes);
    EXPECT_TRUE(message.contains(QStringLiteral("「8〜18時 −5」→「8～18時 －5」"))) << message.toStdString();
    // No changes give an empty message, so a caller can tell from the text whether there is
    // anything to show.
    EXPECT_TRUE(clsDataDocument::HeldTextsMessage({}).isEmpty());

    const QString file = path(QStringLiteral("held.qvkel"));
    save(*doc, file);
    // Released before reopening, since a document that is still open holds its file and the second
    // one would be read-only.
    doc.reset();
    auto opened = openDocument(file);
    ASSERT_TRUE(opened);
    DaoRecordset rooms = opened->rs室.Clone();
    rooms.SetIndex(QStringLiteral("Main"));
    rooms.Seek(QStringLiteral("="), 1);
    EXPECT_EQ(rooms.Value(QStringLiteral("Name")).ToText(), QStringLiteral("8～18時 －5"));
    rooms.Seek(QStringLiteral("="), 2);
    EXPECT_EQ(rooms.Value(QStringLiteral("Name")).ToText(), QStringLiteral("売店?￥e??"));
    EXPECT_TRUE(opened->HoldTexts().isEmpty());
}

} // namespace
