#pragma once
// The help window: the program's own help pages (resources/help, one page
// per help context, compiled in as ":/help/<context>.html") in a text
// browser, with a pane of three tabs to find them by, as a help viewer has:
// - "目次": the contents tree (resources/help/contents.txt); choosing an
//   entry (click, arrow keys) shows its page, and the tree follows the page
//   shown.
// - "キーワード": the keyword index (resources/help/keywords.txt). Typing
//   into the box (keys or an input method) selects the first keyword that
//   begins with the text or its reading; ↑↓ in the box move through the
//   list; Enter, a double click or "表示" shows the page. A keyword of
//   several pages lists them below it; the keyword itself shows the first.
//   A text that matches no keyword leaves none highlighted and says
//   "該当するキーワードはありません。" below the box.
// - "検索": the pages that hold every word typed (blanks separate words;
//   full- and half-width forms, case, and a kanji spelling of a word the
//   help writes in kana count alike), in the order of HelpIndex::Search
//   (a keyword's pages in the index's order first); Enter in the box or
//   "検索" searches, ↓ goes into the list, Enter, a double click or "表示"
//   shows the page with the words marked.
// A tab chosen by a click or its access key puts the focus in it (the tree,
// the box), with the box's text selected, so that what is typed next goes
// there, also from the tabs, which have the focus when the window opens;
// the arrow keys on the tabs keep the focus on the tabs.
// One window for the run, owned by the window it is shown for (the main
// window, or the modal dialog in front, so that it can be used while the
// dialog is up); showing a context brings it to the front. A context
// without a page of its own shows the contents page (context 3). Its first
// size shows a page beside the pane without scrolling sideways, within the
// screen's work area. Esc and "閉じる" hide it.

#include "app/HelpIndex.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

class frmHelp final : public QDialog
{
public:
    // Shows the help window of Owner at HelpContextID.
    static frmHelp* Show(QWidget* Owner, int HelpContextID);
    // The resource of a context's page (the contents page when it has none).
    static QString PageOf(int HelpContextID);
    // The pages, contents, keywords and search of the help (read once).
    static const HelpIndex& Index();

    QTextBrowser* Browser() const { return m_browser; }
    int ShownContext() const { return m_context; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit frmHelp(QWidget* Owner);
    QWidget* buildContentsTab();
    QWidget* buildKeywordTab();
    QWidget* buildSearchTab();
    // Shows the page of Context, marking Words (folded) on it.
    void showPage(int Context, const QStringList& Words = {});
    void followPage(int Context);
    void keywordTyped(const QString& Text);
    void showKeyword();
    void search();
    void showSearchResult();

    QSplitter* m_splitter;
    QTabWidget* m_tabs;
    QTreeWidget* m_contents;
    QLineEdit* m_keywordText;
    QLabel* m_keywordResult;
    QTreeWidget* m_keywords;
    QLineEdit* m_searchText;
    QLabel* m_searchResult;
    QListWidget* m_searchHits;
    QTextBrowser* m_browser;
    QStringList m_searchWords;
    int m_context = 0;
    // The contents tree is being set to follow the page shown.
    bool m_following = false;
    // A key pressed on the tabs is being handled by them.
    bool m_keysOnTabs = false;
};
