// The packed document format: exact bytes, round trips, what the format
// carries and what it does not, writer refusals, and the reader's
// robustness against damaged files.

#include "DocumentTestSupport.h"
#include "support/ClockPastLastChange.h"

#include "data/DataFileDamagedError.h"
#include "data/clsFileAccess.h"
#include "platform/DaoConstants.h"
#include "platform/FileChangingError.h"
#include "platform/FileReadSeam.h"
#include "platform/HeldForWriting.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgressBar.h"
#include "platform/ScriptedMessageBox.h"

#include <QDate>
#include <QProcess>
#include <QStandardPaths>

#include <random>
#include <sys/resource.h>
#include <stdexcept>

namespace {

const QString kInformation = dataFileSchema(QStringLiteral("Kel 4 Document File"), QStringLiteral("物件A"));

QByteArray shortString(const QByteArray& cp932)
{
    return char(cp932.size()) + cp932;
}

QByteArray le32(qint32 v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

QByteArray le16(qint16 v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
}

QByteArray textField(const QByteArray& name)
{
    return shortString(name) + le32(Dao::dbVariableField | Dao::dbUpdatableField) + le16(Dao::dbText) + le32(255);
}

class FileAccessTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Packs a database built from schema text; the packed bytes.
    QByteArray pack(const QString& schemaText, const QString& name = QStringLiteral("t"))
    {
        buildDatabase(path(name + QStringLiteral(".db")), schemaText);
        EXPECT_TRUE(access.DatabaseToFile(path(name + QStringLiteral(".db")), path(name + QStringLiteral(".qvkel")), nullptr));
        return fileBytes(path(name + QStringLiteral(".qvkel")));
    }

    // Unpacks bytes and packs the result again.
    QByteArray repack(const QByteArray& bytes)
    {
        writeBytes(path(QStringLiteral("in.qvkel")), bytes);
        access.FileToDatabase(path(QStringLiteral("in.qvkel")), path(QStringLiteral("re.db")), nullptr);
        access.DatabaseToFile(path(QStringLiteral("re.db")), path(QStringLiteral("re.qvkel")), nullptr);
        return fileBytes(path(QStringLiteral("re.qvkel")));
    }

    QTemporaryDir dir;
    clsFileAccess access;
};

TEST_F(FileAccessTest, WritesTheLayoutByteForByte)
{
    // The row of the format's own example: Long 7, Null, the empty text, "ab".
    const QByteArray bytes = pack(kInformation + QStringLiteral(R"(
table T
  field A Long
  field B Text
  field C Text
  field D Text
  rows
A,B,C,D
7,,"",ab
  end
)"));
    const QByteArray cp932Name = QByteArray("\x95\xa8\x8c\x8f\x41"); // 物件A
    QByteArray expected;
    expected += shortString("Kel 4 Document File") + shortString("4.10.0001") + shortString(cp932Name);
    expected += le16(2);
    expected += shortString("Information") + char(0) + le16(3);
    expected += textField("AppName") + textField("Version");
    expected += shortString("Name") + le32(Dao::dbVariableField | Dao::dbUpdatableField) + le16(Dao::dbMemo) + le32(0);
    expected += le32(1);
    expected += char(1) + shortString("Kel 4 Document File") + char(1) + shortString("4.10.0001");
    expected += char(1) + le32(cp932Name.size()) + cp932Name;
    expected += shortString("T") + char(0) + le16(4);
    expected += shortString("A") + le32(Dao::dbFixedField | Dao::dbUpdatableField) + le16(Dao::dbLong) + le32(4);
    expected += textField("B") + textField("C") + textField("D");
    expected += le32(1);
    expected += QByteArray::fromHex("0107000000" "00" "02" "01026162");
    EXPECT_EQ(expected.toHex(' '), bytes.toHex(' '));
}

TEST_F(FileAccessTest, ValuesOfEveryTypeComeBackAndRepackToTheSameBytes)
{
    const QByteArray packed = pack(kInformation + QStringLiteral(R"(
table V
  field K Long
  field B Boolean
  field Y Byte
  field I Integer
  field L Long
  field S Single
  field D Double
  field T Date
  field X Text(10)
  field M Memo
  field C Currency
  index Main primary : K
  rows
K,B,Y,I,L,S,D,T,X,M,C
2,1,255,-32768,-2147483648,0.25,-1.5E+300,2024-01-05,ab,メモ,
1,0,0,0,0,0,0,2024-01-05T13:45:30,"","",0
3,,,,,,,,,,
  end
)"));
    // Rows come out in primary-key order; dates are 10 or 19 bytes of text.
    EXPECT_TRUE(packed.contains(QByteArray("\x01\x0a" "2024/01/05", 12)));
    EXPECT_TRUE(packed.contains(QByteArray("\x01\x13" "2024/01/05 13:45:30", 21)));

    writeBytes(path(QStringLiteral("v.qvkel")), packed);
    ASSERT_TRUE(access.FileToDatabase(path(QStringLiteral("v.qvkel")), path(QStringLiteral("v2.db")), nullptr));
    DaoDatabase db = DaoDatabase::Open(path(QStringLiteral("v2.db")));
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("V"));
    rs.SetIndex(QStringLiteral("Main"));
    struct Expected {
        int key;
        QList<DaoValue> values; // B Y I L S D T X M C
    };
    const QList<Expected> cases = {
        {1, {false, DaoValue::FromByte(0), DaoValue::FromInteger(0), 0, 0.0f, 0.0,
             DaoValue::FromDateTime(QDateTime(QDate(2024, 1, 5), QTime(13, 45, 30))), QString(), QString(),
             DaoValue::FromCurrency(0)}},
        {2, {true, DaoValue::FromByte(255), DaoValue::FromInteger(-32768), int(INT32_MIN), 0.25f, -1.5e300,
             DaoValue::FromDate(QDate(2024, 1, 5)), QStringLiteral("ab"), QStringLiteral("メモ"), DaoValue()}},
        // Null comes back as Null (a Boolean field holds false instead).
        {3, {false, DaoValue(), DaoValue(), DaoValue(), DaoValue(), DaoValue(), DaoValue(), DaoValue(),
             DaoValue(), DaoValue()}},
    };
    for (const Expected& c : cases) {
        rs.Seek(QStringLiteral("="), c.key);
        ASSERT_FALSE(rs.NoMatch());
        for (int f = 0; f < c.values.size(); ++f)
            EXPECT_EQ(c.values[f], rs.Value(f + 1)) << "row " << c.key << " field " << f + 1;
    }
    db.Close();
    EXPECT_EQ(packed, repack(packed));
}

// A document of megabytes, walked through the reader's window before it is
// read: names and values that straddle the window's edges at every offset
// (texts and memos of every length) read as they are, and the document
// comes back whole.
TEST_F(FileAccessTest, ADocumentLargerThanTheWalksWindowComesBackWhole)
{
    QString rows;
    for (int k = 1; k <= 6000; ++k)
        rows += QStringLiteral("%1,%2,%3\n").arg(k).arg(QString(k % 200, QChar(u'x'))).arg(QString(k % 997, QChar(u'メ')));
    const QByteArray packed = pack(kInformation + QStringLiteral("table W\n  field K Long\n  field T Text(255)\n"
                                                                 "  field M Memo\n  index Main primary : K\n  rows\nK,T,M\n")
                                   + rows + QStringLiteral("  end\ntable Z\n  field K Long\n  index Main primary : K\n"
                                                           "  rows\nK\n7\n  end\n"));
    ASSERT_GT(packed.size(), 3 << 20);
    EXPECT_EQ(packed.toHex(), repack(packed).toHex());
    QStringList names;
    QList<qint32> counts;
    EXPECT_EQ(3, access.ReadTableList(path(QStringLiteral("in.qvkel")), names, counts));
    EXPECT_EQ((QList<qint32>{1, 6000, 1}), counts);
}

TEST_F(FileAccessTest, TablesIndexesAndFieldsComeBackWithWhatTheFormatCarries)
{
    const QByteArray packed = pack(kInformation + QStringLiteral(R"(
table Empty
  field A Long
  field B Text(20)
  index ByB unique : B desc
  index Main primary : A
table OnlyOrder
  field N Long
  index Order : N
)"));
    writeBytes(path(QStringLiteral("i.qvkel")), packed);
    ASSERT_TRUE(access.FileToDatabase(path(QStringLiteral("i.qvkel")), path(QStringLiteral("i2.db")), nullptr));
    DaoDatabase db = DaoDatabase::Open(path(QStringLiteral("i2.db")));
    ASSERT_EQ((QStringList{QStringLiteral("Information"), QStringLiteral("Empty"), QStringLiteral("OnlyOrder")}),
              db.TableNames());

    const DaoTableDef empty = db.TableDef(QStringLiteral("Empty"));
    EXPECT_EQ(0, empty.RecordCount());
    ASSERT_EQ(2, empty.IndexCount());
    // The primary index is written first; a unique index that is not primary
    // loses its uniqueness.
    EXPECT_EQ(QStringLiteral("Main"), empty.Indexes()[0].Name());
    EXPECT_TRUE(empty.Indexes()[0].Primary());
    EXPECT_EQ(QStringLiteral("ByB"), empty.Indexes()[1].Name());
    EXPECT_FALSE(empty.Indexes()[1].Unique());
    EXPECT_TRUE(empty.Indexes()[1].Fields()[0].descending);
    EXPECT_EQ(20, empty.Field(QStringLiteral("B")).Size());
    // Unpacked fields allow the empty text and default to it, numbers to 0.
    EXPECT_TRUE(empty.Field(QStringLiteral("B")).AllowZeroLength());
    EXPECT_EQ(DaoValue(QString()), empty.Field(QStringLiteral("B")).DefaultValue());
    EXPECT_EQ(0, empty.Field(QStringLiteral("A")).DefaultValue().ToLong());

    // A table whose only index is not primary comes back with it primary.
    const DaoTableDef onlyOrder = db.TableDef(QStringLiteral("OnlyOrder"));
    ASSERT_EQ(1, onlyOrder.IndexCount());
    EXPECT_TRUE(onlyOrder.Indexes()[0].Primary());
    db.Close();

    // An empty table is its name, index and field records and a count of 0.
    const QByteArray emptySection = shortString("Empty") + char(2);
    const qsizetype at = packed.indexOf(emptySection);
    ASSERT_GE(at, 0);
    const qsizetype onlyOrderAt = packed.indexOf(shortString("OnlyOrder"));
    EXPECT_EQ(le32(0), packed.mid(onlyOrderAt - 4, 4));
    EXPECT_EQ(packed, repack(packed));
}

TEST_F(FileAccessTest, ShortTextsAreLimitedTo255BytesAndTheRefusalNamesTableAndField)
{
    const QString schema = kInformation + QStringLiteral(R"(
table 室
  field Name Text
  field Note Memo
)");
    buildDatabase(path(QStringLiteral("s.db")), schema);
    writeBytes(path(QStringLiteral("s.qvkel")), QByteArray("old contents"));
    DaoDatabase db = DaoDatabase::Open(path(QStringLiteral("s.db")));
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("室"));
    rs.AddNew();
    rs.SetValue(QStringLiteral("Name"), QString(127, QChar(0x5BA4))); // 254 bytes
    rs.SetValue(QStringLiteral("Note"), QString(300, QChar(0x5BA4)));  // a memo of 600 bytes
    rs.Update();
    db.Close();
    ASSERT_TRUE(access.DatabaseToFile(path(QStringLiteral("s.db")), path(QStringLiteral("s.qvkel")), nullptr));
    const QByteArray packed = fileBytes(path(QStringLiteral("s.qvkel")));
    EXPECT_TRUE(packed.contains(QByteArray("\x01\xfe\x8e\xba", 4)));          // 254-byte short string
    EXPECT_TRUE(packed.contains(QByteArray("\x01\x58\x02\x00\x00\x8e\xba", 7))); // 600 as a Long

    db = DaoDatabase::Open(path(QStringLiteral("s.db")));
    rs = db.OpenRecordset(QStringLiteral("室"));
    rs.Edit();
    rs.SetValue(QStringLiteral("Name"), QString(128, QChar(0x5BA4))); // 256 bytes
    rs.Update();
    db.Close();
    try {
        access.DatabaseToFile(path(QStringLiteral("s.db")), path(QStringLiteral("s.qvkel")), nullptr);
        FAIL() << "a 256-byte text was packed";
    } catch (const DaoError& e) {
        EXPECT_EQ(DaoErr::Overflow, e.Number());
        EXPECT_TRUE(e.Description().contains(QStringLiteral("'室'"))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("'Name'"))) << e.Description().toStdString();
    }
    EXPECT_EQ(packed, fileBytes(path(QStringLiteral("s.qvkel"))));
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("~~~")).isEmpty());
    // The database was closed again: it opens exclusively.
    EXPECT_NO_THROW(DaoDatabase::Open(path(QStringLiteral("s.db")), true).Close());
}

