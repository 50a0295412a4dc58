#include "calc/clsExpressionCalc.h"

#include "data/modUtilityMath.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// How a formula is read
// ---------------------
// A text is split level by level, always at the same places:
//  1. the last parenthesised part that holds no parentheses: its inside is
//     evaluated and the part is replaced by a value placeholder (start marker,
//     the number of a value slot, end marker), and the new text is evaluated;
//  2. else the last + or - that follows a digit, a letter, a point or an end
//     marker and has something after it (a binary + or -);
//  3. else the last * or /, 4. else the last ^, with text on both sides;
//  5. else the whole text must be one operand: signs (and a start marker),
//     a number or a variable name, and an end marker when it began with a
//     start marker.
// Splitting at the last operator of a level makes every level group from the
// left. The value of a parenthesised part is kept in its slot as a double
// rounded to 15 significant digits, the precision a value of the method has
// when it is written out; no number ever passes through text, so very small
// and very large values stay numbers.
//
// The normalised text is built as the levels return: one blank each side of
// a binary operator; a placeholder is put back as "(", the inside's text and
// ")" by counting the "(" and start markers in front of it.

namespace {

constexpr QChar kStart = QChar(0x01); // value-start marker
constexpr QChar kEnd = QChar(0x02);   // value-end marker

// Formulas typed by users are short; these bound the recursion on absurd
// input (every level adds a few calls): a number of levels, and the bytes of
// stack the evaluation may take, which holds whatever the size of the frames
// (a sanitizer build's are several times larger) on the 8 MB stack of the
// program's thread. Either bound refuses the formula as invalid.
constexpr int kMaxDepth = 2000;
constexpr std::uintptr_t kMaxStackBytes = 3 * 1024 * 1024;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLower(QChar c) { return c >= u'a' && c <= u'z'; }
bool isSign(QChar c) { return c == u'+' || c == u'-'; }

// Characters that may stand right before a binary + or -.
bool endsOperand(QChar c) { return c == kEnd || isDigit(c) || isLower(c) || c == u'.'; }

struct Result {
    QString formatted;
    double value = 0.0;
    int code = clsExpressionCalc::CodeInvalid;
};

Result failed(int code = clsExpressionCalc::CodeInvalid)
{
    Result r;
    r.code = code;
    return r;
}

// The value of the digits of a number operand ("12", "12.", "12.5", ".5").
// Too large for a double: Overflow; too small: 0.
int numberValue(QStringView digits, double* value)
{
    std::string s;
    s.reserve(size_t(digits.size()) + 1);
    if (digits.startsWith(u'.'))
        s += '0';
    for (QChar c : digits)
        s += char(c.unicode());
    const auto r = std::from_chars(s.data(), s.data() + s.size(), *value);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars reports both overflow and underflow this way.
        const qsizetype point = digits.indexOf(u'.');
        const QStringView whole = point < 0 ? digits : digits.left(point);
        for (QChar c : whole)
            if (c != u'0')
                return clsExpressionCalc::CodeOverflow;
        *value = 0.0;
    } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        return clsExpressionCalc::CodeInvalid;
    }
    return clsExpressionCalc::CodeEvaluated;
}

// The normalised text of a number: the typed digits without leading zeros of
// the whole part ("0" when it has none), then the point and the typed
// decimals when a point was typed (007 -> 7, .5 -> 0.5, 2.50 -> 2.50).
QString numberText(QStringView digits)
{
    const qsizetype point = digits.indexOf(u'.');
    QStringView whole = point < 0 ? digits : digits.left(point);
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    QString out = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (point >= 0)
        out += digits.mid(point);
    return out;
}

// A value rounded to 15 significant digits (to nearest, halves to even).
double roundTo15Digits(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded, std::chars_format::scientific);
    return rounded;
}

class Evaluator
{
public:
    explicit Evaluator(const QHash<QString, QString>& variables) : m_variables(variables) {}

