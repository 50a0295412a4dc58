// The systems page's tree: loading the view, the buttons, create, rename,
// delete, move up and down, move to another level, and the view state that
// DataUpdate stores.
#include "SystemsPageFixture.h"

#include "app/DocumentPageFactory.h"
#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/SeriesTreeRules.h"
#include "platform/MessageBoxService.h"
#include "ui/OwnerMenuKey.h"
#include "ui/clsEditManager.h"
#include "ui/clsPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QInputMethodEvent>
#include <QClipboard>
#include <QMenu>

#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using MB = MessageBoxService;

QString listOrder()
{
    QStringList ids;
    for (const auto& s : SystemsTestModel::sets())
        ids << s->Name();
    return ids.join(QLatin1Char(','));
}

TEST_F(SystemsPage, OpensOnTheStoredSystemOrElseTheRoot)
{
    clsDocumentGeneral().SetValueLong(gdiSeriesPageSeriesID, a1);
    open();
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A1,A2),B)"));
    EXPECT_EQ(page->SelectedSeriesSetID(), a1);
    EXPECT_EQ(page->ShownSeriesSetID(), a1);
    EXPECT_EQ(listRows(), QStringList{QStringLiteral("101 事務室|1|室全体|")});
    EXPECT_EQ(page->HelpContextID(), 64);
    EXPECT_NE(main.EditManager(), nullptr);

    // A stored system that no longer exists: the root, which shows its
    // child systems.
    clsDocumentGeneral().SetValueLong(gdiSeriesPageSeriesID, 999);
    open();
    EXPECT_EQ(page->SelectedSeriesSetID(), 1);
    EXPECT_EQ(page->VisibleList(), 1);
    EXPECT_EQ(listRows(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("系統 1")}));
    EXPECT_FALSE(model.modified());
}

// The root is never deleted or moved; the first and last siblings do not
// move further up or down.
TEST_F(SystemsPage, ButtonsFollowTheSelectedSystem)
{
    open();
    struct Case { std::int32_t id; bool moveLevel, remove, up, down; };
    const Case cases[] = {
        {1, false, false, false, false},
        {2, true, true, false, true},
        {a1, true, true, false, true},
        {a2, true, true, true, false},
        {b, true, true, true, false},
    };
    for (const Case& c : cases) {
        click(c.id);
        EXPECT_TRUE(page->cmdTreeCreate->isEnabled()) << c.id;
        EXPECT_TRUE(page->cmdTreeName->isEnabled()) << c.id;
        EXPECT_EQ(page->cmdTreeMove->isEnabled(), c.moveLevel) << c.id;
        EXPECT_EQ(page->cmdTreeDelete->isEnabled(), c.remove) << c.id;
        EXPECT_EQ(page->cmdMoveUp->isEnabled(), c.up) << c.id;
        EXPECT_EQ(page->cmdMoveDown->isEnabled(), c.down) << c.id;
    }
    // The root alone.
    sets().Remove(2);
    sets().Remove(a);
    sets().Remove(b);
    open();
    EXPECT_EQ(tree(), QStringLiteral("建物集計"));
    EXPECT_TRUE(page->cmdTreeCreate->isEnabled());
    EXPECT_TRUE(page->cmdTreeName->isEnabled());
    EXPECT_FALSE(page->cmdTreeMove->isEnabled() || page->cmdTreeDelete->isEnabled() || page->cmdMoveUp->isEnabled()
                 || page->cmdMoveDown->isEnabled());
}

