/*
 * Builds the help dialog and keeps its contents tree, browser and current context in step. Items
 * in the tree, the keyword list and the search hits carry a page's context, and choosing one ends
 * in showPage, which loads the page and marks searched words. Loading makes the browser emit
 * sourceChanged, whose handler also catches followed links, and followPage moves the tree to
 * match. The flags m_following and m_keysOnTabs tell the signal handlers when to hold back. Show
 * is the way in: it creates or re-parents the window in g_window and loads the page before showing
 * it.
 */
#include "app/frmHelp.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Becomes null by itself when the window is destroyed, for instance along with its owner, so the
// next Show creates a new one instead of using a dangling pointer.
QPointer<frmHelp> g_window;

constexpr int kContextRole = Qt::UserRole;

// PageOf gives a resource path such as ":/help/7.html"; the prefix turns it into the URL
// "qrc:/help/7.html". A context without a page yields the URL of page 3.
QUrl pageUrl(int Context)
{
    return QUrl(QStringLiteral("qrc") + frmHelp::PageOf(Context));
}

// The context of a help page's address; 0 for none.
int contextOf(const QUrl& Url)
{
    bool ok = false;
    // "qrc:/help/12.html" has the base name "12" and gives 12. A link's fragment is not part of
    // path(), so it does not disturb the number; a name that is not a number leaves ok false.
    const int context = QFileInfo(Url.path()).completeBaseName().toInt(&ok);
    return ok ? context : 0;
}

QPushButton* button(const QString& Caption, const QString& Name, QWidget* Parent)
{
    auto* b = new QPushButton(Caption, Parent);
    b->setObjectName(Name);
    // Enter in the boxes and lists is theirs: no button takes it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The width of the pane that finds the pages and of the page beside it.
constexpr int kPaneWidth = 300;
constexpr int kPageWidth = 700;

} // namespace

// Built at the first call and the same object from then on, so the row numbers FindKeyword returns
// keep matching the keyword list filled from it.
const HelpIndex& frmHelp::Index()
{
    static const HelpIndex index;
    return index;
}

// The tab builders run before m_browser is assigned, so nothing in them may lead to showPage while
// they fill their lists.
frmHelp::frmHelp(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Kelvane ヘルプ"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tabs = new QTabWidget(m_splitter);
    m_tabs->setObjectName(QStringLiteral("tabNavigation"));
    m_tabs->addTab(buildContentsTab(), QStringLiteral("目次(&C)"));
    m_tabs->addTab(buildKeywordTab(), QStringLiteral("キーワード(&N)"));
    m_tabs->addTab(buildSearchTab(), QStringLiteral("検索(&S)"));
    // A tab chosen by a click or its access key puts the focus where its
    // keys go (the tree, the keyword box, the search box), so that the first
    // word typed lands there, also when the tabs had the focus (as they have
    // in a window just opened); a tab chosen by the arrow keys on the tabs
    // leaves the focus on the tabs (eventFilter).
    m_tabs->tabBar()->installEventFilter(this);
    // Connected after the addTab calls, since adding the first tab already makes it current and
    // would move the focus during construction. The numbers 1 and 2 below depend on the order of
    // those calls.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int Index) {
        if (m_keysOnTabs)
            return;
        QWidget* target = Index == 1 ? static_cast<QWidget*>(m_keywordText)
                          : Index == 2 ? static_cast<QWidget*>(m_searchText)
                                       : m_contents;
        target->setFocus(Qt::TabFocusReason);
        // Selected whole also when the focus came back to the box with the
        // page (the tab left with the focus in it).
        if (auto* box = qobject_cast<QLineEdit*>(target))
            box->selectAll();
    });
    m_browser = new QTextBrowser(m_splitter);
    m_browser->setObjectName(QStringLiteral("txtPage"));
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    m_splitter->addWidget(m_tabs);
    m_splitter->addWidget(m_browser);
    // Extra width from enlarging the window goes to the page; the pane keeps its own.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);
    auto* close = button(QStringLiteral("閉じる"), QStringLiteral("cmdClose"), this);
    // Hiding keeps the window alive with its page, search hits and typed text, ready for the next
    // Show.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(close, 0, Qt::AlignRight);

    // Runs for followed links and also inside showPage's setSource; showPage sets its marks
    // afterwards, so clearing them here does not lose them. An address without a context number
    // leaves m_context and the tree as they were.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // A link followed: the marks of a search belong to the page they
        // were made on.
        m_browser->setExtraSelections({});
        if (const int context = contextOf(url)) {
            m_context = context;
            followPage(context);
        }
    });

    // The page beside the pane at its width, within the work area.
    QScreen* screen = Owner ? Owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // What the window needs besides the two panes' contents: both side margins, the splitter
    // handle, the browser's frame and room for a vertical scroll bar, so that the bar does not eat
    // into the page's width.
    const int frame = 2 * layout->contentsMargins().left() + m_splitter->handleWidth()
                      + 2 * m_browser->frameWidth() + m_browser->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // On a work area of 1024 x 768 the caps are 972 and 691, so both apply: 1000 plus the frame is
    // over 972, and 720 is over 691. On 1920 x 1080 the height is 720, its cap being 972.
    const int width = std::min(kPaneWidth + kPageWidth + frame, area.width() * 19 / 20);
    const int height = std::min(720, area.height() * 9 / 10);
    resize(width, height);
    m_splitter->setSizes({kPaneWidth, width - kPaneWidth});
}

