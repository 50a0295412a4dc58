// The edit-command manager: binding, hooks, text-box conventions, active
// control and the grid events passed on.

#include "EditManagerFixture.h"

#include "pages/GridPasteKeys.h"
#include "platform/widgets/SubClassControl.h"
#include "support/UserEntry.h"
#include "support/WindowClick.h"
#include "platform/ScriptedMessageBox.h"
#include "ui/EntryRuling.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <vector>

namespace {

using EditManager = EditManagerFixture;

TEST_F(EditManager, BindingWrapsEveryGridAndPlacesTheTwoHooks)
{
    clsEditFlexGrid* a = manager.GetEditFlexGrid(fgA);
    clsEditFlexGrid* b = manager.GetEditFlexGrid(fgB);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->FlexGrid(), fgA);
    EXPECT_EQ(b->FlexGrid(), fgB);
    EXPECT_EQ(manager.FindEditFlexGrid(fgB), b);
    EXPECT_EQ(manager.FindEditFlexGrid(txtName), nullptr);
    EXPECT_EQ(manager.GetEditFlexGrid(txtName), nullptr);

    // A grid of another window, or one created after binding, is not known.
    QWidget other;
    FlexGrid foreign(&other);
    EXPECT_EQ(manager.GetEditFlexGrid(&foreign), nullptr);
    auto* late = new FlexGrid(&form);
    EXPECT_EQ(manager.GetEditFlexGrid(late), nullptr);

    EXPECT_NE(form.findChild<SubClassControl*>(QStringLiteral("sbcEditManagerBefore")), nullptr);
    EXPECT_NE(form.findChild<SubClassControl*>(QStringLiteral("sbcEditManagerAfter")), nullptr);

    // Binding the same window again works and gives fresh wrappers.
    manager.InitClass(&form);
    EXPECT_NE(manager.GetEditFlexGrid(fgA), nullptr);
    EXPECT_EQ(form.findChildren<SubClassControl*>().size(), 2);
}

TEST_F(EditManager, UnboundManagerAnswersNothingAndDoesNothing)
{
    manager.InitClass(nullptr);
    EXPECT_FALSE(manager.IsBound());
    EXPECT_EQ(manager.GetEditFlexGrid(fgA), nullptr);
    EXPECT_EQ(manager.FindEditFlexGrid(fgA), nullptr);
    EXPECT_EQ(manager.ActiveControl(), nullptr);
    EXPECT_EQ(manager.ActiveEditFlexGrid(), nullptr);
    manager.FlexGridsEventLock();
    manager.FlexGridsEventUnlock();
    manager.FlexGridsSetRedraw(false);
    manager.FlexGridsSetColors(-1, -1, -1, -1, -1, -1, -1);

    // The hooks are gone: F2 reaches the grid again, no focus is reported.
    focusBy(fgA, Qt::OtherFocusReason);
    QTest::keyClick(fgA, Qt::Key_F2);
    settle();
    EXPECT_NE(fgA->EditWindow(), nullptr);
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(EditManager, ControlKinds)
{
    QPlainTextEdit memo;
    QListWidget list;
    QTreeWidget tree;
    const struct {
        const char* what;
        const QWidget* control;
        qint32 kind;
    } cases[] = {
        {"none", nullptr, 0},
        {"text box", txtName, 1},
        {"multi-line text box", &memo, 1},
        {"editable combo box", cboEdit, 1},
        {"drop-down list", cboList, 0},
        {"spin box", spin, 1},
        {"check box", chk, 0},
        {"button", cmd, 0},
        {"list box", &list, 0},
        {"tree", &tree, 0},
        {"grid", fgA, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsEditManager::GetControlType(c.control), c.kind) << c.what;
}

TEST_F(EditManager, FocusFollowsTheActiveControlAndItsGridWrapper)
{
    focusBy(fgA, Qt::TabFocusReason);
    EXPECT_EQ(take(), (QStringList{"SetFocus fgA key", "ActiveControlChenged fgA", "ChengeEditMenu"}));
    EXPECT_EQ(manager.ActiveControl(), fgA);
    EXPECT_EQ(manager.ActiveControlType(), 2);
    EXPECT_EQ(manager.ActiveEditFlexGrid(), manager.GetEditFlexGrid(fgA));

    // The edit field of a combo box and of a spin box count as the box,
    // and their focus arrival is reported once.
    focusBy(cboEdit, Qt::TabFocusReason);
    EXPECT_EQ(manager.ActiveControl(), cboEdit);
    EXPECT_EQ(manager.ActiveControlType(), 1);
    EXPECT_EQ(manager.ActiveEditFlexGrid(), nullptr);
    EXPECT_EQ(take().filter(QStringLiteral("SetFocus")), QStringList{"SetFocus cboEdit key"});
    focusBy(spin, Qt::TabFocusReason);
    EXPECT_EQ(manager.ActiveControl(), spin);
    EXPECT_EQ(take().filter(QStringLiteral("SetFocus")), QStringList{"SetFocus spnCount key"});

    // A click reports a mouse activation.
    clickInto(txtName);
    EXPECT_EQ(take(), (QStringList{"SetFocus txtName mouse", "ActiveControlChenged txtName", "ChengeEditMenu"}));
    EXPECT_EQ(manager.ActiveControlType(), 1);

    // An open cell editor belongs to its grid: the active control stays the
    // grid, and the editor's own focus arrival is reported.
    focusBy(fgB, Qt::TabFocusReason);
    take();
    manager.GetEditFlexGrid(fgB)->EditCell();
    settle();
    ASSERT_NE(fgB->EditWindow(), nullptr);
    EXPECT_EQ(manager.ActiveControl(), fgB);
    const QStringList e = take();
    EXPECT_TRUE(e.contains("FlexGridEditMode fgB on")) << e.join(" / ").toStdString();
    EXPECT_FALSE(e.contains("ActiveControlChenged fgB")) << e.join(" / ").toStdString();
}

TEST_F(EditManager, EventsOfTheActiveGridOnlyArePassedOn)
{
    bool cancelNext = false;
    QObject::connect(&manager, &clsEditManager::FlexGridBeforeInsertRows,
                     [&](FlexGrid*, int, int, bool& Cancel) { Cancel = cancelNext; });
    clsEditFlexGrid* a = manager.GetEditFlexGrid(fgA);
    a->setHeaderClickSelect(2);

    focusBy(fgA, Qt::OtherFocusReason);
    take();
    ASSERT_TRUE(a->InsertRows(1));
    EXPECT_TRUE(take().contains("FlexGridAfterInsertRows fgA 1 1"));

    // The window's cancel reaches the wrapper's operation.
    const int rows = fgA->Rows();
    cancelNext = true;
    EXPECT_FALSE(a->InsertRows(1));
    EXPECT_EQ(fgA->Rows(), rows);
    cancelNext = false;

    // Once the focus has moved to a text box, the grid's events stay with it.
    focusBy(txtName, Qt::OtherFocusReason);
    take();
    ASSERT_TRUE(a->InsertRows(1));
    EXPECT_FALSE(take().join(' ').contains("FlexGridAfterInsertRows"));
    EXPECT_EQ(manager.ActiveEditFlexGrid(), nullptr);
}

TEST_F(EditManager, RefreshRunsOnlyWhileTheWindowIsActive)
{
    focusBy(txtName, Qt::OtherFocusReason);
    take();
    manager.EditMenuRefresh();
    EXPECT_EQ(take(), QStringList{"ChengeEditMenu"});

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    take();
    manager.EditMenuRefresh();
    EXPECT_TRUE(take().isEmpty());
    EXPECT_EQ(manager.ActiveControl(), txtName) << "an inactive window keeps its active control";
}

TEST(EditManagerPages, OnlyTheActivePageOfAnMdiAreaRefreshes)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    QWidget* pages[2];
    clsEditManager managers[2];
    int refreshes[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        pages[i] = new QWidget;
        new QLineEdit(pages[i]);
        area->addSubWindow(pages[i]);
        managers[i].InitClass(pages[i]);
        QObject::connect(&managers[i], &clsEditManager::ChengeEditMenu, [&refreshes, i] { ++refreshes[i]; });
    }
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(pages[1]->parentWidget()));
    QCoreApplication::processEvents();

    refreshes[0] = refreshes[1] = 0;
    managers[0].EditMenuRefresh();
    managers[1].EditMenuRefresh();
    EXPECT_EQ(refreshes[0], 0);
    EXPECT_EQ(refreshes[1], 1);
}

