// The load lists, the room input sheets and the infiltration sheet of the
// calculation-sheet book on the fixture building (a three-storey office: the
// building total, an air-handling system per storey and its perimeter and
// interior systems), read back from the finished book; and the whole book of
// every kind saved as a workbook file and a PDF and read back independently.
#include "BookEntries.h"
#include "BookFileCheck.h"
#include "DefaultBookPrinters.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsRoomLoad.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSetLoad.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsWall.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "output/book/BookPageEngine.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookTemplateReader.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/MessageBoxService.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/ProgressBar.h"
#include "support/FixtureBuildingSuite.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

// Stands in for the caller's side of a print run: it keeps the titles it is sent and can ask for a
// cancel at one chosen check, so a test decides exactly how far the run gets.
class Listener final : public PrintBookListener
{
public:
    void CurrentPrintTitleChange(const QString& Title) override { titles << Title; }
    // Counts the call first and compares afterwards, so cancelAt is 1-based: with 19 the
    // nineteenth check cancels and the checks before it do not. The default of -1 matches no
    // count, because the first check already counts as 1.
    void PrintCancelCheck(bool& Cancel) override { Cancel = ++checks == cancelAt; }
    QStringList titles;
    // Goes on counting over several runs of one test; a test that cancels a second run has to set
    // it back to 0 first.
    int checks = 0;
    int cancelAt = -1;
};

// The fixture's model is the program's model while a test runs.
void swapModels(ProjectModel& a, ProjectModel& b)
{
    // Exchanging the holders is its own inverse, so the same call lends the building's model to
    // the program and takes it back. Just these five collections change sides.
    std::swap(a.IndoorHeatSchedules, b.IndoorHeatSchedules);
    std::swap(a.Walls, b.Walls);
    std::swap(a.RoomCommons, b.RoomCommons);
    std::swap(a.Rooms, b.Rooms);
    std::swap(a.SeriesSets, b.SeriesSets);
}

// The building is made and saved once; each test reopens the saved document.
class BookLists : public FixtureBuildingSuite
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base class returns from the base SetUp only, so it has to be
        // asked for here. Returning early leaves lent false, and TearDown then does not swap
        // models that were not swapped.
        FixtureBuildingSuite::SetUp();
        if (HasFatalFailure())
            return;
        swapModels(building->Model(), ProjectModel::Current());
        lent = true;
        // The autumn switch is global and the print hours are set outside this object, so both get
        // a known start value whatever an earlier test left behind.
        AutumnSwitch = false;
        setPrintHours("12,14", "");
        // The saved document may carry print selections of its own. Clearing them for systems and
        // rooms makes each test print what it selects itself and nothing else.
        for (const auto& system : systems())
            system->SetPrintSelected(false);
        for (const auto& room : rooms())
            room->SetPrintSelect(false);
    }
    void TearDown() override
    {
        // The models go back before the building is released; in the other order there would be no
        // building left to take its collections back, and the program would keep the fixture's.
        if (lent)
            swapModels(building->Model(), ProjectModel::Current());
        AutumnSwitch = false;
        building.reset();
    }

    static clsRooms& rooms() { return *ProjectModel::Current().Rooms; }
    static clsSeriesSets& systems() { return *ProjectModel::Current().SeriesSets; }
    // Finds the first system with exactly this name. A wrong name throws, which the test framework
    // reports as a failure of that test, rather than handing back some other system.
    static clsSeriesSet& system(const QString& name)
    {
        for (const auto& s : systems())
            if (s->Name() == name)
                return *s;
        throw std::runtime_error("no system " + name.toStdString());
    }
    // The number has to belong to a room of the current model, since the result is dereferenced
    // directly.
    static clsRoom& room(const QString& number) { return *rooms().ItemByNumber(number); }

    // Each argument is a comma-separated list of hours, and an empty string means no print hours
    // for that side. Call it before runBook, since the sheets take their hour columns from these
    // settings during the run.
    static void setPrintHours(const char* cooling, const char* heating)
    {
        clsDocumentGeneral general;
        general.SetValueText(203, QString::fromLatin1(cooling));
        general.SetValueText(204, QString::fromLatin1(heating));
    }

    // Runs the book with the given entries, and with a file name also saves it. The run object,
    // listener and progress bar belong to the test and are shared by its runs, so a second call
    // adds to the recorded titles and checks. Fetch sheets again through sheet() after each call
    // rather than keeping references from an earlier run.
    bool runBook(const PrintItemEntries& items, const QString& file = QString())
    {
        ScriptedMessageBox box;
        // The sheets are read after the run, also when it saved a file.
        run.SetKeepBook(true);
        const bool ok = run.Run(file, false, PrintRunMode::BookFile, items, QString(), listener, &progress);
        // Keeps the first prompt only, or an empty text when no message came up; the tests print
        // it when a run fails. It has to be copied here because the box ends with this function.
        messages = box.Messages().isEmpty() ? QString() : box.Messages().front().prompt;
        return ok;
    }
    // Needs a finished book, so a test asserts runBook before calling it. A missing sheet throws
    // instead of returning an index of -1 to the book.
    const BookSheet& sheet(const QString& name) const
    {
        const Book& book = *run.FinishedBook();
        const int index = book.IndexOf(name);
        if (index < 0)
            throw std::runtime_error("no sheet " + name.toStdString());
        return book.Sheet(index);
    }
    QStringList sheetNames() const
    {
        QStringList names;
        // The book is asked for in the loop condition, so a run that left no book gives an empty
        // list.
        for (int i = 0; run.FinishedBook() && i < run.FinishedBook()->SheetCount(); ++i)
            names << run.FinishedBook()->Sheet(i).Name();
        return names;
    }
    // Numbers are turned into text with Qt's default of six significant digits: 12 becomes "12",
    // but 1234567 would become "1.23457e+06". Large or fractional values are therefore better
    // compared through number().
    static QString text(const BookSheet& s, int row, int column)
    {
        const BookValue& v = s.Cell(row, column).value;
        return v.kind == BookValue::Kind::Number ? QString::number(v.number) : v.text;
    }
    static double number(const BookSheet& s, int row, int column)
    {
        const BookValue& v = s.Cell(row, column).value;
        // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A cell of
        // another kind marks the test as failed with its position and text, and the comparison
        // after it still runs.
        EXPECT_EQ(v.kind, BookValue::Kind::Number) << row << "," << column << " " << v.text.toStdString();
        return v.number;
    }
    // The texts of one column over the body rows of every page, blank rows
    // left out: Height rows a page, body rows First..Last of a page.
    static QStringList bodyColumn(const BookSheet& s, int height, int first, int last, int column)
    {
        QStringList texts;
        // A break stands between two pages, so a sheet without breaks still has one page.
        const int pages = int(s.RowBreaks().size()) + 1;
        for (int p = 0; p < pages; ++p)
            for (int r = first; r <= last; ++r) {
                // Sheet rows count from 1, so row r of the page with index p is p * height + r:
                // with 33 rows a page, body row 4 of the second page is row 37. As blank rows are
                // dropped, a position in the result leads back to a sheet row only while no blank
                // row comes before it.
                const QString t = text(s, p * height + r, column);
                if (!t.isEmpty())
                    texts << t;
            }
        return texts;
    }

    // True from the moment the building's model has been lent to the program; it tells TearDown
    // whether there is anything to swap back.
    bool lent = false;
    DefaultBookPrinters printers;
    Listener listener;
    RecordingProgressBar progress;
    // Takes the address of printers in its initializer. Members are built in the order they are
    // declared and destroyed in reverse, so printers has to stay declared above it.
    clsExportPrintExcelBook run{&printers};
    QString messages;
};

