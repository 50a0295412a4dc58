// The template page engine on small templates: fields, pages as copies of
// the template page, page breaks at k·H + 1, offsets, pictures, page set-up
// and header, and the errors that end a run.
#include "output/book/BookError.h"
#include "output/book/BookPageEngine.h"
#include "output/book/BookTemplateReader.h"
#include "output/book/BookTitles.h"

#include <gtest/gtest.h>

namespace {

// A list page of 5 rows: title field 201, fixed caption, item field 1 with
// its neighbour 2 on row 3, limit field 200 on row 5, a picture box 10/11.
const char* const ListTemplate = R"(<book>
  <sheet name="一覧" rows="5" columns="4">
    <rows from="1" to="5" height="20"/>
    <columns from="1" to="4" width="50"/>
    <cell ref="A1">#201</cell>
    <cell ref="B2">名称</cell>
    <cell ref="C2" formula="=1+1"/>
    <cell ref="A3">#1</cell>
    <cell ref="B3">#  2.4</cell>
    <cell ref="D3">#10</cell>
    <cell ref="D4">#11</cell>
    <cell ref="A5">#200</cell>
  </sheet>
  <sheet name="固定" orientation="landscape" rows="2" columns="2">
    <cell ref="A1">見出し</cell>
  </sheet>
  <sheet name="重複" rows="2" columns="2">
    <cell ref="A1">#3</cell><cell ref="A2">#3.0</cell>
  </sheet>
</book>)";

// Fixture with an engine bound to a fresh copy of the list template; the callbacks log the titles
// and the finished sheets so that tests can check them.
class PageEngine : public ::testing::Test
{
protected:
    PageEngine() : book(BookTemplateReader::ReadText(ListTemplate)), engine(book)
    {
        BookPageSettings settings;
        // The order is left, right, top, bottom, header, footer. All six values differ, so two
        // that get swapped show up in a test.
        settings.margins = {30, 20, 40, 50, 5, 6};
        settings.projectNameInHeader = true;
        // The ampersand is there on purpose: the header test checks that it is escaped.
        settings.projectName = QStringLiteral("A&B ビル");
        engine.SetSettings(settings);
        engine.TitleChanged = [this](const QString& t) { titles << t; };
        engine.SheetFinished = [this](BookSheet& s) { finished << s.Name(); };
    }

    // Fills the list with one row per item, three to a page, as a list
    // builder does.
    void fillList(int items)
    {
        // Comes first, since FindField and SetField work on the sheet begun here.
        engine.BeginSheet(QStringLiteral("一覧"));
        int row1 = 0, col1 = 0, row200 = 0, col200 = 0;
        engine.FindField(1, row1, col1);
        engine.FindField(200, row200, col200);
        // Field 1 marks the first item row and field 200 the last: 5 - 3 + 1 = 3 items to a page.
        const int perPage = row200 - row1 + 1;
        // Rounds up: 4 items give (4 + 2) / 3 = 2 pages. No items would give 0, and max lifts that
        // to 1, so an empty list still prints its one page.
        const int pages = std::max(1, (items + perPage - 1) / perPage);
        int page = 1;
        // With false the field stays at its template position whatever the row offset is; the
        // title must not move down with the items.
        engine.SetField(201, false, BookTitles::PageTitle(QStringLiteral("一覧"), page, pages));
        for (int i = 0; i < items; ++i) {
            // Tested before an item is written, not after, so a list of exactly 3 items does not
            // open an empty second page. Once the new page has begun the offset is back at 0: item
            // 4 goes to the first item row again.
            if (engine.RowOffset() >= perPage) {
                // The finished page has to be written out before NewPage, as the same buffer then
                // serves the next page.
                engine.FlushPage();
                engine.NewPage();
                // The buffer still holds the previous page's item rows
                // below the first: a list builder blanks them.
                for (int r = 1; r < perPage; ++r)
                    engine.ClearFields(1, 2, r, 0);
                engine.SetField(201, false, BookTitles::PageTitle(QStringLiteral("一覧"), ++page, pages));
            }
            // With true the row offset is added, so the second item of a page goes to row 3 + 1 =
            // 4.
            engine.SetField(1, true, QStringLiteral("item%1").arg(i + 1));
            engine.SetField(2, true, i + 1);
            engine.SetRowOffset(engine.RowOffset() + 1);
        }
        // The loop flushes a page only when a further item needs room, so the last page, or the
        // single page of an empty list, is written here.
        engine.FlushPage();
        engine.EndSheet();
    }

