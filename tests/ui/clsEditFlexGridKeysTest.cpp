// Keys, Enter moves, edit starts, command flags, event lock, redraw stack and
// data-row budget of the editing wrapper, driven with real key events.
#include "EditGridFixture.h"
#include "EditManagerFixture.h"
#include "support/XKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QAction>
#include <QLineEdit>

#include <functional>

namespace {

using Keys = EditGridFixture;

TEST_F(Keys, EnterMovesInEveryMode)
{
    struct Case {
        int mode;
        QPoint from;
        QPoint to;
        bool moved;
    } cases[] = {
        {1, QPoint(2, 2), QPoint(3, 2), true},
        {1, QPoint(4, 2), QPoint(1, 3), true}, // wraps to the next row
        {1, QPoint(4, 6), QPoint(4, 6), false},
        {2, QPoint(2, 2), QPoint(2, 3), true},
        {2, QPoint(2, 6), QPoint(3, 1), true}, // wraps to the next column
        {2, QPoint(4, 6), QPoint(4, 6), false},
        {3, QPoint(4, 2), QPoint(4, 2), false},
        {4, QPoint(2, 6), QPoint(2, 6), false},
        {0, QPoint(2, 2), QPoint(2, 2), false},
        {7, QPoint(2, 2), QPoint(2, 2), false}, // a mode outside 0-4 does not move (nor hang)
    };
    for (const Case& c : cases) {
        wrapper.setEnterActionMode(c.mode);
        grid->Select(c.from.y(), c.from.x());
        QList<int> advances;
        auto conn = QObject::connect(&wrapper, &clsEditFlexGrid::Advance, [&](int k) { advances << k; });
        key(Qt::Key_Return);
        QObject::disconnect(conn);
        EXPECT_EQ(cursor(), c.to) << "mode " << c.mode;
        EXPECT_EQ(advances, c.moved ? QList<int>{} : QList<int>{13}) << "mode " << c.mode;
    }
}

TEST_F(Keys, EnterSkipsHiddenAndLockedCellsAndCanBeVetoed)
{
    wrapper.setEnterActionMode(4);
    wrapper.setCellLocked(2, 2, 4, 2, true);
    grid->Select(1, 2);
    EXPECT_TRUE(wrapper.EnterAction(false));
    EXPECT_EQ(cursor(), QPoint(2, 5));
    wrapper.setEnterActionSkipLocked(false);
    grid->Select(1, 2);
    EXPECT_TRUE(wrapper.EnterAction(false));
    EXPECT_EQ(cursor(), QPoint(2, 2));

    wrapper.setEnterActionMode(1);
    grid->setColHidden(3, true);
    grid->Select(1, 2);
    wrapper.EnterAction(false);
    EXPECT_EQ(cursor(), QPoint(4, 1));

    // StayFirst on a writable cell selects it again; the events come with the
    // new cell equal to the old one.
    QList<QRect> moves;
    int after = 0;
    bool veto = false;
    QObject::connect(&wrapper, &clsEditFlexGrid::BeforeEnterAction,
                     [&](int r0, int c0, int r1, int c1, bool& cancel) {
                         moves << QRect(QPoint(c0, r0), QPoint(c1, r1));
                         cancel = veto;
                     });
    QObject::connect(&wrapper, &clsEditFlexGrid::AfterEnterAction, [&] { ++after; });
    EXPECT_TRUE(wrapper.EnterAction(true));
    EXPECT_EQ(moves.last(), QRect(QPoint(4, 1), QPoint(4, 1)));
    EXPECT_EQ(after, 1);
    veto = true;
    EXPECT_TRUE(wrapper.EnterAction(false));
    EXPECT_EQ(cursor(), QPoint(4, 1));
    EXPECT_EQ(after, 1);
}

TEST_F(Keys, EnterWhileEditingCommitsAndMoves)
{
    wrapper.setEnterActionMode(2);
    type("42");
    ASSERT_NE(grid->EditWindow(), nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "42");
    EXPECT_EQ(cursor(), QPoint(1, 2));
    EXPECT_TRUE(wrapper.DataChanged());
    EXPECT_TRUE(grid->hasFocus());

    // At the end of the grid the edit is committed and Advance follows.
    QList<int> advances;
    QObject::connect(&wrapper, &clsEditFlexGrid::Advance, [&](int k) { advances << k; });
    grid->Select(DataRows, DataCols);
    type("7");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(DataRows, DataCols), "7");
    EXPECT_EQ(advances, QList<int>{13});
}

TEST_F(Keys, ArrowsAtTheEdgesRaiseAdvance)
{
    QList<int> advances;
    QObject::connect(&wrapper, &clsEditFlexGrid::Advance, [&](int k) { advances << k; });
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    key(Qt::Key_Right); // moves, nothing raised
    grid->Select(DataRows, DataCols);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(advances, (QList<int>{38, 37, 40, 39}));

    // Down in the last row while editing text commits and raises Advance.
    advances.clear();
    type("x");
    key(Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(DataRows, DataCols), "x");
    EXPECT_EQ(advances, QList<int>{40});
}

