// The heat-load calculation sheet and the 24-hour sheet on the fixture office
// (its loads computed and stored): every printed load of a room equals its
// stored results, the formula texts of a hand-checked room, the evaluation
// hours, the copies of ten rooms, the hourly rows and the rooms and walls the
// sheets must not stumble over.
#include "BookFileCheck.h"

#include "calc/AutumnSwitch.h"
#include "calc/clsRoomLoad.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/RoomLoadZone.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "output/book/BookPageEngine.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookTemplateReader.h"
#include "output/book/CalcSheetSlotWriter.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/DaoRecordset.h"
#include "platform/ProgressBar.h"
#include "platform/ScriptedMessageBox.h"
#include "support/CurrentProjectModel.h"
#include "support/FixtureBuildingSuite.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <map>

namespace {

using modUtilityMath::RoundOff;

// Decodes a literal as UTF-8, which the Japanese sheet names and texts need; reading them as
// Latin-1 would split each character into several.
QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class NoPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString&) const override { return false; }
    QString DefaultPrinterName() const override { return QString(); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    bool PrintSheet(const Book&, int, const QString&) override { return true; }
    void Preview(const Book&, const QString&) override {}
};

// Records what a run reports and can press cancel at a chosen moment. Titles and the check count
// add up over several runs in the same test, since nothing here resets them.
class Listener final : public PrintBookListener
{
public:
    void CurrentPrintTitleChange(const QString& Title) override
    {
        titles << Title;
        // The hook runs in the middle of the run, after the title has been stored, so a test can
        // read other state, such as the progress value, exactly when a report begins.
        if (onTitle)
            onTitle(Title);
    }
    // Once pressed, the cancel button stays pressed for the rest of the run.
    void PrintCancelCheck(bool& Cancel) override
    {
        // Counted before the comparison, so cancelAt = 12 lets eleven checks pass and answers the
        // twelfth with cancel. Zero or a negative value never cancels.
        ++checks;
        Cancel = cancelAt > 0 && checks >= cancelAt;
    }
    QStringList titles;
    std::function<void(const QString&)> onTitle;
    int checks = 0;
    int cancelAt = -1;
};

// Where the fields of a template sheet stand on its page.
struct FieldMap
{
    // Scans the built-in template cell by cell and notes where each field number stands. If a
    // number occurs twice, the later cell in row order wins. The tests address cells by field
    // number through this map, so a field may move in the template without a change to them.
    explicit FieldMap(const QString& sheet)
    {
        const Book book = BookTemplateReader::Read(QString::fromLatin1(BookTemplateReader::BuiltInPath));
        const BookSheet& s = book.Sheet(book.IndexOf(sheet));
        // The template's row count doubles as the page pitch: a printed sheet stacks its pages one
        // below the other at this distance.
        height = s.RowCount();
        for (int r = 1; r <= s.RowCount(); ++r)
            for (int c = 1; c <= s.ColumnCount(); ++c)
                if (const auto n = BookPageEngine::FieldNumber(s.Cell(r, c).value))
                    at[*n] = {r, c};
    }
    // Field number to its 1-based row and column on the first page.
    std::map<int, std::pair<int, int>> at;
    int height = 0;
};

// The cell of field n on page (1-based) of a printed sheet, shifted by the
// offsets.
const BookValue& fieldAt(const BookSheet& sheet, const FieldMap& map, int page, int n, int rowOffset = 0,
                         int columnOffset = 0)
{
    // Static because the function returns a reference, which must stay valid after the call even
    // when the field is unknown.
    static const BookValue none;
    const auto it = map.at.find(n);
    if (it == map.at.end()) {
        // Not fatal: the test goes on with the empty value, so one wrong field number does not
        // hide the results of the other checks.
        ADD_FAILURE() << "no field " << n;
        return none;
    }
    // Page 1 adds nothing to the template row; page 3 adds two page heights. A field marked once
    // at the head of a list or an hour row is followed from there by the offsets: a row offset of
    // 2 reaches the third entry, a column offset of 13 the fourteenth hour.
    return sheet.Cell(map.height * (page - 1) + it->second.first + rowOffset, it->second.second + columnOffset).value;
}

// The office is made and saved once; each test reopens the saved document.
class CalcSheets : public FixtureBuildingSuite
{
protected:
    // Template names. Printed sheets add the range of rooms they hold, such as " 1" or " 1-10", so
    // these find the FieldMap and not a printed page with rooms. They are UTF-8 bytes and must be
    // decoded as such.
    static constexpr const char* Sheet = "熱負荷計算書";
    static constexpr const char* HourSheet = "２４時刻熱負荷計算書";

    // Brings each test to the same start: the reopened office lent as the current project, no
    // autumn sheets, no room chosen, four cooling hours and one heating hour. The model must be
    // lent before rooms() is called, because that goes through ProjectModel::Current().
    void SetUp() override
    {
        FixtureBuildingSuite::SetUp();
        // A failed ASSERT in the base class returns from its own SetUp only, so without this check
        // the code below would go on to use a building that may not be there.
        if (HasFatalFailure())
            return;
        lent = std::make_unique<CurrentProjectModel>(building->Model());
        AutumnSwitch = false;
        rooms().SetPrintSelect(false);
        printHours("9,12,14,16", "9");
    }
    // Puts the global autumn switch back, so a test that turned it on does not change the next
    // one, and ends the loan of the model. One test also calls this by hand between its cases.
    void TearDown() override
    {
        AutumnSwitch = false;
        lent.reset();
    }

    clsRooms& rooms() { return *ProjectModel::Current().Rooms; }
    ProjectModel& model() { return ProjectModel::Current(); }
    // The number must exist in the fixture, since the lookup's result is dereferenced at once.
    clsRoom& room(const char* number) { return *rooms().ItemByNumber(QString::fromLatin1(number)); }
    // Adds to the rooms already chosen and clears none; a test that wants another choice first
    // calls SetPrintSelect(false) on the whole list.
    void select(std::initializer_list<const char*> numbers)
    {
        for (const char* n : numbers)
            room(n).SetPrintSelect(true);
    }
    // Stores the print hours in the document's general items, 203 for cooling and 204 for heating,
    // each a comma-separated list. An empty heating text makes the winter column show the room's
    // heating peak.
    void printHours(const char* cooling, const char* heating)
    {
        clsDocumentGeneral general;
        general.SetValueText(203, QString::fromLatin1(cooling));
        general.SetValueText(204, QString::fromLatin1(heating));
    }

