/*
 * Reads a help folder once into lists in memory and answers lookups from them. The constructor
 * loads the pages, then the contents and keywords, whose lines are checked against the pages, and
 * finally puts the pages into the order of the contents. Rejected lines gather in m_errors and do
 * not stop the loading. The searches are const and compare folded text with folded text, so both
 * sides of each comparison must have gone through Fold.
 */
#include "app/HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>

namespace {

// Katakana as hiragana (the readings are written in hiragana).
QString hiragana(const QString& Text)
{
    // The two blocks lie 0x60 apart: ア (U+30A2) becomes あ (U+3042). The long vowel mark ー (U+30FC)
    // is outside the range and stays.
    QString result = Text;
    for (QChar& c : result)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    return result;
}

// Words that users write otherwise than the help: in kanji where the help
// writes kana, or with the long vowel that the help and the program's words
// leave off (フォルダー for フォルダ). The user's spelling is read as the
// help's, in a query, a typed keyword and the pages alike.
struct Spelling {
    const char16_t* Users;
    const char16_t* Helps;
};
// Fold applies these pairs after normalizing and case folding, so both forms must be written as
// those steps leave them.
constexpr Spelling kSpellings[] = {{u"隙間", u"すきま"}, {u"遮蔽", u"遮へい"}, {u"フォルダー", u"フォルダ"}};

} // namespace

HelpIndex::HelpIndex(const QString& Folder)
{
    // The pages come first: the other two loaders reject any context that PageOf does not find.
    loadPages(Folder);
    loadContents(Folder);
    loadKeywords(Folder);
    // The pages in the order of the contents, the rest after them.
    QList<Page> ordered;
    // PageOf points into m_pages, so the new order is built in a separate list and assigned only
    // at the end. No page can be added twice, as loadContents accepts a context once.
    for (const ContentsEntry& entry : m_contents)
        if (const Page* page = PageOf(entry.Context))
            ordered << *page;
    for (const Page& page : m_pages) {
        const bool named = std::any_of(m_contents.cbegin(), m_contents.cend(),
                                       [&](const ContentsEntry& e) { return e.Context == page.Context; });
        if (!named)
            ordered << page;
    }
    m_pages = ordered;
}

QString HelpIndex::Fold(const QString& Text)
{
    // Normalizing has to come before the replacements: half-width ﾌｫﾙﾀﾞｰ first becomes フォルダー, and
    // only then matches the table and ends as フォルダ.
    QString folded = Text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (const Spelling& s : kSpellings)
        folded.replace(QString::fromUtf16(s.Users), QString::fromUtf16(s.Helps));
    return folded;
}

QStringList HelpIndex::Spellings(const QString& Word)
{
    QStringList spellings{Word};
    for (const Spelling& s : kSpellings) {
        const QString helps = QString::fromUtf16(s.Helps);
        // Each variant starts from Word itself, so a word with two replaceable parts gives two
        // variants with one part changed in each, not one with both.
        if (Word.contains(helps))
            spellings << QString(Word).replace(helps, QString::fromUtf16(s.Users));
    }
    return spellings;
}

QStringList HelpIndex::Words(const QString& Query)
{
    // Folding turns the full-width blank into an ASCII one, which the pattern then splits at.
    // Duplicates are removed because Search would otherwise count a repeated word twice.
    QStringList words = Fold(Query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    words.removeDuplicates();
    return words;
}

QString HelpIndex::ReadingOrderKey(const QString& Reading)
{
    // The decomposed form splits が into か and the combining mark U+3099, and ぱ into は and U+309A.
    // With the marks removed, が and か get the same key.
    QString key = Fold(Reading).normalized(QString::NormalizationForm_D);
    key.remove(QChar(0x3099));
    key.remove(QChar(0x309A));
    return key;
}

// Gives nullptr for an unknown context. The pointer is into m_pages, so it must not outlive the
// index.
const HelpIndex::Page* HelpIndex::PageOf(int Context) const
{
    for (const Page& page : m_pages)
        if (page.Context == Context)
            return &page;
    return nullptr;
}

void HelpIndex::loadPages(const QString& Folder)
{
    const QDir folder(Folder);
    QList<Page> pages;
    for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        bool ok = false;
        // A file whose base name is not a number is passed over without an entry in m_errors.
        const int context = QFileInfo(name).completeBaseName().toInt(&ok);
        QFile file(folder.filePath(name));
        if (!ok || !file.open(QIODevice::ReadOnly))
            continue;
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        Page page;
        page.Context = context;
        page.Title = document.metaInformation(QTextDocument::DocumentTitle);
        // The text is folded once here, as every search reads it; the title stays as written
        // because it also serves as a caption.
        page.Text = Fold(document.toPlainText());
        pages << page;
    }
    // The folder lists by name, which puts "10.html" before "2.html"; this sorts by number.
    std::sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.Context < b.Context; });
    m_pages = pages;
}

QStringList HelpIndex::sourceLines(const QString& File)
{
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errors << QFileInfo(File).fileName() + QStringLiteral(": cannot be read");
        return {};
    }
    QStringList lines;
    // Empty lines are kept in the list, so that index n + 1 is the line number in the error texts.
    // Only carriage returns and blanks are cut from the end; a tab stays, as it separates fields
    // in keywords.txt.
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