TEST_F(Keys, CaretStaysInTheEditorAtItsEnds)
{
    type("ab");
    key(Qt::Key_Right); // caret at the end: swallowed, the edit goes on
    ASSERT_NE(grid->EditWindow(), nullptr);
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    ASSERT_NE(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->EditSelStart(), 0);
    key(Qt::Key_Escape);
    EXPECT_EQ(cursor(), QPoint(1, 1));
}

// Under X a key carries its keysym as its native key, and the keysyms of
// "!" to "(" are the numbers of the page, End, Home and arrow keys. In a
// name cell at the grid's top-left corner and a formula cell at its
// bottom-right corner, where an arrow would leave the grid, every printable
// character is text: as the key that starts the edit (a blank starts none
// in a text cell) and inside the editor at its end and its start. No
// character moves the cursor, ends the edit or leaves the grid.
TEST_F(Keys, EveryPrintableCharacterTypedUnderXIsText)
{
    QList<int> advances;
    QObject::connect(&wrapper, &clsEditFlexGrid::Advance, [&](int k) { advances << k; });
    const QPoint cells[] = {QPoint(1, 1), QPoint(DataCols, DataRows)};
    for (const QPoint cell : cells)
        for (QChar c : XKeys::PrintableAscii()) {
            const QString ch(c);
            grid->Select(cell.y(), cell.x());
            advances.clear();
            const QString typed = (c == ' ' ? QString() : ch) + "a" + ch;
            XKeys::Type(grid, ch + "a" + ch);
            XKeys::Press(grid, Qt::Key_Home);
            XKeys::Type(grid, ch);
            ASSERT_NE(grid->EditWindow(), nullptr) << "key " << c.toLatin1();
            EXPECT_EQ(grid->EditText(), ch + typed) << "key " << c.toLatin1();
            EXPECT_EQ(cursor(), cell) << "key " << c.toLatin1();
            EXPECT_TRUE(advances.isEmpty()) << "key " << c.toLatin1() << ": " << advances.size() << " advances";
            XKeys::Press(grid, Qt::Key_Return);
            EXPECT_EQ(grid->TextMatrix(cell.y(), cell.x()), ch + typed) << "key " << c.toLatin1();
        }

    fill({"x|||", "|||", "|||", "|||", "|||", "|||y"});
    grid->Select(DataRows, DataCols);
    XKeys::Type(grid, "(to-tr)*0.4");
    XKeys::Press(grid, Qt::Key_Return);
    grid->Select(1, 1);
    XKeys::Type(grid, "A&B");
    XKeys::Press(grid, Qt::Key_Return);
    EXPECT_EQ(texts(), "A&B|||/|||/|||/|||/|||/|||(to-tr)*0.4");
}

TEST_F(Keys, ListCellsOpenOnEnterAndButtonCellsOnSpace)
{
    grid->setColComboList(2, "#1;one|#2;two");
    grid->setColComboList(3, "...");
    wrapper.InitClass(grid); // "..." columns are remembered at binding
    wrapper.setHeaderClickSelect(2);
    QList<QPoint> buttons;
    QObject::connect(&wrapper, &clsEditFlexGrid::PupupButtonClick, [&](int r, int c) { buttons << QPoint(c, r); });
    QList<bool> modes;
    QObject::connect(&wrapper, &clsEditFlexGrid::EditMode, [&](bool m, QWidget*, QWidget*) { modes << m; });

    grid->Select(1, 2);
    key(Qt::Key_Return);
    auto* combo = qobject_cast<QComboBox*>(grid->EditWindow());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(cursor(), QPoint(2, 1)); // opened instead of moving
    QApplication::processEvents();
    EXPECT_TRUE(grid->ComboDroppedDown());
    combo->hidePopup();
    combo->setCurrentIndex(1);
    key(Qt::Key_Return); // a second Enter commits and moves
    EXPECT_EQ(grid->TextMatrix(1, 2), "2");
    EXPECT_EQ(cursor(), QPoint(3, 1));
    EXPECT_EQ(modes, (QList<bool>{true, false}));

    key(Qt::Key_Space);
    EXPECT_EQ(buttons, QList<QPoint>{QPoint(3, 1)});
    key(Qt::Key_Return); // the grid's own Enter on a button cell
    EXPECT_EQ(buttons.size(), 2);

    // Typing in a text-with-button cell edits its text; the button comes back.
    type("z");
    ASSERT_NE(qobject_cast<QLineEdit*>(grid->EditWindow()), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->ColComboList(3), "");
    grid->Select(2, 2);
    grid->Select(2, 3);
    EXPECT_EQ(grid->ColComboList(3), "...");
    // A button-only cell takes no typing.
    wrapper.setCellButton(2, 4, true);
    wrapper.setCellButtonOnly(2, 4, true);
    grid->Select(2, 4);
    type("q");
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(2, 4), "");
}

