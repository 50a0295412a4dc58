// The system picker on a tree whose only top-level system has children:
//
// 1 建物集計
// ├ 2 系統 1
// ├ A
// │ ├ A1
// │ └ A2
// └ B
#include "SystemsTestModel.h"

#include "pages/data/frm系統の選択.h"
#include "support/FakeMainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The tree as "name(children)" texts in node order, with the expanded state.
QString treeText(const QTreeWidgetItem* Node)
{
    QString text = Node->text(0);
    if (Node->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < Node->childCount(); ++i)
            children << treeText(Node->child(i));
        text += QStringLiteral("(") + children.join(QLatin1Char(',')) + QStringLiteral(")");
        if (!Node->isExpanded())
            text += QStringLiteral("-");
    }
    return text;
}

QString treeText(const QTreeWidget* Tree)
{
    QStringList top;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        top << treeText(Tree->topLevelItem(i));
    return top.join(QLatin1Char(';'));
}

class SeriesPicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(model.file.opened());
        a = SystemsTestModel::addSystem(1, "A");
        a1 = SystemsTestModel::addSystem(a, "A1");
        a2 = SystemsTestModel::addSystem(a, "A2");
        b = SystemsTestModel::addSystem(1, "B");
        picker = std::make_unique<frm系統の選択>(main.Window());
        picker->SetSeriesSets(&SystemsTestModel::sets());
    }

    // Shows the picker modally and runs Act once it is up.
    void showAnd(std::function<void()> Act)
    {
        QTimer::singleShot(0, picker.get(), [this, Act] {
            Act();
            if (picker->isVisible())
                picker->cmdCancel_Click();
        });
        picker->exec();
    }

    FakeMainWindow main;
    SystemsTestModel model;
    std::int32_t a = 0, a1 = 0, a2 = 0, b = 0;
    std::unique_ptr<frm系統の選択> picker;
};

TEST_F(SeriesPicker, ShowsTheWholeTreeExpandedInCollectionOrder)
{
    EXPECT_EQ(treeText(picker->tvwTree), QStringLiteral("建物集計(系統 1,A(A1,A2),B)"));
    EXPECT_EQ(picker->WindowCaption(), QStringLiteral("系統の選択"));
    EXPECT_EQ(picker->Message(), QStringLiteral("系統を選択してください。"));
    EXPECT_EQ(picker->SeriesSetID(), 0);
}

// The buttons close the window: below them only the margin the window
// keeps on its other sides, no empty strip; it still resizes by its corner.
TEST_F(SeriesPicker, NothingEmptyStandsBelowTheButtons)
{
    picker->show();
    QApplication::processEvents();
    const int below = picker->height() - (picker->cmdOk->geometry().bottom() + 1);
    const int left = picker->lblMessage->geometry().left();
    EXPECT_EQ(below, left) << "the margin below the buttons is the margin on the left";
    for (QWidget* w : picker->findChildren<QWidget*>())
        if (w->isVisible() && w->parentWidget() == picker.get() && !qobject_cast<QSizeGrip*>(w)) {
            EXPECT_LE(w->geometry().top(), picker->cmdOk->geometry().bottom())
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " below the buttons";
        }
    EXPECT_TRUE(picker->isSizeGripEnabled());
}

// A system whose parent is missing is not offered.
TEST_F(SeriesPicker, ASystemWithAMissingParentIsLeftOut)
{
    SystemsTestModel::sets().Item(b)->SetParentID(999);
    picker->SetSeriesSets(&SystemsTestModel::sets());
    EXPECT_EQ(treeText(picker->tvwTree), QStringLiteral("建物集計(系統 1,A(A1,A2))"));
}

TEST_F(SeriesPicker, RemovingASystemTakesItsSubtreeOutOfTheChoice)
{
    picker->RemoveSeriesSet(a);
    picker->RemoveSeriesSet(999);
    EXPECT_EQ(treeText(picker->tvwTree), QStringLiteral("建物集計(系統 1,B)"));
    picker->RemoveSeriesSet(1);
    EXPECT_EQ(picker->tvwTree->topLevelItemCount(), 0);
    // A new collection brings every system back and drops the selection.
    picker->SetSeriesSetID(b);
    picker->SetSeriesSets(&SystemsTestModel::sets());
    EXPECT_EQ(treeText(picker->tvwTree), QStringLiteral("建物集計(系統 1,A(A1,A2),B)"));
    EXPECT_EQ(picker->SeriesSetID(), 0);
}

TEST_F(SeriesPicker, APreselectedSystemIsAnsweredAfterOKAndStillSelectedAfterCancel)
{
    picker->SetSeriesSetID(a2);
    picker->SetSeriesSetID(999); // ignored
    showAnd([this] { picker->cmdOk->click(); });
    EXPECT_TRUE(picker->OK());
    EXPECT_EQ(picker->SeriesSetID(), a2);

    // The next showing starts with OK false; Cancel keeps it so.
    showAnd([this] {
        EXPECT_FALSE(picker->OK());
        picker->cmdCancel->click();
    });
    EXPECT_FALSE(picker->OK());
    EXPECT_EQ(picker->SeriesSetID(), a2);
}

// The tree takes the focus with its first row current but nothing selected:
// OK stays disabled, and neither a click on it nor Enter closes the window,
// until a row is clicked; a row deselected again disables OK again.
TEST_F(SeriesPicker, OKWaitsForAChosenSystem)
{
    showAnd([this] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
        QTreeWidget* tree = picker->tvwTree;
        ASSERT_TRUE(tree->hasFocus());
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_TRUE(tree->selectedItems().isEmpty());
        EXPECT_FALSE(picker->cmdOk->isEnabled());
        QTest::mouseClick(picker->cmdOk, Qt::LeftButton);
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_FALSE(picker->OK());

        const QTreeWidgetItem* node = tree->topLevelItem(0)->child(2); // B
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        EXPECT_TRUE(picker->cmdOk->isEnabled());
        // The chosen row deselected again (Ctrl+click) is no choice either.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualItemRect(node).center());
        EXPECT_TRUE(tree->selectedItems().isEmpty());
        EXPECT_FALSE(picker->cmdOk->isEnabled());
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_FALSE(picker->OK());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        EXPECT_TRUE(picker->cmdOk->isEnabled());
        QTest::keyClick(tree, Qt::Key_Return);
    });
    EXPECT_TRUE(picker->OK());
    EXPECT_EQ(picker->SeriesSetID(), b);
}

// The close box and Escape act as Cancel; the window only hides.
TEST_F(SeriesPicker, TheCloseBoxCancelsAndKeepsTheWindow)
{
    picker->SetSeriesSetID(b);
    showAnd([this] {
        picker->tvwTree->setCurrentItem(picker->tvwTree->topLevelItem(0));
        picker->close();
    });
    EXPECT_FALSE(picker->OK());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->SeriesSetID(), 1);
    showAnd([this] { QTest::keyClick(picker.get(), Qt::Key_Escape); });
    EXPECT_FALSE(picker->OK());
    EXPECT_EQ(picker->tvwTree->topLevelItemCount(), 1);
}

} // namespace
