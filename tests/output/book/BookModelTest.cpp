// The book model: typed values, row operations that carry everything hanging
// on rows, sheet copies, names and the template reader's errors.
#include "output/book/Book.h"
#include "output/book/BookError.h"
#include "output/book/BookTemplateReader.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// Values keep their type: a builder's text never turns into a number or a
// formula, and a Null of a table is a blank, not an error.
TEST(BookValueTest, BuilderValuesKeepTheirType)
{
    // Each row is compared on kind, text and number alike, so the member a kind does not use must
    // hold its default: a Text row expects number 0, a Number row an empty text.
    struct Case
    {
        const char* why;
        QVariant in;
        BookValue::Kind kind;
        QString text;
        double number;
    };
    const Case cases[] = {
        {"room number like a date stays text", QStringLiteral("1-2"), BookValue::Kind::Text, "1-2", 0},
        {"leading zeros stay", QStringLiteral("001"), BookValue::Kind::Text, "001", 0},
        {"a name starting with = is no formula", QStringLiteral("=A1+1"), BookValue::Kind::Text, "=A1+1", 0},
        {"a number stays a number", QVariant(1234.5), BookValue::Kind::Number, "", 1234.5},
        {"a whole number too", QVariant(qint32(-7)), BookValue::Kind::Number, "", -7},
        {"null is blank", QVariant(), BookValue::Kind::Empty, "", 0},
        {"null string is blank", QVariant(QString()), BookValue::Kind::Empty, "", 0},
        {"not a number is blank", QVariant(std::nan("")), BookValue::Kind::Empty, "", 0},
    };
    for (const auto& c : cases) {
        // The kind follows the type inside the variant, not what the text looks like, so "001" and
        // "=A1+1" pass through unparsed.
        const BookValue v = BookValue::FromVariant(c.in);
        EXPECT_EQ(v.kind, c.kind) << c.why;
        EXPECT_EQ(v.text, c.text) << c.why;
        EXPECT_EQ(v.number, c.number) << c.why;
    }
}

// Rows 1 to 6 hold "r1" to "r6" in column A, so a value shows which row it came from. The tests
// below count on these exact positions when they work out where things land.
BookSheet sampleSheet()
{
    BookSheet s(QStringLiteral("s"));
    s.Resize(6, 3);
    for (int r = 1; r <= 6; ++r)
        s.SetValue(r, 1, BookValue::Text(QStringLiteral("r%1").arg(r)));
    s.SetRowHeight(2, 30);
    // The order is top row, left column, bottom row, right column: {2, 1, 3, 3} is A2:C3.
    s.Merge({2, 1, 3, 3});
    s.Merge({5, 1, 6, 2});
    BookPicture p;
    p.row = 3;
    p.image = QImage(2, 2, QImage::Format_RGB32);
    s.AddPicture(p);
    s.SetRowBreaks({3, 5});
    return s;
}

TEST(BookSheetTest, CopiedRowsTakeValuesHeightsMergesAndPictures)
{
    BookSheet s = sampleSheet();
    // Rows 1 to 3 land on 11 to 13, a shift of 10, and the six-row sheet grows to 13. So row 2's
    // height shows up on row 12, merge A2:C3 as A12:C13 and the picture of row 3 on row 13.
    s.CopyRows(1, 3, 11);
    EXPECT_EQ(s.RowCount(), 13);
    EXPECT_EQ(s.Cell(12, 1).value.text, "r2");
    EXPECT_EQ(s.RowHeight(12), 30);
    // Asked at C13, the merge's last cell, so the lookup has to cover the whole area and not just
    // its top left cell. ASSERT stops the test before a null pointer is dereferenced.
    ASSERT_NE(s.MergeAt(13, 3), nullptr);
    EXPECT_EQ(s.MergeAt(13, 3)->Address(), "A12:C13");
    ASSERT_EQ(s.Pictures().size(), 2u);
    EXPECT_EQ(s.Pictures()[1].row, 13);
    // Three rows copied to row 2 would fill 2 to 4 and overwrite the sources 2 and 3 while they
    // are still needed.
    EXPECT_THROW(s.CopyRows(1, 3, 2), BookError) << "a copy onto its own rows";
}

TEST(BookSheetTest, DeletedRowsPullUpEverythingBelow)
{
    BookSheet s = sampleSheet();
    s.DeleteRows(1, 3);
    EXPECT_EQ(s.RowCount(), 3);
    EXPECT_EQ(s.Cell(1, 1).value.text, "r4");
    EXPECT_EQ(s.RowHeight(1), BookSheet::DefaultRowHeight) << "row 2's height left with it";
    ASSERT_EQ(s.Merges().size(), 1u);
    // A2:C3 went with its rows; the merge left is A5:B6, moved up by three.
    EXPECT_EQ(s.Merges()[0].Address(), "A2:B3");
    EXPECT_TRUE(s.Pictures().empty()) << "the picture sat on a deleted row";
    EXPECT_EQ(s.RowBreaks(), std::vector<int>{2}) << "break at 3 deleted, 5 moved to 2";
    // The top of row 3 is the sum of the two rows above it, both of default height now.
    EXPECT_DOUBLE_EQ(s.RowTop(3), 2 * BookSheet::DefaultRowHeight);
}

