#pragma once
// What the help window finds its pages by, without a widget: the pages of a
// help folder (":/help": one page "<context>.html" per help context), the
// contents tree (contents.txt), the keyword index (keywords.txt) and a
// search of the pages' text.
//
// contents.txt: one page a line, its context and optionally a blank and the
// caption shown (else the page's title); two blanks of indent per level.
// keywords.txt: keyword, tab, reading (hiragana, letters and digits as
// written), tab, the contexts of its pages separated by blanks. In both,
// lines starting with "#" and empty lines are not read. A line that cannot
// be read, or names a page that does not exist, is left out and listed in
// Errors().
//
// Texts are compared folded (Fold): compatibility forms unified (full-width
// letters, digits and blanks as their ASCII forms, half-width katakana as
// full-width), case folded, and a word that users write otherwise than the
// help as the help writes it: in kanji where the help writes kana (隙間風
// finds すきま風, 遮蔽 finds 遮へい), with a long vowel the help leaves off
// (フォルダー finds フォルダ).

#include <QList>
#include <QString>
#include <QStringList>

class HelpIndex
{
public:
    struct Page {
        int Context = 0;
        QString Title;
        QString Text; // the plain text, folded
    };
    struct ContentsEntry {
        int Context = 0;
        QString Caption;
        int Level = 0; // 0 at the top
    };
    struct Keyword {
        QString Text;
        QString Reading;
        QList<int> Contexts;
    };
    struct Hit {
        int Context = 0;
        int Count = 0; // occurrences of the words on the page
    };

    explicit HelpIndex(const QString& Folder = QStringLiteral(":/help"));

    // Every page, in the order of the contents tree (pages it does not name
    // after it, by context).
    const QList<Page>& Pages() const { return m_pages; }
    const Page* PageOf(int Context) const;
    const QList<ContentsEntry>& Contents() const { return m_contents; }
    // In the order of keywords.txt.
    const QList<Keyword>& Keywords() const { return m_keywords; }
    QStringList Errors() const { return m_errors; }

    // The keyword a typed text finds: the first whose keyword or reading
    // begins with it (katakana typed find the reading too), else the first
    // that holds it; -1 for none or an empty text.
    int FindKeyword(const QString& Typed) const;
    // The pages that hold every word of Query (words are separated by
    // blanks, half- or full-width). Where the query is a keyword, the
    // keyword's pages come first in its order, as the index lists them (the
    // page that explains it most first, though another page's title may
    // name it). Of the other pages, one whose title holds more of the words
    // comes first, so that the page about a thing comes before pages that
    // only mention it; among pages alike, most occurrences first, then in
    // the order of Pages(). No words: no pages.
    QList<Hit> Search(const QString& Query) const;

    static QString Fold(const QString& Text);
    // A folded word as a page may write it: itself, and the users'
    // spellings (すきま風 also as 隙間風, フォルダ also as フォルダー).
    static QStringList Spellings(const QString& Word);
    // The words of a query, folded, without duplicates.
    static QStringList Words(const QString& Query);
    // The sort key of a reading: folded, voiced and semi-voiced kana as
    // their plain ones.
    static QString ReadingOrderKey(const QString& Reading);

private:
    void loadPages(const QString& Folder);
    void loadContents(const QString& Folder);
    void loadKeywords(const QString& Folder);
    QStringList sourceLines(const QString& File);

    QList<Page> m_pages;
    QList<ContentsEntry> m_contents;
    QList<Keyword> m_keywords;
    QStringList m_errors;
};