// A text cell with a button ("|...") opens its picker by Space, F4 and
// Alt+Down as by its button, unless it is locked; a typed key edits its
// text. The keys come through the window, as from the screen.
TEST_F(Keys, KeysOpenThePickerOfATextCellWithAButton)
{
    grid->setColComboList(2, "|...");
    wrapper.setCellLocked(3, 2, true);
    QList<QPoint> pickers;
    QObject::connect(&wrapper, &clsEditFlexGrid::PupupButtonClick, [&](int r, int c) { pickers << QPoint(c, r); });
    const auto keys = XKeys::PickerStrokes();
    for (const auto& k : keys)
        for (const int row : {1, 3}) {
            pickers.clear();
            grid->setFocus();
            grid->Select(row, 2);
            XKeys::SendToWindow(grid, k.stroke);
            EXPECT_EQ(pickers, row == 1 ? QList<QPoint>{QPoint(2, row)} : QList<QPoint>{}) << k.name << " " << row;
            EXPECT_EQ(grid->EditWindow(), nullptr) << k.name << " " << row;
            EXPECT_EQ(cursor(), QPoint(2, row)) << k.name << " " << row;
        }
    pickers.clear();
    grid->Select(1, 2);
    XKeys::TypeToWindow(grid, QStringLiteral("a"));
    EXPECT_NE(qobject_cast<QLineEdit*>(grid->EditWindow()), nullptr);
    EXPECT_TRUE(pickers.isEmpty());
}

// Enter on a cell that is not being edited, by the cell's kind, with the
// keys coming through the window as from the screen: a choice-only list
// opens its editor with the list dropped down and stays; an editable list
// (a number may be typed there, or its text edited beside its button)
// moves on as a plain cell does; a button cell opens its picker on the
// first Enter, also when it became a button cell by its own attribute
// while the cursor was on it (as a page marks the cells of a row it shows).
TEST_F(Keys, EnterOnACellThatIsNotBeingEditedByItsKind)
{
    grid->setColComboList(2, "#1;one|#2;two");
    grid->setColComboList(3, "|1.00|0.85");
    grid->setColComboList(4, "|...");
    QList<QPoint> pickers;
    QObject::connect(&wrapper, &clsEditFlexGrid::PupupButtonClick, [&](int r, int c) { pickers << QPoint(c, r); });
    const struct {
        QPoint cell;
        QPoint after; // the cursor after Enter
        bool dropped; // an editor with its list dropped down
        bool picker;
        const char* what;
    } cases[] = {
        {QPoint(1, 1), QPoint(2, 1), false, false, "plain text cell"},
        {QPoint(2, 1), QPoint(2, 1), true, false, "choice-only list"},
        {QPoint(3, 1), QPoint(4, 1), false, false, "editable list"},
        {QPoint(4, 1), QPoint(1, 2), false, false, "text with a button in an editable list"},
        {QPoint(1, 2), QPoint(1, 2), false, true, "button-only cell by its attribute"},
        {QPoint(1, 3), QPoint(1, 3), false, true, "text cell with a button by its attribute"},
    };
    for (const auto& c : cases) {
        pickers.clear();
        grid->setFocus();
        grid->Select(c.cell.y(), c.cell.x());
        if (c.picker) {
            wrapper.setCellButton(c.cell.y(), c.cell.x(), true);
            wrapper.setCellButtonOnly(c.cell.y(), c.cell.x(), c.cell.y() == 2);
        }
        XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Return));
        EXPECT_EQ(cursor(), c.after) << c.what;
        EXPECT_EQ(grid->EditWindow() != nullptr, c.dropped) << c.what;
        EXPECT_EQ(grid->ComboDroppedDown(), c.dropped) << c.what;
        EXPECT_EQ(pickers, c.picker ? QList<QPoint>{c.cell} : QList<QPoint>{}) << c.what;
        if (c.dropped) {
            XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Escape));
            XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Escape));
            EXPECT_EQ(grid->EditWindow(), nullptr) << c.what;
        }
    }

    // In the dropped-down list Down highlights an entry; Enter takes it,
    // stores it and moves on at one press.
    grid->setFocus();
    grid->Select(1, 2);
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Return));
    ASSERT_TRUE(grid->ComboDroppedDown());
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Down));
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Return));
    EXPECT_FALSE(grid->ComboDroppedDown());
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 2), "2");
    EXPECT_EQ(cursor(), QPoint(3, 1));
}