    // Declared before engine, since members are built in this order and the engine is constructed
    // on the book.
    Book book;
    BookPageEngine engine;
    QStringList titles;
    QStringList finished;
};

TEST_F(PageEngine, FieldsAreFoundBlankedAndAddressedWithinThePage)
{
    engine.BeginSheet(QStringLiteral("一覧"));
    EXPECT_EQ(titles, QStringList{"一覧"});
    EXPECT_EQ(engine.PageHeight(), 5);
    EXPECT_EQ(engine.PageWidth(), 4);
    int row = 0, column = 0;
    EXPECT_TRUE(engine.FindField(2, row, column)) << "\"#  2.4\": blanks skipped, rounded";
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(3, 2));
    // The failed search also overwrites the 3 and 2 left by the search before it, so a caller has
    // to look at the result and not at the position.
    EXPECT_FALSE(engine.FindField(99, row, column));
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 1)) << "a missing field reads row 1, column 1";
    // A1's neighbours keep their captions, but the marker text "#1" itself is not left in the page
    // as a value.
    EXPECT_EQ(engine.GetField(1, false).toString(), "") << "fields start blank";
    engine.SetField(99, true, QStringLiteral("x"));
    EXPECT_EQ(engine.GetField(99, true).toString(), "") << "a field the template lacks is skipped";
    engine.SetRowOffset(2);
    EXPECT_NO_THROW(engine.SetField(1, true, QStringLiteral("x"))) << "row 3 + 2 is the page's last row";
    engine.SetRowOffset(3);
    EXPECT_THROW(engine.SetField(1, true, QStringLiteral("x")), BookError) << "row 3 + 3 is past the page";
    EXPECT_NO_THROW(engine.SetField(1, false, QStringLiteral("x"))) << "without offsets";
    int a = 0, b = 0;
    BookPageEngine::ParseFieldAddress(QStringLiteral("12,3"), a, b);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(12, 3));
}

TEST_F(PageEngine, ListOfKPagesGetsTheBreaksAtKTimesHPlusOne)
{
    struct Case
    {
        int items;
        int pages;
        std::vector<int> breaks;
    };
    // Three items just fill a page and the fourth opens the next. A break is named by the first
    // row of the new page: with 5 rows a page, 2 * 5 + 1 = 11 for the third.
    const Case cases[] = {{0, 1, {}}, {3, 1, {}}, {4, 2, {6}}, {9, 3, {6, 11}}};
    for (const auto& c : cases) {
        Book fresh = BookTemplateReader::ReadText(ListTemplate);
        // The swap puts a fresh template into the same Book object, so the engine built on it
        // stays valid and the sheet filled by the previous case is gone.
        std::swap(book, fresh);
        fillList(c.items);
        const BookSheet& s = book.SheetNamed(QStringLiteral("一覧"));
        EXPECT_EQ(engine.PageCount(), c.pages) << c.items;
        // While the sheet is being filled the template page stands above the output; left in place
        // it would add 5 rows and shift every break by 5.
        EXPECT_EQ(s.RowCount(), 5 * c.pages) << "template page removed";
        EXPECT_EQ(s.RowBreaks(), c.breaks) << c.items;
        EXPECT_EQ(s.PageSetup().printArea->Address(), QStringLiteral("A1:D%1").arg(5 * c.pages));
        for (int p = 0; p < c.pages; ++p) {
            EXPECT_EQ(s.Cell(5 * p + 1, 1).value.text, BookTitles::PageTitle(QStringLiteral("一覧"), p + 1, c.pages));
            EXPECT_EQ(s.Cell(5 * p + 2, 2).value.text, "名称") << "fixed contents on every page";
            EXPECT_EQ(s.Cell(5 * p + 2, 3).value.kind, BookValue::Kind::Formula) << "formulas carried unchanged";
            EXPECT_EQ(s.RowHeight(5 * p + 3), 20) << "heights copied with the page";
        }
        // Page 2 starts at row 6, so its first item row is 6 + 2 = 8. Row 9 would still show item2
        // from page 1 if the builder had not cleared the buffer.
        if (c.items == 4) {
            EXPECT_EQ(s.Cell(8, 1).value.text, "item4");
            EXPECT_EQ(s.Cell(9, 1).value.kind, BookValue::Kind::Empty) << "a new page's item rows start blank";
        }
    }
    // The book still holds the last case, 9 items on 3 pages. Item 9 is the third item of page 3:
    // 10 rows before it, then row 5 of the page, makes 15.
    const BookSheet& s = book.SheetNamed(QStringLiteral("一覧"));
    EXPECT_EQ(s.Cell(15, 1).value.text, "item9");
    EXPECT_EQ(s.Cell(15, 2).value.kind, BookValue::Kind::Number);
    EXPECT_EQ(s.Cell(15, 2).value.number, 9);
}

