// What painting a book's PDF asks of the font system, whose every question
// takes a lock that all painting threads share: about each character once
// per font, and about each font once, whatever the number of texts and
// pages; never about every text anew.

#include "output/book/BookRenderer.h"
#include "output/book/BookTemplateReader.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

namespace {

// Pages of 40 rows, each a text of five kanji and a number; every page
// holds the same texts, which use 100 kanji between them.
Book kanjiBook(int Pages)
{
    Book book = BookTemplateReader::ReadText(R"(<book>
      <sheet name="一覧" rows="1" columns="2"><columns from="1" to="2" width="200"/></sheet></book>)");
    BookSheet& sheet = book.Sheet(0);
    QString pool;
    for (int i = 0; i < 100; ++i)
        pool += QChar(0x4E00 + 7 * i);
    std::vector<int> breaks;
    for (int r = 1; r <= Pages * 40; ++r) {
        sheet.SetValue(r, 1, BookValue::Text(pool.mid((r - 1) % 20 * 5, 5)));
        sheet.SetValue(r, 2, BookValue::Number((r - 1) % 40 + 0.5));
        if (r % 40 == 0 && r < Pages * 40)
            breaks.push_back(r + 1);
    }
    sheet.SetRowBreaks(breaks);
    return book;
}

// The questions the PDF of the book asked, written as one part.
qsizetype lookupsOf(const Book& book)
{
    QTemporaryDir dir;
    BookRenderer::TakeFontLookups();
    EXPECT_TRUE(BookRenderer::WritePdf(book, dir.filePath(QStringLiteral("book.pdf")), 1));
    return BookRenderer::TakeFontLookups();
}

TEST(PdfFontLookups, EachCharacterIsAskedAboutOncePerFontAndNoTextOrPageAsksAgain)
{
    const Book four = kanjiBook(4);
    // The characters printed: 100 kanji, the digits and the point.
    QSet<QChar> printed;
    const BookSheet& sheet = four.Sheet(0);
    for (int r = 1; r <= 40; ++r) {
        for (const QChar c : sheet.Cell(r, 1).value.text)
            printed.insert(c);
    }
    const qsizetype characters = printed.size() + 11;
    const qsizetype fourPages = lookupsOf(four);
    const qsizetype eightPages = lookupsOf(kanjiBook(8));
    // Each character once in the one font the texts and numbers share, and
    // a few questions per font and per page (a font set again after the
    // page's own settings are undone), with 80 texts and numbers a page.
    EXPECT_LE(fourPages, characters + 20) << "characters " << characters;
    EXPECT_GE(fourPages, characters);
    EXPECT_LE(eightPages - fourPages, 8) << fourPages << " " << eightPages;
}

} // namespace