// Enter in the open list of a choice-only list cell takes the highlighted
// entry, ends the edit and moves on as Enter does, at one press, however
// the list was opened; at the grid's end it raises Advance. Esc closes the
// list, a second Esc ends the edit, and the cell keeps its entry. The keys
// come through the window, as from the screen.
TEST_F(Keys, EnterInAnOpenChoiceListStoresTheEntryAndMovesOnAtOnePress)
{
    wrapper.setEnterActionMode(1);
    grid->setColComboList(DataCols, "#1;one|#2;two|#3;three");
    QList<int> advances;
    QObject::connect(&wrapper, &clsEditFlexGrid::Advance, [&](int k) { advances << k; });
    const auto send = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        XKeys::Stroke s = XKeys::NamedStroke(k);
        s.Modifiers = m;
        s.State = m.testFlag(Qt::AltModifier) ? 8 : 0;
        XKeys::SendToWindow(grid, s);
    };
    const struct {
        const char* how;
        std::function<void()> open;
    } openers[] = {
        {"Enter", [&] { send(Qt::Key_Return); }},
        {"F4", [&] { send(Qt::Key_F4); }},
        {"Alt+Down", [&] { send(Qt::Key_Down, Qt::AltModifier); }},
        {"button",
         [&] {
             const QRect r = grid->visualRect(grid->model()->index(grid->Row(), DataCols));
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 3, r.center().y()));
             QApplication::processEvents();
         }},
    };
    for (const auto& o : openers)
        for (const int row : {1, DataRows}) {
            const std::string what = std::string(o.how) + ", row " + std::to_string(row);
            grid->setTextMatrix(row, DataCols, "1");
            advances.clear();
            grid->setFocus();
            grid->Select(row, DataCols);
            o.open();
            ASSERT_TRUE(grid->ComboDroppedDown()) << what;
            send(Qt::Key_Down);
            send(Qt::Key_Down);
            send(Qt::Key_Return);
            EXPECT_FALSE(grid->ComboDroppedDown()) << what;
            EXPECT_EQ(grid->EditWindow(), nullptr) << what;
            EXPECT_EQ(grid->TextMatrix(row, DataCols), "3") << what;
            EXPECT_EQ(cursor(), row < DataRows ? QPoint(1, row + 1) : QPoint(DataCols, row)) << what;
            // As vectors: two empty lists of Qt 6.4 compare through a null
            // pointer, which the undefined-behaviour checks refuse.
            EXPECT_EQ(std::vector<int>(advances.cbegin(), advances.cend()),
                      row < DataRows ? std::vector<int>{} : std::vector<int>{13})
                << what;

            grid->setFocus();
            grid->Select(row, DataCols);
            o.open();
            ASSERT_TRUE(grid->ComboDroppedDown()) << what;
            send(Qt::Key_Up);
            send(Qt::Key_Escape);
            EXPECT_FALSE(grid->ComboDroppedDown()) << what;
            ASSERT_NE(grid->EditWindow(), nullptr) << what;
            send(Qt::Key_Escape);
            EXPECT_EQ(grid->EditWindow(), nullptr) << what;
            EXPECT_EQ(grid->TextMatrix(row, DataCols), "3") << what;
            EXPECT_EQ(cursor(), QPoint(DataCols, row)) << what;
        }
}

