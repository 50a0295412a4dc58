// Edit commands and owner commands of the edit-command manager: the states
// that follow the active control, the commands on text boxes and grids, the
// copy data titles that guard pasting copied rows, the owner commands, and a
// page's pop-up menu whose choice runs through the main window's CommandDo.

#include "EditManagerFixture.h"

#include "ui/EditCommandHost.h"
#include "ui/EditCommandKey.h"
#include "ui/OwnerMenuKey.h"
#include "ui/clsPopupMenu.h"

#include "support/WindowClick.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <string>

namespace {

// The main window as far as the edit commands go: its Edit items follow
// the current manager's states, and CommandDo runs an edit key only while
// its item is enabled and passes other keys to the manager.
class TestHost : public EditCommandHost
{
public:
    void setEditManager(clsEditManager* Manager) override
    {
        QObject::disconnect(connection);
        manager = Manager;
        if (Manager)
            connection = QObject::connect(Manager, &clsEditManager::ChengeEditMenu,
                                          [this] { mclsEditManager_ChengeEditMenu(); });
    }
    clsEditManager* EditManager() const override { return manager; }
    void CommandDo(const QString& CommandKey) override
    {
        commands << CommandKey;
        if (EditCommandKey::IsEditCommandKey(CommandKey)) {
            if (itemEnabled.value(CommandKey))
                EditCommandKey::Run(*manager, CommandKey);
            return;
        }
        if (manager)
            manager->OwnerMenuClick(CommandKey);
    }
    void mclsEditManager_ChengeEditMenu() override
    {
        itemEnabled[EditCommandKey::Cut] = manager->CutEnabled();
        itemEnabled[EditCommandKey::Copy] = manager->CopyEnabled();
        itemEnabled[EditCommandKey::Paste] = manager->InsertPasteEnabled() || manager->PasteEnabled();
        itemEnabled[EditCommandKey::InsertRow] = manager->InsertRowEnabled();
        itemEnabled[EditCommandKey::Clear] = manager->ClearEnabled();
        itemEnabled[EditCommandKey::Delete] = manager->DeleteEnabled();
        itemEnabled[EditCommandKey::Modify] = manager->ModifyEnabled();
    }

    QPointer<clsEditManager> manager;
    QMetaObject::Connection connection;
    QHash<QString, bool> itemEnabled;
    QStringList commands;
};

class EditCommands : public EditManagerFixture
{
protected:
    void SetUp() override
    {
        EditManagerFixture::SetUp();
        EditCommandHost::SetCurrent(&host);
        host.setEditManager(&manager);
        for (FlexGrid* g : {fgA, fgB}) {
            manager.GetEditFlexGrid(g)->setHeaderClickSelect(2);
            for (int r = 1; r < g->Rows(); ++r)
                for (int c = 1; c < g->Cols(); ++c)
                    g->setTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
        }
        using M = clsEditManager;
        QObject::connect(&manager, &M::BeforeEditCopyClick, [this](QWidget* w) { log("BeforeEditCopyClick", w); });
        QObject::connect(&manager, &M::AfterEditCopyClick, [this](QWidget* w) { log("AfterEditCopyClick", w); });
        QObject::connect(&manager, &M::AfterEditPasteClick, [this](QWidget* w) { log("AfterEditPasteClick", w); });
        QObject::connect(&manager, &M::AfterEditInsertClick, [this](QWidget* w) { log("AfterEditInsertClick", w); });
        QObject::connect(&manager, &M::BeforeEditDeleteClick, [this](QWidget* w, bool& Cancel) {
            log("BeforeEditDeleteClick", w);
            Cancel = cancelDelete;
        });
        QObject::connect(&manager, &M::AfterEditDeleteClick, [this](QWidget* w) { log("AfterEditDeleteClick", w); });
        QObject::connect(&manager, &M::AfterEditModifyClick, [this](QWidget* w) { log("AfterEditModifyClick", w); });
        QObject::connect(&manager, &M::AfterOwnerMenuClick,
                         [this](const QString& key) { events << QStringLiteral("AfterOwnerMenuClick ") + key; });
    }
    void TearDown() override
    {
        EditCommandHost::SetCurrent(nullptr);
        EditManagerFixture::TearDown();
    }
    void log(const char* event, QWidget* w) { events << QString::fromLatin1(event) + u' ' + nameOf(w); }

