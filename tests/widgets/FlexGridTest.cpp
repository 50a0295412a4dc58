#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "support/XKeys.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// A shown, focused grid of 1 fixed row and 1 fixed column with 5 x 4 data
// cells, editable by keyboard and mouse.
class FlexGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        grid = new FlexGrid(&window);
        grid->setGeometry(0, 0, 600, 400);
        grid->setRows(6);
        grid->setCols(5);
        grid->setEditable(2);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QApplication::processEvents();
        grid->Select(1, 1);
        QObject::connect(grid, &FlexGrid::CellChanged, [this](int r, int c) { changed << QPoint(c, r); });
    }

    void key(int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, Qt::Key(qtKey), m);
    }
    void type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            QTest::keyClick(target, c.toLatin1());
        }
    }
    QRect cellRect(int row, int col) const { return grid->visualRect(grid->model()->index(row, col)); }
    QPoint cellCenter(int row, int col) const
    {
        return grid->visualRect(grid->model()->index(row, col)).center();
    }

    QWidget window;
    FlexGrid* grid = nullptr;
    QList<QPoint> changed; // (col, row) of every CellChanged
};

TEST_F(FlexGridTest, RowsCarryTheirTextsDataAndColours)
{
    grid->setTextMatrix(1, 1, "a");
    grid->setTextMatrix(2, 1, "b");
    grid->setRowData(2, 42);
    grid->setCell(FlexGrid::CellData, 2, 1, 7);
    grid->setCell(FlexGrid::CellBackColor, 2, 1, 2, 3, 255);
    grid->AddItem("x\ty\tz", 1);
    EXPECT_EQ(grid->Rows(), 7);
    EXPECT_EQ(grid->TextMatrix(1, 0), "x");
    EXPECT_EQ(grid->TextMatrix(1, 2), "z");
    EXPECT_EQ(grid->TextMatrix(3, 1), "b");
    EXPECT_EQ(grid->RowData(3).toInt(), 42);
    EXPECT_EQ(grid->Cell(FlexGrid::CellData, 3, 1).toInt(), 7);
    EXPECT_EQ(grid->Cell(FlexGrid::CellBackColor, 3, 3).toInt(), 255);
    grid->RemoveItem(1);
    EXPECT_EQ(grid->TextMatrix(2, 1), "b");
    EXPECT_EQ(grid->RowData(2).toInt(), 42);
    grid->setRows(3);
    EXPECT_EQ(grid->TextMatrix(2, 1), "b");
    EXPECT_EQ(grid->TextMatrix(3, 1), "");
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(FlexGridTest, CellChangedOnlyForRealChanges)
{
    grid->setTextMatrix(1, 1, "a");
    grid->setTextMatrix(1, 1, "a");
    grid->setTextMatrix(0, 2, "head");
    grid->setTextMatrix(99, 1, "outside");
    EXPECT_EQ(changed, (QList<QPoint>{QPoint(1, 1), QPoint(2, 0)}));
    EXPECT_EQ(grid->TextMatrix(99, 1), "");
}

TEST_F(FlexGridTest, DisplayTextOfListsFormatsAndChecks)
{
    grid->setColComboList(1, "#0;適用しない|#1;適用する");
    grid->setTextMatrix(1, 1, "1");
    grid->setTextMatrix(2, 1, "5");
    grid->setColFormat(2, "#,##0.0");
    grid->setTextMatrix(1, 2, "1234.56");
    grid->setTextMatrix(2, 2, "n/a");
    grid->setColDataType(3, FlexGrid::DataTypeBoolean);
    grid->setTextMatrix(1, 3, "True");
    grid->setTextMatrix(2, 3, "0");
    EXPECT_EQ(grid->DisplayText(1, 1), QString::fromUtf8("適用する"));
    EXPECT_EQ(grid->DisplayText(2, 1), "5");
    EXPECT_EQ(grid->DisplayText(1, 2), "1,234.6");
    EXPECT_EQ(grid->Cell(FlexGrid::CellTextDisplay, 2, 2).toString(), "n/a");
    EXPECT_TRUE(grid->CellChecked(1, 3));
    EXPECT_FALSE(grid->CellChecked(2, 3));
}

TEST_F(FlexGridTest, ArrowKeysMoveAndSkipHiddenCells)
{
    grid->setColHidden(2, true);
    grid->setRowHidden(2, true);
    QList<QPoint> moves;
    QObject::connect(grid, &FlexGrid::AfterRowColChange,
                     [&](int, int, int r, int c) { moves << QPoint(c, r); });
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Right); // at the last column: stays
    key(Qt::Key_Up);
    EXPECT_EQ(moves, (QList<QPoint>{QPoint(3, 1), QPoint(3, 3), QPoint(4, 3), QPoint(4, 1)}));
    key(Qt::Key_Down, Qt::ShiftModifier);
    int r1, c1, r2, c2;
    grid->GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(4, 1), QPoint(4, 3)));
    // A KeyDown handler that clears the key code stops the grid's own move.
    QObject::connect(grid, &FlexGrid::KeyDown, [](int& code, int) {
        if (code == 37)
            code = 0;
    });
    key(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 4);
}

