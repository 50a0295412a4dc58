#include "ui/modTextEntry.h"

#include "platform/Cp932Codec.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Whether a character is shown by its code alone: a mark, a format or
// control character, a blank, a surrogate, a private or unassigned code (a
// direction mark shown as itself would turn the message around).
bool shownByCode(char32_t ch)
{
    switch (QChar::category(ch)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    default: break;
    }
    return false;
}

QString codeOf(char32_t ch)
{
    return QStringLiteral("U+") + QString::number(uint(ch), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// A character as the twin message shows it: itself, or its code.
QString shown(char32_t ch)
{
    return shownByCode(ch) ? codeOf(ch) : QString::fromUcs4(&ch, 1);
}

bool isEmoji(char32_t ch)
{
    return (ch >= 0x1F000 && ch <= 0x1FAFF)    // pictographs, emoticons, flags, cards
        || (ch >= 0x2600 && ch <= 0x27BF)      // weather, signs, dingbats
        || (ch >= 0x2B00 && ch <= 0x2BFF)      // arrows and stars (⭐)
        || (ch >= 0x2300 && ch <= 0x23FF);     // watch, hourglass, media keys
}

// The short kind a refusal names a character by.
QString kindOf(char32_t ch)
{
    if ((ch >= 0xFE00 && ch <= 0xFE0F) || (ch >= 0xE0100 && ch <= 0xE01EF))
        return QStringLiteral("異体字セレクタ");
    if (ch >= 0x1F3FB && ch <= 0x1F3FF)
        return QStringLiteral("絵文字の肌の色");
    switch (QChar::category(ch)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return QStringLiteral("結合文字");
    case QChar::Separator_Space: return QStringLiteral("空白文字");
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return QStringLiteral("改行文字");
    case QChar::Other_Control: return QStringLiteral("制御文字");
    case QChar::Other_Format: return QStringLiteral("書式制御文字");
    case QChar::Other_Surrogate: return QStringLiteral("不完全な文字");
    case QChar::Other_PrivateUse: return QStringLiteral("私用領域の文字");
    case QChar::Other_NotAssigned: return QStringLiteral("未定義の文字");
    default: break;
    }
    if (isEmoji(ch))
        return QStringLiteral("絵文字");
    if (QChar::script(ch) == QChar::Script_Han)
        return QStringLiteral("漢字");
    if (QChar::isLetter(ch))
        return QStringLiteral("文字");
    if (QChar::isDigit(ch) || QChar::isNumber(ch))
        return QStringLiteral("数字");
    return QStringLiteral("記号");
}

// The lengths of the common start and the common end of two texts (the end
// never overlapping the start): what lies between them in After is what an
// edit put in. A surrogate pair is never split.
std::pair<qsizetype, qsizetype> changedSpan(const QString& Before, const QString& After)
{
    qsizetype prefix = 0;
    while (prefix < After.size() && prefix < Before.size() && After.at(prefix) == Before.at(prefix))
        ++prefix;
    if (prefix > 0 && prefix < After.size() && After.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < After.size() - prefix && suffix < Before.size() - prefix
           && After.at(After.size() - 1 - suffix) == Before.at(Before.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && suffix < After.size() - prefix && After.at(After.size() - suffix).isLowSurrogate())
        --suffix;
    return {prefix, suffix};
}

// NEL (U+0085) is a line break too: a text converted from EBCDIC, or copied
// from a program that ends its lines so, carries it where others carry LF.
bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar(0x0085) || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// An entry brought to one line, and what was changed on the way.
struct OneLine {
    QString Text;
    bool InnerBreaks = false;  // line breaks inside turned into blanks
    bool EndBreaks = false;    // line breaks at the start or end dropped
    bool Tabs = false;         // tabs turned into blanks
    QList<char32_t> Controls;  // other control characters dropped
};

// AtStart and AtEnd: whether the entry begins and ends the field's text.
// The line breaks an entry ends with are dropped (the line break that ends
// a copied line), so are those it begins with at the start of the text;
// the others become a blank. An entry of line breaks alone between two
// parts of the text is one blank (an entry "A\r\nB" over "A B" changes
// only the blank).
OneLine oneLine(const QString& Entry, bool AtStart, bool AtEnd)
{
    OneLine line;
    qsizetype first = 0;
    qsizetype last = Entry.size();
    while (last > 0 && isLineBreak(Entry.at(last - 1)))
        --last;
    if (last == 0 && !AtStart && !AtEnd) {
        last = Entry.size(); // kept whole, as one blank
    } else {
        while (AtStart && first < last && isLineBreak(Entry.at(first)))
            ++first;
    }
    line.EndBreaks = first > 0 || last < Entry.size();
    line.Text.reserve(last - first);
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = Entry.at(i);
        if (isLineBreak(c)) {
            // CR LF, and a run of breaks (an empty line), is one blank.
            while (i + 1 < last && isLineBreak(Entry.at(i + 1)))
                ++i;
            line.Text.append(u' ');
            line.InnerBreaks = true;
        } else if (c == u'\t') {
            line.Text.append(u' ');
            line.Tabs = true;
        } else if (isControl(c)) {
            if (!line.Controls.contains(c.unicode()))
                line.Controls.append(c.unicode());
        } else {
            line.Text.append(c);
        }
    }
    return line;
}

QString pair(const QString& From, const QString& To)
{
    return QStringLiteral("「%1」を「%2」に").arg(From, To);
}

QStringList twinPairs(const QList<char32_t>& Twinned)
{
    QStringList pairs;
    for (char32_t ch : Twinned)
        pairs << pair(shown(ch), shown(Cp932Codec::twin(ch)));
    return pairs;
}

QString replacedSentence(const QStringList& Pairs)
{
    return Pairs.isEmpty() ? QString() : Pairs.join(QStringLiteral("、")) + QStringLiteral("置き換えて入力しました。");
}

} // namespace

namespace modTextEntry {

QString CharacterName(char32_t Ch)
{
    if (shownByCode(Ch))
        return QStringLiteral("「%1」（%2）").arg(codeOf(Ch), kindOf(Ch));
    return QStringLiteral("「%1」（%2 %3）").arg(QString::fromUcs4(&Ch, 1), codeOf(Ch), kindOf(Ch));
}

QString UnheldMessage(const QList<char32_t>& Dropped)
{
    QStringList named;
    for (char32_t ch : Dropped)
        named << CharacterName(ch);
    return QStringLiteral("%1は保存できない文字のため入力できません。").arg(named.join(QStringLiteral("、")));
}

QString TwinMessage(const QList<char32_t>& Twinned)
{
    return replacedSentence(twinPairs(Twinned));
}

QString NothingLeftMessage()
{
    return QStringLiteral("入力されたのが改行や制御文字だけのため、元の文字列のままです。");
}

QString CutMessage(qsizetype MaxBytes)
{
    return QStringLiteral("入力できるのは %1 バイトまでのため、超えた部分を切り捨てました。").arg(MaxBytes);
}

QStringList PastedLines(const QString& Text)
{
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString PastedLineNumbers(const QList<int>& Lines)
{
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    QStringList items;
    int rest = 0;
    for (qsizetype i = 0; i < Lines.size();) {
        qsizetype j = i;
        while (j + 1 < Lines.size() && Lines[j + 1] == Lines[j] + 1)
            ++j;
        constexpr int Shown = 10;
        if (items.size() < Shown)
            items << (j == i ? numbers.toString(Lines[i])
                             : numbers.toString(Lines[i]) + QStringLiteral("～") + numbers.toString(Lines[j]));
        else
            rest += int(j - i + 1);
        i = j + 1;
    }
    QString list = items.join(QStringLiteral("、")) + QStringLiteral(" 行目");
    if (rest > 0)
        list += QStringLiteral("ほか %1 行").arg(numbers.toString(rest));
    return list;
}

QString PasteLeftOutMessage(int Wanted, const QList<LeftOutLines>& LeftOut)
{
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    // The sentences with where they stand in the pasted text: the first
    // line each names, the place of its first value, and its kind (a line
    // left out whole, values left out, a value written not as given).
    struct Sentence {
        int Line;
        int Place;
        int Kind;
        QString Text;
    };
    QList<Sentence> sentences;
    // Each line left out whole is named once, by its first reason.
    QList<int> whole;
    for (const LeftOutLines& out : LeftOut) {
        if (!out.Values.isEmpty() || !out.Outcome.isEmpty())
            continue;
        QList<int> named;
        for (int line : out.Lines)
            if (!whole.contains(line)) {
                whole << line;
                named << line;
            }
        std::sort(named.begin(), named.end());
        if (!named.isEmpty())
            sentences << Sentence{named.first(), 0, 0,
                                  QStringLiteral("%1、貼り付ける %2は貼り付けていません。").arg(out.Reason, PastedLineNumbers(named))};
    }
    // The lines pasted in part: those with values left out.
    QList<int> partly;
    for (const LeftOutLines& out : LeftOut) {
        if (out.Values.isEmpty() || !out.Outcome.isEmpty())
            continue;
        QList<int> named;
        for (int line : out.Lines)
            if (!whole.contains(line) && !named.contains(line))
                named << line;
        std::sort(named.begin(), named.end());
        for (int line : named)
            if (!partly.contains(line))
                partly << line;
        if (!named.isEmpty())
            sentences << Sentence{named.first(), out.Place, 1,
                                  QStringLiteral("%1、貼り付ける %2の %3の値は貼り付けていません。")
                                      .arg(out.Reason, PastedLineNumbers(named), out.Values)};
    }
    // The values written, but not as given.
    for (const LeftOutLines& out : LeftOut) {
        if (out.Outcome.isEmpty() || out.Lines.isEmpty())
            continue;
        const QString place = out.Values.isEmpty() ? QString() : QStringLiteral(" %1の").arg(out.Values);
        sentences << Sentence{*std::min_element(out.Lines.begin(), out.Lines.end()), out.Place, 2,
                              QStringLiteral("%1、貼り付ける %2の%3値%4。")
                                  .arg(out.Reason, PastedLineNumbers(out.Lines), place, out.Outcome)};
    }
    std::stable_sort(sentences.begin(), sentences.end(), [](const Sentence& A, const Sentence& B) {
        return std::tie(A.Line, A.Place, A.Kind) < std::tie(B.Line, B.Place, B.Kind);
    });
    QStringList texts;
    for (const Sentence& sentence : sentences)
        texts << sentence.Text;
    if (whole.isEmpty())
        return texts.join(QLatin1Char('\n'));
    const int placed = Wanted - int(whole.size());
    const int part = std::min(int(partly.size()), std::max(placed, 0));
    QString text;
    if (placed <= 0)
        text = QStringLiteral("貼り付ける %1 行は貼り付けていません。").arg(numbers.toString(Wanted));
    else if (part == 0)
        text = QStringLiteral("貼り付ける %1 行のうち %2 行だけを貼り付けました。")
                   .arg(numbers.toString(Wanted), numbers.toString(placed));
    else if (part == placed)
        text = QStringLiteral("貼り付ける %1 行のうち %2 行の一部だけを貼り付けました。")
                   .arg(numbers.toString(Wanted), numbers.toString(placed));
    else
        text = QStringLiteral("貼り付ける %1 行のうち %2 行と、%3 行の一部だけを貼り付けました。")
                   .arg(numbers.toString(Wanted), numbers.toString(placed - part), numbers.toString(part));
    return text + QStringLiteral("\n\n") + texts.join(QLatin1Char('\n'));
}

QString UnheldReason(const QString& What, const QString& Text)
{
    QList<char32_t> dropped;
    Cp932Codec::heldPart(Text, &dropped, nullptr);
    if (dropped.isEmpty())
        return QString();
    QStringList named;
    for (char32_t ch : dropped)
        named << CharacterName(ch);
    return QStringLiteral("%1に保存できない文字%2があるため").arg(What, named.join(QStringLiteral("、")));
}

EntryRuling NameRefusal(const QString& Text, const QString& Before, const QString& What)
{
    // The blanks are those of a cell that must hold a value: QString's
    // white space, which holds the ideographic blank and the tab.
    if (!Text.trimmed().isEmpty() || Text == Before)
        return {};
    return EntryRuling::Required(What);
}

Taken TakeEdit(const QString& Before, const QString& After, qsizetype MaxBytes, bool HeldOnly,
               QList<char32_t>* TwinsSoFar)
{
    const auto [prefix, suffix] = changedSpan(Before, After);
    QString inserted = After.mid(prefix, After.size() - prefix - suffix);
    Taken taken;
    // A refused entry leaves the text before it, with what it was to
    // replace selected again.
    auto refuse = [&](const EntryRuling& Ruling) {
        taken.Text = Before;
        taken.Caret = Before.size() - suffix;
        taken.Selected = Before.size() - suffix - prefix;
        taken.Notice = Ruling.Message();
        taken.Ruling = Ruling;
        taken.Refused = true;
        return taken;
    };

    const OneLine line = oneLine(inserted, prefix == 0, suffix == 0);
    if (!inserted.isEmpty() && line.Text.isEmpty()) {
        taken.NothingLeft = true;
        return refuse(EntryRuling::NothingLeft());
    }
    inserted = line.Text;
    QStringList replaced;
    if (line.InnerBreaks)
        replaced << pair(QStringLiteral("改行"), QStringLiteral("空白"));
    if (line.Tabs)
        replaced << pair(QStringLiteral("タブ"), QStringLiteral("空白"));
    QStringList removed;
    if (line.EndBreaks)
        removed << QStringLiteral("前後の改行");
    for (char32_t ch : line.Controls)
        removed << CharacterName(ch);

    if (HeldOnly) {
        QList<char32_t> dropped, twinned;
        const QString held = Cp932Codec::heldPart(inserted, &dropped, &twinned);
        if (!dropped.isEmpty())
            return refuse(EntryRuling::Unheld(dropped));
        if (!twinned.isEmpty()) {
            inserted = held;
            if (TwinsSoFar) {
                for (char32_t ch : twinned)
                    if (!TwinsSoFar->contains(ch))
                        TwinsSoFar->append(ch);
                twinned = *TwinsSoFar;
            }
            replaced << twinPairs(twinned);
        }
    }
    taken.Notice = replacedSentence(replaced);
    if (!removed.isEmpty())
        taken.Notice += removed.join(QStringLiteral("、")) + QStringLiteral("を取り除いて入力しました。");

    const QString head = After.left(prefix);
    const QString tail = After.right(suffix);
    if (MaxBytes > 0) {
        const qsizetype bytes = Cp932Codec::byteLength(head + inserted + tail);
        // A text the field held longer than its limit is kept, and may be
        // shortened; an entry never makes it longer.
        if (bytes > MaxBytes && bytes > Cp932Codec::byteLength(Before)) {
            const qsizetype room = std::max<qsizetype>(0, MaxBytes - Cp932Codec::byteLength(head + tail));
            inserted = Cp932Codec::leftBytes(inserted, room);
            taken.Notice += CutMessage(MaxBytes);
        }
    }
    taken.Text = head + inserted + tail;
    taken.Caret = prefix + inserted.size();
    return taken;
}

} // namespace modTextEntry