TEST_F(PageEngine, ClearFieldsBlanksTheRangeOrEverythingWhenAnEndIsZero)
{
    struct Case
    {
        int first;
        int last;
        QStringList blank;
    };
    // A zero at either end drops the range altogether: even 201, far outside 0 to 1, is cleared.
    // With both ends set, 201 keeps its value.
    const Case cases[] = {
        {1, 1, {"1"}},
        {1, 2, {"1", "2"}},
        {0, 1, {"1", "2", "201"}},
        {2, 0, {"1", "2", "201"}},
    };
    for (const auto& c : cases) {
        Book fresh = BookTemplateReader::ReadText(ListTemplate);
        BookPageEngine e(fresh);
        e.BeginSheet(QStringLiteral("一覧"));
        for (int n : {1, 2, 201})
            e.SetField(n, false, QStringLiteral("v"));
        e.ClearFields(c.first, c.last, 0, 0);
        // Checks both directions: the listed fields must be blank and the others must still hold
        // "v".
        for (int n : {1, 2, 201})
            EXPECT_EQ(e.GetField(n, false).toString().isEmpty(), c.blank.contains(QString::number(n)))
                << c.first << "-" << c.last << " field " << n;
    }
    engine.BeginSheet(QStringLiteral("一覧"));
    // The third argument is a row shift: field 1 on row 3 would be cleared on row 6 of a 5-row
    // page.
    EXPECT_THROW(engine.ClearFields(1, 2, 3, 0), BookError) << "shifted past the page";
}

TEST_F(PageEngine, SheetWithoutFieldsRepeatsItsTemplateAndTakesLandscapeMargins)
{
    // This sheet has a caption but no # cells, so both pages are plain repeats of its 2 rows and
    // the second begins at row 3.
    engine.BeginSheet(QStringLiteral("固定"));
    engine.FlushPage();
    engine.NewPage();
    engine.FlushPage();
    engine.EndSheet();
    const BookSheet& s = book.SheetNamed(QStringLiteral("固定"));
    EXPECT_EQ(s.Cell(1, 1).value.text, "見出し");
    EXPECT_EQ(s.Cell(3, 1).value.text, "見出し");
    EXPECT_EQ(s.RowBreaks(), std::vector<int>{3});
    // Left, right, top and bottom of the settings are 30, 20, 40 and 50. On landscape paper the
    // left item becomes the top, the right the bottom, the bottom the left and the top the right.
    // The header and footer distances 5 and 6 stay as they are.
    const BookPageSetup& p = s.PageSetup();
    // Portrait items 1007 left, 1008 right, 1005 top, 1006 bottom turn a
    // quarter on landscape paper.
    EXPECT_EQ(std::vector<double>({p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin, p.headerMargin,
                                   p.footerMargin}),
              std::vector<double>({50, 40, 30, 20, 5, 6}));
    // In spreadsheet header codes &9 sets the font size and && prints a single ampersand.
    EXPECT_EQ(p.rightHeader, "&9件名：A&&B ビル") << "an & of the name is doubled, not a header code";
    EXPECT_EQ(finished, QStringList{"固定"});
}