// Names of the rooms under a system in collection order, each as often as
// its identical rooms, "＊" after a room split over several systems.
QStringList roomsOf(const clsSeriesSet& system)
{
    // Builds the expected list from the model alone, independently of the printed sheet. Rooms
    // come in collection order, which is the order the sheets are compared in.
    QStringList names;
    for (const auto& r : *ProjectModel::Current().Rooms)
        for (int n = 0; n < r->SeriesIndexCount(); ++n)
            if (r->SeriesIndexData(n).SeriesID == system.ID()) {
                // The count is stored as text and may hold decimals or words. A text without a
                // leading number gives 0, and the room then does not appear in the list at all.
                const int count = modUtilityMath::ValLongClamped(r->IdenticalRooms());
                for (int k = 0; k < count; ++k)
                    names << r->Name() + (r->SeriesIndexCount() >= 2 ? QStringLiteral("＊") : QString());
                // One matching slot is enough; without the break a room with two slots under the
                // same system would be listed twice.
                break;
            }
    return names;
}

// --- Kind 13 -------------------------------------------------------------------

// 室負荷一覧: 36 rows a page, body rows 6-35.
constexpr int ListHeight = 36;

// Sets counts of several spellings on six rooms and compares the rows printed for each. The halves
// show the rounding: 2.5 gives two rows and 3.5 gives four, so a half goes to the even neighbour.
// Text after the number is ignored, and text without a number counts as 0 and removes the room.
TEST_F(BookLists, RoomLoadListRowsPerIdenticalRoomByTheLeadingNumber)
{
    clsSeriesSet& interior = system(QStringLiteral("1F インテリア"));
    interior.SetPrintSelected(true);
    struct Case
    {
        const char* number;
        const char* identical;
        int rows;
    };
    // 101 is the entrance hall; the others are offices of the ground floor.
    const Case cases[] = {
        {"102", "3", 3}, {"103", "2.5", 2}, {"104", "0", 0}, {"105", "2室", 2}, {"106", "なし", 0}, {"107", "3.5", 4},
    };
    for (const Case& c : cases)
        room(QString::fromLatin1(c.number)).SetIdenticalRooms(QString::fromUtf8(c.identical));
    ASSERT_TRUE(runBook(BookEntries({13}))) << messages.toStdString();
    const BookSheet& s = sheet(QStringLiteral("室負荷一覧"));
    // Column 2 holds the room number, which repeats on every row of an identical room, so counting
    // it gives the rows per room.
    const QStringList numbers = bodyColumn(s, ListHeight, 6, 35, 2);
    for (const Case& c : cases)
        EXPECT_EQ(numbers.count(QString::fromLatin1(c.number)), c.rows) << c.number << " " << c.identical;
    // Identical rows follow each other with the same values.
    const int first = numbers.indexOf(QStringLiteral("102")) + 6;
    // The first row of 102 is its position in the list plus 6, as the body starts in row 6; this
    // holds on the first page with no blank row above. Its two repeats follow directly and are
    // compared over all 34 columns.
    for (int k = 1; k < 3; ++k)
        for (int column = 1; column <= 34; ++column)
            EXPECT_EQ(text(s, first + k, column), text(s, first, column)) << k << " " << column;
    // SetUp cleared the print selection of the rooms, so a full list shows that for this sheet the
    // selection of the system alone decides.
    EXPECT_EQ(numbers.size(), roomsOf(interior).size()) << "every room of the system, selected for printing or not";
    EXPECT_EQ(text(s, 2, 3), "1F インテリア");
}

// Prints two systems that share the split office 102 and compares its row under each with the load
// object set to the same slot, season and hour. It shows that a system's page takes the room's
// slot for that system and not the room's overall load.
TEST_F(BookLists, RoomLoadListValuesOfTheSystemsSlotAndTheFootnote)
{
    setPrintHours("12,14", "8");
    system(QStringLiteral("1F ペリメータ")).SetPrintSelected(true);
    system(QStringLiteral("1F インテリア")).SetPrintSelected(true);
    ASSERT_TRUE(runBook(BookEntries({13}))) << messages.toStdString();
    const BookSheet& s = sheet(QStringLiteral("室負荷一覧"));
    EXPECT_EQ(s.RowBreaks().size(), 1u) << "each system starts on a page of its own";
    EXPECT_EQ(text(s, 1, 1), "室負荷一覧");
    // Cooling print hours fill the columns from 9 on in the order given; with two hours, 12 and
    // 14, the next column has to stay blank.
    EXPECT_EQ(text(s, 5, 9), "12時");
    EXPECT_EQ(text(s, 5, 10), "14時");
    EXPECT_EQ(text(s, 5, 11), "");
    EXPECT_EQ(text(s, 4, 30), "指定");
    // Page 2 repeats the caption rows 36 rows lower: row 3 is compared with row 39, row 5 with row
    // 41.
    for (int r = 3; r <= 5; ++r)
        for (int c = 1; c <= 34; ++c)
            EXPECT_EQ(text(s, ListHeight + r, c), text(s, r, c)) << "the captions of page 2, row " << r << " column " << c;
    // The south office 102: its perimeter slot on page 1, its interior slot
    // on page 2; both marked as split, the note once on each page.
    clsRoom& office = room(QStringLiteral("102"));
    // This object answers for whichever slot, season and hour were set last. Each group of
    // comparisons below therefore sets what it needs first, and changing their order changes the
    // expected values.
    clsRoomLoad& load = *office.RoomLoad();
    for (int page = 0; page < 2; ++page) {
        const clsSeriesSet& x = system(page == 0 ? QStringLiteral("1F ペリメータ") : QStringLiteral("1F インテリア"));
        // The slot number is 1-based and belongs to this room: the same system can sit in a
        // different slot of another room.
        const int slot = office.FindSeriesIndex(x.ID());
        ASSERT_GE(slot, 1);
        // The helper adds the page offset itself. For the first page this reads both pages and 102
        // is met first on page 1. For the second the start is already 36 rows lower, so its first
        // round reads rows 42 to 71, the body of page 2, and its second round rows 78 to 107,
        // below the last page.
        const QStringList numbers = bodyColumn(s, ListHeight, 6 + page * ListHeight, 35 + page * ListHeight, 2);
        // Turns the list position back into a sheet row. If 102 were missing, the position would
        // be the list's length and the name comparison that follows would fail on the row after
        // the last one.
        const int row = page * ListHeight + 6 + int(std::find(numbers.begin(), numbers.end(), QStringLiteral("102")) - numbers.begin());
        EXPECT_EQ(text(s, row, 3), "事務室＊");
        EXPECT_EQ(text(s, page * ListHeight + 36, 1), "＊室負荷を内部、外気、方位別などに系統を分けて集計している室です。");
        // The peak hour is taken for this slot in season 1, the cooling season; a result below 1
        // would mean there is no peak to compare with.
        const int peak = office.LoadMaxTime(slot, 1);
        ASSERT_GE(peak, 1);
        load.SetActiveSeriesIndex(slot);
        load.SetActiveSeasonID(1);
        load.SetActiveTime(14);
        EXPECT_EQ(number(s, row, 10), load.RoomInnerTotal(1)) << "14時 room sensible";
        EXPECT_EQ(number(s, row, 25), load.TotalLoad(3)) << "14時 total";
        // From here on the object stands at the peak hour instead of 14, so the print-hour
        // comparisons have to stay above this line.
        load.SetActiveTime(peak);
        EXPECT_EQ(number(s, row, 8), peak);
        EXPECT_EQ(number(s, row, 28), load.TotalLoad(3)) << "total at the slot's peak";
        // Load per floor area, rounded to a whole number: a total of 1234 over an area of 50 is
        // 24.68 and is printed as 25. The area is stored as text and has to be converted before
        // dividing.
        EXPECT_EQ(number(s, row, 29),
                  modUtilityMath::RoundOff(load.TotalLoad(3) / modUtilityMath::ValDouble(office.Space()), 0));
        // A slot may have no winter peak. Its heating columns are then left unchecked, because
        // there is no heating load to compare with.
        if (office.LoadMaxTime(slot, 3) >= 1) {
            load.SetActiveSeasonID(3);
            load.SetActiveTime(8);
            EXPECT_EQ(number(s, row, 30), 8) << "the heating print hour";
            EXPECT_EQ(number(s, row, 33), load.TotalLoad(3));
        }
    }
}

