// The systems page: the tree of systems and its operations (create, rename,
// delete, move up and down, move to another level) and the system picker.
#include "pages/data/frm系統登録.h"

#include "app/IMainWindow.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "model/clsRooms.h"
#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/SeriesTreeRules.h"
#include "pages/data/SeriesZoneAssignment.h"
#include "pages/data/frm系統の選択.h"
#include "platform/MessageBoxService.h"
#include "ui/clsEditManager.h"
#include "ui/modHelp.h"
#include "ui/modProjectModuleWidgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Builds the tree from the flat list of systems and carries out the operations on it. Each node
// holds only a "K" key made from its system's ID, and the operations look systems up by ID again,
// because RebuildTree destroys every node. Create, delete and the moves change the model first and
// then rebuild; a rename changes one node in place. Selection made by the program is silent, so an
// operation that needs the list pane refreshed calls FillList or NodeClick itself.
constexpr int KeyRole = Qt::UserRole;
constexpr int HelpContextMove = 65;
constexpr int HelpContextZones = 66;

// One runner is shared by all pages of the program. While it is empty, ChooseSeriesSet runs the
// picker with exec().
frm系統登録::SeriesPickerShow& pickerShow()
{
    static frm系統登録::SeriesPickerShow show;
    return show;
}

// Gives 0 for no node, which the callers treat as "no system".
std::int32_t keyID(const QTreeWidgetItem* Node)
{
    if (!Node)
        return 0;
    QString prefix;
    return modProjectModule::ParseKey(Node->data(0, KeyRole).toString(), prefix);
}

} // namespace

frm系統登録::SeriesPickerShow frm系統登録::SetSeriesPickerShow(SeriesPickerShow Show)
{
    SeriesPickerShow previous = pickerShow();
    pickerShow() = std::move(Show);
    return previous;
}

// ====================================================== building and selecting

void frm系統登録::BuildTree(std::int32_t ParentID, QTreeWidgetItem* ParentNode)
{
    clsSeriesSets* sets = Sets();
    if (!sets)
        return;
    const QIcon icon = frm系統の選択::SeriesIcon();
    ++m_quietSelection;
    // The old value is kept and put back because the method calls itself: an inner call that
    // simply cleared the guard would let the outer call's setText be taken for a rename.
    const bool guard = m_itemChangeGuard;
    m_itemChangeGuard = true;
    // Indexes run from 1 to Count(). Siblings appear in this order, which is how a move up or down
    // becomes visible after a rebuild.
    for (std::int32_t i = 1; i <= sets->Count(); ++i) {
        const auto system = sets->ItemByIndex(i);
        // A system that is its own parent, or already has a node, is skipped, so circular parent
        // links cannot recurse without end. For that test the key must be set before the recursion
        // below.
        if (system->ParentID() != ParentID || system->ID() == ParentID || NodeOf(system->ID()))
            continue;
        auto* node = ParentNode ? new QTreeWidgetItem(ParentNode) : new QTreeWidgetItem(tvwTree);
        node->setText(0, system->Name());
        node->setData(0, KeyRole, modProjectModule::MakeKey(system->ID(), QStringLiteral("K")));
        node->setIcon(0, icon);
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        BuildTree(system->ID(), node);
        node->setExpanded(true);
    }
    m_itemChangeGuard = guard;
    --m_quietSelection;
}

void frm系統登録::RebuildTree(std::int32_t SelectID, bool Sort)
{
    clsSeriesSets* sets = Sets();
    if (!sets)
        return;
    if (Sort)
        sets->SortByTree();
    // clear() and the new selection both change the current item, and neither is a click by the
    // user. The list pane is not touched here; that is the caller's part.
    ++m_quietSelection;
    tvwTree->clear();
    BuildTree(0, nullptr);
    SelectNode(SelectID);
    --m_quietSelection;
}