    // Runs the export as a book file with the given report kinds switched on; 10 is the heat-load
    // sheet and 11 the 24-hour sheet. Entry i stands for kind i + 1, and a kind named twice still
    // gets 1. Without a file name the tests look at the finished book in memory. The result is
    // false when the run was cancelled.
    bool runKinds(std::initializer_list<int> kinds, const QString& fileName = QString())
    {
        PrintItemEntries items;
        for (int i = 0; i < 25; ++i)
            items[size_t(i)] = {i + 1, std::count(kinds.begin(), kinds.end(), i + 1) ? 1 : 0};
        // Has to be set before the run, because book() reads the finished book afterwards.
        run.SetKeepBook(true);
        return run.Run(fileName, false, PrintRunMode::BookFile, items, QString(), listener, &progress);
    }
    // Needs a finished run behind it: the kept book is dereferenced without a check.
    const Book& book() const { return *run.FinishedBook(); }
    // A missing name fails the test but not fatally; the index then falls back to 0 so that a
    // reference can still be returned. Failures that follow such a message may come from looking
    // at the wrong sheet.
    const BookSheet& sheet(const QString& name) const
    {
        const int index = book().IndexOf(name);
        EXPECT_GE(index, 0) << name.toStdString();
        return book().Sheet(std::max(index, 0));
    }
    QStringList sheetNames() const
    {
        QStringList names;
        for (int i = 0; i < book().SheetCount(); ++i)
            names << book().Sheet(i).Name();
        return names;
    }
    // No cell of a sheet still shows a field marker of its template.
    static void expectNoMarkers(const BookSheet& s)
    {
        for (int r = 1; r <= s.RowCount(); ++r)
            for (int c = 1; c <= s.ColumnCount(); ++c)
                EXPECT_FALSE(BookPageEngine::FieldNumber(s.Cell(r, c).value).has_value())
                    << s.Name().toStdString() << " " << ColumnLetters(c).toStdString() << r;
    }

    std::unique_ptr<CurrentProjectModel> lent;
    NoPrinters printers;
    Listener listener;
    RecordingProgressBar progress;
    // Declared after the printers it points to, so it is built after them and destroyed before
    // them.
    clsExportPrintExcelBook run{&printers};
};

// The room total of a record as the systems take it: the sensible part with
// the room's increase factor, the latent part and the fresh air.
std::int32_t totalOf(const RoomLoadRecord& r, double factor)
{
    // Just the sensible room load takes the factor, and it is rounded before the sum, so the total
    // agrees with the rounded figure printed above it. With factor 1.1, 1003 sensible, 200 latent
    // and 50 + 30 of fresh air: 1103.3 becomes 1103, and the total is 1383.
    return std::int32_t(RoundOff(factor * r.InnerTotalSH, 0)) + r.InnerTotalLH + r.FreshAirSH + r.FreshAirLH;
}