// Having no system chosen and not asking for the sheet are different cases: the first still gives
// the sheet and its autumn twin, each as one page without a title, while the second gives no such
// sheet at all.
TEST_F(BookLists, RoomLoadListWithoutSystemsOrNotWanted)
{
    AutumnSwitch = true;
    ASSERT_TRUE(runBook(BookEntries({13})));
    EXPECT_EQ(sheetNames(), QStringList({"室負荷一覧", "室負荷一覧 (秋期)"}));
    EXPECT_EQ(text(sheet(QStringLiteral("室負荷一覧")), 1, 1), "") << "rooms but no system chosen: one empty page";
    EXPECT_EQ(sheet(QStringLiteral("室負荷一覧")).RowCount(), ListHeight);
    // This run asks for kind 1 alone. The load list of the run before must not turn up in its
    // book.
    ASSERT_TRUE(runBook(BookEntries({1})));
    EXPECT_EQ(sheetNames(), QStringList{"表紙"});
}

// --- Kind 12 -------------------------------------------------------------------

// 熱負荷集計表: 38 rows a page, body rows 7-36, the total row 37.
constexpr int SummaryHeight = 38;

// The rows the summary of P lists in column C (names): every system of its
// branch below P, then that system's rooms.
QStringList branchRows(const clsSeriesSet& P)
{
    // Repeats the sheet's walk through the systems using the model only. It relies on the
    // collection being in tree order, with each parent before its children and each branch in one
    // piece.
    QStringList rows;
    bool inside = false;
    const int parent = P.ID();
    // Starts with P itself, so that its direct children are accepted; every system taken is added
    // to it, which lets grandchildren in as well.
    std::vector<int> branch{parent};
    for (const auto& x : *ProjectModel::Current().SeriesSets) {
        if (x.get() == &P) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        // The first system whose parent is not in the branch ends it. For the 2F air-handling
        // system its perimeter and interior systems are taken, and the 3F air-handling system,
        // which hangs under the root, stops the walk.
        if (std::find(branch.begin(), branch.end(), x->ParentID()) == branch.end())
            break;
        branch.push_back(x->ID());
        rows << x->Name() << roomsOf(*x);
    }
    // A system without children has no system rows to show, so its own rooms are listed instead.
    if (rows.isEmpty())
        rows = roomsOf(P);
    return rows;
}