// A cell with its own list whose entries carry item data (as the design
// page's negative-load cells): whichever entry is chosen, by Enter and the
// arrow keys or by F4 and a click in the list, the cell shows the entry's
// text and its record holds the entry's item data and index. Opened again,
// the list stands on that entry, and Esc leaves the cell and its record as
// they were. The first entry's text begins with a digit, the second's with
// none, so that a cell text read as a number would pick the wrong one.
TEST_F(Keys, ACellsOwnListShowsTheChosenEntrysTextAndKeepsItsItemData)
{
    const QStringList names = {QString::fromUtf8("0 (ゼロ) にする"), QString::fromUtf8("そのまま計算"),
                               QString::fromUtf8("12 時の値")};
    const QList<int> data = {0, 1, 12};
    QStringList entries;
    for (int i = 0; i < names.size(); ++i)
        entries << QStringLiteral("#%1;%2").arg(data.at(i)).arg(names.at(i));
    const int row = 2, col = 2;
    wrapper.setCellComboList(row, col, entries.join('|'));
    const auto send = [&](Qt::Key k) { XKeys::SendToWindow(grid, XKeys::NamedStroke(k)); };
    const struct {
        const char* how;
        std::function<void(int)> choose; // from the first entry
    } routes[] = {
        {"Enter, Down, Enter",
         [&](int i) {
             send(Qt::Key_Return);
             ASSERT_TRUE(grid->ComboDroppedDown());
             for (int n = 0; n < i; ++n)
                 send(Qt::Key_Down);
             send(Qt::Key_Return);
         }},
        {"F4 and a click",
         [&](int i) {
             send(Qt::Key_F4);
             ASSERT_TRUE(grid->ComboDroppedDown());
             auto* combo = qobject_cast<QComboBox*>(grid->EditWindow());
             ASSERT_NE(combo, nullptr);
             QAbstractItemView* view = combo->view();
             const QRect r = view->visualRect(view->model()->index(i, 0));
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
             QApplication::processEvents();
             ASSERT_FALSE(grid->ComboDroppedDown());
             ASSERT_NE(grid->EditWindow(), nullptr);
             send(Qt::Key_Return);
         }},
    };
    for (const auto& route : routes)
        for (int i = 0; i < names.size(); ++i) {
            const std::string what = std::string(route.how) + ", entry " + std::to_string(i);
            wrapper.setCellItemData(row, col, 0);
            ASSERT_EQ(grid->TextMatrix(row, col), names.at(0));
            grid->setFocus();
            grid->Select(row, col);
            route.choose(i);
            EXPECT_EQ(grid->EditWindow(), nullptr) << what;
            EXPECT_EQ(cursor(), QPoint(col + 1, row)) << what;
            EXPECT_EQ(grid->TextMatrix(row, col).toStdString(), names.at(i).toStdString()) << what;
            EXPECT_EQ(grid->DisplayText(row, col).toStdString(), names.at(i).toStdString()) << what;
            EXPECT_EQ(wrapper.CellItemData(row, col), data.at(i)) << what;
            EXPECT_EQ(wrapper.CellListIndex(row, col), i) << what;

            grid->Select(row, col);
            send(Qt::Key_Return);
            ASSERT_NE(grid->EditWindow(), nullptr) << what;
            EXPECT_EQ(grid->ComboIndex(), i) << what;
            send(Qt::Key_Escape);
            send(Qt::Key_Escape);
            EXPECT_EQ(grid->EditWindow(), nullptr) << what;
            EXPECT_EQ(grid->TextMatrix(row, col).toStdString(), names.at(i).toStdString()) << what;
            EXPECT_EQ(wrapper.CellItemData(row, col), data.at(i)) << what;
            EXPECT_EQ(wrapper.CellListIndex(row, col), i) << what;
        }
}

// A number typed into an editable list cell stays whole in its editor and
// is stored when the edit ends; the list stays closed until its button,
// Alt+Down or F4 opens it (an open list has the keyboard, which would take
// the rest of the number), and an entry can still be chosen from it. The
// keys come through the window, as from the screen.
TEST_F(Keys, ATypedNumberStaysWholeInAListCellWhoseListOpensOnlyWhenAsked)
{
    grid->setColComboList(2, "|1.00\tnone|0.85\texposed|0.75\tembedded");
    grid->setColComboList(3, "#1;one|#2;two");
    const struct {
        const char* typed;
        Qt::Key leave;
    } cases[] = {{"0.8", Qt::Key_Return}, {"0.25", Qt::Key_Tab}, {".75", Qt::Key_Return}};
    for (const auto& c : cases) {
        grid->setFocus();
        grid->Select(1, 2);
        XKeys::TypeToWindow(grid, QString::fromLatin1(c.typed));
        EXPECT_FALSE(grid->ComboDroppedDown()) << c.typed;
        EXPECT_EQ(grid->EditText(), QString::fromLatin1(c.typed));
        XKeys::SendToWindow(grid, XKeys::NamedStroke(c.leave));
        EXPECT_EQ(grid->EditWindow(), nullptr) << c.typed;
        EXPECT_EQ(grid->TextMatrix(1, 2), QString::fromLatin1(c.typed));
    }

    // Enter opens a choice list's editor with the list dropped down; Esc
    // closes the list and leaves the editor, F4 opens the list again, Down
    // chooses in it and Enter stores the choice.
    grid->setTextMatrix(1, 3, "1");
    grid->setFocus();
    grid->Select(1, 3);
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Return));
    ASSERT_NE(grid->EditWindow(), nullptr);
    EXPECT_TRUE(grid->ComboDroppedDown());
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Escape));
    ASSERT_NE(grid->EditWindow(), nullptr);
    EXPECT_FALSE(grid->ComboDroppedDown());
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_F4));
    EXPECT_TRUE(grid->ComboDroppedDown());
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Down));
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Return));
    EXPECT_FALSE(grid->ComboDroppedDown());
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 3), "2");
    // An entry of the editable list, shown there with its second column,
    // puts only its own text into the box and is stored as that.
    grid->setTextMatrix(2, 2, "1.00");
    grid->setFocus();
    grid->Select(2, 2);
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_F4));
    ASSERT_TRUE(grid->ComboDroppedDown());
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Down));
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Return));
    EXPECT_EQ(grid->EditText(), "0.85");
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Return));
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(2, 2), "0.85");

    // Alt+Down and F4 on a list cell, and a click on its button, open the
    // editor with the list shown; Esc closes the list, then the edit.
    XKeys::Stroke altDown = XKeys::NamedStroke(Qt::Key_Down);
    altDown.Modifiers = Qt::AltModifier;
    altDown.State = 8;
    const QRect r = grid->visualRect(grid->model()->index(1, 2));
    const std::function<void()> openers[] = {
        [&] { XKeys::SendToWindow(grid, altDown); },
        [&] { XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_F4)); },
        [&] {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 3, r.center().y()));
            QApplication::processEvents();
        },
    };
    for (const auto& open : openers) {
        grid->setFocus();
        grid->Select(1, 2);
        open();
        ASSERT_NE(grid->EditWindow(), nullptr);
        EXPECT_TRUE(grid->ComboDroppedDown());
        XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Escape));
        EXPECT_FALSE(grid->ComboDroppedDown());
        XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Escape));
        EXPECT_EQ(grid->EditWindow(), nullptr);
        EXPECT_EQ(grid->TextMatrix(1, 2), ".75");
    }
}

