// Enter-key navigation of the editing windows, the icons of the construction
// kinds and the help context of a window.

#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// A window with one control of every kind, in this tab order.
class EnterKeyForm : public ::testing::Test
{
protected:
    // Qt appends each new child to the end of the window's focus chain, so the order of these
    // calls is the tab order. The tests name neighbours by it: a control inserted in between
    // changes their expected targets.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        line = add<QLineEdit>(layout);
        memo = add<QPlainTextEdit>(layout);
        dropDownList = add<QComboBox>(layout);
        dropDownList->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        editableCombo = add<QComboBox>(layout);
        editableCombo->setEditable(true);
        editableCombo->addItems({QStringLiteral("x"), QStringLiteral("y")});
        list = add<QListWidget>(layout);
        list->addItems({QStringLiteral("1"), QStringLiteral("2")});
        tabs = add<QTabBar>(layout);
        tabs->addTab(QStringLiteral("t1"));
        tabs->addTab(QStringLiteral("t2"));
        tabs->setFocusPolicy(Qt::StrongFocus);
        tree = add<QTreeWidget>(layout);
        new QTreeWidgetItem(tree, {QStringLiteral("node")});
        reportList = add<QTreeWidget>(layout);
        // Hiding the root decoration is the setting that makes this tree a report list: Enter
        // moves on from it, but stays in the plain tree above.
        reportList->setRootIsDecorated(false);
        new QTreeWidgetItem(reportList, {QStringLiteral("row")});
        spin = add<QSpinBox>(layout);
        button = add<QPushButton>(layout);
        check = add<QCheckBox>(layout);
        grid = add<QTableWidget>(layout);
        grid->setRowCount(2);
        grid->setColumnCount(2);
        // The one cell with an item; the cell editor test needs it, as editItem works on an item.
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("cell")));
        last = add<QLineEdit>(layout);

        form.show();
        // The handlers are given no control, only a key, so the tests depend on the application's
        // focus widget, which needs an active window.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    template <class W>
    W* add(QVBoxLayout* layout)
    {
        auto* w = new W(&form);
        layout->addWidget(w);
        return w;
    }

    static void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    // Enter (with a shift state) as the window's key-down handler passes it
    // on; the key code afterwards. Posted key presses are delivered.
    static qint16 enterDown(qint16 shift, qint16 keyCode = 13)
    {
        // The handler takes the code by reference and sets it to 0 when it has used the key; 13
        // coming back means the key is left to the control. The parameter is a copy, so callers
        // must read the result from the return value.
        modProjectModule::EnterKeyDown(keyCode, shift);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return keyCode;
    }

    // The control that has the focus: the combo box or spin box for their
    // inner widgets (edit field, open list).
    static QWidget* focused()
    {
        // Walks up from the focus widget to the nearest combo or spin box. An open drop-down list
        // is a window of its own but still has its combo box as an ancestor, so it counts as that
        // box. Any other widget is returned itself, and null when nothing has the focus.
        QWidget* w = QApplication::focusWidget();
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QSpinBox*>(p))
                return p;
        }
        return w;
    }

    QWidget form;
    QLineEdit* line = nullptr;
    QPlainTextEdit* memo = nullptr;
    QComboBox* dropDownList = nullptr;
    QComboBox* editableCombo = nullptr;
    QListWidget* list = nullptr;
    QTabBar* tabs = nullptr;
    QTreeWidget* tree = nullptr;
    QTreeWidget* reportList = nullptr;
    QSpinBox* spin = nullptr;
    QPushButton* button = nullptr;
    QCheckBox* check = nullptr;
    QTableWidget* grid = nullptr;
    QLineEdit* last = nullptr;
};