// Prints the root and one middle system in a single run, so that the change from one printed
// system to the next, the page numbers and the totals are checked on the same sheet.
TEST_F(BookLists, SystemSummaryBranchWalkPagingAndTotalsOfAThreeLevelTree)
{
    // The building total (root) over three air-handling systems over their
    // perimeter and interior systems; rows: 3 x (1 + 2 x (1 + rooms + 1)).
    clsSeriesSet& root = *systems().Item(1);
    clsSeriesSet& ahu = system(QStringLiteral("2F 空調機"));
    root.SetPrintSelected(true);
    ahu.SetPrintSelected(true);
    // Three identical rooms change the loads of the systems above them as well as the number of
    // rows, which is why the building is calculated again before printing.
    room(QStringLiteral("202")).SetIdenticalRooms(QStringLiteral("3"));
    // The recalculation works on the building's own model, so the lent collections go back for
    // that time and are lent again before the book is run.
    swapModels(building->Model(), ProjectModel::Current());
    ASSERT_TRUE(building->Recalculate()) << building->Error().toStdString();
    swapModels(building->Model(), ProjectModel::Current());
    ASSERT_TRUE(runBook(BookEntries({12}))) << messages.toStdString();
    const BookSheet& s = sheet(QStringLiteral("熱負荷集計表"));
    const int pages = int(s.RowBreaks().size()) + 1;

    // The root's pages, then the 2F system's.
    int rootPages = 0;
    // Every page carries the name of its printed system in row 2, so the root's pages end where
    // that name changes. The limit on the page count stops the loop if the 2F system's pages were
    // missing.
    while (rootPages < pages && text(s, rootPages * SummaryHeight + 2, 3).startsWith(root.Name()))
        ++rootPages;
    ASSERT_GE(rootPages, 3) << "some 90 rows take three pages or more";
    const int ahuPages = pages - rootPages;
    ASSERT_GE(ahuPages, 1);
    for (int p = 0; p < rootPages; ++p) {
        // The number of pages in the title has to be known before the first page is written. The
        // expected text uses the number of pages found on the sheet, so a wrong advance count
        // shows up on every page.
        EXPECT_EQ(text(s, p * SummaryHeight + 2, 3), QStringLiteral("%1 [%2/%3]").arg(root.Name()).arg(p + 1).arg(rootPages))
            << "the first pass counted the pages the second wrote";
        EXPECT_EQ(text(s, p * SummaryHeight + 2, 1), "") << "no caption for the building";
        EXPECT_EQ(text(s, p * SummaryHeight + 4, 12), "建物最大");
        for (int r = 3; r <= 6; ++r)
            for (int c = 1; c <= 32; ++c)
                EXPECT_EQ(text(s, p * SummaryHeight + r, c), text(s, r, c))
                    << "the captions of page " << p + 1 << ", row " << r << " column " << c;
        EXPECT_EQ(text(s, p * SummaryHeight + 1, 1), "熱負荷集計表");
        EXPECT_EQ(text(s, p * SummaryHeight + 37, 1), p + 1 == rootPages ? "合　計" : "") << "the total on the last page";
    }
    // Row 2 of the first page after the root's. A system below the root has the caption that the
    // building's pages leave blank, and its maximum is captioned as that of a system.
    EXPECT_EQ(text(s, rootPages * SummaryHeight + 2, 1), "系統名");
    EXPECT_EQ(text(s, rootPages * SummaryHeight + 4, 12), "系統最大");

    // The rows in tree order, a blank row after each group, rooms 202 three
    // times.
    QStringList rootRows, ahuRows;
    for (int p = 0; p < pages; ++p)
        for (int r = 7; r <= 36; ++r)
            if (const QString t = text(s, p * SummaryHeight + r, 3); !t.isEmpty())
                (p < rootPages ? rootRows : ahuRows) << t;
    EXPECT_EQ(rootRows, branchRows(root));
    EXPECT_EQ(ahuRows, branchRows(ahu));
    // 202 is a split office, so its repeats count under both the perimeter and the interior
    // system; the expected number is the sum of the two.
    EXPECT_EQ(ahuRows.count(QStringLiteral("事務室＊")), roomsOf(system(QStringLiteral("2F ペリメータ"))).count(QStringLiteral("事務室＊"))
                                                       + roomsOf(system(QStringLiteral("2F インテリア"))).count(QStringLiteral("事務室＊")));
    EXPECT_EQ(text(s, rootPages * SummaryHeight + 7, 2), "系統");
    EXPECT_EQ(text(s, rootPages * SummaryHeight + 7, 3), "2F ペリメータ");

    // Totals: the systems' own loads, at the print hours and at the peak of
    // the printed system; each system row at the peak of the printed system.
    auto check = [&](clsSeriesSet& P, int totalRow) {
        const int peak = P.LoadMaxTime(1);
        ASSERT_GE(peak, 1);
        clsSeriesSetLoad& load = P.SeriesSetLoad();
        load.SetActiveSeasonID(1);
        load.SetActiveTime(14);
        // On this sheet the cooling print hours start in column 8, one column earlier than in the
        // room load list, so 14, the second hour, is in column 9.
        EXPECT_DOUBLE_EQ(number(s, totalRow, 9), load.RoomInnerTotal(1));
        EXPECT_DOUBLE_EQ(number(s, totalRow, 24), load.TotalLoad(3));
        load.SetActiveTime(peak);
        EXPECT_DOUBLE_EQ(number(s, totalRow, 27), load.TotalLoad(3));
        EXPECT_DOUBLE_EQ(number(s, totalRow, 28), modUtilityMath::RoundOff(load.TotalLoad(3) / P.RoomSpace(), 0));
        EXPECT_DOUBLE_EQ(number(s, totalRow, 4), P.RoomSpace());
        // The total is in row 37 of its page, and 32 rows higher is row 5 of the same page, where
        // the peak hour is captioned.
        EXPECT_EQ(text(s, totalRow - 32, 12), QStringLiteral("%1時").arg(peak));
    };
    // Row 37 of the last of the root's pages: with three pages, 3 * 38 - 1 = 113, which is 2 * 38
    // + 37.
    check(root, rootPages * SummaryHeight - 1);
    check(ahu, pages * SummaryHeight - 1);
    clsSeriesSet& perimeter = system(QStringLiteral("2F ペリメータ"));
    clsSeriesSetLoad& load = perimeter.SeriesSetLoad();
    load.SetActiveSeasonID(1);
    // The hour is that of the 2F air-handling system and not the perimeter system's own peak.
    // Peaks of different hours would not add up to the total of the printed system.
    load.SetActiveTime(ahu.LoadMaxTime(1));
    EXPECT_DOUBLE_EQ(number(s, rootPages * SummaryHeight + 7, 27), load.TotalLoad(3))
        << "a system row at the maximum hour of the printed system";
    // The rooms of a leaf add up to the leaf's total at that hour.
    double sum = 0;
    // The perimeter system's own row is body row 7 of the page, so its rooms begin one row lower
    // and run to the blank row that closes the group.
    int row = rootPages * SummaryHeight + 8;
    for (; !text(s, row, 3).isEmpty(); ++row)
        sum += number(s, row, 27);
    // Room 202 is added three times here, once for each of its rows, so this also shows that the
    // recalculated system load contains the identical rooms.
    EXPECT_NEAR(sum, load.TotalLoad(3), 0.5);
    // Heating: no heating print hour, so the caption of the maximum and each
    // system's own winter peak.
    EXPECT_EQ(text(s, 4, 29), "建物最大");
    EXPECT_EQ(text(s, 5, 29), QStringLiteral("%1時").arg(root.LoadMaxTime(3)));
}

// Goes through the variants of the sheet in three runs: the autumn twin, a heating hour without
// cooling hours, and no system chosen.
TEST_F(BookLists, SystemSummaryAutumnTwinAndWithoutSystems)
{
    AutumnSwitch = true;
    system(QStringLiteral("3F インテリア")).SetPrintSelected(true);
    ASSERT_TRUE(runBook(BookEntries({12}))) << messages.toStdString();
    EXPECT_EQ(sheetNames(), QStringList({"熱負荷集計表", "熱負荷集計表 (秋期)"}));
    const BookSheet& autumn = sheet(QStringLiteral("熱負荷集計表 (秋期)"));
    EXPECT_EQ(text(autumn, 1, 1), "熱負荷集計表 (秋期)");
    // The heating columns of the summer sheet begin at 29, so the autumn twin ends just before
    // them.
    EXPECT_EQ(autumn.ColumnCount(), 28) << "no heating columns";
    EXPECT_EQ(bodyColumn(autumn, SummaryHeight, 7, 36, 3), roomsOf(system(QStringLiteral("3F インテリア"))))
        << "a leaf: its rooms, no system rows";
    // A heating print hour: its caption and hour over the heating columns.
    setPrintHours("", "8");
    // The settings changed above take effect with this run; the autumn switch is still on, but
    // only the summer sheet is read from here on.
    ASSERT_TRUE(runBook(BookEntries({12})));
    const BookSheet& summer = sheet(QStringLiteral("熱負荷集計表"));
    EXPECT_EQ(text(summer, 4, 29), "指定時刻");
    EXPECT_EQ(text(summer, 5, 29), "8時");
    EXPECT_EQ(text(summer, 4, 8), "") << "no cooling print hour";
    // The column of the maximum does not depend on the print hours and keeps its hour even when
    // none is given.
    EXPECT_FALSE(text(summer, 5, 12).isEmpty()) << "the maximum hour all the same";
    system(QStringLiteral("3F インテリア")).SetPrintSelected(false);
    ASSERT_TRUE(runBook(BookEntries({12})));
    EXPECT_EQ(text(sheet(QStringLiteral("熱負荷集計表")), 1, 1), "") << "nothing chosen: one empty page";
}

// --- Kinds 15-21 -----------------------------------------------------------------