TEST_F(EditManager, TabSelectsTheWholeTextAClickDoesNot)
{
    txtName->setText(QStringLiteral("Room 101"));
    txtName->setCursorPosition(0);
    focusBy(txtName, Qt::OtherFocusReason);
    EXPECT_EQ(txtName->selectedText(), QStringLiteral("Room 101")) << "focus by the program";

    focusBy(cmd, Qt::OtherFocusReason);
    EXPECT_TRUE(txtName->selectedText().isEmpty()) << "leaving collapses the selection";
    EXPECT_EQ(txtName->cursorPosition(), 0);

    clickInto(txtName);
    EXPECT_TRUE(txtName->selectedText().isEmpty()) << "focus by a click";

    // An excluded box keeps its caret, also when tabbed into.
    manager.AutoSelectExcludeAdd(txtName);
    focusBy(cmd, Qt::OtherFocusReason);
    txtName->setCursorPosition(3);
    focusBy(txtName, Qt::TabFocusReason);
    EXPECT_TRUE(txtName->selectedText().isEmpty());
    EXPECT_EQ(txtName->cursorPosition(), 3);
}

TEST_F(EditManager, NumericTextBoxDropsSeparatorsWhileFocusedAndIsFormattedOnExit)
{
    const struct {
        const char* shown;
        const char* focused;
        const char* typed; // replaces the text while focused; nullptr keeps it
        const char* after;
    } cases[] = {
        {"1,234.5", "1234.5", nullptr, "1,234.5"},
        {"", "", nullptr, ""},
        {"0.0", "0.0", "1234.56", "1,234.6"},
        // Refused: the box gets back what it had.
        {"0.0", "0.0", "98765.43", "0.0"},
        {"1,000.0", "1000.0", "-3", "1,000.0"},
        // A comma that groups no thousands is no separator: it stays, and
        // leaving refuses the text (the box shows the leading number of the
        // text it had) instead of reading 25 or 12345.
        {"2,5", "2,5", nullptr, "2.0"},
        {"1,2345", "1,2345", nullptr, "1.0"},
        {"12,345,6", "12,345,6", nullptr, "12.0"},
    };
    for (const auto& c : cases) {
        txtNumber->setText(QString::fromUtf8(c.shown));
        focusBy(txtNumber, Qt::TabFocusReason);
        EXPECT_EQ(txtNumber->text(), QString::fromUtf8(c.focused)) << c.shown;
        if (c.typed)
            txtNumber->setText(QString::fromUtf8(c.typed));
        focusBy(cmd, Qt::TabFocusReason);
        EXPECT_EQ(txtNumber->text(), QString::fromUtf8(c.after)) << c.shown;
    }
    // A plain box keeps its text both ways.
    txtName->setText(QStringLiteral("1,234"));
    focusBy(txtName, Qt::TabFocusReason);
    focusBy(cmd, Qt::TabFocusReason);
    EXPECT_EQ(txtName->text(), QStringLiteral("1,234"));
}