    // Commands only: the focus and menu events left out.
    QStringList commandEvents()
    {
        QStringList kept;
        for (const QString& e : take())
            if (e.startsWith(QLatin1String("Before")) || e.startsWith(QLatin1String("After")))
                kept << e;
        return kept;
    }

    // The eight flags as letters, "-" for a disabled command, in the order
    // Copy, Cut, Paste, InsertPaste, InsertRow, Delete, Clear, Modify.
    QString flags()
    {
        manager.EditMenuRefresh();
        const bool f[] = {manager.CopyEnabled(),      manager.CutEnabled(),       manager.PasteEnabled(),
                          manager.InsertPasteEnabled(), manager.InsertRowEnabled(), manager.DeleteEnabled(),
                          manager.ClearEnabled(),     manager.ModifyEnabled()};
        const char letters[] = "CTPRIDAM";
        QString s;
        for (int i = 0; i < 8; ++i)
            s += f[i] ? QLatin1Char(letters[i]) : QLatin1Char('-');
        return s;
    }

    void selectRows(FlexGrid* g, int row1, int row2)
    {
        focusBy(g, Qt::OtherFocusReason);
        g->Select(row1, 1, row2, g->Cols() - 1);
        settle();
    }

    TestHost host;
    bool cancelDelete = false;
};

TEST_F(EditCommands, StatesFollowTheActiveControl)
{
    QLineEdit locked(&form);
    locked.show();
    // Its text typed before it was locked.
    QTest::keyClicks(&locked, QStringLiteral("fixed"));
    ASSERT_EQ(locked.text(), QStringLiteral("fixed"));
    locked.setReadOnly(true);
    manager.InitClass(&form); // the late box is bound too
    manager.GetEditFlexGrid(fgA)->setHeaderClickSelect(2);

    // A text takes Copy, Cut and Delete only where they act: on a selection
    // (made by Ctrl+A, as a user does), and Delete also before a character
    // after the caret (moved by End or Home).
    QTest::keyClicks(txtName, QStringLiteral("abc"));
    const struct {
        const char* what;
        QWidget* control;
        Qt::Key key; // pressed once the control has the focus (with Ctrl: A)
        const char* clipboard; // nullptr: empty
        const char* flags;
        const char* modifyCaption;
    } cases[] = {
        {"text box, all selected, text on the clipboard", txtName, Qt::Key_A, "x", "CTP--D--", "名前の変更(&M)"},
        {"text box, caret at the end, text on the clipboard", txtName, Qt::Key_End, "x", "--P-----", "名前の変更(&M)"},
        {"text box, all selected, empty clipboard", txtName, Qt::Key_A, nullptr, "CT---D--", "名前の変更(&M)"},
        {"text box, caret at the end, empty clipboard", txtName, Qt::Key_End, nullptr, "--------", "名前の変更(&M)"},
        {"locked text box, all selected", &locked, Qt::Key_A, "x", "C-------", "名前の変更(&M)"},
        {"locked text box, nothing selected", &locked, Qt::Key_End, "x", "--------", "名前の変更(&M)"},
        {"editable combo box, all selected", cboEdit, Qt::Key_A, "x", "CTP--D--", "名前の変更(&M)"},
        {"editable combo box, caret at the end", cboEdit, Qt::Key_End, "x", "--P-----", "名前の変更(&M)"},
        {"spin box, all selected", spin, Qt::Key_A, nullptr, "CT---D--", "名前の変更(&M)"},
        {"spin box, caret before its digit", spin, Qt::Key_Home, nullptr, "-----D--", "名前の変更(&M)"},
        {"drop-down list", cboList, Qt::Key_unknown, "x", "--------", "名前の変更(&M)"},
        {"button", cmd, Qt::Key_unknown, "x", "--------", "名前の変更(&M)"},
        {"grid cell", fgA, Qt::Key_unknown, nullptr, "CT--I-AM", "セルの編集(&M)"},
        {"grid cell, text on the clipboard", fgA, Qt::Key_unknown, "x", "CTP-I-AM", "セルの編集(&M)"},
    };
    for (const auto& c : cases) {
        if (c.clipboard)
            setClipboard(QString::fromUtf8(c.clipboard));
        else
            QGuiApplication::clipboard()->clear();
        focusBy(c.control, Qt::OtherFocusReason);
        if (c.key != Qt::Key_unknown)
            QTest::keyClick(QApplication::focusWidget(), c.key,
                            c.key == Qt::Key_A ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(flags(), QString::fromLatin1(c.flags)) << c.what;
        EXPECT_EQ(manager.ModifyCaption(), QString::fromUtf8(c.modifyCaption)) << c.what;
        EXPECT_EQ(manager.CopyCaption(), QStringLiteral("コピー(&C)")) << c.what;
        EXPECT_EQ(manager.InsertPasteCaption(), QStringLiteral("行挿入貼り付け(&R)")) << c.what;
    }

    // Whole rows (the clipboard still holds text); a read-only grid keeps
    // the grid's Modify caption.
    selectRows(fgA, 1, 2);
    EXPECT_EQ(flags(), QStringLiteral("CTP-ID--"));
    fgA->setEditable(0);
    fgA->Select(1, 1);
    EXPECT_EQ(flags(), QStringLiteral("C-------"));
    EXPECT_EQ(manager.ModifyCaption(), QStringLiteral("セルの編集(&M)"));
}

TEST_F(EditCommands, TheWindowOverridesStatesAfterTheRefresh)
{
    QObject::connect(&manager, &clsEditManager::ChengeEditMenu, [this] {
        if (manager.ActiveControl() == cmd) {
            manager.setDeleteEnabled(true);
            manager.setModifyEnabled(true);
        }
    });
    // A page registers its manager once it handles the manager's events.
    host.setEditManager(&manager);
    focusBy(cmd, Qt::TabFocusReason);
    EXPECT_EQ(flags(), QStringLiteral("-----D-M"));
    EXPECT_TRUE(host.itemEnabled.value(EditCommandKey::Delete)) << "the main window reads the overridden states";
}

TEST_F(EditCommands, TextBoxCommands)
{
    txtName->setText(QStringLiteral("abcdef"));
    focusBy(txtName, Qt::OtherFocusReason);
    txtName->setSelection(1, 2);
    EXPECT_TRUE(manager.EditCopy(false, true));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
    EXPECT_EQ(commandEvents(), (QStringList{"BeforeEditCopyClick txtName", "AfterEditCopyClick txtName"}));

    // Copy with nothing selected still answers true.
    txtName->deselect();
    EXPECT_TRUE(manager.EditCopy(false, true));

    txtName->setSelection(3, 2);
    manager.EditCut();
    EXPECT_EQ(txtName->text(), QStringLiteral("abcf"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("de"));

    setClipboard(QStringLiteral("1\t2\n"));
    txtName->setCursorPosition(1);
    take();
    manager.EditPaste();
    EXPECT_EQ(txtName->text(), QStringLiteral("a1 2bcf"));
    EXPECT_EQ(commandEvents(), QStringList{"AfterEditPasteClick txtName"});

    txtName->setSelection(0, 3);
    manager.EditDelete(false, true);
    EXPECT_EQ(txtName->text(), QStringLiteral("2bcf"));
    EXPECT_EQ(commandEvents(), (QStringList{"BeforeEditDeleteClick txtName", "AfterEditDeleteClick txtName"}));

    // The window may cancel a delete: nothing changes, no after event.
    cancelDelete = true;
    txtName->setSelection(0, 1);
    manager.EditClear();
    EXPECT_EQ(txtName->text(), QStringLiteral("2bcf"));
    EXPECT_EQ(commandEvents(), QStringList{"BeforeEditDeleteClick txtName"});

    // In an editable combo box the commands act on its edit field.
    cancelDelete = false;
    focusBy(cboEdit, Qt::OtherFocusReason);
    cboEdit->lineEdit()->setText(QStringLiteral("xyz"));
    cboEdit->lineEdit()->selectAll();
    manager.EditCut();
    EXPECT_EQ(cboEdit->currentText(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("xyz"));
}

TEST_F(EditCommands, GridCommands)
{
    focusBy(fgA, Qt::OtherFocusReason);
    fgA->Select(1, 1);
    take();
    manager.EditModify();
    EXPECT_NE(fgA->EditWindow(), nullptr);
    EXPECT_TRUE(commandEvents().contains("AfterEditModifyClick fgA"));
    fgA->CancelEdit();

    const int rows = fgA->Rows();
    selectRows(fgA, 2, 3);
    take();
    manager.EditInsertRow();
    EXPECT_EQ(fgA->Rows(), rows + 2);
    EXPECT_EQ(commandEvents(), QStringList{"AfterEditInsertClick fgA"});

    // The window cancels the rows' insert: no after event.
    QObject::connect(&manager, &clsEditManager::FlexGridBeforeInsertRows,
                     [](FlexGrid*, int, int, bool& Cancel) { Cancel = true; });
    manager.EditInsertRow();
    EXPECT_EQ(fgA->Rows(), rows + 2);
    EXPECT_TRUE(commandEvents().isEmpty());

    fgA->Select(1, 2);
    manager.EditClear();
    EXPECT_EQ(fgA->TextMatrix(1, 2), QString());
    EXPECT_EQ(commandEvents(), (QStringList{"BeforeEditDeleteClick fgA", "AfterEditDeleteClick fgA"}));
}

TEST_F(EditCommands, CutOfRowsCancelledByTheWindowCopiesButKeepsTheRows)
{
    selectRows(fgA, 1, 2);
    const int rows = fgA->Rows();
    cancelDelete = true;
    take();
    manager.EditCut();
    EXPECT_EQ(fgA->Rows(), rows);
    EXPECT_EQ(fgA->TextMatrix(1, 1), QStringLiteral("11"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("11\t12\t13")));
    EXPECT_EQ(commandEvents(), (QStringList{"BeforeEditCopyClick fgA", "AfterEditCopyClick fgA",
                                            "BeforeEditDeleteClick fgA"}));

    cancelDelete = false;
    manager.EditCut();
    EXPECT_EQ(fgA->TextMatrix(1, 1), QStringLiteral("31"));
}

TEST_F(EditCommands, CopiedRowsGoOnlyIntoAGridWithTheSameTitle)
{
    // fgA keeps the default title "frmTest,fgA"; the window names fgB's rows.
    titleForB = QStringLiteral("frmTest,fgA");
    selectRows(fgA, 1, 2);
    ASSERT_TRUE(manager.EditCopy(false, true));
    EXPECT_EQ(modEditFlexGrid::CopiedDataTitle, QStringLiteral("frmTest,fgA"));
    EXPECT_EQ(manager.DefaultCopyDataTitle(), QStringLiteral("frmTest,fgA"));
    EXPECT_TRUE(manager.InsertPasteEnabled());
    EXPECT_FALSE(manager.PasteEnabled());
    EXPECT_TRUE(host.itemEnabled.value(EditCommandKey::Paste));

    // A grid whose window names the same kind of rows takes them.
    focusBy(fgB, Qt::OtherFocusReason);
    EXPECT_EQ(manager.ActiveEditFlexGridCopyDataTitle(), QStringLiteral("frmTest,fgA"));
    EXPECT_TRUE(flags().contains('R'));

    // Another kind of rows: neither paste is offered.
    titleForB = QStringLiteral("frmTest,fgB,3");
    focusBy(txtName, Qt::OtherFocusReason);
    focusBy(fgB, Qt::OtherFocusReason);
    EXPECT_EQ(flags().mid(2, 2), QStringLiteral("--"));
    EXPECT_FALSE(host.itemEnabled.value(EditCommandKey::Paste));
    const int rowsB = fgB->Rows();
    host.CommandDo(EditCommandKey::Paste);
    EXPECT_EQ(fgB->Rows(), rowsB) << "a disabled item runs nothing";

    // Back in the grid they came from, inserted as rows through CommandDo.
    focusBy(fgA, Qt::OtherFocusReason);
    fgA->Select(3, 1);
    EXPECT_TRUE(flags().contains('R'));
    const int rowsA = fgA->Rows();
    host.CommandDo(EditCommandKey::Paste);
    EXPECT_EQ(fgA->Rows(), rowsA + 2);

    // Copying in a text box empties the store; the title stays.
    focusBy(txtName, Qt::OtherFocusReason);
    manager.EditCopy(false, true);
    EXPECT_EQ(modEditFlexGrid::CopiedRowCount, 0);
    EXPECT_EQ(modEditFlexGrid::CopiedDataTitle, QStringLiteral("frmTest,fgA"));
    focusBy(fgA, Qt::OtherFocusReason);
    EXPECT_FALSE(flags().contains('R'));
}

TEST_F(EditCommands, OwnerCommands)
{
    EXPECT_EQ(manager.OwnerMenuIndex(QStringLiteral("A")), -1);
    manager.setOwnerMenuEnabled(QStringLiteral("A"), false);
    EXPECT_EQ(manager.OwnerMenuIndex(QStringLiteral("A")), -1) << "disabling an unknown key registers nothing";
    manager.setOwnerMenuCaption(QStringLiteral("A"), QString());
    EXPECT_EQ(manager.OwnerMenuIndex(QStringLiteral("A")), -1);
    EXPECT_FALSE(manager.OwnerMenuEnabled(QStringLiteral("A")));
    EXPECT_EQ(manager.OwnerMenuCaption(QStringLiteral("A")), QString());

    EXPECT_EQ(manager.OwnerMenuAdd(QStringLiteral("X")), 0);
    EXPECT_EQ(manager.OwnerMenuAdd(QStringLiteral("X")), -1);
    manager.setOwnerMenuCaption(QStringLiteral("Y"), QStringLiteral("全選択(&A)"));
    EXPECT_EQ(manager.OwnerMenuIndex(QStringLiteral("Y")), 1);
    EXPECT_EQ(manager.OwnerMenuCaption(QStringLiteral("Y")), QStringLiteral("全選択(&A)"));

    // A window enables two new keys in one handler: both stay enabled until
    // the next refresh sets them false; captions stay.
    bool enable = true;
    QObject::connect(&manager, &clsEditManager::ChengeEditMenu, [&] {
        if (!enable)
            return;
        manager.setOwnerMenuEnabled(OwnerMenuKey::AllSelect, true);
        manager.setOwnerMenuEnabled(OwnerMenuKey::CommonConditionReference, true);
    });
    manager.EditMenuRefresh();
    EXPECT_TRUE(manager.OwnerMenuEnabled(OwnerMenuKey::AllSelect));
    EXPECT_TRUE(manager.OwnerMenuEnabled(OwnerMenuKey::CommonConditionReference));
    EXPECT_EQ(manager.OwnerMenuIndex(OwnerMenuKey::CommonConditionReference), 3);
    enable = false;
    manager.EditMenuRefresh();
    EXPECT_FALSE(manager.OwnerMenuEnabled(OwnerMenuKey::AllSelect));
    EXPECT_EQ(manager.OwnerMenuCaption(QStringLiteral("Y")), QStringLiteral("全選択(&A)"));

    // Any key that is no edit key reaches the window through CommandDo.
    take();
    host.CommandDo(OwnerMenuKey::SeriesCreate);
    EXPECT_TRUE(take().contains(QStringLiteral("AfterOwnerMenuClick 系統の新規作成")));
    host.CommandDo(QStringLiteral("cut"));
    EXPECT_TRUE(take().contains(QStringLiteral("AfterOwnerMenuClick cut"))) << "keys compare with case";

    manager.TermClass();
    EXPECT_EQ(manager.OwnerMenuIndex(QStringLiteral("X")), -1);
}

TEST_F(EditCommands, CaptionText)
{
    const struct {
        const char* caption;
        const char* text;
    } cases[] = {
        {"コピー(&C)", "コピー"}, {"削除(&D)", "削除"}, {"(x)", ""}, {"貼り付け", "貼り付け"}, {"", ""}, {"a(b)(c)", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsEditManager::CaptionText(QString::fromUtf8(c.caption)), QString::fromUtf8(c.text)) << c.caption;
}

TEST_F(EditCommands, EditKeysRunTheirCommands)
{
    EXPECT_TRUE(EditCommandKey::IsEditCommandKey(QStringLiteral("InsertRow")));
    EXPECT_FALSE(EditCommandKey::IsEditCommandKey(QStringLiteral("Print")));
    EXPECT_FALSE(EditCommandKey::IsEditCommandKey(QStringLiteral("copy")));
    EXPECT_FALSE(EditCommandKey::Run(manager, QStringLiteral("AllSelect")));

    txtName->setText(QStringLiteral("abc"));
    focusBy(txtName, Qt::OtherFocusReason);
    txtName->selectAll();
    const struct {
        const QString& key;
        const char* first; // the first command event the key raises
    } cases[] = {
        {EditCommandKey::Copy, "BeforeEditCopyClick txtName"},
        {EditCommandKey::Cut, "BeforeEditCopyClick txtName"},
        {EditCommandKey::Paste, "AfterEditPasteClick txtName"},
        {EditCommandKey::InsertRow, "AfterEditInsertClick txtName"},
        {EditCommandKey::Clear, "BeforeEditDeleteClick txtName"},
        {EditCommandKey::Delete, "BeforeEditDeleteClick txtName"},
        {EditCommandKey::Modify, "AfterEditModifyClick txtName"},
    };
    for (const auto& c : cases) {
        take();
        EXPECT_TRUE(EditCommandKey::Run(manager, c.key));
        const QStringList e = commandEvents();
        ASSERT_FALSE(e.isEmpty()) << c.key.toStdString();
        EXPECT_EQ(e.first(), QString::fromLatin1(c.first)) << c.key.toStdString();
    }
}

// Text copied while the window stays active: Paste follows the clipboard,
// in a text box and on a grid's cell alike, and the command pastes it.
TEST_F(EditCommands, PasteFollowsTheClipboardWhileTheWindowStaysActive)
{
    focusBy(txtName, Qt::OtherFocusReason);
    EXPECT_FALSE(host.itemEnabled.value(EditCommandKey::Paste));
    QGuiApplication::clipboard()->setText(QStringLiteral("copied"));
    EXPECT_TRUE(host.itemEnabled.value(EditCommandKey::Paste));
    host.CommandDo(EditCommandKey::Paste);
    EXPECT_EQ(txtName->text(), QStringLiteral("copied"));

    QGuiApplication::clipboard()->clear();
    focusBy(fgA, Qt::OtherFocusReason);
    fgA->Select(1, 1);
    manager.EditMenuRefresh();
    EXPECT_FALSE(host.itemEnabled.value(EditCommandKey::Paste));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    EXPECT_TRUE(host.itemEnabled.value(EditCommandKey::Paste));
    host.CommandDo(EditCommandKey::Paste);
    EXPECT_EQ(fgA->TextMatrix(1, 1), QStringLiteral("pasted"));
}

// A text selected by keys, then the focus taken away by Tab and by a
// click, and given back the same way: Cut, Copy and Delete, as the window
// shows them (no refresh asked for here), follow the control the user is
// at, off where it has nothing to act on and on again over the selection
// once the text has the focus back.
TEST_F(EditCommands, TheItemsOfASelectedTextFollowTheFocusAwayAndBack)
{
    // Copy, Cut and Delete as the window's items show them: a letter for
    // each enabled, "-" for each greyed.
    auto items = [this] {
        std::string s;
        s += host.itemEnabled.value(EditCommandKey::Copy) ? 'C' : '-';
        s += host.itemEnabled.value(EditCommandKey::Cut) ? 'T' : '-';
        s += host.itemEnabled.value(EditCommandKey::Delete) ? 'D' : '-';
        return s;
    };
    auto atPoint = [](QWidget* w, QPoint at) {
        WindowClick::Click(w, at);
        settle();
    };
    auto cellCenter = [](FlexGrid* g, int row, int col) {
        return g->viewport()->mapTo(g, g->visualRect(g->model()->index(row, col)).center());
    };
    auto clickNearTheEnd = [&](QLineEdit* box) { atPoint(box, QPoint(box->width() - 4, box->height() / 2)); };
    const struct {
        const char* how;
        std::function<void()> leave;
        QWidget* to;
        const char* there; // the items where the focus went
        std::function<void()> back;
        const char* backAgain; // the items with the text back: Shift+Tab selects it all, a click puts the caret
    } ways[] = {
        {"Tab to an empty box, Shift+Tab back", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); },
         txtNumber, "---", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier); },
         "CTD"},
        {"a click on an empty box, a click back", [&] { clickNearTheEnd(txtShort); }, txtShort, "---",
         [&] { clickNearTheEnd(txtName); }, "---"},
        {"a click on a grid's cell, a click back", [&] { atPoint(fgA, cellCenter(fgA, 1, 1)); }, fgA, "CT-",
         [&] { clickNearTheEnd(txtName); }, "---"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        clickNearTheEnd(txtName);
        ASSERT_EQ(QApplication::focusWidget(), txtName);
        QTest::keyClick(txtName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(txtName, QStringLiteral("abcd"));
        QTest::keyClick(txtName, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(txtName, Qt::Key_Left, Qt::ShiftModifier);
        settle();
        ASSERT_EQ(txtName->selectedText(), QStringLiteral("cd"));
        EXPECT_EQ(items(), "CTD") << "over the selection";

        w.leave();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), w.to);
        EXPECT_EQ(items(), w.there) << "where the focus went";

        w.back();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), txtName);
        EXPECT_EQ(items(), w.backAgain) << "the text back";
        QTest::keyClick(txtName, Qt::Key_Left, Qt::ShiftModifier);
        settle();
        ASSERT_TRUE(txtName->hasSelectedText());
        EXPECT_EQ(items(), "CTD") << "a selection made again";
    }
}

