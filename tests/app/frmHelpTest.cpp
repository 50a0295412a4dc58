// The help window's ways to a page: the contents tree and the keyword index
// against the pages they name (text sources in resources/help), the search
// of the pages' text, and the window driven by keys and input-method
// commits as a user does: typing a keyword or its reading, ↑↓ from the box,
// Enter, a search whose words are marked on the page shown; and its size,
// which shows every page beside the pane without scrolling sideways.

#include "app/HelpIndex.h"
#include "app/frmHelp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>

#include <memory>
#include <utility>
#include <set>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

const HelpIndex& index()
{
    return frmHelp::Index();
}

// The contexts of the keywords' lines, in order.
QList<int> contextsOf(const QList<HelpIndex::Hit>& Hits)
{
    QList<int> contexts;
    for (const HelpIndex::Hit& hit : Hits)
        contexts << hit.Context;
    return contexts;
}

TEST(HelpIndex, TheContentsAndTheKeywordsReachEveryPageAndSayWhatThePagesSay)
{
    EXPECT_TRUE(index().Errors().isEmpty()) << index().Errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(index().Pages().size(), 55);
    // The contents name every page once, the contents page first.
    std::multiset<int> named;
    for (const HelpIndex::ContentsEntry& entry : index().Contents())
        named.insert(entry.Context);
    for (const HelpIndex::Page& page : index().Pages()) {
        EXPECT_EQ(named.count(page.Context), 1u) << page.Context;
        EXPECT_FALSE(page.Title.isEmpty()) << page.Context;
    }
    EXPECT_EQ(index().Contents().first().Context, 3);
    // Every keyword stands in each page it leads to; together they reach
    // every page; they are in the order of their readings, written in
    // hiragana (or as letters, digits and signs).
    std::set<int> reached;
    QString previous;
    for (const HelpIndex::Keyword& k : index().Keywords()) {
        for (int context : k.Contexts) {
            reached.insert(context);
            const HelpIndex::Page* page = index().PageOf(context);
            ASSERT_TRUE(page) << context;
            EXPECT_TRUE(page->Text.contains(HelpIndex::Fold(k.Text))) << k.Text.toStdString() << " " << context;
        }
        for (QChar c : k.Reading)
            EXPECT_TRUE(c.unicode() < 0x80 || (c.unicode() >= 0x3041 && c.unicode() <= 0x3096) || c == QChar(0x30FC)
                        || c == QChar(0x30FB))
                << k.Reading.toStdString();
        const QString key = HelpIndex::ReadingOrderKey(k.Reading);
        EXPECT_LE(previous, key) << k.Text.toStdString();
        previous = key;
    }
    for (const HelpIndex::Page& page : index().Pages())
        EXPECT_TRUE(page.Context == 3 || reached.count(page.Context)) << page.Context;
}

// Lines that cannot be read are left out and listed with their line
// numbers; the rest is read.
TEST(HelpIndex, LinesThatCannotBeReadAreListedAndLeftOut)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    for (const char* page : {"3", "7", "19"})
        write((QByteArray(page) + ".html").constData(),
              QByteArray("<html><head><title>P") + page + "</title></head><body>text of " + page + " 庇</body></html>");
    write("contents.txt", "# comment\n"
                          "  7\n"        // 2: below no entry
                          "3\n"
                          "  7 Main\n"
                          "     19\n"    // 5: an odd indent
                          "x\n"          // 6: no context
                          "99\n"         // 7: no such page
                          "  7\n"        // 8: named twice
                          "    19\n");
    write("keywords.txt", "庇\tひさし\t19 7\n"
                          "no tab\n"                // 2
                          "壁\tかべ\t12\n"          // 3: no such page
                          "窓\tまど\t\n"            // 4: no page
                          "\n"
                          "Main\tMain\t7\n");
    const HelpIndex broken(dir.path());
    EXPECT_EQ(broken.Errors(), (QStringList{U("contents.txt 2:   7"), U("contents.txt 5:      19"),
                                            U("contents.txt 6: x"), U("contents.txt 7: 99"),
                                            U("contents.txt 8:   7"), U("keywords.txt 2: no tab"),
                                            U("keywords.txt 3: 壁\tかべ\t12"), U("keywords.txt 4: 窓\tまど\t")}));
    ASSERT_EQ(broken.Contents().size(), 3);
    EXPECT_EQ(broken.Contents()[1].Caption, QStringLiteral("Main"));
    EXPECT_EQ(broken.Contents()[2].Caption, QStringLiteral("P19"));
    EXPECT_EQ(broken.Contents()[2].Level, 2);
    ASSERT_EQ(broken.Keywords().size(), 2);
    EXPECT_EQ(broken.Keywords()[0].Contexts, (QList<int>{19, 7}));
    EXPECT_EQ(broken.Pages().size(), 3);
}