void HelpIndex::loadContents(const QString& Folder)
{
    const QStringList lines = sourceLines(QDir(Folder).filePath(QStringLiteral("contents.txt")));
    // Starting at -1 allows only level 0 for the first entry.
    int previousLevel = -1;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("contents.txt %1: ").arg(n + 1);
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == QLatin1Char(' '))
            ++indent;
        const int level = int(indent / 2);
        const QString rest = line.mid(indent);
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        bool ok = false;
        const int context = rest.left(blank < 0 ? rest.size() : blank).toInt(&ok);
        // An entry may go at most one level deeper than the last accepted one. If a level 1 line
        // is rejected after a level 0 line, its level 2 lines are rejected too, rather than hung
        // under the wrong parent.
        if (indent % 2 != 0 || level > previousLevel + 1 || !ok) {
            m_errors << where + line;
            continue;
        }
        const Page* page = PageOf(context);
        const bool twice = std::any_of(m_contents.cbegin(), m_contents.cend(),
                                       [&](const ContentsEntry& e) { return e.Context == context; });
        if (!page || twice) {
            m_errors << where + line;
            continue;
        }
        ContentsEntry entry;
        entry.Context = context;
        // For "  120 Walls" the indent of 2 gives level 1, the blank is at 3, and the caption is
        // "Walls".
        entry.Caption = blank < 0 ? page->Title : rest.mid(blank + 1).trimmed();
        entry.Level = level;
        m_contents << entry;
        previousLevel = level;
    }
}

void HelpIndex::loadKeywords(const QString& Folder)
{
    const QStringList lines = sourceLines(QDir(Folder).filePath(QStringLiteral("keywords.txt")));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        Keyword keyword;
        bool ok = parts.size() == 3 && !parts[0].isEmpty() && !parts[1].isEmpty();
        if (ok) {
            keyword.Text = parts[0];
            keyword.Reading = parts[1];
            for (const QString& number : parts[2].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool isNumber = false;
                const int context = number.toInt(&isNumber);
                // One bad number or unknown page rejects the whole line. The loop still runs on,
                // but ok cannot become true again and the keyword is dropped.
                ok = ok && isNumber && PageOf(context);
                keyword.Contexts << context;
            }
            ok = ok && !keyword.Contexts.isEmpty();
        }
        if (!ok) {
            m_errors << QStringLiteral("keywords.txt %1: ").arg(n + 1) + line;
            continue;
        }
        m_keywords << keyword;
    }
}

int HelpIndex::FindKeyword(const QString& Typed) const
{
    const QString typed = Fold(Typed);
    // Every text starts with the empty text, so without this the first keyword would be found.
    if (typed.isEmpty())
        return -1;
    const QString reading = hiragana(typed);
    for (qsizetype i = 0; i < m_keywords.size(); ++i) {
        const Keyword& k = m_keywords[i];
        if (Fold(k.Text).startsWith(typed) || Fold(k.Reading).startsWith(reading))
            return int(i);
    }
    // This second pass runs only when no keyword begins with the text, so a match at the start
    // wins even when it stands later in the list. Readings are not searched here.
    for (qsizetype i = 0; i < m_keywords.size(); ++i)
        if (Fold(m_keywords[i].Text).contains(typed))
            return int(i);
    return -1;
}

QList<HelpIndex::Hit> HelpIndex::Search(const QString& Query) const
{
    const QStringList words = Words(Query);
    QList<Hit> hits;
    if (words.isEmpty())
        return hits;
    // The pages of the keyword that the query is (its words written
    // together), in the keyword's order.
    QList<int> keywordPages;
    const QString joined = words.join(QString());
    // The query "窓 ガラス" thus meets the keyword 窓ガラス. The first such keyword decides.
    for (const Keyword& k : m_keywords)
        if (Fold(k.Text) == joined) {
            keywordPages = k.Contexts;
            break;
        }
    struct Ranked {
        Hit hit;
        int titleWords = 0;
        qsizetype keywordRank = 0;
    };
    QList<Ranked> ranked;
    for (const Page& page : m_pages) {
        Ranked r;
        r.hit.Context = page.Context;
        const QString title = Fold(page.Title);
        for (const QString& word : words) {
            const qsizetype count = page.Text.count(word);
            // One missing word rules the page out, whatever the earlier words added. A word that
            // is found adds at least 1, so a Count of 0 after the loop means that one was missing.
            if (count == 0) {
                r.hit.Count = 0;
                break;
            }
            r.hit.Count += int(count);
            if (title.contains(word))
                ++r.titleWords;
        }
        if (r.hit.Count == 0)
            continue;
        const qsizetype listed = keywordPages.indexOf(page.Context);
        // Pages outside the keyword's list share the rank after its last one: with the list 30, 12
        // page 30 gets 0, page 12 gets 1 and the others 2. Without a keyword the list is empty,
        // all ranks are 0 and the titles decide. A listed page still has to hold all the words to
        // get this far.
        r.keywordRank = listed < 0 ? keywordPages.size() : listed;
        ranked << r;
    }
    // The keyword's pages first, in the order the index gives them (the
    // page that explains the keyword first, which may not be the one
    // whose title names it); the rest by their titles, then occurrences.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.keywordRank != b.keywordRank)
            return a.keywordRank < b.keywordRank;
        if (a.titleWords != b.titleWords)
            return a.titleWords > b.titleWords;
        // Pages equal in this too keep the order of m_pages, which is why the sort must be stable.
        return a.hit.Count > b.hit.Count;
    });
    for (const Ranked& r : ranked)
        hits << r.hit;
    return hits;
}