TEST_F(FileAccessTest, UnsupportedTypesStopThePackWithTheirMessage)
{
    const QString schema = kInformation + QStringLiteral(R"(
table Money
  field K Long
  field C Currency
  index Main primary : K
  rows
K,C
1,
2,0
  end
)");
    // Null and 0 need no value bytes and go through.
    const QByteArray packed = pack(schema);
    EXPECT_EQ(packed, repack(packed));

    DaoDatabase db = DaoDatabase::Open(path(QStringLiteral("t.db")));
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("Money"));
    rs.AddNew();
    rs.SetValue(QStringLiteral("K"), 3);
    rs.SetValue(QStringLiteral("C"), 12.5);
    rs.Update();
    db.Close();
    ScriptedMessageBox box;
    EXPECT_FALSE(access.DatabaseToFile(path(QStringLiteral("t.db")), path(QStringLiteral("t.qvkel")), nullptr));
    ASSERT_EQ(1, box.Messages().size());
    EXPECT_EQ(QStringLiteral("DataType = 5 このデータ型はサポートしていません。"), box.Messages()[0].prompt);
    EXPECT_EQ(MessageBoxService::Critical, box.Messages()[0].style);
    EXPECT_EQ(packed, fileBytes(path(QStringLiteral("t.qvkel"))));
}