TEST(HelpIndex, ATypedKeywordOrReadingFindsItsLine)
{
    auto found = [](const char* typed) {
        const int i = index().FindKeyword(U(typed));
        return i < 0 ? QString() : index().Keywords()[i].Text;
    };
    const struct {
        const char* typed;
        const char* keyword;
        const char* why;
    } cases[] = {
        {"おぷ", "オプション", "the reading"},
        {"オプ", "オプション", "katakana find the reading too"},
        {"ｵﾌﾟ", "オプション", "half-width katakana"},
        {"ETD", "ETD", "the keyword as written"},
        {"ｅｔｄ", "ETD", "full-width and lower-case letters"},
        {"壁体材", "壁体材料", "the first that begins with it"},
        {"へきたいざいりょうず", "壁体材料図", "a longer reading"},
        {"構成", "材料構成", "else the first that holds it"},
        {"方位", "方位", "the building's azimuth, not only 方位蓄熱"},
        {"ほうい", "方位", "its reading"},
        {"隙間風", "すきま風", "a kanji spelling of a word the help writes in kana"},
        {"隙間", "すきま風", "the beginning of the kanji spelling"},
        {"フォルダー", "標準物件ファイルフォルダ", "the long vowel that the help leaves off"},
        {"材料番号", "材料番号", "the layer table's column of material numbers"},
        {"ざいりょうば", "材料番号", "its reading"},
        {"", "", "nothing typed"},
        {"存在しない", "", "no keyword"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.typed), U(c.keyword)) << c.why;
}

TEST(HelpIndex, TheSearchFindsThePagesThatHoldEveryWord)
{
    // Every page found holds every word; among pages whose titles hold as
    // many of the words and that the query's keyword does not list, the
    // pages with most occurrences come first (the titles and the keyword's
    // pages before them: HelpSearchOrderTest.cpp).
    for (const char* query : {"すきま風", "隙間風", "庇 袖壁", "庇　袖壁", "ＥＴＤ", "Ctrl+S"}) {
        const QList<HelpIndex::Hit> hits = index().Search(U(query));
        ASSERT_FALSE(hits.isEmpty()) << query;
        const QStringList words = HelpIndex::Words(U(query));
        QList<int> keywordPages;
        for (const HelpIndex::Keyword& k : index().Keywords())
            if (HelpIndex::Fold(k.Text) == words.join(QString()))
                keywordPages = k.Contexts;
        auto rank = [&](int context) {
            int inTitle = 0;
            for (const QString& word : words)
                inTitle += HelpIndex::Fold(index().PageOf(context)->Title).contains(word) ? 1 : 0;
            return std::pair(inTitle, keywordPages.contains(context));
        };
        for (qsizetype i = 0; i < hits.size(); ++i) {
            const HelpIndex::Page* page = index().PageOf(hits[i].Context);
            for (const QString& word : words)
                EXPECT_TRUE(page->Text.contains(word)) << query << " " << hits[i].Context;
            if (i > 0 && rank(hits[i - 1].Context) == rank(hits[i].Context) && !rank(hits[i].Context).second) {
                EXPECT_GE(hits[i - 1].Count, hits[i].Count) << query;
            }
        }
    }
    // Pages holding only one of two words are not found.
    EXPECT_EQ(contextsOf(index().Search(U("庇 袖壁"))), contextsOf(index().Search(U("袖壁 庇"))));
    EXPECT_EQ(contextsOf(index().Search(U("庇 袖壁"))).size(), 2);
    EXPECT_EQ(contextsOf(index().Search(U("ETD"))), contextsOf(index().Search(U("ｅｔｄ"))));
    // The kanji spelling finds every page of the kana one.
    EXPECT_EQ(contextsOf(index().Search(U("隙間風"))), contextsOf(index().Search(U("すきま風"))));
    EXPECT_EQ(contextsOf(index().Search(U("隙間風 扉"))), contextsOf(index().Search(U("すきま風 扉"))));
    // So does the long vowel that the help and the program's words leave
    // off (they write フォルダ).
    EXPECT_FALSE(index().Search(U("フォルダ")).isEmpty());
    EXPECT_EQ(contextsOf(index().Search(U("フォルダー"))), contextsOf(index().Search(U("フォルダ"))));
    EXPECT_EQ(contextsOf(index().Search(U("ﾌｫﾙﾀﾞｰ 権限"))), contextsOf(index().Search(U("フォルダ 権限"))));
    EXPECT_TRUE(index().Search(QString()).isEmpty());
    EXPECT_TRUE(index().Search(U("　 ")).isEmpty());
    EXPECT_TRUE(index().Search(U("存在しない語句")).isEmpty());
}

