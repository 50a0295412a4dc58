/*
 * Builds a Book from an XML template in one forward pass. The top loop hands each style or sheet
 * element to its own method, and each of these consumes its element up to the end tag, so the loop
 * next sees a sibling. Styles are kept by name and enter the book's style table only when a sheet
 * uses them, so a style must be defined before anything that names it. Anything unknown or
 * malformed ends the read with a BookError that gives the template's line number.
 */
#include "output/book/BookTemplateReader.h"

#include "output/book/BookError.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// Good for one read: the stream moves forward only, and read moves the finished book out.
class Reader
{
public:
    explicit Reader(const QByteArray& text) : xml(text) {}

    Book read()
    {
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const auto name = xml.name();
            // Only the start tag is passed over; its children then come up in this same loop.
            if (name == u"book")
                continue;
            if (name == u"style")
                readStyle();
            else if (name == u"sheet")
                readSheet();
            else
                fail(QStringLiteral("不明な要素 <%1> です。").arg(name.toString()));
        }
        // Malformed XML also ends the loop, and makes the nested loop in readSheet stop quietly,
        // so the error is reported here for both.
        if (xml.hasError())
            fail(xml.errorString());
        return std::move(book);
    }

private:
    // The line is where the stream stands when called. Since this never returns, line can end on a
    // call to it without a return value.
    [[noreturn]] void fail(const QString& what)
    {
        throw BookError(1004, QStringLiteral("計算書テンプレートの %1 行目: %2").arg(xml.lineNumber()).arg(what));
    }

    // Reads from the element the stream is on, so it must be called before moving on. A missing
    // attribute gives an empty string; has tells it from an empty one.
    QString attr(QStringView name) const { return xml.attributes().value(name.toString()).toString(); }
    bool has(QStringView name) const { return xml.attributes().hasAttribute(name.toString()); }

    // A missing attribute fails too, as empty text is no number; optional ones are therefore
    // tested with has first.
    double number(QStringView name)
    {
        bool ok = false;
        const double value = attr(name).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1 の値 '%2' は数値ではありません。").arg(name.toString(), attr(name)));
        return value;
    }

    BookStyle::Line line(const QString& text)
    {
        if (text == u"none")
            return BookStyle::Line::None;
        if (text == u"thin")
            return BookStyle::Line::Thin;
        if (text == u"medium")
            return BookStyle::Line::Medium;
        if (text == u"thick")
            return BookStyle::Line::Thick;
        if (text == u"double")
            return BookStyle::Line::Double;
        fail(QStringLiteral("罫線 '%1' は使えません。").arg(text));
    }

    // Begins with the default look or a copy of the base style, then changes only what the element
    // states.
    void readStyle()
    {
        const QString name = attr(u"name");
        if (name.isEmpty())
            fail(QStringLiteral("style に name がありません。"));
        BookStyle style;
        if (has(u"base"))
            style = namedStyle(attr(u"base"));
        if (has(u"size"))
            style.FontSize = number(u"size");
        // Any value but "1" switches the flag off, which is how a style undoes a flag taken from
        // its base.
        if (has(u"bold"))
            style.Bold = attr(u"bold") == u"1";
        if (has(u"mono"))
            style.Mono = attr(u"mono") == u"1";
        if (has(u"wrap"))
            style.Wrap = attr(u"wrap") == u"1";
        if (has(u"h")) {
            const QString h = attr(u"h");
            if (h == u"left")
                style.H = BookStyle::HAlign::Left;
            else if (h == u"center")
                style.H = BookStyle::HAlign::Center;
            else if (h == u"right")
                style.H = BookStyle::HAlign::Right;
            else if (h == u"general")
                style.H = BookStyle::HAlign::General;
            else
                fail(QStringLiteral("h '%1' は使えません。").arg(h));
        }
        if (has(u"v")) {
            const QString v = attr(u"v");
            if (v == u"top")
                style.V = BookStyle::VAlign::Top;
            else if (v == u"center")
                style.V = BookStyle::VAlign::Center;
            else if (v == u"bottom")
                style.V = BookStyle::VAlign::Bottom;
            else
                fail(QStringLiteral("v '%1' は使えません。").arg(v));
        }
        if (has(u"format"))
            style.NumberFormat = attr(u"format");
        // Applied before the single sides so that they can override it: border "thin" with top
        // "double" gives a double top and three thin sides.
        if (has(u"border"))
            style.Top = style.Bottom = style.Left = style.Right = line(attr(u"border"));
        if (has(u"top"))
            style.Top = line(attr(u"top"));
        if (has(u"bottom"))
            style.Bottom = line(attr(u"bottom"));
        if (has(u"left"))
            style.Left = line(attr(u"left"));
        if (has(u"right"))
            style.Right = line(attr(u"right"));
        // A repeated name replaces the earlier style, but styles already derived from it hold
        // their own copies and do not change.
        styles.insert(name, style);
        xml.skipCurrentElement();
    }

    BookStyle namedStyle(const QString& name)
    {
        const auto it = styles.constFind(name);
        if (it == styles.constEnd())
            fail(QStringLiteral("スタイル '%1' が定義されていません。").arg(name));
        return *it;
    }

    // "B2" gives a range of one cell, "B2:D5" gives rows 2 to 5 and columns 2 to 4. A reversed
    // range such as "D5:B2" is refused, so callers can loop from top to bottom and left to right.
    CellRange range(const QString& text)
    {
        const QStringList parts = text.split(QLatin1Char(':'));
        CellRange r;
        if (parts.size() < 1 || parts.size() > 2 || !ParseCellAddress(parts[0], r.top, r.left))
            fail(QStringLiteral("セル範囲 '%1' が正しくありません。").arg(text));
        r.bottom = r.top;
        r.right = r.left;
        if (parts.size() == 2 && !ParseCellAddress(parts[1], r.bottom, r.right))
            fail(QStringLiteral("セル範囲 '%1' が正しくありません。").arg(text));
        if (r.bottom < r.top || r.right < r.left)
            fail(QStringLiteral("セル範囲 '%1' が正しくありません。").arg(text));
        return r;
    }

    void readSheet()
    {
        const QString name = attr(u"name");
        // Caught and thrown again through fail, to add the template's line to the message.
        try {
            sheet = &book.AddSheet(name);
        } catch (const BookError& e) {
            fail(e.Description());
        }
        sheet->PageSetup().landscape = attr(u"orientation") == u"landscape";
        // Read here because the loop below moves the stream to the children, whose attributes then
        // replace the sheet's. A size not given counts as 1.
        const int rows = has(u"rows") ? int(number(u"rows")) : 1;
        const int columns = has(u"columns") ? int(number(u"columns")) : 1;
        sheet->Resize(rows, columns);
        // Returns false at the sheet's end tag. Each branch must consume its whole element, or
        // this would take the child's end tag for the sheet's and stop early.
        while (xml.readNextStartElement()) {
            const auto element = xml.name();
            if (element == u"columns") {
                // Both ends are included. The stream stays on the element during the loop, so its
                // attributes can be read on each turn.
                for (int c = int(number(u"from")); c <= int(number(u"to")); ++c)
                    sheet->SetColumnWidth(c, number(u"width"));
                xml.skipCurrentElement();
            } else if (element == u"rows") {
                for (int r = int(number(u"from")); r <= int(number(u"to")); ++r)
                    sheet->SetRowHeight(r, number(u"height"));
                xml.skipCurrentElement();
            } else if (element == u"cell") {
                readCell();
            } else if (element == u"format") {
                // Replaces the whole style of each cell, borders included, so a format placed
                // after a box wipes the box's lines.
                const CellRange r = range(attr(u"ref"));
                const int style = book.AddStyle(namedStyle(attr(u"style")));
                for (int row = r.top; row <= r.bottom; ++row)
                    for (int column = r.left; column <= r.right; ++column)
                        sheet->SetStyle(row, column, style);
                xml.skipCurrentElement();
            } else if (element == u"box") {
                readBox();
            } else if (element == u"footer") {
                sheet->PageSetup().centerFooter = attr(u"center");
                xml.skipCurrentElement();
            } else {
                fail(QStringLiteral("不明な要素 <%1> です。").arg(element.toString()));
            }
        }
        sheet->Resize(rows, columns);
    }

    void readCell()
    {
        int row = 0;
        int column = 0;
        if (!ParseCellAddress(attr(u"ref"), row, column))
            fail(QStringLiteral("セル '%1' が正しくありません。").arg(attr(u"ref")));
        // readElementText moves the stream to the end tag, where the attributes are gone, so
        // style, number, formula and merge are taken out first.
        const bool hasStyle = has(u"style");
        const QString styleName = attr(u"style");
        const bool hasNumber = has(u"number");
        const double value = hasNumber ? number(u"number") : 0.0;
        const QString formula = attr(u"formula");
        const QString mergeText = attr(u"merge");
        const QString text = xml.readElementText();
        if (hasStyle) {
            const int style = book.AddStyle(namedStyle(styleName));
            // The style goes to all cells of a merge, not just the first, so that the covered
            // cells have the same look and borders.
            if (!mergeText.isEmpty()) {
                const CellRange r = range(mergeText);
                for (int rr = r.top; rr <= r.bottom; ++rr)
                    for (int cc = r.left; cc <= r.right; ++cc)
                        sheet->SetStyle(rr, cc, style);
            } else {
                sheet->SetStyle(row, column, style);
            }
        }
        if (!mergeText.isEmpty()) {
            const CellRange r = range(mergeText);
            // The value is written at the cell's own address, so the merge must have that cell as
            // its top-left corner.
            if (r.top != row || r.left != column)
                fail(QStringLiteral("結合範囲 '%1' がセル '%2' から始まっていません。").arg(mergeText, attr(u"ref")));
            try {
                sheet->Merge(r);
            } catch (const BookError& e) {
                fail(e.Description());
            }
        }
        // A number wins over a formula, and a formula over the element's text.
        if (hasNumber)
            sheet->SetValue(row, column, BookValue::Number(value));
        else if (!formula.isEmpty())
            sheet->SetValue(row, column, BookValue::Formula(formula));
        else
            sheet->SetValue(row, column, BookValue::Text(text));
    }

    // Changes only the borders, on top of the style each cell has at that moment, so it belongs
    // after the cells and formats it is to frame.
    void readBox()
    {
        const CellRange r = range(attr(u"ref"));
        const bool hasOutline = has(u"outline");
        const bool hasInner = has(u"inner");
        const BookStyle::Line outline = hasOutline ? line(attr(u"outline")) : BookStyle::Line::None;
        const BookStyle::Line inner = hasInner ? line(attr(u"inner")) : BookStyle::Line::None;
        for (int row = r.top; row <= r.bottom; ++row)
            for (int column = r.left; column <= r.right; ++column) {
                // Works on a copy and stores it as a style of its own, as other cells may share
                // the same index.
                BookStyle style = book.Style(sheet->Cell(row, column).style);
                // A side on the rim of the box takes the outline, any other the inner line; if
                // that attribute is absent the side stays as it was, while "none" clears it. For
                // B2:C3 with outline "thick" and inner "thin", B2 gets thick top and left, thin
                // bottom and right.
                auto pick = [&](bool edge, BookStyle::Line& side) {
                    if (edge ? hasOutline : hasInner)
                        side = edge ? outline : inner;
                };
                pick(row == r.top, style.Top);
                pick(row == r.bottom, style.Bottom);
                pick(column == r.left, style.Left);
                pick(column == r.right, style.Right);
                sheet->SetStyle(row, column, book.AddStyle(style));
            }
        xml.skipCurrentElement();
    }

    QXmlStreamReader xml;
    Book book;
    // The sheet being filled: set by readSheet and used by readCell and readBox until its end tag.
    BookSheet* sheet = nullptr;
    QHash<QString, BookStyle> styles;
};

} // namespace

namespace BookTemplateReader {

Book Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BookError(53, QStringLiteral("計算書テンプレート '%1' が開けません。").arg(path));
    return ReadText(file.readAll());
}

// A new Reader for each call, so style names do not carry over from one template to the next.
Book ReadText(const QByteArray& text)
{
    return Reader(text).read();
}

} // namespace BookTemplateReader
