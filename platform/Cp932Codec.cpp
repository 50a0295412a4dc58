/*
 * Converts between UTF-16 text and code page 932 bytes through two iconv descriptors shared by the
 * process. Text is walked one character at a time, so a character that fails costs one replacement
 * and the walk goes on after it; ASCII is copied without iconv. On top of this, holds tests a
 * character by a round trip, twin finds the character the round trip ends at, and heldWalk uses
 * both to work out the text that storing would leave.
 */
#include "platform/Cp932Codec.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

// One converter per direction, kept for the life of the program; iconv
// descriptors are not thread-safe, so each use holds the lock.
class IconvPair
{
public:
    IconvPair()
    {
        // The byte order is named so that iconv neither writes nor expects a byte order mark. A
        // failed iconv_open leaves -1 here, which encode, decode and holds check before use:
        // non-ASCII characters then become "?" or U+FFFD.
        toCp932 = iconv_open("CP932", "UTF-16LE");
        fromCp932 = iconv_open("UTF-16LE", "CP932");
    }
    ~IconvPair()
    {
        if (toCp932 != reinterpret_cast<iconv_t>(-1))
            iconv_close(toCp932);
        if (fromCp932 != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromCp932);
    }
    iconv_t toCp932;
    iconv_t fromCp932;
    std::mutex lock;
};

IconvPair& converters()
{
    // Built on first use; the language makes this initialisation safe when threads race for it.
    static IconvPair pair;
    return pair;
}

// Encodes one UTF-16 unit run (a single character, possibly a surrogate
// pair). Returns false when the code page has no such character.
bool encodeOne(iconv_t cd, const char16_t* src, size_t units, QByteArray& out)
{
    char buffer[8];
    char* in = const_cast<char*>(reinterpret_cast<const char*>(src));
    size_t inLeft = units * 2;
    char* o = buffer;
    size_t outLeft = sizeof(buffer);
    // Puts the descriptor back in its initial state, so that nothing of an earlier failed
    // character affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1))
        return false;
    // The bytes written are the buffer size less what is left: 8 - 6 = 2 for a double-byte
    // character. On failure nothing has been appended to out.
    out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - outLeft));
    return true;
}

} // namespace

QByteArray Cp932Codec::encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    IconvPair& c = converters();
    std::lock_guard guard(c.lock);
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t u = p[i];
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            ++i;
            continue;
        }
        // A surrogate pair goes to iconv as one character and so costs one "?" when refused, not
        // two. A lone surrogate stays one unit, which iconv refuses.
        size_t units = 1;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            units = 2;
        if (c.toCp932 == reinterpret_cast<iconv_t>(-1) || !encodeOne(c.toCp932, p + i, units, out))
            out.append('?');
        i += static_cast<qsizetype>(units);
    }
    return out;
}

bool Cp932Codec::isLeadByte(unsigned char byte)
{
    // The gap between the two ranges must stay out: the half-width katakana, 0xA1 to 0xDF, are
    // single bytes.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

QString Cp932Codec::decode(const char* data, qsizetype size)
{
    QString out;
    out.reserve(size);
    IconvPair& c = converters();
    std::lock_guard guard(c.lock);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.append(QChar(b));
            ++i;
            continue;
        }
        // A lead byte at the very end is passed alone, which keeps the read inside the data; iconv
        // refuses it as incomplete. A refused pair is skipped whole and gives one U+FFFD.
        const qsizetype len = (isLeadByte(b) && i + 1 < size) ? 2 : 1;
        char16_t buffer[4];
        char* in = const_cast<char*>(reinterpret_cast<const char*>(p + i));
        size_t inLeft = static_cast<size_t>(len);
        char* o = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof(buffer);
        iconv(c.fromCp932, nullptr, nullptr, nullptr, nullptr);
        if (c.fromCp932 != reinterpret_cast<iconv_t>(-1)
            && iconv(c.fromCp932, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1)) {
            const qsizetype units = static_cast<qsizetype>((sizeof(buffer) - outLeft) / 2);
            out.append(QStringView(buffer, units));
        } else {
            out.append(QChar(0xFFFD));
        }
        i += len;
    }
    return out;
}

QString Cp932Codec::decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