// Reads the printed fields back through the FieldMap and compares them with
// RoomLoad()->Record(slot, season, hour). Seasons are 1 for summer, 2 for autumn and 3 for winter.
TEST_F(CalcSheets, EveryPrintedLoadOfARoomEqualsItsStoredResults)
{
    // 202: a south office split over two systems (its directions to the
    // perimeter system, the rest to the interior one): one page per slot.
    select({"202"});
    ASSERT_TRUE(runKinds({10}));
    const clsRoom& r = room("202");
    const FieldMap map(QString::fromUtf8(Sheet));
    const BookSheet& s = sheet(T("熱負荷計算書 1"));
    ASSERT_EQ(r.SeriesIndexCount(), 3);
    // With slot 0 left out, slot n stands on page n, which the loop below relies on.
    ASSERT_EQ(s.RowCount(), 2 * map.height) << "slot 0 (the whole room, no system) is not printed";
    expectNoMarkers(s);
    // The index here is not the season number of the records: 1 is the cooling factor and 2 the
    // heating one, while winter records are season 3.
    const double factor = rooms().InnerSHIncreaseCoefficient(1);
    const double winterFactor = rooms().InnerSHIncreaseCoefficient(2);
    auto number = [&](int page, int n, int rowOffset = 0) { return fieldAt(s, map, page, n, rowOffset).number; };

    for (int slot = 1; slot <= 2; ++slot) {
        SCOPED_TRACE(slot);
        const int page = slot;
        const SeriesIndexData data = r.SeriesIndexData(slot);
        // The zone list is a comma-separated text; the slot whose list contains 3 is the one that
        // carries the room's directions, and so its window and outer wall.
        const bool directions = modUtilityString::ListContains(data.LoadZones, QStringLiteral(","), 3);
        EXPECT_EQ(fieldAt(s, map, page, 1).text, "202");
        EXPECT_EQ(fieldAt(s, map, page, 2).text, T("事務室 (その%1)").arg(slot));
        EXPECT_EQ(fieldAt(s, map, page, 3).text, model().SeriesSets->Item(data.SeriesID)->Name());

        // Cooling hours 9, 12, 14, 16 and the peak; then the winter hour 9.
        std::vector<std::pair<int, int>> columns{{0, 9}, {1, 12}, {2, 14}, {3, 16}, {4, r.LoadMaxTime(slot, 1)}};
        // The peak is used as an hour to fetch a record, and 0 would mean that no peak was
        // recorded.
        ASSERT_GT(columns[4].second, 0);
        // The first of the pair is the column's offset from the block's first field number. The
        // cooling totals begin at 1221, so the 14 h total is 1223 and the peak total 1225.
        for (const auto& [n, hour] : columns) {
            SCOPED_TRACE(hour);
            const RoomLoadRecord rec = r.RoomLoad()->Record(slot, 1, hour);
            if (directions) {
                // One window: conduction and solar gain add up to the glass
                // load; one outer wall; no inner walls on this slot.
                EXPECT_EQ(number(page, 112 + n) + number(page, 130 + n), rec.Glass);
                EXPECT_EQ(number(page, 135 + n), rec.Glass);
                EXPECT_EQ(number(page, 213 + n), rec.OuterWall);
                EXPECT_EQ(number(page, 222 + n), rec.OuterWall);
                EXPECT_TRUE(fieldAt(s, map, page, 301).IsEmpty());
                EXPECT_TRUE(fieldAt(s, map, page, 409 + n).IsEmpty()) << "no infiltration on the directions' slot";
            } else {
                // Three inner surfaces stand in successive rows below one marker, so they are
                // reached by row offset and summed. The sum must match the stored inner wall load,
                // as must the block's own total at 321 + n.
                double inner = 0;
                for (int e = 0; e < 3; ++e)
                    inner += number(page, 312 + n, e);
                EXPECT_EQ(inner, rec.InnerWall) << "the corridor wall, the floor and the ceiling";
                EXPECT_EQ(number(page, 321 + n), rec.InnerWall);
                EXPECT_EQ(number(page, 409 + n), rec.DraftSH);
                EXPECT_TRUE(fieldAt(s, map, page, 101).IsEmpty());
            }
            EXPECT_EQ(number(page, 902 + n), rec.InnerTotalSH);
            EXPECT_EQ(number(page, 1004 + n), RoundOff(factor * rec.InnerTotalSH, 0));
            // The room's fresh air is carried by the interior slot alone; the directions' slot has
            // to show 0, or the same air would be counted in both systems.
            EXPECT_EQ(number(page, 1113 + n), directions ? 0 : rec.FreshAirSH);
            EXPECT_EQ(number(page, 1221 + n), totalOf(rec, factor));
            // The load per square metre, over the room's 12 x 6 = 72 m²; a total of 7,200 would
            // print 100.
            EXPECT_EQ(number(page, 1227 + n), RoundOff(totalOf(rec, factor) / 72.0, 0));
        }
        // At the peak the components make up the printed room total.
        const int peak = columns[4].second;
        const RoomLoadRecord rec = r.RoomLoad()->Record(slot, 1, peak);
        if (!directions) {
            EXPECT_EQ(number(page, 510), rec.Light);
            EXPECT_EQ(number(page, 612), rec.HumanSH);
            EXPECT_EQ(number(page, 607), rec.HumanLH);
            EXPECT_EQ(number(page, 711), rec.ApplianceSH);
            EXPECT_EQ(number(page, 403), rec.DraftLH);
        }
        // Sums the peak column's sensible parts. Most numbers are a block's first field plus 4:
        // 139 = 135 + 4, 226 = 222 + 4, 325 = 321 + 4, 413 = 409 + 4, and the sum 906 = 902 + 4.
        // The infiltration field is blank on the directions' slot, so the sum counts on a blank's
        // number being 0.
        const double parts = number(page, 139) + number(page, 226) + number(page, 325) + number(page, 413)
                             + number(page, 510) + number(page, 612) + number(page, 711);
        EXPECT_EQ(parts, number(page, 906));
        // The same check for the latent side, whose parts make up field 901.
        EXPECT_EQ(number(page, 403) + number(page, 607) + number(page, 706), number(page, 901));

        // Winter at 9 h.
        const RoomLoadRecord winter = r.RoomLoad()->Record(slot, 3, 9);
        EXPECT_EQ(fieldAt(s, map, page, 31).text, "9時");
        if (directions) {
            EXPECT_EQ(number(page, 120), winter.Glass);
            EXPECT_EQ(number(page, 140), winter.Glass);
            EXPECT_EQ(number(page, 221), winter.OuterWall);
        } else {
            EXPECT_EQ(number(page, 326), winter.InnerWall);
            EXPECT_EQ(number(page, 415), winter.DraftSH);
        }
        EXPECT_EQ(number(page, 908), winter.InnerTotalSH);
        EXPECT_EQ(number(page, 1226), totalOf(winter, winterFactor));
    }
}

// Checks that the hour printed over the peak column is the slot's own peak, and that the legend on
// both pages explains it in the same words.
TEST_F(CalcSheets, TheLegendNamesThePeakThePeakColumnHolds)
{
    // 202's two slots peak at their own hours, whatever their systems do.
    select({"202"});
    ASSERT_TRUE(runKinds({10}));
    const clsRoom& r = room("202");
    const FieldMap map(QString::fromUtf8(Sheet));
    const BookSheet& s = sheet(T("熱負荷計算書 1"));
    for (int slot = 1; slot <= 2; ++slot) {
        EXPECT_EQ(fieldAt(s, map, slot, 25).text, T("%1時").arg(r.LoadMaxTime(slot, 1))) << slot;
        // The legend is plain template text without a field number, so it is addressed by its
        // place, row 62 of the page; on the second page that is one page height further down.
        EXPECT_EQ(s.Cell(map.height * (slot - 1) + 62, 1).value.text,
                  T("空欄: 該当なし。 最大: この表の全熱合計が最大となる時刻。 冬期: 暖房の印刷時刻 "
                    "(指定がなければ暖房の全熱合計が最大となる時刻)。"));
    }
    // The autumn sheet has no winter column.
    const Book model = BookTemplateReader::Read(QString::fromLatin1(BookTemplateReader::BuiltInPath));
    // Read from the template itself, since this test prints no autumn sheet.
    EXPECT_EQ(model.Sheet(model.IndexOf(T("熱負荷計算書 (秋期)"))).Cell(62, 1).value.text,
              T("空欄: 該当なし。 最大: この表の全熱合計が最大となる時刻。"));
}