// Creating under a leaf that collects zones asks first; after Yes the new
// only child collects them all.
TEST_F(SystemsPage, CreatingUnderACollectingLeafAsksAndHandsItsZonesToTheChild)
{
    open();
    click(2);
    model.messages.Answer({MB::No});
    page->cmdTreeCreate->click();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_EQ(prompts()[0], QStringLiteral("系統を新規作成します。\r\n\r\n(室負荷ゾーンの集計先は、新規系統に変更されます。)"));
    EXPECT_EQ(model.messages.Messages()[0].style, MB::YesNo | MB::Exclamation);
    EXPECT_EQ(sets().Count(), 6);
    EXPECT_FALSE(model.modified());

    model.messages.Answer({MB::Yes});
    page->cmdTreeCreate->click();
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1(系統 2),A(A1,A2),B)"));
    std::int32_t created = 0;
    QString name;
    ASSERT_TRUE(sets().FindByName(QStringLiteral("系統 2"), created, name));
    EXPECT_EQ(sets().Item(created)->ParentID(), 2);
    EXPECT_EQ(SystemsTestModel::zones(*store), QStringLiteral("%1,%1,%1,%1||%1").arg(created));
    EXPECT_EQ(page->SelectedSeriesSetID(), 2);
    EXPECT_EQ(page->VisibleList(), 1);
    EXPECT_EQ(listRows(), QStringList{QStringLiteral("系統 2")});
    EXPECT_TRUE(model.modified());
    EXPECT_TRUE(rooms().SeriesLoadCalcNeedFlag());

    // A leaf that collects nothing gets its child without a question.
    model.messages.Answer({});
    click(b);
    page->cmdTreeCreate->click();
    EXPECT_EQ(prompts().size(), 2);
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1(系統 2),A(A1,A2),B(系統 3))"));
}

TEST_F(SystemsPage, CreatingIsRefusedBelowTheThirdLevelAndBeyondAThousandSystems)
{
    open();
    click(a1);
    page->cmdTreeCreate->click();
    ASSERT_EQ(prompts(), QStringList{SeriesTreeRules::LevelMessage()});
    EXPECT_EQ(model.messages.Messages()[0].style, MB::Critical);
    EXPECT_EQ(sets().Count(), 6);

    // Under a depth-1 system the new one has depth 2.
    click(b);
    page->cmdTreeCreate->click();
    EXPECT_EQ(sets().Count(), 7);
    EXPECT_EQ(SeriesTreeRules::Depth(sets(), sets().ItemByIndex(7)->ID()), 2);

    while (sets().Count() < 999)
        sets().Add(1, QStringLiteral("S%1").arg(sets().Count()), 0);
    click(1);
    page->cmdTreeCreate->click(); // the 1000th
    EXPECT_EQ(sets().Count(), 1000);
    page->cmdTreeCreate->click();
    EXPECT_EQ(sets().Count(), 1000);
    EXPECT_EQ(prompts().last(), SeriesTreeRules::LimitMessage());
}

// A refused name keeps the user in the rename; a taken one renames the
// system and marks the document (its new name is stored with the next save).
TEST_F(SystemsPage, RenamingChecksTheNameAndMarksTheDocument)
{
    open();
    click(a1);
    EXPECT_FALSE(page->tvwTree_AfterLabelEdit(a1, QString()));
    EXPECT_FALSE(page->tvwTree_AfterLabelEdit(a1, QStringLiteral("A2")));
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("系統名は必ず入力してください。"),
                                      QStringLiteral("系統名 'A2' は既に登録済みです。変更してください。")}));
    ASSERT_FALSE(model.messages.Messages().isEmpty());
    EXPECT_EQ(model.messages.Messages()[0].style, MB::Exclamation);
    EXPECT_EQ(sets().Item(a1)->Name(), QStringLiteral("A1"));
    EXPECT_FALSE(model.modified());

    // Its own name changes nothing.
    EXPECT_TRUE(page->tvwTree_AfterLabelEdit(a1, QStringLiteral("A1")));
    EXPECT_FALSE(model.modified());
    // Another system's name in other letter case is a name of its own.
    EXPECT_TRUE(page->tvwTree_AfterLabelEdit(a1, QStringLiteral("a2")));
    EXPECT_EQ(sets().Item(a1)->Name(), QStringLiteral("a2"));
    EXPECT_EQ(page->NodeOf(a1)->text(0), QStringLiteral("a2"));
    EXPECT_TRUE(model.modified());
    // The root can be renamed.
    EXPECT_TRUE(page->tvwTree_AfterLabelEdit(1, QStringLiteral("本館")));
    EXPECT_EQ(tree(), QStringLiteral("本館(系統 1,A(a2,A2),B)"));
}

