// The Expanded AMeDAS reader against station lists and design-day files
// written byte by byte (EawdTestFiles), including damaged and short files.
#include "EawdTestFiles.h"

#include "calc/clsEawdLocationInformation.h"
#include "calc/clsEawdPlanWeatherData.h"
#include "calc/clsEawdPlanWeatherDayData.h"
#include "calc/clsEawdRoot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace EawdTestFiles;

namespace {

// Every line gets CR LF, the last one too, so a list that must end without a line break adds its
// final station outside this call. An empty item becomes a blank line.
QByteArray lines(std::initializer_list<QByteArray> ls)
{
    QByteArray out;
    for (const QByteArray& l : ls)
        out += l + "\r\n";
    return out;
}

// The three arguments vary and the other columns keep the defaults of Station, which is why tests
// can still expect 951231 as the end date. The number goes into the column as given, so callers
// pass three characters, padded with blanks or zeros ("  1", "001").
Station station(const char* number, const QString& name, const QString& prefecture)
{
    Station s;
    s.number = number;
    s.name = name;
    s.prefecture = prefecture;
    return s;
}

// googletest builds a new fixture object for each test, so each one starts with an empty temporary
// data folder that QTemporaryDir removes afterwards.
class EawdFolder : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Both paths are spelled out here instead of being asked of clsEawdRoot, so a wrong path in
    // the class shows up as a failure and not as a match with itself.
    QString stationList() const { return dir.filePath(QStringLiteral("EAD/StnInfo.dat")); }
    QString designFile() const { return dir.filePath(QStringLiteral("PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea")); }
};

// The two data files sit at fixed places below the data folder, and the joined path must have
// exactly one separator between the parts, whichever side brings one.
TEST(EawdRoot, FilePathsWithAndWithoutTrailingSeparator)
{
    clsEawdRoot a, b, empty;
    a.setDataFolderPath(QStringLiteral("/media/cdrom"));
    b.setDataFolderPath(QStringLiteral("/media/cdrom/"));
    EXPECT_EQ(a.LocationInformationFilePath(), QStringLiteral("/media/cdrom/EAD/StnInfo.dat"));
    EXPECT_EQ(b.LocationInformationFilePath(), a.LocationInformationFilePath());
    EXPECT_EQ(a.PlanWeatherDataFilePath(), QStringLiteral("/media/cdrom/PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea"));
    EXPECT_EQ(b.PlanWeatherDataFilePath(), a.PlanWeatherDataFilePath());
    // Without a data folder the path stays relative. A leading slash here would point at the root
    // of the file system.
    EXPECT_EQ(empty.LocationInformationFilePath(), QStringLiteral("EAD/StnInfo.dat"));
    // Backslashes in the second part are turned into slashes, and its leading one is not doubled:
    // "/x" and "\EAD\StnInfo.dat" give "/x/EAD/StnInfo.dat".
    EXPECT_EQ(clsEawdRoot::CombinePath(QStringLiteral("/x"), QStringLiteral("\\EAD\\StnInfo.dat")),
              QStringLiteral("/x/EAD/StnInfo.dat"));
}