TEST_F(FileAccessTest, EmptyBinaryValuesPackBackAsTheEmptyValue)
{
    // A file whose Binary and LongBinary fields hold the empty value (flag 2),
    // as the format allows: it unpacks, and packs back to the same bytes.
    QByteArray bytes = pack(kInformation);
    const qsizetype tableCountAt = 1 + 19 + 1 + 9 + 1 + 5;
    ASSERT_EQ(le16(1), bytes.mid(tableCountAt, 2));
    bytes.replace(tableCountAt, 2, le16(2));
    const qint32 attributes = Dao::dbVariableField | Dao::dbUpdatableField;
    bytes += shortString("Bin") + char(0) + le16(2);
    bytes += shortString("B") + le32(attributes) + le16(Dao::dbBinary) + le32(16);
    bytes += shortString("L") + le32(attributes) + le16(Dao::dbLongBinary) + le32(0);
    bytes += le32(2);
    bytes += QByteArray::fromHex("0202" "0000");
    ScriptedMessageBox box;
    EXPECT_EQ(bytes.toHex(' '), repack(bytes).toHex(' '));
    EXPECT_TRUE(box.Messages().isEmpty());
}

TEST_F(FileAccessTest, HeaderReadsBackAndTellsReadOnlyFiles)
{
    pack(kInformation);
    const QString file = path(QStringLiteral("t.qvkel"));
    QString app, version, name;
    bool readOnly = true;
    ASSERT_TRUE(access.ReadHeader(file, app, version, name, readOnly));
    EXPECT_EQ(QStringLiteral("Kel 4 Document File"), app);
    EXPECT_EQ(QStringLiteral("4.10.0001"), version);
    EXPECT_EQ(QStringLiteral("物件A"), name);
    EXPECT_FALSE(readOnly);

    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    ASSERT_TRUE(access.ReadHeader(file, app, version, name, readOnly));
    EXPECT_TRUE(readOnly);

    // Empty and cut-off files and folders give false and empty texts (an
    // empty file once the wait for its content is spent); a missing file
    // is not found.
    const CountedWaits waits;
    writeBytes(path(QStringLiteral("cut.qvkel")), fileBytes(file).left(10));
    writeBytes(path(QStringLiteral("empty.qvkel")), QByteArray());
    for (const QString& bad : {path(QStringLiteral("cut.qvkel")), path(QStringLiteral("empty.qvkel")), dir.path()}) {
        EXPECT_FALSE(access.ReadHeader(bad, app, version, name, readOnly)) << bad.toStdString();
        EXPECT_TRUE(app.isEmpty() && version.isEmpty() && name.isEmpty());
    }
    try {
        access.ReadHeader(path(QStringLiteral("missing.qvkel")), app, version, name, readOnly);
        ADD_FAILURE() << "a missing file read";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), DaoErr::FileNotFound);
    }
}

