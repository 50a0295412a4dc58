/*
 * Corrects the ToUnicode maps of a finished PDF, so that a glyph shared by several characters
 * reads back as one that was drawn. AddDrawn first collects the fonts and characters of the
 * drawing; Mend then reads the file, finds its objects through readXref and plainStream, parses
 * each map with readCMap and asks DrawnCharacter about its entries. Changed maps go through
 * writeCMap, and the file is written again from the first of them on, with a new cross-reference
 * table. The glyph tables behind DrawnCharacter are made on demand and made again after AddDrawn
 * brings something new.
 */
#include "output/book/PdfUnicodeMaps.h"

#include "platform/FileReadSeam.h"
#include "platform/FileSnapshot.h"

#include <QFile>
#include <QRawFont>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace {

// Mend knows a map by these first bytes. writeCMap begins its output with them too, so a mended
// map is still recognised.
constexpr char CMapStart[] = "/CIDInit /ProcSet findresource begin";

// The size is not part of the key, so one family, weight and slant drawn at several sizes makes a
// single face.
QString fontKey(const QFont& font)
{
    return font.family() + QLatin1Char('/') + QString::number(font.weight()) + (font.italic() ? QStringLiteral("i") : QString());
}

// One in-use object of the cross-reference table.
struct XrefEntry
{
    int number = 0;
    qint64 offset = 0;
};

// The cross-reference table of a file written in one piece (one table, no
// streams); empty when the file has none of that form.
struct Xref
{
    qint64 tableOffset = -1;
    QByteArray trailer; // from "trailer" up to "startxref"
    std::vector<XrefEntry> used;
    QByteArray table; // the entries of object 0 to the last one, as written
    int size = 0;
};

// Gives nullopt for whatever does not fit the expected form, upon which Mend leaves the file as it
// is.
std::optional<Xref> readXref(const QByteArray& file)
{
    Xref xref;
    const qint64 start = file.lastIndexOf("startxref");
    if (start < 0)
        return std::nullopt;
    bool ok = false;
    // The number on the line after the 9 letters of startxref: "startxref", "1234", "%%EOF" gives
    // 1234.
    xref.tableOffset = file.mid(start + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref.tableOffset <= 0 || xref.tableOffset >= start || !QByteArrayView(file).sliced(xref.tableOffset).startsWith("xref"))
        return std::nullopt;
    qint64 pos = file.indexOf('\n', xref.tableOffset) + 1;
    const qint64 headEnd = file.indexOf('\n', pos);
    const QList<QByteArray> head = file.mid(pos, headEnd - pos).trimmed().split(' ');
    // The table has to be one section starting at object 0, with a head such as "0 57".
    if (head.size() != 2 || head[0].toInt() != 0)
        return std::nullopt;
    xref.size = head[1].toInt(&ok);
    if (!ok || xref.size <= 0)
        return std::nullopt;
    pos = headEnd + 1;
    // An entry is 20 bytes: ten digits of offset, a space, five digits of generation, a space, the
    // letter at index 17 and a two-byte line end.
    for (int n = 0; n < xref.size; ++n, pos += 20) {
        if (pos + 20 > start)
            return std::nullopt;
        const QByteArray line = file.mid(pos, 20);
        if (line.at(17) == 'n')
            xref.used.push_back({n, line.left(10).toLongLong()});
    }
    const qint64 trailer = file.indexOf("trailer", pos);
    if (trailer < 0 || trailer > start)
        return std::nullopt;
    xref.trailer = file.mid(trailer, start - trailer);
    // In file order an object ends where the next one starts; endOf in Mend relies on this.
    std::sort(xref.used.begin(), xref.used.end(),
              [](const XrefEntry& a, const XrefEntry& b) { return a.offset < b.offset; });
    return xref;
}

// The body of an uncompressed stream object "n 0 obj << /Length L >> stream
// ... endstream endobj" in Object; nullopt for any other object.
std::optional<QByteArray> plainStream(const QByteArray& object)
{
    const qint64 dict = object.indexOf("<<");
    const qint64 keyword = object.indexOf("stream", dict);
    // The limit of 200 keeps the word "stream" far inside a large object from being taken for the
    // keyword.
    if (dict < 0 || keyword < 0 || keyword > 200)
        return std::nullopt;
    const QByteArray dictionary = object.mid(dict, keyword - dict).simplified();
    const QList<QByteArray> words = dictionary.split(' ');
    // Exactly these four words: a dictionary with a /Filter or any other key has more, so
    // compressed streams are passed over.
    if (words.size() != 4 || words[0] != "<<" || words[1] != "/Length" || words[3] != ">>")
        return std::nullopt;
    bool ok = false;
    const qint64 length = words[2].toLongLong(&ok);
    qint64 body = keyword + 6;
    // The line end after the keyword, of two bytes or one, does not belong to the body that
    // /Length counts.
    if (object.mid(body, 2) == "\r\n")
        body += 2;
    else if (object.at(body) == '\n')
        body += 1;
    if (!ok || length < 0 || body + length > object.size())
        return std::nullopt;
    return object.mid(body, length);
}

