// The room list file: its field rules, the bytes of a small building (read
// back independently with Python's csv module), and the run around it:
// progress, cancel, errors and the safety of an existing file.

#include "output/clsExportFileOutput.h"
#include "output/modRoomListCsv.h"

#include "model/RoomConditionItem.h"
#include "model/clsRoomTestModel.h"
#include "platform/Cp932Codec.h"
#include "platform/ProgressBar.h"
#include "platform/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A progress bar that logs every change, so the sequence of a run shows.
class LoggingProgressBar final : public ProgressBar
{
public:
    void SetMin(int v) override { min = v; }
    void SetMax(int v) override
    {
        max = v;
        log << QStringLiteral("max=%1").arg(v);
    }
    void SetValue(int v) override
    {
        val = v;
        log << QString::number(v);
    }
    int Min() const override { return min; }
    int Max() const override { return max; }
    int Value() const override { return val; }
    QStringList log;

private:
    int min = 0, max = 100, val = 0;
};

PrintItemEntries Lists(std::initializer_list<int> chosen)
{
    PrintItemEntries e{};
    for (int i = 0; i < 5; ++i)
        e[i].Kind = i + 1;
    for (int k : chosen)
        e[k - 1].Count = 1;
    return e;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A small building: two rooms on 1F (one split between two systems), one on
// 2F, one not printed and one without a system.
class RoomListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto common = model.commons->ItemByIndex(1)->RoomCondition();
        common->SetRoomTempDB(1, QStringLiteral("26"));
        common->SetRoomTempRH(1, QStringLiteral("50"));
        common->SetRoomTempX(1, QStringLiteral("0.010550"));
        common->SetRoomTempDB(3, QStringLiteral("22"));
        common->SetRoomTempRH(3, QStringLiteral("40"));
        common->SetRoomTempX(3, QString());

        // 2F first in creation, so the report order must sort it after 1F.
        auto r201 = model.AddRoom(QStringLiteral("201"), U("会議室,大"), QStringLiteral("2F"));
        r201->SetSpace(QStringLiteral("1000"));
        r201->SetCeilingHeight(QStringLiteral("2.6"));
        r201->SetFloorHeight(QStringLiteral("3"));
        r201->SetVolume(QStringLiteral("1234.56")); // entered by hand
        r201->SetIdenticalRooms(QStringLiteral("2.5"));
        r201->RoomCondition()->SetRoomTempDB(1, QStringLiteral("27.25"));
        r201->RoomCondition()->SetRoomTempRH(1, QStringLiteral("45.05"));
        r201->RoomCondition()->SetRoomTempX(1, QStringLiteral("0.0123"));
        for (int item : {rciRoomTempDB3, rciRoomTempRH3, rciRoomTempX3})
            r201->RoomCondition()->SetInherited(item);
        r201->SetSeriesID(0, 7);

        auto r102 = model.AddRoom(QStringLiteral("102"), U("事務室\"B\""), QStringLiteral("1F"));
        r102->SetSeriesID(1, 7);  // the room without fresh air to one system
        r102->SetSeriesID(14, 8); // the fresh air to another
        inherit(*r102);

        auto r101 = model.AddRoom(QStringLiteral("101"), U("事務室A"), QStringLiteral("1F"));
        r101->SetSpace(QStringLiteral("120.50"));
        r101->SetFloorHeight(QStringLiteral("3.5"));
        r101->SetCeilingHeight(QStringLiteral("2.75"));
        r101->SetIdenticalRooms(QStringLiteral("1"));
        inherit(*r101);
        r101->SetSeriesID(0, 8);

        auto r103 = model.AddRoom(QStringLiteral("103"), U("倉庫"), QStringLiteral("1F"));
        r103->SetSeriesID(0, 7);
        r103->SetPrintSelect(false);
        auto r104 = model.AddRoom(QStringLiteral("104"), U("廊下"), QStringLiteral("1F")); // no system
        for (int zone : {0, 2, 14})
            r104->SetSeriesID(zone, 0);
    }

    static void inherit(clsRoom& room)
    {
        for (int item = rciRoomTempDB1; item <= rciRoomTempX3; ++item)
            room.RoomCondition()->SetInherited(item);
    }

    clsExportFileOutput writer()
    {
        return clsExportFileOutput(model.rooms.get(), [this](std::int32_t id) { return systems[id]; });
    }

    RoomTestModel model;
    std::map<std::int32_t, QString> systems{{7, U("AHU-1")}, {8, U("外調機")}};
    QTemporaryDir dir;
    ScriptedMessageBox messages;
};

