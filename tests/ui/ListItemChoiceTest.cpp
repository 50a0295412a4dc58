/*
 * Runs the same user actions against a QListWidget and a QTreeWidget and checks which rows
 * ListItemChoice reports, in what order and how often. The fixture builds one of the two widgets
 * for the test parameter and connects a callback that appends the reported item's row number to a
 * shared list. Each table case then drives the widget with mouse or key events, or from code, and
 * compares that list with the expected rows. The cases share one widget, so selection, current row
 * and recorded rows are reset before each.
 */
#include "ui/ListItemChoice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace {

// A list of five rows, as a plain list and as a two-column tree: what the
// user does to it and which rows it reports as chosen, in order.
class ListItemChoiceTest : public ::testing::TestWithParam<bool>
{
public:
    void SetUp() override
    {
        if (GetParam()) {
            auto* tree = new QTreeWidget(&window);
            tree->setColumnCount(2);
            tree->setRootIsDecorated(false);
            for (int i = 0; i < 5; ++i)
                new QTreeWidgetItem(tree, {QStringLiteral("K%1").arg(i), QStringLiteral("値%1").arg(i)});
            ListItemChoice::Connect(tree, [this, tree](QTreeWidgetItem* item) {
                chosen << tree->indexOfTopLevelItem(item);
            });
            view = tree;
        } else {
            auto* list = new QListWidget(&window);
            for (int i = 0; i < 5; ++i)
                list->addItem(QStringLiteral("K%1").arg(i));
            ListItemChoice::Connect(list, [this, list](QListWidgetItem* item) { chosen << list->row(item); });
            view = list;
        }
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->resize(300, 200);
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        view->setFocus();
        // Keys need an active window with the focus. A fatal failure here makes GoogleTest skip
        // the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A row the window selects itself, with the view's signals blocked.
    void selectQuietly(int row)
    {
        // This silences only signals the view itself emits. Its selection model is a separate
        // object, so the current row and the highlight still move.
        const QSignalBlocker block(view);
        view->setCurrentIndex(view->model()->index(row, 0));
    }
    // A click on a row; on the tree in its second column.
    QPoint at(int row) const
    {
        // visualRect gives viewport coordinates, which is why the clicks go to the viewport while
        // keys go to the view.
        return view->visualRect(view->model()->index(row, GetParam() ? 1 : 0)).center();
    }
    void click(int row) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(row)); }
    void doubleClick(int row)
    {
        // A double click begins with an ordinary click, so one is sent first; for row 2 both
        // together must add a single 2.
        click(row);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at(row));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(view, k, m); }

    QWidget window;
    QAbstractItemView* view = nullptr;
    QList<int> chosen;
};

TEST_P(ListItemChoiceTest, KeysChooseAsAClickDoesAndEachChoiceRunsOnce)
{
    const struct {
        const char* Name;
        int SelectedBefore; // -1: none
        std::function<void(ListItemChoiceTest&)> Act;
        QList<int> Chosen;
    } cases[] = {
        {"a click on a row not selected", 1, [](ListItemChoiceTest& t) { t.click(3); }, {3}},
        {"a click on the selected row chooses it again", 1, [](ListItemChoiceTest& t) { t.click(1); }, {1}},
        {"a double click", -1, [](ListItemChoiceTest& t) { t.doubleClick(2); }, {2}},
        {"the first clicked, then Down three times", -1,
         [](ListItemChoiceTest& t) {
             t.click(0);
             for (int i = 0; i < 3; ++i)
                 t.key(Qt::Key_Down);
         },
         {0, 1, 2, 3}},
        {"End, then Up", 1,
         [](ListItemChoiceTest& t) {
             t.key(Qt::Key_End);
             t.key(Qt::Key_Up);
         },
         {4, 3}},
        {"Down past the last row chooses nothing more", 4, [](ListItemChoiceTest& t) { t.key(Qt::Key_Down); }, {}},
        {"Ctrl+Down chooses as Down does", 1, [](ListItemChoiceTest& t) { t.key(Qt::Key_Down, Qt::ControlModifier); },
         {2}},
        {"a row the window selects itself", 1, [](ListItemChoiceTest& t) { t.selectQuietly(4); }, {}},
        {"the selection cleared", 1, [](ListItemChoiceTest& t) { t.view->clearSelection(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        view->clearSelection();
        // Clearing the selection leaves the current index in place, and keys would start from the
        // row the last case ended on.
        view->setCurrentIndex(QModelIndex());
        if (c.SelectedBefore >= 0)
            selectQuietly(c.SelectedBefore);
        // Emptied only after the starting row is set, so nothing reported during the reset counts
        // towards the case.
        chosen.clear();
        c.Act(*this);
        // As vectors: comparing two empty lists reads through a null pointer.
        EXPECT_EQ(std::vector<int>(chosen.begin(), chosen.end()), std::vector<int>(c.Chosen.begin(), c.Chosen.end()));
        // The row last chosen is the row the list highlights.
        if (!c.Chosen.isEmpty()) {
            EXPECT_EQ(view->currentIndex().row(), c.Chosen.last());
            // Qt keeps the current and the selected item apart, so the right current row alone
            // does not prove the highlight.
            EXPECT_TRUE(view->selectionModel()->isSelected(view->currentIndex()));
        }
    }
}

// The parameter false builds the list and true the tree; the names mark which one failed.
INSTANTIATE_TEST_SUITE_P(ListAndTree, ListItemChoiceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tree" : "List"; });

} // namespace