TEST_F(FlexGridTest, TypingEditsAndEnterCommits)
{
    QList<QString> events;
    QObject::connect(grid, &FlexGrid::StartEdit, [&](int, int, bool&) { events << "start"; });
    QObject::connect(grid, &FlexGrid::ValidateEdit, [&](int, int, bool&) { events << "validate"; });
    QObject::connect(grid, &FlexGrid::AfterEdit, [&](int, int) { events << "after"; });
    grid->setTextMatrix(1, 1, "old");
    changed.clear();
    type("ab");
    ASSERT_NE(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->EditText(), "ab");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "ab");
    EXPECT_EQ(changed, QList<QPoint>{QPoint(1, 1)});
    EXPECT_EQ(events, (QList<QString>{"start", "validate", "after"}));
    EXPECT_EQ(grid->Row(), 1); // Enter alone does not move

    // Escape drops the typed text; the edit still ends with AfterEdit.
    events.clear();
    type("zz");
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->TextMatrix(1, 1), "ab");
    EXPECT_EQ(events, (QList<QString>{"start", "after"}));
    EXPECT_TRUE(grid->hasFocus());
}

// In a dialog the first Esc ends an open cell edit and the dialog stays; an
// Esc with no edit open cancels the dialog, as from any other control. A
// KeyDown handler that takes Esc keeps it.
TEST(FlexGridInDialog, EscEndsTheCellEditFirstThenCancelsTheDialog)
{
    for (const bool taken : {false, true}) {
        QDialog dialog;
        auto* grid = new FlexGrid(&dialog);
        grid->setGeometry(0, 0, 300, 200);
        grid->setRows(3);
        grid->setCols(3);
        grid->setEditable(2);
        if (taken)
            QObject::connect(grid, &FlexGrid::KeyDown, [](int& KeyCode, int) {
                if (KeyCode == 27)
                    KeyCode = 0;
            });
        int result = -1;
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            grid->setFocus();
            grid->Select(1, 1);
            QTest::keyClick(grid, 'a');
            if (!grid->EditWindow()) {
                ADD_FAILURE() << "no cell edit";
                dialog.done(8);
                return;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(grid->EditWindow(), nullptr);
            EXPECT_TRUE(dialog.isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(dialog.isVisible(), taken);
            if (dialog.isVisible())
                dialog.done(7);
        });
        result = dialog.exec();
        EXPECT_EQ(result, taken ? 7 : int(QDialog::Rejected));
    }
}