    Result evaluate(const QString& text, int depth)
    {
        Result r;
        r.formatted = text;
        if (text.isEmpty()) {
            r.code = clsExpressionCalc::CodeEvaluated;
            return r;
        }
        const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        if (depth == 0)
            m_stackBase = frame;
        const std::uintptr_t used = m_stackBase > frame ? m_stackBase - frame : frame - m_stackBase;
        if (depth > kMaxDepth || used > kMaxStackBytes)
            return failed();

        qsizetype open = -1, close = -1;
        if (findInnermostGroup(text, &open, &close))
            return evaluateGroup(text, open, close, depth);

        qsizetype at = findBinaryAddSub(text);
        if (at < 0)
            at = findLastOf(text, u'*', u'/');
        if (at < 0)
            at = findLastOf(text, u'^', u'^');
        if (at >= 0)
            return evaluateBinary(text, at, depth);

        return evaluateOperand(text);
    }

private:
    // The last "(" whose next parenthesis is a ")" with something in between.
    static bool findInnermostGroup(const QString& text, qsizetype* open, qsizetype* close)
    {
        qsizetype nextParen = -1; // position of the nearest parenthesis right of i
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            const QChar c = text[i];
            if (c == u'(' && nextParen > i + 1 && text[nextParen] == u')') {
                *open = i;
                *close = nextParen;
                return true;
            }
            if (c == u'(' || c == u')')
                nextParen = i;
        }
        return false;
    }

    // The last + or - with an operand character before it and something after it.
    static qsizetype findBinaryAddSub(const QString& text)
    {
        for (qsizetype k = text.size() - 2; k >= 1; --k)
            if (isSign(text[k]) && endsOperand(text[k - 1]))
                return k;
        return -1;
    }

    // The last of the two operators with text on both sides.
    static qsizetype findLastOf(const QString& text, QChar a, QChar b)
    {
        for (qsizetype k = text.size() - 2; k >= 1; --k)
            if (text[k] == a || text[k] == b)
                return k;
        return -1;
    }

    Result evaluateGroup(const QString& text, qsizetype open, qsizetype close, int depth)
    {
        const QString before = text.left(open);
        const QString inside = text.mid(open + 1, close - open - 1);
        const QString after = text.mid(close + 1);

        const Result in = evaluate(inside, depth + 1);
        if (in.code != clsExpressionCalc::CodeEvaluated)
            return failed();

        const qsizetype slot = qsizetype(m_slots.size());
        m_slots.push_back(roundTo15Digits(in.value));
        const QString substituted = before + kStart + QString::number(slot) + kEnd + after;
        Result sub = evaluate(substituted, depth + 1);
        if (sub.code != clsExpressionCalc::CodeEvaluated)
            return failed();

        // Put the inside's text back in place of the placeholder: it is the
        // (n + 1)-th "(" or start marker, n counted in the text before it.
        qsizetype n = 0;
        for (QChar c : before)
            if (c == u'(' || c == kStart)
                ++n;
        qsizetype p = -1;
        for (qsizetype i = 0; i < sub.formatted.size(); ++i) {
            const QChar c = sub.formatted[i];
            if (c == u'(' || c == kStart) {
                if (n == 0) {
                    p = i;
                    break;
                }
                --n;
            }
        }
        const qsizetype q = p < 0 ? -1 : sub.formatted.indexOf(kEnd, p);
        if (q < 0)
            return failed();
        sub.formatted.replace(p, q - p + 1, u'(' + in.formatted + u')');
        return sub;
    }

    Result evaluateBinary(const QString& text, qsizetype at, int depth)
    {
        const QChar op = text[at];
        const Result left = evaluate(text.left(at), depth + 1);
        if (left.code != clsExpressionCalc::CodeEvaluated)
            return failed();
        const Result right = evaluate(text.mid(at + 1), depth + 1);
        if (right.code != clsExpressionCalc::CodeEvaluated)
            return failed();

        const double a = left.value, b = right.value;
        double v = 0.0;
        switch (op.unicode()) {
        case u'+': v = a + b; break;
        case u'-': v = a - b; break;
        case u'*': v = a * b; break;
        case u'/':
            if (b == 0.0) // 0/0 included
                return failed(clsExpressionCalc::CodeDivisionByZero);
            v = a / b;
            break;
        case u'^':
            if (a == 0.0 && b < 0.0) // no real result
                return failed();
            v = std::pow(a, b);
            if (std::isnan(v)) // a negative base with a fractional exponent
                return failed();
            break;
        }
        if (std::isinf(v))
            return failed(clsExpressionCalc::CodeOverflow);

        Result r;
        r.formatted = left.formatted + u' ' + op + u' ' + right.formatted;
        r.value = v;
        r.code = clsExpressionCalc::CodeEvaluated;
        return r;
    }

    // The whole text is one operand: [start marker and signs] number-or-name
    // [end marker]. Anything else fails.
    Result evaluateOperand(const QString& text)
    {
        const qsizetype n = text.size();
        qsizetype i = 0;
        bool marker = false;
        int minus = 0;
        QString prefix; // the signs and marker as they stand, without "+"
        for (; i < n; ++i) {
            const QChar c = text[i];
            if (c == kStart)
                marker = true;
            else if (c == u'-')
                ++minus;
            else if (c != u'+')
                break;
            if (c != u'+')
                prefix += c;
        }
        qsizetype end = n;
        if (end > i && text[end - 1] == kEnd)
            --end;
        const QStringView body = QStringView(text).mid(i, end - i);
        if (body.isEmpty())
            return failed();
        const QString suffix = text.mid(end);

        Result r;
        if (isLower(body.front())) {
            for (QChar c : body)
                if (!isLower(c) && !isDigit(c))
                    return failed();
            const auto found = m_variables.constFind(body.toString());
            if (found == m_variables.constEnd())
                return failed();
            // The number the value text begins with (0 when none).
            try {
                r.value = modUtilityMath::ValDouble(found.value());
            } catch (const std::overflow_error&) {
                return failed(clsExpressionCalc::CodeOverflow);
            }
            r.formatted = prefix + body.toString() + suffix;
        } else {
            int points = 0, digits = 0;
            for (QChar c : body) {
                if (c == u'.')
                    ++points;
                else if (isDigit(c))
                    ++digits;
                else
                    return failed();
            }
            if (points > 1 || digits == 0)
                return failed();
            if (marker) {
                // A placeholder: the body is the number of a value slot.
                if (points != 0 || suffix.isEmpty())
                    return failed();
                bool ok = false;
                const qsizetype slot = body.toLongLong(&ok);
                if (!ok || slot < 0 || slot >= qsizetype(m_slots.size()))
                    return failed();
                r.value = m_slots[size_t(slot)];
            } else {
                const int code = numberValue(body, &r.value);
                if (code != clsExpressionCalc::CodeEvaluated)
                    return failed(code);
            }
            r.formatted = prefix + numberText(body) + suffix;
        }
        if (minus % 2 == 1)
            r.value = -r.value;
        r.code = clsExpressionCalc::CodeEvaluated;
        return r;
    }

    const QHash<QString, QString>& m_variables;
    std::vector<double> m_slots; // values of the parenthesised parts
    std::uintptr_t m_stackBase = 0; // the frame of the outermost level
};