// Station fills the columns that are not set here, so the expected values below are its defaults
// except for the number and the altitude. Numbers lose their leading zeros and texts their
// padding.
TEST(EawdLocationInformation, ColumnsOfALine)
{
    Station s;
    s.number = "001";
    s.altitude = "  17.2";
    clsEawdLocationInformation loc;
    loc.New_(StationLine(s));
    EXPECT_EQ(loc.Number(), 1);
    EXPECT_EQ(loc.Name(), QStringLiteral("札幌"));
    EXPECT_EQ(loc.NameKana(), QStringLiteral("ｻｯﾎﾟﾛ"));
    EXPECT_EQ(loc.PrefectureName(), QStringLiteral("北海道"));
    EXPECT_EQ(loc.PrefectureNameKana(), QStringLiteral("ﾎｯｶｲﾄﾞｳ"));
    EXPECT_EQ(loc.Latitude1(), QStringLiteral("43"));
    EXPECT_EQ(loc.Latitude2(), QStringLiteral("3.6"));
    EXPECT_EQ(loc.Longitude1(), QStringLiteral("141"));
    EXPECT_EQ(loc.Longitude2(), QStringLiteral("20"));
    EXPECT_EQ(loc.Altitude(), QStringLiteral("17.2"));
    EXPECT_EQ(loc.AnemometerHeight(), QStringLiteral("20.5"));
    EXPECT_EQ(loc.ObservationStartDate(), QStringLiteral("810101"));
    EXPECT_EQ(loc.ObservationEndDate(), QStringLiteral("951231"));

    // Scaled minutes and whole station numbers.
    const struct { QByteArray field; const char* minutes; } minutes[] = {
        {"412", "41.2"}, {"400", "40"}, {"  5", "0.5"}, {"   ", "0"}, {"0x1", "0"}, {"-12", "-1.2"},
    };
    // The minutes field holds tenths: "412" is 412 × 0.1 = 41.2, and "400" gives "40" without a
    // decimal. Blank or unreadable text such as "0x1" counts as 0 and not as an error, and a sign
    // is kept.
    for (const auto& m : minutes) {
        Station t;
        t.latitude2 = m.field;
        loc.New_(StationLine(t));
        EXPECT_EQ(loc.Latitude2(), QLatin1String(m.minutes)) << m.field.constData();
    }
    const struct { QByteArray field; int number; } numbers[] = {
        {"001", 1}, {"363", 363}, {"  7", 7}, {"1.5", 2}, {"2.5", 2}, {"abc", 0}, {"   ", 0},
    };
    // Fractions round to the nearest whole number and halves go to the even neighbour, so "1.5"
    // and "2.5" both give 2. Text that is no number gives 0, a station number that has no record
    // in the design file.
    for (const auto& n : numbers) {
        Station t;
        t.number = n.field;
        loc.New_(StationLine(t));
        EXPECT_EQ(loc.Number(), n.number) << n.field.constData();
    }

    // A short line: the missing columns are empty (0 where read as numbers).
    loc.New_(StationLine(s).left(43));
    // The cut falls inside the prefecture column, so that name keeps its first two characters.
    // New_ accepts such a line; it is the list reader in clsEawdRoot that refuses short ones.
    EXPECT_EQ(loc.Number(), 1);
    EXPECT_EQ(loc.Name(), QStringLiteral("札幌"));
    EXPECT_EQ(loc.PrefectureName(), QStringLiteral("北海"));
    EXPECT_EQ(loc.Latitude1(), QString());
    EXPECT_EQ(loc.Latitude2(), QStringLiteral("0"));
    EXPECT_EQ(loc.ObservationEndDate(), QString());
    // The same object is filled again and again, so an empty line must also clear what the line
    // before had set.
    loc.New_(QByteArray());
    EXPECT_EQ(loc.Number(), 0);
    EXPECT_EQ(loc.Name(), QString());
}

// The list keeps the order of the file, the blank line adds no station, and the last line counts
// although no line break follows it.
TEST_F(EawdFolder, StationListInFileOrderWithPrefectures)
{
    WriteFile(stationList(),
              lines({StationLine(station("001", QStringLiteral("稚内"), QStringLiteral("北海道"))),
                     StationLine(station("002", QStringLiteral("青森"), QStringLiteral("青森県"))),
                     "",
                     StationLine(station("003", QStringLiteral("札幌"), QStringLiteral("北海道")))})
                  + StationLine(station("010", QStringLiteral("八戸"), QStringLiteral("青森県")))); // no line break at the end
    clsEawdRoot root;
    root.New_(dir.path());
    ASSERT_EQ(root.LocationInformations().size(), 4);
    EXPECT_TRUE(root.ReadMessages().isEmpty());
    EXPECT_EQ(root.LocationInformations()[3]->Number(), 10);
    // Each prefecture appears once, at the place where it first occurs: 青森県 has two stations but
    // one entry.
    EXPECT_EQ(root.LocationPrefectureNames(), (QStringList{QStringLiteral("北海道"), QStringLiteral("青森県")}));
    const auto hokkaido = root.GetLocationInformations(QStringLiteral("北海道"));
    ASSERT_EQ(hokkaido.size(), 2);
    EXPECT_EQ(hokkaido[0]->Name(), QStringLiteral("稚内"));
    EXPECT_EQ(hokkaido[1]->Name(), QStringLiteral("札幌"));
    // The filtered list hands out the same objects as the full list, so an entry taken from either
    // can be compared with the active station by pointer.
    EXPECT_EQ(hokkaido[1], root.LocationInformations()[2]);
    // The prefecture must match in full; the beginning of a name finds nothing.
    EXPECT_TRUE(root.GetLocationInformations(QStringLiteral("北海")).isEmpty());
    // Reading the list selects no station, and no weather data exists until one is made active.
    EXPECT_TRUE(root.ActiveLocationInformation() == nullptr);
    EXPECT_TRUE(root.ActivePlanWeatherData() == nullptr);
}