// The rename editor takes a name by the rule of the page's text boxes: a
// commit holding an emoji is refused whole and the editor keeps its text, a
// pasted wave dash comes in as its twin, and a name longer than the 255
// bytes a system's name is stored with is cut there; the status bar says
// each, and the name stored is the name shown.
TEST_F(SystemsPage, ARenameTakesTwinsRefusesWhatTheDocumentCannotHoldAndCutsAtTheNamesBytes)
{
    open();
    click(b);
    page->cmdTreeName->click();
    QLineEdit* editor = renameEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    auto commit = [&](const QString& Text) {
        QInputMethodEvent e;
        e.setCommitString(Text);
        QApplication::sendEvent(editor, &e);
    };
    commit(QStringLiteral("外🏢調"));
    EXPECT_EQ(editor->text(), QStringLiteral("B"));
    const QString unheld = QStringLiteral("は保存できない文字のため入力できません。");
    EXPECT_TRUE(main.StatusMessages.contains(QStringLiteral("「🏢」（U+1F3E2 絵文字）") + unheld)) << main.StatusMessages.join('|').toStdString();
    editor->selectAll();
    commit(QStringLiteral("外調"));
    QGuiApplication::clipboard()->setText(QStringLiteral("機〜"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("外調機～"));
    ASSERT_FALSE(main.StatusMessages.isEmpty());
    EXPECT_EQ(main.StatusMessages.last(), QStringLiteral("「〜」を「～」に置き換えて入力しました。"));
    bool cancel = false;
    page->DataUpdate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(sets().Item(b)->Name(), QStringLiteral("外調機～"));

    click(b);
    page->cmdTreeName->click();
    editor = renameEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    commit(QString(128, QChar(u'系')));
    EXPECT_EQ(editor->text(), QString(127, QChar(u'系')));
    EXPECT_EQ(main.StatusMessages.last(), QStringLiteral("入力できるのは 255 バイトまでのため、超えた部分を切り捨てました。"));
    page->DataUpdate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(sets().Item(b)->Name(), QString(127, QChar(u'系')));
}

// The tree's own editor: the new text is checked when the editor closes,
// also when DataUpdate closes it; a refused name cancels DataUpdate.
TEST_F(SystemsPage, AnOpenRenameIsCommittedByDataUpdate)
{
    open();
    click(b);
    page->cmdTreeName->click();
    ASSERT_TRUE(page->tvwTree->IsEditing());
    QLineEdit* editor = renameEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("A1"));
    bool cancel = false;
    page->DataUpdate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(sets().Item(b)->Name(), QStringLiteral("B"));
    EXPECT_EQ(prompts(), QStringList{SeriesTreeRules::TakenNameMessage(QStringLiteral("A1"))});

    QApplication::processEvents(); // the rename starts again
    ASSERT_TRUE(page->tvwTree->IsEditing());
    editor = renameEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("外調機"));
    page->DataUpdate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(sets().Item(b)->Name(), QStringLiteral("外調機"));
}

// Moving up and down changes the stored order, so the document is marked.
TEST_F(SystemsPage, MovingUpAndDownReordersSiblingsAndMarksTheDocument)
{
    open();
    click(a2);
    page->cmdMoveUp->click();
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A2,A1),B)"));
    EXPECT_EQ(page->SelectedSeriesSetID(), a2);
    EXPECT_EQ(page->ShownSeriesSetID(), a2);
    EXPECT_FALSE(page->cmdMoveUp->isEnabled());
    EXPECT_TRUE(model.modified());

    click(2);
    page->cmdMoveDown->click();
    page->cmdMoveDown->click();
    EXPECT_EQ(tree(), QStringLiteral("建物集計(A(A2,A1),B,系統 1)"));
    EXPECT_FALSE(page->cmdMoveDown->isEnabled());
    EXPECT_EQ(listOrder(), QStringLiteral("建物集計,A,A2,A1,B,系統 1"));
}