// A number box refuses, when it loses the focus, a text that is no number it
// can hold (pasted letters, a decimal comma): it gets back the text it had
// and the notice quotes the text; the next accepted entry clears the notice.
TEST_F(EditManager, NumericTextBoxRefusesSlipsAndTheNextEntryClearsTheNotice)
{
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    txtNumber->setText(QStringLiteral("2.5"));
    for (const char* slip : {"abc", "2,5"}) {
        focusBy(txtNumber, Qt::TabFocusReason);
        txtNumber->selectAll();
        setClipboard(QString::fromUtf8(slip));
        QTest::keyClick(txtNumber, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(txtNumber->text(), QString::fromUtf8(slip));
        focusBy(cmd, Qt::TabFocusReason);
        EXPECT_EQ(txtNumber->text(), QStringLiteral("2.5")) << slip;
        ASSERT_FALSE(notices.isEmpty());
        EXPECT_EQ(notices.last(), QStringLiteral("「%1」は数値ではありません。元の値のままです。").arg(slip));
    }
    focusBy(txtNumber, Qt::TabFocusReason);
    txtNumber->setText(QStringLiteral("1,234.5"));
    focusBy(cmd, Qt::TabFocusReason);
    EXPECT_EQ(txtNumber->text(), QStringLiteral("1,234.5"));
    EXPECT_EQ(notices.last(), QString());
}

// A page that checks a number box while it keeps the focus (before it
// stores) makes the checked text the one a later slip goes back to.
TEST_F(EditManager, ASlipGoesBackToTheTextLastAcceptedWhileTheBoxKeptTheFocus)
{
    txtNumber->setText(QStringLiteral("5.4"));
    focusBy(txtNumber, Qt::TabFocusReason);
    txtNumber->selectAll();
    QTest::keyClicks(txtNumber, QStringLiteral("3.25"));
    EXPECT_TRUE(manager.CheckNumberTextBox(txtNumber));
    EXPECT_EQ(txtNumber->text(), QStringLiteral("3.3"));
    txtNumber->selectAll();
    QTest::keyClicks(txtNumber, QStringLiteral("12abc"));
    EXPECT_FALSE(manager.CheckNumberTextBox(txtNumber));
    EXPECT_EQ(txtNumber->text(), QStringLiteral("3.3"));
}

TEST_F(EditManager, PastedTabsBecomeBlanksAndControlCharactersAreDropped)
{
    const struct {
        const char* before;
        int caret;
        const char* clip;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"", 0, "12\t3\r\n", "12 3", 4},
        {"ab", 1, "x\ty\n", "ax yb", 4},
        {"ab", 2, "plain", "abplain", 7},
    };
    for (const auto& c : cases) {
        txtName->setText(QString::fromUtf8(c.before));
        focusBy(txtName, Qt::OtherFocusReason);
        txtName->setCursorPosition(c.caret);
        setClipboard(QString::fromUtf8(c.clip));
        QTest::keyClick(txtName, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(txtName->text(), QString::fromUtf8(c.after)) << c.clip;
        EXPECT_EQ(txtName->cursorPosition(), c.caretAfter) << c.clip;
    }
}

TEST_F(EditManager, PasteFromTheTextBoxMenuIsFilteredToo)
{
    txtName->clear();
    focusBy(txtName, Qt::OtherFocusReason);
    setClipboard(QStringLiteral("a\tb\r\n"));
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* a : menu->actions())
            if (a->text().endsWith(shortcut)) {
                a->trigger();
                chosen = true;
            }
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), txtName->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(txtName, &menuEvent);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(txtName->text(), QStringLiteral("a b"));
}