// Compares printed formula texts with values worked out by hand from the room's measures, so that
// an error in the stored results cannot confirm itself.
TEST_F(CalcSheets, FormulaTextsOfAHandCheckedRoom)
{
    // 202: 12 m x 6 m x 2.7 m; office template: 0.2 air changes, 15 W/㎡ of
    // fluorescent lamps, 15 W/㎡ of appliances, 0.15 persons/㎡; the south
    // window 10 m x 1.8 m, the south wall 12 m x 3.8 m less the window.
    clsRoom& r = room("202");
    select({"202"});
    ASSERT_TRUE(runKinds({10}));
    const FieldMap map(QString::fromUtf8(Sheet));
    const BookSheet& s = sheet(T("熱負荷計算書 1"));
    // Which slot is the interior one is looked up, not assumed. The two printed slots are 1 and 2,
    // so the other one is 3 minus it.
    const int inner = modUtilityString::ListContains(r.SeriesIndexData(1).LoadZones, QStringLiteral(","), 3) ? 2 : 1;
    const int outer = 3 - inner;
    auto text = [&](int page, int n) { return fieldAt(s, map, page, n).text; };

    EXPECT_EQ(text(outer, 101), "S");
    EXPECT_EQ(text(outer, 103), "10.00×1.80");
    EXPECT_EQ(text(outer, 104), "18");
    // The wall formula takes off the window's 18 m²: 12 x 3.8 = 45.6, less 18.0 leaves the 27.6 m²
    // of field 205.
    EXPECT_EQ(text(outer, 204), "12.00×3.80－18.0");
    EXPECT_EQ(text(outer, 205), "27.6");
    EXPECT_EQ(text(outer, 203),
        CalcSheetSlotWriter::EtdTypeText(model().Walls->Item(r.RoomWalls()->Item(1)->WallID())->ETDWallTypeID()));
    // The expectation above calls the same function the sheet uses and would also hold for two
    // empty texts; this makes sure there is a type to show.
    EXPECT_FALSE(text(outer, 203).isEmpty());

    // 0.28 x 194.4 x 0.2 = 10.886 -> 10.9 L/s; 10.9 x 3.6 = 39.24 -> 39.2 m³/h.
    EXPECT_EQ(text(inner, 401), "0.28× 194.4m3× 0.2回/h ＝ 10.9");
    EXPECT_EQ(text(inner, 416), "39.2");
    // 15 x 72 x 1.0 x 1.16 = 1,252.8.
    EXPECT_EQ(text(inner, 501), "15.0W/㎡× 72.0㎡× 1.00× 1.16");
    EXPECT_EQ(text(inner, 502), "＝ 1,253");
    // 15 x 72 = 1,080: unlike the lamps, the appliances take no factor of 1.16.
    EXPECT_EQ(text(inner, 701), "15.0W/㎡× 72.0㎡× 1.00 ＝ 1,080");
    EXPECT_DOUBLE_EQ(fieldAt(s, map, inner, 601).number, r.RoomHumanCount());
    EXPECT_DOUBLE_EQ(fieldAt(s, map, inner, 6).number, 72);
}

} // namespace

namespace {

// Runs one room through a table of print hours and air conditioning types and checks which columns
// are headed and filled. A column without an hour must be blank in its totals too, not 0.
TEST_F(CalcSheets, EvaluationHoursOfTheColumns)
{
    struct Case
    {
        const char* why;
        const char *cooling, *heating;
        int airConditioning; // 0 both, 1 cooling only, 2 heating only
        bool noPeak;
        // An empty text stands for a column that stays blank.
        std::array<const char*, 4> hours;
        bool peak;
        const char* winter; // nullptr: the winter peak
        bool winterColumn;
    };
    const Case cases[] = {
        {"four cooling hours, one heating hour", "9,12,14,16", "9", 0, false, {"9時", "12時", "14時", "16時"}, true,
            "9時", true},
        {"two cooling hours: the others blank", "10,15", "", 0, false, {"10時", "15時", "", ""}, true, nullptr, true},
        {"cooling only: no winter column", "9,12,14,16", "9", 1, false, {"9時", "12時", "14時", "16時"}, true, "",
            false},
        {"heating only: no cooling columns", "9,12,14,16", "9", 2, false, {"", "", "", ""}, false, "9時", true},
        {"no recorded peak: the peak columns blank", "14", "", 0, true, {"14時", "", "", ""}, false, "", false},
    };
    const FieldMap map(QString::fromUtf8(Sheet));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh copy of the office for each case.
        TearDown();
        // The loan of the model has just been ended, so the building can go. SetUp then makes a
        // new one; otherwise the air conditioning type and the cleared peaks of one case would
        // carry over into the next.
        building.reset();
        SetUp();
        // After SetUp, which would overwrite the hours of the case with its defaults.
        printHours(c.cooling, c.heating);
        // Fetched anew in each round, since the room of the round before went with its building.
        clsRoom& r = room("209"); // an interior office: one slot
        r.RoomCondition()->SetAirConditioningTypeID(c.airConditioning);
        if (c.noPeak)
            for (int season = 1; season <= 3; ++season)
                r.SetLoadMaxTime(0, season, 0);
        // Slot 0 is right here: an interior office has a single slot, while 202 prints slots 1 and
        // 2.
        const int peak = r.LoadMaxTime(0, 1);
        const int winterPeak = r.LoadMaxTime(0, 3);
        r.SetPrintSelect(true);
        ASSERT_TRUE(runKinds({10}));
        const BookSheet& s = sheet(T("熱負荷計算書 1"));
        ASSERT_EQ(s.RowCount(), map.height) << "one slot, one page";
        for (int n = 0; n < 4; ++n) {
            // The hours are printed in two heading rows, fields 21 to 24 and 26 to 29, and both
            // have to agree.
            EXPECT_EQ(fieldAt(s, map, 1, 21 + n).text, T(c.hours[size_t(n)])) << n;
            EXPECT_EQ(fieldAt(s, map, 1, 26 + n).text, T(c.hours[size_t(n)])) << n;
            EXPECT_EQ(fieldAt(s, map, 1, 1221 + n).IsEmpty(), !*c.hours[size_t(n)]) << n;
        }
        EXPECT_EQ(fieldAt(s, map, 1, 25).text, c.peak ? T("%1時").arg(peak) : QString());
        EXPECT_EQ(fieldAt(s, map, 1, 1225).IsEmpty(), !c.peak);
        // Three outcomes in one line: a null pointer expects the room's heating peak, an empty
        // text a blank heading, and another text that hour.
        EXPECT_EQ(fieldAt(s, map, 1, 31).text, c.winter ? T(c.winter) : T("%1時").arg(winterPeak));
        EXPECT_EQ(fieldAt(s, map, 1, 1226).IsEmpty(), !c.winterColumn);
        EXPECT_EQ(fieldAt(s, map, 1, 317).IsEmpty(), !c.winterColumn);
    }
}