QTreeWidgetItem* frm系統登録::NodeOf(std::int32_t ID) const
{
    const QString key = modProjectModule::MakeKey(ID, QStringLiteral("K"));
    for (QTreeWidgetItemIterator it(tvwTree); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

std::int32_t frm系統登録::SelectedSeriesSetID() const
{
    return keyID(tvwTree->currentItem());
}

bool frm系統登録::SelectNode(std::int32_t ID)
{
    QTreeWidgetItem* node = NodeOf(ID);
    if (!node)
        return false;
    // A counter and not a flag, because RebuildTree and BuildTree raise it too and the calls nest.
    ++m_quietSelection;
    tvwTree->setCurrentItem(node);
    node->setSelected(true);
    tvwTree->scrollToItem(node);
    --m_quietSelection;
    return true;
}

void frm系統登録::NodeClick()
{
    const std::int32_t id = SelectedSeriesSetID();
    // With no node selected the list pane keeps what it shows; only the buttons are refreshed.
    if (id != 0)
        ShowSeriesSet(id);
    RefreshButtons();
}

void frm系統登録::ShowSeriesSet(std::int32_t ID)
{
    // The system already shown is not filled again. After a change to its contents, call FillList
    // directly or set m_shownID to 0 first.
    if (ID == m_shownID)
        return;
    FillList(ID, m_currentTab);
    QTreeWidget* list = VisibleListView();
    // FillList puts the focus on the first row. On a change of system that focus is taken away
    // again, unlike on a change of tab.
    list->clearSelection();
    list->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    if (mclsEditManager)
        mclsEditManager->ChangeCheckReset();
    m_shownID = ID;
}

// ====================================================== create

void frm系統登録::cmdTreeCreate_Click()
{
    clsSeriesSets* sets = Sets();
    if (!sets)
        return;
    // CreateSeriesSet does not check the number of systems itself, so the limit is tested before
    // the call.
    if (!SeriesTreeRules::CanCreateMore(*sets)) {
        MsgBox(SeriesTreeRules::LimitMessage(), MessageBoxService::Critical);
        return;
    }
    CreateSeriesSet();
}

void frm系統登録::CreateSeriesSet()
{
    clsSeriesSets* sets = Sets();
    clsRooms* rooms = Rooms();
    const std::int32_t parentID = SelectedSeriesSetID();
    if (!sets || !rooms || parentID == 0 || !sets->Item(parentID))
        return;
    if (!SeriesTreeRules::CanHaveChild(*sets, parentID)) {
        MsgBox(SeriesTreeRules::LevelMessage(), MessageBoxService::Critical);
        return;
    }
    const QString name = SeriesTreeRules::DefaultName(*sets);
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("新規作成できませんでした。"), MessageBoxService::Critical);
        return;
    }
    // A system that collects zones hands them all to its new only child.
    const bool collects = SeriesZoneAssignment::HasLoadZones(*rooms, parentID);
    // The answer was read before the new system exists, and a No here leaves the model unchanged.
    if (collects) {
        const QString question = QStringLiteral("系統を新規作成します。") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("(室負荷ゾーンの集計先は、新規系統に変更されます。)");
        if (MsgBox(question, MessageBoxService::YesNo | MessageBoxService::Exclamation) != MessageBoxService::Yes)
            return;
    }
    // The sorted rebuild creates the new node but keeps the parent selected, so the next new
    // system becomes a sibling of this one.
    const auto created = sets->Add(parentID, name, 0);
    RebuildTree(parentID, true);
    if (collects)
        ReassignLoadZones(parentID, created->ID());
    // Set directly, since ShowSeriesSet would return at once for a parent that is already shown.
    // The fill comes after the reassignment so that it reads the zones in their new place.
    m_shownID = parentID;
    FillList(parentID, m_currentTab);
    RefreshButtons();
    MarkModified();
}

// ====================================================== rename

void frm系統登録::cmdTreeName_Click()
{
    tvwTree->setFocus();
    StartLabelEdit();
}

void frm系統登録::StartLabelEdit()
{
    QTreeWidgetItem* node = tvwTree->currentItem();
    if (!node)
        return;
    RefreshButtons();
    // editItem creates the line edit under the viewport, so the search for it has to follow. A
    // closed editor can linger there hidden until Qt deletes it, hence the isHidden test.
    tvwTree->editItem(node, 0);
    // The name's editor takes its text by the rule of the page's other text
    // boxes: characters the document holds, and the 255 bytes a system's
    // name is stored with.
    if (mclsEditManager)
        for (QLineEdit* editor : tvwTree->viewport()->findChildren<QLineEdit*>())
            if (!editor->isHidden()) {
                editor->setMaxLength(255);
                mclsEditManager->AddTextBox(editor);
            }
}

void frm系統登録::tvwTree_ItemChanged(QTreeWidgetItem* Item)
{
    // setText raises this signal too, so the program's own changes run with the guard set.
    if (m_itemChangeGuard || !Item)
        return;
    clsSeriesSets* sets = Sets();
    const std::int32_t id = keyID(Item);
    const auto system = sets ? sets->Item(id) : nullptr;
    if (!system)
        return;
    const QString text = Item->text(0);
    // The node shows the stored name until the new one is taken.
    m_itemChangeGuard = true;
    Item->setText(0, system->Name());
    m_itemChangeGuard = false;
    // Changes that leave the text alone, such as a new icon, end here as well. Renaming "A" to "B"
    // puts "A" back on the node, keeps "B" as pending, and shows "B" only after the check.
    if (text == system->Name())
        return;
    m_pendingRenameID = id;
    m_pendingRenameText = text;
    m_renamePending = true;
    // The check runs once the editor has closed.
    QTimer::singleShot(0, this, [this] { ProcessPendingLabelEdit(); });
}