TEST_F(EditManager, TextLimitCountsCodePage932Bytes)
{
    EXPECT_EQ(txtShort->maxLength(), 32767) << "the box itself carries no limit";
    focusBy(txtShort, Qt::OtherFocusReason);
    QTest::keyClicks(txtShort, QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(txtShort->text(), QStringLiteral("abcdefghij"));

    // Five full-width characters fill ten bytes; a paste keeps what fits.
    txtShort->clear();
    commit(txtShort, QStringLiteral("あいう"));
    setClipboard(QStringLiteral("えおか"));
    QTest::keyClick(txtShort, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txtShort->text(), QStringLiteral("あいうえお"));

    // A longer text set by the program stays, and may be shortened.
    txtShort->setText(QStringLiteral("0123456789AB"));
    QTest::keyClick(txtShort, Qt::Key_End);
    QTest::keyClick(txtShort, Qt::Key_Backspace);
    EXPECT_EQ(txtShort->text(), QStringLiteral("0123456789A"));
    QTest::keyClicks(txtShort, QStringLiteral("Z"));
    EXPECT_EQ(txtShort->text(), QStringLiteral("0123456789A"));
}

// Enters Text into the text cell (1, 1) of Grid, which holds "old" first:
// by Route into the cell's editor (a paste replaces the editor's whole
// text), or, without a route, pasted onto the selected cell. An edit the
// entry opened ends with Return, after BeforeReturn has looked at it.
// The route of an entry loop's step: the four routes into an editor, then
// a paste onto the selected cell (none).
std::optional<UserEntry::Route> routeOf(int Step)
{
    return Step < int(std::size(UserEntry::TextRoutes)) ? std::optional(UserEntry::TextRoutes[Step]) : std::nullopt;
}

void enterIntoCell(FlexGrid* Grid, clsEditFlexGrid* Cells, std::optional<UserEntry::Route> Route, const QString& Text,
                   const std::function<void()>& BeforeReturn = {})
{
    Cells->SetCellText(1, 1, QStringLiteral("old"));
    Grid->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    Grid->Select(1, 1);
    if (!Route) {
        QGuiApplication::clipboard()->setText(Text);
        QApplication::processEvents();
        Cells->Paste();
        return;
    }
    if (*Route == UserEntry::Route::Paste) {
        Cells->EditCell();
        auto* editor = qobject_cast<QLineEdit*>(Grid->EditWindow());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
    }
    UserEntry::Enter(Grid, *Route, Text);
    ASSERT_NE(Grid->EditWindow(), nullptr);
    if (BeforeReturn)
        BeforeReturn();
    QTest::keyClick(UserEntry::KeyTarget(Grid), Qt::Key_Return);
}

// A text box and a text cell of the window take an entry by one rule,
// whether it is typed, committed by an input method or pasted (into the box,
// into the open cell editor or onto the cell): a character the document
// holds as its twin is entered as the twin at once, an entry holding a
// character the document cannot hold at all is refused whole and the box or
// cell keeps its text, and the status bar says which characters (a paste
// onto the cell in the paste's word). Typed key by key, each key is an
// entry of its own. A box for texts the document never holds takes any.
TEST_F(EditManager, CharactersTheDocumentCannotHoldAreTwinnedOrRefusedWithAWord)
{
    ScriptedMessageBox box;
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    const QString unheld = QStringLiteral("は保存できない文字のため入力できません。");
    const struct {
        const char* typed;
        const char* taken; // nullptr: refused whole
        std::vector<const char*> named; // what the status bar says of the characters
        const char* byKeys; // what keys leave (each key taken or refused on its own); nullptr: no keys
    } cases[] = {
        {"A🏢B", nullptr, {"「🏢」"}, nullptr},
        {"𠮷野家", nullptr, {"「𠮷」"}, nullptr},
        {"e\u0301", nullptr, {"「U+0301」"}, "e"},
        {"\u202Eabc", nullptr, {"「U+202E」"}, nullptr}, // a format character has no key
        {"¥100‾", "￥100￣", {"「¥」を「￥」に", "「‾」を「￣」に"}, "￥100￣"},
        {"€5", nullptr, {"「€」（U+20AC 記号）"}, "5"},
        {"8〜18時 −5", "8～18時 －5", {"「〜」を「～」に", "「−」を「－」に"}, "8～18時 －5"},
        {"¢£¬‖—", "￠￡￢∥―", {"「¢」を「￠」に", "「—」を「―」に"}, "￠￡￢∥―"},
        {"～－①髙", "～－①髙", {}, "～－①髙"},
    };
    clsEditFlexGrid* cells = manager.GetEditFlexGrid(fgA);
    const int OntoTheCell = int(std::size(UserEntry::TextRoutes));
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        for (int route = 0; route <= OntoTheCell; ++route) {
            const bool keys = route == 0;
            if (keys && !c.byKeys)
                continue;
            const std::string where = std::string(c.typed) + " by "
                + (route == OntoTheCell ? "paste onto the cell" : UserEntry::RouteName(UserEntry::TextRoutes[route]));
            // The text the entry leaves: keys type into an empty box or a
            // new editor, the rest replace the whole text "old".
            const QString old = keys ? QString() : QStringLiteral("old");
            const QString kept = keys ? QString::fromUtf8(c.byKeys) : c.taken ? QString::fromUtf8(c.taken) : old;
            auto told = [&] {
                const QString all = notices.join(QLatin1Char('|'));
                if (c.named.empty())
                    return all.isEmpty();
                for (const char* named : c.named)
                    if (!all.contains(QString::fromUtf8(named)))
                        return false;
                return c.taken || all.contains(unheld);
            };

            // The text box.
            if (route != OntoTheCell) {
                typeAfresh(txtName, old);
                focusBy(txtName, Qt::OtherFocusReason);
                notices.clear();
                UserEntry::Enter(txtName, UserEntry::TextRoutes[route], typed);
                EXPECT_EQ(txtName->text(), kept) << "box, " << where;
                EXPECT_TRUE(told()) << "box, " << where << ": " << notices.join('|').toStdString();
            }

            // A text cell of a grid. A paste onto it that the cell refuses
            // names the value in the paste's word.
            notices.clear();
            const auto boxes = box.Messages().size();
            {
                SCOPED_TRACE(where);
                enterIntoCell(fgA, cells, routeOf(route), typed, [&] {
                    EXPECT_EQ(fgA->EditText(), keys ? kept : c.taken ? kept : QStringLiteral("old"))
                        << "editor, " << where;
                });
            }
            EXPECT_EQ(fgA->TextMatrix(1, 1), keys ? kept : c.taken ? kept : QStringLiteral("old")) << "cell, " << where;
            if (route == OntoTheCell && !c.taken) {
                ASSERT_EQ(box.Messages().size(), boxes + 1) << where;
                for (const char* named : c.named)
                    EXPECT_TRUE(box.Messages().last().prompt.contains(QString::fromUtf8(named))) << where;
                EXPECT_TRUE(box.Messages().last().prompt.contains(QString::fromUtf8("は保存できない文字のため、貼り付ける 1 行目")))
                    << where << ": " << box.Messages().last().prompt.toStdString();
                EXPECT_FALSE(notices.join('|').contains(unheld)) << where;
                continue;
            }
            EXPECT_EQ(box.Messages().size(), boxes) << where;
            // The word stays in the status bar when the edit ends.
            EXPECT_TRUE(told()) << "cell, " << where << ": " << notices.join('|').toStdString();
            if (!c.named.empty()) {
                EXPECT_FALSE(notices.isEmpty() || notices.last().isEmpty())
                    << "the word stays when the edit ends; cell, " << where;
            }
        }
    }

    manager.AnyTextAdd(txtName);
    txtName->clear();
    focusBy(txtName, Qt::OtherFocusReason);
    commit(txtName, QStringLiteral("🏢〜"));
    EXPECT_EQ(txtName->text(), QStringLiteral("🏢〜"));
}

// A text one byte longer than its field is cut at the field's bytes with a
// word, by every route into a box and a cell (an input method's commit onto
// the selected cell too): never emptied, never dropped.
TEST_F(EditManager, ATextLongerThanItsFieldIsCutAtItsBytesWithAWordOnEveryRoute)
{
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    const QString word = QStringLiteral("入力できるのは %1 バイトまでのため、超えた部分を切り捨てました。");
    clsEditFlexGrid* cells = manager.GetEditFlexGrid(fgA);
    const int OntoTheCell = int(std::size(UserEntry::TextRoutes));
    for (const QChar unit : {QChar(u'a'), QChar(u'長')}) {
        const int width = unit.unicode() < 128 ? 1 : 2;
        for (int route = 0; route <= OntoTheCell; ++route) {
            const std::string where = std::string(unit == u'a' ? "ASCII" : "kanji") + " by "
                + (route == OntoTheCell ? "paste onto the cell" : UserEntry::RouteName(UserEntry::TextRoutes[route]));

            // The ten-byte box.
            if (route != OntoTheCell) {
                typeAfresh(txtShort, QStringLiteral("old"));
                focusBy(txtShort, Qt::OtherFocusReason);
                notices.clear();
                UserEntry::Enter(txtShort, UserEntry::TextRoutes[route], QString(10 / width + 1, unit));
                EXPECT_EQ(txtShort->text(), QString(10 / width, unit)) << "box, " << where;
                EXPECT_TRUE(notices.contains(word.arg(10))) << "box, " << where;
            }

            // A text cell of 255 bytes.
            notices.clear();
            {
                SCOPED_TRACE(where);
                enterIntoCell(fgA, cells, routeOf(route), QString(256 / width, unit));
            }
            EXPECT_EQ(fgA->TextMatrix(1, 1), QString(255 / width, unit)) << "cell, " << where;
            EXPECT_TRUE(notices.contains(word.arg(255))) << "cell, " << where;
            EXPECT_EQ(notices.isEmpty() ? QString() : notices.last(), word.arg(255))
                << "the word stays when the edit ends; cell, " << where;
        }
    }
}