TEST(PageEngineMargins, HeaderAndFooterLinesStayClearOfTheSheet)
{
    // Only the portrait sheet has a footer, which lets the cases tell a bottom margin that must
    // make room from one that need not.
    const Book model = BookTemplateReader::ReadText(R"(<book>
      <sheet name="縦" rows="2" columns="2"><cell ref="A1">#1</cell><footer center="- &amp;P -"/></sheet>
      <sheet name="横" orientation="landscape" rows="2" columns="2"><cell ref="A1">#1</cell></sheet>
    </book>)");
    const double line = BookPageEngine::HeaderFooterLine;
    struct Case
    {
        const char* why;
        const char* sheet;
        std::array<double, 6> margins;
        bool header;
        double top, bottom;
    };
    // Where a header or footer is printed, the sheet margin is the larger of the one set and the
    // header or footer distance plus one line; otherwise the one set is kept. In the narrow case
    // 10 gives way to 8 + line, in the wide case 40 stays. In landscape the left item 10 serves as
    // top and gives way to 20 + line, and the right item 30 is the bottom.
    const Case cases[] = {
        {"no margins: header and footer push the sheet in", "縦", {0, 0, 0, 0, 0, 0}, true, line, line},
        {"no header: the top margin stays", "縦", {0, 0, 0, 0, 8, 8}, false, 0, 8 + line},
        {"narrow margins widened past the lines", "縦", {20, 20, 10, 10, 8, 8}, true, 8 + line, 8 + line},
        {"wide margins kept", "縦", {20, 20, 40, 40, 8, 8}, true, 40, 40},
        {"landscape: the left item is the top, no footer", "横", {10, 30, 40, 40, 20, 8}, true, 20 + line, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A copy for each case, because BeginSheet writes the margins into the book and would
        // otherwise pass them on to the next case.
        Book book = model;
        BookPageEngine engine(book);
        BookPageSettings settings;
        settings.margins = c.margins;
        settings.projectNameInHeader = c.header;
        settings.projectName = QStringLiteral("件名");
        engine.SetSettings(settings);
        engine.BeginSheet(QString::fromUtf8(c.sheet));
        // Read straight after BeginSheet: the page set-up is complete before any page is written.
        const BookPageSetup& p = book.SheetNamed(QString::fromUtf8(c.sheet)).PageSetup();
        EXPECT_DOUBLE_EQ(p.topMargin, c.top);
        EXPECT_DOUBLE_EQ(p.bottomMargin, c.bottom);
    }
}

TEST_F(PageEngine, CoverKeepsItsHeaderEmptyAndDuplicateFieldsEndTheRun)
{
    Book cover = BookTemplateReader::ReadText("<book><sheet name=\"表紙\"><cell ref=\"A1\">#1</cell></sheet></book>");
    BookPageEngine e(cover);
    BookPageSettings settings;
    settings.projectNameInHeader = true;
    settings.projectName = QStringLiteral("件名");
    e.SetSettings(settings);
    e.BeginSheet(QStringLiteral("表紙"));
    // The project name is switched on and set, yet the sheet named 表紙 gets no right header.
    EXPECT_TRUE(cover.Sheet(0).PageSetup().rightHeader.isEmpty());
    // "#3" and "#3.0" both round to field 3, so a value for it would have two places to go.
    EXPECT_THROW(engine.BeginSheet(QStringLiteral("重複")), BookError);
    EXPECT_THROW(engine.BeginSheet(QStringLiteral("ない")), BookError);
}

TEST_F(PageEngine, PictureFitsItsFieldBoxAndIsCentredTheOtherWay)
{
    engine.BeginSheet(QStringLiteral("一覧"));
    engine.NewPage(); // page 2: the picture sits on the second page
    // The image stays 40 x 10 pixels in all cases; the proportions come from the width and height
    // passed along with it, which is how the tall case works with the same image.
    const QImage image(40, 10, QImage::Format_RGB32);
    // Box D3:D4 is 50 x 40 points; at 98 % 49 x 39.2.
    struct Case
    {
        const char* why;
        double width, height;
        bool keep;
        double x, y, w, h;
    };
    // The 2 % left over is split evenly, so the inset is 0.5 across and 0.4 down. A 40:10 picture
    // takes the full 49 in width and 49 / 4 = 12.25 in height, and half of the remaining 26.95
    // goes above it. A 10:40 picture takes the full 39.2 in height and 9.8 in width.
    const Case cases[] = {
        {"wide picture: full width, centred vertically", 40, 10, true, 0.5, 0.4 + (39.2 - 12.25) / 2, 49, 12.25},
        {"tall picture: full height, centred horizontally", 10, 40, true, 0.5 + (49 - 9.8) / 2, 0.4, 9.8, 39.2},
        {"no aspect: the whole box", 40, 10, false, 0.5, 0.4, 49, 39.2},
    };
    for (const auto& c : cases) {
        engine.AddFieldPicture(10, image, c.width, c.height, c.keep, 0, 0);
        // Each case adds another picture to the same sheet, so the newest is at the back.
        const BookPicture& p = engine.CurrentSheet()->Pictures().back();
        // The template page still takes rows 1 to 5 and page 1 rows 6 to 10, so the box row of
        // page 2 is 10 + 3 = 13.
        EXPECT_EQ(p.row, 5 * 2 + 3) << c.why;
        EXPECT_EQ(p.column, 4) << c.why;
        EXPECT_NEAR(p.offsetX, c.x, 1e-9) << c.why;
        EXPECT_NEAR(p.offsetY, c.y, 1e-9) << c.why;
        EXPECT_NEAR(p.width, c.w, 1e-9) << c.why;
        EXPECT_NEAR(p.height, c.h, 1e-9) << c.why;
    }
    engine.FlushPage();
    engine.EndSheet();
    // EndSheet removes the 5 template rows, which takes the picture from row 13 to 8.
    EXPECT_EQ(book.SheetNamed(QStringLiteral("一覧")).Pictures().front().row, 8) << "moves up with its rows";
    EXPECT_THROW(engine.AddFieldPicture(10, QStringLiteral("/nonexistent.png"), 1, 1, true, 0, 0), BookError);
}

TEST(BookTitlesTest, PageTitlesAndRoomCopyNames)
{
    // A single page gets no counter; [2/3] appears only when there is more than one page.
    EXPECT_EQ(BookTitles::PageTitle(QStringLiteral("室負荷一覧"), 1, 1), "室負荷一覧");
    EXPECT_EQ(BookTitles::PageTitle(QStringLiteral("室負荷一覧"), 2, 3), "室負荷一覧 [2/3]");
    // When first and last room are the same the number is written once, not as 11-11.
    EXPECT_EQ(BookTitles::RoomCopyName(QStringLiteral("熱負荷計算書"), 11, 11), "熱負荷計算書 11");
    EXPECT_EQ(BookTitles::RoomCopyName(QStringLiteral("熱負荷計算書"), 11, 20), "熱負荷計算書 11-20");
    // The strings are compared exactly: the autumn name has a space before its bracket, the
    // all-seasons name has none.
    EXPECT_EQ(BookTitles::AutumnTwin(QStringLiteral("室登録")), "室登録 (秋期)");
    EXPECT_EQ(BookTitles::AllSeasons(QStringLiteral("外壁一覧")), "外壁一覧(夏秋冬)");
}

} // namespace