// Under X a key carries its keysym as its native key, and the keysyms of
// "!" to "(" are the numbers other systems give the page, End, Home and
// arrow keys. Every printable character is text: as the key that starts the
// edit and inside the editor at its end and its start; only the navigation
// keys move.
TEST_F(FlexGridTest, EveryPrintableCharacterTypedUnderXIsText)
{
    QList<QPoint> moves;
    QObject::connect(grid, &FlexGrid::AfterRowColChange, [&](int, int, int r, int c) { moves << QPoint(c, r); });
    for (QChar c : XKeys::PrintableAscii()) {
        const QString ch(c);
        grid->Select(3, 2);
        moves.clear();
        XKeys::Type(grid, ch + "a" + ch);
        XKeys::Press(grid, Qt::Key_Home);
        XKeys::Type(grid, ch);
        ASSERT_NE(grid->EditWindow(), nullptr) << "key " << c.toLatin1();
        EXPECT_EQ(grid->EditText(), ch + ch + "a" + ch) << "key " << c.toLatin1();
        XKeys::Press(grid, Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(3, 2), ch + ch + "a" + ch) << "key " << c.toLatin1();
        EXPECT_EQ(moves, QList<QPoint>{}) << "key " << c.toLatin1();
    }
    for (int r = 1; r < grid->Rows(); ++r)
        for (int col = 1; col < grid->Cols(); ++col)
            if (QPoint(col, r) != QPoint(2, 3)) {
                EXPECT_EQ(grid->TextMatrix(r, col), QString()) << "row " << r << " col " << col;
            }

    // A key the code page has no byte for, or another byte than its own,
    // starts the edit as typed.
    for (const QString& ch : {QStringLiteral("¥"), QStringLiteral("١"), QStringLiteral("€"), QStringLiteral("あ")}) {
        XKeys::Type(grid, ch);
        ASSERT_NE(grid->EditWindow(), nullptr) << ch.toStdString();
        EXPECT_EQ(grid->EditText(), ch);
        XKeys::Press(grid, Qt::Key_Escape);
    }

    moves.clear();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_End, Qt::Key_Home,
                      Qt::Key_PageDown, Qt::Key_PageUp})
        XKeys::Press(grid, k);
    EXPECT_EQ(moves, (QList<QPoint>{QPoint(2, 4), QPoint(3, 4), QPoint(3, 3), QPoint(2, 3), QPoint(4, 3),
                                    QPoint(1, 3), QPoint(1, 5), QPoint(1, 1)}));
}

TEST_F(FlexGridTest, EditEventsCanCancel)
{
    bool refuseStart = true;
    QObject::connect(grid, &FlexGrid::StartEdit, [&](int, int, bool& cancel) { cancel = refuseStart; });
    type("a");
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "");

    refuseStart = false;
    bool refuseValue = true;
    QObject::connect(grid, &FlexGrid::ValidateEdit, [&](int, int, bool& cancel) { cancel = refuseValue; });
    type("b");
    key(Qt::Key_Return);
    EXPECT_NE(grid->EditWindow(), nullptr); // the editor stays open
    grid->setCol(grid->Col());              // writing Col commits, refused again
    EXPECT_NE(grid->EditWindow(), nullptr);
    refuseValue = false;
    grid->setCol(grid->Col());
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "b");
}

TEST_F(FlexGridTest, F2StartsEditingUnlessTheKeyIsSwallowed)
{
    grid->setTextMatrix(1, 1, "abc");
    key(Qt::Key_F2);
    ASSERT_NE(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->EditText(), "abc");
    EXPECT_EQ(grid->EditSelStart(), 3);
    grid->CancelEdit();
    QObject::connect(grid, &FlexGrid::KeyDown, [](int& code, int) {
        if (code == 113)
            code = 0;
    });
    key(Qt::Key_F2);
    EXPECT_EQ(grid->EditWindow(), nullptr);
}