// Lists written on other systems or edited by hand end their lines with
// LF or CR alone, or mix them: every station is read, and the line numbers
// of the messages count CR LF as one line end.
TEST_F(EawdFolder, StationListsWithAnyLineEnds)
{
    const QByteArray a = StationLine(station("001", QStringLiteral("稚内"), QStringLiteral("北海道")));
    const QByteArray b = StationLine(station("002", QStringLiteral("青森"), QStringLiteral("青森県")));
    const QByteArray c = StationLine(station("003", QStringLiteral("札幌"), QStringLiteral("北海道")));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"CR LF", a + "\r\n" + b + "\r\n" + c + "\r\n"},
        {"LF", a + "\n" + b + "\n" + c + "\n"},
        {"CR", a + "\r" + b + "\r" + c + "\r"},
        {"mixed, blank lines between", a + "\r" + b + "\n\r\n\n" + c},
        {"mixed, end-of-file mark", a + "\n" + b + "\r\n" + c + "\r\x1a"},
        // Fields are cut by position: whatever a line carries past the last
        // column belongs to no field, also another station's columns.
        {"bytes past the last column", a + "  remarks 0123\r\n" + b + "\t\xe5\x82\x99\n" + c + a + "\r\n"},
    };
    // All cases describe the same three stations, so one set of checks serves them. A wrongly
    // split line would change the count or draw a message; the end date of the third station, a
    // late column, shows that its line was taken whole.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        WriteFile(stationList(), t.bytes);
        clsEawdRoot root;
        root.New_(dir.path());
        EXPECT_TRUE(root.ReadMessages().isEmpty()) << root.ReadMessages().join(u'\n').toStdString();
        ASSERT_EQ(root.LocationInformations().size(), 3);
        EXPECT_EQ(root.LocationInformations()[1]->Name(), QStringLiteral("青森"));
        EXPECT_EQ(root.LocationInformations()[2]->Number(), 3);
        EXPECT_EQ(root.LocationInformations()[2]->ObservationEndDate(), QStringLiteral("951231"));
    }

    // A bad line after mixed ends is named by its place.
    WriteFile(stationList(), a + "\r" + b + "\r\n\n" + c.left(40) + "\n" + a);
    clsEawdRoot root;
    root.New_(dir.path());
    EXPECT_EQ(root.LocationInformations().size(), 2);
    ASSERT_EQ(root.ReadMessages().size(), 1);
    EXPECT_TRUE(root.ReadMessages()[0].contains(QStringLiteral("の 4 行目: 行が途中で切れています")))
        << root.ReadMessages()[0].toStdString();
}

TEST_F(EawdFolder, MissingDuplicateAndCaseFoldedStationLists)
{
    clsEawdRoot root;
    root.New_(dir.path());
    EXPECT_TRUE(root.LocationInformations().isEmpty());
    // A data folder without a station list is no error: the result is an empty list and no
    // message. A list that exists but holds no station does get a message, as the next test shows.
    EXPECT_TRUE(root.ReadMessages().isEmpty());
    root.New_(dir.filePath(QStringLiteral("no such folder")));
    EXPECT_TRUE(root.LocationInformations().isEmpty());

    // A repeated station number ends the reading; the stations before stay.
    WriteFile(stationList(), lines({StationLine(station("001", QStringLiteral("稚内"), QStringLiteral("北海道"))),
                                    StationLine(station("002", QStringLiteral("青森"), QStringLiteral("青森県"))),
                                    StationLine(station("  1", QStringLiteral("八戸"), QStringLiteral("青森県"))),
                                    StationLine(station("004", QStringLiteral("秋田"), QStringLiteral("秋田県")))}));
    root.New_(dir.path());
    EXPECT_EQ(root.LocationInformations().size(), 2);
    ASSERT_EQ(root.ReadMessages().size(), 1);
    EXPECT_TRUE(root.ReadMessages()[0].contains(QStringLiteral("3 行目"))) << root.ReadMessages()[0].toStdString();

    // A CD-ROM that shows its names in lower case.
    QTemporaryDir lower;
    WriteFile(lower.filePath(QStringLiteral("ead/stninfo.dat")),
              lines({StationLine(station("005", QStringLiteral("盛岡"), QStringLiteral("岩手県")))}));
    // The path below the folder is found although the case of both the folder and the file name
    // differs. The separator at the end of the data folder must not disturb that search.
    root.New_(lower.path() + u'/');
    ASSERT_EQ(root.LocationInformations().size(), 1);
    EXPECT_EQ(root.LocationInformations()[0]->Name(), QStringLiteral("盛岡"));
}