TEST_F(EnterKeyForm, EnterMovesFromTextBoxesListsAndCombosAndStaysElsewhere)
{
    struct Case {
        const char* what;
        QWidget* from;
        qint16 shift;
        qint16 keyCode; // afterwards
        QWidget* to;
    };
    // Shift states add up: 1 is Shift, 2 Ctrl, 4 Alt, so 3 is Shift+Ctrl. For example, Enter in
    // list gives 0 and the focus goes on to tabs, with Shift back to editableCombo, and with Alt
    // the code stays 13 and the focus stays. The drop-down list appears only with a shift state,
    // since plain Enter opens it instead of moving.
    const Case cases[] = {
        {"single-line text box", line, 0, 0, memo},
        {"single-line text box, Shift", spin, 1, 0, reportList},
        {"multi-line text box", memo, 0, 13, memo},
        {"multi-line text box, Shift", memo, 1, 13, memo},
        {"editable combo box", editableCombo, 0, 0, list},
        {"drop-down list, Shift", dropDownList, 1, 0, memo},
        {"list box", list, 0, 0, tabs},
        {"list box, Shift", list, 1, 0, editableCombo},
        {"tab strip", tabs, 0, 0, tree},
        {"tree", tree, 0, 13, tree},
        {"report list", reportList, 0, 0, spin},
        {"spin box", spin, 0, 0, button},
        {"button", button, 0, 13, button},
        {"check box", check, 0, 13, check},
        {"grid", grid, 0, 13, grid},
        // Other shift states do nothing.
        {"text box, Ctrl", line, 2, 13, line},
        {"text box, Shift+Ctrl", line, 3, 13, line},
        {"list box, Alt", list, 4, 13, list},
        {"drop-down list, Ctrl", dropDownList, 2, 13, dropDownList},
    };
    for (const Case& c : cases) {
        focus(c.from);
        // Without the focus in the right place the key would test another control, so this ends
        // the whole test, while the checks below let the other cases run.
        ASSERT_EQ(focused(), c.from) << c.what;
        EXPECT_EQ(enterDown(c.shift), c.keyCode) << c.what;
        EXPECT_EQ(focused(), c.to) << c.what;
        // Shift+Enter must leave a closed list without opening it, and Ctrl+Enter must not open it
        // either.
        EXPECT_FALSE(dropDownList->view()->isVisible()) << c.what;
    }
}

TEST_F(EnterKeyForm, OtherKeysAreLeftAlone)
{
    // For key 0 the returned code cannot tell a used key from an ignored one; there only the focus
    // and the closed list show it.
    for (const qint16 key : {9, 10, 32, 65, 0}) {
        focus(line);
        EXPECT_EQ(enterDown(0, key), key);
        EXPECT_EQ(focused(), line);
        focus(dropDownList);
        EXPECT_EQ(enterDown(0, key), key);
        EXPECT_FALSE(dropDownList->view()->isVisible());
    }
}

TEST_F(EnterKeyForm, EnterOpensAClosedDropDownListAndASecondEnterTakesTheEntryAndMovesOn)
{
    QList<int> activated;
    QObject::connect(dropDownList, &QComboBox::activated, [&](int index) { activated << index; });
    focus(dropDownList);
    // The code is 0 although the focus does not move: opening the list also uses up the key.
    EXPECT_EQ(enterDown(0), 0);
    ASSERT_TRUE(dropDownList->view()->isVisible());
    EXPECT_EQ(focused(), dropDownList) << "the focus stays with the combo box or its list";
    EXPECT_EQ(dropDownList->currentIndex(), 0);

    // The user highlights the third entry.
    dropDownList->view()->setCurrentIndex(dropDownList->model()->index(2, 0));
    // Setting the view's current index only highlights entry 2; the combo box keeps index 0 until
    // this Enter takes the entry.
    EXPECT_EQ(enterDown(0), 0);
    EXPECT_FALSE(dropDownList->view()->isVisible());
    EXPECT_EQ(dropDownList->currentIndex(), 2);
    // Comparing the whole list also proves that the entry was activated exactly once and that
    // opening the list activated nothing.
    EXPECT_EQ(activated, QList<int>{2});
    EXPECT_EQ(focused(), editableCombo);

    // Shift+Enter in an open list takes the entry and moves back.
    focus(dropDownList);
    // Opened without Shift, because Shift+Enter on a closed list would move straight back to memo.
    enterDown(0);
    ASSERT_TRUE(dropDownList->view()->isVisible());
    dropDownList->view()->setCurrentIndex(dropDownList->model()->index(1, 0));
    EXPECT_EQ(enterDown(1), 0);
    EXPECT_FALSE(dropDownList->view()->isVisible());
    EXPECT_EQ(dropDownList->currentIndex(), 1);
    EXPECT_EQ(focused(), memo);
}