// A ToUnicode map read into code -> text.
struct CMapTokens
{
    // A reference, so the array must outlive the tokens.
    const QByteArray& data;
    qint64 pos = 0;

    // The next token: "<hex>", "[", "]" or a word; empty at the end.
    QByteArray next()
    {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data.at(pos))))
            ++pos;
        if (pos >= data.size())
            return {};
        const char c = data.at(pos);
        if (c == '[' || c == ']') {
            ++pos;
            return QByteArray(1, c);
        }
        if (c == '<') {
            const qint64 end = data.indexOf('>', pos);
            // A hex string that is never closed ends the reading, as if the data stopped there.
            if (end < 0) {
                pos = data.size();
                return {};
            }
            const QByteArray token = data.mid(pos, end - pos + 1);
            pos = end + 1;
            return token;
        }
        const qint64 begin = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data.at(pos))) && data.at(pos) != '<' &&
               data.at(pos) != '[')
            ++pos;
        return data.mid(begin, pos - begin);
    }
};

bool isHex(const QByteArray& token)
{
    return token.size() >= 2 && token.front() == '<' && token.back() == '>';
}

uint hexCode(const QByteArray& token)
{
    return token.mid(1, token.size() - 2).toUInt(nullptr, 16);
}

// Four digits make one UTF-16 unit, so D842DFB7 becomes two units, the surrogate pair of U+20BB7.
// Fewer than four digits left over are dropped.
QString hexText(const QByteArray& token)
{
    const QByteArray digits = token.mid(1, token.size() - 2);
    QString text;
    for (qint64 i = 0; i + 4 <= digits.size(); i += 4)
        text += QChar(char16_t(digits.mid(i, 4).toUShort(nullptr, 16)));
    return text;
}

// Reads the bfchar and bfrange blocks and skips every other token. A malformed block gives
// nullopt, and Mend then keeps that map as it was.
std::optional<std::map<uint, QString>> readCMap(const QByteArray& cmap)
{
    std::map<uint, QString> map;
    CMapTokens tokens{cmap};
    for (QByteArray token = tokens.next(); !token.isEmpty(); token = tokens.next()) {
        if (token == "beginbfchar") {
            // At the end of the data next gives an empty token, which isHex refuses, so a block
            // without its end word cannot loop for ever.
            for (QByteArray source = tokens.next(); source != "endbfchar"; source = tokens.next()) {
                const QByteArray target = tokens.next();
                if (!isHex(source) || !isHex(target))
                    return std::nullopt;
                map[hexCode(source)] = hexText(target);
            }
        } else if (token == "beginbfrange") {
            for (QByteArray first = tokens.next(); first != "endbfrange"; first = tokens.next()) {
                const QByteArray last = tokens.next();
                const QByteArray target = tokens.next();
                if (!isHex(first) || !isHex(last))
                    return std::nullopt;
                const uint from = hexCode(first), to = hexCode(last);
                // Bounds the loop below to 65536 codes for one range.
                if (to < from || to - from > 0xFFFF)
                    return std::nullopt;
                if (target == "[") {
                    uint code = from;
                    // The items of a list belong to consecutive codes, beginning with the first
                    // code of the range.
                    for (QByteArray item = tokens.next(); item != "]"; item = tokens.next()) {
                        if (!isHex(item))
                            return std::nullopt;
                        map[code++] = hexText(item);
                    }
                } else if (isHex(target)) {
                    QString text = hexText(target);
                    if (text.isEmpty())
                        return std::nullopt;
                    for (uint code = from; code <= to; ++code) {
                        map[code] = text;
                        // Only the last unit counts up: codes 3 to 5 with the target 0041 become
                        // A, B and C.
                        text.back() = QChar(char16_t(text.back().unicode() + 1));
                    }
                } else {
                    return std::nullopt;
                }
            }
        }
    }
    return map;
}