qsizetype Cp932Codec::byteLength(const QString& text)
{
    return encode(text).size();
}

QString Cp932Codec::leftBytes(const QString& text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return QString();
    const QByteArray bytes = encode(text);
    // A text that fits is returned as it is, including characters the code page cannot hold, which
    // count as one byte each.
    if (bytes.size() <= maxBytes)
        return text;
    // Walk the characters, counting the bytes each takes.
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype units = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const qsizetype b = encode(text.mid(i, units)).size();
        // With "aあb" and maxBytes 2, "a" brings used to 1, "あ" would make it 3, so the result is
        // "a".
        if (used + b > maxBytes)
            break;
        used += b;
        i += units;
    }
    return text.left(i);
}

bool Cp932Codec::holds(char32_t ch)
{
    if (ch < 0x80)
        return true;
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return false;
    char16_t units[2];
    size_t count = 1;
    if (ch >= 0x10000) {
        // U+20B9F less 0x10000 is 0x10B9F: the upper bits, 0x42, give 0xD842 and the lower ten,
        // 0x39F, give 0xDF9F.
        units[0] = char16_t(0xD800 + ((ch - 0x10000) >> 10));
        units[1] = char16_t(0xDC00 + ((ch - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = char16_t(ch);
    }
    QByteArray bytes;
    {
        // The lock must end with this block: decode below takes the same mutex, which is not
        // recursive. encodeOne is called directly because encode would hide a refusal behind "?".
        IconvPair& c = converters();
        std::lock_guard guard(c.lock);
        if (c.toCp932 == reinterpret_cast<iconv_t>(-1) || !encodeOne(c.toCp932, units, count, bytes))
            return false;
    }
    return decode(bytes) == QStringView(units, qsizetype(count));
}

char32_t Cp932Codec::twin(char32_t ch)
{
    // Past this test a character either comes back changed or cannot be encoded.
    if (ch < 0x80 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF) || holds(ch))
        return 0;
    // The yen sign and the overline, which the code page would turn into
    // "\" and "~", have the double-byte signs of the code page as theirs.
    if (ch == 0x00A5)
        return 0xFFE5;
    if (ch == 0x203E)
        return 0xFFE3;
    const QString text = QString::fromUcs4(&ch, 1);
    const QByteArray bytes = encode(text);
    // A character the code page cannot hold is written as "?"; one it
    // turns into a single-byte character (¥ into "\") changes its look.
    if (bytes.size() != 2)
        return 0;
    // U+2212, for example, encodes to two bytes that decode to U+FF0D, its twin.
    const QString back = decode(bytes);
    if (back.size() != 1 || back.at(0) == QChar(0xFFFD))
        return 0;
    return back.at(0).unicode();
}

namespace {

// The walk of heldPart and storedText: each character held is kept, one
// with a twin replaced by it, one with neither replaced by Unheld (left out
// when it is empty).
QString heldWalk(const QString& text, QStringView Unheld, QList<char32_t>* Dropped, QList<char32_t>* Twinned)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype units = 1;
        char32_t code = c.unicode();
        // A lone surrogate keeps its own value as code; holds and twin both reject it, so it is
        // handled as unheld.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            units = 2;
        }
        // twin returns 0 for a held character as well, so only after holds has failed does 0 mean
        // that there is no twin.
        if (Cp932Codec::holds(code)) {
            out.append(QStringView(text).mid(i, units));
        } else if (const char32_t t = Cp932Codec::twin(code)) {
            out.append(QString::fromUcs4(&t, 1));
            if (Twinned && !Twinned->contains(code))
                Twinned->append(code);
        } else {
            out.append(Unheld);
            if (Dropped && !Dropped->contains(code))
                Dropped->append(code);
        }
        i += units;
    }
    return out;
}

} // namespace

QString Cp932Codec::heldPart(const QString& text, QList<char32_t>* Dropped, QList<char32_t>* Twinned)
{
    // The empty view appends nothing, which takes unheld characters out.
    return heldWalk(text, QStringView(), Dropped, Twinned);
}

QString Cp932Codec::storedText(const QString& text, QList<char32_t>* Dropped, QList<char32_t>* Twinned)
{
    return heldWalk(text, u"?", Dropped, Twinned);
}
