#include "data/modUtilityString.h"

#include "data/modUtilityMath.h"
#include "platform/Cp932Codec.h"

#include <stdexcept>

namespace modUtilityString {

namespace {

[[noreturn]] void throwInvalidArgument()
{
    throw std::invalid_argument("Invalid procedure call or argument");
}

// One character of a text (a surrogate pair counts as one) with the position
// of its first code unit, its number of code units and of ANSI bytes.
struct AnsiChar
{
    qsizetype pos;
    qsizetype units;
    std::int32_t bytes;
};

std::vector<AnsiChar> ansiChars(const QString& text)
{
    std::vector<AnsiChar> chars;
    chars.reserve(static_cast<std::size_t>(text.size()));
    const QByteArray encoded = Cp932Codec::encode(text);
    const auto* b = reinterpret_cast<const unsigned char*>(encoded.constData());
    const qsizetype nb = encoded.size();
    qsizetype bi = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        // Each character encodes to one byte, or to a lead byte and a trail
        // byte; an unmappable one to "?".
        const std::int32_t bytes = (bi < nb && Cp932Codec::isLeadByte(b[bi])) ? 2 : 1;
        chars.push_back({i, units, bytes});
        bi += bytes;
        i += units;
    }
    return chars;
}

// The characters whose bytes lie wholly within the 0-based byte range
// [first, last).
QString ansiRange(const QString& text, std::int64_t first, std::int64_t last)
{
    if (first >= last)
        return QString();
    QString out;
    std::int64_t at = 0;
    for (const AnsiChar& c : ansiChars(text)) {
        if (at >= last)
            break;
        if (at >= first && at + c.bytes <= last)
            out.append(QStringView(text).mid(c.pos, c.units));
        at += c.bytes;
    }
    return out;
}

bool isDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'\uFF10' && u <= u'\uFF19');
}

QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

} // namespace

std::int32_t LenAnsi(const QString& Text)
{
    return static_cast<std::int32_t>(Cp932Codec::byteLength(Text));
}

QString LeftAnsi(const QString& Text, std::int32_t Length)
{
    if (Length < 0)
        throwInvalidArgument();
    return ansiRange(Text, 0, Length);
}

QString RightAnsi(const QString& Text, std::int32_t Length)
{
    if (Length < 0)
        throwInvalidArgument();
    const std::int64_t total = LenAnsi(Text);
    const std::int64_t first = Length >= total ? 0 : total - Length;
    return ansiRange(Text, first, total);
}

QString MidAnsi(const QString& Text, std::int32_t Start)
{
    if (Start < 1)
        throwInvalidArgument();
    return ansiRange(Text, static_cast<std::int64_t>(Start) - 1, LenAnsi(Text));
}

QString MidAnsi(const QString& Text, std::int32_t Start, std::int32_t Length)
{
    if (Start < 1 || Length < 0)
        throwInvalidArgument();
    const std::int64_t first = static_cast<std::int64_t>(Start) - 1;
    return ansiRange(Text, first, first + Length);
}

QString UCaseAscii(const QString& Text)
{
    QString out = Text;
    for (QChar& c : out) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(static_cast<char16_t>(c.unicode() - 0x20));
    }
    return out;
}

QString LCaseAscii(const QString& Text)
{
    QString out = Text;
    for (QChar& c : out) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(static_cast<char16_t>(c.unicode() + 0x20));
    }
    return out;
}

QString NextNumberedName(const QString& Name)
{
    qsizetype end = Name.size();
    while (end > 0 && !isDigit(Name.at(end - 1)))
        --end;
    if (end == 0)
        return Name + u'2';
    qsizetype begin = end - 1;
    while (begin > 0 && isDigit(Name.at(begin - 1)))
        --begin;

    QString out = Name;
    qsizetype i = end - 1;
    for (; i >= begin; --i) {
        const char16_t u = out.at(i).unicode();
        if (u == u'9') {
            out[i] = u'0';
        } else if (u == u'\uFF19') {
            out[i] = u'\uFF10';
        } else {
            out[i] = QChar(static_cast<char16_t>(u + 1));
            break;
        }
    }
    if (i < begin) {
        // The carry passed the first digit: a new first digit of its width.
        const bool fullWidth = Name.at(begin).unicode() >= u'\uFF10';
        out.insert(begin, fullWidth ? QChar(u'\uFF11') : QChar(u'1'));
    }
    return out;
}