const char* const kExpected =
    // 101: inherited conditions; 331.375 m3 computed from the area and the
    // ceiling height; winter absolute humidity empty.
    "101,事務室A,1F,外調機,1F,120.5,3.5,2.8,331.4,1,26.0,50.0,0.0106,22.0,40.0,\r\n"
    // 102: split over two systems, one line each in slot order; empty
    // dimensions: area 0, the others empty.
    "102,\"事務室\"\"B\"\"\",1F,AHU-1,1F,0,,,,1,26.0,50.0,0.0106,22.0,40.0,\r\n"
    "102,\"事務室\"\"B\"\"\",1F,外調機,1F,0,,,,1,26.0,50.0,0.0106,22.0,40.0,\r\n"
    // 201: own summer values rounded half away from zero, winter inherited,
    // volume of four digits not grouped, name with a comma quoted.
    "201,\"会議室,大\",2F,AHU-1,2F,1000,3.0,2.6,1234.6,3,27.3,45.1,0.0123,22.0,40.0,\r\n";

} // namespace

TEST(modRoomListCsv, FieldRules)
{
    struct Case {
        const char* text;
        int decimals;
        const char* expected;
    };
    const Case numbers[] = {
        {"3.5", 1, "3.5"},       {"3", 1, "3.0"},         {"2.75", 1, "2.8"},   {"-2.75", 1, "-2.8"},
        {"-0.04", 1, "0.0"},     {"1", 0, "1"},           {"2.5", 0, "3"},      {"0.010550", 4, "0.0106"},
        {"1234.56", 1, "1234.6"}, {" 26 ", 1, "26.0"},    {"1e3", 1, "1000.0"}, {".5", 1, "0.5"},
        {"", 1, ""},             {"abc", 1, "abc"},       {"12a", 1, "12a"},    {"1,000", 1, "1,000"},
        {"-", 1, "-"},           {"１２", 1, "１２"},
    };
    for (const Case& c : numbers)
        EXPECT_EQ(modRoomListCsv::NumberField(U(c.text), c.decimals), U(c.expected)) << c.text;

    const std::pair<const char*, const char*> areas[] = {
        {"120.50", "120.5"}, {"120", "120"}, {"", "0"}, {"abc", "0"}, {"15.5m2", "15.5"}, {"1234567.25", "1234567.25"},
    };
    for (const auto& [text, expected] : areas)
        EXPECT_EQ(modRoomListCsv::AreaField(U(text)), U(expected)) << text;

    const std::pair<const char*, const char*> quoting[] = {
        {"事務室", "事務室"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\nb", "\"a\nb\""}, {"a\rb", "\"a\rb\""}, {"", ""},
    };
    for (const auto& [text, expected] : quoting)
        EXPECT_EQ(modRoomListCsv::Quoted(U(text)), U(expected)) << text;
}

TEST_F(RoomListFixture, FileBytesOfASmallBuilding)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(U("ビルA.csv"));
    LoggingProgressBar bar;
    EXPECT_TRUE(writer().ExecuteFileOutput(path, false, Lists({1}), bar));
    const QByteArray bytes = ReadAll(path);
    EXPECT_EQ(bytes, Cp932Codec::encode(U(kExpected))) << Cp932Codec::decode(bytes).toStdString();
    EXPECT_TRUE(messages.Messages().isEmpty());

    // Read back independently: code page 932 and the csv module give 16
    // fields on every line and the names as they were entered.
    QProcess py;
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import csv,sys\n"
                             "rows=list(csv.reader(open(sys.argv[1],encoding='cp932',newline='')))\n"
                             "sys.stdout.buffer.write('\\n'.join('%d|%s|%s|%s'%(len(r),r[1],r[3],r[8]) for r in rows)"
                             ".encode('utf-8'))\n"),
              path});
    if (!py.waitForStarted())
        GTEST_SKIP() << "python3 is not available";
    ASSERT_TRUE(py.waitForFinished());
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()),
              U("16|事務室A|外調機|331.4\n"
                "16|事務室\"B\"|AHU-1|\n"
                "16|事務室\"B\"|外調機|\n"
                "16|会議室,大|AHU-1|1234.6"));
}