// Pads to four digits, 2F to 002F; a larger value keeps all its digits.
QByteArray hex4(uint value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// Writes every entry as a bfchar of its own, so ranges that were read come out as single codes.
// That costs space but holds for any change of a single entry.
QByteArray writeCMap(const std::map<uint, QString>& map)
{
    QByteArray out =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n"
        "<0000> <FFFF>\n"
        "endcodespacerange\n";
    std::vector<std::pair<uint, QString>> entries;
    for (const auto& [code, text] : map)
        if (code != 0 && !text.isEmpty())
            entries.emplace_back(code, text);
    // At most 100 entries to a block, as readers expect.
    for (size_t i = 0; i < entries.size(); i += 100) {
        // 250 entries make blocks of 100, 100 and 50; the number in front of each block must match
        // its entries.
        const size_t n = std::min<size_t>(100, entries.size() - i);
        out += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            out += '<' + hex4(entries[k].first) + "> <";
            // A character beyond U+FFFF is written as its two surrogates, the reverse of hexText.
            for (const QChar c : entries[k].second)
                out += hex4(c.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

} // namespace

void PdfUnicodeMaps::AddDrawn(const QFont& Font, const QString& Text)
{
    const QString key = fontKey(Font);
    auto it = m_faceIndex.find(key);
    if (it == m_faceIndex.end()) {
        // The index is the position the face is about to take. Faces are only appended here, so
        // stored indexes stay right.
        it = m_faceIndex.insert(key, int(m_faces.size()));
        m_faces.push_back({Font, {}});
        m_glyphsMade = false;
    }
    Face& face = m_faces[size_t(*it)];
    // Whole code points, so that a surrogate pair counts as one character.
    for (const uint c : Text.toUcs4()) {
        if (!face.drawn.contains(c)) {
            face.drawn.insert(c);
            // m_drawn gathers the characters of all faces, for the quick test in DrawnCharacter.
            m_drawn.insert(c);
            m_glyphsMade = false;
        }
    }
}

// Builds for each face a table from glyph to drawn character. m_raw and m_glyphs run parallel to
// m_faces, index for index.
void PdfUnicodeMaps::makeGlyphs() const
{
    if (m_glyphsMade)
        return;
    m_glyphs.assign(m_faces.size(), {});
    m_raw.assign(m_faces.size(), QRawFont());
    for (size_t f = 0; f < m_faces.size(); ++f) {
        const QRawFont& raw = m_raw[f] = QRawFont::fromFont(m_faces[f].font);
        // A face without a usable raw font keeps an empty table, and DrawnCharacter passes over
        // it.
        if (!raw.isValid())
            continue;
        std::vector<char32_t> drawn(m_faces[f].drawn.begin(), m_faces[f].drawn.end());
        // Highest first, so that of two drawn characters of one glyph the
        // lowest is kept, as the engine keeps it.
        std::sort(drawn.begin(), drawn.end(), std::greater<>());
        for (const char32_t c : drawn) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
            // Glyph 0 stands for a character the font lacks. Characters that do not give exactly
            // one glyph are left out too, as they cannot be told from a glyph alone.
            if (glyphs.size() == 1 && glyphs.front() != 0)
                m_glyphs[f][glyphs.front()] = c;
        }
    }
    m_glyphsMade = true;
}

// Gives the drawn character that shares a glyph with CodePoint. If U+4E00 was drawn and the font
// has the same glyph for U+2F00, then U+2F00 gives U+4E00. Faces are tried in the order they were
// added, and the first match wins; without a match CodePoint comes back unchanged.
char32_t PdfUnicodeMaps::DrawnCharacter(char32_t CodePoint) const
{
    // A character that was itself drawn, in whatever face, is never replaced.
    if (m_drawn.contains(CodePoint))
        return CodePoint;
    makeGlyphs();
    for (size_t f = 0; f < m_faces.size(); ++f) {
        if (!m_raw[f].isValid())
            continue;
        const QList<quint32> glyphs = m_raw[f].glyphIndexesForString(QString::fromUcs4(&CodePoint, 1));
        if (glyphs.size() != 1 || glyphs.front() == 0)
            continue;
        const auto it = m_glyphs[f].constFind(glyphs.front());
        if (it != m_glyphs[f].constEnd())
            return *it;
    }
    return CodePoint;
}

namespace {

QString changedText(const QString& path)
{
    return QLatin1Char('\'') + path
           + QStringLiteral("' は、書き込んだ後でほかのプログラムが書き換えたため、PDF を仕上げられません。");
}

} // namespace

// True also when there is nothing to mend or the file has another form; it is then left untouched.
// False means that it could not be opened, read or written, or that it changed meanwhile, and only
// this last case fills Why.
bool PdfUnicodeMaps::Mend(const QString& Path, QString* Why) const
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Read, never mapped: a page of a map that another program cut off
    // meanwhile would end the process. The file is mended only as it was
    // read: one that another program changed meanwhile is left to it, and
    // said so.
    const std::optional<FileVersion> read = FileVersion::Of(file.handle());
    if (!read)
        return false;
    const QByteArray data = file.readAll();
    // The version is taken before and after the reading, so a change during it shows as well as a
    // short read.
    if (data.size() != read->size || FileVersion::Of(file.handle()) != read) {
        if (Why)
            *Why = changedText(Path);
        return false;
    }
    FileReadSeam::Reach(FileReadSeam::Moment::AfterBytes, Path);
    const std::optional<Xref> xref = readXref(data);
    if (!xref)
        return true;

    // The objects in file order with their byte ranges; the maps that change.
    const size_t count = xref->used.size();
    // The last object ends at the cross-reference table. Bytes between two objects count with the
    // earlier one.
    auto endOf = [&](size_t i) { return i + 1 < count ? xref->used[i + 1].offset : xref->tableOffset; };
    std::map<size_t, QByteArray> replaced;
    for (size_t i = 0; i < count; ++i) {
        const XrefEntry& entry = xref->used[i];
        // Two objects at one offset, or an offset past the table, make the ranges useless, so
        // nothing is changed at all.
        if (endOf(i) <= entry.offset || endOf(i) > data.size())
            return true;
        // A view without a copy; data must stay alive and unchanged while it is used.
        const QByteArray object = QByteArray::fromRawData(data.constData() + entry.offset, endOf(i) - entry.offset);
        const std::optional<QByteArray> body = plainStream(object);
        if (!body || !body->startsWith(CMapStart))
            continue;
        std::optional<std::map<uint, QString>> map = readCMap(*body);
        if (!map)
            continue;
        bool changed = false;
        for (auto& [code, text] : *map) {
            const QList<uint> points = text.toUcs4();
            // An entry of several characters, such as a ligature, keeps its text.
            if (points.size() != 1)
                continue;
            const char32_t drawn = DrawnCharacter(points.front());
            if (drawn != points.front()) {
                text = QString::fromUcs4(&drawn, 1);
                changed = true;
            }
        }
        if (!changed)
            continue;
        const QByteArray cmap = writeCMap(*map);
        // The key is the position in file order, not the object number, so the first key is the
        // earliest changed object. The line end before endstream is not part of /Length.
        replaced[i] = QByteArray::number(entry.number) + " 0 obj\n<< /Length " + QByteArray::number(cmap.size()) +
                      " >>\nstream\n" + cmap + "\nendstream\nendobj\n";
    }
    if (replaced.empty())
        return true;

    // Everything from the first changed object on is written again.
    const size_t first = replaced.begin()->first;
    const qint64 from = xref->used[first].offset;
    QByteArray tail;
    std::map<int, qint64> offsets;
    // Start from the old offsets, which stay valid for the objects in front of the first changed
    // one; the loop below replaces the others.
    for (const XrefEntry& e : xref->used)
        offsets[e.number] = e.offset;
    for (size_t i = first; i < count; ++i) {
        // If a map at 5000 grows from 300 to 340 bytes, the object that was at 5300 is entered at
        // 5340.
        offsets[xref->used[i].number] = from + tail.size();
        const auto it = replaced.find(i);
        if (it != replaced.end())
            tail += it->second;
        else
            tail += data.mid(xref->used[i].offset, endOf(i) - xref->used[i].offset);
    }
    const qint64 table = from + tail.size();
    tail += "xref\n0 " + QByteArray::number(xref->size) + "\n";
    tail += "0000000000 65535 f \n";
    // Every number below size gets an entry of exactly 20 bytes, since readers find an object by
    // its place in the table. Numbers not in use are entered as free.
    for (int n = 1; n < xref->size; ++n) {
        const auto it = offsets.find(n);
        if (it == offsets.end())
            tail += "0000000000 65535 f \n";
        else
            tail += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
    }
    // The old trailer still fits, as no object was added or renumbered; only the offset of the
    // table is new.
    tail += xref->trailer + "startxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    // Looked at once more just before the first byte is written, because the maps were worked out
    // from what was read earlier.
    if (FileVersion::Of(file.handle()) != read) {
        if (Why)
            *Why = changedText(Path);
        return false;
    }
    // The resize comes last and cuts off what remains of the old end when the new one is shorter.
    if (!file.seek(from) || file.write(tail) != tail.size() || !file.resize(from + tail.size()))
        return false;
    // Flushed here so that a failure to write out buffered bytes reaches the caller.
    return file.flush();
}