// The header and the table list are read from one still version: a file
// caught cut short or empty while another program writes it is looked at
// again, and one that changes during every read is said to be changing,
// not taken for a file of another kind.
TEST_F(FileAccessTest, HeaderAndTableListAreReadAgainWhileAnotherProgramWritesTheFile)
{
    pack(kInformation);
    const QString file = path(QStringLiteral("t.qvkel"));
    const QByteArray whole = fileBytes(file);
    QString app, version, name;
    bool readOnly = false;
    QStringList tables;
    QList<qint32> counts;
    for (const int cut : {10, 0}) {
        SCOPED_TRACE(cut);
        for (const bool header : {true, false}) {
            SCOPED_TRACE(header ? "the header" : "the table list");
            writeBytes(file, whole.left(cut));
            int pauses = 0;
            // Bytes cut short are looked at again once; an empty file all
            // through the wait.
            const CountedWaits waits([&] {
                if (++pauses == (cut ? 1 : 3))
                    writeBytes(file, whole);
            });
            if (header) {
                ASSERT_TRUE(access.ReadHeader(file, app, version, name, readOnly));
                EXPECT_EQ(name, QStringLiteral("物件A"));
            } else {
                ASSERT_NO_THROW(access.ReadTableList(file, tables, counts));
                EXPECT_EQ(tables, QStringList{QStringLiteral("Information")});
            }
        }
    }

    int reads = 0;
    const FileReadSeam seam([&](FileReadSeam::Moment When, const QString&) {
        if (When == FileReadSeam::Moment::AfterBytes)
            writeBytes(file, ++reads % 2 ? whole.left(10) : whole);
    });
    const CountedWaits waits;
    EXPECT_THROW(access.ReadHeader(file, app, version, name, readOnly), FileChangingError);
    EXPECT_THROW(access.ReadTableList(file, tables, counts), FileChangingError);
}

// The bytes the process has read from its files so far, as the kernel
// counts them; -1 when it does not tell.
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A valid document is read once, in all: the walk that judges it keeps its
// bytes, and they are what is unpacked (a document of several of the
// walk's windows). The version reported is the one read: its stamp, and
// the digest of all its bytes.
TEST_F(FileAccessTest, AValidDocumentIsReadOnceAndReportedAsTheVersionRead)
{
    QString rows;
    for (int k = 1; k <= 3; ++k)
        rows += QStringLiteral("%1,%2\n").arg(k).arg(QString(1 << 20, QLatin1Char(char('a' + k))));
    pack(kInformation + QStringLiteral("table T\n  field K Long\n  field M Memo\n  index Main primary : K\n  rows\nK,M\n")
             + rows + QStringLiteral("  end\n"),
         QStringLiteral("large"));
    const QString file = path(QStringLiteral("large.qvkel"));
    const QByteArray bytes = fileBytes(file);
    ASSERT_GT(bytes.size(), 3 << 20);
    int reads = 0;
    const FileReadSeam seam([&](FileReadSeam::Moment When, const QString& Path) {
        if (When == FileReadSeam::Moment::BeforeBytes && Path == file)
            ++reads;
    });

    // Nothing else reads meanwhile: the bytes the kernel counts are the
    // table list's.
    QStringList tables;
    QList<qint32> counts;
    const qint64 before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    access.ReadTableList(file, tables, counts);
    const qint64 read = bytesReadSoFar() - before;
    EXPECT_EQ(tables, (QStringList{QStringLiteral("Information"), QStringLiteral("T")}));
    EXPECT_GE(read, bytes.size());
    EXPECT_LE(read, bytes.size() + bytes.size() / 5);
    EXPECT_EQ(reads, 1);

    reads = 0;
    FileVersion version;
    ASSERT_TRUE(access.FileToDatabase(file, path(QStringLiteral("large.db")), nullptr, nullptr, &version));
    EXPECT_EQ(reads, 1);
    const std::optional<FileVersion> now = FileVersion::Of(file);
    ASSERT_TRUE(now);
    EXPECT_TRUE(version.SameStamp(*now));
    EXPECT_EQ(version.digest, FileVersion::DigestOf(bytes));
}