TEST_F(BookLists, RoomRegistrationCopiesOfTenRoomsWithTheirFields)
{
    // Twelve printed rooms: copies 1-10 and 11-12; the progress moves once
    // per printed room.
    int printed = 0;
    // Takes the first twelve rooms in collection order, enough to fill one sheet of ten and start
    // a second with two.
    for (const auto& r : rooms())
        if (printed < 12) {
            r->SetPrintSelect(true);
            ++printed;
        }
    PrintItemEntries items = BookEntries({16});
    // Entries are stored by kind from index 0, so kind 16 is at index 15. The count of 40 is
    // deliberately larger than the twelve rooms printed, which separates the announced maximum
    // from the steps really made.
    items[15].Count = 40;
    ASSERT_TRUE(runBook(items)) << messages.toStdString();
    EXPECT_EQ(sheetNames(), QStringList({"室登録 1-10", "室登録 11-12"}));
    // The title is announced while the sheet is still growing, so "1-2" appears on the way
    // although no finished sheet keeps that name.
    EXPECT_TRUE(listener.titles.contains(QStringLiteral("室登録 1-2")));
    // The maximum comes from the entry's count of 40 and four further steps. The updates reach
    // only 17, because the steps follow the rooms printed and not the count announced.
    EXPECT_EQ(progress.Max(), 40 + 4);
    EXPECT_EQ(progress.Updates(), 1 + 1 + 12 + 1 + 1 + 1) << "start, template, 12 rooms, the entry, end, final";

    const BookSheet& s = sheet(QStringLiteral("室登録 1-10"));
    const clsRoom& hall = room(QStringLiteral("101"));
    EXPECT_EQ(text(s, 2, 2), hall.Number());
    EXPECT_EQ(text(s, 2, 5), hall.Name());
    // The area is stored as text in the model but written as a number, so it is read back through
    // number(), which fails for a text cell.
    EXPECT_DOUBLE_EQ(number(s, 3, 11), modUtilityMath::ValDouble(hall.Space()));
    EXPECT_EQ(text(s, 38, 3), hall.RoomCondition()->RoomTempDB(1));
    EXPECT_EQ(text(s, 39, 3), "") << "autumn values only with the autumn switch";
    EXPECT_EQ(text(s, 37, 11), "扉開閉・窓面積法");
    EXPECT_EQ(text(s, 41, 11), hall.RoomCondition()->DraftOtherValue(1));
    EXPECT_EQ(text(s, 39, 11), "") << "air changes belong to another method";
    EXPECT_EQ(text(s, 54, 3), "ペリメータ");
    // The glass entry under the deep eaves and the outer walls.
    EXPECT_FALSE(text(s, 8, 1).isEmpty()) << "the direction";
    EXPECT_FALSE(text(s, 8, 6).isEmpty()) << "the eaves";
    EXPECT_EQ(text(s, 17, 5), "差し引く");
    // An interior office linked to the south office in front of it: "[number] name".
    bool linked = false;
    // Each room takes a page of 55 rows, so room i starts below row i * 55: for i = 2 its number
    // is in row 112 and its linked room in row 165.
    for (int i = 0; i < 10; ++i) {
        const clsRoom& r = *rooms().ItemEnum()[size_t(i)];
        const int front = int(modUtilityMath::ValDouble(r.DirHeatStorePerimeterRoomIDs()));
        EXPECT_EQ(text(s, i * 55 + 2, 2), r.Number()) << "one page per room";
        // 0 means that no perimeter room is linked, so there is no name to compare.
        if (front == 0)
            continue;
        // Without this flag the loop would pass even if none of the ten rooms had a link and the
        // name format had gone unchecked.
        linked = true;
        const clsRoom& other = *rooms().Item(front);
        EXPECT_EQ(text(s, i * 55 + 55, 3), "[" + other.Number() + "] " + other.Name());
    }
    EXPECT_TRUE(linked);
}

// The perimeter link is the whole number the calculation takes, also when
// it is stored with its digit-group comma: "1,234" names room 1234, never
// room 1.
TEST_F(BookLists, RoomRegistrationNamesThePerimeterRoomOfAGroupedLink)
{
    // Adds a room with an ID above 999, the smallest size at which a digit-group comma can occur.
    // The ID has to be set before Update, after which the collection finds the room by it.
    auto front = rooms().NewItem();
    front->SetID(1234);
    front->SetNumber(QStringLiteral("190"));
    front->SetName(QStringLiteral("南側事務室"));
    // Keeps the new room out of the print, so that the linked room is the single one printed and
    // the sheet is named "室登録 1".
    front->SetPrintSelect(false);
    rooms().Update(front);
    ASSERT_EQ(rooms().Item(1234), front);
    clsRoom& interior = room(QStringLiteral("101"));
    interior.SetPrintSelect(true);
    // The same link with a comma, plain, and with blanks around it; all three have to lead to the
    // same room. Reading just the digits before the comma would give 1.
    for (const char* link : {"1,234", "1234", " 1,234 "}) {
        SCOPED_TRACE(link);
        interior.SetDirHeatStorePerimeterRoomIDs(QString::fromLatin1(link));
        ASSERT_TRUE(runBook(BookEntries({16}))) << messages.toStdString();
        const BookSheet& s = sheet(QStringLiteral("室登録 1"));
        EXPECT_EQ(text(s, 55, 3).toStdString(), "[190] 南側事務室");
    }
}

TEST_F(BookLists, RoomRegistrationBlockOverflowTakesASecondPage)
{
    // The hall's one window and seven more: eight glass entries, two pages.
    clsRoom& hall = room(QStringLiteral("101"));
    hall.SetPrintSelect(true);
    clsRoomWalls& walls = *hall.RoomWalls();
    std::shared_ptr<clsRoomWall> window;
    // Wall type 2 is the glass entry wanted here; the type belongs to the wall that the entry
    // refers to, so it is looked up through the wall's ID.
    for (const auto& e : walls)
        if (ProjectModel::Current().Walls->Item(e->WallID())->WallTypeID() == 2)
            window = e;
    ASSERT_TRUE(window);
    for (int i = 2; i <= 8; ++i) {
        auto added = walls.AddNew();
        // The copy takes over the width as well, so the new width has to be set after it. The
        // widths 2 to 8 then tell the added windows apart on the sheet.
        added->CopyFrom(*window);
        added->SetWidth(QString::number(i));
    }
    ASSERT_TRUE(runBook(BookEntries({16}))) << messages.toStdString();
    const BookSheet& s = sheet(QStringLiteral("室登録 1"));
    EXPECT_EQ(s.RowBreaks().size(), 1u);
    // The name carries a page count as soon as a room needs more than one page.
    EXPECT_EQ(text(s, 2, 5), hall.Name() + " [1/2]");
    EXPECT_EQ(text(s, 55 + 2, 5), hall.Name() + " [2/2]");
    // The glass block covers rows 8 to 14 of a page, seven entries. The hall's own window and the
    // widths 2 to 7 fill page 1, and width 8 goes to row 8 of page 2, which is sheet row 63.
    EXPECT_EQ(text(s, 55 + 8, 8), "8") << "the eighth window first on page 2";
    for (int r = 55 + 9; r <= 55 + 14; ++r)
        EXPECT_EQ(text(s, r, 8), "") << "no rows of page 1 below it";
    EXPECT_EQ(text(s, 55 + 17, 2), "") << "the exterior block of page 2 is empty";
    EXPECT_EQ(text(s, 55 + 38, 3), text(s, 38, 3)) << "the conditions on both pages";
}

TEST_F(BookLists, RoomRegistrationCancelledKeepsTheRoomsBuilt)
{
    for (const auto& r : rooms())
        r->SetPrintSelect(true);
    // Checks: before each of the 16 first entries, then before each room;
    // the third room is cancelled.
    listener.cancelAt = 16 + 3;
    // A cancelled run still reports success; what the cancel changes is how many rooms the book
    // holds. Checks 17 and 18 let the first two rooms through, and check 19 stops the third.
    ASSERT_TRUE(runBook(BookEntries({16}))) << messages.toStdString();
    EXPECT_EQ(sheetNames(), QStringList({"室登録 1-2"}));
    EXPECT_EQ(sheet(QStringLiteral("室登録 1-2")).RowBreaks().size(), 1u);
    listener.cancelAt = 16 + 1;
    // The listener has already counted the checks of the first run, so without this the count
    // would be past 17 and nothing would be cancelled.
    listener.checks = 0;
    ASSERT_TRUE(runBook(BookEntries({16})));
    EXPECT_EQ(sheetNames(), QStringList({"室登録"})) << "cancelled before the first room: the empty template page";
    EXPECT_EQ(text(sheet(QStringLiteral("室登録")), 2, 2), "");
}