TEST_F(EditCommands, PopupMenuOfAGridRunsTheChosenCommand)
{
    // A page's answer to FlexGridPupupMenuShow: its menu from the manager's
    // captions and states, each item's Tag the command key.
    clsPopupMenu popup;
    popup.InitClass();
    QObject::connect(&popup, &clsPopupMenu::Click,
                     [](int, const QString& Tag, int) { EditCommandHost::Current()->CommandDo(Tag); });
    QObject::connect(&manager, &clsEditManager::FlexGridPupupMenuShow, [&](FlexGrid*, int, int) {
        popup.Clear();
        popup.Add(0, manager.CutCaption(), manager.CutEnabled(), false, true, EditCommandKey::Cut);
        popup.Add(0, manager.CopyCaption(), manager.CopyEnabled(), false, true, EditCommandKey::Copy);
        const bool insertPaste = manager.InsertPasteEnabled();
        popup.Add(0, insertPaste ? manager.InsertPasteCaption() : manager.PasteCaption(),
                  insertPaste || manager.PasteEnabled(), false, true, EditCommandKey::Paste);
        popup.Add(0, QStringLiteral("-"));
        popup.Add(0, manager.ClearCaption(), manager.ClearEnabled(), false, true, EditCommandKey::Clear);
        popup.Show(-1, -1, 0, 0);
    });

    QStringList shown;
    QString choose;
    const clsPopupMenu::MenuTracker previous =
        clsPopupMenu::SetMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
            QStringList items;
            QAction* chosen = nullptr;
            for (QAction* a : menu.actions()) {
                items << (a->isSeparator() ? QStringLiteral("-") : (a->isEnabled() ? "" : "!") + a->text());
                if (!a->isSeparator() && a->text() == choose)
                    chosen = a;
            }
            shown << items.join(u',');
            return chosen;
        });

    focusBy(fgA, Qt::OtherFocusReason);
    const QPoint cell(fgA->columnViewportPosition(2) + 5, fgA->rowViewportPosition(1) + 5);
    choose = QStringLiteral("コピー(&C)");
    QTest::mouseClick(fgA->viewport(), Qt::RightButton, Qt::NoModifier, cell);
    settle();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0), QStringLiteral("切り取り(&T),コピー(&C),!貼り付け(&P),-,クリア(&A)"));
    EXPECT_EQ(host.commands, QStringList{"Copy"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12\r\n"));

    // The copied cell can now be pasted into another cell from the menu.
    fgA->Select(3, 3);
    choose = QStringLiteral("貼り付け(&P)");
    QTest::mouseClick(fgA->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(fgA->columnViewportPosition(3) + 5, fgA->rowViewportPosition(3) + 5));
    settle();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1), QStringLiteral("切り取り(&T),コピー(&C),貼り付け(&P),-,クリア(&A)"));
    EXPECT_EQ(fgA->TextMatrix(3, 3), QStringLiteral("12"));

    clsPopupMenu::SetMenuTracker(previous);
    popup.TermClass();
}

} // namespace