void frm系統登録::ProcessPendingLabelEdit()
{
    if (!m_renamePending)
        return;
    // Cleared before the check, because a refusal opens a message box that keeps handling events.
    // A second call in that time, or a late timer, then finds nothing to do.
    m_renamePending = false;
    tvwTree_AfterLabelEdit(m_pendingRenameID, m_pendingRenameText);
}

bool frm系統登録::tvwTree_AfterLabelEdit(std::int32_t ID, const QString& NewName)
{
    clsSeriesSets* sets = Sets();
    const auto system = sets ? sets->Item(ID) : nullptr;
    // A system that has gone in the meantime leaves nothing to refuse, so this counts as done.
    if (!system)
        return true;
    QString message;
    switch (SeriesTreeRules::CheckName(*sets, ID, NewName)) {
    case SeriesTreeRules::NameCheck::Empty: message = SeriesTreeRules::EmptyNameMessage(); break;
    case SeriesTreeRules::NameCheck::Taken: message = SeriesTreeRules::TakenNameMessage(NewName); break;
    case SeriesTreeRules::NameCheck::Ok: break;
    }
    if (!message.isEmpty()) {
        // The flag covers exactly the time the box is open, so code that runs meanwhile can tell
        // that a refusal is waiting.
        m_renameRefusalShown = true;
        MsgBox(message, MessageBoxService::Exclamation);
        m_renameRefusalShown = false;
        // The user stays in the rename until a valid name is given.
        if (SelectNode(ID)) {
            tvwTree->setFocus();
            // The edit restarts from the event loop, and only if the same system is still selected
            // by then. With the page as context object, the call is dropped if the page is
            // destroyed first.
            QTimer::singleShot(0, this, [this, ID] {
                if (SelectedSeriesSetID() == ID)
                    StartLabelEdit();
            });
        }
        return false;
    }
    if (system->Name() != NewName) {
        system->SetName(NewName);
        // A new name is stored with the next save, so the document asks for one.
        MarkModified();
    }
    // The node is looked up again, because the tree may have been rebuilt since the edit began.
    if (QTreeWidgetItem* node = NodeOf(ID)) {
        m_itemChangeGuard = true;
        node->setText(0, NewName);
        m_itemChangeGuard = false;
    }
    RefreshButtons();
    return true;
}

// ====================================================== delete

void frm系統登録::cmdTreeDelete_Click()
{
    clsSeriesSets* sets = Sets();
    const std::int32_t id = SelectedSeriesSetID();
    if (!sets || id == 0 || id == SeriesTreeRules::RootID)
        return;
    // The system that will receive the zones is settled first, because the question names it.
    const std::int32_t target = SeriesTreeRules::DeleteTarget(*sets, id);
    const auto targetSystem = sets->Item(target);
    if (!targetSystem)
        return;
    const QString question = QStringLiteral("選択している系統を削除します。（含まれるすべての系統も削除されます。）")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("(室負荷ゾーンの集計先は、'") + targetSystem->Name()
        + QStringLiteral("' に変更されます。)");
    if (MsgBox(question, MessageBoxService::YesNo | MessageBoxService::Exclamation) != MessageBoxService::Yes)
        return;
    DeleteSeriesSet(target);
}

void frm系統登録::DeleteSeriesSet(std::int32_t TargetID)
{
    clsSeriesSets* sets = Sets();
    const std::int32_t id = SelectedSeriesSetID();
    if (!sets || id == 0 || id == SeriesTreeRules::RootID || !sets->Item(TargetID))
        return;
    // The target must lie outside the deleted subtree.
    if (SeriesTreeRules::IsInSubtree(*sets, id, TargetID))
        return;
    // Both this and the reassignment need the system still in its place in the tree, so they come
    // before Remove.
    const std::int32_t next = SeriesTreeRules::SelectionAfterDelete(*sets, id);
    ReassignLoadZones(id, TargetID);
    sets->Remove(id);
    MarkModified();
    RebuildTree(next, true);
    // Zero matches no system, so NodeClick fills the pane even if the next system was the one last
    // shown.
    m_shownID = 0;
    NodeClick();
}

// ====================================================== move up and down