// Prints four list kinds in one run with the autumn switch on. Each list is one sheet that holds
// the autumn values beside the others, and only the announced title tells that it is the autumn
// variant.
TEST_F(BookLists, RoomListsOneRowPerRoomAndPerWallEntry)
{
    AutumnSwitch = true;
    for (const auto& r : rooms())
        r->SetPrintSelect(true);
    ASSERT_TRUE(runBook(BookEntries({17, 18, 19, 20}))) << messages.toStdString();
    EXPECT_EQ(sheetNames(), QStringList({"室登録一覧 室寸法等", "室登録一覧 照明等", "室登録一覧 機器等", "室登録一覧 壁体"}));
    EXPECT_TRUE(listener.titles.contains(QStringLiteral("室登録一覧 室寸法等 (秋期)")));
    const BookSheet& dims = sheet(QStringLiteral("室登録一覧 室寸法等"));
    // 40 rooms: 30 on page 1, 10 on page 2.
    EXPECT_EQ(text(dims, 1, 1), "室登録一覧 室寸法等 [1/2]");
    // A page has 33 rows, of which rows 4 to 33 hold 30 rooms; the title of page 2 is therefore in
    // row 34 and its first room in row 37.
    EXPECT_EQ(text(dims, 34, 1), "室登録一覧 室寸法等 [2/2]");
    EXPECT_EQ(bodyColumn(dims, 33, 4, 33, 1).size(), 40);
    const clsRoom& first = *rooms().ItemEnum().front();
    EXPECT_EQ(text(dims, 4, 2), first.Name());
    EXPECT_DOUBLE_EQ(number(dims, 4, 5), modUtilityMath::ValDouble(first.Space()));
    EXPECT_EQ(text(dims, 4, 19), first.RoomCondition()->RoomTempDB(2)) << "autumn twin with the autumn values";

    const BookSheet& light = sheet(QStringLiteral("室登録一覧 照明等"));
    EXPECT_EQ(text(light, 4, 4), first.RoomCondition()->LightDensity(1));
    const BookSheet& equipment = sheet(QStringLiteral("室登録一覧 機器等"));
    EXPECT_EQ(text(equipment, 4, 4), first.RoomCondition()->ApplianceValue(1, 1));

    // Walls: a row per entry, the room's fields on its first row only.
    const BookSheet& walls = sheet(QStringLiteral("室登録一覧 壁体"));
    int entriesTotal = 0;
    for (const auto& r : rooms())
        entriesTotal += std::max(1, r->RoomWalls()->Count());
    EXPECT_EQ(bodyColumn(walls, 33, 4, 33, 5).size(), entriesTotal);
    EXPECT_EQ(bodyColumn(walls, 33, 4, 33, 1).size(), 40) << "a room continued on the next page has no room fields there";
    // The total in the title is written on the first page, before the later pages exist, so it has
    // to agree with the breaks found afterwards.
    EXPECT_EQ(text(walls, 1, 1), QStringLiteral("室登録一覧 壁体 [1/%1]").arg(walls.RowBreaks().size() + 1))
        << "the pages counted first are the pages written";
    EXPECT_EQ(text(walls, 4, 1), first.Number());
    // The second row is the next wall entry of the same room and leaves the room number blank;
    // this needs a first room with at least two entries.
    EXPECT_EQ(text(walls, 5, 1), "");
}

// Compares the two common templates with the model, first without and then with the autumn switch.
// Fields that belong to a calculation method not chosen have to stay blank rather than show stored
// values.
TEST_F(BookLists, CommonConditionsTwoToAPageTheFirstTemplateFirst)
{
    ASSERT_TRUE(runBook(BookEntries({15}))) << messages.toStdString();
    const BookSheet& s = sheet(QStringLiteral("共通室内条件"));
    const clsRoomCommons& commons = *ProjectModel::Current().RoomCommons;
    ASSERT_EQ(commons.Count(), 2);
    EXPECT_EQ(s.RowBreaks().size(), 0u);
    const clsRoomCommon& office = *commons.Item(1);
    EXPECT_EQ(text(s, 2, 3), office.Name());
    EXPECT_EQ(text(s, 3, 3), office.RoomCondition()->AirConditioningTime(1));
    EXPECT_EQ(text(s, 6, 3), office.RoomCondition()->RoomTempDB(1));
    EXPECT_EQ(text(s, 7, 3), "") << "autumn temperatures need the autumn switch";
    const int schedule = office.RoomCondition()->IndoorHeatScheduleID();
    // A schedule ID of 0 means that none is used, and it is not looked up. An ID that finds no
    // schedule is expected to show the same text as 0.
    const auto named = schedule != 0 ? ProjectModel::Current().IndoorHeatSchedules->Item(schedule) : nullptr;
    EXPECT_EQ(text(s, 4, 3), named ? named->Name() : QStringLiteral("(使用しない)"));
    EXPECT_EQ(text(s, 9, 3), "換気回数法");
    EXPECT_EQ(text(s, 11, 5), office.RoomCondition()->DraftVentilationCount(1));
    EXPECT_EQ(text(s, 12, 5), "") << "the air volume belongs to another method";
    EXPECT_EQ(text(s, 24, 3), office.RoomCondition()->HeatExchangeAppStateID() == 1 ? "適用する" : "適用しない");
    for (const auto& c : commons) {
        // The template with ID 1 was checked above, so the other one is left: its name is in row 2
        // + 28 = 30, in the lower half of the same page.
        if (c->ID() != 1) {
            EXPECT_EQ(text(s, 30, 3), c->Name()) << "the second template 28 rows lower";
        }
    }
    // The autumn variant under the plain name, with the autumn temperatures.
    AutumnSwitch = true;
    ASSERT_TRUE(runBook(BookEntries({15})));
    EXPECT_EQ(sheetNames(), QStringList{"共通室内条件"});
    // The announced title names the autumn variant while the sheet itself keeps the plain name, so
    // the two are compared separately.
    EXPECT_EQ(listener.titles.last(), "共通室内条件 (秋期)");
    // The model object from above is still valid after the second run; the sheet is fetched again
    // because the book is a new one.
    EXPECT_EQ(text(sheet(QStringLiteral("共通室内条件")), 7, 3), office.RoomCondition()->RoomTempDB(2));
}