// Another program writes another version of the same size over the
// document while the open walks it, before the walk reads its bytes or
// after: what is unpacked, and reported as read, is the version the file
// holds afterwards, never bytes of the one it held before nor that one's
// stamp.
TEST_F(FileAccessTest, ADocumentRewrittenWhileItIsWalkedIsUnpackedAsTheVersionItHoldsAfterwards)
{
    const QByteArray first = pack(kInformation, QStringLiteral("first"));
    const QByteArray second =
        pack(dataFileSchema(QStringLiteral("Kel 4 Document File"), QStringLiteral("物件B")), QStringLiteral("second"));
    ASSERT_EQ(first.size(), second.size());
    ASSERT_NE(first, second);
    const QString file = path(QStringLiteral("walked.qvkel"));
    for (const auto moment : {FileReadSeam::Moment::BeforeBytes, FileReadSeam::Moment::AfterBytes}) {
        SCOPED_TRACE(moment == FileReadSeam::Moment::BeforeBytes ? "before its bytes" : "after its bytes");
        writeBytes(file, first);
        WaitForTheClockPastLastChange(file);
        int reads = 0;
        const FileReadSeam seam([&](FileReadSeam::Moment When, const QString&) {
            if (When == moment && ++reads == 1)
                writeBytes(file, second);
        });
        FileVersion version;
        ASSERT_TRUE(access.FileToDatabase(file, path(QStringLiteral("walked.db")), nullptr, nullptr, &version));
        const std::optional<FileVersion> now = FileVersion::Of(file);
        ASSERT_TRUE(now);
        EXPECT_TRUE(version.SameStamp(*now));
        EXPECT_EQ(version.digest, FileVersion::DigestOf(second));
        ASSERT_TRUE(access.DatabaseToFile(path(QStringLiteral("walked.db")), path(QStringLiteral("again.qvkel")), nullptr));
        EXPECT_EQ(fileBytes(path(QStringLiteral("again.qvkel"))), second);
    }
}

// A file far larger than any document (a tail of gigabytes, sparse) is
// refused by its size, with its word, before it is read.
TEST_F(FileAccessTest, AFileLargerThanAnyDocumentIsRefusedByItsSizeBeforeItIsRead)
{
    pack(kInformation);
    const QString file = path(QStringLiteral("t.qvkel"));
    ASSERT_TRUE(QFile::resize(file, 4LL * 1024 * 1024 * 1024));
    const QString word = QStringLiteral("ファイルが大きすぎるため、読み込めません（4,294,967,296 バイト。"
                                        "このプログラムが書くファイルは 2,147,483,647 バイトまでです）。");
    QStringList tables;
    QList<qint32> counts;
    // Read, the file would take its gigabytes of memory and its time.
    const FileReadSeam seam([](FileReadSeam::Moment, const QString&) { throw std::runtime_error("the file is read"); });
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "the table list" : "the unpacking");
        try {
            if (list)
                access.ReadTableList(file, tables, counts);
            else
                access.FileToDatabase(file, path(QStringLiteral("big.db")), nullptr);
            ADD_FAILURE() << "read";
        } catch (const DataFileDamagedError& e) {
            EXPECT_EQ(e.Description().toStdString(), word.toStdString());
        }
    }
}

TEST_F(FileAccessTest, PackingReplacesTheFileInOneStepAndKeepsItsPermissionsAndLinks)
{
    buildDatabase(path(QStringLiteral("p.db")), kInformation);
    const QString target = path(QStringLiteral("real.qvkel"));
    writeBytes(target, QByteArray("old"));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(target, path(QStringLiteral("link.qvkel"))));

    ASSERT_TRUE(access.DatabaseToFile(path(QStringLiteral("p.db")), path(QStringLiteral("link.qvkel")), nullptr));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.qvkel"))).isSymLink());
    EXPECT_TRUE(fileBytes(target).startsWith(shortString("Kel 4 Document File")));
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup,
              QFile::permissions(target) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // A target that cannot be replaced (here a folder) raises and leaves
    // nothing behind.
    const QString folder = path(QStringLiteral("folder.qvkel"));
    QDir().mkpath(folder + QStringLiteral("/inside"));
    EXPECT_THROW(access.DatabaseToFile(path(QStringLiteral("p.db")), folder, nullptr), DaoError);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("~~~")).isEmpty());
}

TEST_F(FileAccessTest, NamesFromAFileAreDataAndAPastLongHeaderNameIsCut)
{
    // Names that would break an SQL text if they were ever pasted into one.
    const QString table = QStringLiteral("T\"); DROP TABLE t1; --");
    const QString field = QStringLiteral("a' OR '1'='1");
    const QString index = QStringLiteral("Main\" ON x");
    buildDatabase(path(QStringLiteral("n.db")), kInformation);
    DaoDatabase db = DaoDatabase::Open(path(QStringLiteral("n.db")));
    DaoTableDef def(table);
    def.CreateField(field, Dao::dbText, 40);
    DaoIndex main(index);
    main.AppendField(field);
    main.SetPrimary(true);
    def.AppendIndex(main);
    db.AppendTableDef(def);
    DaoRecordset rs = db.OpenRecordset(table);
    rs.AddNew();
    rs.SetValue(field, QStringLiteral("x'); DELETE FROM t1; --"));
    rs.Update();
    rs.Close();
    // A project name beyond 255 bytes: the header carries its first 255.
    DaoRecordset info = db.OpenRecordset(QStringLiteral("Information"));
    info.Edit();
    info.SetValue(QStringLiteral("Name"), QString(200, QChar(0x7269)));
    info.Update();
    db.Close();
    ASSERT_TRUE(access.DatabaseToFile(path(QStringLiteral("n.db")), path(QStringLiteral("n.qvkel")), nullptr));

    ASSERT_TRUE(access.FileToDatabase(path(QStringLiteral("n.qvkel")), path(QStringLiteral("n2.db")), nullptr));
    db = DaoDatabase::Open(path(QStringLiteral("n2.db")));
    EXPECT_EQ((QStringList{QStringLiteral("Information"), table}), db.TableNames());
    EXPECT_EQ(index, db.TableDef(table).Indexes()[0].Name());
    rs = db.OpenRecordset(table);
    EXPECT_EQ(QStringLiteral("x'); DELETE FROM t1; --"), rs.Value(field).ToText());
    info = db.OpenRecordset(QStringLiteral("Information"));
    EXPECT_EQ(200, info.Value(QStringLiteral("Name")).ToText().size());
    db.Close();

    QString app, version, name;
    bool readOnly = false;
    ASSERT_TRUE(access.ReadHeader(path(QStringLiteral("n.qvkel")), app, version, name, readOnly));
    EXPECT_EQ(QString(127, QChar(0x7269)), name);
}