TEST_F(SystemsPage, DeletingHandsTheZonesOfTheSubtreeToTheTargetNamedInTheQuestion)
{
    open();
    click(a2);
    model.messages.Answer({MB::No});
    page->cmdTreeDelete->click();
    EXPECT_EQ(prompts().last(), QStringLiteral("選択している系統を削除します。（含まれるすべての系統も削除されます。）\r\n\r\n"
                                              "(室負荷ゾーンの集計先は、'A1' に変更されます。)"));
    EXPECT_EQ(sets().Count(), 6);

    // The last of two: its zones and the selection go to the one before.
    model.messages.Answer({MB::Yes});
    page->cmdTreeDelete->click();
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A1),B)"));
    EXPECT_EQ(SystemsTestModel::zones(*meeting), QStringLiteral("%1,%1,%1,%1|%1|%1").arg(a1));
    EXPECT_EQ(page->SelectedSeriesSetID(), a1);
    EXPECT_EQ(page->ShownSeriesSetID(), a1);
    EXPECT_EQ(listRows().size(), 2);
    EXPECT_TRUE(model.modified());

    // A middle system with children: the whole subtree goes, its zones to
    // the next sibling.
    click(a);
    model.messages.Answer({MB::Yes});
    page->cmdTreeDelete->click();
    EXPECT_TRUE(prompts().last().contains(QStringLiteral("'B'")));
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,B)"));
    EXPECT_EQ(sets().Item(a1), nullptr);
    EXPECT_EQ(SystemsTestModel::zones(*office), QStringLiteral("%1,%1,%1,%1|%1,%1|%1").arg(b));
    EXPECT_EQ(page->SelectedSeriesSetID(), b);

    // The only child: its zones go to the parent.
    click(b);
    model.messages.Answer({MB::Yes});
    page->cmdTreeCreate->click();
    std::int32_t child = sets().ItemByIndex(sets().Count())->ID();
    ASSERT_EQ(sets().Item(child)->ParentID(), b);
    click(child);
    model.messages.Answer({MB::Yes});
    page->cmdTreeDelete->click();
    EXPECT_EQ(SystemsTestModel::zones(*office), QStringLiteral("%1,%1,%1,%1|%1,%1|%1").arg(b));
    EXPECT_EQ(page->SelectedSeriesSetID(), b);

    // The Edit menu's Delete runs only while the button is enabled.
    click(1);
    const int asked = prompts().size();
    page->mclsEditManager_AfterEditDeleteClick();
    EXPECT_EQ(prompts().size(), asked);
}

TEST_F(SystemsPage, MovingToAnotherLevelOffersEverythingButTheSubtreeAndChecksTheTarget)
{
    open();
    click(a2);
    pickerAnswer = b;
    page->cmdTreeMove->click();
    EXPECT_EQ(pickerCaption, QStringLiteral("系統の階層移動"));
    EXPECT_EQ(pickerMessage, QStringLiteral("移動先の系統を選択してください｡"));
    EXPECT_EQ(pickerSelected, 0);
    EXPECT_FALSE(pickerOffered.contains(QStringLiteral("A2")));
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A1),B(A2))"));
    EXPECT_EQ(page->SelectedSeriesSetID(), a2);
    EXPECT_TRUE(model.modified());
    EXPECT_TRUE(rooms().SeriesLoadCalcNeedFlag());
    EXPECT_EQ(SystemsTestModel::zones(*meeting), QStringLiteral("%1,%1,%1,%1|%1|%1").arg(a2));

    // The current parent: nothing moves, yet OK marked the system loads.
    rooms().SetSeriesLoadCalcNeedFlag(false);
    model.document().DataAccess().SetModified(false);
    page->cmdTreeMove->click();
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A1),B(A2))"));
    EXPECT_TRUE(rooms().SeriesLoadCalcNeedFlag());
    EXPECT_FALSE(model.modified());

    // Refused: a subtree that would reach a fourth level, a parent that
    // collects zones; Cancel does nothing.
    click(a);
    pickerAnswer = b;
    page->cmdTreeMove->click();
    click(a2);
    pickerAnswer = 2;
    page->cmdTreeMove->click();
    pickerAnswer = -1;
    page->cmdTreeMove->click();
    EXPECT_EQ(prompts(), (QStringList{SeriesTreeRules::LevelMessage(),
                                      QStringLiteral("指定した系統には室負荷ゾーンが設定されているため、移動先にすることはできません。")}));
    ASSERT_GE(model.messages.Messages().size(), 2);
    EXPECT_EQ(model.messages.Messages()[1].style, MB::Exclamation);
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A1),B(A2))"));
    EXPECT_FALSE(model.modified());
}