QString NameKey(const QString& Name)
{
    return UCaseAscii(trimBlanks(Name));
}

bool NameMatches(const QString& Given, const QString& Stored)
{
    return NameKey(Given) == UCaseAscii(Stored);
}

QString UniqueName(const QString& Name, bool IncrementNumber,
                   const std::function<bool(const QString&)>& IsTaken)
{
    QString candidate = Name;
    for (int attempt = 2; IsTaken(candidate); ++attempt) {
        if (IncrementNumber)
            candidate = NextNumberedName(candidate);
        else
            candidate = Name + QStringLiteral(" (") + QString::number(attempt) + u')';
    }
    return candidate;
}

std::vector<std::int32_t> SplitToLong(const QString& Text, const QString& Delimiter,
                                      std::int32_t& Count)
{
    Count = 0;
    std::vector<std::int32_t> out;
    if (Text.isEmpty()) {
        out.push_back(0);
        return out;
    }
    if (Delimiter.isEmpty()) {
        out.push_back(modUtilityMath::ValLongClamped(Text));
        Count = 1;
        return out;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Text.indexOf(Delimiter, from);
        const qsizetype to = at < 0 ? Text.size() : at;
        out.push_back(modUtilityMath::ValLongClamped(QStringView(Text).mid(from, to - from)));
        if (at < 0)
            break;
        from = at + Delimiter.size();
    }
    Count = static_cast<std::int32_t>(out.size());
    return out;
}

bool ListContains(const QString& List, const QString& Delimiter, std::int32_t Number)
{
    if (List.isEmpty())
        return false;
    const QString needle = Delimiter + QString::number(Number) + Delimiter;
    return (Delimiter + List + Delimiter).contains(needle);
}

bool ListHasNumber(const QString& List, const QString& Delimiter, std::int32_t Number)
{
    if (List.isEmpty() || Delimiter.isEmpty())
        return !List.isEmpty() && List.trimmed() == QString::number(Number);
    const QString number = QString::number(Number);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = List.indexOf(Delimiter, from);
        const qsizetype to = at < 0 ? List.size() : at;
        if (QStringView(List).mid(from, to - from).trimmed() == number)
            return true;
        if (at < 0)
            return false;
        from = at + Delimiter.size();
    }
}

QString RemoveControlChars(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text) {
        if (c.unicode() >= 0x20)
            out.append(c);
    }
    return out;
}

QString TabToSpace(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text) {
        if (c.unicode() == u'\t')
            out.append(u' ');
        else if (c.unicode() >= 0x20)
            out.append(c);
    }
    return out;
}

std::int32_t CountString(const QString& Text, const QString& Search)
{
    if (Search.isEmpty())
        return 0;
    std::int32_t found = 0;
    for (qsizetype at = Text.indexOf(Search); at >= 0; at = Text.indexOf(Search, at + Search.size()))
        ++found;
    return found * static_cast<std::int32_t>(Search.size());
}

QString FitTextWidth(const QString& Text, const std::function<double(const QString&)>& Measure,
                     float Width)
{
    if (Measure(Text) <= Width)
        return Text;
    const QString dots = QStringLiteral("...");
    for (qsizetype n = Text.size(); n >= 1; --n) {
        // Never split a surrogate pair.
        if (n < Text.size() && Text.at(n).isLowSurrogate() && Text.at(n - 1).isHighSurrogate())
            continue;
        const QString candidate = Text.left(n) + dots;
        if (Measure(candidate) <= Width)
            return candidate;
    }
    const qsizetype first = (Text.size() >= 2 && Text.at(0).isHighSurrogate()) ? 2 : 1;
    return Text.left(first) + dots;
}

int CompareFormatVersion(const QString& A, const QString& B)
{
    const int c = A.compare(B, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace modUtilityString
