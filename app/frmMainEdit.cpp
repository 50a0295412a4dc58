// frmMain: the Edit menu and edit buttons following the edit manager of the
// page shown, and CommandDo, the one entry of command keys.

#include "app/frmMain.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/EditCommandKey.h"
#include "ui/OwnerMenuKey.h"
#include "ui/clsEditManager.h"

#include <QAction>

namespace {

// Ties the Edit menu and edit buttons to the clsEditManager bound by setEditManager, and passes
// edit commands back to it. The manager's ChengeEditMenu signal makes
// mclsEditManager_ChengeEditMenu copy captions and states into the actions. m_itemEnabled
// remembers the wanted state of the Clear and Delete items, which may be hidden, and ItemEnabled
// reads it for the buttons, the Delete key and CommandDo. Actions are found by name, so the menus
// must be built before the first refresh.
void setActionEnabled(QAction* a, bool enabled)
{
    if (a && a->isEnabled() != enabled)
        a->setEnabled(enabled);
}

void setText(QAction* a, const QString& text)
{
    if (a && a->text() != text)
        a->setText(text);
}

} // namespace

// Binding does not refresh the menu; the actions keep their last state until the manager's next
// ChengeEditMenu. Null just detaches the old manager.
void frmMain::setEditManager(clsEditManager* Manager)
{
    if (m_editConnection)
        QObject::disconnect(m_editConnection);
    if (clsEditManager* old = mclsEditManager.data()) {
        // A lambda cannot be named in a disconnect, so each signal is cut from this window as a
        // whole. Without this, binding the same manager again would run the handlers twice per
        // signal.
        QObject::disconnect(old, &clsEditManager::EntryNoticeChanged, this, nullptr);
        QObject::disconnect(old, &clsEditManager::FlexGridRowColChange, this, nullptr);
        QObject::disconnect(old, &clsEditManager::SetFocus, this, nullptr);
        QObject::disconnect(old, &clsEditManager::FlexGridEditMode, this, nullptr);
    }
    mclsEditManager = Manager;
    m_entryNotice.clear();
    if (Manager) {
        // A direct connection runs the handler inside the emit, so the actions are up to date when
        // the emitting call returns.
        m_editConnection = QObject::connect(Manager, &clsEditManager::ChengeEditMenu, this,
                                            [this] { mclsEditManager_ChengeEditMenu(); }, Qt::DirectConnection);
        // The page's word on an entry (a refusal, a bounded value) and its
        // clearing by the next accepted entry.
        QObject::connect(Manager, &clsEditManager::EntryNoticeChanged, this,
                         [this](const QString& Message) { ShowEntryNotice(Message); });
        // The user's moves, which take the word away: another cell of the
        // grid, another control, an edit begun.
        QObject::connect(Manager, &clsEditManager::FlexGridRowColChange, this, [this](FlexGrid*) { EntryMoveMade(); });
        QObject::connect(Manager, &clsEditManager::SetFocus, this, [this](QWidget*, bool) { EntryMoveMade(); });
        QObject::connect(Manager, &clsEditManager::FlexGridEditMode, this, [this](FlexGrid*, bool Mode) {
            if (Mode)
                EntryMoveMade();
        });
    }
}

clsEditManager* frmMain::EditManager() const
{
    return mclsEditManager.data();
}

