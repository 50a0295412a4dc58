// The print dialog's rules without widgets: which of the 25 reports are
// available for a building, the ticks and buttons, the run's entries, the
// stored settings with the date checks, the natural order of printer names
// and the in-use test of an output file.

#include "output/OutputFileCheck.h"
#include "output/PrintReportList.h"
#include "output/PrintSettings.h"
#include "output/PrinterChoice.h"

#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRoomTestModel.h"
#include "platform/FileShareLock.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString availableKinds(const std::array<bool, PrintReportList::KindCount>& a)
{
    QStringList kinds;
    for (int i = 0; i < PrintReportList::KindCount; ++i)
        if (a[std::size_t(i)])
            kinds << QString::number(i + 1);
    return kinds.join(u' ');
}

} // namespace

TEST(PrintReportList, AvailabilityFollowsTheChosenRoomsAndTheCatalogue)
{
    struct Case
    {
        const char* name;
        std::function<void(RoomTestModel&)> build;
        bool emptyCatalogue;
        const char* available;
    };
    const Case cases[] = {
        {"no rooms: catalogue lists only", [](RoomTestModel&) {}, false, "1 2 6 7 8 9 14 15"},
        {"empty catalogue, no rooms", [](RoomTestModel&) {}, true, "1 2 14 15"},
        {"a room without walls opens the room reports",
         [](RoomTestModel& m) { m.AddRoom(QStringLiteral("101")); }, false, "1 2 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
        {"glass under eaves in a chosen room",
         [](RoomTestModel& m) {
             auto r = m.AddRoom(QStringLiteral("101"));
             RoomTestModel::AddWall(*r, m.wallOfKind[WallTypeWindowGlass], 5)->SetGlassRoofID(m.wallOfKind[WallTypeEaves]);
         },
         false, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
        {"the glass room is not chosen",
         [](RoomTestModel& m) {
             auto r = m.AddRoom(QStringLiteral("101"));
             RoomTestModel::AddWall(*r, m.wallOfKind[WallTypeWindowGlass], 5);
             r->SetPrintSelect(false);
             m.AddRoom(QStringLiteral("102"))->SetPrintSelect(false);
         },
         false, "1 2 6 7 8 9 14 15"},
        {"an outer wall gives wall loads but no glass",
         [](RoomTestModel& m) {
             auto r = m.AddRoom(QStringLiteral("101"));
             RoomTestModel::AddWall(*r, m.wallOfKind[WallTypeOuterWall], 5);
         },
         false, "1 2 3 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
        {"a wall entry whose construction is gone counts for nothing",
         [](RoomTestModel& m) {
             auto r = m.AddRoom(QStringLiteral("101"));
             RoomTestModel::AddWall(*r, 9999, 5);
         },
         false, "1 2 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
        {"infiltration by door opening and window area",
         [](RoomTestModel& m) { m.AddRoom(QStringLiteral("101"))->RoomCondition()->SetDraftCalcTypeID(2); }, false,
         "1 2 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomTestModel m;
        c.build(m);
        clsWalls empty;
        const auto facts = PrintReportList::ReadFacts(m.rooms.get(), c.emptyCatalogue ? &empty : m.walls.get(),
                                                      nullptr, nullptr);
        EXPECT_EQ(availableKinds(PrintReportList::Availability(facts)), U(c.available));
    }
}

TEST(PrintReportList, DocumentTablesCountRowsOfOrderZeroOrMore)
{
    RoomTestModel m;
    clsDataDocument& doc = m.file.document();
    auto addRow = [](DaoRecordset& table, int order) {
        table.AddNew();
        table.SetValue(QStringLiteral("Order"), DaoValue(order));
        table.SetValue(QStringLiteral("Name"), DaoValue(QStringLiteral("row")));
        table.Update();
    };
    addRow(doc.rs人体発生熱, 0);
    addRow(doc.rs非空調室条件_隣室温度差係数, -1); // a row below 0 does not count
    const auto facts = PrintReportList::ReadFacts(nullptr, nullptr, &doc, nullptr);
    const auto a = PrintReportList::Availability(facts);
    EXPECT_TRUE(a[21]);
    EXPECT_FALSE(a[22]);
    EXPECT_FALSE(a[23]);
    EXPECT_FALSE(a[24]); // no schedules given
}

TEST(PrintReportList, TicksButtonsAndEntries)
{
    PrintReportList list;
    std::array<bool, 25> available;
    available.fill(true);
    available[3] = false; // kind 4
    EXPECT_FALSE(list.ApplyAvailability(available));
    EXPECT_TRUE(list.AllSelectEnabled());
    EXPECT_FALSE(list.OutputEnabled());
    EXPECT_FALSE(list.SetTicked(4, true)) << "a greyed kind takes no tick";
    list.TickAll();
    EXPECT_EQ(list.TickedCount(), 24);
    EXPECT_FALSE(list.AllSelectEnabled());
    EXPECT_TRUE(list.OutputEnabled());

    // Kind 10 loses its availability: its tick goes; back again, unticked.
    available[9] = false;
    EXPECT_TRUE(list.ApplyAvailability(available));
    available[9] = true;
    EXPECT_FALSE(list.ApplyAvailability(available));
    EXPECT_FALSE(list.ItemOf(10).Ticked);
    EXPECT_FALSE(list.ItemOf(10).Greyed);

    list.ClearAll();
    for (int kind : {1, 10, 11, 16})
        list.SetTicked(kind, true);
    struct Case
    {
        const char* name;
        int rooms;
        bool autumn;
        int count10, count11, count16;
    };
    const Case cases[] = {
        {"no rooms still one page", 0, false, 1, 1, 1},
        {"three rooms with autumn", 3, true, 6, 6, 6},
        {"three rooms without autumn", 3, false, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintItemEntries e = list.Entries(c.rooms, c.autumn);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(e[std::size_t(i)].Kind, i + 1);
        EXPECT_EQ(e[0].Count, 1);
        EXPECT_EQ(e[9].Count, c.count10);
        EXPECT_EQ(e[10].Count, c.count11);
        EXPECT_EQ(e[15].Count, c.count16);
        EXPECT_EQ(e[1].Count, 0);
        EXPECT_EQ(e[11].Count, 0);
    }
}

TEST(PrintSettings, RoundTripThroughTheGeneralItems)
{
    RoomTestModel m;
    clsDocumentGeneral general;
    // A document without the items: system date, no hours, no margins.
    for (int id : {203, 204, 1001, 1002, 1003, 1004, 1005, 1010, 1011})
        general.SetValueText(id, QString());
    PrintSettings empty = PrintSettings::Load(general);
    EXPECT_EQ(empty.DateKind, 0);
    EXPECT_TRUE(empty.CoolingHours.isEmpty());
    EXPECT_TRUE(empty.Margins[0].isEmpty());
    EXPECT_FALSE(empty.ProjectNameOnPages);

    PrintSettings s;
    s.CoolingHours = QStringLiteral("9,12,14,16");
    s.HeatingHours = QStringLiteral("8");
    s.DateKind = 1;
    s.Year = QStringLiteral("2024");
    s.Month = QStringLiteral("04");
    s.Day = QStringLiteral("1");
    s.Margins = {QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("25"), QStringLiteral("10"),
                 QStringLiteral("8"), QString()};
    s.ProjectNameOnPages = true;
    s.Save(general);
    const PrintSettings back = PrintSettings::Load(general);
    EXPECT_EQ(back.CoolingHours, s.CoolingHours);
    EXPECT_EQ(back.HeatingHours, s.HeatingHours);
    EXPECT_EQ(back.DateKind, 1);
    EXPECT_EQ(back.Month, QStringLiteral("04"));
    EXPECT_EQ(back.Margins, s.Margins);
    EXPECT_TRUE(back.ProjectNameOnPages);
    EXPECT_EQ(general.ValueText(1011), QStringLiteral("1"));

    // Another date kind keeps the entered date stored.
    s.DateKind = 2;
    s.Year = QString();
    s.ProjectNameOnPages = false;
    s.Save(general);
    EXPECT_EQ(general.ValueText(1002), QStringLiteral("2024"));
    EXPECT_EQ(general.ValueText(1011), QString());
    // A kind the dialog does not know reads as none and is stored as 0.
    for (const char* stored : {"7", "-1"}) {
        general.SetValueText(1001, QString::fromLatin1(stored));
        PrintSettings odd = PrintSettings::Load(general);
        EXPECT_EQ(odd.DateKind, -1) << stored;
        odd.Save(general);
        EXPECT_EQ(general.ValueLong(1001), 0);
    }
}

TEST(PrintSettings, DateChecksWhenABoxIsLeft)
{
    const std::tuple<char, const char*, const char*> cases[] = {
        {'y', "", "1900"},  {'y', "1899", "1900"}, {'y', "2100", "2100"}, {'y', "0999", "1900"},
        {'m', "0", "1"},    {'m', "13", "12"},     {'m', "", "1"},        {'m', "07", "07"},
        {'d', "32", "31"},  {'d', "31", "31"},     {'d', "0", "1"},       {'d', "9", "9"},
        {'y', "2,100", "2,100"}, {'y', "1,899", "1900"}, // a stored year with its group comma
    };
    for (const auto& [box, text, expected] : cases) {
        const QString t = U(text);
        const QString got = box == 'y' ? PrintSettings::ClampYear(t)
                            : box == 'm' ? PrintSettings::ClampMonth(t)
                                         : PrintSettings::ClampDay(t);
        EXPECT_EQ(got, U(expected)) << box << " " << text;
    }
}

TEST(PrinterChoice, NamesSortInNaturalOrder)
{
    const std::tuple<QStringList, bool, QStringList> cases[] = {
        {{U("プリンタ10"), U("プリンタ2"), U("プリンタ1")}, false, {U("プリンタ1"), U("プリンタ2"), U("プリンタ10")}},
        {{U("プリンタ10"), U("プリンタ2"), U("プリンタ1")}, true, {U("プリンタ10"), U("プリンタ2"), U("プリンタ1")}},
        {{U("B-3F"), U("A-12F"), U("A-2F")}, false, {U("A-2F"), U("A-12F"), U("B-3F")}},
        {{U("LBP２"), U("LBP10")}, false, {U("LBP２"), U("LBP10")}}, // full-width digits count
    };
    for (auto [texts, descending, expected] : cases) {
        PrinterChoice::SortTexts(texts, descending);
        EXPECT_EQ(texts, expected);
    }
    PrinterChoice::Source source;
    source.DefaultName = [] { return U("既定"); };
    EXPECT_EQ(PrinterChoice::Current(source), U("既定"));
    PrinterChoice::SetCurrent(U("選択"));
    EXPECT_EQ(PrinterChoice::Current(source), U("選択"));
    PrinterChoice::SetCurrent(QString());
}

TEST(OutputFileCheck, InUseByLockOrOfficeLockFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(U("物件 熱負荷計算書.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_TRUE(OutputFileCheck::IsFileAvailable(path));

    {
        FileShareLock held;
        ASSERT_TRUE(held.OpenReadDenyWrite(path));
        EXPECT_FALSE(OutputFileCheck::IsFileAvailable(path)) << "another opener holds a lock";
    }
    EXPECT_TRUE(OutputFileCheck::IsFileAvailable(path)) << "the lock went with its opener";

    const QString lockFile = OutputFileCheck::LockFileName(path);
    EXPECT_EQ(lockFile, dir.filePath(U(".~lock.物件 熱負荷計算書.xlsx#")));
    QFile l(lockFile);
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.close();
    EXPECT_FALSE(OutputFileCheck::IsFileAvailable(path)) << "an office suite has it open";
    QFile::remove(lockFile);
    EXPECT_TRUE(OutputFileCheck::IsFileAvailable(path));
}