// The real picker, used as a user does: it opens with the focus on its first
// row but nothing chosen; OK (clicked, or Enter) moves nothing and leaves the
// window open until a target row is clicked.
TEST_F(SystemsPage, MovingToAnotherLevelWaitsForATargetToBeChosen)
{
    open();
    click(a2);
    bool okWithoutTarget = true, stayedOpen = false;
    frm系統登録::SetSeriesPickerShow([&](frm系統の選択& picker) {
        QTimer::singleShot(0, &picker, [&] {
            (void)QTest::qWaitForWindowActive(&picker);
            QTreeWidget* tree = picker.tvwTree;
            okWithoutTarget = picker.cmdOk->isEnabled();
            QTest::mouseClick(picker.cmdOk, Qt::LeftButton);
            QTest::keyClick(tree, Qt::Key_Return);
            stayedOpen = picker.isVisible() && tree->currentItem() && tree->selectedItems().isEmpty();
            QTreeWidgetItem* target = nullptr;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->text(0) == QStringLiteral("B"))
                    target = *it;
            if (!target) {
                picker.cmdCancel_Click();
                return;
            }
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(target).center());
            QTest::mouseClick(picker.cmdOk, Qt::LeftButton);
            if (picker.isVisible())
                picker.cmdCancel_Click();
        });
        picker.exec();
    });
    page->cmdTreeMove->click();
    EXPECT_FALSE(okWithoutTarget);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(model.messages.Messages().empty());
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A1),B(A2))"));
}

TEST_F(SystemsPage, DataUpdateStoresTheViewStateThatTheNextPageShows)
{
    open();
    click(a2);
    page->tabList->setCurrentIndex(2);
    page->lvwList_ColumnClick(0, 2);
    page->lvwList_ColumnClick(0, 2);
    bool cancel = true;
    page->DataUpdate(cancel);
    EXPECT_FALSE(cancel);
    {
        clsDocumentGeneral general;
        EXPECT_EQ(general.ValueLong(gdiSeriesPageSeriesID), a2);
        EXPECT_EQ(general.ValueLong(gdiSeriesPageTab), 3);
        const qint32 sorts[] = {0, 0, 0, 0, 2, 1};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(general.ValueLong(gdiSeriesPageSortColumn1 + i), sorts[i]) << i;
    }
    EXPECT_FALSE(model.modified());

    open();
    EXPECT_EQ(page->SelectedSeriesSetID(), a2);
    EXPECT_EQ(page->CurrentTab(), 3);
    EXPECT_EQ(page->SortColumn(3), 2);
    EXPECT_EQ(page->SortOrder(3), 1);
    EXPECT_EQ(page->lvwList[0]->columnCount(), 3);
}

// What the page changed reaches the document with the next save: the tree,
// its names and order, the zones and the view state.
TEST_F(SystemsPage, ASavedAndReopenedDocumentShowsTheEditedTree)
{
    open();
    click(a2);
    pickerAnswer = b;
    page->cmdTreeMove->click();         // A2 under B
    click(2);
    page->cmdMoveDown->click();         // 系統 1 after A
    EXPECT_TRUE(page->tvwTree_AfterLabelEdit(a, QStringLiteral("空調機A")));
    click(a1);
    page->tabList->setCurrentIndex(1);
    page->lvwList[0]->topLevelItem(1)->setSelected(true); // 外気
    pickerAnswer = a2;
    page->cmdListMove->click();
    bool cancel = true;
    page->DataUpdate(cancel);
    ASSERT_FALSE(cancel);
    page->Unload();
    page.reset();

    ASSERT_TRUE(model.saveAndReopen());
    open();
    EXPECT_EQ(tree(), QStringLiteral("建物集計(空調機A(A1),系統 1,B(A2))"));
    EXPECT_EQ(page->SelectedSeriesSetID(), a1);
    EXPECT_EQ(page->CurrentTab(), 2);
    EXPECT_EQ(listRows(), QStringList{QStringLiteral("101 事務室|1|室内|")});
    const auto reopened = rooms().ItemByNumber(QStringLiteral("101"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(SystemsTestModel::zones(*reopened), QStringLiteral("0,%1,%1,%1|%1,%1|%2").arg(a1).arg(a2));
}

TEST_F(SystemsPage, TheOwnerCommandsRunThePagesOperations)
{
    open();
    click(b);
    page->mclsEditManager_AfterOwnerMenuClick(OwnerMenuKey::SeriesCreate);
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A1,A2),B(系統 2))"));
    click(sets().ItemByIndex(sets().Count())->ID());
    pickerAnswer = 1;
    page->mclsEditManager_AfterOwnerMenuClick(OwnerMenuKey::SeriesMove);
    EXPECT_EQ(tree(), QStringLiteral("建物集計(系統 1,A(A1,A2),B,系統 2)"));
    page->mclsEditManager_AfterOwnerMenuClick(QStringLiteral("Unknown"));
}