// Each case puts something else at the path of the station list. The reader must give exactly one
// message with the full path and the reason, and keep the stations read before the damage.
TEST_F(EawdFolder, AStationListThatCannotBeReadIsNamed)
{
    QDir().mkpath(dir.filePath(QStringLiteral("EAD")));
    const QString list = stationList();
    const QByteArray first = StationLine(station("001", QStringLiteral("稚内"), QStringLiteral("北海道")));
    const QByteArray second = StationLine(station("002", QStringLiteral("青森"), QStringLiteral("青森県")));
    const struct {
        const char* what;
        std::function<void()> make;
        const char* says;
        int stations;
    } cases[] = {
        {"an empty file", [&] { WriteFile(list, QByteArray()); }, "に地点がありません", 0},
        {"only blank lines", [&] { WriteFile(list, "\r\n\r\n"); }, "に地点がありません", 0},
        {"a folder", [&] { QDir().mkpath(list); }, "は通常のファイルではない", 0},
        {"a looping link",
         [&] { ::symlink("StnInfo.dat", QFile::encodeName(list).constData()); }, "は通常のファイルではない", 0},
        {"a named pipe", [&] { ::mkfifo(QFile::encodeName(list).constData(), 0666); }, "は通常のファイルではない", 0},
        // A list cut in the middle of its second line: the first station stays.
        {"a list cut off", [&] { WriteFile(list, lines({first}) + second.left(90)); }, "の 2 行目: 行が途中で切れています", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a folder, a file, a link or a pipe at this path. The first
        // call clears a folder and the second the rest; without both, the next case could not
        // create its own entry.
        QDir(list).removeRecursively();
        QFile::remove(list);
        c.make();
        // In a child stopped after five seconds: a read that waits on the
        // pipe fails instead of hanging the test.
        const pid_t pid = ::fork();
        // The child is a copy of this process, so a failed EXPECT inside it would not reach the
        // parent's result. It reports through its exit code instead: 0 when everything matched, 1
        // otherwise.
        if (pid == 0) {
            ::alarm(5);
            clsEawdRoot root;
            root.New_(dir.path());
            const bool named = root.ReadMessages().size() == 1 && root.ReadMessages()[0].contains(list)
                               && root.ReadMessages()[0].contains(QString::fromUtf8(c.says));
            ::_exit(named && root.LocationInformations().size() == c.stations ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by the alarm signal did not exit by itself, so WIFEXITED is false and the
        // case fails. That keeps a blocked read apart from a wrong message, which gives exit code
        // 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// Opening a pipe for reading can block until a writer comes, so this too runs in a child with a
// time limit. The message must name the design file, not the station list.
TEST_F(EawdFolder, ADesignFileThatIsNoRegularFileIsNamed)
{
    WriteFile(stationList(), lines({StationLine(station("001", QStringLiteral("一番"), QStringLiteral("県")))}));
    // mkfifo does not create parent folders, so the path down to the design file is made first.
    QDir().mkpath(QFileInfo(designFile()).path());
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(designFile()).constData(), 0666));
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(5);
        clsEawdRoot root;
        root.New_(dir.path());
        // value(0) gives a null pointer if the list came out empty, where an index would be out of
        // range. The checks below then fail in the ordinary way.
        root.setActiveLocationInformation(root.LocationInformations().value(0));
        const bool named = root.ActivePlanWeatherData() == nullptr && root.ReadMessages().size() == 1
                           && root.ReadMessages()[0].contains(designFile())
                           && root.ReadMessages()[0].contains(QStringLiteral("通常のファイルではない"));
        ::_exit(named ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Records are found by station number, not by position in the list. The list names station 3
// before station 1 and leaves out station 2, so a reader that counted lines would pick wrong
// records.
TEST_F(EawdFolder, StationNReadsTheRecordAtItsOffset)
{
    WriteFile(stationList(), lines({StationLine(station("003", QStringLiteral("三番"), QStringLiteral("県"))),
                                    StationLine(station("001", QStringLiteral("一番"), QStringLiteral("県")))}));
    // Three records; the first T of each record's days is 100 × record number.
    QByteArray file;
    // The values 100, 200 and 300 fill the three characters of the field. n is captured by value,
    // and the change applies to all eleven days of the record.
    for (int n = 1; n <= 3; ++n)
        file += Record([n](int, Day& d) { d.T[0] = QByteArray::number(100 * n); });
    WriteFile(designFile(), file);

    clsEawdRoot root;
    root.New_(dir.path());
    ASSERT_EQ(root.LocationInformations().size(), 2);
    // Station 3 is expected to show 300 × 0.1 − 50 = −20 and station 1 to show −40.
    for (const auto& s : root.LocationInformations()) {
        root.setActiveLocationInformation(s);
        ASSERT_TRUE(root.ActivePlanWeatherData() != nullptr) << root.ReadMessages().join(u'\n').toStdString();
        EXPECT_TRUE(root.ReadMessages().isEmpty());
        const auto& days = root.ActivePlanWeatherData()->DayDatas();
        ASSERT_EQ(days.size(), 11);
        for (int type = 1; type <= 11; ++type) {
            // The days lie in the order of their types, type 1 at index 0, while GetDayData takes
            // the type itself.
            EXPECT_EQ(days[type - 1]->DayDataType(), type);
            const auto day = root.ActivePlanWeatherData()->GetDayData(type);
            ASSERT_TRUE(day != nullptr);
            // 100 n × 0.1 − 50
            EXPECT_EQ(day->T(), QString::number(10 * s->Number() - 50));
        }
    }
}

// Each element has its own scale. T is tenths with an offset of 50 (263 gives 26.3 − 50 = −23.7),
// X is ten-thousandths, Jdh, Jsky and RN are hundredths and WS is tenths. The getters return the
// value of the active hour.
TEST(EawdPlanWeatherDayData, HourlyConversions)
{
    Day d = PlainDay('H', '1', '1');
    d.T[0] = "263"; d.T[1] = "500"; d.T[2] = "505"; d.T[3] = "  7";
    d.X[0] = "152"; d.X[1] = "000";
    d.Jdh[0] = "123";
    d.Jsky[0] = "050";
    d.RN[0] = "999";
    d.WS[0] = "035";
    // Wind directions count sixteen steps clockwise from north: 5 is 5 × 22.5 = 112.5 degrees,
    // ESE, and 16 is the full circle, N. Both 0 and a value past the circle, such as 17, read as
    // calm.
    d.WD[0] = "000"; d.WD[1] = "016"; d.WD[2] = "  5"; d.WD[3] = "017";
    d.itemRates[0] = " 0.5";
    // Item rates are passed on as trimmed text and not as numbers, so letters neither refuse the
    // day nor change.
    d.itemRates[14] = "abcd";
    clsEawdPlanWeatherDayData day;
    ASSERT_TRUE(day.New_(DayBlock(d))) << day.RefusalReason().toStdString();
    EXPECT_EQ(day.ActiveTimeIndex(), 0);
    EXPECT_EQ(day.T(), QStringLiteral("-23.7"));
    EXPECT_EQ(day.X(), QStringLiteral("0.0152"));
    EXPECT_EQ(day.Jdh(), QStringLiteral("1.23"));
    EXPECT_EQ(day.Jsky(), QStringLiteral("0.5"));
    EXPECT_EQ(day.RN(), QStringLiteral("9.99"));
    EXPECT_EQ(day.WS(), QStringLiteral("3.5"));
    EXPECT_EQ(day.WD(), 0);
    EXPECT_EQ(day.WDText(), QStringLiteral("無風"));
    EXPECT_EQ(day.DataMonth(), QStringLiteral("08"));
    EXPECT_EQ(day.DataDay(), QStringLiteral("07"));
    EXPECT_EQ(day.ItemDangerRate(0), QStringLiteral("0.5"));
    EXPECT_EQ(day.ItemDangerRate(14), QStringLiteral("abcd"));
    // There are fifteen rates, 0 to 14. A wrong item index throws, whereas a wrong hour index is
    // ignored and leaves the active hour as it was.
    EXPECT_THROW(day.ItemDangerRate(15), std::out_of_range);
    EXPECT_THROW(day.ItemDangerRate(-1), std::out_of_range);

    day.setActiveTimeIndex(1);
    EXPECT_EQ(day.T(), QStringLiteral("0"));
    EXPECT_EQ(day.X(), QStringLiteral("0"));
    EXPECT_EQ(day.WDText(), QStringLiteral("N"));
    day.setActiveTimeIndex(2);
    EXPECT_EQ(day.T(), QStringLiteral("0.5"));
    EXPECT_EQ(day.WD(), 5);
    EXPECT_EQ(day.WDText(), QStringLiteral("ESE"));
    day.setActiveTimeIndex(3);
    EXPECT_EQ(day.T(), QStringLiteral("-49.3"));
    EXPECT_EQ(day.WDText(), QStringLiteral("無風"));

    // Hours outside 0-23 are ignored.
    day.setActiveTimeIndex(24);
    EXPECT_EQ(day.ActiveTimeIndex(), 3);
    day.setActiveTimeIndex(-1);
    EXPECT_EQ(day.ActiveTimeIndex(), 3);
    day.setActiveTimeIndex(5);
    EXPECT_EQ(day.ActiveTimeIndex(), 5);
    day.setActiveTimeIndex(23);
    EXPECT_EQ(day.T(), QStringLiteral("-17.7")); // 323 × 0.1 − 50
    EXPECT_EQ(day.WS(), QStringLiteral("3.3"));
}

// The type is a base plus the rate digit: H with sub-kind 1 starts from 0, H with any other
// sub-kind shown from 3, and C with sub-kind 1 from 6, so H, 2, 3 gives 3 + 3 = 6. C with
// sub-kinds 2 and 3 is type 10 and 11 whatever the rate.
TEST(EawdPlanWeatherDayData, DayTypesFromKindSubKindAndRate)
{
    const struct {
        char kind, sub, rate;
        int type;
        const char* standard;
        int dangerType;
        const char* dangerText;
    } cases[] = {
        {'H', '1', '1', 1, "t-x", 2, "0.5%"},
        {'H', '1', '2', 2, "t-x", 3, "1.0%"},
        {'H', '1', '3', 3, "t-x", 4, "2.0%"},
        {'H', '2', '1', 4, "t-Jh", 2, "0.5%"},
        {'H', '2', '3', 6, "t-Jh", 4, "2.0%"},
        {'H', 'x', '2', 5, "t-Jh", 3, "1.0%"},
        {'C', '1', '1', 7, "h-t", 2, "0.5%"},
        {'C', '1', '3', 9, "h-t", 4, "2.0%"},
        {'C', '2', '9', 10, "Jc-t", 1, "N/A"},
        {'C', '2', '1', 10, "Jc-t", 2, "0.5%"},
        {'C', '3', '9', 11, "Js-t", 1, "N/A"},
        {'h', '1', '1', 7, "h-t", 2, "0.5%"}, // the kind compares exactly
        {'H', '1', '0', 0, "", 1, "N/A"},
        {'H', '2', ' ', 0, "", 1, "N/A"},
        {'C', '1', '4', 0, "", 1, "N/A"},
    };
    for (const auto& c : cases) {
        clsEawdPlanWeatherDayData day;
        // A rate outside 1 to 3 gives type 0 where the type depends on it, yet the day itself is
        // accepted. Refusal is kept for damaged hourly values and short blocks.
        EXPECT_TRUE(day.New_(DayBlock(PlainDay(c.kind, c.sub, c.rate))));
        SCOPED_TRACE((std::string{c.kind, c.sub, c.rate}));
        EXPECT_EQ(day.DayDataType(), c.type);
        EXPECT_EQ(day.StandardText(), QLatin1String(c.standard));
        // The danger rate comes from the rate digit alone, digit plus one, and 1 (N/A) for other
        // digits. C, 2, 1 therefore shows 0.5% although its type ignores the rate.
        EXPECT_EQ(day.DangerRateType(), c.dangerType);
        EXPECT_EQ(day.DangerRateText(), QLatin1String(c.dangerText));
    }
}

// Unlike the station list, where unreadable numbers become 0, one bad hourly value refuses the
// whole day, because a 0 here would pass for a measured value. The reason gives the element, the
// hour and the text found.
TEST(EawdPlanWeatherDayData, BlankOrDamagedHourlyFieldsRefuseTheDay)
{
    const struct {
        const char* element;
        int hour;
        QByteArray field;
        const char* reason;
    } cases[] = {
        {"T", 5, "   ", "T の 6 時の値が空欄です。"},
        {"X", 0, "1 2", "X の 1 時の値 '1 2' が数値ではありません。"},
        {"WD", 23, "N  ", "WD の 24 時の値 'N' が数値ではありません。"},
        {"WS", 12, "\x82\xa0 ", "WS の 13 時の値 'あ' が数値ではありません。"},
        {"RN", 3, "..1", "RN の 4 時の値 '..1' が数値ではありません。"},
    };
    for (const auto& c : cases) {
        Day d = PlainDay('H', '1', '1');
        const QByteArray e(c.element);
        // Any name not listed here ends up at RN, so a case for another element needs its own
        // branch.
        auto& values = e == "T" ? d.T : e == "X" ? d.X : e == "WD" ? d.WD : e == "WS" ? d.WS : d.RN;
        values[size_t(c.hour)] = c.field;
        clsEawdPlanWeatherDayData day;
        EXPECT_FALSE(day.New_(DayBlock(d))) << c.reason;
        // Hours are counted from 1 in the text, so index 5 is reported as 6 時. The field is shown
        // trimmed but with inner blanks, and its bytes are decoded to readable characters.
        EXPECT_EQ(day.RefusalReason(), QString::fromUtf8(c.reason));
        // The type is set even when the day is refused, which lets the caller say which day was
        // left out.
        EXPECT_EQ(day.DayDataType(), 1);
    }
    // A block cut short, even within a field that still reads as a number.
    clsEawdPlanWeatherDayData day;
    // A day block is 656 bytes. The length is checked as such, since a cut field could still look
    // like a shorter number.
    EXPECT_FALSE(day.New_(DayBlock(PlainDay('H', '2', '3')).left(600)));
    EXPECT_EQ(day.RefusalReason(), QStringLiteral("設計日のデータが不完全です (600 バイト、必要なのは 656 バイト)。"));
    EXPECT_EQ(day.DayDataType(), 6);
    EXPECT_FALSE(day.New_(QByteArray()));
}

// One bad day costs that day and not the record: the other ten stay available, and the message
// joins the station, the type, the date and the reason given by the day.
TEST_F(EawdFolder, ARefusedDayIsNamedAndTheOtherDaysStay)
{
    WriteFile(stationList(), lines({StationLine(station("002", QStringLiteral("東京"), QStringLiteral("東京都")))}));
    WriteFile(designFile(), Record() + Record([](int type, Day& d) {
                  // The change is made in the second record, the one of station 2. Index 13 is the
                  // fourteenth hour, which the message below names.
                  if (type == 8)
                      d.T[13] = "   ";
              }));
    clsEawdRoot root;
    root.New_(dir.path());
    root.setActiveLocationInformation(root.LocationInformations()[0]);
    const auto data = root.ActivePlanWeatherData();
    ASSERT_TRUE(data != nullptr);
    EXPECT_EQ(data->DayDatas().size(), 10);
    EXPECT_TRUE(data->GetDayData(8) == nullptr);
    EXPECT_TRUE(data->GetDayData(7) != nullptr);
    EXPECT_TRUE(data->GetDayData(9) != nullptr);
    ASSERT_EQ(root.ReadMessages().size(), 1);
    EXPECT_EQ(root.ReadMessages()[0],
              QStringLiteral("地点 '東京' (2) の設計用気象日 'h-t 基準  危険率=1.0%' (種別 8、08月07日) は読み込めません: "
                             "T の 14 時の値が空欄です。"));
}

// The size is checked while the list is loaded, before a station is chosen. The need follows from
// the highest number and not from the count of stations: 3 × 7216 = 21648 bytes for a list of two.
TEST_F(EawdFolder, ADesignFileTooShortForTheHighestStationIsNamedWithTheList)
{
    // Stations 1 and 3: the file needs three whole records.
    WriteFile(stationList(), lines({StationLine(station("001", QStringLiteral("一番"), QStringLiteral("県"))),
                                    StationLine(station("003", QStringLiteral("三番"), QStringLiteral("県")))}));
    const QByteArray three = Record() + Record() + Record();
    const struct {
        qsizetype size;
        bool named;
    } cases[] = {{three.size(), false}, {three.size() + 10, false}, {three.size() - 1, true},
                 {three.size() / 2, true}, {0, true}};
    for (const auto& c : cases) {
        // The ten added blanks serve the case that is longer than three records; extra bytes at
        // the end are no fault.
        WriteFile(designFile(), (three + QByteArray(10, ' ')).left(c.size));
        clsEawdRoot root;
        root.New_(dir.path());
        ASSERT_EQ(root.LocationInformations().size(), 2);
        if (!c.named) {
            EXPECT_TRUE(root.ReadMessages().isEmpty()) << c.size;
            continue;
        }
        ASSERT_EQ(root.ReadMessages().size(), 1) << c.size;
        EXPECT_TRUE(root.ReadMessages()[0].contains(designFile())) << root.ReadMessages()[0].toStdString();
        EXPECT_TRUE(root.ReadMessages()[0].contains(QStringLiteral("%1 バイト、地点番号 3 までに 21648 バイト必要です").arg(c.size)))
            << root.ReadMessages()[0].toStdString();
        // A whole record of a station before the cut still reads.
        root.setActiveLocationInformation(root.LocationInformations()[0]);
        // Station 1 needs bytes 0 to 7215. Half of the file is 10824 bytes, so its record is whole
        // and still reads; with 0 bytes there is nothing to read.
        EXPECT_EQ(root.ActivePlanWeatherData() != nullptr, c.size >= 7216) << c.size;
    }
}

// These faults cost the whole record, not one day: the station stays selected, its data is null,
// and one message says why.
TEST_F(EawdFolder, DamagedAndShortDesignFilesGiveNoDataAndAMessage)
{
    WriteFile(stationList(), lines({StationLine(station("001", QStringLiteral("一番"), QStringLiteral("県"))),
                                    StationLine(station("002", QStringLiteral("二番"), QStringLiteral("県"))),
                                    StationLine(station("000", QStringLiteral("零番"), QStringLiteral("県")))}));
    clsEawdRoot root;
    root.New_(dir.path());
    ASSERT_EQ(root.LocationInformations().size(), 3);
    const auto first = root.LocationInformations()[0];
    const auto second = root.LocationInformations()[1];
    const auto zero = root.LocationInformations()[2];

    // No design file.
    root.setActiveLocationInformation(first);
    EXPECT_EQ(root.ActiveLocationInformation(), first);
    EXPECT_TRUE(root.ActivePlanWeatherData() == nullptr);
    ASSERT_EQ(root.ReadMessages().size(), 1);
    EXPECT_TRUE(root.ReadMessages()[0].contains(QStringLiteral("開けません")));

    // A record that gives one day type twice.
    WriteFile(designFile(), Record([](int type, Day& d) {
                  // Type 2 with rate digit 1 turns into type 1, which the record already has. As
                  // it is then unclear which day is meant, no day of the record is offered.
                  if (type == 2)
                      d.rate = '1';
              }));
    // Clearing the selection drops the old message and is needed before the same station is chosen
    // again, because choosing the active station a second time reads nothing.
    root.setActiveLocationInformation(nullptr);
    EXPECT_TRUE(root.ReadMessages().isEmpty());
    root.setActiveLocationInformation(first);
    EXPECT_TRUE(root.ActivePlanWeatherData() == nullptr);
    ASSERT_EQ(root.ReadMessages().size(), 1);
    EXPECT_TRUE(root.ReadMessages()[0].contains(QStringLiteral("種別 1 が重複"))) << root.ReadMessages()[0].toStdString();

    // The file cut at several lengths: station 2 needs all of bytes 7216-14431.
    const QByteArray two = Record() + Record();
    // The lengths cover an empty file, one that ends exactly where record 2 starts, one byte into
    // it, a place in the middle and one byte short of its end.
    for (qsizetype cut : {qsizetype(0), qsizetype(7216), qsizetype(7217), qsizetype(10000), two.size() - 1}) {
        WriteFile(designFile(), two.left(cut));
        root.setActiveLocationInformation(nullptr);
        root.setActiveLocationInformation(second);
        EXPECT_TRUE(root.ActivePlanWeatherData() == nullptr) << cut;
        // One message per attempt shows that messages from earlier stations do not pile up.
        ASSERT_EQ(root.ReadMessages().size(), 1) << cut;
        EXPECT_TRUE(root.ReadMessages()[0].contains(QStringLiteral("地点 '二番' (2)"))) << cut;
    }
    WriteFile(designFile(), two);
    root.setActiveLocationInformation(nullptr);
    root.setActiveLocationInformation(second);
    EXPECT_TRUE(root.ActivePlanWeatherData() != nullptr);

    // Station number 0 has no record.
    root.setActiveLocationInformation(zero);
    // Numbers start at 1, so the offset (0 − 1) × 7216 would lie before the start of the file. It
    // has to be refused with a message and not read.
    EXPECT_TRUE(root.ActivePlanWeatherData() == nullptr);
    EXPECT_EQ(root.ReadMessages().size(), 1);

    // A record of the wrong size handed in directly.
    clsEawdPlanWeatherData data;
    // Ten whole days would fit into 7215 bytes, but a record one byte short is refused as a whole
    // and leaves no days behind.
    EXPECT_FALSE(data.New_(two.left(7215)));
    EXPECT_TRUE(data.DayDatas().isEmpty());
    EXPECT_EQ(data.Messages().size(), 1);
}

// The weather data is kept with the selection. The design file is removed in between, so any new
// read would show itself as missing data.
TEST_F(EawdFolder, TheActiveStationAgainReadsNothing)
{
    WriteFile(stationList(), lines({StationLine(station("001", QStringLiteral("一番"), QStringLiteral("県"))),
                                    StationLine(station("002", QStringLiteral("二番"), QStringLiteral("県")))}));
    WriteFile(designFile(), Record() + Record());
    clsEawdRoot root;
    root.New_(dir.path());
    const auto first = root.LocationInformations()[0];
    root.setActiveLocationInformation(first);
    const auto data = root.ActivePlanWeatherData();
    ASSERT_TRUE(data != nullptr);

    // With the file gone, the same station again keeps its data ...
    ASSERT_TRUE(QFile::remove(designFile()));
    root.setActiveLocationInformation(first);
    // The comparison is by pointer: the very same object must come back, not an equal one read
    // again.
    EXPECT_EQ(root.ActivePlanWeatherData(), data);
    // ... another station reads (and finds nothing) ...
    root.setActiveLocationInformation(root.LocationInformations()[1]);
    EXPECT_TRUE(root.ActivePlanWeatherData() == nullptr);
    // ... and a caller that kept the old data still holds a valid object.
    EXPECT_EQ(data->DayDatas().size(), 11);
    EXPECT_EQ(data->GetDayData(11)->StandardText(), QStringLiteral("Js-t"));
    // A null station is a valid choice and clears both the station and its data.
    root.setActiveLocationInformation(nullptr);
    EXPECT_TRUE(root.ActiveLocationInformation() == nullptr);
    EXPECT_TRUE(root.ActivePlanWeatherData() == nullptr);
}

} // namespace