TEST_F(FileAccessTest, ProgressCountsTheTablesBothWays)
{
    pack(kInformation + QStringLiteral("table A\n field X Long\ntable B\n field Y Long\n"));
    RecordingProgressBar packBar;
    ASSERT_TRUE(access.DatabaseToFile(path(QStringLiteral("t.db")), path(QStringLiteral("t.qvkel")), &packBar));
    EXPECT_EQ(0, packBar.Min());
    EXPECT_EQ(3, packBar.Max());
    EXPECT_EQ(3, packBar.Value());
    RecordingProgressBar unpackBar;
    ASSERT_TRUE(access.FileToDatabase(path(QStringLiteral("t.qvkel")), path(QStringLiteral("u.db")), &unpackBar));
    EXPECT_EQ(3, unpackBar.Max());
    EXPECT_EQ(3, unpackBar.Value());
}

// Files written by an independent script (Python's struct and cp932).
class IndependentFilesTest : public FileAccessTest
{
protected:
    void SetUp() override
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        ASSERT_FALSE(python.isEmpty()) << "python3 is needed to write the sample files";
        QProcess p;
        p.start(python, {QStringLiteral(KEL_TEST_DATA_DIR "/document/make_packed_samples.py"), dir.path()});
        p.waitForFinished(-1);
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
    }
};

TEST_F(IndependentFilesTest, UnpackToTheRowsTheyHoldAndRepackUnchanged)
{
    const QString file = path(QStringLiteral("sample.qvkel"));
    ASSERT_TRUE(access.FileToDatabase(file, path(QStringLiteral("sample.db")), nullptr));
    DaoDatabase db = DaoDatabase::Open(path(QStringLiteral("sample.db")));
    DaoRecordset info = db.OpenRecordset(QStringLiteral("Information"));
    EXPECT_EQ(QStringLiteral("サンプル物件"), info.Value(QStringLiteral("Name")).ToText());
    EXPECT_EQ(DaoValue::FromDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30))),
              info.Value(QStringLiteral("CreateDate")));

    DaoRecordset rooms = db.OpenRecordset(QStringLiteral("室"));
    rooms.SetIndex(QStringLiteral("Main"));
    struct Row {
        int id;
        DaoValue name, floor, space, flag, small, count, ratio, load, made;
    };
    const QList<Row> rows = {
        {1, QString(QStringLiteral("事務室")).repeated(100), QStringLiteral("1F"), QStringLiteral("26.0"), true,
         DaoValue::FromByte(7), DaoValue::FromInteger(-2), 0.5f, 1234.5625, DaoValue::FromDate(QDate(2024, 1, 5))},
        {2, QString(), QString(), DaoValue(), false, DaoValue::FromByte(0), DaoValue::FromInteger(0), 0.0f, 0.0,
         DaoValue::FromDate(0.0)},
        {3, DaoValue(), QStringLiteral("２階"), QString(), true, DaoValue::FromByte(255),
         DaoValue::FromInteger(32767), -1.25f, -0.001,
         DaoValue::FromDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)))},
    };
    for (const Row& r : rows) {
        rooms.Seek(QStringLiteral("="), r.id);
        ASSERT_FALSE(rooms.NoMatch());
        const QList<DaoValue> expected = {r.name, r.floor, r.space, r.flag, r.small, r.count, r.ratio, r.load, r.made};
        for (int f = 0; f < expected.size(); ++f)
            EXPECT_EQ(expected[f], rooms.Value(f + 1)) << "room " << r.id << " field " << f + 1;
    }
    const DaoTableDef def = db.TableDef(QStringLiteral("室"));
    EXPECT_EQ(50, def.Field(QStringLiteral("Floor")).Size());
    EXPECT_TRUE(def.Index(QStringLiteral("Order")).Fields()[0].descending);
    EXPECT_TRUE(db.TableDef(QStringLiteral("系統")).Field(QStringLiteral("ID")).IsCounter());
    db.Close();

    for (const QString& name : {QStringLiteral("sample.qvkel"), QStringLiteral("empty-tables.qvkel")}) {
        const QByteArray original = fileBytes(path(name));
        EXPECT_EQ(original.toHex(' '), repack(original).toHex(' ')) << name.toStdString();
    }

    QStringList names;
    QList<qint32> counts;
    EXPECT_EQ(3, access.ReadTableList(path(QStringLiteral("empty-tables.qvkel")), names, counts));
    EXPECT_EQ((QStringList{QStringLiteral("Information"), QStringLiteral("空"), QStringLiteral("索引なし")}), names);
    EXPECT_EQ((QList<qint32>{1, 0, 2}), counts);
}