void frm系統登録::cmdMoveUp_Click()
{
    clsSeriesSets* sets = Sets();
    const std::int32_t id = SelectedSeriesSetID();
    const std::int32_t other = sets ? SeriesTreeRules::PreviousSibling(*sets, id) : 0;
    // other stays 0 without the sets and for the first sibling, so this test also covers the null
    // pointer before its use below.
    if (other == 0 || id == SeriesTreeRules::RootID)
        return;
    sets->Move(id, sets->IndexOf(other));
    // No sort here: the rebuild takes the order that Move has just left. The list pane stays, as
    // the moved system keeps its ID and its contents.
    RebuildTree(id, false);
    RefreshButtons();
    // The new order is stored with the next save, so the document asks for one.
    MarkModified();
}

void frm系統登録::cmdMoveDown_Click()
{
    clsSeriesSets* sets = Sets();
    const std::int32_t id = SelectedSeriesSetID();
    const std::int32_t other = sets ? SeriesTreeRules::NextSibling(*sets, id) : 0;
    if (other == 0 || id == SeriesTreeRules::RootID)
        return;
    // The same call as for moving up, with the index that the next sibling holds before the move.
    sets->Move(id, sets->IndexOf(other));
    RebuildTree(id, false);
    RefreshButtons();
    MarkModified();
}

// ====================================================== move to another level

void frm系統登録::cmdTreeMove_Click()
{
    MoveSeriesSetLevel();
}

void frm系統登録::MoveSeriesSetLevel()
{
    clsSeriesSets* sets = Sets();
    clsRooms* rooms = Rooms();
    const std::int32_t id = SelectedSeriesSetID();
    const auto system = sets ? sets->Item(id) : nullptr;
    if (!system || !rooms || id == SeriesTreeRules::RootID)
        return;
    // Nothing is preselected (0), and the system itself is passed for removal from the choice.
    const std::int32_t parent = ChooseSeriesSet(QStringLiteral("系統の階層移動"),
                                                QStringLiteral("移動先の系統を選択してください｡"), 0, id);
    if (parent == 0 || parent == system->ParentID() || !sets->Item(parent))
        return;
    // The picker never offers the system's own subtree; a parent in it
    // would cut the subtree off the tree.
    if (SeriesTreeRules::IsInSubtree(*sets, id, parent))
        return;
    if (!SeriesTreeRules::FitsUnder(*sets, id, parent)) {
        MsgBox(SeriesTreeRules::LevelMessage(), MessageBoxService::Critical);
        return;
    }
    // Only systems without children collect zones, so a system that already has zones cannot take
    // a child.
    if (HasLoadZones(parent)) {
        MsgBox(QStringLiteral("指定した系統には室負荷ゾーンが設定されているため、移動先にすることはできません。"),
               MessageBoxService::Exclamation);
        return;
    }
    // Only this link changes; the descendants follow because they name their own parent. The
    // sorted rebuild then places the whole branch under the new parent.
    system->SetParentID(parent);
    MarkModified();
    RebuildTree(id, true);
    RefreshButtons();
}

// ====================================================== the picker

std::int32_t frm系統登録::ChooseSeriesSet(const QString& Caption, const QString& Message, std::int32_t SelectedID,
                                         std::int32_t RemoveID)
{
    IMainWindow* main = IMainWindow::Current();
    frm系統の選択 picker(main ? main->Window() : nullptr);
    picker.SetSeriesSets(Sets());
    if (!Caption.isEmpty()) {
        picker.SetWindowCaption(Caption);
        // The help topic is chosen by comparing the caption, so this text must stay identical to
        // the one MoveSeriesSetLevel passes.
        modHelp::SetHelpContext(&picker, Caption == QStringLiteral("系統の階層移動") ? HelpContextMove : HelpContextZones);
    }
    if (!Message.isEmpty())
        picker.SetMessage(Message);
    if (SelectedID != 0)
        picker.SetSeriesSetID(SelectedID);
    if (RemoveID != 0)
        picker.RemoveSeriesSet(RemoveID);
    if (pickerShow())
        pickerShow()(picker);
    else
        picker.exec();
    std::int32_t result = 0;
    if (picker.OK()) {
        result = picker.SeriesSetID();
        // Set on every OK, before the caller has judged the choice, so a choice refused afterwards
        // still marks the loads.
        if (clsRooms* rooms = Rooms())
            rooms->SetSeriesLoadCalcNeedFlag(true);
    }
    // The result has already been copied, so the picker can be unloaded before it goes out of
    // scope.
    picker.Form_Unload();
    return result;
}