// A new document takes its print hours from the master data: the usual
// cooling hours and no heating hour, so that the heating column of a room
// whose heating peak is not at 9 h prints that peak, as the sheet's legend
// says.
TEST_F(CalcSheets, ANewDocumentPrintsEachRoomsHeatingPeak)
{
    DaoRecordset master = clsDataMaster::Current()->rs一般データ.Clone();
    master.SetIndex(QStringLiteral("Main"));
    // Gives an empty text both for an item that is not there and for one stored empty.
    auto masterItem = [&master](int id) {
        master.Seek(QStringLiteral("="), id);
        return master.NoMatch() ? QString() : master.Value(QStringLiteral("Value")).ToText();
    };
    const QString cooling = masterItem(203), heating = masterItem(204);
    master.Close();
    EXPECT_EQ(cooling, QStringLiteral("9,12,14,16"));
    EXPECT_EQ(heating, QString());
    printHours(cooling.toLatin1().constData(), heating.toLatin1().constData());

    clsRoom& r = room("209");
    const int winterPeak = r.LoadMaxTime(0, 3);
    // The test proves something only if the peak is not at 9 h, so a fixture that changed in this
    // respect stops it here.
    ASSERT_EQ(winterPeak, 8) << "an office whose heating peaks at the first hour of the day";
    r.SetPrintSelect(true);
    ASSERT_TRUE(runKinds({10}));
    const FieldMap map(QString::fromUtf8(Sheet));
    const BookSheet& s = sheet(T("熱負荷計算書 1"));
    EXPECT_EQ(fieldAt(s, map, 1, 31).text, T("8時"));
    const double printed = fieldAt(s, map, 1, 1226).number;
    EXPECT_EQ(printed, totalOf(r.RoomLoad()->Record(0, 3, 8), rooms().InnerSHIncreaseCoefficient(2)));
    // Rules out that the 9 h total was printed under the heading of 8 h; the two totals must
    // really differ.
    EXPECT_NE(printed, totalOf(r.RoomLoad()->Record(0, 3, 9), rooms().InnerSHIncreaseCoefficient(2)));
}

// A sheet takes ten rooms, counted as rooms and not as pages, so the eleventh opens a second copy.
// The names also fix the order: both seasons of one report come before the next report.
TEST_F(CalcSheets, TenRoomsToACopyInBothSeasons)
{
    AutumnSwitch = true;
    // Eleven rooms of the second floor: 201-208 perimeter (two slots each),
    // 209-211 interior (one slot).
    select({"201", "202", "203", "204", "205", "206", "207", "208", "209", "210", "211"});
    ASSERT_TRUE(runKinds({10, 11}));
    EXPECT_EQ(sheetNames(),
        QStringList({"熱負荷計算書 1-10", "熱負荷計算書 11", "熱負荷計算書 (秋期) 1-10", "熱負荷計算書 (秋期) 11",
            "２４時刻熱負荷計算書 1-10", "２４時刻熱負荷計算書 11", "２４時刻熱負荷計算書 (秋期) 1-10",
            "２４時刻熱負荷計算書 (秋期) 11"}));
    EXPECT_TRUE(listener.titles.contains(T("熱負荷計算書 1-2"))) << "the copy is renamed as rooms are added";
    const FieldMap map(QString::fromUtf8(Sheet));
    const BookSheet& first = sheet(T("熱負荷計算書 1-10"));
    EXPECT_EQ(first.RowCount(), (8 * 2 + 2) * map.height) << "eight rooms of two slots, two of one";
    // Breaks stand between pages, so 18 pages have 17.
    EXPECT_EQ(first.RowBreaks().size(), size_t(8 * 2 + 2 - 1));
    EXPECT_EQ(fieldAt(first, map, 1, 1).text, "201");
    // Sixteen pages for 201 to 208, then 209 on page 17 and 210 on page 18.
    EXPECT_EQ(fieldAt(first, map, 18, 1).text, "210");
    EXPECT_EQ(fieldAt(sheet(T("熱負荷計算書 11")), map, 1, 1).text, "211");
    for (int i = 0; i < book().SheetCount(); ++i)
        expectNoMarkers(book().Sheet(i));
    EXPECT_EQ(progress.Value(), progress.Max());
}

TEST_F(CalcSheets, RoomsWithoutASystemAreLeftOutAndNoRoomLeavesAnEmptyModelPage)
{
    // 209 loses its system: nothing to show, not counted in the copy names.
    for (int zone : {RoomLoadZoneFreshAir, RoomLoadZoneInternal, RoomLoadZoneDirections, RoomLoadZoneRoom,
                     RoomLoadZoneWhole})
        room("209").SetSeriesID(zone, 0);
    // The slots are derived from the zones' systems, so they are rebuilt after the change; the
    // next line checks that slot 0 now has none.
    room("209").BuildSeriesIndexes();
    ASSERT_EQ(room("209").SeriesIndexData(0).SeriesID, 0);
    select({"209", "210"});
    ASSERT_TRUE(runKinds({10, 11}));
    // Two rooms were chosen, but the name ends in 1 and not 1-2, because 209 is not counted.
    EXPECT_EQ(sheetNames(), QStringList({"熱負荷計算書 1", "２４時刻熱負荷計算書 1"}));
    const FieldMap map(QString::fromUtf8(Sheet));
    EXPECT_EQ(fieldAt(sheet(T("熱負荷計算書 1")), map, 1, 1).text, "210");

    rooms().SetPrintSelect(false);
    ASSERT_TRUE(runKinds({10, 11}));
    // With no room chosen the sheets keep their template names and one page, on which the field
    // markers must still be cleared.
    EXPECT_EQ(sheetNames(), QStringList({"熱負荷計算書", "２４時刻熱負荷計算書"}));
    EXPECT_EQ(sheet(T("熱負荷計算書")).RowCount(), map.height);
    expectNoMarkers(sheet(T("熱負荷計算書")));
    expectNoMarkers(sheet(T("２４時刻熱負荷計算書")));
}