// The help window of an owner window, shown as F1 shows it.
class HelpWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.show();
        help = frmHelp::Show(&owner, 7);
        ASSERT_TRUE(help);
        QApplication::setActiveWindow(help);
    }
    template <class T>
    T* child(const char* name) const
    {
        T* w = help->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    int shownPage() const
    {
        return QFileInfo(help->Browser()->source().path()).completeBaseName().toInt();
    }
    // Commits Text into Box as an input method does.
    static void commit(QWidget* Box, const QString& Text)
    {
        QInputMethodEvent event;
        event.setCommitString(Text);
        QApplication::sendEvent(Box, &event);
    }
    // A help window opened afresh, as F1 opens the first of a run.
    void reopen()
    {
        delete help;
        help = frmHelp::Show(&owner, 7);
        ASSERT_TRUE(help);
        QApplication::setActiveWindow(help);
    }
    QString currentKeyword() const
    {
        QTreeWidgetItem* item = child<QTreeWidget>("tvwKeywords")->currentItem();
        return item ? item->text(0) : QString();
    }

    QWidget owner;
    frmHelp* help = nullptr;
};

// What a user sees of the window on the screen it has (the offscreen
// screen of 800 x 600, or a real X display with or without a window
// manager): the window, its frame included, within the work area; the
// pane's three tabs whole; every page beside it without scrolling sideways,
// in lines of 40 characters where the screen is 1024 pixels wide or more
// and never shorter than 20 on a smaller one.
TEST_F(HelpWindow, ItsSizeShowsEveryPageWithoutScrollingSideways)
{
    // Framed, where a window manager frames windows, once shown (a minute is
    // a guard against a window never shown, far above the moment it takes).
    const QDeadlineTimer cap(60000);
    while (help->windowHandle() && !help->windowHandle()->isExposed() && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_TRUE(help->windowHandle() && help->windowHandle()->isExposed()) << "the help window was never shown";
    const QRect area = help->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(help->frameGeometry()))
        << "frame " << help->frameGeometry().x() << "," << help->frameGeometry().y() << " "
        << help->frameGeometry().width() << "x" << help->frameGeometry().height() << " in " << area.width() << "x"
        << area.height();
    auto* tabs = child<QTabWidget>("tabNavigation");
    EXPECT_LE(tabs->tabBar()->sizeHint().width(), tabs->width());
    QTextBrowser* page = help->Browser();
    const int advance = page->fontMetrics().horizontalAdvance(U("あ"));
    const int shortest = area.width() >= 1024 ? 40 : 20;
    for (const HelpIndex::Page& p : index().Pages()) {
        frmHelp::Show(&owner, p.Context);
        page->document()->size(); // laid out whole, the scroll bars set
        QApplication::processEvents();
        EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << p.Context;
        EXPECT_GE(page->viewport()->width(), shortest * advance)
            << p.Context << ": " << page->viewport()->width() / advance << " characters";
    }
}