// A box and a text cell hold one line. Whatever route an entry takes (an
// input method's commit, a composition then its commit, a paste into the
// box or the cell's editor), a line break inside it becomes a blank, one at
// either end is dropped, a tab becomes a blank and NUL is dropped, with a
// word; an entry of line breaks alone is refused and the text stays. Keys
// cannot type these: Enter and Tab are keys of their own. A paste onto the
// selected cell reads tabs and line breaks as the borders of cells, and
// takes each cell's text by the same rule.
TEST_F(EditManager, LineBreaksTabsAndControlCharactersAreTakenByOneRuleOnEveryRoute)
{
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    const struct {
        QString entered;
        QString kept;
        QString word;
    } cases[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral("a b"), QStringLiteral("「改行」を「空白」に置き換えて入力しました。")},
        {QStringLiteral("a\nb"), QStringLiteral("a b"), QStringLiteral("「改行」を「空白」に置き換えて入力しました。")},
        {QStringLiteral("\r\nab\r\n"), QStringLiteral("ab"), QStringLiteral("前後の改行を取り除いて入力しました。")},
        {QStringLiteral("a\tb"), QStringLiteral("a b"), QStringLiteral("「タブ」を「空白」に置き換えて入力しました。")},
        {QString::fromUtf16(u"a\0b", 3), QStringLiteral("ab"),
         QStringLiteral("「U+0000」（制御文字）を取り除いて入力しました。")},
        {QStringLiteral("\r\n"), QStringLiteral("old"),
         QStringLiteral("入力されたのが改行や制御文字だけのため、元の文字列のままです。")},
    };
    clsEditFlexGrid* cells = manager.GetEditFlexGrid(fgA);
    const int OntoTheCell = int(std::size(UserEntry::TextRoutes));
    for (const auto& c : cases)
        for (int route = 1; route <= OntoTheCell; ++route) {
            const bool onto = route == OntoTheCell;
            if (onto && (c.entered.contains(QLatin1Char('\t')) || c.entered.contains(QLatin1Char('\n'))))
                continue;
            const std::string where = c.word.toStdString() + " by "
                + (onto ? "paste onto the cell" : UserEntry::RouteName(UserEntry::TextRoutes[route]));
            if (!onto) {
                typeAfresh(txtName, QStringLiteral("old"));
                focusBy(txtName, Qt::OtherFocusReason);
                notices.clear();
                UserEntry::Enter(txtName, UserEntry::TextRoutes[route], c.entered);
                EXPECT_EQ(txtName->text(), c.kept) << "box, " << where;
                EXPECT_TRUE(notices.contains(c.word)) << "box, " << where << ": " << notices.join('|').toStdString();
            }
            notices.clear();
            {
                SCOPED_TRACE(where);
                enterIntoCell(fgA, cells, routeOf(route), c.entered);
            }
            EXPECT_EQ(fgA->EditWindow(), nullptr) << where;
            EXPECT_EQ(fgA->TextMatrix(1, 1), c.kept) << "cell, " << where;
            EXPECT_TRUE(notices.contains(c.word)) << "cell, " << where << ": " << notices.join('|').toStdString();
        }
}

// A key refused with its word leaves the box or the cell's editor its text
// with the selection it was typed over, so that the keys after it replace
// the selection as they would have: typing "€1,000" over a whole name gives
// "1,000", never the name with "1,000" appended.
TEST_F(EditManager, ARefusedKeyKeepsTheSelectionItWasTypedOver)
{
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    const QString name = QStringLiteral("E-01 庇 600");
    const QString euro = QStringLiteral("「€」（U+20AC 記号）は保存できない文字のため入力できません。");

    focusBy(txtName, Qt::OtherFocusReason);
    QTest::keyClick(txtName, Qt::Key_A, Qt::ControlModifier);
    UserEntry::TypeKeys(txtName, name);
    focusBy(cmd, Qt::TabFocusReason);
    focusBy(txtName, Qt::TabFocusReason);
    ASSERT_EQ(txtName->selectedText(), name);
    notices.clear();
    UserEntry::TypeKeys(txtName, QStringLiteral("€"));
    EXPECT_EQ(txtName->text(), name);
    EXPECT_EQ(txtName->selectedText(), name);
    EXPECT_TRUE(notices.contains(euro)) << notices.join('|').toStdString();
    UserEntry::TypeKeys(txtName, QStringLiteral("1,000"));
    EXPECT_EQ(txtName->text(), QStringLiteral("1,000"));

    // A part selected inside the text, then the yen sign, entered as ￥.
    txtName->setSelection(1, 1);
    UserEntry::TypeKeys(txtName, QStringLiteral("€"));
    EXPECT_EQ(txtName->text(), QStringLiteral("1,000"));
    EXPECT_EQ(txtName->selectedText(), QStringLiteral(","));
    txtName->selectAll();
    UserEntry::TypeKeys(txtName, QStringLiteral("¥1,000"));
    EXPECT_EQ(txtName->text(), QStringLiteral("￥1,000"));

    // The cell's editor, opened on its text, selected whole.
    clsEditFlexGrid* cells = manager.GetEditFlexGrid(fgA);
    cells->SetCellText(1, 1, name);
    focusBy(fgA, Qt::OtherFocusReason);
    fgA->Select(1, 1);
    cells->EditCell();
    auto* editor = qobject_cast<QLineEdit*>(fgA->EditWindow());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    UserEntry::TypeKeys(fgA, QStringLiteral("€"));
    EXPECT_EQ(editor->selectedText(), name);
    UserEntry::TypeKeys(fgA, QStringLiteral("1,000"));
    QTest::keyClick(UserEntry::KeyTarget(fgA), Qt::Key_Return);
    EXPECT_EQ(fgA->TextMatrix(1, 1), QStringLiteral("1,000"));
}