TEST_F(CalcSheets, ProgressCountsTheChosenRoomsOnly)
{
    // Three of the forty rooms chosen; the room-load list follows.
    select({"201", "202", "203"});
    PrintItemEntries items;
    // Filled by hand because runKinds gives a kind 0 or 1 only; here kind 10 gets 3, one for each
    // chosen room, and kind 13, the room-load list, gets 1.
    for (int i = 0; i < 25; ++i)
        items[size_t(i)] = {i + 1, i + 1 == 10 ? 3 : i + 1 == 13 ? 1 : 0};
    int atNextReport = 0;
    // Notes the progress at the first title of the next report and ignores later ones, with 0
    // meaning not seen yet. The lambda refers to a local variable, so it may be called only while
    // this test body runs.
    listener.onTitle = [&](const QString& title) {
        if (title.startsWith(T("室負荷一覧")) && !atNextReport)
            atNextReport = progress.Value();
    };
    ASSERT_TRUE(run.Run(QString(), false, PrintRunMode::BookFile, items, QString(), listener, &progress));
    // 1 at the start, +1 the template, +1 per chosen room, +1 the entry: 6
    // when the next report begins, with room left for it and the end.
    EXPECT_EQ(progress.Max(), 3 + 1 + 4);
    EXPECT_EQ(atNextReport, 6);
    EXPECT_EQ(progress.Value(), progress.Max());
}

// Covers odd but allowed wall data: a width entered as an expression and a construction without a
// type. The load of the wall must still be printed in both cases.
TEST_F(CalcSheets, WallsTheSheetMustNotStumbleOver)
{
    clsRoom& r = room("202");
    clsRoomWall& outer = *r.RoomWalls()->Item(1);
    // A width typed as arithmetic: kept, with full-width signs.
    outer.SetWidth(T("6*2"));
    // A construction without an ETD type prints no type.
    std::shared_ptr<clsWall> wall = model().Walls->Item(outer.WallID());
    // Set on the construction and not on the room's wall, so it applies wherever this construction
    // is used in the model.
    wall->SetETDWallTypeID(0);
    select({"202"});
    ASSERT_TRUE(runKinds({10}));
    const FieldMap map(QString::fromUtf8(Sheet));
    const BookSheet& s = sheet(T("熱負荷計算書 1"));
    const int page = modUtilityString::ListContains(r.SeriesIndexData(1).LoadZones, QStringLiteral(","), 3) ? 1 : 2;
    EXPECT_EQ(fieldAt(s, map, page, 204).text, "6×2×3.80－18.0");
    EXPECT_TRUE(fieldAt(s, map, page, 203).IsEmpty());
    EXPECT_FALSE(fieldAt(s, map, page, 226).IsEmpty());

    // Numbers outside the known types, here 0, 5 and -1, give an empty text.
    const struct
    {
        int type;
        const char* text;
    } types[] = {{0, ""}, {1, "Ⅰ"}, {3, "Ⅲ"}, {4, "Ⅳ"}, {5, ""}, {-1, ""}};
    for (const auto& c : types)
        EXPECT_EQ(CalcSheetSlotWriter::EtdTypeText(c.type), T(c.text)) << c.type;
}

// Checks the 24 hour columns of both slots against the stored records, summer in fields 100 to 117
// and winter from 200 on, then one hour of the autumn sheet.
TEST_F(CalcSheets, TwentyFourHourRowsEqualTheStoredHours)
{
    AutumnSwitch = true;
    select({"202"});
    ASSERT_TRUE(runKinds({11}));
    const clsRoom& r = room("202");
    const FieldMap map(QString::fromUtf8(HourSheet));
    const BookSheet& s = sheet(T("２４時刻熱負荷計算書 1"));
    ASSERT_EQ(s.RowCount(), 2 * map.height);
    const double factor = rooms().InnerSHIncreaseCoefficient(1);
    const double winterFactor = rooms().InnerSHIncreaseCoefficient(2);
    for (int slot = 1; slot <= 2; ++slot) {
        SCOPED_TRACE(slot);
        const bool directions
            = modUtilityString::ListContains(r.SeriesIndexData(slot).LoadZones, QStringLiteral(","), 3);
        EXPECT_EQ(fieldAt(s, map, slot, 2).text, T("事務室 (その%1)").arg(slot));
        for (int h = 1; h <= 24; ++h) {
            SCOPED_TRACE(h);
            // The marker stands in the column of hour 1, so hour h lies h - 1 columns to its
            // right.
            auto at = [&](int n) { return fieldAt(s, map, slot, n, 0, h - 1); };
            const RoomLoadRecord summer = r.RoomLoad()->Record(slot, 1, h);
            const RoomLoadRecord winter = r.RoomLoad()->Record(slot, 3, h);
            // The peak hour is marked by a star before its number, so a peak at 14 h is headed
            // ★14.
            EXPECT_EQ(at(100).text, h == r.LoadMaxTime(slot, 1) ? T("★%1").arg(h) : QString::number(h));
            EXPECT_EQ(at(103).number, directions ? summer.Glass : 0);
            EXPECT_EQ(at(105).number, summer.InnerWall);
            EXPECT_EQ(at(108).number, directions ? 0 : summer.Light);
            EXPECT_EQ(at(113).number, summer.InnerTotalSH);
            EXPECT_EQ(at(116).number, directions ? 0 : summer.FreshAirSH + summer.FreshAirLH);
            EXPECT_EQ(at(117).number, totalOf(summer, factor));
            EXPECT_EQ(at(117).kind, BookValue::Kind::Number) << "an excluded part is the number 0, not a blank";
            EXPECT_EQ(at(203).number, directions ? winter.Glass : 0);
            EXPECT_EQ(at(217).number, totalOf(winter, winterFactor));
            EXPECT_GT(at(101).number, 0) << "the summer design temperature";
            EXPECT_GT(at(102).number, 0) << "its relative humidity";
        }
    }
    const BookSheet& autumn = sheet(T("２４時刻熱負荷計算書 (秋期) 1"));
    // The autumn sheet is a template of its own, so its fields and page height are taken from
    // there.
    const FieldMap autumnMap(T("２４時刻熱負荷計算書 (秋期)"));
    EXPECT_EQ(autumn.RowCount(), 2 * autumnMap.height);
    EXPECT_EQ(autumnMap.at.count(200), 0u) << "the autumn sheet has no heating block";
    // Column offset 13 is hour 14. The record is season 2, but the total takes the cooling factor.
    EXPECT_EQ(fieldAt(autumn, autumnMap, 1, 117, 0, 13).number, totalOf(r.RoomLoad()->Record(1, 2, 14), factor));
}

} // namespace