// The tree's pop-up menu: its items with the buttons' states; the chosen
// key goes to the main window's CommandDo, which runs the Edit command or
// hands an owner command back to the page.
TEST_F(SystemsPage, ThePopUpMenusSendTheirKeysToTheMainWindow)
{
    QStringList shown;
    QString choose;
    const auto previous = clsPopupMenu::SetMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
        shown.clear();
        QAction* chosen = nullptr;
        for (QAction* a : menu.actions()) {
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " x"));
            if (a->text() == choose)
                chosen = a;
        }
        return chosen;
    });
    open();
    click(1);
    choose = QStringLiteral("名前の変更(&M)");
    page->ShowTreeMenu();
    QApplication::processEvents();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("新規作成(&N)"), QStringLiteral("階層移動(&O)... x"), QStringLiteral("-"),
                                  QStringLiteral("削除(&D) x"), QStringLiteral("-"), QStringLiteral("名前の変更(&M)")}));
    EXPECT_EQ(main.Commands, QStringList{QStringLiteral("Modify")});

    click(a1);
    page->lvwList[0]->setCurrentItem(page->lvwList[0]->topLevelItem(0));
    page->lvwList[0]->topLevelItem(0)->setSelected(true);
    choose = QStringLiteral("室負荷ゾーンの集計先設定(&M)...");
    page->ShowListMenu();
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringList{QStringLiteral("室負荷ゾーンの集計先設定(&M)...")});
    EXPECT_EQ(main.Commands.last(), OwnerMenuKey::LoadZoneMove);
    clsPopupMenu::SetMenuTracker(previous);
}

// The Edit menu follows the active control: the tree's commands from its
// buttons, the zone list's from its rows and selection.
TEST_F(SystemsPage, TheEditMenuFollowsTheTreeAndTheZoneList)
{
    open();
    clsEditManager* manager = main.EditManager();
    ASSERT_NE(manager, nullptr);
    click(a1);
    page->tvwTree->setFocus();
    QApplication::processEvents();
    manager->EditMenuRefresh();
    ASSERT_EQ(manager->ActiveControl(), page->tvwTree);
    EXPECT_TRUE(manager->OwnerMenuEnabled(OwnerMenuKey::SeriesCreate));
    EXPECT_TRUE(manager->OwnerMenuEnabled(OwnerMenuKey::SeriesMove));
    EXPECT_TRUE(manager->DeleteEnabled());
    EXPECT_TRUE(manager->ModifyEnabled());
    click(1);
    manager->EditMenuRefresh();
    EXPECT_FALSE(manager->OwnerMenuEnabled(OwnerMenuKey::SeriesMove));
    EXPECT_FALSE(manager->DeleteEnabled());

    click(a1);
    page->lvwList[0]->setFocus();
    QApplication::processEvents();
    manager->EditMenuRefresh();
    ASSERT_EQ(manager->ActiveControl(), page->lvwList[0]);
    EXPECT_TRUE(manager->OwnerMenuEnabled(OwnerMenuKey::AllSelect));
    EXPECT_FALSE(manager->OwnerMenuEnabled(OwnerMenuKey::LoadZoneMove));
    EXPECT_FALSE(manager->DeleteEnabled());
    page->mclsEditManager_AfterOwnerMenuClick(OwnerMenuKey::AllSelect);
    manager->EditMenuRefresh();
    EXPECT_TRUE(manager->OwnerMenuEnabled(OwnerMenuKey::LoadZoneMove));
}

// The main window's factory makes this page for page 7.
TEST_F(SystemsPage, IsPageSeven)
{
    auto created = DocumentPageFactory::Create(7, main.Window());
    ASSERT_NE(dynamic_cast<frm系統登録*>(created.get()), nullptr);
    created->Load();
    EXPECT_EQ(created->windowTitle(), QStringLiteral("系統登録"));
    created->Unload();
}

} // namespace