// Typed key by key, each twin is an edit of its own; the word after the
// last one names every twin of the entry, in the box and in a cell.
TEST_F(EditManager, TheWordAfterTypedTwinsNamesThemAll)
{
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    const QString typed = QStringLiteral("8〜18時 −5");
    const QString word = QStringLiteral("「〜」を「～」に、「−」を「－」に置き換えて入力しました。");

    typeAfresh(txtName, QString());
    focusBy(txtName, Qt::OtherFocusReason);
    notices.clear();
    UserEntry::TypeKeys(txtName, typed);
    EXPECT_EQ(txtName->text(), QStringLiteral("8～18時 －5"));
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(notices.last(), word);

    // A new entry into the box names its own twins only.
    focusBy(cmd, Qt::OtherFocusReason);
    focusBy(txtName, Qt::OtherFocusReason);
    UserEntry::TypeKeys(txtName, QStringLiteral("〜"));
    EXPECT_EQ(notices.last(), QStringLiteral("「〜」を「～」に置き換えて入力しました。"));

    notices.clear();
    enterIntoCell(fgA, manager.GetEditFlexGrid(fgA), UserEntry::Route::Keys, typed);
    EXPECT_EQ(fgA->TextMatrix(1, 1), QStringLiteral("8～18時 －5"));
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(notices.last(), word);
}