TEST_F(FlexGridTest, ListCellsEditWithADropDown)
{
    grid->setColComboList(1, "#10;east|#20;west");
    grid->setTextMatrix(1, 1, "20");
    QWidget* setupWindow = nullptr;
    bool setupCombo = false;
    QObject::connect(grid, &FlexGrid::SetupEditWindow, [&](int, int, QWidget* w, bool combo) {
        setupWindow = w;
        setupCombo = combo;
    });
    grid->EditCell();
    auto* combo = qobject_cast<QComboBox*>(grid->EditWindow());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(setupWindow, combo);
    EXPECT_TRUE(setupCombo);
    EXPECT_EQ(grid->ComboIndex(), 1);
    EXPECT_EQ(grid->EditText(), "west");
    grid->setComboIndex(0);
    EXPECT_EQ(grid->ComboData(), 10);
    ASSERT_TRUE(grid->CommitEdit());
    EXPECT_EQ(grid->TextMatrix(1, 1), "10");
    EXPECT_EQ(grid->DisplayText(1, 1), "east");
    EXPECT_EQ(grid->ComboIndex(), 0); // kept after the edit
    EXPECT_EQ(grid->ComboData(), 10);

    // An editable list takes typed text that is not in the list.
    grid->setColComboList(2, "|one|two");
    grid->Select(1, 2);
    type("x");
    ASSERT_NE(grid->EditWindow(), nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), "x");
}

// An editable list never completes what is typed to one of its entries:
// "0.8" in a list of 1.00, 0.85 and 0.75 is 0.8, however it is left.
TEST_F(FlexGridTest, AnEditableListKeepsTheTypedTextWhole)
{
    grid->setColComboList(2, "|1.00|0.85|0.75");
    const struct {
        const char* typed;
        Qt::Key leave;
    } cases[] = {{"0.8", Qt::Key_Return}, {"0.8", Qt::Key_Tab}, {"0.", Qt::Key_Return}, {"1", Qt::Key_Tab},
                 {"0.7", Qt::Key_Return}};
    for (const auto& c : cases) {
        grid->Select(2, 2);
        grid->setTextMatrix(2, 2, QString());
        type(QString::fromLatin1(c.typed));
        ASSERT_NE(grid->EditWindow(), nullptr) << c.typed;
        EXPECT_EQ(grid->EditText(), QString::fromLatin1(c.typed));
        key(c.leave);
        EXPECT_EQ(grid->EditWindow(), nullptr) << c.typed;
        EXPECT_EQ(grid->TextMatrix(2, 2), QString::fromLatin1(c.typed)) << c.typed;
    }
    // An entry chosen from the list is still taken.
    grid->Select(2, 2);
    grid->EditCell();
    grid->setComboIndex(1);
    ASSERT_TRUE(grid->CommitEdit());
    EXPECT_EQ(grid->TextMatrix(2, 2), "0.85");
}

TEST_F(FlexGridTest, ButtonCellsRaiseCellButtonClick)
{
    grid->setColComboList(1, "...");
    QList<QPoint> clicks;
    QObject::connect(grid, &FlexGrid::CellButtonClick, [&](int r, int c) { clicks << QPoint(c, r); });
    grid->EditCell();
    key(Qt::Key_Return);
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(clicks, (QList<QPoint>{QPoint(1, 1), QPoint(1, 1)}));
    // A click on the button in the current cell.
    const QRect r = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 3, r.center().y()));
    EXPECT_EQ(clicks.size(), 3);
}

// F4 and Alt+Down on a cell with a button press the button, as its click
// does, on a button cell ("...") and on a text cell with a button ("|...")
// alike, and start no edit; on a list cell they open its list. The keys
// come through the window, as from the screen.
TEST_F(FlexGridTest, F4AndAltDownPressTheButtonOfACellWithOne)
{
    grid->setColComboList(1, "...");
    grid->setColComboList(2, "|...");
    grid->setColComboList(3, "#1;one|#2;two");
    QList<QPoint> clicks;
    QObject::connect(grid, &FlexGrid::CellButtonClick, [&](int r, int c) { clicks << QPoint(c, r); });
    XKeys::Stroke altDown = XKeys::NamedStroke(Qt::Key_Down);
    altDown.Modifiers = Qt::AltModifier;
    altDown.State = 8;
    const XKeys::Stroke strokes[] = {XKeys::NamedStroke(Qt::Key_F4), altDown};
    for (const XKeys::Stroke& stroke : strokes)
        for (int col = 1; col <= 3; ++col) {
            clicks.clear();
            grid->setFocus();
            grid->Select(2, col);
            XKeys::SendToWindow(grid, stroke);
            const bool button = col < 3;
            EXPECT_EQ(clicks, button ? QList<QPoint>{QPoint(col, 2)} : QList<QPoint>{}) << col;
            EXPECT_EQ(grid->EditWindow() != nullptr, !button) << col;
            EXPECT_EQ(grid->ComboDroppedDown(), !button) << col;
            EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(col, 2)) << col;
            if (grid->EditWindow())
                grid->CancelEdit();
        }
    // A grid that is not editable presses no button.
    grid->setEditable(0);
    clicks.clear();
    grid->Select(2, 1);
    XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_F4));
    EXPECT_TRUE(clicks.isEmpty());
}