// The order matters: the menu items and m_itemEnabled are set first, because the buttons at the
// end read them through ItemEnabled.
void frmMain::mclsEditManager_ChengeEditMenu()
{
    clsEditManager* m = mclsEditManager.data();
    if (!m)
        return;
    QAction* paste = Action(QStringLiteral("mnuEditPaste"));
    QAction* modify = Action(QStringLiteral("mnuEditModify"));
    QAction* clear = Action(QStringLiteral("mnuEditClear"));
    QAction* clearOrDelete = Action(QStringLiteral("mnuEditClearOrDelete"));
    QAction* del = Action(QStringLiteral("mnuEditDelete"));

    // An insert paste takes precedence over a plain one for the caption, while either of them
    // enables the item.
    setText(paste, m->InsertPasteEnabled() ? m->InsertPasteCaption() : m->PasteCaption());
    setText(modify, m->ModifyCaption().isEmpty() ? QStringLiteral("名前の変更(&M)") : m->ModifyCaption());
    setActionEnabled(Action(QStringLiteral("mnuEditCut")), m->CutEnabled());
    setActionEnabled(Action(QStringLiteral("mnuEditCopy")), m->CopyEnabled());
    setActionEnabled(paste, m->InsertPasteEnabled() || m->PasteEnabled());
    setActionEnabled(Action(QStringLiteral("mnuEditInsertRow")), m->InsertRowEnabled());

    // Clear and Delete: the menu shows two of the three items, and the
    // Delete key runs Clear whenever clearing is possible, else Delete.
    auto set = [this](QAction* a, bool visible, bool enabled) {
        a->setVisible(visible);
        a->setEnabled(enabled);
        // Qt reports a hidden action as disabled, so the wanted state is kept by name. When
        // clearing is possible, the Clear item is hidden yet recorded as enabled, and its button
        // stays usable.
        m_itemEnabled.insert(a->objectName(), enabled);
    };
    // With clearing possible and deleting not, the combined item reads as Clear and works, and
    // Delete stands greyed below it.
    if (m->ClearEnabled()) {
        set(clear, false, true);
        set(clearOrDelete, true, true);
        clearOrDelete->setText(clear->text());
        set(del, true, m->DeleteEnabled());
    } else if (m->DeleteEnabled()) {
        set(clear, true, false);
        set(clearOrDelete, true, true);
        // Now the combined item speaks for Delete, whose own item is hidden, and a greyed Clear
        // keeps the menu at two lines.
        clearOrDelete->setText(del->text());
        set(del, false, true);
    } else {
        set(clear, false, false);
        set(clearOrDelete, true, false);
        clearOrDelete->setText(clear->text());
        set(del, true, false);
    }

    setActionEnabled(modify, m->ModifyEnabled());
    setActionEnabled(Action(QStringLiteral("mnuEditSetCommonValue")), m->OwnerMenuEnabled(OwnerMenuKey::CommonConditionReference));
    setActionEnabled(Action(QStringLiteral("mnuEditSelectAll")), m->OwnerMenuEnabled(OwnerMenuKey::AllSelect));

    auto follow = [this](const char* button, const char* item) {
        setActionEnabled(Action(QStringLiteral("tlbToolBar/") + QLatin1String(button)),
                         ItemEnabled(QString::fromLatin1(item)));
    };
    follow("Cut", "mnuEditCut");
    follow("Copy", "mnuEditCopy");
    follow("Paste", "mnuEditPaste");
    if (QAction* b = Action(QStringLiteral("tlbToolBar/Paste")))
        b->setToolTip(clsEditManager::CaptionText(paste->text()));
    follow("InsertRow", "mnuEditInsertRow");
    follow("Clear", "mnuEditClear");
    follow("Delete", "mnuEditDelete");
}

void frmMain::runEdit(const QString& Key)
{
    if (clsEditManager* m = mclsEditManager.data())
        EditCommandKey::Run(*m, Key);
}

// Asks ItemEnabled rather than the action, since the item it stands in for is the hidden one.
// Clear is tested first, as in the refresh, so it wins when both are possible.
void frmMain::mnuEditClearOrDelete_Click()
{
    if (ItemEnabled(QStringLiteral("mnuEditClear")))
        runEdit(EditCommandKey::Clear);
    else if (ItemEnabled(QStringLiteral("mnuEditDelete")))
        runEdit(EditCommandKey::Delete);
}

// A key with a menu item triggers that item and so shares its handler. Other keys go to the
// manager as clicks on an owner menu.
void frmMain::CommandDo(const QString& CommandKey)
{
    static const QMap<QString, QString> items = {
        {QStringLiteral("New"), QStringLiteral("mnuFileNew")},
        {QStringLiteral("Open"), QStringLiteral("mnuFileOpen")},
        {QStringLiteral("Save"), QStringLiteral("mnuFileSave")},
        {QStringLiteral("Print"), QStringLiteral("mnuFilePrint")},
        {EditCommandKey::Cut, QStringLiteral("mnuEditCut")},
        {EditCommandKey::Copy, QStringLiteral("mnuEditCopy")},
        {EditCommandKey::Paste, QStringLiteral("mnuEditPaste")},
        {EditCommandKey::InsertRow, QStringLiteral("mnuEditInsertRow")},
        {EditCommandKey::Clear, QStringLiteral("mnuEditClear")},
        {EditCommandKey::Delete, QStringLiteral("mnuEditDelete")},
        {EditCommandKey::Modify, QStringLiteral("mnuEditModify")},
    };
    const auto it = items.find(CommandKey);
    if (it != items.end()) {
        QAction* item = Action(it.value());
        // The menus of a busy window are disabled, and with them their items.
        if (item && ItemEnabled(it.value()) && !mBusy)
            item->activate(QAction::Trigger);
        // A known key ends here even when its item is disabled, so a refused command is not passed
        // to the manager as an owner menu key.
        return;
    }
    if (clsEditManager* m = mclsEditManager.data())
        m->OwnerMenuClick(CommandKey);
}

// A visible item answers for itself. A hidden one is looked up in m_itemEnabled and counts as
// disabled if no state was recorded; an unknown name is disabled too.
bool frmMain::ItemEnabled(const QString& Name) const
{
    QAction* a = Action(Name);
    if (!a)
        return false;
    if (a->isVisible())
        return a->isEnabled();
    return m_itemEnabled.value(Name, false);
}