namespace {

// Adds an occupant heat row whose ID is 0 and expects the run to finish without a message.
TEST_F(CalcSheets, OccupantHeatRowWithIdZeroLeavesTheHandEntryAlone)
{
    DaoRecordset rows = building->Document()->rs人体発生熱.Clone();
    rows.AddNew();
    rows.SetValue(QStringLiteral("ID"), DaoValue(0));
    rows.SetValue(QStringLiteral("Order"), DaoValue(0));
    rows.SetValue(QStringLiteral("Name"), DaoValue(T("事務作業 (旧)")));
    // Update is what stores the row begun by AddNew; closing without it would drop the row and
    // leave nothing to test.
    rows.Update();
    rows.Close();
    // In place before the run, so that a message raised during it is caught here.
    ScriptedMessageBox box;
    select({"209"});
    EXPECT_TRUE(runKinds({1, 10}));
    EXPECT_TRUE(box.Messages().isEmpty());
}

} // namespace

namespace {

// The count is typed as free text, and both sheets must show the number read from it: "3室" gives
// 3, " 4.6" is rounded to 5, "1,000" gives 1000, and a text without a leading number gives 0.
TEST_F(CalcSheets, IdenticalRoomsShowTheCountTheSystemTotalsUse)
{
    const struct
    {
        const char* text;
        double count;
    } cases[] = {{"2", 2}, {"3室", 3}, {" 4.6", 5}, {"全室", 0}, {"", 0}, {"1,000", 1000}, {"2,5", 2}};
    const FieldMap map(QString::fromUtf8(Sheet));
    const FieldMap hourMap(QString::fromUtf8(HourSheet));
    select({"209"});
    for (const auto& c : cases) {
        room("209").SetIdenticalRooms(T(c.text));
        // Each round prints a new book, so the sheets are looked up again after it.
        ASSERT_TRUE(runKinds({10, 11})) << c.text;
        EXPECT_EQ(fieldAt(sheet(T("熱負荷計算書 1")), map, 1, 10), BookValue::Number(c.count)) << c.text;
        EXPECT_EQ(fieldAt(sheet(T("２４時刻熱負荷計算書 1")), hourMap, 1, 10), BookValue::Number(c.count)) << c.text;
    }
}

} // namespace