// The page widget is made without a parent; addTab takes ownership of it.
QWidget* frmHelp::buildContentsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_contents = new QTreeWidget(page);
    m_contents->setObjectName(QStringLiteral("tvwContents"));
    m_contents->setHeaderHidden(true);
    QList<QTreeWidgetItem*> parents;
    for (const HelpIndex::ContentsEntry& entry : Index().Contents()) {
        // The list holds the path of items from the top down to the last one added; cutting it to
        // Level leaves the new entry's ancestors. With levels 0, 1, 1, 0 the second and third
        // entries both go under the first, and the fourth finds the list empty and becomes a
        // top-level item. An entry may be at most one level deeper than the one before it, or
        // resize pads the path with null pointers.
        parents.resize(entry.Level);
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.Caption);
        item->setData(0, kContextRole, entry.Context);
        if (const HelpIndex::Page* page = Index().PageOf(entry.Context))
            item->setToolTip(0, page->Title);
        parents << item;
    }
    m_contents->expandAll();
    // A long caption scrolls sideways rather than being cut.
    m_contents->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_contents->header()->setStretchLastSection(false);
    // m_following is set while followPage moves the current item, so following a page does not
    // request it again. The item is null when the tree is left without a current one.
    connect(m_contents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !m_following)
            showPage(item->data(0, kContextRole).toInt());
    });
    layout->addWidget(m_contents);
    return page;
}

// Top-level items are added in the order of Index().Keywords(), one per keyword, because
// keywordTyped uses the index's position as the row here.
QWidget* frmHelp::buildKeywordTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("キーワードを入力してください(&W):"), page);
    m_keywordText = new QLineEdit(page);
    m_keywordText->setObjectName(QStringLiteral("txtKeyword"));
    label->setBuddy(m_keywordText);
    m_keywordResult = new QLabel(page);
    m_keywordResult->setObjectName(QStringLiteral("lblKeywordResult"));
    m_keywordResult->setWordWrap(true);
    m_keywords = new QTreeWidget(page);
    m_keywords->setObjectName(QStringLiteral("tvwKeywords"));
    m_keywords->setHeaderHidden(true);
    m_keywords->setRootIsDecorated(false);
    m_keywords->setIndentation(16);
    for (const HelpIndex::Keyword& keyword : Index().Keywords()) {
        auto* item = new QTreeWidgetItem(m_keywords, {keyword.Text});
        // Needs at least one context per keyword. A keyword with contexts 5 and 9 opens 5 itself
        // and gets two children, one for each page; one with a single context gets no children.
        item->setData(0, kContextRole, keyword.Contexts.first());
        if (keyword.Contexts.size() > 1) {
            for (int context : keyword.Contexts) {
                const HelpIndex::Page* shown = Index().PageOf(context);
                auto* child = new QTreeWidgetItem(item, {shown ? shown->Title : QString::number(context)});
                child->setToolTip(0, child->text(0));
                child->setData(0, kContextRole, context);
            }
        }
    }
    m_keywords->expandAll();
    m_keywords->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_keywords->header()->setStretchLastSection(false);
    auto* show = button(QStringLiteral("表示(&D)"), QStringLiteral("cmdKeywordShow"), page);
    layout->addWidget(label);
    layout->addWidget(m_keywordText);
    layout->addWidget(m_keywordResult);
    layout->addWidget(m_keywords, 1);
    layout->addWidget(show, 0, Qt::AlignRight);

    // textEdited reports the user's edits and not text set by code.
    connect(m_keywordText, &QLineEdit::textEdited, this, &frmHelp::keywordTyped);
    connect(m_keywordText, &QLineEdit::returnPressed, this, &frmHelp::showKeyword);
    connect(m_keywords, &QTreeWidget::itemActivated, this, &frmHelp::showKeyword);
    connect(show, &QPushButton::clicked, this, &frmHelp::showKeyword);
    m_keywordText->installEventFilter(this);
    return page;
}