// A key that a choice-only list cannot take (it selects none of its
// entries) is not lost while the list's editor or its open list has the
// keyboard: the editor ends with its choice unchanged, the cursor moves on
// as Enter would, and the key starts the edit of the next cell. A key that
// does select an entry keeps choosing in the list. The keys come through
// the window, as from the screen.
TEST_F(Keys, AKeyAChoiceListCannotTakeMovesOnAndStartsTheNextCell)
{
    grid->setColComboList(2, "#1;one|#2;two|#3;6mm");
    wrapper.setColNumberFormat(3, "0.00");
    const XKeys::Stroke enter = XKeys::NamedStroke(Qt::Key_Return);
    const struct {
        bool dropped;       // the list Enter opened stays open (else Esc closes it) before typing
        const char* typed;
        bool moves;         // the key goes on to the next cell
        const char* kept;   // the list cell at the end
        const char* stored; // the next cell at the end
    } cases[] = {
        {false, "0.5", true, "1", "0.50"},
        {true, ".25", true, "1", "0.25"},
        {false, "t", false, "2", ""}, // selects "two"
        {true, "6", false, "3", ""},  // selects "6mm"
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        fill({"|1||"});
        grid->setFocus();
        grid->Select(1, 2);
        XKeys::SendToWindow(grid, enter);
        ASSERT_NE(grid->EditWindow(), nullptr) << c.typed;
        ASSERT_TRUE(grid->ComboDroppedDown()) << c.typed;
        if (!c.dropped) {
            XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_Escape));
            ASSERT_NE(grid->EditWindow(), nullptr) << c.typed;
            ASSERT_FALSE(grid->ComboDroppedDown()) << c.typed;
        }
        XKeys::TypeToWindow(grid, typed);
        ASSERT_NE(grid->EditWindow(), nullptr) << c.typed;
        if (c.moves) {
            EXPECT_FALSE(grid->ComboDroppedDown()) << c.typed;
            EXPECT_EQ(cursor(), QPoint(3, 1)) << c.typed;
            EXPECT_EQ(grid->TextMatrix(1, 2), "1") << c.typed;
            EXPECT_EQ(grid->EditText(), typed);
        } else {
            EXPECT_EQ(cursor(), QPoint(2, 1)) << c.typed;
            EXPECT_EQ(grid->ComboDroppedDown(), c.dropped) << c.typed;
        }
        XKeys::SendToWindow(grid, enter);
        EXPECT_EQ(grid->EditWindow(), nullptr) << c.typed;
        EXPECT_EQ(cursor(), c.moves ? QPoint(4, 1) : QPoint(3, 1)) << c.typed;
        EXPECT_EQ(texts(1, 1, 2, 3), QString::fromLatin1(c.kept) + "|" + c.stored) << c.typed;
    }
}

TEST_F(Keys, SpaceDoesNothingInTextCellsAndTogglesChecks)
{
    grid->setTextMatrix(1, 1, "keep");
    key(Qt::Key_Space);
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "keep");
    grid->setColDataType(2, FlexGrid::DataTypeBoolean);
    grid->Select(1, 2);
    key(Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(1, 2), "True");
    wrapper.setCellLocked(1, 2, true);
    key(Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(1, 2), "True");
    // Shift+Space selects whole rows.
    grid->Select(2, 1);
    key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(wrapper.IsRowSelected(2));
}