// An open list shows its entries whole, however narrow its cell: the list
// is as wide as its longest entry (with the columns shown beside it), for
// a choice-only, an editable and a cell's own list.
TEST_F(FlexGridTest, AnOpenListIsAsWideAsItsLongestEntry)
{
    const QString lighting = QString::fromUtf8("|1.00\t考慮しない|0.85\t露出型|0.75\t埋込み型");
    const QString names = QString::fromUtf8("#1;標準的な事務所の使用パターン|#2;短い");
    grid->setColWidth(1, 600);
    grid->setColWidth(2, 600);
    grid->setColComboList(1, lighting);
    grid->setColComboList(2, names);
    const struct {
        int col;
        bool own;
    } cases[] = {{1, false}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        QMetaObject::Connection own;
        if (c.own) {
            grid->setColWidth(3, 600);
            own = QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int, int col, bool&) {
                grid->setComboList(col == 3 ? names : QString());
            });
        }
        grid->setFocus();
        grid->Select(1, c.col);
        XKeys::SendToWindow(grid, XKeys::NamedStroke(Qt::Key_F4));
        auto* combo = qobject_cast<QComboBox*>(grid->EditWindow());
        ASSERT_NE(combo, nullptr) << c.col;
        ASSERT_TRUE(grid->ComboDroppedDown()) << c.col;
        QAbstractItemView* view = combo->view();
        const QFontMetrics metrics(view->font());
        ASSERT_GT(combo->count(), 0);
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_GE(view->viewport()->width(), metrics.horizontalAdvance(combo->itemText(i)))
                << c.col << ": " << combo->itemText(i).toStdString();
        EXPECT_GT(view->window()->width(), cellRect(1, c.col).width()) << c.col;
        combo->hidePopup();
        grid->CancelEdit();
        QObject::disconnect(own);
    }
}

TEST_F(FlexGridTest, CheckBoxCellsToggle)
{
    grid->setColDataType(1, FlexGrid::DataTypeBoolean);
    key(Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(1, 1), "True");
    key(Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(1, 1), "False");
    QObject::connect(grid, &FlexGrid::StartEdit, [](int, int, bool& cancel) { cancel = true; });
    key(Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(1, 1), "False");
}

TEST_F(FlexGridTest, MouseMovesTheCursorAndHeadersSelectWholeLines)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(3, 2));
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(2, 3));
    EXPECT_EQ(QPoint(grid->MouseCol(), grid->MouseRow()), QPoint(2, 3));

    bool cancelPress = true;
    QObject::connect(grid, &FlexGrid::BeforeMouseDown, [&](int, int, double, double, bool& c) { c = cancelPress; });
    int downs = 0;
    QObject::connect(grid, &FlexGrid::MouseDown, [&](int, int, double, double) { ++downs; });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(4, 4));
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(2, 3));
    EXPECT_EQ(downs, 1);

    cancelPress = false;
    QHeaderView* rowHeader = grid->verticalHeader();
    const int y = rowHeader->sectionViewportPosition(4) + 3;
    QTest::mouseClick(rowHeader->viewport(), Qt::LeftButton, {}, QPoint(3, y));
    EXPECT_EQ(QPoint(grid->MouseCol(), grid->MouseRow()), QPoint(0, 4));
    int r1, c1, r2, c2;
    grid->GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(1, 4), QPoint(4, 4)));

    QHeaderView* colHeader = grid->horizontalHeader();
    QTest::mouseClick(colHeader->viewport(), Qt::LeftButton, {},
                      QPoint(colHeader->sectionViewportPosition(3) + 3, 3));
    grid->GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(3, 1), QPoint(3, 5)));
}