// The unpacker against damaged input: every truncation is refused with the
// damaged-file error, and random byte changes end in success or a DaoError,
// never a crash or a hang.
class DamagedFilesTest : public FileAccessTest
{
protected:
    void SetUp() override
    {
        valid = pack(kInformation + QStringLiteral(R"(
table R
  field K Long
  field N Text
  field M Memo
  field D Date
  field B Boolean
  index Main primary : K
  index Order : N desc
  rows
K,N,M,D,B
1,東,長いメモ,2024-05-06,1
2,"",,2024-05-06T07:08:09,0
  end
)"));
        ASSERT_GT(valid.size(), 100);
    }

    // The error of unpacking the bytes; -2 when they unpacked.
    int unpackError(const QByteArray& bytes, QString* description = nullptr)
    {
        try {
            access.UnpackToDatabase(QByteArrayView(bytes), path(QStringLiteral("d.db")), nullptr);
            return -2;
        } catch (const DaoError& e) {
            if (description)
                *description = e.Description();
            return e.Number();
        }
    }

    QByteArray valid;
};

TEST_F(DamagedFilesTest, EveryTruncationIsAClearError)
{
    for (qsizetype cut = 0; cut < valid.size(); ++cut) {
        QString description;
        ASSERT_EQ(-1, unpackError(valid.left(cut), &description)) << "cut at " << cut;
        ASSERT_TRUE(description.startsWith(QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません")))
            << description.toStdString();
    }
    EXPECT_EQ(-2, unpackError(valid));
}

TEST_F(DamagedFilesTest, CountsThatTheRemainingBytesCannotHoldAreRefusedAtOnce)
{
    // The table count of the file sits right after the header.
    const qsizetype tableCountAt = 1 + 19 + 1 + 9 + 1 + 5;
    ASSERT_EQ(le16(2), valid.mid(tableCountAt, 2));
    const QList<QByteArray> counts = {le16(-1), le16(32767)};
    for (const QByteArray& count : counts) {
        QByteArray bytes = valid;
        bytes.replace(tableCountAt, 2, count);
        EXPECT_EQ(-1, unpackError(bytes));
    }
    // A record count of two thousand million rows in a few hundred bytes.
    QByteArray bytes = valid;
    const QByteArray lastField = shortString("B") + le32(Dao::dbFixedField | Dao::dbUpdatableField) + le16(Dao::dbBoolean) + le32(1);
    const qsizetype rows = bytes.indexOf(lastField) + lastField.size();
    ASSERT_EQ(le32(2), bytes.mid(rows, 4));
    bytes.replace(rows, 4, le32(2000000000));
    EXPECT_EQ(-1, unpackError(bytes));
}

TEST_F(DamagedFilesTest, BytesAfterTheLastTableAreRefusedByEveryReader)
{
    QStringList names;
    QList<qint32> counts;
    auto listError = [&](const QByteArray& bytes) {
        writeBytes(path(QStringLiteral("list.qvkel")), bytes);
        try {
            access.ReadTableList(path(QStringLiteral("list.qvkel")), names, counts);
            return -2;
        } catch (const DaoError& e) {
            return e.Number();
        }
    };
    auto fileError = [&](const QByteArray& bytes) {
        writeBytes(path(QStringLiteral("file.qvkel")), bytes);
        try {
            access.FileToDatabase(path(QStringLiteral("file.qvkel")), path(QStringLiteral("f.db")), nullptr);
            return -2;
        } catch (const DaoError& e) {
            return e.Number();
        }
    };
    ASSERT_EQ(-2, listError(valid));
    ASSERT_EQ(-2, fileError(valid));

    // The last table's record count lowered by one: its last row is left over.
    QByteArray fewerRows = valid;
    const QByteArray lastField = shortString("B") + le32(Dao::dbFixedField | Dao::dbUpdatableField) + le16(Dao::dbBoolean) + le32(1);
    const qsizetype rows = fewerRows.indexOf(lastField) + lastField.size();
    ASSERT_EQ(le32(2), fewerRows.mid(rows, 4));
    fewerRows.replace(rows, 4, le32(1));

    const QList<QPair<const char*, QByteArray>> cases = {
        {"one byte appended", valid + char(0)},
        {"a whole table section appended", valid + valid.mid(valid.indexOf(shortString("R")))},
        {"last record count one too small", fewerRows},
    };
    for (const auto& [what, bytes] : cases) {
        QString description;
        EXPECT_EQ(-1, unpackError(bytes, &description)) << what;
        EXPECT_TRUE(description.startsWith(QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません")))
            << what << description.toStdString();
        EXPECT_EQ(-1, listError(bytes)) << what;
        EXPECT_EQ(-1, fileError(bytes)) << what;
    }

    // A damaged length of the header's version string never reads as a
    // document (an empty one, for instance): the damaged-file error, or the
    // engine's refusal of a definition read from the wrong place.
    const qsizetype versionLengthAt = 1 + 19;
    ASSERT_EQ(char(9), valid[versionLengthAt]);
    for (int length = 0; length < 256; ++length) {
        if (length == 9)
            continue;
        QByteArray bytes = valid;
        bytes[versionLengthAt] = char(length);
        EXPECT_NE(-2, unpackError(bytes)) << "version length " << length;
        EXPECT_EQ(-1, listError(bytes)) << "version length " << length;
    }
}

// The bytes of the first row of table R, which follow its record count.
qsizetype firstRowOf(const QByteArray& bytes)
{
    const QByteArray lastField = shortString("B") + le32(Dao::dbFixedField | Dao::dbUpdatableField) + le16(Dao::dbBoolean) + le32(1);
    return bytes.indexOf(lastField) + lastField.size() + 4;
}

// <file> <database> <list|unpack>: reads the packed file <file> (its table
// list, or unpacked into <database>) with no more than 512 MB of address
// space beyond what the process holds when it begins (RLIMIT_AS), so that
// a read that would take a file of gigabytes into memory is refused its
// memory at once. 1 with the word of the damaged-file error (Say), 2 with
// what else stopped it (a refused allocation), 0 when it read.
KEL_TEST_CHILD_ROUTINE(ReadPackedFileInBoundedMemory)
{
    qint64 held = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 3;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            held = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    const rlimit limit{rlim_t(held + (512LL << 20)), rlim_t(held + (512LL << 20))};
    if (held == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
    try {
        clsFileAccess access;
        if (Args.value(2) == QLatin1String("list")) {
            QStringList names;
            QList<qint32> counts;
            access.ReadTableList(Args.value(0), names, counts);
        } else {
            access.FileToDatabase(Args.value(0), Args.value(1), nullptr);
        }
    } catch (const DataFileDamagedError& e) {
        TestChild::Say(e.Description());
        return 1;
    } catch (const std::exception& e) {
        TestChild::Say(QString::fromLocal8Bit(e.what()));
        return 2;
    }
    return 0;
}

// A file of just under the largest size a document may have, whose first
// bytes are a document's and whose tail is a hole of zeros (a sparse file):
// it is judged by its header and its tables' definitions before its body is
// read, and refused as damaged at the place where it stops being a
// document, in moments and with the memory of that place, not of the file.
TEST_F(DamagedFilesTest, AFileWithATailOfGigabytesIsRefusedWhereItStopsBeingADocument)
{
    const qsizetype tableCountAt = 1 + 19 + 1 + 9 + 1 + 5;
    ASSERT_EQ(le16(2), valid.mid(tableCountAt, 2));
    // Table R's record count, pointing into the tail: rows of zeros, whose
    // keys have no value.
    QByteArray manyRows = valid;
    const qsizetype rows = firstRowOf(valid) - 4;
    ASSERT_EQ(le32(2), manyRows.mid(rows, 4));
    manyRows.replace(rows, 4, le32(400000000));
    const QString word = QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません");
    const struct
    {
        const char* what;
        QByteArray bytes;
        // The whole word when it is known: a whole document is damaged
        // where it ends, at the tail's first byte (a place said with its
        // thousands grouped).
        QString said;
    } cases[] = {
        {"a whole document", valid,
         word + QStringLiteral("（%1 バイト目）。").arg(QLocale(QLocale::English).toString(valid.size()))},
        {"a document's header and table count", valid.left(tableCountAt + 2), QString()},
        {"a record count that the tail holds", manyRows, QString()},
    };
    const QString file = path(QStringLiteral("sparse.qvkel"));
    for (const auto& c : cases) {
        writeBytes(file, c.bytes);
        ASSERT_TRUE(QFile::resize(file, clsFileAccess::LargestFileBytes));
        for (const char* reader : {"list", "unpack"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + reader);
            TestChild child(QStringLiteral("ReadPackedFileInBoundedMemory"),
                            {file, path(QStringLiteral("sparse.db")), QString::fromLatin1(reader)});
            const int result = child.start();
            const QString said = child.Text();
            child.release();
            ASSERT_EQ(result, 1) << said.toStdString();
            EXPECT_TRUE(said.startsWith(word)) << said.toStdString();
            if (!c.said.isEmpty()) {
                EXPECT_EQ(said, c.said);
            }
        }
    }
}

TEST_F(DamagedFilesTest, FlagBytesTheFormatDoesNotDefineAreDamage)
{
    const qsizetype firstRow = firstRowOf(valid);
    ASSERT_EQ(char(1) + le32(1), valid.mid(firstRow, 5)); // K = 1
    for (const int flag : {3, 4, 128, 255}) {
        QByteArray bytes = valid;
        bytes[firstRow] = char(flag);
        QString description;
        EXPECT_EQ(-1, unpackError(bytes, &description)) << "flag " << flag;
        EXPECT_TRUE(description.startsWith(QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません")))
            << description.toStdString();
    }
}

TEST_F(DamagedFilesTest, DefinitionsAndRowsTheEngineRefusesAreDamage)
{
    auto replaced = [&](const QByteArray& from, const QByteArray& to, int occurrence = 0) {
        QByteArray bytes = valid;
        qsizetype at = -1;
        for (int i = 0; i <= occurrence; ++i)
            at = bytes.indexOf(from, at + 1);
        EXPECT_GE(at, 0) << from.toStdString();
        return at < 0 ? bytes : bytes.replace(at, from.size(), to);
    };
    QByteArray secondKeyOne = valid;
    secondKeyOne.replace(valid.indexOf(char(1) + le32(2), firstRowOf(valid)), 5, char(1) + le32(1));
    const QList<QPair<const char*, QByteArray>> cases = {
        {"a key twice in the primary index", secondKeyOne},
        {"an index on a field that is not there", replaced(shortString("N") + char(1), shortString("X") + char(1))},
        {"an unknown field type", replaced(le16(Dao::dbMemo) + le32(0), le16(99) + le32(0), 1)},
        {"a table name the engine refuses", replaced(shortString("R"), shortString("["))},
    };
    for (const auto& [what, bytes] : cases) {
        QString description;
        EXPECT_EQ(-1, unpackError(bytes, &description)) << what << " " << description.toStdString();
        EXPECT_TRUE(description.startsWith(QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません")))
            << what << " " << description.toStdString();
    }
}

TEST_F(DamagedFilesTest, RandomByteChangesEndInAnErrorOrAFile)
{
    std::mt19937 random(20240506);
    int errors = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = valid;
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[qsizetype(random() % bytes.size())] = char(random() % 256);
        const int result = unpackError(bytes);
        if (result != -2)
            ++errors;
    }
    EXPECT_GT(errors, 0);
}

} // namespace