TEST_F(Keys, NumberCellsEditWithoutSeparatorsAndTakeEveryKey)
{
    wrapper.setColNumberFormat(1, "#,##0.0");
    wrapper.SetCellText(1, 1, "1234.5");
    EXPECT_EQ(grid->TextMatrix(1, 1), "1,234.5");
    wrapper.setDataChanged(false);
    int changes = 0;
    QObject::connect(grid, &FlexGrid::CellChanged, [&](int, int) {
        if (wrapper.EventEnabled())
            ++changes;
    });
    wrapper.EditCell();
    ASSERT_NE(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->EditText(), "1234.5");
    EXPECT_EQ(changes, 0); // the rewrite is not seen as a user change
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    // A fifth integer digit and a second point stay in the editor: the
    // whole text is judged when the edit ends, never a key at a time.
    type("9.7.");
    EXPECT_EQ(grid->EditText(), "12349.7.");
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->DisplayText(1, 1), "1,234.5");
    EXPECT_FALSE(wrapper.DataChanged());
}

TEST_F(Keys, ControlCharactersNeverReachACell)
{
    // Tabs before the caret become blanks, other control characters go.
    type("a");
    grid->setEditText(QString("b\tc") + QChar(1) + "d");
    EXPECT_EQ(grid->EditText(), "b cd");
    ASSERT_TRUE(grid->CommitEdit());
    EXPECT_EQ(grid->TextMatrix(1, 1), "b cd");
    // Whatever else reaches the editor is cleaned when the edit is accepted.
    type("e");
    auto* line = qobject_cast<QLineEdit*>(grid->EditWindow());
    ASSERT_NE(line, nullptr);
    {
        const QSignalBlocker quiet(line);
        line->setText(QString("x") + QChar(7) + "\ty");
    }
    ASSERT_TRUE(grid->CommitEdit());
    EXPECT_EQ(grid->TextMatrix(1, 1), "xy");
}