TEST_F(FlexGridTest, SortMovesWholeRows)
{
    const char* names[] = {"c", "a", "b", "10", "9"};
    for (int i = 0; i < 5; ++i) {
        grid->setTextMatrix(i + 1, 1, names[i]);
        grid->setRowData(i + 1, i);
    }
    grid->Select(1, 1);
    grid->setSort(1);
    QStringList sorted;
    for (int r = 1; r <= 5; ++r)
        sorted << grid->TextMatrix(r, 1);
    EXPECT_EQ(sorted, (QStringList{"9", "10", "a", "b", "c"}));
    EXPECT_EQ(grid->RowData(3).toInt(), 1); // "a" kept its row data
    grid->setSort(4);                        // numeric descending
    EXPECT_EQ(grid->TextMatrix(1, 1), "10");
    EXPECT_EQ(grid->TextMatrix(2, 1), "9");
}

TEST_F(FlexGridTest, EditorLengthLimitCountsCodePageBytes)
{
    grid->setEditMaxLength(4);
    type("ab");
    QLineEdit* line = qobject_cast<QLineEdit*>(grid->EditWindow());
    ASSERT_NE(line, nullptr);
    line->insert(QString::fromUtf8("あ")); // 2 bytes: 4 in all
    EXPECT_EQ(grid->EditText(), QString::fromUtf8("abあ"));
    line->insert("c");
    EXPECT_EQ(grid->EditText(), QString::fromUtf8("abあ"));
    // A longer text the edit started with is kept, not cut.
    grid->CancelEdit();
    grid->setTextMatrix(1, 1, "123456");
    grid->EditCell();
    EXPECT_EQ(grid->EditText(), "123456");
}

TEST_F(FlexGridTest, SizesAreTwips)
{
    grid->setRowHeight(-1, 300);
    grid->setRowHeight(2, 600);
    EXPECT_EQ(grid->RowHeight(1), 300);
    EXPECT_EQ(grid->RowHeight(2), 600);
    EXPECT_EQ(grid->verticalHeader()->sectionSize(2), 40); // 96 dpi: 15 twips a pixel
    grid->setColWidth(1, 1500);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 100);
    grid->setColWidth(0, 450);
    EXPECT_EQ(grid->verticalHeader()->width(), 30);
}

// An input-method composition over the grid starts editing the current cell
// with what is composed; committed characters pass KeyPressEdit one by one.
TEST_F(FlexGridTest, InputMethodStartsEditing)
{
    grid->setTextMatrix(1, 1, "old");
    int starts = 0;
    QObject::connect(grid, &FlexGrid::ImeStartComposition, [&] { ++starts; });
    QObject::connect(grid, &FlexGrid::KeyPressEdit, [](int, int, int& code) {
        if (code == QChar(u'x').unicode())
            code = 0;
    });
    QInputMethodEvent compose(QString::fromUtf8("かん"), {});
    QApplication::sendEvent(grid, &compose);
    ASSERT_NE(grid->EditWindow(), nullptr);
    EXPECT_EQ(starts, 1);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("漢x字"));
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    EXPECT_EQ(grid->EditText(), QString::fromUtf8("漢字"));
    ASSERT_TRUE(grid->CommitEdit());
    EXPECT_EQ(grid->TextMatrix(1, 1), QString::fromUtf8("漢字"));
}

} // namespace

namespace {

// The leftmost x in a band of an image where a pixel is near a colour; -1
// without one.
int leftmostNear(const QImage& image, const QRect& band, const QColor& colour)
{
    for (int x = band.left(); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 120)
                return x;
        }
    return -1;
}

} // namespace