TEST_F(BookLists, InfiltrationBlocksClearAllRowsAndLongRoomsContinue)
{
    // The entrance hall uses the door and window rows; give a second room
    // more door rows than a block holds, so that it continues in a second
    // block, and five rooms in all so that a second page is needed.
    clsRoom& hall = room(QStringLiteral("101"));
    const int hallWindows = hall.RoomCondition()->DraftWindowCount(2);
    QStringList numbers{QStringLiteral("201"), QStringLiteral("301"), QStringLiteral("202")};
    for (const QString& n : numbers) {
        clsRoomCondition& c = *room(n).RoomCondition();
        // The sheet lists rooms that use the door and window method, so each of the three is
        // switched to it before it gets its doors.
        c.SetDraftCalcTypeID(2);
        c.SetDraftWindowCalcTypeID(1);
        DraftDoorData door;
        door.Value = QStringLiteral("2.5");
        door.IndoorsHumanCount = QStringLiteral("10");
        door.DoorCount = QStringLiteral("1");
        // A block has room for three doors. Five doors make 201 take two blocks, while one door
        // each keeps 202 and 301 in a single block.
        const int doors = n == QStringLiteral("201") ? 5 : 1;
        for (int i = 0; i < doors; ++i) {
            // The numbered note makes each door recognisable on the sheet, so the comparisons
            // below can tell which block and row it landed in.
            door.Note = QStringLiteral("扉%1").arg(i + 1);
            c.DraftDoorAdd(1, door);
        }
    }
    ASSERT_TRUE(runBook(BookEntries({21}))) << messages.toStdString();
    const BookSheet& s = sheet(QStringLiteral("すきま風 扉開閉・窓面積法"));
    // Blocks: 101, 201 (two blocks), 202, 301 in collection order: five
    // blocks on two pages.
    EXPECT_EQ(text(s, 1, 1), "すきま風 扉開閉・窓面積法 [1/2]");
    EXPECT_EQ(text(s, 58, 1), "すきま風 扉開閉・窓面積法 [2/2]");
    QStringList roomNumbers;
    // A page of 57 rows holds four blocks of 14 rows from row 2 on, starting at rows 2, 16, 30 and
    // 44. On page 2 the first block starts at row 59.
    for (int p = 0; p < 2; ++p)
        for (int b = 0; b < 4; ++b)
            roomNumbers << text(s, p * 57 + 2 + 14 * b, 2);
    EXPECT_EQ(roomNumbers, QStringList({"101", "201", "201", "202", "301", "", "", ""}));
    // A room that continues in another block carries its block count in the name, in the same form
    // as a room with several pages elsewhere.
    EXPECT_EQ(text(s, 2 + 14, 4), room(QStringLiteral("201")).Name() + " [1/2]");
    // Block 201/1: doors 1-3; block 201/2: doors 4-5, nothing in row 3.
    EXPECT_EQ(text(s, 2 + 14 + 3, 4), "扉1");
    EXPECT_EQ(text(s, 2 + 14 + 5, 4), "扉3");
    // The second block of 201 starts at row 30 and its doors at row 33, where the fourth door goes
    // on.
    EXPECT_EQ(text(s, 2 + 28 + 3, 4), "扉4");
    EXPECT_EQ(text(s, 2 + 28 + 4, 4), "扉5");
    // The third door row of the continued block has no door of its own and must not still show one
    // from the block before.
    EXPECT_EQ(text(s, 2 + 28 + 5, 4), "");
    // The hall: heating door, crack-length windows.
    EXPECT_EQ(text(s, 5, 6), "165");
    EXPECT_EQ(text(s, 8, 1), "すきま長法");
    EXPECT_EQ(text(s, 9, 7), "すきま風量 [L/(ｍ・s)]");
    // The season in the first argument counts from 1, the window in the second from 0, so this is
    // the first window of season 3 - 1 = 2.
    EXPECT_EQ(text(s, 11, 9), hall.RoomCondition()->DraftWindowItem(2, 0).Quantity);
    EXPECT_TRUE(text(s, 11, 5).endsWith(" m/s"));
    EXPECT_EQ(hallWindows, 1);
    // Page 2: only the first block; the other blocks blank, no rows of page 1.
    for (int r = 57 + 2 + 14; r <= 2 * 57; ++r)
        for (int c = 1; c <= 10; ++c)
            if (s.Cell(r, c).value.kind != BookValue::Kind::Empty) {
                EXPECT_TRUE(QStringList({"室番号", "室名", "扉開閉 冷房", "扉開閉 暖房", "1人当り風量 [L/(人・s)]", "扉当り風量 [L/s]", "在室人員 [人]",
                                         "扉数 [枚]", "備考", "サッシ形状", "気密性", "外部風速", "冷房", "暖房"})
                                .contains(text(s, r, c)))
                    << r << "," << c << " " << text(s, r, c).toStdString();
            }
}

TEST_F(BookLists, OccupantHeatRowWithIdZeroKeepsTheHandEntry)
{
    DaoRecordset& table = building->Document()->rs人体発生熱;
    table.AddNew();
    // The table really has a row with ID 0, so looking up 0 would find its name. The sheet has to
    // treat 0 as the hand entry before any lookup.
    table.SetValue(QStringLiteral("ID"), DaoValue(0));
    table.SetValue(QStringLiteral("Name"), QStringLiteral("ID 0 の行"));
    table.SetValue(QStringLiteral("Order"), DaoValue(99));
    table.Update();
    clsRoomCommon& office = *ProjectModel::Current().RoomCommons->Item(1);
    // The row and this setting are made before the run, which reads both while it fills the sheet.
    office.RoomCondition()->SetHumanWorkStateID(0);
    ASSERT_TRUE(runBook(BookEntries({15}))) << messages.toStdString();
    EXPECT_EQ(text(sheet(QStringLiteral("共通室内条件")), 17, 3), "(手入力)");
}

// --- The whole book ----------------------------------------------------------------

TEST(InputSheetCaptions, EachValueIsCaptionedInTheUnitThePagesStoreItIn)
{
    // Infiltration volumes in L/s (per person for the cooling door rows),
    // "other" appliances per room, occupant space per person.
    struct Case
    {
        // Each case ties a caption cell to the field cell it describes. Checking the field's
        // number as well means that moving a field in the template without its caption fails here
        // too.
        const char* sheet;
        const char* caption;
        const char* field;
        int number;
        const char* unit;
    };
    const Case cases[] = {
        {"共通室内条件", "A12", "E12", 34, "[L/s]"},
        {"共通室内条件", "A22", "C22", 65, "[W/室]"},
        {"共通室内条件", "A21", "C21", 61, "[W/㎡]"},
        {"共通室内条件", "D16", "F16", 52, "[㎡/人]"},
        {"共通室内条件 (秋期)", "A12", "E12", 34, "[L/s]"},
        {"共通室内条件 (秋期)", "A22", "G22", 67, "[W/室]"},
        {"室登録", "I40", "K40", 134, "[L/s]"},
        {"室登録", "A51", "C51", 165, "[W/室]"},
        {"室登録", "E45", "G45", 152, "[㎡/人]"},
        {"室登録 (秋期)", "I40", "L40", 135, "[L/s]"},
        {"室登録 (秋期)", "A51", "G51", 167, "[W/室]"},
        {"室登録一覧 室寸法等", "Y2", "Y4", 134, "[L/s]"},
        {"室登録一覧 室寸法等 (秋期)", "AB2", "AB4", 134, "[L/s]"},
        {"室登録一覧 照明等", "M3", "M4", 152, "[㎡/人]"},
        {"室登録一覧 機器等", "H3", "H4", 165, "[W/室]"},
        {"室登録一覧 機器等", "J3", "J4", 167, "[W/室]"},
        {"室登録一覧 機器等", "D3", "D4", 161, "[W/㎡]"},
        {"すきま風 扉開閉・窓面積法", "A4", "A5", 11, "[L/(人・s)]"},
        {"すきま風 扉開閉・窓面積法", "F4", "F5", 21, "[L/s]"},
    };
    // Reads the built-in template itself, before any page is filled, so the field cells still hold
    // their markers and no building is needed.
    const Book book = BookTemplateReader::Read(QString::fromLatin1(BookTemplateReader::BuiltInPath));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.caption);
        const int index = book.IndexOf(QString::fromUtf8(c.sheet));
        ASSERT_GE(index, 0);
        const BookSheet& sheet = book.Sheet(index);
        int row = 0, column = 0;
        // Row and column are used twice, first for the field and then for the caption; "Y4" gives
        // row 4 and column 25.
        ASSERT_TRUE(ParseCellAddress(QString::fromLatin1(c.field), row, column));
        EXPECT_EQ(BookPageEngine::FieldNumber(sheet.Cell(row, column).value), c.number);
        ASSERT_TRUE(ParseCellAddress(QString::fromLatin1(c.caption), row, column));
        const QString caption = sheet.Cell(row, column).value.text;
        // Compares only the end, as the wording before the unit differs from sheet to sheet.
        EXPECT_TRUE(caption.endsWith(QString::fromUtf8(c.unit))) << caption.toStdString();
    }
}