// Unlike the keyword box, typing here changes nothing until Enter or the search button runs
// search().
QWidget* frmHelp::buildSearchTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("検索する語句を入力してください(&W):"), page);
    m_searchText = new QLineEdit(page);
    m_searchText->setObjectName(QStringLiteral("txtSearch"));
    label->setBuddy(m_searchText);
    auto* run = button(QStringLiteral("検索(&L)"), QStringLiteral("cmdSearch"), page);
    auto* row = new QHBoxLayout();
    row->addWidget(m_searchText, 1);
    row->addWidget(run);
    m_searchResult = new QLabel(page);
    m_searchResult->setObjectName(QStringLiteral("lblSearchResult"));
    m_searchResult->setWordWrap(true);
    m_searchHits = new QListWidget(page);
    m_searchHits->setObjectName(QStringLiteral("lstSearchResults"));
    auto* show = button(QStringLiteral("表示(&D)"), QStringLiteral("cmdSearchShow"), page);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(m_searchResult);
    layout->addWidget(m_searchHits, 1);
    layout->addWidget(show, 0, Qt::AlignRight);

    connect(m_searchText, &QLineEdit::returnPressed, this, &frmHelp::search);
    connect(run, &QPushButton::clicked, this, &frmHelp::search);
    connect(m_searchHits, &QListWidget::itemActivated, this, &frmHelp::showSearchResult);
    connect(show, &QPushButton::clicked, this, &frmHelp::showSearchResult);
    m_searchText->installEventFilter(this);
    return page;
}

// Watches the tab bar and the two text boxes; a true result means the key was dealt with here and
// the watched widget does not get it again.
bool frmHelp::eventFilter(QObject* Watched, QEvent* Event)
{
    // A key on the tabs (← →) is handled by the tabs while it is known to be
    // theirs: the tab it chooses keeps the focus on the tabs.
    if (Watched == m_tabs->tabBar() && Event->type() == QEvent::KeyPress && !m_keysOnTabs) {
        const QScopedValueRollback<bool> keys(m_keysOnTabs, true);
        // Calling event() directly bypasses the event filters, so this one is not entered again,
        // and currentChanged fires while the flag is still set. The cast is needed because event()
        // is protected in QTabBar but public in QObject.
        static_cast<QObject*>(m_tabs->tabBar())->event(Event);
        return true;
    }
    // ↑↓ and the page keys in a box move through the list below it.
    if ((Watched == m_keywordText || Watched == m_searchText) && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            QWidget* list = Watched == m_keywordText ? static_cast<QWidget*>(m_keywords) : m_searchHits;
            // The list gets a copy of the key while the focus stays in the box, so typing can go
            // on. Moving through the list changes its current item without showing a page.
            QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(list, &forwarded);
            return true;
        }
        default: break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Looks the resource up on each call, so zero, negative and unknown numbers all end at page 3,
// whose own existence is not checked.
QString frmHelp::PageOf(int HelpContextID)
{
    const QString page = QStringLiteral(":/help/%1.html").arg(HelpContextID);
    return QFile::exists(page) ? page : QStringLiteral(":/help/3.html");
}

void frmHelp::showPage(int Context, const QStringList& Words)
{
    const QUrl url = pageUrl(Context);
    // A page already shown is not loaded again, so it keeps its scroll position when there is
    // nothing to mark.
    if (m_browser->source() != url)
        m_browser->setSource(url);
    // Taken from the address and not from Context: if 9999 has no page, the address is that of
    // page 3 and m_context becomes 3. Repeated here because sourceChanged does not run when the
    // load was skipped.
    m_context = contextOf(url);
    followPage(m_context);
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 235, 120));
    for (const QString& word : Words) {
        for (const QString& spelling : HelpIndex::Spellings(word)) {
            QTextCursor at(m_browser->document());
            for (;;) {
                // Each search starts after the match the cursor holds, so the loop moves forward
                // through the document and ends with a null cursor when no match is left.
                at = m_browser->document()->find(spelling, at);
                if (at.isNull())
                    break;
                marks << QTextEdit::ExtraSelection{at, marked};
            }
        }
    }
    // Extra selections colour the text without changing the document. With no words the list is
    // empty, which removes the marks of an earlier search.
    m_browser->setExtraSelections(marks);
    if (!marks.isEmpty()) {
        // Marks are grouped by word, then by spelling, so this is the first match of the earliest
        // word found, not necessarily the topmost mark on the page. Its selection is dropped so
        // that the selection colour does not cover the mark.
        QTextCursor first = marks.first().cursor;
        first.clearSelection();
        m_browser->setTextCursor(first);
        m_browser->ensureCursorVisible();
    }
}