// A picture stands at the left of its cell, vertically centred, and pushes
// the text right; the cell's text does not change.
TEST_F(FlexGridTest, CellPicturesStandBeforeTheText)
{
    QPixmap red(10, 10);
    red.fill(Qt::red);
    grid->setColWidth(1, 1500);
    grid->setColWidth(2, 1500);
    for (int col : {1, 2}) {
        grid->setTextMatrix(3, col, "WW");
        grid->setCell(FlexGrid::CellForeColor, 3, col, SystemColors::Rgb(0, 0, 255));
    }
    grid->setCellPicture(3, 2, QIcon(red));
    grid->Select(1, 1);
    grid->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(3, 2), "WW");
    EXPECT_FALSE(grid->CellPicture(3, 2).isNull());

    const QImage shot = grid->viewport()->grab().toImage();
    const QRect plain = cellRect(3, 1), pictured = cellRect(3, 2);
    const int textPlain = leftmostNear(shot, plain.adjusted(0, 1, -1, -1), Qt::blue) - plain.left();
    const int textPictured = leftmostNear(shot, pictured.adjusted(0, 1, -1, -1), Qt::blue) - pictured.left();
    EXPECT_GE(textPictured, textPlain + 10);
    const int pictureLeft = leftmostNear(shot, pictured.adjusted(0, 1, -1, -1), Qt::red) - pictured.left();
    EXPECT_GE(pictureLeft, 0);
    EXPECT_LT(pictureLeft, 5);
    EXPECT_EQ(shot.pixelColor(pictured.left() + pictureLeft + 5, pictured.center().y()), QColor(Qt::red));
    EXPECT_EQ(leftmostNear(shot, plain.adjusted(0, 1, -1, -1), Qt::red), -1);

    // The picture belongs to its row; a null icon takes it away.
    grid->RemoveItem(2);
    EXPECT_FALSE(grid->CellPicture(2, 2).isNull());
    EXPECT_TRUE(grid->CellPicture(3, 2).isNull());
    grid->setCellPicture(2, 2, QIcon());
    EXPECT_TRUE(grid->CellPicture(2, 2).isNull());
}

// A cell's own alignment overrides its column's; a cell's bottom line is
// drawn in its colour over the grid line, in that cell only.
TEST_F(FlexGridTest, ACellsOwnAlignmentAndBottomLineAreDrawn)
{
    for (int col : {1, 2}) {
        grid->setColWidth(col, 1500);
        grid->setColAlignment(col, FlexGrid::AlignRight);
        grid->setTextMatrix(3, col, "WW");
        grid->setCell(FlexGrid::CellForeColor, 3, col, SystemColors::Rgb(0, 0, 255));
    }
    grid->setCell(FlexGrid::CellAlignment, 3, 2, FlexGrid::AlignLeft);
    grid->setCell(FlexGrid::CellBorderBottom, 2, 1, SystemColors::Rgb(255, 0, 0));
    EXPECT_EQ(grid->Cell(FlexGrid::CellAlignment, 3, 2).toInt(), int(FlexGrid::AlignLeft));
    EXPECT_EQ(grid->Cell(FlexGrid::CellAlignment, 3, 1).toInt(), 0);
    grid->Select(5, 4);
    grid->clearFocus();
    QApplication::processEvents();

    const QImage shot = grid->viewport()->grab().toImage();
    const QRect right = cellRect(3, 1), left = cellRect(3, 2);
    const int textRight = leftmostNear(shot, right.adjusted(0, 1, -1, -1), Qt::blue) - right.left();
    const int textLeft = leftmostNear(shot, left.adjusted(0, 1, -1, -1), Qt::blue) - left.left();
    EXPECT_GT(textRight, right.width() / 2);
    EXPECT_GE(textLeft, 0);
    EXPECT_LT(textLeft, 8);

    const QRect lined = cellRect(2, 1), plain = cellRect(2, 2);
    EXPECT_EQ(shot.pixelColor(lined.center().x(), lined.bottom()), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(plain.center().x(), plain.bottom()), QColor(Qt::red));
}