TEST(SheetCaptions, CaptionsNameWhatTheirSheetsHold)
{
    struct Case
    {
        // Shown with a failure through the trace, so the reason for the expected caption is seen
        // beside the difference.
        const char* why;
        const char* sheet;
        const char* cell;
        const char* text;
    };
    const Case cases[] = {
        {"the caption of the mode is not one of its values", "共通室内条件", "I3", "冷暖房区分"},
        {"likewise in the lower block", "共通室内条件 (秋期)", "I31", "冷暖房区分"},
        {"likewise per room", "室登録", "I36", "冷暖房区分"},
        {"the sheet holds summer cooling and winter heating", "２４時刻熱負荷計算書", "G1", "夏期・冬期"},
        {"its twin autumn cooling", "２４時刻熱負荷計算書 (秋期)", "G1", "秋期"},
        {"two lines broken between words", "気象データ", "A43", "実効温度差の\n地域補正"},
    };
    const Book book = BookTemplateReader::Read(QString::fromLatin1(BookTemplateReader::BuiltInPath));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int index = book.IndexOf(QString::fromUtf8(c.sheet));
        ASSERT_GE(index, 0);
        int row = 0, column = 0;
        ASSERT_TRUE(ParseCellAddress(QString::fromLatin1(c.cell), row, column));
        // Compares the whole text including its line break, so a break at another place fails as
        // well.
        EXPECT_EQ(book.Sheet(index).Cell(row, column).value.text, QString::fromUtf8(c.text));
    }
}

// Prints every kind with all rooms and systems selected, then reads the workbook and the PDF back
// with separate tools. The in-memory book is the standard for both: sheet names and order for one,
// number of pages for the other.
TEST_F(BookLists, WholeBookOfEveryKindSavedAndReadBack)
{
    AutumnSwitch = true;
    setPrintHours("9,12,14,16", "");
    for (const auto& r : rooms())
        r->SetPrintSelect(true);
    for (const auto& x : systems())
        x->SetPrintSelected(true);
    PrintItemEntries items;
    // The entry at index i is kind i + 1, each with a count of 1.
    for (int i = 0; i < 25; ++i)
        items[size_t(i)] = {i + 1, 1};
    // The directory and the files in it are removed when the test ends, so everything has to be
    // read back before that.
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("計算書.xlsx"));
    ASSERT_TRUE(runBook(items, xlsx)) << messages.toStdString();
    const Book& book = *run.FinishedBook();
    const QString pdf = dir.filePath(QStringLiteral("計算書.pdf"));
    // The PDF is drawn from the same finished book as the workbook, so a difference between the
    // two comes from writing them and not from a second run.
    ASSERT_TRUE(BookRenderer::WritePdf(book, pdf));

    // The workbook file: the book's sheets in order, and no field marker
    // ("#12") left in any cell.
    const QJsonObject workbook = bookcheck::readXlsx(xlsx);
    const QJsonArray sheets = workbook.value(QStringLiteral("sheets")).toArray();
    // Has to stop the test if it fails, because the loop below uses one index for both lists of
    // sheets.
    ASSERT_EQ(sheets.size(), book.SheetCount());
    // Anchored at the start of the cell and allowing blanks after the sign: "#12" and "# 12" are
    // found, while a text with "#1" further on is not.
    const QRegularExpression marker(QStringLiteral("^#\\s*\\d"));
    for (int i = 0; i < sheets.size(); ++i) {
        const QJsonObject s = sheets[i].toObject();
        EXPECT_EQ(s.value(QStringLiteral("name")).toString(), book.Sheet(i).Name());
        const QJsonObject cells = s.value(QStringLiteral("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            EXPECT_FALSE(marker.match(it.value().toObject().value(QStringLiteral("s")).toString()).hasMatch())
                << s.value(QStringLiteral("name")).toString().toStdString() << " " << it.key().toStdString();
    }
    for (const char* name : {"熱負荷集計表", "熱負荷集計表 (秋期)", "室負荷一覧", "室負荷一覧 (秋期)", "共通室内条件", "室登録 1-10",
                             "室登録 31-40", "室登録一覧 室寸法等", "室登録一覧 壁体", "すきま風 扉開閉・窓面積法"})
        EXPECT_GE(book.IndexOf(QString::fromUtf8(name)), 0) << name;
    const QJsonObject summary = bookcheck::sheetOf(workbook, QStringLiteral("熱負荷集計表"));
    const QString rootName = systems().Item(1)->Name();
    EXPECT_TRUE(summary.value(QStringLiteral("cells")).toObject().value(QStringLiteral("C2")).toObject().value(QStringLiteral("s")).toString().startsWith(rootName));

    // The PDF: one page per printed page of the book, and the texts of the
    // lists on them, no marker anywhere.
    const auto pages = BookRenderer::BookPages(book);
    EXPECT_EQ(bookcheck::pdfPages(pdf), int(pages.size()));
    // PDF pages count from 1, so 0 is free to mean that the sheet was not found.
    int summaryPage = 0;
    for (size_t i = 0; i < pages.size(); ++i)
        if (book.Sheet(pages[i].sheet).Name() == QStringLiteral("熱負荷集計表") && pages[i].number == 1)
            summaryPage = int(i) + 1;
    ASSERT_GT(summaryPage, 0);
    const QString text = bookcheck::pdfText(pdf, summaryPage);
    // The expected texts pass through the same flattening as the PDF text, since blanks and
    // spacing do not survive the extraction reliably; names are given here without their blanks.
    for (const QString& expected : {QStringLiteral("熱負荷集計表"), rootName, QStringLiteral("1F空調機"), QStringLiteral("合計"),
                                    QStringLiteral("建物最大")})
        EXPECT_TRUE(text.contains(bookcheck::flat(expected))) << expected.toStdString();
    // The dash makes pdftotext write the text of the whole document to its output instead of to a
    // file.
    const QString all = bookcheck::flat(bookcheck::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    // Not anchored here, because cell borders are lost in the running text and a marker could
    // stand anywhere in it.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("#\\d")).match(all).hasMatch());
}

} // namespace