namespace {

// An outdoor temperature stored as a text that is no plain number is shown
// as stored, and the humidity beside it is worked out from the temperature
// the calculation reads in it, as for the plain number.
TEST_F(CalcSheets, HumidityOfAnHourFollowsTheTemperatureTheCalculationReads)
{
    const FieldMap hourMap(QString::fromUtf8(HourSheet));
    select({"202"});
    const int hour = 14;
    // The result of the plain number comes first and serves as the measure for the text with a
    // unit.
    double humidity[2] = {};
    const char* temperatures[2] = {"31.5", "31.5℃"};
    for (int i = 0; i < 2; ++i) {
        DaoRecordset design = building->Document()->rs設計用温湿度時刻別.Clone();
        design.SetIndex(QStringLiteral("Main"));
        design.Seek(QStringLiteral("="), 0, 1, 1);
        ASSERT_FALSE(design.NoMatch());
        // Edit opens the found record for change and Update stores it; the ASSERT above makes sure
        // there is a current record.
        design.Edit();
        design.SetValue(QStringLiteral("Value%1").arg(hour), DaoValue(T(temperatures[i])));
        design.Update();
        design.Close();
        ASSERT_TRUE(runKinds({11}));
        const BookSheet& s = sheet(T("２４時刻熱負荷計算書 1"));
        // A plain number is printed as a number and leaves the cell's text empty; the other value
        // appears as the text it was stored as.
        EXPECT_EQ(fieldAt(s, hourMap, 1, 101, 0, hour - 1).text.toStdString(), i == 0 ? "" : temperatures[i]);
        humidity[i] = fieldAt(s, hourMap, 1, 102, 0, hour - 1).number;
    }
    // Without these bounds the comparison below would also hold for two humidities of 0.
    EXPECT_GT(humidity[0], 0);
    EXPECT_LT(humidity[0], 100);
    EXPECT_EQ(humidity[1], humidity[0]);
}

// Cancels between two rooms and checks that the run returns false, leaves no file and shows no
// message.
TEST_F(CalcSheets, CancelStopsBeforeTheNextRoom)
{
    select({"209", "210", "211"});
    // Checks 1-10 before the entries of kinds 1-10, 11 before room 209,
    // 12 before room 210.
    listener.cancelAt = 12;
    // A real file name is given, so that the missing file shows the cancel and not merely a run
    // without a target.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xlsx"));
    ScriptedMessageBox box;
    EXPECT_FALSE(runKinds({10}, file));
    // The title with 1 proves that room 209 was still handled; the missing 1-2 proves that 210 was
    // not begun.
    EXPECT_TRUE(listener.titles.contains(T("熱負荷計算書 1")));
    EXPECT_FALSE(listener.titles.contains(T("熱負荷計算書 1-2")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(box.Messages().isEmpty());
}

} // namespace

namespace {

// A page has room for four windows, so nine take pages of 4, 4 and 1. The pages of such a slot are
// numbered in the title, and its totals wait for the last one.
TEST_F(CalcSheets, NineWindowsTakeThreePagesWithTheTotalsOnTheLast)
{
    clsRoom& r = room("202");
    std::shared_ptr<clsRoomWall> window;
    for (const auto& entry : r.RoomWalls()->ItemEnum())
        if (model().Walls->Item(entry->WallID())->WallTypeID() == WallTypeWindowGlass)
            window = entry;
    // Stops here if the room has no window, since the copies below are made from it.
    ASSERT_TRUE(window);
    // Eight copies and the window already there make nine.
    for (int i = 0; i < 8; ++i)
        r.RoomWalls()->AddNew()->CopyFrom(*window);
    select({"202"});
    ASSERT_TRUE(runKinds({10}));
    const FieldMap map(QString::fromUtf8(Sheet));
    const BookSheet& s = sheet(T("熱負荷計算書 1"));
    const int directions
        = modUtilityString::ListContains(r.SeriesIndexData(1).LoadZones, QStringLiteral(","), 3) ? 1 : 2;
    // If the directions are slot 1, their pages are 1 to 3 and the interior slot is page 4; if
    // they are slot 2, the interior slot comes first and they take pages 2 to 4.
    const int first = directions == 1 ? 1 : 2; // the directions' slot's first page
    ASSERT_EQ(s.RowCount(), 4 * map.height) << "three pages for the windows, one for the interior slot";
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int page = first + k;
        EXPECT_EQ(fieldAt(s, map, page, 2).text, T("事務室 (その%1) [%2/3]").arg(directions).arg(k + 1));
        const int entries = k < 2 ? 4 : 1;
        for (int e = 0; e < 4; ++e) {
            // Each window takes two rows, so entry e starts 2 * e rows below the marker. Unused
            // entries on the last page must be blank.
            EXPECT_EQ(fieldAt(s, map, page, 101, 2 * e).text, e < entries ? T("S") : QString()) << e;
            EXPECT_EQ(fieldAt(s, map, page, 121, 2 * e).IsEmpty(), e >= entries) << e;
        }
        EXPECT_EQ(fieldAt(s, map, page, 201).IsEmpty(), k > 0) << "the outer wall on the first page";
        EXPECT_EQ(fieldAt(s, map, page, 135).IsEmpty(), k < 2) << "the totals on the last page only";
        EXPECT_EQ(fieldAt(s, map, page, 1221).IsEmpty(), k < 2);
        EXPECT_FALSE(fieldAt(s, map, page, 1301).IsEmpty()) << "the outdoor air on every page";
    }
    expectNoMarkers(s);
}

} // namespace

namespace {

// Checks the saved file and the PDF through the readers of bookcheck instead of the book in
// memory, so that an error in writing shows as well.
TEST_F(CalcSheets, SavedWorkbookAndPdfReadBackIndependently)
{
    AutumnSwitch = true;
    select({"202", "209"});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("calc.xlsx"));
    ASSERT_TRUE(runKinds({10, 11}, file));
    const QJsonObject workbook = bookcheck::readXlsx(file);
    QStringList names;
    for (const auto& s : workbook.value("sheets").toArray())
        names << s.toObject().value("name").toString();
    EXPECT_EQ(names,
        QStringList({"熱負荷計算書 1-2", "熱負荷計算書 (秋期) 1-2", "２４時刻熱負荷計算書 1-2",
            "２４時刻熱負荷計算書 (秋期) 1-2"}));
    const FieldMap map(QString::fromUtf8(Sheet));
    const QJsonObject calc = bookcheck::sheetOf(workbook, T("熱負荷計算書 1-2"));
    EXPECT_EQ(calc.value("breaks").toArray().size(), 2) << "three pages: two slots of 202, one of 209";
    EXPECT_EQ(calc.value("orientation").toString(), "landscape");
    const auto [row, column] = map.at.at(1);
    // Room 209 is on the third page, behind the two slots of 202, so its cells lie two page
    // heights below the template's.
    const QString ref = ColumnLetters(column) + QString::number(2 * map.height + row);
    EXPECT_EQ(calc.value("cells").toObject().value(ref).toObject().value("s").toString(), "209");
    const auto [peakRow, peakColumn] = map.at.at(1225);
    const QString peakRef = ColumnLetters(peakColumn) + QString::number(2 * map.height + peakRow);
    const clsRoom& r = room("209");
    // The cell's "n" holds a number and "s" a text; the peak total must have been saved as a
    // number. Slot 0 is the single slot of 209.
    EXPECT_EQ(calc.value("cells").toObject().value(peakRef).toObject().value("n").toDouble(),
              totalOf(r.RoomLoad()->Record(0, 1, r.LoadMaxTime(0, 1)), rooms().InnerSHIncreaseCoefficient(1)));

    const QString pdf = dir.filePath(QStringLiteral("calc.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(book(), pdf));
    // Four sheets, two reports in two seasons, of three pages each.
    EXPECT_EQ(bookcheck::pdfPages(pdf), 3 + 3 + 3 + 3);
    const QString text = bookcheck::pdfText(pdf, 3);
    for (const char* expected : {"熱負荷計算書", "夏期", "事務室(内部)", "0.28×", "全熱合計"})
        EXPECT_TRUE(text.contains(bookcheck::flat(T(expected)))) << expected << "\n" << text.toStdString();
}

} // namespace