// The editor is a QLineEdit like the form's text boxes, where Enter would move on and be
// swallowed. Inside a grid both handlers must leave the 13, as the grid's own editing ends with
// that key.
TEST_F(EnterKeyForm, TheCellEditorOfAGridKeepsEnter)
{
    grid->setCurrentCell(0, 0);
    focus(grid);
    grid->editItem(grid->item(0, 0));
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    EXPECT_EQ(enterDown(0), 13);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    qint16 ascii = 13;
    modProjectModule::EnterKeyPress(ascii);
    EXPECT_EQ(ascii, 13);
}

// Key press and key down treat some controls differently: Enter moves on from an editable combo
// box or a list box, yet their carriage return stays 13 here. A spin box counts as a single-line
// text box.
TEST_F(EnterKeyForm, TheCarriageReturnIsSwallowedInSingleLineTextBoxesOnly)
{
    struct Case {
        const char* what;
        QWidget* control;
        qint16 keyAscii;
        qint16 after;
    };
    const Case cases[] = {
        {"single-line text box", line, 13, 0},
        {"spin box", spin, 13, 0},
        {"single-line text box, other key", line, 65, 65},
        {"single-line text box, line feed", line, 10, 10},
        {"multi-line text box", memo, 13, 13},
        {"editable combo box", editableCombo, 13, 13},
        {"list box", list, 13, 13},
        {"button", button, 13, 13},
    };
    for (const Case& c : cases) {
        focus(c.control);
        qint16 keyAscii = c.keyAscii;
        modProjectModule::EnterKeyPress(keyAscii);
        EXPECT_EQ(keyAscii, c.after) << c.what;
    }
}

TEST(EnterKeyWithoutFocus, NothingHappens)
{
    QWidget* previous = QApplication::focusWidget();
    if (previous)
        previous->clearFocus();
    // Skipped rather than failed: with a focus widget left over, the case without one cannot be
    // tested.
    if (QApplication::focusWidget())
        GTEST_SKIP() << "a focus widget remains";
    qint16 keyCode = 13;
    modProjectModule::EnterKeyDown(keyCode, 0);
    EXPECT_EQ(keyCode, 13);
    qint16 keyAscii = 13;
    modProjectModule::EnterKeyPress(keyAscii);
    EXPECT_EQ(keyAscii, 13);
}

TEST(WallTypeIcons, EveryNamedKindHasItsOwnSixteenPixelIcon)
{
    std::set<QByteArray> seen;
    for (int id = 1; id <= 9; ++id) {
        const QIcon icon = modProjectModule::WallTypeIcon(id);
        ASSERT_FALSE(icon.isNull()) << id;
        // One fixed format gives every icon the same layout, 16 x 16 x 4 = 1024 bytes, so that the
        // byte comparison below compares pictures and not formats.
        const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(16, 16)) << id;
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        // Counts pixels that are not fully transparent: more than 40 of 256 rules out an icon that
        // is valid but blank.
        EXPECT_GT(drawn, 40) << "kind " << id << " shows a picture";
        // The byte array copies the pixels, so the entry outlives the image of this pass.
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 9u) << "no two kinds share a picture";
    // The numbers just outside 1 to 9, and a negative one, give a null icon.
    for (const int id : {0, 10, -1})
        EXPECT_TRUE(modProjectModule::WallTypeIcon(id).isNull()) << id;
}

TEST(HelpContext, EveryWindowKeepsItsOwnNumber)
{
    QWidget a;
    QWidget b;
    // A window that was never given a number reads 0.
    EXPECT_EQ(modHelp::HelpContext(&a), 0);
    modHelp::SetHelpContext(&a, 32);
    modHelp::SetHelpContext(&b, 7);
    EXPECT_EQ(modHelp::HelpContext(&a), 32);
    modHelp::SetHelpContext(&a, 33);
    EXPECT_EQ(modHelp::HelpContext(&a), 33);
    // Changing a from 32 to 33 replaces its number and leaves b at 7.
    EXPECT_EQ(modHelp::HelpContext(&b), 7);
    modHelp::SetHelpContext(nullptr, 5); // ignored
    // Null still reads 0, not the 5 just passed.
    EXPECT_EQ(modHelp::HelpContext(nullptr), 0);
}

} // namespace