TEST(BookTest, SheetCopiesAndNames)
{
    Book book;
    book.AddSheet(QStringLiteral("表紙"));
    book.AddSheet(QStringLiteral("熱負荷計算書"));
    book.AddSheet(QStringLiteral("室登録"));
    // Indices start at 0: the copy of sheet 1 takes index 2 and 室登録 moves on from 2 to 3. Until it
    // is renamed, the copy's name gets a counter, because two sheets cannot share one.
    const int copy = book.CopySheet(1, 1);
    EXPECT_EQ(copy, 2);
    EXPECT_EQ(book.Sheet(2).Name(), "熱負荷計算書 (2)");
    book.RenameSheet(2, QStringLiteral("熱負荷計算書 11"));
    EXPECT_EQ(book.IndexOf(QStringLiteral("熱負荷計算書 11")), 2);
    EXPECT_EQ(book.Sheet(3).Name(), "室登録") << "copies go right after their model";
    EXPECT_THROW(book.RenameSheet(2, QStringLiteral("表紙")), BookError);
    EXPECT_THROW(book.RenameSheet(2, QString()), BookError);
    // SheetNamed throws for an unknown name, while IndexOf answers -1 and leaves the decision to
    // the caller.
    EXPECT_THROW(book.SheetNamed(QStringLiteral("ない")), BookError);
    book.DeleteSheet(0);
    EXPECT_EQ(book.IndexOf(QStringLiteral("表紙")), -1);
}

TEST(BookTemplateReaderTest, ReadsSheetsAndRejectsMistakesWithTheirLine)
{
    // Style n sets only a format and takes the rest from t. The box covers cells that have no cell
    // element of their own, such as C4.
    const Book book = BookTemplateReader::ReadText(R"(<book>
      <style name="t" size="14" bold="1" bottom="medium"/>
      <style name="n" base="t" format="#,##0"/>
      <sheet name="A" orientation="landscape" rows="4" columns="3">
        <columns from="1" to="3" width="60"/>
        <cell ref="A1" style="t" merge="A1:C1">#201</cell>
        <cell ref="B2" number="12.5" style="n"/>
        <cell ref="C3" formula="=B2*2"/>
        <box ref="A2:C4" outline="thick"/>
      </sheet></book>)");
    const BookSheet& s = book.Sheet(0);
    EXPECT_TRUE(s.PageSetup().landscape);
    EXPECT_EQ(s.UsedRange().Address(), "A1:C4");
    EXPECT_EQ(s.Cell(1, 1).value.text, "#201");
    EXPECT_EQ(s.Cell(2, 2).value.kind, BookValue::Kind::Number);
    EXPECT_EQ(book.Style(s.Cell(2, 2).style).NumberFormat, "#,##0");
    EXPECT_TRUE(book.Style(s.Cell(2, 2).style).Bold) << "inherited from its base";
    EXPECT_EQ(s.Cell(3, 3).value.kind, BookValue::Kind::Formula);
    // C4 is the box's bottom right corner and holds no value, so an outline must give a style to
    // blank cells too. B3 lies in the middle and gets no line from it.
    EXPECT_EQ(book.Style(s.Cell(4, 3).style).Right, BookStyle::Line::Thick);
    EXPECT_EQ(book.Style(s.Cell(3, 2).style).Right, BookStyle::Line::None) << "inside the box";

    // In order: digits before the letter in a reference, an unknown style, sheet names that differ
    // only in case, a merge that does not start at its own cell, and XML with an unclosed element.
    const char* wrong[] = {
        "<book><sheet name=\"A\"><cell ref=\"1A\">x</cell></sheet></book>",
        "<book><sheet name=\"A\"><cell ref=\"A1\" style=\"none\">x</cell></sheet></book>",
        "<book><sheet name=\"A\"/><sheet name=\"a\"/></book>",
        "<book><sheet name=\"A\"><cell ref=\"A1\" merge=\"B1:C1\">x</cell></sheet></book>",
        "<book><sheet name=\"A\"><cell ref=\"A1\">x</sheet></book>",
    };
    for (const char* text : wrong)
        EXPECT_THROW(BookTemplateReader::ReadText(text), BookError) << text;
    EXPECT_THROW(BookTemplateReader::Read(QStringLiteral("/nonexistent/PrintBook.xml")), BookError);
}

} // namespace