// Ctrl with a letter is a command and types nothing, whatever text its
// event carries (the letter itself, as the Command key's on macOS). Ctrl+Alt
// with a letter is AltGr on Windows and types the character it gives
// (AltGr+E gives €, AltGr+Q @ on a German keyboard): the cell's editor opens
// with it.
TEST_F(Keys, CtrlWithALetterTypesNothingAndAltGrTypesItsCharacter)
{
    const struct {
        const char* what;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        const char* typed; // nullptr: no editor opens
    } keys[] = {
        {"Ctrl+E with its letter", Qt::Key_E, "e", Qt::ControlModifier, nullptr},
        {"Ctrl+Q with its letter", Qt::Key_Q, "q", Qt::ControlModifier, nullptr},
        {"AltGr+E", Qt::Key_E, "\u20ac", Qt::ControlModifier | Qt::AltModifier, "\u20ac"},
        {"AltGr+Q", Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier, "@"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        fill({"old"});
        grid->Select(1, 1);
        QTest::sendKeyEvent(QTest::Click, grid, k.key, QString::fromUtf8(k.text), k.modifiers);
        if (!k.typed) {
            EXPECT_EQ(grid->EditWindow(), nullptr);
            EXPECT_EQ(grid->TextMatrix(1, 1), "old");
            continue;
        }
        ASSERT_NE(grid->EditWindow(), nullptr);
        EXPECT_EQ(grid->EditText(), QString::fromUtf8(k.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(1, 1), QString::fromUtf8(k.typed));
    }
}

TEST_F(Keys, EditCommandFlags)
{
    struct Flags {
        bool copy, cut, paste, insertPaste, insertRow, del, clear, modify;
    };
    auto flags = [&] {
        return Flags{wrapper.CopyEnabled(),        wrapper.CutEnabled(),       wrapper.PasteEnabled(),
                     wrapper.InsertPasteEnabled(), wrapper.InsertRowEnabled(), wrapper.DeleteEnabled(),
                     wrapper.ClearEnabled(),       wrapper.ModifyEnabled()};
    };
    auto expect = [](const Flags& f, const Flags& e, const char* what) {
        EXPECT_EQ(f.copy, e.copy) << what;
        EXPECT_EQ(f.cut, e.cut) << what;
        EXPECT_EQ(f.paste, e.paste) << what;
        EXPECT_EQ(f.insertPaste, e.insertPaste) << what;
        EXPECT_EQ(f.insertRow, e.insertRow) << what;
        EXPECT_EQ(f.del, e.del) << what;
        EXPECT_EQ(f.clear, e.clear) << what;
        EXPECT_EQ(f.modify, e.modify) << what;
    };
    expect(flags(), {true, true, false, false, true, false, true, true}, "plain cell, empty clipboard");
    QGuiApplication::clipboard()->setText("x\r\n");
    expect(flags(), {true, true, true, false, true, false, true, true}, "plain cell, text on the clipboard");
    selectRows(2, 3);
    expect(flags(), {true, true, true, false, true, true, false, false}, "whole rows");
    wrapper.Copy(false);
    expect(flags(), {true, true, false, true, true, true, false, false}, "whole rows copied");
    grid->Select(1, 1);
    wrapper.setCellLocked(1, 1, true);
    expect(flags(), {true, false, false, true, true, false, false, false}, "locked cell");

    grid->setColComboList(2, "a|b");
    grid->Select(1, 2);
    grid->EditCell();
    ASSERT_NE(grid->EditWindow(), nullptr);
    expect(flags(), {false, false, false, false, false, false, false, false}, "list editor open");
    grid->CancelEdit();
    grid->Select(1, 3);
    type("t");
    QGuiApplication::clipboard()->setText("y");
    expect(flags(), {true, true, true, false, false, true, false, false}, "text editor open");
    grid->CancelEdit();

    grid->setEditable(0);
    expect(flags(), {true, false, false, false, false, false, false, false}, "read-only grid");
}

TEST_F(Keys, LockRedrawAndBudgetCounters)
{
    wrapper.EventLock();
    wrapper.EventLock();
    wrapper.EventLock();
    wrapper.EventUnlock();
    wrapper.EventUnlock();
    EXPECT_FALSE(wrapper.EventEnabled());
    wrapper.EventUnlock();
    EXPECT_TRUE(wrapper.EventEnabled());
    wrapper.EventUnlock();
    EXPECT_TRUE(wrapper.EventEnabled());

    grid->setRedraw(2);
    wrapper.SetRedraw(false);
    wrapper.SetRedraw(false);
    wrapper.SetRedraw(true);
    EXPECT_EQ(grid->Redraw(), 0);
    wrapper.SetRedraw(true);
    EXPECT_EQ(grid->Redraw(), 2);
    wrapper.SetRedraw(true); // unbalanced: drawing on
    EXPECT_EQ(grid->Redraw(), 1);

    wrapper.setMinDataRows(100);
    wrapper.setMaxDataRows(12);
    EXPECT_EQ(wrapper.MinDataRows(), 12);
    wrapper.setMaxDataRows(100);
    wrapper.setMinDataRows(200);
    EXPECT_EQ(wrapper.MinDataRows(), 200);

    // Changes made between EventLock and EventUnlock are not user changes.
    wrapper.setDataChanged(false);
    fill({"a"});
    EXPECT_FALSE(wrapper.DataChanged());
    grid->setTextMatrix(1, 1, "b");
    EXPECT_TRUE(wrapper.DataChanged());
}

TEST_F(Keys, MouseOnHeadersAndThePopUpMenu)
{
    QList<QPoint> menus;
    QObject::connect(&wrapper, &clsEditFlexGrid::PupupMenuShow, [&](int r, int c) { menus << QPoint(c, r); });
    QHeaderView* rows = grid->verticalHeader();
    const QPoint row4(3, rows->sectionViewportPosition(4) + 3);

    wrapper.setHeaderClickSelect(0);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row4);
    EXPECT_EQ(cursor(), QPoint(1, 4)); // only the cursor row moves
    EXPECT_FALSE(wrapper.IsRowSelected(-1));

    wrapper.setHeaderClickSelect(2);
    QTest::mouseClick(rows->viewport(), Qt::RightButton, {}, row4);
    EXPECT_TRUE(wrapper.IsRowSelected(4));
    EXPECT_EQ(menus.last(), QPoint(0, 4));

    // A right press inside a selection keeps it; outside it moves the cursor.
    grid->Select(2, 2, 3, 3);
    const QPoint inside = grid->visualRect(grid->model()->index(3, 3)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, inside);
    EXPECT_EQ(selection(), QRect(QPoint(2, 2), QPoint(3, 3)));
    EXPECT_EQ(menus.last(), QPoint(3, 3));
    const QPoint outside = grid->visualRect(grid->model()->index(5, 4)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, outside);
    EXPECT_EQ(cursor(), QPoint(4, 5));
    EXPECT_EQ(menus.size(), 3);
}

// The window's edit commands (the keys of the main window's Edit menu)
// take none of the characters typed under X into a grid of a managed
// window: every printable character arrives in the cell.
using ManagedKeys = EditManagerFixture;

TEST_F(ManagedKeys, NoEditCommandTakesACharacterTypedUnderX)
{
    int commands = 0;
    for (const QKeySequence& k :
         {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V),
          QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_F2),
          QKeySequence(Qt::CTRL | Qt::Key_A)}) {
        auto* a = new QAction(&form);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        form.addAction(a);
        QObject::connect(a, &QAction::triggered, [&] { ++commands; });
    }
    focusBy(fgA, Qt::MouseFocusReason);
    fgA->Select(1, 1);
    const QString all = XKeys::PrintableAscii().mid(1) + " ";
    XKeys::Type(fgA, all);
    ASSERT_NE(fgA->EditWindow(), nullptr);
    XKeys::Press(fgA, Qt::Key_Return);
    EXPECT_EQ(fgA->TextMatrix(1, 1), all);
    EXPECT_EQ(commands, 0);
}

} // namespace