TEST_F(HelpWindow, TheContentsTreeFollowsThePageAndShowsTheOneChosen)
{
    auto* tree = child<QTreeWidget>("tvwContents");
    ASSERT_TRUE(tree->currentItem());
    EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toInt(), 7);
    EXPECT_EQ(shownPage(), 7);
    // A link followed: the tree follows.
    help->Browser()->setSource(QUrl(QStringLiteral("qrc:/help/19.html")));
    EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toInt(), 19);
    // ↓ in the tree shows the next entry's page.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(shownPage(), 20);
    EXPECT_EQ(help->ShownContext(), 20);
}

TEST_F(HelpWindow, AKeywordTypedOrItsReadingCommittedShowsItsPage)
{
    auto* tabs = child<QTabWidget>("tabNavigation");
    QTest::keyClick(help, Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(tabs->currentIndex(), 1);
    auto* box = child<QLineEdit>("txtKeyword");
    QTest::keyClick(help, Qt::Key_W, Qt::AltModifier); // the label's buddy
    ASSERT_EQ(QApplication::focusWidget(), box);
    // A reading committed by the input method.
    commit(box, U("おぷ"));
    EXPECT_EQ(currentKeyword(), U("オプション"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownPage(), 82);
    // Typed letters; ↓ in the box goes on in the list.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("etd"));
    EXPECT_EQ(currentKeyword(), QStringLiteral("ETD"));
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(currentKeyword(), U("Excelファイル出力"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownPage(), 70);
    // A keyword of several pages lists them: the keyword shows the first,
    // a page below it that page.
    box->selectAll();
    commit(box, U("計算時刻"));
    EXPECT_EQ(currentKeyword(), U("計算時刻"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownPage(), 20);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(currentKeyword(), U("冷房 出力時刻指定"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownPage(), 75);
    // 方位 leads to the building's azimuth first.
    box->selectAll();
    commit(box, U("方位"));
    EXPECT_EQ(currentKeyword(), U("方位"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownPage(), 19);
    // A text that matches nothing highlights nothing and says so; Enter
    // then shows nothing else; a keyword found again clears the word.
    auto* said = child<QLabel>("lblKeywordResult");
    EXPECT_TRUE(said->text().isEmpty());
    QTest::keyClicks(box, QStringLiteral("zz"));
    EXPECT_EQ(currentKeyword(), QString());
    EXPECT_TRUE(child<QTreeWidget>("tvwKeywords")->selectedItems().isEmpty());
    EXPECT_EQ(said->text(), U("該当するキーワードはありません。"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownPage(), 19);
    box->selectAll();
    commit(box, U("隙間風"));
    EXPECT_EQ(currentKeyword(), U("すきま風"));
    EXPECT_TRUE(said->text().isEmpty());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownPage(), 48);
    // Enter in the box is the box's: the window stays.
    EXPECT_TRUE(help->isVisible());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

// A tab chosen by a click or its access key takes what is typed next into
// its box: in a window just opened, as F1 opens it, whose tabs have the
// focus (the path a user takes first), and wherever the focus was since
// (the page read, the contents tree), replacing the box's last word; the
// arrow keys on the tabs switch them and keep the focus there.
TEST_F(HelpWindow, AClickedTabTakesTheKeysTypedNextIntoItsBox)
{
    const struct {
        int tab;
        const char* box;
        Qt::Key accessKey;
    } cases[] = {{1, "txtKeyword", Qt::Key_N}, {2, "txtSearch", Qt::Key_S}};
    // Typed into the window, as the keyboard does.
    auto typeEtd = [this] {
        for (char key : {'e', 't', 'd'})
            QTest::keyClick(help->windowHandle(), key);
    };
    for (bool click : {true, false})
        for (const auto& c : cases) {
            const std::string how = std::string(click ? "a click" : "the access key") + " to " + c.box;
            reopen();
            QTabBar* bar = child<QTabWidget>("tabNavigation")->tabBar();
            ASSERT_EQ(QApplication::focusWidget(), bar) << how << ": a window just opened has the focus on its tabs";
            if (click)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.tab).center());
            else
                QTest::keyClick(help->windowHandle(), c.accessKey, Qt::AltModifier);
            ASSERT_EQ(child<QTabWidget>("tabNavigation")->currentIndex(), c.tab) << how;
            typeEtd();
            EXPECT_EQ(child<QLineEdit>(c.box)->text(), QStringLiteral("etd")) << how;
        }

    auto* tabs = child<QTabWidget>("tabNavigation");
    QTabBar* bar = tabs->tabBar();
    for (QWidget* before : {static_cast<QWidget*>(help->Browser()), static_cast<QWidget*>(child<QTreeWidget>("tvwContents"))})
        for (const auto& c : cases) {
            const std::string where = before->objectName().toStdString() + " to " + c.box;
            tabs->setCurrentIndex(0);
            before->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.tab).center());
            ASSERT_EQ(tabs->currentIndex(), c.tab) << where;
            typeEtd();
            EXPECT_EQ(child<QLineEdit>(c.box)->text(), QStringLiteral("etd")) << where;
        }
    EXPECT_EQ(currentKeyword(), QStringLiteral("ETD"));

    // The arrow keys on the tabs of a window just opened.
    reopen();
    tabs = child<QTabWidget>("tabNavigation");
    bar = tabs->tabBar();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    for (const auto& [key, tab] : {std::pair(Qt::Key_Right, 1), std::pair(Qt::Key_Right, 2), std::pair(Qt::Key_Left, 1)}) {
        QTest::keyClick(help->windowHandle(), key);
        EXPECT_EQ(tabs->currentIndex(), tab);
        EXPECT_EQ(QApplication::focusWidget(), bar);
    }
}

TEST_F(HelpWindow, ASearchListsThePagesAndMarksItsWordsOnThePageShown)
{
    auto* tabs = child<QTabWidget>("tabNavigation");
    QTest::keyClick(help, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(tabs->currentIndex(), 2);
    auto* box = child<QLineEdit>("txtSearch");
    auto* hits = child<QListWidget>("lstSearchResults");
    auto* said = child<QLabel>("lblSearchResult");
    box->setFocus();
    // Nothing typed, no page found.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(said->text(), U("検索する語句を入力してください。"));
    commit(box, U("存在しない語句"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(said->text(), U("見つかりませんでした。"));
    EXPECT_EQ(hits->count(), 0);
    // Two words with a full-width blank between them.
    box->selectAll();
    commit(box, U("庇　袖壁"));
    QTest::keyClick(box, Qt::Key_Return);
    const QList<int> expected = contextsOf(index().Search(U("庇 袖壁")));
    ASSERT_EQ(hits->count(), expected.size());
    EXPECT_EQ(said->text(), U("%1 ページ見つかりました。").arg(expected.size()));
    for (int i = 0; i < hits->count(); ++i)
        EXPECT_EQ(hits->item(i)->text(), index().PageOf(expected[i])->Title);
    EXPECT_EQ(hits->currentRow(), 0);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(hits->currentRow(), 1);
    QTest::keyClick(box, Qt::Key_Return); // searches again, from the top
    EXPECT_EQ(hits->currentRow(), 0);
    hits->setFocus();
    QTest::keyClick(hits, Qt::Key_Down);
    QTest::keyClick(hits, Qt::Key_Return);
    EXPECT_EQ(shownPage(), expected[1]);
    // The words are marked on the page.
    const QList<QTextEdit::ExtraSelection> marks = help->Browser()->extraSelections();
    ASSERT_FALSE(marks.isEmpty());
    QSet<QString> marked;
    for (const QTextEdit::ExtraSelection& mark : marks)
        marked << mark.cursor.selectedText();
    EXPECT_EQ(marked, (QSet<QString>{U("庇"), U("袖壁")}));
    // A kanji spelling finds the pages of the kana one and marks the word
    // as the page writes it.
    box->selectAll();
    commit(box, U("隙間風"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(hits->count(), index().Search(U("すきま風")).size());
    ASSERT_GT(hits->count(), 0);
    QTest::keyClick(hits, Qt::Key_Return);
    marked.clear();
    for (const QTextEdit::ExtraSelection& mark : help->Browser()->extraSelections())
        marked << mark.cursor.selectedText();
    EXPECT_EQ(marked, (QSet<QString>{U("すきま風")}));
    // A link followed from there drops the marks of the page left.
    help->Browser()->setSource(QUrl(QStringLiteral("qrc:/help/3.html")));
    EXPECT_TRUE(help->Browser()->extraSelections().isEmpty());
}

} // namespace