// Makes the first tree entry with this context current; when none has it, the tree keeps its
// current entry. The signal from setCurrentItem arrives during the call, so the flag needs to be
// set just around the loop.
void frmHelp::followPage(int Context)
{
    m_following = true;
    QTreeWidgetItemIterator it(m_contents);
    for (; *it; ++it) {
        if ((*it)->data(0, kContextRole).toInt() == Context) {
            m_contents->setCurrentItem(*it);
            m_contents->scrollToItem(*it);
            break;
        }
    }
    m_following = false;
}

void frmHelp::keywordTyped(const QString& Text)
{
    const int found = Index().FindKeyword(Text);
    if (found < 0) {
        // A text that matches no keyword leaves none highlighted (Enter and
        // 表示 then show nothing) and says so; an emptied box leaves the
        // list as it is.
        if (!HelpIndex::Fold(Text).isEmpty()) {
            // showKeyword goes by the current item, so clearing the selection alone would still
            // let Enter open the previous keyword.
            m_keywords->setCurrentItem(nullptr);
            m_keywords->clearSelection();
            m_keywordResult->setText(QStringLiteral("該当するキーワードはありません。"));
        } else {
            m_keywordResult->clear();
        }
        return;
    }
    m_keywordResult->clear();
    QTreeWidgetItem* item = m_keywords->topLevelItem(found);
    m_keywords->setCurrentItem(item);
    // Placed at the top so that the pages listed under the keyword come into view with it.
    m_keywords->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// The current item may be a keyword or one of the pages below it; both carry a context. No words
// are passed, so marks left from a search are removed.
void frmHelp::showKeyword()
{
    if (QTreeWidgetItem* item = m_keywords->currentItem())
        showPage(item->data(0, kContextRole).toInt());
}

void frmHelp::search()
{
    // Kept for showSearchResult, so that the marks match the words that produced the list even if
    // the box has been edited since.
    m_searchWords = HelpIndex::Words(m_searchText->text());
    // Emptied before the check for words, so a search without any leaves no old hits to open.
    m_searchHits->clear();
    if (m_searchWords.isEmpty()) {
        m_searchResult->setText(QStringLiteral("検索する語句を入力してください。"));
        return;
    }
    const QList<HelpIndex::Hit> hits = Index().Search(m_searchText->text());
    for (const HelpIndex::Hit& hit : hits) {
        const HelpIndex::Page* page = Index().PageOf(hit.Context);
        auto* item = new QListWidgetItem(page ? page->Title : QString::number(hit.Context), m_searchHits);
        item->setToolTip(item->text());
        item->setData(kContextRole, hit.Context);
    }
    if (hits.isEmpty()) {
        m_searchResult->setText(QStringLiteral("見つかりませんでした。"));
        return;
    }
    m_searchResult->setText(QStringLiteral("%1 ページ見つかりました。").arg(hits.size()));
    // Makes the first hit current without opening it, so the show button works at once.
    m_searchHits->setCurrentRow(0);
}

void frmHelp::showSearchResult()
{
    if (QListWidgetItem* item = m_searchHits->currentItem())
        showPage(item->data(kContextRole).toInt(), m_searchWords);
}

frmHelp* frmHelp::Show(QWidget* Owner, int HelpContextID)
{
    if (!g_window) {
        g_window = new frmHelp(Owner);
    } else if (g_window->parentWidget() != Owner) {
        // A window owned by another window than the modal one in front
        // could not be used.
        const QRect placed = g_window->geometry();
        // The flags are passed along because setParent with a parent alone would turn the dialog
        // into a child embedded in Owner. Changing the parent also hides the window, which show()
        // below undoes, and its place is put back from the saved geometry.
        g_window->setParent(Owner, g_window->windowFlags());
        g_window->setGeometry(placed);
    }
    g_window->showPage(HelpContextID);
    // The context asked for, even when it shows the contents page.
    g_window->m_context = HelpContextID;
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}