// Blanks, full-width blanks and tabs removed; full-width ASCII forms made
// half-width (the full-width minus of Linux input methods, U+2212, too);
// lower case.
QString cleaned(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == 0x3000)
            continue;
        if (u >= 0xFF01 && u <= 0xFF5E)
            out += QChar(char16_t(u - 0xFEE0));
        else if (u == 0x2212)
            out += u'-';
        else if (u == 0x00D7) // ×, as the printed sheets write a product
            out += u'*';
        else if (u == 0x00F7) // ÷
            out += u'/';
        else
            out += c;
    }
    return out.toLower();
}

} // namespace

void clsExpressionCalc::setExpression(const QString& text)
{
    m_expression = text;
    m_formatted.clear();
    m_value = 0.0;
    m_errorCode = CodeEvaluated;
    if (text.isEmpty())
        return;

    const QString clean = cleaned(text);
    // Control characters are never part of a formula; the markers among them
    // would be taken for placeholders.
    for (QChar c : clean) {
        if (c.unicode() < 0x20) {
            m_formatted = clean;
            m_errorCode = CodeInvalid;
            return;
        }
    }

    Evaluator evaluator(m_variables);
    const Result r = evaluator.evaluate(clean, 0);
    m_errorCode = r.code;
    if (r.code == CodeEvaluated) {
        m_formatted = r.formatted;
        m_value = r.value == 0.0 ? 0.0 : r.value; // no negative zero
    } else {
        m_formatted = clean;
    }
}

void clsExpressionCalc::ClearVariables()
{
    m_variables.clear();
}

void clsExpressionCalc::RemoveVariable(const QString& name)
{
    m_variables.remove(name.toLower());
}

QString clsExpressionCalc::Variable(const QString& name) const
{
    return m_variables.value(name.toLower(), QStringLiteral("0"));
}

void clsExpressionCalc::setVariable(const QString& name, const QString& valueText)
{
    m_variables.insert(name.toLower(), valueText);
}