TEST_F(RoomListFixture, ProgressOfTheRun)
{
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    struct Case {
        std::initializer_list<int> lists;
        const char* log;
        bool file;
    };
    const Case cases[] = {
        {{1}, "max=5,1,2,3,4,5", true},
        {{1, 2, 3, 4, 5}, "max=9,1,2,3,4,5,6,7,8,9", true},
        // List 1 not chosen: no file is created; the run still succeeds.
        {{2, 5}, "max=6,1,2,3,4,5,6", false},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        LoggingProgressBar bar;
        EXPECT_TRUE(writer().ExecuteFileOutput(path, false, Lists(c.lists), bar));
        EXPECT_EQ(bar.log.join(u','), U(c.log));
        EXPECT_EQ(QFile::exists(path), c.file) << c.log;
    }
}

TEST_F(RoomListFixture, CancelAndBeforePrint)
{
    const QString path = dir.filePath(QStringLiteral("c.csv"));
    // Cancelled at the first entry: false, nothing written.
    {
        auto w = writer();
        int asked = 0;
        w.PrintCancelCheck = [&](bool& cancel) { cancel = ++asked == 1; };
        LoggingProgressBar bar;
        EXPECT_FALSE(w.ExecuteFileOutput(path, true, Lists({1}), bar));
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(QFile::exists(path));
    }
    // A full run asks before each of the 25 entries and, with the print
    // flag, calls BoforePrint once at the end.
    {
        auto w = writer();
        int asked = 0, before = 0;
        w.PrintCancelCheck = [&](bool& cancel) {
            EXPECT_FALSE(cancel);
            ++asked;
        };
        w.BoforePrint = [&] { ++before; };
        LoggingProgressBar bar;
        EXPECT_TRUE(w.ExecuteFileOutput(path, true, Lists({1}), bar));
        EXPECT_EQ(asked, 25);
        EXPECT_EQ(before, 1);
    }
}

TEST_F(RoomListFixture, EmptyFileWhenNothingIsPrinted)
{
    const QString path = dir.filePath(QStringLiteral("e.csv"));
    WriteAll(path, "old contents");
    model.rooms->SetPrintSelect(false);
    LoggingProgressBar bar;
    EXPECT_TRUE(writer().ExecuteFileOutput(path, false, Lists({1}), bar));
    EXPECT_EQ(ReadAll(path), QByteArray());

    // No rooms at all: the file is created empty.
    const QString none = dir.filePath(QStringLiteral("none.csv"));
    clsRooms empty;
    clsExportFileOutput w(&empty, {});
    EXPECT_TRUE(w.ExecuteFileOutput(none, false, Lists({1}), bar));
    EXPECT_TRUE(QFile::exists(none));
    EXPECT_EQ(ReadAll(none), QByteArray());
}

TEST_F(RoomListFixture, FailuresAreReportedAndKeepTheOldFile)
{
    LoggingProgressBar bar;
    // A folder that does not exist.
    EXPECT_FALSE(writer().ExecuteFileOutput(dir.filePath(QStringLiteral("no/such/r.csv")), false, Lists({1}), bar));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, U("パスが見つかりません。 (76)"));
    EXPECT_EQ(messages.Messages()[0].style, MessageBoxService::Critical);

    // A folder in the place of the file is left alone.
    QDir(dir.path()).mkdir(QStringLiteral("d.csv"));
    EXPECT_FALSE(writer().ExecuteFileOutput(dir.filePath(QStringLiteral("d.csv")), false, Lists({1}), bar));
    EXPECT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("d.csv"))).isDir());

    // A value out of range fails in the middle of the writing: the existing
    // file keeps its contents and no temporary file is left beside it.
    const QString path = dir.filePath(QStringLiteral("keep.csv"));
    WriteAll(path, "old contents");
    model.rooms->ItemByIndex(1)->SetSpace(QStringLiteral("1e999"));
    EXPECT_FALSE(writer().ExecuteFileOutput(path, false, Lists({1}), bar));
    EXPECT_EQ(messages.Messages().size(), 3);
    EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.csv")});
}

// A read-only file (mode 0444; root, who may write it all the same, too) is
// not replaced: one message names it, and the file keeps its contents and
// its mode, with nothing written beside it.
TEST_F(RoomListFixture, AReadOnlyFileIsRefusedAndKeptAsItWas)
{
    LoggingProgressBar bar;
    const QString path = dir.filePath(QStringLiteral("室リスト.csv"));
    WriteAll(path, "old contents");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    EXPECT_FALSE(writer().ExecuteFileOutput(path, false, Lists({1}), bar));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, QStringLiteral("'") + path + U("' は読み取り専用です。保存できません。 (75)"));
    EXPECT_EQ(messages.Messages()[0].style, MessageBoxService::Critical);
    EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{U("室リスト.csv")});
}