// A window's rule meets each value a paste by Ctrl+V writes onto its grid
// as it meets a typed one (its cell change puts a refused value back and
// says why). A value it refuses, in a list cell as in a text cell, is named
// with its reason in the paste's word as the paste gave it (「x〜」, not
// the twin its cell took), not in the status bar; what the
// text rule said of a value the window then refused (a character entered
// as its twin) is not said, for nothing was entered; a word that refuses
// nothing (a value bounded to its range) is said, the value written.
TEST_F(EditManager, AWindowsRuleOnPastedValuesIsToldAsTheValuesFared)
{
    ScriptedMessageBox box;
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    PasteShortcut paste(&form, &manager);
    clsEditFlexGrid* cells = manager.GetEditFlexGrid(fgA);
    fgA->setColComboList(1, QStringLiteral("a|b|c"));
    cells->setColNumberFormat(3, QStringLiteral("#,##0"));
    const EntryRuling bound =
        EntryRuling::Bounded(QStringLiteral("上限"), QStringLiteral("0～100"), QStringLiteral("150"), QStringLiteral("100"));
    QObject::connect(fgA, &FlexGrid::CellChanged, [&](int r, int c) {
        if (!cells->EventEnabled())
            return;
        const QString text = fgA->TextMatrix(r, c);
        QString back;
        EntryRuling word;
        if (c == 1 && text == QStringLiteral("b")) {
            back = QStringLiteral("a");
            word = EntryRuling::NoSuchItem(text, QStringLiteral("区分"));
        } else if (c == 2 && text.contains(u'～')) {
            back = QStringLiteral("old");
            word = EntryRuling::NoSuchItem(text, QStringLiteral("名前"));
        } else if (c == 3 && text.toInt() > 100) {
            back = QStringLiteral("100");
            word = bound;
        } else {
            return;
        }
        cells->EventLock();
        fgA->setTextMatrix(r, c, back);
        cells->EventUnlock();
        manager.EntryNotice(word);
    });
    cells->EventLock();
    fgA->setTextMatrix(1, 1, QStringLiteral("a"));
    fgA->setTextMatrix(1, 2, QStringLiteral("old"));
    fgA->setTextMatrix(1, 3, QStringLiteral("5"));
    cells->EventUnlock();
    setClipboard(QStringLiteral("b\tx〜\t150"));
    focusBy(fgA, Qt::OtherFocusReason);
    fgA->Select(1, 1);
    manager.EditMenuRefresh();
    notices.clear();
    box.Answer({MessageBoxService::OK});
    QTest::keyClick(fgA, Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ((QStringList{fgA->TextMatrix(1, 1), fgA->TextMatrix(1, 2), fgA->TextMatrix(1, 3)}),
              (QStringList{QStringLiteral("a"), QStringLiteral("old"), QStringLiteral("100")}));
    ASSERT_EQ(box.Messages().size(), 1);
    const QString word = box.Messages().first().prompt;
    for (const QString& named : {QStringLiteral("その区分はなく（「b」）"), QStringLiteral("その名前はないため（「x〜」）"),
                                 QStringLiteral("貼り付ける 1 行目の 1、2 番目の値は貼り付けていません。")})
        EXPECT_TRUE(word.contains(named)) << named.toStdString() << " in: " << word.toStdString();
    const QString said = notices.join(QLatin1Char('|'));
    EXPECT_FALSE(said.contains(QStringLiteral("元の値のまま"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("置き換えて入力しました"))) << said.toStdString();
    EXPECT_TRUE(notices.contains(bound.Message()) || word.contains(QStringLiteral("150"))) << said.toStdString();
}

// A window's rule that takes a value as given says so with a ruling of no
// kind, on a pasted value as on a typed one: that is no word the paste
// takes, and the status line hears from the rule what it hears after the
// same value typed and committed with Enter.
TEST_F(EditManager, AValueTheWindowTakesAsGivenIsToldAlikeOnBothRoads)
{
    ScriptedMessageBox box;
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    PasteShortcut paste(&form, &manager);
    QObject::connect(fgA, &FlexGrid::AfterEdit, [&](int, int) { manager.EntryNotice(EntryRuling()); });
    focusBy(fgA, Qt::OtherFocusReason);

    TypeByKeys(fgA, 1, 1, QStringLiteral("50"));
    ASSERT_EQ(fgA->TextMatrix(1, 1), QStringLiteral("50"));
    const QStringList typed = notices;
    ASSERT_FALSE(typed.isEmpty()) << "the rule's word on the typed value";

    notices.clear();
    EXPECT_EQ(PasteByKeys(fgA, 2, 1, QStringLiteral("60"), box), QStringList()) << "a value taken as given is not named";
    EXPECT_EQ(fgA->TextMatrix(2, 1), QStringLiteral("60"));
    EXPECT_EQ(notices, typed);
}

// Ctrl+V on a locked cell, where the Edit menu greys 貼り付け: the grid
// gets the key, pastes nothing and the status bar says why, also while the
// item is not yet greyed. On whole rows selected from a locked
// cell the Edit menu's paste is offered: Ctrl+V pastes there, the locked
// cell keeping its text, with no word of the lock.
TEST_F(EditManager, CtrlVOnALockedCellSaysWhyAndOnSelectedRowsPastes)
{
    ScriptedMessageBox box;
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    PasteShortcut paste(&form, &manager);
    clsEditFlexGrid* cells = manager.GetEditFlexGrid(fgA);
    cells->setHeaderClickSelect(2);
    fgA->setTextMatrix(0, 1, QStringLiteral("幅"));
    cells->EventLock();
    for (int c = 1; c <= 3; ++c)
        fgA->setTextMatrix(1, c, QStringLiteral("old"));
    cells->EventUnlock();
    cells->setCellLocked(1, 1, true);
    setClipboard(QStringLiteral("x\ty\tz"));
    focusBy(fgA, Qt::OtherFocusReason);
    const QString word = QStringLiteral("幅はこの行では入力できないため、貼り付けていません。");

    fgA->Select(1, 1);
    manager.EditMenuRefresh();
    ASSERT_FALSE(paste.Action().isEnabled());
    box.Answer({MessageBoxService::OK});
    QTest::keyClick(fgA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(notices.contains(word)) << notices.join(u'|').toStdString();
    EXPECT_EQ(fgA->TextMatrix(1, 2), QStringLiteral("old"));
    EXPECT_EQ(box.Messages().size(), 0);
    // The same where the item, not refreshed since the cursor came from a
    // cell that takes the paste, still offers it: the key is the grid's.
    notices.clear();
    fgA->Select(1, 2);
    manager.EditMenuRefresh();
    ASSERT_TRUE(paste.Action().isEnabled());
    fgA->Select(1, 1);
    QTest::keyClick(fgA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(notices.contains(word)) << notices.join(u'|').toStdString();
    EXPECT_EQ(fgA->TextMatrix(1, 2), QStringLiteral("old"));
    EXPECT_EQ(box.Messages().size(), 0);

    notices.clear();
    fgA->Select(1, 1, 1, fgA->Cols() - 1);
    manager.EditMenuRefresh();
    ASSERT_TRUE(paste.Action().isEnabled());
    QTest::keyClick(fgA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(notices.contains(word)) << notices.join(u'|').toStdString();
    EXPECT_EQ((QStringList{fgA->TextMatrix(1, 1), fgA->TextMatrix(1, 2), fgA->TextMatrix(1, 3)}),
              (QStringList{QStringLiteral("old"), QStringLiteral("y"), QStringLiteral("z")}));
}

// An input method that composes over a selected text takes the selection
// away when the composition starts; a commit refused at its end gives the
// box or the cell back the text it had, a commit taken replaces it.
TEST_F(EditManager, ARefusedCompositionLeavesTheTextItWasToReplace)
{
    auto compose = [](QWidget* w, const QString& preedit, const QString& committed) {
        QInputMethodEvent e(preedit, {});
        e.setCommitString(committed);
        QCoreApplication::sendEvent(w, &e);
    };
    clsEditFlexGrid* cells = manager.GetEditFlexGrid(fgA);
    const struct {
        const char* committed;
        const char* kept;
    } cases[] = {{"🏢", "old"}, {"〜", "～"}};
    for (const auto& c : cases) {
        typeAfresh(txtName, QStringLiteral("old"));
        focusBy(txtName, Qt::OtherFocusReason);
        compose(txtName, QStringLiteral("びる"), QString());
        compose(txtName, QString(), QString::fromUtf8(c.committed));
        EXPECT_EQ(txtName->text(), QString::fromUtf8(c.kept)) << "box, " << c.committed;

        cells->SetCellText(1, 1, QStringLiteral("old"));
        focusBy(fgA, Qt::OtherFocusReason);
        fgA->Select(1, 1);
        compose(fgA, QStringLiteral("びる"), QString());
        ASSERT_NE(fgA->EditWindow(), nullptr) << c.committed;
        compose(UserEntry::KeyTarget(fgA), QString(), QString::fromUtf8(c.committed));
        QTest::keyClick(UserEntry::KeyTarget(fgA), Qt::Key_Return);
        EXPECT_EQ(fgA->TextMatrix(1, 1), QString::fromUtf8(c.kept)) << "cell, " << c.committed;
    }
}

TEST_F(EditManager, F2NeverStartsCellEditing)
{
    focusBy(fgA, Qt::OtherFocusReason);
    QTest::keyClick(fgA, Qt::Key_F2);
    settle();
    EXPECT_EQ(fgA->EditWindow(), nullptr);
    // Typing still starts an edit.
    QTest::keyClick(fgA, Qt::Key_7);
    settle();
    EXPECT_NE(fgA->EditWindow(), nullptr);
}

TEST_F(EditManager, CompositionOverAGridEditsItsCurrentCellFromEmpty)
{
    fgB->setTextMatrix(1, 1, QStringLiteral("old"));
    focusBy(fgA, Qt::OtherFocusReason);
    ASSERT_EQ(manager.ActiveEditFlexGrid(), manager.GetEditFlexGrid(fgA));

    QInputMethodEvent compose(QStringLiteral("あ"), {});
    QCoreApplication::sendEvent(fgB, &compose);
    EXPECT_EQ(manager.ActiveEditFlexGrid(), manager.GetEditFlexGrid(fgB)) << "before any refresh";
    ASSERT_NE(fgB->EditWindow(), nullptr);
    EXPECT_FALSE(fgB->EditText().contains(QStringLiteral("old")));
}

TEST_F(EditManager, InputMethodStatusReachesTheWrapperOnlyWhileAnEditorIsOpen)
{
    clsEditFlexGrid* a = manager.GetEditFlexGrid(fgA);
    focusBy(fgA, Qt::OtherFocusReason);

    clsEditManager::ImeNotifyEvent on(true);
    QCoreApplication::sendEvent(fgA, &on);
    EXPECT_FALSE(a->ImeOpen()) << "no editor open";

    a->EditCell();
    settle();
    QWidget* editor = fgA->EditWindow();
    ASSERT_NE(editor, nullptr);
    QCoreApplication::sendEvent(editor, &on);
    EXPECT_TRUE(a->ImeOpen());
    clsEditManager::ImeNotifyEvent off(false);
    QCoreApplication::sendEvent(editor, &off);
    EXPECT_FALSE(a->ImeOpen());
}

// After a click on a disabled grid the paste says why that grid took
// nothing, until the user is at a control again: a key other than the paste
// key (also where the focus is on no control), a click on the control that
// kept the focus, the focus moved away and back by Tab or from code, another
// window taken up. Then Ctrl+V pastes into the focused control.
TEST_F(EditManager, TheUserBackAtAControlAfterAClickOnADisabledGridPastesThere)
{
    QStringList notices;
    QObject::connect(&manager, &clsEditManager::EntryNoticeChanged, [&](const QString& m) { notices << m; });
    PasteShortcut paste(&form, &manager);
    const QString word = QStringLiteral("この表は今は入力できないため、貼り付けていません。");
    auto center = [](FlexGrid* g, int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); };
    const struct {
        const char* why;
        QWidget* focus;
        std::function<void()> back;
        std::function<QString()> shown; // where the paste is to land
    } cases[] = {
        {"an arrow key in the grid that kept the focus", fgB, [&] { QTest::keyClick(fgB, Qt::Key_Right); },
         [&] { return fgB->TextMatrix(1, 2); }},
        {"a click on the grid that kept the focus", fgB,
         [&] { WindowClick::Click(fgB->viewport(), center(fgB, 2, 1)); }, [&] { return fgB->TextMatrix(2, 1); }},
        {"Tab away from the box and back", txtName,
         [&] {
             QTest::keyClick(txtName, Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), txtNumber);
             QTest::keyClick(txtNumber, Qt::Key_Backtab, Qt::ShiftModifier);
             ASSERT_EQ(QApplication::focusWidget(), txtName);
         },
         [&] { return txtName->text(); }},
        {"the focus moved from code to another box and back", txtName,
         [&] {
             focusBy(txtNumber, Qt::OtherFocusReason);
             focusBy(txtName, Qt::OtherFocusReason);
         },
         [&] { return txtName->text(); }},
        // The focus on the window itself, no control: a key there is seen
        // by the application-wide watch alone. The paste then has no
        // control to go to, and the disabled grid's word is not said.
        {"a key where the focus is on no control", &form, [&] { QTest::keyClick(&form, Qt::Key_A); }, nullptr},
        {"another window taken up, then this one again", txtName,
         [&] {
             // Asked of the window system, as a click on a window does:
             // no window manager is needed for that.
             QWidget other;
             other.resize(200, 100);
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             form.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
             settle();
             ASSERT_EQ(QApplication::focusWidget(), txtName);
         },
         [&] { return txtName->text(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fgA->setEnabled(true);
        fgB->Select(1, 1);
        txtName->clear();
        focusBy(c.focus, Qt::OtherFocusReason);
        fgA->setEnabled(false);
        setClipboard(QStringLiteral("x"));
        WindowClick::Click(fgA->viewport(), center(fgA, 2, 2));
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        notices.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(notices, QStringList{word}) << "the paste is the disabled grid's";
        if (c.shown) {
            ASSERT_NE(c.shown(), QStringLiteral("x"));
        }

        c.back();
        notices.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(notices.contains(word)) << notices.join(u'|').toStdString();
        if (c.shown) {
            EXPECT_EQ(c.shown(), QStringLiteral("x"));
        }
    }
}

// The manager watches the whole application only while it remembers a
// click on a disabled grid: the grid destroyed, it watches nothing more.
TEST(EditManagerDisabledGrid, TheApplicationWideWatchGoesWithTheGridClicked)
{
    struct WatchCount : clsEditManager {
        int seen = 0;
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            ++seen;
            return clsEditManager::eventFilter(Watched, Event);
        }
    };
    QWidget form;
    form.resize(300, 300);
    auto* layout = new QVBoxLayout(&form);
    auto* box = new QLineEdit(&form);
    auto* grid = new FlexGrid(&form);
    layout->addWidget(box);
    layout->addWidget(grid);
    grid->setRows(4);
    grid->setCols(3);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    WatchCount manager;
    manager.InitClass(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->setFocus();
    grid->setEnabled(false);
    auto watched = [&] {
        manager.seen = 0;
        QEvent nothing(QEvent::User);
        QCoreApplication::sendEvent(&form, &nothing);
        return manager.seen > 0;
    };
    ASSERT_FALSE(watched());
    WindowClick::Click(grid->viewport(), grid->visualRect(grid->model()->index(2, 1)).center());
    ASSERT_TRUE(watched()) << "the click on the disabled grid is remembered";

    delete grid;
    EXPECT_FALSE(watched());
    manager.TermClass();
}

// A text box whose half of the window is hidden while it has the focus, no
// shown control there to take the focus instead, keeps the focus without a
// focus-in anyone could see. The Edit menu's 貼り付け, clicked then with text
// copied, is greyed and pastes nothing into the box the user cannot see.
TEST(EditManagerHiddenControl, ABoxHiddenWithTheFocusTakesNoPasteFromTheEditMenu)
{
    QWidget form;
    form.resize(300, 200);
    auto* layout = new QVBoxLayout(&form);
    auto* half = new QWidget(&form);
    auto* box = new QLineEdit(half);
    (new QVBoxLayout(half))->addWidget(box);
    layout->addWidget(half);
    clsEditManager manager;
    manager.InitClass(&form);
    PasteShortcut paste(&form, &manager);
    QMenu edit;
    auto* item = const_cast<QAction*>(&paste.Action());
    edit.addAction(item);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    WindowClick::Click(box, QPoint(5, box->height() / 2));
    QTest::keyClicks(box, QStringLiteral("abc"));

    half->hide();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box) << "no shown control takes the focus";
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QApplication::processEvents();
    EXPECT_EQ(manager.ActiveControl(), nullptr);
    EXPECT_FALSE(item->isEnabled()) << "貼り付け is greyed";
    edit.popup(form.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QTest::mouseClick(&edit, Qt::LeftButton, {}, edit.actionGeometry(item).center());
    QApplication::processEvents();
    edit.close(); // a greyed item leaves the menu open
    EXPECT_EQ(box->text().toStdString(), "abc");
    manager.TermClass();
}

} // namespace
